#pragma once
// Link views between module views of a test document, on a canvas in a test
// window (driven through the window's peer), with the route read back as
// plain numbers. The canvas acts as an editor: it keeps the selection and
// moves the selected views and links.
#include "ConnectivityFixture.h"
#include "core/app/XDialogs.h"

namespace viewtest
{
    // A route as the link view holds it.
    struct Route
    {
        int kind = 0;
        juce::Point<int> start, end;
        std::vector<juce::Point<int>> corners;

        bool operator== (const Route& o) const { return kind == o.kind && start == o.start && end == o.end && corners == o.corners; }

        friend void PrintTo (const Route& r, std::ostream* os)
        {
            *os << "kind " << r.kind << " (" << r.start.x << "," << r.start.y << ")";
            for (auto c : r.corners)
                *os << " (" << c.x << "," << c.y << ")";
            *os << " (" << r.end.x << "," << r.end.y << ")";
        }
    };

    inline Route routeOf (const XGUILink& link)
    {
        Route r { link.XgetRouteKind(), link.XgetStart(), link.XgetEnd(), {} };
        for (int i = 0; i < link.XgetCornerCount(); ++i)
            r.corners.push_back (link.XgetCorner (i));
        return r;
    }

    // The route the model holds.
    inline Route routeOf (const XLink& model)
    {
        Route r { model.XgetRoutingKind(), { model.XgetStartX(), model.XgetStartY() }, { model.XgetEndX(), model.XgetEndY() }, {} };
        for (int i = 0; i < model.XgetBendCount(); ++i)
            r.corners.push_back ({ model.XgetBendX()[i], model.XgetBendY()[i] });
        return r;
    }

    class LinkFixture : public ConnectivityFixture
    {
    protected:
        void SetUp() override
        {
            ConnectivityFixture::SetUp();
            canvas.acting = true;
            canvas.editorComponent.setBounds (0, 0, 1000, 700);
            window.add (canvas.editorComponent);
        }

        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            morixtest::settle();
            XDialogs::XresetResponder();
            canvas.selection.clear();
            ConnectivityFixture::TearDown();
        }

        // The view of the link made from an output to an input.
        XGUILink* wire (FakeCompilableModule& from, int output, FakeCompilableModule& to, int input)
        {
            auto* model = link (from, output, to, input);
            return model != nullptr ? viewOfLink (*model) : nullptr;
        }

        XGUILink* viewOfLink (const XLink& model)
        {
            for (auto* v : canvas.linkViews)
                if (v->XgetDataModel() == &model)
                    return v;
            return nullptr;
        }

        // The end where a link leaves an output (or in-out) point and meets an
        // input point, truncated to tens.
        static juce::Point<int> outputEnd (XGUIConnectivityComponent& v, int i)
        {
            int x = 0, y = 0;
            EXPECT_TRUE (v.XgetOutputPointContainerPosition (i, x, y));
            return { x / 10 * 10, y / 10 * 10 };
        }

        static juce::Point<int> inputEnd (XGUIConnectivityComponent& v, int i)
        {
            int x = 0, y = 0;
            EXPECT_TRUE (v.XgetInputPointContainerPosition (i, x, y));
            return { x / 10 * 10, y / 10 * 10 };
        }

        // Moves a view as the editor does and brings the links at its points
        // up to date.
        static void moveView (XGUIConnectivityComponent& v, int x, int y)
        {
            v.XsetComponentPosition (x, y);
            refreshLinksOf (v);
        }

        static void refreshLinksOf (XGUIConnectivityComponent& v)
        {
            juce::Array<XGUILink*> links;
            for (auto* side : { &v.XgetInputPointViews(), &v.XgetOutputPointViews() })
                for (auto* p : *side)
                {
                    if (p == nullptr)
                        continue;
                    for (auto* list : { &p->XgetOutputLinks(), &p->XgetInOutSourceLinks(), &p->XgetInOutDestLinks() })
                        links.addArray (list->begin(), list->size());
                    if (p->XgetInputLink() != nullptr)
                        links.add (p->XgetInputLink());
                }
            for (auto* l : links)
                l->XrefreshDisplay();
        }

        // A point of the canvas in window coordinates.
        juce::Point<float> onCanvas (int x, int y) const
        {
            return window.getLocalPoint (&canvas.editorComponent, juce::Point<float> ((float) x, (float) y));
        }

        void drag (juce::Point<int> from, juce::Point<int> to, int button = juce::ModifierKeys::leftButtonModifier)
        {
            morixtest::settle();
            pauseBetweenClicks();
            peermouse::pressDragRelease (window, onCanvas (from.x, from.y), { onCanvas (to.x, to.y) }, button);
            morixtest::settle();
        }

        void click (juce::Point<int> at, int button = juce::ModifierKeys::leftButtonModifier)
        {
            morixtest::settle();
            pauseBetweenClicks();
            peermouse::pressDragRelease (window, onCanvas (at.x, at.y), {}, button);
            morixtest::settle();
        }

        // The component the display would hand a mouse event at that point.
        juce::Component* under (juce::Point<int> at)
        {
            return canvas.editorComponent.getComponentAt (at);
        }

        // The link whose mouse code would get an event at that point: the
        // one the link layer finds there when the display hands the layer
        // the event; null otherwise.
        XGUILink* linkUnder (juce::Point<int> at)
        {
            return under (at) == &canvas.linkLayer ? canvas.linkLayer.XfindLinkAt (at) : nullptr;
        }

        morixtest::TestWindow window { 1000, 700 };
    };
}
