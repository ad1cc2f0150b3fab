/*
 * Tests a dialog that edits the parameter id of a 3rd-party control. Binding copies the id into
 * the screen's working copy; the widgets edit that copy, Cancel drops it, and Ok writes it back
 * and fills the control's range where it is unset. Most tests share the fixture's dialog and call
 * bind() for each case, which starts the copy anew from id(), so id() is prepared first and edits
 * follow. Two build a screen of their own and bind it to a local id. The last tests cover
 * painting, the connection test and the test dialog, which works on the copy.
 */
#include "ThirdPartyFixture.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XScrollWindow.h"

using morixtest::settle;
using Control = XControlBaseComponent;

class ThirdPartyDialog : public ThirdPartyFixture
{
protected:
    static void click (juce::Button& button)
    {
        // triggerClick only posts the click, so settle() has to run the message loop; without it
        // the checks would look at the state before the click.
        button.triggerClick();
        settle();
    }
};

TEST_F (ThirdPartyDialog, BindingCopiesIntoTheWorkingCopyAndSizesTheScreen)
{
    auto& d = dialog();
    EXPECT_EQ (d.getName(), "3rd Party Control Device Config");
    EXPECT_EQ (d.getWidth(), 845);
    EXPECT_EQ (d.getHeight(), 610);
    EXPECT_EQ (d.okButton.getButtonText(), "Ok");
    EXPECT_EQ (d.cancelButton.getButtonText(), "Cancel");
    EXPECT_EQ (d.XgetScreen().getHeight(), 370);

    // c only satisfies the last parameter of the setters; no test here reads it.
    bool c = false;
    id().XsetIPAddress ("10.0.0.7");
    id().XsetPort (4001);
    id().XsetDescriptionName ("Projector");
    id().XsetTestStatus (3);
    auto& s = bind();
    EXPECT_EQ (d.XgetControlObject(), control.get());
    EXPECT_EQ (d.XgetParameterID(), &id());
    EXPECT_EQ (s.XgetParameterID(), &id());
    EXPECT_EQ (s.XgetWorkingCopy().XgetIPAddress(), "10.0.0.7");
    EXPECT_EQ (s.XgetWorkingCopy().XgetDescriptionName(), "Projector");
    // Binding doesn't take over the test status: the id has 3 and the copy starts at 0, so an old
    // result isn't shown as if it were current.
    EXPECT_EQ (s.XgetWorkingCopy().XgetTestStatus(), 0);
    EXPECT_EQ (s.getHeight(), 965);
    EXPECT_EQ (s.getWidth(), 825);
    // Integer division: 845 / 2 = 422, so Ok starts at 422 - 110 = 312 and Cancel at 462, both at
    // 610 - 39 = 571.
    EXPECT_EQ (d.okButton.getBounds(), juce::Rectangle<int> (845 / 2 - 110, 610 - 39, 70, 30));
    EXPECT_EQ (d.cancelButton.getBounds(), juce::Rectangle<int> (845 / 2 + 40, 610 - 39, 70, 30));
    EXPECT_EQ (d.XgetScrollWindow().getBounds(), juce::Rectangle<int> (0, 0, 841, 556));
    d.setSize (1000, 700);
    EXPECT_EQ (s.getWidth(), 976);

    // Edits stay in the working copy; the bound id's later changes do not reach it.
    enter (s, s.ipEditor, "10.0.0.9");
    EXPECT_EQ (id().XgetIPAddress(), "10.0.0.7");
    EXPECT_EQ (s.XgetWorkingCopy().XgetIPAddress(), "10.0.0.9");
    // The setter returns true for 500, yet the copy keeps the 1 it was bound with, since nothing
    // links the two after binding.
    EXPECT_TRUE (id().XsetDSPMax (500, c));
    EXPECT_EQ (s.XgetWorkingCopy().XgetDSPMax(), 1);
}

TEST_F (ThirdPartyDialog, CancelLeavesTheControlAndOkCopiesAndCompletesItsRange)
{
    bool c = false;
    id().XsetDSPMax (500, c);
    id().XsetDSPMin (-20, c);
    thirdpartytest::ResultRecorder results;
    dialog().XaddResultListener (&results);

    // Cancel: result 1, nothing of the control changes.
    auto& s = bind();
    enter (s, s.ipEditor, "10.0.0.9");
    enter (s, s.maxEditor, "900");
    // Cleared after the edits and right before the click, so the flag tells what Cancel does and
    // nothing else.
    control->XsetModified (false);
    click (dialog().cancelButton);
    EXPECT_EQ (results.results, juce::Array<int> ({ 1 }));
    EXPECT_EQ (id().XgetIPAddress(), "");
    EXPECT_EQ (id().XgetDSPMax(), 500);
    EXPECT_EQ (control->XgetMax(), Control::XUNSET_MAX);
    EXPECT_FALSE (control->XisModified());

    // Ok: result 0; the id takes the working copy, only unset MAX, MIN and STEP are filled.
    struct Case { const char* name; int max, min, step; int wantMax, wantMin, wantStep; bool modified; };
    // Each case gives the control's range before Ok and after it. An unset MAX takes the copy's
    // 900, an unset MIN its -20, and an unset STEP becomes 1; a value already set stays, even if
    // the id disagrees, as with MAX 10 against 900. The control counts as modified only if
    // something was filled: in "all set" the id changes and the flag stays false.
    const Case cases[] = {
        { "all unset", Control::XUNSET_MAX, Control::XUNSET_MIN, Control::XUNSET_STEP, 900, -20, 1, true },
        { "all set", 10, 0, 2, 10, 0, 2, false },
        { "only STEP unset", 10, 0, Control::XUNSET_STEP, 10, 0, 1, true },
        { "only MAX unset", Control::XUNSET_MAX, 0, 5, 900, 0, 5, true },
        { "only MIN unset", 10, Control::XUNSET_MIN, 5, 10, -20, 5, true },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        control->putRange (k.max, k.min, k.step);
        // The Ok of the case before wrote the address and 900 into the id, so both go back before
        // bind() copies them.
        id().XsetIPAddress ("");
        id().XsetDSPMax (500, c);
        control->XsetModified (false);
        auto& screen = bind();
        enter (screen, screen.ipEditor, "10.0.0.9");
        enter (screen, screen.maxEditor, "900");
        results.results.clear();
        click (dialog().okButton);
        EXPECT_EQ (results.results, juce::Array<int> ({ 0 }));
        EXPECT_EQ (id().XgetIPAddress(), "10.0.0.9");
        EXPECT_EQ (id().XgetDSPMax(), 900);
        EXPECT_EQ (control->XgetMax(), k.wantMax);
        EXPECT_EQ (control->XgetMin(), k.wantMin);
        EXPECT_EQ (control->XgetStep(), k.wantStep);
        EXPECT_EQ (control->XisModified(), k.modified);
    }
    // The recorder is a local, and the dialog can outlive this test's body, so it has to be taken
    // off the list here.
    dialog().XremoveResultListener (&results);
}

