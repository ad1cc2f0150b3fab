/*
 * Checks the modal dialog that offers network interface texts and returns the combo box id of the
 * chosen one. The dialog and the screen inside it are singletons, so a test can fill the screen
 * first, then launch that same dialog through the helper and read the pick from a result listener.
 * The fill outlives a launch. Destroying the dialogs after each test keeps texts and sizes from
 * reaching the next one.
 */
#include "support/TestMessageLoop.h"
#include "text/XLocalisedText.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/app/XNetworkInterfaceSelectionDialog.h"
#include "ui/app/XNetworkInterfaceSelectionScreen.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XScrollWindow.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace
{
    struct InterfaceSelectionTest : testing::Test
    {
        void TearDown() override { XdestroyAllDialogs(); }
    };

    // Launches the dialog as the network screen does and presses Ok after the
    // action; the result that came back.
    int launchPickAndPressOk (const std::function<void (XNetworkInterfaceSelectionDialog&)>& pick)
    {
        struct Listener : XModalDialogResultListener
        {
            void XmodalDialogResultCallback (int id, int r) override
            {
                if (id == 7)
                    results.push_back (r);
            }
            std::vector<int> results;
        } listener;
        // Registered before the launch so that no result is missed, and removed before the return
        // because the listener lives on this function's stack.
        XaddModalDialogResultListener (&listener);
        auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
        XlaunchDialogWindow (dialog, XgetUIText (206), false, false, 7);
        morixtest::runMessageLoopFor (20);
        pick (*dialog);
        // triggerClick only posts the click; the dialog acts on it once the message loop runs
        // again.
        dialog->XgetOkButton().triggerClick();
        morixtest::runMessageLoopUntil ([&] { return ! listener.results.empty(); }, 2000);
        // The result may arrive while the dialog is still modal, so this gives the modal state
        // time to end before another launch.
        morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
        XremoveModalDialogResultListener (&listener);
        // -1000 stands for no result or more than one, and cannot be mistaken for an item id or
        // for 0, an empty selection.
        return listener.results.size() == 1 ? listener.results[0] : -1000;
    }
}

TEST_F (InterfaceSelectionTest, the_dialog_has_only_ok_below_a_scroll_window_without_horizontal_bar)
{
    auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
    EXPECT_EQ (XNetworkInterfaceSelectionDialog::XgetInstance(), dialog);
    EXPECT_EQ (dialog->getWidth(), 460);
    EXPECT_EQ (dialog->getHeight(), 250);
    // The button is centred, with its top 40 above the bottom edge: (460 - 70) / 2 = 195 and 250 -
    // 40 = 210.
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), juce::Rectangle<int> (195, 210, 70, 30));
    EXPECT_EQ (dialog->XgetOkButton().getButtonText(), "Ok");
    int buttons = 0;
    for (auto* child : dialog->getChildren())
        buttons += dynamic_cast<juce::Button*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (buttons, 1);

    auto* scroll = dialog->XgetScrollWindow();
    EXPECT_EQ (scroll->getBounds(), juce::Rectangle<int> (0, 0, 460, 200));
    EXPECT_EQ (scroll->getViewedComponent(), dialog->XgetScreen());
    EXPECT_EQ (XNetworkInterfaceSelectionScreen::XgetInstanceIfExists(), dialog->XgetScreen());
    // Even a screen wider than the window shows no horizontal bar.
    dialog->XgetScreen()->setSize (900, 100);
    scroll->resized();
    EXPECT_FALSE (scroll->isHorizontalScrollBarShown());

    // The prompt starts as message 27 on two lines.
    const auto& prompt = dialog->XgetScreen()->XgetPromptLabel();
    EXPECT_EQ (prompt.getText(), XgetMessageText (27));
    EXPECT_EQ (juce::StringArray::fromLines (prompt.getText()).size(), 2);
    EXPECT_TRUE (prompt.getText().startsWith ("Select the IP address you would like to use for"));

    // What a person sees, with two interfaces offered.
    dialog->XgetScreen()->setSize (460, 200);
    dialog->XgetScreen()->XsetInterfaces (XgetMessageText (27), { "eth0 192.168.1.20", "eth1 10.0.0.5" });
    dialog->resized();
    // At scale 1 a pixel of the picture is a point of the dialog, so (230, 225) is the middle of
    // the Ok button.
    auto shot = dialog->createComponentSnapshot ({ 0, 0, 460, 250 }, true, 1.0f);
    // Ok is drawn in its place, off the dialog's background.
    EXPECT_NE (shot.getPixelAt (230, 225), juce::Colour (0xffd3d3d3));
    auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots/network_interface_selection.png");
    out.getParentDirectory().createDirectory();
    // FileOutputStream appends to a file that exists, so an old picture has to go first.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, stream));

    dialog->setSize (600, 400);
    EXPECT_EQ (scroll->getBounds(), juce::Rectangle<int> (0, 0, 600, 350));
    EXPECT_EQ (dialog->XgetScreen()->getWidth(), 600);
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), juce::Rectangle<int> (265, 360, 70, 30));

    XdestroyAllDialogs();
    EXPECT_EQ (XNetworkInterfaceSelectionDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XNetworkInterfaceSelectionScreen::XgetInstanceIfExists(), nullptr);
}

