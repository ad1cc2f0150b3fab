// The adapter's setup dialog and its General and Network tabs against the
// fake adapter: the dialog's tabs and binding, "Done", a deleted adapter;
// the rename checks (which send nothing); the network fields' checks in
// their order and what "Apply" makes the adapter take.
#include "KovraSetupFixture.h"

using namespace kovrasetuptest;
using namespace setuptest;

namespace
{
    using KG = XKovraDeviceSetupGeneralScreen;
    using KN = XKovraDeviceSetupNetworkScreen;

    // Fetches the expected wording through the same lookup by message id, so the comparisons with
    // the recorded boxes hold whatever the text says.
    juce::String text (int id) { return XgetMessageText (id); }

    // Keeps the pairs of id and result in the order they arrive, so comparing the whole list also
    // shows how often the dialog reported. It is registered by address and must be removed again
    // before it goes out of scope.
    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int r) override { got.push_back ({ id, r }); }
        std::vector<std::pair<int, int>> got;
    };
}

// --- the dialog ------------------------------------------------------------------------------------

TEST_F (KovraSetupTest, three_fixed_tabs_only_the_visible_one_bound_and_done_ends_with_0)
{
    auto& device = discover();
    auto& d = opened (device);
    EXPECT_EQ (d.getBounds(), juce::Rectangle<int> (0, 0, 600, 500));
    EXPECT_EQ (d.getTabBarDepth(), 25);
    EXPECT_EQ (d.getTabbedButtonBar().getTabNames().joinIntoString ("|"), XgetUIText (214) + "|" + XgetUIText (215) + "|" + XgetUIText (605));
    EXPECT_EQ (d.getTabbedButtonBar().getTabNames().joinIntoString ("|"), "General|Network|Serial Interface");
    // The button stands at x = (600 - 74) / 2 = 263 and y = 456. The centring uses 74 although the
    // button is 70 wide, so the gap is 263 on its left and 267 on its right.
    EXPECT_EQ (d.XgetDoneButton().getBounds(), juce::Rectangle<int> ((600 - 74) / 2, 500 - 44, 70, 30));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (d.XgetScrollWindowAt (i)->getBounds().getWidth(), 596) << i;
        EXPECT_EQ (d.XgetScrollWindowAt (i)->getHeight(), 421) << i;
        // The tabs' own layout follows from this width: the 576 in the bounds expected by the
        // General and Network tests is this screen width, not the dialog's 600.
        EXPECT_EQ (d.XgetScreenAt (i)->getWidth(), 576) << i;
    }
    // The dialog only: the General tab does not listen to its device.
    EXPECT_EQ (d.XgetScreen (0)->XgetPhysicalDevice(), &device);
    // This count is the baseline for the loop below: the dialog accounts for one listener, and a
    // tab that listens while bound raises it to two.
    EXPECT_EQ (device.XgetNumStatusListeners(), 1);

    // The dialog opened on tab 0, so each step is a real change of tab. The last entry has to stay
    // 2, because the checks after "Done" and after reopening expect that tab.
    for (int tab : { 1, 2, 0, 2 })
    {
        SCOPED_TRACE (tab);
        window->click (*d.getTabbedButtonBar().getTabButton (tab));
        morixtest::settle();
        EXPECT_EQ (d.XgetCurrentTabIndex(), tab);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (d.XgetScreen (i)->XgetPhysicalDevice(), i == tab ? &device : nullptr) << i;
        // Network and Serial Interface listen while bound.
        EXPECT_EQ (device.XgetNumStatusListeners(), tab == 0 ? 1 : 2);
    }

    // The dialog is used again after this block, so the listener is taken off as soon as "Done"
    // has been pressed. The exact comparison with one pair, id -1 and result 0, also proves that a
    // single press reports once.
    Results results;
    d.XaddResultListener (&results);
    press (d.XgetDoneButton());
    d.XremoveResultListener (&results);
    EXPECT_EQ (results.got, (std::vector<std::pair<int, int>> { { -1, 0 } }));
    EXPECT_EQ (d.XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (d.XgetCurrentTabIndex(), -1);
    EXPECT_EQ (d.XgetScreen (2)->XgetPhysicalDevice(), nullptr);
    // With the tab and the dialog both unbound, the count falls from 2 to 0, so closing leaves no
    // registration behind on the device.
    EXPECT_EQ (device.XgetNumStatusListeners(), 0);

    // Reopened: the tab it was closed on, bound.
    opened (device);
    // No tab is passed to opened() here, so the dialog falls back on the tab it remembers,
    // although its current index read -1 while it was closed.
    EXPECT_EQ (d.XgetCurrentTabIndex(), 2);
    EXPECT_EQ (d.XgetScreen (2)->XgetPhysicalDevice(), &device);
    press (d.XgetDoneButton());
}

