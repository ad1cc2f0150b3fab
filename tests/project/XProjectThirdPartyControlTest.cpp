/*
 * Exercises the list of controls offered to 3rd-party systems, where an entry couples a name and a
 * precision with one DSP parameter. The list finds entries by the value of that parameter, not by
 * its address, so the tests build separate but equal parameters to look them up, rename them and
 * remove them. Refusals come back as false with a message text, while success leaves the message
 * alone. Other tests cover sorting into a given array, the fixed-width translator line, which
 * needs the device's physical id resolved first, and the editor made by the factory.
 */
#include "ProjectTestSupport.h"
#include "core/object/XObjectFactory.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

namespace projectthirdpartycontroltest
{

using namespace projecttest;

// The 3rd-party control list: entry XML, the checks with their messages,
// sorting, cloning, device-id resolution and the translator line.
namespace
{
    std::unique_ptr<XProjectThirdPartyControlContainer> newList()
    {
        return std::unique_ptr<XProjectThirdPartyControlContainer> (
            dynamic_cast<XProjectThirdPartyControlContainer*> (XBaseObject::XcreateObject (130016, nullptr)));
    }

    // Module and aux are the same for each caller, so two parameters built here differ just in the
    // four values passed in.
    void setParameter (XDSPParameterID& p, juce::uint16 perm, juce::uint8 type, juce::uint8 channel, juce::uint8 parameter)
    {
        p.XsetDevicePermID (perm);
        p.XsetModuleID (12);
        p.XsetModuleName ("Gain");
        p.XsetModuleType (type);
        p.XsetChannelID (channel);
        p.XsetAuxID (0);
        p.XsetParameterNumber (parameter);
    }

    // Type 3 and parameter 1 are fixed, so entries with the same perm id and channel carry equal
    // parameters.
    XProjectThirdPartyControlComponent* addEntry (XProjectThirdPartyControlContainer& list, const juce::String& name,
                                                 juce::uint16 perm, juce::uint8 channel)
    {
        auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (78105, &list));
        EXPECT_NE (entry, nullptr);
        entry->XsetName (name);
        setParameter (entry->XgetParameter(), perm, 3, channel, 1);
        list.XaddChild (entry);
        return entry;
    }

    juce::String save (XBaseObject& object)
    {
        return written ([&] (juce::OutputStream& out) { return object.XsaveXML (out, true, 0, false); });
    }

    std::vector<juce::String> names (const juce::Array<XProjectThirdPartyControlComponent*>& list)
    {
        std::vector<juce::String> result;
        for (auto* c : list)
            result.push_back (c->XgetName());
        return result;
    }

    // Keeps the object its constructor was given, so a test can see what the list handed to the
    // factory.
    class StandInEditor : public XBaseObject
    {
    public:
        explicit StandInEditor (XBaseObject* forObject) : shown (forObject) {}
        XBaseObject* shown;
    };
}

TEST (XProjectThirdPartyControl, EntryXmlRoundTripAndClone)
{
    auto list = newList();
    ASSERT_NE (list, nullptr);
    auto* entry = addEntry (*list, "Lobby & Bar", 7, 2);
    entry->XsetPrecision (2);
    const auto text = save (*list);
    EXPECT_TRUE (text.startsWith ("\n<THIRD_PARTY_CONTROL DEF_ID=\"130016\"")) << text;
    EXPECT_TRUE (text.contains ("\n<THIRD_PARTY_CONTROL_OBJECT DEF_ID=\"78105\"")) << text;
    EXPECT_TRUE (text.contains (" NAME=\"Lobby &amp; Bar\" PRECISION=\"2\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</THIRD_PARTY_CONTROL_OBJECT>\n</THIRD_PARTY_CONTROL>")) << text;

    auto back = newList();
    ASSERT_TRUE (back->XloadXML (*XUtility::XreadXmlText (text, "test")));
    EXPECT_EQ (save (*back), text);
    auto* read = dynamic_cast<XProjectThirdPartyControlComponent*> (back->XgetChildren()[0]);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetPrecision(), 2);
    // Compared by value, as the reloaded entry has a parameter object of its own.
    EXPECT_TRUE (read->XgetParameter().XisEqual (&entry->XgetParameter()));

    // A clone has the source's name and parameter and keeps its own precision.
    XProjectThirdPartyControlComponent clone;
    clone.XsetPrecision (5);
    // The copy runs from the object the call is made on into the argument, so entry is the source.
    entry->XobjectClone (&clone, true);
    EXPECT_EQ (clone.XgetName(), "Lobby & Bar");
    EXPECT_TRUE (clone.XgetParameter().XisEqual (&entry->XgetParameter()));
    EXPECT_EQ (clone.XgetPrecision(), 5);
}

