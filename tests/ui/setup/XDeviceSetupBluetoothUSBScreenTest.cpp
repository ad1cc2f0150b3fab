// The "Bluetooth Configuration" and "USB Config" tabs against wall-panel
// devices played by FakeDorvanDevice: the settings read and shown, the
// immediate toggles, the edited configuration and its "Apply" order, the
// name check, the PIN kept out of sight and out of the log; a silent and a
// stopped device.
#include "DraskFixture.h"
#include "ui/setup/XDeviceSetupBluetoothScreen.h"
#include "ui/setup/XDeviceSetupUSBScreen.h"

using namespace drasktest;
using B = XDeviceSetupBluetoothScreen;
using U = XDeviceSetupUSBScreen;

namespace
{
    // Path prefix of the Bluetooth settings. The tests add a segment to it, both to set the fake's
    // values and to name the expected frames, so "Enable" becomes "/CPU/BT/Enable".
    const std::string kBT = "/CPU/BT/";
    const std::string kUSB = "/CPU/USB/";

    // Reads the colour set for the button's normal state, which the tests compare with the two
    // constants below.
    juce::Colour buttonColour (juce::TextButton& b) { return b.findColour (juce::TextButton::buttonColourId); }
    const juce::Colour kBlue (0xff0000ff);
    const juce::Colour kGrey (0xff808080);
}

// The fake's device 0 holds the values and the screen reads them when it is bound. The settings
// are therefore put in place before openBluetooth(), and a later change shows only after
// XsetPhysicalDevice and finishReads().
class BluetoothScreenTest : public DraskTabTest
{
protected:
    // Changes only the segments given; the others keep their value, so a test can call
    // putDefaults() first and then override one of them.
    void putSettings (const std::vector<std::pair<std::string, std::string>>& values)
    {
        for (auto& [segment, value] : values)
            fake.setValue (0, kBT + segment, value);
    }

    // Radio off, pairing on, LED off, "Reconnect", "HFP + A2DP + AVRCP", PIN required.
    void putDefaults()
    {
        // The device counts from 0 and the combo ids from 1: ConnectionMode 1 selects id 2 and
        // SupportedProfile 2 selects id 3.
        putSettings ({ { "Enable", "0" }, { "BroadcastName", "Lobby Speaker" }, { "Pairing", "1" }, { "LED", "0" },
                       { "ConnectionMode", "1" }, { "SupportedProfile", "2" }, { "PIN", "1" }, { "PinCode", "4711" } });
    }

    // Returns once the reads have finished, so the widgets can be checked directly.
    B& openBluetooth (bool online = true)
    {
        auto& d = open (makeDevice ("DRASK-IO-BT", online));
        EXPECT_EQ (d.getTabbedButtonBar().getTabNames()[3], XgetUIText (962));
        finishReads();
        // The cast is unchecked and relies on the tab index XBLUETOOTH belonging to this screen
        // class.
        return static_cast<B&> (*d.XgetScreenOf (D::XBLUETOOTH));
    }
};

