/*
 * Draws preset recall buttons and sends the recall when one is released; the update view only
 * needs registering. Pressing sets a flag for the pink wash, and releasing clears it and passes
 * the preset ID to the model. The active outline depends on the model's current value, not on the
 * press, so clicking does not by itself mark a button active.
 */
#include "ui/panelviews/XGUIControlPresetComponents.h"
#include "core/object/XObjectFactory.h"
#include "panels/controls/XControlPresetComponents.h"

namespace
{
    // The constant exists for its initialiser, which registers the class during static
    // initialisation.
    const bool registeredButton = XObjectFactory::XregisterClassWithCreator<XGUIControlPresetButtonComponent, XComponent> (
        XClassKey::XGUIControlPresetButtonComponent);
    const bool registeredUpdate = XObjectFactory::XregisterClassWithCreator<XGUIControlPresetUpdateComponent, XComponent> (
        XClassKey::XGUIControlPresetUpdateComponent);
}

XControlPresetButtonComponent* XGUIControlPresetButtonComponent::xgetPresetModel() const
{
    return dynamic_cast<XControlPresetButtonComponent*> (xmodel);
}

void XGUIControlPresetButtonComponent::XobjectInitialize()
{
    xpressed = false;
    XGUIControlComponent::XobjectInitialize();
}

bool XGUIControlPresetButtonComponent::XisActivePreset() const
{
    auto* preset = xgetPresetModel();
    return preset != nullptr && preset->XgetCurrentValue() == (int) preset->XgetPresetID();
}

void XGUIControlPresetButtonComponent::XoperatingMouseDown (const juce::MouseEvent&)
{
    xpressed = true;
    repaint();
}

void XGUIControlPresetButtonComponent::XoperatingMouseUp (const juce::MouseEvent&)
{
    // Cleared even when there is no preset model, so the button cannot stay drawn as pressed.
    xpressed = false;
    if (auto* preset = xgetPresetModel())
        preset->XupdateNetworkDSPValue ((int) preset->XgetPresetID());
    repaint();
}

void XGUIControlPresetButtonComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);
    auto* preset = xgetPresetModel();
    if (preset == nullptr)
        return;
    const float width = (float) getWidth();
    const float height = (float) getHeight();

    g.setColour (xtextColour);
    g.setFont (juce::Font ((float) preset->XgetFontSize()));
    g.drawText (preset->XgetPresetName(), juce::Rectangle<int> (XTEXT_LEFT, 0, getWidth() - XTEXT_LEFT, getHeight()),
                juce::Justification::centred, true);

    if (XisActivePreset())
    {
        g.setColour (juce::Colour (XACTIVE_OUTLINE_COLOUR));
        // The stroke is centred on the view's edge, so about half of its 5 pixels is clipped away.
        g.drawRoundedRectangle (0.0f, 0.0f, width, height, 5.0f, 5.0f);
    }
    if (xpressed)
    {
        // Painted last and translucent, so the name and outline still show through.
        g.setColour (juce::Colour (XPRESSED_COLOUR).withAlpha (XPRESSED_ALPHA));
        g.fillRoundedRectangle (0.0f, 0.0f, width, height, 5.0f);
    }
}
