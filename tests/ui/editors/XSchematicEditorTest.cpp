// The DSP schematic editor's placement rules, over module definitions served
// for the test: fixed architecture, processor and sampling-rate support,
// instance limits and modules that exclude each other; the grid; the
// control-logic schematic editor's placement.
#include "EditorFixture.h"
#include "controllogic/XCTLModuleComponent.h"
#include "records/XDSPBernowParameterID.h"
#include "support/fakes/FakeControlComponents.h"
#include "ui/panelviews/XGUIControlComponent.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XSchematicContainer.h"
#include "support/fakes/FakeModelObjects.h"
#include "ui/editors/XControlSchematicEditor.h"
#include "ui/editors/XSchematicEditor.h"
#include "ui/kit/XDragAndDropData.h"

using namespace editortest;

namespace
{
    enum : int
    {
        plain = 20, otherProcessor = 28, no96k = 29, excluding = 24,
        limitedTotal2 = 22, limitedPerCore2 = 23, limitedBoth = 25, limitedNone = 26,
    };

    std::string definition (int id, const std::string& name, const std::string& attributes, const std::string& children = {})
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" " + attributes
             + "><IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"/>" + children + "</DEFINITION>\n";
    }

    std::string perCore (int limit)
    {
        const auto a = "PER_CORE_LIMIT=\"" + std::to_string (limit) + "\"";
        return "<DSP_DORVAN_MIPS " + a + "/><DSP_HALVORIN_MIPS " + a + "/>";
    }

    std::string deviceModel (int id, const std::string& name, const std::string& extra)
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name
             + "\" DESC=\"Test processor\" MANUFACTURER=\"Bernow\" PROCESSOR=\"PROC_A\" " + extra + "/>\n";
    }

    std::map<std::string, std::string> libraries()
    {
        std::string modules;
        for (const auto& d : { definition (plain, "Plain", ""),
                               definition (otherProcessor, "OtherProc", "SUPPORTED_PROCESSOR=\"(OTHER)\""),
                               definition (no96k, "No96", "EXCLUDED_SAMPLING_RATE=\"1\""),
                               definition (excluding, "Excl", "EXCLUSIVE_MOD_ID=\"20\""),
                               definition (limitedTotal2, "Lim", "LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"2\""),
                               definition (limitedPerCore2, "LimCore", "LIMITED_OBJ=\"TRUE\"", perCore (2)),
                               definition (limitedBoth, "LimBoth", "LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"3\"", perCore (2)),
                               definition (limitedNone, "LimNone", "LIMITED_OBJ=\"TRUE\"") })
            modules += d;
        return { { "BernowDSPComponentConf_xml", modules },
                 { "BernowDorvanDeviceComponentConf_xml",
                   deviceModel (701008, "TEST_OPEN", "") + deviceModel (701009, "TEST_FIXED", "FIXED_ARCHI=\"TRUE\"") } };
    }

    class SchematicEditing : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back ((r.title + "|" + r.message).toStdString());
                return 1;
            });
            schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr)));
            ASSERT_NE (schematic, nullptr);
            schematic->XsetContainerSize (1500, 1000);
            schematicEditor = std::make_unique<XSchematicEditor> (schematic.get());
            schematicEditor->XsetEditable (true);
            schematicEditor->XsetEditingFlag (true);
            schematicEditor->XsetDeviceInfo ("TEST_OPEN", "PROC_A");
        }

        void TearDown() override
        {
            schematicEditor.reset();
            schematic.reset();
            EditorFixture::TearDown();
        }

        XDSPModuleDefinition* moduleDefinition (int id) const
        {
            return dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (id));
        }

        // A library drop of the module kind at the position.
        void drop (int definitionId, juce::Point<int> at)
        {
            XDragAndDropData::Ptr data (new XDragAndDropData (XSchematicEditor::XDRAG_DSP_MODULE));
            data->XsetObject (static_cast<XObjectDefinition*> (moduleDefinition (definitionId)));
            schematicEditor->itemDropped ({ juce::var (data.get()), &source, at });
        }

        int modulesOf (int definitionId) const
        {
            int n = 0;
            for (auto* child : schematic->XgetChildren())
                n += child != nullptr && child->XgetObjectID() == definitionId ? 1 : 0;
            return n;
        }

        XDSPModuleComponent* lastModule() const
        {
            XDSPModuleComponent* last = nullptr;
            for (auto* child : schematic->XgetChildren())
                if (auto* m = dynamic_cast<XDSPModuleComponent*> (child))
                    last = m;
            return last;
        }

        static std::string box (const std::string& message) { return "Application Information|" + message; }

        morixtest::fakes::ScopedDefinitions served { libraries() };
        std::unique_ptr<XSchematicContainer> schematic;
        std::unique_ptr<XSchematicEditor> schematicEditor;
        juce::Component source;
        std::vector<std::string> boxes;
    };
}

