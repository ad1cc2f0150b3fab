#pragma once
#include "core/Juce.h"
#include "ui/app/XBaseDialog.h"
#include <memory>
#include <vector>

class XBaseObject;
class XControlCTLTextBoxComponent;
class XControlDSPData;

// Moves speaker tunings between one processor and speaker-parameter files
// (".spa"), on one of two pages chosen at set-up:
//   - mode 0, import: "Import" picks a file and lists its stored channels
//     with their speaker names, each with an "Import To" box of the device's
//     outputs; "Apply" mutes the device ("/Dev/Mute" 1), imports the mapped
//     channels, shows the outcome and unmutes it once the box is closed;
//   - mode 1, save: the device's outputs with their speaker names (editable
//     text boxes, online on the device) and a toggle each; "Apply" saves the
//     ticked outputs, in ascending order, into a file the user picks.
// "Exit" ends the dialog with 0: the dialog window around it, or, outside
// one, the result listeners hear (dialog id, 0).
//
//     auto* d = XSpeakerParameterDialog::XgetInstance (0, XControlDSPData::getInstance(), deviceId);
//     XlaunchDialogWindow (d, "Import Speaker Parameters", true, false, 0);
//
// One dialog per process, set up afresh at every opening; the console's
// dialog clean-up deletes it. Message thread only.
class XSpeakerParameterDialog : public juce::Component,
                                public XBaseDialog,
                                public juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 650;
    static constexpr int XHEIGHT = 400;
    static constexpr juce::uint32 XBACKGROUND = 0xff505050;
    static constexpr juce::uint32 XOUTLINE = 0xff555555;

    // The one dialog, made at the first call, set up for the mode, data and device.
    static XSpeakerParameterDialog* XgetInstance (int mode, XControlDSPData* data, juce::uint64 deviceId);
    // The dialog when one was made, else null.
    static XSpeakerParameterDialog* XgetInstanceIfExists();
    // Deletes the dialog, when there is one, and forgets it.
    static void XdeleteInstance();

    XSpeakerParameterDialog();
    ~XSpeakerParameterDialog() override;

    // Stores the device, data (not owned; null builds no rows) and mode,
    // removes the previous page's components and lays out the page of the
    // mode (0 import, anything else save). The chosen file stays.
    void XsetupDialog (juce::uint64 deviceId, XControlDSPData* data, int mode);

    juce::Component* XgetContent() override { return this; }
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;

    // --- what the dialog shows (tests and the window) --------------------------------------
    int XgetMode() const { return mode; }
    const juce::String& XgetSpeakerFile() const { return speakerFile; }
    juce::TextButton& XgetApplyButton() { return applyButton; }
    juce::TextButton& XgetExitButton() { return exitButton; }
    juce::TextButton& XgetImportButton() { return importButton; }
    // Header labels, toggles and name-box views of the page, in creation order.
    const std::vector<std::unique_ptr<juce::Component>>& XgetPageComponents() const { return pageComponents; }
    const std::vector<std::unique_ptr<XBaseObject>>& XgetNameBoxes() const { return nameBoxes; }
    const std::vector<juce::ToggleButton*>& XgetSaveToggles() const { return saveToggles; }
    const std::vector<std::unique_ptr<juce::Label>>& XgetRowLabels() const { return rowLabels; }
    const std::vector<std::unique_ptr<juce::ComboBox>>& XgetTargetBoxes() const { return targetBoxes; }

private:
    void xclearPage();
    void xlayoutImportPage();
    void xlayoutSavePage();
    // A label in white, height 18, on the dialog.
    std::unique_ptr<juce::Label> xmakeLabel (const juce::String& text, juce::Rectangle<int> bounds,
                                             juce::Justification justification);
    void xaddNameBox (int channel, int y);

    void ximportFile();
    void xapplyImport();
    void xapplySave();

    juce::uint64 deviceId = 0;
    XControlDSPData* data = nullptr;   // not owned
    int mode = 0;
    juce::String speakerFile;

    juce::TextButton applyButton { "Apply" };
    juce::TextButton exitButton { "Exit" };
    juce::TextButton importButton { "Import" };

    // Deleted before the name boxes: a view goes before its model.
    std::vector<std::unique_ptr<XBaseObject>> nameBoxes;
    std::vector<std::unique_ptr<juce::Component>> pageComponents;
    std::vector<juce::ToggleButton*> saveToggles;   // in pageComponents
    std::vector<std::unique_ptr<juce::Label>> rowLabels;
    std::vector<std::unique_ptr<juce::ComboBox>> targetBoxes;
};
