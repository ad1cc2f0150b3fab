// The maker's parameter proxy against the real services of both families,
// FakeDorvanDevice and FakeHalvorinDevice on 127.0.0.1: writes and reads of
// every kind with their command words and failure lines, the write spacing
// on a FakeClock, subscriptions and pushed values through the DSP proxy
// manager, and the unsubscriptions of a reaping pass.
#include "DorvanProxyFixture.h"
#include "ModuleLibraries.h"
#include "proxies/XDSPBernowProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "support/ListenerWalkTable.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeProxyManagers.h"

using namespace dorvanproxytest;
using morixtest::fakes::FakeProxyManagers;
using Lines = std::vector<std::string>;

namespace
{
    // A maker's proxy whose write jobs are run by the test (queueing only counts them).
    class ManualBernowProxy : public XDSPBernowProxy
    {
    public:
        int queued = 0;

    protected:
        // Returning true makes XupdateNetwork succeed as if a worker had taken the job. The value
        // then stays pending until the test runs XCOMMAND_WRITE itself, on its own thread and at a
        // moment it chooses.
        bool xqueueWriteJob() override
        {
            ++queued;
            return true;
        }
    };

    // JUCE delivers change messages asynchronously on the message thread, so a test must run the
    // message loop before it looks at the counter. The callbacks then come on the test's own
    // thread, and a plain int is enough.
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    };

    // Builds a parameter id of the current family, which is DSP type 1; the older family's fixture
    // uses 0. XgetPackedID is called last, after every field has been set, and its return value is
    // not needed here.
    std::unique_ptr<XDSPBernowParameterID> currentId (juce::uint64 device, const juce::String& module, int moduleType, int parameter,
                                                      int kind)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDSPType (1);
        id->XsetProcessorType (kind);
        id->XsetModuleName (module);
        id->XsetModuleID (4);
        id->XsetModuleType ((juce::uint8) moduleType);
        id->XsetParameterNumber ((juce::uint8) parameter);
        id->XsetDevicePhysicalID ((juce::int64) device);
        id->XgetPackedID();
        return id;
    }

    std::string pathOf (const XDSPBernowParameterID& id) { return id.XgetTargetPath().toStdString(); }

    // Keep-alive frames come by time and not by what a test does, so they are dropped before
    // frames are counted or compared. The order of the others is kept.
    std::vector<std::string> withoutKeepAlives (const std::vector<std::string>& frames)
    {
        std::vector<std::string> result;
        for (const auto& f : frames)
            if (f != ESC + "KeepAlive " + CR)
                result.push_back (f);
        return result;
    }

    // The test cases show what the VT values lead to: "on" with 1 is handled as a boolean, "text"
    // with 3 as a string, and "level" with 2 as a number that keeps its fraction.
    const std::string ctlModules =
        "    <DEFINITION ID=\"810001\" NAME=\"Logic\"><CTL_PARAMETER ID=\"1\" NAME=\"on\" VT=\"1\"/>"
        "<CTL_PARAMETER ID=\"2\" NAME=\"text\" VT=\"3\"/><CTL_PARAMETER ID=\"3\" NAME=\"level\" VT=\"2\"/></DEFINITION>\n";

    class BernowProxyTest : public DorvanProxyTest
    {
    protected:
        // The base fixture comes first because it provides the service and the fake device. The
        // service is handed over before the manager is made and started, and the log is cleared
        // last so that tests can compare its lines exactly.
        void SetUp() override
        {
            DorvanProxyTest::SetUp();
            // The first argument is the current family's service and the second the older
            // family's. This fixture leaves the second one null.
            XDSPProxyManager::xuseServicesForTests (&t->service, nullptr);
            manager = std::make_unique<XDSPProxyManager>();
            manager->XstartProxyManager();
            // The device as its family's proxy manager knows it.
            FakeProxyManagers::add (*managers.dorvan, new morixtest::fakes::FakeDorvanDSPDeviceProxy (newRecord().release()));
            deviceId = record().XgetDeviceID();
            log.clear();
        }

        // Undoes SetUp backwards: jobs finish while the manager and the service exist, the manager
        // goes next, and the base fixture destroys the service only after the pointer to it has
        // been cleared.
        void TearDown() override
        {
            EXPECT_TRUE (morixtest::drainProxyPool());
            manager.reset();
            XDSPProxyManager::xuseServicesForTests (nullptr, nullptr);
            DorvanProxyTest::TearDown();
        }

        // A proxy of the current family's parameter, made as the manager makes them.
        std::unique_ptr<ManualBernowProxy> manual (int kind, const juce::String& module = "Gain", int moduleType = 3, int parameter = 1)
        {
            // This id is destroyed when the function returns, while the tests go on reading the
            // proxy's parameter id. They rely on the proxy keeping its own copy.
            auto id = currentId (deviceId, module, moduleType, parameter, kind);
            auto p = std::make_unique<ManualBernowProxy>();
            p->XobjectInitialize();
            // The proxy does not come from the manager, so it has to be told its owner by hand,
            // here before it is given its parameter.
            p->XsetOwningManager (manager.get());
            p->XinitializeDSPProxyObject (id.get());
            return p;
        }

        Lines lines() const { return log.levelAndTextLines (true); }

        dspproxytest::ModuleLibraries libraries { ctlModules, {} };
        FakeProxyManagers managers;
        std::unique_ptr<XDSPProxyManager> manager;
        juce::uint64 deviceId = 0;
    };
}

