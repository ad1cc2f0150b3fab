// The parameter entries of the netlist, the preset values and the 3rd-party
// configuration of a compilable DSP module.
#include "DSPTestSupport.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XUniqueName.h"
#include <gtest/gtest.h>

namespace dspcompilableparameterstest
{

using namespace dsptest;

namespace
{
    // DEFAULT is ten times the id, which the expected values below rely on: id 2 gives 20. A
    // caller that passes extra replaces the whole default text, so it has to repeat MODTYPE.
    std::string parameter (int id, const std::string& policy, const std::string& extra = " MODTYPE=\"3\" VT=\"0\"")
    {
        return "<DSP_PARAMETER ID=\"" + std::to_string (id) + "\" NAME=\"P" + std::to_string (id) + "\" DEFAULT=\""
             + std::to_string (id * 10) + "\" DUPLICATE_POLICY=\"" + policy + "\"" + extra + "/>";
    }

    // Definition 39 has one parameter per duplicate policy, 41 one per filter flag plus the plain
    // parameter 5, 42 text value types, and 51 and 53 the module types that decide what counts as
    // a meter. Changing an id or the order changes the expected texts.
    std::vector<std::string> library()
    {
        return {
            definition (39, "Par", "",
                        parameter (1, "MODULE") + parameter (2, "CHANNEL") + parameter (3, "AUX") + parameter (4, "AUX_CHNL0")
                            + parameter (5, "CHANNEL_AUX") + parameter (6, "NONE")),
            definition (41, "Hw", "",
                        parameter (1, "CHANNEL", " MODTYPE=\"3\" MIC_PRE_PARAM=\"TRUE\"")
                            + parameter (2, "CHANNEL", " MODTYPE=\"3\" HW_LOGIC_OUT_PARAM=\"TRUE\"")
                            + parameter (3, "CHANNEL", " MODTYPE=\"3\" USB_CTL_PARAM=\"TRUE\"")
                            + parameter (4, "CHANNEL", " MODTYPE=\"3\" NON_CURRENT_VALUE_PARAM=\"TRUE\"")
                            + parameter (5, "CHANNEL") + parameter (6, "CHANNEL", " MODTYPE=\"3\" NO_PRESET=\"TRUE\"")),
            definition (42, "Txt", "",
                        parameter (1, "MODULE", " MODTYPE=\"3\" VT=\"3\"") + parameter (2, "MODULE", " MODTYPE=\"3\" VT=\"3\"")
                            + parameter (3, "MODULE", " MODTYPE=\"3\" VT=\"4\"")),
            definition (53, "Meters", "",
                        parameter (1, "MODULE", " MODTYPE=\"5\"") + parameter (2, "MODULE", " MODTYPE=\"9\"")
                            + parameter (3, "MODULE", " MODTYPE=\"1\"") + parameter (4, "MODULE")),
            definition (51, "OneMeter", "", parameter (1, "MODULE", " MODTYPE=\"1\"")),
        };
    }

    // These modules are never linked, so local unique_ptrs suffice and no unlinking is needed. The
    // library and document still outlive them, being fixture members.
    struct ParameterFixture : ::testing::Test
    {
        Library definitions { library() };
        TestContainer document;
    };

    XDSPDorvanNetlist::Ptr currentNetlist()
    {
        XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
        netlist->XinitializeNetlistHeader (42, 1);
        return netlist;
    }

    XDSPHalvorinNetlist::Ptr olderNetlist()
    {
        XDSPHalvorinNetlist::Ptr netlist = new XDSPHalvorinNetlist();
        netlist->XinitializeNetlistHeader (42, 1);
        return netlist;
    }

    // The segments written, with NUL shown as "|" and CR as "$".
    std::string segmentsOf (const juce::uint8* bytes, juce::uint32 size)
    {
        std::string text;
        for (juce::uint32 i = 0; i < size; ++i)
            text += bytes[i] == 0 ? '|' : bytes[i] == '\r' ? '$' : (char) bytes[i];
        return text;
    }

