/*
 * Checks how a sizable view and its model keep one geometry between them, how colour names turn
 * into colours, and how selection, thumbs, moves and canvas calls work. Most tests build a model,
 * add a view over it to a fake canvas, drive the view directly or with simulated mouse input, and
 * compare view bounds, model values, recorded canvas calls and logged errors. The test owns the
 * model, so it can edit or destroy it while the view lives on. Recorded calls and log lines pile
 * up, so they are cleared just before the step under test.
 */
#include "ViewsFixture.h"
#include <array>
#include <climits>
#include <functional>
#include <optional>

using namespace viewtest;

namespace
{
    using XGUISizable = ViewsFixture;

    // Builds the record that a canvas is expected to have stored, so that whole calls can be
    // compared at once. The second field stays empty, and a null view stands for a call that
    // carries no view.
    Call call (int operation, XGUIComponent* view, std::vector<int> values = {})
    {
        return { operation, {}, view, std::move (values) };
    }
}

TEST_F (XGUISizable, a_model_narrower_than_the_minimum_shows_ten_and_is_corrected_to_ten)
{
    FakeViewCanvas canvas;
    // Width 4 is under the minimum of 10, so adding the view has to widen the view and also write
    // 10 back to the model. Height 200 is above the minimum and passes through as it is.
    auto m = model (20, 30, 4, 200);
    auto view = addedView (m.get(), canvas);

    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (20, 30, 10, 200));
    EXPECT_EQ (m->XgetComponentWidth(), 10);
    EXPECT_EQ (m->XgetComponentHeight(), 200);
    EXPECT_TRUE (view->XisGeometryInModel());
    EXPECT_TRUE (view->isVisible());

    // A change of the model reaches the view through its change message;
    // a size below the minimum is written back raised.
    m->XsetBounds (40, 50, 3, 60);
    m->XsendChangeMessage();
    // The change message is delivered through the message loop, so the loop has to run before the
    // bounds are read. X goes from 20 to 40, which shows that the message has arrived; the ASSERT
    // ends the test if that takes longer than 2000 ms.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return view->getX() == 40; }, 2000));
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (40, 50, 10, 60));
    EXPECT_EQ (m->XgetComponentWidth(), 10);

    // Without a model the view keeps its own geometry at the minimum size.
    SizableView alone (nullptr);
    // A null model from the start is a normal state: the getter answers from the view itself, here
    // with the minimum of 10, and nothing is logged. A view whose model was destroyed later
    // behaves differently, answering 0 and logging a line.
    alone.XobjectInitialize();
    EXPECT_FALSE (alone.XisGeometryInModel());
    EXPECT_FALSE (alone.XisSizeFromModel());
    EXPECT_EQ (alone.XgetComponentWidth(), 10);
    alone.XsetComponentSizeAndPosition (5, 6, 2, 70);
    EXPECT_EQ (alone.getBounds(), juce::Rectangle<int> (5, 6, 10, 70));
    EXPECT_TRUE (errors().empty());
}

TEST_F (XGUISizable, setters_write_the_geometry_to_the_model_raised_to_the_minimum)
{
    FakeViewCanvas canvas;
    auto m = model (10, 10, 50, 50);
    auto view = addedView (m.get(), canvas);

    // Each dimension is raised on its own: width 5 becomes 10 while height 80 stays. The single
    // setters below likewise leave the other dimension alone, so 120 and then 2 end as 120 by 10.
    view->XsetComponentSize (5, 80);
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (10, 10, 10, 80));
    view->XsetComponentWidth (120);
    view->XsetComponentHeight (2);
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (10, 10, 120, 10));
    view->XsetComponentPosition (33, 44);
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (33, 44, 120, 10));
    int x, y, w, h;
    // The model is read through its own getter, because the view's getters could agree with the
    // view's bounds even if nothing had been written.
    m->XgetBounds (x, y, w, h);
    EXPECT_EQ (juce::Rectangle<int> (x, y, w, h), juce::Rectangle<int> (33, 44, 120, 10));

    view->XsetComponentSizeAndPosition (1, 2, 3, 4);
    m->XgetBounds (x, y, w, h);
    EXPECT_EQ (juce::Rectangle<int> (x, y, w, h), juce::Rectangle<int> (1, 2, 10, 10));

    // The model edited behind the view's back: reading back, then writing back.
    m->XsetBounds (70, 80, 90, 100);
    // No change message was sent, yet the getters already answer 70 and 100, because they read the
    // model and not the view's bounds. The bounds follow only with the explicit call below.
    EXPECT_EQ (view->XgetComponentX(), 70);
    EXPECT_EQ (view->XgetComponentHeight(), 100);
    view->XobtainSizePositionFromDataModel();
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (70, 80, 90, 100));
    // Setting the field directly goes round the setters, so the view now holds a width under the
    // minimum. XupdateSizePositionToDataModel raises it to 10 on the way to the model but leaves
    // the field at 5, which is why XstoreGeometryToModel can then write a plain 5.
    view->xwidth = 5;
    view->XupdateSizePositionToDataModel();
    EXPECT_EQ (m->XgetComponentWidth(), 10);
    EXPECT_EQ (view->XstoreGeometryToModel(), m.get());
    EXPECT_EQ (m->XgetComponentWidth(), 5);   // unchanged values, as they stand
}

