// The project view panel: going online (at once, then the delayed
// preparation and the go-online dialog), the dialog's result, the device
// monitor with its progress and readiness, going offline with the save
// question, the preset choice, the tile buttons and the layout.
#include "ProjectPanelFixture.h"
#include "core/object/XObjectFactory.h"
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include "records/XDeviceGenericParameterID.h"
#include "proxies/XPushResults.h"
#include "records/XDeviceID.h"
#include "ui/kit/XPanelColours.h"

using namespace projectpaneltest;
using Rect = juce::Rectangle<int>;

namespace
{
    // The mode the side panels report while online; design mode is 0.
    constexpr int online = 1;

    // An older-family DSP device whose preset recall passes or fails as told.
    class RecallingDevice : public morixtest::fakes::FakeOlderDSPDevice
    {
    public:
        using FakeOlderDSPDevice::FakeOlderDSPDevice;
        // Logs the request before returning the result it was told to give, so a failed recall is
        // recorded too. The prefix tells an online recall from a design one.
        bool XrecallPreset (bool onlineRecall, int presetId) override
        {
            recalls.push_back ((onlineRecall ? "online " : "design ") + std::to_string (presetId));
            return passes;
        }
        std::vector<std::string> recalls;
        bool passes = true;
    };
}

// Adds nothing to the fixture: TEST_F takes the suite's name from the class, so this gives the
// tests below a short one.
class ProjectPanel : public ProjectPanelFixture
{
};

// Follows both halves of going online. The visible switch is complete when xgoOnline returns;
// checks and the dialog wait for the timer, which the test fires by hand instead of waiting.
TEST_F (ProjectPanel, going_online_switches_the_bar_and_side_panels_at_once_and_prepares_200_ms_later)
{
    auto* library = XComponentSelectionPanel::XgetInstance();
    auto* properties = XObjectPropertyPanel::XgetInstance();
    panel->xgoOnline (true, true);

    EXPECT_TRUE (panel->XisOnline());
    EXPECT_TRUE (bar().XisOnline());
    EXPECT_EQ (bar().XgetBackgroundColour(), XgetOnlineTitleColour());
    EXPECT_EQ (library->XgetOperationMode(), online);
    EXPECT_EQ (properties->XgetOperationMode(), online);
    EXPECT_EQ (panel->XgetStatusLabel().getParentComponent(), panel.get());
    EXPECT_EQ (panel->XgetStatusLabel().getText(), XgetUIText (275));
    // The status label covers what is below the title bar, from y 33 down. The progress bar is 15
    // high at y 30, inset by 2 on each side, hence w - 4.
    const int w = panel->getWidth(), h = panel->getHeight();
    EXPECT_EQ (panel->XgetStatusLabel().getBounds(), Rect (0, 33, w, h - 33));
    EXPECT_EQ (panel->XgetProgressBar().getParentComponent(), panel.get());
    EXPECT_EQ (panel->XgetProgressBar().getBounds(), Rect (2, 30, w - 4, 15));
    // Nothing is asked and no dialog opens before the timer.
    EXPECT_TRUE (panel->XisPreparing());
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_TRUE (boxes.empty());

    panel->XfirePrepareTimer();
    EXPECT_FALSE (panel->XisPreparing());
    ASSERT_NE (openDialog(), nullptr);
    EXPECT_EQ (openDialogTitle(), XgetUIText (174));

    // A cancelled dialog: offline, without the question about the run-time values.
    closeDialog();
    // The panel was marked online before the dialog came up, so a cancel has to undo the bar, the
    // library's mode and the status label again.
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_FALSE (bar().XisOnline());
    EXPECT_EQ (bar().XgetBackgroundColour(), XgetDesignTitleColour());
    EXPECT_EQ (library->XgetOperationMode(), 0);
    EXPECT_EQ (panel->XgetStatusLabel().getParentComponent(), nullptr);
    EXPECT_TRUE (boxes.empty());
}

TEST_F (ProjectPanel, unsaved_changes_are_offered_for_saving_first)
{
    struct Case
    {
        int answer;
        bool saved, dialog;
    };
    // Answer 1 is the first button of the question and 0 the last, the cancel. Saving leads on to
    // the dialog; cancelling ends the attempt before it.
    for (const auto& k : { Case { 0, false, false }, Case { 1, true, true } })
    {
        boxes.clear();
        panelNotices.clear();
        project->XsetModified (true);
        answers = { k.answer };
        panel->xgoOnline (true, true);
        panel->XfirePrepareTimer();
        ASSERT_EQ (boxes.size(), 1u) << k.answer;
        EXPECT_EQ (boxes[0], box (XgetUIText (85), XgetMessageText (469), XgetUIText (81) + "," + XgetUIText (80)));
        // Saving is not done by the panel itself: it shows as a notice to the console, which must
        // be the first one recorded.
        EXPECT_EQ (! panelNotices.empty() && panelNotices[0] == "console save ProjectEditorPanel", k.saved);
        EXPECT_EQ (openDialog() != nullptr, k.dialog);
        // Cancel returns to design mode without a question.
        EXPECT_EQ (panel->XisOnline(), k.dialog);
        // When the question was cancelled no dialog is open and this changes nothing; either way
        // the panel ends offline with just the one question asked.
        closeDialog();
        EXPECT_FALSE (panel->XisOnline());
        EXPECT_EQ (boxes.size(), 1u);
    }
}

// Two attempts with the same device and the same failed compile; only the status code differs.
// Code 2 ends the attempt with the device's message, code 1 opens the dialog and shows no message
// at all.
TEST_F (ProjectPanel, a_mapping_error_of_status_2_stops_another_status_goes_on)
{
    auto& d = device ("Rack", 0x11);
    d.compilePasses = false;
    d.compileMessage = "\nRack cannot compile";

    d.compileCode = 2;
    panel->xgoOnline (true, true);
    panel->XfirePrepareTimer();
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_FALSE (panel->XisOnline());
    ASSERT_EQ (boxes.size(), 1u);
    // The device's own text comes first and the general message 8 is appended to it.
    EXPECT_EQ (boxes[0], warning ("\nRack cannot compile" + XgetMessageText (8)));

    boxes.clear();
    d.compileCode = 1;
    panel->xgoOnline (true, true);
    panel->XfirePrepareTimer();
    EXPECT_NE (openDialog(), nullptr);
    EXPECT_TRUE (panel->XisOnline());
    EXPECT_TRUE (boxes.empty());
}

