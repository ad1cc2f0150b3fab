/*
 * Defines the text that opens an attribute in NAME="value" form, such as a blank followed by
 * DEF_ID=" for the name DEF_ID. One helper adds the blank and the =" to a bare name, and each key
 * namespace groups the results and hands them out as a list through its own XgetKeys(). The
 * constants are built during static initialisation, from top to bottom, while a list is built from
 * copies of them on the first call of its XgetKeys(). The constants at the end supply the closing
 * quote and the separate pieces of a key.
 */
#include "core/constants/XAttributeKeys.h"

namespace
{
    // Turns X into the four characters blank, X, equals sign, double quote, so a key is three
    // characters longer than its name. The blank stops a key from matching the tail of a longer
    // name, and the =" stops it from matching the start of one. The first operand has to be a
    // juce::String, because adding two char pointers does not compile.
    juce::String keyConstant (const char* key) { return juce::String (" ") + key + "=\""; }
}

namespace XKeysBaseObject
{
    // Built by a function call, so it exists only once this file's static initialisers have run. A
    // const at namespace scope is also local to its source file unless an earlier declaration
    // marks it extern, so the include at the top has to stay ahead of these definitions.
    const juce::String DEF_ID = keyConstant ("DEF_ID");
    // Returns a reference to a function-local static, so the list is built once, on the first
    // call, and later calls cost almost nothing. Since C++11 that first construction is
    // thread-safe. The reference stays valid until static destruction at program exit, and callers
    // cannot alter the list because it is const.
    const juce::StringArray& XgetKeys()
    {
        // The list holds String copies taken at the first call. If that call came from a static
        // initialiser in another source file, DEF_ID might not be constructed yet, and the list is
        // never rebuilt afterwards. The element is the full key, so keys.contains ("DEF_ID") is
        // false while keys.contains (DEF_ID) is true.
        static const juce::StringArray keys { DEF_ID };
        return keys;
    }
}

namespace XKeysComponent
{
    // The blank matters here: without it, a search for a key named ID would also hit the end of
    // COMP_ID=".
    const juce::String COMP_ID = keyConstant ("COMP_ID");
    const juce::String DISPLAY_ORDER = keyConstant ("DISPLAY_ORDER");
    const juce::String NON_EDITABLE = keyConstant ("NON_EDITABLE");
    const juce::String O_MODEL = keyConstant ("O_MODEL");
    const juce::String O_MANUFACTURER = keyConstant ("O_MANUFACTURER");
    const juce::StringArray& XgetKeys()
    {
        // Nothing ties this list to the constants above it. A new key has to be added in both
        // places, since one left out of the braces still compiles but never reaches callers of
        // XgetKeys(). Elements follow declaration order, so index 0 is COMP_ID and index 4 is
        // O_MANUFACTURER.
        static const juce::StringArray keys { COMP_ID, DISPLAY_ORDER, NON_EDITABLE, O_MODEL, O_MANUFACTURER };
        return keys;
    }
}

namespace XKeysSizableComponent
{
    // Without its leading blank this key would be X=", which also occurs at the end of names such
    // as MAX or SRCIDX. With the blank it matches only where X is the whole name.
    const juce::String X = keyConstant ("X");
    const juce::String Y = keyConstant ("Y");
    const juce::String WIDTH = keyConstant ("WIDTH");
    const juce::String HEIGHT = keyConstant ("HEIGHT");
    const juce::String COMP_COLOR = keyConstant ("COMP_COLOR");
    const juce::String BORDER_COLOR = keyConstant ("BORDER_COLOR");
    const juce::String TEXT_COLOR = keyConstant ("TEXT_COLOR");
    const juce::String F_SIZE = keyConstant ("F_SIZE");
    // X, Y, WIDTH and HEIGHT have the same text as the keys of those names in
    // XKeysComponentEditingAttributes. The namespace is not part of the key, so the two sets can
    // only be told apart by which piece of text is searched.
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { X, Y, WIDTH, HEIGHT, COMP_COLOR, BORDER_COLOR, TEXT_COLOR, F_SIZE };
        return keys;
    }
}

namespace XKeysNamedComponent
{
    // The same text is defined again as NAME in the control button and page button namespaces. If
    // the spelling is changed here, those copies do not follow.
    const juce::String NAME = keyConstant ("NAME");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { NAME };
        return keys;
    }
}

namespace XKeysConnectivityComponent
{
    // NUM_IN_IO begins with NUM_IN, which is a key of its own in XKeysModuleConnectivityComponent.
    // The two stay distinct because a key ends in =": after NUM_IN the shorter key needs an equals
    // sign, where this one has an underscore.
    const juce::String NUM_IN_IO = keyConstant ("NUM_IN_IO");
    const juce::String NUM_OUT_IO = keyConstant ("NUM_OUT_IO");
    const juce::String CH_OFFSET_DONE = keyConstant ("CH_OFFSET_DONE");
    const juce::String IN_OFFSET = keyConstant ("IN_OFFSET");
    const juce::String OUT_OFFSET = keyConstant ("OUT_OFFSET");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { NUM_IN_IO, NUM_OUT_IO, CH_OFFSET_DONE, IN_OFFSET, OUT_OFFSET };
        return keys;
    }
}

