// The Dante side of a card-based device's design push: the network-audio
// points of the design hold the channel names and subscriptions the mapped
// device should carry; what differs is asked of the physical device.
#include "devices/XDorvanBaseDevice.h"
#include "devices/XDevicePointLabels.h"
#include "devices/XPhysicalDevice.h"
#include "model/XLink.h"
#include "model/XSystemIOKinds.h"
#include "core/util/XUtility.h"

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

namespace
{
    // Asks the mapped device for every Dante channel setting of the design that
    // differs; only the channels the device reports are asked for. The number
    // of requests made is returned when none of them can leave for the device
    // (no Dante control protocol), else 0.
    int writeDanteChannels (XDorvanBaseDevice& design)
    {
        auto* device = design.XgetMappedPhysicalDevice();
        if (! XBaseDevice::XisDanteCapable (device))
            return 0;
        int requests = 0;

        const int transmitCount = device->XgetDanteNumOutputs();
        for (int i = 0; i < design.XgetNumberOfOutputs(); ++i)
        {
            auto* point = design.XgetOutputPoint (i);
            const int channel = XDevicePointLabels::XdanteChannelOf (point, transmitCount);
            if (channel < 0 || channel >= transmitCount)
                continue;
            const auto name = danteNameOf (*point);
            if (name != device->XgetDanteTransmitChannelName (channel))
            {
                device->XsetDanteTransmitChannelName (channel, name);
                ++requests;
            }
            // A transmitter something listens to must be on.
            if (! point->XgetOutputLinks().isEmpty() && ! device->XgetDanteTransmitChannelEnableState (channel))
            {
                device->XsetDanteTransmitChannelEnable (channel, true);
                ++requests;
            }
        }

        const int receiveCount = device->XgetDanteNumInputs();
        for (int i = 0; i < design.XgetNumberOfInputs(); ++i)
        {
            auto* point = design.XgetInputPoint (i);
            const int channel = XDevicePointLabels::XdanteChannelOf (point, receiveCount);
            if (channel < 0 || channel >= receiveCount)
                continue;
            const auto name = danteNameOf (*point);
            if (name != device->XgetDanteReceiveChannelName (channel))
            {
                device->XsetDanteReceiveChannelName (channel, name);
                ++requests;
            }

            const auto wanted = wantedConnectionOf (*point);
            const auto current = device->XgetDanteReceiveConnectionName (channel);
            if (wanted.isEmpty())
            {
                if (current.isNotEmpty())
                {
                    device->XremoveDanteReceiveSubscription (channel);
                    ++requests;
                }
            }
            else if (wanted != current)
            {
                device->XsetDanteReceiveSubscription (channel, wanted);
                ++requests;
            }
        }
        return device->XcanSendDanteRequests() ? 0 : requests;
    }

    // The Dante settings the design asks for that could not be sent: said at
    // the error level; with a message, also there. True when there were any.
    bool reportDanteSettingsNotSent (XDorvanBaseDevice& design, const char* operation, int unsent, juce::String* message)
    {
        if (unsent <= 0)
            return false;
        auto* device = design.XgetMappedPhysicalDevice();
        const auto name = device != nullptr ? device->XgetDeviceName() : design.XgetName();
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String ("XDorvanBaseDevice::") + operation + ": Dante settings not sent to "
                                                             + name + ": " + juce::String (unsent)
                                                             + " change(s) wanted and no Dante control protocol to send them");
        if (message != nullptr)
            *message << "Dante settings (channel names and routing) were not sent to " << name
                     << ": set them with the Dante Controller software.\n";
        return true;
    }
}

// Asks the mapped device for every Dante channel setting that differs from the design.
void XDorvanBaseDevice::xwriteDanteChannels()
{
    writeDanteChannels (*this);
}

bool XDorvanBaseDevice::XprepareDanteTransmitters (juce::String& errorText, int& status)
{
    juce::ignoreUnused (errorText, status);
    // Only logged: the ready step, after the load, tells the user.
    reportDanteSettingsNotSent (*this, "XprepareDanteTransmitters", writeDanteChannels (*this), nullptr);
    return true;
}

bool XDorvanBaseDevice::XpushDeviceDesign (juce::Array<XProjectPhysicalDeviceInterface*>& pushedDevices,
                                           juce::uint8 mode, juce::uint8 keepDante, juce::String& errorText)
{
    juce::ignoreUnused (pushedDevices, mode, errorText);
    // The device's own design goes on; the Dante part is only logged here.
    if (keepDante == 0)
        reportDanteSettingsNotSent (*this, "XpushDeviceDesign", writeDanteChannels (*this), nullptr);
    return true;
}

bool XDorvanBaseDevice::XcheckDeviceReady (int& level, juce::String& message)
{
    juce::ignoreUnused (level);
    // Not done when the design's Dante settings could not be sent.
    return ! reportDanteSettingsNotSent (*this, "XcheckDeviceReady", writeDanteChannels (*this), &message);
}
