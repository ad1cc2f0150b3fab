// The "Amp Config" tab against an amplifier played by FakeDorvanDevice: the
// seventeen settings read and shown, the once-a-second read, the name edits
// and their check, the test buttons, tone and volume sent as frames, the
// state drawings.
#include "DraskFixture.h"
#include "ui/setup/XDeviceSetupPirelAmpScreen.h"

using namespace drasktest;
using A = XDeviceSetupPirelAmpScreen;

namespace
{
    // Every setting of the amplifier lies under this path on the device; the tests add only the
    // last segment.
    const std::string kAmp = "/CPU/PIREL-AMP/";
    // In the order of the name editors: 0 is the microphone and 1 to 4 are the channels, so one
    // index serves the editor, its buttons and the segment.
    const char* const kNameSegments[] { "MicName", "Ch1Name", "Ch2Name", "Ch3Name", "Ch4Name" };

    // Colours are judged by ranges because smoothed edges blend with what lies beneath. Only the
    // background is compared exactly, as nothing is drawn there.
    bool isGreen (juce::Colour c) { return c.getGreen() > 90 && c.getRed() < 90 && c.getBlue() < 90; }
    bool isRed (juce::Colour c) { return c.getRed() > 180 && c.getGreen() < 90 && c.getBlue() < 90; }
    bool isBackground (juce::Colour c) { return c == juce::Colour (A::XBACKGROUND); }
}

// Sets up the amplifier on the fake device and opens its tab with the periodic reads under the
// test's control. The usual order is settings first, then openAmp(), then timerCallback() followed
// by finishReads() for every further read; a setting changed on the fake shows on the screen only
// after such a pair.
class AmpScreenTest : public DraskTabTest
{
protected:
    // The amplifier's settings on the fake.
    void putSettings (const std::vector<std::pair<std::string, std::string>>& values)
    {
        for (auto& [segment, value] : values)
            fake.setValue (0, kAmp + segment, value);
    }

    // Supplies all seventeen settings: five names, the input state, four output states, four
    // channel tests, tone, volume and the speaker test. The outputs are 0 to 3 and only channel 2
    // is testing, so values assigned to the wrong channel show up.
    void putDefaults()
    {
        putSettings ({ { "MicName", "Lectern" }, { "Ch1Name", "Hall" }, { "Ch2Name", "Foyer" }, { "Ch3Name", "Bar" },
                       { "Ch4Name", "Patio" }, { "InStatus", "1" }, { "Out1Status", "0" }, { "Out2Status", "1" },
                       { "Out3Status", "2" }, { "Out4Status", "3" }, { "Ch1Test", "0" }, { "Ch2Test", "1" },
                       { "Ch3Test", "0" }, { "Ch4Test", "0" }, { "TestTone", "1" }, { "TestVol", "20" },
                       { "StartTest", "0" } });
    }

    // Opens the tab and waits for the reads that binding started. The settings must be on the fake
    // before this call, or the screen starts with whatever the fake holds. With online false the
    // proxy is offline and no read takes place.
    A& openAmp (bool online = true)
    {
        auto& d = open (makeDevice ("PIREL-AMP", online));
        EXPECT_EQ (d.getTabbedButtonBar().getTabNames()[3], "Amp Config");
        auto& a = static_cast<A&> (*d.XgetScreenOf (D::XAMP));
        // The ticks are the test's from here on.
        EXPECT_EQ (a.XgetTimerInterval(), 1000);
        // From here a read happens only when a test calls timerCallback(), which is what makes
        // exact frame counts possible.
        a.XstopTimer();
        finishReads();
        return a;
    }
};

