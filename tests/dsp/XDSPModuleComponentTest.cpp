// The DSP module component: band count, validity, XML, the 3rd-party list
// on the module, IO buffers by point type, band-count rows and listeners.
#include "DSPTestSupport.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSPComponentEditingAttributes.h"
#include "model/CompileTestSupport.h"
#include "records/XPropertyList.h"
#include "records/XUniqueName.h"
#include <gtest/gtest.h>

namespace dspmodulecomponenttest
{

using namespace dsptest;

namespace
{
    // Shared by Eq and Gain, so each has a single parameter. With the CHANNEL_AUX policy its
    // values multiply by channel and band, and the band-count test at the end depends on this: 2
    // channels x 6 bands x 1 parameter = 12 values.
    const std::string gainParameters =
        "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"3\" DUPLICATE_POLICY=\"CHANNEL_AUX\"/>";

    // The definitions differ so that each one isolates a case. Eq has the multi-frequency flag and
    // a frequency list, NoBands has the flag without a list, and Plain has a list without the
    // flag. Ids 65, 66 and 125 show their band count under property rows other than Eq's. Changing
    // a FRQ_ attribute here changes the counts expected in several tests.
    std::vector<std::string> library()
    {
        return {
            definition (5, "Eq", "IS_MULTI_FREQUENCY=\"TRUE\"", "<DSP_FREQUENCY FRQ_3=\"TRUE\" FRQ_6=\"TRUE\"/>" + gainParameters),
            definition (6, "NoBands", "IS_MULTI_FREQUENCY=\"TRUE\""),
            definition (7, "Plain", "", "<DSP_FREQUENCY FRQ_2=\"TRUE\"/>"),
            definition (8, "Gain", "", "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\" OUT_1=\"TRUE\"/>" + gainParameters),
            definition (65, "Fir", "IS_MULTI_FREQUENCY=\"TRUE\"", "<DSP_FREQUENCY FRQ_1=\"TRUE\" FRQ_2=\"TRUE\"/>"),
            definition (66, "CustomFir", "IS_MULTI_FREQUENCY=\"TRUE\"", "<DSP_FREQUENCY FRQ_1=\"TRUE\"/>"),
            definition (125, "Room", "IS_MULTI_FREQUENCY=\"TRUE\"", "<DSP_FREQUENCY FRQ_2=\"TRUE\" FRQ_4=\"TRUE\"/>"),
        };
    }

    // The library is not passed to makeModule, so the definitions have to be in place before a
    // module is made. The member order ensures this: definitions is constructed before document
    // and destroyed after it.
    struct ModuleFixture : ::testing::Test
    {
        Library definitions { library() };
        TestContainer document;
    };

    // Records what a module tells its listeners, into one shared list.
    class Listener : public XModuleComponentListener
    {
    public:
        // The log is held by reference and has to outlive the listener. Listeners that share one
        // vector append in the order they are called, so a test can compare the order between
        // listeners as well as the calls themselves.
        Listener (std::string n, std::vector<std::string>& log) : name (std::move (n)), calls (log) {}
        // Value updates are left out of the log, so the expected lists hold layout and resource
        // calls alone.
        void XcurrentValueUpdatedHandler (int, bool) override {}
        void XmoduleLayoutChangedHandler (int count) override { calls.push_back (name + " layout " + std::to_string (count)); }
        void XmoduleResourceChangedHandler (XBaseObject*) override { calls.push_back (name + " resources"); }
        std::string name;
        std::vector<std::string>& calls;
    };
}

TEST_F (ModuleFixture, FactoryMakesTheThreeClasses)
{
    // Six different ids have to give a component of the one compilable class, so the cast is what
    // is tested, and the id is printed to show which one failed.
    for (int id : { 1, 5, 65, 125, 137, 65518 })
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, &document));
        EXPECT_NE (dynamic_cast<XDSPCompilableComponent*> (made.get()), nullptr) << id;
    }
    // The list and the editing attributes are created without a parent, unlike the components
    // above.
    std::unique_ptr<XBaseObject> list (XBaseObject::XcreateObject (230003, nullptr));
    EXPECT_NE (dynamic_cast<XDSP3rdPartyControlList*> (list.get()), nullptr);
    std::unique_ptr<XBaseObject> attributes (XBaseObject::XcreateObject (231002, nullptr));
    EXPECT_NE (dynamic_cast<XDSPComponentEditingAttributes*> (attributes.get()), nullptr);

    auto module = makeModule (document, 8, 1);
    ASSERT_NE (module, nullptr);
    EXPECT_TRUE (module->XisDSPModuleComponent());
    EXPECT_EQ (module->XgetModuleKind(), XDSPModuleTraits::XModuleKind::XDSP_MODULE);
    // The first call supplies the attributes object and the second has to return the same pointer,
    // so callers share one object per module.
    auto* made = module->XgetEditingAttributes();
    EXPECT_NE (dynamic_cast<XDSPComponentEditingAttributes*> (made), nullptr);
    EXPECT_EQ (module->XgetEditingAttributes(), made);
    EXPECT_EQ (module->XgetModuleDefinitionName(), "Gain");
    EXPECT_EQ (module->XgetProcessorType (4), 2);
    EXPECT_EQ (module->XgetProcessorType (3), 0);
    // No channel counts were passed to makeModule here, and both active counts then read -1, which
    // is distinct from a real count of 0.
    EXPECT_EQ (module->XgetActiveOutputCount(), -1);
    EXPECT_EQ (module->XgetActiveInputCount(), -1);
    EXPECT_EQ (module->XgetCardSlotOffset(), 0);
}

