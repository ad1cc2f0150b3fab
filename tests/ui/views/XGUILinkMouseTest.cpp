// Picking, selection, popup menu, highlight and log lines of a link view.
#include "LinkFixture.h"
#include "text/XLocalisedText.h"

using namespace viewtest;

namespace
{
    // The builders give a link without corners and one with two, and the helpers turn picks,
    // recorded canvas calls and menus into values that compare in one line. Tests of a single link
    // use the default number 0; a loop passes its own number and drops both views of `pair` after
    // each row.
    class XGUILinkMouse : public LinkFixture
    {
    protected:
        // A straight link from (200, 140) to (500, 140).
        XGUILink* straight (int n = 0)
        {
            // Both modules have the same y, so output and input meet at y 140 and the route needs
            // no corner.
            auto& a = module ("a" + std::to_string (n), "", "p", 100, 100, 100, 80);
            auto& b = module ("b" + std::to_string (n), "p", "", 500, 100, 100, 80);
            pair = { &viewOf (a), &viewOf (b) };
            return wire (a, 0, b, 0);
        }

        // A link from (200, 140) over a lane at x 230 to (500, 340).
        XGUILink* bent (int n = 0)
        {
            // The 200 pixels between the modules' y force two corners, at (230, 140) and (230,
            // 340); the tests below aim their presses and bands at these.
            auto& a = module ("a" + std::to_string (n), "", "p", 100, 100, 100, 80);
            auto& b = module ("b" + std::to_string (n), "p", "", 500, 300, 100, 80);
            pair = { &viewOf (a), &viewOf (b) };
            return wire (a, 0, b, 0);
        }

        std::pair<XGUIConnectivityComponent*, XGUIConnectivityComponent*> pair;

        // Asks the link's pick at a canvas point (as its layer does) and
        // returns whether it was taken, with the cursor it chose.
        static bool picks (XGUILink& l, int x, int y, juce::MouseCursor* cursor = nullptr)
        {
            const bool hit = l.XhitTestOnCanvas (x, y);
            if (cursor != nullptr)
                *cursor = l.XgetMouseCursor();
            return hit;
        }

        // An expected record for comparison with `canvas.calls`. The second member stays at its
        // default, and so do the values unless they are given.
        static Call call (int operation, XGUIComponent* v, std::vector<int> values = {})
        {
            return { operation, {}, v, std::move (values) };
        }

        // Keeps the menu's order and writes a separator as 0, so { 110, 0, 40 } is an item, a
        // separator and an item.
        static std::vector<int> menuIds (const juce::PopupMenu& menu)
        {
            std::vector<int> ids;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                ids.push_back (it.getItem().isSeparator ? 0 : it.getItem().itemID);
            return ids;
        }
    };
}

TEST_F (XGUILinkMouse, a_press_within_three_pixels_of_a_segment_takes_the_link)
{
    auto* l = straight();
    ASSERT_NE (l, nullptr);
    // The reach is three pixels inclusive: y 143 hits the line at 140 and y 144 misses. It goes
    // past the ends as well, to 200 - 3 = 197 and 500 + 3 = 503.
    struct Row { int x, y; bool hit; };
    const Row rows[] = {
        { 300, 140, true }, { 300, 143, true }, { 300, 137, true }, { 300, 144, false }, { 300, 136, false },
        { 197, 140, true }, { 503, 140, true },
    };
    for (const auto& row : rows)
        EXPECT_EQ (picks (*l, row.x, row.y), row.hit) << row.x << "," << row.y;
    // The display hands the link a press on its line, and the module beside it one off it.
    EXPECT_EQ (linkUnder ({ 300, 142 }), l);
    EXPECT_NE (linkUnder ({ 300, 146 }), l);
    // Six pixels off the line the layer doesn't take the pointer at all, so whatever lies below it
    // can be reached.
    EXPECT_NE (under ({ 300, 146 }), &canvas.linkLayer);
}

