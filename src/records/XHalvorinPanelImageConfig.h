#pragma once
#include "core/Juce.h"

// The images of an older-family panel, named for the device in the order they
// are added ("PanelImage_1", "PanelImage_2", ...). An entry is either a
// decoded image or the bytes of a picture file (what the panel items keep);
// both kinds share one numbering. Shared by reference count.
class XHalvorinPanelImageConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XHalvorinPanelImageConfig>;

    // Appends the image and answers "PanelImage_" and the new list length.
    juce::String XmakePanelImageName (const juce::Image& image);
    // Appends the picture bytes and answers "PanelImage_" and the new list length.
    juce::String XmakePanelImageName (const juce::MemoryBlock& pictureBytes);
    void XclearData()
    {
        ximages.clear();
        xpictureBytes.clear();
    }

    int XgetNumImages() const { return ximages.size(); }
    // Entry i: a null image for an entry added as bytes.
    const juce::Array<juce::Image>& XgetImages() const { return ximages; }
    // Entry i: an empty block for an entry added as an image.
    const juce::Array<juce::MemoryBlock>& XgetPictureBytes() const { return xpictureBytes; }
    juce::uint64 XgetDeviceID() const { return xdeviceId; }
    void XsetDeviceID (juce::uint64 deviceId) { xdeviceId = deviceId; }

private:
    juce::uint64 xdeviceId = 0;
    juce::Array<juce::Image> ximages;             // in step with xpictureBytes
    juce::Array<juce::MemoryBlock> xpictureBytes;
};
