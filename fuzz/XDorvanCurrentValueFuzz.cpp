// A device's current-value text of any bytes applied by a current-family DSP
// proxy through the real DSP proxy manager: segments read, target paths
// parsed, parameter proxies made, held and given their value texts. Each
// input starts from a new manager, so that the proxies of earlier inputs do
// not pile up.
#include "proxies/XDSPProxyManager.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    {
        auto* record = new XDorvanDeviceID();
        record->XsetDeviceID (0x001122334455);
        XDorvanDSPDeviceProxy proxy (record);
        proxy.xapplyDeviceCurrentValueToDSPProxy (reinterpret_cast<const char*> (data), (juce::uint32) size);
    }
    XDSPProxyManager::deleteInstance();
    return 0;
}
