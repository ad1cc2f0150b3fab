// The main family's DSP device compile and push: no target when not mapped
// to a main-family processor, the four records made from the project, the
// schematic and touch-panel work files, the hash comparison with the
// device, and the push with its network tables, generic protocol library
// and installed drivers on a recording proxy.
#include "DorvanDSPCompileTestSupport.h"
#include "devices/XDorvanControlDevice.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "dsp/XDSPIOModuleComponent.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XLink.h"
#include "model/XIO.h"
#include "model/XSystemIOKinds.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "support/FileSizeLimit.h"

using namespace dspcompiletest;
using morixtest::fakes::FakeSchematic;

namespace
{
    // Work files are named after this id in decimal, so 0x5021 gives names that start with 20513,
    // as in 20513temp_Schematic.xml. Tests build the same names with juce::String (rackId).
    constexpr juce::uint64 rackId = 0x5021;

    // A schematic that records the device ids it rebuilds its current values for.
    class RecordingSchematic : public FakeSchematic
    {
    public:
        // Returning false makes every rebuild look refused, which lets the design check test show
        // that a refusal doesn't change the result of XcheckDeviceDesign.
        bool XrebuildCurrentValueLists (juce::uint64 deviceId) override
        {
            rebuilt.push_back (deviceId);
            return false;
        }
        // Ids are kept in call order with repeats, so comparing with a one-element vector also
        // proves that the rebuild ran exactly once.
        std::vector<juce::uint64> rebuilt;
    };

    // A control device whose element cannot be written.
    class UnwritableControlDevice : public XDorvanControlDevice
    {
    public:
        using XDorvanControlDevice::XDorvanControlDevice;
        // Part of an element reaches the stream before the refusal, so the stream itself shows no
        // error and the caller has to act on the returned false.
        bool XsaveXML (juce::OutputStream& out, bool, int, bool) override
        {
            out << "\n<DORVAN_CONTROL_DEVICE";
            return false;
        }
    };
}

// Tests follow one path: a device with a schematic is mapped to a processor on a fake network, a
// compile leaves four records on the device, and a push hands them to the proxy as one command and
// releases them. The proxy then serves as the witness, through its recorded commands and through
// the identity record that the compile compares with. Anything that reads the device's records
// therefore belongs between a successful compile and the push.
class DorvanDSPCompileTest : public DSPCompileTest
{
protected:
    // A device of the model with its template schematic, mapped to a processor on the network.
    XDorvanDSPDevice* mappedDevice (int model = dorvan569, bool online = false)
    {
        // No name is passed here, and the first device made this way is called "Main", which is
        // the name the expected messages in the tests below carry.
        auto* device = add (model);
        // EXPECT is used because the ASSERT macros return without a value and so can't stand in a
        // function that returns a pointer. A failure here is reported, but the test goes on.
        EXPECT_NE (device->XcreateDefaultChild(), nullptr);
        // The network has to exist before the mapping, which looks the processor up by its id.
        // Tests that call this helper repeatedly delete the device manager in between, because the
        // id is the same each time.
        proxy = dorvanNetwork (rackId, online);
        EXPECT_TRUE (device->XmapPhysicalDevice (rackId));
        return device;
    }

    // Gives the proxy's own identity record, so a change made through the reference is what the
    // next compile compares with. The proxy must be set first, as the cast result is dereferenced
    // without a check.
    XDorvanDeviceID& record() { return *dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()); }

    // The identity record reports what the device's records of the last compile hold.
    void reportCompiledDesign (XDorvanDSPDevice& device)
    {
        // Needs the records of a successful compile. After a push or a failed compile the device
        // has none, and these calls would go through a null pointer.
        record().XsetNetlistHash (device.XgetNetlistRecord()->XgetHash());
        record().XsetSchematicHash (device.XgetSchematicRecord()->XgetHash());
        // An empty hash is the matching value for a design without linked controllers. A test that
        // links some must set the real digest after calling this helper, since this line would
        // erase it.
        record().XsetXTHash ({});
        // The compile compares the reported rate with the schematic field, so both must hold the
        // same value to count as equal.
        record().XsetSamplingRate (device.XgetSchematicField());
        // Hashes are generated before the loop reads them. The loop then copies all 200 slots, 0
        // to 199, because one differing slot is enough to change the target kind.
        device.XgetPresetRecord()->XgenerateAllHashes();
        for (int j = 0; j < 200; ++j)
            record().XsetPresetHash ((juce::uint16) j, device.XgetPresetRecord()->XgetHash ((juce::uint16) j));
    }

    // Null until a network is made. Tests that delete the device manager must not use the old
    // pointer again before mappedDevice has replaced it.
    FakeDorvanDSPDeviceProxy* proxy = nullptr;
};

// --- no target --------------------------------------------------------------------------------------------

TEST_F (DorvanDSPCompileTest, ADeviceNotMappedToAMainFamilyProcessorCompilesNothingAndCannotPush)
{
    // Two ways to have no target: the first pass leaves the device unmapped, the second maps it to
    // a processor that isn't of the main family.
    for (const bool olderFamily : { false, true })
    {
        auto* device = add (dorvan569, olderFamily ? "Older" : "Alone");
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);
        if (olderFamily)
        {
            halvorinNetwork (0x77);
            // This mapping must succeed, otherwise the second pass would only repeat the unmapped
            // case.
            ASSERT_TRUE (device->XmapPhysicalDevice (0x77));
        }
        const auto c = compile (*device);
        // Having no target is no failure for the compile: it returns true, reports target false
        // and leaves the caller's name as it was. The push below treats the same state as an
        // error.
        EXPECT_TRUE (c.result);
        EXPECT_FALSE (c.target);
        EXPECT_EQ (c.code, 1);
        EXPECT_EQ (c.name, "untouched");
        EXPECT_TRUE (c.errors.isEmpty());
        EXPECT_TRUE (hasNoRecords (*device));

        const auto p = push (*device);
        // The push fails before a processor is listed, so the device list stays empty, and the
        // message names the device that has no mapping.
        EXPECT_FALSE (p.result);
        EXPECT_EQ (p.errors, notMapped (device->XgetName()));
        EXPECT_TRUE (p.devices.isEmpty());
    }
}

TEST_F (DorvanDSPCompileTest, WithoutAProjectTheCompileFailsWithCode2)
{
    // The device is made without being added to the project. Everything else a compile needs is
    // present, so the failure can only come from the absent project.
    auto device = make (dorvan569, "Loose");
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    dorvanNetwork (rackId);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    const auto c = compile (*device);
    EXPECT_FALSE (c.result);
    // Target and name are already filled in when the failure comes, which shows that the processor
    // is looked up before the project is needed.
    EXPECT_TRUE (c.target);
    EXPECT_EQ (c.name, "Rack");
    EXPECT_EQ (c.code, 2);
    EXPECT_TRUE (c.errors.isEmpty());
    EXPECT_TRUE (hasNoRecords (*device));
    // This device isn't part of the project, so the test undoes the mapping itself.
    device->XunmapPhysicalDevice();
}

