// The remote device search: its layout, the search and its answer, connect
// and cancel; against a recording proxy made through the factory, and with
// the real WAN proxy against a fake current-family device on 127.0.0.1.
#include "LaunchedDialog.h"
#include "core/app/XDialogs.h"
#include "protocols/dorvan/DorvanServiceFixture.h"
#include "proxies/XDorvanWanDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "support/ProxyPool.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "support/fakes/FakeModelObjects.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleWanDeviceDialog.h"
#include "ui/app/XConsoleWanDeviceScreen.h"
#include "ui/app/XDialogSingletons.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using morixtest::fakes::ScopedClassRegistration;
    using S = XConsoleWanDeviceScreen;

    // A WAN proxy that records the commands queued on it instead of running them.
    struct RecordingWanProxy : XDorvanWanDeviceProxy
    {
        // The count is static and spans tests, so a test that checks it relies on no proxy being
        // left over; TearDown drains the pool for that.
        explicit RecordingWanProxy (XDeviceID* record) : XDorvanWanDeviceProxy (record) { ++alive; }
        ~RecordingWanProxy() override { --alive; }
        bool XprocessRemoteCommand (int mode, int command) override
        {
            // Stored as "mode command" and answered with true, as if accepted, without calling the
            // base. No query runs, and the screen waits until the test sends the change message
            // itself.
            queued.push_back (std::to_string (mode) + " " + std::to_string (command));
            return true;
        }
        XDorvanDeviceID& record() { return *dynamic_cast<XDorvanDeviceID*> (XgetDeviceID()); }
        std::vector<std::string> queued;
        static inline int alive = 0;
    };

    // A proxy that is not a WAN proxy: what a factory without the class gives.
    struct NotAWanProxy : XDorvanDeviceProxy
    {
        explicit NotAWanProxy (XDeviceID* record) : XDorvanDeviceProxy (record) {}
    };

    struct ScreenListener : XDialogScreenListener
    {
        void XdialogScreenResult (int result) override { results.push_back (result); }
        std::vector<int> results;
    };

    class WanDeviceDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message);
                return 1;
            });
        }

        void TearDown() override
        {
            // The order matters: the window lets go of the dialog, destroying the dialog gives up
            // the screen's proxy, and draining the pool then waits for that proxy to be gone. The
            // responder captured this and stays until the end, so a box raised on the way is still
            // recorded.
            window.reset();
            XdestroyAllDialogs();
            EXPECT_TRUE (morixtest::drainProxyPool());
            XDialogs::XresetResponder();
        }

        // The dialog as the network view panel shows it: reset, in a window.
        XConsoleWanDeviceDialog& shown()
        {
            // The dialog creates the screen that the static reset works on, so it is fetched
            // first. The reset matters on repeated calls, when texts and button states of the last
            // search remain.
            auto* d = XConsoleWanDeviceDialog::XgetInstance();
            XConsoleWanDeviceScreen::XresetWanDeviceScreen();
            if (window == nullptr)
            {
                window = std::make_unique<morixtest::TestWindow> (700, 400);
                d->setTopLeftPosition (0, 0);
                window->add (*d);
            }
            morixtest::settle();
            return *d;
        }

        S& screen() { return *XConsoleWanDeviceDialog::XgetInstance()->XgetScreen(); }

        void search (const juce::String& address)
        {
            // No notification is sent for the text; the click goes through the window as a user's
            // would, and the settling lets the search be handled before the caller checks.
            screen().XgetAddressEditor().setText (address, false);
            window->click (screen().XgetSearchButton());
            morixtest::settle();
        }

        // Null if there is no query proxy yet or if it is of another class, so the tests assert on
        // it before use.
        RecordingWanProxy* recording() { return dynamic_cast<RecordingWanProxy*> (screen().XgetQueryProxy()); }

        std::vector<juce::String> boxes;
        std::unique_ptr<morixtest::TestWindow> window;
    };
}

