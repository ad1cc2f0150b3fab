#pragma once
// Definitions and helpers shared by the control base tests.
#include "core/util/XUtility.h"
#include "definitions/DefinitionTestSupport.h"
#include "support/fakes/FakeControlComponents.h"
#include "support/fakes/FakeModelObjects.h"
#include <gtest/gtest.h>

namespace controltest
{
    using deftest::error;
    using deftest::warning;
    using deftest::LogCapture;
    using morixtest::fakes::FakeControl;

    // A DSP module with a stepped level (-100..100 step 5, one decimal, dB),
    // a mode with value texts kept out of presets, and a meter value; an
    // Audio Weaver module; a generic protocol whose write message names value table 3.
    inline std::map<std::string, std::string> libraries()
    {
        return {
            { "BernowDSPComponentConf_xml",
              "<DEFINITION ID=\"7100\" NAME=\"GAIN___A\" DESC=\"gain\">"
              "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"-20\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"5\""
              " PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"3\" MINI_CONTROL_TYPE=\"MINI_CONTROL_DIAL\" THIRD_TYPE=\"4\"/>"
              "<DSP_PARAMETER ID=\"2\" NAME=\"Mode\" VT=\"0\" DEFAULT=\"1\" D_MIN=\"0\" D_MAX=\"3\" D_STEP=\"1\" MAP_STR=\"TRUE\""
              " STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\" STR_3=\"High\" MODTYPE=\"3\" NO_PRESET=\"TRUE\"/>"
              "<DSP_PARAMETER ID=\"3\" NAME=\"Peak\" VT=\"4\" D_MAX=\"0\" MODTYPE=\"1\"/>"
              "<DSP_PARAMETER ID=\"4\" NAME=\"Big\" VT=\"0\" D_MIN=\"2147483640\" D_MAX=\"2147483647\" D_STEP=\"3\""
              " MAP_STR=\"TRUE\" MODTYPE=\"3\"/>"
              "<DSP_PARAMETER ID=\"5\" NAME=\"Flat\" VT=\"0\" D_MIN=\"0\" D_MAX=\"2\" D_STEP=\"0\" MAP_STR=\"TRUE\""
              " STR_0=\"a\" MODTYPE=\"3\"/>"
              "</DEFINITION>\n" },
            { "BernowAWDSPComponentConf_xml",
              "<DEFINITION ID=\"7\" NAME=\"AWMIXER1\" CHANNEL_PARAM=\"gain\">"
              "<AW_DSP_PARAMETER ID=\"1\" NAME=\"Gain\" HANDLE=\"gain\" VT=\"0\" DEFAULT=\"12\" D_MIN=\"-60\" D_MAX=\"24\" UNIT=\"dB\"/>"
              "</DEFINITION>\n" },
            { "BernowControlComponentConf_xml", "<DEFINITION ID=\"112001\" NAME=\"DIAL\" DESC=\"Dial\"/>\n" },
            { "BernowGenericProtocolConf_xml",
              "<DEFINITION ID=\"2000001\" NAME=\"Proto\" DESC=\"p\" MANUFACTURER=\"Maker\" TRANSPORT=\"0\" REMOTE_PORT=\"23\">"
              "<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"0\"><ENTRY DSP=\"1\" UI=\"10\" DS=\"1\"/></VALUE_TABLE>"
              "<MSG ID=\"1\" NAME=\"SET\" DESC=\"Set\" IN_OUT=\"0\" LOOKUP_TABLE=\"3\"/>"
              "</DEFINITION>\n" },
        };
    }

    inline std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        return XUtility::XreadXmlText (text, "test");
    }

    inline juce::String saved (XControlBaseComponent& control, bool definitionData = false)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (control.XsaveXML (out, true, 0, definitionData));
        return out.toString();
    }

    inline juce::String attributes (XControlBaseComponent& control, bool definitionData = false)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (control.XwriteXMLAttributes (out, 0, definitionData));
        return out.toString();
    }

    // Loads a control element's text into a new control; 'ok' gets the result.
    inline std::unique_ptr<FakeControl> loaded (const juce::String& text, bool* ok = nullptr)
    {
        auto control = std::make_unique<FakeControl>();
        auto element = parse (text);
        EXPECT_NE (element, nullptr) << text;
        const bool result = element != nullptr && control->XloadXML (*element);
        if (ok != nullptr)
            *ok = result;
        return control;
    }

    class ControlTest : public testing::Test
    {
    protected:
        // Only the lines of the test itself count, not those of loading the libraries.
        ControlTest() { log.clear(); }
        LogCapture log { 1 };   // errors: the definition lookups warn of every miss
        morixtest::fakes::ScopedDefinitions definitions { libraries() };
    };

    // An own-DSP id element of the level parameter of module 3 on device component 5.
    inline const char* const levelID = "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___A\" MID=\"3\" DEVICE_PERM_ID=\"5\" MT=\"3\" C=\"2\" A=\"0\" P=\"1\"/>";
}
