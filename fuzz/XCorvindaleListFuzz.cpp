// Replies of the Corvindale processors: any text as the module and control
// list the processor proxy builds its parameter ids from (parsed through the
// JSON check, as the service parses it; the element count of each control
// bounded), and as the reply of a single control read.
#include "core/util/XUtilityJson.h"
#include "protocols/generic/XCorvindaleService.h"
#include "proxies/XCorvindaleDeviceProxy.h"
#include "records/XDSPCorvindaleParameterID.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) std::min<size_t> (size, 1 << 16));

    juce::var list;
    if (XUtilityJson::XparseJson (text, list).wasOk())
    {
        XDSPCorvindaleParameterID id;
        id.XsetDevicePhysicalID (0x001122334455);
        juce::int64 elements = 0;
        XCorvindaleDSPDeviceProxy::XvisitControlList (list, id, [&elements] (XDSPCorvindaleParameterID& element)
        {
            ++elements;
            if (element.XgetControlPath().isEmpty() || element.XgetCachedPackedID() != element.XgetControlPath().hashCode64())
                __builtin_trap();
        });
    }
    if (XCorvindaleDSPDeviceProxy::XreadControlSize (text) > XCorvindaleDSPDeviceProxy::XMAX_CONTROL_ELEMENTS + 1)
        __builtin_trap();

    juce::String value;
    XCorvindaleService::XreadDSPValueReply (text, value);
    return 0;
}
