/*
 * Loads the extra attributes of DSP and Audio Weaver parameters on top of the common parameter
 * load. Each XloadXML runs the base load first, fills its own fields from the same element and
 * returns the base's id unchanged.
 */
#include "definitions/XModuleParameterDefinitions.h"
#include "definitions/XDefinitionXml.h"

namespace
{
    // The match is exact and case-sensitive; an absent or unknown text ends as miniControlNone.
    int miniControlTypeOf (const juce::String& text)
    {
        if (text == "MINI_CONTROL_DIAL")
            return XDSPParameterDefinition::miniControlDial;
        if (text == "MINI_CONTROL_BUTTON")
            return XDSPParameterDefinition::miniControlButton;
        if (text == "MINI_CONTROL_DIAL_BUTTON")
            return XDSPParameterDefinition::miniControlDialButton;
        return XDSPParameterDefinition::miniControlNone;
    }
}

int XDSPParameterDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XParameterDefinition::XloadXML (element);
    // The element is tested, not the id: parameters may have id 0, so 0 alone does not mean that
    // nothing was loaded.
    if (element == nullptr)
        return id;
    micPreParameter = XDefinitionXml::XreadFlag (*element, "MIC_PRE_PARAM");
    hwLogicOutParameter = XDefinitionXml::XreadFlag (*element, "HW_LOGIC_OUT_PARAM");
    usbControlParameter = XDefinitionXml::XreadFlag (*element, "USB_CTL_PARAM");
    limitParameter = XDefinitionXml::XreadFlag (*element, "LIMIT");
    miniControlType = miniControlTypeOf (XDefinitionXml::XreadText (*element, "MINI_CONTROL_TYPE"));
    // The cast keeps the low eight bits, so 257 would be stored as 1.
    thirdPartyType = (juce::uint8) XDefinitionXml::XreadInteger (*element, "THIRD_TYPE");
    thirdPartyStringType = (juce::uint8) XDefinitionXml::XreadInteger (*element, "THIRD_STRING_TYPE");
    thirdPartyToggle = XDefinitionXml::XreadFlag (*element, "THIRD_TOGGLE");
    thirdPartyIncrement = XDefinitionXml::XreadFlag (*element, "THIRD_INC");
    return id;
}

int XAWDSPParameterDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XParameterDefinition::XloadXML (element);
    if (element != nullptr)
        handle = XDefinitionXml::XreadText (*element, "HANDLE");
    return id;
}
