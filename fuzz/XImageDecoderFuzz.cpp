// Feeds arbitrary bytes to the picture decoder that every picture from
// outside goes through: it must give an image within the side limit or none,
// without reading outside the bytes or running on after a library error.
#include "core/util/XImageDecoder.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto image = XImageDecoder::XdecodeImage (data, size);
    if (image.isValid())
    {
        if (image.getWidth() > XImageDecoder::XMAX_SIDE || image.getHeight() > XImageDecoder::XMAX_SIDE)
            std::abort();
        // Every pixel was written: reading them must stay inside the raster.
        volatile juce::uint32 sum = 0;
        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 7)
                sum = sum + image.getPixelAt (x, y).getARGB();
    }
    return 0;
}
