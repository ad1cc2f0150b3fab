/*
 * Lets the user view and edit the adapter's serial bridge settings, from loading them to sending
 * them back. Values travel from the adapter into plain members and from there into the boxes and
 * fields; Apply takes them back through xcheckSettings() into the members, then into the working
 * record, and sends it. The editing flag blocks XloadFromDevice(), so each path that reloads
 * clears the flag first. The working mode, not the adapter's, decides whether the target section
 * shows, and xupdateLayout() has to run after a change of it to bring the children, the button row
 * and the painting into line.
 */
#include "ui/setup/adapter/XKovraDeviceSetupSerialScreen.h"
#include "core/util/XUtility.h"
#include "devices/XKovraPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/setup/XDeviceSetupNameCheck.h"
#include "ui/setup/XSetupChangeRow.h"
#include "ui/setup/adapter/XKovraSetupRecord.h"
#include "ui/setup/cards/XCardScreenDrawing.h"

namespace
{
    constexpr float kLabelFontKovraDeviceSetupSerialScreen = 15.0f;
    constexpr int kModeHeight = 105;
    constexpr int kSerialHeight = 130;
    constexpr int kTargetHeight = 80;
    // The target section's 80 pixels and a gap of 10, by which the button row moves down when that
    // section shows.
    constexpr int kTargetStep = 90;
    constexpr int kInvalidAddressKovraDeviceSetupSerialScreen = 53;
    constexpr int kInvalidPortKovraDeviceSetupSerialScreen = 143;

    constexpr int kBaudRates[] { 600, 1200, 2400, 9600, 14400, 19200, 38400, 56000, 57600, 115200 };

    struct Entry
    {
        const char* text;
        int id;
    };
    // Each id is the entry's bits in the line-control byte plus 1, because a ComboBox keeps id 0
    // for "nothing selected". Two stop bits are bit 2, value 4, so id 5; even parity is 0x18,
    // value 24, so id 25.
    constexpr Entry kDataSizes[] { { "5 bits", 1 }, { "6 bits", 2 }, { "7 bits", 3 }, { "8 bits", 4 } };
    constexpr Entry kStopBits[] { { "1 stop bit", 1 }, { "2 stop bits", 5 } };
    constexpr Entry kParities[] { { "None", 1 }, { "Odd", 9 }, { "Even", 25 }, { "Mark", 41 }, { "Clear", 57 } };

    template <size_t n>
    void fill (juce::ComboBox& box, const Entry (&entries)[n])
    {
        for (const auto& e : entries)
            box.addItem (e.text, e.id);
    }

    // The value of the box's entry (id - 1), or the fallback while it shows none.
    int valueOf (const juce::ComboBox& box, int fallback)
    {
        // getSelectedId() gives 0 while the box shows no entry, which is what selects the
        // fallback.
        const int id = box.getSelectedId();
        return id > 0 ? id - 1 : fallback;
    }
}

XKovraDeviceSetupSerialScreen::XKovraDeviceSetupSerialScreen()
    : XDeviceSetupScreen ("Serial Interface"),
      modifyButton (XgetUIText (615)),
      applyButton (XgetUIText (225)),
      cancelButton (XgetUIText (80))
{
    modeBox.addItem (XgetUIText (613), XMODE_SERIAL + 1);
    modeBox.addItem (XgetUIText (614), XMODE_TCP + 1);
    for (int rate : kBaudRates)
        baudBox.addItem (juce::String (rate), rate + 1);
    fill (dataBox, kDataSizes);
    fill (stopBox, kStopBits);
    fill (parityBox, kParities);
    // Only the mode box is listened to, since its choice changes the layout; the other boxes are
    // read when Apply is pressed.
    modeBox.addListener (this);
    for (auto* e : { &targetIPEditor, &targetPortEditor })
    {
        e->setFont (juce::Font (kLabelFontKovraDeviceSetupSerialScreen));
        e->addListener (this);
    }
    for (auto* b : { &modifyButton, &applyButton, &cancelButton })
        b->addListener (this);
}

XKovraDeviceSetupSerialScreen::~XKovraDeviceSetupSerialScreen()
{
    XKovraDeviceSetupSerialScreen::XreleasePhysicalDevice();
    modeBox.removeListener (this);
    for (auto* e : { &targetIPEditor, &targetPortEditor })
        e->removeListener (this);
    for (auto* b : { &modifyButton, &applyButton, &cancelButton })
        b->removeListener (this);
}

