#pragma once
#include "proxies/XKelpoDeviceProxy.h"

// The online proxy of the Temra wall panel of the Drask wall-panel I/O line
// (object type 300015); it takes over the Kelpo panel push.
class XDraskTemraDeviceProxy : public XKelpoDeviceProxy
{
public:
    explicit XDraskTemraDeviceProxy (XDeviceID* identity);
    ~XDraskTemraDeviceProxy() override;
};
