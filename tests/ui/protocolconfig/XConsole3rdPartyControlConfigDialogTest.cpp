// The 3rd-party control naming dialog on controls of a project with two
// main-family DSP devices: the property table, the checks while typing,
// Return, and Ok and Cancel with what they change in the model.
#include "OutsideControlFixture.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XConsole3rdPartyControlConfigDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlConfigScreen.h"

using namespace outsidecontrol;
using Screen = XConsole3rdPartyControlConfigScreen;

namespace
{
    // Keeps kind and result together as pairs in order of arrival, which lets a test compare the
    // whole history at once.
    struct Results : XModalDialogResultListener
    {
        std::vector<std::pair<int, int>> seen;
        void XmodalDialogResultCallback (int kind, int result) override { seen.emplace_back (kind, result); }
    };
}

// Opens the naming dialog, a singleton, on controls of three modules and reads back both the
// screen and the model. Two listeners matter: results hears the dialog itself, and the inherited
// listener counts project notifications.
class NamingDialog : public OutsideControlFixture
{
protected:
    void SetUp() override
    {
        OutsideControlFixture::SetUp();
        // mixer and gain share alpha, while other sits on beta with the same module name as gain,
        // so tests can tell a clash within a device from the same name on another.
        mixer = addModule (alpha, 22, "Mixer");
        gain = addModule (alpha, 23, "Gain");
        other = addModule (beta, 23, "Gain");
        dialog().XaddResultListener (&results);
    }

    void TearDown() override
    {
        XConsole3rdPartyControlConfigDialog::XdeleteInstance();
        OutsideControlFixture::TearDown();
    }

    XConsole3rdPartyControlConfigDialog& dialog() { return *XConsole3rdPartyControlConfigDialog::XgetInstance(); }

    // Hands out the dialog's own screen, so a reference kept from an earlier open shows the newest
    // control.
    Screen& open (XControlBaseComponent& control)
    {
        dialog().XsetControlObject (&control);
        return dialog().XgetScreen();
    }

    // Puts the text into the editor as a paste does and lets the checks run.
    void paste (Screen& screen, const juce::String& text)
    {
        // Adds to the text already there, unlike type below, which replaces it; 32 characters plus
        // a pasted "y" make 33.
        screen.XgetNameEditor().insertTextAtCaret (text);
        morixtest::runMessageLoopFor (30);
    }

    void type (Screen& screen, const juce::String& text)
    {
        screen.XgetNameEditor().setText (text, true);
        morixtest::runMessageLoopFor (30);
    }

    void pressReturn (Screen& screen)
    {
        screen.XgetNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        morixtest::runMessageLoopFor (30);
    }

    std::vector<juce::String> fields (Screen& screen)
    {
        std::vector<juce::String> texts;
        for (int i = 0; i < Screen::XNUM_FIELDS; ++i)
            texts.push_back (screen.XgetField (i).getText());
        return texts;
    }

    // Gives an empty string when the module has no name for the key, which tests use to prove a
    // removal.
    juce::String nameOf (XDSPModuleComponent* module, int key)
    {
        juce::String text;
        module->XgetThirdPartyControlName (key, text);
        return text;
    }

    Results results;
    XDSPModuleComponent* mixer = nullptr;
    XDSPModuleComponent* gain = nullptr;
    XDSPModuleComponent* other = nullptr;
};