TEST_F (AmpScreenTest, binding_reads_the_seventeen_segments_and_shows_them)
{
    putDefaults();
    // A position in the fake's list of received frames; the helpers that take it look only at what
    // came later.
    const auto before = frameCount();
    auto& a = openAmp();

    // Every read asks for all seventeen (the screen's own timer may have
    // read once more on a slow machine before the test took the ticks over).
    const int reads = readsOf (before, kAmp + "InStatus");
    // The number of reads is not fixed, so one segment's count serves as the measure and the other
    // sixteen have to equal it.
    EXPECT_GE (reads, 1);
    for (auto* s : { "Out1Status", "Out2Status", "Out3Status", "Out4Status", "Ch1Test", "Ch2Test", "Ch3Test",
                     "Ch4Test", "TestTone", "TestVol", "StartTest", "MicName", "Ch1Name", "Ch2Name", "Ch3Name", "Ch4Name" })
        EXPECT_EQ (readsOf (before, kAmp + s), reads) << s;
    // Opening the tab must not write anything to the device.
    EXPECT_TRUE (setsFrom (before).empty());

    const juce::String names[] { "Lectern", "Hall", "Foyer", "Bar", "Patio" };
    for (int i = 0; i < A::XNUM_NAMES; ++i)
    {
        EXPECT_EQ (a.XgetNameEditor (i).getText(), names[i]) << i;
        EXPECT_EQ (a.XgetSettings().names[(size_t) i], names[i]) << i;
        EXPECT_FALSE (a.XgetNameEditor (i).isEnabled()) << i;
        EXPECT_TRUE (a.XgetModifyButton (i).isVisible()) << i;
        EXPECT_FALSE (a.XgetApplyButton (i).isVisible()) << i;
    }
    const auto& s = a.XgetSettings();
    EXPECT_EQ (s.inputStatus, 1);
    EXPECT_EQ (s.outputStatus, (std::array<juce::int32, 4> { 0, 1, 2, 3 }));
    // The array counts channels from 0 while the test buttons count from 1: the 1 at index 1 is
    // channel 2, whose button reads "Testing" below.
    EXPECT_EQ (s.channelTest, (std::array<juce::int32, 4> { 0, 1, 0, 0 }));
    EXPECT_EQ (a.XgetTestButton (1).getButtonText(), "Test Tone");
    EXPECT_EQ (a.XgetTestButton (2).getButtonText(), "Testing");
    // An item's id is the tone value plus one, because JUCE keeps id 0 for "nothing selected". The
    // device's tone 1 therefore selects id 2.
    EXPECT_EQ (a.XgetToneComboBox().getSelectedId(), 2);
    EXPECT_EQ (a.XgetToneComboBox().getText(), "White Noise");
    EXPECT_EQ (a.XgetVolumeSlider().getValue(), 20.0);
    // The caption is the slider's value less 50: 20 gives -30dB.
    EXPECT_EQ (a.XgetVolumeText(), "-30dB");
    EXPECT_EQ (a.XgetSpeakerTestButton().getButtonText(), "Initiate Speaker Test");
    EXPECT_EQ (a.getHeight(), 500);
    EXPECT_EQ (a.XgetMicrophoneTop(), 10);
    EXPECT_EQ (a.XgetLoudspeakersTop(), 100);
    EXPECT_EQ (a.XgetSpeakerTestTop(), 430);
    // The record holds what was read.
    EXPECT_EQ (record().XgetAmpText (XDorvanDeviceID::XAMP_CHANNEL_4_NAME), "Patio");

    // The combo items, and the tone values the device may report.
    auto& box = a.XgetToneComboBox();
    ASSERT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemText (0), "Pink Noise");
    EXPECT_EQ (box.getItemText (1), "White Noise");
    EXPECT_EQ (box.getItemText (2), "1KHz");
    // Tones outside 0 to 2 must leave the box without a selection, id 0 and index -1, instead of
    // keeping the previous one.
    const struct { const char* tone; int id; } tones[] { { "0", 1 }, { "1", 2 }, { "2", 3 }, { "7", 0 }, { "-1", 0 } };
    for (auto& row : tones)
    {
        SCOPED_TRACE (row.tone);
        putSettings ({ { "TestTone", row.tone } });
        // One read carried out by hand: the call starts it on a worker, and finishReads() waits
        // until its values have reached the screen.
        a.timerCallback();
        finishReads();
        EXPECT_EQ (box.getSelectedId(), row.id);
        EXPECT_EQ (box.getSelectedItemIndex(), row.id - 1);
    }
}

