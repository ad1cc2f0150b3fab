// Labels, pictures, page and logout buttons and the web element.
#include "DrawingViewsFixture.h"
#include "core/app/XSystemSettings.h"
#include "panels/XPictureDataText.h"
#include "support/GifWriter.h"
#include "ui/panelviews/XGUIDrawingImageComponent.h"
#include "ui/panelviews/XGUIDrawingLabelComponent.h"
#include "ui/panelviews/XGUIDrawingPicture.h"
#include "ui/panelviews/XGUIDrawingPageButtonComponents.h"
#include "ui/panelviews/XGUIDrawingWebBrowserComponent.h"
#include <functional>

using namespace panelviewtest;

namespace
{
    // Puts views over models made from XML attributes and checks what a user would meet: pixels,
    // mouse clicks, typed text and log lines. In the usual path drawingItem builds the model,
    // addedView lays a view of it on the canvas, and the test then changes the model, asks the
    // view to read it again and looks at the result. Clicks are sent to the window as mouse
    // events, not to the view directly. Picture files go into the data folder through dataFile,
    // which remembers them for removal in TearDown. Click results are gathered in one list of
    // strings, so their order can be compared.
    class DrawingElements : public PanelViewsTest
    {
    protected:
        // GoogleTest runs this even when an ASSERT has ended the test early, so the pictures do
        // not stay behind for the next test. A path listed twice does no harm, as deleting a file
        // that is already gone changes nothing.
        void TearDown() override
        {
            for (auto& f : files)
                f.deleteFile();
            PanelViewsTest::TearDown();
        }
        // A file of the data folder (the test's home while the log is captured).
        juce::File dataFile (const juce::String& name, const juce::MemoryBlock& bytes)
        {
            auto file = juce::File (XSystemSettings::XgetSystemSettings().dataFolder.get()).getChildFile (name);
            // Replaces the whole content, so a file left under the same name cannot add bytes to
            // the new one. The result is not checked here; a failed write shows up in the test
            // that reads the picture.
            file.replaceWithData (bytes.getData(), bytes.getSize());
            files.push_back (file);
            return file;
        }
        // Sends two full clicks at one point, given in the view's own coordinates, and lets
        // pending messages run before it returns, so callers can look for the opened editor at
        // once.
        void doubleClick (juce::Component& view, int x, int y)
        {
            const auto at = inWindow (view, x, y);
            // Moves the clock on first, so that an earlier click is not counted together with
            // these two. It is not moved between the two clicks, which is what lets them count as
            // one double click.
            peermouse::clock() += 5000;
            for (int i = 0; i < 2; ++i)
            {
                peermouse::send (window, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
                peermouse::send (window, at, {});
            }
            morixtest::settle();
        }
        // A click with the mouse button of mods; a keyboard modifier of mods is held meanwhile.
        void clickWith (juce::Component& view, juce::ModifierKeys mods)
        {
            // The middle of the view is clicked, so the view must already have its size and its
            // place in the window.
            const auto at = inWindow (view, view.getWidth() / 2, view.getHeight() / 2);
            peermouse::clock() += 5000;
            // The held keys are put into JUCE's global modifier state as well as into the events,
            // for code that reads the state rather than the event. The mouse buttons are taken
            // out, since no button is down yet.
            juce::ModifierKeys::currentModifiers = mods.withoutMouseButtons();
            // The mouse first arrives with no button down, then presses, then releases with the
            // keys still held. A press without the move before it could reach the view as a drag
            // from elsewhere.
            peermouse::send (window, at, {});
            peermouse::send (window, at, mods);
            peermouse::send (window, at, mods.withoutMouseButtons());
            // The modifier state is global to the process, so it is cleared here; a Ctrl key left
            // held would change the next click.
            juce::ModifierKeys::currentModifiers = {};
        }
        // Full paths of the files written by dataFile, in the order they were written.
        std::vector<juce::File> files;
    };

    // Writes each notification as a line of text with the listener's name in front, such as "A
    // page Lobby". Several listeners share one list, which shows the order in which they were told
    // as well as how often. The list is held by reference and must outlive the listener.
    struct RecordingPageListener : XGUIDrawingPageButtonListener
    {
        RecordingPageListener (std::vector<std::string>& l, const std::string& n) : calls (l), name (n) {}
        void XpageButtonClicked (const juce::String& page) override { calls.push_back (name + " page " + page.toStdString()); }
        void XpageLogoutButtonClicked() override { calls.push_back (name + " page logout"); }
        void XpanelLogoutButtonClicked() override { calls.push_back (name + " panel logout"); }
        std::vector<std::string>& calls;
        std::string name;
    };
}

// --- label -----------------------------------------------------------------------------------------

TEST_F (DrawingElements, the_label_is_inset_unless_its_border_is_transparent)
{
    // The inset is 2 pixels on each side: 100 x 40 becomes 96 x 36 at (2, 2). The last case is
    // opaque black, which shows that the alpha decides and not the black colour itself.
    const struct
    {
        const char* border;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { "transparentBlack", { 0, 0, 100, 40 } },
        { "transparentWhite", { 0, 0, 100, 40 } },
        { "red", { 2, 2, 96, 36 } },
        { "ff000000", { 2, 2, 96, 36 } },
    };
    for (const auto& c : cases)
    {
        auto model = drawingItem<XDrawingLabelComponent> (kLabelId, "BORDER_COLOR=\"" + juce::String (c.border) + "\"", 100, 40);
        auto view = addedView<XGUIDrawingLabelComponent> (model.get(), canvas);
        EXPECT_EQ (view->XgetLabel().getBounds(), c.bounds) << c.border;
    }
}

TEST_F (DrawingElements, the_label_shows_the_text_centred_in_its_colours)
{
    auto model = drawingItem<XDrawingLabelComponent> (
        kLabelId, "LABEL_TEXT=\"Gain\" COMP_COLOR=\"blue\" TEXT_COLOR=\"yellow\" F_SIZE=\"20\"", 100, 40);
    auto view = addedView<XGUIDrawingLabelComponent> (model.get(), canvas);
    auto& label = view->XgetLabel();
    EXPECT_EQ (label.getText(), "Gain");
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colours::blue);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::yellow);
    EXPECT_EQ (label.getFont().getHeight(), 20.0f);
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    // Both flags start as true, so the two checks below pass only if the label reports false.
    // Mouse clicks must go through the label to the view, which handles the double click itself.
    bool self = true, children = true;
    label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    // The point (4, 4) lies inside the 2 pixel inset and away from the centred text, so it shows
    // the plain background.
    EXPECT_EQ (pixelOver (*view, 4, 4), juce::Colours::blue);
}

