/*
 * Turns the loosely typed values of the engine's tables into C++ types, and turns results back
 * into the texts that get reported. Stored settings are fetched from a module by a packed integer
 * key and go through the same conversions as live inputs. XStep wraps the tables of one processing
 * step by reference: its take methods read a buffer, compare it with a last value that the caller
 * owns, and report only when the two differ. Keys are reported as pointers, so the caller's key
 * strings must outlive the use of the key list.
 */
#include "controllogic/modules/XCTLRuntimeValues.h"
#include "core/util/XUtility.h"
#include "records/XDSPTargetPath.h"
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>

namespace
{
    // Packs type, channel and parameter into one integer; bits 8 to 15 stay 0 for aux. Type 9,
    // channel 255, parameter 1 gives 0x09ff0001. The shifts are done unsigned so that a type of
    // 128 or more does not shift into the sign bit.
    int storedKey (int moduleType, int channel, int parameter)
    {
        return (int) (((juce::uint32) (moduleType & 0xff) << 24) | ((juce::uint32) (channel & 0xff) << 16)
                      | (juce::uint32) (parameter & 0xff));
    }

    const juce::var& voidValue()
    {
        // Static, so that XvalueAt can hand out a reference that stays valid after the call.
        static const juce::var none;
        return none;
    }

    // Room for the longest fixed-point text of a double (309 integer digits)
    // with ten decimals, a sign and twenty blanks.
    constexpr size_t kTextRoom = 400;
}

// --- key texts and stored values ------------------------------------------------------------------

