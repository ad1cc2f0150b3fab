#pragma once
// An older-family device whose proxy reports a USB firmware load as its
// worker does (status text, progress, busy flag, then the action message the
// device turns into its listeners' report), for the USB recovery dialog.
#include "devices/XHalvorinPhysicalDevice.h"
#include "records/XHalvorinDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"

namespace usbdialogtest
{
    class USBLoadProxy : public morixtest::fakes::FakeHalvorinDeviceProxy
    {
    public:
        USBLoadProxy() : FakeProxy (makeRecord()) {}

        void begin() { xbeginUSBUpgrade(); }
        void end() { xendUSBUpgrade(); }
        // A step of the load: its status text and progress, reported as progress.
        void step (int messageId, double progress) { xsetUSBStatus (messageId, progress, XACTION_USB_STATUS); }
        // The end: busy cleared, then success or failure reported.
        void finish (bool succeeded, int messageId, double progress)
        {
            xendUSBUpgrade();
            xsetUSBStatus (messageId, progress, succeeded ? XACTION_USB_DONE : XACTION_USB_FAILED);
        }

    private:
        static XHalvorinDeviceID* makeRecord()
        {
            auto* record = new XHalvorinDeviceID();
            record->XsetDeviceID (0x5566778899ull);
            record->XsetName ("Lobby");
            return record;
        }
    };

    struct USBDevice
    {
        USBDevice()
        {
            proxy.XobjectInitialize();
            device = std::make_unique<XHalvorinPhysicalDevice> (&proxy);
            device->XobjectInitialize();
        }
        USBLoadProxy proxy;
        std::unique_ptr<XHalvorinPhysicalDevice> device;
    };
}