TEST_F (ModuleFixture, BandCountFromTheFirstFrequencyOfAMultiFrequencyDefinition)
{
    // Eq marks FRQ_3 and FRQ_6 and starts with the first, 3. Id 6 has the flag but no frequencies
    // and id 7 has a frequency but no flag, so both give 0. Id 125 marks 2 and 4 and starts with
    // 2.
    const struct { int id; int bands; } rows[] = { { 5, 3 }, { 6, 0 }, { 7, 0 }, { 125, 2 } };
    for (const auto& row : rows)
    {
        auto module = makeModule (document, row.id, 1);
        ASSERT_NE (module, nullptr);
        EXPECT_EQ (module->XgetBandCount(), row.bands) << row.id;
        // The aux count follows the band count, including the rows where it is 0.
        EXPECT_EQ (module->XgetAuxCount(), row.bands) << row.id;
    }
}

TEST_F (ModuleFixture, InvalidIsWrittenOnlyForAnInvalidModule)
{
    auto module = makeModule (document, 8, 1);
    ASSERT_NE (module, nullptr);
    EXPECT_FALSE (saved (*module).contains ("INVALID"));
    // Gain in the fixture's library excludes no rate, so rate 2 passes here. The same rate is
    // refused further down under the second definition.
    EXPECT_TRUE (module->XcheckSamplingRate (2));
    EXPECT_TRUE (module->XisValid());

    // While this second library is alive, modules made for id 8 use its definition. It stays in
    // scope to the end of the test, so the modules loaded in the last loop are built on it too.
    Library excluding ({ definition (8, "Gain", "EXCLUDED_SAMPLING_RATE=\"2\" SUPPORTED_PROCESSOR=\"(A)\"") });
    auto limited = makeModule (document, 8, 1);
    ASSERT_NE (limited, nullptr);
    // Rate 1 is not in the excluded list and A is in the supported list, so both checks pass and
    // the module stays valid.
    EXPECT_TRUE (limited->XcheckSamplingRate (1));
    EXPECT_TRUE (limited->XcheckProcessor ("A"));
    EXPECT_TRUE (limited->XisValid());
    // A failed check does more than return false: it also clears the module's valid flag.
    EXPECT_FALSE (limited->XcheckProcessor ("B"));
    EXPECT_FALSE (limited->XisValid());
    // The flag is set again so that the refusal of rate 2 is seen by itself and not as a leftover
    // of the processor check.
    limited->XsetValid (true);
    EXPECT_FALSE (limited->XcheckSamplingRate (2));
    EXPECT_FALSE (limited->XisModuleValid());
    const auto text = saved (*limited);
    // NUM_FRQ is 0 because Gain has no bands. The match also fixes the place of INVALID between
    // NUM_FRQ and CORE.
    EXPECT_TRUE (text.contains (" NUM_FRQ=\"0\" INVALID=\"TRUE\" CORE=")) << text;

    // The flag is compared by exact text: upper-case TRUE makes the module invalid, while
    // lower-case true, FALSE and a missing attribute leave it valid.
    for (const auto& [attributes, valid] : std::vector<std::pair<juce::String, bool>> {
             { "", true }, { " INVALID=\"TRUE\"", false }, { " INVALID=\"true\"", true }, { " INVALID=\"FALSE\"", true } })
    {
        auto read = makeModule (document, 8, 1);
        ASSERT_TRUE (read->XloadXML (*element ("<COMPONENT DEF_ID=\"8\"" + attributes + "/>")));
        EXPECT_EQ (read->XisValid(), valid) << attributes;
    }
}

