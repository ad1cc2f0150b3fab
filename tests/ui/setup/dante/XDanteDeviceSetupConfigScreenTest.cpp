// The "Dante Config" tab: the sample-rate and encoding lists with their
// placeholders, the requests a choice makes, the preferred-master and
// latency toggles, their refresh on a detail notice, and the clock lines.
#include "DanteSetupFixture.h"
#include "ui/setup/dante/XDanteDeviceSetupConfigScreen.h"

using namespace dantesetup;
using C = XDanteDeviceSetupConfigScreen;

namespace
{
    // Sets up a Dante device through record attributes and the proxy's clock values, opens the
    // config tab on it, and compares the widgets with the state and the recorded requests with the
    // choices made. The state has to be in place before config binds the tab; a later change shows
    // after the record's refresh notice. Filling or refreshing the widgets must not send a
    // request, so several tests check that the list is still empty. Tests that loop over rows
    // destroy the dialogs at the end of each pass, while that row's device is still alive.
    class DanteConfigTest : public DanteSetupTest
    {
    protected:
        C& config (DanteDevice& dante) { return danteTab<C> (*dante.device, XDanteSetupDialogBase::XDANTE_CONFIG); }

        static std::unique_ptr<DanteDevice> device (const juce::String& extra)
        {
            // The base record has no rate, encoding or clock attributes, so a test that needs them
            // passes them here. The space keeps them apart from the last attribute of the base
            // text.
            return danteDevice (danteRecordText() + " " + extra);
        }

        // Text and id are joined, as in "48000#2", so one comparison covers the order, the wording
        // and the ids.
        static std::vector<std::string> items (juce::ComboBox& box)
        {
            std::vector<std::string> texts;
            for (int i = 0; i < box.getNumItems(); ++i)
                texts.push_back (box.getItemText (i).toStdString() + "#" + std::to_string (box.getItemId (i)));
            return texts;
        }

        // A choice as the combo's menu makes it.
        static void pick (juce::ComboBox& box, const juce::String& text)
        {
            for (int i = 0; i < box.getNumItems(); ++i)
                if (box.getItemText (i) == text)
                {
                    // The asynchronous notification arrives through the message loop, so the
                    // request exists only after settle has run.
                    box.setSelectedItemIndex (i, juce::sendNotificationAsync);
                    morixtest::settle();
                    return;
                }
            // Reached only when no item has the text. It marks the test as failed but does not
            // stop it.
            ADD_FAILURE() << "no item " << text;
        }

        // Returns the latency of the toggle that is on, or -1 when none is. The loop runs to the
        // end instead of stopping at the first hit, so a second toggle that is on is reported as a
        // failure.
        static int onToggle (C& c)
        {
            int on = -1;
            for (int i = 0; i < C::XNUM_LATENCIES; ++i)
                if (c.XgetLatencyToggle (i).getToggleState())
                {
                    EXPECT_EQ (on, -1) << "one toggle at a time";
                    on = C::XLATENCIES[i];
                }
            return on;
        }

        static std::vector<int> enabledToggles (C& c)
        {
            std::vector<int> enabled;
            for (int i = 0; i < C::XNUM_LATENCIES; ++i)
                if (c.XgetLatencyToggle (i).isEnabled())
                    enabled.push_back (C::XLATENCIES[i]);
            return enabled;
        }
    };
}

