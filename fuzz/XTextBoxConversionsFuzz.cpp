// The conversions of the control-logic text box over arbitrary typed text
// and stored bytes: the first byte picks the value kind (0 to 5, and one
// outside), the hex switch (0 to 3) and whether hex is shown, the second the
// length limit; the rest is the text (raw bytes as a device or paste would
// give them) and, as a byte block, the stored value. Every accepted entry
// has the value form of its kind, every refusal a message; the shown text
// of stored bytes follows the switch rules.
#include "core/util/XUtility.h"
#include "ui/panelviews/XTextBoxConversions.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }

    // Equal bytes; empty blocks compared without touching their (absent) data.
    bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        return a.getSize() == b.getSize() && (a.isEmpty() || a == b);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    using namespace XTextBoxConversions;
    const int kind = data[0] % 7;   // 6: no kind
    const int conversion = (data[0] >> 3) & 3;
    bool hexDisplay = (data[0] & 0x80) != 0;
    const int maxLength = (int) (data[1] % 20) - 2;
    const juce::String text = XUtility::XtextFromDeviceBytes (data + 2, size - 2);
    const juce::MemoryBlock bytes (data + 2, size - 2);

    const auto entry = XconvertTypedText (text, kind, conversion, hexDisplay, maxLength);
    check (entry.accepted == (entry.messageId == 0) || kind == 6);
    if (entry.accepted)
    {
        switch (kind)
        {
            case XTEXT:
            case XIP_ADDRESS: check (entry.value.isString()); break;
            case XINTEGER: check (entry.value.isInt()); break;
            case XDECIMAL: check (entry.value.isDouble()); break;
            case XPERCENTAGE: check (entry.value.isDouble() && (double) entry.value >= 0.0 && (double) entry.value <= 100.0); break;
            case XBYTES: check (entry.value.isBinaryData()); break;
            default: check (false);
        }
        const bool typedAsText = kind == XTEXT ? ! (conversion != 0 && hexDisplay) : kind == XBYTES && conversion != 0 && ! hexDisplay;
        if (maxLength > 0 && typedAsText)
            check (text.length() <= maxLength);
    }

    for (const juce::var& stored : { juce::var (bytes), juce::var (text) })
    {
        bool shownHex = hexDisplay;
        const auto shown = XgetShownText (stored, (int) size, kind, conversion, shownHex);
        if (kind == XBYTES)
        {
            if (conversion == 3)
                check (! shownHex);
            if (conversion == 0 || shownHex)
                check (shown == XUtility::XmemoryBlockToHexString (XgetStoredBytes (stored)));
            // hex text read back gives the bytes again
            if (shownHex)
                check (sameBytes (XparseHexBytes (shown), XgetStoredBytes (stored)));
        }
        juce::ignoreUnused (XcanSwitchToText (shown, stored, kind));
    }
    return 0;
}
