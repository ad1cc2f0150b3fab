// The USB firmware recovery from an older-family tile: two questions, the
// image, the serial-port choice in the selection dialog (dialog id 1), then
// the load on the port chosen and the progress dialog (dialog id 2).
#include "NVFirmwareFixture.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "net/XSerialPortDevices.h"
#include "support/AlertWindowDriver.h"
#include "ui/app/XAsyncUserSelectionDialog.h"
#include "ui/app/XConsoleDeviceUSBUpgradeDialog.h"
#include "ui/views/XNVHalvorinDeviceGUIComponent.h"

using namespace nvtest;
namespace F = morixtest::fakes;
using Kind = XDialogs::Kind;

namespace
{
    using HalvorinDevice = RecordingFirmwareDevice<XHalvorinPhysicalDevice>;
    // Start of the debug lines the tile writes when it rejects the choice made in the port dialog.
    const std::string prefix = "XNVHalvorinDeviceGUIComponent->XmodalDialogResultCallback ";

    // Gives the tile a private port tree and records both sides of the action: the load calls the
    // device receives and the results the dialogs broadcast.
    class XNVUSBRecovery : public NVFirmwareFixture
    {
    protected:
        void SetUp() override
        {
            NVFirmwareFixture::SetUp();
            ports = morixtest::testHome().getChildFile ("ports");
            addPort ("ttyUSB0");
            addPort ("ttyUSB1");
            XSerialPortDevices::XsetRoots (ports.getChildFile ("sys").getFullPathName(), ports.getChildFile ("dev").getFullPathName());
            // Listens beside the tile, so a test can tell a result that was not broadcast from one
            // the tile did not act on.
            XaddModalDialogResultListener (&results);
        }

        void TearDown() override
        {
            // Taken off the listener list first, since the recorder is a member and goes with the
            // fixture.
            XremoveModalDialogResultListener (&results);
            NVFirmwareFixture::TearDown();
            XSerialPortDevices::XresetRoots();
            XConsoleDeviceUSBUpgradeDialog::XdeleteInstance();
            XAsyncUserSelectionDialog::XdeleteInstance();
        }

        // A serial port of the kernel name, as the system lists one.
        void addPort (const juce::String& name)
        {
            // Creates the whole path; the device entry below the name is what makes the port
            // count.
            ports.getChildFile ("sys/class/tty/" + name + "/device").createDirectory();
        }
        void removePort (const juce::String& name)
        {
            ports.getChildFile ("sys/class/tty/" + name).deleteRecursively();
        }

        XNVHalvorinDeviceGUIComponent& halvorinTile (const juce::String& fwtype = "Halvorin_img")
        {
            // The firmware type goes into the device definition and decides whether item 16 does
            // anything.
            makeDevice<HalvorinDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord(), "FWUPGRADE=\"TRUE\" FWTYPE=\"" + fwtype + "\"");
            // The cast to a reference throws if the tile is of another class, so a wrong tile ends
            // the test at once.
            return dynamic_cast<XNVHalvorinDeviceGUIComponent&> (makeTile());
        }

        // Item 16 up to the port choice shown; the selection dialog.
        XAsyncUserSelectionDialog& openPortChoice (XNVHalvorinDeviceGUIComponent& t)
        {
            t.XperformPopupAction (16);
            EXPECT_TRUE (morixtest::runMessageLoopUntil ([] { return shownDialog() != nullptr; }, 3000));
            return *XAsyncUserSelectionDialog::XgetInstance();
        }

        // The button clicked and the window gone.
        static void click (juce::Button& button)
        {
            // The window is remembered before the click because the handler may open the next
            // dialog. Waiting for a different window covers both outcomes, no dialog or a new one.
            // The wait's result is not checked here; callers assert what is shown afterwards.
            auto* window = shownDialog();
            button.triggerClick();
            morixtest::runMessageLoopUntil ([window] { return shownDialog() != window; }, 3000);
            morixtest::runMessageLoopFor (20);
        }

        juce::File ports;
        ResultRecorder results;
    };
}

