/*
 * Exercises what the device tiles do when a popup menu action is carried out by number: login and
 * logout, setup dialogs, remote commands, design export and the remove request. A test builds a
 * fake record, proxy and device through the fixture, puts a tile over them, calls
 * XperformPopupAction and then inspects what came out. The results land in shared fixture state:
 * message boxes, file choosers, queued commands and log lines. These lists grow with further
 * actions, so a test clears them or counts on from the earlier entries. Setup dialogs are real
 * windows held by singletons, which is why opening and closing them needs the message loop to run.
 */
#include "NVTileFixture.h"
#include "core/app/XSystemSettings.h"
#include "devices/XDantePhysicalDevice.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "devices/XKovraPhysicalDevice.h"
#include "records/XDanteDeviceID.h"
#include "records/XKovraDeviceID.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/setup/dante/XDanteDeviceSetupDialog.h"
#include "ui/setup/dante/XDeviceForceDanteSetupDialog.h"
#include "ui/setup/XDeviceSetupDialog.h"
#include "ui/setup/XDeviceSetupScreen.h"
#include "ui/setup/dante/XDeviceWithDanteSetupDialog.h"
#include "ui/setup/adapter/XKovraDeviceSetupDialog.h"
#include "ui/views/XNVDeviceOperations.h"

using namespace nvtest;
namespace F = morixtest::fakes;
using Kind = XDialogs::Kind;

namespace
{
    // Keeps the dialog id and result of each callback in order of arrival. The setup dialog test
    // registers one and expects it to stay empty.
    struct ResultRecorder : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override { results.push_back ({ dialogId, result }); }
        std::vector<std::pair<int, int>> results;
    };

    // Adds setup dialog handling to the tile fixture. The dialog singletons outlive a single
    // window, so the tests identify a dialog by comparing the window's content pointer with the
    // singleton's address.
    class XNVFamilyActions : public NVTileFixture
    {
    protected:
        void TearDown() override
        {
            // Windows are closed before the singletons are deleted, because an open window still
            // shows one of them as its content. The design exporter is static and may hold a
            // lambda with references to locals of the finished test, so it is replaced by an empty
            // one.
            closeDialogs();
            XNVDeviceOperations::XsetDesignExporter ({});
            NVTileFixture::TearDown();
            XDeviceSetupDialog::XdeleteInstance();
            XDeviceForceDanteSetupDialog::XdeleteInstance();
            XDeviceWithDanteSetupDialog::XdeleteInstance();
            XDanteDeviceSetupDialog::XdeleteInstance();
            XKovraDeviceSetupDialog::XdeleteInstance();
        }

        // The dialog windows shown now, by title.
        static juce::DialogWindow* shownDialog (juce::String* title = nullptr, juce::Component** content = nullptr)
        {
            // Returns the first dialog window among the top-level windows and skips windows of
            // other types. If there is none, the two output parameters keep the values they came
            // with, so callers set them beforehand.
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* w = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                {
                    if (title != nullptr)
                        *title = w->getName();
                    if (content != nullptr)
                        *content = w->getContentComponent();
                    return w;
                }
            return nullptr;
        }

        static void closeDialogs()
        {
            while (auto* w = shownDialog())
            {
                // Ending the modal state does not remove the window at once; that happens while
                // the message loop runs. The wait therefore lasts until a different window, or
                // none, is found, for at most 3000 ms. The old pointer is only compared and not
                // dereferenced, since the window may be gone by then.
                w->exitModalState (5);
                morixtest::runMessageLoopUntil ([w] { return shownDialog() != w; }, 3000);
            }
        }

        // The title and content of the setup dialog action 3 opens; the window is closed again.
        std::pair<juce::String, juce::Component*> setupDialogOf (XNVDeviceGUIComponent& t)
        {
            t.XperformPopupAction (3);
            // The short run of the message loop gives the window time to appear. Title and content
            // are read before closing. The returned pointer serves as an identity to compare with
            // the singletons; with no dialog the result is an empty title and nullptr.
            morixtest::runMessageLoopFor (30);
            juce::String title;
            juce::Component* content = nullptr;
            shownDialog (&title, &content);
            closeDialogs();
            return { title, content };
        }

        std::vector<std::string> debugLines() const
        {
            std::vector<std::string> result;
            // Keeps debug lines that mention a popup action and cuts off the six characters of
            // "DEBUG|", so "DEBUG|X PopupAction" becomes "X PopupAction". Other log output cannot
            // disturb the exact comparisons in the tests.
            for (auto& line : logged())
                if (line.rfind ("DEBUG|", 0) == 0 && line.find ("PopupAction") != std::string::npos)
                    result.push_back (line.substr (6));
            return result;
        }

        // Builds an online tile over a Halvorin DSP device with the given attributes. The command
        // queue is emptied last, so whatever building the tile or going online has queued does not
        // count towards a test's expectations.
        XNVDeviceGUIComponent& halvorinDSPTile (const juce::String& attributes = {})
        {
            makeDevice<XHalvorinDSPPhysicalDevice, F::FakeHalvorinDSPDeviceProxy> (halvorinRecord(), attributes);
            auto& t = makeTile();
            setOnline (true);
            commands().clear();
            return t;
        }
    };
}

