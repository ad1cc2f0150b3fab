/*
 * Shows a Dante device's name and identity and sends it rename, identify and reset requests.
 * XsetDevice decides what is allowed and stacks the groups; resized and paint both place their
 * parts from those stored tops, so they must agree on the offsets. One flag, editing, tells
 * whether the modify button starts an edit or applies it, and whether Return and Escape count. A
 * rename that is not carried through falls back to XcancelEdit.
 */
#include "ui/setup/dante/XDanteDeviceSetupGeneralScreen.h"
#include "core/util/XUtility.h"
#include "devices/XPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/setup/XDeviceSetupScreen.h"

namespace
{
    constexpr int kModify = 220;
    constexpr int kApply = 225;
    constexpr int kRowGapDanteDeviceSetupGeneralScreen = 25;
    // The identity rows: caption UI texts.
    constexpr int kIdentityCaptions[6] { 24, 343, 344, 353, 191, 192 };

    juce::String messageDanteDeviceSetupGeneralScreen (int id) { return XgetMessageText (id); }
    juce::String quoted (const juce::String& text) { return "\"" + text + "\""; }
}

XDanteDeviceSetupGeneralScreen::XDanteDeviceSetupGeneralScreen()
    : XDanteDeviceSetupScreen ("Dante"),
      identifyButton (XgetUIText (628)),
      cancelButton (XgetUIText (80)),
      modifyButton (XgetUIText (kModify)),
      softResetButton (XgetUIText (342))
{
    nameEditor.setFont (juce::Font (XLABEL_FONT));
    for (auto* b : { &identifyButton, &cancelButton, &modifyButton, &softResetButton })
        b->addListener (this);
    nameEditor.addListener (this);
}

XDanteDeviceSetupGeneralScreen::~XDanteDeviceSetupGeneralScreen()
{
    // The qualified name calls this class's version without virtual dispatch, while its members
    // still exist.
    XDanteDeviceSetupGeneralScreen::XreleaseDevice();
    nameEditor.removeListener (this);
    for (auto* b : { &identifyButton, &cancelButton, &modifyButton, &softResetButton })
        b->removeListener (this);
}

juce::String XDanteDeviceSetupGeneralScreen::xdanteName() const
{
    auto* physical = XgetPhysicalDevice();
    return physical != nullptr ? physical->XgetDanteDeviceName() : juce::String();
}

void XDanteDeviceSetupGeneralScreen::XsetDevice (XDanteConnectionDetailDevice* device, bool standalone)
{
    // Leave the old record's notices before the base class swaps the device.
    if (XgetDevice() != nullptr)
        xstopListeningToDetails (this);
    XDanteDeviceSetupScreen::XsetDevice (device, standalone);

    const bool bound = device != nullptr;
    for (auto& s : shown)
        s = bound;
    auto* physical = XgetPhysicalDevice();
    // Only the bit of value 2 counts: a mask of 6 allows the reset, a mask of 5 does not.
    softResetAllowed = standalone && physical != nullptr && (physical->XgetDanteCapabilityMask() & 2u) != 0;
    renameAllowed = standalone && bound;
    // Binding in the middle of an edit drops it; the typed text is replaced below.
    editing = false;
    modifyButton.setButtonText (XgetUIText (kModify));

    // For a bound device the tops become 10, 75 (10 + 55 + 10) and 315 (75 + 230 + 10), and the
    // height 380; unbound, the height stays 10.
    int y = 10;
    if (bound)
    {
        tops[XNAME_GROUP] = y;
        XshowSetupChildren (*this, { &nameEditor });
        nameEditor.setText (xdanteName(), true);
        xsetFieldEditable (nameEditor, false);
        if (renameAllowed)
            XshowSetupChildren (*this, { &modifyButton });
        else
            xhide ({ &modifyButton });
        xhide ({ &cancelButton });
        y += XGROUP_HEIGHTS[XNAME_GROUP] + 10;

        tops[XIDENTITY_GROUP] = y;
        XshowSetupChildren (*this, { &identifyButton });
        y += XGROUP_HEIGHTS[XIDENTITY_GROUP] + 10;

        tops[XRESET_GROUP] = y;
        if (softResetAllowed)
            XshowSetupChildren (*this, { &softResetButton });
        else
            xhide ({ &softResetButton });
        // The group takes its space even without the button, because paint puts the notice there.
        y += XGROUP_HEIGHTS[XRESET_GROUP] + 10;
    }
    else
        xhide ({ &nameEditor, &modifyButton, &cancelButton, &identifyButton, &softResetButton });

    xupdateRequestButtons();
    setBounds (getX(), getY(), getWidth(), y);
    // JUCE calls resized from setBounds only when the size changes; binding a second device keeps
    // the height at 380, so the layout is asked for here.
    resized();
    if (bound)
        xlistenToDetails (this);
    repaint();
}

