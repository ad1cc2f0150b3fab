// The input channel page (kind 5) and the input compressors page (kind 6):
// every item of their layouts with its binding and address, the channel
// buttons, the reading's subscription and the places left when the data
// lacks groups or entries.
#include "ChannelPageSupport.h"
#include "support/WidgetDriver.h"

using namespace channelpage;
using E = XProcessorControlPanelEditorOstra;

namespace
{
    // Selects the inputs' parameter set wherever a parameter set is asked for here: in
    // expectProbes, in entryOf and in XgetParameterGroup. The same lookups for the outputs take 1,
    // so a wrong value would compare the page with another set's entries.
    constexpr int IN = 0;

    // The input channel page's layout with the equaliser section at the top given.
    std::vector<Probe> inputChannelLayout (int eqTop, bool compressor = true)
    {
        // A dial lists its object, bounds, dial type, group kind, group index and parameter, with
        // a band at the end where there is one; a toggle has no dial type. Mute is bound through
        // group index 1 here, while the output page binds its mute through index 0.
        std::vector<Probe> probes {
            label ("Gain", { 10, 280, 60, 50 }),
            dial (P::XHORIZONTAL_SLIDER, { 70, 280, 150, 50 }, 10, GAIN, 0, 0),
            label ("Delay", { 10, 330, 60, 50 }),
            dial (P::XDIAL, { 70, 330, 150, 50 }, 10, DELAY, 0, 0),
            label ("Mute", { 10, 380, 60, 30 }),
            toggle ({ 70, 380, 150, 30 }, MUTE, 1, 0),
        };
        // Both filters share one shape of 140 pixels: a 60 wide label column and an 80 wide dial
        // column. The low pass covers 300 to 440 and the high pass 450 to 590, which leaves 10
        // pixels before the compressor at 600.
        for (const auto& [kind, caption, x] : { std::tuple (LPF, "LowPass", 300), std::tuple (HPF, "HighPass", 450) })
        {
            // Parameters 0, 1 and 2 are type, frequency and slope, and 61 is the bypass. For the
            // high pass x is 450, so its bypass stands at 450 and its dials at 510.
            probes.insert (probes.end(), {
                toggle ({ x, 280, 60, 20 }, kind, 0, 61, 0, "Bypass"),
                label ("Type", { x, 300, 60, 30 }), label ("Freq", { x, 330, 60, 90 }), label ("Slope", { x, 420, 60, 30 }),
                label (caption, { x + 60, 280, 80, 20 }),
                dial (P::XDIAL, { x + 60, 300, 80, 30 }, 7, kind, 0, 0),
                dial (P::XDIAL, { x + 60, 330, 80, 90 }, 1, kind, 0, 1),
                dial (P::XDIAL, { x + 60, 420, 80, 30 }, 7, kind, 0, 2),
            });
        }
        // These five labels are added whether or not there is a compressor, because the page keeps
        // them when the group is gone. Moving them under the condition below would break the test
        // without a compressor.
        probes.insert (probes.end(), {
            label ("Threshold", { 600, 300, 60, 50 }), label ("Attack", { 600, 350, 60, 50 }),
            label ("Release", { 600, 400, 60, 50 }), label ("Ratio", { 600, 450, 60, 30 }),
            label ("Comprossor", { 660, 280, 180, 20 }),
        });
        // The seven controls that need the group. The meter and the LED both read parameter 4 and
        // are built as plain probes with the address flag false, as a reading has no address to
        // check.
        if (compressor)
            probes.insert (probes.end(), {
                toggle ({ 600, 280, 60, 20 }, COMPRESSOR, 0, 61, 0, "Bypass"),
                dial (P::XDIAL, { 660, 300, 120, 50 }, 10, COMPRESSOR, 0, 0),
                dial (P::XDIAL, { 660, 350, 120, 50 }, 10, COMPRESSOR, 0, 1),
                dial (P::XDIAL, { 660, 400, 120, 50 }, 10, COMPRESSOR, 0, 2),
                dial (P::XDIAL, { 660, 450, 120, 30 }, 7, COMPRESSOR, 0, 3),
                Probe { P::XVERTICAL_METER, { 780, 300, 60, 150 }, 0, {}, COMPRESSOR, 0, 4, 0, false },
                Probe { P::XLED, { 780, 450, 60, 30 }, 0, {}, COMPRESSOR, 0, 4, 0, false },
            });

        // Everything in the equaliser section is placed relative to t, so the whole section moves
        // with one number. At 470 the last row starts at 780 and ends at 800; at 340 it ends at
        // 670.
        const int t = eqTop;
        probes.insert (probes.end(), {
            toggle ({ 10, t, 60, 20 }, EQ, 0, 61, 0, "Bypass"),
            label ("Band", { 10, t + 20, 60, 20 }), label ("Level", { 10, t + 40, 60, 110 }),
            label ("Freq", { 10, t + 150, 60, 80 }), label ("BW(Oct)", { 10, t + 230, 60, 80 }),
            label ("Bypass", { 10, t + 310, 60, 20 }), label ("PEQ", { 70, t, 480, 20 }),
        });
        // Band 7 starts at 70 + 420 = 490 and ends at 550, exactly where the low shelf column
        // begins. The caption counts from 1 while the band in the binding counts from 0.
        for (int b = 0; b < 8; ++b)
        {
            const int x = 70 + 60 * b;
            // Within a band parameter 0 is the level, 1 the frequency, 2 the bandwidth and 3 the
            // band's own bypass. Parameter 61 of the same group switches the whole equaliser and
            // is probed once, above.
            probes.insert (probes.end(), {
                label (juce::String (b + 1), { x, t + 20, 60, 20 }),
                dial (P::XVERTICAL_SLIDER, { x, t + 40, 60, 110 }, 9, EQ, 0, 0, b),
                dial (P::XDIAL, { x, t + 150, 60, 80 }, 1, EQ, 0, 1, b),
                dial (P::XDIAL, { x, t + 230, 60, 80 }, 1, EQ, 0, 2, b),
                toggle ({ x, t + 310, 60, 20 }, EQ, 0, 3, b),
            });
        }
        probes.insert (probes.end(), { label ("LowShelf", { 550, t + 10, 60, 30 }), label ("HighShelf", { 610, t + 10, 60, 30 }) });
        // The shelves are groups of their own, not bands of the equaliser, so no band is given and
        // their bypass is parameter 61 instead of 3. Their rows line up with those of the bands.
        for (const auto& [kind, x] : { std::pair (LOW_SHELF, 550), std::pair (HIGH_SHELF, 610) })
            probes.insert (probes.end(), {
                dial (P::XVERTICAL_SLIDER, { x, t + 40, 60, 110 }, 9, kind, 0, 0),
                dial (P::XDIAL, { x, t + 150, 60, 80 }, 1, kind, 0, 1),
                dial (P::XDIAL, { x, t + 230, 60, 80 }, 1, kind, 0, 2),
                toggle ({ x, t + 310, 60, 20 }, kind, 0, 61),
            });
        // The full layout comes to 91 probes: 6 for gain, delay and mute, 16 for the filters, 12
        // for the compressor, 47 for the equaliser and 10 for the shelves. Without the
        // compressor's controls it is 84.
        return probes;
    }

