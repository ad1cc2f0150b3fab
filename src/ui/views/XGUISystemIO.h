#pragma once
#include "ui/views/XGUIIO.h"

// The point views of the network-view wiring drawing, one class per point
// kind. They only paint; dragging, dropping and the link bookkeeping are
// XGUIIO's. Every point view is 15 x 10 after construction.
//
// The point painting rule (shared by the typed point views of the
// schematics): the colour is red while a drop would land on the point,
// 0xffc6802f while it is selected, else the kind's connected colour while any
// link ends at the point, else that colour at alpha 0x66; the shared shape of
// the point's direction is filled with it at the view's origin.
//
//   view class                     connected   input, output, both shapes
//   XGUISystemIO                   -           2-pixel outline, white (red when selected)
//   XGUISystemAudioIO              0xff2020a0  1, 2, 3
//   XGUISystemLogicIO              0xff2020a0  4, 5, 6
//   XGUISystemControlIO            0xff2020a0  7, 8, 9
//   XGUISystemNetworkAudioIO       0xff202020  1, 2, 3
//   XGUISystemNetworkLogicIO       0xff202020  4, 5, 6
//   XGUISystemNetworkControlIO     0xff202020  7, 8, 9
//   RS-232, RS-485, USB, pot,      0xffffc0cb  a 2-pixel outline in the rule's colour (with a
//   Ethernet                                   model), then the kind's picture at (2, 0)
//
// A shaped kind without a model, or with a direction outside 0-2, draws the
// outline of XGUISystemIO.
class XGUISystemIO : public XGUIIO
{
public:
    static constexpr juce::uint32 XOUTLINE_COLOUR = 0xffffffff;
    static constexpr juce::uint32 XOUTLINE_SELECTED = 0xffff0000;
    static constexpr juce::uint32 XDROP_COLOUR = 0xffff0000;
    static constexpr juce::uint32 XSELECTED_COLOUR = 0xffc6802f;
    static constexpr juce::uint32 XSYSTEM_COLOUR = 0xff2020a0;
    static constexpr juce::uint32 XNETWORK_COLOUR = 0xff202020;
    static constexpr juce::uint32 XICON_COLOUR = 0xffffc0cb;

    explicit XGUISystemIO (XIO* model);

    // The base outline.
    void XpaintPoint (juce::Graphics& g) override;

    // The colour of the point painting rule for a kind's connected colour.
    juce::Colour XgetPointColour (juce::uint32 connected) const;

protected:
    void xpaintOutline (juce::Graphics& g);
    // Steps of the rule for a kind with three shapes.
    void xpaintShaped (juce::Graphics& g, juce::uint32 connected, int inputShape, int outputShape, int bothShape);
    // The icon kinds: the outline in the rule's colour with a model, then the picture.
    void xpaintIcon (juce::Graphics& g, const char* imageName);
};

#define XGUI_SYSTEM_POINT_VIEW(ClassName)                    \
    class ClassName : public XGUISystemIO                    \
    {                                                        \
    public:                                                  \
        explicit ClassName (XIO* model);                     \
        void XpaintPoint (juce::Graphics& g) override;      \
    };

XGUI_SYSTEM_POINT_VIEW (XGUISystemAudioIO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemLogicIO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemControlIO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemNetworkAudioIO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemNetworkLogicIO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemNetworkControlIO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemRS232IO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemRS485IO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemPotIO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemEthernetIO)
XGUI_SYSTEM_POINT_VIEW (XGUISystemUSBIO)

#undef XGUI_SYSTEM_POINT_VIEW
