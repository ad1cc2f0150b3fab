// The control-logic compile: hop numbering, execution order, IO-buffer ids,
// invalid sequences and the compiled file.
#include "CTLFrameFixture.h"
#include "model/XCompilableIO.h"
#include "project/XProjectDeviceIDMaps.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XScopedIOBufferIDAllocators.h"
#include "text/XLocalisedText.h"

using namespace ctltest;

namespace
{
    // Gathers everything a compile hands back through references, so a test can check it after the
    // allocators are gone.
    struct Compiled
    {
        bool ok = false;
        int code = 0;
        juce::String errors;
        juce::Array<XCTLCompilableComponent*> order;
        juce::uint16 count = 0, audio = 0, logic = 0;
    };

    // Runs only the first stage, which orders the blocks and puts buffer ids on their points.
    // Tests using it therefore read ids with bufferOf. A test can pass its own allocator to start
    // from a chosen id; the pointer must stay valid for the call.
    Compiled preCompile (XControlSchematicContainer& doc, XUniqueDorvanLogicIOBufferID* allocator = nullptr)
    {
        XUniqueDorvanAudioIOBufferID audio (0);
        XUniqueDorvanLogicIOBufferID logic (0);
        XScopedIOBufferIDAllocators current (&audio, allocator != nullptr ? allocator : &logic);
        Compiled c;
        c.ok = doc.xpreCompileSchematic (c.order, c.count, c.audio, c.logic, c.code, c.errors);
        return c;
    }

    // Runs the full assignment, which also fills each block's own buffer table and dynamic id, so
    // tests using it can ask the block itself. The two empty maps mean that no device is known.
    Compiled assign (XControlSchematicContainer& doc)
    {
        XUniqueDorvanAudioIOBufferID audio (0);
        XUniqueDorvanLogicIOBufferID logic (0);
        XScopedIOBufferIDAllocators current (&audio, &logic);
        Compiled c;
        c.ok = doc.XassignCompiledSchematic ({}, {}, c.order, c.code, c.errors);
        return c;
    }

    juce::StringArray namesOf (const juce::Array<XCTLCompilableComponent*>& order)
    {
        juce::StringArray names;
        for (auto* m : order)
            names.add (m->XgetName());
        return names;
    }

    int bufferOf (XIO* point)
    {
        return xasPoint (point)->XgetIOBuffer();
    }

    // A loop, a missing definition and a link beyond the buffer table all give the user this same
    // text, so the tests also check the log line to tell the causes apart.
    const juce::String ctl0002 = "Internal Error. Code=CTL0002\n";
}

// A block's hop is one more than the highest hop feeding it, which gives 1 to 4 along the chain.
// The dynamic id is the position in the execution order, counted from 0, so in a chain without
// branches it is the hop less one.
TEST_F (CTLFixture, AChainGetsHopsOneToFourAndDynamicIdsInOrder)
{
    // Added out of order: the hops, not the child order, decide.
    auto* m4 = add (800100, "M4");
    auto* m2 = add (800100, "M2");
    auto* m1 = add (800100, "M1");
    auto* m3 = add (800100, "M3");
    ASSERT_TRUE (link (m1, 0, m2, 0));
    ASSERT_TRUE (link (m2, 0, m3, 0));
    ASSERT_TRUE (link (m3, 0, m4, 1));
    const auto c = assign (doc());
    ASSERT_TRUE (c.ok) << c.errors;
    EXPECT_EQ (namesOf (c.order), juce::StringArray ({ "M1", "M2", "M3", "M4" }));
    int expected = 1;
    for (auto* m : { m1, m2, m3, m4 })
    {
        EXPECT_EQ (m->XgetModuleHopCount(), expected) << m->XgetName();
        EXPECT_EQ (m->XgetDynamicID(), expected - 1) << m->XgetName();
        ++expected;
    }
    // Ids: open inputs 0, open outputs 1, linked outputs 2, 3, 4 in placing order.
    EXPECT_EQ (m1->XgetInputBuffer (0), 0);
    EXPECT_EQ (m1->XgetOutputBuffer (0), 2);
    EXPECT_EQ (m2->XgetInputBuffer (0), 2);
    EXPECT_EQ (m2->XgetOutputBuffer (0), 3);
    EXPECT_EQ (m4->XgetInputBuffer (1), 4);
    EXPECT_EQ (m4->XgetInputBuffer (0), 0);
    EXPECT_EQ (m4->XgetOutputBuffer (0), 1);
    // The highest id in use: three linked outputs, numbered from 2, end at 4.
    EXPECT_EQ (doc().XgetMaxIOBuffer(), 4);
}

