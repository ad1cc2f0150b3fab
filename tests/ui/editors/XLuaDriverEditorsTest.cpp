/*
 * Drives the script page and the identity form of a Lua driver with real clicks and keystrokes,
 * then compares the widgets with what the driver object holds. The fixture builds one filled-in,
 * unmodified driver per test, and a page is created on it on demand and placed in a shared window.
 * Dialog boxes are answered by a responder that logs each message in boxes and returns answer, so
 * a test sets answer before it provokes a question. Two tests build a page over a plain container
 * instead, and the last one saves the driver and reads the XML with an outside tool. Pages must go
 * before the window and the driver, and names put in the global registers must be taken out again.
 */
#include "core/app/XDialogs.h"
#include "core/object/XObjectFactory.h"
#include "definitions/lua/XLuaDeviceDriverDefinitionLibrary.h"
#include "project/XLuaDriverContainer.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "support/LogFileCapture.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XLuaDriverEditor.h"
#include "ui/editors/XLuaDriverScriptEditor.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The two pages of a Lua driver in a window on the test display: the script
// page and the identity form, typed into through the window's peer.
namespace
{
    // Ends with a newline, so a character typed at the end of the document lands on a fresh last
    // line and the whole text becomes script + "z".
    const juce::String script = "local x = 1\nreturn x\n";

    // Builds the driver through the object factory by its ID. If the factory returns another type
    // the object is deleted and the result is empty, which SetUp turns into a failed assertion;
    // deleting a null object is harmless.
    std::unique_ptr<XLuaDriverContainer> newDriver()
    {
        auto* object = XBaseObject::XcreateObject (XLuaDriverContainer::kObjectID, nullptr);
        auto* driver = dynamic_cast<XLuaDriverContainer*> (object);
        if (driver == nullptr)
            delete object;
        return std::unique_ptr<XLuaDriverContainer> (driver);
    }

    // Both callbacks write to one list, so their relative order is kept as well as their number.
    // An apply entry carries the text after the prefix, which lets one vector comparison check
    // count, order and content.
    struct RecordingScriptListener : XLuaDriverScriptEditorListener
    {
        std::vector<std::string> calls;
        void XapplyLuaScript (const juce::String& text) override { calls.push_back ("apply " + text.toStdString()); }
        void XclearConsoleLog() override { calls.push_back ("clear"); }
    };

    // Lets a test name a pixel as a braced pair such as { 300, 5 }. The point is relative to the
    // component that the snapshot was taken of.
    juce::Colour pixelAt (juce::Image& image, juce::Point<int> p)
    {
        return image.getPixelAt (p.x, p.y);
    }

    // Members are destroyed in reverse order, so driver, declared first, outlives the pages even
    // without TearDown. The pages are built on its raw pointer and must not survive it.
    class LuaEditorsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            driver = newDriver();
            ASSERT_NE (driver, nullptr);
            driver->XsetDriverID (4500012);
            driver->XsetDriverInfoText ("Relay box");
            driver->XsetDriverNoteText ("Eight relays");
            driver->XsetDriverManufacturer ("Acme");
            driver->XsetDriverCategory1 ("Acme");
            driver->XsetDriverAuthor ("Installer");
            driver->XsetDriverText (script);
            // Comes after the setters, so a later XisModified() reports what the test did and not
            // this preparation.
            driver->XsetModifiedRecursive (false);
            // Reads answer at the moment a box is raised, so a test can change the reply between
            // two inputs. The lambda captures the fixture, and TearDown has to reset the responder
            // before the fixture is gone.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message.toStdString());
                return answer;
            });
        }

        void TearDown() override
        {
            // The window was handed references to the pages, and the pages were built on the
            // driver, so the pages go first and the window follows. Resetting a page that the test
            // did not open does nothing.
            scriptEditor.reset();
            formEditor.reset();
            window.reset();
            XDialogs::XresetResponder();
            // The registers are reached through a static accessor and outlast this test. Only
            // names that the test itself recorded are removed, so an entry that was there before
            // stays.
            auto& registers = XLuaDeviceDriverDefinitionLibrary::XgetNameRegisters();
            for (const auto& name : registered)
                registers.names.XremoveName (name);
            for (const auto& description : registeredDescriptions)
                registers.descriptions.XremoveName (description);
        }

        // Shared by both pages, which offer the same calls for mode and bounds. The returned
        // reference is valid until the page is replaced or reset, since the fixture's unique_ptr
        // keeps the ownership.
        template <class Editor>
        Editor& show (std::unique_ptr<Editor>& editor, int width, int height)
        {
            editor = std::make_unique<Editor> (driver.get());
            // Mode 0 is the edit mode; a test that needs the page locked switches after this call
            // returns.
            editor->XsetDisplayMode (0);
            editor->setBounds (0, 0, width, height);
            // Created on first use and kept for later pages. Its 1100 by 900 area holds the
            // largest page shown here, 1000 by 800.
            if (window == nullptr)
                window = std::make_unique<morixtest::TestWindow> (1100, 900);
            window->add (*editor);
            morixtest::settle();
            return *editor;
        }

        XLuaDriverScriptEditor& showScript() { return show (scriptEditor, 600, 800); }
        XLuaDriverEditor& showForm (int width = 600) { return show (formEditor, width, 800); }

        juce::Image snapshotOf (juce::Component& c)
        {
            // The scale of 1.0 makes one image pixel equal one component unit, so the tests can
            // use layout coordinates directly as pixel positions.
            return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        }

        // Types into a text field of the form and commits it with Return.
        void enter (juce::TextEditor& field, const juce::String& text)
        {
            // A failed ASSERT leaves this helper only, not the calling test, so the caller goes on
            // and its later checks on the stored value fail too.
            ASSERT_TRUE (window->focus (field));
            // Selecting everything makes the typed text replace the old content, so entering the
            // same value twice gives the same result as once.
            field.selectAll();
            window->typeAndSettle (text);
            window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        }

        std::unique_ptr<XLuaDriverContainer> driver;
        std::unique_ptr<morixtest::TestWindow> window;
        std::unique_ptr<XLuaDriverScriptEditor> scriptEditor;
        std::unique_ptr<XLuaDriverEditor> formEditor;
        std::vector<std::string> boxes;
        // Names this test added to the global registers, kept apart by register so that TearDown
        // can undo exactly these.
        std::vector<juce::String> registered, registeredDescriptions;
        // With 1 a suggested name is accepted, with 0 it is declined; accepting is the default.
        int answer = 1;
        // Read by the two tests that build a page over a plain container, which expect no lines at
        // all.
        morixtest::LogFileCapture log { 1 };
    };
}

