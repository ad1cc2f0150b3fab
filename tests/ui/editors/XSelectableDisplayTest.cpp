// The editor canvas: views of the container's children, the selection and
// its requests (and the selection lists they fill), the rubber band through
// the window's peer, undo as a bulk change, zoom, presets and the background.
#include "EditorFixture.h"
#include "ui/editors/XViewSelection.h"
#include <algorithm>
#include <random>
#include <vector>

using namespace editortest;

namespace
{
    using EditorCanvas = EditorFixture;
    constexpr int kHalvorinDSPDeviceId = 700300;

    // Saves a drawing beside the test binary, in "screenshots".
    void saveScreenshot (const juce::Image& image, const juce::String& name)
    {
        auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getParentDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
        out.getParentDirectory().createDirectory();
        out.deleteFile();
        juce::FileOutputStream stream (out);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    juce::Array<XGUISizableComponent*> selectionOf (const XSelectableDisplay& d) { return d.XgetSelectedComponents(); }

    int countThumbs (const juce::Component& canvas)
    {
        int n = 0;
        for (auto* child : canvas.getChildren())
            n += dynamic_cast<XGUIThumb*> (child) != nullptr ? 1 : 0;
        return n;
    }
}

TEST_F (EditorCanvas, views_follow_the_display_order_and_a_gap_hides_no_later_child)
{
    auto& a = module (10, 10);
    auto& b = module (200, 10);
    auto& c = module (400, 10);
    // A file may carry a gap: orders 0, 2, 5.
    a.XsetDisplayOrder (5);
    b.XsetDisplayOrder (0);
    c.XsetDisplayOrder (2);
    open (false);

    auto* va = viewOf (a);
    auto* vb = viewOf (b);
    auto* vc = viewOf (c);
    ASSERT_NE (va, nullptr);
    ASSERT_NE (vb, nullptr);
    ASSERT_NE (vc, nullptr);
    // Stacked as ordered: b at the back, a in front.
    EXPECT_LT (editor->getIndexOfChildComponent (vb), editor->getIndexOfChildComponent (vc));
    EXPECT_LT (editor->getIndexOfChildComponent (vc), editor->getIndexOfChildComponent (va));
    // The design itself is unchanged.
    EXPECT_EQ (a.XgetDisplayOrder(), 5);
    EXPECT_EQ (vb->getBounds(), juce::Rectangle<int> (200, 10, 100, 80));
}

TEST_F (EditorCanvas, a_child_without_view_id_gets_no_view_and_a_small_one_is_raised_to_the_minimum)
{
    auto& hidden = module (10, 10);
    hidden.XsetViewTypeID (XBaseObject::XOBJECT_ID_NONE);
    auto& tiny = module (200, 10, 2, 3);
    auto& notAView = module (400, 10);
    notAView.XsetViewTypeID (80000);   // a point model: not a view, deleted at once
    open (false);

    EXPECT_EQ (viewOf (hidden), nullptr);
    EXPECT_EQ (editor->XgetViewOfComponent (notAView.XgetComponentID()), nullptr);
    auto* small = viewOf (tiny);
    ASSERT_NE (small, nullptr);
    EXPECT_GE (small->getWidth(), small->XgetMinimumWidth());
    EXPECT_GE (small->getHeight(), small->XgetMinimumHeight());
    EXPECT_EQ (editor->XgetNumChildren(), 1);
}

TEST_F (EditorCanvas, links_of_the_design_are_re_connected_as_views)
{
    auto& a = module (10, 10);
    auto& b = module (300, 10);
    auto* model = link (a, 0, b, 1);
    ASSERT_NE (model, nullptr);
    open (false);

    auto* view = linkViewOf (*model);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->XgetSourceView(), viewOf (a));
    EXPECT_EQ (view->XgetDestinationView(), viewOf (b));
    EXPECT_TRUE (view->XisVisible());
}

// A closing editor deletes its link views without detaching them one by
// one: each link view goes once (the weak references empty), whichever of
// its two views goes first (the links run both ways round a ring, and one
// view links to itself), nothing of the closed editor is read after it went
// (the sanitizer build), and the design keeps its links and routes, which a
// new editor shows again, each at both its ends.
TEST_F (EditorCanvas, a_closing_editor_deletes_every_link_view_once_and_leaves_the_design_as_it_was)
{
    auto& a = module (10, 10);
    auto& b = module (300, 10);
    auto& c = module (300, 300);
    std::vector<XLink*> models { link (a, 0, b, 0), link (b, 1, c, 0), link (c, 0, a, 1), link (c, 1, b, 1), link (a, 1, a, 0) };
    for (auto* model : models)
        ASSERT_NE (model, nullptr);
    open (true);
    ASSERT_EQ (numLinkViews(), (int) models.size());
    std::vector<juce::WeakReference<XGUILink>> views;
    std::vector<XLink::XRoute> routes;
    for (auto* model : models)
    {
        views.emplace_back (linkViewOf (*model));
        ASSERT_NE (views.back().get(), nullptr);
        routes.push_back (model->XgetRoute());
    }

    window->removeChildComponent (editor.get());
    editor.reset();

    for (auto& view : views)
        EXPECT_EQ (view.get(), nullptr);
    for (size_t i = 0; i < models.size(); ++i)
    {
        const auto route = models[i]->XgetRoute();
        EXPECT_EQ (route.startX, routes[i].startX);
        EXPECT_EQ (route.startY, routes[i].startY);
        EXPECT_EQ (route.endX, routes[i].endX);
        EXPECT_EQ (route.endY, routes[i].endY);
        EXPECT_EQ (route.bendCount, routes[i].bendCount);
    }
    EXPECT_EQ (a.XgetOutputPoint (1)->XgetOutputLinks().getFirst(), models[4]);
    EXPECT_EQ (b.XgetOutputPoint (1)->XgetOutputLinks().getFirst(), models[1]);

    open (false);
    ASSERT_EQ (numLinkViews(), (int) models.size());
    for (auto* model : models)
    {
        auto* view = linkViewOf (*model);
        ASSERT_NE (view, nullptr);
        auto* destination = view->XgetDestinationView();
        ASSERT_NE (destination, nullptr);
        auto* point = destination->XgetInputPointView (view->XgetDestinationIndex());
        ASSERT_NE (point, nullptr);
        EXPECT_EQ (point->XgetInputLink(), view);
        auto* source = view->XgetSourceView();
        ASSERT_NE (source, nullptr);
        EXPECT_TRUE (source->XgetOutputPointView (view->XgetSourceIndex())->XgetOutputLinks().contains (view));
    }
}

