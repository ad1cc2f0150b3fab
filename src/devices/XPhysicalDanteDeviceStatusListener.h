#pragma once
#include "core/Juce.h"

class XPhysicalDevice;

// What a physical device tells the objects that follow its Dante interface
// (the project devices mapped to it, the Dante views). Every operation does
// nothing by default; they are called on the message thread, each list from
// its last listener to its first.
//
// "variant" tells a change reported with the lower-case message letter
// (false) from one reported with the upper-case letter (true).
class XPhysicalDanteDeviceStatusListener
{
public:
    virtual ~XPhysicalDanteDeviceStatusListener() = default;

    virtual void XdanteDeviceInfoChanged (const juce::String& name, const juce::String& vendorName,
                                          const juce::String& modelName)
    {
        juce::ignoreUnused (name, vendorName, modelName);
    }
    virtual void XdanteInterfaceChanged (int interfaceCount, int interfaceIndex, const juce::String& macText,
                                         const juce::String& ipText)
    {
        juce::ignoreUnused (interfaceCount, interfaceIndex, macText, ipText);
    }
    virtual void XdanteOnlineStatusChanged (XPhysicalDevice* device, bool online) { juce::ignoreUnused (device, online); }
    virtual void XdanteInterfaceSpeedChanged (int interfaceIndex, bool alwaysFalse, int speed)
    {
        juce::ignoreUnused (interfaceIndex, alwaysFalse, speed);
    }
    // Only the refresh listeners of a device receive this one.
    virtual void XdanteInformationRefreshed() {}
    virtual void XdanteChannelCountChanged (int receiveCount, int transmitCount)
    {
        juce::ignoreUnused (receiveCount, transmitCount);
    }
    virtual void XdanteTransmitChannelNameChanged (bool variant, int channel, const juce::String& name)
    {
        juce::ignoreUnused (variant, channel, name);
    }
    virtual void XdanteTransmitChannelLabelChanged (bool variant, int channel, const juce::String& label)
    {
        juce::ignoreUnused (variant, channel, label);
    }
    virtual void XdanteTransmitChannelEnableChanged (bool variant, int channel, bool enabled)
    {
        juce::ignoreUnused (variant, channel, enabled);
    }
    virtual void XdanteTransmitChannelMuteChanged (bool variant, int channel, bool muted)
    {
        juce::ignoreUnused (variant, channel, muted);
    }
    virtual void XdanteTransmitChannelSamplingRateChanged (int channel, int rate) { juce::ignoreUnused (channel, rate); }
    virtual void XdanteReceiveChannelInfoChanged (bool variant, int channel, const juce::String& text)
    {
        juce::ignoreUnused (variant, channel, text);
    }
    virtual void XdanteReceiveChannelMuteChanged (bool variant, int channel, bool muted)
    {
        juce::ignoreUnused (variant, channel, muted);
    }
    virtual void XdanteReceiveChannelConnectionChanged (bool variant, int channel, const juce::String& connectionName)
    {
        juce::ignoreUnused (variant, channel, connectionName);
    }
    virtual void XdanteReceiveChannelSamplingRateChanged (int channel, int rate) { juce::ignoreUnused (channel, rate); }
};