TEST (XProjectThirdPartyControl, ChecksGiveTheirMessages)
{
    auto list = newList();
    juce::String message;
    XDSPBernowParameterID typeOne;
    // Type 1 is the difference that matters here: the list is still empty, so the refusal cannot
    // be due to a duplicate.
    setParameter (typeOne, 1, 1, 0, 1);
    EXPECT_FALSE (list->XcanAddControl (&typeOne, message));
    EXPECT_EQ (message, XgetMessageText (270));
    EXPECT_EQ (message, "Control parameter not supported by 3rd party control protocol.");
    EXPECT_FALSE (list->XcanAddControl (nullptr, message));

    auto* first = addEntry (*list, "First", 3, 0);
    auto* second = addEntry (*list, "Second", 2, 1);
    // Equal in value to the parameter of "First" but a different object, which shows that the
    // duplicate check compares contents.
    XDSPBernowParameterID same;
    setParameter (same, 3, 3, 0, 1);
    EXPECT_FALSE (list->XcanAddControl (&same, message));
    EXPECT_EQ (message, XgetMessageText (271));
    XDSPBernowParameterID other;
    // Channel 5 instead of 0 is enough to make this a different control.
    setParameter (other, 3, 3, 5, 1);
    message = "unchanged";
    EXPECT_TRUE (list->XcanAddControl (&other, message));
    EXPECT_EQ (message, "unchanged");

    struct Case { const XDSPParameterID* parameter; const char* name; bool ok; int messageId; const char* first; };
    // The rows run in order on one list: a parameter not in it, an empty name, a name taken by
    // another entry, the entry's own name and a new name. The last row changes the entry, so rows
    // expecting "First" have to stand before it.
    const Case cases[] = {
        { &other, "New", false, 273, "First" },
        { &same, "", false, 274, "First" },
        { &same, "Second", false, 275, "First" },
        { &same, "First", true, 0, "First" },
        { &same, "Renamed", true, 0, "Renamed" },
    };
    for (const auto& c : cases)
    {
        // Cleared because an accepted rename must leave no message, and an earlier refusal would
        // otherwise still be there.
        message = {};
        EXPECT_EQ (list->XrenameControl (c.parameter, c.name, message), c.ok) << c.name;
        EXPECT_EQ (message, c.messageId != 0 ? XgetMessageText (c.messageId) : juce::String()) << c.name;
        EXPECT_EQ (first->XgetName(), c.first) << c.name;
        EXPECT_EQ (second->XgetName(), "Second");
    }

    // Sorted by name or by device perm id; equal entries keep child order.
    addEntry (*list, "Alpha", 3, 2);
    juce::Array<XProjectThirdPartyControlComponent*> byName, byDevice;
    list->XgetSortedControls (byName, true);
    list->XgetSortedControls (byDevice, false);
    EXPECT_EQ (names (byName), (std::vector<juce::String> { "Alpha", "Renamed", "Second" }));
    // Second has perm id 2. Renamed and Alpha share 3, and Renamed was added earlier.
    EXPECT_EQ (names (byDevice), (std::vector<juce::String> { "Second", "Renamed", "Alpha" }));

    EXPECT_TRUE (list->XremoveControl (&same, message));
    EXPECT_EQ (list->XgetNumChildren(), 2);
    message = {};
    // The same call fails the second time: Alpha has the same perm id but channel 2, so it does
    // not match.
    EXPECT_FALSE (list->XremoveControl (&same, message));
    EXPECT_EQ (message, XgetMessageText (272));
}

