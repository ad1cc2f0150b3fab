// The front panel's file actions against the loopback device: the choosers
// and the last-used folder, preset import with the mute around it and its
// report, preset save, and FIR coefficients sent as one "SetStr".
#include "OnlineDeviceSupport.h"
#include "core/util/XUtility.h"
#include "panels/fixed/ui/XSpeakerParameterDialog.h"
#include "support/AlertWindowDriver.h"
#include "support/TestMessageLoop.h"
#include "text/XLocalisedText.h"

using namespace frontpanel;

namespace
{
    // The page kind handed to makePage, the same number that the editor has in its last fixed
    // slot.
    constexpr int PRESET = 14;
    const juce::String firPath = "/D_B/CUSTFIR0/991/0/255/0/6";

    class FileActions : public OnlineFixture
    {
    protected:
        // The dialog is a shared instance that was given the fixture's data. This destructor runs
        // before those of the base class, so the dialog is gone before the data is.
        ~FileActions() override { XSpeakerParameterDialog::XdeleteInstance(); }

        // A preset file of the device's values; afterwards every value of
        // the device differs from the file's, so that each is sent again.
        juce::File presetDifferingFromDevice()
        {
            // The order matters: the file is saved from the current values, and only then are the
            // device's values changed. EXPECT is used because ASSERT cannot stand in a function
            // that returns a value.
            auto file = fileIn ("presets", "p.dpr");
            EXPECT_TRUE (scope.data().XsavePresetXML ((juce::int64) kDevice, file.getFullPathName()));
            // Keeps the type of each value: binary ones get another name block, the rest get -7.
            for (auto* proxy : device->proxies())
                proxy->setValue (proxy->XcopyValue().isBinaryData() ? ostra::nameBlock ("other") : juce::var (-7));
            // Forgets what was recorded up to here, so that later counts cover the import alone.
            device->clearRecords();
            return file;
        }

        juce::File coefficients (const juce::String& text)
        {
            auto file = fileIn ("fir", "c.txt");
            EXPECT_TRUE (file.replaceWithText (text));
            return file;
        }

        // With nothing modal the cast gets null and yields null, so the answer is false.
        static bool alertShowing()
        {
            return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()) != nullptr;
        }
    };

    // Comma-separated numbers cycling from 0.5 to 6.5, ended by a line break: numbers (3) gives
    // "0.5,1.5,2.5".
    juce::String numbers (int count)
    {
        juce::StringArray items;
        for (int i = 0; i < count; ++i)
            items.add (juce::String (i % 7) + ".5");
        return items.joinIntoString (",") + "\n";
    }
}

TEST_F (FileActions, EveryChooserStartsInTheLastFolderAndOnlyAChoiceMovesIt)
{
    auto page = makePage (PRESET);
    const struct
    {
        const char* title;
        const char* pattern;
        bool save;
        std::function<void()> run;
    } rows[] = {
        { "Select the coefficient file", "*", false, [&] { page->XloadFirCoefficients (firPath); } },
        { "Please select a preset file", "*.dpr", false, [&] { page->buttonClicked (page->XgetImportPresetButton()); } },
        { "Please select a preset file to save to.", "*.dpr", true, [&] { page->buttonClicked (page->XgetSavePresetButton()); } },
        { "Please select a speaker preset file", "*.spa", false,
          [&] { auto* d = XSpeakerParameterDialog::XgetInstance (0, &scope.data(), kDevice); d->buttonClicked (&d->XgetImportButton()); } },
        { "Please select a preset file to save to.", "*.spa", true,
          [&] { auto* d = XSpeakerParameterDialog::XgetInstance (1, &scope.data(), kDevice); d->buttonClicked (&d->XgetApplyButton()); } },
    };

    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.title);
        const auto before = browseFolder();
        choosers.clear();
        // An empty nextChoice makes the chooser behave as cancelled.
        nextChoice.reset();
        row.run();
        ASSERT_EQ (choosers.size(), 1u);
        EXPECT_EQ (choosers[0].title, row.title);
        EXPECT_EQ (choosers[0].pattern, row.pattern);
        EXPECT_EQ (choosers[0].save, row.save);
        EXPECT_EQ (choosers[0].startFolder.getFullPathName(), before);
        EXPECT_EQ (browseFolder(), before) << "a cancel keeps the folder";

        // A choice (a file that holds nothing of use) moves the next chooser's start.
        const auto chosen = fileIn ("choice" + juce::String (++n), "chosen.txt");
        chosen.replaceWithText ("x");
        nextChoice = chosen;
        row.run();
        EXPECT_EQ (browseFolder(), chosen.getParentDirectory().getFullPathName());
        choosers.clear();
        nextChoice.reset();
        // The third run is cancelled again; it is there to see where the chooser starts after the
        // choice.
        row.run();
        ASSERT_EQ (choosers.size(), 1u);
        EXPECT_EQ (choosers[0].startFolder, chosen.getParentDirectory());
    }
    // Covers all rows: the one-letter files led to no command, and neither did the failed preset
    // import, since no device record was filed for a mute.
    EXPECT_TRUE (commands().empty());
}