// --- script page ------------------------------------------------------------------------------------

TEST_F (LuaEditorsTest, script_page_opens_with_the_driver_text_without_marking_it_modified)
{
    auto& editor = showScript();
    EXPECT_EQ (editor.XgetScriptText(), script);
    // Filling the page from the driver must not count as an edit, or merely opening it would mark
    // the project as changed.
    EXPECT_FALSE (driver->XisModified());
    EXPECT_TRUE (editor.XisCompact());
    EXPECT_EQ (editor.XgetTitleLabel().getText(), "Lua Script Editor");
    EXPECT_EQ (editor.XgetScriptLabel().getText(), "Lua Script Body : ");
    EXPECT_EQ (editor.XgetLogLabel().getText(), "Console Log : ");
    EXPECT_EQ (editor.XgetApplyButton().getButtonText(), "Apply Script");
    // Compared with the text lookup instead of a literal, because this caption comes from the
    // numbered UI texts.
    EXPECT_EQ (editor.XgetClearButton().getButtonText(), XgetUIText (35));
    // Both flags start as true and are overwritten by the call, so the check passes only if the
    // label really reports that it ignores clicks on itself.
    bool self = true, children = true;
    editor.XgetScriptLabel().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_EQ (editor.XgetTitleLabel().getFont().getHeight(), 18.0f);
    EXPECT_EQ (editor.XgetLogLabel().getFont().getHeight(), 15.0f);
}

// In this mode there is no Apply step: the driver's text follows the document after each key, and
// the driver becomes modified at once.
TEST_F (LuaEditorsTest, in_edit_mode_every_keystroke_stores_the_whole_text)
{
    auto& editor = showScript();
    auto& code = editor.XgetScriptEditor();
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        // The body first restores the driver text, the document and then the flag, so it gives the
        // same result however often it runs. The flag comes last because replacing the text can
        // set it.
        driver->XsetDriverText (script);
        code.getDocument().replaceAllContent (script);
        driver->XsetModifiedRecursive (false);
        ASSERT_TRUE (window->focus (code));
        code.moveCaretToEnd (false);
        window->typeAndSettle ("z");
        EXPECT_EQ (driver->XgetDriverText(), script + "z");
        EXPECT_TRUE (driver->XisModified());
        // Removing the typed character must bring back the exact original text, including its
        // final newline.
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::backspaceKey));
        EXPECT_EQ (driver->XgetDriverText(), script);
        EXPECT_EQ (editor.XgetScriptText(), script);
    });
    EXPECT_TRUE (steady);
    // Nothing is pending in edit mode, since the driver already has the text; this flag is about
    // changes that wait for Apply.
    EXPECT_FALSE (editor.XisScriptModified());
}