TEST_F (DrawingElements, a_label_edited_in_place_stores_its_text_in_the_model)
{
    auto model = drawingItem<XDrawingLabelComponent> (kLabelId, "LABEL_TEXT=\"Old\"", 120, 40);
    auto view = addedView<XGUIDrawingLabelComponent> (model.get(), canvas);
    morixtest::settle();
    doubleClick (*view, 60, 20);
    auto* editor = view->XgetLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The last child is drawn in front and gets the mouse first. While it is edited, the label
    // must therefore lie above the overlays of the view.
    EXPECT_EQ (view->getChildren().getLast(), &view->XgetLabel());
    // Typed keys go to the component with the keyboard focus, so the editor must hold it before
    // any text is sent.
    ASSERT_TRUE (morixtest::withSteadyFocus (window, [&] { editor->grabKeyboardFocus(); morixtest::settle(); }));
    // With the old text selected, the typed word replaces it; otherwise "Old" would remain as a
    // part of the stored text.
    editor->selectAll();
    window.typeAndSettle ("Level");
    window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (model->XgetLabelText(), "Level");
    EXPECT_EQ (view->XgetLabel().getCurrentTextEditor(), nullptr);
    // Closed, the label lies behind the overlays again.
    EXPECT_EQ (view->getChildren().getFirst(), &view->XgetLabel());
}

TEST_F (DrawingElements, a_double_click_in_run_mode_opens_no_editor)
{
    auto model = drawingItem<XDrawingLabelComponent> (kLabelId, "LABEL_TEXT=\"Old\"", 120, 40);
    auto view = addedView<XGUIDrawingLabelComponent> (model.get(), canvas);
    // Must come before the double click: in the mode the view has after addedView, the same click
    // opens the editor.
    view->XsetDisplayMode (1, false);
    doubleClick (*view, 60, 20);
    EXPECT_EQ (view->XgetLabel().getCurrentTextEditor(), nullptr);
}

TEST_F (DrawingElements, a_label_drawn_by_its_view_looks_as_the_framework_label_made_later)
{
    // The view draws its label until something asks for the framework label;
    // the pixels must not change when the label takes over.
    const struct
    {
        const char* name;
        const char* attributes;
        int width, height;
        // Run on the finished view before the first drawing. It is left empty where the attributes
        // alone make the case.
        std::function<void (XDrawingLabelComponent&, XGUIDrawingLabelComponent&)> then;
    } cases[] = {
        { "inset", "LABEL_TEXT=\"Gain\" COMP_COLOR=\"blue\" TEXT_COLOR=\"yellow\" F_SIZE=\"20\"", 100, 40, {} },
        { "borderless and squeezed", "LABEL_TEXT=\"A caption far too long\" BORDER_COLOR=\"transparentBlack\" F_SIZE=\"14\"",
          60, 20, {} },
        { "two lines", "LABEL_TEXT=\"Input Channel One\" COMP_COLOR=\"DarkGrey\" TEXT_COLOR=\"White\" F_SIZE=\"12\"", 50, 60, {} },
        { "empty", "LABEL_TEXT=\"\" COMP_COLOR=\"green\"", 40, 20, {} },
        { "disabled", "LABEL_TEXT=\"Mute\" COMP_COLOR=\"DarkGrey\" TEXT_COLOR=\"White\"", 80, 30,
          [] (XDrawingLabelComponent&, XGUIDrawingLabelComponent& view) { view.setEnabled (false); } },
        { "selected in run mode", "LABEL_TEXT=\"Limiter\" COMP_COLOR=\"DarkGrey\" TEXT_COLOR=\"White\"", 80, 30,
          [] (XDrawingLabelComponent&, XGUIDrawingLabelComponent& view) {
              view.XsetDisplayMode (1, false);
              view.XsetSelected (true);
          } },
        { "changed after it was read", "LABEL_TEXT=\"Old\" COMP_COLOR=\"blue\" TEXT_COLOR=\"yellow\" F_SIZE=\"20\"", 100, 40,
          [] (XDrawingLabelComponent& model, XGUIDrawingLabelComponent& view) {
              model.XsetPropertyValue (XGUIDrawingLabelComponent::XLABEL_TEXT_PROPERTY, "New text");
              model.XsetPropertyValue (9, "red");   // TEXT_COLOR
              model.XsetPropertyValue (8, "transparentWhite");   // BORDER_COLOR: no inset
              // Setting the properties changes the model; this call makes the view take them over.
              // The framework label is still not made at this point, so the view's own drawing has
              // to follow the changes too.
              view.XrefreshFromModel();
          } },
    };
    for (const auto& c : cases)
    {
        auto model = drawingItem<XDrawingLabelComponent> (kLabelId, c.attributes, c.width, c.height);
        auto view = addedView<XGUIDrawingLabelComponent> (model.get(), canvas);
        if (c.then)
            c.then (*model, *view);
        EXPECT_FALSE (view->XhasLabel()) << c.name;
        // This picture has to be taken before XgetLabel, because that call creates the framework
        // label. With the order turned round, both pictures would show the framework label and the
        // comparison would prove nothing.
        const auto drawn = render (*view);
        auto& label = view->XgetLabel();
        ASSERT_TRUE (view->XhasLabel()) << c.name;
        EXPECT_EQ (label.getText(), model->XgetLabelText()) << c.name;
        const auto framework = render (*view);
        // The loop below reads both pictures with the coordinates of the first, so their sizes
        // must agree before it starts.
        ASSERT_EQ (drawn.getBounds(), framework.getBounds()) << c.name;
        int differing = 0, colours = 0;
        const auto first = drawn.getPixelAt (view->getWidth() / 2, 3);
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
            {
                // The comparison is exact, without a tolerance: a single pixel of another shade
                // fails the case. Text position, font, squeezing and line breaks must all be the
                // same in both ways of drawing.
                differing += drawn.getPixelAt (x, y) != framework.getPixelAt (x, y) ? 1 : 0;
                colours += drawn.getPixelAt (x, y) != first ? 1 : 0;
            }
        EXPECT_EQ (differing, 0) << c.name;
        if (model->XgetLabelText().isNotEmpty())
            EXPECT_GT (colours, 0) << c.name << ": no text drawn";
    }
}

