/*
 * Gives the tests a service of their own on the loopback address and a listener that turns its
 * callbacks into short text lines. TestService builds and starts the service, attaches its
 * listener to the three interfaces and undoes this in its destructor. A test feeds it through udp
 * or through a fake device and then reads or waits for the lines in listener. The lines sit behind
 * a mutex, since callbacks may come from other threads than the test's own.
 */
#pragma once
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XNetworkTimerManager.h"
#include "net/XTCPDorvanClient.h"
#include "protocols/dorvan/XDorvanService.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/fakes/FakeDorvanDevice.h"
#include "support/net/NetTestSupport.h"
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace dorvanservice
{
    const std::string ESC = "\x1b";
    const std::string CR = "\r";
    // Built from a count and a character, because the literal "\0" would be read as an empty C
    // string.
    const std::string NUL (1, '\0');
    const std::string kPCMac = "0A-BB-CC-DD-EE-0F";

    inline juce::MemoryBlock block (const std::string& s) { return juce::MemoryBlock (s.data(), s.size()); }

    // The array starts at zero, so the id does not depend on leftover stack bytes whatever the
    // parser writes.
    inline juce::uint64 idOf (const std::string& mac)
    {
        juce::uint8 bytes[6] {};
        XUtility::XparseMACAddress (mac, bytes);
        return XUtility::XmacAddressToUInt64 (bytes);
    }

    // Records every report of the three listener interfaces as text, in order.
    class RecordingListener : public XDorvanDeviceServiceListener,
                              public XDorvanDSPServiceListener,
                              public XDorvanControlCommandListener
    {
    public:
        // The answers given to each heartbeat. A test sets them, together with paths, before the
        // callback that reads them.
        bool answerNew = false, answerRefresh = false, answerDrop = false;
        juce::StringArray paths;

        void XDeviceHeartBeatReceived (juce::uint64 id, bool& drop, bool& newDevice, bool& refresh) override
        {
            add ("1 " + std::to_string (id));
            // Joined with OR, so a yes already given by another listener is kept and this one can
            // add a yes but not take one back.
            drop = drop || answerDrop;
            newDevice = newDevice || answerNew;
            refresh = refresh || answerRefresh;
        }
        void XDeviceDiscovered (juce::uint64, const juce::String& model, const juce::String& ip, const juce::String& gateway,
                                const juce::String& subnet, bool dhcp) override
        {
            add ("2 " + (model + " " + ip + " " + gateway + " " + subnet + " " + (dhcp ? "1" : "0")).toStdString());
        }
        void XDeviceNetworkInfoUpdate (juce::uint64, const juce::String& ip, const juce::String&, const juce::String&, bool) override
        {
            add ("3 " + ip.toStdString());
        }
        void XDeviceStatusReceived (juce::uint64, juce::int32 status) override { add ("4 " + std::to_string (status)); }
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override { add ("5"); }
        void XDeviceInfoReceived (juce::uint64 id, XDorvanDeviceID& record, bool a, bool b) override
        {
            add ("6 " + std::to_string (id) + " " + record.XgetName().toStdString() + " " + std::to_string (record.XgetControlPort())
                 + " " + std::to_string (record.XgetUpdatePort()) + " " + (a ? "1" : "0") + (b ? "1" : "0"));
        }
        void XDeviceUDPTestResponse (juce::uint64 id) override { add ("12 " + std::to_string (id)); }
        void XDeviceUpdateReceived (juce::uint64 id) override { add ("13 " + std::to_string (id)); }

        void XDSPValueUpdateReceived (juce::uint64, juce::int64 hash, const juce::String& value) override
        {
            add ("v " + std::to_string (hash) + " " + value.toStdString());
        }
        // Answers with paths and records nothing, so a request for subscriptions does not raise
        // the counts a test waits for.
        void XgetDSPSubscriptions (juce::uint64, juce::StringArray& out) override { out.addArray (paths); }

        void XdeviceResetRequested() override { add ("reset"); }
        void XethernetSetupRequested (const juce::uint8* ip, const juce::uint8* gw, const juce::uint8* sn, bool dhcp,
                                      const juce::uint8* dns) override
        {
            add ("ethernet " + (XUtility::XipAddressToString (ip) + " " + XUtility::XipAddressToString (gw) + " "
                                + XUtility::XipAddressToString (sn) + " " + XUtility::XipAddressToString (dns)).toStdString()
                 + (dhcp ? " 1" : " 0"));
        }

        // Returns a copy made under the lock, so the caller can walk through it while new lines
        // arrive.
        std::vector<std::string> events() const { std::lock_guard<std::mutex> l (lock); return recorded; }
        void clear() { std::lock_guard<std::mutex> l (lock); recorded.clear(); }
        // Polls through events(), which takes the lock on each try. It must not be called with the
        // lock held, as std::mutex cannot be locked twice by one thread.
        bool waitForCount (size_t n, int ms = 5000) const { return nettest::waitUntil ([&] { return events().size() >= n; }, ms); }
        // Counts lines that begin with prefix. Include the space after a number: "1" also matches
        // "12 7" and "13 7", while "1 " matches heartbeats alone.
        int count (const std::string& prefix) const
        {
            int n = 0;
            for (auto& e : events())
                n += e.rfind (prefix, 0) == 0 ? 1 : 0;
            return n;
        }

    private:
        void add (std::string e) { std::lock_guard<std::mutex> l (lock); recorded.push_back (std::move (e)); }
        mutable std::mutex lock;
        std::vector<std::string> recorded;
    };

    // A service of its own on 127.0.0.1 (UDP port chosen by the system,
    // broadcasts to the given port), with the PC record kPCMac.
    struct TestService
    {
        explicit TestService (int broadcastPort = 9, int keepAlivePort = 19150, int replyTimeoutMs = 1000, int wanControlPort = 19150)
            : service (endpoints (broadcastPort, keepAlivePort, replyTimeoutMs, wanControlPort))
        {
            juce::uint8 mac[6] {};
            XUtility::XparseMACAddress (kPCMac, mac);
            // The address has to be in pc before XstartNetwork receives a pointer to it.
            pc.XsetMACAddress (mac);
            service.XcreateNetworkClients();
            juce::Array<int> failed;
            started = service.XstartNetwork (&pc, failed);
            // The listeners join after the start, so anything the service reports while starting
            // is not in the list. Tests look at started to learn whether the start worked.
            service.XaddDeviceServiceListener (&listener);
            service.XaddDSPServiceListener (&listener);
            service.XaddControlCommandListener (&listener);
        }

        // The listener is declared after the service and so is destroyed before it. It has to be
        // detached here first, and the network stopped before its clients are deleted.
        ~TestService()
        {
            service.XremoveDeviceServiceListener (&listener);
            service.XremoveDSPServiceListener (&listener);
            service.XremoveControlCommandListener (&listener);
            service.XstopNetwork();
            service.XdeleteNetworkClients();
        }

        // Static, because it runs in the initializer list before any member of TestService exists.
        static XDorvanService::XEndpoints endpoints (int broadcastPort, int keepAlivePort, int replyTimeoutMs, int wanControlPort = 19150)
        {
            XDorvanService::XEndpoints e;
            e.udpPort = 0;
            e.udpBindAddress = "127.0.0.1";
            e.broadcastAddress = "127.0.0.1";
            e.broadcastPort = broadcastPort;
            e.keepAlivePort = keepAlivePort;
            e.replyTimeoutMs = replyTimeoutMs;
            e.wanControlPort = wanControlPort;
            return e;
        }

        // Hands the datagram straight to the handler on the calling thread, with no socket
        // between, so what the handler does itself is done on return.
        void udp (const std::string& datagram)
        {
            auto b = block (datagram);
            bool handled = false;
            service.XudpMessageHandler (b, (int) datagram.size(), handled);
        }

        // Declared before service so that it outlives it, since the service was given its address
        // at the start.
        XHalvorinDeviceID pc;
        XDorvanService service;
        RecordingListener listener;
        bool started = false;
    };

    // The record of a fake device as a proxy would hold it.
    inline std::unique_ptr<XDorvanDeviceID> recordOf (const FakeDorvanFarm::Device& d)
    {
        auto r = std::make_unique<XDorvanDeviceID>();
        r->XsetDeviceID (idOf (d.mac));
        const juce::uint8 ip[4] { 127, 0, 0, 1 };
        r->XsetIPAddress (ip);
        // The ports come from the fake device, so a client that uses this record connects to the
        // fake on loopback.
        r->XsetControlPort ((juce::uint32) d.controlPort);
        r->XsetUpdatePort ((juce::uint32) d.updatePort);
        return r;
    }
}
