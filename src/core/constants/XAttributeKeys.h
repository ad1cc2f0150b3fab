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

// The closing double quote of every value: one shared by the root object, the
// components and the controls; one shared by the parameter-id and device-attribute writers.
extern const juce::String XKEY_VALUE_END;
extern const juce::String XKEY_PARAMETER_VALUE_END;
// For keys built at run time: a single blank, and "=" with a double quote.
extern const juce::String XKEY_BLANK;
extern const juce::String XKEY_EQUALS_QUOTE;
