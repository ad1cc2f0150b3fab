/*
 * Checks how an expandable page turns its template items into rows, columns and grids for given
 * input, output and band counts, and how the copies get their addresses, ranges, names and online
 * state. The tests build a page from short XML strings through the fixture, call expand once or
 * more, then read back the page's children and the captured log lines. Child order matters
 * throughout: template items come first and the copies follow, so a cell can be found by its
 * index. The fixture installs a small definition library, which the module fakes and the range
 * checks depend on. The last test runs the same expansion on a mixer page loaded from a resource.
 */
#include "PageTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "model/XNamedComponent.h"
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlGraphComponent.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"
#include "support/fakes/FakeCompilableModules.h"
#include "support/fakes/FakeModelObjects.h"

using namespace pagetest;

// How a module editor's page repeats its items over a module's inputs,
// outputs and bands, on small hand-written pages.
namespace
{
    // Level: -100..100; Mode: 0..3; an Audio Weaver gain for the Corvindale bindings.
    std::map<std::string, std::string> libraries()
    {
        // The two ranges differ on purpose: Level leaves room for a count-driven maximum such as
        // 8, while Mode clamps it to 3. Changing D_MAX here changes the expected values in the
        // dynamic maximum test.
        return { { "BernowDSPComponentConf_xml",
                   "<DEFINITION ID=\"7100\" NAME=\"GAIN___A\" DESC=\"gain\">"
                   "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" D_MIN=\"-100\" D_MAX=\"100\" MODTYPE=\"3\"/>"
                   "<DSP_PARAMETER ID=\"2\" NAME=\"Mode\" D_MIN=\"0\" D_MAX=\"3\" MODTYPE=\"3\"/>"
                   "</DEFINITION>\n"
                   "<DEFINITION ID=\"7101\" NAME=\"OTHER__A\" DESC=\"other\">"
                   "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" D_MIN=\"-100\" D_MAX=\"100\" MODTYPE=\"3\"/>"
                   "</DEFINITION>\n" },
                 { "BernowAWDSPComponentConf_xml",
                   "<DEFINITION ID=\"7\" NAME=\"AWGAIN_A\"><AW_DSP_PARAMETER ID=\"1\" NAME=\"Gain\" HANDLE=\"gain\" D_MIN=\"-60\""
                   " D_MAX=\"24\"/></DEFINITION>\n" } };
    }

    // A module of a device whose component id is 5 (in the low 16 bits).
    class Module : public morixtest::fakes::FakeCompilableModule
    {
    public:
        // The definition is looked up by name in the library manager, so a Module has to be
        // constructed while the fixture's definitions are installed. With several modules on a
        // page, this definition is what a control's MOD_DEF_NAME is matched against.
        Module (const juce::String& definitionName, int componentId, int dspType = 0)
        {
            setDefinition (XDefinitionLibraryManager::getInstance()->XgetDefinition (definitionName));
            XsetComponentID ((juce::uint16) componentId);
            XsetDSPType (dspType);
        }
        // The low 16 bits, 0x30005 & 0xFFFF = 5, are what the tests expect back from
        // XgetDevicePermID on a bound control.
        int XgetOwnerDeviceID() override { return 0x30005; }
    };

    // An own-DSP dial on parameter p of GAIN___A; the rest are its attributes.
    juce::String dial (const juce::String& attributes, int parameter = 1, int channel = 3, int aux = 5)
    {
        // The dial starts with device 0 and module 0, so a later non-zero number must have come
        // from the expansion. Channel 3 and aux 5 are likewise recognisable defaults that show
        // whether a cell kept or replaced its template's address.
        return "<COMPONENT DEF_ID=\"112000\" X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"40\" DEV_ID=\"0\" MOD_TYPE=\"3\" MOD_ID=\"0\""
               " MOD_DEF_NAME=\"GAIN___A\" PARAM_ID=\"" + juce::String (parameter) + "\" CHNL_ID=\"" + juce::String (channel)
               + "\" AUX_ID=\"" + juce::String (aux) + "\" " + attributes + "/>";
    }

