#include "panels/XDorvanControlPanelContainer.h"
#include "core/object/XObjectFactory.h"
#include "panels/pages/XControlPanelKinds.h"

namespace
{
    const bool registered
        = XObjectFactory::XregisterClass<XDorvanControlPanelContainer> (XClassKey::XDorvanControlPanelContainer);
}

XDorvanControlPanelContainer::XDorvanControlPanelContainer() : XControlPanelContainer (XControlPanelKinds::dorvan)
{
    juce::ignoreUnused (registered);
}

bool XDorvanControlPanelContainer::XloadXML (const juce::XmlElement& element)
{
    if (! element.hasTagName ("DORVAN_PANEL") && ! element.hasTagName ("LUA_PANEL"))
        return false;
    return XControlPanelContainer::XloadXML (element);
}
