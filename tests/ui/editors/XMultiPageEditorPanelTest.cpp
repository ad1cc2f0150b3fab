// The multi-page editor panel over real page containers: the page list
// beside the shown page, the name, size and CAN panel dialogs answered as a
// user would, deleting and moving pages, CAN mode, online mode, the list's
// own size changes and the Lua driver's three pages.
#include "MultiPagePanelFixture.h"
#include "project/XLuaDriverContainer.h"
#include "ui/editors/XControllerPanelEditors.h"
#include "ui/editors/XLuaDriverEditor.h"
#include "ui/editors/XLuaDriverScriptEditor.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XScrollWindow.h"

using namespace multipagetest;
using Rect = juce::Rectangle<int>;

namespace
{
    // These texts are compared whole with the message boxes the fixture collected. The two that
    // end in a colon and a space are prefixes: the test appends the page name or the suggested
    // name before it compares.
    const std::string emptyName = "New page name cannot be empty. Please retry.";
    const std::string sameName = "New page name is the same as the old name. Please retry";
    const std::string deletePage = "Are you sure you want to delete page: ";
    const std::string nameInUse = "New name already in use, suggest to use the following name : ";
}

// Adds nothing to the fixture; it gives these tests a suite name of their own. The members the
// tests use without declaring them, such as server, controller, panel, boxes and answers, come
// from the base.
class MultiPageEditorPanelTest : public MultiPagePanelFixture
{
};

TEST_F (MultiPageEditorPanelTest, pages_are_listed_and_the_first_is_shown_beside_the_list)
{
    webPage ("Lobby");
    auto* bar = webPage ("Bar");
    webPage ("Hall");
    auto& multi = opened (*server);

    EXPECT_EQ (listed (multi), (std::vector<juce::String> { "Lobby", "Bar", "Hall" }));
    EXPECT_EQ (multi.XgetNumPages(), 3);
    EXPECT_EQ (multi.XgetCurrentPage(), 0);
    EXPECT_EQ (shown (multi), "Lobby");
    EXPECT_TRUE (multi.XgetPageList().XgetRoot().getSubItem (0)->isSelected());
    EXPECT_FALSE (multi.XisCANMode());
    EXPECT_EQ (multi.XgetPageList().XgetAddButton().getButtonText(), "Add");

    // The list at the left below the title bar, the content after it.
    const int t = multi.XgetTitleHeight();
    const int h = multi.getHeight();
    // With a 2 pixel margin, the list starts at x 2 and y t + 2, and loses 4 pixels of height, 2
    // above and 2 below. The content then starts at 2 + 140 = 142.
    EXPECT_EQ (multi.XgetLeftInset(), 140);
    EXPECT_EQ (multi.XgetPageList().getBounds(), Rect (2, t + 2, 140, h - t - 4));
    EXPECT_EQ (multi.XgetViewArea()->getX(), 142);

    // Another page through the list, scaled by the panel's zoom record.
    server->XgetEditingAttributes()->XsetScale (0.5);
    // The scale is set before this selection, so the editor that becomes shown has to carry it as
    // its transform. The page left behind keeps its editor but loses its parent component, which
    // is how shown and hidden pages are told apart below.
    multi.XgetPageList().XselectPageItem (1);
    EXPECT_EQ (multi.XgetCurrentPage(), 1);
    EXPECT_EQ (multi.XgetEditor()->XgetEditedContainer(), dynamic_cast<XBaseContainer*> (bar));
    EXPECT_EQ (multi.XgetEditor()->getTransform().mat00, 0.5f);
    EXPECT_EQ (multi.XgetEditor()->getParentComponent(), multi.XgetContent());
    EXPECT_EQ (multi.XgetPage (0)->getParentComponent(), nullptr);
}

