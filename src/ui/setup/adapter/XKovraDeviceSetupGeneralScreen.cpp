/*
 * Shows a device's name and identity and runs the rename dialogue. The modify button has two
 * roles: the first click opens the field, the second submits it, as Return does. The editor is
 * listened to only while editing, so each way out of editing removes the listener, and a failed
 * rename ends in xcancelRename, which restores the device's name. Binding starts from the
 * read-only state whatever was in progress before.
 */
#include "ui/setup/adapter/XKovraDeviceSetupGeneralScreen.h"
#include "core/util/XUtility.h"
#include "devices/XKovraPhysicalDevice.h"
#include "records/XDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/setup/XDeviceSetupNameCheck.h"
#include "ui/setup/cards/XCardScreenDrawing.h"

namespace
{
    constexpr float kLabelFontKovraDeviceSetupGeneralScreen = 15.0f;
    constexpr int kNameHeight = 55;
    constexpr int kIdentityHeight = 105;
    constexpr int kModify = 220;
    constexpr int kApply = 225;
}

XKovraDeviceSetupGeneralScreen::XKovraDeviceSetupGeneralScreen()
    : XDeviceSetupScreen ("General"), modifyButton (XgetUIText (kModify)), cancelButton (XgetUIText (80))
{
    nameEditor.setFont (juce::Font (kLabelFontKovraDeviceSetupGeneralScreen));
    xsetFieldsEditable ({ &nameEditor }, false);
    modifyButton.addListener (this);
    cancelButton.addListener (this);
}

XKovraDeviceSetupGeneralScreen::~XKovraDeviceSetupGeneralScreen()
{
    // Harmless when editing was not in progress and the listener is not registered.
    nameEditor.removeListener (this);
    modifyButton.removeListener (this);
    cancelButton.removeListener (this);
}

XKovraPhysicalDevice* XKovraDeviceSetupGeneralScreen::xadapter() const
{
    // Null without a device and also for a device of another kind, so callers need one check for
    // both.
    return dynamic_cast<XKovraPhysicalDevice*> (XgetPhysicalDevice());
}

juce::String XKovraDeviceSetupGeneralScreen::xrecordName() const
{
    auto* device = XgetPhysicalDevice();
    return device != nullptr ? device->XgetDeviceName() : juce::String();
}

void XKovraDeviceSetupGeneralScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    xstoreDeviceWithoutListening (device);
    // An edit begun for the previous device is dropped, and its typed text is overwritten below.
    editing = false;
    nameEditor.removeListener (this);
    sectionsShown = device != nullptr;
    removeChildComponent (&cancelButton);
    if (sectionsShown)
    {
        xshowReadOnly();
        nameEditor.setText (xrecordName(), false);
        xshowChildren ({ &nameEditor, &modifyButton });
        modifyButton.setEnabled (device->XisOnline());
    }
    else
    {
        removeChildComponent (&nameEditor);
        removeChildComponent (&modifyButton);
    }
    // The width is kept; just the height depends on whether a device is bound.
    setBounds (0, 0, getWidth(), sectionsShown ? XHEIGHT : XHEIGHT_WITHOUT_DEVICE);
    // Called directly because setBounds triggers it only when the size changes, which is not so
    // when one device replaces another.
    resized();
    repaint();
}

// Returns three strings in any case, empty where the device or its ID record is absent, so paint
// can pair them with its three captions by index.
juce::StringArray XKovraDeviceSetupGeneralScreen::XgetIdentityValues() const
{
    auto* device = XgetPhysicalDevice();
    auto* record = device != nullptr ? device->XgetDeviceIDRecord() : nullptr;
    juce::StringArray values;
    values.add (record != nullptr ? XUtility::XmacAddressToString (record->XgetMACAddress()) : juce::String());
    values.add (device != nullptr ? device->XgetModelName() : juce::String());
    values.add (device != nullptr ? device->XgetFirmwareVersion() : juce::String());
    return values;
}

// --- the name --------------------------------------------------------------------------------------

