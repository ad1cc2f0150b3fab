/*
 * Exercises the current value list of a module component: generation from parameter definitions,
 * changes of the channel counts, refresh from device proxies, resets, export and import as XML,
 * and the action trigger pages of a netlist. A test builds a definition from XML text and puts a
 * ValuesModule on top of it, whose constructor normally generates the list. It then changes
 * counts, values or proxies and compares the whole list as a map from address to text. Modules
 * hold a raw pointer to their definition, so the definition is declared first and outlives them.
 */
#include "model/XCompilableComponent.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XModulePreset.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPHalvorinNetlist.h"
#include "support/LogFileCapture.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeDSPProxies.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>
#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <tuple>

using morixtest::fakes::ScopedFakeDSPProxies;

namespace
{
    using Address = std::tuple<int, int, int, int>;   // module type, channel, aux, parameter
    using Values = std::map<Address, juce::String>;   // address -> value as text

    // A parameter element of a module definition.
    juce::String parameter (int id, const char* policy, int moduleType, const char* defaultValue, const char* extra = "")
    {
        // The arguments go into the XML unescaped, so they must not contain quotes or markup. The
        // extra text is a run of finished attributes such as VT="4" and lands after DEFAULT.
        return juce::String ("<DSP_PARAMETER ID=\"") + juce::String (id) + "\" NAME=\"P" + juce::String (id)
               + "\" DUPLICATE_POLICY=\"" + policy + "\" MODTYPE=\"" + juce::String (moduleType)
               + "\" DEFAULT=\"" + defaultValue + "\" " + extra + "/>";
    }

    // The caller owns the result and has to keep it alive for as long as a module uses it.
    std::unique_ptr<XDSPModuleDefinition> moduleDefinition (const juce::String& name, const juce::String& parameters,
                                                            const juce::String& flags = {})
    {
        auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"70001\" NAME=\"" + name + "\" " + flags + ">"
                                                   + parameters + "</DEFINITION>", "test");
        auto definition = std::make_unique<XDSPModuleDefinition>();
        // Loading gives back the id from the XML, so comparing it with 70001 shows that the text
        // was parsed and accepted. A mismatch marks the test as failed but still hands the
        // definition back.
        EXPECT_EQ (definition->XloadXML (element.get()), 70001);
        return definition;
    }

    // A module kind of its own for these tests: its definition, counts and
    // DSP type are set directly; processor types as the DSP module kinds
    // give them.
    class ValuesModule : public XCompilableComponent
    {
    public:
        // The definition may be null, and generate = false leaves the module without a current
        // value list; the export and import tests use both to reach the refusals.
        ValuesModule (XObjectDefinition* definition, int numIn, int numOut, int aux = 0, int dspType = 0,
                      bool generate = true)
        {
            XobjectInitialize();
            xdefinition = definition;
            xmoduleInputs = numIn;
            xmoduleOutputs = numOut;
            xauxCount = aux;
            xdspType = dspType;
            // The proxy ids further down carry this component id 12, but the definition's name
            // "Gain" rather than the component's own name "Gain12". Changing the id here breaks
            // those lookups.
            XsetComponentID (12);
            XsetName ("Gain12");
            // Runs last because generation works from the definition and the counts assigned
            // above.
            if (generate)
                xreGenerateCurrentValueList (false, false, 0);
        }

        // A parameter declared with VT="4" is therefore looked up among the proxies under
        // processor type 2, and the others under 0.
        int XgetProcessorType (int valueType) override { return valueType == 4 ? 2 : 0; }

        // Sets the counts without regenerating, unlike XsetNumberOfInputs, so that a test can call
        // xreGenerateCurrentValueList itself with the flags it wants to try.
        void setCounts (int numIn, int numOut, int aux)
        {
            xmoduleInputs = numIn;
            xmoduleOutputs = numOut;
            xauxCount = aux;
        }
    };

    // A listener that records what it was told.
    struct RecordingListener : public XModuleComponentListener
    {
        void XcurrentValueUpdatedHandler (int key, bool all) override { calls.emplace_back (key, all); }
        void XmoduleLayoutChangedHandler (int) override {}
        void XmoduleResourceChangedHandler (XBaseObject*) override {}
        std::vector<std::pair<int, bool>> calls;
    };

    // A null preset gives an empty map, so comparing with an empty map does not tell a missing
    // list from an empty one. Tests that care check the pointer as well.
    Values valuesOf (const XModulePreset* preset)
    {
        Values result;
        if (preset == nullptr)
            return result;
        for (auto* record : preset->XgetValuesInMapOrder())
        {
            // The key holds four bytes, highest first: 0x03FF0002 splits into module type 3,
            // channel 255, aux 0 and parameter 2. Going through an unsigned type keeps a module
            // type of 128 or more from coming out negative.
            const auto key = (juce::uint32) record->XgetKey();
            result[{ (int) (key >> 24), (int) ((key >> 16) & 0xFF), (int) ((key >> 8) & 0xFF), (int) (key & 0xFF) }]
                = record->XgetValue().toString();
        }
        return result;
    }

    // The inverse of the split in valuesOf: keyOf (3, 0xFF, 0, 2) gives 0x03FF0002. The parts are
    // not masked, so each has to lie in 0 to 255 or it would spill into its neighbour.
    int keyOf (int moduleType, int channel, int aux, int parameterNumber)
    {
        return (int) (((juce::uint32) moduleType << 24) | ((juce::uint32) channel << 16) | ((juce::uint32) aux << 8)
                      | (juce::uint32) parameterNumber);
    }

    // Comparing the saved XML is stricter than comparing valuesOf, since the text also holds the
    // preset's ids and the order of the records.
    juce::String writtenPreset (XModulePreset& preset)
    {
        juce::MemoryOutputStream out;
        preset.XsaveXML (out, true, 0, false);
        return out.toString();
    }

    // Builds a line in the form the log capture returns, with the level and the text joined by a
    // bar.
    std::string errorLine (const juce::String& text) { return ("ERROR|" + text).toStdString(); }

    const juce::String generation = "XCompilableComponent::xreGenerateCurrentValueList: ";
}

// --- generation ------------------------------------------------------------------------------

