/*
 * Exercises components that sit in a container: their XML attributes, property edits, property
 * rows, cloning, renaming, prompts and generated web lines. The fixture gives an item a parent
 * container, which supplies the limits for moving and resizing and the registry of child names.
 * Edits go in by numeric property id and are checked through getters, the modified flag and the
 * saved text. Failures are checked through the captured log or the scripted dialogs, so several
 * tests clear the log or count requests between steps.
 */
#include "ModelTestSupport.h"
#include "model/XComponentPrompts.h"
#include "model/XDragableComponent.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

using namespace modeltest;
using morixtest::fakes::FakeNamedComponent;

namespace
{
    // A concrete class that sets its kind bits after the sizable initialisation.
    class PanelItem : public XDragableComponent
    {
    public:
        void XobjectInitialize() override
        {
            // The base call has to come first because initialisation clears the kind bits; in the
            // other order 0xD8 would be lost.
            XDragableComponent::XobjectInitialize();
            xsetObjectKindBits (0xD8);
        }
    };

    // Members are destroyed in reverse order, so the item goes before its parent container, and
    // the log capture outlives both.
    class SizableTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            container.XobjectInitialize();
            item.XsetParent (&container);
            item.XobjectInitialize();
        }
        LogCapture log { 1 };
        TestContainer container;
        FakeNamedComponent item;
    };
}