TEST_F (ModuleFixture, ComponentElementByteForByte)
{
    auto module = makeModule (document, 5, 1, -1, -1, 9);
    ASSERT_NE (module, nullptr);
    module->XsetName ("EQ 1");
    module->XcreateThirdPartyList();
    XUniqueName names;
    int count = 0;
    // Each byte of the control number becomes one attribute: 0x03010001 is written as MT=3, C=1,
    // A=0, P=1. The ampersand in the name makes the escaping visible in the XML and, after
    // reading, its reversal.
    ASSERT_TRUE (module->XaddThirdPartyControl (0x03010001, "Band & Gain", names, count));
    // A stored value in preset 4 gives the full form something to write that the brief form has to
    // leave out.
    module->XsetPresetValue (4, 3, 0, 1, 1, 7);

    const juce::String head = "\n<COMPONENT DEF_ID=\"5\"";
    // The expected tail runs through the closing COMPONENT tag, so an endsWith check also proves
    // that nothing is written after the list.
    const juce::String list = "\n<DSP_3RDPARTY_LIST DEF_ID=\"230003\" MAX_CONFIG=\"1000\">"
                              "\n<DSP_3RD_PARTY MT=\"3\" C=\"1\" A=\"0\" P=\"1\" N=\"Band &amp; Gain\"></DSP_3RD_PARTY>"
                              "\n</DSP_3RDPARTY_LIST>\n</COMPONENT>";
    // The flag selects whether presets are written. Both texts come from the same unchanged
    // module, so they can be compared piece by piece.
    const auto brief = saved (*module, false);
    const auto full = saved (*module, true);
    EXPECT_TRUE (brief.startsWith (head)) << brief;
    EXPECT_TRUE (brief.contains (" DSP_TYPE=\"1\" NUM_FRQ=\"3\" CORE=\"0\" MIPS=\"0\" Memory=\" 0 0 0 0 0 0 0\">"))
        << brief;
    EXPECT_TRUE (brief.endsWith (list)) << brief;
    EXPECT_FALSE (brief.contains ("<PRESET"));
    // With presets: the current values and the slots come before the list.
    EXPECT_TRUE (full.endsWith (list)) << full;
    EXPECT_LT (full.indexOf ("<PRESET DEF_ID=\"230000\" ID=\"4\">"), full.indexOf ("<DSP_3RDPARTY_LIST"));
    // Everything before the list in the brief text has to open the full text unchanged. Presets
    // are therefore inserted between that part and the list and do not alter the attributes.
    EXPECT_EQ (full.substring (0, brief.length() - list.length()), brief.substring (0, brief.length() - list.length()));

    // Read into a fresh module and written again: the same bytes.
    auto read = makeModule (document, 5, 0);
    ASSERT_NE (read, nullptr);
    ASSERT_TRUE (read->XloadXML (*element (full)));
    // The reading module was made with family 0, while the text carries DSP_TYPE 1 and a limit of
    // 1000. Equal bytes therefore show that loading replaces these values instead of keeping those
    // the module was made with.
    EXPECT_EQ (saved (*read, true), full);
    EXPECT_EQ (read->XgetBandCount(), 3);
    juce::String name;
    EXPECT_TRUE (read->XgetThirdPartyControlName (0x03010001, name));
    EXPECT_EQ (name, "Band & Gain");

    // Without a list there is no list element.
    module->XdeleteThirdPartyList();
    EXPECT_TRUE (saved (*module, false).endsWith ("\">\n</COMPONENT>")) << saved (*module, false);
}

