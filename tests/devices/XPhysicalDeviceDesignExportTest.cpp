// The design export of the DSP processors of both families, from what the
// proxy read of the device (schematic bytes, presets, the older family's
// netlist) to a schematic file in the test's HOME; and the card
// compatibility check against the IO board definitions.
#include "PhysicalDeviceTestSupport.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "dsp/SchematicTestSupport.h"
#include "model/XModulePreset.h"
#include "proxies/XDSPProxyManager.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XDSPTargetPath.h"
#include "records/XKovraDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace physicaldevicedesignexporttest
{

using physicaltest::dorvanRecord;
using physicaltest::errorLines;
using physicaltest::halvorinRecord;
using physicaltest::Lines;
using namespace morixtest::fakes;

namespace
{
    // Schematics made by the factory, counted while they live.
    struct CountedSchematic : XSchematicContainer
    {
        CountedSchematic() { ++live; }
        ~CountedSchematic() override { --live; }
        // One counter for the whole program that no test resets, so tests compare it with a value
        // taken just before the export and not with zero.
        static inline int live = 0;
    };

    // What the factory makes when it makes no schematic.
    struct NotASchematic : XNamedComponent
    {
    };

    constexpr juce::uint64 kDevice = 0x0011223344ULL;
    const char* const dorvanPrefix = "XDorvanDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ";
    const char* const halvorinPrefix = "XHalvorinDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ";

    // The 3, 0, 0 must agree with the address the preset and netlist builders below use, or
    // presetValue looks up a key that was never written.
    int key (int parameter) { return schematictest::compiletestKey (3, 0, 0, parameter); }

    // A preset value of a component of a schematic; "none" without the preset or value.
    std::string presetValue (XSchematicContainer& schematic, juce::uint16 componentId, int preset)
    {
        // A missing component, one that can't be compiled and one without the preset all give
        // "none". A preset that exists but lacks the key gives "no value", so a test expecting
        // "none" also fails on a preset created without its value.
        auto* component = dynamic_cast<XCompilableComponent*> (schematic.XgetChildByCompID (componentId));
        if (component == nullptr || ! component->XhasPreset (preset))
            return "none";
        juce::var value;
        if (! component->XgetPreset (preset)->XgetValueByKey (key (1), value))
            return "no value";
        return std::to_string ((int) value);
    }

    class ExportTest : public ::testing::Test
    {
    protected:
        // Builds the device's side of the export once for every test: a schematic is assembled,
        // saved as XML and read back as raw bytes, which the tests hand to the proxy as if read
        // from the device.
        ExportTest()
        {
            // The device's stored schematic: the system components, one
            // module and a card in slot 1.
            auto source = schematictest::makeSchematic (1, 1);
            schematictest::addSystemComponents (*source, false);
            auto* module = schematictest::addModule<XCompilableComponent> (*source, 4, 1);
            module->XsetName ("Out");
            moduleId = module->XgetComponentID();
            EXPECT_TRUE (source->XreplaceCardModuleToSchematic (65527, 1, 4));
            // The current family's test expects no cards after the export. That only means
            // something if the stored schematic had one to begin with.
            EXPECT_EQ (source->XgetCardModules().size(), 1);
            const auto file = home.getChildFile ("stored.xml");
            EXPECT_TRUE (source->XsaveSchematicXML (file, 0));
            file.loadFileAsData (stored);
            EXPECT_GT (stored.getSize(), 0u);
        }

        // The current values are looked up through the DSP proxy manager,
        // which the export's rebuild makes on first use.
        ~ExportTest() override { XDSPProxyManager::deleteInstance(); }

        // The exported file read back into a schematic.
        std::unique_ptr<XSchematicContainer> readBack (const juce::File& file)
        {
            auto read = schematictest::makeSchematic (0, 1);
            // A failed load is recorded but doesn't stop the test; the caller still gets a
            // schematic, never null, and its own checks then fail too.
            EXPECT_TRUE (read->XloadSchematicXML (file));
            return read;
        }

        // Needs xmllint on the machine: if the tool can't be started the result is false, the same
        // as for malformed XML.
        static bool xmllintPasses (const juce::File& file)
        {
            juce::ChildProcess lint;
            if (! lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }))
                return false;
            // Reading the output to its end waits for the tool, so the exit code isn't asked of a
            // process that is still running.
            lint.readAllProcessOutput();
            return lint.getExitCode() == 0;
        }

        // Compares whole lines, so a message must equal prefix plus ending exactly; a line that
        // merely contains the text doesn't count.
        bool hasError (const std::string& line) const
        {
            const auto lines = errorLines (log);
            return std::find (lines.begin(), lines.end(), line) != lines.end();
        }

        // Members are built in this order and destroyed in reverse, so the definitions exist
        // before the constructor body builds the schematic and outlast every other member.
        schematictest::Library definitions { schematictest::schematicLibrary() };
        morixtest::LogFileCapture log { 1 };   // the data folder: the test's HOME
        juce::File home = morixtest::testHome();
        // While the fixture lives, the class factory makes a CountedSchematic under this key,
        // which lets the tests see whether the export deletes what it created.
        ScopedClassRegistration counted = ScopedClassRegistration::of<CountedSchematic> (XClassKey::XSchematicContainer);
        juce::MemoryBlock stored;
        juce::uint16 moduleId = 0;
        // The id under which the tests address the hardware component, which the preset targets
        // below name HwComp.
        static constexpr juce::uint16 hardwareId = 2;
    };

    // The current family's presets: 0 and 7 hold values, 5 is enabled but empty.
    XDSPDorvanPreset::Ptr dorvanPresets (juce::uint16 moduleId)
    {
        XDSPDorvanPreset::Ptr presets (new XDSPDorvanPreset());
        presets->XresetPresets (kDevice);
        // The trailing 3, 0, 0, 1 is the same address as key (1), so a value written here is found
        // again by presetValue.
        const auto target = [] (const char* name, juce::uint16 id) { return XcreateDSPParameterID (0, name, id, 3, 0, 0, 1); };
        // Preset 5 gets a name but no value below, which makes it the case of a preset the export
        // must leave out.
        for (juce::uint16 p : { 0, 5, 7 })
            presets->XenablePreset (p, "P" + juce::String (p), false);
        presets->XwriteNextPresetValue (0, target ("Out", moduleId), 10);
        presets->XwriteNextPresetValue (7, target ("Out", moduleId), 70);
        presets->XwriteNextPresetValue (7, target ("HwComp", 2), -7);
        return presets;
    }
}