XKovraPhysicalDevice* XKovraDeviceSetupSerialScreen::xadapter() const
{
    // Null both when no device is bound and when the bound one is of another type, so callers need
    // a single test.
    return dynamic_cast<XKovraPhysicalDevice*> (XgetPhysicalDevice());
}

int XKovraDeviceSetupSerialScreen::XlineControlOf (int dataId, int stopId, int parityId)
{
    // The three parts occupy separate bits, so adding them equals combining them with OR. Ids 4, 5
    // and 25 (8 bits, 2 stop bits, even) give 3 + 4 + 24 = 31, or 0x1f.
    return (dataId - 1) + (stopId - 1) + (parityId - 1);
}

void XKovraDeviceSetupSerialScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    // The base class takes the device first, because xadapter() in the steps below asks it for the
    // device.
    XDeviceSetupScreen::XsetPhysicalDevice (device);
    // A record of an earlier adapter must never be sent to this one.
    record = XKovraSetupRecord::XcopyOf (device);
    // Cleared before loading: an edit left open on the earlier device would make XloadFromDevice()
    // return at once and leave that device's values in the fields.
    editing = false;
    XloadFromDevice();
    sectionsShown = xadapter() != nullptr;
    if (sectionsShown)
        xshowChildren ({ &modeBox, &baudBox, &dataBox, &stopBox, &parityBox });
    else
    {
        // Reset here because xupdateLayout() returns before touching it when there is no adapter.
        targetShown = false;
        for (auto* c : { (juce::Component*) &modeBox, (juce::Component*) &baudBox, (juce::Component*) &dataBox,
                         (juce::Component*) &stopBox, (juce::Component*) &parityBox, (juce::Component*) &targetIPEditor,
                         (juce::Component*) &targetPortEditor, (juce::Component*) &modifyButton, (juce::Component*) &applyButton,
                         (juce::Component*) &cancelButton })
            removeChildComponent (c);
    }
    setBounds (0, 0, getWidth(), sectionsShown ? XHEIGHT : XHEIGHT_WITHOUT_DEVICE);
    xupdateLayout (false);
}

void XKovraDeviceSetupSerialScreen::XreleasePhysicalDevice()
{
    XDeviceSetupScreen::XreleasePhysicalDevice();
    record = nullptr;
}

void XKovraDeviceSetupSerialScreen::XloadFromDevice()
{
    auto* adapter = xadapter();
    // A load during an edit would overwrite what the user has typed or chosen.
    if (editing || adapter == nullptr)
        return;
    mode = adapter->XgetSerialMode();
    baudRate = adapter->XgetBaudRate();
    lineControl = adapter->XgetSerialParameters();
    const auto address = adapter->XgetTargetIP();
    std::copy (address.begin(), address.end(), targetIP);
    targetPort = adapter->XgetTargetPort();
    XselectComboItemOrNothing (modeBox, mode + 1);
    XselectComboItemOrNothing (baudBox, baudRate + 1);
    // Splits the packed byte into one item id for each box: 0x1f gives the ids 4, 5 and 25, the
    // reverse of XlineControlOf().
    XselectComboItemOrNothing (dataBox, XdataIdOf (lineControl));
    XselectComboItemOrNothing (stopBox, XstopIdOf (lineControl));
    XselectComboItemOrNothing (parityBox, XparityIdOf (lineControl));
    targetIPEditor.setText (XUtility::XipAddressToString (targetIP), false);
    targetPortEditor.setText (juce::String (targetPort), false);
}

// Arranges the tab for the working mode and the given editing state. It takes that state as an
// argument and doesn't set the editing flag, which callers keep in step themselves.
void XKovraDeviceSetupSerialScreen::xupdateLayout (bool editingNow)
{
    auto* adapter = xadapter();
    if (adapter == nullptr)
        return;
    targetShown = mode == XMODE_TCP;
    if (targetShown)
        xshowChildren ({ &targetIPEditor, &targetPortEditor });
    else
    {
        removeChildComponent (&targetIPEditor);
        removeChildComponent (&targetPortEditor);
    }
    XSetupChangeRow::Xshow (*this, modifyButton, applyButton, cancelButton, editingNow);
    // The online state is sampled here only, so the button keeps this result until the next layout
    // update.
    modifyButton.setEnabled (! editingNow && adapter->XisOnline());
    xsetFieldsEditable ({ &modeBox, &baudBox, &dataBox, &stopBox, &parityBox, &targetIPEditor, &targetPortEditor }, editingNow);
    // 265 without the target section, 265 + 90 = 355 below it. Set before resized(), which places
    // the button row from it.
    buttonTop = targetShown ? XTARGET_TOP + kTargetStep : XTARGET_TOP;
    // Called directly because the component's own size may be unchanged, in which case JUCE would
    // not lay out the children again.
    resized();
    repaint();
}

