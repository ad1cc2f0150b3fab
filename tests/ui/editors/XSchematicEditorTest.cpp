// The DSP schematic editor's placement rules, over module definitions served
// for the test: fixed architecture, processor and sampling-rate support,
// instance limits and modules that exclude each other; the grid; the
// control-logic schematic editor's placement.
#include "EditorFixture.h"
#include "controllogic/XCTLModuleComponent.h"
#include "devices/DorvanDSPDeviceTestSupport.h"
#include "devices/XDorvanDSPDevice.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPreset.h"
#include "project/XProjectPresetContainer.h"
#include "text/XLocalisedText.h"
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
    // These ids go into the definition text and come back as XgetObjectID, which is how modulesOf
    // counts instances. The excluding module names 20 as a literal in its attribute, so plain and
    // that literal have to change together.
    enum : int
    {
        plain = 20, otherProcessor = 28, no96k = 29, excluding = 24,
        limitedTotal2 = 22, limitedPerCore2 = 23, limitedBoth = 25, limitedNone = 26, rawData = 27,
    };

    // Builds one module definition. The attributes land inside the opening tag, the children after
    // the IO element, and nothing is escaped, so callers pass text that is already valid XML.
    std::string definition (int id, const std::string& name, const std::string& attributes, const std::string& children = {})
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" " + attributes
             + "><IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"/>" + children + "</DEFINITION>\n";
    }

    // Gives both processor elements the same limit, so the expected count doesn't depend on which
    // of the two is read.
    std::string perCore (int limit)
    {
        const auto a = "PER_CORE_LIMIT=\"" + std::to_string (limit) + "\"";
        return "<DSP_DORVAN_MIPS " + a + "/><DSP_HALVORIN_MIPS " + a + "/>";
    }

    // A device model without children. Its PROCESSOR value is the name the fixture hands to
    // XsetDeviceInfo, and the extra attributes are what sets the fixed model apart from the open
    // one.
    std::string deviceModel (int id, const std::string& name, const std::string& extra)
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name
             + "\" DESC=\"Test processor\" MANUFACTURER=\"Bernow\" PROCESSOR=\"PROC_A\" " + extra + "/>\n";
    }

    // A module whose parameter 1 is a raw data block (value type 4).
    const std::string rawDataModule = definition (rawData, "Blob", "",
        "<DSP_PARAMETER ID=\"1\" NAME=\"Block\" VT=\"4\" DEFAULT=\"0\" MODTYPE=\"3\" DUPLICATE_POLICY=\"CHANNEL\"/>");

    // Library name to definition text. The definitions are strung together one after the other in
    // a single string for each library.
    std::map<std::string, std::string> libraries()
    {
        std::string modules = rawDataModule;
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

    // A free-standing schematic of 1500 x 1000 with an editor on it and no device object: the
    // device is known to the editor just by the two names given to XsetDeviceInfo. Tests act
    // through drop and the request handlers, then compare the children of the schematic and the
    // recorded boxes.
    class SchematicEditing : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            // Each dialog is recorded as "title|message" and answered with 1 at once, so a test
            // can compare the exact texts and their order.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back ((r.title + "|" + r.message).toStdString());
                return 1;
            });
            schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr)));
            // A failed assertion here ends SetUp and GoogleTest skips the test body, so the tests
            // can use the schematic without a check of their own.
            ASSERT_NE (schematic, nullptr);
            schematic->XsetContainerSize (1500, 1000);
            schematicEditor = std::make_unique<XSchematicEditor> (schematic.get());
            schematicEditor->XsetEditable (true);
            schematicEditor->XsetEditingFlag (true);
            schematicEditor->XsetDeviceInfo ("TEST_OPEN", "PROC_A");
        }

        void TearDown() override
        {
            // The editor was built on the raw schematic pointer, so it goes first; the base
            // fixture is taken down last, after both objects are gone.
            schematicEditor.reset();
            schematic.reset();
            EditorFixture::TearDown();
        }

        // Null when the id is unknown or belongs to a definition of another class.
        XDSPModuleDefinition* moduleDefinition (int id) const
        {
            return dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::getInstance()->XgetDefinition (id));
        }

        // A library drop of the module kind at the position.
        void drop (int definitionId, juce::Point<int> at)
        {
            // The Ptr keeps the data alive for the whole call; the var made from it below holds a
            // reference of its own.
            XDragAndDropData::Ptr data (new XDragAndDropData (XSchematicEditor::XDRAG_DSP_MODULE));
            // The cast fixes which pointer is handed over: the one to the base class, not the one
            // to the derived definition.
            data->XsetObject (static_cast<XObjectDefinition*> (moduleDefinition (definitionId)));
            schematicEditor->itemDropped ({ juce::var (data.get()), &source, at });
        }

        // Works because a module created from a definition reports the definition's id as its
        // object id.
        int modulesOf (int definitionId) const
        {
            int n = 0;
            for (auto* child : schematic->XgetChildren())
                n += child != nullptr && child->XgetObjectID() == definitionId ? 1 : 0;
            return n;
        }

        // The last module in child order, passing over children of other classes. After an
        // accepted drop that is the new module; after a refused one it is still an older module,
        // or null in an empty schematic.
        XDSPModuleComponent* lastModule() const
        {
            XDSPModuleComponent* last = nullptr;
            for (auto* child : schematic->XgetChildren())
                if (auto* m = dynamic_cast<XDSPModuleComponent*> (child))
                    last = m;
            return last;
        }

        // The recorded form of an information box, for comparison with the entries of boxes.
        static std::string box (const std::string& message) { return "Application Information|" + message; }

        // Declared before the schematic and the editor, so the definitions are in place before
        // SetUp creates anything and are withdrawn after both members are destroyed.
        morixtest::fakes::ScopedDefinitions served { libraries() };
        std::unique_ptr<XSchematicContainer> schematic;
        std::unique_ptr<XSchematicEditor> schematicEditor;
        // Serves as the source component in the drag details.
        juce::Component source;
        // Boxes in the order they came. A test with several steps clears the list between them,
        // otherwise texts of an earlier step would be compared again.
        std::vector<std::string> boxes;
    };
}

