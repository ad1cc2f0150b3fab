/*
 * Drives the console through the life of a project file: the start-up choice, loading, creating,
 * opening, saving, closing and leaving the application. The user's part is prepared beforehand,
 * with answers feeding the message boxes and files feeding the file choosers, while boxes and
 * choosers record what was shown. Tests therefore clear the records and set the replies before the
 * step they are about. A box answer of 0 is Cancel or No, 1 is Yes or OK, and 2 is the No of a
 * three-button box. Files to load are made from savedProjectText and changed by text replacement.
 */
#include "ConsoleProjectFixture.h"
#include "devices/XDanteLuaDevice.h"

using namespace consoletest;

// --- start-up dialog and its result ---------------------------------------------------------

TEST_F (ConsoleProjectTest, event_one_shows_the_start_up_dialog_and_its_result_continues_the_start)
{
    // dialogId and value are the pair sent to the console, the rest is the expected outcome. With
    // id 3, the values 0 to 4 go on with the start and -1 quits. The unknown value 7 and the
    // foreign id 5 must do nothing.
    struct Case { int dialogId; int value; bool scheduled; int viewMode; bool withProject; bool quits; };
    const Case cases[] {
        { 3, 0, true, 0, false, false },  { 3, 3, true, 0, false, false }, { 3, 1, true, 2, true, false },
        { 3, 2, true, 0, false, false },  { 3, 4, true, 1, false, false }, { 3, -1, false, 0, false, true },
        { 3, 7, false, 0, false, false }, { 5, 1, false, 0, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dialogId) + ":" + juce::String (c.value));
        // All cases share one fixture, so the records, the quit counter and the log are emptied
        // each time. Otherwise countLogged would still find the exit line of the -1 case in the
        // cases after it.
        steps.clear();
        choosers.clear();
        quitRequests = 0;
        XUtility::XresetLogForNewRun();
        console = std::make_unique<XLumetConsole> (options());
        XSystemSettings::XgetSystemSettings().displayStartup = true;
        // The timer callback is called directly, so event 1 has run in full when the next line is
        // reached and no message loop is needed.
        console->timerCallback();   // event 1

        // The dialog: its heading, launched under id 3 with UI text 524; no event pending.
        ASSERT_TRUE (hasStep ("start-up dialog"));
        EXPECT_EQ (console->XgetPendingStartupEvent(), 0);
        EXPECT_FALSE (console->isTimerRunning());
        auto* dialog = XConsoleStartUpDialog::XgetInstanceIfExists();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->XgetTitleLabel().getText(), "Morix Console Startup");
        auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), XgetUIText (524));

        // The result, as the window delivers it; the console leaves the list at once.
        XbroadcastModalDialogResult (c.dialogId, c.value);
        // Closing the window sends a result of its own, (3, 0), which is the first row's way of
        // continuing. A console still listening would then have event 2 pending in the -1 case,
        // where 0 is expected.
        window->exitModalState (0);
        morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
        // The window's own (3, 0) came after the console had left the list.
        EXPECT_EQ (console->XgetPendingStartupEvent(), c.scheduled ? 2 : 0);
        if (c.scheduled)
            EXPECT_EQ (console->getTimerInterval(), 10);
        EXPECT_EQ (quitRequests, c.quits ? 1 : 0);
        EXPECT_EQ (countLogged (1, "Console->XmodalDialogResultCallback:  Exit Console Application"), c.quits ? 1 : 0);

        // The start is run on in the unscheduled cases as well, so that an event left pending by
        // mistake would show as a built panel or a recorded step.
        runStartup (*console);
        if (! c.scheduled)
        {
            // Nothing built, no service started.
            EXPECT_EQ (console->XgetNetworkViewPanel(), nullptr);
            EXPECT_FALSE (hasStep ("event 2"));
            EXPECT_FALSE (hasStep ("proxy managers"));
        }
        else
        {
            // Only the value 1 ends with a project and view mode 2. The value 2 ends in mode 0
            // because its chooser is cancelled.
            EXPECT_EQ (console->XgetViewMode(), c.viewMode);
            EXPECT_EQ (console->XgetProject() != nullptr, c.withProject);
            // The Dante choice too: its devices are set up from the network view's tiles.
            EXPECT_EQ (console->XgetNetworkViewPanel()->isVisible(), c.viewMode != 2);
            // Open: the chooser was cancelled, so the network view shows.
            EXPECT_EQ (choosers.size(), c.value == 2 ? 1u : 0u);
        }
        console.reset();
    }
}

