/*
 * Builds the popup menu of a control device's project tile and carries out the items chosen from
 * it. Filling the menu gathers two candidate lists, physical devices to map and DSP devices of the
 * same project to link with, and a candidate's item number encodes its position in its list. The
 * action side turns that number back into a position, so it depends on the lists left by the last
 * menu fill. Links are held by the DSP device, not by the tile. A further item, offered to super
 * users, writes a design file through a chooser dialog.
 */
#include "ui/views/XDorvanControlDeviceGUIComponent.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "project/XBaseContainer.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    const bool registeredDorvanControlDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XDorvanControlDeviceGUIComponent, XComponent> (
        XClassKey::XDorvanControlDeviceGUIComponent);

    enum UIText { mapPhysicalDevice = 246, physicalDevices = 827, associate = 828 };
    enum MessageText { chooseDesignFile = 135, saveFailed = 136, saveSucceeded = 137 };
}

bool XDorvanControlDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    juce::ignoreUnused (registeredDorvanControlDeviceGUIComponent);
    if (xdisplayMode != 1)
    {
        if (xoffersMapping())
        {
            juce::PopupMenu physical, association;
            // Both lists are built before the menu's shape is chosen, because the shape depends on
            // which of them has entries. The association call also refills xassociationCandidates,
            // which the next test reads.
            const bool found = xfillSeriesList (physical);
            xfillAssociationList (association);
            const bool associations = ! xassociationCandidates.isEmpty();
            if (found && associations)
            {
                juce::PopupMenu both;
                both.addSubMenu (XgetUIText (physicalDevices), physical, true);
                both.addSubMenu (XgetUIText (associate), association, true);
                menu.addSubMenu (XgetUIText (mapPhysicalDevice), both, true);
            }
            else if (found)
                menu.addSubMenu (XgetUIText (mapPhysicalDevice), physical, true);
            else if (associations)
                menu.addSubMenu (XgetUIText (associate), association, true);
            else
            {
                juce::PopupMenu none;
                none.addItem (XMENU_NO_DEVICE, XgetUIText (255), false, false);
                menu.addSubMenu (XgetUIText (mapPhysicalDevice), none, true);
            }
            menu.addSeparator();
        }
        if (XSystemSettings::XgetSystemSettings().superUser.load())
        {
            menu.addItem (XMENU_EXPORT_UNIVERSAL, "Export Universal Control Panel", true, false);
            menu.addSeparator();
        }
    }
    XDeviceGUIComponent::XfillPopupMenu (menu);
    return true;
}

void XDorvanControlDeviceGUIComponent::xfillAssociationList (juce::PopupMenu& list)
{
    // Emptied before the early return, so a tile without a project offers no associations and
    // keeps no devices from an earlier menu.
    xassociationCandidates.clearQuick();
    auto* component = dynamic_cast<XComponent*> (XgetProjectDevice());
    auto* project = component != nullptr ? dynamic_cast<XBaseContainer*> (component->XgetProjectContainer()) : nullptr;
    if (project == nullptr)
        return;
    for (auto* child : project->XgetChildren())
        if (auto* dsp = dynamic_cast<XDorvanDSPDevice*> (child))
            xassociationCandidates.add (dsp);

    for (int index = 0; index < xassociationCandidates.size(); ++index)
    {
        // The cast cannot fail here, as the loop above stores nothing but DSP devices. The id
        // carries the index, so the third candidate gets 2000003.
        auto* dsp = dynamic_cast<XDorvanDSPDevice*> (xassociationCandidates.getUnchecked (index));
        list.addItem (XMENU_FIRST_ASSOCIATION + index, dsp->XgetName() + " (" + dsp->XgetDefinitionDescription() + ")", true,
                      dsp->XisLinkedControlDevice (component));
    }
}

void XDorvanControlDeviceGUIComponent::XperformPopupAction (int actionId)
{
    // Association ids must be tested first. They also lie above the mapping range's start, so the
    // mapping rule would read 2000001 as mapping candidate 1000000.
    if (actionId >= XMENU_FIRST_ASSOCIATION)
        xtoggleAssociation (actionId);
    else if (actionId == XMENU_EXPORT_UNIVERSAL)
        xexportUniversalControlPanel();
    else if (! xperformSeriesMappingAction (actionId, XMappingFamily::dorvanControl))
        XDeviceGUIComponent::XperformPopupAction (actionId);
}

void XDorvanControlDeviceGUIComponent::xtoggleAssociation (int actionId)
{
    auto* component = dynamic_cast<XComponent*> (XgetProjectDevice());
    if (component == nullptr)
        return;
    // Item 2000003 gives index 2. The subtraction is done in 64 bits so that a very low id cannot
    // overflow before the range check.
    const juce::int64 index = (juce::int64) actionId - XMENU_FIRST_ASSOCIATION;
    auto* dsp = index >= 0 && index < xassociationCandidates.size()
                    ? dynamic_cast<XDorvanDSPDevice*> (xassociationCandidates.getUnchecked ((int) index))
                    : nullptr;
    if (dsp == nullptr)
    {
        XUtility::XwriteLogString (4, XgetMappingRefusalText (XMappingFamily::dorvanControl));
        return;
    }
    // Removing a link works for a component of any type, while a new link needs the tile's device
    // to be a XDorvanControlDevice.
    if (dsp->XisLinkedControlDevice (component))
        dsp->XremoveLinkedControlDevice (component);
    else if (dynamic_cast<XDorvanControlDevice*> (component) != nullptr)
        // Adds device and component id side by side, sends a change message and
        // marks the DSP device modified; refused when either list holds it.
        dsp->XaddLinkedControlDevice (component);
    repaint();
}

void XDorvanControlDeviceGUIComponent::xexportUniversalControlPanel()
{
    auto* device = dynamic_cast<XDorvanControlDevice*> (XgetProjectDevice());
    if (device == nullptr)
        return;
    auto& settings = XSystemSettings::XgetSystemSettings();
    XDialogs::FileRequest request;
    request.title = XgetMessageText (chooseDesignFile);
    request.startFolder = juce::File (settings.browseFolder.get());
    request.pattern = "*.xml";
    request.save = true;
    const auto answer = XDialogs::XchooseFile (request);
    // A cancelled dialog ends the export without a message and leaves the remembered folder as it
    // was.
    if (! answer.has_value())
        return;
    const auto chosen = XwithPatternExtension (*answer, request.pattern);
    if (! chosen.has_value())
        return;
    // Stored before the export runs, so the folder is remembered even when writing the design
    // fails.
    settings.browseFolder = chosen->getParentDirectory().getFullPathName();
    if (device->XexportUniversalControlDesign (*chosen))
        XshowInformationBox (XgetMessageText (saveSucceeded));
    else
        XshowWarningOkCancelBox (XgetMessageText (saveFailed));
}
