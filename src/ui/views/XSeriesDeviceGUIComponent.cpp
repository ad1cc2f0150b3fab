/*
 * Builds the submenu that maps a project tile's device to a physical one, and passes on the choice
 * made in it. Filling the list stores the candidates' ids and presence flags in the inherited
 * arrays, and each menu id encodes an index into them. A choice therefore has meaning only against
 * the arrays of the latest fill.
 */
#include "ui/views/XSeriesDeviceGUIComponent.h"
#include "devices/XBaseDevice.h"
#include "devices/XDorvanBaseDevice.h"
#include "devices/XPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "proxies/XDeviceProxy.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int kMapPhysicalDevice = 246;
    constexpr int kNoDeviceAvailable = 255;
}

juce::StringArray XSeriesDeviceGUIComponent::XgetSeriesModelNames() const
{
    auto* device = XgetProjectDevice();
    if (device == nullptr)
        return {};
    if (auto* cardBased = dynamic_cast<XDorvanBaseDevice*> (device))
    {
        const auto series = cardBased->XgetDefaultList();
        if (! series.isEmpty())
            return series;
    }
    return juce::StringArray (device->XgetDeviceModelName());
}

bool XSeriesDeviceGUIComponent::xoffersMapping() const
{
    auto* device = XgetProjectDevice();
    return xdisplayMode != 1 && device != nullptr && device->XisConfigMappable();
}

bool XSeriesDeviceGUIComponent::xfillSeriesList (juce::PopupMenu& list)
{
    // Emptied before the null check, so a tile without a device keeps no candidates from an
    // earlier menu.
    xmappingCandidates.clearQuick();
    xcandidateFlags.clearQuick();
    auto* device = XgetProjectDevice();
    if (device == nullptr)
        return false;
    auto* manager = XPhysicalDeviceManager::getInstance();
    for (const auto& model : XgetSeriesModelNames())
        manager->XgetDeviceIDListByModel (model, xmappingCandidates);

    for (int index = 0; index < xmappingCandidates.size(); ++index)
    {
        const auto id = xmappingCandidates.getUnchecked (index);
        auto* physical = manager->XgetPhysicalDevice (id);
        // One flag is added per candidate, before the skip, so both arrays stay the same length
        // and share their indices.
        xcandidateFlags.add (physical != nullptr ? 1 : 0);
        if (physical == nullptr)
            continue;
        auto* proxy = physical->XgetProxy();
        juce::String text = physical->XgetDeviceName() + " (" + (proxy != nullptr ? proxy->XgetDeviceModelName() : juce::String())
                            + ") <" + XgetMacText (physical) + ">";
        if (! XisPhysicalDeviceOnline (physical))
            text << " [OFF]";
        // The index counts absent devices too: when candidate 0 is absent, candidate 1 still gets
        // XMENU_FIRST_CANDIDATE + 1.
        list.addItem (XMENU_FIRST_CANDIDATE + index, text, true, id == device->XgetMappedDeviceID());
    }
    return ! xmappingCandidates.isEmpty();
}

void XSeriesDeviceGUIComponent::xaddSeriesMappingSubmenu (juce::PopupMenu& menu)
{
    juce::PopupMenu list;
    if (! xfillSeriesList (list))
        list.addItem (XMENU_NO_DEVICE, XgetUIText (kNoDeviceAvailable), false, false);
    menu.addSubMenu (XgetUIText (kMapPhysicalDevice), list, true);
    menu.addSeparator();
}

bool XSeriesDeviceGUIComponent::xperformSeriesMappingAction (int actionId, XMappingFamily family)
{
    // Other ids return false, so the caller can try its own actions. With the first candidate at
    // 1000001, the range has room for 999999 candidates.
    if (actionId != XMENU_NO_DEVICE && (actionId < XMENU_FIRST_CANDIDATE || actionId > 1999999))
        return false;
    auto* device = XgetProjectDevice();
    return xperformMappingAction (actionId, family, false, [device] (juce::uint64 candidate) {
        return device != nullptr && device->XgetMappedDeviceID() == candidate;
    });
}
