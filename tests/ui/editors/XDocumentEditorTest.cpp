// The document editors: the title block, the document data dialog, the
// document that grows after a move, which drags each editor takes, the
// project editor's placement, card dialog and go-online mapping, and the
// highlighting of the canvas's views.
#include "EditorFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/DorvanDSPDeviceTestSupport.h"
#include "devices/XDSPBaseDevice.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XSchematicContainer.h"
#include "project/XProjectContainer.h"
#include "records/XUniqueName.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XControlSchematicEditor.h"
#include "ui/editors/XDocumentDataDialogLauncher.h"
#include "ui/editors/XDocumentEditor.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XProjectEditor.h"
#include "ui/editors/XSchematicEditor.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XInputTextBoxes.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/setup/cards/XDeviceCardConfigDialog.h"
#include "support/fakes/FakeProjectDevice.h"
#include "ui/views/XDorvanDSPDeviceGUIComponent.h"
#include "ui/views/XGUIDSPModuleComponent.h"

using namespace editortest;

namespace
{
    // A document editor that counts the dialog results it hears and its paints.
    class CountingEditor : public XDocumentEditor
    {
    public:
        using XDocumentEditor::XDocumentEditor;
        // The count goes up before the base class acts, so a result the base does nothing with
        // still counts. Forwarding keeps the real behaviour under test: the repaint, the panel
        // refresh and the leaving of the receiver list.
        void XmodalDialogResultCallback (int dialogId, int result) override
        {
            ++results;
            XDocumentEditor::XmodalDialogResultCallback (dialogId, result);
        }
        // A repaint in JUCE is only a request that the message loop carries out later. Counting
        // the paints shows that a request was really honoured.
        void paint (juce::Graphics& g) override
        {
            ++paints;
            XDocumentEditor::paint (g);
        }
        int results = 0;
        int paints = 0;
    };

    // Keeps the rows an editor offers, by property id. A second row with the same id would replace
    // the first, so count (id) is 0 or 1. The unnamed flag is dropped.
    struct RowList : XPropertyListInterface
    {
        std::map<int, juce::var> rows;
        void XaddProperty (int id, bool, const juce::var& value) override { rows[id] = value; }
    };

    // The arguments of one call to the dialog's show function. The pointers are borrowed and are
    // compared with the fixture's own objects.
    struct LaunchedDialog
    {
        XProjectContainer* project;
        XDocumentContainer* document;
        std::string title;
        int dialogId;
    };

    class DocumentEditors : public EditorFixture
    {
    protected:
        // The base fixture is set up first, then message boxes and the document data dialog are
        // replaced by recorders, so that neither waits for a user.
        void SetUp() override
        {
            EditorFixture::SetUp();
            // Answers each request with 1 at once and keeps it as "title|message", the form the
            // refusal test compares. The lambda holds this, so it must not be called once the
            // fixture is gone.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back ((r.title + "|" + r.message).toStdString());
                return 1;
            });
            // The factory returns the common base type, so the cast also checks what id 130001
            // makes. If it fails, the assertion leaves SetUp and googletest skips the test body,
            // while TearDown still runs.
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
            // The replacement opens no window, so the tests broadcast the dialog's result
            // themselves. It captures this and is taken out again in TearDown.
            XDocumentDataDialogLauncher::XsetShowFunction (
                [this] (XProjectContainer* p, XDocumentContainer* d, const juce::String& title, int id) {
                    launched.push_back ({ p, d, title.toStdString(), id });
                });
        }

        // Takes things down from the outside in: first the hook that points into this fixture,
        // then any modal component and pending messages, then window, editor and dialog, and at
        // the end the project they were built over.
        void TearDown() override
        {
            XDocumentDataDialogLauncher::XsetShowFunction ({});
            // Ending a modal state is finished through the message queue, so this comes before the
            // loop is left to settle and before the components go.
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);
            morixtest::settle();
            // The reverse of the order in documentEditor: the desktop object was built over the
            // window, and the window has the editor as a child.
            documentDesktop.reset();
            documentWindow.reset();
            countingEditor.reset();
            XDeviceCardConfigDialog::XdeleteInstance();
            EditorFixture::TearDown();
            // Last, because the editors were constructed over this project and must be gone before
            // it.
            project.reset();
        }

        // A counting document editor over the container, 1000 x 800, editable and editing.
        CountingEditor& documentEditor (XBaseContainer* container, bool onDesktop)
        {
            // A second call in the same test starts by removing the earlier window, so the old
            // editor is not on a desktop when it is replaced.
            documentDesktop.reset();
            documentWindow.reset();
            // The assignment deletes the editor of an earlier call, so a reference returned by
            // that call must not be used afterwards.
            countingEditor = std::make_unique<CountingEditor> (container);
            countingEditor->XsetEditable (true);
            countingEditor->XsetEditingFlag (true);
            countingEditor->setBounds (0, 0, 1000, 800);
            if (onDesktop)
            {
                // The window sits at the origin with the editor's size and has the editor at 0, 0,
                // so a point in the window is the same point in the editor. Adding the child does
                // not transfer ownership; countingEditor keeps it.
                documentWindow = std::make_unique<juce::Component>();
                documentWindow->setBounds (0, 0, 1000, 800);
                documentWindow->addAndMakeVisible (countingEditor.get());
                documentDesktop = std::make_unique<peermouse::OnDesktop> (*documentWindow);
            }
            return *countingEditor;
        }

        // Needs an editor made with onDesktop true, since it dereferences documentWindow, which is
        // null otherwise.
        void doubleClickAt (juce::Point<float> at)
        {
            peermouse::clock() += 2000;    // no earlier click counts with these
            // Both clicks land on the same point with no step of the clock between them here, so
            // they count as one double click.
            peermouse::pressDragRelease (*documentWindow, at);
            peermouse::pressDragRelease (*documentWindow, at);
            morixtest::runMessageLoopFor (20);
        }

        // Declared before the editor and its window. Members are destroyed in reverse order, so
        // the project outlives them even if TearDown did not reset them.
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<CountingEditor> countingEditor;
        std::unique_ptr<juce::Component> documentWindow;
        std::unique_ptr<peermouse::OnDesktop> documentDesktop;
        std::vector<LaunchedDialog> launched;
        std::vector<std::string> boxes;
    };

    // Compares all four channels, so a transparent pixel is not white.
    bool isWhite (juce::Colour c) { return c.getARGB() == 0xffffffff; }

    // Pixels in the box that are neither white nor the block's grey.
    int inkIn (const juce::Image& image, juce::Rectangle<int> box)
    {
        // Whatever is not opaque white is counted, the block's grey lines included, so a box must
        // stay clear of them. The right and bottom edges are exclusive: a box at y 723 with height
        // 11 covers 723 to 733.
        int ink = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                ink += isWhite (image.getPixelAt (x, y)) ? 0 : 1;
        return ink;
    }
}

