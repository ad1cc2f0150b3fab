// The DSP compile end to end against byte images worked out by hand from the
// record layouts: a two-core current-family design and a one-core
// older-family design, each with its netlist (core regions, id sections,
// parameter data), its preset slots and its 3rd-party configuration; the
// netlist hash against md5sum of the core regions. Then the failures of the
// later passes: a module's parameters ("SCH0006", beside the system side's
// "SCH0005"), the action triggers ("SCH0008") and a module's preset data.
#include "CompileTestSupport.h"
#include "dsp/XDSPActionTriggerCompilableComponent.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XUniqueName.h"
#include "support/TestEnvironment.h"
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace schematiccompilegoldentest
{

using namespace compiletest;
// Named here: the other files of the folder's batch see helpers of the same name.
using compiletest::errorsOf;

namespace
{
    std::string parameter (int id, const std::string& policy, int moduleType, int defaultValue,
                           const std::string& extra = {})
    {
        return "<DSP_PARAMETER ID=\"" + std::to_string (id) + "\" NAME=\"P" + std::to_string (id) + "\" DEFAULT=\""
             + std::to_string (defaultValue) + "\" DUPLICATE_POLICY=\"" + policy + "\" MODTYPE=\""
             + std::to_string (moduleType) + "\" VT=\"0\"" + extra + "/>";
    }

    // Small definitions: the four system components, three modules of each family.
    std::vector<std::string> goldenLibrary()
    {
        return {
            // CPU: the action-trigger switch (7) and value (8) of each channel.
            definition (65517, "DVNCPU_0", "", parameter (7, "CHANNEL", 7, 0) + parameter (8, "CHANNEL", 7, 515)),
            definition (65518, "HwComp", "",
                        parameter (1, "MODULE", 3, 5,
                                   " THIRD_INC=\"TRUE\" THIRD_TYPE=\"1\" THIRD_STRING_TYPE=\"2\" PRECISION=\"1\""
                                   " D_MIN=\"-100\" D_MAX=\"100\"")),
            definition (65519, "SysComp", "", parameter (1, "MODULE", 3, 0, " D_MIN=\"-10\" D_MAX=\"10\"")),
            definition (65528, "SysComp2", "", parameter (1, "MODULE", 3, 0)),
            // Current family.
            definition (5, "GSrc", "IS_SIGNAL_SOURCE=\"TRUE\"", io ("G_1_T_0_OUT=\"1\"")),
            definition (6, "GMid", "",
                        io ("G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" G_1_T_1_OUT=\"1\"")
                            + parameter (2, "CHANNEL", 3, 7, " D_MIN=\"0\" D_MAX=\"60\"") + parameter (3, "MODULE", 1, 0)),
            definition (7, "GSink", "IS_SIGNAL_OUTPUT=\"TRUE\"", io ("G_1_T_0_IN=\"1\"")),
            // Older family: a physical input, a mixer with an open logic input, a physical output.
            definition (8, "HIn", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\"", io ("G_1_T_0_OUT=\"1\"")),
            definition (9, "HMix", "",
                        io ("G_1_T_0_IN=\"1\" G_1_T_1_IN=\"1\" G_1_T_0_OUT=\"1\"")
                            + parameter (1, "CHANNEL", 3, 4,
                                         " THIRD_TOGGLE=\"TRUE\" THIRD_STRING_TYPE=\"1\" PRECISION=\"2\" D_MIN=\"-50\" D_MAX=\"50\"")
                            + parameter (2, "MODULE", 5, 0)),
            definition (10, "HOut", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\"", io ("G_1_T_0_IN=\"1\"")),
        };
    }

    // A byte image: a fill, then hex runs and texts placed at offsets.
    struct Image
    {
        Image (size_t size, juce::uint8 fill = 0xFF) : bytes (size, fill) {}

        // Hex digits; blanks and line breaks are ignored.
        Image& hex (size_t offset, const std::string& digits)
        {
            std::string clean;
            for (char c : digits)
                if (! std::isspace ((unsigned char) c))
                    clean += c;
            for (size_t i = 0; i + 1 < clean.size(); i += 2)
                bytes.at (offset + i / 2) = (juce::uint8) std::stoi (clean.substr (i, 2), nullptr, 16);
            return *this;
        }

        // The text's bytes, then zero bytes up to the field width.
        Image& text (size_t offset, const std::string& value, size_t width = 0)
        {
            for (size_t i = 0; i < std::max (width, value.size()); ++i)
                bytes.at (offset + i) = i < value.size() ? (juce::uint8) value[i] : 0;
            return *this;
        }

        std::vector<juce::uint8> bytes;
    };

    // Equal, or the first difference with the 16 bytes from there on both sides.
    ::testing::AssertionResult sameBytes (const juce::uint8* actual, const Image& expected)
    {
        if (actual == nullptr)
            return ::testing::AssertionFailure() << "no buffer";
        for (size_t i = 0; i < expected.bytes.size(); ++i)
            if (actual[i] != expected.bytes[i])
            {
                const size_t n = std::min<size_t> (16, expected.bytes.size() - i);
                return ::testing::AssertionFailure()
                    << "first difference at 0x" << juce::String::toHexString ((juce::int64) i).toStdString() << ": written " << hexOf (actual + i, n)
                    << ", expected " << hexOf (expected.bytes.data() + i, n);
            }
        return ::testing::AssertionSuccess();
    }

    juce::uint16 wordAt (const juce::uint8* bytes, size_t offset)
    {
        return (juce::uint16) ((bytes[offset] << 8) | bytes[offset + 1]);
    }

    // What the system's md5sum prints for the bytes, written to a file first.
    juce::String md5sumOf (const juce::File& file, const juce::uint8* bytes, size_t size)
    {
        if (! file.replaceWithData (bytes, size))
            return "not written";
        juce::ChildProcess md5sum;
        if (! md5sum.start (juce::StringArray { "/usr/bin/md5sum", file.getFullPathName() }))
            return "md5sum did not start";
        const auto output = md5sum.readAllProcessOutput();
        md5sum.waitForProcessToFinish (10000);
        return output.upToFirstOccurrenceOf (" ", false, false);
    }

    struct GoldenFixture : ::testing::Test
    {
        ScopedDefinitions definitions { std::map<std::string, std::string> {
            { "BernowDSPComponentConf_xml", joined (goldenLibrary()) } } };
        juce::File home = morixtest::testHome();
        ProcessorDevice device;
        ScriptedBoxes boxes { 1 };
        std::unique_ptr<XProjectContainer> project {
            dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)) };

        std::unique_ptr<XSchematicContainer> schematic (int dspType, int cores)
        {
            auto made = makeSchematic (dspType, cores);
            made->XsetLimits (10000, {});
            return made;
        }

        // A module with a component id of the test's choice.
        static XDSPCompilableComponent* add (XSchematicContainer& s, int definitionId, int componentId)
        {
            auto* made = XBaseObject::XcreateObject (definitionId, &s);
            auto* module = dynamic_cast<XDSPCompilableComponent*> (made);
            if (module == nullptr)
            {
                delete made;
                return nullptr;
            }
            module->XsetComponentID ((juce::uint16) componentId);
            module->XsetNumberOfInputs (1);
            module->XreConstructIOPointsFromDefinition();
            s.XaddChild (module);
            return module;
        }

        // The system components of the ids (1 CPU, 2 hardware, 3 system, 4 system of core 2).
        static void addSystem (XSchematicContainer& s, std::initializer_list<int> ids, int cpuChannels = 1)
        {
            for (int id : ids)
            {
                const int definitionId = id == 1 ? 65517 : id == 2 ? 65518 : id == 3 ? 65519 : 65528;
                auto* component = XBaseObject::XcreateObject (definitionId, &s);
                if (auto* module = dynamic_cast<XDSPCompilableComponent*> (component))
                {
                    module->XsetComponentID ((juce::uint16) id);
                    if (id == 1)
                        module->XsetNumberOfInputs (cpuChannels);
                    module->XreConstructIOPointsFromDefinition();
                }
                s.XsetSystemComponent (id, component);
            }
            s.XsetDSPType (s.XgetDSPType(), s.XgetCoreCount());
        }

        static void link (XDSPCompilableComponent& from, int output, XDSPCompilableComponent& to, int input)
        {
            from.XgetOutputPoint (output)->XcreateNewOutputLink (from.XgetComponentID(), output, to.XgetComponentID(), input);
        }

        bool thirdParty (XDSPModuleComponent& module, int key, const juce::String& name)
        {
            if (module.XgetThirdPartyList() == nullptr)
                module.XcreateThirdPartyList();
            return module.XaddThirdPartyControl (key, name, names, count);
        }

        // A schematic of the project, kept until the end of the test.
        XSchematicContainer& projectSchematic (int dspType, int cores)
        {
            owned.push_back (schematic (dspType, cores));
            owned.back()->XsetParent (project.get());
            return *owned.back();
        }

        ~GoldenFixture() override
        {
            for (auto& s : owned)
                s->XsetParent (nullptr);
        }

        XUniqueName names;
        int count = 0;
        std::vector<std::unique_ptr<XSchematicContainer>> owned;
    };

    juce::String line71 (const char* code)
    {
        return XgetMessageText (71) + code + "\n";
    }
}