    // A dial bound to one Corvindale parameter of instance 9 of module "Old".
    juce::String corvindaleDial (const juce::String& attributes)
    {
        // Instance 9 plays the part that channel 3 and aux 5 play in dial: if a cell still reads
        // 9, the expansion left the instance alone. The module name "Old" must likewise give way
        // to the bound module's name, or to an empty one.
        return "<COMPONENT DEF_ID=\"112000\" X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"40\" CORVINDALE=\"TRUE\" " + attributes
               + "><CORVINDALE_CONTROL INST=\"9\" MOD=\"Old\" HANDLE=\"gain\" OFFSET=\"0\" MN=\"AWGAIN_A\"/></COMPONENT>";
    }

    juce::String labelItem (const juce::String& dynamic, const juce::String& attributes)
    {
        return "<COMPONENT DEF_ID=\"112100\" X=\"0\" Y=\"0\" WIDTH=\"50\" HEIGHT=\"20\" LABEL_TEXT=\"x\" DYNAMIC_LABEL_TEXT=\"" + dynamic
               + "\" " + attributes + "/>";
    }

    // Gives null for an object that is no control and for a control whose first parameter is of
    // another kind. Most callers dereference the result directly, so they must only pass dials
    // built with own-DSP attributes.
    XDSPBernowParameterID* ownID (XBaseObject* object)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (object);
        return control != nullptr ? dynamic_cast<XDSPBernowParameterID*> (control->XgetFirstParameterID()) : nullptr;
    }

    XDSPCorvindaleParameterID* corvindaleID (XBaseObject* object)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (object);
        return control != nullptr ? dynamic_cast<XDSPCorvindaleParameterID*> (control->XgetFirstParameterID()) : nullptr;
    }

    // Collects the children of one type in page order, skipping the others, so an index into the
    // result is not an index into the page. The pointers are borrowed from the page, and another
    // expansion may remove the copies they point to; fetch the list again after each one.
    template <class T>
    std::vector<T*> childrenOf (XBaseContainer& page)
    {
        std::vector<T*> found;
        for (auto* child : page.XgetChildren())
            if (auto* t = dynamic_cast<T*> (child))
                found.push_back (t);
        return found;
    }

    // Positions come in child order, not sorted by place, so a comparison against them checks the
    // order of the copies as well as the layout.
    std::vector<std::pair<int, int>> positionsOf (XBaseContainer& page)
    {
        std::vector<std::pair<int, int>> positions;
        for (auto* item : childrenOf<XSizableComponent> (page))
            positions.emplace_back (item->XgetX(), item->XgetY());
        return positions;
    }

    class ExpandablePageTest : public testing::Test
    {
    protected:
        // The members are built in declaration order before this body runs, so the definitions are
        // in place by the time a test creates its first module.
        ExpandablePageTest() { log.clear(); }

        std::unique_ptr<XExpandableControlPanelContainer> pageOf (const juce::String& items)
        {
            auto page = made<XExpandableControlPanelContainer> (XExpandableControlPanelContainer::XOBJECT_ID);
            EXPECT_TRUE (load (*page, "<EXPANABLE_PANEL NAME=\"t\">" + items + "</EXPANABLE_PANEL>"));
            // Drops whatever loading the page logged, so that a test's later log checks see only
            // the lines of the expansion itself.
            log.clear();
            return page;
        }

        // Puts the counts first and lets the rest default, since few tests need active counts,
        // modules or names. The order differs from the method called: here the modules precede the
        // name lists, and the active counts n and m precede both. Here a, b and c are the inputs,
        // outputs and bands, and d is an offset added to the cell number. Without other arguments
        // the active counts are -1 and both name lists are null.
        bool expand (XExpandableControlPanelContainer& page, int a, int b, int c, int d = 0, int n = -1, int m = -1,
                     juce::Array<XCompilableComponent*> modules = {}, const juce::StringArray* in = nullptr,
                     const juce::StringArray* out = nullptr)
        {
            return page.XexpandMultiChannelControlElements (a, b, c, d, in, out, n, m, modules);
        }

        morixtest::fakes::ScopedDefinitions definitions { libraries() };
        LogCapture log { 1 };
    };
}

