#pragma once
#include "core/Juce.h"

// One bill-of-materials record: a row of the equipment sheet, of the cable
// sheet or of both. The text references point into the components and cables
// that fill them, which must outlive the list.
struct XBOMData
{
    int itemNumber = -1;                            // equipment counter
    const juce::String* name = nullptr;
    const juce::String* manufacturer = nullptr;
    const juce::String* model = nullptr;
    juce::String sourceDescription;
    juce::String destinationDescription;
    int cableNumber = -1;                           // cable (secondary) counter
    const juce::String* wireType = nullptr;
    const juce::String* cableID = nullptr;
    const juce::String* cableLength = nullptr;
    const juce::String* cableDescription = nullptr;
    // The options of the equipment (for a card-based device its cards: "3 x (A), 1 x (B)").
    juce::String optionText;
};
