// The output strip pages (kinds 8 and 9): every item of the strip with its
// object id, bounds, type, colours, texts, group INDEX and band; the all-pass
// part and module buttons by kind; the channel buttons; and the rows that
// move up when the last all-pass filter is missing.
#include "ChannelPageSupport.h"
#include "support/WidgetDriver.h"

namespace processorcontrolpaneloutputstriptest
{

using namespace channelpage;

namespace
{
    // The side of the outputs, used to look up parameter groups and to probe the page. The click
    // test expects the same 1 as the middle value of its recorded actions, written there as a
    // plain number.
    constexpr int OUT = 1;
    constexpr int POLARITY = 2;

    // Group INDEX of each module on one page. The filters value serves both the low pass and the
    // high pass, which differ in kind only. Each all-pass pair holds the group INDEX first and
    // then the x of its column, so { 3, 570 } is group 3 drawn at x 570.
    struct Indexes { int gain, delay, polarity, filters, eq, lowShelf, highShelf; std::vector<std::pair<int, int>> allPasses; };

    // Kind 8 gets the first set and any other kind the second, so pass only 8 or 9. Each INDEX of
    // kind 9 is one above its counterpart of kind 8, and kind 9 has a second all-pass group
    // besides.
    Indexes indexesOf (int kind)
    {
        return kind == 8 ? Indexes { 1, 1, 0, 0, 1, 2, 4, { { 2, 570 } } }
                         : Indexes { 2, 2, 1, 1, 2, 3, 5, { { 3, 570 }, { 4, 670 } } };
    }

