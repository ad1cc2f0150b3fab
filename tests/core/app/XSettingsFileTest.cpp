/*
 * Checks how the system settings travel to and from Settings.xml in the data folder: which
 * attributes a save writes, how their texts are read back, and what is left alone when a save or
 * load fails. The settings are one shared object, so a typical test fills it, saves, resets it,
 * loads and compares. The reset between save and load keeps old values in memory from passing for
 * loaded ones. Reading rules are also tried directly, by parsing a single element without a file.
 */
#include "core/util/XUtility.h"
#include "SettingsFixture.h"
#include "support/HostileXml.h"
#include <cstdlib>

namespace
{
    // Settings.xml lives in the data folder, so a folder has to be chosen before a test saves or
    // loads. The settings reset keeps the folder name, which is why the tests can reset between a
    // save and a load without choosing it again.
    class XSettingsFile : public SettingsFixture
    {
    protected:
        void SetUp() override
        {
            SettingsFixture::SetUp();
            useDataFolder();
        }

        // Builds a lone SYSTEM_SETTINGS element, without the BERNOW root, for parsing without a
        // file. The attribute text is pasted in as it is, and the callers dereference the result
        // at once, so it has to be well formed and already escaped.
        static std::unique_ptr<juce::XmlElement> element (const juce::String& attributes)
        {
            return XUtility::XreadXmlText ("<SYSTEM_SETTINGS " + attributes + "/>", "settings");
        }

        // Has to return void, because ASSERT_TRUE leaves the function with a plain return. That
        // return ends this helper and not the test that called it.
        static void writeSettingsFile (const juce::String& text)
        {
            ASSERT_TRUE (dataFile ("Settings.xml").replaceWithText (text));
        }

        // Fills the slots from the front and leaves the rest as empty strings: { "a", "", "b" }
        // gives a, an empty slot, b and seven more empty slots. The list may hold at most ten
        // texts, as the index is not checked.
        static std::array<juce::String, 10> slots (std::initializer_list<const char*> texts)
        {
            std::array<juce::String, 10> a;
            size_t i = 0;
            for (auto* t : texts)
                a[i++] = t;
            return a;
        }
    };
}

