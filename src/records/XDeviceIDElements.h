#pragma once

// The element names of the identity records, one per family, as the devices
// list "Devices.xml" and the project files hold them. A reader of those files
// picks the record class by these names; each record writes its own.
struct XDeviceIDElements
{
    XDeviceIDElements() = delete;

    static constexpr const char* XDEVICE = "DEVICE";                         // XDeviceID
    static constexpr const char* XDEVICE_DORVAN = "DEVICE_DORVAN";           // XDorvanDeviceID
    static constexpr const char* XDEVICE_HALVORIN = "DEVICE_HALVORIN";       // XHalvorinDeviceID
    static constexpr const char* XDEVICE_CORVINDALE = "DEVICE_CORVINDALE";   // XCorvindaleDeviceID
    static constexpr const char* XDEVICE_KOVRA = "DEVICE_KOVRA";             // XKovraDeviceID
    static constexpr const char* XDEVICE_DANTE = "DEVICE_DANTE";             // XDanteDeviceID
};
