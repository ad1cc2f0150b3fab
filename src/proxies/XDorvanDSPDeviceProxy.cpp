#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XProxyRecordGuard.h"
#include "core/app/XClock.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDSPProxy.h"
#include "proxies/XDSPProxyManager.h"
#include "proxies/XProxyModes.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDorvanDeviceID.h"
#include "core/util/XUtilityText.h"
#include <array>
#include <cstdint>

namespace
{
    const bool registeredDorvanDSPDeviceProxy = XObjectFactory::XregisterClassWithCreator<XDorvanDSPDeviceProxy, XDeviceID> (XClassKey::XDorvanDSPDeviceProxy);

    constexpr int kTextProtocol = 1;

    void logErrorDorvanDSPDeviceProxy (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }

    juce::int64 deviceIdOf (const XDeviceID* record)
    {
        return record != nullptr ? (juce::int64) record->XgetDeviceID() : 0;
    }

    // Orders a device's going offline and coming back: the offline action
    // runs whole under its device's lock, and the online check starts under
    // it. Both are queued on workers of their own as the online flag
    // changes, so either may run first. One of a fixed set of locks, chosen
    // by the proxy's address (the same proxy, the same lock); nothing else is
    // taken while it waits for one.
    juce::CriticalSection& presenceLockOf (const XDorvanDSPDeviceProxy& proxy)
    {
        static std::array<juce::CriticalSection, 32> locks;
        return locks[(reinterpret_cast<std::uintptr_t> (&proxy) >> 4) % locks.size()];
    }

    // Clears a flag on every return of the scope that set it.
    struct FlagReset
    {
        explicit FlagReset (std::atomic<bool>& f) : flag (f) {}
        ~FlagReset() { flag = false; }
        std::atomic<bool>& flag;
    };
}

XDorvanDSPDeviceProxy::XDorvanDSPDeviceProxy (XDeviceID* identity)
    : XDorvanDeviceProxy (identity),
      xpresets (new XDSPDorvanPreset()),
      xrandom (XClock::XgetCurrentTime().toMilliseconds())
{
    xresyncCounter = xrandomStart (XSystemSettings::XgetSystemSettings().dspPeriodicRead.load());
    // The records know their device from the start, so that a check run
    // before the definition arrives still reads and writes the right cache
    // files; the definition cache loads them later.
    if (const auto* record = xgetDorvanRecord())
    {
        const auto id = record->XgetDeviceID();
        xschematicRecord.XsetSchematicData (id, {}, XDSPBernowSchematic::kNoPowerOnPreset);
        xpresets->XsetDeviceID (id);
        x3rdPartyConfig.XsetDeviceID (id);
    }
}

XDorvanDSPDeviceProxy::~XDorvanDSPDeviceProxy()
{
    // The held proxies belong to the DSP proxy manager; once it is gone or
    // shut down since they were held, they are gone too.
    const juce::ScopedLock sl (xheldLock);
    const auto* manager = XDSPProxyManager::XgetInstanceIfExists();
    if (manager != nullptr && manager->XgetGeneration() == xheldGeneration)
        for (auto* held : xheldProxies)
            held->XreleaseProxy();
    xheldProxies.clear();
}

juce::int32 XDorvanDSPDeviceProxy::xrandomStart (int n)
{
    if (n < 1)
        return 0;
    const auto r = (juce::int64) xrandom.nextInt();
    return (juce::int32) -(std::abs (r) % n);
}

// --- local records ---------------------------------------------------------------------------------

void XDorvanDSPDeviceProxy::XsetDevicePresets (XDSPDorvanPreset* presets)
{
    const juce::ScopedLock sl (xpresetLock);
    xpresets = presets != nullptr ? presets : new XDSPDorvanPreset();
}

XDSPDorvanPreset::Ptr XDorvanDSPDeviceProxy::XgetDevicePresets() const
{
    const juce::ScopedLock sl (xpresetLock);
    return xpresets;
}

