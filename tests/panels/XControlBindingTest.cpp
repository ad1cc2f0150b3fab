// A control's proxies and modules: binding, the online state from proxy
// changes, values from the module, mode switches, subscriptions, reads and
// the graph view settings.
#include "core/app/XResources.h"
#include "dsp/XDSPModuleComponent.h"
#include "proxies/XDSPProxyManager.h"
#include "support/ListenerWalkTable.h"
#include "support/fakes/FakeCompilableModules.h"
#include "ValuePathSupport.h"
#include <thread>

using namespace controltest;
using namespace valuepath;

namespace
{
    // Online and ready vary separately because the rules look at them separately. In the table
    // below each proxy of a case has a different value, so the value a control takes shows which
    // proxy it came from.
    struct ProxyState { bool online, ready; int value; };
}

// Covers what a control does when one of its proxies reports a change: which proxy decides the
// online flag, which one gives the value, and what the views hear.
TEST_F (ValuePath, proxy_change_decision_table)
{
    struct Case
    {
        const char* name;
        bool toAll, alwaysOnline, flagBefore;
        std::vector<ProxyState> proxies;
        // Index of the proxy that reports the change; it need not be the one whose value is taken.
        int sender;
        bool flagAfter;
        int value;                              // taken from the proxy that counts
        // Calls in the order the view gets them. An online call is expected only where the flag
        // changes, and it comes before the value.
        std::vector<std::string> told;
    };
    // With to-all, the first online proxy counts, ready or not: the second one, 50, is taken
    // although the third is ready. If none is online, the last one gives the value. A control that
    // is already online looks at the sender alone, so the offline second proxy does not matter in
    // "already online". A control that is offline with several proxies goes through them and stops
    // at the first that is not ready, giving 50 in "several, one not ready"; when all are ready it
    // ends with the last one's value.
    const Case cases[] = {
        { "to all: the first online one", true, false, false, { { false, false, 25 }, { true, false, 50 }, { true, true, 75 } }, 0, true, 50, { "online:on", "value" } },
        { "to all: none online, the last", true, false, true, { { false, false, 25 }, { false, true, 50 } }, 0, false, 50, { "online:off", "value" } },
        { "always online", false, true, false, { { false, false, 25 } }, 0, true, 25, { "online:on", "value" } },
        { "one ready proxy", false, false, false, { { true, true, 25 } }, 0, true, 25, { "online:on", "value" } },
        { "one proxy not ready", false, false, true, { { true, false, 25 } }, 0, false, 25, { "online:off", "value" } },
        { "already online", false, false, true, { { true, true, 25 }, { false, false, 50 } }, 0, true, 25, { "value" } },
        { "several, one not ready", false, false, false, { { true, true, 25 }, { true, false, 50 }, { false, false, 75 } }, 0, false, 50, { "value" } },
        { "several, all ready", false, false, false, { { true, true, 25 }, { true, true, 50 } }, 0, true, 50, { "online:on", "value" } },
        { "sender offline", false, false, true, { { true, true, 25 }, { false, false, 50 } }, 1, false, 50, { "online:off", "value" } },
    };
    for (const auto& c : cases)
    {
        // Adds the case name to each failure, since the checks below are the same lines for all
        // rows.
        SCOPED_TRACE (c.name);
        FakeControl control;
        std::vector<FakeDSPBernowProxy*> held;
        for (int i = 0; i < (int) c.proxies.size(); ++i)
            held.push_back (addOwn (control, LEVEL, i));
        control.XsetToAllDevices (c.toAll);
        ASSERT_TRUE (control.xremapAllDSPProxy());
        for (int i = 0; i < (int) held.size(); ++i)
        {
            // States and values are set after binding, so what the binding itself took from the
            // proxies does not decide the result.
            held[(size_t) i]->setOnlineAndReady (c.proxies[(size_t) i].online, c.proxies[(size_t) i].ready);
            held[(size_t) i]->setValue (c.proxies[(size_t) i].value);
        }
        // Set after the binding as well, because binding works out the online flag itself and
        // would overwrite flagBefore.
        control.putAlwaysOnline (c.alwaysOnline);
        control.putOnline (c.flagBefore);
        RecordingControlView view;
        // Added last, so the recorded calls do not include those made while binding.
        control.XaddControlComponentListener (&view);

        // Called directly rather than through a change message, so the result is there on return
        // and the sender is exactly the one in the row.
        control.changeListenerCallback (held[(size_t) c.sender]);
        EXPECT_EQ (control.XisOnline(), c.flagAfter);
        EXPECT_EQ (control.XgetCurrentValue(), c.value);
        EXPECT_EQ (view.calls, c.told);
    }

    // Online disable: the views are told disabled whatever the state.
    FakeControl disabled;
    auto* proxy = bindOwn (disabled, LEVEL, 0, false, false);
    disabled.putOnlineDisable (true);
    RecordingControlView view;
    disabled.XaddControlComponentListener (&view);
    proxy->setOnlineAndReady (true, true);
    disabled.changeListenerCallback (proxy);
    // The control's own flag does go on; just the state handed to the views is held back. Code
    // that needs the real state must ask the control.
    EXPECT_TRUE (disabled.XisOnline());
    // Looks at the first call only, since a value call may follow the online call.
    EXPECT_EQ (view.calls.front(), "online:off");
}

