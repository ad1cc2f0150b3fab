/*
 * Turns what physical devices report into plain values that a test can compare. A recording
 * listener appends one line per callback to a journal owned by the test, a counter collects change
 * messages, and a filter reduces the captured log to the error lines that matter. The record
 * builders supply the identity that a fixture hands to its proxy. Log capture and journals are
 * passed in by reference, so the test has to keep them alive.
 */
#pragma once
// What the physical device tests share: a listener that writes every call it
// receives as a line, the count of a component's change messages, the error
// lines of the log, and records of each family.
#include "devices/XPhysicalDanteDeviceStatusListener.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceStatusListener.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include <functional>
#include <string>
#include <vector>

namespace physicaltest
{
    using Lines = std::vector<std::string>;

    // Every status, Dante and refresh call as one line, e.g. "status 2",
    // "txname 1 3 Out 3"; `onCall` runs after each (a listener may remove
    // itself there).
    struct RecordingListener : XPhysicalDeviceStatusListener, XPhysicalDanteDeviceStatusListener
    {
        // The journal is kept by reference and must outlive the listener. Several listeners can
        // share one journal, which then shows the order of calls across them; the tag tells them
        // apart, as in "a:status 2".
        explicit RecordingListener (std::vector<std::string>& journal, std::string tag = {}) : calls (journal), name (std::move (tag)) {}

        void add (const std::string& line)
        {
            // The line is stored before onCall runs, so the callback finds it in the journal
            // already. It receives the line without the tag.
            calls.push_back (name.empty() ? line : name + ":" + line);
            if (onCall)
                onCall (line);
        }
        // Flags are written as 1 or 0, which keeps the expected lines short.
        static std::string b (bool v) { return v ? "1" : "0"; }
        static std::string s (const juce::String& t) { return t.toStdString(); }

        // The device pointer is dropped here and in the callbacks below, so a line does not say
        // which device called. Use one tagged listener per device where that matters.
        void XphysicalDeviceOnlineStatusChanged (XPhysicalDevice*, bool online) override { add ("online " + b (online)); }
        void XphysicalDeviceStatusChanged (XPhysicalDevice*, int status) override { add ("status " + std::to_string (status)); }
        void XphysicalDeviceDantePaired (XPhysicalDevice*) override { add ("paired"); }
        void XphysicalDeviceStateChanged (XPhysicalDevice*) override { add ("state"); }
        void XphysicalDeviceFlagsChanged (XPhysicalDevice*) override { add ("flags"); }
        void XphysicalDeviceTestStateChanged (XPhysicalDevice*) override { add ("test"); }
        void XphysicalDeviceUSBUpgradeStatus (XPhysicalDevice*, bool completed, bool failed) override
        {
            // Completed comes first, then failed: a finished upgrade without failure reads "usb 1
            // 0".
            add ("usb " + b (completed) + " " + b (failed));
        }
        void XphysicalDeviceDeleted (XPhysicalDevice*) override { add ("deleted"); }

