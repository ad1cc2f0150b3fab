#pragma once
#include "ui/views/XNVHalvorinDeviceGUIComponent.h"

// The network-view tiles of the older family's panels: the family tile under
// a view id of their own (mini panel 410003, touch panel 410004, PC panel
// 410005, site manager 410006). They add nothing.
template <int ViewId>
class XNVHalvorinPanelDeviceGUIComponent : public XNVHalvorinDeviceGUIComponent
{
public:
    static constexpr int XVIEW_ID = ViewId;
    using XNVHalvorinDeviceGUIComponent::XNVHalvorinDeviceGUIComponent;
};

class XNVHalvorinMiniDeviceGUIComponent : public XNVHalvorinPanelDeviceGUIComponent<410003>
{
public:
    using XNVHalvorinPanelDeviceGUIComponent::XNVHalvorinPanelDeviceGUIComponent;
};

class XNVHalvorinTouchDeviceGUIComponent : public XNVHalvorinPanelDeviceGUIComponent<410004>
{
public:
    using XNVHalvorinPanelDeviceGUIComponent::XNVHalvorinPanelDeviceGUIComponent;
};

class XNVHalvorinPCDeviceGUIComponent : public XNVHalvorinPanelDeviceGUIComponent<410005>
{
public:
    using XNVHalvorinPanelDeviceGUIComponent::XNVHalvorinPanelDeviceGUIComponent;
};

class XNVHalvorinSMDeviceGUIComponent : public XNVHalvorinPanelDeviceGUIComponent<410006>
{
public:
    using XNVHalvorinPanelDeviceGUIComponent::XNVHalvorinPanelDeviceGUIComponent;
};