TEST (XCompilableComponentValues, InstancesPerDuplicatePolicy)
{
    // The channel number in the address of a value that belongs to no particular channel.
    constexpr int M = 0xFF;
    struct Case
    {
        const char* policy;
        const char* extra;
        int numIn, numOut, aux;
        std::set<std::pair<int, int>> instances;   // (channel, aux)
    };
    // With 3 inputs and 2 outputs the channels run from 0 to 2 and the auxes from 0 to 1, so
    // CHANNEL_AUX gives 3 x 2 = 6 records. AUX_CHNL0 differs from AUX in using channel 0 instead
    // of 0xFF. The last row has an aux count of 3 but one output, and the output wins: aux 0 alone
    // appears.
    const Case cases[] = {
        { "MODULE", "", 3, 2, 0, { { M, 0 } } },
        { "CHANNEL", "", 3, 2, 0, { { 0, 0 }, { 1, 0 }, { 2, 0 } } },
        { "AUX", "", 3, 2, 0, { { M, 0 }, { M, 1 } } },
        { "AUX_CHNL0", "", 3, 2, 0, { { 0, 0 }, { 0, 1 } } },
        { "CHANNEL_AUX", "", 3, 2, 0, { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 }, { 2, 0 }, { 2, 1 } } },
        { "NONE", "", 3, 2, 0, {} },
        { "", "", 3, 2, 0, {} },
        { "CHANNEL", "NON_CURRENT_VALUE_PARAM=\"TRUE\"", 3, 2, 0, {} },
        // No channels and no outputs count as one of each.
        { "MODULE", "", 0, 0, 0, { { M, 0 } } },
        { "CHANNEL", "", 0, 0, 0, { { 0, 0 } } },
        { "AUX", "", 0, 0, 0, { { M, 0 } } },
        { "AUX_CHNL0", "", 0, 0, 0, { { 0, 0 } } },
        { "CHANNEL_AUX", "", 0, 0, 0, { { 0, 0 } } },
        // Without outputs the aux count gives the auxes.
        { "AUX", "", 1, 0, 3, { { M, 0 }, { M, 1 }, { M, 2 } } },
        { "CHANNEL_AUX", "", 2, 1, 3, { { 0, 0 }, { 1, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.policy << " " << c.extra << " in " << c.numIn << " out " << c.numOut
                                         << " aux " << c.aux);
        // One parameter with module type 4, number 9 and default -6, so the expected addresses
        // differ in channel and aux alone.
        auto definition = moduleDefinition ("Gain", parameter (9, c.policy, 4, "-6", c.extra));
        ValuesModule module (definition.get(), c.numIn, c.numOut, c.aux);

        Values expected;
        for (auto [channel, aux] : c.instances)
            expected[{ 4, channel, aux, 9 }] = "-6";
        EXPECT_EQ (valuesOf (module.XgetCurrentValues()), expected);
        // The comparison above would also pass for a null list when no instances are expected. A
        // policy that yields no values must still leave a list, with id 1000 and the module as its
        // parent.
        ASSERT_NE (module.XgetCurrentValues(), nullptr);
        EXPECT_EQ (module.XgetCurrentValues()->XgetPresetID(), 1000);
        EXPECT_EQ (module.XgetCurrentValues()->XgetParent(), &module);
    }
}

TEST (XCompilableComponentValues, MissingParameterDefinitionIsLoggedAndTheRestGenerated)
{
    morixtest::LogFileCapture log;
    auto definition = moduleDefinition ("Gain", parameter (1, "MODULE", 3, "1") + parameter (2, "MODULE", 3, "2"));
    // A parameter number listed without its definition, as a damaged library gives it.
    auto& listed = const_cast<juce::Array<int>&> (definition->XgetParameterIDList());
    // Index 1 puts the unknown number between the two defined ones, so finding parameter 2 in the
    // result shows that generation carries on after the error.
    listed.insert (1, 50);

    ValuesModule module (definition.get(), 1, 1);
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()), (Values { { { 3, 0xFF, 0, 1 }, "1" }, { { 3, 0xFF, 0, 2 }, "2" } }));
    const auto missing = errorLine (generation + "Not able to locate parameter Definition for ID:50");
    // One input and one output give (1 + 1) x 1 = 2 visits, hence the same line twice.
    const auto lines = log.levelAndTextLines (true);
    // One line per visit of the number: (in + 1) x out visits.
    EXPECT_EQ (lines, (std::vector<std::string> { missing, missing }));
}

TEST (XCompilableComponentValues, WithoutModuleDefinitionNothingIsGenerated)
{
    // The capture has to start before the module is built, because the first of the two errors is
    // logged by the generation in the constructor. The second comes from
    // xreGenerateParameterValues, which reports with the same prefix.
    morixtest::LogFileCapture log;
    ValuesModule module (nullptr, 2, 1);
    EXPECT_EQ (module.XgetCurrentValues(), nullptr);
    module.xreGenerateParameterValues (0);
    EXPECT_EQ (log.levelAndTextLines (true),
               (std::vector<std::string> (2, errorLine (generation + "Module definition not found"))));
}

namespace
{
    // Per-channel gain (CHANNEL, default 0) and a module-wide mute (MODULE, default 1).
    juce::String channelAndModuleParameters()
    {
        // With n inputs and one output this makes n + 1 records: one per channel and one at
        // channel 0xFF. The two defaults differ, and the tests set values away from them so that a
        // kept value cannot pass for a reset one.
        return parameter (1, "CHANNEL", 3, "0") + parameter (2, "MODULE", 3, "1");
    }
}

TEST (XCompilableComponentValues, MoreChannelsKeepValuesAndAddDefaults)
{
    auto definition = moduleDefinition ("Gain", channelAndModuleParameters());
    ValuesModule module (definition.get(), 2, 1);
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 0, 0, 1), 10));
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 1, 0, 1), 11));
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 0xFF, 0, 2), 0));
    // Stores the current values in preset 4 before the counts change, to show below that growing
    // the module does not extend a stored preset.
    ASSERT_TRUE (module.XsetCurrentValueToPreset (4));
    const auto presetBefore = valuesOf (module.XgetPreset (4));

    module.XsetNumberOfInputs (4);   // rebuilds the points and regenerates

    EXPECT_EQ (valuesOf (module.XgetCurrentValues()),
               (Values { { { 3, 0, 0, 1 }, "10" }, { { 3, 1, 0, 1 }, "11" }, { { 3, 2, 0, 1 }, "0" },
                         { { 3, 3, 0, 1 }, "0" }, { { 3, 0xFF, 0, 2 }, "0" } }));
    // The preset still has its three records, while the current values have grown to five.
    EXPECT_EQ (valuesOf (module.XgetPreset (4)), presetBefore);
    int in = 0, out = 0, count = 0;
    module.XgetCurrentValueDimensions (in, out, count);
    // The third figure matches the definition's two parameters, not the five records in the list.
    EXPECT_EQ (std::make_tuple (in, out, count), std::make_tuple (4, 1, 2));
}