TEST_F (ConsoleProjectTest, with_a_command_line_project_no_dialog_shows_and_the_project_opens_at_the_end)
{
    // This first console serves only to produce the text of a valid project. It is gone before the
    // consoles under test are made.
    start();
    const auto text = savedProjectText();
    console.reset();

    const auto file = folder().getChildFile ("Site.pjxml");
    file.replaceWithText (text, false, false, "\n");
    struct Case { juce::File path; bool opens; };
    for (const auto& c : { Case { file, true }, Case { folder().getChildFile ("Gone.pjxml"), false } })
    {
        boxes.clear();
        steps.clear();
        console = std::make_unique<XLumetConsole> (options());
        XSystemSettings::XgetSystemSettings().displayStartup = true;
        // The path has to be set before the start runs, because it decides whether the dialog
        // appears and is used at the end of the start.
        console->XsetCommandLineProjectPath (c.path.getFullPathName());
        runStartup (*console);
        EXPECT_FALSE (hasStep ("start-up dialog"));
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        EXPECT_EQ (console->XgetProject() != nullptr, c.opens);
        EXPECT_EQ (console->XgetViewMode(), c.opens ? 2 : 0);
        // The path is used up in both cases, also when the file does not exist. A missing file
        // leaves the network view without any message.
        EXPECT_TRUE (console->XgetCommandLineProjectPath().isEmpty());
        EXPECT_TRUE (boxes.empty());
        // "Base" is the name stored inside the project, not one taken from the file name
        // Site.pjxml.
        if (c.opens)
            EXPECT_EQ (console->XgetProjectViewPanel()->XgetTitle(), "Base");
        console.reset();
    }
}

// --- load -----------------------------------------------------------------------------------

