/*
 * Checks how XComponent and a few related classes behave: binding to a definition, cloning,
 * attribute text written and read back, modified flags, relays to a parent, property edits, and
 * the two ways of being told about a component, destruction and change. A shared fixture captures
 * log lines and registers definitions 70001 and 70002, so tests can compare exact error text and
 * look up descriptions. Small recording helpers stand in for parents and listeners and keep what
 * they were told. Change messages arrive asynchronously, so tests that expect them usually run the
 * message loop briefly before comparing.
 */
#include "ModelTestSupport.h"
#include "model/XComponent.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XSystemComponent.h"
#include "records/XPropertyList.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>

using namespace modeltest;
using morixtest::fakes::FakeNamedComponent;
using morixtest::fakes::ScopedDefinitions;

namespace
{
    // Counts deliveries rather than requests, so several requests merged into one message show up
    // as a count of 1.
    class Counter : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
        int messages = 0;
    };

    // A parent that records the device settings relayed to it.
    class RecordingParent : public XComponent
    {
    public:
        // Returns the preset answer after recording the call, which lets a test prove that the
        // child passes its parent's result back unchanged.
        bool XrelayDeviceSetting (int key, int device, int module) override
        {
            calls.push_back ({ key, device, module });
            return answer;
        }
        std::vector<std::array<int, 3>> calls;
        bool answer = true;
    };

    class ComponentTest : public testing::Test
    {
    protected:
        LogCapture log { 1 };
        // Googletest builds a new fixture for each test, so both definitions are registered afresh
        // before every test body and released with the fixture.
        ScopedDefinitions definitions { { { 70001, "SYS_A", "Alpha box" }, { 70002, "SYS_B", "Beta box" } } };
    };
}

// Fields are given non-default values first, so that the reset done by XobjectInitialize is
// visible: the model, order, and the removed and non-editable flags go back to their defaults,
// while component ID 9 survives.
TEST_F (ComponentTest, initialisation_binds_the_definition_and_keeps_the_component_id)
{
    FakeNamedComponent c;
    c.XsetComponentID (9);
    c.XsetObjectID (70001);
    c.XsetDisplayOrder (4);
    c.XsetModel ("m");
    c.XsetNonEditable (true);
    c.XsetRemoved (true);
    c.XobjectInitialize();
    EXPECT_EQ (c.XgetComponentID(), 9);
    EXPECT_EQ (c.XgetDisplayOrder(), -1);
    EXPECT_EQ (c.XgetViewTypeID(), 9999999);
    EXPECT_FALSE (c.XisRemoved());
    EXPECT_TRUE (c.XisEditable());
    EXPECT_TRUE (c.XgetModel().isEmpty());
    EXPECT_EQ (c.XgetDefinitionDescription(), "Alpha box");

    // Changing the object ID is enough to rebind the definition; no second XobjectInitialize is
    // needed before the name and description come from 70002.
    c.XsetObjectID (70002);
    EXPECT_EQ (c.XgetDefinitionName(), "SYS_B");
    XPropertyList rows;
    c.XgetPropertyList (rows, true, true);
    EXPECT_EQ (rows.XgetRow (2)->XgetValue().toString(), "Beta box");
}

TEST_F (ComponentTest, factory_made_component_has_parent_owner_and_definition)
{
    TestContainer container;
    // 70001 is a network-view component.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (70001, &container));
    // The made object must be both a system component and a named one. The second cast is asserted
    // as well because the lines after it dereference the result.
    ASSERT_NE (dynamic_cast<XSystemComponent*> (made.get()), nullptr);
    auto* c = dynamic_cast<XNamedComponent*> (made.get());
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->XgetOwner(), &container);
    EXPECT_EQ (c->XgetParentComponent(), &container);
    EXPECT_EQ (c->XgetDefinitionName(), "SYS_A");
    EXPECT_EQ (c->XgetName(), "Name");
}

