#pragma once
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"

// The point and link views of a processor's DSP schematic. Point views are
// 15 x 10 and paint by the point painting rule (XGUIIO::XgetPointRuleColour)
// with a red fill when they have no model.
//
//   view class                 connected     input, output, both shapes
//   XGUIDSPLocalAudioIO        0xffffc0cb    1, 2, 3
//   XGUIDSPLocalLogicIO        0xffffc0cb    4, 5, 6
//   XGUIDSPLocalControlIO      0xffffc0cb    7, 8, 9
//   XGUIDSPPhysicalAudioIO     0xff009000    21 (input), 22 (others), black
//   XGUIDSPPhysicalLogicIO     0xff009000      outline, "A", "G" or "GC"
//   XGUIDSPPhysicalControlIO   0xff009000      in light grey
//
// A physical (card) point that already has a link refuses every drop, and
// two card points never link to each other.
class XGUIDSPIO : public XGUIIO
{
public:
    static constexpr juce::uint32 XLOCAL_COLOUR = 0xffffc0cb;
    static constexpr juce::uint32 XNO_MODEL_COLOUR = 0xffff0000;

    explicit XGUIDSPIO (XIO* model);
};

#define XGUI_DSP_LOCAL_POINT_VIEW(ClassName)               \
    class ClassName : public XGUIDSPIO                     \
    {                                                      \
    public:                                                \
        explicit ClassName (XIO* model);                   \
        void XpaintPoint (juce::Graphics& g) override;     \
    };

XGUI_DSP_LOCAL_POINT_VIEW (XGUIDSPLocalAudioIO)
XGUI_DSP_LOCAL_POINT_VIEW (XGUIDSPLocalLogicIO)
XGUI_DSP_LOCAL_POINT_VIEW (XGUIDSPLocalControlIO)

#undef XGUI_DSP_LOCAL_POINT_VIEW

class XGUIDSPPhysicalIO : public XGUIIO,
                          public juce::SettableTooltipClient
{
public:
    static constexpr juce::uint32 XPHYSICAL_COLOUR = 0xff009000;
    static constexpr juce::uint32 XLETTER_COLOUR = 0xffd3d3d3;

    XGUIDSPPhysicalIO (XIO* model, const char* letters, const char* tooltip);

    void XpaintPoint (juce::Graphics& g) override;
    // Only while the model point has no link, of the same type, input to
    // output or in-out and output to input or in-out.
    bool XcanConnectTo (int pointType, int behaviour, int number) override;
    // Never the same owner, never two cards.
    bool XcanConnectOwners (XComponent* sourceOwner, XComponent* targetOwner) override;

private:
    const char* xletters;
};

#define XGUI_DSP_PHYSICAL_POINT_VIEW(ClassName)             \
    class ClassName : public XGUIDSPPhysicalIO              \
    {                                                       \
    public:                                                 \
        explicit ClassName (XIO* model);                    \
    };

XGUI_DSP_PHYSICAL_POINT_VIEW (XGUIDSPPhysicalAudioIO)
XGUI_DSP_PHYSICAL_POINT_VIEW (XGUIDSPPhysicalLogicIO)
XGUI_DSP_PHYSICAL_POINT_VIEW (XGUIDSPPhysicalControlIO)

#undef XGUI_DSP_PHYSICAL_POINT_VIEW

// The module-to-module links of the DSP and control-logic schematics: dark
// blue (0xff00008b) 1 pixel; orange (0xffffa500) 4 pixels while wholly
// selected; red 4 pixels while in a loop highlight.
class XGUISchematicLink : public XGUILink
{
public:
    static constexpr juce::uint32 XLINK_COLOUR = 0xff00008b;
    static constexpr juce::uint32 XSELECTED_COLOUR = 0xffffa500;

    explicit XGUISchematicLink (XLink* model);
    void XobjectInitialize() override;
    void XsetSelected (bool selected) override;
    void XsetLoopHighlight (bool highlight) override;
};

class XGUIDSPLink : public XGUISchematicLink
{
public:
    explicit XGUIDSPLink (XLink* model) : XGUISchematicLink (model) {}
};

class XGUIDSPLocalAudioLink : public XGUIDSPLink
{
public:
    explicit XGUIDSPLocalAudioLink (XLink* model) : XGUIDSPLink (model) {}
};

class XGUIDSPLocalLogicLink : public XGUIDSPLink
{
public:
    explicit XGUIDSPLocalLogicLink (XLink* model) : XGUIDSPLink (model) {}
};

class XGUIDSPLocalControlLink : public XGUIDSPLink
{
public:
    explicit XGUIDSPLocalControlLink (XLink* model) : XGUIDSPLink (model) {}
};
