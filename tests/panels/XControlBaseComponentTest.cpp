/*
 * Exercises the control base class without live devices: cloning, the script text for web pages,
 * device mapping, the parameter id list and the command texts. Controls are either read from XML
 * text or filled with ids built field by field, then changed through the public calls and compared
 * with exact texts, keys or ids. Definitions come from the small libraries of the fixture, so
 * expected ranges, units and names trace back to those entries. Refusals are checked through the
 * captured log, which is why some tests clear it just before the call that matters.
 */
#include "ControlTestSupport.h"
#include "model/XParameterPageMap.h"
#include "proxies/XDSPProxy.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "records/XGraphControlID.h"
#include "support/fakes/FakeModelObjects.h"

using namespace controltest;

namespace
{
    std::unique_ptr<XDSPBernowParameterID> ownID (const juce::String& module, int moduleId, int type, int channel, int aux,
                                                  int parameter, juce::int64 device = 0, int component = 0)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDSPType (1);
        id->XsetModuleName (module);
        id->XsetModuleID ((juce::uint16) moduleId);
        id->XsetModuleType ((juce::uint8) type);
        id->XsetChannelID ((juce::uint8) channel);
        id->XsetAuxID ((juce::uint8) aux);
        id->XsetParameterNumber ((juce::uint8) parameter);
        id->XsetDevicePhysicalID (device);
        id->XsetDevicePermID ((juce::uint16) component);
        // The key is asked for after the last setter, so that the cached key, which the page map
        // test reads through XgetCachedPackedID, is built from the finished fields.
        id->XgetPackedID();
        return id;
    }

    void add (FakeControl& control, std::unique_ptr<XDSPBernowParameterID> id)
    {
        // XaddDSPParameterID takes a pointer to the base class, so ownership moves into one first.
        // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
        std::unique_ptr<XDSPParameterID> owned (std::move (id));
        ASSERT_TRUE (control.XaddDSPParameterID (owned));
    }

    // Returns the script part only; the HTML stream is needed for the call but its text is
    // dropped. With a map given, the control also enters its parameters there under the page
    // number.
    juce::String web (FakeControl& control, XParameterPageMap* map = nullptr, int page = 0)
    {
        juce::MemoryOutputStream html, script;
        int counter = 0;
        EXPECT_TRUE (control.XgenerateWebFiles (&html, &script, map, page, counter));
        return script.toString();
    }

    const juce::String geometry = "x:0, y:30, width:60, height:40,\n"
                                  "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n";

    // The framework's string hash computed by python3 on its own: h = 31h + c, 32-bit wrap.
    int pythonHash (const juce::String& text)
    {
        // Each step keeps the low 32 bits, and a result of 2^31 or more is printed as its negative
        // two's complement value. For "ab" this gives 31 * 97 + 98 = 3105. The text goes in as a
        // separate argument, so it needs no quoting.
        juce::ChildProcess python;
        const juce::StringArray command { "python3", "-c",
                                          "import sys\nh=0\nfor c in sys.argv[1]:\n h=(31*h+ord(c))&0xffffffff\n"
                                          "print(h-(1<<32) if h>=1<<31 else h)",
                                          text };
        // Zero stands for a python3 that did not start; the caller therefore asserts a nonzero
        // hash before it looks up the map.
        if (! python.start (command))
            return 0;
        return python.readAllProcessOutput().trim().getIntValue();
    }
}

