// The Network tab: its sections by family, editing and "Apply" with every
// refusal, the connectivity tests, the statistic with 0, 1 and 2 local
// interfaces, leaving the tab, and the clock poll; commands read back from
// the devices' recording proxies.
#include "SetupFixture.h"
#include "support/FakeClock.h"
#include "devices/XDorvanPhysicalDevice.h"
#include "proxies/XDorvanDSPDeviceProxy.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "ui/app/XNetworkInterfaceSelectionDialog.h"
#include "ui/app/XNetworkInterfaceSelectionScreen.h"
#include <algorithm>

using namespace setuptest;

namespace
{
    using N = XDeviceSetupNetworkScreen;

    // An older-family proxy whose test states a test sets.
    struct StateProxy : F::FakeHalvorinDeviceProxy
    {
        using F::FakeHalvorinDeviceProxy::FakeHalvorinDeviceProxy;
        void tcp (int state) { xsetTcpTestState (state); }
        void udp (int state) { xsetUdpTestState (state); }
    };

    // Keeps the command numbers in queue order and drops their arguments, so a comparison also
    // catches an extra, missing or swapped command. Tests that need the arguments compare
    // commands() instead.
    std::vector<int> numbers (const Device& d)
    {
        std::vector<int> n;
        for (const auto& c : d.recorder->commands)
            n.push_back (c.command);
        return n;
    }

    // Both helpers drive the screen through its buttons. The screen belongs to the dialog instance
    // that the tests keep using after Done, so a reference from network() can still be read once
    // the dialog is closed.
    class NetworkScreenTest : public DeviceSetupDialogTest
    {
    protected:
        // The device bound with the Network tab shown.
        N& network (Device& device)
        {
            auto& d = bound (*device.device);
            // The device has to be bound first; tab index 1 is the Network page, and index 0 is
            // used further down to leave it.
            window->click (*d.getTabbedButtonBar().getTabButton (1));
            morixtest::settle();
            return *d.XgetNetworkScreen();
        }

        // The screen must not be editing yet, because Change is taken off the screen while it is.
        // The texts are set without a change message and stay in the editors until the caller
        // presses Apply.
        void edit (N& n, const juce::String& ip, const juce::String& mask, const juce::String& gateway)
        {
            press (n.XgetChangeButton());
            n.XgetIPEditor().setText (ip, false);
            n.XgetMaskEditor().setText (mask, false);
            n.XgetGatewayEditor().setText (gateway, false);
        }
    };
}

TEST_F (NetworkScreenTest, sections_by_family_and_capabilities)
{
    const struct
    {
        const char* what;
        // A factory rather than a device, so that each row's device is made in its own pass and
        // destroyed at the end of it.
        std::function<std::unique_ptr<Device>()> make;
        bool network, connectivity, dns, settable;
        // The connectivity section accounts for the difference: 200 without it, 450 with it, thus
        // 250 for the section.
        int height;
    } rows[] = {
        { "older family", [] { return halvorin ("HX-8", "SET_NET=\"TRUE\""); }, true, false, false, true, 200 },
        { "older family with NET_TEST", [] { return halvorin ("HX-8", "SET_NET=\"TRUE\" NET_TEST=\"TRUE\""); }, true, true, false, true, 450 },
        { "current family without SET_NET", [] { return dorvanDSP ("DVN-8", "NET_TEST=\"TRUE\""); }, true, true, true, false, 450 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto device = row.make();
        device->proxy->XsetOnlineFlag (true);
        // Written to the record before the tab is shown, since the editors are expected to hold
        // these values straight after binding.
        setAddresses (*device->proxy->XgetDeviceID(), "10.0.0.5", "255.255.255.0", "10.0.0.1", false);
        auto& n = network (*device);
        EXPECT_EQ (n.XisControlNetworkShown(), row.network);
        EXPECT_EQ (n.XisConnectivityShown(), row.connectivity);
        EXPECT_EQ (n.getHeight(), row.height);
        // The DNS editor exists for both families; whether it has a parent tells if it is part of
        // the layout.
        EXPECT_EQ (n.XgetDNSEditor().getParentComponent() != nullptr, row.dns);
        EXPECT_EQ (n.XgetChangeButton().isEnabled(), row.settable);
        EXPECT_EQ (n.XgetChangeButton().getTooltip(), row.settable ? juce::String() : XgetDeviceMessageText (177));
        EXPECT_EQ (n.XgetIPEditor().getText(), "10.0.0.5");
        EXPECT_EQ (n.XgetMaskEditor().getText(), "255.255.255.0");
        EXPECT_EQ (n.XgetGatewayEditor().getText(), "10.0.0.1");
        EXPECT_FALSE (n.XgetIPEditor().isEnabled());
        EXPECT_EQ (n.XgetIPEditor().findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xffaaaaaa));
        // Centred in a width of 576: (576 - 150) / 2 puts the left edge at 213.
        EXPECT_EQ (n.XgetChangeButton().getBounds(), juce::Rectangle<int> ((576 - 150) / 2, 155, 150, 25));
        // Closes the dialog while the row's device is still alive; the device goes out of scope at
        // the end of this pass.
        press (D::XgetInstance()->XgetDoneButton());
    }
    // A device of no family: nothing, 10 high.
    XPhysicalDevice plain (nullptr);
    auto& d = bound (plain);
    window->click (*d.getTabbedButtonBar().getTabButton (1));
    morixtest::settle();
    EXPECT_EQ (d.XgetNetworkScreen()->getHeight(), 10);
    press (d.XgetDoneButton());
    // A family device without its proxy: both test rows read message 59.
    XHalvorinPhysicalDevice bare (nullptr);
    // The returned reference is not needed: d already refers to the same dialog, now bound to
    // another device.
    bound (bare);
    window->click (*d.getTabbedButtonBar().getTabButton (1));
    morixtest::settle();
    EXPECT_EQ (d.XgetNetworkScreen()->XgetTCPTestText(), XgetMessageText (59));
    EXPECT_EQ (d.XgetNetworkScreen()->XgetUDPTestText(), XgetMessageText (59));
    press (d.XgetDoneButton());
}

