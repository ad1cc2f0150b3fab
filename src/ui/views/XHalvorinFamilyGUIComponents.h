#pragma once
#include "ui/views/XHalvorinDeviceGUIComponent.h"

// The five tiles of the older family's devices. Each behaves as the
// Halvorin tile; only the DSP tile adds to it.

// The DSP processor (view id 400002): in display mode 0 a marked tile
// (XsetMarked) shows its indicator in the top-left corner, a white ring in
// the box (2, 2, 8, 8) around a red dot in (3, 3, 6, 6).
class XHalvorinDSPDeviceGUIComponent : public XHalvorinDeviceGUIComponent
{
public:
    static constexpr juce::uint32 XRING_COLOUR = 0xffffffff;
    static constexpr juce::uint32 XDOT_COLOUR = 0xffff0000;

    using XHalvorinDeviceGUIComponent::XHalvorinDeviceGUIComponent;
    void paint (juce::Graphics& g) override;
};

// The mini processor (400003).
class XHalvorinMiniDeviceGUIComponent : public XHalvorinDeviceGUIComponent
{
public:
    using XHalvorinDeviceGUIComponent::XHalvorinDeviceGUIComponent;
};

// The touch panel (400004).
class XHalvorinTouchDeviceGUIComponent : public XHalvorinDeviceGUIComponent
{
public:
    using XHalvorinDeviceGUIComponent::XHalvorinDeviceGUIComponent;
};

// The PC panel (400005).
class XHalvorinPCDeviceGUIComponent : public XHalvorinDeviceGUIComponent
{
public:
    using XHalvorinDeviceGUIComponent::XHalvorinDeviceGUIComponent;
};

// The site master (400006).
class XHalvorinSMDeviceGUIComponent : public XHalvorinDeviceGUIComponent
{
public:
    using XHalvorinDeviceGUIComponent::XHalvorinDeviceGUIComponent;
};