    // The strip of a kind; without the last all-pass group its column is
    // left out and the rows from the equaliser down stand 70 higher.
    std::vector<Probe> stripLayout (int kind, bool lastAllPass = true)
    {
        const auto g = indexesOf (kind);
        // The shift is added to rows from y 460 down and to nothing above them. The equaliser
        // bypass, for example, goes from 460 to 390, while the gain row stays at 280.
        const int dy = lastAllPass ? 0 : -70;
        // Built apart from the list because its two colours differ from those the toggle helper
        // gives. They must be set before the list copies the probe, or the copy would keep the
        // helper's colours.
        Probe polarity = toggle ({ 70, 380, 140, 30 }, POLARITY, g.polarity, 0);
        polarity.offColour = "DarkGoldenRod";
        polarity.onColour = "Yellow";

        std::vector<Probe> probes {
            label ("Gain", { 10, 280, 60, 50 }),
            dial (P::XHORIZONTAL_SLIDER, { 70, 280, 140, 50 }, 10, GAIN, g.gain, 0),
            label ("Delay", { 10, 330, 60, 50 }),
            dial (P::XDIAL, { 70, 330, 140, 50 }, 10, DELAY, g.delay, 0),
            label ("Polarity", { 10, 380, 60, 30 }),
            polarity,
            label ("Freq", { 510, 300, 60, 50 }), label ("BW(Oct)", { 510, 350, 60, 50 }), label ("Bypass", { 510, 400, 60, 20 }),
            toggle ({ 10, 460 + dy, 60, 20 }, EQ, g.eq, 61, 0, "Bypass"),
            label ("Band", { 10, 480 + dy, 60, 20 }), label ("Level", { 10, 500 + dy, 60, 110 }),
            label ("Freq", { 10, 610 + dy, 60, 80 }), label ("BW(Oct)", { 10, 690 + dy, 60, 80 }),
            label ("Bypass", { 10, 770 + dy, 60, 20 }), label ("PEQ", { 70, 460 + dy, 480, 20 }),
            label ("LowShelf", { 550, 470 + dy, 60, 30 }), label ("HighShelf", { 610, 470 + dy, 60, 30 }),
        };
        // The single heading of kind 8 spans the caption column and the dial column, 510 to 670.
        // Kind 9 has one heading of 100 over each dial column instead. The headings do not depend
        // on lastAllPass, so a page without its last group is still expected to show them.
        if (kind == 8)
            probes.push_back (label ("All Pass", { 510, 280, 160, 20 }));
        else
            probes.insert (probes.end(), { label ("All Pass-A", { 570, 280, 100, 20 }), label ("All Pass-B", { 670, 280, 100, 20 }) });

        const struct { int kind; const char* caption; int x; } passes[] = { { LPF, "LowPass", 220 }, { HPF, "HighPass", 360 } };
        // Each pass adds eight probes: a bypass toggle, four labels and three dials. A pass is 140
        // wide, so the low pass that starts at 220 ends at 360, where the high pass begins. Both
        // use the same group INDEX, and the dials take parameters 0, 1 and 2 from top to bottom.
        for (const auto& pass : passes)
            probes.insert (probes.end(), {
                toggle ({ pass.x, 280, 60, 20 }, pass.kind, g.filters, 61, 0, "Bypass"),
                label ("Type", { pass.x, 300, 60, 30 }), label ("Freq", { pass.x, 330, 60, 90 }),
                label ("Slope", { pass.x, 420, 60, 30 }), label (pass.caption, { pass.x + 60, 280, 80, 20 }),
                dial (P::XDIAL, { pass.x + 60, 300, 80, 30 }, 7, pass.kind, g.filters, 0),
                dial (P::XDIAL, { pass.x + 60, 330, 80, 90 }, 1, pass.kind, g.filters, 1),
                dial (P::XDIAL, { pass.x + 60, 420, 80, 30 }, 7, pass.kind, g.filters, 2),
            });

        for (size_t a = 0; a < g.allPasses.size(); ++a)
        {
            const auto [index, x] = g.allPasses[a];
            // Leaves out the last column only. Kind 8 then has no all-pass controls at all, while
            // kind 9 keeps group 3 at x 570 and loses group 4 at x 670.
            if (! lastAllPass && a + 1 == g.allPasses.size())
                continue;
            probes.insert (probes.end(), {
                dial (P::XDIAL, { x, 300, 100, 50 }, 10, ALLPASS, index, 0),
                dial (P::XDIAL, { x, 350, 100, 50 }, 10, ALLPASS, index, 1),
                toggle ({ x, 400, 100, 20 }, ALLPASS, index, 2),
            });
        }

        for (int b = 0; b < 8; ++b)
        {
            // Columns of 60 starting at 70: band 7 stands at 490 and ends at 550, where the low
            // shelf begins. The eight bands share one group INDEX and are told apart by the last
            // argument, the band. The number on top is b + 1, so band 0 shows as 1.
            const int x = 70 + 60 * b;
            probes.insert (probes.end(), {
                label (juce::String (b + 1), { x, 480 + dy, 60, 20 }),
                dial (P::XVERTICAL_SLIDER, { x, 500 + dy, 60, 110 }, 9, EQ, g.eq, 0, b),
                dial (P::XDIAL, { x, 610 + dy, 60, 80 }, 1, EQ, g.eq, 1, b),
                dial (P::XDIAL, { x, 690 + dy, 60, 80 }, 1, EQ, g.eq, 2, b),
                toggle ({ x, 770 + dy, 60, 20 }, EQ, g.eq, 3, b),
            });
        }
        // A shelf is a group of its own and not a ninth or tenth band, so its probes carry their
        // own kind and INDEX and no band. Its bypass is parameter 61, where a band's bypass in the
        // same row is parameter 3.
        const struct { int kind; int index; int x; } shelves[] = { { LOW_SHELF, g.lowShelf, 550 }, { HIGH_SHELF, g.highShelf, 610 } };
        for (const auto& shelf : shelves)
            probes.insert (probes.end(), {
                dial (P::XVERTICAL_SLIDER, { shelf.x, 500 + dy, 60, 110 }, 9, shelf.kind, shelf.index, 0),
                dial (P::XDIAL, { shelf.x, 610 + dy, 60, 80 }, 1, shelf.kind, shelf.index, 1),
                dial (P::XDIAL, { shelf.x, 690 + dy, 60, 80 }, 1, shelf.kind, shelf.index, 2),
                toggle ({ shelf.x, 770 + dy, 60, 20 }, shelf.kind, shelf.index, 61),
            });
        // The complete list has 86 probes for kind 8 and 90 for kind 9. Leaving out the last
        // all-pass column takes away three. The tests compare these sizes with the page, so an
        // item added to the page needs a probe here.
        return probes;
    }