    // One block of the compressors page at its origin, for input h.
    std::vector<Probe> compressorBlock (int h, bool controls = true)
    {
        // Two blocks a row, 260 apart across and 240 down. Input 3 gives x = 20 + 260 = 280 and y
        // = 50 + 240 = 290; a block is 240 by 220, so 20 pixels stay free between neighbours.
        const int x = 20 + 260 * (h % 2), y = 50 + 240 * (h / 2);
        std::vector<Probe> probes {
            label ("CH " + juce::String::charToString ((juce::juce_wchar) ('A' + h)), { x, y, 240, 20 }),
            label ("Threshold", { x, y + 40, 60, 50 }), label ("Attack", { x, y + 90, 60, 50 }),
            label ("Release", { x, y + 140, 60, 50 }), label ("Ratio", { x, y + 190, 60, 30 }),
            label ("Comprossor", { x + 60, y + 20, 180, 20 }),
        };
        if (controls)
            probes.insert (probes.end(), {
                toggle ({ x, y + 20, 60, 20 }, COMPRESSOR, 0, 61, 0, "Bypass"),
                dial (P::XDIAL, { x + 60, y + 40, 120, 50 }, 10, COMPRESSOR, 0, 0),
                dial (P::XDIAL, { x + 60, y + 90, 120, 50 }, 10, COMPRESSOR, 0, 1),
                dial (P::XDIAL, { x + 60, y + 140, 120, 50 }, 10, COMPRESSOR, 0, 2),
                dial (P::XDIAL, { x + 60, y + 190, 120, 30 }, 7, COMPRESSOR, 0, 3),
                Probe { P::XVERTICAL_METER, { x + 180, y + 40, 60, 150 }, 0, {}, COMPRESSOR, 0, 4, 0, false },
                Probe { P::XLED, { x + 180, y + 190, 60, 30 }, 0, {}, COMPRESSOR, 0, 4, 0, false },
            });
        // Stamping the channel on the probes is what lets one page be checked against four inputs:
        // the controls of block h must bind input h, whatever channel the page was made for.
        for (auto& probe : probes)
            probe.channel = h;
        return probes;
    }

