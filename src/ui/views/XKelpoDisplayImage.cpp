/*
 * Turns a PNG, GIF or JPEG file into a bitmap with one bit per pixel, and reads single pixels back
 * from it. Loading goes through stages that can each fail with a message: the path and file size,
 * the size declared in the header, the decoded image, and last the packing. The header is read
 * before decoding so that an oversized picture is turned away without being unpacked. The packer
 * and the pixel reader must agree on the layout: rows from the top, the leftmost pixel in the
 * highest bit.
 */
#include "ui/views/XKelpoDisplayImage.h"
#include "core/util/XImageDecoder.h"
#include "text/XLocalisedText.h"
#include <cstring>

namespace
{
    enum TextId { notFound = 80, tooLarge = 81, notDecoded = 82, overSize = 476 };

    juce::uint32 bigEndian16 (const juce::uint8* p) { return (juce::uint32) ((p[0] << 8) | p[1]); }
    juce::uint32 bigEndian32 (const juce::uint8* p)
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    bool pngSize (const juce::uint8* p, size_t size, int& w, int& h)
    {
        static const juce::uint8 signature[8] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        // 24 bytes cover the signature (8), the chunk length (4), the name IHDR (4), and the width
        // and height (4 each).
        if (size < 24 || std::memcmp (p, signature, 8) != 0 || std::memcmp (p + 12, "IHDR", 4) != 0)
            return false;
        const auto width = bigEndian32 (p + 16), height = bigEndian32 (p + 20);
        // Clamped before the cast: a larger value would turn negative and pass the test against
        // the maximum side.
        w = (int) juce::jmin<juce::uint32> (width, 0x7fffffff);
        h = (int) juce::jmin<juce::uint32> (height, 0x7fffffff);
        return true;
    }

    // The logical screen, grown to hold the first picture where that sticks
    // out of it (as the decoder's canvas grows); extensions before the picture
    // are walked by their sub-block lengths.
    bool gifSize (const juce::uint8* p, size_t size, int& w, int& h)
    {
        if (size < 10 || (std::memcmp (p, "GIF87a", 6) != 0 && std::memcmp (p, "GIF89a", 6) != 0))
            return false;
        // GIF stores its numbers with the low byte first, unlike PNG and JPEG.
        int width = p[6] | (p[7] << 8), height = p[8] | (p[9] << 8);
        // Skips the 13 header bytes and the global colour table, if there is one. Size bits of 7
        // give 3 << 8 = 768 bytes, or 256 colours, so the walk starts at 781.
        size_t at = size > 10 && (p[10] & 0x80) != 0 ? 13 + ((size_t) 3 << ((p[10] & 7) + 1)) : 13;
        while (at < size && p[at] == 0x21)
        {
            // Steps over the introducer and the label. The sub-blocks follow, each led by its
            // length, until a zero length that is skipped last.
            at += 2;
            while (at < size && p[at] != 0)
                at += 1 + (size_t) p[at];
            ++at;
        }
        if (at < size && p[at] == 0x2c && size - at >= 9)
        {
            // Offset plus size gives the right edge: a picture 80 wide at x 50 on a screen 100
            // wide makes the width 130.
            width = juce::jmax (width, (p[at + 1] | (p[at + 2] << 8)) + (p[at + 5] | (p[at + 6] << 8)));
            height = juce::jmax (height, (p[at + 3] | (p[at + 4] << 8)) + (p[at + 7] | (p[at + 8] << 8)));
        }
        w = width;
        h = height;
        return true;
    }

    // The first start-of-frame segment's size; markers are walked by their lengths.
    bool jpegSize (const juce::uint8* p, size_t size, int& w, int& h)
    {
        if (size < 4 || p[0] != 0xff || p[1] != 0xd8)
            return false;
        size_t pos = 2;
        while (pos + 4 <= size)
        {
            if (p[pos] != 0xff)
                return false;
            const auto marker = p[pos + 1];
            // Extra 0xff bytes may pad the space before a marker, so move on by one byte only.
            if (marker == 0xff)
            {
                ++pos;
                continue;
            }
            // These markers stand alone; reading a length after them would take other data for
            // one.
            if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            {
                pos += 2;
                continue;
            }
            // The end of the image or the start of the scan data came before any frame, so there
            // is no size to read.
            if (marker == 0xd9 || marker == 0xda)
                return false;
            const auto length = bigEndian16 (p + pos + 2);
            // The length counts its own two bytes, so a smaller value is malformed.
            if (length < 2)
                return false;
            // 0xc4, 0xc8 and 0xcc lie within the range but do not start a frame.
            const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            if (frame)
            {
                // The width ends at byte 9 from the marker, and the segment needs 7 bytes to hold
                // it: length 2, precision 1, height 2, width 2.
                if (pos + 9 > size || length < 7)
                    return false;
                h = (int) bigEndian16 (p + pos + 5);
                w = (int) bigEndian16 (p + pos + 7);
                return true;
            }
            // The 2 is for the marker itself: a segment of length 16 at position 2 leads to
            // position 20.
            pos += 2 + (size_t) length;
        }
        return false;
    }
}

