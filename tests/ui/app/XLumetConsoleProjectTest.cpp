#include "ConsoleFixture.h"
#include "devices/XDorvanBaseDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XKovraPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeModelObjects.h"
#include "support/fakes/FakeProjectDevice.h"
#include "project/XProjectContainer.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/HostileXml.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleStartUpDialog.h"
#include "ui/app/XLumetConsoleWindow.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XNetworkViewPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XProjectEditor.h"
#include "ui/editors/XProjectEditorPanel.h"
#include "ui/kit/XModalDialogResults.h"

namespace
{
    using morixtest::fakes::FakeDanteLuaDevice;
    using morixtest::fakes::ScopedClassRegistration;

    // A console brought up to the network view, with file choosers answered
    // from a list (an empty answer cancels) and recorded.
    class ConsoleProjectTest : public ConsoleFixture
    {
    protected:
        void SetUp() override
        {
            ConsoleFixture::SetUp();
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest& request) -> std::optional<juce::File>
            {
                choosers.push_back (request);
                if (files.empty())
                    return std::nullopt;
                auto f = files.front();
                files.pop_front();
                if (f == juce::File())
                    return std::nullopt;
                return f;
            });
        }

        void TearDown() override
        {
            console.reset();
            XDialogs::XresetResponder();
            ConsoleFixture::TearDown();
        }

        XLumetConsole& start()
        {
            console = std::make_unique<XLumetConsole> (options());
            console->setSize (1000, 700);
            runStartup (*console);
            boxes.clear();
            return *console;
        }

        // A saved empty project: the bytes every load case starts from.
        juce::String savedProjectText (const juce::String& password = {})
        {
            auto& c = *console;
            EXPECT_TRUE (c.XcreateNewProject());
            if (password.isNotEmpty())
                c.XgetProject()->XsetProjectKey (XProjectContainer::XgetPasswordHashText (password));
            const auto base = folder().getChildFile ("Base.pjxml");
            files = { base };
            EXPECT_TRUE (c.XsaveProjectAs());
            EXPECT_TRUE (c.XcloseProject());
            boxes.clear();
            choosers.clear();
            const auto text = base.loadFileAsString();
            base.deleteFile();
            return text;
        }

        static juce::File folder()
        {
            auto f = morixtest::testHome().getChildFile ("projects");
            f.createDirectory();
            return f;
        }

        static juce::StringArray filesIn (const juce::File& dir)
        {
            juce::StringArray names;
            for (const auto& f : dir.findChildFiles (juce::File::findFiles, false))
                names.add (f.getFileName());
            names.sort (false);
            return names;
        }

        // The network devices' proxies outlive the console (its device manager).
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
        std::unique_ptr<XLumetConsole> console;
        std::deque<juce::File> files;
        std::vector<XDialogs::FileRequest> choosers;
    };

    juce::String replaced (juce::String text, const juce::String& from, const juce::String& to)
    {
        EXPECT_TRUE (text.contains (from)) << from;
        return text.replace (from, to);
    }
}

// --- start-up dialog and its result ---------------------------------------------------------

TEST_F (ConsoleProjectTest, event_one_shows_the_start_up_dialog_and_its_result_continues_the_start)
{
    struct Case { int dialogId; int value; bool scheduled; int viewMode; bool withProject; bool quits; };
    const Case cases[] {
        { 3, 0, true, 0, false, false },  { 3, 3, true, 0, false, false }, { 3, 1, true, 2, true, false },
        { 3, 2, true, 0, false, false },  { 3, 4, true, 1, false, false }, { 3, -1, false, 0, false, true },
        { 3, 7, false, 0, false, false }, { 5, 1, false, 0, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dialogId) + ":" + juce::String (c.value));
        steps.clear();
        choosers.clear();
        quitRequests = 0;
        XUtility::XresetLogForNewRun();
        console = std::make_unique<XLumetConsole> (options());
        XSystemSettings::XgetSystemSettings().displayStartup = true;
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
        window->exitModalState (0);
        morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
        // The window's own (3, 0) came after the console had left the list.
        EXPECT_EQ (console->XgetPendingStartupEvent(), c.scheduled ? 2 : 0);
        if (c.scheduled)
            EXPECT_EQ (console->getTimerInterval(), 10);
        EXPECT_EQ (quitRequests, c.quits ? 1 : 0);
        EXPECT_EQ (countLogged (1, "Console->XmodalDialogResultCallback:  Exit Console Application"), c.quits ? 1 : 0);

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
            EXPECT_EQ (console->XgetViewMode(), c.viewMode);
            EXPECT_EQ (console->XgetProject() != nullptr, c.withProject);
            EXPECT_EQ (console->XgetNetworkViewPanel()->isVisible(), c.viewMode == 0);
            // Open: the chooser was cancelled, so the network view shows.
            EXPECT_EQ (choosers.size(), c.value == 2 ? 1u : 0u);
        }
        console.reset();
    }
}