TEST_F (BluetoothScreenTest, binding_reads_the_receiver_and_fills_the_widgets)
{
    putDefaults();
    // Marked before the dialog opens, since the binding itself causes the reads counted below.
    const auto before = frameCount();
    auto& b = openBluetooth();
    // One read for each segment: neither opening the tab nor filling the widgets may ask twice.
    for (auto* s : { "Enable", "Pairing", "LED", "ConnectionMode", "SupportedProfile", "PIN", "BroadcastName", "PinCode" })
        EXPECT_EQ (readsOf (before, kBT + s), 1) << s;
    // Filling the widgets must not look like user input and send the values back.
    EXPECT_TRUE (setsFrom (before).empty());

    EXPECT_EQ (b.XgetRadioButton().getButtonText(), "Radio " + XgetUIText (941));
    // The literal beside the looked-up text also pins what text 941 says.
    EXPECT_EQ (b.XgetRadioButton().getButtonText(), "Radio Disabled");
    EXPECT_EQ (buttonColour (b.XgetRadioButton()), kGrey);
    EXPECT_EQ (b.XgetPairingButton().getButtonText(), "Pairing Button Enabled");
    EXPECT_EQ (buttonColour (b.XgetPairingButton()), kBlue);
    EXPECT_EQ (b.XgetLEDButton().getButtonText(), "Bluetooth LED Disabled");
    // The PIN toggle shows its own flag in the radio's colour.
    EXPECT_EQ (b.XgetPINButton().getButtonText(), "PIN Code Enabled");
    // The text says enabled because PIN is "1", yet the colour is grey because Enable is "0".
    EXPECT_EQ (buttonColour (b.XgetPINButton()), kGrey);
    for (auto* t : { &b.XgetRadioButton(), &b.XgetPairingButton(), &b.XgetLEDButton(), &b.XgetPINButton() })
        EXPECT_EQ (t->findColour (juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ (b.XgetNameEditor().getText(), "Lobby Speaker");
    EXPECT_EQ (b.XgetStoredName(), "Lobby Speaker");
    EXPECT_EQ (b.XgetPINEditor().getText(), "4711");
    // The editor draws bullets in place of the code, while getText() still returns the real
    // digits.
    EXPECT_EQ (b.XgetPINEditor().getPasswordCharacter(), (juce::juce_wchar) 0x2022);

    auto& mode = b.XgetModeComboBox();
    ASSERT_EQ (mode.getNumItems(), 2);
    EXPECT_EQ (mode.getItemText (0), "Manual - Always require pairing button press");
    EXPECT_EQ (mode.getItemText (1), "Reconnect - Allow reconnection from host device");
    EXPECT_EQ (mode.getSelectedId(), 2);
    auto& profile = b.XgetProfileComboBox();
    ASSERT_EQ (profile.getNumItems(), 3);
    EXPECT_EQ (profile.getItemText (0), "HFP");
    EXPECT_EQ (profile.getItemText (1), "A2DP + AVRCP");
    EXPECT_EQ (profile.getItemText (2), "HFP + A2DP + AVRCP");
    EXPECT_EQ (profile.getSelectedId(), 3);

    // Read-only until "Modify Config".
    EXPECT_FALSE (b.XisEditing());
    // The casts give the list one element type; the compiler cannot deduce it from different
    // widget pointers.
    for (juce::Component* c : { (juce::Component*) &b.XgetNameEditor(), (juce::Component*) &mode, (juce::Component*) &profile,
                                (juce::Component*) &b.XgetPINEditor(), (juce::Component*) &b.XgetPINButton() })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_TRUE (b.XgetModifyButton().isVisible());
    EXPECT_FALSE (b.XgetApplyButton().isVisible());
    EXPECT_FALSE (b.XgetCancelButton().isVisible());
    EXPECT_EQ (b.getHeight(), 310);
    EXPECT_EQ (b.XgetRadioButton().getBounds(), juce::Rectangle<int> (195, 30, 100, 18));
    EXPECT_EQ (b.XgetPINEditor().getBounds(), juce::Rectangle<int> (305, 130, 155, 18));

    // Values without an item leave no choice.
    putSettings ({ { "ConnectionMode", "2" }, { "SupportedProfile", "-1" } });
    // Binding the same device again is what makes the screen read the changed values.
    b.XsetPhysicalDevice (device.get());
    finishReads();
    // Mode 2 would need id 3, but the list has two items. Id 0 is JUCE's value for no selection,
    // and profile -1 ends there as well.
    EXPECT_EQ (mode.getSelectedId(), 0);
    EXPECT_EQ (profile.getSelectedId(), 0);
}

// Three of the five sends are made after "Modify Config", to show that the edit state does not
// hold them back.
TEST_F (BluetoothScreenTest, toggles_and_actions_send_at_once_also_while_editing)
{
    putDefaults();
    auto& b = openBluetooth();
    auto before = frameCount();
    click (b.XgetRadioButton());
    // After a click the text loses its "Radio " prefix, which comes back with the next reload.
    EXPECT_EQ (b.XgetRadioButton().getButtonText(), "Enabled");
    EXPECT_EQ (buttonColour (b.XgetRadioButton()), kBlue);
    click (b.XgetLEDButton());
    EXPECT_EQ (b.XgetLEDButton().getButtonText(), "LED Enabled");
    EXPECT_EQ (buttonColour (b.XgetLEDButton()), kBlue);
    click (b.XgetModifyButton());
    EXPECT_TRUE (b.XisEditing());
    click (b.XgetPairingButton());
    EXPECT_EQ (b.XgetPairingButton().getButtonText(), "Pairing Button Disabled");
    EXPECT_EQ (buttonColour (b.XgetPairingButton()), kGrey);
    // This and the next button are actions without a state: each click sends "1".
    click (b.XgetClearPairingButton());
    click (b.XgetDisconnectButton());
    // One list for all clicks proves the order of the sends and that "Modify Config" added none.
    EXPECT_EQ (setsFrom (before), (std::vector<std::string> { set (kBT + "Enable", "1"), set (kBT + "LED", "1"),
                                                              set (kBT + "Pairing", "0"), set (kBT + "ClearPairing", "1"),
                                                              set (kBT + "Disconnect", "1") }));
    // "Cancel" undoes nothing of it: the reload shows the device's values, the prefixes back.
    before = frameCount();
    click (b.XgetCancelButton());
    EXPECT_FALSE (b.XisEditing());
    EXPECT_TRUE (setsFrom (before).empty());
    // The fake took over the values sent above, so this read shows them and not the defaults.
    b.XsetPhysicalDevice (device.get());
    finishReads();
    EXPECT_EQ (b.XgetRadioButton().getButtonText(), "Radio Enabled");
    EXPECT_EQ (b.XgetLEDButton().getButtonText(), "Bluetooth LED Enabled");
    EXPECT_EQ (b.XgetPairingButton().getButtonText(), "Pairing Button Disabled");
    // The PIN flag is the same as at the start, when the button was grey; only the radio's state
    // has changed.
    EXPECT_EQ (buttonColour (b.XgetPINButton()), kBlue);   // the radio is on now

    // Offline: nothing happens.
    proxy->XsetOnlineFlag (false);
    before = frameCount();
    for (auto* t : { &b.XgetRadioButton(), &b.XgetLEDButton(), &b.XgetPairingButton(), &b.XgetClearPairingButton(),
                     &b.XgetDisconnectButton(), &b.XgetModifyButton() })
        click (*t);
    // framesFrom counts reads too, so an offline click does not even ask the device.
    EXPECT_TRUE (framesFrom (before).empty());
    EXPECT_TRUE (b.XisRadioEnabled());
    EXPECT_FALSE (b.XisEditing());
}

// The radio stays off throughout, so a blue PIN button can come only from the PIN flag.
TEST_F (BluetoothScreenTest, the_pin_toggle_works_only_while_editing_and_sends_nothing)
{
    putDefaults();
    auto& b = openBluetooth();
    const auto before = frameCount();
    // Outside editing the click is ignored: flag and text stay as read.
    click (b.XgetPINButton());
    EXPECT_TRUE (b.XisPINRequired());
    EXPECT_EQ (b.XgetPINButton().getButtonText(), "PIN Code Enabled");
    click (b.XgetModifyButton());
    click (b.XgetPINButton());
    EXPECT_FALSE (b.XisPINRequired());
    EXPECT_EQ (b.XgetPINButton().getButtonText(), "PIN Code Disabled");
    EXPECT_EQ (buttonColour (b.XgetPINButton()), kGrey);
    click (b.XgetPINButton());
    EXPECT_EQ (b.XgetPINButton().getButtonText(), "PIN Code Enabled");
    EXPECT_EQ (buttonColour (b.XgetPINButton()), kBlue);   // its own flag now, not the radio's
    // The flag is only a draft here; it goes to the device with "Apply".
    EXPECT_TRUE (framesFrom (before).empty());
}

// The mode and the profile are each moved by one key from the values read, so every expected
// number follows from putDefaults().
TEST_F (BluetoothScreenTest, apply_sends_the_configuration_in_order)
{
    putDefaults();
    auto& b = openBluetooth();
    click (b.XgetModifyButton());
    for (juce::Component* c : { (juce::Component*) &b.XgetNameEditor(), (juce::Component*) &b.XgetModeComboBox(),
                                (juce::Component*) &b.XgetProfileComboBox(), (juce::Component*) &b.XgetPINEditor() })
    {
        EXPECT_TRUE (c->isEnabled());
    }
    EXPECT_EQ (b.XgetNameEditor().findColour (juce::TextEditor::backgroundColourId), juce::Colour (B::XEDITABLE));
    EXPECT_TRUE (b.XgetApplyButton().isVisible());
    EXPECT_FALSE (b.XgetModifyButton().isVisible());

    typeInto (b.XgetNameEditor(), "Conference");
    ASSERT_TRUE (window->focus (b.XgetModeComboBox()));
    // From id 2 up to id 1, which is sent as "0".
    key (juce::KeyPress::upKey);     // "Manual"
    ASSERT_TRUE (window->focus (b.XgetProfileComboBox()));
    // From id 3 up to id 2, which is sent as "1".
    key (juce::KeyPress::upKey);     // "A2DP + AVRCP"
    typeInto (b.XgetPINEditor(), "0000");
    click (b.XgetPINButton());       // no PIN
    const auto before = frameCount();
    click (b.XgetApplyButton());
    // ConfigApply has to come last, after the settings it applies.
    EXPECT_EQ (setsFrom (before), (std::vector<std::string> {
                                      setStr (kBT + "BroadcastName", "Conference"), set (kBT + "ConnectionMode", "0"),
                                      set (kBT + "SupportedProfile", "1"), setStr (kBT + "PinCode", "0000"),
                                      set (kBT + "PIN", "0"), set (kBT + "ConfigApply", "1") }));
    EXPECT_FALSE (b.XisEditing());
    // The screen takes over the name with the click and waits for no read, unlike the USB tab.
    EXPECT_EQ (b.XgetStoredName(), "Conference");
    EXPECT_FALSE (b.XgetNameEditor().isEnabled());
    EXPECT_EQ (fake.value (0, kBT + "PinCode"), "0000");

    // No connection mode chosen: that segment is left out.
    putSettings ({ { "ConnectionMode", "5" } });
    b.XsetPhysicalDevice (device.get());
    finishReads();
    ASSERT_EQ (b.XgetModeComboBox().getSelectedId(), 0);
    click (b.XgetModifyButton());
    const auto second = frameCount();
    click (b.XgetApplyButton());
    // Nothing was edited this time: the other segments go out again with the values of the first
    // "Apply".
    EXPECT_EQ (setsFrom (second), (std::vector<std::string> {
                                      setStr (kBT + "BroadcastName", "Conference"), set (kBT + "SupportedProfile", "1"),
                                      setStr (kBT + "PinCode", "0000"), set (kBT + "PIN", "0"), set (kBT + "ConfigApply", "1") }));
}

// The stored name and the text in the editor are checked apart, since offline they can differ.
TEST_F (BluetoothScreenTest, cancel_reloads_and_offline_apply_only_leaves_editing)
{
    putDefaults();
    auto& b = openBluetooth();
    click (b.XgetModifyButton());
    typeInto (b.XgetNameEditor(), "Draft");
    click (b.XgetCancelButton());
    EXPECT_FALSE (b.XisEditing());
    EXPECT_EQ (b.XgetNameEditor().getText(), "Lobby Speaker");

    click (b.XgetModifyButton());
    typeInto (b.XgetNameEditor(), "Draft");
    // The device goes offline after the typing, so "Apply" meets a proxy that was online when
    // editing began.
    proxy->XsetOnlineFlag (false);
    const auto before = frameCount();
    click (b.XgetApplyButton());
    EXPECT_FALSE (b.XisEditing());
    // The draft was not sent, so it must not count as stored either.
    EXPECT_EQ (b.XgetStoredName(), "Lobby Speaker");
    // Online again for a moment, because "Modify Config" does nothing offline.
    proxy->XsetOnlineFlag (true);
    click (b.XgetModifyButton());
    proxy->XsetOnlineFlag (false);
    click (b.XgetCancelButton());
    EXPECT_FALSE (b.XisEditing());
    // The text is still the draft typed before the offline "Apply"; leaving editing did not touch
    // it.
    EXPECT_EQ (b.XgetNameEditor().getText(), "Draft");   // no reload offline
    // One mark covers both the offline "Apply" and the offline "Cancel".
    EXPECT_TRUE (framesFrom (before).empty());
}

// A refused name is replaced by the stored one, so the outcome depends on what was read or applied
// before. The test therefore starts without a stored name and gets one later.
TEST_F (BluetoothScreenTest, the_name_check_runs_from_either_editor_and_before_apply)
{
    // A device that reports no name: Return in the PIN editor checks the name.
    putDefaults();
    putSettings ({ { "BroadcastName", "" } });
    auto& b = openBluetooth();
    click (b.XgetModifyButton());
    typeInto (b.XgetPINEditor(), "1234");
    // The name editor has not been touched: Return in the PIN editor alone starts the check.
    key (juce::KeyPress::returnKey);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], ("Bluetooth " + XgetMessageText (490)).toStdString());
    EXPECT_EQ (boxes[0], "Bluetooth name cannot be empty.");
    // There is no stored name to put back, so the field stays empty.
    EXPECT_EQ (b.XgetNameEditor().getText(), "");
    EXPECT_TRUE (b.XisEditing());

    // A name leaving its editor is checked there.
    typeInto (b.XgetNameEditor(), "Lobby Speaker");   // the PIN editor's focus loss checked the empty name once more
    // Cleared only after the typing, as the move from the PIN editor has added one more box.
    boxes.clear();
    // This accepted "Apply" also makes "Lobby Speaker" the stored name that the next checks fall
    // back to.
    click (b.XgetApplyButton());
    EXPECT_TRUE (boxes.empty());
    click (b.XgetModifyButton());
    typeInto (b.XgetNameEditor(), {});
    // Losing the focus is enough to start the check; no key and no button is needed.
    window->unfocus();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (b.XgetNameEditor().getText(), "Lobby Speaker");

    // Too long, then "Apply" while still typing: refused, nothing sent, still editing.
    boxes.clear();
    // One character more than the 32 allowed.
    typeInto (b.XgetNameEditor(), juce::String::repeatedString ("n", 33));
    const auto before = frameCount();
    click (b.XgetApplyButton());
    // Exactly one box, although the click both takes the focus from the editor and asks for the
    // check.
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], ("Bluetooth " + XgetMessageText (491)).toStdString());
    EXPECT_TRUE (framesFrom (before).empty());
    // The editor already holds a valid name again, yet this "Apply" stays refused and the user has
    // to press it once more.
    EXPECT_TRUE (b.XisEditing());
    EXPECT_EQ (b.XgetNameEditor().getText(), "Lobby Speaker");
    // 32 pass.
    boxes.clear();
    typeInto (b.XgetNameEditor(), juce::String::repeatedString ("n", 32));
    click (b.XgetApplyButton());
    EXPECT_TRUE (boxes.empty());
    // The mark from before the refusal still serves, since that attempt sent no frame. The name is
    // the first segment of an "Apply".
    EXPECT_EQ (setsFrom (before).front(), setStr (kBT + "BroadcastName", std::string (32, 'n')));
}