TEST_F (XNVUSBRecovery, the_questions_the_image_and_the_port_choice)
{
    auto& t = halvorinTile();
    const auto file = image ("recovery.img");
    // The file that the faked chooser will hand back when the action asks for an image.
    chosenFile = file;
    auto& selection = openPortChoice (t);

    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (244));
    EXPECT_EQ (boxes[1].message, XgetMessageText (215));
    EXPECT_EQ (boxes[1].kind, Kind::okCancel);
    ASSERT_EQ (choosers.size(), 1u);
    EXPECT_EQ (choosers[0].pattern, "*.img");
    // The folder of the chosen image is kept in the settings as the place to browse next.
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), folder.getFullPathName());
    EXPECT_EQ (t.XgetRecoveryFilePath(), file.getFullPathName());

    juce::String title;
    juce::Component* content = nullptr;
    auto* window = shownDialog (&title, &content);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (title, XgetUIText (679));
    EXPECT_EQ (content, &selection);
    EXPECT_EQ (selection.XgetPromptLabel().getText(), XgetMessageText (245));
    ASSERT_EQ (selection.XgetComboBox().getNumItems(), 2);
    // The COM number follows the kernel name: ttyUSB0 is 33 and ttyUSB1 is 34.
    EXPECT_EQ (selection.XgetComboBox().getItemText (0), "ttyUSB0 (COM33)");
    EXPECT_EQ (selection.XgetComboBox().getItemText (1), "ttyUSB1 (COM34)");
    EXPECT_TRUE (window->isResizable());

    // Escape does not close the choice.
    morixtest::pressKey (*window, juce::KeyPress (juce::KeyPress::escapeKey));
    // A close would happen through the message loop, so it is given time before the window is
    // looked for again.
    morixtest::runMessageLoopFor (100);
    EXPECT_EQ (shownDialog(), window);
    EXPECT_TRUE (results.results.empty());
    EXPECT_TRUE (calls().empty());
}

// Ok starts the load on the port chosen with the image kept, then shows the
// progress dialog bound to the device; its button closes it with result 0.
TEST_F (XNVUSBRecovery, ok_starts_the_load_and_opens_the_progress_dialog)
{
    auto& t = halvorinTile();
    const auto file = image ("recovery.img");
    chosenFile = file;
    auto& selection = openPortChoice (t);
    // The second entry is chosen, so a load that merely took the first port would be noticed.
    selection.XgetComboBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    click (selection.XgetOkButton());

    EXPECT_EQ (calls(), std::vector<std::string> { "usb 0 [ttyUSB1 (COM34)] " + file.getFullPathName().toStdString() });
    juce::String title;
    juce::Component* content = nullptr;
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([] { return shownDialog() != nullptr; }, 3000));
    auto* window = shownDialog (&title, &content);
    EXPECT_EQ (title, XgetUIText (681));
    auto* progress = XConsoleDeviceUSBUpgradeDialog::XgetInstanceIfExists();
    ASSERT_NE (progress, nullptr);
    EXPECT_EQ (content, progress);
    EXPECT_EQ (progress->XgetPhysicalDevice(), device.get());
    EXPECT_EQ (progress->XgetRecoveryKind(), 0);
    EXPECT_TRUE (window->isResizable());

    // The tile heard its result and left: a later id 1 starts nothing.
    EXPECT_EQ (results.results, (std::vector<std::pair<int, int>> { { 1, 0 } }));
    // Repeats the Ok by hand. Had the tile stayed a listener, this would start a second load.
    XbroadcastModalDialogResult (1, 0);
    EXPECT_EQ (calls().size(), 1u);

    click (progress->XgetButton());
    EXPECT_EQ (shownDialog(), nullptr);
    EXPECT_EQ (results.results.back(), std::make_pair (2, 0));
    // The dialog object still exists after its window has closed, but no longer points to the
    // device.
    EXPECT_EQ (progress->XgetPhysicalDevice(), nullptr);
}

TEST_F (XNVUSBRecovery, cancel_at_any_step_ends_the_action)
{
    auto& t = halvorinTile();
    chosenFile = image ("recovery.img");

    // Either question.
    for (int cancelAt : { 0, 1 })
    {
        int asked = 0;
        // Answers 0 to the question at position cancelAt and 1 to the others. For cancelAt 1 the
        // first is accepted and the second refused, so two have been asked.
        XDialogs::XsetResponder ([&] (const XDialogs::Request&) { return asked++ == cancelAt ? 0 : 1; });
        t.XperformPopupAction (16);
        EXPECT_EQ (asked, cancelAt + 1);
    }
    // Replaces the responder above, which refers to the loop's local counter, with one that
    // accepts everything.
    XDialogs::XsetResponder ([] (const XDialogs::Request&) { return 1; });
    EXPECT_TRUE (choosers.empty());

    // The chooser.
    chosenFile.reset();
    t.XperformPopupAction (16);
    EXPECT_EQ (choosers.size(), 1u);
    EXPECT_EQ (shownDialog(), nullptr);

    // The port choice: the tile no longer listens.
    chosenFile = image ("recovery.img");
    click (openPortChoice (t).XgetCancelButton());
    EXPECT_EQ (results.results, (std::vector<std::pair<int, int>> { { 1, 1 } }));
    // An Ok for dialog 1 after the cancel must find no listening tile, or the load would start
    // with the image kept from before.
    XbroadcastModalDialogResult (1, 0);
    EXPECT_TRUE (calls().empty());
    EXPECT_EQ (shownDialog(), nullptr);
}

