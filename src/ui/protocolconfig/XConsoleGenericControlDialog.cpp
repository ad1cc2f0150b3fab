/*
 * Wraps the generic control screen in a scroll window with "Ok" and "Cancel", and hooks the dialog
 * into the control views. A static initialiser registers a binding function; when called, it
 * fetches the shared instance, binds it to the control and id, and returns the component to show.
 * Edits live in the screen's working copy until "Ok" applies them.
 */
#include "ui/protocolconfig/XConsoleGenericControlDialog.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XConsoleGenericControlScreen.h"
#include "ui/panelviews/XControlViewDialogs.h"

namespace
{
    XConsoleGenericControlDialog* instanceConsoleGenericControlDialog = nullptr;
}

XConsoleGenericControlDialog* XConsoleGenericControlDialog::XgetInstance()
{
    if (instanceConsoleGenericControlDialog == nullptr)
        instanceConsoleGenericControlDialog = new XConsoleGenericControlDialog();
    return instanceConsoleGenericControlDialog;
}

XConsoleGenericControlDialog* XConsoleGenericControlDialog::XgetInstanceIfExists()
{
    return instanceConsoleGenericControlDialog;
}

void XConsoleGenericControlDialog::XdeleteInstance()
{
    delete instanceConsoleGenericControlDialog;
    instanceConsoleGenericControlDialog = nullptr;
}

XConsoleGenericControlDialog::XConsoleGenericControlDialog()
    : okButton (XgetUIText (79)), cancelButton (XgetUIText (80))
{
    setName (XgetUIText (XTITLE_TEXT));
    screen = std::make_unique<XConsoleGenericControlScreen>();
    scrollWindow = std::make_unique<XScrollWindow>();
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    // Sizing comes last, because it triggers resized, which uses the screen and the scroll window.
    setSize (845, 610);
}

XConsoleGenericControlDialog::~XConsoleGenericControlDialog()
{
    for (auto* button : { &okButton, &cancelButton })
        button->removeListener (this);
    scrollWindow->setViewedComponent (nullptr, false);
    screen.reset();
    scrollWindow.reset();
}

void XConsoleGenericControlDialog::XsetControlObject (XControlBaseComponent* controlObject, XDSPGenericParameterID* id)
{
    XstoreControlObject (controlObject, id);
    screen->XsetControlObject (controlObject, id);
}

void XConsoleGenericControlDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // Applying comes before finishing, so the bound id is already up to date when the dialog
        // reports result 0.
        screen->XapplyWorkingCopy();
        XfinishDialog (0);
    }
    else if (button == &cancelButton)
    {
        // The rejected edits stay in the screen's working copy until the next binding with an id
        // overwrites them.
        XfinishDialog (1);
    }
}

void XConsoleGenericControlDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setBounds (0, 0, w - 4, h - 54);
    // Both branches give 825 at a dialog width of 849, so the screen does not jump there; the
    // initial 845 uses the fixed width.
    screen->setSize (w < 849 ? 825 : w - 24, screen->getHeight());
    // At a width of 845 the scroll window is 841 wide and the centre is 420, which puts "Ok" at x
    // 310 and "Cancel" at x 460.
    const int centre = scrollWindow->getWidth() / 2;
    okButton.setBounds (centre - 110, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    cancelButton.setBounds (centre + 40, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsoleGenericControlDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffbfc6cd));
}

// The control views open this dialog through their registry of dialogs.
namespace
{
    juce::Component* bindGenericForControlViews (XControlBaseComponent* control, XDSPGenericParameterID* id)
    {
        auto* dialog = XConsoleGenericControlDialog::XgetInstance();
        dialog->XsetControlObject (control, id);
        return dialog->XgetContent();
    }

    // The constant exists for its initialiser, which performs the registration at program start;
    // no dialog is created until the function is called.
    const bool registeredWithControlViewsConsoleGenericControlDialog = XControlViewDialogs::XregisterGenericControlDialog (&bindGenericForControlViews);
}
