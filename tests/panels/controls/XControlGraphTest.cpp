// The graph control's band grid: expansion of graph types into band ids,
// band counts, the custom FIR descriptor, id maintenance and clone.
#include "GraphTestSupport.h"

using namespace graphtest;

namespace
{
    // A graph that can be handed a descriptor in any slot, as no file can.
    class SlotGraph : public XControlGraphComponent
    {
    public:
        // The test creates this object directly, so the constructor runs the initialisation
        // itself.
        SlotGraph() { XobjectInitialize(); }
        // Slot and graph type are independent here, which lets a test store a type in a slot where
        // it does not belong. The slot is not range checked, and whatever it held before is
        // replaced.
        void putDescriptor (int slot, int graphType)
        {
            auto descriptor = std::make_unique<XGraphControlID>();
            descriptor->XsetGraphType (graphType);
            descriptor->XsetModuleID (2);
            descriptor->XsetModuleDefinitionName ("APF2___0");
            // Frequency is the only parameter given, so an expansion of this descriptor can be
            // seen in role 1.
            descriptor->XsetParameter (XGraphControlID::XFREQUENCY, 1);
            descriptor->XsetNumberOfBands (1);
            // Writes the inherited slot array directly and hands over ownership. Nothing is
            // expanded until the band count is set.
            xgraphTypes[(size_t) slot] = std::move (descriptor);
        }
    };
}

