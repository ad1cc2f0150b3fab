#pragma once
#include "proxies/XDorvanDSPDeviceProxy.h"

// The online proxy of the current family's wall-panel I/O devices (object
// type 300013): a DSP proxy whose device runs a fixed processing netlist
// unless a design was pushed to it.
class XDorvanDraskIODeviceProxy : public XDorvanDSPDeviceProxy
{
public:
    explicit XDorvanDraskIODeviceProxy (XDeviceID* identity);
    ~XDorvanDraskIODeviceProxy() override;
};