// Covers two ways of losing the device: "Done" in a real modal window, and destruction of the
// device while the dialog is still bound to it. In both cases the dialog itself has to let go of
// the pointer.
TEST_F (KovraSetupTest, done_inside_a_dialog_window_closes_it_and_a_deleted_adapter_is_forgotten)
{
    auto& found = discover();
    auto* d = KD::XgetInstance();
    d->XsetPhysicalDevice (&found);
    XlaunchDialogWindow (d, XgetUIText (216), true, true, 0);
    morixtest::runMessageLoopFor (30);
    // The launched window is not handed back, so it is found as the current modal component. The
    // null check must be an ASSERT because the next line dereferences the pointer.
    auto* dialogWindow = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialogWindow, nullptr);
    EXPECT_EQ (dialogWindow->getName(), "Device Setup");
    press (d->XgetDoneButton());
    // The modal state need not end within the button press, so the message loop runs until no
    // modal component is left, for at most 2000 ms.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000));
    EXPECT_EQ (found.XgetNumStatusListeners(), 0);

    // A second device over the same proxy, deleted while its Network tab shows.
    auto other = std::make_unique<XKovraPhysicalDevice> (found.XgetProxy());
    other->XobjectInitialize();
    auto& dialog = opened (*other, 1);
    // An ASSERT, because the null checks after the deletion would prove nothing if the Network tab
    // had not been bound to this device first.
    ASSERT_EQ (dialog.XgetScreen (1)->XgetPhysicalDevice(), other.get());
    // Destroying the device is the sole trigger here; the test does not tell the dialog. Dialog
    // and visible tab must both drop their pointers by the time reset() returns, since the checks
    // follow without running the message loop.
    other.reset();
    EXPECT_EQ (dialog.XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (dialog.XgetCurrentTabIndex(), -1);
    EXPECT_EQ (dialog.XgetScreen (1)->XgetPhysicalDevice(), nullptr);
    // Tab changes and "Done" touch nothing (ASan would see the deleted device).
    window->click (*dialog.getTabbedButtonBar().getTabButton (2));
    morixtest::settle();
    EXPECT_EQ (dialog.XgetScreen (2)->XgetPhysicalDevice(), nullptr);
    press (dialog.XgetDoneButton());
}

// --- General ---------------------------------------------------------------------------------------