TEST_F (ExportTest, TheCurrentFamilySetsThePresetsThatHoldValuesAndDropsTheCards)
{
    FakeDorvanDSPDeviceProxy proxy (dorvanRecord (kDevice, "Main"));
    proxy.XgetDeviceSchematic().XsetData (stored.getData(), stored.getSize(), "stored");
    proxy.XsetDevicePresets (dorvanPresets (moduleId).get());
    XDorvanDSPPhysicalDevice device (&proxy);

    const auto target = home.getChildFile ("exported_current.xml");
    // Taken right before the export, so the comparison after it covers only schematics the export
    // made itself.
    const int liveBefore = CountedSchematic::live;
    ASSERT_TRUE (device.XexportDeviceSchamaticAndPresetToFile (target.getFullPathName()));
    EXPECT_EQ (CountedSchematic::live, liveBefore);
    EXPECT_TRUE (xmllintPasses (target));

    auto read = readBack (target);
    EXPECT_EQ (presetValue (*read, moduleId, 0), "10");
    EXPECT_EQ (presetValue (*read, moduleId, 7), "70");
    // A negative value on a system component shows that the sign survives the trip through the
    // file and that presets aren't limited to ordinary modules.
    EXPECT_EQ (presetValue (*read, hardwareId, 7), "-7");
    // Preset 5 was enabled without values, and preset 0 wrote only to the module. Neither may
    // appear where nothing was written.
    EXPECT_EQ (presetValue (*read, moduleId, 5), "none");
    EXPECT_EQ (presetValue (*read, hardwareId, 0), "none");
    EXPECT_TRUE (read->XgetCardModules().isEmpty());
    // The ordinary module must still be there, otherwise an export that lost every component would
    // also pass the check for no cards.
    EXPECT_NE (read->XgetChildByCompID (moduleId), nullptr);
}

