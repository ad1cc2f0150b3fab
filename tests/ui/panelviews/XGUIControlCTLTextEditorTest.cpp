// The script editor: stored at once offline and on "Submit" online, carriage
// returns as backslash-r, loading and saving "*.lua" files (the choosers,
// the last used folder, a failed save that keeps the old file), the layout
// and the read-only state, and a load-save round trip that Lua still parses.
#include "PanelViewsFixture.h"
#include "core/app/XSystemSettings.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "support/TestEnvironment.h"
#include "text/XLocalisedText.h"
#include "ui/panelviews/XGUIControlCTLTextEditorComponent.h"

using namespace panelviewtest;

namespace
{
    using Editor = SettableControl<XControlCTLTextEditorComponent>;

    // Creates the folder when needed, so it can be called at any point. Being below the test home,
    // it can be told apart from it when the remembered folder is checked.
    juce::File scriptFolder()
    {
        auto folder = morixtest::testHome().getChildFile ("scripts");
        folder.createDirectory();
        return folder;
    }

    // Writes raw bytes, so carriage returns and UTF-8 reach the disk unchanged.
    juce::File writeFile (const juce::String& name, const std::string& bytes)
    {
        auto file = scriptFolder().getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }

    // Reads raw bytes with their length, so a changed line ending or encoding shows up in a
    // comparison.
    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    // Replaces the file choosers with the member answer and keeps the requests they were opened
    // with.
    class ScriptEditor : public PanelViewsTest
    {
    protected:
        ScriptEditor()
        {
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest& r) -> std::optional<juce::File> {
                // Recorded before the answer is looked at, so cancelled choosers are listed as
                // well.
                requests.push_back (r);
                // An empty file stands for a chooser that was cancelled.
                if (answer == juce::File())
                    return std::nullopt;
                return answer;
            });
        }
        // The settings object is shared by the whole process, so the folder a test leaves in it
        // would otherwise be the starting folder of the next.
        ~ScriptEditor() override { XSystemSettings::XgetSystemSettings().browseFolder = juce::String(); }

        // Sets up the model fully, with its parameter, data mode and bounds, before the view is
        // added. The online flag becomes data mode 1, which makes edits wait for "Submit"; mode 0
        // stores them as they are typed.
        std::unique_ptr<XGUIControlCTLTextEditorComponent> editorView (Editor& editor, bool online, int w = 420, int h = 300)
        {
            auto id = levelId (0, 6);
            EXPECT_TRUE (editor.XaddDSPParameterID (id));
            editor.XsetDataValueMode (online ? 1 : 0);
            editor.XsetBounds (20, 20, w, h);
            auto view = addedView<XGUIControlCTLTextEditorComponent> (&editor, canvas);
            view->XsetDisplayMode (1, false);
            return view;
        }

        juce::String stored (Editor& editor) { return editor.XgetCurrentVariant().toString(); }

        ScriptedBoxes boxes;
        std::vector<XDialogs::FileRequest> requests;
        // What the next chooser returns. It is read at the time of the request, so set it before
        // the click; left empty, it cancels.
        juce::File answer;
    };
}

TEST_F (ScriptEditor, offline_every_keystroke_is_stored_with_carriage_returns_escaped)
{
    Editor editor;
    auto view = editorView (editor, false);
    auto* code = view->XgetEditor();
    ASSERT_NE (code, nullptr);
    EXPECT_TRUE (code->isEnabled());
    juce::String typed;
    // One character at a time, so that the stored text is checked after every edit, including the
    // moment when a carriage return stands without its line feed. After "x=1\r" the model holds
    // five characters, the last two a backslash and an r.
    for (auto c : juce::String ("x=1\r\ny"))
    {
        code->insertTextAtCaret (juce::String::charToString (c));
        typed << juce::String::charToString (c);
        EXPECT_EQ (stored (editor), typed.replace ("\r", "\\r"));
        // Offline nothing is ever left to submit, so the button stays disabled and the view
        // unmodified.
        EXPECT_FALSE (view->XgetSubmitButton().isEnabled());
        EXPECT_FALSE (view->XisModified());
    }
    // Only the carriage return is escaped; the line feed is stored as it is.
    EXPECT_EQ (stored (editor), "x=1\\r\ny");
    EXPECT_EQ (view->XgetSubmitButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFD3D3D3));
}

