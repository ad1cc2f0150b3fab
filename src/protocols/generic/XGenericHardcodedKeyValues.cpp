/*
 * Keeps fixed key values in four parallel lists, where one index means one entry, and moves them
 * between XML, memory and other objects. Reading turns the text of each element into typed bytes
 * and hands them to the append method, which refuses unusable entries; writing turns the bytes
 * back into text. A change to the set of entries has to touch all four lists at the same index,
 * because the getters check an index against the key number list alone.
 */
#include "protocols/generic/XGenericHardcodedKeyValues.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XGenericXml.h"

int XGenericHardcodedKeyValues::XgetHardcodedCount() const
{
    return xhardcodedKeyNumbers.size();
}

int XGenericHardcodedKeyValues::XgetHardcodedKeyNumber (int entry) const
{
    return entry >= 0 && entry < XgetHardcodedCount() ? xhardcodedKeyNumbers[entry] : -1;
}

const juce::uint8* XGenericHardcodedKeyValues::XgetHardcodedBytes (int entry) const
{
    if (entry < 0 || entry >= XgetHardcodedCount())
        return nullptr;
    // The pointer leads into the list's own block, so it holds only until the entries change.
    return static_cast<const juce::uint8*> (xhardcodedValues.getReference (entry).getData());
}

int XGenericHardcodedKeyValues::XgetHardcodedWidth (int entry) const
{
    return entry >= 0 && entry < XgetHardcodedCount() ? xhardcodedWidths[entry] : 0;
}

int XGenericHardcodedKeyValues::XgetHardcodedDataType (int entry) const
{
    return entry >= 0 && entry < XgetHardcodedCount() ? xhardcodedDataTypes[entry] : XFIELD_UNKNOWN_TYPE;
}

bool XGenericHardcodedKeyValues::XappendHardcodedValue (int keyNumber, const void* bytes, int numBytes, int dataType)
{
    if (keyNumber < 0 || bytes == nullptr || numBytes <= 0)
        return false;
    xhardcodedKeyNumbers.add (keyNumber);
    // The bytes are copied, so the caller keeps its own buffer.
    xhardcodedValues.add (juce::MemoryBlock (bytes, (size_t) numBytes));
    xhardcodedWidths.add (numBytes);
    xhardcodedDataTypes.add (dataType);
    return true;
}

void XGenericHardcodedKeyValues::xreadHardcodedValues (const juce::XmlElement& element, XWidthRule rule)
{
    for (auto* child : element.getChildIterator())
    {
        if (! XGenericXml::XisTag (*child, "HARDCODE_PARAM_ID"))
            continue;
        const int keyNumber = XGenericXml::XreadInteger (*child, "PARAM_KEY_NUM", -1);
        const int width = XGenericXml::XreadInteger (*child, "VALUE_WIDTH", -1);
        const int dataType = XGenericXml::XreadInteger (*child, "FIELD_D_TYPE", XFIELD_UNKNOWN_TYPE);
        // The data type decides how the text is read, so it has to be known before the width is
        // applied.
        auto bytes = XGenericXml::XtypedTextToBytes (child->getStringAttribute ("HARDCODED_VALUE"), dataType);

        if (rule == XWidthRule::XtextCutAtWidth && XGenericXml::XisTextType (dataType))
        {
            if (width <= 0)
                continue;
            // A cut inside a character goes back to its start: the bytes stay
            // a text the writer can give again.
            size_t cut = juce::jmin ((size_t) width, bytes.getSize());
            // With the bytes 61 c3 a9 and a width of 2, the byte at the cut is a9, a continuation
            // byte, so the cut moves back to 1 and only 61 stays. A cut at the full size has no
            // byte after it to test. If the first character does not fit, the cut reaches 0 and
            // the append below drops the entry.
            while (cut > 0 && cut < bytes.getSize() && ((juce::uint8) bytes[cut] & 0xc0) == 0x80)
                --cut;
            bytes.setSize (cut);
        }
        XappendHardcodedValue (keyNumber, bytes.getData(), (int) bytes.getSize(), dataType);
    }
}

