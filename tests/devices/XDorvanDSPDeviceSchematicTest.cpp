// The main family's DSP device and its schematic: the default schematic from
// the model's template (limits, network cards by rate with their clamped
// counts, preset trigger), the wall-panel IO unit's smaller one, and the
// export and import of the schematic design file, the schematic's property rows.
#include "DorvanDSPDeviceTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanDraskIODevice.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"

using namespace dorvandsptest;

namespace
{
    // Slot -> (card module object id, points per card).
    std::map<int, std::pair<int, int>> cardModules (XSchematicContainer& schematic)
    {
        // Keyed by slot, so two modules reporting the same slot would leave one entry, the later
        // one. A count of 1 for a slot therefore means "present", not "exactly one module".
        std::map<int, std::pair<int, int>> result;
        for (auto* card : schematic.XgetCardModules())
            result[card->XgetCardSlot()] = { card->XgetObjectID(), card->XgetPointsPerCard() };
        return result;
    }

    // Looks at the first child only and gives null when there is none or when it is of another
    // class. The tests dereference the result directly once XcreateDefaultChild has returned a
    // child.
    XSchematicContainer* schematicOf (XBaseDevice& device)
    {
        return device.XgetNumChildren() > 0 ? dynamic_cast<XSchematicContainer*> (device.XgetChildren()[0]) : nullptr;
    }

    // The embedded template with another sampling-rate index.
    std::string templateAtRate (int rate)
    {
        // Works on the text, so the attribute has to stand in the template exactly as
        // SAMPLING_RATE="0". Otherwise replace changes nothing and the template keeps its own
        // rate. With rate 2 the served text reads SAMPLING_RATE="2".
        return XResources::XgetResourceData ("Dorvan569_Schematic_xml")
            .toString()
            .replace ("SAMPLING_RATE=\"0\"", "SAMPLING_RATE=\"" + juce::String (rate) + "\"")
            .toStdString();
    }

    // Checks that the file is well-formed by the tool's exit code, 0 meaning no complaint. A tool
    // that cannot be started gives -1, which fails the caller's comparison with 0 just as a broken
    // file does.
    int xmllint (const juce::File& file)
    {
        juce::ChildProcess lint;
        if (! lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }))
            return -1;
        lint.waitForProcessToFinish (30000);
        return (int) lint.getExitCode();
    }

    // Needs the definition library loaded, since the id is looked up by the card's name. An
    // unknown name gives -1, which the export test turns into an early stop by asserting an id
    // above 0.
    int cardId (const char* name)
    {
        auto* definition = XDefinitionLibraryManager::getInstance()->XgetDefinition (juce::String (name));
        return definition != nullptr ? definition->XgetID() : -1;
    }
}

// Adds no state to the base fixture. GoogleTest names a suite after its fixture class, so the
// subclass groups the schematic tests under a name of their own.
class DorvanDSPSchematicTest : public DorvanDSPDeviceTest
{
};