// Every attribute that can be written is written, in the file's fixed order and
// with its fixed (misspelt) key, after the common prologue.
TEST_F (XSettingsFile, save_writes_every_attribute_in_order)
{
    auto& s = settings();
    // The numbers in this test differ from the reading defaults (language 0, region 0, timeout 3,
    // third-party read 5, font size 1), so an attribute that the load does not find shows up as a
    // wrong value.
    s.language = 2;
    s.region = 5;
    // The list holds addresses so that the assignment reaches the settings themselves and not
    // copies of them.
    for (auto* f : { &s.superUser, &s.factoryMode, &s.supportMode, &s.displayStartup, &s.skipDante,
                     &s.logToFile, &s.logDSPDebug, &s.fullParamRead, &s.advancedProperties })
        *f = true;
    s.lastUsedIP = "192.168.1.20";
    s.lastUsedMAC = "00-00-00-00-00-65";
    s.lastControlWidth = 800;
    s.lastControlHeight = 600;
    s.termsVersion = 7;
    s.editingSimplifyCount = 4;
    s.deviceTimeout = 12;
    s.dspPeriodicRead = 2;
    s.thirdPartyPeriodicRead = 30;
    // Languages 0 and 6 are the two ends of the font table. Nothing is set for 1 to 5, so the
    // expected text also shows that languages without a face leave no attributes.
    s.XsetFontFaceOf (0, "Arial");
    s.fontSizes[0] = 3;
    s.XsetFontFaceOf (6, "Verdana");
    s.fontSizes[6] = 5;
    // First and last of the ten slots. The slot number is part of the key, so the second path must
    // come back in slot 9 and not move up to slot 1.
    s.XsetRecentProject (0, "/p/a.pjxml");
    s.XsetRecentProject (9, "/p/b.pjxml");
    s.halvorinBrandTree = "b";
    s.halvorinTypeTree = "t";
    s.dspTree = "d";
    s.controlTree = "c";
    s.ctlTree = "l";
    // Set by hand so that the false expected after the save is the work of the save.
    s.modified = true;

    ASSERT_TRUE (XSystemSettings::XsaveSystemSettings());

    // The whole file is compared, so order, spacing and the missing line break after the last tag
    // count too. The odd spellings are the file format: a corrected key would not be found in
    // existing files, and its value would fall back to the default. Note that FULL_PARAM_READ and
    // ADVANCE_PROPERTY stand apart from the other flags, although the list above sets all nine
    // together.
    const juce::String expected = prologue()
        + "\n<SYSTEM_SETTINGS LANGUAGE=\"2\" REGION=\"5\" SUPER_USER=\"TRUE\" FACTORY_MODE=\"TRUE\""
          " SUPPORT_MODE=\"TRUE\" DISPLAY_STARTUP=\"TRUE\" SKIP_DANTE=\"TRUE\" LOG_TO_FILE=\"TRUE\""
          " LOG_DSP_DEBUG=\"TRUE\" LAST_USED_IP=\"192.168.1.20\" LAST_USED_MAC=\"00-00-00-00-00-65\""
          " LAST_CONTROL_WIDTH=\"800\" LAST_CONTROL_HEIGTH=\"600\" EULA_VERSIOIN=\"7\""
          " CONSOLE_EDITING_SIMPLIFY_COUNT=\"4\" OFFLINE_TORANCE=\"12\" FULL_PARAM_READ=\"TRUE\""
          " DSP_PERIODIC_READ=\"2\" DSP_3RD_PARTY_PERIODIC_READ=\"30\""
          " SELECTED_FONT_0=\"Arial\" FONT_SIZE_0=\"3\" SELECTED_FONT_6=\"Verdana\" FONT_SIZE_6=\"5\""
          " RECENT_0=\"/p/a.pjxml\" RECENT_9=\"/p/b.pjxml\" ADVANCE_PROPERTY=\"TRUE\""
          " SYSTEM_HALVORIN_BRAND_TREE=\"b\" SYSTEM_HALVORIN_TYPE_TREE=\"t\" DSP_TREE=\"d\""
          " CONTROL_TREE=\"c\" CTL_TREE=\"l\">\n</SYSTEM_SETTINGS>\n</BERNOW>";
    EXPECT_EQ (readFile (dataFile ("Settings.xml")), expected);
    // The save writes under this temporary name first, which is how a later test makes it fail. A
    // successful save must not leave it behind.
    EXPECT_FALSE (dataFile ("temp_Settings.xml").exists());
    EXPECT_FALSE (s.modified.load());

    // ... and everything comes back after a reset.
    XSystemSettings::XresetSystemSettings();
    // Emptied by hand, so that the values checked below have to come from the file and not from
    // the assignments above.
    s.lastUsedIP = juce::String();
    s.lastControlWidth = 0;
    ASSERT_TRUE (XSystemSettings::XloadSystemSettings());
    EXPECT_EQ (s.language.load(), 2);
    EXPECT_EQ (s.region.load(), 5);
    for (auto* f : { &s.superUser, &s.factoryMode, &s.supportMode, &s.displayStartup, &s.skipDante,
                     &s.logToFile, &s.logDSPDebug, &s.fullParamRead, &s.advancedProperties })
        EXPECT_TRUE (f->load());
    EXPECT_EQ (s.lastUsedIP.get(), "192.168.1.20");
    EXPECT_EQ (s.lastUsedMAC.get(), "00-00-00-00-00-65");
    EXPECT_EQ (s.lastControlWidth.load(), 800);
    EXPECT_EQ (s.lastControlHeight.load(), 600);
    EXPECT_EQ (s.termsVersion.load(), 7);
    EXPECT_EQ (s.editingSimplifyCount.load(), 4);
    EXPECT_EQ (s.deviceTimeout.load(), 12);
    EXPECT_EQ (s.dspPeriodicRead.load(), 2);
    EXPECT_EQ (s.thirdPartyPeriodicRead.load(), 30);
    EXPECT_EQ (s.XgetFontFaceOf (0), "Arial");
    EXPECT_EQ (s.fontSizes[0].load(), 3);
    EXPECT_EQ (s.XgetFontFaceOf (6), "Verdana");
    EXPECT_EQ (s.fontSizes[6].load(), 5);
    // The eight empty slots were not written, yet both paths return to their old places, because
    // each key carries its slot number.
    EXPECT_EQ (s.recentProjects.get(), slots ({ "/p/a.pjxml", "", "", "", "", "", "", "", "", "/p/b.pjxml" }));
    EXPECT_EQ (s.halvorinBrandTree.get(), "b");
    EXPECT_EQ (s.halvorinTypeTree.get(), "t");
    EXPECT_EQ (s.dspTree.get(), "d");
    EXPECT_EQ (s.controlTree.get(), "c");
    EXPECT_EQ (s.ctlTree.get(), "l");
}

