/*
 * Checks that whole PNG, JPEG and GIF bytes decode to the expected pixels, and that damaged,
 * oversized or lying bytes give an invalid image. Small builders turn hex strings, frames or
 * single chunks and segments into memory blocks, and decode() passes those to the decoder. Where a
 * file lies about a length, a well-formed relative of it is decoded first, so a refusal can be put
 * down to the lie. An allocation watcher with static state runs around each lying decode and
 * measures only in address-sanitizer builds. JPEG colours are compared with those the JPEG library
 * gives for the same bytes.
 */
#include "core/util/XImageDecoder.h"
#include "support/GifWriter.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>
#include <jpeglib.h>
#if defined(__SANITIZE_ADDRESS__)
#include <atomic>
// The sanitizer runtime's allocation hooks (its header is not installed with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*, size_t),
                                                          void (*onFree) (const volatile void*));
#endif

namespace
{
    // loadFromHexString skips characters that are not hex digits, and the long constants are
    // adjacent literals joined by the compiler, so a literal may break off anywhere, even between
    // the two digits of a byte.
    juce::MemoryBlock fromHex (const char* hex)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (hex);
        return block;
    }

    // Uses EXPECT, not ASSERT, because the function returns a value: a failed write marks the test
    // as failed, yet the caller still gets whatever was written.
    juce::MemoryBlock encode (juce::ImageFileFormat& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (image, out));
        return out.getMemoryBlock();
    }

    // Hands over the pointer and size as they are, so an empty block reaches the decoder as zero
    // bytes.
    juce::Image decode (const juce::MemoryBlock& block)
    {
        return XImageDecoder::XdecodeImage (block.getData(), block.getSize());
    }

    // 2 x 1 greyscale: black, white.
    const char* const greyPng = "89504e470d0a1a0a0000000d4948445200000002000000010800000000d14920560000000b49444154789c6360f80f"
                                "000102010042bebc680000000049454e44ae426082";
    // 2 x 1 palette with transparency: opaque red, fully transparent blue.
    const char* const palettePng = "89504e470d0a1a0a0000000d4948445200000002000000010803000000c3fc8fb800000006504c5445ff0000"
                                   "0000ff6ca1fd8e0000000274524e53ff00e5b7304a0000000b49444154789c636060040000040002bf7a3f4a"
                                   "0000000049454e44ae426082";
    // 1 x 1 RGBA at 16 bits a channel: 0x1234, 0x5678, 0x9abc, opaque.
    const char* const rgba16Png = "89504e470d0a1a0a0000000d49484452000000010000000110060000004f8518ca00000011494441547"
                                  "89c63103209ab98b5e7ff7f000dfa0469d82ab5230000000049454e44ae426082";
    // A 4 x 4 picture whose gAMA chunk is damaged: the framework's own PNG
    // loader crashed on it inside the image library.
    const char* const damagedGammaPng = "89504e470d0a1a0a0000000d4948445200000004000000040802000000269309290000000067414d"
                                        "41b2e100b71f0000001049444154789c63f8cfc000470cc47100ae930ff1d05f239e000000004945"
                                        "4e44ae426082";
    // A 20 x 10 grey PNG whose tEXt chunk declares 1,635,018,042 bytes, with
    // the rest of the file (IDAT, IEND) after it: 153 bytes that made the
    // image library ask for 1.6 GB.
    const char* const textLengthLiePng = "89504e470d0a1a0a0000000d49484452000000140000000a0800000000913e213a6174653a74"
                                         "455874436f6d6d656e7400787878787878787878787878787878787878787878787878787878"
                                         "78787878787878787878787878787878787878000000214944415478da6360e0109050d030b0"
                                         "70f0088848c828a868e898308361280b02008cbb3b61deddfa860000000049454e44ae426082";
    // A whole, valid file that declares 100000 x 1 pixels.
    const char* const tooWidePng = "89504e470d0a1a0a0000000d49484452000186a0000000010800000000781549090000000a49444154789c"
                                   "636000000002000148afa4710000000049454e44ae426082";
}

