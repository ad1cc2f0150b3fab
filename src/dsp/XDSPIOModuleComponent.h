#pragma once
#include "dsp/XDSPCompilableComponent.h"

// The inputs and outputs of a DSP schematic: compilable modules that carry
// the processor's channels of one kind (the IO kind: 2 network audio, 4
// system audio, 5 system logic, 8 system control) into and out of the
// signal flow. The schematic gives each module the number of the device's
// physical channels it serves (XSchematicContainer::XsetIOModuleChannelCounts):
// an input module (IS_SIGNAL_SOURCE) its active input count, any other its
// active output count. The counts are copied by clones, never saved; the
// older family's parameter entries use them (XDSPCompilableComponent).
//
// Relabelling one of the module's points tells the device, through the
// parent, which of its system points follows (the point with the opposite
// direction, the IO kind as its type, the same index). The network IO
// module refuses an empty label (224) and one another of its local audio
// inputs carries (225).
class XDSPIOModuleComponent : public XDSPCompilableComponent
{
public:
    static constexpr int XACTIVE_POINT_COLOUR = (int) 0xFF00EE33;

    explicit XDSPIOModuleComponent (int ioKind) : xioKind (ioKind) {}

    // Both counts cleared, then the compilable initialisation.
    void XobjectInitialize() override;
    // The compilable clone, then both counts.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The compilable rows; for the older family rows 10 and 11 keep no choices.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text,
                               juce::String& message) override;
    bool XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text) override;
    // The base drawing with the first active points marked; with an active
    // count above 0, the "Active Physical IO" label and a frame of count x 10 - 1.
    bool XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter) override;
    // IO modules are neither deleted nor copied by the editor's own actions.
    bool XisDeletable() override { return false; }
    bool XisCopyable() override { return false; }

    int XgetActiveOutputCount() override { return xactiveOutputs; }
    int XgetActiveInputCount() override { return xactiveInputs; }
    // Store the count and ask the module's view to update.
    void XsetActiveOutputCount (int count);
    void XsetActiveInputCount (int count);
    int XgetIOKind() const { return xioKind; }

protected:
    int xioKind;
    int xactiveOutputs = 0;
    int xactiveInputs = 0;
};

// System audio: 3, 4 (older family), 116, 117 (current family).
class XDSPAudioIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPAudioIOModuleComponent() : XDSPIOModuleComponent (4) {}
};

// Network audio: 63, 64.
class XDSPNetworkIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPNetworkIOModuleComponent() : XDSPIOModuleComponent (2) {}
};

// System logic: 73, 74 (older family), 118, 119, 121 (current family).
class XDSPLogicIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPLogicIOModuleComponent() : XDSPIOModuleComponent (5) {}
};

// System control: 122, 123.
class XDSPControlIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPControlIOModuleComponent() : XDSPIOModuleComponent (8) {}
};
