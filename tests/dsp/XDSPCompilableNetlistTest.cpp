// The module record of a compilable DSP module: golden big-endian words.
#include "DSPTestSupport.h"
#include "model/CompileTestSupport.h"
#include "model/XCompilableTypedIO.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPHalvorinNetlist.h"
#include <gtest/gtest.h>

namespace dspcompilablenetlisttest
{

using namespace dsptest;
using morixtest::fakes::FakePhysicalIOCardModule;

namespace
{
    std::vector<std::string> library()
    {
        return {
            // Control input in group 0; audio and logic inputs per input repetition; an audio output per output
            // repetition; a logic output in group 3.
            definition (20, "Proc", "",
                        "<IO G_0_T_6_IN=\"1\" G_1_T_0_IN=\"1\" G_1_T_1_IN=\"1\" G_2_T_0_OUT=\"1\" G_3_T_1_OUT=\"1\"/>"),
            // A network audio point after the audio point of each input repetition.
            definition (21, "Mixed", "", "<IO G_1_T_0_IN=\"1\" G_1_T_2_IN=\"1\" G_2_T_0_OUT=\"1\" G_2_T_2_OUT=\"1\"/>"),
            definition (31, "OutDvn", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\"", "<IO G_1_T_0_IN=\"1\"/>"),
            definition (32, "InDvn", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\"", "<IO G_1_T_0_OUT=\"1\"/>"),
            definition (137, "ZuvIn", "IS_PHYSICAL_IO=\"TRUE\" IS_ZUV_NETWORK_IO=\"TRUE\"",
                        "<IO G_1_T_0_IN=\"1\" G_1_T_1_IN=\"1\" G_1_T_6_IN=\"1\"/>"),
            definition (33, "Analog", "IS_PHYSICAL_IO=\"TRUE\"", "<IO G_1_T_0_IN=\"1\" G_1_T_1_IN=\"1\" G_1_T_0_OUT=\"1\"/>"),
            definition (34, "Network", "IS_PHYSICAL_IO=\"TRUE\" IS_NETWORK_IO=\"TRUE\"",
                        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" G_1_T_6_OUT=\"1\"/>"),
        };
    }

    struct NetlistFixture : ::testing::Test
    {
        Library definitions { library() };
        TestContainer document;
        // Linked modules live here, so that they are unlinked before any is deleted.
        std::vector<std::unique_ptr<XBaseObject>> owned;

        template <class T>
        T* keep (std::unique_ptr<T> object)
        {
            auto* raw = object.get();
            document.children.push_back (raw);
            owned.emplace_back (std::move (object));
            return raw;
        }

        ~NetlistFixture() override
        {
            for (auto* c : document.children)
                if (auto* m = dynamic_cast<XConnectivityComponent*> (c))
                    m->XdisconnectAll();
            document.children.clear();
        }

        static void setBuffers (XDSPCompilableComponent& m, std::vector<int> inputs, std::vector<int> outputs)
        {
            for (size_t i = 0; i < inputs.size(); ++i)
                if (auto* point = xasPoint (m.XgetInputPoint ((int) i)))
                    point->XsetOutputIOBuffer ((juce::uint16) inputs[i]);
            for (size_t i = 0; i < outputs.size(); ++i)
                if (auto* point = xasPoint (m.XgetOutputPoint ((int) i)))
                    point->XsetOutputIOBuffer ((juce::uint16) outputs[i]);
        }

        // The words the module appended to core 0, and the position answered.
        static std::string record (XDSPCompilableComponent& m, XDSPBernowNetlist& netlist, bool remap,
                                   XDSPCompilableComponent::IdMap& audio, XDSPCompilableComponent::IdMap& logic)
        {
            const auto start = netlist.XgetNetlistPos (0);
            const auto end = m.XwriteNetlistData (&netlist, remap, audio, logic);
            EXPECT_EQ (end, netlist.XgetNetlistPos (0));
            return hexOf (netlist.XgetBuffer() + start, (size_t) (end - start));
        }

        static std::string record (XDSPCompilableComponent& m, XDSPBernowNetlist& netlist)
        {
            XDSPCompilableComponent::IdMap audio, logic;
            return record (m, netlist, false, audio, logic);
        }
    };

