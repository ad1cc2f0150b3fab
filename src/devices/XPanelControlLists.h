#pragma once
#include <juce_core/juce_core.h>
#include <functional>
#include <map>

class XBaseContainer;
class XBaseObject;
class XControlBaseComponent;

// The lists a device that carries control panels keeps of its controls: the
// Lua drivers they need installed (INSTALLED_DRIVERS), the generic protocols
// they address, and the remapping of their generic parameters when protocol
// ids change. The device names which of its children are panels; every
// control of every such child, in order, is walked.
//
// Message thread only.
class XPanelControlLists
{
public:
    virtual ~XPanelControlLists() = default;

    // The installed list made anew from the controls bound to Lua drivers.
    void XupdateInstalledDrivers();
    // Adds the installed drivers not yet in the list.
    void XmergeInstalledDrivers (juce::Array<int>& list) const;
    void XaddInstalledDriver (int id) { xinstalledDrivers.addIfNotAlreadyThere (id); }
    void XclearInstalledDrivers() { xinstalledDrivers.clear(); }
    const juce::Array<int>& XgetInstalledDrivers() const { return xinstalledDrivers; }
    // The installed drivers' ids joined by blanks, the text a push hands the device.
    juce::String XinstalledDriverText() const;
    // The protocol ids of the controls bound to Lua drivers, each once.
    void XcollectLuaDriverIDs (juce::Array<int>& list) const;
    // The protocol ids of the controls bound to generic protocols, each once.
    void XcollectGenericProtocolIDs (juce::Array<int>& list) const;
    // Every control looks its generic parameter up again under the new ids.
    void XremapGenericProtocolIDs (const std::map<juce::uint16, int>& ids);

protected:
    XPanelControlLists (const XBaseContainer& owner, std::function<bool (const XBaseObject&)> isPanel);

    // Each control of each panel child, in order.
    void xforEachControl (const std::function<void (XControlBaseComponent&)>& call) const;
    // INSTALLED_DRIVERS: decimal ids separated by blanks, line breaks or tabs;
    // an absent attribute leaves the list empty.
    void xreadInstalledDrivers (const juce::XmlElement& element);
    // The attribute with the ids joined by blanks; nothing when the list is empty.
    bool xwriteInstalledDrivers (juce::OutputStream& out) const;

    juce::Array<int> xinstalledDrivers;

private:
    const XBaseContainer& xowner;
    std::function<bool (const XBaseObject&)> xisPanel;
};