// --- two cores, current family ---------------------------------------------------------------------------------------

TEST_F (GoldenFixture, a_two_core_current_family_design_compiles_to_the_hand_made_images)
{
    ASSERT_NE (project, nullptr);
    auto* presetList = project->XgetPresetContainer();
    ASSERT_TRUE (presetList->XaddProjectPresetData (0, "Morning", false));
    ASSERT_TRUE (presetList->XaddProjectPresetData (1, "Noon", true));

    // The device's logic count puts the logic floor at 0x1006; audio has no floor.
    device.counts[3] = 0x1005;
    auto* s = &projectSchematic (1, 2);
    s->XsetSamplingRateIndex (1);
    addSystem (*s, { 1, 2, 3, 4 });
    auto* cpu = dynamic_cast<XDSPActionTriggerCompilableComponent*> (s->XgetCPUComponent());
    auto* hardware = dynamic_cast<XDSPCompilableComponent*> (s->XgetHardwareComponent());
    ASSERT_NE (cpu, nullptr);
    ASSERT_NE (hardware, nullptr);
    // Channel 0's trigger on, with the definition's value 515.
    ASSERT_TRUE (cpu->XsetCurrentValueByKey (compiletestKey (7, 0, 0, 7), 1));
    ASSERT_TRUE (hardware->XsetPresetValue (0, 3, 255, 0, 1, 9));
    ASSERT_TRUE (thirdParty (*hardware, compiletestKey (3, 255, 0, 1), "HwLevel"));

    // Component ids against the flow: the sorted list is sink, mid, source.
    auto* sink = add (*s, 7, 10);
    auto* mid = add (*s, 6, 11);
    auto* source = add (*s, 5, 12);
    ASSERT_TRUE (sink != nullptr && mid != nullptr && source != nullptr);
    link (*source, 0, *mid, 0);
    link (*mid, 0, *sink, 0);
    ASSERT_TRUE (mid->XsetPresetValue (0, 3, 0, 0, 2, -3));
    ASSERT_TRUE (thirdParty (*mid, compiletestKey (3, 0, 0, 2), "MidGain"));

    XDSPBernowNetlist::Ptr netlist = new XDSPDorvanNetlist();
    netlist->XinitializeNetlistHeader (77, 2);
    XDSPDorvanPreset presets;
    presets.XresetPresets (77);
    presets.XenablePreset (0, "Morning", false);
    presets.XenablePreset (1, "Noon", true);
    XDSPDorvan3rdPartyControlConfig config;
    int code = 0;
    juce::String text;
    ASSERT_TRUE (s->XcompileSchematic (&device, netlist.get(), &presets, &config, code, text)) << text;
    EXPECT_EQ (code, 0);
    EXPECT_TRUE (boxes.shown.empty());

    // Placement: source and mid on core 1 (ids 0, 1), the output on core 2 (id 4096).
    EXPECT_EQ (source->XgetDynamicID(), 0);
    EXPECT_EQ (mid->XgetDynamicID(), 1);
    EXPECT_EQ (sink->XgetDynamicID(), 4096);
    // 1500 base units of 10000 and 300 for the one buffer between the cores.
    EXPECT_DOUBLE_EQ (s->XgetMIPSUse (0), 18.0);
    EXPECT_DOUBLE_EQ (s->XgetMIPSUse (1), 18.0);

    // Buffers: source out 0x1002, mid out 0x1003 (0x1002 still read), mid's
    // open logic out the logic empty-output id 0x1001. Largest ids: audio
    // 0x1003, logic 0x1002 raised to the floor 0x1006. Remapping from 0x1002:
    // the crossing buffer 0x1003 -> 0x1002 (highest 0x1002), then 0x1002 -> 0x1003.
    const juce::uint8* buffer = netlist->XgetBuffer();
    ASSERT_NE (buffer, nullptr);
    Image cores (2 * 8192);
    // Core 1 header: 2 modules, audio 0x1003 - 0x1000 + 1 = 4, 7 IO pins
    // (3 + 4), IIR/EQ/band/reserved 0, inter-core 0x1002 - 0x1000 + 1 = 3,
    // FIR 0, logic 0x1006 - 0x1000 + 1 = 7, reserved 0, rate index 1.
    cores.hex (0, "0002 0004 0007 0000 0000 0000 0000 0003 00000000 0007 00 01");
    // Source: type 5, 0 in, 1 out, 0 bands, out 0x1002 as 0x1003, padding.
    cores.hex (24, "0005 0000 0001 0000 1003 0000");
    // Mid: type 6, 1 in, 2 out, 0 bands, in 0x1002 as 0x1003, out 0x1003 as
    // 0x1002, logic out 0x1001 with bit 15, padding.
    cores.hex (36, "0006 0001 0002 0000 1003 1002 9001 0000");
    cores.hex (8192 - 4, "0034 0000");
    // Core 2: 1 module, the same audio, inter-core and logic figures, 3 IO pins.
    cores.hex (8192, "0001 0004 0003 0000 0000 0000 0000 0003 00000000 0007 00 01");
    cores.hex (8192 + 24, "0007 0001 0000 0000 1002 0000");
    cores.hex (2 * 8192 - 4, "0024 0000");
    EXPECT_TRUE (sameBytes (buffer, cores));

    // Both headers, field by field.
    for (size_t core = 0; core < 2; ++core)
    {
        const auto* header = buffer + core * 8192;
        EXPECT_EQ (wordAt (header, 2), 4) << "audio, core " << core;
        EXPECT_EQ (wordAt (header, 20), 7) << "logic, core " << core;
        EXPECT_EQ (wordAt (header, 14), 3) << "inter-core, core " << core;
        EXPECT_EQ (header[23], 1) << "rate, core " << core;
    }

    // The hash is md5sum's of the two core regions.
    EXPECT_EQ (netlist->XgetHash(), md5sumOf (home.getChildFile ("cores.bin"), buffer, 2 * 8192));

    // Perm and dynamic ids: CPU, hardware, system, system core 2 (fixed ids
    // 1026, 1025, 1023, 5119), then the modules by component id.
    Image perm (0x1000);
    perm.hex (0, "0001 0002 0003 0004 000a 000b 000c");
    EXPECT_TRUE (sameBytes (buffer + 0x4000, perm));
    Image dynamic (0x1000);
    dynamic.hex (0, "0402 0401 03ff 13ff 1000 0001 0000");
    EXPECT_TRUE (sameBytes (buffer + 0x5000, dynamic));
    // Action triggers: channel 0's page, kind 1 and the value 515.
    Image triggers (0x4000);
    triggers.hex (0, "01 0203");
    EXPECT_TRUE (sameBytes (buffer + 0x6000, triggers));

    // Parameters: the system components in their order, then the modules by component id.
    const std::string segments = "/DSP/DVNCPU_0/1/7/0/0/7:1;/DSP/DVNCPU_0/1/7/0/0/8:515;/DSP/HwComp/2/3/255/0/1:5;"
                                 "/DSP/SysComp/3/3/255/0/1:0;/DSP/SysComp2/4/3/255/0/1:0;"
                                 "/DSP/GMid/11/3/0/0/2:7;/DSP/GMid/11/1/255/0/3:0\r";
    Image parameters (segments.size() + 16);
    parameters.text (0, segments);
    EXPECT_TRUE (sameBytes (buffer + 0xA000, parameters));
    EXPECT_EQ (netlist->XgetUsedSize(), 0xA000 + segments.size());

    // Preset 0: id, length 50, no-mute 0, name, the hash field untouched,
    // then the hardware's value before the module's.
    juce::uint32 size = 0;
    const juce::uint8* slot = presets.XgetEntirePresetBuffer (0, size);
    Image morning (80 + 50 + 16);
    morning.hex (0, "0000 00000032 00").text (7, "Morning", 32);
    morning.text (80, "/DSP/HwComp/2/3/255/0/1:9;/DSP/GMid/11/3/0/0/2:-3\r");
    EXPECT_TRUE (sameBytes (slot, morning));
    // Preset 1 has no module values: its header only.
    slot = presets.XgetEntirePresetBuffer (1, size);
    Image noon (80 + 16);
    noon.hex (0, "0001 00000000 ff").text (7, "Noon", 32);
    EXPECT_TRUE (sameBytes (slot, noon));

    // 3rd-party configuration: two entries, the hardware's first.
    Image entries (0x20000);
    entries.hex (0, "0002");
    entries.text (2, "HwLevel", 33);
    // Flags 2 (increment) + 4 x 1 (type) + 16 (not a meter), string type 2, 0,
    // scale 10, -100, 100, the target.
    entries.hex (2 + 33, "16 02 00 0000000a ffffff9c 00000064").text (2 + 48, "/DSP/HwComp/2/3/255/0/1", 64);
    entries.text (130, "MidGain", 33);
    entries.hex (130 + 33, "10 00 00 00000001 00000000 0000003c").text (130 + 48, "/DSP/GMid/11/3/0/0/2", 64);
    EXPECT_TRUE (sameBytes (config.XgetBuffer(), entries));
}

