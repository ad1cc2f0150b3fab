// The project document: its element byte for byte, reading with defaults
// and the older preset form, the canvas, the title block, the power-on
// preset row, the password hash, and the editor it makes.
#include "ProjectFixture.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFWriter.h"
#include "project/XContainerEditingAttributes.h"
#include "records/XPropertyList.h"
#include "support/FakeClock.h"
#include "text/XLocalisedText.h"
#include "support/DxfReadBack.h"
#include <gtest/gtest.h>

using namespace projecttest;

namespace
{
    // Runs a project document through writing, loading, editing and drawing, and compares what
    // comes out with literal expectations. Output is captured as a string by `written`, while
    // `element` turns literal XML into the tree that a load takes. The fixture's project keeps
    // what earlier steps of the same test did to it, so tests that need an untouched one build it
    // with `make`. Two tests swap a class registration under a scoped guard, and there the order
    // of swapping, building and loading matters. The modified flag is shared state as well, so
    // tests clear it before the step whose effect they check.
    class ProjectTest : public ProjectFixture
    {
    };

    // What a project writes before its own attributes: the document's.
    juce::String documentAttributes (XProjectContainer& project)
    {
        // The qualified call bypasses the project's own override, so only the base class's part is
        // captured. Tests put it in front of their expectation and then need to spell out only
        // what the project adds.
        return written ([&] (auto& o) { return project.XDocumentContainer::XwriteXMLAttributes (o, 0, false); });
    }
}

TEST_F (ProjectTest, new_project_has_its_lists_and_writes_only_the_project_type)
{
    ASSERT_NE (project->XgetPresetContainer(), nullptr);
    ASSERT_NE (project->XgetScheduleContainer(), nullptr);
    ASSERT_NE (logic(), nullptr);
    EXPECT_EQ (project->XgetPresetContainer()->XgetObjectID(), 78100);
    EXPECT_EQ (project->XgetScheduleContainer()->XgetObjectID(), 130017);
    EXPECT_EQ (project->XgetControlSchematic()->XgetObjectID(), 130022);
    // The getters return different pointer types, so each is cast to give the initializer list a
    // single element type.
    for (XComponent* list : { (XComponent*) project->XgetPresetContainer(), (XComponent*) project->XgetScheduleContainer(),
                              (XComponent*) project->XgetControlSchematic() })
        EXPECT_EQ (list->XgetParent(), project.get());

    EXPECT_EQ (project->XgetProjectType(), 0);
    // 1000 stands for "no power-on preset". It is also the value a load falls back to and the one
    // that is left out when writing.
    EXPECT_EQ (project->XgetPowerOnPreset(), 1000);
    EXPECT_EQ (project->XgetNumChildren(), 0);
    EXPECT_TRUE (project->XisGrowableCanvas());
    EXPECT_TRUE (project->XisSheet());

    const auto attributes = written ([&] (auto& o) { return project->XwriteXMLAttributes (o, 0, false); });
    // Empty texts and the power-on preset 1000 leave no attribute behind, while the type is
    // written even when it is 0. Appending to the document's part also fixes the order: base
    // attributes first.
    EXPECT_EQ (attributes, documentAttributes (*project) + " PROJECT_TYPE=\"0\"");
    EXPECT_TRUE (attributes.startsWith (" DEF_ID=\"130001\""));
}

TEST_F (ProjectTest, a_project_without_control_schematic_class_still_writes_and_reads)
{
    // The lambda is called at once, so the guard inside it covers only the building of this one
    // project. When it returns, the class is registered again for the steps below.
    auto bare = [&]
    {
        ScopedClassRegistration none (ScopedClassRegistration::of<XControlSchematicContainer> (XClassKey::XControlSchematicContainer));
        // An empty constructor leaves the factory nothing to call for this key. The guard has to
        // exist before this line, because it is what puts the registration back afterwards.
        XObjectFactory::XregisterConstructor (XClassKey::XControlSchematicContainer, {});
        return make<XProjectContainer> (130001);
    }();
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (bare->XgetControlSchematic(), nullptr);
    const auto text = written ([&] (auto& o) { return bare->XsaveXML (o, true, 0, false); });
    EXPECT_FALSE (text.contains ("CTL_SCHEMATIC"));
    // This project is built with the class registered again, so the load is also checked for a
    // project that can have the list but finds no element for it in the text.
    auto copy = make<XProjectContainer> (130001);
    EXPECT_TRUE (copy->XloadXML (*element (text)));

    // Once the class is there, the missing list is made.
    bare->XcreateMissingContainers();
    EXPECT_NE (dynamic_cast<XControlSchematicContainer*> (bare->XgetControlSchematic()), nullptr);
}

