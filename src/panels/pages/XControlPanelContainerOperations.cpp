// The background picture, the image registration, the resource templates
// and the control-wide operations of a panel page.
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDeviceCapabilities.h"
#include "panels/XControlBaseComponent.h"
#include "panels/XControlPanelContainer.h"
#include "panels/XPictureDataText.h"
#include "panels/XPictureFile.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "project/XLuaDriverContainer.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "text/XLocalisedText.h"

namespace
{
    // Message numbers for XgetMessageText. The callers append the path or the size to the text,
    // except for NO_IMAGE_NAME, which stands alone.
    enum Message { FILE_NOT_FOUND = 80, FILE_TOO_LARGE = 81, OPEN_FAILED = 82, NO_IMAGE_NAME = 83 };

    void logErrorControlPanelContainerOperations (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

// --- background picture ---------------------------------------------------------------------------------------

bool XControlPanelContainer::XloadBackgroundImageFile (const juce::String& path, juce::String& errorText)
{
    // Filled by XreadFile and used only to complete the "too large" message.
    juce::int64 size = 0;
    switch (XPictureFile::XreadFile (path, xbackgroundImageData, size))
    {
        case XPictureFile::XResult::XOK: return true;
        case XPictureFile::XResult::XTOO_LARGE: errorText = XgetMessageText (FILE_TOO_LARGE) + juce::String (size); return false;
        case XPictureFile::XResult::XOPEN_FAILED: errorText = XgetMessageText (OPEN_FAILED) + path; return false;
        // Leaves the switch for the shared "not found" text below, which also gives the function a
        // return for a result no case names.
        case XPictureFile::XResult::XNOT_FOUND: break;
    }
    errorText = XgetMessageText (FILE_NOT_FOUND) + path;
    return false;
}

// Tries three sources in turn and stops at the first that works: the name as a path of its own,
// the same name under the data folder, then a built-in resource. The reload flag is cleared only
// on success, so a failed load leaves it as it was.
bool XControlPanelContainer::XloadBackgroundImage (juce::String& errorText)
{
    if (xbackgroundImageName.isEmpty())
    {
        errorText = XgetMessageText (NO_IMAGE_NAME);
        return false;
    }
    // The reasons of the two file attempts are dropped, since a later source may still succeed. If
    // all of them fail, the caller gets one "not found" message with the data-folder path.
    juce::String ignored;
    const auto folderPath = XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + xbackgroundImageName;
    bool loaded = XloadBackgroundImageFile (xbackgroundImageName, ignored) || XloadBackgroundImageFile (folderPath, ignored);
    if (! loaded)
    {
        // Resource names carry underscores where the picture's path has separators, so the name is
        // converted before the lookup.
        auto resource = XResources::XgetResourceData (XUtility::XreplaceSeparatorsWithUnderscore (xbackgroundImageName));
        if (! resource.isEmpty())
        {
            xbackgroundImageData = std::move (resource);
            loaded = true;
        }
    }
    if (! loaded)
    {
        errorText = XgetMessageText (FILE_NOT_FOUND) + folderPath;
        return false;
    }
    xreloadPending = false;
    return true;
}

// Registers the page's background and then the pictures of its children, stopping at the first
// child that fails; what was registered before it stays registered. Status carries the first
// problem met: 1 for a button's missing picture, 2 for a failure that set no status itself. A
// missing picture alone does not end the walk.
bool XControlPanelContainer::XregisterPanelImages (XHalvorinPanelImageConfig& images, int& status, juce::String& errorText)
{
    // Picture data that is still waiting for a reload is not registered. Otherwise the image name
    // is replaced by the one made from the data, so the original file name is gone from the page
    // afterwards.
    if (xbackgroundImageName.isNotEmpty() && ! xbackgroundImageData.isEmpty() && ! xreloadPending)
    {
        xbackgroundImageName = images.XmakePanelImageName (xbackgroundImageData);
        xsystemImage = true;
    }
    for (auto* child : XgetChildren())
    {
        bool registered = true;
        if (auto* button = dynamic_cast<XControlButtonComponent*> (child))
        {
            // Buttons report through a bool while the other children use the int, so the status is
            // translated both ways. With status 0, a missing picture makes it 1; with 2 already
            // there, the button starts from true and the 2 is kept.
            bool missingPicture = status != 0;
            registered = button->XregisterPanelImages (images, missingPicture, errorText);
            if (missingPicture && status == 0)
                status = 1;
        }
        else if (auto* image = dynamic_cast<XDrawingImageComponent*> (child))
        {
            registered = image->XregisterPanelImages (images, status, errorText);
        }
        else if (auto* pageButton = dynamic_cast<XDrawingPageButtonComponent*> (child))
        {
            registered = pageButton->XregisterPanelImages (images, status, errorText);
        }
        if (! registered)
        {
            // An earlier status is not overwritten: a missing picture followed by a failing child
            // returns false with status 1. Callers therefore need the return value as well as the
            // status to detect a failure.
            if (status == 0)
                status = 2;
            return false;
        }
    }
    return true;
}

// --- templates ---------------------------------------------------------------------------------------------

bool XControlPanelContainer::xloadFromResource (const juce::String& resourceName)
{
    // Looks the resource up by the given name and then with underscores for separators, parses it,
    // and loads the page from the element of its kind. Failures to find or parse it are logged and
    // return false before the page is touched.
    const juce::String className (xkind.className);
    int size = 0;
    const char* data = XResources::XgetNamedResource (resourceName, size);
    if (data == nullptr)
        data = XResources::XgetNamedResource (XUtility::XreplaceSeparatorsWithUnderscore (resourceName), size);
    // Preset so that the log line has a reason when no data was found and the parser never ran.
    juce::String errorText ("resource not found");
    auto document = data != nullptr ? XUtility::XreadXmlData (data, (size_t) size, resourceName, errorText) : nullptr;
    if (document == nullptr)
    {
        logErrorControlPanelContainerOperations (className + "->XloadContainerXMLFromResource: Cannot Parse XML from resource:" + resourceName + " *** Error : "
                  + errorText);
        return false;
    }
    // The page element may be the root or a direct child of it; deeper levels are not searched.
    // The pointer belongs to document, which must live until XloadXML returns.
    const auto* element = document->hasTagName (xkind.element) ? document.get() : document->getChildByName (xkind.element);
    if (element == nullptr)
    {
        logErrorControlPanelContainerOperations (className + "->XloadContainerXMLFromResource: Node NOT found:" + resourceName);
        return false;
    }
    return XloadXML (*element);
}

// --- controls --------------------------------------------------------------------------------------------

bool XControlPanelContainer::XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice,
                                            juce::HashMap<int, juce::int64>* deviceList,
                                            juce::HashMap<int, XDSPGenericParameterID*>* genericTable,
                                            juce::HashMap<int, int>* dspTypeTable)
{
    // Hands the same four tables to each control; children that are not controls are passed over.
    // The result is true even for a page without controls.
    for (auto* child : XgetChildren())
        if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
            control->XmapDeviceIDs (componentToDevice, deviceList, genericTable, dspTypeTable);
    return true;
}

// Only controls whose first parameter id is a generic one are considered, and those already on
// this driver are left alone. For driver 5, a Lua control with protocol id 5 is skipped, one with
// id 3 is rebound, and so is a control of another binding kind even if its id is 5.
void XControlPanelContainer::XbindControlsToLuaDriver (int driverId)
{
    for (auto* child : XgetChildren())
        if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstParameterID()))
                if (control->XgetBindingKind() != XControlBaseComponent::XKIND_LUA_DRIVER || generic->XgetProtocolID() != driverId)
                    control->XsetLuaDriverID (driverId);
}

