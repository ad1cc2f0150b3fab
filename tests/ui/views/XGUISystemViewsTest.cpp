// The views of the network-view wiring: point views by their pixels, cables
// by their label and colour, and the equipment view.
#include "ConnectivityFixture.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "model/XSystemComponent.h"
#include "model/XSystemIO.h"
#include "model/XSystemLink.h"
#include "support/fakes/FakeModelObjects.h"
#include "text/XLocalisedText.h"
#include "ui/views/XGUISystemComponent.h"
#include "ui/views/XGUISystemIO.h"
#include "ui/views/XGUISystemLink.h"

using namespace viewtest;

namespace
{
    // A point view whose drop highlight the test can set.
    template <class Kind>
    struct OpenPoint : Kind
    {
        using Kind::Kind;
        using XGUIIO::xsetDropHighlight;
    };

    // The result is null when the object made for the id is not an Object, so a wrong id shows up
    // as a null pointer and not as a wrongly typed one.
    template <class Object>
    std::unique_ptr<Object> made (int objectId)
    {
        return std::unique_ptr<Object> (dynamic_cast<Object*> (XBaseObject::XcreateObject (objectId, nullptr)));
    }

    // Calls the given paint function straight on an image, so neither a window nor a parent is
    // needed and child components are not drawn. The parameter is a plain function pointer, which
    // means a lambda passed here must capture nothing.
    juce::Image paintOf (juce::Component& c, void (*paint) (juce::Component&, juce::Graphics&))
    {
        // The last argument clears the image to transparent. Tests read alpha 0 as "nothing was
        // painted here", which would not hold on an uncleared image.
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        paint (c, g);
        return image;
    }

    // Close enough for colours read back from premultiplied pixels.
    ::testing::AssertionResult sameColour (juce::Colour a, juce::Colour b)
    {
        // Premultiplied storage rounds each channel. At alpha 0x66 (102) a green of 192 is kept as
        // about 77 and reads back as 192 or 193; had it been kept as 76 it would read back as 190.
        // Two steps of tolerance cover that.
        const auto near = [] (int x, int y) { return std::abs (x - y) <= 2; };
        // A fully transparent pixel keeps no colour of its own, so once the first alpha is 0 the
        // red, green and blue values are not compared. Callers pass the painted pixel first and
        // the expected colour second.
        if (near (a.getAlpha(), b.getAlpha()) && (a.getAlpha() == 0
                || (near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue()))))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << a.toDisplayString (true) << " != " << b.toDisplayString (true);
    }

    // A pixel whose whole area lies inside the shape.
    juce::Point<int> insideOf (const juce::Path& path)
    {
        // The ranges are the size of a point view, 15 by 10, which paintPoint checks. The search
        // goes row by row and stops at the first match, so a given shape yields the same pixel on
        // each run.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 15; ++x)
            {
                // Nine samples, near the corners, the edges and the centre of the pixel, must all
                // lie in the path. A pixel cut by the outline would be antialiased and show a
                // blend instead of the fill colour.
                bool all = true;
                for (float fy : { 0.05f, 0.5f, 0.95f })
                    for (float fx : { 0.05f, 0.5f, 0.95f })
                        all = all && path.contains ((float) x + fx, (float) y + fy);
                if (all)
                    return { x, y };
            }
        // An ASSERT macro cannot be used in a function that returns a value. The failure is
        // recorded, and the caller carries on with pixel (0, 0).
        ADD_FAILURE() << "no pixel inside the shape";
        return {};
    }

    // Adds the painting of a single point view to the fixture. It is a member template so that
    // tables of cases can pick the view class through a member pointer or a lambda.
    class XGUISystemViews : public ConnectivityFixture
    {
    public:
        // Builds a model and a view of it, sets the requested state and returns the painted
        // pixels. Without a model the view is given null, so the direction and connected arguments
        // then have no influence on the picture.
        template <class Kind>
        juce::Image paintPoint (int modelId, int direction, bool connected, bool selected, bool drop, bool withModel = true)
        {
            // Declared before the view, so it is destroyed after it; the view is handed a bare
            // pointer to this object.
            auto model = made<XIO> (modelId);
            EXPECT_NE (model, nullptr);
            model->XsetDirection (direction);
            model->XsetConnected (connected);
            OpenPoint<Kind> view (withModel ? model.get() : nullptr);
            // The size checks come after this call, and the pixel positions used by the tests rely
            // on the 15 by 10 they confirm.
            view.XobjectInitialize();
            EXPECT_EQ (view.getWidth(), 15);
            EXPECT_EQ (view.getHeight(), 10);
            view.XsetSelected (selected);
            view.xsetDropHighlight (drop);
            return paintOf (view, [] (juce::Component& c, juce::Graphics& g) { c.paint (g); });
        }
    };

    // One row of the shape test: which model to make, what colour to expect and which instance of
    // paintPoint draws it.
    struct ShapedKind
    {
        const char* name;
        int modelId;
        juce::uint32 connected;
        // Indexed by direction, 0 to 2. For the audio row direction 1 picks shapes[1], which is
        // path 2.
        int shapes[3];
        // Default arguments are not part of a member pointer's type, so a call through it has to
        // pass withModel as well.
        juce::Image (XGUISystemViews::*paint) (int, int, bool, bool, bool, bool);
    };
}

