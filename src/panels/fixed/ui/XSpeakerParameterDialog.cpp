/*
 * Runs a two-page dialog in which a list of rows is built from the device's outputs or from a
 * chosen file, and "Apply" turns the state of those rows into index lists for XControlDSPData.
 * Each set-up first empties the page, so the rows on screen belong to the current device and mode.
 * An import has to choose its file before "Apply" finds any rows to map, while a save asks for its
 * file only after "Apply". The name boxes bypass both paths: each is bound to a parameter of the
 * device itself. The file-local instance pointer is shared by the static functions and the
 * destructor.
 */
#include "panels/fixed/ui/XSpeakerParameterDialog.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XDSPControlEntry.h"
#include "panels/fixed/data/XParameterCtlChName.h"
#include "panels/fixed/ui/XFixedPanelView.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDorvanDeviceProxyManager.h"
#include "records/XDSPBernowParameterID.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    constexpr int OUTPUTSSpeakerParameterDialog = 1;
    constexpr int SPEAKER_CH_NAMESpeakerParameterDialog = 16;
    constexpr int CTL_TEXT_BOX = 116005;
    constexpr int COMP_COLOR = 7, BORDER_COLOR = 8, TEXT_COLOR = 9;
    constexpr int TEXT_BYTESSpeakerParameterDialog = 4, HEX_AS_TEXTSpeakerParameterDialog = 3;
    constexpr float LABEL_FONT_HEIGHT = 18.0f;
    // Wide enough for the application's look to show an output's whole name
    // ("Channel 8") in an "Import To" box, where 90 cut it to "Chann...", and
    // still clear of the buttons at 470.
    constexpr int targetBoxWidth = 125;

    XSpeakerParameterDialog* instance = nullptr;

    // The device's output mute, around an import.
    void setMuteSpeakerParameterDialog (XDeviceID* record, const char* value)
    {
        // A device id that has no record, or a service that does not exist, makes this a no-op, so
        // the import around it still runs.
        if (record == nullptr)
            return;
        if (auto* service = XDorvanService::getInstance())
            service->XsendTCPCommand (record, "/Dev/Mute", value);
    }

    // The chosen file, the settings' last-used folder moved to its folder.
    std::optional<juce::File> chooseFileSpeakerParameterDialog (const juce::String& title, bool save)
    {
        auto& settings = XSystemSettings::XgetSystemSettings();
        XDialogs::FileRequest request;
        request.title = title;
        request.startFolder = juce::File (settings.browseFolder.get());
        request.pattern = "*.spa";
        request.save = save;
        auto chosen = XDialogs::XchooseFile (request);
        // The remembered folder moves only on a real choice; a cancelled chooser leaves the
        // setting as it was.
        if (chosen.has_value())
            settings.browseFolder = chosen->getParentDirectory().getFullPathName();
        return chosen;
    }
}

XSpeakerParameterDialog* XSpeakerParameterDialog::XgetInstance (int mode, XControlDSPData* data, juce::uint64 deviceId)
{
    if (instance == nullptr)
        instance = new XSpeakerParameterDialog();
    // Runs for an existing dialog too, so a later call with another device or mode replaces the
    // page instead of showing the old one.
    instance->XsetupDialog (deviceId, data, mode);
    return instance;
}

XSpeakerParameterDialog* XSpeakerParameterDialog::XgetInstanceIfExists()
{
    return instance;
}

void XSpeakerParameterDialog::XdeleteInstance()
{
    // The pointer is nulled before the delete, so XgetInstanceIfExists already answers null while
    // the destructor runs.
    delete std::exchange (instance, nullptr);
}

XSpeakerParameterDialog::XSpeakerParameterDialog()
{
    setSize (XWIDTH, XHEIGHT);
    applyButton.setVisible (true);
    exitButton.setVisible (true);
    // The three buttons are members that live as long as the dialog; page changes only move them
    // and show or hide "Import".
    for (auto* button : { &applyButton, &exitButton, &importButton })
    {
        addChildComponent (button);
        button->addListener (this);
    }
    xlayoutImportPage();
}

XSpeakerParameterDialog::~XSpeakerParameterDialog()
{
    // Clearing here fixes the order of deletion, views before models, instead of leaving it to the
    // order in which the members are declared.
    xclearPage();
    // Covers a dialog deleted by other means than XdeleteInstance, which would otherwise leave the
    // pointer dangling. A second dialog made directly does not disturb the shared one.
    if (instance == this)
        instance = nullptr;
}

void XSpeakerParameterDialog::XsetupDialog (juce::uint64 id, XControlDSPData* controlData, int pageMode)
{
    deviceId = id;
    data = controlData;
    mode = pageMode;
    xclearPage();
    if (mode != 0)
        xlayoutSavePage();
    else
        xlayoutImportPage();
}

