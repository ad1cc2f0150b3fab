// The wall-controller item: its drawing by action type, the label and
// picture rows that fill the 128 x 24 display bitmap (bit order, placement,
// refusals, an outside converter's raster), drops and "Clear Control".
#include "PanelViewsFixture.h"
#include "core/object/XPropertyListInterface.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "panels/controls/XControlKelpoControlComponent.h"
#include "project/XProjectPreset.h"
#include "support/TestEnvironment.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/panelviews/XGUIControlHardwareComponents.h"
#include "ui/panelviews/XGUIControlKelpoComponent.h"
#include <random>

using namespace panelviewtest;

namespace
{
    using Kelpo = SettableControl<XControlKelpoControlComponent>;
    using View = XGUIControlKelpoComponent;

    // Collects what a view reports into a map from row id to its read-only flag and value. A row
    // reported twice keeps the later entry, and a row that was not reported is missing, which the
    // tests check with count.
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool readOnly, const juce::var& value) override { rows[id] = { readOnly, value }; }
        std::map<int, std::pair<bool, juce::var>> rows;
    };

    juce::MemoryBlock png (const juce::Image& image)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        // The stream may hold the block larger than what was written. Flushing trims it to the
        // exact size before it is returned.
        out.flush();
        return block;
    }

    // A white picture with the listed pixels in a colour.
    juce::Image picture (int w, int h, const std::vector<std::pair<int, int>>& dark = {}, juce::Colour ink = juce::Colours::black)
    {
        // The picture has no alpha channel and starts all white, so just the listed pixels differ
        // from the ground.
        juce::Image image (juce::Image::RGB, w, h, true);
        image.clear (image.getBounds(), juce::Colours::white);
        for (auto [x, y] : dark)
            image.setPixelAt (x, y, ink);
        return image;
    }

    // Puts the bytes in the "labels" folder of the test home, creating it when needed. A file of
    // the same name is replaced, so a test that needs two pictures at once has to use two names.
    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = morixtest::testHome().getChildFile ("labels").getChildFile (name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Lists the set pixels row by row from the top, left to right. Because of this fixed order two
    // bitmaps can be compared as lists, and front and back are the first and last dark pixel in
    // reading order.
    std::vector<std::pair<int, int>> darkPixels (const juce::MemoryBlock& bitmap)
    {
        std::vector<std::pair<int, int>> result;
        for (int y = 0; y < View::XBITMAP_HEIGHT; ++y)
            for (int x = 0; x < View::XBITMAP_WIDTH; ++x)
                if (View::XisDark (bitmap, x, y))
                    result.emplace_back (x, y);
        return result;
    }

    // There is no range check, so the caller has to make sure of the block's size first.
    juce::uint8 byteAt (const juce::MemoryBlock& block, int index) { return static_cast<const juce::uint8*> (block.getData())[index]; }

    class KelpoItem : public PanelViewsTest
    {
    protected:
        std::unique_ptr<View> itemView (Kelpo& item, const juce::String& attributes = {}, int w = 200, int h = 60)
        {
            load (item, attributes);
            item.XsetBounds (100, 100, w, h);
            return addedView<View> (&item, canvas);
        }
        // The description points at the member list, not at a copy made here. A second call
        // therefore changes what an earlier description refers to, and one drag at a time is the
        // rule.
        juce::var dragOf (std::initializer_list<XGUIComponent*> views)
        {
            dragged = views;
            auto* data = new XDragAndDropData (XGUIDragableComponent::XDRAG_KIND_VIEWS);
            data->XsetObject (&dragged);
            return juce::var (data);
        }
        XGUIDragableComponent::XDraggedViews dragged;
        ScriptedBoxes boxes;
    };
}

