// The project view's device monitor: 100 monitored devices, each reporting
// 100 progress changes (every report takes the mean of all devices under the
// monitor lock), against averaging 100 numbers under the same kind of lock
// as often.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "records/XHalvorinDeviceID.h"
#include "ui/editors/XProjectEditorPanel.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    // One pass of either benchmark makes 100 x 100 = 10,000 reports, each taking a mean over 100
    // values, so about a million additions.
    constexpr int numDevices = 100;
    constexpr int changesEach = 100;
}

static void averageNumbersUnderALock (benchmark::State& state)
{
    juce::CriticalSection lock;
    std::vector<double> values ((size_t) numDevices);
    for (int i = 0; i < numDevices; ++i)
        values[(size_t) i] = (double) i / numDevices;
    double mean = 0.0;
    for (auto _ : state)
        for (int change = 0; change < numDevices * changesEach; ++change)
        {
            // Taken anew for every change, not once per pass, because the panel is also entered
            // once per report. Nothing else competes for this lock, so only its uncontended cost
            // counts.
            const juce::ScopedLock sl (lock);
            double sum = 0.0;
            for (auto v : values)
                sum += v;
            mean = sum / numDevices;
            // Kept inside the loop so that the compiler cannot drop all the means but the last.
            benchmark::DoNotOptimize (mean);
        }
}
BENCHMARK (averageNumbersUnderALock)->Unit (benchmark::kMillisecond);

static void monitoredDevicesReportTheirProgress (benchmark::State& state)
{
    std::vector<std::unique_ptr<XHalvorinDSPDeviceProxy>> proxies;
    std::vector<std::unique_ptr<XHalvorinDSPPhysicalDevice>> devices;
    // Declared after the proxies and devices, so it is destroyed first, while the device pointers
    // it was given are still good.
    XProjectEditorPanel panel;
    for (int i = 0; i < numDevices; ++i)
    {
        auto* record = new XHalvorinDeviceID();
        // The cast binds before the addition, so the ids run from 1 to 100 and none is 0.
        record->XsetDeviceID ((juce::uint64) i + 1);
        proxies.push_back (std::make_unique<XHalvorinDSPDeviceProxy> (record));
        proxies.back()->XobjectInitialize();
        // Half of them loading, half done.
        if (i % 2 == 0)
        {
            // The record already belongs to the proxy's set-up but is still written through this
            // pointer. Even devices get the progress values 0, 0.02 and so on up to 0.98.
            record->XsetStateMessage ((double) i / numDevices, "Loading");
            proxies.back()->XsetPushInProgress (true);
        }
        devices.push_back (std::make_unique<XHalvorinDSPPhysicalDevice> (proxies.back().get()));
        panel.XaddMonitoredDevice (devices.back().get());
    }
    // Monitoring starts once all 100 devices are in the list, so every timed report finds the full
    // set. Afterwards it is stopped before the list is cleared.
    panel.xstartMonitorDevieList();
    for (auto _ : state)
        for (int change = 0; change < changesEach; ++change)
            for (auto& device : devices)
                panel.XphysicalDeviceFlagsChanged (device.get());
    benchmark::DoNotOptimize (panel.XgetProgress());
    panel.xstopMonitorDevieList();
    panel.xclearDeviceMonitorList();
}
BENCHMARK (monitoredDevicesReportTheirProgress)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    const int result = XrunBenchmarksWithRatios (
        argc, argv, { { "monitoredDevicesReportTheirProgress", "averageNumbersUnderALock", 8.0 } });
    XreleaseSharedViewResources();
    return result;
}