juce::String XCTLRuntimeValues::XkeyText (XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
{
    return XcreateDSPParameterID (XDSP_CONTROL_PROCESSOR, module.XgetModuleDefinitionName(), module.XgetComponentID(),
                                  (juce::uint8) moduleType, (juce::uint8) channel, 0, (juce::uint8) parameter);
}

std::vector<juce::String> XCTLRuntimeValues::XchannelKeys (XCTLCompilableComponent& module, int count, int parameter)
{
    std::vector<juce::String> keys;
    // The count is raised to 0 before the cast, since a negative one would become a huge size. The
    // loop then adds nothing and the list is empty.
    keys.reserve ((size_t) juce::jmax (0, count));
    for (int i = 0; i < count; ++i)
        keys.push_back (XkeyText (module, XREPORTED, i, parameter));
    return keys;
}

juce::var XCTLRuntimeValues::XstoredValue (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
{
    juce::var value;
    // A missing entry gives a void value, which the conversions below turn into false, 0 or 0.0,
    // so callers need no separate test for it.
    if (! module.XgetCurrentValueByKey (storedKey (moduleType, channel, parameter), value))
        return {};
    return value;
}

bool XCTLRuntimeValues::XstoredBool (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
{
    return XtoBool (XstoredValue (module, moduleType, channel, parameter));
}

int XCTLRuntimeValues::XstoredInt (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
{
    return XtoInt (XstoredValue (module, moduleType, channel, parameter));
}

double XCTLRuntimeValues::XstoredDouble (const XCTLCompilableComponent& module, int moduleType, int channel, int parameter)
{
    return XtoDouble (XstoredValue (module, moduleType, channel, parameter));
}

juce::MemoryBlock XCTLRuntimeValues::XstoredBytes (const XCTLCompilableComponent& module, int moduleType, int channel,
                                                   int parameter)
{
    const auto value = XstoredValue (module, moduleType, channel, parameter);
    // The pointer is null for a value that holds no binary data; otherwise the caller gets its own
    // copy of the block.
    if (auto* block = value.getBinaryData())
        return *block;
    return {};
}

// --- conversions of values ---------------------------------------------------------------------------

bool XCTLRuntimeValues::XtoBool (const juce::var& value)
{
    if (value.isBool())
        return (bool) value;
    if (value.isInt() || value.isInt64())
        return (juce::int64) value != 0;
    if (value.isDouble())
        return (double) value != 0.0;
    if (value.isString())
    {
        // The framework's reading of a text, without its integer overflow.
        const auto text = value.toString();
        const auto trimmed = text.trim();
        // The text "12" is true and "0" is false. "0.5" is false as well, because only its leading
        // integer counts, whereas the double 0.5 is true.
        return XUtility::XreadLeadingInteger (text) != 0 || trimmed.equalsIgnoreCase ("true")
               || trimmed.equalsIgnoreCase ("yes");
    }
    return false;
}

int XCTLRuntimeValues::XtoInt (const juce::var& value)
{
    if (value.isBool() || value.isInt())
        return (int) value;
    // Limited while still 64 bits wide, so 3000000000 becomes 2147483647 instead of wrapping to a
    // negative number.
    if (value.isInt64())
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), (juce::int64) value);
    if (value.isDouble())
        return XtruncateToInt ((double) value);
    if (value.isString())
        return XUtility::XreadLeadingInteger (value.toString());
    return 0;
}

double XCTLRuntimeValues::XtoDouble (const juce::var& value)
{
    if (value.isDouble() || value.isInt() || value.isInt64() || value.isBool())
        return (double) value;
    if (value.isString())
        return XUtility::XreadLeadingDouble (value.toString());
    return 0.0;
}

int XCTLRuntimeValues::XtruncateToInt (double value)
{
    // NaN has to be caught first: it compares false with both limits and would reach the cast,
    // which is undefined for it. In-range values lose their fraction, so -2.9 gives -2.
    if (std::isnan (value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return (int) value;
}

juce::uint32 XCTLRuntimeValues::XtruncateToUnsigned (double value)
{
    if (std::isnan (value) || value <= 0.0)
        return 0;
    // The largest unsigned value is exact as a double, so whatever passes this test fits the cast;
    // 0.9 gives 0.
    if (value >= 4294967295.0)
        return std::numeric_limits<juce::uint32>::max();
    return (juce::uint32) value;
}

float XCTLRuntimeValues::XroundToFloat (double value)
{
    constexpr double largest = (double) std::numeric_limits<float>::max();
    // Half a unit in the last place above the largest float rounds to infinity.
    constexpr double overflow = largest + 0x1p103;
    // Casting a finite double beyond the float range is undefined in C++, so the rounding is done
    // by hand here. 3.4028235e38 lies just above the largest float but below the overflow point
    // and gives the largest float; 1e39 gives infinity. NaN and infinities skip this branch and
    // convert directly.
    if (std::isfinite (value) && std::abs (value) > largest)
    {
        const float limit = std::abs (value) >= overflow ? std::numeric_limits<float>::infinity()
                                                         : std::numeric_limits<float>::max();
        return value < 0 ? -limit : limit;
    }
    return (float) value;
}

// --- parameter-write texts -----------------------------------------------------------------------------

bool XCTLRuntimeValues::XreadBool (const juce::String& text)
{
    // Stricter than XtoBool: "true", "yes" and "2" all read as false here.
    return text == "1";
}

int XCTLRuntimeValues::XreadInt (const juce::String& text)
{
    return XUtility::XreadLeadingInteger (text);
}

double XCTLRuntimeValues::XreadDouble (const juce::String& text)
{
    return XUtility::XreadLeadingDouble (text);
}

juce::MemoryBlock XCTLRuntimeValues::XreadBytes (const juce::String& text)
{
    juce::MemoryBlock block;
    block.loadFromHexString (text);
    return block;
}

bool XCTLRuntimeValues::XacceptsChannel (int channel, int count, bool perChannel)
{
    // Channel 255 is decided before the range test, so a per-channel parameter refuses it whatever
    // the count. With a count of 4, channel 3 is accepted and channel 4 is not.
    if (channel == XMODULE_CHANNEL)
        return ! perChannel;
    return channel >= 0 && channel < count;
}

bool XCTLRuntimeValues::XsameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

// --- report texts ----------------------------------------------------------------------------------------

juce::String XCTLRuntimeValues::XlogicText (bool value)
{
    return value ? "1" : "0";
}

juce::String XCTLRuntimeValues::XnumberText (double value)
{
    char text[64];
    // Unlike printf, to_chars ignores the locale, so the decimal separator is a point everywhere.
    // It writes no terminator, which is why the length is passed on below.
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 6);
    return juce::String (text, (size_t) (result.ptr - text));
}

juce::String XCTLRuntimeValues::XintegerText (juce::int64 value)
{
    return juce::String (value);
}

juce::String XCTLRuntimeValues::XbytesText (const juce::MemoryBlock& bytes)
{
    // Not XmemoryBlockToHexString: that one puts a blank between the bytes.
    // Two lower-case digits a byte (the framework's toHexString without
    // blanks), copied as pairs from a table of the 256 bytes' digits straight
    // into the text's storage: the framework's writer encodes every digit as
    // a character of its own, and a report of byte streams writes thousands.
    static const auto pairs = []
    {
        std::array<char, 512> table {};
        const char* digits = "0123456789abcdef";
        for (size_t b = 0; b < 256; ++b)
        {
            // Byte 0xa5 puts 'a' at index 330 and '5' at index 331, so a byte's pair starts at
            // twice its value.
            table[2 * b] = digits[b >> 4];
            table[2 * b + 1] = digits[b & 15];
        }
        return table;
    }();

    const size_t size = bytes.getSize();
    if (size == 0)
        return {};
    juce::String text;
    // Two characters a byte plus the terminator. The address is fetched only after this call,
    // because reserving room can move the text's storage.
    text.preallocateBytes (2 * size + 1);
    char* out = text.getCharPointer().getAddress();
    const auto* in = static_cast<const juce::uint8*> (bytes.getData());
    for (size_t i = 0; i < size; ++i)
        std::memcpy (out + 2 * i, pairs.data() + 2 * (size_t) in[i], 2);
    // The digits were copied in raw, so the text has no end until this zero is written.
    out[2 * size] = 0;
    return text;
}

juce::String XCTLRuntimeValues::XfixedText (double value, int decimals)
{
    return juce::String (XpaddedFixed (value, decimals, 0, false));
}

std::string XCTLRuntimeValues::XpaddedFixed (double value, int decimals, int width, bool leftJustify)
{
    char text[kTextRoom];
    // Limiting the decimals to 10 is what keeps every finite double within kTextRoom: 309 digits,
    // a sign, a point and ten decimals make 321 characters.
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed,
                                       juce::jlimit (0, 10, decimals));
    std::string number (text, result.ptr);
    const auto wanted = (size_t) juce::jlimit (0, 20, width);
    // The test also keeps the unsigned subtraction below from wrapping. 3.14159 with two decimals
    // and width 6 gives "3.14" and two blanks, placed in front unless left-justified.
    if (number.size() < wanted)
    {
        const std::string blanks (wanted - number.size(), ' ');
        number = leftJustify ? number + blanks : blanks + number;
    }
    return number;
}

// --- one step's tables ------------------------------------------------------------------------------------

const juce::var& XCTLRuntimeValues::XStep::XvalueAt (int buffer) const
{
    return juce::isPositiveAndBelow (buffer, xvalues.size()) ? xvalues.getReference (buffer) : voidValue();
}

void XCTLRuntimeValues::XStep::Xwrite (int buffer, juce::var value)
{
    // All three tables are checked before the first one changes, so a write lands in each of them
    // or in none. The -1 from XoutputBuffer ends here without effect.
    if (! juce::isPositiveAndBelow (buffer, xvalues.size()) || ! juce::isPositiveAndBelow (buffer, xvalid.size())
        || ! juce::isPositiveAndBelow (buffer, xupdated.size()))
        return;
    xvalues.getReference (buffer) = std::move (value);
    xvalid.getReference (buffer) = 1;
    xupdated.getReference (buffer) = 1;
}

void XCTLRuntimeValues::XStep::Xreport (const juce::String& key, const juce::String& text)
{
    // Only the key's address is kept, while the text goes in as a value. Both lists grow together,
    // so a key and its text share an index as long as entries are added only in pairs.
    xkeys.add (&key);
    xtexts.add (text);
}

double XCTLRuntimeValues::XStep::XtakeNumber (int buffer, double& last, const juce::String& key, int decimals)
{
    const double value = XnumberAt (buffer);
    // With 0.5 kept and 0.75 at the buffer, 0.75 is kept and reported, and the same value in the
    // next step reports nothing. Validity is not tested here, so a caller that cares checks
    // XisValid first.
    if (value != last)
    {
        last = value;
        Xreport (key, decimals >= 0 ? XfixedText (value, decimals) : XnumberText (value));
    }
    return value;
}

bool XCTLRuntimeValues::XStep::XtakeLogic (int buffer, juce::uint8& last, const juce::String& key)
{
    const bool state = XlogicAt (buffer);
    // The kept byte is compared as a logic state, so any non-zero value in it counts as true.
    if (state != (last != 0))
    {
        last = state ? 1 : 0;
        Xreport (key, XlogicText (state));
    }
    return state;
}

const juce::MemoryBlock* XCTLRuntimeValues::XStep::XtakeBytes (int buffer, juce::MemoryBlock& last, const juce::String& key)
{
    const auto* bytes = XbytesAt (buffer);
    // A value without a byte stream leaves the kept block as it was. The returned pointer leads
    // into the table's own value, so it must not be used after that buffer is written.
    if (bytes == nullptr || XsameBytes (*bytes, last))
        return bytes;
    // An empty block is copied by resetting: the framework's copy hands its
    // null data to memcpy.
    if (bytes->isEmpty())
        last.reset();
    else
        last = *bytes;
    Xreport (key, XbytesText (*bytes));
    return bytes;
}

int XCTLRuntimeValues::XStep::XinputBuffer (const XCTLCompilableComponent& module, int index)
{
    return module.XgetInputBuffer (index);
}

int XCTLRuntimeValues::XStep::XoutputBuffer (const XCTLCompilableComponent& module, int index)
{
    // Checked before the module is asked, so an index past the output buffers never reaches
    // XgetOutputBuffer.
    return juce::isPositiveAndBelow (index, XCTLCompilableComponent::XMAX_BUFFERS) ? module.XgetOutputBuffer (index) : -1;
}