TEST_F (ConsoleProjectTest, load_checks_header_edition_version_and_password_on_real_files)
{
    start();
    const auto text = savedProjectText();
    const auto locked = savedProjectText ("open sesame");
    // This must match the attributes in the saved text character for character, since withHeader
    // finds them by plain text search.
    const juce::String header = "XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"8\"";
    auto withHeader = [&] (const juce::String& h) { return replaced (text, header, h); };

    // A row gives the file's bytes and the replies, then what must follow: loaded or not, the
    // exact boxes in order, and the ending of the backup's name.
    struct Case
    {
        const char* name;
        juce::String bytes;
        std::vector<int> answers;           // the boxes' answers in order
        bool superUser;
        bool loads;
        std::vector<juce::String> messages; // every box shown, in order
        const char* backupSuffix;           // nullptr: no backup
    };
    const juce::String m2 = XgetMessageText (2);
    // Editions 0, 7 and 8 load, while 5 needs the super user. A backup is due when the version
    // differs or the file is converted from an older console, even at the same version. Its ending
    // is the version in the file with the slashes taken out, so "../../x/y" becomes "....xy" and
    // the copy stays in the same folder. A refused or failing load leaves no backup in these rows.
    const Case cases[] {
        { "foreign application", withHeader ("XML_CONSOLE_APP=\"OtherConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"8\""),
          {}, false, false, { XgetMessageText (78) + "OtherConsole" }, nullptr },
        { "another file type", replaced (text, "XML_TYPE=\"4\"", "XML_TYPE=\"5\""), {}, false, false, { m2 }, nullptr },
        { "no header", "<BERNOW><PROJECT DEF_ID=\"130001\"/></BERNOW>", {}, false, false, { m2 }, nullptr },
        { "edition 5", withHeader ("XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"5\""),
          {}, false, false, { XgetMessageText (240) }, nullptr },
        { "edition 5, super user", withHeader ("XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"5\""),
          {}, true, true, {}, nullptr },
        { "edition 0", withHeader ("XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"0\""),
          {}, false, true, {}, nullptr },
        { "edition 7", withHeader ("XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"7\""),
          {}, false, true, {}, nullptr },
        { "older console, No", withHeader ("XML_CONSOLE_APP=\"KanduConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"8\""),
          { 0 }, false, false, { XgetMessageText (79) }, nullptr },
        { "older console, Yes", withHeader ("XML_CONSOLE_APP=\"KanduConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"8\""),
          { 1 }, false, true, { XgetMessageText (79) }, "4.6.3 Beta2" },
        { "no application name, Yes", withHeader ("XML_APP_VERSION=\"2.0\" XML_OEM_ID=\"8\""),
          { 1 }, false, true, { XgetMessageText (79) }, "2.0" },
        { "another version", withHeader ("XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.5.0\" XML_OEM_ID=\"8\""),
          {}, false, true, {}, "4.5.0" },
        { "no version", withHeader ("XML_CONSOLE_APP=\"DorvanConsole\" XML_OEM_ID=\"8\""),
          {}, false, true, {}, "UnknownVersion" },
        { "a version naming other folders", withHeader ("XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"../../x/y\" XML_OEM_ID=\"8\""),
          {}, false, true, {}, "....xy" },
        { "a failing load", replaced (text, "</PROJECT>", "<COMPONENT DEF_ID=\"220000\"/></PROJECT>"),
          {}, false, false, { m2 + "\n\n" }, nullptr },
        { "password, right", locked, { 1 }, false, true, { XgetMessageText (130) }, nullptr },
        { "password, wrong", locked, { 1 }, false, false, { XgetMessageText (130), XgetMessageText (47) }, nullptr },
        { "password, Cancel", locked, { 0 }, false, false, { XgetMessageText (130) }, nullptr },
    };

    // An older entry is put in the recent list so that a loaded file can be seen to push it from
    // place 0 to place 1.
    XSystemSettings::XaddRecentProjectFile ("/elsewhere/Older.pjxml");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case has a folder of its own, so the listing below holds only its files. The name
        // is made fit for a path: "edition 5, super user" becomes "edition_5__super_user".
        const auto dir = folder().getChildFile (juce::String (c.name).replaceCharacter (',', '_').replaceCharacter (' ', '_'));
        dir.createDirectory();
        const auto file = dir.getChildFile ("Show.pjxml");
        // Plain UTF-8 without a byte order mark and with "\n" line ends, so the text read back can
        // be compared with c.bytes on every platform.
        file.replaceWithText (c.bytes, false, false, "\n");
        XSystemSettings::XgetSystemSettings().superUser = c.superUser;
        boxes.clear();
        answers = { c.answers.begin(), c.answers.end() };

        // The password box is masked; "open sesame" is typed, or a wrong one.
        const bool wrong = juce::String (c.name) == "password, wrong";
        // The responder is set anew for each case, as the text it types depends on the case. It
        // takes the replies from the front of answers and gives 1 once they are used up.
        XDialogs::XsetResponder ([&] (const XDialogs::Request& r)
        {
            boxes.push_back (r);
            const int a = answers.empty() ? 1 : answers.front();
            if (! answers.empty())
                answers.pop_front();
            // The password is written through editedText only when the reply is 1, the way a
            // user's typing counts only with OK.
            if (r.kind == XDialogs::Kind::userInput && a == 1 && r.editedText != nullptr)
                *r.editedText = wrong ? "open sesami" : "open sesame";
            return a;
        });

        console->XloadProject (file.getFullPathName());

        // Asserted, because the loop uses the same index in both lists.
        ASSERT_EQ (boxes.size(), c.messages.size());
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            // A load that fails adds its own explanation after the blank line, so only the
            // beginning is compared. Message 2 alone, as for a file without a header, must match
            // in full.
            if (c.messages[i] == m2 + "\n\n")
                EXPECT_TRUE (boxes[i].message.startsWith (m2 + "\n\n")) << boxes[i].message;
            else
                EXPECT_EQ (boxes[i].message, c.messages[i]);
        }
        if (! boxes.empty() && boxes[0].kind == XDialogs::Kind::userInput)
        {
            EXPECT_TRUE (boxes[0].password);
            EXPECT_EQ (boxes[0].title, XgetUIText (223));
        }
        EXPECT_EQ (console->XgetProject() != nullptr, c.loads);
        EXPECT_EQ (console->XgetProjectViewPanel() != nullptr, c.loads);
        EXPECT_EQ (console->XgetViewMode(), c.loads ? 2 : 0);

        // Only a backup ever joins the file, next to it.
        juce::StringArray expected { "Show.pjxml" };
        if (c.backupSuffix != nullptr)
        {
            expected.add (juce::String ("Show.pjxml_") + c.backupSuffix);
            EXPECT_EQ (dir.getChildFile (juce::String ("Show.pjxml_") + c.backupSuffix).loadFileAsString(), c.bytes);
        }
        // Sorted so that the comparison with the listing does not depend on where the backup's
        // name falls.
        expected.sort (false);
        EXPECT_EQ (filesIn (dir), expected);
        // Loading must not touch the source file, whether it is converted, refused or failing.
        EXPECT_EQ (file.loadFileAsString(), c.bytes);

        if (c.loads)
        {
            EXPECT_EQ (console->XgetProjectViewPanel()->XgetTitle(), "Base");
            EXPECT_EQ (XSystemSettings::XgetSystemSettings().XgetRecentProject (0), file.getFullPathName());
            EXPECT_EQ (XSystemSettings::XgetSystemSettings().XgetRecentProject (1), "/elsewhere/Older.pjxml");
            // The recent list has to be on disk right after the load, not only when the console
            // closes.
            EXPECT_TRUE (dataFolder().getChildFile ("Settings.xml").loadFileAsString().contains (file.getFullPathName()));
            EXPECT_FALSE (console->XgetProject()->XisModified());
            // This reply would mean closing without saving, so a question that came up
            // unexpectedly could not rewrite the file.
            answers = { 2 };
            ASSERT_TRUE (console->XcloseProject());
            // Puts the older entry back in front for the next case. Without it the list would hold
            // the new file, then this one, then the older, and the check of place 1 would fail.
            XSystemSettings::XaddRecentProjectFile ("/elsewhere/Older.pjxml");
        }
    }
    // The settings object is shared beyond this test's console, so the super user right is taken
    // back after the loop.
    XSystemSettings::XgetSystemSettings().superUser = false;

    // Neither the typed password nor the project's KEY reaches the log.
    const auto log = XUtility::XgetLogFile().loadFileAsString();
    EXPECT_FALSE (log.contains ("open sesame"));
    EXPECT_FALSE (log.contains ("open sesami"));
    // The stored form of the password is looked for too, since it could reach the log without the
    // typed text doing so.
    EXPECT_FALSE (log.contains (XProjectContainer::XgetPasswordHashText ("open sesame")));
}