// In this family a preset value carries no address of its own. Its position does the work: the
// value at index i belongs to the parameter that netlist entry i names, so both must be filled in
// the same order and to the same length.
TEST_F (ExportTest, TheOlderFamilyWalksTheNetlistAndKeepsTheCards)
{
    // Netlist entries at 3 (the module's parameter) and 4093 (the hardware's).
    XDSPHalvorinNetlist::Ptr netlist (new XDSPHalvorinNetlist());
    netlist->XinitializeNetlistHeader (kDevice, 1);
    // Indices run from 0 to 4093, so the second used entry is the very last one and a walk that
    // stops one short would miss it.
    for (int i = 0; i < 4094; ++i)
    {
        const bool entry = i == 3 || i == 4093;
        // Only the module number tells a used entry from an unused one, 0xFFFF. The remaining
        // fields are the same in all entries and spell the address of key (1).
        netlist->XaddModuleNumber (! entry ? 0xFFFF : (i == 3 ? moduleId : hardwareId));
        netlist->XaddChannelNumber (0);
        netlist->XaddAuxNumber (0);
        netlist->XaddParameterNumber (1);
        netlist->XaddModuleType (3);
        netlist->XaddDefaultValue (0);
    }
    // Presets 0 and 69 hold values at those indices, preset 1 none.
    XDSPHalvorinPreset::Ptr presets (new XDSPHalvorinPreset());
    presets->XresetPresets (kDevice);
    // Values are taken by copy because operator[] needs a map that isn't const.
    const auto fill = [&] (juce::uint16 preset, std::map<int, int> values)
    {
        presets->XenablePreset (preset, "P", false);
        // Every index gets a write, either a value or a disabled mark, since each write moves to
        // the next position. For preset 69 that is three disabled marks, then 33 at index 3, then
        // 4090 more disabled marks; leaving one out would shift all later values to the wrong
        // parameter.
        for (int i = 0; i < 4094; ++i)
            values.count (i) != 0 ? presets->XwriteNextPresetValue (preset, values[i]) : presets->XwriteNextDisabledPresetValue (preset);
    };
    fill (0, { { 3, 11 }, { 4093, 22 } });
    fill (69, { { 3, 33 } });
    fill (1, {});

    FakeHalvorinDSPDeviceProxy proxy (halvorinRecord (kDevice, "Old"));
    proxy.XgetDeviceSchematic().XsetData (stored.getData(), stored.getSize(), "stored");
    proxy.XsetDevicePresets (presets.get());
    proxy.XsetDeviceNetlist (netlist.get());
    XHalvorinDSPPhysicalDevice device (&proxy);

    const auto target = home.getChildFile ("exported_older.xml");
    ASSERT_TRUE (device.XexportDeviceSchamaticAndPresetToFile (target.getFullPathName()));
    EXPECT_TRUE (xmllintPasses (target));
    auto read = readBack (target);
    EXPECT_EQ (presetValue (*read, moduleId, 0), "11");
    EXPECT_EQ (presetValue (*read, hardwareId, 0), "22");
    EXPECT_EQ (presetValue (*read, moduleId, 69), "33");
    // Preset 69 has a value at index 3 only, so the hardware's entry at 4093 is disabled there and
    // gets no preset, although the module does.
    EXPECT_EQ (presetValue (*read, hardwareId, 69), "none");
    EXPECT_EQ (presetValue (*read, moduleId, 1), "none");
    // The same stored bytes lose their card in the current family's export and keep it in this
    // one.
    EXPECT_EQ (read->XgetCardModules().size(), 1);
}