// One row per answer given in the name dialog, for a new page (Add) and a
// renamed one (Rename of "Bar"); the pages are "Page 1" (1000 x 700, shown)
// and "Bar".
TEST_F (MultiPageEditorPanelTest, new_and_renamed_pages_through_the_name_dialog)
{
    struct Case
    {
        const char* what;
        bool add;
        // Null means the name the dialog proposes is kept; an empty string means the user cleared
        // the field. The two rows end differently: the first adds a page, the second brings up the
        // empty name message.
        const char* typed;
        bool ok;
        // Replies queued for the question boxes: 1 takes the suggested name, 0 refuses it. It
        // stays empty where no question is expected.
        std::deque<int> answers;
        std::vector<juce::String> pages;
        std::vector<std::string> boxes;
    };
    // The suggestions follow the taken name: "Bar" has no number and gets "-1", while "Page 1"
    // counts up to "Page 2", which is free here because the other page is "Bar".
    const Case cases[] = {
        { "the proposed name", true, nullptr, true, {}, { "Page 1", "Bar", "Page 2" }, {} },
        { "a free name", true, "Foyer", true, {}, { "Page 1", "Bar", "Foyer" }, {} },
        { "no name", true, "", true, {}, { "Page 1", "Bar" }, { emptyName } },
        { "a taken name, suggestion taken", true, "Bar", true, { 1 }, { "Page 1", "Bar", "Bar-1" }, { nameInUse + "Bar-1" } },
        { "a taken name, suggestion refused", true, "Bar", true, { 0 }, { "Page 1", "Bar" }, { nameInUse + "Bar-1" } },
        { "cancelled", true, "Foyer", false, {}, { "Page 1", "Bar" }, {} },
        { "rename to a free name", false, "Terrace", true, {}, { "Page 1", "Terrace" }, {} },
        { "rename to nothing", false, "", true, {}, { "Page 1", "Bar" }, { emptyName } },
        { "rename to the same name", false, "Bar", true, {}, { "Page 1", "Bar" }, { sameName } },
        { "rename to a taken name, yes", false, "Page 1", true, { 1 }, { "Page 1", "Page 2" }, { nameInUse + "Page 2" } },
        { "rename to a taken name, no", false, "Page 1", true, { 0 }, { "Page 1", "Bar" }, { nameInUse + "Page 2" } },
        { "rename cancelled", false, "Terrace", false, {}, { "Page 1", "Bar" }, {} },
    };
    // Each row gets a fresh server and a fresh editor id. The editor of the row before is removed
    // under the old id first, since it still edits pages of the server that the reset replaces.
    // Ids start at 11, because opened receives the incremented value.
    int id = 10;
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.what);
        panel->XeditComponentRemoveRequest ((juce::uint16) id);
        server.reset (dynamic_cast<XProjectWebServerContainer*> (XBaseObject::XcreateObject (130014, nullptr)));
        webPage ("Page 1", 1000, 700);
        webPage ("Bar");
        auto& multi = opened (*server, ++id);
        // A rename works on the current page, and "Page 1" is current after opening, so "Bar" has
        // to be selected first. The add rows stay on "Page 1", whose size the new page takes over.
        if (! k.add)
            multi.XgetPageList().XselectPageItem (1);
        // Cleared after the pages were made and selected, so that a flag found set at the end of
        // the row comes from the dialog's result and not from this setup.
        server->XsetModified (false);
        boxes.clear();
        answers = k.answers;

        if (k.add)
            multi.XaddPageRequest();
        else
            multi.XrenamePageRequest();
        // Adding and renaming use the same dialog with the same title, so the title does not tell
        // them apart; the text filled in does.
        EXPECT_EQ (openDialogTitle(), "Rename Page");
        auto* input = XAsyncUserInputDialog::XgetInstance();
        EXPECT_EQ (input->XgetPromptLabel().getText(), "Please enter new page name");
        EXPECT_EQ (input->XgetEditor().getText(), k.add ? "Page 2" : "Bar");
        // For a null entry the dialog's own text is handed back to it, so the row goes through the
        // same path as a typed name.
        answerName (k.typed != nullptr ? juce::String (k.typed) : input->XgetEditor().getText(), k.ok);

        EXPECT_EQ (listed (multi), k.pages);
        EXPECT_EQ (boxes, k.boxes);
        EXPECT_EQ (multi.XgetNumPages(), (int) k.pages.size());
        // Both outcomes are derived from the expected list: an add succeeded if there are three
        // pages, a rename if the second is no longer "Bar". The row "rename to a taken name, yes"
        // counts as renamed, although the name is the suggested "Page 2" and not the typed one.
        const bool added = k.add && k.pages.size() == 3;
        const bool renamed = ! k.add && k.pages[1] != "Bar";
        if (added)
        {
            // The new page is last, shown, as large as the page shown before, with its own editor.
            auto* page = dynamic_cast<XBaseContainer*> (multi.XgetPage (2)->XgetEditedContainer());
            EXPECT_EQ (multi.XgetCurrentPage(), 2);
            EXPECT_EQ (shown (multi), k.pages[2]);
            // 1000 x 700 was given to "Page 1" explicitly, so this shows that the size comes from
            // the page shown before the add, not from its neighbour "Bar".
            EXPECT_EQ (page->XgetContainerWidth(), 1000);
            EXPECT_EQ (page->XgetContainerHeight(), 700);
            EXPECT_EQ (orderOf (page), 2);
            EXPECT_TRUE (multi.XgetPageList().XgetRoot().getSubItem (2)->isSelected());
        }
        if (renamed)
        {
            EXPECT_EQ (multi.XgetCurrentPage(), 1);
            EXPECT_EQ (shown (multi), k.pages[1]);
            EXPECT_TRUE (multi.XgetPageList().XgetRoot().getSubItem (1)->isSelected());
        }
        // An added page must mark the server itself. A rename may mark either the server or the
        // renamed page, so both flags are accepted there. Rows that end without a change must
        // leave the server unmarked.
        EXPECT_EQ (server->XisModified() || (renamed && dynamic_cast<XComponent*> (multi.XgetEditor()->XgetEditedContainer())->XisModified()),
                   added || renamed);
        // The list, the editors and the server's children must agree in number, so a refused or
        // cancelled dialog may not leave a half-made page in the server.
        EXPECT_EQ (server->XgetNumChildren(), (int) k.pages.size());
    }
}

