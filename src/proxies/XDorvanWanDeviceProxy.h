#pragma once
#include "proxies/XDorvanDeviceProxy.h"

// The proxy of a current-family device reached across a wide-area network
// rather than found by discovery (object type 300014). It behaves exactly as
// XDorvanDeviceProxy; its own class lets the rest of the system tell such a
// device apart. Its information is fetched on request with remote command 39
// (the device's control port, by address), and its REMOTE flag is read and
// set with XisRemoteDevice and XsetRemoteDevice.
class XDorvanWanDeviceProxy : public XDorvanDeviceProxy
{
public:
    explicit XDorvanWanDeviceProxy (XDeviceID* identity);
    ~XDorvanWanDeviceProxy() override;
};
