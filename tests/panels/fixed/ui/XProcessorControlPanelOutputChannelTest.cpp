// The output channel page (kind 7): every item of its layout with its
// binding and address, its channel buttons, and the outputs' factory groups
// that it leaves alone.
#include "ChannelPageSupport.h"
#include "support/WidgetDriver.h"

using namespace channelpage;

namespace
{
    // The outputs' parameter set, used in place of the inputs' 0 in the same lookups.
    constexpr int OUT = 1;

    // Builds the expected page from top to bottom: gain, delay and mute, the "Magic Settings"
    // block, then "System Settings" with the equaliser and four shelves. Passing false leaves out
    // the three controls of the second all-pass; its caption stays, as the labels do not depend on
    // the group.
    std::vector<Probe> outputChannelLayout (bool secondAllPass = true)
    {
        // The lower section needs a second column of labels at 310, because four bands of 60 from
        // 70 end there and the shelves start to the right of it.
        std::vector<Probe> probes {
            label ("Gain", { 10, 280, 60, 50 }),
            dial (P::XHORIZONTAL_SLIDER, { 70, 280, 120, 50 }, 10, GAIN, 0, 0),
            label ("Delay", { 10, 330, 60, 50 }),
            dial (P::XDIAL, { 70, 330, 120, 50 }, 10, DELAY, 0, 0),
            label ("Mute", { 10, 380, 60, 30 }),
            toggle ({ 70, 380, 120, 30 }, MUTE, 0, 0),

            label ("Magic Settings", { 200, 280, 530, 20 }),
            label ("Level", { 200, 320, 60, 50 }), label ("Freq", { 200, 370, 60, 50 }),
            label ("BW(Oct)", { 200, 420, 60, 50 }), label ("Bypass", { 200, 470, 60, 20 }),
            label ("HighHelf-A", { 260, 300, 100, 20 }), label ("HighHelf-B", { 360, 300, 100, 20 }),
            label ("Freq", { 470, 320, 60, 50 }), label ("BW(Oct)", { 470, 370, 60, 50 }), label ("Bypass", { 470, 420, 60, 20 }),
            label ("All Pass-A", { 530, 300, 100, 20 }), label ("All Pass-B", { 630, 300, 100, 20 }),

            label ("System Settings", { 10, 500, 660, 20 }),
            toggle ({ 10, 520, 60, 20 }, EQ, 0, 61, 0, "Bypass"),
            label ("Band", { 10, 540, 60, 20 }), label ("Level", { 10, 560, 60, 110 }), label ("Freq", { 10, 670, 60, 80 }),
            label ("BW(Oct)", { 10, 750, 60, 80 }), label ("Bypass", { 10, 830, 60, 20 }),
            label ("PEQ", { 70, 520, 240, 20 }),
            label ("Level", { 310, 560, 60, 110 }), label ("Freq", { 310, 670, 60, 80 }),
            label ("BW(Oct)", { 310, 750, 60, 80 }), label ("Bypass", { 310, 830, 60, 20 }),
        };
        // The upper section takes high shelf groups 0 and 1, drawn at 260 and 360 with dial type
        // 10. Groups 2 and 3 of the same kind belong to the lower section.
        for (int index = 0; index < 2; ++index)
        {
            const int x = 260 + 100 * index;
            probes.insert (probes.end(), {
                dial (P::XVERTICAL_SLIDER, { x, 320, 100, 50 }, 10, HIGH_SHELF, index, 0),
                dial (P::XDIAL, { x, 370, 100, 50 }, 10, HIGH_SHELF, index, 1),
                dial (P::XDIAL, { x, 420, 100, 50 }, 10, HIGH_SHELF, index, 2),
                toggle ({ x, 470, 100, 20 }, HIGH_SHELF, index, 61),
            });
        }
        // The all-pass bypass is parameter 2 of its group, whereas the shelves use 61. Group 1
        // stands at x = 630.
        for (int index = 0; index < (secondAllPass ? 2 : 1); ++index)
        {
            const int x = 530 + 100 * index;
            probes.insert (probes.end(), {
                dial (P::XDIAL, { x, 320, 100, 50 }, 10, ALLPASS, index, 0),
                dial (P::XDIAL, { x, 370, 100, 50 }, 10, ALLPASS, index, 1),
                toggle ({ x, 420, 100, 20 }, ALLPASS, index, 2),
            });
        }
        for (int b = 0; b < 4; ++b)
        {
            const int x = 70 + 60 * b;
            probes.insert (probes.end(), {
                label (juce::String (b + 1), { x, 540, 60, 20 }),
                dial (P::XVERTICAL_SLIDER, { x, 560, 60, 110 }, 9, EQ, 0, 0, b),
                dial (P::XDIAL, { x, 670, 60, 80 }, 1, EQ, 0, 1, b),
                dial (P::XDIAL, { x, 750, 60, 80 }, 1, EQ, 0, 2, b),
                toggle ({ x, 830, 60, 20 }, EQ, 0, 3, b),
            });
        }
        // The caption does not tell the index: "HighShelf-A" is high shelf group 2, since 0 and 1
        // are taken above, while the low shelves count from 0.
        const struct { const char* caption; int kind; int index; } shelves[] = {
            { "LowShelf-A", LOW_SHELF, 0 }, { "LowShelf-B", LOW_SHELF, 1 },
            { "HighShelf-A", HIGH_SHELF, 2 }, { "HighShelf-B", HIGH_SHELF, 3 },
        };
        for (int s = 0; s < 4; ++s)
        {
            // The last shelf starts at 550 + 60 * 0 + 0 for s = 3, that is 370 + 180, and ends at
            // 610, inside the section title that runs to 670.
            const int x = 370 + 60 * s;
            const auto& shelf = shelves[s];
            probes.insert (probes.end(), {
                label (shelf.caption, { x, 520, 60, 40 }),
                dial (P::XVERTICAL_SLIDER, { x, 560, 60, 110 }, 9, shelf.kind, shelf.index, 0),
                dial (P::XDIAL, { x, 670, 60, 80 }, 1, shelf.kind, shelf.index, 1),
                dial (P::XDIAL, { x, 750, 60, 80 }, 1, shelf.kind, shelf.index, 2),
                toggle ({ x, 830, 60, 20 }, shelf.kind, shelf.index, 61),
            });
        }
        // The sum is 84 probes: 30 fixed ones, 8 for the upper shelves, 6 for the all-passes, 20
        // for the bands and 20 for the lower shelves. Without the second all-pass it is 81.
        return probes;
    }

