/*
 * Defines the controller panel page as a container of the dorvan kind, registers it with the
 * object factory at static initialisation, and checks the element name before passing the load on
 * to the base container.
 */
#include "panels/XDorvanControlPanelContainer.h"
#include "core/object/XObjectFactory.h"
#include "panels/pages/XControlPanelKinds.h"

namespace
{
    const bool registeredDorvanControlPanelContainer
        = XObjectFactory::XregisterClass<XDorvanControlPanelContainer> (XClassKey::XDorvanControlPanelContainer);
}

XDorvanControlPanelContainer::XDorvanControlPanelContainer() : XControlPanelContainer (XControlPanelKinds::dorvan)
{
    juce::ignoreUnused (registeredDorvanControlPanelContainer);
}

bool XDorvanControlPanelContainer::XloadXML (const juce::XmlElement& element)
{
    if (! element.hasTagName ("DORVAN_PANEL") && ! element.hasTagName ("LUA_PANEL"))
        return false;
    return XControlPanelContainer::XloadXML (element);
}
