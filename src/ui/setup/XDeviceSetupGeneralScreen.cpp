/*
 * Shows one device as a column of framed sections for its name, identity, password, downloads and
 * reboot. Binding a device decides which sections apply, stacks them downwards and adds just their
 * controls as children. resized() and paint() work from the resulting shown and tops arrays, so
 * both depend on the last binding. Button clicks lead to a name edit, a password change, a
 * download or a reboot, and these ask the user before they send a command. The password state is
 * read again on change messages, while the choice of sections stays as it was bound.
 */
#include "ui/setup/XDeviceSetupGeneralScreen.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XDorvanPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "proxies/XProxyRecordGuard.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/setup/XDeviceSetupNameCheck.h"
#include <optional>

namespace
{
    constexpr float kLabelFontDeviceSetupGeneralScreen = 15.0f;
    constexpr float kTitleFontDeviceSetupGeneralScreen = 12.0f;
    constexpr int kSectionStep = 65;

    juce::String messageDeviceSetupGeneralScreen (int id) { return XgetMessageText (id); }
}

XDeviceSetupGeneralScreen::XDeviceSetupGeneralScreen()
    : XDeviceSetupScreen ("General"),
      modifyButton (XgetUIText (220)),
      cancelButton (XgetUIText (80)),
      clearPasswordButton (XgetUIText (222)),
      passwordButton (XgetUIText (224)),
      backupButton (XgetUIText (822)),
      diagnosticButton (XgetUIText (786)),
      logButton (XgetUIText (980)),
      rebootButton (XgetUIText (218))
{
    nameEditor.setFont (juce::Font (kLabelFontDeviceSetupGeneralScreen));
    nameEditor.setEnabled (false);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XREADONLY));
    backupButton.setTooltip (XgetDeviceMessageText (186));
    diagnosticButton.setTooltip (XgetDeviceMessageText (178));
    logButton.setTooltip (XgetDeviceMessageText (226));
    for (auto* b : { &modifyButton, &cancelButton, &clearPasswordButton, &passwordButton, &backupButton, &diagnosticButton,
                     &logButton, &rebootButton })
        b->addListener (this);
}

XDeviceSetupGeneralScreen::~XDeviceSetupGeneralScreen()
{
    nameEditor.removeListener (this);
    for (auto* b : { &modifyButton, &cancelButton, &clearPasswordButton, &passwordButton, &backupButton, &diagnosticButton,
                     &logButton, &rebootButton })
        b->removeListener (this);
    // Virtual dispatch in a destructor stops at this class, and the qualified call says so. The
    // release may cancel a name edit, which touches the editor and buttons; as members they still
    // exist here.
    XDeviceSetupGeneralScreen::XreleasePhysicalDevice();
}

// Null when nothing is bound or the device is of another family; the name, password and reboot
// paths stop on null before they send.
XHalvorinPhysicalDevice* XDeviceSetupGeneralScreen::xfamilyDevice() const
{
    return dynamic_cast<XHalvorinPhysicalDevice*> (XgetPhysicalDevice());
}

// The stored name, not the text being edited; empty without a device or a record.
juce::String XDeviceSetupGeneralScreen::xrecordName() const
{
    auto* device = XgetPhysicalDevice();
    auto* record = device != nullptr ? device->XgetDeviceIDRecord() : nullptr;
    return record != nullptr ? record->XgetName() : juce::String();
}