TEST_F (ExpandablePageTest, the_page_is_the_expandable_kind_and_loads_its_element_from_a_resource)
{
    auto page = made<XExpandableControlPanelContainer> (130021);
    ASSERT_NE (page, nullptr);
    EXPECT_FALSE (page->XacceptsObjectKind (-1));
    EXPECT_EQ (juce::String (page->XgetKind().element), "EXPANABLE_PANEL");
    EXPECT_TRUE (saved (*page).startsWith ("\n<EXPANABLE_PANEL"));

    // The two failures are told apart by their log lines. A resource that cannot be parsed gives a
    // message with a variable tail, so rfind at position 0 compares only its beginning. The second
    // name gets as far as the search for the panel's node, and that message is compared whole.
    EXPECT_FALSE (page->XloadContainerXMLFromResource ("Bernow_NoSuchModule_xml"));
    ASSERT_EQ (log.lines().size(), 1u);
    EXPECT_EQ (log.lines()[0].rfind (error ("XExpandableControlPanelContainer->XloadContainerXMLFromResource: Cannot Parse XML from "
                                            "resource:Bernow_NoSuchModule_xml *** Error : "), 0),
               0u);
    log.clear();
    EXPECT_FALSE (page->XloadContainerXMLFromResource ("CAN_S4.xml"));
    EXPECT_EQ (log.lines(), std::vector<std::string> {
                                error ("XExpandableControlPanelContainer->XloadContainerXMLFromResource: Node NOT found:CAN_S4.xml") });
}