namespace
{
    // A Lua-driven device whose driver passes the check before loading and fails the one after.
    struct FailsAfterLoad : XDanteLuaDevice
    {
        using XDanteLuaDevice::XDanteLuaDevice;
        // The counter alone decides: the first call makes checks 1 and passes, the second makes it
        // 2 and fails with the text. The id and the changed flag are set on both ways out.
        bool XcheckValidCustomLuaDriver (int& id, bool& changed, juce::String& error) override
        {
            id = 0;
            changed = false;
            if (++checks < 2)
                return true;
            error = "Stage box: driver gone";
            return false;
        }
        // Static because the loader creates the device through the class registration and the test
        // never holds the object. It keeps its value between devices, so a test has to set it to 0
        // first.
        static inline int checks = 0;
    };
}

TEST_F (ConsoleProjectTest, a_failing_check_after_loading_shows_its_text_and_keeps_no_project)
{
    // Has to be in place before the load, so that the device element in the file is created as the
    // class above. The registration is scoped and must stay alive until the load is done.
    auto registration = ScopedClassRegistration::withCreator<FailsAfterLoad, XPhysicalDevice> (XClassKey::XDanteLuaDevice);
    FailsAfterLoad::checks = 0;

    start();
    const auto text = savedProjectText();
    const auto file = folder().getChildFile ("Lua.pjxml");
    // The device element is put in just before the closing tag, which makes it a child of an
    // otherwise valid project.
    file.replaceWithText (replaced (text, "</PROJECT>", "<DANTE_DEVICE DEF_ID=\"4000003\" NAME=\"Stage box\"/></PROJECT>"), false, false, "\n");
    console->XloadProject (file.getFullPathName());
    // Exactly two checks: one before loading, which passed, and one after it, whose failure
    // discards the project.
    EXPECT_EQ (FailsAfterLoad::checks, 2);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, "Stage box: driver gone");
    EXPECT_EQ (console->XgetProject(), nullptr);
    EXPECT_EQ (console->XgetViewMode(), 0);
}