// The target starts with another object ID, 70002. After the clone it shares the source's
// definition pointer but still reports 70002, so the definition is copied separately from the ID.
// The modified flag and the owner stay behind too.
TEST_F (ComponentTest, clone_copies_the_listed_fields_only)
{
    RecordingParent parent;
    XComponent source, target;
    source.XsetParent (&parent);
    source.XsetObjectID (70001);
    source.XsetViewTypeID (501000);
    source.XsetComponentID (12);
    source.XsetDisplayOrder (3);
    source.XsetNonEditable (true);
    source.XsetModel ("M1");
    source.XsetManufacturer ("Maker");
    source.XsetOwner (&parent);
    source.XsetModified (true);

    target.XsetObjectID (70002);
    source.XobjectClone (&target, true);
    EXPECT_EQ (target.XgetViewTypeID(), 501000);
    EXPECT_EQ (target.XgetComponentID(), 12);
    EXPECT_EQ (target.XgetDisplayOrder(), 3);
    EXPECT_EQ (target.XgetDefinition(), source.XgetDefinition());
    EXPECT_FALSE (target.XisEditable());
    EXPECT_EQ (target.XgetModel(), "M1");
    EXPECT_EQ (target.XgetManufacturer(), "Maker");
    EXPECT_FALSE (target.XisModified());
    EXPECT_EQ (target.XgetOwner(), nullptr);
    EXPECT_EQ (target.XgetObjectID(), 70002);

    // A target that is not an XComponent gets an error line instead of the component fields. The
    // log is cleared first so that only this clone's output is compared.
    XComponentEditingAttributes foreign;
    log.clear();
    source.XobjectClone (&foreign, false);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XComponent::XobjectClone: Invalid object type!") });
    EXPECT_EQ (foreign.XgetComponentID(), 12);   // the root object's part is copied first
}

TEST_F (ComponentTest, attributes_are_written_byte_for_byte)
{
    XComponent c;
    c.XsetObjectID (70001);
    // Only attributes and the closing bracket of the start tag are written here, without a tag
    // name. Fields still at their defaults are left out, so a fresh component yields DEF_ID alone.
    EXPECT_EQ (written ([&] (auto& o) { return c.XsaveXML (o, true, 0, false); }), " DEF_ID=\"70001\">");

    c.XsetComponentID (7);
    // Zero is a real display order and must be written, because the unset value is -1.
    c.XsetDisplayOrder (0);
    c.XsetNonEditable (true);
    c.XsetModel ("a&b");
    c.XsetManufacturer ("<M>");
    EXPECT_EQ (written ([&] (auto& o) { return c.XsaveXML (o, true, 0, false); }),
               " DEF_ID=\"70001\" COMP_ID=\"7\" DISPLAY_ORDER=\"0\" NON_EDITABLE=\"TRUE\" O_MODEL=\"a&amp;b\""
               " O_MANUFACTURER=\"&lt;M&gt;\">");
}

TEST_F (ComponentTest, attributes_read_with_defaults_for_missing_and_malformed_values)
{
    struct Case { const char* xml; int compId; int order; bool editable; const char* model; };
    // Missing and malformed values fall back to 0 for the ID and -1 for the order. NON_EDITABLE
    // counts only in upper case, so "true" leaves the component editable. The ID is cut to 16
    // bits: 65537 - 65536 = 1. Blanks around a number are accepted, so " 12 " reads as 12.
    const Case cases[] = {
        { "<C COMP_ID=\"7\" DISPLAY_ORDER=\"0\" NON_EDITABLE=\"TRUE\" O_MODEL=\"a&amp;b\"/>", 7, 0, false, "a&b" },
        { "<C NON_EDITABLE=\"true\"/>", 0, -1, true, "" },
        { "<C COMP_ID=\"x7\" DISPLAY_ORDER=\"1.5\"/>", 0, -1, true, "" },
        { "<C COMP_ID=\"65537\" DISPLAY_ORDER=\" 12 \"/>", 1, 12, true, "" },
    };
    for (const auto& k : cases)
    {
        XComponent c;
        // A starting ID of 99 shows that loading overwrites the field even when the attribute is
        // absent; otherwise an expected 0 could just be the initial value.
        c.XsetComponentID (99);
        auto e = element (k.xml);
        ASSERT_TRUE (c.XloadXML (*e)) << k.xml;
        EXPECT_EQ (c.XgetComponentID(), k.compId) << k.xml;
        EXPECT_EQ (c.XgetDisplayOrder(), k.order) << k.xml;
        EXPECT_EQ (c.XisEditable(), k.editable) << k.xml;
        EXPECT_EQ (c.XgetModel(), k.model) << k.xml;
    }
}