TEST_F (ControlTest, clone_copies_every_field_and_fresh_ids)
{
    auto source = loaded ("<COMPONENT THIRD_PARTY=\"TRUE\" MAX=\"100\" MIN=\"0\" STEP=\"5\" VALUE=\"3\" CTRL_DESC=\"Vol\""
                          " SHOW_UNIT=\"FALSE\" NON_CONTROLLABLE=\"TRUE\" ONLINE_DISABLE=\"TRUE\" USE_AUX=\"TRUE\" ALWAYS_ONLINE=\"TRUE\""
                          " NET_DELAY=\"300\" TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"7 8\" ALL_DSP_TYPE=\"1 0\">"
                          "<THIRD_PARTY_CONTROL IP=\"10.0.0.2\" PORT=\"23\" READ_ENABLE=\"TRUE\" READ_RAW=\"GET\"/>"
                          "<GRAPH_CONTROL GRAPH_TYPE=\"4\" GRAPH_MODULE_ID=\"6\" GRAPH_MODULE_DEF_NAME=\"F\" GRAPH_FREQ_PARAM_ID=\"2\"/>"
                          "</COMPONENT>");
    // These two are set by call rather than read from the XML, and are checked on the clone by
    // their own getters below. The reference text is saved only after both are set.
    source->XsetAlwaysSend (true);
    source->XsetDisplayName ("Vol 1");
    const auto expected = saved (*source);

    auto target = std::make_unique<FakeControl>();
    // The target already holds an id of another kind. The count of 1 after cloning therefore shows
    // that the source's id replaced it and was not appended.
    add (*target, ownID ("GAIN___A", 1, 3, 0, 0, 1));
    source->XobjectClone (target.get(), true);
    EXPECT_TRUE (target->XisAlwaysSend());
    EXPECT_EQ (target->XgetDisplayName(), "Vol 1");
    EXPECT_EQ (target->XgetNumParameterIDs(), 1);
    EXPECT_NE (target->XgetParameterID (0), source->XgetParameterID (0));
    EXPECT_EQ (target->XgetThirdPartyCache(), target->XgetParameterID (0));
    EXPECT_EQ (target->XgetGraphType (4)->XgetParameter (XGraphControlID::XFREQUENCY), 2);
    source.reset();   // the clone owns its own copies
    EXPECT_EQ (saved (*target), expected);
    auto reread = loaded (expected);
    // The device id of other makers' ids comes with the key, so the reread id has its key built
    // before the two are compared.
    reread->XgetParameterID (0)->XgetPackedID();
    EXPECT_TRUE (target->XgetParameterID (0)->XisSameParameter (reread->XgetParameterID (0)));

    // a target that is no control
    morixtest::fakes::FakeDrawingItem item;
    item.XobjectInitialize();
    log.clear();
    target->XobjectClone (&item, true);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlBaseComponent::XobjectClone: Invalid object type!") });
}

TEST_F (ControlTest, clone_with_a_kind_outside_one_to_five_copies_no_ids)
{
    // Only a broken caller makes such a kind; the clone refuses its ids.
    struct OddControl : FakeControl { void make() { xbindingKind = 9; } };
    OddControl broken;
    // The id goes in while the control still has its normal kind; make() sets kind 9 only
    // afterwards. This way the control does hold an id that the clone can refuse.
    add (broken, ownID ("GAIN___A", 1, 3, 0, 0, 1));
    broken.make();
    FakeControl target;
    log.clear();
    broken.XobjectClone (&target, true);
    EXPECT_EQ (target.XgetNumParameterIDs(), 0);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlBaseComponent::XobjectClone: Invalid Control Type") });
}

TEST_F (ControlTest, dynamic_display_names_clone_and_clear)
{
    auto source = loaded ("<COMPONENT MAX=\"9\" MIN=\"1\" STEP=\"2\" VALUE=\"4\" HAS_DYN_NAME=\"TRUE\" DYN_NAME_1=\"One\"/>");
    FakeControl target;
    source->XcloneDynamicDisplayNames (&target);
    EXPECT_TRUE (target.XhasDynamicDisplayNames());
    EXPECT_EQ (target.XgetDynamicDisplayNames()[1], "One");
    EXPECT_EQ (target.XgetMax(), 9);
    EXPECT_EQ (target.XgetMin(), 1);
    EXPECT_EQ (target.XgetStep(), 2);
    // The range travels with the names, but the value does not: the source was loaded with VALUE
    // 4, while the target still answers -1.
    EXPECT_EQ (target.XgetActionValue(), -1);

    morixtest::fakes::FakeNamedComponent other;
    other.XobjectInitialize();
    source->XcloneDynamicDisplayNames (&other);
    // One call on an object that is no control logs the same line twice, hence a vector of two
    // equal entries.
    EXPECT_EQ (log.lines(), std::vector<std::string> (2, error ("XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!")));

    source->XclearDynamicDisplayNames();
    EXPECT_FALSE (source->XhasDynamicDisplayNames());
    // Clearing the names also drops the loaded range 1 to 9 with step 2. What returns are the
    // values of a control without a definition, the same ones the web text of the plain control
    // shows; the minimum is -2147483647, one above the smallest int.
    EXPECT_EQ (source->XgetMax(), 2147483647);
    EXPECT_EQ (source->XgetMin(), -2147483647);
    EXPECT_EQ (source->XgetStep(), 2147483647);
    EXPECT_EQ (source->XgetActionValue(), -1);
}

