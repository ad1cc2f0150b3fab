// Feeds arbitrary bytes as the picture data a panel image element or page
// button holds (from a project file): the element's picture must be a
// decoded image within the decoder's side limit or none (the element then
// shows the blank picture), without reading outside the bytes. Equal bytes
// give the cached picture again.
#include "core/util/XImageDecoder.h"
#include "ui/panelviews/XGUIDrawingPicture.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes (data, size);
    const auto picture = XGUIDrawingPicture::XfromBytes (bytes);
    if (picture.isValid())
    {
        if (picture.getWidth() > XImageDecoder::XMAX_SIDE || picture.getHeight() > XImageDecoder::XMAX_SIDE)
            std::abort();
        if (XGUIDrawingPicture::XfromBytes (bytes).getPixelData() != picture.getPixelData())
            std::abort();
        volatile juce::uint32 sum = 0;
        for (int y = 0; y < picture.getHeight(); y += 7)
            for (int x = 0; x < picture.getWidth(); x += 7)
                sum = sum + picture.getPixelAt (x, y).getARGB();
    }
    // The cache's own timer never runs here: drop what no one holds.
    juce::ImageCache::releaseUnusedImages();
    return 0;
}
