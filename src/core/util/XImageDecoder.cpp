#include "core/util/XImageDecoder.h"
#include "core/util/XMemoryPrefault.h"
#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

// The PNG and JPEG libraries report a fatal error by calling a handler that
// must not return: here it jumps back to the one setjmp of each read function.
// Those functions hold no object with a destructor in their own frame (the
// pixel buffers belong to the caller), so the jump skips nothing that needs
// cleaning, and they return at once after it. The GIF library returns its
// errors instead.

namespace
{
    using XImageDecoder::XMAX_SIDE;

    // The picture is decoded straight into the image it becomes, so a
    // picture takes its own size in memory once. Each row first holds what
    // the library writes: RGBA bytes, which finish() turns in place into the
    // image's premultiplied pixels, or (JPEG) opaque pixels already in the
    // image's own byte order, which it leaves as they are.
    struct XPixels
    {
        int width = 0, height = 0;
        bool rgba = false;
        juce::Image image;
        std::unique_ptr<juce::Image::BitmapData> bitmap;
        std::vector<juce::uint8*> rows;

        // Room for the rows (cleared: every pixel transparent); false when
        // the size is out of range.
        bool allocate (juce::uint32 w, juce::uint32 h, bool rgbaRows, bool clear)
        {
            if (w == 0 || h == 0 || w > (juce::uint32) XMAX_SIDE || h > (juce::uint32) XMAX_SIDE
                || (juce::int64) w * h > XImageDecoder::XMAX_PIXELS)
                return false;
            width = (int) w;
            height = (int) h;
            rgba = rgbaRows;
            image = juce::Image (juce::Image::ARGB, width, height, clear);
            bitmap = std::make_unique<juce::Image::BitmapData> (image, juce::Image::BitmapData::readWrite);
            if (! clear)
                XMemoryPrefault::XprepareForWriting (bitmap->data, bitmap->size);
            rows.resize (h);
            for (int y = 0; y < height; ++y)
                rows[(size_t) y] = bitmap->getLinePointer (y);
            return true;
        }

        // The rows' RGBA bytes as the image's pixels, each pixel in its own place.
        juce::Image finish()
        {
            for (int y = 0; y < height && rgba; ++y)
            {
                auto* row = rows[(size_t) y];
                for (int x = 0; x < width; ++x)
                {
                    auto* at = row + (size_t) x * 4;
                    juce::PixelARGB pixel;
                    pixel.setARGB (at[3], at[0], at[1], at[2]);
                    pixel.premultiply();
                    std::memcpy (at, &pixel, 4);
                }
            }
            bitmap.reset();
            return image;
        }
    };

    juce::uint32 bigEndian16 (const juce::uint8* p) { return (juce::uint32) ((p[0] << 8) | p[1]); }
    juce::uint32 bigEndian32 (const juce::uint8* p)
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    // --- PNG ---------------------------------------------------------------------------------------------

    // Every chunk after the signature, up to IEND, has a length the format
    // allows (below 2^31) whose data and CRC are within the bytes. Bytes that
    // end between two chunks are left to the library (it reports them).
    bool pngChunksFit (const juce::uint8* data, size_t size)
    {
        size_t position = 8;
        while (size - position >= 8)
        {
            const auto length = bigEndian32 (data + position);
            if (length > 0x7fffffffu || (size_t) length + 12 > size - position)
                return false;
            if (std::memcmp (data + position + 4, "IEND", 4) == 0)
                return true;
            position += (size_t) length + 12;
        }
        return true;
    }

    // Chunks the picture does not need, skipped without being read into memory:
    // texts (compressed or not), colour profile, suggested palettes, Exif, calibration.
    const png_byte pngSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0";
    constexpr int pngSkippedChunkCount = 7;

    struct XPngSource
    {
        const juce::uint8* data = nullptr;
        size_t size = 0, position = 0;
    };

    void pngRead (png_structp png, png_bytep out, size_t length)
    {
        auto* source = static_cast<XPngSource*> (png_get_io_ptr (png));
        if (length > source->size - source->position)
            png_error (png, "read past the end of the data");
        std::memcpy (out, source->data + source->position, length);
        source->position += length;
    }

    [[noreturn]] void pngError (png_structp png, png_const_charp)
    {
        png_longjmp (png, 1);
    }