// Two cases where the callback must leave the control alone: in offline mode, which is logged, and
// for a sender that is not one of its proxies, which is silent.
TEST_F (ValuePath, proxy_changes_offline_and_from_other_broadcasters)
{
    FakeControl control;
    auto* proxy = bindOwn (control, LEVEL);
    proxy->setValue (50);
    RecordingControlView view;
    control.XaddControlComponentListener (&view);

    // Mode 0 takes values from a module, so a proxy change arriving now does not belong there.
    control.XsetDataValueMode (0);
    log.clear();
    control.changeListenerCallback (proxy);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        error ("XControlBaseComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!") }));
    // The proxy holds 50, so a value still at 0 shows that it was not taken.
    EXPECT_EQ (control.XgetCurrentValue(), 0);

    control.XsetDataValueMode (1);
    // A plain broadcaster, so that the sender is no proxy at all.
    juce::ChangeBroadcaster other;
    control.changeListenerCallback (&other);
    // The view has been listening since before the first callback, so this covers the refused
    // offline update too.
    EXPECT_TRUE (view.calls.empty());
    EXPECT_EQ (control.XgetCurrentValue(), 0);
}

// A worker applies device values while the message thread takes them.
TEST_F (ValuePath, a_worker_changing_the_proxy_value_while_the_control_takes_it)
{
    FakeControl control;
    auto* proxy = bindOwn (control, LEVEL);
    // Being constexpr, it can be used inside the lambda without a capture.
    constexpr int rounds = 2000;
    std::thread worker ([proxy]
    {
        // The values run from -100 to 99 and repeat every 200 rounds.
        for (int i = 1; i <= rounds; ++i)
            proxy->XsetValueFromNetwork (juce::var (i % 200 - 100));
    });
    // Nothing is checked inside the loop: the threads interleave freely, so any value the worker
    // has set so far may turn up.
    for (int i = 0; i < rounds; ++i)
        control.changeListenerCallback (proxy);
    // After the join the worker's last write is complete and visible to this thread.
    worker.join();
    // The loop may have finished before the worker did, so one more take is needed to get the
    // final value.
    control.changeListenerCallback (proxy);
    // The last round is 2000, and 2000 % 200 is 0, so the expected value is -100.
    EXPECT_EQ (control.XgetCurrentValue(), rounds % 200 - 100);
    EXPECT_EQ (control.XgetCurrentVariant(), proxy->XcopyValue());
}

