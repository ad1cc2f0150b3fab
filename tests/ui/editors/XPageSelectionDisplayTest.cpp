/*
 * Exercises a list that shows the named children of a container in their display order and turns
 * what the user does into requests to listeners. The fixture owns a container, a recorder
 * registered for both page requests and size changes, and a window that holds the display. A test
 * fills the container with fake pages, calls shown() to build the display, and hands it the
 * container; the list is then read back from the tree. Actions go in through the display's
 * methods, mouse events or a made-up drop, and the recorder's log tells what came out.
 */
#include "project/XBaseContainer.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "support/fakes/FakeModelObjects.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XPanelColours.h"
#include "ui/editors/XPageSelectionDisplay.h"
#include "ui/editors/XPanelListeners.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XRotatableLabel.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeLeafItem.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The page list of a multi-page editor panel, with a listener standing in
// for the panel that owns it.
namespace
{
    using morixtest::fakes::FakeNamedComponent;

    // One object takes both listener roles, so a test can check the page requests and the size
    // changes of the same display together.
    struct RecordingPageListener : XPageSelectionDisplayListener, XTopLevelPanelResizeListener
    {
        std::vector<std::string> calls;
        // Page pointers are compared by address and not followed. Only selecting and moving add
        // one, so an index here need not match the same index in calls.
        std::vector<void*> pages;
        int resizes = 0;
        juce::Component* resizedPanel = nullptr;
        // Rows arrive counted from 1: selecting the item at index 1 is logged as "selected 2".
        void XpageSelected (int row, void* page) override
        {
            calls.push_back ("selected " + std::to_string (row));
            pages.push_back (page);
        }
        void XaddPageRequest() override { calls.push_back ("add"); }
        void XrenamePageRequest() override { calls.push_back ("rename"); }
        void XdeletePageRequest() override { calls.push_back ("delete"); }
        void XpageSizeRequest() override { calls.push_back ("size"); }
        void XpageMoved (int position, void* page) override
        {
            // Unlike a row, a moved page's position counts from 0, as the drop test shows.
            calls.push_back ("moved " + std::to_string (position));
            pages.push_back (page);
        }
        void XtopLevelPanelResized (juce::Component* panel) override
        {
            ++resizes;
            resizedPanel = panel;
        }
    };

    class PageSelectionDisplayTest : public testing::Test
    {
    protected:
        // A page of the container with a display order (-1: none).
        FakeNamedComponent* page (const juce::String& name, int order)
        {
            // Created with a plain new because the container takes the page over and deletes it
            // when it is removed.
            auto* p = new FakeNamedComponent();
            p->XsetName (name);
            container.XaddChild (p);
            p->XsetDisplayOrder (order);
            return p;
        }

        XPageSelectionDisplay& shown (int width = 200, int height = 400)
        {
            // Builds a fresh display for the test. It has to run before listed() or any access
            // through display, and no container is set yet, so the list starts empty.
            display = std::make_unique<XPageSelectionDisplay>();
            display->XaddPageSelectionListener (&listener);
            display->XaddResizeListener (&listener);
            display->setBounds (0, 0, width, height);
            window = std::make_unique<morixtest::TestWindow> (600, 500);
            window->add (*display);
            morixtest::settle();
            // Registering before the first setBounds lets the initial layout reach the recorder.
            // Zeroing the count after the loop has settled leaves only the size changes a test
            // causes itself.
            listener.resizes = 0;
            return *display;
        }

        void TearDown() override
        {
            // The display goes before the window that shows it, and both go while the listener and
            // the container they were used with still exist.
            display.reset();
            window.reset();
        }

        std::vector<juce::String> listed() const
        {
            std::vector<juce::String> names;
            // Reads the names from the tree items and not from the container, so it reports what
            // the user would see. The items directly below the root are expected to be
            // XTreeLeafItem objects.
            auto& root = display->XgetRoot();
            for (int i = 0; i < root.getNumSubItems(); ++i)
                names.push_back (dynamic_cast<XTreeLeafItem*> (root.getSubItem (i))->XgetName());
            return names;
        }

        XBaseContainer container;
        RecordingPageListener listener;
        std::unique_ptr<morixtest::TestWindow> window;
        std::unique_ptr<XPageSelectionDisplay> display;
    };
}

