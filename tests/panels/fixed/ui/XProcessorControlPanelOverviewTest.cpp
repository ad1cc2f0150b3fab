// The inputs and outputs overview pages: the items of the strips, their
// binding and addresses, the buttons with their actions, and the link
// buttons with the device links list.
#include "FrontPanelSupport.h"
#include "core/app/XResources.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "panels/drawing/XDrawingShapeComponents.h"
#include "panels/fixed/data/XParameterEntryLookup.h"
#include "core/object/XObjectFactory.h"
#include "support/ListenerWalkTable.h"
#include "support/LogFileCapture.h"
#include "support/WidgetDriver.h"
#include <tuple>

namespace processorcontrolpaneloverviewtest
{

using namespace frontpanel;
using morixtest::fakes::FakePanelView;

namespace
{
    // Parameter kinds as the group lookup takes them. They are separate from the page kinds 3 and
    // 4 in the table below, so DELAY and the inputs page share the number 3 without being related.
    enum Kind { GAIN = 0, MUTE = 1, DELAY = 3, METER = 10 };

    // What the two pages differ in.
    struct Variant
    {
        int kind;
        // 0 for the inputs and 1 for the outputs, both in group lookups and as the side that a
        // panel action reports.
        int direction;
        int strips;
        // Indexed by the loop counter of the first test, 0 or 1, and not by the channel.
        std::vector<const char*> captions;   // first and last
        int frameHeight;
        int muteIndex;
        // Whether each strip has a compressor button. Its row is why the frame height, the link
        // row and the content height of the inputs are each 40 larger than those of the outputs.
        bool compressor;
        // Top of the "Link" caption; the four link buttons stand 20 below it.
        int linkY;
        juce::uint32 linkOn;
        juce::Rectangle<int> content;
    };

    // The content size follows from the last strip: its frame ends at 100 * 3 + 30 + 90 = 420 on
    // the inputs, plus 30 gives 450. Downwards it is 50 + 540 + 20 = 610. The outputs give 820 +
    // 30 and 550 + 20 in the same way.
    const Variant variants[] = {
        { 3, 0, 4, { "Ch A", "Ch D" }, 540, 1, true, 540, 0xff32cd32, { 0, 0, 450, 610 } },
        { 4, 1, 8, { "Ch 1", "Ch 8" }, 500, 0, false, 500, 0xffffa07a, { 0, 0, 850, 570 } },
    };

    class Overview : public Fixture
    {
    protected:
        // Looks up parameter 0 and band 0 of a channel in the fixture's own data. Callers
        // dereference the result at once, so ask only for groups and channels which that data
        // holds.
        XDSPControlEntry* entry (int direction, int kind, int index, int channel)
        {
            return XgetGroupEntry (scope.data().XgetParameterGroup (direction, kind, index), kind, (juce::uint8) channel, 0, 0);
        }
    };

