// The "Dante" tab: its groups and identity rows, renaming (checked, asked,
// handed over), identify and soft reset (their notes only when the request
// left), the combined dialog's fixed name, and typed text that outlives a
// detail notice.
#include "DanteSetupFixture.h"

using namespace dantesetup;
using G = XDanteDeviceSetupGeneralScreen;

namespace
{
    // Whether the area holds a pixel of pure-looking red.
    bool hasRed (const juce::Image& image, juce::Rectangle<int> area)
    {
        // The right and bottom edges of a juce rectangle lie outside it, so an area of { 406, 30,
        // 160, 25 } scans columns 406 to 565 and rows 30 to 54. Positions outside the image read
        // as transparent and cannot count as red.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // One pixel is enough. The limits leave room for anti-aliased text: a stroke's
                // core passes, while an edge pixel mixed with a grey background fails on green and
                // blue.
                if (c.getRed() > 0xc0 && c.getGreen() < 0x60 && c.getBlue() < 0x60)
                    return true;
            }
        return false;
    }
}

// One screen is read in three states: bound, unbound directly, and bound again to a second device.
// The pointer g is kept across the second openDante, so the test relies on the dialog keeping the
// same screen object from binding to binding.
TEST_F (DanteSetupTest, the_general_tab_shows_the_identity_of_the_device)
{
    auto dante = danteDevice();
    auto& d = openDante (*dante->device);
    auto* g = d.XgetDanteGeneralScreen();
    ASSERT_EQ (g->XgetDevice(), d.XgetOwnedRecord());
    // The group tops below divide this height: the name group has 10 to 75, the identity group 75
    // to 315 and the reset group 315 to 380. Moving one group shifts those under it and the total.
    EXPECT_EQ (g->getHeight(), 380);
    EXPECT_EQ (g->getWidth(), 576);
    EXPECT_EQ (g->XgetGroupTop (G::XNAME_GROUP), 10);
    EXPECT_EQ (g->XgetGroupTop (G::XIDENTITY_GROUP), 75);
    EXPECT_EQ (g->XgetGroupTop (G::XRESET_GROUP), 315);
    // Labels and values are compared as two lists in row order, so entry i of one belongs to entry
    // i of the other. A row put in or moved has to change both.
    EXPECT_EQ (g->XgetIdentityLabels(), strings ({ XgetUIText (24), XgetUIText (343), XgetUIText (344), XgetUIText (353),
                                                   XgetUIText (191), XgetUIText (192) }));
    EXPECT_EQ (g->XgetIdentityValues(), strings ({ "Acme Audio", "Breakout", "1.2.0", "SB-16", "4.1.2", "3.0.7" }));
    EXPECT_EQ (g->XgetNameEditor().getText(), "Stage-Box");
    // The name is locked although renaming is allowed, because typing starts with the modify
    // button.
    EXPECT_FALSE (g->XgetNameEditor().isEnabled());
    EXPECT_TRUE (g->XcanRename());
    EXPECT_TRUE (g->XhasSoftReset()) << "capability bit value 2";
    EXPECT_TRUE (g->XgetSoftResetButton().isVisible());
    EXPECT_TRUE (g->XgetModifyButton().isVisible());
    EXPECT_FALSE (g->XgetCancelButton().isVisible());
    EXPECT_EQ (g->XgetResetNotice(), "");
    // The button runs from y 245 to 270, measured from the identity group's top at 75, and the
    // painted note below it starts at 275.
    EXPECT_EQ (g->XgetIdentifyButton().getBounds(), juce::Rectangle<int> (195, 75 + 20 + 150, 200, 25));

    // "Identify Device :" and the note under the button are drawn.
    const auto image = g->createComponentSnapshot (g->getLocalBounds());
    // Both areas keep clear of the button, so its own pixels cannot pass for text: this one ends
    // at x 185, before the button's left edge at 195, and the next one starts 5 under its bottom
    // edge.
    EXPECT_TRUE (setuptest::hasInk (image, { 75, 75 + 20 + 150, 110, 20 }));
    EXPECT_TRUE (setuptest::hasInk (image, { 75, 75 + 200, 400, 25 }));
    morixtest::saveScreenshot (window->snapshot(), "dante_general_tab");

    // Unbound: nothing shown, 10 high.
    g->XsetDevice (nullptr, true);
    EXPECT_EQ (g->getHeight(), 10);
    for (int i = 0; i < G::XNUM_GROUPS; ++i)
        EXPECT_FALSE (g->XisGroupShown ((G::XGroup) i));
    EXPECT_FALSE (g->XgetNameEditor().isVisible());
    EXPECT_FALSE (g->XgetIdentifyButton().isVisible());

    // A device without a reboot: message 110 in place of the button.
    auto plain = danteDevice (danteRecordText (0));
    openDante (*plain->device);
    EXPECT_FALSE (g->XhasSoftReset());
    EXPECT_FALSE (g->XgetSoftResetButton().isVisible());
    EXPECT_EQ (g->XgetResetNotice(), XgetMessageText (110));
}

