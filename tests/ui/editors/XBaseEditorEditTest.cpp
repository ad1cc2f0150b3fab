// Keys, delete, copy and paste, front and back, the canvas popup menu, the
// requests to the editor panel and the property panel.
#include "EditorFixture.h"
#include "records/XPropertyList.h"
#include "ui/editors/XComponentSelectionDisplay.h"

using namespace editortest;

namespace
{
    // Reads the document back as lists of modules. Pasted modules come after the ones already
    // there, so tests find copies by their index.
    class EditorEdit : public EditorFixture
    {
    protected:
        // Answers every message box with its first button and keeps the texts.
        void answerBoxes()
        {
            // Buttons are left out of the kept text. Boxes are recorded only in tests that call
            // this.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back ((r.title + "|" + r.message).toStdString());
                return 1;
            });
        }

        // The modules of the document, in child order.
        std::vector<TestModule*> modules() const
        {
            std::vector<TestModule*> result;
            // Children of another class are passed over, so an index into the result counts
            // modules, not children.
            for (auto* c : document->XgetChildren())
                if (auto* m = dynamic_cast<TestModule*> (c))
                    result.push_back (m);
            return result;
        }

        // Top left corners taken from the models, in the same order as modules().
        std::vector<juce::Point<int>> positions() const
        {
            std::vector<juce::Point<int>> result;
            for (auto* m : modules())
                result.push_back (boundsOf (*m).getPosition());
            return result;
        }

        std::vector<std::string> boxes;
    };

    using P = juce::Point<int>;
    // The property panel row that holds the name, for a module as well as for the document.
    constexpr int kNameRow = 1;
}

// The buffer is filled once, yet each paste lands 20 further right and down than the one before:
// 100, 120, 140, 160. Measuring from the source every time would stack all three copies at 120.
TEST_F (EditorEdit, three_pastes_of_one_copy_step_by_twenty)
{
    auto& m = module (100, 100);
    open();
    editor->XguiComponentSelectRequestHandler (viewOf (m));
    press (ctrl ('C'));
    // Stops here if the copy failed, since the pastes below would then have nothing to place.
    ASSERT_EQ (XBaseEditor::XgetCopyBufferSize(), 1);
    for (int i = 0; i < 3; ++i)
        press (ctrl ('V'));
    EXPECT_EQ (positions(), (std::vector<P> { { 100, 100 }, { 120, 120 }, { 140, 140 }, { 160, 160 } }));
    // The last paste is selected.
    auto last = modules().back();
    // Compares the whole selection, so the source must have been deselected by the paste.
    EXPECT_EQ (editor->XgetSelectedComponents(), juce::Array<XGUISizableComponent*> { viewOf (*last) });
    // Links name their ends by component ID, so a copy that kept the ID of its source could not be
    // told from it.
    EXPECT_NE (last->XgetComponentID(), m.XgetComponentID());
}

// The offset depends on how the copied views lie. The column has widths 100 and 150, so its copies
// move 150 + 70 = 220 right and not down: 100,100 goes to 320,100. The row has heights 80 and 120,
// so its copies move 120 + 10 = 130 down. Views that share neither edge move by 20 both ways.
TEST_F (EditorEdit, a_column_pastes_beside_itself_and_a_row_below)
{
    struct Row { std::vector<juce::Rectangle<int>> views; P offset; };
    const std::vector<Row> rows {
        { { { 100, 100, 100, 80 }, { 100, 300, 150, 80 } }, { 150 + 70, 0 } },    // column: widest + 70
        { { { 100, 100, 100, 80 }, { 300, 100, 100, 120 } }, { 0, 120 + 10 } },   // row: tallest + 10
        { { { 100, 100, 100, 80 }, { 300, 300, 100, 80 } }, { 20, 20 } },         // neither
    };
    for (const auto& row : rows)
    {
        // Each arrangement gets a new document, so that earlier copies do not count among its
        // modules.
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
        std::vector<TestModule*> sources;
        for (auto r : row.views)
            sources.push_back (&module (r.getX(), r.getY(), r.getWidth(), r.getHeight()));
        // The tests here pass false when they call the editor directly and send it no key or mouse
        // event.
        open (false);
        // This request adds to the selection, so the loop ends with all sources selected.
        for (auto* s : sources)
            editor->XguiComponentMultipleSelectRequestHandler (viewOf (*s));
        editor->XcopySelection();
        editor->XpasteCopyBuffer();
        auto all = modules();
        // The loop below indexes the second half of the list, which exists only if every source
        // was copied.
        ASSERT_EQ (all.size(), 2 * sources.size());
        // Copies keep the order of their sources, so the copy of source i is at sources.size() +
        // i.
        for (size_t i = 0; i < sources.size(); ++i)
            EXPECT_EQ (boundsOf (*all[sources.size() + i]).getPosition(), row.views[i].getPosition() + row.offset)
                << row.offset.x << "," << row.offset.y;
        // The editor works on the document, so it goes before the next pass replaces that
        // document.
        editor.reset();
    }
}

