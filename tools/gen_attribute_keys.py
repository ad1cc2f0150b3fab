# Generates src/core/constants/XAttributeKeys.{h,cpp}: run from the repository root.
groups = [
 ("XKeysBaseObject", "DEF_ID"),
 ("XKeysComponent", "COMP_ID, DISPLAY_ORDER, NON_EDITABLE, O_MODEL, O_MANUFACTURER"),
 ("XKeysSizableComponent", "X, Y, WIDTH, HEIGHT, COMP_COLOR, BORDER_COLOR, TEXT_COLOR, F_SIZE"),
 ("XKeysNamedComponent", "NAME"),
 ("XKeysConnectivityComponent", "NUM_IN_IO, NUM_OUT_IO, CH_OFFSET_DONE, IN_OFFSET, OUT_OFFSET"),
 ("XKeysModuleConnectivityComponent", "NUM_IN, NUM_OUT"),
 ("XKeysExpandableComponent", "DYN_MAX_OFFSET, DYN_INPUT_MAX, DYN_OUTPUT_MAX, DYN_FREQ_MAX, DYN_INPUT_LABEL, DYN_OUTPUT_LABEL, HAS_DYN_NAME, PER_INPUT, PER_OUTPUT, PER_FREQUENCY, PER_CARD, CHANNEL_DIRECTION, MULTI_X_OFFSET, MULTI_Y_OFFSET"),
 ("XKeysComponentEditingAttributes", "X, Y, WIDTH, HEIGHT, SCALE"),
 ("XKeysIO", "LBL, BLBL, GT, GI, PT, IO, NU"),
 ("XKeysLink", "B, SRCID, DSTID, SRCIDX, DSTIDX, SX, SY, EX, EY, T, TAG, TAG_N"),
 ("XKeysControlButtonComponent", "BUTTON_TEXT, BUTTON_ON_TEXT, BUTTON_OFF_COLOR, BUTTON_IMG_NAME, BUTTON_ON_IMG_NAME, BUTTON_IMG_DATA, BUTTON_ON_IMG_DATA, IMG_SYS, ON_IMG_SYS, BUTTON_TYPE, NAME, REVERSE, BUTTON_MIN_HOLD_TIME, BUTTON_REPEAT_TIME, DEF_NAME"),
 ("XKeysControlDialComponent", "DIAL_TYPE, MAX_LABEL, MIN_LABEL, OPTION_LABEL, RADIO_LABEL, KNOB_COLOR, RAIL_COLOR, NO_TEXT_INPUT, CTL_REMAP, CTL_REMAP_MAX, CTL_REMAP_MIN, CTL_REMAP_DEC, CTL_REMAP_UNIT, DEF_NAME"),
 ("XKeysControlLedComponent", "THRESHOLD, LED_COLOR, REVERSE"),
 ("XKeysControlMeterComponent", "NUM_LED, METER_TYPE, LED_COLOR, LED_OFF_COLOR, MAX_LABEL, MIN_LABEL, DEF_NAME"),
 ("XKeysControlKelpoControlComponent", "CONTROLLER_ID, KELPO_LABEL, REVERSE, ACTION_TYPE, TOGGLE_ON_TEXT, TOGGLE_OFF_TEXT, ADVANCE, LABEL_IMAGE, IMAGE, IMAGE_DATA, SLIDER_TIMEOUT, OPT_STR"),
 ("XKeysControlMiniControlComponent", "CONTROLLER_ID, MINI_LABEL"),
 ("XKeysControlMiniButtonComponent", "REVERSE, AS_ACTION"),
 ("XKeysControlCANControlComponent", "CONTROL_ID"),
 ("XKeysControlPresetButtonComponent", "PRESET_NAME, PRESET_ID"),
 ("XKeysControlCTLTextBoxComponent", "TEXT_VT, HEX_CONV, MAX_ASCII"),
 ("XKeysControlCTLTextEditorComponent", "LOAD_FILE"),
 ("XKeysDSPParameterID", "DESC_NAME"),
 ("XKeysDSPBernowParameterID", "DVN_PROC_T, DSP_TYPE"),
 ("XKeysDSPCorvindaleParameterID", "INST, MOD, HANDLE, OFFSET"),
 ("XKeysDSPGenericParameterID", "IP, PERIODIC_READ, DEVICE_PERM_ID, PROTOCOL, WRITE_MSG_ID, WRITE_REPLY_ID, READ_MSG_ID, READ_REPLY_ID, DSP_MAX, DSP_MIN, DSP_DECIMAL, DSP_UNIT"),
 ("XKeysDSP3rdPartyParameterID", "IP, PORT, TRANSPORT, TCP_KEEP, PERIODIC_READ, CHECK_SUM, CHECK_SUM_START, CHECK_SUM_LENGTH, WRITE_ENABLE, READ_ENABLE, STRING_FORMAT, VALUE_FORMAT, DSP_MAX, DSP_MIN, DSP_DECIMAL, DSP_UNIT, START_TYPE, START_RAW, END_TYPE, END_RAW, WRITE_RAW, WRITE_VALUE_START, WRITE_VALUE_LENGTH, READ_RAW, READ_RESULT_RAW, READ_RESULT_VALUE_START, READ_RESULT_VALUE_LENGTH"),
 ("XKeysDeviceGenericParameterID", "T, V"),
]