// --- the title block -------------------------------------------------------------------------------------

TEST_F (DocumentEditors, the_title_block_at_its_named_pixels_with_values_only_for_a_document_of_a_project)
{
    project->XsetContainerSize (1000, 800);
    project->XsetDocumentTitle ("Main Hall");
    project->XsetDocumentNumber ("A-17");
    project->XsetAuthor ("Kim");
    project->XsetDescription ("Two rooms");
    auto& editor = documentEditor (project.get(), false);
    // At scale 1.0 one image pixel is one component pixel, so the coordinates below need no
    // conversion. The snapshot draws the editor directly, without a window on the desktop.
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    juce::File shot (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("title_block.png"));
    // A JUCE file output stream appends to an existing file, so a picture left by an earlier run
    // has to go first. The picture is for looking at; no check depends on it, and a stream that
    // cannot be opened is passed over.
    shot.deleteFile();
    if (auto stream = shot.createOutputStream())
        juce::PNGImageFormat().writeImageToStream (image, *stream);

    // The block is 300 x 200 in the lower right corner of the 1000 x 800 container: 1000 - 300 =
    // 700 and 800 - 200 = 600.
    const int X = 700, Y = 600;
    const juce::uint32 grey = XDocumentEditor::XBLOCK_GREY;
    struct Pixel { int x, y; juce::uint32 argb; const char* what; };
    // Offsets are from the block's corner. The line named 120 is checked at rows 119 and 120, and
    // row 122 must be white again, which pins both its place and its thickness.
    const std::vector<Pixel> pixels {
        { X + 150, Y + 8, grey, "header" },
        { X + 2, Y + 100, grey, "outline, left" },
        { X + 297, Y + 100, grey, "outline, right" },
        { X + 150, Y + 197, grey, "outline, bottom" },
        { X + 8, Y + 100, 0xffffffff, "body inside the outline" },
        { X + 280, Y + 30, 0xffffffff, "body beside the title" },
        { X + 250, Y + 119, grey, "line at 120" },
        { X + 250, Y + 120, grey, "line at 120" },
        { X + 250, Y + 122, 0xffffffff, "below the line" },
        { X + 250, Y + 179, grey, "line at 180" },
        { X + 250, Y + 160, grey, "line at 160" },
    };
    // Exact equality, so an antialiased edge at one of these points would fail. The message names
    // the spot, since the loop gives the same source line for all of them.
    for (const auto& p : pixels)
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), p.argb) << p.what << " at " << p.x << "," << p.y;

    // Labels in every row; the values of the project and the document.
    for (int top : { 120, 140, 160, 180 })
        EXPECT_GT (inkIn (image, { X + 5, Y + top + 3, 50, 11 }), 0) << top;
    // The values start to the right of the labels: x 760 to 989. The box begins three rows below
    // the line at 120 and ends before the one at 140, so only text can add ink.
    EXPECT_GT (inkIn (image, { X + 60, Y + 123, 230, 11 }), 0);    // the document's title
    EXPECT_GT (inkIn (image, { X + 60, Y + 163, 230, 11 }), 0);    // the author
    EXPECT_GT (inkIn (image, { X + 5, Y + 20, 290, 25 }), 0);      // the project's title

    // A container that is no document: the labels alone.
    document->XsetContainerSize (1000, 800);
    // This call deletes the first editor, so the earlier reference is dead from here on. The first
    // image holds its own pixels.
    auto& plain = documentEditor (document.get(), false);
    const auto empty = plain.createComponentSnapshot (plain.getLocalBounds(), true, 1.0f);
    // The same boxes that held ink above must now be blank. The label check at the end shows that
    // the block itself was drawn and the zeros do not come from an empty picture.
    EXPECT_EQ (inkIn (empty, { X + 60, Y + 123, 230, 11 }), 0);
    EXPECT_EQ (inkIn (empty, { X + 5, Y + 20, 290, 25 }), 0);
    EXPECT_GT (inkIn (empty, { X + 5, Y + 123, 50, 11 }), 0);
}