TEST_F (KelpoItem, each_action_type_is_drawn_as_the_controller_shows_it)
{
    const juce::Colour lightGrey (0xFFD3D3D3), grey (0xFF808080), paleGreen (0xFF98FB98), darkGrey (0xFF555555);
    // The points are in the item's own 200 x 60 pixels, and many come in pairs, one within a shape
    // and one just beside it. For type 5, light grey at x 56 and pale green at x 54 pin the left
    // edge of the box between the two.
    const struct
    {
        int type;
        std::vector<std::tuple<int, int, juce::Colour>> pixels;   // c = 30
    } rows[] = {
        { 0, { { 100, 50, lightGrey }, { 1, 30, grey }, { 198, 30, grey } } },
        { 1, { { 190, 10, paleGreen }, { 1, 30, juce::Colours::black }, { 66, 45, lightGrey }, { 80, 57, lightGrey },
               { 79, 33, juce::Colours::white }, { 140, 45, paleGreen } } },
        { 2, { { 190, 10, paleGreen }, { 66, 43, lightGrey }, { 80, 57, paleGreen }, { 56, 43, paleGreen } } },
        { 3, { { 190, 10, paleGreen }, { 11, 43, darkGrey }, { 150, 43, darkGrey }, { 14, 43, juce::Colours::white },
               { 190, 43, paleGreen } } },
        { 4, { { 190, 10, paleGreen }, { 66, 43, lightGrey }, { 80, 57, paleGreen } } },
        { 5, { { 190, 10, paleGreen }, { 56, 43, lightGrey }, { 54, 43, paleGreen }, { 134, 43, lightGrey } } },
    };
    std::vector<juce::Image> shots;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        Kelpo item;
        auto view = itemView (item, "ACTION_TYPE=\"" + juce::String (row.type) + "\" KELPO_LABEL=\"Item 1\"");
        view->XsetDisplayMode (1, false);
        const auto shown = render (*view);
        for (auto [x, y, colour] : row.pixels)
            EXPECT_TRUE (near (shown.getPixelAt (x, y), colour, 3)) << x << "," << y << " " << shown.getPixelAt (x, y).toDisplayString (true);
        // the label: black in the top half, from x 5, for the types that have one
        int black = 0;
        // Black pixels are counted from x 5 on, which leaves out the border, black itself at x 1
        // for type 1. More than 5 of them count as text.
        for (int y = 0; y < 30; ++y)
            for (int x = 5; x < 80; ++x)
                black += near (shown.getPixelAt (x, y), juce::Colours::black, 3) ? 1 : 0;
        // Works both ways: types 1 to 5 must show a label and type 0 must not.
        EXPECT_EQ (black > 5, row.type != 0);
        saveScreenshot (shown, "kelpo_action_type_" + juce::String (row.type));
        // The rows run from type 0 upwards, so the index in this list is the action type; the
        // comparison below relies on that for types 2 and 4.
        shots.push_back (shown);
    }
    // Action and List share the box and differ in the text
    bool differ = false;
    // The search covers the box in the lower half and stops at the first pixel that differs.
    for (int y = 30; y < 60 && ! differ; ++y)
        for (int x = 65; x < 125 && ! differ; ++x)
            differ = shots[2].getPixelAt (x, y) != shots[4].getPixelAt (x, y);
    EXPECT_TRUE (differ);
}

TEST_F (KelpoItem, the_bitmap_label_is_drawn_pixel_for_pixel)
{
    Kelpo item;
    auto view = itemView (item, "ACTION_TYPE=\"2\" KELPO_LABEL=\"Item 1\" LABEL_IMAGE=\"TRUE\"");
    // The block starts zeroed, so the two bits set below are the only dark pixels in it.
    juce::MemoryBlock bitmap ((size_t) View::XBITMAP_BYTES, true);
    static_cast<juce::uint8*> (bitmap.getData())[0] = 0x80;     // (0, 0)
    // A row takes 16 bytes, so byte 5 * 16 + 1 = 81 is the second byte of row 5 and covers x 8 to
    // 15. Its lowest bit is the rightmost of these, x 15.
    static_cast<juce::uint8*> (bitmap.getData())[5 * 16 + 1] = 0x01;   // (15, 5)
    item.XsetImageData (bitmap);
    const auto shown = render (*view);
    EXPECT_TRUE (near (shown.getPixelAt (15, 5), juce::Colours::black, 3));
    // The neighbours on both sides keep the background, so the bitmap is drawn at its own size,
    // neither scaled nor smoothed.
    EXPECT_TRUE (near (shown.getPixelAt (14, 5), juce::Colour (0xFF98FB98), 3));
    EXPECT_TRUE (near (shown.getPixelAt (16, 5), juce::Colour (0xFF98FB98), 3));
    EXPECT_TRUE (near (shown.getPixelAt (40, 10), juce::Colour (0xFF98FB98), 3));   // no label text
}

