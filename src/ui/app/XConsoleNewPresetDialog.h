#pragma once
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XTextEditor.h"

class XProjectPresetContainer;

// Creates one project preset: a free preset number from the combo box, a
// unique name and the mute-during-apply toggle. "Ok" (or Return in the name
// editor) checks the choice and adds the preset to the container; the dialog
// then ends with the preset number. Refusals are warning boxes and leave the
// dialog open:
//
//   number not below the limit, or already named    "Invalid Preset Number. Please retry."      (86)
//   empty name                                      "Preset name cannot be empty. Please retry." (87)
//   a preset of exactly this name (editor emptied)  "Detected duplicate preset names. Please retry." (88)
//
// The toggle ticked stores a preset that mutes the audio while it is
// applied (its no-mute flag false). A refused add shows "Error setting new Preset for the project." (89) and
// ends with -1; "Cancel", and "Ok" without a container, end with -1.
//
// Combo item id n stands for preset number n - 1 and shows n. The toggle
// keeps its state from one use to the next. Content 480 x 260. Every caller
// calls XinitNewPreset before each launch. Message thread only.
class XConsoleNewPresetDialog : public juce::Component,
                                public XBaseDialog,
                                private juce::Button::Listener,
                                private juce::TextEditor::Listener
{
public:
    static constexpr int XWIDTH = 480;
    static constexpr int XHEIGHT = 260;
    static constexpr int XROW_HEIGHT = 20;
    static constexpr int XCAPTION_HEIGHT = 25;

    static XConsoleNewPresetDialog* XgetInstance();
    static XConsoleNewPresetDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsoleNewPresetDialog();
    ~XConsoleNewPresetDialog() override;

    // Stores the container and the limit (200, or 70 for devices of 70
    // presets). With a container: the caption, an empty name editor, the
    // combo refilled with the free numbers 1..limit (ascending), the first
    // selected and the name set to "Preset " and its id ("Preset 0" when
    // none is free).
    void XinitNewPreset (XProjectPresetContainer* container, int limit, const juce::String& caption);

    // The "Ok" check and creation.
    void XconfirmNewPreset();

    XProjectPresetContainer* XgetPresetContainer() const { return presetContainer; }
    int XgetPresetLimit() const { return presetLimit; }

    juce::Component* XgetContent() override { return this; }

    juce::Label& XgetCaptionLabel() { return captionLabel; }
    juce::Label& XgetNumberLabel() { return numberLabel; }
    juce::Label& XgetNameLabel() { return nameLabel; }
    juce::ComboBox& XgetNumberBox() { return numberBox; }
    XTextEditor& XgetNameEditor() { return nameEditor; }
    juce::ToggleButton& XgetMuteToggle() { return muteToggle; }
    juce::TextButton& XgetOkButton() { return okButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    // True when the preset number holds a preset with a non-empty name.
    bool xisNumberTaken (int presetNumber) const;

    XProjectPresetContainer* presetContainer = nullptr;   // not owned
    int presetLimit = 200;

    juce::Label captionLabel;
    juce::Label numberLabel;
    juce::ComboBox numberBox;
    juce::Label nameLabel;
    XTextEditor nameEditor;
    juce::ToggleButton muteToggle;
    juce::TextButton okButton;
    juce::TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE (XConsoleNewPresetDialog)
};