// Zero counts must not be mistaken for "nothing changed" on a page that was never expanded: the
// first call still has to clean up, bind the module and fill in the label texts.
TEST_F (ExpandablePageTest, a_first_call_with_no_counts_still_removes_old_copies_and_binds_every_control)
{
    auto page = pageOf (dial ("PER_INPUT=\"TRUE\"") + dial ("") + labelItem ("Input #i", "PER_INPUT=\"TRUE\""));
    // A copy left in the page (as a saved page would not hold, but a page expanded by hand could).
    auto* stray = dynamic_cast<XControlBaseComponent*> (XBaseObject::XcreateObject (112000, nullptr));
    ASSERT_NE (stray, nullptr);
    // The flag alone marks the child as removable. The page holds two dials, a label and this
    // stray, so four children become three while the unflagged ones survive.
    stray->XsetExpandedCopy (true);
    page->XaddChild (stray);
    ASSERT_EQ (page->XgetNumChildren(), 4);

    Module module ("GAIN___A", 7);
    EXPECT_TRUE (expand (*page, 0, 0, 0, 0, -1, -1, { &module }));
    EXPECT_EQ (page->XgetNumChildren(), 3);
    // Both dials are checked, the one with PER_INPUT and the plain one, because binding does not
    // depend on an item being repeated.
    for (auto* control : childrenOf<XControlBaseComponent> (*page))
    {
        EXPECT_EQ (control->XgetBoundModule(), &module);
        EXPECT_EQ (control->XgetDataValueMode(), 0);
        EXPECT_EQ (ownID (control)->XgetModuleID(), 7);
        EXPECT_EQ (ownID (control)->XgetDevicePermID(), 5);
    }
    EXPECT_EQ (page->XgetLastInputCount(), 0);
    // With no inputs and no names the label still shows its first cell, numbered from 1 and not
    // from 0.
    EXPECT_EQ (childrenOf<XDrawingLabelComponent> (*page)[0]->XgetLabelText(), "Input 1");
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (ExpandablePageTest, a_second_call_with_the_same_counts_and_names_changes_nothing)
{
    auto page = pageOf (dial ("PER_INPUT=\"TRUE\""));
    const juce::StringArray names { "Left", "Right" };
    EXPECT_TRUE (expand (*page, 2, 2, 0, 0, -1, -1, {}, &names, nullptr));
    ASSERT_EQ (page->XgetNumChildren(), 2);
    const auto undoEntries = page->XgetUndoEntryCount();
    // Holding the address of the copy lets the test tell "left alone" from "removed and made
    // again", which a child count of 2 could not show.
    const auto* copy = page->XgetChildren()[1];

    // A separate array with equal text shows that names are compared by content, not by pointer.
    // The empty output list stands against the null one of the first call, and the two must count
    // as the same.
    const juce::StringArray sameNames { "Left", "Right" };
    const juce::StringArray noNames;
    EXPECT_TRUE (expand (*page, 2, 2, 0, 0, -1, -1, {}, &sameNames, &noNames));
    EXPECT_EQ (page->XgetNumChildren(), 2);
    EXPECT_EQ (page->XgetChildren()[1], copy);
    EXPECT_EQ (page->XgetUndoEntryCount(), undoEntries);

    // Other names: the copies are made again.
    const juce::StringArray otherNames { "Left", "Centre" };
    EXPECT_TRUE (expand (*page, 2, 2, 0, 0, -1, -1, {}, &otherNames, nullptr));
    EXPECT_EQ (page->XgetNumChildren(), 2);
    // The number of children is 2 either way, so the grown undo history is the sign that the
    // copies were replaced.
    EXPECT_GT (page->XgetUndoEntryCount(), undoEntries);
}

TEST_F (ExpandablePageTest, copies_are_flagged_numbered_on_add_undoable_and_laid_out_in_the_grid)
{
    auto page = pageOf (dial ("PER_OUTPUT=\"TRUE\" CHANNEL_DIRECTION=\"Horizontal\" MULTI_X_OFFSET=\"5\""));
    // No outputs: a PER_OUTPUT item repeats over the inputs.
    EXPECT_TRUE (expand (*page, 4, 0, 0));
    // Each step is the item's width plus MULTI_X_OFFSET, 60 + 5 = 65, which gives x = 10, 75, 140
    // and 205 while y stays at 20.
    EXPECT_EQ (positionsOf (*page), (std::vector<std::pair<int, int>> { { 10, 20 }, { 75, 20 }, { 140, 20 }, { 205, 20 } }));
    auto controls = childrenOf<XControlBaseComponent> (*page);
    ASSERT_EQ (controls.size(), 4u);
    EXPECT_FALSE (controls[0]->XisExpandedCopy());
    // A sorted set drops duplicates, so a size of 3 after the loop proves that the three copies
    // have distinct component ids.
    juce::SortedSet<int> ids;
    for (size_t i = 1; i < controls.size(); ++i)
    {
        EXPECT_TRUE (controls[i]->XisExpandedCopy());
        EXPECT_NE (controls[i]->XgetComponentID(), 0);
        ids.add (controls[i]->XgetComponentID());
        EXPECT_EQ ((int) ownID (controls[i])->XgetChannelID(), (int) i);   // channel r K + k + d
    }
    EXPECT_EQ (ids.size(), 3);
    // The canvas ends 10 past the far edge of the last item: 205 + 60 + 10 = 275 wide and 20 + 40
    // + 10 = 70 high.
    EXPECT_EQ (page->XgetContainerWidth(), 205 + 60 + 10);
    EXPECT_EQ (page->XgetContainerHeight(), 20 + 40 + 10);

    // Each add is a step of the undo buffer, which takes the copies away again.
    for (int undo = 3; undo > 0; --undo)
    {
        // One undo removes one copy, so the count goes from 4 to 3, 2 and then 1, where just the
        // template item is left.
        page->XperformUndoAction();
        EXPECT_EQ (page->XgetNumChildren(), undo);
    }

    // "Vertical" turns a per-output row into a column.
    auto column = pageOf (dial ("PER_OUTPUT=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\" MULTI_Y_OFFSET=\"2\""));
    EXPECT_TRUE (expand (*column, 0, 3, 0));
    // Here the step is the height plus MULTI_Y_OFFSET, 40 + 2 = 42, which gives y = 20, 62 and
    // 104.
    EXPECT_EQ (positionsOf (*column), (std::vector<std::pair<int, int>> { { 10, 20 }, { 10, 62 }, { 10, 104 } }));
}

TEST_F (ExpandablePageTest, the_canvas_follows_the_items_also_when_it_shrinks)
{
    auto page = pageOf (dial ("PER_INPUT=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\""));
    EXPECT_TRUE (expand (*page, 8, 0, 0));
    EXPECT_EQ (page->XgetContainerHeight(), 20 + 8 * 40 + 10);
    EXPECT_EQ (page->XgetContainerWidth(), 80);
    // The page is expanded a second time without being reloaded, so the old copies must go before
    // the canvas is measured. The height then falls from 350 to 110 instead of keeping the larger
    // size.
    EXPECT_TRUE (expand (*page, 2, 0, 0));
    EXPECT_EQ (page->XgetNumChildren(), 2);
    EXPECT_EQ (page->XgetContainerHeight(), 20 + 2 * 40 + 10);
}

// The maximum is the count less one plus DYN_MAX_OFFSET, held within the definition's range. Six
// bands with an offset of -1 give 6 - 1 - 1 = 4, and eight outputs with an offset of 1 give 8, or
// 3 where the parameter is Mode. When both flags are set the inputs are used if there are some,
// otherwise the outputs. With only the output flag and no outputs the maximum stays unset, even
// though there are four inputs.
TEST_F (ExpandablePageTest, a_dynamic_maximum_follows_the_count_within_the_definitions_range)
{
    const struct
    {
        const char* flags;
        int parameter;
        int a, b, c;
        int maximum;
    } cases[] = {
        { "DYN_OUTPUT_MAX=\"TRUE\" DYN_MAX_OFFSET=\"1\"", 1, 0, 8, 0, 8 },
        { "DYN_OUTPUT_MAX=\"TRUE\" DYN_MAX_OFFSET=\"1\"", 2, 0, 8, 0, 3 },           // Mode stops at 3
        { "DYN_OUTPUT_MAX=\"TRUE\" DYN_INPUT_MAX=\"TRUE\"", 1, 5, 8, 0, 4 },        // the inputs decide first
        { "DYN_OUTPUT_MAX=\"TRUE\" DYN_INPUT_MAX=\"TRUE\"", 1, 0, 8, 0, 7 },
        { "DYN_FREQ_MAX=\"TRUE\" DYN_MAX_OFFSET=\"-1\"", 1, 2, 2, 6, 4 },
        { "DYN_OUTPUT_MAX=\"TRUE\"", 1, 4, 0, 0, XControlBaseComponent::XUNSET_MAX },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.flags) + " parameter " + juce::String (c.parameter));
        auto page = pageOf (dial (juce::String (c.flags) + " PER_INPUT=\"TRUE\"", c.parameter));
        EXPECT_TRUE (expand (*page, c.a, c.b, c.c));
        for (auto* control : childrenOf<XControlBaseComponent> (*page))
            EXPECT_EQ (control->XgetMax(), c.maximum);
    }

    // The labels flag makes the item's dynamic names the channel names.
    auto page = pageOf (dial ("DYN_OUTPUT_MAX=\"TRUE\" DYN_OUTPUT_LABEL=\"TRUE\" PER_INPUT=\"TRUE\""));
    // There are as many names as outputs, and the whole list is expected on the template dial and
    // on its copy alike, not one name per cell.
    const juce::StringArray outputs { "Zone A", "Zone B" };
    EXPECT_TRUE (expand (*page, 2, 2, 0, 0, -1, -1, {}, nullptr, &outputs));
    for (auto* control : childrenOf<XControlBaseComponent> (*page))
    {
        EXPECT_TRUE (control->XhasDynamicDisplayNames());
        EXPECT_EQ (control->XgetDynamicDisplayNames(), outputs);
    }
}

