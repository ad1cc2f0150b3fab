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
    // The title of the unit's parameter panel, which a double click on its
    // tile opens; empty (no panel) unless a model gives one.
    virtual juce::String XgetParameterPanelTitle() const { return {}; }
};
