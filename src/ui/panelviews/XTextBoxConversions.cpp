/*
 * Translates between the text in an entry box and the value stored for it. XconvertTypedText goes
 * from text to value and answers with an XEntry that is either accepted with a value or refused
 * with a message number. XgetShownText goes the other way and may change the caller's hexDisplay
 * flag, so the flag has to be read again after the call. XcanSwitchToText tells whether leaving
 * the hex display is possible for the present content.
 */
#include "ui/panelviews/XTextBoxConversions.h"
#include "core/util/XUtility.h"

namespace XTextBoxConversions
{
    namespace
    {
        XEntry accepted (const juce::var& value)
        {
            XEntry entry;
            entry.accepted = true;
            entry.value = value;
            return entry;
        }

        XEntry refused (int messageId)
        {
            XEntry entry;
            entry.messageId = messageId;
            return entry;
        }

        bool tooLong (const juce::String& text, int maxLength)
        {
            // A maxLength of 0 or less means no limit. The length is counted in characters, not in
            // bytes.
            return maxLength > 0 && text.length() > maxLength;
        }

        juce::String bytesAsText (const juce::MemoryBlock& bytes)
        {
            return XUtility::XtextFromDeviceBytes (bytes.getData(), bytes.getSize());
        }
    }

    bool XhasSwitch (int hexConversion)
    {
        return hexConversion == 1 || hexConversion == 2;
    }

    juce::MemoryBlock XparseHexBytes (const juce::String& text)
    {
        juce::var value;
        XUtility::XconvertStringToVar (value, 4, text);
        // Text that does not convert to binary data gives an empty block.
        return XgetStoredBytes (value);
    }

    juce::MemoryBlock XgetStoredBytes (const juce::var& stored)
    {
        if (const auto* block = stored.getBinaryData())
            return juce::MemoryBlock (*block);
        return {};
    }

    XEntry XconvertTypedText (const juce::String& text, int valueKind, int hexConversion, bool hexDisplay, int maxLength)
    {
        switch (valueKind)
        {
            case XTEXT:
                // Hex digits typed for a text value are decoded first, so the stored value is the
                // text they stand for.
                if (hexConversion != 0 && hexDisplay)
                    return accepted (bytesAsText (XparseHexBytes (text)));
                if (tooLong (text, maxLength))
                    return refused (XTOO_LONG_MESSAGE);
                return accepted (text);

            case XINTEGER:
                return accepted (XUtility::XreadLeadingInteger (text));

            case XDECIMAL:
                return accepted (XUtility::XreadLeadingDouble (text));

            case XPERCENTAGE:
            {
                const double number = XUtility::XreadLeadingDouble (text);
                // Written as a negated range test so that NaN is refused too.
                if (! (number >= 0.0 && number <= 100.0))
                    return refused (XPERCENTAGE_MESSAGE);
                // Cuts to one decimal without rounding: 12.39 becomes 123.9, then 123, and is
                // stored as 12.3.
                return accepted ((double) (int) (number * 10.0) / 10.0);
            }

            case XBYTES:
                if (hexConversion == 0 || hexDisplay)
                    return accepted (XparseHexBytes (text));
                if (tooLong (text, maxLength))
                    return refused (XTOO_LONG_MESSAGE);
                // Stores the UTF-8 bytes without a terminating zero. A character outside ASCII
                // takes several bytes, though the limit above counts it once.
                return accepted (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));

            case XIP_ADDRESS:
            {
                // The parsed address only serves as a check; the text is stored as typed.
                juce::uint8 address[4] {};
                if (! XUtility::XparseIPAddress (text, address))
                    return refused (XIP_ADDRESS_MESSAGE);
                return accepted (text);
            }

            default:
                return refused (0);
        }
    }

    juce::String XgetShownText (const juce::var& stored, int integerValue, int valueKind, int hexConversion, bool& hexDisplay)
    {
        switch (valueKind)
        {
            case XTEXT:
                if (XhasSwitch (hexConversion) && hexDisplay)
                    return XUtility::XstringToHexString (stored.toString());
                return stored.toString();

            case XINTEGER:
                return juce::String (integerValue);

            case XDECIMAL:
            case XPERCENTAGE:
            case XIP_ADDRESS:
                return stored.toString();

            case XBYTES:
            {
                const auto bytes = XgetStoredBytes (stored);
                // Mode 3 shows bytes as text whether printable or not. Modes 1 and 2 fall back to
                // hex for unprintable bytes and set hexDisplay, so the caller learns of the
                // change. Mode 0 shows hex and leaves the flag alone.
                if (hexConversion == 3)
                    hexDisplay = false;
                if (hexConversion != 0 && ! hexDisplay)
                {
                    if (XUtility::XisPrintableBlock (bytes) || hexConversion == 3)
                        return XUtility::XgetPrintableString (bytes);
                    hexDisplay = true;
                }
                return XUtility::XmemoryBlockToHexString (bytes);
            }

            default:
                return stored.toString();
        }
    }

    bool XcanSwitchToText (const juce::String& shownText, const juce::var& stored, int valueKind)
    {
        // A text value is judged by the hex digits now in the box, which may not be stored yet,
        // while bytes are judged by the stored value. An empty box can switch.
        if (valueKind == XTEXT)
            return shownText.trim().isEmpty()
                   || (XUtility::XisHexByteText (shownText) && XUtility::XisPrintableBlock (XparseHexBytes (shownText)));
        if (valueKind == XBYTES)
            return XUtility::XisPrintableBlock (XgetStoredBytes (stored));
        return true;
    }
}
