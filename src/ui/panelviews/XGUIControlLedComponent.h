#pragma once
#include "ui/panelviews/XGUIControlComponent.h"

class XControlLedComponent;

// The view of an LED control: one lamp, a rounded rectangle (5, 5, W - 10,
// H - 10) with corner 5, in the on colour (the model's colour name, red by
// default) while lit and in the on colour at alpha 0.3 otherwise. Lit means
// the value is at least THRESHOLD, or below it when REVERSE is set. A value
// change repaints the lamp only when the lit state changes.
class XGUIControlLedComponent : public XGUIControlComponent
{
public:
    static constexpr juce::uint32 XDEFAULT_ON_COLOUR = 0xFFFF0000;
    static constexpr float XOFF_ALPHA = 0.3f;

    explicit XGUIControlLedComponent (XComponent* model);

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void XcontrolValueChanged (XControlBaseComponent* control) override;
    void paint (juce::Graphics& g) override;

    bool XisLit() const { return xlit; }
    juce::Colour XgetOnColour() const { return xonColour; }
    juce::Colour XgetOffColour() const { return xoffColour; }
    juce::Rectangle<int> XgetLampBounds() const { return { 5, 5, getWidth() - 10, getHeight() - 10 }; }

private:
    XControlLedComponent* xgetLedModel() const;
    void xreadColours();
    bool xcomputeLit() const;

    juce::Colour xonColour { XDEFAULT_ON_COLOUR };
    juce::Colour xoffColour { juce::Colour (XDEFAULT_ON_COLOUR).withAlpha (XOFF_ALPHA) };
    bool xlit = false;
};