// The dialog reads parallel lists in which one index stands for one device, so their entries must
// be added together and in the same order.
TEST_F (ProjectPanel, the_dialog_rows_come_from_the_compiled_mapping)
{
    auto& a = device ("Amp", 0x21);
    auto& b = device ("Panel", 0x22);
    // Changes two columns of the second row: the target name replaces the mapped device's name,
    // and the row becomes connect-only. The first device keeps the defaults and is offered a
    // design load.
    b.status = 3;   // addressed by control IP
    b.targetName = "10.0.0.9";
    juce::ignoreUnused (a);
    panel->xgoOnline (true, true);
    panel->XfirePrepareTimer();
    ASSERT_NE (openDialog(), nullptr);
    auto& rows = panel->XgetGoOnlineLists();
    EXPECT_EQ (rows.deviceNames, juce::StringArray ({ "Amp", "Panel" }));
    EXPECT_EQ (rows.mappedDeviceNames, juce::StringArray ({ "Amp", "10.0.0.9" }));
    EXPECT_EQ (rows.rowKinds, juce::Array<int> ({ XGoOnlineLists::XKIND_DESIGN_LOAD, XGoOnlineLists::XKIND_CONNECT_ONLY }));
    EXPECT_EQ (rows.connectFlags, juce::Array<bool> ({ true, true }));
    EXPECT_EQ (XConsoleGoOnlineDialog::XgetInstance()->XgetScreen()->XgetNumRows(), 2);
}

// The dialog's screen shows the panel's own lists: going offline, or the
// panel going, while it is open closes it (it would otherwise ask to load a
// design in design mode, over lists that may be gone) and no result of it
// reaches the panel.
TEST_F (ProjectPanel, going_offline_or_the_panel_going_closes_an_open_go_online_dialog)
{
    device ("Amp", 0x21);
    // The run that destroys the panel has to come second, since there is no panel to go online
    // with after it.
    for (const bool panelGoes : { false, true })
    {
        SCOPED_TRACE (panelGoes ? "the panel goes" : "offline");
        panel->xgoOnline (true, true);
        panel->XfirePrepareTimer();
        ASSERT_NE (openDialog(), nullptr);
        // Held across the closing so that the test can see the screen let go of the lists, which
        // belong to the panel.
        auto* screen = XConsoleGoOnlineDialog::XgetInstance()->XgetScreen();
        ASSERT_EQ (screen->XgetGoOnlineLists(), &panel->XgetGoOnlineLists());
        if (panelGoes)
            panel.reset();
        else
            panel->xgoOnline (false);
        // The dialog closes through the message loop and not within the call, so the loop has to
        // run; two seconds is the upper limit.
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([this] { return openDialog() == nullptr; }, 2000));
        EXPECT_EQ (screen->XgetGoOnlineLists(), nullptr);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        if (! panelGoes)
        {
            EXPECT_FALSE (panel->XisOnline());
            // With the project back in design mode, a push in the journal would mean that the
            // closed dialog's result was still acted on.
            EXPECT_TRUE (journalWith ("push").empty()) << "a load began after the dialog closed";
        }
    }
}

// One load from start to end: both devices are pushed and watched, the wait goes on while one is
// not ready, and the last one to become ready runs the ready steps, takes the cover away and sets
// the proxy manager online.
TEST_F (ProjectPanel, a_started_load_is_monitored_until_every_proxy_is_ready)
{
    auto& first = device ("First", 0x31);
    auto& second = device ("Second", 0x32);
    juce::ignoreUnused (first, second);
    // The bar shows preset 1 ("Day").
    auto* presets = project->XgetPresetContainer();
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Day", false));
    presets->XsetLastOfflinePreset (0);
    presets->XnotifyPresetListeners();
    project->XsetModified (false);
    morixtest::runMessageLoopFor (20);
    // The selector's ids are the preset index plus 1, because JUCE reserves id 0 for no selection:
    // preset 0 shows as 1.
    ASSERT_EQ (bar().XgetPresetSelector().getSelectedId(), 1);
    goOnlineWith (0);

    EXPECT_EQ (journalWith ("push"), (std::vector<juce::String> { "push First 1 0 0", "push Second 1 0 0" }));
    EXPECT_TRUE (panel->XisOnline());
    EXPECT_TRUE (panel->XisMonitoring());
    const auto monitored = panel->XgetMonitoredDevices();
    ASSERT_EQ (monitored.size(), 2);
    EXPECT_EQ (monitored[0], physicalOf (0));
    EXPECT_EQ (monitored[1], physicalOf (1));
    // The panel follows a device by registering as its status listener, and must take itself off
    // again when the wait ends.
    EXPECT_TRUE (physicalOf (0)->XhasStatusListener (panel.get()));
    EXPECT_EQ (panel->XgetStatusLabel().getParentComponent(), panel.get());
    // The manager stays offline during the load and is switched on only after the last device is
    // ready.
    EXPECT_FALSE (XDSPProxyManager::getInstance().XisManagerOnline());

    // One ready is not all ready.
    proxyOf (0).XsetStatusValue (1);
    morixtest::runMessageLoopFor (20);
    EXPECT_TRUE (panel->XisMonitoring());
    EXPECT_TRUE (journalWith ("ready").empty());

    // A value different from 200, so that finding 200 below proves the end of the load stored it.
    presets->XsetLastOnlinePreset (7);
    proxyOf (1).XsetStatusValue (1);
    morixtest::runMessageLoopUntil ([this] { return ! panel->XisMonitoring(); }, 2000);
    EXPECT_FALSE (panel->XisMonitoring());
    EXPECT_EQ (panel->XgetMonitoredDevices().size(), 0);
    EXPECT_FALSE (physicalOf (0)->XhasStatusListener (panel.get()));
    EXPECT_EQ (panel->XgetStatusLabel().getParentComponent(), nullptr);
    EXPECT_EQ (panel->XgetProgressBar().getParentComponent(), nullptr);
    EXPECT_EQ (journalWith ("ready"), (std::vector<juce::String> { "ready First", "ready Second" }));
    EXPECT_TRUE (XDSPProxyManager::getInstance().XisManagerOnline());
    // The preset choice shows "none" (201), reported later: preset 200 stored, no message.
    morixtest::runMessageLoopFor (50);
    // Id 201 less 1 gives the stored preset 200. The selector reports through the message loop, so
    // the result is checked only after the loop has run.
    EXPECT_EQ (bar().XgetPresetSelector().getSelectedId(), 201);
    EXPECT_EQ (presets->XgetLastOnlinePreset(), 200);
    EXPECT_TRUE (boxes.empty());
}