// The fake device notes a rename without changing its own name. After the accepted "Stage-Left-2"
// the later rows therefore still start from "Stage-Box", which is why the third row counts as an
// unchanged name and gets message 101.
TEST_F (DanteSetupTest, renaming_is_checked_asked_and_handed_to_the_device)
{
    auto dante = danteDevice();
    auto& d = openDante (*dante->device);
    auto* g = d.XgetDanteGeneralScreen();
    auto& editor = g->XgetNameEditor();
    // Must be called while not editing: the modify button also serves as the apply button, so a
    // press during editing would apply instead of starting. The false given to setText keeps the
    // editor from telling its listeners about the change.
    auto edit = [&] (const juce::String& text) {
        press (g->XgetModifyButton());
        EXPECT_TRUE (g->XisEditing());
        EXPECT_TRUE (editor.isEnabled());
        EXPECT_EQ (g->XgetModifyButton().getButtonText(), XgetUIText (225));
        EXPECT_TRUE (g->XgetCancelButton().isVisible());
        editor.setText (text, false);
    };
    const auto question = [] (const char* wanted) {
        return (XgetMessageText (99) + "\"Stage-Box\"" + XgetMessageText (100) + "\"" + wanted + "\"" + XgetMessageText (36)).toStdString();
    };
    // For one typed name: the answers given to the questions, the boxes expected in order, the
    // requests that reach the device and the text left in the editor. "a b_c" is refused before
    // any question, while "stage-box", differing in case alone, counts as a new name and is asked
    // about; the answer 0 then restores the old one.
    const struct
    {
        const char* typed;
        std::vector<int> answers;
        std::vector<std::string> boxes;
        std::vector<std::string> requests;
        const char* shown;
    } rows[] = {
        { "Stage-Left-2", { 1 }, { question ("Stage-Left-2") }, { "name Stage-Left-2" }, "Stage-Left-2" },
        { "a b_c", {}, { box (102) + " _" }, {}, "Stage-Box" },
        { "Stage-Box", {}, { box (101) }, {}, "Stage-Box" },
        { "stage-box", { 0 }, { question ("stage-box") }, {}, "Stage-Box" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.typed);
        // Boxes and requests pile up in the fixture and the fake device, so both are emptied
        // before a row is compared with its full lists.
        boxes.clear();
        dante->device->requests.clear();
        answers.assign (row.answers.begin(), row.answers.end());
        edit (row.typed);
        press (g->XgetModifyButton());   // "Apply"
        EXPECT_EQ (boxes, row.boxes);
        EXPECT_EQ (dante->device->requests, row.requests);
        EXPECT_EQ (editor.getText(), row.shown);
        EXPECT_FALSE (g->XisEditing());
        EXPECT_FALSE (editor.isEnabled());
        EXPECT_EQ (g->XgetModifyButton().getButtonText(), XgetUIText (220));
        EXPECT_FALSE (g->XgetCancelButton().isVisible());
    }

    // "Cancel" puts the device's name back without a word.
    boxes.clear();
    edit ("Draft");
    press (g->XgetCancelButton());
    EXPECT_EQ (editor.getText(), "Stage-Box");
    EXPECT_FALSE (g->XisEditing());

    // Return applies, Escape cancels.
    dante->device->requests.clear();
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        boxes.clear();
        answers = { 1 };
        edit ("Foyer-1");
        // The key press goes to whatever has the focus, so the editor must have it first. A failed
        // ASSERT here leaves just the lambda, and the test goes on with the checks below it.
        ASSERT_TRUE (window->focus (editor));
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_FALSE (g->XisEditing());
        edit ("Draft");
        ASSERT_TRUE (window->focus (editor));
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (g->XisEditing());
        EXPECT_EQ (editor.getText(), "Stage-Box");
        window->unfocus();
    });
    EXPECT_TRUE (steady);
    EXPECT_EQ (boxes.back(), question ("Foyer-1"));
    // Guards the back() that follows, which is undefined on an empty vector.
    ASSERT_FALSE (dante->device->requests.empty());
    EXPECT_EQ (dante->device->requests.back(), "name Foyer-1");

    // A detail notice while editing repaints and leaves the typed text alone.
    edit ("Typed-Name");
    // The notice is raised directly on the record the screen is bound to, and settle() lets its
    // effects arrive before the text is read.
    d.XgetOwnedRecord()->XdanteInformationRefreshed();
    morixtest::settle();
    EXPECT_EQ (editor.getText(), "Typed-Name");
    EXPECT_TRUE (g->XisEditing());
    press (g->XgetCancelButton());
}

