#pragma once
#include "dsp/XDSPModuleComponent.h"

class XCompilableComponent;

// An IO card fitted in a current-family processor, shown on its DSP
// schematic: an input card offers the card's channels as outputs, an output
// card takes them as inputs. The schematic places, numbers and removes the
// card modules as the device's cards change; a card module is never compiled
// itself. For each of its points it answers the hardware IO-buffer id of
// that channel (XgetIOBufferForPhysicalPoint, which the linked IO module
// writes into the netlist) and, when a point is relabelled, tells the device
// which of its system points the point stands for.
//
// One class per card kind (the table below the base); each fixes its point
// type, label, module name, buffer rule, slot offset and what a channel
// refresh resets:
//
//     card->XsetCardSlot (3, 8);                      // "Analog Audio Card S3", 8 points
//     card->XsetBufferBase (100);
//     card->XgetIOBufferForPhysicalPoint (5);         // 100 + 2 * 8 + 5 = 121
//
// Slot, PointsPerCard, NameOverride and TypeOrder are saved; the label,
// buffer base, input flag and the three linked system components are not
// (the schematic sets them again after loading and cloning).
class XDSPPhysicalIOCardComponent : public XDSPModuleComponent
{
public:
    // The definition ids of the input halves (the odd id of each card pair,
    // and the control card's only id).
    static bool XisInputHalfID (int definitionId);

    XDSPPhysicalIOCardComponent();

    // --- replaced operations -------------------------------------------------------------
    // The base initialisation, then the input flag and the card label.
    void XobjectInitialize() override;
    // Copies the card fields; the linked system components are cleared.
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // Label check: the Dante card refuses an empty label on its inputs (224)
    // and one that another of its system-audio inputs carries (225); the
    // trigger action card accepts every change.
    bool XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text,
                               juce::String& message) override;
    // Label relay: hands the parent (through XpropagateLabel with the
    // by-kind flag) a point of the opposite direction, of the card point type,
    // numbered n + points per card x type order, so that the device labels
    // its matching system point. Answers true.
    bool XpropagateCheck (bool forward, XComponent* entryPoint, XComponent* originPoint, const juce::String& text) override;
    int XgetCardSlotOffset() override;
    // Card modules are neither deleted nor copied by the editor's own actions.
    bool XisDeletable() override { return false; }
    bool XisCopyable() override { return false; }

    // --- XDSPModuleTraits ------------------------------------------------------------------
    int XgetCardSlot() const override { return xslot; }
    bool XisCardInput() const override { return xinputCard; }
    int XgetCardDefinitionFlag() const override { return XgetSignalDirection(); }
    juce::uint16 XgetCardPointIOBuffer (int pointIndex) const override;

    // --- the card's operations -----------------------------------------------------------------
    // Sets the slot; a new points-per-card value becomes NUM_IN and the
    // points are rebuilt; then the module takes the name of its kind.
    virtual void XsetCardSlot (int slot, int pointsPerCard);
    // Resets the per-channel values of the linked system components that
    // the card's channels stand for (the kinds that have any).
    virtual void XrefreshChannelParameters() {}
    // The hardware IO-buffer id of point n, modulo 65536. The base has no
    // rule: a log line and 0xFFFF.
    virtual juce::uint16 XgetIOBufferForPhysicalPoint (int pointIndex) const;

    // A new point count for the card in place: points per card and NUM_IN,
    // the points rebuilt from the definition, a change message.
    void XsetPointsPerCard (int pointsPerCard);
    void XsetBufferBase (juce::uint16 base) { xbufferBase = base; }
    juce::uint16 XgetBufferBase() const { return xbufferBase; }
    void XsetTypeOrder (int order) { xtypeOrder = order; }
    int XgetTypeOrder() const { return xtypeOrder; }
    int XgetPointsPerCard() const { return xpointsPerCard; }
    int XgetCardPointType() const { return xcardPointType; }
    const juce::String& XgetCardLabel() const { return xcardLabel; }
    const juce::String& XgetNameOverride() const { return xnameOverride; }
    void XsetNameOverride (const juce::String& text) { xnameOverride = text; }
    // 1 with IS_SIGNAL_SOURCE, 0 without, 99 without a DSP module definition.
    int XgetSignalDirection() const { return XgetSignalSourceFlag(); }

    // The hardware component, the system component of core 1, the CPU component (not owned).
    void XsetLinkedComponents (XCompilableComponent* hardware, XCompilableComponent* system, XCompilableComponent* cpu);
    XCompilableComponent* XgetLinkedHardware() const { return xhardware; }
    XCompilableComponent* XgetLinkedSystem() const { return xsystem; }
    XCompilableComponent* XgetLinkedCPU() const { return xcpu; }

    // The label of the point at the index, and a change message; an index
    // past the end is ignored.
    void XsetInputPointLabel (int index, const juce::String& text);
    void XsetOutputPointLabel (int index, const juce::String& text);

