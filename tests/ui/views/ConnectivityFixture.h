#pragma once
// Connectable views over small modules of a test document: each module's
// points are plain points (view: XGUIIO) or in-out points, its links plain
// links (view: XGUILink); the views lie on a test canvas that finds them by
// component id.
#include "ViewsFixture.h"
#include "model/CompileTestSupport.h"
#include "ui/views/XGUIIO.h"
#include "ui/views/XGUILink.h"
#include "ui/views/XGUIModuleConnectivityComponent.h"

namespace viewtest
{
    using morixtest::fakes::FakeCompilableModule;
    using ModuleView = OpenView<XGUIModuleConnectivityComponent>;

    class ConnectivityFixture : public ViewsFixture
    {
    protected:
        void TearDown() override
        {
            // Views first: they leave the model points' listener lists.
            views.clear();
            ViewsFixture::TearDown();
        }

        // A module of the document at the given place, with a point per
        // character ('p' plain, 'P' in-out on the input side).
        FakeCompilableModule& module (const std::string& name, const std::string& inputs, const std::string& outputs,
                                      int x = 0, int y = 0, int w = 100, int h = 80)
        {
            auto& m = schematic.add (name, inputs, outputs);
            m.XsetBounds (x, y, w, h);
            return m;
        }

        // The module's view made as the factory makes it (parent, then
        // initialisation), added to the canvas as the editors add it; the
        // layouts and style are set before the initialisation.
        template <class View = ModuleView>
        View& viewOf (XConnectivityComponent& m, int inputLayout = 3, int outputLayout = 4, int style = 0)
        {
            auto view = std::make_unique<View> (&m);
            view->XsetInputLayout (inputLayout);
            view->XsetOutputLayout (outputLayout);
            view->XsetPointStyle (style);
            view->XsetParent (&canvas);
            view->XobjectInitialize();
            canvas.editorComponent.addAndMakeVisible (view.get());
            view->XaddComponentListener (&canvas);
            view->XrefreshFromModel();
            canvas.views.add (view.get());
            auto& result = *view;
            views.push_back (std::move (view));
            return result;
        }

        // Takes a view off the canvas as an editor does (its point views
        // reported removed) and deletes it with its point and link views.
        void dropView (XGUIConnectivityComponent& view)
        {
            view.XremoveFromCanvas();
            canvas.views.removeFirstMatchingValue (&view);
            for (auto& v : views)
                if (v.get() == &view)
                {
                    v.reset();
                    break;
                }
        }

        static XLink* link (FakeCompilableModule& from, int output, FakeCompilableModule& to, int input)
        {
            return compiletest::Schematic::link (from, output, to, input);
        }

        // "LEVEL|text" lines of one level ("ERROR", "WARNING").
        std::vector<std::string> linesAt (const std::string& level) const
        {
            std::vector<std::string> result;
            for (auto& line : logged())
                if (line.rfind (level + "|", 0) == 0)
                    result.push_back (line.substr (level.size() + 1));
            return result;
        }

        compiletest::Schematic schematic;
        FakeViewCanvas canvas { 1200, 900 };
        std::vector<std::unique_ptr<XGUIConnectivityComponent>> views;
    };
}
