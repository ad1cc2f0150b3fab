/*
 * Uploads a configuration block and a schematic to a mini panel and proves the result by reading
 * both back. The constructor fills the local configuration from the cache file, and a load command
 * goes through xloadDeviceMiniPanelConfig, which calls xcheckMiniDeviceOnlineAction to replace
 * xconfig and xschematic with what the device holds. Only when the hashes of these copies match
 * the sent data are the cache files and the device record updated. The name change and the reset
 * come last.
 */
#include "core/util/XUtility.h"
#include "protocols/halvorin/XHalvorinService.h"
#include "proxies/XHalvorinPanelDeviceProxies.h"
#include "proxies/XRemoteCommands.h"
#include "records/XHalvorinDeviceID.h"
#include <functional>

// The mini control panel's proxy: the configuration block and schematic
// upload, verified by reading both back into local copies.

namespace
{
    const char* const loadPrefix = "XHalvorinMiniDeviceProxy::xloadDeviceMiniPanelConfig: ";
    const char* const checkPrefixHalvorinMiniDeviceProxy = "XHalvorinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: ";
    // A size with this value in either information answer means the device holds no design; it
    // must be tested before the size limits, which would otherwise refuse it as too large.
    constexpr juce::uint32 noDesign = 0xFFFFFFFF;

    void logErrorHalvorinMiniDeviceProxy (const juce::String& text) { XUtility::XwriteLogString (XUtility::XLOG_ERROR, text); }

    // Runs the given function when the scope ends, so each early return is covered. Keep it as a
    // named local: a temporary would run the function at once, and a copy would run it a second
    // time.
    struct ScopeExit
    {
        explicit ScopeExit (std::function<void()> f) : f (std::move (f)) {}
        ~ScopeExit() { f(); }
        std::function<void()> f;
    };
}

// Compares the cached configuration with the hash in the device record. A difference is only
// logged; the proxy is still built, and the local copies are brought up to date by a later read
// from the device. Without a record nothing is loaded.
XHalvorinMiniDeviceProxy::XHalvorinMiniDeviceProxy (XDeviceID* identity) : XHalvorinDeviceProxy (identity)
{
    const auto* record = xgetHalvorinRecord();
    if (record == nullptr)
        return;
    xconfig->XsetDeviceID (record->XgetDeviceID());
    const bool loaded = xconfig->XloadFromCacheFile();
    // The hash is computed from the loaded data, so the comparison below tests the cache content
    // itself. When loading fails the comparison is not reached, and the mismatch lines are written
    // anyway.
    if (loaded)
        xconfig->XgenerateHash();
    if (! loaded || xconfig->XgetHash() != record->XgetNetlistHash())
    {
        logErrorHalvorinMiniDeviceProxy ("XHalvorinMiniDeviceProxy::XHalvorinMiniDeviceProxy: panel mini local cache and hash mismatch");
        logErrorHalvorinMiniDeviceProxy ("Cache File Hash:" + xconfig->XgetHash());
        logErrorHalvorinMiniDeviceProxy ("DeviceID Hash:" + record->XgetNetlistHash());
    }
    // The schematic starts with no data under this device's id; unlike the configuration it is not
    // read from a cache file here.
    xschematic->XsetSchematicData (record->XgetDeviceID(), {}, XDSPBernowSchematic::kNoPowerOnPreset);
}

bool XHalvorinMiniDeviceProxy::XperformRemoteCommand (int command)
{
    // Going online sets the status value to 1 and going offline changes nothing; neither talks to
    // the device here. Other commands go to the base class.
    if (command == XRemoteCommands::XDEVICE_ONLINE)
    {
        XsetStatusValue (1);
        return true;
    }
    if (command == XRemoteCommands::XDEVICE_OFFLINE)
        return true;
    return XHalvorinDeviceProxy::XperformRemoteCommand (command);
}

bool XHalvorinMiniDeviceProxy::XperformRemoteCommand (int command, XArg a1, XArg a2, XArg a3, XArg a4)
{
    if (command != XRemoteCommands::XLOAD_MINI_PANEL)
        return XHalvorinDeviceProxy::XperformRemoteCommand (command, a1, a2, a3, a4);
    // Arguments of the wrong type become null and refuse the command before any request is sent.
    // The order is configuration, schematic, name, force.
    auto* config = dynamic_cast<XHalvorinMiniPanelConfig*> (a1.getObject());
    auto* schematic = dynamic_cast<XDSPBernowSchematic*> (a2.getObject());
    if (config == nullptr || schematic == nullptr)
        return false;
    return xloadDeviceMiniPanelConfig (config, schematic, a3.toString(), (bool) a4);
}