// Runs 6 kinds, 3 directions and 4 states, 72 pictures in all. The reference pixel comes from the
// same shared path the kind is expected to fill, so the test checks both the choice of shape and
// its colour.
TEST_F (XGUISystemViews, the_shaped_points_fill_the_shape_of_their_direction_by_the_painting_rule)
{
    // A plain kind and its network counterpart share their three shapes and differ in colour:
    // audio and network audio both use 1, 2 and 3, but with 0xff2020a0 and 0xff202020.
    const ShapedKind kinds[] = {
        { "audio", 280004, 0xff2020a0, { 1, 2, 3 }, &XGUISystemViews::paintPoint<XGUISystemAudioIO> },
        { "logic", 280005, 0xff2020a0, { 4, 5, 6 }, &XGUISystemViews::paintPoint<XGUISystemLogicIO> },
        { "control", 280008, 0xff2020a0, { 7, 8, 9 }, &XGUISystemViews::paintPoint<XGUISystemControlIO> },
        { "network audio", 280002, 0xff202020, { 1, 2, 3 }, &XGUISystemViews::paintPoint<XGUISystemNetworkAudioIO> },
        { "network logic", 280003, 0xff202020, { 4, 5, 6 }, &XGUISystemViews::paintPoint<XGUISystemNetworkLogicIO> },
        { "network control", 280007, 0xff202020, { 7, 8, 9 }, &XGUISystemViews::paintPoint<XGUISystemNetworkControlIO> },
    };
    struct State { const char* name; bool connected, selected, drop; };
    // Ordered by precedence, with the lower flags left on. The first row is connected, selected
    // and drop highlighted at once, so it passes only if the drop colour beats the other two; the
    // second does the same for selection over connection.
    const State states[] = {
        { "drop highlight", true, true, true }, { "selected", true, true, false },
        { "connected", true, false, false }, { "unconnected", false, false, false },
    };
    for (const auto& kind : kinds)
        for (int direction = 0; direction < 3; ++direction)
        {
            const auto* shape = XgetSharedViewPath (kind.shapes[direction]);
            ASSERT_NE (shape, nullptr);
            // The pixel depends on the shape alone, so it is found once and used for the four
            // states.
            const auto inside = insideOf (*shape);
            for (const auto& state : states)
            {
                SCOPED_TRACE (std::string (kind.name) + ", direction " + std::to_string (direction) + ", " + state.name);
                const auto image = (this->*kind.paint) (kind.modelId, direction, state.connected, state.selected, state.drop, true);
                // The conditions follow the precedence of the states. An unconnected point keeps
                // the colour of its kind but at alpha 0x66, which is 102 of 255 or 40 percent.
                const juce::Colour expected = state.drop ? juce::Colour (0xffff0000)
                                            : state.selected ? juce::Colour (0xffc6802f)
                                            : state.connected ? juce::Colour (kind.connected)
                                            : juce::Colour (kind.connected).withAlpha ((juce::uint8) 0x66);
                EXPECT_TRUE (sameColour (image.getPixelAt (inside.x, inside.y), expected)) << inside.toString();
            }
        }
}