    // Joins the three colour names as fill, border and text, in that order, so one comparison
    // covers them and a failure prints them together.
    juce::String colours (XSizableComponent& item)
    {
        juce::String fill, border, text;
        item.XgetColours (fill, border, text);
        return fill + "/" + border + "/" + text;
    }
}

TEST_F (Overview, TheFirstAndLastStripOfEachPageHoldTheirItems)
{
    for (const auto& v : variants)
    {
        auto page = makePage (v.kind);
        EXPECT_EQ (page->XgetContent().getBounds(), v.content);

        for (int n = 0; n < 2; ++n)
        {
            // Strips are 100 apart, so the outputs are checked at channels 0 and 7, the latter
            // with its frame at x 730. The strips between them are covered by the address and
            // button tests.
            const int c = n == 0 ? 0 : v.strips - 1;
            const int x = 100 * c;
            SCOPED_TRACE ("page kind " + std::to_string (v.kind) + " channel " + std::to_string (c));

            // Items are found by class and exact bounds, so a null result means either that the
            // item is absent or that it stands somewhere else.
            auto* frame = objectAt<XDrawingRectangleComponent> (*page, { x + 30, 50, 90, v.frameHeight });
            ASSERT_NE (frame, nullptr);
            EXPECT_EQ (frame->XgetObjectID(), XProcessorControlPanelOstra::XRECTANGLE);
            EXPECT_EQ (frame->XgetLineThickness(), 3);
            juce::String fill, border, text;
            frame->XgetColours (fill, border, text);
            EXPECT_EQ (border, "OliveDrab");

            auto* caption = objectAt<XDrawingLabelComponent> (*page, { x + 30, 50, 90, 30 });
            ASSERT_NE (caption, nullptr);
            EXPECT_EQ (caption->XgetObjectID(), XProcessorControlPanelOstra::XLABEL);
            EXPECT_EQ (caption->XgetLabelText(), v.captions[(size_t) n]);
            EXPECT_EQ (colours (*caption), "TransparentBlack/TransparentBlack/White");

            auto* level = objectAt<XControlDialComponent> (*page, { x + 30, 80, 60, 230 });
            ASSERT_NE (level, nullptr);
            EXPECT_EQ (level->XgetObjectID(), XProcessorControlPanelOstra::XVERTICAL_SLIDER);
            EXPECT_EQ (colours (*level), "TransparentBlack/TransparentBlack/White");
            // The expected dial type is read from a fresh factory object and not written as a
            // number. The slider and the dial share one class, and this shows that the page leaves
            // the type that comes with the slider's object id.
            std::unique_ptr<XBaseObject> asMade (XBaseObject::XcreateObject (XProcessorControlPanelOstra::XVERTICAL_SLIDER, nullptr));
            EXPECT_EQ (level->XgetDialType(), dynamic_cast<XControlDialComponent&> (*asMade).XgetDialType());
            EXPECT_TRUE (bindsEntry (*level, *entry (v.direction, GAIN, 0, c), kDevice));

            auto* meter = objectAt<XControlMeterComponent> (*page, { x + 80, 130, 40, 180 });
            ASSERT_NE (meter, nullptr);
            EXPECT_EQ (meter->XgetObjectID(), XProcessorControlPanelOstra::XVERTICAL_PEAK_METER);
            EXPECT_EQ (colours (*meter), "TransparentBlack/TransparentBlack/White");
            EXPECT_EQ (meter->XgetFontSize(), 12);
            EXPECT_EQ (meter->XgetNumLEDs(), 24);
            EXPECT_FALSE (meter->XisShowUnit());
            EXPECT_TRUE (bindsEntry (*meter, *entry (v.direction, METER, 1, c), kDevice));
            // The meter alone is flagged to be skipped for linked channels. The loop further down
            // expects the flag to be off for the level, the mute and the delay.
            EXPECT_TRUE (meter->XisLinkedChannelSkipped());
            EXPECT_NE (std::find (page->XgetSubscribedControls().begin(), page->XgetSubscribedControls().end(), meter),
                       page->XgetSubscribedControls().end());

            auto* mute = objectAt<XControlButtonComponent> (*page, { x + 40, 320, 70, 30 });
            ASSERT_NE (mute, nullptr);
            EXPECT_EQ (mute->XgetObjectID(), XProcessorControlPanelOstra::XTOGGLE_BUTTON);
            EXPECT_EQ (mute->XgetButtonType(), 10);
            EXPECT_EQ (mute->XgetOffColour(), "Grey");
            // Cuts off the part after the last slash, so the text colour of the mute button is
            // left unchecked on purpose of this comparison and only fill and border count.
            EXPECT_EQ (colours (*mute).upToLastOccurrenceOf ("/", false, false), "Red/OliveDrab");
            EXPECT_EQ (mute->XgetOnText(), "Mute");
            EXPECT_EQ (mute->XgetOffText(), "Mute");
            EXPECT_TRUE (bindsEntry (*mute, *entry (v.direction, MUTE, v.muteIndex, c), kDevice));
            EXPECT_EQ (entry (v.direction, MUTE, v.muteIndex, c)->XgetModuleName(), "Mute___0");

            auto* delay = objectAt<XControlDialComponent> (*page, { x + 40, 360, 70, 90 });
            ASSERT_NE (delay, nullptr);
            EXPECT_EQ (delay->XgetObjectID(), XProcessorControlPanelOstra::XDIAL);
            EXPECT_EQ (delay->XgetDialType(), 1);
            EXPECT_EQ (colours (*delay), "TransparentBlack/Grey/White");
            EXPECT_TRUE (bindsEntry (*delay, *entry (v.direction, DELAY, 0, c), kDevice));
            EXPECT_EQ (entry (v.direction, DELAY, 0, c)->XgetP(), 0);

            // The casts give the list one element type; dials and buttons are different classes
            // and would not deduce to a common one.
            for (auto* bound : { (XControlBaseComponent*) level, (XControlBaseComponent*) mute, (XControlBaseComponent*) delay })
            {
                EXPECT_FALSE (bound->XisLinkedChannelSkipped());
                EXPECT_TRUE (bound->XisOnlineMode());
            }
            // Counterpart of the meter check above: the meter is among the subscribed controls,
            // the level is not.
            EXPECT_EQ (std::count (page->XgetSubscribedControls().begin(), page->XgetSubscribedControls().end(),
                                   (XControlBaseComponent*) level), 0);

            auto* linkCaption = objectAt<XDrawingLabelComponent> (*page, { x + 40, v.linkY, 70, 20 });
            ASSERT_NE (linkCaption, nullptr);
            EXPECT_EQ (linkCaption->XgetLabelText(), "Link");
            EXPECT_EQ (colours (*linkCaption), "TransparentBlack/TransparentBlack/White");

            // Every item has its view on the content, in run mode, placed as its model.
            for (XSizableComponent* item : { (XSizableComponent*) frame, (XSizableComponent*) caption, (XSizableComponent*) level,
                                             (XSizableComponent*) meter, (XSizableComponent*) mute, (XSizableComponent*) delay,
                                             (XSizableComponent*) linkCaption })
            {
                auto* view = viewOf (*page, item);
                ASSERT_NE (view, nullptr);
                expectInitialisedInRunMode (*view);
                EXPECT_EQ (view->getParentComponent(), &page->XgetContent());
                EXPECT_TRUE (view->isVisible());
                int bx = 0, by = 0, bw = 0, bh = 0;
                item->XgetBounds (bx, by, bw, bh);
                EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (bx, by, bw, bh));
            }
        }
    }
}