TEST_F (ProjectTest, element_is_written_byte_for_byte)
{
    // The texts below carry the characters that need escaping: angle brackets here, then an
    // ampersand, quotes and a line break. The break has to come out as &#10;, because an XML
    // parser turns a raw newline in an attribute into a space.
    project->XsetName ("Hall <A>");
    // With empty colours the expected text has no colour attributes.
    project->XsetColours ({}, {}, {});
    project->XsetDocumentTitle ("Plan");
    project->XsetCompanyName ("Smith & Sons");
    project->XsetProjectID ("1700000000123");
    project->XsetCompanyAddress ("1 \"Main\" St\nTown");
    project->XsetAuthor ("Ann");
    project->XsetDescription ("d");
    project->XsetNote ("n<1>");
    project->XsetProjectKey ("-42");
    // Called without an argument this sets type 1, which is the value the expected text holds.
    project->XsetProjectType();
    ASSERT_TRUE (project->XgetPresetContainer()->XaddProjectPresetData (4, "Evening", false));
    project->XsetPowerOnPreset (4);

    // The second component lies far enough to the right to widen the canvas to 840, while the
    // height stays at 700.
    auto* first = addComponent ("Amp", 40, 50);
    auto* second = addComponent ("Mic", 500, 60);
    ASSERT_NE (project->XgetEditingAttributes(), nullptr);
    project->XgetScheduleContainer()->XsetName ("S");
    project->XgetControlSchematic()->XsetName ("C");

    const juce::String doc = " DEF_ID=\"130001\" WIDTH=\"10\" HEIGHT=\"10\" CONTAINER_WIDTH=\"840\" CONTAINER_HEIGHT=\"700\""
                             " NAME=\"Hall &lt;A&gt;\" DOC_TITLE=\"Plan\"";
    // Checking the document's part on its own ends the test early with a short message, instead of
    // burying the difference in the long comparison below.
    ASSERT_EQ (documentAttributes (*project), doc);

    // Nested elements are saved separately with the same arguments and pasted into the
    // expectation. This test therefore fixes their place and order inside the project, not their
    // content.
    const auto child = [] (XComponent* c) { return written ([&] (auto& o) { return c->XsaveXML (o, true, 0, false); }); };
    const auto editing = written ([&] (auto& o) { return project->XgetEditingAttributes()->XsaveXML (o, true, 0, false); });
    const auto presets = written ([&] (auto& o) { return project->XgetPresetContainer()->XsaveXML (o, true, 0, false); });
    const auto schedules = written ([&] (auto& o) { return project->XgetScheduleContainer()->XsaveXML (o, true, 0, false); });
    const auto logic = written ([&] (auto& o) { return project->XgetControlSchematic()->XsaveXML (o, true, 0, false); });
    // If a list wrote nothing, the pasted text would be empty on both sides and the comparison
    // would still pass. These checks rule that out.
    ASSERT_TRUE (presets.startsWith ("\n<PROJECT_PRESET_LIST") && schedules.startsWith ("\n<SCHEDULER")
                 && logic.startsWith ("\n<CTL_SCHEMATIC"));

    // The order is part of the format checked here: attributes, then child components in the order
    // they were added, editing attributes, presets, schedules, control logic and the closing tag.
    const juce::String expected = "\n<PROJECT" + doc
                                  + " COMPANY_NAME=\"Smith &amp; Sons\" PROJECT_TYPE=\"1\" PROJECT_ID=\"1700000000123\""
                                    " COMPANY_ADDRESS=\"1 &quot;Main&quot; St&#10;Town\" AUTHOR=\"Ann\" DESC=\"d\""
                                    " NOTE=\"n&lt;1&gt;\" KEY=\"-42\" POWERON_PRESET=\"4\">"
                                  + child (first) + child (second) + editing + presets + schedules + logic + "\n</PROJECT>";
    EXPECT_EQ (written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); }), expected);
}