TEST_F (ThirdPartyDialog, LaunchedWithKind4ItsResultReachesTheResultListeners)
{
    thirdpartytest::ResultRecorder results;
    // This registration is global, unlike the dialog's own list in the test above, and its
    // listeners get the kind as well as the result.
    XaddModalDialogResultListener (&results);
    for (auto* button : { &dialog().okButton, &dialog().cancelButton })
    {
        bind();
        XlaunchDialogWindow (dialog().XgetContent(), XgetUIText (XConsole3rdPartyDialog::XTITLE_TEXT), true, false,
                             XConsole3rdPartyDialog::XDIALOG_KIND);
        // Launching may return before the window is up, so the click waits until the dialog shows,
        // for at most 3 seconds.
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return dialog().isShowing(); }, 3000));
        auto* window = dialog().findParentComponentOfClass<juce::DialogWindow>();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "3rd Party Control Device Config");
        button->triggerClick();
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! dialog().isShowing(); }, 3000));
    }
    EXPECT_EQ (results.kinds, juce::Array<int> ({ 4, 4 }));
    EXPECT_EQ (results.results, juce::Array<int> ({ 0, 1 }));
    XremoveModalDialogResultListener (&results);
}

// Every visibility and enabling rule of the refresh, over transport x read
// and write allowed x value format x checksum type. Each case binds with the
// read box unticked, as a fresh screen has it.
TEST_F (ThirdPartyDialog, RefreshShowsAndEnablesByTransportPermissionsFormatAndChecksum)
{
    bool c = false;
    // One screen serves all 2 * 4 * 6 * 4 = 192 cases, so a rule that fails to undo what an
    // earlier case showed or hid is caught too.
    XConsole3rdPartyScreen s;
    for (int transport = 0; transport < 2; ++transport)
        for (int allowed = 0; allowed < 4; ++allowed)
            for (int format = 0; format <= 5; ++format)
                for (int sum = 0; sum <= 3; ++sum)
                {
                    // Two bits make four permissions: 0 neither, 1 read, 2 write, 3 both.
                    const bool read = (allowed & 1) != 0, write = (allowed & 2) != 0;
                    SCOPED_TRACE (testing::Message() << "transport " << transport << " read " << read << " write "
                                                     << write << " format " << format << " checksum " << sum);
                    XDSP3rdPartyParameterID p;
                    fillCommands (p);
                    p.XsetTransport (transport);
                    p.XsetValueFormat (format, c);
                    p.XsetCheckSumType (sum, c);
                    p.XsetCheckSumStart (2, c);
                    p.XsetWriteValueStart (2, c);
                    p.XsetReadResultValueStart (2, c);
                    // A box left ticked by the case before would make a binding without read clear
                    // READ_ENABLE. dontSendNotification keeps this reset from acting as a user's
                    // edit.
                    s.readCheckBox.setToggleState (false, juce::dontSendNotification);
                    s.XsetControlObject (control.get(), &p, read, write);
                    const auto& w = s.XgetWorkingCopy();

                    const bool tcp = transport == 0;
                    // Reading needs TCP besides the permission, so over UDP the read block is off
                    // even for a case that allows reading.
                    const bool readOn = read && tcp;
                    EXPECT_EQ (s.keepConnectedToggle.isVisible(), tcp);
                    EXPECT_EQ (s.connectionTestButton.isVisible(), tcp);
                    EXPECT_EQ (s.connectionStatusLabel.isVisible(), tcp);
                    EXPECT_EQ (s.connectionStatusLabel.getText(), "Press Test button to start test.");
                    // JUCE uses the id 0 for nothing selected, so the box ids are the field values
                    // plus 1: format 0 has id 1, format 5 has id 6.
                    EXPECT_EQ (s.protocolBox.getSelectedId(), transport + 1);
                    EXPECT_EQ (s.valueFormatBox.getSelectedId(), format + 1);
                    EXPECT_EQ (s.checkSumBox.getSelectedId(), sum + 1);
                    for (juce::Component* m : { (juce::Component*) &s.maxEditor, (juce::Component*) &s.minEditor,
                                                (juce::Component*) &s.maxLabel, (juce::Component*) &s.minLabel })
                        EXPECT_EQ (m->isVisible(), format != 0);
                    // Format 1 is the decimal text, the one format that lets the user pick a
                    // number of decimals, while maximum and minimum go with each format but 0.
                    EXPECT_EQ (s.decimalsBox.isVisible(), format == 1);
                    EXPECT_EQ (s.decimalsLabel.isVisible(), format == 1);
                    const bool sumPlace = sum == 1 || sum == 2;
                    for (juce::Component* m : { (juce::Component*) &s.checkSumStartBox, (juce::Component*) &s.checkSumLengthBox,
                                                (juce::Component*) &s.checkSumStartLabel, (juce::Component*) &s.checkSumLengthLabel })
                        EXPECT_EQ (m->isVisible(), sumPlace);
                    EXPECT_EQ (s.checkSumStartBox.isEnabled(), sumPlace);

                    // Write block: shaded and unticked when not allowed, WRITE_ENABLE kept.
                    EXPECT_EQ (s.writeCheckBox.getToggleState(), write);
                    EXPECT_EQ (s.writeCheckBox.isEnabled(), write);
                    // A refused write unticks the box but leaves the flag in the copy, so a later
                    // Ok would write it back unchanged. The read flag differs: a binding without
                    // read can clear it.
                    EXPECT_TRUE (w.XisWriteEnabled());
                    EXPECT_EQ (s.writeEditor.isEnabled(), write);
                    EXPECT_EQ (s.writeEditor.findColour (juce::TextEditor::backgroundColourId),
                               juce::Colour (write ? XConsole3rdPartyScreen::XEDIT_FIELD : XConsole3rdPartyScreen::XGREY_FIELD));
                    EXPECT_EQ (s.writeEnteredLabel.isVisible(), write);
                    EXPECT_EQ (s.writeHexLabel.isVisible(), write);
                    EXPECT_EQ (s.testWriteButton.isVisible(), write);
                    EXPECT_EQ (s.writeStartBox.isVisible(), write && format != 0);
                    EXPECT_EQ (s.writeLengthBox.isVisible(), write && format != 0);

                    // Read block.
                    EXPECT_EQ (s.readCheckBox.getToggleState(), readOn);
                    EXPECT_EQ (s.readCheckBox.isEnabled(), readOn);
                    EXPECT_EQ (s.readEditor.isEnabled(), readOn);
                    EXPECT_EQ (s.replyEditor.isEnabled(), readOn);
                    EXPECT_EQ (s.replyEditor.findColour (juce::TextEditor::backgroundColourId),
                               juce::Colour (readOn ? XConsole3rdPartyScreen::XEDIT_FIELD : XConsole3rdPartyScreen::XGREY_FIELD));
                    EXPECT_EQ (s.readEnteredLabel.isVisible(), readOn);
                    EXPECT_EQ (s.replyEnteredLabel.isVisible(), readOn);
                    EXPECT_EQ (s.replyHexLabel.isVisible(), readOn);
                    EXPECT_EQ (s.testReadButton.isVisible(), readOn);
                    EXPECT_EQ (s.replyStartBox.isVisible(), readOn && format != 0);
                    EXPECT_EQ (s.replyLengthBox.isVisible(), readOn && format != 0);

                    // The position labels of both blocks go together: with reading on and writing
                    // refused, the write block's three labels still show.
                    for (auto* label : { &s.writePositionLabel, &s.writeStartLabel, &s.writeLengthLabel,
                                         &s.replyPositionLabel, &s.replyStartLabel, &s.replyLengthLabel })
                        EXPECT_EQ (label->isVisible(), format != 0 && (write || readOn));
                }
}