TEST_F (ConsoleProjectTest, with_a_command_line_project_no_dialog_shows_and_the_project_opens_at_the_end)
{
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
        console->XsetCommandLineProjectPath (c.path.getFullPathName());
        runStartup (*console);
        EXPECT_FALSE (hasStep ("start-up dialog"));
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        EXPECT_EQ (console->XgetProject() != nullptr, c.opens);
        EXPECT_EQ (console->XgetViewMode(), c.opens ? 2 : 0);
        EXPECT_TRUE (console->XgetCommandLineProjectPath().isEmpty());
        EXPECT_TRUE (boxes.empty());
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
    const juce::String header = "XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"8\"";
    auto withHeader = [&] (const juce::String& h) { return replaced (text, header, h); };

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

    XSystemSettings::XaddRecentProjectFile ("/elsewhere/Older.pjxml");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto dir = folder().getChildFile (juce::String (c.name).replaceCharacter (',', '_').replaceCharacter (' ', '_'));
        dir.createDirectory();
        const auto file = dir.getChildFile ("Show.pjxml");
        file.replaceWithText (c.bytes, false, false, "\n");
        XSystemSettings::XgetSystemSettings().superUser = c.superUser;
        boxes.clear();
        answers = { c.answers.begin(), c.answers.end() };

        // The password box is masked; "open sesame" is typed, or a wrong one.
        const bool wrong = juce::String (c.name) == "password, wrong";
        XDialogs::XsetResponder ([&] (const XDialogs::Request& r)
        {
            boxes.push_back (r);
            const int a = answers.empty() ? 1 : answers.front();
            if (! answers.empty())
                answers.pop_front();
            if (r.kind == XDialogs::Kind::userInput && a == 1 && r.editedText != nullptr)
                *r.editedText = wrong ? "open sesami" : "open sesame";
            return a;
        });

        console->XloadProject (file.getFullPathName());

        ASSERT_EQ (boxes.size(), c.messages.size());
        for (size_t i = 0; i < boxes.size(); ++i)
        {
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
        expected.sort (false);
        EXPECT_EQ (filesIn (dir), expected);
        EXPECT_EQ (file.loadFileAsString(), c.bytes);

        if (c.loads)
        {
            EXPECT_EQ (console->XgetProjectViewPanel()->XgetTitle(), "Base");
            EXPECT_EQ (XSystemSettings::XgetSystemSettings().XgetRecentProject (0), file.getFullPathName());
            EXPECT_EQ (XSystemSettings::XgetSystemSettings().XgetRecentProject (1), "/elsewhere/Older.pjxml");
            EXPECT_TRUE (dataFolder().getChildFile ("Settings.xml").loadFileAsString().contains (file.getFullPathName()));
            EXPECT_FALSE (console->XgetProject()->XisModified());
            answers = { 2 };
            ASSERT_TRUE (console->XcloseProject());
            XSystemSettings::XaddRecentProjectFile ("/elsewhere/Older.pjxml");
        }
    }
    XSystemSettings::XgetSystemSettings().superUser = false;

    // Neither the typed password nor the project's KEY reaches the log.
    const auto log = XUtility::XgetLogFile().loadFileAsString();
    EXPECT_FALSE (log.contains ("open sesame"));
    EXPECT_FALSE (log.contains ("open sesami"));
    EXPECT_FALSE (log.contains (XProjectContainer::XgetPasswordHashText ("open sesame")));
}

