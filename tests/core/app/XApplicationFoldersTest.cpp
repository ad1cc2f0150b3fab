#include "core/util/XUtility.h"
#include "SettingsFixture.h"
#include "support/HostileXml.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XResources.h"
#include "records/XHalvorinDeviceID.h"
#include "text/XLocalisedText.h"
#include <sys/stat.h>
#include <vector>

namespace
{
    class XApplicationFolders_ : public SettingsFixture
    {
    protected:
        static bool initialise()
        {
            return XSystemSettings::XinitializeApplicationFolders ("MorixConsole", "Morix Console", true, false);
        }

        // A settings file in the data folder before the set-up runs.
        static void prepareSettingsFile (const juce::String& attributes)
        {
            const auto folder = expectedDataFolder();
            ASSERT_TRUE (folder.createDirectory().wasOk());
            ASSERT_TRUE (folder.getChildFile ("Settings.xml").replaceWithText (
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n<SYSTEM_SETTINGS " + attributes + ">\n</SYSTEM_SETTINGS>\n</BERNOW>"));
        }

        static void prepareSystemDeviceFile (const juce::String& text)
        {
            ASSERT_TRUE (dataFile ("SystemDevice.xml").replaceWithText (text));
        }

        static juce::String deviceFileText (const juce::String& deviceAttributes)
        {
            return prologue() + "\n<DEVICE" + deviceAttributes + ">\n</DEVICE>\n</BERNOW>";
        }

        // The older family's attributes of an identity with their initial
        // values, both interface DHCP flags as given ("0" when read from an
        // element without them, "1" in a new record).
        static juce::String familyAttributes (const juce::String& danteDhcp)
        {
            juce::String a = " BOOT_ID=\"0\" ANALOG_ID=\"0\" ANALOG_VERSION=\"0\" PANEL_ID=\"0\" PANEL_VERSION=\"0\""
                             " LAST_RECALLED_PRESET=\"0\" UNINIT=\"0\"";
            for (auto n : { "1", "2" })
                a << " DANTE_IP_" << n << "=\"0.0.0.0\" DANTE_GATEWAY_" << n << "=\"0.0.0.0\" DANTE_SUBNET_" << n
                  << "=\"0.0.0.0\" DANTE_DHCP_" << n << "=\"" << danteDhcp << "\"";
            return a + " DNS_IP=\"0.0.0.0\" NTP=\"FALSE\" CONSOLE_APP=\"0\" NETLIST_SIZE=\"0\" NETLIST_HASH=\"\""
                       " SCHEMATIC_SIZE=\"0\" SCHEMATIC_HASH=\"\"";
        }
    };
}

// First run under a fresh HOME: the data folder ("MorixConsole" inside
// ".MorixConsole" on this platform) and its three sub-folders are made and the
// call says so; the settings keep their reset values; no device file appears.
// A second run finds everything in place and leaves it alone.
TEST_F (XApplicationFolders_, first_run_creates_the_data_folder_and_a_second_does_not)
{
    const auto folder = expectedDataFolder();
    ASSERT_FALSE (folder.exists());

    EXPECT_TRUE (initialise());

    auto& s = settings();
    EXPECT_EQ (s.dataFolder.get(), folder.getFullPathName());
    EXPECT_EQ (s.userFolder.get(), folder.getFullPathName());
    EXPECT_EQ (s.applicationName.get(), "MorixConsole");
    EXPECT_EQ (s.applicationTitle.get(), "Morix Console");
    EXPECT_TRUE (s.nativeControlText.load());
    EXPECT_FALSE (s.webItemNavigation.load());
    for (auto* name : { "FirmwareCache", "DSPDesignTemplate", "LuaDriverCache" })
        EXPECT_TRUE (folder.getChildFile (name).isDirectory()) << name;
    EXPECT_EQ (s.region.load(), 1);
    EXPECT_TRUE (s.displayStartup.load());
    EXPECT_FALSE (s.modified.load());
    EXPECT_FALSE (folder.getChildFile ("SystemDevice.xml").exists());
    EXPECT_FALSE (folder.getChildFile ("Settings.xml").exists());

    const auto kept = folder.getChildFile ("LuaDriverCache").getChildFile ("driver.xml");
    ASSERT_TRUE (kept.replaceWithText ("x"));
    EXPECT_FALSE (initialise());
    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_EQ (s.dataFolder.get(), folder.getFullPathName());
}

// A data folder that cannot be made is not reported as created; the set-up
// still records the path and goes on with the reset settings.
TEST_F (XApplicationFolders_, data_folder_that_cannot_be_made_is_not_reported_created)
{
    // A plain file where the parent folder of the data folder should be.
    const auto blocker = expectedDataFolder().getParentDirectory();
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    EXPECT_FALSE (initialise());
    EXPECT_FALSE (expectedDataFolder().exists());
    EXPECT_EQ (settings().dataFolder.get(), expectedDataFolder().getFullPathName());
    EXPECT_EQ (settings().region.load(), 1);
    EXPECT_TRUE (blocker.existsAsFile());
    ASSERT_TRUE (blocker.deleteFile());
}

TEST_F (XApplicationFolders_, data_folder_path_follows_the_framework_default)
{
    EXPECT_EQ (XApplicationFolders::XgetDefaultDataFolder ("MorixConsole"), expectedDataFolder().getFullPathName());
    EXPECT_EQ (XApplicationFolders::XgetDefaultDataFolder ("Other"),
               morixtest::testHome().getChildFile (".Other").getChildFile ("Other").getFullPathName());
}

// The set-up loads the settings file, clears the modified flag and sets the
// text tables to the loaded language.
TEST_F (XApplicationFolders_, set_up_loads_the_settings_and_sets_the_language)
{
    prepareSettingsFile ("LANGUAGE=\"3\" REGION=\"6\" SKIP_DANTE=\"TRUE\"");
    settings().modified = true;

    EXPECT_FALSE (initialise());
    auto& s = settings();
    EXPECT_EQ (s.language.load(), 3);
    EXPECT_EQ (s.region.load(), 6);
    EXPECT_TRUE (s.skipDante.load());
    EXPECT_FALSE (s.modified.load());
    EXPECT_EQ (XgetUITextLanguage(), 3);
    EXPECT_EQ (XgetMessageTextLanguage(), 3);
    EXPECT_EQ (XgetDeviceMessageTextLanguage(), 3);
}

// Each set-up makes five new look-and-feel objects, replacing the old ones.
TEST_F (XApplicationFolders_, set_up_creates_the_five_look_and_feels)
{
    initialise();
    auto& s = settings();
    EXPECT_EQ (FakeLookAndFeel::madeCount, 5);
    const auto first = s.applicationLookAndFeel.get();
    ASSERT_NE (first, nullptr);
    for (auto* f : { &s.touchPanelLookAndFeel, &s.smallLabelLookAndFeel, &s.mediumLabelLookAndFeel, &s.largeLabelLookAndFeel })
        EXPECT_NE (f->get(), nullptr);

    const auto oldTouch = s.touchPanelLookAndFeel.get().get();
    initialise();
    EXPECT_NE (s.applicationLookAndFeel.get(), first);
    EXPECT_NE (s.touchPanelLookAndFeel.get().get(), oldTouch);

    // Without makers the set-up still runs and leaves no objects.
    FakeLookAndFeel::uninstall();
    initialise();
    EXPECT_EQ (s.applicationLookAndFeel.get(), nullptr);
    EXPECT_EQ (s.largeLabelLookAndFeel.get(), nullptr);
}

// The font of the current language after the set-up.
TEST_F (XApplicationFolders_, set_up_chooses_the_font_of_the_current_language)
{
    struct Case
    {
        const char* name;
        const char* fileAttributes;
        juce::StringArray installed;
        std::vector<FakeLookAndFeel::Preferred> preferred;
        juce::String face;          // in the record afterwards
        int size;                   // in the record afterwards
        juce::String lafFace;       // the look-and-feel's current face afterwards
        int lafSize;
    };
    const Case cases[] = {
        { "empty face takes the preferred one", "LANGUAGE=\"1\"",
          { "Sans", "Noto Sans SC" }, { { "Missing", 4 }, { "Noto Sans SC", 2 } },
          "Noto Sans SC", 2, "Noto Sans SC", 2 },
        { "empty face, nothing preferred installed", "LANGUAGE=\"1\"",
          { "Sans" }, { { "Missing", 4 } },
          "", 1, "", 1 },
        { "stored face not installed is replaced", "SELECTED_FONT_0=\"Gone\" FONT_SIZE_0=\"4\"",
          { "Sans" }, { { "Sans", 2 } },
          "Sans", 4, "Sans", 4 },
        { "stored face installed is switched to", "SELECTED_FONT_0=\"Serif\" FONT_SIZE_0=\"0\"",
          { "Sans", "Serif" }, { { "Sans", 2 } },
          "Serif", 0, "Serif", 0 },
        { "stored face already current", "SELECTED_FONT_0=\"Sans\" FONT_SIZE_0=\"2\"",
          { "Sans" }, { { "Sans", 2 } },
          "Sans", 2, "Sans", 2 },
    };
    for (auto& c : cases)
    {
        clearRecord();
        FakeLookAndFeel::installedFaces = c.installed;
        FakeLookAndFeel::preferred = c.preferred;
        expectedDataFolder().deleteRecursively();
        prepareSettingsFile (c.fileAttributes);

        initialise();
        auto& s = settings();
        const int l = s.language.load();
        EXPECT_EQ (s.XgetFontFaceOf (l), c.face) << c.name;
        EXPECT_EQ (s.fontSizes[(size_t) l].load(), c.size) << c.name;
        auto laf = FakeLookAndFeel::made.lock();
        ASSERT_NE (laf, nullptr) << c.name;
        EXPECT_EQ (laf->currentFace, c.lafFace) << c.name;
        EXPECT_EQ (laf->sizeChoice, c.lafSize) << c.name;
        EXPECT_FALSE (s.modified.load()) << c.name;
    }
}

// Loopback, the any-address and multicast addresses are left out; the rest keep
// the order in which the system reports them.
TEST_F (XApplicationFolders_, local_addresses_leave_out_loopback_any_and_multicast)
{
    struct Case { const char* name; juce::StringArray reported; juce::StringArray expected; };
    const Case cases[] = {
        { "the set-up's example", { "127.0.0.1", "192.168.1.20", "224.0.0.251", "0.0.0.0" }, { "192.168.1.20" } },
        { "multicast range ends", { "223.1.1.1", "239.255.255.250", "240.0.0.1", "10.0.0.5" }, { "223.1.1.1", "240.0.0.1", "10.0.0.5" } },
        { "order kept", { "10.0.0.5", "172.16.0.1", "192.168.1.20" }, { "10.0.0.5", "172.16.0.1", "192.168.1.20" } },
        { "other loopback addresses stay", { "127.0.1.1" }, { "127.0.1.1" } },
        { "IPv6 is not listed", { "::1", "fe80::1", "192.168.1.20" }, { "192.168.1.20" } },
        { "nothing", {}, {} },
    };
    for (auto& c : cases)
    {
        XUtility::XsetLocalAddressSource ([&]
        {
            juce::Array<juce::IPAddress> a;
            for (auto& t : c.reported)
                a.add (juce::IPAddress (t));
            return a;
        });
        juce::StringArray list { "stale" };
        XUtility::XgetLocalIPAddresses (list);
        EXPECT_EQ (list, c.expected) << c.name;
    }

    // The framework's own list never holds an excluded address.
    XUtility::XresetLocalAddressSource();
    juce::StringArray real;
    XUtility::XgetLocalIPAddresses (real);
    EXPECT_FALSE (real.contains ("127.0.0.1"));
    EXPECT_FALSE (real.contains ("0.0.0.0"));
}

// Without "SystemDevice.xml" the identity comes from the embedded default (its
// MAC written with ":" and its DHCP "FALSE", which reads as off); the
// console's MAC text gives the id 101; the address, version and the two
// settings texts are set and the settings saved; no device file is written.
TEST_F (XApplicationFolders_, system_device_from_the_embedded_default)
{
    initialise();
    auto device = std::make_shared<XHalvorinDeviceID>();
    const juce::StringArray list { "192.168.1.20", "10.0.0.5" };

    XSystemSettings::XsetSystemDevice (device, "00-00-00-00-00-65", "192.168.1.20", list);

    auto& s = settings();
    EXPECT_EQ (s.systemDeviceID.get(), device);
    EXPECT_EQ (s.localAddresses.get(), list);
    EXPECT_EQ (device->XgetName(), "DORVAN_CONSOLE");
    EXPECT_EQ (device->XgetModelName(), "DORVAN_CONSOLE");
    EXPECT_EQ (device->XgetDeviceID(), (juce::uint64) 101);
    EXPECT_FALSE (device->XgetDHCP());
    const juce::uint8 mac[6] = { 0, 0, 0, 0, 0, 0x65 };
    EXPECT_TRUE (std::equal (mac, mac + 6, device->XgetMACAddress()));
    const juce::uint8 ip[4] = { 192, 168, 1, 20 };
    EXPECT_TRUE (std::equal (ip, ip + 4, device->XgetIPAddress()));
    EXPECT_EQ (device->XgetIPAddressText(), "192.168.1.20");
    EXPECT_EQ (device->XgetVersion(), "4.6.3 Beta2");
    EXPECT_EQ (s.lastUsedIP.get(), "192.168.1.20");
    EXPECT_EQ (s.lastUsedMAC.get(), "00-00-00-00-00-65");
    EXPECT_FALSE (dataFile ("SystemDevice.xml").exists());
    EXPECT_TRUE (readFile (dataFile ("Settings.xml")).contains (" LAST_USED_IP=\"192.168.1.20\" LAST_USED_MAC=\"00-00-00-00-00-65\""));

    // A second identity replaces the first.
    auto second = std::make_shared<XHalvorinDeviceID>();
    const std::weak_ptr<XHalvorinDeviceID> firstGone = device;
    device.reset();
    XSystemSettings::XsetSystemDevice (second, "00-00-00-00-01-00", "10.0.0.5", list);
    EXPECT_TRUE (firstGone.expired());
    EXPECT_EQ (second->XgetDeviceID(), (juce::uint64) 256);
}

// No local address: the identity gets 0.0.0.0 and "LAST_USED_IP" is saved empty.
TEST_F (XApplicationFolders_, system_device_without_an_address)
{
    initialise();
    auto device = std::make_shared<XHalvorinDeviceID>();
    XSystemSettings::XsetSystemDevice (device, "00-00-00-00-00-65", {}, {});

    const juce::uint8 zero[4] = {};
    EXPECT_TRUE (std::equal (zero, zero + 4, device->XgetIPAddress()));
    EXPECT_EQ (device->XgetIPAddressText(), "0.0.0.0");
    EXPECT_EQ (settings().lastUsedIP.get(), "");
    EXPECT_TRUE (readFile (dataFile ("Settings.xml")).contains (" LAST_USED_IP=\"\" "));
    EXPECT_TRUE (settings().localAddresses.get().isEmpty());
}

// An empty MAC text leaves the MAC and the id as read from the default.
TEST_F (XApplicationFolders_, system_device_with_an_empty_mac_keeps_the_read_id)
{
    initialise();
    auto device = std::make_shared<XHalvorinDeviceID>();
    XSystemSettings::XsetSystemDevice (device, {}, "10.0.0.5", { "10.0.0.5" });
    EXPECT_EQ (device->XgetDeviceID(), (juce::uint64) 101);   // the default's "ID"
    const juce::uint8 mac[6] = { 0, 0, 0, 0, 0, 0x65 };      // its "00:00:00:00:00:65"
    EXPECT_TRUE (std::equal (mac, mac + 6, device->XgetMACAddress()));
    EXPECT_EQ (device->XgetIPAddressText(), "10.0.0.5");
    EXPECT_EQ (settings().lastUsedMAC.get(), "");
}

// A device file with another model name is corrected and written back (the
// save comes before the address and MAC are applied); one with the right model
// name is read and left as it is.
TEST_F (XApplicationFolders_, system_device_file_model_name_is_corrected_once)
{
    initialise();
    prepareSystemDeviceFile ("<?xml version=\"1.0\"?>\r\n<BERNOW>\r\n<DEVICE ID=\"77\" NAME=\"Desk\" MODEL_NAME=\"OLD_MODEL\" IP=\"10.1.1.1\"/>\r\n</BERNOW>\r\n");
    auto device = std::make_shared<XHalvorinDeviceID>();
    XSystemSettings::XsetSystemDevice (device, "00-00-00-00-00-65", "192.168.1.20", { "192.168.1.20" });

    EXPECT_EQ (device->XgetName(), "Desk");
    EXPECT_EQ (device->XgetModelName(), "DORVAN_CONSOLE");
    EXPECT_EQ (readFile (dataFile ("SystemDevice.xml")),
               deviceFileText (" ID=\"77\" NAME=\"Desk\" MODEL_NAME=\"DORVAN_CONSOLE\" MAC=\"00-00-00-00-00-00\""
                               " IP=\"10.1.1.1\" GATEWAY=\"0.0.0.0\" SUBNET_MASK=\"0.0.0.0\" DHCP=\"0\""
                               + familyAttributes ("0")));
    EXPECT_FALSE (dataFile ("temp_SystemDevice.xml").exists());

    const juce::String correct = "<?xml version=\"1.0\"?>\r\n<BERNOW>\r\n<DEVICE ID=\"77\" NAME=\"Desk\" MODEL_NAME=\"DORVAN_CONSOLE\"/>\r\n</BERNOW>\r\n";
    prepareSystemDeviceFile (correct);
    auto again = std::make_shared<XHalvorinDeviceID>();
    XSystemSettings::XsetSystemDevice (again, "00-00-00-00-00-65", "192.168.1.20", { "192.168.1.20" });
    EXPECT_EQ (again->XgetName(), "Desk");
    EXPECT_EQ (readFile (dataFile ("SystemDevice.xml")), correct);
}

// A malformed device file reads nothing (the fresh record keeps its initial
// values: id 0, no name, DHCP on), and is then written with the default's
// model name.
TEST_F (XApplicationFolders_, malformed_system_device_file_reads_nothing)
{
    initialise();
    prepareSystemDeviceFile ("<BERNOW><DEVICE NAME=\"x\"");
    auto device = std::make_shared<XHalvorinDeviceID>();
    XSystemSettings::XsetSystemDevice (device, "00-00-00-00-00-65", "10.0.0.5", { "10.0.0.5" });
    EXPECT_EQ (device->XgetName(), "");
    EXPECT_EQ (readFile (dataFile ("SystemDevice.xml")),
               deviceFileText (" ID=\"0\" MODEL_NAME=\"DORVAN_CONSOLE\" MAC=\"00-00-00-00-00-00\" IP=\"0.0.0.0\""
                               " GATEWAY=\"0.0.0.0\" SUBNET_MASK=\"0.0.0.0\" DHCP=\"1\"" + familyAttributes ("1")));
}

// The identity file: common prologue, the DEVICE element with the record's
// attributes, the closing root; a failed save (a folder stands where the
// temporary file goes) leaves the old file whole and writes no log line.
TEST_F (XApplicationFolders_, system_device_save_writes_the_file_and_a_failure_keeps_the_old_one)
{
    initialise();
    auto device = std::make_shared<XHalvorinDeviceID>();
    XSystemSettings::XsetSystemDevice (device, "00-00-00-00-00-65", "192.168.1.20", { "192.168.1.20" });
    device->XsetName ("Stage <Left>");

    ASSERT_TRUE (XSystemSettings::XsaveSystemDevice());
    const auto written = readFile (dataFile ("SystemDevice.xml"));
    EXPECT_EQ (written, deviceFileText (" ID=\"101\" NAME=\"Stage &lt;Left&gt;\" MODEL_NAME=\"DORVAN_CONSOLE\""
                                        " VERSION=\"4.6.3 Beta2\" MAC=\"00-00-00-00-00-65\" IP=\"192.168.1.20\""
                                        " GATEWAY=\"0.0.0.0\" SUBNET_MASK=\"0.0.0.0\" DHCP=\"0\"" + familyAttributes ("0")));

    // The written file reads back into an equal record.
    auto root = XUtility::XreadXmlFile (dataFile ("SystemDevice.xml"));
    ASSERT_NE (root, nullptr);
    auto* element = root->getChildByName ("DEVICE");
    ASSERT_NE (element, nullptr);
    XHalvorinDeviceID back;
    EXPECT_TRUE (back.XloadXML (*element));
    EXPECT_TRUE (back.XisEqual (*device));

    const auto log = enableFullLog();
    device->XsetName ("Changed");
    const auto blocker = dataFile ("temp_SystemDevice.xml");
    ASSERT_TRUE (blocker.createDirectory().wasOk());
    ASSERT_TRUE (blocker.getChildFile ("inside").replaceWithText ("x"));
    EXPECT_FALSE (XSystemSettings::XsaveSystemDevice());
    EXPECT_EQ (readFile (dataFile ("SystemDevice.xml")), written);
    EXPECT_TRUE (! log.existsAsFile() || log.getSize() == 0);

    // Without an identity there is nothing to save.
    ASSERT_TRUE (blocker.deleteRecursively());
    settings().systemDeviceID = nullptr;
    EXPECT_FALSE (XSystemSettings::XsaveSystemDevice());
    EXPECT_EQ (readFile (dataFile ("SystemDevice.xml")), written);
}

// The embedded default identity document, byte for byte in its layout.
TEST_F (XApplicationFolders_, embedded_system_device_default)
{
    const auto data = XResources::XgetResourceData ("SystemDevice_xml");
    ASSERT_EQ (data.getSize(), (size_t) 494);
    const auto text = juce::String::fromUTF8 ((const char*) data.getData(), (int) data.getSize());
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"));
    EXPECT_TRUE (text.endsWith ("\r\n"));
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);   // every line ends CR LF
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\r'), -1);