TEST_F (DrawingElements, screen_readers_find_the_label_text_on_the_view_until_the_framework_label_answers)
{
    auto model = drawingItem<XDrawingLabelComponent> (kLabelId, "LABEL_TEXT=\"Gain\"", 100, 40);
    auto view = addedView<XGUIDrawingLabelComponent> (model.get(), canvas);
    morixtest::settle();
    auto* drawn = view->getAccessibilityHandler();
    ASSERT_NE (drawn, nullptr);
    EXPECT_EQ (drawn->getRole(), juce::AccessibilityRole::label);
    EXPECT_EQ (drawn->getTitle(), "Gain");
    model->XsetPropertyValue (XGUIDrawingLabelComponent::XLABEL_TEXT_PROPERTY, "Level");
    view->XrefreshFromModel();
    // The handler is fetched again instead of using the earlier pointer, since a component may
    // replace its handler when its role or text changes.
    EXPECT_EQ (view->getAccessibilityHandler()->getTitle(), "Level");

    // From this call on the framework label exists and answers with the text. The view must then
    // give up both its role and its title, or a screen reader would meet the same text twice.
    auto& label = view->XgetLabel();
    ASSERT_NE (label.getAccessibilityHandler(), nullptr);
    EXPECT_EQ (label.getAccessibilityHandler()->getTitle(), "Level");
    ASSERT_NE (view->getAccessibilityHandler(), nullptr);
    EXPECT_NE (view->getAccessibilityHandler()->getRole(), juce::AccessibilityRole::label);
    EXPECT_EQ (view->getAccessibilityHandler()->getTitle(), juce::String());
}

// --- image -----------------------------------------------------------------------------------------

TEST_F (DrawingElements, an_image_file_of_two_mebibytes_loads_and_one_byte_more_is_refused)
{
    auto png = twoColourPng (6, 3);
    juce::MemoryBlock exact (png);
    // Grows the block to 2 * 1024 * 1024 = 2097152 bytes and fills the new part with zeros. The
    // PNG at the start stays whole, and a PNG decoder stops at its end chunk, so the padding does
    // not spoil the picture. The second block is one byte larger and differs in nothing else that
    // matters.
    exact.setSize (2097152, true);
    juce::MemoryBlock over (png);
    over.setSize (2097153, true);
    dataFile ("exact.png", exact);
    dataFile ("over.png", over);

    // Drops what was logged before, so that the lines counted below come from the two views of
    // this test.
    log.clear();
    auto fits = drawingItem<XDrawingImageComponent> (kImageId, "IMAGE=\"exact.png\"", 60, 30);
    auto fitsView = addedView<XGUIDrawingImageComponent> (fits.get(), canvas);
    EXPECT_EQ (fitsView->XgetPictureWidth(), 6);
    EXPECT_EQ (fitsView->XgetPictureHeight(), 3);
    // Reads the log anew at each call and keeps the lines that name the image view. Lines of other
    // classes may appear without failing the test.
    const auto imageLines = [this] {
        std::vector<std::string> result;
        for (const auto& line : lines())
            if (line.find ("XGUIDrawingImageComponent") != std::string::npos)
                result.push_back (line);
        return result;
    };
    EXPECT_TRUE (imageLines().empty());

    auto tooLarge = drawingItem<XDrawingImageComponent> (kImageId, "IMAGE=\"over.png\"", 60, 30);
    auto tooLargeView = addedView<XGUIDrawingImageComponent> (tooLarge.get(), canvas);
    const auto blank = XGUIDrawingPicture::XblankImage();
    EXPECT_EQ (tooLargeView->XgetPictureWidth(), blank.getWidth());
    EXPECT_EQ (tooLargeView->XgetPictureHeight(), blank.getHeight());
    // The whole list is compared, so the refusal must be logged exactly once, and the file that
    // fits must still have logged nothing.
    EXPECT_EQ (imageLines(), (std::vector<std::string> { "WARNING|XGUIDrawingImageComponent::XobjectInitialize: Image file too large." }));
}

TEST_F (DrawingElements, a_first_opening_shows_the_data_folder_file_then_the_model_bytes_which_the_saved_element_keeps)
{
    const auto folderPng = twoColourPng (10, 4), otherPng = twoColourPng (6, 2);
    // A working folder of the test's own: a name is a path there before it is one in the data folder.
    const auto home = juce::File::getCurrentWorkingDirectory();
    const auto working = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("first_opening_working_folder");
    ASSERT_TRUE (working.createDirectory());
    // Puts the old working folder back even when an ASSERT leaves the test early. It does so
    // before deleting the temporary folder, because some systems refuse to delete the folder a
    // process is working in.
    struct Restore
    {
        juce::File home, working;
        ~Restore()
        {
            home.setAsCurrentWorkingDirectory();
            working.deleteRecursively();
        }
    } restore { home, working };
    ASSERT_TRUE (working.setAsCurrentWorkingDirectory());

    // The two pictures differ in width, 10 for the data folder's file and 6 for the other, so a
    // width tells where the shown bytes came from. In "both-folders.png" the model finds the 6
    // wide file in the working folder, while the view starts with the 10 wide one. In
    // "with-bytes.png" the 6 wide picture comes from the element itself.
    const struct
    {
        const char* name;
        bool inWorkingFolder;      // a file of the name there, of the other picture
        bool bytesInElement;       // the element read with the other picture's bytes
        int firstWidth, lastWidth;
        // Refers to one of the two blocks above rather than copying it; both outlive the table.
        // These are the bytes the model must hold at the end and write into the saved element.
        const juce::MemoryBlock& kept;
    } cases[] = {
        { "data-only.png", false, false, 10, 10, folderPng },
        { "both-folders.png", true, false, 10, 6, otherPng },
        { "with-bytes.png", false, true, 10, 6, otherPng },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        dataFile (c.name, folderPng);
        if (c.inWorkingFolder)
            ASSERT_TRUE (working.getChildFile (c.name).replaceWithData (otherPng.getData(), otherPng.getSize()));
        juce::String attributes = "IMAGE=\"" + juce::String (c.name) + "\"";
        if (c.bytesInElement)
            attributes << " IMAGE_DATA=\"" << XPictureDataText::XencodePicture (otherPng) << "\"";
        auto model = drawingItem<XDrawingImageComponent> (kImageId, attributes, 60, 30);

        // Initialised, the view shows the data folder's file.
        auto view = std::make_unique<XGUIDrawingImageComponent> (model.get());
        // The steps are taken by hand here, so that the width can be read between
        // XobjectInitialize and XrefreshFromModel. The view needs its parent before it is
        // initialised.
        view->XsetParent (&canvas);
        view->XobjectInitialize();
        EXPECT_EQ (view->XgetPictureWidth(), c.firstWidth);
        // Read from its model, the model's bytes.
        canvas.editorComponent.addAndMakeVisible (view.get());
        view->XaddComponentListener (&canvas);
        view->XrefreshFromModel();
        EXPECT_EQ (view->XgetPictureWidth(), c.lastWidth);
        EXPECT_TRUE (model->XhasImageData());
        // Compares the encoded file bytes, not just the size of the picture, so a model that
        // encodes the picture afresh would fail.
        EXPECT_EQ (model->XgetImageData(), c.kept);

        // The element as a saved panel holds it: the bytes the model keeps.
        juce::MemoryOutputStream saved;
        ASSERT_TRUE (model->XsaveXML (saved, true, 0, false));
        EXPECT_TRUE (saved.toString().contains ("IMAGE_DATA=\"" + XPictureDataText::XencodePicture (c.kept) + "\"")) << saved.toString();
    }
}

