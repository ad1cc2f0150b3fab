// The graph control's values: scaling display numbers, sending band edits
// online and offline, proxy updates, values from the bound module, the tap
// count, device reads and the online state.
#include "GraphTestSupport.h"
#include "dsp/XDSPModuleComponent.h"
#include "support/fakes/FakeCompilableModules.h"
#include <cmath>
#include <limits>

using namespace graphtest;

TEST_F (GraphTest, scaling_display_numbers_uses_the_band_definition_or_rounds_half_away_from_zero)
{
    auto graph = graphOf (peqElement (2) + firElement (1));
    ASSERT_NE (graph, nullptr);
    // The rows for type 0 depend on this definition. Without it 3.26 would take the plain rounding
    // path and give 3 instead of 33.
    ASSERT_NE (graph->XgetBandDefinition (0, 0), nullptr);   // gain: one decimal, -150..150

    // With the definition a number is scaled, rounded and limited: 3.26 becomes 32.6 and then 33,
    // while 20.0 becomes 200 and is held at 150. Without one it is only rounded and held within
    // the int32 range: 2.5 gives 3 and -2.5 gives -3. NaN gives 0 on both paths.
    const struct
    {
        int type, role;
        double number;
        juce::int32 raw;
    } cases[] = {
        { 0, 0, 3.26, 33 },
        { 0, 0, 20.0, 150 },
        { 0, 0, -20.0, -150 },
        { 0, 0, -3.24, -32 },
        { 0, 0, std::nan (""), 0 },
        { 1, 0, 2.5, 3 },    // no descriptor: no definition
        { 1, 0, -2.5, -3 },
        { 1, 0, 0.49, 0 },
        { 1, 0, 1e12, std::numeric_limits<juce::int32>::max() },
        { 1, 0, -1e12, std::numeric_limits<juce::int32>::min() },
        { 1, 0, std::nan (""), 0 },
        { 12, 0, 2.5, 3 },   // outside the grid: no definition
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + "/" + juce::String (c.role) + " " + juce::String (c.number));
        EXPECT_EQ (graph->XscaleBandValue (c.type, c.role, c.number), c.raw);
    }
}

TEST_F (GraphTest, sending_a_band_value_online_reaches_only_that_bands_proxy)
{
    auto graph = graphOf (peqElement (3));
    ASSERT_NE (graph, nullptr);
    // Gives every band ID a proxy, so the checks below can tell which of them received something.
    bindAll (*graph);
    RecordingGraphView view;
    graph->XaddGraphListener (&view);

    // The value is raw, not a display number: 33 with one decimal shows as 3.3dB.
    EXPECT_TRUE (graph->XupdateNetworkDSPValue (0, 0, 1, 33));
    EXPECT_EQ (graph->XgetBandValue (0, 0, 1), 33);
    EXPECT_DOUBLE_EQ (graph->XgetScaledBandValue (0, 0, 1), 3.3);
    EXPECT_DOUBLE_EQ (graph->XgetDisplayBandValue (0, 0, 1), 3.3);
    EXPECT_EQ (graph->XgetBandText (0, 0, 1), "3.3dB");
    for (int k = 0; k < 3; ++k)
    {
        const auto handed = proxyOf (*graph, 0, 0, k)->handedValues();
        // Only band 1 may have been handed a value. The sizes are asserted because handed[0] is
        // read next.
        ASSERT_EQ (handed.size(), k == 1 ? 1u : 0u) << k;
        if (k == 1)
        {
            EXPECT_EQ ((int) handed[0].value, 33);
            EXPECT_FALSE (handed[0].force);
            EXPECT_EQ (handed[0].delay, -1);
        }
    }
    EXPECT_TRUE (proxyOf (*graph, 0, 1, 1)->handedValues().empty());
    // An edit made through the graph itself is not reported back to its graph listeners; the proxy
    // tests further down show when they are told.
    EXPECT_TRUE (view.calls.empty());

    // The same value again: nothing, unless always send is on.
    graph->XupdateNetworkDSPValue (0, 0, 1, 33);
    // Still one entry, as the cell already held 33. Sending is skipped on an equal value.
    EXPECT_EQ (proxyOf (*graph, 0, 0, 1)->handedValues().size(), 1u);
    graph->XsetAlwaysSend (true);
    graph->XupdateNetworkDSPValue (0, 0, 1, 33);
    const auto handed = proxyOf (*graph, 0, 0, 1)->handedValues();
    ASSERT_EQ (handed.size(), 2u);
    // With always send on, the repeat goes out with the force flag set, which the first, ordinary
    // edit did not have.
    EXPECT_TRUE (handed[1].force);

    // A band without a proxy keeps the value and sends nothing, silently.
    EXPECT_TRUE (graph->XupdateNetworkDSPValue (0, 0, 5, 7));
    EXPECT_EQ (graph->XgetBandValue (0, 0, 5), 7);
    EXPECT_TRUE (log.lines().empty());
    // The view is a local that is destroyed before the graph, so it must be taken off the graph's
    // list first.
    graph->XremoveGraphListener (&view);
}

