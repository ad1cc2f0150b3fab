// Per-device cache files read back from the data folder: arbitrary bytes as a
// current-family preset file, an older-family preset file, a mini-panel file,
// a schematic file and a netlist cache file (each loader reads a stream, so
// the bytes are fed from memory).
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    {
        XDSPDorvanPreset::Ptr presets = new XDSPDorvanPreset();
        presets->XresetPresets (1);
        juce::MemoryInputStream in (data, size, false);
        presets->XloadFromCacheStream (in);
        for (juce::uint16 i = 0; i < XDSPDorvanPreset::kMaxSlots; ++i)
        {
            juce::uint32 filled = 0;
            if (presets->XhasPreset (i))
                presets->XgetFilledPresetBuffer (i, filled);
        }
    }
    {
        XDSPHalvorinPreset::Ptr presets = new XDSPHalvorinPreset();
        presets->XresetPresets (1);
        juce::MemoryInputStream in (data, size, false);
        presets->XloadFromCacheStream (in);
        int value = 0;
        for (juce::uint16 i = 0; i < XDSPHalvorinPreset::kNumSlots; ++i)
            presets->XgetPresetDataValue (i, 0, value);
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
    for (juce::uint32 cores : { 1u, 2u })
    {
        XDSPBernowNetlist::Ptr netlist = cores == 1 ? (XDSPBernowNetlist*) new XDSPHalvorinNetlist() : new XDSPDorvanNetlist();
        netlist->XinitializeNetlistHeader (1, cores == 1 ? 1 : 2);
        juce::MemoryInputStream in (data, size, false);
        netlist->XloadFromCacheStream (in, (juce::int64) size, "fuzz");
    }
    return 0;
}
