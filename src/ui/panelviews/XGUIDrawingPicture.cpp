#include "ui/panelviews/XGUIDrawingPicture.h"
#include "core/app/XResources.h"
#include "core/util/XImageDecoder.h"
#include <cstring>
#include <map>

namespace
{
    constexpr juce::uint64 hashPrime = 0x9e3779b97f4a7c15ull;
    constexpr juce::uint64 hashMix = 0xff51afd7ed558ccdull;

    inline juce::uint64 hashWord (juce::uint64 hash, juce::uint64 word)
    {
        hash = (hash ^ (word * hashPrime)) * hashMix;
        return (hash << 31) | (hash >> 33);
    }

    // A 64-bit hash of the bytes, eight at a time (multiply and rotate), with
    // the size folded in; a tag keeps the keys apart from the path keys of
    // files. Four lanes take every fourth word each, so that their
    // multiplications overlap instead of waiting for one another; the lanes
    // are then hashed into one like words.
    juce::int64 contentKey (const void* data, size_t size)
    {
        const juce::uint64 seed = 14695981039346656037ull ^ ((juce::uint64) size * hashPrime);
        juce::uint64 lanes[4] = { seed, seed + hashPrime, seed + 2 * hashPrime, seed + 3 * hashPrime };
        const auto* bytes = static_cast<const juce::uint8*> (data);
        size_t i = 0;
        for (; i + 32 <= size; i += 32)
            for (size_t lane = 0; lane < 4; ++lane)
            {
                juce::uint64 word;
                std::memcpy (&word, bytes + i + 8 * lane, 8);
                lanes[lane] = hashWord (lanes[lane], word);
            }
        juce::uint64 hash = lanes[0];
        for (size_t lane = 1; lane < 4; ++lane)
            hash = hashWord (hash, lanes[lane]);
        for (; i + 8 <= size; i += 8)
        {
            juce::uint64 word;
            std::memcpy (&word, bytes + i, 8);
            hash = hashWord (hash, word);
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

namespace
{
    // The files whose pictures were cached, by full path, with the key of the
    // bytes they had then. Only keys are kept, never a picture: a file whose
    // picture the cache has let go is not read again to look for it (the
    // model's reading of it serves the picture), and a file never shown is
    // not read twice. Message thread only.
    std::map<juce::String, juce::int64>& filesShown()
    {
        static std::map<juce::String, juce::int64> keys;
        return keys;
    }

    bool readPictureFile (const juce::File& file, juce::MemoryBlock& bytes)
    {
        return file.existsAsFile() && file.getSize() <= XGUIDrawingPicture::XMAX_PICTURE_BYTES && file.loadFileAsData (bytes)
               && ! bytes.isEmpty() && (juce::int64) bytes.getSize() <= XGUIDrawingPicture::XMAX_PICTURE_BYTES;
    }
}

juce::Image XGUIDrawingPicture::XfromBytes (const juce::MemoryBlock& bytes, juce::int64* key)
{
    if (bytes.isEmpty() || (juce::int64) bytes.getSize() > XMAX_PICTURE_BYTES)
        return {};
    const auto bytesKey = contentKey (bytes.getData(), bytes.getSize());
    if (key != nullptr)
        *key = bytesKey;
    return cached (bytesKey, bytes.getData(), bytes.getSize());
}

juce::Image XGUIDrawingPicture::XfromFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! readPictureFile (file, bytes))
        return {};
    const auto key = contentKey (bytes.getData(), bytes.getSize());
    auto image = cached (key, bytes.getData(), bytes.getSize());
    if (image.isValid())
        filesShown()[file.getFullPathName()] = key;
    return image;
}

void XGUIDrawingPicture::XcacheAsFile (const juce::File& file, juce::int64 key)
{
    filesShown()[file.getFullPathName()] = key;
}

juce::Image XGUIDrawingPicture::XcachedFile (const juce::File& file)
{
    const auto shown = filesShown().find (file.getFullPathName());
    if (shown == filesShown().end() || ! juce::ImageCache::getFromHashCode (shown->second).isValid())
        return {};
    // Its picture is still cached: the file's present bytes tell whether it is still that one.
    juce::MemoryBlock bytes;
    if (! readPictureFile (file, bytes))
        return {};
    return juce::ImageCache::getFromHashCode (contentKey (bytes.getData(), bytes.getSize()));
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