// Puts each name in turn into the fill, border and text slot. Names match without regard to case,
// and an unknown name falls back to the default of the slot it stands in, so the same text can
// give three different colours.
TEST_F (XGUISizable, colour_names_follow_one_rule_for_the_three_colours)
{
    struct Row
    {
        juce::String name;
        std::optional<juce::uint32> colour;   // none: the colour's own default
    };
    const std::vector<Row> rows {
        { "transparent", 0x00000000 }, { "TRANSPARENT", 0x00000000 }, { "TransParent", 0x00000000 },
        { "transparentBlack", 0x00000000 }, { "TRANSPARENTWHITE", 0x00000000 }, { "", 0x00000000 },
        { "red", 0xffff0000 }, { "  Lime ", 0xff00ff00 }, { "darkslategray", 0xff2f4f4f }, { "Orange", 0xffffa500 },
        { "nosuchcolour", std::nullopt }, { "DEFAULT", std::nullopt }, { "transparent black", std::nullopt },
        // Spaces around it: not one of the transparent names, and not in the framework's table.
        { " transparentBlack ", std::nullopt },
    };
    // Indexed by slot: fill, border, text. "nosuchcolour" therefore gives 0xff000000 in slot 0,
    // 0xff2f4f4f in slot 1 and 0xffffffff in slot 2.
    const juce::uint32 defaults[3] { 0xff000000, 0xff2f4f4f, 0xffffffff };

    FakeViewCanvas canvas;
    auto m = model (0, 0, 40, 40);
    auto view = addedView (m.get(), canvas);
    for (const auto& row : rows)
    {
        for (int slot = 0; slot < 3; ++slot)
        {
            SCOPED_TRACE ("'" + row.name.toStdString() + "' in slot " + std::to_string (slot));
            // The two slots not under test hold "blue", a colour that no row uses, so a result
            // that lands in the wrong slot can be seen.
            m->XsetColours (slot == 0 ? row.name : "blue", slot == 1 ? row.name : "blue", slot == 2 ? row.name : "blue");
            view->XrefreshFromModel();
            const juce::Colour got[3] { view->XgetComponentColour(), view->XgetBorderColour(), view->XgetTextColour() };
            EXPECT_EQ (got[slot].getARGB(), row.colour.value_or (defaults[slot]));
            // The next slot, wrapping from 2 to 0, must still be blue: a name that is unknown or
            // transparent in one slot must not affect its neighbour.
            EXPECT_EQ (got[(slot + 1) % 3].getARGB(), 0xff0000ffu);
        }
    }
}

// Views over models that share one set of names (handed on, the same
// characters) and over models with names of their own, read in turn, each
// show their own model's colours, also once a shared name is replaced in
// one model only.
TEST_F (XGUISizable, views_read_in_turn_show_their_own_models_colours)
{
    FakeViewCanvas canvas;
    // Copies of a juce::String share one reference-counted buffer, so handing these to several
    // models gives them texts with the same character address. That is the case in which a lookup
    // keyed on the address could mix up models.
    const juce::String red ("red"), lime ("lime"), blue ("blue");
    // Declared before the views, so the views are destroyed first, while their models and the
    // canvas still exist.
    std::vector<std::unique_ptr<XSizableComponent>> models;
    std::vector<std::unique_ptr<SizableView>> views;
    for (int i = 0; i < 4; ++i)
    {
        models.push_back (model (0, 0, 40, 40));
        // Models 0 and 2 share the texts; 1 and 3 have texts of their own.
        if (i % 2 == 0)
            models.back()->XsetColours (red, lime, blue);
        else
            models.back()->XsetColours (juce::String ("orange") + "", juce::String ("nosuchcolour") + "", "");
        views.push_back (addedView (models.back().get(), canvas));
    }
    // Reads the model again before checking, so each call goes through the name lookup right after
    // another view has used it.
    const auto expect = [&] (size_t i, juce::uint32 fill, juce::uint32 border, juce::uint32 text) {
        SCOPED_TRACE ("view " + std::to_string (i));
        views[i]->XobtainDataFromModel();
        EXPECT_EQ (views[i]->XgetComponentColour().getARGB(), fill);
        EXPECT_EQ (views[i]->XgetBorderColour().getARGB(), border);
        EXPECT_EQ (views[i]->XgetTextColour().getARGB(), text);
    };
    // The second round matters: by then each view is read again after all the others. Odd views
    // expect orange, the border default 0xff2f4f4f for their unknown name, and transparent for the
    // empty text.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < views.size(); ++i)
            if (i % 2 == 0)
                expect (i, 0xffff0000, 0xff00ff00, 0xff0000ff);
            else
                expect (i, 0xffffa500, 0xff2f4f4f, 0x00000000);

    // Only the text colour of model 2 changes, from the shared blue to a new "red". View 0 is
    // checked before and after view 2, so neither the old nor the new answer may carry over
    // between them.
    models[2]->XsetColours (red, lime, "red");
    expect (0, 0xffff0000, 0xff00ff00, 0xff0000ff);
    expect (2, 0xffff0000, 0xff00ff00, 0xffff0000);
    expect (0, 0xffff0000, 0xff00ff00, 0xff0000ff);
    EXPECT_TRUE (errors().empty());
}

