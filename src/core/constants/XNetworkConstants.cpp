/*
 * Defines the fixed texts used to talk to devices: addresses, URL parts, JSON keys, file paths and
 * message targets. A few functions work on them: one reads a device id out of an announced name,
 * and a pair builds a device URL and takes the address back out of it. Both directions of the URL
 * pair use the same prefix and port constants, so a change to either constant keeps them in step.
 */
#include "core/constants/XNetworkConstants.h"
#include "core/util/XUtility.h"

const juce::String XBROADCAST_ADDRESS_KOVRA = "255.255.255.255";
const juce::String XBROADCAST_ADDRESS_DORVAN = "255.255.255.255";
const juce::String XBROADCAST_ADDRESS_INTERFACES = "255.255.255.255";
const juce::String XNULL_MAC_ADDRESS = "00-00-00-00-00-00";
const juce::String XNO_INTERFACE_ADDRESS;
const juce::String XCORVINDALE_NAME_PREFIX = "CORVINDALE_DSP-";

bool XgetCorvindaleDeviceIdOfName (const juce::String& announcedName, juce::uint64& deviceId)
{
    // Cleared first, so the caller finds 0 after either failure and never an id left from an
    // earlier call.
    deviceId = 0;
    if (! announcedName.startsWith (XCORVINDALE_NAME_PREFIX))
        return false;
    juce::uint8 mac[6] {};
    // Everything after the prefix has to parse as a MAC address; the six bytes are then packed
    // into the 64-bit id.
    if (! XUtility::XparseMACAddress (announcedName.substring (XCORVINDALE_NAME_PREFIX.length()), mac))
        return false;
    deviceId = XUtility::XmacAddressToUInt64 (mac);
    return true;
}

const juce::String XCORVINDALE_URL_PREFIX = "http://";
const juce::String XCORVINDALE_URL_PORT = ":8000";
const juce::String XCORVINDALE_MODULE_LIST_PATH = "/dspmodctrllist/0";
const juce::String XHTTP_GET = "GET";
const juce::String XHTTP_PUT = "PUT";
const juce::String XHTTP_JSON_HEADER = "Content-Type: application/json";

// Plain joining with no separator added, so the path must bring its own leading slash, as
// XCORVINDALE_MODULE_LIST_PATH does.
juce::String XmakeCorvindaleURL (const juce::String& dottedAddress, const juce::String& path)
{
    return XCORVINDALE_URL_PREFIX + dottedAddress + XCORVINDALE_URL_PORT + path;
}

// Undoes XmakeCorvindaleURL by returning what stands between the prefix and the port and dropping
// the path. A URL without that prefix or port gives an empty text.
juce::String XgetCorvindaleAddressOfURL (const juce::String& url)
{
    if (! url.startsWith (XCORVINDALE_URL_PREFIX))
        return {};
    const auto rest = url.substring (XCORVINDALE_URL_PREFIX.length());
    const int port = rest.indexOf (XCORVINDALE_URL_PORT);
    // Covers two cases: -1 when the port text is absent, and 0 when it follows the prefix
    // directly, leaving no address.
    if (port <= 0)
        return {};
    return rest.substring (0, port);
}

const juce::String XAW_MOD_NAME = "mod_name";
const juce::String XAW_CLASS_ID = "classID";
const juce::String XAW_ID = "ID";
const juce::String XAW_CTRL_LIST = "ctrlList";
const juce::String XAW_CTRL_NAME = "ctrl_name";
const juce::String XAW_HANDLE = "handle";
const juce::String XAW_MASK = "mask";
const juce::String XAW_SIZE = "size";

const juce::String XDEVICE_FILE_REPORT = "/root/report";
const juce::String XDEVICE_FILE_RUNTIME_LOG = "/root/tmp/bernow_runtime.log";
const juce::String XDEVICE_FILE_PROJECT_BACKUP = "/root/data/ProjectFileBackup.xml";
const juce::String XDEVICE_FILE_VISTAP_CONFIG = "/root/data/VistapConfig.xml";

const juce::String XIMAGE_DEVICE_DANTE = "device_dante_png";
const juce::String XIMAGE_DEVICE_DEFAULT = "device_default_png";
const juce::String XIMAGE_DEVICE_KOVRA = "device_kovra_png";

namespace
{
    // Yields 42 one-letter texts: "a" to "z" at indices 0 to 25, then "A" to "P" at 26 to 41. Case
    // matters, since "a" is index 0 and "A" is index 26.
    juce::StringArray actionLetters()
    {
        juce::StringArray a;
        for (char c = 'a'; c <= 'z'; ++c)
            a.add (juce::String::charToString (c));
        for (char c = 'A'; c <= 'P'; ++c)
            a.add (juce::String::charToString (c));
        return a;
    }
}

const juce::StringArray XPROXY_ACTION_MESSAGES = actionLetters();

const juce::StringArray XHALVORIN_RECEIVE_FILE_NAMES {
    "TempNetlistReceiveBuffer", "TempSchematicReceiveBuffer", "TempDigitalUpgradeReceiveBuffer",
    "TempPresetReceiveBuffer", "TempFileReceiveBuffer", "TempPanelMiniReceiveBuffer"
};

// These targets end in a slash, unlike XSTR_TARGET_DATA_BLOCK and XSTR_TARGET_CONTROL, so the two
// sets are not interchangeable in comparisons.
const juce::String XTARGET_DSP = "/DSP/";
const juce::String XTARGET_DSP_BINARY = "/D_B/";
const juce::String XTARGET_CTL = "/CTL/";
const juce::String XTARGET_SEPARATOR = "/";

const juce::String XATTR_BLANK = " ";
const juce::String XATTR_EQUALS_QUOTE = "=\"";
const juce::String XATTR_QUOTE = "\"";
const juce::String XRAW_BYTE_COMMA = ",";
const juce::String XRAW_BYTE_BLANK = " ";

const juce::StringArray XGENERIC_VALUE_TYPE_NAMES {
    "Unknown", "Binary Data (Hex)", "Unsigned 8 bit Integer", "Unsigend 16 bit Integer",
    "Unsigned 32 bit Integer", "Unsigned 64 bit Integer", "Signed 8 bit Integer", "Signed 16 bit Integer",
    "Signed 32 bit Integer", "Signed 64 bit Integer", "Double", "Boolean (0/1)", "String", "Float 32 bit"
};

const juce::String XMANUFACTURER_BERNOW = "Bernow";

const juce::String XDSP_PROXY_NONE;
const juce::String XLIST_LOOKUP_NONE;
