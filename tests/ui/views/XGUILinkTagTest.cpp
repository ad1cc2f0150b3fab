// Wire tags: a link drawn as two stubs with name labels, made and undone
// through the link's popup actions and renamed through its property.
#include "LinkFixture.h"
#include "text/XLocalisedText.h"

using namespace viewtest;

namespace
{
    // Two wires leave output 0 of module a and one leaves module c; all three end on b. The
    // fixture answers every dialog itself: a test sets answer, runs a popup action, then reads
    // boxes and the link model.
    class XGUILinkTag : public LinkFixture
    {
    protected:
        void SetUp() override
        {
            LinkFixture::SetUp();
            auto& a = module ("a", "", "pp", 100, 100, 100, 80);
            auto& b = module ("b", "ppp", "", 500, 300, 100, 80);
            auto& c = module ("c", "", "p", 100, 400, 100, 80);
            viewOf (a);
            viewOf (b);
            viewOf (c);
            first = wire (a, 0, b, 0);
            second = wire (a, 0, b, 1);
            other = wire (c, 0, b, 2);
            schematic.document.checkTagNames = true;
            // Each request is recorded before it is answered, so a cancelled prompt still counts
            // in boxes. An empty answer cancels a name prompt; other kinds of box are accepted.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r);
                if (r.kind == XDialogs::Kind::userInput)
                {
                    if (answer.isEmpty())
                        return 0;   // Cancel
                    *r.editedText = answer;
                }
                return 1;
            });
        }

        // The change message of the model reaches the view.
        static void follow (XGUILink& l, bool tagged)
        {
            // The view's mode is polled for up to 2000 ms. A failed assertion leaves only this
            // helper, so the calling test runs on after a timeout.
            ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return l.XisTagMode() == tagged; }, 2000));
        }

        // Each call takes a new snapshot of the canvas, so the pixel shows the state at that
        // moment.
        juce::Colour pixel (int x, int y)
        {
            return canvas.editorComponent.createComponentSnapshot ({ 0, 0, 1000, 700 }).getPixelAt (x, y);
        }

        XGUILink* first = nullptr;
        XGUILink* second = nullptr;
        XGUILink* other = nullptr;
        // Keeps growing during a test; clear it before the step whose dialogs are to be counted.
        std::vector<XDialogs::Request> boxes;
        juce::String answer;
    };
}

