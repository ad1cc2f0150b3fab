// Arbitrary bytes as a wall-controller label picture file: the loader must
// give the 384-byte bitmap (blank for bytes that do not decode) or an error
// text with the bitmap untouched, read nothing outside the bytes, and decode
// nothing whose header declares more than 128 by 24 pixels.
#include "ui/panelviews/XGUIControlKelpoComponent.h"
#include "ui/views/XKelpoDisplayImage.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock before ("untouched", 9);
    juce::MemoryBlock bitmap (before);
    juce::String error;
    const bool loaded = XGUIControlKelpoComponent::XconvertImageData (data, size, bitmap, error);
    if (loaded != error.isEmpty())
        std::abort();
    if (loaded && bitmap.getSize() != (size_t) XGUIControlKelpoComponent::XBITMAP_BYTES)
        std::abort();
    if (! loaded && bitmap != before)
        std::abort();
    int w = 0, h = 0;
    if (loaded && XKelpoDisplayImage::XreadDeclaredSize (data, size, w, h) && (w > 128 || h > 24))
        std::abort();
    return 0;
}