// A closing editor deletes each view of its page once, wherever the view
// lies among the editor's components: in the order of the page, brought to
// the front (out of that order), selected with its thumbs on the editor,
// held in the middle of a drag, or taken off the editor's components while
// the page still holds it. Every model it showed is left without a listener
// (a view not deleted would still be one), nothing is deleted twice (the
// sanitizer build), and the design keeps its links.
TEST_F (EditorCanvas, a_closing_editor_deletes_each_view_once_wherever_it_lies_among_its_components)
{
    enum class Case { inOrder, broughtToFront, selected, dragged, offTheComponents };
    const std::pair<Case, const char*> cases[] { { Case::inOrder, "in order" },
                                                 { Case::broughtToFront, "brought to front" },
                                                 { Case::selected, "selected" },
                                                 { Case::dragged, "dragged" },
                                                 { Case::offTheComponents, "off the components" } };
    for (const auto& [what, name] : cases)
    {
        desktop.reset();
        window.reset();
        editor.reset();
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
        std::vector<TestModule*> modules;
        for (int i = 0; i < 6; ++i)
            modules.push_back (&module (20 + (i % 3) * 300, 20 + (i / 3) * 300));
        std::vector<XLink*> links;
        for (int i = 0; i < 6; ++i)
        {
            links.push_back (link (*modules[(size_t) i], 0, *modules[(size_t) (i + 1) % 6], 0));
            links.push_back (link (*modules[(size_t) i], 1, *modules[(size_t) (i + 3) % 6], 1));
        }
        open (true);
        ASSERT_EQ (numLinkViews(), 12) << name;

        // The middle views of the page are the ones out of the ordinary.
        std::vector<TestModuleView*> odd { viewOf (*modules[2]), viewOf (*modules[3]) };
        switch (what)
        {
            case Case::inOrder:
                break;
            case Case::broughtToFront:
                for (auto* view : odd)
                    view->toFront (false);
                ASSERT_GT (editor->getIndexOfChildComponent (odd[0]), editor->getIndexOfChildComponent (viewOf (*modules[5])))
                    << name;
                break;
            case Case::selected:
                for (auto* view : odd)
                    editor->XguiComponentMultipleSelectRequestHandler (view);
                editor->XguiLinkMultipleSelectRequestHandler (linkViewOf (*links[4]));
                ASSERT_GT (countThumbs (*editor), 8) << name;
                break;
            case Case::dragged:
            {
                const auto from = centreOf (*odd[0]);
                peermouse::send (*window, from, {});
                peermouse::send (*window, from, peermouse::buttonMods (juce::ModifierKeys::leftButtonModifier));
                peermouse::send (*window, from + juce::Point<float> (40.0f, 30.0f),
                                 peermouse::buttonMods (juce::ModifierKeys::leftButtonModifier));
                morixtest::runMessageLoopFor (60);
                ASSERT_TRUE (odd[0]->XisSelected()) << name;
                break;
            }
            case Case::offTheComponents:
                for (auto* view : odd)
                    editor->removeChildComponent (view);
                break;
        }

        std::vector<juce::Component::SafePointer<juce::Component>> views;
        std::vector<XComponent*> models;
        for (auto* m : modules)
        {
            views.emplace_back (viewOf (*m));
            ASSERT_NE (views.back().getComponent(), nullptr) << name;
            models.push_back (m);
            for (int k = 0; k < 2; ++k)
            {
                models.push_back (m->XgetInputPoint (k));
                models.push_back (m->XgetOutputPoint (k));
            }
        }
        for (auto* l : links)
            models.push_back (l);
        for (auto* model : models)
            ASSERT_GT (model->XgetNumDestroyedListeners(), 0) << name;

        window->removeChildComponent (editor.get());
        editor.reset();
        if (what == Case::dragged)
            peermouse::send (*window, centreOf (*window), {});

        for (size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ (views[i].getComponent(), nullptr) << name << ", view " << i;
        for (size_t i = 0; i < models.size(); ++i)
            EXPECT_EQ (models[i]->XgetNumDestroyedListeners(), 0) << name << ", model " << i;
        // Nor does any model keep a view among its change listeners: a change
        // message sent by each reaches no freed view.
        for (auto* model : models)
            model->XsendChangeMessage();
        morixtest::runMessageLoopFor (30);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (modules[(size_t) i]->XgetOutputPoint (0)->XgetOutputLinks().getFirst(), links[(size_t) i * 2]) << name;

        open (false);
        EXPECT_EQ (numLinkViews(), 12) << name;
    }
}

// An opening page routes each link as if the links had been drawn one after
// the other in the order of their source views and points: a link takes the
// lanes beside its two views that the links routed before it hold, and none
// that a later link will hold. The page's links contend for lanes: two links
// arrive at the view on the left, one from a view before it and one from a
// view after it, and the two views on the right link to each other both ways.
TEST_F (EditorCanvas, an_opening_page_routes_each_link_as_the_links_drawn_in_the_order_of_their_sources)
{
    struct Wire
    {
        int from, output, to, input;
    };
    // In the order of the source views (0, 1, 2), then of their outputs.
    const std::vector<Wire> wires { { 0, 0, 1, 0 }, { 0, 1, 2, 0 }, { 1, 0, 2, 1 }, { 2, 0, 1, 1 }, { 2, 1, 0, 1 } };
    const auto makeModules = [this] {
        return std::vector<TestModule*> { &module (500, 100), &module (20, 300), &module (520, 420) };
    };
    const auto routesOf = [this] (const std::vector<XLink*>& links) {
        std::vector<juce::String> routes;
        for (auto* model : links)
        {
            auto* view = linkViewOf (*model);
            routes.push_back (view == nullptr ? juce::String ("(no view)") : view->XgetRoutePath().toString());
        }
        return routes;
    };

    // Drawn one by one on an open page.
    auto drawnModules = makeModules();
    open (false);
    std::vector<XLink*> drawn;
    for (const auto& w : wires)
        drawn.push_back (link (*drawnModules[(size_t) w.from], w.output, *drawnModules[(size_t) w.to], w.input));
    for (auto* model : drawn)
        ASSERT_NE (model, nullptr);
    const auto drawnRoutes = routesOf (drawn);
    editor.reset();

    // The same design, opened with its links.
    document = std::make_unique<TestDocument>();
    document->XsetContainerSize (1000, 700);
    auto openedModules = makeModules();
    std::vector<XLink*> opened;
    for (const auto& w : wires)
        opened.push_back (link (*openedModules[(size_t) w.from], w.output, *openedModules[(size_t) w.to], w.input));
    open (false);
    const auto openedRoutes = routesOf (opened);

    EXPECT_EQ (openedRoutes, drawnRoutes);
    // The lanes were contended: the two links arriving at the left view do not share one.
    auto* first = linkViewOf (*opened[0]);
    auto* second = linkViewOf (*opened[3]);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_GE (first->XgetCornerCount(), 2);
    ASSERT_GE (second->XgetCornerCount(), 2);
    EXPECT_NE (first->XgetCorner (first->XgetCornerCount() - 1).x, second->XgetCorner (second->XgetCornerCount() - 1).x);
    EXPECT_TRUE (errors().empty());
}

// An opening page takes the links onto the canvas in the order of their
// source views, whichever of their ends is made first: the first view links
// to a view made after it, the second to one made before it and to one that
// gets no view at all, and the third back to the second. Every link whose
// two ends have views is attached at its destination.
TEST_F (EditorCanvas, an_opening_page_takes_the_links_onto_the_canvas_in_the_order_of_their_sources)
{
    auto& first = module (10, 10);
    auto& second = module (300, 10);
    auto& third = module (600, 10);
    auto& unseen = module (300, 300);
    unseen.XsetViewTypeID (XBaseObject::XOBJECT_ID_NONE);
    auto* forward = link (first, 0, third, 0);
    auto* back = link (second, 0, first, 0);
    auto* nowhere = link (second, 1, unseen, 0);
    auto* last = link (third, 0, second, 1);
    for (auto* model : { forward, back, nowhere, last })
        ASSERT_NE (model, nullptr);
    open (false);

    std::vector<XGUILink*> views;
    for (auto* model : { forward, back, nowhere, last })
    {
        views.push_back (linkViewOf (*model));
        ASSERT_NE (views.back(), nullptr);
    }
    EXPECT_EQ (editor->XgetLinkViews(), (juce::Array<XGUILink*> { views[0], views[1], views[2], views[3] }));
    EXPECT_EQ (viewOf (third)->XgetInputPointView (0)->XgetInputLink(), views[0]);
    EXPECT_EQ (viewOf (first)->XgetInputPointView (0)->XgetInputLink(), views[1]);
    EXPECT_EQ (viewOf (second)->XgetInputPointView (1)->XgetInputLink(), views[3]);
    // The last one routed between its ends: out of the third view, round it
    // and into the second's lower input, on the grid of ten.
    int x = 0, y = 0;
    ASSERT_TRUE (viewOf (second)->XgetInputPointContainerPosition (1, x, y));
    EXPECT_EQ (views[3]->XgetEnd(), juce::Point<int> (x / 10 * 10, y / 10 * 10));
    EXPECT_EQ (views[3]->XgetCornerCount(), 4);
}

// An opening page attaches each link at its destination by the direction
// the destination point read when it was made: an in-out point takes it as
// an in-out destination link, a plain input as its input link.
TEST_F (EditorCanvas, an_opening_page_attaches_each_link_by_the_direction_of_its_destination_point)
{
    auto& a = module (10, 10);
    auto& b = module (300, 10);
    a.XgetInputPoint (1)->XsetDirection (XIO::XINOUT);
    b.XgetInputPoint (1)->XsetDirection (XIO::XINOUT);
    auto* inOut = a.XgetInputPoint (1)->XcreateNewInputAndOutputSourceLink (a.XgetComponentID(), 1, b.XgetComponentID(), 1);
    auto* plain = link (a, 0, b, 0);
    ASSERT_NE (inOut, nullptr);
    ASSERT_NE (plain, nullptr);
    open (false);

    auto* inOutView = linkViewOf (*inOut);
    auto* plainView = linkViewOf (*plain);
    ASSERT_NE (inOutView, nullptr);
    ASSERT_NE (plainView, nullptr);
    auto* inOutEnd = viewOf (b)->XgetInputPointView (1);
    auto* plainEnd = viewOf (b)->XgetInputPointView (0);
    EXPECT_EQ (inOutEnd->XgetInOutDestLinks(), juce::Array<XGUILink*> { inOutView });
    EXPECT_EQ (inOutEnd->XgetInputLink(), nullptr);
    EXPECT_EQ (plainEnd->XgetInputLink(), plainView);
    EXPECT_TRUE (plainEnd->XgetInOutDestLinks().isEmpty());
    EXPECT_EQ (viewOf (a)->XgetInputPointView (1)->XgetInOutSourceLinks(), juce::Array<XGUILink*> { inOutView });
    EXPECT_TRUE (errors().empty());
}

TEST_F (EditorCanvas, a_view_of_the_wrong_class_is_skipped_with_the_line_of_its_handler)
{
    auto& a = module (10, 10);
    auto& b = module (300, 10);
    auto* model = link (a, 0, b, 1);
    open (false);
    auto* moduleView = viewOf (a);
    auto* linkView = linkViewOf (*model);
    ASSERT_NE (linkView, nullptr);
    auto* pointView = moduleView->XgetInputPointView (0);

    struct Row { const char* handler; std::function<void()> call; };
    auto& d = *editor;
    const std::vector<Row> rows {
        { "XguiComponentDeSelectRequestHandler", [&] { d.XguiComponentDeSelectRequestHandler (linkView); } },
        { "XguiComponentMultipleSelectRequestHandler", [&] { d.XguiComponentMultipleSelectRequestHandler (linkView); } },
        { "XguiComponentToggleSelectRequestHandler", [&] { d.XguiComponentToggleSelectRequestHandler (pointView); } },
        { "XguiIODeSelectRequestHandler", [&] { d.XguiIODeSelectRequestHandler (moduleView); } },
        { "XguiIOMultipleSelectRequestHandler", [&] { d.XguiIOMultipleSelectRequestHandler (linkView); } },
        { "XguiIOToggleSelectRequestHandler", [&] { d.XguiIOToggleSelectRequestHandler (moduleView); } },
        { "XguiLinkDeSelectRequestHandler", [&] { d.XguiLinkDeSelectRequestHandler (moduleView); } },
        { "XguiLinkMultipleSelectRequestHandler", [&] { d.XguiLinkMultipleSelectRequestHandler (pointView); } },
        { "XguiLinkToggleSelectRequestHandler", [&] { d.XguiLinkToggleSelectRequestHandler (moduleView); } },
        { "XguiLinkStartEndSelectRequestHandler", [&] { d.XguiLinkStartEndSelectRequestHandler (moduleView); } },
        { "XguiLinkStartEndDeSelectRequestHandler", [&] { d.XguiLinkStartEndDeSelectRequestHandler (pointView); } },
    };
    for (const auto& row : rows)
    {
        log.clear();
        row.call();
        EXPECT_EQ (errors(), std::vector<std::string> { std::string ("XBaseEditor::") + row.handler
                                                        + ": Trying to handle non-GUI object. Skipped!" })
            << row.handler;
    }
    EXPECT_TRUE (d.XgetSelectedComponents().isEmpty());
    EXPECT_TRUE (d.XgetSelectedLinks().isEmpty());
    EXPECT_TRUE (d.XgetSelectedIOs().isEmpty());
    EXPECT_TRUE (d.XgetStartEndLinks().isEmpty());
    EXPECT_EQ (displayListener.selectionChanges, 0);
}

TEST_F (EditorCanvas, a_request_of_the_right_class_then_one_of_the_wrong_class_still_skips_the_second)
{
    // Each handler first takes a view of its own kind and then one of
    // another: what it found out about the first class says nothing of the
    // second.
    auto& a = module (10, 10);
    auto& b = module (300, 10);
    auto* model = link (a, 0, b, 1);
    open (false);
    auto* moduleView = viewOf (a);
    auto* linkView = linkViewOf (*model);
    ASSERT_NE (linkView, nullptr);
    auto* pointView = moduleView->XgetInputPointView (0);
    auto& d = *editor;

    struct Row
    {
        const char* handler;
        std::function<void (XGUIComponent*)> call;
        XGUIComponent* right;
        XGUIComponent* wrong;
        std::function<int()> count;
    };
    const std::vector<Row> rows {
        { "XguiComponentMultipleSelectRequestHandler", [&] (XGUIComponent* v) { d.XguiComponentMultipleSelectRequestHandler (v); },
          moduleView, pointView, [&] { return d.XgetSelectedComponents().size(); } },
        { "XguiIOMultipleSelectRequestHandler", [&] (XGUIComponent* v) { d.XguiIOMultipleSelectRequestHandler (v); },
          pointView, linkView, [&] { return d.XgetSelectedIOs().size(); } },
        { "XguiLinkMultipleSelectRequestHandler", [&] (XGUIComponent* v) { d.XguiLinkMultipleSelectRequestHandler (v); },
          linkView, moduleView, [&] { return d.XgetSelectedLinks().size(); } },
        { "XguiLinkStartEndSelectRequestHandler", [&] (XGUIComponent* v) { d.XguiLinkStartEndSelectRequestHandler (v); },
          linkView, pointView, [&] { return d.XgetStartEndLinks().size(); } },
    };
    for (const auto& row : rows)
    {
        d.XdeselectAll();
        log.clear();
        row.call (row.right);
        EXPECT_TRUE (errors().empty()) << row.handler;
        const int taken = row.count();
        EXPECT_GE (taken, 1) << row.handler;
        row.call (row.wrong);
        EXPECT_EQ (errors(), std::vector<std::string> { std::string ("XBaseEditor::") + row.handler
                                                        + ": Trying to handle non-GUI object. Skipped!" })
            << row.handler;
        EXPECT_EQ (row.count(), taken) << row.handler;
    }
    d.XdeselectAll();
}

TEST_F (EditorCanvas, the_selection_requests_of_every_kind)
{
    auto& a = module (10, 10);
    auto& b = module (300, 10);
    auto* model = link (a, 0, b, 1);
    open (false);
    auto& d = *editor;
    auto* va = viewOf (a);
    auto* vb = viewOf (b);
    auto* lv = linkViewOf (*model);
    auto* point = vb->XgetInputPointView (0);

    // 6: single select; again on a selected view: nothing, no notice.
    d.XguiComponentSelectRequestHandler (va);
    d.XguiComponentMultipleSelectRequestHandler (vb);
    const int before = displayListener.selectionChanges;
    d.XguiComponentSelectRequestHandler (va);
    EXPECT_EQ (d.XgetSelectedComponents().size(), 2);
    EXPECT_EQ (displayListener.selectionChanges, before);

    // 8: toggles, with a notice each time.
    d.XguiComponentToggleSelectRequestHandler (vb);
    EXPECT_FALSE (vb->XisSelected());
    d.XguiComponentToggleSelectRequestHandler (vb);
    EXPECT_TRUE (vb->XisSelected());
    EXPECT_EQ (displayListener.selectionChanges, before + 2);

    // 14 and 10 select alone; 17 and 18 keep the start/end links.
    d.XguiLinkSelectRequestHandler (lv);
    EXPECT_TRUE (d.XgetSelectedComponents().isEmpty());
    EXPECT_EQ (d.XgetSelectedLinks(), juce::Array<XGUILink*> { lv });
    d.XguiIOSelectRequestHandler (point);
    EXPECT_EQ (d.XgetSelectedIOs(), juce::Array<XGUIIO*> { point });
    EXPECT_TRUE (d.XgetSelectedLinks().isEmpty());
    d.XguiLinkStartEndSelectRequestHandler (lv);
    d.XguiLinkStartEndSelectRequestHandler (lv);
    EXPECT_EQ (d.XgetStartEndLinks().size(), 1);
    EXPECT_FALSE (lv->XisSelected());
    d.XguiLinkStartEndDeSelectRequestHandler (lv);
    EXPECT_TRUE (d.XgetStartEndLinks().isEmpty());

    // 29 collects, 22 and 27 answer nothing, 25 forgets a removed link.
    d.XguiComponentMultipleSelectRequestHandler (va);
    juce::Array<XGUIComponent*> collected { va };
    d.XguiCollectSelectionHandler (collected);
    EXPECT_EQ (collected.size(), 1);
    bool open = true;
    static_cast<XSelectableDisplay&> (d).XSelectableDisplay::XguiComponentEditorOpenQueryHandler (va, open);
    EXPECT_FALSE (open);
    XGUIComponent* found = va;
    d.XguiComponentDanteLocateIOObjectRequestHandler (point, 1, 1, found);
    EXPECT_EQ (found, nullptr);
    d.XguiLinkMultipleSelectRequestHandler (lv);
    d.XguiLinkStartEndSelectRequestHandler (lv);
    d.XguiLinkRemovedHandler (lv);
    EXPECT_TRUE (d.XgetSelectedLinks().isEmpty());
    EXPECT_TRUE (d.XgetStartEndLinks().isEmpty());

    // 1 and 30.
    d.XguiAutoSelectNewComponentHandler (true);
    EXPECT_TRUE (d.XisSelectAddedViews());
    const int notices = displayListener.selectionChanges;
    d.XguiSelectionChangedHandler();
    EXPECT_EQ (displayListener.selectionChanges, notices + 1);
}

TEST_F (EditorCanvas, a_click_selects_and_ctrl_toggles_through_the_window)
{
    auto& a = module (10, 10);
    auto& b = module (300, 10);
    open();
    auto* va = viewOf (a);
    auto* vb = viewOf (b);

    peermouse::pressDragRelease (*window, centreOf (*va));
    EXPECT_EQ (selectionOf (*editor), juce::Array<XGUISizableComponent*> { va });
    peermouse::clock() += 1000;
    {
        // The keyboard's modifiers come from the display beside the mouse events.
        struct HeldCtrl
        {
            HeldCtrl() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier); }
            ~HeldCtrl() { juce::ModifierKeys::currentModifiers = {}; }
        } held;
        peermouse::pressDragRelease (*window, centreOf (*vb));
    }
    EXPECT_TRUE (vb->XisSelected());
    EXPECT_EQ (selectionOf (*editor), (juce::Array<XGUISizableComponent*> { va, vb }));
    // The points of a selected module follow it.
    EXPECT_TRUE (editor->XgetSelectedIOs().contains (vb->XgetOutputPointView (1)));
}

