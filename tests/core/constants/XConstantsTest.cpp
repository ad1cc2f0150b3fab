/*
 * Pins the exact text of the attribute-key and character constants, so that a changed spelling,
 * order or delimiter fails a test. The key test is table-driven: each row pairs a key list from a
 * group's XgetKeys() with a blank-separated string of bare names, which the loop splits and wraps
 * through keyText before comparing. The second test joins keys, fragments and values into the
 * attribute text a writer would emit. The last two tests compare the character sets and short
 * texts with literals and check how the host-name set is composed. The tests share no changing
 * state and can run in any order.
 */
#include "core/constants/XAttributeKeys.h"
#include "core/constants/XCharacterConstants.h"
#include <gtest/gtest.h>

namespace
{
    // One row of the key table: a list under test and the bare names it must contain.
    struct Group
    {
        // Used only to label failures, so a wrong name here would mislead the reader without
        // changing the result.
        const char* name;
        // The complete keys, delimiters included, unlike the bare names in expected.
        const juce::StringArray& keys;
        const char* expected; // bare keys in writing order
    };

    // Builds the full form of a key: a leading blank, the name, an equals sign and an opening
    // quote. NAME becomes a blank followed by NAME=", so keys and values can be joined without
    // adding separators.
    juce::String keyText (const juce::String& bare) { return " " + bare + "=\""; }
}