void XDorvanDSPDeviceProxy::xmirrorSchematic()
{
    xschematic.XsetData (xschematicRecord.XgetData(), xschematicRecord.XgetDataSize(), xschematicRecord.XgetText());
}

int XDorvanDSPDeviceProxy::XgetNumHeldDSPProxies() const
{
    const juce::ScopedLock sl (xheldLock);
    return xheldProxies.size();
}

bool XDorvanDSPDeviceProxy::XholdsDSPProxy (const XDSPProxy* proxy) const
{
    const juce::ScopedLock sl (xheldLock);
    return xheldProxies.contains (const_cast<XDSPProxy*> (proxy));
}

bool XDorvanDSPDeviceProxy::xholdProxy (XDSPProxy* proxy)
{
    const juce::ScopedLock sl (xheldLock);
    if (const auto* manager = XDSPProxyManager::XgetInstanceIfExists())
    {
        // Proxies of an earlier generation went with its shutdown (a new
        // one may even have the address of a deleted one).
        if (manager->XgetGeneration() != xheldGeneration)
            xheldProxies.clear();
        xheldGeneration = manager->XgetGeneration();
    }
    if (xheldProxies.contains (proxy))
        return false;
    xheldProxies.add (proxy);
    proxy->XacquireProxy();
    return true;
}

// --- remote commands -------------------------------------------------------------------------------

