#pragma once
#include "core/Juce.h"

// The images of an older-family panel, named for the device in the order they
// are added ("PanelImage_1", "PanelImage_2", ...). Shared by reference count.
class XHalvorinPanelImageConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XHalvorinPanelImageConfig>;

    // Appends the image and answers "PanelImage_" and the new list length.
    juce::String XmakePanelImageName (const juce::Image& image);
    void XclearData() { ximages.clear(); }

    const juce::Array<juce::Image>& XgetImages() const { return ximages; }
    juce::uint64 XgetDeviceID() const { return xdeviceId; }
    void XsetDeviceID (juce::uint64 deviceId) { xdeviceId = deviceId; }

private:
    juce::uint64 xdeviceId = 0;
    juce::Array<juce::Image> ximages;
};
