// The Halvorin tile's design import and export with real files in the test
// home: from a file, from a device of the model on the network, to a file.
#include "HalvorinTileFixture.h"
#include "ui/app/XAsyncUserSelectionDialog.h"

using namespace halvorintest;

// Adds design files under the test home and short ways to read two side effects: the folder
// remembered for file choosers and the number of container notices the canvas received.
class HalvorinDesignFilesTest : public HalvorinTileFixture
{
protected:
    // Writes the file into "designs" below the test home, making the folder if needed. A failed
    // write is recorded, but the File is returned all the same.
    juce::File designFile (const juce::String& name, const juce::String& text)
    {
        auto folder = home().getChildFile ("designs");
        folder.createDirectory();
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::String browseFolder() const { return XSystemSettings::XgetSystemSettings().browseFolder.get(); }
    // Counts the canvas calls recorded under number 21 since the canvas was last cleared, so each
    // case clears it before acting.
    int noticesSent() const { return (int) canvas.callsOf (21).size(); }
};

// Each case scripts the answer to the question, the chosen file and the device's behaviour, runs
// the menu action and then compares the full list of boxes, which fixes their order too.
TEST_F (HalvorinDesignFilesTest, import_from_a_file)
{
    const auto good = designFile ("good.sxml", "a design");
    // Only a path: the file is never written, though its folder exists, so the remembered folder
    // can still move there.
    const auto gone = home().getChildFile ("designs").getChildFile ("gone.sxml");
    const std::string question = XgetMessageText (138).toStdString();
    // The cases compare boxes with the result of the same lookup, which would agree even on a
    // wrong text. The wording is therefore pinned here once.
    ASSERT_EQ (XgetMessageText (142), "Selected application design does not have proper signature.\nIt cannot be imported into non Drag & Drop devices.");
    const struct
    {
        const char* name;
        int answer;                       // to the question: 1 Yes
        std::optional<juce::File> choice;
        bool fixed, importPasses;
        Lines boxes;
        bool imported;
    } cases[] = {
        { "No to the question", 0, good, false, true, { question }, false },
        { "no file chosen", 1, std::nullopt, false, true, { question }, false },
        { "a fixed-architecture device: no signature", 1, good, true, true,
          { question, XgetMessageText (142).toStdString() }, false },
        { "a fixed-architecture device: a vanished file", 1, gone, true, true,
          { question, XgetMessageText (395).toStdString() }, false },
        { "imported", 1, good, false, true, { question, XgetMessageText (141).toStdString() }, true },
        { "the import refuses", 1, good, false, false, { question, "import refused" }, true },
    };
    makeTile();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        boxes.clear();
        choosers.clear();
        canvas.clear();
        dsp->imported.clear();
        // One tile serves all cases, and a chosen file moves this folder to "designs". Without the
        // reset the next chooser would not start in the home folder, as is checked below.
        XSystemSettings::XgetSystemSettings().browseFolder = home().getFullPathName();
        answer = c.answer;
        choice = c.choice;
        dsp->fixed = c.fixed;
        dsp->importPasses = c.importPasses;

        tile->XperformPopupAction (53);

        EXPECT_EQ (boxes, c.boxes);
        // Answering No ends the action before a chooser opens.
        EXPECT_EQ (choosers.size(), c.answer == 1 ? 1u : 0u);
        if (! choosers.empty())
        {
            EXPECT_EQ (choosers[0].title, XgetMessageText (139));
            EXPECT_EQ (choosers[0].pattern, "*.sxml");
            EXPECT_FALSE (choosers[0].save);
            EXPECT_EQ (choosers[0].startFolder, home());
        }
        // The folder follows the choice and not the outcome: it moves to "designs" even when the
        // signature check or the import fails, and stays put when no file was chosen.
        EXPECT_EQ (browseFolder(), c.choice.has_value() && c.answer == 1 ? c.choice->getParentDirectory().getFullPathName()
                                                                         : home().getFullPathName());
        // The container notice goes out before the import, and only with it.
        EXPECT_EQ (noticesSent(), c.imported ? 1 : 0);
        // The fake notes path and content of what it was handed. The refusing case is expected
        // here as well, since the import is attempted before it fails.
        EXPECT_EQ (dsp->imported, c.imported ? std::vector<juce::String> { good.getFullPathName() + " = a design" }
                                             : std::vector<juce::String> {});
    }
}