// Deleting asks first; afterwards the page before the deleted one is shown
// (the new first page after the first; none after the only one).
TEST_F (MultiPageEditorPanelTest, deleting_asks_and_shows_the_page_before)
{
    struct Case
    {
        // The index of the page to delete, and the reply to the question: 1 for yes, 0 for no.
        int pages, deleted, answer;
        std::vector<juce::String> left;
        juce::String shownAfter;
    };
    const Case cases[] = {
        { 3, 0, 1, { "B", "C" }, "B" },
        { 3, 2, 1, { "A", "B" }, "B" },
        { 3, 1, 1, { "A", "C" }, "A" },
        { 3, 1, 0, { "A", "B", "C" }, "B" },
        { 1, 0, 1, {}, "" },
    };
    int id = 10;
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.deleted);
        panel->XeditComponentRemoveRequest ((juce::uint16) id);
        server.reset (dynamic_cast<XProjectWebServerContainer*> (XBaseObject::XcreateObject (130014, nullptr)));
        const char* names[] = { "A", "B", "C" };
        for (int i = 0; i < k.pages; ++i)
            webPage (names[i]);
        auto& multi = opened (*server, ++id);
        // The delete request takes no argument and works on the current page, so the page to
        // delete has to be selected first.
        multi.XgetPageList().XselectPageItem (k.deleted);
        boxes.clear();
        answers = { k.answer };
        server->XsetModified (false);

        multi.XdeletePageRequest();
        // The question names the page and is expected in each row, also in the one answered with
        // no.
        EXPECT_EQ (boxes, (std::vector<std::string> { deletePage + names[k.deleted] }));
        EXPECT_EQ (listed (multi), k.left);
        EXPECT_EQ (multi.XgetNumPages(), (int) k.left.size());
        EXPECT_EQ (server->XgetNumChildren(), (int) k.left.size());
        EXPECT_EQ (shown (multi), k.shownAfter);
        EXPECT_EQ (server->XisModified(), k.answer == 1);
        // The display orders must close up behind a deleted page: with "B" gone from A, B, C, page
        // "C" goes from 2 to 1. They have to match the editors' indices.
        for (int i = 0; i < multi.XgetNumPages(); ++i)
            EXPECT_EQ (orderOf (multi.XgetPage (i)->XgetEditedContainer()), i);
        if (k.left.empty())
        {
            // With no page left the current index is -1 and the editor is null, so callers have to
            // check before they use either. Add stays enabled, as it is the way out of the empty
            // state.
            EXPECT_EQ (multi.XgetCurrentPage(), -1);
            EXPECT_EQ (multi.XgetEditor(), nullptr);
            EXPECT_TRUE (multi.XgetPageList().XgetAddButton().isEnabled());
            for (auto* button : { &multi.XgetPageList().XgetDeleteButton(), &multi.XgetPageList().XgetRenameButton(),
                                  &multi.XgetPageList().XgetResizeButton() })
                EXPECT_FALSE (button->isEnabled());
            // Nothing to delete, rename or resize any more: no question, no dialog.
            boxes.clear();
            multi.XdeletePageRequest();
            multi.XrenamePageRequest();
            multi.XpageSizeRequest();
            EXPECT_TRUE (boxes.empty());
            EXPECT_EQ (openDialogTitle(), "");
        }
    }
}