namespace XKeysModuleConnectivityComponent
{
    const juce::String NUM_IN = keyConstant ("NUM_IN");
    const juce::String NUM_OUT = keyConstant ("NUM_OUT");
    // Lists only the two complete keys. The two fragments below are left out because neither is a
    // whole key, so code that walks this list will not meet the numbered or otherwise suffixed
    // attributes that start with them.
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { NUM_IN, NUM_OUT };
        return keys;
    }
    // Written as a plain literal, not through keyConstant, because the name is unfinished: it has
    // the leading blank but no =". A suffix and the =" have to be appended to get a full key, for
    // example U_IN_ plus 1 plus =". Leaving off the =" would let U_IN_1 match U_IN_10 as well.
    const juce::String U_IN_FRAGMENT = " U_IN_";
    const juce::String U_OUT_FRAGMENT = " U_OUT_";
}

namespace XKeysExpandableComponent
{
    // Initialised in the order written, as are all the constants in this file, so a constant may
    // be built from one defined above it but not from one defined below.
    const juce::String DYN_MAX_OFFSET = keyConstant ("DYN_MAX_OFFSET");
    const juce::String DYN_INPUT_MAX = keyConstant ("DYN_INPUT_MAX");
    const juce::String DYN_OUTPUT_MAX = keyConstant ("DYN_OUTPUT_MAX");
    const juce::String DYN_FREQ_MAX = keyConstant ("DYN_FREQ_MAX");
    const juce::String DYN_INPUT_LABEL = keyConstant ("DYN_INPUT_LABEL");
    const juce::String DYN_OUTPUT_LABEL = keyConstant ("DYN_OUTPUT_LABEL");
    const juce::String HAS_DYN_NAME = keyConstant ("HAS_DYN_NAME");
    const juce::String PER_INPUT = keyConstant ("PER_INPUT");
    const juce::String PER_OUTPUT = keyConstant ("PER_OUTPUT");
    const juce::String PER_FREQUENCY = keyConstant ("PER_FREQUENCY");
    const juce::String PER_CARD = keyConstant ("PER_CARD");
    const juce::String CHANNEL_DIRECTION = keyConstant ("CHANNEL_DIRECTION");
    const juce::String MULTI_X_OFFSET = keyConstant ("MULTI_X_OFFSET");
    const juce::String MULTI_Y_OFFSET = keyConstant ("MULTI_Y_OFFSET");
    const juce::StringArray& XgetKeys()
    {
        // Fourteen entries in declaration order. The names come in families, such as the DYN_ and
        // PER_ groups, and since a key carries its whole name, asking for one member of a family
        // never returns another.
        static const juce::StringArray keys { DYN_MAX_OFFSET, DYN_INPUT_MAX, DYN_OUTPUT_MAX, DYN_FREQ_MAX, DYN_INPUT_LABEL, DYN_OUTPUT_LABEL, HAS_DYN_NAME, PER_INPUT, PER_OUTPUT, PER_FREQUENCY, PER_CARD, CHANNEL_DIRECTION, MULTI_X_OFFSET, MULTI_Y_OFFSET };
        return keys;
    }
}

namespace XKeysComponentEditingAttributes
{
    // A separate String object with the same contents as XKeysSizableComponent::X. Comparing the
    // two with == gives true, so a lookup by text cannot tell which namespace a key came from.
    const juce::String X = keyConstant ("X");
    const juce::String Y = keyConstant ("Y");
    const juce::String WIDTH = keyConstant ("WIDTH");
    const juce::String HEIGHT = keyConstant ("HEIGHT");
    const juce::String SCALE = keyConstant ("SCALE");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { X, Y, WIDTH, HEIGHT, SCALE };
        return keys;
    }
}

namespace XKeysIO
{
    // LBL is the tail of BLBL on the next line. A search for LBL=" without the blank would find
    // both, while the key with its blank finds only LBL.
    const juce::String LBL = keyConstant ("LBL");
    const juce::String BLBL = keyConstant ("BLBL");
    const juce::String GT = keyConstant ("GT");
    const juce::String GI = keyConstant ("GI");
    const juce::String PT = keyConstant ("PT");
    // IO is also the tail of NUM_IN_IO and NUM_OUT_IO in XKeysConnectivityComponent, and again
    // only the leading blank separates them when all of them occur in the same text.
    const juce::String IO = keyConstant ("IO");
    const juce::String NU = keyConstant ("NU");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { LBL, BLBL, GT, GI, PT, IO, NU };
        return keys;
    }
}

namespace XKeysLink
{
    const juce::String B = keyConstant ("B");
    // SRCID is the start of SRCIDX, and DSTID of DSTIDX. The =" at the end of the key is what
    // stops a search for the shorter name from landing on the longer one.
    const juce::String SRCID = keyConstant ("SRCID");
    const juce::String DSTID = keyConstant ("DSTID");
    const juce::String SRCIDX = keyConstant ("SRCIDX");
    const juce::String DSTIDX = keyConstant ("DSTIDX");
    const juce::String SX = keyConstant ("SX");
    const juce::String SY = keyConstant ("SY");
    const juce::String EX = keyConstant ("EX");
    const juce::String EY = keyConstant ("EY");
    // T, TAG and TAG_N each begin with the one before. For the text TAG_N="a", the key for T fails
    // at the A, where it needs an equals sign, and the key for TAG fails at the underscore.
    const juce::String T = keyConstant ("T");
    const juce::String TAG = keyConstant ("TAG");
    const juce::String TAG_N = keyConstant ("TAG_N");
    // Returns the twelve complete keys. The three fragments defined after this function are not in
    // the list, so a caller that uses it to recognise attributes has to deal with names made from
    // them separately.
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { B, SRCID, DSTID, SRCIDX, DSTIDX, SX, SY, EX, EY, T, TAG, TAG_N };
        return keys;
    }
    // The start of a composed name: it has the leading blank but no =". Searching for it alone
    // would match any attribute whose name begins with P, such as PT or PASSWORD.
    const juce::String P_FRAGMENT = " P";
    // The end of a composed name: it has the =" but no leading blank, because it is meant to
    // follow other text. Joined as P_FRAGMENT, 3, X_FRAGMENT it gives a blank and then P3X=". Used
    // alone it would also match the ends of SX, EX, SRCIDX and DSTIDX.
    const juce::String X_FRAGMENT = "X=\"";
    // Works like X_FRAGMENT, and alone it would match the ends of SY and EY. A blank added in
    // front would split a composed name in two.
    const juce::String Y_FRAGMENT = "Y=\"";
}

