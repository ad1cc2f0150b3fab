#pragma once
#include "proxies/XDorvanDeviceProxy.h"

// The online proxy of a Kelpo wall controller (object type 300012): a
// current-family device without DSP that takes a control-panel
// configuration. The Temra wall panel's proxy derives from it.
class XKelpoDeviceProxy : public XDorvanDeviceProxy
{
public:
    explicit XKelpoDeviceProxy (XDeviceID* identity);
    ~XKelpoDeviceProxy() override;
};
