// The write-back of an edit: one undo group on the edited container with one
// modified entry per selected object, typed through the window's peer.
#include "PropertyDisplayFixture.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "project/ProjectTestSupport.h"
#include "ui/kit/XNumberInputTextBoxes.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include <gtest/gtest.h>
#include <memory>

using namespace displaytest;

namespace
{
    using U = XUndoableContainer;
    using morixtest::fakes::FakeNamedComponent;
    using morixtest::fakes::ScopedClassRegistration;

    // A document that notes what is pushed into its undo buffer.
    class RecordingDocument : public projecttest::TestDocument
    {
    public:
        void XpushUndoBuffer (int action, XBaseObject* object) override
        {
            pushed.push_back ({ action, object });
            projecttest::TestDocument::XpushUndoBuffer (action, object);
        }
        std::vector<std::pair<int, XBaseObject*>> pushed;
    };

    // A component whose setter asks its container for a group start, as
    // model setters that record their own changes do.
    class GroupStartingComponent : public FakeNamedComponent
    {
    public:
        bool XsetPropertyValue (int row, const juce::var& value) override
        {
            if (auto* undoable = dynamic_cast<U*> (XgetParent()))
                undoable->XstartUndoGroup();
            return FakeNamedComponent::XsetPropertyValue (row, value);
        }
    };

    // A point and a link that only note the values offered: what the models
    // do with them is theirs; here the undo entries matter.
    class NotingPoint : public XIO
    {
    public:
        bool XsetPropertyValue (int row, const juce::var& value) override
        {
            offered.push_back ({ row, value });
            return true;
        }
        std::vector<std::pair<int, juce::var>> offered;
    };

    class NotingLink : public XLink
    {
    public:
        bool XgetPropertyList (XPropertyListInterface& list, bool editMode, bool editing) override
        {
            XLink::XgetPropertyList (list, editMode, editing);
            list.XaddProperty (35, false, juce::String ("Out 1"));
            return true;
        }
        bool XsetPropertyValue (int row, const juce::var& value) override
        {
            offered.push_back ({ row, value });
            return true;
        }
        std::vector<std::pair<int, juce::var>> offered;
    };

    class XObjectPropertyDisplayUndoTest : public PropertyDisplayFixture
    {
    protected:
        void SetUp() override
        {
            PropertyDisplayFixture::SetUp();
            frame.width = 1000;
            frame.height = 800;
            document = projecttest::make<RecordingDocument> (130022);
            ASSERT_NE (document, nullptr);
        }

        void TearDown() override
        {
            views.clear();
            document.reset();
            PropertyDisplayFixture::TearDown();
        }

        GroupStartingComponent* add (int x)
        {
            auto* c = new GroupStartingComponent();
            c->XsetObjectID (70001);
            c->XsetParent (document.get());
            c->XobjectInitialize();
            document->XaddChild (c);
            // Geometry edits are checked against the frame the component sits in.
            c->XsetOwner (&frame);
            c->XsetPosition (x, 10);
            views.push_back (std::make_unique<XGUISizableComponent> (c));
            return c;
        }

        juce::Array<XGUIComponent*> componentViews() const
        {
            juce::Array<XGUIComponent*> out;
            for (auto& v : views)
                out.add (v.get());
            return out;
        }

        std::vector<int> actionsFrom (int first) const
        {
            std::vector<int> r;
            for (int i = first; i < document->XgetUndoEntryCount(); ++i)
                r.push_back (document->XgetUndoEntry (i)->action);
            return r;
        }

        ScopedClassRegistration components = ScopedClassRegistration::of<FakeNamedComponent> (XClassKey::XSystemComponent);
        ScopedClassRegistration documents = ScopedClassRegistration::of<RecordingDocument> (XClassKey::XControlSchematicContainer);
        modeltest::TestContainer frame;
        std::unique_ptr<RecordingDocument> document;
        std::vector<std::unique_ptr<XGUISizableComponent>> views;
    };
}