TEST_F (FileActions, ImportPresetMutesAroundTheValuesThenTellsAsynchronously)
{
    // Files the device's record, without which the import would send no mute commands.
    fileDevice();
    auto page = makePage (PRESET);
    nextChoice = presetDifferingFromDevice();
    auto& notes = noteHandOvers();

    // Set up before the click, so that it is ready when the box appears.
    morixtest::AlertWindowAnswerer answerer (morixtest::clicking (XgetUIText (79)));
    page->buttonClicked (page->XgetImportPresetButton());

    EXPECT_EQ (commands(), (std::vector<std::string> { setFrame ("/Dev/Mute", "1"), setFrame ("/Dev/Mute", "0") }));
    // all_of is true for an empty list, so the check below needs at least one value.
    ASSERT_FALSE (notes.empty());
    EXPECT_EQ (device->handedCount(), (int) notes.size());
    // Each note is the number of commands sent when a value was handed over. 1 means that the mute
    // was out and the unmute was not; 0 would be too early and 2 too late.
    EXPECT_TRUE (std::all_of (notes.begin(), notes.end(), [] (size_t n) { return n == 1; }))
        << "every value goes while the device is muted";
    EXPECT_TRUE (boxes.empty()) << "no blocking box";

    // The success box comes through the message loop, so it cannot be seen before the loop runs.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return answerer.answered(); }));
    const auto& seen = answerer.seen();
    EXPECT_EQ (seen.title, "Application Information");
    EXPECT_EQ (seen.message, "Successfully imported preset parameters.");
    EXPECT_EQ (seen.icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (seen.buttons, juce::StringArray { "Ok" });
}

TEST_F (FileActions, APresetThatWasNotAppliedIsReportedAsAFailureStillMuteAndUnmute)
{
    fileDevice();
    auto page = makePage (PRESET);
    const auto broken = fileIn ("presets", "broken.dpr");
    broken.replaceWithText ("no markup here");
    nextChoice = broken;

    page->XimportPreset();

    // The mute is sent before the file is known to be bad, so the failure path has to unmute as
    // well, or the device would stay silent.
    EXPECT_EQ (commands(), (std::vector<std::string> { setFrame ("/Dev/Mute", "1"), setFrame ("/Dev/Mute", "0") }));
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, "Failed to import preset parameters.");
    EXPECT_EQ (XDialogs::XgetIcon (boxes[0]), juce::MessageBoxIconType::WarningIcon);
    // Gives an asynchronous success box time to appear; checked at once, its absence would prove
    // nothing.
    morixtest::runMessageLoopFor (100);
    EXPECT_FALSE (alertShowing()) << "no success box";
    EXPECT_EQ (device->handedCount(), 0);
}