TEST_F (ThirdPartyDialog, ABindingWithoutReadClearsReadEnableThroughTheTickedBox)
{
    bool c = false;
    fillCommands (id());
    // s stays valid through the later binds, as they work on the dialog's one screen. The tick set
    // here is what makes the next binding clear the flag.
    auto& s = bind (true, true);
    EXPECT_TRUE (s.readCheckBox.getToggleState());

    bind (false, true);
    EXPECT_FALSE (s.readCheckBox.getToggleState());
    EXPECT_FALSE (s.readCheckBox.isEnabled());
    EXPECT_FALSE (s.XgetWorkingCopy().XisReadEnabled());
    EXPECT_TRUE (id().XisReadEnabled()) << "only the working copy";

    // A meter: read allowed, write not; the write block shaded whatever WRITE_ENABLE holds.
    id().XsetWriteEnable (true, c);
    bind (true, false);
    EXPECT_FALSE (s.writeCheckBox.getToggleState());
    EXPECT_FALSE (s.writeCheckBox.isEnabled());
    EXPECT_TRUE (s.XgetWorkingCopy().XisWriteEnabled());
    EXPECT_TRUE (s.readCheckBox.getToggleState());
}

TEST_F (ThirdPartyDialog, EachFieldShowsInItsWidget)
{
    bool c = false;
    auto& p = id();
    fillCommands (p);
    p.XsetDescriptionName ("Amp 3");
    p.XsetTCPKeepAlive (false);
    p.XsetValueFormat (1, c);
    // The range is stored as whole numbers scaled by the decimals: with 2 of them -150 shows as
    // -1.50 and 2500 as 25.00.
    p.XsetNumberOfDecimals (2, c);
    p.XsetDSPMin (-150, c);
    p.XsetDSPMax (2500, c);
    p.XsetCheckSumType (2, c);
    p.XsetCheckSumStart (3, c);
    p.XsetCheckSumLength (1, c);
    p.XsetStartRawByte (0x02, c);
    p.XsetStartType (1, c);
    p.XsetEndRawByte (0xfe, c);
    // End type 4 selects the raw byte set above; 1 is CR, 2 is LF and 3 is both. For the start,
    // type 1 already means the raw byte.
    p.XsetEndType (4, c);
    p.XsetWriteValueStart (2, c);
    p.XsetWriteValueLength (1, c);
    p.XsetReadResultValueStart (2, c);
    p.XsetReadResultValueLength (2, c);
    auto& s = bind();

    EXPECT_EQ (s.descriptionEditor.getText(), "Amp 3");
    EXPECT_EQ (s.ipEditor.getText(), "127.0.0.1");
    EXPECT_EQ (s.portEditor.getText(), "5000");
    EXPECT_EQ (s.protocolBox.getText(), "TCP/IP");
    EXPECT_FALSE (s.keepConnectedToggle.getToggleState());
    EXPECT_TRUE (s.writeCheckBox.getToggleState());
    EXPECT_TRUE (s.readCheckBox.getToggleState());
    EXPECT_EQ (s.valueFormatBox.getText(), "String Decimal Value");
    EXPECT_EQ (s.maxEditor.getText(), "25.00");
    EXPECT_EQ (s.minEditor.getText(), "-1.50");
    EXPECT_EQ (s.decimalsBox.getText(), "2");
    EXPECT_EQ (s.stringFormatBox.getText(), "HEX Values");
    EXPECT_EQ (s.checkSumBox.getText(), "Exclude Start Byte");
    // Places and lengths count from 1, so they serve as box ids as they are, without the plus 1 of
    // the format lists.
    EXPECT_EQ (s.checkSumStartBox.getSelectedId(), 3);
    EXPECT_EQ (s.checkSumLengthBox.getSelectedId(), 1);
    EXPECT_EQ (s.startByteBox.getText(), "02");
    EXPECT_EQ (s.endByteBox.getText(), "fe");
    EXPECT_EQ (s.writeEditor.getText(), "01 02 03");
    EXPECT_EQ (s.writeStartBox.getSelectedId(), 2);
    EXPECT_EQ (s.writeLengthBox.getSelectedId(), 1);
    EXPECT_EQ (s.readEditor.getText(), "10 11");
    EXPECT_EQ (s.replyEditor.getText(), "20 21 22 23");
    EXPECT_EQ (s.replyStartBox.getSelectedId(), 2);
    EXPECT_EQ (s.replyLengthBox.getSelectedId(), 2);

    // Values read from a project that the lists do not offer: shown unselected and kept.
    p.XsetEndType (3, c);
    // The list offers 0 to 3. A value of 4 selects nothing but is still shown as text, while end
    // type 3 leaves its box empty; both remain in the copy, so Ok doesn't lose what the project
    // held.
    p.XsetNumberOfDecimals (4, c);
    bind();
    EXPECT_EQ (s.endByteBox.getSelectedId(), 0);
    EXPECT_EQ (s.endByteBox.getText(), "");
    EXPECT_EQ (s.decimalsBox.getSelectedId(), 0);
    EXPECT_EQ (s.decimalsBox.getText(), "4");
    EXPECT_EQ (s.XgetWorkingCopy().XgetEndType(), 3);
    EXPECT_EQ (s.XgetWorkingCopy().XgetNumberOfDecimals(), 4);
}

