#include "definitions/XConnectivityObjectDefinition.h"
#include "core/constants/XIOConstants.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"
#include <bitset>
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

    struct AttributeCodes
    {
        AttributeCodes()
        {
            for (int k = 0; k < XNUM_PORT_COUNT_NAMES; ++k)
                codes.set (XPORT_COUNT_NAMES[k], k);
            for (int n = 1; n <= kMaxCountAttribute; ++n)
            {
                codes.set (XPORT_IN_NAMES[n - 1], kInputCode + n);
                codes.set (XPORT_OUT_NAMES[n - 1], kOutputCode + n);
            }
        }
        juce::HashMap<juce::String, int> codes { 1024 };
    };

    const juce::HashMap<juce::String, int>& attributeCodes()
    {
        static const AttributeCodes table;
        return table.codes;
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
            for (int i = 0; i < element.getNumAttributes(); ++i)
            {
                const auto name = element.getAttributeName (i);
                if (! codes.contains (name))
                {
                    const int underscore = name.lastIndexOfChar ('_');
                    if (underscore <= 0)
                        continue;
                    const auto prefix = name.substring (0, underscore);
                    if (! codes.contains (prefix))
                        continue;
                    const int code = codes[prefix];
                    const int index = pointIndexOf (name.getCharPointer() + underscore + 1);
                    // The framework answers a repeated name with its first value.
                    if (code < kInputCode && index >= 0 && ! seenPointNames.contains (name))
                    {
                        seenPointNames.add (name);
                        pointNames.push_back ({ code, index, i });
                    }
                    continue;
                }
                const int code = codes[name];
                if (code < kInputCode)
                    dimensions[(size_t) code] = true;
                else if (code < kOutputCode)
                    inputs[(size_t) (code - kInputCode)] = true;
                else
                    outputs[(size_t) (code - kOutputCode)] = true;
            }
        }

        std::bitset<XNUM_PORT_COUNT_NAMES> dimensions;
        std::bitset<kMaxCountAttribute + 1> inputs;
        std::bitset<kMaxCountAttribute + 1> outputs;
        std::vector<PointName> pointNames;
        juce::StringArray seenPointNames;
    };

    void append (juce::Array<int>& counts, juce::StringArray& texts, int count)
    {
        counts.add (count);
        texts.add (juce::String (count));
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

    for (int g = 0; g < kNumGroups; ++g)
        for (int t = 0; t < kNumTypes; ++t)
            for (int d = 0; d < kNumDirections; ++d)
            {
                const int k = XgetDimensionIndex (g, t, d);
                if (! present.dimensions[(size_t) k])
                    continue;
                const juce::String& attribute = XPORT_COUNT_NAMES[k];
                const int count = XDefinitionXml::XreadInteger (io, attribute.toRawUTF8());
                if (count <= 0)
                    continue;

                groupFlags[g] = typeFlags[t] = directionFlags[d] = true;
                if (dimensionRead[(size_t) k])
                {
                    XUtility::XwriteLogString (1, "XConnectivityObjectDefinition->XloadXML: Duplicate IO dimension data for :"
                                                      + attribute + ". Skipping!");
                    continue;
                }
                dimensionRead[(size_t) k] = true;
                dimensionCounts[(size_t) k] = count;

                const int named = std::min (count, (int) kNamedPointsPerDimension);
                for (const auto& point : present.pointNames)
                {
                    if (point.dimension != k || point.index >= named)
                        continue;
                    const auto& name = io.getAttributeValue (point.attribute);
                    if (name.isNotEmpty())
                        pointNames.emplace (nameKey (k, point.index), name);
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
        for (int n = 1; n <= kMaxCountAttribute; ++n)
            if (present.inputs[(size_t) n] && XDefinitionXml::XreadFlag (io, XPORT_IN_NAMES[n - 1].toRawUTF8()))
                append (allowedInputCounts, inputCountTexts, n);
    }

    if (XDefinitionXml::XreadFlag (io, "OUT_1_TO_64"))
    {
        for (int n = 1; n <= 64; ++n)
            append (allowedOutputCounts, outputCountTexts, n);
    }
    else
    {
        for (int n = 1; n <= kMaxCountAttribute; ++n)
            if (present.outputs[(size_t) n] && XDefinitionXml::XreadFlag (io, XPORT_OUT_NAMES[n - 1].toRawUTF8()))
                append (allowedOutputCounts, outputCountTexts, n);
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