    XDSPDorvanNetlist::Ptr currentNetlist()
    {
        XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
        netlist->XinitializeNetlistHeader (42, 1);
        return netlist;
    }

    XDSPHalvorinNetlist::Ptr olderNetlist()
    {
        XDSPHalvorinNetlist::Ptr netlist = new XDSPHalvorinNetlist();
        netlist->XinitializeNetlistHeader (42, 1);
        return netlist;
    }
}

TEST_F (NetlistFixture, WordsByGroupRepetitionAndTypeWithRemapAndPadding)
{
    auto m = makeModule (document, 20, 1, 2, 1);
    ASSERT_NE (m, nullptr);
    ASSERT_EQ (m->XgetNumberOfInputs(), 5);
    ASSERT_EQ (m->XgetNumberOfOutputs(), 2);
    // Inputs: control (group 0), then audio and logic of each repetition; outputs: audio, logic.
    setBuffers (*m, { 0x0005, 0x1002, 0x1000, 0x0FFF, 0x2005 }, { 0x1003, 0x0003 });
    m->XsetBandCount (3);

    auto plain = currentNetlist();
    EXPECT_EQ (record (*m, *plain), "00 14 00 05 00 02 00 03 80 05 10 02 90 00 0f ff a0 05 10 03 80 03 00 00");

    // Remapped: ids from 4096 through the map of their type (absent: 0); 4095 and below unchanged.
    XDSPCompilableComponent::IdMap audio, logic;
    audio.set (0x1002, 7);
    audio.set (0x1003, 8);
    logic.set (0x1000, 3);
    auto remapped = currentNetlist();
    EXPECT_EQ (record (*m, *remapped, true, audio, logic),
               "00 14 00 05 00 02 00 03 80 05 00 07 80 03 0f ff 80 00 00 08 80 03 00 00");

    // A record ending on a 4-byte boundary gets no padding word.
    auto noPad = currentNetlist();
    m->XsetNumberOfOutputs (2);
    setBuffers (*m, { 0x0005, 0x1002, 0x1000, 0x0FFF, 0x2005 }, { 0x1003, 0x1004, 0x0003 });
    EXPECT_EQ (record (*m, *noPad), "00 14 00 05 00 03 00 03 80 05 10 02 90 00 0f ff a0 05 10 03 10 04 80 03");

    // A module on core 1 writes to core 1.
    XDSPDorvanNetlist::Ptr twoCores = new XDSPDorvanNetlist();
    twoCores->XinitializeNetlistHeader (42, 2);
    m->XsetCoreNumber (1);
    XDSPCompilableComponent::IdMap none;
    const auto end = m->XwriteNetlistData (twoCores.get(), false, none, none);
    EXPECT_EQ (end, twoCores->XgetNetlistPos (1));
    EXPECT_EQ (twoCores->XgetNetlistPos (0), 24);
    EXPECT_EQ (end, 24 + 24);
}

TEST_F (NetlistFixture, PointsOfAnotherTypeAreLoggedAndSkipped)
{
    LogCapture log (1);
    auto m = makeModule (document, 21, 1, 2, 1);
    ASSERT_NE (m, nullptr);
    // Inputs: audio, network, audio, network; outputs: audio, network.
    setBuffers (*m, { 0x11, 0, 0x12, 0 }, { 0x13, 0 });
    auto netlist = currentNetlist();
    // Second repetition takes the network point where audio is expected.
    EXPECT_EQ (record (*m, *netlist), "00 15 00 04 00 02 00 00 00 11 00 13");
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSPCompilableComponent::XwriteNetlistData: unmatch Input point type:0") }));
}

TEST_F (NetlistFixture, CountsAreSwappedForPhysicalSourcesAndOutputs)
{
    auto output = makeModule (document, 31, 1, 3, 0);   // 3 inputs, no outputs
    auto source = makeModule (document, 32, 1, 2, 0);   // no inputs, 2 outputs
    auto netlist = currentNetlist();
    const auto out = record (*output, *netlist);
    EXPECT_EQ (out.substr (0, 17), "00 1f 00 03 00 03");   // output count = NUM_IN_IO
    const auto in = record (*source, *netlist);
    EXPECT_EQ (in.substr (0, 17), "00 20 00 02 00 02");    // input count = NUM_OUT_IO
}

TEST_F (NetlistFixture, CurrentFamilyPhysicalWordsFromCardsOrTheEmptyBuffers)
{
    compiletest::CurrentAllocators allocators;   // audio empty-in 0x1000, empty-out 0x1001
    auto* card = keep (std::make_unique<FakePhysicalIOCardModule>());
    card->XsetParent (&document);
    card->XobjectInitialize();
    card->XsetComponentID (9);
    card->XbuildPoints ("aaaa", "");
    card->firstBuffer = 0x0200;

    auto* m = keep (makeModule (document, 31, 1, 2, 0, 5));
    // The physical side: two physical audio outputs paired with the two inputs.
    for (int i = 0; i < 2; ++i)
    {
        auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, m));
        point->XsetDirection (XIO::XOUTPUT);
        point->XsetPointType (14);
        m->XappendOutputPoint (point);
    }
    ASSERT_NE (m->XgetOutputPoint (0)->XcreateNewOutputLink (5, 0, 9, 3), nullptr);
    setBuffers (*m, { 0x1002, 0x1003 }, {});

    auto netlist = currentNetlist();
    // Input word, then the paired output's card buffer (0x200 + 3), else the empty-output buffer.
    EXPECT_EQ (record (*m, *netlist), "00 1f 00 02 00 02 00 00 10 02 02 03 10 03 10 01");
}