TEST_F (PageSelectionDisplayTest, pages_are_listed_in_display_order_up_to_the_first_gap)
{
    struct Case
    {
        std::vector<std::pair<const char*, int>> pages;
        std::vector<juce::String> listed;
    };
    // The list counts up from order 0 and stops at the first number nobody has. Orders 0, 1 and 3
    // give two entries because 2 is missing; a lone page with order 1 gives none because 0 is
    // missing. The second case adds its pages out of order to show that sorting is by number.
    const Case cases[] = {
        { {}, {} },
        { { { "Second", 1 }, { "First", 0 }, { "Third", 2 } }, { "First", "Second", "Third" } },
        { { { "A", 0 }, { "B", 1 }, { "After gap", 3 } }, { "A", "B" } },
        { { { "Not first", 1 } }, {} },
    };
    auto& d = shown();
    // The same display and container serve all cases, so each XsetPageContainer call must rebuild
    // the list although the pointer is unchanged. The removal loop walks a copy of the child
    // array, since removing changes the original.
    for (const auto& c : cases)
    {
        // Labels a failure with the expected length; the first and the last case both show 0.
        SCOPED_TRACE (c.listed.size());
        // Removing a child deletes it.
        for (auto* child : juce::Array<XBaseObject*> (container.XgetChildren()))
            container.XremoveChild (child);
        for (const auto& [name, order] : c.pages)
            page (name, order);
        d.XsetPageContainer (&container);
        EXPECT_EQ (listed(), c.listed);
        EXPECT_TRUE (d.XgetRoot().isOpen());
        // Deleting, renaming and resizing need a page to act on, adding does not.
        const bool any = ! c.listed.empty();
        EXPECT_EQ (d.XgetDeleteButton().isEnabled(), any);
        EXPECT_EQ (d.XgetRenameButton().isEnabled(), any);
        EXPECT_EQ (d.XgetResizeButton().isEnabled(), any);
        EXPECT_TRUE (d.XgetAddButton().isEnabled());
    }
    EXPECT_EQ (d.XgetRoot().XgetName(), "Pages");
}

// A child without a name is skipped but still uses up its order number: "Three" with order 2 is
// listed although order 1 gives no entry. That differs from a number nobody has, which ends the
// list.
TEST_F (PageSelectionDisplayTest, a_child_that_is_not_named_is_left_out)
{
    auto& d = shown();
    page ("One", 0);
    auto* plain = new XComponent();
    container.XaddChild (plain);
    plain->XsetDisplayOrder (1);
    page ("Three", 2);
    d.XsetPageContainer (&container);
    EXPECT_EQ (listed(), (std::vector<juce::String> { "One", "Three" }));
}

TEST_F (PageSelectionDisplayTest, selecting_and_buttons_raise_the_requests)
{
    auto* first = page ("First", 0);
    auto* second = page ("Second", 1);
    auto& d = shown();
    d.XsetPageContainer (&container);
    d.XselectPageItem (1);
    // Index 5 is beyond the two pages and is ignored without a call, so the log holds just the
    // selection before it.
    d.XselectPageItem (5);
    EXPECT_EQ (listener.calls, (std::vector<std::string> { "selected 2" }));
    EXPECT_EQ (listener.pages, (std::vector<void*> { second }));
    EXPECT_TRUE (d.XgetRoot().getSubItem (1)->isSelected());

    listener.calls.clear();
    listener.pages.clear();
    morixtest::settle();
    // A click on the first leaf, through the peer.
    auto* leaf = d.XgetRoot().getSubItem (0);
    // With true, the position is relative to the visible top left of the tree view, so a scrolled
    // tree is allowed for. The point is then converted from the tree to the window, where the
    // mouse event is sent.
    const auto area = leaf->getItemPosition (true);
    const auto at = window->getLocalPoint (&d.XgetTree(), area.getCentre()).toFloat();
    // An empty list of drag points makes this a press and a release on the same spot.
    peermouse::pressDragRelease (*window, at, {});
    morixtest::settle();
    EXPECT_EQ (listener.calls, (std::vector<std::string> { "selected 1" }));
    EXPECT_EQ (listener.pages, (std::vector<void*> { first }));
    // Selecting one page takes the selection off the other.
    EXPECT_FALSE (d.XgetRoot().getSubItem (1)->isSelected());

    listener.calls.clear();
    for (auto* button : { &d.XgetAddButton(), &d.XgetDeleteButton(), &d.XgetRenameButton(), &d.XgetResizeButton() })
        window->click (*button);
    morixtest::settle();
    EXPECT_EQ (listener.calls, (std::vector<std::string> { "add", "delete", "rename", "size" }));
    EXPECT_EQ (d.XgetAddButton().getButtonText(), XgetUIText (373));
    EXPECT_EQ (d.XgetRenameButton().getButtonText(), XgetUIText (374));
    EXPECT_EQ (d.XgetResizeButton().getButtonText(), "Resize Panel");

    // Changes the captions of the existing buttons in place; no new display or container is
    // needed.
    d.XuseControllerCaptions();
    EXPECT_EQ (d.XgetAddButton().getButtonText(), "New Panel");
    EXPECT_EQ (d.XgetDeleteButton().getButtonText(), "Delete");
    EXPECT_EQ (d.XgetRenameButton().getButtonText(), "Settings");
}