TEST_F (EditorCanvas, the_rubber_band_through_the_window)
{
    auto& inside = module (100, 100);    // 100..200 x 100..180
    auto& edge = module (300, 100);      // touched by the band only
    auto& away = module (700, 500);
    auto* model = link (inside, 0, edge, 0);
    open();
    auto* vi = viewOf (inside);
    auto* ve = viewOf (edge);
    editor->XguiComponentSelectRequestHandler (viewOf (away));
    displayListener.selectionChanges = 0;

    // 50 x 9: nothing selected, everything deselected, one notice.
    peermouse::pressDragRelease (*window, { 50.0f, 50.0f }, { { 100.0f, 59.0f } });
    EXPECT_TRUE (selectionOf (*editor).isEmpty());
    EXPECT_EQ (displayListener.selectionChanges, 1);

    // Downwards from (95, 95) to (350, 185): only what lies wholly inside.
    peermouse::clock() += 1000;
    peermouse::pressDragRelease (*window, { 95.0f, 95.0f }, { { 200.0f, 140.0f }, { 350.0f, 185.0f } });
    EXPECT_EQ (selectionOf (*editor), juce::Array<XGUISizableComponent*> { vi });
    EXPECT_TRUE (editor->XgetSelectedIOs().contains (vi->XgetInputPointView (0)));

    // Upwards over the same area: everything it touches, and the link between them.
    peermouse::clock() += 1000;
    ASSERT_EQ (window->getComponentAt (355, 185), editor.get());
    peermouse::pressDragRelease (*window, { 355.0f, 185.0f }, { { 250.0f, 150.0f }, { 150.0f, 120.0f } });
    auto selected = selectionOf (*editor);
    EXPECT_TRUE (selected.contains (vi));
    EXPECT_TRUE (selected.contains (ve));
    EXPECT_EQ (selected.size(), 2);
    EXPECT_TRUE (editor->XgetSelectedLinks().contains (linkViewOf (*model)));
    EXPECT_FALSE (editor->getChildren().contains (const_cast<XGUIRectangle*> (&editor->XgetRubberBand())));
}