TEST (XCompilableComponentValues, FewerChannelsDropValuesFromCurrentValuesAndPresets)
{
    auto definition = moduleDefinition ("Gain", channelAndModuleParameters());
    ValuesModule module (definition.get(), 4, 1);
    for (int c = 0; c < 4; ++c)
        ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, c, 0, 1), 20 + c));
    ASSERT_TRUE (module.XsetCurrentValueToPreset (0));
    // Two presets far apart are filled, so that dropping values has to reach beyond the first one.
    ASSERT_TRUE (module.XsetCurrentValueToPreset (199));

    module.XsetNumberOfInputs (2);

    // Channels 2 and 3, holding 22 and 23, are gone. The module-wide value stays although its
    // channel number 255 lies above the new channel count, so a plain comparison of channel with
    // count would be wrong for it.
    const Values kept { { { 3, 0, 0, 1 }, "20" }, { { 3, 1, 0, 1 }, "21" }, { { 3, 0xFF, 0, 2 }, "1" } };
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()), kept);
    EXPECT_EQ (valuesOf (module.XgetPreset (0)), kept);
    EXPECT_EQ (valuesOf (module.XgetPreset (199)), kept);
    int in = 0, out = 0, count = 0;
    module.XgetCurrentValueDimensions (in, out, count);
    EXPECT_EQ (std::make_tuple (in, out, count), std::make_tuple (2, 1, 2));
}

TEST (XCompilableComponentValues, SameDimensionsChangeNothingUnlessReset)
{
    auto definition = moduleDefinition ("Gain", channelAndModuleParameters());
    ValuesModule module (definition.get(), 2, 1);
    // The pointer is kept to check that regeneration works on the same list object; code holding
    // this pointer relies on that.
    auto* list = module.XgetCurrentValues();
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 1, 0, 1), 5));
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 0xFF, 0, 2), 0));
    const auto before = valuesOf (list);

    module.xreGenerateCurrentValueList (false, false, 0);
    EXPECT_EQ (module.XgetCurrentValues(), list) << "updated in place";
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()), before);

    // The first argument asks for a reset. It takes effect even though the dimensions are
    // unchanged, which the call above shows to be a case with nothing to do otherwise.
    module.xreGenerateCurrentValueList (true, false, 0);
    EXPECT_EQ (module.XgetCurrentValues(), list);
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()),
               (Values { { { 3, 0, 0, 1 }, "0" }, { { 3, 1, 0, 1 }, "0" }, { { 3, 0xFF, 0, 2 }, "1" } }));
}

TEST (XCompilableComponentValues, ResetWithNewDimensionsGivesEveryValueItsDefault)
{
    auto definition = moduleDefinition ("Gain", channelAndModuleParameters());
    ValuesModule module (definition.get(), 2, 1);
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 1, 0, 1), 5));
    // XsetNumberOfInputs would regenerate at once and keep the 5 on channel 1. Setting the bare
    // count leaves the new dimension to be found by the resetting call below.
    module.setCounts (3, 1, 0);
    module.xreGenerateCurrentValueList (true, false, 0);
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()),
               (Values { { { 3, 0, 0, 1 }, "0" }, { { 3, 1, 0, 1 }, "0" }, { { 3, 2, 0, 1 }, "0" },
                         { { 3, 0xFF, 0, 2 }, "1" } }));
}

TEST (XCompilableComponentValues, ListMissingAnAddressIsCompletedInPlace)
{
    auto definition = moduleDefinition ("Gain", channelAndModuleParameters());
    ValuesModule module (definition.get(), 2, 1);
    // The counts stay the same here, so a comparison of dimensions alone would miss the gap.
    // Regeneration has to look for the addresses themselves, add the missing one with its default
    // 0 and keep the 8 on channel 0.
    ASSERT_TRUE (module.XgetCurrentValues()->XremoveValue (keyOf (3, 1, 0, 1)));
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 0, 0, 1), 8));
    module.xreGenerateCurrentValueList (false, false, 0);
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()),
               (Values { { { 3, 0, 0, 1 }, "8" }, { { 3, 1, 0, 1 }, "0" }, { { 3, 0xFF, 0, 2 }, "1" } }));
}

// --- refresh from a device -----------------------------------------------------------------

namespace
{
    // Must not be 0, because a device id of 0 means that no proxy is read.
    constexpr juce::int64 kDevice = 0x0000123400005678;

    // The id under which the module looks up the proxy of one of its parameters.
    std::unique_ptr<XDSPBernowParameterID> proxyID (const char* moduleName, int dspType, int moduleId, int processorType,
                                   int moduleType, int channel, int aux, int parameterNumber)
    {
        // These fields have to agree with what the module puts together for the same parameter. If
        // they do not, a refresh finds no proxy and the value falls back to its default.
        auto id = std::make_unique<XDSPBernowParameterID>();
        // The same device goes into each id made here, including the one later obtained under
        // kDevice + 1. What separates that proxy is the device id handed to obtain.
        id->XsetDevicePhysicalID (kDevice);
        id->XsetModuleName (moduleName);
        id->XsetModuleID ((juce::uint16) moduleId);
        id->XsetProcessorType (processorType);
        id->XsetModuleType ((juce::uint8) moduleType);
        id->XsetChannelID ((juce::uint8) channel);
        id->XsetAuxID ((juce::uint8) aux);
        id->XsetParameterNumber ((juce::uint8) parameterNumber);
        id->XsetDSPType (dspType);
        return id;
    }
}

