// The older family's DSP device: its element, the default schematic and the
// model's set-up of it, the compile into the family's records and the hash
// comparison, the push on a recording proxy, validation, the design check,
// export and import, IO labels and the 3rd-party routing; and the project's
// compile, push, online preparation and save check over the DSP devices of
// both families.
#include "DorvanDSPCompileTestSupport.h"
#include "devices/XHalvorinDSPDevice.h"
#include "dsp/XSchematicContainer.h"
#include "model/XIO.h"
#include "project/XProjectPushContext.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XHalvorinDeviceID.h"
#include <map>
#include <optional>

namespace halvorindspdevicetest
{

using namespace dspcompiletest;
using dspcompiletest::written;
using morixtest::fakes::FakeSchematic;

namespace
{
    // The compile names its work file after this id, so the tests look for "42temp_Schematic.xml".
    // Change the id and those names must change with it.
    constexpr juce::uint64 rackId = 42;

    // A smallest design for the older family, with DSP type 0 and one core. The label and routing
    // tests find the input component by its COMP_ID 5 and need at least one output on it, so keep
    // both when editing the text.
    const std::string olderTemplate
        = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n"
          "  <BERNOW_HEADER XML_TYPE=\"1\" XML_CONSOLE_APP=\"DorvanConsole\" XML_APP_VERSION=\"4.6.3\"></BERNOW_HEADER>\n"
          "<SCHEMATIC DEF_ID=\"130005\" CONTAINER_WIDTH=\"3000\" CONTAINER_HEIGHT=\"2000\" NAME=\"Schematic\" DSP_TYPE=\"0\""
          " NUM_DSP_CORE=\"1\" SAMPLING_RATE=\"0\">\n"
          "<COMPONENT DEF_ID=\"63\" COMP_ID=\"5\" DISPLAY_ORDER=\"0\" X=\"40\" Y=\"80\" NAME=\"Input\" DSP_TYPE=\"0\" NUM_IN=\"4\" NUM_OUT=\"4\"></COMPONENT>\n"
          "<COMPONENT DEF_ID=\"64\" COMP_ID=\"6\" DISPLAY_ORDER=\"1\" X=\"900\" Y=\"80\" NAME=\"Output\" DSP_TYPE=\"0\"></COMPONENT>\n"
          "</SCHEMATIC>\n</BERNOW>\n";
}

// Shared ground for the tests: a device with its default schematic, either alone or mapped to a
// fake rack. The proxy stays null until mappedDevice or the test itself sets it, and nothing here
// checks for that.
class HalvorinDSPDeviceTest : public DSPCompileTest
{
protected:
    // Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value and so only
    // compile in void functions. A failed child creation is therefore reported, but the device
    // still comes back, without a schematic.
    XHalvorinDSPDevice* olderDevice (const juce::String& name = "Older")
    {
        auto* device = add<XHalvorinDSPDevice> (olderDSP, name);
        EXPECT_NE (device->XcreateDefaultChild(), nullptr);
        return device;
    }

    // The rack must exist before the mapping, which names it by id only. The online flag decides
    // whether a later compile compares hashes (kind 1 or 2) or skips that (kind -7).
    XHalvorinDSPDevice* mappedDevice (bool online = false)
    {
        auto* device = olderDevice();
        proxy = halvorinNetwork (rackId, online);
        EXPECT_TRUE (device->XmapPhysicalDevice (rackId));
        return device;
    }

    // Looks at the first child only, so a test may add further schematics behind the default one
    // and still reach the default here. The cast gives null when the first child is of another
    // type.
    XSchematicContainer* schematicOf (XHalvorinDSPDevice& device)
    {
        return dynamic_cast<XSchematicContainer*> (device.XgetChildren()[0]);
    }

    // Dereferences the cast unchecked, so call it only once proxy is set and its id record is the
    // older family's.
    XHalvorinDeviceID& record() { return *dynamic_cast<XHalvorinDeviceID*> (proxy->XgetDeviceID()); }

    // Makes the rack report just what the last compile produced, so that the next compile finds
    // everything equal. It reads the device's records, so it must run after a successful compile
    // and before a push, which releases them.
    void reportCompiledDesign (XHalvorinDSPDevice& device)
    {
        record().XsetNetlistHash (device.XgetNetlistRecord()->XgetHash());
        record().XsetSchematicHash (device.XgetSchematicRecord()->XgetHash());
        // The preset hashes are generated before the loop reads them. The loop covers slots 0 to
        // 69, so a hash reported for slot 70 is left as it was.
        device.XgetPresetRecord()->XgenerateAllHashes();
        for (int j = 0; j < 70; ++j)
            record().XsetPresetHash ((juce::uint16) j, device.XgetPresetRecord()->XgetHash ((juce::uint16) j));
    }

