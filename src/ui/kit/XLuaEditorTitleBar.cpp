/*
 * Lays out and paints the bar and turns its button clicks into index numbers for the listeners.
 * The testing flag set by XsetOnlineMode drives both the colours of the child components and the
 * band that paint draws, so a change of mode ends in a repaint. The save button is owned
 * throughout but is a child of the bar only while shown, and the layout relies on that. Showing or
 * hiding a part is followed by XupdateLayout, because positions are computed there.
 */
#include "ui/kit/XLuaEditorTitleBar.h"
#include "core/app/XSystemSettings.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XModeBarParts.h"

XLuaEditorTitleBar::XLuaEditorTitleBar()
{
    closeButton = XTitleBarButtons::XcreateImageButton (XTitleBarButtons::XloadImage (0), 25, this, 20);
    saveButton = XTitleBarButtons::XcreateImageButton (XTitleBarButtons::XloadImage (1), 25, this, 17);
    // The save button is left without a place in the bar here; XshowButton adds it on demand.
    if (closeButton != nullptr)
        addAndMakeVisible (*closeButton);

    XModeBarParts::XsetUpModeLabel (modeLabel, "Testing Driver");
    addAndMakeVisible (modeLabel);

    testingToggle.addListener (this);
    XTitleBarButtons::XkeepKeyboardFocusAway (testingToggle);
    addChildComponent (testingToggle);
    testingToggle.setVisible (! XSystemSettings::XgetSystemSettings().noNetwork.load());

    // Comes last because it needs the label and toggle set up: it replaces the initial label text
    // and gives both their colours for the mode that is off.
    XsetOnlineMode (false);
}

XLuaEditorTitleBar::~XLuaEditorTitleBar() = default;

void XLuaEditorTitleBar::XsetOnlineMode (bool isTesting)
{
    testing = isTesting;
    XModeBarParts::XapplyMode (testing, modeLabel, XgetUIText (testing ? 922 : 923),
                               testingToggle, XgetUIText (testing ? 921 : 920),
                               XgetDeviceMessageText (testing ? 215 : 216));
    repaint();
}

void XLuaEditorTitleBar::XshowButton (int kind)
{
    if (kind == 1 && saveButton != nullptr)
    {
        // After XhideButton the button has no parent and must be added again; if it is still a
        // child, making it visible is enough. Kinds other than 1 just refresh the layout.
        if (saveButton->getParentComponent() != this)
            addAndMakeVisible (*saveButton);
        else
            saveButton->setVisible (true);
    }
    XupdateLayout();
}

void XLuaEditorTitleBar::XhideButton (int kind)
{
    // Removing the child does not delete it: the unique_ptr keeps the button for the next
    // XshowButton.
    if (kind == 1 && saveButton != nullptr && saveButton->getParentComponent() == this)
        removeChildComponent (saveButton.get());
    XupdateLayout();
}

void XLuaEditorTitleBar::XshowZoomSlider()
{
    // The base class goes first, since the layout then asks it for the slider. The repaint is
    // needed for the zoom caption, which paint draws itself.
    XTitleBar::XshowZoomSlider();
    XupdateLayout();
    repaint();
}

void XLuaEditorTitleBar::XhideZoomSlider()
{
    XTitleBar::XhideZoomSlider();
    XupdateLayout();
    repaint();
}

void XLuaEditorTitleBar::XupdateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    // For a width of 1000 the margin is 180: the label spans 10 to 170, the toggle starts at 440,
    // the save button covers 956 to 981 and the close button starts at 983.
    const int m = XModeBarParts::XmarginOf (w);
    if (closeButton != nullptr)
        closeButton->setBounds (w - 17, 2, 15, 15);
    if (saveButton != nullptr && saveButton->getParentComponent() == this && saveButton->isVisible())
        saveButton->setBounds (w - 44, 2, 25, 25);
    testingToggle.setBounds ((w - 120) / 2, (h - 20) / 2, 120, 20);
    modeLabel.setBounds (10, 5, m - 20, h - 10);
    if (auto* slider = XgetZoomSlider())
        slider->setBounds (XModeBarParts::XzoomSliderBounds (w));
}

void XLuaEditorTitleBar::paint (juce::Graphics& g)
{
    g.fillAll (XgetBackgroundColour());
    XModeBarParts::XpaintModeBand (g, getWidth(), getHeight(), testing);
    if (XisZoomSliderShown())
        XModeBarParts::XpaintZoomCaption (g, getWidth());
}

void XLuaEditorTitleBar::buttonClicked (juce::Button* button)
{
    int index = -1;
    // The null test matters because an image button that could not be made is null too, and a null
    // argument would otherwise match it.
    if (button != nullptr && button == closeButton.get())
        index = 0;
    else if (button != nullptr && button == saveButton.get())
        index = 1;
    else if (button == &testingToggle)
        index = XTitleBarButtons::XTOGGLE_INDEX;

    if (index < 0)
    {
        XTitleBar::buttonClicked (button);
        return;
    }
    XcallListeners ([index] (XTitleBarListener& l) { l.XtitleButtonActionHandler (index); });
}
