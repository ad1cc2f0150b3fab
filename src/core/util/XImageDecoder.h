#pragma once
#include "core/Juce.h"

// Decodes pictures that come from outside (users' files, project files,
// devices): PNG, JPEG and GIF (of an animation, its first picture). The image
// libraries are driven here directly, their errors caught, so a damaged file
// ends as "no image" instead of running on inside the library. Pictures above
// XMAX_SIDE pixels on a side are refused before their pixels are read.
//
// Any thread; the decoders keep no state between calls.
namespace XImageDecoder
{
    constexpr int XMAX_SIDE = 8192;

    enum class XFormat { unknown, png, jpeg, gif };

    // The format the leading bytes announce.
    XFormat XdetectFormat (const void* data, size_t size);

    // The picture as an ARGB image (RGB kept opaque); an invalid image when
    // the bytes are not a whole PNG, JPEG or GIF picture within the size
    // limit (of a GIF: its first picture whole).
    juce::Image XdecodeImage (const void* data, size_t size);
}
