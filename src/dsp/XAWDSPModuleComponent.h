#pragma once
#include "model/XCompilableComponent.h"

// A module of the Audio Weaver DSP platform on the schematic of a processor
// that runs them (object ids 2057, 2068 and 2155: the low 16 bits of the
// Audio Weaver class ids of the definition library). It is a compilable
// module, but not one of the maker's DSP modules: no IO buffers are given
// out for it and it takes no part in the maker's netlist.
//
// Beyond the compilable module it keeps a channel count (NUM_CH, default 1,
// written only when not 1), which a module layout sets from the module's
// per-channel parameter (XSchematicContainer::XimportModuleLayout).
class XAWDSPModuleComponent : public XCompilableComponent
{
public:
    static constexpr int XEDITING_ATTRIBUTES_OBJECT_ID = 231002;

    XAWDSPModuleComponent();
    ~XAWDSPModuleComponent() override;

    // The compilable initialisation, then channel count 1.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The module attributes, DSP_TYPE (default 0) and NUM_CH (default 1).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<COMPONENT", the compilable form, "\n</COMPONENT>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    juce::uint16 XgetNextIOBuffer (int, juce::uint16&, juce::uint16&) override { return 0; }
    void XreleaseIOBuffer (int, juce::uint16) override {}
    juce::uint16 XgetEmptyInputIOBuffer (int, juce::uint16&, juce::uint16&) override { return 0; }
    juce::uint16 XgetEmptyOutputIOBuffer (int, juce::uint16&, juce::uint16&) override { return 0; }
    int XgetProcessorType (int) override { return 0; }
    // DSP editing attributes (231002), made on first use.
    XBaseObject* XgetEditingAttributes() override;

    int XgetChannelCount() const { return xchannelCount; }
    void XsetChannelCount (int count) { xchannelCount = count; }
    // The definition's per-channel parameter (CHANNEL_PARAM); empty without one.
    juce::String XgetChannelParameterName() const;

private:
    int xchannelCount = 1;
};