// Runs the shared listener checks against a control's view list, once for value calls and once for
// online calls. Views may remove themselves or others while being called.
TEST_F (ValuePath, views_are_told_last_first_and_once_whatever_their_calls_remove)
{
    // Both callbacks report the same id, so one probe type serves both walks.
    struct Probe : XControlComponentListener
    {
        Probe (int i, const listenerwalk::Told& t) : id (i), told (t) {}
        void XcontrolValueChanged (XControlBaseComponent*) override { told (id); }
        void XcontrolOnlineStateChanged (XControlBaseComponent*, bool) override { told (id); }
        const int id;
        // A reference, so whatever owns the Told must outlive the probe.
        const listenerwalk::Told& told;
    };
    FakeControl control;
    // The walk knows nothing about controls; it works through the four functions set below: make a
    // listener, add it, remove it, and set off one round of calls.
    listenerwalk::Walk<XControlComponentListener> value;
    value.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<Probe> (id, told); };
    value.add = [&] (XControlComponentListener* l) { control.XaddControlComponentListener (l); };
    value.remove = [&] (XControlComponentListener* l) { control.XremoveControlComponentListener (l); };
    value.run = [&] { control.XrefreshValueForms(); };
    listenerwalk::check (value);

    // A copy with the same control behind its captured references. Only the trigger changes:
    // refreshing the binding tells the online state where the first walk told values.
    auto online = value;
    online.run = [&] { control.XrefreshBinding(); };
    listenerwalk::check (online);
    // Both walks used this control, so none of their probes may still be registered.
    EXPECT_EQ (control.XgetNumControlComponentListeners(), 0);
}

// A proxy is shared by the controls bound to the same parameter and counts them. The first half
// follows that count from binding to the last release, the second half the online state that
// binding leaves behind.
TEST_F (ValuePath, binding_counts_uses_and_sets_the_online_state)
{
    // The flag is static and could still be set from earlier work, so it is cleared before
    // anything is released here.
    XDSPProxyManager::XclearProxyReleasedFlag();
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto first = std::make_unique<FakeControl>();
    auto* proxy = bindOwn (*first, LEVEL);
    EXPECT_EQ (proxy->XgetUseCount(), 1);
    EXPECT_TRUE (proxy->XisControlListening());
    EXPECT_TRUE (first->XisOnline());

    FakeControl second;
    // The same parameter as the first control's, which leads the second control to the same proxy.
    auto sameParameter = ownId (LEVEL);
    second.XaddDSPParameterID (sameParameter);
    ASSERT_TRUE (second.xremapAllDSPProxy());
    EXPECT_EQ (proxy->XgetUseCount(), 2);
    ASSERT_TRUE (second.xremapAllDSPProxy());   // rebinding releases first
    EXPECT_EQ (proxy->XgetUseCount(), 2);

    // Destroying a control gives back its use without an explicit release.
    first.reset();
    EXPECT_EQ (proxy->XgetUseCount(), 1);
    // One user remains. The flag is set by the release that brings the count to 0, not by each
    // release.
    EXPECT_FALSE (XDSPProxyManager::XisProxyReleasedFlagSet());
    second.XreleaseAllDSPProxy();
    EXPECT_EQ (proxy->XgetUseCount(), 0);
    EXPECT_TRUE (XDSPProxyManager::XisProxyReleasedFlagSet());
    EXPECT_TRUE (second.XgetHeldProxies().isEmpty());

    // Online rules at the end of the binding, each told to the views.
    struct Case { bool toAll, alwaysOnline, onlineDisable; std::vector<std::pair<bool, bool>> states; bool online; const char* told; };
    // The pairs are online and ready. Without options each proxy must be ready, so one that is not
    // turns the control off. With to-all, one online proxy is enough even if it is not ready,
    // while one that is ready but offline is not. With online disable the flag is on, yet the view
    // is told off.
    const Case cases[] = {
        { false, false, false, { { true, true }, { true, true } }, true, "online:on" },
        { false, false, false, { { true, true }, { true, false } }, false, "online:off" },
        { false, true, false, { { false, false } }, true, "online:on" },
        { true, false, false, { { false, false }, { true, false } }, true, "online:on" },
        { true, false, false, { { false, true } }, false, "online:off" },
        { false, false, true, { { true, true } }, true, "online:off" },
    };
    for (const auto& c : cases)
    {
        FakeControl control;
        for (int i = 0; i < (int) c.states.size(); ++i)
            addOwn (control, LEVEL, i, c.states[(size_t) i].first, c.states[(size_t) i].second);
        // The options go in before the binding, because the online rules are applied as its last
        // step.
        control.XsetToAllDevices (c.toAll);
        control.putAlwaysOnline (c.alwaysOnline);
        control.putOnlineDisable (c.onlineDisable);
        RecordingControlView view;
        control.XaddControlComponentListener (&view);
        ASSERT_TRUE (control.xremapAllDSPProxy());
        EXPECT_EQ (control.XisOnline(), c.online);
        // ASSERT, since back() on an empty vector is undefined.
        ASSERT_FALSE (view.calls.empty());
        // Only the last call counts here; the binding may tell the view other things first.
        EXPECT_EQ (view.calls.back(), c.told);
    }
}