// Outside edit mode typed text waits in the page until Apply, which passes it to the listeners and
// leaves the driver's own text and modified flag alone.
TEST_F (LuaEditorsTest, outside_edit_mode_apply_hands_the_text_to_the_listeners_only)
{
    auto& editor = showScript();
    RecordingScriptListener first, second;
    editor.XaddScriptEditorListener (&first);
    editor.XaddScriptEditorListener (&second);
    // Added a second time on purpose. The later check for exactly one apply entry in second.calls
    // shows that a duplicate registration does not double the callbacks.
    editor.XaddScriptEditorListener (&second);
    editor.XsetDisplayMode (1);
    EXPECT_FALSE (editor.XisCompact());
    EXPECT_TRUE (editor.XgetApplyButton().isVisible());
    // Apply is visible but disabled until the text differs, while Clear can be used from the
    // start.
    EXPECT_FALSE (editor.XgetApplyButton().isEnabled());
    EXPECT_TRUE (editor.XgetClearButton().isVisible());
    EXPECT_TRUE (editor.XgetClearButton().isEnabled());
    EXPECT_TRUE (editor.XgetLogEditor().isVisible());
    EXPECT_FALSE (editor.XgetLogEditor().isEnabled());

    // A click while unchanged does nothing.
    window->click (editor.XgetApplyButton());
    EXPECT_TRUE (first.calls.empty());

    auto& code = editor.XgetScriptEditor();
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        ASSERT_TRUE (window->focus (code));
        code.moveCaretToEnd (false);
        window->typeAndSettle ("q");
    });
    EXPECT_TRUE (steady);
    EXPECT_TRUE (editor.XisScriptModified());
    EXPECT_TRUE (editor.XgetApplyButton().isEnabled());
    // The page now holds the typed character while the driver keeps the old text, which is what
    // separates this mode from edit mode.
    EXPECT_EQ (driver->XgetDriverText(), script);
    EXPECT_FALSE (driver->XisModified());

    // Taken from the page before the click rather than assumed to be script + "q", so the
    // comparison holds for whatever the steady-focus body has typed.
    const auto typed = editor.XgetScriptText();
    window->click (editor.XgetApplyButton());
    morixtest::settle();
    EXPECT_FALSE (editor.XgetApplyButton().isEnabled());
    EXPECT_FALSE (editor.XisScriptModified());
    EXPECT_EQ (second.calls, (std::vector<std::string> { "apply " + typed.toStdString() }));
    EXPECT_EQ (first.calls, second.calls);
    // Still the old text after Apply: storing it is left to the listeners, and the recording ones
    // here do not do so.
    EXPECT_EQ (driver->XgetDriverText(), script);

    window->click (editor.XgetClearButton());
    morixtest::settle();
    EXPECT_EQ (first.calls.back(), "clear");
    EXPECT_EQ (second.calls.back(), "clear");

    // A change dropped by a mode switch is not applied.
    code.insertTextAtCaret ("w");
    // The direct insertion needs no keyboard focus but must raise the pending flag just like a
    // typed key.
    EXPECT_TRUE (editor.XisScriptModified());
    editor.XsetDisplayMode (2);
    EXPECT_FALSE (editor.XisScriptModified());
    EXPECT_FALSE (editor.XgetApplyButton().isEnabled());
    // The listeners are locals of this test, while the page lives until TearDown, so they have to
    // be unregistered before they go out of scope.
    editor.XremoveScriptEditorListener (&first);
    editor.XremoveScriptEditorListener (&second);
}

TEST_F (LuaEditorsTest, script_page_layout_in_both_forms)
{
    auto& editor = showScript();
    struct Case
    {
        int mode;
        int y;
    };
    // Mode 0 stands between two console modes, so the console has to disappear and then return to
    // the same place. With the console, the script label sits 15 below the log, which ends at 55 +
    // 300 = 355; without it the label moves up to 30.
    for (const auto& c : { Case { 1, 370 }, Case { 0, 30 }, Case { 3, 370 } })
    {
        SCOPED_TRACE (c.mode);
        editor.XsetDisplayMode (c.mode);
        EXPECT_EQ (editor.XgetTitleLabel().getBounds(), juce::Rectangle<int> (10, 10, 580, 20));
        EXPECT_EQ (editor.XgetScriptLabel().getBounds(), juce::Rectangle<int> (10, c.y, 120, 20));
        EXPECT_EQ (editor.XgetApplyButton().getBounds(), juce::Rectangle<int> (140, c.y, 70, 20));
        // The script area fills what is left above a bottom margin of 10. For y = 370 it starts at
        // 395 and is 395 high; for y = 30 it starts at 55 and is 735 high.
        EXPECT_EQ (editor.XgetScriptEditor().getBounds(), juce::Rectangle<int> (10, c.y + 25, 580, 800 - (c.y + 25) - 10));
        const bool console = c.mode != 0;
        EXPECT_EQ (editor.XgetApplyButton().isVisible(), console);
        EXPECT_EQ (editor.XgetClearButton().isVisible(), console);
        EXPECT_EQ (editor.XgetLogLabel().isVisible(), console);
        EXPECT_EQ (editor.XgetLogEditor().isVisible(), console);
        // The bounds of the console widgets matter only while they are shown, so compact mode
        // checks just their visibility.
        if (console)
        {
            EXPECT_EQ (editor.XgetLogLabel().getBounds(), juce::Rectangle<int> (10, 30, 580, 20));
            EXPECT_EQ (editor.XgetClearButton().getBounds(), juce::Rectangle<int> (520, 30, 70, 20));
            EXPECT_EQ (editor.XgetLogEditor().getBounds(), juce::Rectangle<int> (10, 55, 580, 300));
        }
    }
}

