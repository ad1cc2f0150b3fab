#pragma once
#include "core/Juce.h"
#include <memory>
#include <vector>

// One picture placed in a drawing. The drawing refers to it through an image
// definition object; the picture itself is written as a PNG file beside the drawing.
struct XDXFImage
{
    // The embedded resource that holds the picture, or the name under which
    // caller-supplied bytes are written; ".png" is appended for the file name.
    juce::String name;
    // The handle of the picture's image definition object.
    int handle = 0;
    // The picture bytes, owned by the caller and alive until the export ends;
    // null means the embedded resource named by name.
    const juce::MemoryBlock* data = nullptr;

    // The picture bytes (the data block, else the named resource); false when
    // there are none.
    bool XgetBytes (const void*& bytes, size_t& size) const;
    // The picture's size in pixels, 0 x 0 when there are no bytes or they do
    // not decode.
    void XgetPixelSize (int& width, int& height) const;
    // The name reduced to one legal file-name component: it comes from project
    // data and becomes part of a path.
    juce::String XgetFileName() const;
};

// The process-wide working state of the drawing export. The export runs on
// the message thread, one at a time; nothing here is locked.
class XDXFExportState
{
public:
    static XDXFExportState& getInstance();

    // Appends a record {name, the counter's value, no data}, advances the
    // counter and returns the record, which stays owned by the list.
    XDXFImage* XaddImage (const juce::String& name, int& handle);

    // Writes one image definition object per record and the picture files
    // into <target folder><base name>_images.
    bool XwriteDXFImageObjects (juce::OutputStream& stream);

    // Deletes every image record.
    void XclearImages();

    // --- the record's fields, in their order -------------------------------
    juce::String targetFolder;        // the target path up to and including its last separator
    juce::String baseName;            // the target's file name without extension
    int nextPageX = 50;               // x of the next page's origin
    int containerOriginX = 0;         // origin of the container whose children are drawn
    int containerOriginY = 0;
    bool oneFilePerPage = false;      // set by the export screen
    juce::String exportFolder;
    std::vector<std::unique_ptr<XDXFImage>> images;

private:
    XDXFExportState() = default;
};