groups += [
 ("XKeysDorvanControlDevice", "PASSWORD, LOAD_PASSWORD, ACCESS_PASSWORD, ACCESS_TIMEOUT, SCREEN_MENU"),
 ("XKeysKelpoDevice", "PASSWORD, CTRL_PASSWORD, LOGO, LOGO_DATA"),
 ("XKeysDorvanDSPDevice", "WEB_OPTION, SCHEDULE_OPTION, CONTROLLER_OPTION, VISTAP_ID"),
 ("XKeysBaseContainer", "CONTAINER_WIDTH, CONTAINER_HEIGHT"),
 ("XKeysProjectContainer", "POWERON_PRESET"),
 ("XKeysControlPanelContainer", "PASSWORD, AUTO_LOGOUT, TIMEOUT_LOGOUT, TIMEOUT_HOME, TIMEOUT_TIME, BG_COLOR, BG_IMAGE, BG_IMAGE_DATA, SYS"),
 ("XKeysControlPanelCANContainer", "BUS_ID, RESOURCE"),
 ("XKeysSchematicContainer", "DSP_TYPE, NUM_DSP_CORE, SAMPLING_RATE, MIPS, Memory1, Memory2, Memory3, Memory4, Memory5, Memory6, Memory7, AUDIO_IO_BUFFER, LOGIC_IO_BUFFER, Phatom"),
 ("XKeysControlSchematicContainer", "MAX_IO_BUF"),
 ("XKeysDrawingEllipseComponent", "LINE_THICKNESS, FILL_AREA"),
 ("XKeysDrawingImageComponent", "IMAGE, IMAGE_DATA, SYS"),
 ("XKeysDrawingLabelComponent", "LABEL_TEXT, DYNAMIC_LABEL_TEXT"),
 ("XKeysDrawingLineComponent", "LINE_THICKNESS, LINE_TYPE"),
 ("XKeysDrawingPageButtonComponent", "BUTTON_TYPE, PAGE_NAME, NAME, IMAGE, IMAGE_DATA, SYS"),
 ("XKeysDrawingRectangleComponent", "LINE_THICKNESS, FILL_AREA"),
 ("XKeysDrawingWebBrowserComponent", "WEB_URL, WEB_MENU, WEB_RELOAD, WEB_BACK, WEB_FORWARD"),
 ("XKeysSystemLink", "CABLE, CABLE_TYPE, CABLE_LENGTH, CABLE_DESC, CABLE_COLOR"),
 ("XKeysSystemNetworkAudioIO", "DANTE_IDX"),
 ("XKeysCompilableComponent", "DSP_TYPE"),
 ("XKeysDSPCompilableComponent", "CORE, MIPS, Memory"),
 ("XKeysDSPModuleComponent", "NUM_FRQ, INVALID"),
 ("XKeysDSPComponentEditingAttributes", "GRAPH_MAX, GARPH_MIN, GRAPH_SHOW_MAG, GRAPH_SHOW_PHASE"),
 ("XKeysDSPPhysicalIOCardComponent", "Slot, PointsPerCard, NameOverride, TypeOrder"),
 ("XKeysAWDSPModuleComponent", "NUM_CH"),
 ("XKeysDSP3rdPartyControlList", "MAX_CONFIG"),
 ("XKeysDSP3rdPartyEntry", "N"),
 ("XKeysModulePreset", "ID"),
 ("XKeysModulePresetValue", "VT, V"),
 ("XKeysCTLModuleComponent", "COMPILED_ID"),
 ("XKeysCTLCompilableComponent", "DYNAMIC_ID"),
 ("XKeysCTLIOModuleComponent", "UI_MAX, UI_MIN, UI_STEP, DSP_MAX, DSP_MIN"),
 ("XKeysControlBaseComponent", "THIRD_PARTY, GENERIC, LUA_DRIVER, CORVINDALE, SHOW_UNIT, MAX, MIN, STEP, VALUE, CTRL_DESC, NON_CONTROLLABLE, ONLINE_DISABLE, USE_AUX, ALWAYS_ONLINE, NET_DELAY, TO_ALL_DEVICES, ALL_DEVICE_ID, ALL_DSP_TYPE"),
]

