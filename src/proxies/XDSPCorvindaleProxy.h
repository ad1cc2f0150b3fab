#pragma once
#include "proxies/XDSPProxy.h"

class XCorvindaleService;
class XDSPCorvindaleParameterID;

// The parameter proxy of the maker's Corvindale processors (parameter ids of
// class XDSPCorvindaleParameterID, object type 310004): a write is an HTTP
// request of the Corvindale service with the control path and the value's
// integer; a read asks the control path and keeps the reply text as the
// value. The device record comes from the Corvindale proxy manager and is
// cached until the DSP proxy manager makes the proxy forget it.
class XDSPCorvindaleProxy : public XDSPProxy
{
public:
    XDSPCorvindaleProxy();
    ~XDSPCorvindaleProxy() override;

    // Use count 0; keeps a copy of a Corvindale id and looks its device
    // record up; any other id is refused with a line.
    void XinitializeDSPProxyObject (const XDSPParameterID* parameterId) override;
    // The cached record, else the one the Corvindale proxy manager holds for
    // the device (cached when found), else null.
    XDeviceID* XobtainDeviceID() override;
    void XclearDeviceID() override { deviceRecord = nullptr; }

    // No command text exists for these devices: the text is emptied, with a
    // line when the id or the device record is missing.
    void XobtainDSPWriteCommandString (const juce::var& value, juce::String& text) override;
    void XobtainDSPReadCommandString (juce::String& text) override;

    // The service the proxies send through (tests: one of their own; null:
    // the process-wide one again).
    static XCorvindaleService* XgetService();
    static void xuseServiceForTests (XCorvindaleService* service);

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;

private:
    const XDSPCorvindaleParameterID* xownId() const;

    int unused = 0;
    juce::CriticalSection sendLock;   // held while a request goes to the device
};
