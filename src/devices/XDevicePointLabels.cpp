/*
 * Matches a device's points with the points of IO modules, and labels them either singly or in
 * bulk from the channel names of a mapped Dante device. Module matching counts within one
 * direction, by position or by type; counted by type, XindexAmongType and XfindPoint are each
 * other's inverse. Dante labelling instead uses the index stored in the point to read the mapped
 * device's tables directly. No state is kept between calls.
 */
#include "devices/XDevicePointLabels.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "core/util/XUtility.h"
#include "devices/XBaseDevice.h"
#include "devices/XPhysicalDevice.h"
#include "model/XSystemIOKinds.h"
#include "text/XLocalisedText.h"

namespace
{
    // Compared with a point's own type. XDanteLuaDevice uses index 1 for network audio on the
    // master card, so the two constants are not interchangeable.
    constexpr int kDanteAudioType = 2;

    // The two helpers below treat whatever is not an input as an output, so a direction must pass
    // this test before it reaches them.
    bool isInOrOut (int direction) { return direction == XIO::XINPUT || direction == XIO::XOUTPUT; }

    int countOf (const XConnectivityComponent& device, int direction)
    {
        return direction == XIO::XINPUT ? device.XgetNumberOfInputs() : device.XgetNumberOfOutputs();
    }

    XIO* pointAt (const XConnectivityComponent& device, int direction, int index)
    {
        return direction == XIO::XINPUT ? device.XgetInputPoint (index) : device.XgetOutputPoint (index);
    }
}

int XDevicePointLabels::XindexAmongType (const XConnectivityComponent& device, const XIO* point)
{
    if (point == nullptr || ! isInOrOut (point->XgetDirection()))
        return -1;
    const int direction = point->XgetDirection();
    int before = 0;
    for (int i = 0; i < countOf (device, direction); ++i)
    {
        auto* other = pointAt (device, direction, i);
        // The match is tested before counting, so the point does not count itself. With inputs of
        // types 0, 2, 0, the third returns 1.
        if (other == point)
            return before;
        if (other != nullptr && other->XgetPointType() == point->XgetPointType())
            ++before;
    }
    return -1;
}

XIO* XDevicePointLabels::XfindPoint (const XConnectivityComponent& device, const XIO* modulePoint, bool byType)
{
    if (modulePoint == nullptr || ! isInOrOut (modulePoint->XgetDirection()))
        return nullptr;
    const int direction = modulePoint->XgetDirection();
    const int number = modulePoint->XgetNumber();
    const int count = countOf (device, direction);
    if (! byType)
        return number >= 0 && number < count ? pointAt (device, direction, number) : nullptr;
    // Here k advances only on points of the wanted type. For types 0, 2, 2 and a module point of
    // type 2 with number 1, the second point takes k from 0 to 1 and the third is returned. A
    // negative number matches nothing.
    for (int i = 0, k = 0; i < count; ++i)
        if (auto* candidate = pointAt (device, direction, i); candidate != nullptr && candidate->XgetPointType() == modulePoint->XgetPointType())
            if (k++ == number)
                return candidate;
    return nullptr;
}

bool XDevicePointLabels::XsetLabelFromModule (XConnectivityComponent& device, const XIO* modulePoint, bool byType,
                                              const juce::String& label)
{
    auto* found = XfindPoint (device, modulePoint, byType);
    if (found == nullptr)
        return false;
    found->XsetLabel (label);
    device.XsendChangeMessage();
    return true;
}

// --- network-audio points -----------------------------------------------------------------------------

bool XDevicePointLabels::XcheckDanteOutputLabel (const XConnectivityComponent& device, const XIO* point,
                                                 const juce::String& label, juce::String& message)
{
    if (point == nullptr || point->XgetPointType() != kDanteAudioType || point->XgetDirection() != XIO::XOUTPUT)
        return true;
    if (label.isEmpty())
    {
        message = XgetMessageText (224);
        return false;
    }
    for (int i = 0; i < device.XgetNumberOfOutputs(); ++i)
    {
        auto* other = device.XgetOutputPoint (i);
        // Skipping the point itself lets it keep the label it already has.
        if (other == nullptr || other == point || other->XgetPointType() != kDanteAudioType)
            continue;
        // The comparison uses what the user sees: an unlabelled output whose default is "Out 3"
        // blocks "Out 3" for the others. Case matters.
        const auto& shown = other->XgetLabel().isNotEmpty() ? other->XgetLabel() : other->XgetDefaultLabel();
        if (shown == label)
        {
            message = XgetMessageText (225) + label;
            return false;
        }
    }
    return true;
}

int XDevicePointLabels::XdanteChannelOf (const XIO* point, int count)
{
    auto* dante = dynamic_cast<const XSystemNetworkAudioIO*> (point);
    if (dante == nullptr)
        return -1;
    const int index = dante->XgetDanteIndex();
    // The count itself is a valid index: with 64 channels, 64 passes and 65 gives -1. The table
    // limit keeps larger counts from reading past the end of the name arrays.
    return index >= 0 && index <= count && index < XBaseDevice::kMaxLabelTableEntries ? index : -1;
}

void XDevicePointLabels::XlabelFromDanteNames (XConnectivityComponent& device, XPhysicalDevice* mapped, int& receiveCount,
                                               int& transmitCount, const char* owner)
{
    if (! XBaseDevice::XisDanteCapable (mapped))
    {
        XUtility::XwriteLogString (XUtility::XLOG_WARNING, juce::String (owner)
                                   + "::XupdateDanteIONamesFromPhysicalDevice: NON Dante device called. Ignored");
        // Leaving here keeps the caller's two counts as they were.
        return;
    }

    receiveCount = mapped->XgetDanteNumInputs();
    // The receive count is already set when the table is missing; only the labels are then left
    // alone.
    if (const auto* names = mapped->XgetDanteReceiveChannelNameList())
        for (int i = 0; i < device.XgetNumberOfInputs(); ++i)
            if (auto* point = device.XgetInputPoint (i))
                if (const int channel = XdanteChannelOf (point, receiveCount); channel >= 0)
                    point->XsetLabel (names[channel]);

    transmitCount = mapped->XgetDanteNumOutputs();
    const auto* names = mapped->XgetDanteTransmitChannelNameList();
    const auto* labels = mapped->XgetDanteTransmitChannelLabelList();
    // Outputs need both tables, since each empty label falls back to the name of the same channel.
    // With either table missing no output is relabelled, though the transmit count is still given.
    if (names != nullptr && labels != nullptr)
        for (int i = 0; i < device.XgetNumberOfOutputs(); ++i)
            if (auto* point = device.XgetOutputPoint (i))
                if (const int channel = XdanteChannelOf (point, transmitCount); channel >= 0)
                    point->XsetLabel (labels[channel].isNotEmpty() ? labels[channel] : names[channel]);
}