TEST_F (KelpoItem, label_rows_render_ten_characters_and_refuse_more)
{
    Kelpo item;
    auto view = itemView (item, "KELPO_LABEL=\"Item 1\"");
    Rows off;
    ASSERT_TRUE (view->XgetPropertyList (off, true, true));
    EXPECT_EQ (off.rows.at (205), std::make_pair (false, juce::var (false)));
    EXPECT_EQ (off.rows.at (33).second, juce::var ("Item 1"));
    // With the flag off the two bitmap rows are missing altogether, not merely empty. Adding the
    // counts checks both at once.
    EXPECT_EQ (off.rows.count (206) + off.rows.count (207), 0u);
    Rows locked;
    ASSERT_TRUE (view->XgetPropertyList (locked, true, false));
    // The last argument decides whether the rows can be edited: with false, row 205 is reported as
    // read-only.
    EXPECT_TRUE (locked.rows.at (205).first);

    EXPECT_TRUE (view->XsetPropertyValue (205, true));
    // Setting the value it already has is no change, so the row answers false.
    EXPECT_FALSE (view->XsetPropertyValue (205, true));
    EXPECT_TRUE (item.XisLabelImage());
    Rows on;
    ASSERT_TRUE (view->XgetPropertyList (on, true, true));
    // The bitmap text row starts out with the label the item already had, so switching the flag
    // loses no text.
    EXPECT_EQ (on.rows.at (206).second, juce::var ("Item 1"));
    EXPECT_EQ (on.rows.at (207).second, juce::var (juce::String()));

    // Ten characters are the longest text accepted. Row 206 stores the text as the label and
    // renders it into the bitmap in the same step.
    EXPECT_TRUE (view->XsetPropertyValue (206, "0123456789"));
    EXPECT_EQ (item.XgetLabel(), "0123456789");
    ASSERT_EQ (item.XgetImageData().getSize(), (size_t) 384);
    const auto rendered = darkPixels (item.XgetImageData());
    // A loose lower bound: it shows that text was rendered without depending on the exact glyphs
    // of a font.
    EXPECT_GT (rendered.size(), 50u);

    for (const juce::String refused : { "0123456789A", "" })
    {
        // Messages are cleared in each pass so that the comparison below sees exactly one, the one
        // for this text.
        boxes.messages.clear();
        EXPECT_FALSE (view->XsetPropertyValue (206, refused));
        // The two refusals have different texts: an empty label has its own message, and one that
        // is too long gets the limit of 10 appended.
        const auto expected = refused.isEmpty() ? XgetMessageText (474) : XgetMessageText (473) + "10";
        EXPECT_EQ (boxes.messages, std::vector<std::string> { expected.toStdString() });
        EXPECT_EQ (item.XgetLabel(), "0123456789");
        // A refused text must leave the earlier bitmap as it was, not just the label.
        EXPECT_EQ (darkPixels (item.XgetImageData()), rendered);
    }
}

TEST_F (KelpoItem, bitmap_bits_run_by_rows_most_significant_first)
{
    // Pixels 0 and 7 are the two ends of the first byte, 0x80 + 0x01 = 0x81. Pixel 8 is the top
    // bit of the second byte, 0x80. Pixel (127, 23) falls in byte 23 * 16 + 15 = 383, in its
    // lowest bit.
    const auto file = write ("corners.png", png (picture (128, 24, { { 0, 0 }, { 7, 0 }, { 8, 0 }, { 127, 23 } })));
    juce::MemoryBlock bitmap;
    juce::String error;
    ASSERT_TRUE (View::XloadImage (file.getFullPathName(), bitmap, error)) << error;
    // 128 * 24 / 8 = 384 bytes. It is an ASSERT because byteAt reads up to index 383 without a
    // check of its own.
    ASSERT_EQ (bitmap.getSize(), (size_t) 384);
    EXPECT_EQ (byteAt (bitmap, 0), 0x81);
    EXPECT_EQ (byteAt (bitmap, 1), 0x80);
    EXPECT_EQ (byteAt (bitmap, 383), 0x01);
    EXPECT_EQ (darkPixels (bitmap).size(), 4u);
}