// Covers the cases in which no filled shape is chosen: the base class, a missing model, and a
// direction outside 0 to 2. They must all give the same hollow frame.
TEST_F (XGUISystemViews, the_base_point_and_points_without_a_drawable_direction_draw_an_outline)
{
    struct Row { const char* name; std::function<juce::Image (bool)> paint; };
    // The lambdas pass connected as true throughout, so the white or red of the frame can come
    // only from the selection flag. The calls that end in a second false paint without a model.
    const Row rows[] = {
        { "base point", [&] (bool s) { return paintPoint<XGUISystemIO> (80002, 0, true, s, false); } },
        { "base point without a model", [&] (bool s) { return paintPoint<XGUISystemIO> (80002, 0, true, s, false, false); } },
        { "audio point, direction 3", [&] (bool s) { return paintPoint<XGUISystemAudioIO> (280004, 3, true, s, false); } },
        { "network logic point without a model",
          [&] (bool s) { return paintPoint<XGUISystemNetworkLogicIO> (280003, 1, true, s, false, false); } },
    };
    for (const auto& row : rows)
        for (bool selected : { false, true })
        {
            SCOPED_TRACE (std::string (row.name) + (selected ? ", selected" : ""));
            const auto image = row.paint (selected);
            const juce::Colour outline (selected ? 0xffff0000 : 0xffffffff);
            // Samples the left, top, bottom and right edges of the 15 by 10 view. On the left both
            // columns 0 and 1 must carry the outline colour.
            for (auto p : { juce::Point<int> (0, 5), juce::Point<int> (1, 5), juce::Point<int> (7, 0), juce::Point<int> (7, 9),
                            juce::Point<int> (14, 5) })
                EXPECT_TRUE (sameColour (image.getPixelAt (p.x, p.y), outline)) << p.toString();
            // The centre stays transparent, which tells a frame from a filled rectangle.
            EXPECT_EQ (image.getPixelAt (7, 5).getAlpha(), 0);
        }
}