TEST_F (DorvanDSPCompileTest, WithoutADefinitionTheCompileFailsWithCode2)
{
    // Made directly instead of through a helper, because a device made from a model would have a
    // definition. That is also why initialization, name and adding to the project are done by hand
    // here.
    auto* device = new XDorvanDSPDevice();   // no model
    device->XobjectInitialize();
    device->XsetName ("Unknown");
    project->XaddChild (device);
    // Guards the premise: if a default device ever came with a definition, the code 2 below would
    // have another cause.
    ASSERT_EQ (device->XgetDorvanDefinition(), nullptr);
    dorvanNetwork (rackId);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
    const auto c = compile (*device);
    EXPECT_FALSE (c.result);
    // The mapping is still recognized without a definition, so target is true, and the failure
    // carries code 2 but no text.
    EXPECT_TRUE (c.target);
    EXPECT_EQ (c.code, 2);
    EXPECT_TRUE (c.errors.isEmpty());
    EXPECT_TRUE (hasNoRecords (*device));
}

// --- the records ---------------------------------------------------------------------------------------

TEST_F (DorvanDSPCompileTest, TheRecordsComeFromTheProjectAndTheSchematicFile)
{
    // The key comes back below as the project id of the schematic record.
    project->XsetProjectKey ("0123abcd");
    auto* presets = project->XgetPresetContainer();
    // The last argument ends up in byte 6 of the slot's preset buffer: true for slot 0 gives 0xFF,
    // false for slot 3 gives 0x00. Using both values shows that the byte isn't constant.
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Day", true));
    ASSERT_TRUE (presets->XaddProjectPresetData (3, "Night", false));
    project->XsetPowerOnPreset (3);
    auto* device = mappedDevice();
    // The two flags get opposite values so that a mix-up shows. Flag A arrives as the control
    // logic flag (0 here) and flag B as the schedule flag (1 here).
    device->XsetOptionFlagA (false);
    device->XsetOptionFlagB (true);
    // Slot numbers count from 0, so the card must turn up at index 2 of the 16 card entries, with
    // the empty value on both sides of it.
    ASSERT_TRUE (device->XsetSlotCard (2, 600102));

    // The ids are passed out of order, as 9, 2, 5, and the record must list them as 0x200, 0x500,
    // 0x900. Keys and ids rise together here, so the check doesn't tell which of the two decides
    // the order.
    const auto c = compile (*device, { { 9, 0x900 }, { 2, 0x200 }, { 5, 0x500 } });
    ASSERT_TRUE (c.result) << c.errors;
    EXPECT_TRUE (c.target);
    EXPECT_EQ (c.name, "Rack");
    EXPECT_FALSE (c.online);   // offline: untouched
    // The kind still has the value it had before the compile, because nothing is compared with an
    // offline processor.
    EXPECT_EQ (c.kind, -7);

    // The device returns base types. The casts also check that the main family's own record
    // classes were made, since a wrong class gives null and stops the test at the asserts.
    auto* netlist = dynamic_cast<XDSPDorvanNetlist*> (device->XgetNetlistRecord());
    auto* presetRecord = dynamic_cast<XDSPDorvanPreset*> (device->XgetPresetRecord());
    auto* schematic = device->XgetSchematicRecord();
    ASSERT_NE (netlist, nullptr);
    ASSERT_NE (presetRecord, nullptr);
    ASSERT_NE (schematic, nullptr);
    ASSERT_NE (device->XgetThirdPartyConfigRecord(), nullptr);
    EXPECT_EQ (device->XgetThirdPartyConfigRecord()->XgetDeviceID(), rackId);

    // Two cores of the DORVAN_569_WIDE processor; the option bytes web, scheduler, controller.
    EXPECT_EQ (netlist->XgetNumOfCores(), 2u);
    EXPECT_EQ (netlist->XgetDeviceID(), rackId);
    EXPECT_EQ (netlist->XgetFirstFlag(), 0);
    EXPECT_EQ (netlist->XgetScheduleFlag(), 1);
    EXPECT_EQ (netlist->XgetControlLogicFlag(), 0);

    // IOCARD_MAX 16: the slot's card and 9999999 for every empty slot.
    ASSERT_EQ (netlist->XgetCardConfigCount(), 16);
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ (netlist->XgetCardConfig()[slot], slot == 2 ? 600102u : 9999999u) << slot;

    EXPECT_EQ (presetRecord->XgetDeviceID(), rackId);
    EXPECT_EQ (presetRecord->XgetMaxDataLength(), 0x100000u);
    EXPECT_EQ (presetRecord->XgetPresetName (0), "Day");
    EXPECT_EQ (presetRecord->XgetPresetName (3), "Night");
    // A slot the project never named has an empty name, so slot 1 between the two used ones must
    // not pick up a neighbour's.
    EXPECT_EQ (presetRecord->XgetPresetName (1), "");
    juce::uint32 size = 0;
    EXPECT_EQ (presetRecord->XgetEntirePresetBuffer (0, size)[6], 0xFF);
    EXPECT_EQ (presetRecord->XgetEntirePresetBuffer (3, size)[6], 0x00);

    EXPECT_EQ (schematic->XgetDeviceID(), rackId);
    EXPECT_EQ (schematic->XgetProjectID(), "0123abcd");
    EXPECT_EQ (schematic->XgetPowerOnPreset(), 3);
    EXPECT_EQ (schematic->XgetDeviceIDList(), (juce::Array<juce::uint64> { 0x200, 0x500, 0x900 }));

    // The schematic record holds the saved schematic; its hash is md5sum's; the work file is gone.
    const auto again = morixtest::testHome().getChildFile ("again.xml");
    // Saving the unchanged schematic a second time gives the bytes to compare with. This relies on
    // the save being repeatable, so anything that varies between two saves would break the
    // comparison.
    ASSERT_TRUE (dynamic_cast<XSchematicContainer*> (device->XgetChildren()[0])->XsaveSchematicXML (again, 0));
    juce::MemoryBlock saved;
    ASSERT_TRUE (again.loadFileAsData (saved));
    // Sizes are asserted first because memcmp below reads saved.getSize() bytes from both blocks.
    ASSERT_EQ (schematic->XgetDataSize(), (juce::uint32) saved.getSize());
    EXPECT_EQ (memcmp (schematic->XgetData(), saved.getData(), saved.getSize()), 0);
    EXPECT_EQ (schematic->XgetHash().toStdString(), md5sumOf (saved.getData(), saved.getSize()));
    EXPECT_FALSE (dataFile (juce::String (rackId) + "temp_Schematic.xml").exists());
    // No controller is linked in this test, so no touch-panel file may be there either.
    EXPECT_FALSE (dataFile (juce::String (rackId) + "temp_VistapConfig.xml").exists());
}

TEST_F (DorvanDSPCompileTest, CardIDsFollowTheModel)
{
    // Cores come from the model's processor, 1 without one.
    const struct
    {
        // Each case gives the model, the expected core count and the expected card entries. An
        // empty list means the compile passes with no card entries at all, while two times 9999999
        // means two empty slots.
        int model;
        juce::uint32 cores;
        std::vector<juce::uint32> ids;
    } cases[] = {
        { hardCoded, 2, { 600100, 600101, 600102 } },
        { tooManyHardCoded, 2, {} },
        { noProcessor, 1, { 9999999, 9999999 } },
    };
    for (const auto& c : cases)
    {
        auto* device = mappedDevice (c.model);
        const auto compiled = compile (*device);
        ASSERT_TRUE (compiled.result) << c.model << compiled.errors;
        // The cast result is used without a check, which relies on the successful compile asserted
        // just above.
        auto* netlist = dynamic_cast<XDSPDorvanNetlist*> (device->XgetNetlistRecord());
        EXPECT_EQ (netlist->XgetNumOfCores(), c.cores) << c.model;
        // No power-on preset chosen in the project: 1000.
        EXPECT_EQ (device->XgetSchematicRecord()->XgetPowerOnPreset(), 1000) << c.model;
        // Asserted rather than expected, because the loop below indexes the card entries up to the
        // size of the expected list.
        ASSERT_EQ (netlist->XgetCardConfigCount(), (int) c.ids.size()) << c.model;
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ (netlist->XgetCardConfig()[i], c.ids[i]);
        // The order matters: the device lets go of its processor while that still exists, then the
        // manager is deleted so the next pass can build a network with the same id, and the
        // message loop runs briefly so that pending messages are handled before that.
        device->XunmapPhysicalDevice();
        XPhysicalDeviceManager::deleteInstance();
        morixtest::runMessageLoopFor (10);
    }
}