// Rebuilds the whole screen for the device, from the section choice to the final height. The order
// matters: shown is settled first, then tops are handed out from the top down, and the layout
// comes last. A null device shows no section at all.
void XDeviceSetupGeneralScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    auto* family = xfamilyDevice();
    auto* dorvanDSP = dynamic_cast<XDorvanDSPPhysicalDevice*> (device);
    auto* dorvan = dynamic_cast<XDorvanPhysicalDevice*> (device);
    auto* proxy = device != nullptr ? device->XgetProxy() : nullptr;
    // The proxy's word counts when there is one; the device's own state is asked only without a
    // proxy.
    const bool online = proxy != nullptr ? proxy->XisOnline() : (device != nullptr && device->XisOnline());
    // An edit still open from the previous binding is dropped here, not applied; the stored name
    // replaces its text below.
    editing = false;
    nameEditor.removeListener (this);

    const auto* dspProxy = dorvanDSP != nullptr ? dynamic_cast<XDorvanDSPDeviceProxy*> (proxy) : nullptr;
    const auto* dorvanProxy = dorvan != nullptr ? dynamic_cast<XDorvanDeviceProxy*> (proxy) : nullptr;
    shown[XNAME] = shown[XIDENTITY] = device != nullptr;
    shown[XSECURITY] = family != nullptr && family->XisSetPasswordSupported();
    shown[XBACKUP] = backupSwitch && dorvanDSP != nullptr;
    // Taken once per binding: a report file or runtime log that turns up later shows its section
    // at the next binding.
    shown[XDIAGNOSTIC] = dspProxy != nullptr && dspProxy->XhasReportFile();
    shown[XLOG] = dorvanProxy != nullptr && dorvanProxy->XhasRuntimeLog();
    // A locked device gets no reboot section, whereas its name section stays with the modify
    // button disabled.
    shown[XRESET] = family != nullptr && family->XisRemoteResetSupported() && family->XisDeviceUnlocked();

    // y is the top of the next shown section, and a hidden one takes no space. With a serial
    // number and password support, the name sits at 10, identity at 75 (10 + 65), security at 215
    // (75 + 130 + 10) and the first button section at 280.
    int y = 10;
    removeChildComponent (&cancelButton);
    if (shown[XNAME])
    {
        tops[XNAME] = y;
        addAndMakeVisible (nameEditor);
        nameEditor.setText (xrecordName(), false);
        nameEditor.setEnabled (false);
        nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XREADONLY));
        modifyButton.setButtonText (XgetUIText (220));
        addAndMakeVisible (modifyButton);
        modifyButton.setEnabled (online && family != nullptr && family->XisDeviceUnlocked());
        y += kSectionStep;
    }
    else
    {
        removeChildComponent (&nameEditor);
        removeChildComponent (&modifyButton);
    }

    hasSerialNumber = device != nullptr && device->XgetSerialNumber().isNotEmpty();
    // Rows start 20 below the section's top and are 25 apart: four end at 120 and three at 95, so
    // either height leaves 10 beneath the last row.
    identityHeight = hasSerialNumber ? 130 : 105;
    if (shown[XIDENTITY])
    {
        tops[XIDENTITY] = y;
        y += identityHeight + 10;
    }

    // Must be set before xreadPasswordState(), which uses it to enable the clear button. Later
    // change messages reuse this value, so the online state is the one seen at binding.
    boundOnline = online;
    xreadPasswordState();
    if (shown[XSECURITY])
    {
        tops[XSECURITY] = y;
        passwordButton.setEnabled (online);
        addAndMakeVisible (clearPasswordButton);
        addAndMakeVisible (passwordButton);
        y += kSectionStep;
    }
    else
    {
        removeChildComponent (&clearPasswordButton);
        removeChildComponent (&passwordButton);
    }

    // The order of this table is the order on the screen, because each shown entry takes the
    // current y and moves it on.
    const std::pair<XSection, juce::TextButton*> buttons[] {
        { XBACKUP, &backupButton }, { XDIAGNOSTIC, &diagnosticButton }, { XLOG, &logButton }, { XRESET, &rebootButton } };
    for (auto [section, button] : buttons)
    {
        if (shown[section])
        {
            tops[section] = y;
            addAndMakeVisible (button);
            button->setEnabled (online);
            y += kSectionStep;
        }
        else
        {
            removeChildComponent (button);
            button->setEnabled (false);
        }
    }
    setBounds (0, 0, getWidth(), y);
    // JUCE calls resized() from setBounds() only when the size changes. Two devices can give the
    // same height with different sections, so the controls are placed explicitly.
    resized();
    repaint();
}

void XDeviceSetupGeneralScreen::XreleasePhysicalDevice()
{
    // The cancel comes before the base release because it reads the stored name through the device
    // that is still bound.
    if (XgetPhysicalDevice() != nullptr)
        XcancelDeviceNameEdit();
    XDeviceSetupScreen::XreleasePhysicalDevice();
}

// Must give the same rows in the same order as XgetIdentityValues(), since paint() pairs the two
// lists by index. hasSerialNumber adds the optional first row in both.
juce::StringArray XDeviceSetupGeneralScreen::XgetIdentityLabels() const
{
    juce::StringArray labels;
    if (hasSerialNumber)
        labels.add (XgetUIText (957));
    labels.addArray ({ XgetUIText (21), XgetUIText (23), XgetUIText (192) });
    return labels;
}

