// The editor panel's parameter and device control panels: opening, the
// failures, the remove order, the control activity under hidden panels,
// the device resource button and the mic/line pre page.
#include "EditorPanelFixture.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XComponentEditingAttributes.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "project/XContainerEditingAttributes.h"
#include "support/fakes/FakeCompilableModules.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"

using namespace editorpaneltest;
using morixtest::fakes::FakeCompilableModule;
using morixtest::fakes::ScopedDefinitions;
using Rect = juce::Rectangle<int>;

namespace
{
    // Records the editor's requests the panel passes on to the editor's listeners.
    struct Requests : editortest::RecordingEditorListener
    {
        std::vector<XComponent*> resource;
        void XeditDeviceResourceRequest (juce::uint16 id, XComponent* a, XComponent* b) override
        {
            note ("resource", id);
            resource = { a, b };
        }
    };
}

class XEditorPanelChildPanels : public EditorPanelFixture
{
protected:
    // A module whose definition is named after the one-label template "Bernow_AND____0_xml".
    FakeCompilableModule& module (juce::uint16 id, int x, int y)
    {
        modules.push_back (std::make_unique<FakeCompilableModule>());
        auto& m = *modules.back();
        m.setDefinition (XDefinitionLibraryManager::getInstance()->XgetDefinition ("AND____0"));
        m.XsetComponentID (id);
        m.XsetName ("And " + juce::String (id));
        m.XsetBounds (x, y, 100, 80);
        return m;
    }

    void TearDown() override
    {
        EditorPanelFixture::TearDown();
        modules.clear();
    }

    ScopedDefinitions definitions { { { 90001, "AND____0", "AND" } } };
    std::vector<std::unique_ptr<FakeCompilableModule>> modules;
};

// A DSP module's panel: the template's page in a control panel 30 beyond the
// module's visible place, its editing attributes made at width + 4 and
// height + 27; a second request shows the same panel again.
TEST_F (XEditorPanelChildPanels, a_module_opens_its_parameter_panel_at_its_attributes)
{
    auto& m = module (7, 200, 150);
    panel->XgetViewArea()->setViewPosition (50, 20);
    panel->XeditDSPParameterRequest (7, &m);
    auto* parameters = panel->XgetParameterPanel (7);
    ASSERT_NE (parameters, nullptr) << (boxes.empty() ? "" : boxes[0]);
    auto* page = panel->XgetParameterContainer (7);
    ASSERT_NE (page, nullptr);
    ASSERT_NE (parameters->XgetDisplay(), nullptr);
    EXPECT_EQ (parameters->XgetDisplay()->XgetEditedContainer(), page);
    EXPECT_EQ (parameters->XgetTitle(), "And 7");
    EXPECT_EQ (parameters->getParentComponent(), panel.get());
    EXPECT_TRUE (parameters->XhasPanelListener (panel.get()));
    EXPECT_EQ (parameters->XgetDisplay()->XgetNumPageChangeListeners(), 1);

    auto* attributes = dynamic_cast<XComponentEditingAttributes*> (m.XgetEditingAttributes());
    ASSERT_NE (attributes, nullptr);
    const Rect expected (200 - 50 + 30, 150 - 20 + 30, page->XgetContainerWidth() + 4, page->XgetContainerHeight() + 27);
    EXPECT_EQ (boundsOf (*attributes), expected);
    EXPECT_EQ (parameters->XgetLayoutRecord(), attributes);
    EXPECT_EQ (parameters->getPosition(), expected.getPosition());
    EXPECT_EQ (panel->XgetOpenChildCount(), 1);

    parameters->XhidePanel();
    panel->XeditDSPParameterRequest (7, &m);
    EXPECT_EQ (panel->XgetParameterPanel (7), parameters);
    EXPECT_TRUE (parameters->isVisible());
    EXPECT_EQ (panel->XgetOpenChildCount(), 2);
    EXPECT_TRUE (boxes.empty());

    bool showing = false;
    panel->XisParameterPanelShowing (7, showing);
    EXPECT_TRUE (showing);
    panel->XhidePanel();
    showing = false;
    panel->XisParameterPanelShowing (7, showing);
    EXPECT_FALSE (showing) << "a hidden parent";
}

