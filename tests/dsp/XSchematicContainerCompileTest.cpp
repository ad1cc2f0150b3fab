// The DSP compile of a schematic: the module check, the driver with its
// allocators, the pre-compile with its even-split estimate, the placement
// on the cores, the limit boxes, the phantom-power check and the outputs.
#include "CompileTestSupport.h"
#include "dsp/XDSPActionTriggerCompilableComponent.h"
#include "dsp/XDSPFeedbackModuleComponent.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "model/XCompilableIO.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorin3rdPartyControlConfig.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XUniqueAudioIOBufferID.h"
#include "records/XUniqueLogicIOBufferID.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>

namespace schematiccontainercompiletest
{

using namespace compiletest;
// Named here: the other files of the folder's batch see helpers of the same name.
using compiletest::errorsOf;

namespace
{
    // Object ids under which the fixture registers two card devices. The second argument of
    // cardDevice below, 8 and 0, is the figure that the phantom-power test measures its switches
    // against.
    constexpr int kPhantomDevice = 701006;
    constexpr int kNoBudgetDevice = 701007;

    // Base of the tests here. The schematics are built through schematic() and run either through
    // estimate(), which stops at the resource figures, or through XcompileSchematic, which also
    // fills a netlist, presets and a control config. Type 0 is the older family, with the Halvorin
    // records, and type 1 the current one, with the Dorvan records.
    struct CompileFixture : ::testing::Test
    {
        // Declared first because members are constructed in order and destroyed in reverse: the
        // component and device definitions are in place before the device and the boxes are built,
        // and outlive both.
        ScopedDefinitions definitions { std::map<std::string, std::string> {
            { "BernowDSPComponentConf_xml", joined (compileLibrary()) },
            { "BernowDorvanDeviceComponentConf_xml", cardDevice (kPhantomDevice, 8) + cardDevice (kNoBudgetDevice, 0) },
            { "BernowDeviceProcessorConf_xml", processors } } };
        juce::File home = morixtest::testHome();
        ProcessorDevice device;
        // Every box of a test is answered; tests script the answer.
        ScriptedBoxes boxes { 1 };

        // Sets the answer for the boxes to come and forgets earlier ones. Call it before a run
        // whose boxes are counted. It also drops the onShow hook, which in these tests captures
        // locals by reference and must not be called once they are gone.
        void script (int answer)
        {
            boxes.answer = answer;
            boxes.shown.clear();
            boxes.onShow = nullptr;
        }

        // The settings object is shared by the whole process, so the data folder is pointed at the
        // test home before a test body runs. The directory is created here as well, since the
        // debug-file test looks for its files in it.
        CompileFixture()
        {
            XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
            home.getChildFile ("data").createDirectory();
        }

        // A schematic of the family with one core's capacities.
        std::unique_ptr<XSchematicContainer> schematic (int dspType, int cores, juce::uint32 mips = 10000,
                                                         XSchematicContainer::Memories memories = {})
        {
            // The limits hold for one core, not for the sum. The memories stand in the order data
            // A, data B, program A, program B, instruction A, instruction B, external; a test that
            // wants 100 units of data memory B sets index 1.
            auto made = makeSchematic (dspType, cores);
            made->XsetLimits (mips, memories);
            return made;
        }

        static XDSPCompilableComponent* add (XSchematicContainer& s, int definitionId, int numIn = 1)
        {
            return addModule<XDSPCompilableComponent> (s, definitionId, numIn);
        }

        static void link (XDSPCompilableComponent& from, int output, XDSPCompilableComponent& to, int input)
        {
            // The link is made from the output side and names both ends by component id, so both
            // modules must have been added to the schematic, and have their ids, before they are
            // linked.
            from.XgetOutputPoint (output)->XcreateNewOutputLink (from.XgetComponentID(), output, to.XgetComponentID(), input);
        }

        // Runs the estimate with a clean code and text, so that both describe this call alone. A
        // null argument selects the fixture's device; a test that wants to pass a null device must
        // call XestimateResource itself.
        bool estimate (XSchematicContainer& s, XBaseDevice* on = nullptr)
        {
            code = 0;
            text.clear();
            return s.XestimateResource (on != nullptr ? on : &device, code, text);
        }

        int code = 0;
        juce::String text;
    };

