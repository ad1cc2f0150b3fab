// Netlist bytes from a device or a cache file: arbitrary bytes loaded into
// one- and two-core current-family netlists and an older-family netlist, then
// the module count, every parameter index of the older family and, for every
// netlist that loaded, the parameter-section walk of the debug dump and the
// hash. The bytes go in as they are (a whole netlist, as the cache file holds
// it, or refused by the size check) and tiled up to the size that reaches
// every section, with the input itself as the current family's parameter
// section.
//
// The netlists and their buffers (over a megabyte each) are made once per
// process; before each input a buffer is filled as a new one is (0xFF) and
// the header initialised again, so every input starts from the same state.
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPHalvorinNetlist.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
    struct Netlists
    {
        XDSPDorvanNetlist::Ptr dorvan[2] { new XDSPDorvanNetlist(), new XDSPDorvanNetlist() };
        XDSPHalvorinNetlist::Ptr older { new XDSPHalvorinNetlist() };
        std::vector<juce::uint8> bytes;
        // The debug dump runs to megabytes; its storage is kept between inputs.
        juce::MemoryOutputStream text;
    };

    Netlists& netlists()
    {
        static Netlists n;
        return n;
    }

    void startAfresh (XDSPBernowNetlist& netlist, juce::uint32 cores)
    {
        netlist.XinitializeNetlistHeader (1, cores);
        std::memset (netlist.XgetBuffer(), 0xFF, netlist.XgetBufferSize());
        netlist.XinitializeNetlistHeader (1, cores);
    }

    void tile (std::vector<juce::uint8>& out, const uint8_t* data, size_t size, size_t length)
    {
        out.assign (length, 0xFF);
        if (size > 0)
            for (size_t i = 0; i < length; ++i)
                out[i] = data[i % size];
    }

    void exercise (XDSPBernowNetlist& netlist, juce::uint32 cores, const juce::uint8* bytes, size_t size)
    {
        auto& text = netlists().text;
        startAfresh (netlist, cores);
        const bool loaded = netlist.XloadFromMemoryBuffer (bytes, size);
        (void) netlist.XgetNumOfModules();
        if (! loaded)
            return;
        text.reset();
        netlist.xformatParamDebugText (text);
        netlist.XgenerateHash();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& n = netlists();

    for (juce::uint32 cores : { 1u, 2u })
    {
        auto& netlist = *n.dorvan[cores - 1];
        exercise (netlist, cores, data, size);

        const size_t sections = cores * XDSPDorvanNetlist::kRegionSize + XDSPDorvanNetlist::kParameterSectionOffset;
        tile (n.bytes, data, size, sections);
        n.bytes.insert (n.bytes.end(), data, data + juce::jmin (size, (size_t) XDSPDorvanNetlist::kSectionsSize - XDSPDorvanNetlist::kParameterSectionOffset));
        exercise (netlist, cores, n.bytes.data(), n.bytes.size());
    }

    auto& older = *n.older;
    exercise (older, 1, data, size);
    tile (n.bytes, data, size, older.XgetBufferSize());
    exercise (older, 1, n.bytes.data(), n.bytes.size());
    XDSPBernowParameterID id;
    for (int index = 0; index <= XDSPHalvorinNetlist::kMaxParameters; ++index)
        older.XobtainParamIDFromIndex (index, id);
    return 0;
}