// Runs the same random pictures through XloadImage and through ImageMagick and compares the dark
// pixels. This checks the threshold and the centring against an independent implementation.
TEST_F (KelpoItem, loaded_pictures_equal_an_outside_converters_raster)
{
    const juce::File convert ("/usr/bin/convert");
    ASSERT_TRUE (convert.existsAsFile()) << "ImageMagick is installed by the project";
    // A fixed seed, so a failure can be repeated with the same number sequence.
    std::mt19937 random (157);
    // One picture fills the bitmap and the others are smaller, so they must be centred on white.
    // For 64 x 12 the offsets are (128 - 64) / 2 = 32 and (24 - 12) / 2 = 6.
    for (auto [w, h] : std::vector<std::pair<int, int>> { { 128, 24 }, { 100, 20 }, { 64, 12 }, { 30, 8 } })
    {
        SCOPED_TRACE (juce::String (w) + "x" + juce::String (h));
        juce::Image image (juce::Image::RGB, w, h, true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) random(), (juce::uint8) random(), (juce::uint8) random()));
        // These two pixels stand on either side of the limit, half of 255: 127 lies just below it,
        // 128 just above. The second has two zero channels, so a threshold on the average would
        // call it dark.
        image.setPixelAt (0, 0, juce::Colour (127, 127, 127));   // just dark
        image.setPixelAt (1, 0, juce::Colour (128, 0, 0));       // just light by its brightest channel
        const auto source = write ("random_" + juce::String (w) + ".png", png (image));
        juce::MemoryBlock bitmap;
        juce::String error;
        ASSERT_TRUE (View::XloadImage (source.getFullPathName(), bitmap, error)) << error;

        const auto pbm = source.withFileExtension ("pbm");
        juce::ChildProcess process;
        // The converter applies its operations in the order given: extend to 128 x 24 on centred
        // white, take the brightest channel, then cut at 50%. Background and gravity are settings
        // and must precede the extent that uses them.
        ASSERT_TRUE (process.start (juce::StringArray { convert.getFullPathName(), source.getFullPathName(), "-background", "white",
                                                        "-gravity", "center", "-extent", "128x24", "-fx", "max(r,max(g,b))",
                                                        "-threshold", "50%", "-type", "bilevel", "pbm:" + pbm.getFullPathName() }));
        // Reading the output to its end also waits for the converter, so the exit code and the
        // file are looked at after it has finished. The text doubles as the failure message.
        const auto output = process.readAllProcessOutput();
        ASSERT_EQ (process.getExitCode(), 0u) << output;
        juce::MemoryBlock data;
        ASSERT_TRUE (pbm.loadFileAsData (data));
        // "P4", the size, then the raster: 16 bytes a row, a set bit black.
        const juce::String text (static_cast<const char*> (data.getData()), juce::jmin ((size_t) 32, data.getSize()));
        ASSERT_TRUE (text.startsWith ("P4"));
        ASSERT_GE (data.getSize(), (size_t) 384);
        // The raster is taken from the end of the file, so the length of the header need not be
        // known. The size check above keeps the subtraction from going below zero.
        const juce::MemoryBlock raster (static_cast<const char*> (data.getData()) + data.getSize() - 384, 384);
        EXPECT_EQ (darkPixels (bitmap), darkPixels (raster));
    }
}