// The edits, one row each: what the user does, the messages shown, and what
// the working copy holds afterwards.
TEST_F (ThirdPartyDialog, EditsTakeCheckOrRefuseTheirValues)
{
    using S = XConsole3rdPartyScreen;
    using P = XDSP3rdPartyParameterID;
    // messages holds the ids of the expected boxes in order, and an empty list means that no box
    // may appear, even where the entry is refused, as with "1e3". check gets the screen as well,
    // so that it can see whether the old text is back.
    struct Row
    {
        const char* name;
        std::function<void (S&)> act;
        juce::Array<int> messages;
        std::function<void (S&, const P&)> check;
    };
    // Some results are worth tracing. "string format" rereads 01 02 03 as plain text, spaces
    // included, hence 8 bytes; "start byte" adds one byte to the three, hence 4; "decimals" keeps
    // the raw 100 and shows it with three places as 0.100; "a token above 255" keeps the typed
    // text although message 147 appears. A new address leaves test status 2 alone unless it is
    // taken on focus loss, which sets it to 0.
    const Row rows[] = {
        { "description", [] (S& s) { enter (s, s.descriptionEditor, "Screen lift"); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetDescriptionName(), "Screen lift"); } },
        { "IP taken", [] (S& s) { enter (s, s.ipEditor, "192.168.1.20"); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetIPAddress(), "192.168.1.20"); EXPECT_EQ (w.XgetTestStatus(), 2); } },
        { "IP taken on focus loss resets the test", [] (S& s) { enter (s, s.ipEditor, "192.168.1.21", true); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetIPAddress(), "192.168.1.21"); EXPECT_EQ (w.XgetTestStatus(), 0); } },
        { "IP 0.0.0.0", [] (S& s) { enter (s, s.ipEditor, "0.0.0.0"); }, { 53 },
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetIPAddress(), "127.0.0.1"); EXPECT_EQ (s.ipEditor.getText(), "127.0.0.1"); } },
        { "IP not an address", [] (S& s) { enter (s, s.ipEditor, "10.0.0.300"); }, { 53 },
          [] (S&, const P& w) { EXPECT_EQ (w.XgetIPAddress(), "127.0.0.1"); } },
        { "IP empty", [] (S& s) { enter (s, s.ipEditor, ""); }, {},
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetIPAddress(), "127.0.0.1"); EXPECT_EQ (s.ipEditor.getText(), "127.0.0.1"); } },
        { "port 0", [] (S& s) { enter (s, s.portEditor, "0"); }, { 143 },
          [] (S&, const P& w) { EXPECT_EQ (w.XgetPort(), 5000); } },
        { "port 65536", [] (S& s) { enter (s, s.portEditor, "65536"); }, { 143 },
          [] (S&, const P& w) { EXPECT_EQ (w.XgetPort(), 5000); } },
        { "port 65535: taken, test hidden", [] (S& s) { enter (s, s.portEditor, "65535", true); }, {},
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetPort(), 65535); EXPECT_EQ (w.XgetTestStatus(), 0); EXPECT_FALSE (s.connectionTestButton.isVisible()); } },
        { "port 65534: test shown", [] (S& s) { enter (s, s.portEditor, "65534"); }, {},
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetPort(), 65534); EXPECT_TRUE (s.connectionTestButton.isVisible()); } },
        { "port unchanged", [] (S& s) { enter (s, s.portEditor, "5000"); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetPort(), 5000); } },
        { "UDP clears READ_ENABLE", [] (S& s) { pick (s.protocolBox, 2); }, {},
          [] (S& s, const P& w) {
              // Id 2 stands for transport 1. Going to UDP changes the copy itself, so READ_ENABLE
              // is lost and not just hidden.
              EXPECT_EQ (w.XgetTransport(), 1);
              EXPECT_FALSE (w.XisReadEnabled());
              EXPECT_FALSE (s.keepConnectedToggle.isVisible());
              EXPECT_FALSE (s.connectionTestButton.isVisible());
              EXPECT_FALSE (s.readCheckBox.isEnabled());
              EXPECT_FALSE (s.readEnteredLabel.isVisible());
              EXPECT_FALSE (s.testReadButton.isVisible()); } },
        { "keep connected", [] (S& s) { s.keepConnectedToggle.setToggleState (false, juce::sendNotificationSync); }, {},
          [] (S&, const P& w) { EXPECT_FALSE (w.XisTCPKeepAlive()); } },
        { "16-bit format", [] (S& s) { pick (s.valueFormatBox, 4); }, {},
          [] (S& s, const P& w) {
              EXPECT_EQ (w.XgetValueFormat(), 3);
              // A 16-bit value takes 2 bytes, so both lengths jump from 1 to 2 and the lists are
              // left with that one choice.
              EXPECT_EQ (w.XgetWriteValueLength(), 2);
              EXPECT_EQ (w.XgetReadResultValueLength(), 2);
              EXPECT_EQ (items (s.writeLengthBox), juce::StringArray ("2=2"));
              EXPECT_EQ (items (s.replyLengthBox), juce::StringArray ("2=2")); } },
        { "max taken", [] (S& s) { enter (s, s.maxEditor, "7.5"); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetDSPMax(), 750); } },
        { "max below min", [] (S& s) { enter (s, s.maxEditor, "-3"); }, { 145 },
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetDSPMax(), 100); EXPECT_EQ (s.maxEditor.getText(), "1.00"); } },
        { "min above max", [] (S& s) { enter (s, s.minEditor, "2"); }, { 146 },
          [] (S&, const P& w) { EXPECT_EQ (w.XgetDSPMin(), 0); } },
        { "max not a number", [] (S& s) { enter (s, s.maxEditor, "1e3"); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetDSPMax(), 100); } },
        { "decimals", [] (S& s) { pick (s.decimalsBox, 4); }, {},
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetNumberOfDecimals(), 3); EXPECT_EQ (s.maxEditor.getText(), "0.100"); } },
        { "string format", [] (S& s) { pick (s.stringFormatBox, 1); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetStringFormat(), 0); EXPECT_EQ (w.XgetWriteRawData().getSize(), 8u); EXPECT_EQ (w.XgetWriteValueStart(), 2); } },
        { "start byte", [] (S& s) { pick (s.startByteBox, 0xaa); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetStartType(), 1); EXPECT_EQ (w.XgetStartRawByte(), 0xaa); EXPECT_EQ (w.XgetWriteRawData().getSize(), 4u); } },
        { "end byte LF", [] (S& s) { pick (s.endByteBox, 1002); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetEndType(), 2); EXPECT_EQ (w.XgetEndCount(), 1); } },
        { "end byte", [] (S& s) { pick (s.endByteBox, 0x0a); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetEndType(), 4); EXPECT_EQ (w.XgetEndRawByte(), 0x0a); } },
        { "checksum type", [] (S& s) { pick (s.checkSumBox, 4); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetCheckSumType(), 3); EXPECT_EQ (w.XgetCheckSumLength(), 1); } },
        { "checksum start", [] (S& s) { pick (s.checkSumBox, 2); pick (s.checkSumStartBox, 2); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetCheckSumStart(), 2); } },
        { "write check box", [] (S& s) { s.writeCheckBox.setToggleState (false, juce::sendNotificationSync); }, {},
          [] (S& s, const P& w) { EXPECT_FALSE (w.XisWriteEnabled()); EXPECT_FALSE (s.writeEditor.isEnabled()); } },
        { "read check box", [] (S& s) { s.readCheckBox.setToggleState (false, juce::sendNotificationSync); }, {},
          [] (S& s, const P& w) { EXPECT_FALSE (w.XisReadEnabled()); EXPECT_FALSE (s.readEditor.isEnabled()); } },
        { "write command", [] (S& s) { typeCommand (s.writeEditor, "01 02 03 04 05"); }, {},
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetWriteRawData().getSize(), 5u); EXPECT_EQ (s.writeStartBox.getNumItems(), 5); } },
        { "a token above 255", [] (S& s) { typeCommand (s.writeEditor, "01 1ff"); }, { 147 },
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetWriteRawString(), "01 1ff"); EXPECT_EQ (s.writeEditor.getText(), "01 1ff"); } },
        { "read command", [] (S& s) { typeCommand (s.readEditor, "10 11 12"); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetReadRawData().getSize(), 3u); } },
        { "expected reply", [] (S& s) { enter (s, s.replyEditor, "20 21"); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetReadResultRawData().getSize(), 2u); EXPECT_EQ (w.XgetReadResultValueStart(), 2); } },
        { "write start taken", [] (S& s) { pick (s.writeStartBox, 3); }, {},
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetWriteValueStart(), 3); EXPECT_EQ (s.writeStartBox.getSelectedId(), 3); } },
        // (The lists offer only places that fit; a stale item is what the check guards against.)
        { "write start ending past the message", [] (S& s) { s.writeStartBox.addItem ("9", 9); pick (s.writeStartBox, 9); }, {},
          [] (S& s, const P& w) { EXPECT_EQ (w.XgetWriteValueStart(), 2); EXPECT_EQ (s.writeStartBox.getSelectedId(), 2); } },
        { "write length", [] (S& s) { pick (s.writeLengthBox, 2); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetWriteValueLength(), 2); } },
        { "reply start and length", [] (S& s) { pick (s.replyStartBox, 3); pick (s.replyLengthBox, 2); }, {},
          [] (S&, const P& w) { EXPECT_EQ (w.XgetReadResultValueStart(), 3); EXPECT_EQ (w.XgetReadResultValueLength(), 2); } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        bool c = false;
        // The id is prepared anew for each row, and since edits stay in the copy, no row can
        // affect the next.
        fillCommands (id());
        id().XsetValueFormat (1, c);
        id().XsetNumberOfDecimals (2, c);
        id().XsetDSPMin (0, c);
        // With 2 decimals the range is 0.00 to 1.00. So 7.5 is stored as 750, -3 would be -300 and
        // below the minimum, and 2 would be 200 and above the maximum.
        id().XsetDSPMax (100, c);
        id().XsetWriteValueStart (2, c);
        id().XsetWriteValueLength (1, c);
        id().XsetReadResultValueStart (2, c);
        id().XsetReadResultValueLength (1, c);
        auto& s = bind();
        // Set after bind(), which resets it to 0; the rows about addresses and ports need a
        // finished test to see whether an edit discards it.
        s.XgetWorkingCopy().XsetTestStatus (2);
        boxes.clear();
        row.act (s);
        juce::StringArray expected;
        for (int m : row.messages)
            expected.add (message (m));
        EXPECT_EQ (boxes, expected);
        row.check (s, s.XgetWorkingCopy());
    }
}