TEST_F (GraphTest, sending_a_band_value_offline_stores_it_in_the_module_under_the_band_key)
{
    auto graph = graphOf (peqElement (3));
    ASSERT_NE (graph, nullptr);
    morixtest::fakes::FakeCompilableModule module;
    module.makeCurrentValues();
    morixtest::fakes::RecordingModuleListener other;
    module.XaddModuleComponentListener (&other);
    graph->XswitchToOfflineModule (&module);
    // Clears the flag after the switch, so that the check below can only be met by the edit
    // itself.
    module.XsetModified (false);
    log.clear();

    // Role 1 of band 2 is parameter 1 with aux 2, so the module must file the value under keyOf
    // (2, 1).
    graph->XupdateNetworkDSPValue (0, 1, 2, 1000);
    juce::var stored;
    ASSERT_TRUE (module.XgetCurrentValueByKey (keyOf (2, 1), stored));
    EXPECT_EQ ((int) stored, 1000);
    EXPECT_TRUE (module.XisModified());
    ASSERT_FALSE (other.calls.empty());
    // The module's other listeners hear of the change as well, with the key in eight hex digits
    // and the suffix for a single value.
    EXPECT_EQ (other.calls.back(), juce::String::formatted ("%08x", keyOf (2, 1)).toStdString() + "/one");
    EXPECT_EQ (graph->XgetBandValue (0, 1, 2), 1000);
    EXPECT_TRUE (log.lines().empty());

    // A band without an id: logged, the cell still takes the value.
    graph->XupdateNetworkDSPValue (0, 1, 6, 500);
    EXPECT_EQ (graph->XgetBandValue (0, 1, 6), 500);
    EXPECT_EQ (log.lines(),
               std::vector<std::string> { error ("XControlGraphComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode") });

    log.clear();
    // Neither 0, offline, nor 1, online. Such a mode is reported instead of being treated as one
    // of the two.
    graph->XsetDataValueMode (4);
    graph->XupdateNetworkDSPValue (0, 1, 0, 40);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlGraphComponent->XupdateNetworkDSPValue: Invalid Data Value Mode") });
    graph->XsetDataValueMode (0);
    // Both detachments are needed: the listener is destroyed before the module, and the module
    // before the graph, so neither may keep a pointer to the one that goes first.
    module.XremoveModuleComponentListener (&other);
    graph->XunbindModuleObject();
}

