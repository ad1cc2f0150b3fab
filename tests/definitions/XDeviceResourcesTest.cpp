/*
 * Loads the embedded device XML through the shared definition manager and checks the result
 * against figures written out here: id sets, row counts, resolved references and logged lines.
 * Each test starts from an emptied manager that the fixture refills in a fixed order, so device
 * rows find what they refer to. The tests then ask a library for definitions by id and read them
 * through typed getters; some also parse the raw resource text, to compare what the file says with
 * what the loader kept. The expected tables in the middle serve the third-party test alone.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "net/XDorvanFirmware.h"
#include "DefinitionTestSupport.h"
#include <gtest/gtest.h>
#include <set>

namespace deviceresourcestest
{

// The embedded device libraries of the current family, the older family and
// other makers: they load silently over the model, processor and card
// libraries, and hold the rows they are given with.
using Member = XDefinitionLibraryManager::Member;

namespace
{
    // The text ends at the first zero byte or at the size the resource reports, whichever comes
    // first. strnlen keeps the read inside the data when there is no terminator, and a terminator
    // counted in the size does not get into the string.
    juce::String resourceText (const char* name)
    {
        const auto data = XResources::XgetResourceData (name);
        return juce::String::fromUTF8 ((const char*) data.getData(), (int) strnlen ((const char*) data.getData(), data.getSize()));
    }

    // Collects the rows of all LIBRARY elements directly below the root, in file order. The
    // pointers belong to the tree under root, so the caller must keep that tree alive while it
    // uses them.
    std::vector<const juce::XmlElement*> definitionsOf (const juce::XmlElement& root)
    {
        std::vector<const juce::XmlElement*> result;
        for (auto* library : root.getChildWithTagNameIterator ("LIBRARY"))
            for (auto* d : library->getChildWithTagNameIterator ("DEFINITION"))
                result.push_back (d);
        return result;
    }

    class XDeviceResourcesTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The manager is one shared instance, so whatever an earlier test loaded has to go
            // first; otherwise its rows would be reported as duplicates.
            manager->XclearDefinitionLibraries();
            // The order of this list matters. Device rows look up their model and processor while
            // they load, so a library that came after them would leave null references and
            // warnings in the log. The last two entries go into the same member, which means that
            // the current family and the other makers share one id space. A failed load is fatal
            // here and the test body is then not run.
            for (auto [name, member] : { std::pair { "BernowDeviceModelComponentConf_xml", Member::deviceModel },
                                         std::pair { "BernowDeviceProcessorConf_xml", Member::processor },
                                         std::pair { "BernowIOBoardConf_xml", Member::ioBoard },
                                         std::pair { "BernowHalvorinDeviceComponentConf_xml", Member::halvorinDevice },
                                         std::pair { "BernowDorvanDeviceComponentConf_xml", Member::dorvanDevice },
                                         std::pair { "Bernow3rdPartyDeviceConf_xml", Member::dorvanDevice } })
                ASSERT_TRUE (manager->XgetLibrary (member).XloadLibraryXML (name)) << name;
        }
        void TearDown() override { manager->XclearDefinitionLibraries(); }

        // Gives null both for an id the library lacks and for a definition of another class, so
        // one null check covers both cases.
        template <class D>
        D* get (Member member, int id) const { return dynamic_cast<D*> (manager->XgetLibrary (member).XgetDefinition (id)); }

        XDefinitionLibraryManager* manager = XDefinitionLibraryManager::getInstance();
        // Constructed with the fixture and therefore ahead of SetUp, so lines written while the
        // libraries load are captured too. A test that opens with an empty-log check is judging
        // that load.
        deftest::LogCapture log;
    };
}

TEST_F (XDeviceResourcesTest, current_family_rows_resolve_everything_they_name)
{
    EXPECT_TRUE (log.lines().empty());
    const std::set<int> ids { 701037, 701200, 701201, 702200, 702201, 702210, 702105 };
    std::set<int> listed;
    // The library also holds the other makers' rows, whose ids lie at 900000 and above, so the
    // range 700000 to 799999 picks out the current family. Comparing sets makes the order of the
    // id list irrelevant and catches a missing id as well as an extra one.
    for (int id : manager->XgetLibrary (Member::dorvanDevice).XgetDefinitionIDList())
        if (id >= 700000 && id < 800000)
            listed.insert (id);
    EXPECT_EQ (listed, ids);

    // The rows are parsed again from the raw text because a getter answers with a default when an
    // attribute is absent. Asking the element itself is what tells an omitted attribute from one
    // written with its default value.
    auto root = XUtility::XreadXmlText (resourceText ("BernowDorvanDeviceComponentConf_xml"), "dorvan");
    ASSERT_NE (root, nullptr);
    for (auto* row : definitionsOf (*root))
    {
        for (auto* a : { "ID", "NAME", "DESC", "CAT1", "MANUFACTURER", "REGION", "IMAGE", "DRAG_CUR", "DRAG_TYPE", "DISPLAY_ORDER",
                         "PHYSICAL_MODEL", "BOOT_ID", "BASE_NAME" })
            EXPECT_TRUE (row->hasAttribute (a)) << row->getIntAttribute ("ID") << " " << a;
    }
    // Id 702222 occurs in the file's text but not in the set of loaded ids compared above, so text
    // and library are not expected to match row for row.
    EXPECT_TRUE (resourceText ("BernowDorvanDeviceComponentConf_xml").contains ("ID=\"702222\""));

    for (int id : ids)
    {
        auto* d = get<XDorvanDeviceDefinition> (Member::dorvanDevice, id);
        ASSERT_NE (d, nullptr) << id;
        EXPECT_NE (d->XgetDeviceModelDefinition(), nullptr) << id;
        EXPECT_NE (d->XgetProcessorDefinition(), nullptr) << id;
        // An empty card name means there is nothing to resolve. A name that is given must lead to
        // an I/O board: the cast turns a definition of another kind into null, which fails the
        // check.
        if (d->XgetMasterIOCard().isNotEmpty())
            EXPECT_NE (dynamic_cast<XIOBoardDefinition*> (manager->XgetDefinition (d->XgetMasterIOCard())), nullptr) << id;
    }

    // The processor with 16 configurable slots, network GPIO and the Dante option.
    auto* processor = get<XDorvanDeviceDefinition> (Member::dorvanDevice, 702105);
    EXPECT_TRUE (processor->XisIOCardConfigurable());
    EXPECT_EQ (processor->XgetIOCardMax(), 16);
    EXPECT_TRUE (processor->XisNetworkGPIOAvailable());
    EXPECT_NE (dynamic_cast<XIOBoardDefinition*> (manager->XgetDefinition (processor->XgetNetworkLogicType())), nullptr);
    EXPECT_NE (dynamic_cast<XIOBoardDefinition*> (manager->XgetDefinition (processor->XgetNetworkVoltageType())), nullptr);
    EXPECT_TRUE (processor->XisDanteOptionAvailable());
    // The card lists are asked for by mode, so each of the three modes is checked separately.
    // Modes 0 and 1 also have different default cards, the 48K and the 96K one, as checked below.
    for (int mode = 0; mode < 3; ++mode)
    {
        EXPECT_GT (processor->XgetSlotCardNames (0, mode).size(), 10) << mode;
        EXPECT_GT (processor->XgetDanteCardNames (mode).size(), 1) << mode;
    }
    EXPECT_EQ (processor->XgetDefaultDanteCard (0), "CARD_DANTE64x64_48K");
    EXPECT_EQ (processor->XgetDefaultDanteCard (1), "CARD_DANTE64x64_96K");
    EXPECT_EQ (processor->XgetDeviceModelDefinition()->XgetProxyID(), 300007);

    // Five amplifiers with a fixed master card and architecture.
    int amplifiers = 0;
    // The earlier loop has already ended the test if one of these ids gave null, so d is used here
    // without another check.
    for (int id : ids)
    {
        auto* d = get<XDorvanDeviceDefinition> (Member::dorvanDevice, id);
        if (d->XgetCategory1() == "AMPLIFIER")
        {
            ++amplifiers;
            EXPECT_TRUE (d->XisFixedArchitecture()) << id;
            EXPECT_TRUE (d->XgetMasterIOCard().isNotEmpty()) << id;
            EXPECT_FALSE (d->XisIOCardConfigurable()) << id;
            // Its boot id is the amplifier's hardware code: its firmware
            // package (the CPU archive and the amplifier board's image) is
            // taken for it, and the model row found names the proxy of the
            // wall-panel I/O platform the amplifier is built on.
            XDorvanFirmware package;
            juce::String error;
            EXPECT_TRUE (package.XcheckFirmwareEntryNames (d->XgetBootID(), { "pirel_v2.4.0.zip", "pirel_amp_v1.0.7.bin" }, error))
                << id << " " << error;
            // Fatal, since the next line reads the proxy id through this pointer.
            ASSERT_NE (d->XgetDeviceModelDefinition(), nullptr) << id;
            EXPECT_EQ (d->XgetDeviceModelDefinition()->XgetProxyID(), 300013) << id;
        }
    }
    EXPECT_EQ (amplifiers, 5);
    EXPECT_TRUE (get<XDorvanDeviceDefinition> (Member::dorvanDevice, 701037)->XisHidden());
}

namespace
{
    // Runs the external xmllint over a copy of the resource and returns its complaints, or an
    // empty string when it exits with 0. The space added on failure keeps the answer non-empty
    // even if the report is empty, so a tool that could not run is not mistaken for a well-formed
    // file.
    std::string xmllintSays (const char* name)
    {
        const auto file = morixtest::testHome().getChildFile (juce::String (name) + ".xml");
        // The two flags ask for plain UTF-8 without a byte order mark, and the null line ending
        // leaves the line breaks as they are, so xmllint reads the same text that the loader
        // parses.
        file.replaceWithText (resourceText (name), false, false, nullptr);
        const auto report = morixtest::testHome().getChildFile ("xmllint.txt");
        const int status = std::system (("xmllint --noout '" + file.getFullPathName() + "' 2> '" + report.getFullPathName() + "'").toRawUTF8());
        return status == 0 ? std::string() : report.loadFileAsString().toStdString() + " ";
    }

    // Looks the key up without operator[], which would insert it and cannot be used on a const
    // map. A key that never occurred counts as 0.
    template <class Map>
    int countOf (const Map& m, const typename Map::key_type& key)
    {
        auto it = m.find (key);
        return it == m.end() ? 0 : it->second;
    }
}

TEST_F (XDeviceResourcesTest, older_family_rows_and_their_figures)
{
    EXPECT_TRUE (log.lines().empty());
    const auto ids = manager->XgetLibrary (Member::halvorinDevice).XgetDefinitionIDList();
    EXPECT_EQ (ids.size(), 214);

    // These tallies are filled row by row and compared as a whole at the end, so a row that moves
    // from one kind to another shows up even if it passes its own checks. Numbers are turned into
    // text for the keys: compile type 1 is counted under "1".
    std::map<std::string, int> dragTypes, processors, compileTypes, firmware, hwPanels;
    std::set<juce::String> physicalModels;
    std::set<int> bootIds;
    int fast = 0, cpu65528 = 0;
    for (int id : ids)
    {
        auto* d = get<XHalvorinDeviceDefinition> (Member::halvorinDevice, id);
        ASSERT_NE (d, nullptr) << id;
        // The range spans 239 numbers for 214 rows, so gaps in it are normal and 25 ids have no
        // row.
        EXPECT_TRUE (id >= 200000 && id <= 200238) << id;
        EXPECT_EQ (d->XgetName(), "OLD_" + d->XgetPhysicalModel()) << id;
        // insert reports false for a value already in the set, which makes this the check that no
        // two rows share a physical model.
        EXPECT_TRUE (physicalModels.insert (d->XgetPhysicalModel()).second) << id;
        EXPECT_TRUE (d->XgetBaseName().isNotEmpty()) << id;
        EXPECT_NE (d->XgetDeviceModelDefinition(), nullptr) << id;
        bootIds.insert (d->XgetBootID());
        EXPECT_TRUE (d->XgetImage().isNotEmpty()) << id;
        EXPECT_EQ (d->XgetDragCursor(), "cursor_bernow.cur") << id;
        EXPECT_NE (d->XgetDisplayOrder(), 0) << id;
        EXPECT_TRUE (d->XgetCategory1().isNotEmpty()) << id;
        EXPECT_EQ (d->XgetManufacturer(), "Bernow") << id;
        // The region attribute may list several regions separated by blanks, and each of them must
        // be a known name by itself.
        for (const auto& region : juce::StringArray::fromTokens (d->XgetRegion(), " ", ""))
            EXPECT_TRUE (XSystemSettings::XgetRegionNames().contains (region)) << id << " " << region;
        EXPECT_TRUE (d->XgetDeviceChildDragType().startsWith ("BernowControl") && d->XgetDeviceChildDragType().endsWith ("Item")) << id;
        ++dragTypes[d->XgetDragType().toStdString()];
        ++compileTypes[std::to_string (d->XgetCompileType())];
        ++firmware[std::to_string (d->XgetFirmwareType())];
        EXPECT_TRUE (d->XcanUpgradeFirmware()) << id;
        EXPECT_FALSE (d->XisFixedModules() || d->XcanUpgradeFrontPanelFirmware() || d->XcanUpgradeIOCardFirmware()) << id;

        if (d->XisHalvorinDSP())
        {
            const auto processor = d->XgetProcessorName();
            ++processors[processor.toStdString()];
            // HALVORIN_369 is the processor with the lower limits. Its rows have 20480 instead of
            // 43520 in the first memory word, 2097152 instead of 8388608 in the last, and 354000
            // instead of 586000 as the usual MIPS figure.
            const bool small = processor == "HALVORIN_369";
            EXPECT_TRUE (d->XhasIOGroup (0)) << id;
            EXPECT_TRUE (d->XgetChild().endsWith ("_Schematic.xml")) << id;
            // The value 601500 is accepted for any processor here but must occur exactly twice in
            // the whole file, which the comparison of fast at the end makes sure of.
            fast += d->XgetMaxMIPS() == 601500 ? 1 : 0;
            if (d->XgetMaxMIPS() != 601500)
                EXPECT_EQ (d->XgetMaxMIPS(), small ? 354000 : 586000) << id;
            // Word 2 is read from the definition and put back into the expected list, so the next
            // comparison settles the other six words only. The line after it settles this one:
            // 1100 for the small processor, 28000 or 7500 for the others.
            const int pm = d->XgetMaxMem()[2];
            EXPECT_EQ (d->XgetMaxMem(), (XDeviceProcessorDefinition::MemoryWords { small ? 20480 : 43520, 0, pm, 0, 0, 0, small ? 2097152 : 8388608 })) << id;
            EXPECT_TRUE (small ? pm == 1100 : (pm == 28000 || pm == 7500)) << id;
            EXPECT_EQ (d->XgetMaxIO(), 16);
            EXPECT_TRUE (d->XgetMaxNetworkIO() == 16 || d->XgetMaxNetworkIO() == 0) << id;
            EXPECT_EQ (d->XgetMaxLogicIO(), 16);
            EXPECT_EQ (d->XgetHWModuleID(), 513);
            EXPECT_EQ (d->XgetHWModuleDefinitionID(), 65531);
            EXPECT_EQ (d->XgetSysModuleID(), 511);
            EXPECT_EQ (d->XgetSysModuleDefinitionID(), 65530);
            EXPECT_EQ (d->XgetCPUModuleID(), 514);
            // Two values are accepted for this id: 65528, which three rows must have, and 65529
            // for the remaining 160 DSP rows.
            cpu65528 += d->XgetCPUModuleDefinitionID() == 65528 ? 1 : 0;
            if (d->XgetCPUModuleDefinitionID() != 65528)
                EXPECT_EQ (d->XgetCPUModuleDefinitionID(), 65529) << id;
            EXPECT_EQ (d->XgetSysPanelName(), "Halvorin_SYS");
            EXPECT_EQ (d->XgetCPUPanelName(), "Halvorin_CPU");
            ++hwPanels[d->XgetHWPanelName().toStdString()];
            EXPECT_TRUE (d->XgetNumIn() >= 2 && d->XgetNumIn() <= 16 && d->XgetNumOut() >= 2 && d->XgetNumOut() <= 16) << id;
            EXPECT_EQ (d->XgetNumLogicIn(), 4);
            EXPECT_EQ (d->XgetNumLogicOut(), 2);
            // Network channels come in equal numbers both ways, 8 and 8 or 16 and 16. A row
            // without the network option must have none in either direction.
            if (d->XisDante())
                EXPECT_TRUE ((d->XgetNumNetIn() == 8 || d->XgetNumNetIn() == 16) && d->XgetNumNetOut() == d->XgetNumNetIn()) << id;
            else
                EXPECT_EQ (d->XgetNumNetIn() + d->XgetNumNetOut(), 0) << id;
        }
        else
        {
            // Rows without a DSP are told apart by compile type, and each type brings its own flag
            // or figures. Types 4 and 5 have no check of their own here; their totals are compared
            // after the loop.
            const int type = d->XgetCompileType();
            if (type == 3)
                EXPECT_TRUE (d->XisCheckMini() && d->XgetChild().isNotEmpty()) << id;
            if (type == 2)
                EXPECT_TRUE (d->XisCheckTouch()) << id;
            if (type == 6)
                EXPECT_TRUE (d->XisDorvanControl()) << id;
            // A row that names NO_PROCESSOR still answers with working limits instead of zeros, so
            // these figures must not be taken as a sign that a processor is present.
            if (type == 0)
            {
                EXPECT_EQ (d->XgetProcessorName(), "NO_PROCESSOR") << id;
                EXPECT_EQ (d->XgetMaxMIPS(), 326666);
                EXPECT_EQ (d->XgetMaxMem(), (XDeviceProcessorDefinition::MemoryWords { 7488, 0, 900, 0, 0, 0, 2097152 }));
                EXPECT_EQ (d->XgetMaxIO(), 8);
            }
        }
    }
    // With 58 boot ids for 214 rows, many rows share one, so a boot id alone does not identify a
    // row of this family.
    EXPECT_EQ (bootIds.size(), 58u);
    // 163 + 21 + 20 + 10 gives 214, so every row has one of these four drag types.
    EXPECT_EQ (dragTypes, (std::map<std::string, int> { { "BernowHalvorinDeviceTreeItem", 163 }, { "BernowKandupanelTouchDeviceTreeItem", 21 },
                                                        { "BernowKandupanelMiniDeviceTreeItem", 20 }, { "BernowGenericDeviceTreeItem", 10 } }));
    // 103 + 44 + 9 + 5 + 2 gives the 163 rows that took the DSP branch, the same figure as compile
    // type 1 below.
    EXPECT_EQ (processors, (std::map<std::string, int> { { "HALVORIN_469", 103 }, { "HALVORIN_469AEC", 44 }, { "NAX_469", 9 },
                                                         { "HALVORIN_369", 5 }, { "HALVORIN_469DOLBY", 2 } }));
    EXPECT_EQ (compileTypes, (std::map<std::string, int> { { "0", 10 }, { "1", 163 }, { "2", 8 }, { "3", 20 }, { "4", 9 }, { "5", 2 }, { "6", 2 } }));
    EXPECT_EQ (countOf (firmware, "2"), 2);
    EXPECT_GT (countOf (firmware, "3"), 0);
    // More than 200 rows of type 1 and two of type 2 leave at most 11 of the 214 rows for type 3.
    EXPECT_GT (countOf (firmware, "1"), 200);
    EXPECT_EQ (fast, 2);
    EXPECT_EQ (cpu65528, 3);
    EXPECT_GT (countOf (hwPanels, "Halvorin_16HW") + countOf (hwPanels, "Halvorin_8HW"), 150);

    // What the loaders do not read is still in the file, and the lenient constructs with it.
    const auto text = resourceText ("BernowHalvorinDeviceComponentConf_xml");
    for (auto* kept : { "SAMPLE_RATE_48K=", "ANDROID_DEVICE=", " TYPE=", "CAT3" })
        EXPECT_TRUE (text.contains (kept)) << kept;
    // First and last position agree when the attribute occurs once, but also when it does not
    // occur at all, as both searches then give -1. The check for a position above 0 rules out the
    // second case.
    EXPECT_EQ (text.indexOf (" OME=\""), text.lastIndexOf (" OME=\""));
    EXPECT_GT (text.indexOf (" OME=\""), 0);
    EXPECT_EQ (text.indexOf ("MUTE=\"True\""), text.lastIndexOf ("MUTE=\"True\""));
    EXPECT_GT (text.indexOf ("MUTE=\"True\""), 0);
    // The project's own parser has to accept this text although xmllint rejects it at the end of
    // this test. Loading the older family depends on that tolerance.
    auto root = XUtility::XreadXmlText (text, "older");
    ASSERT_NE (root, nullptr);
    int dspIO = 0;
    for (auto* row : definitionsOf (*root))
    {
        dspIO += row->getChildByName ("DSP_IO") != nullptr ? 1 : 0;
        // OME is not taken for OEM: the row that carries it must still read an empty OEM.
        if (row->hasAttribute ("OME"))
            EXPECT_TRUE (get<XHalvorinDeviceDefinition> (Member::halvorinDevice, row->getIntAttribute ("ID"))->XgetOEM().isEmpty());
        // The value "True" does not set the flag, so this row must read as one that cannot mute.
        if (row->getStringAttribute ("MUTE") == "True")
            EXPECT_FALSE (get<XHalvorinDeviceDefinition> (Member::halvorinDevice, row->getIntAttribute ("ID"))->XcanMute());
    }
    EXPECT_EQ (dspIO, 13);
    // Holds the file to its malformed attribute. Tidying the resource so that xmllint accepts it
    // would fail here.
    EXPECT_NE (xmllintSays ("BernowHalvorinDeviceComponentConf_xml").find ("attributes construct error"), std::string::npos);
}

// A device tile and its schematic name every point by the definition's point
// names: an older-family processor whose row names only its first input and
// first output showed a column of blank points and a lone "In 1".
TEST_F (XDeviceResourcesTest, older_family_processors_name_every_point_once_per_side_and_kind)
{
    int processors = 0;
    for (int id : manager->XgetLibrary (Member::halvorinDevice).XgetDefinitionIDList())
    {
        auto* d = get<XHalvorinDeviceDefinition> (Member::halvorinDevice, id);
        ASSERT_NE (d, nullptr) << id;
        // Rows without I/O group 0 have no points to name and are left out. The 163 that remain
        // equal the number of DSP rows in the test before.
        if (! d->XhasIOGroup (0))
            continue;
        ++processors;
        // Types and directions are walked as plain numbers, 21 by 3. A pair without points gives a
        // count of 0 and passes with nothing to check.
        for (int type = 0; type < 21; ++type)
            for (int direction = 0; direction < 3; ++direction)
            {
                // A new set for each pair of type and direction: a name may come back under
                // another pair but not within the same one.
                std::set<juce::String> names;
                const int count = d->XgetIOCount (0, type, direction);
                for (int k = 0; k < count; ++k)
                {
                    const auto name = d->XgetIOName (0, type, direction, k);
                    EXPECT_TRUE (name.isNotEmpty()) << id << " type " << type << " direction " << direction << " point " << k;
                    EXPECT_TRUE (names.insert (name).second) << id << " repeats " << name;
                }
            }
    }
    EXPECT_EQ (processors, 163);
    auto* first = get<XHalvorinDeviceDefinition> (Member::halvorinDevice, 200000);
    ASSERT_NE (first, nullptr);
    // Point indexes start at 0 while the names count from 1, so index 1 is the second input and
    // index 15 the sixteenth network point.
    EXPECT_EQ (first->XgetIOName (0, 4, 0, 1), "In 2");
    EXPECT_EQ (first->XgetIOName (0, 2, 1, 15), "Dante 16");
}

namespace
{
    // The makers' rows as given: maker, first id (the ids run on from it but
    // for the generic rows), kinds with their counts, hidden rows.
    struct MakerRows { const char* manufacturer; std::vector<int> ids; std::map<std::string, int> kinds; int hidden; };

    // run (1000001, 11) gives the ids 1000001 to 1000011.
    std::vector<int> run (int first, int count)
    {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back (first + i);
        return ids;
    }

    // In each entry the kinds add up to the number of ids, and the entries together hold 108 ids.
    // Kinds are compared as exact text, so "MIC" and "Mic" are different kinds. The hidden figures
    // add up to 4 + 14 + 3 + 9 + 1 + 1 = 32, a part of the 35 hidden rows the test counts over all
    // third-party rows.
    const std::vector<MakerRows> makerRows {
        { "Atterotech", run (1000001, 11), { { "DANTE_INTERFACE", 11 } }, 0 },
        { "RDL", run (1000100, 22), { { "DANTE_INTERFACE", 22 } }, 0 },
        { "Lectrosonics", run (1000200, 4), { { "DANTE_INTERFACE", 4 } }, 4 },
        { "Stewart Audio", run (1000300, 14), { { "AMPLIFIER", 14 } }, 14 },
        { "Ashly", run (1000400, 8), { { "PROCESSOR", 3 }, { "AMPLIFIER", 5 } }, 3 },
        { "Audio Technica", run (1000500, 2), { { "MIC", 2 } }, 0 },
        { "Tascam", run (1000600, 2), { { "CD Player", 2 } }, 0 },
        { "Bose", run (1000700, 9), { { "DANTE_INTERFACE", 4 }, { "PROCESSOR", 5 } }, 9 },
        { "NEC", { 1000900 }, { { "Projector", 1 } }, 0 },
        { "Yamaha", run (1001000, 9), { { "AMPLIFIER", 8 }, { "PROCESSOR", 1 } }, 0 },
        { "Powersoft Audio", run (1001800, 4), { { "AMPLIFIER", 4 } }, 0 },
        { "Generic Devices", { 1003300, 1003800, 1003802 }, { { "Projector", 1 }, { "PTZ Camera", 2 } }, 0 },
        { "Christie", { 1003400 }, { { "Projector", 1 } }, 0 },
        { "Visual Productions", { 1003500 }, { { "Lighting Control", 1 } }, 1 },
        { "Sharp", { 1003600 }, { { "TV", 1 } }, 0 },
        { "Kramer", run (1003700, 7), { { "Presentation Switcher", 7 } }, 0 },
        { "AVer", { 1003801 }, { { "PTZ Camera", 1 } }, 0 },
        { "PTZ Optics", { 1003803 }, { { "PTZ Camera", 1 } }, 0 },
        { "NETIO", { 1003900 }, { { "Power Distribution Unit", 1 } }, 0 },
        { "KMTronic", { 1004000 }, { { "Relay Box", 1 } }, 1 },
        { "Australian Monitor", { 1004100, 1004101 }, { { "AMPLIFIER", 2 } }, 0 },
        { "Williams AV", { 1004200 }, { { "CONFERENCING", 1 } }, 0 },
        { "WyreStorm", { 1004300 }, { { "Video Matrix", 1 } }, 0 },
        { "Sennheiser", { 1004400 }, { { "Mic", 1 } }, 0 },
    };

    // One name for each id in makerRows, in ascending id order and not in the order of that table.
    // Id 1003801 belongs to another maker than 1003800 and 1003802, for example, so its name
    // stands between theirs. A name put in the wrong place shifts the comparison of those after
    // it.
    const char* const makerNames[] = {
        "ATTEROTECH_UNDX2IO", "ATTEROTECH_UND3IO", "ATTEROTECH_UNDX4I", "ATTEROTECH_UNDIO2X2", "ATTEROTECH_UND4I", "ATTEROTECH_UND4IL",
        "ATTEROTECH_UND32", "ATTEROTECH_UNDUSB", "ATTEROTECH_UNDAES_O", "ATTEROTECH_UND6IO", "ATTEROTECH_UND6IO_BT", "RDL_FP_NML2",
        "RDL_FP_NML2P", "RDL_FP_NML2V", "RDL_FP_NML2VP", "RDL_RU_BNF", "RDL_RU_BNFP", "RDL_RU_FN", "RDL_RU_FNP", "RDL_RU_LB2", "RDL_RU_LB2P",
        "RDL_RU_LB4", "RDL_RU_LB4P", "RDL_RU_MLB2", "RDL_RU_MLB2P", "RDL_RU_MLB4", "RDL_RU_MLB4P", "RDL_RU_NFD", "RDL_RU_NFDP", "RDL_RU_NL2",
        "RDL_RU_NL2P", "RDL_RU_NL4", "RDL_RU_NL4P", "LECT_DNTBOB88", "LECT_SPNDNT", "LECT_DNT16I", "LECT_DNT0212", "STEW_AV25_2_RS232",
        "STEW_AV25_2_NETPLUS", "STEW_AV25_2_NET", "STEW_CAV50_1_NETPLUS", "STEW_CAV50_1_NET", "STEW_FLX80_4_LZ", "STEW_FLX80_4_CV",
        "STEW_NETAV_IO_2X2", "STEW_DSP100_1_CV", "STEW_DSP100_2_CV", "STEW_DSP100_2_LZ", "STEW_DSP160_2_CV", "STEW_DSP160_2_LZ",
        "STEW_DSP320_1_CV", "ASHLEY_NE4400", "ASHLEY_NE4800", "ASHLEY_NE8800", "ASHLEY_NE4250", "ASHLEY_NE8250", "ASHLEY_NE800",
        "ASHLEY_NE1600", "ASHLEY_NE2400", "AUDIOTEC_ATND971", "AUDIOTEC_ATND8677", "TASCAM_CD_500B", "TASCAM_GENERIC_TELNET", "BOSE_WP22B_D",
        "BOSE_WP22BU_D", "BOSE_EP22_D", "BOSE_EP40_D", "BOSE_ESP_00", "BOSE_ESP_880", "BOSE_ESP_1240", "BOSE_ESP_1600", "BOSE_ESP_4120",
        "NEC_PROJECTOR_NP_V300_X+", "YAMAHA_XMV4140", "YAMAHA_XMV4280", "YAMAHA_XMV8140", "YAMAHA_XMV8280", "YAMAHA_XMV4140_D",
        "YAMAHA_XMV4280_D", "YAMAHA_XMV8140_D", "YAMAHA_XMV8280_D", "YAMAHA_MTX3", "POWERSOFT_X4", "POWERSOFT_X8", "POWERSOFT_OTTOCANALI",
        "POWERSOFT_QUATTROCANALI", "GENERIC_PJLINK", "GENERIC_CHRISTIE_GS", "GENERIC_VISUAL_PRODUCTIONS_CUETY", "GENERIC_SHARP_PN_LE",
        "GENERIC_KRAMER_VP_440H2", "GENERIC_KRAMER_VP_444", "GENERIC_KRAMER_VP_553", "GENERIC_KRAMER_VP_558", "GENERIC_KRAMER_VP_771",
        "GENERIC_KRAMER_VP_773A", "GENERIC_KRAMER_VP_778", "GENERIC_VISCA", "AVER_VISCA", "GENERIC_PELCO_D", "PTZOPTICS_PT20X", "NETIO_4C",
        "KMTRONIC_UD8CR", "AUSTRALIAN_MONITOR_ISP_2", "AUSTRALIAN_MONITOR_ISP_4", "WILLIAMS_BLUEPOD_SOLO", "WYRESTORM_H2A", "CEILING_2",
    };

    // The protocol ids of the generic protocol library.
    std::set<int> protocolIds()
    {
        // The ids run from 2000000 to 2000038 with 2000002 left out, which makes 38.
        std::set<int> ids { 2000000, 2000001 };
        for (int id = 2000003; id <= 2000038; ++id)
            ids.insert (id);
        return ids;
    }
}

TEST_F (XDeviceResourcesTest, third_party_rows_and_their_figures)
{
    EXPECT_TRUE (log.lines().empty());
    const auto text = resourceText ("Bernow3rdPartyDeviceConf_xml");
    int elements = 0;
    // Counts opening tags in the raw text, restarting one character after each hit until the
    // search gives -1. The 282 found here exceed the 246 rows taken from the library below, so the
    // two figures cannot stand in for each other.
    for (int at = text.indexOf ("<DEFINITION "); at >= 0; at = text.indexOf (at + 1, "<DEFINITION "))
        ++elements;
    EXPECT_EQ (elements, 282);
    EXPECT_EQ (xmllintSays ("Bernow3rdPartyDeviceConf_xml"), "");

    // All rows of this test carry boot id 0x4001 and must resolve to this one model object; the
    // loop compares the pointers.
    auto* genericDante = manager->XgetDeviceModelDefinitionByBootID (0x4001);
    ASSERT_NE (genericDante, nullptr);
    const auto protocols = protocolIds();
    std::vector<XDorvanDeviceDefinition*> rows;
    // The bound leaves out the current family, whose rows sit in the same library with ids below
    // 800000.
    for (int id : manager->XgetLibrary (Member::dorvanDevice).XgetDefinitionIDList())
        if (id >= 900000)
            rows.push_back (get<XDorvanDeviceDefinition> (Member::dorvanDevice, id));
    std::sort (rows.begin(), rows.end(), [] (auto* a, auto* b) { return a->XgetID() < b->XgetID(); });
    ASSERT_EQ (rows.size(), 246u);

    int blocks[3] {}, orderDiffers = 0, namesDiffer = 0, controlled = 0, dante = 0, confMap = 0, hidden = 0, danteOption = 0,
        slots = 0, configurable = 0, slotType = 0;
    std::map<std::string, int> children;
    for (auto* d : rows)
    {
        const int id = d->XgetID();
        // Sorts each row into a block by id: below 950000, below 1000000, or above. Id 950304
        // falls into block 1. The expected totals 6 + 119 + 121 make up the 246 rows.
        blocks[id < 950000 ? 0 : id < 1000000 ? 1 : 2] += 1;
        EXPECT_TRUE (id <= 900006 || (id >= 950000 && id <= 950304) || (id >= 1000001 && id <= 1004400)) << id;
        EXPECT_EQ (d->XgetBootID(), 0x4001) << id;
        EXPECT_EQ (d->XgetDeviceModelDefinition(), genericDante) << id;
        EXPECT_EQ (d->XgetDragType(), "BernowHalvorinDeviceTreeItem") << id;
        EXPECT_EQ (d->XgetDeviceChildDragType(), "BernowControlHalvorinItem") << id;
        EXPECT_EQ (d->XgetDragCursor(), "cursor_bernow.cur") << id;
        EXPECT_EQ (d->XgetRegion(), "All") << id;
        // The display order repeats the id as a rule. The nine exceptions are counted, not named,
        // so a failure here does not say which row changed.
        orderDiffers += d->XgetDisplayOrder() != id ? 1 : 0;
        const bool same = d->XgetPhysicalModel() == d->XgetName() && d->XgetBaseName() == d->XgetName();
        namesDiffer += same ? 0 : 1;
        EXPECT_TRUE (d->XgetCategory1().isNotEmpty() && d->XgetCategory2().isNotEmpty() && d->XgetManufacturer().isNotEmpty()
                     && d->XgetImage().isNotEmpty()) << id;
        const auto child = d->XgetChild();
        ++children[child.toStdString()];
        // Two shared child files serve 124 and 50 rows. The other 72 rows name different files,
        // and those names must not contain a hyphen.
        if (child != "ControlNotAvailable.xml" && child != "GenericDante.xml")
            EXPECT_FALSE (child.contains ("-")) << id;
        // The card is looked up in the I/O board library itself, not through the manager, so a
        // definition in another library cannot satisfy the check.
        auto* master = dynamic_cast<XIOBoardDefinition*> (manager->XgetLibrary (Member::ioBoard).XgetDefinition (d->XgetMasterIOCard()));
        ASSERT_NE (master, nullptr) << id;
        EXPECT_TRUE (master->XgetID() >= 601000 && master->XgetID() <= 601097) << id;
        // A row with a control map must name one of the known protocols. A row without one carries
        // 9999999, which is not among them; with 74 controlled rows, that leaves 172 with this
        // value.
        if (d->XisCtlMap())
        {
            ++controlled;
            EXPECT_EQ (protocols.count (d->XgetCtlProtocolID()), 1u) << id;
        }
        else
            EXPECT_EQ (d->XgetCtlProtocolID(), 9999999) << id;
        dante += d->XisDante() ? 1 : 0;
        confMap += d->XisConfMap() ? 1 : 0;
        hidden += d->XisHidden() ? 1 : 0;
        if (d->XisDanteOptionAvailable())
        {
            ++danteOption;
            EXPECT_GT (d->XgetDanteCardNames (0).size(), 1) << id;
        }
        slots += d->XgetIOCardMax() != 0 ? 1 : 0;
        configurable += d->XisIOCardConfigurable() ? 1 : 0;
        slotType += d->XgetSlotType().isNotEmpty() ? 1 : 0;
        if (id <= 900006)
        {
            EXPECT_EQ (d->XgetCategory1(), "BERNOW_YV");
            EXPECT_TRUE (d->XisCtlMap());
            EXPECT_EQ (d->XgetCtlProtocolID(), 2000000);
            EXPECT_EQ (d->XgetExcludeProjectType(), "(Dorvan)");
        }
    }
    EXPECT_EQ (blocks[0], 6);
    EXPECT_EQ (blocks[1], 119);
    EXPECT_EQ (blocks[2], 121);
    EXPECT_EQ (orderDiffers, 9);
    EXPECT_EQ (namesDiffer, 4);
    // operator[] gives 0 for a file name that no row used, so a name that vanished fails as an
    // ordinary wrong count.
    EXPECT_EQ (children["ControlNotAvailable.xml"], 124);
    EXPECT_EQ (children["GenericDante.xml"], 50);
    EXPECT_EQ (controlled, 74);
    EXPECT_EQ (dante, 101);
    EXPECT_EQ (confMap, 76);
    EXPECT_EQ (hidden, 35);
    EXPECT_EQ (danteOption, 19);
    EXPECT_EQ (slots, 4);
    EXPECT_EQ (configurable, 1);
    EXPECT_EQ (slotType, 1);

    // The 24 makers as given, their names in id order.
    std::set<int> makerIds;
    std::vector<std::pair<int, juce::String>> named;
    for (const auto& maker : makerRows)
    {
        std::map<std::string, int> kinds;
        int makerHidden = 0;
        for (int id : maker.ids)
        {
            auto* d = get<XDorvanDeviceDefinition> (Member::dorvanDevice, id);
            ASSERT_NE (d, nullptr) << id;
            EXPECT_EQ (d->XgetManufacturer(), maker.manufacturer) << id;
            ++kinds[d->XgetCategory2().toStdString()];
            makerHidden += d->XisHidden() ? 1 : 0;
            makerIds.insert (id);
            named.push_back ({ id, d->XgetName() });
        }
        EXPECT_EQ (kinds, maker.kinds) << maker.manufacturer;
        EXPECT_EQ (makerHidden, maker.hidden) << maker.manufacturer;
    }
    // Fatal, because the loop below uses the same index for makerNames, and a longer list would
    // read past its 108 entries.
    ASSERT_EQ (named.size(), 108u);
    // Pairs compare by id first, which brings the names into the order of makerNames whatever the
    // order of the table.
    std::sort (named.begin(), named.end());
    for (size_t i = 0; i < named.size(); ++i)
        EXPECT_EQ (named[i].second, makerNames[i]) << named[i].first;

    // Thirteen rows of five further firms on the maker's YV processors.
    std::set<juce::String> firms;
    int firmRows = 0;
    // Takes the rows of the last block that makerRows does not list: 121 - 108 = 13.
    for (auto* d : rows)
        if (d->XgetID() >= 1000001 && makerIds.count (d->XgetID()) == 0)
        {
            ++firmRows;
            firms.insert (d->XgetManufacturer());
            EXPECT_EQ (d->XgetCtlProtocolID(), 2000000) << d->XgetID();
        }
    EXPECT_EQ (firmRows, 13);
    EXPECT_EQ (firms.size(), 5u);
}

TEST_F (XDeviceResourcesTest, a_third_party_row_repeating_a_current_family_id_is_refused_and_the_rest_loads)
{
    deftest::FixtureResources resources;
    // The first row reuses an id that is already loaded; the second has an id above all embedded
    // rows. Boot id 0x4001 belongs to a loaded model, so the duplicate is the one thing left to
    // log.
    resources.set ("ThirdParty_xml", deftest::libraryText (
        "    <DEFINITION ID=\"702105\" NAME=\"CLASH\" BOOT_ID=\"0x4001\"/>\n"
        "    <DEFINITION ID=\"1009999\" NAME=\"AFTER_CLASH\" BOOT_ID=\"0x4001\"/>\n"));
    auto& library = manager->XgetLibrary (Member::dorvanDevice);
    // Kept so that the check after the load can show the very same object is still there, not a
    // replacement with the same id.
    auto* before = library.XgetDefinition (702105);
    // A refused row does not make the load fail. The call returns true, and the logged line is the
    // only sign of the refusal.
    ASSERT_TRUE (library.XloadLibraryXML ("ThirdParty_xml"));
    EXPECT_EQ (log.lines(), std::vector<std::string> { deftest::error ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=702105") });
    EXPECT_EQ (library.XgetDefinition (702105), before);
    // The refused row's name is not registered either, so a lookup by name does not lead to it or
    // to the older definition.
    EXPECT_EQ (library.XgetDefinition ("CLASH"), nullptr);
    EXPECT_NE (library.XgetDefinition (1009999), nullptr);
}

} // namespace deviceresourcestest
