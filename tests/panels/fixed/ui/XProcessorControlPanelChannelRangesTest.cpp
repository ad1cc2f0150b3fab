// What the channel pages' controls show with the embedded definition
// libraries loaded: each control caches the definition of its module's
// parameter, so that ranges, units and value texts are the device's.
#include "ChannelPageSupport.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"

using namespace channelpage;

namespace
{
    // Loads the definition libraries into the process-wide manager before a test body makes its
    // pages, so the controls find definitions to cache. They are cleared first, so each test
    // starts from a fresh load, and again at the end, so later tests don't inherit them. The pages
    // are locals of the test bodies and are gone by then, which matters because their controls
    // hold pointers to the libraries' definitions.
    class ChannelRanges : public Fixture
    {
    protected:
        ChannelRanges()
        {
            manager = XDefinitionLibraryManager::getInstance();
            // A fatal assertion can't be used in a constructor, so a null manager is passed over
            // here and asserted at the start of each test.
            if (manager != nullptr)
            {
                manager->XclearDefinitionLibraries();
                manager->XloadDefinitionLibraries();
            }
        }

        ~ChannelRanges() override
        {
            if (manager != nullptr)
                manager->XclearDefinitionLibraries();
        }

        XDefinitionLibraryManager* manager = nullptr;
    };

    // Minimum, maximum and step are raw parameter values; lowest is the text the definition makes
    // of the minimum. For scaled parameters the text is a thousandth of the raw value: -100000
    // shows as "-100.0" and 10 as "0.01". For lists the raw value is a position, so 0 shows as
    // "None", "6" or "1:1".
    struct Shown
    {
        int objectId;
        juce::Rectangle<int> at;
        int minimum, maximum, step;
        const char* unit;
        const char* lowest;   // the value text of the minimum
    };
}

TEST_F (ChannelRanges, EveryControlCachesTheDefinitionOfItsModulesParameter)
{
    ASSERT_NE (manager, nullptr);
    for (int kind : { 5, 6, 7 })
    {
        XProcessorControlPanelOstra page (&scope.data(), kind, kDevice, 1);
        const auto controls = objectsOf<XControlBaseComponent> (page);
        // Guards against a page without controls, for which the loop would pass unchecked.
        ASSERT_FALSE (controls.empty());
        for (auto* control : controls)
        {
            auto* id = control->XgetParameterID (0);
            // The cast gives null both for an unknown module name and for a definition of another
            // class, so the failure message names the module.
            auto* module = dynamic_cast<XDSPModuleDefinition*> (manager->XgetDefinition (id->XgetModuleName()));
            ASSERT_NE (module, nullptr) << id->XgetModuleName();
            auto* cached = control->XgetDefinitionCache();
            ASSERT_NE (cached, nullptr) << id->XgetModuleName();
            // Compares pointers: the control must hold the library's own definition object, not an
            // equal one from elsewhere.
            EXPECT_EQ (cached, module->XgetParameterDefinition (id->XgetParameterNumber())) << id->XgetModuleName();
        }
    }
}

TEST_F (ChannelRanges, TheControlsShowTheDevicesRangesAndTexts)
{
    ASSERT_NE (manager, nullptr);
    XProcessorControlPanelOstra input (&scope.data(), 5, kDevice, 0);
    XProcessorControlPanelOstra compressors (&scope.data(), 6, kDevice, 0);
    XProcessorControlPanelOstra output (&scope.data(), 7, kDevice, 0);
    // The rows point to the three pages above, which therefore have to stay alive until the loop
    // ends.
    const struct { XProcessorControlPanelOstra* page; Shown shown; } cases[] = {
        { &input, { P::XHORIZONTAL_SLIDER, { 70, 280, 150, 50 }, -100000, 15000, 100, "dB", "-100.0" } },
        { &input, { P::XDIAL, { 70, 330, 150, 50 }, 0, 500000, 500, "ms", "0.0" } },
        { &input, { P::XDIAL, { 360, 300, 80, 30 }, 0, 3, 1, "", "None" } },
        { &input, { P::XDIAL, { 510, 420, 80, 30 }, 0, 7, 1, "db/Oct", "6" } },
        { &input, { P::XDIAL, { 360, 330, 80, 90 }, 20000, 20000000, 1000, "Hz", "20" } },
        { &input, { P::XVERTICAL_METER, { 780, 300, 60, 150 }, -80000, 0, 100, "dB", "-80.0" } },
        { &input, { P::XVERTICAL_SLIDER, { 70, 510, 60, 110 }, -30000, 15000, 100, "dB", "-30.0" } },
        { &input, { P::XDIAL, { 610, 700, 60, 80 }, 10, 4000, 10, "Oct", "0.01" } },
        { &compressors, { P::XDIAL, { 80, 90, 120, 50 }, -60000, 20000, 100, "dBu", "-60.0" } },
        { &compressors, { P::XDIAL, { 80, 140, 120, 50 }, 100, 2000000, 100, "ms", "0.1" } },
        { &compressors, { P::XDIAL, { 80, 190, 120, 50 }, 100, 6000000, 100, "ms", "0.1" } },
        { &compressors, { P::XDIAL, { 80, 240, 120, 30 }, 0, 39, 1, "", "1:1" } },
        { &output, { P::XDIAL, { 530, 370, 100, 50 }, 10, 4000, 10, "Oct", "0.01" } },
        { &output, { P::XVERTICAL_SLIDER, { 430, 560, 60, 110 }, -30000, 15000, 100, "dB", "-30.0" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown.at.toString());
        auto* control = dynamic_cast<XControlBaseComponent*> (madeAt (*c.page, c.shown.objectId, c.shown.at));
        ASSERT_NE (control, nullptr);
        auto* cached = control->XgetDefinitionCache();
        ASSERT_NE (cached, nullptr);
        // The range is read through the control, while step, unit and text come from its cached
        // definition, so both routes are covered.
        EXPECT_EQ (control->XgetParameterMin(), c.shown.minimum);
        EXPECT_EQ (control->XgetParameterMax(), c.shown.maximum);
        EXPECT_EQ (cached->XgetStep(), c.shown.step);
        EXPECT_EQ (cached->XgetUnit(), c.shown.unit);
        EXPECT_EQ (cached->XgetValueText (c.shown.minimum), c.shown.lowest);
    }
    // The ratio's last text.
    auto* ratio = dynamic_cast<XControlBaseComponent*> (madeAt (compressors, P::XDIAL, { 80, 240, 120, 30 }));
    ASSERT_NE (ratio, nullptr);
    // The list has 40 entries, 0 to 39, so its last position reads "40:1". The cache is known to
    // be set here, since the loop's row for this same control would have ended the test otherwise.
    EXPECT_EQ (ratio->XgetDefinitionCache()->XgetValueText (39), "40:1");
}