namespace XKeysControlButtonComponent
{
    const juce::String BUTTON_TEXT = keyConstant ("BUTTON_TEXT");
    const juce::String BUTTON_ON_TEXT = keyConstant ("BUTTON_ON_TEXT");
    const juce::String BUTTON_OFF_COLOR = keyConstant ("BUTTON_OFF_COLOR");
    const juce::String BUTTON_IMG_NAME = keyConstant ("BUTTON_IMG_NAME");
    const juce::String BUTTON_ON_IMG_NAME = keyConstant ("BUTTON_ON_IMG_NAME");
    const juce::String BUTTON_IMG_DATA = keyConstant ("BUTTON_IMG_DATA");
    const juce::String BUTTON_ON_IMG_DATA = keyConstant ("BUTTON_ON_IMG_DATA");
    // IMG_SYS is the tail of ON_IMG_SYS, so the leading blank is needed to keep the two apart.
    const juce::String IMG_SYS = keyConstant ("IMG_SYS");
    const juce::String ON_IMG_SYS = keyConstant ("ON_IMG_SYS");
    const juce::String BUTTON_TYPE = keyConstant ("BUTTON_TYPE");
    // NAME and DEF_NAME are both keys of this namespace. In the text DEF_NAME="a" the character
    // before NAME is an underscore, not a blank, so the key for NAME does not match there.
    const juce::String NAME = keyConstant ("NAME");
    const juce::String REVERSE = keyConstant ("REVERSE");
    const juce::String BUTTON_MIN_HOLD_TIME = keyConstant ("BUTTON_MIN_HOLD_TIME");
    const juce::String BUTTON_REPEAT_TIME = keyConstant ("BUTTON_REPEAT_TIME");
    const juce::String DEF_NAME = keyConstant ("DEF_NAME");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { BUTTON_TEXT, BUTTON_ON_TEXT, BUTTON_OFF_COLOR, BUTTON_IMG_NAME, BUTTON_ON_IMG_NAME, BUTTON_IMG_DATA, BUTTON_ON_IMG_DATA, IMG_SYS, ON_IMG_SYS, BUTTON_TYPE, NAME, REVERSE, BUTTON_MIN_HOLD_TIME, BUTTON_REPEAT_TIME, DEF_NAME };
        return keys;
    }
}

namespace XKeysControlDialComponent
{
    const juce::String DIAL_TYPE = keyConstant ("DIAL_TYPE");
    const juce::String MAX_LABEL = keyConstant ("MAX_LABEL");
    const juce::String MIN_LABEL = keyConstant ("MIN_LABEL");
    const juce::String OPTION_LABEL = keyConstant ("OPTION_LABEL");
    const juce::String RADIO_LABEL = keyConstant ("RADIO_LABEL");
    const juce::String KNOB_COLOR = keyConstant ("KNOB_COLOR");
    const juce::String RAIL_COLOR = keyConstant ("RAIL_COLOR");
    const juce::String NO_TEXT_INPUT = keyConstant ("NO_TEXT_INPUT");
    // CTL_REMAP is the common start of the four keys after it. It matches only when =" follows
    // directly, so text that holds just CTL_REMAP_MAX="5" does not count as having CTL_REMAP.
    const juce::String CTL_REMAP = keyConstant ("CTL_REMAP");
    const juce::String CTL_REMAP_MAX = keyConstant ("CTL_REMAP_MAX");
    const juce::String CTL_REMAP_MIN = keyConstant ("CTL_REMAP_MIN");
    const juce::String CTL_REMAP_DEC = keyConstant ("CTL_REMAP_DEC");
    const juce::String CTL_REMAP_UNIT = keyConstant ("CTL_REMAP_UNIT");
    const juce::String DEF_NAME = keyConstant ("DEF_NAME");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { DIAL_TYPE, MAX_LABEL, MIN_LABEL, OPTION_LABEL, RADIO_LABEL, KNOB_COLOR, RAIL_COLOR, NO_TEXT_INPUT, CTL_REMAP, CTL_REMAP_MAX, CTL_REMAP_MIN, CTL_REMAP_DEC, CTL_REMAP_UNIT, DEF_NAME };
        return keys;
    }
}

namespace XKeysControlLedComponent
{
    const juce::String THRESHOLD = keyConstant ("THRESHOLD");
    const juce::String LED_COLOR = keyConstant ("LED_COLOR");
    // REVERSE is defined with the same text in the control button, Kelpo control and mini button
    // namespaces too. The four are independent constants, so a change of spelling has to be made
    // in each of them.
    const juce::String REVERSE = keyConstant ("REVERSE");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { THRESHOLD, LED_COLOR, REVERSE };
        return keys;
    }
}