// Separates the ids that binding passes over, still returning true, from the one that makes it
// fail.
TEST_F (ValuePath, binding_without_current_value_or_with_a_missing_proxy)
{
    FakeControl trigger;
    addOwn (trigger, TRIGGER);
    RecordingControlView view;
    trigger.XaddControlComponentListener (&view);
    // A parameter without a current value needs no proxy, so binding succeeds with nothing held.
    // The control then stays offline and its view gets no value call.
    EXPECT_TRUE (trigger.xremapAllDSPProxy());
    EXPECT_FALSE (trigger.XisOnline());
    EXPECT_TRUE (trigger.XgetHeldProxies().isEmpty());
    EXPECT_EQ (view.calls, (std::vector<std::string> { "online:off" }));

    // An id without a device is left for later; an id whose proxy cannot be
    // had stops the binding with the proxies before it kept.
    FakeControl unmapped;
    auto* mapped = addOwn (unmapped, LEVEL);
    // A device id of 0 marks the id as not yet assigned to a device.
    auto noDevice = ownId (LEVEL, 3, 0);
    unmapped.XaddDSPParameterID (noDevice);
    log.clear();
    EXPECT_TRUE (unmapped.xremapAllDSPProxy());
    ASSERT_EQ (unmapped.XgetHeldProxies().size(), 1);
    EXPECT_EQ (unmapped.XgetHeldProxies()[0], mapped);
    // Passing over an unassigned id is normal and logs nothing, unlike the failure further down.
    EXPECT_TRUE (log.lines().empty());

    // An id of a kind no proxy class is made for stops the binding after the
    // proxy before it was taken.
    FakeControl partly;
    auto* kept = addOwn (partly, LEVEL, 2);   // a key of its own
    // Derives straight from the base class, so it matches none of the known id kinds. It does
    // store a device, because an id without one would be passed over before its kind mattered.
    struct UnknownKindID : XDSPParameterID
    {
        juce::int64 device = 0;
        void XsetDevicePhysicalID (juce::int64 id) override { device = id; }
        juce::int64 XgetDevicePhysicalID() const override { return device; }
    };
    std::unique_ptr<XDSPParameterID> unknownKind = std::make_unique<UnknownKindID>();
    unknownKind->XsetDevicePhysicalID (kDevice);
    // Called for its effect: the key should be worked out before the control takes the id.
    unknownKind->XgetPackedID();
    ASSERT_TRUE (partly.XaddDSPParameterID (unknownKind));
    log.clear();
    EXPECT_FALSE (partly.xremapAllDSPProxy());
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XControlBaseComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy") }));
    // The failure does not undo the first binding: the proxy is still held and its use still
    // counted, so the control has to release it later.
    ASSERT_EQ (partly.XgetHeldProxies().size(), 1);
    EXPECT_EQ (partly.XgetHeldProxies()[0], kept);
    EXPECT_EQ (kept->XgetUseCount(), 1);
    log.clear();
    EXPECT_FALSE (partly.xremapAllDSPProxyToNewDevice (0x1234, nullptr));
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Proxy") }));
    EXPECT_EQ (kept->XgetUseCount(), 0);   // released with the old device

    // Rebound to a new device, every own-DSP id takes it.
    constexpr juce::int64 other = 0x0A0B0C0D0E02;
    // Serves only to describe the parameter when the proxy is registered. The control's own ids
    // are moved to the new device by the call below.
    auto moved = ownId (LEVEL, 0, other);
    auto* there = proxies.addBernow (other, *moved, juce::var (0), 0);
    // Index 3 matches the id that had no device, so that one finds a proxy this time.
    auto moved3 = ownId (LEVEL, 3, other);
    auto* there3 = proxies.addBernow (other, *moved3, juce::var (0), 0);
    EXPECT_TRUE (unmapped.xremapAllDSPProxyToNewDevice (other, nullptr));
    // The id that was passed over before now has a device, so rebinding to a device also completes
    // unassigned ids.
    EXPECT_EQ (unmapped.XgetParameterID (1)->XgetDevicePhysicalID(), other);
    ASSERT_EQ (unmapped.XgetHeldProxies().size(), 2);
    EXPECT_EQ (unmapped.XgetHeldProxies()[0], there);
    EXPECT_EQ (unmapped.XgetHeldProxies()[1], there3);
    // The proxy on the old device has lost its only user.
    EXPECT_EQ (mapped->XgetUseCount(), 0);
}