TEST_F (DorvanDSPCompileTest, TheEmbeddedControllerTakesTheDevicesAddress)
{
    auto* device = add (dorvan569);
    // The controller is nested inside the DSP device's own element, and loading that element is
    // what makes it the embedded controller.
    auto parsed = XUtility::XreadXmlText ("<DORVAN_DSP_DEVICE NAME=\"Main\"><DORVAN_CONTROL_DEVICE DEF_ID=\"701012\" "
                                          "NAME=\"Panel\"/></DORVAN_DSP_DEVICE>",
                                          "test");
    ASSERT_TRUE (device->XloadXML (*parsed));
    // The loaded text holds no schematic, so one is created here; without it the compile would
    // fail.
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    auto* embedded = device->XgetEmbeddedControlDevice();
    ASSERT_NE (embedded, nullptr);
    auto* page = dynamic_cast<XBaseContainer*> (embedded->XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    auto* control = morixtest::fakes::addControl (*page);
    control->bindOwnDSP ({ 1 }, 1);
    // The returned proxy isn't kept, so the fixture's proxy stays null in this test and record()
    // can't be used.
    dorvanNetwork (rackId, false);
    ASSERT_TRUE (device->XmapPhysicalDevice (rackId));

    ASSERT_TRUE (compile (*device).result);
    // The compile writes two addresses into the bound parameter: the permanent id is the device's
    // component id, and the physical id is the id of the mapped processor. The cast below matches
    // the signed type of the getter.
    EXPECT_EQ (control->XgetParameterID (0)->XgetDevicePermID(), device->XgetComponentID());
    EXPECT_EQ (control->XgetParameterID (0)->XgetDevicePhysicalID(), (juce::int64) rackId);
}

TEST_F (DorvanDSPCompileTest, TheControlLogicWritesItsParametersForTheProjectController)
{
    auto* device = mappedDevice();
    // The parameters stay set through all three compiles, so the zero calls after the first one
    // come from the option flag and not from a lack of data.
    logic->parameters = { "41:1" };

    device->XsetOptionFlagA (false);
    ASSERT_TRUE (compile (*device).result);
    // With flag A off the control logic isn't asked at all, even though it has a parameter to
    // write.
    EXPECT_EQ (logic->netlistCalls, 0);

    device->XsetOptionFlagA (true);
    ASSERT_TRUE (compile (*device).result);
    EXPECT_EQ (logic->netlistCalls, 1);
    // Both counters must still be zero when the control logic is called, so its parameters are
    // numbered from the start.
    EXPECT_EQ (logic->countersAtCall, (std::pair<juce::uint32, juce::uint32> { 0, 0 }));
    auto* netlist = dynamic_cast<XDSPDorvanNetlist*> (device->XgetNetlistRecord());
    EXPECT_GT (netlist->XgetParameterBytesUsed(), 0u);
    EXPECT_EQ (netlist->XgetControlLogicFlag(), 1);

    // A failing control logic leaves its code and text, and the device no records.
    logic->failure = true;
    logic->failureCode = 5;
    logic->failureText = "Too many\n";
    const auto c = compile (*device);
    EXPECT_FALSE (c.result);
    // The control logic's own code 5 reaches the caller here, in place of the code 2 that other
    // compile failures give.
    EXPECT_EQ (c.code, 5);
    EXPECT_EQ (c.errors, "Too many\n");
    // The compile before this one succeeded and left records, so this also shows that a failed
    // compile drops the earlier ones.
    EXPECT_TRUE (hasNoRecords (*device));
}

// --- schematic failures ------------------------------------------------------------------------------

TEST_F (DorvanDSPCompileTest, UnsupportedModulesAreListedBetweenMessages125And126)
{
    auto* device = mappedDevice();
    auto* schematic = dynamic_cast<XSchematicContainer*> (device->XgetChildren()[0]);
    device->XsetSchematicField (1);   // 96 kHz: the echo canceller (53) is excluded
    auto* module = XBaseObject::XcreateObject (53, schematic);
    ASSERT_NE (module, nullptr);
    schematic->XaddChild (module);
    juce::String failing;
    // The same validation is run directly to obtain the list of modules, so the expected message
    // doesn't depend on how that list is worded. The next assert makes sure the list isn't empty,
    // which would make the comparison weak.
    ASSERT_FALSE (schematic->XvalidateDSPModules (device, failing));
    ASSERT_TRUE (failing.isNotEmpty());

    const auto c = compile (*device);
    EXPECT_FALSE (c.result);
    // The text is built in this order: message 125, the device name in quotes, an empty line, the
    // module list, message 126.
    EXPECT_EQ (c.errors, XgetMessageText (125) + "\"Main\"\n\n" + failing + XgetMessageText (126));
    EXPECT_TRUE (hasNoRecords (*device));
}

TEST_F (DorvanDSPCompileTest, OnlyTheFirstSchematicIsCompiled)
{
    auto* device = mappedDevice();
    auto* second = new FakeSchematic();   // refuses any compile
    second->XobjectInitialize();
    // Added after the template schematic, so it is child 1 and the template stays child 0. Were it
    // compiled too, its refusal would fail the whole compile.
    device->XaddChild (second);
    const auto c = compile (*device);
    EXPECT_TRUE (c.result) << c.errors;
    EXPECT_NE (device->XgetSchematicRecord(), nullptr);
}

TEST_F (DorvanDSPCompileTest, SchematicWorkFileFailuresFailTheCompileWithCode2)
{
    // All cases share this path because they map to the same processor id, so each pass has to
    // leave it free for the next one.
    const auto schematicFile = dataFile (juce::String (rackId) + "temp_Schematic.xml");
    // The numeric values are used in the device names, so they must keep the order of the names in
    // the table: "Main 0" to "Main 3".
    enum Case { noSchematic, folderInTheWay, fileVanishes, fileUnreadable };
    const struct
    {
        Case what;
        juce::String errors;
    } cases[] = {
        { noSchematic, withName (69, "Main 0") },
        { folderInTheWay, withName (70, "Main 1") },
        { fileVanishes, XgetMessageText (71) + "CTX7136\n" },
        { fileUnreadable, withName (68, "Main 3") },
    };
    for (const auto& c : cases)
    {
        // Every pass adds a new device whose name ends in the case number, so a message left over
        // from an earlier case can't match.
        auto* device = add (dorvan569, "Main " + juce::String ((int) c.what));
        if (c.what == folderInTheWay)
        {
            ASSERT_NE (device->XcreateDefaultChild(), nullptr);
            // Creating a file inside makes the work file's path a folder that isn't empty. It
            // can't be opened for writing, nor removed by a plain delete.
            ASSERT_TRUE (schematicFile.getChildFile ("keep").create());
        }
        if (c.what == fileVanishes || c.what == fileUnreadable)
        {
            // The conditional has a type only because one of the two classes derives from the
            // other. If that relation is dropped, this needs a cast to a common base.
            auto* schematic = c.what == fileVanishes ? new VanishingSchematic() : new UnreadableSchematic();
            schematic->XobjectInitialize();
            device->XaddChild (schematic);
        }
        // The network is made in the first pass only. Later passes map their device to the same
        // processor.
        if (XPhysicalDeviceManager::getInstance()->XgetPhysicalDevice (rackId) == nullptr)
            proxy = dorvanNetwork (rackId, false);
        ASSERT_TRUE (device->XmapPhysicalDevice (rackId));
        // Cleared after the setup so that the count of "temp file not found" lines below covers
        // this compile alone.
        log.clear();

        const auto compiled = compile (*device);
        EXPECT_FALSE (compiled.result) << c.what;
        EXPECT_EQ (compiled.errors, c.errors) << c.what;
        EXPECT_EQ (compiled.code, 2) << c.what;
        EXPECT_TRUE (hasNoRecords (*device)) << c.what;
        EXPECT_EQ (lines ("temp file not found").size(), c.what == fileVanishes ? 1u : 0u) << c.what;
        // What the failed save or read left is gone (the folder in the way is not the device's).
        if (c.what != folderInTheWay)
            EXPECT_FALSE (schematicFile.exists()) << c.what;
        // Clears the folder of the second case, which would otherwise make the following cases
        // fail for the wrong reason. With nothing there this does no harm.
        schematicFile.deleteRecursively();
    }
}

// --- the touch-panel configuration -----------------------------------------------------------------

TEST_F (DorvanDSPCompileTest, LinkedControllersAreWrittenToTheTouchPanelFileWhoseDigestIsCompared)
{
    // The processor is online because the hash comparison, and so the kind checked at the end,
    // exists only for an online device.
    auto* device = mappedDevice (dorvan569, true);
    auto* controller = XBaseObject::XcreateObject (701012, project.get());
    project->XaddChild (controller);
    // Linking is a separate step from adding to the project, and the link is what brings the
    // controller into this device's touch-panel file.
    ASSERT_TRUE (device->XaddLinkedControlDevice (controller));

    ASSERT_TRUE (compile (*device).result);
    const auto file = dataFile (juce::String (rackId) + "temp_VistapConfig.xml");
    // Unlike the schematic work file, this one stays on disk after the compile, and the digest
    // below is taken from it.
    ASSERT_TRUE (file.existsAsFile());
    juce::String application, version;
    int edition = 0;
    EXPECT_EQ (XUtility::XcheckXMLFileHeader (file, application, version, edition), 4);
    EXPECT_TRUE (file.loadFileAsString().contains ("\n<DORVAN_CONTROL_DEVICE"));

    // The device reporting md5sum of the file as XT_HASH holds the design.
    reportCompiledDesign (*device);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // Must come after reportCompiledDesign, which sets this hash to empty.
    record().XsetXTHash (md5sumOf (bytes.getData(), bytes.getSize()));
    const auto c = compile (*device);
    ASSERT_TRUE (c.result);
    EXPECT_TRUE (c.online);
    // The second compile writes the file anew, so kind 1 also means that the same controllers give
    // the same bytes and therefore the same digest.
    EXPECT_EQ (c.kind, 1);
}

TEST_F (DorvanDSPCompileTest, AControllerThatCannotBeWrittenFailsTheCompileWith70)
{
    // While this object is in scope the factory makes the unwritable class for control devices, so
    // it has to stand before the XcreateObject call below.
    auto unwritable = ScopedClassRegistration::withCreator<UnwritableControlDevice, XPhysicalDevice> (
        XClassKey::XDorvanControlDevice);
    auto* device = mappedDevice();
    auto* controller = XBaseObject::XcreateObject (701012, project.get());
    // Checks that the replacement took effect. With the ordinary class the compile would succeed
    // and the failures expected below would mislead.
    ASSERT_NE (dynamic_cast<UnwritableControlDevice*> (controller), nullptr);
    project->XaddChild (controller);
    ASSERT_TRUE (device->XaddLinkedControlDevice (controller));

    const auto c = compile (*device);
    EXPECT_FALSE (c.result);
    // The message carries the name of the DSP device being compiled.
    EXPECT_EQ (c.errors, withName (70, "Main"));
    EXPECT_EQ (c.code, 2);
    EXPECT_TRUE (hasNoRecords (*device));
}

// --- the comparison with the device -------------------------------------------------------------------

TEST_F (DorvanDSPCompileTest, TheTargetKindComparesRateHashesAndPresets)
{
    // One project preset is defined, so the preset records are compared for a design that has
    // preset data.
    ASSERT_TRUE (project->XgetPresetContainer()->XaddProjectPresetData (0, "Day", false));
    auto* device = mappedDevice (dorvan569, true);
    // This first compile only produces the records whose hashes are reported to the device in the
    // loop.
    ASSERT_TRUE (compile (*device).result);

    const struct
    {
        const char* name;
        std::function<void (XDorvanDeviceID&)> change;
        // Expected result: 1 when rate, hashes and presets all agree, 4 when the rate differs, 2
        // when the rate agrees but something else does not. The third case has both kinds of
        // difference and still gives 4, so the rate is decided first.
        int kind;
    } cases[] = {
        { "all equal", [] (XDorvanDeviceID&) {}, 1 },
        { "other rate", [] (XDorvanDeviceID& r) { r.XsetSamplingRate (1); }, 4 },
        { "other rate and hashes", [] (XDorvanDeviceID& r) { r.XsetSamplingRate (2); r.XsetNetlistHash ("x"); }, 4 },
        { "netlist", [] (XDorvanDeviceID& r) { r.XsetNetlistHash ("0"); }, 2 },
        { "schematic", [] (XDorvanDeviceID& r) { r.XsetSchematicHash (""); }, 2 },
        { "XT_HASH without controllers", [] (XDorvanDeviceID& r) { r.XsetXTHash ("abc"); }, 2 },
        { "first preset", [] (XDorvanDeviceID& r) { r.XsetPresetHash (0, "abc"); }, 2 },
        { "last preset", [] (XDorvanDeviceID& r) { r.XsetPresetHash (199, "abc"); }, 2 },
    };
    for (const auto& c : cases)
    {
        // Every pass starts from a fully matching device, so one case's change can't carry over
        // into the next. The change has to follow this call, or it would be overwritten.
        reportCompiledDesign (*device);
        c.change (record());
        const auto compiled = compile (*device);
        ASSERT_TRUE (compiled.result) << c.name;
        EXPECT_TRUE (compiled.online) << c.name;
        EXPECT_EQ (compiled.kind, c.kind) << c.name;
    }

    // Offline, the online flag and the kind keep the caller's values.
    proxy->XsetOnlineFlag (false);
    const auto offline = compile (*device);
    EXPECT_TRUE (offline.result);
    EXPECT_FALSE (offline.online);
    EXPECT_EQ (offline.kind, -7);
}

// --- validation and going online ---------------------------------------------------------------------

TEST_F (DorvanDSPCompileTest, ValidationRunsTheEstimateOfEverySchematic)
{
    // The device isn't mapped, so validation has to work without a processor.
    auto* device = add (dorvan569);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    int level = -1;
    juce::String message;
    EXPECT_TRUE (device->XvalidateDevice (level, message));
    EXPECT_TRUE (message.isEmpty());

    // A schematic the estimate refuses is reported with the estimate's code and text.
    auto* schematic = dynamic_cast<XSchematicContainer*> (device->XgetChildren()[0]);
    schematic->XsetDSPType (5, 1);
    juce::String expected;
    int expectedLevel = -1;
    // The estimate is run directly to learn the code and text it gives, and validation must then
    // report the same two values.
    ASSERT_FALSE (schematic->XestimateResource (device, expectedLevel, expected));
    // Both outputs are reset so that the values checked below come from this call and not from the
    // passing one above.
    level = -1;
    message.clear();
    EXPECT_FALSE (device->XvalidateDevice (level, message));
    EXPECT_EQ (level, expectedLevel);
    EXPECT_EQ (message, expected);
}

// --- the push -------------------------------------------------------------------------------------------

TEST_F (DorvanDSPCompileTest, ThePushQueuesCommand13Or14WithSevenArgumentsAndReleasesTheRecords)
{
    project->XsetFilePath ("/projects/hall.pjxml");
    // Mode 0 must queue command 13 and mode 1 command 14, with the same seven arguments in both.
    for (const int mode : { 0, 1 })
    {
        auto* device = mappedDevice();
        // Read from the device rather than written as "Main", since the first pass's device stays
        // in the project when the second one is added.
        const auto name = device->XgetName();
        ASSERT_TRUE (compile (*device).result);
        // These counted pointers keep the records alive after the push has released the device's
        // own. The address comparisons below would otherwise mean nothing.
        XDSPBernowNetlist::Ptr netlist = device->XgetNetlistRecord();
        XDSPBernowSchematic::Ptr schematic = device->XgetSchematicRecord();
        XDSPBernowPreset::Ptr presets = device->XgetPresetRecord();
        XDSPBernow3rdPartyControlConfig::Ptr config = device->XgetThirdPartyConfigRecord();

        const auto p = push (*device, mode);
        EXPECT_TRUE (p.result) << p.errors;
        EXPECT_TRUE (hasNoRecords (*device));
        // The list names the processor the push went to, so a caller knows which devices are
        // involved.
        ASSERT_EQ (p.devices.size(), 1);
        EXPECT_EQ (p.devices[0], dynamic_cast<XProjectPhysicalDeviceInterface*> (device->XgetMappedPhysicalDevice()));
        // Exactly one command is expected in both passes, because each pass has its own new proxy.
        ASSERT_EQ (proxy->commands.size(), 1u);
        const auto& command = proxy->commands[0];
        EXPECT_EQ (command.command, mode == 0 ? 13 : 14);
        ASSERT_EQ (command.arguments.size(), 7u);
        EXPECT_EQ (command.object<XDSPBernowNetlist> (0), netlist.get());
        EXPECT_EQ (command.object<XDSPBernowSchematic> (1), schematic.get());
        EXPECT_EQ (command.object<XDSPBernowPreset> (2), presets.get());
        EXPECT_EQ (command.object<XDSPBernow3rdPartyControlConfig> (3), config.get());
        EXPECT_FALSE ((bool) command.arguments[4]);
        EXPECT_EQ (command.arguments[5].toString(), name);
        EXPECT_EQ (command.arguments[6].toString(), "/projects/hall.pjxml");

        // Nothing left for a second push.
        const auto again = push (*device, mode);
        // The device is still mapped and still has its schematic, but the first push took the
        // records, so a new compile is needed before another push.
        EXPECT_FALSE (again.result);
        EXPECT_EQ (again.errors, withName (68, name));
        EXPECT_EQ (proxy->commands.size(), 1u);
        // Same order as in the card test: unmap, delete the manager, let messages run, so the
        // second pass can reuse the processor id.
        device->XunmapPhysicalDevice();
        XPhysicalDeviceManager::deleteInstance();
        morixtest::runMessageLoopFor (10);
    }
}

TEST_F (DorvanDSPCompileTest, ARefusedOrDesignlessPushFailsAndReleasesTheRecords)
{
    auto* device = mappedDevice();
    ASSERT_TRUE (compile (*device).result);
    proxy->refuses = true;
    auto p = push (*device);
    EXPECT_FALSE (p.result);
    // A refusal by the proxy gives message 67. The records are released all the same, so a retry
    // needs a new compile, and the processor is already in the list.
    EXPECT_EQ (p.errors, withName (67, "Main"));
    EXPECT_TRUE (hasNoRecords (*device));
    EXPECT_EQ (p.devices.size(), 1);

    proxy->refuses = false;
    ASSERT_TRUE (compile (*device).result);
    // Removed after the compile, so the records exist while the design they came from doesn't. The
    // push looks for the schematic too, and reports message 69.
    device->XremoveChild (device->XgetChildren()[0]);
    p = push (*device);
    EXPECT_FALSE (p.result);
    EXPECT_EQ (p.errors, withName (69, "Main"));
    EXPECT_TRUE (hasNoRecords (*device));
    // Covers both pushes: the refused one recorded no command, and the one without a design never
    // reached the proxy.
    EXPECT_TRUE (proxy->commands.empty());
}

TEST_F (DorvanDSPCompileTest, TheProjectControllersPushCarriesTheGenericProtocolsAndInstalledDrivers)
{
    auto* device = mappedDevice();
    device->XsetOptionFlagA (true);
    logic->protocols = { genericProtocol, 1234567 };   // the second is no protocol of the library
    // The driver 12 is listed twice on purpose. The netlist must name it once and keep the order
    // of first appearance: "12 40 7".
    logic->drivers = { 12, 40, 12, 7 };
    ASSERT_TRUE (compile (*device).result);

    const auto p = push (*device);
    ASSERT_TRUE (p.result) << p.errors;
    ASSERT_EQ (proxy->commands.size(), 1u);
    // Read from the queued command, because the push has already released the device's own
    // reference.
    auto* netlist = proxy->commands[0].object<XDSPDorvanNetlist> (0);
    ASSERT_NE (netlist, nullptr);
    EXPECT_EQ (netlist->XgetLuaDriverList(), "12 40 7");

    const auto file = dataFile (juce::String (rackId) + "temp_ControlGenericProtocol.xml");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // An exit code of 0 from xmllint means the file is well-formed XML, which the plain text
    // searches below can't show.
    EXPECT_EQ (paneldevicetest::xmllint (bytes.getData(), bytes.getSize()), 0);
    const auto text = bytes.toString();
    EXPECT_TRUE (text.contains ("\n<LIBRARY>\n"));
    EXPECT_TRUE (text.contains ("\n</LIBRARY>\n"));
    EXPECT_TRUE (text.contains ("ID=\"" + juce::String (genericProtocol) + "\""));
    // The netlist carries the whole file. The size is asserted first so that memcmp doesn't read
    // past a shorter copy.
    ASSERT_EQ (netlist->XgetGenericProtocolDataSize(), (juce::uint32) bytes.getSize());
    EXPECT_EQ (memcmp (netlist->XgetGenericProtocolData(), bytes.getData(), bytes.getSize()), 0);
}

TEST_F (DorvanDSPCompileTest, WithoutBindingsNoLibraryIsWrittenButTheDriversAreSet)
{
    auto* device = mappedDevice();
    device->XsetOptionFlagA (true);
    logic->drivers = { 9 };
    const auto file = dataFile (juce::String (rackId) + "temp_ControlGenericProtocol.xml");
    // A file from an earlier push is imitated here. It must be gone at the end, so that old
    // protocols aren't taken for current ones.
    ASSERT_TRUE (file.replaceWithText ("left over"));
    ASSERT_TRUE (compile (*device).result);
    ASSERT_TRUE (push (*device).result);
    // The command's first argument is the netlist. Its driver list is filled even though its
    // protocol data is empty, so the two don't depend on each other.
    auto* netlist = proxy->commands[0].object<XDSPDorvanNetlist> (0);
    EXPECT_EQ (netlist->XgetGenericProtocolDataSize(), 0u);
    EXPECT_EQ (netlist->XgetLuaDriverList(), "9");
    EXPECT_FALSE (file.exists());
}

TEST_F (DorvanDSPCompileTest, AGenericProtocolLibraryThatCannotBeWrittenFailsThePushWith70)
{
    auto* device = mappedDevice();
    device->XsetOptionFlagA (true);
    logic->protocols = { genericProtocol };
    // Compiled before the limit applies, so the compile's own work files can be written in full
    // and only the push meets the failure.
    ASSERT_TRUE (compile (*device).result);

    // Declared outside the lambda because the errors and the device list are checked after the
    // limit is lifted.
    Pushed p;
    // With 64 bytes allowed per file, the protocol library can't be written completely, which is
    // the failure this test needs.
    const auto limited = morixtest::withFileSizeLimit (64, [&]
    {
        p = push (*device);
        return p.result;
    });
    ASSERT_TRUE (limited.has_value());
    EXPECT_FALSE (*limited);
    EXPECT_EQ (p.errors, withName (70, "Main"));
    EXPECT_TRUE (hasNoRecords (*device));
    EXPECT_TRUE (proxy->commands.empty());
    // The failure comes before the processor is listed, in contrast to a refused command, where
    // the list already has one entry.
    EXPECT_TRUE (p.devices.isEmpty());
}

TEST_F (DorvanDSPCompileTest, NetworkTablesAreZeroWhereNoPointIsLinked)
{
    auto* device = mappedDevice (byRate);
    ASSERT_TRUE (compile (*device).result);
    auto* netlist = dynamic_cast<XDSPDorvanNetlist*> (device->XgetNetlistRecord());
    // Stale entries from before must not survive the push.
    for (int i = 0; i < 64; ++i)
    {
        // Entry, id and value are all filled with something other than zero across the 64 entries,
        // so a table that the push leaves alone can't pass.
        netlist->XsetNetworkLogicConfig (i, 0xABCDEF, 5);
        netlist->XsetNetworkVoltageConfig (i, 0xABCDEF, 5);
    }
    ASSERT_TRUE (push (*device).result);
    auto* sent = proxy->commands[0].object<XDSPDorvanNetlist> (0);
    // The push sends the very object that was filled above, so the zeros below come from clearing
    // it and not from a new netlist.
    ASSERT_EQ (sent, netlist);
    for (juce::uint32 i = 0; i < sent->XgetNetworkLogicConfigSize(); ++i)
        ASSERT_EQ (sent->XgetNetworkLogicConfig()[i], 0) << i;
    for (juce::uint32 i = 0; i < sent->XgetNetworkVoltageConfigSize(); ++i)
        ASSERT_EQ (sent->XgetNetworkVoltageConfig()[i], 0) << i;
}

namespace
{
    // A network point of the kind made by the factory and placed on the device.
    XIO* appendPoint (XDorvanDSPDevice& device, int objectId, int direction, int ordinal)
    {
        // The cast selects which base of the device the factory receives as the parent.
        auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (objectId, static_cast<XCardConnectivityComponent*> (&device)));
        if (point == nullptr)
            return nullptr;
        // Set before the point is appended, and the same value then decides whether it goes to the
        // outputs or the inputs.
        point->XsetDirection (direction);
        point->XsetTypeOrdinal (ordinal);
        if (direction == XIO::XOUTPUT)
            device.XappendOutputPoint (point);
        else
            device.XappendInputPoint (point);
        // The point's owner is the device's owner, not the device itself.
        point->XsetOwner (device.XgetOwner());
        return point;
    }

    // Entry i of a 12-byte network table: the big-endian 64-bit id and 32-bit value.
    std::pair<juce::uint64, juce::uint32> entryOf (const juce::uint8* table, int i)
    {
        // Entry i starts at byte i * 12, so entry 3 covers bytes 36 to 47. Id bytes 00 00 00 00 00
        // 00 06 00 give 0x600, and value bytes 00 00 00 06 give 6.
        juce::uint64 id = 0;
        juce::uint32 value = 0;
        for (int b = 0; b < 8; ++b)
            id = (id << 8) | table[i * 12 + b];
        for (int b = 8; b < 12; ++b)
            value = (value << 8) | table[i * 12 + b];
        return { id, value };
    }
}