// --- login and logout ------------------------------------------------------------------------------

TEST_F (XNVFamilyActions, login_hands_the_upper_case_text_and_a_refusal_shows_message_47)
{
    makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord());
    setPasswords ("ABC", "");
    auto& t = makeTile();
    setOnline (true);
    EXPECT_EQ (t.getTooltip(), XgetDeviceMessageText (26));

    // The lower case input has to match the password "ABC", so this fails if the text is handed on
    // without conversion. On success the tooltip changes from device message 26 to 32.
    typed = "abc";
    t.XperformPopupAction (1);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].kind, Kind::userInput);
    EXPECT_EQ (boxes[0].title, XgetUIText (223));
    EXPECT_EQ (boxes[0].message, XgetMessageText (40));
    EXPECT_TRUE (boxes[0].password);
    EXPECT_EQ (dynamic_cast<XFamilyDeviceFields*> (record())->XgetLocalPassword(), "ABC");
    EXPECT_EQ (t.getTooltip(), XgetDeviceMessageText (32));

    // The typed text is still "abc", so "ABC" now meets "XYZ" and is refused. Two boxes are
    // expected, the input box at index 0 and the warning at index 1, and the tooltip falls back to
    // message 26.
    setPasswords ("XYZ", "");
    boxes.clear();
    t.XperformPopupAction (1);
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (XDialogs::XgetIcon (boxes[1]), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (boxes[1].title, XgetUIText (341));
    EXPECT_EQ (boxes[1].message, XgetMessageText (47));
    EXPECT_EQ (t.getTooltip(), XgetDeviceMessageText (26));
}

TEST_F (XNVFamilyActions, logout_hands_an_empty_password_on_ok)
{
    makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord());
    setPasswords ("ABC", "ABC");
    auto& t = makeTile();
    // Answer 0 declines the question: the box appears, but the stored password stays "ABC". Answer
    // 1 below accepts it, which empties the password and brings back the tooltip of a device that
    // is not logged in.
    boxAnswer = 0;
    t.XperformPopupAction (2);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (62));
    EXPECT_EQ (dynamic_cast<XFamilyDeviceFields*> (record())->XgetLocalPassword(), "ABC");

    boxAnswer = 1;
    t.XperformPopupAction (2);
    EXPECT_EQ (dynamic_cast<XFamilyDeviceFields*> (record())->XgetLocalPassword(), "");
    EXPECT_EQ (t.getTooltip(), XgetDeviceMessageText (26));
}

// --- setup dialogs ---------------------------------------------------------------------------------

