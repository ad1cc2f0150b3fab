#pragma once
#include "proxies/XDeviceSchematicCopy.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"

// The online proxy of an older-family DSP processor (object type 300002).
// It keeps what it read of the design stored on the device: the schematic
// (with a text), the preset set and the netlist (null until read).
class XHalvorinDSPDeviceProxy : public XHalvorinDeviceProxy
{
public:
    explicit XHalvorinDSPDeviceProxy (XDeviceID* identity);
    ~XHalvorinDSPDeviceProxy() override;

    XDeviceSchematicCopy& XgetDeviceSchematic() { return xschematic; }
    const XDeviceSchematicCopy& XgetDeviceSchematic() const { return xschematic; }
    void XsetDevicePresets (XDSPHalvorinPreset* presets);
    XDSPHalvorinPreset::Ptr XgetDevicePresets() const;
    void XsetDeviceNetlist (XDSPHalvorinNetlist* netlist);
    XDSPHalvorinNetlist::Ptr XgetDeviceNetlist() const;

private:
    XDeviceSchematicCopy xschematic;
    mutable juce::CriticalSection xdesignLock;   // the two pointers below
    XDSPHalvorinPreset::Ptr xpresets;
    XDSPHalvorinNetlist::Ptr xnetlist;
};