bool XKelpoDisplayImage::XreadDeclaredSize (const void* data, size_t size, int& width, int& height)
{
    if (data == nullptr)
        return false;
    const auto* p = static_cast<const juce::uint8*> (data);
    return pngSize (p, size, width, height) || gifSize (p, size, width, height) || jpegSize (p, size, width, height);
}

bool XKelpoDisplayImage::XisBlack (const juce::MemoryBlock& bitmap, int x, int y)
{
    return XisBlackIn (bitmap, kSide, kSide, x, y);
}

bool XKelpoDisplayImage::XisBlackIn (const juce::MemoryBlock& bitmap, int fieldWidth, int fieldHeight, int x, int y)
{
    const int rowBytes = fieldWidth / 8;
    // A bitmap of the wrong size, such as an empty one, and a point outside the field both read as
    // not black. A field of 112 by 112 needs 14 * 112 = 1568 bytes.
    if (bitmap.getSize() != (size_t) (rowBytes * fieldHeight) || x < 0 || y < 0 || x >= fieldWidth || y >= fieldHeight)
        return false;
    const auto byte = static_cast<const juce::uint8*> (bitmap.getData())[y * rowBytes + x / 8];
    // For x 10 and y 1 in rows of 14 bytes, this is byte 15 and mask 0x20.
    return (byte & (0x80 >> (x % 8))) != 0;
}

juce::MemoryBlock XKelpoDisplayImage::XpackCentred (const juce::Image& image, int fieldWidth, int fieldHeight)
{
    const int rowBytes = fieldWidth / 8;
    // Starts zeroed, so whatever the image does not cover stays white.
    juce::MemoryBlock bits ((size_t) (rowBytes * fieldHeight), true);
    if (! image.isValid())
        return bits;
    const int width = image.getWidth(), height = image.getHeight();
    // An image of 100 by 50 in a field of 112 by 112 starts at (6, 31). A larger one gets negative
    // offsets, and the loop limits then keep its middle part.
    const int left = (fieldWidth - width) / 2, top = (fieldHeight - height) / 2;
    auto* out = static_cast<juce::uint8*> (bits.getData());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = juce::jmax (0, top); y < juce::jmin (fieldHeight, top + height); ++y)
        for (int x = juce::jmax (0, left); x < juce::jmin (fieldWidth, left + width); ++x)
        {
            const auto colour = pixels.getPixelColour (x - left, y - top);
            // The brightest channel decides, so pure red or blue counts as white.
            const auto brightest = juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue());
            // Below 0.5 on the 0 to 1 scale: 127 is black, 128 white.
            if (brightest / 255.0 < 0.5)
                out[y * rowBytes + x / 8] |= (juce::uint8) (0x80 >> (x % 8));
        }
    return bits;
}

bool XKelpoDisplayImage::XloadDisplayImage (const juce::String& path, juce::MemoryBlock& bitmap, juce::String& errorText)
{
    // A relative path becomes the empty file and is reported as not found, because juce::File
    // expects an absolute path.
    const juce::File file = path.isNotEmpty() && juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (path.isEmpty() || file == juce::File() || file.isDirectory() || ! file.existsAsFile())
    {
        errorText = XgetMessageText (notFound) + path;
        return false;
    }
    const auto fileSize = file.getSize();
    if (fileSize > kMaxFileBytes)
    {
        errorText = XgetMessageText (tooLarge) + juce::String (fileSize);
        return false;
    }
    juce::MemoryBlock bytes;
    // The size is tested again after reading, since the file may have grown since the first test.
    if (! file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() > kMaxFileBytes)
    {
        errorText = XgetMessageText (notDecoded) + path;
        return false;
    }
    return XconvertImageData (bytes.getData(), bytes.getSize(), path, bitmap, errorText);
}

bool XKelpoDisplayImage::XconvertImageData (const void* data, size_t size, const juce::String& path,
                                            juce::MemoryBlock& bitmap, juce::String& errorText)
{
    int declaredWidth = 0, declaredHeight = 0;
    if (! XreadDeclaredSize (data, size, declaredWidth, declaredHeight))
    {
        errorText = XgetMessageText (notDecoded) + path;
        return false;
    }
    if (declaredWidth > kSide || declaredHeight > kSide)
    {
        errorText = XgetMessageText (overSize) + juce::String (kSide) + " X " + juce::String (kSide);
        return false;
    }

    // PNG, JPEG or GIF; a damaged file ends as no image.
    const auto image = XImageDecoder::XdecodeImage (data, size);
    if (! image.isValid() || image.getWidth() > kSide || image.getHeight() > kSide)
    {
        // A header that declared a small size over data of another size, or no image at all.
        errorText = image.isValid() ? XgetMessageText (overSize) + juce::String (kSide) + " X " + juce::String (kSide)
                                    : XgetMessageText (notDecoded) + path;
        return false;
    }

    // The caller's bitmap is replaced only here, after the last check; on failure it keeps its old
    // content.
    auto bits = XpackCentred (image, kSide, kSide);
    bitmap = std::move (bits);
    return true;
}