TEST_F (EditorEdit, a_paste_is_fitted_into_the_container_or_grows_it)
{
    // The step of 20 puts the copy at 900,620, where it ends at 1000 and 700, exactly on the
    // container's edges. This is the last position that still takes the full step.
    auto& m = module (880, 600);    // right 980, bottom 680
    open (false);
    editor->XguiComponentSelectRequestHandler (viewOf (m));
    editor->XcopySelection();
    editor->XpasteCopyBuffer();
    EXPECT_EQ (boundsOf (*modules().back()).getPosition(), P (900, 620));

    // Copies that do not fit at all: offset 0, and a growable container grows.
    editor.reset();
    document = std::make_unique<TestDocument>();
    document->XsetContainerSize (1000, 700);
    document->setGrowable (true);
    // Ends at 1200 in a container 1000 wide. The copy therefore keeps x at 900, while y still has
    // room and steps from 10 to 30.
    auto& wide = module (900, 10, 300, 80);
    open (false);
    editor->XguiComponentSelectRequestHandler (viewOf (wide));
    editor->XcopySelection();
    // Sets the width back to 1000, so that the 1200 seen below can only come from the paste.
    document->XsetContainerSize (1000, 700);
    editor->XpasteCopyBuffer();
    EXPECT_EQ (boundsOf (*modules().back()).getPosition(), P (900, 30));
    EXPECT_EQ (document->XgetContainerWidth(), 1200);
    // Searched for rather than compared, because other calls may have been recorded as well.
    EXPECT_TRUE (std::find (editorListener.calls.begin(), editorListener.calls.end(), "size 1200x700") != editorListener.calls.end());
}