TEST_F (DorvanDSPCompileTest, LinkedNetworkInputsFillTheFirst64EntriesOfEachTable)
{
    auto* source = add (dorvan569, "Source");
    // The source gets its own processor with another id, so the table shows that the id comes from
    // the far end of the link and not from the device being pushed.
    dorvanNetwork (0x600, false);
    ASSERT_TRUE (source->XmapPhysicalDevice (0x600));
    auto* device = mappedDevice();
    // The compile runs before any link is made, so the entries checked at the end can only have
    // been filled in by the push.
    ASSERT_TRUE (compile (*device).result);

    // Collects the device's inputs of one kind in their order on the device. A position in this
    // array is the entry number in the table, and the list is built anew on each call, so appended
    // points are included.
    const auto inputsOf = [&] (int objectId)
    {
        juce::Array<XIO*> points;
        for (int i = 0; i < device->XgetNumberOfInputs(); ++i)
            if (device->XgetInputPoint (i)->XgetObjectID() == objectId)
                points.add (device->XgetInputPoint (i));
        return points;
    };
    // Makes an output of the same kind on the source and links it to the given input. The ordinal
    // given to that output is the value expected in the table. A failed assert leaves only this
    // lambda, not the test.
    const auto link = [&] (int objectId, int ordinal, XIO* input)
    {
        ASSERT_NE (input, nullptr);
        auto* out = appendPoint (*source, objectId, XIO::XOUTPUT, ordinal);
        ASSERT_NE (out, nullptr);
        ASSERT_NE (out->XcreateNewOutputLink (source->XgetComponentID(), out->XgetNumber(), device->XgetComponentID(),
                                              input->XgetNumber()),
                   nullptr);
    };

    // Logic input 3 linked lands in entry 3; a 65th logic input, linked too, is left out.
    const int logicAt = 3;
    // The model may already have some logic inputs, so points are added until there are 64, which
    // fills the table exactly.
    while (inputsOf (XSystemNetworkLogicIO::XOBJECT_ID).size() < 64)
        appendPoint (*device, XSystemNetworkLogicIO::XOBJECT_ID, XIO::XINPUT, 1);
    link (XSystemNetworkLogicIO::XOBJECT_ID, 6, inputsOf (XSystemNetworkLogicIO::XOBJECT_ID)[logicAt]);
    // The new point becomes number 65, index 64, one past the last entry. Its ordinal 9 must not
    // appear anywhere in the table.
    link (XSystemNetworkLogicIO::XOBJECT_ID, 9, appendPoint (*device, XSystemNetworkLogicIO::XOBJECT_ID, XIO::XINPUT, 1));
    ASSERT_EQ (inputsOf (XSystemNetworkLogicIO::XOBJECT_ID).size(), 65);
    const int voltageAt = 0;
    // Adds a control input only if the model has none, so that index 0 exists for the link below.
    if (inputsOf (XSystemNetworkControlIO::XOBJECT_ID).isEmpty())
        appendPoint (*device, XSystemNetworkControlIO::XOBJECT_ID, XIO::XINPUT, 1);
    link (XSystemNetworkControlIO::XOBJECT_ID, 3, inputsOf (XSystemNetworkControlIO::XOBJECT_ID)[voltageAt]);

    ASSERT_TRUE (push (*device).result);
    auto* sent = proxy->commands[0].object<XDSPDorvanNetlist> (0);
    ASSERT_NE (sent, nullptr);
    using E = std::pair<juce::uint64, juce::uint32>;
    for (int i = 0; i < 64; ++i)
    {
        // A linked entry has the source's processor id and the ordinal of its output, here 0x600
        // and 6. All others must be zero in both parts.
        EXPECT_EQ (entryOf (sent->XgetNetworkLogicConfig(), i), (i == logicAt ? E { 0x600, 6 } : E { 0, 0 })) << i;
        EXPECT_EQ (entryOf (sent->XgetNetworkVoltageConfig(), i), (i == voltageAt ? E { 0x600, 3 } : E { 0, 0 })) << i;
    }
}

