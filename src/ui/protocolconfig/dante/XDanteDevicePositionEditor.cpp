/*
 * Gives derived Dante editors a tile lookup by exact device name and a resize that runs the base
 * handling before their own arrangement. Tiles without a physical device are passed over in the
 * lookup.
 */
#include "ui/protocolconfig/dante/XDanteDevicePositionEditor.h"
#include "devices/XPhysicalDevice.h"
#include "ui/views/XDVDanteGUIComponents.h"

XDanteDevicePositionEditor::XDanteDevicePositionEditor (XBaseContainer* container) : XBaseEditor (container)
{
}

XDVDanteGUIComponent* XDanteDevicePositionEditor::XfindDeviceTileByName (const juce::String& name)
{
    for (auto* child : XgetChildren())
        if (auto* tile = dynamic_cast<XDVDanteGUIComponent*> (child))
            if (auto* physical = tile->XgetPhysicalDevice(); physical != nullptr && physical->XgetDanteDeviceName() == name)
                return tile;
    return nullptr;
}

void XDanteDevicePositionEditor::resized()
{
    XBaseEditor::resized();
    XarrangeDeviceTiles();
}
