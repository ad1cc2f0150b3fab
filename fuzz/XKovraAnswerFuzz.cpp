// Answers of the serial-to-Ethernet adapters: datagrams of any length decoded
// into an adapter record, and the configuration message built back from it.
#include "protocols/generic/XKovraService.h"
#include "records/XKovraDeviceID.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XKovraDeviceID record;
    juce::uint64 id = 0;
    if (XKovraService::XdecodeAnswer (data, (int) std::min<size_t> (size, 1 << 20), record, id))
    {
        juce::uint8 message[XKovraService::XMESSAGE_SIZE];
        XKovraService::XbuildConfigMessage (record, message);
    }
    return 0;
}
