/*
 * Supplies the point and link views of a DSP schematic and registers them with the object factory
 * during static initialisation, so that they can be created by class key. Local points share one
 * macro-made painter and differ in their shape numbers, while physical points share a base class
 * that paints a shape with letters over it. That base class also decides which links a physical
 * point accepts, by point and by owner. Links hold no painting code here: they restyle the line of
 * their base class when initialised, selected or loop-highlighted.
 */
#include "ui/views/XGUIDSPIO.h"
#include "core/object/XObjectFactory.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "ui/views/XGUIPointRule.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    // Pairs the key with a view built from an XIO model; registerLink does the same for views
    // built from an XLink.
    template <class View>
    bool registerPoint (XClassKey key)
    {
        return XObjectFactory::XregisterClassWithCreator<View, XIO> (key);
    }

    template <class View>
    bool registerLink (XClassKey key)
    {
        return XObjectFactory::XregisterClassWithCreator<View, XLink> (key);
    }

    // The chain of && stops at the first registration that returns false, which leaves the classes
    // after it unregistered. A new view class needs its own entry here.
    const bool registeredGUIDSPIO = registerPoint<XGUIDSPIO> (XClassKey::XGUIDSPIO)
                            && registerPoint<XGUIDSPLocalAudioIO> (XClassKey::XGUIDSPLocalAudioIO)
                            && registerPoint<XGUIDSPLocalLogicIO> (XClassKey::XGUIDSPLocalLogicIO)
                            && registerPoint<XGUIDSPLocalControlIO> (XClassKey::XGUIDSPLocalControlIO)
                            && registerPoint<XGUIDSPPhysicalAudioIO> (XClassKey::XGUIDSPPhysicalAudioIO)
                            && registerPoint<XGUIDSPPhysicalLogicIO> (XClassKey::XGUIDSPPhysicalLogicIO)
                            && registerPoint<XGUIDSPPhysicalControlIO> (XClassKey::XGUIDSPPhysicalControlIO)
                            && registerLink<XGUIDSPLink> (XClassKey::XGUIDSPLink)
                            && registerLink<XGUIDSPLocalAudioLink> (XClassKey::XGUIDSPLocalAudioLink)
                            && registerLink<XGUIDSPLocalLogicLink> (XClassKey::XGUIDSPLocalLogicLink)
                            && registerLink<XGUIDSPLocalControlLink> (XClassKey::XGUIDSPLocalControlLink);

    constexpr int kInputShape = 21;
    constexpr int kOtherShape = 22;
}

// --- local points -------------------------------------------------------------------------------------

XGUIDSPIO::XGUIDSPIO (XIO* model) : XGUIIO (model, XModelChanges::XFOLLOWED)
{
    setSize (xpointWidth, xpointHeight);
}

// Generates the constructor and painter of one local point view; in, out and both are the shape
// numbers handed to the rule. The null test comes first, so a point without a model gets the flat
// fill and the shape rule is not reached.
#define XGUI_DSP_LOCAL_POINT(ClassName, in, out, both)                                          \
    ClassName::ClassName (XIO* model) : XGUIDSPIO (model) {}                                    \
    void ClassName::XpaintPoint (juce::Graphics& g)                                             \
    {                                                                                           \
        if (XgetIOModel() == nullptr)                                                           \
            g.fillAll (juce::Colour (XNO_MODEL_COLOUR));                                        \
        else                                                                                    \
            XfillPointRuleShape (g, *this, XLOCAL_COLOUR, in, out, both);                                   \
    }

XGUI_DSP_LOCAL_POINT (XGUIDSPLocalAudioIO, 1, 2, 3)
XGUI_DSP_LOCAL_POINT (XGUIDSPLocalLogicIO, 4, 5, 6)
XGUI_DSP_LOCAL_POINT (XGUIDSPLocalControlIO, 7, 8, 9)

#undef XGUI_DSP_LOCAL_POINT

// --- physical points ----------------------------------------------------------------------------------

XGUIDSPPhysicalIO::XGUIDSPPhysicalIO (XIO* model, const char* letters, const char* tooltip)
    : XGUIIO (model, XModelChanges::XFOLLOWED), xletters (letters)
{
    setSize (xpointWidth, xpointHeight);
    setTooltip (tooltip);
}