TEST_F (ModuleFixture, OnlyTheFirstListIsReadAndABadListFailsTheLoad)
{
    LogCapture log (1);
    auto module = makeModule (document, 8, 1);
    ASSERT_NE (module, nullptr);
    // The two lists hold different points and only the first names a limit, so the checks below
    // can tell which list was taken.
    ASSERT_TRUE (module->XloadXML (*element (
        "<COMPONENT DEF_ID=\"8\" DSP_TYPE=\"0\">"
        "<DSP_3RDPARTY_LIST MAX_CONFIG=\"7\"><DSP_3RD_PARTY MT=\"1\" C=\"0\" A=\"0\" P=\"1\" N=\"first\"/></DSP_3RDPARTY_LIST>"
        "<DSP_3RDPARTY_LIST><DSP_3RD_PARTY MT=\"1\" C=\"0\" A=\"0\" P=\"2\" N=\"second\"/></DSP_3RDPARTY_LIST></COMPONENT>")));
    ASSERT_NE (module->XgetThirdPartyList(), nullptr);
    EXPECT_EQ (module->XgetThirdPartyList()->XgetMaxConfig(), 7);
    EXPECT_TRUE (module->XhasThirdPartyControl (0x01000001));
    EXPECT_FALSE (module->XhasThirdPartyControl (0x01000002));
    // Skipping the second list is silent; it is not treated as a load error.
    EXPECT_TRUE (errorsOf (log).empty());

    auto bad = makeModule (document, 8, 1);
    ASSERT_NE (bad, nullptr);
    // Both entries have MT 1 and P 1 and leave out C and A, so they stand for the same control and
    // the second one cannot be added.
    EXPECT_FALSE (bad->XloadXML (*element (
        "<COMPONENT DEF_ID=\"8\"><DSP_3RDPARTY_LIST><DSP_3RD_PARTY MT=\"1\" P=\"1\" N=\"a\"/>"
        "<DSP_3RD_PARTY MT=\"1\" P=\"1\" N=\"b\"/></DSP_3RDPARTY_LIST></COMPONENT>")));
    // A failed load leaves no half-filled list behind, although the first entry was acceptable.
    EXPECT_EQ (bad->XgetThirdPartyList(), nullptr);
    // The list reports the entry it refused first, then the module reports that its load failed.
    // The order reflects the nesting of the calls.
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSP3rdPartyControlList::xaddConfig: Error adding 3rd party config to list"),
                                   error ("XDSPModuleComponent->XloadXML: Error loading 3rd Party Config data!") }));
}

TEST_F (ModuleFixture, ListLimitByFamilyAndTheModuleOperations)
{
    auto older = makeModule (document, 8, 0);
    ASSERT_NE (older, nullptr);
    auto current = makeModule (document, 8, 1);
    ASSERT_NE (current, nullptr);
    // The third makeModule argument sets the family: 0 limits the list to 100 entries and 1 to
    // 1000.
    EXPECT_EQ (older->XcreateThirdPartyList()->XgetMaxConfig(), 100);
    EXPECT_EQ (current->XcreateThirdPartyList()->XgetMaxConfig(), 1000);

    auto module = makeModule (document, 8, 0);
    ASSERT_NE (module, nullptr);
    XUniqueName names;
    int count = 0;
    // The non-empty start value shows that a failed lookup clears the caller's string and does not
    // leave old text in it.
    juce::String name = "stale";
    EXPECT_FALSE (module->XgetThirdPartyControlName (1, name));
    EXPECT_TRUE (name.isEmpty());
    EXPECT_FALSE (module->XremoveThirdPartyControl (-1, names, count));   // no list

    module->XsetModified (false);
    // There is no list yet, so adding creates it on demand, with the family's limit of 100, and
    // marks the module as modified.
    ASSERT_TRUE (module->XaddThirdPartyControl (0x03000001, "A", names, count));
    EXPECT_TRUE (module->XisModified());
    EXPECT_EQ (module->XgetThirdPartyList()->XgetMaxConfig(), 100);
    ASSERT_TRUE (module->XaddThirdPartyControl (0x03000002, "B", names, count));
    // The control number is new but the name A is already taken in the shared name set. The
    // refusal leaves the count at 2.
    EXPECT_FALSE (module->XaddThirdPartyControl (0x03000003, "A", names, count));
    EXPECT_EQ (count, 2);

    // An empty name set shows that the module can register the names from its own list,
    // independently of the set used while adding.
    XUniqueName registered;
    module->XregisterThirdPartyNames (registered);
    EXPECT_TRUE (registered.XhasName ("A") && registered.XhasName ("B"));

    juce::Array<XDSP3rdPartyEntry*> collected;
    // The counter is raised before it is used, so a start of 10 numbers the first entry 11.
    int counter = 10;
    module->XsetName ("Mod");
    module->XcollectThirdPartyControls (collected, counter, 4, "Dev");
    ASSERT_EQ (collected.size(), 2);
    EXPECT_EQ (collected[0]->number, 11);
    EXPECT_EQ (collected[0]->moduleName, "Mod");
    // The entry carries one more than the index passed in: 4 becomes 5.
    EXPECT_EQ ((int) collected[0]->moduleObjectId, 5);

    // The flag is cleared so that the removal itself has to set it again.
    module->XsetModified (false);
    EXPECT_TRUE (module->XremoveThirdPartyControl (0x03000002, names, count));
    EXPECT_TRUE (module->XisModified());
    EXPECT_FALSE (module->XremoveThirdPartyControl (0x03000002, names, count));
    // The number -1 removes all remaining controls, here just A. The count drops to 0 and the name
    // becomes free again.
    EXPECT_TRUE (module->XremoveThirdPartyControl (-1, names, count));
    EXPECT_EQ (count, 0);
    EXPECT_FALSE (names.XhasName ("A"));
    EXPECT_FALSE (module->XremoveThirdPartyControl (-1, names, count));   // nothing left
}

