// The 3rd-party control list of a module, its entries and the DSP editing attributes.
#include "DSPTestSupport.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSPComponentEditingAttributes.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XUniqueName.h"
#include <gtest/gtest.h>

using namespace dsptest;

namespace
{
    const std::string addError = error ("XDSP3rdPartyControlList::xaddConfig: Error adding 3rd party config to list");
    const std::string removeError = error ("XDSP3rdPartyControlList::xremoveConfig: Error removing 3rd party config from list");

    // The key packs four address bytes, top byte first: 0x01020304 is module type 1, channel 2,
    // aux 3 and parameter 4.
    std::unique_ptr<XDSP3rdPartyEntry> entry (const juce::String& name, int key)
    {
        XDSPParameterAddress address;
        address.XsetFromPacked (key);
        return std::make_unique<XDSP3rdPartyEntry> (name, address);
    }

    std::unique_ptr<XDSP3rdPartyControlList> newList()
    {
        std::unique_ptr<XDSP3rdPartyControlList> list (
            dynamic_cast<XDSP3rdPartyControlList*> (XBaseObject::XcreateObject (230003, nullptr)));
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and so cannot
        // be used in a function that returns one.
        EXPECT_NE (list, nullptr);
        return list;
    }
}

// xaddConfig takes the pointer by reference and empties it only on success, so a refused entry
// stays with the caller. A key already held and a null entry are both refused, each with one
// logged error.
TEST (XDSP3rdPartyControlList, AddingAKeyTwiceKeepsTheFirstEntry)
{
    LogCapture log (1);
    auto list = newList();
    auto first = entry ("First", 0x01020304);
    auto second = entry ("Second", 0x01020304);
    EXPECT_TRUE (list->xaddConfig (first));
    EXPECT_EQ (first, nullptr);
    EXPECT_FALSE (list->xaddConfig (second));
    ASSERT_NE (second, nullptr);   // still the caller's
    std::unique_ptr<XDSP3rdPartyEntry> none;
    EXPECT_FALSE (list->xaddConfig (none));
    juce::String name;
    EXPECT_TRUE (list->XgetName (0x01020304, name));
    EXPECT_EQ (name, "First");
    EXPECT_EQ (list->XgetCount(), 1);
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> { addError, addError }));
}

TEST (XDSP3rdPartyControlList, RemovingAnEntryThatIsNotHeldIsLogged)
{
    LogCapture log (1);
    auto list = newList();
    auto held = entry ("Held", 7);
    // Taken before xaddConfig, which leaves held empty.
    auto* heldEntry = held.get();
    list->xaddConfig (held);
    // Same name and same key as the held entry, but another object: removal goes by identity, so
    // this one is refused and the held entry stays.
    auto stranger = entry ("Held", 7);
    EXPECT_FALSE (list->xremoveConfig (stranger.get()));
    EXPECT_FALSE (list->xremoveConfig (nullptr));
    EXPECT_EQ (list->XgetCount(), 1);
    EXPECT_TRUE (list->xremoveConfig (heldEntry));
    EXPECT_TRUE (list->XisEmpty());
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> { removeError, removeError }));
}