// Flags that are not set are not written; absent, they read as false, which
// is how display start-up and full parameter read (reset true) come back false.
TEST_F (XSettingsFile, unset_flags_are_left_out_and_read_back_false)
{
    auto& s = settings();
    // Clears all nine flags, including the two that a reset makes true, so that the word TRUE can
    // be missing from the whole file.
    for (auto* f : { &s.superUser, &s.factoryMode, &s.supportMode, &s.displayStartup, &s.skipDante,
                     &s.logToFile, &s.logDSPDebug, &s.fullParamRead, &s.advancedProperties })
        *f = false;
    ASSERT_TRUE (XSystemSettings::XsaveSystemSettings());

    const auto text = readFile (dataFile ("Settings.xml"));
    EXPECT_FALSE (text.contains ("TRUE"));
    // Shows which empty values are still written. The IP and MAC texts appear even when empty, and
    // DSP_PERIODIC_READ appears as 0, while control size, terms version, fonts, recent projects
    // and trees leave no attribute at all.
    EXPECT_TRUE (text.contains ("\n<SYSTEM_SETTINGS LANGUAGE=\"0\" REGION=\"1\" LAST_USED_IP=\"\" LAST_USED_MAC=\"\""
                                " CONSOLE_EDITING_SIMPLIFY_COUNT=\"0\" OFFLINE_TORANCE=\"3\" DSP_PERIODIC_READ=\"0\""
                                " DSP_3RD_PARTY_PERIODIC_READ=\"5\">\n</SYSTEM_SETTINGS>\n</BERNOW>"));

    XSystemSettings::XresetSystemSettings();   // display start-up and full read back to true
    ASSERT_TRUE (XSystemSettings::XloadSystemSettings());
    // The reset has just made these two true, so false here means that the load sets an absent
    // flag to false instead of skipping it.
    EXPECT_FALSE (s.displayStartup.load());
    EXPECT_FALSE (s.fullParamRead.load());
    EXPECT_FALSE (s.superUser.load());
    // An absent REGION would read as 0, so the 1 shows that the attribute was written and read.
    EXPECT_EQ (s.region.load(), 1);
}

