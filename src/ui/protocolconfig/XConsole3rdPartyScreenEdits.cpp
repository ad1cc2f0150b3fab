/*
 * Takes the user's input on the screen, stores it in the working copy through that object's
 * setters, and then brings the widgets back in line with it. Text, combo and button callbacks find
 * the widget by its address. A change that can alter the built messages or the position lists ends
 * in xrebuild, the rest in xrefresh, which also puts stored values back after rejected input. The
 * connection test runs on a worker whose results the timer tick collects, while command tests open
 * in their own dialog on the same working copy. The bound id is written only by XapplyWorkingCopy.
 */
#include "core/util/XUtility.h"
#include "panels/XControlBaseComponent.h"
#include "proxies/XDSP3rdPartyTestProcessor.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/XConsole3rdPartyScreen.h"
#include "ui/protocolconfig/XConsole3rdPartyTestDialog.h"
#include "ui/protocolconfig/XConsole3rdPartyTestScreen.h"

namespace
{
    void warnConsole3rdPartyScreenEdits (int messageId)
    {
        XshowWarningOkCancelBox (XgetMessageText (messageId));
    }
}

// --- Ok --------------------------------------------------------------------------------------------

void XConsole3rdPartyScreen::XapplyWorkingCopy()
{
    // The copy comes first because the limits below are read from the control's first parameter
    // id. When that is the bound id, an earlier read would give the limits from before the edits.
    if (parameterId != nullptr)
        parameterId->XcopyFrom (&working);
    if (control == nullptr || control->XgetBindingKind() != XControlBaseComponent::XKIND_THIRD_PARTY)
        return;
    auto* id = dynamic_cast<XDSP3rdPartyParameterID*> (control->XgetFirstParameterID());
    if (id == nullptr)
        return;
    // Both limits are kept as they were on entry, to tell at the end whether filling them in
    // changed anything. Limits that were already set are left alone, so a maximum of 500 on the
    // control survives even if the id says 1000.
    const int max = control->XgetMax(), min = control->XgetMin();
    const bool stepUnset = control->XgetStep() == XControlBaseComponent::XUNSET_STEP;
    if (max == XControlBaseComponent::XUNSET_MAX)
        control->XsetMax (id->XgetDSPMax());
    if (min == XControlBaseComponent::XUNSET_MIN)
        control->XsetMin (id->XgetDSPMin());
    if (stepUnset)
        control->XsetStep (1);
    if (stepUnset || control->XgetMax() != max || control->XgetMin() != min)
        control->XmarkModified (true);
}

// --- text editors ------------------------------------------------------------------------------------

void XConsole3rdPartyScreen::textEditorTextChanged (juce::TextEditor& editor)
{
    // Only the three command fields are stored while typing, so their byte cells follow the text.
    // The other fields wait for Return or loss of focus, since a half-typed address or port would
    // set off a warning.
    if (&editor == &writeEditor || &editor == &readEditor || &editor == &replyEditor)
        xcommitCommand (editor);
}

void XConsole3rdPartyScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    xcommitEditor (editor, false);
}

void XConsole3rdPartyScreen::textEditorFocusLost (juce::TextEditor& editor)
{
    xcommitEditor (editor, true);
}

void XConsole3rdPartyScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Nothing is stored here, so the refresh replaces uncommitted text with the working copy's
    // values. Command text was already taken while it was typed and is not rolled back.
    xrefresh();
}

void XConsole3rdPartyScreen::xcommitCommand (juce::TextEditor& editor)
{
    // The setter reports two separate things: whether the text could be built into a message, and
    // whether the working copy changed. The warning depends on the first and the kind of redraw on
    // the second, so neither may be derived from the other.
    bool changed = false;
    bool built = true;
    if (&editor == &writeEditor)
        built = working.XsetWriteRawString (editor.getText(), changed);
    else if (&editor == &readEditor)
        built = working.XsetReadRawString (editor.getText(), changed);
    else
        built = working.XsetReadResultRawString (editor.getText(), changed);
    if (! built)
        warnConsole3rdPartyScreenEdits (147);   // "Invalid command string format. Please retry."
    if (changed)
        xrebuild();
    else
        xrefresh();
}