    auto root = XUtility::XreadXmlText (text, "SystemDevice.xml");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "BERNOW");
    auto* header = root->getChildByName ("BERNOW_HEADER");
    ASSERT_NE (header, nullptr);
    EXPECT_EQ (header->getStringAttribute ("XML_TYPE"), "4");
    EXPECT_EQ (header->getStringAttribute ("XML_MOD_TIME"), "10/29/2010 1:07:23 AM");

    auto* device = root->getChildByName ("DEVICE");
    ASSERT_NE (device, nullptr);
    const std::pair<const char*, const char*> expected[] = {
        { "ID", "101" }, { "NAME", "DORVAN_CONSOLE" }, { "MODEL_NAME", "DORVAN_CONSOLE" },
        { "VIRTUAL", "FALSE" }, { "IP", "192.168.0.21" }, { "MAC", "00:00:00:00:00:65" },
        { "GATEWAY", "0.0.0.0" }, { "SUBNET_MASK", "0.0.0.0" }, { "DHCP", "FALSE" },
        { "ACTIVE_PRESET", "0" }, { "PRESET_CHANGED", "FALSE" }, { "PRESET0", "preset 1" },
        { "PRESET1", "preset 2" }, { "PRESET2", "" }, { "PRESET3", "" }, { "PRESET4", "" },
        { "PRESET5", "" }, { "PRESET6", "" }, { "PRESET7", "" }, { "PRESET8", "" },
    };
    ASSERT_EQ (device->getNumAttributes(), (int) std::size (expected));
    for (int i = 0; i < device->getNumAttributes(); ++i)
    {
        EXPECT_EQ (device->getAttributeName (i), expected[i].first) << i;
        EXPECT_EQ (device->getAttributeValue (i), expected[i].second) << i;
    }
}