// The names looked up last are kept: the same text handed on (sharing its
// characters), an equal text made anew and a text that differs are each
// answered as the first lookup was, also after more names than are kept.
TEST (XGUISizableColourNames, kept_names_answer_alike_for_shared_and_new_texts)
{
    // A colour that no known name has, so a result equal to it can only come from the fallback.
    // The two unknown names in the table list it as their expected colour.
    const juce::Colour fallback (0xff123456);
    const struct { const char* name; juce::uint32 colour; } known[] = {
        { "red", 0xffff0000 }, { "Lime", 0xff00ff00 }, { "blue", 0xff0000ff }, { "DarkGrey", 0xff555555 },
        { "White", 0xffffffff }, { "OliveDrab", 0xff6b8e23 }, { "WhiteSmoke", 0xfff5f5f5 }, { "Grey", 0xff808080 },
        { "Green", 0xff008000 }, { "Orange", 0xffffa500 }, { "Black", 0xff000000 }, { "Navy", 0xff000080 },
        { "Gold", 0xffffd700 }, { "Teal", 0xff008080 }, { "Maroon", 0xff800000 }, { "Olive", 0xff808000 },
        { "Purple", 0xff800080 }, { "Silver", 0xffc0c0c0 }, { "transparentBlack", 0x00000000 },
        { "nosuchcolour", 0xff123456 }, { "Coral", 0xffff7f50 }, { "Crimson", 0xffdc143c }, { "Cyan", 0xff00ffff },
        { "Indigo", 0xff4b0082 }, { "Ivory", 0xfffffff0 }, { "Khaki", 0xfff0e68c }, { "Lavender", 0xffe6e6fa },
        { "Linen", 0xfffaf0e6 }, { "Magenta", 0xffff00ff }, { "Orchid", 0xffda70d6 }, { "Peru", 0xffcd853f },
        { "Pink", 0xffffc0cb }, { "Plum", 0xffdda0dd }, { "Salmon", 0xfffa8072 }, { "Sienna", 0xffa0522d },
        { "Tan", 0xffd2b48c }, { "Tomato", 0xffff6347 }, { "Violet", 0xffee82ee }, { "Wheat", 0xfff5deb3 },
        { "noSuchColourEither", 0xff123456 },
    };
    std::vector<juce::String> shared;
    for (const auto& k : known)
        shared.emplace_back (k.name);
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < shared.size(); ++i)
        {
            const auto& k = known[i];
            SCOPED_TRACE (testing::Message() << k.name << " round " << round);
            // Three texts for one name: a copy with the same character address, an equal text at
            // another address, and a longer one that starts alike. For "red" the last is "redx",
            // which must miss although its first three characters match.
            const juce::String handedOn = shared[i];
            const juce::String madeAnew = juce::String (k.name) + juce::String();
            const juce::String differing = juce::String (k.name) + "x";
            EXPECT_EQ (XGUISizableComponent::XcolourFromName (handedOn, fallback).getARGB(), k.colour);
            EXPECT_EQ (XGUISizableComponent::XcolourFromName (madeAnew, fallback).getARGB(), k.colour);
            EXPECT_EQ (XGUISizableComponent::XcolourFromName (differing, fallback), fallback);
            // Asked again through the same texts (now kept under their own characters).
            EXPECT_EQ (XGUISizableComponent::XcolourFromName (madeAnew, fallback).getARGB(), k.colour);
            EXPECT_EQ (XGUISizableComponent::XcolourFromName (differing, fallback), fallback);
            // Jumps seven names ahead, wrapping at the end of the 40 entries, so lookups do not
            // come in table order. Index 35, for instance, leads to (35 + 7) % 40 = 2, which is
            // "blue".
            EXPECT_EQ (XGUISizableComponent::XcolourFromName (shared[(i + 7) % shared.size()], fallback).getARGB(),
                       known[(i + 7) % shared.size()].colour);
        }
}

// Destroys the model under a living view and checks that each operation logs exactly one line,
// changes no bounds and, for getters, answers 0.
TEST_F (XGUISizable, every_operation_that_needs_the_model_logs_its_line_once_the_model_is_gone)
{
    FakeViewCanvas canvas;
    auto m = model (10, 20, 30, 40);
    auto view = addedView (m.get(), canvas);
    // The move has to begin while the model still exists, so that the XmoveResizeBy row and the
    // later XendMove run in the middle of a move.
    view->XbeginMove();
    m.reset();
    log.clear();

    struct Row
    {
        // Names the method that finds the model missing, which need not be the one called:
        // XsetComponentWidth reports as XsetComponentSize, and XmoveResizeBy as
        // XsetComponentSizeAndPosition.
        std::string line;
        std::function<int()> run;   // the answer of a getter, else 0
    };
    const std::vector<Row> rows {
        { "XGUISizableComponent->XgetComponentX : Null data model", [&] { return view->XgetComponentX(); } },
        { "XGUISizableComponent->XgetComponentY : Null data model", [&] { return view->XgetComponentY(); } },
        { "XGUISizableComponent->XgetComponentWidth : Null data model", [&] { return view->XgetComponentWidth(); } },
        { "XGUISizableComponent->XgetComponentHeight : Null data model", [&] { return view->XgetComponentHeight(); } },
        { "XGUISizableComponent->XsetComponentSize : Null data model", [&] { view->XsetComponentSize (90, 90); return 0; } },
        { "XGUISizableComponent->XsetComponentSize : Null data model", [&] { view->XsetComponentWidth (90); return 0; } },
        { "XGUISizableComponent->XsetComponentPosition : Null data model", [&] { view->XsetComponentPosition (90, 90); return 0; } },
        { "XGUISizableComponent->XsetComponentSizeAndPosition : Null data model",
          [&] { view->XsetComponentSizeAndPosition (1, 2, 90, 90); return 0; } },
        { "XGUISizableComponent->XsetComponentSizeAndPosition : Null data model",
          [&] { view->XmoveResizeBy (5, 5, 5, 5, true); return 0; } },
        { "XGUIComponent->XobtainSizePositionFromDataModel : Null data model",
          [&] { view->XobtainSizePositionFromDataModel(); return 0; } },
        { "XGUIComponent->XupdateSizePositionToDataModel : Null data model",
          [&] { view->XupdateSizePositionToDataModel(); return 0; } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        // Cleared for each row, as the comparison below is with the whole list: a second line from
        // a nested call would fail it just as a missing one would.
        log.clear();
        EXPECT_EQ (row.run(), 0);
        EXPECT_EQ (errors(), std::vector<std::string> { row.line });
        EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (10, 20, 30, 40));
    }

    // These need no line: nothing to store, nothing to read, nothing to paint.
    log.clear();
    EXPECT_EQ (view->XstoreGeometryToModel(), nullptr);
    view->XobtainDataFromModel();
    view->XrefreshFromModel();
    view->XendMove();
    juce::Image image (juce::Image::ARGB, 30, 40, true);
    juce::Graphics g (image);
    view->paint (g);
    // The image starts fully transparent, so a zero pixel at the left edge, halfway down, shows
    // that neither fill nor border was painted there.
    EXPECT_EQ (image.getPixelAt (1, 20).getARGB(), 0u);
    EXPECT_TRUE (errors().empty());
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (10, 20, 30, 40));
}

