// The control-panel editor: drops of every kind, placement, the page
// background and hint, run and edit mode, subscriptions; and the controller
// editors that take no drag.
#include "ControlPanelEditorFixture.h"
#include "panels/XPictureDataText.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "ui/editors/XControllerPanelEditors.h"
#include "ui/panelviews/XGUIControlComponent.h"

using namespace panelEditorTest;

namespace
{
    // A meter that records what the canvases ask of its bindings.
    class RecordingMeter : public XControlMeterComponent
    {
    public:
        // The overrides note their name before they forward, so a call the base class makes to
        // another override from inside comes later in the list. The expected orders below rest on
        // this.
        void XunbindModuleObject() override
        {
            calls.push_back ("unbind");
            XControlMeterComponent::XunbindModuleObject();
        }
        void XbindModuleObject (XCompilableComponent* module) override
        {
            calls.push_back (module == nullptr ? "bind none" : "bind module");
            XControlMeterComponent::XbindModuleObject (module);
        }
        void XreleaseAllDSPProxy() override
        {
            calls.push_back ("release");
            XControlMeterComponent::XreleaseAllDSPProxy();
        }
        bool xremapAllDSPProxy() override
        {
            calls.push_back ("remap");
            return XControlMeterComponent::xremapAllDSPProxy();
        }
        // The device id goes into the text, which tells this remap from the plain one above.
        bool xremapAllDSPProxyToNewDevice (juce::int64 deviceId, const XDeviceGenericParameterID* key) override
        {
            calls.push_back ("remap to " + std::to_string (deviceId));
            return XControlMeterComponent::xremapAllDSPProxyToNewDevice (deviceId, key);
        }
        void XsetCurrentValue (const juce::var& value) override
        {
            // A void value gets a text of its own, since an empty string would be noted as "value
            // " with nothing behind it.
            calls.push_back (value.isVoid() ? "value empty" : "value " + value.toString().toStdString());
            XControlMeterComponent::XsetCurrentValue (value);
        }
        std::vector<std::string> calls;
    };

    // An own-DSP parameter id; module type 1 makes its control a meter.
    std::unique_ptr<XDSPParameterID> ownDSPId (int dspType, int moduleType = 3)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDSPType (dspType);
        id->XsetModuleName ("GAIN___A");
        id->XsetModuleType ((juce::uint8) moduleType);
        id->XsetParameterNumber (1);
        id->XgetPackedID();
        return id;
    }

    class ControlPanelEditorTest : public ControlPanelEditorFixture
    {
    protected:
        // A new page and editor for each case of a table.
        void freshPage (bool supports, bool editable)
        {
            // The editor goes before the page it was created over, so it does not outlive the page
            // it works on. The page's size of 1000 x 600 and its family support are set before the
            // new editor opens.
            editor.reset();
            page.reset (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr)));
            page->XsetContainerSize (1000, 600);
            supportMainFamily (supports);
            open (editable);
        }

        // A second page with items and their selected views, dragged as kind 7 carries them.
        XGUIDragableComponent::XDraggedViews dragFromSource (const std::vector<std::array<int, 5>>& items)
        {
            // The old source editor is released before its page, in the same order as in
            // freshPage. The returned views belong to the new source editor, so they stay valid
            // until the next call of this method replaces it.
            source.reset();
            sourcePage.reset (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr)));
            sourcePage->XsetContainerSize (1000, 600);
            // An item reads as object id, x, y, width and height. The items are on the page before
            // the editor instantiates its views, because the loop below asks for a view of each
            // child.
            for (const auto& i : items)
                item (i[0], i[1], i[2], i[3], i[4], sourcePage.get());
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (220008, nullptr, XObjectCreator (sourcePage.get())));
            source.reset (dynamic_cast<XControlPanelEditor*> (made.release()));
            source->XsetEditingFlag (true);
            source->XsetEditable (true);
            source->XinstantiateContainerGUIComponent();
            XGUIDragableComponent::XDraggedViews views;
            // Views are collected in the order of the page's children, so the tests can expect the
            // dropped controls in the order in which they listed the items.
            for (auto* child : sourcePage->XgetChildren())
            {
                auto* view = source->XgetViewOfComponent (child->XgetComponentID());
                views.add (view);
                // The selection goes through the editor's own request handler, which gives the
                // source a real selection for the drop to clear.
                source->XguiComponentMultipleSelectRequestHandler (view);
            }
            return views;
        }

        // The form in which a message names one refused control: an empty line, four spaces, a
        // dash and the name.
        static juce::String refused (const juce::String& name) { return "\n\n    - " + name; }
    };
}

