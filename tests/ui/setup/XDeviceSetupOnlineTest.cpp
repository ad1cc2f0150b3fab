// The General and Network tabs over the real family proxies: what the user
// does in the dialog reaches FakeHalvorinDevice and FakeDorvanDevice through
// the proxy workers and the services (name, password, reboot, downloaded
// files, network configuration, connectivity tests), and nothing of a
// password reaches the log.
#include "OnlineSetupFixture.h"
#include "support/LogFileCapture.h"

using namespace setuptest;

namespace
{
    using C = XHalvorinCPUCommands;
    using N = XDeviceSetupNetworkScreen;

    // Gives a message text as std::string, the element type of the expected lists that boxes is
    // compared with.
    std::string box (int message) { return XgetMessageText (message).toStdString(); }

    // Builds the exact byte string a configuration block should hold. A string literal would not
    // do, since converting one to std::string stops at the first zero byte; pushing each value on
    // its own keeps zeros, so { 127, 0, 0, 1 } gives four bytes. Values must fit in one byte
    // because of the cast to char.
    std::string bytesOf (std::initializer_list<int> values)
    {
        std::string s;
        for (int v : values)
            s.push_back ((char) v);
        return s;
    }
}

// --- General ---------------------------------------------------------------------------------------

TEST_F (OnlineSetupTest, an_older_family_device_takes_its_name_passwords_and_reboot)
{
    auto& device = halvorinDevice ("SET_PASS=\"TRUE\" REMOTE_RST=\"TRUE\"");
    // The reference and the screen pointer taken from it are used to the end of the test, across
    // several later bound() calls whose results are dropped. The test therefore relies on the same
    // dialog and tab objects being bound again after Done.
    auto& d = bound (*device.device);
    auto* screen = d.XgetGeneralScreen();
    auto* record = dynamic_cast<XHalvorinDeviceID*> (device.proxy->XgetDeviceID());

    // Rename: the typed text, spaces included, is the device's name.
    answers = { 1 };
    // The first press opens the name for editing and the second one submits it. finish() has to
    // come before the expectations, because the command runs on a proxy worker and the closing box
    // appears only after it.
    press (screen->XgetModifyButton());
    screen->XgetNameEditor().setText (" Lobby ", false);
    press (screen->XgetModifyButton());
    finish();
    // The comparison covers the number and order of the boxes as well as their text. The question
    // is put together from message 103, the quoted name with both its spaces, and message 36;
    // message 49 then reports the result.
    EXPECT_EQ (boxes, (std::vector<std::string> { box (103) + "\" Lobby \"" + box (36), box (49) }));
    EXPECT_EQ (halvorinName(), " Lobby ");

    // Set a password.
    boxes.clear();
    // One entry for each of the prompts 41 and 42; they have to match for message 43 to follow.
    typed = { "abc", "abc" };
    press (screen->XgetPasswordButton());
    finish();
    EXPECT_EQ (boxes, (std::vector<std::string> { box (41), box (42), box (43) }));
    EXPECT_EQ (halvorinPassword(), "abc");

    // The device announces it; the current one is asked before a change.
    record->XsetPassword (halvorinPassword());
    // The test has just written the fake's password into the record in place of an announcement.
    // Closing with Done and binding again makes the tab start from that record, which is why
    // prompt 40 for the current password comes first from here on.
    press (d.XgetDoneButton());
    bound (*device.device);
    boxes.clear();
    // The order of the entries is the order of the prompts: the current password for 40, then the
    // new one for 41 and again for 42.
    typed = { "abc", "xyz", "xyz" };
    press (screen->XgetPasswordButton());
    finish();
    EXPECT_EQ (boxes, (std::vector<std::string> { box (40), box (41), box (42), box (43) }));
    EXPECT_EQ (halvorinPassword(), "xyz");

    // Cleared.
    record->XsetPassword (halvorinPassword());
    press (d.XgetDoneButton());
    bound (*device.device);
    boxes.clear();
    // Clearing takes only the current password as typed text; the rest of the dialogue is answered
    // with button choices.
    typed = { "xyz" };
    answers = { 1, 1 };
    press (screen->XgetClearPasswordButton());
    finish();
    EXPECT_EQ (boxes, (std::vector<std::string> { box (40), box (48), box (45) }));
    EXPECT_EQ (halvorinPassword(), "");

    // Reboot.
    record->XsetPassword ({});
    press (d.XgetDoneButton());
    bound (*device.device);
    boxes.clear();
    // Checked before the press, so that the count of one at the end can only come from the reboot
    // button.
    ASSERT_EQ (halvorinCommandCount (C::XRESET_DEVICE), 0);
    press (screen->XgetRebootButton());
    finish();
    // The one box is the question, with the device's name between messages 31 and 477. No password
    // prompt is expected, the record having been emptied before the tab was bound again.
    EXPECT_EQ (boxes, (std::vector<std::string> { box (31) + record->XgetName().toStdString() + box (477) + box (36) }));
    EXPECT_EQ (halvorinCommandCount (C::XRESET_DEVICE), 1);
}