TEST (XCompilableComponentValues, RefreshTakesProxyValuesAndDefaultsForTheRest)
{
    // The DSP type goes into the module as well as into the proxy ids, and the refresh has to give
    // the same result for both types.
    for (const int dspType : { 0, 1 })
    {
        SCOPED_TRACE (dspType);
        auto definition = moduleDefinition ("Gain", channelAndModuleParameters()
                                                        + parameter (3, "MODULE", 5, "", "VT=\"4\""));
        ValuesModule module (definition.get(), 2, 1, 0, dspType);
        // Channels 0 and 1 get 40 and 41, neither being a default or a proxy value, so a value
        // left over from before the refresh would show up.
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, c, 0, 1), 40 + c));
        ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 0xFF, 0, 2), 0));

        ScopedFakeDSPProxies proxies;
        auto channel1 = proxyID ("Gain", dspType, 12, 0, 3, 1, 0, 1);
        auto block = proxyID ("Gain", dspType, 12, 2, 5, 0xFF, 0, 3);   // value type 4: processor type 2
        auto otherDevice = proxyID ("Gain", dspType, 12, 0, 3, 0, 0, 1);
        ASSERT_NE (proxies.obtain (kDevice, *channel1, -12), nullptr);
        ASSERT_NE (proxies.obtain (kDevice, *block, juce::String ("blk")), nullptr);
        // Stands for channel 0 on another device. If the lookup ignored the device, 99 would
        // appear in the list in place of the default.
        ASSERT_NE (proxies.obtain (kDevice + 1, *otherDevice, 99), nullptr);

        // Device id 0 reads no proxy and changes nothing.
        EXPECT_TRUE (module.XupdateCurrentValuesFromProxy (0));
        // Still the 41 set above and not the proxy's -12.
        EXPECT_EQ (valuesOf (module.XgetCurrentValues()).at ({ 3, 1, 0, 1 }), "41");

        EXPECT_TRUE (module.XupdateCurrentValuesFromProxy ((juce::uint64) kDevice));
        // Channel 0 and the mute have no proxy on this device, so they go from 40 and 0 back to
        // their defaults 0 and 1. A refresh does not preserve current values that the device
        // cannot supply.
        EXPECT_EQ (valuesOf (module.XgetCurrentValues()),
                   (Values { { { 3, 0, 0, 1 }, "0" }, { { 3, 1, 0, 1 }, "-12" }, { { 3, 0xFF, 0, 2 }, "1" },
                             { { 5, 0xFF, 0, 3 }, "blk" } }));
    }
}

TEST (XCompilableComponentValues, ProxyValueIsReadUnderTheProxyLock)
{
    auto definition = moduleDefinition ("Gain", parameter (1, "MODULE", 3, "0"));
    ValuesModule module (definition.get(), 1, 1);
    ScopedFakeDSPProxies proxies;
    auto id = proxyID ("Gain", 0, 12, 0, 3, 0xFF, 0, 1);
    auto* proxy = proxies.obtain (kDevice, *id, 1);
    ASSERT_NE (proxy, nullptr);

    std::atomic<bool> done { false };
    // Declared outside the locked block so that the join can come after the lock is released.
    // Joining inside the block would deadlock, as the refresh waits for that lock.
    std::thread refresh;
    {
        const juce::ScopedLock held (proxy->XgetLock());
        refresh = std::thread ([&] { module.XupdateCurrentValuesFromProxy ((juce::uint64) kDevice); done = true; });
        // Gives the refresh time to reach the lock. It may not finish while the lock is held,
        // however long the pause is.
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        EXPECT_FALSE (done.load()) << "the refresh waits for the proxy's lock";
        // The proxy goes from 1 to 2 while the refresh is held up, so the 2 read at the end was
        // taken after the change and not before it.
        proxy->XsetValueFromNetwork (2);   // the lock is reentrant for its holder
    }
    refresh.join();
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()).at ({ 3, 0xFF, 0, 1 }), "2");
}

TEST (XCompilableComponentValues, ProxyValuesOnlyForAddressesNewToTheList)
{
    auto definition = moduleDefinition ("Gain", channelAndModuleParameters());
    ValuesModule module (definition.get(), 1, 1);
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 0, 0, 1), 7));
    ScopedFakeDSPProxies proxies;
    auto channel0 = proxyID ("Gain", 0, 12, 0, 3, 0, 0, 1);
    auto channel1 = proxyID ("Gain", 0, 12, 0, 3, 1, 0, 1);
    // Both channels have a proxy, but channel 0 already has a record. Its 70 must not replace the
    // 7, whereas channel 1 is new and takes 71.
    ASSERT_NE (proxies.obtain (kDevice, *channel0, 70), nullptr);
    ASSERT_NE (proxies.obtain (kDevice, *channel1, 71), nullptr);

    module.setCounts (2, 1, 0);   // new dimensions: the list is regenerated
    // No reset, proxy values allowed, and the device to read them from. This differs from
    // XupdateCurrentValuesFromProxy, which also overwrites records that are already in the list.
    module.xreGenerateCurrentValueList (false, true, (juce::uint64) kDevice);
    const auto values = valuesOf (module.XgetCurrentValues());
    EXPECT_EQ (values.at ({ 3, 0, 0, 1 }), "7") << "a kept record keeps its value";
    EXPECT_EQ (values.at ({ 3, 1, 0, 1 }), "71");
}

// --- resets ---------------------------------------------------------------------------------

TEST (XCompilableComponentValues, PerChannelResetTouchesOnlyUnpresetChannelParameters)
{
    const auto noPreset = "NO_PRESET=\"TRUE\"";
    // Parameters 1 to 4 carry the NO_PRESET flag and 5 and 6 do not. Each default equals the
    // parameter's number, so a reset value tells which parameter it came from.
    auto definition = moduleDefinition ("Gain",
                                        parameter (1, "CHANNEL", 3, "1", noPreset)
                                        + parameter (2, "CHANNEL_AUX", 3, "2", noPreset)
                                        + parameter (3, "MODULE", 3, "3", noPreset)
                                        + parameter (4, "AUX_CHNL0", 3, "4", noPreset)
                                        + parameter (5, "CHANNEL", 3, "5")
                                        + parameter (6, "CHANNEL_AUX", 3, "6"));
    ValuesModule module (definition.get(), 2, 2);
    auto* values = module.XgetCurrentValues();
    // 100 is the default of none of the parameters, so a record that still has it was not touched.
    for (auto* record : values->XgetValuesInMapOrder())
        record->XsetValue (100);

    struct Case { Address address; const char* value; };
    const Case expected[] = {
        { { 3, 1, 0, 1 }, "1" },        // channel 1, policy CHANNEL, no preset: reset
        { { 3, 1, 0, 2 }, "2" },        // CHANNEL_AUX on aux 0: reset
        { { 3, 1, 1, 2 }, "100" },      // ... on aux 1: kept
        { { 3, 0, 0, 1 }, "100" },      // another channel
        { { 3, 0xFF, 0, 3 }, "100" },   // MODULE
        { { 3, 0, 1, 4 }, "100" },      // AUX_CHNL0
        { { 3, 1, 0, 5 }, "100" },      // presettable
        { { 3, 1, 0, 6 }, "100" },
    };
    // Two channels and two auxes give 2 + 4 + 1 + 2 + 2 + 4 = 15 records. The count is taken
    // before the reset because a per-channel reset may change values but not add records.
    const int count = values->XgetNumValues();
    module.xreGenerateParameterValues (1);
    // Reads through the pointer taken before the reset, which works because the list is changed in
    // place.
    const auto after = valuesOf (values);
    for (const auto& c : expected)
    {
        SCOPED_TRACE (testing::Message() << std::get<2> (c.address) << "/" << std::get<3> (c.address));
        EXPECT_EQ (after.at (c.address), c.value);
    }
    EXPECT_EQ (values->XgetNumValues(), count) << "no value added";
}