TEST_F (ControlTest, web_fields_golden_texts)
{
    FakeControl plain;
    // 112001 is the DIAL entry of the fixture's control library. Without such an object id no
    // script is written at all, as the nameless control at the end shows.
    plain.XsetObjectID (112001);
    EXPECT_EQ (web (plain), geometry + "numParam:0,\nnonControl:false,\n"
                                       "uimax:2147483647, uimin:-2147483647, uistep:2147483647, unit:\"\", showunit:true, precision:0");

    // two ids of a module the libraries do not know: no definition lines
    FakeControl two;
    two.XsetObjectID (112001);
    add (two, ownID ("MIXER__B", 1, 3, 0, 0, 9, 100));
    // The second id differs from the first in each printed field except the module name, so a
    // swapped column or order would show. Device ids are printed as 12 hex digits: 100 becomes
    // 0x000000000064.
    add (two, ownID ("MIXER__B", 2, 4, 4, 1, 10, 0x12AB34CD56LL));
    EXPECT_EQ (web (two), geometry + "numParam:2,\n"
                                     "device:[0x000000000064, 0x0012AB34CD56],\n"
                                     "modName:[\"MIXER__B\", \"MIXER__B\"],\n"
                                     "modType:[3, 4],\n"
                                     "modNum:[1, 2],\n"
                                     "channel:[0, 4],\n"
                                     "aux:[0, 1],\n"
                                     "param:[9, 10],\n"
                                     "nonControl:false,\n"
                                     "uimax:2147483647, uimin:-2147483647, uistep:2147483647, unit:\"\", showunit:true, precision:0");

    // a cached definition with dynamic names, not controllable, unit hidden
    auto mode = loaded ("<COMPONENT DEF_ID=\"112001\" MIN=\"1\" NON_CONTROLLABLE=\"TRUE\" SHOW_UNIT=\"FALSE\" HAS_DYN_NAME=\"TRUE\""
                        " DYN_NAME_0=\"Zero\" DYN_NAME_2=\"Two\"><DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___A\" MID=\"2\" MT=\"3\""
                        " C=\"0\" A=\"0\" P=\"2\"/></COMPONENT>");
    mode->XsetObjectID (112001);
    // Only the text after the address lines is compared. The max, min and step come from the
    // definition (3, 0, 1), while uimin is the control's own MIN of 1. The dynamic names take the
    // place of Off, Low, Mid and High: the gap at index 1 becomes an empty string and the list
    // ends at the highest given index, 2.
    EXPECT_EQ (web (*mode).fromFirstOccurrenceOf ("param:[2],\n", false, false),
               "max:3, min:0, step:1,\n"
               "mapStr:true, str:[\"Zero\", \"\", \"Two\"],\n"
               "nonControl:true,\n"
               "uimax:3, uimin:1, uistep:1, unit:\"\", showunit:false, precision:0");

    // STEP 10 and MAX 50 are the control's own, so they appear as uistep and uimax. MIN is not
    // given, so uimin falls back to the definition's -100. The definition line keeps 100, -100 and
    // 5, and unit and precision come from the Level parameter.
    auto level = loaded (juce::String ("<COMPONENT STEP=\"10\" MAX=\"50\">") + levelID + "</COMPONENT>");
    level->XsetObjectID (112001);
    EXPECT_TRUE (web (*level).endsWith ("max:100, min:-100, step:5,\nnonControl:false,\n"
                                        "uimax:50, uimin:-100, uistep:10, unit:\"dB\", showunit:true, precision:1"))
        << web (*level);

    // without a definition the geometry fails the entry
    FakeControl nameless;
    juce::MemoryOutputStream html, script;
    int counter = 0;
    EXPECT_FALSE (nameless.XgenerateWebFiles (&html, &script, nullptr, 0, counter));
    EXPECT_TRUE (script.toString().isEmpty());
}

