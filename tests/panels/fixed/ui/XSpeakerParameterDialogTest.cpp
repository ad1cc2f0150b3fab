// The speaker-parameter dialog against the loopback device: its two pages,
// the import with the device muted until the result box is answered, the
// save of the ticked outputs, "Exit" and its look.
#include "ui/panelviews/XGUIControlTextBoxComponents.h"
#include "OnlineDeviceSupport.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "panels/fixed/data/XParameterCtlChName.h"
#include "panels/fixed/ui/XSpeakerParameterDialog.h"
#include "support/TestMessageLoop.h"
#include "ui/kit/XLookAndFeel.h"
#include "ui/kit/XModalDialogResults.h"

namespace speakerparameterdialogtest
{

using namespace frontpanel;
using morixtest::fakes::FakePanelView;

namespace
{
    constexpr int PRESET = 14;

    // Keeps each reported (dialog id, result) pair in arrival order, so a test can check both how
    // often a listener was called and with what.
    struct ResultRecorder : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override { results.emplace_back (dialogId, result); }
        std::vector<std::pair<int, int>> results;
    };

    // Opens the one shared dialog on the fixture's data, writes speaker files for it to read, and
    // clicks its buttons by calling buttonClicked directly. The file chooser is answered from
    // nextChoice, so a test has to set or reset that before the click.
    class SpeakerDialog : public OnlineFixture
    {
    protected:
        // The dialog was handed a pointer to the fixture's data. This destructor body runs before
        // the base class and its members go, so the dialog is deleted while that data still
        // exists.
        ~SpeakerDialog() override { XSpeakerParameterDialog::XdeleteInstance(); }

        // Repeated calls give the same dialog object switched to the asked mode. References taken
        // from an earlier call stay usable, which the mode-change test relies on.
        XSpeakerParameterDialog& open (int mode)
        {
            return *XSpeakerParameterDialog::XgetInstance (mode, &scope.data(), kDevice);
        }

        // The group whose entries are counted from 0, as the files' outputs are: entry 1 is the
        // output that the dialog shows as "Channel 2".
        XParameterCtlChName& names()
        {
            return *dynamic_cast<XParameterCtlChName*> (scope.data().XgetParameterSet (1)->XfindParameterGroup (16, 0));
        }

        // A speaker file of the device's outputs (0-based).
        juce::File speakerFile (const juce::Array<int>& outputs)
        {
            // The counter gives each file of a test its own name, s1.spa, then s2.spa, so a later
            // file does not replace an earlier one.
            auto file = fileIn ("speakers", "s" + juce::String (++files) + ".spa");
            EXPECT_TRUE (scope.data().XsaveSpeakParameter ((juce::int64) kDevice, outputs, file.getFullPathName()));
            return file;
        }

        // Chooses the file with "Import".
        void importFile (XSpeakerParameterDialog& dialog, const juce::File& file)
        {
            // Must be set first, because the click asks for the file and builds the rows before it
            // returns; the tests look at the rows straight afterwards.
            nextChoice = file;
            dialog.buttonClicked (&dialog.XgetImportButton());
        }

        // The commands expected from one complete Apply: device muted, then unmuted, with nothing
        // else between or around them.
        std::vector<std::string> mutedThenUnmuted() const
        {
            return { setFrame ("/Dev/Mute", "1"), setFrame ("/Dev/Mute", "0") };
        }

        int files = 0;
    };

    // Takes the base pointer, as the dialog keeps its page components and row labels as plain
    // components. Besides the values passed in, it holds every label to white text, a font height
    // of 18 and visibility.
    void expectLabel (juce::Component* component, const juce::String& text, juce::Rectangle<int> bounds,
                      juce::Justification justification)
    {
        auto* label = dynamic_cast<juce::Label*> (component);
        // A failed ASSERT returns from this helper alone; the calling test goes on with its next
        // check.
        ASSERT_NE (label, nullptr) << text;
        EXPECT_EQ (label->getText(), text);
        EXPECT_EQ (label->getBounds(), bounds) << text;
        EXPECT_EQ (label->getJustificationType(), justification) << text;
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::white);
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 18.0f);
        EXPECT_TRUE (label->isVisible());
    }
}