TEST_F (Overview, LevelMuteAndDelayOfEveryStripCarryTheirAddressAndTheMeterNone)
{
    for (const auto& v : variants)
    {
        auto page = makePage (v.kind);
        for (int c = 0; c < v.strips; ++c)
        {
            const int x = 100 * c;
            SCOPED_TRACE ("page kind " + std::to_string (v.kind) + " channel " + std::to_string (c));
            // Bounds of the three addressed controls in this strip with the kind and INDEX each
            // must carry. Only the mute's INDEX differs between the pages, 1 on the inputs and 0
            // on the outputs.
            const struct { juce::Rectangle<int> at; int kind; int index; } bound[] = {
                { { x + 30, 80, 60, 230 }, GAIN, 0 },
                { { x + 40, 320, 70, 30 }, MUTE, v.muteIndex },
                { { x + 40, 360, 70, 90 }, DELAY, 0 },
            };
            for (const auto& b : bound)
            {
                // Fetched through the base class so that one loop serves both dials and the
                // button.
                auto* control = objectAt<XControlBaseComponent> (*page, b.at);
                ASSERT_NE (control, nullptr) << b.kind;
                int direction = -1, kind = -1;
                // The starting values are ones no strip expects: 99 is beyond the last channel, 7,
                // and -1 is neither side. An output the call left untouched therefore cannot pass
                // for a correct 0.
                juce::uint8 index = 99, parameter = 99, channel = 99, band = 99;
                control->XgetParameterAddressFields (direction, kind, index, parameter, channel, band);
                EXPECT_EQ (direction, v.direction);
                EXPECT_EQ (kind, b.kind);
                EXPECT_EQ (index, b.index);
                EXPECT_EQ (parameter, 0);
                EXPECT_EQ (channel, c);
                EXPECT_EQ (band, 0);
                EXPECT_FALSE (control->XisLinkedChannelSkipped());
            }

            // The meter keeps the address of a control made elsewhere: none.
            auto* meter = objectAt<XControlMeterComponent> (*page, { x + 80, 130, 40, 180 });
            ASSERT_NE (meter, nullptr);
            int direction = -1, kind = -1;
            juce::uint8 index = 99, parameter = 99, channel = 99, band = 99;
            meter->XgetParameterAddressFields (direction, kind, index, parameter, channel, band);
            // A meter straight from the factory supplies the expected address, so the test does
            // not need to know which values stand for none. All six fields are then compared as
            // one tuple.
            std::unique_ptr<XBaseObject> asMade (XBaseObject::XcreateObject (XProcessorControlPanelOstra::XVERTICAL_PEAK_METER, nullptr));
            int madeDirection = -1, madeKind = -1;
            juce::uint8 madeIndex = 99, madeParameter = 99, madeChannel = 99, madeBand = 99;
            dynamic_cast<XControlBaseComponent&> (*asMade).XgetParameterAddressFields (madeDirection, madeKind, madeIndex,
                                                                                     madeParameter, madeChannel, madeBand);
            EXPECT_EQ (std::make_tuple (direction, kind, index, parameter, channel, band),
                       std::make_tuple (madeDirection, madeKind, madeIndex, madeParameter, madeChannel, madeBand));
            EXPECT_TRUE (meter->XisLinkedChannelSkipped());
        }
    }
}