    std::vector<Probe> compressorsLayout (bool controls = true)
    {
        std::vector<Probe> probes;
        // Four blocks of 13 probes make 52, or 24 when just the six labels of each block are
        // expected. The blocks follow one another by input.
        for (int h = 0; h < 4; ++h)
        {
            auto block = compressorBlock (h, controls);
            probes.insert (probes.end(), block.begin(), block.end());
        }
        return probes;
    }

    class InputPages : public Fixture
    {
    protected:
        // Makes a page straight on the fixture's data, without an editor around it. Tests that
        // rewrite the data construct their page themselves, since this helper is tied to scope.
        std::unique_ptr<XProcessorControlPanelOstra> makeChannelPage (int kind, int pageChannel)
        {
            return std::make_unique<XProcessorControlPanelOstra> (&scope.data(), kind, kDevice, (juce::uint8) pageChannel);
        }
    };
}

TEST_F (InputPages, TheInputChannelPageHoldsEveryItemOfItsLayoutForItsChannel)
{
    auto page = makeChannelPage (5, 2);
    const auto probes = inputChannelLayout (470);
    expectProbes (*page, scope.data(), IN, probes);
    // Nothing more than the layout, each item with its view.
    EXPECT_EQ (page->XgetModelObjects().size(), probes.size());
    EXPECT_EQ (countProbed (*page, probes), probes.size());
    EXPECT_EQ (page->XgetViews().size(), probes.size());
    // The rightmost items, the meter and the LED, end at 840 and the content is 10 wider. Its
    // height of 800 is the lower edge of the equaliser's last row.
    EXPECT_EQ (page->XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 850, 800));

    // Only the reading meter follows the page's visibility.
    auto* meter = madeAt (*page, P::XVERTICAL_METER, { 780, 300, 60, 150 });
    ASSERT_EQ (page->XgetSubscribedControls().size(), 1u);
    EXPECT_EQ ((XBaseObject*) page->XgetSubscribedControls()[0], meter);

    EXPECT_TRUE (page->XgetDetailButtons().empty());
    EXPECT_TRUE (page->XgetCompressorButtons().empty());
    EXPECT_TRUE (page->XgetLinkButtons().empty());
}

