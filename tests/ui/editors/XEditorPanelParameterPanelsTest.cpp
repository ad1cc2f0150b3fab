// The parameter panels an editor panel opens over the application's own
// modules and page templates: a template for every module of the
// libraries, the channel counts a page is expanded to, the place and size a
// new panel takes in a scrolled and zoomed editor, reopening and
// re-expanding, titles, and the device number of device control panels.
#include "ParameterPanelFixture.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "dsp/XAWDSPModuleComponent.h"
#include "dsp/XDSPCompilableComponent.h"
#include "controllogic/XCTLModuleComponent.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "project/XContainerEditingAttributes.h"
#include "records/XDSPBernowParameterID.h"
#include "support/fakes/FakeCompilableModules.h"
#include "support/fakes/FakeModelObjects.h"
#include "ui/kit/XScrollWindow.h"
#include <functional>

using namespace editorpaneltest;
using namespace parameterpaneltest;
using morixtest::fakes::FakeCompilableModule;
using Rect = juce::Rectangle<int>;

namespace
{
    // A device whose parameter page is a module template and whose controls
    // address it by a number of its own.
    class NumberedDevice : public PanelDevice
    {
    public:
        using PanelDevice::PanelDevice;
        juce::uint16 XgetDeviceCompID() override { return number; }
        void setDefinition (XObjectDefinition* definition) { xdefinition = definition; }
        juce::uint16 number = 0;
    };

    // A DSP module that keeps active channel counts (as the IO modules do).
    class ActiveChannelsModule : public XDSPCompilableComponent
    {
    public:
        int XgetActiveInputCount() override { return activeInputs; }
        int XgetActiveOutputCount() override { return activeOutputs; }
        static inline int activeInputs = -1, activeOutputs = -1;
    };

    XObjectDefinition* definitionNamed (const juce::String& name)
    {
        return XDefinitionLibraryManager::getInstance()->XgetDefinition (name);
    }
}

class XEditorPanelParameterPanels : public ParameterPanelFixture
{
protected:
    void TearDown() override
    {
        ParameterPanelFixture::TearDown();
        numbered.reset();
        network.reset();
        fakes.clear();
    }

    NumberedDevice& numberedDevice (juce::uint64 id, const juce::String& name)
    {
        network = std::make_unique<morixtest::fakes::FakeNetworkDevice> (id, name);
        numbered = std::make_unique<NumberedDevice> (network->physical.get());
        numbered->XsetName (name);
        return *numbered;
    }

    FakeCompilableModule& fake (const juce::String& definitionName, const std::string& inputs, const std::string& outputs)
    {
        fakes.push_back (std::make_unique<FakeCompilableModule>());
        auto& m = *fakes.back();
        m.setDefinition (definitionNamed (definitionName));
        m.XbuildPoints (inputs, outputs);
        m.XsetBounds (100, 100, 100, 60);
        return m;
    }

    std::unique_ptr<morixtest::fakes::FakeNetworkDevice> network;
    std::unique_ptr<NumberedDevice> numbered;
    std::vector<std::unique_ptr<FakeCompilableModule>> fakes;
};

// The template of every module the libraries list (the visible DSP modules,
// the control-logic modules and the Audio Weaver modules) is embedded, and
// each opens its panel through its own request.
TEST_F (XEditorPanelParameterPanels, every_module_the_libraries_list_opens_its_panel)
{
    using M = XDefinitionLibraryManager::Member;
    int opened = 0;
    for (auto member : { M::dspModule, M::ctlModule, M::awDSPModule })
    {
        auto& library = XDefinitionLibraryManager::getInstance()->XgetLibrary (member);
        for (int id : library.XgetDefinitionIDList())
        {
            auto* definition = library.XgetDefinition (id);
            // Hidden DSP modules are the processors' own, placed by the
            // schematic, as is the hardware component of the control-logic
            // library (850000).
            if ((member == M::dspModule && definition->XisHidden()) || id == 850000)
                continue;
            SCOPED_TRACE (definition->XgetName());
            EXPECT_TRUE (XResources::XhasResource ("Bernow_" + definition->XgetName() + "_xml"));
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr));
            auto* component = dynamic_cast<XComponent*> (made.get());
            ASSERT_NE (component, nullptr);
            component->XsetComponentID (300);
            if (dynamic_cast<XAWDSPModuleComponent*> (component) != nullptr)
                panel->XeditAWDSPParameterRequest (300, component);
            else if (dynamic_cast<XCTLModuleComponent*> (component) != nullptr)
                panel->XeditCTLParameterRequest (300, component);
            else
                panel->XeditDSPParameterRequest (300, component);
            ASSERT_NE (panel->XgetParameterPanel (300), nullptr) << (boxes.empty() ? "" : boxes[0]);
            ASSERT_TRUE (boxes.empty());
            EXPECT_EQ (panel->XgetParameterPanel (300)->XgetTitle(), dynamic_cast<XNamedComponent*> (component)->XgetName());
            panel->XeditComponentRemoveRequest (300);
            ASSERT_EQ (panel->XgetParameterPanel (300), nullptr);
            ++opened;
        }
    }
    EXPECT_EQ (opened, 90 + 59 + 3);
}