TEST_F (DorvanDSPCompileTest, TheDesignCheckRebuildsEverySchematicsValuesOnlyWhenOnline)
{
    auto* device = mappedDevice();
    RecordingSchematic* schematics[2] {};
    // The loop variable is a reference to the array's pointer, so the assignment inside fills the
    // array that is checked later.
    for (auto*& schematic : schematics)
    {
        schematic = new RecordingSchematic();
        schematic->XobjectInitialize();
        device->XaddChild (schematic);
    }
    int code = 0;
    juce::String messages;
    // Offline the check passes without rebuilding anything. The same call is repeated below with
    // only the online flag changed.
    EXPECT_TRUE (device->XcheckDeviceDesign (code, messages));
    EXPECT_TRUE (schematics[0]->rebuilt.empty());
    proxy->XsetOnlineFlag (true);
    EXPECT_TRUE (device->XcheckDeviceDesign (code, messages));   // a refusal is not reported
    // Both schematics must have been rebuilt, although the first one refused, so a refusal doesn't
    // stop the loop over the schematics.
    for (auto* schematic : schematics)
        EXPECT_EQ (schematic->rebuilt, std::vector<juce::uint64> { rackId });
}

// --- card audio through the IO modules, on the shipped libraries -------------------------------------------

namespace
{
    // Gives -1 for a name the library doesn't have, which the caller's check for an id above 0
    // turns into a clear failure.
    int definitionIdOf (const char* name)
    {
        auto* definition = XDefinitionLibraryManager::getInstance()->XgetDefinition (juce::String (name));
        return definition != nullptr ? definition->XgetID() : -1;
    }