    // Reads only the bytes used in the parameter section, so a test compares exactly what was
    // written and nothing from the rest of the buffer.
    std::string segmentsOf (XDSPDorvanNetlist& netlist)
    {
        return segmentsOf (netlist.XgetBuffer() + netlist.XgetParameterSection(), netlist.XgetParameterBytesUsed());
    }

    // Reads size bytes, at most four, with the most significant first: the bytes 01 02 give 258.
    juce::uint32 wordAt (const juce::uint8* bytes, juce::uint32 offset, int size)
    {
        juce::uint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | bytes[offset + (juce::uint32) i];
        return value;
    }

    // (parameter, channel byte, aux) of the instances in netlist order for two channels and two auxes.
    struct Instance { int p, channel, aux; };
    // Each channel pass writes the CHANNEL parameter 2 and then CHANNEL_AUX parameter 5 once per
    // aux. The MODULE parameter 1 follows, then AUX 3 and AUX_CHNL0 4 for each aux. Channel 255
    // stands for no channel, and the NONE parameter 6 gives no instance. That makes 2 x 3 + 1 + 2
    // x 2 = 11.
    const std::vector<Instance> parOrder = { { 2, 0, 0 }, { 5, 0, 0 }, { 5, 0, 1 }, { 2, 1, 0 }, { 5, 1, 0 }, { 5, 1, 1 },
                                             { 1, 255, 0 }, { 3, 255, 0 }, { 4, 0, 0 }, { 3, 255, 1 }, { 4, 0, 1 } };