// Only languages with a face write their pair; the other sizes read back as 1.
TEST_F (XSettingsFile, only_languages_with_a_face_write_their_font_pair)
{
    auto& s = settings();
    s.XsetFontFaceOf (2, "Noto Sans TC");
    s.fontSizes[2] = 4;
    s.fontSizes[3] = 5;   // no face: not written
    ASSERT_TRUE (XSystemSettings::XsaveSystemSettings());

    const auto text = readFile (dataFile ("Settings.xml"));
    EXPECT_TRUE (text.contains (" SELECTED_FONT_2=\"Noto Sans TC\" FONT_SIZE_2=\"4\""));
    // Equal first and last positions mean that the key occurs once. They would also be equal at -1
    // if it were missing, which the check above rules out for both keys.
    EXPECT_EQ (text.indexOf ("SELECTED_FONT_"), text.lastIndexOf ("SELECTED_FONT_"));
    EXPECT_EQ (text.indexOf ("FONT_SIZE_"), text.lastIndexOf ("FONT_SIZE_"));

    XSystemSettings::XresetSystemSettings();
    ASSERT_TRUE (XSystemSettings::XloadSystemSettings());
    for (int i = 0; i < XSystemSettings::kNumLanguages; ++i)
    {
        // The 5 given to language 3 is lost here: without a face it did not reach the file, so its
        // size is 1 like that of the untouched languages.
        EXPECT_EQ (s.fontSizes[(size_t) i].load(), i == 2 ? 4 : 1) << i;
        EXPECT_EQ (s.XgetFontFaceOf (i), i == 2 ? "Noto Sans TC" : "") << i;
    }
}

// Text values with XML special characters (and non-ASCII text) make a
// well-formed file and come back unchanged.
TEST_F (XSettingsFile, hostile_text_values_round_trip_through_a_well_formed_file)
{
    auto& s = settings();
    // Holds the characters that XML must escape, and also the literal text "&amp;". That ampersand
    // needs escaping again, or it would come back as a bare "&". The bytes at the end are a
    // two-byte and a three-byte UTF-8 character, which is why the text is built with fromUTF8.
    const juce::String hostile = juce::String::fromUTF8 ("a\"b<c>&d'e &amp; \xc3\xa9\xe5\xad\x97");
    // The endings font, ip and mac differ, so a value that lands in the wrong one of these fields
    // is noticed.
    s.XsetFontFaceOf (0, hostile + "font");
    s.XsetRecentProject (0, "/p/R&D \"x\" <1>.pjxml");
    s.lastUsedIP = hostile + "ip";
    s.lastUsedMAC = hostile + "mac";
    for (auto* t : { &s.halvorinBrandTree, &s.halvorinTypeTree, &s.dspTree, &s.controlTree, &s.ctlTree })
        t->set (hostile + "tree");
    ASSERT_TRUE (XSystemSettings::XsaveSystemSettings());

    // The command below also gives a non-zero result when xmllint cannot be run, so this test
    // depends on the tool being installed. The single quotes around the path keep spaces in it
    // from splitting the argument.
    const auto file = dataFile ("Settings.xml");
    EXPECT_TRUE (readFile (file).contains ("RECENT_0=\"/p/R&amp;D &quot;x&quot; &lt;1&gt;.pjxml\""));

    // The outside checker accepts the file (xmllint is installed with the build tools).
    EXPECT_EQ (std::system (("xmllint --noout '" + file.getFullPathName() + "'").toRawUTF8()), 0);

    XSystemSettings::XresetSystemSettings();
    // Cleared by hand, so that the comparison below cannot succeed on the texts assigned before
    // the save.
    s.lastUsedIP = juce::String();
    s.lastUsedMAC = juce::String();
    ASSERT_TRUE (XSystemSettings::XloadSystemSettings());
    EXPECT_EQ (s.XgetFontFaceOf (0), hostile + "font");
    EXPECT_EQ (s.XgetRecentProject (0), "/p/R&D \"x\" <1>.pjxml");
    EXPECT_EQ (s.lastUsedIP.get(), hostile + "ip");
    EXPECT_EQ (s.lastUsedMAC.get(), hostile + "mac");
    for (auto* t : { &s.halvorinBrandTree, &s.halvorinTypeTree, &s.dspTree, &s.controlTree, &s.ctlTree })
        EXPECT_EQ (t->get(), hostile + "tree");
}

