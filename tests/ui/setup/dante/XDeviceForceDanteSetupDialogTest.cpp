// The force-Dante setup dialog: its four fixed tabs and own screens, binding
// only the visible tab across devices; and its Dante-interface network
// screen (bound through index 4, it has no tab) against the older-family
// fake: what it shows, editing, the checks and the network command it sends.
#include "records/XDanteDeviceID.h"
#include "ui/setup/OnlineSetupFixture.h"
#include "ui/setup/dante/XDeviceForceDanteSetupDialog.h"
#include "ui/setup/dante/XDeviceSetupForceDanteNetworkScreen.h"

namespace deviceforcedantesetupdialogtest
{

using namespace setuptest;

namespace
{
    using FD = XDeviceForceDanteSetupDialog;
    using FS = XDeviceSetupForceDanteNetworkScreen;

    // Looks the text up by message id, so the expected boxes below follow the text table instead
    // of repeating its wording.
    std::string box (int id) { return XgetMessageText (id).toStdString(); }

    juce::String fields (FS& s)
    {
        return s.XgetIPEditor().getText() + " " + s.XgetMaskEditor().getText() + " " + s.XgetGatewayEditor().getText()
               + (s.XgetDHCPToggle().getToggleState() ? " dhcp" : " static");
    }

    class ForceDanteTest : public OnlineSetupTest
    {
    protected:
        // The dialog is a singleton while the test window belongs to one test. The first call
        // creates the window and adds the dialog; a later call in the same test just binds the
        // given device, which is how a reopening for another device is played.
        FD& opened (XPhysicalDevice& device)
        {
            auto* d = FD::XgetInstance();
            d->XsetPhysicalDevice (&device);
            if (window == nullptr)
            {
                window = std::make_unique<morixtest::TestWindow> (640, 500);
                d->setTopLeftPosition (0, 0);
                window->add (*d);
            }
            morixtest::settle();
            return *d;
        }

        // The fake's device "Hall" with its first Dante interface set in its record.
        OnlineDevice& hall()
        {
            auto& d = halvorinDevice ("DANTE=\"TRUE\"");
            auto* record = dynamic_cast<XHalvorinDeviceID*> (d.proxy->XgetDeviceID());
            // One buffer serves all three addresses, so each parse has to be followed by its own
            // setter before the next parse overwrites the bytes.
            juce::uint8 a[4] {};
            XUtility::XparseIPAddress ("169.254.10.20", a);
            record->XsetDanteIPAddress (1, a);
            XUtility::XparseIPAddress ("255.255.0.0", a);
            record->XsetDanteSubnetMask (1, a);
            XUtility::XparseIPAddress ("169.254.0.1", a);
            record->XsetDanteGateway (1, a);
            // DHCP off is the starting point the tests rely on: the fields read "static" and
            // become editable once Change is pressed.
            record->XsetDanteDHCP (1, false);
            return d;
        }

        // The screen bound through index 4 of the dialog, shown in the test window.
        FS& screenOf (XPhysicalDevice& device)
        {
            // Opening the dialog binds its visible tab and not this screen, so the screen is given
            // the device directly afterwards.
            auto& d = opened (device);
            auto* screen = d.XgetDanteNetworkScreen();
            // The tabs take indices 0 to 3; 4 is the first index past them.
            EXPECT_EQ (d.XgetScreen (4), screen);
            screen->XsetPhysicalDevice (&device);
            // It has no tab: its scroll window is shown here in place of the dialog.
            auto* view = d.XgetScrollWindowAt (4);
            // The dialog and the scroll window are both placed at the window's top left, so the
            // dialog is hidden to leave the view uncovered for clicks and focus.
            d.setVisible (false);
            view->setTopLeftPosition (0, 0);
            window->add (*view);
            morixtest::settle();
            return *screen;
        }