TEST_F (SchematicEditing, a_dropped_module_lands_on_the_grid_and_one_sticking_out_is_pulled_in)
{
    // Checked first so that a definition that failed to load shows up here and not as a failed
    // drop.
    ASSERT_NE (moduleDefinition (plain), nullptr);
    drop (plain, { 1234, 507 });
    auto* module = lastModule();
    ASSERT_NE (module, nullptr);
    // The grid step is 10 and positions are cut down, not rounded to the nearest: 1234 gives 1230,
    // and 507 gives 500 where rounding would give 510.
    EXPECT_EQ (module->XgetX(), 1230);
    EXPECT_EQ (module->XgetY(), 500);
    EXPECT_EQ (module->XgetName(), "Plain");
    EXPECT_TRUE (boxes.empty());

    // Dropped where it would stick out on the right and at the bottom: pulled in, on the grid.
    const int width = schematic->XgetContainerWidth(), height = schematic->XgetContainerHeight();
    // With the size set in SetUp this is 1485, 997, off the grid on both axes, so the result shows
    // both the pull and the alignment.
    drop (plain, { width - 15, height - 3 });
    module = lastModule();
    ASSERT_NE (module, nullptr);
    EXPECT_LT (module->XgetX(), width - 15);
    EXPECT_LT (module->XgetY(), height - 3);
    EXPECT_EQ (module->XgetX() % 10, 0);
    EXPECT_EQ (module->XgetY() % 10, 0);

    // The dropped view ends up selected.
    auto* view = schematicEditor->XgetViewOfComponent (module->XgetComponentID());
    // The view is looked up by component id, then cast to the class the selection list holds.
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (schematicEditor->XgetSelectedComponents().contains (dynamic_cast<XGUISizableComponent*> (view)));
}