// Lossless kinds are compared exactly. Only the half transparent pixel and the JPEG get a
// tolerance, because premultiplying and JPEG coding both round.
TEST (XImageDecoder, whole_pictures_of_each_kind_decode_to_their_pixels)
{
    // The last argument clears the picture to transparent, so (1, 1), which is not painted below,
    // is a fully transparent pixel that the loop compares as well.
    juce::Image source (juce::Image::ARGB, 3, 2, true);
    source.setPixelAt (0, 0, juce::Colour (0xffff0000));
    source.setPixelAt (1, 0, juce::Colour (0xff00ff00));
    source.setPixelAt (2, 0, juce::Colour (0x800000ff));
    source.setPixelAt (0, 1, juce::Colour (0xffffffff));

    juce::PNGImageFormat pngFormat;
    const auto png = decode (encode (pngFormat, source));
    ASSERT_TRUE (png.isValid());
    EXPECT_EQ (png.getWidth(), 3);
    EXPECT_EQ (png.getHeight(), 2);
    // These pixels are opaque or fully transparent, the alphas at which premultiplying and reading
    // back loses nothing here. (2, 0) is half transparent and is checked apart.
    for (auto [x, y] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } })
        EXPECT_EQ (png.getPixelAt (x, y), source.getPixelAt (x, y)) << x << "," << y;
    const auto halfBlue = png.getPixelAt (2, 0);
    EXPECT_NEAR (halfBlue.getAlpha(), 0x80, 1);
    EXPECT_NEAR (halfBlue.getBlue(), 0xff, 6);   // premultiplied at half alpha, then read back

    juce::JPEGImageFormat jpegFormat;
    // Full quality and one flat colour keep the coding loss small enough for the tolerance of 4 a
    // channel below.
    jpegFormat.setQuality (1.0f);
    juce::Image solid (juce::Image::RGB, 16, 8, false);
    solid.clear (solid.getBounds(), juce::Colour (0xff2080c0));
    const auto jpeg = decode (encode (jpegFormat, solid));
    ASSERT_TRUE (jpeg.isValid());
    EXPECT_EQ (jpeg.getWidth(), 16);
    EXPECT_EQ (jpeg.getHeight(), 8);
    // JPEG holds no alpha, so the decoder has to supply 0xff itself.
    const auto c = jpeg.getPixelAt (5, 5);
    EXPECT_EQ (c.getAlpha(), 0xff);
    EXPECT_NEAR (c.getRed(), 0x20, 4);
    EXPECT_NEAR (c.getGreen(), 0x80, 4);
    EXPECT_NEAR (c.getBlue(), 0xc0, 4);

    // One-row pictures, so pixels[x] is the pixel at (x, 0). The 16-bit one keeps the high byte of
    // each channel: 0x1234, 0x5678, 0x9abc become 0x12, 0x56, 0x9a. The transparent blue reads
    // back as 0, since its colour does not survive an alpha of zero.
    const struct
    {
        const char* name;
        const char* hex;
        int width;
        std::vector<juce::uint32> pixels;   // ARGB, as the framework reads them back unpremultiplied
    } kinds[] = {
        { "grey", greyPng, 2, { 0xff000000, 0xffffffff } },
        { "palette", palettePng, 2, { 0xffff0000, 0x00000000 } },
        { "16-bit", rgba16Png, 1, { 0xff12569a } },
    };
    for (const auto& k : kinds)
    {
        const auto image = decode (fromHex (k.hex));
        ASSERT_TRUE (image.isValid()) << k.name;
        ASSERT_EQ (image.getWidth(), k.width) << k.name;
        for (int x = 0; x < k.width; ++x)
            EXPECT_EQ (image.getPixelAt (x, 0).getARGB(), k.pixels[(size_t) x]) << k.name << " x " << x;
    }
}

// Takes good files, then cuts, flips or oversizes them. The result must be an invalid image each
// time, whatever stage of the decoding meets the damage.
TEST (XImageDecoder, damaged_or_unsupported_bytes_give_no_image)
{
    juce::PNGImageFormat pngFormat;
    juce::Image source (juce::Image::RGB, 40, 30, true);
    source.clear ({ 5, 5, 10, 10 }, juce::Colours::orange);
    const auto png = encode (pngFormat, source);

    juce::JPEGImageFormat jpegFormat;
    const auto jpeg = encode (jpegFormat, source);

    // Copies the first `size` bytes. `size` must not be larger than the block, as nothing here
    // checks it.
    auto cut = [] (const juce::MemoryBlock& block, size_t size) { return juce::MemoryBlock (block.getData(), size); };

    // 20 x 10 pixels need 200 indices. All are 1, the green of the two-colour table.
    morixtest::GifFrame frame { 0, 0, 20, 10, std::vector<juce::uint8> (200, 1) };
    const auto gif = morixtest::makeGif (20, 10, { 0xff0000, 0x00ff00 }, { frame });
    // The uncut file has to decode, or the cut versions below would be refused for some other
    // reason and prove nothing.
    ASSERT_TRUE (decode (gif).isValid());
    // Whole files: a picture one pixel wider than the limit, and a screen that
    // is higher than the limit around a small picture.
    const auto tooWideGif = morixtest::makeGif (
        4, 1, { 0xff0000, 0x00ff00 }, { { 0, 0, XImageDecoder::XMAX_SIDE + 1, 1, std::vector<juce::uint8> ((size_t) XImageDecoder::XMAX_SIDE + 1, 1) } });
    // A GIF keeps its screen height in 16 bits, so 65535 is the tallest screen it can state.
    const auto tooHighGifScreen = morixtest::makeGif (4, 65535, { 0xff0000, 0x00ff00 }, { frame });
    // Works on its own copy, so `png` stays whole for the other cases. The XOR with a value other
    // than zero changes the byte whatever it was.
    auto flipped = [] (juce::MemoryBlock block, size_t at) {
        static_cast<char*> (block.getData())[at] ^= 0x5a;
        return block;
    };

    // The offsets follow the formats. A PNG cut at 20 has its signature (8), the length and type
    // of IHDR (8) and the width (4), but no height. At size - 20 lie the last four data bytes, in
    // front of their CRC (4) and the IEND chunk (12). A GIF cut at 16 keeps 3 of the 6 bytes of
    // its colour table, which starts at 13.
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "damaged gAMA chunk", fromHex (damagedGammaPng) },
        { "too wide", fromHex (tooWidePng) },
        { "PNG signature only", cut (png, 8) },
        { "PNG cut in its header", cut (png, 20) },
        { "PNG cut in its data", cut (png, png.getSize() - 20) },
        { "PNG with a changed data byte", flipped (png, png.getSize() - 20) },
        { "JPEG markers only", cut (jpeg, 4) },
        { "JPEG cut in its header", cut (jpeg, 40) },
        { "GIF header only", juce::MemoryBlock ("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13) },
        { "GIF without a picture", morixtest::makeGif (4, 4, { 0xff0000, 0x00ff00 }, {}) },
        { "GIF cut in its colour table", cut (gif, 16) },
        { "GIF cut in its picture data", cut (gif, gif.getSize() - 8) },
        { "GIF picture wider than the limit", tooWideGif },
        { "GIF screen higher than the limit", tooHighGifScreen },
        { "GIF without a colour table", morixtest::makeGif (2, 1, {}, { { 0, 0, 2, 1, { 0, 1 } } }) },
        { "text", juce::MemoryBlock ("not a picture", 13) },
        { "nothing", juce::MemoryBlock() },
    };
    // EXPECT rather than ASSERT, so one wrongly accepted file does not hide the results of the
    // others.
    for (const auto& c : cases)
        EXPECT_FALSE (decode (c.bytes).isValid()) << c.name;

    // A null pointer has to be refused even when the size claims there are bytes.
    EXPECT_FALSE (XImageDecoder::XdecodeImage (nullptr, 100).isValid());
    // Detection goes by the opening bytes alone: the six bytes of "GIF87a" count as a GIF although
    // no picture could be decoded from them.
    EXPECT_EQ (XImageDecoder::XdetectFormat (png.getData(), png.getSize()), XImageDecoder::XFormat::png);
    EXPECT_EQ (XImageDecoder::XdetectFormat (jpeg.getData(), jpeg.getSize()), XImageDecoder::XFormat::jpeg);
    EXPECT_EQ (XImageDecoder::XdetectFormat ("GIF87a", 6), XImageDecoder::XFormat::gif);
}