TEST_F (DorvanDSPSchematicTest, TheEmbeddedModelLoadsItsTemplateWithTheModelsLimitsAndNoLogLine)
{
    // Cleared before the device is made, so the empty log expected below covers both the
    // construction and the template loading, and no line left from the set-up counts.
    log.clear();
    auto device = make (dorvan569, "Main");
    ASSERT_NE (device, nullptr);
    auto* made = device->XcreateDefaultChild();
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string>());

    // The returned object has to be the very child the device now holds, not a second copy, as
    // later code reaches the schematic through the child list.
    auto* schematic = schematicOf (*device);
    ASSERT_EQ (schematic, made);
    EXPECT_EQ (device->XgetNumChildren(), 1);
    EXPECT_EQ (schematic->XgetModelText(), "Dorvan_HW");
    EXPECT_EQ (schematic->XgetDSPType(), 1);
    EXPECT_EQ (schematic->XgetCoreCount(), 2);
    EXPECT_EQ (schematic->XgetMIPSLimit(), 600000u);
    EXPECT_EQ (schematic->XgetMemoryLimits()[0], 41536u);
    EXPECT_EQ (schematic->XgetMemoryLimits()[6], 16777216u);
    EXPECT_EQ (schematic->XgetAllowedSamplingRates(), juce::Array<int> ({ 0, 1, 2 }));

    // The four system components in their wrappers and the two IO modules.
    ASSERT_NE (schematic->XgetHardwareComponent(), nullptr);
    EXPECT_EQ (dynamic_cast<XBaseObject*> (schematic->XgetHardwareComponent())->XgetObjectID(), 65519);
    EXPECT_EQ (dynamic_cast<XBaseObject*> (schematic->XgetSystemComponent())->XgetObjectID(), 65518);
    EXPECT_EQ (dynamic_cast<XBaseObject*> (schematic->XgetSystemComponentCore2())->XgetObjectID(), 65516);
    EXPECT_EQ (dynamic_cast<XBaseObject*> (schematic->XgetCPUComponent())->XgetObjectID(), 65517);
    ASSERT_NE (schematic->XgetChildByCompID (5), nullptr);
    EXPECT_EQ (schematic->XgetChildByCompID (5)->XgetObjectID(), 116);
    EXPECT_EQ (schematic->XgetChildByCompID (6)->XgetObjectID(), 117);

    // The model chooses its network audio card itself: network logic,
    // voltage and the preset trigger only.
    const auto cards = cardModules (*schematic);
    EXPECT_EQ (cards.count (31), 0u);
    // The pair is object id and points: 0xFFF0 is 65520, with 8 points. at() throws for an absent
    // slot, so a missing module fails the test here too.
    EXPECT_EQ (cards.at (32), std::make_pair (0xFFF0, 8));
    EXPECT_EQ (cards.count (33), 1u);
    EXPECT_EQ (cards.count (34), 1u);
}

TEST_F (DorvanDSPSchematicTest, TheNetworkAudioCardFollowsTheRateAndTheCountIsClamped)
{
    // A count of 1000 lies above the maximum of each entry, so the expected value is that maximum
    // and shows which entry was taken: 4 for index 0, 16 for index 1. Index 5 gives 4 again, the
    // sign of the fall back to the first entry.
    const struct
    {
        int rate;
        int count;
        int expected;
    } cases[] = {
        { 0, 1000, 4 },    // first entry, its maximum
        { 1, 1000, 16 },   // second entry
        { 2, 1000, 16 },   // third entry: 2 to 16
        { 2, 0, 2 },       // below the minimum
        { 2, 7, 7 },
        { 5, 1000, 4 },    // outside 0-2: the first entry
    };
    for (const auto& c : cases)
    {
        // Has to exist before the default child is created, because the template is fetched then.
        // Declared inside the loop, it serves one rate per pass, and the device made after it is
        // destroyed first.
        ServedResources served ({ { "Served_Schematic_xml", templateAtRate (c.rate) } });
        auto device = make (servedTemplate);
        // The count is requested before the template with its rate has been loaded, so the clamped
        // value can be read back only after the child exists.
        device->XsetDanteCount (c.count);
        ASSERT_NE (device->XcreateDefaultChild(), nullptr) << c.rate;
        // The clamped count has to arrive in two places, the device's own field here and the
        // points of the module in slot 31 below; 7 asked at rate 2 stays 7 in both.
        EXPECT_EQ (device->XgetDanteCount(), c.expected) << c.rate << " " << c.count;
        const auto cards = cardModules (*schematicOf (*device));
        ASSERT_EQ (cards.count (31), 1u) << c.rate;
        EXPECT_EQ (cards.at (31).second, c.expected) << c.rate << " " << c.count;
    }
}