TEST_F (SchematicEditing, a_fixed_architecture_device_takes_no_module_and_gives_none_up)
{
    // Placed while the model is still open, so that the delete and copy steps below have a module
    // to work on.
    drop (plain, { 100, 100 });
    ASSERT_EQ (modulesOf (plain), 1);
    EXPECT_EQ (schematicEditor->XgetLibraryMode(), 2);    // an open model: the library offers DSP modules
    // The same editor switches over to the fixed model; the module already placed stays where it
    // is.
    schematicEditor->XsetDeviceInfo ("TEST_FIXED", "PROC_A");
    EXPECT_EQ (schematicEditor->XgetLibraryMode(), 0);
    const auto fixed = box ("This device is a fixed architecture device, you cannot add/delete modules into/from the design.");

    drop (plain, { 300, 100 });
    EXPECT_EQ (modulesOf (plain), 1);
    // Exactly one box: the refusal is told once and no second message follows it.
    EXPECT_EQ (boxes, std::vector<std::string> { fixed });

    // Delete, by the request and by the key.
    boxes.clear();
    auto* view = schematicEditor->XgetViewOfComponent (lastModule()->XgetComponentID());
    ASSERT_NE (view, nullptr);
    // Without a selection the delete requests would have nothing to refuse.
    schematicEditor->XguiComponentSelectRequestHandler (view);
    // Both ways of deleting are refused separately, which is why the same text is expected twice.
    schematicEditor->XguiDeleteSelectionRequestHandler();
    schematicEditor->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (modulesOf (plain), 1);
    EXPECT_EQ (boxes, (std::vector<std::string> { fixed, fixed }));

    // Paste: refused, and the paste says so.
    boxes.clear();
    // Copying takes nothing from the design, so the refusal shows up at the paste. The test looks
    // at the last box and leaves open whether others came before it.
    schematicEditor->XcopySelection();
    schematicEditor->XpasteCopyBuffer();
    EXPECT_EQ (modulesOf (plain), 1);
    // Calling back() on an empty vector is undefined, so this has to stop the test.
    ASSERT_FALSE (boxes.empty());
    EXPECT_EQ (boxes.back(), "Warning Detected.|Some components cannot be pasted into this container. Please try again.");
}

TEST_F (SchematicEditing, an_unsupported_processor_or_rate_is_told_and_the_module_still_placed)
{
    // The definition lists OTHER while the editor was given PROC_A. The module is placed all the
    // same but reports itself as not valid.
    drop (otherProcessor, { 100, 100 });
    EXPECT_EQ (modulesOf (otherProcessor), 1);
    EXPECT_FALSE (lastModule()->XisValid());
    drop (no96k, { 300, 100 });    // 48 kHz: supported
    // Index 1 is 96 kHz, the index the No96 definition excludes. The drop before this line ran at
    // the starting rate and adds no box, so two boxes are expected from three drops.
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
    // An index without a known rate comes back as its plain number.
    EXPECT_EQ (XSchematicEditor::XgetSamplingRateText (5), "5");
}