// Runs the same five failures through both families. Each must return false, log its own line,
// leave no schematic alive and create no file.
TEST_F (ExportTest, EveryFailureLogsItsEndingWritesNothingAndDeletesTheSchematic)
{
    // The length 15 covers the text without its terminating zero.
    const auto garbage = juce::MemoryBlock ("not a schematic", 15);
    // An existing folder can't be opened as a file to write, so using its path as the target makes
    // only the last step, saving, fail.
    const auto folder = home.getChildFile ("a_folder");
    folder.createDirectory();

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<XDeviceProxy>()> proxy;
        const char* ending;
        // These two flags change the surroundings of the export, not the proxy: which class the
        // factory makes, and whether the target path is the folder.
        bool notASchematic = false;
        bool toFolder = false;
    };
    // Without data, both the schematic bytes and the presets stay unset, as on a proxy that hasn't
    // read its device yet.
    const auto dorvan = [&] (bool withData, const juce::MemoryBlock& data)
    {
        auto p = std::make_unique<FakeDorvanDSPDeviceProxy> (dorvanRecord (kDevice, "D"));
        if (withData)
        {
            p->XgetDeviceSchematic().XsetData (data.getData(), data.getSize(), {});
            p->XsetDevicePresets (dorvanPresets (moduleId).get());
        }
        return std::unique_ptr<XDeviceProxy> (std::move (p));
    };
    const auto halvorin = [&] (bool withData, const juce::MemoryBlock& data)
    {
        auto p = std::make_unique<FakeHalvorinDSPDeviceProxy> (halvorinRecord (kDevice, "H"));
        if (withData)
        {
            p->XgetDeviceSchematic().XsetData (data.getData(), data.getSize(), {});
            // The presets and netlist are present but empty. That is enough here, because the
            // cases with data fail at creating, updating or saving the schematic and not for want
            // of these records.
            p->XsetDevicePresets (new XDSPHalvorinPreset());
            p->XsetDeviceNetlist (new XDSPHalvorinNetlist());
        }
        return std::unique_ptr<XDeviceProxy> (std::move (p));
    };

    for (bool current : { true, false })
    {
        // The two lambdas have different types, so each is wrapped in std::function to give the
        // conditional one common type.
        const auto make = current ? std::function (dorvan) : std::function (halvorin);
        const std::string prefix = current ? dorvanPrefix : halvorinPrefix;
        // The cases follow the export's steps: creating the schematic, obtaining the data,
        // updating it, saving. Each later case supplies what the earlier steps need; the folder
        // case, for example, has valid bytes and a working factory, so only the save can fail.
        const Case cases[] = {
            { "another proxy kind", [] { return std::unique_ptr<XDeviceProxy> (new FakeKovraDeviceProxy (new XKovraDeviceID())); },
              "error creating schematic. Operation aborted!" },
            { "the factory makes no schematic", [&] { return make (true, stored); }, "error creating schematic. Operation aborted!", true },
            { "no schematic data read", [&] { return make (false, stored); }, "cannot obtain device schematic or preset data. operation aborted!" },
            { "bytes that are no schematic", [&] { return make (true, garbage); }, "Error updating schamatic with current value. operation aborted!" },
            { "a folder as the file", [&] { return make (true, stored); }, "Error saving schematic to file. operation aborted!", false, true },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (prefix + c.name);
            // Declared before the device, which holds a plain pointer to it, so the proxy is
            // destroyed after the device.
            auto proxy = c.proxy();
            std::unique_ptr<XPhysicalDevice> device;
            if (current)
                device = std::make_unique<XDorvanDSPPhysicalDevice> (proxy.get());
            else
                device = std::make_unique<XHalvorinDSPPhysicalDevice> (proxy.get());
            // Held in an optional so that only the case that asks for it replaces the factory's
            // class. It ends with the iteration, and the next case starts without it.
            std::optional<ScopedClassRegistration> refusing;
            if (c.notASchematic)
                refusing.emplace (ScopedClassRegistration::of<NotASchematic> (XClassKey::XSchematicContainer));

            const auto target = c.toFolder ? folder : home.getChildFile ("failed.xml");
            const int liveBefore = CountedSchematic::live;
            // The export is called on the concrete family class, hence the casts. A cast to the
            // wrong family would throw instead of calling the other export.
            const bool result = current
                                    ? dynamic_cast<XDorvanDSPPhysicalDevice&> (*device).XexportDeviceSchamaticAndPresetToFile (target.getFullPathName())
                                    : dynamic_cast<XHalvorinDSPPhysicalDevice&> (*device).XexportDeviceSchamaticAndPresetToFile (target.getFullPathName());
            EXPECT_FALSE (result);
            EXPECT_TRUE (hasError (prefix + c.ending));
            EXPECT_EQ (CountedSchematic::live, liveBefore);
            EXPECT_FALSE (home.getChildFile ("failed.xml").exists());
            // In the folder case the target must still be a folder: the failed save may not have
            // replaced it with a file.
            EXPECT_TRUE (folder.isDirectory());
        }
    }
}

// --- the card check -----------------------------------------------------------------------------

namespace
{
    // The ids match the definitions below except the last, which is left undefined on purpose to
    // stand for a card the library doesn't know.
    constexpr int cardA = 600201, cardB = 600202, cardC = 600203, danteD = 600210, danteE = 600211, unknown = 600999;
    // The lists are deliberately one-sided: A names B and C, C names A, but B names nobody. An
    // installed A therefore accepts a planned B, while an installed B refuses a planned A.
    const std::string boards
        = "<DEFINITION ID=\"600201\" NAME=\"CARD_A\" AFFELIATES=\"600202 600203\"><IO/></DEFINITION>\n"
          "<DEFINITION ID=\"600202\" NAME=\"CARD_B\"><IO/></DEFINITION>\n"
          "<DEFINITION ID=\"600203\" NAME=\"CARD_C\" AFFELIATES=\"600201\"><IO/></DEFINITION>\n"
          "<DEFINITION ID=\"600210\" NAME=\"DANTE_D\" AFFELIATES=\"600211\"><IO/></DEFINITION>\n"
          "<DEFINITION ID=\"600211\" NAME=\"DANTE_E\"><IO/></DEFINITION>\n";