TEST_F (EditorCanvas, a_band_over_a_linked_grid_selects_each_view_and_point_once_and_deselecting_takes_every_thumb_away)
{
    // 4 x 3 modules, each linked to its right neighbour (straight) and to the
    // one below (with bends, so its link view has corner thumbs of its own).
    std::vector<TestModule*> grid;
    for (int i = 0; i < 12; ++i)
        grid.push_back (&module (40 + (i % 4) * 200, 40 + (i / 4) * 160));
    for (int i = 0; i < 12; ++i)
    {
        if (i % 4 != 3)
            link (*grid[(size_t) i], 0, *grid[(size_t) i + 1], 0);
        if (i < 8)
            link (*grid[(size_t) i], 1, *grid[(size_t) i + 4], 1);
    }
    open (false);
    auto& d = *editor;
    const auto childrenBefore = d.getChildren();

    const auto band = juce::Rectangle<int>::leftTopRightBottom (0, 0, 2000, 2000);
    for (int round = 0; round < 2; ++round)
    {
        d.XdeselectAll();
        for (auto* child : juce::Array<XBaseObject*> (d.XgetChildren()))
            if (auto* view = dynamic_cast<XGUIComponent*> (child))
                view->XselectIfInRectangle (band, true);

        // Each view once, in the order of the canvas; each of its four points once.
        juce::Array<XGUISizableComponent*> expected;
        for (auto* m : grid)
            expected.add (viewOf (*m));
        EXPECT_EQ (selectionOf (d), expected);
        EXPECT_EQ (d.XgetSelectedIOs().size(), 12 * 4);
        for (auto* m : grid)
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_TRUE (d.XgetSelectedIOs().contains (viewOf (*m)->XgetInputPointView (k)));
                EXPECT_TRUE (d.XgetSelectedIOs().contains (viewOf (*m)->XgetOutputPointView (k)));
            }
        EXPECT_EQ (d.XgetSelectedLinks().size(), 3 * 3 + 8);
        EXPECT_EQ (d.getNumChildComponents(), childrenBefore.size() + countThumbs (d));
        EXPECT_GT (countThumbs (d), 12 * 4);
    }

    // Every thumb leaves the canvas, and nothing else does.
    d.XdeselectAll();
    EXPECT_EQ (countThumbs (d), 0);
    EXPECT_EQ (d.getChildren(), childrenBefore);
    for (auto* m : grid)
        EXPECT_EQ (viewOf (*m)->XgetThumb (0), nullptr);
    EXPECT_TRUE (d.XgetSelectedIOs().isEmpty());
    EXPECT_TRUE (d.XgetSelectedLinks().isEmpty());
}