TEST_F (DocumentEditors, a_double_click_opens_the_dialog_only_inside_the_block_and_result_1_repaints)
{
    project->XsetContainerSize (1000, 800);
    auto& editor = documentEditor (project.get(), true);
    // x 700 is the block's first column and does not count as inside; 701, one pixel further,
    // does. The pair pins the comparison at the edge.
    doubleClickAt ({ 700.0f, 650.0f });    // on the block's left edge
    EXPECT_TRUE (launched.empty());
    doubleClickAt ({ 701.0f, 650.0f });
    // Stops the test here if nothing was launched, because the next lines read element 0.
    ASSERT_EQ (launched.size(), 1u);
    EXPECT_EQ (launched[0].title, "Project Information");
    EXPECT_EQ (launched[0].project, project.get());
    // A project is itself a document, so over a project both pointers lead to the same object. The
    // cast makes the comparison one between document pointers.
    EXPECT_EQ (launched[0].document, static_cast<XDocumentContainer*> (project.get()));
    EXPECT_EQ (launched[0].dialogId, XDocumentEditor::XDOCUMENT_DATA_DIALOG_ID);

    // Opened twice, the editor hears the result once, then no more.
    editor.XopenDocumentDataDialog();
    // Lets paints that are already pending run first; otherwise one of them could pass for the
    // repaint that result 1 asks for.
    morixtest::runMessageLoopFor (30);
    const int paintsBefore = editor.paints;
    XbroadcastModalDialogResult (XDocumentEditor::XDOCUMENT_DATA_DIALOG_ID, 1);
    // The repaint asked for lands when the message loop gets to it (late on a loaded machine).
    morixtest::runMessageLoopUntil ([&] { return editor.paints > paintsBefore; }, 3000);
    EXPECT_EQ (editor.results, 1);
    EXPECT_GT (editor.paints, paintsBefore);
    // The first result took the editor off the receiver list, so this one must not reach it,
    // although the dialog was opened twice.
    XbroadcastModalDialogResult (XDocumentEditor::XDOCUMENT_DATA_DIALOG_ID, 1);
    EXPECT_EQ (editor.results, 1);

    // Result 0 changes nothing on the canvas.
    editor.XopenDocumentDataDialog();
    // Opening registered the editor again, so it does hear the next result. The loop runs first to
    // give a clean paint count.
    morixtest::runMessageLoopFor (30);
    const int paintsThen = editor.paints;
    XbroadcastModalDialogResult (XDocumentEditor::XDOCUMENT_DATA_DIALOG_ID, 0);
    // Time for a repaint to show up, had one been asked for. Without it the equality below would
    // hold even if the editor had requested one.
    morixtest::runMessageLoopFor (30);
    EXPECT_EQ (editor.paints, paintsThen);

    // Not editable: no dialog.
    editor.XsetEditable (false);
    // The earlier launches must go before the emptiness check. The point 800, 700 lies well inside
    // the block, so only the editable flag can explain that no dialog opens.
    launched.clear();
    doubleClickAt ({ 800.0f, 700.0f });
    EXPECT_TRUE (launched.empty());
}

TEST_F (DocumentEditors, the_document_details_row_opens_the_dialog_and_is_not_a_value)
{
    auto& editor = documentEditor (project.get(), false);
    RowList rows;
    ASSERT_TRUE (editor.XgetPropertyList (rows, true, true));
    // Checked before the index below, because operator[] on a map would insert a missing row with
    // an empty value.
    ASSERT_EQ (rows.rows.count (159), 1u);
    EXPECT_EQ (rows.rows[159].toString(), "Document Details");
    EXPECT_EQ (rows.rows.count (1), 1u);    // the project's own rows come first

    // Setting row 159 acts as a button: the dialog opens, the text passed in is not stored, and
    // false reports that no value was set.
    EXPECT_FALSE (editor.XsetPropertyValue (159, "Document Details"));
    ASSERT_EQ (launched.size(), 1u);
    EXPECT_EQ (launched[0].title, "Project Information");
    // A row of the container is the container's.
    EXPECT_TRUE (editor.XsetPropertyValue (156, "Renamed"));
    EXPECT_EQ (project->XgetDocumentTitle(), "Renamed");
    // Still the one launch from row 159, so a normal row does not open the dialog on its way to
    // the container.
    EXPECT_EQ (launched.size(), 1u);
}

TEST_F (DocumentEditors, the_property_panel_shows_what_the_dialog_changed_after_ok)
{
    // Nothing selected: the panel shows the project's rows, among them the
    // document title (156), which the dialog's Ok changes behind them.
    project->XsetDocumentTitle ("Hall A");
    auto& editor = documentEditor (project.get(), false);
    editor.XupdateObjectPropertyPanel (true);
    auto& display = XObjectPropertyPanel::XgetInstance()->XgetDisplay();
    // Looks the box up afresh on each call, so a refresh that rebuilds the rows cannot leave the
    // test with a dead pointer. A missing row gives "<no box>", which fails the comparison instead
    // of crashing.
    const auto shownTitle = [&display]
    {
        auto* box = dynamic_cast<XStringInputTextBox*> (display.XgetEditor (156));
        return box != nullptr ? box->XgetValue() : juce::String ("<no box>");
    };
    ASSERT_EQ (shownTitle(), "Hall A");

    struct Case { int result; const char* title; const char* shown; };
    // The order matters. After result 0 the project already says "Hall B" while the panel still
    // shows "Hall A", which proves the panel was not refreshed. After result 1 it must show "Hall
    // C".
    for (const auto& k : { Case { 0, "Hall B", "Hall A" }, Case { 1, "Hall C", "Hall C" } })
    {
        // Opened again in each pass, because a single result ends the editor's place among the
        // receivers.
        editor.XopenDocumentDataDialog();
        project->XsetDocumentTitle (k.title);    // what the dialog writes before it closes
        XbroadcastModalDialogResult (XDocumentEditor::XDOCUMENT_DATA_DIALOG_ID, k.result);
        EXPECT_EQ (shownTitle(), k.shown) << "result " << k.result;
    }
}