TEST_F (InputPages, ChannelButtonsColourTheOwnInputAndSwitchInputs)
{
    auto editor = makeEditor();
    auto& pages = editor->XgetInputChannelPages();
    // The count is asserted before pages[2] is taken, as an index past the end of the vector would
    // be undefined behaviour and not a failed check.
    ASSERT_EQ (pages.size(), 4u);
    auto& page = *pages[2];
    ASSERT_EQ (page.XgetChannelButtons().size(), 4u);
    const char* texts[] = { "Ch A", "Ch B", "Ch C", "Ch D" };
    for (int k = 0; k < 4; ++k)
    {
        auto& button = *page.XgetChannelButtons()[(size_t) k];
        EXPECT_EQ (button.getButtonText(), texts[k]);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (60 + 60 * k, 10, 60, 30));
        EXPECT_EQ (button.getParentComponent(), &page.XgetContent());
        // The page of input 2 paints its own button slate grey and the other three cornflower
        // blue. The streamed k tells which button failed.
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId).getARGB(), k == 2 ? 0xff708090u : 0xff6495edu) << k;
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId).getARGB(), 0xffffffffu);
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId).getARGB(), 0xffffffffu);
    }

    // The meter's subscription follows the page: off while hidden.
    auto* meter = page.XgetSubscribedControls().at (0);
    EXPECT_FALSE (meter->XisSubscribed());
    // The last two arguments pick the set and the channel: 0 and 2 lead to the page of input 2.
    // The test needs the editor because switching pages is its work; a page alone cannot show
    // another one.
    editor->XperformPanelAction (0, 0, 2);
    EXPECT_EQ (editor->XgetCurrentPage(), &page);
    EXPECT_TRUE (page.isVisible());
    EXPECT_TRUE (meter->XisSubscribed());

    // triggerClick posts the click as a message instead of running it at once, so the page has
    // changed only after settle has let the queue run.
    page.XgetChannelButtons()[0]->triggerClick();
    morixtest::settle();
    EXPECT_EQ (editor->XgetCurrentPage(), pages[0].get());
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (meter->XisSubscribed());
    EXPECT_TRUE (pages[0]->XgetSubscribedControls().at (0)->XisSubscribed());
    // The page-button row stays as it was.
    EXPECT_TRUE (editor->XgetPageButton (E::XINPUTS_BUTTON)->getToggleState());
}

TEST_F (InputPages, WithoutACompressorTheEqualiserMovesUpAndTheContentWidens)
{
    // Renumbering the group from 0 to 9 keeps it in the document but takes it out of reach of a
    // lookup for index 0. The assertion below proves that before the page is built.
    RewrittenData rewritten ([] (juce::XmlElement& document) { renumberGroup (document, "INPUTS", "COMPRESSOR", 0, 9); });
    auto* data = rewritten.data();
    ASSERT_NE (data, nullptr);
    ASSERT_EQ (data->XgetParameterGroup (IN, COMPRESSOR, 0), nullptr);

    // The page is declared after the rewritten data, so it is destroyed first and never outlives
    // the data it was built from.
    XProcessorControlPanelOstra page (data, 5, kDevice, 1);
    const auto probes = inputChannelLayout (340, false);
    expectProbes (page, *data, IN, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    EXPECT_TRUE (page.XgetSubscribedControls().empty());
    EXPECT_EQ (page.XgetContent().getWidth(), 900);
    // The section's top plus its height: the last row starts 310 below the top and is 20 high,
    // which gives 670.
    EXPECT_EQ (page.XgetContent().getHeight(), 340 + 330);
}

TEST_F (InputPages, WithoutTheReadingTheMeterAndLedAreMissingAndTheContentWidens)
{
    // Input 3's reading entry (the last of its list: entries are found by
    // their place) moves to a parameter the group keeps no list for.
    RewrittenData rewritten ([] (juce::XmlElement& document)
    {
        auto* group = groupElement (document, "INPUTS", "COMPRESSOR", 0);
        // A fatal assertion inside the lambda returns from the lambda alone, and is allowed there
        // because it returns nothing. The test body goes on afterwards.
        ASSERT_NE (group, nullptr);
        int moved = 0;
        for (auto* control : group->getChildIterator())
            if (control->getIntAttribute ("CH") == 3 && control->getIntAttribute ("P") == 4)
            {
                // Changing an attribute leaves the list of children as it was, so the loop may go
                // on while it edits.
                control->setAttribute ("P", 5);
                ++moved;
            }
        ASSERT_EQ (moved, 1);
    });
    XProcessorControlPanelOstra page (rewritten.data(), 5, kDevice, 3);
    auto probes = inputChannelLayout (470);
    // The expected layout starts complete and loses the two probes on parameter 4, the meter and
    // the LED, which leaves 89. The group is still there, so the equaliser stays at 470.
    probes.erase (std::remove_if (probes.begin(), probes.end(), [] (const Probe& p) { return p.kind == COMPRESSOR && p.parameter == 4; }),
                  probes.end());
    expectProbes (page, *rewritten.data(), IN, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    // The width depends on the reading and the height on the group: the content is 900 wide as
    // without a compressor, yet still 800 high.
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 900, 800));

    // Input 1 keeps its reading.
    XProcessorControlPanelOstra other (rewritten.data(), 5, kDevice, 1);
    EXPECT_EQ (other.XgetContent().getWidth(), 850);
    EXPECT_NE (madeAt (other, P::XLED, { 780, 450, 60, 30 }), nullptr);
}

