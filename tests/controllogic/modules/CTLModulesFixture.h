#pragma once
// What the convertor and numeric block tests share: the definition library
// served with the real rows of those kinds, and the key texts of the block
// under test (the case runner's block is the document's first child, id 1).
#include "controllogic/XControlSchematicContainer.h"
#include "controllogic/modules/XCTLRuntimeValues.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "records/XDSPTargetPath.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLKindCase.h"
#include "support/ctl/XCTLLibraryRows.h"
#include <gtest/gtest.h>
#include <string>

namespace ctlmodulestest
{
    using morixtest::ctl::XCTLCaseStep;
    using morixtest::ctl::XCTLKindCase;
    using morixtest::ctl::XCTLParameterWrite;
    using morixtest::ctl::XCTLStoredValue;
    using morixtest::ctl::bytes;
    using morixtest::ctl::runKindCase;
    using Reports = std::vector<std::pair<std::string, std::string>>;

    constexpr int kModuleChannel = 255;

    // The key text of parameter `parameter` (MODTYPE 9, aux 0) of the block under test.
    inline std::string key (const char* name, int channel, int parameter)
    {
        return XcreateDSPParameterID (1, name, 1, 9, (juce::uint8) channel, 0, (juce::uint8) parameter).toStdString();
    }

    class CTLModulesFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The rows are read from the embedded resource before the served
            // library replaces it.
            const auto rows = morixtest::ctl::realLibraryRows (morixtest::ctl::kConvertorAndNumericIds);
            ASSERT_FALSE (rows.empty());
            ASSERT_TRUE (morixtest::loadServedLibraries ({ { "BernowCTLComponentConf_xml", rows } }));
        }

        void TearDown() override
        {
            if (auto* manager = XDefinitionLibraryManager::getInstance())
                manager->XclearDefinitionLibraries();
        }
    };

    // A case runs clean: the runner's lines are the failure message.
    inline void expectCase (const XCTLKindCase& kindCase)
    {
        EXPECT_EQ (runKindCase (kindCase), "");
    }
}
