// The adapter's Serial Interface tab against the fake adapter: its five
// lists, the line-control byte both ways, the target section of the TCP
// mode, the target's checks, and what "Apply" makes the adapter take.
#include "KovraSetupFixture.h"

namespace kovradevicesetupserialscreentest
{

using namespace kovrasetuptest;
using namespace setuptest;

namespace
{
    using KS = XKovraDeviceSetupSerialScreen;

    // The boxes are compared as exact text, so the expectations come from the message ids and not
    // from copied wording.
    juce::String text (int id) { return XgetMessageText (id); }

    // Pairs each entry's text with its id in list order, so one comparison catches a missing,
    // renamed, reordered or renumbered entry.
    std::vector<std::pair<std::string, int>> itemsOf (juce::ComboBox& box)
    {
        std::vector<std::pair<std::string, int>> items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.push_back ({ box.getItemText (i).toStdString(), box.getItemId (i) });
        return items;
    }

    using Items = std::vector<std::pair<std::string, int>>;
}

TEST_F (KovraSetupTest, serial_every_list_item_with_its_id)
{
    // Built on its own, with no dialog and no device, so the lists have to be filled by the
    // construction of the screen and not by binding.
    KS s;
    // The id is the adapter's mode plus one: mode 3 has id 4 and mode 1 has id 2. The offset is
    // needed because a juce::ComboBox uses id 0 for "nothing selected".
    EXPECT_EQ (itemsOf (s.XgetModeBox()), (Items { { "Controlling equipment with RS232/RS485", 4 },
                                                   { "Controlling ethernet equipment through TCP", 2 } }));
    // The same offset applies to the rate: 600 baud has id 601 and 115200 has id 115201, so the
    // rate is the id minus one.
    EXPECT_EQ (itemsOf (s.XgetBaudBox()), (Items { { "600", 601 }, { "1200", 1201 }, { "2400", 2401 }, { "9600", 9601 },
                                                   { "14400", 14401 }, { "19200", 19201 }, { "38400", 38401 },
                                                   { "56000", 56001 }, { "57600", 57601 }, { "115200", 115201 } }));
    EXPECT_EQ (itemsOf (s.XgetDataBox()), (Items { { "5 bits", 1 }, { "6 bits", 2 }, { "7 bits", 3 }, { "8 bits", 4 } }));
    // These ids are the bits of the line-control byte plus one: two stop bits are 0x04, hence 5.
    // Parity below works alike, with odd as 0x08 + 1 = 9 and even as 0x18 + 1 = 25.
    EXPECT_EQ (itemsOf (s.XgetStopBox()), (Items { { "1 stop bit", 1 }, { "2 stop bits", 5 } }));
    EXPECT_EQ (itemsOf (s.XgetParityBox()),
               (Items { { "None", 1 }, { "Odd", 9 }, { "Even", 25 }, { "Mark", 41 }, { "Clear", 57 } }));
}

// The byte is the sum of the three ids, each less one. For 7 bits, 2 stop bits and even parity
// that is 2 + 4 + 24 = 30 = 0x1E. Data size takes the mask 0x03, stop bits 0x04 and parity 0x38,
// so the parts don't overlap and can be read back.
TEST_F (KovraSetupTest, serial_line_control_byte_both_ways)
{
    const struct
    {
        int data, stop, parity, byte;
    } rows[] = {
        { 4, 1, 1, 0x03 },    // 8N1
        { 3, 5, 25, 0x1E },   // 7 bits, 2 stop bits, even
        { 4, 1, 41, 0x2B },   // 8 bits, 1 stop bit, mark
        { 1, 5, 57, 0x3C },   // 5 bits, 2 stop bits, clear
        { 2, 1, 9, 0x09 },    // 6 bits, 1 stop bit, odd
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.byte);
        EXPECT_EQ (KS::XlineControlOf (row.data, row.stop, row.parity), row.byte);
        // The way back must give the same ids, or a tab that was opened and applied without a
        // change would alter the adapter's line settings.
        EXPECT_EQ (KS::XdataIdOf (row.byte), row.data);
        EXPECT_EQ (KS::XstopIdOf (row.byte), row.stop);
        EXPECT_EQ (KS::XparityIdOf (row.byte), row.parity);
    }
}

