#include "ObjectTestSupport.h"
#include <gtest/gtest.h>
#include <functional>

using namespace objecttest;

namespace
{
    // A stream that takes a given number of writes and refuses the rest.
    class LimitedStream : public juce::OutputStream
    {
    public:
        explicit LimitedStream (int writesTaken) : left (writesTaken) {}

        // The limit counts calls and not bytes, so a stream made with 1 takes a whole attribute if
        // it comes in one write. The call is counted before the limit is looked at, so a refused
        // attempt shows in calls but not in bytes.
        bool write (const void* data, size_t size) override
        {
            ++calls;
            if (left <= 0)
                return false;
            --left;
            bytes.append (static_cast<const char*> (data), size);
            return true;
        }
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) bytes.size(); }

        int left;
        int calls = 0;
        std::string bytes;
    };

    class RecordingPropertyList : public XPropertyListInterface
    {
    public:
        void XaddProperty (int propertyId, bool readOnly, const juce::var& value) override
        {
            rows.push_back ({ propertyId, readOnly, value });
        }

        struct Row
        {
            int id;
            bool readOnly;
            juce::var value;
        };
        std::vector<Row> rows;
    };

    // Records what the base class's default operations hand on.
    class Probe : public XBaseObject
    {
    public:
        bool XloadXMLAttribute (const juce::XmlElement& element) override
        {
            readTag = element.getTagName();
            return attributeResult;
        }

        // The options are recorded first, so they are seen even when the write is made to fail. A
        // failure leaves before the base class is reached, with nothing written to the stream.
        bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override
        {
            seenOptionValue = optionValue;
            seenOptionFlag = optionFlag;
            if (! attributeResult)
                return false;
            return XBaseObject::XwriteXMLAttributes (out, optionValue, optionFlag);
        }

        // Draws nothing. The arguments are changed before the result is returned, so a failing
        // call changes them too.
        bool XwriteDXFEntities (juce::OutputStream&, juce::Point<int>& origin, juce::Point<int>& size, int& handles,
                                juce::uint32 colour) override
        {
            seenColour = colour;
            origin.x += 1;       // by reference: the caller sees the changes
            size.y += 2;
            ++handles;
            return attributeResult;
        }

        bool attributeResult = true;
        juce::String readTag;
        int seenOptionValue = 0;
        bool seenOptionFlag = false;
        juce::uint32 seenColour = 0;
    };

    // A failed save marks the test as failed, but the function still returns whatever text was
    // written.
    std::string saveToText (XBaseObject& object)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (object.XsaveXML (out, true, 0, false));
        return out.toString().toStdString();
    }
}

TEST (XBaseObject, construction_leaves_no_id_no_parent_and_component_id_zero)
{
    XBaseObject object;
    EXPECT_EQ (object.XgetObjectID(), 9999999);
    EXPECT_EQ (object.XgetParent(), nullptr);
    EXPECT_EQ (object.XgetComponentID(), 0);
}

// Each field is first moved away from the value that initialising gives, for example the display
// order to 4 and not -1, so a reset can be told from a field left alone.
TEST (XBaseObject, initialise_clears_view_display_order_and_removed_but_keeps_the_rest)
{
    XBaseObject parent;
    XBaseObject object;
    object.XsetObjectID (80000);
    object.XsetParent (&parent);
    object.XsetComponentID (17);
    object.XsetViewTypeID (500100);
    object.XsetDisplayOrder (4);
    object.XsetRemoved (true);

    object.XobjectInitialize();

    EXPECT_EQ (object.XgetViewTypeID(), 9999999);
    EXPECT_EQ (object.XgetDisplayOrder(), -1);
    EXPECT_FALSE (object.XisRemoved());
    EXPECT_EQ (object.XgetObjectID(), 80000);
    EXPECT_EQ (object.XgetParent(), &parent);
    EXPECT_EQ (object.XgetComponentID(), 17);
}