protected:
    // The module name XsetCardSlot gives (the slot number appended where the kind says).
    virtual juce::String xmoduleName() const = 0;
    // The label of the kind for the input or output half.
    virtual juce::String xlabelFor (bool input) const = 0;
    // (slot - 1) x points per card, the first channel of the card among the device's.
    int xchannelOffset() const { return (xslot - 1) * xpointsPerCard; }
    // Every channel of the card: the component's per-channel reset.
    void xresetChannels (XCompilableComponent* component) const;

    int xcardPointType = 0;
    int xslot = 0;
    juce::uint16 xbufferBase = 0;
    int xtypeOrder = 0;
    int xpointsPerCard = 0;
    juce::String xcardLabel;
    juce::String xnameOverride;
    bool xinputCard = false;
    XCompilableComponent* xhardware = nullptr;
    XCompilableComponent* xsystem = nullptr;
    XCompilableComponent* xcpu = nullptr;
};

// Analog (65526, 65527), AES/EBU (65514, 65515) and USB (65512, 65513) cards;
// the audio kind 0, 1 or 2 follows the definition id.
class XDSPAudioPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPAudioPhysicalIOCardComponent();
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    XModuleKind XgetModuleKind() const override { return XModuleKind::XAUDIO_CARD; }
    int XgetCardAudioKind() const override { return xaudioKind; }
    juce::uint16 XgetIOBufferForPhysicalPoint (int pointIndex) const override;
    // Input cards: the hardware, then the system component, per channel.
    void XrefreshChannelParameters() override;

protected:
    juce::String xmoduleName() const override;
    juce::String xlabelFor (bool input) const override;
    int xaudioKind = 0;
};

// GPIO cards (65522, 65523).
class XDSPLogicPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPLogicPhysicalIOCardComponent();
    XModuleKind XgetModuleKind() const override { return XModuleKind::XLOGIC_CARD; }
    juce::uint16 XgetIOBufferForPhysicalPoint (int pointIndex) const override;
    // Output cards: the hardware component, per channel.
    void XrefreshChannelParameters() override;

protected:
    juce::String xmoduleName() const override { return "GPIO Card S" + juce::String (xslot); }
    juce::String xlabelFor (bool input) const override { return input ? "Logic In" : "Logic Out"; }
};

// GPIO voltage card (65521).
class XDSPControlPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPControlPhysicalIOCardComponent();
    XModuleKind XgetModuleKind() const override { return XModuleKind::XCONTROL_CARD; }
    juce::uint16 XgetIOBufferForPhysicalPoint (int pointIndex) const override;

protected:
    juce::String xmoduleName() const override { return "GPIO Voltage Card S" + juce::String (xslot); }
    juce::String xlabelFor (bool input) const override { return input ? "Control In" : "Control Out"; }
};