// Two different codes are used, one read from the device and one typed, so a leak shows which way
// it came.
TEST_F (BluetoothScreenTest, the_pin_code_stays_out_of_the_log)
{
    // Capturing starts before the screen is opened, so that the reads are covered as well as the
    // sends.
    morixtest::LogFileCapture log { 4 };
    putDefaults();
    putSettings ({ { "PinCode", "98765" } });
    auto& b = openBluetooth();
    EXPECT_EQ (b.XgetPINEditor().getText(), "98765");
    click (b.XgetModifyButton());
    typeInto (b.XgetPINEditor(), "13579");
    click (b.XgetApplyButton());
    EXPECT_EQ (fake.value (0, kBT + "PinCode"), "13579");
    // A refused send logs its failure, still without the code.
    fake.failOn (0, "SetStr /CPU/BT/PinCode");
    click (b.XgetModifyButton());
    click (b.XgetApplyButton());
    const auto text = XUtility::XgetLogFile().loadFileAsString();
    // Proves that the failure was really logged; otherwise the two checks below would also pass on
    // an empty log.
    EXPECT_TRUE (text.contains ("XsendTCPStringCommand: Error sending message"));
    EXPECT_FALSE (text.contains ("98765"));
    EXPECT_FALSE (text.contains ("13579"));
}

