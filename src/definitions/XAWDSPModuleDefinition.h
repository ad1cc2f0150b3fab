#pragma once
#include "definitions/XModuleParameterDefinitions.h"
#include "definitions/XObjectDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"
#include <array>
#include <memory>

// One kind of Audio Weaver module of the Corvindale processors: its name and
// description, the parameters it exposes (each bound to a module variable by
// its handle) and the handle of the parameter that exists once per channel.
// The definition id is the low 16 bits of the module's Audio Weaver class id
// (XgetDefinitionID).
//
// Parameter ids are the low 8 bits of the "ID" read as a signed number;
// negative and repeated ids are refused with a log line, the module kept. A
// second parameter with a handle already taken is kept by id only. A
// definition owns its parameter definitions. Writing and copying are the
// base definition's: neither the channel parameter nor the parameters go.
//
//     if (auto* p = module.XgetParameterDefinitionByHandle ("trimGain")) ...
class XAWDSPModuleDefinition : public XObjectDefinition
{
public:
    XAWDSPModuleDefinition();
    ~XAWDSPModuleDefinition() override;

    // The common load (0: invalid), the channel parameter when valid, then
    // the "AW_DSP_PARAMETER" children whatever the id.
    int XloadXML (const juce::XmlElement* element) override;
    bool XwriteXMLAttributes (juce::OutputStream& stream) const override;
    void XcopyDefinition (XObjectDefinition* target) const override;

    // The handle of the per-channel parameter; empty when none.
    const juce::String& XgetChannelParameter() const { return channelParameter; }
    // The parameter of that id (its low 8 bits, signed), or null.
    XAWDSPParameterDefinition* XgetParameterDefinition (int parameterId) const;
    // The first parameter loaded with exactly that handle (letter case
    // counts), or null.
    XAWDSPParameterDefinition* XgetParameterDefinitionByHandle (const juce::String& handle) const;
    const juce::Array<int>& XgetParameterIDList() const { return parameterIds; }

    // The definition id of the module of an Audio Weaver class id.
    static int XgetDefinitionID (juce::uint32 classId) { return (int) (classId & 0xffffu); }

private:
    juce::String channelParameter;
    juce::Array<int> parameterIds;
    // Indexed by parameter id 0..127 (negative ids are never kept).
    std::array<std::unique_ptr<XAWDSPParameterDefinition>, 128> parameters;
    juce::HashMap<juce::String, XAWDSPParameterDefinition*> handles;
};

// The Audio Weaver module library ("BernowAWDSPComponentConf_xml").
class XAWDSPDefinitionLibrary : public XDefinitionLibraryOf<XAWDSPModuleDefinition>
{
public:
    XAWDSPDefinitionLibrary() : XDefinitionLibraryOf ("XAWDSPDefinitionLibrary") {}
};