TEST_F (SchematicEditing, instance_limits_by_total_and_per_core_count)
{
    // The cores go to XsetDSPType; limit is the count of modules expected to fit.
    struct Row { int id; const char* name; int cores; int limit; };
    // With both limits given the smaller result wins: at 2 cores, 2 x 2 = 4 against a total of 3
    // gives 3, while at 1 core 1 x 2 = 2 is below 3 and gives 2. With one limit given, that one
    // decides alone.
    const std::vector<Row> rows {
        { limitedTotal2, "Lim", 2, 2 },        // M alone
        { limitedPerCore2, "LimCore", 2, 4 },  // cores x per core alone
        { limitedBoth, "LimBoth", 2, 3 },      // the smaller of 3 and 4
        { limitedBoth, "LimBoth", 1, 2 },      // the smaller of 3 and 2
        { limitedNone, "LimNone", 2, 0 },      // both 0: none at all
    };
    for (const auto& row : rows)
    {
        // Walks a copy of the child list, because removing a child changes the list itself. The
        // clearing matters for LimBoth, which has two rows: the 3 modules of the first would
        // already exceed the limit of 2 in the second.
        for (auto* child : juce::Array<XBaseObject*> (schematic->XgetChildren()))
            if (child != nullptr && child->XgetObjectID() == row.id)
                schematic->XremoveChildByCompID (child->XgetComponentID());
        schematic->XsetDSPType (1, row.cores);
        boxes.clear();
        // One drop more than fits, so the last is refused and exactly one box appears. For a limit
        // of 0 the single drop is the refused one. The step of 120 keeps the largest run, five
        // drops up to x = 490, well inside the schematic.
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
    // Excl is already there, yet this drop goes through without a box: the exclusion is written in
    // the definition of Excl, not in that of Plain.
    drop (plain, { 300, 100 });
    // Now a Plain exists, so this second Excl is refused and the count stays at 1.
    drop (excluding, { 500, 100 });
    EXPECT_EQ (modulesOf (excluding), 1);
    EXPECT_EQ (boxes, std::vector<std::string> { box ("DSP module type \"Excl\" cannot co-exists with module type \"Plain\"") });

    // A null object is no crash and no dialog: the call returns false and writes an error line.
    EXPECT_FALSE (schematicEditor->XdropOrPasteComponentToContainer (nullptr));
    const auto lines = errors();
    // Searches the log for the line instead of comparing all of it, so other entries don't matter.
    EXPECT_NE (std::find (lines.begin(), lines.end(), "XSchematicEditor::XdropOrPasteComponentToContainer: Null object or container"),
               lines.end());
}

TEST_F (SchematicEditing, the_control_logic_editor_places_without_device_rules)
{
    // This editor works on the document of the base fixture, not on the DSP schematic made in
    // SetUp.
    XControlSchematicEditor control (document.get());
    EXPECT_TRUE (control.XgetLibraryFlag());
    EXPECT_EQ (control.XgetLibraryMode(), 3);    // the library offers control-logic modules
    auto* object = XBaseObject::XcreateObject (kModuleId, document.get());
    auto* m = dynamic_cast<TestModule*> (object);
    ASSERT_NE (m, nullptr);
    // Sticks out on both axes: 955 + 100 is past 1000 and 695 + 80 is past 700. Pulled in, the
    // module ends at the edges, at 1000 - 100 = 900 and 700 - 80 = 620, both already on the grid.
    m->XsetBounds (955, 695, 100, 80);    // the document is 1000 x 700
    ASSERT_TRUE (control.XdropOrPasteComponentToContainer (m));
    EXPECT_EQ (juce::Point<int> (m->XgetX(), m->XgetY()), juce::Point<int> (900, 620));
    // The document holds the very object that was passed in, not a copy.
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
    // One editor and one document serve all rows, so the modules pile up and each row compares
    // with the count taken just before its drop.
    XControlSchematicEditor control (document.get());
    control.XsetEditable (true);
    control.XsetEditingFlag (true);

    // The range, whether the control has a parameter, the module name in that parameter, and the
    // id of the IO module that should come out.
    struct Row { int min, max; bool bound; const char* module; int expectedId; };
    // NOTALIB_ is not among the modules served here, so for it the range alone decides: 0 to 1
    // gives the logic module, -60 to 12 the numeric one. For Blob the value type comes before the
    // range.
    const std::vector<Row> rows {
        { 0, 1, true, "NOTALIB_", XControlSchematicEditor::XLOGIC_IO_MODULE },      // two values: on/off
        { -60, 12, true, "NOTALIB_", XControlSchematicEditor::XNUMERIC_IO_MODULE },  // a level
        { 0, 1, true, "Blob", XControlSchematicEditor::XBINARY_IO_MODULE },         // a raw data block, even on/off
        { -60, 12, true, "Blob", XControlSchematicEditor::XBINARY_IO_MODULE },
        { 0, 1, false, "", 0 },                                                     // no parameter: nothing
    };
    for (const auto& row : rows)
    {
        morixtest::fakes::FakeControl panelControl;
        if (row.bound)
        {
            std::unique_ptr<XDSPParameterID> id = std::make_unique<XDSPBernowParameterID>();
            id->XsetModuleName (row.module);
            // Type 3 and number 1 are the MODTYPE and ID under which the Blob parameter is
            // declared; with other values the raw data block would not be found.
            id->XsetModuleType (3);
            id->XsetParameterNumber (1);
            ASSERT_TRUE (panelControl.XaddDSPParameterID (id));
        }
        panelControl.XsetMin (row.min);
        panelControl.XsetMax (row.max);
        if (row.bound)
        {
            // The cached definition is filled in on request, so this has to come after the
            // parameter is added and before the drop.
            panelControl.XupdateDSPParameterCache();
            auto* cached = panelControl.XgetDefinitionCache();
            // Confirms the premise of the row before the drop: value type 4 is found exactly where
            // a binary module is expected.
            EXPECT_EQ (cached != nullptr && cached->XgetValueType() == 4, row.expectedId == XControlSchematicEditor::XBINARY_IO_MODULE)
                << row.module;
        }
        // Made after the control it shows, and so destroyed before it at the end of each round.
        ControlView view (&panelControl);
        juce::Array<XGUIComponent*> dragged { &view };
        XDragAndDropData::Ptr data (new XDragAndDropData (XControlSchematicEditor::XDRAG_VIEWS));
        // Hands over the address of a local array, so the array has to live until itemDropped
        // returns.
        data->XsetObject (&dragged);
        const juce::DragAndDropTarget::SourceDetails details (juce::var (data.get()), &source, { 303, 207 });
        // Holds for the row without a parameter too: the drag is accepted as such and the drop
        // then adds nothing.
        ASSERT_TRUE (control.isInterestedInDragSource (details));

        const int before = document->XgetChildren().size();
        control.itemDropped (details);
        if (! row.bound)
        {
            EXPECT_EQ (document->XgetChildren().size(), before);
            continue;
        }
        // Has to stop the test on failure, since the last child would otherwise be the module of
        // an earlier row.
        ASSERT_EQ (document->XgetChildren().size(), before + 1) << row.max;
        auto* module = dynamic_cast<XCTLModuleComponent*> (document->XgetChildren().getLast());
        ASSERT_NE (module, nullptr);
        EXPECT_EQ (module->XgetObjectID(), row.expectedId) << row.module << " " << row.max;
        EXPECT_EQ (module->XgetName(), "Device Element");
        // 303, 207 is cut down to the grid as in the DSP editor. Each row lands on the same spot,
        // and a module already there doesn't hinder the next.
        EXPECT_EQ (juce::Point<int> (module->XgetX(), module->XgetY()), juce::Point<int> (300, 200));
        // The new module must carry the binding to the parameter; the right kind of module alone
        // is not enough.
        EXPECT_TRUE (module->XhasBinding()) << row.max;
    }
}

// --- the schematic of a main-family DSP device -------------------------------------------------------------

namespace
{
    // A Dante card bound to each rate, at most 4 analog inputs.
    constexpr int cardModel = 701030;
    // The card ids the device is expected to report at 48 kHz and at 96 kHz.
    constexpr int dante48k = 600122, dante96k = 600123;
    constexpr int notAt96k = 33;    // a plain module id the embedded library leaves free

    // Takes the shared device libraries and appends to them, so their own models stay available
    // next to the card model. The DEFAULT_TYPE attribute lists two card types, one for each rate.
    std::map<std::string, std::string> deviceLibraries()
    {
        auto result = dorvandsptest::libraries();
        result["BernowDorvanDeviceComponentConf_xml"]
            += dorvandsptest::testModel (cardModel, "CHILD=\"Dorvan569_Schematic.xml\" DANTE_DEFAULT_TYPE=\"CARD_DANTE16x16_48K"
                                                    " CARD_DANTE16x16_96K\" MAX_ANALOG_IN=\"4\"");
        result["BernowDSPComponentConf_xml"] += definition (notAt96k, "Not96", "EXCLUDED_SAMPLING_RATE=\"1\"");
        return result;
    }

    // The schematic sits inside a device and the device inside a project, so rules that reach up
    // to cards or project presets can act. SetUp makes just the project; a test calls makeDevice
    // first, because addModule and the editor depend on what it sets.
    class DeviceSchematicEditing : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back ((r.title + "|" + r.message).toStdString());
                // Answers are used up from the front, one for each box. When none are left the
                // answer is 1, so a test lists them just when it needs another reply or wants to
                // spell them out.
                const int answer = answers.empty() ? 1 : answers.front();
                if (! answers.empty())
                    answers.erase (answers.begin());
                return answer;
            });
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
        }

        void TearDown() override
        {
            // The editor works on a schematic that belongs to the project, so it has to go before
            // the project does.
            schematicEditor.reset();
            project.reset();
            EditorFixture::TearDown();
        }

        // A device of the model in the project, one DSP schematic in it at 48 kHz, its editor.
        void makeDevice (int model)
        {
            // Creating with a parent and adding as a child are two steps here, and the same goes
            // for the schematic and the modules.
            device = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (model, project.get()));
            ASSERT_NE (device, nullptr);
            project->XaddChild (device);
            schematic = dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, device));
            ASSERT_NE (schematic, nullptr);
            device->XaddChild (schematic);
            schematic->XsetDSPType (1, 2);
            schematic->XsetContainerSize (1500, 1000);
            schematicEditor = std::make_unique<XSchematicEditor> (schematic);
            schematicEditor->XsetEditable (true);
            schematicEditor->XsetEditingFlag (true);
            // Takes the model name from the created device, so the editor and the device can't
            // disagree about the model.
            schematicEditor->XsetDeviceInfo (device->XgetDefinitionName(), "DORVAN_569_WIDE");
        }

        // Puts a module straight into the schematic, past the editor: no placement rule, no box
        // and no naming of presets. A wrong id records a failure and returns null, which callers
        // check before use.
        XDSPModuleComponent* addModule (int definitionId)
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (definitionId, schematic));
            EXPECT_NE (module, nullptr) << definitionId;
            if (module != nullptr)
                schematic->XaddChild (module);
            return module;
        }

        // Expected texts are fetched by message id, so the tests don't repeat the wording.
        static std::string text (int messageId) { return XgetMessageText (messageId).toStdString(); }

        morixtest::fakes::ScopedDefinitions served { deviceLibraries() };
        std::unique_ptr<XProjectContainer> project;
        // Plain pointers into the project's tree: both are set by makeDevice and no longer valid
        // once the project is reset.
        XDorvanDSPDevice* device = nullptr;
        XSchematicContainer* schematic = nullptr;
        std::unique_ptr<XSchematicEditor> schematicEditor;
        juce::Component source;
        std::vector<std::string> boxes;
        std::vector<int> answers;
    };
}