TEST_F (ControlPanelEditorTest, the_factory_makes_the_editors_and_the_display)
{
    // These ids give the full panel editor or a class derived from it. 220005 and 220019 are left
    // out because they give the mini editor, which the next loop checks.
    for (int id : { 220002, 220003, 220004, 220006, 220007, 220008, 220009, 220010, 220011, 220012, 220013 })
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, XObjectCreator (page.get())));
        auto* typed = dynamic_cast<XControlPanelEditor*> (made.get());
        ASSERT_NE (typed, nullptr) << id;
        EXPECT_EQ (typed->XgetEditedContainer(), page.get());
        EXPECT_FALSE (typed->XisPageShown());
    }
    for (int id : { 220005, 220019 })
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, XObjectCreator (page.get())));
        EXPECT_NE (dynamic_cast<XMiniControlPanelEditor*> (made.get()), nullptr) << id;
    }
    std::unique_ptr<XBaseObject> kelpo (XBaseObject::XcreateObject (220018, nullptr, XObjectCreator (page.get())));
    EXPECT_NE (dynamic_cast<KelpoControlPanelEditor*> (kelpo.get()), nullptr);
    std::unique_ptr<XBaseObject> shown (XBaseObject::XcreateObject (215000, nullptr, XObjectCreator (page.get())));
    auto* typed = dynamic_cast<XControlDisplay*> (shown.get());
    ASSERT_NE (typed, nullptr);
    EXPECT_EQ (typed->XgetPanel(), page.get());
    // A display starts in mode 1, the mode a panel editor takes when it stops being editable.
    EXPECT_EQ (typed->XgetDisplayMode(), 1);
}

