#include "panels/XProjectWebServerContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "panels/XControlPanelPages.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XProjectWebServerContainer> (XClassKey::XProjectWebServerContainer);

    const char* const childTags[] = { "WEB_PANEL" };

    void logError (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

XProjectWebServerContainer::XProjectWebServerContainer()
{
    juce::ignoreUnused (registered);
    XsetAcceptedChildTags (childTags, 1);
}

bool XProjectWebServerContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<WEB_SERVER")
        && XNamedContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</WEB_SERVER>");
}

XBaseObject* XProjectWebServerContainer::XcreateDefaultChild()
{
    auto* page = XBaseObject::XcreateObject (kWebPageObjectID, this);
    if (page == nullptr)
    {
        logError ("XProjectWebServerContainer::XcreateDefaultChild: Error creating child web panel");
        return nullptr;
    }
    XaddChild (page);
    return page;
}

bool XProjectWebServerContainer::XcreateObjectEditor (void* first, void* second, void* third)
{
    if (second != nullptr)
        *static_cast<int*> (second) = 1;
    auto* editors = static_cast<juce::Array<XBaseObject*>*> (third);
    for (auto* child : XgetChildren())
    {
        if (dynamic_cast<XControlPanelWebContainer*> (child) == nullptr)
            continue;
        auto* editor = XBaseObject::XcreateObject (kWebPageEditorObjectID, static_cast<XBaseObject*> (first), XObjectCreator (child));
        if (editor == nullptr)
            continue;
        if (editors != nullptr)
            editors->add (editor);
        else
            delete editor;
    }
    return true;
}

XBaseObject* XProjectWebServerContainer::XcreateObjectEditorForChild (void* first, void* second)
{
    auto* child = static_cast<XBaseObject*> (second);
    if (child == nullptr || ! XgetChildren().contains (child) || dynamic_cast<XControlPanelWebContainer*> (child) == nullptr)
    {
        logError ("XProjectWebServerContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (kWebPageEditorObjectID, static_cast<XBaseObject*> (first), XObjectCreator (child));
}