// The registry of names and the count belong to the caller and can cover more than this one list.
// XaddOrRenameConfig adds when the key is new and renames when it is held; only an addition raises
// the count and is bound by the limit.
TEST (XDSP3rdPartyControlList, AddOrRenameAgainstTheRegistryAndTheLimit)
{
    auto list = newList();
    XUniqueName registry;
    int count = 0;

    // A new key is split into its four address bytes, top byte first.
    ASSERT_TRUE (list->XaddOrRenameConfig (0x0102037F, "Gain", registry, count));
    auto* gain = list->XgetEntry (0x0102037F);
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ ((int) gain->address.XgetModuleType(), 1);
    EXPECT_EQ ((int) gain->address.XgetChannelID(), 2);
    EXPECT_EQ ((int) gain->address.XgetAuxID(), 3);
    EXPECT_EQ ((int) gain->address.XgetParameterNumber(), 127);
    EXPECT_TRUE (registry.XhasName ("Gain"));
    EXPECT_EQ (count, 1);

    struct Step { const char* what; int key; const char* name; int deviceCount; bool accepted; int countAfter; };
    // The steps build on each other, so their order matters. Key 0x05 is refused twice and enters
    // the list in the fourth step, which takes the count from 99 to 100; the two steps after it
    // are renames of that entry. The last one passes although the registry holds "Mute", since the
    // name is the entry's own.
    const Step steps[] = {
        { "a name the registry holds is refused for a new key", 0x05, "Gain", 1, false, 1 },
        { "a device at MAX_CONFIG refuses a new key with a free name", 0x05, "Mute", 100, false, 100 },
        { "a device at MAX_CONFIG still renames", 0x0102037F, "Level", 100, true, 100 },
        { "below the limit a new key is taken", 0x05, "Mute", 99, true, 100 },
        { "a rename to a name the registry holds is refused", 0x05, "Level", 100, false, 100 },
        { "the same name again changes nothing", 0x05, "Mute", 100, true, 100 },
    };
    for (const auto& step : steps)
    {
        // Set by hand to play a device whose other modules hold entries too; the list itself has
        // at most two here.
        count = step.deviceCount;
        EXPECT_EQ (list->XaddOrRenameConfig (step.key, step.name, registry, count), step.accepted) << step.what;
        EXPECT_EQ (count, step.countAfter) << step.what;
    }
    // The rename moved the name in the registry.
    EXPECT_FALSE (registry.XhasName ("Gain"));
    EXPECT_TRUE (registry.XhasName ("Level"));
    EXPECT_TRUE (registry.XhasName ("Mute"));
    juce::String name;
    EXPECT_TRUE (list->XgetName (0x0102037F, name));
    EXPECT_EQ (name, "Level");
    EXPECT_EQ (list->XgetMaxConfig(), 100);
}

TEST (XDSP3rdPartyControlList, RemovalKeepsRegistryAndCountInStep)
{
    auto list = newList();
    XUniqueName registry;
    int count = 0;
    list->XaddOrRenameConfig (1, "A", registry, count);
    list->XaddOrRenameConfig (2, "B", registry, count);
    list->XaddOrRenameConfig (3, "C", registry, count);
    ASSERT_EQ (count, 3);

    EXPECT_TRUE (list->XremoveConfigByKey (2, registry, count));
    EXPECT_FALSE (registry.XhasName ("B"));
    EXPECT_EQ (count, 2);
    // The key is gone by now, so the call fails and must leave the count alone.
    EXPECT_FALSE (list->XremoveConfigByKey (2, registry, count));
    EXPECT_EQ (count, 2);

    // The device count never goes below 0, whatever it was given.
    count = 1;
    list->XremoveAllConfigs (registry, count);
    EXPECT_EQ (count, 0);
    EXPECT_TRUE (list->XisEmpty());
    EXPECT_FALSE (registry.XhasName ("A"));
    EXPECT_FALSE (registry.XhasName ("C"));

    list->XaddOrRenameConfig (4, "D", registry, count);
    XUniqueName other;
    // Enters the names of the list in a second registry. No count is passed, so that has to be
    // kept by the caller.
    list->XregisterNames (other);
    EXPECT_TRUE (other.XhasName ("D"));
}

