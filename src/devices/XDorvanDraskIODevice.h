#pragma once
#include "devices/XDorvanDSPDevice.h"

// The wall-panel IO unit of the main family: a main-family DSP device whose
// default schematic is smaller (the template, the model's limits and the
// network audio card; no network logic or voltage card and no preset
// trigger). Views test an object for this class to recognise the unit.
class XDorvanDraskIODevice : public XDorvanDSPDevice
{
public:
    using XDorvanDSPDevice::XDorvanDSPDevice;

    XBaseObject* XcreateDefaultChild() override;
};