TEST_F (LuaEditorsTest, script_page_colours_and_lua_keywords)
{
    // Set before the page opens, because the page takes its text from the driver then. One short
    // word also leaves the sampled spot in the script area free of glyphs.
    driver->XsetDriverText ("local");
    auto& editor = showScript();
    editor.XsetDisplayMode (1);
    morixtest::settle();
    auto image = snapshotOf (editor);
    // The canvas, the script area, the log area, and the pink buttons.
    EXPECT_EQ (pixelAt (image, { 300, 5 }), juce::Colour (0xffeaeaea));
    // In this mode the script area starts at y = 395 and the log covers y = 55 to 355, so the
    // points at 700 and 300 fall well inside each.
    EXPECT_EQ (pixelAt (image, { 400, 700 }), juce::Colour (0xffffffff));
    EXPECT_EQ (pixelAt (image, { 400, 300 }), juce::Colour (0xffaaaaaa));
    EXPECT_EQ (editor.XgetApplyButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffc0cb));
    EXPECT_EQ (editor.XgetClearButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffc0cb));
    // Two pixels inside the top left corner of the Clear button at (520, 30). Drawing may shade
    // the button, so only the order of the channels is compared: the pink has red 255 and blue 203
    // over green 192.
    const auto clear = pixelAt (image, { 590 - 68, 32 });
    EXPECT_GT (clear.getRed(), clear.getGreen()) << clear.toString();
    EXPECT_GT (clear.getBlue(), clear.getGreen()) << clear.toString();

    // The keyword is drawn in a colour; a plain name in grey or black.
    auto textHue = [&] (const juce::String& text) {
        editor.XgetScriptEditor().getDocument().replaceAllContent (text);
        morixtest::settle();
        auto shot = snapshotOf (editor.XgetScriptEditor());
        int colourful = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto p = shot.getPixelAt (x, y);
                // The distance between the strongest and the weakest channel: 0 for white, black
                // and any grey, large for a saturated colour. Smoothed edges of grey text
                // therefore stay below the threshold of 60.
                const int spread = juce::jmax (p.getRed(), p.getGreen(), p.getBlue()) - juce::jmin (p.getRed(), p.getGreen(), p.getBlue());
                colourful += spread > 60 ? 1 : 0;
            }
        return colourful;
    };
    const int keyword = textHue ("local");
    const int plain = textHue ("zzzzz");
    // Relative to the plain word, so that coloured pixels which do not come from the keyword are
    // allowed for. With plain = 0 the keyword needs at least 21 coloured pixels, with plain = 10
    // at least 51.
    EXPECT_GT (keyword, 3 * plain + 20) << keyword << " " << plain;
}

TEST_F (LuaEditorsTest, script_page_over_another_container_stays_empty)
{
    XBaseContainer other;
    // Declared after the container it is built on, so it is destroyed first. It needs no window,
    // because the text is inserted directly.
    XLuaDriverScriptEditor editor (&other);
    editor.setBounds (0, 0, 600, 800);
    EXPECT_TRUE (editor.XgetScriptText().isEmpty());
    // With no Lua driver behind it the page must still accept text and keep it, without logging
    // anything.
    editor.XgetScriptEditor().insertTextAtCaret ("abc");
    EXPECT_EQ (editor.XgetScriptText(), "abc");
    EXPECT_TRUE (log.levelAndTextLines (true).empty());
}

TEST_F (LuaEditorsTest, the_factory_makes_both_pages_in_the_driver_order)
{
    juce::Array<XBaseObject*> editors;
    int kind = 0;
    ASSERT_TRUE (driver->XcreateObjectEditor (nullptr, &kind, &editors));
    // Guards the two index accesses below; further editors after the first two are allowed.
    ASSERT_GE (editors.size(), 2);
    // The position matters as well as the type: the identity form comes first and the script page
    // second.
    EXPECT_NE (dynamic_cast<XLuaDriverEditor*> (editors[0]), nullptr);
    EXPECT_NE (dynamic_cast<XLuaDriverScriptEditor*> (editors[1]), nullptr);
    EXPECT_EQ (editors[0]->XgetObjectID(), 220021);
    EXPECT_EQ (editors[1]->XgetObjectID(), 220020);
    // The array holds plain pointers and does not own them, so the test has to delete the editors,
    // here while the driver still exists.
    for (auto* e : editors)
        delete e;
}

// --- identity form ------------------------------------------------------------------------------------