// Each request without its component logs its line and shows message 242;
// a module without a template gets the box too.
TEST_F (XEditorPanelChildPanels, missing_components_and_templates_log_and_show_message_242)
{
    auto& m = module (3, 10, 10);
    panel->XeditDSPParameterRequest (1, nullptr);
    panel->XeditAWDSPParameterRequest (1, nullptr);
    panel->XeditSimpleDSPDeviceParameterRequest (1, nullptr, "Title");
    panel->XeditDSPMicPreParameterRequest (1, "MicPre", &m, &m, nullptr);
    panel->XeditCTLParameterRequest (1, nullptr);
    panel->XeditDeviceControlContainerRequest (1, nullptr);
    EXPECT_EQ (lines ("ERROR"), (std::vector<std::string> {
                                     "XEditorPanel::XeditDSPParameterRequest: Cannot edit DSP component.",
                                     "XEditorPanel::XeditAWDSPParameterRequest: Cannot edit DSP component.",
                                     "XEditorPanel::XeditSimpleDSPDeviceParameterRequest: Cannot edit DSP component.",
                                     "XEditorPanel::XeditDSPMicPreParameterRequest: Cannot edit DSP component.",
                                     "XEditorPanel::XeditCTLParameterRequest: Cannot edit CTL component.",
                                     "XEditorPanel::XeditDeviceControlContainerRequest: Cannot edit Device component." }));
    EXPECT_EQ (boxes, std::vector<std::string> (5, XgetMessageText (242).toStdString()));

    boxes.clear();
    FakeCompilableModule bare;
    panel->XeditDSPParameterRequest (4, &bare);
    EXPECT_EQ (panel->XgetParameterPanel (4), nullptr);
    EXPECT_EQ (panel->XgetParameterContainer (4), nullptr);
    EXPECT_EQ (boxes, std::vector<std::string> (1, XgetMessageText (242).toStdString()));
    EXPECT_EQ (panel->XgetOpenChildCount(), 0);
}

// The remove request deletes child editor panels first, then the parameter
// panel, then the device control panel; nothing found is a level-4 line.
TEST_F (XEditorPanelChildPanels, remove_requests_delete_in_order)
{
    auto& c = container ("Seven");
    auto& second = container ("Seven B");
    auto& m = module (7, 100, 100);
    auto& d = device (0x77, "Controls");
    d.addPage (300, 200);
    panel->XeditContainerRequest (7, 0, &c, 0);
    panel->XeditContainerRequest (7, 1, &second, 0);
    panel->XeditDSPParameterRequest (7, &m);
    panel->XeditDeviceControlContainerRequest (7, &d);
    ASSERT_NE (panel->XgetChildEditorPanel (7), nullptr);
    ASSERT_NE (panel->XgetParameterPanel (7), nullptr);
    ASSERT_NE (panel->XgetDeviceControlPanel (7), nullptr);

    const int before = panel->getNumChildComponents();
    panel->XeditComponentRemoveRequest (7);
    EXPECT_EQ (panel->XgetNumChildEditorPanels(), 0);
    EXPECT_NE (panel->XgetParameterPanel (7), nullptr);
    EXPECT_EQ (panel->getNumChildComponents(), before - 2);

    panel->XeditComponentRemoveRequest (7);
    EXPECT_EQ (panel->XgetParameterPanel (7), nullptr);
    EXPECT_EQ (panel->XgetParameterContainer (7), nullptr);
    EXPECT_NE (panel->XgetDeviceControlPanel (7), nullptr);

    panel->XeditComponentRemoveRequest (7);
    EXPECT_EQ (panel->XgetDeviceControlPanel (7), nullptr);
    EXPECT_TRUE (lines ("DEBUG").empty());

    panel->XeditComponentRemoveRequest (7);
    EXPECT_EQ (lines ("DEBUG"), (std::vector<std::string> {
                                     "XEditorPanel::XeditComponentRemoveRequest: component editing panel not found. ID:7" }));
    EXPECT_EQ (panel->getNumChildComponents(), before - 4);
}

