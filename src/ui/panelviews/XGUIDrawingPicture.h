#pragma once
#include "core/Juce.h"

// The decoded pictures of the panel's image elements and page buttons.
//
// Every picture goes through the guarded decoder (XImageDecoder) and then
// into the framework's image cache, so elements showing the same picture
// share one decoded image:
// - a file is cached under the 64-bit hash of its full path, and under the
//   hash of its content;
// - bytes held in a model are cached under a 64-bit hash of their content
//   (two items of one file hold equal bytes, and a model holding the bytes
//   of a file decoded before finds that picture).
// Bytes above 2 MiB are not decoded. Message thread only (the cache is the
// framework's).
namespace XGUIDrawingPicture
{
    constexpr juce::int64 XMAX_PICTURE_BYTES = 2097152;

    // The picture of bytes held by a model; invalid when they do not decode.
    juce::Image XfromBytes (const juce::MemoryBlock& bytes);
    // The picture of a file of at most 2 MiB; invalid otherwise.
    juce::Image XfromFile (const juce::File& file);
    // The picture cached under a file's path; invalid when there is none.
    juce::Image XcachedFile (const juce::File& file);
    // A valid picture of a file's bytes that were read and decoded already (by
    // XfromBytes, from the model that holds them), cached under the file's
    // path as XfromFile caches it.
    void XcacheAsFile (const juce::File& file, const juce::Image& picture);
    // The embedded resource decoded; invalid when there is none.
    juce::Image XfromResource (const juce::String& resourceName);
    // "BlankImage_png".
    juce::Image XblankImage();
}
