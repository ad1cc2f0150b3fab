// Netlist bytes from a device or a cache file: arbitrary bytes loaded into
// one- and two-core current-family netlists and an older-family netlist, then
// the module count, every parameter index of the older family and the
// parameter-section walk of the debug dump. The bytes go in as they are
// (mostly refused by the size check) and tiled up to the size that reaches
// every section, with the input itself as the current family's parameter
// section.
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPHalvorinNetlist.h"
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
    std::vector<juce::uint8> tiled (const uint8_t* data, size_t size, size_t length)
    {
        std::vector<juce::uint8> out (length, 0xFF);
        if (size > 0)
            for (size_t i = 0; i < length; ++i)
                out[i] = data[i % size];
        return out;
    }

    void exercise (XDSPBernowNetlist& netlist, const std::vector<juce::uint8>& bytes, bool dump)
    {
        netlist.XloadFromMemoryBuffer (bytes.data(), bytes.size());
        (void) netlist.XgetNumOfModules();
        if (! dump)
            return;
        juce::MemoryOutputStream text;
        netlist.xformatParamDebugText (text);
        netlist.XgenerateHash();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::vector<juce::uint8> raw (data, data + size);

    for (juce::uint32 cores : { 1u, 2u })
    {
        XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
        netlist->XinitializeNetlistHeader (1, cores);
        exercise (*netlist, raw, false);

        const size_t sections = cores * XDSPDorvanNetlist::kRegionSize + XDSPDorvanNetlist::kParameterSectionOffset;
        auto bytes = tiled (data, size, sections);
        bytes.insert (bytes.end(), data, data + juce::jmin (size, (size_t) XDSPDorvanNetlist::kSectionsSize - XDSPDorvanNetlist::kParameterSectionOffset));
        exercise (*netlist, bytes, true);
    }

    XDSPHalvorinNetlist::Ptr older = new XDSPHalvorinNetlist();
    older->XinitializeNetlistHeader (1, 1);
    exercise (*older, raw, false);
    exercise (*older, tiled (data, size, older->XgetBufferSize()), true);
    XDSPBernowParameterID id;
    for (int index = 0; index <= XDSPHalvorinNetlist::kMaxParameters; ++index)
        older->XobtainParamIDFromIndex (index, id);
    return 0;
}