TEST_F (DocumentEditors, an_editor_deleted_with_its_dialog_open_hears_nothing_more)
{
    auto& editor = documentEditor (project.get(), false);
    editor.XopenDocumentDataDialog();
    // Deletes the editor while it still waits for a result, so its destructor has to take it off
    // the receiver list.
    countingEditor.reset();
    // A deleted receiver would be called here (and fail under the address sanitizer).
    XbroadcastModalDialogResult (XDocumentEditor::XDOCUMENT_DATA_DIALOG_ID, 1);

    XProjectEditor projectEditor (project.get());
    // The same case for the project editor, which is destroyed at the end of the test with its
    // dialog still open. The count of 2 is one launch from each editor.
    projectEditor.XopenDocumentDataDialog();
    EXPECT_EQ (launched.size(), 2u);
}

TEST_F (DocumentEditors, after_a_move_to_the_far_right_the_document_leaves_room_for_the_block)
{
    auto* object = XBaseObject::XcreateObject (kModuleId, project.get());
    auto* m = dynamic_cast<TestModule*> (object);
    ASSERT_NE (m, nullptr);
    m->XsetBounds (100, 100, 100, 80);
    project->XaddChild (m);
    project->XsetContainerSize (1000, 800);
    auto& editor = documentEditor (project.get(), false);
    // Makes the views for the container's children; the lookup by component id below has nothing
    // to find before this.
    editor.XinstantiateContainerGUIComponent();
    auto* view = editor.XgetViewOfComponent (m->XgetComponentID());
    ASSERT_NE (view, nullptr);
    // The calls follow a real drag: select, start, move, end. The move acts on the selection, and
    // the document's size is checked only after the end.
    editor.XguiComponentSelectRequestHandler (view);
    editor.XguiMoveStartHandler (view);
    editor.XguiMoveResizeHandler (view, 880, 0, 0, 0);    // the right edge to 1080 is clamped at 1000
    deliver();
    editor.XguiMoveEndHandler (view);
    // 100 + 880 would put the left edge at 980 and the right edge at 1080. Clamped at 1000, a
    // module 100 wide ends up at 900.
    EXPECT_EQ (m->XgetX(), 900);
    // The module's right edge, 1000, plus the 300 of the title block gives 1300.
    EXPECT_EQ (project->XgetContainerWidth(), 900 + 100 + 300);
    // Downwards the sum is 180 + 200 = 380, the block's height being 200. The container's minimum
    // height wins if it is larger.
    EXPECT_EQ (project->XgetContainerHeight(), juce::jmax (project->XgetMinimumHeight(), 100 + 80 + 200));
}

// --- drags ------------------------------------------------------------------------------------------------

TEST_F (DocumentEditors, which_drags_each_editor_takes)
{
    auto* schematicContainer = document.get();
    XProjectEditor projectEditor (project.get());
    XSchematicEditor schematicEditor (schematicContainer);
    XControlSchematicEditor controlEditor (schematicContainer);
    juce::Component source;
    auto& m = module (100, 100);
    TestModuleView view (&m);
    XGUIComponent* one = &view;
    // The pair lists the same view twice. That is enough here, since the case is about the number
    // of dragged views.
    juce::Array<XGUIComponent*> single { one }, pair { one, one };

    // Builds the drag source the way JUCE hands it over. The var keeps a reference to the counted
    // data object, so the object outlives the local pointer when the lambda returns.
    const auto details = [&] (int kind) {
        XDragAndDropData::Ptr data (new XDragAndDropData (kind));
        // Kind 7 carries a list of views as its object; the other kinds are tested by their number
        // alone.
        if (kind == 7)
            data->XsetObject (&single);
        return juce::DragAndDropTarget::SourceDetails (juce::var (data.get()), &source, {});
    };
    struct Row { int kind; bool project, schematic, control; };
    // One row per kind of drag with the answer expected from each editor when it may edit. Kind 11
    // is refused by all three.
    const std::vector<Row> rows {
        { 1, true, false, false }, { 2, true, true, true }, { 4, false, true, false },
        { 5, false, false, true }, { 7, false, false, true }, { 8, true, true, true }, { 11, false, false, false },
    };
    // All four combinations of the two flags. Only with both set does the table decide; in the
    // other three each editor must refuse each kind. That makes 7 rows x 4 x 3 = 84 checks.
    for (bool editable : { true, false })
        for (bool editing : { true, false })
        {
            for (XBaseEditor* e : { static_cast<XBaseEditor*> (&projectEditor), static_cast<XBaseEditor*> (&schematicEditor),
                                    static_cast<XBaseEditor*> (&controlEditor) })
            {
                e->XsetEditable (editable);
                e->XsetEditingFlag (editing);
            }
            const bool may = editable && editing;
            for (const auto& row : rows)
            {
                EXPECT_EQ (projectEditor.isInterestedInDragSource (details (row.kind)), may && row.project) << row.kind;
                EXPECT_EQ (schematicEditor.isInterestedInDragSource (details (row.kind)), may && row.schematic) << row.kind;
                EXPECT_EQ (controlEditor.isInterestedInDragSource (details (row.kind)), may && row.control) << row.kind;
            }
        }

    // Two dragged views: not for the control-logic editor.
    controlEditor.XsetEditable (true);
    controlEditor.XsetEditingFlag (true);
    XDragAndDropData::Ptr two (new XDragAndDropData (7));
    two->XsetObject (&pair);
    EXPECT_FALSE (controlEditor.isInterestedInDragSource ({ juce::var (two.get()), &source, {} }));

    // A wire dropped on empty canvas places nothing.
    const int children = schematicContainer->XgetChildren().size();
    schematicEditor.XsetEditable (true);
    schematicEditor.XsetEditingFlag (true);
    schematicEditor.itemDropped (details (8));
    controlEditor.itemDropped (details (8));
    projectEditor.XsetEditable (true);
    projectEditor.XsetEditingFlag (true);
    projectEditor.itemDropped (details (8));
    EXPECT_EQ (schematicContainer->XgetChildren().size(), children);
    EXPECT_TRUE (project->XgetChildren().isEmpty());
}