TEST_F (XNVFamilyActions, the_setup_dialog_is_chosen_in_five_steps_and_launched_with_dialog_id_0)
{
    // The steps are walked backwards, from the final fallback to the first check. The listener is
    // registered before any dialog opens, so it would notice a result from each of them.
    ResultRecorder results;
    XaddModalDialogResultListener (&results);

    // Step 5: a plain family device.
    makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord());
    auto [title, content] = setupDialogOf (makeTile());
    EXPECT_EQ (title, XgetUIText (216));
    EXPECT_EQ (content, XDeviceSetupDialog::XgetInstanceIfExists());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (XDeviceSetupDialog::XgetInstance()->XgetPhysicalDevice(), device.get());
    EXPECT_EQ (XDeviceSetupDialog::XgetInstance()->XgetScreen (0)->XgetPhysicalDevice(), device.get());

    // Step 4: a Dante interface of its own without a Dante device.
    tile.reset();
    // The tile has been released first; the device and then its proxy follow, before makeDevice
    // builds the next set. The other tests that change device kind keep the same order.
    device.reset();
    proxy.reset();
    // The DANTE attribute is the sole difference from the device of step 5, and it alone moves a
    // Halvorin device from the plain dialog to the force dialog.
    makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord(), "DANTE=\"TRUE\"");
    std::tie (title, content) = setupDialogOf (makeTile());
    EXPECT_EQ (title, XgetUIText (216));
    ASSERT_NE (XDeviceForceDanteSetupDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (content, XDeviceForceDanteSetupDialog::XgetInstanceIfExists());
    EXPECT_EQ (XDeviceForceDanteSetupDialog::XgetInstance()->XgetPhysicalDevice(), device.get());
    EXPECT_EQ (XDeviceForceDanteSetupDialog::XgetInstance()->XgetScreen (0)->XgetPhysicalDevice(), device.get());

    // Step 3: a Dante device paired with it.
    F::FakeDanteDeviceProxy dante (F::makeDanteRecord ("NAME=\"Card\""));
    device->XsetDanteProxy (&dante);
    // The tile and device from step 4 are reused with just the proxy added. The dialog must
    // therefore be chosen when the action runs, not when the tile is built.
    std::tie (title, content) = setupDialogOf (*tile);
    EXPECT_EQ (title, XgetUIText (216));
    EXPECT_EQ (content, XDeviceWithDanteSetupDialog::XgetInstanceIfExists());
    ASSERT_NE (content, nullptr);
    device->XsetDanteProxy (nullptr);

    // Step 2: not a family device: nothing.
    tile.reset();
    device.reset();
    proxy.reset();
    makeDevice<XPhysicalDevice, F::FakeDeviceProxy> (halvorinRecord());
    // View id 410001 puts a family tile over a plain XPhysicalDevice. No window comes up, so
    // setupDialogOf returns the nullptr it started with.
    std::tie (title, content) = setupDialogOf (makeTile (410001));
    EXPECT_EQ (content, nullptr);

    // Step 1: a Dante device (the Dante tile and a family tile alike).
    tile.reset();
    device.reset();
    proxy.reset();
    makeDevice<XDantePhysicalDevice, F::FakeDanteDeviceProxy> (F::makeDanteRecord ("NAME=\"Stagebox\""));
    // One Dante device is shown under two kinds of tile and both must open the same dialog, which
    // shows that the device kind decides before the tile kind does.
    for (int viewId : { 410007, 410001 })
    {
        std::tie (title, content) = setupDialogOf (makeTile (viewId));
        EXPECT_EQ (title, XgetUIText (185));
        EXPECT_EQ (title, "Dante Device Setup");
        EXPECT_EQ (content, XDanteDeviceSetupDialog::XgetInstanceIfExists());
        ASSERT_NE (content, nullptr);
    }

    // Gives late callbacks a chance to arrive before the recorder is checked. It is a local
    // object, so it has to be unregistered before the test returns.
    morixtest::runMessageLoopFor (30);
    EXPECT_TRUE (results.results.empty()) << "dialog id 0 reaches no result listener";
    XremoveModalDialogResultListener (&results);
}