// Walks a table of parameters and control ranges, opens the dialog on each and compares all eight
// fields, then checks controls with no module behind them.
TEST_F (NamingDialog, ThePropertyTableFollowsTheParameterDefinitionAndTheControlRange)
{
    const auto ui = [] (int id) { return XgetUIText (id); };
    struct Case
    {
        int parameter, moduleType, max, min;
        juce::String type, capability;
        int rawMax, rawMin;
        // Text 81 goes with a THIRD_TOGGLE or THIRD_INC that is TRUE, and 82 with one that is
        // absent.
        juce::String toggle, increment;
    };
    const int unsetMax = XControlBaseComponent::XUNSET_MAX, unsetMin = XControlBaseComponent::XUNSET_MIN;
    // Each end is taken on its own, and the tighter one wins. In the last row the control's 10 is
    // below D_MAX 50, but D_MIN -50 is above the control's -70, so the result is 10 and -50.
    const Case cases[] = {
        // THIRD_TYPE 3, definition range inside the control's: D_MAX, D_MIN win.
        { 0, 3, unsetMax, unsetMin, ui (490), ui (503), 120, -1000, ui (82), ui (81) },
        // The control's own range inside the definition's: MAX and MIN win.
        { 0, 3, 60, -200, ui (490), ui (503), 60, -200, ui (82), ui (81) },
        { 1, 3, unsetMax, unsetMin, ui (492), ui (503), 1, 0, ui (81), ui (82) },
        { 2, 3, unsetMax, unsetMin, ui (491), ui (503), 31, 0, ui (82), ui (82) },
        // MODTYPE 1 in the definition: read only.
        { 3, 1, unsetMax, unsetMin, ui (453), ui (504), 0, -900, ui (82), ui (82) },
        // A data type outside 0 to 3 shows "None".
        { 4, 3, unsetMax, unsetMin, ui (453), ui (503), 9, 0, ui (82), ui (82) },
        { 5, 3, 10, -70, ui (490), ui (503), 10, -50, ui (81), ui (81) },
    };
    for (const auto& c : cases)
    {
        auto& control = bind (mixer, c.parameter, 0, 0, c.moduleType);
        control.putRange (c.max, c.min, XControlBaseComponent::XUNSET_STEP);
        auto& screen = open (control);
        // The two value texts are computed by the control itself, so the emptiness check below
        // guards against two equal but blank strings.
        const std::vector<juce::String> expected { c.type, c.capability, control.XgetRawValueText (c.rawMax),
                                                   control.XgetRawValueText (c.rawMin), juce::String (c.rawMax),
                                                   juce::String (c.rawMin), c.toggle, c.increment };
        EXPECT_EQ (fields (screen), expected) << "parameter " << c.parameter << " max " << c.max;
        EXPECT_FALSE (expected[2].isEmpty());
        EXPECT_EQ (screen.getHeight(), 325);
    }
    // The value texts come from the definition: the named values of "Mute".
    auto& mute = bind (mixer, 1);
    EXPECT_EQ (fields (open (mute))[Screen::XCONTROL_MAX], "On");
    EXPECT_EQ (fields (open (mute))[Screen::XCONTROL_MIN], "Off");

    // Controls bound by a 3rd-party command or a generic protocol.
    for (int kind : { 2, 3 })
    {
        auto control = std::make_unique<morixtest::fakes::FakeControl>();
        if (kind == 2)
            control->XbindNewThirdPartyParameter();
        else
            control->XbindNewGenericParameter();
        const auto shown = fields (open (*control));
        // With no module definition the table falls back to the texts of a read-only parameter
        // without a data type, yet both flags show as set.
        EXPECT_EQ (shown[Screen::XDATA_TYPE], ui (453)) << kind;
        EXPECT_EQ (shown[Screen::XCAPABILITY], ui (504)) << kind;
        EXPECT_EQ (shown[Screen::XTOGGLE], ui (81)) << kind;
        EXPECT_EQ (shown[Screen::XINCREMENT], ui (81)) << kind;
        EXPECT_TRUE (dialog().XgetScreen().XgetStoredName().isEmpty());
        // control dies at the end of this round, so the dialog must drop it first.
        dialog().XsetControlObject (nullptr);
    }
}

// Shows that a refused text gives way to the stored name, not to the text before the change.
TEST_F (NamingDialog, TypingRefusesForbiddenCharactersAndOverlongNamesAndPutsTheStoredNameBack)
{
    // Matches bind (mixer, 0): type 3, channel 0, band 0, parameter 0.
    const int key = keyOf (3, 0, 0, 0);
    ASSERT_TRUE (name (mixer, key, "Stage"));
    auto& screen = open (bind (mixer, 0));
    EXPECT_EQ (screen.XgetNameEditor().getText(), "Stage");

    screen.XgetNameEditor().setText ({}, false);
    paste (screen, "a b=");
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (154) + "= ");
    EXPECT_EQ (boxes[0].title, XgetUIText (341));
    EXPECT_EQ (screen.XgetNameEditor().getText(), "Stage");

    // 32 is the longest accepted length: no new box here, and one more character raises message
    // 280.
    const juce::String thirtyTwo = juce::String::repeatedString ("x", 32);
    type (screen, thirtyTwo);
    EXPECT_EQ (boxes.size(), 1u);
    EXPECT_EQ (screen.XgetNameEditor().getText(), thirtyTwo);
    paste (screen, "y");
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[1].message, XgetMessageText (280));
    EXPECT_EQ (screen.XgetNameEditor().getText(), "Stage");

    type (screen, "Other");
    // Escape restores the editor; the typed "Other" never reached the model.
    screen.XgetNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    morixtest::runMessageLoopFor (30);
    EXPECT_EQ (screen.XgetNameEditor().getText(), "Stage");
    EXPECT_EQ (nameOf (mixer, key), "Stage");
}