// A frame is given as x, y, width, height, its colour indices row by row, then optionally its own
// colour table, the transparent index (-1 for none) and whether it is interlaced. Pixels that no
// frame covers are expected to be transparent.
TEST (XImageDecoder, gif_pictures_decode_their_first_frame_on_the_screen)
{
    using morixtest::GifFrame;
    using morixtest::makeGif;
    // Tables hold 0xRRGGBB without alpha, while the constants below are the same colours as opaque
    // ARGB, the form getARGB() returns.
    const std::vector<juce::uint32> global { 0xff0000, 0x00ff00, 0x0000ff, 0xffffff };
    constexpr juce::uint32 red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff, white = 0xffffffff, clear = 0;

    // 10 rows of 3, row r in colour r % 4, plain and interlaced.
    std::vector<juce::uint8> stripes;
    // Ten rows are enough to use all four interlace passes, which store the rows as 0, 8, 4, 2, 6,
    // 1, 3, 5, 7, 9. Read as plain rows, the second stored row would put the red of row 8 at y 1,
    // where green is expected.
    for (int row = 0; row < 10; ++row)
        stripes.insert (stripes.end(), 3, (juce::uint8) (row % 4));
    const std::vector<juce::uint32> stripeRows { red, green, blue, white };

    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        int width, height;
        // Left empty for the two stripe cases, which are then compared pixel by pixel with
        // stripeRows.
        std::vector<std::tuple<int, int, juce::uint32>> pixels;   // x, y, ARGB
    } cases[] = {
        { "colours of the global table, index 3 transparent",
          makeGif (3, 2, global, { { 0, 0, 3, 2, { 0, 1, 2, 3, 3, 0 }, {}, 3 } }), 3, 2,
          { { 0, 0, red }, { 1, 0, green }, { 2, 0, blue }, { 0, 1, clear }, { 1, 1, clear }, { 2, 1, red } } },
        { "no transparent colour: index 3 is white",
          makeGif (3, 2, global, { { 0, 0, 3, 2, { 0, 1, 2, 3, 3, 0 } } }), 3, 2,
          { { 0, 1, white }, { 1, 1, white } } },
        { "plain stripes", makeGif (3, 10, global, { { 0, 0, 3, 10, stripes } }), 3, 10, {} },
        { "interlaced stripes", makeGif (3, 10, global, { { 0, 0, 3, 10, stripes, {}, -1, true } }), 3, 10, {} },
        { "a picture placed on a larger screen, in its own colours",
          makeGif (6, 5, global, { { 3, 2, 2, 2, { 0, 1, 1, 0 }, { 0x102030, 0x405060 } } }), 6, 5,
          { { 0, 0, clear }, { 2, 2, clear }, { 3, 2, 0xff102030 }, { 4, 2, 0xff405060 }, { 3, 3, 0xff405060 },
            { 4, 3, 0xff102030 }, { 5, 4, clear }, { 3, 4, clear } } },
        { "of an animation, the first picture only",
          makeGif (2, 2, global, { { 0, 0, 2, 2, { 0, 0, 0, 0 } }, { 0, 0, 2, 2, { 2, 2, 2, 2 } } }), 2, 2,
          { { 0, 0, red }, { 1, 1, red } } },
        { "indices past the colour table are transparent",
          makeGif (3, 1, { 0xff0000, 0x00ff00 }, { { 0, 0, 3, 1, { 1, 2, 200 } } }), 3, 1,
          { { 0, 0, green }, { 1, 0, clear }, { 2, 0, clear } } },
        { "a picture sticking out of the screen widens it",
          makeGif (2, 2, global, { { 1, 0, 4, 1, { 0, 1, 2, 3 } } }), 5, 2,
          { { 0, 0, clear }, { 1, 0, red }, { 4, 0, white }, { 4, 1, clear } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (XImageDecoder::XdetectFormat (c.bytes.getData(), c.bytes.getSize()), XImageDecoder::XFormat::gif);
        const auto image = decode (c.bytes);
        // Stops the test here, because sizes and pixels of an invalid image would only add
        // misleading failures.
        ASSERT_TRUE (image.isValid());
        // The size is that of the screen, widened where the picture sticks out: 4 pixels starting
        // at x 1 on a screen 2 wide give 1 + 4 = 5, and the height stays 2.
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        for (const auto& [x, y, argb] : c.pixels)
            EXPECT_EQ (image.getPixelAt (x, y).getARGB(), argb) << x << "," << y;
        if (c.pixels.empty())
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    EXPECT_EQ (image.getPixelAt (x, y).getARGB(), stripeRows[(size_t) (y % 4)]) << x << "," << y;
    }
}

namespace
{
    // The largest single allocation made while one is alive, where the
    // sanitizer lets the test see every allocation (the libraries' own
    // included); -1 elsewhere.
    class LargestAllocation
    {
    public:
#if defined(__SANITIZE_ADDRESS__)
        // The static local installs the hooks once for the whole process, and they stay in place,
        // so `watching` decides whether they count. `largest` is set to zero before watching
        // starts, otherwise an allocation of the previous case could be carried over.
        LargestAllocation()
        {
            static const bool installed = __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree) != 0;
            EXPECT_TRUE (installed);
            largest = 0;
            watching = true;
        }
        // The flag is shared by all instances, so only one may be alive at a time: the end of one
        // would stop the counting for another.
        ~LargestAllocation() { watching = false; }
        juce::int64 size() const { return (juce::int64) largest.load(); }

    private:
        // Runs inside the allocator, on whichever thread is allocating. It must not allocate
        // itself, and so touches nothing but the two atomics.
        static void onMalloc (const volatile void*, size_t bytes)
        {
            if (watching && bytes > largest)
                largest = bytes;
        }
        // The runtime takes the hooks as a pair, so an empty one is passed for freeing.
        static void onFree (const volatile void*) {}
        // Static because the hooks are plain functions that get no pointer to an object.
        static inline std::atomic<bool> watching { false };
        static inline std::atomic<size_t> largest { 0 };
#else
        // Below any limit a caller compares with, so without the sanitizer the allocation check
        // passes and only the refusal is tested.
        juce::int64 size() const { return -1; }
#endif
    };

    // The CRC that PNG uses, worked out bit by bit from the lowest bit, starting from all ones and
    // inverted at the end. For the four letters IEND with no data it gives 0xae426082.
    juce::uint32 crc32 (const void* data, size_t size)
    {
        juce::uint32 crc = 0xffffffffu;
        for (size_t i = 0; i < size; ++i)
        {
            crc ^= static_cast<const juce::uint8*> (data)[i];
            // 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
            // polynomial is mixed in only when a set bit is shifted out.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // PNG numbers have their highest byte first: 200 is written as 00 00 00 c8.
    void bigEndian32 (juce::MemoryOutputStream& out, juce::uint32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.writeByte ((char) ((v >> shift) & 0xff));
    }

    // A PNG chunk with its CRC; the length field says `declared` when given.
    juce::MemoryBlock pngChunk (const char* type, const juce::MemoryBlock& data, std::optional<juce::uint32> declared = {})
    {
        juce::MemoryOutputStream out;
        // Only this field lies when `declared` is given. The data that follows keeps its real
        // size.
        bigEndian32 (out, declared.value_or ((juce::uint32) data.getSize()));
        // The CRC covers type and data but not the length, so it stays right for the bytes really
        // present and a refusal cannot come from a wrong CRC over them. `type` must have four
        // characters.
        juce::MemoryBlock typed (type, 4);
        typed.append (data.getData(), data.getSize());
        out << typed;
        bigEndian32 (out, crc32 (typed.getData(), typed.getSize()));
        return out.getMemoryBlock();
    }

    // A grey PNG of the given size, every pixel black, with `extra` (whole
    // chunks, or bytes standing for them) between its header and its data.
    juce::MemoryBlock greyPngWith (juce::uint32 width, juce::uint32 height, const juce::MemoryBlock& extra,
                                   bool withEnd = true)
    {
        juce::MemoryOutputStream header;
        bigEndian32 (header, width);
        bigEndian32 (header, height);
        // Eight bits a sample, so a grey pixel is one byte. The row size below depends on it.
        header.writeByte (8);
        header.write ("\0\0\0", 3);   // grey, deflate, no filter kind, not interlaced
        header.writeByte (0);

        juce::MemoryOutputStream compressed;
        {
            // The inner scope matters: the compressor writes the end of its stream when it is
            // destroyed, which has to happen before `compressed` is read.
            juce::GZIPCompressorOutputStream zlib (compressed, 9);   // zlib's own wrapping, as PNG wants
            // Each row is a filter byte followed by its pixels, hence width + 1: a 20 x 10 picture
            // has 21 * 10 = 210 bytes. Zeros mean both "no filter" and black.
            const juce::MemoryBlock rows ((size_t) (width + 1) * height, true);
            zlib.write (rows.getData(), rows.getSize());
        }
        juce::MemoryOutputStream out;
        out.write ("\x89PNG\r\n\x1a\n", 8);
        out << pngChunk ("IHDR", header.getMemoryBlock()) << extra << pngChunk ("IDAT", compressed.getMemoryBlock());
        // Left out when a caller wants to cut the last data chunk or add an IEND of its own.
        if (withEnd)
            out << pngChunk ("IEND", {});
        return out.getMemoryBlock();
    }

    // The zero that closes the string is not part of the block.
    juce::MemoryBlock text (const char* s) { return juce::MemoryBlock (s, std::strlen (s)); }

    juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
    {
        juce::MemoryBlock all;
        for (const auto& part : parts)
            all.append (part.getData(), part.getSize());
        return all;
    }

    // Copies from `start` up to but not including `end`. It needs start <= end <= size, since the
    // unsigned difference would otherwise wrap round to a huge size.
    juce::MemoryBlock range (const juce::MemoryBlock& block, size_t start, size_t end)
    {
        return juce::MemoryBlock (static_cast<const char*> (block.getData()) + start, end - start);
    }

    // Takes ints so that callers can write plain numbers. Only the low 8 bits of each are kept, so
    // values belong in 0 to 255.
    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (const int v : values)
        {
            const auto byte = (juce::uint8) v;
            block.append (&byte, 1);
        }
        return block;
    }

    juce::MemoryBlock solidJpeg (int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, false);
        image.clear (image.getBounds(), juce::Colour (0xff406080));
        juce::JPEGImageFormat format;
        return encode (format, image);
    }

    // The first start-of-frame segment's height and width set to `side`.
    juce::MemoryBlock withFrameSide (juce::MemoryBlock jpeg, int side)
    {
        // `jpeg` is a copy, so the caller's file keeps its true size. The coded data is left alone
        // as well: only the declared size changes.
        auto* p = static_cast<juce::uint8*> (jpeg.getData());
        // Starts after the two-byte start marker and looks for ff c0, the marker of a baseline
        // frame. The bound keeps the writes up to i + 8 inside the block.
        for (size_t i = 2; i + 9 < jpeg.getSize(); ++i)
            if (p[i] == 0xff && p[i + 1] == 0xc0)
            {
                // After the marker come the length (2 bytes) and the precision (1), then height at
                // i + 5 and width at i + 7, high byte first. A side of 4096 is written as 10 00.
                p[i + 5] = p[i + 7] = (juce::uint8) (side >> 8);
                p[i + 6] = p[i + 8] = (juce::uint8) (side & 0xff);
                return jpeg;
            }
        // Without this the unchanged file would be returned silently, and a caller would test an
        // honest picture instead of a lying one.
        ADD_FAILURE() << "no start-of-frame segment";
        return jpeg;
    }

    // The bytes must still begin with a known signature, as the check below requires it before
    // decoding.
    struct LyingCase
    {
        const char* name;
        juce::MemoryBlock bytes;
    };

    // Each input gives no image, and nothing is allocated for what it declares.
    void expectRefusedWithoutLargeAllocation (const std::vector<LyingCase>& cases)
    {
        // Lower than the 8 MiB one case declares, and than even one byte a pixel for the oversized
        // pictures. The inputs are built before the watching starts, so their own buffers do not
        // count.
        constexpr juce::int64 fewMegabytes = 4 * 1024 * 1024;
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Bytes of an unknown format would give no image either, but without reaching the
            // length checks this is about.
            ASSERT_NE (XImageDecoder::XdetectFormat (c.bytes.getData(), c.bytes.getSize()), XImageDecoder::XFormat::unknown);
            // Made anew for each case, which resets the maximum, and kept alive until size() has
            // been read.
            LargestAllocation largest;
            EXPECT_FALSE (decode (c.bytes).isValid());
            EXPECT_LT (largest.size(), fewMegabytes);
        }
    }
}