TEST_F (LuaEditorsTest, form_layout_at_two_widths)
{
    for (const int width : { 600, 1000 })
    {
        SCOPED_TRACE (width);
        auto& editor = showForm (width);
        // The margin grows with the form so that the rows stay about as wide: 600 - 2 * 10 = 580
        // and 1000 - 2 * 200 = 600.
        const int m = width == 600 ? 10 : 200;
        // This array, controls and captions share one index, which is also the row number given to
        // XgetRowLabel. Rows are 25 apart, except for a step of 50 from 240 to 290 that sets the
        // counts apart from the fields above.
        const int rowY[13] = { 40, 65, 90, 115, 140, 165, 190, 215, 240, 290, 315, 340, 365 };
        juce::Component* controls[13] = { &editor.XgetIdLabel(), &editor.XgetField (XLuaDriverEditor::XNAME),
                                          &editor.XgetField (XLuaDriverEditor::XDESCRIPTION),
                                          &editor.XgetField (XLuaDriverEditor::XMANUFACTURER),
                                          &editor.XgetField (XLuaDriverEditor::XDEVICE_TYPE),
                                          &editor.XgetField (XLuaDriverEditor::XVERSION),
                                          &editor.XgetField (XLuaDriverEditor::XAUTHOR), &editor.XgetCreateDateLabel(),
                                          &editor.XgetModifiedDateLabel(), &editor.XgetCount (XLuaDriverEditor::XINPUTS),
                                          &editor.XgetCount (XLuaDriverEditor::XOUTPUTS),
                                          &editor.XgetCount (XLuaDriverEditor::XDANTE_INPUTS),
                                          &editor.XgetCount (XLuaDriverEditor::XDANTE_OUTPUTS) };
        const char* captions[13] = { "Driver ID : ", "Device Name:", "Description :", "Manufacturer :", "Device Type : ",
                                     "Driver Version : ", "Author :", "Create Date :", "Last Modified Date :", "# of Input",
                                     "# of Output", "# Of Dante Input", "# Of Dante Output" };
        for (int i = 0; i < 13; ++i)
        {
            EXPECT_EQ (editor.XgetRowLabel (i).getText(), captions[i]) << i;
            EXPECT_EQ (editor.XgetRowLabel (i).getBounds(), juce::Rectangle<int> (m, rowY[i], 200, 20)) << i;
            // Each control starts 5 after its 200 wide label. Its width is 600 - 20 - 210 = 370 in
            // the narrow form and 1000 - 400 - 210 = 390 in the wide one.
            EXPECT_EQ (controls[i]->getBounds(), juce::Rectangle<int> (m + 205, rowY[i], width - 2 * m - 210, 20)) << i;
        }
        EXPECT_EQ (editor.XgetTitleLabel().getText(), "Lua Device Driver Editor");
        // Unlike the rows, the title keeps the same bounds at both widths.
        EXPECT_EQ (editor.XgetTitleLabel().getBounds(), juce::Rectangle<int> (10, 10, 580, 20));
        EXPECT_EQ (editor.XgetAddButton().getButtonText(), "Add Parameter");
        EXPECT_EQ (editor.XgetAddButton().getBounds(), juce::Rectangle<int> (width - m - 90, 435, 70, 20));
        EXPECT_EQ (editor.XgetIdLabel().getText(), "4500012");
        EXPECT_EQ (editor.XgetField (XLuaDriverEditor::XNAME).getText(), "Relay box");
        EXPECT_EQ (editor.XgetField (XLuaDriverEditor::XMANUFACTURER).getText(), "Acme");
        EXPECT_EQ (editor.XgetRowLabel (0).findColour (juce::Label::textColourId), juce::Colour (0xff323232));

        // No parameter: the red notice centred in its row; the frames and the line.
        auto image = snapshotOf (editor);
        // Counts pure red inside the first parameter row, which spans y = 460 to 480. Smoothed
        // glyph edges are not exactly this red, so a minimum is asked for instead of a fixed
        // number.
        int red = 0;
        for (int x = m; x < width - m; ++x)
            for (int y = 462; y < 478; ++y)
                red += image.getPixelAt (x, y) == juce::Colour (0xffff0000) ? 1 : 0;
        EXPECT_GT (red, 20);
        // One pixel left of the rows, once beside the upper block and once beside the counts, so
        // both frames are covered.
        EXPECT_EQ (image.getPixelAt (m - 1, 150), juce::Colour (0xffdddddd));
        EXPECT_EQ (image.getPixelAt (m - 1, 340), juce::Colour (0xffdddddd));
        EXPECT_EQ (image.getPixelAt (width / 2, 430), juce::Colour (0xff555555));
        EXPECT_EQ (image.getPixelAt (width / 2, 5), juce::Colour (0xffeaeaea));
        // Ends this form before the next width builds its own, so two forms are not alive at once
        // on the same driver. The references taken above are invalid from here on.
        formEditor.reset();
    }
}

TEST_F (LuaEditorsTest, count_combos_store_id_minus_one_and_keep_conf_map_with_the_dante_counts)
{
    auto& editor = showForm();
    auto& inputs = editor.XgetCount (XLuaDriverEditor::XINPUTS);
    ASSERT_EQ (inputs.getNumItems(), 32);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (inputs.getItemText (i), juce::String (i));
        // A JUCE combo box uses ID 0 for "nothing selected", so the count 0 needs ID 1 and each
        // count is stored as its ID minus one.
        EXPECT_EQ (inputs.getItemId (i), i + 1);
    }
    EXPECT_EQ (inputs.getSelectedId(), 1);

    struct Case
    {
        XLuaDriverEditor::Count combo;
        int id;
        int in, out, netIn, netOut;
        bool confMap;
    };
    // The rows build on each other: each expects the counts left by those before it. The conf map
    // flag follows the two Dante counts together, so taking the inputs back to 0 keeps it true
    // while one output remains, and only the last row clears it.
    const Case cases[] = {
        { XLuaDriverEditor::XINPUTS, 5, 4, 0, 0, 0, false },
        { XLuaDriverEditor::XOUTPUTS, 32, 4, 31, 0, 0, false },
        { XLuaDriverEditor::XDANTE_INPUTS, 3, 4, 31, 2, 0, true },
        { XLuaDriverEditor::XDANTE_OUTPUTS, 2, 4, 31, 2, 1, true },
        { XLuaDriverEditor::XDANTE_INPUTS, 1, 4, 31, 0, 1, true },
        { XLuaDriverEditor::XDANTE_OUTPUTS, 1, 4, 31, 0, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Cleared before each selection, so every row has to set the flag by itself.
        driver->XsetModifiedRecursive (false);
        editor.XgetCount (c.combo).setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (driver->XgetNumberOfInputs(), c.in);
        EXPECT_EQ (driver->XgetNumberOfOutputs(), c.out);
        EXPECT_EQ (driver->XgetNumberOfNetworkInputs(), c.netIn);
        EXPECT_EQ (driver->XgetNumberOfNetworkOutputs(), c.netOut);
        EXPECT_EQ (driver->XgetDriverDefinition().XisConfMap(), c.confMap);
        EXPECT_TRUE (driver->XisModified());
    }
    // The same count again changes nothing.
    driver->XsetModifiedRecursive (false);
    // Moves the combo silently to another item first, since selecting the ID it already shows
    // would send no notification. The next call then does reach the form, with the count 4 that
    // the driver already holds.
    editor.XgetCount (XLuaDriverEditor::XINPUTS).setSelectedId (1, juce::dontSendNotification);
    editor.XgetCount (XLuaDriverEditor::XINPUTS).setSelectedId (5, juce::sendNotificationSync);
    EXPECT_FALSE (driver->XisModified());
}