        void TearDown() override
        {
            // The scroll window belongs to the dialog but may have been added to the test window,
            // so it is taken out before the base class tears things down. Asking for the instance
            // only if it exists avoids creating a dialog here, and removing a view that was never
            // added does nothing.
            if (auto* d = FD::XgetInstanceIfExists(); d != nullptr && window != nullptr)
                window->removeChildComponent (d->XgetScrollWindowAt (4));
            OnlineSetupTest::TearDown();
        }
    };
}

// --- the dialog ------------------------------------------------------------------------------------

TEST_F (ForceDanteTest, four_fixed_tabs_own_screens_and_the_tab_kept_across_devices)
{
    auto& first = hall();
    auto& d = opened (*first.device);
    EXPECT_EQ (d.getBounds(), juce::Rectangle<int> (0, 0, 600, 460));
    EXPECT_EQ (d.getTabbedButtonBar().getTabNames(), (juce::StringArray { "General", "Network", "Device Option Configuration", "Resource Usage" }));
    // Five screens against four tab names: the extra one is the network screen at index 4.
    EXPECT_EQ (d.XgetNumScreens(), 5);
    // Its own instances: the device setup dialog's are other objects.
    auto* plain = XDeviceSetupDialog::XgetInstance();
    for (int i = 0; i < 4; ++i)
        EXPECT_NE (d.XgetScreen (i), plain->XgetScreen (i)) << i;
    // The layout figures in the next test are worked out from this width of 576.
    EXPECT_EQ (d.XgetScreenAt (4)->getWidth(), 576);
    EXPECT_EQ (d.XgetScreen (0)->XgetPhysicalDevice(), first.device.get());

    // Closed on "Network", reopened for another device: "Network" bound to it.
    window->click (*d.getTabbedButtonBar().getTabButton (1));
    morixtest::settle();
    EXPECT_EQ (d.XgetScreen (1)->XgetPhysicalDevice(), first.device.get());
    // Leaving a tab releases its screen, so at this point "General" no longer holds the device.
    EXPECT_EQ (d.XgetScreen (0)->XgetPhysicalDevice(), nullptr);
    press (d.XgetDoneButton());
    EXPECT_EQ (d.XgetScreen (1)->XgetPhysicalDevice(), nullptr);
    // After Done the dialog's own index is -1, meaning no screen is bound. The tab bar's index is
    // a separate value and keeps the chosen tab, as the reopening below shows.
    EXPECT_EQ (d.XgetCurrentTabIndex(), -1);

    auto& second = dorvanDevice ("DANTE=\"TRUE\" DANTE_OPTION_AVAILABLE=\"TRUE\"");
    opened (*second.device);
    EXPECT_EQ (d.getCurrentTabIndex(), 1);
    EXPECT_EQ (d.XgetCurrentTabIndex(), 1);
    EXPECT_EQ (d.XgetScreen (1)->XgetPhysicalDevice(), second.device.get());
    // Index 1 is left out because it is the visible tab; index 4 is included to show that the
    // screen without a tab is not bound by opening either.
    for (int i : { 0, 2, 3, 4 })
        EXPECT_EQ (d.XgetScreenAt (i)->XgetPhysicalDevice(), nullptr) << i;

    // Device Option Configuration is read again when bound; a deleted device is forgotten.
    window->click (*d.getTabbedButtonBar().getTabButton (2));
    morixtest::settle();
    EXPECT_EQ (d.XgetScreen (2)->XgetPhysicalDevice(), second.device.get());
    // The device is destroyed while the dialog and its visible screen still refer to it. Both must
    // drop the pointer by themselves, and Done must then work with no device bound.
    second.device.reset();
    EXPECT_EQ (d.XgetPhysicalDevice(), nullptr);
    EXPECT_EQ (d.XgetScreen (2)->XgetPhysicalDevice(), nullptr);
    press (d.XgetDoneButton());
}

// --- the Dante-interface network screen ----------------------------------------------------------

TEST_F (ForceDanteTest, the_screen_shows_the_first_dante_interface_read_only)
{
    auto& device = hall();
    auto& s = screenOf (*device.device);
    EXPECT_TRUE (s.XisSectionShown());
    EXPECT_EQ (s.getHeight(), 270);
    EXPECT_EQ (s.XgetInterfaceHeading(), "Interface 1");
    EXPECT_EQ (fields (s), "169.254.10.20 255.255.0.0 169.254.0.1 static");
    for (auto* e : { &s.XgetIPEditor(), &s.XgetMaskEditor(), &s.XgetGatewayEditor() })
        EXPECT_FALSE (e->isEnabled());
    EXPECT_FALSE (s.XgetDHCPToggle().isEnabled());
    // Worked out in whole numbers: 576 - 265 = 311, halved to 155, less 5 gives 150. The fields
    // therefore run from x 195 to 345.
    const int column = (576 - 265) / 2 - 5;
    EXPECT_EQ (s.XgetIPEditor().getBounds(), juce::Rectangle<int> (195, 125, column, 20));
    EXPECT_EQ (s.XgetDHCPToggle().getBounds(), juce::Rectangle<int> (195, 200, column, 20));
    // The button is centred: (576 - 150) / 2 = 213.
    EXPECT_EQ (s.XgetChangeButton().getBounds(), juce::Rectangle<int> ((576 - 150) / 2, 225, 150, 25));
    EXPECT_TRUE (s.XgetChangeButton().isEnabled());

    // The red explanation, the section title at 80 and the captions, as drawn.
    const auto image = s.createComponentSnapshot (s.getLocalBounds());
    saveScreenshot (image, "force_dante_network_screen");
    bool red = false;
    // Looks for one clearly red pixel in the area of the explanation and stops at the first. The
    // low green limit keeps white and light grey, whose red is high too, from counting.
    for (int y = 20; y < 70 && ! red; ++y)
        for (int x = 50; x < 526 && ! red; ++x)
            red = image.getPixelAt (x, y).getRed() > 0xc0 && image.getPixelAt (x, y).getGreen() < 0x60;
    EXPECT_TRUE (red);
    EXPECT_TRUE (hasInk (image, { 55, 82, 150, 15 }));
    EXPECT_TRUE (hasInk (image, { 195, 100, column, 20 }));
    // The four captions share their rows with the fields, 25 apart, and end at x 185, short of the
    // fields at 195, so ink found here cannot come from a field.
    for (int y : { 125, 150, 175, 200 })
        EXPECT_TRUE (hasInk (image, { 75, y, 110, 20 })) << y;

    // A change of the device reloads outside editing.
    auto* record = dynamic_cast<XHalvorinDeviceID*> (device.proxy->XgetDeviceID());
    record->XsetDanteDHCP (1, true);
    // Writing to the record alone tells the screen nothing; the device's change message makes it
    // reload. It is sent synchronously so that the fields can be compared at once.
    device.device->sendSynchronousChangeMessage();
    EXPECT_EQ (fields (s), "169.254.10.20 255.255.0.0 169.254.0.1 dhcp");

    // Without a device: 80 high, the section gone.
    s.XsetPhysicalDevice (nullptr);
    EXPECT_EQ (s.getHeight(), 80);
    EXPECT_FALSE (s.XisSectionShown());
    // The fields are taken out of the screen, not merely made invisible, so a null parent is the
    // check.
    EXPECT_EQ (s.XgetIPEditor().getParentComponent(), nullptr);
}

TEST_F (ForceDanteTest, editing_follows_dhcp_and_return_checks_a_field)
{
    auto& device = hall();
    auto& s = screenOf (*device.device);
    press (s.XgetChangeButton());
    EXPECT_TRUE (s.XisEditing());
    EXPECT_TRUE (s.XgetIPEditor().isEnabled());
    EXPECT_EQ (s.XgetIPEditor().findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xffededed));
    // Change and Apply replace one another as children of the screen, so the parent tells which of
    // them is offered.
    EXPECT_EQ (s.XgetChangeButton().getParentComponent(), nullptr);
    EXPECT_EQ (s.XgetApplyButton().getParentComponent(), &s);
    // With DHCP on the address fields are locked although editing goes on; switching it off again
    // unlocks them.
    window->click (s.XgetDHCPToggle());
    morixtest::settle();
    EXPECT_TRUE (s.XgetDHCPToggle().getToggleState());
    EXPECT_FALSE (s.XgetIPEditor().isEnabled());
    EXPECT_FALSE (s.XgetGatewayEditor().isEnabled());
    window->click (s.XgetDHCPToggle());
    morixtest::settle();
    EXPECT_TRUE (s.XgetMaskEditor().isEnabled());