// With four inputs of which two are active, cells 2 and 3 are disabled. An active count of 0
// disables nothing, so it does not mean that all channels are inactive. The rule is skipped for a
// module of DSP type 1, whose cells keep what the template had.
TEST_F (ExpandablePageTest, channels_past_the_active_counts_are_disabled_online)
{
    const struct
    {
        int a, n, dspType;
        std::vector<bool> disabled;
    } cases[] = {
        { 4, 2, 0, { false, false, true, true } },
        { 4, 4, 0, { false, false, false, false } },
        { 4, 0, 0, { false, false, false, false } },
        { 4, 2, 1, { false, false, false, false } },   // another DSP type keeps the template's setting
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.a) + "/" + juce::String (c.n) + " type " + juce::String (c.dspType));
        auto page = pageOf (dial ("PER_INPUT=\"TRUE\""));
        Module module ("GAIN___A", 7, c.dspType);
        EXPECT_TRUE (expand (*page, c.a, 0, 0, 0, c.n, -1, { &module }));
        std::vector<bool> disabled;
        for (auto* control : childrenOf<XControlBaseComponent> (*page))
            disabled.push_back (control->XisOnlineDisable());
        EXPECT_EQ (disabled, c.disabled);
    }

    // A single item: disabled when the outputs differ from the active ones
    // and its channel is one of those past them.
    const struct
    {
        // Channel 3 of 4 outputs with 2 active is disabled, and channel 1 is not. Channel 255
        // stays enabled although it is above the active count, so a plain "channel >= m" test
        // would not be enough. Equal counts, or an active count of 0, disable nothing.
        int channel, b, m;
        bool disabled;
    } single[] = { { 3, 4, 2, true }, { 1, 4, 2, false }, { 255, 4, 2, false }, { 3, 2, 2, false }, { 3, 4, 0, false } };
    for (const auto& s : single)
    {
        SCOPED_TRACE ("channel " + juce::String (s.channel) + " b " + juce::String (s.b) + " m " + juce::String (s.m));
        auto page = pageOf (dial ("", 1, s.channel));
        EXPECT_TRUE (expand (*page, 0, s.b, 0, 0, -1, s.m));
        EXPECT_EQ (childrenOf<XControlBaseComponent> (*page)[0]->XisOnlineDisable(), s.disabled);
    }
}