TEST_F (DeviceSchematicEditing, an_add_names_the_presets_the_device_holds)
{
    makeDevice (dorvandsptest::byRate);
    auto* holder = addModule (notAt96k);
    ASSERT_NE (holder, nullptr);
    // The slot exists on the module but has no name in the project yet, since addModule went past
    // the editor. The assertion on slot 5 below pins that down.
    holder->xcreateEmptyPreset (5);
    auto* presets = project->XgetPresetContainer();
    ASSERT_NE (presets, nullptr);
    ASSERT_EQ (presets->XgetPresetByID (5), nullptr);

    XDragAndDropData::Ptr data (new XDragAndDropData (XSchematicEditor::XDRAG_DSP_MODULE));
    data->XsetObject (XDefinitionLibraryManager::getInstance()->XgetDefinition (notAt96k));
    schematicEditor->itemDropped ({ juce::var (data.get()), &source, { 300, 300 } });

    // One module from addModule and one from the drop.
    ASSERT_EQ (schematic->XgetChildren().size(), 2);
    ASSERT_NE (presets->XgetPresetByID (5), nullptr);
    // Names count from 1 and slots from 0, so slot 5 becomes "Preset 6".
    EXPECT_EQ (presets->XgetPresetName (5), "Preset 6");
    // No module holds slot 4, so no name may be made up for it.
    EXPECT_EQ (presets->XgetPresetByID (4), nullptr);
}

