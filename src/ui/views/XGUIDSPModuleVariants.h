#pragma once
#include "ui/views/XGUIDSPModuleComponent.h"

// The feedback module of a DSP schematic: the module view with a grey
// (0xff808080) bar 10 pixels wide down its middle, from y = 20 to height - 3.
class XGUIDSPFeedbackModuleComponent : public XGUIDSPModuleComponent
{
public:
    static constexpr juce::uint32 XFEEDBACK_LINE = 0xff808080;

    explicit XGUIDSPFeedbackModuleComponent (XComponent* model);
    void paint (juce::Graphics& g) override;
};

// The inputs and outputs of a DSP schematic. The view highlights the
// module's active physical points and, for DSP type 0 while not moving,
// shows "Active Physical IO" in lime (0xff00ff00) when any is active, else
// "No Physical IO" in grey, centred in (3, 20, width - 6, 15). Neither
// copied nor deleted by the editor's own actions.
class XGUIDSPIOModuleComponent : public XGUIDSPModuleComponent
{
public:
    static constexpr juce::uint32 XACTIVE_TEXT = 0xff00ff00;
    static constexpr juce::uint32 XINACTIVE_TEXT = 0xff808080;

    explicit XGUIDSPIOModuleComponent (XComponent* model);

    // Mode 4, source flag 99, then the module initialisation.
    void XobjectInitialize() override;
    // Highlighted counts, source flag and mode from the model, then the module refresh.
    void XobtainDataFromModel() override;
    bool XisDeletable() override { return false; }
    bool XisCopyable() override { return false; }
    void paint (juce::Graphics& g) override;

    int XgetMode() const { return xmode; }
    int XgetSourceFlag() const { return xsourceFlag; }
    int XgetHighlightedInputs() const { return xhighlightedInputs; }
    int XgetHighlightedOutputs() const { return xhighlightedOutputs; }

protected:
    int xmode = 4;
    int xsourceFlag = 99;
};

// A physical IO card of the processor (audio, logic, control, relay, serial,
// Dante, network and action-trigger cards): a module view that chooses its
// own name-bar colour by card kind, carries a large white caption (the
// name override, else the slot's name or "S" and the slot number) and a
// tooltip of its kind. Neither copied nor deleted by the editor.
//
//   card                                        name bar
//   any card in slot 32                         0xffc0c0ff
//   audio analog                                0xff60a060 (odd-id variant), else 0xff8273ff
//   audio AES/EBU, USB, other family            0xff808080, 0xffc0c0c0, 0xff60a060
//   logic, control                              0xffe0a050 (odd-id variant), else 0xffd06a3e
//   relay output                                0xffd06a3e
//   serial                                      0xffe4cd05
//   Dante, network logic, network control       0xffc0c0ff
//   other compilable module                     0xffc0c0ff; non-compilable 0xff6060ff
class XGUIDSPPhysicalIOCardComponent : public XGUIDSPModuleComponent
{
public:
    explicit XGUIDSPPhysicalIOCardComponent (XComponent* model);
    ~XGUIDSPPhysicalIOCardComponent() override;

    // The module initialisation, then the own-colour flag.
    void XobjectInitialize() override;
    // The module refresh; the caption and tooltip follow the card's slot and
    // name override as they are now.
    void XobtainDataFromModel() override;
    bool XisDeletable() override { return false; }
    bool XisCopyable() override { return false; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The object ids of the odd-id card variants.
    static bool XisOddVariant (int objectId);
    // The name-bar colour the card's kind gives.
    juce::Colour XgetCardColour() const;
    juce::Label& XgetCaption() { return xcaption; }

protected:
    void xsetCaptionAndTooltip();

    juce::Label xcaption;
};