TEST_F (ThirdPartyDialog, TheFixedListsAndTheByteLists)
{
    auto& s = bind();
    // items() gives each entry as text=id, so order, wording and ids are compared at once.
    EXPECT_EQ (items (s.protocolBox), juce::StringArray ({ "TCP/IP=1", "UDP/IP=2" }));
    EXPECT_EQ (items (s.valueFormatBox),
               juce::StringArray ({ "None=1", "String Decimal Value=2", "32 bit Binary Integer (4 bytes)=3",
                                    "16 bit Binary Integer (2 bytes)=4", "8 bit Binary Integer (1 byte)=5", "YV/YW Processors=6" }));
    EXPECT_EQ (items (s.decimalsBox), juce::StringArray ({ "0=1", "1=2", "2=3", "3=4" }));
    EXPECT_EQ (items (s.stringFormatBox), juce::StringArray ({ "ASCII String=1", "HEX Values=2" }));
    EXPECT_EQ (items (s.checkSumBox),
               juce::StringArray ({ "None=1", "Include Start Byte=2", "Exclude Start Byte=3", "YV/YW Processors=4" }));

    juce::StringArray bytes;
    // For byte entries the id is the byte's value, which rules out 00, as JUCE doesn't allow item
    // id 0. The named entries start at 1000, clear of the highest byte id, 255.
    for (int b = 1; b <= 255; ++b)
        bytes.add (juce::String::toHexString (b).paddedLeft ('0', 2) + "=" + juce::String (b));
    juce::StringArray start ("None=1000");
    start.addArray (bytes);
    EXPECT_EQ (items (s.startByteBox), start);
    juce::StringArray end ({ "None=1000", "CR=1001", "LF=1002" });
    end.addArray (bytes);
    EXPECT_EQ (items (s.endByteBox), end);
    EXPECT_EQ (s.startByteBox.getText(), "None");
    EXPECT_EQ (s.endByteBox.getText(), "None");

    // The byte boxes select by the framing fields.
    pick (s.endByteBox, 1001);
    EXPECT_EQ (s.XgetWorkingCopy().XgetEndType(), 1);
    EXPECT_EQ (s.endByteBox.getText(), "CR");
    pick (s.startByteBox, 0xff);
    // Picks a byte first and then None, which shows that None really takes the start byte away:
    // type and count are back at 0.
    pick (s.startByteBox, 1000);
    EXPECT_EQ (s.XgetWorkingCopy().XgetStartType(), 0);
    EXPECT_EQ (s.XgetWorkingCopy().XgetStartCount(), 0);
}