void XDanteDeviceSetupGeneralScreen::XreleaseDevice()
{
    xstopListeningToDetails (this);
    editing = false;
    XDanteDeviceSetupScreen::XreleaseDevice();
}

void XDanteDeviceSetupGeneralScreen::xupdateRequestButtons()
{
    const bool canSend = XcanSendDanteRequests();
    // The cancel button is left out, so an edit can be abandoned even while requests cannot leave.
    for (auto* b : { &identifyButton, &modifyButton, &softResetButton })
        b->setEnabled (canSend);
}

void XDanteDeviceSetupGeneralScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    xupdateRequestButtons();
    repaint();
}

void XDanteDeviceSetupGeneralScreen::XdanteDetailRefreshed()
{
    xupdateRequestButtons();
    // Paint reads the identity values afresh, so a repaint is enough to show new details.
    repaint();
}

// --- renaming ---------------------------------------------------------------------------------------

void XDanteDeviceSetupGeneralScreen::XcancelEdit()
{
    editing = false;   // Return and Escape count only while editing
    xsetFieldEditable (nameEditor, false);
    nameEditor.setText (xdanteName(), true);
    modifyButton.setButtonText (XgetUIText (kModify));
    xhide ({ &cancelButton });
    repaint();
}

// A false return leaves the editor writable and the button caption as it was; xapplyOrCancel
// restores both through XcancelEdit. The checks run from cheap to final: name changed, characters
// valid, user agrees.
bool XDanteDeviceSetupGeneralScreen::XrenameDevice()
{
    // Cleared before a box opens, so a Return or Escape reaching the editor meanwhile does not
    // start a second pass.
    editing = false;
    const juce::String current = xdanteName();
    const juce::String wanted = nameEditor.getText();
    // The comparison is case-sensitive, so a change of case alone counts as a new name.
    if (wanted == current)
    {
        XshowWarningOkCancelBox (messageDanteDeviceSetupGeneralScreen (101));
        return false;
    }
    juce::String invalid;
    if (! XUtility::XfindInvalidHostNameCharacters (wanted, invalid))
    {
        XshowWarningOkCancelBox (messageDanteDeviceSetupGeneralScreen (102) + invalid);
        return false;
    }
    // The question is put together as message 99, the old name in quotes, message 100, the new
    // name in quotes, message 36.
    if (! XshowQuestionYesNoBox (messageDanteDeviceSetupGeneralScreen (99) + quoted (current) + messageDanteDeviceSetupGeneralScreen (100) + quoted (wanted) + messageDanteDeviceSetupGeneralScreen (36)))
        return false;

    xsetFieldEditable (nameEditor, false);
    modifyButton.setButtonText (XgetUIText (kModify));
    xhide ({ &cancelButton });
    if (XisDanteCapable())
        XgetPhysicalDevice()->XsetDanteDeviceName (wanted);
    repaint();
    return true;
}

// Shared by the second click on the modify button and by Return. Any refusal, including a "no" to
// the question, also discards the typed text.
void XDanteDeviceSetupGeneralScreen::xapplyOrCancel()
{
    if (! XrenameDevice())
        XcancelEdit();
}

void XDanteDeviceSetupGeneralScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &nameEditor && editing)
        xapplyOrCancel();
}

void XDanteDeviceSetupGeneralScreen::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &nameEditor && editing)
        XcancelEdit();
}

// --- buttons ----------------------------------------------------------------------------------------

void XDanteDeviceSetupGeneralScreen::buttonClicked (juce::Button* button)
{
    if (XgetDevice() == nullptr)
        return;
    if (button == &modifyButton)
    {
        if (editing)
        {
            xapplyOrCancel();
            return;
        }
        editing = true;
        modifyButton.setButtonText (XgetUIText (kApply));
        xsetFieldEditable (nameEditor, true);
        XshowSetupChildren (*this, { &cancelButton });
        // JUCE expects a component to be on screen when it takes the keyboard focus.
        if (nameEditor.isShowing())
            nameEditor.grabKeyboardFocus();
        repaint();
    }
    else if (button == &cancelButton)
        XcancelEdit();
    else if (button == &identifyButton)
    {
        // The note appears only when the request left.
        if (XisDanteCapable() && XgetPhysicalDevice()->XidentifyDanteDevice())
            XshowInformationBox (messageDanteDeviceSetupGeneralScreen (222));
        repaint();
    }
    else if (button == &softResetButton)
    {
        // The conditions run in order: without a "yes" nothing is sent, and without a sent request
        // message 105 does not appear.
        if (XshowQuestionYesNoBox (messageDanteDeviceSetupGeneralScreen (104) + quoted (xdanteName())))
            if (XisDanteCapable() && XgetPhysicalDevice()->XsoftResetDanteDevice())
                XshowInformationBox (messageDanteDeviceSetupGeneralScreen (105));
        repaint();
    }
}

