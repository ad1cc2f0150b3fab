#pragma once

class XNVDeviceGUIComponent;
class XPhysicalDevice;

// What a network-view tile asks of the network view (which implements it).
// Every operation does nothing by default. A tile calls its listeners from the
// last added to the first, on the message thread.
class XNVDeviceGUIComponentListener
{
public:
    virtual ~XNVDeviceGUIComponentListener() = default;

    // The user asked to remove an offline device.
    virtual void XdeviceRemoveRequestHandler (XNVDeviceGUIComponent* tile) { (void) tile; }
    // The user asked to open the device's control panel; x and y are the
    // tile's position on the canvas.
    virtual void XdeviceOpenPanelRequestHandler (XPhysicalDevice* device, int x, int y) { (void) device; (void) x; (void) y; }
    // The Identify button was pressed.
    virtual void XdeviceIdentifyRequestHandler (XPhysicalDevice* device) { (void) device; }
    // The second open request (the wall-panel I/O tile's button), with the
    // arguments of the first.
    virtual void XdeviceOpenRequest2Handler (XPhysicalDevice* device, int x, int y) { (void) device; (void) x; (void) y; }
};