TEST (XImageDecoder, png_chunk_lengths_past_the_bytes_are_damage_not_allocations)
{
    // The same files with honest lengths decode: what the lies below change is only the length.
    const auto comment = pngChunk ("tEXt", text ("Comment\0written by hand"));
    // A keyword, its closing zero, compression method 0, then one byte that cannot be a whole zlib
    // stream. Text that fails to unpack must not cost the picture.
    const auto compressedText = pngChunk ("zTXt", joined ({ text ("Title"), bytes ({ 0, 0 }), text ("x") }));
    // 4096 x 2048 is the most pixels a picture may have.
    for (const auto& honest : { greyPngWith (20, 10, {}), greyPngWith (20, 10, comment), greyPngWith (20, 10, compressedText),
                                greyPngWith (4096, 2048, {}) })
    {
        const auto image = decode (honest);
        ASSERT_TRUE (image.isValid());
        // The bottom right pixel comes last in the data, so its colour shows that the decoding got
        // to the end.
        EXPECT_EQ (image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1).getARGB(), 0xff000000);
    }

    const auto commentText = text ("Comment\0written by hand");
    // The size cases sit just around the limit: 4096 * 2048 = 8,388,608 pixels decode above, 4096
    // * 2049 is one row more, and 8192 * 8192 is eight times as many. The IEND that declares 64
    // bytes has only its 4 CRC bytes behind it.
    expectRefusedWithoutLargeAllocation ({
        { "tEXt declaring 1,635,018,042 bytes (153-byte file)", fromHex (textLengthLiePng) },
        { "tEXt declaring 200 bytes, fewer left in the file", greyPngWith (20, 10, pngChunk ("tEXt", commentText, 200)) },
        { "zTXt declaring 8 MiB", greyPngWith (20, 10, pngChunk ("zTXt", commentText, 8u << 20)) },
        { "iTXt declaring 2^31 - 1 bytes", greyPngWith (20, 10, pngChunk ("iTXt", commentText, 0x7fffffffu)) },
        { "an unknown chunk declaring 4 GiB - 1", greyPngWith (20, 10, pngChunk ("prVt", commentText, 0xffffffffu)) },
        { "IDAT declaring past the end", greyPngWith (20, 10, pngChunk ("IDAT", commentText, 100000)) },
        { "the last chunk cut inside its CRC",
          [] { auto png = greyPngWith (20, 10, {}, false); png.setSize (png.getSize() - 2); return png; }() },
        { "IEND declaring bytes that are not there",
          joined ({ greyPngWith (20, 10, {}, false), pngChunk ("IEND", {}, 64) }) },
        { "4096 x 2049 of black: within the side limit, over the pixel limit", greyPngWith (4096, 2049, {}) },
        { "8192 x 8192 of black: at the side limit", greyPngWith (8192, 8192, {}) },
    });
}