// Follows the import page from its empty state, through three imported rows, to a cancelled second
// import that has to leave it as it was at the start.
TEST_F (SpeakerDialog, TheImportPageListsTheFileChannelsAndACancelRemovesThem)
{
    auto& dialog = open (0);
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 650, 400));
    // The size is asserted before any indexing, because the three headings are then reached by
    // position.
    ASSERT_EQ (dialog.XgetPageComponents().size(), 3u);
    expectLabel (dialog.XgetPageComponents()[0].get(), "Index", { 20, 20, 50, 30 }, juce::Justification::centred);
    expectLabel (dialog.XgetPageComponents()[1].get(), "Name", { 80, 20, 250, 30 }, juce::Justification::centred);
    expectLabel (dialog.XgetPageComponents()[2].get(), "Import To", { 340, 20, 125, 30 }, juce::Justification::centred);
    EXPECT_EQ (dialog.XgetImportButton().getBounds(), juce::Rectangle<int> (470, 70, 100, 30));
    EXPECT_EQ (dialog.XgetApplyButton().getBounds(), juce::Rectangle<int> (470, 120, 100, 30));
    EXPECT_EQ (dialog.XgetExitButton().getBounds(), juce::Rectangle<int> (470, 170, 100, 30));
    for (auto* button : { &dialog.XgetImportButton(), &dialog.XgetApplyButton(), &dialog.XgetExitButton() })
        EXPECT_TRUE (button->isVisible()) << button->getButtonText();
    EXPECT_TRUE (dialog.XgetTargetBoxes().empty());

    // Outputs with gaps between them show that rows follow the stored channels one after another:
    // 0, 2 and 5 become rows 1, 2 and 3.
    const auto file = speakerFile ({ 0, 2, 5 });
    juce::Array<int> channels;
    juce::StringArray stored;
    // Reads the stored names directly from the file, to compare the row labels with the file's
    // content instead of with names written into the test.
    ASSERT_EQ (scope.data().XreadSpeakParameterChannels (file.getFullPathName(), channels, stored), 3);
    importFile (dialog, file);
    EXPECT_EQ (dialog.XgetSpeakerFile(), file.getFullPathName());

    // Each row has two labels, so three rows make six: the index of row m sits at 2 * m and its
    // name at 2 * m + 1. The last row uses 4 and 5.
    ASSERT_EQ (dialog.XgetRowLabels().size(), 6u);
    ASSERT_EQ (dialog.XgetTargetBoxes().size(), 3u);
    for (int m = 0; m < 3; ++m)
    {
        SCOPED_TRACE ("row " + std::to_string (m));
        // Rows start at 60 and are 40 apart, which puts the three at 60, 100 and 140.
        const int y = 60 + 40 * m;
        expectLabel (dialog.XgetRowLabels()[(size_t) (2 * m)].get(), juce::String (m + 1), { 20, y, 50, 30 },
                     juce::Justification::centred);
        EXPECT_TRUE (stored[m].startsWith ("Spk"));
        expectLabel (dialog.XgetRowLabels()[(size_t) (2 * m + 1)].get(), stored[m], { 80, y, 250, 30 },
                     juce::Justification::centredLeft);

        auto& target = *dialog.XgetTargetBoxes()[(size_t) m];
        EXPECT_EQ (target.getBounds(), juce::Rectangle<int> (340, y, 125, 25));
        EXPECT_FALSE (target.isTextEditable());
        // JUCE returns id 0 while nothing is selected, so a freshly imported row has no target
        // until the user picks one.
        EXPECT_EQ (target.getSelectedId(), 0);
        ASSERT_EQ (target.getNumItems(), 8);
        // Item ids run from 1 because JUCE keeps 0 for "nothing selected", while item positions
        // run from 0. "Channel 1" therefore has position 0 and id 1.
        for (int n = 1; n <= 8; ++n)
        {
            EXPECT_EQ (target.getItemText (n - 1), "Channel " + juce::String (n));
            EXPECT_EQ (target.getItemId (n - 1), n);
        }
        EXPECT_EQ (target.getParentComponent(), &dialog);
    }

    // An empty choice acts as a cancelled chooser. The rows of the earlier import have to go as
    // well, not stay beside a file that is no longer chosen.
    nextChoice.reset();
    dialog.buttonClicked (&dialog.XgetImportButton());
    EXPECT_TRUE (dialog.XgetRowLabels().empty());
    EXPECT_TRUE (dialog.XgetTargetBoxes().empty());
    // Counting the children shows that the row components have left the dialog itself, not just
    // the lists that the getters return.
    EXPECT_EQ (dialog.getNumChildComponents(), 6) << "three buttons and three headings";
}

