/*
 * Keeps the CAN pages of one controller and hands out their bus ids. XgetFreeBusID probes the ids
 * upwards through XisBusIDFree, and XcreateSpecificChild builds a page from a template and adds it
 * only after the template has loaded. Editors are made by XPageEditors, which gets the child list
 * and isCANPage as its filter.
 */
#include "panels/XCANControllerContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "panels/XPageEditors.h"
#include "panels/XControlPanelCANContainer.h"
#include <memory>

namespace
{
    const bool registeredCANControllerContainer = XObjectFactory::XregisterClass<XCANControllerContainer> (XClassKey::XCANControllerContainer);

    const char* const childTags[] = { "CAN_PANEL" };

    void logErrorCANControllerContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    bool isCANPage (XBaseObject* child)
    {
        return dynamic_cast<XControlPanelCANContainer*> (child) != nullptr;
    }
}

XCANControllerContainer::XCANControllerContainer()
{
    juce::ignoreUnused (registeredCANControllerContainer);
    // The count must match the length of childTags, as the array is passed as a bare pointer.
    XsetAcceptedChildTags (childTags, 1);
}

bool XCANControllerContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<CAN_CONTROLLER")
        && XNamedContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</CAN_CONTROLLER>");
}

bool XCANControllerContainer::XcreateObjectEditor (void* first, void* second, void* third)
{
    return XPageEditors::XcreateEditors (XgetChildren(), isCANPage, kCANPageEditorObjectID, first, second, third);
}

XBaseObject* XCANControllerContainer::XcreateObjectEditorForChild (void* first, void* second)
{
    return XPageEditors::XcreateEditorForChild (XgetChildren(), isCANPage, kCANPageEditorObjectID, first, second, "XCANControllerContainer");
}

XBaseObject* XCANControllerContainer::XcreateDefaultChild()
{
    logErrorCANControllerContainer ("XCANControllerContainer::XcreateDefaultChild: CAN Controller does not support create default child");
    return nullptr;
}

bool XCANControllerContainer::XisBusIDFree (juce::uint8 busId) const
{
    for (auto* child : XgetChildren())
        if (auto* panel = dynamic_cast<const XControlPanelCANContainer*> (child))
            if (panel->XgetBusID() == busId)
                return false;
    return true;
}

int XCANControllerContainer::XgetFreeBusID() const
{
    // With pages on 0, 1 and 3 this returns 2.
    for (int id = 0; id <= XControlPanelCANContainer::kHighestBusID; ++id)
        if (XisBusIDFree ((juce::uint8) id))
            return id;
    return kNoFreeBusID;
}

XControlPanelCANContainer* XCANControllerContainer::XcreateSpecificChild (const juce::String& resourceName, const juce::String& pageName,
                                                                          int busId)
{
    std::unique_ptr<XBaseObject> made;
    XControlPanelCANContainer* page = nullptr;
    // The range is tested before the casts to uint8 below, which would turn 256 into 0. The 99 of
    // XgetFreeBusID fails here too, so it ends in the error line and a null result.
    if (busId >= 0 && busId <= XControlPanelCANContainer::kHighestBusID)
    {
        made.reset (XBaseObject::XcreateObject (kCANPageObjectID, this));
        page = dynamic_cast<XControlPanelCANContainer*> (made.get());
    }
    if (page == nullptr || ! page->XloadContainerXMLFromResource (resourceName))
    {
        logErrorCANControllerContainer ("XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :" + resourceName + " ID :"
                  + juce::String (busId));
        return nullptr;
    }
    // Set after the load, so that they replace whatever the template brought along. Until
    // XaddChild takes the page, made owns it, and the early return above therefore deletes a page
    // that did not load.
    page->XsetName (pageName);
    page->XsetBusID ((juce::uint8) busId);
    page->XsetResource (resourceName);
    XaddChild (made.release());
    return page;
}
