/*
 * Runs the protocol builder as one dialog with three pages, of which one is visible at a time.
 * Events from the list screen arrive in XdialogScreenResult, which sets the working definition and
 * its flags and then calls XshowPage; that leaves the old page, enters the new one and hands those
 * fields to the detail screen. The fields therefore have to be set before the page is switched.
 * The buttons end the dialog with 1 or 0.
 */
#include "ui/protocolconfig/builder/XConsole3rdPartyBuilderDialog.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolListScreen.h"

namespace
{
    XConsole3rdPartyBuilderDialog* instance = nullptr;
}

XConsole3rdPartyBuilderDialog* XConsole3rdPartyBuilderDialog::XgetInstance()
{
    // Created on first use without any locking, so calls must come from one thread.
    if (instance == nullptr)
        instance = new XConsole3rdPartyBuilderDialog();
    return instance;
}

XConsole3rdPartyBuilderDialog* XConsole3rdPartyBuilderDialog::XgetInstanceIfExists()
{
    return instance;
}

void XConsole3rdPartyBuilderDialog::XdeleteInstance()
{
    // Clearing the pointer lets the next XgetInstance build a new dialog; pointers fetched earlier
    // are invalid from here on. Without an instance this does nothing.
    delete instance;
    instance = nullptr;
}

XConsole3rdPartyBuilderDialog::XConsole3rdPartyBuilderDialog()
    : closeButton (XgetUIText (219)), saveButton (XgetUIText (937)), cancelButton (XgetUIText (80))
{
    setName (XgetUIText (XTITLE_TEXT));
    listScreen = std::make_unique<XConsole3rdPartyProtocolListScreen>();
    listWindow = std::make_unique<XScrollWindow>();
    deviceScreen = std::make_unique<XConsole3rdPartyDeviceListScreen>();
    deviceWindow = std::make_unique<XScrollWindow>();
    detailScreen = std::make_unique<XConsole3rdPartyProtocolDetailScreen>();
    detailWindow = std::make_unique<XScrollWindow>();

    // The false keeps the windows from owning the screens, which belong to the dialog's own smart
    // pointers and would otherwise be deleted twice.
    listWindow->setViewedComponent (listScreen.get(), false);
    deviceWindow->setViewedComponent (deviceScreen.get(), false);
    detailWindow->setViewedComponent (detailScreen.get(), false);
    // Added hidden; XshowPage makes the window and buttons of the current page visible.
    for (auto* window : { listWindow.get(), deviceWindow.get(), detailWindow.get() })
        addChildComponent (window);
    listScreen->XaddScreenListener (this);

    for (auto* button : { &closeButton, &saveButton, &cancelButton })
    {
        button->addListener (this);
        addChildComponent (button);
    }
    setSize (XWIDTH, XHEIGHT);
    // Comes last because XshowPage first leaves a page and then reloads the list, so screens,
    // windows and buttons must already exist.
    XshowPage (protocolListPage);
}

XConsole3rdPartyBuilderDialog::~XConsole3rdPartyBuilderDialog()
{
    listScreen->XremoveScreenListener (this);
    for (auto* button : { &closeButton, &saveButton, &cancelButton })
        button->removeListener (this);
    // Each screen goes before the window that shows it, and the listener is removed while the list
    // screen still exists.
    listScreen.reset();
    listWindow.reset();
    deviceScreen.reset();
    deviceWindow.reset();
    detailScreen.reset();
    detailWindow.reset();
}

XScrollWindow& XConsole3rdPartyBuilderDialog::XgetScrollWindow (int forPage)
{
    // Any other page number means the detail page, matching the default branches of leavePage and
    // XshowPage.
    return forPage == protocolListPage ? *listWindow : forPage == deviceListPage ? *deviceWindow : *detailWindow;
}

