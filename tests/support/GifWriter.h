#pragma once
// Small GIF files made in the tests, byte by byte (the framework writes no
// GIF). The picture data is LZW with every pixel sent as its own code and a
// clear code every 100 pixels, so the code width stays at 9 bits.
#include "core/Juce.h"
#include <vector>

namespace morixtest
{
    struct GifFrame
    {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<juce::uint8> indices;        // width x height, row by row
        std::vector<juce::uint32> localColours;  // RGB; empty: the global table
        int transparent = -1;                    // an index, or -1: a control block only when set
        bool interlaced = false;
    };

    namespace gifdetail
    {
        inline void word (juce::MemoryOutputStream& out, int v)
        {
            out.writeByte ((char) (v & 0xff));
            out.writeByte ((char) ((v >> 8) & 0xff));
        }

        // A colour table of 2, 4, ... 256 entries; the size field of its flags.
        inline int table (juce::MemoryOutputStream& out, const std::vector<juce::uint32>& colours)
        {
            int bits = 1;
            while ((1u << bits) < colours.size())
                ++bits;
            for (size_t i = 0; i < ((size_t) 1 << bits); ++i)
            {
                const juce::uint32 c = i < colours.size() ? colours[i] : 0;
                out.writeByte ((char) ((c >> 16) & 0xff));
                out.writeByte ((char) ((c >> 8) & 0xff));
                out.writeByte ((char) (c & 0xff));
            }
            return bits - 1;
        }

        inline void pictureData (juce::MemoryOutputStream& out, const std::vector<juce::uint8>& indices)
        {
            constexpr int clear = 256, end = 257, codeBits = 9;
            std::vector<juce::uint8> bytes;
            juce::uint32 accumulator = 0;
            int filled = 0;
            auto put = [&] (int code) {
                accumulator |= (juce::uint32) code << filled;
                filled += codeBits;
                while (filled >= 8)
                {
                    bytes.push_back ((juce::uint8) (accumulator & 0xff));
                    accumulator >>= 8;
                    filled -= 8;
                }
            };
            for (size_t i = 0; i < indices.size(); ++i)
            {
                if (i % 100 == 0)
                    put (clear);
                put (indices[i]);
            }
            put (end);
            if (filled > 0)
                bytes.push_back ((juce::uint8) (accumulator & 0xff));

            out.writeByte (8);   // LZW minimum code size
            for (size_t at = 0; at < bytes.size(); at += 255)
            {
                const size_t n = std::min ((size_t) 255, bytes.size() - at);
                out.writeByte ((char) n);
                out.write (bytes.data() + at, n);
            }
            out.writeByte (0);
        }
    }

    // A GIF89a file: the logical screen, its global colour table and the frames in order.
    inline juce::MemoryBlock makeGif (int screenWidth, int screenHeight, const std::vector<juce::uint32>& globalColours,
                                      const std::vector<GifFrame>& frames)
    {
        using namespace gifdetail;
        juce::MemoryOutputStream out;
        out.write ("GIF89a", 6);
        word (out, screenWidth);
        word (out, screenHeight);
        juce::MemoryOutputStream globalTable;
        const int globalBits = globalColours.empty() ? 0 : table (globalTable, globalColours);
        out.writeByte ((char) (globalColours.empty() ? 0 : 0x80 | 0x70 | globalBits));
        out.writeByte (0);   // background
        out.writeByte (0);   // aspect
        out << globalTable.getMemoryBlock();

        for (const auto& f : frames)
        {
            if (f.transparent >= 0)
            {
                const char control[] = { 0x21, (char) 0xf9, 4, 1, 10, 0, (char) f.transparent, 0 };
                out.write (control, sizeof (control));
            }
            out.writeByte (0x2c);
            word (out, f.left);
            word (out, f.top);
            word (out, f.width);
            word (out, f.height);
            juce::MemoryOutputStream localTable;
            const int localBits = f.localColours.empty() ? 0 : table (localTable, f.localColours);
            out.writeByte ((char) ((f.localColours.empty() ? 0 : 0x80 | localBits) | (f.interlaced ? 0x40 : 0)));
            out << localTable.getMemoryBlock();

            std::vector<juce::uint8> sent;
            if (f.interlaced)
            {
                const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };
                for (int pass = 0; pass < 4; ++pass)
                    for (int row = starts[pass]; row < f.height; row += steps[pass])
                        sent.insert (sent.end(), f.indices.begin() + row * f.width, f.indices.begin() + (row + 1) * f.width);
            }
            else
            {
                sent = f.indices;
            }
            pictureData (out, sent);
        }
        out.writeByte (0x3b);
        return out.getMemoryBlock();
    }
}
