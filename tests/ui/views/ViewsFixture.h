#pragma once
#include "model/XSizableComponent.h"
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "ui/kit/PeerMouse.h"
#include "support/fakes/FakeViewCanvas.h"
#include "ui/views/XGUIDragableComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace viewtest
{
    using morixtest::fakes::FakeViewCanvas;
    using Call = FakeViewCanvas::Call;

    // A resizable view as a concrete view class would be: its popup menu
    // holds the items given, and the ids it is asked to perform are kept.
    // The protected state of the base is open to the tests.
    template <class Base>
    class OpenView : public Base
    {
    public:
        using Base::Base;
        using Base::xbackgroundColour;
        using Base::xgradient;
        using Base::xgradientColour;
        using Base::xborderColour;
        using Base::xminWidth;
        using Base::xminHeight;
        using Base::xmaxWidth;
        using Base::xmaxHeight;
        using Base::xx;
        using Base::xy;
        using Base::xwidth;
        using Base::xheight;
        using Base::xextraHeight;
        using Base::xbaseMinWidth;
        using Base::xbaseMinHeight;
        using Base::xsetIcon;
        using Base::xmoving;

        bool XfillPopupMenu (juce::PopupMenu& menu) override
        {
            for (int id : menuItems)
                menu.addItem (id, "item " + juce::String (id));
            return fillAnswer;
        }

        void XperformPopupAction (int actionId) override
        {
            performed.push_back (actionId);
            Base::XperformPopupAction (actionId);
        }

        std::vector<int> menuItems;
        bool fillAnswer = true;
        std::vector<int> performed;
    };

    using SizableView = OpenView<XGUISizableComponent>;

    // Keyboard modifiers as the display reports them with the mouse events,
    // for the life of the object.
    struct HeldKeys
    {
        explicit HeldKeys (juce::ModifierKeys keys) : saved (juce::ModifierKeys::currentModifiers)
        {
            juce::ModifierKeys::currentModifiers = keys;
        }
        ~HeldKeys() { juce::ModifierKeys::currentModifiers = saved; }
        juce::ModifierKeys saved;
    };

    // Lets the double-click time pass, so that the next press is a first click.
    inline void pauseBetweenClicks()
    {
        peermouse::clock() += 1000;
    }

    // The log of the test at level 4, the shared view resources set up, and
    // a canvas to make views under.
    class ViewsFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XcreateSharedViewResources();
        }

        void TearDown() override
        {
            XreleaseSharedViewResources();
        }

        // A sizable model at the given geometry with the three colour names.
        static std::unique_ptr<XSizableComponent> model (int x, int y, int w, int h,
                                                         const juce::String& fill = "black",
                                                         const juce::String& border = "darkslategrey",
                                                         const juce::String& text = "white")
        {
            auto m = std::make_unique<XSizableComponent>();
            m->XobjectInitialize();
            m->XsetBounds (x, y, w, h);
            m->XsetColours (fill, border, text);
            return m;
        }

        // A view made as the object factory makes one (parent, then
        // initialisation) and added to the canvas as an editor adds it.
        template <class View = SizableView>
        static std::unique_ptr<View> addedView (XComponent* m, FakeViewCanvas& canvas)
        {
            auto view = std::make_unique<View> (m);
            view->XsetParent (&canvas);
            view->XobjectInitialize();
            view->XrefreshFromModel();
            canvas.editorComponent.addAndMakeVisible (view.get());
            view->XaddComponentListener (&canvas);
            view->XrefreshFromModel();
            return view;
        }

        // Saves a drawing beside the test binary, in "screenshots".
        static void saveScreenshot (const juce::Image& image, const juce::String& name)
        {
            auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                           .getParentDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
            out.getParentDirectory().createDirectory();
            out.deleteFile();
            juce::FileOutputStream stream (out);
            ASSERT_TRUE (stream.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
        }

        // "LEVEL|text" of the lines logged so far.
        std::vector<std::string> logged() const { return log.levelAndTextLines (true); }
        std::vector<std::string> errors() const
        {
            std::vector<std::string> result;
            for (auto& line : logged())
                if (line.rfind ("ERROR|", 0) == 0)
                    result.push_back (line.substr (6));
            return result;
        }

        morixtest::LogFileCapture log { 4 };
    };
}