TEST_F (XGUILinkTag, a_wire_broken_into_a_tag_shows_two_stubs_with_labels)
{
    ASSERT_NE (first, nullptr);
    answer = "MAIN";
    // No wire of this output is tagged yet, so the action has to prompt for a name.
    first->XperformPopupAction (110);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, XgetMessageText (430));
    EXPECT_EQ (boxes[0].message, XgetMessageText (431));
    EXPECT_TRUE (first->XgetLinkModel()->XisTagged());
    EXPECT_EQ (first->XgetLinkModel()->XgetTagName(), "MAIN");
    follow (*first, true);

    const auto s = first->XgetStart(), e = first->XgetEnd();
    auto* startLabel = first->XgetTagLabel (0);
    auto* endLabel = first->XgetTagLabel (1);
    ASSERT_NE (startLabel, nullptr);
    ASSERT_NE (endLabel, nullptr);
    // The label starts after the 10-pixel stub and is centred on the end's height. A start at
    // (200, 140) gives x 210 to 260 and y 135 to 145; the other label mirrors this, ending 10
    // pixels before its end point.
    EXPECT_EQ (startLabel->getBounds(), juce::Rectangle<int> (s.x + 10, s.y - 5, 50, 10));
    EXPECT_EQ (endLabel->getBounds(), juce::Rectangle<int> (e.x - 60, e.y - 5, 50, 10));
    for (auto* label : { startLabel, endLabel })
    {
        EXPECT_EQ (label->getText(), "MAIN");
        EXPECT_EQ (label->getTooltip(), "MAIN");
        EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xffffffffu);
        EXPECT_EQ (label->getParentComponent(), &canvas.editorComponent);
    }
    // Two 10-pixel stubs, no thumbs.
    EXPECT_NEAR (first->XgetRoutePath().getLength(), 20.0f, 0.01f);
    // One pixel inside the label's corner at (s.x + 10, s.y - 5), where the background shows
    // rather than the text.
    EXPECT_EQ (pixel (s.x + 11, s.y - 4).getARGB(), 0xffb22222u);
    canvas.XguiLinkSelectRequestHandler (first);
    EXPECT_EQ (startLabel->findColour (juce::Label::backgroundColourId).getARGB(), 0xffff0000u);
    EXPECT_EQ (pixel (s.x + 11, s.y - 4).getARGB(), 0xffff0000u);
    EXPECT_EQ (pixel (e.x - 59, e.y + 4).getARGB(), 0xffff0000u);
    EXPECT_EQ (first->XgetThumb (0), nullptr);
    canvas.XguiLinkDeSelectRequestHandler (first);
    EXPECT_EQ (endLabel->findColour (juce::Label::backgroundColourId).getARGB(), 0xffb22222u);

    // The pick takes boxes 60 wide and 5 high beside the ends.
    struct Row { int x, y; bool hit; };
    // The limits belong to the boxes: s.x + 60 hits and s.x + 61 misses, s.y + 5 hits and s.y - 6
    // misses. The last row lies halfway between the ends, where nothing is drawn any more.
    const Row rows[] = {
        { s.x, s.y, true }, { s.x + 60, s.y, true }, { s.x + 61, s.y, false }, { s.x + 30, s.y + 5, true },
        { s.x + 30, s.y - 6, false }, { e.x, e.y, true }, { e.x - 60, e.y + 5, true }, { e.x - 61, e.y, false },
        { (s.x + e.x) / 2, s.y, false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (first->XhitTestOnCanvas (row.x, row.y), row.hit) << row.x << "," << row.y;

    // Back to a wire: the labels go, the line returns.
    first->XperformPopupAction (111);
    EXPECT_FALSE (first->XgetLinkModel()->XisTagged());
    EXPECT_TRUE (first->XgetLinkModel()->XgetTagName().isEmpty());
    follow (*first, false);
    EXPECT_EQ (first->XgetTagLabel (0), nullptr);
    EXPECT_EQ (first->XgetTagLabel (1), nullptr);
    // Module a ends at x 200 and b begins at x 500 and 200 lower, so a full line is longer than
    // 300, while the stubs made only 20.
    EXPECT_GT (first->XgetRoutePath().getLength(), 300.0f);
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUILinkTag, the_tag_item_follows_the_editor_above_the_link_as_its_source_view_changes_hands)
{
    // The link finds its editor through its source point and that point's
    // view: whatever the view is put under, the item goes with that editor's
    // editing state.
    ASSERT_NE (first, nullptr);
    auto* source = first->XgetSourceView();
    ASSERT_NE (source, nullptr);
    // The two extra canvases have opposite editing states, so a row can tell the present parent's
    // state from an earlier one's. The local other hides the fixture's link of that name.
    morixtest::fakes::FakeViewCanvas viewer;
    viewer.editingState = 0;
    morixtest::fakes::FakeViewCanvas other;
    other.editingState = 1;

    const auto offersTag = [this] {
        juce::PopupMenu menu;
        EXPECT_TRUE (first->XfillPopupMenu (menu));
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == XGUILink::XMENU_BREAK_INTO_TAG)
                return true;
        return false;
    };
    struct Row
    {
        XBaseObject* parent;
        int canvasEditing;
        bool offered;
    };
    // Row two leaves canvas editing while the parent is viewer, so a missing item proves that
    // canvas is no longer asked. Row six is the reverse, and a view without a parent has no editor
    // to offer the item.
    const Row rows[] = {
        { &canvas, 1, true },  { &viewer, 1, false }, { &canvas, 1, true }, { &canvas, 0, false },
        { nullptr, 1, false }, { &other, 0, true },   { &canvas, 1, true },
    };
    for (const auto& row : rows)
    {
        source->XsetParent (row.parent);
        canvas.editingState = row.canvasEditing;
        EXPECT_EQ (offersTag(), row.offered) << (row.parent == &canvas ? "canvas" : row.parent == &viewer ? "viewer" : row.parent == &other ? "other" : "none")
                                             << " editing " << row.canvasEditing;
    }
    // viewer and other end with this test, so the view must not keep either of them as its parent
    // when the fixture is torn down.
    source->XsetParent (&canvas);
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUILinkTag, a_second_wire_of_the_output_joins_the_tag_without_asking)
{
    answer = "MAIN";
    first->XperformPopupAction (110);
    boxes.clear();
    second->XperformPopupAction (110);
    // answer still holds MAIN, so only the absence of a prompt shows that the name came from the
    // first wire.
    EXPECT_TRUE (boxes.empty());
    EXPECT_TRUE (second->XgetLinkModel()->XisTagged());
    EXPECT_EQ (second->XgetLinkModel()->XgetTagName(), "MAIN");
    follow (*second, true);
    EXPECT_EQ (second->XgetTagLabel (0)->getText(), "MAIN");
}