// A file written before texts were escaped (no special characters in it, or
// only those legal inside a quoted attribute) still reads.
TEST_F (XSettingsFile, files_of_the_unescaping_writer_still_read)
{
    // The apostrophe and the bare ">" are legal inside a double-quoted attribute, so this file is
    // well formed although nothing in it is escaped. The settings element is found behind a header
    // element.
    writeSettingsFile ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n  <BERNOW_HEADER XML_TYPE=\"4\"></BERNOW_HEADER>\n"
                       "<SYSTEM_SETTINGS LANGUAGE=\"3\" SELECTED_FONT_3=\"Tom's > Font\" FONT_SIZE_3=\"0\" DSP_TREE=\"1,2,3\">\n"
                       "</SYSTEM_SETTINGS>\n</BERNOW>");
    ASSERT_TRUE (XSystemSettings::XloadSystemSettings());
    EXPECT_EQ (settings().language.load(), 3);
    EXPECT_EQ (settings().XgetFontFaceOf (3), "Tom's > Font");
    // Size 0 is the lowest accepted value, as -1 and 6 are the ones that fall back to 1. A reader
    // must not take it for a missing size.
    EXPECT_EQ (settings().fontSizes[3].load(), 0);
    EXPECT_EQ (settings().dspTree.get(), "1,2,3");
}

// An element without attributes gives the reading defaults, which differ from
// the reset in region and in the two flags whose reset value is true.
TEST_F (XSettingsFile, absent_attributes_take_the_reading_defaults)
{
    // Fills fields with other values first, so that a parse which merely skipped absent attributes
    // would leave them behind and fail.
    auto& s = settings();
    s.superUser = true;
    s.lastUsedIP = "1.2.3.4";
    s.XsetRecentProject (3, "/x.pjxml");
    s.XsetFontFaceOf (1, "Face");
    s.fontSizes[1] = 4;
    s.termsVersion = 9;

    // The result is true even though no attribute is present: an empty element counts as read, and
    // its defaults replace what was there.
    ASSERT_TRUE (XSystemSettings::XparseSystemSettings (*element ("")));
    EXPECT_EQ (s.language.load(), 0);
    // Absent and out-of-range regions end differently. Without the attribute the region is 0,
    // while a number outside the table, such as 8, gives the reset value 1.
    EXPECT_EQ (s.region.load(), 0);
    EXPECT_FALSE (s.superUser.load());
    EXPECT_FALSE (s.displayStartup.load());
    EXPECT_FALSE (s.fullParamRead.load());
    EXPECT_EQ (s.deviceTimeout.load(), 3);
    EXPECT_EQ (s.thirdPartyPeriodicRead.load(), 5);
    EXPECT_EQ (s.termsVersion.load(), 0);
    EXPECT_EQ (s.lastUsedIP.get(), "");
    EXPECT_EQ (s.XgetRecentProject (3), "");
    for (int i = 0; i < XSystemSettings::kNumLanguages; ++i)
    {
        EXPECT_EQ (s.fontSizes[(size_t) i].load(), 1);
        EXPECT_EQ (s.XgetFontFaceOf (i), "");
    }
}