TEST_F (AmpScreenTest, offline_binding_starts_the_timer_and_reads_once_online)
{
    putDefaults();
    const auto before = frameCount();
    // The interval is checked inside openAmp() for this case too, so the timer runs although the
    // device is offline; only the reads are left out.
    auto& a = openAmp (false);
    EXPECT_TRUE (framesFrom (before).empty());
    a.timerCallback();
    finishReads();
    EXPECT_TRUE (framesFrom (before).empty());
    EXPECT_EQ (a.XgetNameEditor (0).getText(), "");

    proxy->XsetOnlineFlag (true);
    a.timerCallback();
    finishReads();
    // Exactly one, counted from before the tab was opened: neither the offline binding nor the
    // offline tick may have asked for anything.
    EXPECT_EQ (readsOf (before, kAmp + "MicName"), 1);
    EXPECT_EQ (a.XgetNameEditor (0).getText(), "Lectern");

    // A tick of a screen that no longer shows stops the timer, and still reads.
    window->click (*D::XgetInstance()->getTabbedButtonBar().getTabButton (0));
    EXPECT_EQ (a.XgetTimerInterval(), 0);   // released
    // Binds the screen directly while another tab is in front, a state the dialog itself avoids by
    // releasing the tab on leaving it. This is how the tick meets a screen that does not show.
    a.XsetPhysicalDevice (device.get());
    EXPECT_EQ (a.XgetTimerInterval(), 1000);
    finishReads();
    // Counted after the binding's own read has ended, so the single read below belongs to the
    // tick.
    const auto hidden = frameCount();
    a.timerCallback();
    finishReads();
    // The tick turned the timer off but still carried out its read, as the next count shows.
    EXPECT_EQ (a.XgetTimerInterval(), 0);
    EXPECT_EQ (readsOf (hidden, kAmp + "MicName"), 1);
    // The dialog did not make this binding, so the test undoes it itself.
    a.XreleasePhysicalDevice();
}

TEST_F (AmpScreenTest, an_edit_stops_the_reads_and_modify_moves_it)
{
    putDefaults();
    auto& a = openAmp();
    click (a.XgetModifyButton (2));
    // The edit mode is the editor's index plus one, and 0 means that no name is being edited:
    // editor 2 gives 3.
    EXPECT_EQ (a.XgetEditMode(), 3);
    EXPECT_TRUE (a.XgetNameEditor (2).isEnabled());
    EXPECT_EQ (a.XgetNameEditor (2).findColour (juce::TextEditor::backgroundColourId), juce::Colour (A::XEDITABLE));
    EXPECT_EQ (a.XgetNameEditor (1).findColour (juce::TextEditor::backgroundColourId), juce::Colour (A::XREADONLY));
    EXPECT_TRUE (a.XgetApplyButton (2).isVisible());
    EXPECT_TRUE (a.XgetCancelButton (2).isVisible());
    EXPECT_FALSE (a.XgetModifyButton (2).isVisible());
    for (int i : { 0, 1, 3, 4 })
        EXPECT_TRUE (a.XgetModifyButton (i).isVisible()) << i;

    typeInto (a.XgetNameEditor (2), "Lobby");
    const auto before = frameCount();
    a.timerCallback();
    finishReads();
    // While a name is being edited a tick sends nothing at all. A read at this moment would put
    // the device's name over the typed text.
    EXPECT_TRUE (framesFrom (before).empty());
    EXPECT_EQ (a.XgetNameEditor (2).getText(), "Lobby");

    // Another "Modify" moves the edit; the first editor keeps what was typed.
    click (a.XgetModifyButton (0));
    EXPECT_EQ (a.XgetEditMode(), 1);
    EXPECT_FALSE (a.XgetNameEditor (2).isEnabled());
    EXPECT_EQ (a.XgetNameEditor (2).getText(), "Lobby");
    EXPECT_TRUE (a.XgetNameEditor (0).isEnabled());
    // Moving the edit to another name sends nothing either; "Lobby" stays on the screen only.
    EXPECT_TRUE (framesFrom (before).empty());

    // "Cancel" puts the stored name back; reads go on.
    click (a.XgetCancelButton (0));
    EXPECT_EQ (a.XgetEditMode(), 0);
    a.timerCallback();
    finishReads();
    // Counted from before the first tick of the edit, so the single read also shows that none was
    // made up come "Cancel".
    EXPECT_EQ (readsOf (before, kAmp + "Ch2Name"), 1);
    // "Cancel" was pressed for the microphone; it is the read that follows which replaces the
    // leftover "Lobby" in this other editor.
    EXPECT_EQ (a.XgetNameEditor (2).getText(), "Foyer");

    // Offline, the next state update abandons an edit.
    click (a.XgetModifyButton (4));
    proxy->XsetOnlineFlag (false);
    click (a.XgetTestButton (1));   // offline: nothing
    // Going offline does not end an edit by itself, and neither does a click that is ignored. Only
    // the state notification below does.
    EXPECT_EQ (a.XgetEditMode(), 5);
    a.XphysicalDeviceStateChanged (device.get());
    EXPECT_EQ (a.XgetEditMode(), 0);
}