// The same target is used throughout, once typed without its extension, so that a missing, wrongly
// named or unwanted file shows up directly on disk.
TEST_F (HalvorinDesignFilesTest, export_to_a_file)
{
    const auto target = home().getChildFile ("out").getChildFile ("saved.sxml");
    target.getParentDirectory().createDirectory();
    const struct
    {
        const char* name;
        std::optional<juce::File> choice;
        bool passes;
        Lines boxes;
    } cases[] = {
        { "no file chosen", std::nullopt, true, {} },
        { "saved", target, true, { XgetMessageText (137).toStdString() } },
        { "the export fails", target, false, { XgetMessageText (136).toStdString() } },
        // The design goes where the import chooser finds it again.
        { "a name typed without the extension", target.withFileExtension (""), true,
          { XgetMessageText (137).toStdString() } },
    };
    makeTile();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        boxes.clear();
        choosers.clear();
        // Removes the result of the case before, so that finding the file below means that this
        // case wrote it.
        target.deleteFile();
        choice = c.choice;
        dsp->exportPasses = c.passes;
        tile->XperformPopupAction (55);
        ASSERT_EQ (choosers.size(), 1u);
        EXPECT_EQ (choosers[0].title, XgetMessageText (135));
        EXPECT_EQ (choosers[0].pattern, "*.sxml");
        EXPECT_TRUE (choosers[0].save);
        EXPECT_EQ (boxes, c.boxes);
        EXPECT_EQ (target.existsAsFile(), c.choice.has_value() && c.passes);
        // For the name typed without an extension, "saved" itself must not appear: the design
        // belongs in "saved.sxml".
        EXPECT_FALSE (target.withFileExtension ("").exists());
    }
    // The folder is not reset between these cases, so this is the state left by the whole series.
    EXPECT_EQ (browseFolder(), target.getParentDirectory().getFullPathName());
}