        void XdanteDeviceInfoChanged (const juce::String& n, const juce::String& v, const juce::String& m) override
        {
            // The slashes are plain separators and are not escaped, so a value that holds a slash
            // itself makes the line ambiguous.
            add ("info " + s (n) + "/" + s (v) + "/" + s (m));
        }
        void XdanteInterfaceChanged (int count, int i, const juce::String& mac, const juce::String& ip) override
        {
            // The number of interfaces comes before the index of the one that changed: "interface
            // 2 0" starts the line for index 0 of two.
            add ("interface " + std::to_string (count) + " " + std::to_string (i) + " " + s (mac) + " " + s (ip));
        }
        // The "dante" prefix keeps this apart from the "online" line of the other listener
        // interface.
        void XdanteOnlineStatusChanged (XPhysicalDevice*, bool online) override { add ("dante online " + b (online)); }
        void XdanteInterfaceSpeedChanged (int i, bool f, int speed) override
        {
            // Index, flag, speed: the call (0, true, 1000) reads "speed 0 1 1000".
            add ("speed " + std::to_string (i) + " " + b (f) + " " + std::to_string (speed));
        }
        void XdanteInformationRefreshed() override { add ("refreshed"); }
        void XdanteChannelCountChanged (int rx, int tx) override { add ("counts " + std::to_string (rx) + " " + std::to_string (tx)); }
        void XdanteTransmitChannelNameChanged (bool v, int c, const juce::String& t) override { add ("txname " + b (v) + " " + std::to_string (c) + " " + s (t)); }
        void XdanteTransmitChannelLabelChanged (bool v, int c, const juce::String& t) override { add ("txlabel " + b (v) + " " + std::to_string (c) + " " + s (t)); }
        // The leading flag and the new state stand on either side of the channel: (true, 5, false)
        // reads "txenable 1 5 0".
        void XdanteTransmitChannelEnableChanged (bool v, int c, bool e) override { add ("txenable " + b (v) + " " + std::to_string (c) + " " + b (e)); }
        void XdanteTransmitChannelMuteChanged (bool v, int c, bool m) override { add ("txmute " + b (v) + " " + std::to_string (c) + " " + b (m)); }
        // The sampling rate callbacks have no leading flag, so in "txrate 3 1" the first number is
        // the channel, unlike in "txmute 1 3 0".
        void XdanteTransmitChannelSamplingRateChanged (int c, int r) override { add ("txrate " + std::to_string (c) + " " + std::to_string (r)); }
        void XdanteReceiveChannelInfoChanged (bool v, int c, const juce::String& t) override { add ("rxinfo " + b (v) + " " + std::to_string (c) + " " + s (t)); }
        void XdanteReceiveChannelMuteChanged (bool v, int c, bool m) override { add ("rxmute " + b (v) + " " + std::to_string (c) + " " + b (m)); }
        void XdanteReceiveChannelConnectionChanged (bool v, int c, const juce::String& t) override { add ("rxconnection " + b (v) + " " + std::to_string (c) + " " + s (t)); }
        void XdanteReceiveChannelSamplingRateChanged (int c, int r) override { add ("rxrate " + std::to_string (c) + " " + std::to_string (r)); }

        std::vector<std::string>& calls;
        std::string name;
        // Empty unless a test sets it; add() checks for that before the call.
        std::function<void (const std::string&)> onCall;
    };

    // Counts the change messages a broadcaster delivers.
    struct ChangeCounter : juce::ChangeListener
    {
        // Registers itself for its whole life, so the broadcaster must outlive the counter, whose
        // destructor still calls it.
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        // Delivers what is pending and answers the count since the last call.
        int take()
        {
            // JUCE delivers change messages asynchronously and merges those sent before delivery,
            // so two sendChangeMessage calls in a row count as 1. Without this run of the loop
            // they would not be counted yet.
            morixtest::runMessageLoopFor (30);
            const int n = count;
            // Starting again from zero lets a test check one step after another without
            // subtracting earlier counts.
            count = 0;
            return n;
        }
        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    // The ERROR lines, without those of a processor proxy that finds no
    // cache files of its device when it gets its definition (the test
    // HOME holds none; the proxy logs each one it misses).
    inline std::vector<std::string> errorLines (const morixtest::LogFileCapture& log)
    {
        std::vector<std::string> lines;
        // rfind with position 0 tests only the start of the line, while the two exceptions are
        // looked for anywhere in it. The six characters of "ERROR|" are then cut off, so
        // "ERROR|Disk full" becomes "Disk full".
        for (const auto& line : log.levelAndTextLines (true))
            if (line.rfind ("ERROR|", 0) == 0 && line.find ("XDorvanDSPDeviceProxy::XsetDeviceDefinitionCache: ") == std::string::npos
                && line.find ("->XloadFromCacheFile: File Not Found ") == std::string::npos)
                lines.push_back (line.substr (6));
        return lines;
    }

    // Returns a raw pointer that the caller must pass on; the fixtures give it straight to the
    // constructor of a proxy. Only the id and the name are set, the other fields keep what the
    // record's constructor gave them.
    inline XDorvanDeviceID* dorvanRecord (juce::uint64 id, const juce::String& name)
    {
        auto* record = new XDorvanDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        return record;
    }

    // Kept as a separate function because the fixtures pass the record on by its concrete type:
    // the proxy of this family is built from this class of record. Ownership works as in
    // dorvanRecord().
    inline XHalvorinDeviceID* halvorinRecord (juce::uint64 id, const juce::String& name)
    {
        auto* record = new XHalvorinDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        return record;
    }
}