TEST_F (DrawingElements, new_bytes_of_the_model_are_shown_however_they_came)
{
    const auto wide = twoColourPng (12, 4), narrow = twoColourPng (4, 2), other = twoColourPng (7, 3);
    dataFile ("revision-wide.png", wide);
    const auto narrowFile = dataFile ("revision-narrow.png", narrow);
    // No file "copied.png" is written by this test, so the width of 7 after cloning can come only
    // from the bytes carried by this element.
    auto source = drawingItem<XDrawingImageComponent> (
        kImageId, "IMAGE=\"copied.png\" IMAGE_DATA=\"" + XPictureDataText::XencodePicture (other) + "\"", 60, 30);
    const auto blankWidth = XGUIDrawingPicture::XblankImage().getWidth();

    // Each view starts with the picture of width 12, and no case ends with 12, so a view that
    // keeps its old picture fails. The widths 4 and 7 tell which new bytes arrived. Property 31 is
    // the image name. In the case that reads the element again, the name still belongs to the 12
    // wide file, yet the bytes in the element win.
    const struct
    {
        const char* name;
        std::function<void (XDrawingImageComponent&)> change;
        int width;
    } cases[] = {
        { "another name", [] (XDrawingImageComponent& m) { m.XsetPropertyValue (31, "revision-narrow.png"); }, 4 },
        { "another file loaded under the same name",
          [&] (XDrawingImageComponent& m) {
              juce::String error;
              EXPECT_TRUE (m.XloadImageFile (narrowFile.getFullPathName(), error));
          }, 4 },
        { "the element read again with other bytes",
          [&] (XDrawingImageComponent& m) {
              auto element = controltest::parse ("<COMPONENT IMAGE=\"revision-wide.png\" IMAGE_DATA=\"" + XPictureDataText::XencodePicture (other) + "\"/>");
              EXPECT_TRUE (m.XloadXMLAttribute (*element));
          }, 7 },
        { "another element cloned into it", [&] (XDrawingImageComponent& m) { source->XobjectClone (&m, false); }, 7 },
        { "the name cleared", [] (XDrawingImageComponent& m) { m.XsetPropertyValue (31, ""); }, blankWidth },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto model = drawingItem<XDrawingImageComponent> (kImageId, "IMAGE=\"revision-wide.png\"", 60, 30);
        auto view = addedView<XGUIDrawingImageComponent> (model.get(), canvas);
        ASSERT_EQ (view->XgetPictureWidth(), 12);
        // Reading an unchanged model must leave the picture as it is. It also makes sure that the
        // later change is seen by a view that has already read this model, not only by a new one.
        view->XobtainDataFromModel();
        ASSERT_EQ (view->XgetPictureWidth(), 12);
        c.change (*model);
        view->XobtainDataFromModel();
        EXPECT_EQ (view->XgetPictureWidth(), c.width);
    }
}

TEST_F (DrawingElements, a_resource_of_the_name_is_the_fallback)
{
    auto model = drawingItem<XDrawingImageComponent> (kImageId, "IMAGE=\"Tile_png\"", 60, 30);
    auto view = addedView<XGUIDrawingImageComponent> (model.get(), canvas);
    const auto tile = XGUIDrawingPicture::XfromResource ("Tile_png");
    // Without this check, a missing resource would give an invalid image, and the size comparison
    // below would no longer say anything about the fallback.
    ASSERT_TRUE (tile.isValid());
    EXPECT_EQ (view->XgetPictureWidth(), tile.getWidth());
    EXPECT_EQ (view->XgetPictureHeight(), tile.getHeight());
}

TEST_F (DrawingElements, two_elements_of_one_file_share_one_picture)
{
    dataFile ("shared.png", twoColourPng (10, 4));
    auto a = drawingItem<XDrawingImageComponent> (kImageId, "IMAGE=\"shared.png\"", 60, 30);
    auto b = drawingItem<XDrawingImageComponent> (kImageId, "IMAGE=\"shared.png\"", 80, 30, 200, 30);
    auto viewA = addedView<XGUIDrawingImageComponent> (a.get(), canvas);
    auto viewB = addedView<XGUIDrawingImageComponent> (b.get(), canvas);
    ASSERT_TRUE (viewA->XgetPicture().isValid());
    // A juce::Image is a counted handle to its pixel data, so equal pointers mean that the file is
    // held in memory once. Equal colours or sizes alone would not show that. The differing widths
    // of the elements, 60 and 80, must not lead to separate copies.
    EXPECT_EQ (viewA->XgetPicture().getPixelData(), viewB->XgetPicture().getPixelData());
}