// --- the project editor ---------------------------------------------------------------------------------------

TEST_F (DocumentEditors, the_project_editor_pulls_in_what_sticks_out_and_refuses_nothing_else)
{
    project->XsetContainerSize (1000, 800);
    XProjectEditor projectEditor (project.get());
    EXPECT_TRUE (projectEditor.XisZoomable());
    struct Row { int x, y, w, h; juce::Point<int> expected; };
    // Position, size and the position expected afterwards. Third row: 955 + 93 = 1048 sticks out,
    // (1000 - 93) / 10 = 90 in whole numbers gives x 900, and y 103 becomes 100. Fourth row: 790 +
    // 35 = 825 sticks out below, so x 13 becomes 10 as well.
    const std::vector<Row> rows {
        { 100, 100, 100, 80, { 100, 100 } },    // inside: as it is
        { 955, 100, 100, 80, { 900, 100 } },    // right edge out: ((1000 - 100) / 10) x 10
        { 955, 103, 93, 80, { 900, 100 } },     // out on the right: both coordinates truncated
        { 13, 790, 100, 35, { 10, 760 } },      // out at the bottom: (800 - 35) / 10 x 10 = 760
    };
    for (const auto& row : rows)
    {
        auto* object = XBaseObject::XcreateObject (kModuleId, project.get());
        auto* m = dynamic_cast<TestModule*> (object);
        ASSERT_NE (m, nullptr);
        m->XsetBounds (row.x, row.y, row.w, row.h);
        ASSERT_TRUE (projectEditor.XdropOrPasteComponentToContainer (m));
        EXPECT_EQ (juce::Point<int> (m->XgetX(), m->XgetY()), row.expected) << row.x << "," << row.y;
        EXPECT_TRUE (project->XgetChildren().contains (m));
        // Puts the size back, so that the next row is again measured against 1000 x 800 whatever
        // this placement did to the document.
        project->XsetContainerSize (1000, 800);
    }
    // Null is answered with false and a line in the error log, both of which are checked.
    EXPECT_FALSE (projectEditor.XdropOrPasteComponentToContainer (nullptr));
    const auto lines = errors();
    EXPECT_NE (std::find (lines.begin(), lines.end(), "XProjectEditor::XdropOrPasteComponentToContainer: Null object or container"),
               lines.end());
}

TEST_F (DocumentEditors, the_card_dialog_results_by_dialog_id)
{
    // Ids 1 to 3 and any other: the editor leaves the receivers at the first result.
    struct CountingProjectEditor : XProjectEditor
    {
        using XProjectEditor::XProjectEditor;
        void XmodalDialogResultCallback (int dialogId, int result) override
        {
            ++results;
            XProjectEditor::XmodalDialogResultCallback (dialogId, result);
        }
        int results = 0;
    };
    // A new editor per id, so each count starts at 0. Id 7 stands for the ids outside 1 to 3.
    for (int id : { 1, 2, 3, 7 })
    {
        CountingProjectEditor projectEditor (project.get());
        // Registered by hand, so no dialog has to be opened to test the receiving side.
        XaddModalDialogResultListener (&projectEditor);
        XbroadcastModalDialogResult (id, 0);
        // The second broadcast must find the editor gone from the list; a count of 2 would mean it
        // had stayed.
        XbroadcastModalDialogResult (id, 0);
        EXPECT_EQ (projectEditor.results, 1) << id;
    }

    // The dialog is one; its end reports with the dialog id it is given.
    auto* dialog = XDeviceCardConfigDialog::XgetInstance();
    EXPECT_EQ (XDeviceCardConfigDialog::XgetInstance(), dialog);
    CountingEditor listener (project.get());
    XaddModalDialogResultListener (&listener);
    dialog->XcloseWithDialogId (2);
    EXPECT_EQ (listener.results, 1);
    // The listener lives on the stack, so it is taken off the list before it goes out of scope,
    // whether or not it already left by itself.
    XremoveModalDialogResultListener (&listener);
}