TEST_F (WanDeviceDialogTest, the_dialog_is_made_once_with_its_screen_laid_out_and_reset)
{
    auto& d = shown();
    EXPECT_EQ (XConsoleWanDeviceDialog::XgetInstance(), &d);
    EXPECT_EQ (d.getWidth(), 600);
    EXPECT_EQ (d.getHeight(), 280);
    auto& s = screen();
    EXPECT_EQ (S::XgetInstanceIfExists(), &s);
    EXPECT_EQ (s.getParentComponent(), &d);
    EXPECT_TRUE (s.isVisible());
    EXPECT_EQ (s.XgetNumScreenListeners(), 1);
    EXPECT_EQ (s.getBounds(), juce::Rectangle<int> (0, 0, 596, 276));

    // The buttons stand 60 apart about the middle: (596 - 60) / 2 is 268, so connect spans 198 to
    // 268 and cancel 328 to 398, both at y 241.
    const int w = 596, h = 276;
    const struct
    {
        juce::Component* component;
        juce::String text;
        juce::Rectangle<int> bounds;
    } rows[] = {
        { &s.XgetTitleLabel(), XgetUIText (930), { 75, 20, 450, 20 } },
        { &s.XgetStatusLabel(), "Please enter the IP address of remote device.", { 75, 60, 450, 20 } },
        { &s.XgetAddressCaption(), XgetUIText (210), { 75, 100, 150, 20 } },
        { &s.XgetAddressEditor(), "", { 225, 100, 220, 20 } },
        { &s.XgetSearchButton(), XgetUIText (586), { 455, 95, 70, 30 } },
        { &s.XgetCaption (0), XgetUIText (211), { 75, 140, 150, 20 } },
        { &s.XgetCaption (1), XgetUIText (188), { 75, 160, 150, 20 } },
        { &s.XgetCaption (2), XgetUIText (23), { 75, 180, 150, 20 } },
        { &s.XgetValueLabel (0), "", { 225, 140, 300, 20 } },
        { &s.XgetValueLabel (1), "", { 225, 160, 300, 20 } },
        { &s.XgetValueLabel (2), "", { 225, 180, 300, 20 } },
        { &s.XgetConnectButton(), XgetUIText (735), { (w - 60) / 2 - 70, h - 35, 70, 30 } },
        { &s.XgetCancelButton(), XgetUIText (80), { (w - 60) / 2 + 60, h - 35, 70, 30 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (row.component->getBounds(), row.bounds);
        juce::String text;
        if (auto* label = dynamic_cast<juce::Label*> (row.component))
            text = label->getText();
        else if (auto* button = dynamic_cast<juce::Button*> (row.component))
            text = button->getButtonText();
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (row.component))
            text = editor->getText();
        EXPECT_EQ (text, row.text);
    }
    EXPECT_EQ (s.XgetStatusLabel().findColour (juce::Label::textColourId), juce::Colour (0xffff0000));
    EXPECT_TRUE (s.XgetSearchButton().isEnabled());
    EXPECT_FALSE (s.XgetConnectButton().isEnabled());

    // Made again after the release: one screen, listening once.
    XdestroyAllDialogs();
    window.reset();
    EXPECT_EQ (S::XgetInstanceIfExists(), nullptr);
    EXPECT_EQ (XConsoleWanDeviceDialog::XgetInstance()->XgetScreen()->XgetNumScreenListeners(), 1);
}

TEST_F (WanDeviceDialogTest, an_address_that_does_not_parse_is_refused_and_the_search_may_run_again)
{
    // Kept in a named variable so that it lives to the end of the test; a temporary would be gone
    // before the search asks the factory for a proxy.
    auto registration = ScopedClassRegistration::withCreator<RecordingWanProxy, XDeviceID> (XClassKey::XDorvanWanDeviceProxy);
    shown();
    // An octet above 255, three octets, letters, and nothing. The button must come back enabled,
    // or the next pass could not search at all.
    for (auto text : { "300.1.1.1", "10.0.0", "abc", "" })
    {
        SCOPED_TRACE (text);
        boxes.clear();
        search (text);
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0], XgetMessageText (394) + XgetMessageText (235));
        EXPECT_EQ (screen().XgetAddressEditor().getText(), "");
        EXPECT_TRUE (screen().XgetSearchButton().isEnabled());
        EXPECT_EQ (screen().XgetQueryProxy(), nullptr);
    }
}

