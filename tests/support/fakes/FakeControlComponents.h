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
        // Holds a proxy as binding would (the proxy stays the caller's).
        void holdProxy (XDSPProxy* proxy) { xheldProxies.add (proxy); }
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
