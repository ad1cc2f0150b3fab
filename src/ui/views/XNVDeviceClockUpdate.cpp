#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceGUIComponent.h"
#include "ui/views/XNVDeviceOperations.h"

namespace
{
    constexpr juce::uint32 kClockOffBit = 0x2;
    constexpr int kQuestionStart = 397;
    constexpr int kQuestionEnd = 398;
}

void XNVDeviceGUIComponent::XupdateDeviceClock()
{
    auto* device = dynamic_cast<XHalvorinPhysicalDevice*> (XgetPhysicalDevice());
    if (device == nullptr || ! device->XisProxyOnline())
        return;
    auto* definition = XNVDeviceOperations::XgetCapabilities (device);
    if (definition == nullptr || ! definition->XisCheckClock() || (device->XgetFlagsWord() & kClockOffBit) == 0)
        return;

    const auto question = XgetMessageText (kQuestionStart) + device->XgetDeviceName() + " -> " + XUtility::XgetCurrentTimeText()
                          + XgetMessageText (kQuestionEnd);
    if (! XshowQuestionOkCancelBox (question))
        return;
    // Set the clock, then reboot: one job, as two queued commands run on
    // two workers at once and the reboot could reach the device first.
    XNVDeviceOperations::XrunRemoteCommand25ThenReboot (device);
}