TEST_F (ConsoleProjectTest, hostile_project_files_give_a_message_and_no_project)
{
    start();
    const auto text = savedProjectText();
    std::vector<std::pair<std::string, juce::String>> cases;
    // The shared set of bad XML files is given a project header of type 4.
    for (const auto& h : morixtest::hostileXmlFiles ("<BERNOW_HEADER XML_TYPE=\"4\"/>"))
        cases.push_back ({ h.name, juce::String (h.bytes) });
    cases.push_back ({ "truncated", text.substring (0, text.length() / 2) });
    cases.push_back ({ "truncated header", text.substring (0, 60) });
    // Repeating "v/" 5000 times gives the 10,000 characters. The component with an unknown id is
    // there to make the load fail, as every case here must end without a project.
    cases.push_back ({ "version of 10,000 characters",
                       replaced (text, "XML_APP_VERSION=\"4.6.3 Beta2\"", "XML_APP_VERSION=\"" + juce::String::repeatedString ("v/", 5000) + "\"")
                           .replace ("</PROJECT>", "<COMPONENT DEF_ID=\"123456789\"/></PROJECT>") });

    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        const auto dir = folder().getChildFile ("hostile");
        // The folder is emptied for each case, so a backup from an earlier one cannot be counted
        // in the listing.
        dir.deleteRecursively();
        dir.createDirectory();
        const auto file = dir.getChildFile ("Bad.pjxml");
        file.replaceWithText (bytes, false, false, "\n");
        boxes.clear();
        answers = { 1 };   // a file without application name asks to be converted first

        console->XloadProject (file.getFullPathName());
        EXPECT_EQ (console->XgetProject(), nullptr);
        // Asserted first, since back() on an empty vector is undefined behaviour.
        ASSERT_FALSE (boxes.empty());
        // Two boxes at most: the question whether to convert, if it comes, and then message 2,
        // which has to be the last.
        EXPECT_LE (boxes.size(), 2u);
        EXPECT_TRUE (boxes.back().message.startsWith (XgetMessageText (2))) << boxes.back().message.substring (0, 200);
        // Nothing written but a backup beside the file.
        const auto names = filesIn (dir);
        for (const auto& n : names)
            EXPECT_TRUE (n == "Bad.pjxml" || n.startsWith ("Bad.pjxml_")) << n;
        EXPECT_LE (names.size(), 2);
        EXPECT_EQ (file.loadFileAsString(), bytes);
    }
}

// --- new, open, save, close, exit ------------------------------------------------------------

TEST_F (ConsoleProjectTest, a_new_project_is_shown_modified_with_a_new_key)
{
    // The checks below look at three holders of the same project: the console, the editor in the
    // project panel, and the library panel, which must show the project's own preset container and
    // not a copy.
    auto& c = start();
    ASSERT_TRUE (c.XcreateNewProject());
    auto* p = c.XgetProject();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->XgetProjectType(), 1);
    EXPECT_TRUE (p->XisModified());
    EXPECT_TRUE (p->XgetProjectID().isNotEmpty());
    EXPECT_EQ (p->XgetObjectID(), 130001);

    auto* panel = c.XgetProjectViewPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->XgetTitle(), "New Project");
    EXPECT_TRUE (panel->XhasPanelListener (&c));
    ASSERT_NE (panel->XgetEditor(), nullptr);
    EXPECT_EQ (panel->XgetEditor()->XgetProject(), p);
    // One refresh and no more, so building the panel does not fill the editor twice.
    EXPECT_EQ (panel->XgetEditor()->XgetRefreshCount(), 1);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (250, 0, 500, 700));
    EXPECT_EQ (c.XgetComponentLibraryPanel()->XgetProjectContainer(), p->XgetPresetContainer());
    EXPECT_EQ (c.XgetViewMode(), 2);

    // A second new project first closes this one: Cancel keeps it.
    answers = { 0 };
    // The new project counts as modified, so the question comes up. Its Cancel must stop the
    // creation before anything is replaced, which the unchanged pointer p shows.
    EXPECT_FALSE (c.XcreateNewProject());
    EXPECT_EQ (c.XgetProject(), p);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (16));
    EXPECT_EQ (boxes[0].kind, XDialogs::Kind::yesNoCancel);
}