TEST_F (ControlTest, page_map_keys_match_the_string_hash)
{
    FakeControl control;
    control.XsetObjectID (112001);
    add (control, ownID ("MIXER__B", 1, 3, 0, 0, 9, 100));
    // The ids differ in channel and device, which makes two map entries out of one module and
    // parameter.
    add (control, ownID ("MIXER__B", 1, 3, 1, 0, 9, 200));
    XParameterPageMap map;
    web (control, &map, 4);
    // The same control goes on a second page. The map must still hold two parameters, each now
    // listing pages 4 and 7, instead of four entries.
    web (control, &map, 7);
    EXPECT_EQ (map.XgetNumParameters(), 2);
    for (int i = 0; i < 2; ++i)
    {
        auto* id = control.XgetParameterID (i);
        // The hashed text is the device id in decimal, a colon and the cached key. The map is
        // keyed by that hash alone, so a change to this format changes each lookup.
        const auto text = juce::String (id->XgetDevicePhysicalID()) + ":" + juce::String (id->XgetCachedPackedID());
        const int hash = pythonHash (text);
        ASSERT_NE (hash, 0) << text;
        auto* pages = map.XgetPages (hash);
        ASSERT_NE (pages, nullptr) << text;
        EXPECT_EQ (pages->size(), 2);
        EXPECT_TRUE (pages->contains (4) && pages->contains (7));
    }
}

TEST_F (ControlTest, device_mapping_by_component_id)
{
    FakeControl control;
    add (control, ownID ("MIXER__B", 1, 3, 0, 0, 1, 0, 0));    // component 0: left alone
    add (control, ownID ("MIXER__B", 1, 3, 0, 0, 2, 0, 7));    // looked up in the map
    add (control, ownID ("MIXER__B", 1, 3, 0, 0, 3, 55, 9));   // not in the map: kept
    juce::HashMap<int, juce::int64> devices;
    devices.set (7, 0x700);
    control.XmapDeviceIDs (&devices, nullptr, nullptr, nullptr);
    EXPECT_EQ (control.XgetParameterID (0)->XgetDevicePhysicalID(), 0);
    EXPECT_EQ (control.XgetParameterID (1)->XgetDevicePhysicalID(), 0x700);
    EXPECT_EQ (control.XgetParameterID (2)->XgetDevicePhysicalID(), 55);

    // a generic id enters the generic table under its component id
    auto generic = loaded ("<COMPONENT GENERIC=\"TRUE\"><GENERIC_CONTROL IP=\"1.2.3.4\" DEVICE_PERM_ID=\"7\"/></COMPONENT>");
    juce::HashMap<int, XDSPGenericParameterID*> table;
    generic->XmapDeviceIDs (&devices, nullptr, &table, nullptr);
    // The table holds the control's own id object, not a copy. Calls through the table below
    // therefore change the control, and the entry is valid only while the control keeps that id.
    EXPECT_EQ (table[7], generic->XgetParameterID (0));
    // A generic id takes the device as its IP text; its stored device id follows with the next key.
    EXPECT_EQ (table[7]->XgetIPAddress(), "0.0.7.0");
    // 0x700 reads as the four bytes 0, 0, 7, 0, which gives the IP text above. Asking for the key
    // turns that text back into a device id.
    table[7]->XgetPackedID();
    // The result is the mapped 0x700 with 0x0F in the top byte, so it differs from the plain
    // number in the device table.
    EXPECT_EQ (generic->XgetParameterID (0)->XgetDevicePhysicalID(), 0x0F00000000000700LL);
}

TEST_F (ControlTest, designated_devices_are_asked_of_the_project)
{
    // Without a project the designated devices resolve to no component: the ids keep their devices.
    FakeControl control;
    add (control, ownID ("MIXER__B", 1, 3, 0, 0, 1, 5, 0xFFFF));
    add (control, ownID ("MIXER__B", 1, 3, 0, 0, 2, 6, 0xFFFE));
    juce::HashMap<int, juce::int64> devices;
    // The table does have entries for both component ids, so a plain lookup would give 0x999 and
    // 0x998. The unchanged 5 and 6 show that these two ids are not looked up there.
    devices.set (0xFFFF, 0x999);
    devices.set (0xFFFE, 0x998);
    control.XmapDeviceIDs (&devices, nullptr, nullptr, nullptr);
    EXPECT_EQ (control.XgetParameterID (0)->XgetDevicePhysicalID(), 5);
    EXPECT_EQ (control.XgetParameterID (1)->XgetDevicePhysicalID(), 6);
}