// --- one core, older family --------------------------------------------------------------------------------------------

TEST_F (GoldenFixture, a_one_core_older_family_design_compiles_to_the_hand_made_images)
{
    ASSERT_NE (project, nullptr);
    auto* presetList = project->XgetPresetContainer();
    ASSERT_TRUE (presetList->XaddProjectPresetData (0, "Dawn", false));
    ASSERT_TRUE (presetList->XaddProjectPresetData (70, "Late", false));

    // Audio: analog in 0-1, network in 2, analog out 3-4, network out 5,
    // reserved 7 and 8, pool from 9. Logic: reserved 5 and 6, pool from 7.
    device.counts[0] = 2; device.counts[1] = 1; device.counts[2] = 1;
    device.counts[3] = 1; device.counts[4] = 1; device.counts[5] = 1;
    auto* s = &projectSchematic (0, 1);
    addSystem (*s, { 2, 3 });
    auto* hardware = dynamic_cast<XDSPCompilableComponent*> (s->XgetHardwareComponent());
    auto* system = dynamic_cast<XDSPCompilableComponent*> (s->XgetSystemComponent());
    ASSERT_TRUE (hardware != nullptr && system != nullptr);
    ASSERT_TRUE (hardware->XsetPresetValue (0, 3, 255, 0, 1, 6));
    ASSERT_TRUE (thirdParty (*system, compiletestKey (3, 255, 0, 1), "SysVol"));

    auto* out = add (*s, 10, 10);
    auto* mix = add (*s, 9, 11);
    auto* in = add (*s, 8, 12);
    ASSERT_TRUE (out != nullptr && mix != nullptr && in != nullptr);
    link (*in, 0, *mix, 0);
    link (*mix, 0, *out, 0);
    ASSERT_TRUE (mix->XsetPresetValue (0, 3, 0, 0, 1, -2));
    ASSERT_TRUE (mix->XsetPresetValue (70, 3, 0, 0, 1, 1));
    ASSERT_TRUE (thirdParty (*mix, compiletestKey (3, 0, 0, 1), "MixLvl"));

    XDSPBernowNetlist::Ptr netlist = new XDSPHalvorinNetlist();
    netlist->XinitializeNetlistHeader (77, 1);
    XDSPHalvorinPreset presets;
    presets.XresetPresets (77);
    presets.XenablePreset (0, "Dawn", false);
    XDSPHalvorin3rdPartyControlConfig config;
    int code = 0;
    juce::String text;
    ASSERT_TRUE (s->XcompileSchematic (&device, netlist.get(), &presets, &config, code, text)) << text;
    EXPECT_EQ (code, 0);
    EXPECT_TRUE (boxes.shown.empty());

    // Buffers: input out 9, mixer out 10 (9 still read), the mixer's open
    // logic input the logic empty-input id 5. Largest: audio 10, logic 7.
    Image image (0x10000);
    // Header: 3 modules, audio 10 + 1, 10 IO pins (3 + 4 + 3), inter-core 10 + 1, logic 7 + 1, rate 0.
    image.hex (0, "0003 000b 000a 0000 0000 0000 0000 000b 00000000 0008 00 00");
    // Input: type 8, 1 in and 1 out (its channel), 0 bands, the physical word
    // (first analog input 0) before the buffer word 9.
    image.hex (24, "0008 0001 0001 0000 0000 0009");
    // Mixer: type 9, 2 in, 1 out, 0 bands, audio in 9, logic in 5 with bit 15, out 10, padding.
    image.hex (36, "0009 0002 0001 0000 0009 8005 000a 0000");
    // Output: type 10, 1 in, 1 out, 0 bands, the buffer word 10, then the
    // physical word (first analog output 3).
    image.hex (52, "000a 0001 0001 0000 000a 0003");
    image.hex (0x1000 - 4, "0040 0000");
    // Parameter arrays: hardware (2) and system (3) module parameters, then
    // the mixer (11): its channel parameter and its meter.
    image.hex (0x1000, "0002 0003 000b 000b");
    image.hex (0x3000, "00ff 00ff 0000 00ff");
    image.hex (0x5000, "0000 0000 0000 0000");
    image.hex (0x7000, "0001 0001 0001 0002");
    image.hex (0x9000, "03 03 03 05");
    image.hex (0xA000, "00000005 00000000 00000004 00000000");
    // One 8-byte name per module entry, in the order of the entries.
    image.text (0xE000, "HwComp", 8).text (0xE008, "SysComp", 8).text (0xE010, "HOut", 8);
    image.text (0xE018, "HMix", 8).text (0xE020, "HIn", 8);
    // Perm ids and the fixed (513, 511) and compiled ids.
    image.hex (0xF400, "0002 0003 000a 000b 000c");
    image.hex (0xF800, "0201 01ff 0002 0001 0000");
    EXPECT_TRUE (sameBytes (netlist->XgetBuffer(), image));
    EXPECT_EQ (netlist->XgetHash(), md5sumOf (home.getChildFile ("core.bin"), netlist->XgetBuffer(), 0x1000));

    // Preset 0 (presets 70 and above are not the family's): index 0 the
    // hardware's 6, index 1 the system's missing value, index 2 the mixer's
    // -2, index 3 its meter without value.
    juce::uint32 size = 0;
    Image dawn (0x5200);
    dawn.hex (0, "00").text (1, "Dawn", 32).hex (65, "00");
    dawn.hex (0x200, "00 ff 00 ff");
    dawn.hex (0x1200, "00000006 ffffffff fffffffe");
    EXPECT_TRUE (sameBytes (presets.XgetEntirePresetBuffer (0, size), dawn));
    EXPECT_EQ (presets.XgetDataLength (0), 4u);

    // 3rd-party configuration: the system component's entry before the mixer's.
    Image entries (0x2000);
    entries.hex (0, "02");
    // Flags 16, string type 0, 0, scale 1, -10, 10, component 3, channel 255, aux 0, parameter 1.
    entries.text (1, "SysVol", 33).hex (1 + 33, "10 00 00 00000001 fffffff6 0000000a 00000003 000000ff 00000000 00000001");
    // Flags 1 (toggle) + 16, string type 1, 0, scale 100, -50, 50, component 11, channel 0, aux 0, parameter 1.
    entries.text (65, "MixLvl", 33).hex (65 + 33, "11 01 00 00000064 ffffffce 00000032 0000000b 00000000 00000000 00000001");
    EXPECT_TRUE (sameBytes (config.XgetBuffer(), entries));
}