TEST_F (ControlPanelEditorTest, drops_of_every_kind_in_both_modes_on_both_kinds_of_page)
{
    auto* dial = definition (kDialId);
    auto* button = definition (kButtonId);
    ASSERT_NE (dial, nullptr);
    ASSERT_NE (button, nullptr);
    // The rows that expect a refusal of the button need a control that is limited to the main
    // family; without this the table would test nothing there.
    ASSERT_TRUE (button->XisDorvanOnly());
    XProjectPreset preset;
    preset.XsetPresetID (17);
    preset.XsetName ("Evening");

    const juce::String unsupported = XgetMessageText (226);
    // Names the object a row drops, since drop takes an untyped pointer whose real type has to fit
    // the kind.
    enum Object { dialDefinition, buttonDefinition, presetObject, views };
    // In edit mode a plain page takes a dial of kind 6 but refuses the button, and it refuses even
    // the dial for kinds 11, 12 and 13. Presets (14) and views (7) land on both pages. The run
    // mode rows add nothing and show no message.
    const struct
    {
        int kind;
        Object object;
        bool editable;
        bool supports;
        int added;
        juce::String message;
        int bindingKind;   // of the added control; 0 to skip
    } cases[] = {
        { 6, dialDefinition, true, false, 1, {}, 1 },
        { 6, buttonDefinition, true, false, 0, unsupported + refused ("BUTTON"), 0 },
        { 6, buttonDefinition, true, true, 1, {}, 1 },
        { 6, dialDefinition, false, true, 0, {}, 0 },
        { 11, dialDefinition, true, false, 0, unsupported + refused ("DIAL"), 0 },
        { 11, dialDefinition, true, true, 1, {}, 2 },
        { 11, dialDefinition, false, true, 0, {}, 0 },
        { 12, dialDefinition, true, false, 0, unsupported + refused ("DIAL"), 0 },
        { 12, dialDefinition, true, true, 1, {}, 3 },
        { 13, dialDefinition, true, false, 0, unsupported + refused ("DIAL"), 0 },
        { 13, dialDefinition, true, true, 1, {}, 4 },
        { 14, presetObject, true, false, 1, {}, 1 },
        { 14, presetObject, true, true, 1, {}, 1 },
        { 14, presetObject, false, true, 0, {}, 0 },
        { 7, views, true, false, 2, {}, 0 },
        { 7, views, true, true, 2, {}, 0 },
        { 7, views, false, true, 0, {}, 0 },
    };
    for (const auto& c : cases)
    {
        // Each row starts on an empty page, so the number of children afterwards is the number the
        // drop added.
        freshPage (c.supports, c.editable);
        const auto what = "kind " + std::to_string (c.kind) + (c.editable ? " edit" : " run") + (c.supports ? " supported" : " plain");
        // Interest depends on the edit mode alone. A page that cannot run the control still
        // accepts the drag, and the refusal with its message comes at the drop.
        EXPECT_EQ (interested (c.kind), c.editable) << what;
        // Declared outside the branch because its address is handed to the drop below.
        XGUIDragableComponent::XDraggedViews dragged;
        if (c.object == views)
            dragged = dragFromSource ({ { kDialId, 100, 100, 60, 60 }, { kRectangleId, 200, 120, 60, 60 } });
        // The branches have unrelated pointer types, so each is cast to void* to give the
        // conditional one common type.
        void* object = c.object == dialDefinition     ? static_cast<void*> (dial)
                       : c.object == buttonDefinition ? static_cast<void*> (button)
                       : c.object == presetObject     ? static_cast<void*> (&preset)
                                                      : static_cast<void*> (&dragged);
        Boxes boxes;
        // The point is off the grid on purpose: 305 and 207 snap down to 300 and 200 on the grid
        // of 10.
        drop (c.kind, object, { 305, 207 });
        EXPECT_EQ (children().size(), c.added) << what;
        EXPECT_EQ (boxes.messages, c.message.isEmpty() ? std::vector<std::string>() : std::vector<std::string> { c.message.toStdString() })
            << what;
        // A refused drop leaves no child to look at, and children()[0] below needs one.
        if (c.added == 0)
            continue;
        auto* first = dynamic_cast<XSizableComponent*> (children()[0]);
        ASSERT_NE (first, nullptr) << what;
        EXPECT_EQ (first->XgetX(), 300) << what;
        EXPECT_EQ (first->XgetY(), 200) << what;
        // The added views end up selected.
        EXPECT_EQ (editor->XgetSelectedComponents().size(), c.added) << what;
        EXPECT_FALSE (editor->XisSelectAddedViews());
        // This may be null for a control of another class, so it is asserted just where a binding
        // kind is expected.
        auto* control = dynamic_cast<XControlBaseComponent*> (first);
        if (c.bindingKind != 0)
        {
            ASSERT_NE (control, nullptr) << what;
            EXPECT_EQ (control->XgetBindingKind(), c.bindingKind) << what;
        }
        // The rows of kinds 11, 12 and 13 that get this far have a binding kind, so control was
        // checked for null above.
        if (c.kind == 11)
            EXPECT_NE (dynamic_cast<XDSP3rdPartyParameterID*> (control->XgetFirstParameterID()), nullptr);
        if (c.kind == 12 || c.kind == 13)
            EXPECT_NE (dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstParameterID()), nullptr);
        if (c.kind == 14)
        {
            // A dropped preset becomes a button that carries the preset's id and name and holds a
            // single own-DSP parameter id.
            auto* presetButton = dynamic_cast<XControlPresetButtonComponent*> (first);
            ASSERT_NE (presetButton, nullptr);
            EXPECT_EQ (presetButton->XgetPresetID(), 17);
            EXPECT_EQ (presetButton->XgetPresetName(), "Evening");
            EXPECT_TRUE (presetButton->XisToAllDevices());
            // The count and the type are asserted before the fields are read, since the id is
            // dereferenced from here on.
            ASSERT_EQ (presetButton->XgetNumParameterIDs(), 1);
            auto* id = dynamic_cast<XDSPBernowParameterID*> (presetButton->XgetFirstParameterID());
            ASSERT_NE (id, nullptr);
            EXPECT_EQ (id->XgetModuleName(), "CPU____0");
            EXPECT_EQ (id->XgetDevicePermID(), 0);
            EXPECT_EQ (id->XgetModuleID(), 1);
            EXPECT_EQ (id->XgetModuleType(), 7);
            EXPECT_EQ (id->XgetChannelID(), 255);
            EXPECT_EQ (id->XgetAuxID(), 0);
            EXPECT_EQ (id->XgetParameterNumber(), 0);
        }
        if (c.kind == 7)
        {
            // The group keeps its shape at the drop point; the sources stay and lose their selection.
            auto* second = dynamic_cast<XSizableComponent*> (children()[1]);
            // The second source lies 100 right of and 20 below the first, so it lands at 300 + 100
            // = 400 and 200 + 20 = 220.
            EXPECT_EQ (second->XgetX(), 400);
            EXPECT_EQ (second->XgetY(), 220);
            EXPECT_EQ (sourcePage->XgetChildren().size(), 2);
            EXPECT_TRUE (source->XgetSelectedComponents().isEmpty());
            // The page receives new objects and not the source's own, which is why the source page
            // still has both of its children.
            EXPECT_NE (children()[0], sourcePage->XgetChildren()[0]);
        }
    }
}