// D hears from A at hop 1 and from C at hop 3. The longer path decides, so D gets 3 + 1 = 4 and
// runs after both.
TEST_F (CTLFixture, ABlockFedByHopOneAndHopThreeGetsHopFour)
{
    auto* a = add (800100, "A");
    auto* b = add (800100, "B");
    auto* c = add (800100, "C");
    auto* d = add (800100, "D", 0, 0, 2);
    ASSERT_TRUE (link (a, 0, b, 0));
    ASSERT_TRUE (link (b, 0, c, 0));
    ASSERT_TRUE (link (c, 0, d, 0));
    ASSERT_TRUE (link (a, 0, d, 1));
    const auto r = preCompile (doc());
    ASSERT_TRUE (r.ok) << r.errors;
    EXPECT_EQ (d->XgetModuleHopCount(), 4);
    EXPECT_EQ (r.count, 4);
    // A's output has two links: both far ends share its id.
    EXPECT_EQ (bufferOf (b->XgetInputPoint (0)), bufferOf (d->XgetInputPoint (1)));
}

// Back, X and Y share hop 1 and keep the order in which they were added; Z follows at hop 2. Out
// was added first but gets the number of blocks, 5, as its hop and so runs last. Hops can leave
// gaps, as 3 and 4 do here.
TEST_F (CTLFixture, EqualHopsAreOrderedByChildOrderAndOutputsGoLast)
{
    auto* out = add (800005, "Out");          // signal output only: hop N
    auto* feedback = add (800600, "Back");    // source and output: hop 1
    auto* x = add (800100, "X");
    auto* y = add (800100, "Y");
    auto* z = add (800100, "Z");
    ASSERT_TRUE (link (x, 0, z, 0));
    ASSERT_TRUE (link (y, 0, z, 1));
    const auto r = preCompile (doc());
    ASSERT_TRUE (r.ok) << r.errors;
    EXPECT_EQ (r.count, 5);
    EXPECT_EQ (out->XgetModuleHopCount(), 5);
    EXPECT_EQ (feedback->XgetModuleHopCount(), 1);
    EXPECT_EQ (namesOf (r.order), juce::StringArray ({ "Back", "X", "Y", "Z", "Out" }));
}

TEST_F (CTLFixture, AThreeLinkFanOutSharesOneIdAndOpenPointsGetTheReservedIds)
{
    auto* source = add (800100, "S");
    std::vector<XCTLCompilableComponent*> readers;
    for (auto name : { "R1", "R2", "R3" })
    {
        readers.push_back (add (800100, name));
        ASSERT_TRUE (link (source, 0, readers.back(), 1));
    }
    const auto r = preCompile (doc());
    ASSERT_TRUE (r.ok) << r.errors;
    EXPECT_EQ (bufferOf (source->XgetOutputPoint (0)), 2);
    for (auto* reader : readers)
    {
        EXPECT_EQ (bufferOf (reader->XgetInputPoint (1)), 2);
        EXPECT_EQ (bufferOf (reader->XgetInputPoint (0)), 0);
        EXPECT_EQ (bufferOf (reader->XgetOutputPoint (0)), 1);
    }
    // The highest logic id is 2: an id belongs to an output, not to a link, so three links use up
    // only one.
    EXPECT_EQ (r.logic, 2);
}