namespace XKeysControlMeterComponent
{
    const juce::String NUM_LED = keyConstant ("NUM_LED");
    const juce::String METER_TYPE = keyConstant ("METER_TYPE");
    const juce::String LED_COLOR = keyConstant ("LED_COLOR");
    const juce::String LED_OFF_COLOR = keyConstant ("LED_OFF_COLOR");
    const juce::String MAX_LABEL = keyConstant ("MAX_LABEL");
    const juce::String MIN_LABEL = keyConstant ("MIN_LABEL");
    const juce::String DEF_NAME = keyConstant ("DEF_NAME");
    // Several of these keys, among them LED_COLOR, MAX_LABEL, MIN_LABEL and DEF_NAME, repeat text
    // found in the LED or dial namespaces. Merging the lists of several namespaces can therefore
    // produce duplicates, because juce::StringArray does not remove them by itself.
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { NUM_LED, METER_TYPE, LED_COLOR, LED_OFF_COLOR, MAX_LABEL, MIN_LABEL, DEF_NAME };
        return keys;
    }
}

namespace XKeysControlKelpoControlComponent
{
    const juce::String CONTROLLER_ID = keyConstant ("CONTROLLER_ID");
    const juce::String KELPO_LABEL = keyConstant ("KELPO_LABEL");
    const juce::String REVERSE = keyConstant ("REVERSE");
    const juce::String ACTION_TYPE = keyConstant ("ACTION_TYPE");
    const juce::String TOGGLE_ON_TEXT = keyConstant ("TOGGLE_ON_TEXT");
    const juce::String TOGGLE_OFF_TEXT = keyConstant ("TOGGLE_OFF_TEXT");
    const juce::String ADVANCE = keyConstant ("ADVANCE");
    const juce::String LABEL_IMAGE = keyConstant ("LABEL_IMAGE");
    // IMAGE is the tail of LABEL_IMAGE and the start of IMAGE_DATA, so this key needs both of its
    // ends: the blank rules out the first and the =" rules out the second.
    const juce::String IMAGE = keyConstant ("IMAGE");
    const juce::String IMAGE_DATA = keyConstant ("IMAGE_DATA");
    const juce::String SLIDER_TIMEOUT = keyConstant ("SLIDER_TIMEOUT");
    const juce::String OPT_STR = keyConstant ("OPT_STR");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { CONTROLLER_ID, KELPO_LABEL, REVERSE, ACTION_TYPE, TOGGLE_ON_TEXT, TOGGLE_OFF_TEXT, ADVANCE, LABEL_IMAGE, IMAGE, IMAGE_DATA, SLIDER_TIMEOUT, OPT_STR };
        return keys;
    }
}

namespace XKeysControlMiniControlComponent
{
    // Same text as CONTROLLER_ID in the Kelpo control namespace. CONTROL_ID in the CAN namespace
    // is a different key, and neither matches the other.
    const juce::String CONTROLLER_ID = keyConstant ("CONTROLLER_ID");
    const juce::String MINI_LABEL = keyConstant ("MINI_LABEL");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { CONTROLLER_ID, MINI_LABEL };
        return keys;
    }
}

namespace XKeysControlMiniButtonComponent
{
    const juce::String REVERSE = keyConstant ("REVERSE");
    const juce::String AS_ACTION = keyConstant ("AS_ACTION");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { REVERSE, AS_ACTION };
        return keys;
    }
}

namespace XKeysControlCANControlComponent
{
    const juce::String CONTROL_ID = keyConstant ("CONTROL_ID");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { CONTROL_ID };
        return keys;
    }
}

namespace XKeysControlPresetButtonComponent
{
    const juce::String PRESET_NAME = keyConstant ("PRESET_NAME");
    const juce::String PRESET_ID = keyConstant ("PRESET_ID");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { PRESET_NAME, PRESET_ID };
        return keys;
    }
}

namespace XKeysControlCTLTextBoxComponent
{
    const juce::String TEXT_VT = keyConstant ("TEXT_VT");
    const juce::String HEX_CONV = keyConstant ("HEX_CONV");
    const juce::String MAX_ASCII = keyConstant ("MAX_ASCII");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { TEXT_VT, HEX_CONV, MAX_ASCII };
        return keys;
    }
}

namespace XKeysControlCTLTextEditorComponent
{
    const juce::String LOAD_FILE = keyConstant ("LOAD_FILE");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { LOAD_FILE };
        return keys;
    }
}

namespace XKeysDSPParameterID
{
    const juce::String DESC_NAME = keyConstant ("DESC_NAME");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { DESC_NAME };
        return keys;
    }
}

namespace XKeysDSPBernowParameterID
{
    const juce::String DVN_PROC_T = keyConstant ("DVN_PROC_T");
    // DSP_TYPE is also defined in XKeysSchematicContainer and XKeysCompilableComponent. All three
    // give the same text, so a search over text that covers several objects stops at the first
    // occurrence, whichever object it belongs to.
    const juce::String DSP_TYPE = keyConstant ("DSP_TYPE");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { DVN_PROC_T, DSP_TYPE };
        return keys;
    }
}

namespace XKeysDSPCorvindaleParameterID
{
    const juce::String INST = keyConstant ("INST");
    // MOD is short enough to occur inside O_MODEL, but the key needs a blank before it and ="
    // after it, so it does not match there.
    const juce::String MOD = keyConstant ("MOD");
    const juce::String HANDLE = keyConstant ("HANDLE");
    const juce::String OFFSET = keyConstant ("OFFSET");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { INST, MOD, HANDLE, OFFSET };
        return keys;
    }
}