TEST_F (MultiPageEditorPanelTest, a_page_size_applies_to_every_page)
{
    auto* first = webPage ("A", 800, 600);
    auto* second = webPage ("B", 1200, 900);
    auto& multi = opened (*server);
    multi.XgetPageList().XselectPageItem (1);
    // Cancel has to come first: it must leave both sizes alone, and the accepted round relies on
    // that when it expects "1200 x 900" in the dialog again.
    for (bool ok : { false, true })
    {
        // The flag of "A" is watched because "A" is not the page shown: it proves that a hidden
        // page is resized and marked too.
        first->XsetModified (false);
        multi.XpageSizeRequest();
        EXPECT_EQ (openDialogTitle(), "Resize Control Page");
        auto* d = XAsyncControlPageSizeDialog::XgetInstance();
        EXPECT_EQ (d->getWidth(), 350);
        EXPECT_EQ (d->getHeight(), 180);
        // Filled from the page shown: its size is the selected preset.
        EXPECT_EQ (d->XgetComboBox().getText(), "1200 x 900");
        // Item 2 is the 1000 x 750 preset, as the sizes below show. The synchronous notification
        // lets the dialog hear of the choice before its button is pressed.
        d->XgetComboBox().setSelectedId (2, juce::sendNotificationSync);
        finish (ok ? d->XgetOkButton() : d->XgetCancelButton());
        for (auto* page : { first, second })
        {
            EXPECT_EQ (page->XgetContainerWidth(), ok ? 1000 : page == first ? 800 : 1200);
            EXPECT_EQ (page->XgetContainerHeight(), ok ? 750 : page == first ? 600 : 900);
        }
        EXPECT_EQ (first->XisModified(), ok);
    }
    EXPECT_TRUE (boxes.empty());
}

