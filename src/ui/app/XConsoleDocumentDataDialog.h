#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsoleDocumentDataScreen;
class XDocumentContainer;
class XProjectContainer;
class XScrollWindow;

// "Project Information": the project information screen in a scroll window
// above "Ok" and "Cancel". A document editor's title block opens it with its
// project and, when the edited container is a document container, that
// container:
//
//     auto* d = XConsoleDocumentDataDialog::XgetInstance();
//     d->XsetDocument (project, dynamic_cast<XDocumentContainer*> (container));
//     XlaunchDialogWindow (d->XgetContent(), XgetUIText (105), false, true, myId);
//
// "Ok" writes the changed texts back and ends with 1; "Cancel" ends with 0
// and changes nothing. Made 630 x 490. For a content of w x h: the scroll
// window (0, 0, w - 4, h - 54), the screen 480 wide below w = 504, else
// w - 24; with c = w - 4, Ok at (c / 2 - 110, h - 39), Cancel at
// (c / 2 + 40, h - 39). The dialog owns its screen and scroll window.
// Message thread only.
class XConsoleDocumentDataDialog : public juce::Component,
                                   public XBaseDialog,
                                   private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 630;
    static constexpr int XHEIGHT = 490;
    static constexpr int XOK_RESULT = 1;
    static constexpr int XCANCEL_RESULT = 0;

    static XConsoleDocumentDataDialog* XgetInstance();
    static XConsoleDocumentDataDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsoleDocumentDataDialog();
    ~XConsoleDocumentDataDialog() override;

    // Remembers both (either may be null) and binds the screen to them.
    void XsetDocument (XProjectContainer* project, XDocumentContainer* document);

    XProjectContainer* XgetProject() const { return project; }
    XDocumentContainer* XgetDocument() const { return document; }
    XConsoleDocumentDataScreen* XgetScreen() const { return screen.get(); }
    XScrollWindow* XgetScrollWindow() const { return scrollWindow.get(); }
    juce::TextButton& XgetOkButton() { return okButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;

    XProjectContainer* project = nullptr;     // not owned
    XDocumentContainer* document = nullptr;   // not owned
    std::unique_ptr<XConsoleDocumentDataScreen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;
    juce::TextButton okButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDocumentDataDialog)
};