// Covers the path from a file to a bound proxy for an id whose device number is not stored but
// derived from its address.
TEST_F (ValuePath, a_generic_control_read_from_its_file_binds_to_its_address)
{
    // Its id names the device by the address alone: the device id comes with
    // the key, which nothing has computed yet when the control was read.
    auto control = controltest::loaded ("<COMPONENT GENERIC=\"TRUE\" MAX=\"255\" MIN=\"0\" STEP=\"1\">"
                                        "<GENERIC_CONTROL IP=\"10.77.0.18\" PROTOCOL=\"2000000\" DSP_MAX=\"255\">"
                                        "<KEY_ATTR T=\"2\" V=\"5\"/></GENERIC_CONTROL></COMPONENT>");
    auto* id = dynamic_cast<XDSPGenericParameterID*> (control->XgetParameterID (0));
    ASSERT_NE (id, nullptr);
    // Bound as it was read (the load ends with the binding).
    EXPECT_EQ (control->XgetHeldProxies().size(), 1);
    EXPECT_EQ (id->XgetDevicePhysicalID(), (juce::int64) 0x0F0000000A4D0012ll);
    // Lets go of the proxy taken during loading, so that the binding below has to look one up
    // again.
    control->XreleaseAllDSPProxy();

    // Bound again, to the proxy of that device and key, whose value it shows.
    XDSPGenericParameterID same;
    same.XcopyFrom (id);
    // Must come before the device id is read, which is worked out together with the key.
    same.XgetPackedID();
    ASSERT_EQ (same.XgetDevicePhysicalID(), (juce::int64) 0x0F0000000A4D0012ll);
    // Registered under the copy's device and key. The control can find it only if its own id leads
    // to the same pair.
    auto* proxy = proxies.add (same.XgetDevicePhysicalID(), same, juce::var (98));
    proxy->setOnlineAndReady (true, true);

    ASSERT_TRUE (control->xremapAllDSPProxy());
    ASSERT_EQ (control->XgetHeldProxies().size(), 1);
    EXPECT_EQ (control->XgetHeldProxies()[0], proxy);
    EXPECT_EQ (id->XgetDevicePhysicalID(), same.XgetDevicePhysicalID());
    EXPECT_EQ (control->XgetCurrentValue(), 98);
    EXPECT_TRUE (control->XisOnline());
}