TEST_F (XGUILinkMouse, the_cursor_says_what_a_drag_would_do)
{
    auto* l = bent();
    ASSERT_NE (l, nullptr);
    const juce::MouseCursor move (juce::MouseCursor::UpDownLeftRightResizeCursor), arrow (juce::MouseCursor::NormalCursor);
    const auto copying = XgetCopyingCursor()->cursor;
    struct Row { const char* name; int x, y, editing; juce::MouseCursor expected; };
    // Being on the link isn't enough for the copying cursor: (496, 340) is a hit, but lies 4
    // pixels from the end at x 500 and keeps the arrow. (260, 240) is 30 pixels from the vertical
    // run and a miss.
    const Row rows[] = {
        { "at a corner", 230, 140, 1, move },
        { "5 pixels from a corner", 235, 145, 1, move },
        { "on a segment away from corners and ends", 230, 240, 1, copying },
        { "on a segment, the editor not editing", 230, 240, 0, arrow },
        { "on a segment next to the end", 496, 340, 1, arrow },
        { "off the link", 260, 240, 1, arrow },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Set before the pick, which chooses the cursor by it.
        canvas.editingState = row.editing;
        juce::MouseCursor cursor;
        const bool hit = picks (*l, row.x, row.y, &cursor);
        EXPECT_TRUE (cursor == row.expected);
        // Over the link, the layer the display hands the pointer to shows the same.
        if (hit)
        {
            // Finding the link under the point comes first, so that the layer's cursor is the one
            // for this point and not for the previous row's.
            ASSERT_EQ (linkUnder ({ row.x, row.y }), l);
            EXPECT_TRUE (canvas.linkLayer.getMouseCursor() == row.expected);
        }
    }
}

TEST_F (XGUILinkMouse, presses_select_the_link_its_corners_or_toggle_it)
{
    auto* l = bent();
    ASSERT_NE (l, nullptr);

    // On a corner: that corner, and a move starts.
    canvas.clear();
    // A press and release without movement, 2 pixels from the corner at (230, 340).
    drag ({ 230, 338 }, { 230, 338 });
    EXPECT_TRUE (l->XisSelected());
    EXPECT_FALSE (l->XisCornerSelected (0));
    EXPECT_TRUE (l->XisCornerSelected (1));
    EXPECT_FALSE (l->XisWhollySelected());
    // The order counts: 14, the selection, lies between 3 and 4, and the move's start and end, 31
    // and 32, follow. There is no 33 between them as the pointer never moved.
    EXPECT_EQ (canvas.calls, (std::vector<Call> { call (3, l), call (14, l), call (4, l), call (31, l), call (32, l) }));
    EXPECT_EQ (l->XgetPressPosition(), juce::Point<int>());   // cleared at the release

    // On a segment: every corner, no move.
    canvas.XguiLinkDeSelectRequestHandler (l);
    // Cleared after the deselection, so that only the click's own calls are compared.
    canvas.clear();
    click ({ 300, 341 });
    EXPECT_TRUE (l->XisCornerSelected (0) && l->XisCornerSelected (1));
    EXPECT_TRUE (l->XisWhollySelected());
    EXPECT_EQ (canvas.calls, (std::vector<Call> { call (3, l), call (14, l), call (4, l) }));
    // The point is held as (300, 340), not as the clicked y 341. It stays after the release
    // because no move was started that would clear it.
    EXPECT_EQ (l->XgetPressPosition(), juce::Point<int> (300, 340));

    // With control: the corners follow the inverse of the selection, the canvas toggles.
    canvas.clear();
    {
        // Lives in its own block, so that control is held for this click only.
        HeldKeys ctrl (juce::ModifierKeys::ctrlModifier);
        click ({ 300, 341 });
    }
    // The link was selected, so the click turns it and both corners off, with 16 recorded where a
    // plain press gives 14. The same click again turns everything back on.
    EXPECT_FALSE (l->XisSelected());
    EXPECT_FALSE (l->XisCornerSelected (0) || l->XisCornerSelected (1));
    EXPECT_EQ (canvas.calls, (std::vector<Call> { call (3, l), call (16, l), call (4, l) }));
    {
        HeldKeys ctrl (juce::ModifierKeys::ctrlModifier);
        click ({ 300, 341 });
    }
    EXPECT_TRUE (l->XisSelected() && l->XisWhollySelected());
}

