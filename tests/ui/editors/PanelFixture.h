#pragma once
// A top-level workspace panel (800 x 600, plain title bar) in a window on
// the desktop, with panels inside it that the tests drive through the
// window's peer, and listeners that record what the panels tell them.
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include "ui/editors/XBaseTitleBarPanel.h"
#include "ui/editors/XPanelListeners.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XTitleBar.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace paneltest
{
    // Tells every notice to a shared log, prefixed with its name.
    struct RecordingPanelListener : XPanelListener
    {
        RecordingPanelListener (std::vector<std::string>& l, std::string n) : log (l), name (std::move (n)) {}
        void XpanelSaveHandler (juce::Component* p) override { log.push_back (name + " save " + p->getName().toStdString()); }
        void XpanelCloseHandler (juce::Component* p) override { log.push_back (name + " close " + p->getName().toStdString()); }
        void XpanelActivatedHandler (juce::Component* p) override { log.push_back (name + " active " + p->getName().toStdString()); }
        void XpresetSelectedHandler (juce::uint16 id) override { log.push_back (name + " preset " + std::to_string (id)); }
        std::vector<std::string>& log;
        std::string name;
    };

    // A panel that counts its layout-changed calls and lets a test set its insets.
    class CountingPanel : public XBaseTitleBarPanel
    {
    public:
        using XBaseTitleBarPanel::XBaseTitleBarPanel;
        void XlayoutChanged() override { ++layoutChanges; }
        void setInsets (int left, int top)
        {
            xsetLeftInset (left);
            xsetTopInset (top);
            resized();
        }
        int layoutChanges = 0;
    };

    class PanelFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            window = std::make_unique<juce::Component>();
            window->setBounds (0, 0, 804, 600);
            top = std::make_unique<CountingPanel> (nullptr, XBaseTitleBarPanel::XKIND_PLAIN);
            top->setName ("top");
            window->addAndMakeVisible (top.get());
            top->XsetPanelBounds (0, 0, 800, 600);
        }

        void TearDown() override
        {
            desktop.reset();
            children.clear();
            top.reset();
            window.reset();
        }

        // A plain panel inside the top panel at the bounds.
        CountingPanel& child (juce::Rectangle<int> bounds, const std::string& name = "child")
        {
            children.push_back (std::make_unique<CountingPanel> (top.get(), XBaseTitleBarPanel::XKIND_PLAIN));
            auto& c = *children.back();
            c.setName (name);
            top->addAndMakeVisible (c);
            c.XsetPanelBounds (bounds);
            return c;
        }

        void onDesktop() { desktop = std::make_unique<peermouse::OnDesktop> (*window); }

        // A point of a component in window coordinates.
        juce::Point<float> at (juce::Component& c, int x, int y) const
        {
            return window->getLocalPoint (&c, juce::Point<int> (x, y)).toFloat();
        }

        std::vector<std::string> errors() const
        {
            std::vector<std::string> result;
            for (auto& line : log.levelAndTextLines (true))
                if (line.rfind ("ERROR|", 0) == 0)
                    result.push_back (line.substr (6));
            return result;
        }

        morixtest::LogFileCapture log { 4 };
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<CountingPanel> top;
        std::vector<std::unique_ptr<CountingPanel>> children;
        std::unique_ptr<peermouse::OnDesktop> desktop;
    };
}
