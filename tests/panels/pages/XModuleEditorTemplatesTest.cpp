/*
 * Compares each editor page template with the definition libraries it was written for, in both
 * directions. The fixture refills the shared library manager, and keys() turns it into a map from
 * template key to module definitions. The first test pins down that map's totals. The second walks
 * it, loading each page, matching bindings against parameters and expanding the page at two sizes.
 * Both steps write to one log capture, which is emptied after each check so that an error line is
 * blamed on the step that wrote it. The last test checks one page control by control, by child
 * position.
 */
#include "PageTestSupport.h"
#include "core/app/XResources.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlPresetComponents.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "records/XDSPParameterID.h"
#include "support/fakes/FakeCompilableModules.h"
#include <set>

namespace moduleeditortemplatestest
{

using namespace pagetest;

// The embedded page templates of the module editors against the embedded
// definition libraries: one per visible DSP module, per control-logic module
// and per Audio Weaver module, plus the device views; each loads, binds only
// parameters its modules have, binds every parameter that holds a current
// value, and expands at the smallest and the largest counts its module takes
// without an error line.
namespace
{
    // The device views and the modules each binds.
    const std::map<juce::String, std::vector<juce::String>> deviceViews {
        { "DeviceResource", { "SYSTEM_0", "CPU____0" } },
        { "DorvanDeviceResource", { "DVNSYS10", "DVNSYS20", "DVNCPU_0" } },
        { "Halvorin_16HW", { "ANALOG_0" } },
        { "Halvorin_8HW", { "ANALOG_0" } },
        { "Halvorin_4HW", { "ANALOG_0" } },
        { "Halvorin_SYS", { "SYSTEM_0" } },
        { "Halvorin_CPU", { "CPU____0" } },
        { "Dorvan_HW", { "DVNANLG0" } },
        { "Dorvan_SYS", { "DVNSYS10", "DVNSYS20" } },
        { "Dorvan_CPU", { "DVNCPU_0" } },
        { "Pirel_HW", { "PIREL_A0" } },
        { "PIREL_A0", { "PIREL_A0" } },
        { "TUVEL_H0", { "TUVEL_H0" } },
        { "TUVELBT0", { "TUVELBT0" } },
        { "TUVELUS0", { "TUVELUS0" } },
        { "TUVELXL0", { "TUVELXL0" } },
        { "MicPrePanel", { "ACardIn0" } },
        { "CORVINDALE", { "CORVIN_0" } },
        { "SystemPresetPanel", { "CPU____0" } },
    };

    // The expansion takes compilable components rather than definitions, so this wraps a
    // definition in the least that will fit its list.
    struct Module : public morixtest::fakes::FakeCompilableModule
    {
        explicit Module (XObjectDefinition* definition) { setDefinition (definition); }
    };

    // Both ends stay 0 until a list with entries is taken, and the expansion test reads 0 as "no
    // choice of counts".
    struct Range
    {
        int smallest = 0, largest = 0;
        // An empty list leaves the range as it was. A filled one starts afresh instead of widening
        // earlier values: { 2, 8, 4 } gives 2 and 8.
        void take (const juce::Array<int>& counts)
        {
            if (counts.isEmpty())
                return;
            // Starting from the first entry matters for the minimum, which would otherwise stay at
            // the initial 0 for any list of positive counts.
            smallest = counts.getFirst();
            largest = counts.getFirst();
            for (int n : counts)
            {
                smallest = juce::jmin (smallest, n);
                largest = juce::jmax (largest, n);
            }
        }
    };

    class ModuleEditorTemplatesTest : public testing::Test
    {
    protected:
        ModuleEditorTemplatesTest()
        {
            // The manager is a singleton that may still hold what an earlier test loaded, so it is
            // emptied before loading. The log is cleared last, so that lines written while loading
            // do not count against the first template.
            manager->XclearDefinitionLibraries();
            manager->XloadDefinitionLibraries();
            log.clear();
        }
        ~ModuleEditorTemplatesTest() override { manager->XclearDefinitionLibraries(); }

        // The template keys the libraries ask for, each with the modules it binds.
        std::map<juce::String, std::vector<XObjectDefinition*>> keys() const
        {
            std::map<juce::String, std::vector<XObjectDefinition*>> found;
            using M = XDefinitionLibraryManager::Member;
            for (auto member : { M::dspModule, M::ctlModule, M::awDSPModule })
            {
                auto& library = manager->XgetLibrary (member);
                for (int id : library.XgetDefinitionIDList())
                {
                    auto* definition = library.XgetDefinition (id);
                    // The hidden flag is asked only of the DSP library; a hidden entry in the
                    // other two would still need a template. Id 850000 is left out whichever
                    // library holds it.
                    if ((member == M::dspModule && definition->XisHidden()) || definition->XgetID() == 850000)
                        continue;
                    // Assigning means that a name found in two libraries keeps one entry, which
                    // would show up as a total that is too low.
                    found[definition->XgetName()] = { definition };
                }
            }
            // Appending keeps the table's order, so definitions[0] is the view's first module. A
            // view key that was also a visible module's name would end up with one definition too
            // many: PIREL_A0 would have 2 instead of 1, and the size check in the first test would
            // fail.
            for (const auto& [key, names] : deviceViews)
                for (const auto& name : names)
                    found[key].push_back (manager->XgetDefinition (name));
            return found;
        }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        LogCapture log { 1 };
    };