TEST_F (ConsoleProjectTest, open_uses_the_chooser_and_cancel_leaves_no_project)
{
    auto& c = start();
    const auto text = savedProjectText();
    const auto file = folder().getChildFile ("Hall.pjxml");
    file.replaceWithText (text, false, false, "\n");

    files = { file };
    c.XopenProject();
    ASSERT_EQ (choosers.size(), 1u);
    EXPECT_EQ (choosers[0].title, XgetMessageText (0));
    EXPECT_EQ (choosers[0].pattern, "*.pjxml");
    EXPECT_FALSE (choosers[0].save);
    ASSERT_NE (c.XgetProject(), nullptr);
    // Opening a file remembers its folder. The second chooser below is expected to start there.
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), folder().getFullPathName());

    // Cancel: the open project was closed before the chooser appeared.
    choosers.clear();
    // An empty File is how the chooser reports Cancel.
    files = { juce::File() };
    c.XopenProject();
    ASSERT_EQ (choosers.size(), 1u);
    EXPECT_EQ (choosers[0].startFolder, folder());
    EXPECT_EQ (c.XgetProject(), nullptr);
    EXPECT_EQ (c.XgetProjectViewPanel(), nullptr);
    EXPECT_EQ (c.XgetViewMode(), 0);
}

TEST_F (ConsoleProjectTest, save_and_save_as_write_the_file_and_name_the_project_after_it)
{
    auto& c = start();
    // Without a project: message 4.
    EXPECT_FALSE (c.XsaveProject());
    EXPECT_FALSE (c.XsaveProjectAs());
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (4));
    EXPECT_EQ (boxes[1].message, XgetMessageText (4));
    boxes.clear();

    ASSERT_TRUE (c.XcreateNewProject());
    // Kept for comparison, because the first successful save must give the project a new key.
    const auto firstKey = c.XgetProject()->XgetProjectID();
    // A never-saved project goes through Save As; Cancel saves nothing.
    files = { juce::File() };
    EXPECT_FALSE (c.XsaveProject());
    ASSERT_EQ (choosers.size(), 1u);
    EXPECT_EQ (choosers[0].title, XgetMessageText (5));
    EXPECT_TRUE (choosers[0].save);
    EXPECT_EQ (choosers[0].pattern, "*.pjxml");

    const auto file = folder().getChildFile ("Main.Hall.pjxml");
    files = { file };
    // The short pause lets the clock move on between the making of the two keys that are compared
    // below.
    juce::Thread::sleep (2);
    ASSERT_TRUE (c.XsaveProject());
    auto* p = c.XgetProject();
    // Only the last extension is removed, so the dot inside "Main.Hall.pjxml" stays in the name.
    EXPECT_EQ (p->XgetName(), "Main.Hall");
    EXPECT_EQ (p->XgetFilePath(), file.getFullPathName());
    EXPECT_NE (p->XgetProjectID(), firstKey);
    EXPECT_FALSE (p->XisModified());
    EXPECT_EQ (c.XgetProjectViewPanel()->XgetTitle(), "Main.Hall");
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().XgetRecentProject (0), file.getFullPathName());
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), folder().getFullPathName());
    EXPECT_TRUE (file.loadFileAsString().contains ("NAME=\"Main.Hall\""));
    // The count so far is taken as the base, as only the one refresh added by the next save
    // matters.
    const int refreshes = c.XgetProjectViewPanel()->XgetEditor()->XgetRefreshCount();

    // Save again writes to the path without a chooser.
    choosers.clear();
    p->XsetNote ("changed");
    p->XsetModified (true);
    ASSERT_TRUE (c.XsaveProject());
    EXPECT_TRUE (choosers.empty());
    EXPECT_TRUE (file.loadFileAsString().contains ("NOTE=\"changed\""));
    EXPECT_FALSE (p->XisModified());
    EXPECT_EQ (c.XgetProjectViewPanel()->XgetEditor()->XgetRefreshCount(), refreshes + 1);

    // A save that fails: message 6 (the target's folder is gone).
    const auto gone = folder().getChildFile ("gone");
    // The folder is made and removed again before the save, so the chosen path is well formed but
    // has no folder to be written in.
    gone.createDirectory();
    files = { gone.getChildFile ("X.pjxml") };
    gone.deleteRecursively();
    boxes.clear();
    EXPECT_FALSE (c.XsaveProjectAs());
    ASSERT_FALSE (boxes.empty());
    EXPECT_EQ (boxes.back().message, XgetMessageText (6));
}