TEST_F (XGUILinkMouse, a_rubber_band_takes_corners_inside_or_the_link_it_crosses)
{
    struct Row
    {
        const char* name;
        bool bentLink;
        juce::Rectangle<int> band;
        // With `containedOnly` set, a band has to hold a corner, or both ends of a straight link.
        // Without it, crossing the line is enough and takes every corner.
        bool containedOnly, taken;
        std::vector<bool> corners;
    };
    // The band at (220, 330) spans x 220 to 240 and y 330 to 350, so it holds the corner (230,
    // 340) but not (230, 140). The one at (220, 200) holds no corner and only crosses the run at x
    // 230.
    const Row rows[] = {
        { "around the second corner", true, { 220, 330, 20, 20 }, true, true, { false, true } },
        { "across a segment, touching allowed", true, { 220, 200, 20, 20 }, false, true, { true, true } },
        { "across a segment, contained only", true, { 220, 200, 20, 20 }, true, false, { false, false } },
        { "around a straight link", false, { 190, 130, 320, 20 }, true, true, {} },
        { "across a straight link", false, { 300, 130, 20, 20 }, false, true, {} },
        { "across a straight link, contained only", false, { 300, 130, 20, 20 }, true, false, {} },
        { "beside the link", true, { 300, 200, 20, 20 }, false, false, { false, false } },
    };
    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ++n;
        auto* l = row.bentLink ? bent (n) : straight (n);
        ASSERT_NE (l, nullptr);
        canvas.clear();
        EXPECT_EQ (l->XselectIfInRectangle (row.band, row.containedOnly), row.taken);
        for (size_t i = 0; i < row.corners.size(); ++i)
            EXPECT_EQ (l->XisCornerSelected ((int) i), row.corners[i]) << i;
        // Taking the link records one call 15, however many corners were taken; a refused band
        // records none.
        EXPECT_EQ (canvas.callsOf (15).size(), row.taken ? 1u : 0u);
        dropView (*pair.first);
        dropView (*pair.second);
    }
}

TEST_F (XGUILinkMouse, a_loop_highlight_draws_the_line_red_and_four_pixels_wide)
{
    auto* l = straight();
    ASSERT_NE (l, nullptr);
    // Takes a new snapshot for each pixel asked for, so it shows the highlight as it is at that
    // moment.
    const auto at = [&] (int x, int y) {
        return canvas.editorComponent.createComponentSnapshot ({ 0, 0, 1000, 700 }).getPixelAt (x, y);
    };
    // The 1-pixel line lies on the boundary of rows 139 and 140.
    const auto thin = [&] {
        const auto c = at (350, 140);
        // A 1-pixel line centred on y 140 covers half of row 139 and half of row 140, which gives
        // an alpha near 0x80 rather than full; 0x60 leaves room for rounding.
        EXPECT_GT (c.getAlpha(), 0x60);
        // The OR of the three channels is zero only when each of them is, so this checks for
        // black.
        EXPECT_EQ (c.getRed() | c.getGreen() | c.getBlue(), 0);
        EXPECT_EQ (at (350, 142).getAlpha(), 0);
    };
    thin();
    l->XsetLoopHighlight (true);
    EXPECT_TRUE (l->XisLoopHighlighted());
    // Four pixels centred on y 140 reach from 138 to 142 and fill these rows completely, hence the
    // exact opaque red.
    for (int y : { 139, 140, 141 })
        EXPECT_EQ (at (350, y).getARGB(), 0xffff0000u) << y;
    EXPECT_EQ (at (350, 136).getAlpha(), 0);
    l->XsetLoopHighlight (false);
    thin();
}

