// Preset files (".dpr") of the Ostra processor: what a save writes from a
// device, what a load sends to one, and the hand-made files a load meets.
#include "OstraDeviceSupport.h"
#include "support/FakeClock.h"
#include "support/FileSizeLimit.h"
#include "support/LogFileCapture.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace presetfiletest
{

using namespace controldata;

namespace
{
    constexpr juce::int64 kSource = 0x0A10;
    constexpr juce::int64 kTarget = 0x0B20;

    // Fixture for the preset tests. A test saves and loads through the scope's data object, then
    // checks the file in the test home, the values handed to the device's proxies, the pauses and
    // the log.
    class PresetFile : public ::testing::Test
    {
    protected:
        juce::File file (const char* name) const { return morixtest::testHome().getChildFile (name); }

        // nth is the position among the groups of one kind, not an INDEX: both output MUTE groups
        // carry INDEX 0, and only the positions 0 and 1 tell them apart. The group has to exist.
        XDSPControlEntry* entry (int direction, int kind, int nth, int channel, int band = 0, int p = 0)
        {
            auto& groups = scope.data().XgetParameterSet (direction)->XgetParameterGroups (kind);
            return lookUp (groups[(size_t) nth].get(), kind, channel, 0, band, p);
        }

        // Members are built in this order and destroyed in reverse, so the data folder is there
        // before the data scope is built and until it is gone.
        morixtest::LogFileCapture log;   // also the data folder: the test's HOME
        FakeClock clock;
        ostra::DataScope scope;
    };

    // "MARK", "INDEX" and "FACTORY" of a FUNCTION element, as written.
    struct Function
    {
        int mark;
        int index;
        bool factory;
        // Lets whole vectors be compared in one expectation, so a missing, extra or misplaced
        // group fails as well as a wrong one.
        bool operator== (const Function& other) const
        {
            return mark == other.mark && index == other.index && factory == other.factory;
        }
    };

    // An absent MARK or INDEX becomes -1, which no expected list contains, so it cannot pass as 0.
    // The second loop is needed because a FACTORY text other than "1" would otherwise count as
    // false unnoticed.
    std::vector<Function> functionsOf (const juce::XmlElement& io)
    {
        std::vector<Function> result;
        for (auto* f : io.getChildWithTagNameIterator ("FUNCTION"))
            result.push_back ({ f->getIntAttribute ("MARK", -1), f->getIntAttribute ("INDEX", -1),
                                f->getStringAttribute ("FACTORY") == "1" });
        // FACTORY is either "1" or absent.
        for (auto* f : io.getChildWithTagNameIterator ("FUNCTION"))
            EXPECT_TRUE (! f->hasAttribute ("FACTORY") || f->getStringAttribute ("FACTORY") == "1");
        return result;
    }

    // Adds up the direct children of the FUNCTION elements, whatever their tag, and ignores other
    // children of the IO.
    int controlsOf (const juce::XmlElement& io)
    {
        int count = 0;
        for (auto* f : io.getChildWithTagNameIterator ("FUNCTION"))
            count += f->getNumChildElements();
        return count;
    }

    // How many log lines begin with the text ("LEVEL|text").
    int logLines (const morixtest::LogFileCapture& log, const std::string& begin)
    {
        int count = 0;
        // A search that may start only at position 0 is a prefix test: it gives 0 for a match at
        // the front and npos otherwise, so text later in the line is not counted.
        for (auto& line : log.levelAndTextLines (true))
            count += line.rfind (begin, 0) == 0 ? 1 : 0;
        return count;
    }

    juce::String stamp (const juce::String& text)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text;
    }
}