void XSpeakerParameterDialog::xclearPage()
{
    // Deleting a JUCE component also takes it off its parent, so no separate removal from the
    // dialog is needed. The toggle pointers go before pageComponents, which owns the toggles.
    targetBoxes.clear();
    rowLabels.clear();
    saveToggles.clear();
    pageComponents.clear();   // the name boxes' views before the boxes
    nameBoxes.clear();
}

std::unique_ptr<juce::Label> XSpeakerParameterDialog::xmakeLabel (const juce::String& text, juce::Rectangle<int> bounds,
                                                                 juce::Justification justification)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setFont (juce::Font (LABEL_FONT_HEIGHT));
    label->setJustificationType (justification);
    label->setBounds (bounds);
    label->setVisible (true);
    // The dialog only displays the label; the caller must keep the returned pointer, or the label
    // vanishes at once.
    addChildComponent (label.get());
    return label;
}

// --- the pages -------------------------------------------------------------------------------

void XSpeakerParameterDialog::xlayoutImportPage()
{
    pageComponents.push_back (xmakeLabel ("Index", { 20, 20, 50, 30 }, juce::Justification::centred));
    pageComponents.push_back (xmakeLabel ("Name", { 80, 20, 250, 30 }, juce::Justification::centred));
    // The column starts at 340 and is 125 wide, so it ends at 465, five pixels short of the
    // buttons at 470.
    pageComponents.push_back (xmakeLabel ("Import To", { 340, 20, targetBoxWidth, 30 }, juce::Justification::centred));
    importButton.setBounds (470, 70, 100, 30);
    importButton.setVisible (true);
    applyButton.setBounds (470, 120, 100, 30);
    exitButton.setBounds (470, 170, 100, 30);
}

void XSpeakerParameterDialog::xlayoutSavePage()
{
    if (data == nullptr)
        return;

    pageComponents.push_back (xmakeLabel ("Name", { 90, 20, 250, 30 }, juce::Justification::centred));
    pageComponents.push_back (xmakeLabel ("Save Channel", { 350, 20, 110, 30 }, juce::Justification::centred));
    const int outputs = data->XgetOutputNumber();
    for (int k = 0; k < outputs; ++k)
    {
        // Rows are 40 apart below the header: output 0 sits at 60 and output 7 at 340, where its
        // 30 pixels still end inside the height of 400.
        const int y = 60 + 40 * k;
        pageComponents.push_back (xmakeLabel ("Ch " + juce::String (k + 1) + ":", { 20, y, 60, 30 },
                                              juce::Justification::centredLeft));
        // May add nothing when the output has no name entry. The toggle below is made regardless,
        // so a toggle's position in saveToggles stays equal to its output index, which xapplySave
        // relies on.
        xaddNameBox (k, y);

        auto toggle = std::make_unique<juce::ToggleButton>();
        toggle->setBounds (395, y, 25, 30);
        toggle->setVisible (true);
        addChildComponent (toggle.get());
        saveToggles.push_back (toggle.get());
        pageComponents.push_back (std::move (toggle));
    }
    applyButton.setBounds (510, 80, 100, 30);
    exitButton.setBounds (510, 130, 100, 30);
    importButton.setVisible (false);
}

// Builds the model of a text box, binds it to the output's name on the device, then makes its
// view. Each lookup that fails returns quietly and leaves the row without a name box. The caller
// has already checked that data is not null.
void XSpeakerParameterDialog::xaddNameBox (int channel, int y)
{
    auto* set = data->XgetParameterSet (OUTPUTSSpeakerParameterDialog);
    auto* names = set != nullptr ? dynamic_cast<XParameterCtlChName*> (set->XfindParameterGroup (SPEAKER_CH_NAMESpeakerParameterDialog, 0))
                                 : nullptr;
    auto* entry = names != nullptr ? names->XgetEntry ((juce::uint8) channel) : nullptr;
    if (entry == nullptr)
        return;

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (CTL_TEXT_BOX, nullptr));
    // A plain pointer into the object that made owns; it stays valid after the move into
    // nameBoxes, because only the ownership moves.
    auto* box = dynamic_cast<XControlCTLTextBoxComponent*> (made.get());
    if (box == nullptr)
        return;

    std::unique_ptr<XDSPParameterID> parameterId (entry->XcreateParameterIDForDevice ((juce::int64) deviceId));
    box->XaddDSPParameterID (parameterId);
    box->XupdateDSPParameterCache();
    box->XswitchToOnlineDevice ((juce::int64) deviceId, nullptr);

    box->XsetBounds (90, y, 250, 30);
    box->XsetPropertyValue (COMP_COLOR, "TransparentBlack");
    box->XsetPropertyValue (BORDER_COLOR, "Grey");
    box->XsetPropertyValue (TEXT_COLOR, "White");
    box->XsetValueKind (TEXT_BYTESSpeakerParameterDialog);
    box->XsetHexConversion (HEX_AS_TEXTSpeakerParameterDialog);
    // The dialog takes the model before the view is created, since the view needs a model that
    // outlives this method.
    nameBoxes.push_back (std::move (made));

    std::unique_ptr<XBaseObject> view (box->XcreateViewObject (nullptr));
    auto* component = dynamic_cast<juce::Component*> (view.get());
    if (component == nullptr)
        return;
    if (auto* panelView = dynamic_cast<XFixedPanelView*> (view.get()))
    {
        panelView->XinitializeFromModel();
        panelView->XsetViewMode (1, 0);   // operating: the user edits the name
    }
    if (auto* textView = dynamic_cast<XFixedPanelTextView*> (view.get()))
        textView->XsetTextJustification (juce::Justification::centred);
    component->setVisible (true);
    addChildComponent (component);
    // Ownership passes from the XBaseObject pointer to a juce::Component pointer. Without the
    // release both would delete the same view.
    view.release();
    pageComponents.push_back (std::unique_ptr<juce::Component> (component));
}

