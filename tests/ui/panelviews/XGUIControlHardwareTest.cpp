// The CAN and mini controller widgets: their tint and label, which dropped
// views and presets they take, what a drop on a mini key sets, and "Clear
// Control".
#include "PanelViewsFixture.h"
#include "panels/XControlPanelCANContainer.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlHardwarePanelComponents.h"
#include "project/XProjectPreset.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/panelviews/XGUIControlHardwareComponents.h"

using namespace panelviewtest;

namespace
{
    using CANButton = SettableControl<XControlCANButtonComponent>;
    using CANDial = SettableControl<XControlCANDialComponent>;
    using MiniButton = SettableControl<XControlMiniButtonComponent>;
    using MiniDial = SettableControl<XControlMiniDialComponent>;
    using Button = SettableControl<XControlButtonComponent>;

    // The device a CAN page belongs to, with its component id.
    struct OwnerDevice : XSizableComponent
    {
        OwnerDevice() { XobjectInitialize(); }
        // The same number as miniId's default device, so an id made without a device argument
        // matches the page.
        int XgetOwnerDeviceID() override { return 5; }
    };

    // An own-DSP id of parameter p of module GAIN___A on a device, as a
    // parameter panel of a processor of a family makes it: DSP type 1 for the
    // current family, 0 for the older one; the target path of a DSP module
    // (kind 0) either way.
    std::unique_ptr<XDSPParameterID> miniId (int parameter, int dspType, int device = 5, int channel = 0)
    {
        auto id = levelId (channel, parameter, dspType, "GAIN___A", 0);
        id->XsetDevicePermID ((juce::uint16) device);
        id->XgetPackedID();
        return id;
    }

    // The assertion leaves this helper and not the calling test, which goes on with a fatal
    // failure recorded.
    void bindTo (XControlBaseComponent& control, std::unique_ptr<XDSPParameterID> id)
    {
        ASSERT_TRUE (control.XaddDSPParameterID (id));
    }

    // Holds what a drop needs: a page on device 5, a preset with id 7, and the dragged sources,
    // which stay alive until the test ends.
    class HardwareWidgets : public PanelViewsTest
    {
    protected:
        HardwareWidgets()
        {
            // The page learns its device through this parent. Without it the CAN widgets would
            // have no device to compare a dropped parameter with.
            page.XsetParent (&device);
            preset.XobjectInitialize();
            preset.XsetName ("Evening");
            preset.XsetPresetID (7);
        }

        juce::var dragOf (std::initializer_list<XGUIComponent*> views)
        {
            // Each call overwrites this one member, whose address is handed to the drag data
            // below. Use a description before building the next one, or the earlier one may show
            // the later views.
            dragged = views;
            // The var takes a counted reference to the new object and frees it with its last copy,
            // so there is no delete here.
            auto* data = new XDragAndDropData (XGUIDragableComponent::XDRAG_KIND_VIEWS);
            data->XsetObject (&dragged);
            return juce::var (data);
        }
        juce::var presetDrag()
        {
            auto* data = new XDragAndDropData (XHardwareControlViews::XDRAG_KIND_PROJECT_PRESET);
            data->XsetObject (&preset);
            return juce::var (data);
        }

        // A dragged control view bound to the ids, kept for the test.
        XGUIComponent* source (std::vector<std::unique_ptr<XDSPParameterID>> ids, int bindingKind = 1)
        {
            // With an empty list of ids the control stays unbound, which the tests use for a
            // source that must be refused.
            auto control = std::make_unique<Control>();
            for (auto& id : ids)
                bindTo (*control, std::move (id));
            control->putBindingKind (bindingKind);
            control->XsetBounds (600, 400, 60, 40);
            // The view is built on the raw pointer before the control moves into models. Moving a
            // unique_ptr leaves the control's address as it was, so the view's pointer stays good.
            sources.push_back (addedView<XGUIControlComponent> (control.get(), canvas));
            models.push_back (std::move (control));
            // Stays valid when later sources are added: the vector may move its unique_ptrs but
            // not the views they point to.
            return sources.back().get();
        }