// Saves a document with a loop that cannot be ordered, then breaks the loop with a feedback block
// and saves again. The failed save must leave no file, no ids on the blocks and no current
// allocator behind.
TEST_F (CTLFixture, TwoGatesInALoopAreAnInvalidSequenceAndAFeedbackBlockMakesItValid)
{
    morixtest::LogFileCapture log;
    auto* a = add (800100, "A");
    auto* b = add (800100, "B");
    ASSERT_TRUE (link (a, 0, b, 0));
    ASSERT_TRUE (link (b, 0, a, 0));
    // Filled beforehand to show that the compile adds its message to the text and does not replace
    // what the caller already collected.
    juce::String errors = "before\n";
    int code = 0;
    juce::String fileText = "x";
    const auto target = morixtest::testHome().getChildFile ("ProjectControlSchematic.xml");
    EXPECT_FALSE (doc().XsaveCompiledSchematic (target.getFullPathName(), {}, {}, fileText, code, errors));
    EXPECT_EQ (errors, "before\n" + ctl0002);
    EXPECT_EQ (code, 2);
    EXPECT_FALSE (target.exists());
    EXPECT_EQ (a->XgetDynamicID(), 0);
    EXPECT_EQ (b->XgetOutputBuffer (0), 0);
    // The save sets up its own allocators, and they have to be taken down on the failing path too.
    EXPECT_EQ (XUniqueLogicIOBufferID::XgetCurrent(), nullptr);
    const auto lines = log.levelAndTextLines (true);
    EXPECT_NE (std::find (lines.begin(), lines.end(), "ERROR|XControlSchematicContainer::xpreCompileSchematic: Invalid Sequence!"),
               lines.end());

    // The same loop through a feedback block compiles.
    doc().XremoveChild (b);
    auto* back = add (800600, "Back");
    ASSERT_TRUE (link (a, 0, back, 0));
    ASSERT_TRUE (link (back, 0, a, 0));
    errors.clear();
    code = 0;
    EXPECT_TRUE (doc().XsaveCompiledSchematic (target.getFullPathName(), {}, {}, fileText, code, errors)) << errors;
    EXPECT_EQ (code, 0);
    // A feedback block starts at hop 1 like a source, so it runs first and A, which reads it,
    // comes second.
    EXPECT_EQ (back->XgetDynamicID(), 0);
    EXPECT_EQ (a->XgetDynamicID(), 1);
    EXPECT_EQ (fileText, target.loadFileAsString());
}

TEST_F (CTLFixture, ABlockWithoutDefinitionFailsTheSequence)
{
    morixtest::LogFileCapture log;
    add (800100, "A");
    auto* lost = add (800100, "Lost");
    // The id is changed after the block was made, so the block exists but its definition lookup
    // finds nothing. The assertion below confirms this before the compile runs.
    lost->XsetObjectID (800102);   // an id the served library has no row for
    ASSERT_EQ (lost->XgetDSPModuleDefinition(), nullptr);
    const auto r = preCompile (doc());
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.errors, ctl0002);
    const auto lines = log.levelAndTextLines (true);
    EXPECT_NE (std::find (lines.begin(), lines.end(),
                          "ERROR|XCTLCompilableComponent::XcompileInitialization: Connot obtain module definition!"),
               lines.end());
}

TEST_F (CTLFixture, AnExhaustedAllocatorGivesFFFFWithItsLine)
{
    morixtest::LogFileCapture log;
    auto* a = add (800100, "A");
    auto* b = add (800100, "B");
    ASSERT_TRUE (link (a, 0, b, 0));
    XUniqueDorvanLogicIOBufferID logic (0xFFF2);   // reserved 0xFFF2, 0xFFF3; nothing left below 0xFFF4
    const auto r = preCompile (doc(), &logic);
    // Running out of ids does not fail the compile. The output point carries 0xFFFF instead of an
    // id, and the log records it.
    ASSERT_TRUE (r.ok);
    EXPECT_EQ (bufferOf (a->XgetOutputPoint (0)), 0xFFFF);
    const auto lines = log.levelAndTextLines (true);
    EXPECT_NE (std::find (lines.begin(), lines.end(),
                          "ERROR|XUniqueLogicIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"),
               lines.end());
}