namespace XKeysDSPGenericParameterID
{
    const juce::String IP = keyConstant ("IP");
    const juce::String PERIODIC_READ = keyConstant ("PERIODIC_READ");
    const juce::String DEVICE_PERM_ID = keyConstant ("DEVICE_PERM_ID");
    const juce::String PROTOCOL = keyConstant ("PROTOCOL");
    const juce::String WRITE_MSG_ID = keyConstant ("WRITE_MSG_ID");
    const juce::String WRITE_REPLY_ID = keyConstant ("WRITE_REPLY_ID");
    const juce::String READ_MSG_ID = keyConstant ("READ_MSG_ID");
    const juce::String READ_REPLY_ID = keyConstant ("READ_REPLY_ID");
    const juce::String DSP_MAX = keyConstant ("DSP_MAX");
    const juce::String DSP_MIN = keyConstant ("DSP_MIN");
    const juce::String DSP_DECIMAL = keyConstant ("DSP_DECIMAL");
    const juce::String DSP_UNIT = keyConstant ("DSP_UNIT");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { IP, PERIODIC_READ, DEVICE_PERM_ID, PROTOCOL, WRITE_MSG_ID, WRITE_REPLY_ID, READ_MSG_ID, READ_REPLY_ID, DSP_MAX, DSP_MIN, DSP_DECIMAL, DSP_UNIT };
        return keys;
    }
}

namespace XKeysDSP3rdPartyParameterID
{
    const juce::String IP = keyConstant ("IP");
    // PORT is the tail of TRANSPORT on the next line. Without the blank, PORT=" would be found
    // inside TRANSPORT=" and the wrong value would be read.
    const juce::String PORT = keyConstant ("PORT");
    const juce::String TRANSPORT = keyConstant ("TRANSPORT");
    const juce::String TCP_KEEP = keyConstant ("TCP_KEEP");
    const juce::String PERIODIC_READ = keyConstant ("PERIODIC_READ");
    // CHECK_SUM is the start of CHECK_SUM_START and CHECK_SUM_LENGTH. The three are separate keys,
    // and finding one says nothing about whether the others are present.
    const juce::String CHECK_SUM = keyConstant ("CHECK_SUM");
    const juce::String CHECK_SUM_START = keyConstant ("CHECK_SUM_START");
    const juce::String CHECK_SUM_LENGTH = keyConstant ("CHECK_SUM_LENGTH");
    const juce::String WRITE_ENABLE = keyConstant ("WRITE_ENABLE");
    const juce::String READ_ENABLE = keyConstant ("READ_ENABLE");
    const juce::String STRING_FORMAT = keyConstant ("STRING_FORMAT");
    const juce::String VALUE_FORMAT = keyConstant ("VALUE_FORMAT");
    const juce::String DSP_MAX = keyConstant ("DSP_MAX");
    const juce::String DSP_MIN = keyConstant ("DSP_MIN");
    const juce::String DSP_DECIMAL = keyConstant ("DSP_DECIMAL");
    const juce::String DSP_UNIT = keyConstant ("DSP_UNIT");
    const juce::String START_TYPE = keyConstant ("START_TYPE");
    const juce::String START_RAW = keyConstant ("START_RAW");
    const juce::String END_TYPE = keyConstant ("END_TYPE");
    const juce::String END_RAW = keyConstant ("END_RAW");
    const juce::String WRITE_RAW = keyConstant ("WRITE_RAW");
    const juce::String WRITE_VALUE_START = keyConstant ("WRITE_VALUE_START");
    const juce::String WRITE_VALUE_LENGTH = keyConstant ("WRITE_VALUE_LENGTH");
    const juce::String READ_RAW = keyConstant ("READ_RAW");
    const juce::String READ_RESULT_RAW = keyConstant ("READ_RESULT_RAW");
    const juce::String READ_RESULT_VALUE_START = keyConstant ("READ_RESULT_VALUE_START");
    const juce::String READ_RESULT_VALUE_LENGTH = keyConstant ("READ_RESULT_VALUE_LENGTH");
    const juce::StringArray& XgetKeys()
    {
        // The longest list in the file. Its order is the declaration order above, with IP at index
        // 0, so inserting a key in the middle shifts the index of every key after it.
        static const juce::StringArray keys { IP, PORT, TRANSPORT, TCP_KEEP, PERIODIC_READ, CHECK_SUM, CHECK_SUM_START, CHECK_SUM_LENGTH, WRITE_ENABLE, READ_ENABLE, STRING_FORMAT, VALUE_FORMAT, DSP_MAX, DSP_MIN, DSP_DECIMAL, DSP_UNIT, START_TYPE, START_RAW, END_TYPE, END_RAW, WRITE_RAW, WRITE_VALUE_START, WRITE_VALUE_LENGTH, READ_RAW, READ_RESULT_RAW, READ_RESULT_VALUE_START, READ_RESULT_VALUE_LENGTH };
        return keys;
    }
}

namespace XKeysDeviceGenericParameterID
{
    // One-letter names rely most on the added characters: T alone would match almost anywhere,
    // while the key needs a blank, T and =" in a row.
    const juce::String T = keyConstant ("T");
    const juce::String V = keyConstant ("V");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { T, V };
        return keys;
    }
}

namespace XKeysDorvanControlDevice
{
    // PASSWORD is the tail of both LOAD_PASSWORD and ACCESS_PASSWORD below. The blank keeps a
    // lookup of the plain key from returning the value of either. These constants hold attribute
    // names only, not values.
    const juce::String PASSWORD = keyConstant ("PASSWORD");
    const juce::String LOAD_PASSWORD = keyConstant ("LOAD_PASSWORD");
    const juce::String ACCESS_PASSWORD = keyConstant ("ACCESS_PASSWORD");
    const juce::String ACCESS_TIMEOUT = keyConstant ("ACCESS_TIMEOUT");
    const juce::String SCREEN_MENU = keyConstant ("SCREEN_MENU");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { PASSWORD, LOAD_PASSWORD, ACCESS_PASSWORD, ACCESS_TIMEOUT, SCREEN_MENU };
        return keys;
    }
}

