/*
 * Checks the registry that keeps one Lua driver processor per IP address and passes driver
 * notifications on to its listeners. The tests reach it through the singleton, which is deleted
 * after each test so that no processor, id or listener carries over. A registered processor keeps
 * the driver and value pointers it was given, so those objects must outlive it. For the relay,
 * several recorders write into one journal, which turns the order of calls into a list that can be
 * compared. The last test drives a processor directly, without the registry.
 */
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "records/XDeviceGenericParameterID.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

// The registry of Lua driver processors and the relay of driver notifications.
namespace
{
    using M = XLuaDeviceDriverManager;

    // Writes each call, with its own tag, into a journal it holds by reference and shares with
    // other recorders.
    class Recorder : public XLuaDeviceDriverListener
    {
    public:
        Recorder (std::vector<std::string>& journal, std::string tag) : calls (journal), name (std::move (tag)) {}
        // The parameter id is ignored, so tests may pass nullptr. A value of 5 with create set is
        // recorded by "c" as "c:updated 5 create".
        void XLuaDeviceDriverDataUpdated (const XDSPGenericParameterID*, const juce::var& value, bool create) override
        {
            calls.push_back (name + ":updated " + value.toString().toStdString() + (create ? " create" : ""));
            if (onCall) onCall();
        }
        void XLuaDeviceDriverDataGetState (const XDSPGenericParameterID*, juce::var& value) override
        {
            calls.push_back (name + ":get");
            // Overwrites what an earlier listener stored, so the value left at the end names the
            // one called last.
            value = name.c_str();
            if (onCall) onCall();
        }
        void XLuaDeviceDriverLogText (const juce::String& text) override
        {
            calls.push_back (name + ":log " + text.toStdString());
            if (onCall) onCall();
        }
        std::vector<std::string>& calls;
        std::string name;
        // Runs after the entry is in the journal, so a test can change the listeners in the middle
        // of a relay. Left empty, it is skipped.
        std::function<void()> onCall;
    };

    class XLuaDeviceDriverManagerTest : public testing::Test
    {
    protected:
        // Runs before the members below are destroyed, also when an assertion ended the test
        // early, so the registry's processors are gone before the driver and values they point to.
        void TearDown() override { M::XdeleteInstance(); }
        // Fetched anew at each use, because a reference kept across XdeleteInstance would dangle.
        M& registry() { return *M::getInstance(); }
        XLuaDeviceDriverDefinition driver;
        XDeviceGenericParameterID values;
    };
}

TEST_F (XLuaDeviceDriverManagerTest, registering_refuses_taken_and_invalid_addresses)
{
    juce::String error;
    ASSERT_TRUE (registry().XregisterDeviceDriver ("192.168.1.20", &driver, &values, error));
    EXPECT_TRUE (error.isEmpty());
    auto* p = registry().XgetDeviceDriverProcessor ("192.168.1.20");
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->XgetAddress(), "192.168.1.20");
    EXPECT_EQ (p->XgetDriver(), &driver);
    EXPECT_EQ (p->XgetDeviceParamValues(), &values);
    EXPECT_EQ (p->XgetProcessorID(), 1);
    EXPECT_EQ (p->getThreadName(), "LuaDriverProcessor");

    // Only the first address is really taken. The others are the null address or malformed, such
    // as 256, which is above the 255 a part can hold, yet all get the same "already registered"
    // text. Callers cannot tell the two causes apart by the message.
    for (const char* address : { "192.168.1.20", "0.0.0.0", "192.168.1", "", "256.1.1.1", "a.b.c.d" })
    {
        error.clear();
        EXPECT_FALSE (registry().XregisterDeviceDriver (address, &driver, &values, error)) << address;
        EXPECT_EQ (error, juce::String ("Device Driver already registered for IP address : ") + address);
    }
    EXPECT_EQ (registry().XgetNumProcessors(), 1);
    EXPECT_EQ (registry().XgetDeviceDriverProcessor ("192.168.1.21"), nullptr);
    EXPECT_EQ (registry().XgetDeviceDriverProcessor ("nonsense"), nullptr);
}