// The shared save path: the target is replaced only by a whole, checked file.
TEST_F (XApplicationFolders_, save_through_temporary_file_replaces_only_on_success)
{
    const auto folder = useDataFolder();
    const auto target = folder.getChildFile ("Thing.xml");
    const auto temp = folder.getChildFile ("temp_Thing.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));

    auto writes = [] (const char* text, bool result)
    {
        return [=] (juce::OutputStream& out) { out.writeText (text, false, false, nullptr); return result; };
    };

    // A writer that fails part-way: old file kept, partial temporary left behind.
    EXPECT_FALSE (XApplicationFolders::XsaveThroughTemporaryFile (folder.getFullPathName(), "Thing.xml", writes ("par", false)));
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (temp.loadFileAsString(), "par");

    // Success: a stale temporary file is replaced, the target holds exactly the new bytes.
    ASSERT_TRUE (temp.replaceWithText ("stale stale stale"));
    EXPECT_TRUE (XApplicationFolders::XsaveThroughTemporaryFile (folder.getFullPathName(), "Thing.xml", writes ("new", true)));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_FALSE (temp.exists());

    // The rename cannot take place (a folder holds the target's name).
    const auto blockedTarget = folder.getChildFile ("Dir.xml");
    ASSERT_TRUE (blockedTarget.getChildFile ("inside").create().wasOk());
    EXPECT_FALSE (XApplicationFolders::XsaveThroughTemporaryFile (folder.getFullPathName(), "Dir.xml", writes ("x", true)));
    EXPECT_TRUE (blockedTarget.getChildFile ("inside").existsAsFile());

    // No folder: nothing is written anywhere.
    EXPECT_FALSE (XApplicationFolders::XsaveThroughTemporaryFile ({}, "Thing.xml", writes ("x", true)));
    EXPECT_FALSE (XApplicationFolders::XsaveThroughTemporaryFile ("relative/folder", "Thing.xml", writes ("x", true)));
}

// A target of the caller's choice: anything but a file at the temporary path
// fails; a target on another file system is replaced by a checked copy made
// next to it.
TEST_F (XApplicationFolders_, save_through_a_chosen_temporary_file)
{
    const auto folder = useDataFolder();
    const auto temp = folder.getChildFile ("work/temp_Chosen.xml");
    const auto target = folder.getChildFile ("elsewhere/Chosen.xml");
    ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (target.replaceWithText ("old"));
    auto writes = [] (const char* text, bool result)
    {
        return [=] (juce::OutputStream& out) { out.writeText (text, false, false, nullptr); return result; };
    };

    // The temporary file's missing folder is created; the temporary file is renamed.
    EXPECT_TRUE (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, writes ("new", true)));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_FALSE (temp.exists());

    // An empty folder at the temporary path is left alone and fails the save.
    ASSERT_TRUE (temp.createDirectory().wasOk());
    bool called = false;
    EXPECT_FALSE (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, [&] (juce::OutputStream&) { return called = true; }));
    EXPECT_FALSE (called);
    EXPECT_TRUE (temp.isDirectory());
    EXPECT_EQ (target.loadFileAsString(), "new");
    ASSERT_TRUE (temp.deleteRecursively());

    // Another file system, when the machine has one at hand.
    const juce::File shm ("/dev/shm");
    struct stat here {}, there {};
    if (! shm.isDirectory() || ::stat (folder.getFullPathName().toRawUTF8(), &here) != 0
        || ::stat ("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        return;
    const auto remote = shm.getChildFile ("morix_test_" + juce::String::toHexString (juce::Random().nextInt64()));
    ASSERT_TRUE (remote.createDirectory().wasOk());
    const auto remoteTarget = remote.getChildFile ("Chosen.xml");
    ASSERT_TRUE (remoteTarget.replaceWithText ("old"));
    EXPECT_TRUE (XApplicationFolders::XsaveThroughTemporaryFile (temp, remoteTarget, writes ("across", true)));
    EXPECT_EQ (remoteTarget.loadFileAsString(), "across");
    EXPECT_FALSE (temp.exists());
    EXPECT_EQ (remote.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (remote.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_TRUE (remote.deleteRecursively());
}

// The step at which a save ends is told, and every failing step leaves the
// target as it was; a kept temporary file stays beside a replaced target.
TEST_F (XApplicationFolders_, save_steps_are_told_and_each_failure_keeps_the_target)
{
    using Result = XApplicationFolders::XSaveResult;
    using Options = XApplicationFolders::XSaveOptions;
    const auto folder = useDataFolder();
    const auto temp = folder.getChildFile ("work/temp_Step.xml");
    const auto target = folder.getChildFile ("Step.xml");
    auto writes = [] (bool result)
    {
        return [=] (juce::OutputStream& out) { out.writeText ("new", false, false, nullptr); return result; };
    };

    struct Case
    {
        const char* name;
        std::function<void (Options&)> prepare;
        bool bodyResult;
        Result expected;
    };
    const Case cases[] = {
        { "a folder at the temporary path",
          [&] (Options&) { temp.getChildFile ("inside").create(); }, true, Result::temporaryFileFailed },
        { "no stream", [] (Options& o) { o.openStream = [] (const juce::File&) { return std::unique_ptr<juce::OutputStream>(); }; },
          true, Result::streamFailed },
        { "the body refuses", {}, false, Result::bodyFailed },
        { "bytes lost on the way",
          [] (Options& o) { o.openStream = [] (const juce::File&) -> std::unique_ptr<juce::OutputStream>
                                           { return std::make_unique<juce::MemoryOutputStream>(); }; },
          true, Result::diskFailed },
        { "the check refuses", [] (Options& o) { o.beforeReplace = [] (const juce::File& t) { return t.getSize() == 0; }; },
          true, Result::checkFailed },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (target.replaceWithText ("old"));
        Options options;
        if (c.prepare)
            c.prepare (options);
        EXPECT_EQ (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, options, writes (c.bodyResult)), c.expected);
        EXPECT_EQ (target.loadFileAsString(), "old");
        temp.deleteRecursively();
    }

    // Kept: the temporary file stays, the target holds the same bytes, and
    // nothing else is left beside the target.
    Options kept;
    kept.temporaryFile = Options::XTemporaryFile::kept;
    EXPECT_EQ (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, kept, writes (true)), Result::saved);
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (temp.loadFileAsString(), "new");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*Step*").size(), 1);
    // The next save's temporary file never reaches the target it replaced,
    // not even when that save fails half-way.
    const auto partly = [] (juce::OutputStream& out) { out.writeText ("half", false, false, nullptr); return false; };
    EXPECT_EQ (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, kept, partly), Result::bodyFailed);
    EXPECT_EQ (temp.loadFileAsString(), "half");
    EXPECT_EQ (target.loadFileAsString(), "new");

    // A target that is a folder cannot be replaced, kept or not.
    const auto blocked = folder.getChildFile ("Blocked.xml");
    ASSERT_TRUE (blocked.getChildFile ("inside").create().wasOk());
    EXPECT_EQ (XApplicationFolders::XsaveThroughTemporaryFile (temp, blocked, kept, writes (true)), Result::replaceFailed);
    EXPECT_EQ (XApplicationFolders::XsaveThroughTemporaryFile (temp, blocked, {}, writes (true)), Result::replaceFailed);
    EXPECT_TRUE (blocked.getChildFile ("inside").existsAsFile());
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*Blocked*").size(), 0) << "no copy left beside";
}