TEST_F (DeviceSchematicEditing, a_paste_names_the_presets_of_each_module_as_it_comes)
{
    makeDevice (dorvandsptest::byRate);
    auto* first = addModule (notAt96k);
    auto* second = addModule (notAt96k);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    first->XsetPosition (100, 100);
    second->XsetPosition (400, 100);
    // The first module gets the higher slot on purpose: a list sorted by slot would give 3, 7,
    // while paste order gives 7, 3.
    first->xcreateEmptyPreset (7);
    second->xcreateEmptyPreset (3);
    // The modules were added past the editor, so their views have to be made before they can be
    // selected.
    schematicEditor->XinstantiateContainerGUIComponent();
    schematicEditor->XguiComponentSelectRequestHandler (schematicEditor->XgetViewOfComponent (first->XgetComponentID()));
    // Adds to the selection, where the plain select request above started it.
    schematicEditor->XguiComponentMultipleSelectRequestHandler (schematicEditor->XgetViewOfComponent (second->XgetComponentID()));
    // Cut: the device holds neither slot when the copies come back.
    schematicEditor->XcopySelection();
    schematicEditor->XdeleteSelection();
    // The copies have to outlast the deletion of their originals.
    ASSERT_EQ (XBaseEditor::XgetCopyBufferSize(), 2);
    ASSERT_FALSE (device->XhasPreset (7) || device->XhasPreset (3));
    auto* presets = project->XgetPresetContainer();
    ASSERT_NE (presets, nullptr);
    // Entries from here on are the ones the paste added.
    const int before = presets->XgetChildren().size();

    schematicEditor->XpasteCopyBuffer();

    // The first copy's slot is named before the second copy comes: the list
    // keeps that order, and so does the saved project.
    std::vector<std::pair<int, std::string>> added;
    for (int i = before; i < presets->XgetChildren().size(); ++i)
        if (auto* preset = dynamic_cast<XProjectPreset*> (presets->XgetChildren()[i]))
            added.emplace_back (preset->XgetPresetID(), preset->XgetName().toStdString());
    EXPECT_EQ (added, (std::vector<std::pair<int, std::string>> { { 7, "Preset 8" }, { 3, "Preset 4" } }));
    // The message part runs just on failure, when the list has a front element to show.
    EXPECT_TRUE (boxes.empty()) << boxes.front();
    // The copy buffer is reached through the class and not through one editor, so it would carry
    // over into the next test.
    XBaseEditor::XclearCopyBuffer();
}