h = ['#pragma once', '#include "core/Juce.h"', '',
     '// Attribute-key constants of the object XML writers: each is a blank, the key,',
     '// "=" and a double quote. Grouped by the class whose writer puts them out, in',
     '// the order that writer uses. Readers look attributes up by their bare keys.', '']
c = ['#include "core/constants/XAttributeKeys.h"', '',
     'namespace', '{', '    juce::String keyConstant (const char* key) { return juce::String (" ") + key + "=\\""; }', '}', '']
order = []
for ns, keys in groups:
    ks = [k.strip() for k in keys.split(',')]
    h.append(f'namespace {ns}')
    h.append('{')
    c.append(f'namespace {ns}')
    c.append('{')
    for k in ks:
        h.append(f'    extern const juce::String {k};')
        c.append(f'    const juce::String {k} = keyConstant ("{k}");')
    h.append(f'    // The keys in writing order, for checks of the whole group.')
    h.append(f'    const juce::StringArray& XgetKeys();')
    c.append(f'    const juce::StringArray& XgetKeys()')
    c.append('    {')
    c.append('        static const juce::StringArray keys { ' + ', '.join(ks) + ' };')
    c.append('        return keys;')
    c.append('    }')
    if ns == 'XKeysLink':
        h += ['    // Fragments of the bend-point keys: " P" + index + "X=\\"" / "Y=\\"".',
              '    extern const juce::String P_FRAGMENT;', '    extern const juce::String X_FRAGMENT;', '    extern const juce::String Y_FRAGMENT;']
        c += ['    const juce::String P_FRAGMENT = " P";', '    const juce::String X_FRAGMENT = "X=\\"";', '    const juce::String Y_FRAGMENT = "Y=\\"";']
    if ns == 'XKeysModuleConnectivityComponent':
        h += ['    // Fragments of the user-label keys: " U_IN_" / " U_OUT_" + IO type + "=\\"".',
              '    extern const juce::String U_IN_FRAGMENT;', '    extern const juce::String U_OUT_FRAGMENT;']
        c += ['    const juce::String U_IN_FRAGMENT = " U_IN_";', '    const juce::String U_OUT_FRAGMENT = " U_OUT_";']
    h.append('}'); h.append('')
    c.append('}'); c.append('')
h += ['// The closing double quote of every value: one shared by the root object, the',
      '// components and the controls; one shared by the parameter-id and device-attribute writers.',
      'extern const juce::String XKEY_VALUE_END;',
      'extern const juce::String XKEY_PARAMETER_VALUE_END;',
      '// For keys built at run time: a single blank, and "=" with a double quote.',
      'extern const juce::String XKEY_BLANK;',
      'extern const juce::String XKEY_EQUALS_QUOTE;',
      '// Closing quotes of their own: the canvas-size keys, the N key of a 3rd-party',
      '// list entry, and the VT and V keys of a module preset value.',
      'extern const juce::String XKEY_CONTAINER_SIZE_VALUE_END;',
      'extern const juce::String XKEY_THIRD_PARTY_NAME_VALUE_END;',
      'extern const juce::String XKEY_PRESET_VALUE_END;',
      '// The value text a netlist writer uses for a parameter whose text comes out empty.',
      'extern const juce::String XNETLIST_EMPTY_VALUE;', '']
c += ['const juce::String XKEY_VALUE_END = "\\"";',
      'const juce::String XKEY_PARAMETER_VALUE_END = "\\"";',
      'const juce::String XKEY_BLANK = " ";',
      'const juce::String XKEY_EQUALS_QUOTE = "=\\"";',
      'const juce::String XKEY_CONTAINER_SIZE_VALUE_END = "\\"";',
      'const juce::String XKEY_THIRD_PARTY_NAME_VALUE_END = "\\"";',
      'const juce::String XKEY_PRESET_VALUE_END = "\\"";',
      'const juce::String XNETLIST_EMPTY_VALUE = " ";', '']
open('src/core/constants/XAttributeKeys.h','w').write('\n'.join(h))
open('src/core/constants/XAttributeKeys.cpp','w').write('\n'.join(c))