TEST_F (SizableTest, attributes_in_order_with_omissions)
{
    item.XsetObjectID (70001);
    item.XsetName ({});
    item.XsetBounds (0, 0, 10, 10);
    // X and Y of 0, an empty name and the initial font size leave no attribute, while colours are
    // written even when they hold their defaults.
    EXPECT_EQ (written ([&] (auto& o) { return item.XwriteXMLAttributes (o, 0, false); }),
               " DEF_ID=\"70001\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"");

    item.XsetBounds (-20, 30, 100, 40);
    // An empty colour drops its attribute, so TEXT_COLOR is missing below; the quote and the angle
    // bracket in the border colour must come out escaped.
    item.XsetColours ("red", "a\"b<", "");
    item.XsetFontSize (12);
    item.XsetName ("Mix & Gain");
    EXPECT_EQ (written ([&] (auto& o) { return item.XwriteXMLAttributes (o, 0, false); }),
               " DEF_ID=\"70001\" X=\"-20\" Y=\"30\" WIDTH=\"100\" HEIGHT=\"40\" COMP_COLOR=\"red\""
               " BORDER_COLOR=\"a&quot;b&lt;\" F_SIZE=\"12\" NAME=\"Mix &amp; Gain\"");

    // a container adds its size after its own sizable attributes
    container.XsetObjectID (130022);
    container.XsetName ({});
    container.XsetColours ({}, {}, {});
    // The marker "[children]" comes after the closing bracket of the start tag, so the children
    // are written once the container's own attributes are complete.
    EXPECT_EQ (written ([&] (auto& o) { return container.XsaveXML (o, true, 0, false); }),
               " DEF_ID=\"130022\" WIDTH=\"10\" HEIGHT=\"10\" CONTAINER_WIDTH=\"1000\" CONTAINER_HEIGHT=\"800\">[children]");
}

TEST_F (SizableTest, reading_takes_defaults_and_a_container_reads_children_while_loading)
{
    auto e = element ("<X X=\"5\" BORDER_COLOR=\"red\" NAME=\"A&amp;B\"/>");
    // Loading replaces the whole state instead of merging: attributes missing from the element
    // fall back to their reading defaults, such as black for the fill and 15 for the font size.
    ASSERT_TRUE (item.XloadXML (*e));
    int x, y, w, h;
    item.XgetBounds (x, y, w, h);
    EXPECT_EQ (x, 5);
    EXPECT_EQ (w, 0);   // missing WIDTH reads 0, not the initial 10
    juce::String fill, border, text;
    item.XgetColours (fill, border, text);
    EXPECT_EQ (fill, "black");
    EXPECT_EQ (border, "red");
    EXPECT_EQ (text, "white");
    EXPECT_EQ (item.XgetFontSize(), 15);
    EXPECT_EQ (item.XgetName(), "A&B");

    auto c = element ("<C CONTAINER_WIDTH=\"640\"/>");
    ASSERT_TRUE (container.XloadXML (*c));
    // The children are read once, with the loading flag raised during that call and lowered again
    // afterwards. The missing CONTAINER_HEIGHT reads as 0.
    EXPECT_EQ (container.loads, 1);
    EXPECT_TRUE (container.loadingSeen);
    EXPECT_FALSE (container.loading);
    EXPECT_EQ (container.width, 640);
    EXPECT_EQ (container.height, 0);
}

TEST_F (SizableTest, geometry_and_colour_edits)
{
    // Ids 3, 4, 5 and 6 are X, Y, width and height. The cases run in order on the same item, so
    // each expected rectangle builds on the one before; inserting or moving a case changes those
    // that follow.
    struct Case { int id; juce::var value; bool result; int x, y, w, h; };
    container.width = 1000;
    container.height = 800;
    // Values are snapped to steps of 10, so 37 becomes 30, and a width of 4 ends at the minimum of
    // 10. A position slightly outside is pulled in, as -5 gives 0, but -15 and 1005 are refused
    // and leave the rectangle as it was.
    const Case cases[] = {
        { 5, 100, true, 0, 0, 100, 10 },
        { 3, 995, true, 900, 0, 100, 10 },     // snapped to 990, then kept inside
        { 3, 1005, false, 900, 0, 100, 10 },
        { 5, 4, true, 900, 0, 10, 10 },
        { 3, 37, true, 30, 0, 10, 10 },
        { 3, -5, true, 0, 0, 10, 10 },
        { 3, -15, false, 0, 0, 10, 10 },
        { 6, 790, true, 0, 0, 10, 790 },
        { 4, 500, true, 0, 10, 10, 790 },      // Y + height kept inside the height
        { 6, "120", true, 0, 10, 10, 120 },
    };
    for (const auto& k : cases)
    {
        // Cleared for each case, so the flag shows whether this edit alone marked the item; a
        // refused edit must not mark it.
        item.XsetModified (false);
        EXPECT_EQ (item.XsetPropertyValue (k.id, k.value), k.result) << k.id << " " << k.value.toString();
        EXPECT_EQ (item.XisModified(), k.result);
        int x, y, w, h;
        item.XgetBounds (x, y, w, h);
        EXPECT_EQ (juce::Array<int> ({ x, y, w, h }), juce::Array<int> ({ k.x, k.y, k.w, k.h })) << k.id << " " << k.value.toString();
    }

    // The container is made wider than the requested 5000 so that it is not the limit; the result
    // of 3000 is then the component's own maximum width.
    container.width = 6000;
    item.XsetPosition (0, 0);
    EXPECT_TRUE (item.XsetPropertyValue (5, 5000));
    EXPECT_EQ (item.XgetComponentWidth(), 3000);

    FakeNamedComponent loose;
    loose.XobjectInitialize();
    // A component without a parent has no container to be kept inside, and its position edit is
    // refused.
    EXPECT_FALSE (loose.XsetPropertyValue (3, 100));

    // Ids 7, 8 and 9 are fill, border and text. The word DEFAULT is replaced by the standard
    // colour of that slot before it is stored, and another name is stored as given.
    const std::tuple<int, const char*, const char*> colours[] = {
        { 7, "DEFAULT", "black" }, { 8, "DEFAULT", "darkslategrey" }, { 9, "DEFAULT", "white" }, { 8, "red", "red" } };
    for (const auto& [id, value, stored] : colours)
    {
        // Setting the three slots to "x" first keeps a colour left by an earlier round from
        // passing as the result.
        item.XsetColours ("x", "x", "x");
        item.XsetModified (false);
        EXPECT_TRUE (item.XsetPropertyValue (id, juce::String (value)));
        EXPECT_TRUE (item.XisModified());
        juce::String fill, border, text;
        item.XgetColours (fill, border, text);
        EXPECT_EQ ((id == 7 ? fill : id == 8 ? border : text), stored);
    }
    EXPECT_TRUE (item.XsetPropertyValue (22, 99));
    EXPECT_EQ (item.XgetFontSize(), 99);
}

TEST_F (SizableTest, property_rows_with_the_read_only_rule)
{
    const int ids[] = { 3, 4, 5, 6, 9, 8, 7, 22, 1 };
    struct Case { bool a, b, nonEditable, readOnly; };
    // The rows can be edited when both flags are true and the item is not marked non-editable; one
    // missing condition is enough to make them read-only.
    const Case cases[] = { { true, true, false, false }, { false, true, false, true }, { true, false, false, true },
                           { true, true, true, true } };
    for (const auto& k : cases)
    {
        item.XsetNonEditable (k.nonEditable);
        XPropertyList rows;
        ASSERT_TRUE (item.XgetPropertyList (rows, k.a, k.b));
        for (int id : ids)
        {
            // Stops the test if the row is missing, since the next line dereferences it.
            ASSERT_TRUE (rows.XisPresent (id)) << id;
            EXPECT_EQ (rows.XgetRow (id)->XisReadOnly(), k.readOnly) << id;
        }
        // Row 0 stays read-only even in the first case, where the listed ids can be edited.
        EXPECT_TRUE (rows.XgetRow (0)->XisReadOnly());
    }
}

TEST_F (SizableTest, kind_bits_cleared_by_initialisation_and_copied_by_clone)
{
    FakeNamedComponent plain;
    plain.XobjectInitialize();
    EXPECT_EQ (plain.XgetObjectKindBits(), 0);

    // The target is not initialised here, so the 0xD8 found in it later must have come from the
    // clone.
    PanelItem source, target;
    source.XobjectInitialize();
    EXPECT_EQ (source.XgetObjectKindBits(), 0xD8);
    source.XobjectClone (&plain, false);
    EXPECT_EQ (plain.XgetObjectKindBits(), 0xD8);
    // Drops anything logged by the clone into the plain component, so the final comparison covers
    // the next two clones alone.
    log.clear();
    source.XobjectClone (&target, false);
    EXPECT_EQ (target.XgetObjectKindBits(), 0xD8);

    // Two levels of the clone each check the target's type and log their own line. The first
    // mismatch therefore does not end the chain, and the sizable level reports before the
    // expandable one.
    XComponent notSizable;
    source.XobjectClone (&notSizable, false);
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XSizableComponent::XobjectClone: Invalid object type!"),
                                                        error ("XExpandableComponent::XobjectClone: Invalid object type!") }));
}