TEST (XImageDecoder, jpeg_segment_lengths_past_the_bytes_are_damage_not_allocations)
{
    const auto jpeg = solidJpeg (16, 8);
    // Splits the file after its two-byte start marker, the first place where another segment may
    // be put in.
    const auto soi = range (jpeg, 0, 2), rest = range (jpeg, 2, jpeg.getSize());
    // A segment's length counts its own two bytes: "hello" needs 2 + 5 = 7, and the application
    // segment with two data bytes has 4. That is why a length of 1 is damage below.
    const auto withAfterStart = [&] (const juce::MemoryBlock& segment) { return joined ({ soi, segment, rest }); };

    // An honest comment and application segment, and fill bytes before a
    // marker, are read past.
    for (const auto& honest : { jpeg, withAfterStart (joined ({ bytes ({ 0xff, 0xfe, 0, 7 }), text ("hello") })),
                                withAfterStart (joined ({ bytes ({ 0xff, 0xff, 0xff, 0xe5, 0, 4, 1, 2 }) })) })
    {
        const auto image = decode (honest);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 16);
    }

    // The start marker (2 bytes) and the JFIF segment the library writes first (18), so whatever
    // is appended stands where a segment begins.
    const auto headerOnly = range (jpeg, 0, 20);
    // The second case splits the file size plus one into the two length bytes. The frame case
    // declares 4096 * 4096 pixels, twice the limit, over the coded data of a 16 x 8 picture.
    expectRefusedWithoutLargeAllocation ({
        { "comment declaring 65535 bytes", withAfterStart (joined ({ bytes ({ 0xff, 0xfe, 0xff, 0xff }), text ("hello") })) },
        { "application segment declaring one byte more than the file",
          withAfterStart (bytes ({ 0xff, 0xe1, (int) ((jpeg.getSize() + 1) >> 8), (int) ((jpeg.getSize() + 1) & 0xff) })) },
        { "a segment whose length is shorter than the length field", withAfterStart (bytes ({ 0xff, 0xe2, 0, 1 })) },
        { "a segment cut inside its length", joined ({ headerOnly, bytes ({ 0xff, 0xdb, 0 }) }) },
        { "a frame of 4096 x 4096: within the side limit, over the pixel limit", withFrameSide (jpeg, 4096) },
    });
}

