/*
 * Extends the compilable module with a channel count and carries it through initialisation,
 * cloning, loading and saving. Each override runs the base version first or around its own step,
 * so the count is added to whatever the base handles.
 */
#include "dsp/XAWDSPModuleComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XAWDSPModuleDefinition.h"
#include "model/XModelXml.h"

namespace
{
    const bool registeredAWDSPModuleComponent = XObjectFactory::XregisterClass<XAWDSPModuleComponent> (XClassKey::XAWDSPModuleComponent);
    using BaseAWDSPModuleComponent = XCompilableComponent;
}

XAWDSPModuleComponent::XAWDSPModuleComponent()
{
    juce::ignoreUnused (registeredAWDSPModuleComponent);
}

XAWDSPModuleComponent::~XAWDSPModuleComponent() = default;

void XAWDSPModuleComponent::XobjectInitialize()
{
    BaseAWDSPModuleComponent::XobjectInitialize();
    xchannelCount = 1;
}

void XAWDSPModuleComponent::XobjectClone (XBaseObject* target, bool deep)
{
    BaseAWDSPModuleComponent::XobjectClone (target, deep);
    // The base copy has run by now: a target of another class gets the log line and no channel
    // count.
    auto* other = dynamic_cast<XAWDSPModuleComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XAWDSPModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xchannelCount = xchannelCount;
}

bool XAWDSPModuleComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! BaseAWDSPModuleComponent::XloadXMLAttribute (element))
        return false;
    // The default must equal the value the writer leaves out: a count of 4 comes back from NUM_CH,
    // a count of 1 from the missing attribute.
    xchannelCount = XModelXml::XreadInt (element, "NUM_CH", 1);
    return true;
}

bool XAWDSPModuleComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The start tag is left open for the attributes that the base form goes on with. The chain
    // stops at the first failed write, so a false result can leave part of the element in the
    // stream.
    return XUtility::XwriteStringToStream (out, "\n<COMPONENT") && BaseAWDSPModuleComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</COMPONENT>");
}

bool XAWDSPModuleComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return BaseAWDSPModuleComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
        && (xchannelCount == 1 || XModelXml::XwriteAttribute (out, "NUM_CH", xchannelCount));
}

XBaseObject* XAWDSPModuleComponent::XgetEditingAttributes()
{
    // The component keeps ownership, so callers must not delete the result. Should the creation
    // yield null, the next call tries again.
    if (xeditingAttributes == nullptr)
        xeditingAttributes.reset (XBaseObject::XcreateObject (XEDITING_ATTRIBUTES_OBJECT_ID, this));
    return xeditingAttributes.get();
}

juce::String XAWDSPModuleComponent::XgetChannelParameterName() const
{
    // A missing definition and one of another class both end as null here, hence the empty name.
    auto* definition = dynamic_cast<XAWDSPModuleDefinition*> (xdefinition);
    return definition != nullptr ? definition->XgetChannelParameter() : juce::String();
}