TEST (XCompilableComponentValues, ResetsTellTheListenersAndMarkTheModuleModified)
{
    const auto noPreset = "NO_PRESET=\"TRUE\"";
    auto definition = moduleDefinition ("Gain", parameter (1, "CHANNEL", 3, "1", noPreset) + parameter (2, "MODULE", 3, "2"));
    struct Case
    {
        const char* name;
        std::function<void (ValuesModule&)> reset;
        Values expected;
    };
    // The channel reset changes the flagged parameter on channel 0 alone, while the reset to the
    // definition also restores channel 1 and the MODULE parameter, which has no NO_PRESET flag.
    const Case cases[] = {
        { "channel", [] (ValuesModule& m) { m.XresetCurrentValues (0); },
          { { { 3, 0, 0, 1 }, "1" }, { { 3, 1, 0, 1 }, "9" }, { { 3, 0xFF, 0, 2 }, "9" } } },
        { "definition", [] (ValuesModule& m) { m.XresetToDefinitionValues(); },
          { { { 3, 0, 0, 1 }, "1" }, { { 3, 1, 0, 1 }, "1" }, { { 3, 0xFF, 0, 2 }, "2" } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ValuesModule module (definition.get(), 2, 1);
        // The values are written straight into the records, and the listeners are added
        // afterwards, so the calls recorded below come from the reset.
        for (auto* record : module.XgetCurrentValues()->XgetValuesInMapOrder())
            record->XsetValue (9);
        RecordingListener first, second;
        module.XaddModuleComponentListener (&first);
        module.XaddModuleComponentListener (&second);
        // Clears what the setup may have set, so that the flag checked at the end is the work of
        // the reset.
        module.XsetModified (false);

        c.reset (module);

        EXPECT_EQ (valuesOf (module.XgetCurrentValues()), c.expected);
        // One call with key 0 and the flag for all values, whether the reset changed one record or
        // three. Both listeners have to receive the same.
        EXPECT_EQ (first.calls, (std::vector<std::pair<int, bool>> { { 0, true } }));
        EXPECT_EQ (second.calls, first.calls);
        EXPECT_TRUE (module.XisModified());
    }
}

// --- module parameter files ---------------------------------------------------------------

namespace
{
    juce::String gainParameters()
    {
        // On a module with 2 inputs and 1 output this gives four records: two channels, one
        // module-wide value and aux 0. Several aux records need more outputs, or no outputs and a
        // higher aux count.
        return parameter (1, "CHANNEL", 3, "0") + parameter (2, "MODULE", 3, "1") + parameter (3, "AUX", 4, "0.5", "VT=\"2\"");
    }

    // ExportErrors expects this file to be absent after a refused export, so it depends on a test
    // home without an earlier export.
    juce::File exportFile() { return morixtest::testHome().getChildFile ("Gain parameters.xml"); }

    // A file of the type with one DSP_PARAMETER element of the given attributes and content.
    juce::File parameterFile (int fileType, const juce::String& attributes, const juce::String& content)
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileHeader (out, fileType);
        out << "\n<DSP_PARAMETER " << attributes << ">" << content << "\n</DSP_PARAMETER>\n";
        XUtility::XwriteXMLFileFooter (out);
        // Each call writes to the same name, so a file made earlier is replaced. A caller has to
        // use its file before asking for the next one.
        const auto file = morixtest::testHome().getChildFile ("made.xml");
        EXPECT_TRUE (file.replaceWithText (out.toString()));
        return file;
    }
}

TEST (XCompilableComponentValues, ExportWritesTheModuleAndItsCurrentValues)
{
    morixtest::LogFileCapture log;
    auto definition = moduleDefinition ("Gain", parameter (1, "CHANNEL", 3, "7"));
    ValuesModule module (definition.get(), 2, 1, 3);
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 1, 0, 1), -4));
    // Taken before the export and compared after it, since writing the file must not alter the
    // list.
    const auto before = writtenPreset (*module.XgetCurrentValues());

    // A successful export leaves the caller's text alone, so callers have to go by the return
    // value and not by an empty text.
    juce::String errorText = "untouched";
    ASSERT_TRUE (module.XexportCurrentValueToFile (exportFile(), errorText));
    EXPECT_EQ (errorText, "untouched");

    juce::MemoryOutputStream expected;
    // This 12 is the type of a parameter file, which import demands below; it is not the component
    // id that happens to have the same value.
    XUtility::XwriteXMLFileHeader (expected, 12);
    expected << "\n<DSP_PARAMETER DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"3\">"
                "\n<PRESET DEF_ID=\"230000\" ID=\"1000\">"
                "\n<DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"1\" V=\"7\"></DSP_V>"
                "\n<DSP_V MT=\"3\" C=\"1\" A=\"0\" P=\"1\" V=\"-4\"></DSP_V>"
                "\n</PRESET>\n</DSP_PARAMETER>\n";
    XUtility::XwriteXMLFileFooter (expected);
    EXPECT_EQ (exportFile().loadFileAsString(), expected.toString());
    // The export writes this temporary file first and then copies it to the chosen place. The
    // temporary file stays behind with the same content.
    EXPECT_EQ (morixtest::testHome().getChildFile ("temp_DSPParameter.xml").loadFileAsString(), expected.toString());
    // Needs xmllint on the path, as a command that is not found also returns a non-zero status.
    // The single quotes keep the file name with its blank together as one argument.
    EXPECT_EQ (std::system (("xmllint --noout '" + exportFile().getFullPathName() + "'").toRawUTF8()), 0);
    EXPECT_EQ (writtenPreset (*module.XgetCurrentValues()), before);
    EXPECT_TRUE (log.levelAndTextLines (true).empty());
}