TEST_F (NetworkScreenTest, apply_checks_the_addresses_and_sends_command_5)
{
    auto device = halvorin ("HX-8", "SET_NET=\"TRUE\" NET_TEST=\"TRUE\"");
    device->proxy->XsetOnlineFlag (true);
    setAddresses (*device->proxy->XgetDeviceID(), "10.0.0.5", "255.255.255.0", "10.0.0.1", false);
    auto& n = network (*device);

    // Editing: fields on, the tests off.
    press (n.XgetChangeButton());
    EXPECT_TRUE (n.XisNetworkEditing());
    EXPECT_TRUE (n.XgetIPEditor().isEnabled());
    EXPECT_EQ (n.XgetIPEditor().findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xffededed));
    // Change and Apply trade places by being added to and removed from the screen, so the parent
    // is checked and not the enabled state.
    EXPECT_EQ (n.XgetApplyButton().getParentComponent(), &n);
    EXPECT_EQ (n.XgetChangeButton().getParentComponent(), nullptr);
    EXPECT_FALSE (n.XgetTCPTestButton().isEnabled());
    // DHCP on: the address fields off while editing.
    press (n.XgetDHCPToggle());
    EXPECT_TRUE (n.XisDHCP());
    EXPECT_FALSE (n.XgetIPEditor().isEnabled());
    press (n.XgetDHCPToggle());
    press (n.XgetCancelButton());
    EXPECT_FALSE (n.XisNetworkEditing());
    EXPECT_TRUE (n.XgetTCPTestButton().isEnabled());

    const struct
    {
        const char* what;
        const char* ip;
        const char* mask;
        const char* gateway;
        bool dhcp;
        std::vector<std::string> boxes;
        bool editing;
        std::vector<int> sent;
    } rows[] = {
        { "address that does not parse", "999.1.1.1", "255.255.255.0", "10.0.0.1", false, { XgetMessageText (53).toStdString() }, false, {} },
        { "other segment", "192.168.1.10", "255.255.255.0", "192.168.2.1", false, { XgetMessageText (352).toStdString() }, true, {} },
        { "zero address", "0.0.0.0", "255.255.255.0", "10.0.0.1", false, { XgetMessageText (351).toStdString() }, true, {} },
        { "zero address with DHCP", "0.0.0.0", "255.255.255.0", "10.0.0.1", true, { XgetMessageText (54).toStdString() }, false, { 5 } },
        { "good addresses", "10.0.0.9", "255.255.255.0", "10.0.0.1", false, { XgetMessageText (54).toStdString() }, false, { 5 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        boxes.clear();
        device->recorder->commands.clear();
        // The "other segment" and "zero address" rows leave the screen editing, and edit() can
        // only start from the Change button.
        if (n.XisNetworkEditing())
            press (n.XgetCancelButton());
        edit (n, row.ip, row.mask, row.gateway);
        // Pressed after edit(), because the row's addresses are typed first and DHCP then turns
        // the address fields off.
        if (row.dhcp)
            press (n.XgetDHCPToggle());
        press (n.XgetApplyButton());
        EXPECT_EQ (boxes, row.boxes);
        EXPECT_EQ (n.XisNetworkEditing(), row.editing);
        EXPECT_EQ (numbers (*device), row.sent);
        if (row.dhcp)
            press (n.XgetDHCPToggle());
    }
    // The refused address was filled again from the device.
    press (n.XgetCancelButton());
    edit (n, "999.1.1.1", "255.255.255.0", "10.0.0.1");
    press (n.XgetApplyButton());
    EXPECT_EQ (n.XgetIPEditor().getText(), "10.0.0.5");

    // A refused queue: message 55, values restored.
    boxes.clear();
    device->recorder->refuses = true;
    edit (n, "10.0.0.77", "255.255.255.0", "10.0.0.1");
    press (n.XgetApplyButton());
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (55).toStdString() }));
    EXPECT_EQ (n.XgetIPEditor().getText(), "10.0.0.5");
    EXPECT_FALSE (n.XisNetworkEditing());
    device->recorder->refuses = false;
}