TEST (XBaseObject, clone_copies_view_id_component_id_and_display_order_only)
{
    XBaseObject parentA, parentB;
    XBaseObject source;
    source.XsetObjectID (112000);
    source.XsetParent (&parentA);
    source.XsetComponentID (42);
    source.XsetDisplayOrder (7);
    source.XsetViewTypeID (501301);
    source.XsetRemoved (true);

    XBaseObject target;
    target.XsetObjectID (112001);
    target.XsetParent (&parentB);
    // This has to come before the clone: it sets the view type id to 9999999 and the display order
    // to -1, which would wipe the copied 501301 and 7. It also makes removed false, so the last
    // check shows that the source's true was not taken over.
    target.XobjectInitialize();

    source.XobjectClone (&target, true);

    EXPECT_EQ (target.XgetViewTypeID(), 501301);
    EXPECT_EQ (target.XgetComponentID(), 42);
    EXPECT_EQ (target.XgetDisplayOrder(), 7);
    EXPECT_EQ (target.XgetObjectID(), 112001);
    EXPECT_EQ (target.XgetParent(), &parentB);
    EXPECT_FALSE (target.XisRemoved());
}

// The text begins with a space and holds no element name, so it completes a start tag whose name
// is already in the stream. The number that means no id, 9999999, is written like any other and
// not left out.
TEST (XBaseObject, save_writes_def_id_with_its_sign_then_the_closing_bracket)
{
    const struct
    {
        int id;
        const char* expected;
    } cases[] = {
        { 112000, " DEF_ID=\"112000\">" },
        { -1, " DEF_ID=\"-1\">" },
        { -2147483647 - 1, " DEF_ID=\"-2147483648\">" },
        { 0, " DEF_ID=\"0\">" },
        { 9999999, " DEF_ID=\"9999999\">" },
    };
    for (const auto& c : cases)
    {
        XBaseObject object;
        object.XsetObjectID (c.id);
        EXPECT_EQ (saveToText (object), c.expected) << c.id;
    }
}

TEST (XBaseObject, a_factory_object_writes_its_type_id_as_the_first_attribute)
{
    ScopedConstructors keep;
    registerStandInsForEveryKey();
    std::unique_ptr<XBaseObject> project (XBaseObject::XcreateObject (130001, nullptr));
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (saveToText (*project), " DEF_ID=\"130001\">");
}

TEST (XBaseObject, save_passes_the_options_on_and_writes_no_bracket_after_a_failed_attribute_write)
{
    Probe probe;
    probe.XsetObjectID (5);
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (probe.XsaveXML (out, false, 3, true));
        EXPECT_EQ (probe.seenOptionValue, 3);
        EXPECT_TRUE (probe.seenOptionFlag);
    }

    // The probe now fails without writing, so an empty stream means that XsaveXML stopped there
    // and did not add the closing bracket.
    probe.attributeResult = false;
    juce::MemoryOutputStream out;
    EXPECT_FALSE (probe.XsaveXML (out, true, 0, false));
    EXPECT_EQ (out.getDataSize(), 0u);
}

TEST (XBaseObject, save_reports_a_stream_that_refuses_a_write)
{
    XBaseObject object;
    object.XsetObjectID (130001);

    LimitedStream none (0);    // refuses the attribute: no ">" is tried
    EXPECT_FALSE (object.XsaveXML (none, true, 0, false));
    EXPECT_EQ (none.calls, 1);
    EXPECT_EQ (none.bytes, "");

    LimitedStream one (1);     // takes the attribute, refuses ">"
    // The attribute arrives as one write and the bracket as a second, hence two calls. What was
    // accepted stays in the stream after the failure.
    EXPECT_FALSE (object.XsaveXML (one, true, 0, false));
    EXPECT_EQ (one.calls, 2);
    EXPECT_EQ (one.bytes, " DEF_ID=\"130001\"");

    LimitedStream attributeOnly (0);
    EXPECT_FALSE (object.XwriteXMLAttributes (attributeOnly, 0, false));
}

TEST (XBaseObject, load_reads_the_attributes_of_the_same_element)
{
    XBaseObject plain;
    juce::XmlElement element ("COMPONENT");
    EXPECT_TRUE (plain.XloadXML (element));
    EXPECT_TRUE (plain.XloadXMLAttribute (element));

    Probe probe;
    probe.attributeResult = false;
    // The base class has just accepted this element, so the false comes from the probe's override,
    // and the recorded tag shows which element it was given.
    EXPECT_FALSE (probe.XloadXML (element));
    EXPECT_EQ (probe.readTag, "COMPONENT");
}

