#pragma once
#include "core/Juce.h"

// Attribute-key constants of the object XML writers: each is a blank, the key,
// "=" and a double quote. Grouped by the class whose writer puts them out, in
// the order that writer uses. Readers look attributes up by their bare keys.

namespace XKeysBaseObject
{
    extern const juce::String DEF_ID;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysComponent
{
    extern const juce::String COMP_ID;
    extern const juce::String DISPLAY_ORDER;
    extern const juce::String NON_EDITABLE;
    extern const juce::String O_MODEL;
    extern const juce::String O_MANUFACTURER;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysSizableComponent
{
    extern const juce::String X;
    extern const juce::String Y;
    extern const juce::String WIDTH;
    extern const juce::String HEIGHT;
    extern const juce::String COMP_COLOR;
    extern const juce::String BORDER_COLOR;
    extern const juce::String TEXT_COLOR;
    extern const juce::String F_SIZE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysNamedComponent
{
    extern const juce::String NAME;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysConnectivityComponent
{
    extern const juce::String NUM_IN_IO;
    extern const juce::String NUM_OUT_IO;
    extern const juce::String CH_OFFSET_DONE;
    extern const juce::String IN_OFFSET;
    extern const juce::String OUT_OFFSET;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysModuleConnectivityComponent
{
    extern const juce::String NUM_IN;
    extern const juce::String NUM_OUT;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
    // Fragments of the user-label keys: " U_IN_" / " U_OUT_" + IO type + "=\"".
    extern const juce::String U_IN_FRAGMENT;
    extern const juce::String U_OUT_FRAGMENT;
}

namespace XKeysExpandableComponent
{
    extern const juce::String DYN_MAX_OFFSET;
    extern const juce::String DYN_INPUT_MAX;
    extern const juce::String DYN_OUTPUT_MAX;
    extern const juce::String DYN_FREQ_MAX;
    extern const juce::String DYN_INPUT_LABEL;
    extern const juce::String DYN_OUTPUT_LABEL;
    extern const juce::String HAS_DYN_NAME;
    extern const juce::String PER_INPUT;
    extern const juce::String PER_OUTPUT;
    extern const juce::String PER_FREQUENCY;
    extern const juce::String PER_CARD;
    extern const juce::String CHANNEL_DIRECTION;
    extern const juce::String MULTI_X_OFFSET;
    extern const juce::String MULTI_Y_OFFSET;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysComponentEditingAttributes
{
    extern const juce::String X;
    extern const juce::String Y;
    extern const juce::String WIDTH;
    extern const juce::String HEIGHT;
    extern const juce::String SCALE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysIO
{
    extern const juce::String LBL;
    extern const juce::String BLBL;
    extern const juce::String GT;
    extern const juce::String GI;
    extern const juce::String PT;
    extern const juce::String IO;
    extern const juce::String NU;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysLink
{
    extern const juce::String B;
    extern const juce::String SRCID;
    extern const juce::String DSTID;
    extern const juce::String SRCIDX;
    extern const juce::String DSTIDX;
    extern const juce::String SX;
    extern const juce::String SY;
    extern const juce::String EX;
    extern const juce::String EY;
    extern const juce::String T;
    extern const juce::String TAG;
    extern const juce::String TAG_N;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
    // Fragments of the bend-point keys: " P" + index + "X=\"" / "Y=\"".
    extern const juce::String P_FRAGMENT;
    extern const juce::String X_FRAGMENT;
    extern const juce::String Y_FRAGMENT;
}

namespace XKeysControlButtonComponent
{
    extern const juce::String BUTTON_TEXT;
    extern const juce::String BUTTON_ON_TEXT;
    extern const juce::String BUTTON_OFF_COLOR;
    extern const juce::String BUTTON_IMG_NAME;
    extern const juce::String BUTTON_ON_IMG_NAME;
    extern const juce::String BUTTON_IMG_DATA;
    extern const juce::String BUTTON_ON_IMG_DATA;
    extern const juce::String IMG_SYS;
    extern const juce::String ON_IMG_SYS;
    extern const juce::String BUTTON_TYPE;
    extern const juce::String NAME;
    extern const juce::String REVERSE;
    extern const juce::String BUTTON_MIN_HOLD_TIME;
    extern const juce::String BUTTON_REPEAT_TIME;
    extern const juce::String DEF_NAME;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlDialComponent
{
    extern const juce::String DIAL_TYPE;
    extern const juce::String MAX_LABEL;
    extern const juce::String MIN_LABEL;
    extern const juce::String OPTION_LABEL;
    extern const juce::String RADIO_LABEL;
    extern const juce::String KNOB_COLOR;
    extern const juce::String RAIL_COLOR;
    extern const juce::String NO_TEXT_INPUT;
    extern const juce::String CTL_REMAP;
    extern const juce::String CTL_REMAP_MAX;
    extern const juce::String CTL_REMAP_MIN;
    extern const juce::String CTL_REMAP_DEC;
    extern const juce::String CTL_REMAP_UNIT;
    extern const juce::String DEF_NAME;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlLedComponent
{
    extern const juce::String THRESHOLD;
    extern const juce::String LED_COLOR;
    extern const juce::String REVERSE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlMeterComponent
{
    extern const juce::String NUM_LED;
    extern const juce::String METER_TYPE;
    extern const juce::String LED_COLOR;
    extern const juce::String LED_OFF_COLOR;
    extern const juce::String MAX_LABEL;
    extern const juce::String MIN_LABEL;
    extern const juce::String DEF_NAME;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlKelpoControlComponent
{
    extern const juce::String CONTROLLER_ID;
    extern const juce::String KELPO_LABEL;
    extern const juce::String REVERSE;
    extern const juce::String ACTION_TYPE;
    extern const juce::String TOGGLE_ON_TEXT;
    extern const juce::String TOGGLE_OFF_TEXT;
    extern const juce::String ADVANCE;
    extern const juce::String LABEL_IMAGE;
    extern const juce::String IMAGE;
    extern const juce::String IMAGE_DATA;
    extern const juce::String SLIDER_TIMEOUT;
    extern const juce::String OPT_STR;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlMiniControlComponent
{
    extern const juce::String CONTROLLER_ID;
    extern const juce::String MINI_LABEL;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlMiniButtonComponent
{
    extern const juce::String REVERSE;
    extern const juce::String AS_ACTION;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlCANControlComponent
{
    extern const juce::String CONTROL_ID;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlPresetButtonComponent
{
    extern const juce::String PRESET_NAME;
    extern const juce::String PRESET_ID;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlCTLTextBoxComponent
{
    extern const juce::String TEXT_VT;
    extern const juce::String HEX_CONV;
    extern const juce::String MAX_ASCII;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlCTLTextEditorComponent
{
    extern const juce::String LOAD_FILE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSPParameterID
{
    extern const juce::String DESC_NAME;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSPBernowParameterID
{
    extern const juce::String DVN_PROC_T;
    extern const juce::String DSP_TYPE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSPCorvindaleParameterID
{
    extern const juce::String INST;
    extern const juce::String MOD;
    extern const juce::String HANDLE;
    extern const juce::String OFFSET;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSPGenericParameterID
{
    extern const juce::String IP;
    extern const juce::String PERIODIC_READ;
    extern const juce::String DEVICE_PERM_ID;
    extern const juce::String PROTOCOL;
    extern const juce::String WRITE_MSG_ID;
    extern const juce::String WRITE_REPLY_ID;
    extern const juce::String READ_MSG_ID;
    extern const juce::String READ_REPLY_ID;
    extern const juce::String DSP_MAX;
    extern const juce::String DSP_MIN;
    extern const juce::String DSP_DECIMAL;
    extern const juce::String DSP_UNIT;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSP3rdPartyParameterID
{
    extern const juce::String IP;
    extern const juce::String PORT;
    extern const juce::String TRANSPORT;
    extern const juce::String TCP_KEEP;
    extern const juce::String PERIODIC_READ;
    extern const juce::String CHECK_SUM;
    extern const juce::String CHECK_SUM_START;
    extern const juce::String CHECK_SUM_LENGTH;
    extern const juce::String WRITE_ENABLE;
    extern const juce::String READ_ENABLE;
    extern const juce::String STRING_FORMAT;
    extern const juce::String VALUE_FORMAT;
    extern const juce::String DSP_MAX;
    extern const juce::String DSP_MIN;
    extern const juce::String DSP_DECIMAL;
    extern const juce::String DSP_UNIT;
    extern const juce::String START_TYPE;
    extern const juce::String START_RAW;
    extern const juce::String END_TYPE;
    extern const juce::String END_RAW;
    extern const juce::String WRITE_RAW;
    extern const juce::String WRITE_VALUE_START;
    extern const juce::String WRITE_VALUE_LENGTH;
    extern const juce::String READ_RAW;
    extern const juce::String READ_RESULT_RAW;
    extern const juce::String READ_RESULT_VALUE_START;
    extern const juce::String READ_RESULT_VALUE_LENGTH;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDeviceGenericParameterID
{
    extern const juce::String T;
    extern const juce::String V;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDorvanControlDevice
{
    extern const juce::String PASSWORD;
    extern const juce::String LOAD_PASSWORD;
    extern const juce::String ACCESS_PASSWORD;
    extern const juce::String ACCESS_TIMEOUT;
    extern const juce::String SCREEN_MENU;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysKelpoDevice
{
    extern const juce::String PASSWORD;
    extern const juce::String CTRL_PASSWORD;
    extern const juce::String LOGO;
    extern const juce::String LOGO_DATA;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDorvanDSPDevice
{
    extern const juce::String WEB_OPTION;
    extern const juce::String SCHEDULE_OPTION;
    extern const juce::String CONTROLLER_OPTION;
    extern const juce::String VISTAP_ID;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysBaseContainer
{
    extern const juce::String CONTAINER_WIDTH;
    extern const juce::String CONTAINER_HEIGHT;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysProjectContainer
{
    extern const juce::String POWERON_PRESET;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlPanelContainer
{
    extern const juce::String PASSWORD;
    extern const juce::String AUTO_LOGOUT;
    extern const juce::String TIMEOUT_LOGOUT;
    extern const juce::String TIMEOUT_HOME;
    extern const juce::String TIMEOUT_TIME;
    extern const juce::String BG_COLOR;
    extern const juce::String BG_IMAGE;
    extern const juce::String BG_IMAGE_DATA;
    extern const juce::String SYS;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlPanelCANContainer
{
    extern const juce::String BUS_ID;
    extern const juce::String RESOURCE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysSchematicContainer
{
    extern const juce::String DSP_TYPE;
    extern const juce::String NUM_DSP_CORE;
    extern const juce::String SAMPLING_RATE;
    extern const juce::String MIPS;
    extern const juce::String Memory1;
    extern const juce::String Memory2;
    extern const juce::String Memory3;
    extern const juce::String Memory4;
    extern const juce::String Memory5;
    extern const juce::String Memory6;
    extern const juce::String Memory7;
    extern const juce::String AUDIO_IO_BUFFER;
    extern const juce::String LOGIC_IO_BUFFER;
    extern const juce::String Phatom;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlSchematicContainer
{
    extern const juce::String MAX_IO_BUF;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDrawingEllipseComponent
{
    extern const juce::String LINE_THICKNESS;
    extern const juce::String FILL_AREA;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDrawingImageComponent
{
    extern const juce::String IMAGE;
    extern const juce::String IMAGE_DATA;
    extern const juce::String SYS;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDrawingLabelComponent
{
    extern const juce::String LABEL_TEXT;
    extern const juce::String DYNAMIC_LABEL_TEXT;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDrawingLineComponent
{
    extern const juce::String LINE_THICKNESS;
    extern const juce::String LINE_TYPE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDrawingPageButtonComponent
{
    extern const juce::String BUTTON_TYPE;
    extern const juce::String PAGE_NAME;
    extern const juce::String NAME;
    extern const juce::String IMAGE;
    extern const juce::String IMAGE_DATA;
    extern const juce::String SYS;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDrawingRectangleComponent
{
    extern const juce::String LINE_THICKNESS;
    extern const juce::String FILL_AREA;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDrawingWebBrowserComponent
{
    extern const juce::String WEB_URL;
    extern const juce::String WEB_MENU;
    extern const juce::String WEB_RELOAD;
    extern const juce::String WEB_BACK;
    extern const juce::String WEB_FORWARD;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysSystemLink
{
    extern const juce::String CABLE;
    extern const juce::String CABLE_TYPE;
    extern const juce::String CABLE_LENGTH;
    extern const juce::String CABLE_DESC;
    extern const juce::String CABLE_COLOR;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysSystemNetworkAudioIO
{
    extern const juce::String DANTE_IDX;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysCompilableComponent
{
    extern const juce::String DSP_TYPE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSPCompilableComponent
{
    extern const juce::String CORE;
    extern const juce::String MIPS;
    extern const juce::String Memory;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSPModuleComponent
{
    extern const juce::String NUM_FRQ;
    extern const juce::String INVALID;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSPComponentEditingAttributes
{
    extern const juce::String GRAPH_MAX;
    extern const juce::String GARPH_MIN;
    extern const juce::String GRAPH_SHOW_MAG;
    extern const juce::String GRAPH_SHOW_PHASE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSPPhysicalIOCardComponent
{
    extern const juce::String Slot;
    extern const juce::String PointsPerCard;
    extern const juce::String NameOverride;
    extern const juce::String TypeOrder;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysAWDSPModuleComponent
{
    extern const juce::String NUM_CH;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSP3rdPartyControlList
{
    extern const juce::String MAX_CONFIG;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysDSP3rdPartyEntry
{
    extern const juce::String N;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysModulePreset
{
    extern const juce::String ID;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysModulePresetValue
{
    extern const juce::String VT;
    extern const juce::String V;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysCTLModuleComponent
{
    extern const juce::String COMPILED_ID;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysCTLCompilableComponent
{
    extern const juce::String DYNAMIC_ID;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysCTLIOModuleComponent
{
    extern const juce::String UI_MAX;
    extern const juce::String UI_MIN;
    extern const juce::String UI_STEP;
    extern const juce::String DSP_MAX;
    extern const juce::String DSP_MIN;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

namespace XKeysControlBaseComponent
{
    extern const juce::String THIRD_PARTY;
    extern const juce::String GENERIC;
    extern const juce::String LUA_DRIVER;
    extern const juce::String CORVINDALE;
    extern const juce::String SHOW_UNIT;
    extern const juce::String MAX;
    extern const juce::String MIN;
    extern const juce::String STEP;
    extern const juce::String VALUE;
    extern const juce::String CTRL_DESC;
    extern const juce::String NON_CONTROLLABLE;
    extern const juce::String ONLINE_DISABLE;
    extern const juce::String USE_AUX;
    extern const juce::String ALWAYS_ONLINE;
    extern const juce::String NET_DELAY;
    extern const juce::String TO_ALL_DEVICES;
    extern const juce::String ALL_DEVICE_ID;
    extern const juce::String ALL_DSP_TYPE;
    // The keys in writing order, for checks of the whole group.
    const juce::StringArray& XgetKeys();
}

// The closing double quote of every value: one shared by the root object, the
// components and the controls; one shared by the parameter-id and device-attribute writers.
extern const juce::String XKEY_VALUE_END;
extern const juce::String XKEY_PARAMETER_VALUE_END;
// For keys built at run time: a single blank, and "=" with a double quote.
extern const juce::String XKEY_BLANK;
extern const juce::String XKEY_EQUALS_QUOTE;
// Closing quotes of their own: the canvas-size keys, the N key of a 3rd-party
// list entry, and the VT and V keys of a module preset value.
extern const juce::String XKEY_CONTAINER_SIZE_VALUE_END;
extern const juce::String XKEY_THIRD_PARTY_NAME_VALUE_END;
extern const juce::String XKEY_PRESET_VALUE_END;
// The value text a netlist writer uses for a parameter whose text comes out empty.
extern const juce::String XNETLIST_EMPTY_VALUE;