// The device resource panel takes the current family's page for a first
// component of DSP type other than 0, the older family's otherwise.
TEST_F (XEditorPanelParameterPanels, the_device_resource_page_follows_the_dsp_type)
{
    struct Row
    {
        int definitionId, dspType;
        std::vector<juce::String> boundModules;
    };
    const Row rows[] = {
        { kSystem, 0, { "SYSTEM_0", "CPU____0" } },
        { kDorvanSystem, 1, { "DVNSYS10", "DVNSYS20", "DVNCPU_0" } },
        { kDorvanSystem, 2, { "DVNSYS10", "DVNSYS20", "DVNCPU_0" } },
    };
    juce::uint16 id = 400;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.dspType);
        auto& first = module (row.definitionId, id);
        first.XsetDSPType (row.dspType);
        auto& second = module (kSystem, (juce::uint16) (id + 1));
        panel->XeditDeviceResourceRequest (id, &first, &second);
        auto* page = pageOf (panel->XgetParameterPanel (id));
        ASSERT_NE (page, nullptr) << (boxes.empty() ? "" : boxes[0]);
        EXPECT_EQ (panel->XgetParameterPanel (id)->XgetTitle(), "Device Resource");
        int bound = 0;
        for (auto* child : page->XgetChildren())
            if (auto* control = dynamic_cast<XControlBaseComponent*> (child); control != nullptr && control->XhasParameterIDs())
            {
                ++bound;
                const auto name = control->XgetFirstModuleName();
                EXPECT_NE (std::find (row.boundModules.begin(), row.boundModules.end(), name), row.boundModules.end()) << name;
            }
        EXPECT_GT (bound, 0);
        id = (juce::uint16) (id + 2);
    }
}

// What each kind of component expands its page to: channels from the first
// channel point on, a DSP module of DSP type 0 cut to its active channels,
// an Audio Weaver module's one count, a module's band count, a device's
// points from the first.
TEST_F (XEditorPanelParameterPanels, channel_counts_of_each_kind_of_component)
{
    enum Request { dsp, aw, device };
    struct Row
    {
        const char* name;
        std::function<XComponent*()> make;
        Request request;
        int inputs, outputs, bands;
    };
    auto registration = morixtest::fakes::ScopedClassRegistration::of<ActiveChannelsModule> (XClassKey::XDSPCompilableComponent);
    const auto active = [this] (int dspType, int inputs, int outputs) -> XComponent*
    {
        ActiveChannelsModule::activeInputs = inputs;
        ActiveChannelsModule::activeOutputs = outputs;
        auto& gain = module (kLevel, 0, 8);
        gain.XsetDSPType (dspType);
        return &gain;
    };
    const Row rows[] = {
        { "a gain of 3 channels", [this] { return &module (kLevel, 0, 3); }, dsp, 3, 3, 0 },
        { "DSP type 0, 2 active inputs", [=] { return active (0, 2, 0); }, dsp, 2, 8, 0 },
        { "DSP type 0, 2 and 3 active", [=] { return active (0, 2, 3); }, dsp, 2, 3, 0 },
        { "DSP type 1, 2 and 3 active", [=] { return active (1, 2, 3); }, dsp, 8, 8, 0 },
        { "DSP type 0, none active", [=] { return active (0, -1, -1); }, dsp, 8, 8, 0 },
        { "an equaliser of 5 bands", [this] {
              auto& eq = module (13, 0, 2);
              dynamic_cast<XDSPModuleComponent&> (eq).XsetBandCount (5);
              return &eq;
          }, dsp, 2, 2, 5 },
        { "a module whose first input is fixed", [this] {
              auto& m = fake ("Level__0", "", "");
              auto element = XUtility::XreadXmlText ("<COMPONENT IN_OFFSET=\"1\"/>", "test");
              m.XloadXMLAttribute (*element);
              m.XbuildPoints ("caaa", "aa");
              return &m;
          }, dsp, 3, 2, 0 },
        { "an Audio Weaver module of 3 channels", [this] {
              auto& tone = module (2057, 0);
              dynamic_cast<XAWDSPModuleComponent&> (tone).XsetChannelCount (3);
              return &tone;
          }, aw, 3, 0, 0 },
        { "a device with its points from the first", [this] {
              auto& d = numberedDevice (0x31, "Wall IO");
              d.setDefinition (definitionNamed ("TUVEL_H0"));
              for (int i = 0; i < 4; ++i)
                  d.XappendInputPoint (dynamic_cast<XIO*> (XBaseObject::XcreateObject (80000, &d)));
              d.XappendOutputPoint (dynamic_cast<XIO*> (XBaseObject::XcreateObject (80000, &d)));
              return dynamic_cast<XComponent*> (static_cast<XConnectivityComponent*> (&d));
          }, device, 4, 1, 0 },
    };
    juce::uint16 id = 500;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ActiveChannelsModule::activeInputs = ActiveChannelsModule::activeOutputs = -1;
        auto* component = row.make();
        ASSERT_NE (component, nullptr);
        switch (row.request)
        {
            case dsp: panel->XeditDSPParameterRequest (id, component); break;
            case aw: panel->XeditAWDSPParameterRequest (id, component); break;
            case device: panel->XeditSimpleDSPDeviceParameterRequest (id, component, "Wall IO Controls"); break;
        }
        auto* page = pageOf (panel->XgetParameterPanel (id));
        ASSERT_NE (page, nullptr) << (boxes.empty() ? "" : boxes[0]);
        EXPECT_EQ (page->XgetLastInputCount(), row.inputs);
        EXPECT_EQ (page->XgetLastOutputCount(), row.outputs);
        EXPECT_EQ (page->XgetLastBandCount(), row.bands);
        ++id;
    }
}

