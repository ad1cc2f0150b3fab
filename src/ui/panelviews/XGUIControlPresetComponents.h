#pragma once
#include "ui/panelviews/XGUIControlComponent.h"

class XControlPresetButtonComponent;

// The view of a preset recall button. It shows PRESET_NAME centred in
// (12, 0, W - 12, H), shortened with an ellipsis; a red outline (corner 5,
// 5 pixels thick) over the whole view while the control's value equals
// PRESET_ID (the preset active on the device); a pink wash (0xFFFFC0CB at
// 0.4) while pressed. In the operating mode a release sends PRESET_ID as the
// control's value; the press sends nothing. In design mode the drop thumb
// covers it, so it never recalls a preset while the panel is edited.
class XGUIControlPresetButtonComponent : public XGUIControlComponent
{
public:
    static constexpr int XTEXT_LEFT = 12;
    static constexpr juce::uint32 XACTIVE_OUTLINE_COLOUR = 0xFFFF0000;
    static constexpr juce::uint32 XPRESSED_COLOUR = 0xFFFFC0CB;
    static constexpr float XPRESSED_ALPHA = 0.4f;

    using XGUIControlComponent::XGUIControlComponent;

    void XobjectInitialize() override;
    void XoperatingMouseDown (const juce::MouseEvent& e) override;
    void XoperatingMouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool XisPressed() const { return xpressed; }
    // Whether the control's value names this button's preset.
    bool XisActivePreset() const;

private:
    XControlPresetButtonComponent* xgetPresetModel() const;

    bool xpressed = false;
};

// The view of a preset update control: the control view base and nothing more.
class XGUIControlPresetUpdateComponent : public XGUIControlComponent
{
public:
    using XGUIControlComponent::XGUIControlComponent;
};