TEST (XBaseObject, property_row_zero_is_the_component_id_and_read_only_whatever_the_flags)
{
    // The two low bits of flags become the two bool arguments, so 0 to 3 covers the four
    // combinations: 1 gives true and false, 2 gives false and true.
    for (int flags = 0; flags < 4; ++flags)
    {
        XBaseObject object;
        object.XsetComponentID (65535);
        RecordingPropertyList list;
        EXPECT_TRUE (object.XgetPropertyList (list, (flags & 1) != 0, (flags & 2) != 0));
        ASSERT_EQ (list.rows.size(), 1u) << flags;
        EXPECT_EQ (list.rows[0].id, 0);
        EXPECT_TRUE (list.rows[0].readOnly) << flags;
        EXPECT_TRUE (list.rows[0].value.isInt());
        EXPECT_EQ ((int) list.rows[0].value, 65535);
    }
}

TEST (XBaseObject, property_edits_are_refused_and_set_object_id_stores_the_id)
{
    XBaseObject object;
    // The base class refuses an edit even of row 0, which it lists itself. The object id setter,
    // in contrast, takes a negative number as it is.
    EXPECT_FALSE (object.XsetPropertyValue (0, juce::var (3)));
    EXPECT_EQ (object.XgetComponentID(), 0);
    object.XsetObjectID (-7);
    EXPECT_EQ (object.XgetObjectID(), -7);
}

TEST (XBaseObject, dxf_drawing_uses_opaque_black_and_hands_the_arguments_by_reference)
{
    juce::MemoryOutputStream out;
    juce::Point<int> origin (50, 50), size (10, 20);
    int handles = 1000;

    Probe probe;
    // The probe moves x from 50 to 51, the height from 20 to 22 and the handles from 1000 to 1001.
    // With copies passed on, the caller's values would stay unchanged.
    EXPECT_TRUE (probe.XsaveDXF (out, origin, size, handles));
    EXPECT_EQ (probe.seenColour, 0xFF000000u);
    EXPECT_EQ (origin, juce::Point<int> (51, 50));
    EXPECT_EQ (size, juce::Point<int> (10, 22));
    EXPECT_EQ (handles, 1001);

    probe.attributeResult = false;
    EXPECT_FALSE (probe.XsaveDXF (out, origin, size, handles));

    XBaseObject plain;
    // The base class draws nothing and still succeeds. The handles stand at 1002 because the
    // failing probe call above had already raised them from 1001; the plain object adds none.
    EXPECT_TRUE (plain.XsaveDXF (out, origin, size, handles));
    EXPECT_EQ (out.getDataSize(), 0u);
    EXPECT_EQ (handles, 1002);
}

// --- making the view of a model object -------------------------------------------------------

class XBaseObjectView : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (registerStandInsForEveryKey()); }

    ScopedConstructors keep;
    LogCapture log;
};

TEST_F (XBaseObjectView, no_view_type_id_gives_no_view_and_no_factory_call)
{
    XBaseObject model;
    model.XobjectInitialize();
    // The count and the log are needed together: an equal count would also fit a factory call that
    // made nothing, but such a call leaves a line in the log.
    const int alive = StandInObject::Alive::count;
    EXPECT_EQ (model.XcreateViewObject (nullptr), nullptr);
    EXPECT_EQ (StandInObject::Alive::count, alive);
    EXPECT_TRUE (log.lines().empty());   // 9999999 would have been logged as unknown
}