TEST_F (SizableTest, rename_through_the_registry_with_prompts)
{
    // The item's current name must be registered as well, because a rename releases the old name
    // and fails if the container does not hold it.
    ASSERT_TRUE (container.XclaimChildName ("Name"));
    ASSERT_TRUE (container.XclaimChildName ("Taken"));
    DialogScript dialogs;

    // Entering the current name again is no change: the result is false, but no prompt appears.
    EXPECT_FALSE (item.XsetPropertyValue (1, juce::String ("Name")));
    EXPECT_TRUE (dialogs.requests.empty());

    EXPECT_FALSE (item.XsetPropertyValue (1, juce::String()));
    ASSERT_EQ (dialogs.requests.size(), 1u);
    EXPECT_EQ (dialogs.requests[0].message, XgetMessageText (90));
    EXPECT_EQ (dialogs.requests[0].title, "Warning Detected.");
    EXPECT_EQ (dialogs.requests[0].buttons, juce::StringArray ("Ok", "Cancel"));

    // Names are compared without regard to case, so "TAKEN" collides with "Taken". The item keeps
    // its name and the user gets a different message from the one for an empty name.
    EXPECT_FALSE (item.XsetPropertyValue (1, juce::String ("TAKEN")));
    ASSERT_EQ (dialogs.requests.size(), 2u);
    EXPECT_EQ (dialogs.requests[1].message, XgetMessageText (155));
    EXPECT_EQ (item.XgetName(), "Name");

    item.XsetModified (false);
    EXPECT_TRUE (item.XsetPropertyValue (1, juce::String ("Mixer")));
    EXPECT_EQ (item.XgetName(), "Mixer");
    EXPECT_TRUE (item.XisModified());
    // The registry holds names in upper case; NAME has been released and MIXER claimed, with no
    // further prompt.
    EXPECT_EQ (container.names, (std::set<juce::String> { "MIXER", "TAKEN" }));
    EXPECT_EQ (dialogs.requests.size(), 2u);
}

