/*
 * Sends a panel's configuration, protocol definitions and Lua drivers to a device through the
 * service, then names the device and starts it. XpushPanelConfig runs the steps in sequence and
 * leaves at the first one that fails, except for the drivers, whose failures do not stop it.
 * XparseDriverList turns the driver text into the ids that the driver loop walks. No state is kept
 * between calls: paths, service, record and configuration all come from the caller.
 */
#include "proxies/XDorvanPanelConfigPush.h"
#include "core/util/XUtility.h"
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "protocols/dorvan/XDorvanService.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinPanelConfig.h"
#include <limits>
#include <memory>

namespace
{
    // Builds lines such as "XKelpoDeviceProxy::xloadDevicePanelConfig: " plus the text; the
    // separator is a parameter because the cache file line uses "->" instead of "::".
    bool failsDorvanPanelConfigPush (const XDorvanPanelConfigPush::XPaths& paths, const char* separator, const char* text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   juce::String (paths.className) + separator + "xloadDevicePanelConfig: " + text);
        return false;
    }

    bool failsDorvanPanelConfigPush (const XDorvanPanelConfigPush::XPaths& paths, const char* text)
    {
        return failsDorvanPanelConfigPush (paths, "::", text);
    }

    // Sizes the service takes are 32-bit signed.
    bool fitsUpload (juce::int64 size)
    {
        // Zero is refused as well, so an empty driver file is skipped rather than uploaded.
        return size > 0 && size <= std::numeric_limits<juce::int32>::max();
    }
}

juce::Array<int> XDorvanPanelConfigPush::XparseDriverList (const juce::String& driverList)
{
    juce::StringArray tokens;
    tokens.addTokens (driverList, " \t\r\n", "");
    // Two separators in a row yield an empty token, which would otherwise be read as driver id 0.
    tokens.removeEmptyStrings();
    juce::Array<int> ids;
    // Duplicates are kept, and a token that does not start with a number becomes 0: "3 17 x" gives
    // 3, 17 and 0.
    for (const auto& token : tokens)
        ids.add (token.getIntValue());
    return ids;
}

bool XDorvanPanelConfigPush::XpushPanelConfig (const XPaths& paths, XDorvanService* service, const XDorvanDeviceID* record,
                                               XHalvorinPanelConfig* config, const juce::String& driverList,
                                               const juce::String& name)
{
    if (config == nullptr)
        return failsDorvanPanelConfigPush (paths, "Null panel config  passed in!");
    if (record == nullptr || service == nullptr)
        return failsDorvanPanelConfigPush (paths, "Invalid Device ID object");

    if (! service->XloadDeviceFile (record, paths.panelPath, config->XgetData(), (juce::int32) config->XgetDataSize()))
        return failsDorvanPanelConfigPush (paths, "error updating device Panel Config!");

    // A project without generic protocols leaves no old definitions behind.
    if (config->XgetProtocolDataSize() > 0)
    {
        if (! service->XloadDeviceFile (record, paths.protocolPath, config->XgetProtocolData(),
                                        (juce::int32) config->XgetProtocolDataSize()))
            return failsDorvanPanelConfigPush (paths, "error updating device generic protocol definition!");
    }
    else if (! service->XdeleteDeviceFile (record, paths.protocolPath))
    {
        return failsDorvanPanelConfigPush (paths, "error deleting device generic protocol definition!");
    }

    for (const int id : XparseDriverList (driverList))
    {
        // A new buffer for each driver; it owns the bytes until the end of the pass, so they
        // outlive the upload call.
        std::unique_ptr<char[]> bytes;
        juce::int64 size = 0;
        // The size is looked at only after the read has succeeded. A skipped driver writes no line
        // from here.
        if (! XUtility::XreadFileToBuffer (XLuaDeviceDriverDefinition::XgetDriverFilePath (id), bytes, size) || ! fitsUpload (size))
            continue;
        const auto devicePath = juce::String (paths.driverFolder) + XLuaDeviceDriverDefinition::XgetDriverFileName (id);
        // The helper's false is dropped here; only its log line is wanted.
        if (! service->XloadDeviceFile (record, devicePath, bytes.get(), (juce::int32) size))
            failsDorvanPanelConfigPush (paths, "error updating Lua device driver definition!");
    }

    // A failure here ends the push before the name and the start command, although the uploads are
    // already on the device.
    if (! config->XwriteToCacheFile())
        return failsDorvanPanelConfigPush (paths, "->", "error writing Schematic to cache file!");
    if (! service->XsetDeviceName (record, name))
        return failsDorvanPanelConfigPush (paths, "error setting device name!");
    // Comes last, so that the device is started only when its files and name are in place.
    if (! service->XrunDeviceNetlist (record))
        return failsDorvanPanelConfigPush (paths, "error sending netwlist run command to device!");
    return true;
}
