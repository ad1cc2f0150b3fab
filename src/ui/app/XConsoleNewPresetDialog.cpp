/*
 * Collects a number, a name and a mute choice, and adds the resulting preset to a project's preset
 * container. Two callbacks, registered during static initialisation, open it for the project tiles
 * and the control views: each takes the single instance, refills it with XinitNewPreset and
 * returns its content. The Ok button and the Return key both lead to XconfirmNewPreset, which
 * either shows a warning and leaves the dialog open or ends it through XfinishDialog. The
 * container is only borrowed, so it must stay alive until the dialog has ended or another one is
 * set.
 */
#include "ui/app/XConsoleNewPresetDialog.h"
#include "project/XProjectPresetContainer.h"
#include "text/XLocalisedText.h"
#include "ui/app/XSmallDialogLayout.h"
#include "ui/kit/XFontSizes.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/panelviews/XControlViewDialogs.h"
#include "ui/views/XProjectTileDialogs.h"

namespace
{
    // Null until the first XgetInstance and again after XdeleteInstance, so a later XgetInstance
    // builds a fresh dialog.
    XConsoleNewPresetDialog* instanceConsoleNewPresetDialog = nullptr;

    // Text ids for two different lookups: 79, 80 and 300 to 302 go to XgetUIText, 86 to 89 to
    // XgetMessageText.
    constexpr int kOkConsoleNewPresetDialog = 79;
    constexpr int kCancelConsoleNewPresetDialog = 80;
    constexpr int kMuteToggle = 300;
    constexpr int kSelectNumber = 301;
    constexpr int kEnterName = 302;
    constexpr int kInvalidNumber = 86;
    constexpr int kEmptyName = 87;
    constexpr int kDuplicateName = 88;
    constexpr int kAddFailed = 89;

    void prepareLabelConsoleNewPresetDialog (juce::Label& label)
    {
        label.setFont (juce::Font (XFontSizes::XgetFontSizes().height15));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setInterceptsMouseClicks (false, false);
        label.setColour (juce::Label::textColourId, juce::Colour (XBaseDialog::XTEXT_COLOUR));
    }

    // The project-view tiles' "Create New Preset ..." reaches the dialog through here.
    juce::Component* prepareForTile (XProjectPresetContainer* presets, int limit, const juce::String& caption)
    {
        auto* dialog = XConsoleNewPresetDialog::XgetInstance();
        dialog->XinitNewPreset (presets, limit, caption);
        return dialog->XgetContent();
    }

    // The constant exists for its initialiser, which performs the registration without any
    // explicit call.
    const bool registeredConsoleNewPresetDialog = XregisterNewPresetDialog (&prepareForTile);
}

XConsoleNewPresetDialog* XConsoleNewPresetDialog::XgetInstance()
{
    if (instanceConsoleNewPresetDialog == nullptr)
        instanceConsoleNewPresetDialog = new XConsoleNewPresetDialog();
    return instanceConsoleNewPresetDialog;
}

XConsoleNewPresetDialog* XConsoleNewPresetDialog::XgetInstanceIfExists()
{
    return instanceConsoleNewPresetDialog;
}

void XConsoleNewPresetDialog::XdeleteInstance()
{
    // Pointers that callers kept from XgetInstance dangle after this; they have to fetch the
    // instance again.
    delete instanceConsoleNewPresetDialog;
    instanceConsoleNewPresetDialog = nullptr;
}

XConsoleNewPresetDialog::XConsoleNewPresetDialog()
    : nameEditor ("PresetName"), okButton (XgetUIText (kOkConsoleNewPresetDialog)), cancelButton (XgetUIText (kCancelConsoleNewPresetDialog))
{
    setName ("NewPresetDialog");

    for (auto* label : { &captionLabel, &numberLabel, &nameLabel })
    {
        prepareLabelConsoleNewPresetDialog (*label);
        addAndMakeVisible (*label);
    }
    numberLabel.setText (XgetUIText (kSelectNumber), juce::dontSendNotification);
    nameLabel.setText (XgetUIText (kEnterName), juce::dontSendNotification);

    addAndMakeVisible (numberBox);

    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XEDITABLE_FIELD_COLOUR));
    nameEditor.setFont (juce::Font (XFontSizes::XgetFontSizes().height15));
    // Listening to the editor is what brings the Return key to textEditorReturnKeyPressed.
    nameEditor.addListener (this);
    addAndMakeVisible (nameEditor);

    muteToggle.setButtonText (XgetUIText (kMuteToggle));
    muteToggle.setToggleState (false, juce::dontSendNotification);
    addAndMakeVisible (muteToggle);

    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    setSize (XWIDTH, XHEIGHT);
}

XConsoleNewPresetDialog::~XConsoleNewPresetDialog()
{
    nameEditor.removeListener (this);
    okButton.removeListener (this);
    cancelButton.removeListener (this);
}

// Takes the zero-based preset number, not the number shown in the combo box. A preset that exists
// but has an empty name counts as free, as does a number for which the container returns null.
bool XConsoleNewPresetDialog::xisNumberTaken (int presetNumber) const
{
    if (presetContainer == nullptr)
        return false;
    auto* preset = presetContainer->XgetPresetByID (presetNumber);
    return preset != nullptr && preset->XgetName().isNotEmpty();
}