// --- actions ---------------------------------------------------------------------------------

void XSpeakerParameterDialog::buttonClicked (juce::Button* button)
{
    // Buttons are told apart by address, so their captions can change without touching this.
    if (button == &importButton)
        ximportFile();
    else if (button == &applyButton)
        mode == 0 ? xapplyImport() : xapplySave();
    else if (button == &exitButton)
        XfinishDialog (0);
}

void XSpeakerParameterDialog::ximportFile()
{
    // The rows of the previous file go, also when the chooser is cancelled
    // (the import page has no name boxes).
    rowLabels.clear();
    targetBoxes.clear();

    const auto chosen = chooseFileSpeakerParameterDialog ("Please select a speaker preset file", false);
    if (! chosen.has_value())
        return;
    // Kept for xapplyImport, which reads the file again by this path. After a cancelled chooser
    // the old path remains, but with no rows left "Apply" does nothing.
    speakerFile = chosen->getFullPathName();
    if (data == nullptr)
        return;

    juce::Array<int> channels;
    juce::StringArray names;
    const int count = data->XreadSpeakParameterChannels (speakerFile, channels, names);
    const int outputs = data->XgetOutputNumber();
    for (int m = 0; m < count; ++m)
    {
        const int y = 60 + 40 * m;
        rowLabels.push_back (xmakeLabel (juce::String (m + 1), { 20, y, 50, 30 }, juce::Justification::centred));
        // The guard gives a channel an empty name when the file yields fewer names than channels.
        rowLabels.push_back (xmakeLabel (m < names.size() ? names[m] : juce::String(), { 80, y, 250, 30 },
                                         juce::Justification::centredLeft));

        auto target = std::make_unique<juce::ComboBox>();
        target->setEditableText (false);
        target->setJustificationType (juce::Justification::centredLeft);
        // Ids start at 1 because JUCE reserves 0 for "nothing selected"; the id is therefore the
        // output's number as shown.
        for (int n = 1; n <= outputs; ++n)
            target->addItem ("Channel " + juce::String (n), n);
        target->setBounds (340, y, targetBoxWidth, 25);
        target->setVisible (true);
        addChildComponent (target.get());
        targetBoxes.push_back (std::move (target));
    }
}

void XSpeakerParameterDialog::xapplyImport()
{
    if (targetBoxes.empty())
        return;
    // One entry per file row, in row order: the output's number counted from 1, or 0 for a box
    // left empty. Rows set to "Channel 2", nothing and "Channel 1" give { 2, 0, 1 }.
    juce::Array<int> mapping;
    for (auto& target : targetBoxes)
        mapping.add (juce::jmax (0, target->getSelectedId()));
    if (data == nullptr)
        return;

    auto* record = XDorvanDeviceProxyManager::getInstance()->XgetDeviceIDByID (deviceId);
    setMuteSpeakerParameterDialog (record, "1");
    if (data->XloadSpeakParameter ((juce::int64) deviceId, speakerFile, mapping))
        XshowInformationBox ("Successfully imported speaker parameters.");
    else
        XshowWarningOkCancelBox ("Failed to import speaker parameters.");
    // Stands after both branches, so a failed import does not leave the device muted either.
    setMuteSpeakerParameterDialog (record, "0");
}

void XSpeakerParameterDialog::xapplySave()
{
    // Output indexes counted from 0, unlike the import mapping: ticks at "Ch 1" and "Ch 3" give {
    // 0, 2 }.
    juce::Array<int> ticked;
    for (size_t i = 0; i < saveToggles.size(); ++i)
        if (saveToggles[i]->getToggleState())
            ticked.add ((int) i);

    const auto chosen = chooseFileSpeakerParameterDialog ("Please select a preset file to save to.", true);
    if (! chosen.has_value() || data == nullptr)
        return;
    data->XsaveSpeakParameter ((juce::int64) deviceId, ticked, chosen->getFullPathName());
}

void XSpeakerParameterDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND));
    g.setColour (juce::Colour (XOUTLINE));
    g.drawRect (0, 0, getWidth(), getHeight(), 1);
}
