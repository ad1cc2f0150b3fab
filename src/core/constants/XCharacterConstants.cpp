/*
 * Defines the shared text constants and hands out five process-wide lists by reference. The
 * constants are built during static initialisation and stay fixed, while each list is created
 * empty on the first call of its accessor and then lives until the program ends. Callers of one
 * accessor share one object, so an entry added by one is seen by the others.
 */
#include "core/constants/XCharacterConstants.h"

const juce::String XCHARS_INTEGER = "0123456789-";
const juce::String XCHARS_DECIMAL = "0123456789.-";
const juce::String XCHARS_HEX = "0123456789AaBbCcDdEeFf";
const juce::String XCHARS_HEX_BYTES = "0123456789AaBbCcDdEeFf ";
const juce::String XCHARS_MAC_SEPARATORS = ":-";
const juce::String XCHARS_DIGITS = "0123456789";
const juce::String XCHARS_MINUS = "-";
const juce::String XCHARS_DECIMAL_POINT = ".";
const juce::String XCHARS_HOST_NAME = "ABCDEFGHIJKLMONPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-0123456789";
const juce::String XCHARS_FORBIDDEN_IN_NAME = "=\" ";
const juce::String XCHARS_VERSION_SEPARATORS = " .-_";
const juce::String XCHARS_NUMBER_INPUT = "+-0123456789";

const juce::String XSTR_EMPTY;
const juce::String XSTR_ZERO = "0";
const juce::String XSTR_ONE = "1";
const juce::String XSTR_TRUE = "TRUE";
const juce::String XSTR_FILE_HASH = "FILE_HASH";
const juce::String XSTR_HASH_PLACEHOLDER = juce::String::repeatedString (" ", 32);
const juce::String XSTR_DATE_TIME_FORMAT = "%Y-%m-%d %H:%M:%S";

const juce::String XSTR_TARGET_DATA_BLOCK = "/D_B";
const juce::String XSTR_TARGET_CONTROL = "/CTL";

const juce::String XSTR_CARRIAGE_RETURN = "\r";
const juce::String XSTR_ESCAPED_CR = "\\r";

const juce::String XXML_BLANK = " ";
const juce::String XXML_EQUALS = "=";
const juce::String XXML_QUOTE = "\"";
const juce::String XXML_NEW_LINE = "\n";
const juce::String XXML_OPEN = "<";
const juce::String XXML_CLOSE = ">";
const juce::String XXML_OPEN_END = "</";

// The ampersand has to stay first for replacement in list order: handled after "<", it would turn
// the fresh "&lt;" into "&amp;lt;". Change both lists together, because index is their only link.
const juce::StringArray XXML_ESCAPE_CHARACTERS { "&", "\"", "'", "<", ">" };
const juce::StringArray XXML_ESCAPE_ENTITIES { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" };

const juce::StringArray XEXCLUDED_LOCAL_ADDRESSES { "127.0.0.1", "0.0.0.0" };

juce::StringArray& XgetBooleanComboTexts()
{
    static juce::StringArray list;
    return list;
}

juce::Array<int>& XgetBooleanComboIds()
{
    static juce::Array<int> list;
    return list;
}

juce::StringArray& XgetColourComboTexts()
{
    static juce::StringArray list;
    return list;
}

juce::Array<int>& XgetColourComboIds()
{
    static juce::Array<int> list;
    return list;
}

// The array stores plain pointers, so clearing it destroys no listener, and a listener must be
// taken out before it is destroyed.
juce::Array<XModalDialogResultListener*>& XgetModalDialogResultListeners()
{
    static juce::Array<XModalDialogResultListener*> list;
    return list;
}