TEST_F (XGUILinkMouse, the_popup_offers_tag_items_only_while_editing_a_wire_from_an_output_to_an_input)
{
    auto* l = straight();
    ASSERT_NE (l, nullptr);
    struct Row { const char* name; int editing, mode; bool editable, tagged; std::vector<int> ids; };
    // The tag item is 110 for an untagged link and 111 for a tagged one. Outside editing it goes
    // together with its separator; display mode 1 or a link not editable leaves the menu empty.
    const Row rows[] = {
        { "editing", 1, 0, true, false, { 110, 0, 40 } },
        { "editing a tag", 1, 0, true, true, { 111, 0, 40 } },
        { "not editing", 0, 0, true, false, { 40 } },
        { "display mode 1", 1, 1, true, false, {} },
        { "not editable", 1, 0, false, false, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        canvas.editingState = row.editing;
        l->XsetDisplayMode (row.mode, row.editable);
        l->XgetLinkModel()->XsetLinkTag (row.tagged, row.tagged ? "T" : "");
        // The tag was set on the model; until the view reads it again, it would offer the item
        // that suits the row before.
        l->XobtainDataFromModel();
        juce::PopupMenu menu;
        // True even for the rows whose menu stays empty, so the result doesn't tell whether there
        // are items.
        EXPECT_TRUE (l->XfillPopupMenu (menu));
        EXPECT_EQ (menuIds (menu), row.ids);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            const int text = item.itemID == 110 ? 887 : item.itemID == 111 ? 888 : 89;
            if (! item.isSeparator)
                EXPECT_EQ (item.text, XgetUIText (text));
        }
    }
}