TEST_F (NetworkScreenTest, test_buttons_queue_their_commands_and_the_states_are_shown)
{
    // Built with StateProxy instead of through halvorin(), because the test needs its tcp() and
    // udp() setters; the static_cast below relies on this.
    auto device = Device::make<XHalvorinPhysicalDevice, StateProxy> (halvorinRecord ("HX-8"), "NET_TEST=\"TRUE\"");
    device->proxy->XsetOnlineFlag (true);
    auto& n = network (*device);
    auto* proxy = static_cast<StateProxy*> (device->proxy.get());
    press (n.XgetTCPTestButton());
    press (n.XgetUDPTestButton());
    EXPECT_EQ (numbers (*device), (std::vector<int> { 9, 10 }));
    // Indexed by test state. The message numbers do not rise with the state: state 1 reads message
    // 60, state 2 message 57.
    const int texts[] { 56, 60, 57, 58 };
    for (int state = 0; state < 4; ++state)
    {
        proxy->tcp (state);
        // UDP runs through the states backwards, giving the pairs 0/3, 1/2, 2/1 and 3/0. The two
        // are never equal, so a row that showed the other test's state would fail.
        proxy->udp (3 - state);
        EXPECT_EQ (n.XgetTCPTestText(), XgetMessageText (texts[state]));
        EXPECT_EQ (n.XgetUDPTestText(), XgetMessageText (texts[3 - state]));
    }
}

TEST_F (NetworkScreenTest, the_statistic_by_the_number_of_local_interfaces)
{
    auto device = halvorin ("HX-8", "NET_TEST=\"TRUE\"");
    device->proxy->XsetOnlineFlag (true);
    // The addresses are replaced in the shared settings before each press of the statistic button,
    // since their number decides what the press does.
    auto& settings = XSystemSettings::XgetSystemSettings();

    // None: nothing.
    settings.localAddresses = juce::StringArray();
    // A pointer, because the screen is fetched again after each new binding.
    auto* n = &network (*device);
    press (n->XgetStatisticButton());
    EXPECT_FALSE (n->XisStatisticRunning());
    EXPECT_TRUE (device->commands().empty());
    press (D::XgetInstance()->XgetDoneButton());

    // One: command 11 with it; "Stop ".
    settings.localAddresses = juce::StringArray ("10.0.0.2");
    n = &network (*device);
    press (n->XgetStatisticButton());
    EXPECT_TRUE (n->XisStatisticRunning());
    EXPECT_EQ (device->commands(), (std::vector<std::string> { "11 10.0.0.2" }));
    EXPECT_EQ (n->XgetStatisticButton().getButtonText(), XgetUIText (771) + XgetUIText (772));
    // Leaving the tab stops it on the device; back on the tab it reads "Start ".
    window->click (*D::XgetInstance()->getTabbedButtonBar().getTabButton (0));
    morixtest::settle();
    EXPECT_EQ (device->commands().back(), "12");
    n = &network (*device);
    EXPECT_EQ (n->XgetStatisticButton().getButtonText(), XgetUIText (770) + XgetUIText (772));
    press (D::XgetInstance()->XgetDoneButton());

    // Two: the interface selection dialog, id 1; the second address taken.
    device->recorder->commands.clear();
    settings.localAddresses = juce::StringArray ({ "10.0.0.2", "192.168.5.7" });
    n = &network (*device);
    press (n->XgetStatisticButton());
    morixtest::runMessageLoopFor (30);
    auto* selection = XNetworkInterfaceSelectionDialog::XgetInstanceIfExists();
    ASSERT_NE (selection, nullptr);
    EXPECT_EQ (selection->XgetScreen()->XgetPromptLabel().getText(), XgetMessageText (366));
    EXPECT_EQ (selection->XgetScreen()->XgetComboBox().getNumItems(), 2);
    auto* dialogWindow = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialogWindow, nullptr);
    EXPECT_EQ (dialogWindow->getName(), XgetUIText (206));
    // Combo box ids start at 1, so id 2 is 192.168.5.7. The synchronous notification lets the
    // screen's listeners run before OK is pressed.
    selection->XgetScreen()->XgetComboBox().setSelectedId (2, juce::sendNotificationSync);
    press (selection->XgetOkButton());
    // The command follows the choice only after the dialog has closed: wait up to two seconds for
    // the modal state to end, then let the message loop run a little longer for the result to
    // arrive.
    morixtest::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
    morixtest::runMessageLoopFor (30);
    EXPECT_TRUE (n->XisStatisticRunning());
    EXPECT_EQ (device->commands(), (std::vector<std::string> { "11 192.168.5.7" }));
    press (n->XgetStatisticButton());
    EXPECT_EQ (device->commands().back(), "12");

    // No choice: message 365, the statistic stays off.
    boxes.clear();
    // Called directly with 0 as the result for no choice, which spares opening and dismissing a
    // second dialog.
    n->XmodalDialogResultCallback (1, 0);
    EXPECT_EQ (boxes, (std::vector<std::string> { XgetMessageText (365).toStdString() }));
    EXPECT_FALSE (n->XisStatisticRunning());
}