// --- failures of the later passes ---------------------------------------------------------------------------------------

TEST_F (GoldenFixture, a_parameter_write_that_fails_for_another_reason_names_its_side)
{
    // A current-family design compiled into an older-family netlist: the
    // parameters cannot be written, whatever the counts.
    struct Case
    {
        bool systemComponents;
        const char* code;
    };
    for (const auto& c : { Case { true, "SCH0005" }, Case { false, "SCH0006" } })
    {
        LogCapture log (1);
        auto s = schematic (1, 1);
        if (c.systemComponents)
            addSystem (*s, { 1, 2 });
        add (*s, 6, 11);
        XDSPBernowNetlist::Ptr netlist = new XDSPHalvorinNetlist();
        netlist->XinitializeNetlistHeader (77, 1);
        XDSPDorvanPreset presets;
        XDSPDorvan3rdPartyControlConfig config;
        int code = 0;
        juce::String text = "before\n";
        EXPECT_FALSE (s->XcompileSchematic (&device, netlist.get(), &presets, &config, code, text));
        EXPECT_EQ (code, 2);
        EXPECT_EQ (text, "before\n" + line71 (c.code));
        EXPECT_TRUE (hasError (log, "XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to"));
        EXPECT_TRUE (hasError (log, "XSchematicContainer::xgenerateSchematicNetlist: Unknown compile error!"));
        // It stops at once: one refusal only, and no header is written.
        const auto errors = errorsOf (log);
        EXPECT_EQ (std::count (errors.begin(), errors.end(),
                               error ("XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to")),
                   std::ptrdiff_t { 1 });
        EXPECT_EQ (wordAt (netlist->XgetBuffer(), 0), 0);
    }
}