// Three devices with three outcomes. The wait ends when each has either become ready or failed,
// not at the first failure, and the warning then names the failed ones together.
TEST_F (ProjectPanel, a_failed_push_ends_the_wait_with_its_device_step_and_reason_and_design_mode)
{
    device ("Good", 0x35);
    device ("Bad", 0x36);
    device ("Late", 0x37);
    goOnlineWith (0);
    ASSERT_TRUE (panel->XisMonitoring());

    // A flag left from an earlier push is no failure of this one.
    const auto idOf = [this] (int i) { return proxyOf (i).XgetDeviceID()->XgetDeviceID(); };
    // Queuing opens a new result for the device. Flag 64 raised now has no ended push behind it,
    // so the panel must not read it as a failure.
    XPushResults::XnoteQueued (idOf (1));
    XPushResults::XnoteQueued (idOf (2));
    proxyOf (1).XsetDeviceStatusBits (64, true);
    // The first device is finished from here on; the other two alone keep the wait going.
    proxyOf (0).XsetStatusValue (1);
    morixtest::runMessageLoopFor (20);
    EXPECT_TRUE (panel->XisMonitoring());

    // One failed, one still loading: the wait goes on.
    XPushResults::XnoteFailureReason (idOf (1), "error deleting device generic protocol definition!");
    XPushResults::XnoteEnded (idOf (1), false);
    proxyOf (1).XsetDeviceStatusBits (64, true);
    morixtest::runMessageLoopFor (20);
    EXPECT_TRUE (panel->XisMonitoring());
    EXPECT_TRUE (boxes.empty());

    // The last one fails too, without a reason of its own: the wait ends.
    XPushResults::XnoteEnded (idOf (2), false);
    proxyOf (2).XsetDeviceStatusBits (64, true);
    morixtest::runMessageLoopUntil ([this] { return ! panel->XisMonitoring(); }, 2000);
    EXPECT_FALSE (panel->XisMonitoring());
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_EQ (panel->XgetMonitoredDevices().size(), 0);
    EXPECT_EQ (panel->XgetStatusLabel().getParentComponent(), nullptr);
    EXPECT_FALSE (XDSPProxyManager::getInstance().XisManagerOnline());
    EXPECT_FALSE (physicalOf (1)->XhasStatusListener (panel.get()));
    EXPECT_TRUE (journalWith ("ready").empty());
    ASSERT_EQ (boxes.size(), 1u);
    // The failed devices appear in project order, each with its name, address text and reason. The
    // first device, which was ready, is not mentioned.
    EXPECT_EQ (boxes[0], warning ("The design could not be loaded to these devices; the project is back in design mode:\n\n"
                                  + physicalOf (1)->XgetDeviceName() + " (" + proxyOf (1).XgetDeviceIPText()
                                  + "): error deleting device generic protocol definition!\n"
                                  + physicalOf (2)->XgetDeviceName() + " (" + proxyOf (2).XgetDeviceIPText()
                                  + "): the load failed (see the log)"));

    // With the fault gone the project goes online again (its pushes queued anew).
    boxes.clear();
    // Queuing again replaces the failed results. Without it the second and third devices would
    // still count as failed although their status is ready.
    for (int i = 0; i < 3; ++i)
    {
        XPushResults::XnoteQueued (idOf (i));
        proxyOf (i).XsetStatusValue (1);
    }
    goOnlineWith (0);
    EXPECT_TRUE (panel->XisOnline());
    EXPECT_FALSE (panel->XisMonitoring());
    EXPECT_TRUE (boxes.empty());
    // The results are kept statically and outlive the panel, so they are cleared for the tests
    // that follow.
    XPushResults::XclearAll();
}

// The online command's check of a device may end after its push failed and
// find a design there (the one stored wrongly), setting the device ready: the
// load failed all the same, whichever of the two the panel hears first.
TEST_F (ProjectPanel, a_failed_push_stays_failed_when_a_later_check_makes_the_device_ready)
{
    // The second pass adds another device to the same project, so the device under test is at
    // index 0 in the first pass and at index 1 in the second.
    for (const bool readyFirst : { true, false })
    {
        SCOPED_TRACE (readyFirst ? "ready before the push's end is announced" : "ready after it");
        boxes.clear();
        auto& failed = device (readyFirst ? "Checked first" : "Checked after", readyFirst ? 0x51 : 0x52);
        juce::ignoreUnused (failed);
        const int last = readyFirst ? 0 : 1;
        goOnlineWith (0);
        ASSERT_TRUE (panel->XisMonitoring());
        const auto id = proxyOf (last).XgetDeviceID()->XgetDeviceID();
        // Devices left from an earlier pass are made ready, so only the last one decides how the
        // load ends.
        for (int i = 0; i < last; ++i)
            proxyOf (i).XsetStatusValue (1);

        XPushResults::XnoteQueued (id);
        XPushResults::XnoteFailureReason (id, "Netlist verification error");
        XPushResults::XnoteEnded (id, false);
        // The two orders of the same events. In both, the noted result has to outweigh the ready
        // status.
        if (readyFirst)
        {
            proxyOf (last).XsetStatusValue (1);
            proxyOf (last).XsetDeviceStatusBits (64, true);
        }
        else
        {
            proxyOf (last).XsetDeviceStatusBits (64, true);
            proxyOf (last).XsetStatusValue (1);
        }
        morixtest::runMessageLoopUntil ([this] { return ! panel->XisMonitoring(); }, 2000);
        EXPECT_FALSE (panel->XisMonitoring());
        EXPECT_FALSE (panel->XisOnline());
        // A failure of one device keeps the ready step from running on any of them, also on the
        // ones that are ready.
        EXPECT_TRUE (journalWith ("ready").empty());
        ASSERT_EQ (boxes.size(), 1u);
        const auto line = (physicalOf (last)->XgetDeviceName() + " (" + proxyOf (last).XgetDeviceIPText()
                           + "): Netlist verification error").toStdString();
        // Searches for the device's line only, so the wording around it is left to the test above.
        EXPECT_NE (boxes[0].find (line), std::string::npos) << boxes[0];
        XPushResults::XclearAll();
    }
}