    // While editing a change of the device leaves the fields alone.
    s.XgetIPEditor().setText ("10.0.0.1", false);
    device.device->sendSynchronousChangeMessage();
    EXPECT_EQ (s.XgetIPEditor().getText(), "10.0.0.1");

    // The return key goes to whichever component has the focus, so the check runs inside a helper
    // that reports whether the focus was steady. A failed ASSERT in the lambda leaves just the
    // lambda, not the test.
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        boxes.clear();
        s.XgetMaskEditor().setText ("255.255.0", false);
        ASSERT_TRUE (window->focus (s.XgetMaskEditor()));
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (boxes, (std::vector<std::string> { box (53) }));
        EXPECT_EQ (s.XgetMaskEditor().getText(), "255.255.0.0");
        EXPECT_TRUE (s.XisEditing());
        window->unfocus();
    });
    EXPECT_TRUE (steady);

    // Cancel: the device's values, read-only.
    press (s.XgetCancelButton());
    EXPECT_FALSE (s.XisEditing());
    EXPECT_EQ (fields (s), "169.254.10.20 255.255.0.0 169.254.0.1 static");
    EXPECT_FALSE (s.XgetIPEditor().isEnabled());

    // Released while editing: editing ends.
    press (s.XgetChangeButton());
    s.XreleasePhysicalDevice();
    EXPECT_FALSE (s.XisEditing());
    EXPECT_FALSE (s.XgetIPEditor().isEnabled());
}