// Every key constant of every writer group, byte for byte and in writing order.
TEST (XAttributeKeys, every_group_in_writing_order)
{
    // A row checks both content and position, so reordering names within a string changes what the
    // test demands. Names may recur between groups, as X, Y, WIDTH and HEIGHT do, because each
    // list is compared on its own.
    const Group groups[] = {
        { "XBaseObject", XKeysBaseObject::XgetKeys(), "DEF_ID" },
        { "XComponent", XKeysComponent::XgetKeys(), "COMP_ID DISPLAY_ORDER NON_EDITABLE O_MODEL O_MANUFACTURER" },
        { "XSizableComponent", XKeysSizableComponent::XgetKeys(), "X Y WIDTH HEIGHT COMP_COLOR BORDER_COLOR TEXT_COLOR F_SIZE" },
        { "XNamedComponent", XKeysNamedComponent::XgetKeys(), "NAME" },
        { "XConnectivityComponent", XKeysConnectivityComponent::XgetKeys(), "NUM_IN_IO NUM_OUT_IO CH_OFFSET_DONE IN_OFFSET OUT_OFFSET" },
        { "XModuleConnectivityComponent", XKeysModuleConnectivityComponent::XgetKeys(), "NUM_IN NUM_OUT" },
        { "XExpandableComponent", XKeysExpandableComponent::XgetKeys(),
          "DYN_MAX_OFFSET DYN_INPUT_MAX DYN_OUTPUT_MAX DYN_FREQ_MAX DYN_INPUT_LABEL DYN_OUTPUT_LABEL HAS_DYN_NAME PER_INPUT PER_OUTPUT PER_FREQUENCY PER_CARD CHANNEL_DIRECTION MULTI_X_OFFSET MULTI_Y_OFFSET" },
        { "XComponentEditingAttributes", XKeysComponentEditingAttributes::XgetKeys(), "X Y WIDTH HEIGHT SCALE" },
        { "XIO", XKeysIO::XgetKeys(), "LBL BLBL GT GI PT IO NU" },
        { "XLink", XKeysLink::XgetKeys(), "B SRCID DSTID SRCIDX DSTIDX SX SY EX EY T TAG TAG_N" },
        { "XControlButtonComponent", XKeysControlButtonComponent::XgetKeys(),
          "BUTTON_TEXT BUTTON_ON_TEXT BUTTON_OFF_COLOR BUTTON_IMG_NAME BUTTON_ON_IMG_NAME BUTTON_IMG_DATA BUTTON_ON_IMG_DATA IMG_SYS ON_IMG_SYS BUTTON_TYPE NAME REVERSE BUTTON_MIN_HOLD_TIME BUTTON_REPEAT_TIME DEF_NAME" },
        { "XControlDialComponent", XKeysControlDialComponent::XgetKeys(),
          "DIAL_TYPE MAX_LABEL MIN_LABEL OPTION_LABEL RADIO_LABEL KNOB_COLOR RAIL_COLOR NO_TEXT_INPUT CTL_REMAP CTL_REMAP_MAX CTL_REMAP_MIN CTL_REMAP_DEC CTL_REMAP_UNIT DEF_NAME" },
        { "XControlLedComponent", XKeysControlLedComponent::XgetKeys(), "THRESHOLD LED_COLOR REVERSE" },
        { "XControlMeterComponent", XKeysControlMeterComponent::XgetKeys(), "NUM_LED METER_TYPE LED_COLOR LED_OFF_COLOR MAX_LABEL MIN_LABEL DEF_NAME" },
        { "XControlKelpoControlComponent", XKeysControlKelpoControlComponent::XgetKeys(),
          "CONTROLLER_ID KELPO_LABEL REVERSE ACTION_TYPE TOGGLE_ON_TEXT TOGGLE_OFF_TEXT ADVANCE LABEL_IMAGE IMAGE IMAGE_DATA SLIDER_TIMEOUT OPT_STR" },
        { "XControlMiniControlComponent", XKeysControlMiniControlComponent::XgetKeys(), "CONTROLLER_ID MINI_LABEL" },
        { "XControlMiniButtonComponent", XKeysControlMiniButtonComponent::XgetKeys(), "REVERSE AS_ACTION" },
        { "XControlCANControlComponent", XKeysControlCANControlComponent::XgetKeys(), "CONTROL_ID" },
        { "XControlPresetButtonComponent", XKeysControlPresetButtonComponent::XgetKeys(), "PRESET_NAME PRESET_ID" },
        { "XControlCTLTextBoxComponent", XKeysControlCTLTextBoxComponent::XgetKeys(), "TEXT_VT HEX_CONV MAX_ASCII" },
        { "XControlCTLTextEditorComponent", XKeysControlCTLTextEditorComponent::XgetKeys(), "LOAD_FILE" },
        { "XDSPParameterID", XKeysDSPParameterID::XgetKeys(), "DESC_NAME" },
        { "XDSPBernowParameterID", XKeysDSPBernowParameterID::XgetKeys(), "DVN_PROC_T DSP_TYPE" },
        { "XDSPCorvindaleParameterID", XKeysDSPCorvindaleParameterID::XgetKeys(), "INST MOD HANDLE OFFSET" },
        { "XDSPGenericParameterID", XKeysDSPGenericParameterID::XgetKeys(),
          "IP PERIODIC_READ DEVICE_PERM_ID PROTOCOL WRITE_MSG_ID WRITE_REPLY_ID READ_MSG_ID READ_REPLY_ID DSP_MAX DSP_MIN DSP_DECIMAL DSP_UNIT" },
        { "XDSP3rdPartyParameterID", XKeysDSP3rdPartyParameterID::XgetKeys(),
          "IP PORT TRANSPORT TCP_KEEP PERIODIC_READ CHECK_SUM CHECK_SUM_START CHECK_SUM_LENGTH WRITE_ENABLE READ_ENABLE STRING_FORMAT VALUE_FORMAT DSP_MAX DSP_MIN DSP_DECIMAL DSP_UNIT START_TYPE START_RAW END_TYPE END_RAW WRITE_RAW WRITE_VALUE_START WRITE_VALUE_LENGTH READ_RAW READ_RESULT_RAW READ_RESULT_VALUE_START READ_RESULT_VALUE_LENGTH" },
        { "XDeviceGenericParameterID", XKeysDeviceGenericParameterID::XgetKeys(), "T V" },
    };

    // Walks the groups one by one; the row name in the messages tells which list differs.
    for (const auto& g : groups)
    {
        juce::StringArray bare;
        // The blank is the only separator and the empty last argument turns quote handling off.
        // Two blanks in a row would yield an empty token and upset the count, so names must be
        // parted by exactly one.
        bare.addTokens (g.expected, " ", "");
        // A differing count ends the whole test here, which keeps one missing key from reporting
        // each later position as wrong. The groups after it are then not checked in that run.
        ASSERT_EQ (g.keys.size(), bare.size()) << g.name;
        for (int i = 0; i < bare.size(); ++i)
        {
            const auto expected = keyText (bare[i]);
            EXPECT_EQ (g.keys[i], expected) << g.name << " #" << i;
            // Compares the raw UTF-8 as well. The expected keys are plain ASCII, so the character
            // count equals the byte count, and the extra one takes in the terminating zero; a key
            // with additional text at its end would therefore differ.
            EXPECT_EQ (std::memcmp (g.keys[i].toRawUTF8(), expected.toRawUTF8(), (size_t) expected.length() + 1), 0) << g.name;
        }
    }
}