TEST_F (BernowProxyTest, EachKindWritesAndReadsWithItsCommandWords)
{
    // Fills the data types that CTL and DSP_BIN values are converted by. "Logic" is in the module
    // library above and "Other" is not, which gives the case of a type that is not cached.
    manager->XconstructParamDataTypeCache();
    struct Case
    {
        const char* name;
        int kind;
        juce::String module;
        int parameter;
        juce::var written;
        std::string sentFrame;     // with the path in place of %
        std::string deviceText;    // what the device holds afterwards
        std::string readText;      // the device's value before the read
        juce::var readBack;
    };
    // The conversion shows in the numbers: without a cached type 7.6 is cut to the integer 7,
    // while 2.5 for the "level" parameter goes out and -1.25 comes back with the fraction kept.
    // Booleans travel as "1" and "0".
    const Case cases[] {
        { "DSP", XDSPBernowProxy::XKIND_DSP, "Gain", 1, juce::var (-12), "Set %:-12", "-12", "30", juce::var (30) },
        { "CTL boolean on", XDSPBernowProxy::XKIND_CTL, "Logic", 1, juce::var (true), "SetStr %:1", "1", "0", juce::var (false) },
        { "CTL boolean off", XDSPBernowProxy::XKIND_CTL, "Logic", 1, juce::var (false), "SetStr %:0", "0", "1", juce::var (true) },
        { "CTL text", XDSPBernowProxy::XKIND_CTL, "Logic", 2, juce::var ("abc"), "SetStr %:abc", "abc", "xyz", juce::var ("xyz") },
        { "CTL not cached: an integer", XDSPBernowProxy::XKIND_CTL, "Other", 1, juce::var (7.6), "SetStr %:7", "7", "9", juce::var (9) },
        { "DSP_BIN", XDSPBernowProxy::XKIND_DSP_BIN, "Logic", 3, juce::var (2.5), "SetStr %:2.5", "2.5", "-1.25", juce::var (-1.25) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto proxy = manual (c.kind, c.module, 3, c.parameter);
        const auto* id = dynamic_cast<const XDSPBernowParameterID*> (proxy->XgetParameterID());
        ASSERT_NE (id, nullptr);
        const auto path = pathOf (*id);
        auto expected = c.sentFrame;
        expected.replace (expected.find ('%'), 1, path);
        // The plain DSP kind uses "Set" and "Get" with a bare carriage return. The other two use
        // "SetStr" and "GetStr" and put a zero byte before it.
        const bool text = c.kind != XDSPBernowProxy::XKIND_DSP;
        expected = ESC + expected + (text ? NUL : std::string()) + CR;

        // Frames are counted from here, so what earlier cases sent does not enter the comparison.
        const auto before = frameCount();
        ASSERT_TRUE (proxy->XupdateNetwork (c.written, false));
        // The write runs on this thread and waits for the device's answer, so the frame, the
        // stored value and the idle state can be checked at once.
        EXPECT_TRUE (proxy->XperformRemoteCommand (XDSPProxy::XCOMMAND_WRITE));
        EXPECT_EQ (framesFrom (before), Lines { expected });
        EXPECT_EQ (fake.value (0, path), c.deviceText);
        EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);

        // A read asks with "Get" / "GetStr" and converts by the data type.
        fake.setValue (0, path, c.readText);
        // Set to offline first, so the online check below shows that a successful read turns the
        // flag on.
        proxy->XsetOnlineFlag (false);
        const auto beforeRead = frameCount();
        EXPECT_TRUE (proxy->XperformRemoteCommand (XDSPProxy::XCOMMAND_READ));
        const auto asked = framesFrom (beforeRead);
        ASSERT_EQ (asked.size(), 1u);
        // Only the start is compared: the escape character and "GetStr " make 8 characters, the
        // escape character and "Get " make 5.
        EXPECT_EQ (asked[0].substr (0, text ? 8 : 5), ESC + (text ? "GetStr " : "Get "));
        EXPECT_EQ (proxy->XcopyValue(), c.readBack);
        EXPECT_TRUE (proxy->XisOnline());
        EXPECT_TRUE (proxy->XisValueReceived());
    }
    // The streamed front() is evaluated only when the check fails, which means that there is at
    // least one line.
    EXPECT_TRUE (lines().empty()) << lines().front();
}