TEST_F (ControlPanelEditorTest, a_group_with_main_family_controls_adds_the_others_and_names_the_refused_once)
{
    supportMainFamily (false);
    open();
    // The button and the label are the two the plain page refuses, placed between and after the
    // accepted ones to show that their places stay empty.
    auto dragged = dragFromSource ({ { kDialId, 100, 100, 60, 60 },
                                     { kButtonId, 200, 100, 60, 60 },
                                     { kRectangleId, 300, 100, 60, 60 },
                                     { kLabelId, 400, 100, 60, 20 } });
    ASSERT_EQ (dragged.size(), 4);
    Boxes boxes;
    drop (7, &dragged, { 10, 10 });
    ASSERT_EQ (children().size(), 2);
    EXPECT_EQ (children()[0]->XgetObjectID(), kDialId);
    EXPECT_EQ (children()[1]->XgetObjectID(), kRectangleId);
    // Offsets are kept from the whole group: the rectangle lay 200 right of the dial, so it lands
    // at 10 + 200 = 210, with the gap of the refused button left open.
    EXPECT_EQ (dynamic_cast<XSizableComponent*> (children()[1])->XgetX(), 210);
    // Text 227 leads, then text 226 and the refused names, each name followed by a line break. A
    // single refused definition, as in the table above, gets neither text 227 nor the closing
    // break.
    const auto expected = XgetMessageText (227) + "\n" + XgetMessageText (226) + refused ("BUTTON") + "\n" + refused ("LABEL") + "\n";
    // Two refused controls still make one box.
    EXPECT_EQ (boxes.messages, (std::vector<std::string> { expected.toStdString() }));
    EXPECT_TRUE (source->XgetSelectedComponents().isEmpty());
}

TEST_F (ControlPanelEditorTest, own_dsp_controls_of_the_main_family_are_refused_as_a_whole)
{
    supportMainFamily (false);
    open();
    auto dragged = dragFromSource ({ { kDialId, 100, 100, 60, 60 }, { kRectangleId, 300, 100, 60, 60 } });
    auto* dial = dynamic_cast<XControlBaseComponent*> (sourcePage->XgetChildren()[0]);
    // The dial itself is welcome on a plain page, as the test before shows; the own-DSP parameter
    // id is what turns it into a refused one.
    auto id = ownDSPId (1);
    ASSERT_TRUE (dial->XaddDSPParameterID (id));
    Boxes boxes;
    drop (7, &dragged, { 10, 10 });
    // Unlike a group with main-family controls, this one is not added in part: the rectangle,
    // which would be accepted alone, stays out as well.
    EXPECT_TRUE (children().isEmpty());
    EXPECT_EQ (boxes.messages, (std::vector<std::string> { XgetMessageText (340).toStdString() }));
}

