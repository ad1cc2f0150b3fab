/*
 * Compares nine embedded definition resources with tables of the rows they must hold. The fixture
 * loads them into the shared manager before each test; small templates then look up each row by id
 * and by name, check the common columns and leave the columns of one kind to its own test. A range
 * of system components is checked by pattern instead of by table. The tests at the end use
 * definitions and libraries of their own, outside the fixture, for attribute reading, messages and
 * broken input.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "text/XLocalisedText.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <set>

// The embedded libraries of IO points, links, editors, containers, controls,
// wall panels and system components, row by row as the kinds are given.
using Member = XDefinitionLibraryManager::Member;

namespace
{
    // The columns shared by the IO, link and editor tables. The id is the key for the lookup; the
    // other columns are compared as exact text.
    struct CommonRow { int id; const char* name; const char* description; const char* category1; };

    // Four rows from 80000 and 22 from 280000 make the 26 that the resource table asks for. A row
    // added to the XML fails that count until both places are brought up to date.
    const CommonRow ioRows[] = {
    { 80000, "GENERIC_IO", "Generic IO", "OTHERS" },
    { 80001, "DSP_IO", "DSP IO Point", "DSP" },
    { 80002, "SYSTEM_IO", "System IO Point", "SYSTEM" },
    { 80003, "CTL_IO", "CTL IO Point", "SYSTEM" },
    { 280000, "LOCAL_AUDIO_IO", "Local Audio IO Point", "SYSTEM" },
    { 280001, "LOCAL_LOGIC_IO", "Local Logic IO Point", "SYSTEM" },
    { 280002, "NETWORK_AUDIO_IO", "Network Audio IO Point", "SYSTEM" },
    { 280003, "NETWORK_LOGIC_IO", "Network Logic IO Point", "SYSTEM" },
    { 280004, "SYSTEM_AUDIO_IO", "System Audio IO Point", "SYSTEM" },
    { 280005, "SYSTEM_LOGIC_IO", "System Logic IO Point", "SYSTEM" },
    { 280006, "LOCAL_CONTROL_IO", "Local Control IO Point", "SYSTEM" },
    { 280007, "NETWORK_CONTROL_IO", "Network Control IO Point", "SYSTEM" },
    { 280008, "SYSTEM_CONTROL_IO", "System Control IO Point", "SYSTEM" },
    { 280009, "SYSTEM_ETHERNET_IO", "System Ethernet IO Point", "SYSTEM" },
    { 280010, "SYSTEM_RS232_IO", "System RS232 IO Point", "SYSTEM" },
    { 280011, "SYSTEM_RS485_IO", "System RS485 IO Point", "SYSTEM" },
    { 280012, "SYSTEM_POT_IO", "System Pot IO Point", "SYSTEM" },
    { 280013, "SYSTEM_DANTE_CONNECTION_DETAIL_IO", "System Dante Connection Detail IO Point", "SYSTEM" },
    { 280014, "SYSTEM_HW_CARD_AUDIO_IO", "System Hardware card Audio IO", "SYSTEM" },
    { 280015, "SYSTEM_HW_CARD_LOGIC_IO", "System Hardware card Logic IO", "SYSTEM" },
    { 280016, "SYSTEM_HW_CARD_CONTROL_IO", "System Hardware card Control IO", "SYSTEM" },
    { 280017, "CTL_LOGIC_IO", "Controller Logic IO Point", "SYSTEM" },
    { 280018, "CTL_PERCENTAGE_IO", "Controller Percentage IO Point", "SYSTEM" },
    { 280019, "CTL_NUMERIC_IO", "Controller Numeric IO Point", "SYSTEM" },
    { 280020, "CTL_BYTE_STREAM_IO", "Controller Byte Stream IO Point", "SYSTEM" },
    { 280021, "SYSTEM_USB_IO", "System USB IO Point", "SYSTEM" },
    };

    // Four rows from 90000 and 18 from 290000. The last digits run parallel to the IO rows only up
    // to 13: 280014 is a hardware card IO, but 290014 is a controller link. The controller links
    // are in category CTL, while the IO rows of the same kind are in SYSTEM.
    const CommonRow linkRows[] = {
    { 90000, "GENERIC_LINK", "Generic Link", "OTHERS" },
    { 90001, "DSP_LINK", "DSP Link", "DSP" },
    { 90002, "SYSTEM_LINK", "System Link", "SYSTEM" },
    { 90003, "CTL_LINK", "CTL Link", "CTL" },
    { 290000, "LOCAL_AUDIO_LINK", "Local Audio Link", "SYSTEM" },
    { 290001, "LOCAL_LOGIC_LINK", "Local Logic Link", "SYSTEM" },
    { 290002, "NETWORK_AUDIO_LINK", "Network Audio Link", "SYSTEM" },
    { 290003, "NETWORK_LOGIC_LINK", "Network Logic Link", "SYSTEM" },
    { 290004, "SYSTEM_AUDIO_LINK", "System Audio Link", "SYSTEM" },
    { 290005, "SYSTEM_LOGIC_LINK", "System Logic Link", "SYSTEM" },
    { 290006, "LOCAL_CONTROL_LINK", "Local Control Link", "SYSTEM" },
    { 290007, "NETWORK_CONTROL_LINK", "Network Control Link", "SYSTEM" },
    { 290008, "SYSTEM_CONTROL_LINK", "System Control Link", "SYSTEM" },
    { 290009, "SYSTEM_ETHERNET_LINK", "System Ethernet Link", "SYSTEM" },
    { 290010, "SYSTEM_RS232_LINK", "System RS232 Link", "SYSTEM" },
    { 290011, "SYSTEM_RS485_LINK", "System RS485 Link", "SYSTEM" },
    { 290012, "SYSTEM_POT_LINK", "System Pot Link", "SYSTEM" },
    { 290013, "SYSTEM_DANTE_CONNECTION_DETAIL_LINK", "System Dante Connection Detail Link", "SYSTEM" },
    { 290014, "CTL_LOGIC_LINK", "Controller Logic Link", "CTL" },
    { 290015, "CTL_PERCENTAGE_LINK", "Controller Percentage Link", "CTL" },
    { 290016, "CTL_NUMERIC_LINK", "Controller Numeric Link", "CTL" },
    { 290017, "CTL_BYTE_STREAM_LINK", "Controller Byte Stream Link", "CTL" },
    };

    // The ids run without a gap from 220000 to 220021. The test compares the category with a fixed
    // text, so the last column here is not read; changing it alone has no effect.
    const CommonRow editorRows[] = {
    { 220000, "PROJECT_EDITOR", "Project Component Editor", "HIDDEN" },
    { 220001, "SCHEMATIC_EDITOR", "Schematic Component Editor", "HIDDEN" },
    { 220002, "HALVORIN_DEVICE_EDITOR", "Device Component Editor", "HIDDEN" },
    { 220003, "SYSTEM_EDITOR", "System Component Editor", "HIDDEN" },
    { 220004, "PC_PANEL_EDITOR", "PC Panel Editor", "HIDDEN" },
    { 220005, "MINI_PANEL_EDITOR", "Mini Panel Editor", "HIDDEN" },
    { 220006, "KANDUPANEL_PC_DEVICE_EDITOR", "KanduPanel PC Device Editor", "HIDDEN" },
    { 220007, "KANDUPANEL_MINI_DEVICE_EDITOR", "KanduPanel Mini Device Editor", "HIDDEN" },
    { 220008, "KANDUCONSOLE_CONTROL_PANEL", "Console Object Control Panel", "HIDDEN" },
    { 220009, "KANDUCONSOLE_CUSTOM_PAGE", "Console Custom Pages", "HIDDEN" },
    { 220010, "KANDUPANEL_TOUCH_DEVICE_EDITOR", "KanduPanel Touch Device Editor", "HIDDEN" },
    { 220011, "TOUCH_PANEL_EDITOR", "Touch Panel Editor", "HIDDEN" },
    { 220012, "HALVORIN_WEB_SERVER_EDITOR", "Halvorin Web Server Editor", "HIDDEN" },
    { 220013, "WEB_PANEL_EDITOR", "Web Panel Editor", "HIDDEN" },
    { 220014, "THIRD_PARTY_CONTROL_EDITOR", "Third Party Control Editor", "HIDDEN" },
    { 220015, "SCHEDULER_EDITOR", "Scheduler Editor", "HIDDEN" },
    { 220016, "SITE_MASTER_EDITOR", "Site Master Editor", "HIDDEN" },
    { 220017, "CONTROL_SCHEMATIC_EDITOR", "Control Schematic Component Editor", "HIDDEN" },
    { 220018, "KELPO_PANEL_EDITOR", "Kelpo Panel Editor", "HIDDEN" },
    { 220019, "CAN_PANEL_EDITOR", "Can bus Panel Editor", "HIDDEN" },
    { 220020, "LUA_DRIVER_SCRIPT_EDITOR", "Lua Driver Script Editor", "HIDDEN" },
    { 220021, "LUA_DRIVER_EDITOR", "Lua Driver Editor", "HIDDEN" },
    };

    // Adds the columns that differ between containers. Image and drag cursor are the same for all
    // rows, so the test holds them as fixed texts and they have no column.
    struct ContainerRow { int id; const char* name; const char* description; const char* category1; int displayOrder;
                          const char* dragType; const char* oem; };
    // In the block from 130000 the display order follows the id: 130000 has 1000 and 130027 has
    // 1027. The other blocks use small orders that repeat, so an order does not identify a row.
    // CUSTOM_PAGE is the only row outside HIDDEN and has a drag type of its own; it and
    // PANEL_APPLICATION are the only ones with an OEM. None is an ordinary text here, not a
    // missing value.
    const ContainerRow containerRows[] = {
    { 78100, "SYSTEM_PRESET_LIST", "System Preset Container", "HIDDEN", 1, "None", "" },
    { 78101, "SYSTEM_PRESET_DATA", "System Preset Data", "HIDDEN", 1, "None", "" },
    { 78102, "SYSTEM_SCHEDULE_LIST", "System Schedule Container", "HIDDEN", 1, "None", "" },
    { 78103, "SYSTEM_SCHEDULE_DATA", "System Schedule Data", "HIDDEN", 1, "None", "" },
    { 78104, "SYSTEM_THIRD_PARTY_CONTROL_LIST", "System Third Party Control Container", "HIDDEN", 1, "None", "" },
    { 78105, "SYSTEM_THIRD_PARTY_CONTROL_DATA", "System Third Party Control Data", "HIDDEN", 1, "None", "" },
    { 130000, "GENERIC_CONTAINER", "Generic Container", "HIDDEN", 1000, "BernowGenericTreeItem", "" },
    { 130001, "PROJECT", "Project", "HIDDEN", 1001, "BernowGenericTreeItem", "" },
    { 130002, "HALVORIN_DEVICE", "Halvorin Device", "HIDDEN", 1002, "BernowGenericTreeItem", "" },
    { 130003, "PC_DEVICE", "PC Device", "HIDDEN", 1003, "BernowGenericTreeItem", "" },
    { 130004, "MINI_DEVICE", "Mini Device", "HIDDEN", 1004, "BernowGenericTreeItem", "" },
    { 130005, "DSP_SCHEMATIC", "DSP Schematic", "HIDDEN", 1005, "BernowGenericTreeItem", "" },
    { 130006, "USER_SCHEMATIC", "User Defined Schematic", "HIDDEN", 1006, "BernowGenericTreeItem", "" },
    { 130007, "PC_PANEL", "PC Panel", "HIDDEN", 1007, "BernowGenericTreeItem", "" },
    { 130008, "MINI_PANEL", "Wall Panel", "HIDDEN", 1008, "BernowGenericTreeItem", "" },
    { 130009, "CONTROL_PANEL", "Console Control Panel", "HIDDEN", 1009, "BernowGenericTreeItem", "" },
    { 130010, "CUSTOM_PAGE", "Customized Control", "PANEL", 1010, "BernowKanduConsoleCustomPageTreeItem", "ALL" },
    { 130011, "PANEL_APPLICATION", "Panel Application", "HIDDEN", 1011, "None", "ALL" },
    { 130012, "TOUCH_DEVICE", "Touch Device", "HIDDEN", 1012, "BernowGenericTreeItem", "" },
    { 130013, "TOUCH_PANEL", "Touch Panel", "HIDDEN", 1013, "BernowGenericTreeItem", "" },
    { 130014, "WEB_SERVER", "Web Server", "HIDDEN", 1014, "BernowGenericTreeItem", "" },
    { 130015, "WEB_PANEL", "Web Panel", "HIDDEN", 1015, "BernowGenericTreeItem", "" },
    { 130016, "THIRD_PARTY_CONTROL", "Third Party Control", "HIDDEN", 1016, "BernowGenericTreeItem", "" },
    { 130017, "SCHEDULER", "System Scheduler", "HIDDEN", 1017, "BernowGenericTreeItem", "" },
    { 130018, "SITE_MASTER_DEVICE", "Site Master Device", "HIDDEN", 1018, "BernowGenericTreeItem", "" },
    { 130019, "DORVAN_CONTROL_DEVICE", "Dorvan Control Device", "HIDDEN", 1019, "BernowGenericTreeItem", "" },
    { 130020, "DORVAN_CONTROL_PANEL", "Control Panel", "HIDDEN", 1020, "BernowGenericTreeItem", "" },
    { 130021, "DORVAN_EXPANABLE_PANEL", "Expandable Panel", "HIDDEN", 1021, "BernowGenericTreeItem", "" },
    { 130022, "CTL_SCHEMATIC", "Controller Design", "HIDDEN", 1022, "BernowGenericTreeItem", "" },
    { 130023, "KELPO_PANEL", "Kelpo Panel", "HIDDEN", 1023, "BernowGenericTreeItem", "" },
    { 130024, "CAN_PANEL", "CAN Panel", "HIDDEN", 1024, "BernowGenericTreeItem", "" },
    { 130025, "CAN_CONTROLLER", "CAN Controller", "HIDDEN", 1025, "BernowGenericTreeItem", "" },
    { 130026, "LUA_DRIVER", "Lua Driver", "HIDDEN", 1026, "BernowGenericTreeItem", "" },
    { 130027, "LUA_DRIVER_CONTROL_PANEL", "Lua Driver Control Panel", "HIDDEN", 1027, "BernowGenericTreeItem", "" },
    { 215000, "CONTROL_DISPLAY", "Display Control Panel", "HIDDEN", 1, "None", "" },
    { 230000, "DSP_PRESET", "DSP Preset Data Set", "HIDDEN", 1, "None", "" },
    { 230001, "DEVICE_SIGNATURE", "Device Signature", "HIDDEN", 2, "None", "" },
    { 230002, "IMAGE_SIGNATURE", "Image Signature", "HIDDEN", 3, "None", "" },
    { 230003, "3RD_PARTY_CONTROL_LIST", "3rd Party Control List", "HIDDEN", 4, "None", "" },
    { 231000, "EDITING_ATTR", "Editing Attributes", "HIDDEN", 4, "None", "" },
    { 231001, "CONTAINER_EDITING_ATTR", "Container Editing Attributes", "HIDDEN", 5, "None", "" },
    { 231002, "DSP_EDITING_ATTR", "DSP Editing Attributes", "HIDDEN", 5, "None", "" },
    };

    // One row type serves all three control tables, so a single loop can check them. The template
    // may be empty, as for GENERIC_CONTROL.
    struct ControlRow { int id; const char* name; const char* description; const char* category1; const char* templateName;
                        const char* dragType; bool dorvanOnly; int displayOrder; const char* image; const char* dragCursor; };
    // Neither template nor display order is unique. The page button and both logout buttons share
    // ControlPageButtonTemplate, and the order 1023 belongs to PageLogoutButton as well as to
    // Label. Look rows up by id or name only. The rows are grouped by id block, except that the
    // generic control with id 120000 comes first.
    const ControlRow controlRows[] = {
    { 120000, "GENERIC_CONTROL", "Generic Control", "HIDDEN", "", "BernowControlTreeItem", false, 1000, "comp_bernow.png", "cursor_dial.cur" },
    { 112000, "Dial", "Dial", "HIDDEN", "ControlDialTemplate", "BernowControlTouchTreeItem", false, 1001, "control_dial.png", "cursor_dial.cur" },
    { 112001, "VerticalSlider", "Vertical Slider", "HIDDEN", "ControlVerticalSliderTemplate", "BernowControlTouchTreeItem", false, 1002, "control_vertical_slider.png", "cursor_vslider.cur" },
    { 112002, "HorizontalSlider", "Horizontal Slider", "HIDDEN", "ControlHorizontalSliderTemplate", "BernowControlTouchTreeItem", false, 1003, "control_horizontal_slider.png", "cursor_hslider.cur" },
    { 112003, "VerticalMeter", "Vertical Meter", "HIDDEN", "ControlVerticalMeterTemplate", "BernowControlTouchTreeItem", false, 1004, "control_vertical_meter.png", "cursor_vmeter.cur" },
    { 112004, "HorizontalMeter", "Horizontal Meter", "HIDDEN", "ControlHorizontalMeterTemplate", "BernowControlTouchTreeItem", false, 1005, "control_horizontal_meter.png", "cursor_hmeter.cur" },
    { 112005, "ToggleButton", "On/OFF Red Button", "HIDDEN", "ControlToggleButtonTemplate", "BernowControlTouchTreeItem", false, 1006, "control_toggle.png", "cursor_toggle.cur" },
    { 112006, "Led", "Signal LED", "HIDDEN", "ControlLedTemplate", "BernowControlTouchTreeItem", false, 1007, "control_led.png", "cursor_led.cur" },
    { 112007, "VerticalPeakMeter", "Vertical Peak Hold Meter", "HIDDEN", "ControlVerticalPeakMeterTemplate", "BernowControlTouchTreeItem", false, 1008, "control_vertical_peak_meter.png", "cursor_vmeter.cur" },
    { 112008, "HorizontalPeakMeter", "Horizontal Peak Hold Meter", "HIDDEN", "ControlHorizontalPeakMeterTemplate", "BernowControlTouchTreeItem", false, 1009, "control_horizontal_peak_meter.png", "cursor_hmeter.cur" },
    { 112009, "TextDial", "Text Dial", "HIDDEN", "ControlTextDialTemplate", "BernowControlTouchTreeItem", false, 1010, "control_text_dial.png", "cursor_textdial.cur" },
    { 112010, "Graph", "Response Graph", "HIDDEN", "ControlGraphTemplate", "BernowControlPCTreeItem", true, 1011, "comp_bernow.png", "cursor_image.cur" },
    { 112011, "OptionDial", "Option Dial", "HIDDEN", "ControlOptionDialTemplate", "BernowControlTouchTreeItem", false, 1012, "control_option_dial.png", "cursor_optiondial.cur" },
    { 112012, "PresetButton", "Preset Button", "HIDDEN", "ControlPresetButtonTemplate", "BernowControlTouchTreeItem", false, 1013, "control_preset_button.png", "cursor_optiondial.cur" },
    { 112013, "UpDownDial", "Up/Down Button Dial", "HIDDEN", "ControlUpDownDialTemplate", "BernowControlTouchTreeItem", false, 1014, "control_updown_dial.png", "cursor_optiondial.cur" },
    { 112014, "UpDownScaleDial", "Scaled Up/Down Dial", "HIDDEN", "ControlUpDownScaleDialTemplate", "BernowControlTouchTreeItem", false, 1015, "control_updown_scale_dial.png", "cursor_optiondial.cur" },
    { 112015, "PresetUpdateButton", "Update Preset Button", "HIDDEN", "ControlPresetUpdateButtonTemplate", "BernowNonDragTreeItem", false, 1016, "comp_bernow.png", "cursor_optiondial.cur" },
    { 112016, "PageButton", "Control Page Button", "OTHERS", "ControlPageButtonTemplate", "BernowControlTouchTreeItem", false, 1017, "control_page_button.png", "cursor_image.cur" },
    { 112017, "ActionButton", "Action Button", "HIDDEN", "ControlActionButtonTemplate", "BernowControlTouchTreeItem", false, 1018, "control_action_button.png", "cursor_image.cur" },
    { 112018, "ToggleRoundButton", "On/Off Round Button", "HIDDEN", "ControlToggleRoundButtonTemplate", "BernowControlTouchTreeItem", false, 1019, "control_roundOnOff.png", "cursor_image.cur" },
    { 112019, "ToggleColorButton", "On/Off Color Button", "HIDDEN", "ControlToggleColorButtonTemplate", "BernowControlTouchTreeItem", false, 1020, "control_colorOnOff.png", "cursor_image.cur" },
    { 112020, "ActionRoundButton", "Round Action Button", "HIDDEN", "ControlActionRoundButtonTemplate", "BernowControlTouchTreeItem", false, 1021, "control_action_round_button.png", "cursor_image.cur" },
    { 112021, "CompactDial", "Compact Dial", "HIDDEN", "ControlTextDialTemplate", "BernowControlTouchTreeItem", true, 1022, "control_text_dial.png", "cursor_textdial.cur" },
    { 112022, "PageLogoutButton", "Control Page Logout Button", "OTHERS", "ControlPageButtonTemplate", "BernowControlTouchTreeItem", false, 1023, "control_page_button.png", "cursor_image.cur" },
    { 112023, "PanelLogoutButton", "Panel Access Logout Button", "OTHERS", "ControlPageButtonTemplate", "BernowControlTouchTreeItem", false, 1024, "control_page_button.png", "cursor_image.cur" },
    { 112100, "Label", "Label", "DRAWING_ELEMENTS", "ControlLabelTemplate", "BernowControlTouchTreeItem", false, 1023, "control_label.png", "cursor_label.cur" },
    { 112101, "Image", "Image", "DRAWING_ELEMENTS", "ControlImageTemplate", "BernowControlTouchTreeItem", false, 1024, "control_image.png", "cursor_image.cur" },
    { 112102, "Rectangle", "Rectangle", "DRAWING_ELEMENTS", "SystemRectangleTemplate", "BernowControlTouchTreeItem", false, 1025, "comp_bernow.png", "cursor_image.cur" },
    { 112103, "Line", "Line", "DRAWING_ELEMENTS", "SystemLineTemplate", "BernowControlTouchTreeItem", true, 1026, "comp_bernow.png", "cursor_image.cur" },
    { 112104, "Ellispe", "Ellispe", "DRAWING_ELEMENTS", "SystemEllispeTemplate", "BernowControlTouchTreeItem", true, 1027, "comp_bernow.png", "cursor_image.cur" },
    { 112105, "WebBrowser", "Embedded Web Browser", "OTHERS", "SystemWebBrowserTemplate", "BernowControlTouchTreeItem", true, 1028, "comp_bernow.png", "cursor_image.cur" },
    { 113000, "MiniButton", "Wall Panel Control Button", "HIDDEN", "ControlMiniButtonTemplate", "BernowControlMiniTreeItem", false, 1029, "comp_bernow.png", "cursor_image.cur" },
    { 113001, "MiniDial", "Wall Panel Control Dial", "HIDDEN", "ControlMiniDialTemplate", "BernowControlMiniTreeItem", false, 1030, "comp_bernow.png", "cursor_image.cur" },
    { 113002, "VerticalTargetMeter", "Vertical Target Meter", "HIDDEN", "ControlVerticalTargetMeterTemplate", "BernowControlMiniTreeItem", false, 1031, "comp_bernow.png", "cursor_image.cur" },
    { 113003, "KelpoControl", "Kelpo Panel Control", "HIDDEN", "ControlMiniButtonTemplate", "BernowControlMiniTreeItem", false, 1032, "comp_bernow.png", "cursor_image.cur" },
    { 113004, "CANButton", "CAN Panel Control Button", "HIDDEN", "ControlMiniButtonTemplate", "BernowControlMiniTreeItem", false, 1033, "comp_bernow.png", "cursor_image.cur" },
    { 113005, "CANDial", "CAN Panel Control Dial", "HIDDEN", "ControlMiniDialTemplate", "BernowControlMiniTreeItem", false, 1034, "comp_bernow.png", "cursor_image.cur" },
    { 114000, "ThirdPartyControl", "Third Party Controller", "HIDDEN", "XThirdPartyComponentTemplate", "BernowThirdPartyControlItem", true, 1032, "comp_bernow.png", "cursor_image.cur" },
    { 114001, "SystemSchedule", "System Schedule", "HIDDEN", "XScheduleDetailComponentTemplate", "BernowSystemScheduleItem", true, 1033, "comp_bernow.png", "cursor_image.cur" },
    };
    // These form a library of their own. They reuse templates of the main control table, such as
    // ControlLedTemplate, but all four have the dorvanOnly flag set.
    const ControlRow thirdPartyControlRows[] = {
    { 115000, "3rdPartyButton", "3rd Party Control Button", "3RD_PARTY_CONTROL", "ControlActionButtonTemplate", "BernowControlTouchTreeItem", true, 1040, "control_action_button.png", "cursor_vslider.cur" },
    { 115001, "3rdPartySlider", "3rd Party Control Slider", "3RD_PARTY_CONTROL", "ControlVerticalSliderTemplate", "BernowControlTouchTreeItem", true, 1041, "control_vertical_slider.png", "cursor_vslider.cur" },
    { 115002, "3rdPartyMeter", "3rd Party Control Meter", "3RD_PARTY_CONTROL", "ControlVerticalMeterTemplate", "BernowControlTouchTreeItem", true, 1042, "control_vertical_meter.png", "cursor_vmeter.cur" },
    { 115003, "3rdPartyLED", "3rd Party Control LED", "3RD_PARTY_CONTROL", "ControlLedTemplate", "BernowControlTouchTreeItem", true, 1043, "control_led.png", "cursor_led.cur" },
    };
    // The first four repeat the display orders 1040 to 1043 of the third-party rows, which is no
    // clash because the libraries are separate. The last two are HIDDEN, while the other five
    // share a category of their own. Three rows use the same text box template.
    const ControlRow genericControlRows[] = {
    { 116000, "GenericPartyButton", "Generic Control Button", "Lua Driver Control", "ControlActionButtonTemplate", "BernowControlTouchTreeItem", true, 1040, "control_action_button.png", "cursor_vslider.cur" },
    { 116001, "GenericSlider", "Generic Control Slider", "Lua Driver Control", "ControlVerticalSliderTemplate", "BernowControlTouchTreeItem", true, 1041, "control_vertical_slider.png", "cursor_vslider.cur" },
    { 116002, "GenericMeter", "Generic Control Meter", "Lua Driver Control", "ControlVerticalMeterTemplate", "BernowControlTouchTreeItem", true, 1042, "control_vertical_meter.png", "cursor_vmeter.cur" },
    { 116003, "GenericLED", "Generic Control LED", "Lua Driver Control", "ControlLedTemplate", "BernowControlTouchTreeItem", true, 1043, "control_led.png", "cursor_led.cur" },
    { 116004, "GenericTextBox", "Generic Control TextBox", "Lua Driver Control", "ControlTextBoxTemplate", "BernowControlTouchTreeItem", true, 1044, "control_text_box.png", "cursor_vslider.cur" },
    { 116005, "CTLTextBox", "CTL TextBox", "HIDDEN", "ControlTextBoxTemplate", "BernowControlTouchTreeItem", true, 1045, "control_text_box.png", "cursor_vslider.cur" },
    { 116006, "CTLTextEditor", "CTL TextEditor", "HIDDEN", "ControlTextBoxTemplate", "BernowControlTouchTreeItem", true, 1046, "control_text_box.png", "cursor_vslider.cur" },
    };

    // Category and drag type are the same for every wall panel and are checked as fixed texts in
    // the test, so they have no column.
    struct MiniPanelRow { int id; const char* name; const char* description; int displayOrder; int width; int height; };
    // The display order does not follow the id: 210004 comes before 210003, and 210003 shares 1004
    // with 210005. The panel with four switches and a knob is the only one 400 wide.
    const MiniPanelRow miniPanelRows[] = {
    { 210000, "GENERIC_MINI_PANEL", "Generic Wall Panel", 1000, 200, 400 },
    { 210001, "MINI_K1", "Wall Panel 1 Knob", 1001, 200, 400 },
    { 210002, "MINI_S4", "Wall Panel 4 Switches", 1002, 200, 400 },
    { 210003, "MINI_S4K1", "Wall Panel 4 Switches 1 Knob", 1004, 400, 400 },
    { 210004, "MINI_S8", "Wall Panel 8 Switches", 1003, 200, 400 },
    { 210005, "MINI_K4", "Wall Panel 4 Knobs", 1004, 200, 400 },
    };

    // Unlike the control rows, the image here is a resource name such as Mic_Symbol_png and not a
    // file name with a dot. An empty text means that the component has no image.
    struct SystemRow { int id; const char* name; const char* description; const char* category1; int displayOrder; const char* image; };
    // These 22 rows are only part of the resource. The ids from 75000, 76000 and 77000 are checked
    // by pattern in the_partner_range_of_system_components.
    const SystemRow systemRows[] = {
    { 70000, "SYSTEM_GENERIC", "Generic System Component", "HIDDEN", 3, "" },
    { 70001, "SYSTEM_SPEAKER", "Speaker", "HIDDEN", 11, "Speaker_Symbol_png" },
    { 70002, "SYSTEM_AMPLIFIER", "Amplifier", "HIDDEN", 4, "Amplifier_Symbol_png" },
    { 70003, "SYSTEM_CD", "CD Player", "HIDDEN", 5, "Audio_Symbol_png" },
    { 70004, "SYSTEM_MIC", "Mic", "HIDDEN", 10, "Mic_Symbol_png" },
    { 70005, "SYSTEM_AUDIO_SOURCE", "Audio Source", "HIDDEN", 2, "Audio_Symbol_png" },
    { 70006, "SYSTEM_LOGIC_SOURCE", "Logic Source", "HIDDEN", 8, "Logic_Symbol_png" },
    { 70007, "SYSTEM_LOGIC_DEST", "Logic Element", "HIDDEN", 9, "Logic_Symbol_png" },
    { 70008, "SYSTEM_AUDIO_GENERIC", "Audio Component", "HIDDEN", 3, "Audio_Symbol_png" },
    { 70009, "SYSTEM_AUDIO_DEST", "Audio Destination", "HIDDEN", 1, "Audio_Symbol_png" },
    { 70010, "SYSTEM_LABEL", "Label", "DRAWING_ELEMENTS", 300, "" },
    { 70011, "SYSTEM_RECTANGLE", "Rectangle", "DRAWING_ELEMENTS", 301, "" },
    { 70012, "SYSTEM_PROJECT_DATA", "System Project Data", "HIDDEN", 303, "" },
    { 70013, "SYSTEM_DANTE_TRANSMITTER", "Dante Virtual Transmitter", "HIDDEN", 6, "Dante_Symbol_png" },
    { 70014, "SYSTEM_DANTE_RECEIVER", "Dante Virtual Receiver", "HIDDEN", 7, "Dante_Symbol_png" },
    { 70015, "SYSTEM_IMAGE", "Image", "IMAGE_ELEMENTS", 302, "" },
    { 70016, "SYSTEM_LINE", "Line", "DRAWING_ELEMENTS", 304, "" },
    { 70017, "SYSTEM_ELLIPSE", "Ellipse", "DRAWING_ELEMENTS", 305, "" },
    { 70018, "SYSTEM_LOGIC_COMPONENT", "Logic Component", "HIDDEN", 10, "Logic_Symbol_png" },
    { 70019, "SYSTEM_DANTE_IO_TRANSMITTER", "Dante IO Transmitter", "HIDDEN", 8, "Dante_Symbol_png" },
    { 70020, "SYSTEM_DANTE_IO_RECEIVER", "Dante IO Receiver", "HIDDEN", 9, "Dante_Symbol_png" },
    { 78000, "SYSTEM_ETHERNET_SWITCH", "Ethernet Switch", "OTHERS", 2005, "Network_Symbol_png" },
    };

    // The nine resources with the library each fills and its row count.
    struct Resource { const char* name; Member member; int rows; };
    // The counts cover the whole library after loading. For the system components that is 22 rows
    // of the table above plus the 15 + 30 + 5 of the partner range, 72 in all. The order of the
    // entries does not matter to the tests.
    const Resource resources[] = {
        { "BernowIOConf_xml", Member::io, 26 },
        { "BernowLinkConf_xml", Member::link, 22 },
        { "BernowControlComponentConf_xml", Member::control, 39 },
        { "Bernow3rdPartyControlComponentConf_xml", Member::thirdPartyControl, 4 },
        { "BernowGenericControlComponentConf_xml", Member::genericControl, 7 },
        { "BernowContainerConf_xml", Member::container, 42 },
        { "BernowEditorConf_xml", Member::editor, 22 },
        { "BernowMiniPanelConf_xml", Member::miniPanel, 6 },
        { "BernowSystemComponentConf_xml", Member::systemComponent, 72 },
    };

    class XKindLibrariesTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The manager is shared with other tests, so leftovers are removed first; otherwise
            // the counts would include definitions from elsewhere. A failed ASSERT in the loop
            // ends the setup, and the test body is then not run.
            manager->XclearDefinitionLibraries();
            for (const auto& r : resources)
                ASSERT_TRUE (manager->XgetLibrary (r.member).XloadLibraryXML (r.name)) << r.name;
        }

        void TearDown() override { manager->XclearDefinitionLibraries(); }

        // Null stands for both an unknown id and a definition of another type. The failure is
        // recorded here with the id, but null is still returned, so a caller that must stop needs
        // its own ASSERT, as in expectCommon.
        template <class D>
        D* get (Member member, int id) const
        {
            auto* d = dynamic_cast<D*> (manager->XgetLibrary (member).XgetDefinition (id));
            EXPECT_NE (d, nullptr) << id;
            return d;
        }

        // D is the definition type that the library must hold, and Row can be any table row with
        // an id, a name and a description. That lets all seven kinds of test row share these
        // checks.
        template <class D, class Row>
        void expectCommon (Member member, const Row& row) const
        {
            auto* d = get<D> (member, row.id);
            ASSERT_NE (d, nullptr);
            EXPECT_EQ (d->XgetName(), row.name) << row.id;
            EXPECT_EQ (d->XgetDescription(), row.description) << row.id;
            // The lookup by name must return the very object found by id. This fails if another
            // definition in the same library takes the name. The explicit juce::String selects the
            // lookup by name.
            EXPECT_EQ (manager->XgetLibrary (member).XgetDefinition (juce::String (row.name)), d) << row.id;
            // The category HIDDEN and the hidden state are two different things: most rows have
            // that category, yet none of them reports itself as hidden.
            EXPECT_FALSE (d->XisHidden()) << row.id;
        }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        // Created before SetUp runs, so it also holds the lines logged while the nine resources
        // load.
        deftest::LogCapture log;
    };

    juce::String resourceText (const char* name)
    {
        const auto data = XResources::XgetResourceData (name);
        // The length ends at the first zero byte, or at the size of the block if there is none. A
        // terminating zero thus stays out of the text, and nothing beyond the block is read.
        return juce::String::fromUTF8 ((const char*) data.getData(), (int) strnlen ((const char*) data.getData(), data.getSize()));
    }
}

TEST_F (XKindLibrariesTest, each_resource_loads_every_row_without_a_log_line)
{
    // Looks back at the loading in SetUp, since nothing has been logged by this test itself.
    EXPECT_TRUE (log.lines().empty());
    for (const auto& r : resources)
        EXPECT_EQ (manager->XgetLibrary (r.member).XgetDefinitionIDList().size(), r.rows) << r.name;
}

TEST_F (XKindLibrariesTest, the_files_are_plain_xml_for_an_outside_checker)
{
    for (const auto& r : resources)
    {
        const auto file = morixtest::testHome().getChildFile (r.name);
        // The arguments switch off UTF-16 and the byte order mark and leave line endings alone, so
        // xmllint gets the text as it is embedded.
        ASSERT_TRUE (file.replaceWithText (resourceText (r.name), false, false, nullptr));
        // The quotes keep a path with spaces in one piece for the shell. The result is 0 only if
        // xmllint could be started and accepted the file, so a machine without the tool fails here
        // as well.
        EXPECT_EQ (std::system (("xmllint --noout '" + file.getFullPathName() + "'").toRawUTF8()), 0) << r.name;
    }
}

TEST_F (XKindLibrariesTest, io_link_and_editor_rows)
{
    for (const auto& row : ioRows)
    {
        expectCommon<XIODefinition> (Member::io, row);
        EXPECT_EQ (get<XIODefinition> (Member::io, row.id)->XgetCategory1(), row.category1);
    }
    for (const auto& row : linkRows)
    {
        expectCommon<XLinkDefinition> (Member::link, row);
        EXPECT_EQ (get<XLinkDefinition> (Member::link, row.id)->XgetCategory1(), row.category1);
    }
    for (const auto& row : editorRows)
    {
        expectCommon<XEditorDefinition> (Member::editor, row);
        // Compared with a fixed text because every editor is in this category.
        EXPECT_EQ (get<XEditorDefinition> (Member::editor, row.id)->XgetCategory1(), "HIDDEN");
    }
    // The loops above would simply run shorter if a row were deleted from a table. These sizes
    // make such a loss visible.
    EXPECT_EQ (std::size (ioRows), 26u);
    EXPECT_EQ (std::size (linkRows), 22u);
    EXPECT_EQ (std::size (editorRows), 22u);
}

TEST_F (XKindLibrariesTest, container_rows)
{
    for (const auto& row : containerRows)
    {
        expectCommon<XContainerDefinition> (Member::container, row);
        auto* d = get<XContainerDefinition> (Member::container, row.id);
        EXPECT_EQ (d->XgetCategory1(), row.category1) << row.id;
        EXPECT_EQ (d->XgetDisplayOrder(), row.displayOrder) << row.id;
        EXPECT_EQ (d->XgetDragType(), row.dragType) << row.id;
        EXPECT_EQ (d->XgetOEM(), row.oem) << row.id;
        EXPECT_EQ (d->XgetImage(), "") << row.id;
        EXPECT_EQ (d->XgetDragCursor(), "cursor_bernow.cur") << row.id;
        // Containers have no connection points, so each of the groups 0 to 3 must be absent.
        for (int g = 0; g < 4; ++g)
            EXPECT_FALSE (d->XhasIOGroup (g)) << row.id;
    }
    EXPECT_EQ (std::size (containerRows), 42u);
}

TEST_F (XKindLibrariesTest, control_rows_of_the_three_control_libraries)
{
    // The three arrays have different lengths and thus different types. Copying them into vectors
    // gives the pairs one common type, so a single loop can walk through all the libraries.
    const std::pair<Member, std::vector<ControlRow>> libraries[] = {
        { Member::control, { std::begin (controlRows), std::end (controlRows) } },
        { Member::thirdPartyControl, { std::begin (thirdPartyControlRows), std::end (thirdPartyControlRows) } },
        { Member::genericControl, { std::begin (genericControlRows), std::end (genericControlRows) } },
    };
    for (const auto& [member, rows] : libraries)
        for (const auto& row : rows)
        {
            expectCommon<XControlDefinition> (member, row);
            auto* d = get<XControlDefinition> (member, row.id);
            EXPECT_EQ (d->XgetCategory1(), row.category1) << row.id;
            EXPECT_EQ (d->XgetTemplate(), row.templateName) << row.id;
            EXPECT_EQ (d->XgetDragType(), row.dragType) << row.id;
            EXPECT_EQ (d->XisDorvanOnly(), row.dorvanOnly) << row.id;
            EXPECT_EQ (d->XgetDisplayOrder(), row.displayOrder) << row.id;
            EXPECT_EQ (d->XgetImage(), row.image) << row.id;
            EXPECT_EQ (d->XgetDragCursor(), row.dragCursor) << row.id;
        }
    EXPECT_EQ (std::size (controlRows), 39u);

    // Three separate libraries: each id only in its own.
    const std::pair<int, Member> own[] = { { 115000, Member::thirdPartyControl }, { 116000, Member::genericControl },
                                           { 112000, Member::control } };
    for (const auto& [id, member] : own)
    {
        // Asks all three libraries for each id, nine lookups in total. Exactly the one that owns
        // the id may answer: 115000 is found in the third-party library and gives null in the
        // other two.
        for (auto m : { Member::control, Member::thirdPartyControl, Member::genericControl })
            EXPECT_EQ (manager->XgetLibrary (m).XgetDefinition (id) != nullptr, m == member) << id;
        // The search across the whole manager must end at the same object as the search in the
        // owning library.
        EXPECT_EQ (manager->XgetDefinition (id), manager->XgetLibrary (member).XgetDefinition (id));
    }
}

TEST_F (XKindLibrariesTest, wall_panel_rows)
{
    for (const auto& row : miniPanelRows)
    {
        expectCommon<XMiniPanelDefinition> (Member::miniPanel, row);
        auto* d = get<XMiniPanelDefinition> (Member::miniPanel, row.id);
        // The category and, below, the drag type are the same for all panels, so they are fixed
        // texts here.
        EXPECT_EQ (d->XgetCategory1(), "HIDDEN");
        EXPECT_EQ (d->XgetDisplayOrder(), row.displayOrder) << row.id;
        EXPECT_EQ (d->XgetWidth(), row.width) << row.id;
        EXPECT_EQ (d->XgetHeight(), row.height) << row.id;
        EXPECT_EQ (d->XgetDragType(), "BernowPanelMiniTreeItem");
    }
}

TEST_F (XKindLibrariesTest, system_component_rows)
{
    for (const auto& row : systemRows)
    {
        expectCommon<XSystemComponentDefinition> (Member::systemComponent, row);
        auto* d = get<XSystemComponentDefinition> (Member::systemComponent, row.id);
        EXPECT_EQ (d->XgetCategory1(), row.category1) << row.id;
        EXPECT_EQ (d->XgetDisplayOrder(), row.displayOrder) << row.id;
        EXPECT_EQ (d->XgetImage(), row.image) << row.id;
        // Cursor, drag type and the empty manufacturer hold for the rows of this table only; the
        // partner range does have a manufacturer.
        EXPECT_EQ (d->XgetDragCursor(), "cursor_bernow.cur") << row.id;
        EXPECT_EQ (d->XgetDragType(), "BernowSystemDeviceTreeItem") << row.id;
        EXPECT_EQ (d->XgetManufacturer(), "") << row.id;
    }
    // The second category has no column in the table, so it is checked here for the one row where
    // it matters.
    EXPECT_EQ (get<XSystemComponentDefinition> (Member::systemComponent, 78000)->XgetCategory2(), "NETWORK");
}

TEST_F (XKindLibrariesTest, system_component_io_of_the_given_rows)
{
    using D = XSystemComponentDefinition;
    // Two things are kept apart here: the points described for one group, type and direction, and
    // the counts a user may choose from. The amplifier describes one input and one output in group
    // 1 and allows 1 to 16 inputs.
    auto* amplifier = get<D> (Member::systemComponent, 70002);
    EXPECT_EQ (amplifier->XgetAllowedInputCounts().getFirst(), 1);
    EXPECT_EQ (amplifier->XgetAllowedInputCounts().size(), 16);
    EXPECT_EQ (amplifier->XgetAllowedInputCounts().getLast(), 16);
    EXPECT_EQ (amplifier->XgetIOCount (1, 4, 0), 1);
    EXPECT_EQ (amplifier->XgetIOCount (1, 4, 1), 1);
    EXPECT_EQ (amplifier->XgetIOName (1, 4, 0, 0), "Input");
    EXPECT_EQ (amplifier->XgetIOName (1, 4, 1, 0), "Output");

    // Two outputs with names of their own, but only one allowed output count, 1. There is no input
    // at all, so the count is 0, the list of allowed counts is empty and the input direction is
    // absent.
    auto* cd = get<D> (Member::systemComponent, 70003);
    EXPECT_EQ (cd->XgetIOCount (0, 4, 0), 0);
    EXPECT_EQ (cd->XgetIOCount (0, 4, 1), 2);
    EXPECT_EQ (cd->XgetIOName (0, 4, 1, 0), "Left");
    EXPECT_EQ (cd->XgetIOName (0, 4, 1, 1), "Right");
    EXPECT_EQ (cd->XgetAllowedOutputCounts(), juce::Array<int> { 1 });
    EXPECT_TRUE (cd->XgetAllowedInputCounts().isEmpty());
    EXPECT_FALSE (cd->XhasIODirection (0));

    auto* logic = get<D> (Member::systemComponent, 70007);
    EXPECT_EQ (logic->XgetIOCount (1, 5, 0), 1);
    // The point exists, as the count above shows, but it has no name. An empty name therefore does
    // not mean that there is no point.
    EXPECT_EQ (logic->XgetIOName (1, 5, 0, 0), "");
    EXPECT_EQ (logic->XgetIOCount (1, 5, 1), 0);
    EXPECT_EQ (logic->XgetAllowedInputCounts(), (juce::Array<int> { 1, 2 }));

    // The two directions have different types: the output is of type 2 and the input of type 4,
    // both in group 1.
    auto* dante = get<D> (Member::systemComponent, 70019);
    EXPECT_EQ (dante->XgetIOCount (1, 2, 1), 1);
    EXPECT_EQ (dante->XgetIOName (1, 2, 1, 0), "Dante Ch.");
    EXPECT_EQ (dante->XgetIOCount (1, 4, 0), 1);
    EXPECT_EQ (dante->XgetIOName (1, 4, 0, 0), "Audio In");
    EXPECT_EQ (dante->XgetAllowedInputCounts().size(), 16);

    auto* ethernet = get<D> (Member::systemComponent, 78000);
    // The allowed counts need not be consecutive; they come back as the list in the file gives
    // them.
    EXPECT_EQ (ethernet->XgetAllowedInputCounts(), (juce::Array<int> { 4, 8, 12, 16, 24, 32 }));
    // Direction 2 is INOUT, so this point is neither in the input nor in the output direction.
    EXPECT_EQ (ethernet->XgetIOCount (1, 9, 2), 1);
    EXPECT_EQ (ethernet->XgetIOName (1, 9, 2, 0), "Ethernet");
    EXPECT_EQ (ethernet->XgetOEM(), "");

    auto* generic = get<D> (Member::systemComponent, 70000);
    for (int g = 0; g < 4; ++g)
        EXPECT_FALSE (generic->XhasIOGroup (g));
    EXPECT_TRUE (generic->XgetAllowedInputCounts().isEmpty());
    EXPECT_TRUE (generic->XisPropagationSupported());

    // The project data component is limited, and its total limit is one.
    auto* projectData = get<D> (Member::systemComponent, 70012);
    EXPECT_TRUE (projectData->XisLimitedObject());
    EXPECT_EQ (projectData->XgetTotalLimit(), 1);
}

TEST_F (XKindLibrariesTest, system_component_io_row_by_row)
{
    // Per given row: each dimension with points as "G_g_T_t_DIR=count[index:name,...]",
    // then the allowed input and output counts.
    const std::pair<int, const char*> rows[] = {
        { 70000, "in=;out=" },
        { 70001, "G_0_T_4_IN=1[0:Input];in=1;out=" },
        { 70002, "G_1_T_4_IN=1[0:Input];G_1_T_4_OUT=1[0:Output];in=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16;out=" },
        { 70003, "G_0_T_4_OUT=2[0:Left,1:Right];in=;out=1" },
        { 70004, "G_0_T_4_OUT=1[0:Output];in=;out=1" },
        { 70005, "G_2_T_4_OUT=1[0:Audio];in=;out=1,2,3,4,5,6,7,8" },
        { 70006, "G_2_T_5_OUT=1[0:Out];in=;out=1,2,3,4,5,6,7,8" },
        { 70007, "G_1_T_5_IN=1[];in=1,2;out=" },
        { 70008, "G_1_T_4_IN=1[0:Audio];G_2_T_4_OUT=1[0:Audio];in=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16;out=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16" },
        { 70009, "G_1_T_4_IN=1[0:Audio];in=1,2,3,4,5,6,7,8;out=" },
        { 70010, "in=;out=" },
        { 70011, "in=;out=" },
        { 70012, "in=;out=" },
        { 70013, "G_1_T_2_OUT=1[0:Channel];in=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16;out=" },
        { 70014, "G_1_T_2_IN=1[0:Channel];in=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16;out=" },
        { 70015, "in=;out=" },
        { 70016, "in=;out=" },
        { 70017, "in=;out=" },
        { 70018, "G_2_T_5_IN=1[0:In];G_2_T_5_OUT=1[0:Out];in=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16;out=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16" },
        { 70019, "G_1_T_2_OUT=1[0:Dante Ch.];G_1_T_4_IN=1[0:Audio In];in=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16;out=" },
        { 70020, "G_1_T_2_IN=1[0:Dante Ch.];G_1_T_4_OUT=1[0:Audio Out];in=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16;out=" },
        { 78000, "G_1_T_9_INOUT=1[0:Ethernet];in=4,8,12,16,24,32;out=" },
    };
    // The index is the direction argument of the IO getters: 0 is IN, 1 is OUT and 2 is INOUT. The
    // order must stay as it is.
    const char* const directions[] = { "IN", "OUT", "INOUT" };
    for (const auto& [id, expected] : rows)
    {
        auto* d = get<XSystemComponentDefinition> (Member::systemComponent, id);
        ASSERT_NE (d, nullptr);
        juce::StringArray parts;
        // Tries 4 x 21 x 3 = 252 combinations, so a point that the table does not mention is found
        // too. The nesting also sets the order of the parts: group first, then type, then
        // direction. The expected texts are written in that order.
        for (int g = 0; g < 4; ++g)
            for (int t = 0; t < 21; ++t)
                for (int dir = 0; dir < 3; ++dir)
                {
                    const int count = d->XgetIOCount (g, t, dir);
                    // A combination without points leaves no part, so a component without any IO
                    // is reduced to the two count lists.
                    if (count == 0)
                        continue;
                    juce::StringArray names;
                    // Points without a name are left out, but the count still includes them. This
                    // is how row 70007 comes to have one point and empty brackets.
                    for (int i = 0; i < count; ++i)
                        if (d->XgetIOName (g, t, dir, i).isNotEmpty())
                            names.add (juce::String (i) + ":" + d->XgetIOName (g, t, dir, i));
                    parts.add ("G_" + juce::String (g) + "_T_" + juce::String (t) + "_" + directions[dir] + "="
                               + juce::String (count) + "[" + names.joinIntoString (",") + "]");
                }
        // Added even when the list is empty, which gives in= with nothing after it. The text
        // therefore ends with these two parts for every component.
        parts.add ("in=" + d->XgetInputCountTexts().joinIntoString (","));
        parts.add ("out=" + d->XgetOutputCountTexts().joinIntoString (","));
        // Row 70003 as an example: group 0, type 4, direction 1 has two points and gives
        // G_0_T_4_OUT=2[0:Left,1:Right]. The input list is empty and the output list holds 1, so
        // in= and out=1 follow, all joined by semicolons.
        EXPECT_EQ (parts.joinIntoString (";"), expected) << id;
    }
}

TEST_F (XKindLibrariesTest, the_partner_range_of_system_components)
{
    using D = XSystemComponentDefinition;
    // A run of consecutive ids with the image they share. The display order is given only as the
    // thousand it falls in.
    struct Block { int first; int count; int displayOrderFloor; const char* image; };
    const Block blocks[] = { { 75000, 15, 1000, "Amplifier_Symbol_png" }, { 76000, 30, 3000, "Speaker_Symbol_png" },
                             { 77000, 5, 2000, "" } };
    // Kept across all blocks, so a name may not occur twice even in different blocks.
    std::set<juce::String> names;
    // Taken from the first component and then required of every other one, so the test itself does
    // not spell the name out.
    juce::String brand;
    for (const auto& block : blocks)
    {
        for (int i = 0; i < block.count; ++i)
        {
            auto* d = get<D> (Member::systemComponent, block.first + i);
            ASSERT_NE (d, nullptr);
            if (brand.isEmpty())
                brand = d->XgetManufacturer();
            // The insert reports false for a name that is already in the set.
            EXPECT_TRUE (names.insert (d->XgetName()).second) << d->XgetName();
            EXPECT_TRUE (d->XgetName().startsWith ("SYSTEM_" + brand.toUpperCase())) << d->XgetName();
            EXPECT_EQ (d->XgetManufacturer(), brand);
            EXPECT_EQ (d->XgetOEM(), brand);
            EXPECT_EQ (d->XgetCategory1(), "HIDDEN");
            // Integer division drops the last three digits: an order of 1014 becomes 1 and then
            // 1000. Any order from 1000 to 1999 fits the first block.
            EXPECT_EQ (d->XgetDisplayOrder() / 1000 * 1000, block.displayOrderFloor) << block.first + i;
            EXPECT_EQ (d->XgetImage(), block.image);

            const auto inputs = d->XgetAllowedInputCounts();
            if (block.first == 75000)
            {
                // Per channel a system-audio input and output "Ch.", one channel count.
                EXPECT_EQ (d->XgetIOName (1, 4, 0, 0), "Ch.");
                EXPECT_EQ (d->XgetIOName (1, 4, 1, 0), "Ch.");
                // Must hold before the next line reads the first element; an empty list would give
                // no usable channel count.
                ASSERT_EQ (inputs.size(), 1);
                EXPECT_TRUE (inputs[0] == 1 || inputs[0] == 2 || inputs[0] == 6) << inputs[0];
            }
            else if (block.first == 76000)
            {
                // These components use group 0 for both directions and allow a single input count,
                // 1, unlike the block before, which uses group 1.
                EXPECT_EQ (d->XgetIOName (0, 4, 0, 0), "Input");
                EXPECT_EQ (d->XgetIOName (0, 4, 1, 0), "Loop Thru.");
                EXPECT_EQ (inputs, juce::Array<int> { 1 });
            }
            else
            {
                // The last block mixes two shapes, and the presence of group 1 tells them apart.
                // With it, the channels have inputs in group 1 and outputs in group 2. Without it,
                // group 0 holds three or four fixed inputs and one output.
                const bool channels = d->XhasIOGroup (1);
                if (channels)
                {
                    EXPECT_EQ (d->XgetIOName (1, 4, 0, 0), "Ch.");
                    EXPECT_EQ (d->XgetIOName (2, 4, 1, 0), "Ch.");
                    EXPECT_EQ (inputs.size(), 1);
                    EXPECT_EQ (d->XgetAllowedOutputCounts().size(), 1);
                }
                else
                {
                    const int fixedInputs = d->XgetIOCount (0, 4, 0);
                    EXPECT_TRUE (fixedInputs == 3 || fixedInputs == 4) << fixedInputs;
                    EXPECT_EQ (d->XgetIOCount (0, 4, 1), 1);
                }
            }
        }
        // The id right after each block, 75015, 76030 and 77005, must be free. A block that grows
        // would otherwise go unnoticed here.
        EXPECT_EQ (manager->XgetLibrary (Member::systemComponent).XgetDefinition (block.first + block.count), nullptr)
            << "no further row";
    }
    // 15 + 30 + 5 components, each with a different name.
    EXPECT_EQ (names.size(), 50u);
    // With an empty manufacturer everywhere the comparisons in the loop would still agree with
    // each other, so this line is what makes them count.
    EXPECT_NE (brand, "");
}

TEST_F (XKindLibrariesTest, manager_lookups_across_these_libraries)
{
    // The manager is asked without naming a library, by id, by name and then by id with a check of
    // the type.
    EXPECT_EQ (manager->XgetDefinition (280019)->XgetName(), "CTL_NUMERIC_IO");
    EXPECT_EQ (manager->XgetDefinition ("SYSTEM_ETHERNET_SWITCH")->XgetID(), 78000);
    EXPECT_NE (dynamic_cast<XLinkDefinition*> (manager->XgetDefinition (290017)), nullptr);
}

TEST (XControlDefinition, template_and_main_family_flag)
{
    // The attributes are appended straight after the id, so each text has to begin with a space.
    // Only the exact spelling TRUE sets the flag.
    const std::tuple<const char*, const char*, bool> cases[] = {
        { "", "", false },
        { " TEMPLATE=\"T\" DORVAN_ONLY=\"TRUE\"", "T", true },
        { " DORVAN_ONLY=\"True\"", "", false },
        { " DORVAN_ONLY=\"true\"", "", false },
    };
    for (const auto& [attributes, templateName, dorvanOnly] : cases)
    {
        XControlDefinition d;
        auto e = XUtility::XreadXmlText (juce::String ("<DEFINITION ID=\"1\"") + attributes + "/>", "test");
        EXPECT_EQ (d.XloadXML (e.get()), 1);
        EXPECT_EQ (d.XgetTemplate(), templateName);
        EXPECT_EQ (d.XisDorvanOnly(), dorvanOnly) << attributes;
    }
}

TEST (XControlDefinition, the_refused_drop_warning)
{
    // The message depends on the language set here, which applies beyond this one definition, so
    // it is chosen before the text is compared.
    XsetMessageTextLanguage (0);
    XControlDefinition d;
    auto e = XUtility::XreadXmlText ("<DEFINITION ID=\"112010\" DESC=\"Response Graph\"/>", "test");
    d.XloadXML (e.get());
    // The object is named by its description, not by its name or id. The line break, the indent
    // and the dash are part of the message.
    EXPECT_EQ (d.XgetUnsupportedDropMessage(),
               "This control panel does not support the following object type: \n\n    - Response Graph");
}

TEST (XMiniPanelDefinition, size_defaults_and_invalid_rows)
{
    deftest::LogCapture log;
    deftest::FixtureResources fixtures;
    // The first panel has an unreadable height and no width, and both read as 0 without making it
    // invalid. The second has no id, and that alone makes the load fail.
    fixtures.set ("Panels_xml", deftest::libraryText ("<DEFINITION ID=\"210009\" NAME=\"P\" HEIGHT=\"x\"/>"
                                                      "<DEFINITION NAME=\"NO_ID\" WIDTH=\"3\"/>"));
    XMiniPanelDefinitionLibrary library;
    EXPECT_FALSE (library.XloadLibraryXML ("Panels_xml"));
    // The good panel before the broken one stays in the library although the load returned false.
    auto* d = dynamic_cast<XMiniPanelDefinition*> (library.XgetDefinition (210009));
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->XgetWidth(), 0);
    EXPECT_EQ (d->XgetHeight(), 0);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        deftest::error ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"),
        deftest::error ("XMiniPanelDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!") }));
}

TEST (XKindLibraries, each_library_names_itself_in_its_invalid_definition_line)
{
    deftest::LogCapture log;
    deftest::FixtureResources fixtures;
    // One broken resource serves all six libraries, so only the library name in the log line can
    // differ.
    fixtures.set ("Bad_xml", deftest::libraryText ("<DEFINITION NAME=\"NO_ID\"/>"));
    XIODefinitionLibrary io;
    XLinkDefinitionLibrary link;
    XEditorDefinitionLibrary editor;
    XContainerDefinitionLibrary container;
    XControlDefinitionLibrary control;
    XSystemComponentDefinitionLibrary system;
    // Base class pointers let one loop run the same load on six library types. The text is the
    // name that each library must put in its own line.
    const std::pair<XObjectDefinitionLibrary*, const char*> libraries[] = {
        { &io, "XIODefinitionLibrary" }, { &link, "XLinkDefinitionLibrary" }, { &editor, "XEditorDefinitionLibrary" },
        { &container, "XContainerDefinitionLibrary" }, { &control, "XControlDefinitionLibrary" },
        { &system, "XSystemComponentDefinitionLibrary" },
    };
    for (const auto& [library, name] : libraries)
    {
        // Without this, a library that logged nothing would be judged by the line of the one
        // before it.
        log.clear();
        EXPECT_FALSE (library->XloadLibraryXML ("Bad_xml"));
        // The last line is the library's own; it comes after the definition's complaint about the
        // missing id.
        EXPECT_EQ (log.lines().back(),
                   deftest::error (juce::String (name) + "->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
    }
}