    // A null definition or one of neither class falls through both casts to nullptr, so the result
    // of a failed lookup by name can be passed in directly.
    XParameterDefinition* parameterOf (XObjectDefinition* definition, int id)
    {
        if (auto* dsp = dynamic_cast<XDSPModuleDefinition*> (definition))
            return dsp->XgetParameterDefinition (id);
        if (auto* aw = dynamic_cast<XAWDSPModuleDefinition*> (definition))
            return aw->XgetParameterDefinition (id);
        return nullptr;
    }

    // Has to recognise the same classes as parameterOf(), because the caller dereferences that
    // function's result for each id listed here.
    juce::Array<int> parameterIDsOf (XObjectDefinition* definition)
    {
        if (auto* dsp = dynamic_cast<XDSPModuleDefinition*> (definition))
            return dsp->XgetParameterIDList();
        if (auto* aw = dynamic_cast<XAWDSPModuleDefinition*> (definition))
            return aw->XgetParameterIDList();
        return {};
    }
}

TEST_F (ModuleEditorTemplatesTest, the_keys_follow_the_libraries)
{
    const auto all = keys();
    int dsp = 0, ctl = 0, aw = 0;
    for (const auto& [key, definitions] : all)
    {
        // Asserted rather than expected, since definitions[0] is read below and a null entry would
        // crash there.
        ASSERT_EQ (definitions.size(), deviceViews.count (key) != 0 ? deviceViews.at (key).size() : 1u) << key;
        for (auto* definition : definitions)
            ASSERT_NE (definition, nullptr) << key;
        if (deviceViews.count (key) != 0)
            continue;
        // The id is tested first, then the name prefix, so an AW_ key counts as Audio Weaver only
        // below 800000. The conditional picks one of the three counters, and the increment applies
        // to that one.
        const int id = definitions[0]->XgetID();
        (id >= 800000 ? ctl : key.startsWith ("AW_") ? aw : dsp)++;
    }
    EXPECT_EQ (ctl, 59);
    EXPECT_EQ (aw, 3);
    EXPECT_EQ (dsp, 90);   // the library's visible DSP modules
    // 171 in all. A new visible module changes its own counter and this sum; a new device view
    // changes only the last term.
    EXPECT_EQ (all.size(), 90u + 59u + 3u + 19u);
    EXPECT_TRUE (all.count ("MatrixM0") && all.count ("NOT____C") && all.count ("AW_TONE") && all.count ("SystemPresetPanel"));
}

TEST_F (ModuleEditorTemplatesTest, every_template_loads_binds_its_modules_parameters_and_expands_cleanly)
{
    for (const auto& [key, definitions] : keys())
    {
        SCOPED_TRACE (key);
        const auto resource = "Bernow_" + key + "_xml";
        // A failed assertion ends the whole test, so the keys after this one go unchecked, whereas
        // the expectations further down let the loop carry on.
        ASSERT_TRUE (XResources::XhasResource (resource));
        auto page = made<XExpandableControlPanelContainer> (XExpandableControlPanelContainer::XOBJECT_ID);
        ASSERT_TRUE (page->XloadContainerXMLFromResource (resource));
        EXPECT_TRUE (log.lines().empty()) << (log.lines().empty() ? "" : log.lines()[0]);
        log.clear();

        // Every binding names a parameter of one of the modules.
        std::set<std::pair<juce::String, int>> bound;
        // Only direct children that are controls are examined. The set holds each pair of module
        // name and parameter number once, so several controls on one parameter are no problem.
        for (auto* child : page->XgetChildren())
            if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                for (int i = 0; i < control->XgetNumParameterIDs(); ++i)
                {
                    auto* id = control->XgetParameterID (i);
                    const auto name = id->XgetModuleName();
                    const int number = id->XgetParameterNumber();
                    // Looked up through the same manager that filled the map, so comparing
                    // pointers is enough to tell whether the module belongs to this key.
                    auto* definition = manager->XgetDefinition (name);
                    EXPECT_TRUE (std::find (definitions.begin(), definitions.end(), definition) != definitions.end()) << name;
                    EXPECT_NE (parameterOf (definition, number), nullptr) << name << " " << number;
                    bound.insert ({ name, number });
                }

        // Every parameter that holds a current value is bound.
        for (auto* definition : definitions)
            for (int number : parameterIDsOf (definition))
                if (parameterOf (definition, number)->XisCurrentValue())
                    EXPECT_EQ (bound.count ({ definition->XgetName(), number }), 1u) << definition->XgetName() << " " << number;

        // The smallest and the largest counts of the module.
        Range inputs, outputs, bands;
        // Only the first definition decides the counts, also for views that bind several modules,
        // such as Dorvan_SYS.
        if (auto* connectivity = dynamic_cast<XConnectivityObjectDefinition*> (definitions[0]))
        {
            inputs.take (connectivity->XgetAllowedInputCounts());
            outputs.take (connectivity->XgetAllowedOutputCounts());
        }
        if (auto* dsp = dynamic_cast<XDSPModuleDefinition*> (definitions[0]))
            bands.take (dsp->XgetFrequencyBands());
        // Outputs stay at 0 here, so these pages are expanded with 1 and 0, then with 16 and 0.
        if (inputs.largest == 0 && outputs.largest == 0)
            inputs = { 1, 16 };   // modules without a channel choice: device channels
        // Owns the modules while the list only points at them. Each is allocated separately, so
        // growth of the vector does not move them.
        std::vector<std::unique_ptr<Module>> modules;
        juce::Array<XCompilableComponent*> list;
        for (auto* definition : definitions)
        {
            modules.push_back (std::make_unique<Module> (definition));
            list.add (modules.back().get());
        }
        // Both sizes run on the same page, so the second pass expands one that has been expanded
        // already. Inputs 1 to 4 with outputs 2 to 8 are tried as (1, 2) and (4, 8), never mixed.
        for (bool largest : { false, true })
        {
            const int a = largest ? inputs.largest : inputs.smallest;
            const int b = largest ? outputs.largest : outputs.smallest;
            const int c = largest ? bands.largest : bands.smallest;
            EXPECT_TRUE (page->XexpandMultiChannelControlElements (a, b, c, 0, nullptr, nullptr, -1, -1, list));
            EXPECT_TRUE (log.lines().empty()) << a << " " << b << " " << c << ": "
                                              << (log.lines().empty() ? "" : log.lines()[0]);
            EXPECT_GE (page->XgetContainerWidth(), 20);
            log.clear();
        }
    }
}

TEST_F (ModuleEditorTemplatesTest, the_system_preset_page_holds_seventy_presets_and_the_update_control)
{
    auto page = made<XExpandableControlPanelContainer> (130021);
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("Bernow_SystemPresetPanel_xml"));
    // Asserted because the loop indexes children 0 to 70 without a further check.
    ASSERT_EQ (page->XgetNumChildren(), 71);
    for (int i = 0; i < 71; ++i)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (page->XgetChildren()[i]);
        ASSERT_NE (control, nullptr);
        auto* id = control->XgetFirstParameterID();
        ASSERT_NE (id, nullptr);
        EXPECT_EQ (id->XgetModuleName(), "CPU____0");
        EXPECT_EQ ((int) id->XgetModuleType(), 7);
        EXPECT_EQ ((int) id->XgetModuleID(), 1);
        EXPECT_EQ ((int) id->XgetChannelID(), 255);
        EXPECT_EQ ((int) id->XgetAuxID(), 0);
        EXPECT_TRUE (control->XisToAllDevices());
        int x, y, w, h;
        control->XgetBounds (x, y, w, h);
        if (i < 70)
        {
            EXPECT_EQ (control->XgetObjectID(), 112012);
            EXPECT_EQ ((int) id->XgetParameterNumber(), 0);
            // The grid fills downwards, ten to a column. Preset 37 is in column 3, row 7, so x =
            // 10 + 480 = 490 and y = 10 + 280 = 290.
            EXPECT_EQ (std::vector<int> ({ x, y, w, h }), std::vector<int> ({ 10 + 160 * (i / 10), 10 + 40 * (i % 10), 150, 30 })) << i;
            auto* preset = dynamic_cast<XControlPresetButtonComponent*> (control);
            ASSERT_NE (preset, nullptr);
            // Preset id and child position must agree, so reordering the children in the template
            // breaks this test.
            EXPECT_EQ ((int) preset->XgetPresetID(), i);
        }
        else
        {
            EXPECT_EQ (control->XgetObjectID(), 112015);
            EXPECT_EQ ((int) id->XgetParameterNumber(), 6);
            // The lowest preset row starts at 370 and ends at 400, which leaves a gap of 10 above
            // this control.
            EXPECT_EQ (std::vector<int> ({ x, y, w, h }), std::vector<int> ({ 250, 410, 500, 40 }));
        }
    }
}

} // namespace moduleeditortemplatestest