    // Builds the text that the current family should hold, with semicolons between segments and a
    // closing carriage return shown as "$". In "/DSP/Par/5/3/0/0/2:20" the numbers are component
    // id 5, module type 3, channel 0, aux 0, parameter 2 and its value 20.
    std::string currentSegments (const std::string& module, const std::vector<Instance>& order,
                                 const std::function<int (const Instance&)>& valueOf)
    {
        std::string text;
        for (const auto& i : order)
            text += (text.empty() ? "" : ";") + ("/DSP/" + module + "/5/3/" + std::to_string (i.channel) + "/" + std::to_string (i.aux)
                                               + "/" + std::to_string (i.p) + ":" + std::to_string (valueOf (i)));
        return text + "$";
    }
}

TEST_F (ParameterFixture, EveryDuplicatePolicyForTwoChannelsAndTwoAuxes)
{
    auto m = makeModule (document, 39, 1, 2, 2);
    ASSERT_NE (m, nullptr);
    // Only one of the eleven instances gets a value of its own, channel 1 of parameter 2; the
    // others must fall back to their defaults.
    ASSERT_TRUE (m->XgetCurrentValues()->XsetValue (compiletestKey (3, 1, 0, 2), 77));
    m->XsetDynamicID (9);
    auto netlist = currentNetlist();
    int parameters = 0, meters = 0;
    ASSERT_TRUE (m->XwriteNetlistParam (parameters, meters, netlist.get()));
    EXPECT_EQ (parameters, 11);
    // All parameters here have module type 3, which is not a meter type.
    EXPECT_EQ (meters, 0);
    const auto valueOf = [] (const Instance& i) { return i.p == 2 && i.channel == 1 ? 77 : i.p * 10; };
    EXPECT_EQ (segmentsOf (*netlist), currentSegments ("Par", parOrder, valueOf));
    // The module entry: component id and compiled id.
    ASSERT_EQ (netlist->XgetPermIDCount(), 1);
    EXPECT_EQ (wordAt (netlist->XgetBuffer(), netlist->XgetPermIDSection(), 2), 5u);
    EXPECT_EQ (wordAt (netlist->XgetBuffer(), netlist->XgetDynamicIDSection(), 2), 9u);

    // The older family: one entry in each of the six arrays per instance, and the 8-byte name.
    auto older = makeModule (document, 39, 0, 2, 2);
    ASSERT_NE (older, nullptr);
    older->XgetCurrentValues()->XsetValue (compiletestKey (3, 1, 0, 2), 77);
    auto arrays = olderNetlist();
    // The count is passed by reference and added to, so it is cleared before the second module;
    // meters is still 0.
    parameters = 0;
    ASSERT_TRUE (older->XwriteNetlistParam (parameters, meters, arrays.get()));
    const auto* b = arrays->XgetBuffer();
    for (size_t i = 0; i < parOrder.size(); ++i)
    {
        // Index n describes the same instance in all six arrays, but the entry widths differ: one
        // byte for the module type, four for the value, two for the others. Instance 3 is channel
        // 1 of parameter 2, so its 77 lies 12 bytes into the value section.
        const auto& e = parOrder[i];
        const auto n = (juce::uint32) i;
        EXPECT_EQ (wordAt (b, XDSPHalvorinNetlist::kModuleNumberSection + 2 * n, 2), 5u) << i;
        EXPECT_EQ (wordAt (b, XDSPHalvorinNetlist::kModTypeSection + n, 1), 3u) << i;
        EXPECT_EQ (wordAt (b, XDSPHalvorinNetlist::kChannelNumberSection + 2 * n, 2), (juce::uint32) e.channel) << i;
        EXPECT_EQ (wordAt (b, XDSPHalvorinNetlist::kAuxNumberSection + 2 * n, 2), (juce::uint32) e.aux) << i;
        EXPECT_EQ (wordAt (b, XDSPHalvorinNetlist::kParameterNumberSection + 2 * n, 2), (juce::uint32) e.p) << i;
        EXPECT_EQ (wordAt (b, XDSPHalvorinNetlist::kDefaultValueSection + 4 * n, 4), (juce::uint32) valueOf (e)) << i;
    }
    EXPECT_EQ (arrays->XgetModuleNumberCount(), 11);
    EXPECT_EQ (hexOf (b + XDSPHalvorinNetlist::kModuleNameSection, 8), "50 61 72 00 00 00 00 00");
}

TEST_F (ParameterFixture, ChannelLimitFiltersInTheNetlistOnly)
{
    // Four channels leave one above the microphone limit of 3 set later, so both sides of that
    // limit are covered.
    auto m = makeModule (document, 41, 1, 4, 0);
    ASSERT_NE (m, nullptr);
    auto netlist = currentNetlist();
    int parameters = 0, meters = 0;
    ASSERT_TRUE (m->XwriteNetlistParam (parameters, meters, netlist.get()));
    // No limits: the microphone, logic-output and USB parameters are left out; NON_CURRENT_VALUE always.
    const auto plain = [] (const Instance& i) { return i.p * 10; };
    EXPECT_EQ (segmentsOf (*netlist),
               currentSegments ("Hw", { { 5, 0, 0 }, { 6, 0, 0 }, { 5, 1, 0 }, { 6, 1, 0 }, { 5, 2, 0 }, { 6, 2, 0 }, { 5, 3, 0 }, { 6, 3, 0 } },
                                plain));

    // The first limit is for microphone channels, the second for logic outputs. Parameter 1 then
    // appears on channels 0 to 2, parameter 2 on channel 0 only, and parameter 3 on 0 and 2, the
    // even channels below 3. Parameters 5 and 6 stay on all four.
    m->XsetChannelLimits (3, 1);
    auto limited = currentNetlist();
    parameters = 0;
    ASSERT_TRUE (m->XwriteNetlistParam (parameters, meters, limited.get()));
    // USB on even passes below the microphone limit only.
    EXPECT_EQ (segmentsOf (*limited),
               currentSegments ("Hw", { { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 5, 0, 0 }, { 6, 0, 0 },
                                        { 1, 1, 0 }, { 5, 1, 0 }, { 6, 1, 0 },
                                        { 1, 2, 0 }, { 3, 2, 0 }, { 5, 2, 0 }, { 6, 2, 0 },
                                        { 5, 3, 0 }, { 6, 3, 0 } },
                                plain));
}

TEST_F (ParameterFixture, TextSegmentsForValueTypesOtherThanNumbers)
{
    auto m = makeModule (document, 42, 1, 1, 0);
    ASSERT_NE (m, nullptr);
    m->XgetCurrentValues()->XsetValue (compiletestKey (3, 255, 0, 1), "abc");
    m->XgetCurrentValues()->XsetValue (compiletestKey (3, 255, 0, 2), "");
    auto netlist = currentNetlist();
    int parameters = 0, meters = 0;
    ASSERT_TRUE (m->XwriteNetlistParam (parameters, meters, netlist.get()));
    const auto text = segmentsOf (*netlist);
    // The first two segments take 26 and 24 characters, hence the 50. Each text value is closed by
    // a NUL before the semicolon.
    EXPECT_EQ (text.substr (0, 50), "/DSP/Txt/5/3/255/0/1:abc|;/DSP/Txt/5/3/255/0/2: |;");
    // Value type 4 goes under a different prefix from value type 3. Only the 21 characters up to
    // the colon are compared, not the value.
    EXPECT_EQ (text.substr (50, 21), "/D_B/Txt/5/3/255/0/3:");
}

TEST_F (ParameterFixture, ParameterAndMeterLimitsByFamily)
{
    // Module 51 has one parameter of module type 1, so each call adds one parameter and one meter.
    // A total equal to the limit passes and one more fails: 4093 + 1 = 4094 is accepted for type
    // 0, 4094 + 1 is not. The other limits are 1024 meters, and 16384 parameters and 2048 meters
    // for type 1.
    struct Row { int dspType; int parameterStart, meterStart; bool accepted; };
    const Row rows[] = {
        { 0, 4093, 0, true }, { 0, 4094, 0, false }, { 0, 0, 1023, true }, { 0, 0, 1024, false },
        { 1, 16383, 0, true }, { 1, 16384, 0, false }, { 1, 0, 2047, true }, { 1, 0, 2048, false },
    };
    for (const auto& row : rows)
    {
        auto m = makeModule (document, 51, row.dspType, 1, 0);
        // The casts give both branches one type. The temporary Ptr lives until the end of this
        // declaration, by which time netlist holds its own reference to the object.
        XDSPBernowNetlist::Ptr netlist = row.dspType == 0 ? (XDSPBernowNetlist*) olderNetlist().get()
                                                          : (XDSPBernowNetlist*) currentNetlist().get();
        int parameters = row.parameterStart, meters = row.meterStart;
        EXPECT_EQ (m->XwriteNetlistParam (parameters, meters, netlist.get()), row.accepted)
            << row.dspType << " " << row.parameterStart << " " << row.meterStart;
    }

    // Meters are the values of module types 1, 5 and 9.
    auto m = makeModule (document, 53, 1, 1, 0);
    ASSERT_NE (m, nullptr);
    auto netlist = currentNetlist();
    int parameters = 0, meters = 0;
    ASSERT_TRUE (m->XwriteNetlistParam (parameters, meters, netlist.get()));
    // A meter counts as a parameter as well: all four are parameters, and the ones with module
    // types 5, 9 and 1 are also meters.
    EXPECT_EQ (parameters, 4);
    EXPECT_EQ (meters, 3);
}

TEST_F (ParameterFixture, FullArraysAndUnknownNetlists)
{
    LogCapture log (1);
    const auto entryLine = error ("XDSPCompilableComponent::XwriteNetlistParam: Cannot write module ID or name. Netlist build failed");
    int parameters = 0, meters = 0;

    // A full parameter array: false without a line of its own.
    auto older = makeModule (document, 51, 0, 1, 0);
    ASSERT_NE (older, nullptr);
    auto full = olderNetlist();
    // Fills all 4094 places of the array while the counters passed in stay at 0, so it is the full
    // array that refuses the entry and not the limit on the counters.
    for (int i = 0; i < 4094; ++i)
        full->XaddModuleNumber (1);
    EXPECT_FALSE (older->XwriteNetlistParam (parameters, meters, full.get()));
    EXPECT_TRUE (errorsOf (log).empty());

    // Full id arrays.
    auto current = makeModule (document, 51, 1, 1, 0);
    ASSERT_NE (current, nullptr);
    auto ids = currentNetlist();
    // One id for every module on every core leaves no room for the entry of this module.
    for (juce::uint32 i = 0; i < ids->XgetNumOfCores() * ids->XgetModuleLimit(); ++i)
        ids->XaddPermID (1);
    // Cleared so that counts left by the failed call play no part in the next result.
    parameters = meters = 0;
    EXPECT_FALSE (current->XwriteNetlistParam (parameters, meters, ids.get()));

    // The older family's name area ends at 4096 bytes.
    auto names = olderNetlist();
    // Each name takes 8 bytes, so 512 names fill the 4096 exactly.
    for (int i = 0; i < 512; ++i)
        names->XaddModuleName ("M");
    parameters = meters = 0;
    EXPECT_FALSE (older->XwriteNetlistParam (parameters, meters, names.get()));
    // The two lines are from the full id array and the full name area, which share one message.
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> { entryLine, entryLine }));

    log.clear();
    auto wrong = olderNetlist();
    // The module is of the current family and the netlist of the older one, so neither way of
    // writing fits. A null netlist is turned down with a different message, hence the two lines in
    // this order.
    EXPECT_FALSE (current->XwriteNetlistParam (parameters, meters, wrong.get()));
    EXPECT_FALSE (current->XwriteNetlistParam (parameters, meters, nullptr));
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to"),
                                   error ("XDSPCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed") }));
}

