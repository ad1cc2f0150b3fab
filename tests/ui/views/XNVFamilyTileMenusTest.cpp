/*
 * Checks the popup menus of the network-view tiles as plain text, one table row per device
 * situation. For each row, check tears down the previous tile, device and proxy, builds new ones
 * from the row's attributes, applies passwords, status word, online flag and state, and compares
 * the rendered menu lines with the expected ones. The tests differ mainly in the device and proxy
 * classes they pass as template arguments, and the tile under test follows from those. Kovra,
 * Dante and the device of no family skip the table and drive the fixture directly.
 */
#include "NVTileFixture.h"
#include "devices/XDantePhysicalDevice.h"
#include "devices/XDorvanControlPhysicalDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "devices/XKelpoPhysicalDevice.h"
#include "devices/XKovraPhysicalDevice.h"
#include "records/XDanteDeviceID.h"
#include "records/XKovraDeviceID.h"

using namespace nvtest;
namespace F = morixtest::fakes;
using Lines = std::vector<std::string>;

namespace
{
    // The trailing space keeps the two joined literals apart as attributes. A tile still shows
    // only the rows it supports: the Halvorin tile gets MUTE here, yet its menu has no mute rows.
    const char* const allCapabilities = "FLASH=\"TRUE\" MUTE=\"TRUE\" CLEAR_DATA=\"TRUE\" FWUPGRADE=\"TRUE\" FPFWUPGRADE=\"TRUE\" "
                                        "IOFWUPGRADE=\"TRUE\" REMOTE_RST=\"TRUE\" FWTYPE=\"Halvorin_img\"";

    // One case of a family's menu: the device's state and the menu it gives.
    struct Case
    {
        // Rows fill these fields by position, so a field added in the middle shifts the values of
        // every table; add new ones at the end.
        const char* name;
        juce::String attributes;
        bool online = false;
        // In the Halvorin tables, online rows in state 2 expect item 21 to re-synchronize, while
        // those in state 1 do not.
        int state = 1;
        juce::String devicePassword, localPassword;
        // Bit 0x2 swaps which flash row is enabled, 0x4 does the same for the mute rows, and 0x800
        // stands for recovery mode.
        juce::uint32 status = 0;
        bool remote = false;
        // Each line is the item number and its text, with "(off)" for a disabled item and "-" for
        // a separator.
        Lines expected;
    };

    class XNVFamilyMenus : public NVTileFixture
    {
    protected:
        // Device and Proxy appear in no parameter, so callers must name them. makeRecord is called
        // once per case, not shared between cases.
        template <class Device, class Proxy>
        void check (const std::vector<Case>& cases, XDeviceID* (*makeRecord)())
        {
            for (const auto& c : cases)
            {
                // All cases fail at the same EXPECT_EQ, so the trace is what names the row.
                SCOPED_TRACE (c.name);
                // Taken down from the tile inwards, so that nothing of the previous case is left
                // when the next device is built.
                tile.reset();
                device.reset();
                proxy.reset();
                makeDevice<Device, Proxy> (makeRecord(), c.attributes);
                // For a record without family fields the cast gives null and the passwords of the
                // row are skipped silently.
                if (auto* r = dynamic_cast<XFamilyDeviceFields*> (record()))
                {
                    r->XsetPassword (c.devicePassword);
                    r->XsetLocalPassword (c.localPassword);
                }
                // Status and remote flag are in place before the tile exists; online flag and
                // state are applied to the finished tile.
                record()->XsetStatusWord (c.status);
                proxy->XsetRemoteDevice (c.remote);
                makeTile();
                setOnline (c.online);
                setState (c.state);
                EXPECT_EQ (menuLines (menuOf()), c.expected);
            }
        }

        // Being static, these give plain function pointers of the exact type check takes, with the
        // record returned as its base XDeviceID.
        static XDeviceID* halvorin() { return halvorinRecord(); }
        static XDeviceID* dorvan() { return dorvanRecord(); }
    };
}

