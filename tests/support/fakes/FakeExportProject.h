#pragma once
#include "core/Juce.h"
#include <vector>

// A small stand-in for the project data behind the two spreadsheet exports
// (the wiring model's bill of materials and the project's 3rd-party control
// elements), with the row-filling rules of the screens that export them.
namespace morixtest::fakes
{
    struct FakeCable
    {
        int number = 0;
        juce::String wireType, cableID, length, description;
    };

    // One line of the bill-of-materials screen: a device and one of its input
    // connections; further connections of a device repeat its item number.
    struct FakeBomEntry
    {
        int item = 0;
        juce::String deviceName, manufacturer, model, options, inputConnection;
        int cableNumber = 0;
    };

    struct FakeBillOfMaterials
    {
        juce::String projectName, companyName, author;
        std::vector<FakeBomEntry> entries;
        std::vector<FakeCable> cables;

        // Adds the rows as the screen does: blanks in A to E under the first row
        // of a device, "Cable n" in G, one cable row per entry with a cable.
        void addRows() const;
    };

    struct FakeControlElement
    {
        juce::String deviceName;
        int item = 0;
        juce::String module;
        int inputChannel = 0;   // zero-based
        int channel = 0;        // zero-based
        juce::String parameter, controlName;
        int dataType = 0;       // 0 none, 1 boolean, 2 string, 3 number
        bool readOnly = false;
        juce::String controlMax, controlMin;
        int rawMax = 0, rawMin = 0;
        bool toggle = false, increment = false;
    };

    struct FakeThirdPartyControlList
    {
        juce::String projectName, companyName, author;
        std::vector<FakeControlElement> elements;

        // Adds the rows as the control manager screen does.
        void addRows() const;
    };

    // The fixtures the export tests share: a few devices with cables and
    // texts that need escaping.
    FakeBillOfMaterials smallBillOfMaterials();
    FakeThirdPartyControlList smallControlList();
}
