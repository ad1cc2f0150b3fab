// Feeds arbitrary bytes as a display picture file to the wall controller's
// picture loader: it must give either the 1568-byte bitmap or an error text,
// read nothing outside the bytes, and decode nothing whose header declares
// more than 112 by 112 pixels (so no crafted header can ask for a large raster).
#include "ui/views/XKelpoDisplayImage.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryBlock bitmap;
    juce::String error;
    const bool loaded = XKelpoDisplayImage::XconvertImageData (data, size, "fuzz.png", bitmap, error);
    if (loaded != (bitmap.getSize() == (size_t) XKelpoDisplayImage::kBitmapBytes) || loaded == error.isNotEmpty())
        std::abort();
    int w = 0, h = 0;
    if (loaded && (! XKelpoDisplayImage::XreadDeclaredSize (data, size, w, h) || w > 112 || h > 112))
        std::abort();
    return 0;
}
