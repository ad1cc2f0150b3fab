#pragma once
#include "ui/views/XDeviceGUIComponent.h"

// The project tile of a Corvindale DSP device (view id 400015). It maps the
// device to a physical device of its own model: one item "NAME <MAC>" (and
// " [OFF]" when offline) per candidate found, whose flag is then set; a
// candidate not found gets no item and a clear flag. An item is ticked, and
// choosing it unmaps, only when the device is mapped to a present device of
// that id. Message thread only.
class XCorvindaleDSPDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;

    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
};