// A device with values is bound first, so that a choice is there to be cleared.
TEST_F (BluetoothScreenTest, without_a_wall_panel_proxy_nothing_is_chosen_or_sent)
{
    // Created directly with a null argument and not by makeDevice(), so no proxy belongs to it.
    XDorvanDraskIOPhysicalDevice bare (nullptr);
    bare.XobjectInitialize();
    auto* d = D::XgetInstance();
    auto& b = static_cast<B&> (*d->XgetScreenOf (D::XBLUETOOTH));
    // A device whose record was read first, then one without a proxy.
    putDefaults();
    makeDevice ("DRASK-IO-BT");
    b.XsetPhysicalDevice (device.get());
    finishReads();
    // Without this choice the check for id 0 below would prove nothing.
    ASSERT_EQ (b.XgetModeComboBox().getSelectedId(), 2);
    b.XsetPhysicalDevice (&bare);
    EXPECT_EQ (b.XgetModeComboBox().getSelectedId(), 0);
    EXPECT_EQ (b.XgetProfileComboBox().getSelectedId(), 0);
    EXPECT_EQ (b.XgetPINEditor().getText(), "");
    // Choices and PIN are cleared, but the stored name remains that of the device bound before.
    EXPECT_EQ (b.XgetStoredName(), "Lobby Speaker");   // kept
    // bare is local to the test while the dialog lives on, so the screen must let go of it before
    // the test returns.
    b.XreleasePhysicalDevice();
}

