/*
 * Checks a tab strip that serves only to pick a name: its tabs carry empty placeholder components,
 * and a change of tab is reported to listeners with index and name. Selections are made once from
 * code and once by a mouse click through a desktop window, and both reach the same callback. A
 * recorder logs the calls and can run a hook inside one, which is how removal of a listener during
 * notification is tested. The last test reads the frame from a snapshot.
 */
#include "KitFixture.h"
#include "PeerMouse.h"
#include "TitleBarRecorder.h"
#include "ui/kit/XTabSelectionTitleBar.h"

namespace
{
    class XTabSelectionTitleBar_ : public KitFixture {};

    struct TabRecorder : XTabSelectionTitleBarListener
    {
        TabRecorder (juce::StringArray& log, juce::String name) : lines (log), tag (std::move (name)) {}
        void XtabSelectionChanged (int index, const juce::String& name) override
        {
            // The line is logged before the hook runs, so a listener that removes itself in the
            // hook still leaves its own entry.
            lines.add (tag + ":" + juce::String (index) + " " + name);
            if (hook)
                hook();
        }
        juce::StringArray& lines;
        juce::String tag;
        std::function<void()> hook;
    };
}

TEST_F (XTabSelectionTitleBar_, builds_tabs_on_top_with_empty_placeholders)
{
    const juce::Colour light (0xffeaeaea);
    XTabSelectionTitleBar bar ({ "Sites", "Zones", "Devices" }, light);
    EXPECT_EQ (bar.getOrientation(), juce::TabbedButtonBar::TabsAtTop);
    EXPECT_EQ (bar.getTabBarDepth(), 25);
    ASSERT_EQ (bar.getNumTabs(), 3);
    EXPECT_EQ (bar.getTabNames(), juce::StringArray ({ "Sites", "Zones", "Devices" }));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (bar.getTabBackgroundColour (i), light);
        auto* placeholder = bar.getTabContentComponent (i);
        // A real component is required here, even though it measures 0 x 0.
        ASSERT_NE (placeholder, nullptr);
        EXPECT_EQ (placeholder->getWidth(), 0);
        EXPECT_EQ (placeholder->getHeight(), 0);
    }
}

TEST_F (XTabSelectionTitleBar_, reports_a_selection_to_every_listener_newest_first)
{
    XTabSelectionTitleBar bar ({ "Sites", "Zones", "Devices" }, juce::Colour (0xffeaeaea));
    bar.setSize (300, 25);
    juce::StringArray log;
    TabRecorder a (log, "a"), b (log, "b");
    bar.XaddListener (&a);
    bar.XaddListener (&b);
    bar.XaddListener (&a);
    bar.XaddListener (nullptr);
    // b is told first and removes itself while the bar is still going through its listeners. The
    // line from a below shows that the rest are still reached.
    b.hook = [&] { bar.XremoveListener (&b); };

    bar.setCurrentTabIndex (2);
    EXPECT_EQ (bar.XgetSelectedTab(), 2);
    EXPECT_LINES (log, { "b:2 Devices", "a:2 Devices" });

    // A click on a tab, through the window.
    log.clear();
    peermouse::OnDesktop shown (bar);
    auto* tab = bar.getTabbedButtonBar().getTabButton (1);
    ASSERT_NE (tab, nullptr);
    peermouse::click (bar, *tab);
    EXPECT_EQ (bar.XgetSelectedTab(), 1);
    // Only a is left, because b took itself off during the first selection.
    EXPECT_LINES (log, { "a:1 Zones" });
}

TEST_F (XTabSelectionTitleBar_, paints_a_grey_frame_around_itself)
{
    XTabSelectionTitleBar bar ({ "Sites", "Zones" }, juce::Colour (0xffeaeaea));
    bar.setSize (300, 60);
    const auto image = snapshot (bar);
    saveScreenshot (image, "XTabSelectionTitleBar");
    const juce::Colour frame (0xff808080);
    // The tabs take the top 25 rows, so y = 45 samples the sides below them and y = 59 the bottom
    // edge with both corners.
    for (auto p : { juce::Point<int> (0, 45), juce::Point<int> (299, 45), juce::Point<int> (150, 59),
                    juce::Point<int> (0, 59), juce::Point<int> (299, 59) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), frame) << p.toString();
    // A point inside must differ, or a completely grey component would pass as framed.
    EXPECT_NE (image.getPixelAt (150, 45), frame);
}
