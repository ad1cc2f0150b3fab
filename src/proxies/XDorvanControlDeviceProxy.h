#pragma once
#include "proxies/XHalvorinDeviceProxy.h"

// The online proxy of a current-family control device (object type 300009).
// Although of the current family it speaks the older family's protocol, so
// it derives from the older family's proxy; its record is an XHalvorinDeviceID.
class XDorvanControlDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XDorvanControlDeviceProxy (XDeviceID* identity);
    ~XDorvanControlDeviceProxy() override;
};
