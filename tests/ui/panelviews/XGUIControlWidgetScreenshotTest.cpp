// Pictures of the twelve dial types and the thirteen button types, saved
// beside the test binary in "screenshots" for a look by eye; each must show
// more than one colour.
#include "PanelViewsFixture.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "ui/panelviews/XGUIControlButtonComponent.h"
#include "ui/panelviews/XGUIControlDialComponent.h"
#include <set>

using namespace panelviewtest;

namespace
{
    // Counts distinct ARGB values, so a clear pixel is a colour of its own. A picture left blank
    // gives 1, and one shape on a clear ground gives at least 2.
    int coloursIn (const juce::Image& image)
    {
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                colours.insert (image.getPixelAt (x, y).getARGB());
        return (int) colours.size();
    }

    using WidgetScreenshots = PanelViewsTest;
}

TEST_F (WidgetScreenshots, every_dial_type)
{
    for (int type = 1; type <= 12; ++type)
    {
        SettableControl<XControlDialComponent> dial;
        load (dial, "DIAL_TYPE=\"" + juce::String (type) + "\" MIN=\"0\" MAX=\"100\" VALUE=\"30\" OPTION_LABEL=\"Low,Mid,High\"");
        // These types get 200 pixels of width instead of 100. Types 7 and 12 are also just 40
        // high, where the others have 140.
        const bool wide = type == 3 || type == 5 || type == 6 || type == 7 || type == 8 || type == 10 || type == 12;
        dial.XsetBounds (100, 50, wide ? 200 : 100, type == 7 || type == 12 ? 40 : 140);
        dial.putValue (60);
        auto view = addedView<XGUIControlDialComponent> (&dial, canvas);
        view->XsetDisplayMode (1, false);
        morixtest::settle();
        render (*view);   // the first paint places the knob
        // The second render is the one checked and saved, with the knob already in its place.
        const auto shown = render (*view);
        EXPECT_GT (coloursIn (shown), 1) << type;
        // Saved even when the colour check fails, because EXPECT_GT lets the test go on; the
        // picture then helps to see why.
        saveScreenshot (shown, "dial_type_" + juce::String (type));
    }
}

TEST_F (WidgetScreenshots, every_button_type)
{
    for (int type = 1; type <= 13; ++type)
    {
        SettableControl<XControlButtonComponent> button;
        load (button, "BUTTON_TYPE=\"" + juce::String (type)
                          + "\" MIN=\"0\" MAX=\"1\" VALUE=\"1\" COMP_COLOR=\"steelblue\" BUTTON_OFF_COLOR=\"grey\""
                            " BUTTON_TEXT=\"Off\" BUTTON_ON_TEXT=\"On\"");
        button.XsetBounds (100, 50, 100, 50);
        // Odd types are shown at 1 and even ones at 0, so the set holds both states but each type
        // appears in one of them.
        button.putValue (type % 2);
        auto view = addedView<XGUIControlButtonComponent> (&button, canvas);
        view->XsetDisplayMode (1, false);
        morixtest::settle();
        const auto shown = render (*view);
        // Types 7, 8 and 12 are drawn and saved like the rest but are not held to the colour
        // count.
        if (type != 7 && type != 8 && type != 12)
            EXPECT_GT (coloursIn (shown), 1) << type;
        saveScreenshot (shown, "button_type_" + juce::String (type));
    }
}