TEST (XDSP3rdPartyControlList, XmlByteForByteWithTheNameEscaped)
{
    auto list = newList();
    list->XsetMaxConfig (1000);
    // Added with the higher key first, to show that the entries are written in key order and not
    // in the order they were added.
    auto second = entry ("B <&> \"q\"", 0x03010002);
    auto first = entry ("A", 0x01000005);
    list->xaddConfig (second);
    list->xaddConfig (first);
    const juce::String expected = "\n<DSP_3RDPARTY_LIST DEF_ID=\"230003\" MAX_CONFIG=\"1000\">"
                                  "\n<DSP_3RD_PARTY MT=\"1\" C=\"0\" A=\"0\" P=\"5\" N=\"A\"></DSP_3RD_PARTY>"
                                  "\n<DSP_3RD_PARTY MT=\"3\" C=\"1\" A=\"0\" P=\"2\" N=\"B &lt;&amp;&gt; &quot;q&quot;\"></DSP_3RD_PARTY>"
                                  "\n</DSP_3RDPARTY_LIST>";
    EXPECT_EQ (saved (*list), expected);

    auto read = newList();
    auto xml = element (saved (*list));
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (read->XloadXML (*xml));
    EXPECT_EQ (read->XgetMaxConfig(), 1000);
    juce::String name;
    EXPECT_TRUE (read->XgetName (0x03010002, name));
    EXPECT_EQ (name, "B <&> \"q\"");
    // Saving the list just read gives the same text again, so neither the escaping nor the order
    // drifts over a round trip.
    EXPECT_EQ (saved (*read), expected);
}

TEST (XDSP3rdPartyControlList, ReadingTakesTheModuleDefinitionAddressFormAndTheDefault)
{
    auto list = newList();
    // With MOD_DEF_NAME present the address comes from MOD_TYPE, CHNL_ID, AUX_ID and PARAM_ID: 3,
    // 4, 1 and 9 make 0x03040109, and the MT of 7 is ignored. The foreign element is skipped, and
    // without MAX_CONFIG the limit is 100.
    auto xml = element ("<DSP_3RDPARTY_LIST><DSP_3RD_PARTY MOD_DEF_NAME=\"Gain\" MOD_TYPE=\"3\" CHNL_ID=\"4\" AUX_ID=\"1\""
                        " PARAM_ID=\"9\" MT=\"7\" N=\"x\"/><OTHER/></DSP_3RDPARTY_LIST>");
    ASSERT_TRUE (list->XloadXML (*xml));
    EXPECT_EQ (list->XgetMaxConfig(), 100);
    EXPECT_TRUE (list->XhasKey (0x03040109));
    EXPECT_EQ (list->XgetCount(), 1);
}

namespace
{
    // A list whose key map can hold an empty slot, as a damaged list would.
    class ListWithHole : public XDSP3rdPartyControlList
    {
    public:
        // Writes to the map directly, because xaddConfig refuses a null entry.
        void addHole (juce::uint32 key) { xentries[key] = nullptr; }
    };
}

TEST (XDSP3rdPartyControlList, CloneCopiesEntriesAndLimitAndLogsAMissingEntry)
{
    LogCapture log (1);
    ListWithHole list;
    list.XsetMaxConfig (1000);
    auto kept = entry ("Kept", 0x0A0B0C0D);
    list.xaddConfig (kept);
    list.addHole (0x0000002A);

    auto copy = newList();
    // The clone goes on past the empty slot: it logs the key as eight hexadecimal digits (0x2A as
    // 0000002a) and still copies the other entry and the limit.
    list.XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetMaxConfig(), 1000);
    EXPECT_EQ (copy->XgetCount(), 1);
    juce::String name;
    EXPECT_TRUE (copy->XgetName (0x0A0B0C0D, name));
    EXPECT_EQ (name, "Kept");

    XBaseObject other;
    list.XobjectClone (&other, true);
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSP3rdPartyControlList::XobjectClone: Error cloning key: 0000002a"),
                                   error ("XDSP3rdPartyControlList::XobjectClone: Invalid object type!") }));
}