TEST_F (EditorCanvas, deselecting_a_band_leaves_no_start_end_link_and_the_next_selection_keeps_its_own)
{
    // A row of four modules, each linked to its right neighbour: the middle
    // ones are the start of one link and the end of another.
    std::vector<TestModule*> row;
    for (int i = 0; i < 4; ++i)
        row.push_back (&module (40 + i * 200, 40));
    std::vector<XLink*> links;
    for (int i = 0; i < 3; ++i)
        links.push_back (link (*row[(size_t) i], 0, *row[(size_t) i + 1], 0));
    open (false);
    auto& d = *editor;
    const auto sorted = [] (juce::Array<XGUILink*> list) {
        std::sort (list.begin(), list.end());
        return list;
    };
    juce::Array<XGUILink*> every;
    for (auto* model : links)
        every.add (linkViewOf (*model));

    const auto band = juce::Rectangle<int>::leftTopRightBottom (0, 0, 2000, 2000);
    for (int round = 0; round < 2; ++round)
    {
        for (auto* child : juce::Array<XBaseObject*> (d.XgetChildren()))
            if (auto* view = dynamic_cast<XGUIComponent*> (child))
                view->XselectIfInRectangle (band, true);
        EXPECT_EQ (sorted (d.XgetStartEndLinks()), sorted (every));

        // Each link's ends go one after the other; none is left behind.
        d.XdeselectAll();
        EXPECT_TRUE (d.XgetStartEndLinks().isEmpty());
        for (auto* link : every)
            EXPECT_FALSE (link->XisStartSelected() || link->XisEndSelected());

        // The second module alone: the link it ends and the link it starts,
        // each once; a request after the deselection is kept again.
        d.XguiComponentMultipleSelectRequestHandler (viewOf (*row[1]));
        EXPECT_EQ (sorted (d.XgetStartEndLinks()), sorted ({ every[0], every[1] }));
        d.XguiLinkStartEndSelectRequestHandler (every[2]);
        d.XguiLinkStartEndDeSelectRequestHandler (every[0]);
        EXPECT_EQ (sorted (d.XgetStartEndLinks()), sorted ({ every[1], every[2] }));
        d.XdeselectAll();
        EXPECT_TRUE (d.XgetStartEndLinks().isEmpty());
    }
}