TEST_F (Overview, TheButtonsOfEveryStripWhateverTheChannelCountsSay)
{
    // Counts of one and two channels change nothing on these pages.
    auto text = ostra::document()->toString();
    // Replacing returns the text unchanged when the pattern is not found, so the assertion after
    // it is what proves that both counts were really rewritten.
    text = text.replace ("IN_NUM=\"4\"", "IN_NUM=\"1\"").replace ("OUT_NUM=\"8\"", "OUT_NUM=\"2\"");
    ASSERT_TRUE (text.contains ("IN_NUM=\"1\"") && text.contains ("OUT_NUM=\"2\""));
    // Static so that the lambda below can read it without a capture and the bytes outlive the call
    // that hands them out. The value is assigned on a separate line because a static initialiser
    // would run only once, even if the test is repeated in one process.
    static juce::MemoryBlock bytes;
    bytes = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
    {
        if (name != XControlDSPData::XRESOURCE_NAME)
            return nullptr;
        size = (int) bytes.getSize();
        return static_cast<const char*> (bytes.getData());
    });
    // The singleton has to be dropped after the override is in place, so that the next getInstance
    // builds it from the rewritten document. The output count of 2 confirms that this happened.
    XControlDSPData::deleteInstance();
    ASSERT_EQ (XControlDSPData::getInstance()->XgetOutputNumber(), 2);

    for (const auto& v : variants)
    {
        // Built directly on the new singleton, so that the page surely reads the rewritten counts.
        auto page = std::make_unique<XProcessorControlPanelOstra> (XControlDSPData::getInstance(), v.kind, kDevice, 0);
        SCOPED_TRACE (v.kind);
        // Four and eight strips are expected although the data now says one and two, so the number
        // comes from the page kind. The link buttons are 16 and 32 accordingly.
        ASSERT_EQ ((int) page->XgetDetailButtons().size(), v.strips);
        EXPECT_EQ ((int) page->XgetCompressorButtons().size(), v.compressor ? v.strips : 0);
        ASSERT_EQ ((int) page->XgetLinkButtons().size(), 4 * v.strips);
        EXPECT_TRUE (page->XgetChannelButtons().empty());
        EXPECT_EQ ((int) objectsOf<XControlMeterComponent> (*page).size(), v.strips);

        for (int c = 0; c < v.strips; ++c)
        {
            const int x = 100 * c;
            auto& filter = *page->XgetDetailButtons()[(size_t) c];
            EXPECT_EQ (filter.getButtonText(), "Filter");
            EXPECT_EQ (filter.getBounds(), juce::Rectangle<int> (x + 40, 460, 70, 30));
            EXPECT_EQ (filter.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff1e90ffu);
            EXPECT_EQ (filter.findColour (juce::TextButton::textColourOffId).getARGB(), 0xffffffffu);
            EXPECT_EQ (filter.getParentComponent(), &page->XgetContent());
            if (v.compressor)
            {
                auto& compressor = *page->XgetCompressorButtons()[(size_t) c];
                EXPECT_EQ (compressor.getButtonText(), "Compressor");
                EXPECT_EQ (compressor.getBounds(), juce::Rectangle<int> (x + 40, 500, 70, 30));
                EXPECT_EQ (compressor.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff1e90ffu);
            }
            for (int j = 0; j < 4; ++j)
            {
                // The link buttons are one flat list, four to a channel: button 1 of channel 2 is
                // at 4 * 2 + 1 = 9.
                auto& link = *page->XgetLinkButtons()[(size_t) (4 * c + j)];
                EXPECT_EQ (link.getButtonText(), juce::String (j + 1));
                EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (x + 35 + 20 * j, v.linkY + 20, 20, 20));
                // The group is c + 1 because JUCE takes a radio group of 0 to mean no group, which
                // would leave channel 0 without one.
                EXPECT_EQ (link.getRadioGroupId(), c + 1);
                // A click must not change the state by itself. JUCE never lets a click switch off
                // the lit button of a radio group when clicks toggle it, yet clicking the lit link
                // button has to unlink the channel.
                EXPECT_FALSE (link.getClickingTogglesState());
                EXPECT_FALSE (link.getToggleState());
                EXPECT_EQ (link.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff778899u);
                EXPECT_EQ (link.findColour (juce::TextButton::buttonOnColourId).getARGB(), v.linkOn);
                EXPECT_EQ (link.findColour (juce::TextButton::textColourOffId).getARGB(), 0xffffffffu);
            }
        }
    }
    // Undone in this order, override first and singleton second, so that the next getInstance no
    // longer sees the rewritten counts.
    XResources::XresetOverride();
    XControlDSPData::deleteInstance();
}

