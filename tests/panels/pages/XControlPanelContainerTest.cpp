/*
 * Creates pages of each kind by object id and checks what they have in common and where they
 * differ: canvas, offered sizes, accepted object kind, property rows and XML element. The settings
 * are driven in three ways, by loading XML, by property edits and by cloning, and are mostly read
 * back as the attributes the page writes itself. Several tests reuse one page for a series of
 * steps, so the order of their cases matters. The log is cleared before each test, and its content
 * is part of some results.
 */
#include "PageTestSupport.h"
#include "panels/XControlPanelCANContainer.h"
#include "panels/XControlPanelPages.h"
#include "panels/pages/XControlPanelLuaContainer.h"
#include "project/XContainerListener.h"

using namespace pagetest;

// The page kinds and the settings every page carries: element, canvas and
// sizes, kind bit, rows and edits, and the XML of the settings.
namespace
{
    // What one object id is expected to give. Several ids share an element name, so the id and not
    // the element identifies a row.
    struct KindRow
    {
        int objectId;
        const char* element;
        int canvasWidth, canvasHeight;
        std::vector<std::string> sizes;   // "label=WxH"
        int bit;
        std::vector<int> rows;            // of 70, 152, 153, 154, 155, 201, 209 with a password, logout and home set
    };

    // The two kinds with this list differ in the two Vistap50 sizes; the other entries are the
    // same.
    const std::vector<std::string> deviceSizes (bool lua)
    {
        return { lua ? "Vistap50 Landscape=656x369" : "Vistap50 Landscape=699x395", "Vistap80 Landscape=963x601",
                 lua ? "Vistap50 Portrait=369x656" : "Vistap50 Portrait=395x699", "Vistap80 Portrait=601x963",
                 "360 x 640=360x640", "800 x 480=800x480", "1024 x 620=1024x620", "1024 x 768=1024x768",
                 "1920 x 1080=1920x1080", "1366 x 768=1366x768" };
    }

    const std::vector<std::string> common { "800 x 600=800x600", "1000 x 750=1000x750", "1200 x 900=1200x900" };

    class XControlPanelContainerTest : public testing::Test
    {
    protected:
        // Starts from an empty log, so that a test can demand that its own steps logged nothing.
        XControlPanelContainerTest() { log.clear(); }
        LogCapture log { 1 };
    };

    // Records background changes as "colour|image". The other callbacks are empty because the
    // interface requires them.
    struct BackgroundListener : XContainerListener
    {
        void XcontainerChildAdded (XBaseObject*) override {}
        void XcontainerChildRemoved (XBaseObject*) override {}
        void XcontainerSizeChanged (int, int) override {}
        void XcontainerTextChanged (const juce::String&) override {}
        void XcontainerUndoStarted() override {}
        void XcontainerUndoFinished() override {}
        void XcontainerBackgroundChanged (const juce::String& colour, const juce::String& image) override
        {
            told.push_back ((colour + "|" + image).toStdString());
        }
        std::vector<std::string> told;
    };
}

