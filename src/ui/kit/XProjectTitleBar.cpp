/*
 * Builds, lays out and paints the project view's title bar and turns clicks and preset choices
 * into XTitleBarListener calls. The buttons live as long as the bar, but apart from the close
 * button they become children only through XshowButton; the layout goes by that parent and
 * visibility state. Preset selections arrive asynchronously in comboBoxChanged, which compares
 * them with currentPreset to decide whether they are news. Whatever changes the selection must
 * therefore set currentPreset with that later callback in mind.
 */
#include "ui/kit/XProjectTitleBar.h"
#include "core/app/XSystemSettings.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XModeBarParts.h"

namespace
{
    std::unique_ptr<juce::ImageButton> makeButton (int kind, int tooltipTextId, juce::Button::Listener* listener)
    {
        return XTitleBarButtons::XcreateImageButton (XTitleBarButtons::XloadImage (kind), 25, listener, tooltipTextId);
    }
}

XProjectTitleBar::XProjectTitleBar()
{
    closeButton = makeButton (0, 20, this);
    saveButton = makeButton (1, 17, this);
    muteButton = makeButton (6, 18, this);
    unmuteButton = makeButton (7, 19, this);
    tileButton = makeButton (4, 21, this);
    tileResumeButton = makeButton (5, 22, this);
    // Only the close button becomes a child here; the other image buttons stay without a parent
    // until XshowButton adds them.
    if (closeButton != nullptr)
        addAndMakeVisible (*closeButton);

    presetSelector.addItem (XgetUIText (316), XHEADER_ITEM_ID);
    presetSelector.setSelectedId (XHEADER_ITEM_ID, juce::sendNotificationAsync);
    // 1000 matches no item, so the pending callback for the header passes the test in
    // comboBoxChanged (201 against 1001), sets the preset to 200 and reports 201.
    currentPreset = 1000;
    presetSelector.addListener (this);
    addAndMakeVisible (presetSelector);

    XModeBarParts::XsetUpModeLabel (modeLabel, XgetUIText (312));
    addAndMakeVisible (modeLabel);

    onlineToggle.addListener (this);
    XTitleBarButtons::XkeepKeyboardFocusAway (onlineToggle);
    addChildComponent (onlineToggle);
    onlineToggle.setVisible (! XSystemSettings::XgetSystemSettings().noNetwork.load());
}

XProjectTitleBar::~XProjectTitleBar()
{
    // The selector is a member and outlives this destructor body, so the bar takes itself off its
    // list first.
    presetSelector.removeListener (this);
}

void XProjectTitleBar::XsetOnlineMode (bool isOnline)
{
    online = isOnline;
    XModeBarParts::XapplyMode (online, modeLabel, XgetUIText (online ? 313 : 312),
                               onlineToggle, XgetUIText (online ? 175 : 174),
                               XgetDeviceMessageText (online ? 12 : 11));
    repaint();
}

void XProjectTitleBar::XupdatePresetList (const juce::StringArray& names, int current)
{
    // The bar does not listen while the list is cleared and refilled, so no half-built state
    // reaches comboBoxChanged. The final selection is announced asynchronously, by which time the
    // bar is listening again.
    presetSelector.removeListener (this);
    presetSelector.clear (juce::dontSendNotification);

    bool anyName = false;
    for (int k = 0; k < XNUM_PRESETS && k < names.size(); ++k)
        anyName = anyName || names[k].isNotEmpty();

    int selectedId = XHEADER_ITEM_ID;
    if (! anyName)
    {
        const auto header = XgetUIText (316);
        if (header.isNotEmpty())
            presetSelector.addItem (header, XHEADER_ITEM_ID);
        // As in the constructor, 1000 lets the coming callback through, so the listeners hear 201
        // and the number settles at 200.
        currentPreset = 1000;
    }
    else
    {
        const auto header = XgetUIText (317);
        if (header.isNotEmpty())
            presetSelector.addItem (header, XHEADER_ITEM_ID);
        // Items keep their preset number as id even when empty names are skipped: with names "A",
        // "" and "C" the ids are 1 and 3.
        for (int k = 1; k <= XNUM_PRESETS && k <= names.size(); ++k)
            if (names[k - 1].isNotEmpty())
                presetSelector.addItem ("(" + juce::String (k) + ") - " + names[k - 1], k);
        selectedId = current + 1;
        // Set to match the selection: for current 4 the callback brings id 5, which equals 4 + 1,
        // so comboBoxChanged returns without reporting. A current of 200 gives id 201, the header.
        currentPreset = (juce::uint16) current;
    }
    presetSelector.setSelectedId (selectedId, juce::sendNotificationAsync);
    presetSelector.addListener (this);
    repaint();
}

