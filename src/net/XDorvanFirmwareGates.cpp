/*
 * Decides whether a device's components may be upgraded over the network. XgetBaseVersion cuts the
 * main-board version down to the base version that the hardware check compares, and
 * XcheckNetworkComponentUpgrade combines that check with one on the firmware version and builds
 * the refusal text.
 */
#include "net/XDorvanFirmwareGates.h"
#include "core/util/XUtility.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int messageNoComponentUpgrade = 441;
    constexpr int messageUpgradeFirmwareFirst = 442;
    constexpr int messageUpgradeMainBoard = 443;
}

juce::String XgetBaseVersion (const juce::String& mainBoardVersion)
{
    return mainBoardVersion.upToFirstOccurrenceOf ("-", false, false);
}

juce::String XgetBaseVersion (const XDorvanDeviceID& record)
{
    return XgetBaseVersion (record.XgetMainVersion());
}

bool XsupportsNetworkComponentUpgrade (juce::uint16 hardwareId, const juce::String& baseVersion)
{
    switch (hardwareId)
    {
        // The minimum is the first argument and the device's version the second; swapped, the
        // comparison would be reversed.
        case 0x5020: return XUtility::XisVersionAtLeast (XUtility::XFIRMWARE_MIN_VERSION_5020, baseVersion);
        case 0x5021: return XUtility::XisVersionAtLeast (XUtility::XFIRMWARE_MIN_VERSION_5021, baseVersion);
        default:     return false;
    }
}

bool XcheckNetworkComponentUpgrade (const juce::String& firmwareVersion, juce::uint16 hardwareId,
                                    const juce::String& baseVersion, juce::String& message)
{
    // Both gates are evaluated before the decision, so a device that fails both gets messages 441,
    // 442 and 443 in one text.
    const bool firmwareRecentEnough = XUtility::XisVersionAtLeast (XUtility::XFIRMWARE_MIN_DORVAN_VERSION, firmwareVersion);
    const bool mainBoardRecentEnough = XsupportsNetworkComponentUpgrade (hardwareId, baseVersion);

    if (firmwareRecentEnough && mainBoardRecentEnough)
        return true;

    // Replaces whatever the caller's text held; on success it stays untouched.
    message = XgetMessageText (messageNoComponentUpgrade);

    if (! firmwareRecentEnough)
        message += XgetMessageText (messageUpgradeFirmwareFirst);

    if (! mainBoardRecentEnough)
        message += XgetMessageText (messageUpgradeMainBoard);

    return false;
}