TEST_F (GraphTest, a_proxy_change_updates_exactly_one_cell_and_tells_its_type)
{
    auto graph = graphOf (peqElement (3) + firElement (2));
    ASSERT_NE (graph, nullptr);
    bindAll (*graph);
    RecordingGraphView view;
    graph->XaddGraphListener (&view);

    auto* proxy = proxyOf (*graph, 0, 1, 2);   // frequency of band 2
    // Setting the value on the proxy does not reach the graph in this test; the callback is called
    // by hand to deliver it.
    proxy->setValue (440);
    graph->changeListenerCallback (proxy);
    EXPECT_EQ (graph->XgetBandValue (0, 1, 2), 440);
    EXPECT_EQ (graph->XgetBandText (0, 1, 2), "440Hz");
    // Counts non-zero cells over all roles and up to the maximum number of bands, so a stray write
    // past the band count would be found too.
    int changed = 0;
    for (int t : { 0, 8 })
        for (int r = 0; r < XControlGraphComponent::XNUM_ROLES; ++r)
            for (int k = 0; k < XControlGraphComponent::XMAX_BANDS; ++k)
                changed += graph->XgetBandValue (t, r, k) != 0 ? 1 : 0;
    EXPECT_EQ (changed, 1);
    EXPECT_EQ (view.calls, std::vector<int> { 0 });

    // The same value tells nobody.
    graph->changeListenerCallback (proxy);
    EXPECT_EQ (view.calls.size(), 1u);

    // FIR bands share a key and a proxy: band 0 takes the value.
    auto* fir = proxyOf (*graph, 8, 8, 1);
    // Asking for band 1 gives the proxy of band 0. The change can therefore not be traced to one
    // band, and only the first cell takes it.
    ASSERT_EQ (fir, proxyOf (*graph, 8, 8, 0));
    fir->setValue (6);
    graph->changeListenerCallback (fir);
    EXPECT_EQ (graph->XgetBandValue (8, 8, 0), 6);
    EXPECT_EQ (graph->XgetBandValue (8, 8, 1), 0);
    EXPECT_EQ (view.calls, (std::vector<int> { 0, 8 }));

    // A proxy the graph is not bound to (a key of no type) changes nothing.
    XDSPBernowParameterID stranger;
    stranger.XsetModuleType (9);
    stranger.XsetParameterNumber (42);
    auto* unrelated = proxies.add (kDevice, stranger, juce::var (99));
    unrelated->setOnlineAndReady (true, true);
    graph->changeListenerCallback (unrelated);
    EXPECT_EQ (view.calls.size(), 2u);

    // A refresh takes every bound cell and tells once for all types.
    proxyOf (*graph, 0, 0, 0)->setValue (-30);
    // A refresh reads all the bound proxies without a callback for each. The view gets the single
    // value 10, which stands for all types, instead of one call per changed cell.
    graph->XrefreshFromProxy();
    EXPECT_EQ (graph->XgetBandValue (0, 0, 0), -30);
    EXPECT_EQ (view.calls, (std::vector<int> { 0, 8, 10 }));

    // Offline, proxy updates are refused with a line.
    graph->XsetDataValueMode (0);
    log.clear();
    graph->changeListenerCallback (proxy);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
                                error ("XControlGraphComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!") });
    // Back to online mode, so the graph is left as it was bound.
    graph->XsetDataValueMode (1);
    graph->XremoveGraphListener (&view);
}

TEST_F (GraphTest, two_types_sharing_keys_each_take_their_own_proxys_value)
{
    // A high shelf has the parametric EQ's parameter numbers: band 0 keys are equal.
    auto graph = graphOf (peqElement (1) + hsfElement());
    ASSERT_NE (graph, nullptr);
    ASSERT_TRUE (graph->XhasBandKey (1, keyOf (0, 0)) && graph->XhasBandKey (0, keyOf (0, 0)));
    bindAll (*graph);
    auto* shelf = proxyOf (*graph, 1, 0, 0);
    // Equal keys, yet each type has a proxy of its own. The key alone cannot say which type a
    // change belongs to.
    ASSERT_NE (shelf, proxyOf (*graph, 0, 0, 0));
    RecordingGraphView view;
    graph->XaddGraphListener (&view);

    shelf->setValue (-60);
    graph->changeListenerCallback (shelf);
    EXPECT_EQ (graph->XgetBandValue (1, 0, 0), -60);
    // The parametric equaliser holds the same key but must stay at 0; a lookup by key alone could
    // have put -60 here.
    EXPECT_EQ (graph->XgetBandValue (0, 0, 0), 0);
    EXPECT_EQ (view.calls, std::vector<int> { 1 });
    graph->XremoveGraphListener (&view);
}

