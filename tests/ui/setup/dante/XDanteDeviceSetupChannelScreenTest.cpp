// The "Dante Channel Setup" tab: the rows of both sides, edits handed to the
// device, the mute buttons, the device's channel reports, and counts past
// the tables' 128 entries.
#include "DanteSetupFixture.h"
#include "support/LogFileCapture.h"
#include "ui/setup/dante/XDanteDeviceSetupChannelScreen.h"

using namespace dantesetup;
using CS = XDanteDeviceSetupChannelScreen;

namespace
{
    // Drives the channel tab through a device double that records each request as text, so a test
    // reads the request list for what was asked and the widgets for what is shown. The channel
    // data go into the proxy before channels binds the tab to the device, since the rows are
    // filled at that point. Data changed later appear only once a report reaches the tab, either
    // through its own handlers or through the record it listens to. Bad indexes leave the widgets
    // and requests alone and are found with errorsWith in the captured log.
    class DanteChannelTest : public DanteSetupTest
    {
    protected:
        CS& channels (DanteDevice& dante) { return danteTab<CS> (*dante.device, XDanteSetupDialogBase::XDANTE_CHANNEL); }

        // 16 receive and 8 transmit channels (or as many as given) with
        // names, labels and mute states.
        static std::unique_ptr<DanteDevice> sixteenByEight (int transmit = 8)
        {
            // The count is swapped in by matching the exact attribute text of danteRecordText. If
            // that text changes there, replace finds nothing and the record silently keeps its own
            // count.
            auto dante = danteDevice (danteRecordText().replace ("DANTE_NUM_OUT=\"8\"", "DANTE_NUM_OUT=\"" + juce::String (transmit) + "\""));
            for (int i = 0; i < 16; ++i)
                dante->proxy->setReceive (i, "rx" + juce::String (i + 1), "", 48000, false);
            // Only the first eight transmit channels get data, even when the count is 128. Channel
            // 2 alone is muted, which the mute tests rely on.
            for (int i = 0; i < 8; ++i)
                dante->proxy->setTransmit (i, "tx" + juce::String (i + 1), "label" + juce::String (i + 1), 48000, true, i == 2);
            return dante;
        }

        // Walks the whole table rather than the shown count, so a box left visible past the last
        // channel is counted too. isVisible reads the box's own flag and ignores its parents.
        static int visibleBoxes (CS& c, bool receive)
        {
            int n = 0;
            for (int i = 0; i < CS::XMAX_CHANNELS; ++i)
                n += (receive ? c.XgetReceiveNameBox (i) : c.XgetTransmitLabelBox (i)).XgetComponent()->isVisible() ? 1 : 0;
            return n;
        }

        // Types into a box and commits with Return, as the user does.
        void commit (XStringInputTextBox& box, const juce::String& text)
        {
            // A failed ASSERT_TRUE leaves only this function, which must therefore return void;
            // the calling test goes on. Selecting all and deleting first makes the typed text
            // replace the old one, and with an empty text it is the deletion alone that Return
            // commits.
            auto& editor = box.XgetEditor();
            ASSERT_TRUE (window->focus (editor));
            editor.selectAll();
            window->pressAndSettle (juce::KeyPress (juce::KeyPress::backspaceKey));
            if (text.isNotEmpty())
                window->typeAndSettle (text);
            window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        }

        // The level-1 lines logged so far that hold the text.
        std::vector<std::string> errorsWith (const std::string& part) const
        {
            std::vector<std::string> lines;
            // rfind with position 0 is a starts-with test. The prefix "ERROR|" is six characters
            // long, so substr (6) leaves just the message.
            for (const auto& line : log.levelAndTextLines (true))
                if (line.rfind ("ERROR|", 0) == 0 && line.find (part) != std::string::npos)
                    lines.push_back (line.substr (6));
            return lines;
        }

        // Built with the fixture, so it exists before a test body binds the tab. GoogleTest makes
        // a new fixture object for each test, which gives each its own capture.
        morixtest::LogFileCapture log { 4 };
    };
}