TEST_F (NetworkScreenTest, the_clock_is_polled_once_per_tick_while_bound)
{
    auto device = dorvanDSP ("DVN-8", "NET_TEST=\"TRUE\"");
    auto& n = network (*device);
    EXPECT_EQ (n.XgetTimerInterval(), 1000);
    // The tab's own timer runs from the binding: on a slow machine it may
    // have ticked already while the tab was being shown.
    auto polls = numbers (*device);
    EXPECT_LE (polls.size(), 2u);
    // No message loop runs between here and the comparison, so the timer cannot tick by itself and
    // exactly two polls are added to those already seen.
    n.timerCallback();
    n.timerCallback();
    polls.insert (polls.end(), { 40, 40 });
    EXPECT_EQ (numbers (*device), polls);
    // With every entry equal to 40, the polls made before the direct calls are shown to be clock
    // requests too. The cast matches the signed result of std::count.
    EXPECT_EQ (std::count (polls.begin(), polls.end(), 40), (std::ptrdiff_t) polls.size());
    press (D::XgetInstance()->XgetDoneButton());
    // An interval of 0 means that the timer is stopped, so closing the dialog ends the polling.
    EXPECT_EQ (n.XgetTimerInterval(), 0);
}

// --- the hidden "DNS and Time Zone" section -----------------------------------------------------