// The position lists, from the command lengths (W, R, E body bytes), the
// start and end bytes, the value format and the lengths already chosen.
TEST_F (ThirdPartyDialog, PositionListsFollowTheMessagesFramingFormatAndLengths)
{
    struct Case
    {
        // w, r and e are body lengths in bytes for the write command, the read command and the
        // expected reply. The strings give each list as first-last, with an empty string for an
        // empty list.
        const char* name;
        int w, r, e, startType, endType, format, sumType, sumLength, sumStart, writeLength, writeStart, replyLength, replyStart;
        const char *sumStarts, *sumLengths, *writeStarts, *writeLengths, *replyStarts, *replyLengths;
    };
    // In the first case the write message is start, 5 body bytes and CR. The body fills places 2
    // to 6, so a value of 3 bytes can start at 2 to 4, and one starting at 2 can be 1 to 5 long.
    // The checksum has to fit the shortest message: R has 4 bytes with its body at 2 to 3, giving
    // starts 2-3 and lengths 1-2. In the fifth case the empty R is ignored and W with 3 bytes is
    // the shortest; a length of 3 would fit, yet 2 is the most offered.
    const Case cases[] = {
        // W 7, R 4, E 6 with start and CR: g = 4.
        { "framed, decimal text", 5, 2, 4, 1, 1, 1, 1, 1, 2, 3, 2, 2, 2, "2-3", "1-2", "2-4", "1-5", "2-4", "1-4" },
        { "32-bit, no framing", 6, 0, 5, 0, 0, 2, 0, -1, -1, 4, 1, 4, 1, "", "", "1-3", "4-4", "1-2", "4-4" },
        { "no value format", 6, 2, 5, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, "", "", "", "", "", "" },
        { "3-byte form, CR+LF, no reply", 3, 0, 0, 0, 3, 5, 0, -1, -1, 3, 1, 3, -1, "", "", "1-1", "3-3", "", "" },
        { "checksum of two over the shortest", 3, 0, 8, 0, 0, 4, 2, 2, 1, 1, 1, 1, 1, "1-2", "1-2", "1-3", "1-1", "1-8", "1-1" },
        { "16-bit at the end", 4, 3, 2, 0, 0, 3, 1, 1, 1, 2, 3, 2, 1, "1-2", "1-2", "1-3", "2-2", "1-1", "2-2" },
    };
    // Sums a list up as first-last, but only if each text equals its id and the ids rise by 1. So
    // a gap can't hide behind correct ends.
    const auto range = [] (juce::ComboBox& box)
    {
        if (box.getNumItems() == 0)
            return juce::String();
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) != juce::String (box.getItemId (i)) || (i > 0 && box.getItemId (i) != box.getItemId (i - 1) + 1))
                return juce::String ("not a run");
        return juce::String (box.getItemId (0)) + "-" + juce::String (box.getItemId (box.getNumItems() - 1));
    };
    // Makes n hex tokens from 30 upwards: body (3) is "30 31 32", and 0 gives an empty command.
    const auto body = [] (int n)
    {
        juce::StringArray tokens;
        for (int i = 0; i < n; ++i)
            tokens.add (juce::String::toHexString (0x30 + i));
        return tokens.joinIntoString (" ");
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        XDSP3rdPartyParameterID p;
        bool c = false;
        // With string format 1 each token is one byte. Read as plain text, body (2) would be 5
        // bytes, and the places in the table would be wrong.
        p.XsetStringFormat (1, c);
        p.XsetReadEnable (true, c);
        p.XsetStartRawByte (0x02, c);
        p.XsetStartType (k.startType, c);
        p.XsetEndType (k.endType, c);
        p.XsetValueFormat (k.format, c);
        p.XsetCheckSumType (k.sumType, c);
        p.XsetCheckSumLength (k.sumLength, c);
        p.XsetCheckSumStart (k.sumStart, c);
        p.XsetWriteRawString (body (k.w), c);
        p.XsetReadRawString (body (k.r), c);
        p.XsetReadResultRawString (body (k.e), c);
        p.XsetWriteValueLength (k.writeLength, c);
        p.XsetWriteValueStart (k.writeStart, c);
        p.XsetReadResultValueLength (k.replyLength, c);
        p.XsetReadResultValueStart (k.replyStart, c);
        XConsole3rdPartyScreen s;
        s.XsetControlObject (control.get(), &p, true, true);
        EXPECT_EQ (range (s.checkSumStartBox), k.sumStarts);
        EXPECT_EQ (range (s.checkSumLengthBox), k.sumLengths);
        EXPECT_EQ (range (s.writeStartBox), k.writeStarts);
        EXPECT_EQ (range (s.writeLengthBox), k.writeLengths);
        EXPECT_EQ (range (s.replyStartBox), k.replyStarts);
        EXPECT_EQ (range (s.replyLengthBox), k.replyLengths);
        // A list with nothing to offer must be disabled; the strings of the table double as the
        // expected state.
        EXPECT_EQ (s.checkSumStartBox.isEnabled(), juce::String (k.sumStarts).isNotEmpty());
        EXPECT_EQ (s.writeStartBox.isEnabled(), juce::String (k.writeStarts).isNotEmpty());
        EXPECT_EQ (s.replyLengthBox.isEnabled(), juce::String (k.replyLengths).isNotEmpty());
    }
}