    juce::String line71 (const char* code)
    {
        // The form in which internal failures reach the user: text 71, then a short code such as
        // SCH0003, then a line break. Tests compare the whole string, so the break belongs to the
        // expectation.
        return XgetMessageText (71) + code + "\n";
    }
}

// --- module check ----------------------------------------------------------------------------------------

TEST_F (CompileFixture, every_failing_module_is_listed_and_keeps_its_flag_cleared)
{
    auto s = schematic (1, 1);
    auto* first = add (*s, otherProcessor);
    auto* fine = add (*s, plain);
    auto* rate = add (*s, no96k);
    auto* second = add (*s, otherProcessor);
    first->XsetName ("Left");
    rate->XsetName ("Fast");
    second->XsetName ("Right");
    // Index 1 is 96KHz, as the message expected below shows. The rate belongs to the schematic, so
    // it applies to all four modules, but only the no96k kind objects to it.
    s->XsetSamplingRateIndex (1);

    // Starts with text already in the string to prove that the check appends. It also goes on
    // after a failure: the three lines come in child order, with nothing for the plain module
    // between them.
    juce::String errors = "before\n";
    EXPECT_FALSE (s->XvalidateDSPModules (&device, errors));
    EXPECT_EQ (errors, "before\n\"Left\" -- DSP module type \"OtherProc\" is not supported by device model \n"
                       "\"Fast\" -- DSP module type \"No96\" is not supported for device sampling rate : 96KHz\n"
                       "\"Right\" -- DSP module type \"OtherProc\" is not supported by device model \n");
    EXPECT_FALSE (first->XisValid());
    EXPECT_FALSE (second->XisValid());
    EXPECT_FALSE (rate->XisValid());
    EXPECT_TRUE (fine->XisValid());

    // A check that passes sets the flags again.
    device.processor = "OTHER";
    // With the device changed, only the two otherProcessor modules are to be left. The no96k
    // module has to go because the schematic still runs at 96KHz and it would fail again.
    s->XremoveChild (fine);
    s->XremoveChild (rate);
    // Must be emptied by hand, since the check appends and the three old lines would still be
    // there.
    errors.clear();
    EXPECT_TRUE (s->XvalidateDSPModules (&device, errors));
    EXPECT_TRUE (errors.isEmpty());
    EXPECT_TRUE (first->XisValid());
}

TEST_F (CompileFixture, the_older_family_is_rate_checked_only_by_the_quiet_check)
{
    // The same 96KHz module is put to both checks: XvalidateDSPModules lets it pass for type 0,
    // while XcheckModulesAgainstDevice, which gets a processor name instead of a device, reports
    // the rate.
    auto s = schematic (0, 1);
    add (*s, no96k)->XsetName ("M");
    s->XsetSamplingRateIndex (1);
    juce::String errors;
    EXPECT_TRUE (s->XvalidateDSPModules (&device, errors));
    EXPECT_TRUE (errors.isEmpty());
    EXPECT_FALSE (s->XcheckModulesAgainstDevice ("PROC_X", errors));
    EXPECT_EQ (errors, "\"M\" -- DSP module type \"No96\" is not supported for device sampling rate : 96KHz\n");

    LogCapture log (1);
    errors.clear();
    // A null device is refused with a code for the user and a log line for the developer; the text
    // was cleared above, so nothing but the code line may be in it.
    EXPECT_FALSE (s->XvalidateDSPModules (nullptr, errors));
    EXPECT_EQ (errors, line71 ("SCH0007"));
    EXPECT_TRUE (hasError (log, "XSchematicContainer::XvalidateDSPModules: Null device passed in. Abort!"));
    // Without modules there is nothing to refuse, so even an empty processor name passes. The
    // errors string is not cleared first because only the return value is tested.
    EXPECT_TRUE (schematic (1, 1)->XcheckModulesAgainstDevice ("", errors));   // no modules
}

// --- driver --------------------------------------------------------------------------------------------

TEST_F (CompileFixture, without_a_netlist_or_with_an_unknown_type_nothing_is_built)
{
    // One row passes no netlist with a known type, the other a netlist with type 3. Both must end
    // in the same code and text, and only the log tells them apart.
    struct Case
    {
        int dspType;
        bool netlist;
        const char* logLine;
    };
    const Case cases[] = {
        { 1, false, "XSchematicContainer::XcompileSchematic: Null device or netlist passed in. Abort!" },
        { 3, true, "XSchematicContainer::XcompileSchematic: Invalid DSP type:3" },
    };
    for (const auto& c : cases)
    {
        LogCapture log (1);
        auto s = schematic (c.dspType, 1);
        auto* module = add (*s, plain);
        // A marker: placement would overwrite the core number, as a schematic with one core can
        // only give 0. Finding 7 again afterwards shows that the compile stopped before it.
        module->XsetCoreNumber (7);
        XDSPBernowNetlist::Ptr netlist = new XDSPDorvanNetlist();
        // Sets the write position of core 0 just behind the header. The last check of the loop
        // expects it there still, so nothing may have been written. In the row without a netlist
        // the record is not passed at all.
        netlist->XinitializeNetlistHeader (1, 1);
        XDSPDorvanPreset presets;
        XDSPDorvan3rdPartyControlConfig config;
        int errorCode = 0;
        juce::String errors;
        EXPECT_FALSE (s->XcompileSchematic (&device, c.netlist ? netlist.get() : nullptr, &presets, &config, errorCode, errors));
        // Code 2 goes with a failed compile in these tests, while code 1 goes with a warning that
        // lets the compile succeed, as in the phantom-power test.
        EXPECT_EQ (errorCode, 2);
        EXPECT_EQ (errors, line71 ("SCH0003"));
        EXPECT_TRUE (hasError (log, c.logLine));
        EXPECT_EQ (module->XgetCoreNumber(), 7);   // no pass ran
        EXPECT_EQ (netlist->XgetNetlistPos (0), XDSPBernowNetlist::kHeaderSize);
    }
}

TEST_F (CompileFixture, the_allocators_are_current_for_the_run_and_cleared_on_every_exit)
{
    // Each row makes a different pass fail; the box of the first row shows
    // while the pre-compile runs.
    enum Failing { precompile, netlistPass, thirdParty, none };
    // The rows follow the order of the passes. A failure in a later pass leaves by a later exit,
    // and the allocators have to be cleared on that one too.
    for (auto failing : { precompile, netlistPass, thirdParty, none })
    {
        LogCapture log (1);
        // The huge MIPS limit keeps the load of the 768-channel module far below any peak, so that
        // row reaches the netlist pass instead of being stopped by a limit box.
        auto s = schematic (1, 1, 100000000);
        addSystemComponents (*s, false);
        // Sets the type and core count to the values they already have, after the system
        // components were added. The other tests that call addSystemComponents do the same before
        // they compile, so keep the two calls together and in this order.
        s->XsetDSPType (s->XgetDSPType(), s->XgetCoreCount());
        auto* a = add (*s, plain);
        auto* b = add (*s, plain);
        if (failing == precompile)
        {
            link (*a, 0, *b, 0);   // a loop without a source
            link (*b, 0, *a, 0);
        }
        // A plain module takes 2n + 1 words, so this one alone needs 2 x 768 + 1 = 1537 where a
        // core holds 1536. The two small modules add to that but are not needed for the failure.
        if (failing == netlistPass)
            add (*s, plain, 768);   // 1537 words on one core
        XDSPBernowNetlist::Ptr netlist = new XDSPDorvanNetlist();
        netlist->XinitializeNetlistHeader (1, 1);
        XDSPDorvanPreset presets;
        XDSPDorvan3rdPartyControlConfig config;
        int errorCode = 0;
        juce::String errors;
        // The precondition of the row: the allocators are process-wide, so one left over from the
        // row before would show here, before this compile has set its own.
        EXPECT_FALSE (XUniqueAudioIOBufferID::XgetCurrent() != nullptr);
        // A null config is harmless until the third-party pass needs it, which makes that pass the
        // one to fail in its row.
        const bool done = s->XcompileSchematic (&device, netlist.get(), &presets,
                                                failing == thirdParty ? nullptr : &config, errorCode, errors);
        EXPECT_EQ (done, failing == none) << (int) failing << errors;
        // If the row that should succeed does not, the captured log lines are added to the test
        // output, as the text for the user alone may not tell which pass failed.
        if (failing == none && ! done)
            for (auto& line : errorsOf (log))
                ADD_FAILURE() << line;
        EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), nullptr) << (int) failing;
        EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), nullptr) << (int) failing;
        // The null config leaves text 157 alone in the string: the passes before it succeeded and
        // added nothing.
        if (failing == thirdParty)
            EXPECT_EQ (errors, XgetMessageText (157));
        // The hash is looked at only in the row that completes. Its length is checked, not its
        // value, so a change of the netlist's content does not break this test.
        if (failing == none)
            EXPECT_EQ (netlist->XgetHash().length(), 32);
    }

    // During the run the family's pair is current: seen from a limit box.
    auto s = schematic (1, 1);
    // 110 channels bring the core to 1500 + 100 x 110 = 12500 of 10000 MIPS, or 125%. That is a
    // peak the user may accept, so a question box appears in the middle of the run and gives the
    // hook below its chance.
    add (*s, scaled, 110);
    script (1);
    bool currentFamily = false;
    int firstReserved = 0;
    // The hook is the only place from which the test can see the allocators, because they are
    // cleared before XcompileSchematic returns. It copies what it sees into locals that are
    // checked afterwards.
    boxes.onShow = [&]
    {
        currentFamily = dynamic_cast<XUniqueDorvanAudioIOBufferID*> (XUniqueAudioIOBufferID::XgetCurrent()) != nullptr
                     && dynamic_cast<XUniqueDorvanLogicIOBufferID*> (XUniqueLogicIOBufferID::XgetCurrent()) != nullptr;
        // Asked only when the casts succeeded, so a missing allocator leads to a failed
        // expectation below and not to a null pointer being used.
        firstReserved = currentFamily ? XUniqueAudioIOBufferID::XgetCurrent()->XgetFirstReservedID() : 0;
    };
    XDSPBernowNetlist::Ptr netlist = new XDSPDorvanNetlist();
    netlist->XinitializeNetlistHeader (1, 1);
    XDSPDorvanPreset presets;
    XDSPDorvan3rdPartyControlConfig config;
    int errorCode = 0;
    juce::String errors;
    EXPECT_TRUE (s->XcompileSchematic (&device, netlist.get(), &presets, &config, errorCode, errors)) << errors;
    // Has to hold before the values are judged: without a box the hook would not have run, and
    // currentFamily and firstReserved would still have their initial values.
    ASSERT_EQ (boxes.shown.size(), 1u);
    EXPECT_TRUE (currentFamily);
    EXPECT_EQ (firstReserved, 0x1000);
    EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), nullptr);
}