TEST_F (KovraSetupTest, serial_shows_the_adapters_line_and_mode_read_only)
{
    Settings s;
    s.mode = 3;
    s.baudRate = 57600;
    // 0x2B splits into 0x03 for 8 bits, no 0x04, so one stop bit, and 0x28 for mark parity, which
    // are the three texts expected below.
    s.parameters = 0x2B;
    auto& device = discover (s);
    auto& t = *opened (device, 2).XgetSerialScreen();
    EXPECT_TRUE (t.XareSectionsShown());
    EXPECT_EQ (t.getHeight(), 420);
    EXPECT_EQ (t.XgetModeBox().getText(), "Controlling equipment with RS232/RS485");
    EXPECT_EQ (t.XgetBaudBox().getText(), "57600");
    EXPECT_EQ (t.XgetDataBox().getText(), "8 bits");
    EXPECT_EQ (t.XgetStopBox().getText(), "1 stop bit");
    EXPECT_EQ (t.XgetParityBox().getText(), "Mark");
    EXPECT_EQ (t.XgetModeText(), text (205));
    EXPECT_FALSE (t.XisTargetShown());
    EXPECT_EQ (t.XgetTargetIPEditor().getParentComponent(), nullptr);
    // The buttons stand 20 below this value, here at 285. Showing the target section moves it from
    // 265 to 355, so the row of buttons goes down by 90.
    EXPECT_EQ (t.XgetButtonRowTop(), 265);
    EXPECT_EQ (t.XgetModifyButton().getBounds(), juce::Rectangle<int> ((576 - 150) / 2, 285, 150, 25));
    EXPECT_TRUE (t.XgetModifyButton().isEnabled());
    for (auto* box : { &t.XgetModeBox(), &t.XgetBaudBox(), &t.XgetDataBox(), &t.XgetStopBox(), &t.XgetParityBox() })
    {
        EXPECT_FALSE (box->isEnabled());
        EXPECT_EQ (box->findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xffaaaaaa));
    }
    EXPECT_EQ (t.XgetBaudBox().getBounds(), juce::Rectangle<int> (195, 145, 576 - 265, 20));
    EXPECT_EQ (t.XgetParityBox().getBounds(), juce::Rectangle<int> (195, 220, 576 - 265, 20));

    // The TCP mode: the target section and its values.
    s.mode = 1;
    s.targetIP = { 10, 0, 0, 7 };
    s.targetPort = 502;
    // New settings in the fake adapter reach the screen in two steps: another discovery brings
    // them to the device, and opening again binds the tab so that it reads them.
    adapter.setSettings (s);
    discover();
    opened (device);
    EXPECT_EQ (t.XgetModeBox().getText(), "Controlling ethernet equipment through TCP");
    EXPECT_EQ (t.XgetModeText(), text (206));
    EXPECT_TRUE (t.XisTargetShown());
    EXPECT_EQ (t.XgetTargetIPEditor().getText(), "10.0.0.7");
    EXPECT_EQ (t.XgetTargetPortEditor().getText(), "502");
    EXPECT_FALSE (t.XgetTargetIPEditor().isEnabled());
    EXPECT_EQ (t.XgetTargetPortEditor().getBounds(), juce::Rectangle<int> (195, 310, 576 - 265, 20));
    EXPECT_EQ (t.XgetButtonRowTop(), 355);

    // Offline at binding: "Modify Config" disabled. Without a device: 165 high.
    device.XgetProxy()->XsetOnlineFlag (false);
    opened (device);
    EXPECT_FALSE (t.XgetModifyButton().isEnabled());
    // Unbinding takes the sections out of the component tree and shrinks the tab from 420 to 165.
    t.XsetPhysicalDevice (nullptr);
    EXPECT_EQ (t.getHeight(), 165);
    EXPECT_EQ (t.XgetModeBox().getParentComponent(), nullptr);
}