TEST_F (AmpScreenTest, apply_sends_each_name_and_writes_the_record)
{
    putDefaults();
    auto& a = openAmp();
    // The record's identifiers in the order of the editors, so that index i means the same name
    // here and in kNameSegments.
    const int texts[] { XDorvanDeviceID::XAMP_MIC_NAME, XDorvanDeviceID::XAMP_CHANNEL_1_NAME, XDorvanDeviceID::XAMP_CHANNEL_2_NAME,
                        XDorvanDeviceID::XAMP_CHANNEL_3_NAME, XDorvanDeviceID::XAMP_CHANNEL_4_NAME };
    for (int i = 0; i < A::XNUM_NAMES; ++i)
    {
        SCOPED_TRACE (i);
        const juce::String name = "Zone " + juce::String (i);
        click (a.XgetModifyButton (i));
        typeInto (a.XgetNameEditor (i), name);
        const auto before = frameCount();
        click (a.XgetApplyButton (i));
        // The whole list is compared, so each "Apply" must send exactly one frame and only for its
        // own segment.
        EXPECT_EQ (setsFrom (before), (std::vector<std::string> { setStr (kAmp + kNameSegments[i], name.toStdString()) }));
        // The new name has to arrive in three places: on the device, in the record and in the
        // screen's settings. One left behind would bring the old name back later.
        EXPECT_EQ (fake.value (0, kAmp + kNameSegments[i]), name.toStdString());
        EXPECT_EQ (record().XgetAmpText (texts[i]), name);
        EXPECT_EQ (a.XgetSettings().names[(size_t) i], name);
        EXPECT_EQ (a.XgetEditMode(), 0);
        EXPECT_FALSE (a.XgetNameEditor (i).isEnabled());
        EXPECT_TRUE (boxes.empty());
    }
    // Read back from the device.
    fake.setValue (0, kAmp + "Ch4Name", "Terrace");
    // Reads are possible again once "Apply" has ended the edit, so a name changed on the device
    // appears with the next tick.
    a.timerCallback();
    finishReads();
    EXPECT_EQ (a.XgetNameEditor (4).getText(), "Terrace");
}