// Looks up the shared picture, finds one of its opaque pixels and expects that pixel two columns
// further right in the painted view. The outline colour is read separately, in the columns the
// picture leaves free.
TEST_F (XGUISystemViews, the_icon_points_draw_their_picture_at_2_0_over_the_outline)
{
    struct Row { const char* name; int modelId; const char* image; std::function<juce::Image (bool, bool, bool)> paint; };
    const Row rows[] = {
        { "RS-232", 280010, "RS232_png", [&] (bool c, bool s, bool m) { return paintPoint<XGUISystemRS232IO> (280010, 1, c, s, false, m); } },
        { "RS-485", 280011, "RS485_png", [&] (bool c, bool s, bool m) { return paintPoint<XGUISystemRS485IO> (280011, 1, c, s, false, m); } },
        { "pot", 280012, "Pot_png", [&] (bool c, bool s, bool m) { return paintPoint<XGUISystemPotIO> (280012, 0, c, s, false, m); } },
        { "Ethernet", 280009, "NetworkInterface_png", [&] (bool c, bool s, bool m) { return paintPoint<XGUISystemEthernetIO> (280009, 2, c, s, false, m); } },
        { "USB", 280020, "Usb_png", [&] (bool c, bool s, bool m) { return paintPoint<XGUISystemUSBIO> (280020, 0, c, s, false, m); } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto* picture = XgetSharedViewImage (row.image);
        ASSERT_NE (picture, nullptr);
        ASSERT_TRUE (picture->image.isValid());
        // An opaque pixel of the picture inside the view.
        juce::Point<int> opaque (-1, -1);
        // The view is 15 wide and the picture starts at x 2, so only its first 13 columns can be
        // seen: column 12 lands on 14, the last one. Both loops end as soon as opaque.x is no
        // longer -1.
        for (int y = 0; y < juce::jmin (10, picture->height) && opaque.x < 0; ++y)
            for (int x = 0; x < juce::jmin (13, picture->width) && opaque.x < 0; ++x)
                if (picture->image.getPixelAt (x, y).getAlpha() == 255)
                    opaque = { x, y };
        ASSERT_GE (opaque.x, 0);
        // Because this pixel has alpha 255, the outline beneath cannot show through, and one
        // expected colour serves all four states.
        const auto picturePixel = picture->image.getPixelAt (opaque.x, opaque.y);

        struct State { bool connected, selected, model; juce::Colour outline; };
        // The last row has no model: the outline disappears, while the picture is still expected.
        // Unconnected and connected share a colour and differ in alpha, and selection replaces it.
        const State states[] = {
            { false, false, true, juce::Colour (0x66ffc0cb) },
            { true, false, true, juce::Colour (0xffffc0cb) },
            { true, true, true, juce::Colour (0xffc6802f) },
            { true, false, false, juce::Colours::transparentBlack },
        };
        for (const auto& state : states)
        {
            const auto image = row.paint (state.connected, state.selected, state.model);
            EXPECT_TRUE (sameColour (image.getPixelAt (opaque.x + 2, opaque.y), picturePixel));
            // Left of the picture only the outline shows.
            EXPECT_TRUE (sameColour (image.getPixelAt (0, 5), state.outline));
            EXPECT_TRUE (sameColour (image.getPixelAt (1, 5), state.outline));
        }
    }
}

// Drives one cable and one view through a series of model changes, each followed by
// XrefreshFromModel. The steps build on one another: later checks use the text, width and position
// left by earlier ones.
TEST_F (XGUISystemViews, a_cable_label_shows_type_and_id_beside_the_start)
{
    auto cable = made<XSystemLink> (90002);
    ASSERT_NE (cable, nullptr);
    cable->XsetStart (100, 200);
    cable->XsetEnd (400, 200);
    cable->XsetRoutingKind (1);
    std::unique_ptr<XGUISystemLink> view (dynamic_cast<XGUISystemLink*> (cable->XcreateViewObject (&canvas)));
    ASSERT_NE (view, nullptr);
    // The view joins the canvas before the first refresh, since the label is expected as a child
    // of the canvas's editor component.
    canvas.XaddLinkView (view.get());

    struct Row { const char* type; const char* id; const char* text; };
    // The order matters. The row with neither type nor id removes the label, so the last row
    // proves that it is made anew, and its text stays in place for the checks after the loop.
    const Row rows[] = {
        { "CAT6", "12", "CAT6 ID:12" }, { "CAT6", "", "CAT6" }, { "", "12", "ID:12" }, { "", "", nullptr },
        { "CAT6", "1", "CAT6 ID:1" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text != nullptr ? row.text : "no label");
        cable->XsetPropertyValue (38, juce::String (row.type));
        cable->XsetPropertyValue (34, juce::String (row.id));
        view->XrefreshFromModel();
        // Fetched again after each refresh, because the label may have been removed or replaced.
        auto* label = view->XgetCableLabel();
        if (row.text == nullptr)
        {
            EXPECT_EQ (label, nullptr);
            EXPECT_EQ (canvas.editorComponent.getNumChildComponents(), 1);   // the cable alone
            continue;
        }
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), row.text);
        EXPECT_EQ (label->getParentComponent(), &canvas.editorComponent);
        // The label starts 3 to the right of the cable's start, 100 + 3, and is 5 wide per
        // character plus 8. "CAT6 ID:12" has 10 characters and gives 58, "CAT6" gives 28.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (103, 200, 5 * (int) std::strlen (row.text) + 8, 9));
    }
    // Nine characters: 53 wide; yellow behind the text.
    auto* label = view->XgetCableLabel();
    EXPECT_EQ (label->getWidth(), 53);
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0xffffff00u);
    EXPECT_EQ (label->getFont().getHeight(), 11.0f);
    EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (0, 4, 0, 0));
    const auto snapshot = canvas.editorComponent.createComponentSnapshot ({ 0, 0, 1200, 900 });
    // The label covers x 103 to 155 and y 200 to 208. Both yellow samples lie in its left border
    // of 4, x 103 to 106, where no text should cover the background; y 210 is already below it.
    EXPECT_EQ (snapshot.getPixelAt (104, 201).getARGB(), 0xffffff00u);
    EXPECT_EQ (snapshot.getPixelAt (103, 208).getARGB(), 0xffffff00u);
    EXPECT_EQ (snapshot.getPixelAt (104, 210).getAlpha(), 0);

    // The same text again keeps the width the label has.
    label->setSize (70, 9);
    // This value changes the model but not the label's text. The text alone would give a width of
    // 53, so finding 70 afterwards shows that the refresh did not size the label again.
    cable->XsetPropertyValue (39, juce::String ("5 m"));
    view->XrefreshFromModel();
    EXPECT_EQ (view->XgetCableLabel()->getWidth(), 70);

    // A first bend not right of the start puts the label left of it, never below x 0.
    label->setSize (53, 9);
    cable->XsetRoutingKind (2);
    // The first bend has the same x as the start, 100. Equal counts as not right of it, so the
    // label moves to the left side: 100 - 53 - 3 = 44.
    cable->XsetBendPoint (0, 100, 200);
    cable->XsetBendPoint (1, 100, 300);
    cable->XsetEnd (400, 300);
    view->XrefreshFromModel();
    EXPECT_EQ (view->XgetCableLabel()->getBounds(), juce::Rectangle<int> (100 - 53 - 3, 200, 53, 9));
    // With the start at 30 and the bend at 20 the left side would give 30 - 53 - 3 = -26, which is
    // held at 0.
    cable->XsetStart (30, 200);
    cable->XsetBendPoint (0, 20, 200);
    view->XrefreshFromModel();
    EXPECT_EQ (view->XgetCableLabel()->getX(), 0);
    // One pixel right of the start is enough to bring the label back to the right side, at 30 + 3
    // = 33.
    cable->XsetBendPoint (0, 31, 200);
    view->XrefreshFromModel();
    EXPECT_EQ (view->XgetCableLabel()->getX(), 33);
    EXPECT_TRUE (errors().empty());
    // The canvas belongs to the fixture and outlives the local view, so the view is taken off
    // before its owner deletes it.
    canvas.XremoveLinkView (view.get());
}