TEST_F (KovraSetupTest, general_shows_the_adapter_read_only_and_modify_only_online)
{
    Settings s;
    // The version byte is shown as its two hex digits with a dot between them: 0x23 has the high
    // digit 2 and the low digit 3 and must read "2.3" in the identity values below.
    s.version = 0x23;
    auto& device = discover (s);
    auto& g = *opened (device, 0).XgetGeneralScreen();
    EXPECT_TRUE (g.XareSectionsShown());
    // 190 is the height with the sections shown; without a device the tab shrinks to 125, as
    // checked at the end of this test.
    EXPECT_EQ (g.getHeight(), 190);
    EXPECT_EQ (g.XgetNameEditor().getText(), XKovraDeviceID::XMODEL_TEXT);
    EXPECT_FALSE (g.XgetNameEditor().isEnabled());
    EXPECT_EQ (g.XgetNameEditor().findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xffaaaaaa));
    EXPECT_EQ (g.XgetIdentityValues(), (juce::StringArray { "00-11-22-33-44-55", XKovraDeviceID::XMODEL_TEXT, "2.3" }));
    EXPECT_TRUE (g.XgetModifyButton().isVisible());
    EXPECT_TRUE (g.XgetModifyButton().isEnabled());
    EXPECT_EQ (g.XgetModifyButton().getButtonText(), "Modify");
    // The button is taken out of the component tree outside editing, not just hidden, so the test
    // looks for a missing parent instead of asking isVisible().
    EXPECT_EQ (g.XgetCancelButton().getParentComponent(), nullptr);
    EXPECT_EQ (g.XgetNameEditor().getBounds(), juce::Rectangle<int> (195, 30, 576 - 370, 20));
    // The x position is 576 - 170 = 406. The name field starts at 195 and is 576 - 370 = 206 wide,
    // so it ends at 401 and leaves 5 pixels before the button.
    EXPECT_EQ (g.XgetModifyButton().getBounds(), juce::Rectangle<int> (576 - 170, 30, 50, 25));

    // Offline at binding: "Modify" disabled; it keeps the state it was bound with.
    device.XgetProxy()->XsetOnlineFlag (false);
    // The flag alone changes nothing on the tab: opening again binds the device anew, and binding
    // is when the online state is read.
    opened (device);
    EXPECT_FALSE (g.XgetModifyButton().isEnabled());
    device.XgetProxy()->XsetOnlineFlag (true);
    morixtest::settle();
    EXPECT_FALSE (g.XgetModifyButton().isEnabled());

    // Without a device.
    g.XsetPhysicalDevice (nullptr);
    EXPECT_EQ (g.getHeight(), 125);
    EXPECT_FALSE (g.XareSectionsShown());
    EXPECT_EQ (g.XgetNameEditor().getParentComponent(), nullptr);
    EXPECT_EQ (g.XgetModifyButton().getParentComponent(), nullptr);
}