juce::StringArray XDeviceSetupGeneralScreen::XgetIdentityValues() const
{
    auto* device = XgetPhysicalDevice();
    auto* record = device != nullptr ? device->XgetDeviceIDRecord() : nullptr;
    auto* proxy = device != nullptr ? device->XgetProxy() : nullptr;
    juce::StringArray values;
    if (hasSerialNumber)
        values.add (device->XgetSerialNumber());
    // A proxy worker rewrites the record when the device reports (after a
    // password or a name is set, for one): its texts are copied under the
    // record's guard, as every other reader does.
    std::optional<juce::ScopedLock> guard;
    // Without a proxy there is no guard to take. With one, the optional keeps the lock until the
    // method returns, so it covers all the record reads below.
    if (proxy != nullptr)
        guard.emplace (XgetRecordGuard (*proxy));
    values.add (record != nullptr ? XUtility::XmacAddressToString (record->XgetMACAddress()) : juce::String());
    values.add (record != nullptr ? record->XgetModelName() : juce::String());
    values.add (proxy != nullptr ? device->XgetFirmwareVersion() : juce::String());
    return values;
}

juce::String XDeviceSetupGeneralScreen::XgetSecurityText() const
{
    return messageDeviceSetupGeneralScreen (hasPassword ? 39 : 38);
}

// --- buttons ---------------------------------------------------------------------------------------

void XDeviceSetupGeneralScreen::buttonClicked (juce::Button* button)
{
    if (button == &rebootButton)
        xreboot();
    else if (button == &diagnosticButton)
        xdownload (XRemoteCommands::XDEVICE_FILE_31, 787, "*", true);
    else if (button == &logButton)
        xdownload (XRemoteCommands::XFETCH_RUNTIME_LOG, 787, "*", true);
    else if (button == &backupButton)
        xdownload (XRemoteCommands::XDEVICE_FILE_37, 823, "*.pjxml", false);
    else if (button == &modifyButton)
    {
        // The button has two roles: the first click opens the edit, the second applies it. An
        // apply that sent nothing falls back to the cancel, which restores the stored name.
        if (! editing)
        {
            editing = true;
            modifyButton.setButtonText (XgetUIText (225));
            nameEditor.setEnabled (true);
            nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XEDITABLE));
            nameEditor.grabKeyboardFocus();
            nameEditor.removeListener (this);
            nameEditor.addListener (this);
            addAndMakeVisible (cancelButton);
            resized();
        }
        else if (! XapplyDeviceName())
            XcancelDeviceNameEdit();
    }
    else if (button == &cancelButton)
        XcancelDeviceNameEdit();
    else if (button == &clearPasswordButton)
        xclearPassword();
    else if (button == &passwordButton)
        xchangePassword();
}

void XDeviceSetupGeneralScreen::xreboot()
{
    auto* family = xfamilyDevice();
    if (family == nullptr)
        return;
    if (XshowQuestionOkCancelBox (messageDeviceSetupGeneralScreen (31) + family->XgetDeviceName() + messageDeviceSetupGeneralScreen (477) + messageDeviceSetupGeneralScreen (36)))
        family->XrunRemoteCommand0();
}

// Asks for a target file and hands the command to the proxy with that path as its parameter. With
// ask set, a question comes before the file chooser. Each early return leaves both the remembered
// folder and the proxy untouched.
void XDeviceSetupGeneralScreen::xdownload (int command, int titleText, const juce::String& pattern, bool ask)
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetProxy() : nullptr;
    // Each download belongs to a current-family proxy (the report and the backup to the DSP one).
    const bool fits = command == XRemoteCommands::XFETCH_RUNTIME_LOG ? dynamic_cast<XDorvanDeviceProxy*> (proxy) != nullptr
                                                                     : dynamic_cast<XDorvanDSPDeviceProxy*> (proxy) != nullptr;
    if (! fits)
        return;
    if (ask && ! XshowQuestionOkCancelBox (messageDeviceSetupGeneralScreen (354)))
        return;
    auto& settings = XSystemSettings::XgetSystemSettings();
    XDialogs::FileRequest request;
    request.title = XgetUIText (titleText);
    request.startFolder = juce::File (settings.browseFolder.get());
    request.pattern = pattern;
    request.save = true;
    const auto answer = XDialogs::XchooseFile (request);
    if (! answer.has_value() || answer->getFullPathName().isEmpty())
        return;
    // No value here ends the download just as a cancelled chooser does.
    const auto chosen = XwithPatternExtension (*answer, request.pattern);
    if (! chosen.has_value())
        return;
    // Remembered as the start folder of the next chooser, before the command goes out and whatever
    // comes of it.
    settings.browseFolder = chosen->getParentDirectory().getFullPathName();
    proxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, command, juce::var (chosen->getFullPathName()));
}