namespace XKeysKelpoDevice
{
    const juce::String PASSWORD = keyConstant ("PASSWORD");
    const juce::String CTRL_PASSWORD = keyConstant ("CTRL_PASSWORD");
    const juce::String LOGO = keyConstant ("LOGO");
    const juce::String LOGO_DATA = keyConstant ("LOGO_DATA");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { PASSWORD, CTRL_PASSWORD, LOGO, LOGO_DATA };
        return keys;
    }
}

namespace XKeysDorvanDSPDevice
{
    const juce::String WEB_OPTION = keyConstant ("WEB_OPTION");
    const juce::String SCHEDULE_OPTION = keyConstant ("SCHEDULE_OPTION");
    const juce::String CONTROLLER_OPTION = keyConstant ("CONTROLLER_OPTION");
    const juce::String VISTAP_ID = keyConstant ("VISTAP_ID");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { WEB_OPTION, SCHEDULE_OPTION, CONTROLLER_OPTION, VISTAP_ID };
        return keys;
    }
}

namespace XKeysBaseContainer
{
    const juce::String CONTAINER_WIDTH = keyConstant ("CONTAINER_WIDTH");
    const juce::String CONTAINER_HEIGHT = keyConstant ("CONTAINER_HEIGHT");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { CONTAINER_WIDTH, CONTAINER_HEIGHT };
        return keys;
    }
}

namespace XKeysProjectContainer
{
    const juce::String POWERON_PRESET = keyConstant ("POWERON_PRESET");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { POWERON_PRESET };
        return keys;
    }
}

namespace XKeysControlPanelContainer
{
    const juce::String PASSWORD = keyConstant ("PASSWORD");
    const juce::String AUTO_LOGOUT = keyConstant ("AUTO_LOGOUT");
    const juce::String TIMEOUT_LOGOUT = keyConstant ("TIMEOUT_LOGOUT");
    const juce::String TIMEOUT_HOME = keyConstant ("TIMEOUT_HOME");
    const juce::String TIMEOUT_TIME = keyConstant ("TIMEOUT_TIME");
    const juce::String BG_COLOR = keyConstant ("BG_COLOR");
    // BG_IMAGE is the start of BG_IMAGE_DATA, so only the =" at its end separates the two keys.
    const juce::String BG_IMAGE = keyConstant ("BG_IMAGE");
    const juce::String BG_IMAGE_DATA = keyConstant ("BG_IMAGE_DATA");
    const juce::String SYS = keyConstant ("SYS");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { PASSWORD, AUTO_LOGOUT, TIMEOUT_LOGOUT, TIMEOUT_HOME, TIMEOUT_TIME, BG_COLOR, BG_IMAGE, BG_IMAGE_DATA, SYS };
        return keys;
    }
}

namespace XKeysControlPanelCANContainer
{
    const juce::String BUS_ID = keyConstant ("BUS_ID");
    const juce::String RESOURCE = keyConstant ("RESOURCE");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { BUS_ID, RESOURCE };
        return keys;
    }
}

namespace XKeysSchematicContainer
{
    const juce::String DSP_TYPE = keyConstant ("DSP_TYPE");
    const juce::String NUM_DSP_CORE = keyConstant ("NUM_DSP_CORE");
    const juce::String SAMPLING_RATE = keyConstant ("SAMPLING_RATE");
    const juce::String MIPS = keyConstant ("MIPS");
    // The digit is part of the name, so Memory1 to Memory7 are seven unrelated keys. They also
    // differ from the plain Memory key in XKeysDSPCompilableComponent, which needs an equals sign
    // where these have a digit.
    const juce::String Memory1 = keyConstant ("Memory1");
    const juce::String Memory2 = keyConstant ("Memory2");
    const juce::String Memory3 = keyConstant ("Memory3");
    const juce::String Memory4 = keyConstant ("Memory4");
    const juce::String Memory5 = keyConstant ("Memory5");
    const juce::String Memory6 = keyConstant ("Memory6");
    const juce::String Memory7 = keyConstant ("Memory7");
    const juce::String AUDIO_IO_BUFFER = keyConstant ("AUDIO_IO_BUFFER");
    const juce::String LOGIC_IO_BUFFER = keyConstant ("LOGIC_IO_BUFFER");
    const juce::String Phatom = keyConstant ("Phatom");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { DSP_TYPE, NUM_DSP_CORE, SAMPLING_RATE, MIPS, Memory1, Memory2, Memory3, Memory4, Memory5, Memory6, Memory7, AUDIO_IO_BUFFER, LOGIC_IO_BUFFER, Phatom };
        return keys;
    }
}

namespace XKeysControlSchematicContainer
{
    const juce::String MAX_IO_BUF = keyConstant ("MAX_IO_BUF");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { MAX_IO_BUF };
        return keys;
    }
}

namespace XKeysDrawingEllipseComponent
{
    const juce::String LINE_THICKNESS = keyConstant ("LINE_THICKNESS");
    const juce::String FILL_AREA = keyConstant ("FILL_AREA");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { LINE_THICKNESS, FILL_AREA };
        return keys;
    }
}

namespace XKeysDrawingImageComponent
{
    const juce::String IMAGE = keyConstant ("IMAGE");
    const juce::String IMAGE_DATA = keyConstant ("IMAGE_DATA");
    const juce::String SYS = keyConstant ("SYS");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { IMAGE, IMAGE_DATA, SYS };
        return keys;
    }
}