TEST_F (LuaEditorsTest, typed_fields_are_stored_in_their_definition_fields)
{
    auto& editor = showForm();
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        enter (editor.XgetField (XLuaDriverEditor::XMANUFACTURER), "Orion");
        enter (editor.XgetField (XLuaDriverEditor::XDEVICE_TYPE), "Relays");
        enter (editor.XgetField (XLuaDriverEditor::XVERSION), "1.2");
        enter (editor.XgetField (XLuaDriverEditor::XAUTHOR), "Kim");
    });
    EXPECT_TRUE (steady);
    EXPECT_EQ (driver->XgetDriverManufacturer(), "Orion");
    // The manufacturer is stored in two places, so the first category must have changed along with
    // it.
    EXPECT_EQ (driver->XgetDriverCategory1(), "Orion");
    EXPECT_EQ (driver->XgetDriverCategory2(), "Relays");
    EXPECT_EQ (driver->XgetDriverVersion(), "1.2");
    EXPECT_EQ (driver->XgetDriverAuthor(), "Kim");
    EXPECT_TRUE (driver->XisModified());
    // None of these four fields is checked against the name registers, so no question may appear.
    EXPECT_TRUE (boxes.empty());
}

TEST_F (LuaEditorsTest, escape_refills_the_field_from_the_driver)
{
    auto& editor = showForm();
    auto& author = editor.XgetField (XLuaDriverEditor::XAUTHOR);
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        ASSERT_TRUE (window->focus (author));
        author.selectAll();
        window->typeAndSettle ("Nobody");
        // The new text is visible but not committed yet, which gives Escape something to undo.
        EXPECT_EQ (author.getText(), "Nobody");
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (author.getText(), "Installer");
        // Leaving the field after Escape must not store the abandoned text either; the checks
        // after the body would show it.
        window->unfocus();
    });
    EXPECT_TRUE (steady);
    EXPECT_EQ (driver->XgetDriverAuthor(), "Installer");
    EXPECT_FALSE (driver->XisModified());
}