TEST_F (DanteChannelTest, SixteenReceiveAndEightTransmitChannelsGiveTheirRows)
{
    auto dante = sixteenByEight();
    auto& c = channels (*dante);
    EXPECT_EQ (c.XgetShownReceiveCount(), 16);
    EXPECT_EQ (c.XgetShownTransmitCount(), 8);
    // The longer side sets the height: 16 receive rows give 16 * 23 + 115 = 483, although there
    // are only 8 transmit rows.
    EXPECT_EQ (c.getHeight(), 16 * 23 + 115);
    EXPECT_EQ (visibleBoxes (c, true), 16);
    EXPECT_EQ (visibleBoxes (c, false), 8);
    // Captions count from 1 while channels count from 0, so "Input 1" stands beside channel 0.
    juce::StringArray inputs, outputs;
    for (int i = 1; i <= 16; ++i)
        inputs.add ("Input " + juce::String (i));
    for (int i = 1; i <= 8; ++i)
        outputs.add ("Output " + juce::String (i));
    EXPECT_EQ (c.XgetRowCaptions (true), inputs);
    EXPECT_EQ (c.XgetRowCaptions (false), outputs);

    EXPECT_EQ (c.XgetReceiveNameBox (15).XgetEditor().getText(), "rx16");
    EXPECT_EQ (c.XgetTransmitNameLabel (7).getText(), "tx8");
    EXPECT_EQ (c.XgetTransmitLabelBox (7).XgetEditor().getText(), "label8");
    // Channel 2 is the muted one and carries text 289; channel 3 is not muted and carries 288.
    EXPECT_EQ (c.XgetMuteButton (2).getButtonText(), XgetUIText (289));
    EXPECT_EQ (c.XgetMuteButton (3).getButtonText(), XgetUIText (288));
    EXPECT_TRUE (c.XgetMuteAllButton().isVisible());
    EXPECT_TRUE (c.XgetUnmuteAllButton().isVisible());
    // Index 8 is the first past the eight channels: the button exists in the table but stays
    // hidden.
    EXPECT_FALSE (c.XgetMuteButton (8).isVisible());

    // Layout: rows from y 95, 23 apart; receive 40 percent of the width.
    const int w = c.getWidth();
    // Row 1 starts at 95 + 23 = 118. The 40 percent is cut to a whole number before 120 is taken
    // off, so a width of 601 gives 240 - 120 = 120.
    EXPECT_EQ (c.XgetReceiveNameBox (1).XgetComponent()->getBounds(), juce::Rectangle<int> (90, 118, (int) (0.4 * w) - 120, 20));
    EXPECT_EQ (c.XgetMuteButton (0).getBounds(), juce::Rectangle<int> (w - 60, 95, 40, 20));
    EXPECT_EQ (c.XgetMuteAllButton().getBounds(), juce::Rectangle<int> (w - 120, 30, 100, 20));
    EXPECT_EQ (c.XgetUnmuteAllButton().getBounds(), juce::Rectangle<int> (w - 120, 50, 100, 20));
    const auto image = c.createComponentSnapshot (c.getLocalBounds());
    EXPECT_TRUE (setuptest::hasInk (image, { 25, 95 + 15 * 23, 60, 20 })) << "Input 16";
    // A seventeenth row would span y 463 to 483, still inside the 483 high image, so the missing
    // ink shows that no row is drawn there and not that the picture ended.
    EXPECT_FALSE (setuptest::hasInk (image, { 25, 95 + 16 * 23, 60, 20 })) << "no Input 17";
    morixtest::saveScreenshot (window->snapshot(), "dante_channel_tab");

    // A device without transmit channels hides both mute-all buttons.
    auto bare = danteDevice (danteRecordText().replace ("DANTE_NUM_OUT=\"8\"", "DANTE_NUM_OUT=\"0\""));
    auto& b = channels (*bare);
    EXPECT_EQ (b.XgetShownTransmitCount(), 0);
    EXPECT_FALSE (b.XgetMuteAllButton().isVisible());
    EXPECT_FALSE (b.XgetUnmuteAllButton().isVisible());
    EXPECT_EQ (visibleBoxes (b, false), 0);
    // The 16 receive rows alone keep the height at 483.
    EXPECT_EQ (b.getHeight(), 16 * 23 + 115);
}

