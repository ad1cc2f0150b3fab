#pragma once
#include "proxies/XDeviceSchematicCopy.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "records/XDSPDorvanPreset.h"
#include <atomic>

// The online proxy of a current-family DSP processor (object type 300007):
// the design push, online check, definition cache and firmware of the
// family's processors run through it. The wall-panel I/O proxy
// (XDorvanDraskIODeviceProxy) derives from it.
class XDorvanDSPDeviceProxy : public XDorvanDeviceProxy
{
public:
    explicit XDorvanDSPDeviceProxy (XDeviceID* identity);
    ~XDorvanDSPDeviceProxy() override;

    // Held for the whole of a current-value read; the proxy manager takes
    // and releases it to wait until a running read has ended.
    juce::CriticalSection& XgetCurrentValueLock() { return xcurrentValueLock; }

    // What the proxy read of the design stored on the device: its schematic
    // (with a text) and its preset set (null until read), and a flag byte.
    XDeviceSchematicCopy& XgetDeviceSchematic() { return xschematic; }
    const XDeviceSchematicCopy& XgetDeviceSchematic() const { return xschematic; }
    void XsetDevicePresets (XDSPDorvanPreset* presets);
    XDSPDorvanPreset::Ptr XgetDevicePresets() const;
    void XsetFlagByte (juce::uint8 flag) { xflagByte = flag; }
    juce::uint8 XgetFlagByte() const { return xflagByte.load(); }

private:
    juce::CriticalSection xcurrentValueLock;
    XDeviceSchematicCopy xschematic;
    mutable juce::CriticalSection xpresetLock;   // the preset set's pointer
    XDSPDorvanPreset::Ptr xpresets;
    std::atomic<juce::uint8> xflagByte { 0 };
};