TEST_F (GoldenFixture, a_refused_action_trigger_gives_sch0008_before_the_modules_write)
{
    LogCapture log (1);
    auto s = schematic (1, 1);
    // 65 channels: channel 64 has no page.
    addSystem (*s, { 1 }, 65);
    auto* cpu = dynamic_cast<XDSPCompilableComponent*> (s->XgetCPUComponent());
    ASSERT_NE (cpu, nullptr);
    ASSERT_TRUE (cpu->XsetCurrentValueByKey (compiletestKey (7, 0, 0, 7), 1));
    ASSERT_TRUE (cpu->XsetCurrentValueByKey (compiletestKey (7, 64, 0, 7), 1));
    add (*s, 6, 11);
    XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
    netlist->XinitializeNetlistHeader (77, 1);
    XDSPDorvanPreset presets;
    XDSPDorvan3rdPartyControlConfig config;
    int code = 0;
    juce::String text;
    EXPECT_FALSE (s->XcompileSchematic (&device, netlist.get(), &presets, &config, code, text));
    EXPECT_EQ (code, 2);
    EXPECT_EQ (text, line71 ("SCH0008"));
    EXPECT_TRUE (hasError (log, "XSchematicContainer::xgenerateSchematicNetlist: error generating action trigger parameter!"));
    // Channel 0's page was written before the refusal; the module's parameters never were.
    const auto* buffer = netlist->XgetBuffer();
    EXPECT_EQ (hexOf (buffer + 0x2000 + 0x2000, 4), "01 02 03 ff");
    const juce::String section ((const char*) buffer + 0x2000 + 0x6000, (size_t) netlist->XgetParameterBytesUsed());
    EXPECT_TRUE (section.startsWith ("/DSP/DVNCPU_0/1/7/0/0/7:1;"));
    EXPECT_FALSE (section.contains ("GMid"));
    EXPECT_EQ (netlist->XgetPermIDCount(), 1);
}