TEST_F (DorvanDSPSchematicTest, CardModulesOfTheDefaultSchematicFollowTheModel)
{
    // One request is too high and one too low, so both ends of the clamping show: 1000 comes back
    // as 4 for the network audio card, 0 as 2 for the voltage board.
    auto full = make (byRate);
    full->XsetDanteCount (1000);
    full->XsetNetworkControlCount (0);
    ASSERT_NE (full->XcreateDefaultChild(), nullptr);
    auto cards = cardModules (*schematicOf (*full));
    EXPECT_EQ (cards.at (31).second, 4);
    EXPECT_EQ (cards.count (33), 1u);
    EXPECT_EQ (cards.at (34).second, 2);   // the voltage board's minimum
    EXPECT_EQ (full->XgetNetworkControlCount(), 2);
    EXPECT_EQ (cards.at (32), std::make_pair (0xFFF0, 8));

    // A fixed architecture takes no network card modules; its count is still clamped.
    auto fixed = make (fixedArchi);
    fixed->XsetDanteCount (1000);
    ASSERT_NE (fixed->XcreateDefaultChild(), nullptr);
    cards = cardModules (*schematicOf (*fixed));
    EXPECT_EQ (fixed->XgetDanteCount(), 4);
    // Counts cannot be negative, so a sum of 0 proves all three slots empty at once.
    EXPECT_EQ (cards.count (31) + cards.count (33) + cards.count (34), 0u);
    EXPECT_EQ (cards.count (32), 1u);

    // The wall-panel IO unit: the network audio card only.
    auto io = make<XDorvanDraskIODevice> (draskIO);
    ASSERT_NE (io, nullptr);
    ASSERT_NE (io->XcreateDefaultChild(), nullptr);
    cards = cardModules (*schematicOf (*io));
    // Size 1 together with the entry for slot 31 rules out every other module, including the one
    // in slot 32 that the fixed architecture above still has.
    EXPECT_EQ (cards.size(), 1u);
    EXPECT_EQ (cards.count (31), 1u);
    EXPECT_EQ (schematicOf (*io)->XgetModelText(), "Test_HW");
}

TEST_F (DorvanDSPSchematicTest, AModelWithoutTemplateGetsNoSchematicAndOneLine)
{
    auto device = make (noTemplate);
    EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
    // A failed creation must not leave a half-made schematic in the child list.
    EXPECT_EQ (device->XgetNumChildren(), 0);
    EXPECT_EQ (lines ("XcreateDefaultChild"),
               std::vector<std::string> { "ERROR|XDorvanDSPDevice::XcreateDefaultChild: Error creating child schematic" });

    // Both classes log under the same method name, so without clearing, the processor's line would
    // turn up in the second comparison as well.
    log.clear();
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (draskNoTemplate, nullptr));
    // A borrowed pointer: the unique_ptr above keeps the ownership and deletes the device at the
    // end of the test.
    auto* io = dynamic_cast<XDorvanDraskIODevice*> (object.get());
    ASSERT_NE (io, nullptr);
    EXPECT_EQ (io->XcreateDefaultChild(), nullptr);
    EXPECT_EQ (lines ("XcreateDefaultChild"),
               std::vector<std::string> { "ERROR|XDorvanDraskIODevice::XcreateDefaultChild: Error creating child schematic" });
}

