#pragma once
#include "core/Juce.h"
#include "net/XURLConnectionListener.h"
#include <atomic>
#include <memory>

class XCorvindaleDeviceServiceListener;
class XCorvindaleDSPServiceListener;
class XDeviceID;
class XURLClientConnection;

// The process-wide service of the Corvindale processors ("Corvindale Network
// Service"), which are controlled over HTTP with JSON bodies: it reads and
// writes single DSP controls and fetches a processor's list of modules and
// controls, each by one synchronous request on the caller's thread through
// the one URL client. Every request goes to "http://" + the record's IP
// text + ":8000" + the path, with "Content-Type: application/json".
//
//     juce::String value;
//     if (service->XsendDSPRequest (record, "/dspcName/0/Gain1/gain/0/1", value)) ...
//
// Every operation first checks that the record is an XCorvindaleDeviceID
// (false without a request otherwise); nothing is logged or retried here.
// Module and control names come from the devices: each segment of a path
// is percent-encoded when the request is built (the paths themselves are
// kept as they are).
//
// Asynchronous requests end in XURLCompleted; the device id and text to
// report for an address are filed beforehand (XsetPendingDevice). The
// thread only idles (1000 ms waits) until asked to exit or the stop flag
// is set.
class XCorvindaleService : public juce::Thread,
                           public XURLConnectionListener
{
public:
    static constexpr int XDEFAULT_HTTP_PORT = 8000;
    static constexpr int XIDLE_WAIT_MS = 1000;
    static constexpr int XURL_CONNECTION_ID = 8000;
    static constexpr const char* XJSON_HEADER = "Content-Type: application/json";
    static constexpr const char* XMODULE_CONTROL_LIST_PATH = "/dspmodctrllist/0";

    struct XEndpoints
    {
        int httpPort = XDEFAULT_HTTP_PORT;   // where the processors answer
    };

    // The one service of the process (null before the start-up objects are built).
    static XCorvindaleService* getInstance();

    XCorvindaleService();
    explicit XCorvindaleService (XEndpoints endpoints);
    ~XCorvindaleService() override;

    const XEndpoints& XgetEndpoints() const { return endpoints; }

    // "http://" + the record's IP text + ":" + the port + the path (segments
    // percent-encoded).
    juce::String XgetDeviceURL (const XDeviceID& record, const juce::String& path) const;
    // Each segment between slashes percent-encoded (all but letters, digits
    // and "-._~", as UTF-8 bytes).
    static juce::String XencodePath (const juce::String& path);

    // GET of the control: true when the reply is a JSON array with a first
    // element, whose number (default double-to-text) is the value out.
    bool XsendDSPRequest (const XDeviceID* record, const juce::String& path, juce::String& value);
    // The value of a control read's reply body: true for a JSON array with a
    // first element, whose number (default double-to-text) is the value out.
    // A body the JSON check refuses (XUtilityJson::XrefusalOfJson) gives false.
    static bool XreadDSPValueReply (const juce::String& reply, juce::String& value);
    // PUT of "[" value "]" to the control: true when the device answered
    // with a 2xx status.
    bool XsendDSPWriteRequest (const XDeviceID* record, const juce::String& path, int value);
    // GET of "/dspmodctrllist/0": the body is the reply out; true (and the
    // parsed value out) for status 200 with a body that is valid JSON and
    // passes the JSON check (XUtilityJson::XrefusalOfJson).
    bool XrequestDSPModuleControlList (const XDeviceID* record, juce::String& reply, juce::var& json);

    // An asynchronous request ended. Only status 200 counts: the address of
    // the URL, when filed, reports its device to the device listeners
    // (unknown devices by their text, then a heartbeat with status word 0);
    // an address not filed logs "XCorvindaleService::XURLCompleted Detected
    // unexpected IP address : " and the address.
    void XURLCompleted (int connectionID, const juce::String& url, bool isGet, int statusCode,
                        bool& success, const juce::String& response) override;

    // Files the device id and text an address reports when its asynchronous
    // request completes (the address: first octet most significant).
    void XsetPendingDevice (juce::uint32 address, juce::uint64 deviceId, const juce::String& text);
    bool XhasPendingDevice (juce::uint32 address) const;

    // Added once; not owned. Called from the last added to the first.
    void XaddDeviceListener (XCorvindaleDeviceServiceListener* listener);
    void XremoveDeviceListener (XCorvindaleDeviceServiceListener* listener);
    void XaddDSPListener (XCorvindaleDSPServiceListener* listener);
    void XremoveDSPListener (XCorvindaleDSPServiceListener* listener);

    XURLClientConnection* XgetURLClient() const { return urlClient.get(); }

    // Setting the flag also wakes the idle wait.
    void XsetStopFlag (bool stop);
    bool XgetStopFlag() const { return stopFlag.load(); }
    // Clears the stop flag, then idles until asked to exit or the stop flag is set.
    void run() override;

private:
    // The request on the caller's thread; the body text, the status out.
    juce::String xrequest (const XDeviceID& record, const juce::String& path, const juce::String& method,
                           const juce::String& body, int& statusCode);

    const XEndpoints endpoints;
    std::unique_ptr<XURLClientConnection> urlClient;
    std::atomic<bool> stopFlag { false };

    mutable juce::CriticalSection lock;                     // the two pending tables
    juce::HashMap<juce::uint32, juce::uint64> pendingIds { 101 };
    juce::HashMap<juce::uint32, juce::String> pendingTexts { 101 };

    juce::CriticalSection listenerLock;                     // the two listener lists
    juce::Array<XCorvindaleDeviceServiceListener*> deviceListeners;
    juce::Array<XCorvindaleDSPServiceListener*> dspListeners;

    JUCE_DECLARE_NON_COPYABLE (XCorvindaleService)
};