// The "Import To" box shows the whole name of the chosen output in the
// application's look: a user sees where each stored channel goes.
TEST_F (SpeakerDialog, TheImportToBoxShowsTheWholeChosenOutput)
{
    XLookAndFeel look;
    // Set before the dialog is opened, and taken back at the end of the test before the local look
    // is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    auto& dialog = open (0);
    importFile (dialog, speakerFile ({ 0 }));
    ASSERT_EQ (dialog.XgetTargetBoxes().size(), 1u);
    auto& target = *dialog.XgetTargetBoxes()[0];
    // A JUCE combo box makes its inner label anew when the look changes. The label is therefore
    // searched for after this call; a pointer taken before it would be stale.
    target.sendLookAndFeelChange();
    juce::Label* shown = nullptr;
    for (auto* child : target.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            shown = label;
    ASSERT_NE (shown, nullptr);
    for (int n = 1; n <= target.getNumItems(); ++n)
    {
        target.setSelectedId (n, juce::dontSendNotification);
        // The width left for text is the label's width less its own border. Measuring against the
        // full width would let a name pass that is cut off on screen.
        const auto room = shown->getBorderSize().subtractedFrom (shown->getLocalBounds()).getWidth();
        EXPECT_LE (shown->getFont().getStringWidthFloat (shown->getText()), (float) room) << shown->getText();
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// Checks the order of one import: mute, hand over the values, show the result box, and unmute
// after the box is answered. It also covers Apply without a file and two rows aimed at one output.
TEST_F (SpeakerDialog, ApplyMutesImportsReportsAndUnmutesOnlyAfterTheBoxIsAnswered)
{
    fileDevice();
    auto& dialog = open (0);

    // Before a file: nothing at all.
    dialog.buttonClicked (&dialog.XgetApplyButton());
    // Without a chosen file the click must not even mute the device, and must not ask for a file
    // or report a result.
    EXPECT_TRUE (commands().empty());
    EXPECT_TRUE (boxes.empty());
    EXPECT_TRUE (choosers.empty());

    // Two rows onto "Channel 2": both reach output 1, the later last.
    importFile (dialog, speakerFile ({ 0, 2 }));
    auto& targets = dialog.XgetTargetBoxes();
    ASSERT_EQ (targets.size(), 2u);
    // Id 2 is "Channel 2", the output with index 1. No notification is sent, so Apply has to read
    // the selection from the box when it is clicked.
    targets[0]->setSelectedId (2, juce::dontSendNotification);
    targets[1]->setSelectedId (2, juce::dontSendNotification);
    auto* output1 = device->proxyOf (*names().XgetEntry (1));
    // The file was written from outputs 0 and 2, so its second row carries the value of output 2.
    // That value is copied before Apply and should be the last one to reach output 1.
    const auto later = device->proxyOf (*names().XgetEntry (2))->XcopyValue();
    ASSERT_NE (output1, nullptr);

    std::vector<std::string> whileBoxShown;
    // Copies the commands at the moment the box appears. The list read after the click already
    // holds the unmute, so it could not show whether that came before or after the answer.
    onBox = [&] (const XDialogs::Request&) { whileBoxShown = commands(); };
    auto& notes = noteHandOvers();
    dialog.buttonClicked (&dialog.XgetApplyButton());

    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, "Successfully imported speaker parameters.");
    EXPECT_EQ (XDialogs::XgetIcon (boxes[0]), juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (whileBoxShown, std::vector<std::string> { setFrame ("/Dev/Mute", "1") });
    EXPECT_EQ (commands(), mutedThenUnmuted());
    // The emptiness check is needed because all_of is true for an empty range, and the next line
    // would then pass without a single hand-over.
    ASSERT_FALSE (notes.empty());
    EXPECT_TRUE (std::all_of (notes.begin(), notes.end(), [] (size_t n) { return n == 1; }));
    const auto handed = output1->handedValues();
    ASSERT_FALSE (handed.empty());
    // Both rows wrote to output 1. The last value handed over decides, so the later row wins.
    EXPECT_EQ (handed.back().value, later);
}

// Two edges of Apply: a row without a target counts as success with nothing to hand over, and a
// file that has gone since it was chosen is reported as a failure. The device is unmuted in both
// cases.
TEST_F (SpeakerDialog, NoTargetStillMutesAndSucceedsAMissingFileFailsAndStillUnmutes)
{
    fileDevice();
    auto& dialog = open (0);
    const auto file = speakerFile ({ 3 });
    importFile (dialog, file);
    ASSERT_EQ (dialog.XgetTargetBoxes().size(), 1u);

    dialog.buttonClicked (&dialog.XgetApplyButton());
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, "Successfully imported speaker parameters.");
    EXPECT_EQ (commands(), mutedThenUnmuted());
    // The success message above stands although no value went to the device, since the only row
    // had no target.
    EXPECT_EQ (device->handedCount(), 0);

    // The file goes after its rows were built. The failure that follows shows that Apply reads the
    // file again and does not rely on what the import displayed.
    ASSERT_TRUE (file.deleteFile());
    dialog.buttonClicked (&dialog.XgetApplyButton());
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[1].message, "Failed to import speaker parameters.");
    EXPECT_EQ (XDialogs::XgetIcon (boxes[1]), juce::MessageBoxIconType::WarningIcon);
    const auto once = mutedThenUnmuted();
    auto twice = once;
    // The recorded commands are not cleared between the two clicks, so the expected list is the
    // pair twice: 1, 0, 1, 0. The copy is needed because a vector must not be given its own
    // elements as the range to insert.
    twice.insert (twice.end(), once.begin(), once.end());
    EXPECT_EQ (commands(), twice);
}

// Checks the layout and binding of the eight save rows, then what reaches the file for two ticked
// outputs and for none.
TEST_F (SpeakerDialog, TheSavePageSavesTheTickedOutputsInAscendingOrder)
{
    auto& dialog = open (1);
    EXPECT_FALSE (dialog.XgetImportButton().isVisible());
    EXPECT_EQ (dialog.XgetApplyButton().getBounds(), juce::Rectangle<int> (510, 80, 100, 30));
    EXPECT_EQ (dialog.XgetExitButton().getBounds(), juce::Rectangle<int> (510, 130, 100, 30));
    ASSERT_EQ (dialog.XgetSaveToggles().size(), 8u);
    ASSERT_EQ (dialog.XgetNameBoxes().size(), 8u);

    for (int k = 0; k < 8; ++k)
    {
        SCOPED_TRACE ("row " + std::to_string (k));
        // The same spacing as on the import page; the eight rows run from 60 to 340.
        const int y = 60 + 40 * k;
        auto* toggle = dialog.XgetSaveToggles()[(size_t) k];
        EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (395, y, 25, 30));
        EXPECT_TRUE (toggle->getButtonText().isEmpty());
        EXPECT_TRUE (toggle->isVisible());

        auto* box = dynamic_cast<XControlCTLTextBoxComponent*> (dialog.XgetNameBoxes()[(size_t) k].get());
        ASSERT_NE (box, nullptr);
        int x = 0, by = 0, w = 0, h = 0;
        box->XgetBounds (x, by, w, h);
        EXPECT_EQ (juce::Rectangle<int> (x, by, w, h), juce::Rectangle<int> (90, y, 250, 30));
        // Row k must show entry k of the name group on this device. A shifted binding would put
        // another output's name beside the tick box.
        EXPECT_TRUE (bindsEntry (*box, *names().XgetEntry ((juce::uint8) k), kDevice));
        EXPECT_EQ (box->XgetParameterID (0)->XgetModuleName(), "BSTORE_C");
        EXPECT_EQ (box->XgetValueKind(), 4);
        EXPECT_EQ (box->XgetHexConversion(), 3);
        juce::String fill, border, text;
        box->XgetColours (fill, border, text);
        EXPECT_EQ (fill + "/" + border + "/" + text, "TransparentBlack/Grey/White");
    }
    bool captionFound = false;
    // The caption is looked up by its text, so the test does not depend on the order of the page's
    // components. The fourth row lies at 60 + 40 * 3 = 180.
    for (auto& c : dialog.XgetPageComponents())
        if (auto* label = dynamic_cast<juce::Label*> (c.get()); label != nullptr && label->getText() == "Ch 4:")
        {
            captionFound = true;
            expectLabel (label, "Ch 4:", { 20, 180, 60, 30 }, juce::Justification::centredLeft);
        }
    EXPECT_TRUE (captionFound);
    // The view of a name box may be the fake or the real class. Each is checked in its own way and
    // both are counted, so the total is eight whichever one is made.
    int namedViews = 0;
    for (auto& c : dialog.XgetPageComponents())
        if (auto* view = dynamic_cast<FakePanelView*> (c.get()))
        {
            ++namedViews;
            EXPECT_EQ (view->viewModes, (std::vector<std::pair<int, int>> { { 1, 0 } }));
            EXPECT_EQ (view->getParentComponent(), &dialog);
        }
        else if (auto* real = dynamic_cast<XGUIControlCTLTextBoxComponent*> (c.get()))
        {
            ++namedViews;
            EXPECT_EQ (real->XgetDisplayMode(), 1);
            EXPECT_EQ (real->XgetTextJustification(), juce::Justification::centred);
            EXPECT_EQ (real->getParentComponent(), &dialog);
        }
    EXPECT_EQ (namedViews, 8);

    // Ticked: the fourth row, then the second.
    dialog.XgetSaveToggles()[3]->setToggleState (true, juce::dontSendNotification);
    // The toggles are set in the order 3, 1, while the file is expected to hold 1, 3. The order
    // comes from the rows and not from the ticking.
    dialog.XgetSaveToggles()[1]->setToggleState (true, juce::dontSendNotification);
    const auto target = fileIn ("saved", "two.spa");
    nextChoice = target;
    dialog.buttonClicked (&dialog.XgetApplyButton());
    juce::Array<int> channels;
    juce::StringArray stored;
    EXPECT_EQ (scope.data().XreadSpeakParameterChannels (target.getFullPathName(), channels, stored), 2);
    EXPECT_EQ (channels, (juce::Array<int> { 1, 3 }));
    // Unlike an import, a successful save shows no result box.
    EXPECT_TRUE (boxes.empty());

    // None ticked: still asked, a file without channels.
    for (auto* toggle : dialog.XgetSaveToggles())
        toggle->setToggleState (false, juce::dontSendNotification);
    const auto none = fileIn ("saved", "none.spa");
    nextChoice = none;
    // Cleared so that the count after the click covers this save and not the one before.
    choosers.clear();
    dialog.buttonClicked (&dialog.XgetApplyButton());
    EXPECT_EQ (choosers.size(), 1u);
    ASSERT_TRUE (none.existsAsFile());
    EXPECT_EQ (scope.data().XreadSpeakParameterChannels (none.getFullPathName(), channels, stored), 0);
}