// Flags: only the exact text "TRUE" sets them. Numbers: read as the framework
// reads a decimal number. Language, region and font sizes outside their tables
// fall back to the reset default.
TEST_F (XSettingsFile, attribute_texts_are_read_by_the_file_rules)
{
    // The value is a function because it has to be read after the parse; a plain int would hold
    // what the field contained when the table was built.
    struct Case { const char* attributes; std::function<int()> value; int expected; };
    auto& s = settings();
    // Numbers take the leading digits: "3x" gives 3, and "x" gives 0, which is a valid region and
    // stays. Region 8 lies past the last one, 7, and becomes 1. The control height has no such
    // range, so -40 is kept. The correctly spelt OFFLINE_TOLERANCE is not a known key, so the
    // timeout takes its default 3.
    const std::vector<Case> cases = {
        { "SUPER_USER=\"TRUE\"",  [&] { return (int) s.superUser.load(); }, 1 },
        { "SUPER_USER=\"true\"",  [&] { return (int) s.superUser.load(); }, 0 },
        { "SUPER_USER=\"True\"",  [&] { return (int) s.superUser.load(); }, 0 },
        { "SUPER_USER=\"TRUE \"", [&] { return (int) s.superUser.load(); }, 0 },
        { "SUPER_USER=\"1\"",     [&] { return (int) s.superUser.load(); }, 0 },
        { "LOG_TO_FILE=\"TRUE\"", [&] { return (int) s.logToFile.load(); }, 1 },
        { "REGION=\"3x\"",        [&] { return s.region.load(); }, 3 },
        { "REGION=\"x\"",         [&] { return s.region.load(); }, 0 },
        { "REGION=\" 7\"",        [&] { return s.region.load(); }, 7 },
        { "REGION=\"8\"",         [&] { return s.region.load(); }, 1 },
        { "REGION=\"-2\"",        [&] { return s.region.load(); }, 1 },
        { "LANGUAGE=\"6\"",       [&] { return s.language.load(); }, 6 },
        { "LANGUAGE=\"7\"",       [&] { return s.language.load(); }, 0 },
        { "LANGUAGE=\"-1\"",      [&] { return s.language.load(); }, 0 },
        { "FONT_SIZE_4=\"5\"",    [&] { return s.fontSizes[4].load(); }, 5 },
        { "FONT_SIZE_4=\"6\"",    [&] { return s.fontSizes[4].load(); }, 1 },
        { "FONT_SIZE_4=\"-1\"",   [&] { return s.fontSizes[4].load(); }, 1 },
        { "OFFLINE_TORANCE=\"12s\"", [&] { return s.deviceTimeout.load(); }, 12 },
        { "OFFLINE_TOLERANCE=\"12\"", [&] { return s.deviceTimeout.load(); }, 3 },
        { "LAST_CONTROL_HEIGTH=\"-40\"", [&] { return s.lastControlHeight.load(); }, -40 },
        { "EULA_VERSIOIN=\"2\"",  [&] { return s.termsVersion.load(); }, 2 },
        { "DSP_3RD_PARTY_PERIODIC_READ=\"0\"", [&] { return s.thirdPartyPeriodicRead.load(); }, 0 },
    };
    for (auto& c : cases)
    {
        // Each case starts from the same values, so its result does not depend on the row before
        // it.
        XSystemSettings::XresetSystemSettings();
        ASSERT_TRUE (XSystemSettings::XparseSystemSettings (*element (c.attributes)));
        EXPECT_EQ (c.value(), c.expected) << c.attributes;
    }
}

// Missing, malformed or element-less files read nothing and leave the reset values.
TEST_F (XSettingsFile, unusable_files_leave_the_settings_alone)
{
    // A null content means that no file is written, while an empty string gives an existing file
    // without content. The two are separate cases.
    struct Case { const char* name; const char* content; };
    const Case cases[] = {
        { "missing", nullptr },
        { "not XML", "not xml at all" },
        { "truncated", "<?xml version=\"1.0\"?>\n<BERNOW>\n<SYSTEM_SETTINGS REGION=\"4\"" },
        { "no settings element", "<BERNOW><OTHER REGION=\"4\"/></BERNOW>" },
        { "empty", "" },
    };
    auto& s = settings();
    for (auto& c : cases)
    {
        // Removes what the case before left behind, so that "missing" really has no file.
        dataFile ("Settings.xml").deleteFile();
        if (c.content != nullptr)
            writeSettingsFile (c.content);
        XSystemSettings::XresetSystemSettings();
        EXPECT_FALSE (XSystemSettings::XloadSystemSettings()) << c.name;
        // Two of the contents hold REGION="4", one cut off and one in the wrong element. A region
        // of 1 shows that neither was used.
        EXPECT_EQ (s.region.load(), 1) << c.name;
        // These two would turn false if the load had parsed an empty element instead of giving up,
        // because the reading default of a flag is false.
        EXPECT_TRUE (s.displayStartup.load()) << c.name;
        EXPECT_TRUE (s.fullParamRead.load()) << c.name;
    }

    // Without a data folder name the load gives false as well.
    s.dataFolder = juce::String();
    EXPECT_FALSE (XSystemSettings::XloadSystemSettings());
}