TEST_F (EditorCanvas, the_band_is_drawn_blue_one_pixel_wide_while_dragging)
{
    open();
    const auto before = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    peermouse::send (*window, { 400.0f, 300.0f }, {});
    peermouse::send (*window, { 400.0f, 300.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    peermouse::send (*window, { 500.0f, 380.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return editor->XgetRubberBand().XgetWidth() == 100; }, 2000));

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // The left edge at x = 400 (its pixel column straddles 399.5 .. 400.5).
    const auto onEdge = image.getPixelAt (400, 340);
    const auto offEdge = image.getPixelAt (403, 340);
    EXPECT_GT (onEdge.getBlue(), 100);
    EXPECT_LT (onEdge.getRed(), 200);
    EXPECT_EQ (offEdge, before.getPixelAt (403, 340));
    EXPECT_EQ (image.getPixelAt (450, 340), before.getPixelAt (450, 340));
    saveScreenshot (image, "EditorRubberBand");
    EXPECT_EQ (editor->XgetRubberBand().getStrokeType().getStrokeThickness(), 1.0f);
    EXPECT_EQ (editor->XgetRubberBand().getStrokeFill().colour, juce::Colour (0xff0000ff));
    peermouse::send (*window, { 500.0f, 380.0f }, {});
}

TEST_F (EditorCanvas, an_undo_empties_the_selection_and_selects_what_it_brings_back)
{
    auto& a = module (10, 10);
    auto& b = module (300, 10);
    open (false);
    auto* va = viewOf (a);
    const auto id = b.XgetComponentID();
    document->XclearUndoBuffer();
    document->XremoveChildByCompID (id);
    EXPECT_EQ (editor->XgetViewOfComponent (id), nullptr);

    editor->XguiComponentSelectRequestHandler (va);
    document->XperformUndoAction();
    auto* back = dynamic_cast<XGUISizableComponent*> (editor->XgetViewOfComponent (id));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (selectionOf (*editor), juce::Array<XGUISizableComponent*> { back });
    EXPECT_FALSE (va->XisSelected());
    EXPECT_FALSE (editor->XisSelectAddedViews());
}

TEST_F (EditorCanvas, ctrl_and_the_wheel_zoom_in_hundredths)
{
    open();
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    auto sendWheel = [&] (float delta, juce::ModifierKeys mods) {
        juce::ModifierKeys::currentModifiers = mods;
        wheel.deltaY = delta;
        window->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, { 500.0f, 300.0f },
                                             peermouse::clock() += 50, wheel);
    };
    sendWheel (0.5f, juce::ModifierKeys::ctrlModifier);
    sendWheel (-0.25f, juce::ModifierKeys::ctrlModifier);
    sendWheel (0.5f, {});
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (displayListener.zooms, (std::vector<float> { 0.01f, -0.01f }));
}

