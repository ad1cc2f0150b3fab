#pragma once
#include "core/Juce.h"
#include "ui/views/XNVSetupDialogs.h"

class XPhysicalDevice;

// The popup menu and the actions that the network-view tiles of the maker's
// families share (the Halvorin-family tiles, the Dorvan control tile and its
// Kelpo tile), as one group of helpers.
namespace XNVTileMenus
{
    // Menu ids of the family tiles.
    enum : int
    {
        XLOGIN = 1,
        XLOGOUT = 2,
        XDEVICE_SETUP = 3,
        XFIRMWARE_UPDATE = 4,
        XIO_CARD_UPDATE_ALL = 5,
        XIO_CARD_UPDATE_SINGLE = 6,
        XFRONT_PANEL_UPGRADE = 7,
        XMUTE = 8,
        XUNMUTE = 9,
        XFLASH = 10,
        XSTOP_FLASH = 11,
        XEXPORT_DESIGN = 12,
        XCLEAR_DATA = 13,
        XREBOOT = 14,
        XREMOVE_DEVICE = 15,
        XUSB_RECOVERY = 16,
        XFIRMWARE_RECOVERY = 18,
        XRESYNCHRONIZE = 21,
        XWAN_RECONNECT = 22
    };

    // Which rows of the family menu a tile offers.
    struct XMenuRows
    {
        bool login = true;           // 1 and 2 (with a device password)
        bool mute = false;           // 8 and 9 (the DSP tiles)
        bool cardUpgrades = false;   // 5, 6 and 7 (the Dorvan DSP and wall-panel I/O tiles)
        bool usbRecovery = true;     // 16
        bool resynchronize = true;   // 21
        bool clearData = false;      // 13 after the flash items (the Dorvan control tile)
        bool separatorBeforeFirmwareUpdate = true;
    };

    // Adds the family rows of a device of the maker's families, from item 3 to
    // item 14, as the rows say. Login and the capability rows need a family
    // device; without one the menu holds item 3 only.
    void XfillFamilyMenu (juce::PopupMenu& menu, XPhysicalDevice* device, const XMenuRows& rows);
    // The single item of a device in recovery mode: 18, enabled while online.
    void XfillRecoveryMenu (juce::PopupMenu& menu, XPhysicalDevice* device);
    // Whether the device has a proxy and status bit 0x800 (firmware recovery) set.
    bool XisInRecoveryMode (XPhysicalDevice* device);

    // Shows the setup dialog of the kind bound to the device in a modal
    // window titled with the UI text: resizable, closed by Escape, dialog id 0.
    void XshowSetupDialog (XNVSetupDialog kind, XPhysicalDevice& device, int titleTextId);

    // Asks the question (message text + device name + message text 36); true for Ok.
    bool XconfirmForDevice (int messageTextId, XPhysicalDevice& device);
    // Reboot: the level-4 line "<owner>->XperformPopupAction ID pressed : <id>",
    // then the confirmation (message texts 31, name, 477, 36) and command 0 on Ok.
    void XrebootDevice (XPhysicalDevice& device, const char* owner, int actionId);

    // White at 70 % over the tile and UI text 624 in red, centred, wrapped
    // at the tile's width at the largest font height up to 18 at which its
    // lines (at most 10) fit the tile.
    void XpaintUpgradeOverlay (juce::Graphics& g, juce::Rectangle<int> tile);
}