TEST_F (ConsoleProjectTest, a_failing_check_after_loading_shows_its_text_and_keeps_no_project)
{
    // A Lua-driven device whose driver passes the check before loading and fails the one after.
    struct FailsAfterLoad : morixtest::fakes::FakeDanteLuaDevice
    {
        using FakeDanteLuaDevice::FakeDanteLuaDevice;
        bool XcheckValidCustomLuaDriver (int& id, bool& changed, juce::String& error) override
        {
            const bool passes = FakeDanteLuaDevice::XcheckValidCustomLuaDriver (id, changed, error);
            if (FakeDanteLuaDevice::checks < 2)
                return passes;
            error = "Stage box: driver gone";
            return false;
        }
    };
    auto registration = ScopedClassRegistration::withCreator<FailsAfterLoad, XPhysicalDevice> (XClassKey::XDanteLuaDevice);
    FakeDanteLuaDevice::checks = 0;

    start();
    const auto text = savedProjectText();
    const auto file = folder().getChildFile ("Lua.pjxml");
    file.replaceWithText (replaced (text, "</PROJECT>", "<DANTE_DEVICE DEF_ID=\"4000003\" NAME=\"Stage box\"/></PROJECT>"), false, false, "\n");
    console->XloadProject (file.getFullPathName());
    EXPECT_EQ (FakeDanteLuaDevice::checks, 2);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, "Stage box: driver gone");
    EXPECT_EQ (console->XgetProject(), nullptr);
    EXPECT_EQ (console->XgetViewMode(), 0);
    FakeDanteLuaDevice::checks = 0;
}

TEST_F (ConsoleProjectTest, hostile_project_files_give_a_message_and_no_project)
{
    start();
    const auto text = savedProjectText();
    std::vector<std::pair<std::string, juce::String>> cases;
    for (const auto& h : morixtest::hostileXmlFiles ("<BERNOW_HEADER XML_TYPE=\"4\"/>"))
        cases.push_back ({ h.name, juce::String (h.bytes) });
    cases.push_back ({ "truncated", text.substring (0, text.length() / 2) });
    cases.push_back ({ "truncated header", text.substring (0, 60) });
    cases.push_back ({ "version of 10,000 characters",
                       replaced (text, "XML_APP_VERSION=\"4.6.3 Beta2\"", "XML_APP_VERSION=\"" + juce::String::repeatedString ("v/", 5000) + "\"")
                           .replace ("</PROJECT>", "<COMPONENT DEF_ID=\"123456789\"/></PROJECT>") });

    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        const auto dir = folder().getChildFile ("hostile");
        dir.deleteRecursively();
        dir.createDirectory();
        const auto file = dir.getChildFile ("Bad.pjxml");
        file.replaceWithText (bytes, false, false, "\n");
        boxes.clear();
        answers = { 1 };   // a file without application name asks to be converted first

        console->XloadProject (file.getFullPathName());
        EXPECT_EQ (console->XgetProject(), nullptr);
        ASSERT_FALSE (boxes.empty());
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
    EXPECT_TRUE (panel->XhasListener (&c));
    ASSERT_NE (panel->XgetEditor(), nullptr);
    EXPECT_EQ (panel->XgetEditor()->XgetProject(), p);
    EXPECT_EQ (panel->XgetEditor()->XgetRefreshCount(), 1);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (250, 0, 500, 700));
    EXPECT_EQ (c.XgetComponentLibraryPanel()->XgetProjectContainer(), p->XgetPresetContainer());
    EXPECT_EQ (c.XgetViewMode(), 2);

    // A second new project first closes this one: Cancel keeps it.
    answers = { 0 };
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
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), folder().getFullPathName());

    // Cancel: the open project was closed before the chooser appeared.
    choosers.clear();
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
    juce::Thread::sleep (2);
    ASSERT_TRUE (c.XsaveProject());
    auto* p = c.XgetProject();
    EXPECT_EQ (p->XgetName(), "Main.Hall");
    EXPECT_EQ (p->XgetFilePath(), file.getFullPathName());
    EXPECT_NE (p->XgetProjectID(), firstKey);
    EXPECT_FALSE (p->XisModified());
    EXPECT_EQ (c.XgetProjectViewPanel()->XgetTitle(), "Main.Hall");
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().XgetRecentProject (0), file.getFullPathName());
    EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), folder().getFullPathName());
    EXPECT_TRUE (file.loadFileAsString().contains ("NAME=\"Main.Hall\""));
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
    gone.createDirectory();
    files = { gone.getChildFile ("X.pjxml") };
    gone.deleteRecursively();
    boxes.clear();
    EXPECT_FALSE (c.XsaveProjectAs());
    ASSERT_FALSE (boxes.empty());
    EXPECT_EQ (boxes.back().message, XgetMessageText (6));
}