// The write message 02 | 41 sum 43 | 03 drawn with its roles: the start and
// end bytes in the frame colour, the checksum at 3, the value at 2.
TEST_F (ThirdPartyDialog, TheBytesArePaintedAsCellsWithTheirRoles)
{
    bool c = false;
    auto& p = id();
    fillCommands (p);
    p.XsetStartRawByte (0x02, c);
    p.XsetStartType (1, c);
    p.XsetEndRawByte (0x03, c);
    p.XsetEndType (4, c);
    p.XsetValueFormat (4, c);
    p.XsetCheckSumType (2, c);
    p.XsetCheckSumStart (3, c);
    p.XsetWriteRawString ("41 42 43", c);
    // An ASSERT, because the colours below are only right if the value sits at place 2, which is
    // cell index 1.
    ASSERT_TRUE (p.XsetWriteValueStart (2, c));
    auto& s = bind();
    const auto shot = snapshot (s);
    saveScreenshot (shot, "third_party_control_screen");

    const int y = s.XgetWriteCellsY();
    // A cell is two strips of 14 pixels: the typed token above, the hex digits below. Moving down
    // by 14 gives the lower one.
    const auto hexCell = [&] (int i) { return XConsole3rdPartyScreen::XgetCellBounds (i, true, y).translated (0, 14); };
    // true means that there is a start byte. It has its own cell at 235, left of the grid; after
    // it come 15 bytes per line, so index 15 is at 265 + 14 * 30 = 685 and 16 begins the next
    // line. With false, index 15 is already the sixteenth byte in the grid and wraps.
    EXPECT_EQ (XConsole3rdPartyScreen::XgetCellBounds (0, true, y), juce::Rectangle<int> (235, y, 30, 14));
    EXPECT_EQ (XConsole3rdPartyScreen::XgetCellBounds (1, true, y), juce::Rectangle<int> (265, y, 30, 14));
    EXPECT_EQ (XConsole3rdPartyScreen::XgetCellBounds (15, true, y), juce::Rectangle<int> (265 + 14 * 30, y, 30, 14));
    EXPECT_EQ (XConsole3rdPartyScreen::XgetCellBounds (16, true, y), juce::Rectangle<int> (265, y + 30, 30, 14));
    EXPECT_EQ (XConsole3rdPartyScreen::XgetCellBounds (15, false, y), juce::Rectangle<int> (265, y + 30, 30, 14));

    // Samples near the corner, where the digits drawn in the cell are least likely to cover its
    // colour.
    const auto corner = [&] (juce::Rectangle<int> r) { return shot.getPixelAt (r.getX() + 1, r.getY() + 1); };
    EXPECT_EQ (corner (hexCell (0)), XThirdPartyByteCells::XFRAME_BYTE_COLOUR);
    EXPECT_EQ (corner (hexCell (1)), XThirdPartyByteCells::XVALUE_COLOUR);
    EXPECT_EQ (corner (hexCell (2)), XThirdPartyByteCells::XCHECKSUM_COLOUR);
    EXPECT_EQ (corner (hexCell (3)), juce::Colour (XConsole3rdPartyScreen::XBACKGROUND));
    EXPECT_EQ (corner (hexCell (4)), XThirdPartyByteCells::XFRAME_BYTE_COLOUR);

    // Red token text above the body bytes, none above the framing bytes; black hex digits in every cell.
    const auto has = [&] (juce::Rectangle<int> r, std::function<bool (juce::Colour)> test)
    {
        for (int x = r.getX(); x < r.getRight(); ++x)
            for (int yy = r.getY(); yy < r.getBottom(); ++yy)
                if (test (shot.getPixelAt (x, yy)))
                    return true;
        return false;
    };
    const auto red = [] (juce::Colour k) { return k.getRed() > 180 && k.getGreen() < 90 && k.getBlue() < 90; };
    const auto dark = [] (juce::Colour k) { return k.getBrightness() < 0.3f; };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (has (XConsole3rdPartyScreen::XgetCellBounds (i, true, y), red), i >= 1 && i <= 3);
        EXPECT_TRUE (has (hexCell (i), dark));
    }
    // Nothing is drawn where a sixth byte would stand.
    EXPECT_FALSE (has (hexCell (5), dark));
    EXPECT_EQ (XThirdPartyByteCells::XhexText (0x0a), "0a");
    EXPECT_EQ (XThirdPartyByteCells::XhexText (0xff), "ff");
}