TEST_F (MultiPageEditorPanelTest, a_moved_page_is_renumbered_and_stays_shown)
{
    struct Case
    {
        // The target is a place in the list as it stands before the page is taken out. Moving 0 to
        // 2 puts "A" in front of "C", and once its old place closes up it stands at index 1.
        // Moving 3 to 1 goes upwards, so nothing shifts and the result is 1.
        int from, to;
        std::vector<juce::String> after;
        int shownAt;
    };
    const Case cases[] = {
        { 0, 2, { "B", "A", "C", "D" }, 1 },
        { 3, 1, { "A", "D", "B", "C" }, 1 },
        { 1, 0, { "B", "A", "C", "D" }, 0 },
        // Refused: onto itself, past the last page.
        { 1, 1, { "A", "B", "C", "D" }, 1 },
        { 1, 4, { "A", "B", "C", "D" }, 1 },
    };
    int id = 10;
    for (const auto& k : cases)
    {
        SCOPED_TRACE (std::to_string (k.from) + " to " + std::to_string (k.to));
        panel->XeditComponentRemoveRequest ((juce::uint16) id);
        server.reset (dynamic_cast<XProjectWebServerContainer*> (XBaseObject::XcreateObject (130014, nullptr)));
        // Kept in order of creation, so that made[from] is the object of the page listed at that
        // index; the move request wants the object, not the index.
        std::vector<XBaseObject*> made;
        for (auto* name : { "A", "B", "C", "D" })
            made.push_back (webPage (name));
        auto& multi = opened (*server, ++id);
        multi.XgetPageList().XselectPageItem (k.from);
        server->XsetModified (false);

        multi.XpageMoved (k.to, made[(size_t) k.from]);
        EXPECT_EQ (listed (multi), k.after);
        EXPECT_EQ (multi.XgetCurrentPage(), k.shownAt);
        EXPECT_EQ (shown (multi), k.after[(size_t) k.shownAt]);
        EXPECT_TRUE (multi.XgetPageList().XgetRoot().getSubItem (k.shownAt)->isSelected());
        // Every editor still stands at its page's display order.
        for (int i = 0; i < 4; ++i)
        {
            // Three orders have to agree after a move: the list's rows, the panel's editors and
            // the display order stored in the pages. If one lagged behind, selecting a row would
            // show a different page.
            auto* page = dynamic_cast<XNamedComponent*> (multi.XgetPage (i)->XgetEditedContainer());
            EXPECT_EQ (page->XgetName(), k.after[(size_t) i]);
            EXPECT_EQ (page->XgetDisplayOrder(), i);
        }
        // A refused move leaves the order as it was and must not mark the server as modified
        // either.
        EXPECT_EQ (server->XisModified(), k.after != (std::vector<juce::String> { "A", "B", "C", "D" }));
    }
}

// The panel hears only the result of the dialog it opened, once; one that
// arrives after the panel was deleted reaches nothing.
TEST_F (MultiPageEditorPanelTest, a_dialog_result_is_taken_once_and_never_after_the_panel_is_gone)
{
    webPage ("Page 1");
    auto& multi = opened (*server);
    multi.XaddPageRequest();
    answerName ("Second");
    EXPECT_EQ (listed (multi), (std::vector<juce::String> { "Page 1", "Second" }));
    // The same result again, as another dialog would send it.
    XbroadcastModalDialogResult (XMultiPageEditorPanel::XNEW_PAGE_DIALOG, 0);
    // Both kinds of result are sent although no dialog of the panel is waiting. Neither the kind
    // it has already taken nor the one it never asked for may change the pages.
    XbroadcastModalDialogResult (XMultiPageEditorPanel::XRENAME_DIALOG, 0);
    EXPECT_EQ (listed (multi), (std::vector<juce::String> { "Page 1", "Second" }));

    // Deleted while its rename dialog is open.
    multi.XrenamePageRequest();
    ASSERT_EQ (openDialogTitle(), "Rename Page");
    // 7 is the id the fixture uses when opened is called without one. The reference multi dangles
    // from here on, so the checks that follow go through panel and server.
    panel->XeditComponentRemoveRequest (7);
    EXPECT_EQ (panel->XgetChildEditorPanel (7), nullptr);
    // The dialog outlives the panel and can still be answered; its result must not rename or add
    // anything.
    answerName ("Gone");
    EXPECT_EQ (server->XgetNumChildren(), 2);
    EXPECT_TRUE (boxes.empty());
}