TEST_F (ConsoleProjectTest, save_as_gives_a_typed_name_the_project_file_extension)
{
    // The chooser returns the name as typed; what is written must be found
    // again by the open chooser's "*.pjxml".
    auto& c = start();
    ASSERT_TRUE (c.XcreateNewProject());
    struct Case { const char* typed; const char* written; const char* name; };
    // ".pjxml" is added unless the name already ends in it, in any case: "Main.Hall" gets it
    // because ".Hall" is not the project extension, and "Lobby.PJXML" is left as typed. The
    // project's name is the file name without that ending.
    for (const auto& k : { Case { "Hall", "Hall.pjxml", "Hall" },
                           Case { "Main.Hall", "Main.Hall.pjxml", "Main.Hall" },
                           Case { "Lobby.PJXML", "Lobby.PJXML", "Lobby" },
                           Case { "Bar.pjxml", "Bar.pjxml", "Bar" } })
    {
        files = { folder().getChildFile (k.typed) };
        boxes.clear();
        // Every row saves the same project again, so its path, its name and the top of the recent
        // list must follow each time.
        ASSERT_TRUE (c.XsaveProjectAs()) << k.typed;
        const auto written = folder().getChildFile (k.written);
        EXPECT_TRUE (written.existsAsFile()) << k.typed;
        EXPECT_EQ (c.XgetProject()->XgetFilePath(), written.getFullPathName()) << k.typed;
        EXPECT_EQ (c.XgetProject()->XgetName(), k.name) << k.typed;
        EXPECT_EQ (XSystemSettings::XgetSystemSettings().XgetRecentProject (0), written.getFullPathName()) << k.typed;
        EXPECT_TRUE (boxes.empty()) << k.typed;
    }
    EXPECT_FALSE (folder().getChildFile ("Hall").exists());

    // "Hall" again: Hall.pjxml is there, so the user is asked; No keeps the
    // file as it was and saves nothing, Yes writes it.
    const auto hall = folder().getChildFile ("Hall.pjxml");
    // This text is no project, so any write to the file by the refused save would show at once.
    hall.replaceWithText ("kept");
    files = { folder().getChildFile ("Hall") };
    answers = { 0 };   // No
    boxes.clear();
    EXPECT_FALSE (c.XsaveProjectAs());
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_TRUE (boxes[0].message.contains (hall.getFullPathName()));
    EXPECT_EQ (hall.loadFileAsString(), "kept");
    // The refused save leaves the project tied to the last row's file, Bar.pjxml.
    EXPECT_EQ (c.XgetProject()->XgetFilePath(), folder().getChildFile ("Bar.pjxml").getFullPathName());

    files = { folder().getChildFile ("Hall") };
    answers = { 1 };
    ASSERT_TRUE (c.XsaveProjectAs());
    EXPECT_TRUE (hall.loadFileAsString().contains ("NAME=\"Hall\""));
    EXPECT_EQ (c.XgetProject()->XgetFilePath(), hall.getFullPathName());
}