TEST (XCompilableComponentValues, ExportErrors)
{
    morixtest::LogFileCapture log;
    auto definition = moduleDefinition ("Gain", parameter (1, "CHANNEL", 3, "7"));

    struct Case { const char* name; XObjectDefinition* definition; bool generate; };
    // Two ways to end up without a list: generation that fails for lack of a definition, and
    // generation that was not asked for. Both give the same error code and write no file.
    const Case withoutValues[] = {
        { "no definition", nullptr, true },
        { "no current values", definition.get(), false },
    };
    for (const auto& c : withoutValues)
    {
        SCOPED_TRACE (c.name);
        ValuesModule module (c.definition, 1, 1, 0, 0, c.generate);
        ASSERT_EQ (module.XgetCurrentValues(), nullptr);
        juce::String errorText;
        EXPECT_FALSE (module.XexportCurrentValueToFile (exportFile(), errorText));
        EXPECT_EQ (errorText, "Internal Error. Code=DSP0009\n");
        EXPECT_FALSE (exportFile().exists());
    }
    // Building the module without a definition logged an error, which would otherwise count among
    // the lines checked below.
    log.clear();

    ValuesModule module (definition.get(), 1, 1);
    // The folder does not exist, so the temporary file can still be written but copying it to the
    // target fails.
    const auto blocked = morixtest::testHome().getChildFile ("no such folder").getChildFile ("Gain.xml");
    juce::String errorText;
    EXPECT_FALSE (module.XexportCurrentValueToFile (blocked, errorText));
    EXPECT_EQ (errorText, XgetMessageText (71) + "DSP0008\n");
    EXPECT_EQ (log.levelAndTextLines (true),
               (std::vector<std::string> { errorLine ("XCompilableComponent::XexportCurrentValueToFile: Error copying temp file") }));
}

TEST (XCompilableComponentValues, ImportRefusalsLeaveTheCurrentValuesAsTheyWere)
{
    auto definition = moduleDefinition ("Gain", gainParameters());
    // Fits a module with 2 inputs, 1 output and no auxes. The mismatch cases below change one
    // property at a time, so each refusal has a single cause.
    const juce::String good = "DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\"";
    const juce::String values = "<PRESET ID=\"1000\"><DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"1\" V=\"33\"/></PRESET>";
    const auto wrongType = XgetMessageText (291);
    const auto otherModule = XgetMessageText (292);
    const auto notFound = XgetMessageText (71) + "DSP0010\n";
    // Pins the looked-up texts, so that the cases compare against the real wording and not merely
    // against whatever the lookup returns.
    ASSERT_EQ (wrongType, "Invalid DSP parameter file type. Please select the correct file");
    ASSERT_EQ (otherModule, "Parameter data stored in the file does not patch with the current module. Please try again.");

    struct Case
    {
        const char* name;
        // A function and not a finished file, because the cases made by parameterFile share one
        // file name. Each file has to be written just before its import.
        std::function<juce::File()> file;
        juce::String errorText;
    };
    // The refusals fall into three groups: a wrong or missing header, a module that does not
    // match, and no usable preset. The preset has to have id 1000, so a file holding 0 and 70
    // counts as not found, and so does a missing file.
    const Case cases[] = {
        { "project file type", [&] { return parameterFile (4, good, values); }, wrongType },
        { "no header", [&]
          {
              const auto file = morixtest::testHome().getChildFile ("plain.xml");
              file.replaceWithText ("<BERNOW><DSP_PARAMETER " + good + ">" + values + "</DSP_PARAMETER></BERNOW>");
              return file;
          }, wrongType },
        { "not XML", [&]
          {
              const auto file = morixtest::testHome().getChildFile ("text.xml");
              file.replaceWithText ("not a parameter file");
              return file;
          }, wrongType },
        { "other definition", [&] { return parameterFile (12, "DSP_DEF_NAME=\"Mixer\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\"", values); },
          otherModule },
        { "other inputs", [&] { return parameterFile (12, "DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"3\" NUM_OUT_GROUP=\"1\"", values); },
          otherModule },
        { "other outputs", [&] { return parameterFile (12, "DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"0\"", values); },
          otherModule },
        { "other aux count", [&] { return parameterFile (12, good.replace ("NUM_AUX=\"0\"", "NUM_AUX=\"2\""), values); },
          otherModule },
        { "only other presets", [&] { return parameterFile (12, good, "<PRESET ID=\"0\"/><PRESET ID=\"70\"/>"); }, notFound },
        { "missing file", [&] { return morixtest::testHome().getChildFile ("missing.xml"); }, notFound },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ValuesModule module (definition.get(), 2, 1);
        // The file would set this address to 33, so a 5 that survives shows that the refused
        // import wrote nothing.
        ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 0, 0, 1), 5));
        auto* list = module.XgetCurrentValues();
        const auto before = writtenPreset (*list);
        // Unlike on success, the old text has to be replaced on a refusal.
        juce::String errorText = "old text";
        EXPECT_FALSE (module.XimportCurrentValueFromFile (c.file(), errorText));
        EXPECT_EQ (errorText, c.errorText);
        EXPECT_EQ (module.XgetCurrentValues(), list);
        EXPECT_EQ (writtenPreset (*list), before);
    }

    // A module without a definition or without current values takes no file.
    const auto goodFile = parameterFile (12, good, values);
    // The casts give both entries one type, which the braced list needs. Generation is off for
    // both, so the second module has a definition but still no list, and the import must not
    // create one.
    for (auto* d : { (XObjectDefinition*) nullptr, (XObjectDefinition*) definition.get() })
    {
        ValuesModule module (d, 2, 1, 0, 0, false);
        juce::String errorText;
        EXPECT_FALSE (module.XimportCurrentValueFromFile (goodFile, errorText));
        EXPECT_EQ (errorText, notFound);
        EXPECT_EQ (module.XgetCurrentValues(), nullptr);
    }
}

TEST (XCompilableComponentValues, ImportReplacesTheCurrentValuesQuietly)
{
    auto definition = moduleDefinition ("Gain", gainParameters());
    ValuesModule module (definition.get(), 2, 1);
    RecordingListener listener;
    module.XaddModuleComponentListener (&listener);
    module.XsetModified (false);

    // The file leaves out most of the module's addresses and holds one, with 9 in all four parts,
    // that the definition does not have. Import neither fills in defaults nor filters out unknown
    // addresses.
    const auto file = parameterFile (12, "DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\"",
                                     "<PRESET ID=\"1000\"><DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"1\" V=\"33\"/>"
                                     "<DSP_V MT=\"9\" C=\"9\" A=\"9\" P=\"9\" V=\"1\"/></PRESET>");
    juce::String errorText = "kept";
    EXPECT_TRUE (module.XimportCurrentValueFromFile (file, errorText));
    EXPECT_EQ (errorText, "kept");
    // Wholesale: exactly the file's values, none of the old ones.
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()), (Values { { { 3, 0, 0, 1 }, "33" }, { { 9, 9, 9, 9 }, "1" } }));
    // The list read from the file has to be attached to this module again, as a generated one is.
    EXPECT_EQ (module.XgetCurrentValues()->XgetParent(), &module);
    // Unlike the resets, an import does not notify listeners or set the modified flag. A caller
    // that needs either has to do it itself.
    EXPECT_TRUE (listener.calls.empty());
    EXPECT_FALSE (module.XisModified());
}