TEST_F (ConsoleProjectTest, close_asks_to_save_a_modified_project)
{
    auto& c = start();
    const auto file = folder().getChildFile ("Club.pjxml");
    ASSERT_TRUE (c.XcreateNewProject());
    files = { file };
    ASSERT_TRUE (c.XsaveProject());
    const auto bytes = file.loadFileAsString();

    struct Case { int answer; bool closed; bool written; };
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
    answers = { 1 };
    EXPECT_FALSE (c.XcloseProject());
    EXPECT_NE (c.XgetProject(), nullptr);
    EXPECT_EQ (boxes.back().message, XgetMessageText (6));

    // An unmodified project closes without a question; without a project: message 4.
    c.XgetProject()->XsetModifiedRecursive (false);
    boxes.clear();
    EXPECT_TRUE (c.XcloseProject());
    EXPECT_TRUE (boxes.empty());
    EXPECT_FALSE (c.XcloseProject());
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (4));
}

TEST_F (ConsoleProjectTest, exit_while_online_is_refused_and_after_going_offline_closes_and_quits)
{
    XLumetConsoleWindow window (false, options());
    auto& c = *window.XgetConsole();
    runStartup (c);
    ASSERT_TRUE (c.XcreateNewProject());
    c.XgetProject()->XsetModifiedRecursive (false);
    c.XgetProjectViewPanel()->xgoOnline (true);
    boxes.clear();

    // The close button while online: message 167 and the window stays.
    window.closeButtonPressed();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (167));
    EXPECT_EQ (c.XgetShutdownLabel(), nullptr);
    morixtest::runMessageLoopFor (120);
    EXPECT_FALSE (window.XisQuitting());
    EXPECT_NE (c.XgetProject(), nullptr);

    // Offline: the project closes, the overlay shows and the quit follows.
    c.XgetProjectViewPanel()->xgoOnline (false);
    window.closeButtonPressed();
    EXPECT_EQ (c.XgetProject(), nullptr);
    ASSERT_NE (c.XgetShutdownLabel(), nullptr);
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return window.XisQuitting(); }, 2000));
}

TEST_F (ConsoleProjectTest, a_cancelled_close_keeps_the_window)
{
    XLumetConsoleWindow window (false, options());
    auto& c = *window.XgetConsole();
    runStartup (c);
    ASSERT_TRUE (c.XcreateNewProject());
    answers = { 0 };
    window.closeButtonPressed();
    EXPECT_NE (c.XgetProject(), nullptr);
    EXPECT_EQ (c.XgetShutdownLabel(), nullptr);
    morixtest::runMessageLoopFor (120);
    EXPECT_FALSE (window.XisQuitting());
}

// --- views ---------------------------------------------------------------------------------

TEST_F (ConsoleProjectTest, the_three_views)
{
    juce::Component menuBar;
    console = std::make_unique<XLumetConsole> (options());
    console->XsetMenuBarComponent (&menuBar);
    console->setSize (1000, 700);
    runStartup (*console);
    auto& c = *console;
    ASSERT_TRUE (c.XcreateNewProject());

    struct Row { void (XLumetConsole::*show)(); int mode; bool network; bool project; juce::uint32 button; juce::uint32 text; };
    const Row rows[] {
        { &XLumetConsole::XshowNetworkView, 0, true, false, 0xffd3d3d3, 0xff555555 },
        { &XLumetConsole::XshowDanteView, 1, false, false, 0xffd3d3d3, 0xff555555 },
        { &XLumetConsole::XshowProjectView, 2, false, true, 0xff808080, 0xff000000 },
    };
    for (bool withProject : { true, false })
        for (const auto& r : rows)
        {
            SCOPED_TRACE (juce::String (r.mode) + (withProject ? " with project" : " without"));
            (c.*r.show)();
            EXPECT_EQ (c.XgetViewMode(), r.mode);
            EXPECT_EQ (c.XgetNetworkViewPanel()->isVisible(), r.network);
            if (withProject)
                EXPECT_EQ (c.XgetProjectViewPanel()->isVisible(), r.project);
            EXPECT_EQ (c.XgetComponentLibraryPanel()->isVisible(), r.project);
            EXPECT_EQ (c.XgetPropertyPanel()->isVisible(), r.project);
            auto* b = c.XgetProjectViewButton();
            EXPECT_EQ (b->isVisible(), withProject);
            EXPECT_EQ (c.XgetStatusLabel()->isVisible(), withProject);
            EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId), juce::Colour (r.button));
            EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId), juce::Colour (r.text));
            if (withProject && r.mode == 2)
            {
                answers = { 2 };
                ASSERT_TRUE (c.XcloseProject());
            }
        }
    menuBar.removeAllChildren();
}