TEST_F (DanteChannelTest, CommittedEditsAreHandedToTheirChannelsAsTyped)
{
    auto dante = sixteenByEight();
    auto& c = channels (*dante);
    commit (c.XgetReceiveNameBox (4), "Vocal Mic");
    commit (c.XgetTransmitLabelBox (6), "");
    commit (c.XgetTransmitLabelBox (0), "Main L");
    // The list keeps the order of the commits and the zero-based channel of each box. The emptied
    // label is still handed on, hence the trailing space in "transmit label 6 ".
    EXPECT_EQ (dante->device->requests,
               (std::vector<std::string> { "receive name 4 Vocal Mic", "transmit label 6 ", "transmit label 0 Main L" }));
    // The boxes show what the device reports, not what was requested: a report brings the device's text back.
    c.XdanteConnectionInputModifiedHandler (0, c.XgetDevice(), 4);
    // The double records the request without changing the proxy, so channel 4 still reports the
    // name it was set up with.
    EXPECT_EQ (c.XgetReceiveNameBox (4).XgetEditor().getText(), "rx5");

    // Property indexes outside both ranges are logged; nothing is asked.
    dante->device->requests.clear();
    // These sit just outside the valid ranges, 1001 to 1128 for receive names and 2001 to 2128 for
    // transmit labels. The channel is the index less the start of its range, so 1128 below gives
    // 1128 - 1001 = 127.
    for (int index : { 1000, 1129, 2000, 2129, 0 })
        c.XpropertyDataChangedHandler (index, "x");
    c.XpropertyDataChangedHandler (1128, "last");
    c.XpropertyDataChangedHandler (2128, "last");
    EXPECT_EQ (dante->device->requests, (std::vector<std::string> { "receive name 127 last", "transmit label 127 last" }));
    EXPECT_EQ (errorsWith ("XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler"),
               (std::vector<std::string> { "XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:1000",
                                           "XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:1129",
                                           "XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:2000",
                                           "XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:2129",
                                           "XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:0" }));
}

TEST_F (DanteChannelTest, TheMuteButtonsAskForEveryShownChannelOrTheOppositeOfOne)
{
    auto dante = sixteenByEight();
    auto& c = channels (*dante);
    press (c.XgetMuteAllButton());
    // Channel 2 is muted already but is asked for as well: the button goes through the shown
    // channels in order without looking at their state.
    std::vector<std::string> all;
    for (int i = 0; i < 8; ++i)
        all.push_back ("mute " + std::to_string (i));
    EXPECT_EQ (dante->device->requests, all);

    dante->device->requests.clear();
    press (c.XgetUnmuteAllButton());
    EXPECT_EQ (dante->device->requests.size(), 8u);
    EXPECT_EQ (dante->device->requests.front(), "unmute 0");
    EXPECT_EQ (dante->device->requests.back(), "unmute 7");

    dante->device->requests.clear();
    press (c.XgetMuteButton (2));   // muted
    press (c.XgetMuteButton (5));   // not muted
    EXPECT_EQ (dante->device->requests, (std::vector<std::string> { "unmute 2", "mute 5" }));
    // The texts wait for the device's report.
    EXPECT_EQ (c.XgetMuteButton (5).getButtonText(), XgetUIText (288));
}