    class OutputPage : public Fixture
    {
    };
}

TEST_F (OutputPage, TheOutputChannelPageHoldsEveryItemOfItsLayoutForItsChannel)
{
    XProcessorControlPanelOstra page (&scope.data(), 7, kDevice, 5);
    const auto probes = outputChannelLayout();
    expectProbes (page, scope.data(), OUT, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    EXPECT_EQ (countProbed (page, probes), probes.size());
    EXPECT_EQ (page.XgetViews().size(), probes.size());
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 830, 860));
    // No meter, nothing subscribed; bands 0 to 3 only.
    EXPECT_TRUE (page.XgetSubscribedControls().empty());
    EXPECT_TRUE (objectsOf<XControlMeterComponent> (page).empty());

    ASSERT_EQ (page.XgetChannelButtons().size(), 8u);
    for (int k = 0; k < 8; ++k)
    {
        auto& button = *page.XgetChannelButtons()[(size_t) k];
        EXPECT_EQ (button.getButtonText(), "Ch " + juce::String (k + 1));
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (60 + 60 * k, 10, 60, 30));
        // The page was made for channel 5, counted from 0, so the button in its own colour is the
        // one reading "Ch 6".
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId).getARGB(), k == 5 ? 0xff708090u : 0xff6495edu) << k;
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId).getARGB(), 0xffffffffu);
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId).getARGB(), 0xffffffffu);
    }
}