TEST_F (InputPages, TheCompressorsPageShowsAllFourInputsWhicheverButtonOpenedIt)
{
    auto editor = makeEditor();
    auto* compressors = editor->XgetFixedPage (E::XCOMPRESSORS_PAGE);
    ASSERT_NE (compressors, nullptr);
    auto& inputs = *editor->XgetFixedPage (E::XINPUTS_PAGE);

    // Two different inputs show that the opening button decides the selected channel but not the
    // page. The second click comes while the compressors page is already the current one.
    for (int c : { 3, 0 })
    {
        inputs.XgetCompressorButtons()[(size_t) c]->triggerClick();
        morixtest::settle();
        EXPECT_EQ (editor->XgetSelectedInputChannel(), c);
        EXPECT_EQ (editor->XgetCurrentPage(), compressors);
    }

    const auto probes = compressorsLayout();
    expectProbes (*compressors, scope.data(), IN, probes);
    EXPECT_EQ (compressors->XgetModelObjects().size(), probes.size());
    // The last block starts at 280, 290 and ends at 520, 510; the content adds 10 pixels on both
    // sides.
    EXPECT_EQ (compressors->XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 530, 520));
    EXPECT_TRUE (compressors->XgetChannelButtons().empty());

    // The four meters are subscribed while the page is shown.
    ASSERT_EQ (compressors->XgetSubscribedControls().size(), 4u);
    for (int h = 0; h < 4; ++h)
    {
        auto* meter = compressors->XgetSubscribedControls()[(size_t) h];
        // The meter sits 180 right of and 40 below its block's origin, so input 3's is at 460,
        // 330. Comparing by index also fixes the order of the subscriptions: input by input.
        EXPECT_EQ ((XBaseObject*) meter, madeAt (*compressors, P::XVERTICAL_METER,
                                                 { 200 + 260 * (h % 2), 90 + 240 * (h / 2), 60, 150 }));
        EXPECT_TRUE (meter->XisSubscribed());
    }

    // Block "CH B"'s ratio is channel 1's P 3 entry.
    auto* ratio = dynamic_cast<XControlBaseComponent*> (madeAt (*compressors, P::XDIAL, { 340, 240, 120, 30 }));
    ASSERT_NE (ratio, nullptr);
    // After the set and the kind, entryOf takes the group index, the channel, the parameter and
    // the band. The dial is found by position: 280 + 60 across and 50 + 190 down.
    EXPECT_TRUE (bindsEntry (*ratio, *entryOf (scope.data(), IN, COMPRESSOR, 0, 1, 3, 0), kDevice));
}

TEST_F (InputPages, WithoutACompressorGroupTheBlocksKeepOnlyTheirCaptionsAndLabels)
{
    RewrittenData rewritten ([] (juce::XmlElement& document) { renumberGroup (document, "INPUTS", "COMPRESSOR", 0, 9); });
    XProcessorControlPanelOstra page (rewritten.data(), 6, kDevice, 0);
    const auto probes = compressorsLayout (false);
    expectProbes (page, *rewritten.data(), IN, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    EXPECT_TRUE (page.XgetSubscribedControls().empty());
    // Unlike the input channel page, this one keeps its size and its block positions when the
    // group is gone.
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 530, 520));
}