TEST_F (ParameterFixture, OlderPresetValuesLineUpWithTheNetlistEntries)
{
    auto m = makeModule (document, 39, 0, 2, 2);
    ASSERT_NE (m, nullptr);
    // The arguments are preset slot, module type, channel, aux, parameter and value. These two
    // settings match instances 3 and 9 of parOrder, which is where their values must appear in the
    // preset.
    m->XsetPresetValue (3, 3, 1, 0, 2, 77);
    m->XsetPresetValue (3, 3, 255, 1, 3, -5);
    XDSPHalvorinPreset::Ptr preset = new XDSPHalvorinPreset();
    preset->XenablePreset (3, "P", false);
    ASSERT_TRUE (m->XwritePresetData (3, preset.get()));
    // The length counts positions, not bytes. Instances without a preset value still take a
    // position, marked as absent, so that position n in the preset and entry n in the netlist mean
    // the same parameter.
    EXPECT_EQ (preset->XgetDataLength (3), 11u);
    for (int i = 0; i < 11; ++i)
    {
        int value = 0;
        const bool present = preset->XgetPresetDataValue (3, i, value);
        EXPECT_EQ (present, i == 3 || i == 9) << i;
        if (present)
        {
            EXPECT_EQ (value, i == 3 ? 77 : -5);
        }
    }

    // A slot the module has no preset in still moves the positions on.
    preset->XenablePreset (4, "Q", false);
    // If a module without values wrote nothing, the values of the modules after it would land on
    // the wrong entries.
    ASSERT_TRUE (m->XwritePresetData (4, preset.get()));
    EXPECT_EQ (preset->XgetDataLength (4), 11u);

    // Position 4093 is the last.
    preset->XenablePreset (5, "R", false);
    // Takes positions 0 to 4092, which leaves a single place for the module.
    for (int i = 0; i < 4093; ++i)
        preset->XwriteNextDisabledPresetValue (5);
    m->XsetPresetValue (5, 3, 0, 0, 2, 12);
    // The first instance, parameter 2 on channel 0, takes position 4093 and the second no longer
    // fits. The call answers false, yet the 12 already written stays.
    EXPECT_FALSE (m->XwritePresetData (5, preset.get()));
    int value = 0;
    EXPECT_TRUE (preset->XgetPresetDataValue (5, 4093, value));
    EXPECT_EQ (value, 12);
}