TEST_F (NamingDialog, ReturnActsAsOkForAFreeNameAndRefusesAUsedOne)
{
    ASSERT_TRUE (name (gain, keyOf (3, 0, 0, 1), "Taken"));
    ASSERT_TRUE (name (other, keyOf (3, 0, 0, 1), "Elsewhere"));   // the other device's name is free here
    auto& control = bind (mixer, 0);
    auto& screen = open (control);

    type (screen, "Taken");
    pressReturn (screen);
    EXPECT_EQ (messages(), std::vector<juce::String> { XgetMessageText (155) });
    // The mixer parameter has no stored name yet, so putting it back leaves the editor empty.
    EXPECT_EQ (screen.XgetNameEditor().getText(), "");
    EXPECT_TRUE (results.seen.empty());

    listener.calls = 0;
    type (screen, "Elsewhere");
    pressReturn (screen);
    // The kind is -1 because the dialog was not opened through XlaunchDialogWindow; 1 is Ok's
    // result.
    EXPECT_EQ (results.seen, (std::vector<std::pair<int, int>> { { -1, 1 } }));
    EXPECT_EQ (nameOf (mixer, keyOf (3, 0, 0, 0)), "Elsewhere");
    EXPECT_EQ (listener.calls, 1);

    // Return on the stored name does nothing.
    pressReturn (screen);
    EXPECT_EQ (results.seen.size(), 1u);

    // Return in the cleared editor: the empty name counts as free, and Ok removes the name.
    listener.calls = 0;
    type (screen, "");
    pressReturn (screen);
    EXPECT_EQ (results.seen.size(), 2u);
    EXPECT_EQ (nameOf (mixer, keyOf (3, 0, 0, 0)), "");
    EXPECT_TRUE (screen.XgetStoredName().isEmpty());
    EXPECT_TRUE (alpha->XisThirdPartyNameFree ("Elsewhere"));
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (messages().size(), 1u);
}

// Runs one parameter through the whole life of its name; Ok ends the dialog with result 1 when the
// model changed.
TEST_F (NamingDialog, OkCreatesRenamesAndRemovesAndTellsTheProjectOnce)
{
    // The bind below uses channel 2, band 1, parameter 0, which is key 0x03020100.
    const int key = keyOf (3, 2, 1, 0);
    auto& screen = open (bind (mixer, 0, 2, 1));
    struct Step
    {
        juce::String typed;
        bool ends;
        juce::String stored;
    };
    // Order matters: each row starts from the name the row before left behind.
    const Step steps[] = {
        { "", false, "" },            // nothing to create
        { "Zone_A", true, "Zone_A" }, // created
        { "Zone_A", false, "Zone_A" },// unchanged: stays open
        { "Zone_B", true, "Zone_B" }, // renamed
        { "", true, "" },             // removed
    };
    for (const auto& s : steps)
    {
        listener.calls = 0;
        auto* schematic = schematicOf (alpha);
        // Cleared on all three levels, so a mark seen afterwards comes from this step.
        for (XComponent* c : std::initializer_list<XComponent*> { mixer, schematic, alpha })
            c->XsetModified (false);
        const auto before = results.seen.size();
        // No change message, so what is tested is Ok alone, without the typing checks.
        screen.XgetNameEditor().setText (s.typed, false);
        dialog().okButton.triggerClick();
        // triggerClick posts the click, so it takes effect when the loop runs.
        morixtest::runMessageLoopFor (20);
        EXPECT_EQ (results.seen.size() - before, s.ends ? 1u : 0u) << s.typed;
        EXPECT_EQ (nameOf (mixer, key), s.stored) << s.typed;
        EXPECT_EQ (screen.XgetStoredName(), s.stored);
        EXPECT_EQ (listener.calls, s.ends ? 1 : 0) << s.typed;
        EXPECT_EQ (mixer->XisModified(), s.ends) << s.typed;
        // The mark goes up to the schematic and the device.
        EXPECT_EQ (schematic->XisModified(), s.ends) << s.typed;
        EXPECT_EQ (alpha->XisModified(), s.ends) << s.typed;
    }
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (alpha->XgetThirdPartyControlCount(), 0);

    // Cancel ends with 0 and changes nothing.
    screen.XgetNameEditor().setText ("Never", false);
    dialog().cancelButton.triggerClick();
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (results.seen.back(), std::make_pair (-1, 0));
    EXPECT_EQ (nameOf (mixer, key), "");
}