void XKovraDeviceSetupGeneralScreen::buttonClicked (juce::Button* button)
{
    // "Cancel" is handled first; past the second test the button is known to be the modify button,
    // and the editing flag selects its role.
    if (button == &cancelButton)
        xcancelRename();
    else if (button != &modifyButton)
        return;
    else if (! editing)
    {
        editing = true;
        modifyButton.setButtonText (XgetUIText (kApply));
        xsetFieldsEditable ({ &nameEditor }, true);
        // JUCE expects a component to be on screen before it takes the keyboard focus.
        if (nameEditor.isShowing())
            nameEditor.grabKeyboardFocus();
        // Removing before adding keeps a single registration, so one Return key press causes one
        // rename attempt.
        nameEditor.removeListener (this);
        nameEditor.addListener (this);
        xshowChildren ({ &cancelButton });
    }
    else if (! xrenameDevice())
        xcancelRename();
}

void XKovraDeviceSetupGeneralScreen::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Same path as the second click on the modify button: false means the rename did not get
    // through, and the field goes back to the stored name.
    if (! xrenameDevice())
        xcancelRename();
}

void XKovraDeviceSetupGeneralScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    xcancelRename();
}

void XKovraDeviceSetupGeneralScreen::xshowReadOnly()
{
    xsetFieldsEditable ({ &nameEditor }, false);
    modifyButton.setButtonText (XgetUIText (kModify));
    removeChildComponent (&cancelButton);
}

void XKovraDeviceSetupGeneralScreen::xcancelRename()
{
    editing = false;
    nameEditor.removeListener (this);
    xshowReadOnly();
    nameEditor.setText (xrecordName(), false);
}

// Returns false without an adapter or when the name is refused. In that case the button still
// reads "Apply" and the field is still editable; the callers run xcancelRename to put both back.
bool XKovraDeviceSetupGeneralScreen::xrenameDevice()
{
    if (xadapter() == nullptr)
        return false;
    // Editing ends before any box appears, so Return and Escape in the field no longer reach this
    // screen while a warning or the question is up.
    editing = false;
    nameEditor.removeListener (this);
    // Copied before the check, which is handed the editor itself; the question quotes this text.
    const auto name = nameEditor.getText();
    if (! XcheckNewDeviceName (nameEditor, xrecordName()))
        return false;
    // The adapter's configuration message has no name: whatever the answer,
    // nothing goes out and the adapter keeps its name.
    XshowQuestionYesNoBox (XgetMessageText (103) + "\"" + name + "\"" + XgetMessageText (36));
    xshowReadOnly();
    nameEditor.setText (xrecordName(), false);
    return true;
}

// --- layout and painting ---------------------------------------------------------------------------

void XKovraDeviceSetupGeneralScreen::resized()
{
    const int w = getWidth();
    // At width 600 the editor spans 195 to 425, the modify button 430 to 480 and "Cancel" 480 to
    // 530.
    nameEditor.setBounds (195, XNAME_TOP + 20, w - 370, 20);
    modifyButton.setBounds (w - 170, XNAME_TOP + 20, 50, 25);
    cancelButton.setBounds (w - 120, XNAME_TOP + 20, 50, 25);
}

void XKovraDeviceSetupGeneralScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND));
    if (! sectionsShown)
        return;
    const int w = getWidth();
    const juce::Colour frame (XFRAME), title (XTITLE), label (XLABEL);
    XCardScreenDrawing::XdrawSection (g, w, XNAME_TOP, kNameHeight, XgetUIText (131), frame, title);
    XCardScreenDrawing::XdrawSection (g, w, XIDENTITY_TOP, kIdentityHeight, XgetUIText (196), frame, title);
    XCardScreenDrawing::XdrawCaption (g, XgetUIText (188), 75, XNAME_TOP + 20, label);
    const auto values = XgetIdentityValues();
    // In the order of XgetIdentityValues; changing one list means changing the other.
    const int captions[] { 21, 23, 192 };
    for (int i = 0; i < 3; ++i)
    {
        // The rows fall at 95, 120 and 145, inside the section that runs from 75 to 180.
        const int y = XIDENTITY_TOP + 20 + 25 * i;
        XCardScreenDrawing::XdrawCaption (g, XgetUIText (captions[i]), 75, y, label);
        g.drawText (values[i], 195, y, w - 265, 20, juce::Justification::centredLeft);
    }
}