TEST_F (BernowProxyTest, FailuresLogTheirLinesAndLeaveTheValuePending)
{
    // The fake now answers commands with an error, so the first three kinds fail at the device.
    // Kind 3 is no known processor type and is refused by the proxy itself.
    fake.setMode (0, FakeDorvanFarm::Mode::error);
    struct Case { int kind; const char* writeLine; const char* readLine; };
    const Case cases[] {
        { XDSPBernowProxy::XKIND_DSP, "XDSPBernowProxy->xDSPWrite: Error sending Dorvan DSP write command",
          "XDSPBernowProxy->xDSPRead: Error sending Dorvan DSP read command" },
        { XDSPBernowProxy::XKIND_CTL, "XDSPBernowProxy->xDSPWrite: Error sending Dorvan CLT write command",
          "XDSPBernowProxy->xDSPRead: Error sending Dorvan CLT read command" },
        { XDSPBernowProxy::XKIND_DSP_BIN, "XDSPBernowProxy->xDSPWrite: Error sending Dorvan DSP_BIN write command",
          "XDSPBernowProxy->xDSPRead: Error sending Dorvan DSP_BIN read command" },
        { 3, "XDSPBernowProxy->xDSPWrite: Invalid processor type. Operation aborted!",
          "XDSPBernowProxy->xDSPRead: Invalid processor type. Operation aborted!" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        auto proxy = manual (c.kind);
        log.clear();
        proxy->XupdateNetwork (juce::var (5), false);
        // True means that the command was recognised and run, not that the value arrived. The
        // failure shows in the state, which stays at sending with the 5 still held, and in the
        // log.
        EXPECT_TRUE (proxy->XperformRemoteCommand (XDSPProxy::XCOMMAND_WRITE));
        EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_SENDING);
        EXPECT_EQ (proxy->XcopyValue(), juce::var (5));
        EXPECT_TRUE (proxy->XperformRemoteCommand (XDSPProxy::XCOMMAND_READ));
        EXPECT_FALSE (proxy->XisValueReceived());
        // The service's own lines may come between.
        EXPECT_TRUE (hasLine (log, error (c.writeLine)));
        EXPECT_TRUE (hasLine (log, error (c.readLine)));
    }

    // A device neither family's manager knows: nothing sent, state 3.
    auto id = currentId (0x00AA00BB00CCull, "Gain", 3, 1, XDSPBernowProxy::XKIND_DSP);
    ManualBernowProxy unknown;
    unknown.XobjectInitialize();
    unknown.XinitializeDSPProxyObject (id.get());
    log.clear();
    const auto before = frameCount();
    unknown.XupdateNetwork (juce::var (5), false);
    EXPECT_TRUE (unknown.XperformRemoteCommand (XDSPProxy::XCOMMAND_WRITE));
    EXPECT_TRUE (unknown.XperformRemoteCommand (XDSPProxy::XCOMMAND_READ));
    // Filled beforehand so that the check below proves the text is emptied when no command can be
    // built, and not merely left alone.
    juce::String text ("x");
    unknown.XobtainDSPWriteCommandString (5, text);
    EXPECT_TRUE (text.isEmpty());
    unknown.XobtainDSPReadCommandString (text);
    EXPECT_EQ (unknown.XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_EQ (frameCount(), before);
    // The list is exact: each of the four calls logs one line under its own method name, in the
    // order of the calls, and no service line appears because nothing reached a service.
    EXPECT_EQ (lines(), (Lines {
        "ERROR|XDSPBernowProxy->xDSPWrite: Null device ID object or Null parameter ID.",
        "ERROR|XDSPBernowProxy->xDSPRead: Null device ID object or Null parameter ID.",
        "ERROR|XDSPBernowProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.",
        "ERROR|XDSPBernowProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID." }));
}

TEST_F (BernowProxyTest, WritesAreSpacedByTheWholeIntervalThenWaitAndPostAChange)
{
    auto proxy = manual (XDSPBernowProxy::XKIND_DSP);
    ChangeCounter counter;
    proxy->addChangeListener (&counter);

    // A write that comes too early sleeps the whole interval and not the remainder: 50 ms after
    // the last write it waits 100 ms, not 50. A delay given with the value replaces the interval,
    // so 500 waits 500. After a gap of 150 ms the default interval has passed and nothing is
    // slept.
    struct Case { const char* name; int delay; int gap; int expectedSleep; };
    const Case cases[] {
        { "50 ms after the last write: the whole 100 ms", -1, 50, 100 },
        { "a delay of 500: the whole 500 ms", 500, 50, 500 },
        { "a delay of 100: 100 ms", 100, 50, 100 },
        { "long after the last write: none", -1, 150, 0 },
    };
    int value = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A first write stamps the time; the clock then stands `gap` after it.
        proxy->XupdateNetwork (juce::var (++value), false, c.delay);
        proxy->XperformRemoteCommand (XDSPProxy::XCOMMAND_WRITE);
        const auto stamp = proxy->XgetLastWriteTime();
        // The first write ended with a 200 ms wait, which leaves the clock well past its stamp.
        // Setting the clock back to the stamp plus the gap makes the second write see exactly that
        // gap.
        clock.set (juce::Time (stamp + c.gap));
        // Delivers the change message of the first write now, so that it is not counted for the
        // second one after the reset.
        morixtest::runMessageLoopFor (20);
        counter.changes = 0;

        const auto slept = clock.totalSleptMs();
        proxy->XupdateNetwork (juce::var (++value), false, c.delay);
        proxy->XperformRemoteCommand (XDSPProxy::XCOMMAND_WRITE);
        // The spacing, then the 200 ms after the device's answer.
        EXPECT_EQ (clock.totalSleptMs() - slept, c.expectedSleep + 200);
        // The stamp is taken after the spacing and before the 200 ms wait. In the first case it is
        // the old stamp plus 50 plus 100.
        EXPECT_EQ (proxy->XgetLastWriteTime(), stamp + c.gap + c.expectedSleep);
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return counter.changes > 0; }));
        EXPECT_EQ (fake.value (0, pathOf (*dynamic_cast<const XDSPBernowParameterID*> (proxy->XgetParameterID()))),
                   std::to_string (value));
    }
    // The counter is destroyed before the proxy at the end of the test, so it must leave the
    // proxy's listener list first.
    proxy->removeChangeListener (&counter);
}