// The buffer table has 64 places, index 0 to 63, while this block has 65 inputs. A link to input
// 63 compiles even though the open input 64 lies beyond the table; only linking input 64 makes the
// compile fail.
TEST_F (CTLFixture, ALinkedPointBeyondTheBufferTableFailsTheCompile)
{
    morixtest::LogFileCapture log;
    auto* wide = add (800101, "Wide", 0, 0, 65);
    auto* source = add (800101, "Src");
    ASSERT_EQ (wide->XgetNumberOfInputs(), 65);
    ASSERT_TRUE (link (source, 0, wide, 63));
    auto r = preCompile (doc());
    ASSERT_TRUE (r.ok) << r.errors;

    ASSERT_TRUE (link (source, 0, wide, 64));
    r = preCompile (doc());
    EXPECT_FALSE (r.ok);
    EXPECT_EQ (r.code, 2);
    EXPECT_EQ (r.errors, ctl0002);
    // A failed compile hands back an empty order, so no partly ordered list can be taken for a
    // result.
    EXPECT_TRUE (r.order.isEmpty());
    const auto lines = log.levelAndTextLines (true);
    ASSERT_FALSE (lines.empty());
    EXPECT_EQ (lines.back(), "ERROR|XControlSchematicContainer::xpreCompileSchematic: Linked point beyond the IO buffer table. Module: Wide ("
                                 + std::to_string (wide->XgetComponentID()) + ") input 64");
}

// All three blocks are bound to device 5, and two of them use the same protocol. The compile has
// to put the mapped address into the bindings before the file is written, collect the drivers and
// return a hash of the file.
TEST_F (CTLFixture, SaveRefreshesBindingsCollectsDriversAndHashesTheFile)
{
    morixtest::LogFileCapture log;
    auto* first = add (800005, "First");
    auto* second = add (800005, "Second");
    auto* third = add (800005, "Third");
    for (auto [module, protocol] : { std::pair { first, 2000009 }, { second, 4000001 }, { third, 2000009 } })
    {
        // The id lives for one round of the loop only, so the bindings checked at the end must be
        // copies.
        XDSPGenericParameterID id;
        id.XsetDevicePermID (5);
        id.XsetProtocolID (protocol);
        ASSERT_TRUE (module->XbindParameter (&id));
    }
    XProjectDeviceIDMaps maps;
    maps.deviceTargets[5] = 0x0F0000000A000102ull;
    const auto file = morixtest::testHome().getChildFile ("ProjectControlSchematic.xml");
    juce::String hash, errors;
    int code = 0;
    ASSERT_TRUE (doc().XcompileProjectSchematic (file, maps, hash, code, errors)) << errors;
    // The hash is the MD5 of the file as it lies on disk, in 32 hex digits, so it has to be taken
    // after the last write.
    EXPECT_EQ (hash, juce::MD5 (file).toHexString());
    EXPECT_EQ (hash.length(), 32);
    // Three bindings give two entries, because protocol 2000009 is used twice and listed once.
    EXPECT_EQ (doc().XgetInstalledDriverList(), juce::Array<int> ({ 2000009, 4000001 }));
    EXPECT_TRUE (file.loadFileAsString().contains ("INSTALLED_DRIVERS=\"2000009 4000001\""));
    // The last block added is checked, which shows that the refresh did not stop at the first
    // binding. The address again comes from the low 32 bits of the mapped id, with 0x0A giving 10.
    EXPECT_EQ (dynamic_cast<XDSPGenericParameterID*> (third->XgetBinding())->XgetIPAddress(), "10.0.1.2");
}
