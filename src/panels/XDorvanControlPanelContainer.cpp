#include "panels/XDorvanControlPanelContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"

namespace
{
    const bool registered
        = XObjectFactory::XregisterClass<XDorvanControlPanelContainer> (XClassKey::XDorvanControlPanelContainer);

    // The controls of a page.
    const char* const controlTags[] = { "COMPONENT" };
}

XDorvanControlPanelContainer::XDorvanControlPanelContainer()
{
    XsetAcceptedChildTags (controlTags, 1);
}

bool XDorvanControlPanelContainer::XloadXML (const juce::XmlElement& element)
{
    if (! element.hasTagName ("DORVAN_PANEL") && ! element.hasTagName ("LUA_PANEL"))
        return false;
    return XControlPanelContainer::XloadXML (element);
}

bool XDorvanControlPanelContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue,
                                             bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<DORVAN_PANEL")
        && XControlPanelContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</DORVAN_PANEL>");
}

void XDorvanControlPanelContainer::XbindControlsToLuaDriver (int driverId)
{
    juce::ignoreUnused (driverId);
}