TEST_F (ModuleFixture, CloneCopiesTheListIntoAFreshOne)
{
    LogCapture log (1);
    auto source = makeModule (document, 5, 1);
    ASSERT_NE (source, nullptr);
    auto target = makeModule (document, 5, 1);
    ASSERT_NE (target, nullptr);
    XUniqueName names;
    int count = 0;
    source->XaddThirdPartyControl (0x03000001, "A", names, count);
    // Invalid and 6 bands both differ from what the target has from its definition, which is valid
    // with 3 bands, so the checks below can pass only if the values were copied.
    source->XsetValid (false);
    source->XsetBandCount (6);
    source->XobjectClone (target.get(), true);
    ASSERT_NE (target->XgetThirdPartyList(), nullptr);
    // The target needs a list of its own; with a shared pointer, a change to one module would show
    // in the other.
    EXPECT_NE (target->XgetThirdPartyList(), source->XgetThirdPartyList());
    EXPECT_TRUE (target->XhasThirdPartyControl (0x03000001));
    EXPECT_FALSE (target->XisValid());
    EXPECT_EQ (target->XgetBandCount(), 6);
    EXPECT_EQ (target->XgetAuxCount(), 6);

    auto withoutList = makeModule (document, 5, 1);
    ASSERT_NE (withoutList, nullptr);
    // Cloning from a module without a list removes the list the target already had, so the result
    // matches the source and is not a merge.
    withoutList->XobjectClone (target.get(), true);
    EXPECT_EQ (target->XgetThirdPartyList(), nullptr);

    // A target of another class is reported in the log. The test searches for the line instead of
    // comparing the whole log, so further lines from the same call do not matter.
    XNamedComponent other;
    source->XobjectClone (&other, true);
    const auto errors = errorsOf (log);
    EXPECT_NE (std::find (errors.begin(), errors.end(), error ("XDSPModuleComponent::XobjectClone: Invalid object type!")),
               errors.end());
}