// Compares the cable's own colour with the colour the line is drawn in. They agree until a
// highlight applies, and must agree again once it is taken away.
TEST_F (XGUISystemViews, a_cable_takes_its_colour_by_name_and_turns_orange_when_wholly_selected)
{
    struct Row { int modelId; const char* name; juce::uint32 colour; };
    // With an empty name the colour depends on the model id. The padded, mixed-case name shows
    // that spaces around it and letter case do not matter, and an unknown name gives full
    // transparency instead of the default colour.
    const Row rows[] = {
        { 90002, "", 0xff2020a0 }, { 290004, "", 0xff2020a0 }, { 290002, "", 0xff202020 }, { 290007, "", 0xff202020 },
        { 90002, "Red", 0xffff0000 }, { 290003, "  yellowGREEN ", 0xff9acd32 }, { 290009, "nonsense", 0x00000000 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.modelId) + " '" + row.name + "'");
        auto cable = made<XSystemLink> (row.modelId);
        ASSERT_NE (cable, nullptr);
        cable->XsetStart (100, 200);
        cable->XsetEnd (400, 200);
        cable->XsetRoutingKind (1);
        cable->XsetPropertyValue (41, juce::String (row.name));
        std::unique_ptr<XGUISystemLink> view (dynamic_cast<XGUISystemLink*> (cable->XcreateViewObject (&canvas)));
        ASSERT_NE (view, nullptr);
        canvas.XaddLinkView (view.get());
        view->XrefreshFromModel();
        EXPECT_EQ (view->XgetCableColour().getARGB(), row.colour);
        EXPECT_EQ (view->XgetLineColour().getARGB(), row.colour);
        EXPECT_EQ (view->XgetLineThickness(), 1.0f);

        // This call marks the whole cable before the selection is switched on. The cable at the
        // end of the test goes through XselectIfInRectangle instead and does not count as wholly
        // selected.
        view->XtriggerContainerSelect();
        view->XsetSelected (true);
        EXPECT_TRUE (view->XisWhollySelected());
        // Orange replaces the cable's colour in all rows, including the one whose own colour is
        // transparent, and the line grows from 1 to 4.
        EXPECT_EQ (view->XgetLineColour().getARGB(), 0xffffa500u);
        EXPECT_EQ (view->XgetLineThickness(), 4.0f);
        view->XsetSelected (false);
        EXPECT_EQ (view->XgetLineColour().getARGB(), row.colour);
        EXPECT_EQ (view->XgetLineThickness(), 1.0f);

        // Set while the cable is not selected, so the red and the thickness of 4 come from the
        // loop highlight alone.
        view->XsetLoopHighlight (true);
        EXPECT_EQ (view->XgetLineColour().getARGB(), 0xffff0000u);
        EXPECT_EQ (view->XgetLineThickness(), 4.0f);
        view->XsetLoopHighlight (false);
        EXPECT_EQ (view->XgetLineColour().getARGB(), row.colour);
        canvas.XremoveLinkView (view.get());
    }

    // A cable of which only some corners are selected keeps its colour.
    auto cable = made<XSystemLink> (290002);
    cable->XsetRoutingKind (2);
    cable->XsetBendPoint (0, 200, 200);
    cable->XsetBendPoint (1, 200, 300);
    std::unique_ptr<XGUISystemLink> view (dynamic_cast<XGUISystemLink*> (cable->XcreateViewObject (&canvas)));
    canvas.XaddLinkView (view.get());
    view->XrefreshFromModel();
    // The rectangle spans 190 to 210 across and 290 to 310 down. It holds the second bend at (200,
    // 300) but not the first at (200, 200), so the selection is partial.
    view->XselectIfInRectangle ({ 190, 290, 20, 20 }, true);
    view->XsetSelected (true);
    EXPECT_FALSE (view->XisWhollySelected());
    EXPECT_EQ (view->XgetLineColour().getARGB(), 0xff202020u);
    canvas.XremoveLinkView (view.get());
}