TEST (XProjectThirdPartyControl, SortedControlsOfAListInChildOrderAndIntoAGivenList)
{
    // Names that differ in letter case, in length and in digits, and device
    // perm ids with ties, added in an order unlike either sort.
    auto list = newList();
    struct Entry { const char* name; juce::uint16 perm; };
    const Entry entries[] = { { "Gain_10", 4 }, { "gain_2", 1 }, { "Gain_1", 4 },  { "Mute", 2 },   { "Gain_9", 1 },
                              { "Zone", 4 },    { "aux", 2 },    { "Gain", 1 },    { "Gain_1b", 3 }, { "Mute_1", 4 },
                              { "B", 2 },       { "a", 1 } };
    // With one channel for all, entries that share a perm id have equal parameters. XaddChild
    // takes them all the same; the duplicate check belongs to XcanAddControl.
    for (const auto& e : entries)
        addEntry (*list, e.name, e.perm, 0);

    juce::Array<XProjectThirdPartyControlComponent*> byName, byDevice;
    list->XgetSortedControls (byName, true);
    list->XgetSortedControls (byDevice, false);
    // Names compare by character code: capitals come before small letters, so "Zone" precedes "a",
    // and digits are not read as numbers, so "Gain_10" precedes "Gain_9". A name that is the
    // beginning of another comes first.
    EXPECT_EQ (names (byName), (std::vector<juce::String> { "B", "Gain", "Gain_1", "Gain_10", "Gain_1b", "Gain_9", "Mute",
                                                            "Mute_1", "Zone", "a", "aux", "gain_2" }));
    // Equal perm ids keep child order.
    EXPECT_EQ (names (byDevice), (std::vector<juce::String> { "gain_2", "Gain_9", "Gain", "a", "Mute", "aux", "B", "Gain_1b",
                                                              "Gain_10", "Gain_1", "Zone", "Mute_1" }));

    // A list given in order takes each entry at its place among its own.
    auto extra = newList();
    auto* given = addEntry (*extra, "Gain_5", 3, 0);
    auto* last = addEntry (*extra, "Zz", 9, 0);
    // The array is not emptied by the call: its two entries, which belong to another list, stay
    // and the twelve of this list are inserted among them.
    juce::Array<XProjectThirdPartyControlComponent*> merged { given, last };
    list->XgetSortedControls (merged, true);
    EXPECT_EQ (names (merged), (std::vector<juce::String> { "B", "Gain", "Gain_1", "Gain_10", "Gain_1b", "Gain_5", "Gain_9",
                                                            "Mute", "Mute_1", "Zone", "Zz", "a", "aux", "gain_2" }));
    // One given out of order: each entry goes before the first it sorts
    // before, counted from the start.
    juce::Array<XProjectThirdPartyControlComponent*> unordered { last, given };
    list->XgetSortedControls (unordered, true);
    // "Gain_9" meets "Zz" first and goes before it, never reaching "Gain_5". "a" sorts before
    // neither of the two and goes to the end, so "Gain_5" stays directly behind "Zz".
    EXPECT_EQ (names (unordered), (std::vector<juce::String> { "B", "Gain", "Gain_1", "Gain_10", "Gain_1b", "Gain_9", "Mute",
                                                               "Mute_1", "Zone", "Zz", "Gain_5", "a", "aux", "gain_2" }));
}