TEST_F (ConsoleProjectTest, close_asks_to_save_a_modified_project)
{
    auto& c = start();
    const auto file = folder().getChildFile ("Club.pjxml");
    ASSERT_TRUE (c.XcreateNewProject());
    files = { file };
    ASSERT_TRUE (c.XsaveProject());
    // The state of the file before any edit, against which the cases that do not write are
    // compared.
    const auto bytes = file.loadFileAsString();

    struct Case { int answer; bool closed; bool written; };
    // The order of the rows matters. Cancel leaves the project open for the second row, No closes
    // it so that the third has to open it again, and Yes comes last because it changes the file
    // that bytes describes.
    for (const auto& k : { Case { 0, false, false }, Case { 2, true, false }, Case { 1, true, true } })
    {
        SCOPED_TRACE (k.answer);
        if (c.XgetProject() == nullptr)
        {
            files = { file };
            c.XopenProject();
        }
        ASSERT_NE (c.XgetProject(), nullptr);
        c.XgetProject()->XsetNote ("edited");
        c.XgetProject()->XsetModified (true);
        boxes.clear();
        answers = { k.answer };
        EXPECT_EQ (c.XcloseProject(), k.closed);
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].message, XgetMessageText (16));
        EXPECT_EQ (c.XgetProject() == nullptr, k.closed);
        // The note is the mark of a save: it may reach the file only with the answer Yes.
        EXPECT_EQ (file.loadFileAsString().contains ("NOTE=\"edited\""), k.written);
        if (! k.written)
            EXPECT_EQ (file.loadFileAsString(), bytes);
        if (k.closed)
        {
            EXPECT_EQ (c.XgetProjectViewPanel(), nullptr);
            EXPECT_EQ (c.XgetComponentLibraryPanel()->XgetProjectContainer(), nullptr);
            EXPECT_EQ (c.XgetViewMode(), 0);
            EXPECT_TRUE (c.XgetNetworkViewPanel()->isVisible());
        }
    }

    // Yes with a failing save keeps the project: the file's folder is gone.
    ASSERT_TRUE (c.XcreateNewProject());
    const auto gone = folder().getChildFile ("gone");
    gone.createDirectory();
    files = { gone.getChildFile ("Y.pjxml") };
    gone.deleteRecursively();
    boxes.clear();
    // The 1 says Yes to saving. As the project was never saved, a chooser follows and gets the
    // path in the removed folder, so the save fails and the close has to be called off.
    answers = { 1 };
    EXPECT_FALSE (c.XcloseProject());
    EXPECT_NE (c.XgetProject(), nullptr);
    EXPECT_EQ (boxes.back().message, XgetMessageText (6));

    // An unmodified project closes without a question; without a project: message 4.
    c.XgetProject()->XsetModifiedRecursive (false);
    boxes.clear();
    EXPECT_TRUE (c.XcloseProject());
    EXPECT_TRUE (boxes.empty());
    // The close before this one removed the project, so this call meets the case without one.
    EXPECT_FALSE (c.XcloseProject());
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (4));
}

TEST_F (ConsoleProjectTest, exit_while_online_is_refused_and_after_going_offline_closes_and_quits)
{
    // The window owns its console here, so c may be used only while the window exists.
    XLumetConsoleWindow window (false, options());
    auto& c = *window.XgetConsole();
    runStartup (c);
    ASSERT_TRUE (c.XcreateNewProject());
    // The new project starts out modified. Clearing that throughout the tree keeps the question
    // about saving out of this test, so the only box can be the one about being online.
    c.XgetProject()->XsetModifiedRecursive (false);
    c.XgetProjectViewPanel()->xgoOnline (true);
    boxes.clear();

    // The close button while online: message 167 and the window stays.
    window.closeButtonPressed();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (167));
    EXPECT_EQ (c.XgetShutdownLabel(), nullptr);
    // The quit comes some time after the close button, so the message loop runs for 120 ms to give
    // a wrongly started one the chance to appear.
    morixtest::runMessageLoopFor (120);
    EXPECT_FALSE (window.XisQuitting());
    EXPECT_NE (c.XgetProject(), nullptr);

    // Offline: the project closes, the overlay shows and the quit follows.
    c.XgetProjectViewPanel()->xgoOnline (false);
    window.closeButtonPressed();
    EXPECT_EQ (c.XgetProject(), nullptr);
    ASSERT_NE (c.XgetShutdownLabel(), nullptr);
    // The project is gone and the overlay is there as soon as the button call returns, but the
    // quit needs the message loop. The wait ends as soon as it happens, or after 2000 ms as a
    // failure.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return window.XisQuitting(); }, 2000));
}

TEST_F (ConsoleProjectTest, a_cancelled_close_keeps_the_window)
{
    XLumetConsoleWindow window (false, options());
    auto& c = *window.XgetConsole();
    runStartup (c);
    ASSERT_TRUE (c.XcreateNewProject());
    // Cancel for the question about saving, which comes because the new project is modified. No
    // project may be lost and no overlay shown after it.
    answers = { 0 };
    window.closeButtonPressed();
    EXPECT_NE (c.XgetProject(), nullptr);
    EXPECT_EQ (c.XgetShutdownLabel(), nullptr);
    morixtest::runMessageLoopFor (120);
    EXPECT_FALSE (window.XisQuitting());
}
