#pragma once
#include "core/Juce.h"

// The command words of the older family's CPU payloads. A device answers a
// request with the request's code with bit 15 set (0x000E -> 0x800E); the PC
// data loads are answered with their code plus 1 (0x8200 -> 0x8201).
struct XHalvorinCPUCommands
{
    XHalvorinCPUCommands() = delete;

    // --- single commands -------------------------------------------------------------------
    static constexpr juce::uint16 XRESET_DEVICE = 0x0001;
    static constexpr juce::uint16 XSET_PASSWORD = 0x0003;
    static constexpr juce::uint16 XSET_DEVICE_NAME = 0x000B;
    static constexpr juce::uint16 XSET_ETHERNET = 0x000C;
    static constexpr juce::uint16 XPROXY_ACTION = 0x000D;
    static constexpr juce::uint16 XDEVICE_INFO = 0x000E;
    static constexpr juce::uint16 XPRESET_INFO = 0x000F;
    static constexpr juce::uint16 XSET_PRESET_ENABLE_MASK = 0x0010;
    static constexpr juce::uint16 XREAD_NETLIST_INFO = 0x0011;
    static constexpr juce::uint16 XWRITE_NETLIST_INFO = 0x0012;
    static constexpr juce::uint16 XREAD_SCHEMATIC_INFO = 0x0019;
    static constexpr juce::uint16 XWRITE_SCHEMATIC_INFO = 0x001A;
    static constexpr juce::uint16 XRUN_NETLIST = 0x0027;
    static constexpr juce::uint16 XRUN_FIRMWARE_UPGRADE = 0x0029;   // no reply awaited
    static constexpr juce::uint16 XPROXY_ACTION_2 = 0x002A;
    static constexpr juce::uint16 XRECALL_PRESET = 0x0031;
    static constexpr juce::uint16 XPROXY_COMMAND = 0x0036;
    static constexpr juce::uint16 XUDP_TEST = 0x0037;
    static constexpr juce::uint16 XREAD_FILE_INFO = 0x0043;
    static constexpr juce::uint16 XSET_RTC = 0x0045;
    static constexpr juce::uint16 XREAD_RTC = 0x0046;
    static constexpr juce::uint16 XRELOAD_SITE_MANAGER = 0x0047;
    static constexpr juce::uint16 XCLEAR_SITE_MANAGER = 0x0048;
    static constexpr juce::uint16 XPROXY_SIMPLE_COMMAND = 0x0049;
    static constexpr juce::uint16 XSET_DNS = 0x004C;
    static constexpr juce::uint16 XSET_TIME_ZONE = 0x004D;
    static constexpr juce::uint16 XREAD_KESTUM_INFO = 0x004F;
    static constexpr juce::uint16 XINITIALIZE_DEVICE = 0x0050;      // action byte 1, after a design push
    static constexpr juce::uint16 XPC_PANEL_CONFIG = 0x8200;        // PC data loads (extended frames)
    static constexpr juce::uint16 XPC_PANEL_IMAGE = 0x8202;
    static constexpr juce::uint16 XPC_PANEL_FIRMWARE = 0x8204;

    // --- segmented transfers: begin / data / end --------------------------------------------
    static constexpr juce::uint16 XNETLIST_LOAD_BEGIN = 0x0014, XNETLIST_LOAD_DATA = 0x0016, XNETLIST_LOAD_END = 0x0018;
    static constexpr juce::uint16 XNETLIST_READ_BEGIN = 0x0013, XNETLIST_READ_DATA = 0x0015, XNETLIST_READ_END = 0x0017;
    static constexpr juce::uint16 XSCHEMATIC_LOAD_BEGIN = 0x001C, XSCHEMATIC_LOAD_DATA = 0x001E, XSCHEMATIC_LOAD_END = 0x0020;
    static constexpr juce::uint16 XSCHEMATIC_READ_BEGIN = 0x001B, XSCHEMATIC_READ_DATA = 0x001D, XSCHEMATIC_READ_END = 0x001F;
    static constexpr juce::uint16 XFIRMWARE_LOAD_BEGIN = 0x0022, XFIRMWARE_LOAD_DATA = 0x0024, XFIRMWARE_LOAD_END = 0x0025;
    static constexpr juce::uint16 XFIRMWARE_READ_BEGIN = 0x0021, XFIRMWARE_READ_DATA = 0x0023, XFIRMWARE_READ_END = 0x0025;
    // The end of a firmware load the PC-panel role accepts.
    static constexpr juce::uint16 XFIRMWARE_LOAD_END_PC_PANEL = 0x0026;
    // Preset transfers carry the preset in the preset number word; 70 = the current values.
    static constexpr juce::uint16 XPRESET_LOAD_BEGIN = 0x002C, XPRESET_LOAD_DATA = 0x002E, XPRESET_LOAD_END = 0x0030;
    static constexpr juce::uint16 XPRESET_READ_BEGIN = 0x002B, XPRESET_READ_DATA = 0x002D, XPRESET_READ_END = 0x002F;
    static constexpr juce::uint16 XCURRENT_VALUES_PRESET = 70;
    static constexpr juce::uint16 XPANEL_MINI_LOAD_BEGIN = 0x0039, XPANEL_MINI_LOAD_DATA = 0x0033, XPANEL_MINI_LOAD_END = 0x003B;
    static constexpr juce::uint16 XPANEL_MINI_READ_BEGIN = 0x003A, XPANEL_MINI_READ_DATA = 0x0034, XPANEL_MINI_READ_END = 0x003C;
    static constexpr juce::uint16 X3RD_PARTY_LOAD_BEGIN = 0x0051, X3RD_PARTY_LOAD_DATA = 0x0053, X3RD_PARTY_LOAD_END = 0x0055;
    static constexpr juce::uint16 X3RD_PARTY_READ_BEGIN = 0x0052, X3RD_PARTY_READ_DATA = 0x0054, X3RD_PARTY_READ_END = 0x0056;
    static constexpr juce::uint16 XFILE_LOAD_BEGIN = 0x003D, XFILE_LOAD_DATA = 0x003F, XFILE_LOAD_END = 0x0041;

    // --- what devices send over UDP --------------------------------------------------------
    static constexpr juce::uint16 XHEARTBEAT = 0x8000;                // sequence word = status
    static constexpr juce::uint16 XRESET_REPLY = 0x8001;
    static constexpr juce::uint16 XCURRENT_VALUES_CHANGED = 0x8002;
    static constexpr juce::uint16 XDEVICE_INFO_REPLY = 0x800E;
    static constexpr juce::uint16 XIGNORED_0032 = 0x0032;
    static constexpr juce::uint16 XIGNORED_8032 = 0x8032;
    static constexpr juce::uint16 XONLINE_CHECK_REQUEST = 0x8035;
    static constexpr juce::uint16 XUDP_TEST_REPLY = 0x8037;

    // The reply code of a request.
    static constexpr juce::uint16 XreplyOf (juce::uint16 command) { return (juce::uint16) (command | 0x8000); }
    // The reply code of a PC data load.
    static constexpr juce::uint16 XpcDataReplyOf (juce::uint16 command) { return (juce::uint16) (command + 1); }
};
