// Ganging: control views dropped on a control view give it their parameters.
#include "PanelViewsFixture.h"
#include "ui/kit/XDragAndDropData.h"

namespace guicontroldroptest
{

using namespace panelviewtest;

namespace
{
    // Fills its bounds with opaque black, so a translucent thumb painted over it gives a colour
    // that can be worked out in advance.
    struct Backdrop : juce::Component
    {
        explicit Backdrop (juce::Rectangle<int> bounds) { setBounds (bounds); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    // Returns void because ASSERT_TRUE leaves the function with a bare return. A refused id
    // therefore ends only this helper: later channels are skipped, but the calling test runs on.
    void addIds (Control& control, std::initializer_list<int> channels, const juce::String& module = "GAIN___A", int parameter = 1)
    {
        for (int channel : channels)
        {
            auto id = levelId (channel, parameter, 1, module);
            ASSERT_TRUE (control.XaddDSPParameterID (id));
        }
    }

    // Dereferences the id unchecked, so the caller must first make sure that index exists.
    int channelOf (XControlBaseComponent& control, int index)
    {
        return control.XgetParameterID (index)->XgetChannelID();
    }

    class ControlDrop : public PanelViewsTest
    {
    protected:
        // A drag description of kind 7 over the listed views.
        juce::var dragOf (std::initializer_list<XGUIComponent*> views, int kind = XGUIDragableComponent::XDRAG_KIND_VIEWS)
        {
            // XsetObject is handed the address of a fixture member, not of a local, so the list
            // outlives this call. The next dragOf overwrites the same list, so use one description
            // at a time.
            dragged = views;
            auto* data = new XDragAndDropData (kind);
            data->XsetObject (&dragged);
            // The var shares ownership by reference count, so the data made with new above is not
            // deleted by hand.
            return juce::var (data);
        }
        XGUIDragableComponent::XDraggedViews dragged;
        ScriptedBoxes boxes;
    };
}

TEST_F (ControlDrop, what_a_control_view_accepts)
{
    // The first row is the accepted baseline, and the refused rows each break one condition of it.
    // A control without ids, on either side, does not count as a mismatch.
    const struct
    {
        const char* name;
        std::function<void (Control& target, Control& source)> setUp;
        int kind = XGUIDragableComponent::XDRAG_KIND_VIEWS;
        // Drags a view on a plain sizable model instead of the source's control view.
        bool plainView = false;
        bool accepted;
    } rows[] = {
        { "same parameter, other channel", [] (Control& t, Control& s) { addIds (t, { 0 }); addIds (s, { 3 }); }, 7, false, true },
        { "another drag kind", [] (Control& t, Control& s) { addIds (t, { 0 }); addIds (s, { 3 }); }, 10, false, false },
        { "target not controllable", [] (Control& t, Control& s) { addIds (t, { 0 }); addIds (s, { 3 }); t.putNotControllable (true); }, 7, false, false },
        { "other parameter", [] (Control& t, Control& s) { addIds (t, { 0 }); addIds (s, { 0 }, "GAIN___A", 2); }, 7, false, false },
        { "other module definition", [] (Control& t, Control& s) { addIds (t, { 0 }); addIds (s, { 0 }, "MIXER__A"); }, 7, false, false },
        { "dragged control without ids", [] (Control& t, Control&) { addIds (t, { 0 }); }, 7, false, true },
        { "target without ids", [] (Control&, Control& s) { addIds (s, { 1 }); }, 7, false, true },
        { "a view that is no control view", [] (Control& t, Control&) { addIds (t, { 0 }); }, 7, true, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Fresh controls for each row keep ids from carrying over. They are declared before the
        // views so that the views, which were given their addresses, are destroyed first.
        Control target, source;
        target.XsetBounds (100, 100, 80, 60);
        source.XsetBounds (300, 100, 80, 60);
        row.setUp (target, source);
        auto targetView = addedView<XGUIControlComponent> (&target, canvas);
        auto sourceView = addedView<XGUIControlComponent> (&source, canvas);
        XSizableComponent plainModel;
        plainModel.XobjectInitialize();
        XGUISizableComponent plain (&plainModel);
        const auto description = dragOf ({ row.plainView ? (XGUIComponent*) &plain : sourceView.get() }, row.kind);
        EXPECT_EQ (targetView->XcanAcceptControlDrop (description), row.accepted);
        EXPECT_EQ (targetView->XhandleControlDrop (0, description), row.accepted);

        auto* thumb = targetView->XgetDropThumb();
        ASSERT_NE (thumb, nullptr);
        juce::DragAndDropTarget::SourceDetails details (description, sourceView.get(), {});
        // No itemDragEnter is sent here, so the hover state checked next has to come from the
        // calls already made, not from a separate enter event.
        EXPECT_EQ (thumb->isInterestedInDragSource (details), row.accepted);
        EXPECT_EQ (thumb->XisHovered(), row.accepted);
        thumb->itemDragExit (details);
        EXPECT_FALSE (thumb->XisHovered());
    }
    // A view built with a null control has to answer false; the drag list is empty here too.
    EXPECT_FALSE (XGUIControlComponent (nullptr).XcanAcceptControlDrop (dragOf ({})));
}

TEST_F (ControlDrop, a_drag_through_the_peer_lights_the_drop_thumb_merges_and_deselects_the_dragged_view)
{
    canvas.acting = true;
    Control target, source;
    target.XsetBounds (100, 100, 120, 90);
    source.XsetBounds (400, 100, 80, 60);
    addIds (target, { 0 });
    addIds (source, { 2, 3 });
    // Matches the target's bounds. The target's centre is 100 + 60, 100 + 45 = (160, 145), which
    // is both the drop point and the pixel sampled below.
    Backdrop backdrop ({ 100, 100, 120, 90 });
    canvas.editorComponent.addAndMakeVisible (backdrop);
    auto targetView = addedView<XGUIControlComponent> (&target, canvas);
    auto sourceView = addedView<XGUIControlComponent> (&source, canvas);
    sourceView->XsetDisplayMode (2, true);   // a display whose views are dragged out
    morixtest::settle();

    const auto from = inWindow (*sourceView, 20, 20);
    const auto to = inWindow (*targetView, 60, 45);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    peermouse::clock() += 1000;
    // The pointer arrives without a button, then presses, then moves about 11 pixels with the
    // button held to turn the press into a drag. Without an active drag the remaining steps prove
    // nothing, hence the ASSERT.
    peermouse::send (window, from, {});
    peermouse::send (window, from, left);
    peermouse::send (window, from + juce::Point<float> (10, 5), left);
    ASSERT_TRUE (XGUIDragableComponent::XisViewDragActive());
    EXPECT_TRUE (sourceView->XisSelected());
    // Step 3 is halfway and step 6 lands on the drop point itself, so the target sees the pointer
    // arrive through intermediate moves.
    for (int step = 1; step <= 6; ++step)
        peermouse::send (window, from + (to - from) * (float) step / 6.0f, left);
    morixtest::settle();

    EXPECT_TRUE (targetView->XgetDropThumb()->XisHovered());
    const auto hovered = window.snapshot().getPixelAt (160, 145);
    // Green 0x80 is 128, and 128 * 0.7 over black gives about 90, with red and blue at 0.
    EXPECT_TRUE (near (hovered, over (juce::Colours::black, 0xFF008000, 0.7f))) << hovered.toDisplayString (true);

    // The press already selected the source, so earlier records are dropped and the checks below
    // count only what the drop causes.
    canvas.clear();
    // Sending no modifiers at the drop point releases the button. The drag may end later on the
    // message loop, so the test waits for it, up to a limit.
    peermouse::send (window, to, {});
    morixtest::runMessageLoopUntil ([&] { return ! sourceView->isDragAndDropActive(); }, 2000);
    morixtest::settle();

    // The target's own id stays at index 0 and the two dragged ids follow in their order: 1 + 2 =
    // 3. The count is asserted first because channelOf needs those indexes to exist.
    ASSERT_EQ (target.XgetNumParameterIDs(), 3);
    EXPECT_EQ (channelOf (target, 1), 2);
    EXPECT_EQ (channelOf (target, 2), 3);
    EXPECT_FALSE (targetView->XgetDropThumb()->XisHovered());
    // No more green: the target is selected now, under its selection thumb.
    EXPECT_TRUE (targetView->XisSelected());
    // Orange at 0.3 over black gives about 77 red, 50 green and 0 blue, clearly apart from the
    // green hover colour.
    EXPECT_TRUE (near (window.snapshot().getPixelAt (160, 145), over (juce::Colours::black, 0xFFFFA500, 0.3f)));
    // The target is selected, the canvases told, and the dragged view deselected on its canvas.
    const auto selects = canvas.callsOf (6);
    // front() on an empty vector is undefined, so the test must stop here if nothing was recorded.
    ASSERT_FALSE (selects.empty());
    EXPECT_EQ (selects.front().view, targetView.get());
    EXPECT_FALSE (canvas.callsOf (30).empty());
    const auto deselects = canvas.callsOf (5);
    ASSERT_EQ (deselects.size(), 1u);
    EXPECT_EQ (deselects.front().view, sourceView.get());
    EXPECT_FALSE (sourceView->XisSelected());
    EXPECT_TRUE (boxes.messages.empty());
}

// A merge is partial, not all or nothing: with 30 held and 5 new, two fit and three are left out
// with a message. Reaching exactly 32 is silent.
TEST_F (ControlDrop, merging_stops_at_32_parameters_with_message_358)
{
    const std::string limitMessage =
        "The control object has reached it maximum number of 32 control parameters. Some of the parameters are NOT added.";
    const struct
    {
        int held;            // channels 0.. on the target
        // Equal to held, it makes every dragged channel new; 0 makes them duplicates of channels
        // the target already has.
        int draggedFirst;    // the dragged control's channels, from here
        int draggedCount;
        int expectedIds;
        bool message;
    } rows[] = {
        { 30, 30, 5, 32, true },    // one dragged control would carry it to 35
        { 32, 32, 1, 32, true },
        { 30, 30, 2, 32, false },
        { 30, 0, 5, 30, false },    // all held already: nothing to add, no message
    };
    for (const auto& row : rows)
    {
        // The boxes belong to the fixture and outlive a row, so an earlier row's message would
        // otherwise be counted again.
        boxes.messages.clear();
        Control target, source;
        for (int c = 0; c < row.held; ++c)
            addIds (target, { c });
        for (int c = row.draggedFirst; c < row.draggedFirst + row.draggedCount; ++c)
            addIds (source, { c });
        auto targetView = addedView<XGUIControlComponent> (&target, canvas);
        auto sourceView = addedView<XGUIControlComponent> (&source, canvas);
        const auto description = dragOf ({ sourceView.get() });
        // The drop reports true even when the limit cuts it short or every id is a duplicate.
        EXPECT_TRUE (targetView->XacceptControlDrop (description));
        EXPECT_EQ (target.XgetNumParameterIDs(), row.expectedIds) << row.held << " " << row.draggedCount;
        // Comparing the whole list also proves that the message comes once per drop, not once for
        // each parameter left out.
        EXPECT_EQ (boxes.messages, row.message ? std::vector<std::string> { limitMessage } : std::vector<std::string> {});
    }
}

TEST_F (ControlDrop, a_refused_merge_ends_the_drop_with_false)
{
    // A 3rd-party control takes no parameters by merging.
    auto thirdParty = controltest::loaded ("<COMPONENT THIRD_PARTY=\"TRUE\"><THIRD_PARTY_CONTROL DSP_MAX=\"255\"/></COMPONENT>");
    Control source;
    addIds (source, { 1 });
    auto targetView = addedView<XGUIControlComponent> (thirdParty.get(), canvas);
    auto sourceView = addedView<XGUIControlComponent> (&source, canvas);
    // Drops whatever was recorded while the views were added, so the last check covers the drop
    // alone.
    canvas.clear();
    EXPECT_FALSE (targetView->XacceptControlDrop (dragOf ({ sourceView.get() })));
    // After a successful merge the target is selected through call 6; a refused one must stop
    // before that.
    EXPECT_TRUE (canvas.callsOf (6).empty());
}

} // namespace guicontroldroptest