TEST_F (PresetFile, ASaveHoldsEveryGroupButTheMetersInKindOrderWithTheDevicesValues)
{
    ostra::Device device (kSource, 1);
    const auto path = file ("full.dpr");
    ASSERT_TRUE (scope.data().XsavePresetXML (kSource, path.getFullPathName()));

    const auto bytes = path.loadFileAsString();
    // Checked on the raw text, because parsing would hide the line ends and the blank line after
    // the declaration. A failure prints the first 200 characters instead of the whole file.
    EXPECT_TRUE (bytes.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<DORVAN_PRESET IN_NUM=\"4\" OUT_NUM=\"8\" PHYSICAL_IN=\"4\" PHYSICAL_OUT=\"8\">\r\n"))
        << bytes.substring (0, 200);
    // Every line ends CR LF: no line feed without a carriage return before it
    // (one pass: the file is large, and removing each pair would copy it each time).
    const std::string text = bytes.toStdString();
    // The test at > 0 comes first so that a line feed at byte 0 fails without reading before the
    // start. The assertion stops at the first bad line end.
    for (size_t at = text.find ('\n'); at != std::string::npos; at = text.find ('\n', at + 1))
        ASSERT_TRUE (at > 0 && text[at - 1] == '\r') << "a bare line feed at byte " << at;

    const auto root = XUtility::XreadXmlFile (path);
    ASSERT_NE (root, nullptr);
    ASSERT_EQ (root->getNumChildElements(), 2);
    auto* inputs = root->getChildElement (0);
    auto* outputs = root->getChildElement (1);
    EXPECT_TRUE (inputs->hasTagName ("IO") && outputs->hasTagName ("IO"));
    EXPECT_EQ (inputs->getStringAttribute ("MARK"), "0");
    EXPECT_EQ (outputs->getStringAttribute ("MARK"), "1");

    // MARK jumps from 9 to 11 because kind 10, the meters, is left out of a save. The inputs have
    // no kind 2 and no factory group.
    const std::vector<Function> expectedInputs = {
        { 0, 0, false }, { 1, 0, false }, { 1, 1, false }, { 3, 0, false }, { 4, 0, false }, { 5, 0, false },
        { 6, 0, false }, { 7, 0, false }, { 8, 0, false }, { 9, 0, false }, { 11, 0, false },
    };
    // The list has 41 groups, and the child numbers used below are positions in it: 3 is the first
    // MUTE, after three GAIN groups, and 40 is the final one, SPEAKER_CH_NAME. A new group shifts
    // them.
    const std::vector<Function> expectedOutputs = {
        { 0, 0, false }, { 0, 1, true }, { 0, 2, true },                                          // GAIN
        { 1, 0, false }, { 1, 0, false },                                                         // MUTE: 8, then 64 channels
        { 2, 0, true }, { 2, 1, true },                                                           // POLARITY
        { 3, 0, false }, { 3, 1, true }, { 3, 2, true },                                          // DELAY
        { 4, 0, false }, { 4, 1, false }, { 4, 2, true }, { 4, 3, true },                         // LOW_SHELF
        { 5, 0, false }, { 5, 1, false }, { 5, 2, false }, { 5, 3, false }, { 5, 4, true }, { 5, 5, true },
        { 6, 0, false }, { 6, 1, true }, { 6, 2, true },                                          // EQ
        { 7, 0, true }, { 7, 1, true }, { 8, 0, true }, { 8, 1, true },                           // HPF, LPF
        { 9, 0, true }, { 9, 1, true },                                                           // COMPRESSOR
        { 11, 0, false }, { 11, 1, false },                                                       // MIXER
        { 12, 0, true }, { 13, 0, true }, { 13, 1, true }, { 14, 0, true },                       // FIR, DYMEQ, LIMITER
        { 15, 0, false }, { 15, 1, false }, { 15, 2, true }, { 15, 3, true }, { 15, 4, true },     // ALLPASS
        { 16, 0, true },                                                                          // SPEAKER_CH_NAME
    };
    EXPECT_EQ (functionsOf (*inputs), expectedInputs);
    EXPECT_EQ (functionsOf (*outputs), expectedOutputs);
    // Together with the outputs the file carries 680 + 3600 = 4280 controls, the figure behind the
    // lower bound of 4000 changes in the load test.
    EXPECT_EQ (controlsOf (*inputs), 680);
    EXPECT_EQ (controlsOf (*outputs), 3600);

    // Every stored value is the one its entry's proxy holds.
    auto* firstMute = outputs->getChildElement (3)->getChildElement (5);
    // The channel is checked before the value, so that the comparison is known to concern channel
    // 5 and not just the sixth child.
    EXPECT_EQ (firstMute->getStringAttribute ("CH"), "5");
    EXPECT_EQ (firstMute->getIntAttribute ("V"), (int) device->proxyOf (*entry (1, MUTE, 0, 5))->XcopyValue());
    auto* names = outputs->getChildElement (40);
    ASSERT_EQ (names->getNumChildElements(), 8);
    const auto name = device->proxyOf (*entry (1, SPEAKER_CH_NAME, 0, 7))->XcopyValue();
    // A name is held as a binary block, and the pointer is null for a value of another type, hence
    // the assertion before it is used.
    const auto* nameBlock = name.getBinaryData();
    ASSERT_NE (nameBlock, nullptr);
    EXPECT_EQ (names->getChildElement (7)->getStringAttribute ("V"), XUtility::XmemoryBlockToHexString (*nameBlock));

    // Another reader takes it, and a second save writes the same bytes.
    const auto command = "xmllint --noout '" + path.getFullPathName().toStdString() + "'";
    // The quotes keep a path with spaces in one piece for the shell. The result is 0 only if
    // xmllint was found and accepted the file, so the tool must be installed where the tests run.
    EXPECT_EQ (std::system (command.c_str()), 0);
    const auto again = file ("again.dpr");
    ASSERT_TRUE (scope.data().XsavePresetXML (kSource, again.getFullPathName()));
    // Equal bytes mean that the output depends on the device's values and the definition alone,
    // with nothing in it that changes from save to save.
    EXPECT_EQ (again.loadFileAsString(), bytes);
    // The text goes through a temporary file in the data folder, which is still there after the
    // save.
    EXPECT_TRUE (file ("temp_Preset.xml").existsAsFile());
}