// The command texts lack the escape character and the carriage return that frame them on the wire.
// A read text still ends with the colon, with no value behind it.
TEST_F (BernowProxyTest, CommandTextsOfTheCurrentFamily)
{
    auto proxy = manual (XDSPBernowProxy::XKIND_DSP);
    const auto path = proxy->XgetParameterPath();
    juce::String text;
    proxy->XobtainDSPWriteCommandString (juce::var (-3), text);
    EXPECT_EQ (text, "Set " + path + ":-3");
    proxy->XobtainDSPReadCommandString (text);
    EXPECT_EQ (text, "Get " + path + ":");
}

// Initialised again, the proxy holds no parameter id: what was read from the
// old one (its path, its family and module type) goes with it, and an id that
// is not the maker's leaves nothing behind either.
TEST_F (BernowProxyTest, AProxyInitialisedAgainForgetsItsParameter)
{
    // Module type 1 makes the parameter subscribable, as does the 9 used further down, so losing
    // the parameter shows in XisSubscribable as well.
    auto proxy = manual (XDSPBernowProxy::XKIND_DSP, "Meter", 1, 2);
    ASSERT_TRUE (proxy->XisSubscribable());
    ASSERT_TRUE (proxy->XgetParameterPath().isNotEmpty());

    proxy->XobjectInitialize();
    EXPECT_EQ (proxy->XgetParameterID(), nullptr);
    EXPECT_FALSE (proxy->XisSubscribable());
    EXPECT_TRUE (proxy->XgetParameterPath().isEmpty());
    // Without a subscribable parameter the request is ignored and the count stays 0. Otherwise the
    // next parameter given to this proxy would start with a subscriber it never had.
    proxy->XsetSubscription (true);
    EXPECT_EQ (proxy->XgetSubscriberCount(), 0);
    juce::String text ("x");
    proxy->XobtainDSPReadCommandString (text);
    EXPECT_TRUE (text.isEmpty());

    // Given its id again, it reads the new one.
    auto other = currentId (deviceId, "Meter", 9, 3, XDSPBernowProxy::XKIND_DSP);
    proxy->XinitializeDSPProxyObject (other.get());
    EXPECT_TRUE (proxy->XisSubscribable());
    proxy->XsetSubscription (true);
    EXPECT_EQ (proxy->XgetSubscriberCount(), 1);
    proxy->XobtainDSPReadCommandString (text);
    EXPECT_EQ (text, "Get " + proxy->XgetParameterPath() + ":");
    // Takes back the one subscription, so the count is 0 again before the proxy is destroyed.
    proxy->XsetSubscription (false);
}