// With the editor scrolled and zoomed a module's new panel opens 30 beyond
// its visible place, scaled: X = x z, Y = t + (y - t) z, its attributes made
// at the page's width + 4 and height + 27; a later opening uses the stored
// attributes, zoom included.
TEST_F (XEditorPanelParameterPanels, a_new_panel_opens_beyond_the_visible_module_scaled)
{
    struct Row
    {
        juce::Point<int> view;
        double zoom;
    };
    const Row rows[] = { { { 0, 0 }, 1.0 }, { { 50, 20 }, 0.5 }, { { 100, 40 }, 0.7 } };
    document->XsetContainerSize (4000, 3000);
    juce::uint16 id = 600;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.zoom);
        panel->XsetZoom (row.zoom);
        panel->XgetViewArea()->setViewPosition (row.view);
        ASSERT_EQ (panel->XgetViewArea()->getViewPosition(), row.view);
        auto& gain = module (kLevel, id, 2, 400, 300);
        panel->XeditDSPParameterRequest (id, &gain);
        auto* shown = panel->XgetParameterPanel (id);
        ASSERT_NE (shown, nullptr);
        auto* page = pageOf (shown);
        const int x = 400 - row.view.x + 30, y = 300 - row.view.y + 30;
        const Rect expected ((int) (x * row.zoom), 15 + (int) ((y - 15) * row.zoom), page->XgetContainerWidth() + 4,
                             page->XgetContainerHeight() + 27);
        auto* attributes = gain.XgetEditingAttributesIfAny();
        ASSERT_NE (attributes, nullptr);
        EXPECT_EQ (boundsOf (*attributes), expected);
        EXPECT_DOUBLE_EQ (attributes->XgetScale(), 1.0);
        EXPECT_EQ (shown->getBounds(), expected);
        EXPECT_EQ (shown->XgetLayoutRecord(), attributes);
        ++id;
    }

    // Reopened after its removal: where and as large as the user left it.
    auto& gain = module (kLevel, 700, 2, 400, 300);
    panel->XeditDSPParameterRequest (700, &gain);
    auto* first = panel->XgetParameterPanel (700);
    first->XsetPanelBounds (120, 130, 260, 210);
    first->XsetZoom (0.6);
    panel->XeditComponentRemoveRequest (700);
    panel->XgetViewArea()->setViewPosition (0, 0);
    panel->XeditDSPParameterRequest (700, &gain);
    auto* again = panel->XgetParameterPanel (700);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getBounds(), Rect (120, 130, 260, 210));
    EXPECT_DOUBLE_EQ (again->XgetZoom(), 0.6);
}