TEST_F (OnlineSetupTest, a_current_family_device_takes_its_name_password_and_reboot)
{
    auto& device = dorvanDevice ("SET_PASS=\"TRUE\" REMOTE_RST=\"TRUE\"");
    auto& d = bound (*device.device);
    auto* screen = d.XgetGeneralScreen();
    ASSERT_TRUE (screen->XisSectionShown (G::XRESET));

    answers = { 1 };
    press (screen->XgetModifyButton());
    screen->XgetNameEditor().setText (" Lobby ", false);
    press (screen->XgetModifyButton());
    finish();
    // This test does not empty boxes between its steps, so only the last box is compared: the one
    // that reports the outcome. The full sequence of prompts is checked in the older family's
    // test.
    EXPECT_EQ (boxes.back(), box (49));
    EXPECT_EQ (dorvanFake.value (0, "/Dev/Name"), " Lobby ");

    typed = { "abc", "abc" };
    press (screen->XgetPasswordButton());
    finish();
    EXPECT_EQ (boxes.back(), box (43));
    EXPECT_EQ (dorvanFake.value (0, "/Dev/Password"), "abc");

    // Nothing in this test feeds the device's report back, so the record is set by hand to the
    // password the fake now holds before the tab is bound again.
    dynamic_cast<XDorvanDeviceID*> (device.proxy->XgetDeviceID())->XsetPassword ("abc");
    press (d.XgetDoneButton());
    bound (*device.device);
    typed = { "abc" };
    answers = { 1, 1 };
    press (screen->XgetClearPasswordButton());
    finish();
    EXPECT_EQ (boxes.back(), box (45));
    EXPECT_EQ (dorvanFake.value (0, "/Dev/Password"), "");

    // The same by hand for the cleared password, so that the tab is bound for the reboot with an
    // empty one.
    dynamic_cast<XDorvanDeviceID*> (device.proxy->XgetDeviceID())->XsetPassword ({});
    press (d.XgetDoneButton());
    bound (*device.device);
    ASSERT_EQ (dorvanFrames ("Reset"), 0u);
    press (screen->XgetRebootButton());
    finish();
    EXPECT_EQ (dorvanFrames ("Reset"), 1u);
}

// The open tab is not bound again: the device's own report of its password,
// read after the command, is what turns "Add Password" into "Change Password"
// and back.
TEST_F (OnlineSetupTest, the_open_general_tab_follows_the_password_the_device_reports)
{
    // The fake gets its name and model before dorvanDevice() creates the proxy that talks to it.
    dorvanFake.editDevice (0, [] (FakeDorvanFarm::Device& i) { i.name = "Stage"; i.model = "DVN-8"; });
    auto& device = dorvanDevice ("SET_PASS=\"TRUE\"");
    // With the relay attached, what the fake reports can reach this proxy. Unlike the tests above,
    // this one never calls XsetPassword() on the record, so a label that changes below proves that
    // the report itself arrived.
    dorvanRelay.attach (dynamic_cast<XDorvanDeviceProxy*> (device.proxy.get()));
    auto& d = bound (*device.device);
    auto* screen = d.XgetGeneralScreen();
    ASSERT_TRUE (screen->XisSectionShown (G::XSECURITY));
    ASSERT_EQ (screen->XgetPasswordButton().getButtonText(), XgetUIText (224));

    // One password operation and the state it must leave behind: the user's entries and choices,
    // the value on the fake, the number of the last box, and whether the tab then counts the
    // device as having a password.
    struct Step
    {
        const char* what;
        bool clear;
        std::deque<juce::String> typed;
        std::deque<int> answers;
        std::string onDevice;
        int message;
        bool hasPassword;
    };
    // The steps depend on their order, each starting from the password the one before left on the
    // device: none, then abc, then xyz, then none again. That is why the second step types abc
    // first and the third types xyz.
    const Step steps[] {
        { "set", false, { "abc", "abc" }, {}, "abc", 43, true },
        { "changed", false, { "abc", "xyz", "xyz" }, {}, "xyz", 43, true },
        { "cleared", true, { "xyz" }, { 1, 1 }, "", 45, false },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        boxes.clear();
        typed = step.typed;
        answers = step.answers;
        press (step.clear ? screen->XgetClearPasswordButton() : screen->XgetPasswordButton());
        finish();
        // These two checks are assertions because a step that did not take effect would leave the
        // next one typing a wrong current password, and its failures would say nothing useful.
        ASSERT_EQ (boxes.back(), box (step.message));
        ASSERT_EQ (dorvanFake.value (0, "/Dev/Password"), step.onDevice);
        // Text 223 is the button's label while a password is set and 224 its label without one.
        // The label is waited for and not read at once, because the report comes in after the
        // command has already finished.
        const auto expected = XgetUIText (step.hasPassword ? 223 : 224);
        EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return screen->XgetPasswordButton().getButtonText() == expected; }, 5000))
            << "the button still reads " << screen->XgetPasswordButton().getButtonText();
        EXPECT_EQ (screen->XhasPassword(), step.hasPassword);
        EXPECT_EQ (screen->XgetClearPasswordButton().isEnabled(), step.hasPassword);
    }
}