// The new path lands in slot 0; the entries before its former place move down,
// an earlier occurrence disappears, the ones after it keep their slots; a new
// path pushes the last entry off. Each addition is saved at once.
TEST_F (XSettingsFile, recent_projects_promote_and_drop_the_last)
{
    struct Case
    {
        const char* name;
        std::array<juce::String, 10> before;
        const char* added;
        std::array<juce::String, 10> after;
    };
    // In the first case "e" leaves slot 4, so a to d move from slots 0..3 to 1..4 and f stays in
    // slot 5. In the second, "k" is nowhere in the list, so a to i all move down one and j falls
    // off. An empty slot is not filled up: adding "c" to a, empty, b gives c, a, empty, b.
    const Case cases[] = {
        { "already in slot 4",
          slots ({ "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" }), "e",
          slots ({ "e", "a", "b", "c", "d", "f", "g", "h", "i", "j" }) },
        { "new path on a full list",
          slots ({ "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" }), "k",
          slots ({ "k", "a", "b", "c", "d", "e", "f", "g", "h", "i" }) },
        { "already first",
          slots ({ "a", "b", "c" }), "a",
          slots ({ "a", "b", "c" }) },
        { "last slot",
          slots ({ "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" }), "j",
          slots ({ "j", "a", "b", "c", "d", "e", "f", "g", "h", "i" }) },
        { "empty slots move like entries",
          slots ({ "a", "", "b" }), "c",
          slots ({ "c", "a", "", "b" }) },
        { "comparison keeps case",
          slots ({ "/P.pjxml", "b" }), "/p.pjxml",
          slots ({ "/p.pjxml", "/P.pjxml", "b" }) },
        { "empty list",
          slots ({}), "/x.pjxml",
          slots ({ "/x.pjxml" }) },
    };
    auto& s = settings();
    for (auto& c : cases)
    {
        s.recentProjects = c.before;
        // Set before the call, so that finding it cleared shows that the addition saved the file.
        s.modified = true;
        XSystemSettings::XaddRecentProjectFile (c.added);
        EXPECT_EQ (s.recentProjects.get(), c.after) << c.name;
        EXPECT_FALSE (s.modified.load()) << c.name;   // saved

        // Empties the list in memory, so the second comparison tests what the file holds.
        XSystemSettings::XresetSystemSettings();
        ASSERT_TRUE (XSystemSettings::XloadSystemSettings());
        EXPECT_EQ (s.recentProjects.get(), c.after) << c.name << " (from the file)";
    }
}

// A save that cannot create its temporary file fails: the old file stays as it
// was, the modified flag stays set, and no log line is written.
TEST_F (XSettingsFile, failed_save_leaves_the_old_file_and_logs_nothing)
{
    // The first save puts region 4 into the file. The failing one would write region 6, so a
    // changed file could be told from the old one.
    auto& s = settings();
    s.region = 4;
    ASSERT_TRUE (XSystemSettings::XsaveSystemSettings());
    const auto before = readFile (dataFile ("Settings.xml"));

    // Logging is switched on before the failure, so that an empty log means no line was written
    // and not that logging was off.
    const auto log = enableFullLog();
    // Creating the child turns the temporary name into a folder. A folder cannot be opened as a
    // file for writing, and the file inside keeps a plain delete from clearing it away.
    ASSERT_TRUE (dataFile ("temp_Settings.xml").getChildFile ("blocker").create().wasOk());

    s.region = 6;
    s.modified = true;
    EXPECT_FALSE (XSystemSettings::XsaveSystemSettings());
    EXPECT_EQ (readFile (dataFile ("Settings.xml")), before);
    EXPECT_TRUE (s.modified.load());
    EXPECT_TRUE (! log.existsAsFile() || log.getSize() == 0);

    // The recent-project operation saves through the same path and fails the same way.
    XSystemSettings::XaddRecentProjectFile ("/p/new.pjxml");
    EXPECT_EQ (readFile (dataFile ("Settings.xml")), before);
    EXPECT_TRUE (s.modified.load());
}