void XConsole3rdPartyScreen::xcommitRange (juce::TextEditor& editor)
{
    const auto text = editor.getText().trim();
    if (! XUtility::XisDecimalNumber (text))
    {
        xrefresh();
        return;
    }
    // The editor shows the value as displayed, while the limits are kept raw, so the text has to
    // be converted before it is compared or stored.
    const int raw = (int) working.XconvertDisplayToRaw (text.getDoubleValue());
    bool changed = false;
    // The setter runs inside the condition, and a refusal leads to the warning. When a maximum is
    // accepted, control falls to the second test, which fails on the editor's address, so the
    // minimum stays untouched.
    if (&editor == &maxEditor && ! working.XsetDSPMax (raw, changed))
        warnConsole3rdPartyScreenEdits (145);   // "Max value cannot be smaller than the min value"
    else if (&editor == &minEditor && ! working.XsetDSPMin (raw, changed))
        warnConsole3rdPartyScreenEdits (146);   // "Min value cannot be larger than the max value"
    if (changed)
        xrebuild();
    else
        xrefresh();
}

void XConsole3rdPartyScreen::xcommitEditor (juce::TextEditor& editor, bool focusLost)
{
    if (&editor == &descriptionEditor)
    {
        working.XsetDescriptionName (editor.getText());
        xrefresh();
    }
    else if (&editor == &ipEditor)
    {
        const auto text = editor.getText().trim();
        // An emptied field is no error: nothing is stored and the refresh brings back the former
        // address.
        if (text.isNotEmpty())
        {
            if (XUtility::XipAddressToUInt32 (text) != 0)
            {
                working.XsetIPAddress (text);
                // A test result belongs to the address it was made with, so leaving the field
                // after a valid entry sets the state back to 0. Return stores the address but
                // keeps the state.
                if (focusLost)
                    working.XsetTestStatus (0);
            }
            else
                warnConsole3rdPartyScreenEdits (53);   // "Invalid IP address format. Please retry."
        }
        xrefresh();
    }
    else if (&editor == &portEditor)
    {
        // The text is read as a 64-bit number so that the range check sees large input before the
        // cast to int. Text without leading digits reads as 0 and is refused unless it equals the
        // stored port.
        const auto value = editor.getText().trim().getLargeIntValue();
        if (value != working.XgetPort())
        {
            if (value >= 1 && value <= 65535)
            {
                working.XsetPort ((int) value);
                if (focusLost)
                    working.XsetTestStatus (0);
            }
            else
                warnConsole3rdPartyScreenEdits (143);   // "Invalid TCP/UDP port: must be between 1 - 65535. Please retry."
        }
        xrefresh();
    }
    else if (&editor == &maxEditor || &editor == &minEditor)
    {
        xcommitRange (editor);
    }
    else
    {
        xcommitCommand (editor);
    }
}

// --- combo boxes ---------------------------------------------------------------------------------------

void XConsole3rdPartyScreen::comboBoxChanged (juce::ComboBox* box)
{
    // JUCE gives 0 when no item is selected, so item ids start at 1 and zero-based settings are
    // stored as id - 1. The second protocol item, for example, becomes transport 1, which also
    // turns reading off.
    const int id = box->getSelectedId();
    if (id == 0)
        return;
    auto& w = working;
    bool changed = false;
    if (box == &protocolBox)
    {
        w.XsetTransport (id - 1);
        if (id - 1 == 1)
            w.XsetReadEnable (false, changed);   // recomputes the derived settings on a change
        xrebuild();
    }
    else if (box == &valueFormatBox)
    {
        if (w.XsetValueFormat (id - 1, changed) && changed)
            xrebuild();
    }
    else if (box == &decimalsBox)
    {
        if (w.XsetNumberOfDecimals (id - 1, changed) && changed)
            xrebuild();
        else
            xrefresh();
    }
    else if (box == &stringFormatBox)
    {
        if (w.XsetStringFormat (id - 1, changed) && changed)
            xrebuild();
    }
    else if (box == &startByteBox)
    {
        // Ids below 1000 are the byte itself, and 1000 means no start byte. Picking id 2 stores
        // byte 2 with type 1. Byte and type are tracked by separate flags because either can
        // change alone, and both calls share one redraw.
        bool typeChanged = false;
        if (id == 1000)
            w.XsetStartType (0, typeChanged);
        else
        {
            w.XsetStartRawByte ((juce::uint8) id, changed);
            w.XsetStartType (1, typeChanged);
        }
        if (changed || typeChanged)
            xrebuild();
        else
            xrefresh();
    }
    else if (box == &endByteBox)
    {
        bool typeChanged = false;
        // Ids from 1000 up carry an end type as an offset, so 1002 gives type 2. A lower id is a
        // byte of the user's choice and goes with type 4.
        if (id >= 1000)
            w.XsetEndType (id - 1000, typeChanged);
        else
        {
            w.XsetEndRawByte ((juce::uint8) id, changed);
            w.XsetEndType (4, typeChanged);
        }
        if (changed || typeChanged)
            xrebuild();
        else
            xrefresh();
    }
    else if (box == &checkSumBox)
    {
        if (w.XsetCheckSumType (id - 1, changed) && changed)
            xrebuild();
    }
    else if (box == &checkSumStartBox || box == &checkSumLengthBox)
    {
        // Start and length ids are the stored numbers themselves, without the offset of 1 used for
        // the lists above.
        if (box == &checkSumStartBox)
            w.XsetCheckSumStart (id, changed);
        else
            w.XsetCheckSumLength (id, changed);
        if (changed)
            xrebuild();
    }
    else
    {
        xselectPosition (*box);
    }
}