TEST (XImageDecoder, gif_block_lengths_past_the_bytes_are_damage_not_allocations)
{
    using morixtest::GifFrame;
    using morixtest::makeGif;
    const std::vector<juce::uint32> two { 0xff0000, 0x00ff00 };
    const GifFrame frame { 0, 0, 20, 10, std::vector<juce::uint8> (200, 1) };
    const auto gif = makeGif (20, 10, two, { frame });
    // Header and screen (13 bytes), a global table of 2 colours, then the
    // picture descriptor (10 bytes) and the code size.
    constexpr size_t descriptorAt = 19, codeSizeAt = 29;
    // Guards the offsets, which depend on how makeGif lays out its bytes: 13 + 2 * 3 = 19 must
    // hold the 0x2c that opens a picture. If it does not, the edits below would hit other bytes.
    ASSERT_EQ (static_cast<const juce::uint8*> (gif.getData())[descriptorAt], 0x2c);
    const auto head = range (gif, 0, descriptorAt), picture = range (gif, descriptorAt, gif.getSize());
    // LZW codes in a GIF end at 12 bits and the first ones are a bit longer than the code size, so
    // 12 leaves no room for them. 0 would describe no index at all.
    const auto withCodeSize = [&] (int bits) {
        auto copy = gif;
        static_cast<juce::uint8*> (copy.getData())[codeSizeAt] = (juce::uint8) bits;
        return copy;
    };
    // A comment extension: one sub-block of 5 bytes, then the empty block that closes it. One of
    // the refused cases has the same bytes without that last zero.
    const auto comment = joined ({ bytes ({ 0x21, 0xfe, 5 }), text ("hello"), bytes ({ 0 }) });

    for (const auto& honest : { gif, joined ({ head, comment, picture }) })
    {
        const auto image = decode (honest);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getPixelAt (19, 9).getARGB(), 0xff00ff00);
    }

    // The screen's flags with a global table of 256 colours (768 bytes) over a file of less.
    auto bigTable = range (gif, 0, 13);
    // Byte 10 holds the screen's flags. In 0xf7 the top bit announces a global table and the low
    // three bits, 7, give its size as 2^(7 + 1) = 256 colours.
    static_cast<juce::uint8*> (bigTable.getData())[10] = 0xf7;
    // The local table case keeps the first 9 descriptor bytes and replaces the flags with 0x87,
    // again 256 colours, with three bytes behind it. The cut at codeSizeAt + 3 leaves the code
    // size, a sub-block's length and one byte of its data.
    expectRefusedWithoutLargeAllocation ({
        { "global colour table past the end", joined ({ bigTable, range (gif, 13, gif.getSize()) }) },
        { "local colour table past the end",
          joined ({ head, range (gif, descriptorAt, descriptorAt + 9), bytes ({ 0x87, 8, 1, 0 }) }) },
        { "picture descriptor cut short", joined ({ head, range (gif, descriptorAt, descriptorAt + 6) }) },
        { "extension sub-block declaring 255 bytes", joined ({ head, bytes ({ 0x21, 0xfe, 255 }), text ("short") }) },
        { "extension without its closing empty block", joined ({ head, bytes ({ 0x21, 0xfe, 5 }), text ("hello") }) },
        { "picture sub-block past the end", range (gif, 0, codeSizeAt + 3) },
        { "code size 12", withCodeSize (12) },
        { "code size 0", withCodeSize (0) },
        { "screen of 4096 x 4096: within the side limit, over the pixel limit", makeGif (4096, 4096, two, { frame }) },
    });
}

