/*
 * Checks the rules that decide whether a device can have its components upgraded over the network:
 * cutting a version down to its base, comparing that base with a minimum for the hardware id, and
 * joining both gates into one message. The tables feed the functions fixed versions, with rows on
 * both sides of the limits.
 */
#include "net/XDorvanFirmwareGates.h"
#include "records/XDorvanDeviceID.h"
#include <gtest/gtest.h>

TEST (XDorvanFirmwareGates, BaseVersionStopsAtTheFirstDash)
{
    const std::pair<const char*, const char*> rows[] = {
        { "6.1.2-beta", "6.1.2" },
        { "6.1.2-beta-2", "6.1.2" },
        { "4.1", "4.1" },
        { "-rc", "" },
        { "", "" },
    };

    for (const auto& [version, base] : rows)
    {
        EXPECT_EQ (XgetBaseVersion (version), base) << version;

        // The overload for a device record must give the same base as the plain text, taken from
        // the main version.
        XDorvanDeviceID record;
        record.XsetMainVersion (version);
        record.XsetVersion ("9.9.9-firmware");   // the firmware version plays no part
        EXPECT_EQ (XgetBaseVersion (record), base) << version;
    }
}

TEST (XDorvanFirmwareGates, ComponentUpgradeByHardwareIdAndBaseVersion)
{
    struct Row
    {
        int hardwareId;
        const char* baseVersion;
        bool supported;
    };

    // 0x5020 passes from 6.0 and 0x5021 from 4.1, while the other two ids fail even at 9.9.9. The
    // 10.0 row needs a comparison by number: as text, 10.0 would sort before 6.0.
    const Row rows[] = {
        { 0x5020, "6.0", true },
        { 0x5020, "6.1.2", true },
        { 0x5020, "10.0", true },
        { 0x5020, "5.9.9", false },
        { 0x5020, "", false },
        { 0x5021, "4.1.2", true },
        { 0x5021, "4.1", true },
        { 0x5021, "4.0.9", false },
        { 0x5021, "", false },
        { 0x5022, "9.9.9", false },
        { 0x6120, "9.9.9", false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (XsupportsNetworkComponentUpgrade ((juce::uint16) row.hardwareId, row.baseVersion), row.supported)
            << std::hex << row.hardwareId << " " << row.baseVersion;
}

TEST (XDorvanFirmwareGates, BothGatesNameWhatIsTooOld)
{
    const juce::String notSupported = "Device Firmware version does not support network upgrade of your device components.\n\n";
    const juce::String upgradeDevice = "Please upgrade the device to latest firmware version first.\n\n";
    const juce::String upgradeBios = "Please upgrade the Main Board BIOS to latest version using USB firmware recovery.\n\n";

    struct Row
    {
        const char* firmwareVersion;
        int hardwareId;
        const char* baseVersion;
        juce::String message;   // empty: both gates pass
    };

    // The firmware version has its own limit: 4.0.9 fails and 4.1.0 passes. When both gates fail,
    // the opening sentence appears once, then the device advice, then the BIOS advice.
    const Row rows[] = {
        { "4.1.0", 0x5020, "6.0", {} },
        { "4.0.9", 0x5020, "6.0", notSupported + upgradeDevice },
        { "4.1.0", 0x5020, "5.9", notSupported + upgradeBios },
        { "", 0x5022, "6.0", notSupported + upgradeDevice + upgradeBios },
    };

    for (const auto& row : rows)
    {
        // Stays as it is when both gates pass and is replaced, not extended, on a failure.
        juce::String message = "earlier";
        EXPECT_EQ (XcheckNetworkComponentUpgrade (row.firmwareVersion, (juce::uint16) row.hardwareId, row.baseVersion, message),
                   row.message.isEmpty()) << row.firmwareVersion;
        EXPECT_EQ (message, row.message.isEmpty() ? juce::String ("earlier") : row.message) << row.firmwareVersion;
    }
}