    // The module buttons of kind 9: text, y without the shift, action.
    struct ModuleButton { const char* text; int y; int action; };
    const ModuleButton moduleButtons[] = {
        { "FIR Filter", 500, 7 }, { "Dynamic Equalizer", 540, 4 }, { "Compressor", 580, 5 }, { "Limiter", 620, 6 },
    };

    // Looks only at the direct children of the content and returns the first text button whose
    // text matches exactly. A null result is a normal answer, which the tests use to tell kind 8
    // from kind 9.
    juce::TextButton* moduleButtonOf (const XProcessorControlPanelOstra& page, const juce::String& text)
    {
        for (auto* child : page.XgetContent().getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
                return button;
        return nullptr;
    }

    class OutputStrip : public Fixture
    {
    };
}

TEST_F (OutputStrip, BothKindsHoldTheirStripItemByItem)
{
    for (int kind : { 8, 9 })
    {
        SCOPED_TRACE (kind);
        XProcessorControlPanelOstra page (&scope.data(), kind, kDevice, 0);
        const auto probes = stripLayout (kind);
        expectProbes (page, scope.data(), OUT, probes);
        // Probing finds items that are absent or wrong, but not extra ones. Equal counts of model
        // objects and of views close that gap.
        EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
        EXPECT_EQ (countProbed (page, probes), probes.size());
        EXPECT_EQ (page.XgetViews().size(), probes.size());
        // The height is the bottom of the bypass row, 770 + 20, and is the same for both kinds.
        EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 850, 790));
        EXPECT_TRUE (page.XgetSubscribedControls().empty());

        // The gain is made as a horizontal slider, the delay as a dial.
        EXPECT_NE (madeAt (page, P::XHORIZONTAL_SLIDER, { 70, 280, 140, 50 }), nullptr);
        EXPECT_NE (madeAt (page, P::XDIAL, { 70, 330, 140, 50 }), nullptr);

        // Only kind 9 has the module buttons, slate grey in white.
        for (const auto& m : moduleButtons)
        {
            auto* button = moduleButtonOf (page, m.text);
            // Checks both directions at once: a button on kind 8 fails just as a button absent
            // from kind 9 does. After it a null button can only mean kind 8, which has nothing
            // more to compare.
            ASSERT_EQ (button != nullptr, kind == 9) << m.text;
            if (button == nullptr)
                continue;
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (690, m.y, 130, 30));
            EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff708090u);
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId).getARGB(), 0xffffffffu);
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId).getARGB(), 0xffffffffu);
        }

        expectOutputChannelButtons (page, 0);
    }
}

TEST_F (OutputStrip, ChannelAndModuleButtonsReportTheirActionsWhenClicked)
{
    for (int kind : { 8, 9 })
    {
        SCOPED_TRACE (kind);
        morixtest::TestWindow window (854, 900);
        // The page is opened on channel 3 and button 6 is clicked, so the recorded channel shows
        // whether it came from the page or from the button.
        XProcessorControlPanelOstra page (&scope.data(), kind, kDevice, 3);
        page.setBounds (0, 0, 854, 900);
        window.add (page);
        page.XsetPageVisible (true);
        ActionRecorder recorder;
        page.XaddActionListener (&recorder);
        morixtest::settle();

        window.click (*page.XgetChannelButtons()[6]);
        morixtest::settle();
        std::vector<std::vector<int>> expected { { kind == 8 ? 2 : 3, 1, 6 } };
        if (kind == 9)
            for (const auto& m : moduleButtons)
            {
                auto* button = moduleButtonOf (page, m.text);
                ASSERT_NE (button, nullptr);
                window.click (*button);
                morixtest::settle();
                // Module buttons report the page's own channel. It is still 3 here although
                // channel button 6 was clicked before, so that click reports an action and does
                // not switch the page. For kind 9 the list ends up as { 3, 1, 6 }, { 7, 1, 3 }, {
                // 4, 1, 3 }, { 5, 1, 3 }, { 6, 1, 3 }.
                expected.push_back ({ m.action, 1, 3 });
            }
        // Comparing the whole list also catches an action sent twice or in the wrong order.
        EXPECT_EQ (recorder.seen, expected);
        page.XsetPageVisible (false);
        window.removeChildComponent (&page);
    }
}