TEST_F (XNVFamilyActions, a_dorvan_processor_with_a_fitted_dante_card_and_no_dante_device_takes_the_force_dante_dialog)
{
    // The force dialog needs three things together: DANTE, DANTE_OPTION_AVAILABLE and a card id
    // other than 0. The first row has them all; each later row takes one away and falls back to
    // the device dialog. With card id 0, for example, both attributes are set and the result is
    // still "device".
    const struct
    {
        const char* attributes;
        juce::int32 danteCard;
        const char* dialog;
    } rows[] = {
        { "DANTE=\"TRUE\" DANTE_OPTION_AVAILABLE=\"TRUE\"", 7, "force" },
        { "DANTE=\"TRUE\" DANTE_OPTION_AVAILABLE=\"TRUE\"", 0, "device" },
        { "DANTE=\"TRUE\"", 7, "device" },
        { "DANTE_OPTION_AVAILABLE=\"TRUE\"", 7, "device" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.attributes) + " " + std::to_string (row.danteCard));
        tile.reset();
        device.reset();
        proxy.reset();
        auto* record = dorvanRecord();
        // The card id is set on the record before the device is built from it.
        record->XsetDanteCardID (row.danteCard);
        makeDevice<XDorvanDSPPhysicalDevice, F::FakeDorvanDSPDeviceProxy> (record, row.attributes);
        auto [title, content] = setupDialogOf (makeTile());
        EXPECT_EQ (title, XgetUIText (216));
        if (std::string (row.dialog) == "device")
        {
            EXPECT_EQ (content, XDeviceSetupDialog::XgetInstanceIfExists());
            continue;
        }
        auto* force = XDeviceForceDanteSetupDialog::XgetInstanceIfExists();
        ASSERT_NE (force, nullptr);
        EXPECT_EQ (content, force);
        EXPECT_EQ (force->getTabbedButtonBar().getTabNames(),
                   (juce::StringArray { "General", "Network", "Device Option Configuration", "Resource Usage" }));
        // Asks the tab that is currently selected for its device, so the check holds whichever tab
        // the dialog opens on.
        EXPECT_EQ (force->XgetScreen (force->getCurrentTabIndex())->XgetPhysicalDevice(), device.get());

        // Once its Dante device is paired: the combined dialog.
        F::FakeDanteDeviceProxy dante (F::makeDanteRecord ("NAME=\"Card\""));
        device->XsetDanteProxy (&dante);
        std::tie (title, content) = setupDialogOf (*tile);
        EXPECT_EQ (content, XDeviceWithDanteSetupDialog::XgetInstanceIfExists());
        ASSERT_NE (content, nullptr);
        // The fake proxy is a local of this loop pass, while the device lives on until the next
        // pass resets it. Unpairing here keeps the device from holding a pointer to a destroyed
        // proxy.
        device->XsetDanteProxy (nullptr);
    }
}

TEST_F (XNVFamilyActions, the_dorvan_control_tile_always_takes_the_device_setup_dialog_and_kovra_its_own)
{
    // DANTE is set on purpose: it sends a Halvorin device to the force dialog, but must make no
    // difference for the control device.
    makeDevice<XDorvanControlPhysicalDevice, F::FakeDorvanControlDeviceProxy> (dorvanRecord(), "DANTE=\"TRUE\"");
    auto [title, content] = setupDialogOf (makeTile());
    EXPECT_EQ (title, XgetUIText (216));
    EXPECT_EQ (content, XDeviceSetupDialog::XgetInstanceIfExists());

    tile.reset();
    device.reset();
    proxy.reset();
    makeDevice<XKovraPhysicalDevice, F::FakeKovraDeviceProxy> (new XKovraDeviceID());
    std::tie (title, content) = setupDialogOf (makeTile());
    EXPECT_EQ (title, XgetUIText (216));
    // The window title is text 216 here as well, so the content pointer is what tells the Kovra
    // dialog from the others.
    EXPECT_EQ (content, XKovraDeviceSetupDialog::XgetInstanceIfExists());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (XKovraDeviceSetupDialog::XgetInstance()->XgetScreen (0)->XgetPhysicalDevice(), device.get());
}

// --- remote commands -------------------------------------------------------------------------------

TEST_F (XNVFamilyActions, mute_unmute_and_flash_queue_their_commands)
{
    auto& t = halvorinDSPTile ("MUTE=\"TRUE\" FLASH=\"TRUE\"");
    struct Row
    {
        int action;
        int answer;
        int question;        // message text, 0 for none
        int command;         // -1 for none
        bool argument;
    };
    // Mute and unmute share command 3 and differ in the argument, true or false; flash on and off
    // do the same with command 2 but ask nothing. The third row repeats action 8 with answer 0:
    // the question still appears, yet nothing may be queued.
    const std::vector<Row> rows {
        { 8, 1, 32, 3, true }, { 9, 1, 33, 3, false }, { 8, 0, 32, -1, false }, { 10, 1, 0, 2, true }, { 11, 1, 0, 2, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.action);
        boxes.clear();
        commands().clear();
        boxAnswer = row.answer;
        t.XperformPopupAction (row.action);
        if (row.question != 0)
        {
            ASSERT_EQ (boxes.size(), 1u);
            // The question is put together from the message, the device name "Hall" and the
            // closing message 36.
            EXPECT_EQ (boxes[0].message, XgetMessageText (row.question) + "Hall" + XgetMessageText (36));
        }
        else
        {
            EXPECT_TRUE (boxes.empty());
        }
        // A declined row ends here, because the checks below read the first queued command and
        // there is none.
        if (row.command < 0)
        {
            EXPECT_TRUE (commands().empty());
            continue;
        }
        ASSERT_EQ (commands().size(), 1u);
        EXPECT_EQ (commands()[0].mode, 0);
        EXPECT_EQ (commands()[0].command, row.command);
        ASSERT_EQ (commands()[0].arguments.size(), 1u);
        // The type is checked before the cast, since juce::var would also convert the number 1 to
        // true and hide an argument of the wrong type.
        EXPECT_TRUE (commands()[0].arguments[0].isBool());
        EXPECT_EQ ((bool) commands()[0].arguments[0], row.argument);
    }
}

