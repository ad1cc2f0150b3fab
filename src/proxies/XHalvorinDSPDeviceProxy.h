#pragma once
#include "proxies/XHalvorinDeviceProxy.h"

// The online proxy of an older-family DSP processor (object type 300002).
class XHalvorinDSPDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XHalvorinDSPDeviceProxy (XDeviceID* identity);
    ~XHalvorinDSPDeviceProxy() override;
};