// The mode list decides the layout during editing: choosing TCP adds the target section and moves
// the buttons down, and choosing RS232/RS485 undoes both.
TEST_F (KovraSetupTest, serial_editing_the_tcp_mode_shows_the_target_and_moves_the_buttons)
{
    Settings s;
    s.mode = 3;
    auto& device = discover (s);
    auto& t = *opened (device, 2).XgetSerialScreen();
    press (t.XgetModifyButton());
    EXPECT_TRUE (t.XisEditing());
    EXPECT_EQ (t.XgetModifyButton().getParentComponent(), nullptr);
    EXPECT_FALSE (t.XgetModifyButton().isEnabled());
    EXPECT_TRUE (t.XgetModeBox().isEnabled());
    EXPECT_EQ (t.XgetModeBox().findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xffededed));
    EXPECT_EQ (t.XgetApplyButton().getBounds(), juce::Rectangle<int> (288 - 130, 285, 80, 25));
    EXPECT_EQ (t.XgetCancelButton().getBounds(), juce::Rectangle<int> (288 + 50, 285, 80, 25));

    // The synchronous notification runs the list's change handling before the call returns, so the
    // layout can be checked on the next line without running the message loop.
    t.XgetModeBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (t.XisTargetShown());
    EXPECT_EQ (t.XgetModeText(), text (206));
    EXPECT_TRUE (t.XgetTargetIPEditor().isEnabled());
    EXPECT_EQ (t.XgetButtonRowTop(), 355);
    EXPECT_EQ (t.XgetApplyButton().getY(), 375);
    t.XgetModeBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_FALSE (t.XisTargetShown());
    EXPECT_EQ (t.XgetApplyButton().getY(), 285);

    // Cancel: read-only with the adapter's values.
    t.XgetModeBox().setSelectedId (2, juce::sendNotificationSync);
    t.XgetBaudBox().setSelectedId (1201, juce::sendNotificationSync);
    press (t.XgetCancelButton());
    EXPECT_FALSE (t.XisEditing());
    EXPECT_FALSE (t.XisTargetShown());
    // The test sets just the mode, so this is the rate the fake adapter starts with. It must
    // replace the 1200 baud chosen before "Cancel".
    EXPECT_EQ (t.XgetBaudBox().getText(), "115200");
    EXPECT_FALSE (t.XgetBaudBox().isEnabled());

    // A tab switch drops the edits.
    press (t.XgetModifyButton());
    t.XgetModeBox().setSelectedId (2, juce::sendNotificationSync);
    // Going to General and back unbinds and rebinds the tab. The TCP choice was not applied, so
    // the list must return to id 4, the adapter's mode 3.
    opened (device, 0);
    opened (device, 2);
    EXPECT_FALSE (t.XisEditing());
    EXPECT_FALSE (t.XisTargetShown());
    EXPECT_EQ (t.XgetModeBox().getSelectedId(), 4);
}