TEST_F (OnlineSetupTest, downloads_hold_the_device_files)
{
    auto& device = dorvanDevice ({});
    auto* proxy = dynamic_cast<XDorvanDSPDeviceProxy*> (device.proxy.get());
    proxy->XsetReportFile (true);
    proxy->XsetRuntimeLog (true);
    // The contents are picked to show any conversion on the way: the report has carriage returns
    // and the log gets the bytes 0x01 and 0xff in every line. The log's 3000 lines hold 9 fixed
    // bytes plus the digits of the number, 27000 + 10890 = 37890 bytes in all.
    std::string report = "report\r\n", log, backup = "<?xml version=\"1.0\"?>\n<PROJECT/>\n";
    for (int i = 0; i < 3000; ++i)
        log += "line " + std::to_string (i) + " \x01\xff\n";
    dorvanFake.setFile (0, "/root/report", report);
    dorvanFake.setFile (0, "/root/tmp/bernow_runtime.log", log);
    dorvanFake.setFile (0, "/root/data/ProjectFileBackup.xml", backup);
    auto* screen = D::XgetInstance()->XgetGeneralScreen();
    // The backup section has to be switched on for its button to take part. The flag sits on the
    // screen of the shared dialog instance, so it is set back at the end of the test.
    screen->XsetBackupSectionShown (true);
    bound (*device.device);
    // Starts the remembered folder at a place none of the rows uses, so that each row can show
    // that its own download moved it.
    XSystemSettings::XgetSystemSettings().browseFolder = morixtest::testHome().getFullPathName();

    // One download per row. The bytes pointers refer to the local strings above, which must
    // outlive the loop; asks tells whether message 354 is shown for this file.
    const struct
    {
        juce::TextButton* button;
        bool asks;
        const char* folder;
        const char* file;
        const std::string* bytes;
    } rows[] = {
        { &screen->XgetDiagnosticButton(), true, "reports", "report.txt", &report },
        { &screen->XgetLogButton(), true, "logs", "run.log", &log },
        { &screen->XgetBackupButton(), false, "backups", "backup.pjxml", &backup },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.file);
        boxes.clear();
        const auto folder = morixtest::testHome().getChildFile (row.folder);
        folder.createDirectory();
        // The path the file chooser is to return. Its folder is created first, so that the
        // download has somewhere to write.
        chosen = folder.getChildFile (row.file);
        press (row.button);
        finish();
        EXPECT_EQ (boxes, row.asks ? std::vector<std::string> { box (354) } : std::vector<std::string> {});
        juce::MemoryBlock held;
        ASSERT_TRUE (chosen->loadFileAsData (held));
        // The size is compared on its own to give a readable number on failure. The content goes
        // through EXPECT_TRUE, as EXPECT_EQ would print both strings, nearly 38000 bytes each for
        // the log.
        EXPECT_EQ (held.getSize(), row.bytes->size());
        EXPECT_TRUE (std::string ((const char*) held.getData(), held.getSize()) == *row.bytes);
        EXPECT_EQ (XSystemSettings::XgetSystemSettings().browseFolder.get(), folder.getFullPathName());
    }
    screen->XsetBackupSectionShown (false);
}

// --- Network ---------------------------------------------------------------------------------------

