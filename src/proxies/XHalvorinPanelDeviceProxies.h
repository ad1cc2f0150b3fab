#pragma once
#include "proxies/XHalvorinDeviceProxy.h"

// The proxies of the older family's four control-device kinds. Each is an
// XHalvorinDeviceProxy that adds one upload (the panel or site configuration)
// by remote command: the touch panel (object type 300004), the PC control
// panel (300005), the site manager (300008) and the mini control panel
// (300003).
class XHalvorinTouchDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XHalvorinTouchDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity) {}
};

class XHalvorinPCDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XHalvorinPCDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity) {}
};

class XHalvorinSMDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XHalvorinSMDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity) {}
};

class XHalvorinMiniDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XHalvorinMiniDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity) {}
};
