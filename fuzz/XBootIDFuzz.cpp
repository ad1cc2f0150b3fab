// The boot id of recovery and firmware files: arbitrary bytes checked against
// their CRC-32 header.
#include "net/XDorvanRecoveryFirmware.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    (void) XDorvanRecoveryFirmware::XreadBootIDFromData (data, size);
    return 0;
}