TEST_F (DanteConfigTest, TheListsShowTheDevicesRatesAndEncodingsWithTheCurrentOnesSelected)
{
    auto dante = device ("DANTE_AVAIL_SRATE=\"44100 48000 96000\" DANTE_SRATE=\"48000\" DANTE_AVAIL_ENC=\"16 24 4864\" DANTE_ENC=\"24\"");
    auto& c = config (*dante);
    EXPECT_EQ (items (c.XgetSampleRateBox()), (std::vector<std::string> { "44100#1", "48000#2", "96000#3" }));
    // Ids count from 1, because JUCE takes 0 to mean that nothing is selected; 48000 is the second
    // rate and so has id 2.
    EXPECT_EQ (c.XgetSampleRateBox().getSelectedId(), 2);
    EXPECT_EQ (items (c.XgetEncodingBox()), (std::vector<std::string> { "PCM16#1", "PCM24#2", "RAW 32#3" }));
    EXPECT_EQ (c.XgetEncodingBox().getSelectedId(), 2);
    EXPECT_TRUE (dante->device->requests.empty()) << "filling sends nothing";

    // Choosing another value hands it on; the current one nothing; the tab keeps its own lists.
    pick (c.XgetSampleRateBox(), "96000");
    // The double only records, so the device's rate is still 48000 after the first pick and
    // choosing it asks for nothing.
    pick (c.XgetSampleRateBox(), "48000");
    pick (c.XgetEncodingBox(), "RAW 32");
    pick (c.XgetEncodingBox(), "PCM24");
    // The encoding goes out as the device's number, 4864, and not as the "RAW 32" shown in the
    // list.
    EXPECT_EQ (dante->device->requests, (std::vector<std::string> { "rate 96000", "encoding 4864" }));

    // A device whose requests do not leave still gets them; nothing is shown for it.
    dante->device->refuses = true;
    // With refuses set, note still stores the request but returns false, as if it had not left.
    pick (c.XgetSampleRateBox(), "44100");
    EXPECT_EQ (dante->device->requests.back(), "rate 44100");
    EXPECT_TRUE (boxes.empty());
}

TEST_F (DanteConfigTest, EmptyListsShowOnePlaceholderThatChoosesNothing)
{
    // No row gives a list of available values. The first has no current values either and falls
    // back to message texts 106 and 107; the others show the current rate and encoding as their
    // only item.
    const struct
    {
        const char* attributes;
        std::string rate, encoding;
    } rows[] = {
        { "", box (106), box (107) },
        { "DANTE_SRATE=\"44100\" DANTE_ENC=\"4864\"", "44100", "RAW 32" },
        { "DANTE_SRATE=\"96000\" DANTE_ENC=\"24\"", "96000", "PCM24" },
    };
    for (const auto& row : rows)
    {
        auto dante = device (row.attributes);
        auto& c = config (*dante);
        EXPECT_EQ (items (c.XgetSampleRateBox()), (std::vector<std::string> { row.rate + "#99999" })) << row.attributes;
        EXPECT_EQ (c.XgetSampleRateBox().getSelectedId(), 99999);
        EXPECT_EQ (items (c.XgetEncodingBox()), (std::vector<std::string> { row.encoding + "#99999" })) << row.attributes;
        // Called directly, since a combo box sends no change when its selected item is chosen
        // again, and the placeholder is the only item there is.
        c.comboBoxChanged (&c.XgetSampleRateBox());
        c.comboBoxChanged (&c.XgetEncodingBox());
        EXPECT_TRUE (dante->device->requests.empty()) << row.attributes;
        // The reference c points into a dialog and must not be used after this.
        XdestroyAllDialogs();
    }
    EXPECT_EQ (C::XgetEncodingText (24), "PCM24");
    EXPECT_EQ (C::XgetEncodingText (4864), "RAW 32");
}