TEST_F (SpeakerDialog, ChangingModeRemovesTheOtherPage)
{
    auto& dialog = open (0);
    importFile (dialog, speakerFile ({ 0 }));
    ASSERT_EQ (dialog.XgetTargetBoxes().size(), 1u);

    // The returned reference is not needed: the call switches the same object that "dialog"
    // already refers to.
    open (1);
    EXPECT_TRUE (dialog.XgetTargetBoxes().empty());
    EXPECT_TRUE (dialog.XgetRowLabels().empty());
    EXPECT_FALSE (dialog.XgetImportButton().isVisible());
    EXPECT_EQ (dialog.XgetNameBoxes().size(), 8u);

    open (0);
    EXPECT_TRUE (dialog.XgetImportButton().isVisible());
    EXPECT_TRUE (dialog.XgetNameBoxes().empty());
    EXPECT_TRUE (dialog.XgetSaveToggles().empty());
    // Three buttons and three headings. A tick box, name view or caption of the save page that had
    // stayed behind would raise the number.
    EXPECT_EQ (dialog.getNumChildComponents(), 6);
    EXPECT_EQ (dialog.XgetImportButton().getBounds(), juce::Rectangle<int> (470, 70, 100, 30));
}

// Exit has two paths. Outside a window the dialog reports its id with result 0 to its own
// listeners; inside a dialog window it ends that window instead.
TEST_F (SpeakerDialog, ExitEndsItsWindowOrTellsTheListeners)
{
    auto& dialog = open (0);
    ResultRecorder own;
    dialog.XsetDialogId (5);
    dialog.XaddResultListener (&own);
    dialog.buttonClicked (&dialog.XgetExitButton());
    EXPECT_EQ (own.results, (std::vector<std::pair<int, int>> { { 5, 0 } }));
    // The dialog outlives this test body, so the local recorder has to leave its list.
    dialog.XremoveResultListener (&own);

    ResultRecorder broadcast;
    XaddModalDialogResultListener (&broadcast);
    auto page = makePage (PRESET);
    page->buttonClicked (page->XgetImportSpeakerButton());
    auto* window = dialog.findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Import Speaker Parameters");
    EXPECT_TRUE (dialog.XgetImportButton().isVisible()) << "opened on the import page";
    // Becomes null when the window is deleted, so the wait below can watch for its end without
    // touching a destroyed object.
    juce::Component::SafePointer<juce::DialogWindow> shown (window);

    dialog.buttonClicked (&dialog.XgetExitButton());
    // The window does not go within the click itself; the message loop has to run for it to close.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return shown == nullptr; }));
    // Gives a late report time to arrive, as the next line expects that there is none.
    morixtest::runMessageLoopFor (50);
    EXPECT_TRUE (broadcast.results.empty()) << "dialog id 0 reports nothing";
    EXPECT_TRUE (own.results.size() == 1u) << "inside a window the dialog's own listeners are not called";
    XremoveModalDialogResultListener (&broadcast);
}