TEST_F (XGUISizable, selecting_puts_four_red_thumbs_on_the_canvas_once_and_deselecting_removes_them)
{
    FakeViewCanvas canvas;
    auto m = model (100, 50, 80, 60);
    auto view = addedView (m.get(), canvas);
    // Taken after the view was added, so later counts differ from it by the thumbs alone.
    const int childrenBefore = canvas.editorComponent.getNumChildComponents();

    view->XsetSelected (true);
    const XGUIThumb* first = view->XgetThumb (0);
    view->XsetSelected (true);
    EXPECT_EQ (view->XgetThumb (0), first);   // made once
    EXPECT_EQ (canvas.editorComponent.getNumChildComponents(), childrenBefore + 4);
    EXPECT_EQ (view->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor));

    // Thumbs are 8 by 8 and lie inside the view's corners, numbered top left, top right, bottom
    // left, bottom right. The right column starts at 100 + 80 - 8 = 172 and the lower row at 50 +
    // 60 - 8 = 102.
    const juce::Rectangle<int> expected[4] { { 100, 50, 8, 8 }, { 172, 50, 8, 8 }, { 100, 102, 8, 8 }, { 172, 102, 8, 8 } };
    const auto picture = canvas.editorComponent.createComponentSnapshot (canvas.editorComponent.getLocalBounds(), true, 1.0f);
    for (int corner = 0; corner < 4; ++corner)
    {
        SCOPED_TRACE (corner);
        auto* thumb = view->XgetThumb (corner);
        ASSERT_NE (thumb, nullptr);
        EXPECT_EQ (thumb->getParentComponent(), &canvas.editorComponent);
        EXPECT_EQ (thumb->XgetThumbType(), corner);
        EXPECT_EQ (thumb->XgetOwner(), view.get());
        EXPECT_EQ (thumb->getBounds(), expected[corner]);
        EXPECT_TRUE (thumb->isAlwaysOnTop());
        // Checks the painted result and not just the bounds: red at the centre means that the
        // thumb was drawn and that nothing covers it, although it overlaps the view.
        EXPECT_EQ (picture.getPixelAt (expected[corner].getCentreX(), expected[corner].getCentreY()).getARGB(), 0xffff0000u);
    }

    // They follow the view.
    view->XsetComponentPosition (200, 60);
    // Corner 3 follows the new position: 200 + 80 - 8 = 272 and 60 + 60 - 8 = 112.
    EXPECT_EQ (view->XgetThumb (3)->getBounds(), juce::Rectangle<int> (272, 112, 8, 8));

    view->XsetSelected (false);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ (view->XgetThumb (corner), nullptr);
    EXPECT_EQ (canvas.editorComponent.getNumChildComponents(), childrenBefore);
    EXPECT_EQ (view->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // A parent that is no editor gives no thumbs.
    XBaseObject notAnEditor;
    SizableView orphan (m.get());
    orphan.XsetParent (&notAnEditor);
    orphan.XobjectInitialize();
    orphan.XsetSelected (true);
    // Selection is kept as a state of its own and does not depend on thumbs, so a view with no
    // canvas to put them on still counts as selected.
    EXPECT_TRUE (orphan.XisSelected());
    EXPECT_EQ (orphan.XgetThumb (0), nullptr);

    // Asked again after the orphan, the editor's view still finds its
    // canvas: each parent class gets its own answer.
    view->XsetSelected (true);
    ASSERT_NE (view->XgetThumb (0), nullptr);
    EXPECT_EQ (view->XgetThumb (0)->getParentComponent(), &canvas.editorComponent);
    orphan.XsetSelected (false);
    orphan.XsetSelected (true);
    EXPECT_EQ (orphan.XgetThumb (0), nullptr);
    view->XsetSelected (false);
}