TEST_F (XGUILinkTag, a_used_name_is_refused_with_a_warning_and_cancel_changes_nothing)
{
    answer = "MAIN";
    first->XperformPopupAction (110);

    // Another output asks for the same name.
    boxes.clear();
    // This wire leaves module c, so MAIN belongs to a different output. The prompt is boxes[0] and
    // the warning that follows it is boxes[1].
    other->XperformPopupAction (110);
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[1].message, "\"MAIN\" " + XgetMessageText (432));
    EXPECT_EQ (boxes[1].title, XgetUIText (341));
    EXPECT_FALSE (other->XgetLinkModel()->XisTagged());

    boxes.clear();
    answer = {};
    other->XperformPopupAction (110);
    EXPECT_EQ (boxes.size(), 1u);
    EXPECT_FALSE (other->XgetLinkModel()->XisTagged());

    answer = "AUX";
    other->XperformPopupAction (110);
    EXPECT_EQ (other->XgetLinkModel()->XgetTagName(), "AUX");
}

TEST_F (XGUILinkTag, the_tag_name_property_renames_every_tagged_wire_of_the_output)
{
    answer = "MAIN";
    first->XperformPopupAction (110);
    second->XperformPopupAction (110);
    answer = "AUX";
    other->XperformPopupAction (110);
    // Clears the mark left by the tagging, so that the later check can be met only by the rename.
    first->XgetLinkModel()->XsetModified (false);

    boxes.clear();
    // Written through one wire, the name must also reach second, which shares the output.
    EXPECT_TRUE (first->XsetPropertyValue (199, "BUS"));
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (first->XgetLinkModel()->XgetTagName(), "BUS");
    EXPECT_EQ (second->XgetLinkModel()->XgetTagName(), "BUS");
    EXPECT_TRUE (first->XgetLinkModel()->XisModified());

    // AUX is held by the wire from c. This route has no prompt, so the warning is the first box,
    // and both wires must keep BUS.
    EXPECT_FALSE (first->XsetPropertyValue (199, "AUX"));
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, "\"AUX\" " + XgetMessageText (432));
    EXPECT_EQ (first->XgetLinkModel()->XgetTagName(), "BUS");
    EXPECT_EQ (second->XgetLinkModel()->XgetTagName(), "BUS");
    follow (*first, true);
    // Tag mode was already wanted before the rename, so reaching it does not prove that the label
    // has the new text; the text gets its own wait.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return first->XgetTagLabel (0)->getText() == "BUS"; }, 2000));
}