TEST_F (SizableTest, replace_name_failures_log_and_leave_the_registry_as_it_was)
{
    FakeNamedComponent orphan;
    orphan.XobjectInitialize();
    // Without a container there is no registry to ask, so the rename fails and logs the first of
    // the three lines below.
    EXPECT_FALSE (orphan.XreplaceName ("B"));

    container.XclaimChildName ("Busy");
    EXPECT_FALSE (item.XreplaceName ("busy"));
    // "Name" was never registered: releasing it fails, and the new name is given back
    EXPECT_FALSE (item.XreplaceName ("Fresh"));
    // FRESH was claimed first, then releasing NAME failed and the claim was undone, which leaves
    // BUSY as the one entry.
    EXPECT_EQ (container.names, std::set<juce::String> { "BUSY" });
    EXPECT_EQ (item.XgetName(), "Name");
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
                                error ("XNamedComponent::XreplaceName: Error container is null"),
                                error ("XNamedComponent::XreplaceName: Cannot use name :busy in container"),
                                error ("XNamedComponent::XreplaceName: Cannot release name :Name in container") }));

    // With the registry switched off the container no longer objects: "busy", refused above, is
    // now accepted, and accepted again when repeated.
    container.registry = false;
    EXPECT_TRUE (item.XreplaceName ("busy"));
    EXPECT_TRUE (item.XreplaceName ("busy"));
}

