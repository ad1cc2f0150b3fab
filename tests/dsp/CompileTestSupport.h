#pragma once
// Module definitions with known costs, devices with known processors and
// IO counts, and the scripted boxes of the DSP compile tests.
#include "SchematicTestSupport.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "devices/XGenericDevice.h"
#include "support/fakes/FakeProjectDevice.h"
#include <functional>

namespace compiletest
{
    using namespace schematictest;

    inline std::string throughIO()
    {
        return io ("G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"");
    }

    // Both families' cost elements with the same attributes.
    inline std::string costs (const std::string& attributes)
    {
        return "<DSP_DORVAN_MIPS " + attributes + "/><DSP_HALVORIN_MIPS " + attributes + "/>";
    }

    // IDs and names run from 0 to count - 1: parameters (2) gives ID 0 named P0 and ID 1 named P1,
    // and a count of 0 gives an empty text.
    inline std::string parameters (int count, int moduleType = 3)
    {
        std::string text;
        for (int id = 0; id < count; ++id)
            text += "<DSP_PARAMETER ID=\"" + std::to_string (id) + "\" NAME=\"P" + std::to_string (id)
                  + "\" DEFAULT=\"0\" DUPLICATE_POLICY=\"CHANNEL\" MODTYPE=\"" + std::to_string (moduleType) + "\" VT=\"0\"/>";
        return text;
    }

    // These ids must not clash with the rows of schematicLibrary(), which already uses 20 and 21
    // among others. plain is its "Proc" row, so compileLibrary() adds nothing for it.
    enum : int
    {
        limited = 22, grouped = 23, heavy = 24, heavyMemory = 25, source = 26, sink = 27, otherProcessor = 28,
        no96k = 29, scaled = 30, memoryHungry = 31, manyParameters = 32, meters = 33, plain = 20,
    };

    // The schematic library with a hardware component whose parameter is a
    // phantom switch, and the compile's own module kinds.
    inline std::vector<std::string> compileLibrary()
    {
        std::vector<std::string> library;
        // rfind with position 0 is a prefix test. The old 65518 row is dropped so that the
        // replacement below, with LIMIT set on its parameter, is the one row with that id.
        for (auto& d : schematicLibrary())
            if (d.rfind ("<DEFINITION ID=\"65518\"", 0) != 0)
                library.push_back (d);
        library.push_back (definition (65518, "HwComp", "",
                                       io ("G_1_T_0_IN=\"1\"")
                                           + "<DSP_PARAMETER ID=\"1\" NAME=\"Phantom\" DEFAULT=\"0\" DUPLICATE_POLICY=\"CHANNEL\""
                                             " MODTYPE=\"3\" VT=\"0\" LIMIT=\"TRUE\"/>"));
        library.push_back (definition (limited, "Lim", "LIMITED_OBJ=\"TRUE\"",
                                       throughIO() + costs ("PER_CORE_LIMIT=\"2\" MIPS_BASE=\"100\"")));
        // The two groups have different numbers (7 and 3), as do SINGLE_DM_BASE (10) and MEM_BASE
        // (4), so a total shows which of them went into it.
        library.push_back (definition (grouped, "Grp", "",
                                       throughIO()
                                           + costs ("MIPS_BASE=\"100\" SINGLE_MIPS=\"TRUE\" SINGLE_MIPS_GROUP=\"7\""
                                                    " SINGLE_DM_BASE=\"10 0 0 0 0 0 0\" SINGLE_DM_GROUP=\"3\""
                                                    " MEM_BASE=\"4 0 0 0 0 0 0\"")));
        library.push_back (definition (heavy, "Heavy", "", throughIO() + costs ("MIPS_BASE=\"1000\"")));
        library.push_back (definition (heavyMemory, "HeavyMem", "",
                                       throughIO() + costs ("MIPS_BASE=\"1000\" MEM_BASE=\"0 20 0 0 0 0 0\"")));
        library.push_back (definition (source, "Src", "IS_SIGNAL_SOURCE=\"TRUE\"", io ("G_1_T_0_OUT=\"1\"")));
        library.push_back (definition (sink, "Sink", "IS_SIGNAL_OUTPUT=\"TRUE\"", io ("G_1_T_0_IN=\"1\"")));
        library.push_back (definition (otherProcessor, "OtherProc", "SUPPORTED_PROCESSOR=\"(OTHER)\"", throughIO()));
        library.push_back (definition (no96k, "No96", "EXCLUDED_SAMPLING_RATE=\"1\"", throughIO()));
        // 100 MIPS per channel (and 1 more on the older family).
        library.push_back (definition (scaled, "Scaled", "",
                                       throughIO() + "<DSP_DORVAN_MIPS CH_ONLY=\"TRUE\" MIPS_1_CH=\"100\" MIPS_ADD_CH=\"100\"/>"
                                           "<DSP_HALVORIN_MIPS CH_ONLY=\"TRUE\" MIPS_BASE=\"1\" MIPS_1_CH=\"100\" MIPS_ADD_CH=\"100\"/>"));
        library.push_back (definition (memoryHungry, "MemHungry", "", throughIO() + costs ("MEM_BASE=\"0 150 0 0 0 0 0\"")));
        library.push_back (definition (manyParameters, "ManyParams", "", throughIO() + parameters (128)));
        library.push_back (definition (meters, "Meters", "", throughIO() + parameters (64, 1)));
        return library;
    }

    inline const std::string processors =
        "<DEFINITION ID=\"900100\" NAME=\"PROC_X\" MAX_AUDIO_IO=\"8\" MAX_NETWORK_IO=\"4\" MAX_RESERVED_IO=\"2\""
        " MAX_LOGIC_IO=\"3\" MAX_CONTROL_IO=\"2\" MAX_TRIGGER_IO=\"1\"/>\n";

    // The id goes into both ID and NAME, so 5 gives GEN_5, and two cards with different ids never
    // share a name.
    inline std::string cardDevice (int id, int phantom)
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"GEN_" + std::to_string (id)
             + "\" DESC=\"Processor\" MANUFACTURER=\"Unknown\" CONF_MAP=\"TRUE\" PROCESSOR=\"PROC_X\" MAX_PHANTOM=\""
             + std::to_string (phantom) + "\" DSP_D_TYPE=\"1\"/>\n";
    }