TEST_F (CompileFixture, the_older_family_allocators_take_the_device_values_in_order)
{
    // audio 8, network 4, reserved 2: reserved ids at 2 * 8 + 2 * 4 + 2 = 26 and 27;
    // logic 3, control 2, trigger 1: reserved at 2 * 3 + 2 * 2 + 1 = 11 and 12.
    device.counts[0] = 8; device.counts[1] = 4; device.counts[2] = 2;
    // Slots 0 to 2 feed the audio ids and slots 3 to 5 the logic ids. The six values are chosen so
    // that a swapped pair would change a sum: with audio and reserved exchanged, 2 x 2 + 2 x 4 + 8
    // gives 20 and not 26.
    device.counts[3] = 3; device.counts[4] = 2; device.counts[5] = 1;
    auto s = schematic (0, 1);
    // For the older family 106 channels make 1299 + 1 + 10600 = 11900 of 10000 MIPS, 119%, which
    // is still a question. The box is needed for the hook, and the answer 1 lets the compile go
    // on.
    add (*s, scaled, 106);
    script (1);
    juce::uint16 reserved[2] {};
    boxes.onShow = [&]
    {
        reserved[0] = XUniqueAudioIOBufferID::XgetCurrent()->XgetFirstReservedID();
        reserved[1] = XUniqueLogicIOBufferID::XgetCurrent()->XgetFirstReservedID();
    };
    // The estimate runs first and with the hook already set. It meets the same peak but must not
    // show the box, so reserved is filled only by the full compile that follows.
    EXPECT_TRUE (estimate (*s));
    EXPECT_TRUE (boxes.shown.empty());   // estimate mode shows no limit box
    XDSPBernowNetlist::Ptr netlist = new XDSPHalvorinNetlist();
    netlist->XinitializeNetlistHeader (1, 1);
    XDSPHalvorinPreset presets;
    XDSPHalvorin3rdPartyControlConfig config;
    int errorCode = 0;
    juce::String errors;
    EXPECT_TRUE (s->XcompileSchematic (&device, netlist.get(), &presets, &config, errorCode, errors)) << errors;
    EXPECT_EQ (reserved[0], 26);
    EXPECT_EQ (reserved[1], 11);
    // The pool starts at 28 (audio) and 13 (logic): counts are first free + 1.
    EXPECT_EQ (s->XgetAudioIOBufferCount(), 29);
    // The only module has no links, so it draws no id from either pool: the first free ids are
    // still 28 and 13, which gives 28 + 1 and 13 + 1.
    EXPECT_EQ (s->XgetLogicIOBufferCount(), 14);
}

// --- pre-compile -----------------------------------------------------------------------------------------

TEST_F (CompileFixture, precompile_refusals_append_their_codes)
{
    LogCapture log (1);
    auto s = schematic (1, 1);
    auto* a = add (*s, plain);
    auto* b = add (*s, plain);
    // Set by hand instead of through estimate(), which would clear the text and replace the null
    // device. The text put in first proves that the refusal is appended to it.
    code = 0;
    text = "x\n";
    EXPECT_FALSE (s->XestimateResource (nullptr, code, text));
    EXPECT_EQ (text, "x\n" + line71 ("SCH0001"));
    EXPECT_EQ (code, 2);
    EXPECT_TRUE (hasError (log, "XSchematicContainer::xpreCompileSchematic: Null device passed in. Abort!"));

    // Each module now waits for the other, so neither can be given a first hop and no order
    // exists. The device is valid this time, which takes the pre-compile past its first refusal to
    // the one for the sequence.
    link (*a, 0, *b, 0);
    link (*b, 0, *a, 0);
    EXPECT_FALSE (estimate (*s));
    EXPECT_EQ (text, line71 ("SCH0002"));
    EXPECT_EQ (code, 2);
    EXPECT_TRUE (hasError (log, "XSchematicContainer::xpreCompileSchematic: Invalid Sequence!"));
    // The refusal for the sequence must not leave an allocator current either.
    EXPECT_EQ (XUniqueAudioIOBufferID::XgetCurrent(), nullptr);
}

// A block of a linked grid copied and pasted as the editor does it (a deep
// copy into the buffer, a copy of that without links in the schematic, then
// the links among the copies made anew): the block's first copy had its
// inputs fed from outside the block, which the copies do not take along, so
// the numbering starts there and places every copy.
TEST_F (CompileFixture, a_pasted_block_of_a_linked_grid_is_placed_whole)
{
    LogCapture log (1);
    auto s = schematic (1, 1);
    constexpr int side = 3;
    // Each module has two inputs: input 0 is fed by its left neighbour and input 1 by the one
    // above. Modules in the first column or row keep that input free, so only grid[0][0] starts
    // without any source.
    XDSPCompilableComponent* grid[side][side] {};
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
        {
            auto* m = add (*s, plain, 2);
            ASSERT_NE (m, nullptr);
            m->XsetPosition (100 * column, 100 * row);
            grid[row][column] = m;
            if (column > 0)
                link (*grid[row][column - 1], 0, *m, 0);
            if (row > 0)
                link (*grid[row - 1][column], 0, *m, 1);
        }
    // The grid must compile before anything is pasted; otherwise a later failure would say nothing
    // about the copies.
    ASSERT_TRUE (estimate (*s)) << text;

    // The lower right 2 x 2 block: its first module is fed by its left and
    // upper neighbours, both outside the block.
    std::vector<XDSPCompilableComponent*> block { grid[1][1], grid[1][2], grid[2][1], grid[2][2] };
    std::vector<std::unique_ptr<XBaseObject>> buffer;
    for (auto* m : block)
    {
        // The buffer objects get no parent and are owned by the vector, so they stay out of the
        // schematic and out of its compile.
        buffer.emplace_back (XBaseObject::XcreateObject (m->XgetObjectID(), nullptr));
        ASSERT_NE (buffer.back(), nullptr);
        m->XobjectClone (buffer.back().get(), true);
    }
    juce::Array<juce::uint16> oldIds, newIds;
    std::vector<std::pair<XDSPCompilableComponent*, XDSPCompilableComponent*>> pairs;
    for (auto& copy : buffer)
    {
        auto* from = dynamic_cast<XDSPCompilableComponent*> (copy.get());
        auto* pasted = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (from->XgetObjectID(), s.get()));
        ASSERT_NE (pasted, nullptr);
        from->XobjectClone (pasted, false);
        // The clone took over the id of its original, which is still in the schematic. It is set
        // to 0 before XaddChild, and the new id is read only after that call.
        pasted->XsetComponentID (0);
        pasted->XsetPosition (from->XgetX() + 500, from->XgetY());
        s->XaddChild (pasted);
        pairs.emplace_back (from, pasted);
        // The two arrays run in parallel: the new id of a copy stands at the same index as the old
        // id it replaces. Reconnecting uses them to translate links, so both must grow in the same
        // step.
        oldIds.add (from->XgetComponentID());
        newIds.add (pasted->XgetComponentID());
    }
    // A loop of its own, because a link may lead to a copy that comes later in the block: module 0
    // feeds modules 1 and 2. All copies must be in the schematic and both id arrays complete
    // first. The 500 repeats the shift given to the positions above.
    for (auto& [from, pasted] : pairs)
        ASSERT_TRUE (pasted->XreConnectComponentLinksFromPastedObjects (from, oldIds, newIds, 500, 0));

    // The copies' inputs read as their links make them: the first copy's two
    // and the outer inputs of the others are free, those among the copies linked.
    for (size_t k = 0; k < pairs.size(); ++k)
        for (int input = 0; input < 2; ++input)
        {
            auto* point = pairs[k].second->XgetInputPoint (input);
            ASSERT_NE (point, nullptr);
            // Input 0 is linked in the right column, k = 1 and 3, and input 1 in the lower row, k
            // = 2 and 3. So copy 0 has both inputs free, copies 1 and 2 have one linked each and
            // copy 3 has two.
            const bool linkedInBlock = input == 0 ? k % 2 == 1 : k >= 2;
            EXPECT_EQ (point->XisConnected(), linkedInBlock) << "copy " << k << " input " << input;
            // The connected state must agree with the link itself. An input that still counts as
            // connected without having a link would make the numbering wait for a source that does
            // not exist, and copy 0 could not start the block.
            EXPECT_EQ (point->XisConnected(), point->XgetInputLink() != nullptr) << "copy " << k << " input " << input;
        }

    EXPECT_TRUE (estimate (*s)) << text;
    EXPECT_FALSE (hasError (log, "XSchematicContainer::xpreCompileSchematic: Invalid Sequence!"));
    for (auto& [from, pasted] : pairs)
        EXPECT_GE (pasted->XgetModuleHopCount(), 1);
    // Copy 0 has no source and gets hop 1, copies 1 and 2 follow at hop 2, and copy 3, which needs
    // both, gets hop 3.
    EXPECT_EQ (pairs[0].second->XgetModuleHopCount(), 1);
    EXPECT_EQ (pairs[3].second->XgetModuleHopCount(), 3);
}

