// The USB firmware recovery progress dialog: layout, binding, the device's
// reports, its one button, and the device going away.
#include "USBDialogFixture.h"
#include "core/app/XDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleDeviceUSBUpgradeDialog.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include <gtest/gtest.h>

namespace consoledeviceusbupgradedialogtest
{

using namespace usbdialogtest;
using Dialog = XConsoleDeviceUSBUpgradeDialog;

namespace
{
    // Keeps id and result as pairs, so a test also sees which dialog closed; the one launched here
    // reports id 2.
    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override { got.push_back ({ dialogId, result }); }
        std::vector<std::pair<int, int>> got;
    };

    // Shows the dialog in a real modal window and lets each test play the device through its
    // proxy. Message boxes are recorded and answered with the current value of answer.
    class USBUpgradeDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r);
                // Read when the box comes up, so a test can change answer between two presses.
                return answer;
            });
            XaddModalDialogResultListener (&results);
        }

        // Order matters: the listener goes first so that the forced close is not recorded, then
        // the window is closed, and only then is the dialog deleted.
        void TearDown() override
        {
            XremoveModalDialogResultListener (&results);
            if (auto* d = Dialog::XgetInstanceIfExists())
                if (auto* w = d->findParentComponentOfClass<juce::DialogWindow>())
                {
                    w->exitModalState (9);
                    // The close finishes through the message loop, so this waits, for at most
                    // three seconds, until the window has let go of the dialog.
                    morixtest::runMessageLoopUntil ([d] { return d->getParentComponent() == nullptr; }, 3000);
                }
            XdestroyAllDialogs();
            XDialogs::XresetResponder();
        }

        // The dialog bound to the device and shown as the tile shows it.
        Dialog& shownFor (XPhysicalDevice* device)
        {
            auto* d = Dialog::XgetInstance();
            // Bound before the launch, so the window opens with the device's present state. A null
            // device is allowed and leaves the dialog unbound.
            d->XsetPhysicalDevice (device, 0);
            // The trailing 2 is the dialog id that comes back in results.
            XlaunchDialogWindow (d, XgetUIText (681), true, false, 2);
            morixtest::runMessageLoopFor (30);
            return *d;
        }

        // The button pressed through the window, as a click does it.
        void press (Dialog& d)
        {
            // triggerClick() only posts the click; the button acts while the message loop runs on
            // the next line.
            d.XgetButton().triggerClick();
            morixtest::runMessageLoopFor (50);
        }

        bool shown (Dialog& d) const { return d.findParentComponentOfClass<juce::DialogWindow>() != nullptr; }

        std::vector<juce::String> boxMessages() const
        {
            std::vector<juce::String> m;
            for (auto& b : boxes)
                m.push_back (b.message);
            return m;
        }

        std::vector<XDialogs::Request> boxes;
        // The tests use 1 for Ok and 0 for Cancel.
        int answer = 1;
        Results results;
    };
}