// --- USB ------------------------------------------------------------------------------------------

class USBScreenTest : public DraskTabTest
{
protected:
    // Writes the fake only; a bound screen sees the values at its next read. The type is passed as
    // text so that a test can also give numbers without an item.
    void putSettings (bool enabled, const std::string& name, const std::string& id)
    {
        fake.setValue (0, kUSB + "Enable", enabled ? "1" : "0");
        fake.setValue (0, kUSB + "Name", name);
        fake.setValue (0, kUSB + "ID", id);
    }

    // The settings have to be in the fake before this call, because binding reads them.
    U& openUSB (bool online = true)
    {
        auto& d = open (makeDevice ("DRASK-IO-USB", online));
        EXPECT_EQ (d.getTabbedButtonBar().getTabNames()[3], "USB Config");
        finishReads();
        return static_cast<U&> (*d.XgetScreenOf (D::XUSB));
    }
};

// The port starts disabled, so the first click enables it and the second returns it to the start.
TEST_F (USBScreenTest, binding_reads_the_port_and_the_toggle_sends_at_once)
{
    putSettings (false, "Room PC", "1");
    const auto before = frameCount();
    auto& u = openUSB();
    for (auto* s : { "Enable", "ID", "Name" })
        EXPECT_EQ (readsOf (before, kUSB + s), 1) << s;
    EXPECT_EQ (u.XgetNameEditor().getText(), "Room PC");
    // Type "1" selects id 2, as ids count from 1.
    EXPECT_EQ (u.XgetTypeComboBox().getSelectedId(), 2);
    EXPECT_EQ (u.XgetPortButton().getButtonText(), "USB port " + XgetUIText (941));
    EXPECT_EQ (u.getHeight(), 185);
    auto& types = u.XgetTypeComboBox();
    ASSERT_EQ (types.getNumItems(), 3);
    EXPECT_EQ (types.getItemText (0), "Speakerphone: Disable Computer AEC");
    EXPECT_EQ (types.getItemText (1), "Speakerphone: Enabled Computer AEC");
    EXPECT_EQ (types.getItemText (2), "Line In/Out");
    EXPECT_EQ (u.XgetPortButton().getBounds(), juce::Rectangle<int> (195, 130, 265, 18));

    for (bool expected : { true, false })
    {
        const auto at = frameCount();
        click (u.XgetPortButton());
        EXPECT_EQ (setsFrom (at), (std::vector<std::string> { set (kUSB + "Enable", expected ? "1" : "0") }));
        // The "USB port " prefix stays after a click, unlike that of the Bluetooth radio button.
        EXPECT_EQ (u.XgetPortButton().getButtonText(), "USB port " + XgetUIText (expected ? 940 : 941));
        // The colour is grey in both states; here only the text tells them apart.
        EXPECT_EQ (buttonColour (u.XgetPortButton()), kGrey);
        EXPECT_EQ (u.XgetPortButton().findColour (juce::TextButton::textColourOffId), juce::Colours::white);
    }
    // Types without an item.
    for (auto* id : { "3", "-1" })
    {
        // "3" would need id 4 in a list of three, and "-1" gives id 0; both leave no selection.
        SCOPED_TRACE (id);
        putSettings (false, "Room PC", id);
        u.XsetPhysicalDevice (device.get());
        finishReads();
        EXPECT_EQ (u.XgetTypeComboBox().getSelectedId(), 0);
    }
}

