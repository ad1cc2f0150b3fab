// The device operations of the current family's proxy: each goes through the
// family's service with the proxy's record; and the download of a device file
// into a local file.
#include "proxies/XDorvanDeviceProxy.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"
#include "net/XBernowNetworkConfig.h"
#include "protocols/dorvan/XDorvanService.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    // Before the reads of a device's information at its new address.
    constexpr int kMovePauseMs = 1000;
    constexpr int kMoveRetryPauseMs = 1500;
}

bool XDorvanDeviceProxy::XresetDevice()
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    return service != nullptr && record != nullptr && service->XsendDeviceResetCommand (record);
}

bool XDorvanDeviceProxy::XclearDeviceData()
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return false;
    const bool cleared = service != nullptr && service->XclearDeviceData (record);
    XsetStatusValue (3);
    return cleared;
}

bool XDorvanDeviceProxy::XperformTcpTest()
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return false;
    xsetTcpTestState (XTCP_TEST_RUNNING);
    const bool passed = service != nullptr && service->XperformTcpTest (record);
    xsetTcpTestState (passed ? XTCP_TEST_PASSED : XTCP_TEST_FAILED);
    return passed;
}

bool XDorvanDeviceProxy::xsendUdpProbe (const juce::String& interfaceAddress)
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    if (service == nullptr || record == nullptr)
        return false;
    return interfaceAddress.isEmpty() ? service->XperformUdpTest (record)
                                      : service->XperformUdpTestOnInterface (record, interfaceAddress);
}

bool XDorvanDeviceProxy::XsetDeviceName (const juce::String& name)
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    if (service == nullptr || record == nullptr || ! service->XsetDeviceName (record, name))
        return false;
    return service->XsendDeviceInfoRequest (record);
}

bool XDorvanDeviceProxy::XsetDevicePassword (const juce::String& password)
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    if (service == nullptr || record == nullptr || ! service->XsetDevicePassword (record, password))
        return false;
    // The password state the views show comes from the device information:
    // read it now, as the heartbeat does not while a control connection is open.
    return service->XsendDeviceInfoRequest (record);
}

bool XDorvanDeviceProxy::XsetNetworkConfig (const XBernowNetworkConfig& c)
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    if (service == nullptr || record == nullptr
        || ! service->XsetDeviceNetworkConfig (record, c.ipAddress.data(), c.gateway.data(), c.subnetMask.data(), c.dhcp != 0,
                                               c.dnsServer.data()))
        return false;
    // A device given a fixed address leaves the old one as soon as it has
    // taken the settings: its information is read at the new address (read
    // at the old one it only times out, and the heartbeat from the new one
    // comes seconds later). Under DHCP the new address is not known here; the
    // device's next heartbeat tells it.
    if (c.dhcp != 0)
        return service->XsendDeviceInfoRequest (record);
    XupdateNetworkSettings (XUtility::XipAddressToString (c.ipAddress.data()), XUtility::XipAddressToString (c.gateway.data()),
                            XUtility::XipAddressToString (c.subnetMask.data()), false);
    // A moment for the device to take its new address; a connection tried
    // too early is retired by the next network tick, so a second read waits
    // past one.
    for (const int pause : { kMovePauseMs, kMoveRetryPauseMs })
    {
        XClock::XsleepMs (pause);
        if (service->XsendDeviceInfoRequest (record))
            return true;
    }
    return false;
}

bool XDorvanDeviceProxy::XsetDeviceFlash (bool on)
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    return service != nullptr && record != nullptr && service->XsetDeviceFlash (record, on);
}

bool XDorvanDeviceProxy::XsetDeviceMute (bool on)
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    return service != nullptr && record != nullptr && service->XsendTCPCommand (record, "/Dev/Mute", on ? "1" : "0");
}

bool XDorvanDeviceProxy::XsyncDeviceClock()
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    if (service == nullptr || record == nullptr || ! service->XsetDeviceClock (record, XUtility::XgetCurrentTimeText()))
        return false;
    juce::String deviceClock;
    if (! service->XreadDeviceRTClock (record, deviceClock))
        return false;
    xapplyDeviceClock (deviceClock);
    return true;
}

bool XDorvanDeviceProxy::XsetDNSIp (juce::uint32 address)
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    if (service == nullptr || record == nullptr)
        return false;
    const juce::uint8 bytes[4] { (juce::uint8) (address >> 24), (juce::uint8) (address >> 16), (juce::uint8) (address >> 8),
                                 (juce::uint8) address };
    return service->XsetDeviceDNSIp (record, bytes);
}

bool XDorvanDeviceProxy::XsetTimeZone (bool ntpOn, const juce::String& zone)
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    return service != nullptr && record != nullptr && service->XsetDeviceTimeZone (record, zone)
        && service->XsetDeviceNTPEnable (record, ntpOn);
}

// --- device file to local file --------------------------------------------------------------------

bool XDorvanDeviceProxy::xreadDeviceFileToLocalFile (const juce::String& devicePath, const juce::String& localFile, bool unpack)
{
    auto* service = xgetDorvanService();
    auto* record = xgetDorvanRecord();
    if (devicePath.isEmpty() || localFile.isEmpty() || service == nullptr || record == nullptr)
        return false;

    juce::int32 size = 0;
    juce::String hash;
    if (! service->XreadDeviceFileInfo (record, devicePath, size, hash) || size <= 0)
        return false;
    juce::MemoryBlock downloaded ((size_t) size);
    if (! service->XreadDeviceFile (record, devicePath, downloaded.getData(), size))
        return false;

    const juce::File target (localFile);
    if (target.exists() && ! target.deleteFile())
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDorvanDeviceProxy->xreadDeviceFileToLocalFile: error removing old File:" + localFile);
        return false;
    }

    const juce::MemoryBlock* content = &downloaded;
    juce::MemoryBlock unpacked;
    if (unpack && XUtility::XisZipArchive (downloaded.getData(), downloaded.getSize())
        && XUtility::XunzipFirstEntry (downloaded.getData(), downloaded.getSize(), unpacked))
        content = &unpacked;

    const auto folder = target.getParentDirectory();
    const bool saved = folder.createDirectory().wasOk()
        && XApplicationFolders::XsaveThroughTemporaryFile (folder.getFullPathName(), target.getFileName(),
                                                           [content] (juce::OutputStream& out)
                                                           { return content->getSize() == 0 || out.write (content->getData(), content->getSize()); });
    if (! saved)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDorvanDeviceProxy->xreadDeviceFileToLocalFile: error writing local File:" + localFile);
        return false;
    }
    return true;
}