TEST (XDSP3rdPartyControlList, CollectionIsSortedByDeviceModuleChannelAuxAndParameter)
{
    // Keys: module type 3, channel, aux, parameter.
    auto listA = newList();
    auto listB = newList();
    for (int key : { 0x03020001, 0x03010105, 0x03010003, 0x03010001 })
        listA->XaddConfigCopy (*entry ("a" + juce::String (key), key));
    listB->XaddConfigCopy (*entry ("b", 0x03010001));

    // Holds pointers to entries that the lists still own, so each list has to outlive its use.
    // That is why otherOwner keeps the third one.
    juce::Array<XDSP3rdPartyEntry*> collected;
    int counter = 0;
    listA->XcollectConfigs (collected, counter, 7, "Device", 12, "Mixer", nullptr);
    listB->XcollectConfigs (collected, counter, 7, "Device", 13, "Mixer", nullptr);   // equal to one of A: after it
    auto* other = newList().release();
    std::unique_ptr<XDSP3rdPartyControlList> otherOwner (other);
    other->XaddConfigCopy (*entry ("z", 0x03090909));
    // Device id 8 is higher than 7, yet this entry comes first, because devices are sorted by name
    // and "Alpha" is before "Device".
    other->XcollectConfigs (collected, counter, 8, "Alpha", 1, "Zed", nullptr);

    std::vector<std::string> order;
    for (auto* e : collected)
        order.push_back ((e->name + "#" + juce::String (e->number)).toStdString());
    // The number after # is the place in collecting, not in sorting. The counter runs on across
    // calls and each list hands over its entries in key order, so A gets 1 to 4, b gets 5 and z
    // gets 6, although z is sorted to the front.
    EXPECT_EQ (order, (std::vector<std::string> { "z#6", "a50397185#1", "b#5", "a50397187#2", "a50397445#3", "a50462721#4" }));
    EXPECT_EQ (counter, 6);
    auto* z = collected.getFirst();
    EXPECT_TRUE (z->collected);
    EXPECT_EQ (z->deviceName, "Alpha");
    EXPECT_EQ (z->moduleName, "Zed");
    EXPECT_EQ ((int) z->deviceObjectId, 8);
    EXPECT_EQ ((int) z->moduleObjectId, 1);
    EXPECT_EQ (z->aux, -1);   // no definition: the module does not use its aux
    EXPECT_FALSE (z->readOnly);
}

TEST (XDSP3rdPartyControlList, CollectedFieldsFromTheParameterDefinition)
{
    // IS_USE_AUX makes the aux byte count, so Level reports 3 where a module without it reports
    // -1. Level and Mode also differ in module type, 1 being read-only and 3 not.
    Library library ({ definition (5, "Mixer", "IS_USE_AUX=\"TRUE\"",
                                   "<DSP_PARAMETER ID=\"4\" NAME=\"Level\" VT=\"0\" D_MAX=\"1200\" D_MIN=\"-8000\" PRECISION=\"2\""
                                   " UNIT=\"dB\" MODTYPE=\"1\" THIRD_TYPE=\"2\" THIRD_TOGGLE=\"TRUE\"/>"
                                   "<DSP_PARAMETER ID=\"6\" NAME=\"Mode\" VT=\"0\" D_MAX=\"1\" MODTYPE=\"3\" MAP_STR=\"TRUE\""
                                   " STR_0=\"Off\" STR_1=\"On\" THIRD_INC=\"TRUE\"/>") });
    auto* definition = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (5));
    ASSERT_NE (definition, nullptr);
    auto list = newList();
    list->XaddConfigCopy (*entry ("Level", 0x01020304));
    list->XaddConfigCopy (*entry ("Mode", 0x03000106));
    juce::Array<XDSP3rdPartyEntry*> collected;
    int counter = 0;
    list->XcollectConfigs (collected, counter, 1, "D", 2, "M", definition);
    ASSERT_EQ (collected.size(), 2);
    auto* level = list->XgetEntry (0x01020304);
    EXPECT_EQ (level->aux, 3);
    EXPECT_EQ (level->channel, 2);
    EXPECT_TRUE (level->readOnly);
    EXPECT_EQ (level->parameterName, "Level");
    // The range shown as the parameter shows values: scaled, with the unit.
    EXPECT_TRUE (level->maximumText.startsWith ("12") && level->maximumText.endsWith (" dB")) << level->maximumText;
    EXPECT_TRUE (level->minimumText.startsWith ("-80") && level->minimumText.endsWith (" dB")) << level->minimumText;
    // The number itself stays unscaled: 1200 is shown as 12 with PRECISION 2, but kept as 1200.
    EXPECT_EQ (level->maximum, 1200);
    EXPECT_EQ ((int) level->thirdPartyType, 2);
    EXPECT_TRUE (level->toggle);
    EXPECT_FALSE (level->increment);
    auto* mode = list->XgetEntry (0x03000106);
    // With MAP_STR the ends of the range are shown by their strings: the maximum of 1 picks STR_1,
    // and the minimum, 0 as no D_MIN is given, picks STR_0.
    EXPECT_EQ (mode->maximumText, "On");
    EXPECT_EQ (mode->minimumText, "Off");
    EXPECT_FALSE (mode->readOnly);
    EXPECT_TRUE (mode->increment);
}

