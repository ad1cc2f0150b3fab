#include "core/util/XImageDecoder.h"
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>
#include <jpeglib.h>
#include <png.h>

// The image libraries report a fatal error by calling a handler that must not
// return: here it jumps back to the one setjmp of each read function. Those
// functions hold no object with a destructor in their own frame (the pixel
// buffers belong to the caller), so the jump skips nothing that needs
// cleaning, and they return at once after it.

namespace
{
    using XImageDecoder::XMAX_SIDE;

    struct XPixels
    {
        int width = 0, height = 0, channels = 0;
        std::vector<juce::uint8> bytes;
        std::vector<juce::uint8*> rows;

        // Room for the rows; false when the size is out of range.
        bool allocate (juce::uint32 w, juce::uint32 h, int c)
        {
            if (w == 0 || h == 0 || w > (juce::uint32) XMAX_SIDE || h > (juce::uint32) XMAX_SIDE)
                return false;
            width = (int) w;
            height = (int) h;
            channels = c;
            bytes.assign ((size_t) w * h * (size_t) c, 0);
            rows.resize (h);
            for (size_t y = 0; y < h; ++y)
                rows[y] = bytes.data() + y * w * (size_t) c;
            return true;
        }
    };

    // --- PNG ---------------------------------------------------------------------------------------------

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

        if (png_get_rowbytes (png, info) != (size_t) width * 4 || ! pixels.allocate (width, height, 4))
            return false;
        png_read_image (png, pixels.rows.data());
        png_read_end (png, nullptr);
        return true;
    }

    bool decodePng (const juce::uint8* data, size_t size, XPixels& pixels)
    {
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
        decoder.mem->max_memory_to_use = 64L * 1024 * 1024;
        jpeg_mem_src (&decoder, data, (unsigned long) size);
        if (jpeg_read_header (&decoder, TRUE) != JPEG_HEADER_OK)
            return false;
        if (decoder.image_width > (JDIMENSION) XMAX_SIDE || decoder.image_height > (JDIMENSION) XMAX_SIDE)
            return false;
        decoder.out_color_space = JCS_RGB;
        jpeg_start_decompress (&decoder);
        if (decoder.output_components != 3 || ! pixels.allocate (decoder.output_width, decoder.output_height, 3))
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

    juce::Image toImage (const XPixels& pixels)
    {
        juce::Image image (juce::Image::ARGB, pixels.width, pixels.height, false);
        const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < pixels.height; ++y)
        {
            const auto* in = pixels.rows[(size_t) y];
            for (int x = 0; x < pixels.width; ++x, in += pixels.channels)
            {
                const juce::uint8 alpha = pixels.channels == 4 ? in[3] : 0xff;
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y));
                pixel->setARGB (alpha, in[0], in[1], in[2]);
                pixel->premultiply();
            }
        }
        return image;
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
        case XFormat::unknown:
            break;
    }
    return decoded ? toImage (pixels) : juce::Image();
}
