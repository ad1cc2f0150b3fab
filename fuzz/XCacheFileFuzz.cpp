// Per-device cache files read back from the data folder: arbitrary bytes as a
// current-family preset file, an older-family preset file, a mini-panel file,
// a schematic file and a netlist cache file (each loader reads a stream, so
// the bytes are fed from memory).
//
// The preset records and the netlists (whose buffers hold over a megabyte)
// are made once per process; before each input the preset records drop every
// slot and are reset, and the netlists' buffers are filled as new ones are
// (0xFF) with their headers initialised again, so every input starts from the
// same state. The small records are made per input.
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include <cstdint>
#include <cstring>

namespace
{
    struct Records
    {
        XDSPDorvanPreset::Ptr presets { new XDSPDorvanPreset() };
        XDSPHalvorinPreset::Ptr olderPresets { new XDSPHalvorinPreset() };
        XDSPHalvorinNetlist::Ptr olderNetlist { new XDSPHalvorinNetlist() };
        XDSPDorvanNetlist::Ptr netlist { new XDSPDorvanNetlist() };
    };

    Records& records()
    {
        static Records r;
        return r;
    }

    void loadNetlist (XDSPBernowNetlist& netlist, juce::uint32 cores, const uint8_t* data, size_t size)
    {
        netlist.XinitializeNetlistHeader (1, cores);
        std::memset (netlist.XgetBuffer(), 0xFF, netlist.XgetBufferSize());
        netlist.XinitializeNetlistHeader (1, cores);
        juce::MemoryInputStream in (data, size, false);
        netlist.XloadFromCacheStream (in, (juce::int64) size, "fuzz");
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& r = records();
    {
        auto& presets = *r.presets;
        presets.XclearAllPresets();
        presets.XresetPresets (1);
        juce::MemoryInputStream in (data, size, false);
        presets.XloadFromCacheStream (in);
        for (juce::uint16 i = 0; i < XDSPDorvanPreset::kMaxSlots; ++i)
        {
            juce::uint32 filled = 0;
            if (presets.XhasPreset (i))
                presets.XgetFilledPresetBuffer (i, filled);
        }
    }
    {
        auto& presets = *r.olderPresets;
        presets.XclearAllPresets();
        presets.XresetPresets (1);
        juce::MemoryInputStream in (data, size, false);
        presets.XloadFromCacheStream (in);
        int value = 0;
        for (juce::uint16 i = 0; i < XDSPHalvorinPreset::kNumSlots; ++i)
            presets.XgetPresetDataValue (i, 0, value);
    }
    {
        XHalvorinMiniPanelConfig::Ptr mini = new XHalvorinMiniPanelConfig();
        juce::MemoryInputStream in (data, size, false);
        mini->XloadFromCacheStream (in, (juce::int64) size);
        mini->XgenerateHash();
    }
    {
        XDSPBernowSchematic::Ptr schematic = new XDSPBernowSchematic();
        juce::MemoryInputStream in (data, size, false);
        schematic->XloadFromCacheStream (in, (juce::int64) size);
        // A stream that claims more than it holds.
        juce::MemoryInputStream shortIn (data, size, false);
        schematic->XloadFromCacheStream (shortIn, (juce::int64) size + 1);
        schematic->XgenerateHash();
    }
    loadNetlist (*r.olderNetlist, 1, data, size);
    loadNetlist (*r.netlist, 2, data, size);
    return 0;
}