TEST (XProjectThirdPartyControl, TranslatorLineAndDeviceIds)
{
    auto list = newList();
    auto* entry = addEntry (*list, "Amp1", 9, 1);
    entry->XsetPrecision (1);

    juce::HashMap<juce::uint16, juce::int64> ids;
    // With no match in the map the call returns false and the physical id stays 0.
    EXPECT_FALSE (entry->XresolveDeviceID (ids));
    EXPECT_EQ (entry->XgetParameter().XgetDevicePhysicalID(), 0);
    // 11259375 is 0xABCDEF, which the translator line writes as twelve hex digits with leading
    // zeros.
    ids.set (9, 11259375);
    EXPECT_TRUE (entry->XresolveDeviceID (ids));
    EXPECT_EQ (entry->XgetParameter().XgetDevicePhysicalID(), 11259375);

    auto line = [] (XProjectThirdPartyControlComponent& e)
    {
        return written ([&] (juce::OutputStream& out) { return e.XwriteTranslatorEntry (out); });
    };
    // The name is padded with spaces to 32 characters: 4 for "Amp1" and 28 blanks.
    EXPECT_EQ (line (*entry), "<DSP CONTROL_ID=\"Amp1" + juce::String::repeatedString (" ", 28)
                                  + "\" DEV=\"0x000000ABCDEF\" NAME=\"Gain\" MT=\"3\" MOD=\"12\" CH=\"1\" AUX=\"0\" PARAM=\"1\" PRECISION=\"1\"></DSP>\n");

    // Characters, not bytes; a long name whole; XML characters escaped after padding.
    const juce::String umlauts = juce::String::fromUTF8 ("K\xc3\xbc" "che");
    const juce::String longName = juce::String::repeatedString ("x", 40);
    // The five characters of the first name get 27 blanks although they take six bytes. The
    // 40-character name is neither padded nor cut. "A<B" gets 29 blanks for its three characters,
    // and escaping then makes the written text longer than 32.
    const std::pair<juce::String, juce::String> names[] = {
        { umlauts, umlauts + juce::String::repeatedString (" ", 27) },
        { longName, longName },
        { "A<B", "A&lt;B" + juce::String::repeatedString (" ", 29) },
    };
    for (const auto& [name, expected] : names)
    {
        entry->XsetName (name);
        EXPECT_TRUE (line (*entry).startsWith ("<DSP CONTROL_ID=\"" + expected + "\" DEV=")) << name;
    }

    // The map holds perm id 9 alone, so 0 finds no device.
    entry->XgetParameter().XsetDevicePermID (0);
    EXPECT_FALSE (entry->XresolveDeviceID (ids));
}

TEST (XProjectThirdPartyControl, EditorComesFromTheFactory)
{
    auto list = newList();
    // Starts at a value other than the expected 0, so that the check proves the call wrote it.
    int kind = 7;
    juce::Array<XBaseObject*> editors;
    // The site manager's editor class is linked in: it is made over the list.
    EXPECT_TRUE (list->XcreateObjectEditor (nullptr, &kind, &editors));
    EXPECT_EQ (kind, 0);
    ASSERT_EQ (editors.size(), 1);
    EXPECT_EQ (editors[0]->XgetObjectID(), 220014);
    // The caller owns the editor it receives. Clearing the array afterwards drops the dangling
    // pointer and lets the next size check count from zero.
    delete editors[0];
    editors.clear();
    kind = 7;

    // The constructor table is shared by the whole process, so the real entry is kept here to be
    // put back.
    const auto previous = XObjectFactory::XgetConstructor (XClassKey::XSM3rdPartyControlEditor);
    // The extra parentheses keep the macro from splitting the template arguments at their comma.
    ASSERT_TRUE ((XObjectFactory::XregisterClassWithCreator<StandInEditor, XBaseObject> (XClassKey::XSM3rdPartyControlEditor)));
    EXPECT_TRUE (list->XcreateObjectEditor (nullptr, &kind, &editors));
    // Put back directly after the call and before the next ASSERT, since a failing ASSERT leaves
    // the test and would keep the replacement registered for later tests.
    XObjectFactory::XregisterConstructor (XClassKey::XSM3rdPartyControlEditor, previous);
    ASSERT_EQ (editors.size(), 1);
    auto* editor = dynamic_cast<StandInEditor*> (editors[0]);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->shown, list.get());
    delete editor;
}

} // namespace projectthirdpartycontroltest