// A panel for several components opens at the computed place, its page's
// width + 4 by height + 17, at zoom 1.0 whatever the editor's zoom, and
// makes no attributes.
TEST_F (XEditorPanelParameterPanels, several_components_open_at_the_computed_place_at_zoom_one)
{
    panel->XsetZoom (0.5);
    panel->XgetViewArea()->setViewPosition (10, 6);
    auto& first = module (kSystem, 800);
    auto& second = module (kSystem, 801);
    panel->XeditDeviceResourceRequest (800, &first, &second);
    auto* shown = panel->XgetParameterPanel (800);
    ASSERT_NE (shown, nullptr);
    auto* page = pageOf (shown);
    const Rect expected ((int) ((30 - 10) * 0.5), 15 + (int) ((30 - 6 - 15) * 0.5), page->XgetContainerWidth() + 4,
                         page->XgetContainerHeight() + 17);
    EXPECT_EQ (shown->getBounds(), expected);
    EXPECT_DOUBLE_EQ (shown->XgetZoom(), 1.0);
    EXPECT_EQ (shown->XgetLayoutRecord(), nullptr);
    EXPECT_EQ (first.XgetEditingAttributesIfAny(), nullptr);
    EXPECT_EQ (second.XgetEditingAttributesIfAny(), nullptr);

    // A second resource request only shows the panel again.
    shown->XhidePanel();
    panel->XeditDeviceResourceRequest (800, &first, &second);
    EXPECT_EQ (panel->XgetParameterPanel (800), shown);
    EXPECT_TRUE (shown->isVisible());
    EXPECT_EQ (panel->XgetOpenChildCount(), 2);
}

// A second request follows the module's new channel count on the same
// panel; the mic/line pre panel of a card of DSP type other than 0 is built
// anew instead.
TEST_F (XEditorPanelParameterPanels, a_second_request_follows_the_new_channel_count)
{
    auto& gain = module (kLevel, 900, 2);
    panel->XeditDSPParameterRequest (900, &gain);
    auto* shown = panel->XgetParameterPanel (900);
    ASSERT_NE (shown, nullptr);
    const auto before = controlsOf (*shown).size();
    dynamic_cast<XModuleConnectivityComponent&> (gain).XsetNumberOfInputs (4);
    gain.XreConstructIOPointsFromDefinition();
    panel->XeditDSPParameterRequest (900, &gain);
    EXPECT_EQ (panel->XgetParameterPanel (900), shown);
    EXPECT_EQ (pageOf (shown)->XgetLastInputCount(), 4);
    EXPECT_EQ (controlsOf (*shown).size(), before * 2);
    EXPECT_EQ (panel->XgetNumParameterPanels(), 1);

    struct Row
    {
        int dspType;
        bool rebuilt;
    };
    for (const auto& row : { Row { 0, false }, Row { 1, true } })
    {
        SCOPED_TRACE (row.dspType);
        const juce::uint16 id = (juce::uint16) (910 + row.dspType);
        auto& hardware = module (65527, (juce::uint16) (id + 100), 2);   // ACardIn0
        hardware.XsetDSPType (row.dspType);
        auto& system = module (kSystem, 0);
        auto& cpu = module (65529, 0);
        panel->XeditDSPMicPreParameterRequest (id, "Analog Card S1", &hardware, &system, &cpu);
        juce::Component::SafePointer<juce::Component> first (panel->XgetParameterPanel (id));
        ASSERT_NE (first.getComponent(), nullptr) << (boxes.empty() ? "" : boxes[0]);
        auto* firstPage = panel->XgetParameterContainer (id);
        panel->XeditDSPMicPreParameterRequest (id, "Analog Card S1", &hardware, &system, &cpu);
        ASSERT_NE (panel->XgetParameterPanel (id), nullptr);
        EXPECT_EQ (first.getComponent() == nullptr, row.rebuilt);
        EXPECT_EQ (panel->XgetParameterContainer (id) != firstPage || first.getComponent() == nullptr, row.rebuilt);
    }
    EXPECT_TRUE (boxes.empty());
}

