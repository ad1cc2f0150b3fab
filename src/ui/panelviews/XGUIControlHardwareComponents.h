#pragma once
#include "ui/panelviews/XGUIControlComponent.h"

class XControlMiniButtonComponent;
class XProjectPreset;

// What the views of hardware-panel controls (CAN, mini and wall-controller
// widgets) share: the "Clear Control" entry and the project-preset drops.
namespace XHardwareControlViews
{
    // The drag kind of a project preset from the component library; its
    // object is the XProjectPreset.
    constexpr int XDRAG_KIND_PROJECT_PRESET = 14;
    constexpr int XMENU_CLEAR_CONTROL = 90;
    constexpr int XCLEAR_CONTROL_TEXT = 283;   // "Clear Control"

    // Outside the run mode: a separator, "Clear Control" (enabled while the
    // control has a parameter id) and a separator. True when it added them.
    bool XaddClearControlItem (juce::PopupMenu& menu, int displayMode, const XControlBaseComponent& control);
    // The dragged project preset, or null for any other drag.
    XProjectPreset* XdraggedPreset (const juce::var& description);
    // Binds the control to recall the preset on its devices: the id of the
    // preset parameter (device field 0, module 1 "CPU____0" of type 7,
    // channel 255, aux 0, parameter 0) is added to a control without ids,
    // the to-all-devices flag set and VALUE made the preset's index. False,
    // nothing changed, when the control has an id already or takes no own
    // DSP id.
    bool XbindPresetRecall (XControlBaseComponent& control, const XProjectPreset& preset);
}

// The view of a key or knob of a CAN controller panel: no value display and
// no mouse operation of its own, only a tint that tells whether it is bound
// (0xFF008000 at 0.5) or not (0xFFFFC0CB at 0.3), and "Clear Control". A
// control view dropped on it binds it when its parameter is of the maker's
// own DSP (binding kind 1) on the processor type 1 device that owns the CAN
// page (same 16-bit device field) and its definition suits the widget.
class XGUIControlCANControlComponent : public XGUIControlComponent
{
public:
    static constexpr juce::uint32 XBOUND_COLOUR = 0xFF008000;
    static constexpr float XBOUND_ALPHA = 0.5f;
    static constexpr juce::uint32 XUNBOUND_COLOUR = 0xFFFFC0CB;
    static constexpr float XUNBOUND_ALPHA = 0.3f;

    using XGUIControlComponent::XGUIControlComponent;

    void paint (juce::Graphics& g) override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;

protected:
    // Every dragged view passes the CAN rule, with a definition of one of the
    // two mini-control kinds (1 dial, 2 button, 3 both).
    bool xacceptsViews (const juce::var& description, int kindA, int kindB);
};

class XGUIControlCANButtonComponent : public XGUIControlCANControlComponent
{
public:
    using XGUIControlCANControlComponent::XGUIControlCANControlComponent;
    bool XcanAcceptControlDrop (const juce::var& description) override;
};

class XGUIControlCANDialComponent : public XGUIControlCANControlComponent
{
public:
    using XGUIControlCANControlComponent::XGUIControlCANControlComponent;
    bool XcanAcceptControlDrop (const juce::var& description) override;
};

// The view of a button or dial of a mini controller: the tint as on a CAN
// panel, the control's label (light grey, 12 pixels, centred) and "Clear
// Control". Dropped control views must be bound to processor type 0. A mini
// key also takes a project preset while unbound, and a dropped toggle
// button makes it a toggle key (VALUE -1), anything else a key that sends
// the dragged control's minimum.
class XGUIControlMiniControlComponent : public XGUIControlComponent
{
public:
    static constexpr juce::uint32 XLABEL_COLOUR = 0xFFD3D3D3;
    static constexpr float XLABEL_HEIGHT = 12.0f;

    using XGUIControlComponent::XGUIControlComponent;

    void paint (juce::Graphics& g) override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;

protected:
    bool xacceptsViews (const juce::var& description, int kindA, int kindB);
};

class XGUIControlMiniButtonComponent : public XGUIControlMiniControlComponent
{
public:
    using XGUIControlMiniControlComponent::XGUIControlMiniControlComponent;
    bool XcanAcceptControlDrop (const juce::var& description) override;
    bool XacceptControlDrop (const juce::var& description) override;

private:
    XControlMiniButtonComponent* xgetMiniButtonModel() const;
};

class XGUIControlMiniDialComponent : public XGUIControlMiniControlComponent
{
public:
    using XGUIControlMiniControlComponent::XGUIControlMiniControlComponent;
    bool XcanAcceptControlDrop (const juce::var& description) override;
};