// A chain A -> B -> C of Gain modules with B and C copied and pasted: the
// copy of B is fed by nothing (A stayed behind), the copy of C by the copy
// of B, and the schematic with the copies still compiles.
TEST_F (DeviceSchematicEditing, a_pasted_part_of_a_chain_starts_free_and_compiles)
{
    makeDevice (dorvandsptest::byRate);
    XDSPModuleComponent* chain[3] {};
    constexpr int gain = 5;     // the shipped library's Gain module
    for (int i = 0; i < 3; ++i)
    {
        chain[i] = addModule (gain);
        ASSERT_NE (chain[i], nullptr);
        chain[i]->XsetNumberOfInputs (2);
        chain[i]->XsetPosition (100 + 200 * i, 100);
        // Link point 0 is used on both sides below, so each module needs at least one input and
        // one output.
        ASSERT_GE (chain[i]->XgetNumberOfInputs(), 1);
        ASSERT_GE (chain[i]->XgetNumberOfOutputs(), 1);
    }
    // Arguments are the source id and output, then the target id and input. The loop makes two
    // links, from A to B and from B to C.
    for (int i = 0; i < 2; ++i)
        ASSERT_NE (chain[i]->XgetOutputPoint (0)->XcreateNewOutputLink (chain[i]->XgetComponentID(), 0,
                                                                       chain[i + 1]->XgetComponentID(), 0), nullptr);
    schematicEditor->XinstantiateContainerGUIComponent();
    schematicEditor->XguiComponentSelectRequestHandler (schematicEditor->XgetViewOfComponent (chain[1]->XgetComponentID()));
    schematicEditor->XguiComponentMultipleSelectRequestHandler (schematicEditor->XgetViewOfComponent (chain[2]->XgetComponentID()));
    schematicEditor->XcopySelection();
    ASSERT_EQ (XBaseEditor::XgetCopyBufferSize(), 2);
    schematicEditor->XpasteCopyBuffer();
    // Emptied before the assertions below, which can end the test early.
    XBaseEditor::XclearCopyBuffer();
    EXPECT_TRUE (boxes.empty()) << boxes.front();

    const auto& children = schematic->XgetChildren();
    // Three originals and two copies; the copies are looked up from the end of the list.
    ASSERT_GE (children.size(), 5);
    auto* pastedB = dynamic_cast<XDSPModuleComponent*> (children[children.size() - 2]);
    auto* pastedC = dynamic_cast<XDSPModuleComponent*> (children[children.size() - 1]);
    ASSERT_TRUE (pastedB != nullptr && pastedC != nullptr);
    // Had the paste added just one module, the second to last child would be the original C.
    ASSERT_NE (pastedB, chain[2]);
    EXPECT_FALSE (pastedB->XgetInputPoint (0)->XisConnected());
    EXPECT_EQ (pastedB->XgetInputPoint (0)->XgetInputLink(), nullptr);
    ASSERT_NE (pastedC->XgetInputPoint (0)->XgetInputLink(), nullptr);
    EXPECT_TRUE (pastedC->XgetInputPoint (0)->XisConnected());
    // The link must start at the copied B. If it still named the id of the original, the copies
    // would hang on the old chain.
    EXPECT_EQ (pastedC->XgetInputPoint (0)->XgetInputLink()->XgetSourceID(), pastedB->XgetComponentID());
    EXPECT_TRUE (chain[1]->XgetInputPoint (0)->XisConnected());     // the original keeps its link

    int code = 0;
    juce::String text;
    // The call gets a code and a text to fill in; the text is shown if the estimate fails.
    EXPECT_TRUE (schematic->XestimateResource (device, code, text)) << text;
    // With no input link the copy of B counts as a start and gets 1; the copy of C comes one step
    // later and gets 2. A leftover link to A would show up here as a higher count.
    EXPECT_EQ (pastedB->XgetModuleHopCount(), 1);
    EXPECT_EQ (pastedC->XgetModuleHopCount(), 2);
}