// Marking the leaf also marks middle and top through their parent links. Once the leaf and middle
// are already marked, a second call changes nothing above them, which is why the top stays
// cleared.
TEST_F (ComponentTest, modified_flag_walks_up_once_and_messages_coalesce)
{
    XComponent top, middle, leaf;
    middle.XsetParent (&top);
    leaf.XsetParent (&middle);
    Counter topSeen, middleSeen, leafSeen;
    top.addChangeListener (&topSeen);
    middle.addChangeListener (&middleSeen);
    leaf.addChangeListener (&leafSeen);

    leaf.XmarkModified (true);
    EXPECT_TRUE (top.XisModified());
    EXPECT_TRUE (middle.XisModified());
    EXPECT_TRUE (leaf.XisModified());

    // the top's flag is cleared behind the chain's back: a repeat does not reach it
    top.XsetModified (false);
    leaf.XmarkModified (true);
    EXPECT_FALSE (top.XisModified());

    // The messages are posted, not sent at once, so nothing has been counted until the loop runs.
    // Each component then delivers a single message.
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (leafSeen.messages, 1);
    EXPECT_EQ (middleSeen.messages, 1);
    EXPECT_EQ (topSeen.messages, 1);

    leaf.XmarkModified (false);
    EXPECT_FALSE (leaf.XisModified());
    EXPECT_FALSE (middle.XisModified());
    // The counters are declared after the components and so are destroyed before them; they are
    // taken off here so that no component is left holding a dead listener.
    top.removeChangeListener (&topSeen);
    middle.removeChangeListener (&middleSeen);
    leaf.removeChangeListener (&leafSeen);
}

// The parent exists but is not an XComponent, so each relay has nobody to pass the call to and
// returns its own default.
TEST_F (ComponentTest, relays_answer_defaults_without_a_component_parent)
{
    XComponentEditingAttributes notAComponent;
    XComponent c;
    c.XsetParent (&notAComponent);
    juce::String message;
    EXPECT_FALSE (c.XrelayDeviceQuery (0, "n"));
    EXPECT_EQ (c.XrelayDeviceLookup (0), 0);
    EXPECT_FALSE (c.XrelayDeviceCommand (1, 0, 2, "n"));
    EXPECT_FALSE (c.XrelayDeviceSetting (1, 0, 2));
    EXPECT_FALSE (c.XrelayAnyDeviceQuery ("1.2.3.4", message));
    EXPECT_FALSE (c.XpropagateConnection (true, nullptr, nullptr, "t", message));
    EXPECT_FALSE (c.XpropagateLabel (true, nullptr, nullptr, 0, "t"));
    // The one boolean default that is true: with no component above to ask, the check passes.
    EXPECT_TRUE (c.XpropagateCheck (true, nullptr, nullptr, "t"));
    EXPECT_EQ (c.XgetOwnerDeviceID(), 0);
    EXPECT_EQ (c.XgetProjectContainer(), nullptr);
    EXPECT_FALSE (c.XforwardNotification (5));
}