// Takes one control through its modes: online, offline on a module, online on another device,
// reset, and back to the module. The steps build on each other, so their order matters.
TEST_F (ValuePath, module_values_modes_and_binding)
{
    FakeControl control;
    auto* proxy = bindOwn (control, LEVEL);
    // Held by pointer because the test deletes it near the end while the control is still bound to
    // it.
    auto module = std::make_unique<morixtest::fakes::FakeCompilableModule>();
    module->XobjectInitialize();
    module->makeCurrentValues().XsetValue (levelKey (0), juce::var (50));
    RecordingControlView view;
    control.XaddControlComponentListener (&view);

    // The module's value arriving online is refused with its line.
    log.clear();
    control.XcurrentValueUpdatedHandler (levelKey (0), false);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        error ("XControlBaseComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!") }));

    // One call does the whole change: it releases the proxies, sets the mode to 0, binds the
    // module and takes the module's value of 50.
    control.XswitchToOfflineModule (module.get());
    EXPECT_EQ (control.XgetDataValueMode(), 0);
    EXPECT_TRUE (control.XgetHeldProxies().isEmpty());
    EXPECT_EQ (proxy->XgetUseCount(), 0);
    EXPECT_EQ (control.XgetCurrentValue(), 50);
    // Exactly two calls, so the refused update above told the view nothing. The value comes before
    // the online state here, the other way round from a proxy change.
    EXPECT_EQ (view.calls, (std::vector<std::string> { "value", "online:on" }));
    control.XbindModuleObject (module.get());
    EXPECT_EQ (module->XgetNumModuleComponentListeners(), 1);   // listed once

    // Keys outside the control are not its business unless forced; a missing value warns.
    module->XgetCurrentValues()->XsetValue (levelKey (0), juce::var (75));
    // The module already holds 75, so a value still at 50 shows that the key was checked before
    // anything was read.
    control.XcurrentValueUpdatedHandler (levelKey (5), false);
    EXPECT_EQ (control.XgetCurrentValue(), 50);
    control.XcurrentValueUpdatedHandler (levelKey (0), false);
    EXPECT_EQ (control.XgetCurrentValue(), 75);
    module->XgetCurrentValues()->XremoveValue (levelKey (0));
    log.clear();
    // Key 0 is passed with force set, so the key check is skipped. The value has just been
    // removed, and the control keeps its old 75 instead of falling back to 0.
    control.XcurrentValueUpdatedHandler (0, true);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        warning ("XControlBaseComponent::XcurrentValueUpdatedHandler: Not able to obtain DSP value from module object") }));
    EXPECT_EQ (control.XgetCurrentValue(), 75);

    // Back online on another device.
    constexpr juce::int64 other = 0x0A0B0C0D0E03;
    auto moved = ownId (LEVEL, 0, other);
    // Registered with 25 and made ready before the switch, so the control can show the value at
    // once.
    auto* there = proxies.addBernow (other, *moved, juce::var (25), 0);
    there->setOnlineAndReady (true, true);
    view.calls.clear();
    control.XswitchToOnlineDevice (other, nullptr);
    EXPECT_EQ (control.XgetDataValueMode(), 1);
    EXPECT_EQ (control.XgetBoundModule(), nullptr);
    EXPECT_EQ (module->XgetNumModuleComponentListeners(), 0);
    // Unbinding does not forget the module: it is kept so that a later switch offline can go back
    // to it without being told which one.
    EXPECT_EQ (control.XgetRememberedModule(), module.get());
    ASSERT_EQ (control.XgetHeldProxies().size(), 1);
    EXPECT_EQ (control.XgetHeldProxies()[0], there);
    EXPECT_EQ (control.XgetCurrentValue(), 25);
    EXPECT_EQ (view.calls.back(), "online:on");

    // A proxy that holds no device value yet is read when the control goes
    // online to it once the devices are loaded (made after their current
    // values came); while they load, the download brings it. A ready one is
    // not read.
    EXPECT_EQ (there->queuedReadJobs(), 0);
    constexpr juce::int64 later = 0x0A0B0C0D0E04;
    auto fresh = ownId (LEVEL, 0, later);
    auto* unread = proxies.addBernow (later, *fresh, juce::var (0), 0);
    // Online but not ready, which is the state of a proxy still waiting for its first value.
    unread->setOnlineAndReady (true, false);
    auto& manager = XDSPProxyManager::getInstance();
    // The manager is a singleton, so its state is set explicitly rather than taken as it happens
    // to be.
    manager.XsetManagerOnline (false);
    control.XswitchToOnlineDevice (later, nullptr);
    EXPECT_EQ (unread->queuedReadJobs(), 0);
    manager.XsetManagerOnline (true);
    // The same switch to the same device. Only the manager's state differs, so that alone accounts
    // for the read.
    control.XswitchToOnlineDevice (later, nullptr);
    // Queuing a read does not make the control online; its proxy is still not ready.
    EXPECT_FALSE (control.XisOnline());
    EXPECT_EQ (unread->queuedReadJobs(), 1);
    control.XswitchToOnlineDevice (other, nullptr);
    EXPECT_EQ (there->queuedReadJobs(), 0);
    // Put back, because the manager outlives this test.
    manager.XsetManagerOnline (false);

    // Refresh binds again; reset leaves everything and takes 0.
    control.XrefreshBinding();
    // Still 1 after refreshing: the old use is given back before the new one is counted.
    EXPECT_EQ (there->XgetUseCount(), 1);
    control.XresetToOffline();
    EXPECT_EQ (there->XgetUseCount(), 0);
    EXPECT_EQ (control.XgetCurrentVariant(), juce::var (0));

    // Deleting the module forgets it.
    control.XswitchToOfflineModule (nullptr);   // the remembered module
    // A null argument means the remembered module, which survived both the online switches and the
    // reset.
    EXPECT_EQ (control.XgetBoundModule(), module.get());
    module.reset();
    // The control holds plain pointers to the module, and both must be cleared when it goes or
    // they would dangle.
    EXPECT_EQ (control.XgetBoundModule(), nullptr);
    EXPECT_EQ (control.XgetRememberedModule(), nullptr);

    // Other kinds take 0 from the module.
    auto gen = generic ("DSP_MAX=\"1000\"", 0, 100);
    gen->XsetDataValueMode (0);
    // A value other than 0 is planted first, so that the 0 below is seen to have been written.
    gen->putCurrentVariant (juce::var (500));
    gen->XcurrentValueUpdatedHandler (1, false);
    EXPECT_EQ (gen->XgetCurrentVariant(), juce::var (0));
}