// --- checks ----------------------------------------------------------------------------------------

bool XKovraDeviceSetupSerialScreen::xcheckTargetAddress()
{
    // Parsed into a local array, so that targetIP takes over an address only once the whole text
    // has been accepted.
    juce::uint8 address[4] {};
    if (XUtility::XparseIPAddress (targetIPEditor.getText(), address))
    {
        std::copy_n (address, 4, targetIP);
        return true;
    }
    XshowWarningOkCancelBox (XgetMessageText (kInvalidAddressKovraDeviceSetupSerialScreen));
    // The stored target address, as the port field gets the stored port.
    if (auto* adapter = xadapter())
    {
        // On refusal the working address goes back to the adapter's as well, so that field and
        // member agree again.
        const auto stored = adapter->XgetTargetIP();
        std::copy (stored.begin(), stored.end(), targetIP);
    }
    targetIPEditor.setText (XUtility::XipAddressToString (targetIP), false);
    return false;
}

// Checks the port field and, on refusal, fills it again from the working port. Apply passes true
// to take the value over; Return in the field passes false and leaves targetPort alone.
bool XKovraDeviceSetupSerialScreen::xcheckTargetPort (bool store)
{
    const auto value = XKovraSetupRecord::XreadPort (targetPortEditor.getText());
    // XreadPort() returns 0 for text it refuses, which can't be confused with a port because 0 is
    // outside the accepted range.
    if (value == 0)
    {
        XshowWarningOkCancelBox (XgetMessageText (kInvalidPortKovraDeviceSetupSerialScreen));
        targetPortEditor.setText (juce::String (targetPort), false);
        return false;
    }
    if (store)
        targetPort = value;
    return true;
}

// Gathers the boxes and fields into the working members and tells whether they may be sent. The
// members change even when the target is then refused.
bool XKovraDeviceSetupSerialScreen::xcheckSettings()
{
    // A box showing no entry (the adapter reported a value none lists)
    // keeps the value loaded from the adapter for its field.
    mode = valueOf (modeBox, mode);
    baudRate = valueOf (baudBox, baudRate);
    // Each fallback is that part's own bits of the loaded byte. With 0x13 loaded, parity 0x10
    // matches no entry; the empty parity box then contributes 16, and 3 + 0 + 16 gives 0x13 back.
    // Bits 6 and 7 are not carried over.
    lineControl = valueOf (dataBox, lineControl & 3) + valueOf (stopBox, lineControl & 4) + valueOf (parityBox, lineControl & 0x38);
    if (mode != XMODE_TCP)
    {
        // Outside the TCP mode the hidden fields are not checked, so text left in them can't block
        // Apply.
        std::fill_n (targetIP, 4, (juce::uint8) 0);
        targetPort = 0;
        return true;
    }
    if (xadapter() == nullptr)
        return true;
    // The port is checked only after the address has passed, so at most one warning appears and
    // the port is not stored beside a refused address.
    return xcheckTargetAddress() && xcheckTargetPort (true);
}

void XKovraDeviceSetupSerialScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &targetIPEditor)
        xcheckTargetAddress();
    else
        xcheckTargetPort (false);
}

void XKovraDeviceSetupSerialScreen::comboBoxChanged (juce::ComboBox* box)
{
    // An id of 0 means the box shows no entry; subtracting 1 would make the mode -1.
    if (box != &modeBox || modeBox.getSelectedId() <= 0)
        return;
    mode = modeBox.getSelectedId() - 1;
    // Keeps the editing layout while the target section appears or goes with the new mode; neither
    // the record nor the adapter is touched.
    xupdateLayout (true);
}

// --- buttons ---------------------------------------------------------------------------------------

