#pragma once
#include "ui/views/XDeviceGUIComponent.h"

// The project tiles that add nothing to the tile base: the base popup items
// only, no mapping submenu, the base paint.

// A 3rd-party device (view id 400010).
class X3rdPartyDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
};

// A serial-to-Ethernet adapter (400011).
class XKovraDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
};

// A generic-protocol device (400012).
class XGenericDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
};
