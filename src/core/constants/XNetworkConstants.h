#pragma once
#include "core/Juce.h"

// Texts the network services, device proxies and record writers share.

// --- addresses and names ------------------------------------------------------------
extern const juce::String XBROADCAST_ADDRESS_KOVRA;     // "255.255.255.255"
extern const juce::String XBROADCAST_ADDRESS_DORVAN;    // "255.255.255.255"
extern const juce::String XBROADCAST_ADDRESS_INTERFACES;// "255.255.255.255"
extern const juce::String XNULL_MAC_ADDRESS;            // "00-00-00-00-00-00"
extern const juce::String XNO_INTERFACE_ADDRESS;        // empty: no address given
extern const juce::String XCORVINDALE_NAME_PREFIX;      // "CORVINDALE_DSP-"
// The device id of a Corvindale DSP device from the name it announces itself
// with: the MAC address written after the prefix, as a number. False (and 0) when
// the name does not begin with the prefix or the rest is no MAC address.
bool XgetCorvindaleDeviceIdOfName (const juce::String& announcedName, juce::uint64& deviceId);

// --- HTTP requests to the Corvindale DSP line ---------------------------------------------
extern const juce::String XCORVINDALE_URL_PREFIX;       // "http://"
extern const juce::String XCORVINDALE_URL_PORT;         // ":8000"
extern const juce::String XCORVINDALE_MODULE_LIST_PATH; // "/dspmodctrllist/0"
extern const juce::String XHTTP_GET;                    // "GET"
extern const juce::String XHTTP_PUT;                    // "PUT"
extern const juce::String XHTTP_JSON_HEADER;            // "Content-Type: application/json"
// "http://" + address + ":8000" + path.
juce::String XmakeCorvindaleURL (const juce::String& dottedAddress, const juce::String& path);
// The device address of a request URL made by XmakeCorvindaleURL ("" when it is not one).
juce::String XgetCorvindaleAddressOfURL (const juce::String& url);

// --- Audio Weaver module list fields (JSON keys) ----------------------------------------
extern const juce::String XAW_MOD_NAME;   // "mod_name"
extern const juce::String XAW_CLASS_ID;   // "classID"
extern const juce::String XAW_ID;         // "ID"
extern const juce::String XAW_CTRL_LIST;  // "ctrlList"
extern const juce::String XAW_CTRL_NAME;  // "ctrl_name"
extern const juce::String XAW_HANDLE;     // "handle"
extern const juce::String XAW_MASK;       // "mask"
extern const juce::String XAW_SIZE;       // "size"

// --- files on the devices -----------------------------------------------------------------
extern const juce::String XDEVICE_FILE_REPORT;          // "/root/report"
extern const juce::String XDEVICE_FILE_RUNTIME_LOG;     // "/root/tmp/bernow_runtime.log"
extern const juce::String XDEVICE_FILE_PROJECT_BACKUP;  // "/root/data/ProjectFileBackup.xml"
extern const juce::String XDEVICE_FILE_VISTAP_CONFIG;   // "/root/data/VistapConfig.xml"

// --- embedded device images -------------------------------------------------------------------
extern const juce::String XIMAGE_DEVICE_DANTE;    // "device_dante_png"
extern const juce::String XIMAGE_DEVICE_DEFAULT;  // "device_default_png"
extern const juce::String XIMAGE_DEVICE_KOVRA;    // "device_kovra_png"

// --- proxy action messages: "a".."z", then "A".."P" (42 entries) ------------------------------
extern const juce::StringArray XPROXY_ACTION_MESSAGES;

// --- temporary receive files of the older family's service, by transfer kind -------------------
extern const juce::StringArray XHALVORIN_RECEIVE_FILE_NAMES;

// --- device message target prefixes ---------------------------------------------------------
extern const juce::String XTARGET_DSP;        // "/DSP/"
extern const juce::String XTARGET_DSP_BINARY; // "/D_B/"
extern const juce::String XTARGET_CTL;        // "/CTL/"
extern const juce::String XTARGET_SEPARATOR;  // "/"

// --- XML attribute pieces ---------------------------------------------------------------------
extern const juce::String XATTR_BLANK;        // " "
extern const juce::String XATTR_EQUALS_QUOTE; // "=\""
extern const juce::String XATTR_QUOTE;        // "\""
// Separators at which the raw-command parser splits byte texts.
extern const juce::String XRAW_BYTE_COMMA;    // ","
extern const juce::String XRAW_BYTE_BLANK;    // " "

// --- generic value type names, indexed by type code (0..13) -------------------------------------
extern const juce::StringArray XGENERIC_VALUE_TYPE_NAMES;

// --- manufacturer name reported by an adapter's physical device -----------------------------------
extern const juce::String XMANUFACTURER_BERNOW; // "Bernow"

// --- "none" values -----------------------------------------------------------------------------
extern const juce::String XDSP_PROXY_NONE;
extern const juce::String XLIST_LOOKUP_NONE;