// --- what is shown ----------------------------------------------------------------------------------

juce::StringArray XDanteDeviceSetupGeneralScreen::XgetIdentityLabels() const
{
    // Labels and values are paired by index in paint, so a new caption needs its value at the same
    // place in XgetIdentityValues.
    juce::StringArray labels;
    for (int id : kIdentityCaptions)
        labels.add (XgetUIText (id));
    return labels;
}

juce::StringArray XDanteDeviceSetupGeneralScreen::XgetIdentityValues() const
{
    auto* p = XgetPhysicalDevice();
    // Six empty strings keep one value for each caption when there is no physical device.
    if (p == nullptr)
        return { {}, {}, {}, {}, {}, {} };
    return { p->XgetDanteVendorName(), p->XgetDanteProductType(), p->XgetDanteProductVersion(),
             p->XgetDanteModelName(), p->XgetDanteSWVersion(), p->XgetDanteFWVersion() };
}

juce::String XDanteDeviceSetupGeneralScreen::XgetResetNotice() const
{
    if (XgetDevice() == nullptr || softResetAllowed)
        return {};
    auto* p = XgetPhysicalDevice();
    // The button is already known to be missing here, so a set bit means the dialog was not
    // standalone (message 109); otherwise the device lacks the bit (110).
    const bool canReboot = p != nullptr && (p->XgetDanteCapabilityMask() & 2u) != 0;
    return messageDanteDeviceSetupGeneralScreen (canReboot ? 109 : 110);
}

// --- layout and painting ----------------------------------------------------------------------------

void XDanteDeviceSetupGeneralScreen::resized()
{
    const int w = getWidth();
    const int nameRow = tops[XNAME_GROUP] + 20;
    // At a width of 600 the editor runs from 195 to 425, the modify button from 430 to 480 and the
    // cancel button from 485 to 535. The jmax keeps a narrow screen from giving a negative width.
    nameEditor.setBounds (195, nameRow, juce::jmax (0, w - 175 - 195), 25);
    modifyButton.setBounds (w - 170, nameRow, 50, 25);
    cancelButton.setBounds (w - 115, nameRow, 50, 25);
    // Six identity rows of 25 lie above the button: with the group at 75 it sits at 75 + 20 + 150
    // = 245.
    identifyButton.setBounds (195, tops[XIDENTITY_GROUP] + 20 + 6 * kRowGapDanteDeviceSetupGeneralScreen, 200, 25);
    softResetButton.setBounds ((w - 150) / 2, tops[XRESET_GROUP] + 20, 150, 25);
}

void XDanteDeviceSetupGeneralScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND));
    if (XgetDevice() == nullptr)
        return;
    const int w = getWidth();
    for (int i = 0; i < XNUM_GROUPS; ++i)
        if (shown[i])
            xdrawSection (g, tops[i], XGROUP_HEIGHTS[i], XgetUIText (XGROUP_TITLES[i]));

    const int nameRow = tops[XNAME_GROUP] + 20;
    xdrawCaption (g, XgetUIText (199), nameRow + 2);
    if (! renameAllowed)
    {
        g.setColour (juce::Colour (XRED));
        g.setFont (juce::Font (XLABEL_FONT));
        // Where "Modify" and "Cancel" would be, inside the frame.
        g.drawFittedText (XgetUIText (345), w - 170, nameRow, 115, 25, juce::Justification::centredLeft, 1);
    }

    const auto labels = XgetIdentityLabels();
    const auto values = XgetIdentityValues();
    int y = tops[XIDENTITY_GROUP] + 20;
    for (int i = 0; i < labels.size(); ++i, y += kRowGapDanteDeviceSetupGeneralScreen)
    {
        xdrawCaption (g, labels[i], y);
        g.drawText (values[i], 195, y, juce::jmax (0, w - 245), 20, juce::Justification::centredLeft);
    }
    // The loop has left y below the last row, at 245 for a group top of 75, which is the top of
    // the identify button.
    xdrawCaption (g, XgetUIText (629), y + 2);
    g.setColour (juce::Colour (XLABEL));
    g.setFont (juce::Font (XTITLE_FONT));
    // From y = 245 this text fills 275 to 305, ending exactly at the bottom of the 230-high frame.
    g.drawFittedText (messageDanteDeviceSetupGeneralScreen (223), 75, y + 30, juce::jmax (0, w - 150), 30, juce::Justification::topLeft, 2);

    const auto notice = XgetResetNotice();
    // The notice is empty when the reset button is offered, so the two never overlap.
    if (notice.isNotEmpty())
    {
        g.setColour (juce::Colour (XLABEL));
        g.setFont (juce::Font (XLABEL_FONT));
        g.drawFittedText (notice, 55, tops[XRESET_GROUP] + 18, juce::jmax (0, w - 110), 30, juce::Justification::centred, 2);
    }
}