TEST_F (DorvanDSPSchematicTest, ExportWritesTheSchematicWithoutCardsAndImportRemakesThemFromTheDevice)
{
    const int ai8 = cardId ("CARD_AI8"), ao8 = cardId ("CARD_AO8");
    ASSERT_GT (ai8, 0);
    auto source = make (dorvan569, "Source");
    ASSERT_NE (source->XcreateDefaultChild(), nullptr);
    // XsetSlotCard counts slots from 0, the card modules from 1: index 0 shows up as slot 1 here,
    // and index 1 of the target below as slot 2.
    ASSERT_TRUE (source->XsetSlotCard (0, ai8));
    ASSERT_EQ (cardModules (*schematicOf (*source)).count (1), 1u);

    // With an embedded control device, its element follows the schematic.
    auto element = XUtility::XreadXmlText ("<DORVAN_DSP_DEVICE NAME=\"Source\">"
                                           "<DORVAN_CONTROL_DEVICE DEF_ID=\"701012\" NAME=\"Front\"/></DORVAN_DSP_DEVICE>",
                                           "test");
    auto carrier = make (dorvan569, "Carrier");
    // The control device comes in through the loaded element. That element holds no schematic, so
    // the default one is created separately afterwards.
    ASSERT_TRUE (carrier->XloadXML (*element));
    ASSERT_NE (carrier->XgetEmbeddedControlDevice(), nullptr);
    ASSERT_NE (carrier->XcreateDefaultChild(), nullptr);
    ASSERT_TRUE (carrier->XsetSlotCard (0, ai8));

    const auto home = morixtest::testHome();
    const auto file = home.getChildFile ("design.xml");
    ASSERT_TRUE (carrier->XexportSchematic (file));
    EXPECT_EQ (xmllint (file), 0);
    // The export is written to a temporary file first and then copied to its destination; after a
    // success the temporary one has to be gone.
    EXPECT_FALSE (home.getChildFile ("temp_Schematic.xml").exists());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("XML_TYPE=\"1\""));
    // Card modules carry the slot attribute, so its absence shows that none was written. The
    // importing device builds them from its own cards.
    EXPECT_FALSE (text.contains ("Slot="));
    // The newline in the search text demands that the control device starts a line of its own
    // after the closed schematic. If it were missing, indexOf would give -1 and the comparison
    // would fail.
    EXPECT_LT (text.indexOf ("</SCHEMATIC>"), text.indexOf ("\n<DORVAN_CONTROL_DEVICE"));
    EXPECT_TRUE (text.contains ("NAME=\"Front\""));
    // The device's own schematic keeps its card module.
    EXPECT_EQ (cardModules (*schematicOf (*carrier)).count (1), 1u);

    // Another device of the model: its own cards at their maximum counts, the
    // embedded control device taken from the file.
    auto target = make (dorvan569, "Target");
    ASSERT_NE (target->XcreateDefaultChild(), nullptr);
    // A different slot from the carrier's, so the result tells whose cards were used: slot 1 would
    // come from the file, slot 2 comes from the target.
    ASSERT_TRUE (target->XsetSlotCard (1, ao8));
    // A marker value: a successful import must leave the caller's text alone, so it has to read
    // the same afterwards.
    juce::String errorText = "untouched";
    ASSERT_TRUE (target->XimportSchematic (file, errorText));
    EXPECT_EQ (errorText, "untouched");
    // Fetched again after the import rather than kept from before, since the import may put
    // another schematic object in place.
    auto* imported = schematicOf (*target);
    ASSERT_NE (imported, nullptr);
    EXPECT_EQ (target->XgetNumChildren(), 1);
    const auto cards = cardModules (*imported);
    EXPECT_EQ (cards.count (1), 0u);
    ASSERT_EQ (cards.count (2), 1u);
    EXPECT_EQ (cards.at (2).second, 8);
    EXPECT_EQ (cards.count (32), 1u);
    ASSERT_NE (target->XgetEmbeddedControlDevice(), nullptr);
    EXPECT_EQ (target->XgetEmbeddedControlDevice()->XgetName(), "Front");
    // The array is built from a single element, so this expects one link entry of 0xFFFF, not an
    // array of that size.
    EXPECT_EQ (target->XgetLinkedControlIDs(), juce::Array<juce::uint16> (0xFFFF));

    // A file without a control device removes the embedded one.
    ASSERT_TRUE (source->XexportSchematic (file));
    // The source never had a control device, so the file, now overwritten, holds the schematic
    // alone. The target still has "Front" from the first import, which this one has to take away
    // along with its link entry.
    ASSERT_TRUE (target->XimportSchematic (file, errorText));
    EXPECT_EQ (target->XgetEmbeddedControlDevice(), nullptr);
    EXPECT_TRUE (target->XgetLinkedControlIDs().isEmpty());
}

TEST_F (DorvanDSPSchematicTest, ImportRefusalsLeaveTheDeviceAsItWas)
{
    auto device = make (dorvan569);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // Kept to compare identity: after a refusal the device must still hold this same object, not
    // an equal one built anew.
    auto* before = schematicOf (*device);
    const auto home = morixtest::testHome();

    const auto older = home.getChildFile ("older.xml");
    // Readable XML whose DSP type 0 and single core differ from the model's type 1 and two cores.
    // It is refused as unsuitable (261), while a file that does not exist gets 260.
    older.replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW><BERNOW_HEADER XML_TYPE=\"1\"/>"
                           "<SCHEMATIC DEF_ID=\"130005\" DSP_TYPE=\"0\" NUM_DSP_CORE=\"1\"/></BERNOW>");
    const struct
    {
        juce::File file;
        int message;
    } cases[] = { { older, 261 }, { home.getChildFile ("missing.xml"), 260 } };
    for (const auto& c : cases)
    {
        juce::String errorText = "replaced";
        EXPECT_FALSE (device->XimportSchematic (c.file, errorText));
        EXPECT_EQ (errorText, XgetMessageText (c.message));
        EXPECT_EQ (schematicOf (*device), before);
    }
    // The loop compares against the same lookup the device uses, so the actual wording is pinned
    // here once.
    EXPECT_EQ (XgetMessageText (261), "The device design is NOT suitable for this type of device. Please select a "
                                      "matching design for this device.");
}