TEST_F (CompileFixture, modules_are_ordered_by_hops_and_outputs_come_last)
{
    auto s = schematic (1, 1);
    // The modules are added against the direction of the signal, the output first and the source
    // last, so that child order cannot produce the expected result by chance.
    auto* out = add (*s, sink);
    auto* second = add (*s, plain);
    auto* first = add (*s, plain);
    auto* in = add (*s, source);
    link (*in, 0, *first, 0);
    link (*first, 0, *second, 0);
    link (*second, 0, *out, 0);
    ASSERT_TRUE (estimate (*s)) << text;
    EXPECT_EQ (in->XgetModuleHopCount(), 1);
    EXPECT_LT (first->XgetModuleHopCount(), second->XgetModuleHopCount());
    EXPECT_EQ (out->XgetModuleHopCount(), 4);   // N
    // Compiled ids follow the order.
    EXPECT_EQ (in->XgetDynamicID(), 0);
    EXPECT_EQ (first->XgetDynamicID(), 1);
    EXPECT_EQ (second->XgetDynamicID(), 2);
    EXPECT_EQ (out->XgetDynamicID(), 3);
}

TEST_F (CompileFixture, a_feedback_module_is_placed_at_the_first_hop_in_child_order_with_the_others)
{
    // Child order: source, feedback (fed by the second source, placed at hop
    // 1 whatever feeds it), source, then the two modules of hop 2. Hop 1
    // places them in child order, so their outputs take consecutive ids in
    // that order; hop 2 gives the feedback module's reader its buffer.
    auto s = schematic (1, 1);
    // Outputs take their buffers in the order of placement: first gets n, feedback n + 1 and
    // second n + 2. Had the feedback module waited for its source, it would come after second and
    // the last two would be exchanged.
    auto* first = add (*s, source);
    auto* feedback = addModule<XDSPFeedbackModuleComponent> (*s, 64000, 1);
    auto* second = add (*s, source);
    auto* afterFeedback = add (*s, plain);
    auto* afterFirst = add (*s, plain);
    ASSERT_NE (feedback, nullptr);
    link (*second, 0, *feedback, 0);
    link (*feedback, 0, *afterFeedback, 0);
    link (*first, 0, *afterFirst, 0);
    estimate (*s);
    EXPECT_EQ (feedback->XgetModuleHopCount(), 1);
    EXPECT_EQ (afterFeedback->XgetModuleHopCount(), 2);
    EXPECT_EQ (afterFirst->XgetModuleHopCount(), 2);
    // Taken as the base of the comparisons, so the test depends on the order of the ids and not on
    // where the pool begins.
    const auto firstId = xasPoint (first->XgetOutputPoint (0))->XgetIOBuffer();
    EXPECT_EQ (xasPoint (feedback->XgetOutputPoint (0))->XgetIOBuffer(), firstId + 1);
    EXPECT_EQ (xasPoint (second->XgetOutputPoint (0))->XgetIOBuffer(), firstId + 2);
    // A linked input has no id of its own but carries that of the output feeding it, which is how
    // a reader finds its buffer.
    EXPECT_EQ (xasPoint (afterFeedback->XgetInputPoint (0))->XgetIOBuffer(), firstId + 1);
    EXPECT_EQ (xasPoint (afterFirst->XgetInputPoint (0))->XgetIOBuffer(), firstId);
}

TEST_F (CompileFixture, id_floors_buffer_counts_and_the_fixed_ids_of_the_system_components)
{
    // One row for each family: the fixed ids of the hardware, the system, the second system
    // component and the CPU, then the expected buffer counts.
    struct Case
    {
        int dspType;
        juce::uint16 hardware, system, system2, cpu;
        int audioCount, logicCount;
    };
    // Older family: the pool (26 and 13) lies above the floors (13 and 7).
    const Case cases[] = {
        { 0, 513, 511, 0, 514, 27, 14 },
        // Current family: the pool's first free id 0x1002 is above the floors: 0x1002 - 4095.
        { 1, 1025, 1023, 5119, 1026, 3, 3 },
    };
    // Slot 2 is left alone, so the older family's reserved audio ids are 2 x 8 + 2 x 4 = 24 and 25
    // and the first free one is 26. The logic ids 11 and 12 are reserved and 13 is free. The
    // counts are one more, 27 and 14.
    device.counts[0] = 8; device.counts[1] = 4; device.counts[3] = 3; device.counts[4] = 2; device.counts[5] = 1;
    for (const auto& c : cases)
    {
        // The current family runs with two cores here. Its second system component has id 5119 =
        // 4096 + 1023, the first one's id moved up by the 4096 ids of a core.
        auto s = schematic (c.dspType, c.dspType == 1 ? 2 : 1);
        addSystemComponents (*s);
        s->XsetDSPType (s->XgetDSPType(), s->XgetCoreCount());
        add (*s, plain);
        ASSERT_TRUE (estimate (*s)) << text;
        EXPECT_EQ (s->XgetHardwareComponent()->XgetDynamicID(), c.hardware);
        EXPECT_EQ (s->XgetSystemComponent()->XgetDynamicID(), c.system);
        EXPECT_EQ (s->XgetSystemComponentCore2()->XgetDynamicID(), c.system2);
        EXPECT_EQ (s->XgetCPUComponent()->XgetDynamicID(), c.cpu);
        EXPECT_EQ (s->XgetAudioIOBufferCount(), c.audioCount) << c.dspType;
        EXPECT_EQ (s->XgetLogicIOBufferCount(), c.logicCount) << c.dspType;
    }
    // Floors above the current family's first free ids: audio 5000 + 4 + 1, logic 6000 + 2 + 1 + 1.
    device.counts[0] = 5000;
    // Only slots 0 and 3 are raised; the 4, 2 and 1 in the others remain from above and enter the
    // sums. The floor then acts as the first free id: 5005 - 4095 = 910 audio and 6004 - 4095 =
    // 1909 logic buffers.
    device.counts[3] = 6000;
    auto s = schematic (1, 1);
    add (*s, plain);
    ASSERT_TRUE (estimate (*s)) << text;
    EXPECT_EQ (s->XgetAudioIOBufferCount(), 5005 - 4095);
    EXPECT_EQ (s->XgetLogicIOBufferCount(), 6004 - 4095);
}

// --- even split ----------------------------------------------------------------------------------------------

