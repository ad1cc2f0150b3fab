#pragma once
#include "core/Juce.h"

class XSelectableDisplay;

// Told by an editor canvas about its selection, the preset data of its views
// and zoom requests. The panels that host a canvas register here; a canvas
// calls its listeners from the last added to the first, so a listener may
// remove itself while it is told.
class XSelectableDisplayListener
{
public:
    virtual ~XSelectableDisplayListener() = default;
    // After a select, toggle, rubber band, explicit request or a click on empty canvas.
    virtual void XselectionChanged (XSelectableDisplay* display) = 0;
    // After the selected views copied their values to a preset or removed one.
    virtual void XpresetDataChanged (juce::uint16 presetIndex) = 0;
    // Ctrl + mouse wheel: +0.01 or -0.01.
    virtual void XzoomStep (float step) = 0;
};