TEST_F (SchematicEditing, a_dropped_module_lands_on_the_grid_and_one_sticking_out_is_pulled_in)
{
    ASSERT_NE (moduleDefinition (plain), nullptr);
    drop (plain, { 1234, 507 });
    auto* module = lastModule();
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module->XgetX(), 1230);
    EXPECT_EQ (module->XgetY(), 500);
    EXPECT_EQ (module->XgetName(), "Plain");
    EXPECT_TRUE (boxes.empty());

    // Dropped where it would stick out on the right and at the bottom: pulled in, on the grid.
    const int width = schematic->XgetContainerWidth(), height = schematic->XgetContainerHeight();
    drop (plain, { width - 15, height - 3 });
    module = lastModule();
    ASSERT_NE (module, nullptr);
    EXPECT_LT (module->XgetX(), width - 15);
    EXPECT_LT (module->XgetY(), height - 3);
    EXPECT_EQ (module->XgetX() % 10, 0);
    EXPECT_EQ (module->XgetY() % 10, 0);

    // The dropped view ends up selected.
    auto* view = schematicEditor->XgetViewOfComponent (module->XgetComponentID());
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (schematicEditor->XgetSelectedComponents().contains (dynamic_cast<XGUISizableComponent*> (view)));
}

TEST_F (SchematicEditing, a_fixed_architecture_device_takes_no_module_and_gives_none_up)
{
    drop (plain, { 100, 100 });
    ASSERT_EQ (modulesOf (plain), 1);
    schematicEditor->XsetDeviceInfo ("TEST_FIXED", "PROC_A");
    EXPECT_EQ (schematicEditor->XgetLibraryMode(), 0);
    const auto fixed = box ("This device is a fixed architecture device, you cannot add/delete modules into/from the design.");

    drop (plain, { 300, 100 });
    EXPECT_EQ (modulesOf (plain), 1);
    EXPECT_EQ (boxes, std::vector<std::string> { fixed });

    // Delete, by the request and by the key.
    boxes.clear();
    auto* view = schematicEditor->XgetViewOfComponent (lastModule()->XgetComponentID());
    ASSERT_NE (view, nullptr);
    schematicEditor->XguiComponentSelectRequestHandler (view);
    schematicEditor->XguiDeleteSelectionRequestHandler();
    schematicEditor->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (modulesOf (plain), 1);
    EXPECT_EQ (boxes, (std::vector<std::string> { fixed, fixed }));

    // Paste: refused, and the paste says so.
    boxes.clear();
    schematicEditor->XcopySelection();
    schematicEditor->XpasteCopyBuffer();
    EXPECT_EQ (modulesOf (plain), 1);
    ASSERT_FALSE (boxes.empty());
    EXPECT_EQ (boxes.back(), "Warning Detected.|Some components cannot be pasted into this container. Please try again.");
}

TEST_F (SchematicEditing, an_unsupported_processor_or_rate_is_told_and_the_module_still_placed)
{
    drop (otherProcessor, { 100, 100 });
    EXPECT_EQ (modulesOf (otherProcessor), 1);
    EXPECT_FALSE (lastModule()->XisValid());
    drop (no96k, { 300, 100 });    // 48 kHz: supported
    schematic->XsetSamplingRateIndex (1);
    drop (no96k, { 500, 100 });
    EXPECT_EQ (modulesOf (no96k), 2);
    EXPECT_EQ (boxes, (std::vector<std::string> {
                          box ("DSP module type \"OtherProc\" is not supported by device model \"PROC_A\"\n\nWill still place "
                               "the module in the design.\nBut may not be able to bring this design ONLINE for this device."),
                          box ("DSP module type \"No96\" is not supported for device sampling rate : 96KHz\n\nWill still place "
                               "the module in the design.\nBut may not be able to bring this design ONLINE for this device.") }));
    EXPECT_EQ (XSchematicEditor::XgetSamplingRateText (0), "48KHz");
    EXPECT_EQ (XSchematicEditor::XgetSamplingRateText (2), "192KHz");
    EXPECT_EQ (XSchematicEditor::XgetSamplingRateText (5), "5");
}

TEST_F (SchematicEditing, instance_limits_by_total_and_per_core_count)
{
    struct Row { int id; const char* name; int cores; int limit; };
    const std::vector<Row> rows {
        { limitedTotal2, "Lim", 2, 2 },        // M alone
        { limitedPerCore2, "LimCore", 2, 4 },  // cores x per core alone
        { limitedBoth, "LimBoth", 2, 3 },      // the smaller of 3 and 4
        { limitedBoth, "LimBoth", 1, 2 },      // the smaller of 3 and 2
        { limitedNone, "LimNone", 2, 0 },      // both 0: none at all
    };
    for (const auto& row : rows)
    {
        for (auto* child : juce::Array<XBaseObject*> (schematic->XgetChildren()))
            if (child != nullptr && child->XgetObjectID() == row.id)
                schematic->XremoveChildByCompID (child->XgetComponentID());
        schematic->XsetDSPType (1, row.cores);
        boxes.clear();
        for (int i = 0; i < row.limit + 1; ++i)
            drop (row.id, { 10 + 120 * i, 300 });
        EXPECT_EQ (modulesOf (row.id), row.limit) << row.name << " " << row.cores;
        EXPECT_EQ (boxes, std::vector<std::string> { box (std::string ("DSP module type \"") + row.name
                                                          + "\" has reached the maximum: " + std::to_string (row.limit)
                                                          + " for this design.") })
            << row.name;
    }
}