TEST_F (XBaseObjectView, a_view_type_id_of_a_non_view_class_gives_null_and_deletes_the_object)
{
    XBaseObject model;
    model.XsetViewTypeID (80000);   // XIO, a model class
    const int alive = StandInObject::Alive::count;
    // The factory does make an object for 80000, so nothing is logged. It is then found to be no
    // view and deleted, and the equal count shows that none was left behind.
    EXPECT_EQ (model.XcreateViewObject (nullptr), nullptr);
    EXPECT_EQ (StandInObject::Alive::count, alive);
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XBaseObjectView, an_unknown_or_unbuilt_view_type_id_gives_null_after_the_factory_logged_it)
{
    XBaseObject model;
    model.XsetViewTypeID (501325);
    EXPECT_EQ (model.XcreateViewObject (nullptr), nullptr);

    // An empty registration takes the constructor away. The map still knows 501301, so only the
    // Not Yet Implemented line follows, while 501325 also gets the Unknown line before it.
    XObjectFactory::XregisterConstructor (XClassKey::XGUIControlDialComponent, {});
    model.XsetViewTypeID (501301);
    EXPECT_EQ (model.XcreateViewObject (nullptr), nullptr);

    const std::vector<std::string> expected {
        errorLine ("XBaseObject->XcreateObject: Unknown object ID 501325"),
        errorLine ("XBaseObject->XcreateObject: Not Yet Implemented object ID 501325"),
        errorLine ("XBaseObject->XcreateObject: Not Yet Implemented object ID 501301") };
    EXPECT_EQ (log.lines(), expected);
}

TEST_F (XBaseObjectView, the_view_shows_the_model_under_the_given_parent)
{
    // The canvas and the dial are declared before the view so that they outlive it: the view
    // points to one as its parent and to the other as its creator.
    XBaseObject canvas;
    std::unique_ptr<XBaseObject> dial (XBaseObject::XcreateObject (112001, nullptr));
    ASSERT_NE (dial, nullptr);

    std::unique_ptr<XBaseObject> view (dial->XcreateViewObject (&canvas));
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*view, XClassKey::XGUIControlDialComponent));
    // The model's view type id becomes the object id of the view: the map gives 112001 the value
    // 501301, and that id is then created in its turn. The view's own 9999999 means that it has no
    // view itself.
    EXPECT_EQ (view->XgetObjectID(), 501301);
    EXPECT_EQ (view->XgetParent(), &canvas);
    EXPECT_EQ (view->XgetViewTypeID(), 9999999);
    auto* standIn = dynamic_cast<StandInObject*> (view.get());
    ASSERT_NE (standIn, nullptr);
    EXPECT_EQ (standIn->creatorKind, 1);
    EXPECT_EQ (standIn->creator, dial.get());
    EXPECT_EQ (standIn->initializeCount, 1);
}

// Two steps through the map: 320014 gives the device the view type id 400013, and 400013 in turn
// names the class of the tile.
TEST_F (XBaseObjectView, a_physical_device_made_for_320014_is_shown_by_the_kelpo_tile)
{
    std::unique_ptr<XBaseObject> device (XBaseObject::XcreateObject (320014, nullptr));
    ASSERT_NE (device, nullptr);
    std::unique_ptr<XBaseObject> view (device->XcreateViewObject (nullptr));
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*view, XClassKey::XKelpoDeviceGUIComponent));
    EXPECT_EQ (view->XgetObjectID(), 400013);
}

// --- whether what the factory made is a view, decided once per class -----------------------------

namespace
{
    // A view class that only the counting check below accepts, and a class
    // that no check accepts; both take the creator like the dial's view.
    class CountedView : public XBaseObject
    {
    public:
        explicit CountedView (XBaseObject*) {}
    };

    class CountedModelPart : public XBaseObject
    {
    public:
        explicit CountedModelPart (XBaseObject*) {}
    };

    int countedChecks = 0;

    bool isCountedView (const XBaseObject& object)
    {
        ++countedChecks;
        return dynamic_cast<const CountedView*> (&object) != nullptr;
    }

    // Makes the two classes by turns for one key: the first call a view.
    bool nextIsView = true;

    // The turn flips on each call, whatever becomes of the object, so nextIsView has to be set
    // again before a new run.
    XBaseObject* constructByTurns (const XObjectCreator& creator)
    {
        const bool view = nextIsView;
        nextIsView = ! nextIsView;
        if (view)
            return new CountedView (creator.Xget<XBaseObject>());
        return new CountedModelPart (creator.Xget<XBaseObject>());
    }

    // What XcreateViewObject answers over a model of the dial for each of
    // some turns: true for a view, false for none (then the object is gone).
    std::vector<bool> viewsMade (int turns)
    {
        std::unique_ptr<XBaseObject> dial (XBaseObject::XcreateObject (112001, nullptr));
        std::vector<bool> made;
        EXPECT_NE (dial, nullptr);
        if (dial == nullptr)
            return made;
        for (int i = 0; i < turns; ++i)
        {
            std::unique_ptr<XBaseObject> view (dial->XcreateViewObject (nullptr));
            made.push_back (view != nullptr);
        }
        return made;
    }
}