TEST_F (AmpScreenTest, the_name_check_refuses_empty_and_long_names)
{
    putDefaults();
    auto& a = openAmp();
    // The two lengths on either side of the limit: 33 characters are refused and 32 are accepted.
    const juce::String long33 = juce::String::repeatedString ("x", 33);
    const juce::String long32 = juce::String::repeatedString ("y", 32);

    // Return with 33 characters in the microphone editor.
    click (a.XgetModifyButton (0));
    typeInto (a.XgetNameEditor (0), long33);
    key (juce::KeyPress::returnKey);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], ("Mic " + XgetMessageText (491)).toStdString());
    // The message text itself starts with a full stop, and the prefix ends with a space, which
    // gives "Mic .name". The literal pins down the wording that the line above takes from the
    // message table.
    EXPECT_EQ (boxes[0], "Mic .name cannot be more than 32 characters");
    EXPECT_EQ (a.XgetNameEditor (0).getText(), "Lectern");
    // A refused name puts the stored text back but does not end the edit, so the user can try
    // again at once.
    EXPECT_EQ (a.XgetEditMode(), 1);

    // 32 pass; Escape keeps the typed text and the edit.
    boxes.clear();
    typeInto (a.XgetNameEditor (0), long32);
    key (juce::KeyPress::returnKey);
    // Escape runs the same check as Return, and with an acceptable name it changes nothing.
    key (juce::KeyPress::escapeKey);
    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (a.XgetNameEditor (0).getText(), long32);
    EXPECT_EQ (a.XgetEditMode(), 1);
    click (a.XgetCancelButton (0));
    EXPECT_EQ (a.XgetNameEditor (0).getText(), "Lectern");

    // Each channel's prefix; empty names, with Escape and with focus loss.
    for (int c = 1; c <= 4; ++c)
    {
        SCOPED_TRACE (c);
        boxes.clear();
        click (a.XgetModifyButton (c));
        typeInto (a.XgetNameEditor (c), {});
        // Alternates the two ways of triggering the check: channels 2 and 4 use Escape, channels 1
        // and 3 lose the focus.
        if (c % 2 == 0)
            key (juce::KeyPress::escapeKey);
        else
            window->unfocus();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0], ("Channel " + juce::String (c) + " " + XgetMessageText (490)).toStdString());
        EXPECT_EQ (a.XgetNameEditor (c).getText(), a.XgetSettings().names[(size_t) c]);
        // Ends the edit that the refusal left open, so that the next channel starts from edit mode
        // 0.
        click (a.XgetCancelButton (c));
    }

    // "Apply" checks too: a refused name is not sent, the edit stays.
    boxes.clear();
    click (a.XgetModifyButton (3));
    typeInto (a.XgetNameEditor (3), long33);
    const auto before = frameCount();
    click (a.XgetApplyButton (3));
    // Exactly one box: the refusal must not be reported twice.
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0], ("Channel 3 " + XgetMessageText (491)).toStdString());
    EXPECT_TRUE (setsFrom (before).empty());
    EXPECT_EQ (a.XgetNameEditor (3).getText(), "Bar");
    EXPECT_EQ (a.XgetEditMode(), 4);
    // The fake and the record both still hold the old name, so the refusal came before anything
    // was stored.
    EXPECT_EQ (fake.value (0, kAmp + "Ch3Name"), "Bar");
    EXPECT_EQ (record().XgetAmpText (XDorvanDeviceID::XAMP_CHANNEL_3_NAME), "Bar");
}

