/*
 * Checks how preset records become the sorted rows of a preset screen. Presets are filled by
 * packed address, then handed with device and module texts and a module definition to
 * XbuildPresetValueDisplayList, which fills the display fields of the records and inserts pointers
 * to them into a shared list. The records stay in their presets, so a second build meets fields
 * filled by the first. The last test goes below that step and drives the insert position and the
 * comparison directly.
 */
#include "ModelTestSupport.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XPresetValueDisplayList.h"
#include <gtest/gtest.h>

using namespace modeltest;

// The display list of the preset screens.
namespace
{
    // Holds one parameter per listing rule: 1 has a unit and precision, 2 maps its values to
    // texts, 3 is barred by NO_PRESET, and 4 and 5 differ in MODTYPE alone. There is deliberately
    // no parameter 6, so a record for it finds no definition.
    std::unique_ptr<XDSPModuleDefinition> definition (bool useAux)
    {
        auto xml = XUtility::XreadXmlText (
            juce::String ("<DEFINITION ID=\"9\" NAME=\"Mixer___0\"") + (useAux ? " IS_USE_AUX=\"TRUE\"" : "") + ">"
                "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" UNIT=\"dB\" D_MIN=\"-100\" D_MAX=\"100\" PRECISION=\"1\"/>"
                "<DSP_PARAMETER ID=\"2\" NAME=\"Mute\" D_MAX=\"1\" MAP_STR=\"TRUE\" STR_0=\"Off\" STR_1=\"On\"/>"
                "<DSP_PARAMETER ID=\"3\" NAME=\"Meter\" NO_PRESET=\"TRUE\"/>"
                "<DSP_PARAMETER ID=\"4\" NAME=\"Kind\" MODTYPE=\"1\"/>"
                "<DSP_PARAMETER ID=\"5\" NAME=\"Other\" MODTYPE=\"2\"/>"
                "</DEFINITION>",
            "test");
        auto module = std::make_unique<XDSPModuleDefinition>();
        module->XloadXML (xml.get());
        return module;
    }

    // Flattens a record to device|module|channel|aux|parameter|value, with "-" for a text that was
    // not set, so one comparison covers both content and order.
    std::vector<std::string> rows (const juce::Array<XModulePresetValue*>& list)
    {
        std::vector<std::string> result;
        for (auto* v : list)
            result.push_back ((v->deviceText.value_or ("-") + "|" + v->moduleText.value_or ("-") + "|"
                               + juce::String (v->channel) + "|" + juce::String (v->aux) + "|"
                               + v->parameterName.value_or ("-") + "|" + v->valueText).toStdString());
        return result;
    }
}

