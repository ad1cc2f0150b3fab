// The editor's requests for devices and cards (sub-containers, device-level
// and pre-amplifier panels), what a copy leaves behind, and the lines the
// view creation and the paste write when the design does not fit them.
#include "EditorFixture.h"
#include "devices/DorvanDSPDeviceTestSupport.h"
#include "core/util/XUtility.h"
#include "devices/XCorvindaleDSPDevice.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanDraskIODevice.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"
#include "panels/XCANControllerContainer.h"
#include "project/XProjectContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "records/XUniqueName.h"

using namespace editortest;

namespace
{
    // Message boxes are recorded here instead of shown, so a test can check the exact wording of a
    // box or prove that none came up.
    class EditorRequests : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            // The base set-up runs first, so nothing it does can replace the responder installed
            // after it.
            EditorFixture::SetUp();
            answerBoxes();
        }
        void answerBoxes()
        {
            // The lambda keeps the fixture's raw this pointer and is valid only while the fixture
            // lives. Each box becomes one entry, title and message joined by a bar, as in "Warning
            // Detected.|Error reconstructing...", and gets the same answer, 1.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back ((r.title + "|" + r.message).toStdString());
                return 1;
            });
        }
        std::vector<std::string> boxes;
    };

    // The public field stands behind the virtual getter, so a test can change the title between
    // two requests without touching any device data.
    class TitledIOUnit : public XDorvanDraskIODevice
    {
    public:
        juce::String XgetParameterPanelTitle() const override { return title; }
        juce::String title;
    };

    // The title of the Corvindale device is read from this child schematic, not from the device
    // itself, which is why the override sits on a container.
    class TitledSchematic : public XSchematicContainer
    {
    public:
        juce::String XgetDeviceParameterTitle() const override { return title; }
        juce::String title;
    };

    // A component without position or size.
    class PlainComponent : public XComponent
    {
    };

    // Creates an object without a parent and hands it to the caller as the requested type. The
    // result is null when the id yields another type, so check it before use.
    template <class T>
    std::unique_ptr<T> made (int objectId)
    {
        auto* object = XBaseObject::XcreateObject (objectId, nullptr);
        auto* typed = dynamic_cast<T*> (object);
        // On a failed cast the returned pointer would be null and the object lost, so it is
        // deleted here. If the factory itself gave null, the delete does nothing.
        if (typed == nullptr)
            delete object;
        return std::unique_ptr<T> (typed);
    }
}

TEST_F (EditorRequests, a_processor_tile_opens_the_projects_scheduler_and_controller_and_its_can_bus)
{
    // Declared before the project and the processors, so it is in place when they are created and
    // is destroyed after them.
    morixtest::fakes::ScopedDefinitions models { dorvandsptest::libraries() };
    open (false);
    // A processor as the library makes it: made over the project and added to it.
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    ASSERT_NE (project, nullptr);
    auto* dsp = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (dorvandsptest::dorvan569, project.get()));
    ASSERT_NE (dsp, nullptr);
    project->XaddChild (dsp);
    ASSERT_NE (project->XgetScheduleContainer(), nullptr);
    ASSERT_NE (project->XgetControlSchematic(), nullptr);
    ASSERT_NE (dsp->XgetCANController(), nullptr);
    // The id is given at run time, so it is read back and built into the expected text below.
    const auto id = dsp->XgetComponentID();

    // Four requests lead to three calls: kind 1 gives the schedule container, 2 the control
    // schematic, 5 the processor's CAN controller, and 0 gives nothing.
    for (int kind : { 1, 2, 5, 0 })
        editor->XguiComponentEditContainerRequestHandler (dsp, kind);
    EXPECT_EQ (editorListener.calls, (std::vector<std::string> { "editContainer 65535 0 0", "editContainer 65534 0 1",
                                                                 "editContainer " + std::to_string (id) + " 1 0" }));
    // Compares pointers, so the listener must receive the very containers the project and the
    // processor hold, in the order of the requests.
    EXPECT_EQ (editorListener.containers,
               (std::vector<XBaseContainer*> { project->XgetScheduleContainer(), project->XgetControlSchematic(),
                                               dsp->XgetCANController() }));

    // Outside a project there is nothing to open; a control device has none of them.
    std::unique_ptr<XDorvanDSPDevice> alone (dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (dorvandsptest::dorvan569, nullptr)));
    ASSERT_NE (alone, nullptr);
    auto control = made<XDorvanControlDevice> (701012);
    ASSERT_NE (control, nullptr);
    // The three calls recorded above would otherwise make the final check for an empty list fail.
    editorListener.calls.clear();
    // Only the two kinds served by the project are asked for here. The CAN controller is reached
    // through the processor, so kind 5 does not depend on a project.
    for (int kind : { 1, 2 })
        editor->XguiComponentEditContainerRequestHandler (alone.get(), kind);
    for (int kind : { 1, 2, 5 })
        editor->XguiComponentEditContainerRequestHandler (control.get(), kind);
    EXPECT_TRUE (editorListener.calls.empty());
}

