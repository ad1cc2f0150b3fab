#include "ui/panelviews/XGUIDrawingPicture.h"
#include "core/app/XResources.h"
#include "core/util/XImageDecoder.h"
#include <cstring>

namespace
{
    // A 64-bit hash of the bytes, eight at a time (multiply and rotate), with
    // the size folded in; a tag keeps the keys apart from the path keys of files.
    juce::int64 contentKey (const void* data, size_t size)
    {
        constexpr juce::uint64 prime = 0x9e3779b97f4a7c15ull;
        juce::uint64 hash = 14695981039346656037ull ^ ((juce::uint64) size * prime);
        const auto* bytes = static_cast<const juce::uint8*> (data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8)
        {
            juce::uint64 word;
            std::memcpy (&word, bytes + i, 8);
            hash = (hash ^ (word * prime)) * 0xff51afd7ed558ccdull;
            hash = (hash << 31) | (hash >> 33);
        }
        for (; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        hash ^= hash >> 29;
        return (juce::int64) (hash ^ 0x5049435455524531ull);
    }

    juce::Image cached (juce::int64 key, const void* data, size_t size)
    {
        auto image = juce::ImageCache::getFromHashCode (key);
        if (image.isValid())
            return image;
        image = XImageDecoder::XdecodeImage (data, size);
        if (image.isValid())
            juce::ImageCache::addImageToCache (image, key);
        return image;
    }
}

juce::Image XGUIDrawingPicture::XfromBytes (const juce::MemoryBlock& bytes)
{
    if (bytes.isEmpty() || (juce::int64) bytes.getSize() > XMAX_PICTURE_BYTES)
        return {};
    return cached (contentKey (bytes.getData(), bytes.getSize()), bytes.getData(), bytes.getSize());
}

juce::Image XGUIDrawingPicture::XfromFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > XMAX_PICTURE_BYTES)
        return {};
    const auto key = file.getFullPathName().hashCode64();
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isValid())
        return image;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() > XMAX_PICTURE_BYTES)
        return {};
    // Also under the bytes' key: the model that loads the same file finds it decoded.
    image = cached (contentKey (bytes.getData(), bytes.getSize()), bytes.getData(), bytes.getSize());
    if (image.isValid())
        juce::ImageCache::addImageToCache (image, key);
    return image;
}

juce::Image XGUIDrawingPicture::XfromResource (const juce::String& resourceName)
{
    int size = 0;
    const char* data = XResources::XgetNamedResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};
    return XImageDecoder::XdecodeImage (data, (size_t) size);
}

juce::Image XGUIDrawingPicture::XblankImage()
{
    return XfromResource ("BlankImage_png");
}
