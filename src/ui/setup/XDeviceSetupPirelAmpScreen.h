#pragma once
#include "ui/setup/XDeviceSetupScreen.h"
#include <array>

class XDorvanDraskIOPhysicalDevice;

// The "Amp Config" tab of a four-channel amplifier built on the wall-panel
// I/O platform ("PIREL-AMP"). Three framed sections:
//
//   section          top   frame   holds
//   "Microphone"     10    80      the microphone name, its PoE power state
//   "Loudspeakers"   100   320     four channel rows (name, output state,
//                                  test tone button), the test tone and volume
//   "Speaker Test"   430   55      the all-speakers test button
//
// Binding an amplifier reads its settings (remote command 44 while online)
// and reads them again once a second while the tab shows and no name is
// being edited. Every change goes to the device at once, one segment under
// "/CPU/PIREL-AMP/" through the device's control connection: the names with
// SetStr (after "Apply", and only when 1 to 32 characters long), the channel
// tests, the test tone, the volume (one message per slider step) and the
// all-speakers test with Set. Clicks need the amplifier online; a combo-box
// or slider change while it is offline goes back to the stored value.
//
// Message thread only.
class XDeviceSetupPirelAmpScreen : public XDeviceSetupScreen,
                                   private juce::TextEditor::Listener,
                                   private juce::ComboBox::Listener,
                                   private juce::Slider::Listener,
                                   private juce::Timer
{
public:
    // The shared colours come from XSetupLook (through XDeviceSetupScreen).
    static constexpr juce::uint32 XGREEN = 0xff008000;
    static constexpr juce::uint32 XRED = 0xffff0000;
    static constexpr int XHEIGHT = 500;
    static constexpr int XTIMER_MS = 1000;
    static constexpr int XNUM_NAMES = 5;      // the microphone, then channels 1 to 4
    static constexpr int XNUM_CHANNELS = 4;
    static constexpr int XROW_SPACING = 55;   // between two channel rows

    // The screen's copy of the amplifier's settings.
    struct XSettings
    {
        std::array<juce::String, XNUM_NAMES> names;   // microphone, channels 1 to 4
        juce::int32 inputStatus = 0;                   // 0 PoE power off, 1 PoE active
        std::array<juce::int32, XNUM_CHANNELS> outputStatus {};   // 0 none, 1 fault, 2 and 3 connected
        std::array<juce::int32, XNUM_CHANNELS> channelTest {};    // 0 off
        juce::int32 testTone = 0;                      // the combo item id minus 1
        juce::int32 testVolume = 0;                    // 0 to 50, shown as the value minus 50 dB
        juce::int32 startTest = 0;                     // all-speakers test, 0 off
    };

    XDeviceSetupPirelAmpScreen();
    ~XDeviceSetupPirelAmpScreen() override;

    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // Stops the timer, then leaves the device.
    void XreleasePhysicalDevice() override;
    // The settings were read: shown again, whichever device read them.
    void XphysicalDeviceStateChanged (XPhysicalDevice* device) override;
    void buttonClicked (juce::Button* button) override;

    // The once-a-second read; callable by tests. Stops the timer when the
    // screen no longer shows.
    void timerCallback() override;
    int XgetTimerInterval() const { return isTimerRunning() ? getTimerInterval() : 0; }
    // Stops the once-a-second read until the next binding (tests tick by hand).
    void XstopTimer() { stopTimer(); }

    // --- what the screen holds and shows (tests and paint) -----------------------------------
    const XSettings& XgetSettings() const { return settings; }
    // 0 none, 1 the microphone name, 2 to 5 channel 1 to 4.
    int XgetEditMode() const { return editMode; }
    int XgetMicrophoneTop() const { return sectionTops[0]; }
    int XgetLoudspeakersTop() const { return sectionTops[1]; }
    int XgetSpeakerTestTop() const { return sectionTops[2]; }
    // Name index 0 is the microphone, 1 to 4 the channels.
    juce::TextEditor& XgetNameEditor (int index) { return nameEditors[(size_t) index]; }
    juce::TextButton& XgetModifyButton (int index) { return modifyButtons[(size_t) index]; }
    juce::TextButton& XgetApplyButton (int index) { return applyButtons[(size_t) index]; }
    juce::TextButton& XgetCancelButton (int index) { return cancelButtons[(size_t) index]; }
    // Channel 1 to 4.
    juce::TextButton& XgetTestButton (int channel) { return testButtons[(size_t) channel - 1]; }
    juce::ComboBox& XgetToneComboBox() { return toneComboBox; }
    juce::Slider& XgetVolumeSlider() { return volumeSlider; }
    juce::TextButton& XgetSpeakerTestButton() { return speakerTestButton; }
    // The level text right of the slider ("-30dB").
    juce::String XgetVolumeText() const;
    // Where a state drawing's circle lies: the microphone's PoE state
    // (index 0) or the output state of channel 1 to 4.
    juce::Rectangle<int> XgetStateCircle (int index) const;

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;

    XDorvanDraskIOPhysicalDevice* xampDevice() const;
    bool xisOnlineAmp() const;
    void xloadAmpSettings();
    void xupdateControlStates();
    // The name check of one editor: 1 to 32 characters pass; otherwise the
    // warning, the stored name back in the editor, and false.
    bool xcheckName (int index);
    int xindexOf (const juce::TextEditor& editor) const;
    bool xsendName (XDorvanDraskIOPhysicalDevice& device, int index);
    bool xsendChannelTest (XDorvanDraskIOPhysicalDevice& device, int channel);
    void xpaintState (juce::Graphics& g, int index, int state) const;
    int xchannelRowTop (int channel) const;

    std::array<juce::TextEditor, XNUM_NAMES> nameEditors;
    std::array<juce::TextButton, XNUM_NAMES> modifyButtons, applyButtons, cancelButtons;
    std::array<juce::TextButton, XNUM_CHANNELS> testButtons;
    juce::ComboBox toneComboBox;
    juce::Slider volumeSlider;
    juce::TextButton speakerTestButton;

    XSettings settings;
    int editMode = 0;
    std::array<int, 3> sectionTops { 10, 100, 430 };

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupPirelAmpScreen)
};