TEST_F (AmpScreenTest, test_buttons_and_the_speaker_test_send_their_state)
{
    putDefaults();
    auto& a = openAmp();
    auto before = frameCount();
    // Each click turns its channel's state round: channels 1, 3 and 4 go from 0 to 1, and channel
    // 2 from 1 to 0.
    for (int c = 1; c <= 4; ++c)
        click (a.XgetTestButton (c));
    // Channel 2 was testing: it stops.
    EXPECT_EQ (setsFrom (before), (std::vector<std::string> { set (kAmp + "Ch1Test", "1"), set (kAmp + "Ch2Test", "0"),
                                                              set (kAmp + "Ch3Test", "1"), set (kAmp + "Ch4Test", "1") }));
    // The labels have changed without a read in between, so the screen takes over the new state
    // when it sends it.
    EXPECT_EQ (a.XgetTestButton (1).getButtonText(), "Testing");
    EXPECT_EQ (a.XgetTestButton (2).getButtonText(), "Test Tone");
    EXPECT_EQ (fake.value (0, kAmp + "Ch4Test"), "1");
    EXPECT_EQ (record().XgetAmpReading (XDorvanDeviceID::XAMP_CHANNEL_1_TEST), 1);

    before = frameCount();
    click (a.XgetSpeakerTestButton());
    EXPECT_EQ (setsFrom (before), (std::vector<std::string> { set (kAmp + "StartTest", "1") }));
    EXPECT_EQ (a.XgetSpeakerTestButton().getButtonText(), "All Speakers Test in Progress");
    // The speaker test's own button stays enabled because it is also the way to stop the test.
    // Everything that could interfere, the channel tests, names, tone and volume, is locked
    // meanwhile.
    EXPECT_TRUE (a.XgetSpeakerTestButton().isEnabled());
    for (int c = 1; c <= 4; ++c)
        EXPECT_FALSE (a.XgetTestButton (c).isEnabled()) << c;
    for (int i = 0; i < A::XNUM_NAMES; ++i)
        EXPECT_FALSE (a.XgetModifyButton (i).isVisible()) << i;
    EXPECT_FALSE (a.XgetToneComboBox().isEnabled());
    EXPECT_FALSE (a.XgetVolumeSlider().isEnabled());
    // A disabled test button does not send.
    click (a.XgetTestButton (1));
    // Still the one StartTest frame counted before the click.
    EXPECT_EQ (setsFrom (before).size(), 1u);

    // The device reports the test running; a second click stops it.
    a.timerCallback();
    finishReads();
    // After a read the device's value agrees with what the click had set, so the second click
    // starts from a confirmed 1 and sends 0.
    EXPECT_EQ (a.XgetSettings().startTest, 1);
    before = frameCount();
    click (a.XgetSpeakerTestButton());
    EXPECT_EQ (setsFrom (before), (std::vector<std::string> { set (kAmp + "StartTest", "0") }));
    EXPECT_EQ (a.XgetSpeakerTestButton().getButtonText(), "Initiate Speaker Test");
    EXPECT_TRUE (a.XgetTestButton (1).isEnabled());

    // Offline, clicks do nothing.
    proxy->XsetOnlineFlag (false);
    before = frameCount();
    click (a.XgetSpeakerTestButton());
    click (a.XgetTestButton (3));
    click (a.XgetModifyButton (1));
    EXPECT_TRUE (framesFrom (before).empty());
    // A click that is ignored offline must not leave a changed state on the screen, or the screen
    // would disagree with the device.
    EXPECT_EQ (a.XgetSettings().startTest, 0);
    EXPECT_EQ (a.XgetEditMode(), 0);
}