// Replaces the device's export with a lambda and follows the file it writes: chosen in the dialog,
// exported to a temporary path, imported into the tile and deleted.
TEST_F (HalvorinDesignFilesTest, import_from_a_device_on_the_network)
{
    ASSERT_EQ (XgetMessageText (285), "Succesfully loaded device design and preset from physical device.");
    std::vector<juce::File> exports;
    bool exportPasses = true;
    // The lambda captures the locals by reference, so a change of exportPasses in the loop takes
    // effect at the next export. When it is false the && stops before the write and no file
    // appears.
    XNVDeviceOperations::XsetDesignExporter ([&] (XPhysicalDevice&, const juce::File& file) {
        exports.push_back (file);
        // The temporary file never survives from an earlier run.
        EXPECT_FALSE (file.existsAsFile());
        return exportPasses && file.replaceWithText ("from the device");
    });
    network (0x51, "Online", true);
    network (0x52, "Offline", false);
    // The file name holds the device's number in decimal: 0x51 is 5 * 16 + 1 = 81.
    const auto temporary = dataFolder().getChildFile ("temp_81_Schematic.xml");
    const struct
    {
        const char* name;
        bool ok;
        int position;
        bool passes;
        Lines boxes;
        bool imported;
    } cases[] = {
        { "cancelled", false, 0, true, {}, false },
        { "offline", true, 1, true, { XgetMessageText (284).toStdString() }, false },
        { "imported", true, 0, true, { XgetMessageText (285).toStdString() }, true },
        { "the device's export fails", true, 0, false, { XgetMessageText (136).toStdString() }, false },
    };
    makeTile();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        boxes.clear();
        exports.clear();
        canvas.clear();
        dsp->imported.clear();
        exportPasses = c.passes;
        // Plants a leftover file. The exporter above checks that it has been deleted before the
        // device is asked, and the last check of the loop looks at what became of it.
        temporary.replaceWithText ("an old temporary file");

        // Making the menu is a needed step and not just a check, as the candidates offered by
        // action 54 are gathered there.
        const auto lines = menu();
        ASSERT_NE (std::find (lines.begin(), lines.end(), "54 Import from Physical Device ..."), lines.end());
        tile->XperformPopupAction (54);
        // The dialog opens asynchronously, so it is looked for only after this call. The same
        // holds for the effects of the button click further down.
        morixtest::settle();
        ASSERT_NE (modal(), nullptr);
        EXPECT_EQ (modal()->getName(), XgetUIText (546));
        auto* selection = XAsyncUserSelectionDialog::XgetInstanceIfExists();
        ASSERT_NE (selection, nullptr);
        EXPECT_EQ (selection->XgetPromptLabel().getText(), XgetUIText (249));
        ASSERT_EQ (selection->XgetComboBox().getNumItems(), 2);
        EXPECT_EQ (selection->XgetComboBox().getItemText (0), "Online <00-1A-2B-3C-4D-51>");
        EXPECT_EQ (selection->XgetComboBox().getItemText (1), "Offline <00-1A-2B-3C-4D-52>");
        selection->XgetComboBox().setSelectedItemIndex (c.position, juce::dontSendNotification);
        (c.ok ? selection->XgetOkButton() : selection->XgetCancelButton()).triggerClick();
        morixtest::settle();

        EXPECT_EQ (modal(), nullptr);
        EXPECT_EQ (boxes, c.boxes);
        // Index 0 is the online device. A failing export counts as well, because the device was
        // asked; after a cancel or an offline choice it was not, and the planted file must still
        // be there.
        const bool exported = c.ok && c.position == 0;
        EXPECT_EQ (exports, exported ? std::vector<juce::File> { temporary } : std::vector<juce::File> {});
        EXPECT_EQ (noticesSent(), c.imported ? 1 : 0);
        EXPECT_EQ (dsp->imported, c.imported ? std::vector<juce::String> { temporary.getFullPathName() + " = from the device" }
                                             : std::vector<juce::String> {});
        // The temporary file is gone once the device was asked.
        EXPECT_EQ (temporary.existsAsFile(), ! exported);
    }
}

// The list of candidates and their names are read at different times: the number of entries dates
// from the menu, the text from the moment the dialog opens.
TEST_F (HalvorinDesignFilesTest, a_candidate_gone_from_the_network_is_offered_as_an_unknown_device)
{
    network (0x51, "Online", true);
    network (0x52, "Leaving", true);
    makeTile();
    // The candidates are taken when the menu is made; the second leaves before the choice.
    const auto lines = menu();
    ASSERT_NE (std::find (lines.begin(), lines.end(), "54 Import from Physical Device ..."), lines.end());
    // The menu is not made again after the removal, so the action works with a candidate that no
    // longer exists.
    XPhysicalDeviceManager::getInstance()->xremoveDevice ((juce::uint64) 0x52);
    morixtest::settle();

    tile->XperformPopupAction (54);
    morixtest::settle();
    auto* selection = XAsyncUserSelectionDialog::XgetInstanceIfExists();
    ASSERT_NE (selection, nullptr);
    // The vanished device keeps its entry, so the positions in the box still match the candidates
    // gathered earlier.
    ASSERT_EQ (selection->XgetComboBox().getNumItems(), 2);
    EXPECT_EQ (selection->XgetComboBox().getItemText (0), "Online <00-1A-2B-3C-4D-51>");
    EXPECT_EQ (selection->XgetComboBox().getItemText (1), "Unknown device.");

    // Choosing it imports nothing.
    selection->XgetComboBox().setSelectedItemIndex (1, juce::dontSendNotification);
    // The dialog must close without an import and without a container notice, just as if nothing
    // had been chosen.
    selection->XgetOkButton().triggerClick();
    morixtest::settle();
    EXPECT_EQ (modal(), nullptr);
    EXPECT_TRUE (dsp->imported.empty());
    EXPECT_EQ (noticesSent(), 0);
}
