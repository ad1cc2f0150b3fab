#pragma once
#include "ui/panelviews/XGUIDrawingComponent.h"
#include <array>
#include <memory>

// The view of the web element of a control panel (501316): the room kept for
// an embedded web page, with a navigation bar of up to four image buttons
// (home with the bar, then back, forward and refresh as the model's flags
// ask), each 25 x 25 pixels with its top 29 pixels above the bottom.
//
// No web engine is built in: the embedded browser exists only behind the
// process-wide switch (the settings' webItemNavigation), which nothing turns
// on, and the framework's browser is compiled out. With the switch off the
// element draws the blank picture over its inside and the text "Embedded Web
// Browser", and its buttons do nothing.
//
// Layout of the n buttons shown: free = (width - 4) - (25 n + 20 (n - 1));
// free >= 0: the first at free / 2, gaps of 20; else the first at 0, gaps of
// (width - 4 - 25 n) / (n - 1) (n >= 2), at least 0.
class XGUIDrawingWebBrowserComponent : public XGUIDrawingComponent,
                                       public juce::Button::Listener
{
public:
    enum XButtonIndex
    {
        XHOME = 0,
        XBACK = 1,
        XFORWARD = 2,
        XREFRESH = 3,
        XNUM_BUTTONS = 4
    };
    static constexpr int XBUTTON_SIZE = 25;
    static constexpr int XBUTTON_GAP = 20;
    static constexpr int XBUTTON_BOTTOM_OFFSET = 29;

    explicit XGUIDrawingWebBrowserComponent (XComponent* model);
    // Deletes the refresh, forward, back and home buttons, in that order.
    ~XGUIDrawingWebBrowserComponent() override;

    // URL emptied, flags cleared, the resizable base, the placeholder picture.
    void XobjectInitialize() override;
    // The URL, then each button made or removed as its flag changed, then the layout.
    void XobtainDataFromModel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Nothing unless the switch is on and there is a URL; no browser follows then either.
    void buttonClicked (juce::Button* button) override;

    juce::ImageButton* XgetButton (int index) const { return xbuttons[(size_t) index].get(); }
    bool XgetFlag (int index) const { return xflags[(size_t) index]; }
    const juce::String& XgetURL() const { return xurl; }
    const juce::Image& XgetPlaceholder() const { return xplaceholder; }
    // Whether the embedded browser may be used (the settings' switch).
    static bool XisBrowserEnabled();

private:
    void xsetButton (int index, bool on);

    juce::String xurl;
    std::array<bool, XNUM_BUTTONS> xflags { false, false, false, false };
    std::array<std::unique_ptr<juce::ImageButton>, XNUM_BUTTONS> xbuttons;
    juce::Image xplaceholder;
    int xplaceholderWidth = 0;
    int xplaceholderHeight = 0;
};