TEST_F (CompileFixture, the_even_split_spreads_the_base_share_and_takes_io_memory_from_data_memory_a)
{
    // The two counts are passed to the estimate and the three figures are the expected percentages
    // for each core. The older base is 2599 and not 2600 because the single-precision share lies
    // just below 0.13 and the product is cut to a whole number.
    struct Case
    {
        int dspType, audio, logic;
        double mips, dataA, dataB;
    };
    // Limit 10000 MIPS on 2 cores: base total = unsigned (20000 x share);
    // one module of 100 MIPS; memories 1000 (data A, less the IO memory) and 1000.
    const Case cases[] = {
        { 0, 3, 5, (2599.0 + 100.0) * 100.0 / 2.0 / 10000.0, 10.0 * 100.0 / 2.0 / (1000.0 - 197.0), 0.0 },
        { 1, 0, 0, (3000.0 + 100.0) * 100.0 / 2.0 / 10000.0, 10.0 * 100.0 / 2.0 / (1000.0 - 6 * 64.0), 0.0 },
    };
    for (const auto& c : cases)
    {
        auto s = schematic (c.dspType, 2, 10000, { 1000, 1000, 0, 0, 0, 0, 0 });
        // Used by the second row, which passes 0 for both counts: its IO memory is (4 + 2) x 64 =
        // 384. The first row brings its own counts and takes 3 x 64 + 5 = 197, one unit for each
        // logic buffer.
        s->XsetDefaultIOCounts (4, 2);
        add (*s, grouped);
        juce::uint32 total = 0;
        XSchematicContainer::Memories memories {};
        s->XupdateResourceEstimate (true, c.audio, c.logic, total, memories);
        EXPECT_FALSE (s->XisEstimateStale());
        EXPECT_DOUBLE_EQ (s->XgetMIPSUse (0), c.mips) << c.dspType;
        EXPECT_DOUBLE_EQ (s->XgetMIPSUse (1), c.mips);
        // The first index is the core and the second the kind of memory. Core 1 is read for data A
        // and core 0 for data B, so both cores are touched.
        EXPECT_DOUBLE_EQ (s->XgetMemoryUse (1, 0), c.dataA) << c.dspType;
        EXPECT_DOUBLE_EQ (s->XgetMemoryUse (0, 1), c.dataB);
        // The sums handed back are raw units over all modules, neither split by core nor turned
        // into a percentage.
        EXPECT_EQ (memories[0], 10u);

        // Not stale: nothing happens.
        s->XsetMIPSUse (0, 1.0);
        s->XupdateResourceEstimate (true, c.audio, c.logic, total, memories);
        EXPECT_EQ (s->XgetMIPSUse (0), 1.0);
    }
    // The shares are single-precision constants.
    auto one = schematic (1, 2, 0);
    auto s = schematic (1, 2);
    ASSERT_TRUE (estimate (*s)) << text;
    // A core without modules reports the bare share, 0.15, while a core in use reports a
    // percentage such as 15.0. The comparison is exact because the value is the single-precision
    // constant widened to double.
    EXPECT_EQ (s->XgetMIPSUse (1), 0.15000000596046448);
    auto older = schematic (0, 2);
    ASSERT_TRUE (estimate (*older)) << text;
    EXPECT_EQ (older->XgetMIPSUse (1), 0.12999999523162842);
    // A limit of 0 gives no figure.
    one->XsetMIPSUse (0, 42.0);
    ASSERT_TRUE (estimate (*one)) << text;
    EXPECT_EQ (one->XgetMIPSUse (0), 0.15000000596046448);
}

// --- placement on the cores -------------------------------------------------------------------------------------

TEST_F (CompileFixture, a_per_core_limit_starts_the_next_core_and_fails_on_the_last)
{
    // A core takes two modules of this kind. Three of them need the second core, and five are one
    // more than both cores can hold.
    for (int count : { 3, 5 })
    {
        auto s = schematic (1, 2);
        juce::Array<XDSPCompilableComponent*> modules;
        for (int i = 0; i < count; ++i)
            modules.add (add (*s, limited));
        const bool done = estimate (*s);
        // Both counts share these tables, as three modules read only the first three entries. The
        // fifth has no core left to go to and stays on the last one, where it still gets a core
        // number and an id.
        const int cores[] = { 0, 0, 1, 1, 1 };
        // Ids start anew on each core at 4096 times its index, so the third module, the first on
        // core 1, has 4096.
        const int ids[] = { 0, 1, 4096, 4097, 4098 };
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ (modules[i]->XgetCoreNumber(), cores[i]) << count << " " << i;
            EXPECT_EQ (modules[i]->XgetDynamicID(), ids[i]) << count << " " << i;
        }
        if (count == 3)
        {
            EXPECT_TRUE (done) << text;
            // With 100 MIPS for each module: (1500 + 200) / 10000 is 17% and (1500 + 100) / 10000
            // is 16%.
            EXPECT_DOUBLE_EQ (s->XgetMIPSUse (0), 17.0);
            EXPECT_DOUBLE_EQ (s->XgetMIPSUse (1), 16.0);
        }
        else
        {
            EXPECT_FALSE (done);
            EXPECT_EQ (code, 2);
            EXPECT_EQ (text, "Too Many DSP module of type :Lim. Please reduce the number of DSP module of this type.");
            // The figures are worked out in spite of the failure and include the module that is
            // too many: 1500 + 3 x 100 = 1800, or 18%.
            EXPECT_DOUBLE_EQ (s->XgetMIPSUse (1), 18.0);
        }
    }
}

TEST_F (CompileFixture, outputs_go_to_the_last_core_and_an_unused_core_keeps_the_base_share)
{
    // Runs for both families, as the rule for outputs is the same and only the base share differs.
    for (int dspType : { 0, 1 })
    {
        auto s = schematic (dspType, 2);
        auto* in = add (*s, source);
        auto* mid = add (*s, plain);
        link (*in, 0, *mid, 0);
        ASSERT_TRUE (estimate (*s)) << text;
        // Both modules fit on the first core, so the second stays empty and shows only its share.
        EXPECT_EQ (mid->XgetCoreNumber(), 0);
        EXPECT_EQ (s->XgetMIPSUse (1), dspType == 0 ? 0.12999999523162842 : 0.15000000596046448);

        auto* out = add (*s, sink);
        link (*mid, 0, *out, 0);
        ASSERT_TRUE (estimate (*s)) << text;
        // The first core has ample room for the sink, so its place on core 1 comes from its being
        // an output and not from the load. As the first module there it has id 4096.
        EXPECT_EQ (out->XgetCoreNumber(), 1);
        EXPECT_EQ (out->XgetDynamicID(), 4096);
    }
}

TEST_F (CompileFixture, a_buffer_that_crosses_cores_costs_300_units_on_both_and_one_core_never_remaps)
{
    // The same two modules in both rounds. With two cores the sink goes to the last one and the
    // source stays on the first, so the buffer between them has to cross; with one core nothing
    // can.
    for (int cores : { 1, 2 })
    {
        auto s = schematic (1, cores);
        auto* in = add (*s, source);
        auto* out = add (*s, sink);
        link (*in, 0, *out, 0);
        ASSERT_TRUE (estimate (*s)) << text;
        // The base share: 1500 of 10000 on each core; the crossing buffer 300 more.
        const double expected = cores == 2 ? 15.0 + 3.0 : 15.0;
        for (int core = 0; core < cores; ++core)
            EXPECT_DOUBLE_EQ (s->XgetMIPSUse (core), expected) << cores;
    }
}

