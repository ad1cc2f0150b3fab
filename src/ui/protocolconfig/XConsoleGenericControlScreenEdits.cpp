/*
 * Takes the user's edits on the generic control screen into a working copy of a parameter ID and,
 * on acceptance, copies that into the real one. Combo box changes and editor events write to
 * `working`; refused input raises a warning box or is dropped, and the shown texts are then
 * refreshed. Key values pass between text and storage by their type code, with XformatKeyValue and
 * XreadKeyValue as the two directions. Rows, key parameters and stored key values share one index,
 * so a row number addresses all three. XapplyWorkingCopy is the step that writes to parameterId.
 */
#include "core/util/XUtility.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "panels/XControlBaseComponent.h"
#include "protocols/generic/XGenericXml.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/XConsoleGenericControlScreen.h"
#include <cmath>
#include <limits>

namespace
{
    using Store = XDeviceGenericParameterID;

    void warnConsoleGenericControlScreenEdits (int messageId)
    {
        XshowWarningOkCancelBox (XgetMessageText (messageId));
    }

    // An unsigned decimal: leading blanks, an optional '+', digits up to the
    // first other character; stops at the largest 64-bit value. False for a
    // leading '-' with digits (below the range).
    bool readUnsigned64 (const juce::String& text, juce::uint64& value)
    {
        auto p = text.getCharPointer();
        while (! p.isEmpty() && p.isWhitespace())
            ++p;
        bool negative = false;
        // One sign at most is consumed, so "+-5" stops at the '-' and gives 0.
        if (*p == '-' || *p == '+')
            negative = *p++ == '-';
        juce::uint64 result = 0;
        bool digits = false;
        for (; *p >= '0' && *p <= '9'; ++p)
        {
            digits = true;
            const auto digit = (juce::uint64) (*p - '0');
            // Tested before multiplying, since unsigned arithmetic would wrap. After
            // 1844674407370955161, digit 5 passes and gives exactly the maximum,
            // 18446744073709551615; for digit 6 the limit drops to 1844674407370955160, so the
            // result saturates. A saturated result exceeds the limit for every further digit and
            // stays there.
            if (result > (std::numeric_limits<juce::uint64>::max() - digit) / 10)
                result = std::numeric_limits<juce::uint64>::max();
            else
                result = result * 10 + digit;
        }
        // "-0" passes as 0, and text without digits also ends as 0 with true, so a caller can't
        // tell it from a typed zero. On failure `value` is left alone.
        if (negative && digits && result != 0)
            return false;
        value = result;
        return true;
    }

    // The range of the sized integer types, by code.
    bool integerRange (int valueType, juce::int64& low, juce::int64& high)
    {
        // X_UINT64 and X_INT64 fall to the default: the upper bound of the first does not fit a
        // juce::int64, and the second spans the whole type, so there is nothing to check.
        // X_UINT32's bound does fit, which lets one signed pair serve all six types.
        switch (valueType)
        {
            case Store::X_UINT8:  low = 0; high = 255; return true;
            case Store::X_UINT16: low = 0; high = 65535; return true;
            case Store::X_UINT32: low = 0; high = 4294967295LL; return true;
            case Store::X_INT8:   low = -128; high = 127; return true;
            case Store::X_INT16:  low = -32768; high = 32767; return true;
            case Store::X_INT32:  low = std::numeric_limits<juce::int32>::min(); high = std::numeric_limits<juce::int32>::max(); return true;
            default: return false;
        }
    }

    // A store that appends a value's bytes as they are, type and slot kept.
    struct RawStore : Store
    {
        void append (const Store& from, int index)
        {
            // The four arguments describe one value of `from`: type, position of its bytes, their
            // length and the slot they occupy. Nothing is converted, so xcommitRow can carry over
            // values without handling each type.
            xappendValue (from.XgetValueType (index), from.XgetValuePosition (index), from.XgetValueLength (index),
                          from.XgetValueSlotSize (index));
        }
    };

    // The definition check's message for a number outside the type's range.
    juce::String rangeMessage (int valueType, const juce::String& number)
    {
        // A temporary definition that has just the type is enough to produce the wording. The
        // validation result is ignored, as the caller has already found the number out of range.
        XGenericParamDefinition definition;
        definition.XsetValueType (valueType);
        juce::String message;
        definition.XvalidateValue (number, message);
        return message;
    }
}

// --- key values ------------------------------------------------------------------------------------