TEST_F (ParameterFixture, CurrentPresetValuesUnderTheirTextKeys)
{
    LogCapture log (1);
    auto m = makeModule (document, 41, 1, 2, 0);
    ASSERT_NE (m, nullptr);
    // Set for channel 1 first and channel 0 second, while the text lists channel 0 first: the
    // order follows the walk over channels and parameters, not the order of setting.
    m->XsetPresetValue (7, 3, 1, 0, 5, 55);
    m->XsetPresetValue (7, 3, 0, 0, 1, 11);   // no channel limit for presets
    m->XsetPresetValue (7, 3, 0, 0, 6, 66);   // NO_PRESET: left out
    XDSPDorvanPreset::Ptr preset = new XDSPDorvanPreset();
    preset->XenablePreset (7, "P", false);
    ASSERT_TRUE (m->XwritePresetData (7, preset.get()));
    juce::uint32 size = 0;
    auto* slot = preset->XgetEntirePresetBuffer (7, size);
    // The data starts after the slot's header. Instances without a preset value are left out
    // entirely, since each segment carries its own key and no position has to be kept.
    EXPECT_EQ (segmentsOf (slot + XDSPDorvanPreset::kHeaderSize, preset->XgetDataLength (7)),
               "/DSP/Hw/5/3/0/0/1:11;/DSP/Hw/5/3/1/0/5:55$");
    EXPECT_TRUE (m->XwritePresetData (8, preset.get()));   // no module preset: nothing
    EXPECT_FALSE (m->XwritePresetData (7, nullptr));
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSPCompilableComponent::XwritePresetData: Cannot obtain Module Definition. Preset build failed") }));
}

