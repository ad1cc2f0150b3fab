/*
 * Saves a generic third-party device and builds its default control panels from a user file.
 * XcreateDefaultChild asks XgetPanelFile for the path, checks the file's header type before
 * parsing it, and then adds one child for each panel element. The path is refused before any file
 * access if the definition, the data folder or the file name is unsuitable.
 */
#include "devices/XGenericDevice.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XPanelDeviceSupport.h"
#include "devices/XPhysicalDevice.h"

namespace
{
    const bool registeredGenericDevice = XObjectFactory::XregisterClassWithCreator<XGenericDevice, XPhysicalDevice> (XClassKey::XGenericDevice);

    constexpr int kControlPanelObjectID = 130020;
    const char* const kPanelFolder = "ThirdPartyControlScreen";
}

XGenericDevice::XGenericDevice (XPhysicalDevice* physicalDevice) : XDorvanBaseDevice (physicalDevice)
{
    XsetSize (kWidth, kHeight);
}

bool XGenericDevice::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The opening text has no closing bracket because the component's attributes follow it. The
    // first write that fails stops the chain.
    return XUtility::XwriteStringToStream (out, "\n<GENERIC_DEVICE")
        && XCardConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</GENERIC_DEVICE>");
}

bool XGenericDevice::XcreateObjectControlPanel (void* first, void* second, void* third)
{
    juce::ignoreUnused (first, second, third);
    return true;
}

bool XGenericDevice::XgetPanelFile (juce::File& file)
{
    auto* definition = XgetDorvanDefinition();
    if (definition == nullptr || definition->XgetChild().isEmpty())
        return false;
    const auto& child = definition->XgetChild();
    const auto folderText = XSystemSettings::XgetSystemSettings().dataFolder.get();
    // Without an absolute data folder the path would name the working folder.
    if (! juce::File::isAbsolutePath (folderText))
        return false;
    const juce::File folder (folderText + "/" + kPanelFolder);
    // The name is checked before it is joined to the folder, since it comes from definition data.
    if (! XPanelDeviceSupport::XstaysInFolder (child))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XGenericDevice::XcreateDefaultChild: Panel file outside the panel folder refused: "
                                       + child);
        return false;
    }
    // The caller's file is set only on success.
    file = juce::File (folder.getFullPathName() + "/" + child);
    return true;
}

XBaseObject* XGenericDevice::XcreateDefaultChild()
{
    juce::File file;
    if (! XgetPanelFile (file) || ! file.existsAsFile())
        return nullptr;
    juce::String application, version;
    int edition = 0;
    // A wrong type ends the creation quietly, without a log line.
    if (XUtility::XcheckXMLFileHeader (file, application, version, edition) != kPanelFileType)
        return nullptr;
    const auto document = XUtility::XreadXmlFile (file);
    if (document == nullptr)
        return nullptr;

    XBaseObject* last = nullptr;
    for (auto* element : document->getChildWithTagNameIterator ("DORVAN_PANEL"))
    {
        // The device has two base classes, so the cast selects the component side as the panel's
        // parent.
        std::unique_ptr<XBaseObject> panel (XBaseObject::XcreateObject (kControlPanelObjectID,
                                                                         static_cast<XCardConnectivityComponent*> (this)));
        // A panel that fails here is still owned by the smart pointer and is deleted on leaving
        // the loop.
        if (panel == nullptr || ! panel->XloadXML (*element))
        {
            XUtility::XwriteLog (XUtility::XLOG_ERROR, "XGenericDevice::XcreateDefaultChild: Error loading panel. Aborted!");
            break;
        }
        // The plain pointer is taken before release() passes ownership to the child list.
        last = panel.get();
        XaddChild (panel.release());
    }
    return last;
}