// Calls XapplyName directly and looks at its false result, the message and the text put back, in
// three failing situations.
TEST_F (NamingDialog, RefusedAppliesShowTheirMessageAndKeepTheModel)
{
    // 152: the device already has the name (Ok skips Return's check).
    ASSERT_TRUE (name (gain, keyOf (3, 0, 0, 1), "Taken"));
    auto& screen = open (bind (mixer, 0));
    screen.XgetNameEditor().setText ("Taken", false);
    EXPECT_FALSE (screen.XapplyName());
    EXPECT_EQ (messages().back(), XgetMessageText (152));
    EXPECT_EQ (screen.XgetNameEditor().getText(), "");

    // 153: the name went away behind the dialog's back.
    ASSERT_TRUE (name (mixer, keyOf (3, 0, 0, 0), "Gone"));
    open (*controls.back());
    ASSERT_EQ (screen.XgetStoredName(), "Gone");
    // Removes the name through the module while the dialog still remembers it.
    ASSERT_TRUE (mixer->XrelayDeviceSetting (keyOf (3, 0, 0, 0), 0, mixer->XgetComponentID()));
    // An empty text asks for removal, which now finds nothing to remove.
    screen.XgetNameEditor().setText ({}, false);
    EXPECT_FALSE (screen.XapplyName());
    EXPECT_EQ (messages().back(), XgetMessageText (153));
    EXPECT_EQ (screen.XgetNameEditor().getText(), "Gone");

    // 152 too for a control that is not bound to a module.
    auto loose = std::make_unique<morixtest::fakes::FakeControl>();
    open (*loose);
    screen.XgetNameEditor().setText ("Loose", false);
    EXPECT_FALSE (screen.XapplyName());
    EXPECT_EQ (messages().back(), XgetMessageText (152));
    // loose ends with this function, before TearDown deletes the dialog.
    dialog().XsetControlObject (nullptr);
}

TEST_F (NamingDialog, TheDeviceLimitIsAHundredForTheMiniPanelsDSPTypeElseAThousand)
{
    // The order counts: names pile up on alpha, so the first round fills 0 to 100 and the second
    // goes on from 100 to 1000.
    for (int dspType : { 0, 1 })
    {
        const int limit = dspType == 0 ? 100 : 1000;
        // Raises the lists' own maximum above 1000, so the limit reached is the device's.
        gain->XcreateThirdPartyList()->XsetMaxConfig (2000);
        mixer->XcreateThirdPartyList()->XsetMaxConfig (2000);
        // Keys stay unique by splitting i over channel and parameter: 999 gives channel 3,
        // parameter 231. Using gain leaves the mixer's key unnamed.
        for (int i = alpha->XgetThirdPartyControlCount(); i < limit; ++i)
            ASSERT_TRUE (name (gain, keyOf (3, i / 256, 0, i % 256), "N" + juce::String (i)));
        boxes.clear();
        auto& screen = open (bind (mixer, 0, 0, 0, 3, dspType));
        EXPECT_EQ (screen.XgetNameLimit(), limit);
        screen.XgetNameEditor().setText ("OneMore", false);
        EXPECT_FALSE (screen.XapplyName());
        EXPECT_EQ (messages(), std::vector<juce::String> { XgetMessageText (156) + juce::String (limit) });
        EXPECT_EQ (alpha->XgetThirdPartyControlCount(), limit);
        EXPECT_EQ (screen.XgetNameEditor().getText(), "");
    }
}