// XforwardNotification turns its argument into a call of the parent's XrelayDeviceSetting, with
// device 0 and the component's own ID as module. Key -1 from component 33 therefore arrives as {
// -1, 0, 33 }.
TEST_F (ComponentTest, forward_notification_relays_key_zero_and_own_id)
{
    RecordingParent parent;
    XComponent module;
    module.XsetParent (&parent);
    module.XsetComponentID (33);
    EXPECT_TRUE (module.XforwardNotification (-1));
    parent.answer = false;
    EXPECT_FALSE (module.XforwardNotification (0x1234));
    // Asserted rather than expected, since the next lines index into the vector.
    ASSERT_EQ (parent.calls.size(), 2u);
    EXPECT_EQ (parent.calls[0], (std::array<int, 3> { -1, 0, 33 }));
    EXPECT_EQ (parent.calls[1], (std::array<int, 3> { 0x1234, 0, 33 }));
}

TEST_F (ComponentTest, property_rows_and_text_edits)
{
    XComponent c;
    c.XsetComponentID (5);
    XPropertyList rows;
    EXPECT_TRUE (c.XgetPropertyList (rows, true, true));
    EXPECT_EQ ((int) rows.XgetRow (0)->XgetValue(), 5);
    // Row 2 shows the definition's description; a component with no definition bound shows
    // "Unknown" instead.
    EXPECT_EQ (rows.XgetRow (2)->XgetValue().toString(), "Unknown");
    EXPECT_TRUE (rows.XgetRow (0)->XisReadOnly());
    EXPECT_TRUE (rows.XgetRow (2)->XisReadOnly());

    // The cases run in order on one component, so each depends on those before it. ID 42 sets the
    // model and 20 the manufacturer. Repeating the same text returns false because nothing
    // changes, and 21 is not accepted here.
    struct Case { int id; const char* text; bool result; };
    const Case cases[] = { { 42, "Model X", true }, { 42, "Model X", false }, { 20, "Maker", true },
                           { 20, "Maker", false }, { 21, "other", false } };
    for (const auto& k : cases)
    {
        // Cleared before every case, so the flag checked below can only come from this edit: a
        // refused or unchanged value must not mark the component.
        c.XsetModified (false);
        EXPECT_EQ (c.XsetPropertyValue (k.id, juce::String (k.text)), k.result) << k.id << k.text;
        EXPECT_EQ (c.XisModified(), k.result) << k.id << k.text;
    }
    EXPECT_EQ (c.XgetModel(), "Model X");
    EXPECT_EQ (c.XgetManufacturer(), "Maker");
}

namespace
{
    struct Watcher : XComponentDestroyedListener
    {
        Watcher (std::vector<int>& o, int i) : order (o), id (i) {}
        // With removeSelf set, the listener takes itself off while the component is still walking
        // its list, which must not make the walk skip anyone.
        void XcomponentDestroyed (XComponent* c) override
        {
            order.push_back (id);
            if (removeSelf)
                c->XremoveDestroyedListener (this);
        }
        // Held by reference so that several watchers write to one list and their relative order
        // can be read from it; the vector must outlive them.
        std::vector<int>& order;
        int id;
        bool removeSelf = false;
    };
}

TEST_F (ComponentTest, destroyed_listeners_are_told_last_to_first)
{
    std::vector<int> order;
    Watcher a (order, 1), b (order, 2), c (order, 3);
    b.removeSelf = true;
    {
        // The inner block ends the component's life while all three watchers still exist, so its
        // destructor can call them.
        XComponent component;
        component.XaddDestroyedListener (&a);
        component.XaddDestroyedListener (&b);
        component.XaddDestroyedListener (nullptr);
        // Adding a listener twice has no effect, and neither does adding null, so the count below
        // is 3 after five calls.
        component.XaddDestroyedListener (&a);
        component.XaddDestroyedListener (&c);
        EXPECT_EQ (component.XgetNumDestroyedListeners(), 3);
        Watcher stranger (order, 9);
        component.XremoveDestroyedListener (&stranger);
        EXPECT_EQ (component.XgetNumDestroyedListeners(), 3);
    }
    // Watcher 2 leaves during the walk and 1 is still told, because the walk runs from the end and
    // the entries before the current one do not move.
    EXPECT_EQ (order, (std::vector<int> { 3, 2, 1 }));
}