TEST_F (DocumentEditors, the_go_online_mapping_needs_a_project)
{
    XProjectEditor withoutProject (nullptr);
    XProjectContainer::XCompileOutputs outputs;
    // The starting text shows that a message is added after a line break and does not replace what
    // the caller had.
    juce::String archiveMessage, errorText = "Before";
    bool archiveFlag = false;
    int code = 0;
    EXPECT_FALSE (withoutProject.XbuildGoOnlineMapping (outputs, archiveMessage, archiveFlag, errorText, code));
    EXPECT_EQ (errorText, "Before\nCannot locate project. Please retry.");
    EXPECT_EQ (code, 2);
    // Without a container there is no preset container either; the call answers null.
    EXPECT_EQ (withoutProject.XgetPresetContainer(), nullptr);

    XProjectEditor withProject (project.get());
    EXPECT_EQ (withProject.XgetPresetContainer(), project->XgetPresetContainer());
    // Emptied again, so that an empty text afterwards means the mapping added nothing.
    errorText.clear();
    code = 0;
    // An empty project compiles and checks without a word.
    EXPECT_TRUE (withProject.XbuildGoOnlineMapping (outputs, archiveMessage, archiveFlag, errorText, code));
    EXPECT_EQ (errorText, "");
}

TEST_F (DocumentEditors, project_change_messages_refresh_the_views)
{
    auto* object = XBaseObject::XcreateObject (kModuleId, project.get());
    auto* m = dynamic_cast<TestModule*> (object);
    ASSERT_NE (m, nullptr);
    m->XsetBounds (100, 100, 100, 80);
    m->XsetName ("Before");
    project->XaddChild (m);
    XProjectEditor projectEditor (project.get());
    projectEditor.XinstantiateContainerGUIComponent();
    auto* view = dynamic_cast<XGUISizableComponent*> (projectEditor.XgetViewOfComponent (m->XgetComponentID()));
    ASSERT_NE (view, nullptr);
    // Changes the model alone. The view must still stand at 100 until the project announces the
    // change.
    m->XsetBounds (300, 200, 100, 80);
    EXPECT_EQ (view->getX(), 100);
    project->sendChangeMessage();
    // JUCE delivers a change message asynchronously, so the loop has to run before the view can
    // follow.
    morixtest::runMessageLoopFor (30);
    EXPECT_EQ (view->getX(), 300);
    // The view has moved, yet the refresh count is still 0: a change message updates the views
    // without being counted as an XrefreshEditor call.
    EXPECT_EQ (projectEditor.XgetRefreshCount(), 0);
    projectEditor.XrefreshEditor();
    EXPECT_EQ (projectEditor.XgetRefreshCount(), 1);
}

// --- highlighting ------------------------------------------------------------------------------------------------

namespace
{
    // A DSP module view that counts its paints.
    class CountingModuleView : public XGUIDSPModuleComponent
    {
    public:
        using XGUIDSPModuleComponent::XGUIDSPModuleComponent;
        // Counts first, then draws as usual, so the view behaves like the real one for the repaint
        // checks.
        void paint (juce::Graphics& g) override
        {
            ++paints;
            XGUIDSPModuleComponent::paint (g);
        }
        int paints = 0;
    };
}

TEST_F (DocumentEditors, preset_and_3rd_party_marks_on_module_views)
{
    std::vector<XDSPModuleComponent*> modules;
    for (int i = 0; i < 3; ++i)
    {
        auto* module = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (1, document.get()));
        ASSERT_NE (module, nullptr);
        // The modules stand side by side at x 100, 300 and 500, so none overlaps another and a
        // repaint of one does not force a paint of its neighbour.
        module->XsetBounds (100 + 200 * i, 100, 100, 80);
        document->XaddChild (module);
        modules.push_back (module);
    }
    // The first module gets preset 199, the second 5 and the third none, so each preset can light
    // at most one view.
    modules[0]->xcreateEmptyPreset (199);
    modules[1]->xcreateEmptyPreset (5);
    XUniqueName registry;
    int count = 0;
    modules[1]->XcreateThirdPartyList();
    ASSERT_TRUE (modules[1]->XaddThirdPartyControl (0x00010203, "Zone Gain", registry, count));
    modules[2]->XcreateThirdPartyList();    // an empty list marks nothing

    auto& editor = documentEditor (document.get(), true);
    std::vector<CountingModuleView*> views;
    for (auto* module : modules)
    {
        // The views are made by hand instead of by the editor, because the test needs the counting
        // class.
        auto* view = new CountingModuleView (module);
        editor.XaddChild (view);
        view->setBounds (module->XgetX(), module->XgetY(), 100, 80);
        views.push_back (view);
    }
    // A module view without a model is cleared; a link view keeps its flag.
    auto* orphan = new CountingModuleView (nullptr);
    editor.XaddChild (orphan);
    // Both flags are set beforehand; otherwise finding them false later would not show that the
    // editor cleared them.
    orphan->XsetHighlighted (true);
    orphan->XsetMarked (true);
    auto* controlLike = new TestModuleView (modules[0]);    // not a DSP module view: left as it is
    editor.XaddChild (controlLike);
    controlLike->XsetHighlighted (true);

    // Reads the flags in the order of the modules, so that a whole row can be compared at once.
    const auto highlighted = [&] {
        std::vector<bool> flags;
        for (auto* v : views)
            flags.push_back (v->XisHighlighted());
        return flags;
    };
    struct Row { int preset; std::vector<bool> expected; };
    // 199 comes twice to show that a view lights up again after it was cleared. 200 and 1000
    // belong to none of the modules, so they switch all three views off.
    const std::vector<Row> rows {
        { 199, { true, false, false } }, { 5, { false, true, false } }, { 200, { false, false, false } },
        { 199, { true, false, false } }, { 1000, { false, false, false } },
    };
    for (const auto& row : rows)
    {
        editor.XhighlightPresetObjects ((juce::uint16) row.preset);
        EXPECT_EQ (highlighted(), row.expected) << row.preset;
    }
    EXPECT_FALSE (orphan->XisHighlighted());
    EXPECT_TRUE (controlLike->XisHighlighted());

    editor.XhighlightThirdPartyObjects();
    // The three cases in turn: no list, a list with one control, and an empty list. Only the
    // second is marked.
    EXPECT_FALSE (views[0]->XisMarked());
    EXPECT_TRUE (views[1]->XisMarked());
    EXPECT_FALSE (views[2]->XisMarked());
    EXPECT_FALSE (orphan->XisMarked());

    // The same state again: nothing repaints.
    editor.XhighlightPresetObjects (199);
    // Every repaint the changes above asked for lands first (a loaded
    // machine may run one later than the first pass of the loop).
    std::vector<int> before;
    // Runs until two samples in a row agree, at most 50 times. The first pass cannot match, since
    // before is still empty and now has three entries.
    for (int pass = 0; pass < 50; ++pass)
    {
        morixtest::runMessageLoopFor (40);
        std::vector<int> now;
        for (auto* v : views)
            now.push_back (v->paints);
        if (now == before)
            break;
        // Kept as the baseline for the checks below, which compare each view with its count at
        // rest.
        before = now;
    }
    // Preset 199 is already shown and the marks are already set, so neither call may ask for a
    // repaint.
    editor.XhighlightPresetObjects (199);
    editor.XhighlightThirdPartyObjects();
    morixtest::runMessageLoopFor (40);
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ (views[i]->paints, before[i]) << i;
    // A change repaints the view that changed.
    editor.XhighlightPresetObjects (1000);
    // Going from 199 to 1000 switches off the first view, the only one lit, so that is the one
    // that must have painted again.
    morixtest::runMessageLoopFor (40);
    EXPECT_GT (views[0]->paints, before[0]);
}