// The device control panel: one page per display, the device's attributes,
// the device id as the panel's own values, which a later parameter panel
// without a device takes; none without pages.
TEST_F (XEditorPanelChildPanels, a_device_control_panel_shows_the_device_pages)
{
    auto& empty = device (0x55, "Empty");
    panel->XeditDeviceControlContainerRequest (5, &empty);
    EXPECT_EQ (panel->XgetDeviceControlPanel (5), nullptr);

    auto& d = device (0x0000000900000008ull, "Wall");
    d.third = 3;
    d.addPage (300, 200);
    d.addPage (400, 250);
    d.XsetBounds (100, 60, 50, 50);
    panel->XeditDeviceControlContainerRequest (6, &d);
    auto* controls = panel->XgetDeviceControlPanel (6);
    ASSERT_NE (controls, nullptr);
    EXPECT_EQ (controls->XgetNumPages(), 2);
    EXPECT_EQ (controls->XgetCurrentPage(), 0);
    EXPECT_EQ (controls->XgetTitle(), "Wall");
    auto* attributes = d.XgetEditingAttributesIfAny();
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (boundsOf (*attributes), Rect (130, 90, 304, 227));
    EXPECT_EQ (controls->getBounds(), Rect (130, 90, 304, 227));
    EXPECT_EQ (controls->XgetModeValues(), (std::array<int, 3> { 8, 9, 3 }));
    EXPECT_EQ (panel->XgetModeValues(), (std::array<int, 3> { 8, 9, 3 }));

    // A page button's name in another letter case switches the page.
    controls->XpageChangeRequested ("PAGE 2");
    EXPECT_EQ (controls->XgetCurrentPage(), 1);
    controls->XpageChangeRequested ("Page 9");
    EXPECT_EQ (controls->XgetCurrentPage(), 1);

    // A parameter panel without a device takes the panel's own values.
    auto& m = module (11, 10, 10);
    panel->XeditDSPParameterRequest (11, &m);
    ASSERT_NE (panel->XgetParameterPanel (11), nullptr);
    EXPECT_EQ (panel->XgetParameterPanel (11)->XgetModeValues(), (std::array<int, 3> { 8, 9, 3 }));
}

// Another maker's device is not mapped but reached at its control IP: its
// control panel takes the control address (the generic device id of that
// address) as its device, when it opens and when the editor panel goes online.
TEST_F (XEditorPanelChildPanels, a_device_reached_by_its_control_ip_is_the_device_of_its_control_panel)
{
    PanelDevice d (nullptr);
    d.XsetName ("Stage YV");
    d.XsetContainerSize (300, 200);
    d.addPage (300, 200);
    ASSERT_TRUE (d.XsetControlIP ("10.77.0.18"));
    ASSERT_EQ (d.XgetMappedDeviceID(), 0);
    const std::array<int, 3> address { 0x0A4D0012, 0x0F000000, 0 };
    EXPECT_EQ (XEditorPanel::XdeviceControlPanelValuesOf (d), address);

    panel->XeditDeviceControlContainerRequest (8, &d);
    auto* controls = panel->XgetDeviceControlPanel (8);
    ASSERT_NE (controls, nullptr);
    EXPECT_EQ (controls->XgetModeValues(), address);
    panel->XsetMode (1, 0, 0, 0);
    EXPECT_EQ (controls->XgetModeValues(), address);
    EXPECT_EQ (controls->XgetMode(), 1);

    // A mapped device is its control panel's device, whatever its control IP.
    auto& mapped = device (0x0000000900000008ull, "Mapped");
    ASSERT_TRUE (mapped.XsetControlIP ("10.77.0.19"));
    EXPECT_EQ (XEditorPanel::XdeviceControlPanelValuesOf (mapped), (std::array<int, 3> { 8, 9, 0 }));
    panel->XsetMode (0, 0, 0, 0);
    // The panel goes before the device it shows.
    panel->XeditComponentRemoveRequest (8);
    EXPECT_EQ (panel->XgetDeviceControlPanel (8), nullptr);
}