// The three rounds build on each other: each begins with the name and type the round before has
// left in the device.
TEST_F (USBScreenTest, apply_sends_name_type_and_apply_then_reads_back)
{
    putSettings (true, "Room PC", "0");
    auto& u = openUSB();
    // Every item of the list, picked with the keys.
    for (int item = 1; item <= 3; ++item)
    {
        SCOPED_TRACE (item);
        click (u.XgetModifyButton());
        EXPECT_TRUE (u.XgetNameEditor().isEnabled());
        EXPECT_TRUE (u.XgetTypeComboBox().isEnabled());
        typeInto (u.XgetNameEditor(), "Desk " + juce::String (item));
        ASSERT_TRUE (window->focus (u.XgetTypeComboBox()));
        // Each key moves one item towards the target, so the loop ends. Round 1 needs no key,
        // since type "0" is id 1 already; rounds 2 and 3 need one Down each.
        while (u.XgetTypeComboBox().getSelectedId() != item)
            key (u.XgetTypeComboBox().getSelectedId() < item ? juce::KeyPress::downKey : juce::KeyPress::upKey);
        const auto before = frameCount();
        // clickOnly leaves the read-back pending, so that the state before it can be checked
        // below.
        clickOnly (u.XgetApplyButton());
        EXPECT_EQ (setsFrom (before), (std::vector<std::string> { setStr (kUSB + "Name", "Desk " + std::to_string (item)),
                                                                  set (kUSB + "ID", std::to_string (item - 1)),
                                                                  set (kUSB + "ConfigApply", "1") }));
        EXPECT_FALSE (u.XisEditing());
        // The stored name follows only the read queued after the sends.
        EXPECT_EQ (u.XgetStoredName(), item == 1 ? "Room PC" : "Desk " + juce::String (item - 1));
        finishReads();
        EXPECT_EQ (readsOf (before, kUSB + "Name"), 1);
        EXPECT_EQ (u.XgetStoredName(), "Desk " + juce::String (item));
        EXPECT_EQ (u.XgetTypeComboBox().getSelectedId(), item);
    }

    // No type chosen: no "/CPU/USB/ID".
    fake.setValue (0, kUSB + "ID", "7");
    u.XsetPhysicalDevice (device.get());
    finishReads();
    click (u.XgetModifyButton());
    const auto before = frameCount();
    click (u.XgetApplyButton());
    // The name is the one from the third round, sent again unchanged.
    EXPECT_EQ (setsFrom (before), (std::vector<std::string> { setStr (kUSB + "Name", "Desk 3"), set (kUSB + "ConfigApply", "1") }));
    // Lets the read-back queued by this "Apply" end before the test does.
    finishReads();
}