// Making the view with a null canvas leaves the label without a parent. The refresh must then do
// without the label and log an error.
TEST_F (XGUISystemViews, a_cable_off_any_editor_draws_no_label_and_says_so)
{
    auto cable = made<XSystemLink> (90002);
    // Gives the label a text. With type and id both empty no label is wanted, and the missing
    // container would not come into play.
    cable->XsetPropertyValue (38, juce::String ("CAT6"));
    std::unique_ptr<XGUISystemLink> view (dynamic_cast<XGUISystemLink*> (cable->XcreateViewObject (nullptr)));
    ASSERT_NE (view, nullptr);
    cable->XsetRoutingKind (1);
    // Drops whatever making the objects has logged, so the message found below comes from the
    // refresh.
    log.clear();
    view->XrefreshFromModel();
    EXPECT_EQ (view->XgetCableLabel(), nullptr);
    const auto lines = errors();
    EXPECT_NE (std::find (lines.begin(), lines.end(), "XGUISystemLink->xupdateCableLabel : Null container to show label"), lines.end());
}

// Follows one component view from its definition through size, icon, colours and output point to
// its popup menu. The canvas is registered as listener, so the operations that menu actions set
// off can be read back from it.
TEST_F (XGUISystemViews, the_equipment_view_shows_its_symbol_a_grey_bar_and_its_popup)
{
    // Supplies the definition of id 70004 for this test. The image name in it is the one looked up
    // below, and its single output is the one read through XgetOutputPointView (0).
    morixtest::fakes::ScopedDefinitions definitions (std::map<std::string, std::string> { { "BernowSystemComponentConf_xml",
        R"(<DEFINITION ID="70004" NAME="SYSTEM_MIC" DESC="Mic" IMAGE="Mic_Symbol_png" MANUFACTURER="">
             <IO G_0_T_4_IN="0" G_0_T_4_OUT="1" G_0_T_4_OUT_0="Output" OUT_1="TRUE"/>
           </DEFINITION>)" } });
    auto model = made<XSystemComponent> (70004);
    ASSERT_NE (model, nullptr);
    model->XsetObjectID (70004);
    // The size of 40 by 40 is below the minimum on purpose: the view must keep the position and
    // grow to 80 by 60.
    model->XsetBounds (100, 100, 40, 40);
    model->XsetName ("Mic");
    std::unique_ptr<XGUISystemComponent> view (dynamic_cast<XGUISystemComponent*> (model->XcreateViewObject (&canvas)));
    ASSERT_NE (view, nullptr);
    canvas.editorComponent.addAndMakeVisible (view.get());
    view->XaddComponentListener (&canvas);
    view->XrefreshFromModel();

    EXPECT_EQ (view->XgetMinimumWidth(), 80);
    EXPECT_EQ (view->XgetMaximumWidth(), 300);
    EXPECT_EQ (view->XgetMinimumHeight(), 60);
    EXPECT_EQ (view->XgetMaximumHeight(), 500);
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (100, 100, 80, 60));

    // The symbol as icon, at its own size.
    int size = 0;
    // Decodes the same resource again to learn its size, so the expected icon size follows the
    // picture and is not fixed here.
    const char* data = XResources::XgetNamedResource ("Mic_Symbol_png", size);
    ASSERT_NE (data, nullptr);
    const auto symbol = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    ASSERT_TRUE (view->XgetIcon().isValid());
    EXPECT_EQ (view->XgetIconWidth(), symbol.getWidth());
    EXPECT_EQ (view->XgetIconHeight(), symbol.getHeight());

    EXPECT_EQ (view->XgetComponentColour().getARGB(), 0xff808080u);
    EXPECT_EQ (view->XgetTextColour().getARGB(), 0xff000000u);
    EXPECT_EQ (view->XgetLabelColour().getARGB(), 0xffffffffu);
    const auto picture = view->createComponentSnapshot (view->getLocalBounds());
    EXPECT_EQ (picture.getPixelAt (6, 10).getARGB(), 0xff808080u);
    ASSERT_NE (view->XgetOutputPointView (0), nullptr);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*view->XgetOutputPointView (0), XClassKey::XGUISystemAudioIO));

    // The popup and where its items lead.
    juce::PopupMenu menu;
    EXPECT_TRUE (view->XfillPopupMenu (menu));
    // Separators are noted as id 0, which lets one comparison check their place together with the
    // ids, texts and order of the items.
    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.emplace_back (it.getItem().isSeparator ? 0 : it.getItem().itemID, it.getItem().text);
    // (The framework drops the separator that would open the menu.)
    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>> {
                          { 41, XgetUIText (87) }, { 40, XgetUIText (89) }, { 0, {} },
                          { 42, XgetUIText (438) }, { 43, XgetUIText (439) } }));
    // Display mode and editability are varied together. In both pairs the method still returns
    // true while adding nothing, so its result does not tell whether the menu has items.
    for (auto [mode, editable] : { std::pair { 1, true }, std::pair { 0, false } })
    {
        view->XsetDisplayMode (mode, editable);
        juce::PopupMenu none;
        EXPECT_TRUE (view->XfillPopupMenu (none));
        EXPECT_EQ (none.getNumItems(), 0);
    }
    canvas.clear();
    // Called in menu order. The canvas must record one operation per action in that order: 41
    // gives 35, 40 gives 34, 42 gives 37 and 43 gives 38.
    for (int id : { 41, 40, 42, 43 })
        view->XperformPopupAction (id);
    EXPECT_EQ (canvas.operations(), (std::vector<int> { 35, 34, 37, 38 }));
    log.clear();
    // The menu has no item 44. Comparing the whole error list, cleared just before, also proves
    // that nothing else is logged.
    view->XperformPopupAction (44);
    EXPECT_EQ (errors(), std::vector<std::string> { "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=44" });
    view->XremoveFromCanvas();
}

