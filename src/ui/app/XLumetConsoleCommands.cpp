// The console's menu bar, its About command, the views and the exit confirmation.
#include "ui/app/XLumetConsole.h"
#include "project/XProjectContainer.h"
#include "text/XLocalisedText.h"
#include "ui/app/XAboutDialog.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XNetworkViewPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/views/XSharedViewResources.h"

void XLumetConsole::paint (juce::Graphics& g)
{
    g.fillAll (XgetConsoleBackgroundColour());
}

void XLumetConsole::XsetPanelsCollapsed (bool left, bool right)
{
    leftPanelCollapsed = left;
    rightPanelCollapsed = right;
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
}

void XLumetConsole::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (commandID != XCOMMAND_ABOUT)
        return;
    // The category reads "Abort" as it always has.
    result.setInfo ("About", "About", "Abort", 0);
    result.setActive (true);
    result.setTicked (false);
}

bool XLumetConsole::perform (const InvocationInfo& info)
{
    if (info.commandID != XCOMMAND_ABOUT)
        return false;
    // Nobody listens for the About dialog's result (id 0).
    auto* dialog = XAboutDialog::XgetInstance();
    XlaunchDialogWindow (dialog->XgetContent(), XgetUIText (204), false, true, 0);
    return true;
}

// --- listeners ------------------------------------------------------------------------------

void XLumetConsole::buttonClicked (juce::Button* button)
{
    // The project view comes with the project commands; the click leaves no
    // component holding the keyboard focus.
    if (button != projectViewButton.get())
        return;
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
}

void XLumetConsole::XmodalDialogResultCallback (int, int)
{
}

void XLumetConsole::XtopLevelPanelResized (juce::Component*)
{
    resized();
}

// --- views and exit -------------------------------------------------------------------------

void XLumetConsole::XshowNetworkView()
{
    viewMode = 0;
    if (networkViewPanel != nullptr)
        networkViewPanel->setVisible (true);
    if (componentLibraryPanel != nullptr)
        componentLibraryPanel->setVisible (false);
    if (propertyPanel != nullptr)
        propertyPanel->setVisible (false);

    const bool withProject = project != nullptr;
    if (projectViewButton != nullptr)
    {
        projectViewButton->setVisible (withProject);
        projectViewButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd3d3d3));
        projectViewButton->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff555555));
    }
    if (statusLabel != nullptr)
        statusLabel->setVisible (withProject);
}

bool XLumetConsole::XexitApplication()
{
    // Closing a project (with its save question and the online refusal) comes
    // with the project commands; without a project the quit goes on.
    if (shutdownLabel != nullptr)
        removeChildComponent (shutdownLabel.get());
    shutdownLabel = std::make_unique<juce::Label> ("Shutdown", XgetMessageText (21));
    shutdownLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0x99000000));
    shutdownLabel->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    shutdownLabel->setFont (juce::Font (30.0f));
    shutdownLabel->setJustificationType (juce::Justification::centred);
    shutdownLabel->setBounds (getLocalBounds());
    addAndMakeVisible (*shutdownLabel);
    shutdownLabel->toFront (false);
    return true;
}