TEST_F (ScriptEditor, online_edits_wait_for_submit)
{
    Editor editor;
    auto view = editorView (editor, true);
    editor.setVariant ("old");
    // Setting the model's value is not enough here: the view takes it over in this call.
    view->XobtainDataFromModel();
    ASSERT_EQ (view->XgetDocument().getAllContent(), "old");
    EXPECT_FALSE (view->XgetSubmitButton().isEnabled());
    EXPECT_EQ (view->XgetSubmitButton().getTooltip(), XgetDeviceMessageText (207));

    view->XgetEditor()->insertTextAtCaret ("print(1)\r\n");
    EXPECT_TRUE (view->XisModified());
    EXPECT_TRUE (view->XgetSubmitButton().isEnabled());
    EXPECT_EQ (view->XgetSubmitButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFFFC0CB));
    // The edit is in the document only; the model keeps its old text until the click below.
    EXPECT_EQ (stored (editor), "old");

    peermouse::click (window, view->XgetSubmitButton());
    // The new text was inserted after "old", and submitting escapes its carriage return just as
    // offline typing does.
    EXPECT_EQ (stored (editor), "oldprint(1)\\r\n");
    EXPECT_FALSE (view->XisModified());
    EXPECT_FALSE (view->XgetSubmitButton().isEnabled());
    EXPECT_EQ (view->XgetSubmitButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFD3D3D3));
}

// The opposite direction of the typing test: the two stored characters, backslash and r, become
// one carriage return in the document.
TEST_F (ScriptEditor, a_stored_script_shows_real_carriage_returns)
{
    Editor editor;
    auto view = editorView (editor, false);
    editor.setVariant ("a = 1\\r\nb = 2\\r\n");
    view->XobtainDataFromModel();
    EXPECT_EQ (view->XgetDocument().getAllContent(), "a = 1\r\nb = 2\r\n");
    EXPECT_EQ (stored (editor), "a = 1\\r\nb = 2\\r\n");   // the refresh sends nothing back
}

TEST_F (ScriptEditor, layout_and_the_read_only_state)
{
    Editor editor;
    auto view = editorView (editor, true, 420, 300);
    // In a 420 by 300 view the editor keeps 2 at the sides and the bottom and starts at 37, below
    // the buttons: 420 - 4 = 416 and 300 - 37 - 2 = 261. The buttons are 130 wide with gaps of 5,
    // so they start at 5, 140 and 275.
    EXPECT_EQ (view->XgetEditor()->getBounds(), juce::Rectangle<int> (2, 37, 416, 261));
    EXPECT_EQ (view->XgetSubmitButton().getBounds(), juce::Rectangle<int> (5, 2, 130, 30));
    EXPECT_EQ (view->XgetLoadButton().getBounds(), juce::Rectangle<int> (140, 2, 130, 30));
    EXPECT_EQ (view->XgetSaveButton().getBounds(), juce::Rectangle<int> (275, 2, 130, 30));
    for (auto* button : { &view->XgetSubmitButton(), &view->XgetLoadButton(), &view->XgetSaveButton() })
        EXPECT_TRUE (button->isVisible());

    Editor locked;
    locked.putNotControllable (true);
    auto lockedView = editorView (locked, true, 420, 300);
    EXPECT_FALSE (lockedView->XgetEditor()->isEnabled());
    // Without the button row the editor moves up to 2 and reaches down to 297.
    EXPECT_EQ (lockedView->XgetEditor()->getBounds(), juce::Rectangle<int> (2, 2, 416, 295));
    EXPECT_FALSE (lockedView->XgetSubmitButton().isVisible());
    EXPECT_FALSE (lockedView->XgetLoadButton().isVisible());

    // without LOAD_FILE the buttons have no size and loading is not offered
    Editor plain;
    load (plain, "");
    // The two checks at the end mean something only if the model really has loading switched off.
    ASSERT_FALSE (plain.XisLoadFromFile());
    auto plainView = editorView (plain, true, 420, 300);
    EXPECT_FALSE (plainView->XgetLoadButton().isVisible());
    EXPECT_TRUE (plainView->XgetSaveButton().getBounds().isEmpty());
}