TEST_F (WanDeviceDialogTest, a_search_queries_a_factory_made_proxy_and_shows_what_it_found)
{
    auto registration = ScopedClassRegistration::withCreator<RecordingWanProxy, XDeviceID> (XClassKey::XDorvanWanDeviceProxy);
    shown();
    search ("10.20.30.40");
    EXPECT_TRUE (boxes.empty());
    auto* proxy = recording();
    ASSERT_NE (proxy, nullptr);
    // 99 is a placeholder id, since the MAC address that will identify the device is not known
    // yet; connect queries again under the real one.
    EXPECT_EQ (proxy->record().XgetDeviceID(), 99u);
    EXPECT_EQ (proxy->record().XgetIPAddressText(), "10.20.30.40");
    EXPECT_EQ (proxy->queued, (std::vector<std::string> { "0 39" }));
    // Both buttons stay off while the answer is outstanding: a second click cannot start an
    // overlapping search, and there is nothing to connect to yet.
    EXPECT_FALSE (screen().XgetSearchButton().isEnabled());
    EXPECT_FALSE (screen().XgetConnectButton().isEnabled());

    // The answer: MAC, name and model shown, message 454, connect possible;
    // the proxy's connected state cleared with its action message.
    struct Actions : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& m) override { seen += m; }
        juce::String seen;
    } actions;
    proxy->addActionListener (&actions);
    // Set online so that the clearing done by the answer handler is visible as a change.
    proxy->XsetOnlineFlag (true);
    const juce::uint8 mac[6] { 0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e };
    proxy->record().XsetMACAddress (mac);
    proxy->record().XsetName ("Hall");
    proxy->record().XsetModelName ("DRASK-IO-BT");
    actions.seen.clear();
    // Action messages arrive through the message loop, so those caused by this preparation are let
    // in and thrown away; what is seen afterwards belongs to the answer.
    morixtest::runMessageLoopFor (20);
    actions.seen.clear();
    // Calls the listeners directly, in place of a device's answer. The action message it causes
    // still needs the loop, hence the wait.
    proxy->sendSynchronousChangeMessage();
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (actions.seen, "c");
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (screen().XgetValueLabel (0).getText(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ (screen().XgetValueLabel (1).getText(), "Hall");
    EXPECT_EQ (screen().XgetValueLabel (2).getText(), "DRASK-IO-BT");
    EXPECT_EQ (screen().XgetStatusLabel().getText(), XgetMessageText (454));
    // The six bytes form one number with the first byte highest: 00 1a 2b 3c 4d 5e becomes
    // 0x001a2b3c4d5e.
    EXPECT_EQ (screen().XgetMACValue(), 0x001a2b3c4d5eull);
    EXPECT_TRUE (screen().XgetConnectButton().isEnabled());
    EXPECT_TRUE (screen().XgetSearchButton().isEnabled());
    proxy->removeActionListener (&actions);

    // The screen listened once: a second change message changes nothing.
    proxy->record().XsetName ("Other");
    // The new name in the record would appear in the label if the screen were still listening to
    // the proxy.
    proxy->sendSynchronousChangeMessage();
    EXPECT_EQ (screen().XgetValueLabel (1).getText(), "Hall");

    // A reset keeps proxy and MAC value.
    XConsoleWanDeviceScreen::XresetWanDeviceScreen();
    EXPECT_EQ (screen().XgetQueryProxy(), proxy);
    // The reset clears what is displayed but leaves what connect uses, so a non-zero MAC value
    // does not by itself mean that the current search has finished.
    EXPECT_EQ (screen().XgetMACValue(), 0x001a2b3c4d5eull);
    EXPECT_FALSE (screen().XgetConnectButton().isEnabled());
    EXPECT_EQ (screen().XgetValueLabel (0).getText(), "");
}

TEST_F (WanDeviceDialogTest, an_answer_without_a_mac_address_is_not_found)
{
    auto registration = ScopedClassRegistration::withCreator<RecordingWanProxy, XDeviceID> (XClassKey::XDorvanWanDeviceProxy);
    shown();
    search ("10.20.30.40");
    auto* proxy = recording();
    ASSERT_NE (proxy, nullptr);
    proxy->record().XsetName ("Ghost");
    // The record's MAC address was left at zero, and that decides the outcome: a name alone does
    // not count as a found device.
    proxy->sendSynchronousChangeMessage();
    EXPECT_EQ (screen().XgetValueLabel (0).getText(), "00-00-00-00-00-00");
    EXPECT_EQ (screen().XgetStatusLabel().getText(), XgetMessageText (455));
    EXPECT_EQ (screen().XgetMACValue(), 0u);
    EXPECT_FALSE (screen().XgetConnectButton().isEnabled());
    EXPECT_TRUE (screen().XgetSearchButton().isEnabled());

    // Connect does nothing without a MAC value.
    ScreenListener listener;
    screen().XaddScreenListener (&listener);
    // Forces the button on to reach the handler's own check of the MAC value, which the disabled
    // state would hide.
    screen().XgetConnectButton().setEnabled (true);
    window->click (screen().XgetConnectButton());
    morixtest::settle();
    EXPECT_TRUE (listener.results.empty());
    EXPECT_EQ (recording(), proxy);
    screen().XremoveScreenListener (&listener);
}

TEST_F (WanDeviceDialogTest, without_a_wan_proxy_class_the_search_stays_disabled)
{
    auto registration = ScopedClassRegistration::withCreator<NotAWanProxy, XDeviceID> (XClassKey::XDorvanWanDeviceProxy);
    shown();
    // The factory does return a proxy, but of the wrong type, so the screen keeps none. No answer
    // can then arrive to enable the button again, and a reset is what does it.
    search ("10.20.30.40");
    EXPECT_EQ (screen().XgetQueryProxy(), nullptr);
    EXPECT_FALSE (screen().XgetSearchButton().isEnabled());
    XConsoleWanDeviceScreen::XresetWanDeviceScreen();
    EXPECT_TRUE (screen().XgetSearchButton().isEnabled());
}

TEST_F (WanDeviceDialogTest, connect_queries_again_under_the_mac_and_ends_with_zero_and_cancel_with_minus_one)
{
    auto registration = ScopedClassRegistration::withCreator<RecordingWanProxy, XDeviceID> (XClassKey::XDorvanWanDeviceProxy);
    auto& d = shown();
    search ("10.20.30.40");
    auto* first = recording();
    ASSERT_NE (first, nullptr);
    const juce::uint8 mac[6] { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
    first->record().XsetMACAddress (mac);
    first->sendSynchronousChangeMessage();
    ASSERT_TRUE (screen().XgetConnectButton().isEnabled());
    EXPECT_EQ (RecordingWanProxy::alive, 1);

    // Launched as the network view panel does; connect ends it with 0.
    window->removeChildComponent (&d);
    const auto connected = dialogtest::launchAndAct (&d, 1, [&] {
        screen().XgetConnectButton().triggerClick();
    });
    EXPECT_TRUE (connected.arrived);
    EXPECT_EQ (connected.result, 0);
    auto* second = recording();
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, first);
    EXPECT_EQ (RecordingWanProxy::alive, 1) << "the first proxy is deleted";
    // The new record takes its id from the MAC value: 00-11-22-33-44-55 gives 0x001122334455 in
    // place of 99, with the same address and the same query.
    EXPECT_EQ (second->record().XgetDeviceID(), 0x001122334455ull);
    EXPECT_EQ (second->record().XgetIPAddressText(), "10.20.30.40");
    EXPECT_EQ (second->queued, (std::vector<std::string> { "0 39" }));

    // Cancel: -1, the last proxy kept.
    XConsoleWanDeviceScreen::XresetWanDeviceScreen();
    const auto cancelled = dialogtest::launchAndAct (&d, 1, [&] { screen().XgetCancelButton().triggerClick(); });
    EXPECT_TRUE (cancelled.arrived);
    EXPECT_EQ (cancelled.result, -1);
    EXPECT_EQ (recording(), second);

    // Outside a window the dialog's own listeners hear the results; other screen results are ignored.
    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int r) override { got.push_back (std::to_string (id) + " " + std::to_string (r)); }
        std::vector<std::string> got;
    } results;
    d.XaddResultListener (&results);
    d.XsetDialogId (7);
    // The dialog translates: screen result 1 becomes -1, 0 stays 0, and 3 is dropped, so two of
    // the three calls reach the listener.
    d.XdialogScreenResult (1);
    d.XdialogScreenResult (3);
    d.XdialogScreenResult (0);
    d.XremoveResultListener (&results);
    EXPECT_EQ (results.got, (std::vector<std::string> { "7 -1", "7 0" }));
    // Destroyed here, ahead of TearDown, so that the count can be checked. The proxy is released
    // through the pool, so that must be drained before alive is read.
    XdestroyAllDialogs();
    EXPECT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (RecordingWanProxy::alive, 0) << "the screen's proxy goes with it";
}