// --- the name --------------------------------------------------------------------------------------

void XDeviceSetupGeneralScreen::xendEditing()
{
    // Resets the controls only. Both callers have already cleared editing and removed the
    // listener, and the text is left for them to settle.
    nameEditor.setEnabled (false);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XREADONLY));
    modifyButton.setButtonText (XgetUIText (220));
    removeChildComponent (&cancelButton);
}

// Returns true only when the device took the new name. A missing device, a rejected name, a "No"
// or a failed send gives false, and the callers then run XcancelDeviceNameEdit() to finish the
// edit.
bool XDeviceSetupGeneralScreen::XapplyDeviceName()
{
    editing = false;
    // Done before the message boxes open, so a Return or Escape in the editor cannot start a
    // second apply or cancel meanwhile.
    nameEditor.removeListener (this);
    auto* family = xfamilyDevice();
    if (family == nullptr)
        return false;
    const auto newName = nameEditor.getText();
    // This return skips xendEditing(), so the editor stays enabled until the caller cancels.
    if (! XcheckNewDeviceName (nameEditor, xrecordName()))
        return false;
    bool sent = false;
    if (XshowQuestionYesNoBox (messageDeviceSetupGeneralScreen (103) + "\"" + newName + "\"" + messageDeviceSetupGeneralScreen (36)))
    {
        if (family->XsendCommand1 (newName))
        {
            XshowInformationBox (messageDeviceSetupGeneralScreen (49));
            sent = true;
        }
        else
        {
            XshowInformationBox (messageDeviceSetupGeneralScreen (50));
            nameEditor.setText (family->XgetDeviceName(), false);
        }
    }
    xendEditing();
    return sent;
}

// Ends the edit and restores the stored name. It also works with no edit open, which the release
// and the failed apply rely on.
void XDeviceSetupGeneralScreen::XcancelDeviceNameEdit()
{
    editing = false;
    nameEditor.removeListener (this);
    xendEditing();
    nameEditor.setText (xrecordName(), false);
}

void XDeviceSetupGeneralScreen::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return acts like the second click on the modify button, with the same fallback.
    if (! XapplyDeviceName())
        XcancelDeviceNameEdit();
}

void XDeviceSetupGeneralScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    XcancelDeviceNameEdit();
}

// --- the password ----------------------------------------------------------------------------------

void XDeviceSetupGeneralScreen::xreadPasswordState()
{
    // Refreshes everything that hangs on the password: the flag, the caption of the password
    // button and whether there is something to clear. paint() picks its security text from the
    // same flag.
    auto* family = xfamilyDevice();
    hasPassword = family != nullptr && family->XhasDevicePassword();
    passwordButton.setButtonText (XgetUIText (hasPassword ? 223 : 224));
    clearPasswordButton.setEnabled (boundOnline && hasPassword);
}

void XDeviceSetupGeneralScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Only the password state is read again; the repaint fetches the identity values afresh, so a
    // changed record shows as well.
    if (shown[XSECURITY])
        xreadPasswordState();
    repaint();
}

// Passes at once when the last read found no password. Otherwise the user has one try: a cancelled
// box or a wrong entry gives false, and the calling action ends. Callers check the family device
// first, as it is used here without a test.
bool XDeviceSetupGeneralScreen::xcheckCurrentPassword()
{
    auto* family = xfamilyDevice();
    if (! hasPassword)
        return true;
    juce::String entered;
    if (! XshowUserInputBox (XgetUIText (223), messageDeviceSetupGeneralScreen (40), entered, true))
        return false;
    if (entered != family->XgetDevicePassword())
    {
        XshowWarningOkCancelBox (messageDeviceSetupGeneralScreen (47));
        return false;
    }
    return true;
}

// Sends the password, then updates the proxy and saves the device list. Callers have already made
// sure of a family device. hasPassword is not changed here; xreadPasswordState() picks up the new
// state.
void XDeviceSetupGeneralScreen::xsetPassword (const juce::String& password, int successMessage)
{
    auto* family = xfamilyDevice();
    if (! family->XsendCommand4 (password))
    {
        XshowInformationBox (messageDeviceSetupGeneralScreen (44));
        return;
    }
    // Message 44 reports a failure of either step, so the success message needs both the send and
    // the save to work.
    XshowInformationBox (messageDeviceSetupGeneralScreen (family->XupdateProxyAndSaveDeviceList (password, true) ? successMessage : 44));
}

