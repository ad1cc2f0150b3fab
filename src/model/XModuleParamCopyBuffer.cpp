/*
 * Registers a maker for the single copy buffer with the start-up sequence and looks the buffer up
 * there, so its lifetime follows that sequence.
 */
#include "model/XModuleParamCopyBuffer.h"
#include "core/constants/XStartupObjects.h"

namespace
{
    const bool registeredModuleParamCopyBuffer = XStartupObjects::XregisterMaker (XStartupObjects::Step::moduleParamCopyBuffer, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XModuleParamCopyBuffer>>();
    });
}

XModuleParamCopyBuffer::XModuleParamCopyBuffer()
{
    juce::ignoreUnused (registeredModuleParamCopyBuffer);
    // Called from a constructor, so a further derived class's override would not run here.
    XobjectInitialize();
}

XModuleParamCopyBuffer::~XModuleParamCopyBuffer() = default;

XModuleParamCopyBuffer* XModuleParamCopyBuffer::XgetCopyBuffer()
{
    return XStartupObjects::XgetProcessObjects().XgetObject<XModuleParamCopyBuffer> (
        XStartupObjects::Step::moduleParamCopyBuffer);
}

void XModuleParamCopyBuffer::XclearBuffer()
{
    xdeleteAllValues();
}

void XModuleParamCopyBuffer::XsetBufferInfo (const juce::String& name, int inputs, int outputs, int auxes)
{
    // All four fields are replaced together, whatever values the buffer holds.
    definitionName = name;
    inputCount = inputs;
    outputCount = outputs;
    auxCount = auxes;
}