TEST_F (GoldenFixture, a_module_that_cannot_write_its_preset_gives_text_94)
{
    // The slot of the named preset is not enabled in the record: the module's
    // value (current family) or its place (older family) is refused.
    ASSERT_NE (project, nullptr);
    ASSERT_TRUE (project->XgetPresetContainer()->XaddProjectPresetData (0, "Morning", false));
    for (int dspType : { 1, 0 })
    {
        LogCapture log (1);
        auto* s = &projectSchematic (dspType, 1);
        auto* module = add (*s, dspType == 1 ? 6 : 9, 11);
        ASSERT_NE (module, nullptr);
        if (dspType == 1)
            ASSERT_TRUE (module->XsetPresetValue (0, 3, 0, 0, 2, 1));
        XDSPBernowNetlist::Ptr netlist = dspType == 1 ? (XDSPBernowNetlist*) new XDSPDorvanNetlist() : new XDSPHalvorinNetlist();
        netlist->XinitializeNetlistHeader (77, 1);
        std::unique_ptr<XDSPBernowPreset> presets (dspType == 1 ? (XDSPBernowPreset*) new XDSPDorvanPreset()
                                                                : new XDSPHalvorinPreset());
        presets->XresetPresets (77);
        std::unique_ptr<XDSPBernow3rdPartyControlConfig> config (
            dspType == 1 ? (XDSPBernow3rdPartyControlConfig*) new XDSPDorvan3rdPartyControlConfig()
                         : new XDSPHalvorin3rdPartyControlConfig());
        int code = 0;
        juce::String text = "before\n";
        EXPECT_FALSE (s->XcompileSchematic (&device, netlist.get(), presets.get(), config.get(), code, text)) << dspType;
        EXPECT_EQ (code, 2);
        EXPECT_EQ (text, "before\n" + XgetMessageText (94)) << dspType;
        EXPECT_TRUE (hasError (log, "XSchematicContainer::xgeneratePresetData: Error generating DSP  module preset")) << dspType;
        EXPECT_FALSE (hasError (log, "XSchematicContainer::xgeneratePresetData: Error generating system module preset"));
        // The compile stopped there: the netlist was never finished.
        EXPECT_TRUE (netlist->XgetHash().isEmpty());
    }
}

} // namespace schematiccompilegoldentest
