// The "Dante Network Setup" tab: its columns and values, editing with DHCP,
// the address checks, what Apply sends (the Dante requests, or an
// older-family processor's network configuration to the fake device), the
// statistics and their switch.
#include "DanteSetupFixture.h"
#include "ui/setup/OnlineSetupFixture.h"

using namespace dantesetup;
using N = XDanteDeviceSetupNetworkScreen;

namespace
{
    // The order address, mask, gateway is shared with texts(), so a typed row and the expected row
    // of a table line up.
    struct Fields
    {
        const char* ip;
        const char* mask;
        const char* gateway;
    };

    // Fills the three editors without notifying their listeners, so no address check starts from
    // here; the checks come with Return or Apply. It also works on editors that are disabled, as
    // those of a DHCP column are.
    void type (N& n, int column, const Fields& f)
    {
        n.XgetIPEditor (column).setText (f.ip, false);
        n.XgetMaskEditor (column).setText (f.mask, false);
        n.XgetGatewayEditor (column).setText (f.gateway, false);
    }

    std::vector<std::string> texts (N& n, int column)
    {
        return { n.XgetIPEditor (column).getText().toStdString(), n.XgetMaskEditor (column).getText().toStdString(),
                 n.XgetGatewayEditor (column).getText().toStdString() };
    }
}

class DanteNetworkTest : public DanteSetupTest
{
protected:
    // Binding follows the selected tab, so the network screen gets the device when tab 1 is
    // chosen. The returned reference belongs to the dialog and holds as long as the dialog does.
    N& networkOf (XPhysicalDevice& device)
    {
        auto& d = openDante (device);
        chooseTab (d, 1);
        return *d.XgetDanteNetworkScreen();
    }

    std::string applyQuestion() const { return (XgetMessageText (108) + "Stage-Box" + XgetMessageText (36)).toStdString(); }
};

// The reported number of interfaces is kept as it is, while the number of columns is capped at
// two: 3 reported gives 2 columns, and 0 gives none.
TEST_F (DanteNetworkTest, one_column_per_interface_and_never_more_than_two)
{
    const struct
    {
        int reported;
        int columns;
    } rows[] = { { 1, 1 }, { 2, 2 }, { 3, 2 }, { 0, 0 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.reported);
        auto dante = danteDevice();
        // Set before the screen is bound, so the binding already sees the row's number of
        // interfaces.
        dante->device->interfaces = row.reported;
        auto& n = networkOf (*dante->device);
        EXPECT_EQ (n.XgetNumInterfaces(), row.reported);
        EXPECT_EQ (n.XgetNumColumns(), row.columns);
        // Both columns' controls exist whatever is reported; what changes is whether they are
        // visible.
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (n.XgetIPEditor (c).isVisible(), c < row.columns) << c;
            EXPECT_EQ (n.XgetDHCPToggle (c).isVisible(), c < row.columns) << c;
        }
        // Index 2 has no column, so its texts are empty even in the row where the device reports
        // three interfaces.
        EXPECT_EQ (n.XgetMacText (2), "");
        EXPECT_EQ (n.XgetTransmitText (2), "");
        EXPECT_EQ (n.getHeight(), 340);
        // Painting reaches no third interface.
        n.createComponentSnapshot (n.getLocalBounds());
    }

    auto dante = danteDevice();
    auto& n = networkOf (*dante->device);
    EXPECT_EQ (n.XgetMacText (0), "00-1D-C1-0A-0B-0C");
    EXPECT_EQ (n.XgetMacText (1), "00-1D-C1-0A-0B-0D");
    EXPECT_EQ (texts (n, 0), (std::vector<std::string> { "192.168.1.20", "255.255.255.0", "192.168.1.1" }));
    EXPECT_EQ (texts (n, 1), (std::vector<std::string> { "172.16.0.20", "255.255.0.0", "172.16.0.1" }));
    EXPECT_FALSE (n.XgetDHCPToggle (0).getToggleState());
    // The second interface uses DHCP and still shows its addresses, which a later test sends as
    // static ones.
    EXPECT_TRUE (n.XgetDHCPToggle (1).getToggleState());
    EXPECT_EQ (n.XgetNetworkTop(), 10);
    EXPECT_EQ (n.XgetStatisticTop(), 225);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_FALSE (n.XgetIPEditor (c).isEnabled());
        EXPECT_FALSE (n.XgetDHCPToggle (c).isEnabled());
    }
    EXPECT_TRUE (n.XgetChangeButton().isVisible());
    EXPECT_FALSE (n.XgetApplyButton().isVisible());
    // The width left for the columns is 576 - 265 = 311, and half of it in whole numbers is 155.
    // The second column thus starts at 195 + 155 = 350, and each editor is 150 wide, which leaves
    // a gap of 5 after the first column's end at 345.
    EXPECT_EQ (n.XgetIPEditor (1).getX(), 195 + (576 - 265) / 2);
    EXPECT_EQ (n.XgetIPEditor (0).getWidth(), (576 - 265) / 2 - 5);

    n.XsetDevice (nullptr, true);
    EXPECT_EQ (n.getHeight(), 10);
    EXPECT_FALSE (n.XisNetworkShown());
    EXPECT_FALSE (n.XgetChangeButton().isVisible());
    EXPECT_FALSE (n.XgetResetButton().isVisible());
}

