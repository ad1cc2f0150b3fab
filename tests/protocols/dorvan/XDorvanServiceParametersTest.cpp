/*
 * Checks how parameter values are read, written and subscribed to. Reads and writes travel on the
 * control connection and subscriptions on the update connection, and the fake device records the
 * frames of each separately. A test stores values in the fake, calls the service, and compares the
 * frames with the value returned or with the listener's events, which have the form "v hash
 * value". Parameters are matched by a 64-bit hash of their path, and a fake clock adds up the
 * service's waits.
 */
#include "DorvanServiceFixture.h"
#include "records/XDSPBernowParameterID.h"
#include "support/FakeClock.h"
#include <algorithm>

namespace dorvanserviceparameterstest
{

using namespace dorvanservice;
using nettest::LogCapture;

namespace
{
    // Takes the list by value because erase changes it. It serves both connections, each of which
    // may carry keep-alives between the frames under test.
    std::vector<std::string> withoutKeepAlives (std::vector<std::string> frames)
    {
        frames.erase (std::remove (frames.begin(), frames.end(), ESC + "KeepAlive " + CR), frames.end());
        return frames;
    }

    std::vector<std::string> requests (const FakeDorvanFarm& f) { return withoutKeepAlives (f.controlFrames (0)); }

    // Builds a parameter id from its path. The check is an EXPECT because the ASSERT macros return
    // without a value, which does not compile in a function that returns one.
    std::unique_ptr<XDSPParameterID> parameter (const std::string& path)
    {
        auto p = std::make_unique<XDSPBernowParameterID>();
        p->XsetDSPType (1);
        EXPECT_TRUE (p->XparseTargetPath (path)) << path;
        return p;
    }

    // Another kind of parameter id: skipped by the lists.
    struct OtherKind : XDSPParameterID {};

    std::string dspPath (int i) { return "/DSP/Gain/" + std::to_string (i) + "/1/0/0/3"; }
    // The service is handed this hash along with the path and reports values under it, so it must
    // be taken from exactly the same text.
    juce::int64 hashOf (const std::string& p) { return juce::String (p).hashCode64(); }