bool XGenericHardcodedKeyValues::xwriteHardcodedValues (juce::OutputStream& stream) const
{
    for (int i = 0; i < XgetHardcodedCount(); ++i)
    {
        const auto text = XGenericXml::XbytesToTypedText (XgetHardcodedBytes (i), xhardcodedWidths[i], xhardcodedDataTypes[i]);
        if (! XGenericXml::XwriteText (stream, "\n<HARDCODE_PARAM_ID")
            || ! XGenericXml::XwriteAttribute (stream, "PARAM_KEY_NUM", juce::String (xhardcodedKeyNumbers[i]))
            || ! XGenericXml::XwriteAttribute (stream, "FIELD_D_TYPE", juce::String (xhardcodedDataTypes[i]))
            || ! XGenericXml::XwriteAttribute (stream, "HARDCODED_VALUE", XUtility::XescapeXMLText (text))
            || ! XGenericXml::XwriteAttribute (stream, "VALUE_WIDTH", juce::String (xhardcodedWidths[i]))
            || ! XGenericXml::XwriteText (stream, "></HARDCODE_PARAM_ID>"))
            return false;
    }
    return true;
}

void XGenericHardcodedKeyValues::xcopyHardcodedValuesTo (XGenericHardcodedKeyValues& target) const
{
    if (&target == this)
        return;
    // The lists are assigned whole, so entries the target had before are gone.
    target.xhardcodedKeyNumbers = xhardcodedKeyNumbers;
    target.xhardcodedValues = xhardcodedValues;
    target.xhardcodedWidths = xhardcodedWidths;
    target.xhardcodedDataTypes = xhardcodedDataTypes;
}

void XGenericHardcodedKeyValues::xclearHardcodedValues()
{
    // Without its bytes an entry is no entry: the four lists go together, so
    // that a later entry cannot pair with an earlier key number.
    xhardcodedKeyNumbers.clear();
    xhardcodedValues.clear();
    xhardcodedWidths.clear();
    xhardcodedDataTypes.clear();
}

void XGenericHardcodedKeyValues::xremoveHardcodedKey (int keyNumber)
{
    // Runs from the end because removing an entry moves the later ones down; going forward would
    // skip the one after each removal.
    for (int entry = XgetHardcodedCount(); --entry >= 0;)
    {
        if (xhardcodedKeyNumbers[entry] != keyNumber)
            continue;
        xhardcodedKeyNumbers.remove (entry);
        xhardcodedValues.remove (entry);
        xhardcodedWidths.remove (entry);
        xhardcodedDataTypes.remove (entry);
    }
}

void XGenericHardcodedKeyValues::xremoveHardcodedKeysFrom (int firstKeyNumber)
{
    // Backward for the same reason as in xremoveHardcodedKey.
    for (int entry = XgetHardcodedCount(); --entry >= 0;)
    {
        if (xhardcodedKeyNumbers[entry] < firstKeyNumber)
            continue;
        xhardcodedKeyNumbers.remove (entry);
        xhardcodedValues.remove (entry);
        xhardcodedWidths.remove (entry);
        xhardcodedDataTypes.remove (entry);
    }
}

int XGenericHardcodedKeyValues::xfindHardcodedKey (int keyNumber) const
{
    return xhardcodedKeyNumbers.indexOf (keyNumber);
}

void XGenericHardcodedKeyValues::xsetHardcodedValue (int keyNumber, const juce::MemoryBlock& bytes, int dataType)
{
    const int entry = xfindHardcodedKey (keyNumber);
    if (entry < 0)
    {
        // Added directly and not through XappendHardcodedValue, which would refuse an empty value.
        xhardcodedKeyNumbers.add (keyNumber);
        xhardcodedValues.add (bytes);
        xhardcodedWidths.add ((int) bytes.getSize());
        xhardcodedDataTypes.add (dataType);
        return;
    }
    // The key number and the position stay, so an edited entry is written where it stood before.
    // Later entries of the same key number are left alone.
    xhardcodedValues.set (entry, bytes);
    xhardcodedWidths.set (entry, (int) bytes.getSize());
    xhardcodedDataTypes.set (entry, dataType);
}

void XGenericHardcodedKeyValues::XremapHardcodedKeyNumbers (const std::map<int, int>& oldToNew)
{
    // Each entry is looked up once by its old number, so a swap works: with 1 to 2 and 2 to 1 in
    // the map, the numbers 1, 2, 3 become 2, 1, 3. Changing one pair after the other over the
    // whole list would merge them.
    for (int i = 0; i < xhardcodedKeyNumbers.size(); ++i)
    {
        const auto it = oldToNew.find (xhardcodedKeyNumbers.getUnchecked (i));
        if (it != oldToNew.end())
            xhardcodedKeyNumbers.set (i, it->second);
    }
}