// A column's editors are enabled when the screen is editing and that column's DHCP is off; their
// background colour changes along with it. The DHCP toggles themselves stay usable during editing,
// so a column can be switched back.
TEST_F (DanteNetworkTest, editing_follows_dhcp_and_a_bad_address_is_refilled)
{
    auto dante = danteDevice();
    auto& n = networkOf (*dante->device);
    press (n.XgetChangeButton());
    EXPECT_TRUE (n.XisEditing());
    EXPECT_TRUE (n.XgetApplyButton().isVisible());
    EXPECT_TRUE (n.XgetCancelButton().isVisible());
    EXPECT_FALSE (n.XgetChangeButton().isVisible());
    EXPECT_TRUE (n.XgetIPEditor (0).isEnabled()) << "DHCP off";
    EXPECT_FALSE (n.XgetIPEditor (1).isEnabled()) << "DHCP on";
    EXPECT_TRUE (n.XgetDHCPToggle (1).isEnabled());
    EXPECT_EQ (n.XgetIPEditor (0).findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xffededed));

    // DHCP on for the first interface: its editors go off at once.
    press (n.XgetDHCPToggle (0));
    EXPECT_FALSE (n.XgetIPEditor (0).isEnabled());
    EXPECT_FALSE (n.XgetGatewayEditor (0).isEnabled());
    EXPECT_EQ (n.XgetIPEditor (0).findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xffaaaaaa));
    // A second press takes DHCP off again, which the typing into this column further down builds
    // on.
    press (n.XgetDHCPToggle (0));
    EXPECT_TRUE (n.XgetIPEditor (0).isEnabled());

    // A detail notice while editing keeps the typed values.
    n.XgetIPEditor (0).setText ("10.1.1.1", false);
    auto* dialog = DD::XgetInstance();
    dialog->XgetOwnedRecord()->XdanteInformationRefreshed();
    EXPECT_EQ (n.XgetIPEditor (0).getText(), "10.1.1.1");

    // Return on an address that does not parse: message 53 and the device's value back.
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        boxes.clear();
        // 300 is above 255, the most one part of an IPv4 address can hold, so the mask does not
        // parse.
        n.XgetMaskEditor (0).setText ("255.255.300.0", false);
        ASSERT_TRUE (window->focus (n.XgetMaskEditor (0)));
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        window->unfocus();
    });
    EXPECT_TRUE (steady);
    EXPECT_EQ (boxes, (std::vector<std::string> { box (53) }));
    EXPECT_EQ (n.XgetMaskEditor (0).getText(), "255.255.255.0");
    EXPECT_TRUE (n.XisEditing());

    // "Cancel": the device's values back, not editing.
    press (n.XgetCancelButton());
    EXPECT_FALSE (n.XisEditing());
    EXPECT_EQ (texts (n, 0), (std::vector<std::string> { "192.168.1.20", "255.255.255.0", "192.168.1.1" }));
    EXPECT_FALSE (n.XgetIPEditor (0).isEnabled());
    EXPECT_TRUE (n.XgetChangeButton().isVisible());
}

