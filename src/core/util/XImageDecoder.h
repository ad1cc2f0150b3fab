#pragma once
#include "core/Juce.h"

// Decodes pictures that come from outside (users' files, project files,
// devices): PNG, JPEG and GIF (of an animation, its first picture). The image
// libraries are driven here directly, their errors caught, so a damaged file
// ends as "no image" instead of running on inside the library. Pictures above
// XMAX_SIDE pixels on a side or XMAX_PIXELS in all are refused before their
// pixels are read.
//
// No length a file declares sizes an allocation unchecked: before a library
// sees the bytes, the chunks of a PNG, the segments of a JPEG and the blocks
// of a GIF (up to the end of its first picture) are walked by their lengths,
// and a length that reaches past the bytes there makes the file a damaged one.
// Text chunks of a PNG are skipped unread.
//
// Any thread; the decoders keep no state between calls.
namespace XImageDecoder
{
    constexpr int XMAX_SIDE = 8192;
    // 8 megapixels (4096 x 2048): a decoded picture stays within 32 MiB.
    constexpr juce::int64 XMAX_PIXELS = 4096 * 2048;

    enum class XFormat { unknown, png, jpeg, gif };

    // The format the leading bytes announce.
    XFormat XdetectFormat (const void* data, size_t size);

    // The picture as an ARGB image (RGB kept opaque); an invalid image when
    // the bytes are not a whole PNG, JPEG or GIF picture within the size
    // limits (of a GIF: its first picture whole).
    juce::Image XdecodeImage (const void* data, size_t size);
}