TEST_F (ModuleFixture, IOBuffersByPointType)
{
    LogCapture log (1);
    compiletest::CurrentAllocators allocators;   // audio reserved 0x1000, 0x1001; logic 0x2000, 0x2001
    auto module = makeModule (document, 8, 1);
    ASSERT_NE (module, nullptr);
    struct Row { int type; int next; int emptyIn; int emptyOut; int audio; int logic; };
    // Type 0 draws from the audio allocator, types 1 and 6 from the logic one, and type 2 from
    // neither. The last two columns are the highest ids afterwards, where 5 means that the value
    // was left alone.
    const Row rows[] = {
        { 0, 0x1002, 0x1000, 0x1001, 0x1002, 0x0005 },
        { 1, 0x2002, 0x2000, 0x2001, 0x0005, 0x2002 },
        { 6, 0x2002, 0x2000, 0x2001, 0x0005, 0x2002 },
        { 2, 0, 0, 0, 0x0005, 0x0005 },
    };
    for (const auto& row : rows)
    {
        // Both marks start at 5, below every real id. For type 0 the audio mark rises to 0x1002
        // and stays there when the lower reserved ids 0x1000 and 0x1001 are asked for, while logic
        // remains 5.
        juce::uint16 audio = 5, logic = 5;
        const auto id = module->XgetNextIOBuffer (row.type, audio, logic);
        EXPECT_EQ (id, row.next) << row.type;
        EXPECT_EQ (module->XgetEmptyInputIOBuffer (row.type, audio, logic), row.emptyIn) << row.type;
        EXPECT_EQ (module->XgetEmptyOutputIOBuffer (row.type, audio, logic), row.emptyOut) << row.type;
        EXPECT_EQ (audio, row.audio) << row.type;
        EXPECT_EQ (logic, row.logic) << row.type;
        // Releasing the id lets the next row have it again: types 1 and 6 both expect 0x2002,
        // which fails if this step is dropped.
        module->XreleaseIOBuffer (row.type, id);
    }
    // All four lines come from the type 2 row, one for each call including the release. The valid
    // types log nothing.
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSPModuleComponent::XgetNextIOBuffer: Invalid point type!"),
                                   error ("XDSPModuleComponent::XgetEmptyInputIOBuffer: Invalid point type!"),
                                   error ("XDSPModuleComponent::XgetEmptyOutputIOBuffer: Invalid point type!"),
                                   error ("XDSPModuleComponent::XreleaseIOBuffer: Invalid point type!") }));
}

TEST_F (ModuleFixture, AFullAudioPoolGivesNoBufferWithOneLine)
{
    LogCapture log (1);
    XUniqueDorvanAudioIOBufferID audio (0xFFF0);   // pool 0xFFF2 and 0xFFF3
    XUniqueDorvanLogicIOBufferID logic (0x2000);
    // The allocators become current for this scope, so the module takes its ids from this nearly
    // used-up range.
    XScopedIOBufferIDAllocators current (&audio, &logic);
    auto module = makeModule (document, 8, 1);
    ASSERT_NE (module, nullptr);
    juce::uint16 highestAudio = 0, highestLogic = 0;
    EXPECT_EQ (module->XgetNextIOBuffer (0, highestAudio, highestLogic), 0xFFF2);
    EXPECT_EQ (module->XgetNextIOBuffer (0, highestAudio, highestLogic), 0xFFF3);
    EXPECT_TRUE (errorsOf (log).empty());
    // Neither id was released, so the third request finds the pool empty. It returns 0xFFFF and
    // logs a single line.
    EXPECT_EQ (module->XgetNextIOBuffer (0, highestAudio, highestLogic), 0xFFFF);
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XUniqueAudioIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count") }));
}