TEST_F (NamingDialog, LayoutOfTheDialogAndTheScreen)
{
    auto& screen = open (bind (mixer, 0));
    struct Case { int width, height, screenWidth; };
    // The widths fit the larger of 580 and width - 24: 600 gives 576 and 603 gives 579, so both
    // take 580, and 800 gives 776.
    for (const auto& c : { Case { 600, 380, 580 }, Case { 603, 400, 580 }, Case { 800, 500, 776 } })
    {
        dialog().setSize (c.width, c.height);
        // Whole-number division: 603 gives 299, so Ok starts at 189 and Cancel at 339.
        const int centre = (c.width - 4) / 2;
        EXPECT_EQ (dialog().XgetScrollWindow().getBounds(), juce::Rectangle<int> (0, 0, c.width - 4, c.height - 54));
        EXPECT_EQ (screen.getWidth(), c.screenWidth);
        EXPECT_EQ (screen.getHeight(), 325);
        EXPECT_EQ (dialog().okButton.getBounds(), juce::Rectangle<int> (centre - 110, c.height - 39, 70, 30));
        EXPECT_EQ (dialog().cancelButton.getBounds(), juce::Rectangle<int> (centre + 40, c.height - 39, 70, 30));
    }
    dialog().setSize (600, 380);
    EXPECT_EQ (screen.XgetNameEditor().getBounds(), juce::Rectangle<int> (175, 30, 580 - 85 - 175, 20));
    EXPECT_EQ (screen.XgetLabel (0).getBounds(), juce::Rectangle<int> (70, 30, 100, 20));
    // The eighth field: 95 + 7 * 25 puts it at y 270; the width 320 equals 580 - 85 - 175 of the
    // editor above.
    EXPECT_EQ (screen.XgetField (Screen::XINCREMENT).getBounds(), juce::Rectangle<int> (175, 95 + 7 * 25, 320, 20));
    EXPECT_EQ (screen.XgetLabel (0).getText(), XgetUIText (493));
    EXPECT_FALSE (screen.XgetField (Screen::XDATA_TYPE).isEnabled());

    const auto image = screen.createComponentSnapshot (screen.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (300, 68), juce::Colour (0xffbfc6cd));
    EXPECT_EQ (image.getPixelAt (50, 40), juce::Colour (0xffdddddd)) << "section outline";
    // A section of height 230 from y 75 has its last row at 304, hence the - 1.
    EXPECT_EQ (image.getPixelAt (300, 75 + 230 - 1), juce::Colour (0xffdddddd)) << "second section's bottom";
}

// Opens the dialog twice in a real modal window and checks that the launch kind comes back with
// the result.
TEST_F (NamingDialog, LaunchedTheKindReachesTheResultListeners)
{
    // Joins the global list, unlike the fixture's results, which is attached to the dialog.
    Results global;
    XaddModalDialogResultListener (&global);
    // Created with Ok (result 1), then changed and cancelled (result 0).
    auto& control = bind (gain, 2);
    for (int kind : { XConsole3rdPartyControlConfigDialog::XKIND_CREATE, XConsole3rdPartyControlConfigDialog::XKIND_CHANGE })
    {
        const bool create = kind == XConsole3rdPartyControlConfigDialog::XKIND_CREATE;
        open (control);
        XlaunchDialogWindow (dialog().XgetContent(), XgetUIText (477), true, true, kind);
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 2000));
        auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), XgetUIText (477));
        EXPECT_TRUE (window->isResizable());
        dialog().XgetScreen().XgetNameEditor().setText (create ? "Front" : "Back", false);
        (create ? dialog().okButton : dialog().cancelButton).triggerClick();
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000));
        EXPECT_EQ (global.seen.back(), std::make_pair (kind, create ? 1 : 0));
        // Still "Front" after the second round: Cancel threw "Back" away.
        EXPECT_EQ (nameOf (gain, keyOf (3, 0, 0, 2)), "Front");
    }
    // global is a local, so it must leave the list before it goes out of scope.
    XremoveModalDialogResultListener (&global);
}