TEST_F (ControlPanelEditorTest, a_group_dropped_near_the_edge_moves_inside)
{
    supportMainFamily (true);
    open();
    auto dragged = dragFromSource ({ { kDialId, 100, 100, 60, 60 }, { kRectangleId, 200, 150, 60, 60 } });
    drop (7, &dragged, { 977, 583 });
    ASSERT_EQ (children().size(), 2);
    // The box (160 x 110) moved so that it ends at the page's edges.
    auto* a = dynamic_cast<XSizableComponent*> (children()[0]);
    auto* b = dynamic_cast<XSizableComponent*> (children()[1]);
    // The group moves as one: the offset of 100 and 50 between the two is kept, and the second
    // ends exactly at 940 + 60 = 1000 and 540 + 60 = 600.
    EXPECT_EQ (juce::Point<int> (a->XgetX(), a->XgetY()), juce::Point<int> (840, 490));
    EXPECT_EQ (juce::Point<int> (b->XgetX(), b->XgetY()), juce::Point<int> (940, 540));
}

TEST_F (ControlPanelEditorTest, a_control_sticking_out_lands_flush_on_the_grid_and_one_that_fits_keeps_its_point)
{
    supportMainFamily (true);
    open();
    // The axes are handled separately, so a control that sticks out on the right keeps its y. The
    // correction rounds down, because rounding up would push it out again: 935 made 940 plus a
    // width of 65 ends at 1005. The last row moves on both axes, 955 to 950 and 555 to 550.
    const struct
    {
        juce::Rectangle<int> bounds;
        juce::Point<int> expected;
    } cases[] = {
        { { 950, 100, 65, 40 }, { 930, 100 } },    // 1000 - 65 = 935, onto the grid
        { { 937, 100, 63, 40 }, { 937, 100 } },    // fits: untouched
        { { 100, 583, 60, 27 }, { 100, 570 } },    // 600 - 27 = 573
        { { 995, 590, 45, 45 }, { 950, 550 } },
    };
    for (const auto& c : cases)
    {
        auto* made = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (kRectangleId, page.get()));
        made->XsetBounds (c.bounds.getX(), c.bounds.getY(), c.bounds.getWidth(), c.bounds.getHeight());
        // Once the call returns true the control is a child of the page, so it is not deleted
        // here, unlike the refused ones in the next test.
        EXPECT_TRUE (editor->XdropOrPasteComponentToContainer (made));
        EXPECT_EQ (juce::Point<int> (made->XgetX(), made->XgetY()), c.expected) << c.bounds.toString();
    }
    // Dropped from the library, a fitting one keeps its snapped point.
    drop (6, definition (kRectangleId), { 933, 517 });
    // The controls from the loop are still on the page, so the newest child is the one just
    // dropped.
    auto* dropped = dynamic_cast<XSizableComponent*> (children().getLast());
    EXPECT_EQ (juce::Point<int> (dropped->XgetX(), dropped->XgetY()), juce::Point<int> (930, 510));
    drop (6, definition (kRectangleId), { 967, 577 });
    dropped = dynamic_cast<XSizableComponent*> (children().getLast());
    // The expected point is worked out from the control's own size. Dividing and multiplying
    // integers by 10 rounds each coordinate down to the grid.
    EXPECT_EQ (juce::Point<int> (dropped->XgetX(), dropped->XgetY()),
               juce::Point<int> (1000 - dropped->XgetComponentWidth(), 600 - dropped->XgetComponentHeight()) / 10 * 10);
}

