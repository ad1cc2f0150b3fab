#include "support/fakes/FakeExportProject.h"
#include "core/export/XMSExcel3rdPartyDocWriter.h"
#include "core/export/XMSExcelBOMDocWriter.h"
#include "text/XLocalisedText.h"

namespace morixtest::fakes
{
    namespace
    {
        juce::String orBlank (const juce::String& text)
        {
            return text.isEmpty() ? juce::String (" ") : text;
        }
    }

    void FakeBillOfMaterials::addRows() const
    {
        int previousItem = -1;

        for (const auto& e : entries)
        {
            const bool sameDevice = e.item == previousItem;
            previousItem = e.item;
            const juce::String cable = e.cableNumber > 0 ? "Cable " + juce::String (e.cableNumber) : juce::String (" ");

            if (sameDevice)
                XMSExcelBOMDocWriter::XaddEquipmentRow (" ", " ", " ", " ", " ", orBlank (e.inputConnection), cable);
            else
                XMSExcelBOMDocWriter::XaddEquipmentRow (juce::String (e.item), orBlank (e.deviceName),
                                                        orBlank (e.manufacturer), orBlank (e.model),
                                                        orBlank (e.options), orBlank (e.inputConnection), cable);

            if (e.cableNumber > 0)
            {
                FakeCable c;
                for (const auto& k : cables)
                    if (k.number == e.cableNumber)
                        c = k;

                XMSExcelBOMDocWriter::XaddCableRow (e.cableNumber, orBlank (c.wireType), orBlank (c.cableID),
                                                    orBlank (c.length), orBlank (c.description));
            }
        }
    }

    void FakeThirdPartyControlList::addRows() const
    {
        static const int dataTypeTexts[] = { 453, 492, 491, 490 };
        const FakeControlElement* previous = nullptr;

        for (const auto& e : elements)
        {
            const bool sameDevice = previous != nullptr && previous->deviceName == e.deviceName;
            const bool sameModule = previous != nullptr && previous->module == e.module;
            previous = &e;

            XMSExcel3rdPartyDocWriter::XaddControlRow (
                sameDevice ? juce::String (" ") : e.deviceName, juce::String (e.item),
                sameModule ? juce::String (" ") : e.module, juce::String (e.inputChannel + 1),
                juce::String (e.channel + 1), orBlank (e.parameter), e.controlName,
                XgetUIText (dataTypeTexts[juce::jlimit (0, 3, e.dataType)]), XgetUIText (e.readOnly ? 504 : 503),
                e.controlMax, e.controlMin, juce::String (e.rawMax), juce::String (e.rawMin),
                XgetUIText (e.toggle ? 81 : 82), XgetUIText (e.increment ? 81 : 82));
        }
    }

    FakeBillOfMaterials smallBillOfMaterials()
    {
        FakeBillOfMaterials b;
        b.projectName = "Hall <A> & Foyer";
        b.companyName = "Installer & Sons";
        b.author = "Kim";
        // Device 1 with three inputs (two cabled), device 2 without a cable,
        // device 3 with one cable.
        b.entries = {
            { 1, "DSP-1", "Morix", "MX 8x8", "Dante", "Input 1", 2 },
            { 1, "DSP-1", "Morix", "MX 8x8", "Dante", "Input 2", 10 },
            { 1, "DSP-1", "Morix", "MX 8x8", "Dante", "Input 3", 0 },
            { 2, "Amp <L&R>", "Other Co", "", "", "Line In", 0 },
            { 3, "Panel", "Morix", "WP-4", "", "RS485", 3 },
        };
        b.cables = {
            { 2, "CAT6", "C-02", "15 m", "rack to stage" },
            { 10, "XLR", "C-10", "3 m", "mic <left> & right" },
            { 3, "", "C-03", "", "" },
        };
        return b;
    }

    FakeThirdPartyControlList smallControlList()
    {
        FakeThirdPartyControlList l;
        l.projectName = "Hall <A> & Foyer";
        l.companyName = "";
        l.author = "";
        l.elements = {
            { "DSP-1", 1, "Mixer", 0, 0, "Gain", "main_gain", 3, false, "10", "-80", 1000, -8000, false, true },
            { "DSP-1", 2, "Mixer", 0, 1, "Mute", "main_mute", 1, false, "1", "0", 1, 0, true, false },
            { "DSP-1", 3, "Router <A&B>", 2, 0, "", "route", 2, true, "10", "0", 16, 0, false, false },
            { "Amp 2", 1, "Out", 1, 3, "Level", "amp_level", 3, false, "6", "-60", 60, -600, false, true },
        };
        return l;
    }
}