// Each row goes through a full edit: "Modify", type, "Apply", compare the boxes. Even a name that
// passes the checks and is confirmed ends with the old name in the field and no datagram sent.
TEST_F (KovraSetupTest, a_rename_is_checked_and_asked_but_nothing_is_sent)
{
    auto& device = discover();
    // Another adapter on the network named "Lobby".
    XKovraDeviceID lobby;
    lobby.XsetName ("Lobby");
    lobby.XsetDeviceID (0x0A0B0C0D0E0Full);
    proxies.XDeviceInfoReceived (0x0A0B0C0D0E0Full, lobby, true);
    // The injected device reaches the device list through the message loop. Without this wait the
    // "Lobby" row could run while the name still counts as unique, and would then get the question
    // instead of the refusal.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! devices->XisDeviceNameUnique ("Lobby"); }));

    auto& g = *opened (device, 0).XgetGeneralScreen();
    // The adapter goes by its model text here, so typing that text is the unchanged-name case, and
    // it is also what the field must return to after every row.
    const juce::String name = XKovraDeviceID::XMODEL_TEXT;
    const struct
    {
        // The rows take the branches in turn: the unchanged name gives message 101, blanks give
        // 51, a name in use gives 52, and a free name gives a question built from 103, the quoted
        // name and 36. That question is answered once with 1 and once with 0.
        const char* typed;
        int answer;
        std::vector<std::string> boxes;
    } rows[] = {
        { XKovraDeviceID::XMODEL_TEXT, 1, { text (101).toStdString() } },
        { "   ", 1, { text (51).toStdString() } },
        { "Lobby", 1, { text (52).toStdString() } },
        { "Stage Left", 1, { (text (103) + "\"Stage Left\"" + text (36)).toStdString() } },
        { "Stage Left", 0, { (text (103) + "\"Stage Left\"" + text (36)).toStdString() } },
    };
    // Counted after discovery and after the second adapter was added, so the comparison after the
    // rows sees just the traffic the rename attempts would cause.
    const auto datagrams = adapter.received().size();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.typed);
        boxes.clear();
        // The answer is set afresh for each row, so nothing left over from an earlier row can
        // answer this row's box.
        answers = { row.answer };
        // One button plays both parts: this press starts editing and changes its caption to
        // "Apply", and the second press below runs the checks. Its caption must be back to
        // "Modify" before the next row starts.
        press (g.XgetModifyButton());
        EXPECT_TRUE (g.XisEditing());
        EXPECT_TRUE (g.XgetNameEditor().isEnabled());
        EXPECT_EQ (g.XgetModifyButton().getButtonText(), "Apply");
        EXPECT_EQ (g.XgetCancelButton().getParentComponent(), &g);
        g.XgetNameEditor().setText (row.typed, false);
        press (g.XgetModifyButton());
        EXPECT_EQ (boxes, row.boxes);
        EXPECT_FALSE (g.XisEditing());
        EXPECT_FALSE (g.XgetNameEditor().isEnabled());
        EXPECT_EQ (g.XgetNameEditor().getText(), name);
        EXPECT_EQ (g.XgetModifyButton().getButtonText(), "Modify");
        EXPECT_EQ (g.XgetCancelButton().getParentComponent(), nullptr);
    }
    // A send could still be waiting on the pool or on its way to the fake adapter. Draining the
    // pool and then running the loop for 50 ms gives it time to arrive before the counts are
    // compared.
    EXPECT_TRUE (morixtest::drainProxyPool());
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (adapter.received().size(), datagrams) << "the adapter's message has no name";
    EXPECT_EQ (device.XgetDeviceName(), name);

    // Cancel and Escape restore silently; Return applies.
    boxes.clear();
    press (g.XgetModifyButton());
    g.XgetNameEditor().setText ("Draft", false);
    press (g.XgetCancelButton());
    EXPECT_EQ (g.XgetNameEditor().getText(), name);
    EXPECT_FALSE (g.XisEditing());
    // Key presses need the editor to hold the keyboard focus, hence the wrapper. An ASSERT inside
    // leaves just the lambda, so the check of the returned flag afterwards still runs.
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        boxes.clear();
        press (g.XgetModifyButton());
        ASSERT_TRUE (window->focus (g.XgetNameEditor()));
        g.XgetNameEditor().setText ("Draft", false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (g.XgetNameEditor().getText(), name);
        EXPECT_FALSE (g.XisEditing());
        press (g.XgetModifyButton());
        ASSERT_TRUE (window->focus (g.XgetNameEditor()));
        g.XgetNameEditor().setText ("   ", false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        // The list was last cleared before the Escape part, so one entry here proves two things:
        // Return ran the blank-name check, and Escape raised no box.
        EXPECT_EQ (boxes, (std::vector<std::string> { text (51).toStdString() }));
        EXPECT_FALSE (g.XisEditing());
        window->unfocus();
    });
    EXPECT_TRUE (steady);
}

// --- Network ---------------------------------------------------------------------------------------

namespace
{
    // Starts editing and fills all four fields without notifying listeners; pressing "Apply" is
    // left to the caller. The tab must not be editing yet, since "Change" is out of the component
    // tree during editing.
    void type (KN& n, const juce::String& ip, const juce::String& port, const juce::String& mask, const juce::String& gateway)
    {
        press (n.XgetChangeButton());
        n.XgetIPEditor().setText (ip, false);
        n.XgetPortEditor().setText (port, false);
        n.XgetMaskEditor().setText (mask, false);
        n.XgetGatewayEditor().setText (gateway, false);
    }

