/*
 * Offers the physical devices of the tile's own model for mapping. The popup call hands two rules
 * to the inherited submenu builder, which fills the candidate list; the action call resolves the
 * chosen id against that same list, so the popup has to be filled before a choice can mean
 * anything.
 */
#include "ui/views/XCorvindaleDSPDeviceGUIComponent.h"
#include "core/object/XObjectFactory.h"
#include "devices/XBaseDevice.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"

namespace
{
    const bool registeredCorvindaleDSPDeviceGUIComponent = XObjectFactory::XregisterClassWithCreator<XCorvindaleDSPDeviceGUIComponent, XComponent> (
        XClassKey::XCorvindaleDSPDeviceGUIComponent);
}

bool XCorvindaleDSPDeviceGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    juce::ignoreUnused (registeredCorvindaleDSPDeviceGUIComponent);
    auto* device = XgetProjectDevice();
    if (xdisplayMode != 1 && device != nullptr && device->XisConfigMappable())
        xaddMappingSubmenu (
            menu,
            [device] (juce::Array<juce::uint64>& ids) {
                return XPhysicalDeviceManager::getInstance()->XgetDeviceIDListByModel (device->XgetDeviceModelName(), ids);
            },
            [this, device] (XPhysicalDevice& physical, int index) {
                XMappingItem item;
                item.text = xplainMappingItemText (physical);
                // The builder has filled xmappingCandidates from the first rule by now, so index
                // names the id that belongs to physical.
                item.ticked = device->XisMapped() && device->XgetMappedDeviceID() == xmappingCandidates[index];
                item.flag = true;
                return item;
            });
    return XDeviceGUIComponent::XfillPopupMenu (menu);
}

void XCorvindaleDSPDeviceGUIComponent::XperformPopupAction (int actionId)
{
    // With no test of its own passed, the helper decides between unmapping and mapping by the same
    // condition as the tick above.
    if (! xperformMappingAction (actionId, XMappingFamily::corvindale, true))
        XDeviceGUIComponent::XperformPopupAction (actionId);
}
