/*
 * Draws a lamp and keeps its two colours and lit flag in step with the model. A refresh through
 * XobtainDataFromModel rereads all three, while a value change recomputes only the flag. Painting
 * works from these cached results and never asks the model.
 */
#include "ui/panelviews/XGUIControlLedComponent.h"
#include "core/object/XObjectFactory.h"
#include "panels/controls/XControlIndicatorComponents.h"

namespace
{
    const bool registeredGUIControlLedComponent = XObjectFactory::XregisterClassWithCreator<XGUIControlLedComponent, XComponent> (
        XClassKey::XGUIControlLedComponent);
}

XGUIControlLedComponent::XGUIControlLedComponent (XComponent* model) : XGUIControlComponent (model)
{
    xoffersDetailConfig = true;
}

XControlLedComponent* XGUIControlLedComponent::xgetLedModel() const
{
    return dynamic_cast<XControlLedComponent*> (xmodel);
}

void XGUIControlLedComponent::xreadColours()
{
    // The default goes in first, so a missing model or an empty colour name leaves a usable
    // colour.
    xonColour = juce::Colour (XDEFAULT_ON_COLOUR);
    if (auto* led = xgetLedModel())
        if (led->XgetLEDColour().isNotEmpty())
            xonColour = XcolourFromName (led->XgetLEDColour(), juce::Colour (XDEFAULT_ON_COLOUR));
    xoffColour = xonColour.withAlpha (XOFF_ALPHA);
}

bool XGUIControlLedComponent::xcomputeLit() const
{
    auto* led = xgetLedModel();
    // A null model, or one of another type, counts as unlit.
    return led != nullptr && led->XisLitFor (led->XgetCurrentValue());
}

void XGUIControlLedComponent::XobjectInitialize()
{
    xreadColours();
    XGUIControlComponent::XobjectInitialize();
    // Starts dark whatever the value is; the next refresh or value change works out the real
    // state.
    xlit = false;
}

void XGUIControlLedComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();
    xreadColours();
    xlit = xcomputeLit();
}

void XGUIControlLedComponent::XcontrolValueChanged (XControlBaseComponent*)
{
    const bool lit = xcomputeLit();
    if (lit == xlit)
        return;
    xlit = lit;
    repaint (XgetLampBounds());
}

void XGUIControlLedComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);
    g.setColour (xlit ? xonColour : xoffColour);
    g.fillRoundedRectangle (XgetLampBounds().toFloat(), 5.0f);
}
