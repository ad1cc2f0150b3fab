// The console's command that opens the project's 3rd-party control manager.
#include "ConsoleProjectFixture.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/protocolconfig/XConsole3rdPartyControlConfigDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerScreen.h"

namespace lumetconsolecontrolmanagercommandtest
{

using namespace consoletest;

namespace
{
    // Keeps the notices as (kind, result) pairs in the order they arrive, so one comparison at the
    // end checks both their number and their values.
    struct Results : XModalDialogResultListener
    {
        std::vector<std::pair<int, int>> seen;
        void XmodalDialogResultCallback (int kind, int result) override { seen.emplace_back (kind, result); }
    };
}

TEST_F (ConsoleProjectTest, the_control_manager_command_needs_a_project_and_opens_the_manager_on_it)
{
    auto& c = start();
    juce::ApplicationCommandManager commands;
    c.XsetCommandManager (&commands);
    commands.registerAllCommandsForTarget (&c);
    // With a first target set, JUCE does not search from the focused component, so the lookup
    // gives the same result whatever has the keyboard focus.
    commands.setFirstCommandTarget (&c);
    const int id = XLumetConsole::XCOMMAND_MANAGE_3RD_PARTY_CONTROLS;
    ASSERT_EQ (id, 0x2023);

    const auto* registered = commands.getCommandForID (id);
    ASSERT_NE (registered, nullptr);
    EXPECT_EQ (registered->shortName, "Manage Project 3rd Party Control Elements ...");

    // No project: disabled, and invoking does nothing.
    juce::ApplicationCommandInfo info (id);
    // The flags are asked of the console itself: the manager's registered entry is a copy taken at
    // registration and does not follow the project being opened.
    c.getCommandInfo (id, info);
    EXPECT_NE (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    // Passing false runs the command inside the call, so its effect can be checked at once without
    // running the message loop.
    EXPECT_FALSE (commands.invokeDirectly (id, false));
    EXPECT_EQ (XConsole3rdPartyControlManagerDialog::XgetInstanceIfExists(), nullptr);

    ASSERT_TRUE (c.XcreateNewProject());
    c.getCommandInfo (id, info);
    EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);

    Results results;
    XaddModalDialogResultListener (&results);
    ASSERT_TRUE (commands.invokeDirectly (id, false));
    auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (window, nullptr);
    auto* dialog = XConsole3rdPartyControlManagerDialog::XgetInstanceIfExists();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (window->getName(), XgetUIText (545));
    EXPECT_EQ (window->getContentComponent(), dialog->XgetContent());
    EXPECT_TRUE (window->isResizable());
    EXPECT_EQ (dialog->XgetScreen().XgetProject(), c.XgetProject());
    EXPECT_EQ (dialog->XgetScreen().XgetNoteText(), XgetMessageText (184));

    // Escape does not close it; Ok ends it with 1, told with kind 8.
    static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // A modal state ends asynchronously in JUCE, so the loop runs briefly to let a wrongly
    // accepted Escape take effect before the check.
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), window);
    // triggerClick posts the click, so nothing has closed yet when it returns; the wait below
    // delivers it.
    dialog->okButton.triggerClick();
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000));
    // The listener is a local, so it has to be off the list before the test ends.
    XremoveModalDialogResultListener (&results);
    // A single pair also shows that the Escape press sent no notice.
    EXPECT_EQ (results.seen, (std::vector<std::pair<int, int>> { { 8, 1 } }));

    // The console's clean-up of the dialog singletons takes the manager and the naming dialog too.
    XConsole3rdPartyControlConfigDialog::XgetInstance();
    XdestroyAllDialogs();
    EXPECT_EQ (XConsole3rdPartyControlManagerDialog::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XConsole3rdPartyControlConfigDialog::XgetInstanceIfExists(), nullptr);
}

} // namespace lumetconsolecontrolmanagercommandtest