TEST_F (MultiPageEditorPanelTest, online_mode_locks_the_list_and_clears_the_design_flag_of_hidden_pages)
{
    webPage ("A");
    webPage ("B");
    webPage ("C");
    auto& multi = opened (*server);
    // "B" is shown, so "A" and "C" are the hidden pages. Hidden editors have no parent component,
    // so a mode change cannot reach them through the content's children.
    multi.XgetPageList().XselectPageItem (1);
    auto& list = multi.XgetPageList();
    const auto buttons = { &list.XgetAddButton(), &list.XgetDeleteButton(), &list.XgetRenameButton(), &list.XgetResizeButton() };

    // The first argument is the mode: 1 is online, 0 is design.
    panel->XsetMode (1, 0, 0, 0);
    EXPECT_EQ (list.XgetMode(), 1);
    for (auto* button : buttons)
        EXPECT_FALSE (button->isEnabled()) << button->getButtonText();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE (multi.XgetPage (i)->XgetEditingFlag()) << i;
        EXPECT_EQ (multi.XgetPage (i)->XgetDisplayMode(), 1) << i;
    }
    // The list filled again online keeps its buttons off.
    multi.XgetPageList().XsetPageContainer (server.get());
    for (auto* button : buttons)
        EXPECT_FALSE (button->isEnabled()) << button->getButtonText();

    panel->XsetMode (0, 0, 0, 0);
    for (auto* button : buttons)
        EXPECT_TRUE (button->isEnabled()) << button->getButtonText();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (multi.XgetPage (i)->XgetEditingFlag()) << i;
}

// The list tells the panel of its own size changes; the panel lays itself out
// again only when the list's collapsed state or width changed, and only for
// its own list.
TEST_F (MultiPageEditorPanelTest, the_list_collapses_and_widens_the_content_follows)
{
    webPage ("A");
    auto& multi = opened (*server);
    auto& list = multi.XgetPageList();
    auto* view = multi.XgetViewArea();
    const int t = multi.XgetTitleHeight();

    list.XgetCollapseButton().triggerClick();
    // triggerClick posts the click instead of running it at once, so the message loop has to turn
    // before the list's state can be checked.
    morixtest::runMessageLoopUntil ([&] { return list.XisCollapsed(); });
    EXPECT_TRUE (multi.XisListCollapsed());
    EXPECT_EQ (multi.XgetLeftInset(), 20);
    EXPECT_EQ (list.getBounds(), Rect (2, t + 2, 20, multi.getHeight() - t - 4));
    EXPECT_EQ (view->getX(), 22);

    list.XgetExpandButton().triggerClick();
    morixtest::runMessageLoopUntil ([&] { return ! list.XisCollapsed(); });
    EXPECT_EQ (multi.XgetLeftInset(), 140);
    EXPECT_EQ (view->getX(), 142);

    // The edge dragged to 200: the list's bounds change as its border sets them.
    list.setBounds (list.getBounds().withWidth (200));
    // setBounds makes the list report its resize during the call, so the new width can be read at
    // once without running the message loop.
    EXPECT_EQ (multi.XgetListWidth(), 200);
    EXPECT_EQ (multi.XgetLeftInset(), 200);
    EXPECT_EQ (view->getX(), 202);

    // Without a change (or from another sender) nothing is laid out again.
    const auto laidOut = view->getBounds();
    // A width of 10 serves as a marker: a new layout would overwrite it. It must survive a report
    // from the list with an unchanged width, and one from a foreign component whose size did
    // change.
    view->setBounds (laidOut.withWidth (10));
    multi.XtopLevelPanelResized (&list);
    juce::Component stranger;
    stranger.setSize (90, 90);
    multi.XtopLevelPanelResized (&stranger);
    EXPECT_EQ (view->getWidth(), 10);
    EXPECT_EQ (multi.XgetListWidth(), 200);
    list.setBounds (list.getBounds().withWidth (150));
    // Now the width really changes, from 200 to 150, and the marker goes. withLeft keeps the right
    // edge, so the content starts at 152 and gains the 50 pixels the list gave up.
    EXPECT_EQ (view->getBounds(), laidOut.withLeft (152));
}