void XConsoleNewPresetDialog::XinitNewPreset (XProjectPresetContainer* container, int limit, const juce::String& caption)
{
    // Stored before the null check, so a null container replaces the previous one and Ok then ends
    // with -1. The caption, number list and name of the previous use stay as they were.
    presetContainer = container;
    presetLimit = limit;
    if (container == nullptr)
        return;

    captionLabel.setText (caption, juce::dontSendNotification);
    nameEditor.clear();
    numberBox.clear (juce::dontSendNotification);
    // Item ids start at 1 because a JUCE combo box reserves id 0 for "nothing selected". With
    // limit 4 and preset numbers 0 and 2 named, the items are 2 and 4, and the suggested name
    // becomes "Preset 2".
    for (int shown = 1; shown <= limit; ++shown)
        if (! xisNumberTaken (shown - 1))
            numberBox.addItem (juce::String (shown), shown);
    if (numberBox.getNumItems() > 0)
        numberBox.setSelectedItemIndex (0, juce::dontSendNotification);
    nameEditor.setText ("Preset " + juce::String (numberBox.getSelectedId()), false);
}

void XConsoleNewPresetDialog::XconfirmNewPreset()
{
    if (presetContainer == nullptr)
    {
        XfinishDialog (-1);
        return;
    }

    // With nothing selected the id is 0, and 0 - 1 wraps to 65535 in 16 bits, which the limit
    // check below then refuses. Item 5 gives preset number 4.
    const auto number = (juce::uint16) (numberBox.getSelectedId() - 1);
    const auto name = nameEditor.getText();
    const bool mute = muteToggle.getToggleState();

    // The combo list dates from XinitNewPreset, so a number that was named since then is caught
    // here.
    if ((int) number >= presetLimit || xisNumberTaken (number))
    {
        XshowWarningOkCancelBox (XgetMessageText (kInvalidNumber));
        return;
    }
    if (name.isEmpty())
    {
        XshowWarningOkCancelBox (XgetMessageText (kEmptyName));
        return;
    }
    // Searches all kNumPresets numbers rather than stopping at presetLimit, so a name used above
    // the limit is refused too. The comparison is case-sensitive: "Intro" and "intro" can both
    // exist.
    for (int id = 0; id < XProjectPresetContainer::kNumPresets; ++id)
        if (auto* preset = presetContainer->XgetPresetByID (id))
            if (preset->XgetName() == name)
            {
                XshowWarningOkCancelBox (XgetMessageText (kDuplicateName));
                nameEditor.clear();
                return;
            }

    // The preset keeps the opposite flag: whether the devices leave the audio
    // on while they apply it.
    if (presetContainer->XaddProjectPresetData (number, name, ! mute))
    {
        // Ends with the zero-based number, so choosing item 5 returns 4. Being unsigned, it can't
        // be confused with the -1 of a cancelled or failed run.
        XfinishDialog (number);
        return;
    }
    XshowWarningOkCancelBox (XgetMessageText (kAddFailed));
    XfinishDialog (-1);
}

void XConsoleNewPresetDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XconfirmNewPreset();
    else if (button == &cancelButton)
        XfinishDialog (-1);
}

void XConsoleNewPresetDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    XconfirmNewPreset();
}

void XConsoleNewPresetDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // Keeps a margin of at least 20 pixels on both sides and centres the column. At width 480 the
    // column is 400 wide and starts at x = 40; at width 300 it would be 260 wide and start at 20.
    const int column = juce::jmin (w - 40, 400);
    const int x = (w - column) / 2;
    captionLabel.setBounds (x, 20, column, XCAPTION_HEIGHT);
    numberLabel.setBounds (x, 50, column, XROW_HEIGHT);
    numberBox.setBounds (x, 75, column, XROW_HEIGHT);
    nameLabel.setBounds (x, 100, column, XROW_HEIGHT);
    nameEditor.setBounds (x, 125, column, XROW_HEIGHT);
    muteToggle.setBounds (x, 165, column, XROW_HEIGHT);
    okButton.setBounds (w / 2 - 110, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
    cancelButton.setBounds (w / 2 + 40, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XConsoleNewPresetDialog::paint (juce::Graphics& g)
{
    XSmallDialogLayout::XpaintBackground (g, getWidth(), getHeight());
}

// The control views open this dialog through their registry of dialogs.
namespace
{
    juce::Component* bindNewPresetForControlViews (XProjectPresetContainer* presets, int limit, const juce::String& caption)
    {
        auto* dialog = XConsoleNewPresetDialog::XgetInstance();
        dialog->XinitNewPreset (presets, limit, caption);
        return dialog->XgetContent();
    }

    // A registry separate from the tiles' one, but both callbacks share the same instance:
    // whichever ran last decides the container, limit and caption.
    const bool registeredWithControlViews = XControlViewDialogs::XregisterNewPresetDialog (&bindNewPresetForControlViews);
}