TEST_F (OutputStrip, WithoutTheLastAllPassTheEqualiserShelvesAndModuleButtonsMoveUp)
{
    // The INDEX here must be that of the last all-pass pair in indexesOf, since stripLayout leaves
    // out that same pair.
    const struct { int kind; int index; } cases[] = { { 8, 2 }, { 9, 4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        // The group is moved to INDEX 9 and not deleted, so the page looks for its usual INDEX and
        // finds nothing. The object is declared ahead of the page that reads its data, so it is
        // destroyed after it.
        RewrittenData rewritten ([&] (juce::XmlElement& document) { renumberGroup (document, "OUTPUTS", "ALLPASS", c.index, 9); });
        // Without this check a rewrite that matched nothing would show up only as a puzzling
        // layout failure further down.
        ASSERT_EQ (rewritten.data()->XgetParameterGroup (OUT, ALLPASS, c.index), nullptr);
        XProcessorControlPanelOstra page (rewritten.data(), c.kind, kDevice, 1);
        const auto probes = stripLayout (c.kind, false);
        expectProbes (page, *rewritten.data(), OUT, probes);
        EXPECT_EQ (page.XgetModelObjects().size(), probes.size());
        EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 850, 720));
        // The equaliser's module bypass at 390, the levels at 430.
        EXPECT_NE (madeAt (page, P::XTOGGLE_BUTTON, { 10, 390, 60, 20 }), nullptr);
        EXPECT_NE (madeAt (page, P::XVERTICAL_SLIDER, { 70, 430, 60, 110 }), nullptr);
        // A button that exists must stand 70 higher, the first one at 430 in place of 500. One
        // that is not found is accepted for kind 8 and fails for kind 9.
        for (const auto& m : moduleButtons)
            if (auto* button = moduleButtonOf (page, m.text))
                EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (690, m.y - 70, 130, 30));
            else
                EXPECT_EQ (c.kind, 8) << m.text;
    }
}

TEST_F (OutputStrip, AChannelTheGroupsLackShowsButtonsLabelsAndHeadingsOnly)
{
    for (int kind : { 8, 9 })
    {
        SCOPED_TRACE (kind);
        // Channel buttons run from 0 to 7, so 8 is the first channel past them.
        XProcessorControlPanelOstra page (&scope.data(), kind, kDevice, 8);
        EXPECT_TRUE (objectsOf<XControlBaseComponent> (page).empty());
        const auto labels = objectsOf<XDrawingLabelComponent> (page);
        EXPECT_EQ (labels.size(), page.XgetModelObjects().size());
        // Labels are the probes of kind NONE, which gives 31 for kind 8 and 32 for kind 9, the
        // extra one being the second all-pass heading.
        size_t expected = 0;
        for (const auto& probe : stripLayout (kind))
            expected += probe.kind == NONE ? 1 : 0;
        EXPECT_EQ (labels.size(), expected);
        EXPECT_EQ (page.XgetChannelButtons().size(), 8u);
        EXPECT_EQ (moduleButtonOf (page, "Limiter") != nullptr, kind == 9);
        // The full height stays. The rows move up when the all-pass group is absent, not when a
        // group merely has no entry for this channel.
        EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 850, 790));
    }
}

TEST_F (OutputStrip, WithoutDataThePageStaysEmpty)
{
    for (int kind : { 8, 9, 10, 11, 12, 13 })
    {
        XProcessorControlPanelOstra page (nullptr, kind, kDevice, 0);
        EXPECT_TRUE (page.XgetModelObjects().empty()) << kind;
        EXPECT_TRUE (page.XgetContent().getChildren().isEmpty()) << kind;
        EXPECT_EQ (page.XgetFirLoadButton(), nullptr) << kind;
    }
}

} // namespace processorcontrolpaneloutputstriptest