TEST_F (BernowProxyTest, ASubscriptionChangeTellsEachListenerStillInTheListOnceWhateverTheCallsRemove)
{
    // Each probe reports its own number when it is told. It keeps just a reference to the
    // recorder, which has to outlive it.
    struct Probe : XDSPBernowProxyListener
    {
        Probe (int i, const listenerwalk::Told& t) : id (i), told (t) {}
        void XDSPSubscriptionStateChangedHandler (juce::int64, const juce::String&, bool) override { told (id); }
        const int id;
        const listenerwalk::Told& told;
    };
    auto proxy = manual (XDSPBernowProxy::XKIND_DSP, "Meter", 1, 2);
    ASSERT_TRUE (proxy->XisSubscribable());
    bool on = false;
    // The walk knows nothing of this proxy: it gets functions to make a probe, to add and remove
    // it, and to cause one notification. They capture local variables by reference, so the walk
    // must not be used beyond this test.
    listenerwalk::Walk<XDSPBernowProxyListener> walk;
    walk.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<Probe> (id, told); };
    walk.add = [&] (XDSPBernowProxyListener* l) { proxy->XaddListener (l); };
    walk.remove = [&] (XDSPBernowProxyListener* l) { proxy->XremoveListener (l); };
    walk.run = [&]
    {
        on = ! on;   // each change from no subscriber to one, or back, tells the listeners
        proxy->XsetSubscription (on);
    };
    // The test is about listeners that are removed while the others are being told: one still in
    // the list must hear of the change once, and one already taken out must not be called.
    listenerwalk::check (walk);
}