TEST_F (MultiPageEditorPanelTest, can_controller_panels)
{
    // Bus ids 0 and 2 are taken, which leaves a gap: the first free id is 1, not 3.
    canPanel ("Door", 0);
    canPanel ("Stage", 2);
    auto& multi = opened (*controller);
    auto& list = multi.XgetPageList();
    EXPECT_TRUE (multi.XisCANMode());
    EXPECT_EQ (list.XgetAddButton().getButtonText(), "New Panel");
    EXPECT_EQ (list.XgetDeleteButton().getButtonText(), "Delete");
    EXPECT_EQ (list.XgetRenameButton().getButtonText(), "Settings");
    EXPECT_FALSE (list.XisCollapsible());
    EXPECT_EQ (listed (multi), (std::vector<juce::String> { "Door (ID:0)", "Stage (ID:2)" }));
    EXPECT_NE (dynamic_cast<XMiniControlPanelEditor*> (multi.XgetPage (0)), nullptr);
    // Gives the shown panel a known size, so that the new panel's width of 1000 can be traced back
    // to it.
    dynamic_cast<XBaseContainer*> (controller->XgetChildren()[0])->XsetContainerSize (1000, 750);

    // A new panel: the proposed name and the first free bus id.
    multi.XaddPageRequest();
    EXPECT_EQ (openDialogTitle(), "Rename Page");
    // The pointer is fetched once and used for each later settings dialog in this test, which
    // relies on one instance that stays alive after it is closed.
    auto* d = XAsyncCANPanelConfigDialog::XgetInstance();
    EXPECT_EQ (d->XgetNameEditor().getText(), "Panel 1");
    EXPECT_EQ (d->XgetBusID(), 1);
    finish (d->XgetOkButton());
    // The new panel goes to the end even though its bus id 1 lies between 0 and 2: the list is not
    // sorted by bus id.
    EXPECT_EQ (listed (multi), (std::vector<juce::String> { "Door (ID:0)", "Stage (ID:2)", "Panel 1 (ID:1)" }));
    ASSERT_EQ (multi.XgetNumPages(), 3);
    EXPECT_EQ (multi.XgetCurrentPage(), 2);
    auto* added = dynamic_cast<XControlPanelCANContainer*> (multi.XgetPage (2)->XgetEditedContainer());
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (multi.XgetPage (2)->XgetObjectID(), 220019);
    EXPECT_EQ (added->XgetBusID(), 1);
    EXPECT_EQ (added->XgetContainerWidth(), 1000);
    EXPECT_TRUE (controller->XisModified());

    // Its settings: a new name and bus id.
    multi.XrenamePageRequest();
    EXPECT_EQ (d->XgetNameEditor().getText(), "Panel 1");
    d->XgetNameEditor().setText ("Bar");
    d->XgetNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Item ids are one above the bus id, because a JUCE combo box uses 0 for no selection and bus
    // id 0 is valid. Bus 5 is therefore item 6.
    d->XgetBusIDComboBox().setSelectedId (5 + 1, juce::sendNotificationSync);
    finish (d->XgetOkButton());
    EXPECT_EQ (added->XgetBusID(), 5);
    EXPECT_EQ (listed (multi), (std::vector<juce::String> { "Door (ID:0)", "Stage (ID:2)", "Bar (ID:5)" }));
    EXPECT_EQ (multi.XgetCurrentPage(), 2);
    // Cancelled settings change nothing.
    multi.XrenamePageRequest();
    d->XgetNameEditor().setText ("Other");
    finish (d->XgetCancelButton());
    EXPECT_EQ (added->XgetName(), "Bar (ID:5)");

    // The bus ids ran out while the dialog was open: no panel, the line of the missing child.
    multi.XaddPageRequest();
    // A second controller holding all sixteen bus ids, 0 to 15. Pointing the open dialog at it
    // leaves no free id to offer, while the panel under test still waits for a result for its own
    // controller.
    XCANControllerContainer full;
    for (int bus = 0; bus < 16; ++bus)
        full.XcreateSpecificChild ("CAN_S4_xml", "P", bus);
    d->XsetPanel (&full, nullptr, "Late");
    finish (d->XgetOkButton());
    EXPECT_EQ (multi.XgetNumPages(), 3);
    EXPECT_EQ (controller->XgetNumChildren(), 3);
    // The expected line is searched for among the logged errors, so other error lines do not
    // disturb the check.
    const auto errors = lines ("ERROR");
    EXPECT_NE (std::find (errors.begin(), errors.end(), "XCANControllerContainer->XcreateObjectEditorForChild: Child not found!"),
               errors.end());

    // Sixteen panels: the seventeenth is refused before any dialog.
    for (int bus : { 1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 })
        canPanel ("More", bus);
    boxes.clear();
    multi.XaddPageRequest();
    EXPECT_EQ (boxes, (std::vector<std::string> { "Reached maximum number of CAN devices : 16" }));
    EXPECT_EQ (openDialogTitle(), "");
}

