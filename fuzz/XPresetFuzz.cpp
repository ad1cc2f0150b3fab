// Preset slots from a device or a cache file: arbitrary bytes as the value
// segments of a current-family slot (up to its 0x100000 bytes), walked with
// the decoder until it fails, and as the slot headers whose names both
// families read.
//
// The preset records and their slot buffers (a current-family slot holds over
// a megabyte) are made once per process; each input starts from reset
// records, whose slots hold 0xFF as new ones do.
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorinPreset.h"
#include <cstdint>
#include <cstring>

namespace
{
    struct Presets
    {
        XDSPDorvanPreset::Ptr main { new XDSPDorvanPreset() };
        XDSPHalvorinPreset::Ptr older { new XDSPHalvorinPreset() };
    };

    Presets& presets()
    {
        static Presets p;
        return p;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = presets();
    auto& main = *p.main;
    main.XresetPresets (1);
    juce::uint32 slotSize = 0;
    juce::uint8* slot = main.XgetEntirePresetBuffer (0, slotSize);
    const size_t segments = juce::jmin (size, (size_t) XDSPDorvanPreset::kDataCapacity);
    std::memcpy (slot + XDSPDorvanPreset::kHeaderSize, data, segments);
    main.XupdatePresetDataSize (0, (juce::uint32) segments);

    juce::uint32 position = 0;
    XDSPBernowParameterID id;
    id.XsetDSPType (1);
    int value = 0;
    for (int guard = 0; guard < 0x100000 && main.XobtainParamIDAndDateFromBuffer (0, position, id, value); ++guard)
    {
    }
    main.XgenerateHash (0);

    // The same bytes as slot headers.
    std::memcpy (slot, data, juce::jmin (size, (size_t) XDSPDorvanPreset::kHeaderSize));
    (void) main.XgetPresetName (0);

    auto& older = *p.older;
    older.XresetPresets (0);
    juce::uint8* olderSlot = older.XgetEntirePresetBuffer (0, slotSize);
    std::memcpy (olderSlot, data, juce::jmin (size, (size_t) slotSize));
    (void) older.XgetPresetName (0);
    int olderValue = 0;
    for (int i = 0; i < XDSPHalvorinPreset::kMaxValues; i += 97)
        older.XgetPresetDataValue (0, i, olderValue);
    older.XgenerateHash (0);
    return 0;
}