TEST_F (LuaEditorsTest, a_taken_name_or_description_offers_the_suffixed_one)
{
    auto& registers = XLuaDeviceDriverDefinitionLibrary::XgetNameRegisters();
    // Only names not yet present are added and recorded for TearDown. With "Projector" and
    // "Projector-1" both taken, the first free suffix for a typed "Projector" is 2.
    for (const juce::String taken : { "Projector", "Projector-1" })
        if (! registers.names.XhasName (taken))
        {
            registers.names.XaddName (taken);
            registered.push_back (taken);
        }
    if (! registers.descriptions.XhasName ("Video"))
    {
        registers.descriptions.XaddName ("Video");
        registeredDescriptions.push_back ("Video");
    }
    auto& editor = showForm();
    // Ends with the list dash, so a case appends the suggested name to get the complete message.
    const juce::String nameQuestion
        = "Detected duplicated Lua Device name.\n\nDo you want to use the following suggested name instead.\n\n    - ";
    const juce::String descriptionQuestion
        = "Detected duplicated Lua Device description.\n\nDo you want to use the following suggested description instead.\n\n    - ";
    struct Case
    {
        XLuaDriverEditor::Field field;
        const char* typed;
        int answer;
        juce::String question;
        const char* stored;
    };
    // The declined case comes before the accepted one, while the driver still has its starting
    // value to fall back to. An empty question means that no box may appear, as for the free name
    // "Amplifier".
    const Case cases[] = {
        { XLuaDriverEditor::XNAME, "Projector", 0, nameQuestion + "Projector-2", "Relay box" },
        { XLuaDriverEditor::XNAME, "Projector", 1, nameQuestion + "Projector-2", "Projector-2" },
        { XLuaDriverEditor::XNAME, "Amplifier", 1, {}, "Amplifier" },
        { XLuaDriverEditor::XDESCRIPTION, "Video", 0, descriptionQuestion + "Video-1", "Eight relays" },
        { XLuaDriverEditor::XDESCRIPTION, "Video", 1, descriptionQuestion + "Video-1", "Video-1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed + std::to_string (c.answer));
        answer = c.answer;
        auto& field = editor.XgetField (c.field);
        const bool steady = morixtest::withSteadyFocus (*window, [&] {
            // Cleared inside the body, so the exact comparison below sees the boxes of its latest
            // run and not those of an earlier one.
            boxes.clear();
            enter (field, c.typed);
        });
        EXPECT_TRUE (steady);
        if (c.question.isEmpty())
            EXPECT_TRUE (boxes.empty());
        else
            EXPECT_EQ (boxes, (std::vector<std::string> { c.question.toStdString() }));
        // The device name is kept as the driver's info text and the description as its note text.
        const auto stored = c.field == XLuaDriverEditor::XNAME ? driver->XgetDriverInfoText() : driver->XgetDriverNoteText();
        EXPECT_EQ (stored, c.stored);
        // The field must show what was stored, not what was typed: "Projector-2" after accepting,
        // "Relay box" after declining.
        EXPECT_EQ (field.getText(), c.stored);
    }
}

TEST_F (LuaEditorsTest, parameters_added_typed_retyped_and_deleted)
{
    auto& editor = showForm();
    window->click (editor.XgetAddButton());
    morixtest::settle();
    ASSERT_EQ (driver->XgetNumDriverParameters(), 1);
    ASSERT_EQ (editor.XgetNumRows(), 1);
    auto& row = editor.XgetRow (0);
    EXPECT_EQ (row.index.getText(), "1");
    EXPECT_EQ (row.name.getText(), "New Parameter");
    EXPECT_EQ (row.defaultValue.getText(), "Default");
    EXPECT_EQ (row.type.getText(), "String");
    EXPECT_EQ (driver->XgetDriverParameter (0)->XgetValueType(), 12);
    EXPECT_EQ (row.remove.getButtonText(), "Delete");
    EXPECT_EQ (row.remove.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffc0cb));
    EXPECT_EQ (row.name.getBounds(), juce::Rectangle<int> (60, 460, 150, 20));
    EXPECT_EQ (row.remove.getBounds(), juce::Rectangle<int> (540, 460, 50, 20));

    // The red notice is gone.
    auto image = snapshotOf (editor);
    // Scans the middle of the first row, where the notice stood before. The first red pixel ends
    // the test, so a failure is not repeated for every column.
    for (int x = 10; x < 590; ++x)
        ASSERT_NE (image.getPixelAt (x, 470), juce::Colour (0xffff0000)) << x;

    // The data types.
    ASSERT_EQ (row.type.getNumItems(), 4);
    // The value types are not consecutive, so the combo uses type + 1 as its ID: Binary has ID 2
    // and String ID 13. String comes last, which leaves the parameter as it was created.
    const std::pair<const char*, int> types[] = { { "Binary (Hex - 'ff ff')", 1 }, { "Numeric", 10 }, { "Boolean (0/1)", 11 }, { "String", 12 } };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (row.type.getItemText (i), types[i].first);
        row.type.setSelectedItemIndex (i, juce::sendNotificationSync);
        EXPECT_EQ (row.type.getSelectedId(), types[i].second + 1);
        EXPECT_EQ (driver->XgetDriverParameter (0)->XgetValueType(), types[i].second);
    }

    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        // Return commits each entry, and the name and the default have to arrive in the same
        // parameter.
        enter (editor.XgetRow (0).name, "Zone");
        enter (editor.XgetRow (0).defaultValue, "3");
    });
    EXPECT_TRUE (steady);
    EXPECT_EQ (driver->XgetDriverParameter (0)->XgetName(), "Zone");
    EXPECT_EQ (driver->XgetDriverParameter (0)->XgetDefault(), "3");

    // Three rows; deleting the first renumbers the others.
    window->click (editor.XgetAddButton());
    window->click (editor.XgetAddButton());
    morixtest::settle();
    ASSERT_EQ (editor.XgetNumRows(), 3);
    // Passing false suppresses the change message, so the driver gets the name separately. The
    // distinct name makes the third row recognisable after the deletion.
    editor.XgetRow (2).name.setText ("Third", false);
    driver->XgetDriverParameter (2)->XsetName ("Third");
    window->click (editor.XgetRow (0).remove);
    morixtest::settle();
    ASSERT_EQ (driver->XgetNumDriverParameters(), 2);
    ASSERT_EQ (editor.XgetNumRows(), 2);
    // The visible index counts from 1 and the parameter ID from 0, and both must close the gap
    // left by the deleted row.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (editor.XgetRow (i).index.getText(), juce::String (i + 1));
        EXPECT_EQ (driver->XgetDriverParameter (i)->XgetID(), i);
    }
    // "Zone" was in the deleted row, so the two later rows have moved up by one in their old
    // order.
    EXPECT_EQ (editor.XgetRow (0).name.getText(), "New Parameter");
    EXPECT_EQ (editor.XgetRow (1).name.getText(), "Third");
    EXPECT_TRUE (boxes.empty());
}

TEST_F (LuaEditorsTest, thirty_parameters_make_the_container_1030_high)
{
    auto& editor = showForm();
    editor.XresizeToContent();
    EXPECT_EQ (driver->XgetContainerWidth(), 600);
    EXPECT_EQ (driver->XgetContainerHeight(), 800);
    // These 29 go straight into the driver, behind the form's back. The one click on Add then has
    // to bring the form to all 30 rows and update the container's height.
    for (int i = 0; i < 29; ++i)
    {
        int index = 0;
        driver->XaddDriverParameter (index);
    }
    window->click (editor.XgetAddButton());
    morixtest::settle();
    EXPECT_EQ (editor.XgetNumRows(), 30);
    EXPECT_EQ (driver->XgetContainerHeight(), 1030);
    EXPECT_EQ (driver->XgetContainerWidth(), 600);
    // Rows are 25 apart from y = 460, so the last one starts at 460 + 725 = 1185.
    EXPECT_EQ (editor.XgetRow (29).index.getBounds(), juce::Rectangle<int> (20, 460 + 25 * 29, 30, 20));
    // A requested size larger than the content needs wins in both directions, here over 600 by
    // 1030.
    editor.XsetRequestedSize (900, 1200);
    editor.XresizeToContent();
    EXPECT_EQ (driver->XgetContainerWidth(), 900);
    EXPECT_EQ (driver->XgetContainerHeight(), 1200);
}

