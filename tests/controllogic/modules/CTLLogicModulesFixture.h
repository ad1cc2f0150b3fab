#pragma once
// The control-logic block kinds against the embedded library: the fixture
// serves the real control-logic rows (and nothing else), builds documents
// and runs tables of cases through the engine harness.
#include "controllogic/XControlSchematicContainer.h"
#include "support/ctl/XCTLTestRows.h"
#include "support/FakeClock.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLKindCase.h"
#include <gtest/gtest.h>
#include <memory>

namespace ctlmodules
{
    using namespace morixtest::ctl;
    using Reports = std::vector<std::pair<std::string, std::string>>;

    class CTLModules : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            const auto body = embeddedLibraryBody();
            ASSERT_FALSE (body.empty());
            ASSERT_TRUE (morixtest::loadServedLibraries ({ { "BernowCTLComponentConf_xml", body } }));
        }

        void TearDown() override
        {
            if (auto* manager = XDefinitionLibraryManager::getInstance())
                manager->XclearDefinitionLibraries();
        }

        // Runs each case; every mismatch is one failure line.
        static void runAll (const std::vector<XCTLKindCase>& cases)
        {
            for (const auto& c : cases)
                EXPECT_EQ (runKindCase (c), "") << c.name;
        }
    };

    // The key a block named by its definition reports, for the block the
    // case runner makes (the first child: component id 1).
    inline std::string key (const char* name, int moduleType, int channel, int parameter, int componentId = 1)
    {
        return ("/CTL/" + juce::String (name) + "/" + juce::String (componentId) + "/" + juce::String (moduleType) + "/"
                + juce::String (channel) + "/0/" + juce::String (parameter))
            .toStdString();
    }

    inline XCTLParameterWrite write (int channel, int parameter, const char* text)
    {
        return { channel, 0, parameter, text };
    }
}