TEST_F (ComponentTest, bill_of_materials_and_unhandled_action_lines)
{
    XComponent c;
    juce::Array<XBOMData*> list;
    int primary = 0, secondary = 0;
    // Starts as true to show that the call with null data actively sets it to false.
    bool added = true;
    c.XfillBOMList (nullptr, true, added, list, true, primary, secondary);
    EXPECT_FALSE (added);

    XBOMData first, second;
    // With both flags true the item is numbered 1 and joins the list. With both false, as for the
    // second item, the item number stays 1, the cable number becomes 1 and the list does not grow.
    // The next item with true flags gets number 2.
    c.XfillBOMList (&first, true, added, list, true, primary, secondary);
    EXPECT_TRUE (added);
    added = false;
    c.XfillBOMList (&second, false, added, list, false, primary, secondary);
    EXPECT_FALSE (added);
    EXPECT_EQ (first.itemNumber, 1);
    EXPECT_EQ (first.cableNumber, 0);
    EXPECT_EQ (second.itemNumber, 1);
    EXPECT_EQ (second.cableNumber, 1);
    EXPECT_EQ (list.size(), 1);

    FakeNamedComponent named;
    named.XsetName ("Amp 1");
    // The named variant differs from the base on null data: it logs its own error and does not
    // touch the flag.
    added = true;
    named.XfillBOMList (nullptr, true, added, list, true, primary, secondary);
    EXPECT_TRUE (added);   // left as it was
    XBOMData third;
    named.XfillBOMList (&third, true, added, list, true, primary, secondary);
    ASSERT_NE (third.name, nullptr);
    EXPECT_EQ (*third.name, "Amp 1");
    EXPECT_EQ (third.itemNumber, 2);

    c.actionListenerCallback ("doIt");
    // The log is not cleared during this test, so the comparison also fixes the order of the three
    // errors and shows that the valid calls logged none.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XComponent::XfillBOMList: null bomData"),
                                                        error ("XNamedComponent::XfillBOMList: null bomData"),
                                                        error ("XComponent::actionListenerCallback: Unhandled Action:doIt") }));
}

TEST_F (ComponentTest, editing_attributes_element)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (231000, nullptr));
    auto* attributes = dynamic_cast<XComponentEditingAttributes*> (made.get());
    ASSERT_NE (attributes, nullptr);
    // Position, size and scale are left out while they hold their defaults.
    EXPECT_EQ (written ([&] (auto& o) { return attributes->XsaveXML (o, true, 0, false); }),
               "\n<EDIT_ATTR DEF_ID=\"231000\">\n</EDIT_ATTR>");

    // The setters return whether anything changed, so the same position a second time gives false.
    EXPECT_TRUE (attributes->XsetPosition (5, 0));
    EXPECT_FALSE (attributes->XsetPosition (5, 0));
    EXPECT_TRUE (attributes->XsetSize (300, 200));
    // A scale is compared with a tolerance: 1.004 differs from the current 1.0 by only 0.004, so
    // it is ignored and the old value stays exact. The step to 0.5 is large enough to be taken.
    EXPECT_FALSE (attributes->XsetScale (1.004));
    EXPECT_EQ (attributes->XgetScale(), 1.0);
    EXPECT_TRUE (attributes->XsetScale (0.5));
    // Y is still 0 and so is absent, while X, which is 5, is written.
    EXPECT_EQ (written ([&] (auto& o) { return attributes->XsaveXML (o, true, 0, false); }),
               "\n<EDIT_ATTR DEF_ID=\"231000\" X=\"5\" WIDTH=\"300\" HEIGHT=\"200\" SCALE=\"0.5\">\n</EDIT_ATTR>");

    XComponentEditingAttributes back;
    auto e = element ("<EDIT_ATTR X=\"5\" Y=\"-3\" SCALE=\"0.75\"/>");
    ASSERT_TRUE (back.XloadXML (*e));
    EXPECT_EQ (back.XgetX(), 5);
    EXPECT_EQ (back.XgetY(), -3);
    EXPECT_EQ (back.XgetScale(), 0.75);

    XComponentEditingAttributes copy;
    attributes->XsetComponentID (4);
    // Only the root object's part is carried over here: the copy gets ID 4, but its X is 0
    // although the source has 5, and its scale is 1.0 although the source has 0.5.
    attributes->XobjectClone (&copy, false);
    EXPECT_EQ (copy.XgetComponentID(), 4);
    EXPECT_EQ (copy.XgetX(), 0);
    EXPECT_EQ (copy.XgetScale(), 1.0);
}