TEST_F (KelpoItem, pictures_are_refused_placed_or_blank)
{
    // The block holds a mark, 0x55 in byte 5, so that a refused load which cleared or rewrote the
    // bitmap would be noticed.
    juce::MemoryBlock bitmap, before ((size_t) 384, true);
    static_cast<juce::uint8*> (before.getData())[5] = 0x55;
    juce::String error;

    // missing, a folder, too large (before decoding), too wide
    const auto missing = morixtest::testHome().getChildFile ("labels").getChildFile ("none.png");
    // Set once for the whole run of refusals. The comparison after the last one covers them
    // together.
    bitmap = before;
    EXPECT_FALSE (View::XloadImage (missing.getFullPathName(), bitmap, error));
    EXPECT_EQ (error, XgetMessageText (80) + missing.getFullPathName());
    EXPECT_FALSE (View::XloadImage (morixtest::testHome().getFullPathName(), bitmap, error));
    EXPECT_EQ (error, XgetMessageText (80) + morixtest::testHome().getFullPathName());
    // An empty path is refused with the same message as a missing file, with no name after it.
    EXPECT_FALSE (View::XloadImage ({}, bitmap, error));
    EXPECT_EQ (error, XgetMessageText (80));
    // 2097153 is 2 * 1024 * 1024 + 1. The zero bytes are no picture either, so getting the size
    // message shows that the size is tested before decoding is tried.
    juce::MemoryBlock big ((size_t) 2097153, true);
    const auto bigFile = write ("big.png", big);
    EXPECT_FALSE (View::XloadImage (bigFile.getFullPathName(), bitmap, error));
    EXPECT_EQ (error, XgetMessageText (81) + "2097153");
    // 129 is one pixel over the width, and 25 in the next case is one over the height, while the
    // other side would fit.
    EXPECT_FALSE (View::XloadImage (write ("wide.png", png (picture (129, 10))).getFullPathName(), bitmap, error));
    EXPECT_EQ (error, XgetMessageText (476) + "128 X 24");
    EXPECT_FALSE (View::XloadImage (write ("tall.png", png (picture (10, 25))).getFullPathName(), bitmap, error));
    EXPECT_EQ (bitmap, before);

    // 100 x 20 all dark: at offsets 14 and 2
    std::vector<std::pair<int, int>> all;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            all.emplace_back (x, y);
    ASSERT_TRUE (View::XloadImage (write ("small.png", png (picture (100, 20, all))).getFullPathName(), bitmap, error));
    const auto dark = darkPixels (bitmap);
    // 100 * 20 = 2000 pixels, so nothing was cut off or added. With offsets 14 and 2 the last one
    // lands at 14 + 99 = 113 and 2 + 19 = 21.
    ASSERT_EQ (dark.size(), 2000u);
    EXPECT_EQ (dark.front(), std::make_pair (14, 2));
    EXPECT_EQ (dark.back(), std::make_pair (113, 21));

    // 128 x 24 all dark: every bit, the first row and column included
    std::vector<std::pair<int, int>> full;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 128; ++x)
            full.emplace_back (x, y);
    ASSERT_TRUE (View::XloadImage (write ("full.png", png (picture (128, 24, full))).getFullPathName(), bitmap, error));
    EXPECT_EQ (darkPixels (bitmap).size(), (size_t) (128 * 24));

    // a file that does not decode: a blank bitmap
    ASSERT_TRUE (View::XloadImage (write ("broken.png", juce::MemoryBlock ("not a picture", 13)).getFullPathName(), bitmap, error));
    EXPECT_EQ (bitmap, juce::MemoryBlock ((size_t) 384, true));
}

// Follows one item through a good picture, a refused one and an emptied name, so each step starts
// from what the step before has stored.
TEST_F (KelpoItem, the_picture_row_stores_the_bitmap_and_an_emptied_name_clears_it)
{
    Kelpo item;
    auto view = itemView (item, "ACTION_TYPE=\"2\" KELPO_LABEL=\"Item 1\" LABEL_IMAGE=\"TRUE\"");
    const auto file = write ("dot.png", png (picture (128, 24, { { 3, 3 } })));
    ASSERT_TRUE (view->XsetPropertyValue (207, file.getFullPathName()));
    EXPECT_EQ (item.XgetImageName(), file.getFullPathName());
    EXPECT_EQ (darkPixels (item.XgetImageData()), (std::vector<std::pair<int, int>> { { 3, 3 } }));
    // The dot must also turn up on screen at the same coordinates, since the bitmap is drawn from
    // the item's top left corner.
    EXPECT_TRUE (near (render (*view).getPixelAt (3, 3), juce::Colours::black, 3));

    // a failed load shows its text and keeps what was stored
    const auto wide = write ("wide2.png", png (picture (200, 10)));
    EXPECT_FALSE (view->XsetPropertyValue (207, wide.getFullPathName()));
    EXPECT_EQ (boxes.messages, std::vector<std::string> { (XgetMessageText (476) + "128 X 24").toStdString() });
    // The name is stored together with a successful load, so after a refusal it still belongs to
    // the bitmap in the item.
    EXPECT_EQ (item.XgetImageName(), file.getFullPathName());

    // An empty name is accepted here and clears both name and bitmap, although XloadImage itself
    // refuses an empty path.
    ASSERT_TRUE (view->XsetPropertyValue (207, juce::String()));
    EXPECT_TRUE (item.XgetImageName().isEmpty());
    EXPECT_TRUE (item.XgetImageData().isEmpty());
    // the label area shows the text again
    int black = 0;
    const auto shown = render (*view);
    for (int y = 0; y < 30; ++y)
        for (int x = 5; x < 80; ++x)
            black += near (shown.getPixelAt (x, y), juce::Colours::black, 3) ? 1 : 0;
    // The flag for a bitmap label is still on, so it is the missing bitmap that brings the text
    // back. The limit of 5 pixels is the one used for the action types.
    EXPECT_GT (black, 5);
}

