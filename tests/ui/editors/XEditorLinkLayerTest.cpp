// The link views of an editor canvas drawn, found under the pointer and
// pressed through its link layer: the link is found where it runs now (after
// its views moved, never where it ran or after it went), the last added lies
// on top, a press reaches the link's own mouse code, and the area a link
// leaves is repainted.
#include "EditorFixture.h"
#include <algorithm>
#include <cstring>
#include <map>

using namespace editortest;

namespace
{
    using EditorLinkLayer = EditorFixture;

    // The route of a link view: start, corners, end.
    std::vector<juce::Point<int>> routeOf (const XGUILink& l)
    {
        std::vector<juce::Point<int>> points { l.XgetStart() };
        for (int i = 0; i < l.XgetCornerCount(); ++i)
            points.push_back (l.XgetCorner (i));
        points.push_back (l.XgetEnd());
        return points;
    }

    // Points along every segment of the route, every 5 pixels.
    std::vector<juce::Point<int>> pointsAlong (const XGUILink& l)
    {
        std::vector<juce::Point<int>> result;
        const auto route = routeOf (l);
        for (size_t i = 1; i < route.size(); ++i)
        {
            const auto a = route[i - 1], b = route[i];
            const int steps = juce::jmax (std::abs (b.x - a.x), std::abs (b.y - a.y)) / 5;
            for (int s = 0; s <= steps; ++s)
                result.push_back (steps == 0 ? a : a + (b - a) * s / steps);
        }
        return result;
    }

    // Whether the point lies within the distance of a segment of the route.
    bool nearRoute (const std::vector<juce::Point<int>>& route, juce::Point<int> p, int distance)
    {
        for (size_t i = 1; i < route.size(); ++i)
        {
            const auto box = juce::Rectangle<int>::leftTopRightBottom (juce::jmin (route[i - 1].x, route[i].x),
                                                                      juce::jmin (route[i - 1].y, route[i].y),
                                                                      juce::jmax (route[i - 1].x, route[i].x) + 1,
                                                                      juce::jmax (route[i - 1].y, route[i].y) + 1);
            if (box.expanded (distance).contains (p))
                return true;
        }
        return false;
    }

    // The middle of the first segment of the route.
    juce::Point<int> middleOfFirstSegment (const XGUILink& l)
    {
        const auto route = routeOf (l);
        return (route[0] + route[1]) / 2;
    }

    // Records the areas of the editor that are asked to be repainted.
    struct RepaintRecorder : juce::CachedComponentImage
    {
        explicit RepaintRecorder (std::vector<juce::Rectangle<int>>& into) : areas (into) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            areas.push_back ({ 0, 0, 1 << 20, 1 << 20 });
            return true;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.push_back (area);
            return true;
        }
        void releaseResources() override {}
        std::vector<juce::Rectangle<int>>& areas;
    };

    juce::Point<float> at (juce::Point<int> p) { return p.toFloat(); }

    // Ctrl held while the mouse is pressed, as the display's key state says.
    struct HeldCtrl
    {
        HeldCtrl() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier); }
        ~HeldCtrl() { juce::ModifierKeys::currentModifiers = {}; }
    };
}