TEST_F (DorvanDSPSchematicTest, ImportKeepsTheDevicesSamplingRate)
{
    auto source = make (dorvan569);
    ASSERT_NE (source->XcreateDefaultChild(), nullptr);
    const auto file = morixtest::testHome().getChildFile ("rate0.xml");
    ASSERT_TRUE (source->XexportSchematic (file));

    auto device = make (dorvan569);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // Set to 1 after the default schematic exists and before the import. The file was exported at
    // the template's own rate, so a rate taken over from it would show as a change.
    device->XsetSchematicField (1);
    ASSERT_EQ (device->XgetSchematicField(), 1);
    // Has to be in place before the import, so that a message box raised during it is recorded in
    // requests.
    ScriptedBoxes boxes;
    juce::String errorText;
    ASSERT_TRUE (device->XimportSchematic (file, errorText));
    EXPECT_EQ (device->XgetSchematicField(), 1);
    EXPECT_EQ (device->XgetSampleRateMode(), 1);
    // The template's modules run at every rate: no warning.
    EXPECT_TRUE (boxes.requests.empty());
}

TEST_F (DorvanDSPSchematicTest, ExportFailuresAreLogged)
{
    // No default child was created, so there is nothing to export: the call returns false and
    // writes no log line, unlike the failed copy below.
    auto bare = make (dorvan569);
    EXPECT_FALSE (bare->XexportSchematic (morixtest::testHome().getChildFile ("none.xml")));
    EXPECT_TRUE (lines ("XexportSchematic").empty());

    auto device = make (dorvan569);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // The parent folders do not exist, so the schematic itself is fine and the step that fails is
    // the copy to the destination.
    EXPECT_FALSE (device->XexportSchematic (morixtest::testHome().getChildFile ("no/such/folder/design.xml")));
    EXPECT_EQ (lines ("XexportSchematic"),
               std::vector<std::string> { "ERROR|XDorvanDSPDevice::XexportSchematic: Error copying temp file" });
}

TEST_F (DorvanDSPSchematicTest, ADeviceWithoutDefinitionCannotImport)
{
    // The file comes from a working device, so the refusal further down is owed to the importing
    // device and not to its content.
    auto source = make (dorvan569);
    ASSERT_NE (source->XcreateDefaultChild(), nullptr);
    const auto file = morixtest::testHome().getChildFile ("any.xml");
    ASSERT_TRUE (source->XexportSchematic (file));

    auto bare = make (702100);   // a row of the class without a definition
    juce::String errorText;
    EXPECT_FALSE (bare->XimportSchematic (file, errorText));
    EXPECT_EQ (errorText, XgetMessageText (140));
    EXPECT_EQ (bare->XgetNumChildren(), 0);
}

TEST_F (DorvanDSPSchematicTest, CardChangesReachTheSchematicAndTheModelsSettingsFollow)
{
    auto fixed = make (fixedArchi);
    ASSERT_NE (fixed->XcreateDefaultChild(), nullptr);
    auto* schematic = schematicOf (*fixed);
    // Each call reports a card with 8 points, yet slots 31, 33 and 34 have to stay empty, because
    // a fixed architecture drops network cards on later changes as well as at creation.
    fixed->XdanteCardChanged (65525, 8);
    fixed->XnetworkLogicCardChanged (65511, 8);
    fixed->XnetworkControlCardChanged (65509, 8);
    auto cards = cardModules (*schematic);
    EXPECT_EQ (cards.count (31) + cards.count (33) + cards.count (34), 0u);
    // An ordinary slot card does get through. The slot is counted from 1 here, unlike in
    // XsetSlotCard: 2 gives module slot 2, whereas index 0 further down gives slot 1.
    fixed->XslotCardChanged (2, 65527, 8);
    EXPECT_EQ (cardModules (*schematic).count (2), 1u);

    // Rebuilding the device's points hands the model's settings to the schematic again.
    schematic->XsetModelText ("Changed");
    // The model's values are read before they are overwritten. Adding 1 and passing an empty
    // memory list guarantees that each setting differs, so equality at the end can only come from
    // the model being applied again.
    const auto dspType = schematic->XgetDSPType();
    const auto cores = schematic->XgetCoreCount();
    const auto mips = schematic->XgetMIPSLimit();
    const auto memories = schematic->XgetMemoryLimits();
    schematic->XsetDSPType (dspType + 1, cores + 1);
    schematic->XsetLimits (mips + 1, {});
    // Setting a card rebuilds the device's points, which is what triggers the refresh. The
    // schematic pointer stays in use afterwards, so the refresh has to work on the existing
    // object.
    ASSERT_TRUE (fixed->XsetSlotCard (0, cardId ("CARD_AI8")));
    EXPECT_EQ (schematic->XgetModelText(), "Test_HW");
    EXPECT_EQ (schematic->XgetDSPType(), dspType);
    EXPECT_EQ (schematic->XgetCoreCount(), cores);
    EXPECT_EQ (schematic->XgetMIPSLimit(), mips);
    EXPECT_EQ (schematic->XgetMemoryLimits(), memories);
    EXPECT_EQ (cardModules (*schematic).count (1), 1u);
}