TEST_F (XNVUSBRecovery, only_firmware_type_1_is_recovered_over_usb)
{
    // With this type item 16 ends before the first question, so neither a box nor a chooser
    // appears.
    auto& t = halvorinTile ("Halvorin_zip");
    t.XperformPopupAction (16);
    EXPECT_TRUE (boxes.empty());
    EXPECT_TRUE (choosers.empty());
}

// The port offered is the one used: a list that changed meanwhile neither
// shifts the choice to another port nor loads a port that has gone.
TEST_F (XNVUSBRecovery, the_port_shown_is_passed_and_a_port_gone_is_not_loaded)
{
    auto& t = halvorinTile();
    const auto file = image ("recovery.img");
    chosenFile = file;
    auto* selection = &openPortChoice (t);
    // In a list read anew, index 1 would now be ttyUSB0. The dialog still shows ttyUSB1 there, and
    // that is the port the load must get.
    addPort ("ttyACM0");   // listed first from now on
    selection->XgetComboBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    click (selection->XgetOkButton());
    EXPECT_EQ (calls(), std::vector<std::string> { "usb 0 [ttyUSB1 (COM34)] " + file.getFullPathName().toStdString() });
    closeDialogs();

    // Both records are emptied, so what is checked below belongs to the second attempt alone.
    calls().clear();
    log.clear();
    selection = &openPortChoice (t);
    // The port goes after the dialog was filled, so it is still offered as the third entry, behind
    // ttyACM0 and ttyUSB0.
    removePort ("ttyUSB1");
    ASSERT_EQ (selection->XgetComboBox().getNumItems(), 3);
    selection->XgetComboBox().setSelectedItemIndex (2, juce::sendNotificationSync);
    click (selection->XgetOkButton());
    EXPECT_TRUE (calls().empty());
    // The choice is checked against the ports present when Ok is clicked: the tile logs the
    // missing one and neither loads nor opens the progress dialog.
    EXPECT_EQ (debugLines(), std::vector<std::string> { prefix + "Serial port no longer available: ttyUSB1 (COM34)" });
    EXPECT_EQ (shownDialog(), nullptr);
}

TEST_F (XNVUSBRecovery, a_missing_image_or_a_refusal_loads_nothing)
{
    auto& t = halvorinTile();
    const auto file = image ("gone.img");
    chosenFile = file;
    auto& selection = openPortChoice (t);
    // The image disappears while the port choice is open, so its existence has to be checked at Ok
    // and not only when it is chosen.
    file.deleteFile();
    log.clear();
    click (selection.XgetOkButton());
    EXPECT_TRUE (calls().empty());
    EXPECT_EQ (debugLines(), std::vector<std::string> { prefix + "Cannot locate firmware file: " + file.getFullPathName().toStdString() });

    // From here on the device refuses the load it is asked for.
    FirmwareJournal::get().accepts = false;
    chosenFile = image ("recovery.img");
    // Emptied so that the two questions are boxes 0 and 1 and the refusal is box 2.
    boxes.clear();
    click (openPortChoice (t).XgetOkButton());
    // The device was asked once; the refusal comes from its answer and not from a check in the
    // tile.
    EXPECT_EQ (calls().size(), 1u);
    ASSERT_EQ (boxes.size(), 3u);
    EXPECT_EQ (XDialogs::XgetIcon (boxes[2]), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (boxes[2].message, "Image refused");
    EXPECT_EQ (shownDialog(), nullptr) << "no progress dialog";
}

// A tile that goes while its port choice is open hears nothing of it.
TEST_F (XNVUSBRecovery, a_tile_deleted_during_the_port_choice_gets_no_result)
{
    auto& t = halvorinTile();
    chosenFile = image ("recovery.img");
    auto& selection = openPortChoice (t);
    // The reference t is dead from here on; only the selection dialog, which does not belong to
    // the tile, may still be used.
    tile.reset();
    click (selection.XgetOkButton());
    // The Ok is still broadcast and reaches the recorder, so the missing load shows that the
    // deleted tile had left the listener list.
    EXPECT_EQ (results.results, (std::vector<std::pair<int, int>> { { 1, 0 } }));
    EXPECT_TRUE (calls().empty());
}
