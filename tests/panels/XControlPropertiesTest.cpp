// The control base's property rows and edits, its display name and
// parameter description, and its rows of the web DSP list.
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XPropertyListInterface.h"
#include "model/XParameterPageMap.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "support/fakes/FakeExportProject.h"
#include "ValuePathSupport.h"

using namespace controltest;
using namespace valuepath;

namespace
{
    // One recorded XaddProperty call, copied so that the tests can look at the rows after
    // XgetPropertyList has returned.
    struct Row
    {
        int id;
        bool readOnly;
        juce::var value;
    };

    // The rows after the sizable component's (whose last is the font size, 22).
    class RecordingRows : public XPropertyListInterface
    {
    public:
        // Appends in call order and keeps repeated ids, because the tests compare whole id lists
        // and so check the order of the rows as well as their presence.
        void XaddProperty (int id, bool readOnly, const juce::var& value) override { all.push_back ({ id, readOnly, value }); }
        // Cuts after the last row with id 22, not the first. With no such row start stays 0 and
        // the whole list comes back; with 22 as the final row the result is empty. ids(),
        // readOnlyIds() and valueOf() all read through this cut, so rows up to 22 are invisible to
        // them.
        std::vector<Row> baseRows() const
        {
            size_t start = 0;
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i].id == 22)
                    start = i + 1;
            return { all.begin() + (long) start, all.end() };
        }
        std::vector<int> ids() const
        {
            std::vector<int> result;
            for (const auto& row : baseRows())
                result.push_back (row.id);
            return result;
        }
        std::vector<int> readOnlyIds() const
        {
            std::vector<int> result;
            for (const auto& row : baseRows())
                if (row.readOnly)
                    result.push_back (row.id);
            return result;
        }
        // Gives the value of the first row with this id. An absent row yields a void var, which
        // fails a comparison with a real value instead of stopping the test.
        juce::var valueOf (int id) const
        {
            for (const auto& row : baseRows())
                if (row.id == id)
                    return row.value;
            return {};
        }
        std::vector<Row> all;
    };

    // Collects the rows of one XgetPropertyList call into a fresh recorder. The check is an EXPECT
    // because an ASSERT returns without a value and would not compile in a function that returns
    // the rows.
    RecordingRows rowsOf (XControlBaseComponent& control, bool flagA = true, bool flagB = true)
    {
        RecordingRows rows;
        EXPECT_TRUE (control.XgetPropertyList (rows, flagA, flagB));
        return rows;
    }

    // Answers every message box with Ok and records its text.
    struct ScriptedBoxes
    {
        // The responder captures this, so the object has to stay where it was built, and the
        // destructor must take the responder out before messages goes away. Boxes shown while it
        // lives are recorded in the order they appear.
        ScriptedBoxes()
        {
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) { messages.push_back (r.message); return 1; });
        }
        ~ScriptedBoxes() { XDialogs::XresetResponder(); }
        std::vector<juce::String> messages;
    };

    // Sets the super user flag for one scope. The destructor writes false rather than the earlier
    // value, so an instance nested in another would switch the flag off for the rest of the outer
    // scope as well.
    struct SuperUser
    {
        explicit SuperUser (bool on) { XSystemSettings::XgetSystemSettings().superUser = on; }
        ~SuperUser() { XSystemSettings::XgetSystemSettings().superUser = false; }
    };

    // A project with one DSP device whose module 3 is "Gain" with parameter 1 "Level".
    struct Project
    {
        // The module and the parameter are added to the device that addDevice returns, so the
        // device has to come first. Ids 3 and 1 are the ones that the property rows show again as
        // module 3 and "Level (1)".
        Project()
        {
            device = project.addDevice ("DSP-1");
            project.addModule (device, 3, "Gain");
            project.addParameter (device, 3, 1, "Level", { 10, -10, 100, -100, "dB" }, {});
        }
        int deviceNumber() const { return device->XgetComponentID(); }
        morixtest::fakes::FakeControlListProject project { "Hall", "", "" };
        morixtest::fakes::FakeOlderDSPDevice* device = nullptr;
    };

    // Takes an own-DSP id for LEVEL and moves it to module 3 of the project's device. Channel and
    // aux count from 0, while the texts made from them count from 1. XgetPackedID() runs after the
    // last setter and its result is dropped; a field set later would not be part of the id it
    // computed.
    std::unique_ptr<XDSPParameterID> projectLevel (int deviceNumber, int channel, int aux)
    {
        auto id = ownId (LEVEL, channel);
        id->XsetDevicePermID ((juce::uint16) deviceNumber);
        id->XsetModuleID (3);
        id->XsetAuxID ((juce::uint8) aux);
        id->XgetPackedID();
        return id;
    }
}

