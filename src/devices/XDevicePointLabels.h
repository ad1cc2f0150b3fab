#pragma once

class XConnectivityComponent;
class XIO;

// How a DSP device's points meet the IO modules of its schematic: a point is
// counted among the device's points of its own direction, either by its
// position or among the points of its own type.
namespace XDevicePointLabels
{
    // The point's position among the device's points of its direction and
    // type; -1 when it is not an input or output point of the device.
    int XindexAmongType (const XConnectivityComponent& device, const XIO* point);
    // The device's point that the module's point names: the one at the
    // module point's number (byType false) or the number-th of the module
    // point's type (byType true), in the module point's direction; none
    // otherwise.
    XIO* XfindPoint (const XConnectivityComponent& device, const XIO* modulePoint, bool byType);
}

namespace juce { class String; }

namespace XDevicePointLabels
{
    // The device's point that the module's point names (XfindPoint) takes the
    // label and the device sends a change message; false when there is none.
    bool XsetLabelFromModule (XConnectivityComponent& device, const XIO* modulePoint, bool byType,
                              const juce::String& label);
}

class XPhysicalDevice;

// The checks and updates of a project device's network-audio (Dante) points,
// shared by the card-based and the module-based devices.
namespace XDevicePointLabels
{
    // A network-audio output (type 2) of the device may not take an empty
    // label (message 224) nor the label another network-audio output shows,
    // its default label when it has none (message 225 and the label). True
    // (message untouched) for an accepted label and for every other point.
    bool XcheckDanteOutputLabel (const XConnectivityComponent& device, const XIO* point, const juce::String& label,
                                 juce::String& message);
    // The Dante channel of a network-audio point when it is at most count and
    // below the device's 128-entry tables; -1 otherwise.
    int XdanteChannelOf (const XIO* point, int count);
    // Labels the device's network-audio inputs from the mapped device's
    // receive names and its outputs from its transmit labels (the name when
    // a label is empty), and gives both channel counts. A device that is not
    // Dante-capable logs "<owner>::XupdateDanteIONamesFromPhysicalDevice: NON
    // Dante device called. Ignored" (level 2) and changes nothing.
    void XlabelFromDanteNames (XConnectivityComponent& device, XPhysicalDevice* mapped, int& receiveCount,
                               int& transmitCount, const char* owner);
}