TEST_F (ProjectTest, a_failed_write_stops_the_element)
{
    addComponent ("Amp", 0, 0);
    const auto full = written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); });
    // A stream that takes only the first n bytes: every cut ends in false.
    const int size = (int) full.getNumBytesAsUTF8();
    // The cuts fall in different stages of the write. Limit 1 takes just the leading newline, 5
    // ends inside the tag name and 40 inside the attributes. The closing tag with its newline is
    // 11 bytes long, so size - 3 fails in the very last write.
    for (int limit : { 1, 5, 40, size / 2, size - 3 })
    {
        // A stream over a caller's block cannot grow, so a write past its end fails. The block has
        // to outlive the stream that points into it.
        juce::MemoryBlock block ((size_t) limit);
        juce::MemoryOutputStream bounded (block.getData(), block.getSize());
        EXPECT_FALSE (project->XsaveXML (bounded, true, 0, false)) << limit;
    }
}

namespace
{
    struct AttributeCase
    {
        // Pasted into the PROJECT element as it stands, so it must be valid XML. The fields after
        // it are the values expected once the load is done.
        const char* attributes;
        int type;
        int powerOn;
        const char* company;
        const char* key;
    };
}

TEST_F (ProjectTest, attributes_are_read_with_their_defaults)
{
    // The power-on value 65541 is 65536 + 5, so 16 bits keep 5. Type 5 shows that the type is not
    // limited to 0 and 1. Text that is no number gives 0 for the type but 1000 for the preset, so
    // the two have different fallbacks.
    const AttributeCase cases[] = {
        { "", 0, 1000, "", "" },
        { "PROJECT_TYPE=\"1\" POWERON_PRESET=\"7\" COMPANY_NAME=\"X &amp; Y\" KEY=\"-5\"", 1, 7, "X & Y", "-5" },
        { "PROJECT_TYPE=\"5\" POWERON_PRESET=\"65541\"", 5, 5, "", "" },   // stored as 16 bits
        { "PROJECT_TYPE=\"abc\" POWERON_PRESET=\"none\"", 0, 1000, "", "" },
        { "POWERON_PRESET=\"1000\"", 0, 1000, "", "" },
    };
    for (const auto& c : cases)
    {
        auto fresh = make<XProjectContainer> (130001);
        // A value set beforehand shows that a missing attribute resets the field: the first case
        // expects an empty company name, not "old".
        fresh->XsetCompanyName ("old");
        ASSERT_TRUE (fresh->XloadXML (*element (juce::String ("<PROJECT DEF_ID=\"130001\" ") + c.attributes + "/>")))
            << c.attributes;
        EXPECT_EQ (fresh->XgetProjectType(), c.type) << c.attributes;
        EXPECT_EQ (fresh->XgetPowerOnPreset(), c.powerOn) << c.attributes;
        EXPECT_EQ (fresh->XgetCompanyName(), c.company) << c.attributes;
        EXPECT_EQ (fresh->XgetProjectKey(), c.key) << c.attributes;
        for (auto* text : { &fresh->XgetProjectID(), &fresh->XgetAuthor(), &fresh->XgetDescription(), &fresh->XgetNote(),
                            &fresh->XgetCompanyAddress() })
            EXPECT_TRUE (text->isEmpty()) << c.attributes;
    }
    // An unusual project type goes back out unchanged.
    auto fresh = make<XProjectContainer> (130001);
    ASSERT_TRUE (fresh->XloadXML (*element ("<PROJECT PROJECT_TYPE=\"-3\"/>")));
    // The type comes last here because the fields written after it are empty or at their default,
    // so endsWith is enough.
    EXPECT_TRUE (written ([&] (auto& o) { return fresh->XwriteXMLAttributes (o, 0, false); }).endsWith (" PROJECT_TYPE=\"-3\""));
}

