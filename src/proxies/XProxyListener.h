#pragma once

class XBaseProxy;

// How the proxy managers tell their client (the physical device manager)
// that a device proxy was added, is being removed, or changed. Each handler
// gets the proxy and converts it to the device proxy it expects. Called on
// the thread that reported the device.
class XProxyListener
{
public:
    virtual ~XProxyListener() = default;

    virtual void XproxyAddedHandler (XBaseProxy* proxy) = 0;
    virtual void xremoveDevice (XBaseProxy* proxy) = 0;
    virtual void XproxyUpdatedHandler (XBaseProxy* proxy) = 0;
};
