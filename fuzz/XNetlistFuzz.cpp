// Netlist bytes from a device or a cache file: arbitrary bytes loaded into
// one- and two-core current-family netlists and an older-family netlist, then
// the module count, every parameter index of the older family and, for every
// netlist that loaded, the hash and the parameter-section walk of the debug
// dump. The bytes go in as they are (a whole netlist, as the cache file holds
// it, or refused by the size check) and tiled up to the size that reaches
// every section, with the input itself as the current family's parameter
// section.
//
// The netlists and their buffers (over a megabyte each) are made once per
// process; before each input a buffer is filled as a new one is (0xFF) and
// the header initialised again, so every input starts from the same state.
//
// The debug dump formats fixed sections of tens of kilobytes whatever the
// input; it ran for every netlist and was nearly all of an input's time. So
// a hash of the input chooses: its low bit the core count whose tiled
// netlist is loaded (the bytes as they are go to both), and one input in
// thirty-two gets the dumps.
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

    // out[i] = data[i % size] (0xFF when there are no bytes), by doubling copies.
    void tile (std::vector<juce::uint8>& out, const uint8_t* data, size_t size, size_t length)
    {
        out.assign (length, 0xFF);
        if (size == 0 || length == 0)
            return;
        size_t filled = juce::jmin (size, length);
        std::memcpy (out.data(), data, filled);
        while (filled < length)
        {
            const size_t n = juce::jmin (filled, length - filled);
            std::memcpy (out.data() + filled, out.data(), n);
            filled += n;
        }
    }

    void exercise (XDSPBernowNetlist& netlist, juce::uint32 cores, const juce::uint8* bytes, size_t size, bool dump)
    {
        auto& text = netlists().text;
        startAfresh (netlist, cores);
        const bool loaded = netlist.XloadFromMemoryBuffer (bytes, size);
        (void) netlist.XgetNumOfModules();
        if (! loaded)
            return;
        netlist.XgenerateHash();
        if (! dump)
            return;
        text.reset();
        netlist.xformatParamDebugText (text);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& n = netlists();
    // FNV-1a of the whole input: a mutant of an input that gets the dumps
    // gets them only by chance again, so inputs that reach the dumps' code
    // cannot fill the corpus and bring the dumps back to every input.
    juce::uint32 choice = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        choice = (choice ^ data[i]) * 16777619u;
    const bool dump = (choice >> 8) % 32 == 0;
    const juce::uint32 tiledCores = 1 + (choice & 1u);

    for (juce::uint32 cores : { 1u, 2u })
    {
        auto& netlist = *n.dorvan[cores - 1];
        exercise (netlist, cores, data, size, dump);
        if (cores != tiledCores)
            continue;

        const size_t sections = cores * XDSPDorvanNetlist::kRegionSize + XDSPDorvanNetlist::kParameterSectionOffset;
        tile (n.bytes, data, size, sections);
        n.bytes.insert (n.bytes.end(), data, data + juce::jmin (size, (size_t) XDSPDorvanNetlist::kSectionsSize - XDSPDorvanNetlist::kParameterSectionOffset));
        exercise (netlist, cores, n.bytes.data(), n.bytes.size(), dump);
    }

    auto& older = *n.older;
    exercise (older, 1, data, size, dump);
    tile (n.bytes, data, size, older.XgetBufferSize());
    exercise (older, 1, n.bytes.data(), n.bytes.size(), dump);
    XDSPBernowParameterID id;
    for (int index = 0; index <= XDSPHalvorinNetlist::kMaxParameters; ++index)
        older.XobtainParamIDFromIndex (index, id);
    return 0;
}