TEST_F (EditorRequests, a_device_level_panel_opens_under_the_title_its_device_gives)
{
    open (false);
    TitledIOUnit unit;
    unit.XsetComponentID (11);
    XCorvindaleDSPDevice corvindale;
    corvindale.XsetComponentID (12);
    auto* schematic = new TitledSchematic();
    corvindale.XaddChild (schematic);

    struct Row { const char* unitTitle; const char* schematicTitle; std::vector<std::string> expected; };
    // Both devices are opened for every row, and one with an empty title must stay silent. With
    // "Wall IO" and an empty schematic title, only device 11 makes a request.
    const std::vector<Row> rows {
        { "", "", {} },    // no title: no request, and no container editor either
        { "Wall IO", "", { "editSimple 11 Wall IO" } },
        { "", "Corvindale", { "editSimple 12 Corvindale" } },
    };
    for (const auto& row : rows)
    {
        unit.title = row.unitTitle;
        schematic->title = row.schematicTitle;
        editorListener.calls.clear();
        // The views are made anew for each row and go at its end, before the devices they point
        // to.
        TestModuleView unitView (&unit);
        TestModuleView corvindaleView (&corvindale);
        editor->XguiComponentOpenRequestHandler (&unitView);
        editor->XguiComponentOpenRequestHandler (&corvindaleView);
        EXPECT_EQ (editorListener.calls, row.expected) << row.unitTitle << "/" << row.schematicTitle;
        EXPECT_TRUE (boxes.empty());
    }
}

TEST_F (EditorRequests, a_card_opens_its_pre_amplifier_panel_once_its_three_blocks_are_there)
{
    open (false);
    auto card = made<XDSPPhysicalIOCardComponent> (65526);
    auto hardware = made<XCompilableComponent> (1);
    auto system = made<XCompilableComponent> (1);
    auto cpu = made<XCompilableComponent> (1);
    ASSERT_NE (card, nullptr);
    ASSERT_NE (hardware, nullptr);
    card->XsetComponentID (21);
    card->XsetName ("Analog Audio Card S3");

    // One view serves both requests, so the panel must be chosen from the card's links at the
    // moment of opening, not when the view is made.
    TestModuleView view (card.get());
    // Two of three: the card is edited as the DSP module it also is.
    card->XsetLinkedComponents (hardware.get(), system.get(), nullptr);
    editor->XguiComponentOpenRequestHandler (&view);
    card->XsetLinkedComponents (hardware.get(), system.get(), cpu.get());
    editor->XguiComponentOpenRequestHandler (&view);
    // The first entry comes from the open with a null third block, the second from the open with
    // all three, which also carries the card's name as title.
    EXPECT_EQ (editorListener.calls, (std::vector<std::string> { "editDSP 21", "editMicPre 21 Analog Audio Card S3" }));
    // Three entries in all: the DSP request before it passed no blocks on.
    EXPECT_EQ (editorListener.blocks, (std::vector<XComponent*> { hardware.get(), system.get(), cpu.get() }));
}