// Sends both parts, verifies them, then stores them. The steps depend on each other, so a failure
// ends the load where it happens; what was already written to the device is not rolled back.
bool XHalvorinMiniDeviceProxy::xloadDeviceMiniPanelConfig (XHalvorinMiniPanelConfig* config, XDSPBernowSchematic* schematic,
                                                           const juce::String& name, bool force)
{
    if (config == nullptr || schematic == nullptr)
    {
        logErrorHalvorinMiniDeviceProxy (juce::String (loadPrefix) + "Null panel config passed in!");
        return false;
    }
    auto* record = xgetHalvorinRecord();
    auto* service = xgetHalvorinService();
    if (record == nullptr || service == nullptr)
    {
        logErrorHalvorinMiniDeviceProxy (juce::String (loadPrefix) + "Invalid Device ID object");
        return false;
    }

    // This size is the one sent, announced to the device, compared with the device's answer and
    // stored in the record, so all four uses must keep the same value.
    const juce::uint32 padded = config->XgetSentSize();
    const auto configHash = config->XgenerateHash();
    // A schematic that already has a hash keeps it; the hash is computed only when it is empty.
    // Code that changes the schematic's data must therefore renew the hash before calling this.
    const auto schematicHash = schematic->XgetHash().isNotEmpty() ? schematic->XgetHash() : schematic->XgenerateHash();

    // Without force, the device is asked first what it holds, and a failed answer ends the load.
    // With force, the upload starts without asking.
    if (! force)
    {
        juce::uint32 size = 0, schematicSize = 0;
        juce::String hash, deviceSchematicHash;
        if (! service->XsendNetlistInfoRequest (record, size, hash)
            || ! service->XsendSchematicInfoRequest (record, schematicSize, deviceSchematicHash))
        {
            logErrorHalvorinMiniDeviceProxy (juce::String (loadPrefix) + "error reading Config or Schematic info!");
            return false;
        }
        // Both sizes and both hashes must match to skip the upload. The return also leaves out the
        // name change and the reset, which follow only a real upload.
        if (size == padded && hash == configHash && schematicSize == schematic->XgetDataSize() && deviceSchematicHash == schematicHash)
        {
            XUtility::XwriteLogString (XUtility::XLOG_INFO, juce::String (loadPrefix) + "Same config and schematic on device. No need to load.");
            return true;
        }
    }

    XsetProgressSteps (4, 0);
    XsetPushInProgress (true);
    // Failures from here on must go through this, or the proxy would stay marked as having a push
    // in progress.
    const auto fail = [this] (const juce::String& line)
    {
        logErrorHalvorinMiniDeviceProxy (line);
        XsetPushInProgress (false);
        return false;
    };

    // The stored size and hash of both parts are cleared first and written last. If the data
    // transfer breaks off in between, the device is left announcing size 0 and an empty hash, so
    // it does not pass for holding the new design. The chain stops at the first failed call.
    const bool loaded = service->XloadNetlistInfoToDevice (record, 0, {})
                     && service->XloadSchematicInfoToDevice (record, 0, {})
                     && service->XloadMiniPanelConfigToDevice (record, config->XgetData(), padded)
                     && service->XloadSchematicToDevice (record, schematic->XgetData(), schematic->XgetDataSize())
                     && service->XloadNetlistInfoToDevice (record, padded, configHash)
                     && service->XloadSchematicInfoToDevice (record, schematic->XgetDataSize(), schematicHash);
    if (! loaded)
        return fail (juce::String (loadPrefix) + "error updating device Panel Config!");

    // The check refills xconfig and xschematic from the device. The hashes are compared as well
    // because the check also returns true when it was not started, and then the local copies are
    // whatever they were before.
    if (! xcheckMiniDeviceOnlineAction() || xconfig->XgetHash() != configHash || xschematic->XgetHash() != schematicHash)
        return fail (juce::String (loadPrefix) + "error reading device Panel Config!");

    XsetPushInProgress (false);
    // The files are written from the copies read back, not from the caller's objects, so the cache
    // holds what the device returned.
    if (! xconfig->XwriteToCacheFile() || ! xschematic->XwriteToCacheFile())
        return fail ("XHalvorinMiniDeviceProxy->xloadDeviceMiniPanelConfig: error saving config to cache file!");

    // The record follows the cache files: the constructor compares the two on the next start, and
    // changing the record before a failed write would make them differ.
    record->XsetNetlistHash (configHash);
    record->XsetNetlistSize (padded);
    record->XsetSchematicHash (schematicHash);
    record->XsetSchematicSize (xschematic->XgetDataSize());
    sendActionMessage (XACTION_TEXTS[8]);   // "i": the local copies changed

    if (! service->XsendDeviceNameChangeRequest (record, name))
        return fail (juce::String (loadPrefix) + "error setting device name!");
    // The name is noted only after the device has accepted it. A failed name change or reset
    // returns false, but the new cache files and record values stay.
    XnoteNameWrittenToDevice (name);
    if (! service->XsendRemoteResetRequest (record, false))
        return fail (juce::String (loadPrefix) + "error remote reset device!");
    return true;
}