    void pngWarning (png_structp, png_const_charp) {}

    bool readPng (png_structp png, png_infop info, XPngSource& source, XPixels& pixels)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_set_read_fn (png, &source, pngRead);
        png_set_user_limits (png, (png_uint_32) XMAX_SIDE, (png_uint_32) XMAX_SIDE);
        png_set_chunk_malloc_max (png, 8 * 1024 * 1024);
        png_set_keep_unknown_chunks (png, PNG_HANDLE_CHUNK_NEVER, pngSkippedChunks, pngSkippedChunkCount);
        png_read_info (png, info);

        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colourType = 0, interlace = 0;
        png_get_IHDR (png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);

        // Everything becomes 8-bit RGBA: palettes and low depths expanded,
        // transparency chunks made alpha, grey made RGB, an opaque alpha added.
        png_set_expand (png);
        png_set_strip_16 (png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);
        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling (png);
        png_read_update_info (png, info);

        if (png_get_rowbytes (png, info) != (size_t) width * 4 || ! pixels.allocate (width, height, true, false))
            return false;
        png_read_image (png, pixels.rows.data());
        png_read_end (png, nullptr);
        return true;
    }

    bool decodePng (const juce::uint8* data, size_t size, XPixels& pixels)
    {
        if (! pngChunksFit (data, size))
            return false;
        auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        if (png == nullptr)
            return false;
        auto* info = png_create_info_struct (png);
        if (info == nullptr)
        {
            png_destroy_read_struct (&png, nullptr, nullptr);
            return false;
        }
        XPngSource source { data, size, 0 };
        const bool read = readPng (png, info, source, pixels);
        png_destroy_read_struct (&png, &info, nullptr);
        return read;
    }

    // --- JPEG --------------------------------------------------------------------------------------------

    // Every marker segment after the start of image has its length (at least
    // the two bytes of the length itself) within the bytes, up to the end of
    // image. Between segments, and through the coded data of a scan, the walk
    // goes from 0xff to 0xff as the library looks for markers: a stuffed zero,
    // a fill byte, restart and other markers without a length are passed over.
    // Bytes that end outside a segment are left to the library.
    bool jpegSegmentsFit (const juce::uint8* data, size_t size)
    {
        size_t position = 2;
        while (size - position >= 2)
        {
            if (data[position] != 0xff)
            {
                // Coded data: on to the next 0xff that a byte follows.
                const auto* next = static_cast<const juce::uint8*> (std::memchr (data + position + 1, 0xff, size - position - 2));
                if (next == nullptr)
                    return true;
                position = (size_t) (next - data);
                continue;
            }
            const auto marker = data[position + 1];
            if (marker == 0xff)
            {
                ++position;
                continue;
            }
            if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
            {
                position += 2;
                continue;
            }
            if (marker == 0xd9)
                return true;
            if (size - position < 4)
                return false;
            const auto length = bigEndian16 (data + position + 2);
            if (length < 2 || (size_t) length > size - position - 2)
                return false;
            position += 2 + (size_t) length;
        }
        return true;
    }

    struct XJpegErrors
    {
        jpeg_error_mgr manager {};
        std::jmp_buf jump {};
    };

    [[noreturn]] void jpegErrorExit (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<XJpegErrors*> (info->err)->jump, 1);
    }

    void jpegMessage (j_common_ptr) {}
    void jpegMessageLevel (j_common_ptr, int) {}

    bool readJpeg (jpeg_decompress_struct& decoder, XJpegErrors& errors, const juce::uint8* data, size_t size,
                   XPixels& pixels)
    {
        if (setjmp (errors.jump) != 0)
            return false;

        jpeg_create_decompress (&decoder);
        decoder.mem->max_memory_to_use = 32L * 1024 * 1024;
        jpeg_mem_src (&decoder, data, (unsigned long) size);
        if (jpeg_read_header (&decoder, TRUE) != JPEG_HEADER_OK)
            return false;
        if (decoder.image_width > (JDIMENSION) XMAX_SIDE || decoder.image_height > (JDIMENSION) XMAX_SIDE
            || (juce::int64) decoder.image_width * decoder.image_height > XImageDecoder::XMAX_PIXELS)
            return false;
        // Opaque pixels in the image's own byte order (the fourth byte 0xff),
        // with the colours the library gives for RGB.
       #if JUCE_LITTLE_ENDIAN
        decoder.out_color_space = JCS_EXT_BGRA;
       #else
        decoder.out_color_space = JCS_EXT_ARGB;
       #endif
        jpeg_start_decompress (&decoder);
        if (decoder.output_components != 4 || ! pixels.allocate (decoder.output_width, decoder.output_height, false, false))
            return false;
        while (decoder.output_scanline < decoder.output_height)
        {
            JSAMPROW row = pixels.rows[decoder.output_scanline];
            if (jpeg_read_scanlines (&decoder, &row, 1) != 1)
                return false;
        }
        jpeg_finish_decompress (&decoder);
        return true;
    }

    bool decodeJpeg (const juce::uint8* data, size_t size, XPixels& pixels)
    {
        if (! jpegSegmentsFit (data, size))
            return false;
        jpeg_decompress_struct decoder {};
        XJpegErrors errors;
        decoder.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = jpegErrorExit;
        errors.manager.output_message = jpegMessage;
        errors.manager.emit_message = jpegMessageLevel;
        const bool read = readJpeg (decoder, errors, data, size, pixels);
        // Safe on a decoder the library never set up (no memory manager yet).
        jpeg_destroy_decompress (&decoder);
        return read;
    }

    // --- GIF ---------------------------------------------------------------------------------------------

    struct XGifSource
    {
        const juce::uint8* data = nullptr;
        size_t size = 0, position = 0;
    };

    // The blocks up to the end of the first picture's data: colour tables of
    // the size their flags give, extensions and picture data as runs of
    // sub-blocks each within the bytes and closed by an empty one, a picture
    // descriptor whole, and a code size of 2 to 8 bits (the LZW tables of the
    // library hold codes of at most 12 bits).
    bool gifBlocksFit (const juce::uint8* data, size_t size)
    {
        constexpr size_t headerAndScreen = 13, descriptor = 9;
        if (size < headerAndScreen)
            return false;
        auto table = [] (juce::uint8 flags) { return (flags & 0x80) != 0 ? (size_t) 3 << ((flags & 7) + 1) : 0; };
        size_t position = headerAndScreen;
        auto skip = [&] (size_t count) {
            if (count > size - position)
                return false;
            position += count;
            return true;
        };
        auto subBlocks = [&] {
            for (;;)
            {
                if (position >= size)
                    return false;
                const size_t length = data[position++];
                if (length == 0)
                    return true;
                if (! skip (length))
                    return false;
            }
        };
        if (! skip (table (data[10])))
            return false;
        while (position < size)
        {
            const auto introducer = data[position++];
            if (introducer == 0x21)
            {
                if (! skip (1) || ! subBlocks())
                    return false;
                continue;
            }
            if (introducer != 0x2c || size - position < descriptor)
                return false;
            const auto flags = data[position + 8];
            if (! skip (descriptor) || ! skip (table (flags)) || position >= size)
                return false;
            const auto codeSize = data[position++];
            return codeSize >= 2 && codeSize <= 8 && subBlocks();
        }
        return false;
    }

    int gifRead (GifFileType* gif, GifByteType* out, int length)
    {
        auto* source = static_cast<XGifSource*> (gif->UserData);
        const size_t wanted = length > 0 ? (size_t) length : 0;
        const size_t count = std::min (wanted, source->size - source->position);
        std::memcpy (out, source->data + source->position, count);
        source->position += count;
        return (int) count;
    }

    // The first picture of the file, drawn at its place on the logical screen
    // (the canvas grows to hold a picture that sticks out of it); the rest of
    // the screen stays transparent, as do pixels of the transparent colour or
    // of an index past the colour table. Later pictures of an animation are
    // not read. The canvas size is checked before any pixel is read.
    bool readGif (GifFileType* gif, XPixels& pixels)
    {
        int transparent = NO_TRANSPARENT_COLOR;
        for (;;)
        {
            GifRecordType record = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType (gif, &record) == GIF_ERROR)
                return false;
            if (record == TERMINATE_RECORD_TYPE)
                return false;
            if (record == EXTENSION_RECORD_TYPE)
            {
                int code = 0;
                GifByteType* block = nullptr;
                if (DGifGetExtension (gif, &code, &block) == GIF_ERROR)
                    return false;
                GraphicsControlBlock control {};
                if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr
                    && DGifExtensionToGCB (block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
                while (block != nullptr)
                    if (DGifGetExtensionNext (gif, &block) == GIF_ERROR)
                        return false;
                continue;
            }
            if (record == IMAGE_DESC_RECORD_TYPE)
                break;
            return false;
        }

        if (DGifGetImageDesc (gif) == GIF_ERROR)
            return false;
        const auto& frame = gif->Image;
        const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
        if (colours == nullptr || colours->Colors == nullptr || frame.Width <= 0 || frame.Height <= 0
            || frame.Left < 0 || frame.Top < 0)
            return false;
        const juce::int64 right = (juce::int64) frame.Left + frame.Width;
        const juce::int64 bottom = (juce::int64) frame.Top + frame.Height;
        const auto width = std::max ((juce::int64) gif->SWidth, right);
        const auto height = std::max ((juce::int64) gif->SHeight, bottom);
        if (width > XMAX_SIDE || height > XMAX_SIDE || ! pixels.allocate ((juce::uint32) width, (juce::uint32) height, true, true))
            return false;

        // Interlaced pictures deliver every 8th row from 0, every 8th from 4,
        // every 4th from 2, then every 2nd from 1.
        std::vector<int> order;
        order.reserve ((size_t) frame.Height);
        if (frame.Interlace)
        {
            static const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };
            for (int pass = 0; pass < 4; ++pass)
                for (int row = starts[pass]; row < frame.Height; row += steps[pass])
                    order.push_back (row);
        }
        else
        {
            for (int row = 0; row < frame.Height; ++row)
                order.push_back (row);
        }

        std::vector<GifPixelType> line ((size_t) frame.Width);
        for (const int row : order)
        {
            if (DGifGetLine (gif, line.data(), frame.Width) == GIF_ERROR)
                return false;
            auto* out = pixels.rows[(size_t) (frame.Top + row)] + (size_t) frame.Left * 4;
            for (int x = 0; x < frame.Width; ++x, out += 4)
            {
                const int index = line[(size_t) x];
                if (index == transparent || index >= colours->ColorCount)
                    continue;
                const auto& c = colours->Colors[index];
                out[0] = c.Red;
                out[1] = c.Green;
                out[2] = c.Blue;
                out[3] = 0xff;
            }
        }
        return true;
    }

    bool decodeGif (const juce::uint8* data, size_t size, XPixels& pixels)
    {
        if (! gifBlocksFit (data, size))
            return false;
        XGifSource source { data, size, 0 };
        int error = 0;
        auto* gif = DGifOpen (&source, gifRead, &error);
        if (gif == nullptr)
            return false;
        const bool read = readGif (gif, pixels);
        DGifCloseFile (gif, &error);
        return read;
    }
}

XImageDecoder::XFormat XImageDecoder::XdetectFormat (const void* data, size_t size)
{
    const auto* p = static_cast<const juce::uint8*> (data);
    if (p == nullptr)
        return XFormat::unknown;
    static const juce::uint8 pngSignature[8] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    if (size >= 8 && std::memcmp (p, pngSignature, 8) == 0)
        return XFormat::png;
    if (size >= 3 && p[0] == 0xff && p[1] == 0xd8 && p[2] == 0xff)
        return XFormat::jpeg;
    if (size >= 6 && (std::memcmp (p, "GIF87a", 6) == 0 || std::memcmp (p, "GIF89a", 6) == 0))
        return XFormat::gif;
    return XFormat::unknown;
}

juce::Image XImageDecoder::XdecodeImage (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    XPixels pixels;
    bool decoded = false;
    switch (XdetectFormat (data, size))
    {
        case XFormat::png:
            decoded = decodePng (bytes, size, pixels);
            break;
        case XFormat::jpeg:
            decoded = decodeJpeg (bytes, size, pixels);
            break;
        case XFormat::gif:
            decoded = decodeGif (bytes, size, pixels);
            break;
        case XFormat::unknown:
            break;
    }
    return decoded ? pixels.finish() : juce::Image();
}
