// The Corvindale service against a scripted HTTP processor on 127.0.0.1:
// control reads and writes, the module list, the JSON header, records of
// other families, path encoding, and completions of asynchronous requests.
#include "core/util/XUtilityAddress.h"
#include "net/XThreadStop.h"
#include "net/XURLClientConnection.h"
#include "protocols/generic/XCorvindaleDeviceServiceListener.h"
#include "protocols/generic/XCorvindaleService.h"
#include "records/XCorvindaleDeviceID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "records/XDorvanDeviceID.h"
#include "support/net/NetTestSupport.h"
#include "support/net/ScriptedHttpServer.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>

using namespace nettest;

namespace
{
    std::unique_ptr<XCorvindaleDeviceID> processorAt (const char* ip)
    {
        auto record = std::make_unique<XCorvindaleDeviceID>();
        juce::uint8 address[4] {};
        XUtilityAddress::XparseIPAddress (ip, address);
        record->XsetIPAddress (address);
        return record;
    }

    // The length is counted from the body, 4 for "[12]" and 0 for an empty one, so the client
    // knows where the answer ends.
    std::string reply (int status, const std::string& reason, const std::string& body)
    {
        return "HTTP/1.1 " + std::to_string (status) + " " + reason + "\r\nContent-Type: application/json\r\nContent-Length: "
               + std::to_string (body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    std::string requestLine (const std::string& request) { return request.substr (0, request.find ("\r\n")); }
    // Skips the four characters of the blank line that ends the headers. The request must contain
    // one.
    std::string bodyOf (const std::string& request) { return request.substr (request.find ("\r\n\r\n") + 4); }

    // Several listeners write to one journal, which shows the order of calls between them as well
    // as within each. The tag tells them apart, and the journal has to outlive them.
    struct RecordingDeviceListener : XCorvindaleDeviceServiceListener
    {
        RecordingDeviceListener (std::vector<std::string>& j, std::string t, bool u) : journal (j), tag (std::move (t)), unknownAnswer (u) {}
        void XisUnknownDevice (juce::uint64 id, bool& unknown) override
        {
            // Overwrites whatever the variable held, so a service that passes one variable round
            // has to combine the answers itself.
            unknown = unknownAnswer;
            journal.push_back (tag + "unknown? " + std::to_string (id));
        }
        void XDeviceInfoTextReceived (juce::uint64 id, const juce::String& name, const juce::String& ip, const juce::String& gateway,
                                      const juce::String& mask, bool dhcp) override
        {
            // The brackets make an empty gateway or mask visible in the journal.
            journal.push_back (tag + "text " + std::to_string (id) + " " + name.toStdString() + " " + ip.toStdString() + " ["
                               + gateway.toStdString() + "][" + mask.toStdString() + "] " + (dhcp ? "1" : "0"));
        }
        void XDeviceHeartBeatReceived (juce::uint64 id, juce::uint32 status) override
        {
            journal.push_back (tag + "heartbeat " + std::to_string (id) + " " + std::to_string (status));
        }
        void XDeviceInfoReceived (juce::uint64, XCorvindaleDeviceID&, bool) override {}

        std::vector<std::string>& journal;
        std::string tag;
        bool unknownAnswer;
    };
}

// The processor comes first because the service is built with its port. It is also destroyed last,
// so the service never outlives the server it talks to.
class CorvindaleServiceTest : public testing::Test
{
protected:
    ScriptedHttpServer processor;
    XCorvindaleService service { XCorvindaleService::XEndpoints { processor.port() } };
    std::unique_ptr<XCorvindaleDeviceID> record = processorAt ("127.0.0.1");
};

TEST_F (CorvindaleServiceTest, WritingAControlIsAPutOfItsPathWithTheValueAndCountsOnlyA2xxAnswer)
{
    ASSERT_TRUE (processor.isListening());
    EXPECT_EQ (service.getThreadName(), "Corvindale Network Service");
    ASSERT_NE (service.XgetURLClient(), nullptr) << "the client exists before the first request";

    // Gives "/dspcName/0/Gain1/gain/0/1".
    const auto path = XDSPCorvindaleParameterID::XbuildControlPath (0, "Gain1", "gain", 0);
    // The answers are used in the order they are added, one for each request.
    processor.add ({ reply (200, "OK", "[12]"), {} });
    processor.add ({ reply (500, "Internal Server Error", "{}"), {} });
    processor.add ({ reply (204, "No Content", ""), {} });
    EXPECT_TRUE (service.XsendDSPWriteRequest (record.get(), path, 12));
    EXPECT_FALSE (service.XsendDSPWriteRequest (record.get(), path, -3));
    // A 204 has no body and still counts, so the status alone decides about a write.
    EXPECT_TRUE (service.XsendDSPWriteRequest (record.get(), path, 0));

    const auto requests = processor.requests();
    // The write answered with 500 was sent like the others and not repeated.
    ASSERT_EQ (requests.size(), 3u);
    EXPECT_EQ (requestLine (requests[0]), "PUT /dspcName/0/Gain1/gain/0/1 HTTP/1.1");
    // The value travels as a JSON array with one element.
    EXPECT_EQ (bodyOf (requests[0]), "[12]");
    EXPECT_EQ (bodyOf (requests[1]), "[-3]");
    for (const auto& r : requests)
        EXPECT_NE (r.find ("Content-Type: application/json"), std::string::npos) << r;
}

TEST_F (CorvindaleServiceTest, ReadingAControlTakesTheFirstElementOfAnArray)
{
    struct Case { std::string body; bool ok; juce::String value; };
    // Values are compared as text. An object or an empty array has no first element to take, so
    // both fail although they are valid JSON.
    const Case cases[] {
        { "[5.6]", true, "5.6" },
        { "[3, 4]", true, "3" },
        { "[-0.25]", true, "-0.25" },
        { "{\"value\": 5.6}", false, {} },
        { "[]", false, {} },
        { "not json", false, {} },
        // Refused before the parser: an integer longer than it can add up.
        { "[-" + std::string (400, '3') + ")5]", false, {} },
        { "[1234567890123456789]", false, {} },
    };
    for (const auto& c : cases)
        processor.add ({ reply (200, "OK", c.body), {} });
    for (const auto& c : cases)
    {
        // A failed read must leave the caller's variable as it was, which this text makes visible.
        juce::String value = "untouched";
        EXPECT_EQ (service.XsendDSPRequest (record.get(), "/dspcName/1/Mixer/level/2/1", value), c.ok) << c.body;
        EXPECT_EQ (value, c.ok ? c.value : juce::String ("untouched")) << c.body;
    }
    const auto requests = processor.requests();
    // One request for every row: the bad rows fail on their answer, not before sending.
    ASSERT_EQ (requests.size(), std::size (cases));
    EXPECT_EQ (requestLine (requests[0]), "GET /dspcName/1/Mixer/level/2/1 HTTP/1.1");
    EXPECT_NE (requests[0].find ("Content-Type: application/json"), std::string::npos);
}

TEST_F (CorvindaleServiceTest, TheModuleListCountsOnlyA200WithJson)
{
    struct Case { int status; std::string reason, body; bool ok; };
    // The 404 carries valid JSON and still fails. Of the long integers, the one with 40 digits is
    // refused and the one with 18 passes, so a long number as such does not spoil the list.
    const Case cases[] {
        { 200, "OK", "{\"modules\": [\"Gain1\"]}", true },
        { 200, "OK", "{broken", false },
        { 404, "Not Found", "{\"modules\": []}", false },
        { 200, "OK", "[{\"mod_name\":\"Gain1\",\"ctrlList\":[{\"ctrl_name\":\"gain\",\"size\":" + std::string (40, '7') + "}]}]", false },
        { 200, "OK", "{\"modules\": [\"Gain1\"], \"handle\": -123456789012345678}", true },
    };
    for (const auto& c : cases)
        processor.add ({ reply (c.status, c.reason, c.body), {} });
    for (const auto& c : cases)
    {
        juce::String text;
        juce::var json;
        EXPECT_EQ (service.XrequestDSPModuleControlList (record.get(), text, json), c.ok) << c.body;
        // The text is handed over in the failed cases too, so a caller has to go by the result and
        // not by whether text arrived.
        EXPECT_EQ (text.toStdString(), c.body);
        if (c.ok)
            EXPECT_EQ (json["modules"][0].toString(), "Gain1");
    }
    ASSERT_EQ (processor.requests().size(), std::size (cases));
    EXPECT_EQ (requestLine (processor.requests()[0]), "GET /dspmodctrllist/0 HTTP/1.1");
}

TEST_F (CorvindaleServiceTest, ARecordOfAnotherFamilyFailsWithoutARequest)
{
    XDorvanDeviceID other;
    juce::String value, text;
    juce::var json;
    EXPECT_FALSE (service.XsendDSPRequest (&other, "/dspcName/0/a/b/0/1", value));
    EXPECT_FALSE (service.XsendDSPWriteRequest (&other, "/dspcName/0/a/b/0/1", 1));
    EXPECT_FALSE (service.XrequestDSPModuleControlList (&other, text, json));
    EXPECT_FALSE (service.XsendDSPRequest (nullptr, "/x", value));
    // Gives a request sent in the background time to reach the server, without which the empty
    // list below would prove little.
    morixtest::runMessageLoopFor (100);
    EXPECT_TRUE (processor.requests().empty());
}

TEST_F (CorvindaleServiceTest, NamesFromTheDeviceArePercentEncodedInTheRequestOnly)
{
    const auto path = XDSPCorvindaleParameterID::XbuildControlPath (0, "Gain 1?x=%", "gain#2", 0);
    EXPECT_EQ (path, "/dspcName/0/Gain 1?x=%/gain#2/0/1") << "the stored path is unchanged";
    // The slashes stay, as they separate the parts of the path, while '%' itself becomes %25. A
    // path that is already encoded would therefore be encoded twice.
    EXPECT_EQ (XCorvindaleService::XencodePath (path), "/dspcName/0/Gain%201%3Fx%3D%25/gain%232/0/1");
    // One letter of two UTF-8 bytes gives two escapes.
    EXPECT_EQ (XCorvindaleService::XencodePath (juce::CharPointer_UTF8 ("/M\xc3\xa9")), "/M%C3%A9");
    processor.add ({ reply (200, "OK", "[1]"), {} });
    // Takes the plain path, because the service encodes it when it sends.
    EXPECT_TRUE (service.XsendDSPWriteRequest (record.get(), path, 1));
    ASSERT_EQ (processor.requests().size(), 1u);
    EXPECT_EQ (requestLine (processor.requests()[0]), "PUT /dspcName/0/Gain%201%3Fx%3D%25/gain%232/0/1 HTTP/1.1");
}

TEST_F (CorvindaleServiceTest, CompletionsReportPendingDevicesAndNothingElse)
{
    LogCapture log;
    std::vector<std::string> journal;
    RecordingDeviceListener first (journal, "1:", false), last (journal, "2:", true);
    service.XaddDeviceListener (&first);
    service.XaddDeviceListener (&last);
    // Added a second time on purpose: the journal below has each of its calls once.
    service.XaddDeviceListener (&last);

    // Nothing is sent to this address. The completions are called directly, and the host in the
    // URL is what finds the pending entry.
    const auto url = "http://10.0.0.7:" + juce::String (processor.port()) + "/dspmodctrllist/0";
    bool success = true;
    // Entries are kept by the address as a 32-bit number, with the device's id and name.
    service.XsetPendingDevice (XUtilityAddress::XipAddressToUInt32 ("10.0.0.7"), 77, "Corv A");

    // Another status does nothing, the entry stays.
    service.XURLCompleted (XCorvindaleService::XURL_CONNECTION_ID, url, true, 404, success, "{}");
    EXPECT_TRUE (journal.empty());
    EXPECT_TRUE (service.XhasPendingDevice (XUtilityAddress::XipAddressToUInt32 ("10.0.0.7")));
    EXPECT_TRUE (log.lines().empty());

    service.XURLCompleted (XCorvindaleService::XURL_CONNECTION_ID, url, true, 200, success, "{}");
    // The listener added last is called first, and each step goes round all listeners before the
    // next begins. The "unknown" from listener 2 is enough for the text to be sent, to both,
    // although listener 1 answers after it that the device is known.
    EXPECT_EQ (journal, (std::vector<std::string> { "2:unknown? 77", "1:unknown? 77", "2:text 77 Corv A 10.0.0.7 [][] 0",
                                                    "1:text 77 Corv A 10.0.0.7 [][] 0", "2:heartbeat 77 0", "1:heartbeat 77 0" }));
    EXPECT_FALSE (service.XhasPendingDevice (XUtilityAddress::XipAddressToUInt32 ("10.0.0.7")));

    // Taken out: the same address again is unexpected.
    journal.clear();
    service.XURLCompleted (XCorvindaleService::XURL_CONNECTION_ID, url, true, 200, success, "{}");
    EXPECT_TRUE (journal.empty());
    EXPECT_EQ (log.lines(), std::vector<std::string> { "ERROR|XCorvindaleService::XURLCompleted Detected unexpected IP address : 10.0.0.7" });

    // A device every listener knows: no text, only the heartbeat.
    service.XremoveDeviceListener (&last);
    // With listener 2 gone, only the one that answers "known" is left.
    service.XsetPendingDevice (XUtilityAddress::XipAddressToUInt32 ("10.0.0.8"), 78, "Corv B");
    service.XURLCompleted (XCorvindaleService::XURL_CONNECTION_ID, "http://10.0.0.8:" + juce::String (processor.port()) + "/x",
                           true, 200, success, "{}");
    EXPECT_EQ (journal, (std::vector<std::string> { "1:unknown? 78", "1:heartbeat 78 0" }));
}

TEST_F (CorvindaleServiceTest, TheIdleLoopEndsOnItsStopFlag)
{
    service.XsetStopFlag (true);
    service.startThread();
    // Wait for the loop to clear the flag before setting it again, or the clearing could wipe out
    // the stop request.
    EXPECT_TRUE (waitUntil ([&] { return ! service.XgetStopFlag(); }, 3000)) << "the loop clears the flag";
    service.XsetStopFlag (true);
    EXPECT_TRUE (waitUntil ([&] { return ! service.isThreadRunning(); }, 500));
    // The thread has already ended here, and a bounded stop must report that as success.
    EXPECT_TRUE (XThreadStop::XstopBounded (service, 10000));
}