    // Returns the first child that matches both the class and the object id, or null. The id is
    // needed because the input and output variants share one class.
    template <class T>
    T* childWithId (XSchematicContainer& schematic, int objectId)
    {
        for (auto* child : schematic.XgetChildren())
            if (auto* found = dynamic_cast<T*> (child); found != nullptr && child->XgetObjectID() == objectId)
                return found;
        return nullptr;
    }

    // Returns null when the output doesn't exist or no link is made, so callers can assert on the
    // result. Points are given by their position, counted from 0.
    XLink* link (XConnectivityComponent& from, int output, XConnectivityComponent& to, int input)
    {
        auto* point = from.XgetOutputPoint (output);
        return point == nullptr ? nullptr
                                : point->XcreateNewOutputLink (from.XgetComponentID(), output, to.XgetComponentID(), input);
    }

    XDSPCompilableComponent* addModule (XSchematicContainer& schematic, int definitionId)
    {
        auto* made = XBaseObject::XcreateObject (definitionId, &schematic);
        auto* module = dynamic_cast<XDSPCompilableComponent*> (made);
        // An object that can't be compiled is deleted here, as nobody has taken it over yet. Once
        // XaddChild has run, the module belongs to the schematic and must not be deleted by the
        // caller.
        if (module == nullptr)
        {
            delete made;
            return nullptr;
        }
        // The number of inputs is set before the points are rebuilt, so the module has its one
        // input when the links are made.
        module->XsetNumberOfInputs (1);
        module->XreConstructIOPointsFromDefinition();
        schematic.XaddChild (module);
        return module;
    }