TEST_F (DeviceSchematicEditing, a_rate_its_cards_refuse_asks_first)
{
    makeDevice (cardModel);
    ASSERT_NE (addModule (notAt96k), nullptr);
    ASSERT_EQ (device->XgetDanteCardID(), dante48k);
    const auto question = text (429) + text (384);    // the device's own text: its Dante card is bound to the rate
    // Drops the title and the bar. Without a bar find returns npos, npos + 1 wraps to 0, and the
    // whole text is kept.
    const auto message = [] (const std::string& box) { return box.substr (box.find ('|') + 1); };

    // Cancel: nothing changes.
    answers = { 0 };
    // The row counts its choices from 1 while the rate index counts from 0: choice 2 is index 1,
    // 96 kHz.
    EXPECT_FALSE (schematicEditor->XsetPropertyValue (XSchematicEditor::XSAMPLING_RATE_ROW, 2));
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (message (boxes[0]), question);
    EXPECT_EQ (schematic->XgetSamplingRateIndex(), 0);
    EXPECT_EQ (device->XgetDanteCardID(), dante48k);

    // Yes: the cards follow the rate, the rate is set, the module the rate leaves out is listed.
    boxes.clear();
    // Two replies for two boxes: the question about the cards, then the list of modules the new
    // rate leaves out.
    answers = { 1, 1 };
    EXPECT_TRUE (schematicEditor->XsetPropertyValue (XSchematicEditor::XSAMPLING_RATE_ROW, 2));
    EXPECT_EQ (schematic->XgetSamplingRateIndex(), 1);
    EXPECT_EQ (device->XgetDanteCardID(), dante96k);
    EXPECT_EQ (message (boxes[0]), question);
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[1].substr (0, boxes[1].find ('|')), "Warning Detected.");
    EXPECT_NE (boxes[1].find ("Not96"), std::string::npos) << boxes[1];

    // Back to 48 kHz: asked again, the 48 kHz card back, and no module to list.
    boxes.clear();
    answers = { 1, 1 };
    EXPECT_TRUE (schematicEditor->XsetPropertyValue (XSchematicEditor::XSAMPLING_RATE_ROW, 1));
    EXPECT_EQ (device->XgetDanteCardID(), dante48k);
    // Not96 excludes index 1 alone, so at 48 kHz there is nothing to list and the second reply
    // stays unused.
    EXPECT_EQ (boxes.size(), 1u);
}

TEST_F (DeviceSchematicEditing, a_slot_card_over_the_analog_limit_is_refused)
{
    makeDevice (cardModel);
    auto* definition = device->XgetCardBasedDefinition();
    ASSERT_NE (definition, nullptr);
    const auto& names = definition->XgetSlotCardNames (0, 0);
    const auto& texts = definition->XgetSlotCardTexts (0, 0);
    // Names and texts run in parallel: the index of the name picks the text the property row
    // expects. A missing name gives -1 and an empty string, which the assertions below catch.
    const auto textOf = [&] (const char* name) {
        const int i = names.indexOf (name);
        return i >= 0 && i < texts.size() ? texts[i] : juce::String();
    };
    const auto analogIn8 = textOf ("CARD_AI8"), analogOut8 = textOf ("CARD_AO8");
    ASSERT_TRUE (analogIn8.isNotEmpty());
    ASSERT_TRUE (analogOut8.isNotEmpty());

    struct Row { int slot; juce::String choice; bool taken; };
    // The model has 16 slots: rows 114 to 129.
    for (const auto& row : std::vector<Row> { { 0, analogIn8, false }, { 3, analogIn8, false }, { 15, analogIn8, false },
                                              { 0, analogOut8, true }, { 15, analogOut8, true } })
    {
        boxes.clear();
        const int before = device->XgetSlotCardID (row.slot);
        EXPECT_EQ (schematicEditor->XsetPropertyValue (XSchematicEditor::XFIRST_CARD_SLOT_ROW + row.slot, row.choice), row.taken)
            << row.slot << " " << row.choice;
        if (row.taken)
        {
            EXPECT_TRUE (boxes.empty());
            EXPECT_EQ (device->XgetSlotCardDefinitionName (row.slot), "CARD_AO8");
        }
        else
        {
            // The warning puts the model's limit, 4, between two message texts.
            EXPECT_EQ (boxes, std::vector<std::string> { "Warning Detected.|" + text (412) + "4" + text (414) });
            // A refusal leaves the slot with the card it had before.
            EXPECT_EQ (device->XgetSlotCardID (row.slot), before);
        }
    }
}