namespace
{
    // The sampling factors are relative to the other components, which stay at 1 x 1: 2 x 2 for
    // the first one is 4:2:0, and 2 x 1 is 4:2:2.
    struct JpegKind
    {
        const char* name;
        int components;            // 3: RGB given, 1: grey given
        J_COLOR_SPACE stored;      // the colour space kept in the file
        int hSampling, vSampling;  // of the first component
        bool progressive;
    };

    // A picture of noise over gradients written by the image library itself
    // with the sampling and colour space of the kind.
    juce::MemoryBlock libraryJpeg (const JpegKind& kind, int width, int height)
    {
        std::vector<JSAMPLE> pixels ((size_t) (width * height * kind.components));
        // Seeded from the size, so a given size has the same noise in each run and a failure can
        // be repeated.
        juce::Random random (width * 31 + height);
        // The gradient rises by about 7 a pixel, with noise of 0 to 63 added, and wraps at 256,
        // which gives sharp edges as well as smooth parts.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (JSAMPLE) ((i * 7 / (size_t) kind.components + (size_t) random.nextInt (64)) & 0xff);

        jpeg_compress_struct encoder {};
        jpeg_error_mgr errors {};
        encoder.err = jpeg_std_error (&errors);
        jpeg_create_compress (&encoder);
        // Starting from null and zero, the library allocates the buffer and enlarges it as needed.
        // The pointer and size are final only after jpeg_finish_compress, and the buffer is the
        // caller's to free.
        unsigned char* out = nullptr;
        unsigned long outSize = 0;
        jpeg_mem_dest (&encoder, &out, &outSize);
        encoder.image_width = (JDIMENSION) width;
        encoder.image_height = (JDIMENSION) height;
        encoder.input_components = kind.components;
        encoder.in_color_space = kind.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
        // The order counts: the defaults depend on the input colour space set above and reset the
        // stored one, and jpeg_set_colorspace resets the sampling factors. So defaults come first,
        // then colour space, then sampling, all before compression starts.
        jpeg_set_defaults (&encoder);
        jpeg_set_colorspace (&encoder, kind.stored);
        jpeg_set_quality (&encoder, 90, TRUE);
        encoder.comp_info[0].h_samp_factor = kind.hSampling;
        encoder.comp_info[0].v_samp_factor = kind.vSampling;
        if (kind.progressive)
            jpeg_simple_progression (&encoder);
        jpeg_start_compress (&encoder, TRUE);
        while (encoder.next_scanline < encoder.image_height)
        {
            // next_scanline moves on with each row written, so it both picks the row and ends the
            // loop.
            JSAMPROW row = pixels.data() + (size_t) encoder.next_scanline * (size_t) (width * kind.components);
            jpeg_write_scanlines (&encoder, &row, 1);
        }
        jpeg_finish_compress (&encoder);
        jpeg_destroy_compress (&encoder);
        // Copies the bytes, so the library's buffer can be freed right after.
        juce::MemoryBlock block (out, outSize);
        std::free (out);
        return block;
    }

    // The library's own RGB decoding of a whole file, 3 bytes a pixel.
    std::vector<JSAMPLE> libraryRgb (const juce::MemoryBlock& jpeg)
    {
        // Only for files known to be good, such as those of libraryJpeg: the standard error
        // manager ends the whole program on a fatal error.
        jpeg_decompress_struct decoder {};
        jpeg_error_mgr errors {};
        decoder.err = jpeg_std_error (&errors);
        jpeg_create_decompress (&decoder);
        jpeg_mem_src (&decoder, static_cast<const unsigned char*> (jpeg.getData()), (unsigned long) jpeg.getSize());
        jpeg_read_header (&decoder, TRUE);
        // Has to stand between reading the header, which chooses a default, and starting the
        // decompression, which fixes it. Grey files then come out as three equal channels too.
        decoder.out_color_space = JCS_RGB;
        jpeg_start_decompress (&decoder);
        const size_t stride = (size_t) decoder.output_width * 3;
        std::vector<JSAMPLE> rgb (stride * decoder.output_height);
        while (decoder.output_scanline < decoder.output_height)
        {
            JSAMPROW row = rgb.data() + (size_t) decoder.output_scanline * stride;
            jpeg_read_scanlines (&decoder, &row, 1);
        }
        jpeg_finish_decompress (&decoder);
        jpeg_destroy_decompress (&decoder);
        return rgb;
    }
}

