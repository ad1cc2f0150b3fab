/*
 * Builds the definition library texts for tests of the DSP device and installs them for the life
 * of a test fixture. The embedded libraries are cut down to their rows, test rows are added, and
 * the resulting map goes to the fixture's ScopedDefinitions member before the test body makes
 * devices through the object factory. Two helpers hook into global state, one for resources and
 * one for message boxes; each installs itself in its constructor and resets in its destructor, so
 * it belongs on the stack of the test. Teardown deletes the physical device manager singleton, so
 * one test's devices don't reach the next.
 */
#pragma once
// The main family's DSP device over the embedded definition libraries, with
// test models beside the embedded Dorvan 569 (702105):
//   701008  no Dante option, a Dante default per rate (4; 16; 2 to 16 channels),
//           network logic and voltage cards, preset trigger, no CAN
//   701009  the same with FIXED_ARCHI
//   701010  the same with a template whose rate and board a test serves
//   701011  a model whose CHILD names no template
//   701023  the wall-panel IO unit of the 701008 model
//   701025  a wall-panel IO unit whose CHILD names no template
// A test serves its own templates (XResources override) while it runs.
#include "core/app/XDialogs.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "support/LogFileCapture.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeModelObjects.h"
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dorvandsptest
{
    using morixtest::fakes::ScopedDefinitions;

    // Unscoped with int as the underlying type, so the ids pass straight to testModel() and make()
    // without a cast.
    enum : int
    {
        dorvan569 = 702105, byRate = 701008, fixedArchi = 701009, servedTemplate = 701010, noTemplate = 701011,
        draskIO = 701023, draskNoTemplate = 701025,
    };

    // The LIBRARY body of an embedded library.
    inline std::string embeddedBody (const char* resource)
    {
        // The search for ">" starts at the opening tag, which skips an XML declaration before it
        // and the tag's own attributes. For <LIBRARY A="1"><DEFINITION/></LIBRARY> the result is
        // <DEFINITION/>. A text without the closing tag gives an empty body, since the end index
        // is then -1.
        const auto text = XResources::XgetResourceData (resource).toString();
        const int open = text.indexOf ("<LIBRARY");
        const int start = text.indexOf (open, ">") + 1;
        return text.substring (start, text.lastIndexOf ("</LIBRARY>")).toStdString();
    }

    // The extra attributes go in as raw text behind the common ones, so they must be escaped
    // already and must not repeat a common one such as PROCESSOR: XML forbids duplicate
    // attributes.
    inline std::string testModel (int id, const std::string& extra)
    {
        return "    <DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"TEST_" + std::to_string (id)
               + "\" DESC=\"Test processor\" MANUFACTURER=\"Bernow\" PROCESSOR=\"DORVAN_569_WIDE\""
                 " MASTER_IO_CARD=\"CARD_3N64x64R1\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"16\""
                 " SLOT_TYPE=\"CARD_AI8 CARD_AO8\" DSP_D_TYPE=\"1\" MAX_HW_CHNL=\"64\" MAX_SYS_CHNL=\"1\""
                 " MAX_CPU_CHNL=\"1\" MAX_HW_MIC_PRE_CHNL=\"64\" MAX_HW_LOGIC_OUT_CHNL=\"16\" HW_PANEL_NAME=\"Test_HW\""
                 " SCHEDULER=\"TRUE\" CONTROLLER=\"TRUE\" EXPORT_DSG=\"TRUE\" IMPORT_DSG=\"TRUE\" "
               + extra + "/>\n";
    }

    // The bodies come without their LIBRARY element, so a caller can append further rows with a
    // plain +=, as compileLibraries() does.
    inline std::map<std::string, std::string> libraries()
    {
        // Shared by three rows. The Dante cards are listed in the order of their SUPPORT_RATE, 0,
        // 1 and 2, and TEST_NET_MIN2 serves both as the last Dante default and as the network
        // voltage card.
        const std::string byRateModel = "CHILD=\"Dorvan569_Schematic.xml\" DANTE_DEFAULT_TYPE=\"TEST_DANTE_R0"
                                        " TEST_DANTE_R1 TEST_NET_MIN2\" NETWORK_GPIO_AVAILABLE=\"TRUE\""
                                        " NETWORK_LOGIC_TYPE=\"CARD_NET_LOGIC\" NETWORK_VOLTAGE_TYPE=\"TEST_NET_MIN2\""
                                        " PRESET_TRIGGER=\"TRUE\"";
        std::map<std::string, std::string> result;
        for (const char* name : { "BernowIOConf_xml", "BernowLinkConf_xml", "BernowDeviceModelComponentConf_xml",
                                  "BernowDSPComponentConf_xml", "BernowSystemComponentConf_xml",
                                  "BernowContainerConf_xml", "BernowEditorConf_xml", "BernowHalvorinDeviceComponentConf_xml" })
            result[name] = embeddedBody (name);
        result["BernowDeviceProcessorConf_xml"]
            = embeddedBody ("BernowDeviceProcessorConf_xml")
              + "    <DEFINITION ID=\"610090\" NAME=\"TEST_PROC\" NUM_OF_DSP_CORE=\"2\" MAX_MIPS=\"1000\""
                " MAX_MEM=\"1 2 3 4 5 6 7\" MAX_AUDIO_IO=\"32\" MAX_NETWORK_IO=\"64\"/>\n";
        // These cards are named by the model rows below, so a renamed card must be changed there
        // too. The different point counts (4 and 16) and minimums (1 and 2) let a test tell which
        // card was chosen.
        result["BernowIOBoardConf_xml"]
            = embeddedBody ("BernowIOBoardConf_xml")
              + "    <DEFINITION ID=\"600990\" NAME=\"TEST_NET_MIN2\" DESC=\"Network voltage, 2 to 16\" IOFIX=\"TRUE\""
                " MASTER=\"FALSE\" CARD_MODULE_ID=\"65509\" NUM_OF_POINTS=\"16\" MIN_NUM_OF_POINTS=\"2\" SUPPORT_RATE=\"2\"/>\n"
                "    <DEFINITION ID=\"600991\" NAME=\"TEST_DANTE_R0\" IOFIX=\"TRUE\" MASTER=\"FALSE\" CARD_MODULE_ID=\"65525\""
                " NUM_OF_POINTS=\"4\" MIN_NUM_OF_POINTS=\"1\" SUPPORT_RATE=\"0\"/>\n"
                "    <DEFINITION ID=\"600992\" NAME=\"TEST_DANTE_R1\" IOFIX=\"TRUE\" MASTER=\"FALSE\" CARD_MODULE_ID=\"65525\""
                " NUM_OF_POINTS=\"16\" MIN_NUM_OF_POINTS=\"1\" SUPPORT_RATE=\"1\"/>\n";
        // The servedTemplate row has the Dante defaults but none of the network logic, voltage or
        // preset trigger attributes. The two rows that name the missing template have neither.
        result["BernowDorvanDeviceComponentConf_xml"]
            = embeddedBody ("BernowDorvanDeviceComponentConf_xml") + testModel (byRate, byRateModel)
              + testModel (fixedArchi, byRateModel + " FIXED_ARCHI=\"TRUE\"")
              + testModel (servedTemplate, "CHILD=\"Served_Schematic.xml\" DANTE_DEFAULT_TYPE=\"TEST_DANTE_R0"
                                           " TEST_DANTE_R1 TEST_NET_MIN2\"")
              + testModel (noTemplate, "CHILD=\"Missing_Schematic.xml\"") + testModel (draskIO, byRateModel)
              + testModel (draskNoTemplate, "CHILD=\"Missing_Schematic.xml\"");
        return result;
    }

    // Serves resources by name over the embedded ones while it lives.
    class ServedResources
    {
    public:
        // The hook captures this, so the object must stay where it was built until its destructor
        // resets the override.
        explicit ServedResources (std::map<std::string, std::string> texts) : served (std::move (texts))
        {
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char*
            {
                // Names are matched exactly, case included; nullptr says that this object has no
                // such resource.
                auto it = served.find (name.toStdString());
                if (it == served.end())
                    return nullptr;
                // The size leaves out the terminating null. The pointer leads into the map's own
                // string, so it is valid only while this object lives.
                size = (int) it->second.size();
                return it->second.c_str();
            });
        }
        ~ServedResources() { XResources::XresetOverride(); }

    private:
        std::map<std::string, std::string> served;
    };

    // Answers the message boxes in turn (1: the first button) and records them.
    class ScriptedBoxes
    {
    public:
        explicit ScriptedBoxes (std::vector<int> answersInTurn = {}) : answers (std::move (answersInTurn))
        {
            // Each request is recorded before it is answered, so a box the script did not foresee
            // shows up in requests as well. With the answers 1 and 2, a third box gets 0.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r)
            {
                requests.push_back (r);
                const int answer = next < answers.size() ? answers[next] : 0;
                ++next;
                return answer;
            });
        }
        ~ScriptedBoxes() { XDialogs::XresetResponder(); }
        std::vector<XDialogs::Request> requests;

    private:
        std::vector<int> answers;
        size_t next = 0;
    };

    class DorvanDSPDeviceTest : public testing::Test
    {
    protected:
        // The first run of the message loop delivers what is still posted while the manager
        // exists; the second delivers what its deletion posted. A derived fixture that overrides
        // this has to call it, and should drop its own devices first, as DSPCompileTest does with
        // its project.
        void TearDown() override
        {
            morixtest::runMessageLoopFor (10);
            XPhysicalDeviceManager::deleteInstance();
            morixtest::runMessageLoopFor (10);
        }

        // A new device of the model, made by the factory (parent optional).
        template <class T = XDorvanDSPDevice>
        std::unique_ptr<T> make (int objectId, const juce::String& name = "Dsp", XBaseObject* parent = nullptr)
        {
            // Owned as the base type until the cast has succeeded, so an object of the wrong class
            // is deleted here.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectId, parent));
            auto* device = dynamic_cast<T*> (object.get());
            // Only records the failure and lets the test go on, so the caller may receive a
            // nullptr.
            EXPECT_NE (device, nullptr) << objectId;
            if (device == nullptr)
                return nullptr;
            // The base pointer must let go before the typed one takes over, otherwise both would
            // delete the device.
            object.release();
            device->XsetName (name);
            return std::unique_ptr<T> (device);
        }

        // The log lines that contain the part anywhere, in log order, with their level in front;
        // empty when none matches.
        std::vector<std::string> lines (const char* part) const
        {
            std::vector<std::string> result;
            for (auto& line : log.levelAndTextLines (true))
                if (line.find (part) != std::string::npos)
                    result.push_back (line);
            return result;
        }

        // Declared before the definitions, so the capture is running when they are installed and
        // still running when they are taken away.
        morixtest::LogFileCapture log { 3 };
        ScopedDefinitions definitions { libraries() };
    };

    // The text a stream writer produced.
    template <class Write>
    std::string written (Write&& write)
    {
        // A writer that returns false fails the test but does not end it; the text written up to
        // then is still returned.
        juce::MemoryOutputStream out;
        EXPECT_TRUE (write (out));
        return out.toString().toStdString();
    }
}
