#pragma once
#include "core/Juce.h"

// The one reader of the picture files that panel items show (button
// pictures, image items, page buttons). A name is resolved against the
// current working directory (an absolute path is used unchanged); a file of
// more than 2 MiB is refused. Failures leave the bytes as they were.
struct XPictureFile
{
    XPictureFile() = delete;

    enum class XResult
    {
        XOK,
        XNOT_FOUND,    // empty name, a folder, or nothing there
        XTOO_LARGE,    // above XPictureDataText::XMAX_PICTURE_BYTES; size gives the size
        XOPEN_FAILED
    };

    // Reads one file whole into the bytes. 'size' gets the file size when
    // the file exists.
    static XResult XreadFile (const juce::String& nameOrPath, juce::MemoryBlock& bytes, juce::int64& size);

    // The bytes of a picture name: the name as a path, then the name in the
    // data folder of the settings, then the embedded resource whose name is
    // the picture name with "-" and "." turned into "_". False with the error
    // text (message 83 for an empty name, else message 80 followed by the
    // data-folder path) when none of them gives bytes. 'source', when given,
    // gets the file the bytes were read from (none for the resource).
    static bool XloadPicture (const juce::String& name, juce::MemoryBlock& bytes, juce::String& errorText,
                              juce::File* source = nullptr);
};