// Exact equality is asked for, with no tolerance: the reference is the library's decoding of the
// same file, so the coding loss is the same on both sides.
TEST (XImageDecoder, jpeg_pixels_are_the_library_colours_opaque_for_every_sampling_and_colour_space)
{
    const JpegKind kinds[] = {
        { "YCbCr 4:2:0", 3, JCS_YCbCr, 2, 2, false },
        { "YCbCr 4:2:2", 3, JCS_YCbCr, 2, 1, false },
        { "YCbCr 4:4:0", 3, JCS_YCbCr, 1, 2, false },
        { "YCbCr 4:4:4", 3, JCS_YCbCr, 1, 1, false },
        { "YCbCr 4:2:0, progressive", 3, JCS_YCbCr, 2, 2, true },
        { "RGB kept as RGB", 3, JCS_RGB, 1, 1, false },
        { "grey", 1, JCS_GRAYSCALE, 1, 1, false },
    };
    // Odd sizes: the last block row and column are partly outside the picture.
    for (const auto& kind : kinds)
        for (const auto& [width, height] : { std::pair { 37, 23 }, { 1, 1 }, { 64, 16 } })
        {
            SCOPED_TRACE (std::string (kind.name) + " " + std::to_string (width) + " x " + std::to_string (height));
            // Of the sizes, 37 x 23 ends inside a block both ways (37 = 4 * 8 + 5, 23 = 2 * 8 +
            // 7), 1 x 1 is nearly all padding, and 64 x 16 fills its blocks exactly.
            const auto jpeg = libraryJpeg (kind, width, height);
            const auto expected = libraryRgb (jpeg);
            const auto image = decode (jpeg);
            ASSERT_TRUE (image.isValid());
            ASSERT_EQ (image.getFormat(), juce::Image::ARGB);
            ASSERT_EQ (image.getWidth(), width);
            ASSERT_EQ (image.getHeight(), height);
            // Counts all the wrong pixels but prints only the first three, so a general colour
            // error does not flood the output.
            int wrong = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // The reference rows follow each other without padding, three bytes a pixel,
                    // so the pixel's number times 3 is its offset.
                    const auto* rgb = expected.data() + ((size_t) y * (size_t) width + (size_t) x) * 3;
                    const auto argb = image.getPixelAt (x, y).getARGB();
                    // Puts the three bytes together as opaque ARGB: 20, 80, c0 become 0xff2080c0.
                    const auto want = 0xff000000u | ((juce::uint32) rgb[0] << 16) | ((juce::uint32) rgb[1] << 8) | rgb[2];
                    if (argb != want && wrong++ < 3)
                        ADD_FAILURE() << x << "," << y << ": " << std::hex << argb << " instead of " << want;
                }
            EXPECT_EQ (wrong, 0);
        }
}

// Inside coded data a 0xff byte is followed by a stuffed zero and is no marker. Finding the
// segments behind it means stepping over such pairs without taking them for segments.
TEST (XImageDecoder, jpeg_segments_after_the_coded_data_are_walked_to)
{
    // Noise at the highest quality: coded data full of stuffed 0xff bytes.
    juce::Image noise (juce::Image::RGB, 64, 64, false);
    juce::Random random (7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
    juce::JPEGImageFormat format;
    format.setQuality (1.0f);
    const auto jpeg = encode (format, noise);
    const auto* p = static_cast<const juce::uint8*> (jpeg.getData());
    // The file must end with the end marker ff d9, because `coded` below is the file without its
    // last two bytes and `end` puts them back.
    ASSERT_EQ (p[jpeg.getSize() - 2], 0xff);
    ASSERT_EQ (p[jpeg.getSize() - 1], 0xd9);
    // Counts the ff 00 pairs. With too few of them the test would pass without trying the stuffed
    // bytes it is meant for.
    const auto stuffed = [&] {
        int count = 0;
        for (size_t i = 0; i + 1 < jpeg.getSize(); ++i)
            count += p[i] == 0xff && p[i + 1] == 0 ? 1 : 0;
        return count;
    }();
    ASSERT_GT (stuffed, 10);
    const auto coded = range (jpeg, 0, jpeg.getSize() - 2), end = bytes ({ 0xff, 0xd9 });

    // An honest comment between the coded data and the end, and fill bytes before the end.
    for (const auto& honest : { jpeg, joined ({ coded, bytes ({ 0xff, 0xfe, 0, 7 }), text ("hello"), end }),
                                joined ({ coded, bytes ({ 0xff, 0xff, 0xff }), end }) })
    {
        const auto image = decode (honest);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 64);
    }
    // The lengths again count themselves: 9 promises 7 bytes, and "hello" has 5, so two are
    // wanting. The last two cases end before a length can be read at all.
    expectRefusedWithoutLargeAllocation ({
        { "a comment after the coded data declaring 65535 bytes", joined ({ coded, bytes ({ 0xff, 0xfe, 0xff, 0xff }), text ("hello"), end }) },
        { "a comment after the coded data declaring two bytes past the end", joined ({ coded, bytes ({ 0xff, 0xfe, 0, 9 }), text ("hello") }) },
        { "the bytes ending inside a length after the coded data", joined ({ coded, bytes ({ 0xff, 0xfe, 0 }) }) },
        { "the bytes ending at a marker after the coded data", joined ({ coded, bytes ({ 0xff, 0xfe }) }) },
    });
}
