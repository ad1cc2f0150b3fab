/*
 * Hosts the 3rd-party screen and its two buttons in a single dialog object that is made on first
 * use. The control views reach it through the function registered at the end, which fetches the
 * instance, binds the control and hands back the content. Edits stay in the screen until "Ok"
 * applies them; "Cancel" just finishes, and the next binding loads the screen afresh.
 */
#include "ui/protocolconfig/XConsole3rdPartyDialog.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/XConsole3rdPartyScreen.h"
#include "ui/panelviews/XControlViewDialogs.h"

namespace
{
    XConsole3rdPartyDialog* instanceConsole3rdPartyDialog = nullptr;
}

XConsole3rdPartyDialog* XConsole3rdPartyDialog::XgetInstance()
{
    if (instanceConsole3rdPartyDialog == nullptr)
        instanceConsole3rdPartyDialog = new XConsole3rdPartyDialog();
    return instanceConsole3rdPartyDialog;
}

XConsole3rdPartyDialog* XConsole3rdPartyDialog::XgetInstanceIfExists()
{
    return instanceConsole3rdPartyDialog;
}

void XConsole3rdPartyDialog::XdeleteInstance()
{
    // Deleting null is harmless, so this may be called with no dialog made; clearing the pointer
    // lets XgetInstance build a new one later.
    delete instanceConsole3rdPartyDialog;
    instanceConsole3rdPartyDialog = nullptr;
}

XConsole3rdPartyDialog::XConsole3rdPartyDialog()
    : okButton (XgetUIText (79)), cancelButton (XgetUIText (80))
{
    setName (XgetUIText (XTITLE_TEXT));
    screen = std::make_unique<XConsole3rdPartyScreen>();
    scrollWindow = std::make_unique<XScrollWindow>();
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    // Comes last because it triggers resized(), which uses both the screen and the scroll window.
    setSize (845, 610);
}

XConsole3rdPartyDialog::~XConsole3rdPartyDialog()
{
    for (auto* button : { &okButton, &cancelButton })
        button->removeListener (this);
    // Detached first, so the scroll window never points at a deleted screen.
    scrollWindow->setViewedComponent (nullptr, false);
    screen.reset();
    scrollWindow.reset();
}

void XConsole3rdPartyDialog::XsetControlObject (XControlBaseComponent* controlObject, XDSP3rdPartyParameterID* id,
                                                bool readAllowed, bool writeAllowed)
{
    control = controlObject;
    parameterId = id;
    screen->XsetControlObject (controlObject, id, readAllowed, writeAllowed);
}

void XConsole3rdPartyDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        screen->XapplyWorkingCopy();
        XfinishDialog (0);
    }
    else if (button == &cancelButton)
    {
        XfinishDialog (1);
    }
}

void XConsole3rdPartyDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setBounds (0, 0, w - 4, h - 54);
    // The two cases meet at 849 (849 - 24 = 825), so the screen never gets narrower than 825. Its
    // height is its own and is kept.
    screen->setSize (w < 849 ? 825 : w - 24, screen->getHeight());
    okButton.setBounds (w / 2 - 110, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    cancelButton.setBounds (w / 2 + 40, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsole3rdPartyDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffbfc6cd));
}

// The control views open this dialog through their registry of dialogs.
namespace
{
    juce::Component* bindThirdPartyForControlViews (XControlBaseComponent* control, XDSP3rdPartyParameterID* id,
                                                    bool firstOption, bool secondOption)
    {
        auto* dialog = XConsole3rdPartyDialog::XgetInstance();
        dialog->XsetControlObject (control, id, firstOption, secondOption);
        return dialog->XgetContent();
    }

    // The constant exists for its initialiser, which registers the function at program start; no
    // dialog is made then.
    const bool registeredWithControlViewsConsole3rdPartyDialog = XControlViewDialogs::XregisterThirdPartyControlDialog (&bindThirdPartyForControlViews);
}
