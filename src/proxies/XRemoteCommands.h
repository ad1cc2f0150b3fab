#pragma once

// The numbers of the remote commands of every device and parameter proxy
// (XBaseProxy::XprocessRemoteCommand). One number names one operation; which
// proxy classes handle it, and with how many arguments, is said per number.
// A number a class does not handle is logged as unknown by XBaseProxy.
struct XRemoteCommands
{
    XRemoteCommands() = delete;

    enum : int
    {
        XRESET_DEVICE = 0,            // none
        XSET_DEVICE_NAME = 1,         // name
        XFLASH_DEVICE = 2,            // on
        XMUTE_DEVICE = 3,             // on
        XSET_DEVICE_PASSWORD = 4,     // password
        XSET_NETWORK_CONFIG = 5,      // network configuration object
        XDEVICE_ONLINE = 6,           // none: online check or status 1 (one argument: status 1)
        XDEVICE_OFFLINE = 7,          // none
        XCHECK_DEVICE = 8,            // none: check the device once
        XTCP_TEST = 9,                // none
        XUDP_TEST = 10,               // none: all interfaces
        XSTART_CONTINUOUS_UDP_TEST = 11,   // interface
        XSTOP_CONTINUOUS_UDP_TEST = 12,    // none
        XPUSH_DESIGN = 13,            // design data
        XPUSH_DESIGN_FORCED = 14,     // design data
        XREAD_CURRENT_VALUES = 15,    // none
        XCLEAR_DEVICE_DATA = 16,      // none
        XLOAD_PANEL = 17,             // panel data
        XLOAD_MINI_PANEL = 18,        // panel data
        XLOAD_PANEL_CONFIG = 19,      // panel configuration, driver list, name
        XLOAD_SITE_MANAGER = 20,      // panel data
        XRECALL_PRESET = 21,          // preset number
        XSEND_ADAPTER_CONFIG = 22,    // adapter identity record
        XNETWORK_FIRMWARE = 23,       // firmware
        XUSB_FIRMWARE = 24,           // firmware
        XSYNC_DEVICE_CLOCK = 25,      // none, or (bool) reboot once the clock is set
        XSET_DNS = 26,                // DNS address
        XSET_TIME_ZONE = 27,          // NTP on, time zone
        XRECOVERY_BOOT = 30,          // serial port, boot type
        XDEVICE_FILE_31 = 31,         // local file
        XREAD_RESOURCES = 32,         // none
        XSET_SAMPLING_RATE = 36,      // sampling rate
        XDEVICE_FILE_37 = 37,         // local file
        XDEVICE_FILE_38 = 38,         // local file
        XWAN_DEVICE_INFO = 39,        // none
        XREAD_DEVICE_CLOCK = 40,      // none
        XREAD_BLUETOOTH_INFO = 41,    // none
        XREAD_USB_INFO = 42,          // none
        XFETCH_RUNTIME_LOG = 43,      // local file
        XREAD_AMP_INFO = 44,          // none
        XDSP_WRITE = 100,             // none
        XDSP_READ = 101               // none
    };
};