namespace XKeysDrawingLabelComponent
{
    const juce::String LABEL_TEXT = keyConstant ("LABEL_TEXT");
    const juce::String DYNAMIC_LABEL_TEXT = keyConstant ("DYNAMIC_LABEL_TEXT");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { LABEL_TEXT, DYNAMIC_LABEL_TEXT };
        return keys;
    }
}

namespace XKeysDrawingLineComponent
{
    const juce::String LINE_THICKNESS = keyConstant ("LINE_THICKNESS");
    const juce::String LINE_TYPE = keyConstant ("LINE_TYPE");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { LINE_THICKNESS, LINE_TYPE };
        return keys;
    }
}

namespace XKeysDrawingPageButtonComponent
{
    const juce::String BUTTON_TYPE = keyConstant ("BUTTON_TYPE");
    const juce::String PAGE_NAME = keyConstant ("PAGE_NAME");
    const juce::String NAME = keyConstant ("NAME");
    const juce::String IMAGE = keyConstant ("IMAGE");
    // IMAGE, IMAGE_DATA and SYS have the same text here as in XKeysDrawingImageComponent, but they
    // are separate constants with their own list.
    const juce::String IMAGE_DATA = keyConstant ("IMAGE_DATA");
    const juce::String SYS = keyConstant ("SYS");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { BUTTON_TYPE, PAGE_NAME, NAME, IMAGE, IMAGE_DATA, SYS };
        return keys;
    }
}

namespace XKeysDrawingRectangleComponent
{
    const juce::String LINE_THICKNESS = keyConstant ("LINE_THICKNESS");
    const juce::String FILL_AREA = keyConstant ("FILL_AREA");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { LINE_THICKNESS, FILL_AREA };
        return keys;
    }
}

namespace XKeysDrawingWebBrowserComponent
{
    const juce::String WEB_URL = keyConstant ("WEB_URL");
    const juce::String WEB_MENU = keyConstant ("WEB_MENU");
    const juce::String WEB_RELOAD = keyConstant ("WEB_RELOAD");
    const juce::String WEB_BACK = keyConstant ("WEB_BACK");
    const juce::String WEB_FORWARD = keyConstant ("WEB_FORWARD");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { WEB_URL, WEB_MENU, WEB_RELOAD, WEB_BACK, WEB_FORWARD };
        return keys;
    }
}

namespace XKeysSystemLink
{
    // CABLE is the start of the other four names in this namespace. Text with only CABLE_TYPE="a"
    // does not match it, because an underscore follows CABLE where the key has an equals sign.
    const juce::String CABLE = keyConstant ("CABLE");
    const juce::String CABLE_TYPE = keyConstant ("CABLE_TYPE");
    const juce::String CABLE_LENGTH = keyConstant ("CABLE_LENGTH");
    const juce::String CABLE_DESC = keyConstant ("CABLE_DESC");
    const juce::String CABLE_COLOR = keyConstant ("CABLE_COLOR");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { CABLE, CABLE_TYPE, CABLE_LENGTH, CABLE_DESC, CABLE_COLOR };
        return keys;
    }
}

namespace XKeysSystemNetworkAudioIO
{
    const juce::String DANTE_IDX = keyConstant ("DANTE_IDX");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { DANTE_IDX };
        return keys;
    }
}

namespace XKeysCompilableComponent
{
    const juce::String DSP_TYPE = keyConstant ("DSP_TYPE");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { DSP_TYPE };
        return keys;
    }
}

namespace XKeysDSPCompilableComponent
{
    const juce::String CORE = keyConstant ("CORE");
    const juce::String MIPS = keyConstant ("MIPS");
    const juce::String Memory = keyConstant ("Memory");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { CORE, MIPS, Memory };
        return keys;
    }
}

namespace XKeysDSPModuleComponent
{
    const juce::String NUM_FRQ = keyConstant ("NUM_FRQ");
    const juce::String INVALID = keyConstant ("INVALID");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { NUM_FRQ, INVALID };
        return keys;
    }
}

namespace XKeysDSPComponentEditingAttributes
{
    const juce::String GRAPH_MAX = keyConstant ("GRAPH_MAX");
    const juce::String GARPH_MIN = keyConstant ("GARPH_MIN");
    const juce::String GRAPH_SHOW_MAG = keyConstant ("GRAPH_SHOW_MAG");
    const juce::String GRAPH_SHOW_PHASE = keyConstant ("GRAPH_SHOW_PHASE");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { GRAPH_MAX, GARPH_MIN, GRAPH_SHOW_MAG, GRAPH_SHOW_PHASE };
        return keys;
    }
}

namespace XKeysDSPPhysicalIOCardComponent
{
    // These names are in mixed case, unlike most in this file. juce::String compares with case by
    // default, so writing SLOT for Slot would give a key that no longer matches text holding
    // Slot=".
    const juce::String Slot = keyConstant ("Slot");
    const juce::String PointsPerCard = keyConstant ("PointsPerCard");
    const juce::String NameOverride = keyConstant ("NameOverride");
    const juce::String TypeOrder = keyConstant ("TypeOrder");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { Slot, PointsPerCard, NameOverride, TypeOrder };
        return keys;
    }
}

namespace XKeysAWDSPModuleComponent
{
    const juce::String NUM_CH = keyConstant ("NUM_CH");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { NUM_CH };
        return keys;
    }
}