TEST_F (XBaseObjectView, the_view_checks_are_asked_once_per_class_until_its_constructor_or_the_checks_change)
{
    // Adding a check drops every earlier answer, so this one is asked for
    // the classes below (the stand-ins' check, before it, accepts neither).
    XObjectFactory::XaddViewCheck (&isCountedView);
    const auto key = XClassKey::XGUIControlDialComponent;   // the view of 112001, built with the creator

    struct Case
    {
        const char* what;
        std::function<void()> registerClass;
        std::vector<bool> expected;   // per view asked for
        int checksAsked;              // by the counting check, over those turns
    };
    // The second case registers the class of the first again, so its single question comes from
    // the changed constructor and not from a new class. That only holds while the two stay in this
    // order.
    const std::vector<Case> cases {
        { "a view class", [key] { ASSERT_TRUE ((XObjectFactory::XregisterClassWithCreator<CountedView, XBaseObject> (key))); },
          { true, true, true }, 1 },
        // Same class, another constructor: asked again once.
        { "the view class again, with another creator type",
          [key] { ASSERT_TRUE ((XObjectFactory::XregisterClassWithCreator<CountedView, StandInObject> (key))); },
          { true, true }, 1 },
        { "a class that is no view", [key] { ASSERT_TRUE ((XObjectFactory::XregisterClassWithCreator<CountedModelPart, XBaseObject> (key))); },
          { false, false, false }, 1 },
        // One constructor making two classes by turns: the answer kept is
        // that of one class, so each change of class asks again.
        { "a constructor that makes a view and then no view",
          [key] { ASSERT_TRUE ((XObjectFactory::XregisterConstructor (key, { &constructByTurns, &typeid (CountedView), XCreatorUse::XCREATOR }))); },
          { true, false, true, false, true }, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        nextIsView = true;
        c.registerClass();
        // Reset after registering, so that only questions asked while making the views count. In
        // the last case the five views differ in class from one to the next, which gives five
        // questions; in the others the class stays the same and one is enough.
        countedChecks = 0;
        EXPECT_EQ (viewsMade ((int) c.expected.size()), c.expected);
        EXPECT_EQ (countedChecks, c.checksAsked);
    }

    // The stand-in view registered for the key at the start answers as a
    // view again, without the counting check (the stand-ins' check comes first).
    ASSERT_TRUE (registerStandInsForEveryKey());
    countedChecks = 0;
    EXPECT_EQ (viewsMade (2), (std::vector<bool> { true, true }));
    EXPECT_EQ (countedChecks, 0);

    // Asked directly, the answer is kept for the class on this thread: the
    // checks are asked once, and once more after a check is added.
    CountedModelPart part (nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (XObjectFactory::XisViewObject (part));
    EXPECT_EQ (countedChecks, 1);
    // The same function is added a second time. The kept answer is dropped all the same, yet the
    // count goes from 1 to 2 and not to 3, so a check added twice is still asked once per
    // question.
    XObjectFactory::XaddViewCheck (&isCountedView);
    EXPECT_FALSE (XObjectFactory::XisViewObject (part));
    EXPECT_EQ (countedChecks, 2);
}

TEST_F (XBaseObjectView, a_view_check_added_after_a_class_was_answered_changes_the_answer)
{
    // A class of its own, so that no check accepts it until its own is added.
    struct LateView : public XBaseObject
    {
        explicit LateView (XBaseObject*) {}
    };
    const auto key = XClassKey::XGUIControlDialComponent;
    ASSERT_TRUE ((XObjectFactory::XregisterClassWithCreator<LateView, XBaseObject> (key)));
    EXPECT_EQ (viewsMade (2), (std::vector<bool> { false, false }));

    // The class is not registered with the factory again: adding the view kind is enough to
    // replace the false kept from the two turns above.
    XObjectFactory::XregisterViewKind<LateView>();
    EXPECT_EQ (viewsMade (2), (std::vector<bool> { true, true }));
}