void XProjectTitleBar::XresetPresetSelection()
{
    // currentPreset is left alone on purpose of the callback: with preset 4 active, 201 differs
    // from 5, so the change is taken over and reported.
    presetSelector.setSelectedId (XHEADER_ITEM_ID, juce::sendNotificationAsync);
}

void XProjectTitleBar::comboBoxChanged (juce::ComboBox* comboBox)
{
    if (comboBox != &presetSelector)
        return;
    // Ids are one above preset numbers. Choosing id 8 while preset 4 is active stores 7 and
    // reports 8; an id that matches the stored number is an echo of a selection made in code and
    // stops here.
    const int selected = presetSelector.getSelectedId();
    if (selected == (int) currentPreset + 1)
        return;
    currentPreset = (juce::uint16) (selected - 1);
    repaint();   // the active-preset text beside the list is the bar's own painting
    XcallListeners ([selected] (XTitleBarListener& l) { l.XtitleBarPresetSelected (selected); });
}

bool XProjectTitleBar::isVisibleChild (juce::Button* button) const
{
    // Both tests are needed: a button taken out by removeOwnButton keeps its visible flag but has
    // no parent.
    return button != nullptr && button->getParentComponent() == this && button->isVisible();
}

void XProjectTitleBar::showOwnButton (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button->getParentComponent() != this)
        addAndMakeVisible (*button);
    else
        button->setVisible (true);
}

void XProjectTitleBar::removeOwnButton (juce::Button* button)
{
    // This only detaches the button; the bar still owns it, so showOwnButton can add it again.
    if (button != nullptr && button->getParentComponent() == this)
        removeChildComponent (button);
}

void XProjectTitleBar::XshowButton (int kind)
{
    switch (kind)
    {
        case 1: showOwnButton (saveButton.get()); break;
        // The partner is removed first, so that at most one button of a pair is a child. The
        // layout relies on this, since both have the same place.
        case 4: removeOwnButton (tileResumeButton.get()); showOwnButton (tileButton.get()); break;
        case 5: removeOwnButton (tileButton.get()); showOwnButton (tileResumeButton.get()); break;
        case 6: removeOwnButton (unmuteButton.get()); showOwnButton (muteButton.get()); break;
        case 7: removeOwnButton (muteButton.get()); showOwnButton (unmuteButton.get()); break;
        // Kind 0 also ends here, so the close button cannot be switched through these methods.
        default: return;
    }
    XupdateLayout();
}

void XProjectTitleBar::XhideButton (int kind)
{
    switch (kind)
    {
        case 1: removeOwnButton (saveButton.get()); break;
        case 4: removeOwnButton (tileButton.get()); break;
        case 5: removeOwnButton (tileResumeButton.get()); break;
        case 6: removeOwnButton (muteButton.get()); break;
        case 7: removeOwnButton (unmuteButton.get()); break;
        default: break;
    }
    XupdateLayout();
}

void XProjectTitleBar::XshowZoomSlider()
{
    // The base class goes first because XupdateLayout asks XisZoomSliderShown before placing the
    // slider; the repaint is for the caption that paint draws beside it.
    XTitleBar::XshowZoomSlider();
    XupdateLayout();
    repaint();
}

void XProjectTitleBar::XhideZoomSlider()
{
    XTitleBar::XhideZoomSlider();
    XupdateLayout();
    repaint();
}