namespace XKeysDSP3rdPartyControlList
{
    const juce::String MAX_CONFIG = keyConstant ("MAX_CONFIG");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { MAX_CONFIG };
        return keys;
    }
}

namespace XKeysDSP3rdPartyEntry
{
    const juce::String N = keyConstant ("N");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { N };
        return keys;
    }
}

namespace XKeysModulePreset
{
    const juce::String ID = keyConstant ("ID");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { ID };
        return keys;
    }
}

namespace XKeysModulePresetValue
{
    const juce::String VT = keyConstant ("VT");
    // V is the start of VT on the line above, and the equals sign in the key is what separates
    // them.
    const juce::String V = keyConstant ("V");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { VT, V };
        return keys;
    }
}

namespace XKeysCTLModuleComponent
{
    const juce::String COMPILED_ID = keyConstant ("COMPILED_ID");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { COMPILED_ID };
        return keys;
    }
}

namespace XKeysCTLCompilableComponent
{
    const juce::String DYNAMIC_ID = keyConstant ("DYNAMIC_ID");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { DYNAMIC_ID };
        return keys;
    }
}

namespace XKeysCTLIOModuleComponent
{
    const juce::String UI_MAX = keyConstant ("UI_MAX");
    const juce::String UI_MIN = keyConstant ("UI_MIN");
    const juce::String UI_STEP = keyConstant ("UI_STEP");
    // DSP_MAX and DSP_MIN appear again in the generic and 3rd party parameter namespaces with the
    // same text, so these are three sets to keep in step.
    const juce::String DSP_MAX = keyConstant ("DSP_MAX");
    const juce::String DSP_MIN = keyConstant ("DSP_MIN");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { UI_MAX, UI_MIN, UI_STEP, DSP_MAX, DSP_MIN };
        return keys;
    }
}

namespace XKeysControlBaseComponent
{
    const juce::String THIRD_PARTY = keyConstant ("THIRD_PARTY");
    const juce::String GENERIC = keyConstant ("GENERIC");
    const juce::String LUA_DRIVER = keyConstant ("LUA_DRIVER");
    const juce::String CORVINDALE = keyConstant ("CORVINDALE");
    const juce::String SHOW_UNIT = keyConstant ("SHOW_UNIT");
    // MAX, MIN and STEP are the tails of UI_MAX, UI_MIN and UI_STEP, and of other names such as
    // DSP_MAX. The leading blank keeps these short keys from matching inside them.
    const juce::String MAX = keyConstant ("MAX");
    const juce::String MIN = keyConstant ("MIN");
    const juce::String STEP = keyConstant ("STEP");
    const juce::String VALUE = keyConstant ("VALUE");
    const juce::String CTRL_DESC = keyConstant ("CTRL_DESC");
    const juce::String NON_CONTROLLABLE = keyConstant ("NON_CONTROLLABLE");
    const juce::String ONLINE_DISABLE = keyConstant ("ONLINE_DISABLE");
    const juce::String USE_AUX = keyConstant ("USE_AUX");
    const juce::String ALWAYS_ONLINE = keyConstant ("ALWAYS_ONLINE");
    const juce::String NET_DELAY = keyConstant ("NET_DELAY");
    const juce::String TO_ALL_DEVICES = keyConstant ("TO_ALL_DEVICES");
    const juce::String ALL_DEVICE_ID = keyConstant ("ALL_DEVICE_ID");
    // ALL_DSP_TYPE ends in DSP_TYPE, yet the key for DSP_TYPE does not match it, since an
    // underscore and not a blank comes before DSP.
    const juce::String ALL_DSP_TYPE = keyConstant ("ALL_DSP_TYPE");
    const juce::StringArray& XgetKeys()
    {
        static const juce::StringArray keys { THIRD_PARTY, GENERIC, LUA_DRIVER, CORVINDALE, SHOW_UNIT, MAX, MIN, STEP, VALUE, CTRL_DESC, NON_CONTROLLABLE, ONLINE_DISABLE, USE_AUX, ALWAYS_ONLINE, NET_DELAY, TO_ALL_DEVICES, ALL_DEVICE_ID, ALL_DSP_TYPE };
        return keys;
    }
}

// Closes a value that a key has opened. In the text <A X="12"> the key for X is found at index 2
// and is 4 long, so the value starts at 6 and this quote at 8 ends it. A reader that stops at the
// first quote would cut a value short if it held an unescaped double quote.
const juce::String XKEY_VALUE_END = "\"";
// Same single quote as XKEY_VALUE_END, but a separate constant. Changing one closing constant
// leaves the others as they were, so text written with one and read with another would stop
// matching.
const juce::String XKEY_PARAMETER_VALUE_END = "\"";
// With XKEY_EQUALS_QUOTE this allows a key to be put together from a name known only at run time:
// blank, name, =" gives the same text as keyConstant for that name.
const juce::String XKEY_BLANK = " ";
// keyConstant has its own literals for the blank and the =", and cannot simply use these two
// constants instead: they are initialised after all the keys above, so it would read them before
// they were constructed. A change to either piece has to be made in both places.
const juce::String XKEY_EQUALS_QUOTE = "=\"";
const juce::String XKEY_CONTAINER_SIZE_VALUE_END = "\"";
const juce::String XKEY_THIRD_PARTY_NAME_VALUE_END = "\"";
const juce::String XKEY_PRESET_VALUE_END = "\"";
// A single blank, not an empty string, so isEmpty() returns false for it. Trimming it does give an
// empty string, so code that has to recognise this value must compare before trimming.
const juce::String XNETLIST_EMPTY_VALUE = " ";