juce::String XConsoleGenericControlScreen::XformatKeyValue (const XDSPGenericParameterID& id, int index, int valueType)
{
    // A getter that returns false gives an empty text. Its local v is not read in that case, which
    // matters because v starts uninitialised. An unlisted type code gives an empty text too.
    switch (valueType)
    {
        case Store::X_BINARY:
        {
            const juce::uint8* bytes = nullptr;
            int length = 0;
            if (! id.XgetKeyBytesValue (index, bytes, length))
                return {};
            juce::String text;
            // Two lower-case hex digits per byte with a blank after each but the last: bytes 10
            // and 255 give "0a ff". A length of 0 gives an empty text.
            for (int i = 0; i < length; ++i)
                text << juce::String::formatted (i + 1 < length ? "%02x " : "%02x", (unsigned) bytes[i]);
            return text;
        }
        case Store::X_UINT8:  { juce::uint8 v;  return id.XgetKeyUInt8Value (index, v) ? juce::String ((unsigned) v) : juce::String(); }
        case Store::X_UINT16: { juce::uint16 v; return id.XgetKeyUInt16Value (index, v) ? juce::String ((unsigned) v) : juce::String(); }
        case Store::X_UINT32: { juce::uint32 v; return id.XgetKeyUInt32Value (index, v) ? juce::String (v) : juce::String(); }
        case Store::X_UINT64: { juce::uint64 v; return id.XgetKeyUInt64Value (index, v) ? juce::String (v) : juce::String(); }
        case Store::X_INT8:   { juce::int8 v;   return id.XgetKeyInt8Value (index, v) ? juce::String ((int) v) : juce::String(); }
        case Store::X_INT16:  { juce::int16 v;  return id.XgetKeyInt16Value (index, v) ? juce::String ((int) v) : juce::String(); }
        case Store::X_INT32:  { juce::int32 v;  return id.XgetKeyInt32Value (index, v) ? juce::String (v) : juce::String(); }
        case Store::X_INT64:  { juce::int64 v;  return id.XgetKeyInt64Value (index, v) ? juce::String (v) : juce::String(); }
        case Store::X_DOUBLE: { double v;       return id.XgetKeyDoubleValue (index, v) ? juce::String (v) : juce::String(); }
        // Shown as a number to match XreadKeyValue, which parses an integer and takes non-zero as
        // true.
        case Store::X_BOOL:   { bool v;         return id.XgetKeyBoolValue (index, v) ? juce::String (v ? "1" : "0") : juce::String(); }
        case Store::X_STRING: { juce::String v; return id.XgetKeyStringValue (index, v) ? v : juce::String(); }
        case Store::X_FLOAT:  { float v;        return id.XgetKeyFloatValue (index, v) ? juce::String (v) : juce::String(); }
        default: return {};
    }
}

// Converts the text to valueType and stores it at index. False means the text was refused, message
// was set and id was not touched. True does not prove that a value was stored: binary text without
// bytes and an unlisted type return true with id as it was. xcommitRow makes sure that index holds
// a value of this type before it calls.
bool XConsoleGenericControlScreen::XreadKeyValue (XDSPGenericParameterID& id, int index, int valueType,
                                                  const juce::String& text, juce::String& message)
{
    juce::int64 low = 0, high = 0;
    if (integerRange (valueType, low, high))
    {
        // Compared in 64 bits ahead of the narrowing casts, which would change the number: 300
        // cast to juce::uint8 is 44. For X_UINT8 the test 300 > 255 refuses it here.
        const juce::int64 value = XGenericXml::XparseInteger64 (text);
        if (value < low || value > high)
        {
            message = rangeMessage (valueType, juce::String (value));
            return false;
        }
        switch (valueType)
        {
            case Store::X_UINT8:  id.XsetKeyUInt8Value (index, (juce::uint8) value); break;
            case Store::X_UINT16: id.XsetKeyUInt16Value (index, (juce::uint16) value); break;
            case Store::X_UINT32: id.XsetKeyUInt32Value (index, (juce::uint32) value); break;
            case Store::X_INT8:   id.XsetKeyInt8Value (index, (juce::int8) value); break;
            case Store::X_INT16:  id.XsetKeyInt16Value (index, (juce::int16) value); break;
            // This is X_INT32, the one code integerRange accepts that has no case above.
            default:              id.XsetKeyInt32Value (index, (juce::int32) value); break;
        }
        return true;
    }
    switch (valueType)
    {
        case Store::X_BINARY:
        {
            const auto bytes = Store::XhexByteTextToBytes (text.trim());
            // Text that yields no bytes leaves the stored ones alone yet counts as success, so no
            // warning appears. xcommitRow has to test for this itself before it rebuilds a store.
            if (text.trim().isNotEmpty() && bytes.getSize() > 0)
                id.XsetKeyBytesValue (index, bytes.getData(), (int) bytes.getSize());
            return true;
        }
        case Store::X_UINT64:
        {
            juce::uint64 value = 0;
            if (! readUnsigned64 (text, value))
            {
                message = "Value cannot be less than 0.";
                return false;
            }
            id.XsetKeyUInt64Value (index, value);
            return true;
        }
        case Store::X_INT64: id.XsetKeyInt64Value (index, XGenericXml::XparseInteger64 (text)); return true;
        case Store::X_DOUBLE: id.XsetKeyDoubleValue (index, text.getDoubleValue()); return true;
        case Store::X_BOOL: id.XsetKeyBoolValue (index, XGenericXml::XparseInteger (text) != 0); return true;
        // Passed on untrimmed, so blanks typed at either end count as part of the string.
        case Store::X_STRING: id.XsetKeyStringValue (index, text); return true;
        case Store::X_FLOAT: id.XsetKeyFloatValue (index, (float) text.getDoubleValue()); return true;
        default: return true;
    }
}