TEST_F (USBUpgradeDialogTest, size_layout_and_looks)
{
    USBDevice d;
    d.proxy.begin();
    // The step is reported before the dialog is bound, so the text and the 0.25 checked below come
    // from the state read at binding, not from a report.
    d.proxy.step (252, 0.25);
    auto& dialog = *Dialog::XgetInstance();
    dialog.XsetPhysicalDevice (d.device.get(), 0);
    EXPECT_EQ (dialog.getWidth(), 500);
    EXPECT_EQ (dialog.getHeight(), 250);
    // The width is the dialog's less 144: 500 gives 356, and 640 gives 496 after the resize.
    EXPECT_EQ (dialog.XgetTitleLabel().getBounds(), juce::Rectangle<int> (70, 20, 356, 20));
    EXPECT_EQ (dialog.XgetStatusLabel().getBounds(), juce::Rectangle<int> (70, 70, 356, 20));
    EXPECT_EQ (dialog.XgetProgressBar().getBounds(), juce::Rectangle<int> (70, 95, 356, 20));
    // Centred in the width less 4: (496 - 70) / 2 = 213, and (636 - 70) / 2 = 283 for the wider
    // dialog. The top is 44 above the bottom edge.
    EXPECT_EQ (dialog.XgetButton().getBounds(), juce::Rectangle<int> (213, 206, 70, 30));

    dialog.setSize (640, 300);
    EXPECT_EQ (dialog.XgetTitleLabel().getBounds(), juce::Rectangle<int> (70, 20, 496, 20));
    EXPECT_EQ (dialog.XgetButton().getBounds(), juce::Rectangle<int> (283, 256, 70, 30));

    EXPECT_EQ (dialog.XgetTitleLabel().getText(), XgetUIText (678));
    EXPECT_EQ (dialog.XgetTitleLabel().getText(), "USB Firmware Recovery");
    EXPECT_EQ (dialog.XgetTitleLabel().findColour (juce::Label::textColourId), juce::Colour (XBaseDialog::XTEXT_COLOUR));
    EXPECT_FLOAT_EQ (dialog.XgetTitleLabel().getFont().getHeight(), 18.0f);
    EXPECT_EQ (dialog.XgetStatusLabel().getText(), XgetMessageText (252));
    EXPECT_EQ (dialog.XgetStatusLabel().findColour (juce::Label::textColourId), juce::Colour (0xffff0000));
    EXPECT_FLOAT_EQ (dialog.XgetStatusLabel().getFont().getHeight(), 18.0f);
    EXPECT_EQ (dialog.XgetStatusLabel().getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (dialog.XgetProgressBar().findColour (juce::ProgressBar::backgroundColourId), juce::Colour (0xff808080));
    EXPECT_DOUBLE_EQ (dialog.XgetProgress(), 0.25);
    EXPECT_EQ (dialog.XgetButton().getButtonText(), "Cancel");
    EXPECT_TRUE (d.device->XhasStatusListener (&dialog));
}

// Follows a load from start to success: status and bar track the reports, the button turns from
// Cancel to Ok, and only the final report raises a box.
TEST_F (USBUpgradeDialogTest, progress_reports_follow_the_proxy_and_success_shows_message_255_alone)
{
    USBDevice d;
    d.proxy.begin();
    auto& dialog = shownFor (d.device.get());
    // The load has begun but no step was reported, so there is no status text yet.
    EXPECT_EQ (dialog.XgetStatusLabel().getText(), "");
    EXPECT_DOUBLE_EQ (dialog.XgetProgress(), 0.0);

    // Two steps arrive before the message loop runs; the dialog has to end up showing the later
    // one.
    d.proxy.step (249, 0.0);
    d.proxy.step (252, 0.5);
    morixtest::runMessageLoopFor (30);
    EXPECT_EQ (dialog.XgetStatusLabel().getText(), XgetMessageText (252));
    EXPECT_DOUBLE_EQ (dialog.XgetProgress(), 0.5);
    EXPECT_EQ (dialog.XgetButton().getButtonText(), "Cancel");
    EXPECT_TRUE (boxes.empty());

    d.proxy.finish (true, 253, 1.0);
    morixtest::runMessageLoopFor (30);
    EXPECT_EQ (boxMessages(), std::vector<juce::String> { XgetMessageText (255) });
    EXPECT_EQ (boxes[0].kind, XDialogs::Kind::info);
    EXPECT_EQ (dialog.XgetStatusLabel().getText(), XgetMessageText (253));
    EXPECT_DOUBLE_EQ (dialog.XgetProgress(), 1.0);
    EXPECT_EQ (dialog.XgetButton().getButtonText(), "Ok");

    // Ok closes with result 0 and unbinds.
    press (dialog);
    EXPECT_FALSE (shown (dialog));
    EXPECT_EQ (results.got, (std::vector<std::pair<int, int>> { { 2, 0 } }));
    EXPECT_EQ (dialog.XgetPhysicalDevice(), nullptr);
    EXPECT_FALSE (d.device->XhasStatusListener (&dialog));
    // Closing after the end asks nothing, so the success box is still the only one.
    EXPECT_EQ (boxes.size(), 1u);
}

// Cancel while busy asks message 246: Cancel keeps the load; Ok asks the
// stop and the dialog stays bound until the failure report (message 256).
TEST_F (USBUpgradeDialogTest, cancel_while_busy_asks_and_waits_for_the_failure_report)
{
    USBDevice d;
    d.proxy.begin();
    d.proxy.step (252, 0.3);
    auto& dialog = shownFor (d.device.get());

    // Answering Cancel to the question leaves the load running and the dialog open.
    answer = 0;
    press (dialog);
    EXPECT_EQ (boxMessages(), std::vector<juce::String> { XgetMessageText (246) });
    EXPECT_FALSE (d.proxy.XisUSBStopRequested());
    EXPECT_TRUE (shown (dialog));

    answer = 1;
    press (dialog);
    EXPECT_TRUE (d.proxy.XisUSBStopRequested());
    // Ok only requests the stop. The dialog stays open and bound, with no result, because the load
    // ends when the proxy reports it.
    EXPECT_TRUE (shown (dialog));
    EXPECT_EQ (dialog.XgetPhysicalDevice(), d.device.get());
    EXPECT_TRUE (results.got.empty());

    // The proxy now reports the end as a failure, which supplies the status text and frees the
    // button to close.
    d.proxy.finish (false, 247, 0.0);
    morixtest::runMessageLoopFor (30);
    EXPECT_EQ (dialog.XgetStatusLabel().getText(), "Upgrade failure, user aborted.");
    EXPECT_EQ (boxMessages().back(), XgetMessageText (256));
    EXPECT_EQ (dialog.XgetButton().getButtonText(), "Ok");
    press (dialog);
    EXPECT_FALSE (shown (dialog));
    // The result is 0 here as well, so it does not tell a failed load from a successful one.
    EXPECT_EQ (results.got, (std::vector<std::pair<int, int>> { { 2, 0 } }));
}

// Rebinding must move the status listener from one device to the other, or reports of the old load
// would show up for the new device.
TEST_F (USBUpgradeDialogTest, a_second_binding_no_longer_hears_the_first_device)
{
    USBDevice first, second;
    first.proxy.begin();
    auto* dialog = Dialog::XgetInstance();
    dialog->XsetPhysicalDevice (first.device.get(), 0);
    dialog->XsetPhysicalDevice (second.device.get(), 0);
    EXPECT_FALSE (first.device->XhasStatusListener (dialog));
    EXPECT_TRUE (second.device->XhasStatusListener (dialog));

    first.proxy.finish (true, 253, 1.0);
    morixtest::runMessageLoopFor (30);
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (dialog->XgetStatusLabel().getText(), "");

    // Binding the same device again adds it once.
    dialog->XsetPhysicalDevice (second.device.get(), 0);
    // A count of 1 rules out a second registration, which would deliver each report twice.
    EXPECT_EQ (second.device->XgetNumStatusListeners(), 1);
}

// A device whose proxy cannot load over USB: the button closes at once.
TEST_F (USBUpgradeDialogTest, a_device_of_another_proxy_kind_is_closed_at_once)
{
    // This proxy is no USB loader, so there is no progress to read and no load to stop; the press
    // closes without the question.
    morixtest::fakes::FakeDeviceProxy other (new XHalvorinDeviceID());
    other.XobjectInitialize();
    XHalvorinPhysicalDevice device (&other);
    device.XobjectInitialize();
    auto& dialog = shownFor (&device);
    EXPECT_DOUBLE_EQ (dialog.XgetProgress(), 0.0);
    EXPECT_EQ (dialog.XgetStatusLabel().getText(), "");
    press (dialog);
    EXPECT_TRUE (boxes.empty());
    EXPECT_FALSE (shown (dialog));
    EXPECT_EQ (results.got, (std::vector<std::pair<int, int>> { { 2, 0 } }));

    // Unbound, the button closes too.
    auto& unbound = shownFor (nullptr);
    press (unbound);
    EXPECT_FALSE (shown (unbound));
}

// The device going away unbinds the dialog, which then never touches it.
TEST_F (USBUpgradeDialogTest, a_destroyed_device_unbinds_the_dialog)
{
    // Held by pointer so that the test can destroy the device while the dialog is open and a load
    // has begun.
    auto d = std::make_unique<USBDevice>();
    d->proxy.begin();
    auto& dialog = shownFor (d->device.get());
    d.reset();
    EXPECT_EQ (dialog.XgetPhysicalDevice(), nullptr);
    // With no device left there is no load to cancel, so the button offers Ok and the press below
    // closes without asking.
    EXPECT_EQ (dialog.XgetButton().getButtonText(), "Ok");
    press (dialog);
    EXPECT_FALSE (shown (dialog));
    EXPECT_TRUE (boxes.empty());
}

// Deleting a dialog that is still bound must take its listener off the device, which outlives it
// here.
TEST_F (USBUpgradeDialogTest, the_release_deletes_the_dialog_and_leaves_the_device)
{
    USBDevice d;
    auto* dialog = Dialog::XgetInstance();
    EXPECT_EQ (Dialog::XgetInstance(), dialog);
    dialog->XsetPhysicalDevice (d.device.get(), 0);
    XdestroyAllDialogs();
    EXPECT_EQ (Dialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (d.device->XgetNumStatusListeners(), 0);
}

} // namespace consoledeviceusbupgradedialogtest