// Reads the device's configuration and schematic into the local copies. True means both were read,
// or that xstartOnlineCheckProcess refused the start and nothing was read; a caller that needs
// fresh data must compare hashes too.
bool XHalvorinMiniDeviceProxy::xcheckMiniDeviceOnlineAction()
{
    if (! xstartOnlineCheckProcess())
        return true;
    // Declared only after a successful start, so the stop is called once for each check that
    // began, whichever return is taken.
    const ScopeExit mark ([this] { xstopOnlineCheckProcess(); });

    auto* record = xgetHalvorinRecord();
    auto* service = xgetHalvorinService();
    if (record == nullptr || service == nullptr)
    {
        logErrorHalvorinMiniDeviceProxy (juce::String (checkPrefixHalvorinMiniDeviceProxy) + "Invalid Device ID object");
        return false;
    }

    juce::uint32 size = 0, schematicSize = 0;
    juce::String hash, schematicHash;
    if (! service->XsendNetlistInfoRequest (record, size, hash) || ! service->XsendSchematicInfoRequest (record, schematicSize, schematicHash))
    {
        logErrorHalvorinMiniDeviceProxy (juce::String (checkPrefixHalvorinMiniDeviceProxy) + "error reading Config or Schematic info!");
        return false;
    }
    // One empty part is enough to count the whole design as empty: status 3 is set and the result
    // is false, though no error is logged.
    if (size == noDesign || schematicSize == noDesign)
    {
        XUtility::XwriteLogString (XUtility::XLOG_INFO, juce::String (checkPrefixHalvorinMiniDeviceProxy) + "Empty Config and Schematic");
        XsetStatusValue (3);
        return false;
    }
    // The local configuration holds 15,360 bytes; a device announcing more is refused.
    if (size > XHalvorinMiniPanelConfig::kDataSize)
    {
        logErrorHalvorinMiniDeviceProxy (juce::String (checkPrefixHalvorinMiniDeviceProxy) + "Config size too large:" + juce::String ((juce::int64) size));
        return false;
    }
    // The size comes from the device and decides how much is allocated below, so it is limited
    // before use.
    if (schematicSize > XMAX_SCHEMATIC_BYTES)
    {
        logErrorHalvorinMiniDeviceProxy (juce::String (checkPrefixHalvorinMiniDeviceProxy) + "Schematic size too large:" + juce::String ((juce::int64) schematicSize));
        return false;
    }

    // A size of 0 still allocates one zeroed byte, so the pointer handed to the service is not
    // null.
    juce::HeapBlock<juce::uint8> block (juce::jmax<size_t> (1, size), true);
    if (! service->XreadMiniPanelConfigFromDevice (record, block.get(), size))
    {
        logErrorHalvorinMiniDeviceProxy (juce::String (checkPrefixHalvorinMiniDeviceProxy) + "error reading Config Data from Device!");
        return false;
    }
    // The stream does not copy the block, so the block has to stay alive until loading is done.
    juce::MemoryInputStream in (block.get(), size, false);
    xconfig->XloadFromCacheStream (in, size);
    xconfig->XsetPanelDataSize (size);
    // The hash is renewed after the data and its size are in place, since the loader compares it
    // with the hash of what it sent.
    xconfig->XgenerateHash();

    // The device's data goes straight into the schematic's own buffer. If the read fails, its hash
    // is not renewed, although xconfig has already been replaced.
    auto* data = xschematic->XallocateData (schematicSize);
    if (data == nullptr || ! service->XreadSchematicFromDevice (record, data, schematicSize))
    {
        logErrorHalvorinMiniDeviceProxy (juce::String (checkPrefixHalvorinMiniDeviceProxy) + "error reading Schematic Data from Device!");
        return false;
    }
    xschematic->XgenerateHash();
    return true;
}
