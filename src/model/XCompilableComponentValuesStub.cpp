// Placeholder bodies for the current-value operations of compilable modules
// until their full implementation lands; they change nothing and answer false.
#include "model/XCompilableComponent.h"

void XCompilableComponent::xreGenerateCurrentValueList (bool, bool, juce::uint64) {}

void XCompilableComponent::xreGenerateParameterValues (int) {}

void XCompilableComponent::XresetCurrentValues (int) {}

bool XCompilableComponent::XupdateCurrentValuesFromProxy (juce::uint64)
{
    return false;
}

void XCompilableComponent::XresetToDefinitionValues() {}

bool XCompilableComponent::XexportCurrentValueToFile (const juce::File&, juce::String&)
{
    return false;
}

bool XCompilableComponent::XimportCurrentValueFromFile (const juce::File&, juce::String&)
{
    return false;
}

bool XCompilableComponent::XimportCurrentValueFromResource (const juce::String&, juce::String&)
{
    return false;
}

bool XCompilableComponent::XgenerateActionTriggerParameter (XDSPBernowNetlist*)
{
    return false;
}