TEST_F (KovraSetupTest, serial_apply_sends_the_line_and_target_where_the_adapter_reads_them)
{
    Settings s;
    // Starts in TCP mode, so the first "Apply" is a change away from it and has a target to clear.
    s.mode = 1;
    auto& device = discover (s);
    auto& t = *opened (device, 2).XgetSerialScreen();

    // 7 bits, 2 stop bits, even, 19200 baud, RS232/RS485: target 0.0.0.0:0 whatever the fields held.
    press (t.XgetModifyButton());
    t.XgetModeBox().setSelectedId (4, juce::sendNotificationSync);
    t.XgetBaudBox().setSelectedId (19201, juce::sendNotificationSync);
    t.XgetDataBox().setSelectedId (3, juce::sendNotificationSync);
    t.XgetStopBox().setSelectedId (5, juce::sendNotificationSync);
    t.XgetParityBox().setSelectedId (25, juce::sendNotificationSync);
    // The mode is already RS232/RS485 at this point, so the section is hidden, but its editors
    // still accept text. "Apply" must go by the mode and send an empty target, not this leftover
    // input.
    t.XgetTargetIPEditor().setText ("10.0.0.5", false);
    t.XgetTargetPortEditor().setText ("9000", false);
    boxes.clear();
    press (t.XgetApplyButton());
    EXPECT_EQ (boxes, (std::vector<std::string> { text (54).toStdString() }));
    EXPECT_FALSE (t.XisEditing());
    sent (1);
    auto took = adapter.settings();
    // The ids turn back into adapter values by taking off one: 4 gives mode 3, 19201 gives 19200
    // baud, and the line ids 3, 5 and 25 give 2 + 4 + 24 = 0x1E.
    EXPECT_EQ (took.mode, 3);
    EXPECT_EQ (took.baudRate, 19200u);
    EXPECT_EQ (took.parameters, 0x1E);
    EXPECT_EQ (dotted (took.targetIP), "0.0.0.0");
    EXPECT_EQ (took.targetPort, 0);
    // The rest of the record travels unchanged.
    EXPECT_EQ (dotted (took.ip), "192.168.1.50");
    EXPECT_EQ (took.port, 5000);
    EXPECT_EQ (dotted (took.mask), "255.255.255.0");
    EXPECT_EQ (took.id, 0x0102);

    // The TCP mode with a target: 8N1 and 115200.
    opened (device);
    press (t.XgetModifyButton());
    t.XgetModeBox().setSelectedId (2, juce::sendNotificationSync);
    t.XgetBaudBox().setSelectedId (115201, juce::sendNotificationSync);
    t.XgetDataBox().setSelectedId (4, juce::sendNotificationSync);
    t.XgetStopBox().setSelectedId (1, juce::sendNotificationSync);
    t.XgetParityBox().setSelectedId (1, juce::sendNotificationSync);
    t.XgetTargetIPEditor().setText ("172.16.5.9", false);
    t.XgetTargetPortEditor().setText ("65535", false);
    press (t.XgetApplyButton());
    // The count runs over the whole test, so this is the second configuration and not two more.
    sent (2);
    took = adapter.settings();
    EXPECT_EQ (took.mode, 1);
    EXPECT_EQ (took.baudRate, 115200u);
    // 8N1 has the ids 4, 1 and 1, and 3 + 0 + 0 leaves just the data size bits.
    EXPECT_EQ (took.parameters, 3);
    EXPECT_EQ (dotted (took.targetIP), "172.16.5.9");
    EXPECT_EQ (took.targetPort, 65535);

    // No worker: 55 and the adapter's values again.
    opened (device);
    {
        // Lives until the closing brace, so "Apply" is pressed while no worker can be had, and the
        // pool can be drained normally afterwards.
        morixtest::ScopedProcessorRefusal refusal;
        press (t.XgetModifyButton());
        t.XgetBaudBox().setSelectedId (601, juce::sendNotificationSync);
        boxes.clear();
        press (t.XgetApplyButton());
    }
    EXPECT_EQ (boxes, (std::vector<std::string> { text (55).toStdString() }));
    // Back to the rate the adapter took with the second "Apply"; the 600 baud chosen under the
    // refusal is dropped.
    EXPECT_EQ (t.XgetBaudBox().getText(), "115200");
    EXPECT_FALSE (t.XisEditing());
    EXPECT_TRUE (morixtest::drainProxyPool());
    EXPECT_EQ (adapter.configurationsTaken(), 2);
}

TEST_F (KovraSetupTest, serial_a_refused_target_ends_editing_and_sends_nothing)
{
    Settings s;
    s.mode = 1;
    s.targetIP = { 10, 0, 0, 7 };
    s.targetPort = 502;
    auto& device = discover (s);
    auto& t = *opened (device, 2).XgetSerialScreen();
    const auto w = text (53).toStdString();
    const auto p = text (143).toStdString();
    const struct
    {
        const char *ip, *port;
        std::string box;
        const char *shownIP, *shownPort;
    } rows[] = {
        { "10.0.0", "9000", w, "10.0.0.7", "9000" },
        { "", "9000", w, "10.0.0.7", "9000" },
        { "10.0.0.9", "70000", p, "10.0.0.9", "502" },
        { "10.0.0.9", "0", p, "10.0.0.9", "502" },
        { "10.0.0.9", "", p, "10.0.0.9", "502" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.ip) + ":" + row.port);
        press (t.XgetModifyButton());
        t.XgetTargetIPEditor().setText (row.ip, false);
        t.XgetTargetPortEditor().setText (row.port, false);
        boxes.clear();
        press (t.XgetApplyButton());
        EXPECT_EQ (boxes, (std::vector<std::string> { row.box }));
        EXPECT_EQ (t.XgetTargetIPEditor().getText(), row.shownIP);
        EXPECT_EQ (t.XgetTargetPortEditor().getText(), row.shownPort);
        EXPECT_FALSE (t.XisEditing());
        EXPECT_FALSE (t.XgetTargetIPEditor().isEnabled());
        // "Modify" is back in the tree after a refusal, which the next row relies on to start
        // editing again.
        EXPECT_EQ (t.XgetModifyButton().getParentComponent(), &t);
    }

    // Return checks the one field; the port is not stored by it.
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        opened (device);
        boxes.clear();
        press (t.XgetModifyButton());
        ASSERT_TRUE (window->focus (t.XgetTargetPortEditor()));
        t.XgetTargetPortEditor().setText ("65536", false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (boxes, (std::vector<std::string> { p }));
        EXPECT_EQ (t.XgetTargetPortEditor().getText(), "502");
        t.XgetTargetPortEditor().setText ("7000", false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        // 7000 is a valid port and Return accepts it, yet the working value stays 502, so typing
        // and Return alone do not change what the screen holds for sending.
        EXPECT_EQ (t.XgetWorkingTargetPort(), 502);
        ASSERT_TRUE (window->focus (t.XgetTargetIPEditor()));
        t.XgetTargetIPEditor().setText ("1.2.3.x", false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        // The list was not cleared since the refused port, so two entries also prove that the
        // valid 7000 raised no box.
        EXPECT_EQ (boxes.size(), 2u);
        EXPECT_EQ (boxes.back(), w);
        EXPECT_EQ (t.XgetTargetIPEditor().getText(), "10.0.0.7");
        EXPECT_TRUE (t.XisEditing());
        window->unfocus();
        press (t.XgetCancelButton());
    });
    EXPECT_TRUE (steady);
    // Gives a send that should not exist time to reach the fake adapter; otherwise the zero below
    // could merely mean that it was still under way.
    EXPECT_TRUE (morixtest::drainProxyPool());
    morixtest::runMessageLoopFor (50);
    EXPECT_EQ (adapter.configurationsTaken(), 0);
}