TEST_F (ControlTest, to_all_devices_mapping_gives_one_id_per_device)
{
    FakeControl control;
    // The flag is set before mapping, since it makes the device list count: the single id added
    // next becomes one id for each of the three listed devices.
    control.XsetToAllDevices (true);
    add (control, ownID ("CPU____0", 1, 7, 255, 0, 0));
    juce::HashMap<int, juce::int64> list;
    list.set (3, 0x300);
    list.set (4, 0x400);
    list.set (5, 0x500);
    juce::HashMap<int, int> types;
    // Component 4 has type 1, component 5 has type 0 and component 3 has no entry. That covers a
    // given type, a given zero and a missing one, which also counts as 0.
    types.set (4, 1);
    types.set (5, 0);
    control.XmapDeviceIDs (nullptr, &list, nullptr, &types);

    juce::Array<juce::int64> expectedDevices;
    juce::Array<int> expectedTypes;
    // A HashMap does not iterate in the order of insertion. The expected arrays are therefore
    // collected with the same iterator over the same map, not written out as 3, 4, 5.
    for (juce::HashMap<int, juce::int64>::Iterator it (list); it.next();)
    {
        expectedDevices.add (it.getValue());
        expectedTypes.add (types.contains (it.getKey()) ? types[it.getKey()] : 0);
    }
    EXPECT_EQ (control.XgetAllDeviceIDs(), expectedDevices);
    EXPECT_EQ (control.XgetAllDSPTypes(), expectedTypes);
    ASSERT_EQ (control.XgetNumParameterIDs(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* id = dynamic_cast<XDSPBernowParameterID*> (control.XgetParameterID (i));
        ASSERT_NE (id, nullptr);
        EXPECT_EQ (id->XgetDevicePhysicalID(), expectedDevices[i]);
        EXPECT_EQ (id->XgetDSPType(), expectedTypes[i]);
        // The module name follows the device's type: the id for component 4 (type 1) is renamed to
        // DVNCPU_0, the two of type 0 keep CPU____0.
        EXPECT_EQ (id->XgetModuleName(), expectedTypes[i] == 1 ? "DVNCPU_0" : "CPU____0");
    }
    EXPECT_EQ (control.XgetNumParameterKeys(), 1);   // one address on every device
}

TEST_F (ControlTest, parameter_id_list_operations)
{
    FakeControl control;
    add (control, ownID ("GAIN___A", 1, 3, 0, 0, 1));
    EXPECT_NE (control.XgetDefinitionCache(), nullptr);

    // aux and channel: only with exactly one id
    control.XsetDSPParameterAuxID (4);
    control.XsetDSPParameterChannelID (6);
    EXPECT_EQ (control.XgetParameterID (0)->XgetAuxID(), 4);
    EXPECT_EQ (control.XgetParameterID (0)->XgetChannelID(), 6);
    // The key holds module type, channel, aux and parameter from the high byte down: 3, 6, 4, 1
    // give 50725889. Finding it proves that the key list was rebuilt after the two setters.
    EXPECT_TRUE (control.XhasParameterKey ((3 << 24) | (6 << 16) | (4 << 8) | 1));

    // copies of listed ids: equal ones are skipped
    auto same = ownID ("GAIN___A", 1, 3, 6, 0, 1);
    // With aux 4 this id has the same address as the listed one and is skipped. The other id
    // differs in channel, 7 against 6, and is taken.
    same->XsetAuxID (4);
    auto other = ownID ("GAIN___A", 1, 3, 7, 0, 1);
    XDSP3rdPartyParameterID foreign;
    EXPECT_TRUE (control.XaddDSPParameterIDs ({ same.get(), other.get(), &foreign }));
    ASSERT_EQ (control.XgetNumParameterIDs(), 3);   // the foreign one becomes an own-DSP copy
    // The control keeps a copy, so the ids passed in stay with the caller.
    EXPECT_NE (control.XgetParameterID (1), other.get());

    // Three ids are listed now, so both calls are refused with one error each. The first id keeps
    // its channel, as XgetFirstChannel still gives 6 below.
    control.XsetDSPParameterAuxID (1);
    control.XsetDSPParameterChannelID (1);
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        error ("XControlBaseComponent::XsetDSPParameterAuxID: Cannot setup Aux ID for multiple DSP paremeter"),
        error ("XControlBaseComponent::XsetDSPParameterChannelID: Cannot setup Channel ID for multiple DSP paremeter") }));
    log.clear();

    control.XsetModuleNumber (9);
    control.XsetDeviceComponentID (12);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (control.XgetParameterID (i)->XgetModuleID(), 9);
        EXPECT_EQ (control.XgetParameterID (i)->XgetDevicePermID(), 12);
    }
    control.XsetDSPType (0);
    EXPECT_EQ (control.XgetDSPType(), 0);
    EXPECT_EQ (control.XgetFirstChannel(), 6);
    EXPECT_EQ (control.XgetFirstModuleName(), "GAIN___A");
    EXPECT_EQ (control.XgetFirstProcessorType(), 0);

    // the same parameter: the first ids compared; no ids on either side answers true
    FakeControl empty;
    FakeControl twin;
    // The twin is built to equal the first id after all the changes above: module number 9,
    // channel 6, aux 4. The DSP type and component id follow separately, because ownID sets type
    // 1.
    add (twin, ownID ("GAIN___A", 9, 3, 6, 4, 1));
    dynamic_cast<XDSPBernowParameterID*> (twin.XgetParameterID (0))->XsetDSPType (0);
    twin.XgetParameterID (0)->XsetDevicePermID (12);
    EXPECT_TRUE (control.XisSameParameter (&empty));
    EXPECT_TRUE (control.XisSameParameter (&twin));
    // The twin has just one id, so its aux may change. Going from 4 to 5 is enough to make the two
    // differ.
    twin.XsetDSPParameterAuxID (5);
    EXPECT_FALSE (control.XisSameParameter (&twin));

    // The flag is switched on first so that the check below can see the removal switch it off
    // again.
    control.XsetToAllDevices (true);
    control.XremoveAllDSPParameterIDs();
    EXPECT_FALSE (control.XhasParameterIDs());
    EXPECT_EQ (control.XgetNumParameterKeys(), 0);
    EXPECT_FALSE (control.XisToAllDevices());
    EXPECT_TRUE (control.XisModified());

    // an empty control takes the binding kind from the first listed id
    XDSPGenericParameterID lua;
    lua.XsetProtocolID (4000001);
    XDSPGenericParameterID protocol;
    protocol.XsetProtocolID (2000001);
    // Both ids are of the same class, and only the protocol id differs: 4000001 leads to kind 4,
    // 2000001 to kind 3.
    for (auto [id, kind] : { std::pair<XDSPParameterID*, int> { &lua, 4 }, { &protocol, 3 } })
    {
        FakeControl fresh;
        // The third-party id stands first in the list but is passed over. The generic id after it
        // sets the kind and is the only one held.
        EXPECT_TRUE (fresh.XaddDSPParameterIDs ({ &foreign, id }));
        EXPECT_EQ (fresh.XgetBindingKind(), kind);
        EXPECT_EQ (fresh.XgetNumParameterIDs(), 1);
    }
    FakeControl third;
    // This control is already bound as third party, so a generic id is refused instead of changing
    // its kind.
    third.XbindNewThirdPartyParameter();
    EXPECT_FALSE (third.XaddDSPParameterIDs ({ &protocol }));
}