        OwnerDevice device;
        XControlPanelCANContainer page;
        XProjectPreset preset;
        XGUIDragableComponent::XDraggedViews dragged;
        // Declared before sources, so on destruction the views go first and their models after
        // them.
        std::vector<std::unique_ptr<Control>> models;
        std::vector<std::unique_ptr<XGUIControlComponent>> sources;
        ScriptedBoxes boxes;
    };

    // An initialiser list would have to copy its elements, which unique_ptr does not allow, so the
    // list is built by moving. A null second id is left out and not stored as an empty entry.
    std::vector<std::unique_ptr<XDSPParameterID>> ids (std::unique_ptr<XDSPParameterID> a, std::unique_ptr<XDSPParameterID> b = {})
    {
        std::vector<std::unique_ptr<XDSPParameterID>> list;
        list.push_back (std::move (a));
        if (b != nullptr)
            list.push_back (std::move (b));
        return list;
    }
}

// The expected colour is worked out from a second, untinted view of the same control. The check
// therefore depends on the tint alone and not on how the base draws a control.
TEST_F (HardwareWidgets, the_tint_tells_bound_from_unbound_and_the_mini_label_is_light_grey)
{
    CANDial knob;
    knob.XsetParent (&page);
    knob.XsetBounds (100, 100, 80, 60);
    auto view = addedView<XGUIControlCANDialComponent> (&knob, canvas);
    auto plain = addedView<XGUIControlComponent> (&knob, canvas);   // the same control without the tint
    // Taken while the control is unbound and used again after the drop, so the later check also
    // relies on the plain look not changing with the binding.
    const auto base = pixelOver (*plain, 40, 30);
    EXPECT_TRUE (near (pixelOver (*view, 40, 30), over (base, 0xFFFFC0CB, 0.3f)));
    // A pixel near the corner, against its own untinted colour, shows that the tint also reaches
    // the edge and is not just a patch in the middle.
    EXPECT_TRUE (near (pixelOver (*view, 2, 2), over (pixelOver (*plain, 2, 2), 0xFFFFC0CB, 0.3f)));

    // a matching dial view dropped on it binds it: green
    const auto description = dragOf ({ source (ids (miniId (1, 1))) });
    // Parameter 1 is a dial parameter, and type 1 and device 5 fit the page, so all the conditions
    // of a CAN dial are met.
    ASSERT_TRUE (view->XcanAcceptControlDrop (description));
    view->XhandleControlDrop (1, description);
    ASSERT_TRUE (knob.XhasParameterIDs());
    // Bound changes both the colour and the strength, from pink at 0.3 to green at 0.5.
    EXPECT_TRUE (near (pixelOver (*view, 40, 30), over (base, 0xFF008000, 0.5f)));

    // the mini label: light grey text over the tint
    MiniButton key;
    key.XsetLabel ("MMMMMM");
    key.XsetBounds (100, 200, 120, 40);
    auto keyView = addedView<XGUIControlMiniButtonComponent> (&key, canvas);
    const auto image = render (*keyView);
    // Counts near-exact matches over the whole view, since the glyph positions depend on the font.
    // Blended edge pixels mostly miss the tolerance, so a small threshold is enough.
    int grey = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            grey += near (image.getPixelAt (x, y), juce::Colour (0xFFD3D3D3), 3) ? 1 : 0;
    EXPECT_GT (grey, 5);
    key.XsetLabel ({});
    int without = 0;
    const auto blank = render (*keyView);
    for (int y = 0; y < blank.getHeight(); ++y)
        for (int x = 0; x < blank.getWidth(); ++x)
            without += near (blank.getPixelAt (x, y), juce::Colour (0xFFD3D3D3), 3) ? 1 : 0;
    // The same count without a label has to be zero, which proves that the grey above came from
    // the text and not from the tint or the frame.
    EXPECT_EQ (without, 0);
}