TEST_F (GraphTest, parametric_eq_of_four_bands_yields_sixteen_band_ids_with_packed_keys)
{
    auto graph = graphOf (peqElement (4));
    ASSERT_NE (graph, nullptr);
    EXPECT_EQ (graph->XgetViewTypeID(), 501309);
    EXPECT_EQ (graph->XgetBandCount (0), 4);
    // A graph that has no bound proxies does not count as online.
    EXPECT_FALSE (made<XControlGraphComponent> (112010)->XisOnline());

    // Summing over all the roles catches ids in unexpected places too: four roles with four bands
    // each make 16.
    int total = 0;
    for (int r = 0; r < XControlGraphComponent::XNUM_ROLES; ++r)
        total += graph->XgetNumBandIDs (0, r);
    EXPECT_EQ (total, 16);
    // As many keys as ids, because the band index is part of the key and no two ids share one.
    EXPECT_EQ (graph->XgetNumBandKeys (0), 16);

    // The index is the parameter number and the value is the role: roles[3] is 5, so parameter 3
    // is found in role 5.
    const int roles[] = { 0, 1, 2, 5 };   // gain, frequency, bandwidth, bypass: parameters 0 to 3
    for (int p = 0; p < 4; ++p)
    {
        const int r = roles[p];
        ASSERT_EQ (graph->XgetNumBandIDs (0, r), 4) << r;
        for (int k = 0; k < 4; ++k)
        {
            SCOPED_TRACE (juce::String (r) + "/" + juce::String (k));
            auto* id = graph->XgetBandID (0, r, k);
            // The aux ID carries the band index. Together with the parameter number it forms the
            // key: band 2 of the bandwidth has keyOf (2, 2).
            EXPECT_EQ ((int) id->XgetAuxID(), k);
            EXPECT_EQ ((int) id->XgetParameterNumber(), p);
            EXPECT_EQ ((int) id->XgetChannelID(), 255);
            EXPECT_EQ ((int) id->XgetModuleType(), kModuleType);
            EXPECT_EQ ((int) id->XgetModuleID(), 4);
            EXPECT_EQ (id->XgetModuleName(), "PEQ____0");
            EXPECT_EQ ((int) id->XgetDevicePermID(), 5);
            EXPECT_EQ (id->XgetDSPType(), 1);
            EXPECT_EQ (id->XgetPackedAddress(), keyOf (k, p));
            EXPECT_TRUE (graph->XhasBandKey (0, keyOf (k, p)));
        }
    }
    // Roles for which this equaliser has no parameter must stay empty instead of receiving
    // placeholder ids.
    for (int r : { 3, 4, 6, 7, 11 })
        EXPECT_EQ (graph->XgetNumBandIDs (0, r), 0) << r;

    // The band definitions are the module's parameters; the control's cache
    // holds the last one found.
    ASSERT_NE (graph->XgetBandDefinition (0, 0), nullptr);
    EXPECT_EQ (graph->XgetBandDefinition (0, 0)->XgetUnit(), "dB");
    EXPECT_EQ (graph->XgetBandDefinition (0, 5)->XgetName(), "Bypass");
    EXPECT_EQ (graph->XgetDefinitionCache(), (XParameterDefinition*) graph->XgetBandDefinition (0, 5));
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (GraphTest, band_counts_are_clamped_to_each_types_range)
{
    // One requested count gives a different result per type: 40 becomes 8, 31 and 10, the upper
    // limits, while 5 is kept by two types and raised to 10, the graphic equaliser's lower limit.
    const struct
    {
        int requested;
        int peq, geq, fir;
    } cases[] = {
        { 5, 5, 10, 5 },
        { 40, 8, 31, 10 },
        { 256, 1, 10, 1 },   // taken as an unsigned byte: 0
        { 255, 8, 31, 10 },
        { 1, 1, 10, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        // The starting counts 2, 12 and 2 appear in no row's expected values, so a call that
        // changed nothing would fail in every row.
        auto graph = graphOf (peqElement (2) + geqElement (12) + firElement (2));
        ASSERT_NE (graph, nullptr);
        // The cast cuts the request to one byte before the graph sees it: 256 arrives as 0 and is
        // raised to each type's minimum. The call also rebuilds the band ids, which is why they
        // can be counted below without another step.
        graph->XsetBandCount ((juce::uint8) c.requested);
        // The caller supplies the array; it needs room for one count per graph type, including
        // types the graph does not have.
        juce::uint8 counts[XControlGraphComponent::XNUM_TYPES];
        graph->XgetBandCounts (counts);
        EXPECT_EQ ((int) counts[0], c.peq);
        EXPECT_EQ ((int) counts[7], c.geq);
        EXPECT_EQ ((int) counts[8], c.fir);
        EXPECT_EQ ((int) counts[1], 0);   // no descriptor: untouched
        // The clamped count is written back to the descriptor as well, so grid and descriptor
        // agree.
        EXPECT_EQ ((int) graph->XgetGraphType (7)->XgetNumberOfBands(), c.geq);
        EXPECT_EQ (graph->XgetNumBandIDs (0, 0), c.peq);
        EXPECT_EQ (graph->XgetNumBandIDs (7, 0), c.geq);
        EXPECT_EQ (graph->XgetNumBandIDs (7, 5), c.geq);
        EXPECT_EQ (graph->XgetNumBandIDs (8, 7), c.fir);
    }
}

TEST_F (GraphTest, fir_bands_share_aux_zero_and_a_key)
{
    auto graph = graphOf (firElement (3));
    ASSERT_NE (graph, nullptr);
    const int parameters[] = { 0, 1, 3, 4 };   // roles 7 to 10
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ (graph->XgetNumBandIDs (8, 7 + i), 3);
        for (int k = 0; k < 3; ++k)
        {
            // Unlike the parametric equaliser, the band index does not go into the aux ID. The
            // three ids of a role therefore pack to the same key.
            EXPECT_EQ ((int) graph->XgetBandID (8, 7 + i, k)->XgetAuxID(), 0);
            EXPECT_EQ (graph->XgetBandID (8, 7 + i, k)->XgetPackedAddress(), keyOf (0, parameters[i]));
        }
    }
    // Four roles of three bands make 12 ids but only four different keys.
    EXPECT_EQ (graph->XgetNumBandKeys (8), 4);
    EXPECT_EQ (graph->XgetNumBandIDs (8, 11), 0);
}

TEST_F (GraphTest, a_descriptor_of_another_type_or_a_graph_without_parameter_expands_nothing)
{
    SlotGraph graph;
    // Declared as a pointer to the base class because the call takes the pointer itself by
    // reference. Without this parameter ID the expansion would stop earlier, with the message
    // checked for the bare graph below.
    std::unique_ptr<XDSPParameterID> id = std::make_unique<XDSPBernowParameterID>();
    id->XsetModuleType (kModuleType);
    ASSERT_TRUE (graph.XaddDSPParameterID (id));
    // The same type 4 descriptor goes into slot 3, where it does not belong, and into slot 4,
    // where it does.
    graph.putDescriptor (3, 4);
    graph.putDescriptor (4, 4);
    log.clear();
    // Setting the band count starts the expansion. The wrong slot costs one log line and is
    // skipped; the loop over the slots carries on to slot 4.
    graph.XsetBandCount (1);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlGraphComponent->xexpandDSPParameterBasedOnBand: Invalid mismatch graphType:4") });
    for (int r = 0; r < XControlGraphComponent::XNUM_ROLES; ++r)
        EXPECT_EQ (graph.XgetNumBandIDs (3, r), 0);
    EXPECT_EQ (graph.XgetNumBandIDs (4, 1), 1);   // its own slot expands

    log.clear();
    // The false leaves the graph without a control parameter, which the ids need as their source.
    auto bare = graphOf (peqElement (4), false);
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
                                error ("XControlGraphComponent::xexpandDSPParameterBasedOnBand: NO Control Parameter detected! ignore controlling of graph") });
    // The count still comes from the descriptor; only the ids and keys are absent.
    EXPECT_EQ (bare->XgetBandCount (0), 4);
    EXPECT_EQ (bare->XgetNumBandIDs (0, 0), 0);
    EXPECT_EQ (bare->XgetNumBandKeys (0), 0);
}