TEST_F (OnlineSetupTest, apply_reaches_an_older_family_device)
{
    auto& device = halvorinDevice ("SET_NET=\"TRUE\" NET_TEST=\"TRUE\"");
    // Gives the record known addresses, all different from those typed below. They are also the
    // values the editors must fall back to when the second Apply fails.
    setAddresses (*device.proxy->XgetDeviceID(), "127.0.0.1", "255.0.0.0", "127.0.0.254", false);
    auto& n = networkOf (*device.device);
    press (n.XgetChangeButton());
    n.XgetIPEditor().setText ("10.0.0.9", false);
    n.XgetMaskEditor().setText ("255.255.0.0", false);
    n.XgetGatewayEditor().setText ("10.0.1.254", false);
    press (n.XgetApplyButton());
    finish();
    EXPECT_EQ (boxes, (std::vector<std::string> { box (54) }));
    // Read only after finish(), since the worker changes the fake's state while the command runs.
    const auto e = halvorinFake.state (halvorinIndex).ethernet[0];
    EXPECT_EQ (XUtility::XipAddressToString (e.ip), "10.0.0.9");
    EXPECT_EQ (XUtility::XipAddressToString (e.mask), "255.255.0.0");
    EXPECT_EQ (XUtility::XipAddressToString (e.gateway), "10.0.1.254");
    EXPECT_FALSE (e.dhcp);

    // No worker to be had: message 55, the device's values back, nothing sent.
    boxes.clear();
    const size_t frames = halvorinFake.received().size();
    {
        // The refusal lasts for this block only and has to cover the press on Apply, where the
        // worker is asked for. It is gone again before finish().
        morixtest::ScopedProcessorRefusal refusal;
        press (n.XgetChangeButton());
        n.XgetIPEditor().setText ("10.0.0.77", false);
        press (n.XgetApplyButton());
    }
    finish();
    EXPECT_EQ (boxes, (std::vector<std::string> { box (55) }));
    EXPECT_EQ (n.XgetIPEditor().getText(), "127.0.0.1");
    EXPECT_EQ (halvorinFake.received().size(), frames);
    EXPECT_EQ (XUtility::XipAddressToString (halvorinFake.state (halvorinIndex).ethernet[0].ip), "10.0.0.9");
}

TEST_F (OnlineSetupTest, apply_writes_the_seventeen_configuration_bytes_of_a_current_family_device)
{
    auto& device = dorvanDevice ("SET_NET=\"TRUE\"");
    setAddresses (*device.proxy->XgetDeviceID(), "127.0.0.1", "255.0.0.0", "127.0.0.254", false);
    auto& n = networkOf (*device.device);
    // The address is the device's own: the loopback fake stays where it is,
    // and a device given a fixed address is read at it afterwards.
    const struct
    {
        bool dhcp;
        // The expected block in the device's order, which is not the order of the editors:
        // address, gateway, mask, one DHCP byte, DNS server. That is 4 + 4 + 4 + 1 + 4 = 17 bytes,
        // and the two rows differ only in the thirteenth.
        std::string bytes;
    } rows[] = {
        { false, bytesOf ({ 127, 0, 0, 1, 127, 0, 0, 9, 255, 255, 255, 0, 0, 8, 8, 4, 4 }) },
        { true, bytesOf ({ 127, 0, 0, 1, 127, 0, 0, 9, 255, 255, 255, 0, 1, 8, 8, 4, 4 }) },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.dhcp);
        boxes.clear();
        press (n.XgetChangeButton());
        n.XgetIPEditor().setText ("127.0.0.1", false);
        n.XgetMaskEditor().setText ("255.255.255.0", false);
        n.XgetGatewayEditor().setText ("127.0.0.9", false);
        n.XgetDNSEditor().setText ("8.8.4.4", false);
        // A press flips the toggle, so it is pressed only when its state differs from the row's.
        // This keeps the row correct whatever state the previous one left.
        if (row.dhcp != n.XgetDHCPToggle().getToggleState())
            press (n.XgetDHCPToggle());
        press (n.XgetApplyButton());
        finish();
        EXPECT_EQ (boxes, (std::vector<std::string> { box (54) }));
        EXPECT_EQ (dorvanFake.block (0, "/Sys/NetworkConfig"), row.bytes);
    }
}