bool XDorvanDSPDeviceProxy::XperformRemoteCommand (int command)
{
    using R = XRemoteCommands;
    switch (command)
    {
        case R::XDEVICE_ONLINE:
            return xperformOnlineCheckWithRetries();
        case R::XDEVICE_OFFLINE:
            return xperformOfflineAction();
        case R::XREAD_CURRENT_VALUES:
            return xreadDeviceCurrentValue();
        case R::XREAD_RESOURCES:
            return xreadResourceInfo();
        default:
            return XDorvanDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XDorvanDSPDeviceProxy::XperformRemoteCommand (int command, XArg a1)
{
    using R = XRemoteCommands;
    switch (command)
    {
        case R::XRECALL_PRESET:
        {
            auto* service = xgetDorvanService();
            const auto* record = xgetDorvanRecord();
            return service != nullptr && record != nullptr
                   && service->XsendTCPCommand (record, "/Dev/CurrentPreset", juce::String ((int) a1));
        }
        case R::XDEVICE_FILE_31:
            return xreadDeviceFileToLocalFile (XREPORT_PATH, a1.toString(), false);
        case R::XSET_SAMPLING_RATE:
            return xsetSamplingRate ((int) a1);
        case R::XDEVICE_FILE_37:
            return xreadDeviceFileToLocalFile (XPROJECT_BACKUP_PATH, a1.toString(), true);
        case R::XDEVICE_FILE_38:
            return xreadDeviceFileToLocalFile (XTOUCH_CONFIG_PATH, a1.toString(), false);
        default:
            return XDorvanDeviceProxy::XperformRemoteCommand (command, a1);
    }
}

bool XDorvanDSPDeviceProxy::xperformOnlineCheckWithRetries()
{
    {
        // An offline action still running ends first.
        const juce::ScopedLock presence (presenceLockOf (*this));
        XDSPProxyManager::getInstance().XsetDeviceOnlineState (deviceIdOf (XgetDeviceID()), true);
    }

    const int mode = XProxyModes::XdorvanOnlineCheckMode().load();
    if (mode != 0 && mode != 1)
    {
        logErrorDorvanDSPDeviceProxy ("XDorvanDSPDeviceProxy->XperformRemoteCommand: Unknown proxy behaviour");
        return false;
    }
    // A device back from an upgrade has its information read first in each
    // attempt until it came (whether or not its design checks out: a
    // device without one fails every check); an attempt that failed either
    // is made again after the pause, the check only when it failed. An
    // attempt that meets another check of the device (a push's read-back)
    // waits for it and then checks for itself: counting that one as done
    // would show a device whose load failed on it as ready.
    const auto fullCheck = [this]
    {
        xwaitToStartOnlineCheckProcess();
        return xrunOnlineCheck (false, true, true);
    };
    bool checked = false;
    for (int attempt = 0; attempt < XNUM_ATTEMPTS; ++attempt)
    {
        const bool informed = xreadInfoAfterUpgrade();
        if (! checked && (mode == 0 ? fullCheck() : xpartialOnlineRead()))
        {
            checked = true;
            XsetStatusValue (1);
        }
        if (checked && informed)
            return true;
        XClock::XsleepMs (XRETRY_PAUSE_MS);
    }
    if (XisUpgradeInfoDue())
        logErrorDorvanDSPDeviceProxy ("XDorvanDSPDeviceProxy->XperformRemoteCommand: device information not read after the firmware upgrade");
    if (checked)
        return true;
    logErrorDorvanDSPDeviceProxy (mode == 0 ? "XDorvanDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry."
                        : "XDorvanDSPDeviceProxy->XperformRemoteCommand: Online Partial Read action failed after all retry.");
    return false;
}

bool XDorvanDSPDeviceProxy::xpartialOnlineRead()
{
    // A check already running is waited for, as the full check's attempt does.
    xwaitToStartOnlineCheckProcess();
    bool changed = false;
    xreadDeviceFileStatus (changed);
    if (changed)
        xsendLocalDesignAction();
    const bool read = xreadDeviceCurrentValue();
    xstopOnlineCheckProcess();
    return read;
}

bool XDorvanDSPDeviceProxy::xperformOfflineAction()
{
    const juce::ScopedLock presence (presenceLockOf (*this));
    // Back online before this worker came to it: the online check queued
    // then holds the device; tearing its connections and state down now
    // would leave an online device without live values.
    if (XisOnline())
        return true;
    const auto* record = xgetDorvanRecord();
    XDSPProxyManager::getInstance().XsetDeviceOnlineState (deviceIdOf (XgetDeviceID()), false);
    auto* service = xgetDorvanService();
    const bool released = service != nullptr && record != nullptr && service->XreleaseDeviceTCPConnections (record, true);
    // The plain update: a falling bit must not reconnect a device going offline.
    XDorvanDeviceProxy::XsetDeviceStatusFlags (0);
    xreportFile = false;
    XsetRuntimeLog (false);
    if (! released)
        logErrorDorvanDSPDeviceProxy ("XDorvanDSPDeviceProxy->XperformRemoteCommand: Error performing device offline action");
    return released;
}

bool XDorvanDSPDeviceProxy::xreadResourceInfo()
{
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    juce::int32 temperature = 0, program1 = 0, data1 = 0, external1 = 0, program2 = 0, data2 = 0, external2 = 0, errors = 0;
    if (record == nullptr || service == nullptr
        || ! service->XreadDeviceResourceInfo (record, temperature, program1, data1, external1, program2, data2, external2, errors))
    {
        logErrorDorvanDSPDeviceProxy ("XDorvanDSPDeviceProxy->XperformRemoteCommand: Error reading device usage info");
        return false;
    }
    {
        const juce::ScopedLock copy (XgetRecordGuard (*this));
        record->XsetResourceReadings (data1, data2, program1, program2, external1, external2);
        record->XsetTemperature (temperature);
        record->XsetDSPWriteErrorCount (errors);
    }
    sendActionMessage (XACTION_TEXTS[(size_t) XACTION_RESOURCES]);
    return true;
}

bool XDorvanDSPDeviceProxy::xsetSamplingRate (int rate)
{
    if (! XclearDeviceData())
        return false;
    XClock::XsleepMs (XSAMPLING_RATE_PAUSE_MS);
    auto* service = xgetDorvanService();
    const auto* record = xgetDorvanRecord();
    return service != nullptr && record != nullptr
           && service->XsendTCPCommandNoReply (record, "/Dev/SamplingRate", juce::String (rate));
}

bool XDorvanDSPDeviceProxy::XclearDeviceData()
{
    if (! XDorvanDeviceProxy::XclearDeviceData())
        return false;
    XgetDevicePresets()->XclearAllPresets();
    return true;
}

// --- status word, file status and the tick --------------------------------------------------------

bool XDorvanDSPDeviceProxy::XsetDeviceStatusFlags (juce::uint32 statusWord)
{
    // Runs on the thread that delivers the word and reads the record there.
    const juce::ScopedReadLock identity (xgetIdentityLock());
    const auto* record = xgetDorvanRecord();
    const juce::uint32 before = XgetDeviceID() != nullptr ? XgetDeviceID()->XgetStatusWord() : 0;
    if (! XDorvanDeviceProxy::XsetDeviceStatusFlags (statusWord))
        return false;
    const auto falling = [&] (juce::uint32 bit) { return ((before ^ statusWord) & bit) != 0 && (statusWord & bit) == 0; };
    auto* service = xgetDorvanService();
    if (falling (XSTATUS_UPDATE_CONNECTION) && service != nullptr)
    {
        service->XreleaseDeviceTCPConnections (record, false);
        bool changed = false;
        xreadDeviceFileStatus (changed);
        service->XopenDeviceUpdateConnection (record);
        if (changed)
            xsendLocalDesignAction();
        xreadDeviceCurrentValue();
    }
    if (falling (XSTATUS_CONTROL_CONNECTION) && service != nullptr)
        service->XreleaseDeviceTCPConnections (record, true);
    return true;
}

bool XDorvanDSPDeviceProxy::xreadDeviceFileStatus (bool& changed)
{
    changed = false;
    auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return false;
    auto* service = xgetDorvanService();
    const int mode = XProxyModes::XdorvanDeviceFileCheckMode().load();

    // Present when asked and read with a size above 0; the hash as read.
    const auto probe = [&] (const char* path, bool asked, juce::String& hash)
    {
        hash = {};
        juce::int32 size = 0;
        return asked && service != nullptr && service->XreadDeviceFileInfo (record, path, size, hash) && size > 0;
    };
    juce::String ignored, backupHash, touchHash;
    xreportFile = probe (XREPORT_PATH, mode == 0, ignored);
    XsetRuntimeLog (probe (XRUNTIME_LOG_PATH, mode == 0, ignored));
    xprojectBackup = probe (XPROJECT_BACKUP_PATH, mode == 0, backupHash);
    xtouchPanelConfig = probe (XTOUCH_CONFIG_PATH, mode == 0 || mode == 1, touchHash);

    if (backupHash != record->XgetProjectHash() || touchHash != record->XgetXTHash())
    {
        record->XsetProjectHash (backupHash);
        record->XsetXTHash (touchHash);
        changed = true;
    }
    return true;
}

void XDorvanDSPDeviceProxy::timerCallback()
{
    XDorvanDeviceProxy::timerCallback();

    const int n = XSystemSettings::XgetSystemSettings().dspPeriodicRead.load();
    const auto counter = xresyncCounter.load();
    if (n > 0 && XgetHeartbeatCountdown() > 0)
    {
        if (counter > n)
        {
            xresyncCounter = 0;
            if (! XprocessRemoteCommand (XMODE_QUEUE, XRemoteCommands::XREAD_CURRENT_VALUES))
                logErrorDorvanDSPDeviceProxy ("XDorvanDSPDeviceProxy::timerCallback: Error trying to sync DSP data!");
        }
        else
        {
            xresyncCounter = counter + 1;
        }
    }
    else if (counter > 0)
    {
        xresyncCounter = xrandomStart (n > 0 ? n : 60);
    }
}

// --- current values --------------------------------------------------------------------------------

void XDorvanDSPDeviceProxy::xclearProgressCounters()
{
    XsetPushInProgress (false);
    XsetProgressSteps (0, 0);
}

bool XDorvanDSPDeviceProxy::xreadDeviceCurrentValue()
{
    if (xcurrentValueReadRunning.exchange (true))
        return true;
    const FlagReset running (xcurrentValueReadRunning);
    const juce::ScopedLock sl (xcurrentValueLock);

    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    auto& manager = XDSPProxyManager::getInstance();
    juce::Array<XDSPParameterID*> used;
    manager.XgetUsedParameterIDs (deviceIdOf (XgetDeviceID()), used);

    const int mode = XProxyModes::XdorvanOnlineCheckMode().load();
    if (mode == 0)
    {
        juce::HeapBlock<char> buffer ((size_t) XCURRENT_VALUE_BUFFER_BYTES);
        if (! XisPushInProgress())
            XsetProgressSteps (1, 0);
        if ((service != nullptr && service->XgetReadAllFlag()) || ! used.isEmpty())
        {
            juce::int32 length = XCURRENT_VALUE_BUFFER_BYTES;
            if (service == nullptr || record == nullptr || ! service->XreadDeviceCurrentDSPValue (record, buffer.get(), length)
                || ! xapplyDeviceCurrentValueToDSPProxy (buffer.get(), (juce::uint32) juce::jmax (0, length)))
            {
                xclearProgressCounters();
                return false;
            }
        }
        xclearProgressCounters();
        return true;
    }
    if (mode == 1)
        return xsendMultipleReads (used);
    return true;
}

bool XDorvanDSPDeviceProxy::xsendMultipleReads (const juce::Array<XDSPParameterID*>& used)
{
    auto* record = xgetDorvanRecord();
    auto* service = xgetDorvanService();
    juce::Array<XDSPParameterID*> control, others;
    for (auto* id : used)
        if (auto* maker = dynamic_cast<XDSPBernowParameterID*> (id))
            (maker->XgetTargetPath().startsWith ("/CTL/") ? control : others).add (id);
    if (! others.isEmpty() && (service == nullptr || ! service->XsendDeviceDSPMultipleRead (record, others)))
        return false;
    if (! control.isEmpty() && (service == nullptr || ! service->XsendDeviceCTLMultipleRead (record, control)))
        return false;
    return true;
}

bool XDorvanDSPDeviceProxy::xapplyDeviceCurrentValueToDSPProxy (const char* buffer, juce::uint32 length)
{
    // The manager is made when missing; it cannot fail to be had.
    auto& manager = XDSPProxyManager::getInstance();
    const auto deviceId = deviceIdOf (XgetDeviceID());

    XDSPBernowParameterID scratch;
    scratch.XsetDevicePhysicalID (deviceId);
    scratch.XsetDSPType (kTextProtocol);

    juce::uint32 position = 0;
    const char* name = nullptr;
    const char* value = nullptr;
    int nameLength = 0, valueLength = 0;
    while (buffer != nullptr && XUtility::XreadNextSegmentFromBuffer (buffer, length, position, name, nameLength, value, valueLength))
    {
        if (nameLength <= 0)
            continue;
        if (! scratch.XparseTargetPath (XUtilityText::XtextFromDeviceBytes (name, (size_t) nameLength)))
            continue;
        scratch.XgetPackedID();
        const auto text = value != nullptr && valueLength > 0 ? XUtilityText::XtextFromDeviceBytes (value, (size_t) valueLength) : juce::String();
        if (! manager.XhasDSPProxy (deviceId, &scratch))
        {
            auto* proxy = manager.XobtainDSPProxy (deviceId, &scratch);
            if (proxy == nullptr)
                continue;
            xholdProxy (proxy);
        }
        manager.XapplyDSPValueString (&scratch, text);
    }
    return true;
}