TEST_F (XNVFamilyMenus, halvorin_tile)
{
    // Login rows need a device password: "PW" with an empty local password enables item 1, and a
    // matching "PW" enables item 2 instead. Item 15 shows only offline, so the online menus end in
    // a separator. USB recovery, item 16, needs the img type: the zip row, otherwise equal, lacks
    // it.
    check<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (
        {
            { "everything, online, locked, no TCP answer", allCapabilities, true, 2, "PW", "", 0, false,
              { "1 Login to Device", "2 Logout from Device (off)", "-", "3 Device Setup...", "-", "10 Flash Front Panel",
                "11 Stop Front Panel Flashing (off)", "-", "4 Firmware update", "-", "21 Re-synchronize device data", "-",
                "14 Reboot Device", "-" } },
            { "logged in and flashing", allCapabilities, true, 1, "PW", "PW", 0x2, false,
              { "1 Login to Device (off)", "2 Logout from Device", "-", "3 Device Setup...", "-", "10 Flash Front Panel (off)",
                "11 Stop Front Panel Flashing", "-", "4 Firmware update", "-", "14 Reboot Device", "-" } },
            { "offline, firmware type 1", "FWUPGRADE=\"TRUE\" FWTYPE=\"Halvorin_img\"", false, 1, "", "", 0, false,
              { "3 Device Setup...", "-", "4 Firmware update (off)", "16 USB Firmware Recovery", "-", "15 Remove Device From Reriveri" } },
            { "offline, firmware type 2", "FWUPGRADE=\"TRUE\" FWTYPE=\"Halvorin_zip\"", false, 1, "", "", 0, false,
              { "3 Device Setup...", "-", "4 Firmware update (off)", "-", "15 Remove Device From Reriveri" } },
            { "neither FWUPGRADE nor CLEAR_DATA", "FLASH=\"TRUE\" REMOTE_RST=\"TRUE\"", false, 1, "", "", 0, false,
              { "3 Device Setup...", "-", "10 Flash Front Panel (off)", "11 Stop Front Panel Flashing (off)", "14 Reboot Device (off)",
                "-", "15 Remove Device From Reriveri" } },
            { "clear data only sets the rows below apart", "FLASH=\"TRUE\" CLEAR_DATA=\"TRUE\"", true, 2, "", "", 0, false,
              { "3 Device Setup...", "-", "10 Flash Front Panel", "11 Stop Front Panel Flashing (off)", "-",
                "21 Re-synchronize device data", "-" } },
            { "no definition", {}, false, 1, "", "", 0, false, { "3 Device Setup...", "-", "15 Remove Device From Reriveri" } },
        },
        &halvorin);
}

TEST_F (XNVFamilyMenus, halvorin_tile_over_a_device_of_no_family_starts_at_item_3)
{
    // The record is a Halvorin one but the device is the plain base class, so the tile is picked
    // by its number and none of the family rows appear.
    makeDevice<XPhysicalDevice, F::FakeDeviceProxy> (halvorinRecord());
    makeTile (410001);
    EXPECT_EQ (menuLines (menuOf()), (Lines { "3 Device Setup...", "-", "15 Remove Device From Reriveri" }));
}

TEST_F (XNVFamilyMenus, halvorin_dsp_tile)
{
    check<XHalvorinDSPPhysicalDevice, F::FakeHalvorinDSPDeviceProxy> (
        {
            { "online and ready, muted", allCapabilities, true, 1, "", "", 0x4, false,
              { "12 Export Device Design to File ...", "-", "3 Device Setup...", "-", "8 Mute Device (off)", "9 UnMute Device", "-",
                "10 Flash Front Panel", "11 Stop Front Panel Flashing (off)", "-", "4 Firmware update", "-", "14 Reboot Device", "-" } },
            { "online, no configuration data", "MUTE=\"TRUE\"", true, 3, "", "", 0, false,
              { "12 Export Device Design to File ... (off)", "-", "3 Device Setup...", "-", "8 Mute Device", "9 UnMute Device (off)", "-" } },
        },
        &halvorin);
}