TEST_F (ConsoleProjectTest, the_project_view_button_shows_the_project_view_and_takes_the_focus_away)
{
    morixtest::TestWindow window (1000, 700);
    juce::Component menuBar;
    menuBar.setBounds (0, 0, 1000, 24);
    console = std::make_unique<XLumetConsole> (options());
    console->XsetMenuBarComponent (&menuBar);
    console->setBounds (0, 24, 1000, 676);
    window.add (menuBar);
    window.add (*console);
    runStartup (*console);
    ASSERT_TRUE (console->XcreateNewProject());
    console->XshowNetworkView();

    juce::TextEditor editor;
    editor.setBounds (300, 300, 100, 24);
    console->XgetNetworkViewPanel()->addAndMakeVisible (editor);
    ASSERT_TRUE (window.focus (editor));
    window.click (*console->XgetProjectViewButton());
    morixtest::settle();
    EXPECT_EQ (console->XgetViewMode(), 2);
    EXPECT_FALSE (editor.hasKeyboardFocus (true));
    EXPECT_FALSE (console->XgetProjectViewButton()->hasKeyboardFocus (true));
    EXPECT_EQ (console->XgetProjectViewButton()->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff808080));
    console->XgetNetworkViewPanel()->removeChildComponent (&editor);
    window.removeAllChildren();
    menuBar.removeAllChildren();
}

// --- the panels' notices -------------------------------------------------------------------

TEST_F (ConsoleProjectTest, save_and_close_notices_of_the_project_view_panel)
{
    auto& c = start();
    // Without a project (and so without its panel): the notice of the
    // console's panel logs; another panel's is ignored.
    XProjectEditorPanel stray;
    c.XpanelCloseHandler (&stray);
    EXPECT_EQ (countLogged (1, "Console->XpanelCloseHandler: Project object does not exists!"), 0);
    c.XpanelCloseHandler (c.XgetProjectViewPanel());
    EXPECT_EQ (countLogged (1, "Console->XpanelCloseHandler: Project object does not exists!"), 1);
    EXPECT_TRUE (boxes.empty());

    ASSERT_TRUE (c.XcreateNewProject());
    auto* panel = c.XgetProjectViewPanel();
    const auto file = folder().getChildFile ("Panel.pjxml");
    files = { file };
    panel->XnotifySave();
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (c.XgetProject()->XisModified());

    // Another panel's save does nothing.
    c.XgetProject()->XsetNote ("again");
    c.XgetProject()->XsetModified (true);
    c.XpanelSaveHandler (&stray);
    EXPECT_TRUE (c.XgetProject()->XisModified());

    // Close while online: message 167, the project stays.
    panel->xgoOnline (true);
    boxes.clear();
    panel->XnotifyClose();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (167));
    EXPECT_NE (c.XgetProject(), nullptr);

    // Offline: the close question, then closed.
    panel->xgoOnline (false);
    boxes.clear();
    answers = { 2 };
    panel->XnotifyClose();
    EXPECT_EQ (c.XgetProject(), nullptr);
    EXPECT_EQ (c.XgetProjectViewPanel(), nullptr);
    EXPECT_EQ (boxes.size(), 1u);
}