void XDeviceSetupGeneralScreen::xclearPassword()
{
    if (xfamilyDevice() == nullptr || ! xcheckCurrentPassword())
        return;
    if (! XshowQuestionYesNoBox (messageDeviceSetupGeneralScreen (48)))
        return;
    // An empty password is how clearing is expressed; it takes the same path as setting one.
    xsetPassword ({}, 45);
}

void XDeviceSetupGeneralScreen::xchangePassword()
{
    if (xfamilyDevice() == nullptr || ! xcheckCurrentPassword())
        return;
    juce::String first, second;
    if (! XshowUserInputBox (XgetUIText (223), messageDeviceSetupGeneralScreen (41), first, true))
        return;
    if (! XshowUserInputBox (XgetUIText (223), messageDeviceSetupGeneralScreen (42), second, true))
        return;
    // The two entries are compared before anything is sent, so a typing slip leaves the current
    // password in place.
    if (first != second)
    {
        XshowInformationBox (messageDeviceSetupGeneralScreen (46));
        return;
    }
    xsetPassword (first, 43);
}

// --- layout and painting ---------------------------------------------------------------------------

void XDeviceSetupGeneralScreen::resized()
{
    // Hidden sections keep an old or initial top, which does no harm because their controls are
    // not children of the screen.
    const int w = getWidth();
    int y = tops[XNAME];
    // The editor ends at w - 175, 5 short of the modify button. At a width of 600 it spans 195 to
    // 425, with modify from 430 to 480 and cancel from 480 to 530.
    nameEditor.setBounds (195, y + 20, w - 370, 20);
    modifyButton.setBounds (w - 170, y + 20, 50, 25);
    cancelButton.setBounds (w - 120, y + 20, 50, 25);
    y = tops[XSECURITY];
    clearPasswordButton.setBounds (w - 250, y + 20, 90, 25);
    passwordButton.setBounds (w - 160, y + 20, 90, 25);
    // Centred: at a width of 600 the button runs from 200 to 400.
    backupButton.setBounds ((w - 200) / 2, tops[XBACKUP] + 20, 200, 25);
    diagnosticButton.setBounds ((w - 200) / 2, tops[XDIAGNOSTIC] + 20, 200, 25);
    logButton.setBounds ((w - 200) / 2, tops[XLOG] + 20, 200, 25);
    rebootButton.setBounds ((w - 150) / 2, tops[XRESET] + 20, 150, 25);
}

void XDeviceSetupGeneralScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (XBACKGROUND));
    // The section number indexes shown, tops and the titles alike, so all three must keep the
    // order of XSection.
    for (int s = 0; s < XNUM_SECTIONS; ++s)
    {
        if (! shown[s])
            continue;
        const int y = tops[s];
        g.setColour (juce::Colour (XFRAME));
        g.drawRoundedRectangle (juce::Rectangle<int> (50, y, w - 100, XgetSectionHeight ((XSection) s)).toFloat(), 5.0f, 1.0f);
        g.setColour (juce::Colour (XTITLE));
        g.setFont (juce::Font (kTitleFontDeviceSetupGeneralScreen));
        g.drawText (XgetUIText (XSECTION_TITLES[s]), 55, y + 2, 400, 15, juce::Justification::centredLeft);
    }
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (kLabelFontDeviceSetupGeneralScreen));
    if (shown[XNAME])
        g.drawText (XgetUIText (188), 75, tops[XNAME] + 20, 120, 20, juce::Justification::centredLeft);
    if (shown[XIDENTITY])
    {
        const auto labels = XgetIdentityLabels();
        const auto values = XgetIdentityValues();
        for (int i = 0; i < labels.size(); ++i)
        {
            // The third row (i = 2) lies 70 below the section's top. Values start at 195, where
            // the 120 wide label column ends.
            const int y = tops[XIDENTITY] + 20 + 25 * i;
            g.drawText (labels[i], 75, y, 120, 20, juce::Justification::centredLeft);
            g.drawText (values[i], 195, y, w - 265, 20, juce::Justification::centredLeft);
        }
    }
    // The text runs from 75 to w - 250, exactly where the clear button begins.
    if (shown[XSECURITY])
        g.drawText (XgetSecurityText(), 75, tops[XSECURITY] + 20, w - 325, 20, juce::Justification::centredLeft);
}
