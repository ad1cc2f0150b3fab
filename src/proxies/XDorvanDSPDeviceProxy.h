#pragma once
#include "proxies/XDorvanDeviceProxy.h"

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

private:
    juce::CriticalSection xcurrentValueLock;
};