    juce::String fields (KN& n)
    {
        return n.XgetIPEditor().getText() + " " + n.XgetPortEditor().getText() + " " + n.XgetMaskEditor().getText() + " "
               + n.XgetGatewayEditor().getText();
    }
}

TEST_F (KovraSetupTest, network_shows_the_adapters_addresses_read_only)
{
    auto& device = discover();
    auto& n = *opened (device, 1).XgetNetworkScreen();
    EXPECT_TRUE (n.XisSectionShown());
    EXPECT_EQ (n.getHeight(), 175);
    EXPECT_EQ (fields (n), "192.168.1.50 5000 255.255.255.0 192.168.1.1");
    for (auto* e : { &n.XgetIPEditor(), &n.XgetPortEditor(), &n.XgetMaskEditor(), &n.XgetGatewayEditor() })
    {
        EXPECT_FALSE (e->isEnabled());
        EXPECT_EQ (e->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xffaaaaaa));
    }
    // The fields are 576 - 265 = 311 wide and end at x = 506. The rows are 25 apart, which puts
    // the port, the second row, at y = 55.
    EXPECT_EQ (n.XgetPortEditor().getBounds(), juce::Rectangle<int> (195, 55, 576 - 265, 20));
    EXPECT_EQ (n.XgetChangeButton().getBounds(), juce::Rectangle<int> ((576 - 150) / 2, 130, 150, 25));
    EXPECT_TRUE (n.XgetChangeButton().isEnabled());
    EXPECT_EQ (n.XgetApplyButton().getParentComponent(), nullptr);

    press (n.XgetChangeButton());
    EXPECT_TRUE (n.XisEditing());
    EXPECT_TRUE (n.XgetPortEditor().isEnabled());
    EXPECT_EQ (n.XgetPortEditor().findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xffededed));
    EXPECT_EQ (n.XgetChangeButton().getParentComponent(), nullptr);
    // 288 is the middle of the 576 wide tab. "Apply" spans 158 to 238 and "Cancel" 338 to 418, so
    // each keeps 50 pixels from the middle, on the row that "Change" has just left.
    EXPECT_EQ (n.XgetApplyButton().getBounds(), juce::Rectangle<int> (288 - 130, 130, 80, 25));
    EXPECT_EQ (n.XgetCancelButton().getBounds(), juce::Rectangle<int> (288 + 50, 130, 80, 25));

    // A switch to General and back drops the edits.
    n.XgetIPEditor().setText ("10.0.0.9", false);
    window->click (*KD::XgetInstance()->getTabbedButtonBar().getTabButton (0));
    morixtest::settle();
    window->click (*KD::XgetInstance()->getTabbedButtonBar().getTabButton (1));
    morixtest::settle();
    EXPECT_FALSE (n.XisEditing());
    EXPECT_FALSE (n.XgetIPEditor().isEnabled());
    EXPECT_EQ (n.XgetIPEditor().getText(), "192.168.1.50");

    // Offline at binding.
    device.XgetProxy()->XsetOnlineFlag (false);
    opened (device);
    EXPECT_FALSE (n.XgetChangeButton().isEnabled());

    n.XsetPhysicalDevice (nullptr);
    EXPECT_EQ (n.getHeight(), 10);
    EXPECT_EQ (n.XgetIPEditor().getParentComponent(), nullptr);
    EXPECT_EQ (n.XgetChangeButton().getParentComponent(), nullptr);
}