    // The 16-bit big-endian words of a module's record written alone.
    std::vector<int> recordOf (XDSPCompilableComponent& module)
    {
        // Written as a module of core 0, whichever core the compile gave it.
        const int core = module.XgetCoreNumber();
        // The netlist made below has a header for a single core, so a module placed on another
        // core would have no region to be written to. The real core number is put back after
        // writing.
        module.XsetCoreNumber (0);
        XDSPDorvanNetlist netlist;
        netlist.XinitializeNetlistHeader (1, 1);
        // Empty maps are enough because the callers look at the type and the physical words, not
        // at the buffers shared with other modules.
        XDSPCompilableComponent::IdMap audio, logic;
        const auto start = netlist.XgetNetlistPos (0);
        const auto end = module.XwriteNetlistData (&netlist, false, audio, logic);
        module.XsetCoreNumber (core);
        std::vector<int> words;
        // Two bytes make one word, high byte first: 0x00 0x74 becomes 116. The condition at + 1 <
        // end keeps the second byte inside the record.
        for (int at = start; at + 1 < end; at += 2)
            words.push_back ((netlist.XgetBuffer()[at] << 8) | netlist.XgetBuffer()[at + 1]);
        return words;
    }

    // The record of the one module of a type in a compiled main-family
    // netlist, walked as the processor reads it: per core a region of 8192
    // bytes, the records from byte 24 up to the write position kept in the
    // region's last four bytes, each the type, the input and output counts,
    // the band count, a word per point and a zero word up to four bytes.
    std::vector<int> compiledRecordOf (const XDSPBernowNetlist& netlist, int type)
    {
        constexpr int region = 8192;
        const auto* bytes = netlist.XgetBuffer();
        const auto word = [&] (int at) { return (bytes[at] << 8) | bytes[at + 1]; };
        std::vector<int> found;
        for (int core = 0; core < (int) netlist.XgetNumOfCores(); ++core)
        {
            const int base = core * region;
            // The write position is counted from the start of the core's region. For core 1 the
            // base is 8192, so it is read at byte 16380 and then added to 8192.
            const int end = base + word (base + region - 4);
            // Goes on only while a full header of four words, 8 bytes, fits before the end, so the
            // counts read below are always part of a record.
            for (int at = base + 24; at + 8 <= end;)
            {
                // Four header words plus one word per input and output: a module with one of each
                // has 6 words, or 12 bytes.
                const int count = 4 + word (at + 2) + word (at + 4);
                if (word (at) == type)
                {
                    // Two records of the same type would be joined into one list and shift the
                    // indexes the test relies on, so a second one is reported.
                    EXPECT_TRUE (found.empty()) << "a second record of type " << type;
                    for (int k = 0; k < count; ++k)
                        found.push_back (word (at + 2 * k));
                }
                at += 2 * count;
                // Records start on multiples of four. Positions are always even, so the remainder
                // is 0 or 2, and adding it reaches the next multiple: after a record of 5 words
                // from byte 24, 34 becomes 36.
                at += at % 4;
            }
        }
        return found;
    }
}