// Subscribing is for meters in online mode, while reading depends on the kind of parameter. Both
// are checked by counting what reaches the proxy.
TEST_F (ValuePath, meter_subscriptions_and_device_reads)
{
    FakeControl meter;
    auto* proxy = bindOwn (meter, PEAK);
    ASSERT_TRUE (meter.XisMeter());
    meter.XsetDSPProxySubscription (true);
    meter.XsetDSPProxySubscription (true);   // no change
    EXPECT_TRUE (meter.XisSubscribed());
    // Asking twice counts once. Otherwise a single unsubscribe would leave the proxy subscribed.
    EXPECT_EQ (proxy->XgetSubscriberCount(), 1);
    meter.XsetDSPProxySubscription (false);
    // The device hears of the change from none to one subscriber and back, and the repeated call
    // adds no entry.
    EXPECT_EQ (proxy->deviceSubscriptions, (std::vector<int> { 1, -1 }));

    meter.XsetDataValueMode (0);             // offline: nothing
    meter.XsetDSPProxySubscription (true);
    FakeControl level;                        // no meter: nothing
    auto* levelProxy = bindOwn (level, LEVEL);
    level.XsetDSPProxySubscription (true);
    // Still the two entries from before, so the request made in offline mode did not reach the
    // proxy.
    EXPECT_EQ (proxy->deviceSubscriptions.size(), 2u);
    EXPECT_TRUE (levelProxy->deviceSubscriptions.empty());
    EXPECT_FALSE (level.XisSubscribed());

    // Reads: own kinds only when the first proxy is online.
    level.XrequestDeviceRead();
    EXPECT_EQ (levelProxy->queuedReadJobs(), 1);
    // With the proxy offline the next request is dropped, not kept for later, so the count stays
    // at 1.
    levelProxy->setOnlineAndReady (false, false);
    level.XrequestDeviceRead();
    EXPECT_EQ (levelProxy->queuedReadJobs(), 1);

    auto third = thirdParty (0, 100, 0, 255);
    auto* thirdProxy = bindFake (*third);
    third->XrequestDeviceRead();
    // Another address gives this control a proxy of its own, which keeps the two counts apart.
    auto readable = thirdParty (0, 100, 0, 255, "READ_ENABLE=\"TRUE\" READ_RAW=\"GET\"", "10.0.0.6");
    auto* readableProxy = bindFake (*readable);
    readable->XrequestDeviceRead();
    EXPECT_EQ (thirdProxy->queuedReadJobs(), 0);
    EXPECT_EQ (readableProxy->queuedReadJobs(), 1);

    // Has no READ_MSG_ID, so there is nothing to ask the device with; the second control differs
    // in having one.
    auto silent = generic ("DSP_MAX=\"10\"", 0, 10);
    auto* silentProxy = bindFake (*silent);
    silent->XrequestDeviceRead();
    auto asking = generic ("DSP_MAX=\"10\" READ_MSG_ID=\"4\"", 0, 10, "10.0.0.7");
    auto* askingProxy = bindFake (*asking);
    asking->XrequestDeviceRead();
    EXPECT_EQ (silentProxy->queuedReadJobs(), 0);
    EXPECT_EQ (askingProxy->queuedReadJobs(), 1);
}