TEST_F (CompileFixture, group_costs_are_paid_once_per_core)
{
    // One core: base 1500 + 100 once; data memory A 10 once of 1000 (IO memory 0 + 3 x 64 + 3).
    auto s = schematic (1, 1, 10000, { 1195, 0, 0, 0, 0, 0, 0 });
    // Two modules of one group: 1500 + 100 = 1600 MIPS and 10 units of memory. Paying twice would
    // give 17% and 2%.
    add (*s, grouped);
    add (*s, grouped);
    ASSERT_TRUE (estimate (*s)) << text;
    EXPECT_DOUBLE_EQ (s->XgetMIPSUse (0), 16.0);
    EXPECT_DOUBLE_EQ (s->XgetMemoryUse (0, 0), 1.0);

    // On two cores, split by the per-core limit of a third kind, each core pays.
    auto two = schematic (1, 2);
    // The modules have no links, so they are placed in child order. The third limited one does not
    // fit on the first core and opens the second, and the grouped module after it follows there,
    // which puts one of the group on each core.
    add (*two, grouped);
    add (*two, limited);
    add (*two, limited);
    add (*two, limited);
    add (*two, grouped);
    ASSERT_TRUE (estimate (*two)) << text;
    // Core 1: base 1500 + 100 + 200; core 2: 1500 + 100 + 100.
    EXPECT_DOUBLE_EQ (two->XgetMIPSUse (0), 18.0);
    EXPECT_DOUBLE_EQ (two->XgetMIPSUse (1), 17.0);
}

TEST_F (CompileFixture, remaining_memory_with_headroom_keeps_modules_on_the_core)
{
    // Five modules of 1000 MIPS: the target is 4000 per core. The fourth is
    // over it; it stays when the last module's 20 units of data memory B,
    // times 1.1, are more than the other core holds.
    for (auto [limit, fourthCore] : { std::pair { 21u, 0 }, std::pair { 23u, 1 } })
    {
        // The 20 units with headroom are 22: more than a limit of 21, so the fourth module stays,
        // but less than 23, so it may move. The target is (2 x 1500 + 5 x 1000) / 2 = 4000. The
        // first core stands at 3500 before the third module and at 4500 before the fourth.
        auto s = schematic (1, 2, 10000, { 0, limit, 0, 0, 0, 0, 0 });
        juce::Array<XDSPCompilableComponent*> modules;
        for (int i = 0; i < 4; ++i)
            modules.add (add (*s, heavy));
        modules.add (add (*s, heavyMemory));
        ASSERT_TRUE (estimate (*s)) << text;
        EXPECT_EQ (modules[2]->XgetCoreNumber(), 0) << limit;
        EXPECT_EQ (modules[3]->XgetCoreNumber(), fourthCore) << limit;
    }
}

// --- limits -----------------------------------------------------------------------------------------------------

TEST_F (CompileFixture, mips_peaks_ask_or_fail_by_family)
{
    // A row expects either a question, which the answer decides, or a warning, which ends the
    // compile. The peak is text because it is compared as a number and also appears in the
    // warning. For the current family 130% is still a question and 131% is refused, unless the
    // superUser setting is on.
    struct Case
    {
        int dspType, channels;
        bool superUser;
        int answer;
        bool asked, warned, done;
        const char* peak;
    };
    // One core of 10000: current family 1500 + 100 n; older 1299 + 1 + 100 n.
    const Case cases[] = {
        { 1, 110, false, 1, true, false, true, "125" },
        { 1, 115, false, 1, true, false, true, "130" },
        { 1, 115, false, 0, true, false, false, "130" },
        { 1, 116, false, 1, false, true, false, "131" },
        { 1, 116, true, 1, true, false, true, "131" },
        { 0, 106, false, 1, true, false, true, "119" },
        { 0, 108, false, 1, false, true, false, "121" },
    };
    for (const auto& c : cases)
    {
        ScopedSetting superUser (XSystemSettings::XgetSystemSettings().superUser, c.superUser);
        script (c.answer);
        auto s = schematic (c.dspType, 1);
        add (*s, scaled, c.channels);
        // The two branches are pointers to different classes, so one is cast to the base to give
        // the conditional a common type. The netlist, presets and config must belong to the family
        // of the schematic.
        XDSPBernowNetlist::Ptr netlist = c.dspType == 1 ? (XDSPBernowNetlist*) new XDSPDorvanNetlist() : new XDSPHalvorinNetlist();
        netlist->XinitializeNetlistHeader (1, 1);
        std::unique_ptr<XDSPBernowPreset> presets (c.dspType == 1 ? (XDSPBernowPreset*) new XDSPDorvanPreset() : new XDSPHalvorinPreset());
        std::unique_ptr<XDSPBernow3rdPartyControlConfig> config (
            c.dspType == 1 ? (XDSPBernow3rdPartyControlConfig*) new XDSPDorvan3rdPartyControlConfig() : new XDSPHalvorin3rdPartyControlConfig());
        int errorCode = 0;
        // Text from before the compile. It stays when the user accepts the peak, while a refusal
        // replaces it with text 267 instead of appending.
        juce::String errors = "kept\n";
        const bool done = s->XcompileSchematic (&device, netlist.get(), presets.get(), config.get(), errorCode, errors);
        const auto where = juce::String (c.dspType) + " " + juce::String (c.channels);
        EXPECT_EQ (done, c.done) << where;
        EXPECT_DOUBLE_EQ (s->XgetMIPSUse (0), juce::String (c.peak).getDoubleValue()) << where;
        // Each row shows exactly one box, a question or a warning, and the entry read next exists
        // only if this holds.
        ASSERT_EQ (boxes.shown.size(), 1u) << where;
        const auto& box = boxes.shown[0];
        if (c.asked)
        {
            EXPECT_EQ (box.kind, XDialogs::Kind::question);
            EXPECT_EQ (box.title, "Please Select");
            EXPECT_EQ (box.message, XgetMessageText (265));
        }
        if (c.warned)
        {
            EXPECT_EQ (box.title, "Warning Detected.");
            EXPECT_EQ (box.message, XgetMessageText (264) + c.peak + "%\n\n" + XgetMessageText (268));
        }
        if (c.done)
            EXPECT_EQ (errors, "kept\n") << where;
        else
        {
            EXPECT_EQ (errors, XgetMessageText (267)) << where;
            EXPECT_EQ (errorCode, 2);
        }

        // The estimate computes the same figures without a box.
        boxes.shown.clear();
        // Without this the estimate would count as fresh and return early, and the absence of a
        // box would prove nothing.
        s->XsetEstimateStale (true);
        estimate (*s);
        EXPECT_TRUE (boxes.shown.empty());
    }
}

TEST_F (CompileFixture, a_memory_peak_shows_every_kind_in_order_and_fails)
{
    // The answer 1 would accept a question. The compile must fail all the same, because a memory
    // peak is reported and not put to the user.
    script (1);
    // Only data memory B has a limit, and the module needs 150 units of these 100. The kinds with
    // a limit of 0 are listed as 0%, so the message has its seven entries in any case.
    auto s = schematic (1, 1, 10000, { 0, 100, 0, 0, 0, 0, 0 });
    add (*s, memoryHungry);
    XDSPBernowNetlist::Ptr netlist = new XDSPDorvanNetlist();
    netlist->XinitializeNetlistHeader (1, 1);
    XDSPDorvanPreset presets;
    XDSPDorvan3rdPartyControlConfig config;
    int errorCode = 0;
    juce::String errors;
    EXPECT_FALSE (s->XcompileSchematic (&device, netlist.get(), &presets, &config, errorCode, errors));
    ASSERT_EQ (boxes.shown.size(), 1u);
    EXPECT_EQ (boxes.shown[0].message,
               XgetMessageText (266)
                   + "Data Mem A 0% : Data Mem B 150% : Program Mem A 0% : Program Mem B 0% : Instruction Mem A 0% : "
                     "Instruction Mem B 0% : External Mem 0%\n\n"
                   + XgetMessageText (268));
    EXPECT_EQ (errors, XgetMessageText (267));
    EXPECT_EQ (errorCode, 2);
}

// --- phantom power -----------------------------------------------------------------------------------------------

