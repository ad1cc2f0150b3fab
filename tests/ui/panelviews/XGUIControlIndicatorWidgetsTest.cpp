// The LED, the preset button and the preset update view, and a screenshot
// of the four widgets of this folder.
#include "PanelViewsFixture.h"
#include "support/fakes/FakeControlComponents.h"
#include "support/fakes/FakeDSPProxies.h"
#include "ui/panelviews/XGUIControlLedComponent.h"
#include "ui/panelviews/XGUIControlMeterComponent.h"
#include "ui/panelviews/XGUIControlPresetComponents.h"

using namespace panelviewtest;

namespace
{
    // The bounds are compared first, so both images can be read at the same coordinates. The
    // pixels must match exactly, with no tolerance, and the first difference ends the search.
    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    // The columns of an image that hold any pixel of the colour's hue (text ink).
    juce::Range<int> inkColumns (const juce::Image& image, juce::Rectangle<int> area)
    {
        // A pixel counts as ink when its brightness is above 0.3, whatever its hue, so the helper
        // needs a dark ground behind the text. The value -1 stands for no column found yet.
        int first = -1, last = -1;
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (image.getPixelAt (x, y).getBrightness() > 0.3f)
                {
                    // The first inked column is kept while the last one moves along with x. One
                    // bright pixel settles a column, so the rest of it is skipped.
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        // A juce::Range leaves its end out, hence the + 1: ink in column 12 alone gives 12 to 13.
        // Without ink the range is empty, which the caller has to check.
        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    using IndicatorWidgets = PanelViewsTest;
}

// Each row gets a fresh LED, starts it at one value and moves it to the row's value. The state is
// compared in each case, the painted colour only where the state has flipped.
TEST_F (IndicatorWidgets, the_led_is_lit_by_its_threshold_and_reversed_below_it)
{
    const struct
    {
        const char* attributes;
        int value;
        bool lit;
    } rows[] = {
        { "", 0, true },                               // THRESHOLD 0: lit at 0
        { "", -1, false },
        { "THRESHOLD=\"10\"", 9, false },
        { "THRESHOLD=\"10\"", 10, true },
        { "REVERSE=\"TRUE\"", 0, false },               // dark at 0, lit below
        { "REVERSE=\"TRUE\"", -1, true },
        { "REVERSE=\"TRUE\" THRESHOLD=\"10\"", 12, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.attributes) + " " + juce::String (row.value));
        Led led;
        load (led, row.attributes);
        led.XsetBounds (100, 100, 70, 30);
        // The start is 1 for the rows that test 0, and 0 for the others. With THRESHOLD 10 and
        // value 10 the LED goes from dark at 0 to lit. With value 9 it is dark before and after.
        led.putValue (row.value == 0 ? 1 : 0);   // a start value on the other side
        auto view = addedView<XGUIControlLedComponent> (&led, canvas);
        const bool before = view->XisLit();
        led.setValue (row.value);
        EXPECT_EQ (view->XisLit(), row.lit);
        // No flip, no pixel check. The first row is such a case: 1 and 0 both light an LED whose
        // threshold is 0.
        if (before == row.lit)
            continue;
        const auto colour = pixelOver (*view, 35, 15);
        // A dark lamp is expected as red at 0.3 opacity on black, which is about 77 of 255 in the
        // red channel.
        const auto expected = row.lit ? juce::Colour (0xFFFF0000) : over (juce::Colours::black, 0xFFFF0000, 0.3f);
        EXPECT_TRUE (near (colour, expected)) << colour.toDisplayString (true);
    }
}

TEST_F (IndicatorWidgets, the_led_takes_its_colour_by_name_and_dims_it_when_off)
{
    Led led;
    load (led, "LED_COLOR=\"lime\" THRESHOLD=\"5\"");
    led.XsetBounds (100, 100, 70, 30);
    auto view = addedView<XGUIControlLedComponent> (&led, canvas);
    EXPECT_EQ (view->XgetOnColour(), juce::Colours::lime);
    EXPECT_EQ (view->XgetOffColour(), juce::Colours::lime.withAlpha (0.3f));
    EXPECT_TRUE (near (pixelOver (*view, 35, 15), over (juce::Colours::black, 0xFF00FF00, 0.3f)));
    // 7 reaches the threshold of 5, so the same point that was dim lime a moment ago must now show
    // the full colour.
    led.setValue (7);
    EXPECT_TRUE (near (pixelOver (*view, 35, 15), juce::Colours::lime));
    // the lamp leaves a 5-pixel margin
    EXPECT_TRUE (near (pixelOver (*view, 2, 15), juce::Colours::black));
}

TEST_F (IndicatorWidgets, a_preset_button_sends_its_id_once_on_release_through_the_peer)
{
    // The button is given the address of this proxy. Declared first, the proxy is destroyed after
    // the button and its view.
    morixtest::fakes::FakeDSPProxy proxy (juce::var (0));
    PresetButton button;
    load (button, "PRESET_ID=\"7\" PRESET_NAME=\"Evening\"");
    button.holdProxy (&proxy);
    button.XsetBounds (100, 100, 120, 40);
    auto view = addedView<XGUIControlPresetButtonComponent> (&button, canvas);
    // In mode 1 the button itself takes the press. The end of the test goes to mode 0, where the
    // same click must have no effect on the proxy.
    view->XsetDisplayMode (1, true);
    morixtest::settle();

    const auto centre = inWindow (*view, 60, 20);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // This point is 3 pixels in from the left edge at half height, clear of the name, which starts
    // further right. It is read before the press to have a ground for the blend expected below.
    const auto unpressed = window.snapshot().getPixelAt (100 + 3, 100 + 20);
    peermouse::clock() += 1000;
    // Three events make up the click: one without a button to bring the pointer over the view, one
    // with the left button down, and further on one without it for the release at the same place.
    peermouse::send (window, centre, {});
    peermouse::send (window, centre, left);
    morixtest::settle();
    EXPECT_TRUE (view->XisPressed());
    // Pressing alone must hand nothing over; the id goes out when the button is let go.
    EXPECT_TRUE (proxy.handedValues().empty());
    const auto washed = window.snapshot().getPixelAt (100 + 3, 100 + 20);

    peermouse::send (window, centre, {});
    morixtest::settle();
    EXPECT_FALSE (view->XisPressed());
    const auto handed = proxy.handedValues();
    // An ASSERT, because the next line reads handed[0]. The size of exactly 1 also rules out a
    // second send.
    ASSERT_EQ (handed.size(), 1u);
    EXPECT_EQ ((int) handed[0].value, 7);
    // Sending also makes the id the button's own value, so the button counts as the active preset
    // from here on.
    EXPECT_EQ (button.XgetCurrentValue(), 7);

    // The pink wash (0xFFFFC0CB at 0.4) lay over the press only.
    EXPECT_TRUE (near (washed, over (unpressed, 0xFFFFC0CB, 0.4f)))
        << washed.toDisplayString (true) << " " << unpressed.toDisplayString (true);
    const auto plain = window.snapshot().getPixelAt (100 + 3, 100 + 20);
    EXPECT_NE (washed, plain);
    // The wash colour has 255 red against 192 green, so the washed pixel has to lean to red. This
    // holds without relying on the blend helper.
    EXPECT_GT (washed.getRed(), washed.getGreen());

    // In design mode the drop thumb takes the click: nothing is sent.
    view->XsetDisplayMode (0, true);
    // The 7 sent earlier is still on record and would make the check for an empty list fail.
    proxy.clearRecords();
    peermouse::clock() += 1000;
    peermouse::click (window, *view);
    morixtest::settle();
    EXPECT_TRUE (proxy.handedValues().empty());
    // The proxy lives on this stack frame, so the button lets go of it before either is destroyed.
    button.XreleaseAllDSPProxy();
}

TEST_F (IndicatorWidgets, the_active_preset_is_outlined_red_and_the_name_keeps_off_the_left_12_pixels)
{
    PresetButton button;
    load (button, "PRESET_ID=\"3\" PRESET_NAME=\"A preset name far too long for its button\"");
    // With black around it, the white name is the one bright thing that inkColumns can find.
    button.XsetColours ("black", "black", "white");
    button.XsetBounds (100, 100, 120, 40);
    auto view = addedView<XGUIControlPresetButtonComponent> (&button, canvas);

    const struct
    {
        int value;
        bool outlined;
    } rows[] = { { 3, true }, { 4, false }, { 1000, false } };
    for (const auto& row : rows)
    {
        button.putValue (row.value);
        EXPECT_EQ (view->XisActivePreset(), row.outlined);
        // Column 1 at half height lies within the outline on the left edge. The comparison runs
        // both ways: red must be there for value 3, which is the button's id, and must be missing
        // for 4 and 1000.
        const auto edge = pixelOver (*view, 1, 20);
        EXPECT_EQ (near (edge, juce::Colour (0xFFFF0000)), row.outlined) << row.value << " " << edge.toDisplayString (true);
    }

    // 4 is not the button's id, so the red outline is gone. Its pixels are bright and would be
    // counted as ink at the edges, which would spoil the column measurement.
    button.putValue (4);
    const auto image = [&] {
        // The image is created without being cleared, so it has to be filled before the view
        // paints over it.
        juce::Image i (juce::Image::ARGB, view->getWidth(), view->getHeight(), false);
        juce::Graphics g (i);
        g.fillAll (juce::Colours::black);
        view->paintEntireComponent (g, false);
        return i;
    }();
    // The area spans the full width but just rows 5 to 34, leaving out the top and bottom 5 rows
    // of the 40.
    const auto ink = inkColumns (image, { 0, 5, 120, 30 });
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_GE (ink.getStart(), 12);
    EXPECT_LE (ink.getEnd(), 120);
    // Shortened: the full name would not fit in 108 pixels at 15.
    EXPECT_GT (juce::Font (15.0f).getStringWidth (button.XgetPresetName()), 108);
    // and ends in an ellipsis: its last ink is three dots on the base line, nothing above them
    bool dotsOnly = true;
    // The last two inked columns are searched in rows 5 to 17. A tall letter cut off at the end
    // would leave ink up there, while dots sit lower down.
    for (int x = ink.getEnd() - 2; x < ink.getEnd(); ++x)
        for (int y = 5; y < 18; ++y)
            dotsOnly = dotsOnly && image.getPixelAt (x, y).getBrightness() < 0.3f;
    EXPECT_TRUE (dotsOnly);
}

TEST_F (IndicatorWidgets, the_preset_update_view_draws_the_base_only)
{
    // The plain base view gets its own model with the same colours and bounds as the update
    // control, so a difference between the pictures can come only from what the update view
    // paints.
    morixtest::fakes::FakeControl model;
    model.XsetColours ("black", "red", "white");
    model.XsetBounds (100, 100, 90, 50);
    XControlPresetUpdateComponent update;
    update.XobjectInitialize();
    update.XsetColours ("black", "red", "white");
    update.XsetBounds (100, 100, 90, 50);
    auto updateView = addedView<XGUIControlPresetUpdateComponent> (&update, canvas);
    auto baseView = addedView<XGUIControlComponent> (&model, canvas);
    // Both display modes are compared, as a view may paint differently in each.
    for (int mode : { 0, 1 })
    {
        updateView->XsetDisplayMode (mode, true);
        baseView->XsetDisplayMode (mode, true);
        EXPECT_TRUE (sameImages (render (*updateView), render (*baseView))) << mode;
    }
}

TEST_F (IndicatorWidgets, the_factory_makes_the_four_views_from_their_models_and_a_screenshot_shows_them)
{
    // The order of these rows matters. Further down the models and views are picked by index: 0 is
    // the meter, 1 the LED, 2 the preset button and 3 the preset update.
    const struct
    {
        int modelId;
        std::function<bool (XBaseObject*)> isView;
    } rows[] = {
        { 112003, [] (XBaseObject* o) { return dynamic_cast<XGUIControlMeterComponent*> (o) != nullptr; } },
        { 112006, [] (XBaseObject* o) { return dynamic_cast<XGUIControlLedComponent*> (o) != nullptr; } },
        { 112012, [] (XBaseObject* o) { return dynamic_cast<XGUIControlPresetButtonComponent*> (o) != nullptr; } },
        { 112015, [] (XBaseObject* o) { return dynamic_cast<XGUIControlPresetUpdateComponent*> (o) != nullptr; } },
    };
    // Models are declared before views, so the views are destroyed first even if an ASSERT leaves
    // the test early.
    std::vector<std::unique_ptr<XBaseObject>> models, views;
    // The views stand 100 wide at a pitch of 120, so their left edges are 20, 140, 260 and 380.
    // The pixel checks at the end are built from these numbers.
    int x = 20;
    for (const auto& row : rows)
    {
        models.emplace_back (XBaseObject::XcreateObject (row.modelId, nullptr));
        auto* control = dynamic_cast<XControlBaseComponent*> (models.back().get());
        ASSERT_NE (control, nullptr) << row.modelId;
        control->XsetColours ("black", "grey", "black");
        control->XsetDataValueMode (0);   // offline: nothing blocks
        // The model creates its view as a raw pointer, and the list takes ownership of it.
        views.emplace_back (control->XcreateViewObject (&canvas));
        ASSERT_TRUE (row.isView (views.back().get())) << row.modelId;
        auto* view = dynamic_cast<XGUIControlComponent*> (views.back().get());
        control->XsetBounds (x, 300, 100, 120);
        x += 120;
        canvas.editorComponent.addAndMakeVisible (view);
        view->XaddComponentListener (&canvas);
        // The bounds were set on the model after the view had been made, so the view has to read
        // them from the model now.
        view->XrefreshFromModel();
        view->XsetDisplayMode (1, true);
    }
    auto* meter = dynamic_cast<XControlMeterComponent*> (models[0].get());
    load (*meter, "METER_TYPE=\"3\" NUM_LED=\"12\" MIN=\"0\" MAX=\"100\" X=\"20\" Y=\"300\" WIDTH=\"100\" HEIGHT=\"120\"");
    // Loading attributes changes the model after the refresh in the loop, so the meter's view is
    // brought up to date once more.
    dynamic_cast<XGUIComponent*> (views[0].get())->XrefreshFromModel();
    // Values as the operating mode sends them (no device is bound).
    const auto sendValue = [] (XControlBaseComponent* control, int value) {
        // Mode 1 lasts just for the update. Going back to 0 puts the control offline again, so
        // that no blocking thumb covers the picture; the test checks this for the meter at the
        // end.
        control->XsetDataValueMode (1);
        control->XupdateNetworkDSPValue (value);
        control->XsetDataValueMode (0);
    };
    sendValue (meter, 60);
    auto* preset = dynamic_cast<XControlPresetButtonComponent*> (models[2].get());
    preset->XsetPresetName ("Evening");
    preset->XsetPresetID (2);
    // The value equals the preset id set just above, which makes the button active and gives it
    // the red outline.
    sendValue (preset, 2);
    for (auto& v : views)
        dynamic_cast<juce::Component*> (v.get())->repaint();
    morixtest::settle();
    const auto shot = window.snapshot();
    auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("screenshots").getChildFile ("panel_indicator_widgets.png");
    out.getParentDirectory().createDirectory();
    // juce::FileOutputStream continues at the end of an existing file, so the picture of an
    // earlier run has to go first.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shot.getClippedImage ({ 0, 280, 520, 160 }), stream));
    // The active preset's outline, the lit LED, the meter's segments and no block.
    EXPECT_EQ (shot.getPixelAt (260 + 1, 360), juce::Colour (0xFFFF0000));
    // The centre of the LED, which has been sent no value: it must be lit as the factory made it.
    EXPECT_EQ (shot.getPixelAt (140 + 50, 360), juce::Colour (0xFFFF0000));
    EXPECT_EQ (shot.getPixelAt (20 + 50, 300 + 120 - 22 - 5 - 1), juce::Colour (0xFF00A0DC));
    EXPECT_EQ (dynamic_cast<XGUIControlComponent*> (views[0].get())->XgetBlockingThumb(), nullptr);
    // The views are taken off the canvas while they are alive, then destroyed, and their models
    // follow when the test ends.
    for (auto& v : views)
        canvas.editorComponent.removeChildComponent (dynamic_cast<juce::Component*> (v.get()));
    views.clear();
}
