// The wall-controller item in the property panel (the label rows under their
// names, as the flag shows them) and the display names a dropped control
// hands over to the item.
#include "PanelViewsFixture.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "panels/controls/XControlKelpoControlComponent.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XObjectPropertyDisplay.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/panelviews/XGUIControlKelpoComponent.h"

using namespace panelviewtest;

namespace
{
    using Kelpo = SettableControl<XControlKelpoControlComponent>;
    using View = XGUIControlKelpoComponent;

    // Places an item with its view on the canvas and plays a drop onto it. The dragged list is a
    // member because the drag data is given its address, so the list must stay alive as long as a
    // description is in use.
    class KelpoItemRows : public PanelViewsTest
    {
    protected:
        std::unique_ptr<View> itemView (Kelpo& item, const juce::String& attributes = {})
        {
            // The attributes are loaded first, so the fixed bounds win over a position they might
            // hold. The view is made last, from the finished model.
            load (item, attributes);
            item.XsetBounds (100, 100, 200, 60);
            return addedView<View> (&item, canvas);
        }

        // Drops the views onto the item as the canvas hands a drop over.
        void drop (View& view, std::initializer_list<XGUIComponent*> views)
        {
            dragged = views;
            auto* data = new XDragAndDropData (XGUIDragableComponent::XDRAG_KIND_VIEWS);
            data->XsetObject (&dragged);
            // The var takes a counted reference to the data object, which is then freed with the
            // last var that holds it.
            const juce::var description (data);
            // A refusal ends this helper before the drop is handled, but not the calling test,
            // whose own checks then run on an unchanged item.
            ASSERT_TRUE (view.XcanAcceptControlDrop (description));
            view.XhandleControlDrop (1, description);
        }

        XGUIDragableComponent::XDraggedViews dragged;
    };
}

TEST_F (KelpoItemRows, the_panel_names_the_label_rows_the_flag_shows)
{
    Kelpo item;
    auto view = itemView (item, "KELPO_LABEL=\"Item 1\"");
    XObjectPropertyDisplay display;
    display.XsetDisplayArea (300, 900);

    // Row, its name in the panel, shown with the flag off, shown with it on.
    struct Row { int row; juce::String name; bool off, on; };
    const Row rows[] = {
        { 205, "Use bitmap as label", true, true },
        { 206, "Label", false, true },
        { 207, "Image File Name", false, true },
        { 33, "Label Text", true, false },
    };
    // The order is fixed: the item starts with the flag off, the second pass turns it on through
    // row 205, and nothing turns it off again.
    for (const bool flag : { false, true })
    {
        SCOPED_TRACE (flag ? "bitmap" : "text");
        if (flag)
            ASSERT_TRUE (view->XsetPropertyValue (205, true));
        // The panel is filled again in each pass, after the flag has changed, since the flag
        // decides which rows are shown.
        display.XshowComponentsProperties (nullptr, juce::Array<XGUIComponent*> { view.get() }, true, true);
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.row);
            EXPECT_EQ (display.XisRowShown (row.row), flag ? row.on : row.off);
            auto* label = display.XgetLabel (row.row);
            // A hidden row must still have its label with the right text. With the flag off, rows
            // 206 and 207 are found here but are not visible.
            ASSERT_NE (label, nullptr);
            EXPECT_EQ (label->getText(), row.name);
            EXPECT_EQ (label->isVisible(), flag ? row.on : row.off);
        }
    }
}

TEST_F (KelpoItemRows, a_dropped_control_hands_over_its_display_names)
{
    // The dragged control's display names (or their absence) replace the
    // item's, beside its range.
    struct Row { const char* name; bool sourceNames; bool itemNames; };
    const Row rows[] = {
        { "named dial onto a plain item", true, false },
        { "named dial onto a named item", true, true },
        { "plain dial onto a named item", false, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Item and dial are made anew for each row, so names from one case cannot leak into the
        // next.
        Kelpo item;
        auto view = itemView (item);
        // Three old names against two new ones: a list that was merged or partly overwritten would
        // not equal the expected one.
        if (row.itemNames)
            item.XsetDynamicDisplayNames ({ "Old A", "Old B", "Old C" });

        SettableControl<XControlDialComponent> dial;
        load (dial, "DIAL_TYPE=\"1\" MAX=\"40\" MIN=\"-20\" STEP=\"2\"");
        auto id = levelId (1);
        ASSERT_TRUE (dial.XaddDSPParameterID (id));
        if (row.sourceNames)
            dial.XsetDynamicDisplayNames ({ "Quiet", "Loud" });
        dial.XsetBounds (400, 100, 60, 40);
        auto source = addedView<XGUIControlComponent> (&dial, canvas);

        drop (*view, { source.get() });
        EXPECT_EQ (item.XgetActionType(), 3);
        EXPECT_EQ (item.XhasDynamicDisplayNames(), row.sourceNames);
        // The third row is the telling one: a dial without names must empty the item's list, not
        // leave the old names standing.
        EXPECT_EQ (item.XgetDynamicDisplayNames(),
                   row.sourceNames ? juce::StringArray ({ "Quiet", "Loud" }) : juce::StringArray());
        // The range comes from the dial's attributes, -20 to 40 in steps of 2, whether or not it
        // has display names.
        EXPECT_EQ (item.XgetMax(), 40);
        EXPECT_EQ (item.XgetMin(), -20);
        EXPECT_EQ (item.XgetStep(), 2);
        // The source keeps its own.
        EXPECT_EQ (dial.XhasDynamicDisplayNames(), row.sourceNames);
    }
}