TEST_F (XLuaDeviceDriverManagerTest, removal_releases_ids_for_reuse)
{
    juce::String error;
    EXPECT_FALSE (registry().XremoveDeviceDriver ("10.0.0.1", error));
    EXPECT_EQ (error, "Cannot find Lua processor for IP address : 10.0.0.1");
    for (const char* address : { "0.0.0.0", "" })
    {
        EXPECT_FALSE (registry().XremoveDeviceDriver (address, error));
        EXPECT_EQ (error, juce::String ("Cannot find Lua processor for IP address : ") + address);
    }

    ASSERT_TRUE (registry().XregisterDeviceDriver ("10.0.0.1", &driver, &values, error));
    ASSERT_TRUE (registry().XregisterDeviceDriver ("10.0.0.2", &driver, &values, error));
    EXPECT_EQ (registry().XgetDeviceDriverProcessor ("10.0.0.2")->XgetProcessorID(), 2);

    // The processor's thread ends by itself right after it started.
    auto* first = registry().XgetDeviceDriverProcessor ("10.0.0.1");
    EXPECT_TRUE (first->waitForThreadToExit (5000));
    // A thread that ran to its end is not a stopped processor; the flag stays false without
    // XstopProcessor.
    EXPECT_FALSE (first->XisStopped());

    EXPECT_TRUE (registry().XremoveDeviceDriver ("10.0.0.1", error));
    EXPECT_EQ (registry().XgetDeviceDriverProcessor ("10.0.0.1"), nullptr);
    ASSERT_TRUE (registry().XregisterDeviceDriver ("10.0.0.3", &driver, &values, error));
    EXPECT_EQ (registry().XgetDeviceDriverProcessor ("10.0.0.3")->XgetProcessorID(), 1);

    EXPECT_TRUE (registry().XremoveAllDeviceDrivers());
    EXPECT_EQ (registry().XgetNumProcessors(), 0);
    // Removing all from an empty registry also counts as success.
    EXPECT_TRUE (registry().XremoveAllDeviceDrivers());
    ASSERT_TRUE (registry().XregisterDeviceDriver ("10.0.0.3", &driver, &values, error));
    EXPECT_EQ (registry().XgetDeviceDriverProcessor ("10.0.0.3")->XgetProcessorID(), 1);
}

TEST_F (XLuaDeviceDriverManagerTest, relay_runs_last_listener_first_and_skips_removed_ones)
{
    std::vector<std::string> calls;
    Recorder a (calls, "a"), b (calls, "b"), c (calls, "c");
    registry().XaddListener (&a);
    registry().XaddListener (&b);
    // Adding b twice and adding nullptr must leave no trace: the journal below shows three calls,
    // with b once.
    registry().XaddListener (&b);
    registry().XaddListener (&c);
    registry().XaddListener (nullptr);

    registry().XLuaDeviceDriverLogText ("hello");
    EXPECT_EQ (calls, (std::vector<std::string> { "c:log hello", "b:log hello", "a:log hello" }));

    calls.clear();
    juce::var value;
    registry().XLuaDeviceDriverDataGetState (nullptr, value);
    EXPECT_EQ (calls, (std::vector<std::string> { "c:get", "b:get", "a:get" }));
    // The order is c, b, a and each overwrites the value, so the first listener added has the last
    // word.
    EXPECT_EQ (value.toString(), "a");

    // c removes b and itself while being called: a still follows, b is skipped.
    calls.clear();
    c.onCall = [&] { registry().XremoveListener (&b); registry().XremoveListener (&c); };
    registry().XLuaDeviceDriverDataUpdated (nullptr, 5, true);
    EXPECT_EQ (calls, (std::vector<std::string> { "c:updated 5 create", "a:updated 5 create" }));

    // A processor relays through the registry, which it listens to.
    juce::String error;
    ASSERT_TRUE (registry().XregisterDeviceDriver ("10.1.1.1", &driver, &values, error));
    EXPECT_EQ (registry().XgetDeviceDriverProcessor ("10.1.1.1")->XgetNumListeners(), 1);
}

TEST_F (XLuaDeviceDriverManagerTest, delete_instance_gives_a_new_empty_registry)
{
    juce::String error;
    ASSERT_TRUE (registry().XregisterDeviceDriver ("10.2.2.2", &driver, &values, error));
    std::vector<std::string> calls;
    Recorder a (calls, "a");
    registry().XaddListener (&a);
    M::XdeleteInstance();
    // The second call finds no instance and must do nothing. The next registry() then creates a
    // new one.
    M::XdeleteInstance();
    EXPECT_EQ (registry().XgetNumProcessors(), 0);
    EXPECT_EQ (registry().XgetDeviceDriverProcessor ("10.2.2.2"), nullptr);
    // The recorder was added to the deleted registry, so the new one has nobody to call.
    registry().XLuaDeviceDriverLogText ("x");
    EXPECT_TRUE (calls.empty());
    // The address is free again and the ids restart at 1, so neither is kept outside the instance.
    ASSERT_TRUE (registry().XregisterDeviceDriver ("10.2.2.2", &driver, &values, error));
    EXPECT_EQ (registry().XgetDeviceDriverProcessor ("10.2.2.2")->XgetProcessorID(), 1);
}

TEST_F (XLuaDeviceDriverManagerTest, processor_stops_and_keeps_listeners_unique)
{
    XLuaDeviceDriverProcessor processor ("10.3.3.3", &driver, &values);
    std::vector<std::string> calls;
    Recorder a (calls, "a");
    processor.XaddListener (&a);
    processor.XaddListener (&a);
    processor.XaddListener (nullptr);
    EXPECT_EQ (processor.XgetNumListeners(), 1);
    processor.XremoveListener (&a);
    EXPECT_EQ (processor.XgetNumListeners(), 0);
    // Stopping is allowed before the thread has ever been started, and it sets the flag.
    processor.XstopProcessor();
    EXPECT_TRUE (processor.XisStopped());
    // Starting again clears the stopped flag. The wait makes sure the run is over before the flag
    // is read, with at most five seconds for it.
    processor.startThread();
    EXPECT_TRUE (processor.waitForThreadToExit (5000));
    EXPECT_FALSE (processor.XisStopped());
}