TEST_F (NetlistFixture, ZuvNetworkPhysicalWordsCountRepetitions)
{
    auto m = makeModule (document, 137, 1, 2, 0);
    ASSERT_NE (m, nullptr);
    setBuffers (*m, { 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007 }, {});
    auto netlist = currentNetlist();
    EXPECT_EQ (record (*m, *netlist), "00 89 00 06 00 00 00 00 "
                                      "10 02 00 40 90 03 00 40 90 04 01 40 "
                                      "10 05 00 41 90 06 00 41 90 07 01 41");
}

TEST_F (NetlistFixture, OlderFamilyPhysicalWordsFromTheTypedRanges)
{
    // Audio: analog in 0-1, network in 2-3, analog out 4-5, network out 6-7.
    // Logic: logic in 0-1, logic out 2-3, control in 4, control out 5.
    XUniqueHalvorinAudioIOBufferID audio (2, 2, 0);
    XUniqueHalvorinLogicIOBufferID logic (2, 1, 0);
    XScopedIOBufferIDAllocators current (&audio, &logic);

    auto analog = makeModule (document, 33, 0, 2, 0);
    ASSERT_NE (analog, nullptr);
    // Per repetition: audio in, logic in, audio out.
    setBuffers (*analog, { 0x21, 0x22, 0x23, 0x24 }, { 0x25, 0x26 });
    auto netlist = olderNetlist();
    EXPECT_EQ (record (*analog, *netlist), "00 21 00 04 00 02 00 00 "
                                           "00 21 00 04 80 22 80 02 00 00 00 25 "
                                           "00 23 00 05 80 24 80 03 00 01 00 26");

    auto network = makeModule (document, 34, 0, 1, 0);
    ASSERT_NE (network, nullptr);
    setBuffers (*network, { 0x31 }, { 0x32, 0x33 });
    auto second = olderNetlist();
    EXPECT_EQ (record (*network, *second), "00 22 00 01 00 02 00 00 00 31 00 06 00 02 00 32 80 00 80 33");
}

TEST_F (NetlistFixture, InvalidTypeAndMissingNetlistAreLogged)
{
    LogCapture log (1);
    auto m = makeModule (document, 31, 1, 1, 0);
    ASSERT_NE (m, nullptr);
    m->XsetDSPType (2);
    setBuffers (*m, { 0x44 }, {});
    auto netlist = currentNetlist();
    EXPECT_EQ (record (*m, *netlist), "00 1f 00 01 00 01 00 00 00 44 00 00");
    XDSPCompilableComponent::IdMap none;
    EXPECT_EQ (m->XwriteNetlistData (nullptr, false, none, none), 0);
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XDSPCompilableComponent::XwriteNetlistData: Invalid DSP device Type:2"),
                                   error ("XDSPCompilableComponent::XwriteNetlistData: null netlist parameter") }));
}

} // namespace dspcompilablenetlisttest
