// XDorvanDSPDeviceProxy: the local records loaded from their cache files when
// the definition arrives, the main-board version check, and the firmware
// upgrade of a processor's packages. Every image is uploaded, read back and
// compared before the device is asked to run the upgrade; the device keeps
// its firmware on every failure.
#include "core/util/XUtility.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanFirmwareGates.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "records/XDorvanDeviceID.h"
#include <vector>

namespace
{
    constexpr const char* kCachePrefix = "XDorvanDSPDeviceProxy::XsetDeviceDefinitionCache: ";
    constexpr const char* kFirmwarePrefix = "XDorvanDSPDeviceProxy::xloadDeviceFirmware: ";
    // The device firmware from which the upgrade request names its type.
    constexpr const char* kNewUpgradeCommandVersion = "4.1.0";

    // Package types.
    constexpr int kMainBoardOnly = 0;
    // The type numbers also go to the device as the upgrade type of the typed request, so they
    // cannot be renumbered freely.
    constexpr int kCPUOnly = 1;
    constexpr int kCPUAndMainBoard = 2;
    constexpr int kPanelOrIOCard = 3;
    constexpr int kAllIOCards = 7;

    void logCache (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, kCachePrefix + text);
    }

    bool failFirmware (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, kFirmwarePrefix + text);
        return false;
    }

    constexpr const char* kCPUValidation = "CPU FW Validation error at positoin :";
    constexpr const char* kMainBoardValidation = "Main board Validation error at positoin :";

    bool hasBytesDorvanDSPDeviceProxyFirmware (const void* data, juce::int64 length)
    {
        return data != nullptr && length > 0;
    }
}

// --- definition cache and version check -------------------------------------------------------------

void XDorvanDSPDeviceProxy::XsetDeviceDefinitionCache (XDorvanDeviceDefinition* definition)
{
    // After the base's part, the netlist and schematic are loaded, hashed and compared with the
    // identity record. A mismatch is only logged and the recorded hash emptied; the next online
    // check then sees a difference from the hash the device reports and downloads that part again.
    XDorvanDeviceProxy::XsetDeviceDefinitionCache (definition);
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return;
    const auto id = record->XgetDeviceID();
    const auto name = record->XgetName();

    const int cores = definition != nullptr ? definition->XgetNumCores() : 1;
    xnetlist.XinitializeNetlistHeader (id, (juce::uint32) juce::jmax (1, cores));
    if (! (xnetlist.XloadFromCacheFile() && xnetlist.XgenerateHash() == record->XgetNetlistHash()))
    {
        logCache ("netlist local cache and hash mismatch. Device : " + name);
        logCache ("clearing device ID netlist hash value");
        record->XsetNetlistHash ({});
    }

    xschematicRecord.XsetSchematicData (id, {}, XDSPBernowSchematic::kNoPowerOnPreset);
    const bool schematicLoaded = xschematicRecord.XloadFromCacheFile();
    // Mirrored before the hash is compared: the export copy shows the cached schematic even when
    // it is out of step with the record, until a check downloads another one.
    if (schematicLoaded)
        xmirrorSchematic();
    // The size is compared as well because the online check takes the schematic as known only when
    // size and hash both agree. Emptying the hash is enough to break that match, so the recorded
    // size stays.
    if (! (schematicLoaded && xschematicRecord.XgenerateHash() == record->XgetSchematicHash()
           && xschematicRecord.XgetDataSize() == record->XgetSchematicSize()))
    {
        logCache ("schematic local cache and hash mismatch. Device : " + name);
        logCache ("clearing device ID schematic hash value");
        record->XsetSchematicHash ({});
    }

    auto presets = XgetDevicePresets();
    presets->XsetDeviceID (id);
    // Presets are not compared with the record here. The online check compares each slot's hash
    // with the device's, so a failed load is only logged, and the hashes are generated after it in
    // either case.
    if (! presets->XloadFromCacheFile())
        logCache ("Error loading preset local cache");
    presets->XgenerateAllHashes();

    // Only the device ID is set here; no content is loaded for this record.
    x3rdPartyConfig.XsetDeviceID (id);
}

bool XDorvanDSPDeviceProxy::XcheckDeviceFirmwareVersion()
{
    const bool checked = XDorvanDeviceProxy::XcheckDeviceFirmwareVersion();
    auto* definition = XgetDeviceDefinition();
    const auto* record = xgetDorvanRecord();
    if (definition == nullptr || record == nullptr)
        return checked;
    const auto* model = definition->XgetDeviceModelDefinition();
    const juce::String listed = model != nullptr ? model->XgetCPUFirmwareVersion() : juce::String();
    // The first argument is the version required, the second the one found: a listed 4.1.0 with a
    // base version of 4.0.9 sets the bit, a base version of 4.1.0 clears it. The returned result
    // stays that of the base class.
    XsetDeviceStatusBits (XALERT_MAIN_BOARD_OLD, ! XUtility::XisVersionAtLeast (listed, XgetBaseVersion (*record)));
    return checked;
}

// --- firmware upgrade ------------------------------------------------------------------------------