TEST_F (InterfaceSelectionTest, empty_texts_are_skipped_without_reusing_their_ids_and_ok_returns_the_pick)
{
    // An id is the position in this list plus one, with empty texts counted: eth0 gets 1, the gap
    // uses up 2 and eth1 gets 3. The pick minus one is thus the index into the caller's list.
    const juce::StringArray interfaces { "eth0 192.168.1.20", "", "eth1 10.0.0.5" };
    auto* screen = XNetworkInterfaceSelectionDialog::XgetInstance()->XgetScreen();
    screen->XsetInterfaces ("Pick one", interfaces);
    auto& combo = screen->XgetComboBox();
    ASSERT_EQ (combo.getNumItems(), 2);
    EXPECT_EQ (combo.getItemId (0), 1);
    EXPECT_EQ (combo.getItemId (1), 3);
    EXPECT_EQ (combo.getItemText (1), "eth1 10.0.0.5");
    EXPECT_EQ (screen->XgetSelectedInterfaceId(), 1);
    EXPECT_EQ (screen->XgetPromptLabel().getText(), "Pick one");
    EXPECT_EQ (combo.getJustificationType(), juce::Justification::centred);

    // Nothing is picked, so the selection made by the fill comes back. Both launches reuse the
    // singleton, so screen and combo stay valid.
    EXPECT_EQ (launchPickAndPressOk ([] (auto&) {}), 1);
    EXPECT_EQ (launchPickAndPressOk ([] (auto& d) { d.XgetScreen()->XgetComboBox().setSelectedId (3); }), 3);

    // A refill starts again from the first text.
    screen->XsetInterfaces ("Again", { "", "wlan0" });
    EXPECT_EQ (combo.getNumItems(), 1);
    EXPECT_EQ (screen->XgetSelectedInterfaceId(), 2);
    screen->XsetInterfaces ("None", {});
    EXPECT_EQ (screen->XgetSelectedInterfaceId(), 0);

}

TEST_F (InterfaceSelectionTest, the_layout_centres_in_a_tall_parent_and_keeps_a_column_of_four_hundred_fifty)
{
    struct Case { int parentHeight; int width; int height; int offset; int x; int column; };
    // The numbers follow from a content height of 175 and a column of at most 450. Height is the
    // larger of the parent's and 175, offset is (height - 175) / 2 rounded down, and x is (width -
    // column) / 2. For 400 and 1000 that gives 225 / 2 = 112 and 550 / 2 = 275.
    const Case cases[] {
        { 200, 460, 200, 12, 5, 450 },
        { 150, 460, 175, 0, 5, 450 },
        { 176, 460, 176, 0, 5, 450 },
        { 175, 300, 175, 0, 0, 300 },
        { 400, 450, 400, 112, 0, 450 },
        { 400, 1000, 400, 112, 275, 450 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parentHeight) + " x " + juce::String (c.width));
        juce::Component parent;
        parent.setSize (c.width, c.parentHeight);
        XNetworkInterfaceSelectionScreen screen;
        parent.addAndMakeVisible (screen);
        screen.XsetLayoutWidth (c.width);
        EXPECT_EQ (screen.XgetLayoutHeight(), c.height);
        EXPECT_EQ (screen.XgetVerticalOffset(), c.offset);
        EXPECT_EQ (screen.getWidth(), c.width);
        EXPECT_EQ (screen.getHeight(), c.height);
        EXPECT_EQ (screen.XgetPromptLabel().getBounds(), juce::Rectangle<int> (c.x, c.offset + 20, c.column, 90));
        // The combo box is inset by 50 on each side of the column and starts 20 below the prompt,
        // which ends at offset + 110.
        EXPECT_EQ (screen.XgetComboBox().getBounds(), juce::Rectangle<int> (c.x + 50, c.offset + 130, c.column - 100, 25));
        parent.removeAllChildren();
    }

    // In the dialog the parent is the scroll window's 200-pixel view.
    auto* screen = XNetworkInterfaceSelectionDialog::XgetInstance()->XgetScreen();
    EXPECT_EQ (screen->XgetLayoutHeight(), 200);
    EXPECT_EQ (screen->XgetVerticalOffset(), 12);
}
