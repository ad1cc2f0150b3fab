/*
 * Registers the five device tiles with the object factory and paints the mark of the DSP tile, the
 * only one here with drawing of its own.
 */
#include "ui/views/XHalvorinFamilyGUIComponents.h"
#include "core/object/XObjectFactory.h"

namespace
{
    using K = XClassKey;
    const bool registered[] = {
        XObjectFactory::XregisterClassWithCreator<XHalvorinDSPDeviceGUIComponent, XComponent> (K::XHalvorinDSPDeviceGUIComponent),
        XObjectFactory::XregisterClassWithCreator<XHalvorinMiniDeviceGUIComponent, XComponent> (K::XHalvorinMiniDeviceGUIComponent),
        XObjectFactory::XregisterClassWithCreator<XHalvorinTouchDeviceGUIComponent, XComponent> (K::XHalvorinTouchDeviceGUIComponent),
        XObjectFactory::XregisterClassWithCreator<XHalvorinPCDeviceGUIComponent, XComponent> (K::XHalvorinPCDeviceGUIComponent),
        XObjectFactory::XregisterClassWithCreator<XHalvorinSMDeviceGUIComponent, XComponent> (K::XHalvorinSMDeviceGUIComponent),
    };
}

void XHalvorinDSPDeviceGUIComponent::paint (juce::Graphics& g)
{
    juce::ignoreUnused (registered);
    // The base tile goes first, since the indicator has to lie on top of it.
    XHalvorinDeviceGUIComponent::paint (g);
    if (xdisplayMode != 0 || ! xmarked)
        return;
    g.setColour (juce::Colour (XRING_COLOUR));
    // Ring and dot share the centre (6, 6). The line, 1 wide, covers radii 3.5 to 4.5 and the dot
    // ends at 3, so the two do not touch.
    g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
    g.setColour (juce::Colour (XDOT_COLOUR));
    g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
}