TEST_F (EditorRequests, a_copied_dsp_module_leaves_its_3rd_party_controls_with_the_original)
{
    // A document that takes every kind of component.
    struct AnyDocument : XUndoableContainer
    {
        bool XacceptsObjectKind (int) override { return true; }
    } any;
    any.XsetContainerSize (1000, 700);
    auto* dsp = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (1, &any));
    ASSERT_NE (dsp, nullptr);
    dsp->XsetBounds (100, 100, 100, 80);
    any.XaddChild (dsp);
    XUniqueName registry;
    int count = 0;
    dsp->XcreateThirdPartyList();
    // Asserted because the later checks that the copy lacks this control would prove nothing if it
    // had never been added.
    ASSERT_TRUE (dsp->XaddThirdPartyControl (0x00010203, "Zone 1 Gain", registry, count));
    {
        // The inner block ends the editor while its document still exists and before the copy
        // buffer is cleared.
        TestEditor anyEditor (&any);
        anyEditor.XsetEditable (true);
        anyEditor.XsetEditingFlag (true);
        anyEditor.XinstantiateContainerGUIComponent();
        auto* view = anyEditor.XgetViewOfComponent (dsp->XgetComponentID());
        ASSERT_NE (view, nullptr);
        anyEditor.XguiComponentSelectRequestHandler (view);
        anyEditor.XcopySelection();

        ASSERT_EQ (XBaseEditor::XgetCopyBufferSize(), 1);
        auto* copy = dynamic_cast<XDSPModuleComponent*> (XBaseEditor::XgetCopyBuffer().getFirst());
        ASSERT_NE (copy, nullptr);
        // The copy has no list at all, not merely an empty one.
        EXPECT_EQ (copy->XgetThirdPartyList(), nullptr);
        EXPECT_TRUE (dsp->XhasThirdPartyControl (0x00010203));

        anyEditor.XpasteCopyBuffer();
        XDSPModuleComponent* pasted = nullptr;
        // One object was copied, so the only child other than the original is the pasted one.
        for (auto* child : any.XgetChildren())
            if (child != dsp)
                pasted = dynamic_cast<XDSPModuleComponent*> (child);
        ASSERT_NE (pasted, nullptr);
        EXPECT_FALSE (pasted->XhasThirdPartyControl (0x00010203));
        EXPECT_EQ (pasted->XgetThirdPartyList(), nullptr);
        EXPECT_TRUE (boxes.empty());
    }
    // The buffer is static and outlives the editor, so the copy would otherwise still be there for
    // the next test.
    XBaseEditor::XclearCopyBuffer();
}

TEST_F (EditorRequests, a_paste_whose_links_cannot_all_be_made_again_says_so)
{
    auto& a = module (100, 100);
    auto& b = module (300, 100);
    link (a, 0, b, 1);
    open (false);
    editor->XguiComponentSelectRequestHandler (viewOf (a));
    // Adds b to the selection instead of replacing a, so both modules and the link between them
    // are copied.
    editor->XguiComponentMultipleSelectRequestHandler (viewOf (b));
    editor->XcopySelection();
    ASSERT_EQ (XBaseEditor::XgetCopyBufferSize(), 2);
    // The buffered link now ends at an input b does not have: it cannot be made again.
    auto* copyOfA = dynamic_cast<TestModule*> (XBaseEditor::XgetCopyBuffer()[0]);
    ASSERT_NE (copyOfA, nullptr);
    // Only a has an outgoing link, so finding one here also confirms that buffer entry 0 is the
    // copy of a.
    ASSERT_EQ (copyOfA->XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
    // The index goes from 1 to 7 in the buffered copy only.
    copyOfA->XgetOutputPoint (0)->XgetOutputLinks().getFirst()->XsetDestinationIndex (7);

    editor->XpasteCopyBuffer();
    // Two originals and two pasted modules: the failed link does not stop the modules from being
    // added.
    EXPECT_EQ (document->XgetChildren().size(), 4);
    EXPECT_EQ (boxes, std::vector<std::string> { "Warning Detected.|Error reconstructing some of the links of pasted objects." });
    EXPECT_EQ (editor->XgetSelectedComponents().size(), 2);
}

TEST_F (EditorRequests, a_child_with_a_view_but_no_size_writes_the_null_model_line)
{
    auto& sized = module (100, 100);
    // A plain component carrying the module's view id: its view finds no size in it.
    auto* plain = new PlainComponent();
    // The borrowed id gets the plain component a view of the module's kind, although it has no
    // bounds to give that view.
    plain->XsetViewTypeID (sized.XgetViewTypeID());
    document->XaddChild (plain);
    plain->XsetDisplayOrder (1);
    open (false);
    // Read after opening, because the line is written while the views are created.
    const auto lines = errors();
    // Searches for the one line, so other messages may stand beside it.
    EXPECT_NE (std::find (lines.begin(), lines.end(), "XGUIComponent->XobtainSizePositionFromDataModel : Null data model"),
               lines.end());
    // The child without a size does not keep its sibling from getting a view.
    EXPECT_NE (viewOf (sized), nullptr);
}