TEST_F (Overview, TheDetailAndCompressorButtonsSendTheirActions)
{
    struct Recorder : XProcessorPanelActionListener
    {
        void XperformPanelAction (int action, int side, juce::uint8 channel) override
        {
            calls.push_back ({ action, side, channel });
        }
        std::vector<std::array<int, 3>> calls;
    };
    // Expected values are action, side and channel. The filter button sends action 0 and the
    // compressor button action 1; the side is 0 on the inputs page and 1 on the outputs page.
    const struct { int kind; bool compressor; int channel; std::array<int, 3> expected; } cases[] = {
        { 3, false, 2, { 0, 0, 2 } },
        { 3, true, 3, { 1, 0, 3 } },
        { 4, false, 7, { 0, 1, 7 } },
        { 4, false, 0, { 0, 1, 0 } },
    };
    for (const auto& c : cases)
    {
        auto page = makePage (c.kind);
        Recorder recorder;
        page->XaddActionListener (&recorder);
        auto& list = c.compressor ? page->XgetCompressorButtons() : page->XgetDetailButtons();
        // In JUCE triggerClick only posts the click, so the recorder stays empty until settle has
        // let the messages run.
        list[(size_t) c.channel]->triggerClick();
        morixtest::settle();
        EXPECT_EQ (recorder.calls, (std::vector<std::array<int, 3>> { c.expected })) << c.kind << " " << c.channel;
    }
}

TEST_F (Overview, ListenersAreKeptOnceAndCalledNewestFirstEvenWhenOneLeaves)
{
    auto page = makePage (4);
    std::vector<std::string> order;
    struct Named : XProcessorPanelActionListener
    {
        // Notes its name before running onCall, so a listener that removes itself during the call
        // still appears in the order.
        Named (std::string n, std::vector<std::string>& o) : name (std::move (n)), order (o) {}
        void XperformPanelAction (int, int, juce::uint8) override
        {
            order.push_back (name);
            if (onCall)
                onCall();
        }
        std::string name;
        std::vector<std::string>& order;
        std::function<void()> onCall;
    };
    Named a ("a", order), b ("b", order), c ("c", order);
    page->XaddActionListener (&a);
    page->XaddActionListener (&b);
    // Adding the same listener again and adding null must both leave the list as it is, which
    // makes the count 3 after five calls.
    page->XaddActionListener (&a);
    page->XaddActionListener (nullptr);
    page->XaddActionListener (&c);
    EXPECT_EQ (page->XgetNumActionListeners(), 3);

    // Being the newest, c is called first and takes out both itself and b in the middle of the
    // walk. The page must then pass over b and still reach a, which gives c, a.
    c.onCall = [&] { page->XremoveActionListener (&c); page->XremoveActionListener (&b); };
    // Called directly and not through a click, so the listeners have run by the time it returns
    // and no settle is needed.
    page->buttonClicked (page->XgetDetailButtons()[1].get());
    EXPECT_EQ (order, (std::vector<std::string> { "c", "a" }));
}

TEST_F (Overview, AnActionReachesEveryListenerStillInTheListOnceWhateverTheCallsRemove)
{
    // Reports its id through a callback that it holds by reference, so the callback has to outlive
    // the probe.
    struct Probe : XProcessorPanelActionListener
    {
        Probe (int i, const listenerwalk::Told& t) : id (i), told (t) {}
        void XperformPanelAction (int, int, juce::uint8) override { told (id); }
        const int id;
        const listenerwalk::Told& told;
    };
    auto page = makePage (4);
    // Adapts the page to the shared listener checks: how to make, add and remove a listener, and
    // how to send one action. The walk must leave nothing registered, which the count of 0 after
    // it confirms.
    listenerwalk::Walk<XProcessorPanelActionListener> walk;
    walk.make = [] (int id, const listenerwalk::Told& told) { return std::make_unique<Probe> (id, told); };
    walk.add = [&] (XProcessorPanelActionListener* l) { page->XaddActionListener (l); };
    walk.remove = [&] (XProcessorPanelActionListener* l) { page->XremoveActionListener (l); };
    walk.run = [&] { page->buttonClicked (page->XgetDetailButtons()[1].get()); };
    listenerwalk::check (walk);
    EXPECT_EQ (page->XgetNumActionListeners(), 0);
}