void XProjectTitleBar::XupdateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    const int m = XModeBarParts::XmarginOf (w);

    if (closeButton != nullptr)
        closeButton->setBounds (w - 17, 2, 15, 15);
    // x is the left edge of the space already taken, and moves only for buttons that are shown. In
    // a bar 1000 wide it starts at 981; save goes to 956 and tile to 931, or tile to 956 when save
    // is hidden.
    int x = w - 19;
    if (isVisibleChild (saveButton.get()))
    {
        x -= 25;
        saveButton->setBounds (x, 2, 25, 25);
    }
    if (isVisibleChild (tileButton.get()))
    {
        x -= 25;
        tileButton->setBounds (x, 2, 25, 25);
    }
    if (isVisibleChild (tileResumeButton.get()))
        tileResumeButton->setBounds (x - 25, 2, 25, 25);

    // Starts 5 pixels right of the centred toggle: at width 1000 the toggle spans 440 to 560 and
    // the speaker starts at 565. Mute and unmute share the place, so swapping them moves nothing.
    const juce::Rectangle<int> speaker ((w + 120) / 2 + 5, 5, 20, 20);
    if (muteButton != nullptr)
        muteButton->setBounds (speaker);
    if (unmuteButton != nullptr)
        unmuteButton->setBounds (speaker);

    onlineToggle.setBounds ((w - 120) / 2, (h - 20) / 2, 120, 20);
    presetSelector.setBounds (w - m - 160, (h - 20) / 2, 150, 20);
    modeLabel.setBounds (10, 5, m - 20, h - 10);

    if (auto* slider = XgetZoomSlider(); slider != nullptr && XisZoomSliderShown())
        slider->setBounds (XModeBarParts::XzoomSliderBounds (w));
}

void XProjectTitleBar::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int m = XModeBarParts::XmarginOf (w);
    const auto textColour = juce::Colour (0xff555555);

    g.fillAll (XgetBackgroundColour());
    XModeBarParts::XpaintModeBand (g, w, h, online);

    g.setFont (XModeBarParts::XtextFont());
    g.setColour (juce::Colour (0xff808080));
    g.drawFittedText (XgetUIText (298), XModeBarParts::XprojectCaptionBounds (w), juce::Justification::centredRight, 1,
                      XModeBarParts::XPROJECT_CAPTION_MINIMUM_SCALE);

    auto title = XgetTitle();
    if (XSystemSettings::XgetSystemSettings().superUser.load())
        title << " (Super User Mode)";
    g.setColour (textColour);
    g.drawText (title, m + 60, 2, juce::jmax (0, (w - m - 130) / 2 - 50), 25, juce::Justification::centredLeft, true);

    // 200 is the number left by the header item, so it selects the other text. The width makes the
    // text end at w - m - 170, 10 pixels before the selector; jmax keeps it from going negative in
    // a narrow bar.
    g.drawText (XgetUIText (currentPreset == 200 ? 315 : 314),
                (w + 120) / 2, (h - 20) / 2, juce::jmax (0, (w - 120) / 2 - m - 170), 20,
                juce::Justification::centredRight, true);

    if (XisZoomSliderShown())
        XModeBarParts::XpaintZoomCaption (g, w);
}

void XProjectTitleBar::buttonClicked (juce::Button* button)
{
    const std::pair<juce::Button*, int> indices[] = {
        { closeButton.get(), 0 }, { saveButton.get(), 1 }, { tileButton.get(), 4 },
        { tileResumeButton.get(), 5 }, { muteButton.get(), 6 }, { unmuteButton.get(), 7 },
        { &onlineToggle, XTitleBarButtons::XTOGGLE_INDEX },
    };
    for (const auto& [own, index] : indices)
    {
        // A button that was never created is null in the table, so a null argument must not be
        // allowed to match it.
        if (button != nullptr && button == own)
        {
            // A plain copy, because before C++20 a lambda cannot capture a structured binding.
            const int reported = index;
            XcallListeners ([reported] (XTitleBarListener& l) { l.XtitleButtonActionHandler (reported); });
            return;
        }
    }
    XTitleBar::buttonClicked (button);
}