TEST_F (XGUILinkMouse, an_in_out_wire_gets_no_tag_items_and_a_right_press_opens_the_menu)
{
    auto& a = module ("a", "P", "", 500, 300, 100, 80);
    auto& b = module ("b", "p", "", 100, 100, 100, 80);
    viewOf (a);
    viewOf (b);
    // The wire is made from an input point of the source module, the "P" one, and not from an
    // output as wire() does elsewhere in these tests.
    auto* model = a.XgetInputPoint (0)->XcreateNewInputAndOutputSourceLink (a.XgetComponentID(), 0, b.XgetComponentID(), 0);
    auto* l = viewOfLink (*model);
    ASSERT_NE (l, nullptr);
    juce::PopupMenu menu;
    l->XfillPopupMenu (menu);
    EXPECT_EQ (menuIds (menu), std::vector<int> { 40 });

    // Right press on the vertical run: selected, then the menu; Delete reaches the canvas.
    const auto corner = l->XgetCorner (0);
    canvas.clear();
    // Halfway between corners 0 and 1, so that the press takes the segment and not a corner; one
    // pixel beside the line is still within reach.
    click ({ corner.x + 1, (corner.y + l->XgetCorner (1).y) / 2 }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (canvas.calls, (std::vector<Call> { call (3, l), call (14, l), call (4, l) }));
    auto* open = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (open, nullptr);
    // The menu is open as the modal component and is worked by keys: down highlights its only
    // item, 40, and return chooses it.
    open->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    open->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The choice arrives through the message loop, so the loop runs until call 34 is recorded, for
    // two seconds at most.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! canvas.callsOf (34).empty(); }, 2000));
}

TEST_F (XGUILinkMouse, every_refusal_and_misuse_writes_its_line)
{
    auto* l = straight();
    ASSERT_NE (l, nullptr);
    // Drops what building the link logged, as the list below is compared whole.
    log.clear();
    XGUILink other (nullptr);
    l->XobjectClone (&other, true);
    l->XtriggerContainerAutoSelectNewComponent (true);
    l->XtriggerContainerMultiObjectUndo (true);
    // The second argument is the action: the logged line ends in 7, not in 6.
    l->XperformThumbAction (6, 7, 0, 0, 0);

    // A link not on any canvas.
    XGUILink lost (nullptr);
    // Selecting tries to show a thumb, which needs a container; this is the call behind the
    // xsetThumbVisible line below.
    lost.XsetSelected (true);
    lost.XupdatePathPosition();
    EXPECT_FALSE (lost.XreConnectGUILinks());
    // One line for each of the seven calls, in the order they were made; a further error line
    // would fail the comparison too.
    EXPECT_EQ (errors(), (std::vector<std::string> {
                             "XGUILink::XobjectClone: Does NOT support object clone for GUI Link!",
                             "XGUILink::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!",
                             "XGUILink::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!",
                             "XGUILink->XperformThumbAction : Invalid Thumb action:7",
                             "XGUILink->xsetThumbVisible : Null container to show Thumb",
                             "XGUILink->XupdatePathPosition : Null container to show label",
                             "XGUILink::XreConnectGUILinks: Error connecting GUI link. No editor found!" }));
}

TEST_F (XGUILinkMouse, attaching_again_to_other_views_or_to_a_point_that_takes_no_link_is_logged)
{
    auto* l = straight();
    ASSERT_NE (l, nullptr);
    auto* source = pair.first;
    auto* destination = pair.second;

    // Two other views stand for the same components (the editor finds them first).
    auto& c = module ("c", "p", "p", 100, 400, 100, 80);
    auto& d = module ("d", "p", "p", 500, 400, 100, 80);
    auto& cv = viewOf (c);
    auto& dv = viewOf (d);
    // Taken out and put back at index 0, so that a search by id meets these views before the
    // original ones, whose ids they are given in between.
    canvas.views.removeFirstMatchingValue (&cv);
    canvas.views.removeFirstMatchingValue (&dv);
    cv.XsetComponentID (source->XgetComponentID());
    dv.XsetComponentID (destination->XgetComponentID());
    canvas.views.insert (0, &cv);
    canvas.views.insert (0, &dv);
    log.clear();
    // Other views for the same ids are accepted: the link moves over to them and logs a warning
    // for each end, source first.
    EXPECT_TRUE (l->XreConnectGUILinks());
    EXPECT_EQ (linesAt ("WARNING"), (std::vector<std::string> {
                                         "XGUILink::XreConnectGUILinks: Reconnecting with a different source object",
                                         "XGUILink::XreConnectGUILinks: Reconnecting with a different destination object" }));
    EXPECT_EQ (l->XgetSourceView(), &cv);
    EXPECT_EQ (l->XgetDestinationView(), &dv);
    EXPECT_EQ (dv.XgetInputPointView (0)->XgetInputLink(), l);
    dv.XdisconnectInputPoint (0, l);
    canvas.views.removeFirstMatchingValue (&cv);
    canvas.views.removeFirstMatchingValue (&dv);
    EXPECT_TRUE (l->XreConnectGUILinks());

    // The destination's point no longer an input or in-out point.
    auto* point = destination->XgetInputPointView (0);
    auto* model = point->XgetIOModel();
    // The point is freed first, then its model becomes an output and the point's view reads that;
    // the refusal below comes from the direction.
    destination->XdisconnectInputPoint (0, l);
    model->XsetDirection (XIO::XOUTPUT);
    point->XobtainDataFromModel();
    log.clear();
    EXPECT_FALSE (l->XreConnectGUILinks());
    EXPECT_EQ (errors(), std::vector<std::string> {
                             "XGUILink::XreConnectGUILinks: Invlid type. Error connecting inputs for destination ID :"
                             + std::to_string (destination->XgetComponentID()) });
    // With the direction set back the same link connects again, which shows that the refusal left
    // it usable.
    model->XsetDirection (XIO::XINPUT);
    point->XobtainDataFromModel();
    EXPECT_TRUE (l->XreConnectGUILinks());
}