// The online command's check may set a device ready while its push still
// runs: the load ends only with the push, as a success or a failure.
TEST_F (ProjectPanel, a_device_ready_during_its_push_ends_the_load_only_with_the_push)
{
    // The failing pass comes first with a single device. The second pass adds the device whose
    // push succeeds, and the one from the first pass is set ready beforehand.
    for (const bool pushed : { false, true })
    {
        SCOPED_TRACE (pushed ? "the push succeeds" : "the push fails");
        boxes.clear();
        device (pushed ? "Pushed" : "Refused", pushed ? 0x53 : 0x54);
        const int last = pushed ? 1 : 0;
        for (int i = 0; i < last; ++i)
            proxyOf (i).XsetStatusValue (1);
        goOnlineWith (0);
        ASSERT_TRUE (panel->XisMonitoring());
        auto& proxy = proxyOf (last);
        const auto id = proxy.XgetDeviceID()->XgetDeviceID();
        XPushResults::XnoteQueued (id);
        // While this is set the ready status alone does not count: the panel keeps waiting and
        // runs no ready step.
        proxy.XsetPushInProgress (true);
        proxy.XsetStatusValue (1);
        // Another change of flags during the push, different from the 64 that marks a failure; it
        // must not end the wait either.
        proxy.XsetDeviceStatusBits (2, true);
        morixtest::runMessageLoopFor (50);
        EXPECT_TRUE (panel->XisMonitoring());
        EXPECT_TRUE (journalWith ("ready").empty());

        // The push ends; its end is announced with the alert flags.
        proxy.XsetPushInProgress (false);
        if (! pushed)
            XPushResults::XnoteFailureReason (id, "Netlist verification error");
        // The result is in place before the flag call, so whatever the panel does on hearing it
        // sees a finished push. On success flag 64 is cleared, not set.
        XPushResults::XnoteEnded (id, pushed);
        proxy.XsetDeviceStatusBits (64, ! pushed);
        morixtest::runMessageLoopUntil ([this] { return ! panel->XisMonitoring(); }, 2000);
        EXPECT_FALSE (panel->XisMonitoring());
        // Success leaves the panel online with the ready step run and no message; failure gives
        // design mode, no ready step and one warning.
        EXPECT_EQ (panel->XisOnline(), pushed);
        EXPECT_EQ (journalWith ("ready").empty(), ! pushed);
        EXPECT_EQ (boxes.size(), pushed ? 0u : 1u);
        XPushResults::XclearAll();
    }
}

TEST_F (ProjectPanel, devices_ready_at_once_end_the_load_with_the_result)
{
    device ("Ready", 0x41);
    // Set before the load starts, so there is nothing to wait for: the monitor has already stopped
    // when goOnlineWith returns, and the load runs its normal end without any report.
    proxyOf (0).XsetStatusValue (1);
    goOnlineWith (0);
    EXPECT_TRUE (panel->XisOnline());
    EXPECT_FALSE (panel->XisMonitoring());
    EXPECT_EQ (panel->XgetStatusLabel().getParentComponent(), nullptr);
    EXPECT_EQ (journalWith ("ready"), (std::vector<juce::String> { "ready Ready" }));
    EXPECT_EQ (panel->XgetMode(), 1);
}

// A push that cannot even be started ends the load at once. The device's message is shown as it
// is, and the monitored list is emptied again.
TEST_F (ProjectPanel, a_failed_start_shows_its_text_and_returns_offline)
{
    auto& d = device ("Broken", 0x51);
    d.pushPasses = false;
    d.pushMessage = "Error Loading Netlist to Device:Broken\n";
    goOnlineWith (0);
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_FALSE (panel->XisMonitoring());
    EXPECT_EQ (panel->XgetMonitoredDevices().size(), 0);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], warning ("Error Loading Netlist to Device:Broken\n"));
}

TEST_F (ProjectPanel, a_result_without_project_editor_is_told_with_message_14_and_turns_back)
{
    // A panel that was given no project. It can still be marked online, since the project is
    // needed only once the dialog's result arrives.
    XProjectEditorPanel bare;
    bare.xgoOnline (true, true);
    ASSERT_TRUE (bare.XisOnline());
    XaddModalDialogResultListener (&bare);
    XbroadcastModalDialogResult (1, 0);
    // Said, and the way back to design mode taken; the offline switch needs
    // the project as well and says so with message 9.
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0], warning ("\n" + XgetMessageText (14)));
    EXPECT_EQ (boxes[1], warning (XgetMessageText (9) + "\n" + XgetMessageText (14)));
    EXPECT_FALSE (XDSPProxyManager::getInstance().XisManagerOnline());
    boxes.clear();

    // Another dialog's result only takes the panel out of the list.
    panel->xgoOnline (true, true);
    XaddModalDialogResultListener (panel.get());
    // The first argument tells which dialog the result belongs to: 1 is the go-online dialog, 2 is
    // some other one.
    XbroadcastModalDialogResult (2, -1);
    EXPECT_TRUE (panel->XisOnline());
    // This would be the right dialog, but the panel left the list with the result before, so it
    // hears nothing and stays online.
    XbroadcastModalDialogResult (1, -1);
    EXPECT_TRUE (panel->XisOnline());
}

// The progress: the mean share of the monitored devices.
TEST_F (ProjectPanel, progress_is_the_mean_of_the_devices_shares)
{
    struct Case
    {
        const char* what;
        bool proxy, record, busy, loading;
        double share;
    };
    // A device counts with its reported fraction only when it is both busy and loading. With just
    // one of the two, or neither, it counts as complete; without a proxy or without a device
    // record it counts as 0.
    const Case cases[] = {
        { "busy and loading", true, true, true, true, 0.25 },
        { "busy, not loading", true, true, true, false, 1.0 },
        { "loading, not busy", true, true, false, true, 1.0 },
        { "idle", true, true, false, false, 1.0 },
        { "proxy without record", true, false, false, false, 0.0 },
        { "no proxy", false, false, false, false, 0.0 },
    };
    // Beside a device that is done: the mean of the two shares.
    device ("Done", 0x61);
    for (const auto& k : cases)
    {
        // Declared before the physical device that points to it, so it is destroyed after that
        // device.
        std::unique_ptr<XDeviceProxy> proxy;
        if (k.proxy)
        {
            proxy = std::make_unique<morixtest::fakes::FakeDeviceProxy> (k.record ? new XDeviceID() : nullptr);
            if (k.busy)
                proxy->XgetDeviceID()->XsetStateMessage (0.25, "Loading");
            proxy->XsetPushInProgress (k.loading);
        }
        morixtest::fakes::FakePhysicalDevice physical (proxy.get());
        // The project takes the new device over with XaddChild, so it stays in the project after
        // this pass.
        auto* d = new FakeProjectDevice();
        d->XobjectInitialize();
        d->XsetName (k.what);
        d->mapTo (&physical, 0x60);
        project->XaddChild (d);
        goOnlineWith (0);
        ASSERT_EQ (panel->XgetMonitoredDevices().size(), 2) << k.what;
        panel->XphysicalDeviceFlagsChanged (&physical);
        // The finished device adds 1.0. A share of 0.25 gives (0.25 + 1.0) / 2 = 0.625, and a
        // share of 0 gives 0.5.
        EXPECT_DOUBLE_EQ (panel->XgetProgress(), (k.share + 1.0) / 2.0) << k.what;

        // The case's device is left out of the next loads.
        panel->xgoOnline (false, false);
        // Without the target flag the device is no longer loaded, so the next pass again monitors
        // two devices and not three.
        d->targetFlag = false;
    }
}