TEST (XAttributeKeys, shared_keys_are_identical_and_fragments_build_run_time_keys)
{
    // One blank, the four letters of NAME, the equals sign and the quote make 7 characters.
    EXPECT_EQ (XKeysNamedComponent::NAME.length(), 7);
    // The key already opens the quote, so a writer adds just the value and the closing part.
    EXPECT_EQ (XKeysNamedComponent::NAME + "Amp 1" + XKEY_VALUE_END, " NAME=\"Amp 1\"");
    // The 11 characters of BUTTON_TEXT plus the same three delimiters give 14.
    EXPECT_EQ (XKeysControlButtonComponent::BUTTON_TEXT.length(), 14);

    // A key several classes write gives the same bytes from each group.
    EXPECT_EQ (XKeysControlButtonComponent::REVERSE, XKeysControlLedComponent::REVERSE);
    // Together with the comparisons before and after it, this forms a chain: equality carries
    // over, so all four groups are tied to one REVERSE text.
    EXPECT_EQ (XKeysControlLedComponent::REVERSE, XKeysControlKelpoControlComponent::REVERSE);
    EXPECT_EQ (XKeysControlKelpoControlComponent::REVERSE, XKeysControlMiniButtonComponent::REVERSE);
    EXPECT_EQ (XKeysControlMeterComponent::LED_COLOR, XKeysControlLedComponent::LED_COLOR);
    EXPECT_EQ (XKeysDSPGenericParameterID::DSP_MAX, XKeysDSP3rdPartyParameterID::DSP_MAX);

    // Link bend points: " P" + index + "X=\"" — the fragments carry no leading blank.
    EXPECT_EQ (XKeysLink::X_FRAGMENT, "X=\"");
    EXPECT_EQ (XKeysLink::Y_FRAGMENT, "Y=\"");
    EXPECT_EQ (XKeysLink::P_FRAGMENT, " P");
    // The index goes between two fragments: P_FRAGMENT brings the only blank, and Y_FRAGMENT
    // brings the equals sign and opening quote.
    EXPECT_EQ (XKeysLink::P_FRAGMENT + juce::String (3) + XKeysLink::Y_FRAGMENT, " P3Y=\"");

    // Module user labels: " U_IN_" + type + "=\"".
    EXPECT_EQ (XKeysModuleConnectivityComponent::U_IN_FRAGMENT + juce::String (17) + "=\"", " U_IN_17=\"");
    EXPECT_EQ (XKeysModuleConnectivityComponent::U_OUT_FRAGMENT, " U_OUT_");

    // Dynamic names: blank + "DYN_NAME_" + index + "=\"".
    EXPECT_EQ (XKEY_BLANK + "DYN_NAME_" + juce::String (2) + XKEY_EQUALS_QUOTE, " DYN_NAME_2=\"");
    EXPECT_EQ (XKEY_PARAMETER_VALUE_END, "\"");
}