    // The service is declared after the clock and the device and is therefore destroyed before
    // them.
    struct ParameterTest : testing::Test
    {
        FakeClock clock;          // outlives the service's connection threads, which read it
        FakeDorvanDevice device;
        TestService t;
        std::unique_ptr<XDorvanDeviceID> record = recordOf (device.identity());
    };
}

TEST_F (ParameterTest, subscriptionsGoOnTheUpdateConnectionAsOneFrame)
{
    LogCapture log;
    // The lists hold pointers to strings, so the paths need names and have to outlive the calls.
    const juce::String a ("/DSP/A/1/0/0/0/1"), b ("/DSP/B/2/0/0/0/1");
    EXPECT_TRUE (t.service.XsendDSPSubscriptionMessage (record.get(), { &a, &b }));
    // The connection opens with a keep-alive (nothing subscribed yet); its thread's keep-alives may come between.
    ASSERT_TRUE (nettest::waitUntil ([&] { return withoutKeepAlives (device.updateFrames (0)).size() >= 1; }));
    EXPECT_EQ (withoutKeepAlives (device.updateFrames (0))[0], ESC + "Subscribe /DSP/A/1/0/0/0/1:;/DSP/B/2/0/0/0/1:" + CR);
    EXPECT_TRUE (t.service.XsendDSPUnsubscriptionMessage (record.get(), { &b }));
    // Polled, since the call can return before the device has handled the frame. Only b goes; a
    // stays subscribed and is counted again below.
    ASSERT_TRUE (nettest::waitUntil ([&] { return device.subscriptions (0) == std::set<std::string> { a.toStdString() }; }));

    // 300 paths: one frame.
    std::vector<juce::String> many;
    // All the strings are added before any address is taken. A push_back that reallocates would
    // leave earlier pointers dangling.
    for (int i = 0; i < 300; ++i)
        many.push_back (dspPath (i));
    juce::Array<const juce::String*> list;
    std::string expected = ESC + "Subscribe ";
    for (int i = 0; i < 300; ++i)
    {
        list.add (&many[(size_t) i]);
        // Each path ends with a colon, and a semicolon stands only between paths: "path0:;path1:"
        // for two of them.
        expected += (i > 0 ? ";" : "") + dspPath (i) + ":";
    }
    EXPECT_TRUE (t.service.XsendDSPSubscriptionMessage (record.get(), list));
    // The 300 new paths and a, which is left from above.
    ASSERT_TRUE (nettest::waitUntil ([&] { return device.subscriptions (0).size() == 301; }));
    auto frames = device.updateFrames (0);
    // Searched for in the whole list because keep-alives may sit before or after it.
    EXPECT_NE (std::find (frames.begin(), frames.end(), expected + CR), frames.end());

    // The count before two calls that must be refused, one for its empty list and one for its kind
    // of device; it has to be the same afterwards.
    const auto sent = withoutKeepAlives (device.updateFrames (0)).size();
    EXPECT_FALSE (t.service.XsendDSPSubscriptionMessage (record.get(), {}));
    EXPECT_EQ (log.count (1, "XDorvanService::XsendDSPSubscriptionMessage: empty subscription list! Operation aborted!"), 1);
    XHalvorinDeviceID other;
    EXPECT_FALSE (t.service.XsendDSPUnsubscriptionMessage (&other, { &a }));
    EXPECT_EQ (log.count (1, "XDorvanService::XsendDSPUnsubscriptionMessage: Null device to send to! Operation aborted!"), 1);
    EXPECT_EQ (withoutKeepAlives (device.updateFrames (0)).size(), sent);
}

TEST_F (ParameterTest, singleReadsConvertTheirValue)
{
    const std::string p = dspPath (1);
    struct Case { std::string value; bool set; juce::int32 expected; };
    // The leading number counts and the rest is ignored. A value without digits, or an empty one,
    // reads as 0 and the call still succeeds, so callers cannot tell it from a real 0.
    const Case cases[] = { { "-12", true, -12 }, { "7abc", true, 7 }, { "abc", true, 0 }, { "", true, 0 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.value);
        device.setValue (0, p, k.value);
        // Not a value in the table, so a result of 0 must have been written by the call.
        juce::int32 v = 99;
        EXPECT_TRUE (t.service.XsendDSPRead (record.get(), p, hashOf (p), v));
        EXPECT_EQ (v, k.expected);
    }
    EXPECT_EQ (requests (device).back(), ESC + "Get " + p + ":" + CR);

    // A reply for another path is not taken, without a line.
    {
        LogCapture log;
        juce::int32 v = 99;
        // The device answers for p, but the hash expected is one higher, so the reply does not
        // match and v keeps its 99.
        EXPECT_FALSE (t.service.XsendDSPRead (record.get(), p, hashOf (p) + 1, v));
        EXPECT_EQ (v, 99);
        EXPECT_TRUE (log.lines().empty());
    }

    // Text reads take UTF-8 as it was sent; a byte outside a sequence as one character.
    const std::string c = "/CTL/LOGIC_01/12/3/0/1/7";
    // 0xE9 opens a three-byte UTF-8 sequence, but nothing follows it. The byte is taken as the
    // character U+00E9 and not dropped.
    device.setValue (0, c, "\xE9");
    juce::String text;
    EXPECT_TRUE (t.service.XsendCTLRead (record.get(), c, hashOf (c), text));
    EXPECT_EQ (text, juce::String::charToString ((juce::juce_wchar) 0xE9));
    EXPECT_EQ (requests (device).back(), ESC + "GetStr " + c + ":" + NUL + CR);
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // \xBC would swallow the "c" of "che".
    const auto kitchen = juce::String (juce::CharPointer_UTF8 ("K\xC3\xBC" "che \xE2\x82\xAC"));
    device.setValue (0, c, kitchen.toStdString());
    EXPECT_TRUE (t.service.XsendCTLRead (record.get(), c, hashOf (c), text));
    EXPECT_EQ (text, kitchen);

    LogCapture log;
    device.setMode (0, FakeDorvanFarm::Mode::error);
    juce::int32 v = 0;
    EXPECT_FALSE (t.service.XsendDSPRead (record.get(), p, hashOf (p), v));
    EXPECT_EQ (log.count (1, "XDorvanService->XsendDSPRead: Error sending message"), 1);
    EXPECT_FALSE (t.service.XsendCTLRead (record.get(), c, hashOf (c), text));
    EXPECT_EQ (log.count (1, "XDorvanService->XsendCTLRead: Error sending message"), 1);
}

TEST_F (ParameterTest, aBusyReadIsResentAfterFiveSeconds)
{
    const std::string p = dspPath (2);
    device.setValue (0, p, "5");
    // One busy answer, after which the fake replies normally.
    device.setBusy (0, 1);
    juce::int32 v = 0;
    EXPECT_TRUE (t.service.XsendDSPRead (record.get(), p, hashOf (p), v));
    EXPECT_EQ (v, 5);
    // The clock adds up the waits asked for, so the exact five seconds can be checked without
    // spending them.
    EXPECT_EQ (clock.totalSleptMs(), 5000);
    // The first request and its resend.
    EXPECT_EQ (requests (device).size(), 2u);
}

TEST_F (ParameterTest, writesAndGenerators)
{
    const std::string p = dspPath (3);
    EXPECT_TRUE (t.service.XsendDSPWrite (record.get(), p, -5));
    // Numbers go out with Set and end directly at the CR, while texts go out with SetStr and have
    // a NUL before it, as the control logic write below shows.
    EXPECT_EQ (requests (device).back(), ESC + "Set " + p + ":-5" + CR);
    EXPECT_EQ (device.value (0, p), "-5");
    EXPECT_TRUE (t.service.XsendCTLWrite (record.get(), "/CTL/L/1/0/0/0/1", "on"));
    EXPECT_EQ (requests (device).back(), ESC + "SetStr /CTL/L/1/0/0/0/1:on" + NUL + CR);

    // The generators return the bare message, without the ESC and CR that frame it on the wire.
    juce::String text;
    XDorvanService::XgenerateDSPReadMessage (p, text);
    EXPECT_EQ (text.toStdString(), "Get " + p + ":");
    XDorvanService::XgenerateDSPWriteMessage (p, -5, text);
    EXPECT_EQ (text.toStdString(), "Set " + p + ":-5");
}

TEST_F (ParameterTest, multipleReadsGoInBatchesOfTwenty)
{
    LogCapture log;
    std::vector<std::unique_ptr<XDSPParameterID>> owned;
    juce::Array<XDSPParameterID*> list;
    for (int i = 0; i < 45; ++i)
    {
        owned.push_back (parameter (dspPath (i)));
        list.add (owned.back().get());
        device.setValue (0, dspPath (i), std::to_string (i * 10));
    }
    EXPECT_TRUE (t.service.XsendDeviceDSPMultipleRead (record.get(), list));
    const auto sent = requests (device);
    ASSERT_EQ (sent.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ (std::count (sent[k].begin(), sent[k].end(), ':'), k < 2 ? 20 : 5);
    // The pauses of the whole call, three batches, taken from the fake clock.
    EXPECT_EQ (clock.totalSleptMs(), 60);
    EXPECT_EQ (t.listener.count ("v "), 45);
    // Values are reported in list order, so the last event belongs to index 44, whose stored value
    // is 44 * 10.
    EXPECT_EQ (t.listener.events()[44], "v " + std::to_string (hashOf (dspPath (44))) + " 440");
    EXPECT_EQ (log.count (1, "XDorvanService::XsendDeviceDSPMultipleRead: ************ Using DSP Periodic Sync ************ Trying to sync number of parameters : 45"), 1);

    // The second exchange fails: the first batch stays reported.
    t.listener.clear();
    device.setBusy (0, 0);
    device.setMode (0, FakeDorvanFarm::Mode::normal);
    // Turns the fake to errors while the twentieth value is being reported. That is the end of the
    // first batch and before the second request, because the values of a batch are reported before
    // the next batch is sent. The 20 has to follow the batch size if that changes.
    struct Once : XDorvanDSPServiceListener
    {
        FakeDorvanDevice* d;
        int calls = 0;
        void XDSPValueUpdateReceived (juce::uint64, juce::int64, const juce::String&) override
        {
            if (++calls == 20)
                d->setMode (0, FakeDorvanFarm::Mode::error);
        }
    } switcher;
    switcher.d = &device;
    t.service.XaddDSPServiceListener (&switcher);
    EXPECT_FALSE (t.service.XsendDeviceDSPMultipleRead (record.get(), list));
    // The switcher is a local object, so it must be removed before the test ends.
    t.service.XremoveDSPServiceListener (&switcher);
    EXPECT_EQ (t.listener.count ("v "), 20);
    EXPECT_EQ (log.count (1, "XDorvanService->XsendDeviceDSPMultipleRead: Error sending message"), 1);
}

// A batch is cut by position in the list and not by usable entries. The 20 foreign ids fill the
// first batch, which goes out as a bare "Get " with no path, and the 5 real ones form the second.
TEST_F (ParameterTest, otherKindsUseUpTheirPlaceInABatch)
{
    std::vector<std::unique_ptr<XDSPParameterID>> owned;
    juce::Array<XDSPParameterID*> list;
    for (int i = 0; i < 25; ++i)
    {
        owned.push_back (i < 20 ? std::make_unique<OtherKind>() : parameter (dspPath (i)));
        list.add (owned.back().get());
    }
    EXPECT_TRUE (t.service.XsendDeviceDSPMultipleRead (record.get(), list));
    const auto sent = requests (device);
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0], ESC + "Get " + CR);
    EXPECT_EQ (std::count (sent[1].begin(), sent[1].end(), ':'), 5);
}