// While monitoring, a report reads again the share of the device that
// reports; a share that changes with no report of its device (its load flag,
// its proxy let go of) shows at the next report of any device.
TEST_F (ProjectPanel, progress_follows_each_report_and_the_changes_no_report_announces)
{
    device ("A", 0x81);
    device ("B", 0x82);
    device ("C", 0x83);
    goOnlineWith (0);
    ASSERT_TRUE (panel->XisMonitoring());
    ASSERT_EQ (panel->XgetMonitoredDevices().size(), 3);
    // Sets the device's fraction and then calls the panel's report handler directly, so each step
    // takes effect at once and in a known order.
    auto load = [this] (int index, double fraction) {
        proxyOf (index).XsetPushInProgress (true);
        proxyOf (index).XgetDeviceID()->XsetStateMessage (fraction, "Loading");
        panel->XphysicalDeviceFlagsChanged (physicalOf (index));
    };
    panel->XphysicalDeviceFlagsChanged (physicalOf (2));
    // No device is loading yet, so each share is 1.0 although none of them is ready: the progress
    // measures load fractions, not readiness.
    EXPECT_DOUBLE_EQ (panel->XgetProgress(), 1.0);

    load (0, 0.5);
    // 2.5 / 3, about 0.83. The next two steps give 1.75 / 3 and 2.0 / 3; each report changes only
    // the share of its own device.
    EXPECT_DOUBLE_EQ (panel->XgetProgress(), (0.5 + 1.0 + 1.0) / 3.0);
    load (1, 0.25);
    EXPECT_DOUBLE_EQ (panel->XgetProgress(), (0.5 + 0.25 + 1.0) / 3.0);
    load (0, 0.75);
    EXPECT_DOUBLE_EQ (panel->XgetProgress(), (0.75 + 0.25 + 1.0) / 3.0);

    // A's load ends without a report of A: B's next report counts A complete.
    proxyOf (0).XsetPushInProgress (false);
    panel->XphysicalDeviceFlagsChanged (physicalOf (1));
    EXPECT_DOUBLE_EQ (panel->XgetProgress(), (1.0 + 0.25 + 1.0) / 3.0);

    // C lets go of its proxy: it counts 0 from the next report, whoever sends it.
    physicalOf (2)->XdetachFromProxies();
    panel->XphysicalDeviceFlagsChanged (physicalOf (1));
    // The lost proxy takes C from 1.0 to 0.0: 1.25 / 3, about 0.42.
    EXPECT_DOUBLE_EQ (panel->XgetProgress(), (1.0 + 0.25 + 0.0) / 3.0);
    // A report that names no device is accepted and leaves the shares as they are.
    panel->XphysicalDeviceFlagsChanged (nullptr);
    EXPECT_DOUBLE_EQ (panel->XgetProgress(), (1.0 + 0.25 + 0.0) / 3.0);
}

// The ready steps run in project order. A passes, B fails, and C is not asked any more although it
// is ready; the fourth device is left out because it is not in use.
TEST_F (ProjectPanel, every_ready_device_in_use_runs_its_online_ready_step_until_the_first_failure)
{
    auto& a = device ("A", 0x71);
    auto& b = device ("B", 0x72);
    auto& c = device ("C", 0x73);
    auto& offline = device ("Offline", 0x74);
    juce::ignoreUnused (a, c);
    networks[3]->setOnline (false);   // not in use: not asked
    b.readyPasses = false;
    for (int i = 0; i < 4; ++i)
        proxyOf (i).XsetStatusValue (1);
    offline.targetFlag = false;
    goOnlineWith (0);
    EXPECT_EQ (journalWith ("ready"), (std::vector<juce::String> { "ready A", "ready B" }));
    // A failed ready step does not undo the load: the proxy manager is switched online all the
    // same.
    EXPECT_TRUE (XDSPProxyManager::getInstance().XisManagerOnline());
}

// A ready step that could not be done is a notice and not a failure: the panel stays online and
// shows the device's text once, when the load has ended.
TEST_F (ProjectPanel, a_ready_step_not_done_is_told_once_the_load_ends)
{
    auto& d = device ("Dante Box", 0x75);
    d.readyPasses = false;
    d.prepareMessage = "Dante settings (channel names and routing) were not sent to Dante Box: set them with the Dante Controller software.\n";
    proxyOf (0).XsetStatusValue (1);
    goOnlineWith (0);
    EXPECT_TRUE (panel->XisOnline());
    EXPECT_FALSE (panel->XisMonitoring());
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], warning (d.prepareMessage));
}

TEST_F (ProjectPanel, the_proxy_manager_reads_at_the_period_setting_in_seconds_or_5000_ms)
{
    struct Case
    {
        int seconds, milliseconds;
    };
    // The setting counts seconds: 3 gives 3000 ms and 12 gives 12000. Zero and negative values
    // fall back to 5000.
    for (const auto& k : { Case { 3, 3000 }, Case { 0, 5000 }, Case { -2, 5000 }, Case { 12, 12000 } })
    {
        XSystemSettings::XgetSystemSettings().thirdPartyPeriodicRead = k.seconds;
        // Switched off first, so that finding the manager online afterwards is the work of this
        // pass and not of the one before.
        XDSPProxyManager::getInstance().XsetManagerOnline (false);
        // No device is monitored here. An empty list counts as ready, so the check succeeds at
        // once and switches the manager on with the period just set.
        panel->xstartMonitorDevieList();
        EXPECT_TRUE (panel->xcheckMonitoredDeviceReady());
        EXPECT_TRUE (XDSPProxyManager::getInstance().XisManagerOnline());
        EXPECT_EQ (XDSPProxyManager::getInstance().XgetReadCountdown(), k.milliseconds) << k.seconds;
        panel->xstopMonitorDevieList();
    }
}

