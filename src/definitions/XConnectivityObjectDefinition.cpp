#include "definitions/XConnectivityObjectDefinition.h"
#include "core/constants/XIOConstants.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"
#include <array>
#include <bitset>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
    constexpr int kMaxCountAttribute = 128;

    juce::int64 nameKey (int dimension, int index)
    {
        return (juce::int64) dimension * XConnectivityObjectDefinition::kNamedPointsPerDimension + index;
    }

    // Codes of the attribute names the IO reader asks for: the dimension index
    // of a count name, 1000 + n of "IN_n", 2000 + n of "OUT_n".
    constexpr int kInputCode = 1000;
    constexpr int kOutputCode = 2000;

    // The names by their UTF-8 bytes, so that a name and the part of a name
    // before its last '_' are looked up without building a string. The views
    // point into the name tables, which outlive this one.
    struct AttributeCodes
    {
        AttributeCodes()
        {
            codes.reserve (XNUM_PORT_COUNT_NAMES + 2 * kMaxCountAttribute);
            for (int k = 0; k < XNUM_PORT_COUNT_NAMES; ++k)
                add (XPORT_COUNT_NAMES[k], k);
            for (int n = 1; n <= kMaxCountAttribute; ++n)
            {
                add (XPORT_IN_NAMES[n - 1], kInputCode + n);
                add (XPORT_OUT_NAMES[n - 1], kOutputCode + n);
            }
        }

        void add (const juce::String& name, int code)
        {
            codes.insert_or_assign (std::string_view (name.toRawUTF8(), name.getNumBytesAsUTF8()), code);
        }

        // The code of the name, or -1.
        int find (std::string_view name) const
        {
            const auto found = codes.find (name);
            return found != codes.end() ? found->second : -1;
        }

        std::unordered_map<std::string_view, int> codes;
    };

    const AttributeCodes& attributeCodes()
    {
        static const AttributeCodes table;
        return table;
    }

    // The index of a point-name suffix: canonical decimal digits (as the
    // writer makes them, so "05" is no index), or -1.
    int pointIndexOf (juce::String::CharPointerType digits)
    {
        if (digits.isEmpty() || (*digits == '0' && digits[1] != 0))
            return -1;
        int value = 0;
        for (auto p = digits; ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c < '0' || c > '9' || value > 100000)
                return -1;
            value = value * 10 + (int) (c - '0');
        }
        return value;
    }

    // Which of those names the element carries, and the point names it
    // holds ("<count name>_<i>", the first of a repeated name): one pass over
    // its attributes instead of a lookup of every possible name.
    struct PresentAttributes
    {
        struct PointName
        {
            int dimension, index, attribute;
        };

        explicit PresentAttributes (const juce::XmlElement& element)
        {
            const auto& codes = attributeCodes();
            const int count = element.getNumAttributes();
            for (int i = 0; i < count; ++i)
            {
                const auto& name = element.getAttributeName (i);
                const std::string_view bytes (name.toRawUTF8(), name.getNumBytesAsUTF8());
                const int code = codes.find (bytes);
                if (code < 0)
                {
                    // '_' is one byte in UTF-8 and never part of another
                    // character, so the last one is found among the bytes.
                    const auto underscore = bytes.rfind ('_');
                    if (underscore == std::string_view::npos || underscore == 0)
                        continue;
                    const int prefixCode = codes.find (bytes.substr (0, underscore));
                    if (prefixCode < 0)
                        continue;
                    const int index = pointIndexOf (juce::String::CharPointerType (bytes.data() + underscore + 1));
                    // The framework answers a repeated name with its first
                    // value. The prefix and a canonical index spell exactly
                    // one name, so a repeat is the same pair again.
                    if (prefixCode < kInputCode && index >= 0 && ! xhasPointName (prefixCode, index))
                        pointNames.push_back ({ prefixCode, index, i });
                    continue;
                }
                if (code < kInputCode)
                    dimensions[(size_t) code] = true;
                else if (code < kOutputCode)
                    inputs[(size_t) (code - kInputCode)] = true;
                else
                    outputs[(size_t) (code - kOutputCode)] = true;
            }
        }

        bool xhasPointName (int dimension, int index) const
        {
            for (const auto& p : pointNames)
                if (p.dimension == dimension && p.index == index)
                    return true;
            return false;
        }

        std::bitset<XNUM_PORT_COUNT_NAMES> dimensions;
        std::bitset<kMaxCountAttribute + 1> inputs;
        std::bitset<kMaxCountAttribute + 1> outputs;
        std::vector<PointName> pointNames;
    };

    // The texts of the counts a list may hold (1 to 128), made once: the
    // ranges put 64 of them in every definition that has one.
    const juce::String& countText (int count)
    {
        static const auto texts = []
        {
            std::array<juce::String, kMaxCountAttribute + 1> t;
            for (int n = 0; n <= kMaxCountAttribute; ++n)
                t[(size_t) n] = juce::String (n);
            return t;
        }();
        return texts[(size_t) count];
    }

    void append (juce::Array<int>& counts, juce::StringArray& texts, int count)
    {
        counts.add (count);
        texts.add (countText (count));
    }
}

