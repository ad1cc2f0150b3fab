#pragma once
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

// One kind of IO board: a device's master board, an option card for a slot,
// or the board of a 3rd-party device. Its points come from the "IO" child
// (group 3 in the embedded data); beside them it names the DSP module that
// stands for it in a schematic (9999999 none), the module's point count and
// the counts a user may choose, the sampling-rate mode it can be chosen in
// (0, 1, 2 that mode only, 4 every mode), the cards that count as the same
// hardware, and its ordering code.
class XIOBoardDefinition : public XConnectivityObjectDefinition
{
public:
    static constexpr int kNoCardModule = 9999999;
    static constexpr int kEveryRateMode = 4;

    int XloadXML (const juce::XmlElement* element) override;

    bool XisIOFixed() const { return ioFixed; }
    bool XisMaster() const { return master; }
    int XgetCardModuleID() const { return cardModuleId; }
    int XgetMinNumOfPoints() const { return minNumOfPoints; }
    int XgetNumOfPoints() const { return numOfPoints; }
    // The point counts a user may choose and their texts, index by index.
    const juce::Array<int>& XgetPointChoices() const { return pointChoices; }
    const juce::StringArray& XgetPointChoiceTexts() const { return pointChoiceTexts; }
    const juce::Array<int>& XgetAffiliates() const { return affiliates; }
    int XgetSupportRate() const { return supportRate; }
    // Whether the card can be chosen in a rate mode.
    bool XisAvailableInRateMode (int rateMode) const { return supportRate == kEveryRateMode || supportRate == rateMode; }
    const juce::String& XgetSKU() const { return sku; }

private:
    bool ioFixed = false;
    bool master = false;
    int cardModuleId = kNoCardModule;
    int minNumOfPoints = 0;
    int numOfPoints = 0;
    juce::Array<int> pointChoices;
    juce::StringArray pointChoiceTexts;
    juce::Array<int> affiliates;
    int supportRate = kEveryRateMode;
    juce::String sku;
};

// The IO cards, from "BernowIOBoardConf_xml".
class XIOBoardDefinitionLibrary : public XDefinitionLibraryOf<XIOBoardDefinition>
{
public:
    XIOBoardDefinitionLibrary() : XDefinitionLibraryOf ("XIOBoardDefinitionLibrary") {}
};
