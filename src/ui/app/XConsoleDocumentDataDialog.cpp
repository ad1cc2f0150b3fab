/*
 * Lets the user edit the texts of a project and a document and writes them back only on Ok. One
 * shared instance is built at the first XgetInstance and kept until XdeleteInstance. XsetDocument
 * has to bind it before it is shown, because that call loads the editors; the screen holds the
 * edits, while the dialog does the layout, starts the commit and reports the result.
 */
#include "ui/app/XConsoleDocumentDataDialog.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleDocumentDataScreen.h"
#include "ui/kit/XScrollWindow.h"

namespace
{
    XConsoleDocumentDataDialog* instanceConsoleDocumentDataDialog = nullptr;

    constexpr int kOkConsoleDocumentDataDialog = 79;
    constexpr int kCancelConsoleDocumentDataDialog = 80;
}

XConsoleDocumentDataDialog* XConsoleDocumentDataDialog::XgetInstance()
{
    if (instanceConsoleDocumentDataDialog == nullptr)
        instanceConsoleDocumentDataDialog = new XConsoleDocumentDataDialog();
    return instanceConsoleDocumentDataDialog;
}

XConsoleDocumentDataDialog* XConsoleDocumentDataDialog::XgetInstanceIfExists()
{
    return instanceConsoleDocumentDataDialog;
}

void XConsoleDocumentDataDialog::XdeleteInstance()
{
    // The pointer is null before the destructor runs, so XgetInstanceIfExists cannot hand out a
    // half-destroyed dialog.
    delete std::exchange (instanceConsoleDocumentDataDialog, nullptr);
}

XConsoleDocumentDataDialog::XConsoleDocumentDataDialog()
    : screen (std::make_unique<XConsoleDocumentDataScreen>()),
      scrollWindow (std::make_unique<XScrollWindow>()),
      okButton (XgetUIText (kOkConsoleDocumentDataDialog)),
      cancelButton (XgetUIText (kCancelConsoleDocumentDataDialog))
{
    setName ("DocumentDataDialog");
    screen->setSize (480, 0);
    scrollWindow->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scrollWindow);
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    // Last, since it triggers resized(), which uses the screen, the scroll window and both
    // buttons.
    setSize (XWIDTH, XHEIGHT);
}

XConsoleDocumentDataDialog::~XConsoleDocumentDataDialog()
{
    okButton.removeListener (this);
    cancelButton.removeListener (this);
    // Detached while both still exist, so the scroll window is not left pointing at a freed
    // screen.
    scrollWindow->setViewedComponent (nullptr, false);
    screen.reset();
    scrollWindow.reset();
}

// The plain pointers are kept and Ok writes through them, so both objects must outlive the
// binding.
void XConsoleDocumentDataDialog::XsetDocument (XProjectContainer* boundProject, XDocumentContainer* boundDocument)
{
    project = boundProject;
    document = boundDocument;
    screen->XsetDocument (project, document);
}

void XConsoleDocumentDataDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setBounds (0, 0, w - 4, h - 54);
    // At w = 630 the screen is 606 wide. At w = 504 both branches give 480, so the width does not
    // jump there. The height belongs to the screen, which derives it from what is bound.
    screen->setSize (w < 504 ? 480 : w - 24, screen->getHeight());
    const int c = w - 4;
    okButton.setBounds (c / 2 - 110, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    cancelButton.setBounds (c / 2 + 40, h - 39, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsoleDocumentDataDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
}

void XConsoleDocumentDataDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // Committed before the dialog ends, so the texts are already stored when XOK_RESULT is
        // reported. After Cancel the edits stay in the editors until the next XsetDocument reloads
        // them.
        screen->XcommitChanges();
        XfinishDialog (XOK_RESULT);
    }
    else if (button == &cancelButton)
        XfinishDialog (XCANCEL_RESULT);
}