TEST_F (XGUISizable, thumbs_come_back_at_a_new_selection_shown_on_the_corners_where_the_view_is_now)
{
    FakeViewCanvas canvas;
    auto m = model (100, 50, 80, 60);
    auto view = addedView (m.get(), canvas);
    canvas.editorComponent.setVisible (true);   // the mouse finds nothing on a hidden one
    const int childrenBefore = canvas.editorComponent.getNumChildComponents();

    // Deselected while a move had hidden them, then moved while not selected.
    view->XsetSelected (true);
    // XbeginMove hides the thumbs, and the deselection comes before XendMove would show them
    // again. Ending the move must then bring no thumbs back, and the next selection must not find
    // them still hidden.
    view->XbeginMove();
    view->XsetSelected (false);
    view->XendMove();
    EXPECT_EQ (canvas.editorComponent.getNumChildComponents(), childrenBefore);
    view->XsetComponentPosition (300, 200);

    view->XsetSelected (true);
    EXPECT_EQ (canvas.editorComponent.getNumChildComponents(), childrenBefore + 4);
    const juce::Rectangle<int> expected[4] { { 300, 200, 8, 8 }, { 372, 200, 8, 8 }, { 300, 252, 8, 8 }, { 372, 252, 8, 8 } };
    const auto picture = canvas.editorComponent.createComponentSnapshot (canvas.editorComponent.getLocalBounds(), true, 1.0f);
    for (int corner = 0; corner < 4; ++corner)
    {
        SCOPED_TRACE (corner);
        auto* thumb = view->XgetThumb (corner);
        ASSERT_NE (thumb, nullptr);
        EXPECT_EQ (thumb->XgetThumbType(), corner);
        EXPECT_EQ (thumb->getBounds(), expected[corner]);
        EXPECT_TRUE (thumb->isVisible());
        // Asks the canvas which component lies under the corner, as a mouse press would. This
        // fails if a thumb is hidden or lies beneath the view, even when its bounds are right.
        EXPECT_EQ (canvas.editorComponent.getComponentAt (expected[corner].getCentre()), thumb);
        EXPECT_EQ (picture.getPixelAt (expected[corner].getCentreX(), expected[corner].getCentreY()).getARGB(), 0xffff0000u);
    }
}

TEST (XGUIThumb, the_type_chooses_the_mouse_cursor)
{
    using C = juce::MouseCursor;
    // Types 0 to 3 are the corners in the order the view uses. Types outside the listed ones, such
    // as 7 and -1, get the normal cursor.
    const std::vector<std::pair<int, C::StandardCursorType>> rows {
        { 0, C::TopLeftCornerResizeCursor }, { 1, C::TopRightCornerResizeCursor },
        { 2, C::BottomLeftCornerResizeCursor }, { 3, C::BottomRightCornerResizeCursor },
        { 4, C::LeftRightResizeCursor }, { 5, C::UpDownResizeCursor }, { 6, C::UpDownLeftRightResizeCursor },
        { 17, C::PointingHandCursor }, { 7, C::NormalCursor }, { -1, C::NormalCursor },
    };
    for (auto [type, cursor] : rows)
    {
        XGUIThumb thumb (type, juce::Colours::red, nullptr);
        EXPECT_EQ (thumb.getMouseCursor(), C (cursor)) << type;
        EXPECT_EQ (thumb.XgetThumbIndex(), -1);
    }
    XGUIThumb thumb (0, juce::Colours::red, nullptr);
    thumb.XsetThumbPosition (30, 40);
    EXPECT_EQ (thumb.getBounds(), juce::Rectangle<int> (30, 40, 8, 8));
}

// Drags each corner by (5, 3) with simulated mouse input and follows it through the canvas to the
// view and the model. The corner opposite the dragged one has to stay in place.
TEST_F (XGUISizable, a_thumb_drag_turns_into_a_move_and_a_resize_of_the_selection)
{
    struct Row
    {
        int corner;
        // Dragging a left or top edge moves the view and shrinks it by the same amount. For corner
        // 0 the request is move (5, 3) and resize (-5, -3), so the right edge stays at 105 + 75 =
        // 180 and the bottom at 103 + 57 = 160.
        std::vector<int> request;           // move x, move y, resize w, resize h
        juce::Rectangle<int> after;
    };
    const std::vector<Row> rows {
        { 0, { 5, 3, -5, -3 }, { 105, 103, 75, 57 } },
        { 1, { 0, 3, 5, -3 }, { 100, 103, 85, 57 } },
        { 2, { 5, 0, -5, 3 }, { 105, 100, 75, 63 } },
        { 3, { 0, 0, 5, 3 }, { 100, 100, 85, 63 } },
    };
    morixtest::TestWindow window (600, 400);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.corner);
        FakeViewCanvas canvas;
        // Set before the first trigger, as selecting and resizing both go through the canvas in
        // this test.
        canvas.acting = true;
        window.add (canvas.editorComponent);
        auto m = model (100, 100, 80, 60);
        auto view = addedView (m.get(), canvas);
        view->XtriggerContainerSelect();
        auto* thumb = view->XgetThumb (row.corner);
        ASSERT_NE (thumb, nullptr);
        // Drops the call made by selecting, so that the record below holds the drag alone.
        canvas.clear();

        const auto from = window.getLocalPoint (thumb, thumb->getLocalBounds().getCentre()).toFloat();
        // Both drag points are measured from the press, so the whole drag is (5, 3) and not the
        // sum of the two.
        peermouse::pressDragRelease (window, from, { from + juce::Point<float> (2, 1), from + juce::Point<float> (5, 3) });
        morixtest::settle();

        EXPECT_EQ (canvas.operations(), (std::vector<int> { 31, 33, 33, 32 }));
        ASSERT_EQ (canvas.calls.size(), 4u);
        // The second of the two 33 calls carries the full distance from the press. It is not the
        // step of (3, 2) since the first drag point, so a receiver must apply it to the starting
        // bounds.
        EXPECT_EQ (canvas.calls[2], call (33, view.get(), row.request));
        EXPECT_EQ (view->getBounds(), row.after);
        EXPECT_TRUE (m->XisModified());
        EXPECT_EQ (view->XgetThumb (row.corner)->isVisible(), true);
        // The window outlives this round's canvas, so the editor is taken out before the next row
        // adds another.
        window.removeChildComponent (&canvas.editorComponent);
    }
}