TEST_F (ForceDanteTest, apply_asks_then_sends_the_first_interface_and_the_second_on_dhcp)
{
    auto& device = hall();
    // The device's own interface gets addresses unlike the Dante ones, so a command that wrote to
    // the wrong interface would show in the state checked below.
    setAddresses (*device.proxy->XgetDeviceID(), "127.0.0.1", "255.0.0.0", "127.0.0.254", false);
    // This proxy lives on the test's stack, so it has to be detached from the device before the
    // test ends.
    F::FakeDanteDeviceProxy dante (F::makeDanteRecord ("NAME=\"Stage-Box\""));
    auto& s = screenOf (*device.device);
    // The paired Dante device's name goes into the question.
    device.device->XsetDanteProxy (&dante);

    answers = { 1 };
    press (s.XgetChangeButton());
    s.XgetIPEditor().setText ("192.168.1.30", false);
    s.XgetMaskEditor().setText ("255.255.255.0", false);
    s.XgetGatewayEditor().setText ("192.168.1.1", false);
    press (s.XgetApplyButton());
    finish();
    // The order matters: first the question, with the name between texts 108 and 36, then the
    // message after sending.
    EXPECT_EQ (boxes, (std::vector<std::string> { box (108) + "Stage-Box" + box (36), box (231) }));
    EXPECT_FALSE (s.XisEditing());
    const auto state = halvorinFake.state (halvorinIndex);
    // In the fake's state index 0 is the device's own interface, 1 the first Dante interface and 2
    // the second.
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[0].ip), "127.0.0.1") << "the device's own interface as it is";
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[1].ip), "192.168.1.30");
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[1].mask), "255.255.255.0");
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[1].gateway), "192.168.1.1");
    EXPECT_FALSE (state.ethernet[1].dhcp);
    // The user edits just the first Dante interface, yet the command also carries the second, with
    // zero addresses and DHCP on.
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[2].ip), "0.0.0.0");
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[2].mask), "0.0.0.0");
    EXPECT_EQ (XUtility::XipAddressToString (state.ethernet[2].gateway), "0.0.0.0");
    EXPECT_TRUE (state.ethernet[2].dhcp);
    // From here the question has no name in it: text 108 is followed directly by text 36.
    device.device->XsetDanteProxy (nullptr);

    // Answered "Cancel", a field that does not parse, no worker: each ends
    // editing; only the last reaches the queue, and is refused.
    const size_t frames = halvorinFake.received().size();
    const struct
    {
        int answer;
        const char* gateway;
        bool refuse;
        std::vector<std::string> boxes;
        // What the gateway field holds once editing has ended. A cancelled question and a refused
        // command leave the typed text standing, while the unparsable "10.0.0" gives way to the
        // record's 169.254.0.1.
        const char* shownGateway;
    } rows[] = {
        { 0, "10.0.0.1", false, { box (108) + box (36) }, "10.0.0.1" },
        { 1, "10.0.0", false, { box (108) + box (36), box (53) }, "169.254.0.1" },
        { 1, "10.0.0.1", true, { box (108) + box (36), box (55) }, "10.0.0.1" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.gateway);
        boxes.clear();
        answers = { row.answer };
        {
            // The refusal is in force just for the row that asks for it, and the inner block ends
            // it before finish() runs.
            std::optional<morixtest::ScopedProcessorRefusal> refusal;
            if (row.refuse)
                refusal.emplace();
            press (s.XgetChangeButton());
            s.XgetIPEditor().setText ("10.0.0.9", false);
            s.XgetGatewayEditor().setText (row.gateway, false);
            press (s.XgetApplyButton());
        }
        finish();
        EXPECT_EQ (boxes, row.boxes);
        EXPECT_FALSE (s.XisEditing());
        EXPECT_FALSE (s.XgetIPEditor().isEnabled());
        EXPECT_EQ (s.XgetChangeButton().getParentComponent(), &s);
        EXPECT_EQ (s.XgetGatewayEditor().getText(), row.shownGateway);
    }
    EXPECT_EQ (halvorinFake.received().size(), frames);
}

TEST_F (ForceDanteTest, a_current_family_processor_cannot_change_the_dante_interface)
{
    // Its network command carries no Dante interface; an offline older-family one cannot either.
    auto& dorvan = dorvanDevice ("DANTE=\"TRUE\" DANTE_OPTION_AVAILABLE=\"TRUE\"");
    auto& s = screenOf (*dorvan.device);
    // Being online rules out the connection as the reason for the disabled button, which leaves
    // the device family.
    EXPECT_TRUE (dorvan.device->XisOnline());
    EXPECT_FALSE (s.XgetChangeButton().isEnabled());

    auto& older = hall();
    older.proxy->XsetOnlineFlag (false);
    // The device is bound again after each change of the online flag, so that the button is judged
    // with the new flag.
    s.XsetPhysicalDevice (older.device.get());
    EXPECT_FALSE (s.XgetChangeButton().isEnabled());
    older.proxy->XsetOnlineFlag (true);
    s.XsetPhysicalDevice (older.device.get());
    EXPECT_TRUE (s.XgetChangeButton().isEnabled());
}

} // namespace deviceforcedantesetupdialogtest
