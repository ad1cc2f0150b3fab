#pragma once
#include "proxies/XDeviceProxy.h"

class XObjectDefinition;

// The online proxy of a Corvindale (HTTP-controlled) device: a device proxy
// with the definition of its model, set by the proxy manager after creation.
class XCorvindaleDeviceProxy : public XDeviceProxy
{
public:
    explicit XCorvindaleDeviceProxy (XDeviceID* identity) : XDeviceProxy (identity) {}

    // Not owned; the definition libraries keep it. Null until set.
    void XsetDeviceDefinition (XObjectDefinition* definition) { xdefinition = definition; }
    XObjectDefinition* XgetDeviceDefinition() const { return xdefinition; }

private:
    XObjectDefinition* xdefinition = nullptr;
};

// The online proxy of a Corvindale DSP processor (object type 300016).
class XCorvindaleDSPDeviceProxy : public XCorvindaleDeviceProxy
{
public:
    explicit XCorvindaleDSPDeviceProxy (XDeviceID* identity) : XCorvindaleDeviceProxy (identity) {}
};