void XGUIDSPPhysicalIO::XpaintPoint (juce::Graphics& g)
{
    auto* model = XgetIOModel();
    if (model == nullptr)
    {
        g.fillAll (juce::Colour (XGUIDSPIO::XNO_MODEL_COLOUR));
        return;
    }
    // An in-out point counts as not input, so it takes the same shape and letter box as an output.
    const bool input = model->XgetDirection() == XIO::XINPUT;
    // When the shared path is not available the shape is skipped, but the letters below are still
    // drawn.
    if (const auto* shape = XgetSharedViewPath (input ? kInputShape : kOtherShape))
    {
        g.setColour (XgetPointRuleColour (*this, XPHYSICAL_COLOUR));
        g.fillPath (*shape);
        // The outline follows the fill so that the fill does not cover its inner half.
        g.setColour (juce::Colours::black);
        g.strokePath (*shape, juce::PathStrokeType (0.5f));
    }
    g.setColour (juce::Colour (XLETTER_COLOUR));
    g.setFont (10.0f);
    g.drawText (xletters, input ? juce::Rectangle<int> (0, 0, 13, 8) : juce::Rectangle<int> (1, 0, 14, 8),
                juce::Justification::centred, false);
}

// The behaviour argument is the direction of the other end, and the unnamed third argument plays
// no part. For example, an unlinked input of the same type accepts an output but refuses another
// input.
bool XGUIDSPPhysicalIO::XcanConnectTo (int pointType, int behaviour, int)
{
    auto* model = XgetIOModel();
    if (model == nullptr || model->XisConnected() || model->XgetPointType() != pointType)
        return false;
    switch (model->XgetDirection())
    {
        case XIO::XINPUT: return behaviour == XIO::XOUTPUT || behaviour == XIO::XINOUT;
        case XIO::XOUTPUT: return behaviour == XIO::XINPUT || behaviour == XIO::XINOUT;
        // A physical point that is itself in-out ends here and accepts no link.
        default: return false;
    }
}

// Two null owners compare equal and are refused. A single null owner fails the cast and so counts
// as not being a card.
bool XGUIDSPPhysicalIO::XcanConnectOwners (XComponent* sourceOwner, XComponent* targetOwner)
{
    if (sourceOwner == targetOwner)
        return false;
    return dynamic_cast<XDSPPhysicalIOCardComponent*> (sourceOwner) == nullptr
           || dynamic_cast<XDSPPhysicalIOCardComponent*> (targetOwner) == nullptr;
}

// The base class keeps just the pointer to the letters, so they must outlive the view; string
// literals do.
XGUIDSPPhysicalAudioIO::XGUIDSPPhysicalAudioIO (XIO* model) : XGUIDSPPhysicalIO (model, "A", "Physical Audio I/O") {}
XGUIDSPPhysicalLogicIO::XGUIDSPPhysicalLogicIO (XIO* model) : XGUIDSPPhysicalIO (model, "G", "Physical GPIO I/O") {}
XGUIDSPPhysicalControlIO::XGUIDSPPhysicalControlIO (XIO* model)
    : XGUIDSPPhysicalIO (model, "GC", "Physical GPIO Voltage I/O")
{
}

// --- links ----------------------------------------------------------------------------------------------

XGUISchematicLink::XGUISchematicLink (XLink* model) : XGUILink (model)
{
    xsetLine (juce::Colour (XLINK_COLOUR), 1.0f);
}

void XGUISchematicLink::XobjectInitialize()
{
    XGUILink::XobjectInitialize();
    // Repeated after the base initialisation, so the plain link style holds whatever line that
    // call may have set.
    xsetLine (juce::Colour (XLINK_COLOUR), 1.0f);
}

void XGUISchematicLink::XsetSelected (bool selected)
{
    // Compared before the base call, which may update xselected and so hide the change.
    const bool changed = selected != xselected;
    XGUILink::XsetSelected (selected);
    // The style follows xwhollySelected, not the argument: a link that is selected but not wholly
    // selected stays thin and dark blue. An unchanged selection leaves the line alone, including a
    // loop highlight.
    if (changed)
        xsetLine (juce::Colour (xwhollySelected ? XSELECTED_COLOUR : XLINK_COLOUR), xwhollySelected ? 4.0f : 1.0f);
}

// Sets the same line as XsetSelected, so whichever of the two styled it last decides how the link
// looks.
void XGUISchematicLink::XsetLoopHighlight (bool highlight)
{
    xloopHighlight = highlight;
    xsetLine (juce::Colour (highlight ? XLOOP_COLOUR : XLINK_COLOUR), highlight ? 4.0f : 1.0f);
}