// Each row drops one kind of control onto a fresh item. A dial becomes type 4 or 3 depending on
// its own type, and a button becomes 1 or 2.
TEST_F (KelpoItem, a_dropped_control_sets_the_action_type)
{
    enum Kind { button, dial, meter };
    const struct
    {
        const char* name;
        Kind kind;
        const char* attributes;
        int actionType, value;
    } rows[] = {
        { "toggle button", button, "BUTTON_TYPE=\"4\" VALUE=\"3\"", 1, -1 },
        { "momentary button", button, "BUTTON_TYPE=\"11\" VALUE=\"3\"", 1, -1 },
        { "action button", button, "BUTTON_TYPE=\"1\" VALUE=\"3\"", 2, 3 },
        { "list dial", dial, "DIAL_TYPE=\"7\" OPTION_LABEL=\"Low,High\"", 4, -1 },
        { "knob", dial, "DIAL_TYPE=\"1\"", 3, -1 },
        { "meter", meter, "", 3, -1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Kelpo item;
        // The item starts with two option texts of its own, so the check below can tell emptied
        // from not touched.
        auto view = itemView (item, "OPT_STR=\"a,b\"");
        // Stays null until the switch, which has a case for each value of Kind. The view made from
        // it later is declared after it and so is destroyed first.
        std::unique_ptr<XControlBaseComponent> model;
        switch (row.kind)
        {
            case button: model = std::make_unique<SettableControl<XControlButtonComponent>>(); break;
            case dial: model = std::make_unique<SettableControl<XControlDialComponent>>(); break;
            case meter: model = std::make_unique<Meter>(); break;
        }
        // The range is the same for all rows, so the checks on it further down need no columns in
        // the table.
        load (*model, juce::String (row.attributes) + " MAX=\"50\" MIN=\"-50\" STEP=\"5\"");
        auto id = levelId (2);
        ASSERT_TRUE (model->XaddDSPParameterID (id));
        model->XsetBounds (400, 100, 60, 40);
        auto source = addedView<XGUIControlComponent> (model.get(), canvas);
        const auto description = dragOf ({ source.get() });
        ASSERT_TRUE (view->XcanAcceptControlDrop (description));
        view->XhandleControlDrop (1, description);
        EXPECT_EQ (item.XgetActionType(), row.actionType);
        EXPECT_EQ (item.XgetActionValue(), row.value);
        EXPECT_TRUE (item.XgetOptionTexts().isEmpty());   // emptied; copied only for a generic binding
        EXPECT_EQ (item.XgetMax(), 50);
        EXPECT_EQ (item.XgetMin(), -50);
        EXPECT_EQ (item.XgetStep(), 5);
        EXPECT_EQ (item.XgetNumParameterIDs(), 1);
    }
}

TEST_F (KelpoItem, a_generic_list_dial_hands_over_its_texts)
{
    Kelpo item;
    auto view = itemView (item);
    SettableControl<XControlDialComponent> dial;
    load (dial, "DIAL_TYPE=\"7\" OPTION_LABEL=\"Low,'Mid,Centre',High\"");
    // The dial gets a generic parameter in place of a DSP parameter id. That is the case in which
    // the option texts are copied to the item.
    dial.XbindNewGenericParameter();
    dial.XsetBounds (400, 100, 60, 40);
    auto source = addedView<XGUIControlComponent> (&dial, canvas);
    const auto description = dragOf ({ source.get() });
    ASSERT_TRUE (view->XcanAcceptControlDrop (description));
    view->XacceptControlDrop (description);
    EXPECT_EQ (item.XgetActionType(), 4);
    // The comma within the quotes does not split the text, so there are three entries and not
    // four. The quote marks are kept as part of the entry.
    EXPECT_EQ (item.XgetOptionTexts(), juce::StringArray ({ "Low", "'Mid,Centre'", "High" }));
}

TEST_F (KelpoItem, a_preset_binds_an_empty_item_only)
{
    // The drag data is given the address of this preset, so the preset has to outlive the
    // description made from it.
    XProjectPreset preset;
    preset.XobjectInitialize();
    preset.XsetPresetID (12);
    auto* data = new XDragAndDropData (XHardwareControlViews::XDRAG_KIND_PROJECT_PRESET);
    data->XsetObject (&preset);
    const juce::var description (data);

    Kelpo item;
    auto view = itemView (item);
    ASSERT_TRUE (view->XcanAcceptControlDrop (description));
    ASSERT_TRUE (view->XacceptControlDrop (description));
    EXPECT_EQ (item.XgetActionType(), 2);
    // The preset's id becomes the action value, and type 2 is the same action type a dropped
    // action button gives.
    EXPECT_EQ (item.XgetActionValue(), 12);
    EXPECT_TRUE (item.XisToAllDevices());
    EXPECT_EQ (item.XgetFirstParameterID()->XgetModuleName(), "CPU____0");

    // The same description is offered again and now refused, because the item is bound. The
    // accepting call refuses too, even when it is made without asking first, and the binding stays
    // single.
    EXPECT_FALSE (view->XcanAcceptControlDrop (description));
    EXPECT_FALSE (view->XacceptControlDrop (description));
    EXPECT_EQ (item.XgetNumParameterIDs(), 1);
}

// Clears a bound item twice over, once with a parameter that has a definition and once with one
// that has none, as this decides where the new range comes from.
TEST_F (KelpoItem, clear_control_names_the_item_and_resets_its_range)
{
    for (const bool withDefinition : { true, false })
    {
        SCOPED_TRACE (withDefinition);
        Kelpo item;
        auto view = itemView (item, "CONTROLLER_ID=\"4\" KELPO_LABEL=\"Volume\" ACTION_TYPE=\"3\" MAX=\"50\" MIN=\"-50\" STEP=\"10\" VALUE=\"7\"");
        // The first id has a definition to take a range from; the second names a parameter for
        // which there is none.
        auto id = withDefinition ? levelId() : levelId (0, 1, 1, "NOSUCH_A");
        ASSERT_TRUE (item.XaddDSPParameterID (id));
        juce::PopupMenu menu;
        view->XfillPopupMenu (menu);
        // The entry is expected at the top of the menu.
        EXPECT_EQ (itemsOf (menu)[0], (Item { 90, "Clear Control", true, false }));
        view->XperformPopupAction (90);
        EXPECT_FALSE (item.XhasParameterIDs());
        // The label is built from the controller id plus one: CONTROLLER_ID 4 gives "Item 5". The
        // old label "Volume" is dropped.
        EXPECT_EQ (item.XgetLabel(), "Item 5");
        EXPECT_EQ (item.XgetActionType(), 0);
        EXPECT_EQ (item.XgetActionValue(), -1);
        // With a definition the range goes back to that of the parameter, -100 to 100 in steps of
        // 5, not to the item's own -50 to 50. Without one the limits are the largest int and its
        // negative, which is one above the smallest int.
        EXPECT_EQ (item.XgetMax(), withDefinition ? 100 : 2147483647);
        EXPECT_EQ (item.XgetMin(), withDefinition ? -100 : -2147483647);
        EXPECT_EQ (item.XgetStep(), withDefinition ? 5 : 2147483647);
        // unbound: nothing more to clear
        juce::PopupMenu after;
        view->XfillPopupMenu (after);
        // The entry stays in the menu when the item is unbound; just its third field, true before,
        // is now false.
        EXPECT_EQ (itemsOf (after)[0], (Item { 90, "Clear Control", false, false }));
    }
}