// Two of three modules are copied. The link between them has both ends in the copy and is made
// again; the link to the third has one end outside and is dropped.
TEST_F (EditorEdit, links_among_the_copies_are_made_again_and_the_paste_is_one_undo_group)
{
    auto& a = module (100, 100);
    auto& b = module (300, 100);
    auto& c = module (500, 300);
    // From output 0 of a to input 1 of b. The unequal indices would show up a copy that mixed up
    // the ends.
    link (a, 0, b, 1);
    link (b, 0, c, 0);    // to a module that is not copied
    open (false);
    // Leaves the paste's own entries alone in the buffer, so that entry 0 below is the first it
    // wrote.
    document->XclearUndoBuffer();
    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XguiComponentMultipleSelectRequestHandler (viewOf (b));
    editor->XcopySelection();
    const int linksBefore = numLinkViews();
    editor->XpasteCopyBuffer();

    auto all = modules();
    ASSERT_EQ (all.size(), 5u);
    // The three originals are at 0 to 2; the copies of a and b follow.
    auto* pa = all[3];
    auto* pb = all[4];
    ASSERT_EQ (pa->XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
    auto* copied = pa->XgetOutputPoint (0)->XgetOutputLinks().getFirst();
    // The copied link keeps the point indices 0 and 1 but carries the IDs of the new modules.
    EXPECT_TRUE (copied->XisSameLink (pa->XgetComponentID(), 0, pb->XgetComponentID(), 1));
    EXPECT_TRUE (pb->XgetOutputPoint (0)->XgetOutputLinks().isEmpty());
    EXPECT_EQ (numLinkViews(), linksBefore + 1);
    // The pasted views and the new link are selected.
    EXPECT_EQ (editor->XgetSelectedComponents().size(), 2);
    EXPECT_TRUE (editor->XgetSelectedLinks().contains (linkViewOf (*copied)));
    EXPECT_EQ (document->XgetUndoEntry (0)->action, XUndoableContainer::XUNDO_GROUP_START);
    // A second group start would split the paste, and one undo would then take back only part of
    // it.
    for (int i = 1; i < document->XgetUndoEntryCount(); ++i)
        EXPECT_NE (document->XgetUndoEntry (i)->action, XUndoableContainer::XUNDO_GROUP_START) << i;

    // A single undo has to remove both modules and their link.
    editor->XundoLastAction();
    EXPECT_EQ (modules().size(), 3u);
    EXPECT_EQ (numLinkViews(), linksBefore);
}

TEST_F (EditorEdit, a_refused_copy_warns_and_the_others_are_kept)
{
    answerBoxes();
    auto& a = module (100, 100);
    // Set after a is made, so that a stays an ordinary module which can be pasted.
    TestModule::nextKindBits = 0x100;    // a control-logic block: not for this container
    auto& refused = module (300, 100);
    open (false);
    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XguiComponentMultipleSelectRequestHandler (viewOf (refused));
    editor->XcopySelection();
    editor->XpasteCopyBuffer();
    // Two originals and the copy of a: one refusal does not stop the rest of the paste.
    EXPECT_EQ (modules().size(), 3u);
    EXPECT_EQ (boxes, std::vector<std::string> { "Warning Detected.|Some components cannot be pasted into this container. Please try again." });
}

TEST_F (EditorEdit, ctrl_x_cuts_and_with_nothing_selected_empties_the_buffer)
{
    auto& a = module (100, 100);
    auto& b = module (300, 100);
    open();
    editor->XguiComponentSelectRequestHandler (viewOf (a));
    press (ctrl ('X'));
    EXPECT_EQ (XBaseEditor::XgetCopyBufferSize(), 1);
    EXPECT_EQ (modules(), std::vector<TestModule*> { &b });

    // Cutting with an empty selection still replaces the buffer. Its size goes from 1 to 0, and
    // what was cut before can no longer be pasted.
    editor->XdeselectAll();
    press (ctrl ('X'));
    EXPECT_EQ (XBaseEditor::XgetCopyBufferSize(), 0);
    EXPECT_EQ (modules().size(), 1u);
}

// The module stays selected throughout, so that the refused keys have something they could act on.
// Escape alone still works, as it changes the selection and not the document.
TEST_F (EditorEdit, keys_do_nothing_but_escape_while_not_editable)
{
    auto& a = module (100, 100);
    open();
    auto* view = viewOf (a);
    editor->XguiComponentSelectRequestHandler (view);

    // Ctrl with Shift is not Ctrl.
    press (juce::KeyPress ('C', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (XBaseEditor::XgetCopyBufferSize(), 0);

    editor->XsetEditable (false);
    for (auto key : { ctrl ('C'), ctrl ('V'), ctrl ('X'), ctrl ('Z'), juce::KeyPress (juce::KeyPress::deleteKey),
                      juce::KeyPress (juce::KeyPress::backspaceKey), juce::KeyPress (juce::KeyPress::rightKey) })
        press (key);
    // The buffer was empty before the editor was locked, so a working Ctrl+C would show here as 1.
    EXPECT_EQ (XBaseEditor::XgetCopyBufferSize(), 0);
    EXPECT_EQ (modules().size(), 1u);
    EXPECT_EQ (boundsOf (a).getPosition(), P (100, 100));
    EXPECT_TRUE (view->XisSelected());

    press (juce::KeyPress (juce::KeyPress::escapeKey));
    // The editor's list and the view's own flag are kept separately and must both be cleared.
    EXPECT_TRUE (editor->XgetSelectedComponents().isEmpty());
    EXPECT_FALSE (view->XisSelected());
}

TEST_F (EditorEdit, delete_and_backspace_remove_the_selection_in_one_undo_group)
{
    auto& a = module (100, 100);
    auto& b = module (300, 100);
    auto& locked = module (500, 100);
    // Selected together with a further down, but a non-editable module is left out of the delete.
    locked.XsetNonEditable (true);
    auto* model = link (a, 0, b, 0);
    open();
    document->XclearUndoBuffer();
    // Taken now because a is deleted before its ID is needed for the notice and for finding its
    // view again.
    const auto idA = a.XgetComponentID();

    // A link alone first: it leaves the model at its output.
    editor->XguiLinkSelectRequestHandler (linkViewOf (*model));
    press (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_TRUE (a.XgetOutputPoint (0)->XgetOutputLinks().isEmpty());
    EXPECT_EQ (numLinkViews(), 0);

    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XguiComponentMultipleSelectRequestHandler (viewOf (locked));
    // The link's deletion has already written entries, so the next ones are counted from here.
    const int before = document->XgetUndoEntryCount();
    press (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (modules(), (std::vector<TestModule*> { &b, &locked }));
    // The whole list is compared: neither the deleted link nor the locked module gave the panel a
    // notice.
    EXPECT_EQ (editorListener.calls, std::vector<std::string> { "removed " + std::to_string (idA) });
    // The group start and one entry for a; the locked module adds none.
    EXPECT_EQ (document->XgetUndoEntryCount(), before + 2);
    EXPECT_EQ (document->XgetUndoEntry (before)->action, XUndoableContainer::XUNDO_GROUP_START);
    EXPECT_TRUE (editor->XgetSelectedComponents().isEmpty());

    // Ctrl+Z brings it back, with its view.
    press (ctrl ('Z'));
    EXPECT_EQ (modules().size(), 3u);
    EXPECT_NE (editor->XgetViewOfComponent (idA), nullptr);
}

// After a delete nothing is selected: the panel shows the container again,
// not the rows of what was deleted.
TEST_F (EditorEdit, after_a_delete_the_property_panel_shows_the_container)
{
    constexpr int kXRow = 3;
    const auto shown = shownInPanel;
    // The key and the menu request are separate ways into the delete, and both must bring the
    // panel back.
    for (const bool byKey : { true, false })
    {
        auto& a = module (120, 100);
        a.XsetName ("Module");
        document->XsetName ("Doc");
        open();
        editor->XguiComponentSelectRequestHandler (viewOf (a));
        // The test asks for a refresh only here, before the delete. Afterwards the delete itself
        // has to update the panel.
        editor->XguiPropertyRefreshHandler (nullptr);
        ASSERT_EQ (shown (kNameRow), "Module") << byKey;
        ASSERT_EQ (shown (kXRow), "120") << byKey;

        if (byKey)
            press (juce::KeyPress (juce::KeyPress::deleteKey));
        else
            editor->XguiDeleteSelectionRequestHandler();
        EXPECT_TRUE (modules().empty()) << byKey;
        EXPECT_EQ (shown (kNameRow), "Doc") << byKey;
        // The container may show a value of its own in this row; it just must not be the deleted
        // module's 120.
        EXPECT_NE (shown (kXRow), "120") << byKey;

        // Taken down from the outside in, with the document replaced last, since the editor still
        // refers to it until then.
        desktop.reset();
        window.reset();
        editor.reset();
        document = std::make_unique<TestDocument>();
        document->XsetContainerSize (1000, 700);
    }
}

// Orders stay a run from 0 without gaps. From a, b, c at 0, 1, 2, moving a to the top gives b, c,
// a; moving c to the back then gives c, b, a.
TEST_F (EditorEdit, front_and_back_orders)
{
    auto& a = module (100, 100);
    auto& b = module (150, 120);
    auto& c = module (200, 140);
    open (false);
    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XguiMoveToTopRequestHandler();
    EXPECT_EQ (a.XgetDisplayOrder(), 2);
    EXPECT_EQ (b.XgetDisplayOrder(), 0);
    // A higher child index is drawn further in front, so the views must follow the order held by
    // the models.
    EXPECT_GT (editor->getIndexOfChildComponent (viewOf (a)), editor->getIndexOfChildComponent (viewOf (c)));
    EXPECT_TRUE (document->XisModified());

    editor->XguiComponentSelectRequestHandler (viewOf (c));
    editor->XguiMoveToBackRequestHandler();
    // Here c goes from 1 to 0 and pushes b from 0 to 1, while a, already at the top, keeps 2.
    EXPECT_EQ (c.XgetDisplayOrder(), 0);
    EXPECT_EQ (b.XgetDisplayOrder(), 1);
    EXPECT_EQ (a.XgetDisplayOrder(), 2);
    EXPECT_LT (editor->getIndexOfChildComponent (viewOf (c)), editor->getIndexOfChildComponent (viewOf (b)));
}

TEST_F (EditorEdit, the_canvas_menu_offers_paste_and_undo_while_editable)
{
    auto& a = module (100, 100);
    open (false);
    // Turns the menu into lines: first whether it is to be shown, then a dash for a separator or
    // the item's ID and text, with "off" when it is disabled.
    const auto entries = [&] {
        juce::PopupMenu menu;
        const bool show = editor->XcreateDisplayPopupMenu (menu);
        std::vector<std::string> result { show ? "show" : "hide" };
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            if (item.isSeparator)
                result.push_back ("-");
            else
                result.push_back (std::to_string (item.itemID) + " " + item.text.toStdString() + (item.isEnabled ? "" : " off"));
        }
        return result;
    };

    document->XclearUndoBuffer();
    document->XstartUndoGroup();    // a lone group start: discarded by the question
    // Without the discarding, the lone group start would make Undo look available with nothing to
    // take back.
    EXPECT_EQ (entries(), (std::vector<std::string> { "show", "44 Paste off", "-", "45 Undo off" }));
    EXPECT_EQ (document->XgetUndoEntryCount(), 0);

    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XcopySelection();
    editor->XperformDisplayPopupAction (XBaseEditor::XMENU_PASTE);
    // The copy makes Paste available and the paste makes Undo available.
    EXPECT_EQ (entries(), (std::vector<std::string> { "show", "44 Paste", "-", "45 Undo" }));
    editor->XperformDisplayPopupAction (XBaseEditor::XMENU_UNDO);
    // The undo takes away the pasted module and leaves the original.
    EXPECT_EQ (modules().size(), 1u);

    // Leaves only the line of the unknown action to be compared below.
    log.clear();
    editor->XperformDisplayPopupAction (77);
    EXPECT_EQ (errors(), std::vector<std::string> { "XGUIComponent->XperformDisplayPopupAction : Invalid Popup menu action ID=77" });

    editor->XsetEditable (false);
    // Locking the editor empties the menu, but the answer is still to show it.
    EXPECT_EQ (entries(), std::vector<std::string> { "show" });
}

TEST_F (EditorEdit, requests_to_the_editor_panel)
{
    auto& a = module (100, 100);
    open (false);
    auto* view = viewOf (a);
    const auto id = std::to_string (a.XgetComponentID());

    // A plain connectable module has no parameter panel.
    editor->XguiComponentOpenRequestHandler (view);
    editor->XguiComponentCloseEditorRequestHandler (view);
    // Starts as true, so the false below proves that the handler wrote it.
    bool showing = true;
    editor->XguiComponentEditorOpenQueryHandler (view, showing);
    EXPECT_FALSE (showing);
    EXPECT_TRUE (editorListener.calls.empty());

    // A container behind a view: edited with mode 0 and flag 0, closed.
    auto inner = std::make_unique<TestDocument>();
    inner->XsetComponentID (77);
    // Made by hand and never added to the editor: the requests go by the model behind the view.
    // The model is declared first, so it outlives the view.
    TestModuleView containerView (inner.get());
    editor->XguiComponentOpenRequestHandler (&containerView);
    editor->XguiComponentCloseEditorRequestHandler (&containerView);
    EXPECT_EQ (editorListener.calls, (std::vector<std::string> { "editContainer 77 0 0", "closeContainer 77" }));

    editorListener.calls.clear();
    // The editor takes the new size itself and also passes it on to the panel.
    editor->XcontainerSizeChanged (1200, 900);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1200, 900));
    EXPECT_EQ (editorListener.calls, std::vector<std::string> { "size 1200x900" });
}

// The name row tells the cases apart: the container and a module have one, a link has none.
// Selecting the module after the link brings the row back.
TEST_F (EditorEdit, the_property_panel_shows_components_else_links_else_points_else_the_container)
{
    auto& a = module (100, 100);
    auto& b = module (300, 100);
    auto* model = link (a, 0, b, 0);
    document->XsetName ("Doc");
    open (false);
    auto& display = XObjectPropertyPanel::XgetInstance()->XgetDisplay();
    // Nothing selected: the container's own rows (its name among them).
    EXPECT_TRUE (display.XisRowShown (kNameRow));

    editor->XguiLinkSelectRequestHandler (linkViewOf (*model));
    editor->XguiPropertyRefreshHandler (nullptr);
    EXPECT_FALSE (display.XisRowShown (kNameRow));

    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XguiPropertyRefreshHandler (nullptr);
    EXPECT_TRUE (display.XisRowShown (kNameRow));
    EXPECT_EQ (XComponentSelectionPanel::XgetInstance()->XgetDisplay().XgetDisplayMode(), 0);
}

TEST_F (EditorEdit, a_right_click_on_a_view_shows_it_in_the_property_panel_with_its_menu)
{
    // The menu a right click opens is for the view under the mouse, which it
    // selects: the panel beside shows that view, not what was selected before.
    constexpr int kXRow = 3;
    auto& a = module (120, 100);
    auto& b = module (400, 100);
    a.XsetName ("First");
    b.XsetName ("Second");
    document->XsetName ("Doc");
    open();
    // Clicks b and then a, so the second click has to replace both a selection and the rows
    // already shown.
    for (auto* target : { &b, &a })
    {
        const auto name = target->XgetName().toStdString();
        // An empty drag path: the right button goes down and up on the same spot.
        peermouse::pressDragRelease (*window, centreOf (*viewOf (*target)), {}, juce::ModifierKeys::rightButtonModifier);
        morixtest::settle();
        // The click leaves its menu open, which would otherwise be in the way of the next press.
        juce::PopupMenu::dismissAllActiveMenus();
        morixtest::settle();
        EXPECT_EQ (editor->XgetSelectedComponents(), juce::Array<XGUISizableComponent*> { viewOf (*target) }) << name;
        EXPECT_EQ (shownInPanel (kNameRow), name);
        // The modules lie at 400 and 120, so this row also tells which of the two is shown.
        EXPECT_EQ (shownInPanel (kXRow), std::to_string (boundsOf (*target).getX())) << name;
        peermouse::clock() += 1000;   // the next press is a first click
    }
}

// The class of the model alone decides which request reaches the panel; the IDs select that class
// in the object factory.
TEST_F (EditorEdit, edit_close_and_query_requests_by_the_class_of_the_model)
{
    open (false);
    // The names of the expected calls. An empty close means that no close request is passed on;
    // queried tells whether the panel is asked if it is showing.
    struct Row { int objectId; std::string edit, close; bool queried; };
    const std::vector<Row> rows {
        { 1, "editDSP", "closeParameters", true },                 // a DSP module
        { 2057, "editAW", "", false },                             // an Audio Weaver module
        { 800004, "editCTL", "closeParameters", true },            // a control-logic block
        { 701004, "editDeviceControl", "closeDeviceControl", false }, // a generic-protocol device
        { 700057, "editDeviceControl", "closeDeviceControl", false }, // a Dante device
        { 700700, "editContainer", "closeContainer", false },      // another container: a DSP device
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (row.objectId, nullptr));
        auto* model = dynamic_cast<XComponent*> (object.get());
        ASSERT_NE (model, nullptr) << row.objectId;
        model->XsetComponentID (42);
        {
            // The inner block ends the view's life before the model it points to is deleted.
            TestModuleView view (model);
            editorListener.calls.clear();
            // The panel would answer yes, so showing, which starts as false, turns true only if
            // the panel was really asked.
            editorListener.panelShowing = true;
            editor->XguiComponentOpenRequestHandler (&view);
            editor->XguiComponentCloseEditorRequestHandler (&view);
            bool showing = false;
            editor->XguiComponentEditorOpenQueryHandler (&view, showing);
            EXPECT_EQ (showing, row.queried) << row.objectId;

            std::vector<std::string> expected;
            // A container request also carries its mode and flag, both 0 here; the others carry
            // the ID alone.
            expected.push_back (row.edit == "editContainer" ? "editContainer 42 0 0" : row.edit + " 42");
            if (! row.close.empty())
                expected.push_back (row.close + " 42");
            if (row.queried)
                expected.push_back ("showing? 42");
            EXPECT_EQ (editorListener.calls, expected) << row.objectId;
        }
    }
}

// Request 3 opens the control device itself, 9 with mode 0. Request 4 opens the DSP device that
// owns it, 5 with mode 1. Of the four requests two are passed on; the one without an owner and the
// one for a DSP device are dropped.
TEST_F (EditorEdit, sub_container_requests_of_a_control_device)
{
    open (false);
    std::unique_ptr<XBaseObject> dspObject (XBaseObject::XcreateObject (700700, nullptr));
    std::unique_ptr<XBaseObject> controlObject (XBaseObject::XcreateObject (700165, nullptr));
    auto* dsp = dynamic_cast<XComponent*> (dspObject.get());
    auto* control = dynamic_cast<XComponent*> (controlObject.get());
    ASSERT_NE (dsp, nullptr);
    ASSERT_NE (control, nullptr);
    dsp->XsetComponentID (5);
    control->XsetComponentID (9);

    editor->XguiComponentEditContainerRequestHandler (control, 3);
    editor->XguiComponentEditContainerRequestHandler (control, 4);    // no DSP device owns it yet
    // The control device now refers to dsp, whose object is declared earlier and so is deleted
    // later.
    control->XsetOwner (dsp);
    editor->XguiComponentEditContainerRequestHandler (control, 4);
    editor->XguiComponentEditContainerRequestHandler (dsp, 3);        // not a control device
    EXPECT_EQ (editorListener.calls, (std::vector<std::string> { "editContainer 9 0 0", "editContainer 5 1 0" }));
}

TEST_F (EditorEdit, a_link_whose_end_has_no_view_is_logged_when_the_views_are_made)
{
    auto& a = module (100, 100);
    auto& b = module (300, 100);
    a.XsetName ("Source");
    link (a, 0, b, 0);
    // Keeps the model in the document but leaves it without a view, so the link has nothing to
    // join at its input end.
    b.XsetViewTypeID (XBaseObject::XOBJECT_ID_NONE);
    open (false);
    const auto lines = log.levelAndTextLines (true);
    // Looks for the exact line, as the log may hold others.
    const auto has = [&] (const std::string& line) { return std::find (lines.begin(), lines.end(), line) != lines.end(); };
    // The message names the component at the output, not the one whose view is absent.
    EXPECT_TRUE (has ("ERROR|XSelectableDisplay::XreConnectGUIChildComponentLinks: Error connecting component ID:"
                      + std::to_string (a.XgetComponentID()) + " Component Name:Source"));
    // The summary that follows is a warning: the other views are still made.
    EXPECT_TRUE (has ("WARNING|XSelectableDisplay::XinstantiateContainerGUIComponent: Cannot re-connect some links!"));
}

TEST_F (EditorEdit, a_view_that_refuses_deletion_stays)
{
    auto& a = module (100, 100);
    auto& keeps = module (300, 100);
    // The refusal comes from this flag, not from the non-editable setting used in the delete test
    // above.
    keeps.deletable = false;
    open (false);
    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XguiComponentMultipleSelectRequestHandler (viewOf (keeps));
    editor->XguiDeleteSelectionRequestHandler();
    // One refusal does not hold back the rest of the selection.
    EXPECT_EQ (modules(), std::vector<TestModule*> { &keeps });
    EXPECT_NE (viewOf (keeps), nullptr);
}

TEST_F (EditorEdit, the_canvas_wide_operations)
{
    auto& a = module (100, 100);
    auto& b = module (300, 100);
    open (false);

    // The display mode reaches every view with the editing flag.
    editor->XsetEditingFlag (false);
    editor->XsetDisplayMode (1);
    EXPECT_EQ (viewOf (a)->XgetDisplayMode(), 1);
    EXPECT_FALSE (viewOf (b)->XisEditable());
    // Both are set back, and the views must become editable again in the same way.
    editor->XsetEditingFlag (true);
    editor->XsetDisplayMode (0);
    EXPECT_TRUE (viewOf (b)->XisEditable());

    editor->XsetDisplayScale (0.5f);
    EXPECT_EQ (editor->getTransform(), juce::AffineTransform::scale (0.5f, 0.5f));

    // A drag moving over the editor asks the panel to scroll there; nothing is taken.
    juce::Component source;
    juce::DragAndDropTarget::SourceDetails details ("thing", &source, { 123, 45 });
    // Refusing the source means nothing can be dropped here, yet the move below is still reported
    // with its position.
    EXPECT_FALSE (editor->isInterestedInDragSource (details));
    editor->itemDragMove (details);
    EXPECT_EQ (editorListener.calls, std::vector<std::string> { "scroll 123,45" });

    // The control panels' delete: the selected children leave the container.
    editor->XguiComponentSelectRequestHandler (viewOf (a));
    editor->XdeleteSelectedComponents();
    EXPECT_EQ (modules(), std::vector<TestModule*> { &b });
    EXPECT_TRUE (editor->XgetSelectedComponents().isEmpty());

    // Listeners are kept once and removed by value.
    editor->XaddSelectableDisplayListener (&displayListener);
    // A null listener is passed over, so the count below is 1 and not 2.
    editor->XaddSelectableDisplayListener (nullptr);
    EXPECT_EQ (editor->XgetNumSelectableDisplayListeners(), 1);
    editor->XremoveSelectableDisplayListener (&displayListener);
    EXPECT_EQ (editor->XgetNumSelectableDisplayListeners(), 0);
}

TEST_F (EditorEdit, the_property_panel_shows_the_selected_points)
{
    auto& a = module (100, 100);
    open (false);
    // The view of a's first output point; the selection request takes the view, not the model's
    // point.
    auto* point = viewOf (a)->XgetOutputPointView (0);
    editor->XguiIOSelectRequestHandler (point);
    editor->XguiPropertyRefreshHandler (point);
    // Points carry no name row; the container's name row is not shown.
    auto& display = XObjectPropertyPanel::XgetInstance()->XgetDisplay();
    EXPECT_FALSE (display.XisRowShown (kNameRow));
    // With the points deselected as well, nothing is left to show but the container.
    editor->XdeselectAll();
    editor->XguiPropertyRefreshHandler (nullptr);
    EXPECT_TRUE (display.XisRowShown (kNameRow));
}
