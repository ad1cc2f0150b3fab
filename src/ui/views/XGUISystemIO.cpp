/*
 * Paints the connection points of the network-view wiring and registers one view class per point
 * kind. Painting takes one of two paths: shaped kinds fill a shape chosen by direction, and icon
 * kinds draw an outline with a picture on it. Both take their colour from the shared point rule,
 * while the plain outline serves the base class and is the fallback for shapes. Two macros
 * generate the derived classes' constructors and paint methods, so a new kind needs a registration
 * entry as well as a macro line.
 */
#include "ui/views/XGUISystemIO.h"
#include "core/object/XObjectFactory.h"
#include "ui/views/XGUIPointRule.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    // The key must belong to the same class as View, since nothing here checks that the two match.
    template <class View>
    bool registerViewGUISystemIO (XClassKey key)
    {
        return XObjectFactory::XregisterClassWithCreator<View, XIO> (key);
    }

    // The && chain stops at the first registration that returns false, leaving the kinds after it
    // unregistered. Being a namespace-level constant, it runs during static initialisation.
    const bool registeredGUISystemIO = registerViewGUISystemIO<XGUISystemIO> (XClassKey::XGUISystemIO)
                            && registerViewGUISystemIO<XGUISystemAudioIO> (XClassKey::XGUISystemAudioIO)
                            && registerViewGUISystemIO<XGUISystemLogicIO> (XClassKey::XGUISystemLogicIO)
                            && registerViewGUISystemIO<XGUISystemControlIO> (XClassKey::XGUISystemControlIO)
                            && registerViewGUISystemIO<XGUISystemNetworkAudioIO> (XClassKey::XGUISystemNetworkAudioIO)
                            && registerViewGUISystemIO<XGUISystemNetworkLogicIO> (XClassKey::XGUISystemNetworkLogicIO)
                            && registerViewGUISystemIO<XGUISystemNetworkControlIO> (XClassKey::XGUISystemNetworkControlIO)
                            && registerViewGUISystemIO<XGUISystemRS232IO> (XClassKey::XGUISystemRS232IO)
                            && registerViewGUISystemIO<XGUISystemRS485IO> (XClassKey::XGUISystemRS485IO)
                            && registerViewGUISystemIO<XGUISystemPotIO> (XClassKey::XGUISystemPotIO)
                            && registerViewGUISystemIO<XGUISystemEthernetIO> (XClassKey::XGUISystemEthernetIO)
                            && registerViewGUISystemIO<XGUISystemUSBIO> (XClassKey::XGUISystemUSBIO);

    constexpr float kOutlineThickness = 2.0f;
}

XGUISystemIO::XGUISystemIO (XIO* model) : XGUIIO (model, XModelChanges::XFOLLOWED)
{
    // Derived kinds inherit this size, as their generated constructors add nothing of their own.
    setSize (xpointWidth, xpointHeight);
}

juce::Colour XGUISystemIO::XgetPointColour (juce::uint32 connected) const
{
    return ::XgetPointRuleColour (*this, connected);
}

void XGUISystemIO::xpaintOutline (juce::Graphics& g)
{
    // This outline looks only at the selection; it does not use the point rule, so links and
    // pending drops do not change it.
    g.setColour (juce::Colour (xselected ? XOUTLINE_SELECTED : XOUTLINE_COLOUR));
    g.drawRect (getLocalBounds().toFloat(), kOutlineThickness);
}

void XGUISystemIO::XpaintPoint (juce::Graphics& g)
{
    xpaintOutline (g);
}

void XGUISystemIO::xpaintShaped (juce::Graphics& g, juce::uint32 connected, int inputShape, int outputShape, int bothShape)
{
    // A false result means no shape was filled, and the outline then keeps the point visible.
    if (! XfillPointRuleShape (g, *this, connected, inputShape, outputShape, bothShape))
        xpaintOutline (g);
}

void XGUISystemIO::xpaintIcon (juce::Graphics& g, const char* imageName)
{
    // Only the outline depends on the model; a view without one still shows its picture.
    if (XgetIOModel() != nullptr)
    {
        g.setColour (XgetPointColour (XICON_COLOUR));
        g.drawRect (getLocalBounds().toFloat(), kOutlineThickness);
    }
    // A picture that is absent or cannot be used is skipped, leaving just the outline.
    if (const auto* picture = XgetSharedViewImage (imageName); picture != nullptr && picture->image.isValid())
    {
        // The picture is drawn whole, whatever the outline's opacity.
        g.setOpacity (1.0f);
        // The 2-pixel offset starts the picture just inside the left edge of the outline, while at
        // y = 0 it may cover the top edge.
        g.drawImageAt (picture->image, 2, 0);
    }
}

// The colour argument is expanded inside a member function, so the unqualified constants of
// XGUISystemIO resolve there. The same text would not compile as an ordinary argument at namespace
// level.
#define XGUI_SYSTEM_SHAPED_POINT(ClassName, connected, in, out, both)                          \
    ClassName::ClassName (XIO* model) : XGUISystemIO (model) {}                                 \
    void ClassName::XpaintPoint (juce::Graphics& g) { xpaintShaped (g, connected, in, out, both); }

#define XGUI_SYSTEM_ICON_POINT(ClassName, image)                                               \
    ClassName::ClassName (XIO* model) : XGUISystemIO (model) {}                                 \
    void ClassName::XpaintPoint (juce::Graphics& g) { xpaintIcon (g, image); }

// The three numbers are the shapes for input, output and both, in that order: an audio input draws
// shape 1, an output 2 and a two-way point 3. The network kinds reuse these shapes and differ only
// in colour.
XGUI_SYSTEM_SHAPED_POINT (XGUISystemAudioIO, XSYSTEM_COLOUR, 1, 2, 3)
XGUI_SYSTEM_SHAPED_POINT (XGUISystemLogicIO, XSYSTEM_COLOUR, 4, 5, 6)
XGUI_SYSTEM_SHAPED_POINT (XGUISystemControlIO, XSYSTEM_COLOUR, 7, 8, 9)
XGUI_SYSTEM_SHAPED_POINT (XGUISystemNetworkAudioIO, XNETWORK_COLOUR, 1, 2, 3)
XGUI_SYSTEM_SHAPED_POINT (XGUISystemNetworkLogicIO, XNETWORK_COLOUR, 4, 5, 6)
XGUI_SYSTEM_SHAPED_POINT (XGUISystemNetworkControlIO, XNETWORK_COLOUR, 7, 8, 9)
XGUI_SYSTEM_ICON_POINT (XGUISystemRS232IO, "RS232_png")
XGUI_SYSTEM_ICON_POINT (XGUISystemRS485IO, "RS485_png")
XGUI_SYSTEM_ICON_POINT (XGUISystemPotIO, "Pot_png")
XGUI_SYSTEM_ICON_POINT (XGUISystemEthernetIO, "NetworkInterface_png")
XGUI_SYSTEM_ICON_POINT (XGUISystemUSBIO, "Usb_png")