TEST_F (XGUISizable, one_view_resizes_by_each_thumb_in_turn_across_deselections_with_its_own_thumbs_back)
{
    // Each row drags one corner's thumb by (5, 3) on the same view, which was
    // deselected after the row before and is selected again for this one.
    struct Row
    {
        int corner;
        juce::Rectangle<int> after;
    };
    // The rows build on each other. From (100, 100, 80, 60), corner 0 gives (105, 103, 75, 57);
    // corner 1 then moves the top by 3 and widens by 5, giving (105, 106, 80, 54). Reordering the
    // rows changes the expected values.
    const std::vector<Row> rows {
        { 0, { 105, 103, 75, 57 } },
        { 1, { 105, 106, 80, 54 } },
        { 2, { 110, 106, 75, 57 } },
        { 3, { 110, 106, 80, 60 } },
        { 0, { 115, 109, 75, 57 } },
    };
    morixtest::TestWindow window (600, 400);
    FakeViewCanvas canvas;
    canvas.acting = true;
    window.add (canvas.editorComponent);
    auto m = model (100, 100, 80, 60);
    auto view = addedView (m.get(), canvas);
    const int childrenBefore = canvas.editorComponent.getNumChildComponents();
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ (view->XgetThumb (corner), nullptr);

    // Addresses from the first turn. XgetThumb answers null while the view is deselected, so
    // keeping them here is the way to tell reused thumbs from newly made ones.
    std::array<const XGUIThumb*, 4> first {};
    for (size_t turn = 0; turn < rows.size(); ++turn)
    {
        const auto& row = rows[turn];
        SCOPED_TRACE (testing::Message() << "turn " << turn << ", corner " << row.corner);
        const auto before = view->getBounds();
        view->XtriggerContainerSelect();
        ASSERT_EQ (canvas.editorComponent.getNumChildComponents(), childrenBefore + 4);
        // The right and bottom of a juce::Rectangle lie one past its last pixel, so taking off the
        // thumb size of 8 gives the thumb's own top left: for the starting bounds, 180 - 8 = 172
        // across.
        const juce::Point<int> corners[4] { before.getTopLeft(), before.getTopRight() - juce::Point<int> (8, 0),
                                            before.getBottomLeft() - juce::Point<int> (0, 8),
                                            before.getBottomRight() - juce::Point<int> (8, 8) };
        for (int corner = 0; corner < 4; ++corner)
        {
            auto* thumb = view->XgetThumb (corner);
            ASSERT_NE (thumb, nullptr);
            if (turn == 0)
                first[(size_t) corner] = thumb;
            EXPECT_EQ (thumb, first[(size_t) corner]);   // the same thumbs come back
            EXPECT_EQ (thumb->XgetThumbType(), corner);
            EXPECT_EQ (thumb->getBounds(), juce::Rectangle<int> (corners[corner].x, corners[corner].y, 8, 8));
            EXPECT_TRUE (thumb->isVisible());
        }

        auto* thumb = view->XgetThumb (row.corner);
        const auto from = window.getLocalPoint (thumb, thumb->getLocalBounds().getCentre()).toFloat();
        peermouse::pressDragRelease (window, from, { from + juce::Point<float> (2, 1), from + juce::Point<float> (5, 3) });
        morixtest::settle();
        EXPECT_EQ (view->getBounds(), row.after);
        // The drag must end with model and view in agreement; a resize that changed the view alone
        // would pass the bounds check above.
        EXPECT_EQ (m->XgetX(), row.after.getX());
        EXPECT_EQ (m->XgetComponentHeight(), row.after.getHeight());
        EXPECT_TRUE (view->XgetThumb (row.corner)->isVisible());
        EXPECT_EQ (view->XgetThumb (3)->getBounds().getBottomRight(), row.after.getBottomRight());

        view->XtriggerContainerDeSelect();
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ (view->XgetThumb (corner), nullptr);
        EXPECT_EQ (canvas.editorComponent.getNumChildComponents(), childrenBefore);
    }
    window.removeChildComponent (&canvas.editorComponent);
}

TEST_F (XGUISizable, a_view_never_selected_moves_from_where_it_is_and_gets_thumbs_there_when_selected)
{
    FakeViewCanvas canvas;
    auto m = model (100, 100, 80, 60);
    auto view = addedView (m.get(), canvas);
    const int childrenBefore = canvas.editorComponent.getNumChildComponents();

    view->XbeginMove();
    EXPECT_TRUE (view->XisMoving());
    view->XmoveResizeBy (40, 40, 40, 40, true);
    view->XmoveResizeBy (5, 3, 2, -1, true);   // from the start, not from the last step
    // Only the second step counts, applied to the start: 100 + 5, 100 + 3, 80 + 2 and 60 - 1.
    // Adding the steps up would give 145 for x.
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (105, 103, 82, 59));
    view->XendMove();
    EXPECT_FALSE (view->XisMoving());
    EXPECT_TRUE (m->XisModified());
    EXPECT_EQ (view->XgetThumb (0), nullptr);   // a move alone shows no thumbs
    EXPECT_EQ (canvas.editorComponent.getNumChildComponents(), childrenBefore);

    // A second move starts where the first ended.
    view->XbeginMove();
    view->XmoveResizeBy (-5, -3, 0, 0, true);
    view->XendMove();
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (100, 100, 82, 59));

    view->XsetSelected (true);
    ASSERT_NE (view->XgetThumb (3), nullptr);
    EXPECT_EQ (view->XgetThumb (0)->getBounds(), juce::Rectangle<int> (100, 100, 8, 8));
    // Placed by the size that the move left behind: 100 + 82 - 8 = 174 and 100 + 59 - 8 = 151.
    EXPECT_EQ (view->XgetThumb (3)->getBounds(), juce::Rectangle<int> (174, 151, 8, 8));
    EXPECT_EQ (canvas.editorComponent.getNumChildComponents(), childrenBefore + 4);

    // A move of the selected view hides its thumbs and shows them again on
    // the corners where it ends.
    view->XbeginMove();
    // During a move the thumbs are hidden but still there, so XgetThumb returns them; after a
    // deselection it returns null.
    EXPECT_FALSE (view->XgetThumb (0)->isVisible());
    view->XmoveResizeBy (10, 0, 0, 0, true);
    view->XendMove();
    EXPECT_TRUE (view->XgetThumb (0)->isVisible());
    EXPECT_EQ (view->XgetThumb (0)->getBounds(), juce::Rectangle<int> (110, 100, 8, 8));
    view->XsetSelected (false);
}

