#pragma once
#include "model/XModulePreset.h"

// The process-wide parameter copy buffer: the values of the module last
// copied, with the module definition's name and the module's channel and aux
// counts, so that a paste can check that the target is of the same kind.
//
// Exactly one exists. It is one step of the start-up object sequence
// (XStartupObjects::Step::moduleParamCopyBuffer): made before the
// application object, released at exit. It is not made by the object factory.
//
//     if (auto* buffer = XModuleParamCopyBuffer::XgetCopyBuffer()) buffer->XclearBuffer();
class XModuleParamCopyBuffer : public XModulePreset
{
public:
    XModuleParamCopyBuffer();
    ~XModuleParamCopyBuffer() override;

    // The one buffer of the process; null before the start-up sequence ran
    // and after it was released.
    static XModuleParamCopyBuffer* XgetCopyBuffer();

    // Deletes every value; the four descriptive fields stay.
    void XclearBuffer();
    void XsetBufferInfo (const juce::String& definitionName, int inputCount, int outputCount, int auxCount);

    const juce::String& XgetDefinitionName() const { return definitionName; }
    int XgetInputCount() const { return inputCount; }
    int XgetOutputCount() const { return outputCount; }
    int XgetAuxCount() const { return auxCount; }

private:
    juce::String definitionName;
    int inputCount = 0;
    int outputCount = 0;
    int auxCount = 0;
};