TEST_F (BernowProxyTest, SubscriptionsPushedValuesAndTheReopenedUpdateConnection)
{
    auto meter = currentId (deviceId, "Meter", 1, 2, XDSPBernowProxy::XKIND_DSP);
    // Taken from the manager and not from manual(), because the manager has to know the proxy to
    // send its subscription and to route a pushed value to it.
    auto* proxy = dynamic_cast<XDSPBernowProxy*> (manager->XobtainDSPProxy ((juce::int64) deviceId, meter.get()));
    ASSERT_NE (proxy, nullptr);
    // Holds a use for the length of the test, since a reaping pass removes proxies that nobody
    // uses, even subscribed ones.
    proxy->XacquireProxy();
    const auto path = proxy->XgetParameterPath().toStdString();

    // Twice subscribed, once unsubscribed: one "Subscribe", no "Unsubscribe".
    proxy->XsetSubscription (true);
    proxy->XsetSubscription (true);
    proxy->XsetSubscription (false);
    // The frame reaches the device asynchronously, so the test waits for it. The 50 ms that follow
    // give an unwanted second frame the time to arrive before the exact comparison.
    ASSERT_TRUE (nettest::waitUntil ([&] { return fake.subscriptions (0).count (path) == 1; }));
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (withoutKeepAlives (fake.updateFrames (0)), Lines { ESC + "Subscribe " + path + ":" + CR });
    EXPECT_EQ (manager->XgetSubscribedPaths ((juce::int64) deviceId), juce::StringArray (juce::String (path)));

    // Another client sets the value; the device pushes the change on the update connection.
    ASSERT_TRUE (t->service.XsendTCPCommand (&record(), juce::String (path), "-30"));
    // The reader stores the value, then marks it received: wait for both.
    EXPECT_TRUE (nettest::waitUntil ([&] { return proxy->XcopyValue() == juce::var (-30) && proxy->XisValueReceived(); }));

    // A service opening the device's update connection anew subscribes the manager's list.
    dorvanservice::TestService other (fake.udpPort(), 19150, 20000, fake.controlPort());
    ASSERT_TRUE (other.started);
    // The manager must be listening before the connection is opened, because the opening is what
    // makes it subscribe its list.
    other.service.XaddDSPServiceListener (manager.get());
    // The new "Subscribe" frame has the same text as the one sent earlier, so only a growing count
    // can tell that it was sent again.
    const auto framesBefore = withoutKeepAlives (fake.updateFrames (0)).size();
    EXPECT_TRUE (other.service.xcheckAndCreateUpdateTCPConnection (deviceId, "127.0.0.1", fake.updatePort()));
    ASSERT_TRUE (nettest::waitUntil ([&] { return withoutKeepAlives (fake.updateFrames (0)).size() > framesBefore; }));
    EXPECT_EQ (withoutKeepAlives (fake.updateFrames (0)).back(), ESC + "Subscribe " + path + ":" + CR);
    other.service.XremoveDSPServiceListener (manager.get());
    proxy->XreleaseProxy();
}