TEST_F (XGUISizable, a_thumb_ignores_other_buttons_and_the_view_logs_unknown_types_and_actions)
{
    morixtest::TestWindow window (600, 400);
    FakeViewCanvas canvas;
    canvas.acting = true;
    window.add (canvas.editorComponent);
    auto m = model (100, 100, 80, 60);
    auto view = addedView (m.get(), canvas);
    view->XtriggerContainerSelect();
    canvas.clear();

    auto* thumb = view->XgetThumb (0);
    const auto from = window.getLocalPoint (thumb, thumb->getLocalBounds().getCentre()).toFloat();
    // The same press and drag as in the resize tests, but with the right button, which must
    // neither reach the canvas nor log anything.
    peermouse::pressDragRelease (window, from, { from + juce::Point<float> (5, 3) }, juce::ModifierKeys::rightButtonModifier);
    morixtest::settle();
    EXPECT_TRUE (canvas.calls.empty());
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (100, 100, 80, 60));

    // The first argument is the thumb type and the second the action. A bad value in either place
    // is logged and dropped before any call goes to the canvas; the error list below holds one
    // line for each.
    view->XperformThumbAction (7, 2, 1, 1, -1);
    view->XperformThumbAction (0, 5, 1, 1, -1);
    view->XperformThumbAction (-1, 2, 0, 0, 3);
    EXPECT_TRUE (canvas.calls.empty());
    EXPECT_EQ (errors(), (std::vector<std::string> {
                             "XGUISizableComponent->XperformThumbAction : Invalid Thumb type:7",
                             "XGUISizableComponent->XperformThumbAction : Invalid Thumb action:5",
                             "XGUISizableComponent->XperformThumbAction : Invalid Thumb type:-1" }));
}

TEST_F (XGUISizable, a_move_goes_from_its_start_keeps_the_minimum_and_marks_the_model_only_when_changed)
{
    FakeViewCanvas canvas;
    XComponent parent;
    auto m = model (100, 100, 80, 60);
    // Gives the model a parent, because marking the model as modified also has to mark its parent.
    m->XsetParent (&parent);
    auto view = addedView (m.get(), canvas);
    view->XsetSelected (true);

    view->XbeginMove();
    EXPECT_TRUE (view->XisMoving());
    EXPECT_FALSE (view->XgetThumb (0)->isVisible());
    view->XmoveResizeBy (5, 3, -100, -100, false);   // not applied
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (100, 100, 80, 60));
    view->XmoveResizeBy (50, 50, 50, 50, true);
    // The resize would give 80 - 100 = -20 and 60 - 100 = -40, and both are raised to 10. The
    // position is not affected by that and moves by the full (5, 3).
    view->XmoveResizeBy (5, 3, -100, -100, true);    // from the start, not from the last step
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (105, 103, 10, 10));
    EXPECT_EQ (m->XgetX(), 105);
    EXPECT_EQ (m->XgetComponentWidth(), 10);

    view->XmoveResizeBy (0, 0, 0, 0, true);          // back where it began
    // Whether the model is marked is settled by comparing the end with the start, so steps that
    // changed it in between leave no mark once the view is back at its first bounds.
    view->XendMove();
    EXPECT_FALSE (m->XisModified());
    EXPECT_FALSE (parent.XisModified());
    EXPECT_FALSE (view->XisMoving());
    EXPECT_TRUE (view->XgetThumb (0)->isVisible());

    view->XbeginMove();
    view->XmoveResizeBy (0, 0, 0, 1, true);
    view->XendMove();
    EXPECT_TRUE (m->XisModified());
    EXPECT_TRUE (parent.XisModified());
    // One pixel of extra height moves the lower left thumb down to 100 + 61 - 8 = 153.
    EXPECT_EQ (view->XgetThumb (2)->getBounds(), juce::Rectangle<int> (100, 153, 8, 8));
}