// --- the real WAN proxy against a fake device -------------------------------------------------

namespace
{
    class WanDeviceOverTcpTest : public WanDeviceDialogTest
    {
    protected:
        void SetUp() override
        {
            // The fake device gets its name and model before the service starts. No class is
            // registered here, so the factory makes the real WAN proxy.
            WanDeviceDialogTest::SetUp();
            fake.setPCMac (dorvanservice::kPCMac);
            fake.editDevice (0, [] (FakeDorvanFarm::Device& d) {
                d.name = "Remote Hall";
                d.model = "DRASK-IO-USB";
            });
            service = std::make_unique<dorvanservice::TestService> (fake.udpPort(), 19150, 1000, fake.controlPort());
            ASSERT_TRUE (service->started);
            XDorvanDeviceProxy::xuseDorvanServiceForTests (&service->service);
        }

        void TearDown() override
        {
            // The base goes first: it destroys the dialog and drains the proxies, which may still
            // be using the service. After that the static pointer is cleared, and then the service
            // itself can go.
            WanDeviceDialogTest::TearDown();
            XDorvanDeviceProxy::xuseDorvanServiceForTests (nullptr);
            service.reset();
        }

        size_t devInfoRequests() const
        {
            size_t n = 0;
            // rfind with position 0 can match just at the start, so this counts frames that begin
            // with the DevInfo command without searching the rest of them.
            for (const auto& f : fake.controlFrames (0))
                n += f.rfind (dorvanservice::ESC + "DevInfo ", 0) == 0 ? 1 : 0;
            return n;
        }

