// Feeds arbitrary bytes to the decoding of a device's preset table: once as
// the table itself, once as a whole "Ok" reply whose first segment carries it
// as a stuffed binary value.
#include "protocols/dorvan/XDorvanBinaryMessage.h"
#include "protocols/dorvan/XDorvanService.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::uint8 presence[XDorvanService::XNUM_PRESETS];
    juce::int32 sizes[XDorvanService::XNUM_PRESETS];
    juce::String names[XDorvanService::XNUM_PRESETS], hashes[XDorvanService::XNUM_PRESETS];

    XDorvanService::XdecodePresetTable (data, (int) size, presence, sizes, names, hashes);

    XDorvanBinaryMessage reply;
    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    if (reply.XinterpretMessageBuffer (data, (int) size) && reply.XinterpretNextSegment (name, nameLength, value, valueLength))
        XDorvanService::XdecodePresetTable (value, valueLength, presence, sizes, names, hashes);
    return 0;
}
