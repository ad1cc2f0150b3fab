#pragma once
#include "panels/XControlPanelContainer.h"

// The main family's controller panel page (DORVAN_PANEL, object type 130020):
// made by the factory with the device that owns it as parent, read from a
// DORVAN_PANEL element (or a LUA_PANEL element of a Lua driver's panel
// file) and written as DORVAN_PANEL. Its component name is the panel name.
// It takes the background rows (154 "BG Color", 155 "BG Image").
class XDorvanControlPanelContainer : public XControlPanelContainer
{
public:
    static constexpr int XOBJECT_ID = 130020;

    XDorvanControlPanelContainer();

    // False (nothing read) for an element of another name; otherwise the
    // container's own load.
    bool XloadXML (const juce::XmlElement& element) override;
};
