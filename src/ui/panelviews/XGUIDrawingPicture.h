#pragma once
#include "core/Juce.h"

// The decoded pictures of the panel's image elements and page buttons.
//
// Every picture goes through the guarded decoder (XImageDecoder) and then
// into the framework's image cache, so elements showing the same picture
// share one decoded image. A picture is cached under one key only, a 64-bit
// hash of its bytes, whether they come from a file or are held in a model
// (two items of one file hold equal bytes, and a model holding the bytes of
// a file decoded before finds that picture). So once no element shows it
// any more, the cache holds its only reference and lets it go (after its
// time-out, or at once when asked to release unused images), and a file
// edited on disk is found by its new content, never as the picture of its
// old bytes. Files are told apart by their content, not their path: a file
// shown before whose picture is still cached is read again and its bytes
// hashed to find its picture.
// Bytes above 2 MiB are not decoded. Message thread only (the cache is the
// framework's).
namespace XGUIDrawingPicture
{
    constexpr juce::int64 XMAX_PICTURE_BYTES = 2097152;

    // The picture of bytes held by a model; invalid when they do not decode.
    // 'key', when given, gets the key of the bytes (when they are at most 2 MiB).
    juce::Image XfromBytes (const juce::MemoryBlock& bytes, juce::int64* key = nullptr);
    // The picture of a file of at most 2 MiB; invalid otherwise.
    juce::Image XfromFile (const juce::File& file);
    // The cached picture of a file's present bytes, when the file was shown
    // before (by XfromFile or XcacheAsFile) and the picture it had then is
    // still cached; invalid otherwise, without reading the file.
    juce::Image XcachedFile (const juce::File& file);
    // Marks a file as shown by the picture of its bytes that were read and
    // decoded already (by XfromBytes, from the model that holds them, which
    // gave the key), so that XcachedFile looks for it.
    void XcacheAsFile (const juce::File& file, juce::int64 key);
    // The embedded resource decoded; invalid when there is none.
    juce::Image XfromResource (const juce::String& resourceName);
    // "BlankImage_png".
    juce::Image XblankImage();
}