TEST_F (OnlineSetupTest, the_test_rows_follow_the_older_family_device)
{
    auto& device = halvorinDevice ("NET_TEST=\"TRUE\"");
    auto& n = networkOf (*device.device);
    EXPECT_EQ (n.XgetTCPTestText(), XgetMessageText (56));
    EXPECT_EQ (n.XgetUDPTestText(), XgetMessageText (56));

    // TCP: in progress while the device holds the request, then passed.
    std::atomic<bool> held { false }, release { false };
    // The hook holds the test request inside the fake so that the "in progress" text can be seen.
    // The flags are atomic because the hook waits while the test runs the message loop. The wait
    // ends after 10000 sleeps of a millisecond even without release, so a failing test cannot hang
    // here.
    halvorinFake.setBeforeCPURequest ([&] (juce::uint16 command, FakeHalvorinDevice::State&) {
        if (command != C::XPROXY_COMMAND)
            return;
        held = true;
        for (int i = 0; i < 10000 && ! release; ++i)
            juce::Thread::sleep (1);
    });
    press (n.XgetTCPTestButton());
    // Waits until the request has really arrived at the fake; only then is the text certain to be
    // read while the test is still running.
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return held.load(); }, 10000));
    EXPECT_EQ (n.XgetTCPTestText(), XgetMessageText (60));
    release = true;
    finish();
    // The hook refers to local variables of this test, so it must be taken out before they go out
    // of scope.
    halvorinFake.setBeforeCPURequest ({});
    EXPECT_EQ (n.XgetTCPTestText(), XgetMessageText (57));
    // Refused by the device: failed.
    halvorinFake.failNextCommand (C::XPROXY_COMMAND);
    press (n.XgetTCPTestButton());
    finish();
    EXPECT_EQ (n.XgetTCPTestText(), XgetMessageText (58));

    // UDP: waiting for the answer, then answered.
    press (n.XgetUDPTestButton());
    finish();
    EXPECT_EQ (n.XgetUDPTestText(), XgetMessageText (60));
    // The answer to a UDP test is a command the device sends on its own to the service's main
    // port. finish() does not wait for it, hence the text stays at message 60 until this call.
    ASSERT_TRUE (halvorinFake.sendCommand (halvorinIndex, C::XUDP_TEST_REPLY, halvorinService->XgetMainPort()));
    EXPECT_TRUE (morixtest::runMessageLoopUntil ([&] { return n.XgetUDPTestText() == XgetMessageText (57); }, 10000));
    // No answer for a minute of ticks: failed.
    press (n.XgetUDPTestButton());
    finish();
    EXPECT_EQ (n.XgetUDPTestText(), XgetMessageText (60));
    // The proxy's timer is called directly instead of waiting. 62 calls are two more than the
    // sixty one-second ticks in a minute, so the limit is passed with a small margin.
    for (int tick = 0; tick < 62; ++tick)
        device.proxy->timerCallback();
    EXPECT_EQ (n.XgetUDPTestText(), XgetMessageText (58));
}

TEST_F (OnlineSetupTest, the_tcp_test_of_a_current_family_device)
{
    auto& device = dorvanDevice ("NET_TEST=\"TRUE\"");
    auto& n = networkOf (*device.device);
    EXPECT_EQ (n.XgetTCPTestText(), XgetMessageText (56));
    press (n.XgetTCPTestButton());
    finish();
    // Exactly one frame with the argument 1: a repeated request would fail here even though the
    // row would read the same.
    EXPECT_EQ (dorvanFrames ("Run /Int/TcpTest:1"), 1u);
    EXPECT_EQ (n.XgetTCPTestText(), XgetMessageText (57));
    dorvanFake.failOn (0, "Run /Int/TcpTest");
    press (n.XgetTCPTestButton());
    finish();
    EXPECT_EQ (n.XgetTCPTestText(), XgetMessageText (58));
}

TEST_F (OnlineSetupTest, each_tick_reads_the_device_clock_into_the_time_row)
{
    dorvanFake.setValue (0, "/Sys/Clock", "2026-12-15 11:59:30");
    auto& device = dorvanDevice ({});
    auto* screen = D::XgetInstance()->XgetNetworkScreen();
    // The time section is switched on before the tab is bound, and hidden again at the end because
    // the screen belongs to the shared dialog instance.
    screen->XsetTimeSectionShown (true);
    auto& n = networkOf (*device.device);
    // Taken after binding, so that reads made while the tab was opened do not count as the tick's.
    const size_t before = dorvanFrames ("GetStr /Sys/Clock");
    n.timerCallback();
    finish();
    EXPECT_GE (dorvanFrames ("GetStr /Sys/Clock"), before + 1);   // the screen's own timer may tick too
    EXPECT_EQ (n.XgetClockText(), "2026-12-15 11:59:30");
    // A device clock two months behind: shown with device message 31.
    dorvanFake.setValue (0, "/Sys/Clock", "2026-10-15 12:00:00");
    n.timerCallback();
    finish();
    EXPECT_TRUE (n.XisClockOff());
    // The device's own time stays readable and the remark follows it in brackets, whereas the
    // first clock value above was shown bare.
    EXPECT_EQ (n.XgetClockText(), "2026-10-15 12:00:00 (" + XgetDeviceMessageText (31) + ")");
    press (D::XgetInstance()->XgetDoneButton());
    screen->XsetTimeSectionShown (false);
}

