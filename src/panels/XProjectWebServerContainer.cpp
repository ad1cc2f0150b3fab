/*
 * Implements a container whose accepted children are web pages: it saves them inside its own
 * element, makes new ones through the object factory and supplies their editors. The editor
 * methods pass the child list and a page test to the shared page editor routines, so the filtering
 * and the handling of the untyped pointers happen there.
 */
#include "panels/XProjectWebServerContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "panels/XPageEditors.h"
#include "panels/XControlPanelPages.h"

namespace
{
    const bool registeredProjectWebServerContainer = XObjectFactory::XregisterClass<XProjectWebServerContainer> (XClassKey::XProjectWebServerContainer);

    const char* const childTags[] = { "WEB_PANEL" };

    void logErrorProjectWebServerContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // A null child fails the cast and counts as no page.
    bool isWebPage (XBaseObject* child)
    {
        return dynamic_cast<XControlPanelWebContainer*> (child) != nullptr;
    }
}

XProjectWebServerContainer::XProjectWebServerContainer()
{
    juce::ignoreUnused (registeredProjectWebServerContainer);
    XsetAcceptedChildTags (childTags, 1);
}

bool XProjectWebServerContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The opening tag is written without its closing bracket, so the base class's output continues
    // inside it. The chain stops at the first failed write, leaving a partial element in the
    // stream.
    return XUtility::XwriteStringToStream (out, "\n<WEB_SERVER")
        && XNamedContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</WEB_SERVER>");
}

XBaseObject* XProjectWebServerContainer::XcreateDefaultChild()
{
    // The page gets this container as its parent when it is created, but joins the child list only
    // through XaddChild.
    auto* page = XBaseObject::XcreateObject (kWebPageObjectID, this);
    if (page == nullptr)
    {
        logErrorProjectWebServerContainer ("XProjectWebServerContainer::XcreateDefaultChild: Error creating child web panel");
        return nullptr;
    }
    XaddChild (page);
    return page;
}

bool XProjectWebServerContainer::XcreateObjectEditor (void* first, void* second, void* third)
{
    return XPageEditors::XcreateEditors (XgetChildren(), isWebPage, kWebPageEditorObjectID, first, second, third);
}

XBaseObject* XProjectWebServerContainer::XcreateObjectEditorForChild (void* first, void* second)
{
    return XPageEditors::XcreateEditorForChild (XgetChildren(), isWebPage, kWebPageEditorObjectID, first, second, "XProjectWebServerContainer");
}
