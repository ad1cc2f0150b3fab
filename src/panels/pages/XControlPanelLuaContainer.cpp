/*
 * Supplies the page class for Lua drivers, registered with the object factory during static
 * initialisation, and gathers the names its controls use. One list travels through the driver's
 * Lua pages, each adding what is not yet there, and ends as the driver's panel summary.
 */
#include "panels/pages/XControlPanelLuaContainer.h"
#include "core/object/XObjectFactory.h"
#include "panels/XControlBaseComponent.h"
#include "panels/pages/XControlPanelKinds.h"
#include "project/XLuaDriverContainer.h"
#include "protocols/generic/XDSPGenericParameterID.h"

namespace
{
    const bool registeredControlPanelLuaContainer = XObjectFactory::XregisterClass<XControlPanelLuaContainer> (XClassKey::XControlPanelLuaContainer);
}

XControlPanelLuaContainer::XControlPanelLuaContainer() : XControlPanelContainer (XControlPanelKinds::lua)
{
    juce::ignoreUnused (registeredControlPanelLuaContainer);
}

// The list may already hold names from other pages but must arrive sorted, because each name is
// inserted before the first larger one. "Level" goes between "Gain" and "Mute".
void XControlPanelLuaContainer::XcollectLuaUINames (juce::StringArray& sortedNames) const
{
    for (auto* child : XgetChildren())
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (child);
        if (control == nullptr || ! control->XisLuaDriverKind())
            continue;
        auto* generic = dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstParameterID());
        juce::String name;
        if (generic == nullptr || ! generic->XgetKeyStringValue (0, name) || name.isEmpty() || sortedNames.contains (name))
            continue;
        int at = 0;
        while (at < sortedNames.size() && sortedNames[at].compare (name) < 0)
            ++at;
        sortedNames.insert (at, name);
    }
}

void XControlPanelLuaContainer::XupdateAvailableUINames (XLuaDriverContainer& driver)
{
    juce::StringArray names;
    for (auto* child : driver.XgetChildren())
        if (auto* page = dynamic_cast<XControlPanelLuaContainer*> (child))
            page->XcollectLuaUINames (names);
    // One name per line; without names the summary is set to an empty text, replacing the previous
    // one.
    juce::String text;
    for (const auto& name : names)
        text << name << "\n";
    driver.XsetPanelSummary (text);
}