    struct CardCheckTest : ::testing::Test
    {
        ScopedDefinitions definitions { std::map<std::string, std::string> { { "BernowIOBoardConf_xml", boards } } };

        // A device reporting the cards by slot (the rest empty) and the Dante card.
        bool check (const std::map<int, int>& installed, int installedDante, const juce::Array<int>& planned, int plannedDante)
        {
            auto* record = dorvanRecord (1, "Cards");
            for (const auto& [slot, card] : installed)
                record->XsetSlotCardID (slot, card);
            record->XsetDanteCardID (installedDante);
            FakeDorvanDeviceProxy proxy (record);
            XDorvanPhysicalDevice device (&proxy);
            return device.XcheckCardCompatibility (planned, plannedDante);
        }
    };

    juce::Array<int> plan (std::initializer_list<std::pair<int, int>> cards, int size = 24)
    {
        juce::Array<int> planned;
        // Starts as all zeros, meaning no card planned. Slots must be below size, because
        // juce::Array::set appends at the end when the index is out of range and the card would
        // land in another slot.
        planned.insertMultiple (0, 0, size);
        for (auto [slot, card] : cards)
            planned.set (slot, card);
        return planned;
    }
}

// The installed card decides. If the slot is empty or its card has no definition, any plan passes;
// otherwise the planned id must equal it or stand in its affiliate list. The Dante card follows
// the same rule.
TEST_F (CardCheckTest, EachPlannedCardMustBeTheInstalledOneOrAnAffiliate)
{
    // Zero isn't symmetric: nothing installed accepts everything, but nothing planned over a known
    // installed card is refused. In the shorter plan, card A sits in slot 10 while the plan ends
    // at slot 3; were the slot compared as 0, the result would be false, as in the third row.
    const struct
    {
        const char* name;
        std::map<int, int> installed;
        int installedDante;
        juce::Array<int> planned;
        int plannedDante;
        bool expected;
    } cases[] = {
        { "the same cards", { { 2, cardA } }, danteD, plan ({ { 2, cardA } }), danteD, true },
        { "an affiliate in slot 2", { { 2, cardA } }, 0, plan ({ { 2, cardC } }), 0, true },
        { "slot 2 card A, plan 0 there", { { 2, cardA } }, 0, plan ({}), 0, false },
        { "a card that lists none", { { 5, cardB } }, 0, plan ({ { 5, cardA } }), 0, false },
        { "an installed card without definition", { { 0, unknown } }, 0, plan ({ { 0, cardB } }), 0, true },
        { "no card installed takes any plan", {}, 0, plan ({ { 0, cardA }, { 23, cardB } }), danteE, true },
        { "thirty planned ids: slots 0 to 23 compared", { { 23, cardA } }, 0, plan ({ { 23, cardB }, { 29, 7 } }, 30), 0, true },
        { "thirty planned ids, slot 23 refused", { { 23, cardB } }, 0, plan ({ { 23, cardA } }, 30), 0, false },
        { "a shorter plan compares only its slots", { { 10, cardA } }, 0, plan ({}, 4), 0, true },
        { "the Dante card's affiliate", {}, danteD, plan ({}), danteE, true },
        { "a Dante card not listed", {}, danteD, plan ({}), cardA, false },
        { "no Dante card planned for one installed", {}, danteD, plan ({}), 0, false },
        { "an unknown Dante card takes anything", {}, unknown, plan ({}), cardA, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (check (c.installed, c.installedDante, c.planned, c.plannedDante), c.expected) << c.name;
}

// Both devices lack a record to read cards from, one having no proxy at all and the other a record
// of the older family. The result is the same as with empty slots: any plan passes, for the slots
// and for the Dante card.
TEST_F (CardCheckTest, WithoutACurrentFamilyRecordNothingCountsAsInstalled)
{
    XDorvanPhysicalDevice none (nullptr);
    EXPECT_TRUE (none.XcheckCardCompatibility (plan ({ { 2, cardA } }), danteD));
    FakeDorvanDeviceProxy older (halvorinRecord (1, "Old"));
    XDorvanPhysicalDevice withOlderRecord (&older);
    EXPECT_TRUE (withOlderRecord.XcheckCardCompatibility (plan ({ { 2, cardB } }), cardA));
}

} // namespace physicaldevicedesignexporttest
