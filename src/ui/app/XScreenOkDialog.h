#pragma once
#include "ui/app/XBaseDialog.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include <memory>

// A dialog made of one screen in a scroll window (vertical bar when needed,
// never a horizontal one) above a single "Ok". For a content of w x h the
// scroll window gets w x (h - 50), the screen the width w through its
// XsetLayoutWidth, and Ok sits at ((w - 70) / 2, h - 40). Ok ends the dialog
// with XgetOkResult(). The screen and the scroll window are made with the
// dialog and deleted with it. Message thread only.
template <class Screen>
class XScreenOkDialog : public juce::Component,
                        public XBaseDialog,
                        private juce::Button::Listener
{
public:
    XScreenOkDialog (const juce::String& name, int width, int height)
        : screen (std::make_unique<Screen>()),
          scrollWindow (std::make_unique<XScrollWindow>()),
          okButton (XgetUIText (79))
    {
        setName (name);
        scrollWindow->XshowVerticalScrollBarOnly();
        scrollWindow->setViewedComponent (screen.get(), false);
        addAndMakeVisible (*scrollWindow);
        okButton.addListener (this);
        addAndMakeVisible (okButton);
        setSize (width, height);
    }

    ~XScreenOkDialog() override { scrollWindow->setViewedComponent (nullptr, false); }

    Screen* XgetScreen() const { return screen.get(); }
    XScrollWindow* XgetScrollWindow() const { return scrollWindow.get(); }
    juce::TextButton& XgetOkButton() { return okButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override
    {
        const int w = getWidth();
        const int h = getHeight();
        scrollWindow->setSize (w, h - 50);
        screen->XsetLayoutWidth (w);
        okButton.setBounds ((w - XBUTTON_WIDTH) / 2, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (XBACKGROUND_COLOUR)); }

protected:
    // The result Ok ends the dialog with.
    virtual int XgetOkResult() const { return 0; }

private:
    void buttonClicked (juce::Button*) override { XfinishDialog (XgetOkResult()); }

    std::unique_ptr<Screen> screen;
    std::unique_ptr<XScrollWindow> scrollWindow;
    juce::TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE (XScreenOkDialog)
};