TEST_F (ControlPanelEditorTest, paste_and_drop_refuse_what_the_page_cannot_run)
{
    supportMainFamily (false);
    open();
    auto* button = dynamic_cast<XComponent*> (XBaseObject::XcreateObject (kButtonId, page.get()));
    // The button is refused for its class, the dial below for the parameter id it carries. After a
    // refusal the control still belongs to the caller, who deletes it.
    EXPECT_FALSE (editor->XdropOrPasteComponentToContainer (button));
    delete button;
    auto* dial = dynamic_cast<XControlBaseComponent*> (XBaseObject::XcreateObject (kDialId, page.get()));
    auto id = ownDSPId (1);
    ASSERT_TRUE (dial->XaddDSPParameterID (id));
    EXPECT_FALSE (editor->XdropOrPasteComponentToContainer (dial));
    delete dial;
    EXPECT_TRUE (children().isEmpty());

    // Cleared so that the line count below covers just the call with null, which returns false and
    // logs one error.
    log.clear();
    EXPECT_FALSE (editor->XdropOrPasteComponentToContainer (nullptr));
    const auto lines = log.levelAndTextLines (true);
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0], "ERROR|XControlPanelEditor::XdropOrPasteComponentToContainer: Null object or container");
}

TEST_F (ControlPanelEditorTest, background_colours_and_pictures)
{
    // Plain means that the page names a colour of its own. The exact spelling "transparentBlack"
    // and an empty text count as none, while the same name in capitals counts as a colour. An
    // unknown name is plain too and comes out transparent.
    const struct
    {
        const char* colour;
        bool plain;
        juce::uint32 argb;
    } cases[] = {
        { "Transparent", true, 0x00000000 },
        { "red", true, 0xffff0000 },
        { "transparentBlack", false, 0x00000000 },
        { "TRANSPARENTBLACK", true, 0x00000000 },
        { "noSuchColour", true, 0x00000000 },
        { "", false, 0x00000000 },
    };
    for (const auto& c : cases)
    {
        // The editor is opened anew after the page has loaded its attributes, so that it starts
        // with this row's colour.
        editor.reset();
        auto element = XUtility::XreadXmlText ("<PANEL BG_COLOR=\"" + juce::String (c.colour) + "\"/>", "test");
        ASSERT_TRUE (page->XloadXMLAttribute (*element));
        page->XsetContainerSize (1000, 600);
        open();
        editor->XsetEditingFlag (false);   // no tile over the page
        EXPECT_EQ (editor->XisPlainBackground(), c.plain) << c.colour;
        EXPECT_EQ (editor->XgetBackgroundColour().getARGB(), c.argb) << c.colour;
        // The image starts out cleared to transparent, so a pixel that reads 0 has received no
        // visible fill.
        juce::Image image (juce::Image::ARGB, 1000, 600, true);
        {
            // The inner block ends the Graphics object before a pixel is read, so the drawing has
            // reached the image by then.
            juce::Graphics g (image);
            editor->paintEntireComponent (g, false);
        }
        EXPECT_EQ (image.getPixelAt (500, 300).getARGB(), c.argb) << c.colour;
        editor->XsetEditable (false);   // run mode: no fill at all
        juce::Image running (juce::Image::ARGB, 1000, 600, true);
        {
            juce::Graphics g (running);
            editor->paintEntireComponent (g, false);
        }
        EXPECT_EQ (running.getPixelAt (500, 300).getARGB(), 0u) << c.colour;
    }

    // A picture is drawn stretched over the canvas, and a colour with it fills nothing.
    juce::Image picture (juce::Image::ARGB, 10, 6, true);
    {
        // The left half is green and the right half blue, so the pixels read later show whether
        // the picture was stretched and not tiled or centred.
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::green);
        g.setColour (juce::Colours::blue);
        g.fillRect (5, 0, 5, 6);
    }
    juce::MemoryOutputStream png;
    // PNG keeps colours without loss, which allows the exact comparisons below.
    juce::PNGImageFormat().writeImageToStream (picture, png);
    editor.reset();
    auto element = XUtility::XreadXmlText ("<PANEL BG_COLOR=\"red\" BG_IMAGE=\"panel.png\" BG_IMAGE_DATA=\""
                                               + XPictureDataText::XencodePicture (png.getMemoryBlock()) + "\"/>",
                                           "test");
    ASSERT_TRUE (page->XloadXMLAttribute (*element));
    page->XsetContainerSize (1000, 600);
    open();
    // This is the picture's own width, before it is stretched.
    EXPECT_EQ (editor->XgetBackground().width, 10);
    EXPECT_FALSE (editor->XisPlainBackground());
    EXPECT_FALSE (editor->XisTiledBackground());   // the picture in place of the tile
    juce::Image image (juce::Image::ARGB, 1000, 600, true);
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
    }
    // 10 x 6 pixels on 1000 x 600 is a factor of 100: x 250 falls on column 2, which is green, and
    // 750 on column 7, which is blue. The point near the corner shows that the picture reaches the
    // far edges, and no red shows through.
    EXPECT_EQ (image.getPixelAt (250, 300), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (750, 300), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (995, 595), juce::Colours::blue);
}