TEST_F (ModuleFixture, BandCountRowsByDefinition)
{
    struct Row { int id; int row; bool choices; };
    // Each definition shows its band count under one of three rows. The two FIR ids use 180 and
    // take a free number, while 12 and 168 offer a choice list.
    const Row rows[] = { { 5, 12, true }, { 125, 168, true }, { 65, 180, false }, { 66, 180, false } };
    for (const auto& r : rows)
    {
        auto module = makeModule (document, r.id, 1);
        XPropertyList list;
        ASSERT_TRUE (module->XgetPropertyList (list, true, true));
        for (int other : { 12, 168, 180 })
            EXPECT_EQ (list.XisPresent (other), other == r.row) << r.id << " row " << other;
        auto* row = list.XgetRow (r.row);
        EXPECT_EQ ((int) row->XgetValue(), module->XgetBandCount()) << r.id;
        EXPECT_FALSE (row->XisReadOnly());
        EXPECT_EQ (row->XhasChoices(), r.choices) << r.id;
        // Rows 181 and 182 belong to the custom FIR filter alone; the plain FIR id 65 shares row
        // 180 but has neither.
        EXPECT_EQ (list.XisPresent (181), r.id == 66);
        EXPECT_EQ (list.XisPresent (182), r.id == 66);
        if (r.id == 125)
        {
            // The choices are the frequencies marked in the definition, FRQ_2 and FRQ_4, as texts
            // and as matching numbers.
            EXPECT_EQ (row->XgetChoiceTexts(), juce::StringArray ({ "2", "4" }));
            EXPECT_EQ (row->XgetChoiceValues(), juce::Array<int> ({ 2, 4 }));
        }
        XPropertyList locked;
        // With the last argument false the same row is still listed but can no longer be edited.
        module->XgetPropertyList (locked, true, false);
        EXPECT_TRUE (locked.XgetRow (r.row)->XisReadOnly());
    }

    auto plain = makeModule (document, 8, 1);
    ASSERT_NE (plain, nullptr);
    XPropertyList none;
    plain->XgetPropertyList (none, true, true);
    EXPECT_FALSE (none.XisPresent (12));

    // The custom FIR filter counts its coefficients in 32-bit words of the block under (0, 255, 0, 6).
    auto fir = makeModule (document, 66, 1);
    ASSERT_NE (fir, nullptr);
    XPropertyList empty;
    fir->XgetPropertyList (empty, true, true);
    EXPECT_EQ (empty.XgetRow (181)->XgetValue().toString(), "Load Coefficients");
    EXPECT_EQ ((int) empty.XgetRow (182)->XgetValue(), 0);
    EXPECT_TRUE (empty.XgetRow (182)->XisReadOnly());
    // The block is 48 bytes long, which makes 48 / 4 = 12 coefficients. Its contents do not
    // matter, since just the size is counted.
    fir->XgetCurrentValues()->XsetValueByAddress (0, 255, 0, 6, juce::var (juce::MemoryBlock (48)));
    XPropertyList loaded;
    fir->XgetPropertyList (loaded, true, true);
    EXPECT_EQ ((int) loaded.XgetRow (182)->XgetValue(), 12);
}

TEST_F (ModuleFixture, AChangedBandCountRebuildsAndTellsListenersLastFirst)
{
    std::vector<std::string> calls;
    Listener schematic ("schematic", calls), view ("view", calls), value ("value", calls);
    // Row 12 is tried on Eq, which starts at 3 bands, and row 180 on Fir, which starts at 1. The
    // value 6 is a change for both, so the notifications have to fire.
    for (int row : { 12, 180 })
    {
        calls.clear();
        auto module = makeModule (document, row == 12 ? 5 : 65, 1, 2, -1);
        module->XaddModuleListener (&schematic);
        module->XaddModuleListener (&view);
        // Adding view a second time and adding a null pointer both have no effect, so the count
        // stays at 2. The value listener goes into a separate list and is not counted.
        module->XaddModuleListener (&view);
        module->XaddModuleListener (nullptr);
        module->XaddModuleComponentListener (&value);
        EXPECT_EQ (module->XgetNumModuleListeners(), 2);
        module->XsetModified (false);

        ASSERT_TRUE (module->XsetPropertyValue (row, 6));
        EXPECT_EQ (module->XgetBandCount(), 6);
        EXPECT_EQ (module->XgetAuxCount(), 6);
        EXPECT_TRUE (module->XisModified());
        // Module listeners are called from the last added to the first, so view comes before
        // schematic.
        std::vector<std::string> expected { "view resources", "schematic resources" };
        // Row 180 also reports a layout change with the new count to the component listener, after
        // the resource calls. Row 12 sends no such call.
        if (row == 180)
            expected.push_back ("value layout 6");
        EXPECT_EQ (calls, expected) << row;
        if (row == 12)
        {
            // The values follow the new band count: one per channel and band.
            int inputs = 0, outputs = 0, parameters = 0;
            module->XgetCurrentValueDimensions (inputs, outputs, parameters);
            EXPECT_EQ (outputs, 6);
            EXPECT_EQ (module->XgetCurrentValues()->XgetNumValues(), 2 * 6);
        }
        // After its removal view gets nothing, which also shows that adding it twice did not leave
        // a second registration behind.
        module->XremoveModuleListener (&view);
        calls.clear();
        module->XnotifyModuleListeners();
        EXPECT_EQ (calls, (std::vector<std::string> { "schematic resources" }));
    }
}

} // namespace dspmodulecomponenttest