TEST_F (DorvanDSPCompileTest, CardAudioReachesTheModulesThroughTheIOModulesAndCompilesWithTheCardsBufferIds)
{
    auto* device = mappedDevice();
    const int ai8 = definitionIdOf ("CARD_AI8"), ao8 = definitionIdOf ("CARD_AO8");
    ASSERT_GT (ai8, 0);
    ASSERT_GT (ao8, 0);
    // The cards go in before the card modules are looked up, since the schematic has their modules
    // only once the slots are filled. Slots 0 and 1 here are slots 1 and 2 in the buffer formula
    // below.
    ASSERT_TRUE (device->XsetSlotCard (0, ai8));
    ASSERT_TRUE (device->XsetSlotCard (1, ao8));
    auto* schematic = dynamic_cast<XSchematicContainer*> (device->XgetChildren()[0]);
    ASSERT_NE (schematic, nullptr);

    // The template's IO modules and the two cards, none on top of another.
    auto* inputCard = childWithId<XDSPPhysicalIOCardComponent> (*schematic, 65527);
    auto* outputCard = childWithId<XDSPPhysicalIOCardComponent> (*schematic, 65526);
    auto* dorvanIn = childWithId<XDSPIOModuleComponent> (*schematic, 116);
    auto* dorvanOut = childWithId<XDSPIOModuleComponent> (*schematic, 117);
    ASSERT_NE (inputCard, nullptr);
    ASSERT_NE (outputCard, nullptr);
    ASSERT_NE (dorvanIn, nullptr);
    ASSERT_NE (dorvanOut, nullptr);
    // Wraps the four output values in a rectangle so that overlap can be tested with intersects.
    const auto bounds = [] (XDSPModuleComponent& m)
    {
        int x = 0, y = 0, w = 0, h = 0;
        m.XgetBounds (x, y, w, h);
        return juce::Rectangle<int> (x, y, w, h);
    };
    // The casts give both modules one common pointer type, which the braced list needs for its
    // element type to be deduced.
    for (auto* card : { inputCard, outputCard })
        for (auto* io : { static_cast<XDSPModuleComponent*> (dorvanIn), static_cast<XDSPModuleComponent*> (dorvanOut) })
            EXPECT_FALSE (bounds (*card).intersects (bounds (*io))) << card->XgetName() << " under " << io->XgetName();

    // Cards offer only physical points; the IO modules take them on their card side.
    ASSERT_GT (inputCard->XgetNumberOfOutputs(), 0);
    EXPECT_EQ (inputCard->XgetNumberOfInputs(), 0);
    EXPECT_EQ (inputCard->XgetOutputPoint (0)->XgetPointType(), 14);
    EXPECT_EQ (outputCard->XgetNumberOfOutputs(), 0);
    EXPECT_EQ (outputCard->XgetInputPoint (0)->XgetPointType(), 14);
    ASSERT_GT (dorvanIn->XgetNumberOfInputs(), 0);
    EXPECT_EQ (dorvanIn->XgetInputPoint (0)->XgetPointType(), 14);
    EXPECT_EQ (dorvanIn->XgetOutputPoint (0)->XgetPointType(), 0);
    EXPECT_EQ (dorvanOut->XgetInputPoint (0)->XgetPointType(), 0);
    EXPECT_EQ (dorvanOut->XgetOutputPoint (0)->XgetPointType(), 14);

    // Card channel 1 -> Dorvan Input -> PEQ -> Level -> Dorvan Output -> output card channel 1.
    auto* peq = addModule (*schematic, 13);
    auto* level = addModule (*schematic, 5);
    ASSERT_NE (peq, nullptr);
    ASSERT_NE (level, nullptr);
    ASSERT_NE (link (*inputCard, 0, *dorvanIn, 0), nullptr);
    ASSERT_NE (link (*dorvanIn, 0, *peq, 0), nullptr);
    ASSERT_NE (link (*peq, 0, *level, 0), nullptr);
    ASSERT_NE (link (*level, 0, *dorvanOut, 0), nullptr);
    ASSERT_NE (link (*dorvanOut, 0, *outputCard, 0), nullptr);

    const auto c = compile (*device);
    ASSERT_TRUE (c.result) << c.errors;
    // A compile can succeed and still leave text, so the messages are checked separately from the
    // result.
    EXPECT_TRUE (c.errors.isEmpty()) << c.errors;
    ASSERT_NE (device->XgetNetlistRecord(), nullptr);

    // The physical words are the cards' buffer ids: the analog cards' base 0, plus
    // (slot - 1) x 8 points per card, plus the channel.
    const int inputBuffer = inputCard->XgetIOBufferForPhysicalPoint (0);
    const int outputBuffer = outputCard->XgetIOBufferForPhysicalPoint (0);
    // The card in the first slot gives 0 for its first channel. The one in the second slot starts
    // 8 points later, so its first channel is 8.
    EXPECT_EQ (inputBuffer, 0 + (1 - 1) * 8 + 0);
    EXPECT_EQ (outputBuffer, 0 + (2 - 1) * 8 + 0);
    // Word 0 is the type, words 1 to 3 the counts, and the points start at word 4. In an IO module
    // they come in pairs, one pair per channel.
    const auto in = recordOf (*dorvanIn);
    const auto out = recordOf (*dorvanOut);
    ASSERT_GE (in.size(), 6u);
    ASSERT_GE (out.size(), 6u);
    EXPECT_EQ (in[0], 116);
    EXPECT_EQ (in[4], inputBuffer);    // the physical word before the first output's buffer
    EXPECT_EQ (out[0], 117);
    EXPECT_EQ (out[5], outputBuffer);  // the physical word after the first input's buffer

    // The compiled netlist itself: the same physical words, and one buffer
    // along each link of the chain (the compile's ids, as renumbered for
    // the two cores).
    const auto& compiled = *device->XgetNetlistRecord();
    const auto fromCards = compiledRecordOf (compiled, 116);
    const auto throughPeq = compiledRecordOf (compiled, 13);
    const auto throughLevel = compiledRecordOf (compiled, 5);
    const auto toCards = compiledRecordOf (compiled, 117);
    ASSERT_GE (dorvanIn->XgetNumberOfOutputs(), 2);
    ASSERT_GE (dorvanOut->XgetNumberOfInputs(), 2);
    // Four header words and two words per channel, so 8 channels would make 20 words. The exact
    // size is asserted because fixed positions are read below.
    ASSERT_EQ (fromCards.size(), 4u + 2 * (size_t) dorvanIn->XgetNumberOfOutputs());
    ASSERT_EQ (throughPeq.size(), 6u);
    ASSERT_EQ (throughLevel.size(), 6u);
    ASSERT_EQ (toCards.size(), 4u + 2 * (size_t) dorvanOut->XgetNumberOfInputs());
    EXPECT_EQ (fromCards[4], inputBuffer);
    EXPECT_EQ (toCards[5], outputBuffer);
    // Follows the signal: the buffer a module writes, word 5, must be the one the next module
    // reads, word 4. If the renumbering changed one side only, the chain would break here.
    EXPECT_EQ (fromCards[5], throughPeq[4]);
    EXPECT_EQ (throughPeq[5], throughLevel[4]);
    EXPECT_EQ (throughLevel[5], toCards[4]);
    // Channel 2, fed by no card: the empty buffers (0x1000 read by Dorvan
    // Input, 0x1001 written by Dorvan Output).
    EXPECT_EQ (fromCards[6], 0x1000);
    EXPECT_EQ (toCards[7], 0x1001);
    // Removes the links while all the modules at their ends still exist. The casts give the list
    // one element type.
    for (auto* m : { (XConnectivityComponent*) inputCard, (XConnectivityComponent*) dorvanIn, (XConnectivityComponent*) peq,
                     (XConnectivityComponent*) level, (XConnectivityComponent*) dorvanOut, (XConnectivityComponent*) outputCard })
        m->XdisconnectAll();
}
