#include "panels/KelpoPanelContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<KelpoPanelContainer> (XClassKey::KelpoPanelContainer);

    // The controls of a page.
    const char* const controlTags[] = { "COMPONENT" };
    const char* const panelTag = "KELPO_PANEL";

    void logError (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

KelpoPanelContainer::KelpoPanelContainer()
{
    juce::ignoreUnused (registered);
    XsetAcceptedChildTags (controlTags, 1);
}

bool KelpoPanelContainer::XloadXML (const juce::XmlElement& element)
{
    if (! element.hasTagName (panelTag))
        return false;
    return XControlPanelContainer::XloadXML (element);
}

bool KelpoPanelContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<KELPO_PANEL")
        && XControlPanelContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</KELPO_PANEL>");
}

bool KelpoPanelContainer::XloadContainerXMLFromResource (const juce::String& resourceName)
{
    int size = 0;
    const char* data = XResources::XgetNamedResource (XUtility::XreplaceSeparatorsWithUnderscore (resourceName), size);
    juce::String errorText;
    auto document = data != nullptr ? XUtility::XreadXmlData (data, (size_t) size, resourceName, errorText) : nullptr;
    if (document == nullptr)
    {
        if (data == nullptr)
            errorText = "resource not found";
        logError ("KelpoPanelContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:" + resourceName
                  + " *** Error : " + errorText);
        return false;
    }
    const auto* element = document->hasTagName (panelTag) ? document.get() : document->getChildByName (panelTag);
    if (element == nullptr)
    {
        logError ("KelpoPanelContainer->XloadContainerXMLFromResource: Node NOT found:" + resourceName);
        return false;
    }
    return XloadXML (*element);
}