TEST_F (ControlPanelEditorTest, a_colour_change_of_the_page_reloads_the_background)
{
    open();
    EXPECT_FALSE (editor->XisPlainBackground());
    editor->XcontainerBackgroundChanged ("blue", {});
    EXPECT_FALSE (editor->XisPlainBackground());   // read from the page, which has not changed
    auto element = XUtility::XreadXmlText ("<PANEL BG_COLOR=\"blue\"/>", "test");
    ASSERT_TRUE (page->XloadXMLAttribute (*element));
    // The same call as before now has an effect, because the page itself holds the colour.
    editor->XcontainerBackgroundChanged ("blue", {});
    EXPECT_TRUE (editor->XisPlainBackground());
    EXPECT_EQ (editor->XgetBackgroundColour(), juce::Colours::blue);
}

TEST_F (ControlPanelEditorTest, an_empty_page_shows_the_hint_until_its_first_child)
{
    open (true, true);
    editor->XsetEditingFlag (false);
    const auto greyPixels = [this] {
        // Counts the pixels of the hint's exact grey in the strip where its text lies. Blended
        // pixels at the edges of letters do not match, so the tests compare with a loose bound of
        // 200 and not with a fixed number.
        juce::Image image (juce::Image::ARGB, 1000, 600, true);
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, false);
        }
        int n = 0;
        for (int y = 10; y < 80; ++y)
            for (int x = 10; x < 990; ++x)
                n += image.getPixelAt (x, y).getARGB() == 0xff808080 ? 1 : 0;
        return n;
    };
    EXPECT_GT (greyPixels(), 200);
    // At most 10 lines of 18 pixels below the top at 10.
    juce::Image image (juce::Image::ARGB, 1000, 600, true);
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
    }
    // The row at y 5 lies above the hint's top and must hold none of its grey.
    for (int x = 0; x < 1000; ++x)
        ASSERT_NE (image.getPixelAt (x, 5).getARGB(), 0xff808080u) << x;

    // The child lies far below the counted strip, so a count of 0 means that the hint is gone and
    // not that the child covers it.
    auto& child = item (kRectangleId, 600, 400, 60, 60);
    morixtest::settle();
    EXPECT_EQ (greyPixels(), 0);
    page->XremoveChild (&child);   // the page keeps it for undo
    morixtest::settle();
    EXPECT_GT (greyPixels(), 200);
}

TEST_F (ControlPanelEditorTest, run_mode_binds_and_shows_values_and_edit_mode_clears_them)
{
    // The registration has to come before the item is made: the factory then builds a
    // RecordingMeter, and without it the cast to a reference below would throw.
    auto meters = morixtest::fakes::ScopedClassRegistration::of<RecordingMeter> (XClassKey::XControlMeterComponent);
    supportMainFamily (true);
    auto& meter = dynamic_cast<RecordingMeter&> (item (112003, 100, 100, 40, 120));
    open();
    ASSERT_NE (editor->XgetViewOfComponent (meter.XgetComponentID()), nullptr);
    // Opening the editor may have called the meter already, so the list starts empty for the
    // switch under test.
    meter.calls.clear();
    editor->XsetEditable (false);
    EXPECT_EQ (editor->XgetDisplayMode(), 1);
    EXPECT_EQ (editor->XgetViewOfComponent (meter.XgetComponentID())->XgetDisplayMode(), 1);
    // The remap releases what it held before it binds again.
    EXPECT_EQ (meter.calls, (std::vector<std::string> { "unbind", "release", "remap", "release" }));
    meter.calls.clear();
    // On the way back there is no remap; the meter is unbound and released, and then given an
    // empty value so that no old reading stays on show.
    editor->XsetEditable (true);
    EXPECT_EQ (editor->XgetDisplayMode(), 0);
    EXPECT_EQ (meter.calls, (std::vector<std::string> { "unbind", "release", "value empty" }));
    EXPECT_TRUE (editor->XisTiledBackground());
}