// An owner-only save: the bytes are never readable by others, not while they
// are written and not once they replace the target (here or on another file
// system), whatever the target's permissions were.
TEST_F (XApplicationFolders_, an_owner_only_save_is_never_readable_by_others)
{
    using Options = XApplicationFolders::XSaveOptions;
    const auto folder = useDataFolder();
    const auto modeOf = [] (const juce::File& f)
    {
        struct stat st {};
        return ::stat (f.getFullPathName().toRawUTF8(), &st) == 0 ? int (st.st_mode & 0777) : -1;
    };
    const auto previousMask = ::umask (022);
    std::vector<juce::File> targets { folder.getChildFile ("Secret.xml") };
    const juce::File shm ("/dev/shm");
    struct stat here {}, there {};
    const auto remote = shm.getChildFile ("morix_test_" + juce::String::toHexString (juce::Random().nextInt64()));
    if (shm.isDirectory() && ::stat (folder.getFullPathName().toRawUTF8(), &here) == 0
        && ::stat ("/dev/shm", &there) == 0 && here.st_dev != there.st_dev && remote.createDirectory().wasOk())
        targets.push_back (remote.getChildFile ("Secret.xml"));

    for (const auto& target : targets)
    {
        SCOPED_TRACE (target.getFullPathName());
        ASSERT_TRUE (target.replaceWithText ("old"));
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0644), 0);
        const auto temp = folder.getChildFile ("temp_Secret.xml");
        Options options;
        options.ownerOnly = true;
        int modeWhileWritten = -1;
        EXPECT_EQ (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, options, [&] (juce::OutputStream& out)
                   {
                       modeWhileWritten = modeOf (temp);
                       return out.writeText ("secret", false, false, nullptr);
                   }),
                   XApplicationFolders::XSaveResult::saved);
        EXPECT_EQ (modeWhileWritten, 0600);
        EXPECT_EQ (target.loadFileAsString(), "secret");
        EXPECT_EQ (modeOf (target), 0600);

        // Without the option the file keeps the usual permissions.
        EXPECT_TRUE (XApplicationFolders::XsaveThroughTemporaryFile (temp, target, [] (juce::OutputStream& out)
                     { return out.writeText ("plain", false, false, nullptr); }));
        EXPECT_EQ (modeOf (target), 0644);
    }
    ::umask (previousMask);
    remote.deleteRecursively();
}

// A damaged or hostile "SystemDevice.xml" is read like a malformed one: the
// record keeps its fresh values; the nesting limit itself still reads.
TEST_F (XApplicationFolders_, hostile_system_device_files_read_nothing)
{
    initialise();
    for (const auto& c : morixtest::hostileXmlFiles ("<DEVICE NAME=\"hall\" MODEL_NAME=\"DORVAN_CONSOLE\"></DEVICE>"))
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (dataFile ("SystemDevice.xml").replaceWithData (c.bytes.data(), c.bytes.size()));
        auto device = std::make_shared<XHalvorinDeviceID>();
        const XHalvorinDeviceID fresh;
        ASSERT_TRUE (morixtest::runOnSmallStack ([&]
        {
            XSystemSettings::XsetSystemDevice (device, "00-00-00-00-00-65", "10.0.0.5", { "10.0.0.5" });
        }));
        EXPECT_EQ (device->XgetName(), c.readable ? juce::String ("hall") : fresh.XgetName());
    }
}