// --- the statistic chart -----------------------------------------------------------------------------

namespace
{
    // Where the chart of a screen W wide draws column k.
    struct Chart
    {
        // The box is as wide as the screen less 265 pixels, and 13 columns share it by
        // whole-number division. At a width of 785, b is 520 and q is 40. When b is not a multiple
        // of 13, up to 12 pixels remain free at the right.
        Chart (const N& n) : y (n.XgetConnectivityTop()), b (n.getWidth() - 265), q (b / 13) {}
        int left (int k) const { return 196 + k * q; }
        // The middle of the painted part, which is two pixels narrower than the column. With q =
        // 40, column 5 starts at 196 + 200 = 396 and its middle is 396 + 19 = 415.
        int middle (int k) const { return left (k) + (q - 2) / 2; }
        // The order of these members matters: they are initialised as declared, and q is computed
        // from b.
        int y, b, q;
    };

    // The left and right ends of the ink in the area (-1, -1 without ink),
    // the two columns of the chart's frame left out.
    std::pair<int, int> inkExtent (const juce::Image& image, juce::Rectangle<int> area, const Chart& c)
    {
        int first = -1, last = -1;
        // Goes through the area one pixel column at a time. The frame's lines at 195 and 195 + b -
        // 1 cross the label areas of the first and last chart columns and would otherwise be taken
        // for text.
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (x != 195 && x != 195 + c.b - 1 && hasInk (image, { x, area.getY(), 1, area.getHeight() }))
            {
                if (first < 0)
                    first = x;
                // Moves on with every inked column, so the gaps between characters do not end the
                // extent.
                last = x;
            }
        return { first, last };
    }
}

TEST_F (OnlineSetupTest, the_chart_draws_each_response_time_as_a_share_of_the_probes_sent)
{
    // Set before the statistic starts; the press on the button then sends the first probe at once,
    // as the count of one below confirms.
    XSystemSettings::XgetSystemSettings().localAddresses = juce::StringArray ("127.0.0.1");
    auto& device = halvorinDevice ("NET_TEST=\"TRUE\"");
    auto& n = networkOf (*device.device);
    press (n.XgetStatisticButton());
    finish();
    ASSERT_EQ (device.proxy->XgetProbesSent(), 1);
    // Four probes answered after 1, 15, 800 and 2500 ms: columns 0, 5, 10 and 12.
    const int delays[] { 1, 15, 800, 2500 };
    // Each round moves the test's clock, lets the fake answer, and waits until the proxy has
    // counted the answer before the next tick sends another probe. Skipping the wait could credit
    // an answer to the wrong delay. No tick follows the fourth answer, so the total stays at four.
    for (int i = 0; i < 4; ++i)
    {
        clock.advance (delays[i]);
        ASSERT_TRUE (halvorinFake.sendCommand (halvorinIndex, C::XUDP_TEST_REPLY, halvorinService->XgetMainPort()));
        ASSERT_TRUE (nettest::waitUntil ([&] { return device.proxy->XgetAnswersReceived() == i + 1; }, 10000));
        if (i < 3)
            device.proxy->timerCallback();
    }
    ASSERT_EQ (device.proxy->XgetProbesSent(), 4);
    morixtest::settle();
    EXPECT_EQ (n.XgetStatisticText(), XgetUIText (767) + "4      " + XgetUIText (768) + " : 0");

    const auto image = n.createComponentSnapshot (n.getLocalBounds(), true, 1.0f);
    saveScreenshot (image, "DeviceSetupNetwork_statistic");
    const Chart c (n);
    // Each answered column holds one of four probes, and a full bar is 98 rows high: 98 / 4 gives
    // 24 rows in whole numbers.
    const int h = 98 / 4;
    const juce::Font font (11.0f);
    for (int k = 0; k < 13; ++k)
    {
        SCOPED_TRACE (k);
        const bool answered = k == 0 || k == 5 || k == 10 || k == 12;
        // Columns 10 and up are drawn in red, the ones below in light blue, so the four answers
        // cover both colours.
        const auto bar = k < 10 ? juce::Colour (0xffadd8e6) : juce::Colour (0xffff0000);
        // The last row inside the box; the frame's lower line is the next one, at y + 209.
        const int bottom = c.y + 208;
        // The bar fills h rows above the frame and Q - 2 columns; white elsewhere in the column.
        EXPECT_EQ (image.getPixelAt (c.middle (k), bottom), answered ? bar : juce::Colours::white);
        // The topmost row of the bar, y + 208 - 23 = y + 185. The row above it is tested only for
        // not having the bar's colour.
        EXPECT_EQ (image.getPixelAt (c.middle (k), bottom - h + 1), answered ? bar : juce::Colours::white);
        EXPECT_NE (image.getPixelAt (c.middle (k), bottom - h), bar);
        EXPECT_EQ (image.getPixelAt (c.left (k), bottom), answered ? bar : juce::Colours::white);
        // The painted part ends q - 3 pixels from the column's left edge; the next pixel belongs
        // to the gap that separates neighbouring bars.
        EXPECT_EQ (image.getPixelAt (c.left (k) + c.q - 3, bottom), answered ? bar : juce::Colours::white);
        EXPECT_EQ (image.getPixelAt (c.left (k) + c.q - 2, bottom), juce::Colours::white);
        // "25.0%" whole, centred on the column, above each bar.
        const juce::Rectangle<int> band (c.left (k) - 12, c.y + 194 - h, c.q + 24, 20);
        if (answered)
        {
            // The band runs from y + 170 to y + 189, and taking off its last five rows ends it at
            // y + 184, just above the bar, whose pixels would otherwise count as text. It reaches
            // 12 pixels past the column on both sides to catch a label that is wider than the
            // column.
            const auto [first, last] = inkExtent (image, band.withTrimmedBottom (5), c);
            const float width = font.getStringWidthFloat ("25.0%");
            EXPECT_GE (last - first + 1, (int) width - 3) << first << " " << last;
            // The tolerance leaves room for glyphs that do not fill their advance width evenly.
            EXPECT_NEAR ((first + last) / 2.0, c.left (k) + c.q / 2.0, 2.5);
        }
    }
    // Nothing written over the columns without answers (between neighbours that have none).
    for (int k : { 2, 3, 7, 8 })
        EXPECT_FALSE (hasInk (image, { c.left (k), c.y + 96, c.q - 2, 112 })) << k;

    press (n.XgetStatisticButton());
    finish();
    EXPECT_FALSE (device.proxy->XisContinuousUdpTest());
}

