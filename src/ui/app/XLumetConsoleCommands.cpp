// The console's menu bar, its About command and the 3rd-party control manager command.
#include "ui/app/XLumetConsole.h"
#include "text/XLocalisedText.h"
#include "ui/app/XAboutDialog.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyControlManagerScreen.h"
#include "ui/views/XSharedViewResources.h"

// Paints the console's background and answers JUCE's questions about its menu and commands. The
// menu item holds only a command id, so choosing it goes through the command manager to perform(),
// and menuItemSelected stays empty. getAllCommands, getCommandInfo and perform handle the same two
// ids, so a new command must be added to all three.
void XLumetConsole::paint (juce::Graphics& g)
{
    g.fillAll (XgetConsoleBackgroundColour());
}

// Both flags are stored before the panels are told, so a size notice raised by XsetMinimised finds
// no changed collapsed state in XtopLevelPanelResized. The closing resized() lays out even when
// neither panel exists yet.
void XLumetConsole::XsetPanelsCollapsed (bool left, bool right)
{
    leftPanelCollapsed = left;
    rightPanelCollapsed = right;
    // The panels show their collapsed or open face to match.
    if (componentLibraryPanel != nullptr)
        componentLibraryPanel->XsetMinimised (left);
    if (propertyPanel != nullptr)
        propertyPanel->XsetMinimised (right);
    resized();
}

// --- menu bar -------------------------------------------------------------------------------

juce::StringArray XLumetConsole::getMenuBarNames()
{
    return { XgetUIText (6) };
}

juce::PopupMenu XLumetConsole::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    // Index 0 is the only menu; another index gets an empty one. The command manager must be set
    // before this runs, because the item takes its state from it.
    if (topLevelMenuIndex == 0)
        menu.addCommandItem (commandManager, XCOMMAND_ABOUT, XgetUIText (6));
    return menu;
}

// --- commands -------------------------------------------------------------------------------

juce::ApplicationCommandTarget* XLumetConsole::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void XLumetConsole::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.add (XCOMMAND_ABOUT);
    commands.add (XCOMMAND_MANAGE_3RD_PARTY_CONTROLS);
}

void XLumetConsole::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (commandID == XCOMMAND_MANAGE_3RD_PARTY_CONTROLS)
    {
        const juce::String name ("Manage Project 3rd Party Control Elements ...");
        result.setInfo (name, name, "Project", 0);
        // Reflects the project at the moment of the query, so it can be out of date by the time
        // the command runs; perform() tests the project again.
        result.setActive (project != nullptr);
        result.setTicked (false);
        return;
    }
    if (commandID != XCOMMAND_ABOUT)
        return;
    // The category reads "Abort" as it always has.
    result.setInfo ("About", "About", "Abort", 0);
    result.setActive (true);
    result.setTicked (false);
}

bool XLumetConsole::perform (const InvocationInfo& info)
{
    if (info.commandID == XCOMMAND_MANAGE_3RD_PARTY_CONTROLS)
    {
        if (project == nullptr)
            return false;
        auto* dialog = XConsole3rdPartyControlManagerDialog::XgetInstance();
        // The screen gets a plain pointer to the project open now, set before the window appears;
        // the console keeps ownership.
        dialog->XgetScreen().XsetProject (project.get());
        XlaunchDialogWindow (dialog->XgetContent(), XgetUIText (XConsole3rdPartyControlManagerDialog::XTITLE_TEXT),
                             true, false, XConsole3rdPartyControlManagerDialog::XDIALOG_KIND);
        return true;
    }
    if (info.commandID != XCOMMAND_ABOUT)
        return false;
    // Nobody listens for the About dialog's result (id 0).
    auto* dialog = XAboutDialog::XgetInstance();
    XlaunchDialogWindow (dialog->XgetContent(), XgetUIText (204), false, true, 0);
    return true;
}