TEST_F (Overview, AKindOutsideTheTableBuildsNothingAndThePageKeepsItsScrollBarColours)
{
    // Covers both ends, a negative kind as well as kinds that are too large, since a lookup by
    // kind has to reject each of them before it is used.
    for (int kind : { -1, 16, 99 })
    {
        auto page = makePage (kind);
        EXPECT_TRUE (page->XgetModelObjects().empty());
        EXPECT_TRUE (page->XgetViews().empty());
        EXPECT_EQ (page->XgetContent().getNumChildComponents(), 0);
        EXPECT_EQ (page->XgetContent().getBounds(), juce::Rectangle<int>());
    }
    auto page = makePage (3);
    // The track is the thumb's grey with an alpha of 1f, so the two values differ only in their
    // first byte.
    for (auto* bar : { &page->getVerticalScrollBar(), &page->getHorizontalScrollBar() })
    {
        EXPECT_EQ (bar->findColour (juce::ScrollBar::thumbColourId).getARGB(), 0xffc0c0c0u);
        EXPECT_EQ (bar->findColour (juce::ScrollBar::trackColourId).getARGB(), 0x1fc0c0c0u);
        EXPECT_EQ (bar->findColour (juce::ScrollBar::backgroundColourId).getARGB(), 0xff707070u);
    }
    // Without control data the page is empty too.
    XProcessorControlPanelOstra empty (nullptr, 3, kDevice, 0);
    EXPECT_TRUE (empty.XgetModelObjects().empty());
    EXPECT_TRUE (empty.XgetLinkButtons().empty());
}

TEST_F (Overview, AMissingMeterGroupLeavesEveryOtherItemInPlace)
{
    auto text = ostra::document()->toString();
    // Every "METER" group with INDEX 1 becomes INDEX 9.
    const int replaced = text.indexOf ("<METER");
    ASSERT_GE (replaced, 0);
    juce::String changed;
    int from = 0;
    // Copies the text up to each opening tag unchanged and renumbers only inside that tag, up to
    // its closing bracket, so INDEX 1 of the other groups stays. Closing tags begin with a slash
    // and do not match the search.
    for (int at = text.indexOf ("<METER"); at >= 0; at = text.indexOf (at + 1, "<METER"))
    {
        const int end = text.indexOf (at, ">");
        changed << text.substring (from, at) << text.substring (at, end).replace ("INDEX=\"1\"", "INDEX=\"9\"");
        from = end;
    }
    // The text after the last tag still has to be added, or the document would be cut short and
    // could not be parsed.
    changed << text.substring (from);
    static juce::MemoryBlock bytes;
    bytes = juce::MemoryBlock (changed.toRawUTF8(), changed.getNumBytesAsUTF8());
    XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
    {
        if (name != XControlDSPData::XRESOURCE_NAME)
            return nullptr;
        size = (int) bytes.getSize();
        return static_cast<const char*> (bytes.getData());
    });
    XControlDSPData::deleteInstance();
    auto* data = XControlDSPData::getInstance();
    ASSERT_NE (data, nullptr);
    // Both sides must have lost the group, while the gain group must still be there. The last of
    // these checks shows that the rewriting left the rest of the document readable.
    ASSERT_EQ (data->XgetParameterGroup (0, METER, 1), nullptr);
    ASSERT_EQ (data->XgetParameterGroup (1, METER, 1), nullptr);
    ASSERT_NE (data->XgetParameterGroup (1, GAIN, 0), nullptr);

    for (const auto& v : variants)
    {
        XProcessorControlPanelOstra page (data, v.kind, kDevice, 0);
        EXPECT_TRUE (objectsOf<XControlMeterComponent> (page).empty());
        // With the meters gone nothing is left to subscribe, so no other item of either page is in
        // that list.
        EXPECT_TRUE (page.XgetSubscribedControls().empty());
        for (int c = 0; c < v.strips; ++c)
        {
            const int x = 100 * c;
            EXPECT_NE (objectAt<XDrawingRectangleComponent> (page, { x + 30, 50, 90, v.frameHeight }), nullptr);
            EXPECT_NE (objectAt<XControlDialComponent> (page, { x + 30, 80, 60, 230 }), nullptr);
            EXPECT_NE (objectAt<XControlButtonComponent> (page, { x + 40, 320, 70, 30 }), nullptr);
            EXPECT_NE (objectAt<XControlDialComponent> (page, { x + 40, 360, 70, 90 }), nullptr);
            EXPECT_NE (objectAt<XDrawingLabelComponent> (page, { x + 40, v.linkY, 70, 20 }), nullptr);
        }
        EXPECT_EQ ((int) page.XgetLinkButtons().size(), 4 * v.strips);
    }
    XResources::XresetOverride();
    XControlDSPData::deleteInstance();
}