TEST_F (DanteConfigTest, TheGroupsStandAtTheirPlacesWithEveryLatencyText)
{
    auto dante = device ("");
    auto& c = config (*dante);
    EXPECT_EQ (c.getHeight(), 380);
    EXPECT_EQ (c.XgetGroupTop (C::XCONFIGURATION_GROUP), 10);
    EXPECT_EQ (c.XgetGroupTop (C::XCLOCK_GROUP), 100);
    EXPECT_EQ (c.XgetGroupTop (C::XLATENCY_GROUP), 215);
    EXPECT_EQ (c.XgetPreferredMasterToggle().getButtonText(), XgetUIText (361));
    const std::vector<juce::String> texts { "150 usec : Gigabit network with one switch", "250 usec : Gigabit network with three switches",
                                            "500 usec : Gigabit network with five switches",
                                            "1 msec : Gigabit network with ten switches or gigabit network with 100Mbps leaf nodes",
                                            "2 msec : Gigabit network with 100Mbps leaf nodes", "5 msec : Safe Value" };
    for (int i = 0; i < C::XNUM_LATENCIES; ++i)
    {
        auto& toggle = c.XgetLatencyToggle (i);
        EXPECT_EQ (toggle.getButtonText(), XgetUIText (C::XLATENCY_TEXTS[i]));
        EXPECT_EQ (toggle.getButtonText(), texts[(size_t) i]);
        // The shared radio group id makes JUCE turn the other toggles off when one is switched on.
        EXPECT_EQ (toggle.getRadioGroupId(), 1234);
        EXPECT_TRUE (toggle.isShowing());
        // The first toggle stands at 215 + 20 = 235 and the sixth at 335.
        EXPECT_EQ (toggle.getY(), 215 + 20 + 20 * i);
    }
    // The box starts at 195 and is 265 narrower than the tab, which leaves 70 free at its right.
    EXPECT_EQ (c.XgetSampleRateBox().getBounds(), juce::Rectangle<int> (195, 30, c.getWidth() - 265, 20));
    EXPECT_EQ (c.XgetEncodingBox().getY(), 55);
    const auto image = c.createComponentSnapshot (c.getLocalBounds());
    // The area ends at x 185, short of the box at 195, so the ink found is the caption's and not
    // the box's.
    EXPECT_TRUE (setuptest::hasInk (image, { 75, 30, 110, 20 })) << "Sampling Rate :";
    EXPECT_TRUE (setuptest::hasInk (image, { 75, 235, 110, 20 })) << "Network Latency :";
    morixtest::saveScreenshot (window->snapshot(), "dante_config_tab");

    // Unbound: nothing shown, 10 high.
    c.XsetDevice (nullptr, true);
    EXPECT_EQ (c.getHeight(), 10);
    for (int i = 0; i < C::XNUM_GROUPS; ++i)
        EXPECT_FALSE (c.XisGroupShown ((C::XGroup) i));
    EXPECT_FALSE (c.XgetSampleRateBox().isVisible());
    EXPECT_FALSE (c.XgetLatencyToggle (0).isVisible());
}

TEST_F (DanteConfigTest, TheLatencyTogglesFollowTheCurrentAndMinimumLatency)
{
    const struct
    {
        juce::int64 latency, minimum;
        // The smallest offered latency that is not below the current one: 150 stays 150, 151 goes
        // up to 250 and 2001 to 5000.
        int on;
        // Toggles below the minimum are disabled, so 1000 leaves 1000, 2000 and 5000. A minimum of
        // 0 still disables 150, though 100 enables it. The toggle that is on may itself be
        // disabled, as in the first row.
        std::vector<int> enabled;
    } rows[] = {
        { 100, 0, 150, { 250, 500, 1000, 2000, 5000 } },
        { 150, 150, 150, { 150, 250, 500, 1000, 2000, 5000 } },
        { 151, 100, 250, { 150, 250, 500, 1000, 2000, 5000 } },
        { 600, 1000, 1000, { 1000, 2000, 5000 } },
        { 2000, 0, 2000, { 250, 500, 1000, 2000, 5000 } },
        { 2001, 0, 5000, { 250, 500, 1000, 2000, 5000 } },
    };
    for (const auto& row : rows)
    {
        auto dante = device ("");
        // The first and third arguments are the current and the minimum latency.
        dante->proxy->setClock (row.latency, 77, row.minimum, 0, 0, 0, 6, "");
        auto& c = config (*dante);
        EXPECT_EQ (onToggle (c), row.on) << row.latency;
        EXPECT_EQ (enabledToggles (c), row.enabled) << row.latency << " " << row.minimum;
        EXPECT_TRUE (dante->device->requests.empty());
        XdestroyAllDialogs();
    }
}

