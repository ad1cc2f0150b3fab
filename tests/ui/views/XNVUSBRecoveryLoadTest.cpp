// The USB firmware recovery from the tile to the device's boot loader: the
// older-family proxy loads the image over a pseudo-terminal to a scripted
// boot loader while the progress dialog follows its reports.
#include "NVTileFixture.h"
#include "core/app/XSystemSettings.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "net/XSerialPortDevices.h"
#include "support/FakeClock.h"
#include "support/ProxyPool.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeSerialBootLoader.h"
#include "ui/app/XAsyncUserSelectionDialog.h"
#include "ui/app/XConsoleDeviceUSBUpgradeDialog.h"
#include <string>

namespace
{
    // An older-family hex image of `count` records of 16 zero bytes whose
    // trailer names the boot bytes 12 34 (hardware id 0x1234, subtype 0).
    std::string hexImage (int count)
    {
        // Each record is 34 characters, the amount the scripted boot loader expects per record.
        // For three records the trailer is 0003 0022 12 34 00, where 0x22 is 34, so the text is 3
        // * 34 + 14 = 116 characters long.
        const int recordLength = 34;
        std::string text ((size_t) (count * recordLength), '0');
        text += juce::String::formatted ("%04X%04X%02X%02X00", count, recordLength, 0x12, 0x34).toStdString();
        return text;
    }

    class XNVUSBRecoveryLoad : public viewtest::ViewsFixture
    {
    protected:
        void TearDown() override
        {
            // The proxy workers are drained first, so none is still running when the clock hook,
            // the port roots and the dialogs are taken away.
            EXPECT_TRUE (morixtest::drainProxyPool());
            // The hook and the dialog responder refer to locals of the test body, which has ended
            // by now, so both are removed.
            clock.setOnSleep ({});
            XSerialPortDevices::XresetRoots();
            XDialogs::XresetResponder();
            XConsoleDeviceUSBUpgradeDialog::XdeleteInstance();
            XAsyncUserSelectionDialog::XdeleteInstance();
            ViewsFixture::TearDown();
        }

        static juce::DialogWindow* shownDialog()
        {
            // Returns the first dialog window among the top-level ones, or null, so the same call
            // serves to wait for a dialog to open and for it to close.
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* w = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    return w;
            return nullptr;
        }

        FakeClock clock;
        viewtest::FakeViewCanvas canvas { 1200, 900 };
    };
}

TEST_F (XNVUSBRecoveryLoad, the_image_reaches_the_boot_loader_and_the_dialog_shows_the_success)
{
    // The machine's ports: one, backed by the boot loader's pseudo-terminal.
    auto ports = morixtest::testHome().getChildFile ("ports");
    // A port is listed when its name has a device entry under sys/class/tty. The name ttyUSB1 is
    // shown as COM34, the name the fake boot loader is opened with.
    ports.getChildFile ("sys/class/tty/ttyUSB1/device").createDirectory();
    XSerialPortDevices::XsetRoots (ports.getChildFile ("sys").getFullPathName(), ports.getChildFile ("dev").getFullPathName());
    FakeSerialBootLoader loader ("COM34");
    ASSERT_TRUE (loader.isOpen());
    const int records = 3;
    // The boot loader speaks first. It then expects the boot bytes 12 34 from the image's trailer
    // between 02 and 03, and answers with the three bytes that it also sends after each record.
    loader.after (100).send ({ 0x03, 0x03 }).expect ({ 0x02, 0x12, 0x34, 0x03 }).send ({ 0x06, 0x02, 0x03 });
    for (int r = 0; r < records; ++r)
        loader.expectCount (34).send ({ 0x06, 0x02, 0x03 });
    // Whenever code sleeps on the fake clock, the scripted boot loader gets its turn to settle.
    clock.setOnSleep ([&] (int) { loader.settle(); });

    auto file = morixtest::testHome().getChildFile ("recovery.img");
    file.replaceWithText (juce::String (hexImage (records)));
    std::vector<juce::String> boxes;
    XDialogs::XsetResponder ([&] (const XDialogs::Request& r) {
        boxes.push_back (r.message);
        return 1;
    });
    XDialogs::XsetFileResponder ([&] (const XDialogs::FileRequest&) -> std::optional<juce::File> { return file; });

    auto* record = new XHalvorinDeviceID();
    record->XsetDeviceID (0x778899ull);
    record->XsetName ("Annex");
    XHalvorinDeviceProxy proxy (record);
    proxy.XobjectInitialize();
    XDorvanDeviceDefinition definition;
    // BOOT_ID carries the same 0x1234 as the image's trailer, and FWTYPE is the type that can be
    // recovered over USB.
    auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"DEF\" BOOT_ID=\"0x1234\" FWUPGRADE=\"TRUE\" FWTYPE=\"Halvorin_img\"/>");
    definition.XloadXML (element.get());
    proxy.XsetDeviceDefinitionCache (&definition);
    {
        // An inner block, so that tile and device are gone before the proxy they work on.
        XHalvorinPhysicalDevice device (&proxy);
        device.XobjectInitialize();
        std::unique_ptr<XNVDeviceGUIComponent> tile (dynamic_cast<XNVDeviceGUIComponent*> (
            XBaseObject::XcreateObject (device.XgetNetworkViewGUIObjectID(), &canvas, static_cast<XBaseObject*> (&device))));
        ASSERT_NE (tile, nullptr);

        tile->XperformPopupAction (16);
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([] { return shownDialog() != nullptr; }, 3000));
        auto* selection = XAsyncUserSelectionDialog::XgetInstance();
        ASSERT_EQ (selection->XgetComboBox().getItemText (0), "ttyUSB1 (COM34)");
        selection->XgetOkButton().triggerClick();

        auto* progress = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
        // Two boxes are the questions asked before the load; the third is the message that ends
        // it.
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return boxes.size() == 3; }, 20000));
        EXPECT_EQ (boxes.back(), XgetMessageText (255));
        EXPECT_EQ (progress->XgetStatusLabel().getText(), XgetMessageText (253));
        EXPECT_DOUBLE_EQ (progress->XgetProgress(), 1.0);
        EXPECT_EQ (progress->XgetButton().getButtonText(), XgetUIText (79));
        EXPECT_TRUE (loader.scriptDone());
        // 4 bytes of greeting and three records of 34 make 106; more would mean that something was
        // sent twice or that the trailer was sent too.
        EXPECT_EQ (loader.receivedCount(), 4u + 34u * records);
        // The message can appear before the proxy has finished its work, so the busy flag is
        // waited for and the pool drained before the device goes.
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! proxy.XisUSBUpgradeBusy(); }, 3000));
        EXPECT_TRUE (morixtest::drainProxyPool());

        progress->XgetButton().triggerClick();
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([] { return shownDialog() == nullptr; }, 3000));
        // The dialog object outlives its window, so it must let go of the device, which is
        // destroyed at the end of this block.
        EXPECT_EQ (progress->XgetPhysicalDevice(), nullptr);
        tile.reset();
    }
}