TEST_F (ProjectTest, only_the_accepted_elements_become_children_in_document_order)
{
    // Each element name, with a DEF_ID the factory makes: accepted or not.
    const std::pair<const char*, bool> tags[] = {
        { "COMPONENT", true },              { "HALVORIN_DEVICE", true },        { "KANDUPANEL_MINI_DEVICE", true },
        { "KANDUPANEL_TOUCH_DEVICE", true }, { "KANDUPANEL_PC_DEVICE", true },   { "HALVORIN_SITE_MASTER_DEVICE", true },
        { "DANTE_DEVICE", true },           { "GENERIC_DEVICE", true },         { "KANDUCONSOLE_DEVICE", true },
        { "DORVAN_DSP_DEVICE", true },      { "DORVAN_CONTROL_DEVICE", true },  { "KELPO_DEVICE", true },
        { "DORVAN_DRASK_IO_DEVICE", true }, { "DRASK_TEMRA_DEVICE", true },     { "CORVINDALE_DSP_DEVICE", true },
        { "FAKE_COMP", false },             { "SCHEMATIC", false },             { "component", false },
        { "PROJECT", false },               { "DEVICE", false },
    };
    juce::String text = "<PROJECT DEF_ID=\"130001\">";
    std::vector<juce::String> expected;
    int n = 0;
    for (const auto& [tag, accepted] : tags)
    {
        // The running number makes each name unique, so comparing names checks the order as well
        // as the selection.
        const juce::String name = juce::String (tag) + "_" + juce::String (n++);
        // The same DEF_ID is used throughout, so the factory could make an object for each element
        // and only the tag decides. The lower-case "component" is refused, which shows that the
        // match respects case.
        text << "<" << tag << " DEF_ID=\"70001\" NAME=\"" << name << "\"/>";
        if (accepted)
            expected.push_back (name);
    }
    ASSERT_TRUE (project->XloadXML (*element (text + "</PROJECT>")));
    std::vector<juce::String> names;
    for (auto* child : project->XgetChildren())
        names.push_back (dynamic_cast<XNamedComponent*> (child)->XgetName());
    EXPECT_EQ (names, expected);
    // Children added by a load must not leave steps that the user could undo.
    EXPECT_EQ (project->XgetUndoEntryCount(), 0);

    // Component ids come from the file.
    auto fresh = make<XProjectContainer> (130001);
    ASSERT_TRUE (fresh->XloadXML (*element (R"(<PROJECT><COMPONENT DEF_ID="70001" COMP_ID="9" NAME="A"/></PROJECT>)")));
    EXPECT_EQ (fresh->XgetChildren()[0]->XgetComponentID(), 9);
}

TEST_F (ProjectTest, preset_lists_read_the_first_list_or_else_the_older_form)
{
    struct Case
    {
        const char* body;
        std::vector<std::string> names;
    };
    // In the first case two lists and a loose preset compete, and only "A" from the first list may
    // arrive. The loose presets of the second case count because no list element is present.
    const Case cases[] = {
        { R"(<PROJECT_PRESET_LIST><PROJECT_PRESET DEF_ID="78101" ID="1" NAME="A"/></PROJECT_PRESET_LIST>
             <PROJECT_PRESET_LIST><PROJECT_PRESET DEF_ID="78101" ID="2" NAME="B"/></PROJECT_PRESET_LIST>
             <PROJECT_PRESET DEF_ID="78101" ID="3" NAME="Older"/>)",
          { "A" } },
        { R"(<PROJECT_PRESET DEF_ID="78101" ID="3" NAME="Older"/><PROJECT_PRESET DEF_ID="78101" ID="5" NAME="Form"/>)", { "Older", "Form" } },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        auto fresh = make<XProjectContainer> (130001);
        ASSERT_TRUE (fresh->XloadXML (*element (juce::String ("<PROJECT>") + c.body + "</PROJECT>"))) << c.body;
        std::vector<std::string> names;
        for (auto* child : fresh->XgetPresetContainer()->XgetChildren())
            names.push_back (dynamic_cast<XProjectPreset*> (child)->XgetName().toStdString());
        EXPECT_EQ (names, c.names) << c.body;
        // The choice list follows what was read.
        EXPECT_EQ (fresh->XgetPresetContainer()->XgetPresetNameList().size(), (int) c.names.size() + 1);
    }

    // A preset of the older form that cannot be read stops the load.
    ScopedClassRegistration noPreset = ScopedClassRegistration::of<FakeNetworkComponent> (XClassKey::XProjectPreset);
    auto fresh = make<XProjectContainer> (130001);
    EXPECT_FALSE (fresh->XloadXML (*element (R"(<PROJECT><PROJECT_PRESET DEF_ID="78101" ID="3" NAME="X"/></PROJECT>)")));
}