TEST (XDSP3rdPartyControlList, ConfigurationEntriesOfBothFamilies)
{
    Library library ({ definition (5, "Mixer", "",
                                   "<DSP_PARAMETER ID=\"4\" NAME=\"Level\" VT=\"0\" D_MAX=\"1200\" D_MIN=\"-8000\" PRECISION=\"2\""
                                   " MODTYPE=\"3\" THIRD_TYPE=\"2\" THIRD_TOGGLE=\"TRUE\" THIRD_INC=\"TRUE\" THIRD_STRING_TYPE=\"7\"/>"
                                   "<DSP_PARAMETER ID=\"6\" NAME=\"Meter\" VT=\"2\" D_MAX=\"10\" MODTYPE=\"1\" THIRD_TYPE=\"1\"/>") });
    auto* definition = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (5));
    ASSERT_NE (definition, nullptr);
    auto list = newList();
    list->XaddConfigCopy (*entry ("A name longer than thirty-three bytes in all", 0x03020104));
    list->XaddConfigCopy (*entry ("Meter", 0x01000006));

    // flag = toggle + 2 x increment + 4 x type, + 16 unless MODTYPE is 1.
    XDSPHalvorin3rdPartyControlConfig older;
    // The 12 is the module's object id; it comes back as 0c in the bytes and as 12 in the paths
    // below.
    ASSERT_TRUE (list->XwriteConfigData (12, &older, definition));
    ASSERT_EQ (older.XgetNumOfConfig(), 2);
    const auto* meter = older.XgetBuffer() + 1;        // key order: the meter (0x01...) first
    // An entry has 64 bytes: 33 for the name, padded with zeros, and 31 for the values. The flag
    // is 04, from type 1 x 4, without the 16 because MODTYPE is 1.
    EXPECT_EQ (hexOf (meter, 64), "4d 65 74 65 72" + juce::String::repeatedString (" 00", 28).toStdString() + " 04 00 00 00 00 00 01 00 00 00 00 00 00 00 0a"
                                  " 00 00 00 0c 00 00 00 00 00 00 00 00 00 00 00 06");
    // Skips the one leading byte and the meter's entry.
    const auto* level = older.XgetBuffer() + 1 + 64;
    // The name is cut at 33 bytes and fills its field, so no terminating zero follows it and the
    // next byte is already the flag.
    EXPECT_EQ (hexOf (level, 33), hexOf ((const juce::uint8*) "A name longer than thirty-three b", 33));
    // The flag 1b is 27 = 1 + 2 + 4 x 2 + 16, and 07 is THIRD_STRING_TYPE. Numbers are stored high
    // byte first: ff ff e0 c0 is -8000 and 00 00 04 b0 is 1200. The last four are the object id
    // 12, channel 2, aux 1 and parameter 4.
    EXPECT_EQ (hexOf (level + 33, 31), "1b 07 00 00 00 00 64 ff ff e0 c0 00 00 04 b0 00 00 00 0c 00 00 00 02 00 00 00 01 00 00 00 04");

    XDSPDorvan3rdPartyControlConfig current;
    ASSERT_TRUE (list->XwriteConfigData (12, &current, definition));
    // This family has two leading bytes and entries of 128 bytes, again with the meter first.
    const auto* currentLevel = current.XgetBuffer() + 2 + 128;
    EXPECT_EQ (hexOf (currentLevel + 33, 15), "1b 07 00 00 00 00 64 ff ff e0 c0 00 00 04 b0");
    // Up to offset 48 the entry equals the older form. From there a path takes the place of the
    // four numbers: module name, object id, module type, channel, aux and parameter. The meter's
    // path starts with /D_B instead of /DSP.
    EXPECT_EQ (juce::String ((const char*) currentLevel + 48), "/DSP/Mixer/12/3/2/1/4");
    const auto* currentMeter = current.XgetBuffer() + 2;
    EXPECT_EQ ((int) currentMeter[33], 4);
    EXPECT_EQ (juce::String ((const char*) currentMeter + 48), "/D_B/Mixer/12/1/0/0/6");

    // An entry without parameter definition is refused.
    list->XaddConfigCopy (*entry ("Lost", 0x03000009));
    XDSPHalvorin3rdPartyControlConfig refused;
    EXPECT_FALSE (list->XwriteConfigData (12, &refused, definition));
    EXPECT_FALSE (list->XwriteConfigData (12, nullptr, definition));
}

