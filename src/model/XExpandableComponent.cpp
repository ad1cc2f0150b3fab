/*
 * Resets, copies, loads and saves the repeat settings and the dynamic names of a component, with
 * the base class's step run first each time. Saving leaves out false flags and zero offsets, and
 * loading reads a missing attribute as that same default. A new setting therefore has to be added
 * to reset, clone, load and save together. The name list can also be set, copied or cleared apart
 * from the other settings.
 */
#include "model/XExpandableComponent.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"

namespace
{
    // The order must match the flags arrays in XloadXMLAttribute and XwriteXMLAttributes, which
    // pick the name by index: entry 5, HAS_DYN_NAME, goes with xhasDynamicNames. Swapping entries
    // in one place alone would load one setting into another.
    const char* const flagNames[] = { "DYN_INPUT_MAX", "DYN_OUTPUT_MAX", "DYN_FREQ_MAX", "DYN_INPUT_LABEL",
                                      "DYN_OUTPUT_LABEL", "HAS_DYN_NAME", "PER_INPUT", "PER_OUTPUT",
                                      "PER_FREQUENCY", "PER_CARD" };
}

void XExpandableComponent::XobjectInitialize()
{
    XSizableComponent::XobjectInitialize();
    xhasDynamicNames = false;
    xdynamicNames.clear();
    xperInput = xperOutput = xperFrequency = xperCard = false;
    xexpandedCopy = false;
    xmaxOffset = 0;
    xinputMax = xoutputMax = xfrequencyMax = xinputLabel = xoutputLabel = false;
    xvertical = false;
    xxOffset = xyOffset = 0;
}

void XExpandableComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // The base part is copied before the type check, so a target of another class has had the base
    // step run on it by the time it is refused.
    XSizableComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XExpandableComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XExpandableComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xmaxOffset = xmaxOffset;
    other->xinputMax = xinputMax;
    other->xoutputMax = xoutputMax;
    other->xfrequencyMax = xfrequencyMax;
    other->xinputLabel = xinputLabel;
    other->xoutputLabel = xoutputLabel;
    other->xhasDynamicNames = xhasDynamicNames;
    other->xdynamicNames = xdynamicNames;
    other->xperInput = xperInput;
    other->xperOutput = xperOutput;
    other->xperFrequency = xperFrequency;
    other->xperCard = xperCard;
    other->xvertical = xvertical;
    other->xxOffset = xxOffset;
    other->xyOffset = xyOffset;
}

bool XExpandableComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XSizableComponent::XloadXMLAttribute (element))
        return false;

    xmaxOffset = XModelXml::XreadInt (element, "DYN_MAX_OFFSET", 0);
    bool* flags[] = { &xinputMax, &xoutputMax, &xfrequencyMax, &xinputLabel, &xoutputLabel,
                      &xhasDynamicNames, &xperInput, &xperOutput, &xperFrequency, &xperCard };
    for (size_t i = 0; i < std::size (flags); ++i)
        *flags[i] = XModelXml::XreadTrueFlag (element, flagNames[i]);
    xvertical = element.getStringAttribute ("CHANNEL_DIRECTION") == "Vertical";
    xxOffset = XModelXml::XreadInt (element, "MULTI_X_OFFSET", 0);
    xyOffset = XModelXml::XreadInt (element, "MULTI_Y_OFFSET", 0);

    if (xhasDynamicNames)
    {
        // All 257 slots are filled, with an empty string where the attribute is missing, so that a
        // name's position stays the number in its attribute. With only DYN_NAME_0 and DYN_NAME_2
        // in the file, slot 1 is empty and slot 2 keeps its name.
        xdynamicNames.clear();
        for (int i = 0; i <= XMAX_DYNAMIC_NAME_INDEX; ++i)
            xdynamicNames.add (element.getStringAttribute ("DYN_NAME_" + juce::String (i)));
    }
    return true;
}

bool XExpandableComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XSizableComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    if (xmaxOffset != 0 && ! XModelXml::XwriteAttribute (out, "DYN_MAX_OFFSET", xmaxOffset))
        return false;

    const bool flags[] = { xinputMax, xoutputMax, xfrequencyMax, xinputLabel, xoutputLabel,
                           xhasDynamicNames, xperInput, xperOutput, xperFrequency, xperCard };
    for (size_t i = 0; i < std::size (flags); ++i)
        if (flags[i] && ! XModelXml::XwriteAttribute (out, flagNames[i], "TRUE"))
            return false;

    // An item repeated per card only gets no direction attribute, and loading without one gives
    // horizontal.
    if ((xperInput || xperOutput || xperFrequency)
        && ! XModelXml::XwriteAttribute (out, "CHANNEL_DIRECTION", xvertical ? "Vertical" : "Horizontal"))
        return false;
    if (xxOffset != 0 && ! XModelXml::XwriteAttribute (out, "MULTI_X_OFFSET", xxOffset))
        return false;
    if (xyOffset != 0 && ! XModelXml::XwriteAttribute (out, "MULTI_Y_OFFSET", xyOffset))
        return false;

    // Empty names are skipped without renumbering the others, which loading relies on. Names past
    // index 256 are not written.
    if (xhasDynamicNames)
        for (int i = 0; i < xdynamicNames.size() && i <= XMAX_DYNAMIC_NAME_INDEX; ++i)
            if (xdynamicNames[i].isNotEmpty()
                && ! XModelXml::XwriteEscapedAttribute (out, ("DYN_NAME_" + juce::String (i)).toRawUTF8(), xdynamicNames[i]))
                return false;
    return true;
}

// Copies the flag and the names together and, unlike XsetDynamicDisplayNames, sends no change
// message.
void XExpandableComponent::XcloneDynamicDisplayNames (XBaseObject* target)
{
    auto* other = dynamic_cast<XExpandableComponent*> (target);
    if (other == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!");
        return;
    }
    other->xhasDynamicNames = xhasDynamicNames;
    other->xdynamicNames = xdynamicNames;
}

void XExpandableComponent::XclearDynamicDisplayNames()
{
    xhasDynamicNames = false;
    xdynamicNames.clear();
}

void XExpandableComponent::XsetDynamicDisplayNames (const juce::StringArray& names)
{
    xhasDynamicNames = true;
    xdynamicNames = names;
    XsendChangeMessage();
}
