/*
 * Gives the setup tabs a record of their own to edit, sends a further copy of it as a command and
 * reports the outcome to the user, and turns port text into a number.
 */
#include "ui/setup/adapter/XKovraSetupRecord.h"
#include "devices/XKovraPhysicalDevice.h"
#include "proxies/XDeviceProxy.h"
#include "proxies/XProxyRecordGuard.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    constexpr int kQueued = 54;
    constexpr int kNotQueued = 55;
    constexpr int kMaxPort = 65535;
}

XKovraDeviceID::Ptr XKovraSetupRecord::XcopyOf (XPhysicalDevice* device)
{
    auto* proxy = device != nullptr ? device->XgetProxy() : nullptr;
    if (proxy == nullptr)
        return nullptr;
    // Held until the return, so that code taking the same guard can't alter the record halfway
    // through the copy.
    const juce::ScopedLock copy (XgetRecordGuard (*proxy));
    auto* own = dynamic_cast<const XKovraDeviceID*> (proxy->XgetDeviceID());
    if (own == nullptr)
        return nullptr;
    XKovraDeviceID::Ptr record (new XKovraDeviceID());
    record->XcopyFrom (*own, false);
    return record;
}

bool XKovraSetupRecord::XsendCopy (XKovraPhysicalDevice& adapter, const XKovraDeviceID& record)
{
    XKovraDeviceID::Ptr sent (new XKovraDeviceID());
    sent->XcopyFrom (record, false);
    const bool queued = adapter.XsendCommand22 (sent.get());
    XshowInformationBox (XgetMessageText (queued ? kQueued : kNotQueued));
    return queued;
}

juce::uint16 XKovraSetupRecord::XreadPort (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
        return 0;
    // Past leading zeros, more than five digits is out of range (and would not fit an int).
    const auto digits = trimmed.trimCharactersAtStart ("0");
    // "0080" has become "80" here, while "0" and "000" have become empty and are refused.
    if (digits.isEmpty() || digits.length() > 5)
        return 0;
    // Five digits can still exceed the limit: without the range test, 70000 would wrap to port
    // 4464 in the cast.
    const int value = digits.getIntValue();
    return (juce::uint16) (value >= 1 && value <= kMaxPort ? value : 0);
}
