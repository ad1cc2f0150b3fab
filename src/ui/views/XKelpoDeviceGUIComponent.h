#pragma once
#include "ui/views/XSeriesDeviceGUIComponent.h"

// The project tile of a Kelpo wall controller or Drask Temra panel (view id
// 400013). It maps by series and shows the device's 112 by 112 display
// picture: property 208 is the picture's file path (see XKelpoDisplayImage
// for what a file must be). An empty path over a set one releases the
// picture; a file that cannot be used is reported in a warning box and the
// device keeps its path and picture.
//
// The picture sits in the display area: from x 15, w - 30 wide, when the
// tile is at most 142 wide, else 112 wide and centred; from y 18, h - 36
// high when the tile is at most 148 high, else 112. Pixels at or past
// x = w - x0 or y = h - 18 are not drawn. Message thread only.
class XKelpoDeviceGUIComponent : public XSeriesDeviceGUIComponent
{
public:
    static constexpr int XPROPERTY_DISPLAY_IMAGE = 208;

    using XSeriesDeviceGUIComponent::XSeriesDeviceGUIComponent;

    bool XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    void paint (juce::Graphics& g) override;

    // The display area of a tile of the size (left, top, width, height).
    static juce::Rectangle<int> XgetDisplayArea (int width, int height);
};