// Each refused call writes one line and changes nothing. The expected list is compared as a whole,
// so a further line from one of the accepted calls would fail the test too.
TEST_F (ProjectPanel, refusals_write_their_lines)
{
    panel->xgoOnline (false, true);
    panel->xstopMonitorDevieList();
    // Returns true even when nothing is monitored; the line in the log is the only sign that the
    // call came at the wrong time.
    EXPECT_TRUE (panel->xcheckMonitoredDeviceReady());
    // Accepted, and the start and the clearing after it are refused because of it. The stop that
    // follows is in order and writes nothing.
    panel->xstartMonitorDevieList();
    panel->xstartMonitorDevieList();
    panel->xclearDeviceMonitorList();
    panel->xstopMonitorDevieList();
    panel->xgoOnline (true, true);
    panel->xgoOnline (true, true);
    // The line names the preset, which is the item less 1: item 202 is preset 201, one past the
    // last valid value of 200.
    panel->XtitleComboBoxActionHandler (202);
    EXPECT_EQ (lines ("ERROR"), (std::vector<std::string> {
                                    "XProjectEditorPanel::xgoOnline: Already in the same mode. Abort! Mode is :Offline",
                                    "XProjectEditorPanel::xstopMonitorDevieList: Monitoring NOT started! Error!",
                                    "XProjectEditorPanel::xcheckMonitoredDeviceReady: Monitoring NOT started! Error!",
                                    "XProjectEditorPanel::xstartMonitorDevieList: Monitoring already started! Error!",
                                    "XProjectEditorPanel::xclearDeviceMonitorList: Monitoring in progress! Cannot clear list! Error!",
                                    "XProjectEditorPanel::xgoOnline: Already in the same mode. Abort! Mode is :Online",
                                    "XProjectEditorPanel::XtitleComboBoxActionHandler: Invalid presetID :201" }));
}

TEST_F (ProjectPanel, the_button_while_loading_asks_168_and_yes_goes_offline_without_the_save_question)
{
    device ("Slow", 0x81);
    goOnlineWith (0);
    ASSERT_TRUE (panel->XisMonitoring());

    // Answer 0 leaves everything as it was: the load goes on and its devices stay monitored.
    answers = { 0 };
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_ONLINE);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], box (XgetUIText (85), XgetMessageText (168), XgetUIText (81) + "," + XgetUIText (82)));
    EXPECT_TRUE (panel->XisOnline());
    EXPECT_TRUE (panel->XisMonitoring());

    answers = { 1 };
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_ONLINE);
    // The count includes the first question. Question 173 about saving does not follow, because
    // the load never finished.
    EXPECT_EQ (boxes.size(), 2u);   // 168 again, nothing more
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_FALSE (panel->XisMonitoring());
    EXPECT_FALSE (physicalOf (0)->XhasStatusListener (panel.get()));
    // Reading values back from the devices for saving shows in the journal as "prepare"; breaking
    // off a load must not do that.
    EXPECT_TRUE (journalWith ("prepare").empty());
}

TEST_F (ProjectPanel, going_online_while_a_monitor_runs_shows_85_and_stops_it)
{
    // Started by hand, which puts the panel in a state normal use does not reach: monitoring while
    // offline.
    panel->xstartMonitorDevieList();
    panel->xgoOnline (true, true);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], warning (XgetMessageText (85)));
    // The refusal also stops the monitor it found, so the next attempt is not blocked by the same
    // thing.
    EXPECT_FALSE (panel->XisMonitoring());
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_FALSE (panel->XisPreparing());
}

TEST_F (ProjectPanel, going_offline_asks_173_save_discard_or_cancel)
{
    struct Case
    {
        int answer;
        bool offline, saved;
    };
    // The answers follow the buttons: 1 saves and goes offline, 2 goes offline without saving, 0
    // cancels and stays online.
    for (const auto& k : { Case { 0, false, false }, Case { 2, true, false }, Case { 1, true, true } })
    {
        // Adding the answer gives each pass its own device address, because the devices of earlier
        // passes stay in the project.
        device ("Hall", 0x90 + (juce::uint64) k.answer);
        // The device just added is the last one; making it ready lets the load finish at once.
        proxyOf ((int) networks.size() - 1).XsetStatusValue (1);
        goOnlineWith (0);
        ASSERT_TRUE (panel->XisOnline());
        // The button asks question 173 only after the load has ended; during a load it asks 168
        // instead.
        ASSERT_FALSE (panel->XisMonitoring());
        boxes.clear();
        FakeDeviceOperations::journal.clear();
        // Cleared after going online, so a modified project below can only come from saving the
        // devices' values into it.
        project->XsetModified (false);
        answers = { k.answer };
        panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_ONLINE);
        ASSERT_EQ (boxes.size(), 1u) << k.answer;
        EXPECT_EQ (boxes[0], box (XgetUIText (85), XgetMessageText (173),
                                  XgetUIText (937) + "," + XgetUIText (938) + "," + XgetUIText (80)));
        EXPECT_EQ (panel->XisOnline(), ! k.offline) << k.answer;
        EXPECT_EQ (! journalWith ("prepare").empty(), k.saved) << k.answer;
        EXPECT_EQ (project->XisModified(), k.saved) << k.answer;
        if (k.offline)
        {
            // A cancelled switch is brought offline at the end without a question, so the next
            // pass starts in design mode.
            EXPECT_FALSE (XDSPProxyManager::getInstance().XisManagerOnline());
            EXPECT_EQ (panel->XgetMode(), 0);
        }
        else
            panel->xgoOnline (false, false);
    }
}

TEST_F (ProjectPanel, going_offline_releases_the_generic_protocols_and_the_lua_drivers_unless_cancelled)
{
    // What a push registers for a device driven by another maker's protocol
    // and for one driven by a Lua driver, each at its control address.
    auto* generic = XGenericDSPService::getInstance();
    ASSERT_NE (generic, nullptr);
    const auto definition = XUtility::XreadXmlText ("<DEFINITION ID=\"2000100\" NAME=\"Projector\" MANUFACTURER=\"Acme\" "
                                                    "TRANSPORT=\"0\" REMOTE_PORT=\"45000\"/>", "protocol");
    ASSERT_NE (definition, nullptr);
    XGenericProtocolDescription protocol;
    protocol.XloadXML (*definition);
    XLuaDeviceDriverDefinition driver;
    XDeviceGenericParameterID driverValues;
    // Whatever a failed check leaves registered goes before the protocol and driver do.
    const std::unique_ptr<void, std::function<void (void*)>> release (this, [generic] (void*) {
        generic->XresetGenericProtocolProcessing();
        XLuaDeviceDriverManager::XdeleteInstance();
    });
    // Fetches the manager on each call, since the guard above deletes that instance at the end.
    const auto drivers = [] { return XLuaDeviceDriverManager::getInstance()->XgetNumProcessors(); };

    struct Case
    {
        int answer;
        bool released;
    };
    // Cancelling must keep both registrations, because the project is still online and using them.
    // Leaving with or without saving must drop both.
    for (const auto& k : { Case { 0, false }, Case { 2, true }, Case { 1, true } })
    {
        device ("Hall", 0xB0 + (juce::uint64) k.answer);
        proxyOf ((int) networks.size() - 1).XsetStatusValue (1);
        goOnlineWith (0);
        ASSERT_TRUE (panel->XisOnline());
        juce::String error;
        // Registered by the test itself after going online: the fake devices' pushes do not do it.
        ASSERT_TRUE (generic->XregisterGenericProtocolProcessing ("127.0.0.1", &protocol, nullptr, error)) << error;
        ASSERT_TRUE (XLuaDeviceDriverManager::getInstance()->XregisterDeviceDriver ("127.0.0.2", &driver, &driverValues, error))
            << error;
        ASSERT_EQ (generic->XgetNumRegisteredProtocols(), 1);
        ASSERT_EQ (drivers(), 1);

        answers = { k.answer };
        panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_ONLINE);
        EXPECT_EQ (panel->XisOnline(), ! k.released) << k.answer;
        EXPECT_EQ (generic->XgetNumRegisteredProtocols(), k.released ? 0 : 1) << k.answer;
        EXPECT_EQ (drivers(), k.released ? 0 : 1) << k.answer;
        // The lookup by address has to agree with the count: no processor may be found once the
        // drivers are released.
        EXPECT_EQ (XLuaDeviceDriverManager::getInstance()->XgetDeviceDriverProcessor ("127.0.0.2") == nullptr, k.released)
            << k.answer;
        if (! k.released)
        {
            // Still online with both in place; offline without the question releases them too.
            panel->xgoOnline (false, false);
            EXPECT_EQ (generic->XgetNumRegisteredProtocols(), 0);
            EXPECT_EQ (drivers(), 0);
        }
    }
}