// The question comes before the address checks, so a bad address is reported after a yes. The rows
// share one device and one screen, and what one row leaves behind is the next row's starting
// point.
TEST_F (DanteNetworkTest, apply_checks_confirms_and_sends_what_differs)
{
    auto dante = danteDevice();
    auto& n = networkOf (*dante->device);
    const std::string q = applyQuestion();
    const struct
    {
        const char* name;
        Fields first;
        bool secondDHCP;
        std::vector<int> answers;
        std::vector<std::string> boxes;
        std::vector<std::string> requests;
        bool stillEditing;
        std::vector<std::string> shown;
    } rows[] = {
        { "other segment", { "192.168.1.20", "255.255.255.0", "192.168.2.1" }, true, { 1 }, { q, box (352) }, {}, true,
          { "192.168.1.20", "255.255.255.0", "192.168.2.1" } },
        { "zero gateway", { "192.168.1.20", "255.255.255.0", "0.0.0.0" }, true, { 1 }, { q, box (351) }, {}, true,
          { "192.168.1.20", "255.255.255.0", "0.0.0.0" } },
        { "unchanged", { "192.168.1.20", "255.255.255.0", "192.168.1.1" }, true, { 1 }, { q }, {}, false,
          { "192.168.1.20", "255.255.255.0", "192.168.1.1" } },
        { "declined", { "192.168.1.30", "255.255.255.0", "192.168.1.1" }, true, { 0 }, { q }, {}, false,
          { "192.168.1.30", "255.255.255.0", "192.168.1.1" } },
        { "new address", { "192.168.1.30", "255.255.255.0", "192.168.1.1" }, true, { 1 }, { q, box (231) },
          { "static 0 192.168.1.30 255.255.255.0 0 192.168.1.1" }, false, { "192.168.1.30", "255.255.255.0", "192.168.1.1" } },
        { "a field that does not parse", { "192.168.1.30", "255.255.x.0", "192.168.1.1" }, true, { 1 }, { q, box (53) }, {},
          false, { "192.168.1.30", "255.255.255.0", "192.168.1.1" } },
        { "second interface off DHCP", { "192.168.1.20", "255.255.255.0", "192.168.1.1" }, false, { 1 }, { q, box (231) },
          { "static 1 172.16.0.20 255.255.0.0 0 172.16.0.1" }, false, { "192.168.1.20", "255.255.255.0", "192.168.1.1" } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        boxes.clear();
        dante->device->requests.clear();
        answers.assign (row.answers.begin(), row.answers.end());
        // After the first two rows the screen is still editing and the change button is hidden, so
        // it is pressed only when editing has ended.
        if (! n.XisEditing())
            press (n.XgetChangeButton());
        type (n, 0, row.first);
        // A press flips the toggle, so it is made only when the state differs from what the row
        // wants.
        if (n.XgetDHCPToggle (1).getToggleState() != row.secondDHCP)
            press (n.XgetDHCPToggle (1));
        press (n.XgetApplyButton());
        EXPECT_EQ (boxes, row.boxes);
        EXPECT_EQ (dante->device->requests, row.requests);
        EXPECT_EQ (n.XisEditing(), row.stillEditing);
        EXPECT_EQ (n.XgetApplyButton().isVisible(), row.stillEditing);
        EXPECT_EQ (texts (n, 0), row.shown);
    }

    // DHCP switched on goes as the DHCP request, the addresses not checked.
    press (n.XgetChangeButton());
    // The last row left the second interface off DHCP in the controls. Without this reload the
    // next Apply would send a static request for it as well.
    press (n.XgetCancelButton());   // the device's values back
    boxes.clear();
    dante->device->requests.clear();
    answers = { 1 };
    press (n.XgetChangeButton());
    press (n.XgetDHCPToggle (0));
    // This gateway got message 351 in the table above. With DHCP on it passes, and the request
    // names nothing but the interface.
    n.XgetGatewayEditor (0).setText ("0.0.0.0", false);
    press (n.XgetApplyButton());
    EXPECT_EQ (boxes, (std::vector<std::string> { q, box (231) }));
    EXPECT_EQ (dante->device->requests, (std::vector<std::string> { "dhcp 0" }));

    // Requests that do not leave: nothing reports them as done.
    boxes.clear();
    dante->device->refuses = true;
    answers = { 1 };
    press (n.XgetChangeButton());
    type (n, 0, { "192.168.1.40", "255.255.255.0", "192.168.1.1" });
    // The step before left DHCP switched on for this column, and with it on the typed address
    // would not be sent as a static one.
    if (n.XgetDHCPToggle (0).getToggleState())
        press (n.XgetDHCPToggle (0));
    press (n.XgetApplyButton());
    // The question alone: message 231 is missing because the device refused the request, yet
    // editing ends all the same.
    EXPECT_EQ (boxes, (std::vector<std::string> { q }));
    EXPECT_FALSE (n.XisEditing());
}

// The counters are put into the proxy's state before the screen is bound, so the first binding
// already shows them.
TEST_F (DanteNetworkTest, statistics_are_written_and_switched_with_the_binding)
{
    auto dante = danteDevice();
    auto& tx = dante->proxy->interfaceState (0);
    tx.txUtilisation = 999;
    tx.txErrors = 3;
    tx.rxUtilisation = 1999;
    tx.rxErrors = 4;
    auto& other = dante->proxy->interfaceState (1);
    other.txUtilisation = 1000;
    other.rxUtilisation = 0;
    auto& n = networkOf (*dante->device);
    // From 1000 on the figure is divided by 1000 and cut, not rounded: 999 stays "999Kbps", while
    // 1000 and 1999 both give "1Mbps". The transmit text has no space before its colon and the
    // receive text has one, and the comparison is exact.
    EXPECT_EQ (n.XgetTransmitText (0), "999Kbps  Error: 3");
    EXPECT_EQ (n.XgetReceiveText (0), "1Mbps  Error : 4");
    EXPECT_EQ (n.XgetTransmitText (1), "1Mbps  Error: 0");
    EXPECT_EQ (n.XgetReceiveText (1), "0Kbps  Error : 0");
    // 4294967 / 1000 is cut to 4294, and there is no larger unit than Mbps.
    EXPECT_EQ (N::XformatUtilisation (4294967), "4294Mbps");
    morixtest::saveScreenshot (window->snapshot(), "dante_network_tab");

    // On while bound, off at release, on again at the next binding, off before a send.
    EXPECT_TRUE (dante->proxy->XisInterfaceStatisticsEnabled());
    auto& d = *DD::XgetInstance();
    chooseTab (d, 0);
    EXPECT_FALSE (dante->proxy->XisInterfaceStatisticsEnabled());
    chooseTab (d, 1);
    EXPECT_TRUE (dante->proxy->XisInterfaceStatisticsEnabled());
    answers = { 0 };
    press (n.XgetChangeButton());
    press (n.XgetApplyButton());
    EXPECT_TRUE (dante->proxy->XisInterfaceStatisticsEnabled()) << "declined: nothing goes, the statistics stay";
    answers = { 1 };
    press (n.XgetChangeButton());
    press (n.XgetApplyButton());
    // Nothing was typed, so there is no changed value to send; the confirmed Apply is enough to
    // switch the statistics off.
    EXPECT_FALSE (dante->proxy->XisInterfaceStatisticsEnabled());

    // "Reset error count" asks the device.
    dante->device->requests.clear();
    press (n.XgetResetButton());
    EXPECT_EQ (dante->device->requests, (std::vector<std::string> { "reset errors" }));

    // Where no request can leave, the change and the reset are off.
    dante->device->canSend = false;
    chooseTab (d, 0);
    // Leaving the tab and coming back binds the screen again, so the buttons take up the changed
    // canSend. It also turns the statistics on once more, which gives the check after "Done"
    // something to see.
    chooseTab (d, 1);
    EXPECT_FALSE (n.XgetChangeButton().isEnabled());
    EXPECT_FALSE (n.XgetResetButton().isEnabled());
    press (d.XgetDoneButton());
    EXPECT_FALSE (dante->proxy->XisInterfaceStatisticsEnabled());
}

// --- an older-family processor with a paired Dante interface ------------------------------------------

class DanteOlderFamilyTest : public setuptest::OnlineSetupTest
{
};

// Here the device cannot send Dante requests, so Apply takes another way: one configuration
// holding the processor's own interface and both Dante interfaces goes to the fake processor.
// Column c of the screen ends up in ethernet[c + 1].
TEST_F (DanteOlderFamilyTest, apply_queues_the_network_configuration_with_both_dante_interfaces)
{
    auto& device = halvorinDevice ("DANTE=\"TRUE\"");
    // The processor's own address is set to a known value so that the test can tell afterwards
    // that the configuration left it alone.
    setuptest::setAddresses (*device.proxy->XgetDeviceID(), "127.0.0.1", "255.0.0.0", "127.0.0.254", false);
    Pairing pairing (*device.device, danteRecordText (0));
    EXPECT_FALSE (device.device->XcanSendDanteRequests());

    auto* d = CD::XgetInstance();
    d->XsetPhysicalDevice (device.device.get());
    window = std::make_unique<morixtest::TestWindow> (640, 500);
    d->setTopLeftPosition (0, 0);
    window->add (*d);
    morixtest::settle();
    // Tab 5 is the network tab here: four processor tabs come first, then the Dante General tab at
    // 4.
    window->click (*d->getTabbedButtonBar().getTabButton (5));
    morixtest::settle();
    auto& n = *d->XgetDanteNetworkScreen();
    ASSERT_EQ (n.XgetDevice(), d->XgetOwnedRecord());
    EXPECT_TRUE (n.XgetChangeButton().isEnabled()) << "the configuration goes as a remote command";
    EXPECT_FALSE (n.XgetResetButton().isEnabled());

    answers = { 1 };
    press (n.XgetChangeButton());
    type (n, 0, { "192.168.1.30", "255.255.255.0", "192.168.1.1" });
    press (n.XgetApplyButton());
    // The configuration is queued by the press, so the fake's state is read after finish().
    finish();
    EXPECT_EQ (boxes, (std::vector<std::string> { (XgetMessageText (108) + "Stage-Box" + XgetMessageText (36)).toStdString(), box (231) }));
    const auto state = halvorinFake.state (halvorinIndex);
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[0].ip), "127.0.0.1") << "the device's own interface as it is";
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[1].ip), "192.168.1.30");
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[1].mask), "255.255.255.0");
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[1].gateway), "192.168.1.1");
    EXPECT_FALSE (state.ethernet[1].dhcp);
    // The second Dante interface was not edited, but it travels in the same configuration and must
    // arrive with its present address and its DHCP setting.
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[2].ip), "172.16.0.20");
    EXPECT_TRUE (state.ethernet[2].dhcp);
    EXPECT_FALSE (n.XisEditing());

    // No worker to be had: message 55, nothing sent.
    boxes.clear();
    answers = { 1 };
    // Counted before the attempt, so that an equal count afterwards shows that no frame was sent.
    const size_t frames = halvorinFake.received().size();
    {
        // The refusal lasts until the closing brace, so it covers the press on Apply and has ended
        // when finish() runs.
        morixtest::ScopedProcessorRefusal refusal;
        press (n.XgetChangeButton());
        n.XgetIPEditor (0).setText ("192.168.1.31", false);
        press (n.XgetApplyButton());
    }
    finish();
    EXPECT_EQ (boxes.back(), box (55));
    EXPECT_EQ (halvorinFake.received().size(), frames);
    EXPECT_FALSE (n.XisEditing());

    press (d->XgetDoneButton());
}
