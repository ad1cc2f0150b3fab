/*
 * Adds a bus id, a resource name and an id suffix to the common page container. The suffix is
 * derived text: the constructor, a load and an accepted id change each rebuild it from the id
 * through the same method, so new code that changes the id must call it too. Loading and writing
 * attributes let the base class go first and stop if it fails.
 */
#include "panels/XControlPanelCANContainer.h"
#include "core/object/XObjectFactory.h"
#include "model/XModelXml.h"
#include "panels/pages/XControlPanelKinds.h"

namespace
{
    const bool registeredControlPanelCANContainer = XObjectFactory::XregisterClass<XControlPanelCANContainer> (XClassKey::XControlPanelCANContainer);
}

XControlPanelCANContainer::XControlPanelCANContainer() : XControlPanelContainer (XControlPanelKinds::can)
{
    juce::ignoreUnused (registeredControlPanelCANContainer);
    XupdateBusIDSuffix();
}

juce::uint16 XControlPanelCANContainer::XgetDeviceNumber() const
{
    // The walk starts at the parent, so the page itself is not asked, and the nearest component
    // with a nonzero id wins. The cast keeps the low 16 bits: 65537 would come back as 1.
    for (auto* parent = XgetParent(); parent != nullptr; parent = parent->XgetParent())
        if (auto* component = dynamic_cast<XComponent*> (parent))
            if (const int id = component->XgetOwnerDeviceID(); id != 0)
                return (juce::uint16) id;
    return 0;
}

bool XControlPanelCANContainer::XsetBusID (juce::uint8 busId)
{
    if (busId > kHighestBusID)
        return false;
    xbusID = busId;
    XupdateBusIDSuffix();
    XsetName (XgetName().replace (xsuffix, {}) + xsuffix);
    return true;
}

void XControlPanelCANContainer::XupdateBusIDSuffix()
{
    xsuffix = " (ID:" + juce::String ((int) xbusID) + ")";
}

bool XControlPanelCANContainer::XloadContainerXMLFromResource (const juce::String& resourceName)
{
    return xloadFromResource (resourceName);
}

bool XControlPanelCANContainer::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XControlPanelContainer::XloadXMLAttribute (element))
        return false;
    xbusID = (juce::uint8) XModelXml::XreadInt (element, "BUS_ID", 0);
    xresource = element.getStringAttribute ("RESOURCE");
    // Must follow the read of BUS_ID, from which the suffix is built; the name stays as the base
    // load left it.
    XupdateBusIDSuffix();
    return true;
}

bool XControlPanelCANContainer::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    // RESOURCE is escaped: a quote in a hand-edited template name would break the file.
    return XControlPanelContainer::XwriteXMLAttributes (out, optionValue, optionFlag)
        && XModelXml::XwriteAttribute (out, "BUS_ID", (int) xbusID) && XModelXml::XwriteEscapedAttribute (out, "RESOURCE", xresource);
}

bool XControlPanelCANContainer::XfillHardwarePanelBuffer (juce::HashMap<int, juce::int64>*, juce::HashMap<int, juce::int64>*,
                                                          juce::HashMap<int, XDSPGenericParameterID*>*, juce::HashMap<int, int>*,
                                                          XHalvorinMiniPanelConfig*, int&, juce::String&)
{
    return true;
}