// Relay card (65505): always an output card, four buffers per slot.
class XDSPRelayPhysicalOutputCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPRelayPhysicalOutputCardComponent();
    XModuleKind XgetModuleKind() const override { return XModuleKind::XRELAY_OUTPUT_CARD; }
    juce::uint16 XgetIOBufferForPhysicalPoint (int pointIndex) const override;

protected:
    juce::String xmoduleName() const override { return "Relay Card S" + juce::String (xslot); }
    juce::String xlabelFor (bool) const override { return "Relay Out"; }
};

// Serial card (65506, 65507): four buffers per slot, slot offset slot - 1.
class XDSPSerialPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPSerialPhysicalIOCardComponent();
    XModuleKind XgetModuleKind() const override { return XModuleKind::XSERIAL_CARD; }
    juce::uint16 XgetIOBufferForPhysicalPoint (int pointIndex) const override;
    int XgetCardSlotOffset() override { return xslot - 1; }

protected:
    juce::String xmoduleName() const override { return "Serial"; }
    juce::String xlabelFor (bool input) const override { return input ? "Serial In" : "Serial Out"; }
};

// The network cards of the network slots: their buffers start at the base.
class XDSPNetworkCardBase : public XDSPPhysicalIOCardComponent
{
public:
    juce::uint16 XgetIOBufferForPhysicalPoint (int pointIndex) const override;
    int XgetCardSlotOffset() override { return 0; }
};

// Dante card (65524, 65525).
class XDSPNetworkPhysicalIOCardComponent : public XDSPNetworkCardBase
{
public:
    XDSPNetworkPhysicalIOCardComponent();
    XModuleKind XgetModuleKind() const override { return XModuleKind::XNETWORK_CARD; }

protected:
    juce::String xmoduleName() const override { return "Dante Card"; }
    juce::String xlabelFor (bool input) const override { return input ? "Dante In" : "Dante Out"; }
};

// Network logic card (65510, 65511).
class XDSPNetworkLogicPhysicalIOCardComponent : public XDSPNetworkCardBase
{
public:
    XDSPNetworkLogicPhysicalIOCardComponent();
    XModuleKind XgetModuleKind() const override { return XModuleKind::XNETWORK_LOGIC_CARD; }

protected:
    juce::String xmoduleName() const override { return "Network Logic"; }
    juce::String xlabelFor (bool input) const override { return input ? "Network Logic In" : "Network Logic Out"; }
};

// Network voltage card (65508, 65509).
class XDSPNetworkControlPhysicalIOCardComponent : public XDSPNetworkCardBase
{
public:
    XDSPNetworkControlPhysicalIOCardComponent();
    XModuleKind XgetModuleKind() const override { return XModuleKind::XNETWORK_CONTROL_CARD; }

protected:
    juce::String xmoduleName() const override { return "Network Voltage"; }
    juce::String xlabelFor (bool input) const override { return input ? "Network Control In" : "Network Control Out"; }
};

// The processor's action triggers (65520): an output card whose channels
// stand for the CPU component's channels 0 to 63.
class XDSPTriggerActionIOCardComponent : public XDSPNetworkCardBase
{
public:
    static constexpr int XCPU_CHANNELS = 64;

    XDSPTriggerActionIOCardComponent();
    XModuleKind XgetModuleKind() const override { return XModuleKind::XOTHER_CARD; }
    // Every label is accepted and nothing is relayed.
    bool XpropagateConnection (bool, XComponent*, XComponent*, const juce::String&, juce::String&) override { return true; }
    bool XpropagateCheck (bool, XComponent*, XComponent*, const juce::String&) override { return true; }
    // The base rebuild; then, on an output card with a linked CPU component,
    // that component's channels from NUM_IN to 63 are reset.
    bool XreConstructIOPointsFromDefinition() override;
    // Output cards: the CPU component's channels 0 to 63.
    void XrefreshChannelParameters() override;

protected:
    juce::String xmoduleName() const override { return "Action Trigger Module"; }
    juce::String xlabelFor (bool) const override { return "Trigger Action"; }
};