        FakeDorvanDevice fake { "00-11-22-33-44-55" };
        std::unique_ptr<dorvanservice::TestService> service;
    };
}

TEST_F (WanDeviceOverTcpTest, the_device_answers_over_tcp_and_connect_reports_it_under_its_mac)
{
    auto& d = shown();
    search ("127.0.0.1");
    ASSERT_TRUE (dynamic_cast<XDorvanWanDeviceProxy*> (screen().XgetQueryProxy()) != nullptr);
    // The search button comes back once the answer has been handled, found or not, so it marks the
    // end of the search. The loop stops as soon as it does; the 10000 is an upper limit.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return screen().XgetSearchButton().isEnabled(); }, 10000));
    EXPECT_EQ (devInfoRequests(), 1u);
    EXPECT_EQ (screen().XgetValueLabel (0).getText(), "00-11-22-33-44-55");
    EXPECT_EQ (screen().XgetValueLabel (1).getText(), "Remote Hall");
    EXPECT_EQ (screen().XgetValueLabel (2).getText(), "DRASK-IO-USB");
    EXPECT_EQ (screen().XgetStatusLabel().getText(), XgetMessageText (454));
    EXPECT_TRUE (screen().XgetConnectButton().isEnabled());
    // The placeholder id is not the device's: nothing was reported to the manager's listeners.
    EXPECT_EQ (service->listener.count ("6 "), 0);

    window->removeChildComponent (&d);
    const auto connected = dialogtest::launchAndAct (&d, 1, [&] { screen().XgetConnectButton().triggerClick(); });
    EXPECT_EQ (connected.result, 0);
    // Connect can end the dialog while its query is still running, so the pool is drained before
    // requests and reports are counted.
    ASSERT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (devInfoRequests(), 2u);
    // Asked under its own id, the device is reported as found.
    EXPECT_EQ (service->listener.count ("6 " + std::to_string (dorvanservice::idOf ("00-11-22-33-44-55")) + " Remote Hall"), 1);
}

TEST_F (WanDeviceOverTcpTest, a_silent_address_is_not_found)
{
    fake.setMode (0, FakeDorvanFarm::Mode::silent);
    // A short reply timeout, set before the search starts, lets the silent case end well within
    // the 10000 allowed below.
    service->service.XgetControlClient()->XsetReplyTimeout (200);
    shown();
    search ("127.0.0.1");
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return screen().XgetSearchButton().isEnabled(); }, 10000));
    // No reply and a reply without a MAC address end alike, with message 455 and connect off.
    EXPECT_EQ (screen().XgetStatusLabel().getText(), XgetMessageText (455));
    EXPECT_FALSE (screen().XgetConnectButton().isEnabled());
    EXPECT_EQ (screen().XgetValueLabel (1).getText(), "");
}