    // A project device of no family with a processor and IO counts of the test's choice.
    class ProcessorDevice : public morixtest::fakes::FakeProjectDevice
    {
    public:
        juce::String XgetProcessorName() override { return processor; }
        juce::uint16 XgetMaxAudioIO() override { return counts[0]; }
        juce::uint16 XgetMaxNetworkIO() override { return counts[1]; }
        juce::uint16 XgetMaxReservedIO() override { return counts[2]; }
        juce::uint16 XgetMaxLogicIO() override { return counts[3]; }
        juce::uint16 XgetMaxControlIO() override { return counts[4]; }
        juce::uint16 XgetMaxTriggerIO() override { return counts[5]; }

        juce::String processor = "PROC_X";
        // Indexed in the order audio, network, reserved, logic, control, trigger, the order of the
        // maxima in processors. All start at 0, so a test sets just the counts it needs.
        juce::uint16 counts[6] {};
    };

    // Every box shown, answered by the script (1 the first button).
    struct ScriptedBoxes
    {
        // The responder keeps this, so the object must stay where it was built until its
        // destructor has reset the responder.
        explicit ScriptedBoxes (int answer = 1) : answer (answer)
        {
            XDialogs::XsetResponder ([this] (const XDialogs::Request& request)
            {
                // Recorded before onShow runs, so the callback finds the current request in
                // shown.back().
                shown.push_back (request);
                if (onShow)
                    onShow();
                // Read after onShow, so the callback can still change the reply. this-> names the
                // member, which the constructor parameter would otherwise hide.
                return this->answer;
            });
        }
        ~ScriptedBoxes() { XDialogs::XresetResponder(); }

        int answer;
        std::vector<XDialogs::Request> shown;
        std::function<void()> onShow;
    };

    // Puts back the value found at construction, not a fixed default, so nested scopes unwind
    // correctly, also when a failed ASSERT leaves the test early. The flag is held by reference
    // and must outlive the scope.
    struct ScopedSetting
    {
        ScopedSetting (std::atomic<bool>& flag, bool value) : flag (flag), previous (flag.load()) { flag = value; }
        ~ScopedSetting() { flag = previous; }
        std::atomic<bool>& flag;
        bool previous;
    };
}