// Hiding a parent makes every control display below it inactive; showing it
// again reactivates only those not hidden themselves.
TEST_F (XEditorPanelChildPanels, a_hidden_parent_makes_the_control_displays_below_inactive)
{
    auto& pages = container ("Pages");
    pages.controlPanelEditors = true;
    panel->XeditContainerRequest (1, 0, &pages, 0);
    auto* child = dynamic_cast<XEditorPanel*> (panel->XgetChildEditorPanel (1));
    ASSERT_NE (child, nullptr);
    auto* pageEditor = dynamic_cast<XControlPanelEditor*> (child->XgetEditor());
    ASSERT_NE (pageEditor, nullptr);
    auto& topModule = module (2, 10, 10);
    auto& childModule = module (3, 10, 10);
    panel->XeditDSPParameterRequest (2, &topModule);
    child->XeditCTLParameterRequest (3, &childModule);
    auto* topDisplay = panel->XgetParameterPanel (2)->XgetDisplay();
    auto* childDisplay = child->XgetParameterPanel (3)->XgetDisplay();

    panel->XsetMode (1, 4, 5, 6);
    EXPECT_TRUE (pageEditor->XisPageShown());
    EXPECT_TRUE (topDisplay->XisPageShown());
    EXPECT_TRUE (childDisplay->XisPageShown());

    panel->XhidePanel();
    EXPECT_FALSE (pageEditor->XisPageShown());
    EXPECT_FALSE (topDisplay->XisPageShown());
    EXPECT_FALSE (childDisplay->XisPageShown());
    EXPECT_FALSE (child->XisHidden()) << "the child itself is not hidden";

    child->XhidePanel();
    panel->XshowPanel();
    EXPECT_TRUE (topDisplay->XisPageShown());
    EXPECT_FALSE (pageEditor->XisPageShown());
    EXPECT_FALSE (childDisplay->XisPageShown());

    child->XshowPanel();
    EXPECT_TRUE (pageEditor->XisPageShown());
    EXPECT_TRUE (childDisplay->XisPageShown());

    // Design mode: nothing live.
    panel->XsetMode (0, 0, 0, 0);
    EXPECT_FALSE (pageEditor->XisPageShown());
    EXPECT_FALSE (topDisplay->XisPageShown());
    panel.reset();
}

// Button 13 of a schematic editor's panel and the mic/line pre page name
// reach the editor's listeners (the panel among them).
TEST_F (XEditorPanelChildPanels, device_resource_button_and_mic_pre_page_of_a_schematic)
{
    auto hardware = std::make_unique<FakeCompilableModule>();
    std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr)));
    ASSERT_NE (schematic, nullptr);
    schematic->XsetContainerSize (1000, 800);
    auto* system = XBaseObject::XcreateObject (1, schematic.get());
    auto* cpu = XBaseObject::XcreateObject (1, schematic.get());
    ASSERT_NE (system, nullptr);
    system->XsetComponentID (3);
    schematic->XsetSystemComponent (3, system);
    schematic->XsetSystemComponent (1, cpu);
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (XBaseObject::XcreateObject (65526, schematic.get()));
    ASSERT_NE (card, nullptr);
    card->XsetName ("Analog Audio Card S3");
    schematic->XaddChild (card);
    card->XsetLinkedComponents (hardware.get(), dynamic_cast<XCompilableComponent*> (system),
                                dynamic_cast<XCompilableComponent*> (cpu));

    panel->XeditContainerRequest (40, 0, schematic.get(), 0);
    auto* child = dynamic_cast<XEditorPanel*> (panel->XgetChildEditorPanel (40));
    ASSERT_NE (child, nullptr);
    auto* schematicEditor = dynamic_cast<XSchematicEditor*> (child->XgetEditor());
    ASSERT_NE (schematicEditor, nullptr);
    Requests requests;
    schematicEditor->XaddEditorListener (&requests);

    child->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_DEVICE_RESOURCE);
    EXPECT_EQ (requests.calls, (std::vector<std::string> { "resource 3" }));
    EXPECT_EQ (requests.resource, (std::vector<XComponent*> { dynamic_cast<XComponent*> (system), dynamic_cast<XComponent*> (cpu) }));

    requests.calls.clear();
    child->XpageChangeRequested ("Bernow_OtherPanel");
    EXPECT_TRUE (requests.calls.empty());
    child->XpageChangeRequested ("Bernow_MicPrePanel");
    EXPECT_EQ (requests.calls, (std::vector<std::string> { "editMicPre " + std::to_string (card->XgetComponentID()) + " Analog Audio Card S3" }));
    EXPECT_EQ (requests.blocks, (std::vector<XComponent*> { hardware.get(), dynamic_cast<XComponent*> (system),
                                                            dynamic_cast<XComponent*> (cpu) }));

    // Another editor: neither reaches anyone.
    requests.calls.clear();
    editor->XaddEditorListener (&requests);
    panel->XpageChangeRequested ("Bernow_MicPrePanel");
    panel->XtitleButtonActionHandler (XBaseTitleBarPanel::XBUTTON_DEVICE_RESOURCE);
    EXPECT_TRUE (requests.calls.empty());
    editor->XremoveEditorListener (&requests);
    schematicEditor->XremoveEditorListener (&requests);
    panel.reset();
}