TEST_F (ConsoleProjectTest, activation_preset_and_new_project_notices)
{
    auto& c = start();
    XBaseTitleBarPanel child ("Child");
    juce::Component plain;
    // Without a project view panel nothing happens.
    c.XpanelActivatedHandler (&child);

    ASSERT_TRUE (c.XcreateNewProject());
    auto* panel = c.XgetProjectViewPanel();
    c.XpanelActivatedHandler (&plain);
    EXPECT_EQ (panel->XgetActiveChildPanel(), nullptr);
    c.XpanelActivatedHandler (&child);
    EXPECT_EQ (panel->XgetActiveChildPanel(), &child);

    // The preset: only the id the preset container holds, compared as 16 bits.
    auto* presets = c.XgetProject()->XgetPresetContainer();
    presets->XsetLastOfflinePreset (5);
    c.XpresetSelectedHandler (6);
    EXPECT_EQ (panel->XgetSelectedPreset(), -1);
    c.XpresetSelectedHandler ((juce::uint16) (0x10000 + 5));
    EXPECT_EQ (panel->XgetSelectedPreset(), 5);

    // A new project from the network view while one is open: message 111, nothing made.
    auto* open = c.XgetProject();
    boxes.clear();
    c.XgetNetworkViewPanel()->XnotifyNewProject ({ 1, 2 });
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, XgetMessageText (111));
    EXPECT_EQ (c.XgetProject(), open);

    // Without a project: a new one, unknown devices skipped, no message.
    answers = { 2 };
    ASSERT_TRUE (c.XcloseProject());
    boxes.clear();
    c.XgetNetworkViewPanel()->XnotifyNewProject ({ 0x1234 });
    ASSERT_NE (c.XgetProject(), nullptr);
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (c.XgetProject()->XgetNumChildren(), 0);
    EXPECT_EQ (c.XgetProjectViewPanel()->XgetTitle(), "New Project");
    EXPECT_TRUE (c.XgetProject()->XisModified());
    EXPECT_EQ (c.XgetProject()->XgetProjectType(), 1);
}