TEST_F (SchematicEditing, modules_that_exclude_each_other_and_a_null_drop)
{
    drop (excluding, { 100, 100 });    // nothing to exclude yet
    EXPECT_EQ (modulesOf (excluding), 1);
    drop (plain, { 300, 100 });
    drop (excluding, { 500, 100 });
    EXPECT_EQ (modulesOf (excluding), 1);
    EXPECT_EQ (boxes, std::vector<std::string> { box ("DSP module type \"Excl\" cannot co-exists with module type \"Plain\"") });

    EXPECT_FALSE (schematicEditor->XdropOrPasteComponentToContainer (nullptr));
    const auto lines = errors();
    EXPECT_NE (std::find (lines.begin(), lines.end(), "XSchematicEditor::XdropOrPasteComponentToContainer: Null object or container"),
               lines.end());
}

TEST_F (SchematicEditing, the_control_logic_editor_places_without_device_rules)
{
    XControlSchematicEditor control (document.get());
    EXPECT_TRUE (control.XgetLibraryFlag());
    auto* object = XBaseObject::XcreateObject (kModuleId, document.get());
    auto* m = dynamic_cast<TestModule*> (object);
    ASSERT_NE (m, nullptr);
    m->XsetBounds (955, 695, 100, 80);    // the document is 1000 x 700
    ASSERT_TRUE (control.XdropOrPasteComponentToContainer (m));
    EXPECT_EQ (juce::Point<int> (m->XgetX(), m->XgetY()), juce::Point<int> (900, 620));
    EXPECT_TRUE (document->XgetChildren().contains (m));
    EXPECT_FALSE (control.XdropOrPasteComponentToContainer (nullptr));
    const auto lines = errors();
    EXPECT_NE (std::find (lines.begin(), lines.end(),
                          "XControlSchematicEditor::XdropOrPasteComponentToContainer: Null object or container"),
               lines.end());
}

namespace
{
    // The plainest control view.
    class ControlView : public XGUIControlComponent
    {
    public:
        using XGUIControlComponent::XGUIControlComponent;
    };
}

TEST_F (SchematicEditing, a_dragged_panel_control_becomes_a_bound_io_module)
{
    XControlSchematicEditor control (document.get());
    control.XsetEditable (true);
    control.XsetEditingFlag (true);

    struct Row { int min, max; bool bound; int expectedId; };
    const std::vector<Row> rows {
        { 0, 1, true, XControlSchematicEditor::XLOGIC_IO_MODULE },      // two values: on/off
        { -60, 12, true, XControlSchematicEditor::XNUMERIC_IO_MODULE },  // a level
        { 0, 1, false, 0 },                                              // no parameter: nothing
    };
    for (const auto& row : rows)
    {
        morixtest::fakes::FakeControl panelControl;
        if (row.bound)
        {
            std::unique_ptr<XDSPParameterID> id = std::make_unique<XDSPBernowParameterID>();
            id->XsetModuleName ("NOTALIB_");
            id->XsetModuleType (3);
            id->XsetParameterNumber (1);
            ASSERT_TRUE (panelControl.XaddDSPParameterID (id));
        }
        panelControl.XsetMin (row.min);
        panelControl.XsetMax (row.max);
        ControlView view (&panelControl);
        juce::Array<XGUIComponent*> dragged { &view };
        XDragAndDropData::Ptr data (new XDragAndDropData (XControlSchematicEditor::XDRAG_VIEWS));
        data->XsetObject (&dragged);
        const juce::DragAndDropTarget::SourceDetails details (juce::var (data.get()), &source, { 303, 207 });
        ASSERT_TRUE (control.isInterestedInDragSource (details));

        const int before = document->XgetChildren().size();
        control.itemDropped (details);
        if (! row.bound)
        {
            EXPECT_EQ (document->XgetChildren().size(), before);
            continue;
        }
        ASSERT_EQ (document->XgetChildren().size(), before + 1) << row.max;
        auto* module = dynamic_cast<XCTLModuleComponent*> (document->XgetChildren().getLast());
        ASSERT_NE (module, nullptr);
        EXPECT_EQ (module->XgetObjectID(), row.expectedId);
        EXPECT_EQ (module->XgetName(), "Device Element");
        EXPECT_EQ (juce::Point<int> (module->XgetX(), module->XgetY()), juce::Point<int> (300, 200));
        EXPECT_TRUE (module->XhasBinding()) << row.max;
    }
}
