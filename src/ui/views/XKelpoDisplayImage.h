#pragma once
#include "core/Juce.h"

// The 112 by 112 monochrome picture of the Kelpo wall controller's display,
// made from an image file the user chooses:
//
//   - the file must exist and hold at most 2,097,152 bytes;
//   - its declared size is read from the header (PNG, GIF, JPEG) before
//     anything is decoded, and an image wider or higher than 112 pixels is
//     refused then, so a small file cannot ask for a huge raster;
//   - a file that does not decode is refused (the user's picture stays);
//   - the image is centred in the square (offsets (112 - size) / 2) and each
//     pixel whose brightest of red, green and blue is below 0.5 is black;
//   - the 1568 bytes are 112 rows of 14 bytes, top row first, each byte 8
//     pixels left to right with the most significant bit first, a set bit black.
//
// On failure the error text says why (message texts 80, 81, 82, 476) and
// the bitmap given is left as it was.
class XKelpoDisplayImage
{
public:
    static constexpr int kSide = 112;
    static constexpr int kRowBytes = kSide / 8;
    static constexpr int kBitmapBytes = kSide * kRowBytes;   // 1568
    static constexpr juce::int64 kMaxFileBytes = 2097152;

    // The file at the path into the bitmap; false with the error text.
    static bool XloadDisplayImage (const juce::String& path, juce::MemoryBlock& bitmap, juce::String& errorText);
    // The bytes of an image file (named by path in the error texts) into the bitmap.
    static bool XconvertImageData (const void* data, size_t size, const juce::String& path, juce::MemoryBlock& bitmap,
                                   juce::String& errorText);
    // The width and height the header of a PNG, GIF or JPEG file declares
    // (of a GIF: its screen grown to hold its first picture, as decoded);
    // false when the bytes are none of these or the header is cut short.
    static bool XreadDeclaredSize (const void* data, size_t size, int& width, int& height);
    // Whether the bitmap's pixel (column x, row y) is black.
    static bool XisBlack (const juce::MemoryBlock& bitmap, int x, int y);

    // The packing above for a field of any size (the width a multiple of 8):
    // the image centred on a white field (offsets (field - size) / 2), each
    // pixel whose brightest of red, green and blue is below 0.5 a set bit.
    // Parts of the image outside the field are left out.
    static juce::MemoryBlock XpackCentred (const juce::Image& image, int fieldWidth, int fieldHeight);
    // Whether the pixel of a packed field is black (false outside it).
    static bool XisBlackIn (const juce::MemoryBlock& bitmap, int fieldWidth, int fieldHeight, int x, int y);
};