TEST_F (Overview, AFactoryObjectOfAnotherClassIsDroppedAndTheRestBuilt)
{
    // The dial's key makes LEDs for a while.
    const auto dialConstructor = XObjectFactory::XgetConstructor (XClassKey::XControlDialComponent);
    ASSERT_TRUE (XObjectFactory::XregisterConstructor (XClassKey::XControlDialComponent,
                                                      XObjectFactory::XgetConstructor (XClassKey::XControlLedComponent)));
    {
        auto page = makePage (4);
        // Neither class may turn up: the factory delivers LEDs where the page wants dials, and the
        // page must discard them and not place them. The eight meters, buttons and frames show
        // that building went on afterwards.
        EXPECT_TRUE (objectsOf<XControlDialComponent> (*page).empty());
        EXPECT_TRUE (objectsOf<XControlLedComponent> (*page).empty());
        EXPECT_EQ ((int) objectsOf<XControlMeterComponent> (*page).size(), 8);
        EXPECT_EQ ((int) objectsOf<XControlButtonComponent> (*page).size(), 8);
        EXPECT_EQ ((int) objectsOf<XDrawingRectangleComponent> (*page).size(), 8);
        // A discarded object must not leave a view behind either.
        EXPECT_EQ (page->XgetModelObjects().size(), page->XgetViews().size());
    }
    ASSERT_TRUE (XObjectFactory::XregisterConstructor (XClassKey::XControlDialComponent, dialConstructor));
}

TEST_F (Overview, ControlsOfLinkedChannelsRepeatTheirValuesOnTheirPartners)
{
    // Channel 1 and channel 2 of each side share link group 0; a value set on
    // channel 1's control reaches channel 2's entry of the same group only.
    const struct { int kind; juce::Rectangle<int> at; int groupKind; int index; } probes[] = {
        { 3, { 130, 80, 60, 230 }, GAIN, 0 },   { 4, { 130, 80, 60, 230 }, GAIN, 0 },
        { 3, { 140, 320, 70, 30 }, MUTE, 1 },   { 4, { 140, 320, 70, 30 }, MUTE, 0 },
        { 3, { 140, 360, 70, 90 }, DELAY, 0 },  { 4, { 140, 360, 70, 90 }, DELAY, 0 },
    };
    for (const auto& p : probes)
    {
        SCOPED_TRACE (std::to_string (p.kind) + " kind " + std::to_string (p.groupKind));
        // Each row starts without links, so those set for the row before cannot add partners.
        XDeviceLinks::deleteInstance();
        const int direction = p.kind == 3 ? 0 : 1;
        XDeviceLinks::getInstance().XsetLink ((juce::int64) kDevice, direction, 0, 1);
        XDeviceLinks::getInstance().XsetLink ((juce::int64) kDevice, direction, 0, 2);
        // Puts channel 3 into the same group 0, but on the opposite side. It must not become a
        // partner here, which shows that links are kept for each side separately.
        XDeviceLinks::getInstance().XsetLink ((juce::int64) kDevice, 1 - direction, 0, 3);
        auto page = makePage (p.kind);
        auto* control = objectAt<XControlBaseComponent> (*page, p.at);
        ASSERT_NE (control, nullptr);
        // Forgets whatever was handed over while the page was being built, so the counts below
        // come from the one update.
        device->clearRecords();

        control->XupdateNetworkDSPValue (1);

        auto* own = device->proxyOf (*entry (direction, p.groupKind, p.index, 1));
        auto* partner = device->proxyOf (*entry (direction, p.groupKind, p.index, 2));
        ASSERT_NE (own, nullptr);
        ASSERT_NE (partner, nullptr);
        // Exactly one value each: a second one would mean that the partner had passed the value
        // back or that the repeat had run twice.
        ASSERT_EQ (own->handedValues().size(), 1u);
        ASSERT_EQ (partner->handedValues().size(), 1u);
        EXPECT_EQ (partner->handedValues()[0].value, own->handedValues()[0].value);
        auto* other = device->proxyOf (*entry (direction, p.groupKind, p.index, 3));
        EXPECT_TRUE (other->handedValues().empty());
    }
}

