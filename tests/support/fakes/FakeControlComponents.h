#pragma once
// A control kind for the tests of the control base and of the pages that
// hold controls (the base is never made on its own), and a recording view.
#include "panels/XControlBaseComponent.h"
#include <string>
#include <vector>

namespace morixtest::fakes
{
    // The base and nothing more; ready after construction.
    class FakeControl : public XControlBaseComponent
    {
    public:
        FakeControl() { XobjectInitialize(); }
        // The value field alone, as the value path leaves it.
        void putCurrentValue (int value) { xcurrentValue = value; }
        void putCurrentVariant (const juce::var& value) { xcurrentVariant = value; }
        // Holds a proxy as binding would (the proxy stays the caller's and must
        // outlive the control, which releases it when it goes).
        void holdProxy (XDSPProxy* proxy) { xheldProxies.add (proxy); }
        // Fields as a file would set them, without the setters' range rules.
        void putRange (int max, int min, int step)
        {
            xmax = max;
            xmin = min;
            xstep = step;
        }
        void putNetworkDelay (int delay) { xnetworkDelay = delay; }
        void putAlwaysOnline (bool on) { xalwaysOnline = on; }
        void putOnlineDisable (bool on) { xonlineDisable = on; }
        void putMeter (bool on) { xmeter = on; }
        void putUseAux (bool on) { xuseAux = on; }
        void putOnline (bool on) { xonline = on; }
        void putPerOutput (bool on) { xperOutput = on; }
        void putBindingKind (int kind) { xbindingKind = kind; }
    };

    // Records what a control tells its views, in order.
    class RecordingControlView : public XControlComponentListener
    {
    public:
        void XcontrolValueChanged (XControlBaseComponent*) override { calls.push_back ("value"); }
        void XcontrolOnlineStateChanged (XControlBaseComponent*, bool enabled) override
        {
            calls.push_back (enabled ? "online:on" : "online:off");
        }
        std::vector<std::string> calls;
    };
}
