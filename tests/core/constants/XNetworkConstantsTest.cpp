/*
 * Fixes the network texts, element-name tables and a second set of attribute-key groups by
 * comparing them with literals. The tests also run the helpers that build and take apart a
 * module-list URL, turn an announced device name into a numeric id, and look up names in an
 * element table. The helper tests include input that must be refused and what comes back in that
 * case. List comparisons depend on order, so moving an entry fails just as a changed text does.
 * The tests are independent of each other and change no shared state.
 */
#include "core/constants/XNetworkConstants.h"
#include "core/constants/XElementNames.h"
#include "core/constants/XAttributeKeys.h"
#include <gtest/gtest.h>

TEST (XNetworkConstants, texts_verbatim)
{
    // The expected text is also the failure label, so a failing row whose text is empty shows no
    // label.
    struct Case { const juce::String& value; const char* expected; };
    // Several constants share one text, such as the three broadcast addresses, but each has its
    // own row, so changing one of them alone is noticed. The XTARGET texts for DSP, D_B and CTL
    // include both slashes; appending XTARGET_SEPARATOR to them would double the last one.
    const Case cases[] = {
        { XBROADCAST_ADDRESS_KOVRA, "255.255.255.255" },
        { XBROADCAST_ADDRESS_DORVAN, "255.255.255.255" },
        { XBROADCAST_ADDRESS_INTERFACES, "255.255.255.255" },
        { XNULL_MAC_ADDRESS, "00-00-00-00-00-00" },
        { XNO_INTERFACE_ADDRESS, "" },
        { XCORVINDALE_NAME_PREFIX, "CORVINDALE_DSP-" },
        { XHTTP_GET, "GET" },
        { XHTTP_PUT, "PUT" },
        { XHTTP_JSON_HEADER, "Content-Type: application/json" },
        { XAW_MOD_NAME, "mod_name" }, { XAW_CLASS_ID, "classID" }, { XAW_ID, "ID" }, { XAW_CTRL_LIST, "ctrlList" },
        { XAW_CTRL_NAME, "ctrl_name" }, { XAW_HANDLE, "handle" }, { XAW_MASK, "mask" }, { XAW_SIZE, "size" },
        { XDEVICE_FILE_REPORT, "/root/report" },
        { XDEVICE_FILE_RUNTIME_LOG, "/root/tmp/bernow_runtime.log" },
        { XDEVICE_FILE_PROJECT_BACKUP, "/root/data/ProjectFileBackup.xml" },
        { XDEVICE_FILE_VISTAP_CONFIG, "/root/data/VistapConfig.xml" },
        { XIMAGE_DEVICE_DANTE, "device_dante_png" },
        { XIMAGE_DEVICE_DEFAULT, "device_default_png" },
        { XIMAGE_DEVICE_KOVRA, "device_kovra_png" },
        { XTARGET_DSP, "/DSP/" }, { XTARGET_DSP_BINARY, "/D_B/" }, { XTARGET_CTL, "/CTL/" }, { XTARGET_SEPARATOR, "/" },
        { XATTR_BLANK, " " }, { XATTR_EQUALS_QUOTE, "=\"" }, { XATTR_QUOTE, "\"" },
        { XRAW_BYTE_COMMA, "," }, { XRAW_BYTE_BLANK, " " },
        { XMANUFACTURER_BERNOW, "Bernow" },
        { XDSP_PROXY_NONE, "" }, { XLIST_LOOKUP_NONE, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.value, juce::String (c.expected)) << c.expected;
}

TEST (XNetworkConstants, corvindale_module_list_url)
{
    // The helper supplies the scheme and port 8000, so callers pass only the bare address and the
    // path.
    const auto url = XmakeCorvindaleURL ("192.0.2.10", XCORVINDALE_MODULE_LIST_PATH);
    EXPECT_EQ (url, "http://192.0.2.10:8000/dspmodctrllist/0");
    // Reverses the step above: the address is what stands between the scheme and the port.
    EXPECT_EQ (XgetCorvindaleAddressOfURL (url), "192.0.2.10");
    // The reverse helper accepts only the form its counterpart builds. Another scheme, or port 80
    // instead of 8000 in the next check, gives an empty string, which callers have to treat as no
    // address.
    EXPECT_EQ (XgetCorvindaleAddressOfURL ("https://192.0.2.10:8000/x"), "");
    EXPECT_EQ (XgetCorvindaleAddressOfURL ("http://192.0.2.10:80/x"), "");
}

// The id comes from the six hex bytes after the prefix, the first byte being the most significant:
// 00-1a-2b-3c-4d-5e gives 0x001A2B3C4D5E.
TEST (XNetworkConstants, corvindale_device_id_from_announced_name)
{
    struct Case { const char* name; bool ok; juce::uint64 id; };
    // Hyphens and colons are both accepted as separators, even mixed in one name, and hex digits
    // may be in either case. The prefix is stricter: it must be present and in capitals. Bytes
    // written without separators are refused.
    const Case cases[] = {
        { "CORVINDALE_DSP-00-1a-2b-3c-4d-5e", true, 0x001A2B3C4D5Eull },
        { "CORVINDALE_DSP-FF:ee:01-02-03-04", true, 0xFFEE01020304ull },
        { "CORVINDALE_DSP-", false, 0 },
        { "CORVINDALE_DSP-001a2b3c4d5e", false, 0 },
        { "corvindale_dsp-00-1a-2b-3c-4d-5e", false, 0 },
        { "00-1a-2b-3c-4d-5e", false, 0 },
        { "", false, 0 },
    };
    for (const auto& c : cases)
    {
        // Starts from a value that no row expects, so the test can tell whether a refused name
        // sets the id to 0 or leaves it untouched.
        juce::uint64 id = 12345;
        EXPECT_EQ (XgetCorvindaleDeviceIdOfName (c.name, id), c.ok) << c.name;
        // Checked for refused names as well: the id must then be 0, which means a caller's
        // previous value does not survive a failed call.
        EXPECT_EQ (id, c.id) << c.name;
    }
}

TEST (XNetworkConstants, indexed_lists)
{
    // The list is the 26 small letters followed by the capitals A to P, 26 + 16 = 42. The checks
    // below sample both ends of each run: z at 25, A at 26 and P at 26 + 15 = 41.
    ASSERT_EQ (XPROXY_ACTION_MESSAGES.size(), 42);
    EXPECT_EQ (XPROXY_ACTION_MESSAGES[0], "a");
    EXPECT_EQ (XPROXY_ACTION_MESSAGES[25], "z");
    EXPECT_EQ (XPROXY_ACTION_MESSAGES[26], "A");
    EXPECT_EQ (XPROXY_ACTION_MESSAGES[41], "P");

    // Compares the whole list in order, so swapping two names fails even though the same set of
    // names remains.
    EXPECT_EQ (XHALVORIN_RECEIVE_FILE_NAMES, juce::StringArray ({
        "TempNetlistReceiveBuffer", "TempSchematicReceiveBuffer", "TempDigitalUpgradeReceiveBuffer",
        "TempPresetReceiveBuffer", "TempFileReceiveBuffer", "TempPanelMiniReceiveBuffer" }));

    // The count is checked first, so that an added or dropped type stops the test before the texts
    // are compared.
    ASSERT_EQ (XGENERIC_VALUE_TYPE_NAMES.size(), 14);
    EXPECT_EQ (XGENERIC_VALUE_TYPE_NAMES[3], "Unsigend 16 bit Integer");
    EXPECT_EQ (XGENERIC_VALUE_TYPE_NAMES, juce::StringArray ({
        "Unknown", "Binary Data (Hex)", "Unsigned 8 bit Integer", "Unsigend 16 bit Integer", "Unsigned 32 bit Integer",
        "Unsigned 64 bit Integer", "Signed 8 bit Integer", "Signed 16 bit Integer", "Signed 32 bit Integer",
        "Signed 64 bit Integer", "Double", "Boolean (0/1)", "String", "Float 32 bit" }));
}

TEST (XElementNames, container_child_tables)
{
    // Each row pairs a table with the element names it must list, separated by single blanks.
    struct Case { const XElementNameTable& table; const char* names; };
    // The tables for single device kinds are not plain extracts of the base one: KELPO_PANEL is
    // missing from XELEMENTS_BASE_DEVICE, and the SM row has SCHEDULER before THIRD_PARTY_CONTROL
    // while the base row has them the other way round. A change to one table therefore does not
    // carry over to another row.
    const Case cases[] = {
        { XELEMENTS_BASE_DEVICE, "SCHEMATIC MINI_PANEL TOUCH_PANEL PC_PANEL WEB_SERVER THIRD_PARTY_CONTROL SCHEDULER DORVAN_PANEL EXPANABLE_PANEL" },
        { XELEMENTS_DSP_DEVICE, "SCHEMATIC" },
        { XELEMENTS_HALVORIN_MINI_DEVICE, "MINI_PANEL" },
        { XELEMENTS_HALVORIN_PC_DEVICE, "PC_PANEL" },
        { XELEMENTS_HALVORIN_TOUCH_DEVICE, "TOUCH_PANEL" },
        { XELEMENTS_HALVORIN_SM_DEVICE, "WEB_SERVER SCHEDULER THIRD_PARTY_CONTROL" },
        { XELEMENTS_DORVAN_CONTROL_DEVICE, "DORVAN_PANEL" },
        { XELEMENTS_KELPO_DEVICE, "KELPO_PANEL" },
        { XELEMENTS_PROJECT, "COMPONENT HALVORIN_DEVICE KANDUPANEL_MINI_DEVICE KANDUPANEL_TOUCH_DEVICE KANDUPANEL_PC_DEVICE "
                             "HALVORIN_SITE_MASTER_DEVICE DANTE_DEVICE GENERIC_DEVICE KANDUCONSOLE_DEVICE DORVAN_DSP_DEVICE "
                             "DORVAN_CONTROL_DEVICE KELPO_DEVICE DORVAN_DRASK_IO_DEVICE DRASK_TEMRA_DEVICE CORVINDALE_DSP_DEVICE" },
        { XELEMENTS_PROJECT_PRESETS, "PROJECT_PRESET" },
        { XELEMENTS_PROJECT_SCHEDULES, "SCHEDULE_OBJECT" },
        { XELEMENTS_PROJECT_THIRD_PARTY_CONTROLS, "THIRD_PARTY_CONTROL_OBJECT" },
        { XELEMENTS_PROJECT_WEB_SERVER, "WEB_PANEL" },
        { XELEMENTS_LUA_DRIVER, "LUA_PANEL" },
        { XELEMENTS_CAN_CONTROLLER, "CAN_PANEL" },
        { XELEMENTS_COMPONENTS, "COMPONENT" },
    };
    for (const auto& c : cases)
    {
        juce::StringArray expected;
        // Splits at blanks only. In the long project row the literal pieces end in a blank, so the
        // names at the joins stay apart.
        expected.addTokens (c.names, " ", "");
        // Comparing the arrays covers count, order and spelling in one step.
        EXPECT_EQ (c.table.names, expected) << c.names;
    }
    EXPECT_TRUE (XELEMENTS_PROJECT.XcontainsName ("KELPO_DEVICE"));
    // Names match with exact case, so a lower-case element name is not recognised.
    EXPECT_FALSE (XELEMENTS_PROJECT.XcontainsName ("kelpo_device"));
    // The lookup sees just its own table: MINI_PANEL is in the base table but not in the DSP one.
    EXPECT_FALSE (XELEMENTS_DSP_DEVICE.XcontainsName ("MINI_PANEL"));
    EXPECT_EQ (XELEMENTS_PROJECT.XgetCount(), 15);
}

// Belongs to the same suite name as the key tests in XConstantsTest.cpp. Test names within the
// suite must differ between the two, since GoogleTest builds a class name from the suite and test
// names.
TEST (XAttributeKeys, device_container_schematic_and_control_logic_groups)
{
    // Declared inside the test, so it does not clash with the struct of the same name used for the
    // other key groups.
    struct Group { const char* name; const juce::StringArray& keys; const char* expected; };
    // Holds bare names that the loop wraps with the delimiters. Spelling and case count: keys such
    // as Memory1, Slot and PointsPerCard are mixed case among capitals. XSchematicContainer has
    // numbered keys from Memory1 to Memory7, whereas XDSPCompilableComponent has a single Memory
    // key without a number.
    const Group groups[] = {
        { "XDorvanControlDevice", XKeysDorvanControlDevice::XgetKeys(), "PASSWORD LOAD_PASSWORD ACCESS_PASSWORD ACCESS_TIMEOUT SCREEN_MENU" },
        { "XKelpoDevice", XKeysKelpoDevice::XgetKeys(), "PASSWORD CTRL_PASSWORD LOGO LOGO_DATA" },
        { "XDorvanDSPDevice", XKeysDorvanDSPDevice::XgetKeys(), "WEB_OPTION SCHEDULE_OPTION CONTROLLER_OPTION VISTAP_ID" },
        { "XBaseContainer", XKeysBaseContainer::XgetKeys(), "CONTAINER_WIDTH CONTAINER_HEIGHT" },
        { "XProjectContainer", XKeysProjectContainer::XgetKeys(), "POWERON_PRESET" },
        { "XControlPanelContainer", XKeysControlPanelContainer::XgetKeys(), "PASSWORD AUTO_LOGOUT TIMEOUT_LOGOUT TIMEOUT_HOME TIMEOUT_TIME BG_COLOR BG_IMAGE BG_IMAGE_DATA SYS" },
        { "XControlPanelCANContainer", XKeysControlPanelCANContainer::XgetKeys(), "BUS_ID RESOURCE" },
        { "XSchematicContainer", XKeysSchematicContainer::XgetKeys(), "DSP_TYPE NUM_DSP_CORE SAMPLING_RATE MIPS Memory1 Memory2 Memory3 Memory4 Memory5 Memory6 Memory7 AUDIO_IO_BUFFER LOGIC_IO_BUFFER Phatom" },
        { "XControlSchematicContainer", XKeysControlSchematicContainer::XgetKeys(), "MAX_IO_BUF" },
        { "XDrawingEllipseComponent", XKeysDrawingEllipseComponent::XgetKeys(), "LINE_THICKNESS FILL_AREA" },
        { "XDrawingImageComponent", XKeysDrawingImageComponent::XgetKeys(), "IMAGE IMAGE_DATA SYS" },
        { "XDrawingLabelComponent", XKeysDrawingLabelComponent::XgetKeys(), "LABEL_TEXT DYNAMIC_LABEL_TEXT" },
        { "XDrawingLineComponent", XKeysDrawingLineComponent::XgetKeys(), "LINE_THICKNESS LINE_TYPE" },
        { "XDrawingPageButtonComponent", XKeysDrawingPageButtonComponent::XgetKeys(), "BUTTON_TYPE PAGE_NAME NAME IMAGE IMAGE_DATA SYS" },
        { "XDrawingRectangleComponent", XKeysDrawingRectangleComponent::XgetKeys(), "LINE_THICKNESS FILL_AREA" },
        { "XDrawingWebBrowserComponent", XKeysDrawingWebBrowserComponent::XgetKeys(), "WEB_URL WEB_MENU WEB_RELOAD WEB_BACK WEB_FORWARD" },
        { "XSystemLink", XKeysSystemLink::XgetKeys(), "CABLE CABLE_TYPE CABLE_LENGTH CABLE_DESC CABLE_COLOR" },
        { "XSystemNetworkAudioIO", XKeysSystemNetworkAudioIO::XgetKeys(), "DANTE_IDX" },
        { "XCompilableComponent", XKeysCompilableComponent::XgetKeys(), "DSP_TYPE" },
        { "XDSPCompilableComponent", XKeysDSPCompilableComponent::XgetKeys(), "CORE MIPS Memory" },
        { "XDSPModuleComponent", XKeysDSPModuleComponent::XgetKeys(), "NUM_FRQ INVALID" },
        { "XDSPComponentEditingAttributes", XKeysDSPComponentEditingAttributes::XgetKeys(), "GRAPH_MAX GARPH_MIN GRAPH_SHOW_MAG GRAPH_SHOW_PHASE" },
        { "XDSPPhysicalIOCardComponent", XKeysDSPPhysicalIOCardComponent::XgetKeys(), "Slot PointsPerCard NameOverride TypeOrder" },
        { "XAWDSPModuleComponent", XKeysAWDSPModuleComponent::XgetKeys(), "NUM_CH" },
        { "XDSP3rdPartyControlList", XKeysDSP3rdPartyControlList::XgetKeys(), "MAX_CONFIG" },
        { "DSP_3RD_PARTY", XKeysDSP3rdPartyEntry::XgetKeys(), "N" },
        { "XModulePreset", XKeysModulePreset::XgetKeys(), "ID" },
        { "DSP_V", XKeysModulePresetValue::XgetKeys(), "VT V" },
        { "XCTLModuleComponent", XKeysCTLModuleComponent::XgetKeys(), "COMPILED_ID" },
        { "XCTLCompilableComponent", XKeysCTLCompilableComponent::XgetKeys(), "DYNAMIC_ID" },
        { "XCTLIOModuleComponent", XKeysCTLIOModuleComponent::XgetKeys(), "UI_MAX UI_MIN UI_STEP DSP_MAX DSP_MIN" },
        { "XControlBaseComponent", XKeysControlBaseComponent::XgetKeys(),
          "THIRD_PARTY GENERIC LUA_DRIVER CORVINDALE SHOW_UNIT MAX MIN STEP VALUE CTRL_DESC NON_CONTROLLABLE ONLINE_DISABLE USE_AUX ALWAYS_ONLINE NET_DELAY TO_ALL_DEVICES ALL_DEVICE_ID ALL_DSP_TYPE" },
    };
    for (const auto& g : groups)
    {
        juce::StringArray bare;
        bare.addTokens (g.expected, " ", "");
        // Ends the test if the counts differ, so the loop below compares names only when both
        // lists have the same length.
        ASSERT_EQ (g.keys.size(), bare.size()) << g.name;
        // Rebuilds the complete key around the bare name: CORE must be stored as a blank, CORE, an
        // equals sign and an opening quote.
        for (int i = 0; i < bare.size(); ++i)
            EXPECT_EQ (g.keys[i], " " + bare[i] + "=\"") << g.name;
    }
    // The loop reaches keys only through the lists. These three lines read the named constants
    // themselves, which is what a writer uses.
    EXPECT_EQ (XKeysDSPComponentEditingAttributes::GARPH_MIN, " GARPH_MIN=\"");
    EXPECT_EQ (XKeysSchematicContainer::Memory1, " Memory1=\"");
    EXPECT_EQ (XKeysSchematicContainer::Phatom, " Phatom=\"");
    // This and the next two constants are all a lone closing quote. It completes the quote that
    // the keys open, so a value written between a key and one of these ends up properly enclosed.
    EXPECT_EQ (XKEY_CONTAINER_SIZE_VALUE_END, "\"");
    EXPECT_EQ (XKEY_THIRD_PARTY_NAME_VALUE_END, "\"");
    EXPECT_EQ (XKEY_PRESET_VALUE_END, "\"");
    // The empty value is one blank, not an empty string, so a test for emptiness on it gives
    // false.
    EXPECT_EQ (XNETLIST_EMPTY_VALUE, " ");
}
