// Current-value blocks of an older-family DSP processor (preset slot 70, as
// the device sends them): arbitrary bytes, zero-padded or cut to the block's
// 20,992 bytes, applied by the DSP proxy to the parameter proxies of a
// fixture netlist (parameters at indexes 0-63, a gap, then more that must
// never be reached). An enabled block (first byte 0) must set every proxy of
// indexes 0-63 to its big-endian value at byte 4608 + 4 x index; a disabled
// one must be refused. The proxy, its netlist and the parameter proxies are
// made once per process.
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XHalvorinDSPDeviceProxy.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XHalvorinDeviceID.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    constexpr juce::uint64 deviceId = 0x001B2C000042ull;
    constexpr int numParameters = 64;

    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "failed: %s\n", what);
            std::abort();
        }
    }

    struct Fixture
    {
        Fixture()
        {
            auto* record = new XHalvorinDeviceID();
            record->XsetDeviceID (deviceId);
            proxy = std::make_unique<XHalvorinDSPDeviceProxy> (record);
            netlist = new XDSPHalvorinNetlist();
            netlist->XinitializeNetlistHeader (deviceId, 1);
            for (int i = 0; i < numParameters + 10; ++i)
            {
                // Index numParameters holds no parameter: the values end there.
                netlist->XaddModuleNumber (i == numParameters ? (juce::uint16) 0xFFFF : (juce::uint16) (i + 1));
                netlist->XaddChannelNumber ((juce::uint16) (i % 4));
                netlist->XaddAuxNumber (0);
                netlist->XaddParameterNumber ((juce::uint16) (i % 5));
                netlist->XaddModuleType (0);
                netlist->XaddDefaultValue (0);
            }
            proxy->XsetDeviceNetlist (netlist.get());
        }

        std::unique_ptr<XHalvorinDSPDeviceProxy> proxy;
        XDSPHalvorinNetlist::Ptr netlist;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    juce::var valueAt (Fixture& f, int index)
    {
        XDSPBernowParameterID id;
        if (! f.netlist->XobtainParamIDFromIndex (index, id))
            return {};
        auto* p = XDSPProxyManager::getInstance().XfindDSPProxy ((juce::int64) deviceId, &id);
        return p != nullptr ? p->XcopyValue() : juce::var();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = fixture();
    std::vector<juce::uint8> block (XHalvorinDSPDeviceProxy::XCURRENT_VALUES_SIZE, 0);
    std::memcpy (block.data(), data, std::min (size, block.size()));

    const bool applied = f.proxy->xapplyDeviceCurrentValueToDSPProxy (block.data());
    require (applied == (block[0] == 0), "an enabled block is applied, a disabled one refused");
    if (! applied)
        return 0;

    require (f.proxy->XgetNumHeldProxies() == numParameters, "one held proxy per parameter before the gap");
    for (int i = 0; i < numParameters; ++i)
    {
        const auto* at = block.data() + XHalvorinDSPDeviceProxy::XCURRENT_VALUES_OFFSET + 4 * i;
        const auto expected = (int) (((juce::uint32) at[0] << 24) | ((juce::uint32) at[1] << 16) | ((juce::uint32) at[2] << 8) | at[3]);
        require (valueAt (f, i) == juce::var (expected), "each value at its index");
    }
    require (valueAt (f, numParameters + 1).isVoid(), "nothing past the gap");
    return 0;
}