TEST (XPresetValueDisplayList, ListsPresetParametersInOrder)
{
    const juce::String device ("Device"), moduleA ("A"), moduleB ("B");
    XModulePreset a;
    // The stored value is an integer scaled by PRECISION: with one decimal, -35 is shown as -3.5dB
    // and 12 as 1.2dB.
    a.XsetValueByAddress (9, 1, 2, 1, -35);  // Gain ch 1 aux 2
    a.XsetValueByAddress (9, 0, 1, 2, 1);    // Mute ch 0 aux 1
    a.XsetValueByAddress (9, 0, 0, 1, 12);   // Gain ch 0 aux 0
    a.XsetValueByAddress (9, 0, 0, 3, 1);    // NO_PRESET: not listed
    a.XsetValueByAddress (9, 0, 0, 4, 1);    // MODTYPE 1: not listed
    a.XsetValueByAddress (9, 0, 0, 5, 1);    // MODTYPE 2: listed
    a.XsetValueByAddress (9, 0, 0, 6, 1);    // no definition: skipped
    XModulePreset b;
    b.XsetValueByAddress (9, 0, 0, 2, 0);

    const auto withAux = definition (true);
    juce::Array<XModulePresetValue*> list;
    // B is built before A, yet A's rows come first, so the order comes from the texts and not from
    // the calls. Within A channel goes before aux, and Gain before Other at the same address.
    XPresetValueDisplayList::XbuildPresetValueDisplayList (b, list, &device, &moduleB, withAux.get());
    XPresetValueDisplayList::XbuildPresetValueDisplayList (a, list, &device, &moduleA, withAux.get());
    EXPECT_EQ (rows (list), (std::vector<std::string> { "Device|A|0|0|Gain|1.2dB", "Device|A|0|0|Other|1",
                                                        "Device|A|0|1|Mute|On", "Device|A|1|2|Gain|-3.5dB",
                                                        "Device|B|0|0|Mute|Off" }));
    const auto* hidden = a.XfindValue (XDSPParameterAddress::XpackBytes (9, 0, 0, 3));
    EXPECT_TRUE (hidden->displayed) << "filled even when not listed";
    EXPECT_FALSE (a.XfindValue (XDSPParameterAddress::XpackBytes (9, 0, 0, 6))->displayed);

    // Without IS_USE_AUX the aux is -1; a record listed before keeps its fields.
    XModulePreset c;
    c.XsetValueByAddress (9, 3, 4, 1, 0);
    const auto noAux = definition (false);
    juce::Array<XModulePresetValue*> second;
    XPresetValueDisplayList::XbuildPresetValueDisplayList (c, second, &device, &moduleA, noAux.get());
    const juce::String renamed ("Renamed");
    // B's record was filled in the first build, so neither the new device text nor the missing aux
    // reaches it; a refill would give "Renamed|B|0|-1|Mute|Off".
    XPresetValueDisplayList::XbuildPresetValueDisplayList (b, second, &renamed, &moduleB, noAux.get());
    EXPECT_EQ (rows (second), (std::vector<std::string> { "Device|A|3|-1|Gain|0.0dB", "Device|B|0|0|Mute|Off" }));

    juce::Array<XModulePresetValue*> none;
    XPresetValueDisplayList::XbuildPresetValueDisplayList (a, none, &device, &moduleA, nullptr);
    EXPECT_TRUE (none.isEmpty());
}

TEST (XPresetValueDisplayList, EqualRecordsKeepTheirInsertionOrder)
{
    const juce::String device ("D"), module ("M");
    // The tag is stored as the value and numbers the records in insertion order; device, module,
    // aux and parameter are equal, which leaves the channel to decide.
    auto make = [&] (int channel, int tag)
    {
        auto v = std::make_unique<XModulePresetValue> (1, (juce::uint8) channel, 0, 1, tag);
        v->deviceText = device;
        v->moduleText = module;
        v->channel = channel;
        return v;
    };
    std::vector<std::unique_ptr<XModulePresetValue>> records;
    for (auto [channel, tag] : { std::pair { 1, 0 }, { 1, 1 }, { 0, 2 }, { 1, 3 }, { 2, 4 }, { 1, 5 }, { 0, 6 } })
        records.push_back (make (channel, tag));

    juce::Array<XModulePresetValue*> list;
    // An equal record goes behind those already there: tag 6 on channel 0 lands after tag 2 but
    // before tag 0 on channel 1.
    for (auto& r : records)
        list.insert (XPresetValueDisplayList::XfindPresetValueInsertPosition (list, r.get(), list.size()), r.get());

    std::vector<int> tags;
    for (auto* v : list)
        tags.push_back ((int) v->XgetValue());
    EXPECT_EQ (tags, (std::vector<int> { 2, 6, 0, 1, 3, 5, 4 }));

    // Missing texts compare equal to anything.
    XModulePresetValue bare;
    EXPECT_EQ (XPresetValueDisplayList::XcomparePresetValueDisplay (&bare, records[4].get()), 0);
    EXPECT_EQ (XPresetValueDisplayList::XcomparePresetValueDisplay (nullptr, records[4].get()), 0);
    // Channel 0 against channel 2 with both texts present gives a negative result, so the zeros
    // above come from the missing data.
    EXPECT_LT (XPresetValueDisplayList::XcomparePresetValueDisplay (records[2].get(), records[4].get()), 0);
}
