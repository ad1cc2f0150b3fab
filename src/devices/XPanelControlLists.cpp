/*
 * Walks the controls on an owner's panels and gathers protocol ids from them, and keeps one stored
 * list of installed drivers that is read from and written to the project XML. The collecting
 * methods and the remapping share xforEachControl and differ only in what they do with a control.
 * The stored list does not follow the controls by itself: it changes through
 * XupdateInstalledDrivers, a read, an added id or a clear.
 */
#include "devices/XPanelControlLists.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "panels/XControlBaseComponent.h"
#include "project/XBaseContainer.h"
#include "protocols/generic/XDSPGenericParameterID.h"

// The owner is held by reference and asked for its children at each walk, so it must outlive this
// object.
XPanelControlLists::XPanelControlLists (const XBaseContainer& owner, std::function<bool (const XBaseObject&)> isPanel)
    : xowner (owner), xisPanel (std::move (isPanel))
{
}

void XPanelControlLists::xforEachControl (const std::function<void (XControlBaseComponent&)>& call) const
{
    // Two levels are walked: the owner's direct children that the predicate accepts, then their
    // direct children. A control nested deeper is not reached.
    for (auto* child : xowner.XgetChildren())
        if (child != nullptr && xisPanel (*child))
            if (auto* panel = dynamic_cast<XBaseContainer*> (child))
                for (auto* item : panel->XgetChildren())
                    if (auto* control = dynamic_cast<XControlBaseComponent*> (item))
                        call (*control);
}

void XPanelControlLists::XupdateInstalledDrivers()
{
    xinstalledDrivers.clear();
    XcollectLuaDriverIDs (xinstalledDrivers);
}

void XPanelControlLists::XmergeInstalledDrivers (juce::Array<int>& list) const
{
    for (auto id : xinstalledDrivers)
        list.addIfNotAlreadyThere (id);
}

juce::String XPanelControlLists::XinstalledDriverText() const
{
    juce::Array<int> drivers;
    // Merging into a fresh array drops repeated ids: a stored list of 7, 7, 9 gives the text "7
    // 9".
    XmergeInstalledDrivers (drivers);
    juce::StringArray texts;
    for (auto id : drivers)
        texts.add (juce::String (id));
    return texts.joinIntoString (" ");
}

void XPanelControlLists::XcollectLuaDriverIDs (juce::Array<int>& list) const
{
    xforEachControl ([&list] (XControlBaseComponent& control)
    {
        // The cache holds the protocol id, so a control of the right kind without one is skipped.
        if (control.XgetBindingKind() == XControlBaseComponent::XKIND_LUA_DRIVER && control.XgetGenericCache() != nullptr)
            list.addIfNotAlreadyThere (control.XgetGenericCache()->XgetProtocolID());
    });
}

void XPanelControlLists::XcollectGenericProtocolIDs (juce::Array<int>& list) const
{
    xforEachControl ([&list] (XControlBaseComponent& control)
    {
        if (control.XgetBindingKind() == XControlBaseComponent::XKIND_GENERIC && control.XgetGenericCache() != nullptr)
            list.addIfNotAlreadyThere (control.XgetGenericCache()->XgetProtocolID());
    });
}

void XPanelControlLists::XremapGenericProtocolIDs (const std::map<juce::uint16, int>& ids)
{
    xforEachControl ([&ids] (XControlBaseComponent& control) { control.XlookupGenericParameter (ids); });
}

void XPanelControlLists::xreadInstalledDrivers (const juce::XmlElement& element)
{
    // Reading replaces the list. Ids are then added as they come, repeats included; merging
    // filters those out, while xwriteInstalledDrivers writes them back as they stand.
    xinstalledDrivers.clear();
    juce::StringArray tokens;
    tokens.addTokens (element.getStringAttribute ("INSTALLED_DRIVERS"), " \n\r\t", "");
    for (const auto& token : tokens)
        xinstalledDrivers.add (XUtility::XreadLeadingInteger (token));
}

bool XPanelControlLists::xwriteInstalledDrivers (juce::OutputStream& out) const
{
    // An empty list is a success, so a caller that stops on false goes on writing.
    if (xinstalledDrivers.isEmpty())
        return true;
    juce::StringArray ids;
    for (auto id : xinstalledDrivers)
        ids.add (juce::String (id));
    return XModelXml::XwriteAttribute (out, "INSTALLED_DRIVERS", ids.joinIntoString (" "));
}