// Identify sends at once and then shows message 222. Soft reset asks first, sends on the answer 1
// and then shows message 105.
TEST_F (DanteSetupTest, identify_and_soft_reset_report_only_requests_that_left)
{
    auto dante = danteDevice();
    auto& d = openDante (*dante->device);
    auto* g = d.XgetDanteGeneralScreen();
    const std::string resetQuestion = box (104) + "\"Stage-Box\"";
    press (g->XgetIdentifyButton());
    EXPECT_EQ (boxes, (std::vector<std::string> { box (222) }));
    EXPECT_EQ (dante->device->requests, (std::vector<std::string> { "identify" }));

    boxes.clear();
    answers = { 0 };
    press (g->XgetSoftResetButton());
    EXPECT_EQ (boxes, (std::vector<std::string> { resetQuestion }));
    EXPECT_EQ (dante->device->requests.size(), 1u) << "\"No\": nothing asked of the device";
    answers = { 1 };
    press (g->XgetSoftResetButton());
    // The boxes were not cleared after the declined try, so the list holds both questions, and the
    // one note belongs to the second.
    EXPECT_EQ (boxes, (std::vector<std::string> { resetQuestion, resetQuestion, box (105) }));
    EXPECT_EQ (dante->device->requests.back(), "soft reset");

    // Requests that do not leave: no note claims they were sent.
    boxes.clear();
    dante->device->refuses = true;
    press (g->XgetIdentifyButton());
    answers = { 1 };
    press (g->XgetSoftResetButton());
    // This single entry proves two things: identify showed no message 222, and the confirmed reset
    // got its question but no message 105.
    EXPECT_EQ (boxes, (std::vector<std::string> { resetQuestion }));
    EXPECT_EQ (dante->device->requests.back(), "soft reset");

    // A device whose requests cannot leave: the three buttons are off.
    dante->device->refuses = false;
    dante->device->canSend = false;
    // The dialog is bound again after canSend has changed, so the buttons are read in the state a
    // fresh binding gives them.
    openDante (*dante->device);
    EXPECT_FALSE (g->XgetIdentifyButton().isEnabled());
    EXPECT_FALSE (g->XgetModifyButton().isEnabled());
    EXPECT_FALSE (g->XgetSoftResetButton().isEnabled());
    // The plain Dante device of the application sends none.
    XDantePhysicalDevice plain (dante->proxy.get());
    openDante (plain);
    EXPECT_FALSE (g->XgetIdentifyButton().isEnabled());
    EXPECT_FALSE (plain.XidentifyDanteDevice());
    // "Done" drops the record mapped to the local device before that device goes out of scope.
    press (d.XgetDoneButton());
}

TEST_F (DanteSetupTest, the_combined_dialog_shows_a_fixed_name_and_no_soft_reset)
{
    // Mask 2 gives notice 109, while 0 and 4 both give 110. The 4 shows that the bit of value 2
    // decides, not just any set bit.
    const struct
    {
        int mask;
        int notice;
    } rows[] = { { 2, 109 }, { 0, 110 }, { 4, 110 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mask);
        auto device = setuptest::halvorin ("HX-8");
        Pairing pairing (*device->device, danteRecordText (row.mask));
        auto& d = openCombined (*device->device);
        chooseTab (d, 4);
        auto* g = d.XgetDanteGeneralScreen();
        ASSERT_EQ (g->XgetDevice(), d.XgetOwnedRecord());
        EXPECT_FALSE (g->XcanRename());
        EXPECT_FALSE (g->XgetModifyButton().isVisible());
        EXPECT_FALSE (g->XgetSoftResetButton().isVisible());
        EXPECT_EQ (g->XgetResetNotice(), XgetMessageText (row.notice));
        EXPECT_EQ (g->XgetNameEditor().getText(), "Stage-Box");
        const auto image = g->createComponentSnapshot (g->getLocalBounds());
        // At a width of 576 this area spans x 406 to 566 beside the name. The second area covers y
        // 75 to 305, inside the identity group, and shows that the red stays out of the rows
        // below.
        EXPECT_TRUE (hasRed (image, { g->getWidth() - 170, 30, 160, 25 })) << "\"Fixed Dante Name.\" in red";
        EXPECT_FALSE (hasRed (image, { 50, 75, g->getWidth() - 100, 230 }));
        // The rows would write to the same file name, so one of them alone takes the picture.
        if (row.mask == 2)
            morixtest::saveScreenshot (window->snapshot(), "dante_general_tab_combined");
        press (d.XgetDoneButton());
    }
    // The pixel check proves a colour but not the words, so the wording is pinned here.
    EXPECT_EQ (XgetUIText (345), "Fixed Dante Name.");
}