// Two devices of a farm, each with subscribed proxies: one reaping pass sends
// one unsubscription per device with that device's paths only.
TEST (BernowProxyReaping, SubscribedProxiesOfTwoDevicesGiveOneUnsubscribePerDevice)
{
    FakeClock clock;
    morixtest::LogFileCapture log { 1 };
    FakeDorvanFarm farm (2);
    farm.setPCMac (dorvanservice::kPCMac);
    dorvanservice::TestService t (farm.udpPort(), 19150, 20000);
    ASSERT_TRUE (t.started);
    // Registered for the whole process while the service is local, so it is cleared at the end,
    // after the inner block has destroyed the managers.
    XDSPProxyManager::xuseServicesForTests (&t.service, nullptr);
    {
        FakeProxyManagers managers;
        XDSPProxyManager manager;
        std::vector<juce::uint64> ids;
        for (int i = 0; i < 2; ++i)
        {
            auto record = dorvanservice::recordOf (farm.device (i));
            ids.push_back (record->XgetDeviceID());
            FakeProxyManagers::add (*managers.dorvan, new morixtest::fakes::FakeDorvanDSPDeviceProxy (record.release()));
        }

        std::vector<std::vector<std::string>> paths (2);
        // Keeps the parameter ids alive until the end of the block, beyond the loop that obtains
        // the proxies.
        std::vector<std::unique_ptr<XDSPBernowParameterID>> keptIds;
        for (int i = 0; i < 2; ++i)
            for (int p = 1; p <= 2; ++p)
            {
                keptIds.push_back (currentId (ids[(size_t) i], "Meter" + juce::String (i), 9, p, XDSPBernowProxy::XKIND_DSP));
                auto* proxy = dynamic_cast<XDSPBernowProxy*> (manager.XobtainDSPProxy ((juce::int64) ids[(size_t) i], keptIds.back().get()));
                ASSERT_NE (proxy, nullptr);
                // Acquiring and releasing brings the use count back to 0 while the subscription
                // stays on. That makes the proxy due for reaping and leaves an unsubscription to
                // be sent for it.
                proxy->XacquireProxy();
                proxy->XsetSubscription (true);
                proxy->XreleaseProxy();
                // The path is copied now because the reaping pass below removes the proxy, after
                // which the pointer must not be used.
                paths[(size_t) i].push_back (proxy->XgetParameterPath().toStdString());
            }
        // Both subscriptions have to be at the device before the pass. Otherwise the later wait
        // for an empty set could end before anything had been subscribed.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE (nettest::waitUntil ([&] { return farm.subscriptions (i).size() == 2; }));

        // One call by hand is one reaping pass. All four proxies are unused, so the manager drops
        // them and with them both devices, which leaves a device count of 0.
        manager.timerCallback();
        EXPECT_EQ (manager.XgetNumDevices(), 0);
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE (i);
            ASSERT_TRUE (nettest::waitUntil ([&] { return farm.subscriptions (i).empty(); }));
            const auto frames = withoutKeepAlives (farm.updateFrames (i));
            std::vector<std::string> unsubscribes;
            for (const auto& f : frames)
                if (f.rfind (ESC + "Unsubscribe ", 0) == 0)
                    unsubscribes.push_back (f);
            // One frame with both of this device's paths, in the manager's order.
            const auto& mine = paths[(size_t) i];
            ASSERT_EQ (unsubscribes.size(), 1u);
            // The paths are joined by a semicolon and each keeps its own colon, as in "a:;b:".
            // Either order is accepted, since the test does not depend on how the manager stores
            // its proxies.
            EXPECT_TRUE (unsubscribes[0] == ESC + "Unsubscribe " + mine[0] + ":;" + mine[1] + ":" + CR
                         || unsubscribes[0] == ESC + "Unsubscribe " + mine[1] + ":;" + mine[0] + ":" + CR) << unsubscribes[0];
        }
        // Waits for queued jobs while the managers are still alive, as they are destroyed at the
        // end of this block.
        EXPECT_TRUE (morixtest::drainProxyPool());
    }
    XDSPProxyManager::xuseServicesForTests (nullptr, nullptr);
}

namespace
{
    // The older family: the real older-family service and FakeHalvorinDevice.
    class BernowOlderFamilyTest : public halvorinproxytest::HalvorinProxyTest
    {
    protected:
        // Mirrors the current family's fixture with the service passed as the second argument. The
        // device is added to the older family's proxy manager, where its record is looked up when
        // a command is sent.
        void SetUp() override
        {
            HalvorinProxyTest::SetUp();
            XDSPProxyManager::xuseServicesForTests (nullptr, service.get());
            manager = std::make_unique<XDSPProxyManager>();
            manager->XstartProxyManager();
            FakeProxyManagers::add (*managers.halvorin, new morixtest::fakes::FakeHalvorinDSPDeviceProxy (newRecord()));
            deviceId = record().XgetDeviceID();
            id = std::make_unique<XDSPBernowParameterID>();
            // Type 0 selects the older family, whose commands are binary messages. The channel set
            // below is part of this id, while the current family's helper sets none.
            id->XsetDSPType (0);
            id->XsetModuleName ("GAIN_1");
            id->XsetModuleID (3);
            id->XsetModuleType (12);
            id->XsetChannelID (1);
            id->XsetParameterNumber (2);
            id->XsetDevicePhysicalID ((juce::int64) deviceId);
            id->XgetPackedID();
            log.clear();
        }