TEST_F (XControlPanelContainerTest, every_kind_has_its_element_canvas_sizes_bit_and_rows)
{
    const std::vector<int> all { 70, 152, 153, 209, 201 };
    // The two background rows, 154 and 155, belong to this kind and to LUA_PANEL; the other kinds
    // listed below leave them out.
    const std::vector<int> withBackground { 70, 152, 153, 154, 155, 201, 209 };
    const KindRow rows[] = {
        { 130020, "DORVAN_PANEL", 699, 395, deviceSizes (false), 7, withBackground },
        { 130027, "LUA_PANEL", 656, 369, deviceSizes (true), 7, { 154, 155, 209 } },
        { 130015, "WEB_PANEL", 800, 600, common, 6, { 70, 152, 153, 201, 209 } },
        { 130009, "TOUCH_PANEL", 800, 430, { "800 x 430=800x430" }, 3, { 70, 152, 153, 201, 209 } },
        { 130013, "TOUCH_PANEL", 800, 430, { "800 x 430=800x430" }, 3, { 70, 152, 153, 201, 209 } },
        { 130003, "PC_PANEL", 800, 600, common, 4, { 70, 152, 153, 201, 209 } },
        { 130007, "PC_PANEL", 800, 600, common, 4, { 70, 152, 153, 201, 209 } },
        { 130010, "PC_PANEL", 800, 600, common, 4, { 70, 152, 153, 201, 209 } },
        { 130019, "PC_PANEL", 800, 600, common, 4, { 70, 152, 153, 201, 209 } },
        { 130024, "CAN_PANEL", 800, 600, common, 5, { 152, 153, 201, 209 } },
        { 130004, "MINI_PANEL", 800, 600, common, 5, { 152, 153, 201, 209 } },
        { 130008, "MINI_PANEL", 800, 600, common, 5, { 152, 153, 201, 209 } },
        { 210000, "MINI_PANEL", 800, 600, common, 5, { 152, 153, 201, 209 } },
        { 210001, "MINI_PANEL", 800, 600, common, 5, { 152, 153, 201, 209 } },
        { 210002, "MINI_PANEL", 800, 600, common, 5, { 152, 153, 201, 209 } },
        { 210003, "MINI_PANEL", 800, 600, common, 5, { 152, 153, 201, 209 } },
        { 210004, "MINI_PANEL", 800, 600, common, 5, { 152, 153, 201, 209 } },
        { 210005, "MINI_PANEL", 800, 600, common, 5, { 152, 153, 201, 209 } },
        { 130023, "KELPO_PANEL", 800, 600, common, 9, { 201, 209 } },
        { 130021, "EXPANABLE_PANEL", 800, 600, common, -1, { 70, 152, 153, 201, 209 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.objectId);
        auto page = made (row.objectId);
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (page->XgetContainerWidth(), row.canvasWidth);
        EXPECT_EQ (page->XgetContainerHeight(), row.canvasHeight);
        std::vector<std::string> sizes;
        for (const auto& size : page->XgetPageSizes())
            sizes.push_back (juce::String (size.label).toStdString() + "=" + std::to_string (size.width) + "x" + std::to_string (size.height));
        EXPECT_EQ (sizes, row.sizes);
        // Tries each single bit of a 32-bit kind. A row with bit -1 matches none of them, so that
        // page must refuse every kind.
        for (int bit = 0; bit < 32; ++bit)
            EXPECT_EQ (page->XacceptsObjectKind ((int) (1u << bit)), bit == row.bit) << bit;
        EXPECT_TRUE (saved (*page).startsWith (juce::String ("\n<") + row.element + " "));
        EXPECT_TRUE (saved (*page).endsWith (juce::String ("\n</") + row.element + ">"));

        // Sets a password, the logout flags and the home time-out together, as some rows appear
        // just under these conditions. A row absent from the result is then one that the kind does
        // not offer.
        ASSERT_TRUE (load (*page, juce::String ("<") + row.element
                                      + " PASSWORD=\"pw\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\"/>"));
        XPropertyList list;
        ASSERT_TRUE (page->XgetPropertyList (list, true, true));
        // Asks for more ids than the kinds should show, so an unwanted inherited row is found as
        // well. Id 2 is left out here because every kind has it; the next line checks that.
        EXPECT_EQ (presentRows (list, { 0, 1, 3, 4, 5, 6, 7, 8, 9, 22, 70, 152, 153, 154, 155, 201, 209 }), row.rows);
        EXPECT_TRUE (list.XisPresent (2));
        for (int id : row.rows)
            EXPECT_FALSE (list.XgetRow (id)->XisReadOnly()) << id;

        // Read-only as the inherited rows: when either caller flag is off.
        XPropertyList locked;
        // The same page with the last flag off: its rows have to remain in the list, but locked.
        ASSERT_TRUE (page->XgetPropertyList (locked, true, false));
        for (int id : row.rows)
            EXPECT_TRUE (locked.XgetRow (id)->XisReadOnly()) << id;
    }
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XControlPanelContainerTest, initialise_gives_the_defaults_and_the_time_out_row_follows_its_conditions)
{
    auto page = made (130003);
    EXPECT_EQ (page->XgetBackgroundColour(), "transparentBlack");
    EXPECT_TRUE (page->XisSystemImage());
    EXPECT_EQ (page->XgetTimeoutTime(), 120);
    EXPECT_EQ (ownAttributes (*page), " BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"");

    // Row 209 needs a time-out that is in use: the home time-out, or the logout time-out together
    // with a password. All cases load into the same page, so each one also shows that a load
    // replaces the settings of the case before. The third would otherwise still have its home
    // time-out and show row 209.
    const struct
    {
        const char* attributes;
        bool timeRow;
        std::vector<int> shown;
    } cases[] = {
        { "", false, { 70, 201 } },
        { " TIMEOUT_HOME=\"TRUE\"", true, { 70, 201, 209 } },
        { " PASSWORD=\"p\"", false, { 70, 152, 153, 201 } },
        { " PASSWORD=\"p\" TIMEOUT_LOGOUT=\"TRUE\"", true, { 70, 152, 153, 201, 209 } },
        { " TIMEOUT_LOGOUT=\"TRUE\"", false, { 70, 201 } },   // no password: the flag is cleared
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        ASSERT_TRUE (load (*page, juce::String ("<PC_PANEL") + c.attributes + "/>"));
        XPropertyList list;
        ASSERT_TRUE (page->XgetPropertyList (list, true, true));
        EXPECT_EQ (presentRows (list, { 70, 152, 153, 201, 209 }), c.shown);
        EXPECT_EQ (list.XisPresent (209), c.timeRow);
    }
}

TEST_F (XControlPanelContainerTest, settings_are_written_in_order_under_their_conditions)
{
    // Pairs a loaded element with the attributes the page should write afterwards. An empty result
    // means that each value was either refused or equal to what an absent attribute gives.
    const struct
    {
        const char* element;
        const char* written;
    } cases[] = {
        { "<PC_PANEL PASSWORD=\"a&lt;&amp;&quot;b\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\" TIMEOUT_TIME=\"30\""
          " BG_COLOR=\"red\" BG_IMAGE=\"back &amp; front.png\" BG_IMAGE_DATA=\"3.Ojbf\" SYS=\"TRUE\"/>",
          " PASSWORD=\"a&lt;&amp;&quot;b\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\" TIMEOUT_TIME=\"30\""
          " BG_COLOR=\"red\" BG_IMAGE=\"back &amp; front.png\" BG_IMAGE_DATA=\"3.Ojbf\" SYS=\"TRUE\"" },
        // logout flags need a password; lower-case flags read as off
        { "<PC_PANEL AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"true\" SYS=\"True\"/>", "" },
        // the default time-out is not written; below 1 reads as 120
        { "<PC_PANEL TIMEOUT_TIME=\"120\"/>", "" },
        { "<PC_PANEL TIMEOUT_TIME=\"0\"/>", "" },
        { "<PC_PANEL TIMEOUT_TIME=\"-5\"/>", "" },
        // a colour is escaped like every text
        { "<PC_PANEL BG_COLOR=\"a&quot;b\"/>", " BG_COLOR=\"a&quot;b\"" },
        // no bytes for a name of an embedded resource
        { "<PC_PANEL BG_IMAGE=\"DeviceResource.png\" BG_IMAGE_DATA=\"3.Ojbf\"/>", " BG_IMAGE=\"DeviceResource.png\" BG_IMAGE_DATA=\"3.Ojbf\"" },
        { "<PC_PANEL BG_IMAGE=\"DeviceResource_png\" BG_IMAGE_DATA=\"3.Ojbf\"/>", " BG_IMAGE=\"DeviceResource_png\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto page = made (130003);
        ASSERT_TRUE (load (*page, c.element));
        EXPECT_EQ (ownAttributes (*page), c.written);
        // Whatever number was loaded, the time-out in use stays at 1 or more; 0 and -5 both end as
        // 120.
        EXPECT_GE (page->XgetTimeoutTime(), 1);
        auto again = made (130003);
        // Loads the written attributes into a new page and writes them again. Equal text shows
        // that leaving out a default or a refused value loses nothing.
        ASSERT_TRUE (load (*again, "<PC_PANEL" + ownAttributes (*page) + "/>"));
        EXPECT_EQ (ownAttributes (*again), c.written);
    }
}

TEST_F (XControlPanelContainerTest, edits_change_the_settings_and_mark_the_page)
{
    auto page = made (130020);
    BackgroundListener listener;
    page->XaddContainerListener (&listener);
    // The edits build on each other, and each expected text holds the state after all the steps so
    // far. For row 209, 0 and -3 fall back to the default time-out, which is not written, while 45
    // is.
    const struct
    {
        int id;
        juce::var value;
        const char* written;   // own attributes after the edit
    } steps[] = {
        { 70, "secret", " PASSWORD=\"secret\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
        { 152, true, " PASSWORD=\"secret\" AUTO_LOGOUT=\"TRUE\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
        { 153, true, " PASSWORD=\"secret\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
        { 209, 0, " PASSWORD=\"secret\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
        { 209, 45, " PASSWORD=\"secret\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_TIME=\"45\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
        { 209, -3, " PASSWORD=\"secret\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_LOGOUT=\"TRUE\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
        { 70, "", " BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },   // both logout flags go with the password
        { 201, true, " TIMEOUT_HOME=\"TRUE\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\"" },
        { 154, "DEFAULT", " TIMEOUT_HOME=\"TRUE\" SYS=\"TRUE\"" },
        { 155, "wall.png", " TIMEOUT_HOME=\"TRUE\" BG_IMAGE=\"wall.png\" SYS=\"TRUE\"" },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.id);
        // Cleared before each step so that the edit itself has to set the mark, even where the
        // written attributes stay the same, as with 209 set to 0.
        page->XsetModified (false);
        EXPECT_TRUE (page->XsetPropertyValue (s.id, s.value));
        EXPECT_TRUE (page->XisModified());
        EXPECT_EQ (ownAttributes (*page), s.written);
    }
    EXPECT_FALSE (page->XisAutoLogout());
    EXPECT_FALSE (page->XisTimeoutLogout());
    // The picture was named by an edit but its bytes have not been loaded yet.
    EXPECT_TRUE (page->XisReloadPending());
    // Two of the ten edits touch the background. "DEFAULT" is stored as an empty colour and there
    // is no image yet, which gives "|"; the image name then gives "|wall.png".
    EXPECT_EQ (listener.told, (std::vector<std::string> { "|", "|wall.png" }));

    // Puts bytes in place first, so the next edit can show that an empty name removes them along
    // with the pending reload.
    page->XsetBackgroundImageData (juce::MemoryBlock ("xyz", 3));
    EXPECT_TRUE (page->XsetPropertyValue (155, ""));
    EXPECT_FALSE (page->XisReloadPending());
    EXPECT_TRUE (page->XgetBackgroundImageData().isEmpty());
    // The listener is declared after the page and so is destroyed before it; it has to be off the
    // page's list by then.
    page->XremoveContainerListener (&listener);

    // Other kinds take no background rows.
    auto pc = made (130003);
    // A refused edit reports false and leaves the colour at its default.
    EXPECT_FALSE (pc->XsetPropertyValue (154, "red"));
    EXPECT_EQ (pc->XgetBackgroundColour(), "transparentBlack");
}

TEST_F (XControlPanelContainerTest, clone_copies_the_settings_into_pages_only)
{
    auto source = made (130020);
    ASSERT_TRUE (load (*source, "<DORVAN_PANEL PASSWORD=\"p\" AUTO_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\" TIMEOUT_TIME=\"9\" BG_COLOR=\"red\""
                                " BG_IMAGE=\"x.png\" BG_IMAGE_DATA=\"3.Ojbf\"/>"));
    // The target is of another kind, one without background rows of its own. The settings are
    // copied all the same, because they belong to the shared page class.
    auto target = made (130003);
    source->XobjectClone (target.get(), false);
    EXPECT_EQ (ownAttributes (*target), ownAttributes (*source));
    EXPECT_TRUE (log.lines().empty());

    // A copy that emptied the target before reading the source would lose the three bytes here.
    source->XobjectClone (source.get(), false);   // onto itself: the bytes stay
    EXPECT_EQ (source->XgetBackgroundImageData().getSize(), 3u);

    // A plain object cannot take page settings. The clone has no return value to show this, so the
    // refusal is checked in the log.
    XBaseObject other;
    source->XobjectClone (&other, false);
    ASSERT_FALSE (log.lines().empty());
    EXPECT_EQ (log.lines().back(), error ("XControlPanelContainer::XobjectClone: Invalid object type!"));
}