TEST_F (ParameterFixture, ThirdPartyConfigurationThroughTheModule)
{
    LogCapture log (1);
    auto m = makeModule (document, 39, 1, 1, 0);
    ASSERT_NE (m, nullptr);
    XDSPDorvan3rdPartyControlConfig::Ptr config = new XDSPDorvan3rdPartyControlConfig();
    // Having no list, or an empty one, is not an error: both calls answer true and add nothing,
    // which the count of 1 further down confirms.
    EXPECT_TRUE (m->Xwrite3rdPartyControlConfigData (config.get()));   // no list
    m->XcreateThirdPartyList();
    EXPECT_TRUE (m->Xwrite3rdPartyControlConfigData (config.get()));   // no entries
    XUniqueName names;
    int count = 0;
    // The key names module type 3, channel 0, aux 0 and parameter 2, the same numbers that end the
    // expected path.
    m->XaddThirdPartyControl (compiletestKey (3, 0, 0, 2), "Level", names, count);
    ASSERT_TRUE (m->Xwrite3rdPartyControlConfigData (config.get()));
    EXPECT_EQ (config->XgetNumOfConfig(), 1);
    // The path is read as NUL-terminated text 2 + 48 bytes into the buffer. It has the form of a
    // netlist key but carries no colon or value.
    EXPECT_EQ (juce::String ((const char*) config->XgetBuffer() + 2 + 48), "/DSP/Par/5/3/0/0/2");
    EXPECT_FALSE (m->Xwrite3rdPartyControlConfigData (nullptr));
    // The null configuration accounts for the only line, so the earlier calls, including those
    // with nothing to write, logged no error.
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSPCompilableComponent::Xwrite3rdPartyControlConfigData: Cannot obtain Module Definition. "
                                          "3rd party control config build failed") }));
}

} // namespace dspcompilableparameterstest