TEST_F (ThirdPartyDialog, TheConnectionTestShowsItsStateAndRefusesASecondWhileOneRuns)
{
    nettest::ScriptedTcpPeer listening;
    // The peer is destroyed when the lambda returns, so its port was in use a moment ago and
    // nobody listens on it now: a quick way to a connection that fails.
    const int closed = [] { nettest::ScriptedTcpPeer gone; return gone.port(); }();
    struct Case { int port; const char* text; juce::Colour colour; };
    for (const auto& k : { Case { listening.port(), "TCP Connection OK.", juce::Colours::green },
                           Case { closed, "Failed. Please check IP or port.", juce::Colours::red } })
    {
        SCOPED_TRACE (k.text);
        id().XsetIPAddress ("127.0.0.1");
        id().XsetPort (k.port);
        auto& s = bind();
        ASSERT_TRUE (s.connectionTestButton.isVisible());
        s.connectionTestButton.triggerClick();
        // The click starts a test that runs on after the handler returns, so the button is off
        // meanwhile.
        settle();
        EXPECT_FALSE (s.connectionTestButton.isEnabled());
        ASSERT_TRUE (nettest::waitUntil ([&] { return ! s.XisConnectionTestRunning(); }, 8000));
        // Ticks by hand once the worker is done, so the checks below don't depend on when the next
        // tick would come.
        s.XtickConnectionTest();
        EXPECT_EQ (s.connectionStatusLabel.getText(), k.text);
        EXPECT_EQ (s.connectionStatusLabel.findColour (juce::Label::textColourId), k.colour);
        EXPECT_TRUE (s.connectionTestButton.isEnabled());
        EXPECT_EQ (s.XgetWorkingCopy().XgetTestStatus(), k.colour == juce::Colours::green ? 2 : 3);
        EXPECT_EQ (id().XgetTestStatus(), 0) << "the control's id is not tested";
    }
    EXPECT_TRUE (boxes.isEmpty());

    // A device that answers late: a second click while the first test runs is refused.
    thirdpartytest::FullBacklogListener late;
    id().XsetPort (late.port());
    auto& s = bind();
    s.connectionTestButton.triggerClick();
    settle();
    // The rest makes sense only while the worker is still waiting, so the test stops here if it
    // has already ended.
    ASSERT_TRUE (s.XisConnectionTestRunning());
    s.XtickConnectionTest();
    EXPECT_EQ (s.connectionStatusLabel.getText(), "Test in Progress ...");
    EXPECT_EQ (s.connectionStatusLabel.findColour (juce::Label::textColourId), juce::Colours::blue);
    EXPECT_FALSE (s.connectionTestButton.isEnabled());
    // JUCE ignores a click on a disabled button. Enabling it by force lets the second click
    // through to the handler's own check.
    s.connectionTestButton.setEnabled (true);
    s.connectionTestButton.triggerClick();
    settle();
    EXPECT_EQ (boxes, juce::StringArray (message (158)));

    // The dialog deleted while the test still runs waits for it, within the worker's own time-out.
    const auto started = juce::Time::getMillisecondCounter();
    XConsole3rdPartyDialog::XdeleteInstance();
    // s is gone from here on. The unsigned difference stays right even if the millisecond counter
    // wraps round between the two readings.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) XConsole3rdPartyScreen::XWORKER_WAIT_MS);
    EXPECT_EQ (countMentioning ("handed to the clean-up"), 0);
}

TEST_F (ThirdPartyDialog, TheTestButtonsOpenTheTestDialogOnTheWorkingCopy)
{
    nettest::ScriptedTcpPeer device;
    fillCommands (id());
    id().XsetPort (device.port());
    auto& s = bind();
    typeCommand (s.writeEditor, "41 42");   // not yet applied: the test sends it all the same
    // sent is the byte sequence the device must receive: the tokens 41 42 are the letters AB, and
    // 10 11 is the read command from fillCommands.
    struct Case { juce::Button* button; const char* title; bool read; std::string sent; };
    for (const auto& k : { Case { &s.testWriteButton, "Test Write Command", false, "AB" },
                           Case { &s.testReadButton, "Test Read Command", true, std::string ("\x10\x11") } })
    {
        SCOPED_TRACE (k.title);
        ASSERT_TRUE (k.button->isVisible());
        k.button->triggerClick();
        auto* testDialog = XConsole3rdPartyTestDialog::XgetInstance();
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return testDialog->isShowing(); }, 3000));
        auto* window = testDialog->findParentComponentOfClass<juce::DialogWindow>();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), k.title);
        // Compares addresses: the test dialog has to work on the very copy being edited, so that
        // edits not yet confirmed are tested.
        EXPECT_EQ (testDialog->XgetParameterID(), &s.XgetWorkingCopy());
        EXPECT_EQ (testDialog->XgetScreen().XisReadTest(), k.read);
        // Nothing else is pressed, so opening the dialog is what starts the test and sends the
        // command.
        EXPECT_TRUE (device.waitForReceived (k.sent));
        // Waits for the test before Ok, so that the dialog isn't closed in the middle of one and
        // the next round finds it idle.
        ASSERT_TRUE (nettest::waitUntil ([&] { return ! testDialog->XgetScreen().XisTestRunning(); }, 8000));
        testDialog->okButton.triggerClick();
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! testDialog->isShowing(); }, 3000));
    }
    // 41 42 was typed and sent, but without Ok in the main dialog the id keeps its command.
    EXPECT_EQ (id().XgetWriteRawString(), "01 02 03");
}
