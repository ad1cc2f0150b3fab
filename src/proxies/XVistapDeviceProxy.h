#pragma once
#include "proxies/XDorvanDeviceProxy.h"

class XBernowFirmware;

// The online proxy of a Vistap touch panel (object type 300011): a
// current-family device without DSP that takes a control-panel configuration.
class XVistapDeviceProxy : public XDorvanDeviceProxy
{
public:
    explicit XVistapDeviceProxy (XDeviceID* identity);
    ~XVistapDeviceProxy() override;

    // Queues remote command 23 with the image as its one argument (the queued
    // command holds its own reference). A missing image: false, nothing
    // changed. When it cannot be queued: message 214 in the error, false.
    bool XstartFirmwareUpgrade (XBernowFirmware* image, juce::String& error);
};