TEST (XDSPComponentEditingAttributes, DefaultsAreNotWrittenAndTheMinimumKeepsItsSpelling)
{
    std::unique_ptr<XDSPComponentEditingAttributes> attributes (
        dynamic_cast<XDSPComponentEditingAttributes*> (XBaseObject::XcreateObject (231002, nullptr)));
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (saved (*attributes), "\n<EDIT_ATTR DEF_ID=\"231002\">\n</EDIT_ATTR>");

    // These are the defaults, so nothing changes and the result is false.
    EXPECT_FALSE (attributes->XsetGraphSettings (40.0, -40.0, 0, 0));
    struct Row { double maximum, minimum; int magnitude, phase; bool changed; const char* attributes; };
    // Each row is compared with the state the row before it left: the second repeats the first and
    // reports no change, and the third returns the minimum to -40, which drops its attribute
    // again. Whole numbers are written without decimals, 24.0 as "24".
    const Row rows[] = {
        { 40.0, -12.5, 0, 0, true, " GARPH_MIN=\"-12.5\"" },
        { 40.0, -12.5, 0, 0, false, " GARPH_MIN=\"-12.5\"" },
        { 24.0, -40.0, 1, 0, true, " GRAPH_MAX=\"24\" GRAPH_SHOW_MAG=\"1\"" },
        { 24.0, -40.0, 1, 2, true, " GRAPH_MAX=\"24\" GRAPH_SHOW_MAG=\"1\" GRAPH_SHOW_PHASE=\"2\"" },
        { 40.0, -40.0, 0, 0, true, "" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (attributes->XsetGraphSettings (row.maximum, row.minimum, row.magnitude, row.phase), row.changed);
        // Y is 0 and therefore not written, which leaves X="3" alone in the expected text.
        attributes->XsetPosition (3, 0);
        const auto text = saved (*attributes);
        EXPECT_EQ (text, "\n<EDIT_ATTR DEF_ID=\"231002\" X=\"3\"" + juce::String (row.attributes) + ">\n</EDIT_ATTR>");

        // A fresh object, so a value missing from the attributes has to come out as its default
        // and cannot be left over from an earlier row.
        XDSPComponentEditingAttributes read;
        ASSERT_TRUE (read.XloadXMLAttribute (*element ("<EDIT_ATTR" + juce::String (row.attributes) + "/>")));
        double maximum = 0, minimum = 0;
        int magnitude = -1, phase = -1;
        read.XgetGraphSettings (maximum, minimum, magnitude, phase);
        EXPECT_EQ (maximum, row.maximum);
        EXPECT_EQ (minimum, row.minimum);
        EXPECT_EQ (magnitude, row.magnitude);
        EXPECT_EQ (phase, row.phase);
    }
    // GRAPH_MIN is not the key.
    XDSPComponentEditingAttributes read;
    read.XloadXMLAttribute (*element ("<EDIT_ATTR GRAPH_MIN=\"-3\"/>"));
    double maximum = 0, minimum = 0;
    int magnitude = 0, phase = 0;
    read.XgetGraphSettings (maximum, minimum, magnitude, phase);
    EXPECT_EQ (minimum, -40.0);
}