// Runs over the real library data instead of a hand-made list, so a meter added there is covered
// without a change here.
TEST_F (ValuePath, every_meter_of_the_shipped_library_binds_and_subscribes)
{
    // Each meter-type parameter (module type 1) of the shipped module library:
    // a control bound to it holds a proxy and subscribes it while shown.
    auto library = XUtility::XreadXmlText (XResources::XgetResourceData ("BernowDSPComponentConf_xml").toString(), "test");
    ASSERT_NE (library, nullptr);
    auto* rows = library->getChildByName ("LIBRARY");
    ASSERT_NE (rows, nullptr);
    // Counts the meters found and also gives each one a different device number.
    int meters = 0;
    for (auto* module : rows->getChildWithTagNameIterator ("DEFINITION"))
        for (auto* parameter : module->getChildWithTagNameIterator ("DSP_PARAMETER"))
        {
            // Other parameters are skipped before counting, so device numbers are used for meters
            // alone.
            if (parameter->getIntAttribute ("MODTYPE") != 1)
                continue;
            ++meters;
            const juce::int64 device = kDevice + 0x100 + meters;   // a proxy of its own for each
            // The checks are the same lines for each meter, so this text is what tells which one
            // failed.
            const auto where = module->getStringAttribute ("NAME") + " " + parameter->getStringAttribute ("NAME");
            auto id = std::make_unique<XDSPBernowParameterID>();
            id->XsetDSPType (1);
            id->XsetModuleName (module->getStringAttribute ("NAME"));
            id->XsetModuleType (1);
            // The setter takes an 8-bit number, so an ID above 255 would be cut down by the cast.
            id->XsetParameterNumber ((juce::uint8) parameter->getIntAttribute ("ID"));
            id->XsetDevicePhysicalID (device);
            // The proxy is registered under this id next, so its key must be worked out first.
            id->XgetPackedID();
            auto* proxy = proxies.addBernow (device, *id, juce::var (0), 0);
            proxy->setOnlineAndReady (true, true);
            FakeControl meter;
            // The control takes a pointer to the base type. The move empties id, so it has to come
            // after the registration that still reads it.
            std::unique_ptr<XDSPParameterID> held (std::move (id));
            ASSERT_TRUE (meter.XaddDSPParameterID (held)) << where;
            ASSERT_TRUE (meter.xremapAllDSPProxy()) << where;
            ASSERT_TRUE (meter.XisMeter()) << where;
            EXPECT_EQ (meter.XgetHeldProxies().size(), 1) << where;
            EXPECT_TRUE (meter.XisOnline()) << where;
            meter.XsetDSPProxySubscription (true);
            EXPECT_EQ (proxy->XgetSubscriberCount(), 1) << where;
            // Ends the subscription before the control goes out of scope at the end of this round.
            meter.XsetDSPProxySubscription (false);
        }
    // Without this, a library with no matching rows would pass without having checked anything.
    EXPECT_GT (meters, 0);
}

// View settings are kept in the module, so a control without one can neither store nor return
// them. Setting the values that are already there must not make the module count as modified.
TEST_F (ValuePath, graph_view_settings_mark_the_module_only_on_a_change)
{
    FakeControl control;
    // Starting values that differ from those expected later, so a getter that fills in nothing is
    // noticed.
    int magnitude = -1, phase = -1;
    double maximum = 0.0, minimum = 0.0;
    control.XsetGraphViewAttributes (1, 1, 10.0, -10.0);   // no module: nothing
    EXPECT_FALSE (control.XgetGraphViewAttributes (magnitude, phase, maximum, minimum));

    XDSPModuleComponent module;
    module.XobjectInitialize();
    addOwn (control, LEVEL);
    control.XbindModuleObject (&module);
    // Cleared after initialising and binding, so that the flag below can come only from the new
    // settings.
    module.XsetModified (false);
    control.XsetGraphViewAttributes (1, 0, 30.0, -30.0);
    EXPECT_TRUE (module.XisModified());
    ASSERT_TRUE (control.XgetGraphViewAttributes (magnitude, phase, maximum, minimum));
    EXPECT_EQ (magnitude, 1);
    EXPECT_EQ (phase, 0);
    EXPECT_DOUBLE_EQ (maximum, 30.0);
    EXPECT_DOUBLE_EQ (minimum, -30.0);

    // Cleared again; the second call repeats the same four values and must leave it that way.
    module.XsetModified (false);
    control.XsetGraphViewAttributes (1, 0, 30.0, -30.0);
    EXPECT_FALSE (module.XisModified());
    // The module was declared after the control and is destroyed first, so the two are separated
    // while both still exist.
    control.XunbindModuleObject();
}