void XConsole3rdPartyScreen::xselectPosition (juce::ComboBox& box)
{
    // Handles the four value position boxes. A box that matches none of them leaves taken false
    // and ends in a plain refresh.
    const int id = box.getSelectedId();
    bool changed = false;
    bool taken = false;
    if (&box == &writeStartBox)
        taken = working.XsetWriteValueStart (id, changed);
    else if (&box == &writeLengthBox)
        taken = working.XsetWriteValueLength (id, changed);
    else if (&box == &replyStartBox)
        taken = working.XsetReadResultValueStart (id, changed);
    else if (&box == &replyLengthBox)
        taken = working.XsetReadResultValueLength (id, changed);
    // A place that would run past its message is not taken; the refresh shows the stored one again.
    if (taken)
        xrebuild();
    else
        xrefresh();
}

// --- buttons ---------------------------------------------------------------------------------------------

void XConsole3rdPartyScreen::buttonClicked (juce::Button* button)
{
    bool changed = false;
    if (button == &keepConnectedToggle)
    {
        working.XsetTCPKeepAlive (keepConnectedToggle.getToggleState());
        xrefresh();
    }
    else if (button == &writeCheckBox)
    {
        // The tick is compared with the stored setting first, so a click that brings nothing new
        // skips the rebuild.
        if (writeCheckBox.getToggleState() != working.XisWriteEnabled())
        {
            working.XsetWriteEnable (writeCheckBox.getToggleState(), changed);
            xrebuild();
        }
    }
    else if (button == &readCheckBox)
    {
        working.XsetReadEnable (readCheckBox.getToggleState(), changed);
        if (changed)
            xrebuild();
    }
    else if (button == &connectionTestButton)
    {
        xstartConnectionTest();
    }
    else if (button == &testWriteButton || button == &testReadButton)
    {
        xopenCommandTest (button == &testReadButton);
    }
}

// --- tests -----------------------------------------------------------------------------------------------------

void XConsole3rdPartyScreen::xstartConnectionTest()
{
    connectionTestButton.setEnabled (false);
    connectionStatusLabel.setText ("Test in Progress ...", juce::dontSendNotification);
    connectionStatusLabel.setColour (juce::Label::textColourId, juce::Colours::blue);
    // A running worker must not be replaced, because the reset below would delete it while its
    // thread is active. The early return leaves worker, state and timer as they are.
    if (XisConnectionTestRunning())
    {
        warnConsole3rdPartyScreenEdits (158);   // "Previous network test running. Please wait a while before retry."
        return;
    }
    worker.reset();
    // State 1 marks the test as in progress and has to be set before the first tick, which keeps
    // the button disabled only while it reads 1.
    working.XsetTestStatus (1);
    worker = std::make_unique<XDSP3rdPartyTestProcessor> (XDSP3rdPartyTestProcessor::XTEST_CONNECTION, &working);
    worker->startThread();
    startTimer (XTICK_MS);
}

void XConsole3rdPartyScreen::XtickConnectionTest()
{
    // A finished worker is kept after its results are taken; the next test start replaces it.
    if (worker != nullptr)
        worker->XhandResultsTo (working);
    xshowConnectionState();
    connectionTestButton.setEnabled (working.XgetTestStatus() != 1);
}

void XConsole3rdPartyScreen::xopenCommandTest (bool readTest)
{
    auto* dialog = XConsole3rdPartyTestDialog::XgetInstance();
    // The dialog works on the working copy, so a command can be tried before Ok stores it. The
    // screen must therefore outlive the dialog's use of that pointer.
    dialog->XsetParameterID (&working);
    dialog->XgetScreen().XstartTest (&working, readTest);
    XlaunchDialogWindow (dialog->XgetContent(), XgetUIText (readTest ? 483 : 482), true, false, 0);
}