TEST_F (OutputPage, NoControlTouchesAFactoryGroup)
{
    XProcessorControlPanelOstra page (&scope.data(), 7, kDevice, 5);
    auto* outputs = scope.data().XgetParameterSet (OUT);
    ASSERT_NE (outputs, nullptr);

    // The ids of every entry of every factory group of the outputs, for every channel.
    std::vector<std::unique_ptr<XDSPBernowParameterID>> factoryIds;
    // Collects the ids the page must not bind. The walk covers all kinds and all eight channels,
    // so a factory group of a kind that this page does not show is caught as well.
    for (int kind = 0; kind < XControlParameterSet::XKIND_COUNT; ++kind)
        for (auto& group : outputs->XgetParameterGroups (kind))
            if (group->XisFactory())
                for (int c = 0; c < 8; ++c)
                {
                    juce::Array<XDSPControlEntry*> entries;
                    group->XgetChannelEntries ((juce::uint8) c, entries);
                    // Each id is created for the caller, and the unique_ptr takes it over, so the
                    // ids live until the comparisons below are done.
                    for (auto* entry : entries)
                        factoryIds.emplace_back (entry->XcreateParameterIDForDevice ((juce::int64) kDevice));
                }
    // Guards against an empty list, with which the comparisons below would pass without checking a
    // thing.
    ASSERT_GT (factoryIds.size(), 100u);

    int bound = 0;
    for (auto* control : objectsOf<XControlBaseComponent> (page))
        for (int i = 0; i < control->XgetNumParameterIDs(); ++i)
        {
            ++bound;
            // Ids are compared by value through XisEqual, because the page's controls hold id
            // objects of their own. The message names the module that clashed.
            for (auto& factory : factoryIds)
                EXPECT_FALSE (control->XgetParameterID (i)->XisEqual (factory.get()))
                    << "module " << factory->XgetModuleName() << " " << factory->XgetModuleID();
        }
    // The total must equal the number of controls, one id for each. It would also fail if controls
    // came without an id and so slipped past the inner loop.
    EXPECT_EQ (bound, (int) objectsOf<XControlBaseComponent> (page).size());
}

TEST_F (OutputPage, AMissingAllPassGroupLeavesTheRestInItsPlace)
{
    RewrittenData rewritten ([] (juce::XmlElement& document) { renumberGroup (document, "OUTPUTS", "ALLPASS", 1, 9); });
    // Confirms that the renumbering took effect; otherwise the page would be complete and the
    // failure would show up far from its cause.
    ASSERT_EQ (rewritten.data()->XgetParameterGroup (OUT, ALLPASS, 1), nullptr);
    XProcessorControlPanelOstra page (rewritten.data(), 7, kDevice, 2);
    const auto probes = outputChannelLayout (false);
    expectProbes (page, *rewritten.data(), OUT, probes);
    EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
    // The size is that of the complete page, so the gap is left open and nothing moves up.
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 830, 860));
}

TEST_F (OutputPage, ChannelButtonsShowTheOtherOutputsPages)
{
    auto editor = makeEditor();
    auto& pages = editor->XgetOutputChannelPages();
    ASSERT_EQ (pages.size(), 8u);
    // The arguments 1 and 1 stand for the outputs and channel 1. Starting from a page other than
    // the target makes the later switch visible.
    editor->XperformPanelAction (0, 1, 1);
    ASSERT_EQ (editor->XgetCurrentPage(), pages[1].get());
    pages[1]->XgetChannelButtons()[6]->triggerClick();
    // The click is delivered as a message, so the current page may be read only after this.
    morixtest::settle();
    EXPECT_EQ (editor->XgetCurrentPage(), pages[6].get());
    EXPECT_EQ (editor->XgetCurrentPage()->XgetChannel(), 6);
    EXPECT_FALSE (pages[1]->isVisible());
}
