#pragma once
// Every remote-command number of the device and parameter proxies, one row
// per meaning, with the argument count it takes and the proxy classes that
// handle it. Dispatch tests of a proxy class walk the rows: a class handles a
// number with that argument count exactly when it is listed in the row, and
// every other (number, argument count) ends in XBaseProxy's unknown-command line.
#include "proxies/XRemoteCommands.h"
#include <string>
#include <vector>

namespace morixtest
{
    struct RemoteCommandRow
    {
        std::vector<int> numbers;
        int arguments = 0;                      // the argument count the handlers take
        const char* meaning = "";
        std::vector<std::string> handledBy;     // class names
        // A further argument count one class takes for the same number (6: one argument).
        int alsoWithArguments = -1;
        std::vector<std::string> alsoHandledBy;

        bool handles (const std::string& className, int number, int count) const
        {
            bool listed = false;
            for (int n : numbers)
                listed = listed || n == number;
            if (! listed)
                return false;
            const auto in = [&] (const std::vector<std::string>& names)
            {
                for (const auto& name : names)
                    if (name == className)
                        return true;
                return false;
            };
            return (count == arguments && in (handledBy)) || (count == alsoWithArguments && in (alsoHandledBy));
        }
    };

    inline const std::vector<RemoteCommandRow>& remoteCommandTable()
    {
        using R = XRemoteCommands;
        const std::string halvorin = "XHalvorinDeviceProxy", dorvan = "XDorvanDeviceProxy";
        static const std::vector<RemoteCommandRow> rows {
            { { R::XRESET_DEVICE }, 0, "reset the device", { halvorin, dorvan } },
            { { R::XSET_DEVICE_NAME }, 1, "set the device name", { halvorin, dorvan } },
            { { R::XFLASH_DEVICE }, 1, "flash the device", { halvorin, dorvan } },
            { { R::XMUTE_DEVICE }, 1, "mute the device", { halvorin, dorvan } },
            { { R::XSET_DEVICE_PASSWORD }, 1, "set the device password", { halvorin, dorvan } },
            { { R::XSET_NETWORK_CONFIG }, 1, "set the network settings", { halvorin, dorvan } },
            { { R::XDEVICE_ONLINE }, 0, "the device went online: online check or status 1",
              { dorvan, "XVistapDeviceProxy", "XKelpoDeviceProxy", "XDraskTemraDeviceProxy", "XDorvanDSPDeviceProxy",
                "XHalvorinDSPDeviceProxy", "XHalvorinTouchDeviceProxy", "XHalvorinPCDeviceProxy", "XHalvorinSMDeviceProxy", "XHalvorinMiniDeviceProxy", "XDorvanControlDeviceProxy",
                "XCorvindaleDeviceProxy" },
              1, { halvorin } },
            { { R::XDEVICE_OFFLINE }, 0, "the device went offline",
              { "XVistapDeviceProxy", "XKelpoDeviceProxy", "XDraskTemraDeviceProxy", "XDorvanDSPDeviceProxy",
                "XHalvorinDSPDeviceProxy", "XHalvorinTouchDeviceProxy", "XHalvorinPCDeviceProxy", "XHalvorinSMDeviceProxy", "XHalvorinMiniDeviceProxy", "XDorvanControlDeviceProxy",
                "XCorvindaleDeviceProxy" } },
            { { R::XCHECK_DEVICE }, 0, "check the device once", { "XHalvorinDSPDeviceProxy" } },
            { { R::XTCP_TEST }, 0, "TCP test", { halvorin, dorvan } },
            { { R::XUDP_TEST }, 0, "UDP test on all interfaces", { halvorin, dorvan } },
            { { R::XSTART_CONTINUOUS_UDP_TEST }, 1, "start a continuous UDP test", { halvorin } },
            { { R::XSTOP_CONTINUOUS_UDP_TEST }, 0, "stop the continuous UDP test", { halvorin } },
            // Current family: netlist, schematic, preset, configuration, touch flag, name, backup text;
            // older family: the four objects and the name.
            { { R::XPUSH_DESIGN }, 7, "design push", { "XDorvanDSPDeviceProxy" }, 5, { "XHalvorinDSPDeviceProxy" } },
            { { R::XPUSH_DESIGN_FORCED }, 7, "forced design push", { "XDorvanDSPDeviceProxy" }, 5, { "XHalvorinDSPDeviceProxy" } },
            { { R::XREAD_CURRENT_VALUES }, 0, "read the device's current values", { "XDorvanDSPDeviceProxy", "XHalvorinDSPDeviceProxy" } },
            { { R::XCLEAR_DEVICE_DATA }, 0, "clear the device's data", { halvorin, dorvan } },
            // Panel configuration, images, name.
            { { R::XLOAD_PANEL }, 3, "panel upload", { "XHalvorinTouchDeviceProxy", "XHalvorinPCDeviceProxy" } },
            // Web file list, images, name.
            { { R::XLOAD_SITE_MANAGER }, 3, "site-manager upload", { "XHalvorinSMDeviceProxy" } },
            // Configuration, schematic, name, force flag.
            { { R::XLOAD_MINI_PANEL }, 4, "mini-panel upload", { "XHalvorinMiniDeviceProxy" } },
            // The control device takes the panel configuration and the name only.
            { { R::XLOAD_PANEL_CONFIG }, 3, "panel configuration upload", { "XVistapDeviceProxy", "XKelpoDeviceProxy", "XDraskTemraDeviceProxy" },
              2, { "XDorvanControlDeviceProxy" } },
            { { R::XRECALL_PRESET }, 1, "recall a preset", { "XDorvanDSPDeviceProxy", "XHalvorinDSPDeviceProxy" } },
            { { R::XSEND_ADAPTER_CONFIG }, 1, "send the adapter configuration", { "XKovraDeviceProxy" } },
            { { R::XNETWORK_FIRMWARE }, 1, "firmware upgrade over the network", { halvorin, dorvan, "XDraskTemraDeviceProxy" } },
            { { R::XUSB_FIRMWARE }, 1, "firmware upgrade over USB", { halvorin, dorvan, "XDraskTemraDeviceProxy" } },
            // With one argument: reboot once the clock is set, in the same job.
            { { R::XSYNC_DEVICE_CLOCK }, 0, "set the device clock to the computer's", { halvorin, dorvan }, 1, { halvorin } },
            { { R::XSET_DNS }, 1, "set the DNS server", { halvorin } },
            { { R::XSET_TIME_ZONE }, 2, "set the time zone", { halvorin } },
            { { R::XRECOVERY_BOOT }, 2, "boot a device into recovery", { dorvan } },
            { { R::XDEVICE_FILE_31, R::XDEVICE_FILE_37, R::XDEVICE_FILE_38 }, 1, "device file transfers of the DSP proxies",
              { "XDorvanDSPDeviceProxy" } },
            { { R::XREAD_RESOURCES }, 0, "read the device's resource figures", { "XDorvanDSPDeviceProxy" } },
            { { R::XSET_SAMPLING_RATE }, 1, "set the sampling rate", { "XDorvanDSPDeviceProxy" } },
            { { R::XWAN_DEVICE_INFO }, 0, "device information of a WAN device", { dorvan } },
            { { R::XREAD_DEVICE_CLOCK }, 0, "read the device clock", { dorvan } },
            { { R::XREAD_BLUETOOTH_INFO, R::XREAD_USB_INFO, R::XREAD_AMP_INFO }, 0,
              "Bluetooth, USB and amplifier information of a wall-panel I/O device", { "XDorvanDraskIODeviceProxy" } },
            { { R::XFETCH_RUNTIME_LOG }, 1, "fetch the device's runtime log", { dorvan } },
            { { R::XDSP_WRITE, R::XDSP_READ }, 0, "write and read a DSP parameter", { "XDSPProxy" } },
        };
        return rows;
    }
}
