/*
 * Keeps the progress reports of a service so that a test can compare them as a list.
 * XDeviceLocalProgressUpdate appends and take empties the list, both under one mutex, so reports
 * may arrive on another thread while the test reads. The other callbacks do nothing.
 */
#pragma once
#include "protocols/dorvan/XDorvanServiceListeners.h"
#include <mutex>
#include <string>
#include <vector>

namespace dorvanservice
{
    // Records the progress reports of a service as "begin end text fraction".
    class ProgressListener : public XDorvanDeviceServiceListener
    {
    public:
        struct Report
        {
            bool begin = false, end = false;
            std::string text;
            double fraction = 0.0;
            // The fraction is compared exactly, so an expected value must be the same double, not
            // one close to it.
            bool operator== (const Report& o) const
            {
                return begin == o.begin && end == o.end && text == o.text && fraction == o.fraction;
            }
        };

        void XDeviceLocalProgressUpdate (juce::uint64, bool begin, bool end, const juce::String& text, double fraction) override
        {
            std::lock_guard<std::mutex> l (lock);
            reports.push_back ({ begin, end, text.toStdString(), fraction });
        }
        // Copying and clearing under one lock means that no report can slip in between and be
        // lost; it lands in this batch or the next.
        std::vector<Report> take()
        {
            std::lock_guard<std::mutex> l (lock);
            auto r = reports;
            reports.clear();
            return r;
        }

        void XDeviceHeartBeatReceived (juce::uint64, bool&, bool&, bool&) override {}
        void XDeviceDiscovered (juce::uint64, const juce::String&, const juce::String&, const juce::String&, const juce::String&, bool) override {}
        void XDeviceNetworkInfoUpdate (juce::uint64, const juce::String&, const juce::String&, const juce::String&, bool) override {}
        void XDeviceStatusReceived (juce::uint64, juce::int32) override {}
        void XDeviceInfoReceived (juce::uint64, XDorvanDeviceID&, bool, bool) override {}
        void XDeviceUDPTestResponse (juce::uint64) override {}
        void XDeviceUpdateReceived (juce::uint64) override {}

    private:
        std::mutex lock;
        std::vector<Report> reports;
    };

    // GoogleTest finds this by its namespace and prints the fields when a comparison fails, where
    // it would otherwise dump raw bytes.
    inline void PrintTo (const ProgressListener::Report& r, std::ostream* os)
    {
        *os << "{" << r.begin << " " << r.end << " \"" << r.text << "\" " << r.fraction << "}";
    }
}