TEST_F (ControlPanelEditorTest, showing_the_page_online_subscribes_only_on_a_change)
{
    auto meters = morixtest::fakes::ScopedClassRegistration::of<RecordingMeter> (XClassKey::XControlMeterComponent);
    auto& meter = dynamic_cast<RecordingMeter&> (item (112003, 100, 100, 40, 120));
    // Module type 1 is needed here, as the default of 3 would not make the control a meter.
    auto id = ownDSPId (1, 1);
    ASSERT_TRUE (meter.XaddDSPParameterID (id));
    ASSERT_TRUE (meter.XisMeter());
    open (false);
    meter.XsetDataValueMode (1);
    // The page counts as shown when both arguments are true: being visible is not enough while
    // offline.
    editor->XsetPageShown (true, false);
    EXPECT_FALSE (editor->XisPageShown());
    EXPECT_FALSE (meter.XisSubscribed());
    editor->XsetPageShown (true, true);
    EXPECT_TRUE (meter.XisSubscribed());
    // Unchanged: the control is not asked again.
    meter.XsetDSPProxySubscription (false);
    editor->XsetPageShown (true, true);
    EXPECT_FALSE (meter.XisSubscribed());
    // Going off and on again is a real change, so this time the control is subscribed anew.
    editor->XsetPageShown (false, true);
    editor->XsetPageShown (true, true);
    EXPECT_TRUE (meter.XisSubscribed());
    // Losing the online state ends the subscription just as hiding the page would.
    editor->XsetPageShown (true, false);
    EXPECT_FALSE (meter.XisSubscribed());
}

TEST_F (ControlPanelEditorTest, the_controller_editors_accept_no_drag)
{
    supportMainFamily (true);
    // The page gets a colour so that the check for grey at the end can tell the editor's
    // background from the page's.
    auto element = XUtility::XreadXmlText ("<PANEL BG_COLOR=\"red\"/>", "test");
    ASSERT_TRUE (page->XloadXMLAttribute (*element));
    page->XsetContainerSize (1000, 600);
    XProjectPreset preset;
    for (int id : { 220005, 220019, 220018 })
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, XObjectCreator (page.get())));
        auto* other = dynamic_cast<XBaseEditor*> (made.get());
        ASSERT_NE (other, nullptr) << id;
        // Both switches are on, the state in which the panel editor accepts these kinds, so a
        // refusal here comes from the editor's class.
        other->XsetEditingFlag (true);
        other->XsetEditable (true);
        for (int kind : { 6, 7, 11, 12, 13, 14 })
        {
            // The var holds the drag data by reference count and frees it, so the new object needs
            // no delete.
            juce::var description (new XDragAndDropData (kind));
            XDragAndDropData::XfromVar (description)->XsetObject (kind == 14 ? static_cast<void*> (&preset)
                                                                             : static_cast<void*> (definition (kDialId)));
            EXPECT_FALSE (other->isInterestedInDragSource ({ description, nullptr, {} })) << id << " kind " << kind;
            // The drop is delivered in spite of the refusal, to check that it adds nothing even
            // when the caller does not ask first.
            other->itemDropped ({ description, nullptr, { 100, 100 } });
        }
        EXPECT_TRUE (children().isEmpty()) << id;
        // No background of the page's own: the editor's grey.
        EXPECT_EQ (other->XgetBackgroundColour().getARGB(), XBaseEditor::XEDITOR_BACKGROUND);
    }
}
