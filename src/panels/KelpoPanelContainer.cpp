/*
 * Registers the panel container with the object factory during static initialisation and narrows
 * the shared container to the kelpo element: XloadXML turns away other tag names before the base
 * class reads anything, and resource loads go straight to the base loader.
 */
#include "panels/KelpoPanelContainer.h"
#include "core/object/XObjectFactory.h"
#include "panels/pages/XControlPanelKinds.h"

namespace
{
    const bool registeredKelpoPanelContainer = XObjectFactory::XregisterClass<XKelpoPanelContainer> (XClassKey::KelpoPanelContainer);
}

XKelpoPanelContainer::XKelpoPanelContainer() : XControlPanelContainer (XControlPanelKinds::kelpo)
{
    juce::ignoreUnused (registeredKelpoPanelContainer);
}

bool XKelpoPanelContainer::XloadXML (const juce::XmlElement& element)
{
    if (! element.hasTagName (XControlPanelKinds::kelpo.element))
        return false;
    return XControlPanelContainer::XloadXML (element);
}

bool XKelpoPanelContainer::XloadContainerXMLFromResource (const juce::String& resourceName)
{
    return xloadFromResource (resourceName);
}