int XConnectivityObjectDefinition::XgetDimensionIndex (int group, int type, int direction)
{
    return (group * kNumTypes + type) * kNumDirections + direction;
}

int XConnectivityObjectDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XDragableDefinition::XloadXML (element);
    if (id == 0)
        return 0;
    for (auto* child : element->getChildIterator())
        if (XDefinitionXml::XisTag (*child, "IO"))
            xloadIOElement (*child);
    return id;
}

void XConnectivityObjectDefinition::xloadIOElement (const juce::XmlElement& io)
{
    propagationSupported = io.getStringAttribute ("SUPPORT_PROPAGATE") != "FALSE";
    inputOutputOffset = XDefinitionXml::XreadInteger (io, "INPUTOUTPUT_OFFSET");
    const PresentAttributes present (io);

    // The dimensions the element names, in index order (group, then type,
    // then direction): only the set bits are visited.
    for (auto k = present.dimensions._Find_first(); k < present.dimensions.size(); k = present.dimensions._Find_next (k))
    {
        const int g = (int) k / (kNumTypes * kNumDirections);
        const int t = (int) k / kNumDirections % kNumTypes;
        const int d = (int) k % kNumDirections;
        jassert (XgetDimensionIndex (g, t, d) == (int) k);
        const juce::String& attribute = XPORT_COUNT_NAMES[(int) k];
        const int count = XDefinitionXml::XreadInteger (io, attribute.toRawUTF8());
        if (count <= 0)
            continue;

        groupFlags[g] = typeFlags[t] = directionFlags[d] = true;
        if (dimensionRead[k])
        {
            XUtility::XwriteLogString (1, "XConnectivityObjectDefinition->XloadXML: Duplicate IO dimension data for :"
                                              + attribute + ". Skipping!");
            continue;
        }
        dimensionRead[k] = true;
        dimensionCounts[k] = count;

        const int named = std::min (count, (int) kNamedPointsPerDimension);
        for (const auto& point : present.pointNames)
        {
            if (point.dimension != (int) k || point.index >= named)
                continue;
            const auto& name = io.getAttributeValue (point.attribute);
            if (name.isNotEmpty())
                pointNames.emplace (nameKey ((int) k, point.index), name);
        }
    }

    if (XDefinitionXml::XreadFlag (io, "IN_1_TO_64"))
    {
        for (int n = 1; n <= 64; ++n)
            append (allowedInputCounts, inputCountTexts, n);
    }
    else if (XDefinitionXml::XreadFlag (io, "IN_2_TO_64"))
    {
        for (int n = 2; n <= 64; ++n)
            append (allowedInputCounts, inputCountTexts, n);
    }
    else
    {
        for (auto n = present.inputs._Find_first(); n < present.inputs.size(); n = present.inputs._Find_next (n))
            if (XDefinitionXml::XreadFlag (io, XPORT_IN_NAMES[(int) n - 1].toRawUTF8()))
                append (allowedInputCounts, inputCountTexts, (int) n);
    }

    if (XDefinitionXml::XreadFlag (io, "OUT_1_TO_64"))
    {
        for (int n = 1; n <= 64; ++n)
            append (allowedOutputCounts, outputCountTexts, n);
    }
    else
    {
        for (auto n = present.outputs._Find_first(); n < present.outputs.size(); n = present.outputs._Find_next (n))
            if (XDefinitionXml::XreadFlag (io, XPORT_OUT_NAMES[(int) n - 1].toRawUTF8()))
                append (allowedOutputCounts, outputCountTexts, (int) n);
    }
}

int XConnectivityObjectDefinition::XgetIOCount (int group, int type, int direction) const
{
    const int k = XgetDimensionIndex (group, type, direction);
    return juce::isPositiveAndBelow (k, kNumDimensions) ? dimensionCounts[(size_t) k] : 0;
}

juce::String XConnectivityObjectDefinition::XgetIOName (int group, int type, int direction, int index) const
{
    const auto found = pointNames.find (nameKey (XgetDimensionIndex (group, type, direction), (int) (juce::uint16) index));
    return found != pointNames.end() ? found->second : juce::String();
}

bool XConnectivityObjectDefinition::XhasIOGroup (int group) const
{
    return juce::isPositiveAndBelow (group, kNumGroups) && groupFlags[group];
}

bool XConnectivityObjectDefinition::XhasIOType (int type) const
{
    return juce::isPositiveAndBelow (type, kNumTypes) && typeFlags[type];
}

bool XConnectivityObjectDefinition::XhasIODirection (int direction) const
{
    return juce::isPositiveAndBelow (direction, kNumDirections) && directionFlags[direction];
}