TEST_F (SpeakerDialog, IsDrawnDarkGreyWithALighterOutline)
{
    auto& dialog = open (0);
    morixtest::TestWindow window (650, 400);
    window.add (dialog);
    morixtest::settle();
    const auto shot = window.snapshot();
    auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("screenshots").getChildFile ("speaker_parameter_dialog.png");
    out.getParentDirectory().createDirectory();
    // A JUCE file stream opened on an existing file writes after its old content, which would
    // leave a stale picture in front of the new one.
    out.deleteFile();
    {
        // The inner block closes the stream, and with it flushes the picture, before the pixel
        // checks begin.
        juce::FileOutputStream stream (out);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, stream));
    }
    // Both points lie at y 380, below the import page's buttons and headings. The first meets
    // plain background and the second, at x 0, the outline.
    const auto inside = window.getLocalPoint (&dialog, juce::Point<int> (300, 380));
    const auto outline = window.getLocalPoint (&dialog, juce::Point<int> (0, 380));
    EXPECT_EQ (shot.getPixelAt (inside.x, inside.y).getARGB(), 0xff505050u);
    EXPECT_EQ (shot.getPixelAt (outline.x, outline.y).getARGB(), 0xff555555u);
    // The dialog outlives this local window, so it is taken out before the window is destroyed.
    window.removeChildComponent (&dialog);
}

} // namespace speakerparameterdialogtest