// Calls the root item's drop methods directly instead of simulating a drag. The drop itself only
// produces a request: the index becomes the position and the payload's object becomes the page.
TEST_F (PageSelectionDisplayTest, a_page_dropped_on_the_root_is_moved)
{
    page ("First", 0);
    auto* second = page ("Second", 1);
    auto& d = shown();
    d.XsetPageContainer (&container);
    auto* payload = new XDragAndDropData (XDRAG_KIND_TREE_DROPPABLE);
    payload->XsetObject (second);
    // The var holds a counted reference to the payload and frees it when the last one goes, so the
    // test does not delete it.
    juce::var description (payload);
    // No source component and a point at the origin: the answer can depend on the payload alone.
    juce::DragAndDropTarget::SourceDetails details (description, nullptr, {});
    ASSERT_TRUE (d.XgetRoot().isInterestedInDragSource (details));
    d.XgetRoot().itemDropped (details, 0);
    EXPECT_EQ (listener.calls, (std::vector<std::string> { "moved 0" }));
    EXPECT_EQ (listener.pages, (std::vector<void*> { second }));
    // The same page under a different kind is refused, so it is the kind that decides and not the
    // object carried.
    auto* otherPayload = new XDragAndDropData (3);
    otherPayload->XsetObject (second);
    juce::var other (otherPayload);
    EXPECT_FALSE (d.XgetRoot().isInterestedInDragSource (juce::DragAndDropTarget::SourceDetails (other, nullptr, {})));
}

TEST_F (PageSelectionDisplayTest, both_layouts)
{
    // A width of 210 divides evenly into three buttons of 70.
    auto& d = shown (210, 400);
    // Two button rows of 20 put the tree at y 40 with 400 - 40 = 360 left. Its width stops 3 short
    // of the panel, which leaves the right border free for dragging.
    EXPECT_EQ (d.XgetTree().getBounds(), juce::Rectangle<int> (0, 40, 207, 360));
    EXPECT_EQ (d.XgetBorder().getBounds(), juce::Rectangle<int> (0, 0, 210, 400));
    EXPECT_EQ (d.XgetCollapseButton().getBounds(), juce::Rectangle<int> (190, 0, 20, 20));
    EXPECT_EQ (d.XgetExpandButton().getBounds(), juce::Rectangle<int> (190, 0, 20, 20));
    // Position and size before rotation: the length is the panel's height less the 20 of the
    // header, 400 - 20 = 380, and the height is the panel's full width.
    EXPECT_EQ (d.XgetVerticalLabel().getPosition(), juce::Point<int> (-20, 0));
    EXPECT_EQ (d.XgetVerticalLabel().getWidth(), 380);
    EXPECT_EQ (d.XgetVerticalLabel().getHeight(), 210);
    EXPECT_EQ (d.XgetVerticalLabel().XgetText(), "Page Selection");
    EXPECT_EQ (d.XgetResizeButton().getBounds(), juce::Rectangle<int> (0, 0, 190, 20));
    EXPECT_EQ (d.XgetAddButton().getBounds(), juce::Rectangle<int> (0, 20, 70, 20));
    EXPECT_EQ (d.XgetDeleteButton().getBounds(), juce::Rectangle<int> (70, 20, 70, 20));
    EXPECT_EQ (d.XgetRenameButton().getBounds(), juce::Rectangle<int> (140, 20, 70, 20));
    EXPECT_TRUE (d.XisCollapsible());

    // Without collapsing, the header row has no purpose: its two buttons disappear and the
    // remaining three start at y 0 with both rows' height, 40.
    d.XdisableCollapse();
    EXPECT_FALSE (d.XisCollapsible());
    EXPECT_FALSE (d.XgetCollapseButton().isVisible());
    EXPECT_FALSE (d.XgetResizeButton().isVisible());
    EXPECT_EQ (d.XgetAddButton().getBounds(), juce::Rectangle<int> (0, 0, 70, 40));
    EXPECT_EQ (d.XgetDeleteButton().getBounds(), juce::Rectangle<int> (70, 0, 70, 40));
    EXPECT_EQ (d.XgetRenameButton().getBounds(), juce::Rectangle<int> (140, 0, 70, 40));
    // Every layout tells the listeners.
    EXPECT_EQ (listener.resizes, 1);
    EXPECT_EQ (listener.resizedPanel, &d);
}