TEST_F (KovraSetupTest, serial_values_no_entry_lists_show_empty_and_are_kept_by_apply)
{
    // 4800 baud, mode 2 and a parity pattern (0x10) none of the entries has.
    Settings s;
    s.mode = 2;
    s.baudRate = 4800;
    // The byte is 0x16: 0x02 is 7 bits and 0x04 is 2 stop bits, which have entries, while the
    // parity bits 0x10 match none of 0x00, 0x08, 0x18, 0x28 and 0x38.
    s.parameters = 0x10 | 0x04 | 0x02;
    auto& device = discover (s);
    auto& t = *opened (device, 2).XgetSerialScreen();
    // Id 0 is how juce::ComboBox reports an empty selection: neither 4800 baud, which would need
    // id 4801, nor mode 2, which would need id 3, is in its list.
    EXPECT_EQ (t.XgetBaudBox().getSelectedId(), 0);
    EXPECT_EQ (t.XgetModeBox().getSelectedId(), 0);
    EXPECT_EQ (t.XgetParityBox().getSelectedId(), 0);
    EXPECT_EQ (t.XgetModeText(), "");
    EXPECT_EQ (t.XgetDataBox().getText(), "7 bits");
    EXPECT_EQ (t.XgetStopBox().getText(), "2 stop bits");

    // Only the data size changes: the rest keeps the adapter's values.
    press (t.XgetModifyButton());
    t.XgetDataBox().setSelectedId (4, juce::sendNotificationSync);
    press (t.XgetApplyButton());
    sent (1);
    const auto took = adapter.settings();
    EXPECT_EQ (took.mode, 2);
    EXPECT_EQ (took.baudRate, 4800u);
    // The result is 0x17: the two data bits go from 2 to 3 and the rest stays. An empty list has
    // to mean "keep the adapter's bits", since taking one off its id 0 would give -1 and spoil the
    // byte.
    EXPECT_EQ (took.parameters, 0x10 | 0x04 | 0x03);
}

TEST_F (KovraSetupTest, screenshot_of_the_serial_tab)
{
    Settings s;
    // The TCP mode is needed for the picture: the third title at 265 and the captions at 285 and
    // 310 belong to the target section, which the other mode does not show.
    s.mode = 1;
    auto& device = discover (s);
    auto& d = opened (device, 2);
    saveScreenshot (window->snapshot(), "kovra_setup_serial");
    auto* t = d.XgetSerialScreen();
    const auto image = t->createComponentSnapshot (t->getLocalBounds());
    // The three titles, the captions and the mode's explanation.
    for (int top : { 10, 125, 265 })
        EXPECT_TRUE (hasInk (image, { 55, top + 2, 150, 15 })) << top;
    // The captions share their y with the fields beside them, for example 145 for the baud rate,
    // 220 for parity and 310 for the target port.
    for (int y : { 145, 170, 195, 220, 285, 310 })
        EXPECT_TRUE (hasInk (image, { 75, y, 110, 20 })) << y;
    EXPECT_TRUE (hasInk (image, { 195, 55, 300, 15 }));
    press (d.XgetDoneButton());
}

} // namespace kovradevicesetupserialscreentest