// Saving fails on the way offline. The panel stays online so that no values are lost, but the
// proxy manager has been switched off by then and stays off.
TEST_F (ProjectPanel, a_failed_offline_switch_stays_online_with_the_manager_offline_and_a_retry_succeeds)
{
    auto& d = device ("Hall", 0xA1);
    proxyOf (0).XsetStatusValue (1);
    goOnlineWith (0);
    ASSERT_TRUE (XDSPProxyManager::getInstance().XisManagerOnline());
    boxes.clear();
    d.preparePasses = false;
    d.prepareMessage = "\nHall values unreadable";
    answers = { 1 };
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_ONLINE);
    ASSERT_EQ (boxes.size(), 2u);
    // The first box is the question, the second the failure: message 9 followed by the device's
    // own text.
    EXPECT_EQ (boxes[1], warning (XgetMessageText (9) + "\nHall values unreadable"));
    EXPECT_TRUE (panel->XisOnline());
    EXPECT_FALSE (XDSPProxyManager::getInstance().XisManagerOnline());
    EXPECT_EQ (panel->XgetStatusLabel().getParentComponent(), nullptr);

    d.preparePasses = true;
    // The retry asks the question afresh, so an answer is provided again. It works although the
    // manager is already offline.
    answers = { 1 };
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_ONLINE);
    EXPECT_FALSE (panel->XisOnline());
}

// The timer has not fired when the panel goes offline. It must be stopped, or the preparation
// would open the go-online dialog in design mode.
TEST_F (ProjectPanel, going_offline_while_the_preparation_is_pending_cancels_it)
{
    panel->xgoOnline (true, true);
    answers = { 2 };
    panel->xgoOnline (false, true);
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_FALSE (panel->XisPreparing());
}

TEST_F (ProjectPanel, the_preset_choice_recalls_stores_and_tells)
{
    // For this scope the factory treats the test's device as the older DSP class. The next ASSERT
    // confirms that, because the recall has to find the device through its class.
    auto registration = morixtest::fakes::ScopedClassRegistration::withCreator<RecallingDevice, XPhysicalDevice> (
        XClassKey::XHalvorinDSPDevice);
    auto* dsp = new RecallingDevice();
    dsp->XobjectInitialize();
    ASSERT_TRUE (XObjectFactory::XisOfClass (*dsp, XClassKey::XHalvorinDSPDevice));
    project->XaddChild (dsp);
    auto* presets = project->XgetPresetContainer();
    presets->XsetModified (false);
    project->XsetModified (false);

    struct Case
    {
        bool online;
        int item;
        bool passes;
        const char* recall;   // "" none
        int message;          // 0 none
        bool warning;
    };
    // Item numbers are presets plus 1: item 5 recalls preset 4 and item 8 preset 7. Items of 0 or
    // less do nothing, and item 201 means none: it is stored as 200 without a recall or a message.
    // Each mode has its own pair of messages, the higher number of the pair for a failure.
    const Case cases[] = {
        { false, 0, true, "", 0, false },      { false, -3, true, "", 0, false },
        { false, 5, true, "design 4", 96, false }, { false, 5, false, "design 4", 98, true },
        { true, 8, true, "online 7", 95, false },  { true, 8, false, "online 7", 97, true },
        { false, 201, true, "", 0, false },    { true, 201, true, "", 0, false },
    };
    for (const auto& k : cases)
    {
        // Switches only when the mode differs, because asking for the mode the panel already has
        // is refused.
        if (panel->XisOnline() != k.online)
        {
            if (! k.online)
                answers = { 2 };   // Discard
            panel->xgoOnline (k.online, true);
        }
        boxes.clear();
        dsp->recalls.clear();
        dsp->passes = k.passes;
        // A marker value none of the items stands for, so a failed recall that stored its preset
        // anyway would be noticed.
        presets->XsetLastOnlinePreset (50);
        panel->XtitleComboBoxActionHandler (k.item);
        const std::string recall = k.recall;
        EXPECT_EQ (dsp->recalls, recall.empty() ? std::vector<std::string>() : std::vector<std::string> { recall }) << k.item;
        if (k.message == 0)
            EXPECT_TRUE (boxes.empty()) << k.item;
        else
        {
            ASSERT_EQ (boxes.size(), 1u) << k.item;
            const auto message = XgetMessageText (k.message);
            EXPECT_EQ (boxes[0], k.warning ? warning (message) : box (XgetUIText (83), message, XgetUIText (79)));
        }
        // A preset is remembered only after a recall that worked, and under the mode it was made
        // in. Item 201 passes here too and is stored as 200.
        if (k.item > 0 && k.passes)
        {
            if (k.online)
                EXPECT_EQ (presets->XgetLastOnlinePreset(), k.item - 1);
            else
                EXPECT_EQ (presets->XgetLastOfflinePreset(), k.item - 1);
        }
        if (! k.passes)
            EXPECT_EQ (presets->XgetLastOnlinePreset(), 50);
    }
}

