#include "panels/XControlPanelPages.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "panels/XControlBaseComponent.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "text/XLocalisedText.h"

namespace XControlPanelPageTags
{
    const char* const touch = "TOUCH_PANEL";
    const char* const pc = "PC_PANEL";
    const char* const web = "WEB_PANEL";
    const char* const mini = "MINI_PANEL";
}

namespace
{
    using F = XObjectFactory;
    const bool registered = F::XregisterClass<XControlPanelTouchContainer> (XClassKey::XControlPanelTouchContainer)
                            && F::XregisterClass<XControlPanelPCContainer> (XClassKey::XControlPanelPCContainer)
                            && F::XregisterClass<XControlPanelWebContainer> (XClassKey::XControlPanelWebContainer)
                            && F::XregisterClass<XControlPanelMiniContainer> (XClassKey::XControlPanelMiniContainer);

    const char* const controlTags[] = { "COMPONENT" };

    void logError (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

template <const char* const& tag>
XControlPanelPage<tag>::XControlPanelPage()
{
    juce::ignoreUnused (registered);
    XsetAcceptedChildTags (controlTags, 1);
}

template <const char* const& tag>
bool XControlPanelPage<tag>::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, juce::String ("\n<") + tag)
        && XControlPanelContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, juce::String ("\n</") + tag + ">");
}

template class XControlPanelPage<XControlPanelPageTags::touch>;
template class XControlPanelPage<XControlPanelPageTags::pc>;
template class XControlPanelPage<XControlPanelPageTags::web>;
template class XControlPanelPage<XControlPanelPageTags::mini>;

bool XControlPanelMiniContainer::XloadContainerXMLFromResource (const juce::String& resourceName)
{
    // A CHILD text names the template file; its resource carries the name
    // with the separators replaced.
    int size = 0;
    const char* data = XResources::XgetNamedResource (resourceName, size);
    if (data == nullptr)
        data = XResources::XgetNamedResource (XUtility::XreplaceSeparatorsWithUnderscore (resourceName), size);
    juce::String errorText;
    auto document = data != nullptr ? XUtility::XreadXmlData (data, (size_t) size, resourceName, errorText) : nullptr;
    if (document == nullptr)
    {
        if (data == nullptr)
            errorText = "resource not found";
        logError ("XControlPanelMiniContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:" + resourceName
                  + " *** Error : " + errorText);
        return false;
    }
    auto* element = document->getChildByName ("MINI_PANEL");
    if (element == nullptr)
    {
        logError ("XControlPanelMiniContainer->XloadContainerXMLFromResource: Node NOT found:" + resourceName);
        return false;
    }
    return XloadXML (*element);
}

bool XControlPanelMiniContainer::XfillHardwarePanelBuffer (juce::HashMap<int, juce::int64>* componentToDevice,
                                                           juce::HashMap<int, juce::int64>* deviceList,
                                                           juce::HashMap<int, XDSPGenericParameterID*>* genericTable,
                                                           juce::HashMap<int, int>* dspTypeTable, XHalvorinMiniPanelConfig* buffer,
                                                           int& status, juce::String& errorText)
{
    if (buffer == nullptr)
    {
        status = 2;
        errorText << XgetMessageText (71) << "MINI0001" << "\n";
        return false;
    }

    juce::Array<juce::int64> keys;
    if (deviceList != nullptr)
        for (juce::HashMap<int, juce::int64>::Iterator it (*deviceList); it.next();)
            keys.addIfNotAlreadyThere (it.getValue());

    buffer->XclearPanelData();
    for (auto* child : XgetChildren())
    {
        if (buffer->XgetLength() >= XHalvorinMiniPanelConfig::kDataSize)
            break;
        auto* hardware = dynamic_cast<XHardwarePanelControl*> (child);
        auto* control = dynamic_cast<XControlBaseComponent*> (child);
        if (hardware == nullptr || control == nullptr)
            continue;
        control->XmapDeviceIDs (componentToDevice, deviceList, genericTable, dspTypeTable);
        if (! hardware->XwritePanelControlRecords (*buffer, keys))
        {
            status = 2;
            errorText << XgetMessageText (76) << "\n";
            return false;
        }
    }
    return true;
}