// The screen stays in editing after both refusals, which is why the test presses "Modify Config"
// just once while online.
TEST_F (USBScreenTest, the_name_check_and_offline_clicks)
{
    putSettings (false, "Room PC", "0");
    auto& u = openUSB();
    click (u.XgetModifyButton());
    typeInto (u.XgetNameEditor(), {});
    key (juce::KeyPress::returnKey);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], ("USB " + XgetMessageText (490)).toStdString());
    // Here a stored name exists, so the empty field gets it back.
    EXPECT_EQ (u.XgetNameEditor().getText(), "Room PC");
    boxes.clear();
    typeInto (u.XgetNameEditor(), juce::String::repeatedString ("u", 33));
    auto before = frameCount();
    click (u.XgetApplyButton());
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], ("USB " + XgetMessageText (491)).toStdString());
    EXPECT_TRUE (framesFrom (before).empty());
    EXPECT_TRUE (u.XisEditing());

    // Offline: "Cancel" leaves editing and keeps the typed text; the port does nothing.
    typeInto (u.XgetNameEditor(), "Typed");
    // Set after the typing, so the text is an unsent draft when "Cancel" is clicked.
    proxy->XsetOnlineFlag (false);
    before = frameCount();
    click (u.XgetCancelButton());
    EXPECT_FALSE (u.XisEditing());
    EXPECT_FALSE (u.XgetNameEditor().isEnabled());
    EXPECT_EQ (u.XgetNameEditor().getText(), "Typed");
    click (u.XgetPortButton());
    click (u.XgetModifyButton());
    // Both clicks had no effect: the port is still disabled as read, and editing did not start
    // again.
    EXPECT_FALSE (u.XisPortEnabled());
    EXPECT_FALSE (u.XisEditing());
    EXPECT_TRUE (framesFrom (before).empty());
}