TEST (XCompilableComponentValues, ExportThenImportRestoresEveryValue)
{
    morixtest::LogFileCapture log;   // also makes the test's HOME the data folder
    auto definition = moduleDefinition ("Gain", gainParameters() + parameter (4, "CHANNEL_AUX", 5, "", "VT=\"3\""));
    // Without outputs the aux count of 2 supplies auxes 0 and 1, which makes the two addresses on
    // aux 1 used below exist.
    ValuesModule module (definition.get(), 2, 0, 2);
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 1, 0, 1), -30));
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 0xFF, 0, 2), 0));
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (4, 0xFF, 1, 3), 2.25));
    // These characters have a meaning in XML, so the value comes back unchanged only if it is
    // escaped on writing and unescaped on reading.
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (5, 0, 1, 4), juce::String ("<\"&'>")));
    const auto saved = valuesOf (module.XgetCurrentValues());
    juce::String errorText;
    ASSERT_TRUE (module.XexportCurrentValueToFile (exportFile(), errorText)) << errorText;

    module.XresetToDefinitionValues();
    // Makes sure the reset really changed the values; otherwise the import could do nothing and
    // the last comparison would still hold.
    ASSERT_NE (valuesOf (module.XgetCurrentValues()), saved);
    ASSERT_TRUE (module.XimportCurrentValueFromFile (exportFile(), errorText)) << errorText;
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()), saved);
}

// --- embedded parameter resources ----------------------------------------------------------

TEST (XCompilableComponentValues, UnparsableResourceIsLoggedWithTheParserError)
{
    morixtest::LogFileCapture log;
    deftest::FixtureResources resources;
    // The inner element is not closed, so the text is not well formed.
    const std::string broken = "<BERNOW><DSP_PARAMETER DSP_DEF_NAME=\"Gain\"></BERNOW>";
    resources.set ("Gain_Param_xml", broken);
    juce::String parserError;
    // Parses the same text directly to learn the parser's own message, which the expected log line
    // ends with. The size includes the terminating zero.
    ASSERT_EQ (XUtility::XreadXmlData (broken.c_str(), broken.size() + 1, "x", parserError), nullptr);
    ASSERT_TRUE (parserError.isNotEmpty());
    // Drops whatever the direct read logged, so that the lines checked later come from the module.
    log.clear();

    auto definition = moduleDefinition ("Gain", gainParameters());
    ValuesModule module (definition.get(), 2, 1);
    auto* list = module.XgetCurrentValues();
    juce::String errorText = "left alone";
    EXPECT_FALSE (module.XimportCurrentValueFromResource ("Gain_Param_xml", errorText));
    // A resource that cannot be parsed is reported in the log alone. The caller sees false and an
    // unchanged text, in contrast to the refusals with a message in the next test.
    EXPECT_EQ (errorText, "left alone");
    EXPECT_EQ (module.XgetCurrentValues(), list);
    const auto lines = log.levelAndTextLines (true);
    ASSERT_FALSE (lines.empty());
    // Looks at the last line only, so lines logged before it while parsing do not matter.
    EXPECT_EQ (lines.back(), errorLine ("XCompilableComponent::XimportCurrentValueFromResource: Cannot Parse XML from resource:"
                                        "Gain_Param_xml *** Error : " + parserError));
}

TEST (XCompilableComponentValues, ResourceImportHasNoHeaderCheck)
{
    deftest::FixtureResources resources;
    // The root element has an arbitrary name and there is no file header, which the file import
    // would refuse. NUM_AUX is left out as well, and the module with an aux count of 0 accepts
    // that.
    resources.set ("Gain_Param_xml", "<ANY><DSP_PARAMETER DSP_DEF_NAME=\"Gain\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\">"
                                     "<PRESET ID=\"1000\"><DSP_V MT=\"3\" C=\"1\" A=\"0\" P=\"1\" V=\"6\"/></PRESET>"
                                     "</DSP_PARAMETER></ANY>");
    resources.set ("Other_Param_xml", "<BERNOW><DSP_PARAMETER DSP_DEF_NAME=\"Other\"/></BERNOW>");
    resources.set ("Empty_Param_xml", "<BERNOW/>");
    auto definition = moduleDefinition ("Gain", gainParameters());
    struct Case { const char* resource; bool result; const char* errorText; };
    // The definition name is still checked, as Other_Param_xml shows, and a resource without a
    // DSP_PARAMETER element gives the same error as a file without a usable preset.
    const Case cases[] = {
        { "Gain_Param_xml", true, "before" },
        { "Other_Param_xml", false, "Parameter data stored in the file does not patch with the current module. Please try again." },
        { "Empty_Param_xml", false, "Internal Error. Code=DSP0010\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resource);
        ValuesModule module (definition.get(), 2, 1);
        juce::String errorText = "before";
        EXPECT_EQ (module.XimportCurrentValueFromResource (c.resource, errorText), c.result);
        EXPECT_EQ (errorText, c.errorText);
        // Checks that the address is there before its value is read, because at throws for a
        // missing key.
        EXPECT_EQ (valuesOf (module.XgetCurrentValues()).count ({ 3, 1, 0, 1 }), 1u);
        EXPECT_EQ (valuesOf (module.XgetCurrentValues()).at ({ 3, 1, 0, 1 }), c.result ? "6" : "0");
    }
}

TEST (XCompilableComponentValues, DefinedParametersComeFromTheResourceOnRebuildAndReset)
{
    deftest::FixtureResources resources;
    // The resource is found by the definition's name, blank included, followed by _Param_xml.
    // Channel 255 in the XML is the 0xFF of a module-wide value.
    resources.set ("Preset EQ_Param_xml",
                   "<BERNOW><DSP_PARAMETER DSP_DEF_NAME=\"Preset EQ\" NUM_IN_GROUP=\"1\" NUM_OUT_GROUP=\"1\">"
                   "<PRESET ID=\"1000\"><DSP_V MT=\"3\" C=\"0\" A=\"0\" P=\"1\" V=\"-9\"/>"
                   "<DSP_V MT=\"3\" C=\"255\" A=\"0\" P=\"2\" V=\"0\"/></PRESET></DSP_PARAMETER></BERNOW>");
    auto definition = moduleDefinition ("Preset EQ", channelAndModuleParameters(), "DEFINED_PARAM=\"TRUE\"");
    const Values fromResource { { { 3, 0, 0, 1 }, "-9" }, { { 3, 0xFF, 0, 2 }, "0" } };

    ValuesModule module (definition.get(), 1, 1);
    // Rebuilding the points brings in -9 and 0 from the resource, where the definition's defaults
    // would be 0 and 1.
    EXPECT_TRUE (module.XreConstructIOPointsFromDefinition());
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()), fromResource);

    // Moves the value away from the resource's -9, so that the reset has something to restore.
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (3, 0, 0, 1), 4));
    module.XresetToDefinitionValues();
    EXPECT_EQ (valuesOf (module.XgetCurrentValues()), fromResource);

    // Without the flag the resource is not read.
    auto plain = moduleDefinition ("Preset EQ", channelAndModuleParameters());
    // This definition has the same name, so the resource could be found. Only the missing
    // DEFINED_PARAM flag leads to the plain defaults.
    ValuesModule other (plain.get(), 1, 1);
    other.XresetToDefinitionValues();
    EXPECT_EQ (valuesOf (other.XgetCurrentValues()), (Values { { { 3, 0, 0, 1 }, "0" }, { { 3, 0xFF, 0, 2 }, "1" } }));
}