TEST_F (EditorLinkLayer, a_link_is_found_where_it_runs_after_its_views_moved_and_nowhere_it_left)
{
    auto& a = module (100, 100);
    auto& b = module (400, 100);
    auto* model = link (a, 0, b, 0);
    open();
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    EXPECT_TRUE (editor->XgetLinkViews().contains (lv));
    const auto before = routeOf (*lv);
    for (auto p : pointsAlong (*lv))
    {
        EXPECT_EQ (editor->XfindLinkViewAt (p), lv) << p.toString();
        EXPECT_EQ (window->getComponentAt (p), &editor->XgetLinkLayer()) << p.toString();
    }

    // The destination moved 200 down (and back up, then down again): the
    // link takes corners and is found along its new route only.
    auto* vb = viewOf (b);
    for (int dy : { 200, 0, 200 })
    {
        editor->XguiComponentSelectRequestHandler (vb);
        editor->XguiMoveStartHandler (vb);
        editor->XguiMoveResizeHandler (vb, 0, dy - (vb->getY() - 100), 0, 0);
        deliver();
        editor->XguiMoveEndHandler (vb);
        editor->XdeselectAll();
    }
    ASSERT_EQ (vb->getY(), 300);
    const auto after = routeOf (*lv);
    ASSERT_NE (after, before);
    for (auto p : pointsAlong (*lv))
        EXPECT_EQ (editor->XfindLinkViewAt (p), lv) << p.toString();
    // Along the straight line it ran, away from its new route and the moved view.
    ASSERT_EQ (before.size(), 2u);
    int left = 0;
    for (int x = before[0].x; x <= before[1].x; x += 5)
    {
        const juce::Point<int> p (x, before[0].y);
        if (nearRoute (after, p, 6) || vb->getBounds().expanded (10).contains (p))
            continue;
        ++left;
        EXPECT_EQ (editor->XfindLinkViewAt (p), nullptr) << p.toString();
        EXPECT_NE (window->getComponentAt (p), &editor->XgetLinkLayer()) << p.toString();
    }
    EXPECT_GT (left, 10);
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, the_last_link_added_lies_on_top_and_a_press_reaches_its_own_mouse_code)
{
    // Two links leave the same output: where their first segments lie on
    // each other, the later one is on top.
    auto& a = module (100, 100);
    auto& b = module (400, 100);
    auto& c = module (400, 400);
    auto* first = link (a, 0, b, 0);
    auto* second = link (a, 0, c, 0);
    open();
    auto* lvFirst = linkViewOf (*first);
    auto* lvSecond = linkViewOf (*second);
    ASSERT_NE (lvFirst, nullptr);
    ASSERT_NE (lvSecond, nullptr);
    EXPECT_EQ (editor->XgetLinkViews(), (juce::Array<XGUILink*> { lvFirst, lvSecond }));
    const auto shared = lvFirst->XgetStart() + juce::Point<int> (12, 1);
    ASSERT_TRUE (nearRoute (routeOf (*lvSecond), shared, 3));
    EXPECT_EQ (editor->XfindLinkViewAt (shared), lvSecond);

    // A press selects the link on top, whole; a press with Ctrl toggles it off.
    peermouse::pressDragRelease (*window, at (shared));
    EXPECT_EQ (editor->XgetSelectedLinks(), juce::Array<XGUILink*> { lvSecond });
    EXPECT_TRUE (lvSecond->XisSelected());
    EXPECT_FALSE (lvFirst->XisSelected());
    peermouse::clock() += 1000;
    {
        const HeldCtrl ctrl;
        peermouse::pressDragRelease (*window, at (shared));
    }
    EXPECT_TRUE (editor->XgetSelectedLinks().isEmpty());
    EXPECT_FALSE (lvSecond->XisSelected());

    // Deleted, the later link is gone from the layer: the earlier one is found and pressed.
    peermouse::clock() += 1000;
    peermouse::pressDragRelease (*window, at (shared));
    ASSERT_EQ (editor->XgetSelectedLinks(), juce::Array<XGUILink*> { lvSecond });
    editor->XdeleteSelection();
    morixtest::settle();
    ASSERT_EQ (editor->XgetLinkViews(), juce::Array<XGUILink*> { lvFirst });
    EXPECT_EQ (editor->XfindLinkViewAt (shared), lvFirst);
    for (auto p : { juce::Point<int> (lvFirst->XgetStart().x + 12, 300), juce::Point<int> (395, 440) })
        EXPECT_EQ (editor->XfindLinkViewAt (p), nullptr) << p.toString();
    peermouse::clock() += 1000;
    peermouse::pressDragRelease (*window, at (shared));
    EXPECT_EQ (editor->XgetSelectedLinks(), juce::Array<XGUILink*> { lvFirst });

    // Undone, the deleted link comes back on top.
    editor->XundoLastAction();
    morixtest::settle();
    ASSERT_EQ (editor->XgetNumLinkViews(), 2);
    auto* back = editor->XgetLinkViews().getLast();
    EXPECT_NE (back, lvFirst);
    EXPECT_EQ (back->XgetDestinationView(), viewOf (c));
    EXPECT_EQ (editor->XfindLinkViewAt (shared), back);

    // A right press there selects it and opens its menu.
    peermouse::clock() += 1000;
    peermouse::pressDragRelease (*window, at (shared), {}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (editor->XgetSelectedLinks(), juce::Array<XGUILink*> { back });
    EXPECT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F (EditorLinkLayer, a_segment_dragged_through_the_layer_takes_a_detour_and_its_corner_drags_on)
{
    auto& a = module (100, 100);
    auto& b = module (500, 100);
    auto* model = link (a, 0, b, 0);
    open();
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    ASSERT_EQ (lv->XgetCornerCount(), 0);
    const auto start = lv->XgetStart(), end = lv->XgetEnd();
    ASSERT_EQ (start.y, end.y);
    const juce::Point<int> press (300, start.y);

    peermouse::pressDragRelease (*window, at (press), { at (press + juce::Point<int> (40, 30)) });
    deliver();
    EXPECT_EQ (routeOf (*lv), (std::vector<juce::Point<int>> { start, { 300, start.y }, { 300, start.y + 30 },
                                                                { 340, start.y + 30 }, { 340, start.y }, end }));
    EXPECT_EQ (model->XgetBendCount(), 4);
    EXPECT_FALSE (XGUILink::XisLinkDragActive());
    // Found on its detour, no longer on the straight line it left.
    EXPECT_EQ (editor->XfindLinkViewAt ({ 320, start.y + 30 }), lv);
    EXPECT_EQ (editor->XfindLinkViewAt ({ 320, start.y }), nullptr);

    // With nothing selected (no thumb shown), the new corner pressed on the
    // link and dragged further down (the editor moves it on its filter's
    // timer while the button is held): its segment follows.
    editor->XdeselectAll();
    ASSERT_EQ (window->getComponentAt (340, start.y + 30), &editor->XgetLinkLayer());
    peermouse::clock() += 1000;
    peermouse::send (*window, at ({ 340, start.y + 30 }), {});
    peermouse::send (*window, at ({ 340, start.y + 30 }), peermouse::buttonMods (juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (XGUILink::XisLinkDragActive());
    EXPECT_TRUE (lv->XisCornerSelected (2));
    peermouse::send (*window, at ({ 340, start.y + 60 }), peermouse::buttonMods (juce::ModifierKeys::leftButtonModifier));
    deliver();
    peermouse::send (*window, at ({ 340, start.y + 60 }), {});
    deliver();
    EXPECT_FALSE (XGUILink::XisLinkDragActive());
    EXPECT_EQ (routeOf (*lv), (std::vector<juce::Point<int>> { start, { 300, start.y }, { 300, start.y + 60 },
                                                                { 340, start.y + 60 }, { 340, start.y }, end }));
    EXPECT_EQ (editor->XfindLinkViewAt ({ 320, start.y + 60 }), lv);
    EXPECT_EQ (editor->XfindLinkViewAt ({ 320, start.y + 30 }), nullptr);
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, the_area_a_link_leaves_and_the_area_it_takes_are_repainted)
{
    auto& a = module (100, 100);
    auto& b = module (400, 100);
    auto* model = link (a, 0, b, 0);
    open();
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    morixtest::settle();
    const auto was = lv->XgetDrawnBounds();
    std::vector<juce::Rectangle<int>> areas;
    editor->setCachedComponentImage (new RepaintRecorder (areas));

    auto* vb = viewOf (b);
    editor->XguiComponentSelectRequestHandler (vb);
    editor->XguiMoveStartHandler (vb);
    editor->XguiMoveResizeHandler (vb, 0, 200, 0, 0);
    deliver();
    editor->XguiMoveEndHandler (vb);
    const auto is = lv->XgetDrawnBounds();
    editor->setCachedComponentImage (nullptr);

    ASSERT_NE (was, is);
    const auto covered = [&areas] (juce::Rectangle<int> r) {
        return std::any_of (areas.begin(), areas.end(), [r] (juce::Rectangle<int> area) { return area.contains (r); });
    };
    EXPECT_TRUE (covered (was)) << was.toString();
    EXPECT_TRUE (covered (is)) << is.toString();

    // A selection drawn wider (a schematic link) or a loop highlight repaints it where it is.
    areas.clear();
    editor->setCachedComponentImage (new RepaintRecorder (areas));
    lv->XsetLoopHighlight (true);
    editor->setCachedComponentImage (nullptr);
    EXPECT_TRUE (covered (is));
    lv->XsetLoopHighlight (false);
}

TEST_F (EditorLinkLayer, each_link_is_drawn_along_its_route_of_now_through_a_move_a_selection_and_a_highlight)
{
    // a to b straight, a to c with corners; c is dragged about, so both
    // links are drawn, re-routed and drawn again.
    auto& a = module (100, 100);
    auto& b = module (400, 100);
    auto& c = module (400, 300);
    auto* straight = link (a, 0, b, 0);
    auto* bent = link (a, 1, c, 1);
    open();
    editor->XsetTiledBackground (false, false);
    editor->XsetBackgroundColour (juce::Colours::white);
    auto* ls = linkViewOf (*straight);
    auto* lb = linkViewOf (*bent);
    ASSERT_NE (ls, nullptr);
    ASSERT_NE (lb, nullptr);

    const auto draw = [this] {
        juce::Image image (juce::Image::ARGB, 900, 700, true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        return image;
    };
    // The editor without its link layer, each link then stroked as the
    // framework rounds the polyline of its route, in the link's colour and width.
    const auto expected = [&] {
        auto& layer = editor->XgetLinkLayer();
        layer.setVisible (false);
        auto image = draw();
        layer.setVisible (true);
        juce::Graphics g (image);
        for (auto* l : { ls, lb })
        {
            juce::Path polyline;
            const auto route = routeOf (*l);
            polyline.startNewSubPath (at (route[0]));
            for (size_t i = 1; i < route.size(); ++i)
                polyline.lineTo (at (route[i]));
            const auto rounded = polyline.createPathWithRoundedCorners (XGUILink::XCORNER_RADIUS);
            g.setColour (l->XgetLineColour());
            g.strokePath (rounded, juce::PathStrokeType (l->XgetLineThickness()));
            // The area filed and repainted is the drawn path's box, widened by the pick distance.
            EXPECT_EQ (l->XgetDrawnBounds(), rounded.getBounds().expanded (6.0f).getSmallestIntegerContainer())
                << l->XgetDrawnBounds().toString();
        }
        return image;
    };
    const auto differingPixels = [] (const juce::Image& x, const juce::Image& y) {
        const juce::Image::BitmapData one (x, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData other (y, juce::Image::BitmapData::readOnly);
        int differing = 0;
        for (int py = 0; py < x.getHeight(); ++py)
        {
            const auto* p = reinterpret_cast<const juce::uint32*> (one.getLinePointer (py));
            const auto* q = reinterpret_cast<const juce::uint32*> (other.getLinePointer (py));
            for (int px = 0; px < x.getWidth(); ++px)
                differing += p[px] != q[px] ? 1 : 0;
        }
        return differing;
    };

    const auto first = draw();
    EXPECT_EQ (differingPixels (first, expected()), 0);
    const auto bentBefore = routeOf (*lb);

    // Drawn at each step of the drag and after it.
    auto* vc = viewOf (c);
    editor->XguiComponentSelectRequestHandler (vc);
    editor->XguiMoveStartHandler (vc);
    for (int dy : { 100, 200 })
    {
        editor->XguiMoveResizeHandler (vc, 0, dy, 0, 0);
        deliver();
        EXPECT_EQ (differingPixels (draw(), expected()), 0) << dy;
    }
    editor->XguiMoveEndHandler (vc);
    editor->XdeselectAll();
    ASSERT_NE (routeOf (*lb), bentBefore);
    const auto moved = draw();
    EXPECT_EQ (differingPixels (moved, expected()), 0);
    EXPECT_GT (differingPixels (moved, first), 0);

    // Wholly selected (the bend thumbs shown in both drawings), then highlighted.
    editor->XguiLinkSelectRequestHandler (lb);
    EXPECT_EQ (differingPixels (draw(), expected()), 0);
    editor->XdeselectAll();
    ls->XsetLoopHighlight (true);
    ASSERT_EQ (ls->XgetLineThickness(), 4.0f);
    EXPECT_EQ (differingPixels (draw(), expected()), 0);
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, links_are_drawn_above_the_views_and_are_gone_from_the_drawing_once_deleted)
{
    // The straight link from a to b runs over the body of c.
    auto& a = module (100, 100);
    auto& c = module (250, 100);
    auto& b = module (400, 100);
    auto* model = link (a, 0, b, 0);
    open();
    editor->XsetTiledBackground (false, false);
    editor->XsetBackgroundColour (juce::Colours::white);
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    ASSERT_EQ (lv->XgetCornerCount(), 0);
    lv->XsetLoopHighlight (true);    // red and 4 pixels wide
    const juce::Point<int> overView (300, lv->XgetStart().y);
    const juce::Point<int> beside (lv->XgetStart().x + 20, lv->XgetStart().y);
    ASSERT_TRUE (viewOf (c)->getBounds().contains (overView));
    ASSERT_FALSE (viewOf (c)->getBounds().contains (beside));
    EXPECT_EQ (window->getComponentAt (overView), &editor->XgetLinkLayer());

    const auto draw = [this] {
        juce::Image image (juce::Image::ARGB, 1000, 700, true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        return image;
    };
    const auto withLink = draw();
    EXPECT_EQ (withLink.getPixelAt (beside.x, beside.y), juce::Colour (XGUILink::XLOOP_COLOUR));
    EXPECT_EQ (withLink.getPixelAt (overView.x, overView.y), juce::Colour (XGUILink::XLOOP_COLOUR));

    // The same link added again is drawn once, still on top.
    editor->XaddLinkView (lv);
    EXPECT_EQ (editor->XgetNumLinkViews(), 1);
    EXPECT_EQ (draw().getPixelAt (overView.x, overView.y), juce::Colour (XGUILink::XLOOP_COLOUR));

    editor->XguiLinkSelectRequestHandler (lv);
    editor->XdeleteSelection();
    morixtest::settle();
    EXPECT_EQ (editor->XgetNumLinkViews(), 0);
    const auto without = draw();
    EXPECT_EQ (without.getPixelAt (beside.x, beside.y), juce::Colour (juce::Colours::white));
    EXPECT_NE (without.getPixelAt (overView.x, overView.y), juce::Colour (XGUILink::XLOOP_COLOUR));
    EXPECT_EQ (window->getComponentAt (overView), viewOf (c));
}

TEST_F (EditorLinkLayer, on_a_large_canvas_every_link_is_found_after_many_went_and_the_rest_moved)
{
    // 12 x 8 modules over 3,600 x 2,400 pixels (the grid grows as they
    // come), each linked to its right neighbour.
    document->XsetContainerSize (3600, 2400);
    constexpr int columns = 12, rows = 8;
    std::vector<TestModule*> grid;
    for (int i = 0; i < columns * rows; ++i)
        grid.push_back (&module (50 + (i % columns) * 290, 50 + (i / columns) * 290));
    std::vector<XLink*> models;
    for (int i = 0; i < columns * rows; ++i)
        if (i % columns != columns - 1)
            models.push_back (link (*grid[(size_t) i], 0, *grid[(size_t) i + 1], 0));
    open (false);
    ASSERT_EQ (editor->XgetNumLinkViews(), (int) models.size());
    for (auto* m : models)
    {
        auto* lv = linkViewOf (*m);
        ASSERT_NE (lv, nullptr);
        EXPECT_EQ (editor->XfindLinkViewAt (middleOfFirstSegment (*lv)), lv);
    }

    // Every module of the even columns deleted: their links go (more than
    // half of the layer's list), the rest stay where they are.
    for (int i = 0; i < columns * rows; ++i)
        if (i % 2 == 0)
            editor->XguiComponentMultipleSelectRequestHandler (viewOf (*grid[(size_t) i]));
    std::vector<juce::Point<int>> gone;
    for (auto* lv : editor->XgetLinkViews())
        gone.push_back (middleOfFirstSegment (*lv));
    editor->XdeleteSelection();
    morixtest::settle();
    EXPECT_EQ (editor->XgetNumLinkViews(), 0);
    for (auto p : gone)
        EXPECT_EQ (editor->XfindLinkViewAt (p), nullptr) << p.toString();

    // New links between the modules left, then all of them moved down 100.
    std::vector<TestModule*> kept;
    for (int i = 0; i < columns * rows; ++i)
        if (i % 2 == 1)
            kept.push_back (grid[(size_t) i]);
    for (size_t i = 0; i + 1 < kept.size(); ++i)
        if ((i + 1) % (columns / 2) != 0)
            link (*kept[i], 1, *kept[i + 1], 1);
    ASSERT_EQ (editor->XgetNumLinkViews(), rows * (columns / 2 - 1));
    for (auto* m : kept)
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (*m));
    editor->XguiMoveStartHandler (viewOf (*kept.front()));
    editor->XguiMoveResizeHandler (viewOf (*kept.front()), 0, 100, 0, 0);
    deliver();
    editor->XguiMoveEndHandler (viewOf (*kept.front()));
    ASSERT_EQ (viewOf (*kept.front())->getY(), 150);
    for (auto* lv : editor->XgetLinkViews())
        for (auto p : pointsAlong (*lv))
        {
            auto* found = editor->XfindLinkViewAt (p);
            EXPECT_TRUE (found == lv || (found != nullptr && nearRoute (routeOf (*found), p, 3))) << p.toString();
        }
    EXPECT_TRUE (errors().empty());
}

// Forty links leave one output: the cell at their shared start holds every
// one of them (more than a cell first takes room for, and more than twice
// that), and cells along their ways hold a few each. Through the opening,
// the deletion of every third target and a move of the source, the link on
// top at the start is always the latest one left, and each link is found
// near its own end and nowhere once gone.
TEST_F (EditorLinkLayer, a_cell_crossed_by_forty_links_finds_the_top_one_through_deletions_and_a_move)
{
    document->XsetContainerSize (1000, 2200);
    auto& source = module (50, 50);
    std::vector<TestModule*> targets;
    std::vector<XLink*> models;
    for (int k = 0; k < 20; ++k)
    {
        targets.push_back (&module (600, 50 + 100 * k));
        for (int input = 0; input < 2; ++input)
            models.push_back (link (source, 0, *targets.back(), input));
    }
    open (false);
    ASSERT_EQ (editor->XgetNumLinkViews(), 40);

    // Each link's end sits on its own target's input.
    const auto nearEnd = [] (const XGUILink& l) { return l.XgetEnd() - juce::Point<int> (4, 0); };
    const auto check = [&] (const char* when) {
        const auto shown = editor->XgetLinkViews();
        ASSERT_FALSE (shown.isEmpty()) << when;
        const auto start = shown.getFirst()->XgetStart() + juce::Point<int> (3, 0);
        for (auto* lv : shown)
            ASSERT_TRUE (nearRoute (routeOf (*lv), start, 3)) << when;
        EXPECT_EQ (editor->XfindLinkViewAt (start), shown.getLast()) << when;
        for (auto* lv : shown)
            EXPECT_EQ (editor->XfindLinkViewAt (nearEnd (*lv)), lv) << when << " " << nearEnd (*lv).toString();
    };
    check ("opened");

    // Every third target deleted: its two links go from the middle of the cells' lists.
    std::vector<juce::Point<int>> gone;
    for (size_t k = 0; k < targets.size(); k += 3)
    {
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (*targets[k]));
        for (int input = 0; input < 2; ++input)
            gone.push_back (nearEnd (*linkViewOf (*models[k * 2 + (size_t) input])));
    }
    editor->XdeleteSelection();
    morixtest::settle();
    ASSERT_EQ (editor->XgetNumLinkViews(), 40 - 2 * 7);
    for (auto p : gone)
        EXPECT_EQ (editor->XfindLinkViewAt (p), nullptr) << p.toString();
    check ("after the deletions");

    // The source moved down by a cell and a half: every link is filed again.
    editor->XdeselectAll();
    editor->XguiComponentMultipleSelectRequestHandler (viewOf (source));
    editor->XguiMoveStartHandler (viewOf (source));
    editor->XguiMoveResizeHandler (viewOf (source), 0, 190, 0, 0);
    deliver();
    editor->XguiMoveEndHandler (viewOf (source));
    ASSERT_EQ (viewOf (source)->getY(), 240);
    check ("after the move");
    EXPECT_TRUE (errors().empty());
}

// The layer's first grid covers the canvas it was opened over; links that
// come later beyond it, far out on a canvas grown since, grow the grid, and
// every link filed before or after is found where it runs.
TEST_F (EditorLinkLayer, links_beyond_the_first_grid_grow_it_and_every_link_is_found_where_it_runs)
{
    auto& a = module (50, 50);
    auto& b = module (400, 300);
    std::vector<XLink*> models { link (a, 0, b, 0) };
    open (false);
    ASSERT_EQ (editor->XgetNumLinkViews(), 1);

    // Far beyond the first grid (1,000 x 700: 8 x 6 cells), in steps that
    // each widen it again.
    document->XsetContainerSize (20000, 12000);
    editor->setBounds (0, 0, 20000, 12000);
    std::vector<TestModule*> far;
    for (int step = 1; step <= 4; ++step)
    {
        auto& from = module (step * 4000, step * 2500);
        auto& to = module (step * 4000 + 700, step * 2500 + 400);
        models.push_back (link (from, 0, to, 0));
        models.push_back (link (b, 1, from, 1));
        far.push_back (&from);
    }
    ASSERT_EQ (editor->XgetNumLinkViews(), (int) models.size());
    for (auto* m : models)
    {
        auto* lv = linkViewOf (*m);
        ASSERT_NE (lv, nullptr);
        for (auto p : pointsAlong (*lv))
        {
            auto* found = editor->XfindLinkViewAt (p);
            EXPECT_TRUE (found == lv || (found != nullptr && nearRoute (routeOf (*found), p, 3))) << p.toString();
        }
    }
    // Nothing where no link runs, inside the first grid and beyond it.
    for (auto p : { juce::Point<int> (900, 650), juce::Point<int> (19000, 200), juce::Point<int> (300, 11500) })
        EXPECT_EQ (editor->XfindLinkViewAt (p), nullptr) << p.toString();
    EXPECT_TRUE (errors().empty());
}

namespace
{
    // The corners of a link view, and of its model.
    std::vector<juce::Point<int>> cornersOf (const XGUILink& l)
    {
        std::vector<juce::Point<int>> corners;
        for (int i = 0; i < l.XgetCornerCount(); ++i)
            corners.push_back (l.XgetCorner (i));
        return corners;
    }

    std::vector<juce::Point<int>> cornersOf (const XLink& l)
    {
        std::vector<juce::Point<int>> corners;
        for (int i = 0; i < l.XgetBendCount(); ++i)
            corners.push_back ({ l.XgetBendX()[i], l.XgetBendY()[i] });
        return corners;
    }

    // A press at the point, a drag with the button held through the steps
    // (offsets from the press) and the release at the last.
    void dragThrough (juce::Component& window, juce::Point<int> from, const std::vector<juce::Point<int>>& steps)
    {
        std::vector<juce::Point<float>> drag;
        for (auto step : steps)
            drag.push_back ((from + step).toFloat());
        peermouse::clock() += 1000;
        peermouse::pressDragRelease (window, from.toFloat(), drag);
    }
}

TEST_F (EditorLinkLayer, a_corner_dragged_through_the_layer_goes_every_way_as_far_as_the_canvas_and_undo_puts_it_back)
{
    // The destination lies left of and above the source: a route with four
    // corners, the inner two free in both directions. Canvas 1000 x 700.
    auto& a = module (500, 450);
    auto& b = module (100, 20);
    auto* model = link (a, 0, b, 0);
    open();
    document->XclearUndoBuffer();
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    const auto before = cornersOf (*lv);
    ASSERT_EQ (before, (std::vector<juce::Point<int>> { { 630, 490 }, { 630, 440 }, { 80, 440 }, { 80, 60 } }));

    struct Row
    {
        const char* name;
        std::vector<juce::Point<int>> steps;   // offsets from the press, the last where it is released
        juce::Point<int> corner;                // where corner 1 ends
    };
    const Row rows[] = {
        { "up", { { 0, -20 }, { 0, -60 }, { 0, -100 } }, { 630, 340 } },
        { "left", { { -20, 0 }, { -60, 0 }, { -100, 0 } }, { 530, 440 } },
        { "up-left", { { -20, -20 }, { -60, -60 }, { -100, -100 } }, { 530, 340 } },
        { "down-right", { { 20, 20 }, { 60, 60 }, { 100, 100 } }, { 730, 540 } },
        { "past the top", { { 0, -200 }, { 0, -800 } }, { 630, 0 } },
        { "past the left", { { -300, 0 }, { -900, 0 } }, { 0, 440 } },
        { "past the right", { { 200, 0 }, { 800, 0 } }, { 1000, 440 } },
        { "past the bottom", { { 0, 100 }, { 0, 600 } }, { 630, 700 } },
        { "past the top and the left at once", { { -900, -900 } }, { 0, 0 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* view = editor->XgetLinkViews().getFirst();
        ASSERT_EQ (cornersOf (*view), before);
        dragThrough (*window, before[1], row.steps);
        deliver();
        EXPECT_FALSE (XGUILink::XisLinkDragActive());
        // Its partners on the vertical and the horizontal segment follow; the
        // end corners keep the ends' y.
        const std::vector<juce::Point<int>> moved { { row.corner.x, before[0].y }, row.corner,
                                                    { before[2].x, row.corner.y }, before[3] };
        EXPECT_EQ (cornersOf (*view), moved);
        ASSERT_NE (view->XgetLinkModel(), nullptr);
        EXPECT_EQ (cornersOf (*view->XgetLinkModel()), moved);
        editor->XundoLastAction();
        morixtest::settle();
        ASSERT_EQ (editor->XgetNumLinkViews(), 1);
        auto* back = editor->XgetLinkViews().getFirst();
        EXPECT_EQ (cornersOf (*back), before);
        ASSERT_NE (back->XgetLinkModel(), nullptr);
        EXPECT_EQ (cornersOf (*back->XgetLinkModel()), before);
        editor->XdeselectAll();
    }
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, a_segment_dragged_through_the_layer_goes_every_way_as_far_as_the_canvas_and_undo_straightens_it)
{
    // A straight link across the middle of the 1000 x 700 canvas; a drag on
    // its segment puts a detour in, whose far corner then follows the
    // pointer, step by step, as far as the canvas allows.
    auto& a = module (100, 300);
    auto& b = module (700, 300);
    auto* model = link (a, 0, b, 0);
    open();
    document->XclearUndoBuffer();
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    ASSERT_EQ (lv->XgetCornerCount(), 0);
    const int y = lv->XgetStart().y;
    ASSERT_EQ (lv->XgetEnd().y, y);
    const juce::Point<int> press (400, y);

    struct Row
    {
        const char* name;
        std::vector<juce::Point<int>> steps;   // offsets from the press, the last where it is released
        juce::Point<int> corner;                // where the dragged corner (the third) ends
    };
    const Row rows[] = {
        { "up", { { 0, -20 }, { 20, -60 }, { 40, -100 } }, { 440, 240 } },
        { "up-left", { { -20, -20 }, { -60, -60 }, { -100, -100 } }, { 300, 240 } },
        { "down-right", { { 20, 20 }, { 60, 60 }, { 100, 100 } }, { 500, 440 } },
        { "past the top", { { 30, -100 }, { 30, -300 }, { 30, -900 } }, { 430, 0 } },
        { "past the bottom", { { 30, 100 }, { 30, 300 }, { 30, 900 } }, { 430, 700 } },
        { "past the left", { { -100, -50 }, { -400, -50 }, { -900, -50 } }, { 0, 290 } },
        { "past the right", { { 100, -50 }, { 400, -50 }, { 900, -50 } }, { 1000, 290 } },
        // The detour made where the pointer already is beyond the edge; the
        // corner follows again once the pointer came back over the edge.
        { "past the right at once, then back in", { { 900, -50 }, { 200, -50 } }, { 600, 290 } },
        // (The pointer at -500 rounds to -490, towards zero as every place
        // on a link does: back at 100, the corner lies 10 further on.)
        { "past the left at once, then back in", { { -900, -50 }, { -300, -50 } }, { 110, 290 } },
        // Only the detour: a drag of one motion, and one whose later motions
        // the canvas's edge holds back to nothing. Undo takes it out all the same.
        { "one motion", { { 30, -50 } }, { 430, 290 } },
        { "past the top at once, then further out", { { 30, -900 }, { 30, -1000 }, { 30, -1100 } }, { 430, 0 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* view = editor->XgetLinkViews().getFirst();
        ASSERT_EQ (view->XgetCornerCount(), 0);
        dragThrough (*window, press, row.steps);
        deliver();
        EXPECT_FALSE (XGUILink::XisLinkDragActive());
        const std::vector<juce::Point<int>> detour { { press.x, y }, { press.x, row.corner.y }, row.corner, { row.corner.x, y } };
        EXPECT_EQ (cornersOf (*view), detour);
        ASSERT_NE (view->XgetLinkModel(), nullptr);
        EXPECT_EQ (cornersOf (*view->XgetLinkModel()), detour);
        editor->XundoLastAction();
        morixtest::settle();
        ASSERT_EQ (editor->XgetNumLinkViews(), 1);
        auto* back = editor->XgetLinkViews().getFirst();
        EXPECT_EQ (back->XgetCornerCount(), 0);
        ASSERT_NE (back->XgetLinkModel(), nullptr);
        EXPECT_EQ (back->XgetLinkModel()->XgetBendCount(), 0);
        editor->XdeselectAll();
    }
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, a_detour_made_by_one_drag_past_the_edge_lies_on_the_edge)
{
    // The pointer's one step of the drag lies beyond the canvas: the new
    // corners are put on its edge, not outside it.
    struct Row
    {
        const char* name;
        juce::Point<int> step;
        juce::Point<int> corner;   // where the dragged corner (the third) lies
    };
    const Row rows[] = {
        { "top", { 30, -900 }, { 430, 0 } },
        { "bottom", { 30, 900 }, { 430, 700 } },
        { "left", { -900, -50 }, { 0, 290 } },
        { "right", { 900, -50 }, { 1000, 290 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        desktop.reset();
        window.reset();
        editor.reset();
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
        auto& a = module (100, 300);
        auto& b = module (700, 300);
        link (a, 0, b, 0);
        open();
        auto* view = editor->XgetLinkViews().getFirst();
        ASSERT_NE (view, nullptr);
        const int y = view->XgetStart().y;
        ASSERT_EQ (y, 340);
        dragThrough (*window, { 400, y }, { row.step });
        deliver();
        const std::vector<juce::Point<int>> detour { { 400, y }, { 400, row.corner.y }, row.corner, { row.corner.x, y } };
        EXPECT_EQ (cornersOf (*view), detour);
        ASSERT_NE (view->XgetLinkModel(), nullptr);
        EXPECT_EQ (cornersOf (*view->XgetLinkModel()), detour);
    }
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, a_saved_route_is_drawn_as_saved_and_undoing_a_move_of_its_view_gives_it_back_exactly)
{
    // A route saved with a project: its ends and corners need not lie where
    // the point views would put them now (the first corner's y is not the start's).
    auto& a = module (100, 100);
    auto& b = module (400, 300);
    auto* model = link (a, 0, b, 0);
    XLink::XRoute saved;
    saved.startX = 215;
    saved.startY = 133;
    saved.bendX[0] = 300;
    saved.bendY[0] = 150;
    saved.bendX[1] = 300;
    saved.bendY[1] = 330;
    saved.endX = 385;
    saved.endY = 330;
    saved.routingKind = 2;
    saved.bendCount = 2;
    saved.hasBends = true;
    model->XsetRoute (saved);
    const std::vector<juce::Point<int>> savedPoints { { 215, 133 }, { 300, 150 }, { 300, 330 }, { 385, 330 } };
    open();
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    morixtest::settle();
    ASSERT_EQ (routeOf (*lv), savedPoints);
    ASSERT_EQ (lv->XgetRouteKind(), 2);

    // The destination moved down and back by undo, then the source.
    for (auto* moved : { &b, &a })
    {
        auto* view = viewOf (*moved);
        editor->XguiComponentSelectRequestHandler (view);
        editor->XguiMoveStartHandler (view);
        editor->XguiMoveResizeHandler (view, 0, 100, 0, 0);
        deliver();
        editor->XguiMoveEndHandler (view);
        editor->XdeselectAll();
        ASSERT_NE (routeOf (*lv), savedPoints);
        editor->XundoLastAction();
        morixtest::settle();
        EXPECT_EQ (routeOf (*lv), savedPoints) << (moved == &b ? "destination" : "source");
        EXPECT_EQ (lv->XgetRouteKind(), 2);
        const auto inModel = model->XgetRoute();
        EXPECT_EQ (juce::Point<int> (inModel.startX, inModel.startY), savedPoints.front());
        EXPECT_EQ (juce::Point<int> (inModel.bendX[0], inModel.bendY[0]), savedPoints[1]);
        EXPECT_EQ (juce::Point<int> (inModel.endX, inModel.endY), savedPoints.back());
        EXPECT_EQ (inModel.routingKind, 2);
    }
    // Drawn where it runs again.
    EXPECT_EQ (editor->XfindLinkViewAt ({ 300, 250 }), lv);
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, links_look_as_their_routes_drawn_by_hand_straight_routed_selected_with_thumbs_and_tagged)
{
    // a to b straight; a to c with corners, selected with a thumb on each
    // corner; d to e broken into a tag.
    auto& a = module (100, 100);
    auto& b = module (400, 100);
    auto& c = module (400, 300);
    auto& d = module (100, 500);
    auto& e = module (600, 450);
    auto* straight = link (a, 0, b, 0);
    auto* bent = link (a, 1, c, 1);
    auto* tagged = link (d, 0, e, 0);
    open();
    editor->XsetTiledBackground (false, false);
    editor->XsetBackgroundColour (juce::Colours::white);
    auto* ls = linkViewOf (*straight);
    auto* lb = linkViewOf (*bent);
    auto* lt = linkViewOf (*tagged);
    ASSERT_NE (ls, nullptr);
    ASSERT_NE (lb, nullptr);
    ASSERT_NE (lt, nullptr);
    ASSERT_EQ (ls->XgetCornerCount(), 0);
    ASSERT_GT (lb->XgetCornerCount(), 0);

    tagged->XsetLinkTag (true, "MAIN");
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return lt->XisTagMode(); }, 2000));
    ASSERT_NE (lt->XgetTagLabel (0), nullptr);
    ASSERT_NE (lt->XgetTagLabel (1), nullptr);

    lb->XselectIfInRectangle (juce::Rectangle<int>::leftTopRightBottom (0, 0, 1000, 700), false);
    ASSERT_TRUE (lb->XisSelected());
    std::vector<juce::Component*> thumbs;
    for (int i = 0; i < lb->XgetCornerCount(); ++i)
    {
        auto* thumb = lb->XgetThumb (i);
        ASSERT_NE (thumb, nullptr) << i;
        ASSERT_TRUE (thumb->isVisible()) << i;
        thumbs.push_back (thumb);
    }

    const auto draw = [this] {
        juce::Image image (juce::Image::ARGB, 1000, 700, true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        return image;
    };
    // The editor with neither its link layer nor the thumbs (the tag labels
    // lie below the layer, as the views do); then, in the order the links
    // came, each route stroked black and 1 pixel wide as the framework rounds
    // its polyline, the tag as its two 10-pixel stubs; then each thumb on top
    // as the red 8-pixel square centred on its corner.
    const auto byHand = [&] {
        auto& layer = editor->XgetLinkLayer();
        layer.setVisible (false);
        for (auto* thumb : thumbs)
            thumb->setVisible (false);
        auto image = draw();
        layer.setVisible (true);
        for (auto* thumb : thumbs)
            thumb->setVisible (true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        for (auto* l : { ls, lb })
        {
            const auto route = routeOf (*l);
            juce::Path polyline;
            polyline.startNewSubPath (at (route[0]));
            for (size_t i = 1; i < route.size(); ++i)
                polyline.lineTo (at (route[i]));
            g.strokePath (polyline.createPathWithRoundedCorners (10.0f), juce::PathStrokeType (1.0f));
        }
        juce::Path stubs;
        const auto s = at (lt->XgetStart()), t = at (lt->XgetEnd());
        stubs.startNewSubPath (s);
        stubs.lineTo (s + juce::Point<float> (10.0f, 0.0f));
        stubs.startNewSubPath (t - juce::Point<float> (10.0f, 0.0f));
        stubs.lineTo (t);
        g.strokePath (stubs, juce::PathStrokeType (1.0f));
        g.setColour (juce::Colour (XViewPalette::XTHUMB));
        for (int i = 0; i < lb->XgetCornerCount(); ++i)
            g.fillRect (juce::Rectangle<int> (8, 8).withCentre (lb->XgetCorner (i)));
        return image;
    };
    const auto differingPixels = [] (const juce::Image& x, const juce::Image& y) {
        const juce::Image::BitmapData one (x, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData other (y, juce::Image::BitmapData::readOnly);
        int differing = 0;
        for (int py = 0; py < x.getHeight(); ++py)
            for (int px = 0; px < x.getWidth(); ++px)
                differing += one.getPixelColour (px, py) != other.getPixelColour (px, py) ? 1 : 0;
        return differing;
    };

    const auto shown = draw();
    EXPECT_EQ (differingPixels (shown, byHand()), 0);
    // The links are in the picture at all: without the layer it differs.
    auto& layer = editor->XgetLinkLayer();
    layer.setVisible (false);
    EXPECT_GT (differingPixels (shown, draw()), 100);
    layer.setVisible (true);

    // Deselected, the thumbs go from both; the tag comes back as a wire.
    editor->XdeselectAll();
    for (auto* thumb : thumbs)
        EXPECT_FALSE (thumb->isShowing());
    thumbs.clear();
    tagged->XsetLinkTag (false, {});
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! lt->XisTagMode(); }, 2000));
    EXPECT_EQ (lt->XgetTagLabel (0), nullptr);
    const auto untagged = draw();
    EXPECT_GT (differingPixels (untagged, shown), 0);
    // Now a wire like the others: drawn by hand as they are.
    layer.setVisible (false);
    auto expected = draw();
    layer.setVisible (true);
    {
        juce::Graphics g (expected);
        g.setColour (juce::Colours::black);
        for (auto* l : { ls, lb, lt })
        {
            const auto route = routeOf (*l);
            juce::Path polyline;
            polyline.startNewSubPath (at (route[0]));
            for (size_t i = 1; i < route.size(); ++i)
                polyline.lineTo (at (route[i]));
            g.strokePath (polyline.createPathWithRoundedCorners (10.0f), juce::PathStrokeType (1.0f));
        }
    }
    EXPECT_EQ (differingPixels (untagged, expected), 0);
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, delete_chosen_from_the_menu_of_a_right_pressed_link_deletes_it_and_a_choice_left_by_a_gone_link_does_nothing)
{
    auto& a = module (100, 100);
    auto& b = module (400, 100);
    auto& c = module (400, 400);
    auto* first = link (a, 0, b, 0);
    auto* second = link (a, 1, c, 1);
    open();
    auto* lvFirst = linkViewOf (*first);
    auto* lvSecond = linkViewOf (*second);
    ASSERT_NE (lvFirst, nullptr);
    ASSERT_NE (lvSecond, nullptr);
    const auto onFirst = middleOfFirstSegment (*lvFirst);
    ASSERT_EQ (editor->XfindLinkViewAt (onFirst), lvFirst);

    // The menu of an editing editor's wire: the tag item, a separator, Delete.
    const auto chooseDelete = [] {
        auto* menu = juce::Component::getCurrentlyModalComponent();
        if (menu == nullptr)
            return false;
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        return true;
    };
    peermouse::pressDragRelease (*window, at (onFirst), {}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (editor->XgetSelectedLinks(), juce::Array<XGUILink*> { lvFirst });
    ASSERT_TRUE (chooseDelete());
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return editor->XgetNumLinkViews() == 1; }, 2000));
    EXPECT_EQ (editor->XgetLinkViews(), juce::Array<XGUILink*> { lvSecond });
    EXPECT_TRUE (a.XgetOutputPoint (0)->XgetOutputLinks().isEmpty());
    EXPECT_EQ (editor->XfindLinkViewAt (onFirst), nullptr);

    // The second link's menu is open when the link is deleted by other
    // means; another link selected meanwhile is not deleted by the late choice.
    auto* third = link (a, 0, b, 0);
    morixtest::settle();
    auto* lvThird = linkViewOf (*third);
    ASSERT_NE (lvThird, nullptr);
    const auto onSecond = middleOfFirstSegment (*lvSecond);
    ASSERT_EQ (editor->XfindLinkViewAt (onSecond), lvSecond);
    peermouse::clock() += 1000;
    peermouse::pressDragRelease (*window, at (onSecond), {}, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ (editor->XgetSelectedLinks(), juce::Array<XGUILink*> { lvSecond });
    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
    editor->XdeleteSelection();
    morixtest::settle();
    ASSERT_EQ (editor->XgetLinkViews(), juce::Array<XGUILink*> { lvThird });
    editor->XguiLinkSelectRequestHandler (lvThird);
    ASSERT_TRUE (chooseDelete());
    morixtest::runMessageLoopFor (200);
    EXPECT_EQ (editor->XgetLinkViews(), juce::Array<XGUILink*> { lvThird });
    EXPECT_EQ (editor->XgetSelectedLinks(), juce::Array<XGUILink*> { lvThird });
    EXPECT_EQ (a.XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, the_pointer_over_a_link_shows_what_a_drag_would_do_and_a_bend_thumb_drags_its_corner)
{
    // The destination lies left of and above the source: four corners.
    auto& a = module (500, 450);
    auto& b = module (100, 20);
    auto* model = link (a, 0, b, 0);
    open();
    document->XclearUndoBuffer();
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    const auto before = cornersOf (*lv);
    ASSERT_EQ (before, (std::vector<juce::Point<int>> { { 630, 490 }, { 630, 440 }, { 80, 440 }, { 80, 60 } }));
    auto& layer = editor->XgetLinkLayer();
    const juce::MouseCursor move (juce::MouseCursor::UpDownLeftRightResizeCursor), arrow (juce::MouseCursor::NormalCursor);
    ASSERT_NE (XgetCopyingCursor(), nullptr);

    // The pointer moved over the editor through the display: the layer is
    // under it on the link and shows the cursor the link chose there.
    struct Row { const char* name; juce::Point<int> at; juce::MouseCursor expected; };
    const Row rows[] = {
        { "on a corner", before[1], move },
        { "3 pixels from a corner", before[2] + juce::Point<int> (3, -3), move },
        { "on a segment away from corners and ends", { 350, 440 }, XgetCopyingCursor()->cursor },
        { "on the segment next to the end", lv->XgetEnd() + juce::Point<int> (3, 0), arrow },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        peermouse::send (*window, at (row.at), {});
        morixtest::settle();
        ASSERT_EQ (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &layer);
        EXPECT_TRUE (layer.getMouseCursor() == row.expected);
    }

    // A press on the inner corner selects it and shows its thumb there.
    peermouse::clock() += 1000;
    peermouse::pressDragRelease (*window, at (before[1]));
    deliver();
    ASSERT_TRUE (lv->XisCornerSelected (1));
    auto* thumb = lv->XgetThumb (1);
    ASSERT_NE (thumb, nullptr);
    ASSERT_TRUE (thumb->isShowing());
    EXPECT_EQ (thumb->getBounds(), juce::Rectangle<int> (8, 8).withCentre (before[1]));
    ASSERT_EQ (window->getComponentAt (before[1]), thumb);

    // The thumb dragged up and left: its corner and the corners sharing its
    // segments follow, in the view and the model; the thumb goes along.
    dragThrough (*window, before[1], { { -20, -20 }, { -60, -60 }, { -100, -100 } });
    deliver();
    EXPECT_FALSE (XGUILink::XisThumbDragActive());
    const std::vector<juce::Point<int>> moved { { 530, 490 }, { 530, 340 }, { 80, 340 }, { 80, 60 } };
    EXPECT_EQ (cornersOf (*lv), moved);
    EXPECT_EQ (cornersOf (*model), moved);
    ASSERT_EQ (lv->XgetThumb (1), thumb);
    EXPECT_EQ (thumb->getBounds(), juce::Rectangle<int> (8, 8).withCentre (moved[1]));
    EXPECT_EQ (editor->XfindLinkViewAt ({ 300, 340 }), lv);
    EXPECT_EQ (editor->XfindLinkViewAt ({ 300, 440 }), nullptr);
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, links_changed_while_repaints_are_held_are_repainted_at_the_last_release_together_when_close_apart_when_far)
{
    // Two links near each other at the top left, one far off at the bottom right.
    auto& a = module (50, 50);
    auto& b = module (300, 50);
    auto& c = module (50, 200);
    auto& d = module (300, 200);
    auto& e = module (600, 450);
    auto& f = module (850, 450);
    auto* near1 = link (a, 0, b, 0);
    auto* near2 = link (c, 0, d, 0);
    auto* far = link (e, 0, f, 0);
    open();
    const std::array<XGUILink*, 3> views { linkViewOf (*near1), linkViewOf (*near2), linkViewOf (*far) };
    for (auto* v : views)
        ASSERT_NE (v, nullptr);
    morixtest::settle();
    auto& layer = editor->XgetEditorLinkLayer();

    const auto covered = [] (const std::vector<juce::Rectangle<int>>& areas, juce::Rectangle<int> r) {
        return std::any_of (areas.begin(), areas.end(), [r] (juce::Rectangle<int> area) { return area.contains (r); });
    };
    // The destination views moved 100 down behind the links' backs, each
    // link then refreshed while held; the drawn areas before and after.
    const auto moveAndRefresh = [&] (std::initializer_list<int> which, int dy) {
        std::vector<std::pair<juce::Rectangle<int>, juce::Rectangle<int>>> moved;
        XGUIConnectivityComponent* destinations[] { viewOf (b), viewOf (d), viewOf (f) };
        for (int i : which)
        {
            auto* v = destinations[i];
            auto* l = views[(size_t) i];
            const auto was = l->XgetDrawnBounds();
            v->XsetComponentPosition (v->XgetComponentX(), v->XgetComponentY() + dy);
            l->XrefreshDisplay();
            moved.push_back ({ was, l->XgetDrawnBounds() });
        }
        return moved;
    };

    struct Case
    {
        const char* what;
        std::initializer_list<int> links;
        bool oneArea;
    };
    for (const auto& c : { Case { "two close links", { 0, 1 }, true }, Case { "a close and a far link", { 0, 2 }, false } })
    {
        SCOPED_TRACE (c.what);
        std::vector<juce::Rectangle<int>> areas;
        editor->setCachedComponentImage (new RepaintRecorder (areas));
        // Taking the recorder on invalidates the whole editor.
        areas.clear();
        layer.XholdRepaints();
        layer.XholdRepaints();
        const auto moved = moveAndRefresh (c.links, 100);
        layer.XreleaseRepaints();
        // Nothing of the links is repainted before the last hold is let go.
        for (const auto& [was, is] : moved)
        {
            ASSERT_NE (was, is);
            EXPECT_FALSE (covered (areas, was)) << was.toString();
            EXPECT_FALSE (covered (areas, is)) << is.toString();
        }
        layer.XreleaseRepaints();
        editor->setCachedComponentImage (nullptr);
        for (const auto& [was, is] : moved)
        {
            EXPECT_TRUE (covered (areas, was)) << was.toString();
            EXPECT_TRUE (covered (areas, is)) << is.toString();
        }
        // Close links are repainted in one area; a far one apart, so the
        // editor between them (the middle of the canvas) is not repainted.
        if (c.oneArea)
            EXPECT_TRUE (covered (areas, moved[0].first.getUnion (moved[1].second)));
        else
            EXPECT_FALSE (covered (areas, { 450, 350, 10, 10 }));
        moveAndRefresh (c.links, -100);
    }

    // Without a hold each change is repainted at once.
    std::vector<juce::Rectangle<int>> areas;
    editor->setCachedComponentImage (new RepaintRecorder (areas));
    areas.clear();
    const auto moved = moveAndRefresh ({ 2 }, 100);
    EXPECT_TRUE (covered (areas, moved[0].first));
    EXPECT_TRUE (covered (areas, moved[0].second));
    editor->setCachedComponentImage (nullptr);
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorLinkLayer, a_link_moved_step_by_step_over_cell_lines_is_found_along_its_route_after_every_step_and_nowhere_it_left)
{
    // The layer files a link under the 128-pixel cells its area meets and
    // files it again only when that changes: each run of steps moves one
    // view so that one side of the link's area after another crosses cell
    // lines, both ways.
    auto& a = module (100, 100);
    auto& b = module (400, 100);
    auto* model = link (a, 0, b, 0);
    open();
    auto* lv = linkViewOf (*model);
    ASSERT_NE (lv, nullptr);
    struct Run
    {
        bool source;
        int dx, dy, steps;
    };
    const Run runs[] = {
        { false, 0, 20, 8 },   // the end down: the bottom side
        { false, 20, 0, 7 },   // the end right: the right side
        { true, 0, 20, 9 },    // the start down: the top side, once the start is the lower end
        { true, -20, 0, 5 },   // the start left: the left side
        { false, -20, -20, 7 },
        { true, 20, -20, 9 },
        { false, 0, 30, 6 },
    };
    int step = 0;
    for (const auto& run : runs)
        for (int i = 0; i < run.steps; ++i)
        {
            SCOPED_TRACE ("step " + std::to_string (++step));
            auto* view = viewOf (run.source ? a : b);
            const auto before = routeOf (*lv);
            editor->XguiComponentSelectRequestHandler (view);
            editor->XguiMoveStartHandler (view);
            editor->XguiMoveResizeHandler (view, run.dx, run.dy, 0, 0);
            deliver();
            editor->XguiMoveEndHandler (view);
            editor->XdeselectAll();
            const auto after = routeOf (*lv);
            ASSERT_NE (after, before);
            for (auto p : pointsAlong (*lv))
                ASSERT_EQ (editor->XfindLinkViewAt (p), lv) << p.toString();
            for (size_t k = 1; k < before.size(); ++k)
            {
                const auto from = before[k - 1], to = before[k];
                const int n = juce::jmax (std::abs (to.x - from.x), std::abs (to.y - from.y)) / 5;
                for (int s = 0; s <= n; ++s)
                {
                    const auto p = n == 0 ? from : from + (to - from) * s / n;
                    if (! nearRoute (after, p, 6))
                        ASSERT_EQ (editor->XfindLinkViewAt (p), nullptr) << p.toString();
                }
            }
        }
    EXPECT_TRUE (errors().empty());
}

// Views dragged by small steps back and forth over the edges of the layer's
// 128-pixel cells, and then further, as a drag goes: at every step each
// point near a link finds the link that a search of every link held gives
// (the topmost whose area and own hit test take the point, or none), and
// the layer draws every small piece of the canvas as every link drawn in
// order over it does. The layer keeps a link filed under a cell it just
// left; a link missing from a cell it runs through is neither found nor
// drawn there.
TEST_F (EditorLinkLayer, links_dragged_back_and_forth_over_cell_edges_are_found_and_drawn_as_a_search_of_every_link_gives)
{
    document->XsetContainerSize (1200, 800);
    // Two rows of modules, each linked to its right neighbour (outputs 0
    // and 1), the first of the top row to the one below it and the last of
    // each row back to the first: their links lie across cell edges, some
    // straight, some with two corners and some with four.
    std::vector<TestModule*> modules;
    for (int i = 0; i < 8; ++i)
        modules.push_back (&module (40 + (i % 4) * 280, 90 + (i / 4) * 230));
    for (int i = 0; i < 8; ++i)
        if (i % 4 != 3)
            for (int k = 0; k < 2; ++k)
                link (*modules[(size_t) i], k, *modules[(size_t) i + 1], k);
    link (*modules[0], 1, *modules[4], 0);
    link (*modules[3], 0, *modules[0], 0);
    link (*modules[7], 1, *modules[4], 1);
    open (false);
    ASSERT_EQ (editor->XgetNumLinkViews(), 15);
    auto& layer = editor->XgetEditorLinkLayer();

    const auto searched = [&] (juce::Point<int> p) -> XGUILink* {
        const auto held = layer.XgetLinks();
        for (int i = held.size(); --i >= 0;)
            if (auto* l = held[i]; l->XisVisible() && l->XgetDrawnBounds().contains (p) && l->XhitTestOnCanvas (p.x, p.y))
                return l;
        return nullptr;
    };
    const auto drawnBy = [&] (bool layerItself) {
        juce::Image image (juce::Image::ARGB, 1200, 800, true);
        juce::Graphics g (image);
        for (int y = 0; y < 800; y += 50)
            for (int x = 0; x < 1200; x += 50)
            {
                const juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (x, y, 50, 50);
                if (layerItself)
                    layer.paint (g);
                else
                    for (auto* l : layer.XgetLinks())
                        if (l->XisVisible())
                            l->XpaintOnCanvas (g);
            }
        return image;
    };
    const auto sameImages = [] (const juce::Image& x, const juce::Image& y) {
        const juce::Image::BitmapData one (x, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData other (y, juce::Image::BitmapData::readOnly);
        int differing = 0;
        for (int py = 0; py < x.getHeight(); ++py)
            differing += std::memcmp (one.getLinePointer (py), other.getLinePointer (py), (size_t) one.lineStride) != 0 ? 1 : 0;
        return differing == 0;
    };
    const auto check = [&] (const std::string& when) {
        int compared = 0, found = 0;
        for (auto* l : layer.XgetLinks())
        {
            const auto area = l->XgetDrawnBounds().expanded (4);
            for (int y = area.getY(); y < area.getBottom(); y += 3)
                for (int x = area.getX(); x < area.getRight(); x += 3)
                {
                    const juce::Point<int> p (x, y);
                    auto* expected = searched (p);
                    ++compared;
                    found += expected != nullptr ? 1 : 0;
                    ASSERT_EQ (layer.XfindLinkAt (p), expected) << when << " at " << p.toString();
                }
        }
        EXPECT_GT (found, 1000) << when;
        EXPECT_GT (compared, found) << when;
        EXPECT_TRUE (sameImages (drawnBy (true), drawnBy (false))) << when;
    };
    check ("opened");

    // The modules of the first and third columns, dragged.
    for (int i : { 0, 2, 4, 6 })
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (*modules[(size_t) i]));
    auto* pressed = viewOf (*modules[0]);
    editor->XguiMoveStartHandler (pressed);
    for (int dy : { 10, 0, 10, 0, -10, 0, 30, 20, 160, 150, 160, 0, -60, -50, -60, 10 })
    {
        editor->XguiMoveResizeHandler (pressed, 0, dy, 0, 0);
        deliver();
        check ("dragged by " + std::to_string (dy));
    }
    editor->XguiMoveEndHandler (pressed);
    ASSERT_EQ (pressed->getY(), 100);
    check ("released");

    // Two modules deleted: their links go from every cell they were filed
    // under, the ones beside their areas too (an entry left there would
    // name a deleted link).
    editor->XdeselectAll();
    for (int i : { 1, 6 })
        editor->XguiComponentMultipleSelectRequestHandler (viewOf (*modules[(size_t) i]));
    editor->XdeleteSelection();
    morixtest::settle();
    ASSERT_EQ (editor->XgetNumLinkViews(), 15 - 4 - 4);
    check ("after the deletions");
    EXPECT_TRUE (errors().empty());
}

// A page opened with its links (taken in under a filing hold, their ends
// found among the views just made, filed together once routed) against the
// same design whose links were drawn one by one on the open page: routes,
// drawing order, the link found at every point of the canvas, the picture
// and the areas repainted agree. The design has links of one cell, links
// crossing the whole canvas both ways (dozens of cells each) and a cell
// that a start shared by thirty-six links fills beyond twice the room a
// cell first takes.
TEST_F (EditorLinkLayer, a_page_opened_with_its_links_finds_and_draws_them_as_when_they_were_drawn_one_by_one)
{
    constexpr int width = 2000, height = 1400;
    struct Wire
    {
        int from, output, to, input;
    };
    // 5 x 4 modules; each to its right neighbour, the last of each row to
    // the first of the next, the last back to the first, and the first to
    // the second input of eighteen others twice over (two outputs).
    std::vector<Wire> wires;
    constexpr int columns = 5, count = 20;
    for (int i = 0; i + 1 < count; ++i)
        wires.push_back ({ i, 0, i + 1, 0 });
    wires.push_back ({ count - 1, 1, 0, 1 });
    for (int i = 2; i < count; ++i)
        wires.push_back ({ 0, 1, i, 1 });
    // Drawn in the order an opening takes them: by source view, then output.
    std::stable_sort (wires.begin(), wires.end(),
                      [] (const Wire& a, const Wire& b) { return a.from != b.from ? a.from < b.from : a.output < b.output; });
    const auto makeModules = [this] {
        std::vector<TestModule*> made;
        for (int i = 0; i < count; ++i)
            made.push_back (&module (60 + (i % columns) * 380, 60 + (i / columns) * 330));
        return made;
    };
    struct Seen
    {
        std::vector<std::vector<juce::Point<int>>> routes;   // in drawing order
        std::vector<int> found;                               // the wire found at each probe, -1 none
        juce::Image picture;
        std::vector<juce::Rectangle<int>> drawnAreas;         // of every wire, in drawing order
        std::vector<juce::Rectangle<int>> repainted;
    };
    const auto look = [this] (const std::vector<XLink*>& models, std::vector<juce::Rectangle<int>> repainted) {
        Seen seen;
        std::map<const XGUILink*, int> wireOf;
        for (size_t w = 0; w < models.size(); ++w)
            if (auto* view = linkViewOf (*models[w]))
                wireOf[view] = (int) w;
        for (auto* view : editor->XgetLinkViews())
        {
            seen.routes.push_back (routeOf (*view));
            seen.drawnAreas.push_back (view->XgetDrawnBounds());
        }
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 3)
            {
                auto* found = editor->XfindLinkViewAt ({ x, y });
                seen.found.push_back (found == nullptr ? -1 : wireOf.at (found));
            }
        seen.picture = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (seen.picture);
        editor->XgetLinkLayer().paintEntireComponent (g, true);
        seen.repainted = std::move (repainted);
        return seen;
    };

    // Drawn one by one on an open page.
    document->XsetContainerSize (width, height);
    auto drawnModules = makeModules();
    open (false);
    std::vector<XLink*> drawn;
    for (const auto& w : wires)
        drawn.push_back (link (*drawnModules[(size_t) w.from], w.output, *drawnModules[(size_t) w.to], w.input));
    ASSERT_EQ (editor->XgetNumLinkViews(), (int) wires.size());
    const auto one = look (drawn, {});
    editor.reset();

    // The same design opened with its links, the layer's repaints recorded.
    document = std::make_unique<TestDocument>();
    document->XsetContainerSize (width, height);
    auto openedModules = makeModules();
    std::vector<XLink*> opened;
    for (const auto& w : wires)
        opened.push_back (link (*openedModules[(size_t) w.from], w.output, *openedModules[(size_t) w.to], w.input));
    // Sized first (as the hosting panel may have it), so that what the
    // opening repaints lies on the layer.
    std::vector<juce::Rectangle<int>> repaints;
    editor = std::make_unique<TestEditor> (document.get());
    editor->setBounds (0, 0, width, height);
    editor->XsetEditable (true);
    editor->XsetEditingFlag (true);
    editor->XsetDisplayMode (0);
    editor->XgetLinkLayer().setCachedComponentImage (new RepaintRecorder (repaints));
    repaints.clear();   // the recorder's own arrival repaints everything
    editor->XinstantiateContainerGUIComponent();
    const auto repaintedByOpening = repaints;
    ASSERT_EQ (editor->XgetNumLinkViews(), (int) wires.size());
    const auto all = look (opened, repaintedByOpening);

    EXPECT_EQ (all.routes, one.routes);
    EXPECT_EQ (all.drawnAreas, one.drawnAreas);
    ASSERT_EQ (all.found.size(), one.found.size());
    int differ = 0, hits = 0;
    for (size_t i = 0; i < all.found.size(); ++i)
    {
        differ += all.found[i] != one.found[i] ? 1 : 0;
        hits += all.found[i] >= 0 ? 1 : 0;
    }
    EXPECT_EQ (differ, 0);
    EXPECT_GT (hits, 1000);
    int rowsDiffering = 0, rowsDrawn = 0;
    {
        const juce::Image::BitmapData a (all.picture, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (one.picture, juce::Image::BitmapData::readOnly);
        const std::vector<juce::uint8> blank ((size_t) a.lineStride, 0);
        for (int y = 0; y < height; ++y)
        {
            rowsDiffering += std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) a.lineStride) != 0 ? 1 : 0;
            rowsDrawn += std::memcmp (a.getLinePointer (y), blank.data(), (size_t) a.lineStride) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ (rowsDiffering, 0);
    EXPECT_GT (rowsDrawn, 100);
    // Every link of the opened page was repainted where it is drawn.
    for (const auto& area : all.drawnAreas)
    {
        juce::RectangleList<int> cover;
        for (const auto& r : all.repainted)
            cover.add (r);
        EXPECT_TRUE (cover.containsRectangle (area)) << area.toString();
    }
    // A link selected after the opening shows its bend thumbs, as one drawn on the page does.
    XGUILink* bent = nullptr;
    for (auto* view : editor->XgetLinkViews())
        if (bent == nullptr && view->XgetCornerCount() >= 2)
            bent = view;
    ASSERT_NE (bent, nullptr);
    editor->XguiLinkSelectRequestHandler (bent);
    for (int i = 0; i < bent->XgetCornerCount(); ++i)
        EXPECT_NE (bent->XgetThumb (i), nullptr) << i;
    EXPECT_TRUE (errors().empty());
}
