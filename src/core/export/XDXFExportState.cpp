/*
 * Keeps the pictures of a drawing from their registration until the export has written them.
 * XaddImage gives each one a handle for the entities to refer to, and XwriteDXFImageObjects later
 * writes its definition and its file. Both work on one shared state, whose folder and base name
 * must be set before the writing and whose list may be cleared only after it.
 */
#include "core/export/XDXFExportState.h"
#include "core/util/XImageDecoder.h"
#include "core/app/XResources.h"
#include "core/export/XDXFUtility.h"
#include "core/export/XDXFWriter.h"

bool XDXFImage::XgetBytes (const void*& bytes, size_t& size) const
{
    // Data held by the image wins over a resource of the same name. The caller borrows the pointer
    // and must not free it.
    if (data != nullptr)
    {
        bytes = data->getData();
        size = data->getSize();
        return true;
    }

    int resourceSize = 0;
    bytes = XResources::XgetNamedResource (name, resourceSize);
    size = bytes != nullptr ? (size_t) resourceSize : 0;
    return bytes != nullptr;
}

void XDXFImage::XgetPixelSize (int& width, int& height) const
{
    width = height = 0;
    const void* bytes = nullptr;
    size_t size = 0;
    // Size stays 0 by 0 on failure, which callers must expect.
    if (! XgetBytes (bytes, size) || size == 0)
        return;

    const auto picture = XImageDecoder::XdecodeImage (bytes, size);
    if (picture.isValid())
    {
        width = picture.getWidth();
        height = picture.getHeight();
    }
}

juce::String XDXFImage::XgetFileName() const
{
    // One component: no separators of either platform, no characters that
    // some file system refuses, and never "." or "..".
    juce::String printable;
    for (auto c : name)
        if (c >= 32 && c != 127)
            printable += juce::String::charToString (c);
    auto legal = juce::File::createLegalFileName (printable);
    // ".." becomes "__", so the name cannot point to a parent folder.
    if (legal.containsOnly ("."))
        legal = legal.replaceCharacter ('.', '_');
    return legal;
}

XDXFExportState& XDXFExportState::getInstance()
{
    static XDXFExportState state;
    return state;
}

XDXFImage* XDXFExportState::XaddImage (const juce::String& name, int& handle)
{
    auto image = std::make_unique<XDXFImage>();
    image->name = name;
    image->handle = handle++;
    // The list may grow without moving the images, so returned pointers hold until XclearImages.
    images.push_back (std::move (image));
    return images.back().get();
}

void XDXFExportState::XclearImages()
{
    images.clear();
}

bool XDXFExportState::XwriteDXFImageObjects (juce::OutputStream& stream)
{
    const auto pictureFolder = targetFolder + baseName + "_images";

    for (const auto& image : images)
    {
        const void* bytes = nullptr;
        size_t size = 0;
        if (! image->XgetBytes (bytes, size))
            continue;

        int width = 0, height = 0;
        image->XgetPixelSize (width, height);

        const auto fileName = image->XgetFileName() + ".png";
        XDXFWriter::XwriteDXFImageDef (stream, width, height, *image,
                                       ".\\" + baseName + "_images" + "\\" + fileName);
        // A picture file that cannot be written is left out; the drawing goes on.
        XUtilityDXF::XsaveDataToFile (pictureFolder, fileName, bytes, size);
    }
    return true;
}