TEST_F (DeviceSetupDialogTest, the_chart_without_probes_sent_is_the_frame_and_labels_only)
{
    XSystemSettings::XgetSystemSettings().localAddresses = juce::StringArray ("10.0.0.2");
    auto device = halvorin ("HX-8", "NET_TEST=\"TRUE\"");
    // The proxy is only marked online here; there is no fake device behind it in this test.
    device->proxy->XsetOnlineFlag (true);
    auto& d = bound (*device->device);
    window->click (*d.getTabbedButtonBar().getTabButton (1));
    morixtest::settle();
    auto& n = *d.XgetNetworkScreen();
    press (n.XgetStatisticButton());
    ASSERT_TRUE (n.XisStatisticRunning());
    // The statistic is running with nothing sent, the case in which a share of the probes would
    // mean dividing by zero.
    ASSERT_EQ (dynamic_cast<XHalvorinDeviceProxy*> (device->proxy.get())->XgetProbesSent(), 0);

    const auto image = n.createComponentSnapshot (n.getLocalBounds(), true, 1.0f);
    const Chart c (n);
    // The frame: black, one pixel, around a white box.
    for (auto [x, y] : { std::pair { 195, c.y + 150 }, std::pair { 195 + c.b - 1, c.y + 150 }, std::pair { 300, c.y + 95 },
                         std::pair { 300, c.y + 209 } })
        EXPECT_EQ (image.getPixelAt (x, y), juce::Colours::black) << x << " " << y;
    for (int y = c.y + 96; y < c.y + 209; ++y)
        for (int x = 196; x < 195 + c.b - 1; ++x)
            if (image.getPixelAt (x, y) != juce::Colours::white)
            {
                // Reports the first stray pixel and ends the test, since one wrong line would
                // otherwise give a failure for every pixel of it.
                ADD_FAILURE() << "drawn inside the frame at " << x << " " << y;
                return;
            }
    // The labels under the frame: the axis title, the column labels, "Failed" in red.
    EXPECT_TRUE (hasInk (image, { 75, c.y + 210, 120, 20 }));
    // Only the first twelve labels are looked at here; the thirteenth is the red "Failed", which
    // the count below looks for by its colour.
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE (hasInk (image, { 195 + k * c.q, c.y + 210, c.q, 20 })) << k;
    int red = 0;
    for (int y = c.y + 210; y < c.y + 230; ++y)
        for (int x = 195 + 12 * c.q - 6; x < 195 + 13 * c.q + 6; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // Thresholds instead of one exact colour, because the edges of smoothed text blend
            // with the background. More than ten such pixels are needed for the label to count as
            // drawn.
            red += p.getRed() > 0xc0 && p.getGreen() < 0x60 && p.getBlue() < 0x60 ? 1 : 0;
        }
    EXPECT_GT (red, 10);
}