TEST_F (GraphTest, custom_fir_descriptor_goes_into_slot_nine_once)
{
    auto graph = graphOf ("");
    ASSERT_NE (graph, nullptr);
    EXPECT_FALSE (graph->XhasGraphType (9));
    EXPECT_TRUE (graph->XsetFirInfo (21));
    auto* descriptor = graph->XgetGraphType (9);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_EQ (descriptor->XgetGraphType(), 9);
    EXPECT_EQ ((int) descriptor->XgetModuleID(), 21);
    EXPECT_EQ (descriptor->XgetModuleDefinitionName(), "CUSTFIR0");
    EXPECT_EQ ((int) descriptor->XgetNumberOfBands(), 1);
    // The same 6 turns up further down as the parameter number of the expanded ID. The role
    // parameters checked next are all -1, so none of them can supply it.
    EXPECT_EQ ((int) descriptor->XgetFixedNumber (5), 6);
    for (int role = 0; role < XGraphControlID::XGRAPH_PARAMETER_COUNT; ++role)
        EXPECT_EQ ((int) descriptor->XgetParameter ((XGraphControlID::XGraphParameter) role), -1);
    EXPECT_EQ (graph->XgetNumBandIDs (9, 11), 0);   // not expanded yet

    // The slot is already taken: the second call is refused with a line and module 21 stays in
    // place, not 30.
    EXPECT_FALSE (graph->XsetFirInfo (30));
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlGraphComponent::XsetFirInfo: Duplicate graph type definition ID:9") });
    EXPECT_EQ ((int) graph->XgetGraphType (9)->XgetModuleID(), 21);

    // Storing the descriptor did not expand it; this call does, and yields a single ID in role 11.
    graph->XsetBandCount (1);
    ASSERT_EQ (graph->XgetNumBandIDs (9, 11), 1);
    EXPECT_EQ ((int) graph->XgetBandID (9, 11, 0)->XgetParameterNumber(), 6);
    EXPECT_EQ (graph->XgetBandID (9, 11, 0)->XgetModuleName(), "CUSTFIR0");
    EXPECT_EQ ((int) graph->XgetBandID (9, 11, 0)->XgetModuleID(), 21);
}