TEST_F (DocumentEditors, marking_the_container_modified_reaches_the_project)
{
    auto* schematic = dynamic_cast<XDocumentContainer*> (XBaseObject::XcreateObject (130005, project.get()));
    ASSERT_NE (schematic, nullptr);
    project->XaddChild (schematic);
    // Clears the flags after the child was added, so whatever the set-up left behind cannot make
    // the checks below pass.
    project->XsetModifiedRecursive (false);
    XSchematicEditor editor (schematic);
    // Called on the schematic's editor, yet the project around the schematic must end up modified
    // too.
    editor.XmarkContainerModified();
    EXPECT_TRUE (schematic->XisModified());
    EXPECT_TRUE (project->XisModified());
}

// --- a device dropped on the project view ---------------------------------------------------------------------

TEST_F (DocumentEditors, a_device_with_option_cards_is_prepared_placed_and_opens_the_card_dialog)
{
    // Must come before the definition lookup below, and stays alive for the whole test because it
    // is declared first and so destroyed last.
    morixtest::fakes::ScopedDefinitions models { dorvandsptest::libraries() };
    project->XsetContainerSize (1000, 800);
    XProjectEditor projectEditor (project.get());
    projectEditor.XsetEditable (true);
    projectEditor.XsetEditingFlag (true);
    projectEditor.XinstantiateContainerGUIComponent();

    auto* definition = dynamic_cast<XObjectDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (dorvandsptest::byRate));
    ASSERT_NE (definition, nullptr);
    juce::Component source;
    XDragAndDropData::Ptr data (new XDragAndDropData (XProjectEditor::XDRAG_DEVICE));
    data->XsetObject (definition);
    // Dropped 5 pixels from the right edge, so a device any wider than that sticks out and has to
    // be pulled in. The y of 33 is cut to 30, a multiple of 10.
    projectEditor.itemDropped ({ juce::var (data.get()), &source, { 995, 33 } });

    // Asserted, since the next line takes the first child.
    ASSERT_EQ (project->XgetChildren().size(), 1);
    auto* device = dynamic_cast<XDorvanDSPDevice*> (project->XgetChildren().getFirst());
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetName(), definition->XgetName());
    EXPECT_FALSE (device->XgetChildren().isEmpty());    // its default schematic
    EXPECT_GT (device->XgetNumberOfInputs() + device->XgetNumberOfOutputs(), 0);
    // Pulled in from the right edge: ((1000 - w) / 10) x 10.
    EXPECT_EQ (device->XgetX(), (1000 - device->XgetComponentWidth()) / 10 * 10);
    EXPECT_EQ (device->XgetY(), 30);
    EXPECT_EQ (projectEditor.XgetSelectedComponents().size(), 1);

    // Asks for the instance without making one, unlike XgetInstance, so a null here would mean
    // that the drop opened no dialog.
    auto* dialog = XDeviceCardConfigDialog::XgetInstanceIfExists();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->XgetScreen().XgetDevice(), static_cast<XBaseDevice*> (device));
    auto* window = dialog->findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Device Option Configuration");
    // Its Ok reaches the editor with an id it refreshes the property panel for.
    struct HeardIds : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int) override { ids.push_back (dialogId); }
        std::vector<int> ids;
    } heard;
    XaddModalDialogResultListener (&heard);
    // triggerClick only posts the click, so the message loop has to run before the result can
    // arrive.
    dialog->XgetOkButton().triggerClick();
    morixtest::runMessageLoopFor (30);
    XremoveModalDialogResultListener (&heard);
    EXPECT_EQ (heard.ids, std::vector<int> { 2 });

    // A system component: no dialog.
    XDeviceCardConfigDialog::XdeleteInstance();
    XDragAndDropData::Ptr wire (new XDragAndDropData (XProjectEditor::XDRAG_LINK));
    projectEditor.itemDropped ({ juce::var (wire.get()), &source, { 100, 100 } });
    EXPECT_EQ (XDeviceCardConfigDialog::XgetInstanceIfExists(), nullptr);
    // Still only the device: the link drop placed nothing.
    EXPECT_EQ (project->XgetChildren().size(), 1);
}