TEST_F (MultiPageEditorPanelTest, the_lua_driver_opens_as_driver_script_and_panel_pages)
{
    std::unique_ptr<XLuaDriverContainer> driver (dynamic_cast<XLuaDriverContainer*> (XBaseObject::XcreateObject (130026, nullptr)));
    ASSERT_NE (driver, nullptr);
    // The default child is the control panel that the third page edits; the first two pages have
    // editors of their own kinds.
    ASSERT_NE (driver->XcreateDefaultChild(), nullptr);
    {
        auto& multi = opened (*driver);
        ASSERT_EQ (multi.XgetNumPages(), 3);
        EXPECT_NE (dynamic_cast<XLuaDriverEditor*> (multi.XgetPage (0)), nullptr);
        EXPECT_NE (dynamic_cast<XLuaDriverScriptEditor*> (multi.XgetPage (1)), nullptr);
        EXPECT_NE (dynamic_cast<XControlPanelEditor*> (multi.XgetPage (2)), nullptr);
        EXPECT_EQ (multi.XgetPage (2)->XgetEditedContainer(), dynamic_cast<XBaseContainer*> (driver->XgetChildren()[0]));
        EXPECT_EQ (multi.XgetEditor(), multi.XgetPage (0));
        // Page 0 is shown after opening, so with this order each selection is a real change, and
        // the last one returns to the first page.
        for (int i : { 1, 2, 0 })
        {
            multi.XselectPage (i);
            EXPECT_EQ (multi.XgetEditor(), multi.XgetPage (i));
            EXPECT_EQ (multi.XgetPage (i)->getParentComponent(), multi.XgetContent());
        }
    }
    // The driver is local and dies when the test body ends, while the panel belongs to the fixture
    // and lives longer. The editor has to be removed before that, or it would outlive the
    // container it edits.
    panel->XeditComponentRemoveRequest (7);
}

// Through the window's peer: "Add" clicked in the panel's list, the name
// given in the dialog, then a page dragged within the list to another place.
TEST_F (MultiPageEditorPanelTest, the_list_drives_the_panel_through_the_window)
{
    webPage ("A");
    webPage ("B");
    webPage ("C");
    auto& multi = opened (*server);
    onDesktop();
    auto& list = multi.XgetPageList();

    peermouse::click (*window, list.XgetAddButton());
    // The click travels through the window as a user's would, so the test waits until the dialog
    // is modal before it reads the title.
    morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; });
    EXPECT_EQ (openDialogTitle(), "Rename Page");
    answerName ("D");
    EXPECT_EQ (listed (multi), (std::vector<juce::String> { "A", "B", "C", "D" }));
    EXPECT_EQ (shown (multi), "D");

    // "A" pressed (so shown) and dragged to the top of "C"'s row.
    server->XsetModified (false);
    auto& root = list.XgetRoot();
    // Row positions are relative to the top left of the tree view, while the mouse helper is given
    // window coordinates; the next function converts between them.
    const auto rowOf = [&] (int index) { return root.getSubItem (index)->getItemPosition (true); };
    const auto at = [&] (juce::Point<int> p) { return window->getLocalPoint (&list.XgetTree(), p); };
    // Two pixels below the top edge of "C"'s row means insert before "C", which is place 2. As
    // with the move from 0 to 2 tested directly, "A" ends at index 1.
    peermouse::dragAndDrop (*window, list, at (rowOf (0).getCentre()), at ({ rowOf (2).getCentreX(), rowOf (2).getY() + 2 }));
    EXPECT_EQ (listed (multi), (std::vector<juce::String> { "B", "A", "C", "D" }));
    EXPECT_EQ (shown (multi), "A");
    EXPECT_EQ (multi.XgetCurrentPage(), 1);
    EXPECT_TRUE (server->XisModified());
}