// The checks stop at the first field that fails. That field alone goes back to its former value;
// the ones before it keep the accepted input and the ones after it keep what was typed, even
// nonsense.
TEST_F (KovraSetupTest, network_apply_checks_ip_port_mask_gateway_in_order_and_sends_nothing_refused)
{
    auto& device = discover();
    auto& n = *opened (device, 1).XgetNetworkScreen();
    const auto w = text (53).toStdString();
    const auto p = text (143).toStdString();
    const struct
    {
        // In the first row "10.0.0" has three parts, so the address is restored while "0 x y"
        // stays unchecked. Ports 0, 65536 and "80a" are refused, yet 65535 passes, since its row
        // gets as far as the mask. The rows run on one screen without binding again, so each
        // starts from what the row before left.
        const char *ip, *port, *mask, *gateway;
        std::string box;
        const char* shown;   // the fields afterwards
    } rows[] = {
        { "10.0.0", "0", "x", "y", w, "192.168.1.50 0 x y" },
        { "10.0.0.9", "0", "x", "y", p, "10.0.0.9 5000 x y" },
        { "10.0.0.9", "65536", "x", "y", p, "10.0.0.9 5000 x y" },
        { "10.0.0.9", "80a", "x", "y", p, "10.0.0.9 5000 x y" },
        { "10.0.0.9", "65535", "255.0.0", "y", w, "10.0.0.9 65535 255.255.255.0 y" },
        { "10.0.0.9", "65535", "255.0.0.0", "10.0.0.256", w, "10.0.0.9 65535 255.0.0.0 192.168.1.1" },
    };
    const auto datagrams = adapter.received().size();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.shown);
        boxes.clear();
        type (n, row.ip, row.port, row.mask, row.gateway);
        press (n.XgetApplyButton());
        // Exactly one box, although several fields of a row may be wrong: a refusal ends the whole
        // "Apply", and editing with it.
        EXPECT_EQ (boxes, (std::vector<std::string> { row.box }));
        EXPECT_EQ (fields (n), row.shown);
        EXPECT_FALSE (n.XisEditing());
        EXPECT_FALSE (n.XgetIPEditor().isEnabled());
        EXPECT_EQ (n.XgetChangeButton().getParentComponent(), &n);
        EXPECT_EQ (n.XgetApplyButton().getParentComponent(), nullptr);
    }
    EXPECT_TRUE (morixtest::drainProxyPool());
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (adapter.received().size(), datagrams);
    EXPECT_EQ (adapter.configurationsTaken(), 0);

    // Return checks the one field and nothing else.
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        // Binding again brings back the adapter's values after the rows above; the mask and
        // gateway expected below depend on it.
        opened (device);
        boxes.clear();
        press (n.XgetChangeButton());
        // This address is incomplete on purpose. It must survive both presses of Return, which
        // shows that Return looks at the focused field alone.
        n.XgetIPEditor().setText ("1.2.3", false);
        n.XgetPortEditor().setText ("99999", false);
        ASSERT_TRUE (window->focus (n.XgetPortEditor()));
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (boxes, (std::vector<std::string> { p }));
        EXPECT_EQ (fields (n), "1.2.3 5000 255.255.255.0 192.168.1.1");
        // Unlike a refused "Apply", a refused Return keeps the tab in editing, so the mask can be
        // tried next without pressing "Change" again.
        EXPECT_TRUE (n.XisEditing());
        ASSERT_TRUE (window->focus (n.XgetMaskEditor()));
        n.XgetMaskEditor().setText ("255.255", false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (boxes.size(), 2u);
        EXPECT_EQ (boxes.back(), w);
        EXPECT_EQ (fields (n), "1.2.3 5000 255.255.255.0 192.168.1.1");
        window->unfocus();
        press (n.XgetCancelButton());
    });
    EXPECT_TRUE (steady);
    EXPECT_EQ (adapter.configurationsTaken(), 0);
}