// Control logic reads are not cut into batches: 30 paths, more than the 20 of a DSP batch, travel
// in one frame.
TEST_F (ParameterTest, controlLogicMultipleReadIsOneFrame)
{
    LogCapture log;
    std::vector<std::unique_ptr<XDSPParameterID>> owned;
    juce::Array<XDSPParameterID*> list;
    for (int i = 0; i < 30; ++i)
    {
        const auto path = "/CTL/L/" + std::to_string (i) + "/0/0/0/1";
        owned.push_back (parameter (path));
        list.add (owned.back().get());
        device.setValue (0, path, "t" + std::to_string (i));
    }
    EXPECT_TRUE (t.service.XsendDeviceCTLMultipleRead (record.get(), list));
    const auto sent = requests (device);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].substr (0, 8), ESC + "GetStr ");
    EXPECT_EQ (std::count (sent[0].begin(), sent[0].end(), ':'), 30);
    EXPECT_EQ (t.listener.count ("v "), 30);
    EXPECT_EQ (t.listener.events()[29], "v " + std::to_string (hashOf ("/CTL/L/29/0/0/0/1")) + " t29");

    // Empty lists send nothing, log nothing, and succeed.
    log.clear();
    EXPECT_TRUE (t.service.XsendDeviceCTLMultipleRead (record.get(), {}));
    EXPECT_TRUE (t.service.XsendDeviceDSPMultipleRead (record.get(), {}));
    // The one frame from above; the two empty calls added none.
    EXPECT_EQ (requests (device).size(), 1u);
    EXPECT_TRUE (log.lines().empty());
}

} // namespace dorvanserviceparameterstest