TEST (XCharacterConstants, texts_verbatim)
{
    // The expected text also serves as the failure label, so rows need no separate name.
    struct Case { const juce::String& value; const char* expected; };
    // Rows that look alike differ on purpose: XCHARS_HEX_BYTES is XCHARS_HEX plus a blank, and
    // XSTR_ESCAPED_CR is a backslash followed by the letter r, whereas XSTR_CARRIAGE_RETURN is a
    // single control character.
    const Case cases[] = {
        { XCHARS_INTEGER, "0123456789-" },
        { XCHARS_DECIMAL, "0123456789.-" },
        { XCHARS_HEX, "0123456789AaBbCcDdEeFf" },
        { XCHARS_HEX_BYTES, "0123456789AaBbCcDdEeFf " },
        { XCHARS_MAC_SEPARATORS, ":-" },
        { XCHARS_DIGITS, "0123456789" },
        { XCHARS_MINUS, "-" },
        { XCHARS_DECIMAL_POINT, "." },
        { XCHARS_HOST_NAME, "ABCDEFGHIJKLMONPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-0123456789" },
        { XCHARS_FORBIDDEN_IN_NAME, "=\" " },
        { XCHARS_VERSION_SEPARATORS, " .-_" },
        { XCHARS_NUMBER_INPUT, "+-0123456789" },
        { XSTR_EMPTY, "" },
        { XSTR_ZERO, "0" },
        { XSTR_ONE, "1" },
        { XSTR_TRUE, "TRUE" },
        { XSTR_FILE_HASH, "FILE_HASH" },
        { XSTR_HASH_PLACEHOLDER, "                                " },
        { XSTR_DATE_TIME_FORMAT, "%Y-%m-%d %H:%M:%S" },
        { XSTR_TARGET_DATA_BLOCK, "/D_B" },
        { XSTR_TARGET_CONTROL, "/CTL" },
        { XSTR_CARRIAGE_RETURN, "\r" },
        { XSTR_ESCAPED_CR, "\\r" },
        { XXML_BLANK, " " },
        { XXML_EQUALS, "=" },
        { XXML_QUOTE, "\"" },
        { XXML_NEW_LINE, "\n" },
        { XXML_OPEN, "<" },
        { XXML_CLOSE, ">" },
        { XXML_OPEN_END, "</" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.value, juce::String (c.expected)) << c.expected;

    // The placeholder consists of blanks, which are hard to count by eye in the row above, so its
    // length is checked separately.
    EXPECT_EQ (XSTR_HASH_PLACEHOLDER.length(), 32);
    EXPECT_EQ (XXML_ESCAPE_CHARACTERS, juce::StringArray ({ "&", "\"", "'", "<", ">" }));
    // Entries pair up by index with the characters above: "<" and "&lt;" both stand at 3. The
    // ampersand comes first, which matters to code that replaces in list order; handled last, it
    // would turn "&lt;" into "&amp;lt;".
    EXPECT_EQ (XXML_ESCAPE_ENTITIES, juce::StringArray ({ "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" }));
    EXPECT_EQ (XEXCLUDED_LOCAL_ADDRESSES, juce::StringArray ({ "127.0.0.1", "0.0.0.0" }));
}

TEST (XCharacterConstants, host_name_set_holds_each_letter_once)
{
    // Covers the capital letters only; lower-case letters, digits and the hyphen are checked by
    // the literal in the previous test.
    for (juce::juce_wchar c = 'A'; c <= 'Z'; ++c)
    {
        // Equal first and last positions rule out a duplicate, but they are also equal, at -1, for
        // a letter that is absent. The next check closes that gap.
        EXPECT_EQ (XCHARS_HOST_NAME.indexOfChar (c), XCHARS_HOST_NAME.lastIndexOfChar (c)) << (char) c;
        EXPECT_GE (XCHARS_HOST_NAME.indexOfChar (c), 0) << (char) c;
    }
    // The set runs M, O, N, P, so it is not strictly alphabetical, and code must not work out a
    // letter's position from its character code.
    EXPECT_LT (XCHARS_HOST_NAME.indexOfChar ('O'), XCHARS_HOST_NAME.indexOfChar ('N'));
    // These accessors are read without any setup, so the test fixes that their lists start out
    // empty.
    EXPECT_TRUE (XgetBooleanComboTexts().isEmpty());
    EXPECT_TRUE (XgetBooleanComboIds().isEmpty());
    EXPECT_TRUE (XgetColourComboTexts().isEmpty());
    EXPECT_TRUE (XgetColourComboIds().isEmpty());
    EXPECT_TRUE (XgetModalDialogResultListeners().isEmpty());
}