// Copying appends the stored ids that the caller's list lacks and keeps the order of what is
// already there. With 5, 7, 9, 5 stored and 7, 1 passed in, 5 and 9 are added, 7 is present, and
// the second 5 is not added again. Removing 5 takes out both stored copies.
TEST_F (XSettingsFile, lua_driver_ids_copy_missing_ones_and_remove_every_occurrence)
{
    auto& s = settings();
    s.luaDriverIds = juce::Array<int> { 5, 7, 9, 5 };

    juce::Array<int> ids { 7, 1 };
    XSystemSettings::XcopyLuaDriverIds (ids);
    EXPECT_EQ (ids, (juce::Array<int> { 7, 1, 5, 9 }));

    // The flag starts out false, so its final state alone would not show a save. The file does, as
    // nothing was saved earlier in this test.
    s.modified = false;
    XSystemSettings::XremoveLuaDriverId (5);
    EXPECT_EQ (s.luaDriverIds.get(), (juce::Array<int> { 7, 9 }));
    // Saved (which clears the flag), though the ids themselves are not in the file.
    EXPECT_TRUE (dataFile ("Settings.xml").existsAsFile());
    EXPECT_FALSE (s.modified.load());
}

// A settings file with a processing instruction followed by text used to
// hang the start-up for ever. It is refused: the load gives false, the reset
// values stay, and one error line names the file.
TEST_F (XSettingsFile, instruction_followed_by_text_no_longer_hangs)
{
    // The region of 4 sits behind the offending text, so a reader that skipped over it and went on
    // would be seen by the region check below.
    writeSettingsFile ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW><?x?>y<SYSTEM_SETTINGS REGION=\"4\"/></BERNOW>");
    // The error line is checked in the log file, so logging to a file has to be on before the load
    // runs.
    settings().logToFile = true;
    XUtility::XsetLogThreshold (1);
    XUtility::XresetLogForNewRun();

    // Starts as true, so the false expected below has to come from the load itself.
    bool loaded = true;
    ASSERT_TRUE (morixtest::runOnSmallStack ([&] { loaded = XSystemSettings::XloadSystemSettings(); }));
    EXPECT_FALSE (loaded);
    EXPECT_EQ (settings().region.load(), 1);
    EXPECT_TRUE (settings().displayStartup.load());

    juce::StringArray lines;
    // Trimmed so that a line break at the end of the log does not count as a further line.
    lines.addLines (XUtility::XgetLogFile().loadFileAsString().trim());
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].contains ("*ERROR  * XUtility::XreadXml: refused \"" + dataFile ("Settings.xml").getFullPathName() + "\""));
    EXPECT_TRUE (lines[0].contains ("processing instruction"));
}

// Each case brings its bytes and says whether it should be readable. A readable file must deliver
// region 4 and a refused one must keep the reset value 1, so both the returned flag and the stored
// value are checked.
TEST_F (XSettingsFile, hostile_files_leave_the_settings_alone)
{
    auto& s = settings();
    for (const auto& c : morixtest::hostileXmlFiles ("<SYSTEM_SETTINGS REGION=\"4\" LANGUAGE=\"-2147483648\"/>"))
    {
        SCOPED_TRACE (c.name);
        // Written as raw bytes, because passing them through a string could change bytes that are
        // not valid text.
        ASSERT_TRUE (dataFile ("Settings.xml").replaceWithData (c.bytes.data(), c.bytes.size()));
        XSystemSettings::XresetSystemSettings();
        bool loaded = false;
        ASSERT_TRUE (morixtest::runOnSmallStack ([&] { loaded = XSystemSettings::XloadSystemSettings(); }));
        EXPECT_EQ (loaded, c.readable);
        EXPECT_EQ (s.region.load(), c.readable ? 4 : 1);
        EXPECT_EQ (s.language.load(), 0);   // the lowest int is out of range, not undefined
    }
}