// --- Ok --------------------------------------------------------------------------------------------

void XConsoleGenericControlScreen::XapplyWorkingCopy()
{
    if (parameterId == nullptr)
        return;
    // Copied before the control's limits are read, so that they reflect the edited range when
    // parameterId is the ID the control holds.
    parameterId->XcopyFrom (&working);
    if (control == nullptr || control->XgetBindingKind() != XControlBaseComponent::XKIND_GENERIC)
        return;
    auto* id = dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstParameterID());
    if (id == nullptr)
        return;
    bool filled = false;
    // Each limit is filled just when it still has its unset marker, so a max, min or step already
    // chosen for the control survives. An unset step becomes 1.
    if (control->XgetMax() == XControlBaseComponent::XUNSET_MAX)
    {
        control->XsetMax (id->XgetDSPMax());
        filled = true;
    }
    if (control->XgetMin() == XControlBaseComponent::XUNSET_MIN)
    {
        control->XsetMin (id->XgetDSPMin());
        filled = true;
    }
    if (control->XgetStep() == XControlBaseComponent::XUNSET_STEP)
    {
        control->XsetStep (1);
        filled = true;
    }
    if (filled)
        control->XmarkModified (true);
}

// --- lists -----------------------------------------------------------------------------------------

void XConsoleGenericControlScreen::comboBoxChanged (juce::ComboBox* box)
{
    bool changed = false;
    // JUCE uses ID 0 for "nothing selected", so real entries need other IDs. Decimals are shifted
    // by one (item 3 means 2 decimals), and the entries for no protocol and no message have their
    // own IDs, mapped back to 0 below.
    const int item = box->getSelectedId();
    if (box == &decimalsBox)
    {
        if (item > 0 && item - 1 != working.XgetNumberOfDecimals() && item - 1 <= 4)
            working.XsetNumberOfDecimals (item - 1, changed);
    }
    else if (box == &protocolBox)
    {
        const int protocolId = item == XNONE_PROTOCOL_ITEM ? 0 : item;
        // Choosing the current protocol again must stop here: going on would run the fill calls
        // over key and device values the user may have edited.
        if (item == 0 || protocolId == working.XgetProtocolID())
        {
            XupdateSelections();
            XupdateValueTexts();
            return;
        }
        // The ID changes first, then the protocol's description fills the values that belong to
        // it.
        working.XsetProtocolID (protocolId);
        if (protocolId == 0)
        {
            xtakeKeyParameters (nullptr);
            xsetSingleMessageEntry (XgetUIText (60));
        }
        else if (auto* protocol = xfindProtocol (protocolId))
        {
            protocol->XgetProtocolDescription().XfillKeyParameterValues (&working);
            protocol->XgetProtocolDescription().XfillDeviceParameterValues (&working.XgetDeviceValues());
            xtakeKeyParameters (protocol);
            xfillMessageLists (*protocol);
        }
        else
        {
            // Gone from the library since the list was built.
            xtakeKeyParameters (nullptr);
            xsetSingleMessageEntry (XgetUIText (60));
        }
        // Built after xtakeKeyParameters has run in whichever branch was taken, because
        // xcommitEditor uses a row's number as the index of its key parameter.
        XbuildParameterRows();
        xsizeToRows();
    }
    else
    {
        const int messageId = item == XNO_MESSAGE_ITEM ? 0 : item;
        // With nothing selected the message IDs stay as they are; only the explicit "no message"
        // entry sets one to 0.
        if (item != 0)
        {
            if (box == &writeBox)
                working.XsetWriteMessageID (messageId, changed);
            else if (box == &writeReplyBox)
                working.XsetWriteReplyMessageID (messageId, changed);
            else if (box == &readBox)
                working.XsetReadMessageID (messageId, changed);
            else if (box == &readReplyBox)
                working.XsetReadReplyMessageID (messageId, changed);
        }
    }
    XupdateSelections();
    XupdateValueTexts();
}

// --- editors ---------------------------------------------------------------------------------------

void XConsoleGenericControlScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    xcommitEditor (editor);
}