void XConsole3rdPartyBuilderDialog::XdialogScreenResult (int event)
{
    switch (event)
    {
        case 3:
        case 4:
            // Only the pointer is dropped here; the definition is not deleted.
            workingDefinition = nullptr;
            copy = uniqueName = false;
            XshowPage (protocolListPage);
            break;
        case 5:
            // The selection is read before XshowPage, because leaving the list page clears the
            // list screen. This event opens the protocol for viewing, with editing off.
            workingDefinition = listScreen->XgetSelectedProtocol();
            copy = true;
            uniqueName = false;
            editable = false;
            XshowPage (protocolDetailPage);
            break;
        case 6:
            workingDefinition = listScreen->XgetSelectedProtocol();
            copy = true;
            editable = true;
            // A unique name is asked for only when a protocol that is not custom is edited; the
            // null test covers an empty selection.
            uniqueName = workingDefinition != nullptr && ! workingDefinition->XisCustom();
            XshowPage (protocolDetailPage);
            break;
        case 7:
        {
            // The detail page takes this one over.
            auto* created = new XGenericProtocolDefinition();
            created->XsetCustom (true);
            // One above the highest custom ID, so a highest of 7 gives 8.
            created->XsetID ((int) (XGenericProtocolDefinition::XgetHighestCustomID() + 1));
            workingDefinition = created;
            copy = false;
            uniqueName = true;
            editable = true;
            XshowPage (protocolDetailPage);
            break;
        }
        default:
            break;
    }
}

// Works on the page still stored in page, so it has to run before that member changes.
void XConsole3rdPartyBuilderDialog::leavePage()
{
    switch (page)
    {
        case protocolListPage:
            listWindow->setVisible (false);
            listScreen->XclearProtocols();
            closeButton.setVisible (false);
            break;
        case deviceListPage:
            deviceWindow->setVisible (false);
            closeButton.setVisible (false);
            break;
        default:
            detailWindow->setVisible (false);
            detailScreen->XclearScreen();
            saveButton.setVisible (false);
            cancelButton.setVisible (false);
            break;
    }
}

// Showing the current page again is a full leave and enter, which also reloads its content.
void XConsole3rdPartyBuilderDialog::XshowPage (int newPage)
{
    leavePage();
    page = newPage;
    switch (page)
    {
        case protocolListPage:
            listWindow->setVisible (true);
            listScreen->XreloadProtocols();
            closeButton.setVisible (true);
            break;
        case deviceListPage:
            deviceWindow->setVisible (true);
            closeButton.setVisible (true);
            break;
        default:
            detailWindow->setVisible (true);
            detailScreen->XsetProtocol (workingDefinition, editable, copy, uniqueName);
            saveButton.setVisible (true);
            cancelButton.setVisible (true);
            break;
    }
    // The button positions depend on the page, so the layout is redone after each switch.
    resized();
}

void XConsole3rdPartyBuilderDialog::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        XfinishDialog (1);
    else if (button == &cancelButton)
        XfinishDialog (0);
    else if (button == &saveButton)
    {
        // A save that fails leaves the dialog open, so the user can correct the input and try
        // again.
        if (detailScreen == nullptr)
            XfinishDialog (0);
        else if (detailScreen->XsaveProtocol())
            XfinishDialog (1);
    }
}

void XConsole3rdPartyBuilderDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The windows keep their position and leave 54 pixels of height, where the buttons sit 39
    // above the bottom edge. The list screen is 20 smaller than its window both ways.
    for (auto* window : { listWindow.get(), deviceWindow.get(), detailWindow.get() })
        if (window != nullptr)
            window->setBounds (window->getX(), window->getY(), w - 4, h - 54);
    if (listScreen != nullptr)
        listScreen->setSize (w - 24, h - 74);
    if (page == protocolDetailPage)
    {
        // With a width of 604 the middle is 300: Save spans 200 to 270 and Cancel 330 to 400,
        // while the single Close button spans 265 to 335.
        saveButton.setBounds ((w - 4) / 2 - 100, h - 39, 70, 30);
        cancelButton.setBounds ((w - 4) / 2 + 30, h - 39, 70, 30);
    }
    else
        closeButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsole3rdPartyBuilderDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XSCREEN_BACKGROUND));
}