TEST_F (LuaEditorsTest, other_modes_make_the_form_read_only)
{
    int index = 0;
    // Added before the form opens, so there is a parameter row whose widgets can be checked too.
    driver->XaddDriverParameter (index);
    auto& editor = showForm();
    // Locks the form first and then unlocks it, so a widget that stays disabled after the return
    // to mode 0 is noticed as well.
    for (const int mode : { 1, 0 })
    {
        SCOPED_TRACE (mode);
        editor.XsetDisplayMode (mode);
        const bool editable = mode == 0;
        const juce::Colour background (editable ? 0xffffffff : 0xffaaaaaa);
        for (int f = 0; f < XLuaDriverEditor::XNUM_FIELDS; ++f)
        {
            auto& field = editor.XgetField ((XLuaDriverEditor::Field) f);
            EXPECT_EQ (field.isEnabled(), editable) << f;
            EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), background) << f;
        }
        for (int c = 0; c < XLuaDriverEditor::XNUM_COUNTS; ++c)
            EXPECT_EQ (editor.XgetCount ((XLuaDriverEditor::Count) c).isEnabled(), editable) << c;
        EXPECT_EQ (editor.XgetAddButton().isEnabled(), editable);
        auto& row = editor.XgetRow (0);
        EXPECT_EQ (row.name.isEnabled(), editable);
        EXPECT_EQ (row.defaultValue.findColour (juce::TextEditor::backgroundColourId), background);
        EXPECT_EQ (row.type.isEnabled(), editable);
        EXPECT_EQ (row.remove.isEnabled(), editable);
        EXPECT_FALSE (editor.XisTiledBackground());
        morixtest::settle();
        auto image = snapshotOf (editor);
        const auto name = editor.XgetField (XLuaDriverEditor::XNAME).getBounds();
        // Near the right end of the field, past the short name, so the pixel shows the background.
        // This checks what is painted, beyond the colour that was set.
        EXPECT_EQ (image.getPixelAt (name.getRight() - 5, name.getCentreY()), background);
    }
}

TEST_F (LuaEditorsTest, form_over_another_container_stays_empty_and_ignores_input)
{
    XBaseContainer other;
    XLuaDriverEditor editor (&other);
    editor.setBounds (0, 0, 600, 800);
    EXPECT_TRUE (editor.XgetField (XLuaDriverEditor::XNAME).getText().isEmpty());
    // Called directly because this form is not in a window. Without a driver there is nothing to
    // add a parameter to, so the row count stays 0.
    editor.buttonClicked (&editor.XgetAddButton());
    EXPECT_EQ (editor.XgetNumRows(), 0);
    editor.XgetCount (XLuaDriverEditor::XINPUTS).setSelectedId (4, juce::sendNotificationSync);
    EXPECT_TRUE (log.levelAndTextLines (true).empty());
}

TEST_F (LuaEditorsTest, the_driver_saved_after_edits_reads_back_with_xmllint)
{
    auto& editor = showForm();
    // ID 3 stands for two Dante outputs, which also turns the conf map flag on; both show up in
    // the saved attributes.
    editor.XgetCount (XLuaDriverEditor::XDANTE_OUTPUTS).setSelectedId (3, juce::sendNotificationSync);
    for (int i = 0; i < 3; ++i)
        editor.buttonClicked (&editor.XgetAddButton());
    // ID 11 is type 10, Numeric. Deleting row 0 afterwards moves this parameter from ID 1 to ID 0,
    // so the file must hold two parameters with the numeric one first.
    editor.XgetRow (1).type.setSelectedId (11, juce::sendNotificationSync);
    editor.buttonClicked (&editor.XgetRow (0).remove);

    const auto file = morixtest::testHome().getChildFile ("LuaEditorsTest_driver.xml");
    ASSERT_TRUE (driver->XsaveDriverXML (file));
    // Runs one XPath query over the saved file with xmllint, which has to be installed. The
    // arguments go as a list, so the quotes in the expressions need no shell escaping, and trim()
    // drops the newline after the result.
    auto lint = [&] (const juce::String& xpath) {
        juce::ChildProcess process;
        EXPECT_TRUE (process.start (juce::StringArray { "xmllint", "--xpath", xpath, file.getFullPathName() }));
        return process.readAllProcessOutput().trim();
    };
    EXPECT_EQ (lint ("string(//DEFINITION/@CONF_MAP)"), "TRUE");
    EXPECT_EQ (lint ("string(//DEFINITION/@NUM_NET_OUT)"), "2");
    EXPECT_EQ (lint ("count(//DEFINITION/DEVICE_PARAM_ID)"), "2");
    EXPECT_EQ (lint ("string(//DEFINITION/DEVICE_PARAM_ID[@ID='0']/@PARAM_ID_D_TYPE)"), "10");
    // The former third parameter, now at ID 1, still has the name it was created with.
    EXPECT_EQ (lint ("string(//DEFINITION/DEVICE_PARAM_ID[@ID='1']/@NAME)"), "New Parameter");
    file.deleteFile();
}