TEST_F (ScriptEditor, load_takes_a_lua_file_and_remembers_its_folder)
{
    auto& settings = XSystemSettings::XgetSystemSettings();
    // Starts in the test home, not in the scripts folder, so that the move to the chosen file's
    // folder can be seen.
    settings.browseFolder = morixtest::testHome().getFullPathName();
    Editor editor;
    auto view = editorView (editor, false);
    editor.setVariant ("keep");
    view->XobtainDataFromModel();

    // an empty file and a missing one change nothing
    for (const auto& file : { writeFile ("empty.lua", ""), scriptFolder().getChildFile ("missing.lua") })
    {
        answer = file;
        peermouse::click (window, view->XgetLoadButton());
        EXPECT_EQ (stored (editor), "keep");
        EXPECT_EQ (view->XgetDocument().getAllContent(), "keep");
    }
    // Stops here if a request is absent, since the lines below index into the list.
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].title, XgetUIText (885));
    EXPECT_EQ (requests[0].pattern, "*.lua");
    EXPECT_FALSE (requests[0].save);
    EXPECT_EQ (requests[0].startFolder, morixtest::testHome());
    // Choosing a file is enough to remember its folder, although neither of these two files loaded
    // anything.
    EXPECT_EQ (juce::String (settings.browseFolder.get()), scriptFolder().getFullPathName());

    // The two escaped bytes are one accented letter in UTF-8, and the line ends are mixed, so both
    // decoding and carriage returns are tested.
    answer = writeFile ("script.lua", "x = 1\r\nprint(\"\xc3\xa9\")\n");
    peermouse::click (window, view->XgetLoadButton());
    EXPECT_EQ (requests.back().startFolder, scriptFolder());
    EXPECT_EQ (view->XgetDocument().getAllContent(), juce::String::fromUTF8 ("x = 1\r\nprint(\"\xc3\xa9\")\n"));
    // Loading offline stores the text at once, with the carriage return escaped as in typed text.
    EXPECT_EQ (stored (editor), juce::String::fromUTF8 ("x = 1\\r\nprint(\"\xc3\xa9\")\n"));

    // a cancelled chooser changes nothing
    answer = juce::File();
    peermouse::click (window, view->XgetLoadButton());
    EXPECT_EQ (view->XgetDocument().getAllContent(), juce::String::fromUTF8 ("x = 1\r\nprint(\"\xc3\xa9\")\n"));
}

TEST_F (ScriptEditor, a_loaded_then_saved_script_is_the_same_file_and_parses)
{
    const juce::File luac ("/usr/bin/luac5.4");
    ASSERT_TRUE (luac.existsAsFile()) << "lua5.4 is installed by the project";
    // One script with plain line feeds, and one with carriage returns and a letter outside ASCII,
    // because a save must write back real carriage returns and the same encoding.
    const std::string scripts[] = {
        "local t = { 1, 2, 3 }\nfor i, v in ipairs(t) do\n  print(i, v)\nend\n",
        "-- caf\xc3\xa9\r\nlocal s = \"x\"\r\nif s == \"x\" then\r\n  print(s)\r\nend\r\n",
    };
    int n = 0;
    for (const auto& script : scripts)
    {
        SCOPED_TRACE (n);
        Editor editor;
        // The first script goes through an online editor, the second through an offline one.
        auto view = editorView (editor, n == 0);
        answer = writeFile ("in" + juce::String (n) + ".lua", script);
        peermouse::click (window, view->XgetLoadButton());
        // Saves under another name, so the comparison reads what the save wrote and not the input
        // file.
        answer = scriptFolder().getChildFile ("out" + juce::String (n) + ".lua");
        peermouse::click (window, view->XgetSaveButton());
        EXPECT_TRUE (requests.back().save);
        EXPECT_EQ (requests.back().pattern, "*.lua");
        EXPECT_EQ (bytesOf (answer), script);
        juce::ChildProcess lua;
        // With -p luac only parses and writes no compiled file.
        ASSERT_TRUE (lua.start (juce::StringArray { luac.getFullPathName(), "-p", answer.getFullPathName() }));
        // Reading the output to its end comes first, so that luac is done before its exit code is
        // asked for.
        const auto output = lua.readAllProcessOutput();
        EXPECT_EQ (lua.getExitCode(), 0u) << output;
        ++n;
    }
    EXPECT_TRUE (boxes.messages.empty());
}

TEST_F (ScriptEditor, a_save_that_fails_keeps_the_old_file_and_says_so)
{
    Editor editor;
    auto view = editorView (editor, false);
    view->XgetEditor()->insertTextAtCaret ("new = true\n");
    // The save goes through temp_kept.lua next to the target. A folder of that name with something
    // in it blocks that step, so the target must never be touched.
    const auto target = writeFile ("kept.lua", "old = true\n");
    // a folder, not empty, where the save puts its temporary file
    ASSERT_TRUE (scriptFolder().getChildFile ("temp_kept.lua").getChildFile ("inside").create().wasOk());
    answer = target;
    peermouse::click (window, view->XgetSaveButton());
    EXPECT_EQ (bytesOf (target), "old = true\n");
    // Exactly one message box is expected, and it has to name the full path of the file that was
    // not saved.
    ASSERT_EQ (boxes.messages.size(), 1u);
    EXPECT_NE (boxes.messages[0].find (target.getFullPathName().toStdString()), std::string::npos);
    // Other lines may be in the log as well, so it is searched for the save's entry and not
    // compared as a whole.
    bool logged = false;
    for (const auto& line : lines())
        logged = logged || line.find ("XGUIControlCTLTextEditorComponent->xsaveScript") != std::string::npos;
    EXPECT_TRUE (logged);
    // Removes the obstacle, which would otherwise stay in the scripts folder and block later saves
    // to kept.lua.
    scriptFolder().getChildFile ("temp_kept.lua").deleteRecursively();
}