TEST_F (XNVFamilyActions, reboot_logs_asks_and_queues_command_0)
{
    auto& t = halvorinDSPTile();
    t.XperformPopupAction (14);
    // The logged class name shows which tile handled the action: a Halvorin DSP device is served
    // by the general Halvorin tile. Unlike the mute question, the reboot question carries message
    // 477 between the device name and the closing text.
    EXPECT_EQ (debugLines(), (std::vector<std::string> { "XNVHalvorinDeviceGUIComponent->XperformPopupAction ID pressed : 14" }));
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (31) + "Hall" + XgetMessageText (477) + XgetMessageText (36));
    ASSERT_EQ (commands().size(), 1u);
    EXPECT_EQ (commands()[0].command, 0);
    EXPECT_TRUE (commands()[0].arguments.empty());
}

TEST_F (XNVFamilyActions, the_dorvan_control_tile_clears_data_and_reboots_under_its_own_name)
{
    makeDevice<XDorvanControlPhysicalDevice, F::FakeDorvanControlDeviceProxy> (dorvanRecord());
    auto& t = makeTile();
    commands().clear();
    t.XperformPopupAction (13);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (73) + "Stage" + XgetMessageText (36));
    ASSERT_EQ (commands().size(), 1u);
    EXPECT_EQ (commands()[0].command, 16);

    t.XperformPopupAction (14);
    // Action 13 ran on the same tile before, yet one line is expected in total, so clearing data
    // must not write a popup debug line. The queue was not emptied in between, which puts the
    // reboot command at index 1.
    EXPECT_EQ (debugLines(), (std::vector<std::string> { "XNVDorvanControlDeviceGUIComponent->XperformPopupAction ID pressed : 14" }));
    ASSERT_EQ (commands().size(), 2u);
    EXPECT_EQ (commands()[1].command, 0);
}

TEST_F (XNVFamilyActions, resynchronisation_and_the_wan_reconnect)
{
    makeDevice<XDorvanDSPPhysicalDevice, F::FakeDorvanDSPDeviceProxy> (dorvanRecord());
    auto& t = makeTile();
    proxy->XsetRemoteDevice (true);
    commands().clear();
    // Both actions run without clearing the queue, so their order is checked too: action 21 gives
    // command 6 at index 0, action 22 gives command 39 at index 1.
    t.XperformPopupAction (21);
    t.XperformPopupAction (22);
    ASSERT_EQ (commands().size(), 2u);
    EXPECT_EQ (commands()[0].mode, 0);
    EXPECT_EQ (commands()[0].command, 6);
    EXPECT_TRUE (commands()[0].arguments.empty());
    EXPECT_EQ (commands()[1].command, 39);
}

