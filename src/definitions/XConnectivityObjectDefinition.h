#pragma once
#include "definitions/XDragableDefinition.h"
#include <array>
#include <unordered_map>

// The definition of every kind with IO points (system components, mini
// panels, containers, IO cards, older-family devices, DSP and control-logic
// modules): per dimension (group 0-3, point type 0-20, direction 0 IN, 1 OUT,
// 2 INOUT; index (g * 21 + t) * 3 + d) the number of points and their names,
// the input and output channel counts a user may choose, and whether a
// connection at one point is passed on to its partner. Filled from the "IO"
// children of the DEFINITION element; several IO children add up (the first
// count and name of a dimension win, the lists append, the last propagation
// flag and offset stand). Writing, copying and the user set-up are the maker
// definition's: none of this is written or copied.
class XConnectivityObjectDefinition : public XDragableDefinition
{
public:
    static constexpr int kNumGroups = 4;
    static constexpr int kNumTypes = 21;
    static constexpr int kNumDirections = 3;
    // Point names of index 0-255 are kept per dimension; a name of a higher
    // index would land on the next dimension's keys and is not stored.
    static constexpr int kNamedPointsPerDimension = 256;

    int XloadXML (const juce::XmlElement* element) override;

    static int XgetDimensionIndex (int group, int type, int direction);

    // Points of the dimension, 0 when none.
    int XgetIOCount (int group, int type, int direction) const;
    // The name of a point of the dimension, empty when none; the index is
    // taken as an unsigned 16-bit number.
    juce::String XgetIOName (int group, int type, int direction, int index) const;

    bool XhasIOGroup (int group) const;
    bool XhasIOType (int type) const;
    bool XhasIODirection (int direction) const;

    juce::Array<int> XgetAllowedInputCounts() const { return allowedInputCounts; }
    juce::Array<int> XgetAllowedOutputCounts() const { return allowedOutputCounts; }
    juce::StringArray XgetInputCountTexts() const { return inputCountTexts; }
    juce::StringArray XgetOutputCountTexts() const { return outputCountTexts; }

    bool XisPropagationSupported() const { return propagationSupported; }
    int XgetInputOutputOffset() const { return inputOutputOffset; }

private:
    void xloadIOElement (const juce::XmlElement& io);

    int inputOutputOffset = 0;
    bool propagationSupported = true;
    // The counts by dimension index (0 where none was read) and the point
    // names by dimension and point; never walked in any order.
    static constexpr int kNumDimensions = kNumGroups * kNumTypes * kNumDirections;
    std::array<int, kNumDimensions> dimensionCounts {};
    std::array<bool, kNumDimensions> dimensionRead {};
    std::unordered_map<juce::int64, juce::String> pointNames;
    juce::Array<int> allowedInputCounts;
    juce::Array<int> allowedOutputCounts;
    juce::StringArray inputCountTexts;
    juce::StringArray outputCountTexts;
    bool groupFlags[kNumGroups] {};
    bool typeFlags[kNumTypes] {};
    bool directionFlags[kNumDirections] {};
};