bool XControlPanelContainer::XownerAcceptsDSPControls() const
{
    auto* owner = XgetParent();
    if (owner == nullptr)
        return false;
    // A Lua driver's pages qualify without a device definition, so this test comes before the
    // lookup of one.
    if (dynamic_cast<XLuaDriverContainer*> (owner) != nullptr)
        return true;
    auto* component = dynamic_cast<XComponent*> (owner);
    // A controller embedded in a processor has no definition of its own (its
    // type is in no device library): its pages are the processor's own
    // panels, so the processor's definition answers for them.
    if (component != nullptr && component->XgetDefinition() == nullptr)
        if (auto* host = dynamic_cast<XComponent*> (component->XgetParent()))
            component = host;
    // A missing component, a missing definition and a definition of another type all end as null
    // here, and so as a refusal.
    auto* capabilities = component != nullptr ? dynamic_cast<XDeviceCapabilities*> (component->XgetDefinition()) : nullptr;
    return capabilities != nullptr && capabilities->XisDorvanControl();
}

void XControlPanelContainer::XrefreshFlaggedControls (XBaseContainer& page)
{
    for (auto* child : page.XgetChildren())
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (child);
        if (control == nullptr)
            continue;
        auto* first = control->XgetFirstParameterID();
        // A 3rd-party id keeps no refresh flag: its controls are always refreshed.
        const bool thirdParty = control->XgetBindingKind() == XControlBaseComponent::XKIND_THIRD_PARTY
                             && dynamic_cast<XDSP3rdPartyParameterID*> (first) != nullptr;
        // The binding kind is tested besides the type because a Lua-driver control also holds a
        // generic id; by type alone it would be refreshed here too.
        auto* generic = control->XgetBindingKind() == XControlBaseComponent::XKIND_GENERIC
                          ? dynamic_cast<XDSPGenericParameterID*> (first)
                          : nullptr;
        if (thirdParty || (generic != nullptr && generic->XisRefreshNeeded()))
            control->XrefreshFromProxy();
    }
}
