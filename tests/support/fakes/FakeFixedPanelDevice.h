#pragma once
// A fixed-panel processor as its parameter proxies show it: for every
// "DSP_CONTROL" element below a control-config element (a group element or
// a whole document), one maker's proxy filed under the device id and the
// parameter's key, holding the value the test chooses as the device's (read
// from it already; a read gives the same value). Filed for the life
// of the object.
//
//     FakeFixedPanelDevice device (0x42, *definition, [] (const XDSPControlEntry& e) { return juce::var (e.XgetMT()); });
//     group.XapplyPresetXML (0x42, *preset, -1);
//     EXPECT_EQ (device.handedCount(), 3);
#include "panels/fixed/data/XDSPControlEntry.h"
#include "support/fakes/FakeDSPProxies.h"
#include <functional>
#include <vector>

namespace morixtest::fakes
{
    class FakeFixedPanelDevice
    {
    public:
        // The value of the parameter an entry addresses.
        using ValueOf = std::function<juce::var (const XDSPControlEntry&)>;
        // The proxy's data type code (4: a byte block); 0 when not given.
        using DataTypeOf = std::function<int (const XDSPControlEntry&)>;

        FakeFixedPanelDevice (juce::int64 deviceId, const juce::XmlElement& definition, ValueOf valueOf,
                              DataTypeOf dataTypeOf = {});

        juce::int64 deviceId() const { return id; }

        // The proxy of the entry's parameter on this device, or null.
        FakeDSPBernowProxy* proxyOf (XDSPControlEntry& entry) const;
        // Every proxy filed, in document order.
        const std::vector<FakeDSPBernowProxy*>& proxies() const { return filed; }

        // Values handed to XupdateNetwork over every proxy.
        int handedCount() const;
        void clearRecords();

    private:
        juce::int64 id;
        ScopedFakeDSPProxies scope;
        std::vector<FakeDSPBernowProxy*> filed;
    };
}