TEST_F (SizableTest, prompts_use_the_ui_texts)
{
    // The script answers 0 to the prompts, which the three helpers turn into false. Requests are
    // recorded in call order, so index 0 is the warning and 1 and 2 are the questions.
    DialogScript dialogs (0);
    EXPECT_FALSE (XComponentPrompts::XshowWarningOkCancelBox ("w"));
    EXPECT_FALSE (XComponentPrompts::XshowQuestionYesNoBox ("q"));
    EXPECT_FALSE (XComponentPrompts::XshowQuestionOkCancelBox ("o"));
    ASSERT_EQ (dialogs.requests.size(), 3u);
    EXPECT_EQ (dialogs.requests[1].title, "Please Select");
    EXPECT_EQ (dialogs.requests[1].buttons, juce::StringArray ("Yes", "No"));
    EXPECT_EQ (*dialogs.requests[1].icon, juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ (dialogs.requests[2].buttons, juce::StringArray ("Ok", "Cancel"));
    EXPECT_EQ (*dialogs.requests[0].icon, juce::MessageBoxIconType::WarningIcon);
}

TEST_F (SizableTest, expandable_attributes_and_dynamic_names)
{
    PanelItem p;
    p.XobjectInitialize();
    p.XsetObjectID (112000);
    // Empty colours and a zero size suppress their attributes, so the texts compared below contain
    // just the id and the expandable part.
    p.XsetColours ({}, {}, {});
    p.XsetSize (0, 0);

    auto perCard = element ("<P PER_CARD=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\"/>");
    ASSERT_TRUE (p.XloadXML (*perCard));
    EXPECT_TRUE (p.XisVertical());
    // Loading put the default colours back because the element names none, so they have to be
    // cleared again before writing.
    p.XsetColours ({}, {}, {});
    // The direction is vertical here but is not written next to PER_CARD; the later case with
    // PER_OUTPUT does write it.
    EXPECT_EQ (written ([&] (auto& o) { return p.XwriteXMLAttributes (o, 0, false); }),
               " DEF_ID=\"112000\" PER_CARD=\"TRUE\"");

    auto full = element ("<P DYN_MAX_OFFSET=\"4\" DYN_INPUT_MAX=\"TRUE\" DYN_OUTPUT_LABEL=\"TRUE\" HAS_DYN_NAME=\"TRUE\""
                         " PER_OUTPUT=\"TRUE\" CHANNEL_DIRECTION=\"vertical\" MULTI_X_OFFSET=\"-3\" MULTI_Y_OFFSET=\"7\""
                         " DYN_NAME_3=\"Left &amp; Right\" DYN_NAME_257=\"beyond\"/>");
    ASSERT_TRUE (p.XloadXML (*full));
    // The direction is matched with its case: "vertical" in lower case is not recognised and reads
    // as horizontal.
    EXPECT_FALSE (p.XisVertical());
    // The list has slots 0 to 256, so DYN_NAME_257 has no place and is dropped. The joined length
    // of 12 is exactly "Left & Right", which proves the other slots empty.
    ASSERT_EQ (p.XgetDynamicDisplayNames().size(), 257);
    EXPECT_EQ (p.XgetDynamicDisplayNames()[3], "Left & Right");
    EXPECT_EQ (p.XgetDynamicDisplayNames().joinIntoString ("").length(), 12);
    p.XsetColours ({}, {}, {});
    // PER_CARD from the first load is gone because the second element lacks it, and empty name
    // slots write no attribute.
    EXPECT_EQ (written ([&] (auto& o) { return p.XwriteXMLAttributes (o, 0, false); }),
               " DEF_ID=\"112000\" DYN_MAX_OFFSET=\"4\" DYN_INPUT_MAX=\"TRUE\" DYN_OUTPUT_LABEL=\"TRUE\" HAS_DYN_NAME=\"TRUE\""
               " PER_OUTPUT=\"TRUE\" CHANNEL_DIRECTION=\"Horizontal\" MULTI_X_OFFSET=\"-3\" MULTI_Y_OFFSET=\"7\""
               " DYN_NAME_3=\"Left &amp; Right\"");

    p.XsetExpandedCopy (true);
    PanelItem copy;
    copy.XobjectInitialize();
    p.XobjectClone (&copy, false);
    // The mark of an expanded copy belongs to the one object and is not cloned, unlike the names,
    // the offsets and the per-output setting.
    EXPECT_FALSE (copy.XisExpandedCopy());
    EXPECT_EQ (copy.XgetDynamicDisplayNames(), p.XgetDynamicDisplayNames());
    EXPECT_EQ (copy.XgetXOffset(), -3);
    EXPECT_TRUE (copy.XisPerOutput());
    EXPECT_EQ (copy.XgetMaximumOffset(), 4);

    copy.XclearDynamicDisplayNames();
    EXPECT_FALSE (copy.XhasDynamicDisplayNames());
    copy.XsetDynamicDisplayNames ({ "a", "b" });
    EXPECT_TRUE (copy.XhasDynamicDisplayNames());

    log.clear();
    // The fixture's item is not an expandable component, so the names cannot be copied to it and
    // one error is logged.
    p.XcloneDynamicDisplayNames (&item);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!") });
}

TEST_F (SizableTest, web_lines_byte_for_byte)
{
    juce::MemoryOutputStream page;
    int counter = 0;
    item.XsetObjectID (70001);
    item.XsetBounds (12, 40, 100, 50);
    item.XsetName ("Line 1\nLine \"2\" \\");
    juce::MemoryOutputStream out;

    // no definition: the null-stream line
    EXPECT_FALSE (item.XgenerateWebFiles (&page, &out, nullptr, 0, counter));
    EXPECT_FALSE (item.XgenerateWebFiles (&page, nullptr, nullptr, 0, counter));

    morixtest::fakes::ScopedDefinitions definitions ({ { 70001, "SYS_A", "Alpha" } });
    // The same id is set again now that a definition for 70001 is registered; with it the call
    // succeeds.
    item.XsetObjectID (70001);
    EXPECT_TRUE (item.XgenerateWebFiles (&page, &out, nullptr, 0, counter));
    // The Y position is written 30 higher than the stored 40. The line break in the name becomes a
    // space, and quotes and the backslash are escaped to keep the label a valid script string. The
    // comparison covers the whole stream, so the refused call above must have written nothing to
    // it.
    EXPECT_EQ (out.toString(), "x:12, y:70, width:100, height:50,\n"
                               "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n"
                               "objLabel:\"Line 1 Line \\\"2\\\" \\\\\",\n");
    const auto line = error ("XSizableComponent::XgenerateWebFiles: null file stream! Abort!");
    const auto lines = log.lines();
    // One line for the call without a definition and one for the call without a stream; the
    // successful call adds none.
    EXPECT_EQ (std::count (lines.begin(), lines.end(), line), 2);
}