TEST_F (CompileFixture, phantom_switches_over_the_budget_warn_without_failing)
{
    // The use is a percentage of the budget: 9 switches of 8 are 112.5% and 8 of 8 exactly 100%,
    // which does not warn yet. A value of -1 means there is no budget to measure against.
    struct Case
    {
        int deviceId, switchesOn;
        double use;
        bool warned;
    };
    const Case cases[] = {
        { kPhantomDevice, 9, 112.5, true },
        { kPhantomDevice, 8, 100.0, false },
        { kNoBudgetDevice, 9, -1.0, false },
        { 0, 9, -1.0, false },   // not card-based
    };
    for (const auto& c : cases)
    {
        // Id 0 stands for the fixture's device, which is not made from a definition; the pointer
        // then stays null and is replaced by that device further down.
        std::unique_ptr<XBaseObject> made (c.deviceId != 0 ? XBaseObject::XcreateObject (c.deviceId, nullptr) : nullptr);
        auto* cardDevice = dynamic_cast<XGenericDevice*> (made.get());
        if (c.deviceId != 0)
        {
            ASSERT_NE (cardDevice, nullptr) << c.deviceId;
            // The name is set because the warning quotes it.
            cardDevice->XsetName ("Rack");
        }
        auto s = schematic (1, 1);
        addSystemComponents (*s, false);
        s->XsetDSPType (s->XgetDSPType(), s->XgetCoreCount());
        auto* hardware = s->XgetHardwareComponent();
        hardware->XsetNumberOfInputs (12);
        // The points are rebuilt after the number of inputs has changed and before any switch is
        // set, so that channels up to the ninth have a value to set. Twelve inputs leave some
        // unused in each row.
        hardware->XreConstructIOPointsFromDefinition();
        for (int channel = 0; channel < c.switchesOn; ++channel)
            ASSERT_TRUE (hardware->XsetCurrentValueByKey (dsptest::compiletestKey (3, channel, 0, 1), 1));
        // Once as an estimate and once as a full compile. Unlike the limit boxes, the phantom
        // warning appears in both.
        for (bool full : { false, true })
        {
            // Answers 0, which refuses when a MIPS peak is asked about. Here the run must still
            // succeed, as the warning takes no decision from the user.
            script (0);
            XBaseDevice* target = cardDevice != nullptr ? static_cast<XBaseDevice*> (cardDevice) : &device;
            bool done = false;
            int errorCode = 0;
            juce::String errors;
            if (full)
            {
                XDSPBernowNetlist::Ptr netlist = new XDSPDorvanNetlist();
                netlist->XinitializeNetlistHeader (1, 1);
                XDSPDorvanPreset presets;
                XDSPDorvan3rdPartyControlConfig config;
                done = s->XcompileSchematic (target, netlist.get(), &presets, &config, errorCode, errors);
            }
            else
                done = s->XestimateResource (target, errorCode, errors);
            EXPECT_TRUE (done) << errors;
            EXPECT_EQ (s->XgetPhantomUse(), c.use) << c.deviceId;
            EXPECT_EQ (errorCode, c.warned ? 1 : 0);
            ASSERT_EQ (boxes.shown.size(), c.warned ? 1u : 0u);
            if (c.warned)
            {
                EXPECT_EQ (boxes.shown[0].title, "Warning Detected.");
                EXPECT_EQ (boxes.shown[0].message, "Device Rack\n" + XgetMessageText (495) + "100mA. " + XgetMessageText (496)
                                                       + "100mA.");
            }
            // Makes the full compile work the figures out again and not start from those of the
            // estimate.
            s->XsetEstimateStale (true);
        }
    }
}

// --- outputs ---------------------------------------------------------------------------------------------------------

namespace
{
    // The three records that a full compile fills, made for one family, together with the code and
    // text it returns. The number of cores must match the schematic's, since the netlist is laid
    // out from it.
    struct Outputs
    {
        explicit Outputs (int dspType, int cores = 1)
        {
            netlist = dspType == 1 ? (XDSPBernowNetlist*) new XDSPDorvanNetlist() : new XDSPHalvorinNetlist();
            netlist->XinitializeNetlistHeader (1, (juce::uint32) cores);
            presets.reset (dspType == 1 ? (XDSPBernowPreset*) new XDSPDorvanPreset() : new XDSPHalvorinPreset());
            presets->XresetPresets (1);
            config.reset (dspType == 1 ? (XDSPBernow3rdPartyControlConfig*) new XDSPDorvan3rdPartyControlConfig()
                                       : new XDSPHalvorin3rdPartyControlConfig());
        }
        bool compile (XSchematicContainer& s, XBaseDevice& device)
        {
            // Cleared for each run, while the records themselves are not; a test that needs fresh
            // records makes another Outputs.
            code = 0;
            text.clear();
            return s.XcompileSchematic (&device, netlist.get(), presets.get(), config.get(), code, text);
        }
        XDSPBernowNetlist::Ptr netlist;
        std::unique_ptr<XDSPBernowPreset> presets;
        std::unique_ptr<XDSPBernow3rdPartyControlConfig> config;
        int code = 0;
        juce::String text;
    };
}

TEST_F (CompileFixture, the_netlist_position_limit_of_each_family)
{
    // A plain module of n channels writes 4 + 2n words after the 24-byte header.
    struct Case
    {
        // Pairs on either side of the limit. At two bytes a word, 1014 channels end at 24 + 2 x (4
        // + 2028) = 4088 and fit, and 1015 end at 4092 and do not. For the current family the ends
        // are 8184 and 8188.
        int dspType, channels;
        bool overflow;
    };
    const Case cases[] = { { 0, 1015, true }, { 0, 1014, false }, { 1, 2039, true }, { 1, 2038, false } };
    for (const auto& c : cases)
    {
        LogCapture log (1);
        auto s = schematic (c.dspType, 1, 100000000);
        add (*s, plain, c.channels);
        Outputs out (c.dspType);
        // All four rows fail, since even 1014 channels need 2029 words where a core has 1536. The
        // text and the log show which of the two limits was met first.
        EXPECT_FALSE (out.compile (*s, device));
        EXPECT_EQ (out.code, 2);
        // Whatever passes the position fails at the word limit.
        EXPECT_EQ (out.text.startsWith (XgetMessageText (64) + "\n"), c.overflow) << c.dspType << " " << c.channels;
        EXPECT_EQ (hasError (log, "XSchematicContainer::xgenerateSchematicNetlist: Netlist overflow"), c.overflow);
    }
}

TEST_F (CompileFixture, the_word_limit_of_a_core)
{
    // Words of a plain module of n channels: n + n + 1.
    for (auto [first, second, words] : { std::tuple { 700, 67, 1536 }, std::tuple { 768, 0, 1537 } })
    {
        // One row fills the core exactly: 700 channels take 1401 words and 67 take 135, together
        // 1536. The other goes one word over with a single module of 768 channels.
        auto s = schematic (1, 1, 100000000);
        add (*s, plain, first);
        if (second > 0)
            add (*s, plain, second);
        Outputs out (1);
        const bool done = out.compile (*s, device);
        EXPECT_EQ (done, words <= 1536) << words << out.text;
        if (words > 1536)
            EXPECT_EQ (out.text, XgetMessageText (399) + juce::String (words) + "\n" + XgetMessageText (164) + "1536\n");
    }
}