// The values read first are chosen so that the cleared type and the kept name and port state can
// be told apart.
TEST_F (USBScreenTest, without_a_wall_panel_proxy_no_type_is_chosen)
{
    putSettings (true, "Room PC", "2");
    auto& u = openUSB();
    ASSERT_EQ (u.XgetTypeComboBox().getSelectedId(), 3);
    XDorvanDraskIOPhysicalDevice bare (nullptr);
    bare.XobjectInitialize();
    u.XsetPhysicalDevice (&bare);
    EXPECT_EQ (u.XgetTypeComboBox().getSelectedId(), 0);
    EXPECT_EQ (u.XgetStoredName(), "Room PC");
    EXPECT_TRUE (u.XisPortEnabled());
    // The local device ends with the test, so the screen has to release it first.
    u.XreleasePhysicalDevice();
}

// --- a device that does not answer ------------------------------------------------------------------

TEST_F (USBScreenTest, a_silent_device_costs_each_send_one_reply_wait_and_a_stopped_one_nothing)
{
    putSettings (false, "Room PC", "0");
    auto& u = openUSB();
    fake.setMode (0, FakeDorvanFarm::Mode::silent);
    const auto before = frameCount();
    auto started = juce::Time::getMillisecondCounterHiRes();
    click (u.XgetPortButton());
    auto took = juce::Time::getMillisecondCounterHiRes() - started;
    // An upper bound only: one reply wait and 1.5 seconds of slack for a slow machine.
    EXPECT_LT (took, kReplyMs + 1500);
    EXPECT_EQ (setsFrom (before), (std::vector<std::string> { set (kUSB + "Enable", "1") }));
    // The button toggles although no reply came, so the screen can differ from the device until
    // the next read.
    EXPECT_TRUE (u.XisPortEnabled());
    // The device's own setter does report the failed send.
    EXPECT_FALSE (device->XsetUSBEnable (true));

    // The connection that timed out goes at the client's next tick; the tab
    // is usable again once the device answers.
    fake.setMode (0, FakeDorvanFarm::Mode::normal);
    // The tick is called by hand, so the test need not wait for the timer.
    service->service.XgetControlClient()->timerCallback();
    auto after = frameCount();
    click (u.XgetPortButton());
    // The port counts as enabled since the unanswered click, so this one sends "0".
    EXPECT_EQ (setsFrom (after), (std::vector<std::string> { set (kUSB + "Enable", "0") }));
    EXPECT_EQ (fake.value (0, kUSB + "Enable"), "0");
    EXPECT_TRUE (device->XsetUSBEnable (false));
}

// The fake stops before the dialog opens, so even the first read fails, while the proxy still
// counts as online and the buttons stay usable.
TEST_F (BluetoothScreenTest, a_stopped_device_refuses_at_once)
{
    putDefaults();
    fake.stopListening (0);
    auto& b = openBluetooth();   // its read fails on the worker
    // The read brought no name, so there is nothing stored yet.
    EXPECT_EQ (b.XgetStoredName(), "");
    const auto started = juce::Time::getMillisecondCounterHiRes();
    click (b.XgetRadioButton());
    click (b.XgetModifyButton());
    typeInto (b.XgetNameEditor(), "Offstage");
    click (b.XgetApplyButton());
    // Allows for up to six reply waits and three seconds of slack over both the click and the
    // whole "Apply".
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 6 * kReplyMs + 3000);
    EXPECT_FALSE (device->XsetBluetoothEnable (true));
    // As with the USB port, the toggle follows the click even when the send is refused.
    EXPECT_TRUE (b.XisRadioEnabled());
    EXPECT_FALSE (b.XisEditing());
    // "Apply" takes the name over although its sends failed. This differs from a proxy marked
    // offline, where the old name is kept.
    EXPECT_EQ (b.XgetStoredName(), "Offstage");
}