namespace
{
    // A destroyed listener that follows the component's changes (as a view
    // does) or not, noting each change it is told of into a shared log.
    struct Follower : XComponentDestroyedListener
    {
        Follower (std::vector<std::string>& l, std::string n, bool f = true) : log (l), name (std::move (n)), follows (f) {}
        void XcomponentDestroyed (XComponent*) override {}
        bool XfollowsComponentChanges() const override { return follows; }
        // Logs its name before running onChange, because the action may delete the component.
        // Nothing is used after the action returns.
        void XcomponentChanged (XComponent* c) override
        {
            log.push_back (name);
            if (onChange)
                onChange (c);
        }
        std::vector<std::string>& log;
        std::string name;
        bool follows;
        std::function<void (XComponent*)> onChange;
    };

    // Writes to the same kind of shared log as Follower, so the order between ordinary change
    // listeners and followers can be compared.
    struct NamedCounter : juce::ChangeListener
    {
        NamedCounter (std::vector<std::string>& l, std::string n) : log (l), name (std::move (n)) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { log.push_back (name); }
        std::vector<std::string>& log;
        std::string name;
    };
}

TEST_F (ComponentTest, change_followers_are_told_once_last_to_first_where_the_broadcaster_comes_to_them)
{
    // This local vector hides the fixture's log capture of the same name.
    std::vector<std::string> log;
    XComponent component;
    Follower first (log, "first"), plain (log, "plain", false), second (log, "second");
    NamedCounter early (log, "early"), panel (log, "panel");
    // Signed on before any follower: told after them, as the broadcaster
    // tells its listeners last signed on first.
    component.addChangeListener (&early);
    component.XaddDestroyedListener (&first);
    component.XaddDestroyedListener (&plain);
    component.XaddDestroyedListener (&second);
    // The listener that answers false to XfollowsComponentChanges is registered but not counted.
    EXPECT_EQ (component.XgetNumChangeFollowers(), 2);
    // Signed on after the followers, as a panel over an open page is.
    component.addChangeListener (&panel);

    // Three requests, one delivery; the listener that does not follow is never told.
    component.XsendChangeMessage();
    component.XsetModified (true);
    component.XsendChangeMessage();
    morixtest::runMessageLoopFor (50);
    // The followers occupy one place in the broadcaster's order, taken when the first of them
    // signed on. That is why they come between panel, added later, and early, added before; within
    // the place, the last added is told first.
    EXPECT_EQ (log, (std::vector<std::string> { "panel", "second", "first", "early" }));

    // The framework's synchronous message and its dispatch of a pending one
    // reach the followers too.
    log.clear();
    component.sendSynchronousChangeMessage();
    EXPECT_EQ (log, (std::vector<std::string> { "panel", "second", "first", "early" }));
    log.clear();
    component.XsendChangeMessage();
    component.dispatchPendingMessages();
    EXPECT_EQ (log, (std::vector<std::string> { "panel", "second", "first", "early" }));
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (log.size(), 4u) << "the dispatched messages are not delivered again";

    // A follower that leaves before the delivery is not told.
    log.clear();
    component.XsendChangeMessage();
    component.XremoveDestroyedListener (&second);
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (log, (std::vector<std::string> { "panel", "first", "early" }));

    // Every follower gone, then one back (a page closed and opened again):
    // it is told again, at the followers' old place.
    component.XremoveDestroyedListener (&first);
    EXPECT_EQ (component.XgetNumChangeFollowers(), 0);
    log.clear();
    component.XsendChangeMessage();
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (log, (std::vector<std::string> { "panel", "early" }));
    component.XaddDestroyedListener (&second);
    log.clear();
    component.XsendChangeMessage();
    morixtest::runMessageLoopFor (50);
    // The follower signed on again after panel, yet is told after it. If it took a new place it
    // would come first.
    EXPECT_EQ (log, (std::vector<std::string> { "panel", "second", "early" }));
    // All listeners are taken off by hand because they are destroyed before the component, which
    // was declared earlier.
    component.removeChangeListener (&panel);
    component.removeChangeListener (&early);
    component.XremoveDestroyedListener (&second);
    component.XremoveDestroyedListener (&plain);
}