    // Serves the template for the whole life of each test, as olderDevice cannot make its default
    // schematic without it.
    ServedResources templates { { { "Older_Schematic_v1_xml", olderTemplate } } };
    FakeHalvorinDSPDeviceProxy* proxy = nullptr;
};

// --- element and set-up -----------------------------------------------------------------------------

TEST_F (HalvorinDSPDeviceTest, TheElementWrapsTheCardBasedOneAndReadsOnlySchematics)
{
    auto* device = olderDevice();
    const auto text = written ([&] (auto& out) { return device->XsaveXML (out, true, 0, false); });
    // The qualified call bypasses the virtual override, so this is the base class's own element.
    // The device's text must be exactly that, indented one level by the wrapper and nothing more.
    const auto inner = written ([&] (auto& out) { return device->XHalvorinDevice::XsaveXML (out, true, 0, false); });
    EXPECT_EQ (text, "\n<HALVORIN_DEVICE" + inner + "\n</HALVORIN_DEVICE>");

    // Read back with a stray panel beside the schematic: only the schematic is taken.
    auto parsed = XUtility::XreadXmlText (juce::String (text).replace ("</HALVORIN_DEVICE>",
                                                                       "<TOUCH_PANEL NAME=\"Stray\"/></HALVORIN_DEVICE>"),
                                          "test");
    ASSERT_NE (parsed, nullptr);
    auto again = make<XHalvorinDSPDevice> (olderDSP);
    ASSERT_TRUE (again->XloadXML (*parsed));
    ASSERT_EQ (again->XgetChildren().size(), 1);
    EXPECT_NE (dynamic_cast<XSchematicContainer*> (again->XgetChildren()[0]), nullptr);
    // Saving the loaded device must give the first text again. This shows both that the schematic
    // survived the round trip and that the stray panel left no trace.
    EXPECT_EQ (written ([&] (auto& out) { return again->XsaveXML (out, true, 0, false); }), text);
}

TEST_F (HalvorinDSPDeviceTest, TheDefaultSchematicTakesTheModel)
{
    auto* device = olderDevice();
    auto* schematic = schematicOf (*device);
    ASSERT_NE (schematic, nullptr);
    EXPECT_EQ (schematic->XgetModelText(), "Older_HW");
    EXPECT_EQ (schematic->XgetDSPType(), 0);
    EXPECT_EQ (schematic->XgetCoreCount(), 1);
    const struct
    {
        int kind, in, out;
    } counts[] = { { 4, 6, 7 }, { 2, 8, 9 }, { 5, 10, 11 } };
    for (const auto& c : counts)
    {
        // Both start at -1, a count no row expects, so a getter that leaves its outputs untouched
        // fails the comparison.
        int in = -1, out = -1;
        schematic->XgetIOModuleChannelCounts (c.kind, in, out);
        EXPECT_EQ (in, c.in) << c.kind;
        EXPECT_EQ (out, c.out) << c.kind;
    }
    EXPECT_EQ (schematic->XgetMIPSLimit(), 600000u);
    EXPECT_EQ (schematic->XgetMemoryLimits()[1], 32762u);
    EXPECT_EQ (schematic->XgetAllowedSamplingRates(), (juce::Array<int> { 0, 1 }));

    // Without its template no schematic is made.
    ServedResources none { { { "Older_Schematic_v1_xml", "" } } };
    auto bare = make<XHalvorinDSPDevice> (olderDSP);
    // Drops whatever was logged so far, so that the single error line expected below can only come
    // from this call.
    log.clear();
    EXPECT_EQ (bare->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (lines ("XcreateDefaultChild"),
               std::vector<std::string> { "ERROR|XHalvorinDSPDevice::XcreateDefaultChild: Error creating child schematic" });
    EXPECT_TRUE (bare->XgetChildren().isEmpty());
}

namespace
{
    // A schematic that keeps what the device set up in it.
    class SetUpSchematic : public FakeSchematic
    {
    public:
        // The list stays empty until this is called. That tells a device that never set the values
        // from one that set five zeros, as the models without channel counts do.
        void XsetCPUComponentValues (juce::uint16 hardware, juce::uint16 system, juce::uint16 cpu, juce::uint16 micPre,
                                     juce::uint16 logicOut) override
        {
            channels = { hardware, system, cpu, micPre, logicOut };
        }
        // Keyed by kind, so the order of the calls does not matter, and a kind that was never set
        // is missing from the map instead of being zero.
        void XsetIOModuleChannelCounts (int kind, int inputs, int outputs) override { ioCounts[kind] = { inputs, outputs }; }
        void XsetMemoryLimits (juce::uint32 mips, const std::array<juce::uint32, 7>& memories, int audio, int network,
                               const juce::Array<int>& rates) override
        {
            limits = Limits { mips, memories, audio, network, rates };
        }

        struct Limits
        {
            juce::uint32 mips;
            std::array<juce::uint32, 7> memories;
            int audio, network;
            juce::Array<int> rates;
        };
        std::vector<juce::uint16> channels;
        std::map<int, std::pair<int, int>> ioCounts;
        // Empty means the limits were never set, while the model without a known processor does
        // set them, to zeros. A plain struct could not tell the two apart.
        std::optional<Limits> limits;
    };
}

TEST_F (HalvorinDSPDeviceTest, TheModelGoesToEverySchematicAndItsLimitsToTheLast)
{
    using Counts = std::map<int, std::pair<int, int>>;
    // Each row gives a model and what its schematics must hold afterwards. The channels follow the
    // argument order of XsetCPUComponentValues, so 12, 2, 3, 4, 5 are hardware, system, cpu,
    // micPre and logicOut.
    const struct
    {
        int model;
        juce::String panel;
        int dspType, cores;
        std::vector<juce::uint16> channels;
        Counts ioCounts;
        SetUpSchematic::Limits limits;
    } cases[] = {
        { olderDSP, "Older_HW", 0, 1, { 12, 2, 3, 4, 5 }, Counts { { 4, { 6, 7 } }, { 2, { 8, 9 } }, { 5, { 10, 11 } } },
          { 600000, { 41536, 32762, 14174, 16384, 0, 14662, 16777216 }, 32, 16, { 0, 1 } } },
        // IO counts are the DSP type 0's only.
        { olderTypedCurrent, "Typed_HW", 1, 1, { 0, 0, 0, 0, 0 }, Counts {},
          { 600000, { 41536, 32762, 14174, 16384, 0, 14662, 16777216 }, 32, 16, { 0, 1 } } },
        // A processor the libraries do not know: one core and no limits.
        { olderNoProcessor, "Bare_HW", 0, 1, { 0, 0, 0, 0, 0 }, Counts { { 4, { 1, 2 } }, { 2, { 0, 0 } }, { 5, { 0, 0 } } },
          { 0, {}, 0, 0, {} } },
    };
    for (const auto& c : cases)
    {
        auto device = make<XHalvorinDSPDevice> (c.model);
        ASSERT_NE (device, nullptr);
        // Two schematics are needed to see the difference between what goes to each of them and
        // what goes to the last one only.
        SetUpSchematic* schematics[2] {};
        for (auto*& schematic : schematics)
        {
            schematic = new SetUpSchematic();
            schematic->XobjectInitialize();
            // No row expects 7 for the type or the core count, so a value the device fails to
            // write shows up as a mismatch.
            schematic->dspType = 7;
            schematic->coreCount = 7;
            device->XaddChild (schematic);
        }
        device->XapplyDefinitionToSchematic();
        for (auto* schematic : schematics)
        {
            EXPECT_EQ (schematic->modelText, c.panel) << c.model;
            EXPECT_EQ (schematic->dspType, c.dspType) << c.model;
            EXPECT_EQ (schematic->coreCount, c.cores) << c.model;
            EXPECT_EQ (schematic->channels, c.channels) << c.model;
            EXPECT_EQ (schematic->ioCounts, c.ioCounts) << c.model;
        }
        // The panel, type, cores and counts reach both schematics, but the limits are set on the
        // last child alone. The first must not even get zeros.
        EXPECT_FALSE (schematics[0]->limits.has_value()) << c.model;
        // Stops the test here if the limits are missing, because the next line dereferences the
        // optional.
        ASSERT_TRUE (schematics[1]->limits.has_value()) << c.model;
        const auto& limits = *schematics[1]->limits;
        EXPECT_EQ (limits.mips, c.limits.mips) << c.model;
        EXPECT_EQ (limits.memories, c.limits.memories) << c.model;
        EXPECT_EQ (limits.audio, c.limits.audio) << c.model;
        EXPECT_EQ (limits.network, c.limits.network) << c.model;
        EXPECT_EQ (limits.rates, c.limits.rates) << c.model;
    }

    // A device without its model's definition leaves its schematic alone.
    XHalvorinDSPDevice undefined;
    auto* untouched = new SetUpSchematic();
    untouched->XobjectInitialize();
    undefined.XaddChild (untouched);
    undefined.XapplyDefinitionToSchematic();
    EXPECT_TRUE (untouched->modelText.isEmpty());
    // Empty, not five zeros: the call must not have happened at all.
    EXPECT_TRUE (untouched->channels.empty());
    EXPECT_FALSE (untouched->limits.has_value());
}

TEST_F (HalvorinDSPDeviceTest, EditorsAreMadeForTheSchematicOnly)
{
    auto editors = ScopedClassRegistration::withCreator<morixtest::fakes::FakeEditor, XBaseObject> (XClassKey::XSchematicEditor);
    auto bare = make<XHalvorinDSPDevice> (olderDSP);
    juce::Array<XBaseObject*> list;
    int kind = -1;
    // The call fails without a schematic but still writes its output, so kind goes from -1 to 0.
    EXPECT_FALSE (bare->XcreateObjectEditor (nullptr, &kind, &list));
    EXPECT_EQ (kind, 0);
    auto* device = olderDevice();
    ASSERT_TRUE (device->XcreateObjectEditor (nullptr, &kind, &list));
    ASSERT_EQ (list.size(), 1);
    XBaseObject stranger;
    // An object that is no child of the device gets no editor, only an error in the log. The two
    // expected lines are in call order: first the missing schematic, then this one.
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (lines ("XHalvorinDSPDevice"),
               (std::vector<std::string> { "ERROR|XHalvorinDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device",
                                           "ERROR|XHalvorinDSPDevice->XcreateObjectEditorForChild: Child not found!" }));
    // The list holds plain pointers and does not free them, so the test deletes the editors
    // itself.
    for (auto* editor : list)
        delete editor;
}

// --- compile --------------------------------------------------------------------------------------------

TEST_F (HalvorinDSPDeviceTest, ADeviceNotMappedToAnOlderFamilyProcessorCompilesNothing)
{
    // The first pass leaves the device unmapped, the second maps it to a processor of the other
    // family. Both must end the same way.
    for (const bool mainFamily : { false, true })
    {
        auto* device = olderDevice (mainFamily ? "Main family" : "Alone");
        if (mainFamily)
        {
            dorvanNetwork (0x5021);
            ASSERT_TRUE (device->XmapPhysicalDevice (0x5021));
        }
        // Having no fitting target is no compile error: the result is true with no message, but
        // target is false, the code is 1 and no records are made.
        const auto c = compile (*device);
        EXPECT_TRUE (c.result);
        EXPECT_FALSE (c.target);
        EXPECT_EQ (c.code, 1);
        EXPECT_TRUE (c.errors.isEmpty());
        EXPECT_TRUE (hasNoRecords (*device));
        // The push is stricter than the compile and fails for the same device, with the message
        // that it is not mapped.
        const auto p = push (*device);
        EXPECT_FALSE (p.result);
        EXPECT_EQ (p.errors, notMapped (device->XgetName()));
    }
}

TEST_F (HalvorinDSPDeviceTest, TheRecordsHaveOneCoreSeventyPresetsAndNoProjectKey)
{
    // A key is set so that the empty project id expected in the schematic record below means
    // something. Without it the check would pass by itself.
    project->XsetProjectKey ("secret");
    auto* presets = project->XgetPresetContainer();
    // Slots 0 and 69 are the two ends of the family's 70 presets. Slot 70 is accepted by the
    // project but lies past the end, so the record's slot count must stay at 70.
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Morning", true));
    ASSERT_TRUE (presets->XaddProjectPresetData (69, "Last", false));
    ASSERT_TRUE (presets->XaddProjectPresetData (70, "Beyond", false));
    project->XsetPowerOnPreset (69);
    auto* device = mappedDevice();

    const auto c = compile (*device, { { 3, 0x300 } });
    ASSERT_TRUE (c.result) << c.errors;
    EXPECT_TRUE (c.target);
    EXPECT_EQ (c.name, "Older rack");
    EXPECT_FALSE (c.online);
    // The rack is offline, so there are no reported hashes to compare with and the kind is -7.
    EXPECT_EQ (c.kind, -7);

    auto* netlist = dynamic_cast<XDSPHalvorinNetlist*> (device->XgetNetlistRecord());
    auto* presetRecord = dynamic_cast<XDSPHalvorinPreset*> (device->XgetPresetRecord());
    auto* schematic = device->XgetSchematicRecord();
    ASSERT_NE (netlist, nullptr);
    ASSERT_NE (presetRecord, nullptr);
    ASSERT_NE (schematic, nullptr);
    EXPECT_EQ (netlist->XgetNumOfCores(), 1u);
    EXPECT_EQ (netlist->XgetDeviceID(), rackId);
    EXPECT_EQ (presetRecord->XgetDeviceID(), rackId);
    EXPECT_EQ (presetRecord->XgetPresetName (0), "Morning");
    EXPECT_EQ (presetRecord->XgetPresetName (69), "Last");
    EXPECT_EQ (presetRecord->XgetPresetName (1), "");
    EXPECT_EQ (presetRecord->XgetSlotCount(), 70);
    EXPECT_EQ (schematic->XgetProjectID(), "");
    EXPECT_EQ (schematic->XgetPowerOnPreset(), 69);
    EXPECT_TRUE (schematic->XgetDeviceIDList().isEmpty());
    EXPECT_EQ (device->XgetThirdPartyConfigRecord()->XgetDeviceID(), rackId);

    // The record must hold the same bytes as a direct save with 0 as its second argument, and its
    // hash must be the MD5 of those bytes.
    const auto again = morixtest::testHome().getChildFile ("older.xml");
    ASSERT_TRUE (schematicOf (*device)->XsaveSchematicXML (again, 0));
    juce::MemoryBlock saved;
    ASSERT_TRUE (again.loadFileAsData (saved));
    // The sizes must match before memcmp runs, or it could read past the end of the record's data.
    ASSERT_EQ (schematic->XgetDataSize(), (juce::uint32) saved.getSize());
    EXPECT_EQ (memcmp (schematic->XgetData(), saved.getData(), saved.getSize()), 0);
    EXPECT_EQ (schematic->XgetHash().toStdString(), md5sumOf (saved.getData(), saved.getSize()));
    // The work file is gone after a successful compile too, not just after a failed one.
    EXPECT_FALSE (dataFile ("42temp_Schematic.xml").exists());
}

TEST_F (HalvorinDSPDeviceTest, CompileFailuresReleaseTheRecords)
{
    const auto workFile = dataFile ("42temp_Schematic.xml");
    // The order matters: each value is also the index into the expected messages below, so a new
    // case needs its message at the same place.
    enum Case { noSchematic, folderInTheWay, unsupported, fileVanishes, fileUnreadable };
    for (const auto what : { noSchematic, folderInTheWay, unsupported, fileVanishes, fileUnreadable })
    {
        // Each case gets a device with its own number in the name, so a message that names the
        // wrong device is caught. With noSchematic the device is left without a child.
        auto* device = add<XHalvorinDSPDevice> (olderDSP, "Older " + juce::String ((int) what));
        if (what == folderInTheWay || what == unsupported)
            ASSERT_NE (device->XcreateDefaultChild(), nullptr);
        if (what == fileVanishes || what == fileUnreadable)
        {
            // Both kinds get through the checks on the design and fail only at the work file. The
            // first leads to the "temp file not found" log line, the second to message 68.
            auto* schematic = what == fileVanishes ? new VanishingSchematic() : new UnreadableSchematic();
            schematic->XobjectInitialize();
            device->XaddChild (schematic);
        }
        // Creating a file below the work file's path turns that path into a folder that is not
        // empty, so the compile cannot write its file there and reports message 70.
        if (what == folderInTheWay)
            ASSERT_TRUE (workFile.getChildFile ("keep").create());
        // Holds the schematic's own account of the unsupported module, which the compile must
        // quote between messages 125 and 126. It stays empty in the other cases.
        juce::String failing;
        if (what == unsupported)
        {
            // 96 kHz: the echo canceller (53) is excluded.
            auto* schematic = schematicOf (*device);
            schematic->XsetSamplingRateIndex (1);
            auto* module = XBaseObject::XcreateObject (53, schematic);
            ASSERT_NE (module, nullptr);
            schematic->XaddChild (module);
            ASSERT_FALSE (schematic->XvalidateDSPModules (device, failing));
        }
        // The rack is set up in the first pass only. Later passes map their new device to the same
        // id.
        if (XPhysicalDeviceManager::getInstance()->XgetPhysicalDevice (rackId) == nullptr)
            proxy = halvorinNetwork (rackId, false);
        ASSERT_TRUE (device->XmapPhysicalDevice (rackId));

        const auto name = device->XgetName();
        // Built inside the loop because it uses the device's name and the text in failing, which
        // is only complete once the schematic has been validated above.
        const juce::String expected[] = { withName (69, name), withName (70, name),
                                          XgetMessageText (125) + "\"" + name + "\"\n\n" + failing + XgetMessageText (126),
                                          XgetMessageText (71) + "CTX7136\n", withName (68, name) };
        log.clear();
        const auto c = compile (*device);
        EXPECT_FALSE (c.result) << what;
        EXPECT_EQ (c.errors, expected[what]) << what;
        // An unsupported module is reported as -7, the other failures as 2.
        EXPECT_EQ (c.code, what == unsupported ? -7 : 2) << what;
        EXPECT_TRUE (hasNoRecords (*device)) << what;
        EXPECT_EQ (lines ("temp file not found"),
                   what == fileVanishes ? std::vector<std::string> { "ERROR|XHalvorinDSPDevice::XgenericPushProjectToPhysicalDevice: "
                                                                     "Schematic temp file not found. Abort!" }
                                        : std::vector<std::string> {})
            << what;
        // The folder case is left out, because there the path is still taken by the folder the
        // test made.
        if (what != folderInTheWay)
            EXPECT_FALSE (workFile.exists()) << what;
        // Clears the folder of folderInTheWay, which would otherwise make every later case fail
        // with message 70 as well.
        workFile.deleteRecursively();
    }
}

TEST_F (HalvorinDSPDeviceTest, TheTargetKindComparesNetlistSchematicAndSeventyPresets)
{
    ASSERT_TRUE (project->XgetPresetContainer()->XaddProjectPresetData (2, "Noon", false));
    auto* device = mappedDevice (true);
    ASSERT_TRUE (compile (*device).result);
    // Kind 1 means the rack already has this design, 2 that it differs. A single changed hash is
    // enough for 2, and slots 0 and 69 check both ends of the preset loop.
    const struct
    {
        const char* name;
        std::function<void (XHalvorinDeviceID&)> change;
        int kind;
    } cases[] = {
        { "all equal", [] (XHalvorinDeviceID&) {}, 1 },
        { "netlist", [] (XHalvorinDeviceID& r) { r.XsetNetlistHash ("0"); }, 2 },
        { "schematic", [] (XHalvorinDeviceID& r) { r.XsetSchematicHash ("0"); }, 2 },
        { "preset 0", [] (XHalvorinDeviceID& r) { r.XsetPresetHash (0, "0"); }, 2 },
        { "preset 69", [] (XHalvorinDeviceID& r) { r.XsetPresetHash (69, "0"); }, 2 },
        // Beyond the family's 70 presets nothing is compared.
        { "preset 70", [] (XHalvorinDeviceID& r) { r.XsetPresetHash (70, "0"); }, 1 },
    };
    for (const auto& c : cases)
    {
        // Reports the full design again in each pass, so that a row differs from it in its own
        // hash only. It can read the records because the compile before this left them in place.
        reportCompiledDesign (*device);
        // Slot 70 is outside the 70 slots written by reportCompiledDesign, so it is reset by hand.
        record().XsetPresetHash (70, "");
        c.change (record());
        const auto compiled = compile (*device);
        ASSERT_TRUE (compiled.result) << c.name;
        EXPECT_TRUE (compiled.online) << c.name;
        EXPECT_EQ (compiled.kind, c.kind) << c.name;
    }
    // The last row left the rack reporting an equal design, which gives 1 while online. The -7
    // below therefore comes from the offline flag and not from a difference.
    proxy->XsetOnlineFlag (false);
    const auto offline = compile (*device);
    EXPECT_TRUE (offline.result);
    EXPECT_FALSE (offline.online);
    EXPECT_EQ (offline.kind, -7);
}

// --- push ---------------------------------------------------------------------------------------------------

TEST_F (HalvorinDSPDeviceTest, ThePushQueuesFiveArgumentsAndAlwaysReleasesTheRecords)
{
    auto* device = mappedDevice();
    // The mode picks the command: 0 queues 13 and 1 queues 14, with the same five arguments.
    for (const int mode : { 0, 1 })
    {
        ASSERT_TRUE (compile (*device).result);
        // The Ptr variables keep the records alive after the push has released the device's own
        // references. The comparisons below can then show that the proxy got the very same objects
        // and not copies.
        XDSPBernowNetlist::Ptr netlist = device->XgetNetlistRecord();
        XDSPBernowSchematic::Ptr schematic = device->XgetSchematicRecord();
        XDSPBernowPreset::Ptr presets = device->XgetPresetRecord();
        XDSPBernow3rdPartyControlConfig::Ptr config = device->XgetThirdPartyConfigRecord();
        proxy->commands.clear();

        const auto p = push (*device, mode);
        EXPECT_TRUE (p.result) << p.errors;
        EXPECT_TRUE (hasNoRecords (*device));
        ASSERT_EQ (p.devices.size(), 1);
        ASSERT_EQ (proxy->commands.size(), 1u);
        const auto& command = proxy->commands[0];
        EXPECT_EQ (command.command, mode == 0 ? 13 : 14);
        ASSERT_EQ (command.arguments.size(), 5u);
        EXPECT_EQ (command.object<XDSPBernowNetlist> (0), netlist.get());
        EXPECT_EQ (command.object<XDSPBernowSchematic> (1), schematic.get());
        EXPECT_EQ (command.object<XDSPBernowPreset> (2), presets.get());
        EXPECT_EQ (command.object<XDSPBernow3rdPartyControlConfig> (3), config.get());
        EXPECT_EQ (command.arguments[4].toString(), "Older");

        // The first push used up the records, so a second one without a new compile fails with
        // message 68.
        const auto again = push (*device, mode);
        EXPECT_FALSE (again.result);
        EXPECT_EQ (again.errors, withName (68, "Older"));
    }

    // Refused: message 67; without a schematic: 69; the records go either way.
    ASSERT_TRUE (compile (*device).result);
    proxy->refuses = true;
    auto refused = push (*device);
    EXPECT_FALSE (refused.result);
    EXPECT_EQ (refused.errors, withName (67, "Older"));
    EXPECT_TRUE (hasNoRecords (*device));

    proxy->refuses = false;
    ASSERT_TRUE (compile (*device).result);
    // The records exist but the design is gone. The push then fails with 69, not 68, and still
    // releases the records.
    device->XremoveChild (device->XgetChildren()[0]);
    auto designless = push (*device);
    EXPECT_FALSE (designless.result);
    EXPECT_EQ (designless.errors, withName (69, "Older"));
    EXPECT_TRUE (hasNoRecords (*device));
}

// --- validation and going online ---------------------------------------------------------------------

TEST_F (HalvorinDSPDeviceTest, ValidationAndTheDesignCheckWalkTheSchematics)
{
    auto* device = mappedDevice();
    int level = -1;
    juce::String message;
    EXPECT_TRUE (device->XvalidateDevice (level, message));
    // This type makes the resource estimate fail. The expected level and text come from the
    // schematic's own estimate, and XvalidateDevice must pass both on unchanged.
    schematicOf (*device)->XsetDSPType (5, 1);
    juce::String expected;
    int expectedLevel = -1;
    ASSERT_FALSE (schematicOf (*device)->XestimateResource (device, expectedLevel, expected));
    EXPECT_FALSE (device->XvalidateDevice (level, message));
    EXPECT_EQ (level, expectedLevel);
    EXPECT_EQ (message, expected);

    // A schematic that refuses to rebuild its values stops the check, online only.
    struct Refusing : FakeSchematic
    {
        // Notes the id before refusing, so the test can see both that a schematic was asked and
        // for which device.
        bool XrebuildCurrentValueLists (juce::uint64 deviceId) override
        {
            rebuilt.push_back (deviceId);
            return false;
        }
        std::vector<juce::uint64> rebuilt;
    };
    // Two of them behind the default schematic: the first must stop the walk, which shows in the
    // second never being asked.
    Refusing* refusing[2] {};
    for (auto*& schematic : refusing)
    {
        schematic = new Refusing();
        schematic->XobjectInitialize();
        device->XaddChild (schematic);
    }
    int code = 0;
    // Offline the check succeeds without asking the schematics, so even one that would refuse does
    // no harm.
    EXPECT_TRUE (device->XcheckDeviceDesign (code, message));
    EXPECT_TRUE (refusing[0]->rebuilt.empty());
    proxy->XsetOnlineFlag (true);
    EXPECT_FALSE (device->XcheckDeviceDesign (code, message));
    EXPECT_EQ (refusing[0]->rebuilt, std::vector<juce::uint64> { rackId });
    EXPECT_TRUE (refusing[1]->rebuilt.empty());

    // The schematics get the whole id, both of its 32-bit halves.
    constexpr juce::uint64 wideId = 0xABCD000000000042ull;
    halvorinNetwork (wideId, true);
    device->XunmapPhysicalDevice();
    ASSERT_TRUE (device->XmapPhysicalDevice (wideId));
    // Forgets the earlier id, so the list holds just the new call. An id cut to 32 bits would
    // arrive as 0x42 and fail the comparison.
    refusing[0]->rebuilt.clear();
    EXPECT_FALSE (device->XcheckDeviceDesign (code, message));
    EXPECT_EQ (refusing[0]->rebuilt, std::vector<juce::uint64> { wideId });
}

// --- export and import -----------------------------------------------------------------------------

TEST_F (HalvorinDSPDeviceTest, ExportAndImportOfTheDesignFile)
{
    auto* device = olderDevice();
    const auto exported = morixtest::testHome().getChildFile ("design.xml");
    ASSERT_TRUE (device->XexportSchematic (exported));
    const auto expected = morixtest::testHome().getChildFile ("expected.xml");
    // The export equals a save with 1 as its second argument, whereas the compile's record matches
    // a save with 0.
    ASSERT_TRUE (schematicOf (*device)->XsaveSchematicXML (expected, 1));
    EXPECT_EQ (exported.loadFileAsString(), expected.loadFileAsString());

    auto* before = device->XgetChildren()[0];
    // A valid schematic file, but of the main family. It shows that message 261 is about the kind
    // of design and 260 about a file that cannot be found.
    const auto mainFamily = morixtest::testHome().getChildFile ("main.xml");
    ASSERT_TRUE (mainFamily.replaceWithData (XResources::XgetResourceData ("Dorvan569_Schematic_xml").getData(),
                                             XResources::XgetResourceData ("Dorvan569_Schematic_xml").getSize()));
    const struct
    {
        juce::File file;
        int message;
    } refused[] = { { morixtest::testHome().getChildFile ("missing.xml"), 260 }, { mainFamily, 261 } };
    for (const auto& r : refused)
    {
        // The old text must be replaced by the message, not added to.
        juce::String error = "old text";
        EXPECT_FALSE (device->XimportSchematic (r.file, error));
        EXPECT_EQ (error, XgetMessageText (r.message));
        ASSERT_EQ (device->XgetChildren().size(), 1);
        // The same object as before: a refused import leaves the device's schematic in place
        // instead of clearing it first.
        EXPECT_EQ (device->XgetChildren()[0], before);
    }

    // A device without its model's definition makes no schematic at all.
    XHalvorinDSPDevice undefined;
    juce::String undefinedError = "old text";
    // The file itself is good, as the import further down shows. The failure comes from the
    // device, which cannot make a schematic to load it into.
    EXPECT_FALSE (undefined.XimportSchematic (exported, undefinedError));
    EXPECT_EQ (undefinedError, XgetMessageText (140));
    EXPECT_TRUE (undefined.XgetChildren().isEmpty());

    // Marks the current schematic, so that finding "Older_HW" afterwards proves the design was
    // really replaced.
    schematicOf (*device)->XsetModelText ("changed");
    juce::String error;
    ASSERT_TRUE (device->XimportSchematic (exported, error));
    ASSERT_EQ (device->XgetChildren().size(), 1);
    // The import puts a new object in place of the old one, so from here on the old pointer may be
    // compared but not dereferenced.
    EXPECT_NE (device->XgetChildren()[0], before);
    EXPECT_EQ (schematicOf (*device)->XgetModelText(), "Older_HW");
    EXPECT_EQ (schematicOf (*device)->XgetMIPSLimit(), 600000u);
}

// --- labels and 3rd-party routing -----------------------------------------------------------------------

TEST_F (HalvorinDSPDeviceTest, LabelsGoBetweenDevicePointsAndIOModules)
{
    auto* device = olderDevice();
    auto* schematic = schematicOf (*device);
    XIO* devicePoint = nullptr;
    // Ends at the first input of point type 2, as the condition also stops once a point is found.
    for (int i = 0; i < device->XgetNumberOfInputs() && devicePoint == nullptr; ++i)
        if (device->XgetInputPoint (i)->XgetPointType() == 2)
            devicePoint = device->XgetInputPoint (i);
    ASSERT_NE (devicePoint, nullptr);
    auto* input = dynamic_cast<XConnectivityComponent*> (schematic->XgetChildByCompID (5));
    ASSERT_NE (input, nullptr);
    ASSERT_GT (input->XgetNumberOfOutputs(), 0);

    EXPECT_TRUE (device->XsetModulePointLabelFromDevice (devicePoint, "Lectern"));
    // An input of the device is an output of the input module inside the schematic, so the first
    // such device input labels the module's output point 0.
    EXPECT_EQ (input->XgetOutputPoint (0)->XgetLabel(), "Lectern");

    // A loose point, in no module, is enough: the device finds its own point by direction, type
    // and number.
    XIO modulePoint;
    modulePoint.XsetDirection (XIO::XINPUT);
    modulePoint.XsetPointType (2);
    modulePoint.XsetNumber (0);
    EXPECT_TRUE (device->XsetPointLabelFromModule (&modulePoint, true, "Podium"));
    EXPECT_EQ (devicePoint->XgetLabel(), "Podium");
    // A point that is both input and output matches neither side of the device and is refused.
    modulePoint.XsetDirection (XIO::XINOUT);
    EXPECT_FALSE (device->XsetPointLabelFromModule (&modulePoint, true, "x"));
    // The direction is made valid again, so the refusal below can only be due to the number being
    // out of range.
    modulePoint.XsetDirection (XIO::XINPUT);
    modulePoint.XsetNumber (100000);
    EXPECT_FALSE (device->XsetPointLabelFromModule (&modulePoint, false, "x"));
}

TEST_F (HalvorinDSPDeviceTest, ThirdPartyRequestsReachTheDeviceThroughTheProjectOnly)
{
    // Made but not added to the project, so the lookup has nobody to answer it and gives 0, and
    // even an unused name is not reported as free.
    auto loose = make<XHalvorinDSPDevice> (olderDSP);
    EXPECT_EQ (loose->XrelayDeviceLookup (0), 0);
    EXPECT_FALSE (loose->XrelayDeviceQuery (0, "Free"));

    auto* device = olderDevice();
    auto* input = dynamic_cast<XComponent*> (schematicOf (*device)->XgetChildByCompID (5));
    ASSERT_NE (input, nullptr);
    // The request starts at a component inside the schematic and must climb to the device, whose
    // count goes up to 1. The name is then taken, so the query for it below returns false.
    EXPECT_TRUE (input->XrelayDeviceCommand (0x03000101, 0, 5, "Input A"));
    EXPECT_EQ (device->XgetThirdPartyControlCount(), 1);
    EXPECT_EQ (input->XrelayDeviceLookup (0), 1);
    EXPECT_FALSE (input->XrelayDeviceQuery (0, "Input A"));

    // A device read back counts its schematic's entries and knows their names.
    const auto text = written ([&] (auto& out) { return device->XsaveXML (out, true, 0, false); });
    auto parsed = XUtility::XreadXmlText (juce::String (text), "test");
    ASSERT_NE (parsed, nullptr);
    // The entry is not registered again here. The count and the taken name must come from the
    // schematic that was read back.
    auto* again = add<XHalvorinDSPDevice> (olderDSP, "Again");
    ASSERT_TRUE (again->XloadXML (*parsed));
    EXPECT_EQ (again->XgetThirdPartyControlCount(), 1);
    EXPECT_FALSE (again->XisThirdPartyNameFree ("Input A"));
    EXPECT_TRUE (again->XisThirdPartyNameFree ("Input B"));
}

TEST_F (HalvorinDSPDeviceTest, AnOnlineRecallGoesToTheMappedOlderFamilyProcessorOnly)
{
    auto* device = olderDevice();
    EXPECT_TRUE (device->XrecallPreset (true, 4));   // mapped to nothing

    // Mapped to a main-family processor: nothing asked, true.
    auto* mainProxy = dorvanNetwork (0x5021);
    ASSERT_TRUE (device->XmapPhysicalDevice (0x5021));
    EXPECT_TRUE (device->XrecallPreset (true, 4));
    EXPECT_TRUE (mainProxy->commands.empty());
    device->XunmapPhysicalDevice();

    proxy = halvorinNetwork (rackId);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    // The preset number is cut to its low 16 bits: 0x12345 goes out as 0x2345.
    EXPECT_TRUE (device->XrecallPreset (true, 0x12345));
    ASSERT_EQ (proxy->commands.size(), 1u);
    EXPECT_EQ (proxy->commands[0].command, 21);
    ASSERT_EQ (proxy->commands[0].arguments.size(), 1u);
    EXPECT_EQ ((int) proxy->commands[0].arguments[0], 0x2345);
    // When the proxy refuses the command, the recall passes the failure on. Having no fitting
    // processor, as above, counts as success.
    proxy->refuses = true;
    EXPECT_FALSE (device->XrecallPreset (true, 1));
}

// --- the project's operations over both families ------------------------------------------------------

namespace
{
    // A second schematic of a device: it keeps the ids it rebuilds its
    // values for, and its estimate refuses when told to.
    class OnlineSchematic : public FakeSchematic
    {
    public:
        // Returns true, so the walk over the schematics goes on and each of them gets its turn.
        bool XrebuildCurrentValueLists (juce::uint64 deviceId) override
        {
            rebuilt.push_back (deviceId);
            return true;
        }
        // Adds to the message instead of replacing it, so the texts of several devices can gather
        // in one string. While tooLarge is false the estimate passes, as the compile needs it to.
        bool XestimateResource (XBaseDevice*, int& code, juce::String& message) override
        {
            if (! tooLarge)
                return true;
            code = 2;
            message << "Too large\n";
            return false;
        }
        std::vector<juce::uint64> rebuilt;
        bool tooLarge = false;
    };
}

TEST_F (HalvorinDSPDeviceTest, TheProjectRunsBothFamiliesThroughTheirOwnOperations)
{
    // Differs from rackId, so that a value rebuilt for the wrong device's id is noticed.
    constexpr juce::uint64 mainId = 0x5021;
    auto* main = add (dorvan569, "Main");
    ASSERT_NE (main->XcreateDefaultChild(), nullptr);
    auto* mainProxy = dorvanNetwork (mainId, true);
    ASSERT_TRUE (main->XmapPhysicalDevice (mainId));
    auto* older = mappedDevice (true);

    // One extra schematic for each device, placed behind its default one. It proves that the
    // project's walks do not stop at the first child.
    OnlineSchematic* extra[2] {};
    XBaseDevice* devices[2] { main, older };
    for (int i = 0; i < 2; ++i)
    {
        extra[i] = new OnlineSchematic();
        extra[i]->XobjectInitialize();
        dynamic_cast<XBaseContainer*> (devices[i])->XaddChild (extra[i]);
    }

    // The compile: each device's own, the design differing from the empty hashes the devices report.
    XProjectContainer::XCompileOutputs outputs;
    juce::String archiveMessage, messages;
    bool archiveFlag = false;
    int code = 0;
    ASSERT_TRUE (project->XcompileProjectDevices (outputs, archiveMessage, archiveFlag, messages, code)) << messages;
    // The devices come out in the order they were added, and the names, flags and codes below are
    // parallel lists with the same index.
    ASSERT_EQ (outputs.devices, (juce::Array<XBaseObject*> { main, older }));
    EXPECT_EQ (outputs.targetNames, (juce::StringArray { "Rack", "Older rack" }));
    EXPECT_EQ (outputs.onlineFlags, (juce::Array<bool> { true, true }));
    EXPECT_EQ (outputs.statusCodes, (juce::Array<int> { 2, 2 }));
    ASSERT_NE (dynamic_cast<XDSPDorvanNetlist*> (main->XgetNetlistRecord()), nullptr);
    ASSERT_NE (dynamic_cast<XDSPHalvorinNetlist*> (older->XgetNetlistRecord()), nullptr);

    // The push: command 13 on each proxy, the records handed over.
    XProjectPushContext context;
    // The lists hold one entry for each device, in the order of outputs.devices, so the compile's
    // status codes can be passed straight on.
    ASSERT_TRUE (project->XpackProjectForDevice (&context, outputs.devices, { true, true }, { true, true },
                                                 outputs.statusCodes, { 0, 0 }, 0, 0))
        << context.errorText;
    EXPECT_EQ (context.pushedDevices.size(), 2);
    // Only the first command of each proxy is checked, so others may follow it without failing the
    // test.
    for (auto* proxyCommands : { &mainProxy->commands, &proxy->commands })
    {
        ASSERT_FALSE (proxyCommands->empty());
        EXPECT_EQ (proxyCommands->front().command, 13);
    }
    EXPECT_TRUE (hasNoRecords (*main));
    EXPECT_TRUE (hasNoRecords (*older));

    // Going online: every schematic of both devices rebuilds its values for the mapped id.
    ASSERT_TRUE (project->XprepareDevicesOnline (code, messages)) << messages;
    EXPECT_EQ (extra[0]->rebuilt, std::vector<juce::uint64> { mainId });
    EXPECT_EQ (extra[1]->rebuilt, std::vector<juce::uint64> { rackId });

    // The check before a save: each device's estimate; an error stops the save.
    ScriptedBoxes boxes { { 0 } };
    // Set only now, because a failing estimate earlier would have got in the way of the compile
    // and the push.
    for (auto* schematic : extra)
        schematic->tooLarge = true;
    EXPECT_FALSE (project->XsaveProjectXML (morixtest::testHome().getChildFile ("hall.pjxml")));
    // One box for both devices, not one each: their two messages are joined in it.
    ASSERT_EQ (boxes.requests.size(), 1u);
    EXPECT_EQ (boxes.requests[0].message, "Too large\nToo large\n");
    // The refused save must not leave a file behind, not even a partial one.
    EXPECT_FALSE (morixtest::testHome().getChildFile ("hall.pjxml").exists());
}

}   // namespace halvorindspdevicetest