// Each widget has three conditions: the parameter's kind, its DSP type and, for the CAN widgets,
// the device. Nearly every refused row breaks just one of them, so a failure points to its rule.
TEST_F (HardwareWidgets, which_drops_each_widget_takes)
{
    enum Widget { canButton, canDial, miniButton, miniDial };
    const struct
    {
        const char* name;
        Widget widget;
        // The numbers pick parameters of GAIN___A: 1 suits a dial, 12 a button, 13 both, and 2 no
        // mini key. CAN widgets want DSP type 1 and the mini ones type 0. The mini dial row with
        // device 9 is accepted on a page of device 5, so mini widgets do not compare devices.
        int parameter, dspType, device;
        // 1 is the binding that the widgets take. The row with 3 has a parameter that a CAN button
        // accepts and is refused for the binding alone.
        int bindingKind = 1;
        bool accepted;
    } rows[] = {
        { "CAN dial: dial parameter of the page's device", canDial, 1, 1, 5, 1, true },
        { "CAN dial: both kinds", canDial, 13, 1, 5, 1, true },
        { "CAN dial: button parameter", canDial, 12, 1, 5, 1, false },
        { "CAN dial: another device", canDial, 1, 1, 6, 1, false },
        { "CAN dial: older family (DSP type 0)", canDial, 1, 0, 5, 1, false },
        { "CAN button: button parameter", canButton, 12, 1, 5, 1, true },
        { "CAN button: both kinds", canButton, 13, 1, 5, 1, true },
        { "CAN button: dial parameter", canButton, 1, 1, 5, 1, false },
        { "CAN button: generic binding", canButton, 12, 1, 5, 3, false },
        { "mini dial: dial parameter", miniDial, 1, 0, 5, 1, true },
        { "mini dial: both kinds", miniDial, 13, 0, 9, 1, true },
        { "mini dial: button parameter", miniDial, 12, 0, 5, 1, false },
        { "mini dial: current family (DSP type 1)", miniDial, 1, 1, 5, 1, false },
        { "mini button: button parameter", miniButton, 12, 0, 5, 1, true },
        { "mini button: both kinds", miniButton, 13, 0, 5, 1, true },
        { "mini button: dial parameter", miniButton, 1, 0, 5, 1, false },
        { "mini button: parameter without mini kind", miniButton, 2, 0, 5, 1, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Declared before the view, so that the view, which refers to it, is destroyed first.
        std::unique_ptr<XControlBaseComponent> model;
        std::unique_ptr<XGUIControlComponent> view;
        switch (row.widget)
        {
            case canButton: model = std::make_unique<CANButton>(); break;
            case canDial: model = std::make_unique<CANDial>(); break;
            case miniButton: model = std::make_unique<MiniButton>(); break;
            case miniDial: model = std::make_unique<MiniDial>(); break;
        }
        // Parent and bounds go in before the second switch, because the view is created there from
        // the finished model. The mini widgets get the page too, so the device is on hand for them
        // as well.
        model->XsetParent (&page);
        model->XsetBounds (100, 100, 60, 40);
        switch (row.widget)
        {
            case canButton: view = addedView<XGUIControlCANButtonComponent> (model.get(), canvas); break;
            case canDial: view = addedView<XGUIControlCANDialComponent> (model.get(), canvas); break;
            case miniButton: view = addedView<XGUIControlMiniButtonComponent> (model.get(), canvas); break;
            case miniDial: view = addedView<XGUIControlMiniDialComponent> (model.get(), canvas); break;
        }
        const auto description = dragOf ({ source (ids (miniId (row.parameter, row.dspType, row.device)), row.bindingKind) });
        // Has to come before the next check, which builds another drag and thereby overwrites the
        // shared list of views.
        EXPECT_EQ (view->XcanAcceptControlDrop (description), row.accepted);
        EXPECT_FALSE (view->XcanAcceptControlDrop (dragOf ({ source ({}) })));   // unbound control
        // a project preset: an empty mini key only
        EXPECT_EQ (view->XcanAcceptControlDrop (presetDrag()), row.widget == miniButton);
    }
}

// A drag of several controls is taken or refused as a whole; no part of it is bound when the
// parameters do not fit together.
TEST_F (HardwareWidgets, incompatible_parameters_refuse_the_whole_drag)
{
    MiniButton key;
    key.XsetBounds (100, 100, 60, 40);
    auto view = addedView<XGUIControlMiniButtonComponent> (&key, canvas);
    // the same parameter on two channels gangs; two parameters do not
    EXPECT_TRUE (view->XcanAcceptControlDrop (dragOf ({ source (ids (miniId (12, 0))), source (ids (miniId (12, 0, 5, 3))) })));
    // Parameters 12 and 13 are each accepted by a mini button alone, so it is the mixture that is
    // refused.
    EXPECT_FALSE (view->XcanAcceptControlDrop (dragOf ({ source (ids (miniId (12, 0))), source (ids (miniId (13, 0))) })));
    // a bound key takes only its own parameter, and no preset
    bindTo (key, miniId (13, 0));
    // The same drag was accepted above as part of a gang while the key was empty. Now the
    // parameter already bound decides.
    EXPECT_FALSE (view->XcanAcceptControlDrop (dragOf ({ source (ids (miniId (12, 0))) })));
    // Another channel of the bound parameter still joins, so the comparison leaves the channel
    // out.
    EXPECT_TRUE (view->XcanAcceptControlDrop (dragOf ({ source (ids (miniId (13, 0, 5, 2))) })));
    EXPECT_FALSE (view->XcanAcceptControlDrop (presetDrag()));
    // Calls the drop itself without asking first: it has to refuse by its own check, and the count
    // below shows that the old binding was left alone.
    EXPECT_FALSE (view->XacceptControlDrop (presetDrag()));
    EXPECT_EQ (key.XgetNumParameterIDs(), 1);
}

// The preset is turned into a parameter id with fixed fields, and its own id becomes the value the
// key sends. One key thus recalls the preset on all devices.
TEST_F (HardwareWidgets, a_preset_dropped_on_an_empty_mini_key_recalls_it)
{
    MiniButton key;
    key.XsetBounds (100, 100, 60, 40);
    auto view = addedView<XGUIControlMiniButtonComponent> (&key, canvas);
    // Forgets the calls made while the view was set up, so that the empty list at the end speaks
    // for the drop alone.
    canvas.calls.clear();
    view->XhandleControlDrop (1, presetDrag());
    ASSERT_EQ (key.XgetNumParameterIDs(), 1);
    // The fields below belong to the derived id class, so a wrong type has to stop the test before
    // they are read.
    auto* id = dynamic_cast<XDSPBernowParameterID*> (key.XgetFirstParameterID());
    ASSERT_NE (id, nullptr);
    EXPECT_EQ (id->XgetModuleName(), "CPU____0");
    // The id names no single device; the key's flag for all devices, checked below, makes up for
    // that.
    EXPECT_EQ (id->XgetDevicePermID(), 0);
    EXPECT_EQ (id->XgetModuleID(), 1);
    EXPECT_EQ (id->XgetModuleType(), 7);
    EXPECT_EQ (id->XgetChannelID(), 255);
    EXPECT_EQ (id->XgetAuxID(), 0);
    EXPECT_EQ (id->XgetParameterNumber(), 0);
    // 7 is the preset id given in the fixture's constructor, not a value taken from the parameter.
    EXPECT_EQ (key.XgetActionValue(), 7);
    EXPECT_TRUE (key.XisAsAction());
    EXPECT_TRUE (key.XisToAllDevices());
    EXPECT_TRUE (canvas.calls.empty());   // the views' merge did not run
}

// The source decides what the key becomes. Button types 4, 10 and 12 give a toggle with action
// value -1; the other types, and controls that are no buttons, give an action key that sends the
// source's effective minimum.
TEST_F (HardwareWidgets, a_dropped_control_makes_the_key_a_toggle_or_a_key_with_a_value)
{
    const struct
    {
        const char* name;
        int buttonType;   // 0: not a button
        bool asAction;
        bool minimumValue;
    } rows[] = {
        { "toggle button", 4, false, false },
        { "toggle colour button", 10, false, false },
        { "momentary button", 12, false, false },
        { "action button", 1, true, true },
        { "image button", 7, true, true },
        { "a control that is no button", 0, true, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        MiniButton key;
        key.XsetBounds (100, 100, 60, 40);
        // 99 is neither -1 nor the minimum of -3, so a drop that left the value untouched would
        // fail in every row.
        key.XsetActionValue (99);
        auto view = addedView<XGUIControlMiniButtonComponent> (&key, canvas);
        std::unique_ptr<XControlBaseComponent> model;
        if (row.buttonType != 0)
        {
            auto button = std::make_unique<Button>();
            // Loaded as attributes, the way a project would supply them. The minimum of -3 differs
            // from the -1 of a toggle, so the two outcomes cannot be mistaken for each other.
            load (*button, "BUTTON_TYPE=\"" + juce::String (row.buttonType) + "\" MIN=\"-3\" MAX=\"4\"");
            model = std::move (button);
        }
        else
        {
            auto control = std::make_unique<Control>();
            // The same minimum as the buttons have, so the last row follows the same arithmetic
            // without a button type.
            control->XsetMin (-3);
            model = std::move (control);
        }
        // Parameter 12 with DSP type 0 is one that a mini button takes, so the drop is accepted
        // and the rows differ by their source alone.
        bindTo (*model, miniId (12, 0));
        model->XsetBounds (300, 100, 60, 40);
        auto dragView = addedView<XGUIControlComponent> (model.get(), canvas);
        const auto description = dragOf ({ dragView.get() });
        ASSERT_TRUE (view->XcanAcceptControlDrop (description));
        view->XhandleControlDrop (1, description);
        EXPECT_EQ (key.XisAsAction(), row.asAction);
        // Compared with the source's effective minimum and not with a literal -3, so the check
        // follows whatever limits the control itself applies.
        EXPECT_EQ (key.XgetActionValue(), row.minimumValue ? model->XgetEffectiveMin() : -1);
        EXPECT_EQ (key.XgetNumParameterIDs(), 1);
    }
}

TEST_F (HardwareWidgets, clear_control_outside_run_mode_while_bound)
{
    CANButton key;
    key.XsetParent (&page);
    key.XsetBounds (100, 100, 60, 40);
    auto view = addedView<XGUIControlCANButtonComponent> (&key, canvas);
    MiniDial dial;
    dial.XsetBounds (300, 100, 60, 40);
    auto dialView = addedView<XGUIControlMiniDialComponent> (&dial, canvas);
    // The casts give both entries one type; a braced list of two different pointer types would not
    // compile in this loop.
    for (auto* widget : { (XGUIControlComponent*) view.get(), (XGUIControlComponent*) dialView.get() })
    {
        auto* control = widget->XgetControlModel();
        juce::PopupMenu unbound;
        widget->XfillPopupMenu (unbound);
        auto items = itemsOf (unbound);
        // (a menu does not begin with a separator: the first one is dropped)
        ASSERT_GE (items.size(), 3u);
        // Unbound, the item is listed but disabled. Compare the third field with the check after
        // the binding, where it turns true.
        EXPECT_EQ (items[0], (Item { 90, "Clear Control", false, false }));
        EXPECT_EQ (items[1], (Item { 0, {}, false, false }));
        EXPECT_EQ (items[2].id, 41);   // the base's items follow

        // Parameter 13 suits both buttons and dials, so one id serves both widgets. It is added to
        // the control directly and not dropped, so the type check that would stop a mini dial from
        // taking DSP type 1 does not come in.
        bindTo (*control, miniId (13, 1));
        juce::PopupMenu bound;
        widget->XfillPopupMenu (bound);
        EXPECT_EQ (itemsOf (bound)[0], (Item { 90, "Clear Control", true, false }));
        // Runs the item by its id, as a choice from the menu would. Besides the ids, the cached
        // definition has to go, or the control would keep the description of a parameter it no
        // longer has.
        widget->XperformPopupAction (90);
        EXPECT_FALSE (control->XhasParameterIDs());
        EXPECT_EQ (control->XgetDefinitionCache(), nullptr);

        // Mode 1 is run mode. It is set after the clearing, so the control is unbound again when
        // the next menu is filled.
        widget->XsetDisplayMode (1, false);
        juce::PopupMenu running;
        widget->XfillPopupMenu (running);
        const auto ids = idsOf (itemsOf (running));
        // The item is missing altogether here. An unbound control outside run mode still lists it
        // as disabled, so the absence is due to the mode and not to the missing binding.
        EXPECT_EQ (std::count (ids.begin(), ids.end(), 90), 0);
    }
}