TEST_F (DorvanDSPSchematicTest, ModifiedMarksReachTheSchematicAndTheEmbeddedControlDevice)
{
    auto device = make (dorvan569);
    ASSERT_TRUE (device->XloadXML (*XUtility::XreadXmlText (
        "<DORVAN_DSP_DEVICE NAME=\"D\"><DORVAN_CONTROL_DEVICE DEF_ID=\"701012\" NAME=\"Front\"/></DORVAN_DSP_DEVICE>",
        "test")));
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    // The embedded control device is not in the child list (the import test counts one child with
    // it present), so the mark has to be passed on to it separately from the children.
    EXPECT_TRUE (device->XsetModifiedRecursive (true));
    EXPECT_TRUE (device->XgetEmbeddedControlDevice()->XisModified());
    EXPECT_TRUE (schematicOf (*device)->XisModified());
    device->XsetModifiedRecursive (false);
    EXPECT_FALSE (device->XgetEmbeddedControlDevice()->XisModified());
    EXPECT_FALSE (schematicOf (*device)->XisModified());
}

TEST_F (DorvanDSPSchematicTest, TheSchematicsRowsAreItsOwnWithTheProcessorsCardSlotsBelow)
{
    auto device = make (dorvan569, "Main");
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    auto* schematic = schematicOf (*device);
    ASSERT_NE (schematic, nullptr);
    // Fills the first slot so that its row, 114, holds something other than the row of the next
    // slot; the comparison of 114 with 115 at the end depends on it.
    ASSERT_TRUE (device->XsetSlotCard (0, cardId ("CARD_AI8")));

    XPropertyList processor;
    // Taken from the same device after the card was set, as the reference for both directions: the
    // type row must differ from it and the slot row must match it.
    ASSERT_TRUE (device->XgetPropertyList (processor, true, true));
    XPropertyList rows;
    ASSERT_TRUE (schematic->XgetPropertyList (rows, true, true));

    // One object's rows: none holds two values (the panel would show "<-->"),
    // and the type is the schematic's, not the processor's.
    EXPECT_FALSE (rows.XisSeveral());
    ASSERT_TRUE (rows.XisPresent (2));
    EXPECT_FALSE (rows.XgetRow (2)->XisSeveral());
    EXPECT_NE (rows.XgetRow (2)->XgetValue().toString(), processor.XgetRow (2)->XgetValue().toString());
    // The processor's id, name, place, size, colours, font, maker and model stay on its tile.
    for (int row : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 20, 22, 42 })
        EXPECT_FALSE (rows.XisPresent (row)) << row;
    // Its card slots follow, as the processor shows them: slot 1 holds the card just set.
    ASSERT_TRUE (processor.XisPresent (114));
    ASSERT_TRUE (rows.XisPresent (114));
    EXPECT_EQ (rows.XgetRow (114)->XgetValue().toString(), processor.XgetRow (114)->XgetValue().toString());
    // Guards against slot rows that all show one and the same text, which the match with the
    // processor alone would not reveal.
    EXPECT_NE (rows.XgetRow (114)->XgetValue().toString(), rows.XgetRow (115)->XgetValue().toString());
    EXPECT_EQ (rows.XgetRow (114)->XgetChoiceTexts(), processor.XgetRow (114)->XgetChoiceTexts());
}
