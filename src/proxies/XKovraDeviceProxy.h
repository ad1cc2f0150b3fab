#pragma once
#include "proxies/XDeviceProxy.h"

// The online proxy of a Kovra serial-to-Ethernet adapter (object type
// 300010). An adapter answers the discovery only every 10 s, so it keeps 10 s
// of grace on top of the offline tolerance.
class XKovraDeviceProxy : public XDeviceProxy
{
public:
    static constexpr int XONLINE_GRACE_SECONDS = 10;

    explicit XKovraDeviceProxy (XDeviceID* identity);
    ~XKovraDeviceProxy() override;
};