// Each call widens the values passed in by reference, so calling it on one view after another
// gives the limits of the whole group.
TEST_F (XGUISizable, selection_bounds_widen_over_the_views_of_a_group)
{
    FakeViewCanvas canvas;
    auto a = model (10, 20, 30, 40);
    auto b = model (50, 5, 100, 10);
    auto viewA = addedView (a.get(), canvas);
    auto viewB = addedView (b.get(), canvas);
    viewB->xmaxWidth = 120;

    // The starting values must lose against any real view: minima begin at INT_MAX, and maxima and
    // the four size limits at INT_MIN. Starting from 0 would keep a wrong minimum.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    int needW = INT_MIN, needH = INT_MIN, shrinkW = INT_MIN, shrinkH = INT_MIN;
    viewA->XgetSelectionBounds (minX, minY, maxX, maxY, needW, needH, shrinkW, shrinkH);
    viewB->XgetSelectionBounds (minX, minY, maxX, maxY, needW, needH, shrinkW, shrinkH);
    // A covers 10 to 40 across and 20 to 60 down, B covers 50 to 150 and 5 to 15, so the union is
    // 10, 5, 150, 60.
    EXPECT_EQ (std::vector<int> ({ minX, minY, maxX, maxY }), std::vector<int> ({ 10, 5, 150, 60 }));
    // The largest value wins each time. Width growth is 3000 - 30 = 2970 from A against 120 - 100
    // = 20 from B. Shrinking is negative, so the largest is the tightest: -20 against -90 across,
    // and 0 against -30 down, as B already has the minimum height.
    EXPECT_EQ (std::vector<int> ({ needW, needH, shrinkW, shrinkH }),
               std::vector<int> ({ 3000 - 30, 3000 - 10, 10 - 30, 10 - 10 }));
}

// A view is selected when the band contains it or, unless only contained views count, when the
// band meets one of its edges. A band lying wholly inside the view meets no edge and selects
// nothing.
TEST_F (XGUISizable, a_rectangle_selects_views_inside_or_crossed_unless_only_contained_ones_count)
{
    struct Row
    {
        const char* what;
        // Edges count as part of the view: a band starting at 150 touches the right edge and
        // selects, while one starting at 151 does not. A band equal to the view counts as
        // containing it.
        juce::Rectangle<int> band;   // left, top, right, bottom
        bool containedOnly;
        bool selects;
    };
    const auto ltrb = [] (int l, int t, int r, int b) { return juce::Rectangle<int>::leftTopRightBottom (l, t, r, b); };
    // The view covers 100..150 across and 100..140 down.
    const std::vector<Row> rows {
        { "around it", ltrb (90, 90, 160, 150), false, true },
        { "around it, contained only", ltrb (90, 90, 160, 150), true, true },
        { "exactly on it", ltrb (100, 100, 150, 140), true, true },
        { "over its top edge", ltrb (120, 90, 200, 110), false, true },
        { "over its top edge, contained only", ltrb (120, 90, 200, 110), true, false },
        { "across its middle", ltrb (90, 118, 160, 122), false, true },
        { "touching its right edge", ltrb (150, 100, 200, 140), false, true },
        { "inside it", ltrb (110, 110, 140, 130), false, false },
        { "beside it", ltrb (151, 100, 200, 140), false, false },
        { "far away", ltrb (200, 200, 300, 300), false, false },
    };
    FakeViewCanvas canvas;
    auto m = model (100, 100, 50, 40);
    auto view = addedView (m.get(), canvas);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        canvas.clear();
        EXPECT_EQ (view->XselectIfInRectangle (row.band, row.containedOnly), row.selects);
        // Selecting goes through the canvas as call 7, the same as XtriggerContainerMultipleSelect
        // makes. A miss must send no call at all, not even one to deselect.
        EXPECT_EQ (canvas.calls, row.selects ? std::vector<Call> { call (7, view.get()) } : std::vector<Call> {});
    }
}

TEST_F (XGUISizable, each_container_trigger_tells_every_canvas_the_last_added_first)
{
    struct Row
    {
        std::function<void (XGUISizableComponent&)> trigger;
        int operation;
        // A trigger's bool argument arrives as 1 or 0 in the call's values; the other triggers
        // send none.
        std::vector<int> values;
        // The first two triggers concern the canvas as a whole and carry no view, so a receiver
        // has to expect null there.
        bool withView;
    };
    const std::vector<Row> rows {
        { [] (auto& v) { v.XtriggerContainerAutoSelectNewComponent (true); }, 1, { 1 }, false },
        { [] (auto& v) { v.XtriggerContainerMultiObjectUndo (false); }, 2, { 0 }, false },
        { [] (auto& v) { v.XtriggerContainerSelect(); }, 6, {}, true },
        { [] (auto& v) { v.XtriggerContainerToggleSelect(); }, 8, {}, true },
        { [] (auto& v) { v.XtriggerContainerNotify(); }, 3, {}, true },
        { [] (auto& v) { v.XtriggerContainerMultipleSelect(); }, 7, {}, true },
        { [] (auto& v) { v.XtriggerContainerPropertyRefresh(); }, 4, {}, true },
        { [] (auto& v) { v.XtriggerContainerDeSelect(); }, 5, {}, true },
    };
    FakeViewCanvas first, second;
    std::vector<FakeViewCanvas*> order;
    first.onCall = [&] (const Call&) { order.push_back (&first); };
    second.onCall = [&] (const Call&) { order.push_back (&second); };
    auto m = model (0, 0, 20, 20);
    auto view = addedView (m.get(), first);
    // Added after first, which addedView already registered, so second must be told before it.
    view->XaddComponentListener (&second);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.operation);
        first.clear();
        second.clear();
        order.clear();
        row.trigger (*view);
        const std::vector<Call> expected { call (row.operation, row.withView ? view.get() : nullptr, row.values) };
        EXPECT_EQ (first.calls, expected);
        EXPECT_EQ (second.calls, expected);
        EXPECT_EQ (order, (std::vector<FakeViewCanvas*> { &second, &first }));
    }

    // A canvas that leaves during its call: the other is still told, once.
    second.onCall = [&] (const Call&) { view->XremoveComponentListener (&second); };
    first.clear();
    view->XtriggerContainerNotify();
    EXPECT_EQ (first.calls.size(), 1u);
    EXPECT_EQ (view->XgetComponentListeners().size(), 1u);
}
