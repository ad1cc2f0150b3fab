#pragma once
#include "panels/XControlPanelContainer.h"

// The wall controller's panel page (KELPO_PANEL, object type 130023): made
// by the factory with the Kelpo or Temra device that owns it as parent, read
// from a KELPO_PANEL element and written as one. A new device fills its page
// from the embedded panel template its device definition names (the
// 32-item "KelpoPanel.xml").
class XKelpoPanelContainer : public XControlPanelContainer
{
public:
    static constexpr int XOBJECT_ID = 130023;

    XKelpoPanelContainer();

    // False (nothing read) for an element of another name; otherwise the
    // container's own load.
    bool XloadXML (const juce::XmlElement& element) override;
    // Loads the page from the KELPO_PANEL element of the named embedded
    // resource (the root itself or its child). A file name such as
    // "Kelpo-Panel.v1.xml" finds the resource "Kelpo_Panel_v1_xml". False
    // with a level-1 line when the resource is missing, does not parse or
    // holds no KELPO_PANEL element; false when the element does not load.
    bool XloadContainerXMLFromResource (const juce::String& resourceName) override;
};