// --- action triggers ------------------------------------------------------------------------

namespace
{
    XDSPDorvanNetlist::Ptr mainNetlist()
    {
        XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
        // The buffer has to exist before trigger pages are written or read; the refusal test
        // covers a netlist without one.
        netlist->XallocateNetlistBuffer (1);
        return netlist;
    }

    // Copies the 256 bytes of one channel, so a page taken earlier can be compared after later
    // writes. The page of channel 2 starts 512 bytes into the section. The netlist must have its
    // buffer allocated.
    std::vector<juce::uint8> page (const XDSPDorvanNetlist& netlist, int channel)
    {
        const auto* start = netlist.XgetBuffer() + netlist.XgetActionTriggerSection() + channel * 256;
        return { start, start + 256 };
    }

    // The expected layout: the kind, then the value with its high byte first, then 0xFF up to the
    // end. For 0x1234 the page starts with the kind, 0x12 and 0x34.
    std::vector<juce::uint8> triggerPage (juce::uint8 kind, int value)
    {
        std::vector<juce::uint8> bytes (256, 0xFF);
        bytes[0] = kind;
        bytes[1] = (juce::uint8) (value >> 8);
        bytes[2] = (juce::uint8) value;
        return bytes;
    }

    std::unique_ptr<XDSPModuleDefinition> triggerDefinition()
    {
        // Parameter 7 switches a channel's trigger on and parameter 8 holds its value; both
        // default to 0, so a fresh channel is off.
        return moduleDefinition ("Action Trigger", parameter (7, "CHANNEL", 7, "0") + parameter (8, "CHANNEL", 7, "0"));
    }
}

TEST (XCompilableComponentValues, ActionTriggerPagesFromTheCurrentValues)
{
    auto definition = triggerDefinition();
    ValuesModule module (definition.get(), 4, 1);
    struct Case { int channel; juce::var enabled, value; std::vector<juce::uint8> page; };
    const std::vector<juce::uint8> untouched = triggerPage (9, 0x0909);   // written before the call
    // Both 1 and true switch a channel on, but 2 does not, so the test is for the value one and
    // not for anything other than zero. 65535 fills both value bytes.
    const Case cases[] = {
        { 0, 1, 0x1234, triggerPage (1, 0x1234) },
        { 1, 0, 500, untouched },
        { 2, true, 65535, triggerPage (1, 0xFFFF) },
        { 3, 2, 7, untouched },
    };
    auto netlist = mainNetlist();
    for (const auto& c : cases)
    {
        ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (7, c.channel, 0, 7), c.enabled));
        ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (7, c.channel, 0, 8), c.value));
        // Marks the page first, so that a skipped channel can be told from one that was written,
        // cleared or filled with a zero value.
        ASSERT_TRUE (netlist->XsetActionTrigger ((juce::uint8) c.channel, 9, 0x0909));
    }
    ASSERT_TRUE (netlist->XsetActionTrigger (4, 9, 0x0909));   // beyond NUM_IN

    EXPECT_TRUE (module.XgenerateActionTriggerParameter (netlist.get()));
    for (const auto& c : cases)
        EXPECT_EQ (page (*netlist, c.channel), c.page) << c.channel;
    EXPECT_EQ (page (*netlist, 4), untouched);
}

TEST (XCompilableComponentValues, ActionTriggerChannelWithoutBothValuesIsLeftAlone)
{
    // Parameter 7 defaults to 1, so both channels are switched on, but parameter 8 is not defined.
    // The missing value makes the call skip the channel and still return true.
    auto definition = moduleDefinition ("Action Trigger", parameter (7, "CHANNEL", 7, "1"));
    ValuesModule module (definition.get(), 2, 1);
    auto netlist = mainNetlist();
    const auto fresh = page (*netlist, 0);
    EXPECT_TRUE (module.XgenerateActionTriggerParameter (netlist.get()));
    EXPECT_EQ (page (*netlist, 0), fresh);
    EXPECT_EQ (page (*netlist, 1), fresh);
}

TEST (XCompilableComponentValues, ActionTriggerRefusals)
{
    auto definition = triggerDefinition();
    // 65 inputs are needed for channel 64 to exist. The other channels keep their default of 0, so
    // this one alone asks for a page.
    ValuesModule module (definition.get(), 65, 1);
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (7, 64, 0, 7), 1));
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (7, 64, 0, 8), 3));
    // The temporary netlist lives until the end of the whole statement, so the raw pointer stays
    // valid during the call.
    EXPECT_FALSE (module.XgenerateActionTriggerParameter (mainNetlist().get())) << "channel 64";

    ValuesModule small (definition.get(), 1, 1);
    // With the channel switched on there is a page to write, so the refusals below have to do with
    // the netlist.
    ASSERT_TRUE (small.XsetCurrentValueByKey (keyOf (7, 0, 0, 7), 1));
    XDSPHalvorinNetlist::Ptr older = new XDSPHalvorinNetlist();
    // The buffer is allocated here, so the refusal comes from the kind of netlist and not from a
    // missing buffer.
    older->XallocateNetlistBuffer (1);
    EXPECT_FALSE (small.XgenerateActionTriggerParameter (older.get())) << "older family";
    EXPECT_FALSE (small.XgenerateActionTriggerParameter (nullptr));
    XDSPDorvanNetlist::Ptr unallocated = new XDSPDorvanNetlist();
    EXPECT_FALSE (small.XgenerateActionTriggerParameter (unallocated.get())) << "no buffer";
}