// Once no element shows a picture, the image cache holds its only reference
// and lets it go when unused pictures are released: a file's picture and
// the model's copy of the same bytes are one cache entry, not two keeping
// each other alive.
TEST_F (DrawingElements, a_picture_no_element_shows_is_released_by_the_image_cache)
{
    // Hears from the pixel data itself when it is destroyed, which cannot be asked of a picture
    // that is already gone.
    struct DeletionWatch : juce::ImagePixelData::Listener
    {
        void imageDataChanged (juce::ImagePixelData*) override {}
        void imageDataBeingDeleted (juce::ImagePixelData*) override { deleted = true; }
        bool deleted = false;
    };
    const auto png = twoColourPng (10, 4);
    const struct
    {
        const char* name;
        juce::String attributes;
    } cases[] = {
        { "a data-folder file", "IMAGE=\"released-file.png\"" },
        { "a data-folder file and the same bytes in the element",
          "IMAGE=\"released-both.png\" IMAGE_DATA=\"" + XPictureDataText::XencodePicture (png) + "\"" },
    };
    dataFile ("released-file.png", png);
    dataFile ("released-both.png", png);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DeletionWatch watch;
        // A plain pointer on purpose: a juce::Image kept here would be one more reference and
        // would stop the cache from releasing the picture.
        juce::ImagePixelData* pixels = nullptr;
        {
            // The block around these four ends their lives before the second release. They go in
            // reverse order, so the views are gone before the models they were made from.
            auto a = drawingItem<XDrawingImageComponent> (kImageId, c.attributes, 60, 30);
            auto b = drawingItem<XDrawingImageComponent> (kImageId, c.attributes, 60, 30, 200, 30);
            auto viewA = addedView<XGUIDrawingImageComponent> (a.get(), canvas);
            auto viewB = addedView<XGUIDrawingImageComponent> (b.get(), canvas);
            ASSERT_EQ (viewA->XgetPictureWidth(), 10);
            pixels = viewA->XgetPicture().getPixelData();
            ASSERT_EQ (viewB->XgetPicture().getPixelData(), pixels);
            pixels->listeners.add (&watch);
            // The cache lets go only of pictures that nobody else refers to. Both views still hold
            // this one, so it has to survive.
            juce::ImageCache::releaseUnusedImages();
            EXPECT_FALSE (watch.deleted) << "released while shown";
        }
        juce::ImageCache::releaseUnusedImages();
        EXPECT_TRUE (watch.deleted);
        // After a failure the picture still lives and would keep a pointer to the watch, which
        // ends with this pass of the loop. After a deletion the pointer is dead and must not be
        // used, hence the condition.
        if (! watch.deleted)
            pixels->listeners.remove (&watch);

        // Shown again, it is decoded again.
        auto again = drawingItem<XDrawingImageComponent> (kImageId, c.attributes, 60, 30);
        auto view = std::make_unique<XGUIDrawingImageComponent> (again.get());
        view->XsetParent (&canvas);
        view->XobjectInitialize();
        EXPECT_EQ (view->XgetPictureWidth(), 10);
    }
}

