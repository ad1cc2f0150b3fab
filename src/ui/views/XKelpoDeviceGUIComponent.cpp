/*
 * Shows a device's black and white picture on its tile and lets the user change it through a
 * property. A new path is loaded and converted by XKelpoDisplayImage, stored in the device as a
 * packed bitmap, and drawn from there by paint. Mapping goes through the series helpers, first
 * when the menu is filled and then when an item is chosen.
 */
#include "ui/views/XKelpoDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/object/XPropertyListInterface.h"
#include "devices/XKelpoDevice.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XKelpoDisplayImage.h"

namespace
{
    const bool registeredKelpoDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XKelpoDeviceGUIComponent, XComponent> (
        XClassKey::XKelpoDeviceGUIComponent);

    constexpr int kTop = 18;
}

juce::Rectangle<int> XKelpoDeviceGUIComponent::XgetDisplayArea (int width, int height)
{
    const int side = XKelpoDisplayImage::kSide;
    // Both limits join without a jump: 142 - 30 and 148 - 36 are 112, the full side. A tile 200
    // wide puts the picture at x 44; one 100 wide gives an area 70 wide from x 15.
    const int left = width <= 142 ? 15 : (width - side) / 2;
    return { left, kTop, width <= 142 ? width - 30 : side, height <= 148 ? height - 36 : side };
}

bool XKelpoDeviceGUIComponent::XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed)
{
    juce::ignoreUnused (registeredKelpoDeviceGUIComponent);
    if (! XSeriesDeviceGUIComponent::XgetPropertyList (list, editAllowed, editingAllowed))
        return false;
    if (auto* device = dynamic_cast<XKelpoDevice*> (xmodel))
        list.XaddProperty (XPROPERTY_DISPLAY_IMAGE, ! editAllowed || ! editingAllowed, device->XgetDisplayImageFile());
    return true;
}

bool XKelpoDeviceGUIComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base class goes first, so only an id it does not accept is examined here.
    if (XSeriesDeviceGUIComponent::XsetPropertyValue (propertyId, value))
        return true;
    auto* device = dynamic_cast<XKelpoDevice*> (xmodel);
    if (propertyId != XPROPERTY_DISPLAY_IMAGE || device == nullptr)
        return false;

    const auto path = value.toString();
    if (path.isEmpty() && path != device->XgetDisplayImageFile())
    {
        // Picture and path are cleared together so that the device does not keep one without the
        // other.
        device->XreleaseDisplayBitmap();
        device->XsetDisplayImageFile (path);
        repaint();
        return true;
    }
    juce::MemoryBlock bitmap;
    juce::String errorText;
    // Loads into a local block. The device is touched only after success, so a failed load leaves
    // its old path and picture in place.
    if (! XKelpoDisplayImage::XloadDisplayImage (path, bitmap, errorText))
    {
        XshowWarningOkCancelBox (errorText);
        return false;
    }
    device->XsetDisplayBitmap (bitmap);
    device->XsetDisplayImageFile (path);
    repaint();
    return true;
}

bool XKelpoDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    if (xoffersMapping())
        xaddSeriesMappingSubmenu (menu);
    // Calls XDeviceGUIComponent directly and so passes over the series class in between; the
    // mapping submenu was already added above.
    return XDeviceGUIComponent::XfillPopupMenu (menu);
}

void XKelpoDeviceGUIComponent::XperformPopupAction (int actionId)
{
    if (! xperformSeriesMappingAction (actionId, XMappingFamily::kelpo))
        XDeviceGUIComponent::XperformPopupAction (actionId);
}

void XKelpoDeviceGUIComponent::paint (juce::Graphics& g)
{
    XSeriesDeviceGUIComponent::paint (g);
    auto* device = dynamic_cast<XKelpoDevice*> (xmodel);
    if (device == nullptr || ! device->XhasDisplayBitmap())
        return;
    const int w = getWidth(), h = getHeight();
    const auto area = XgetDisplayArea (w, h);
    g.setColour (xbackgroundColour);
    g.fillRect (area);
    g.setColour (juce::Colour (0xff000000));
    const auto& bitmap = device->XgetDisplayBitmap();
    const int side = XKelpoDisplayImage::kSide;
    // The picture is cropped, not scaled. On a tile 100 wide, only columns with 15 + c below 85
    // are drawn, which is the first 70.
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if (XKelpoDisplayImage::XisBlack (bitmap, c, r) && area.getX() + c < w - area.getX() && kTop + r < h - kTop)
                g.fillRect (area.getX() + c, kTop + r, 1, 1);
}