TEST_F (PresetFile, LoadingSendsOnlyTheDifferencesOnceEachAndLeavesTheDeviceAsSaved)
{
    // The source device lives only in the inner block. Once it is gone, the target can get its
    // values from nothing but the file.
    const auto saved = file ("source.dpr");
    {
        ostra::Device source (kSource, 1);
        ASSERT_TRUE (scope.data().XsavePresetXML (kSource, saved.getFullPathName()));

        // Into the device it came from: nothing sent, no pause.
        EXPECT_TRUE (scope.data().XloadPresetXML (kSource, saved.getFullPathName()));
        // The device already holds each value of its own file, so there is no difference to send,
        // and without a send there is no wait.
        EXPECT_EQ (source->handedCount(), 0);
        EXPECT_EQ (clock.totalSleptMs(), 0);
    }

    // The start number 50000 instead of 1 gives this device other values than the source, so that
    // the load has differences to send.
    ostra::Device target (kTarget, 50000);
    // A snapshot in the order of proxies(): before[i] belongs to proxy i in the loop below, and it
    // must be taken ahead of the load.
    std::vector<juce::var> before;
    for (auto* proxy : target->proxies())
        before.push_back (proxy->XcopyValue());

    EXPECT_TRUE (scope.data().XloadPresetXML (kTarget, saved.getFullPathName()));

    int changed = 0;
    for (size_t i = 0; i < target->proxies().size(); ++i)
    {
        auto* proxy = target->proxies()[i];
        const bool differs = ! (proxy->XcopyValue() == before[i]);
        changed += differs ? 1 : 0;
        // A changed proxy must have been handed exactly one value and an unchanged one none, so a
        // resend of an equal value fails here too.
        EXPECT_EQ (proxy->handedValues().size(), differs ? 1u : 0u) << "proxy " << i;
    }
    EXPECT_GT (changed, 4000);
    EXPECT_EQ (target->handedCount(), changed);
    // Each value sent costs one pause of 20 ms. With 4100 changes that would be 82000 ms, which
    // the fake clock only adds up.
    EXPECT_EQ (clock.totalSleptMs(), 20 * changed);

    // The target now holds every value of the file: its own preset is the same.
    const auto copy = file ("target.dpr");
    ASSERT_TRUE (scope.data().XsavePresetXML (kTarget, copy.getFullPathName()));
    // The target has another id than the source, so equal bytes also show that a preset does not
    // record which device it came from.
    EXPECT_EQ (copy.loadFileAsString(), saved.loadFileAsString());
}

