// The Dante side of a card-based device's design push: the network-audio
// points of the design hold the channel names and subscriptions the mapped
// device should carry; what differs is asked of the physical device.
#include "devices/XDorvanBaseDevice.h"
#include "devices/XDevicePointLabels.h"
#include "devices/XPhysicalDevice.h"
#include "model/XLink.h"
#include "model/XSystemIOKinds.h"

namespace
{
    // The name a point stands for on the network: its label, else its default label.
    juce::String danteNameOf (const XIO& point)
    {
        return point.XgetLabel().isNotEmpty() ? point.XgetLabel() : point.XgetDefaultLabel();
    }

    // "<transmit channel>@<device>" for an input fed by another device's
    // network-audio output; empty when nothing on the network feeds it.
    juce::String wantedConnectionOf (XIO& input)
    {
        auto* link = input.XgetInputLink();
        auto* source = link != nullptr ? link->XgetSourcePoint() : nullptr;
        if (dynamic_cast<XSystemNetworkAudioIO*> (source) == nullptr)
            return {};
        auto* sourceDevice = dynamic_cast<XBaseDevice*> (link->XgetSourceComponent());
        if (sourceDevice == nullptr)
            return {};
        const auto deviceName = sourceDevice->XgetDanteDeviceName();
        if (deviceName.isEmpty())
            return {};
        return danteNameOf (*source) + "@" + deviceName;
    }
}

// Only the channels the device reports are asked for.
void XDorvanBaseDevice::xwriteDanteChannels()
{
    auto* device = XgetMappedPhysicalDevice();
    if (! XisDanteCapable (device))
        return;

    const int transmitCount = device->XgetDanteNumOutputs();
    for (int i = 0; i < XgetNumberOfOutputs(); ++i)
    {
        auto* point = XgetOutputPoint (i);
        const int channel = XDevicePointLabels::XdanteChannelOf (point, transmitCount);
        if (channel < 0 || channel >= transmitCount)
            continue;
        const auto name = danteNameOf (*point);
        if (name != device->XgetDanteTransmitChannelName (channel))
            device->XsetDanteTransmitChannelName (channel, name);
        // A transmitter something listens to must be on.
        if (! point->XgetOutputLinks().isEmpty() && ! device->XgetDanteTransmitChannelEnableState (channel))
            device->XsetDanteTransmitChannelEnable (channel, true);
    }

    const int receiveCount = device->XgetDanteNumInputs();
    for (int i = 0; i < XgetNumberOfInputs(); ++i)
    {
        auto* point = XgetInputPoint (i);
        const int channel = XDevicePointLabels::XdanteChannelOf (point, receiveCount);
        if (channel < 0 || channel >= receiveCount)
            continue;
        const auto name = danteNameOf (*point);
        if (name != device->XgetDanteReceiveChannelName (channel))
            device->XsetDanteReceiveChannelName (channel, name);

        const auto wanted = wantedConnectionOf (*point);
        const auto current = device->XgetDanteReceiveConnectionName (channel);
        if (wanted.isEmpty())
        {
            if (current.isNotEmpty())
                device->XremoveDanteReceiveSubscription (channel);
        }
        else if (wanted != current)
        {
            device->XsetDanteReceiveSubscription (channel, wanted);
        }
    }
}

bool XDorvanBaseDevice::XprepareDanteTransmitters (juce::String& errorText, int& status)
{
    juce::ignoreUnused (errorText, status);
    xwriteDanteChannels();
    return true;
}

bool XDorvanBaseDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                           juce::uint8 mode, juce::uint8 keepDante, juce::String& errorText)
{
    juce::ignoreUnused (pushedDevices, mode, errorText);
    if (keepDante == 0)
        xwriteDanteChannels();
    return true;
}

bool XDorvanBaseDevice::XcheckDeviceReady (int& level, juce::String& message)
{
    juce::ignoreUnused (level, message);
    xwriteDanteChannels();
    return true;
}