TEST_F (KovraSetupTest, network_apply_reaches_the_adapter_and_a_refused_queue_reloads)
{
    Settings s;
    // The serial values are set here so that the checks below can tell whether a network change
    // carries them along. They belong to the same record, which is sent as a whole.
    s.mode = 1;
    s.baudRate = 9600;
    s.parameters = 0x1E;
    auto& device = discover (s);
    auto& n = *opened (device, 1).XgetNetworkScreen();
    type (n, "10.1.2.3", "65535", "255.255.0.0", "10.1.0.254");
    boxes.clear();
    press (n.XgetApplyButton());
    EXPECT_EQ (boxes, (std::vector<std::string> { text (54).toStdString() }));
    EXPECT_FALSE (n.XisEditing());
    // Has to come before the settings are read: the box with message 54 appears when the change is
    // handed over, while the sending is left to a worker.
    sent (1);
    const auto took = adapter.settings();
    EXPECT_EQ (dotted (took.ip), "10.1.2.3");
    EXPECT_EQ (took.port, 65535);
    EXPECT_EQ (dotted (took.mask), "255.255.0.0");
    EXPECT_EQ (dotted (took.gateway), "10.1.0.254");
    // The rest of the record travels unchanged.
    EXPECT_EQ (took.mode, 1);
    EXPECT_EQ (took.baudRate, 9600u);
    EXPECT_EQ (took.parameters, 0x1E);
    EXPECT_EQ (dotted (took.targetIP), "192.168.1.10");
    EXPECT_EQ (took.targetPort, 4001);
    ASSERT_NE (n.XgetWorkingRecord(), nullptr);
    EXPECT_EQ (n.XgetWorkingRecord()->XgetBroadcastAddressText(), "10.1.255.255");
    // The adapter's answer to the discovery that followed shows.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return n.XgetIPEditor().getText() == "10.1.2.3"; }));
    EXPECT_EQ (fields (n), "10.1.2.3 65535 255.255.0.0 10.1.0.254");

    // No worker: 55 and the adapter's values again.
    {
        // The refusal lasts until the end of this block, so "Apply" has to be pressed inside it.
        morixtest::ScopedProcessorRefusal refusal;
        type (n, "10.9.9.9", "81", "255.0.0.0", "10.0.0.1");
        boxes.clear();
        press (n.XgetApplyButton());
    }
    EXPECT_EQ (boxes, (std::vector<std::string> { text (55).toStdString() }));
    // All four fields return to the adapter's values, although each input was valid. This differs
    // from a failed check, which restores one field.
    EXPECT_EQ (fields (n), "10.1.2.3 65535 255.255.0.0 10.1.0.254");
    EXPECT_FALSE (n.XisEditing());
    EXPECT_TRUE (morixtest::drainProxyPool());
    // Still the one configuration from the first "Apply": the refused one was not kept for sending
    // later.
    EXPECT_EQ (adapter.configurationsTaken(), 1);
}

TEST_F (KovraSetupTest, screenshots_of_the_general_and_network_tabs)
{
    auto& device = discover();
    auto& d = opened (device, 0);
    saveScreenshot (window->snapshot(), "kovra_setup_general");
    // The section titles and the captions are drawn where they belong.
    auto* g = d.XgetGeneralScreen();
    // Drawn from the tab itself, so the rectangles below are in the tab's own coordinates and do
    // not depend on the dialog's frame or scroll position.
    const auto general = g->createComponentSnapshot (g->getLocalBounds());
    EXPECT_TRUE (hasInk (general, { 55, 12, 120, 15 }));
    EXPECT_TRUE (hasInk (general, { 55, 77, 120, 15 }));
    EXPECT_TRUE (hasInk (general, { 75, 95, 110, 20 }));
    // The last 10 pixels of the 190 high tab must be blank. This counter-check shows that hasInk()
    // does not simply accept any area.
    EXPECT_FALSE (hasInk (general, { 75, 180, 110, 10 }));
    opened (device, 1);
    saveScreenshot (window->snapshot(), "kovra_setup_network");
    auto* n = d.XgetNetworkScreen();
    const auto network = n->createComponentSnapshot (n->getLocalBounds());
    EXPECT_TRUE (hasInk (network, { 55, 12, 200, 15 }));
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE (hasInk (network, { 75, 30 + 25 * row, 110, 20 })) << row;
    press (d.XgetDoneButton());
}