TEST_F (PresetFile, HandMadeFilesApplyWhatMatchesAndSkipTheRest)
{
    ostra::Device device (kTarget, 7);

    // What the load of each file hands over: (direction, kind, n-th group of
    // the kind, channel, value); everything else of the device stays.
    struct Handed { int direction; int kind; int nth; int channel; int value; };
    // One row of the table: the file text, the expected return value and the full list of values
    // the load may hand over. The name appears in the trace of a failure.
    struct Case
    {
        const char* name;
        juce::String text;        // empty: no file at all
        bool result;
        std::vector<Handed> handed;
    };
    // A load sends only what differs, so a row must use values the device does not already hold.
    // In the row with INDEX 0 three times, channel 6 goes to the first MUTE group and channel 40
    // to the second, which has 64 channels. The third element finds no group left, so channel 7 is
    // not sent although the first group has it. Unknown marks are skipped without making the
    // result false.
    const Case cases[] = {
        { "missing file", {}, false, {} },
        { "meter kind applies nothing, 17 is skipped",
          stamp ("<DORVAN_PRESET><IO MARK=\"1\">"
                 "<FUNCTION MARK=\"10\" INDEX=\"0\"><DSP_CONTROL CH=\"0\" V=\"3\"/></FUNCTION>"
                 "<FUNCTION MARK=\"17\" INDEX=\"0\"><DSP_CONTROL CH=\"0\" V=\"3\"/></FUNCTION>"
                 "<FUNCTION MARK=\"0\" INDEX=\"0\"><DSP_CONTROL CH=\"1\" V=\"-9\"/></FUNCTION>"
                 "</IO></DORVAN_PRESET>"),
          true, { { 1, GAIN, 0, 1, -9 } } },
        { "no INDEX is INDEX 0",
          stamp ("<DORVAN_PRESET><IO MARK=\"1\"><FUNCTION MARK=\"0\"><DSP_CONTROL CH=\"3\" V=\"-12\"/></FUNCTION>"
                 "</IO></DORVAN_PRESET>"),
          true, { { 1, GAIN, 0, 3, -12 } } },
        { "IO MARK 2 is skipped, the rest applied",
          stamp ("<DORVAN_PRESET><IO MARK=\"2\"><FUNCTION MARK=\"0\"><DSP_CONTROL CH=\"3\" V=\"1\"/></FUNCTION></IO>"
                 "<IO MARK=\"0\"><FUNCTION MARK=\"0\"><DSP_CONTROL CH=\"2\" V=\"-4\"/></FUNCTION></IO>"
                 "</DORVAN_PRESET>"),
          true, { { 0, GAIN, 0, 2, -4 } } },
        { "another root and other counts",
          stamp ("<SOMETHING_ELSE IN_NUM=\"99\" OUT_NUM=\"1\"><IO MARK=\"0\">"
                 "<FUNCTION MARK=\"1\" INDEX=\"1\"><DSP_CONTROL CH=\"3\" V=\"1\"/></FUNCTION>"
                 "</IO></SOMETHING_ELSE>"),
          true, { { 0, MUTE, 1, 3, 1 } } },
        { "one kind and INDEX twice: the second to the second group, a third to none",
          stamp ("<DORVAN_PRESET><IO MARK=\"1\">"
                 "<FUNCTION MARK=\"1\" INDEX=\"0\"><DSP_CONTROL CH=\"6\" V=\"1\"/></FUNCTION>"
                 "<FUNCTION MARK=\"1\" INDEX=\"0\"><DSP_CONTROL CH=\"40\" V=\"1\"/></FUNCTION>"
                 "<FUNCTION MARK=\"1\" INDEX=\"0\"><DSP_CONTROL CH=\"7\" V=\"1\"/></FUNCTION>"
                 "</IO></DORVAN_PRESET>"),
          true, { { 1, MUTE, 0, 6, 1 }, { 1, MUTE, 1, 40, 1 } } },
        { "a file that does not parse", "<DORVAN_PRESET><IO MARK=\"1\"><FUNCTION", false, {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The device is shared by all rows, so its records are cleared to make the counts below
        // those of this row alone.
        device->clearRecords();
        const auto path = file ("hand.dpr");
        // All rows use the same path. Without the deletion, a row without text would read the file
        // of the row before it.
        path.deleteFile();
        if (c.text.isNotEmpty())
            ASSERT_TRUE (path.replaceWithText (c.text));

        EXPECT_EQ (scope.data().XloadPresetXML (kTarget, path.getFullPathName()), c.result);
        // The total and the single value on each listed proxy together prove that no other proxy
        // received anything.
        EXPECT_EQ (device->handedCount(), (int) c.handed.size());
        for (auto& h : c.handed)
        {
            auto* proxy = device->proxyOf (*entry (h.direction, h.kind, h.nth, h.channel));
            ASSERT_NE (proxy, nullptr);
            ASSERT_EQ (proxy->handedValues().size(), 1u);
            EXPECT_EQ ((int) proxy->handedValues()[0].value, h.value);
            EXPECT_FALSE (proxy->handedValues()[0].force);
        }
    }
    // The missing file and the broken one share this path, so a count of 1 means that only the
    // broken one is logged as a parse error.
    EXPECT_EQ (logLines (log, "ERROR|XControlDSPData::XloadPresetXML: Cannot parse file:" + file ("hand.dpr").getFullPathName().toStdString()), 1);
}

TEST_F (PresetFile, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    ostra::Device device (kSource, 1);
    const auto target = file ("kept.dpr");
    ASSERT_TRUE (target.replaceWithText ("old preset"));

    // The disk takes 4 KiB, far less than a preset.
    const auto written = morixtest::withFileSizeLimit (4096, [&]
    {
        return scope.data().XsavePresetXML (kSource, target.getFullPathName());
    });
    // The result is an optional, and it may only be dereferenced below if the callback's answer is
    // in it.
    ASSERT_TRUE (written.has_value());
    EXPECT_FALSE (*written);
    // The failure comes before the target is touched, so the user's earlier preset survives in
    // full.
    EXPECT_EQ (target.loadFileAsString(), "old preset");

    // No data folder to put the temporary file in.
    XSystemSettings::XgetSystemSettings().dataFolder.set ({});
    // This and the next check are expectations and not assertions, so that the data folder is
    // restored below even when one fails.
    EXPECT_FALSE (scope.data().XsavePresetXML (kSource, target.getFullPathName()));
    EXPECT_EQ (target.loadFileAsString(), "old preset");
    // The settings are reached through a static accessor and not through the fixture, so the empty
    // folder could otherwise stay in force for later tests.
    XSystemSettings::XgetSystemSettings().dataFolder.set (morixtest::testHome().getFullPathName());

    // One line for each of the two failed saves: the file size limit and the empty data folder end
    // in the same message.
    EXPECT_EQ (logLines (log, "ERROR|XControlDSPData::XsavePresetXML: Error copying temp file"), 2);
}

} // namespace presetfiletest