// The titles of the requests.
TEST_F (XEditorPanelParameterPanels, titles_of_the_requests)
{
    auto& gain = module (kLevel, 950, 2);
    dynamic_cast<XNamedComponent&> (gain).XsetName ("Stage Gain");
    auto& hardware = module (65527, 951, 2);
    auto& system = module (kSystem, 952);
    auto& cpu = module (65529, 953);
    auto& wall = numberedDevice (0x41, "Wall IO");
    wall.setDefinition (definitionNamed ("TUVEL_H0"));
    struct Row
    {
        juce::uint16 id;
        std::function<void()> request;
        juce::String title;
    };
    const Row rows[] = {
        { 950, [&] { panel->XeditDSPParameterRequest (950, &gain); }, "Stage Gain" },
        { 951, [&] { panel->XeditDSPMicPreParameterRequest (951, "Analog Card S2", &hardware, &system, &cpu); }, "Analog Card S2" },
        { 960, [&] { panel->XeditDSPMicPreParameterRequest (960, {}, &hardware, &system, &cpu); }, "Mic/Line Pre Control Panel" },
        { 952, [&] { panel->XeditDeviceResourceRequest (952, &system, &cpu); }, "Device Resource" },
        { 970, [&] { panel->XeditSimpleDSPDeviceParameterRequest (970, static_cast<XConnectivityComponent*> (&wall), "Wall Panel IO"); }, "Wall Panel IO" },
    };
    for (const auto& row : rows)
    {
        row.request();
        ASSERT_NE (panel->XgetParameterPanel (row.id), nullptr) << row.title << (boxes.empty() ? "" : ": " + boxes[0]);
        EXPECT_EQ (panel->XgetParameterPanel (row.id)->XgetTitle(), row.title);
    }
    // The device-level panel follows the device's own id, third value 0.
    EXPECT_EQ (panel->XgetParameterPanel (970)->XgetModeValues(), (std::array<int, 3> { 0x41, 0, 0 }));
}

// Every control of every page of a device control panel addresses the
// device by its number; the attributes are made at the zoomed place.
TEST_F (XEditorPanelParameterPanels, a_device_control_panel_hands_its_number_to_every_control)
{
    auto& d = numberedDevice (0x0000000500000006ull, "Controls");
    d.number = 0x2a;
    d.third = 4;
    d.addPage (300, 200);
    d.addPage (320, 220);
    for (auto& page : d.pages)
    {
        auto* meter = dynamic_cast<XControlMeterComponent*> (XBaseObject::XcreateObject (112003, page.get()));
        ASSERT_NE (meter, nullptr);
        std::unique_ptr<XDSPParameterID> id (new XDSPBernowParameterID());
        ASSERT_TRUE (meter->XaddDSPParameterID (id));
        page->XaddChild (meter);
    }
    d.XsetBounds (200, 160, 50, 50);
    panel->XsetZoom (0.5);
    panel->XeditDeviceControlContainerRequest (12, static_cast<XConnectivityComponent*> (&d));
    auto* shown = panel->XgetDeviceControlPanel (12);
    ASSERT_NE (shown, nullptr);
    for (auto& page : d.pages)
        for (auto* child : page->XgetChildren())
            if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                EXPECT_EQ (control->XgetParameterID (0)->XgetDevicePermID(), 0x2a);
    auto* attributes = d.XgetEditingAttributesIfAny();
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (boundsOf (*attributes), Rect ((int) (230 * 0.5), 15 + (int) ((190 - 15) * 0.5), 304, 227));
    EXPECT_EQ (shown->XgetModeValues(), (std::array<int, 3> { 6, 5, 4 }));
    EXPECT_EQ (shown->XgetTitle(), "Controls");
    EXPECT_EQ (panel->XgetOpenChildCount(), 1);
}

// A device whose first page display shows no page opens its control panel
// 400 by 400, at the zoomed place.
TEST_F (XEditorPanelParameterPanels, a_device_control_panel_without_a_page_size_opens_400_by_400)
{
    struct PagelessDevice : NumberedDevice
    {
        using NumberedDevice::NumberedDevice;
        bool XcreateControlDisplays (XBaseObject* parentEditor, juce::Array<XBaseObject*>& displays,
                                     juce::StringArray& names) override
        {
            displays.add (XBaseObject::XcreateObject (XControlDisplay::XOBJECT_ID, parentEditor, XObjectCreator (nullptr)));
            names.add ("Blank");
            return true;
        }
    };
    morixtest::fakes::FakeNetworkDevice net (0x61, "Blank");
    PagelessDevice d (net.physical.get());
    d.XsetName ("Blank");
    d.XsetBounds (100, 80, 50, 50);
    panel->XeditDeviceControlContainerRequest (13, static_cast<XConnectivityComponent*> (&d));
    auto* shown = panel->XgetDeviceControlPanel (13);
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->XgetNumPages(), 1);
    auto* attributes = d.XgetEditingAttributesIfAny();
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (boundsOf (*attributes), Rect (130, 110, 400, 400));
    EXPECT_EQ (shown->getBounds(), Rect (130, 110, 400, 400));
    panel.reset();
}