// Each case builds a control, puts it under the project and compares its row ids and read-only
// ids, first with both flags on and then with the second one off. The blocks after the loop check
// the values that the rows carry.
TEST_F (ValuePath, property_rows_per_binding_kind)
{
    Project p;
    // These four rows close the list of every kind in the table. For the Corvindale control they
    // are the whole list.
    const std::vector<int> tail { 95, 23, 24, 25 };
    auto with = [&tail] (std::vector<int> ids)
    {
        ids.insert (ids.end(), tail.begin(), tail.end());
        return ids;
    };

    struct Case
    {
        const char* name;
        // A factory rather than a finished control, so that each control is built inside the loop,
        // after the case's super user setting is in force. The lambdas capture by reference and
        // rely on p and deviceAttribute outliving the loop.
        std::function<std::unique_ptr<FakeControl>()> make;
        bool superUser;
        std::vector<int> ids;
        std::vector<int> readOnly;
    };
    const auto deviceAttribute = "DEVICE_PERM_ID=\"" + juce::String (p.deviceNumber()) + "\"";
    // Small differences between neighbours are the point here. TRANSPORT="1" loses row 142. Super
    // user adds 139, 143, 160 and 161 to the generic control and unlocks 144, 145 and 163, which
    // leaves 13 as its one read-only row.
    const Case cases[] = {
        { "3rd party over TCP", [&] { return thirdParty (0, 100, 0, 255); }, false,
          with ({ 144, 145, 138, 139, 140, 141, 142, 143 }), {} },
        { "3rd party over UDP", [&] { return thirdParty (0, 100, 0, 255, "TRANSPORT=\"1\""); }, false,
          with ({ 144, 145, 138, 139, 140, 141, 143 }), {} },
        { "generic, one id", [&] { return generic (deviceAttribute, 0, 10); }, false,
          with ({ 144, 145, 13, 163 }), { 144, 145, 13, 163 } },
        { "generic, one id, super user", [&] { return generic (deviceAttribute, 0, 10); }, true,
          with ({ 144, 145, 13, 163, 139, 143, 160, 161 }), { 13 } },
        { "generic, several ids", [&] {
              // Two ids on one control replace the single-id rows 13 and 163 with the control
              // list, row 19, which stays editable while 144 and 145 are locked.
              auto c = controltest::loaded ("<COMPONENT GENERIC=\"TRUE\"><GENERIC_CONTROL IP=\"10.0.0.3\"/><GENERIC_CONTROL IP=\"10.0.0.4\"/></COMPONENT>");
              return c; }, false,
          with ({ 144, 145, 19 }), { 144, 145 } },
        { "Lua driver", [&] {
              return controltest::loaded ("<COMPONENT LUA_DRIVER=\"TRUE\"><GENERIC_CONTROL IP=\"10.0.0.3\" " + deviceAttribute
                                          + " PROTOCOL=\"4000002\"/></COMPONENT>"); }, false,
          with ({ 144, 145, 161, 202, 13 }), { 13 } },
        { "own DSP", [&] {
              auto c = std::make_unique<FakeControl>();
              auto id = projectLevel (p.deviceNumber(), 0, 0);
              c->XaddDSPParameterID (id);
              return c; }, false,
          with ({ 16, 15, 19 }), { 16, 15 } },
        { "Corvindale", [&] { return controltest::loaded ("<COMPONENT CORVINDALE=\"TRUE\"/>"); }, false, tail, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Declared before the control and kept to the end of the pass, so the setting covers the
        // building of the control and both row requests.
        SuperUser superUser (c.superUser);
        auto control = c.make();
        // Module and parameter names are looked up through the project, so the parent is set
        // before the rows are asked for. It is cleared again at the end of the pass, before the
        // control is destroyed.
        control->XsetParent (&p.project.project());
        const auto rows = rowsOf (*control);
        EXPECT_EQ (rows.ids(), c.ids);
        EXPECT_EQ (rows.readOnlyIds(), c.readOnly);

        // Either caller flag off: every row read-only.
        const auto locked = rowsOf (*control, true, false);
        EXPECT_EQ (locked.readOnlyIds(), c.ids);
        control->XsetParent (nullptr);
    }

    // Values of the own-DSP rows, and NON_EDITABLE leaves the range rows editable.
    FakeControl own;
    // Channel 1 with aux 0 and channel 2 with aux 1 differ in both numbers, so the two list
    // entries below can't be mistaken for each other: they read "Ch 2 Aux 1" and "Ch 3 Aux 2".
    auto id = projectLevel (p.deviceNumber(), 1, 0);
    own.XaddDSPParameterID (id);
    auto ganged = projectLevel (p.deviceNumber(), 2, 1);
    own.XaddDSPParameterID (ganged);
    own.XsetParent (&p.project.project());
    // The order is max, min, step, in raw values of a tenth of a dB: 80 shows as "8dB", -80 as
    // "-8dB" and 50 as "5dB".
    own.putRange (80, -80, 50);
    own.XsetNonEditable (true);
    const auto rows = rowsOf (own);
    EXPECT_EQ (rows.valueOf (16), juce::var (3));
    EXPECT_EQ (rows.valueOf (15), juce::var ("Level (1)"));
    // The control list is the property panel's action list: one entry per bound parameter.
    const auto* entries = rows.valueOf (19).getArray();
    ASSERT_NE (entries, nullptr);
    EXPECT_EQ (*entries, (juce::Array<juce::var> { "DSP-1 - Gain (3) - Ch 2 Aux 1", "DSP-1 - Gain (3) - Ch 3 Aux 2" }));
    EXPECT_EQ (rows.valueOf (23), juce::var ("8dB"));
    EXPECT_EQ (rows.valueOf (24), juce::var ("-8dB"));
    EXPECT_EQ (rows.valueOf (25), juce::var ("5dB"));
    // Compared with the "own DSP" case above, NON_EDITABLE adds row 19 to the locked ones. Rows
    // 95, 23, 24 and 25 stay open.
    EXPECT_EQ (rows.readOnlyIds(), (std::vector<int> { 16, 15, 19 }));
    own.XsetParent (nullptr);

    auto lua = controltest::loaded ("<COMPONENT LUA_DRIVER=\"TRUE\"><GENERIC_CONTROL IP=\"10.0.0.3\"/></COMPONENT>");
    // This driver has no stored name and no parent, and row 202 then shows a fixed text instead of
    // an empty one.
    EXPECT_EQ (rowsOf (*lua).valueOf (202), juce::var ("Unknown object name"));
}

// Each case makes one edit on a fresh control and checks four things: the returned flag, the
// modified mark, the message boxes and, where given, the state left behind. A refused edit must
// leave the control unmodified.
TEST_F (ValuePath, property_edits_with_their_messages)
{
    ScriptedBoxes boxes;
    const juce::String ip = "IP=\"10.0.0.2\" PORT=\"23\"";

    struct Case
    {
        const char* name;
        int kind;          // 1 own level, 2 3rd party, 3 generic, 4 Lua driver
        int property;
        juce::var value;
        bool changed;
        juce::String message;
        // May be empty, and the loop then skips it. An empty message likewise means that no box
        // may appear, so a silent refusal is told apart from one with a message.
        std::function<void (FakeControl&)> check;
    };
    // Both casts give null for an id of another type, so the checks use third in rows of kind 2
    // and gen in rows of kinds 3 and 4.
    auto third = [] (FakeControl& c) { return dynamic_cast<XDSP3rdPartyParameterID*> (c.XgetFirstParameterID()); };
    auto gen = [] (FakeControl& c) { return dynamic_cast<XDSPGenericParameterID*> (c.XgetFirstParameterID()); };
    // Range edits arrive as display texts: "5.0" is stored as 50. A max equal to the min is
    // refused too, since "-8.0" is the min of -80. Rows 141 and 144 take a choice counted from 1,
    // so 2 gives transport 1 and 3 gives two decimals. Writing an equal value counts as a change
    // for 139, 144 and 163, but not for 23, 140, 143 and 160.
    const Case cases[] = {
        { "max at the min", 1, 23, "-8.0", false, "Max value cannot be smaller than the min value",
          [] (FakeControl& c) { EXPECT_EQ (c.XgetMax(), 80); } },
        { "max not a number", 1, 23, "8x", false, {}, [] (FakeControl& c) { EXPECT_EQ (c.XgetMax(), 80); } },
        { "max", 1, 23, "5.0", true, {}, [] (FakeControl& c) { EXPECT_EQ (c.XgetMax(), 50); } },
        { "max equal", 1, 23, "8.0", false, {}, {} },
        { "min at the max", 1, 24, "8", false, "Min value cannot be larger than the max value",
          [] (FakeControl& c) { EXPECT_EQ (c.XgetMin(), -80); } },
        { "min", 1, 24, "-2.5", true, {}, [] (FakeControl& c) { EXPECT_EQ (c.XgetMin(), -25); } },
        { "step", 1, 25, "7.5", true, {}, [] (FakeControl& c) { EXPECT_EQ (c.XgetStep(), 75); } },
        { "show unit", 1, 95, false, true, {}, [] (FakeControl& c) { EXPECT_FALSE (c.XisShowUnit()); } },
        { "network delay", 1, 160, 300, true, {}, [] (FakeControl& c) { EXPECT_EQ (c.XgetNetworkDelay(), 300); } },
        { "network delay equal", 1, 160, -1, false, {}, {} },
        { "not controllable", 1, 161, true, true, {}, [] (FakeControl& c) { EXPECT_FALSE (c.XisControllable()); } },
        { "description", 2, 138, "Amp", true, {}, [=] (FakeControl& c) { EXPECT_EQ (third (c)->XgetDescriptionName(), "Amp"); } },
        { "bad IP", 2, 139, "10.0.0", false, "Invalid IP address format. Please retry.",
          [=] (FakeControl& c) { EXPECT_EQ (third (c)->XgetIPAddress(), "10.0.0.2"); } },
        { "equal IP counts", 2, 139, "10.0.0.2", true, {}, {} },
        { "port 0", 2, 140, 0, false, "Invalid TCP/UDP port: must be between 1 - 65535. Please retry.", {} },
        { "port 65536", 2, 140, 65536, false, "Invalid TCP/UDP port: must be between 1 - 65535. Please retry.", {} },
        { "equal port", 2, 140, 23, false, {}, {} },
        { "port", 2, 140, 65535, true, {}, [=] (FakeControl& c) { EXPECT_EQ (third (c)->XgetPort(), 65535); } },
        { "protocol", 2, 141, 2, true, {}, [=] (FakeControl& c) { EXPECT_EQ (third (c)->XgetTransport(), 1); } },
        { "keep connected", 2, 142, true, true, {}, [=] (FakeControl& c) { EXPECT_TRUE (third (c)->XisTCPKeepAlive()); } },
        { "periodic read", 2, 143, false, true, {}, [=] (FakeControl& c) { EXPECT_FALSE (third (c)->XisPeriodicRead()); } },
        { "periodic read equal", 2, 143, true, false, {}, {} },
        { "decimals", 2, 144, 3, true, {}, [=] (FakeControl& c) { EXPECT_EQ (third (c)->XgetNumberOfDecimals(), 2); } },
        { "equal decimals count", 2, 144, 1, true, {}, {} },
        { "too many decimals", 2, 144, 6, false, {}, [=] (FakeControl& c) { EXPECT_EQ (third (c)->XgetNumberOfDecimals(), 0); } },
        { "unit", 2, 145, "Hz", true, {}, [] (FakeControl& c) { EXPECT_EQ (c.XgetValueText(), "7Hz"); } },
        { "generic IP", 3, 139, "10.0.0.9", true, {}, [=] (FakeControl& c) { EXPECT_EQ (gen (c)->XgetIPAddress(), "10.0.0.9"); } },
        { "generic periodic read", 3, 143, false, true, {}, [=] (FakeControl& c) { EXPECT_FALSE (gen (c)->XisPeriodicRead()); } },
        { "generic description equal counts", 3, 163, "", true, {}, {} },
        { "description not for 3rd party", 2, 163, "x", false, {}, {} },
        { "Lua name", 4, 202, "fader1", true, {}, [=] (FakeControl& c) {
              // The name comes back through the second argument, and the returned flag shows that
              // entry 0 exists at all.
              juce::String name;
              EXPECT_TRUE (gen (c)->XgetKeyStringValue (0, name));
              EXPECT_EQ (name, "fader1"); } },
        { "Lua name on generic", 3, 202, "fader1", false, {}, {} },
        { "unknown id", 1, 999, 1, false, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<FakeControl> control;
        if (c.kind == 1)
        {
            control = std::make_unique<FakeControl>();
            auto id = ownId (LEVEL);
            control->XaddDSPParameterID (id);
            // Fixes the max and min that the range cases start from and to which refused edits
            // must hold. The step stays unset until the "step" case writes one.
            control->putRange (80, -80, XControlBaseComponent::XUNSET_STEP);
        }
        else if (c.kind == 2)
        {
            control = thirdParty (0, 100, 0, 255, ip);
            // Gives the "unit" case something to show: the new unit turns the text into "7Hz".
            control->putCurrentValue (7);
        }
        else
        {
            // Kinds 3 and 4 differ in this one attribute and share the rest of the markup, so the
            // refusal of the Lua name on a generic control comes from its kind alone.
            control = controltest::loaded (juce::String ("<COMPONENT ") + (c.kind == 3 ? "GENERIC" : "LUA_DRIVER")
                                           + "=\"TRUE\"><GENERIC_CONTROL IP=\"10.0.0.3\"/></COMPONENT>");
        }
        // Clears whatever mark the set-up left, so that XisModified() below speaks of the edit
        // alone. The message list is emptied for the same reason, because boxes is shared by all
        // cases.
        control->XsetModified (false);
        boxes.messages.clear();

        EXPECT_EQ (control->XsetPropertyValue (c.property, c.value), c.changed);
        EXPECT_EQ (control->XisModified(), c.changed);
        EXPECT_EQ (boxes.messages, c.message.isEmpty() ? std::vector<juce::String>() : std::vector<juce::String> { c.message });
        if (c.check)
            c.check (*control);
    }
}

// Writing an index to row 19 removes that entry from the control's parameters. The three
// parameters differ in channel alone, so the channel shows which one went.
TEST_F (ValuePath, control_list_edits_remove_a_parameter)
{
    ScriptedBoxes boxes;
    FakeControl control;
    addOwn (control, LEVEL, 0);
    addOwn (control, LEVEL, 1);
    addOwn (control, LEVEL, 2);
    ASSERT_TRUE (control.XhasParameterKey (levelKey (1)));

    EXPECT_FALSE (control.XsetPropertyValue (19, 3));   // beyond the list
    EXPECT_TRUE (control.XsetPropertyValue (19, 1));
    EXPECT_EQ (control.XgetNumParameterIDs(), 2);
    EXPECT_FALSE (control.XhasParameterKey (levelKey (1)));
    // The entries behind the removed one move up: index 1 held channel 1 and now holds channel 2.
    // An index kept from before a removal may therefore name another parameter.
    EXPECT_EQ (control.XgetParameterID (1)->XgetChannelID(), 2);
    EXPECT_NE (control.XgetDefinitionCache(), nullptr);
    // Neither the index beyond the list nor the successful removal shows a box, so the message
    // further down belongs to the 3rd-party refusal.
    EXPECT_TRUE (boxes.messages.empty());

    // A 3rd-party control refuses removals: message 63.
    auto third = controltest::loaded ("<COMPONENT THIRD_PARTY=\"TRUE\"><THIRD_PARTY_CONTROL IP=\"10.0.0.2\" PORT=\"23\"/>"
                                      "<THIRD_PARTY_CONTROL IP=\"10.0.0.5\" PORT=\"23\"/></COMPONENT>");
    // Index 1 exists in this list of two, so it is the control's kind that causes the refusal and
    // not the range.
    EXPECT_FALSE (third->XsetPropertyValue (19, 1));
    EXPECT_EQ (third->XgetNumParameterIDs(), 2);
    EXPECT_EQ (boxes.messages, (std::vector<juce::String> { "Error removing some control parameter from control object. Please retry." }));
    // The direct call is refused as well. It stands after the message check, so the expected list
    // does not depend on whether this call shows a box.
    EXPECT_FALSE (third->XremoveDSPParameterID (third->XgetParameterID (0)));
}

TEST_F (ValuePath, display_names_and_parameter_descriptions)
{
    Project p;
    struct Case { int channel, aux; bool useAux, perOutput; const char* name; };
    // 255 stands for no channel or no aux, and the numbers shown are one higher than those stored.
    // The aux counts only under a flag: aux 5 without useAux still gives "Level Ch 3", channel 0
    // and aux 1 with it give "Level In 1 Out 2", and aux 3 with perOutput gives "Level Band 4".
    const Case cases[] = {
        { 2, 255, false, false, "Level Ch 3" },
        { 2, 5, false, false, "Level Ch 3" },
        { 0, 1, true, false, "Level In 1 Out 2" },
        { 0, 255, true, false, "Level Ch 1" },
        { 255, 3, false, true, "Level Band 4" },
        { 255, 3, false, false, "Level" },
        { 255, 255, false, true, "Level" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeControl control;
        auto id = projectLevel (p.deviceNumber(), c.channel, c.aux);
        control.XaddDSPParameterID (id);
        control.putUseAux (c.useAux);
        control.putPerOutput (c.perOutput);
        // The parent has to be set before XupdateDisplayName(); the control named outside below
        // shows that without a project the name stays empty.
        control.XsetParent (&p.project.project());
        control.XupdateDisplayName();
        EXPECT_EQ (control.XgetDisplayName(), c.name);
        control.XsetParent (nullptr);
    }

    // Only an empty name of a single own-DSP parameter inside a project.
    FakeControl named, outside, two;
    for (auto* control : { &named, &outside, &two })
    {
        auto id = projectLevel (p.deviceNumber(), 2, 0);
        control->XaddDSPParameterID (id);
    }
    auto second = projectLevel (p.deviceNumber(), 3, 0);
    two.XaddDSPParameterID (second);
    named.XsetDisplayName ("Mine");
    named.XsetParent (&p.project.project());
    two.XsetParent (&p.project.project());
    for (auto* control : { &named, &outside, &two })
        control->XupdateDisplayName();
    EXPECT_EQ (named.XgetDisplayName(), "Mine");
    EXPECT_EQ (outside.XgetDisplayName(), "");
    EXPECT_EQ (two.XgetDisplayName(), "");

    juce::String text;
    two.XgetParameterDescription (text);
    // With several parameters the description is that of the first: channel 2 and aux 0 read "Ch:
    // 3 Aux: 1", while the second would read "Ch: 4".
    EXPECT_EQ (text, "DSP-1 - Gain - Level\nCh: 3 Aux: 1");
    named.XsetParent (nullptr);
    two.XsetParent (nullptr);

    FakeControl empty;
    // text still holds the description from above, so this also shows that a control without
    // parameters overwrites the caller's string.
    empty.XgetParameterDescription (text);
    EXPECT_EQ (text, "Unknown");
    auto third = thirdParty (0, 100, 0, 255, "DESC_NAME=\"Amp\"");
    third->XgetParameterDescription (text);
    EXPECT_EQ (text, "10.0.0.2 - Amp");
}

// Several controls may show the same parameter on different pages, and the list must carry it once
// with all its pages. The page map passed from call to call is what the controls share.
TEST_F (ValuePath, web_dsp_list_writes_a_shared_parameter_once)
{
    // The web entries file each parameter's pages under the string hash of
    // "device id:64-bit id", both in decimal.
    XParameterPageMap pages;
    auto webEntry = [&pages] (FakeControl& control, int page)
    {
        for (int i = 0; i < control.XgetNumParameterIDs(); ++i)
        {
            auto* id = control.XgetParameterID (i);
            // The key is built from the ids alone and not from the control, which is why first and
            // second meet in one entry. It has to match the form that XwriteWebDSPList() looks up.
            pages.XaddPage ((juce::String (id->XgetDevicePhysicalID()) + ":" + juce::String (id->XgetCachedPackedID())).hashCode(), page);
        }
    };
    FakeControl first, second, alone;
    for (auto* control : { &first, &second })
    {
        auto id = ownId (LEVEL, 2);
        control->XaddDSPParameterID (id);
    }
    webEntry (first, 0);
    webEntry (second, 2);
    // Page 2 is already filed for this parameter through second. The repeat must not show, and the
    // output reads "0, 2".
    webEntry (first, 2);
    auto id = ownId (LEVEL, 4);
    alone.XaddDSPParameterID (id);   // never on a page

    juce::MemoryOutputStream out;
    EXPECT_TRUE (first.XwriteWebDSPList (out, &pages));
    // Writes nothing, because first has already written the shared parameter, and still returns
    // true. The same holds for alone, so the result does not tell whether a line was written.
    EXPECT_TRUE (second.XwriteWebDSPList (out, &pages));
    EXPECT_TRUE (alone.XwriteWebDSPList (out, &pages));
    // CH and AUX are written as stored, counted from 0: channel 2 is CH="2" here, where a display
    // name would say "Ch 3".
    EXPECT_EQ (out.toString(),
               "<DSP DEV=\"0x0A0B0C0D0E01\" NAME=\"GAIN___A\" MT=\"3\" MOD=\"0\" CH=\"2\" AUX=\"0\" PARAM=\"1\" PAGE=\"0, 2\" ></DSP>\n");
    // The map is empty after the pass, so it has to be filled again before another list is written
    // from it.
    EXPECT_EQ (pages.XgetNumParameters(), 0);
}
