#pragma once
#include "ui/views/XGUIDSPIO.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"

// The views of the control-logic schematic: blocks, IO-bridge blocks and
// feedback blocks, their typed points and links.
//
// Name bar: IO bridge green at 70 % (0xb2008000), feedback light blue
// (0xffa0a0ff), any other block grey (0xff8a8a8a). The IO-bridge view also
// shows its value kind ("Logic", "Numeric", "Binary") and the description of
// the parameter it is bound to. Popup (editable views only): "Copy" and
// "Delete"; the IO bridge is deleted but not copied.
class XGUICTLModuleComponent : public XGUIModuleConnectivityComponent
{
public:
    static constexpr juce::uint32 XBLOCK_BAR = 0xff8a8a8a;
    static constexpr juce::uint32 XIO_BAR = 0xb2008000;
    static constexpr juce::uint32 XFEEDBACK_BAR = 0xffa0a0ff;

    explicit XGUICTLModuleComponent (XComponent* model);

    // The connectable initialisation, white point labels, black name text, grey bar.
    void XobjectInitialize() override;
    // The model's answer; an accepted id 10-12 asks the canvases whether the
    // module's editor is open and, when any says yes, to open it again.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;

    virtual bool XisDeletable() { return true; }
    virtual bool XisCopyable() { return true; }

protected:
    void xapplyColours();
    void xpaintBlock (juce::Graphics& g);
};

class XGUICTLIOModuleComponent : public XGUICTLModuleComponent
{
public:
    explicit XGUICTLIOModuleComponent (XComponent* model);

    bool XisCopyable() override { return false; }
    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    // The block, the value kind (white, 15 high) and the bound parameter's
    // description (light grey, 12 high, at most 3 lines).
    void paint (juce::Graphics& g) override;
    // "Logic", "Numeric", "Binary", or empty for another model.
    juce::String XgetValueKindText() const;
    juce::String XgetBoundParameterText() const;
};

class XGUICTLFeedbackModuleComponent : public XGUICTLModuleComponent
{
public:
    explicit XGUICTLFeedbackModuleComponent (XComponent* model);
    void paint (juce::Graphics& g) override;
};

// Point views: pink by the point painting rule; logic 4, 5, 6, numeric 13,
// 14, 15, byte stream 16, 17, 18; another direction draws the plain point;
// no model fills red.
class XGUICTLIO : public XGUIIO
{
public:
    explicit XGUICTLIO (XIO* model);
};

#define XGUI_CTL_POINT_VIEW(ClassName)                     \
    class ClassName : public XGUICTLIO                     \
    {                                                      \
    public:                                                \
        explicit ClassName (XIO* model);                   \
        void XpaintPoint (juce::Graphics& g) override;     \
    };

XGUI_CTL_POINT_VIEW (XGUICTLLogicIO)
XGUI_CTL_POINT_VIEW (XGUICTLNumericIO)
XGUI_CTL_POINT_VIEW (XGUICTLByteStreamIO)

#undef XGUI_CTL_POINT_VIEW

class XGUICTLLink : public XGUISchematicLink
{
public:
    explicit XGUICTLLink (XLink* model) : XGUISchematicLink (model) {}
};

class XGUICTLLogicLink : public XGUICTLLink
{
public:
    explicit XGUICTLLogicLink (XLink* model) : XGUICTLLink (model) {}
};

class XGUICTLNumericLink : public XGUICTLLink
{
public:
    explicit XGUICTLNumericLink (XLink* model) : XGUICTLLink (model) {}
};

class XGUICTLByteStreamLink : public XGUICTLLink
{
public:
    explicit XGUICTLByteStreamLink (XLink* model) : XGUICTLLink (model) {}
};