void XKovraDeviceSetupSerialScreen::buttonClicked (juce::Button* button)
{
    if (button == &modifyButton)
    {
        editing = true;
        xupdateLayout (true);
        // JUCE expects a component to be on screen before it takes the keyboard focus.
        if (modeBox.isShowing())
            modeBox.grabKeyboardFocus();
    }
    else if (button == &applyButton)
        xapply();
    else if (button == &cancelButton)
    {
        // The flag has to fall before the load, and the load has to precede the layout, which
        // depends on the restored mode.
        editing = false;
        XloadFromDevice();
        xupdateLayout (false);
    }
}

void XKovraDeviceSetupSerialScreen::xapply()
{
    auto* adapter = xadapter();
    // xcheckSettings() comes last because it changes the members and may show a warning, which is
    // pointless without an adapter or a record to write to.
    if (adapter != nullptr && record != nullptr && xcheckSettings())
    {
        record->XsetMode ((juce::uint8) mode);
        record->XsetBaudRate ((juce::uint32) baudRate);
        record->XsetLineParameters ((juce::uint8) lineControl);
        record->XsetTargetIPAddress (targetIP);
        record->XsetTargetPort (targetPort);
        if (! XKovraSetupRecord::XsendCopy (*adapter, *record))
        {
            // Without this the reload would be skipped as if an edit were still open. After a
            // successful send there is no reload, and the entered values stay on show.
            editing = false;
            XloadFromDevice();
        }
    }
    // Reached on each path, including a refused check, so the tab is read-only again afterwards.
    editing = false;
    xupdateLayout (false);
}

// --- layout and painting ---------------------------------------------------------------------------

juce::String XKovraDeviceSetupSerialScreen::XgetModeText() const
{
    if (mode == XMODE_TCP)
        return XgetMessageText (206);
    if (mode == XMODE_SERIAL)
        return XgetMessageText (205);
    return {};
}

void XKovraDeviceSetupSerialScreen::resized()
{
    const int w = getWidth();
    // Starting at 195 with a width of w - 265, the boxes end at w - 70, which is 20 pixels inside
    // the section frame's right edge at w - 50.
    modeBox.setBounds (195, XMODE_TOP + 20, w - 265, 20);
    int i = 0;
    // The order here must match the captions in paint(), which use the same 25-pixel step: baud
    // rate, data size, stop bits, parity at 145, 170, 195 and 220.
    for (auto* box : { &baudBox, &dataBox, &stopBox, &parityBox })
        box->setBounds (195, XSERIAL_TOP + 20 + 25 * i++, w - 265, 20);
    targetIPEditor.setBounds (195, XTARGET_TOP + 20, w - 265, 20);
    targetPortEditor.setBounds (195, XTARGET_TOP + 45, w - 265, 20);
    XSetupChangeRow::XlayOut (modifyButton, applyButton, cancelButton, w, buttonTop + 20);
}

void XKovraDeviceSetupSerialScreen::paint (juce::Graphics& g)
{
    // Filled before the early return, so that the tab has its background without an adapter too.
    g.fillAll (juce::Colour (XBACKGROUND));
    if (! sectionsShown)
        return;
    const int w = getWidth();
    const juce::Colour frame (XFRAME), title (XTITLE), label (XLABEL);
    XCardScreenDrawing::XdrawSection (g, w, XMODE_TOP, kModeHeight, XgetUIText (606), frame, title);
    XCardScreenDrawing::XdrawCaption (g, XgetUIText (606), 75, XMODE_TOP + 20, label);
    // Drawn in the colour and font the caption call before it left on the Graphics. The text area
    // runs from 55 to 115, exactly the bottom of the mode section.
    g.drawFittedText (XgetModeText(), 195, XMODE_TOP + 45, w - 265, 60, juce::Justification::topLeft, 4);

    XCardScreenDrawing::XdrawSection (g, w, XSERIAL_TOP, kSerialHeight, XgetUIText (605), frame, title);
    const int serialCaptions[] { 607, 608, 609, 610 };
    for (int i = 0; i < 4; ++i)
        XCardScreenDrawing::XdrawCaption (g, XgetUIText (serialCaptions[i]), 75, XSERIAL_TOP + 20 + 25 * i, label);

    if (! targetShown)
        return;
    XCardScreenDrawing::XdrawSection (g, w, XTARGET_TOP, kTargetHeight, XgetUIText (611), frame, title);
    XCardScreenDrawing::XdrawCaption (g, XgetUIText (616), 75, XTARGET_TOP + 20, label);
    XCardScreenDrawing::XdrawCaption (g, XgetUIText (612), 75, XTARGET_TOP + 45, label);
}