TEST_F (ProjectTest, schedules_and_control_logic_replace_what_was_there)
{
    // This pointer and the one to the control logic are taken before the load and used after it,
    // so the load has to refill the existing list objects rather than make new ones.
    auto* schedules = project->XgetScheduleContainer();
    schedules->XaddChild (XBaseObject::XcreateObject (78103, schedules));
    auto* logic = this->logic();
    logic->XaddChild (XBaseObject::XcreateObject (70001, logic));
    // The counts before and after differ on purpose. Appending would give three schedules and
    // three logic components instead of the expected two and one.
    logic->XaddChild (XBaseObject::XcreateObject (70001, logic));
    ASSERT_EQ (schedules->XgetNumChildren(), 1);

    const auto text = R"(<PROJECT>
        <SCHEDULER><SCHEDULE_OBJECT DEF_ID="78103" NAME="Morning"/><SCHEDULE_OBJECT DEF_ID="78103" NAME="Night"/></SCHEDULER>
        <CTL_SCHEMATIC><COMPONENT DEF_ID="70001" NAME="Gate"/></CTL_SCHEMATIC>
    </PROJECT>)";
    ASSERT_TRUE (project->XloadXML (*element (text)));
    ASSERT_EQ (schedules->XgetNumChildren(), 2);
    EXPECT_EQ (dynamic_cast<XNamedComponent*> (schedules->XgetChildren()[0])->XgetName(), "Morning");
    ASSERT_EQ (logic->XgetNumChildren(), 1);
    EXPECT_EQ (dynamic_cast<XNamedComponent*> (logic->XgetChildren()[0])->XgetName(), "Gate");
}

TEST_F (ProjectTest, every_modified_flag_is_clear_after_a_load_and_set_again_recursively)
{
    const auto text = R"(<PROJECT>
        <COMPONENT DEF_ID="70001" NAME="A"/>
        <PROJECT_PRESET_LIST><PROJECT_PRESET DEF_ID="78101" ID="1" NAME="P"/></PROJECT_PRESET_LIST>
        <SCHEDULER><SCHEDULE_OBJECT DEF_ID="78103" NAME="S"/></SCHEDULER>
        <CTL_SCHEMATIC><COMPONENT DEF_ID="70001" NAME="Gate"/></CTL_SCHEMATIC>
    </PROJECT>)";
    ASSERT_TRUE (project->XloadXML (*element (text)));

    // The three lists are not among the project's children, so they are gathered separately.
    // Project, three lists and one child in each of the four containers make the eight objects
    // checked below.
    std::vector<XComponent*> all { project.get() };
    for (XBaseContainer* list : std::initializer_list<XBaseContainer*> { project.get(), project->XgetPresetContainer(),
                                                                         project->XgetScheduleContainer(),
                                                                         project->XgetControlSchematic() })
    {
        // The project is already the first entry; adding it again would break the count.
        if (list != project.get())
            all.push_back (dynamic_cast<XComponent*> (list));
        for (auto* child : list->XgetChildren())
            all.push_back (dynamic_cast<XComponent*> (child));
    }
    ASSERT_EQ (all.size(), 8u);
    for (auto* c : all)
        EXPECT_FALSE (c->XisModified());

    EXPECT_TRUE (project->XsetModifiedRecursive (true));
    for (auto* c : all)
        EXPECT_TRUE (c->XisModified());
    project->XsetModifiedRecursive (false);
    for (auto* c : all)
        EXPECT_FALSE (c->XisModified());
}