TEST_F (CompileFixture, parameter_and_meter_limits)
{
    // Here extra is only a flag: any value but 0 adds one more manyParameters module with a single
    // channel.
    struct Case
    {
        int dspType, definitionId, channels, extra;
        juce::String expected;
    };
    const Case cases[] = {
        // 128 parameters x 128 channels, then one more module's.
        { 1, manyParameters, 128, plain,
          XgetMessageText (65) + "16385\n" + XgetMessageText (164) + "16384\n" },
        // 64 meters x 33 channels = 2112 > 2048.
        { 1, meters, 33, 0, XgetMessageText (66) + "2049\n" + XgetMessageText (164) + "2048\n" },
    };
    for (const auto& c : cases)
    {
        auto s = schematic (c.dspType, 1, 100000000);
        // 128 x 128 is 16384, exactly the limit, so the first row passes until the added module.
        // The messages name the first count over the limit, 16385 and 2049, and not the full
        // total, which for the meters would be 2112.
        add (*s, c.definitionId, c.channels);
        if (c.extra != 0)
            add (*s, manyParameters, 1);
        Outputs out (c.dspType);
        EXPECT_FALSE (out.compile (*s, device));
        EXPECT_EQ (out.code, 2);
        EXPECT_EQ (out.text, c.expected);
    }
}

TEST_F (CompileFixture, the_core_headers_carry_the_counts)
{
    // Two cores: a source on core 1, an output on core 2.
    auto s = schematic (1, 2);
    auto* in = add (*s, source);
    auto* out = add (*s, sink);
    link (*in, 0, *out, 0);
    // Two cores here as well, so that the netlist has a region for each of them.
    Outputs outputs (1, 2);
    ASSERT_TRUE (outputs.compile (*s, device)) << outputs.text;
    const auto* buffer = outputs.netlist->XgetBuffer();
    const auto region = outputs.netlist->XgetCoreRegionSize();
    for (juce::uint32 core = 0; core < 2; ++core)
    {
        // The regions lie one behind the other at a fixed distance, and each begins with its own
        // header. Words are stored with the high byte first.
        const auto* header = buffer + core * region;
        const auto word = [header] (int offset) { return (header[offset] << 8) | header[offset + 1]; };
        EXPECT_EQ (word (0), 1) << core;   // one module per core
        // The last byte of the 24-byte header holds the index of the sampling rate, 0 in this
        // schematic.
        EXPECT_EQ (header[23], 0);           // 48KHz
        juce::ignoreUnused (word);
    }
}

TEST_F (CompileFixture, presets_of_named_project_presets_only_and_in_the_family_range)
{
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
    ASSERT_NE (project, nullptr);
    auto* list = project->XgetPresetContainer();
    ASSERT_NE (list, nullptr);
    // Slots 0 and 70 get names in the project, and the module stores values for both further down.
    // Only slot 0 is read back from the record.
    ASSERT_TRUE (list->XaddProjectPresetData (0, "Morning", false));
    ASSERT_TRUE (list->XaddProjectPresetData (70, "Late", false));
    auto s = schematic (0, 1);
    // The preset names are kept by the project, so the schematic is hung below it for this test.
    // The link is a plain pointer and is taken away again at the end, while both objects still
    // exist.
    s->XsetParent (project.get());
    addSystemComponents (*s, false);
    s->XsetDSPType (s->XgetDSPType(), s->XgetCoreCount());
    auto* module = add (*s, manyParameters, 1);
    module->XsetCurrentValueToPreset (0);
    module->XsetCurrentValueToPreset (70);
    Outputs out (0);
    // The slots have to be enabled in the record before the compile. The second record below
    // leaves this out, and that is what makes it fail.
    for (int slot : { 0, 70 })
        out.presets->XenablePreset ((juce::uint16) slot, "P", false);
    EXPECT_TRUE (out.compile (*s, device)) << out.text;
    auto* older = dynamic_cast<XDSPHalvorinPreset*> (out.presets.get());
    // The system components' entries come first, without values; the module's follow.
    int value = -1;
    bool written = false;
    // Searches for the first entry with a value, because its index depends on how many entries the
    // system components put before it. The bound of 300 only ends the search when nothing was
    // written.
    for (int index = 0; index < 300 && ! written; ++index)
        written = older->XgetPresetDataValue (0, index, value);
    EXPECT_TRUE (written);

    // A preset record that cannot take the slot fails with text 94.
    Outputs failing (0);
    LogCapture log (1);
    // The same schematic has just compiled, so the record is the only difference. The system
    // components write first, which is why the log names them and not the module.
    EXPECT_FALSE (failing.compile (*s, device));
    EXPECT_EQ (failing.text, XgetMessageText (94));
    EXPECT_TRUE (hasError (log, "XSchematicContainer::xgeneratePresetData: Error generating system module preset"));
    s->XsetParent (nullptr);
}

TEST_F (CompileFixture, a_failing_cpu_entry_stops_before_any_module_writes)
{
    LogCapture log (1);
    auto s = schematic (1, 1);
    addSystemComponents (*s, false);
    s->XsetDSPType (s->XgetDSPType(), s->XgetCoreCount());
    add (*s, plain);
    Outputs out (1);
    // Drops the config that Outputs made, so a null pointer reaches the compile and the first
    // entry of the third-party pass already fails.
    out.config.reset();
    EXPECT_FALSE (out.compile (*s, device));
    EXPECT_EQ (out.text, XgetMessageText (157));
    EXPECT_TRUE (hasError (log, "XSchematicContainer::xgenerate3rdPartyConfigData: Error generating system module config"));
    // This line must be absent, so the text has to match the logged one to the letter, double
    // space included; with any other text the check would pass without testing anything.
    EXPECT_FALSE (hasError (log, "XSchematicContainer::xgenerate3rdPartyConfigData: Error generating DSP  module config"));
}

TEST_F (CompileFixture, card_buffer_bases_follow_the_kind)
{
    auto s = schematic (1, 1);
    addSystemComponents (*s);
    s->XsetDSPType (s->XgetDSPType(), s->XgetCoreCount());
    // The object id of a card and the buffer base it must end up with. The order also gives the
    // slots, but the bases do not depend on it: cards with base 0 stand between others.
    const std::pair<int, int> cards[] = { { 65527, 0 }, { 65525, 64 }, { 65511, 64 }, { 65509, 320 },
                                          { 65523, 0 },  { 65505, 0 },  { 65520, 128 }, { 65521, 256 }, { 65507, 0 } };
    int slot = 1;
    for (auto [definitionId, base] : cards)
    {
        juce::ignoreUnused (base);
        ASSERT_TRUE (s->XreplaceCardModuleToSchematic (definitionId, slot++, 4)) << definitionId;
    }
    // A marker that no row expects. Without it, a card whose base should be 0 could pass without
    // the estimate ever having set it.
    for (auto* card : s->XgetCardModules())
        card->XsetBufferBase (999);
    ASSERT_TRUE (estimate (*s)) << text;
    for (auto* card : s->XgetCardModules())
    {
        const auto id = card->XgetObjectID();
        // Looked up by object id and not by position, because the list of cards can hold more
        // entries than were placed here.
        const auto row = std::find_if (std::begin (cards), std::end (cards), [id] (auto& c) { return c.first == id; });
        if (row == std::end (cards))
            continue;   // the other half of a card pair
        EXPECT_EQ (card->XgetBufferBase(), row->second) << id;
    }
}

TEST_F (CompileFixture, debug_files_are_written_when_the_setting_is_on)
{
    // Set before the compile, which writes the files as it runs. They are looked for in the data
    // folder that the fixture's constructor has set.
    ScopedSetting debug (XSystemSettings::XgetSystemSettings().logDSPDebug, true);
    auto s = schematic (1, 1);
    add (*s, plain);
    Outputs out (1);
    ASSERT_TRUE (out.compile (*s, device)) << out.text;
    EXPECT_TRUE (home.getChildFile ("data").getChildFile ("DSP_debug_0.txt").existsAsFile());
    EXPECT_TRUE (home.getChildFile ("data").getChildFile ("DSP_paramDebug.txt").existsAsFile());
}

} // namespace schematiccontainercompiletest