TEST_F (ControlTest, small_queries_and_setters_of_other_kinds)
{
    auto lua = loaded ("<COMPONENT LUA_DRIVER=\"TRUE\" MAX=\"50\" MIN=\"-5\"><GENERIC_CONTROL IP=\"1.2.3.4\" DEVICE_PERM_ID=\"3\""
                       " DSP_MAX=\"10\" PERIODIC_READ=\"FALSE\"/></COMPONENT>");
    auto* id = dynamic_cast<XDSPGenericParameterID*> (lua->XgetParameterID (0));
    ASSERT_NE (id, nullptr);
    // The driver's range is overwritten with the control's own: DSP_MAX goes from the loaded 10 to
    // 50, and the minimum becomes -5.
    lua->XsyncLuaDriverRange();
    EXPECT_EQ (id->XgetDSPMax(), 50);
    EXPECT_EQ (id->XgetDSPMin(), -5);
    EXPECT_FALSE (lua->XisPeriodicRead());
    lua->XsetLuaDriverID (4000007);
    juce::HashMap<int, int> definitions;
    definitions.set (3, 4000009);
    // The map is keyed by component id. The id has DEVICE_PERM_ID 3, so 4000009 replaces the
    // 4000007 set just before.
    lua->XupdateGenericDefinitionID (definitions);
    juce::Array<int> drivers, protocols;
    lua->XcollectLuaDriverIDs (drivers);
    // Collecting a second time must not add the same driver again.
    lua->XcollectLuaDriverIDs (drivers);
    lua->XcollectGenericProtocolIDs (protocols);
    EXPECT_EQ (drivers, juce::Array<int> { 4000009 });
    EXPECT_TRUE (protocols.isEmpty());

    auto corvindale = loaded ("<COMPONENT CORVINDALE=\"TRUE\"><CORVINDALE_CONTROL MN=\"AWMIXER1\" INST=\"1\" MOD=\"M\" HANDLE=\"gain\""
                              " OFFSET=\"0\"/></COMPONENT>");
    corvindale->XsetCorvindaleInstance (4);
    corvindale->XsetCorvindaleModuleName ("N");
    auto* path = dynamic_cast<XDSPCorvindaleParameterID*> (corvindale->XgetParameterID (0));
    // Instance and module name are the new ones, while the handle "gain" and offset 0 stay as
    // loaded.
    EXPECT_EQ (path->XgetControlPath(), XDSPCorvindaleParameterID::XbuildControlPath (4, "N", "gain", 0));

    FakeControl own;
    add (own, ownID ("GAIN___A", 1, 3, 0, 0, 1, 0x11));
    add (own, ownID ("GAIN___A", 1, 3, 1, 0, 1, 0x11));
    // Both ids get component 21 and device 0x22, so the collection below names that device once.
    own.XsetDorvanDevice (21, 0x22);
    juce::Array<juce::int64> devices;
    own.XcollectDeviceIDs (devices);
    EXPECT_EQ (devices, juce::Array<juce::int64> { 0x22 });
    EXPECT_EQ (own.XgetParameterID (1)->XgetDevicePermID(), 21);
    EXPECT_TRUE (own.XgetFirstControlPath().startsWith ("/DSP/GAIN___A/"));

    struct Row { const char* name; bool got, expected; };
    own.XsetDataValueMode (1);
    const Row rows[] = {
        { "enabled online", own.XisEnabled(), true },
        { "editable", own.XisValueEditable(), true },
        { "has ids", own.XhasParameterIDs(), true },
        { "third party kind", own.XisThirdPartyKind(), false },
        { "lua kind", lua->XisLuaDriverKind(), true },
        { "periodic read of own kind", own.XisPeriodicRead(), false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.got, row.expected) << row.name;
}

namespace
{
    // Builds its command texts from the value it is given, so the test sees
    // which value the control passed.
    class CommandTextProxy : public XDSPProxy
    {
    public:
        explicit CommandTextProxy (juce::String nameToUse) : name (std::move (nameToUse)) {}
        XDeviceID* XobtainDeviceID() override { return nullptr; }
        void XclearDeviceID() override {}
        // The name in front shows which proxy was asked, the rest which value it was given.
        void XobtainDSPWriteCommandString (const juce::var& v, juce::String& text) override { text = name + " set " + v.toString(); }
        void XobtainDSPReadCommandString (juce::String& text) override { text = name + " get"; }

    protected:
        bool xDSPWrite() override { return true; }
        bool xDSPRead() override { return true; }

    private:
        juce::String name;
    };
}

TEST_F (ControlTest, command_texts_come_from_the_first_held_proxy)
{
    FakeControl control;
    // The texts start non-empty, so the empty results show that the call clears them even when no
    // proxy is held.
    juce::String read = "stale", write = "stale";
    control.XgetDSPReadCommandString (read);
    control.XgetDSPWriteCommandString (write);
    EXPECT_EQ (read, juce::String());
    EXPECT_EQ (write, juce::String());

    CommandTextProxy first ("first"), second ("second");
    control.holdProxy (&first);
    control.holdProxy (&second);
    // The write text needs a value, and the read text does not. The fraction would be lost if the
    // control passed an integer instead of the stored variant.
    control.putCurrentVariant (juce::var (-12.5));
    control.XgetDSPReadCommandString (read);
    control.XgetDSPWriteCommandString (write);
    EXPECT_EQ (read, "first get");
    EXPECT_EQ (write, "first set -12.5");
}