namespace
{
    // A left-button drag through the window's peer, one move per point.
    void drag (morixtest::TestWindow& window, const std::vector<juce::Point<int>>& points)
    {
        auto* peer = window.getPeer();
        // Inside a helper this assertion ends only the helper; the calling test continues and
        // fails on its own expectations.
        ASSERT_NE (peer, nullptr);
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        // The time goes up by one with each event, so the events arrive in a strictly rising
        // order.
        auto t = juce::Time::currentTimeMillis();
        // An event without a button first places the pointer. The loop then sends the same point
        // again with the button down, and that is the press.
        peer->handleMouseEvent (mouse, points.front().toFloat(), {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, t++);
        for (auto& p : points)
        {
            peer->handleMouseEvent (mouse, p.toFloat(), down, juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, t++);
            // Lets the message loop handle each move before the next, so that neighbouring steps
            // are not merged and every value is sent.
            morixtest::settle();
        }
        // An event without a button at the last point is the release that ends the drag.
        peer->handleMouseEvent (mouse, points.back().toFloat(), {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, t++);
        morixtest::settle();
    }
}

TEST_F (AmpScreenTest, tone_picks_and_volume_steps_are_sent_one_message_each)
{
    putDefaults();
    auto& a = openAmp();
    auto before = frameCount();
    // Down from "White Noise", then up twice.
    ASSERT_TRUE (window->focus (a.XgetToneComboBox()));
    key (juce::KeyPress::downKey);
    key (juce::KeyPress::upKey);
    key (juce::KeyPress::upKey);
    // The picks start from tone 1: down gives 2, and the two steps up give 1 and 0. Each key press
    // sends its own frame.
    EXPECT_EQ (setsFrom (before), (std::vector<std::string> { set (kAmp + "TestTone", "2"), set (kAmp + "TestTone", "1"),
                                                              set (kAmp + "TestTone", "0") }));
    EXPECT_EQ (a.XgetSettings().testTone, 0);
    EXPECT_EQ (fake.value (0, kAmp + "TestTone"), "0");

    // A drag over the slider from 20 to 23: one message per step.
    auto& slider = a.XgetVolumeSlider();
    // Finds the window position at which the slider shows the value v, at half its height. The
    // slider is asked for it, so the test does not depend on the track's margins.
    auto at = [&] (double v) {
        return window->getLocalPoint (&slider, juce::Point<int> (juce::roundToInt (slider.getPositionOfValue (v)), slider.getHeight() / 2));
    };
    before = frameCount();
    // The press lands on 20, the value already set, and sends nothing; only the three changes that
    // follow appear as frames.
    drag (*window, { at (20), at (21), at (22), at (23) });
    EXPECT_EQ (setsFrom (before), (std::vector<std::string> { set (kAmp + "TestVol", "21"), set (kAmp + "TestVol", "22"),
                                                              set (kAmp + "TestVol", "23") }));
    EXPECT_EQ (a.XgetVolumeText(), "-27dB");
    EXPECT_EQ (record().XgetAmpReading (XDorvanDeviceID::XAMP_TEST_VOLUME), 23);
    // Both ends.
    const struct { double value; const char* sent; const char* text; } ends[] { { 0, "0", "-50dB" }, { 50, "50", "0dB" } };
    // The slider's limits and their captions: 0 - 50 gives -50dB and 50 - 50 gives 0dB. A single
    // click on the track is enough to jump there.
    for (auto& row : ends)
    {
        before = frameCount();
        window->clickAt (at (row.value));
        EXPECT_EQ (setsFrom (before), (std::vector<std::string> { set (kAmp + "TestVol", row.sent) }));
        EXPECT_EQ (a.XgetVolumeText(), row.text);
    }

    // Offline: the pick and the slider go back to the stored values, nothing sent.
    proxy->XsetOnlineFlag (false);
    before = frameCount();
    ASSERT_TRUE (window->focus (a.XgetToneComboBox()));
    key (juce::KeyPress::downKey);
    // The down key would have moved on to id 2, but offline the box returns to id 1, the stored
    // tone 0.
    EXPECT_EQ (a.XgetToneComboBox().getSelectedId(), 1);
    window->clickAt (at (10));
    // 50 is the last value sent while online, from the second of the two ends above.
    EXPECT_EQ (slider.getValue(), 50.0);
    EXPECT_EQ (a.XgetVolumeText(), "0dB");
    EXPECT_TRUE (framesFrom (before).empty());
}

TEST_F (AmpScreenTest, state_drawings_and_layout)
{
    // Each drawing at its place: the microphone's PoE state and the outputs.
    const struct
    {
        const char* state;
        // These flags describe the drawing of an output in this state; the microphone's drawing
        // follows its own rule inside the loop.
        bool ring, filled, red;
        const char* poe;   // the PoE caption, "" none
    } rows[] {
        { "0", true, false, false, "PoE Power off" },
        { "1", true, false, true, "PoE Active" },
        { "2", true, true, false, "" },
        { "3", true, true, false, "" },
        { "9", false, false, false, "" },
    };
    putDefaults();
    auto& a = openAmp();
    EXPECT_EQ (a.getHeight(), 500);
    // PoE active; outputs not connected, cable fault, connected "2", connected "1".
    saveScreenshot (window->snapshot(), "AmpConfigTab");
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.state);
        // The same state goes to the input and all four outputs, so one snapshot covers the five
        // drawings of a row.
        putSettings ({ { "InStatus", row.state }, { "Out1Status", row.state }, { "Out2Status", row.state },
                       { "Out3Status", row.state }, { "Out4Status", row.state } });
        a.timerCallback();
        finishReads();
        const auto image = window->snapshot();
        for (int index = 0; index <= 4; ++index)
        {
            SCOPED_TRACE (index);
            // Index 0 is the microphone's PoE state, and 1 to 4 are the outputs.
            const auto circle = a.XgetStateCircle (index);
            // Two pixels on the circle's middle line: one pixel in from the left edge lies on the
            // ring, three pixels in lies inside it. Together they tell a ring from a filled
            // circle.
            const auto ring = pixel (image, a, { circle.getX() + 1, circle.getCentreY() });
            const auto inner = pixel (image, a, { circle.getX() + 3, circle.getCentreY() });
            // The PoE state knows only 0 and 1; an output 1 is a red ring.
            const bool poe = index == 0;
            // For the microphone, state 0 is an empty green ring, 1 a filled green circle, and any
            // other value draws nothing. The same 1 on an output is an empty red ring, while 2 and
            // 3 are filled green ones.
            const bool drawn = poe ? (std::string (row.state) == "0" || std::string (row.state) == "1") : row.ring;
            const bool filled = poe ? std::string (row.state) == "1" : row.filled;
            const bool red = ! poe && row.red;
            // Where nothing is drawn, both pixels must show the plain background, which also
            // catches a drawing left over from the previous row's state.
            if (! drawn)
            {
                EXPECT_TRUE (isBackground (ring)) << ring.toDisplayString (true);
                EXPECT_TRUE (isBackground (inner)) << inner.toDisplayString (true);
                continue;
            }
            EXPECT_TRUE (red ? isRed (ring) : isGreen (ring)) << ring.toDisplayString (true);
            if (filled)
                EXPECT_TRUE (isGreen (inner)) << inner.toDisplayString (true);
            else
                EXPECT_TRUE (isBackground (inner)) << inner.toDisplayString (true);
        }
    }
    // Places of the widgets.
    EXPECT_EQ (a.XgetNameEditor (0).getBounds(), juce::Rectangle<int> (195, 30, 200, 20));
    EXPECT_EQ (a.XgetNameEditor (2).getBounds(), juce::Rectangle<int> (195, 175, 200, 20));
    // The two buttons can share one place because "Modify" is hidden during an edit and "Apply"
    // outside of it.
    EXPECT_EQ (a.XgetModifyButton (1).getBounds(), a.XgetApplyButton (1).getBounds());
    EXPECT_EQ (a.XgetCancelButton (1).getX(), 465);
    EXPECT_EQ (a.XgetTestButton (1).getBounds(), juce::Rectangle<int> (335, 145, 60, 20));
    EXPECT_EQ (a.XgetToneComboBox().getBounds().getWidth(), 200);
    // Centred on the tab's width, so its x is computed from the width and not given as a number.
    EXPECT_EQ (a.XgetSpeakerTestButton().getBounds(), juce::Rectangle<int> ((a.getWidth() - 120) / 2, 452, 120, 20));
    // The frames' left edges at x 50: the Loudspeakers and Speaker Test
    // frames, and nothing between the first two frames.
    const auto image = window->snapshot();
    EXPECT_FALSE (isBackground (pixel (image, a, { 50, 250 })));
    EXPECT_FALSE (isBackground (pixel (image, a, { 50, 470 })));
    EXPECT_TRUE (isBackground (pixel (image, a, { 50, 95 })));
    EXPECT_TRUE (isBackground (pixel (image, a, { 50, 425 })));
}