void XConsoleGenericControlScreen::textEditorFocusLost (juce::TextEditor& editor)
{
    xcommitEditor (editor);
}

void XConsoleGenericControlScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Commits nothing; the refresh replaces the typed text.
    XupdateValueTexts();
}

void XConsoleGenericControlScreen::xcommitRange (juce::TextEditor& editor)
{
    const auto text = editor.getText().trim();
    // Other text is dropped without a warning, and xcommitEditor then refreshes the editors.
    if (! XUtility::XisDecimalNumber (text))
        return;
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2. The clamp has to come before the cast,
    // since converting a double outside the range of int is undefined.
    const double rounded = std::floor (text.getDoubleValue() + 0.5);
    const int value = (int) juce::jlimit ((double) std::numeric_limits<int>::min(),
                                          (double) std::numeric_limits<int>::max(), rounded);
    bool changed = false;
    // Each limit is checked against the other one as it stands, so the order of entry matters: to
    // move from 0..10 to 20..30, the max has to be entered first.
    if (&editor == &maxEditor && ! working.XsetDSPMax (value, changed))
        warnConsoleGenericControlScreenEdits (145);   // "Max value cannot be smaller than the min value"
    else if (&editor == &minEditor && ! working.XsetDSPMin (value, changed))
        warnConsoleGenericControlScreenEdits (146);   // "Min value cannot be larger than the max value"
    if (changed)
        XupdateSelections();
}

void XConsoleGenericControlScreen::xcommitRow (int index, const juce::String& text)
{
    if (! juce::isPositiveAndBelow (index, keyParams.size()))
        return;
    const int valueType = keyParams[index]->XgetValueType();
    if (valueType <= Store::X_INVALID || valueType >= Store::X_PARAM_TYPE_MAX)
        return;
    juce::String message;
    auto& store = working.XgetKeyValues();
    // With the right type already at this index the value is overwritten in place, and a refused
    // text leaves it as it was.
    if (store.XgetValueType (index) == valueType)
    {
        if (! XreadKeyValue (working, index, valueType, text, message))
            XshowWarningOkCancelBox (message);
        return;
    }

    // The stored value has another type (an id saved against an older form of
    // the protocol) or is missing: a text the row accepts replaces it, the
    // values before it missing taken from their parameters' defaults.
    if (valueType == Store::X_BINARY && Store::XhexByteTextToBytes (text.trim()).getSize() == 0)
        return;
    // A store for the typed text alone. The default creates a value of the right type at index 0,
    // which XreadKeyValue then overwrites; another index returned means the append failed, and the
    // commit is dropped. Reading into scratch keeps a refused text away from working.
    XDSPGenericParameterID scratch;
    XGenericParamDefinition typed;
    typed.XsetValueType (valueType);
    typed.XsetDefaultValue ({});
    if (typed.XappendDefaultTo (scratch.XgetKeyValues()) != 0)
        return;
    if (! XreadKeyValue (scratch, 0, valueType, text, message))
    {
        XshowWarningOkCancelBox (message);
        return;
    }
    // Built aside and copied over when complete, so the early return in the loop leaves the
    // working values unchanged. With 1 stored value and index 3, value 0 is copied, 1 and 2 come
    // from defaults and 3 is the typed one. With 5 stored and index 1, values 0 and 2 to 4 are
    // copied around the new one.
    RawStore rebuilt;
    const int count = store.XgetValueCount();
    for (int i = 0; i < juce::jmax (count, index + 1); ++i)
    {
        if (i == index)
            rebuilt.append (scratch.XgetKeyValues(), 0);
        else if (i < count)
            rebuilt.append (store, i);
        else if (keyParams[i]->XappendDefaultTo (rebuilt) != i)
            return;
    }
    store.XcopyFrom (&rebuilt);
}

// Return and lost focus both end here. The editor's address tells which field it is, and the
// closing refresh also replaces a text that was refused.
void XConsoleGenericControlScreen::xcommitEditor (juce::TextEditor& editor)
{
    if (parameterId == nullptr)
        return;
    if (&editor == &ipEditor)
    {
        const auto text = editor.getText().trim();
        if (text.isNotEmpty())
        {
            // 0 is taken as a failed conversion, so an address that converts to 0 is refused as
            // well. An empty field is passed over without a warning.
            if (XUtility::XipAddressToUInt32 (text) != 0)
                working.XsetIPAddress (text);
            else
                warnConsoleGenericControlScreenEdits (53);   // "Invalid IP address format. Please retry."
        }
    }
    else if (&editor == &maxEditor || &editor == &minEditor)
    {
        xcommitRange (editor);
    }
    else
    {
        for (int i = 0; i < rows.size(); ++i)
            if (&rows[i]->value == &editor)
                xcommitRow (i, editor.getText());
    }
    XupdateValueTexts();
}