TEST_F (FileActions, WithoutRecordThePresetIsAppliedUnmutedWithoutDataOnlyTheFolderIsKept)
{
    auto page = makePage (PRESET);
    nextChoice = presetDifferingFromDevice();
    {
        // The block ends the answerer before the second half, which expects no box at all.
        morixtest::AlertWindowAnswerer answerer (morixtest::clicking (XgetUIText (79)));
        page->XimportPreset();
        EXPECT_GT (device->handedCount(), 0);
        EXPECT_TRUE (commands().empty());
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return answerer.answered(); }));
        EXPECT_EQ (answerer.seen().message, "Successfully imported preset parameters.");
    }

    // Now the record is there, so the missing mute below can be put down to the null data and not
    // to a missing record.
    fileDevice();
    device->clearRecords();
    XProcessorControlPanelOstra bare (nullptr, PRESET, kDevice, 0);
    const auto other = fileIn ("elsewhere", "p.dpr");
    // Copied to another folder, since the first import has already made "presets" the last-used
    // one and a kept folder could not be told from a moved one.
    nextChoice->copyFileTo (other);
    nextChoice = other;
    bare.XimportPreset();
    EXPECT_EQ (browseFolder(), other.getParentDirectory().getFullPathName());
    EXPECT_TRUE (commands().empty());
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (device->handedCount(), 0);
    morixtest::runMessageLoopFor (100);
    EXPECT_FALSE (alertShowing());
}

TEST_F (FileActions, SavePresetWritesTheFileAsNamedWithoutMessage)
{
    auto page = makePage (PRESET);
    // The name has no extension on purpose: the file must appear exactly as "mine", not as
    // "mine.dpr".
    const auto target = fileIn ("saved", "mine");
    nextChoice = target;
    page->buttonClicked (page->XgetSavePresetButton());

    ASSERT_TRUE (target.existsAsFile());
    EXPECT_FALSE (target.withFileExtension ("dpr").exists());
    auto xml = juce::parseXML (target);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "DORVAN_PRESET");
    EXPECT_TRUE (boxes.empty());
    EXPECT_TRUE (commands().empty());
}

TEST_F (FileActions, CoefficientsGoAsOneSetStrOrTheReadersMessageIsShown)
{
    fileDevice();
    auto page = makePage (PRESET);

    nextChoice = coefficients ("1.0, -0.5\n");
    page->XloadFirCoefficients (firPath);
    // Each coefficient goes as the four bytes of a 32-bit float, highest byte first, in hex: 1.0
    // is 3f 80 00 00 and -0.5 is bf 00 00 00.
    EXPECT_EQ (commands(), std::vector<std::string> { setStrFrame (firPath.toStdString(), "3f 80 00 00 bf 00 00 00") });
    EXPECT_TRUE (boxes.empty());

    // The most the reader takes: one command whose value has 4096 floats.
    nextChoice = coefficients (numbers (4096));
    page->XloadFirCoefficients (firPath);
    auto sent = commands();
    // The commands add up over the test, so the large one is the second.
    ASSERT_EQ (sent.size(), 2u);
    const auto prefix = ESC + "SetStr " + firPath.toStdString() + ":";
    ASSERT_EQ (sent[1].rfind (prefix, 0), 0u);
    // 4096 floats of 4 bytes are 16384 bytes, each written as two digits and a space. The last
    // space is missing, which gives 16384 * 3 - 1 = 49151 characters between the prefix and the
    // ending.
    EXPECT_EQ (sent[1].size(), prefix.size() + 4096 * 4 * 3 - 1 + NUL.size() + CR.size());

    // An empty string makes an empty file, while nullopt means that the file is not created at
    // all.
    const struct { const char* name; std::optional<juce::String> text; } refused[] = {
        { "too many", numbers (4097) }, { "empty", juce::String() }, { "missing", std::nullopt },
    };
    for (const auto& row : refused)
    {
        SCOPED_TRACE (row.name);
        auto file = fileIn ("fir", juce::String (row.name) + ".txt");
        if (row.text.has_value())
            file.replaceWithText (*row.text);
        juce::MemoryBlock unused;
        juce::String expected;
        // The expected text comes from the reader itself, so this test holds even if the wording
        // changes. It also confirms that the reader refuses the file.
        ASSERT_FALSE (XUtility::XloadCoefficientFile (file, unused, 4096, expected));

        boxes.clear();
        nextChoice = file;
        page->XloadFirCoefficients (firPath);
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].message, expected);
        EXPECT_EQ (boxes[0].title, "Warning Detected.");
        // The two are the accepted commands from above.
        EXPECT_EQ (commands().size(), 2u) << "nothing more sent";
    }
}