// A file edited on disk while its page is closed shows its new picture when
// the page is shown again: from the first look at the data folder on, and
// whether the element is read again or given the name again.
TEST_F (DrawingElements, a_file_edited_while_its_page_is_closed_shows_its_new_picture)
{
    const struct
    {
        const char* name;
        bool sameModel;   // the element kept and given its name again, else read again
        bool oldKept;     // the old picture still cached (shown elsewhere), else released
    } cases[] = { { "the element read again", false, true },
                  { "the element given its name again", true, true },
                  { "the element read again, the old picture released", false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Gives each case a file of its own: "edited-read.png", "edited-renamed.png" and
        // "edited-read-released.png". A picture cached by one case can then not be found by the
        // next.
        const juce::String name = juce::String (c.sameModel ? "edited-renamed" : "edited-read") + (c.oldKept ? "" : "-released") + ".png";
        const auto file = dataFile (name, twoColourPng (10, 4));
        auto model = drawingItem<XDrawingImageComponent> (kImageId, "IMAGE=\"" + name + "\"", 60, 30);
        // Makes a view and destroys it at once, as when a page is opened and closed again. The
        // model stays and has seen the old bytes.
        addedView<XGUIDrawingImageComponent> (model.get(), canvas).reset();
        // Kept in the cache meanwhile (as by another page), the old picture must not be found for the new bytes.
        auto oldPicture = XGUIDrawingPicture::XfromFile (file);
        ASSERT_EQ (oldPicture.getWidth(), 10);
        if (! c.oldKept)
        {
            // The handle has to be emptied first; as long as it refers to the picture, the cache
            // does not release it.
            oldPicture = {};
            juce::ImageCache::releaseUnusedImages();
        }

        const auto edited = twoColourPng (6, 2);
        ASSERT_TRUE (file.replaceWithData (edited.getData(), edited.getSize()));
        // Giving the model the name it already has must still make it look at the file again. In
        // the other branch the old model is replaced, which is possible here because its view is
        // already gone.
        if (c.sameModel)
            model->XsetPropertyValue (31, name);
        else
            model = drawingItem<XDrawingImageComponent> (kImageId, "IMAGE=\"" + name + "\"", 60, 30);

        auto view = std::make_unique<XGUIDrawingImageComponent> (model.get());
        view->XsetParent (&canvas);
        view->XobjectInitialize();
        // The new picture must show right after initialising, before the view reads the model. The
        // checks further down repeat this after the refresh, where a model with stale bytes would
        // bring back the width of 10.
        EXPECT_EQ (view->XgetPictureWidth(), 6);
        canvas.editorComponent.addAndMakeVisible (view.get());
        view->XaddComponentListener (&canvas);
        view->XrefreshFromModel();
        EXPECT_EQ (view->XgetPictureWidth(), 6);
        EXPECT_EQ (view->XgetPictureHeight(), 2);
    }
}

TEST_F (DrawingElements, the_picture_is_drawn_stretched_over_the_element)
{
    const auto png = twoColourPng (8, 4);
    auto model = drawingItem<XDrawingImageComponent> (
        kImageId, "IMAGE=\"inline.png\" IMAGE_DATA=\"" + XPictureDataText::XencodePicture (png) + "\"", 100, 50);
    auto view = addedView<XGUIDrawingImageComponent> (model.get(), canvas);
    ASSERT_EQ (view->XgetPictureWidth(), 8);
    // The picture of 8 x 4 fills 100 x 50, so its colours meet at x = 50. The four points lie well
    // to either side of that line, near the top and the bottom, and show that no edge is left
    // uncovered and no blurred pixel is read.
    EXPECT_EQ (pixelOver (*view, 10, 45), juce::Colours::red);
    EXPECT_EQ (pixelOver (*view, 30, 5), juce::Colours::red);
    EXPECT_EQ (pixelOver (*view, 70, 5), juce::Colours::blue);
    EXPECT_EQ (pixelOver (*view, 95, 45), juce::Colours::blue);
    // Two layers of the same orange lie over the red picture in this state. For the green part, 0
    // becomes about 83 under the first layer at 0.5 and about 107 under the second at 0.3, so the
    // pixel is close to (255, 107, 0). The order of the calls gives run mode first, then the
    // selection.
    view->XsetDisplayMode (1, false);
    view->XsetSelected (true);
    // The veil over the picture, and the selection overlay over both.
    EXPECT_TRUE (near (pixelOver (*view, 10, 25), over (over (juce::Colours::red, 0xffffa500, 0.5f), 0xffffa500, 0.3f)));
}

TEST_F (DrawingElements, a_gif_file_shows_its_first_picture)
{
    // 8 x 4: the left half red, the right half blue; a second, green picture follows.
    std::vector<juce::uint8> halves;
    // One palette index for each of the 32 pixels, row by row. i % 8 is the column, so columns 0
    // to 3 take colour 0 and columns 4 to 7 take colour 1.
    for (int i = 0; i < 32; ++i)
        halves.push_back (i % 8 < 4 ? 0 : 1);
    // The second picture covers the full area with colour 2, so showing it instead of the first
    // would turn all four points checked below green.
    dataFile ("halves.gif", morixtest::makeGif (8, 4, { 0xff0000, 0x0000ff, 0x00ff00 },
                                                { { 0, 0, 8, 4, halves }, { 0, 0, 8, 4, std::vector<juce::uint8> (32, 2) } }));
    auto model = drawingItem<XDrawingImageComponent> (kImageId, "IMAGE=\"halves.gif\"", 100, 50);
    auto view = addedView<XGUIDrawingImageComponent> (model.get(), canvas);
    ASSERT_EQ (view->XgetPictureWidth(), 8);
    EXPECT_EQ (view->XgetPictureHeight(), 4);
    EXPECT_EQ (pixelOver (*view, 10, 45), juce::Colours::red);
    EXPECT_EQ (pixelOver (*view, 30, 5), juce::Colours::red);
    EXPECT_EQ (pixelOver (*view, 70, 5), juce::Colours::blue);
    EXPECT_EQ (pixelOver (*view, 95, 45), juce::Colours::blue);
}

TEST_F (DrawingElements, damaged_picture_bytes_show_the_blank_picture)
{
    auto png = twoColourPng (8, 4);
    // Keeps the start of the file, with its signature and size, and loses the rest.
    juce::MemoryBlock truncated (png.getData(), png.getSize() / 2);
    // A PNG header that claims a picture of 100000 x 100000 pixels.
    juce::MemoryBlock huge (png);
    const juce::uint8 side[] = { 0x00, 0x01, 0x86, 0xa0 };
    // In a PNG the width stands at byte 16 and the height at byte 20, after 8 bytes of signature
    // and 8 of chunk length and type. Both are stored with the highest byte first: 0x000186a0 is
    // 100000. A decoder that trusted them would ask for memory for ten thousand million pixels.
    huge.copyFrom (side, 16, 4);
    huge.copyFrom (side, 20, 4);
    juce::MemoryBlock random (4096);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    juce::Random rng (150);
    for (size_t i = 0; i < random.getSize(); ++i)
        random[i] = (char) rng.nextInt (256);
    juce::MemoryBlock jpegStart;
    // The opening marker of a JPEG, then the marker of a segment that announces 16 bytes, of which
    // none follow after the length itself.
    const juce::uint8 soi[] = { 0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10 };
    jpegStart.append (soi, sizeof (soi));

    const auto gif = morixtest::makeGif (8, 4, { 0xff0000, 0x0000ff }, { { 0, 0, 8, 4, std::vector<juce::uint8> (32, 1) } });
    juce::MemoryBlock truncatedGif (gif.getData(), gif.getSize() - 6);

    const auto blank = XGUIDrawingPicture::XblankImage();
    for (const auto* bytes : { &truncated, &huge, &random, &jpegStart, &truncatedGif })
    {
        auto model = drawingItem<XDrawingImageComponent> (
            kImageId, "IMAGE=\"bad.png\" IMAGE_DATA=\"" + XPictureDataText::XencodePicture (*bytes) + "\"", 60, 30);
        // The model takes the bytes without judging them. This makes sure that the blank picture
        // below comes from failed decoding and not from an element without bytes.
        ASSERT_TRUE (model->XhasImageData());
        auto view = addedView<XGUIDrawingImageComponent> (model.get(), canvas);
        EXPECT_EQ (view->XgetPictureWidth(), blank.getWidth());
        EXPECT_EQ (view->XgetPictureHeight(), blank.getHeight());
        // No pixel is checked; the view must only get through a drawing with the blank picture.
        render (*view);
    }
}

// --- page buttons ------------------------------------------------------------------------------------

TEST_F (DrawingElements, page_button_listeners_are_told_last_first_and_once)
{
    std::vector<std::string> calls;
    RecordingPageListener a (calls, "A"), b (calls, "B");
    auto model = drawingItem<XDrawingPageButtonComponent> (kPageButtonId, "PAGE_NAME=\"Lobby\"", 80, 40);
    auto view = addedView<XGUIDrawingPageButtonComponent> (model.get(), canvas);
    view->XaddPageButtonListener (&a);
    view->XaddPageButtonListener (&b);
    // Adding A again neither gives it a second entry nor moves it to the end: B is still told
    // first below. The null pointer is ignored, which leaves two listeners.
    view->XaddPageButtonListener (&a);
    view->XaddPageButtonListener (nullptr);
    EXPECT_EQ (view->XgetNumPageButtonListeners(), 2);
    view->XsetDisplayMode (1, false);
    morixtest::settle();
    clickWith (*view, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (calls, (std::vector<std::string> { "B page Lobby", "A page Lobby" }));

    view->XremovePageButtonListener (&b);
    calls.clear();
    // The right button navigates just like the left one, and B is no longer told after its
    // removal.
    clickWith (*view, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (calls, (std::vector<std::string> { "A page Lobby" }));

    calls.clear();
    // With Ctrl held, the same left click must not navigate.
    clickWith (*view, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_TRUE (calls.empty());
}

TEST_F (DrawingElements, a_press_marks_the_button_and_draws_the_red_frame)
{
    std::vector<std::string> calls;
    RecordingPageListener a (calls, "A");
    auto model = drawingItem<XDrawingPageButtonComponent> (kPageButtonId, "PAGE_NAME=\"Lobby\" BUTTON_TYPE=\"3\"", 80, 40);
    auto view = addedView<XGUIDrawingPageButtonComponent> (model.get(), canvas);
    view->XaddPageButtonListener (&a);
    view->XsetDisplayMode (1, false);
    morixtest::settle();
    const auto at = inWindow (*view, 40, 20);
    // The press and the release are sent separately here instead of through clickWith, because the
    // state between them is what is checked.
    peermouse::clock() += 5000;
    peermouse::send (window, at, {});
    peermouse::send (window, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (view->XisPressed());
    // Red at 0.3 over black gives about (77, 0, 0). The frame reaches x = 3 from the left edge but
    // not x = 6, and near the right and bottom edges it covers (76, 36).
    const auto frame = over (juce::Colours::black, 0xffff0000, 0.3f);
    EXPECT_TRUE (near (pixelOver (*view, 3, 20), frame));
    EXPECT_TRUE (near (pixelOver (*view, 76, 36), frame));
    EXPECT_EQ (pixelOver (*view, 6, 20), juce::Colours::black);
    EXPECT_EQ (pixelOver (*view, 40, 20), juce::Colours::black);   // type 3: only the base
    // The release counts even away from the button.
    peermouse::send (window, at + juce::Point<float> (200, 100), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    // The button came down on the view, so the view also gets the release, although the mouse is
    // now 200 to the right and 100 below. The page is opened, the mark is taken back and the frame
    // disappears.
    peermouse::send (window, at + juce::Point<float> (200, 100), {});
    EXPECT_FALSE (view->XisPressed());
    EXPECT_EQ (calls, (std::vector<std::string> { "A page Lobby" }));
    EXPECT_EQ (pixelOver (*view, 3, 20), juce::Colours::black);
}

TEST_F (DrawingElements, type_one_shows_its_name_or_else_its_page)
{
    // Where both names are given the button shows its own name; the page name steps in when NAME
    // is absent.
    const struct
    {
        const char* attributes;
        const char* caption;
    } cases[] = {
        { "BUTTON_TYPE=\"1\" NAME=\"Go\" PAGE_NAME=\"Lobby\"", "Go" },
        { "BUTTON_TYPE=\"1\" PAGE_NAME=\"Lobby\"", "Lobby" },
    };
    for (const auto& c : cases)
    {
        auto model = drawingItem<XDrawingPageButtonComponent> (
            kPageButtonId, juce::String (c.attributes) + " COMP_COLOR=\"blue\" TEXT_COLOR=\"white\" BORDER_COLOR=\"transparentBlack\"", 120,
            40);
        auto view = addedView<XGUIDrawingPageButtonComponent> (model.get(), canvas);
        view->XsetDisplayMode (1, false);
        // The caption drawn alone over the fill matches the button's own drawing.
        juce::Image expected (juce::Image::ARGB, 120, 40, false);
        {
            juce::Graphics g (expected);
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::blue);
            g.fillRoundedRectangle (0.0f, 0.0f, 120.0f, 40.0f, 5.0f);
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (15.0f));
            g.drawFittedText (c.caption, 0, 0, 120, 40, juce::Justification::centred, 5);
        }
        // The last argument leaves the pixels uncleared, so both images are filled with black
        // before drawing. The same ground under both lets the blended edges of the letters be
        // compared.
        juce::Image actual (juce::Image::ARGB, 120, 40, false);
        {
            juce::Graphics g (actual);
            g.fillAll (juce::Colours::black);
            view->paintEntireComponent (g, false);
        }
        int differing = 0, white = 0;
        // Leaves out a margin of 5 pixels, the radius of the rounded corners, so the comparison
        // covers the fill and the caption and not the edge. The tolerance of 8 allows for small
        // rounding differences in the blending.
        for (int y = 5; y < 35; ++y)
            for (int x = 5; x < 115; ++x)
            {
                differing += near (actual.getPixelAt (x, y), expected.getPixelAt (x, y), 8) ? 0 : 1;
                white += actual.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;
            }
        EXPECT_EQ (differing, 0) << c.caption;
        EXPECT_GT (white, 10) << c.caption;
    }
}

TEST_F (DrawingElements, type_two_draws_its_picture_and_type_three_only_the_base_yet_both_navigate)
{
    std::vector<std::string> calls;
    RecordingPageListener a (calls, "A");
    const auto png = twoColourPng (4, 2);
    auto picture = drawingItem<XDrawingPageButtonComponent> (
        kPageButtonId, "BUTTON_TYPE=\"2\" PAGE_NAME=\"P2\" IMAGE=\"b.png\" IMAGE_DATA=\"" + XPictureDataText::XencodePicture (png) + "\"",
        80, 40);
    auto pictureView = addedView<XGUIDrawingPageButtonComponent> (picture.get(), canvas);
    // The 4 x 2 picture is stretched to 80 x 40 and its colours meet at x = 40, so 10 lies in the
    // left half and 70 in the right.
    EXPECT_EQ (pixelOver (*pictureView, 10, 20), juce::Colours::red);
    EXPECT_EQ (pixelOver (*pictureView, 70, 20), juce::Colours::blue);

    auto plain = drawingItem<XDrawingPageButtonComponent> (
        kPageButtonId, "BUTTON_TYPE=\"3\" NAME=\"Hidden\" PAGE_NAME=\"P3\" COMP_COLOR=\"blue\" BORDER_COLOR=\"transparentBlack\"", 80, 40,
        200, 30);
    auto plainView = addedView<XGUIDrawingPageButtonComponent> (plain.get(), canvas);
    plainView->XaddPageButtonListener (&a);
    plainView->XsetDisplayMode (1, false);
    // Although the element has a name and a fill colour, type 3 draws neither. The rendering is
    // sampled at every second pixel in both directions, and each sample has to be fully
    // transparent. The click afterwards shows that such an invisible button still opens its page.
    const auto image = render (*plainView);
    for (int y = 0; y < 40; y += 2)
        for (int x = 0; x < 80; x += 2)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
    morixtest::settle();
    clickWith (*plainView, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (calls, (std::vector<std::string> { "A page P3" }));
}

TEST_F (DrawingElements, logout_buttons_report_their_own_kind)
{
    std::vector<std::string> calls;
    RecordingPageListener a (calls, "A"), b (calls, "B");
    // Both elements carry a page name, yet no "page X" line may appear in the list: a logout
    // button reports the logout instead of the page.
    auto pageLogout = drawingItem<XDrawingPageButtonComponent> (kPageLogoutId, "PAGE_NAME=\"X\"", 80, 40);
    auto panelLogout = drawingItem<XDrawingPageButtonComponent> (kPanelLogoutId, "PAGE_NAME=\"X\"", 80, 40, 200, 30);
    auto pageView = addedView<XGUIDrawingPageLogoutButtonComponent> (pageLogout.get(), canvas);
    auto panelView = addedView<XGUIDrawingPanelLogoutButtonComponent> (panelLogout.get(), canvas);
    // The casts to the shared base give the list one element type; the two views are of different
    // classes.
    for (auto* view : { static_cast<XGUIDrawingPageButtonComponent*> (pageView.get()), static_cast<XGUIDrawingPageButtonComponent*> (panelView.get()) })
    {
        view->XaddPageButtonListener (&a);
        view->XaddPageButtonListener (&b);
        view->XsetDisplayMode (1, false);
    }
    morixtest::settle();
    clickWith (*pageView, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    clickWith (*panelView, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (calls, (std::vector<std::string> { "B page logout", "A page logout", "B panel logout", "A panel logout" }));
}

TEST_F (DrawingElements, a_model_of_another_class_notifies_nobody)
{
    std::vector<std::string> calls;
    RecordingPageListener a (calls, "A");
    // The view of a page button gets the model of a label here. It must notice that the class does
    // not fit, report type 0 and take the click without telling the listener.
    auto label = drawingItem<XDrawingLabelComponent> (kLabelId, {}, 80, 40);
    auto view = addedView<XGUIDrawingPageButtonComponent> (label.get(), canvas);
    EXPECT_EQ (view->XgetButtonType(), 0);
    view->XaddPageButtonListener (&a);
    view->XsetDisplayMode (1, false);
    morixtest::settle();
    clickWith (*view, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (calls.empty());
}

// --- web element --------------------------------------------------------------------------------------

TEST_F (DrawingElements, web_buttons_are_laid_out_centred_or_squeezed)
{
    const struct
    {
        int width;
        std::vector<int> lefts;
    } cases[] = {
        { 300, { 68, 113, 158, 203 } },
        { 150, { 0, 40, 80, 120 } },
        { 60, { 0, 25, 50, 75 } },    // the gap (56 - 100) / 3 floored at 0
        { 120, { 0, 30, 60, 90 } },   // (116 - 100) / 3 = 5
    };
    for (const auto& c : cases)
    {
        auto model = drawingItem<XDrawingWebBrowserComponent> (
            kWebId, "WEB_URL=\"http://127.0.0.1/\" WEB_MENU=\"TRUE\" WEB_BACK=\"TRUE\" WEB_FORWARD=\"TRUE\" WEB_RELOAD=\"TRUE\"", c.width, 200);
        auto view = addedView<XGUIDrawingWebBrowserComponent> (model.get(), canvas);
        std::vector<int> lefts;
        for (int i = 0; i < 4; ++i)
        {
            auto* button = view->XgetButton (i);
            ASSERT_NE (button, nullptr) << i;
            // The height of 25 and a margin of 4 below it make the 29.
            EXPECT_EQ (button->getY(), 200 - 29);
            EXPECT_EQ (button->getWidth(), 25);
            EXPECT_EQ (button->getHeight(), 25);
            EXPECT_EQ (button->getParentComponent(), view.get());
            lefts.push_back (button->getX());
        }
        EXPECT_EQ (lefts, c.lefts) << c.width;
    }
}

TEST_F (DrawingElements, web_buttons_are_made_and_removed_with_their_flags)
{
    auto model = drawingItem<XDrawingWebBrowserComponent> (kWebId, "WEB_MENU=\"TRUE\" WEB_BACK=\"TRUE\"", 300, 200);
    auto view = addedView<XGUIDrawingWebBrowserComponent> (model.get(), canvas);
    ASSERT_NE (view->XgetButton (XGUIDrawingWebBrowserComponent::XHOME), nullptr);
    ASSERT_NE (view->XgetButton (XGUIDrawingWebBrowserComponent::XBACK), nullptr);
    EXPECT_EQ (view->XgetButton (XGUIDrawingWebBrowserComponent::XFORWARD), nullptr);
    EXPECT_EQ (view->XgetButton (XGUIDrawingWebBrowserComponent::XREFRESH), nullptr);
    // Two buttons: (296 - 70) / 2 = 113, then 113 + 45.
    EXPECT_EQ (view->XgetButton (0)->getX(), 113);
    EXPECT_EQ (view->XgetButton (1)->getX(), 158);
    // The picture has the width of the button, so it is shown without scaling.
    EXPECT_EQ (view->XgetButton (0)->getNormalImage().getWidth(), 25);

    model->XsetPropertyValue (150, true);   // forward
    // The property alone changes only the model; the view makes or removes buttons when it reads
    // the model. Adding one also moves those already there, since the whole row is centred again.
    view->XobtainDataFromModel();
    ASSERT_NE (view->XgetButton (XGUIDrawingWebBrowserComponent::XFORWARD), nullptr);
    // Three buttons: (296 - 115) / 2 = 90.
    EXPECT_EQ (view->XgetButton (0)->getX(), 90);
    EXPECT_EQ (view->XgetButton (1)->getX(), 135);
    EXPECT_EQ (view->XgetButton (2)->getX(), 180);

    // The flags for back and forward are still set in the model, so this shows that the bar's own
    // flag outranks them.
    model->XsetPropertyValue (148, false);   // the bar off clears the others
    view->XobtainDataFromModel();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (view->XgetButton (i), nullptr) << i;
    // Looks at the children as well, so a button that the view has forgotten but still shows would
    // be found.
    for (auto* child : view->getChildren())
        EXPECT_EQ (dynamic_cast<juce::ImageButton*> (child), nullptr);
}

TEST_F (DrawingElements, the_web_element_shows_its_placeholder_and_its_buttons_do_nothing)
{
    // The rest of the test holds only with the browser switched off; otherwise a page would be
    // loaded in place of the placeholder.
    ASSERT_FALSE (XGUIDrawingWebBrowserComponent::XisBrowserEnabled());
    auto model = drawingItem<XDrawingWebBrowserComponent> (
        kWebId, "WEB_URL=\"http://127.0.0.1/\" WEB_MENU=\"TRUE\" COMP_COLOR=\"blue\" TEXT_COLOR=\"white\"", 300, 200);
    auto view = addedView<XGUIDrawingWebBrowserComponent> (model.get(), canvas);
    ASSERT_TRUE (view->XgetPlaceholder().isValid());
    view->XsetDisplayMode (1, false);
    const auto image = render (*view);
    saveScreenshot (image, "drawing_web_element");
    // The text in the middle: some white pixels along the centre line.
    int white = 0;
    for (int x = 60; x < 240; ++x)
        white += image.getPixelAt (x, 100).getBrightness() > 0.9f ? 1 : 0;
    EXPECT_GT (white, 5);
    // Below the placeholder, beside the button bar, the fill shows.
    EXPECT_EQ (image.getPixelAt (10, 185), juce::Colours::blue);

    // Counted before the click, so that a browser or any other component added by the button would
    // be noticed.
    const auto children = view->getNumChildComponents();
    view->XgetButton (0)->triggerClick();
    // triggerClick only posts a message, so the click has not happened until the messages have
    // run. Without this the checks below would pass before the button did anything.
    morixtest::settle();
    EXPECT_EQ (view->XgetURL(), "http://127.0.0.1/");
    EXPECT_EQ (view->getNumChildComponents(), children);
}
