#pragma once
// The fixture of the dial and button tests: the control definitions the
// factory gives them, and a DSP module whose parameters give the ranges the
// tests need.
#include "core/object/XBaseObject.h"
#include "panels/ControlTestSupport.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "records/XPropertyList.h"
#include <memory>

namespace controlkinds
{
    using controltest::error;
    using controltest::LogCapture;
    using controltest::parse;
    using morixtest::fakes::FakeControl;

    // GAIN___A parameters: 1 level -100..100 step 5 (one decimal, dB);
    // 2 mode 0..3 with texts; 3 span 0..200; 4 signed -2..2 with texts;
    // 5 flat 0..2 of step 0 with texts.
    inline std::map<std::string, std::string> libraries()
    {
        auto libs = controltest::libraries();
        libs["BernowDSPComponentConf_xml"] =
            "<DEFINITION ID=\"7100\" NAME=\"GAIN___A\" DESC=\"gain\">"
            "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"5\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"3\"/>"
            "<DSP_PARAMETER ID=\"2\" NAME=\"Mode\" VT=\"0\" D_MIN=\"0\" D_MAX=\"3\" D_STEP=\"1\" MAP_STR=\"TRUE\""
            " STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\" STR_3=\"High\" MODTYPE=\"3\"/>"
            "<DSP_PARAMETER ID=\"3\" NAME=\"Span\" VT=\"0\" D_MIN=\"0\" D_MAX=\"200\" D_STEP=\"1\" MODTYPE=\"3\"/>"
            "<DSP_PARAMETER ID=\"4\" NAME=\"Signed\" VT=\"0\" D_MIN=\"-2\" D_MAX=\"2\" D_STEP=\"1\" MAP_STR=\"TRUE\""
            " STR_0=\"Zero\" STR_1=\"One\" STR_2=\"Two\" MODTYPE=\"3\"/>"
            "<DSP_PARAMETER ID=\"5\" NAME=\"Flat\" VT=\"0\" D_MIN=\"0\" D_MAX=\"2\" D_STEP=\"0\" MAP_STR=\"TRUE\""
            " STR_0=\"a\" STR_1=\"b\" STR_2=\"c\" MODTYPE=\"3\"/>"
            "</DEFINITION>\n";
        libs["BernowControlComponentConf_xml"] =
            "<DEFINITION ID=\"112000\" NAME=\"Dial\" DESC=\"Dial\"/>\n"
            "<DEFINITION ID=\"112001\" NAME=\"VerticalSlider\" DESC=\"Vertical Slider\"/>\n"
            "<DEFINITION ID=\"112005\" NAME=\"ToggleButton\" DESC=\"On/OFF Red Button\"/>\n"
            "<DEFINITION ID=\"112017\" NAME=\"ActionButton\" DESC=\"Action Button\"/>\n"
            "<DEFINITION ID=\"112010\" NAME=\"Graph\" DESC=\"Response Graph\"/>\n"
            "<DEFINITION ID=\"112012\" NAME=\"PresetButton\" DESC=\"Preset Button\"/>\n"
            "<DEFINITION ID=\"112015\" NAME=\"PresetUpdateButton\" DESC=\"Update Preset Button\"/>\n"
            "<DEFINITION ID=\"116004\" NAME=\"GenericTextBox\" DESC=\"Generic Control TextBox\"/>\n"
            "<DEFINITION ID=\"116005\" NAME=\"CTLTextBox\" DESC=\"CTL TextBox\"/>\n"
            "<DEFINITION ID=\"116006\" NAME=\"CTLTextEditor\" DESC=\"CTL TextEditor\"/>\n";
        return libs;
    }

    enum Parameter { LEVEL = 1, MODE = 2, SPAN = 3, SIGNED = 4, FLAT = 5 };

    // An own-DSP id element of parameter p of module 3 (device component 5, not mapped yet).
    inline juce::String parameterElement (int parameter)
    {
        return "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___A\" MID=\"3\" DEVICE_PERM_ID=\"5\" MT=\"3\" C=\"2\" A=\"0\" P=\""
             + juce::String (parameter) + "\"/>";
    }

    // A control made by the factory under the id, filled from the element text.
    template <class Control>
    std::unique_ptr<Control> made (int objectId, const juce::String& element = {})
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectId, nullptr));
        auto* control = dynamic_cast<Control*> (object.get());
        EXPECT_NE (control, nullptr) << objectId;
        if (control == nullptr)
            return nullptr;
        object.release();
        if (element.isNotEmpty())
        {
            auto xml = parse (element);
            EXPECT_NE (xml, nullptr) << element;
            if (xml != nullptr)
                EXPECT_TRUE (control->XloadXML (*xml)) << element;
        }
        return std::unique_ptr<Control> (control);
    }

    inline juce::String attributesOf (XControlBaseComponent& control, bool definitionData = false)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (control.XwriteXMLAttributes (out, 0, definitionData));
        return out.toString();
    }

    // What the kind adds after the base's attributes (none in the elements
    // these tests use): everything after the sizable component's colours.
    inline juce::String ownAttributes (XControlBaseComponent& control, bool definitionData = false)
    {
        const auto all = attributesOf (control, definitionData);
        EXPECT_TRUE (all.contains (" TEXT_COLOR=\"white\"")) << all;
        return all.fromFirstOccurrenceOf (" TEXT_COLOR=\"white\"", false, false);
    }

    // The bytes of a block as a string (the framework's block comparison
    // hands a null pointer to memcmp for empty blocks).
    inline std::string bytesOf (const juce::MemoryBlock& block)
    {
        return block.isEmpty() ? std::string() : std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    struct WebOutput
    {
        juce::String script, html;
        int counter = 0;
        bool ok = false;
    };

    inline WebOutput web (XControlBaseComponent& control, int counter = 0)
    {
        juce::MemoryOutputStream html, script;
        WebOutput result;
        result.counter = counter;
        result.ok = control.XgenerateWebFiles (&html, &script, nullptr, 0, result.counter);
        result.script = script.toString();
        result.html = html.toString();
        return result;
    }

    // The script entry of an unbound control at 0,0 of the given size, with
    // the kind's own fields in between.
    inline juce::String entry (int n, const juce::String& type, int id, int width, int height, const juce::String& own)
    {
        return "G_objectList[" + juce::String (n) + "] =\n{\nobjType:\"" + type + "\", objName:\"X_" + juce::String (id) + "\", \n"
             + "x:0, y:30, width:" + juce::String (width) + ", height:" + juce::String (height) + ",\n"
             + "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n"
             + "numParam:0,\nnonControl:false,\n"
             + "uimax:2147483647, uimin:-2147483647, uistep:2147483647, unit:\"\", showunit:true, precision:0" + own + "\n};\n";
    }

    class ControlKindTest : public testing::Test
    {
    protected:
        ControlKindTest() { log.clear(); }
        LogCapture log { 1 };
        morixtest::fakes::ScopedDefinitions definitions { libraries() };
    };

    // The present rows of a list among the ids given.
    inline std::vector<int> presentRows (const XPropertyList& list, std::initializer_list<int> ids)
    {
        std::vector<int> rows;
        for (int id : ids)
            if (list.XisPresent (id))
                rows.push_back (id);
        return rows;
    }
}