TEST_F (XObjectPropertyDisplayUndoTest, ANewXTypedForThreeComponentsIsOneUndoGroup)
{
    auto* a = add (10);
    auto* b = add (20);
    auto* c = add (30);

    morixtest::TestWindow window (300, 700);
    XObjectPropertyDisplay display;
    window.add (display);
    display.XsetDisplayArea (300, 700);

    int before = 0;
    ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] {
        window.unfocus();
        for (auto* m : { a, b, c })
            m->XsetPosition (m == a ? 10 : m == b ? 20 : 30, 10);
        document->XclearUndoBuffer();
        document->pushed.clear();
        display.XshowComponentsProperties (document.get(), componentViews(), true, true);
        morixtest::settle();
        before = document->XgetUndoEntryCount();
        auto* x = dynamic_cast<XInt32InputTextBox*> (display.XgetEditor (3));
        ASSERT_NE (x, nullptr);
        ASSERT_TRUE (x->XgetComponent()->isShowing());
        ASSERT_TRUE (window.focus (x->XgetEditor()));
        morixtest::runMessageLoopUntil ([&] { return x->XgetEditor().getHighlightedRegion().getLength()
                                                      == x->XgetEditor().getTotalNumChars(); });
        window.typeAndSettle ("40");
        window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
    }));

    for (auto* m : { a, b, c })
        EXPECT_EQ (m->XgetX(), 40);
    // One group start, then one copy per component; the setters' own group
    // starts were ignored while the edit ran.
    EXPECT_EQ (actionsFrom (before), (std::vector<int> { U::XUNDO_GROUP_START, U::XUNDO_MODIFIED, U::XUNDO_MODIFIED,
                                                         U::XUNDO_MODIFIED }));
    ASSERT_EQ (document->pushed.size(), 3u);
    EXPECT_EQ (document->pushed[0].second, a);
    EXPECT_EQ (document->pushed[1].second, b);
    EXPECT_EQ (document->pushed[2].second, c);
    EXPECT_EQ (shownText (display, 3), "40");

    // A later group start is honoured again.
    document->XstartUndoGroup();
    EXPECT_EQ (document->XgetUndoEntry (document->XgetUndoEntryCount() - 1)->action, U::XUNDO_GROUP_START);

    document->XperformUndoAction();
    EXPECT_EQ (a->XgetX(), 10);
    EXPECT_EQ (b->XgetX(), 20);
    EXPECT_EQ (c->XgetX(), 30);
}

TEST_F (XObjectPropertyDisplayUndoTest, UndoEntriesNameTheModelTheOwningComponentOrTheLink)
{
    auto* owner = add (10);
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (250, 2000);

    // An IO point's entry is the component that owns the point.
    NotingPoint point;
    point.XsetParent (owner);
    point.XsetLabel ("In 1");
    XGUIIO pointView (&point);
    display.XshowIOsProperties (document.get(), { &pointView }, true, true);
    ASSERT_TRUE (display.XisRowShown (73));
    display.XpropertyDataChangedHandler (73, "Mic");
    ASSERT_EQ (point.offered.size(), 1u);
    EXPECT_EQ (point.offered[0].second.toString(), "Mic");
    ASSERT_EQ (document->pushed.size(), 1u);
    EXPECT_EQ (document->pushed[0], std::make_pair ((int) U::XUNDO_MODIFIED, (XBaseObject*) owner));

    // A link's entry is the link.
    document->pushed.clear();
    NotingLink link;
    XGUILink linkView (&link);
    display.XshowLinksProperties (document.get(), { &linkView }, true, true);
    ASSERT_TRUE (display.XisRowShown (35));
    display.XpropertyDataChangedHandler (35, "Cue");
    ASSERT_EQ (link.offered.size(), 1u);
    ASSERT_EQ (document->pushed.size(), 1u);
    EXPECT_EQ (document->pushed[0], std::make_pair ((int) U::XUNDO_MODIFIED, (XBaseObject*) &link));

    // A link view deleted while it is shown takes no edit (and the display
    // reads nothing of it): the other link shown beside it still does.
    document->pushed.clear();
    link.offered.clear();
    NotingLink goneLink;
    auto gone = std::make_unique<XGUILink> (&goneLink);
    display.XshowLinksProperties (document.get(), { gone.get(), &linkView }, true, true);
    gone.reset();
    display.XpropertyDataChangedHandler (35, "Bus");
    EXPECT_TRUE (goneLink.offered.empty());
    ASSERT_EQ (link.offered.size(), 1u);
    EXPECT_EQ (link.offered[0].second.toString(), "Bus");
    ASSERT_EQ (document->pushed.size(), 1u);
    EXPECT_EQ (document->pushed[0], std::make_pair ((int) U::XUNDO_MODIFIED, (XBaseObject*) &link));

    // The editor's own object: no entry.
    document->pushed.clear();
    FakePropertyModel editorObject;
    editorObject.values = { { 156, "Title" } };
    display.XshowObjectProperties (document.get(), &editorObject, true, true);
    display.XpropertyDataChangedHandler (156, "New");
    EXPECT_TRUE (document->pushed.empty());
    EXPECT_EQ (editorObject.values[156].toString(), "New");

    // Without a container the edit is applied without entries.
    display.XshowComponentsProperties (nullptr, componentViews(), true, true);
    display.XpropertyDataChangedHandler (3, 50);
    EXPECT_EQ (owner->XgetX(), 50);
    EXPECT_TRUE (document->pushed.empty());
}