TEST_F (ConsoleProjectTest, side_panel_changes_lay_out_again_only_when_something_changed)
{
    auto& c = start();
    ASSERT_TRUE (c.XcreateNewProject());
    auto* library = c.XgetComponentLibraryPanel();
    auto* properties = c.XgetPropertyPanel();
    auto* panel = c.XgetProjectViewPanel();
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (250, 0, 500, 700));

    // A notice that changes nothing: no new layout (the moved panel stays moved).
    panel->setBounds (1, 2, 3, 4);
    c.XtopLevelPanelResized (library);
    c.XtopLevelPanelResized (properties);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));

    // A wider library: stored and laid out.
    library->XsetPanelWidth (300);
    EXPECT_EQ (c.XgetLeftPanelWidth(), 300);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (300, 0, 450, 700));
    EXPECT_EQ (library->getBounds(), juce::Rectangle<int> (0, 0, 300, 700));

    // Collapse and expand: 20 pixels, then the stored width again.
    library->XsetMinimised (true);
    EXPECT_EQ (c.XgetLeftPanelWidth(), 20);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (20, 0, 730, 700));
    library->XsetMinimised (false);
    EXPECT_EQ (c.XgetLeftPanelWidth(), 300);
    EXPECT_EQ (library->getBounds(), juce::Rectangle<int> (0, 0, 300, 700));

    properties->XsetMinimised (true);
    EXPECT_EQ (c.XgetRightPanelWidth(), 20);
    EXPECT_EQ (properties->getBounds(), juce::Rectangle<int> (980, 0, 20, 700));
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (300, 0, 680, 700));
    properties->XsetMinimised (false);
    EXPECT_EQ (c.XgetRightPanelWidth(), 250);

    // Any other component is not a side panel.
    panel->setBounds (1, 2, 3, 4);
    c.XtopLevelPanelResized (panel);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST_F (ConsoleProjectTest, a_new_project_from_network_devices_copies_their_cards_and_names)
{
    using namespace morixtest::fakes;
    auto processors = ScopedClassRegistration::withCreator<FakeCardBasedDSPDevice, XPhysicalDevice> (XClassKey::XDorvanDSPDevice);
    auto& c = start();
    auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists();
    ASSERT_NE (manager, nullptr);

    constexpr int ai8 = 600102, dante64 = 600126, none = 9999999;
    // A current-family processor of 16 slots with 64 analog inputs at most.
    auto addProcessor = [&] (juce::uint64 id, const juce::String& name, std::vector<int> cards, int danteCard)
    {
        auto* record = new XDorvanDeviceID();
        record->XsetDeviceID (id);
        record->XsetName (name);
        record->XsetModelName ("DORVAN_569_16S");
        for (size_t slot = 0; slot < cards.size(); ++slot)
            record->XsetSlotCardID ((int) slot, cards[slot]);
        record->XsetDanteCardID (danteCard);
        proxies.push_back (std::make_unique<FakeDorvanDSPDeviceProxy> (record));
        ASSERT_TRUE (manager->XaddDevice (id, new XDorvanDSPPhysicalDevice (proxies.back().get())));
    };
    addProcessor (0x1001, "Rack A", { ai8, none, ai8 }, dante64);
    addProcessor (0x1002, "Big Rack", std::vector<int> (24, ai8), none);   // 16 used slots: 128 inputs

    // An older-family device whose definition gives no card-based device, and a device of no family.
    auto* older = new XHalvorinDeviceID();
    older->XsetDeviceID (0x2001);
    older->XsetModelName ("OLD_HV46900");
    proxies.push_back (std::make_unique<FakeHalvorinDSPDeviceProxy> (older));
    ASSERT_TRUE (manager->XaddDevice (0x2001, new XHalvorinDSPPhysicalDevice (proxies.back().get())));
    auto* adapter = new XDeviceID();
    adapter->XsetDeviceID (0x3001);
    proxies.push_back (std::make_unique<FakeKovraDeviceProxy> (adapter));
    ASSERT_TRUE (manager->XaddDevice (0x3001, new XKovraPhysicalDevice (proxies.back().get())));

    juce::String output;
    ASSERT_TRUE (c.xnewProject ({ 0x1001, 0x9999, 0x1002, 0x2001, 0x3001 }, output));
    auto* p = c.XgetProject();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (c.XgetProjectViewPanel()->XgetTitle(), "New Project");
    EXPECT_EQ (p->XgetProjectType(), 1);
    EXPECT_TRUE (p->XgetProjectID().isNotEmpty());
    EXPECT_TRUE (p->XisModified());

    // The unknown id is skipped; the two processors are added, the big one reported.
    ASSERT_EQ (p->XgetNumChildren(), 2);
    auto* a = dynamic_cast<XDorvanBaseDevice*> (p->XgetChildren()[0]);
    auto* big = dynamic_cast<XDorvanBaseDevice*> (p->XgetChildren()[1]);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (big, nullptr);
    EXPECT_EQ (a->XgetName(), "Rack A");
    EXPECT_EQ (a->XgetMappedDeviceID(), 0x1001u);
    EXPECT_EQ (a->XgetSlotCardID (0), ai8);
    EXPECT_EQ (a->XgetSlotCardID (2), ai8);
    EXPECT_EQ (a->XgetDanteCardID(), dante64);
    EXPECT_TRUE (a->XisModified());
    // The empty slot keeps what a fresh device of the model has there.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (702105, nullptr));
    auto* fresh = dynamic_cast<XDorvanBaseDevice*> (made.get());
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (a->XgetSlotCardID (1), fresh->XgetSlotCardID (1));
    EXPECT_NE (a->XgetSlotCardID (1), ai8);
    // Slots past the model's 16 stay as they were.
    EXPECT_EQ (big->XgetSlotCardID (15), ai8);
    EXPECT_EQ (big->XgetSlotCardID (16), fresh->XgetSlotCardID (16));
    EXPECT_EQ (big->XgetMappedDeviceID(), 0x1002u);
    EXPECT_EQ (output, XgetMessageText (12) + "Big Rack" + XgetMessageText (415));
    EXPECT_EQ (XgetMessageText (415), "\" exceed its maximum number of Analog IO poitns limit\n\n");

    EXPECT_EQ (countLogged (1, "Console->xnewProject: Invalid device created! Add aborted!"), 1);
    EXPECT_EQ (countLogged (1, "Console->xnewProject: Unknown physical device type. Device NOT created!"), 1);

    // Through the network view's request the output is shown in a warning.
    answers = { 2 };
    ASSERT_TRUE (c.XcloseProject());
    boxes.clear();
    c.XgetNetworkViewPanel()->XnotifyNewProject ({ 0x1002 });
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].message, output);
    console.reset();
}