        // The same order as in the other fixture: workers first, then the manager, then the
        // service pointers, and the service itself with the base fixture.
        void TearDown() override
        {
            EXPECT_TRUE (morixtest::drainProxyPool());
            manager.reset();
            XDSPProxyManager::xuseServicesForTests (nullptr, nullptr);
            HalvorinProxyTest::TearDown();
        }

        // The last TCP frame the device took, as hex text ("04 00 24 ... 05 ").
        std::string lastTcpFrameText() const
        {
            // With no frame taken yet the result is an empty text, so a comparison with a command
            // text fails instead of reading past the list.
            const auto frames = framesFrom (0, true);
            if (frames.empty())
                return {};
            std::string text;
            // Room for two hex digits, the blank and the terminating zero. The blank after the
            // last byte stays, because the proxy's command text ends with one too.
            char hex[4];
            for (auto b : frames.back().bytes)
            {
                std::snprintf (hex, sizeof (hex), "%02x ", b);
                text += hex;
            }
            return text;
        }

        FakeProxyManagers managers;
        std::unique_ptr<XDSPProxyManager> manager;
        juce::uint64 deviceId = 0;
        std::unique_ptr<XDSPBernowParameterID> id;
    };
}

TEST_F (BernowOlderFamilyTest, WritesAndReadsThroughTheOlderFamilysDSPMessages)
{
    // This is the manager's own proxy with real queueing, unlike the manual one above, so
    // XupdateNetwork hands the write to a worker and the test drains the pool before it checks.
    auto* proxy = manager->XobtainDSPProxy ((juce::int64) deviceId, id.get());
    ASSERT_NE (dynamic_cast<XDSPBernowProxy*> (proxy), nullptr);
    EXPECT_TRUE (service->XhasDSPDevice (deviceId));

    // A write job on a pool worker: the device stores the value.
    ASSERT_TRUE (proxy->XupdateNetwork (juce::var (-600), false));
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (fake.storedValue (device, *id, 0), -600);
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);

    // The command text is the frame that was sent.
    juce::String text;
    proxy->XobtainDSPWriteCommandString (juce::var (-600), text);
    // Compared before anything else is sent, since the helper looks at the last frame only.
    // Building the text sends nothing itself.
    EXPECT_EQ (text.toStdString(), lastTcpFrameText());

    // The device's value changes; a read brings it (also through the manager).
    ASSERT_TRUE (service->XsendDSPWriteCommand (&record(), id.get(), 250));
    EXPECT_TRUE (proxy->XperformRemoteCommand (XDSPProxy::XCOMMAND_READ));
    EXPECT_EQ (proxy->XcopyValue(), juce::var (250));
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_TRUE (proxy->XisValueReceived());
    proxy->XobtainDSPReadCommandString (text);
    EXPECT_EQ (text.toStdString(), lastTcpFrameText());
    // Checked before the refusals below, so it shows that the successful writes and reads logged
    // no error.
    EXPECT_TRUE (log.levelAndTextLines (true).empty());

    // A refused write and read: their lines, the value left pending.
    fake.queueTcpResults ({ 1, 1 });
    log.clear();
    ASSERT_TRUE (proxy->XupdateNetwork (juce::var (17), false));
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_SENDING);
    // As with the current family, the read command returns true although the device refused it;
    // the failure is seen in the log.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XDSPProxy::XCOMMAND_READ));
    EXPECT_TRUE (halvorinproxytest::hasLine (log, error ("XDSPBernowProxy->xDSPWrite: Error sending Halvorin DSP write command")));
    EXPECT_TRUE (halvorinproxytest::hasLine (log, error ("XDSPBernowProxy->xDSPRead: Error sending Halvorin DSP read command")));
}