TEST_F (XNVFamilyActions, design_export_chooses_a_file_and_reports_the_result)
{
    auto& t = halvorinDSPTile();
    auto folder = morixtest::testHome().getChildFile ("designs");
    folder.createDirectory();
    std::vector<juce::String> written;
    bool succeeds = true;
    // The lambda captures by reference, so changing succeeds later alters what the installed
    // exporter returns. It also confirms that the tile passes its own device and not a copy.
    XNVDeviceOperations::XsetDesignExporter ([&] (XPhysicalDevice& d, const juce::File& f) {
        EXPECT_EQ (&d, device.get());
        written.push_back (f.getFullPathName());
        return succeeds;
    });

    // With no file chosen the chooser still opens, starting in the stored browse folder, but the
    // exporter is not called and no message appears.
    chosenFile.reset();
    t.XperformPopupAction (12);
    ASSERT_EQ (choosers.size(), 1u);
    EXPECT_EQ (choosers[0].title, XgetMessageText (135));
    EXPECT_EQ (choosers[0].pattern, "*.sxml");
    EXPECT_TRUE (choosers[0].save);
    EXPECT_EQ (choosers[0].startFolder.getFullPathName(), XSystemSettings::XgetSystemSettings().browseFolder.get());
    EXPECT_TRUE (written.empty());
    EXPECT_TRUE (boxes.empty());

    chosenFile = folder.getChildFile ("hall.sxml");
    t.XperformPopupAction (12);
    // Choosing hall.sxml stores its parent folder "designs" as the browse folder, so the next
    // chooser starts there.
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), folder.getFullPathName());
    ASSERT_EQ (written.size(), 1u);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].kind, Kind::info);
    EXPECT_EQ (boxes[0].message, XgetMessageText (137));

    // The same file is exported again with the exporter returning false. The success message stays
    // at index 0, so the warning is expected at index 1.
    succeeds = false;
    t.XperformPopupAction (12);
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (XDialogs::XgetIcon (boxes[1]), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (boxes[1].message, XgetMessageText (136));
}

TEST_F (XNVFamilyActions, tiles_of_the_wrong_device_kind_do_nothing)
{
    // The Dorvan control tile over a device of no family, the Kelpo tile over
    // a control device: not even the remove request.
    for (int viewId : { 410009, 410011 })
    {
        SCOPED_TRACE (viewId);
        tile.reset();
        device.reset();
        proxy.reset();
        if (viewId == 410009)
            makeDevice<XPhysicalDevice, F::FakeDeviceProxy> (halvorinRecord());
        else
            makeDevice<XDorvanControlPhysicalDevice, F::FakeDorvanControlDeviceProxy> (dorvanRecord());
        auto& t = makeTile (viewId);
        std::vector<std::string> lines;
        RecordingTileListener listener (lines, "l");
        t.XaddDeviceListener (&listener);
        commands().clear();
        // On matching tiles these ids open the setup dialog, flash, clear data, reboot, request
        // removal and reconnect, so one pass covers every kind of output checked below.
        for (int id : { 3, 10, 13, 14, 15, 22 })
            t.XperformPopupAction (id);
        EXPECT_TRUE (lines.empty());
        EXPECT_TRUE (commands().empty());
        EXPECT_TRUE (boxes.empty());
        EXPECT_EQ (shownDialog(), nullptr);
        // The action is dropped silently: a mismatched device must not even produce the invalid id
        // error that a fitting tile logs for an unsupported action.
        EXPECT_TRUE (errors().empty());
    }
}

TEST_F (XNVFamilyActions, the_family_tiles_pass_the_remove_request_and_log_ids_they_do_not_carry_out)
{
    makeDevice<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord());
    auto& t = makeTile();
    std::vector<std::string> lines;
    RecordingTileListener listener (lines, "l");
    t.XaddDeviceListener (&listener);
    t.XperformPopupAction (15);
    EXPECT_EQ (lines, (std::vector<std::string> { "l remove" }));
    // Action 8 is mute, which the DSP device's tile carries out but this plain Halvorin device's
    // tile does not. The error names XGUIComponent instead of the tile's own class.
    t.XperformPopupAction (8);
    EXPECT_EQ (errors(), (std::vector<std::string> { "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=8" }));
}

TEST_F (XNVFamilyActions, the_console_releases_the_setup_dialogs_with_the_other_dialogs)
{
    XDeviceSetupDialog::XgetInstance();
    XDeviceForceDanteSetupDialog::XgetInstance();
    XDeviceWithDanteSetupDialog::XgetInstance();
    XKovraDeviceSetupDialog::XgetInstance();
    EXPECT_EQ (XDeviceSetupDialog::XgetInstance(), XDeviceSetupDialog::XgetInstance());
    // The check afterwards uses XgetInstanceIfExists because XgetInstance would create a new
    // dialog and never return nullptr. The Dante device dialog was not created above, and it must
    // still be absent after the call.
    XdestroyAllDialogs();
    EXPECT_EQ (XDeviceSetupDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XDeviceForceDanteSetupDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XDeviceWithDanteSetupDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XDanteDeviceSetupDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XKovraDeviceSetupDialog::XgetInstanceIfExists(), nullptr);
}