TEST_F (GraphTest, the_coefficient_role_takes_byte_blocks)
{
    auto graph = graphOf ("");
    ASSERT_TRUE (graph->XsetFirInfo (3));
    // Needed before binding: until the count is set, the descriptor has no ID that a proxy could
    // be bound to.
    graph->XsetBandCount (1);
    bindAll (*graph);
    auto* proxy = proxyOf (*graph, 9, 11, 0);
    ASSERT_NE (proxy, nullptr);
    RecordingGraphView view;
    graph->XaddGraphListener (&view);

    const char bytes[] = { 1, 2, 3, 4 };
    // The length is passed explicitly because the four bytes have no terminator.
    proxy->setValue (juce::var (juce::MemoryBlock (bytes, sizeof (bytes))));
    graph->changeListenerCallback (proxy);
    EXPECT_EQ (bytesOf (*graph->XgetBandBlock (9, 11, 0)), std::string (bytes, sizeof (bytes)));
    // The bytes go into the cell's block and leave its numeric value alone.
    EXPECT_EQ (graph->XgetBandValue (9, 11, 0), 0);
    EXPECT_EQ (view.calls, std::vector<int> { 9 });

    graph->changeListenerCallback (proxy);   // the same bytes: no change
    // The role accepts only binary values: a plain number neither clears the stored block nor
    // tells the view.
    proxy->setValue (7);                     // no block: nothing to take
    graph->changeListenerCallback (proxy);
    EXPECT_EQ (view.calls.size(), 1u);
    EXPECT_EQ (bytesOf (*graph->XgetBandBlock (9, 11, 0)), std::string (bytes, sizeof (bytes)));
    graph->XremoveGraphListener (&view);
}

TEST_F (GraphTest, module_changes_reach_one_cell_or_all_when_forced)
{
    auto graph = graphOf (peqElement (2));
    ASSERT_NE (graph, nullptr);
    morixtest::fakes::FakeCompilableModule module;
    module.makeCurrentValues();
    // Set before the graph is bound, so these values can reach it only through the later refresh.
    // The two cells differ in band and role, which shows that the refresh covers more than one
    // spot.
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (1, 0), juce::var (-45)));
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (0, 1), juce::var (1000)));
    RecordingGraphView view;
    graph->XaddGraphListener (&view);

    // Online: refused.
    graph->XbindModuleObject (&module);
    log.clear();
    graph->XcurrentValueUpdatedHandler (keyOf (1, 0), false);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
                                error ("XControlGraphComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!") });
    EXPECT_TRUE (view.calls.empty());

    // Switching offline refreshes every cell (forced), told once.
    graph->XswitchToOfflineModule (&module);
    EXPECT_EQ (graph->XgetBandValue (0, 0, 1), -45);
    EXPECT_EQ (graph->XgetBandValue (0, 1, 0), 1000);
    EXPECT_EQ (graph->XgetBandText (0, 0, 1), "-4.5dB");
    EXPECT_EQ (view.calls, std::vector<int> { 10 });

    // Not forced: the cell of the key, its type told.
    view.calls.clear();
    // No handler is called by hand here; the module itself notifies the bound graph, which updates
    // the one cell.
    ASSERT_TRUE (module.XsetCurrentValueByKey (keyOf (1, 0), juce::var (15)));   // tells the graph
    EXPECT_EQ (graph->XgetBandValue (0, 0, 1), 15);
    EXPECT_EQ (view.calls, std::vector<int> { 0 });
    graph->XcurrentValueUpdatedHandler (keyOf (7, 7), false);   // no cell of that key
    EXPECT_EQ (view.calls, std::vector<int> { 0 });

    graph->XremoveGraphListener (&view);
    // The module is destroyed before the graph, so the graph has to let go of it first.
    graph->XunbindModuleObject();
}

TEST_F (GraphTest, the_modules_tap_count_sets_the_band_count_and_refreshes)
{
    auto graph = graphOf (peqElement (2) + geqElement (10));
    ASSERT_NE (graph, nullptr);
    XDSPModuleComponent module;
    module.XobjectInitialize();
    // Switched before the view is added, so the refresh caused by the switch is not in its list.
    graph->XswitchToOfflineModule (&module);
    RecordingGraphView view;
    graph->XaddGraphListener (&view);

    // "Number Of Taps" of the module: its listeners get the new count.
    EXPECT_TRUE (module.XsetPropertyValue (180, 0x105));
    EXPECT_EQ (graph->XgetBandCount (0), 5);
    EXPECT_EQ (graph->XgetBandCount (7), 10);
    // The ids are rebuilt along with the count, from two to five bands.
    EXPECT_EQ (graph->XgetNumBandIDs (0, 0), 5);
    EXPECT_EQ (view.calls, std::vector<int> { 10 });

    // Called directly with a count above both limits, which gives 8 and 31.
    graph->XmoduleLayoutChangedHandler (40);
    EXPECT_EQ (graph->XgetBandCount (0), 8);
    EXPECT_EQ (graph->XgetBandCount (7), 31);
    graph->XremoveGraphListener (&view);
    graph->XunbindModuleObject();
}