TEST_F (Overview, TheLinkButtonsShowAndChangeTheDeviceLinks)
{
    // A links file with input channel 1 in group 2.
    morixtest::LogFileCapture dataFolder;   // the data folder is the test's HOME
    XDeviceLinks::getInstance().XsetLink ((juce::int64) kDevice, 0, 2, 1);
    ASSERT_TRUE (XDeviceLinks::getInstance().XsaveDeviceLinksXML());
    // Dropping the instance after saving forces the link to come back from the file and not from
    // memory. The reference below is taken only after this, as an earlier one would refer to a
    // deleted object.
    XDeviceLinks::deleteInstance();
    XDeviceLinks::getInstance().XloadDeviceLinksXML();
    auto& links = XDeviceLinks::getInstance();
    // XsetLink takes the group and then the channel, while XgetLink takes only the channel and
    // returns the group. The 2 here is thus the group and the 1 the channel.
    ASSERT_EQ (links.XgetLink ((juce::int64) kDevice, 0, 1), 2);

    auto inputs = makePage (3);
    auto outputs = makePage (4);
    // Reads the four link buttons of one channel from the flat list, in group order.
    auto states = [] (XProcessorControlPanelOstra& page, int c)
    {
        std::vector<bool> on;
        for (int j = 0; j < 4; ++j)
            on.push_back (page.XgetLinkButtons()[(size_t) (4 * c + j)]->getToggleState());
        return on;
    };
    auto click = [] (XProcessorControlPanelOstra& page, int c, int j)
    {
        page.XgetLinkButtons()[(size_t) (4 * c + j)]->triggerClick();
        morixtest::settle();
    };
    using B = std::vector<bool>;
    // The pages were made after the links had been loaded, and no button has been clicked yet.
    // Group 2 lights the third button of channel 1 and leaves the other channels and the outputs
    // dark.
    EXPECT_EQ (states (*inputs, 1), (B { false, false, true, false }));
    for (int c : { 0, 2, 3 })
        EXPECT_EQ (states (*inputs, c), (B { false, false, false, false }));
    EXPECT_EQ (states (*outputs, 1), (B { false, false, false, false }));
    device->clearRecords();

    // The steps build on one another and must keep their order. A link of -1 means that the
    // channel is in no group, and an otherSide of -1 means that the other side is not checked.
    // Both output steps expect 3 there, the group that the third step gave to the inputs.
    const struct { XProcessorControlPanelOstra* page; int channel; int button; int direction; B expected; int link; int otherSide; } steps[] = {
        { inputs.get(), 1, 2, 0, { false, false, false, false }, -1, -1 },   // the lit one: unlinked
        { inputs.get(), 1, 0, 0, { true, false, false, false }, 0, -1 },
        { inputs.get(), 1, 3, 0, { false, false, false, true }, 3, -1 },     // moves the channel
        { outputs.get(), 1, 1, 1, { false, true, false, false }, 1, 3 },     // the inputs keep theirs
        { outputs.get(), 1, 1, 1, { false, false, false, false }, -1, 3 },
    };
    for (const auto& s : steps)
    {
        // Each click is checked twice, on the buttons and in the stored links, so a page that only
        // repaints or only stores would fail.
        click (*s.page, s.channel, s.button);
        EXPECT_EQ (states (*s.page, s.channel), s.expected);
        EXPECT_EQ (links.XgetLink ((juce::int64) kDevice, s.direction, s.channel), s.link);
        if (s.otherSide >= 0)
            EXPECT_EQ (links.XgetLink ((juce::int64) kDevice, 1 - s.direction, s.channel), s.otherSide);
    }
    // Counted since the records were cleared ahead of the clicks: changing links alone must hand
    // no value to the device.
    EXPECT_EQ (device->handedCount(), 0);
}

} // namespace processorcontrolpaneloverviewtest