// Without USE_AUX the running cell number plus d goes to the channel and the instance, and aux
// keeps its 5. With USE_AUX the row and column are split between channel and aux. For two inputs
// and three bands, cell 5 is row 1, column 2, which gives channel 1, aux 2 and instance 1. With
// outputs only, the column goes to aux, while channel 3 and instance 9 stay as they were.
TEST_F (ExpandablePageTest, each_cell_takes_its_channel_aux_and_instance_by_the_mode)
{
    // Templates: channel 3, aux 5, Corvindale instance 9.
    const struct
    {
        const char* mode;
        const char* flags;
        // An offset of 300 shows the different widths: the channel keeps the low 8 bits, 300 - 256
        // = 44, while the instance holds the full 300. That row has a single cell, so it also
        // shows that the template item itself is readdressed.
        int a, b, c, d;
        int cell;   // r K + k, in child order
        int channel, aux, instance;
    } cases[] = {
        { "aux-mode off", "PER_INPUT=\"TRUE\" PER_OUTPUT=\"TRUE\"", 2, 4, 0, 8, 6, 14, 5, 14 },
        { "aux-mode off, past 255", "PER_INPUT=\"TRUE\"", 1, 0, 0, 300, 0, 44, 5, 300 },
        { "per input", "PER_INPUT=\"TRUE\" PER_FREQUENCY=\"TRUE\" USE_AUX=\"TRUE\"", 2, 0, 3, 0, 5, 1, 2, 1 },
        { "per output and band", "PER_OUTPUT=\"TRUE\" PER_FREQUENCY=\"TRUE\" USE_AUX=\"TRUE\"", 0, 3, 2, 0, 2, 0, 2, 0 },
        { "per output only", "PER_OUTPUT=\"TRUE\" USE_AUX=\"TRUE\"", 0, 3, 0, 0, 2, 3, 2, 9 },
        { "per band only", "PER_FREQUENCY=\"TRUE\" USE_AUX=\"TRUE\"", 0, 0, 4, 0, 3, 3, 3, 3 },
        { "only per card", "PER_CARD=\"TRUE\" USE_AUX=\"TRUE\"", 1, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        auto own = pageOf (dial (c.flags));
        EXPECT_TRUE (expand (*own, c.a, c.b, c.c, c.d));
        const auto controls = childrenOf<XControlBaseComponent> (*own);
        ASSERT_LT ((size_t) c.cell, controls.size());
        EXPECT_EQ ((int) ownID (controls[(size_t) c.cell])->XgetChannelID(), c.channel);
        EXPECT_EQ ((int) ownID (controls[(size_t) c.cell])->XgetAuxID(), c.aux);
        // The control must be findable under its new address. If the keys were not renewed after
        // the channel and aux changed, this lookup would fail although the two checks above pass.
        EXPECT_TRUE (controls[(size_t) c.cell]->XhasParameterKey (XControlBaseComponent::XgetParameterKey (ownID (controls[(size_t) c.cell]))));

        // The same flags and counts run on the other kind of binding, where the cell number ends
        // up in the instance.
        auto corvindale = pageOf (corvindaleDial (c.flags));
        EXPECT_TRUE (expand (*corvindale, c.a, c.b, c.c, c.d));
        const auto cells = childrenOf<XControlBaseComponent> (*corvindale);
        ASSERT_LT ((size_t) c.cell, cells.size());
        EXPECT_EQ (corvindaleID (cells[(size_t) c.cell])->XgetInstance(), c.instance);
        EXPECT_TRUE (log.lines().empty()) << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST_F (ExpandablePageTest, labels_read_the_channel_names_and_graphs_the_band_count)
{
    auto page = pageOf (labelItem ("Output #o", "PER_OUTPUT=\"TRUE\"") + labelItem ("Input #i", "PER_INPUT=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\"")
                        + "<COMPONENT DEF_ID=\"112010\" X=\"300\" Y=\"300\" WIDTH=\"200\" HEIGHT=\"100\"><GRAPH_CONTROL GRAPH_TYPE=\"0\""
                          " GRAPH_MODULE_ID=\"4\" GRAPH_MODULE_DEF_NAME=\"PEQ____0\" GRAPH_NUM_BAND=\"2\"/></COMPONENT>");
    const juce::StringArray outputs { "Left", "Right", "Sub" };
    // Only output names are passed, so the input label falls back to its number. The five bands
    // also differ from the graph's own GRAPH_NUM_BAND of 2, which makes the replacement visible.
    EXPECT_TRUE (expand (*page, 2, 3, 5, 0, -1, -1, {}, nullptr, &outputs));
    std::vector<juce::String> texts;
    for (auto* label : childrenOf<XDrawingLabelComponent> (*page))
        texts.push_back (label->XgetLabelText());
    // Template items first, then the copies of each in turn.
    EXPECT_EQ (texts, (std::vector<juce::String> { "Left", "Input 1", "Right", "Sub", "Input 2" }));

    auto graphs = childrenOf<XControlGraphComponent> (*page);
    ASSERT_EQ (graphs.size(), 1u);
    EXPECT_EQ (graphs[0]->XgetBandCount (0), 5);
}

TEST_F (ExpandablePageTest, controls_take_their_module_numbers_and_corvindale_names)
{
    Module gain ("GAIN___A", 7);
    gain.XsetName ("Stage Gain");
    Module other ("OTHER__A", 9, 1);

    // One module: every control takes it, and its name.
    auto single = pageOf (dial ("") + corvindaleDial (""));
    EXPECT_TRUE (expand (*single, 0, 0, 0, 0, -1, -1, { &gain }));
    auto controls = childrenOf<XControlBaseComponent> (*single);
    EXPECT_EQ (ownID (controls[0])->XgetModuleID(), 7);
    EXPECT_EQ (ownID (controls[0])->XgetDevicePermID(), 5);
    EXPECT_EQ (corvindaleID (controls[1])->XgetModule(), "Stage Gain");

    // Several: the module whose definition the control names; no module name.
    auto several = pageOf (dial ("") + dial ("").replace ("GAIN___A", "OTHER__A") + dial ("").replace ("GAIN___A", "NONE___A")
                           + corvindaleDial (""));
    // The module of the second dial comes first in the list, so a match by position instead of by
    // definition name would give the wrong numbers. The third dial names a definition that neither
    // module has, and it stays unbound with module number 0. With more than one module the
    // Corvindale name is cleared, so "Old" does not remain.
    EXPECT_TRUE (expand (*several, 0, 0, 0, 0, -1, -1, { &other, &gain }));
    controls = childrenOf<XControlBaseComponent> (*several);
    EXPECT_EQ (ownID (controls[0])->XgetModuleID(), 7);
    EXPECT_EQ (ownID (controls[0])->XgetDSPType(), 0);
    EXPECT_EQ (ownID (controls[1])->XgetModuleID(), 9);
    EXPECT_EQ (ownID (controls[1])->XgetDSPType(), 1);
    EXPECT_EQ (ownID (controls[2])->XgetModuleID(), 0);
    EXPECT_EQ (controls[2]->XgetBoundModule(), nullptr);
    EXPECT_EQ (corvindaleID (controls[3])->XgetModule(), "");
}

// Two DSP_CONTROL children give the item two parameters, which cannot be readdressed per cell. The
// call still returns true, and the message appears for all three cells, the template's own
// included, so it is three lines and not two.
TEST_F (ExpandablePageTest, a_control_of_two_parameters_stays_single_and_logs_per_cell)
{
    auto page = pageOf ("<COMPONENT DEF_ID=\"112000\" X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"40\" PER_INPUT=\"TRUE\">"
                        "<DSP_CONTROL MN=\"GAIN___A\" MT=\"3\" C=\"0\" A=\"0\" P=\"1\"/><DSP_CONTROL MN=\"GAIN___A\" MT=\"3\" C=\"0\" A=\"0\" P=\"2\"/>"
                        "</COMPONENT>");
    EXPECT_TRUE (expand (*page, 3, 0, 0));
    EXPECT_EQ (page->XgetNumChildren(), 1);
    const auto line = error ("XExpandableControlPanelContainer->XexpandMultiChannelControlElements: Cannot expand object with more than 1 DSP "
                             "parameters");
    EXPECT_EQ (log.lines(), (std::vector<std::string> { line, line, line }));
    EXPECT_EQ (positionsOf (*page), (std::vector<std::pair<int, int>> { { 10, 20 } }));
}

TEST_F (ExpandablePageTest, a_copy_that_cannot_be_made_leaves_its_cell_empty)
{
    // The page is loaded before the registration is replaced, so its template dial is a real
    // control and only the copying meets the wrong class. Of three cells the first is the
    // template, so two copies fail and two lines are logged. The label after the dial still
    // reaches three items, which shows that a failed copy does not end the expansion.
    auto page = pageOf (dial ("PER_INPUT=\"TRUE\"") + labelItem ("Input #i", "PER_INPUT=\"TRUE\""));
    {
        // The dial's type id now makes an object that is no page item.
        auto registration = morixtest::fakes::ScopedClassRegistration::of<XBaseObject> (XClassKey::XControlDialComponent);
        EXPECT_TRUE (expand (*page, 3, 0, 0));
    }
    const auto line = error ("XExpandableControlPanelContainer->XexpandMultiChannelControlElements: Error creating object, skipping this object");
    EXPECT_EQ (log.lines(), (std::vector<std::string> { line, line }));
    EXPECT_EQ (childrenOf<XControlBaseComponent> (*page).size(), 1u);
    EXPECT_EQ (childrenOf<XDrawingLabelComponent> (*page).size(), 3u);
}

TEST_F (ExpandablePageTest, the_matrix_mixer_template_reads_as_inputs_down_and_outputs_across)
{
    auto page = made<XExpandableControlPanelContainer> (130021);
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("Bernow_MatrixM0_xml"));
    const juce::StringArray inputs { "Mic", "Line", "Aux" };
    const juce::StringArray outputs { "Main", "Booth" };
    EXPECT_TRUE (page->XexpandMultiChannelControlElements (3, 2, 0, 0, &inputs, &outputs, -1, -1, {}));

    std::vector<juce::String> labels;
    // Labels without a dynamic text are fixed captions of the template and are left out. The rest
    // follow child order: the output and input templates first, then the one output copy, then the
    // two input copies.
    for (auto* label : childrenOf<XDrawingLabelComponent> (*page))
        if (label->XgetDynamicLabelText().isNotEmpty())
            labels.push_back (label->XgetLabelText());
    EXPECT_EQ (labels, (std::vector<juce::String> { "Main", "Mic", "Booth", "Line", "Aux" }));

    // Cross-points: channel r, aux k, inputs down and outputs across.
    std::map<int, std::pair<int, int>> gainCells;   // (channel, aux) by position
    int outputGains = 0;
    for (auto* control : childrenOf<XControlBaseComponent> (*page))
    {
        auto* id = ownID (control);
        ASSERT_NE (id, nullptr);
        // The key is x * 10000 + y, so the map sorts by column first and by row within a column,
        // as long as y stays below 10000. Two controls at the same place would share a key, and
        // the size check of 3 * 2 = 6 would then fail.
        if (id->XgetParameterNumber() == 4)
            gainCells[control->XgetX() * 10000 + control->XgetY()] = { id->XgetChannelID(), id->XgetAuxID() };
        if (id->XgetParameterNumber() == 2)
        {
            EXPECT_EQ ((int) id->XgetChannelID(), 0);
            // The counter serves as the expected aux number and as the tally: the first such
            // control must have aux 0 and the next aux 1, in child order.
            EXPECT_EQ ((int) id->XgetAuxID(), outputGains++);
        }
    }
    ASSERT_EQ (gainCells.size(), 6u);
    EXPECT_EQ (outputGains, 2);
    std::vector<std::pair<int, int>> inOrder;   // by column, then row
    for (const auto& [position, address] : gainCells)
        inOrder.push_back (address);
    // The channel changes down a column and the aux stays fixed, so inputs are the rows and
    // outputs are the columns. Swapping the two would give 0,0 then 0,1 at the start.
    EXPECT_EQ (inOrder, (std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } }));
    EXPECT_TRUE (log.lines().empty());
}