TEST_F (ProjectPanel, the_same_design_preset_twice_recalls_twice_and_marks_modified_once)
{
    auto* presets = project->XgetPresetContainer();
    // Starts from the value for none, so the first choice of item 4, which is preset 3, is a real
    // change.
    presets->XsetLastOfflinePreset (200);
    presets->XsetModified (false);
    project->XsetModified (false);
    panel->XtitleComboBoxActionHandler (4);
    EXPECT_TRUE (presets->XisModified());
    EXPECT_TRUE (project->XisModified());
    // With both marks cleared, they may come back only if the preset differs from the stored one.
    // Choosing the same one again recalls it, as the second message shows, but marks nothing.
    presets->XsetModified (false);
    project->XsetModified (false);
    panel->XtitleComboBoxActionHandler (4);
    EXPECT_FALSE (presets->XisModified());
    EXPECT_FALSE (project->XisModified());
    EXPECT_EQ (boxes.size(), 2u);   // message 96 each time
}

TEST_F (ProjectPanel, the_preset_list_follows_the_presets_and_the_panel_joins_the_project_once)
{
    auto* presets = project->XgetPresetContainer();
    EXPECT_TRUE (project->XgetProject3rdPartyConfigListeners().contains (panel.get()));
    // Counted as well as looked up, so that joining the list twice would fail.
    EXPECT_EQ (project->XgetProject3rdPartyConfigListeners().size(), 1);
    ASSERT_TRUE (presets->XaddProjectPresetData (2, "Evening", false));
    presets->XnotifyPresetListeners();
    auto& selector = bar().XgetPresetSelector();
    EXPECT_EQ (selector.getNumItems(), 2);
    // The text counts from 1 while the container counts from 0: preset 2 is shown as (3). It is
    // the second of two items.
    EXPECT_EQ (selector.getItemText (1), "(3) - Evening");

    // The panel leaves the lists when it goes.
    panel.reset();
    EXPECT_TRUE (project->XgetProject3rdPartyConfigListeners().isEmpty());
    // Nothing is compared here: the call must simply not reach the panel that was just destroyed.
    presets->XnotifyPresetListeners();
}

TEST_F (ProjectPanel, a_change_of_the_editor_shows_the_save_button)
{
    // The bar may have no such button, a hidden one or one that has been removed; the three
    // conditions cover each way of not showing it.
    const auto shown = [this] { auto* b = bar().XgetSaveButton(); return b != nullptr && b->isVisible() && b->getParentComponent() != nullptr; };
    bar().XhideButton (XBaseTitleBarPanel::XBUTTON_SAVE);
    ASSERT_FALSE (shown());
    // Delivered synchronously, so the result can be checked without running the message loop.
    panel->XgetEditor()->sendSynchronousChangeMessage();
    EXPECT_TRUE (shown());
}

TEST_F (ProjectPanel, the_tile_button_shows_for_2_to_4_open_panels_none_maximised)
{
    std::vector<std::unique_ptr<editorpaneltest::ChildContainer>> containers;
    // The panel receives a plain pointer to the container. Holding each one by unique_ptr keeps
    // its address fixed while the vector grows.
    const auto open = [&] (int id)
    {
        containers.push_back (std::make_unique<editorpaneltest::ChildContainer>());
        containers.back()->XsetName ("Box " + juce::String (id));
        containers.back()->XsetContainerSize (300, 200);
        panel->XeditContainerRequest ((juce::uint16) id, 0, containers.back().get(), 0);
    };
    const auto shownOnBar = [] (juce::Component* b) { return b != nullptr && b->isVisible() && b->getParentComponent() != nullptr; };
    const auto tileShown = [&] { return shownOnBar (bar().XgetTileButton()); };
    const auto resumeShown = [&] { return shownOnBar (bar().XgetTileResumeButton()); };

    // Indexed by the number of open panels less 1: one panel leaves nothing to tile, and five are
    // too many.
    const bool expected[] = { false, true, true, true, false };
    for (int n = 1; n <= 5; ++n)
    {
        open (n);
        EXPECT_EQ (tileShown(), expected[n - 1]) << n;
        EXPECT_FALSE (resumeShown());
    }
    // Closing one of five leaves four.
    panel->XpanelCloseHandler (panel->XgetChildEditorPanel (5));
    EXPECT_TRUE (tileShown());
    // A maximised child hides it.
    panel->XgetChildEditorPanel (1)->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_MAXIMISE);
    // The child's maximise is handled by the child alone here, so the buttons are brought up to
    // date by an explicit call, as they are again after the restore.
    panel->xupdateTileButtons();
    EXPECT_FALSE (tileShown());
    panel->XgetChildEditorPanel (1)->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_RESTORE);
    panel->xupdateTileButtons();
    ASSERT_TRUE (tileShown());

    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_TILE);
    EXPECT_TRUE (panel->XareChildPanelsTiled());
    EXPECT_TRUE (panel->XgetChildEditorPanel (2)->XisTiled());
    // Tiling exchanges the two buttons: the one for tiling gives way to the one that undoes it,
    // and back again on resume.
    EXPECT_FALSE (tileShown());
    EXPECT_TRUE (resumeShown());
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_TILE);   // already tiled: nothing
    EXPECT_TRUE (panel->XareChildPanelsTiled());

    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_RESUME_TILE);
    EXPECT_FALSE (panel->XareChildPanelsTiled());
    EXPECT_FALSE (panel->XgetChildEditorPanel (2)->XisTiled());
    EXPECT_TRUE (tileShown());
    EXPECT_FALSE (resumeShown());
    // The containers are locals of this test and would go before the fixture's panel does.
    // Destroying the panel first means its editors never outlive what they show.
    panel.reset();
}

TEST_F (ProjectPanel, the_canvas_covers_the_panel_and_the_children_with_room)
{
    window->setSize (1600, 1200);
    panel->setSize (1500, 1100);
    // The canvas is smaller than the panel by 4 across and 32 down: 1500 - 4 = 1496 and 1100 - 32
    // = 1068. With no children it is exactly the minimum size.
    EXPECT_EQ (project->XgetMinimumWidth(), 1496);
    EXPECT_EQ (project->XgetMinimumHeight(), 1068);
    EXPECT_EQ (project->XgetContainerWidth(), 1496);
    EXPECT_EQ (project->XgetContainerHeight(), 1068);
    auto& far = device ("Far", 0xB1);
    far.XsetBounds (1500, 1100, 100, 100);
    panel->setSize (1000, 700);
    // The device ends at 1500 + 100 = 1600 across and 1100 + 100 = 1200 down. The canvas reaches
    // 300 and 200 beyond that, to 1900 and 1400, although the panel itself has become smaller.
    EXPECT_EQ (project->XgetContainerWidth(), 1900);
    // The panel is now 1000 wide, which by itself would give 996; the earlier 1496 is kept.
    EXPECT_EQ (project->XgetContainerHeight(), 1400);
    // The minimum only grows.
    EXPECT_EQ (project->XgetMinimumWidth(), 1496);
}
