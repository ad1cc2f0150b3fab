#include "panels/XPictureFile.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "panels/XPictureDataText.h"
#include "text/XLocalisedText.h"

namespace
{
    enum MessagePictureFile { FILE_NOT_FOUND = 80, NO_IMAGE_NAME = 83 };
}

XPictureFile::XResult XPictureFile::XreadFile (const juce::String& nameOrPath, juce::MemoryBlock& bytes, juce::int64& size)
{
    if (nameOrPath.isEmpty())
        return XResult::XNOT_FOUND;
    const auto file = juce::File::isAbsolutePath (nameOrPath) ? juce::File (nameOrPath)
                                                               : juce::File::getCurrentWorkingDirectory().getChildFile (nameOrPath);
    if (! file.existsAsFile())
        return XResult::XNOT_FOUND;
    size = file.getSize();
    if (size > XPictureDataText::XMAX_PICTURE_BYTES)
        return XResult::XTOO_LARGE;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return XResult::XOPEN_FAILED;
    // Never more than the limit, even when the file grew since its size was read.
    juce::MemoryBlock read;
    {
        juce::MemoryOutputStream out (read, false);
        const auto taken = out.writeFromInputStream (in, XPictureDataText::XMAX_PICTURE_BYTES + 1);
        if (taken > XPictureDataText::XMAX_PICTURE_BYTES)
        {
            size = taken;
            return XResult::XTOO_LARGE;
        }
    }
    bytes = std::move (read);
    return XResult::XOK;
}

bool XPictureFile::XloadPicture (const juce::String& name, juce::MemoryBlock& bytes, juce::String& errorText)
{
    if (name.isEmpty())
    {
        errorText = XgetMessageText (NO_IMAGE_NAME);
        return false;
    }
    juce::int64 size = 0;
    const auto folderPath = XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + name;
    if (XreadFile (name, bytes, size) == XResult::XOK || XreadFile (folderPath, bytes, size) == XResult::XOK)
        return true;
    auto resource = XResources::XgetResourceData (XUtility::XreplaceSeparatorsWithUnderscore (name));
    if (! resource.isEmpty())
    {
        bytes = std::move (resource);
        return true;
    }
    errorText = XgetMessageText (FILE_NOT_FOUND) + folderPath;
    return false;
}