TEST_F (DanteConfigTest, ClickingAToggleAsksForItsLatencyOrPreferredMaster)
{
    auto dante = device ("DANTE_CLOCK_PREFERRED_MASTER=\"TRUE\"");
    // A latency of 600 puts the 1000 toggle on, and a minimum of 0 enables 250 and up, so both
    // toggles clicked below are enabled and off beforehand.
    dante->proxy->setClock (600, 77, 0, 0, 0, 0, 6, "");
    auto& c = config (*dante);
    EXPECT_TRUE (c.XgetPreferredMasterToggle().getToggleState());

    window->click (c.XgetLatencyToggle (4));
    morixtest::settle();
    window->click (c.XgetLatencyToggle (1));
    morixtest::settle();
    window->click (c.XgetPreferredMasterToggle());
    morixtest::settle();
    // The second latency value goes along unchanged; toggles that turn off ask for nothing.
    EXPECT_EQ (dante->device->requests, (std::vector<std::string> { "latency 2000 77", "latency 250 77", "master off" }));

    // A detail notice shows the device's state again and asks for nothing.
    dante->device->requests.clear();
    // The clicks left 250 on and preferred master off in the tab, while the record still says
    // TRUE. The notice must therefore bring back the device's values, not the clicked ones.
    dante->proxy->setClock (5000, 77, 1000, 0, 0, 0, 6, "");
    c.XgetDevice()->XdanteInformationRefreshed();
    morixtest::settle();
    EXPECT_EQ (onToggle (c), 5000);
    EXPECT_EQ (enabledToggles (c), (std::vector<int> { 1000, 2000, 5000 }));
    EXPECT_TRUE (c.XgetPreferredMasterToggle().getToggleState());
    EXPECT_TRUE (dante->device->requests.empty());

    // Released: clicks ask for nothing.
    c.XreleaseDevice();
    press (c.XgetPreferredMasterToggle());
    press (c.XgetLatencyToggle (5));
    EXPECT_TRUE (dante->device->requests.empty());
}

TEST_F (DanteConfigTest, TheClockLinesShowSyncTheStatusAndTheInterfaceStates)
{
    // "SYNC" shows when an interface within the count has state 6. With a count of 1, the 6 of
    // interface 1 is ignored and the status text appears instead. The colour is green for SYNC and
    // also for status 3, as in the fourth row; the other rows with status 1 are yellow.
    const struct
    {
        int interfaces;
        int state0, state1, status;
        std::string text;
        juce::uint32 colour;
        std::string second;
    } rows[] = {
        { 2, 6, 0, 1, "SYNC", C::XGREEN, "Primary: locked    Secondary: free" },
        { 2, 0, 6, 1, "SYNC", C::XGREEN, "Primary: locked    Secondary: free" },
        { 1, 0, 6, 1, "Unlocked", C::XYELLOW, "Primary: locked" },
        { 1, 0, 0, 3, "Unlocked", C::XGREEN, "Primary: locked" },
        { 0, 6, 6, 1, "Unlocked", C::XYELLOW, "" },
    };
    for (const auto& row : rows)
    {
        auto dante = device ("");
        // Overrides the record's count of two, so counts of 0 and 1 can be tried while the proxy
        // still holds states for both interfaces.
        dante->device->interfaces = row.interfaces;
        dante->proxy->interfaceState (0).clockState = row.state0;
        // The names are the same in every row whatever the state, which shows that the second line
        // prints the name: in the second row interface 0 has state 0 and still reads "locked".
        dante->proxy->interfaceState (0).clockStateName = "locked";
        dante->proxy->interfaceState (1).clockState = row.state1;
        dante->proxy->interfaceState (1).clockStateName = "free";
        dante->proxy->setClock (0, 0, 0, 0, 0, 0, row.status, "Unlocked");
        auto& c = config (*dante);
        EXPECT_EQ (c.XgetInterfaceCount(), row.interfaces);
        EXPECT_EQ (c.XgetClockStateText().toStdString(), row.text) << row.interfaces << row.state0 << row.state1;
        EXPECT_EQ (c.XgetClockIndicatorColour(), juce::Colour (row.colour)) << row.interfaces << row.state0 << row.status;
        EXPECT_EQ (c.XgetSecondClockLine().toStdString(), row.second);
        // The indicator square is drawn in its colour.
        const auto image = c.createComponentSnapshot (c.getLocalBounds());
        // The colour is compared exactly, so this point has to lie inside the filled square and
        // would need to move along with the clock group.
        EXPECT_EQ (image.getPixelAt (202, 129), juce::Colour (row.colour)) << row.text;
        XdestroyAllDialogs();
    }
}
