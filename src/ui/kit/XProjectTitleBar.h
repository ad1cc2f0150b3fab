#pragma once
#include "ui/kit/XTitleBar.h"
#include "ui/kit/XTitleBarComboBox.h"

// The title bar of the project view: close and save buttons, the mute/unmute
// and tile/tile-resume pairs (one of each pair shown at a time), the mode label
// (design or online), the go-online toggle (only when the system found a
// network interface), the project name and the preset selector. Neither the
// buttons nor the preset selector take the keyboard focus from the editor
// below the bar (XTitleBarComboBox).
//
// Clicks report the button kinds of XTitleBarButtons.h: close 0, save 1,
// tile 4, tile-resume 5, mute 6, unmute 7, the toggle 12. Choosing a preset
// reports its item id (preset number + 1; 201 for the header item, after which
// the current preset number is 200). Presses and drags on the bar itself do
// nothing, so the project view is neither selected nor moved by it.
//
// The owner calls XsetOnlineMode (false) right after construction.
// Message thread only.
class XProjectTitleBar : public XTitleBar,
                         public juce::ComboBox::Listener
{
public:
    static constexpr int XNUM_PRESETS = 200;
    static constexpr int XHEADER_ITEM_ID = 201;

    XProjectTitleBar();
    ~XProjectTitleBar() override;

    void XsetOnlineMode (bool online);
    // Lists the presets: names[k] is preset k (0..199); an entry that is empty
    // or past the array's end has no preset. With none, the selector shows
    // "No Preset Defined"; else the header "Select Preset" and "(k+1) - name"
    // with id k+1 per preset, and the preset `current` selected. The selection
    // is reported on a later turn of the message loop.
    void XupdatePresetList (const juce::StringArray& names, int current);
    // Selects the header item (id 201), reported on a later turn of the loop.
    void XresetPresetSelection();

    void XshowButton (int kind) override;
    void XhideButton (int kind) override;
    void XshowZoomSlider() override;
    void XhideZoomSlider() override;
    void XupdateLayout() override;

    bool XisOnline() const { return online; }
    int XgetCurrentPresetNumber() const { return currentPreset; }

    // The components, for the panel and tests.
    juce::ImageButton* XgetCloseButton() const { return closeButton.get(); }
    juce::ImageButton* XgetSaveButton() const { return saveButton.get(); }
    juce::ImageButton* XgetMuteButton() const { return muteButton.get(); }
    juce::ImageButton* XgetUnmuteButton() const { return unmuteButton.get(); }
    juce::ImageButton* XgetTileButton() const { return tileButton.get(); }
    juce::ImageButton* XgetTileResumeButton() const { return tileResumeButton.get(); }
    juce::TextButton& XgetOnlineToggle() { return onlineToggle; }
    juce::Label& XgetModeLabel() { return modeLabel; }
    juce::ComboBox& XgetPresetSelector() { return presetSelector; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;

private:
    // Adds the button when it is not a child yet, and makes it visible.
    void showOwnButton (juce::Button* button);
    void removeOwnButton (juce::Button* button);
    bool isVisibleChild (juce::Button* button) const;

    std::unique_ptr<juce::ImageButton> closeButton, saveButton, muteButton, unmuteButton,
                                       tileButton, tileResumeButton;
    juce::TextButton onlineToggle;
    juce::Label modeLabel;
    XTitleBarComboBox presetSelector;
    bool online = false;
    juce::uint16 currentPreset = 1000;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectTitleBar)
};
