/*
 * Loads a module's parameters from XML and finds them again by id or by handle. XloadXML puts each
 * accepted parameter into the parameters array, which owns it, and enters its raw pointer into
 * handles, so both lookups give the same objects, valid as long as the definition keeps them.
 */
#include "definitions/XAWDSPModuleDefinition.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"

XAWDSPModuleDefinition::XAWDSPModuleDefinition() = default;
XAWDSPModuleDefinition::~XAWDSPModuleDefinition() = default;

int XAWDSPModuleDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XObjectDefinition::XloadXML (element);
    if (element == nullptr)
        return id;
    if (id != 0)
        channelParameter = XDefinitionXml::XreadText (*element, "CHANNEL_PARAM");

    for (auto* child : element->getChildIterator())
    {
        if (! XDefinitionXml::XisTag (*child, "AW_DSP_PARAMETER"))
            continue;
        auto parameter = std::make_unique<XAWDSPParameterDefinition>();
        // Only the low 8 bits count: 300 becomes 44, while 200 becomes -56 and is refused below,
        // as it can't index the array.
        const int parameterId = (juce::int8) (juce::uint8) parameter->XloadXML (child);
        if (parameterId < 0 || parameters[(size_t) parameterId] != nullptr)
        {
            XUtility::XwriteLogString (1, "XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :" + juce::String (parameterId));
            continue;
        }
        // Has to happen before the move below, which leaves parameter null; the object itself
        // stays where it is, so the stored pointer holds.
        if (! handles.contains (parameter->XgetHandle()))
            handles.set (parameter->XgetHandle(), parameter.get());
        parameters[(size_t) parameterId] = std::move (parameter);
        parameterIds.add (parameterId);
    }
    return id;
}

bool XAWDSPModuleDefinition::XwriteXMLAttributes (juce::OutputStream& stream) const
{
    return XObjectDefinition::XwriteXMLAttributes (stream);
}

void XAWDSPModuleDefinition::XcopyDefinition (XObjectDefinition* target) const
{
    XObjectDefinition::XcopyDefinition (target);
}

XAWDSPParameterDefinition* XAWDSPModuleDefinition::XgetParameterDefinition (int parameterId) const
{
    // Folded as on loading, so 300 finds parameter 44.
    const int key = (juce::int8) (juce::uint8) parameterId;
    return key < 0 ? nullptr : parameters[(size_t) key].get();
}

XAWDSPParameterDefinition* XAWDSPModuleDefinition::XgetParameterDefinitionByHandle (const juce::String& handle) const
{
    return handles[handle];
}