TEST_F (DanteChannelTest, ChannelReportsUpdateOneRow)
{
    auto dante = sixteenByEight (128);
    auto& c = channels (*dante);
    // Kept in a pointer so that messages can still be sent to the record after the tab has
    // released it.
    auto* record = c.XgetDevice();
    dante->proxy->setReceive (3, "new rx", "", 48000, false);
    // Channel 127 is the last the table holds, and sixteenByEight gave it no data, so its texts
    // are set here.
    dante->proxy->setTransmit (127, "tx128", "label128", 48000, true, true);
    dante->proxy->setTransmit (1, "renamed", "relabelled", 48000, true, true);

    // Each row sends one report and then reads one widget. The name is read after kinds 7 and 12,
    // the label after 8 and 13, and the mute text after 9, 10 and 14. The rows for receive channel
    // 2 and transmit channel 0 report unchanged data and expect the old text.
    const struct
    {
        bool input;
        int kind, channel;
        // A function rather than a value, so the widget is read after the report and not while the
        // table is being built.
        std::function<std::string()> shown;
        std::string expected;
    } rows[] = {
        { true, 0, 3, [&] { return c.XgetReceiveNameBox (3).XgetEditor().getText().toStdString(); }, "new rx" },
        { true, 1, 2, [&] { return c.XgetReceiveNameBox (2).XgetEditor().getText().toStdString(); }, "rx3" },
        { false, 7, 1, [&] { return c.XgetTransmitNameLabel (1).getText().toStdString(); }, "renamed" },
        { false, 8, 1, [&] { return c.XgetTransmitLabelBox (1).XgetEditor().getText().toStdString(); }, "relabelled" },
        { false, 9, 1, [&] { return c.XgetMuteButton (1).getButtonText().toStdString(); }, XgetUIText (289).toStdString() },
        { false, 14, 127, [&] { return c.XgetMuteButton (127).getButtonText().toStdString(); }, XgetUIText (289).toStdString() },
        { false, 12, 127, [&] { return c.XgetTransmitNameLabel (127).getText().toStdString(); }, "tx128" },
        { false, 13, 127, [&] { return c.XgetTransmitLabelBox (127).XgetEditor().getText().toStdString(); }, "label128" },
        { false, 10, 0, [&] { return c.XgetMuteButton (0).getButtonText().toStdString(); }, XgetUIText (288).toStdString() },
    };
    for (const auto& row : rows)
    {
        // The record passes every report of its device on to the tab.
        if (row.input)
            c.XdanteConnectionInputModifiedHandler (row.kind, record, row.channel);
        else
            c.XdanteConnectionOutputModifiedHandler (row.kind, record, row.channel);
        EXPECT_EQ (row.shown(), row.expected) << row.kind << " " << row.channel;
    }
    // Only the reported row changed.
    EXPECT_EQ (c.XgetTransmitNameLabel (0).getText(), "tx1");
    EXPECT_EQ (c.XgetReceiveNameBox (4).XgetEditor().getText(), "rx5");

    // Channel numbers past 127 (and below 0) are logged for both directions and change nothing.
    c.XdanteConnectionOutputModifiedHandler (7, record, 128);
    c.XdanteConnectionInputModifiedHandler (0, record, 128);
    c.XdanteConnectionInputModifiedHandler (0, record, -1);
    // The handlers use the same wording for -1 as for 128, and the lines come in the order of the
    // calls above.
    EXPECT_EQ (errorsWith ("channel number too large"),
               (std::vector<std::string> { "XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler: channel number too large:128",
                                           "XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler: channel number too large:128",
                                           "XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler: channel number too large:-1" }));

    // Through the device: a proxy message about transmit channel 0's name.
    dante->proxy->setTransmit (0, "from device", "label1", 48000, true, false);
    // This enters through the record and not through the tab's handler, so it passes only if
    // binding made the tab a listener of the record.
    record->XdanteTransmitChannelNameChanged (false, 0, "from device");
    EXPECT_EQ (c.XgetTransmitNameLabel (0).getText(), "from device");

    // Released: reports no longer reach the tab.
    c.XreleaseDevice();
    dante->proxy->setTransmit (0, "after", "label1", 48000, true, false);
    record->XdanteTransmitChannelNameChanged (false, 0, "after");
    EXPECT_EQ (c.XgetTransmitNameLabel (0).getText(), "from device");
}

TEST_F (DanteChannelTest, CountsPastTheTablesShowTheirFirst128Channels)
{
    auto dante = sixteenByEight();
    // Set before the tab is bound, because it takes its row counts from the device at that point.
    dante->device->receive = 200;
    dante->device->transmit = 300;
    auto& c = channels (*dante);
    EXPECT_EQ (c.XgetShownReceiveCount(), 128);
    EXPECT_EQ (c.XgetShownTransmitCount(), 128);
    EXPECT_EQ (c.getHeight(), 128 * 23 + 115);
    EXPECT_EQ (visibleBoxes (c, true), 128);
    press (c.XgetMuteAllButton());
    EXPECT_EQ (dante->device->requests.size(), 128u);
    // The loop stops at the 128 shown rows and not at the device's 300 channels, so no request
    // names a channel past 127.
    EXPECT_EQ (dante->device->requests.back(), "mute 127");
}

TEST_F (DanteChannelTest, WithoutAMuteTableAMuteButtonTakesTheChannelsOwnAnswer)
{
    // A Dante device whose proxy is gone: no tables, every channel answers muted.
    auto bare = std::make_unique<SendingDanteDevice> (nullptr);
    bare->XobjectInitialize();
    bare->transmit = 4;
    auto& c = danteTab<CS> (*bare, XDanteSetupDialogBase::XDANTE_CHANNEL);
    // Stops the test here if the rows are missing, since pressing button 3 means something only
    // when four channels are shown.
    ASSERT_EQ (c.XgetShownTransmitCount(), 4);
    press (c.XgetMuteButton (3));
    // The channel answers muted, so its opposite, unmute, is asked for.
    EXPECT_EQ (bare->requests, (std::vector<std::string> { "unmute 3" }));
    // The dialog outlives this scope while the device ends with it, so the dialog must let go of
    // the device first.
    DD::XgetInstance()->XreleaseDialog();
}