TEST_F (ComponentTest, a_component_without_a_follower_posts_nothing_for_followers_and_one_going_drops_its_message)
{
    std::vector<std::string> log;
    Follower plain (log, "plain", false);
    {
        XComponent component;
        component.XaddDestroyedListener (&plain);
        component.XsendChangeMessage();
        EXPECT_EQ (component.XgetNumChangeFollowers(), 0);
    }
    // A component going with its followers' message pending: nothing is
    // delivered afterwards (the sanitizer would see a freed component read).
    Follower follower (log, "follower");
    {
        // Held on the heap in an inner block so that it is destroyed after the request but before
        // the loop runs, leaving its message undelivered at that moment.
        auto component = std::make_unique<XComponent>();
        component->XaddDestroyedListener (&follower);
        component->XsendChangeMessage();
    }
    morixtest::runMessageLoopFor (50);
    EXPECT_TRUE (log.empty());
}

// Each case lets the first follower told change the list, or destroy the component, in the middle
// of a delivery. A removed follower that has not been told yet must be skipped: when c drops b,
// the log is c, a.
TEST_F (ComponentTest, followers_told_of_a_change_may_leave_make_others_leave_or_make_the_component_go)
{
    std::vector<std::string> log;
    using Act = std::function<void (std::unique_ptr<XComponent>&, Follower& a, Follower& b, Follower& c)>;
    struct Case
    {
        const char* name;
        Act act;   // what c, signed on last and told first, does when told
        std::vector<std::string> told;
    };
    const Case cases[] = {
        { "leaves", [] (auto& m, auto&, auto&, auto& c) { m->XremoveDestroyedListener (&c); }, { "c", "b", "a" } },
        { "drops the next", [] (auto& m, auto&, auto& b, auto&) { m->XremoveDestroyedListener (&b); }, { "c", "a" } },
        { "drops both others",
          [] (auto& m, auto& a, auto& b, auto&) {
              m->XremoveDestroyedListener (&a);
              m->XremoveDestroyedListener (&b);
          },
          { "c" } },
        { "deletes the component", [] (auto& m, auto&, auto&, auto&) { m.reset(); }, { "c" } },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        log.clear();
        auto component = std::make_unique<XComponent>();
        Follower a (log, "a"), b (log, "b"), c (log, "c");
        for (auto* f : { &a, &b, &c })
            component->XaddDestroyedListener (f);
        bool acted = false;
        // The exchange lets the action run only on the first call, so a further message cannot
        // remove followers again or use a component that is already gone.
        c.onChange = [&] (XComponent*) {
            if (! std::exchange (acted, true))
                k.act (component, a, b, c);
        };
        component->XsendChangeMessage();
        morixtest::runMessageLoopFor (50);
        EXPECT_EQ (log, k.told);
        // The component is null after the deleting case. Otherwise the followers must be taken off
        // before they go out of scope; removing one that already left does nothing.
        if (component != nullptr)
            for (auto* f : { &a, &b, &c })
                component->XremoveDestroyedListener (f);
    }
}