TEST_F (PageSelectionDisplayTest, collapsing_twice_tells_the_listeners_once)
{
    auto& d = shown();
    window->click (d.XgetCollapseButton());
    morixtest::settle();
    EXPECT_TRUE (d.XisCollapsed());
    EXPECT_EQ (listener.resizes, 1);
    // Collapsing when already collapsed changes nothing and must stay silent, or an owner that
    // lays itself out in the callback would do so for no reason.
    d.XsetCollapsed (true);
    EXPECT_EQ (listener.resizes, 1);
    EXPECT_FALSE (d.XgetCollapseButton().isVisible());
    EXPECT_TRUE (d.XgetExpandButton().isVisible());
    EXPECT_TRUE (d.XgetVerticalLabel().isVisible());
    for (auto* button : { &d.XgetAddButton(), &d.XgetDeleteButton(), &d.XgetRenameButton(), &d.XgetResizeButton() })
        EXPECT_FALSE (button->isVisible());

    window->click (d.XgetExpandButton());
    morixtest::settle();
    EXPECT_FALSE (d.XisCollapsed());
    EXPECT_EQ (listener.resizes, 2);
    EXPECT_TRUE (d.XgetCollapseButton().isVisible());
    EXPECT_FALSE (d.XgetExpandButton().isVisible());
    EXPECT_FALSE (d.XgetVerticalLabel().isVisible());
    EXPECT_TRUE (d.XgetAddButton().isVisible());
}

// The cases build on one another: each drag starts from the width the last one left. The display
// stays 400 high.
TEST_F (PageSelectionDisplayTest, the_right_edge_keeps_the_width_between_100_and_250)
{
    auto& d = shown (200, 400);
    struct Case
    {
        float to;
        int width;
    };
    // Traced from 200: 160 is taken as it is, 40 is raised to 100, 500 is lowered to 250, and 180
    // shows that a panel at its limit can still be made narrower.
    for (const auto& c : { Case { 160.0f, 160 }, Case { 40.0f, 100 }, Case { 500.0f, 250 }, Case { 180.0f, 180 } })
    {
        SCOPED_TRACE (c.to);
        // Grabbed one pixel inside the edge: the edge follows to the point one pixel on.
        const float from = (float) d.getWidth() - 1.0f;
        const float to = c.to - 1.0f;
        // For the first case, from 199 to 159 is 40 to the left: 200 - 40 = 160. The stop halfway
        // makes it a drag of several moves instead of one jump.
        peermouse::pressDragRelease (*window, { from, 200.0f }, { { (from + to) / 2.0f, 200.0f }, { to, 200.0f } });
        morixtest::settle();
        EXPECT_EQ (d.getWidth(), c.width);
        EXPECT_EQ (d.getHeight(), 400);
        EXPECT_EQ (d.XgetTree().getWidth(), c.width - 3);
    }
    // Four changes of width give at least four reports; a drag may report in-between widths too,
    // so the exact count is left open.
    EXPECT_GE (listener.resizes, 4);
}

TEST_F (PageSelectionDisplayTest, paints_the_panel_background)
{
    auto& d = shown (200, 400);
    auto image = d.createComponentSnapshot (d.getLocalBounds(), true, 1.0f);
    // The point lies in the tree's area near the bottom. No container has been set, so no page
    // item can cover the background there.
    EXPECT_EQ (image.getPixelAt (100, 390), XgetPanelBackgroundColour());
}