TEST_F (EditorCanvas, preset_requests_tell_the_listeners_after_the_selected_views)
{
    auto& a = module (10, 10);
    open (false);
    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XcopyValueToPreset (7);
    editor->XremovePreset (7);
    editor->XremovePreset (250);
    EXPECT_EQ (displayListener.presets, (std::vector<int> { 7, 7, 250 }));
    EXPECT_TRUE (errors().empty()) << errors().front();
}

TEST_F (EditorCanvas, the_tile_shows_only_in_mode_0_while_editable_with_the_editing_flag)
{
    open (false);
    const auto pixel = [&] { return editor->createComponentSnapshot ({ 0, 0, 60, 60 }, true, 1.0f).getPixelAt (30, 30); };
    const auto* tile = XgetSharedViewImage ("Tile_png");
    ASSERT_NE (tile, nullptr);
    ASSERT_TRUE (tile->image.isValid());
    EXPECT_TRUE (editor->XisTiledBackground());
    EXPECT_EQ (pixel(), tile->image.getPixelAt (30 % tile->image.getWidth(), 30 % tile->image.getHeight()));

    const juce::Colour plain (0xffeaeaea);
    editor->XsetEditingFlag (false);
    EXPECT_EQ (pixel(), plain);
    editor->XsetEditingFlag (true);
    editor->XsetEditable (false);
    EXPECT_EQ (pixel(), plain);
    editor->XsetEditable (true);
    editor->XsetDisplayMode (1);
    EXPECT_EQ (pixel(), plain);
}

// The background drawn tile by tile gives the framework's tiled fill from the
// origin pixel for pixel: clips at and off the tile grid, before the origin, a
// clip of two rectangles, both tiles, and a zoomed context (drawn by the fill).
TEST_F (EditorCanvas, the_tiled_background_is_the_tiled_fill_from_the_origin)
{
    open (false);
    struct Row { const char* name; juce::Point<int> origin; juce::RectangleList<int> clip; float scale; };
    juce::RectangleList<int> twoParts ({ 3, 5, 50, 30 });
    twoParts.add ({ 70, 61, 45, 52 });
    const std::vector<Row> rows {
        { "on the grid", { 0, 0 }, juce::RectangleList<int> ({ 0, 0, 120, 120 }), 1.0f },
        { "off the grid", { 0, 0 }, juce::RectangleList<int> ({ 13, 7, 97, 81 }), 1.0f },
        { "before the origin", { 37, 29 }, juce::RectangleList<int> ({ -37, -29, 150, 140 }), 1.0f },
        // Beyond the first block of tiles the background is copied from.
        { "far from the origin", { -1013, -707 }, juce::RectangleList<int> ({ 1013, 707, 130, 130 }), 1.0f },
        { "far before the origin", { 1013, 707 }, juce::RectangleList<int> ({ -1013, -707, 130, 130 }), 1.0f },
        { "two rectangles", { 0, 0 }, twoParts, 1.0f },
        { "zoomed", { 0, 0 }, juce::RectangleList<int> ({ 0, 0, 170, 170 }), 0.7f },
    };
    for (const bool alternate : { false, true })
    {
        const auto* tile = XgetSharedViewImage (alternate ? "TransparentTileBlack_png" : "Tile_png");
        ASSERT_NE (tile, nullptr);
        ASSERT_TRUE (tile->image.isValid());
        editor->XsetTiledBackground (true, alternate);
        for (const auto& row : rows)
        {
            const auto draw = [&] (bool byTheFramework) {
                juce::Image image (juce::Image::ARGB, 130, 130, true);
                juce::Graphics g (image);
                g.fillAll (juce::Colour (0x40102030));
                g.addTransform (juce::AffineTransform::scale (row.scale));
                g.setOrigin (row.origin);
                g.reduceClipRegion (row.clip);
                if (byTheFramework)
                {
                    g.setTiledImageFill (tile->image, 0, 0, 1.0f);
                    g.fillRect (g.getClipBounds());
                }
                else
                {
                    editor->paint (g);
                }
                return image;
            };
            const auto drawn = draw (false);
            const auto expected = draw (true);
            int differing = 0;
            for (int y = 0; y < drawn.getHeight(); ++y)
                for (int x = 0; x < drawn.getWidth(); ++x)
                    differing += drawn.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
            EXPECT_EQ (differing, 0) << row.name << (alternate ? ", transparent tile" : ", tile");
        }
    }
}