TEST_F (ProjectTest, canvas_kind_and_editor)
{
    // This component ends at 60 in both directions and leaves the canvas at 700 by 700. The next
    // one ends at 1100 and 900, which gives 1400 by 1100, and removing it must shrink the canvas
    // again.
    auto* near = addComponent ("Near", 10, 10, 50, 50);
    EXPECT_EQ (project->XgetContainerWidth(), 700);
    EXPECT_EQ (project->XgetContainerHeight(), 700);
    auto* far = addComponent ("Far", 1000, 800, 100, 100);
    EXPECT_EQ (project->XgetContainerWidth(), 1400);
    EXPECT_EQ (project->XgetContainerHeight(), 1100);
    project->XremoveChild (far);
    EXPECT_EQ (project->XgetContainerWidth(), 700);
    EXPECT_EQ (project->XgetContainerHeight(), 700);

    // In these cases the lowest bit decides: 0xD9 is 0xD8 with that bit added, and only the former
    // is accepted.
    for (auto [bits, accepted] : std::initializer_list<std::pair<int, bool>> { { 0x1, true }, { 0xD9, true }, { 0x100, false },
                                                                               { 0xD8, false }, { 0, false } })
        EXPECT_EQ (project->XacceptsObjectKind (bits), accepted) << bits;

    // The caller owns the returned editor. It is opened for the project itself, although the child
    // is what was passed in.
    std::unique_ptr<XBaseObject> editor (project->XcreateObjectEditorForChild (nullptr, near));
    auto* projectEditor = dynamic_cast<FakeProjectEditor*> (editor.get());
    ASSERT_NE (projectEditor, nullptr);
    EXPECT_EQ (projectEditor->edited, project.get());
    EXPECT_EQ (editor->XgetObjectID(), 220000);

    // A component that was never added and a null child both give no editor instead of a failure
    // further on.
    FakeNetworkComponent stranger;
    EXPECT_EQ (project->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (project->XcreateObjectEditorForChild (nullptr, nullptr), nullptr);
    EXPECT_EQ (log.lines().back(), error ("XProjectContainer->XcreateObjectEditorForChild: Child not found!"));
}

TEST_F (ProjectTest, power_on_preset_row_for_project_type_one)
{
    auto* presets = project->XgetPresetContainer();
    ASSERT_TRUE (presets->XaddProjectPresetData (3, "Day", false));
    ASSERT_TRUE (presets->XaddProjectPresetData (8, "Night", true));
    // The text is looked up rather than written out, so the test compares with the same wording
    // that the row shows.
    const auto none = XgetUIText (696);

    XPropertyList rows;
    // With type 0 the power-on row 113 is missing, while the document's title row 156 is there.
    ASSERT_TRUE (project->XgetPropertyList (rows, true, true));
    EXPECT_FALSE (rows.XisPresent (113));
    EXPECT_TRUE (rows.XisPresent (156));

    project->XsetProjectType();
    // Rows from the previous call are dropped first, so that what is found next comes from this
    // call alone.
    rows.XresetAll();
    ASSERT_TRUE (project->XgetPropertyList (rows, true, true));
    ASSERT_TRUE (rows.XisPresent (113));
    EXPECT_EQ (rows.XgetRow (113)->XgetValue().toString(), none);
    EXPECT_EQ (rows.XgetRow (113)->XgetChoiceTexts(), juce::StringArray (none, "Day", "Night"));

    struct Step
    {
        juce::String chosen;
        bool changed;
        int powerOn;
    };
    // The steps build on one another. "Night" moves 1000 to 8, and choosing it again changes
    // nothing. An unknown name falls back to 1000, which counts as a change from 8. "Day" then
    // gives 3, "none" returns to 1000, and repeating it is no change.
    const Step steps[] = {
        { "Night", true, 8 }, { "Night", false, 8 }, { "Unknown preset", true, 1000 },
        { "Day", true, 3 },   { none, true, 1000 },  { none, false, 1000 },
    };
    for (const auto& s : steps)
    {
        // Cleared for each step, so the flag afterwards shows whether this step alone marked the
        // project.
        project->XsetModified (false);
        EXPECT_EQ (project->XsetPropertyValue (113, s.chosen), s.changed) << s.chosen;
        EXPECT_EQ (project->XgetPowerOnPreset(), s.powerOn) << s.chosen;
        EXPECT_EQ (project->XisModified(), s.changed) << s.chosen;
    }

    project->XsetPropertyValue (113, juce::String ("Night"));
    rows.XresetAll();
    project->XgetPropertyList (rows, true, true);
    EXPECT_EQ (rows.XgetRow (113)->XgetValue().toString(), "Night");

    // The document's rows still come first.
    EXPECT_TRUE (project->XsetPropertyValue (156, juce::String ("Title")));
    EXPECT_EQ (project->XgetDocumentTitle(), "Title");
    // Id 114 is not handled here, so the call reports no change even though "Day" is a valid
    // preset name.
    EXPECT_FALSE (project->XsetPropertyValue (114, juce::String ("Day")));
}

TEST_F (ProjectTest, removing_the_power_on_preset_falls_back_without_marking)
{
    auto* presets = project->XgetPresetContainer();
    ASSERT_TRUE (presets->XaddProjectPresetData (3, "Day", false));
    ASSERT_TRUE (presets->XaddProjectPresetData (8, "Night", true));
    project->XsetPowerOnPreset (8);

    project->XsetModifiedRecursive (false);
    // Removing a preset other than the chosen one must leave the choice alone.
    ASSERT_TRUE (presets->XremoveProjectPresetData (3));
    EXPECT_EQ (project->XgetPowerOnPreset(), 8);

    project->XsetModifiedRecursive (false);
    presets->XsetModified (false);
    // Nothing here sets the power-on preset back by hand; the fallback to 1000 follows from the
    // removal itself.
    ASSERT_TRUE (presets->XremoveProjectPresetData (8));
    EXPECT_EQ (project->XgetPowerOnPreset(), 1000);
    // The list's own removal marks the list (and so the project); the fallback adds nothing.
    project->XsetModified (false);
    // The callback is called directly, with the choice already at 1000, to separate its effect
    // from that of the removal. It must leave the cleared flag as it is.
    project->XpresetContainerChanged (presets);
    EXPECT_FALSE (project->XisModified());
}

TEST_F (ProjectTest, project_id_comes_from_the_clock)
{
    // The id is the time in milliseconds as decimal text. Advancing the clock by 2500 turns
    // ...0123 into ...2623.
    FakeClock clock (juce::Time ((juce::int64) 1700000000123));
    EXPECT_EQ (project->XgenerateProjectKey(), "1700000000123");
    // The generator stores its result as the project id besides returning it.
    EXPECT_EQ (project->XgetProjectID(), "1700000000123");
    clock.advance (2500);
    EXPECT_EQ (project->XgenerateProjectKey(), "1700000002623");
}

TEST_F (ProjectTest, third_party_listeners_are_told_last_to_first)
{
    struct Listener : XProject3rdPartyConfigListener
    {
        Listener (std::vector<int>& l, int i) : log (l), id (i) {}
        void XthirdPartyConfigChanged() override
        {
            // Logs before leaving, so a listener that removes itself still shows up in the round
            // in which it leaves.
            log.push_back (id);
            if (leave != nullptr)
                leave->XremoveProject3rdPartyConfigListener (this);
        }
        std::vector<int>& log;
        int id;
        XProjectContainer* leave = nullptr;
    };
    std::vector<int> told;
    Listener a (told, 1), b (told, 2), c (told, 3);
    // Five calls leave three listeners: the null is ignored and the second &a is not added again.
    project->XaddProject3rdPartyConfigListener (&a);
    project->XaddProject3rdPartyConfigListener (nullptr);
    project->XaddProject3rdPartyConfigListener (&b);
    project->XaddProject3rdPartyConfigListener (&a);
    project->XaddProject3rdPartyConfigListener (&c);
    EXPECT_EQ (project->XgetProject3rdPartyConfigListeners().size(), 3);

    // The listener told first removes itself in the middle of the round. Going from last to first,
    // this shifts no entry that is still to be told, so 2 and 1 follow. The second round then
    // lacks 3.
    c.leave = project.get();
    project->XnotifyProjectListeners();
    EXPECT_EQ (told, (std::vector<int> { 3, 2, 1 }));
    project->XnotifyProjectListeners();
    EXPECT_EQ (told, (std::vector<int> { 3, 2, 1, 2, 1 }));
}

namespace
{
    // The MTEXT entities of a drawing of the pages as (text, x, y), read by python3-ezdxf.
    juce::var readDrawing (juce::Array<XDXFPage*> pages)
    {
        const auto home = morixtest::testHome();
        XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
        const auto drawing = home.getChildFile ("project.dxf");
        // A failed save returns an empty var, which the callers catch with isObject before they
        // look at any entity.
        if (! XDXFWriter::XsaveDXF (pages, drawing.getFullPathName()))
            return {};
        return morixtest::readDxfBack (drawing);
    }
}

TEST_F (ProjectTest, drawing_shows_the_project_texts_in_the_title_block)
{
    project->XsetName ("Hall");
    project->XsetCompanyName ("ACME & Co");
    project->XsetCompanyAddress ("1 Main St");
    project->XsetAuthor ("Ann Author");
    project->XsetDocumentTitle ("Ground floor");
    project->XsetDocumentNumber ("N-7");
    project->XsetDocumentDate ("2026-12-13");
    addComponent ("Amp 1", 100, 100, 200, 80);

    auto result = readDrawing ({ project.get() });
    ASSERT_TRUE (result.isObject());
    EXPECT_EQ ((int) result["errors"], 0);
    // Keyed by text, so the texts looked up below must differ from one another; a repeated text
    // would keep only its last position. Coordinates are rounded, so tiny floating-point
    // differences do not matter.
    std::map<juce::String, std::pair<int, int>> at;
    for (const auto& e : *result["entities"].getArray())
        if (e["type"].toString() == "MTEXT")
            at[e["text"].toString()] = { juce::roundToInt ((double) e["x"]), juce::roundToInt ((double) e["y"]) };

    // Labels at the block's left edge, values 55 further right, on the same rows.
    const std::pair<const char*, const char*> rows[] = {
        { "Title :", "Ground floor" }, { "Number :", "N-7" }, { "Author :", "Ann Author" }, { "Date :", "2026-12-13" }
    };
    for (const auto& [label, value] : rows)
    {
        // The map's operator[] would insert a missing text at (0, 0), and the comparisons below
        // would then mislead. The presence check therefore comes first.
        ASSERT_TRUE (at.count (label) && at.count (value)) << value;
        EXPECT_EQ (at[value].first - at[label].first, 55) << value;
        EXPECT_EQ (at[value].second, at[label].second) << value;
    }
    // Company name and address are centred in boxes whose top edges lie 200
    // and 170 above the bottom (30 and 90 high, 290 wide); the title label
    // sits in the middle of its 20-high box whose top is 80 above the bottom.
    ASSERT_TRUE (at.count ("ACME & Co") && at.count ("1 Main St") && at.count ("Amp 1"));
    // Heights are measured upwards to the middle of each box: 200 - 15 = 185 for the company name
    // and 80 - 10 = 70 for the title label, so the difference is 115. For the address it is 125 -
    // 70 = 55.
    EXPECT_EQ (at["ACME & Co"].second - at["Title :"].second, (200 - 15) - (80 - 10));
    EXPECT_EQ (at["1 Main St"].second - at["Title :"].second, (170 - 45) - (80 - 10));
    // Half of the 290 width, because the company name is placed by its centre and the label by its
    // left edge.
    EXPECT_EQ (at["ACME & Co"].first - at["Title :"].first, 145);
    EXPECT_EQ (at["1 Main St"].first, at["ACME & Co"].first);
    // While a company name is set, the project's own name is not drawn.
    EXPECT_EQ (at.count ("Hall"), 0u);

    // Without a company name the project's own name heads the block.
    project->XsetCompanyName ({});
    result = readDrawing ({ project.get() });
    ASSERT_TRUE (result.isObject());
    // Positions were settled above, so only the presence of the texts is compared for this second
    // drawing.
    juce::StringArray texts;
    for (const auto& e : *result["entities"].getArray())
        if (e["type"].toString() == "MTEXT")
            texts.add (e["text"].toString());
    EXPECT_TRUE (texts.contains ("Hall"));
    EXPECT_FALSE (texts.contains ("ACME & Co"));
}