TEST_F (AmpScreenTest, clicks_while_a_read_runs_leave_the_device_and_the_screen_agreeing)
{
    // Each tick's read runs on a worker while the click writes the record
    // and sends on the message thread.
    putDefaults();
    auto& a = openAmp();
    // Six rounds go through channels 1, 2, 3, 4, 1, 2. Nothing waits between the tick and the
    // clicks, so a read may still bring old values while the clicks write new ones.
    for (int round = 0; round < 6; ++round)
    {
        a.timerCallback();
        click (a.XgetTestButton (1 + round % 4));
        click (a.XgetSpeakerTestButton());
    }
    finishReads();
    // One more read with no click beside it, so that the comparison is made when all is quiet.
    a.timerCallback();
    finishReads();
    // Screen and device are compared with each other and not with fixed values: a running speaker
    // test disables the channel buttons, so which clicks count depends on how the reads and clicks
    // interleave. Both sides are turned into strings because the fake stores text.
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ (juce::String (a.XgetSettings().channelTest[(size_t) c - 1]),
                   juce::String (fake.value (0, kAmp + "Ch" + std::to_string (c) + "Test"))) << c;
    EXPECT_EQ (juce::String (a.XgetSettings().startTest), juce::String (fake.value (0, kAmp + "StartTest")));
}