TEST_F (EditorCanvas, preset_requests_on_device_views_whose_device_is_gone_write_their_lines)
{
    open (false);
    struct Row { int deviceId; std::string copyLine, removeLine; };
    const std::vector<Row> rows {
        { 700700, "XDorvanDSPDeviceGUIComponent::XcopyValueToPreset: Invalid data model",
          "XDorvanDSPDeviceGUIComponent::XremovePreset: Invalid data model" },
        { kHalvorinDSPDeviceId, "XHalvorinDeviceGUIComponent::XcopyValueToPreset: Invalid data model",
          "XHalvorinDeviceGUIComponent::XremovePreset: Invalid data model" },
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<XBaseObject> device (XBaseObject::XcreateObject (row.deviceId, nullptr));
        ASSERT_NE (device, nullptr) << row.deviceId;
        std::unique_ptr<XBaseObject> object (device->XcreateViewObject (nullptr));
        auto* view = dynamic_cast<XGUISizableComponent*> (object.get());
        ASSERT_NE (view, nullptr) << row.deviceId;
        device.reset();
        ASSERT_EQ (view->XgetDataModel(), nullptr);

        editor->XdeselectAll();
        editor->XguiComponentMultipleSelectRequestHandler (view);
        log.clear();
        displayListener.presets.clear();
        editor->XcopyValueToPreset (3);
        editor->XremovePreset (3);
        EXPECT_EQ (errors(), (std::vector<std::string> { row.copyLine, row.removeLine })) << row.deviceId;
        EXPECT_EQ (displayListener.presets, (std::vector<int> { 3, 3 }));
        editor->XdeselectAll();
    }
}

// --- the selection lists ------------------------------------------------------------------------
// The views in the order they came, each once, with the look-up beside the
// list agreeing with it through adds, removals and emptyings of a band's size.
namespace viewselectiontest
{
    struct View
    {
        int n = 0;
    };

    // The list and every view's membership agree with the reference order.
    void expectSame (const XViewSelection<View>& selection, const std::vector<View*>& reference, std::vector<View>& views)
    {
        ASSERT_EQ (selection.size(), (int) reference.size());
        for (int i = 0; i < (int) reference.size(); ++i)
            ASSERT_EQ (selection[i], reference[(size_t) i]) << "place " << i;
        std::vector<bool> listed (views.size());
        for (auto* v : reference)
            listed[(size_t) v->n] = true;
        for (auto& v : views)
            ASSERT_EQ (selection.contains (&v), listed[(size_t) v.n]) << "view " << v.n;
    }
}

TEST (XViewSelection, keeps_the_order_of_selection_each_view_once_and_refuses_null)
{
    std::vector<viewselectiontest::View> views (4);
    XViewSelection<viewselectiontest::View> selection;
    EXPECT_TRUE (selection.addIfNotAlreadyThere (&views[2]));
    EXPECT_TRUE (selection.addIfNotAlreadyThere (&views[0]));
    EXPECT_FALSE (selection.addIfNotAlreadyThere (&views[2]));
    EXPECT_FALSE (selection.addIfNotAlreadyThere (nullptr));
    selection.add (&views[3]);
    selection.add (&views[0]);
    EXPECT_EQ (selection.XgetViews(), (juce::Array<viewselectiontest::View*> { &views[2], &views[0], &views[3] }));
    EXPECT_FALSE (selection.contains (nullptr));

    // A removal of a view not there, or of null, changes nothing.
    selection.removeAllInstancesOf (&views[1]);
    selection.removeAllInstancesOf (nullptr);
    selection.removeAllInstancesOf (&views[0]);
    EXPECT_EQ (selection.XgetViews(), (juce::Array<viewselectiontest::View*> { &views[2], &views[3] }));
    EXPECT_FALSE (selection.contains (&views[0]));

    // Emptied (twice: the second time there is nothing to empty), then refilled.
    selection.clear();
    selection.clear();
    EXPECT_TRUE (selection.isEmpty());
    for (auto& v : views)
        EXPECT_FALSE (selection.contains (&v));
    EXPECT_TRUE (selection.addIfNotAlreadyThere (&views[3]));
    EXPECT_EQ (selection.getFirst(), &views[3]);
}

TEST (XViewSelection, a_band_of_views_taken_and_given_back_in_any_order_agrees_with_the_list)
{
    // A band's worth of views: adds, removals from anywhere, adds again, and
    // emptyings, against a plain list.
    std::vector<viewselectiontest::View> views (3000);
    for (int i = 0; i < (int) views.size(); ++i)
        views[(size_t) i].n = i;
    std::mt19937 random (20261221);
    XViewSelection<viewselectiontest::View> selection;
    std::vector<viewselectiontest::View*> reference;
    for (int round = 0; round < 3; ++round)
    {
        for (int step = 0; step < 6000; ++step)
        {
            auto* v = &views[random() % views.size()];
            const auto at = std::find (reference.begin(), reference.end(), v);
            if (random() % 3 != 0)
            {
                ASSERT_EQ (selection.addIfNotAlreadyThere (v), at == reference.end());
                if (at == reference.end())
                    reference.push_back (v);
            }
            else
            {
                selection.removeAllInstancesOf (v);
                if (at != reference.end())
                    reference.erase (at);
            }
        }
        viewselectiontest::expectSame (selection, reference, views);
        selection.clear();
        reference.clear();
        viewselectiontest::expectSame (selection, reference, views);
    }
}