TEST_F (GraphTest, device_reads_go_to_online_proxies_not_yet_ready)
{
    auto graph = graphOf (peqElement (1));
    ASSERT_NE (graph, nullptr);
    // With false the proxies are online but not yet ready, the state in which a read is wanted.
    const auto filed = bindAll (*graph, false);
    // One band with gain, frequency, bandwidth and bypass makes four proxies.
    ASSERT_EQ (filed.size(), 4u);
    auto* ready = proxyOf (*graph, 0, 0, 0);
    // One proxy is made ready and another is taken offline, leaving frequency and bandwidth as the
    // two that still need a read. A ready proxy has its value already, and an offline one gets no
    // job.
    ready->setOnlineAndReady (true, true);
    auto* offline = proxyOf (*graph, 0, 5, 0);
    offline->setOnlineAndReady (false, false);

    graph->XrequestDeviceRead();
    EXPECT_EQ (ready->queuedReadJobs(), 0);
    EXPECT_EQ (offline->queuedReadJobs(), 0);
    EXPECT_EQ (proxyOf (*graph, 0, 1, 0)->queuedReadJobs(), 1);
    EXPECT_EQ (proxyOf (*graph, 0, 2, 0)->queuedReadJobs(), 1);
}

TEST_F (GraphTest, online_state_needs_every_bound_proxy_online_and_ready)
{
    auto graph = graphOf (peqElement (1));
    ASSERT_NE (graph, nullptr);
    morixtest::fakes::RecordingControlView view;
    graph->XaddControlComponentListener (&view);
    bindAll (*graph);
    // The state is the sum of all the proxies: a single one that is not online and ready turns the
    // whole graph off.
    EXPECT_TRUE (graph->XisOnline());
    EXPECT_EQ (view.calls.back(), "online:on");

    auto* gain = proxyOf (*graph, 0, 0, 0);
    auto* bypass = proxyOf (*graph, 0, 5, 0);
    // Drops the calls made while binding, so the lists below hold only the changes made here.
    view.calls.clear();
    gain->setOnlineAndReady (false, false);
    graph->changeListenerCallback (gain);
    EXPECT_FALSE (graph->XisOnline());
    EXPECT_EQ (view.calls, std::vector<std::string> { "online:off" });

    bypass->setOnlineAndReady (true, true);   // ready, but the gain is not: stays off
    graph->changeListenerCallback (bypass);
    EXPECT_FALSE (graph->XisOnline());
    // No second "online:off": the view is told when the state changes, not on every proxy
    // callback.
    EXPECT_EQ (view.calls.size(), 1u);

    gain->setOnlineAndReady (true, true);
    graph->changeListenerCallback (gain);
    EXPECT_TRUE (graph->XisOnline());
    EXPECT_EQ (view.calls, (std::vector<std::string> { "online:off", "online:on" }));

    // Releasing lowers every use count.
    EXPECT_GT (gain->XgetUseCount(), 0);
    graph->XreleaseAllDSPProxy();
    EXPECT_EQ (gain->XgetUseCount(), 0);
    EXPECT_EQ (graph->XgetNumBandProxies (0, 0), 0);
    graph->XremoveControlComponentListener (&view);
}

TEST_F (GraphTest, band_ids_not_mapped_to_a_device_are_left_unbound_in_their_place)
{
    auto graph = graphOf (peqElement (1));
    ASSERT_NE (graph, nullptr);
    // A physical ID of 0 means that the ID is not mapped to a device, so there is nothing to look
    // a proxy up by.
    for (int r = 0; r < XControlGraphComponent::XNUM_ROLES; ++r)
        for (int k = 0; k < graph->XgetNumBandIDs (0, r); ++k)
            graph->XgetBandID (0, r, k)->XsetDevicePhysicalID (0);
    EXPECT_TRUE (graph->xremapAllDSPProxy());
    // The unbound place is kept as a null entry, so that proxy k still belongs to band k. Users of
    // these lists must expect null.
    EXPECT_EQ (graph->XgetNumBandProxies (0, 0), 1);
    EXPECT_EQ (graph->XgetBandProxy (0, 0, 0), nullptr);
    EXPECT_TRUE (log.lines().empty());
}