TEST_F (DocumentEditors, the_factory_makes_an_editor_only_over_a_container_to_edit)
{
    struct Row { int objectId; XBaseObject* creator; bool made; };
    auto* projectObject = static_cast<XBaseObject*> (project.get());
    // Each editor id appears once with a container to edit and once without. With no creator the
    // factory must return null and not an editor over nothing.
    const std::vector<Row> rows {
        { 220000, projectObject, true }, { 220001, projectObject, true }, { 220017, projectObject, true },
        { 220000, nullptr, false }, { 220001, nullptr, false }, { 220017, nullptr, false },
    };
    for (const auto& row : rows)
    {
        // The container travels in the creator argument while the parent stays null, so the
        // unique_ptr is the sole owner of what is made.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (row.objectId, nullptr, XObjectCreator (row.creator)));
        EXPECT_EQ (object != nullptr, row.made) << row.objectId;
        // A cast of null gives null, so the rows that make nothing skip this check.
        if (auto* editor = dynamic_cast<XBaseEditor*> (object.get()))
            EXPECT_EQ (editor->XgetEditedContainer(), static_cast<XBaseContainer*> (project.get())) << row.objectId;
    }
    // A file naming the project editor's id as a child of the project does not load.
    auto element = XUtility::XreadXmlText ("<PROJECT NAME=\"P\"><COMPONENT DEF_ID=\"220000\"/></PROJECT>", "test");
    ASSERT_NE (element, nullptr);
    XProjectContainer* loaded = dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr));
    ASSERT_NE (loaded, nullptr);
    // The load as a whole reports failure, and no half-made child is left behind in the project.
    EXPECT_FALSE (loaded->XloadContainerXML (*element));
    EXPECT_TRUE (loaded->XgetChildren().isEmpty());
    delete loaded;
}

TEST_F (DocumentEditors, device_tiles_follow_their_devices_preset_and_3rd_party_answers)
{
    morixtest::fakes::ScopedDefinitions models { dorvandsptest::libraries() };
    auto* dsp = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (dorvandsptest::byRate, project.get()));
    ASSERT_NE (dsp, nullptr);
    project->XaddChild (dsp);
    auto* schematic = new morixtest::fakes::FakeSchematic();
    schematic->XobjectInitialize();
    dsp->XaddChild (schematic);
    // The fake answers from plain fields, so the test decides which presets and entries the device
    // seems to have.
    schematic->presets = { 7 };

    XProjectEditor projectEditor (project.get());
    auto* tile = new XDorvanDSPDeviceGUIComponent (dsp);
    projectEditor.XaddChild (tile);

    struct Row { int preset; bool highlighted; };
    // 7 is the preset the schematic holds. The sequence switches the tile on, off, on and off
    // again, so a flag that merely stuck would be caught.
    for (const auto& row : std::vector<Row> { { 7, true }, { 8, false }, { 7, true }, { 1000, false } })
    {
        projectEditor.XhighlightPresetObjects ((juce::uint16) row.preset);
        EXPECT_EQ (tile->XisHighlighted(), row.highlighted) << row.preset;
    }
    projectEditor.XhighlightThirdPartyObjects();
    EXPECT_FALSE (tile->XisMarked());
    schematic->entries.push_back ({});    // the device asks its schematics
    // The mark is worked out when this is called, so the new entry shows only after a second call.
    projectEditor.XhighlightThirdPartyObjects();
    EXPECT_TRUE (tile->XisMarked());
}


// The maker's amplifiers make a front-panel editor, nothing a design can hold:
// the drop says so and leaves the project as it was.
TEST_F (DocumentEditors, an_item_that_cannot_stand_in_a_design_is_refused_aloud)
{
    morixtest::fakes::ScopedDefinitions models { dorvandsptest::libraries() };
    project->XsetContainerSize (1000, 800);
    XProjectEditor projectEditor (project.get());
    projectEditor.XsetEditable (true);
    projectEditor.XsetEditingFlag (true);
    projectEditor.XinstantiateContainerGUIComponent();

    for (int amplifier : { 701200, 701201 })
    {
        auto* definition = dynamic_cast<XObjectDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (amplifier));
        ASSERT_NE (definition, nullptr) << amplifier;
        juce::Component source;
        XDragAndDropData::Ptr data (new XDragAndDropData (XProjectEditor::XDRAG_DEVICE));
        data->XsetObject (definition);
        // The boxes of the previous amplifier must go, so that the comparison covers this drop
        // alone.
        boxes.clear();
        projectEditor.itemDropped ({ juce::var (data.get()), &source, { 100, 100 } });
        EXPECT_TRUE (project->XgetChildren().isEmpty()) << amplifier;
        // Exactly one box, with title and message joined by the bar that the responder in SetUp
        // puts between them.
        EXPECT_EQ (boxes, std::vector<std::string> { "Warning Detected.|Operation not supported by this device type." })
            << amplifier;
    }
}