TEST_F (NetworkScreenTest, the_time_section_shows_the_clock_and_sends_the_zone)
{
    // JUCE counts months from 0, so month 11 makes this 15 December 2026, noon UTC.
    FakeClock clock (juce::Time (2026, 11, 15, 12, 0, 0, 0, false));
    auto device = halvorin ("HX-8", "NET_TEST=\"TRUE\"");
    device->proxy->XsetOnlineFlag (true);
    auto* record = dynamic_cast<XHalvorinDeviceID*> (device->proxy->XgetDeviceID());
    const juce::uint8 dnsBytes[4] { 10, 0, 0, 53 };
    record->XsetDNSAddress (dnsBytes);
    record->XsetNTP (true);
    record->XsetTimeZone ("EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0");
    auto* screen = D::XgetInstance()->XgetNetworkScreen();
    // Set before binding, so that the layout and the values checked below already include the
    // section.
    screen->XsetTimeSectionShown (true);
    auto& n = network (*device);
    EXPECT_TRUE (n.XisTimeSectionShown());
    // The time section goes between the other two: it starts at 200 and takes 215, which moves
    // connectivity to 415, and 250 more gives the height of 665.
    EXPECT_EQ (n.XgetTimeTop(), 200);
    EXPECT_EQ (n.XgetConnectivityTop(), 415);
    EXPECT_EQ (n.getHeight(), 665);
    EXPECT_EQ (n.XgetTimeDNSEditor().getText(), "10.0.0.53");
    EXPECT_TRUE (n.XgetNTPToggle().getToggleState());
    const int eastern = XUtility::XfindTimeZoneIndex ("EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0");
    // Row 0 is the custom row, so a known zone must have an index above it.
    ASSERT_GT (eastern, 0);
    // Ids are the row index plus one, as JUCE keeps id 0 for no selection; the custom row
    // therefore has id 1.
    EXPECT_EQ (n.XgetZoneComboBox().getSelectedId(), eastern + 1);
    EXPECT_EQ (n.XgetZoneComboBox().getNumItems(), 100);
    EXPECT_TRUE (n.XgetDaylightToggle().getToggleState());
    EXPECT_FALSE (n.XgetDaylightToggle().isEnabled());
    EXPECT_FALSE (n.XgetZoneComboBox().isEnabled());

    // The custom row takes the typed string and no daylight saving; a named row its own.
    press (n.XgetChangeTimeButton());
    EXPECT_TRUE (n.XisTimeEditing());
    n.XgetZoneComboBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (n.XgetCustomZoneEditor().isEnabled());
    EXPECT_FALSE (n.XgetDaylightToggle().getToggleState());
    n.XgetCustomZoneEditor().setText ("XYZ-3", false);
    // Network time was on in the record, so this press turns it off and gives the 0 in command 27.
    press (n.XgetNTPToggle());
    press (n.XgetApplyTimeButton());
    EXPECT_EQ (device->commands(), (std::vector<std::string> { "26 " + std::to_string ((10u << 24) | 53u), "27 0 XYZ-3" }));
    EXPECT_EQ (boxes.back(), XgetMessageText (486).toStdString());
    EXPECT_FALSE (n.XisTimeEditing());

    // A named row: its string, shown in the custom editor too.
    device->recorder->commands.clear();
    press (n.XgetChangeTimeButton());
    n.XgetZoneComboBox().setSelectedId (eastern + 1, juce::sendNotificationSync);
    EXPECT_EQ (n.XgetCustomZoneEditor().getText(), "EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0");
    EXPECT_FALSE (n.XgetCustomZoneEditor().isEnabled());
    press (n.XgetApplyTimeButton());
    // Network time stays as the toggle was left (the recording proxy applies nothing).
    EXPECT_EQ (device->commands().back(), "27 0 EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0");

    // A refused queue: message 55, values read again.
    boxes.clear();
    device->recorder->refuses = true;
    press (n.XgetChangeTimeButton());
    // A row other than the record's zone, so that the return to the eastern row shows the values
    // were read again.
    n.XgetZoneComboBox().setSelectedId (1, juce::sendNotificationSync);
    press (n.XgetApplyTimeButton());
    EXPECT_EQ (boxes.back(), XgetMessageText (55).toStdString());
    EXPECT_EQ (n.XgetZoneComboBox().getSelectedId(), eastern + 1);
    device->recorder->refuses = false;
    // The screen outlives this test with its dialog, so the section is hidden again for the tests
    // that expect the usual layout.
    screen->XsetTimeSectionShown (false);
}

TEST_F (NetworkScreenTest, the_device_clock_is_red_when_thirty_days_off)
{
    FakeClock clock (juce::Time (2026, 11, 15, 12, 0, 0, 0, false));
    auto device = dorvanDSP ("DVN-8");
    auto* record = dynamic_cast<XDorvanDeviceID*> (device->proxy->XgetDeviceID());
    auto* screen = D::XgetInstance()->XgetNetworkScreen();
    screen->XsetTimeSectionShown (true);
    auto& n = network (*device);
    // Measured from 15 December 2026, noon: 16 November 09:30 is 29 days and 2.5 hours back and
    // still passes, while 20 January is 36 days ahead and 10 October 66 days back. Text that is no
    // time counts as off.
    const struct
    {
        const char* clockText;
        bool off;
    } rows[] = { { "2026-12-15 12:00:00", false }, { "2026-11-16 09:30:00", false }, { "2027-01-20 12:00:00", true },
                 { "2026-10-10 12:00:00", true }, { "garbage", true } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.clockText);
        // Changed while the tab is already shown; the getters must follow the record at once,
        // without a new binding or a timer tick.
        record->XsetClockText (row.clockText);
        EXPECT_EQ (n.XisClockOff(), row.off);
        EXPECT_EQ (n.XgetClockText(), row.off ? juce::String (row.clockText) + " (" + XgetDeviceMessageText (31) + ")" : juce::String (row.clockText));
    }
    // A current-family device keeps its DNS in the control network section.
    EXPECT_EQ (n.XgetTimeDNSEditor().getParentComponent(), nullptr);
    screen->XsetTimeSectionShown (false);
}