TEST_F (GraphTest, band_ids_follow_dsp_type_component_module_number_and_device_map)
{
    auto graph = graphOf (peqElement (2) + geqElement (10));
    ASSERT_NE (graph, nullptr);
    // Visits the ids of the two types this graph has. They are fetched anew on each call, so the
    // checks hold whether a setter changes the ids in place or builds new ones.
    auto everyBandId = [&] (const std::function<void (XDSPBernowParameterID&)>& check)
    {
        for (int t : { 0, 7 })
            for (int r = 0; r < XControlGraphComponent::XNUM_ROLES; ++r)
                for (int k = 0; k < graph->XgetNumBandIDs (t, r); ++k)
                    check (*graph->XgetBandID (t, r, k));
    };

    graph->XsetDSPType (0);
    everyBandId ([] (auto& id) { EXPECT_EQ (id.XgetDSPType(), 0); });
    // The module number has to reach the descriptors as well as the ids, since both carry it.
    graph->XsetModuleNumber (12);
    everyBandId ([] (auto& id) { EXPECT_EQ ((int) id.XgetModuleID(), 12); });
    EXPECT_EQ ((int) graph->XgetGraphType (0)->XgetModuleID(), 12);
    EXPECT_EQ ((int) graph->XgetGraphType (7)->XgetModuleID(), 12);

    // Maps a device component ID to a physical ID. The graph's component ID is 5 here, so its ids
    // must take 0xABC.
    juce::HashMap<int, juce::int64> map;
    map.set (5, 0xABC);
    graph->XmapDeviceIDs (&map, nullptr, nullptr, nullptr);
    everyBandId ([] (auto& id) { EXPECT_EQ (id.XgetDevicePhysicalID(), 0xABC); });

    graph->XsetDeviceComponentID (9);
    everyBandId ([] (auto& id) { EXPECT_EQ ((int) id.XgetDevicePermID(), 9); });
    graph->XmapDeviceIDs (&map, nullptr, nullptr, nullptr);   // 9 is not in the map
    // An ID missing from the map resets the physical ID to 0 instead of leaving the old 0xABC,
    // which would still point to the former device.
    everyBandId ([] (auto& id) { EXPECT_EQ (id.XgetDevicePhysicalID(), 0); });

    graph->XsetDeviceComponentID (0);
    // A value that no map entry holds, so the check can tell "left alone" from both "mapped" and
    // "reset to 0".
    graph->XgetBandID (0, 0, 0)->XsetDevicePhysicalID (77);
    graph->XmapDeviceIDs (&map, nullptr, nullptr, nullptr);   // component 0: left as it is
    EXPECT_EQ (graph->XgetBandID (0, 0, 0)->XgetDevicePhysicalID(), 77);
}

TEST_F (GraphTest, clone_copies_band_counts_and_expands_only_with_the_flag)
{
    auto graph = graphOf (peqElement (3) + geqElement (20));
    ASSERT_NE (graph, nullptr);

    auto plain = made<XControlGraphComponent> (112010);
    // The graph is copied into the argument. Without the flag the descriptors and counts arrive
    // but no ids are built.
    graph->XobjectClone (plain.get(), false);
    EXPECT_EQ (plain->XgetBandCount (0), 3);
    EXPECT_EQ (plain->XgetBandCount (7), 20);
    EXPECT_EQ (plain->XgetNumBandIDs (0, 0), 0);
    EXPECT_TRUE (plain->XhasGraphType (0));

    auto expanded = made<XControlGraphComponent> (112010);
    graph->XobjectClone (expanded.get(), true);
    EXPECT_EQ (expanded->XgetNumBandIDs (0, 0), 3);
    EXPECT_EQ (expanded->XgetNumBandIDs (7, 0), 20);
    // The control parameter ids are copied too; without one the expansion could not have produced
    // any band ids.
    EXPECT_EQ (expanded->XgetNumParameterIDs(), graph->XgetNumParameterIDs());
    EXPECT_TRUE (log.lines().empty());

    auto dial = made<XControlDialComponent> (112001);
    // A target of another class is refused with a log line.
    graph->XobjectClone (dial.get(), true);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlGraphComponent::XobjectClone: Invalid object type!") });
}

TEST_F (GraphTest, graph_element_round_trips_through_its_descriptors)
{
    auto graph = graphOf (peqElement (4) + firElement (2));
    ASSERT_NE (graph, nullptr);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (graph->XsaveXML (out, true, 0, false));
    // The saved text is fed straight in as the element's content, so writer and reader are tested
    // against each other and not against a fixed text.
    auto again = made<XControlGraphComponent> (112010, out.toString());
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->XgetBandCount (0), 4);
    EXPECT_EQ (again->XgetBandCount (8), 2);
    EXPECT_EQ (again->XgetNumBandIDs (0, 1), 4);
    // Role 10 is the last one the FIR type fills, so its two ids show that the later parameters
    // survived the trip as well.
    EXPECT_EQ (again->XgetNumBandIDs (8, 10), 2);
}