bool XDorvanDSPDeviceProxy::xloadDeviceFirmware (XBernowFirmware* firmware)
{
    auto* package = dynamic_cast<XDorvanFirmware*> (firmware);
    if (package == nullptr || package->XgetType() != XBernowFirmware::XFIRMWARE_TYPE_DORVAN)
        return XDorvanDeviceProxy::xloadDeviceFirmware (firmware);

    auto* record = xgetDorvanRecord();
    auto* definition = XgetDeviceDefinition();
    const juce::uint16 hardwareType = definition != nullptr ? definition->XgetBootID() : 0;
    auto* service = xgetDorvanService();
    // A missing definition leaves hardwareType at 0, so this also refuses an upgrade before the
    // definition has arrived.
    if (record == nullptr || hardwareType == 0 || service == nullptr)
        return failFirmware ("Invalid Device ID object");

    const bool newCommand = XUtility::XisVersionAtLeast (kNewUpgradeCommandVersion, record->XgetVersion());
    const auto baseVersion = XgetBaseVersion (*record);
    const bool takesMainBoard = XsupportsNetworkComponentUpgrade (hardwareType, baseVersion);
    const int packageType = package->XgetPackageKind();

    // Without the typed upgrade request only a CPU image can be started; any
    // other package would be uploaded and never run.
    if (! newCommand && (packageType == kMainBoardOnly || packageType == kPanelOrIOCard || packageType == kAllIOCards))
        return failFirmware ("device firmware older than 4.1.0 cannot run this firmware package!");

    // The whole list is built and checked before the push flag is set, so the refusals below
    // return through failFirmware and have no flag to clear. Each image adds two progress steps:
    // CPU and main board together give 4.
    std::vector<XFirmwareImage> images;
    int steps = 0;
    bool cpuSent = false, mainBoardSent = false;
    if (packageType == kCPUOnly || packageType == kCPUAndMainBoard)
    {
        if (! hasBytesDorvanDSPDeviceProxyFirmware (package->XgetImageData(), package->XgetImageSize()))
            return failFirmware ("Invalid CPU firmware buffer size!");
        images.push_back ({ XFIRMWARE_UPLOAD_PATH, package->XgetImageData(), package->XgetImageSize(), kCPUValidation });
        cpuSent = true;
        steps += 2;
    }
    // The test is for a different version, not a newer one, so an older main board image is sent
    // too. A type 2 package for a device that already has this main board version carries the CPU
    // image alone.
    if (takesMainBoard && (packageType == kMainBoardOnly || packageType == kCPUAndMainBoard)
        && baseVersion != package->XgetMainBoardVersion())
    {
        const auto& image = package->XgetMainBoardImage();
        if (! hasBytesDorvanDSPDeviceProxyFirmware (image.getData(), (juce::int64) image.getSize()))
            return failFirmware ("Invalid main board firmware buffer size!");
        images.push_back ({ XMAIN_BOARD_FIRMWARE_PATH, image.getData(), (juce::int32) image.getSize(), kMainBoardValidation });
        mainBoardSent = true;
        steps += 2;
    }
    if (packageType == kPanelOrIOCard)
    {
        const auto& image = package->XgetPanelImage();
        if (! hasBytesDorvanDSPDeviceProxyFirmware (image.getData(), (juce::int64) image.getSize()))
            return failFirmware ("Invalid Front Panel or IO card firmware buffer size!");
        images.push_back ({ XIO_FIRMWARE_PATH, image.getData(), (juce::int32) image.getSize(), kCPUValidation });
        steps += 2;
    }
    if (packageType == kAllIOCards)
    {
        if (! hasBytesDorvanDSPDeviceProxyFirmware (package->XgetImageData(), package->XgetImageSize()))
            return failFirmware ("Invalid All IO card firmware buffer size!");
        images.push_back ({ XALL_IO_FIRMWARE_PATH, package->XgetImageData(), package->XgetImageSize(), kCPUValidation });
        steps += 2;
    }

    XsetProgressSteps (steps, 0);
    XsetPushInProgress (true);
    // From here on a failure has to return through this lambda; otherwise the push flag would stay
    // set on a device that is not going to restart.
    const auto fail = [this] (const juce::String& text)
    {
        XsetPushInProgress (false);
        return failFirmware (text);
    };

    // An empty text means success. The upgrade request must come after this, so that the device is
    // not asked to run an image that failed its upload or comparison.
    if (const auto failure = xsendFirmwareImages (*service, record, images); failure.isNotEmpty())
        return fail (failure);

    // Names what was really uploaded, not what the package holds: type 2 with the main board
    // skipped becomes 1, and with both images sent it stays 2.
    int upgradeType = packageType;
    if (cpuSent)
        upgradeType = mainBoardSent ? kCPUAndMainBoard : kCPUOnly;
    else if (packageType == kPanelOrIOCard || packageType == kAllIOCards)
        upgradeType = packageType;

    // Firmware from 4.1.0 on gets the request with the type. Older firmware gets a run request
    // without one; of the listed types only 1 and 2 reach this point there, and both set cpuSent.
    if (newCommand)
    {
        if (! service->XsendDeviceFirmwareUpgradeSetRequest (record, upgradeType))
            return fail ("error sending upgrade SETSTR command!");
    }
    else if (cpuSent && ! service->XrunDeviceFirmwareUpgrade (record))
    {
        return fail ("error sending upgrade Upgrade Run command!");
    }
    // The flag stays set: the device restarts and goes offline.
    return true;
}