// Makes a model for each row and lets it create its own view, so the check covers the way from
// model id to view id to class. View ids differ from row to row, while several link models share
// one view class.
TEST_F (XGUISystemViews, every_view_id_of_the_wiring_makes_its_view_class)
{
    struct Row { int modelId, viewId; XClassKey key; };
    const Row rows[] = {
        { 66000, 501000, XClassKey::XGUISystemComponent },
        { 80002, 501101, XClassKey::XGUISystemIO },
        { 280004, 501102, XClassKey::XGUISystemAudioIO },
        { 280005, 501103, XClassKey::XGUISystemLogicIO },
        { 280008, 501104, XClassKey::XGUISystemControlIO },
        { 280002, 501105, XClassKey::XGUISystemNetworkAudioIO },
        { 280003, 501106, XClassKey::XGUISystemNetworkLogicIO },
        { 280007, 501107, XClassKey::XGUISystemNetworkControlIO },
        { 280010, 501108, XClassKey::XGUISystemRS232IO },
        { 280011, 501109, XClassKey::XGUISystemRS485IO },
        { 280012, 501110, XClassKey::XGUISystemPotIO },
        { 280009, 501111, XClassKey::XGUISystemEthernetIO },
        { 280020, 501116, XClassKey::XGUISystemUSBIO },
        { 90002, 501201, XClassKey::XGUISystemLink },
        { 290004, 501202, XClassKey::XGUISystemLink },
        { 290005, 501203, XClassKey::XGUISystemLink },
        { 290008, 501204, XClassKey::XGUISystemLink },
        { 290002, 501205, XClassKey::XGUISystemNetworkLink },
        { 290003, 501206, XClassKey::XGUISystemNetworkLink },
        { 290007, 501207, XClassKey::XGUISystemNetworkLink },
        { 290010, 501208, XClassKey::XGUISystemLink },
        { 290011, 501209, XClassKey::XGUISystemLink },
        { 290012, 501210, XClassKey::XGUISystemLink },
        { 290009, 501211, XClassKey::XGUISystemLink },
        { 290017, 501213, XClassKey::XGUISystemLink },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.viewId);
        // Held by the base type because the rows mix components, points and links. The view is
        // declared later in the loop body and is therefore destroyed before its model.
        std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (row.modelId, nullptr));
        ASSERT_NE (model, nullptr);
        EXPECT_EQ (model->XgetViewTypeID(), row.viewId);
        std::unique_ptr<XBaseObject> view (model->XcreateViewObject (&canvas));
        ASSERT_NE (view, nullptr);
        EXPECT_TRUE (XObjectFactory::XisOfClass (*view, row.key));
        EXPECT_EQ (view->XgetObjectID(), row.viewId);
        // Compares addresses: the view must refer to the very object that created it.
        EXPECT_EQ (dynamic_cast<XGUIComponent*> (view.get())->XgetDataModel(), model.get());
    }
}