TEST_F (XNVFamilyMenus, dorvan_dsp_and_wall_panel_io_tiles)
{
    // One table serves both device classes, so their menus must stay alike. With 0x800 set, a
    // single recovery row replaces the whole menu, and it is enabled only online.
    const std::vector<Case> cases {
        { "everything online", allCapabilities, true, 1, "", "", 0, false,
          { "3 Device Setup...", "-", "8 Mute Device", "9 UnMute Device (off)", "-", "10 Flash Front Panel",
            "11 Stop Front Panel Flashing (off)", "-", "4 Firmware update", "7 Front Panel BIOS Upgrade", "5 I/O Card Update (All)",
            "6 I/O Card Update (Single)", "-", "14 Reboot Device", "-" } },
        { "offline type 1 remote: no USB recovery, WAN re-connect", "FWUPGRADE=\"TRUE\" FWTYPE=\"Halvorin_img\"", false, 1, "", "", 0, true,
          { "3 Device Setup...", "-", "4 Firmware update (off)", "-", "22 Re-connect to Wan device", "-", "15 Remove Device From Reriveri" } },
        { "recovery mode", allCapabilities, false, 1, "", "", 0x800, false, { "18 Firmware Recovery (off)" } },
        { "recovery mode online", allCapabilities, true, 1, "", "", 0x800, false, { "18 Firmware Recovery" } },
    };
    check<XDorvanDSPPhysicalDevice, F::FakeDorvanDSPDeviceProxy> (cases, &dorvan);
    check<XDorvanDraskIOPhysicalDevice, F::FakeDorvanDraskIODeviceProxy> (cases, &dorvan);
}

TEST_F (XNVFamilyMenus, dorvan_control_tile)
{
    // Unlike the DSP tile, this one ignores 0x800, and a device password brings no login rows.
    check<XDorvanControlPhysicalDevice, F::FakeDorvanControlDeviceProxy> (
        {
            { "everything online, a password: no login rows", allCapabilities, true, 2, "PW", "", 0, false,
              { "3 Device Setup...", "-", "10 Flash Front Panel", "11 Stop Front Panel Flashing (off)", "-", "13 Clear All User Data",
                "4 Firmware update", "-", "14 Reboot Device", "-" } },
            { "recovery mode keeps the normal menu", "FLASH=\"TRUE\"", false, 1, "", "", 0x800, false,
              { "3 Device Setup...", "-", "10 Flash Front Panel (off)", "11 Stop Front Panel Flashing (off)",
                "15 Remove Device From Reriveri" } },
        },
        &dorvan);
}

TEST_F (XNVFamilyMenus, kelpo_tile)
{
    check<XKelpoPhysicalDevice, F::FakeKelpoDeviceProxy> (
        {
            { "normal", "CLEAR_DATA=\"TRUE\"", true, 1, "", "", 0, false, { "3 Device Setup...", "-", "13 Clear All User Data", "-" } },
            { "recovery mode", "CLEAR_DATA=\"TRUE\"", true, 1, "", "", 0x800, false, { "18 Firmware Recovery" } },
        },
        &dorvan);
}

TEST_F (XNVFamilyMenus, kovra_and_dante_tiles)
{
    makeDevice<XKovraPhysicalDevice, F::FakeKovraDeviceProxy> (new XKovraDeviceID());
    makeTile();
    EXPECT_EQ (menuLines (menuOf()), (Lines { "3 Device Setup...", "-", "15 Remove Device From Reriveri" }));
    // The menu is asked for again on the same tile: going online alone removes item 15.
    setOnline (true);
    EXPECT_EQ (menuLines (menuOf()), (Lines { "3 Device Setup...", "-" }));

    tile.reset();
    device.reset();
    proxy.reset();
    makeDevice<XDantePhysicalDevice, F::FakeDanteDeviceProxy> (F::makeDanteRecord ("NAME=\"Stagebox\""));
    makeTile();
    EXPECT_EQ (menuLines (menuOf()), (Lines { "3 Device Setup...", "-", "15 Remove Device From Reriveri" }));
}