// --- the log ---------------------------------------------------------------------------------------

TEST_F (OnlineSetupTest, no_password_reaches_the_log)
{
    morixtest::LogFileCapture log (4);
    // Unusual strings, so that finding one in the log is very unlikely to be a coincidence.
    const juce::String first = "Qz7Kp2", second = "Wm4Xr9";
    // Both devices are created before the first round starts, the older family's first. The second
    // loop relies on that order when it takes devices[0] and devices[1].
    for (auto* device : { &halvorinDevice ("SET_PASS=\"TRUE\""), &dorvanDevice ("SET_PASS=\"TRUE\"") })
    {
        auto& d = bound (*device->device);
        auto* screen = d.XgetGeneralScreen();
        auto* record = device->proxy->XgetDeviceID();
        typed = { first, first };
        press (screen->XgetPasswordButton());
        finish();
        // Both families' records can be reached through this one type, so the same steps serve
        // either device.
        dynamic_cast<XFamilyDeviceFields*> (record)->XsetPassword (first);
        press (d.XgetDoneButton());
        bound (*device->device);
        // A wrong entry, then a change, then the clearing.
        typed = { second };
        press (screen->XgetPasswordButton());
        typed = { first, second, second };
        press (screen->XgetPasswordButton());
        finish();
        dynamic_cast<XFamilyDeviceFields*> (record)->XsetPassword (second);
        press (d.XgetDoneButton());
        bound (*device->device);
        typed = { second };
        answers = { 1, 1 };
        press (screen->XgetClearPasswordButton());
        finish();
        press (d.XgetDoneButton());
    }
    // Empty passwords on both fakes show that the whole chain of setting, changing and clearing
    // took effect, so the log was really written under those operations.
    EXPECT_EQ (halvorinPassword(), "");
    EXPECT_EQ (dorvanFake.value (0, "/Dev/Password"), "");

    // Refused by the devices, and without a worker: the failures are logged, the password is not.
    halvorinFake.failNextCommand (C::XSET_PASSWORD);
    dorvanFake.failOn (0, "SetStr /Dev/Password");
    for (auto* device : { devices[0].get(), devices[1].get() })
    {
        // With an empty password in the record only the new one and its repetition are asked for,
        // which is why two entries are enough below.
        dynamic_cast<XFamilyDeviceFields*> (device->proxy->XgetDeviceID())->XsetPassword ({});
        auto& d = bound (*device->device);
        for (bool refused : { false, true })
        {
            // Held in an optional so that one loop body serves both cases: in the first round the
            // device refuses the command, in the second no worker can be had. It is released after
            // the press and before finish().
            std::optional<morixtest::ScopedProcessorRefusal> refusal;
            if (refused)
                refusal.emplace();
            typed = { first, first };
            press (d.XgetGeneralScreen()->XgetPasswordButton());
            refusal.reset();
            finish();
        }
        press (d.XgetDoneButton());
    }
    EXPECT_EQ (halvorinPassword(), "");
    EXPECT_EQ (dorvanFake.value (0, "/Dev/Password"), "");
    const auto lines = log.levelAndTextLines (true);
    // Only the start of a line is matched, level and place, so that details further along the line
    // do not matter.
    const auto logged = [&] (const std::string& start) {
        return std::any_of (lines.begin(), lines.end(), [&] (const std::string& l) { return l.rfind (start, 0) == 0; });
    };
    // The two expected errors prove that the failing paths did write to the log. Without them the
    // search for passwords would also pass on a log that holds nothing.
    EXPECT_TRUE (logged ("ERROR|XHalvorinService->XsendDevicePasswordChangeRequest"));
    EXPECT_TRUE (logged ("ERROR|XBaseProxy->XprocessRemoteCommand: Cannot create processor"));
    const auto text = XUtility::XgetLogFile().loadFileAsString();
    EXPECT_FALSE (text.contains (first)) << text;
    EXPECT_FALSE (text.contains (second)) << text;
}
