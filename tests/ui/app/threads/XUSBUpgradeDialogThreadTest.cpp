// The USB recovery dialog reads what a proxy worker writes: the status
// text, the progress and the busy flag, while the worker goes on writing
// them. Run under ThreadSanitizer (scripts/test-tsan.sh).
#include "../USBDialogFixture.h"
#include "core/app/XDialogs.h"
#include "support/TestMessageLoop.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleDeviceUSBUpgradeDialog.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace usbdialogtest;

TEST (USBUpgradeDialogThreads, the_dialog_reads_copies_while_a_worker_writes)
{
    std::vector<juce::String> shownBoxes;
    XDialogs::XsetResponder ([&] (const XDialogs::Request& r) {
        shownBoxes.push_back (r.message);
        return 0;   // keep the load running
    });
    USBDevice d;
    auto* dialog = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
    d.proxy.begin();
    dialog->XsetPhysicalDevice (d.device.get(), 0);

    constexpr int steps = 400;
    std::atomic<bool> done { false };
    std::thread worker ([&] {
        for (int i = 1; i <= steps; ++i)
            d.proxy.step (i % 2 == 0 ? 252 : 251, (double) i / steps);
        done = true;
    });
    // Meanwhile the message thread takes the reports and the user presses
    // the button, which reads the busy flag (the answer keeps the load).
    while (! done.load())
    {
        morixtest::runMessageLoopFor (2);
        dialog->XgetButton().triggerClick();
    }
    worker.join();
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (dialog->XgetPhysicalDevice(), d.device.get());

    // The end, from a worker too.
    std::thread finisher ([&] { d.proxy.finish (true, 253, 1.0); });
    finisher.join();
    morixtest::runMessageLoopUntil ([&] { return dialog->XgetButton().getButtonText() == XgetUIText (79); }, 3000);
    morixtest::runMessageLoopFor (20);

    EXPECT_EQ (dialog->XgetStatusLabel().getText(), XgetMessageText (253));
    EXPECT_DOUBLE_EQ (dialog->XgetProgress(), 1.0);
    ASSERT_FALSE (shownBoxes.empty());
    EXPECT_EQ (shownBoxes.back(), XgetMessageText (255));

    XConsoleDeviceUSBUpgradeDialog::XdeleteInstance();
    XDialogs::XresetResponder();
}
