// The older-family DSP proxy's design push and its load and read sequences,
// against the real service and the fake device.
#include "HalvorinDSPFixture.h"
#include <functional>

using namespace halvorindsptest;

namespace
{
    // A preset set that reports a length of 0 for one filled slot.
    class EmptySlotPresets : public XDSPHalvorinPreset
    {
    public:
        explicit EmptySlotPresets (int slot) : emptySlot (slot) {}
        juce::uint32 XgetFilledPresetSize (juce::uint16 presetId) override
        {
            // A slot number outside the juce::uint16 range, such as -1, matches no preset, so the
            // base class then answers for each one.
            return presetId == emptySlot ? 0 : XDSPHalvorinPreset::XgetFilledPresetSize (presetId);
        }
        int emptySlot;
    };
}

// Holds the parts of one design as members, so a test can swap or compare a part between
// makeDesign and push. makeDesign has to come first, because the other helpers dereference or send
// what it built.
class HalvorinDSPPushTest : public HalvorinDSPProxyTest
{
protected:
    // The design to push: 3 parameters, a schematic, presets and a configuration.
    void makeDesign (const std::vector<std::pair<int, int>>& presetSlots, int configEntries)
    {
        netlist = makeNetlist (id(), 3, 5);
        schematic = makeSchematic ("<SCHEMATIC NAME=\"pushed\">" + std::string (1500, 'p') + "</SCHEMATIC>");
        presets = makePresets (id(), presetSlots);
        config = makeConfig (configEntries);
        // One value for each of the 3 parameters. A push ends by reading the current values back,
        // so the device needs them even where a test looks at nothing but the loads.
        putCurrentValues ({ 1, 2, 3 });
    }
    // The device already holds the design's netlist and schematic, and the
    // proxy's local copy matches them.
    void holdDesignOnDevice()
    {
        putNetlist (*netlist);
        putSchematic (*schematic);
        // A failed assertion returns from this helper only. The test is marked as failed, but its
        // body carries on after the call.
        ASSERT_TRUE (dsp().xcheckDSPDeviceOnlineAction (false, false, true));
    }
    bool push (bool forced, const juce::String& name = "Hall A")
    {
        // The arguments go by position: netlist, schematic, presets, configuration, name. The
        // command refuses a null or an object of the wrong type in these places, as
        // AMissingObjectIsRefusedWithoutTraffic shows.
        return dsp().XperformRemoteCommand (forced ? R::XPUSH_DESIGN_FORCED : R::XPUSH_DESIGN, juce::var (netlist.get()),
                                            juce::var (schematic.get()), juce::var (presets.get()), juce::var (config.get()),
                                            juce::var (name));
    }
    // The push-progress state when the fake meets the command.
    void watchProgressAt (juce::uint16 command)
    {
        fake.setBeforeCPURequest ([this, command] (juce::uint16 c, State&)
        {
            // Only the first arrival of the command is recorded. The starting value -1 means that
            // it never came, which keeps that case apart from a push that reports a total of 0.
            if (c == command && seenTotal < 0)
            {
                seenTotal = dsp().XgetProgressStepTotal();
                seenPush = dsp().XisPushInProgress();
            }
        });
    }

    XDSPHalvorinNetlist::Ptr netlist;
    XDSPBernowSchematic::Ptr schematic;
    XDSPHalvorinPreset::Ptr presets;
    XDSPHalvorin3rdPartyControlConfig::Ptr config;
    // Atomic, so the hook may write these from another thread than the one on which the test reads
    // them.
    std::atomic<int> seenTotal { -1 };
    std::atomic<bool> seenPush { false };
};

// --- the sequences ---------------------------------------------------------------------------------

class HalvorinDSPSequenceTest;

namespace
{
    // One message sequence and the way to provoke it. setUp runs before the frames are counted, so
    // its own traffic is not examined; run has to cause the sequence and return true. Both take
    // the test as an argument because the table is built without any test object.
    struct SequenceRow
    {
        const char* name;
        // The command words of the three message kinds, then the word that follows the command in
        // each of them. That one is the slot number for a preset, 70 for the current values and 0
        // in the other rows.
        juce::uint16 begin, data, end, second;
        // The most payload bytes in one data message. It is checked for loads only; in a read row
        // it has no effect.
        size_t segment;
        bool load;
        const char* text;
        std::function<void (HalvorinDSPSequenceTest&)> setUp;
        std::function<bool (HalvorinDSPSequenceTest&)> run;
    };
}

// The table's lambdas are not members and cannot reach the protected helpers of the base fixtures,
// so public forwarders open them up. The parameter is an index into sequenceRows.
class HalvorinDSPSequenceTest : public HalvorinDSPPushTest, public testing::WithParamInterface<int>
{
public:
    bool pushFor (bool forced) { return push (forced); }
    void design (const std::vector<std::pair<int, int>>& slots, int entries) { makeDesign (slots, entries); }
    void holdDesign() { holdDesignOnDevice(); }
    void putPresetOnDevice (XDSPBernowPreset& p, int slot) { putPreset (p, slot); }
    void putDesignOnDevice() { putDesign(); }
    XHalvorinDSPDeviceProxy& proxyUnderTest() { return dsp(); }
    XDSPHalvorinPreset::Ptr presetSet() { return presets; }
    juce::uint64 deviceId() { return id(); }
};

namespace
{
    // The netlist load is forced so that it goes out whatever the device holds. The preset and
    // 3rd-party rows let the device hold the netlist and schematic first, so an unforced push is
    // left with the part of interest. Both 3rd-party rows run the same push: one picks out its
    // load, the other the read that verifies it.
    const SequenceRow sequenceRows[] {
        { "netlist load", 0x0014, 0x0016, 0x0018, 0, 1024, true, "Loading Netlist",
          [] (HalvorinDSPSequenceTest& t) { t.design ({}, 0); },
          [] (HalvorinDSPSequenceTest& t) { return t.pushFor (true); } },
        { "netlist read", 0x0013, 0x0015, 0x0017, 0, 1024, false, "Reading Netlist",
          [] (HalvorinDSPSequenceTest& t) { t.putDesignOnDevice(); },
          [] (HalvorinDSPSequenceTest& t) { return t.proxyUnderTest().xcheckDSPDeviceOnlineAction (false, false, false); } },
        { "preset load", 0x002C, 0x002E, 0x0030, 9, 512, true, "Loading Preset",
          [] (HalvorinDSPSequenceTest& t) { t.design ({ { 9, 90 } }, 0); t.holdDesign(); },
          [] (HalvorinDSPSequenceTest& t) { return t.pushFor (false); } },
        { "preset read", 0x002B, 0x002D, 0x002F, 9, 512, false, "Reading Preset",
          [] (HalvorinDSPSequenceTest& t)
          {
              // The preset goes on top of a complete design, so the online check finds slot 9
              // filled and reads it along with the rest.
              t.putDesignOnDevice();
              auto p = makePresets (t.deviceId(), { { 9, 90 } });
              t.putPresetOnDevice (*p, 9);
          },
          [] (HalvorinDSPSequenceTest& t) { return t.proxyUnderTest().xcheckDSPDeviceOnlineAction (false, false, false); } },
        { "current values", 0x002B, 0x002D, 0x002F, 70, 512, false, "Reading Current Value",
          [] (HalvorinDSPSequenceTest& t) { t.putDesignOnDevice(); t.proxyUnderTest().XsetDeviceNetlist (makeNetlist (t.deviceId(), 3).get()); },
          [] (HalvorinDSPSequenceTest& t) { return t.proxyUnderTest().XperformRemoteCommand (R::XREAD_CURRENT_VALUES); } },
        { "3rd-party load", 0x0051, 0x0053, 0x0055, 0, 512, true, "Loading 3rd Party Config",
          [] (HalvorinDSPSequenceTest& t) { t.design ({}, 2); t.holdDesign(); },
          [] (HalvorinDSPSequenceTest& t) { return t.pushFor (false); } },
        { "3rd-party read", 0x0052, 0x0054, 0x0056, 0, 512, false, "Reading 3rd Party Config",
          [] (HalvorinDSPSequenceTest& t) { t.design ({}, 2); t.holdDesign(); },
          [] (HalvorinDSPSequenceTest& t) { return t.pushFor (false); } },
    };
}

TEST_P (HalvorinDSPSequenceTest, CodesSegmentsAndProgressText)
{
    const auto& row = sequenceRows[GetParam()];
    SCOPED_TRACE (row.name);
    row.setUp (*this);
    // Drops the texts shown during setUp, so that the check at the end cannot be met by one of
    // them.
    texts.take();
    const size_t before = frameCount();
    ASSERT_TRUE (row.run (*this));

    // begin, the data messages numbered from 0, end; all with the row's second word.
    const auto frames = framesFrom (before, true);
    // The begin word alone is not enough, because presets and current values share 0x002B. The
    // second word tells them apart: 9 for the slot, 70 for the current values.
    auto at = std::find_if (frames.begin(), frames.end(), [&] (const Frame& f)
    {
        return FakeHalvorinDevice::wordOf (f, 19) == row.begin && FakeHalvorinDevice::wordOf (f, 21) == row.second;
    });
    // Has to be fatal, since the next lines dereference the iterator.
    ASSERT_NE (at, frames.end());
    EXPECT_EQ (FakeHalvorinDevice::wordOf (*at, 23), 0);
    juce::uint16 segment = 0;
    std::vector<size_t> lengths;
    // Steps past the begin message, then runs to the first frame that is not a data message. The
    // third word has to count 0, 1, 2 and so on, so a lost, repeated or reordered segment shows up
    // as a mismatch.
    for (++at; at != frames.end() && FakeHalvorinDevice::wordOf (*at, 19) == row.data; ++at, ++segment)
    {
        EXPECT_EQ (FakeHalvorinDevice::wordOf (*at, 21), row.second);
        EXPECT_EQ (FakeHalvorinDevice::wordOf (*at, 23), segment);
        // 26 is the 19 bytes before the command, three words of 2 bytes and the checksum byte. A
        // full segment of 1024 therefore travels in a frame of 1050 bytes, and one of 512 in a
        // frame of 538.
        if (row.load)
            lengths.push_back (at->bytes.size() - 26);
    }
    ASSERT_NE (at, frames.end());
    // Without this, a begin followed directly by an end would pass, as the loop above would have
    // checked nothing.
    EXPECT_GT (segment, 0);
    EXPECT_EQ (FakeHalvorinDevice::wordOf (*at, 19), row.end);
    EXPECT_EQ (FakeHalvorinDevice::wordOf (*at, 21), row.second);
    // A load carries whole segments but the last.
    for (size_t i = 0; i < lengths.size(); ++i)
        if (i + 1 < lengths.size())
            EXPECT_EQ (lengths[i], row.segment) << i;
        else
            EXPECT_LE (lengths[i], row.segment);
    EXPECT_TRUE (texts.take().contains (row.text)) << row.text;
}

// Range leaves out its upper bound, so this gives the indices 0 to 6. A new row in the table needs
// a higher bound here, or it is never run.
INSTANTIATE_TEST_SUITE_P (SevenRows, HalvorinDSPSequenceTest, testing::Range (0, 7));

TEST_F (HalvorinDSPPushTest, TheSchematicGoesThroughTheServicesOwnLoadAndRead)
{
    makeDesign ({}, 0);
    texts.take();
    const size_t before = frameCount();
    ASSERT_TRUE (push (true));
    EXPECT_GT (countOf (before, C::XSCHEMATIC_LOAD_DATA), 0);
    EXPECT_GT (countOf (before, C::XSCHEMATIC_READ_DATA), 0);
    const auto shown = texts.take();
    EXPECT_TRUE (shown.contains ("Loading Schematic"));
    EXPECT_TRUE (shown.contains ("Reading Schematic"));
    // Compares the whole content, which shows that the segments were put together in order and
    // without loss.
    EXPECT_EQ (fake.state (device).schematic, bytesOf (schematic->XgetData(), schematic->XgetDataSize()));
}

// --- the push ---------------------------------------------------------------------------------------

TEST_F (HalvorinDSPPushTest, AForcedPushSendsEverythingAndStoresTheVerifiedDesign)
{
    makeDesign ({ { 0, 10 }, { 4, 40 } }, 1);
    // The netlist's begin is the first load message, so the total seen here was set before any
    // part went out.
    watchProgressAt (C::XNETLIST_LOAD_BEGIN);
    ActionRecorder actions (*proxy);
    const size_t before = frameCount();
    ASSERT_TRUE (push (true, "Hall B"));
    fake.setBeforeCPURequest (nullptr);

    // 2 x (2 x 1 + 2 slots + 1 configuration) + 1
    EXPECT_EQ (seenTotal.load(), 11);
    EXPECT_TRUE (seenPush.load());
    const auto st = fake.state (device);
    EXPECT_EQ (st.netlistHash, netlist->XgetHash().toStdString());
    EXPECT_EQ (st.netlistSize, 4096u);
    EXPECT_EQ (st.schematicSize, schematic->XgetDataSize());
    EXPECT_EQ (st.actions.at (C::XINITIALIZE_DEVICE), 1);
    EXPECT_EQ (countOf (before, C::XRUN_NETLIST), 1);
    EXPECT_EQ (countOf (before, C::XREAD_NETLIST_INFO), 1);   // forced: not asked first, only by the verify
    EXPECT_EQ (record().XgetNetlistHash(), netlist->XgetHash());
    EXPECT_EQ (record().XgetNetlistSize(), 4096u);
    EXPECT_EQ (record().XgetSchematicHash(), schematic->XgetHash());
    EXPECT_EQ (dsp().XgetStatusValue(), 1);
    EXPECT_TRUE (actions.take().contains ("i"));
    for (const auto* suffix : { XDeviceCacheFile::kNetlistSuffix, XDeviceCacheFile::kSchematicSuffix, XDeviceCacheFile::kPresetSuffix,
                                XDeviceCacheFile::kThirdPartySuffix })
        EXPECT_TRUE (XDeviceCacheFile::XgetCacheFile (id(), suffix).existsAsFile()) << suffix;
    EXPECT_FALSE (dsp().XisPushInProgress());
}

// Another check of the device runs when the push comes to its read-back: the
// read-back waits for it and reads the design itself, instead of taking the
// local copy that check left as what the device holds.
TEST_F (HalvorinDSPPushTest, TheReadBackWaitsForARunningCheck)
{
    makeDesign ({ { 0, 10 } }, 0);
    std::atomic<bool> marked { false };
    int sleepsAfter = 0;
    // The other check starts as the netlist goes out and ends at the third
    // wait for it.
    fake.setBeforeCPURequest ([&] (juce::uint16 c, State&) {
        // The flag keeps the start to one attempt that succeeds. If the check cannot be started it
        // stays false, and the expectation on it below reports that.
        if (c == C::XNETLIST_LOAD_BEGIN && ! marked)
            marked = dsp().xstartOnlineCheckProcess();
    });
    // Sleeps count only once the other check is running and only if they have the length of the
    // wait's poll. The comparison with exactly 3 ends the check a single time, even if more such
    // sleeps follow.
    clock.setOnSleep ([&] (int ms) {
        if (marked && ms == XDeviceProxy::XCHECK_WAIT_POLL_MS && ++sleepsAfter == 3)
            dsp().xstopOnlineCheckProcess();
    });
    const size_t before = frameCount();
    // Kept in a variable rather than asserted at once, because a fatal failure would leave both
    // hooks installed with references to locals that no longer exist.
    const bool pushed = push (true);
    fake.setBeforeCPURequest (nullptr);
    clock.setOnSleep ({});
    EXPECT_TRUE (marked);
    EXPECT_TRUE (pushed);
    EXPECT_GE (sleepsAfter, 3);
    // A forced push does not ask for the netlist info before loading, so the one request is the
    // read-back's own. A count of 0 would mean that it had relied on the local copy.
    EXPECT_EQ (countOf (before, C::XREAD_NETLIST_INFO), 1);
    EXPECT_EQ (dsp().XgetDeviceNetlist()->XgetHash(), netlist->XgetHash());
    EXPECT_FALSE (dsp().XisOnlineCheckRunning());
}

TEST_F (HalvorinDSPPushTest, AnUnchangedNetlistSendsOnlyWhatChanged)
{
    // The filled slot 3 and the configuration entry are not put on the device, so they are what
    // remains to be sent.
    makeDesign ({ { 3, 30 } }, 1);
    holdDesignOnDevice();
    XUtility::XsetLogThreshold (XUtility::XLOG_INFO);   // "No need to load" is an info line
    const size_t before = frameCount();
    ASSERT_TRUE (push (false, "Foyer"));

    for (auto command : { C::XNETLIST_LOAD_BEGIN, C::XSCHEMATIC_LOAD_BEGIN, C::XWRITE_NETLIST_INFO, C::XWRITE_SCHEMATIC_INFO,
                          C::XRUN_NETLIST })
        EXPECT_EQ (countOf (before, command), 0) << command;
    EXPECT_EQ (countOf (before, C::XPRESET_LOAD_BEGIN), 1);
    EXPECT_EQ (countOf (before, C::X3RD_PARTY_LOAD_BEGIN), 1);
    EXPECT_TRUE (hasLine (log, "INFO|XHalvorinDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: No need to load same netlist to device. Return."));

    // Mask, name and initialise after the verified loads, then the current values.
    const auto words = commandsFrom (before, true);
    const auto mask = std::find (words.begin(), words.end(), C::XSET_PRESET_ENABLE_MASK);
    ASSERT_NE (mask, words.end());
    // The checks below read up to three places past the mask command, so four words have to be
    // there.
    ASSERT_GE (words.end() - mask, 4);
    EXPECT_EQ (*(mask + 1), C::XSET_DEVICE_NAME);
    EXPECT_EQ (*(mask + 2), C::XINITIALIZE_DEVICE);
    EXPECT_EQ (*(mask + 3), C::XPRESET_READ_BEGIN);

    // The 70 mask bytes after the three words: the message's payload is 76
    // bytes (6 + 70), so the frame is 19 + 76 + the checksum byte.
    const auto frames = framesFrom (before, true);
    // Both lists are taken from the same starting count with the same flag, so a position in the
    // command words is also the position of its frame.
    const auto& maskFrame = frames[(size_t) (mask - words.begin())];
    ASSERT_EQ (maskFrame.bytes.size(), 25u + 70u + 1u);
    // The mask is one byte per slot and inverted: 0x00 enables a slot and 0xFF disables it. Only
    // slot 3 is filled here.
    for (int slot = 0; slot < 70; ++slot)
        EXPECT_EQ (maskFrame.bytes[25 + (size_t) slot], slot == 3 ? 0x00 : 0xFF) << slot;
    const auto stored = fake.state (device).presetMask;
    ASSERT_EQ (stored.size(), 70u);
    EXPECT_EQ (stored[3], 0x00);
    EXPECT_EQ (stored[0], 0xFF);
}

TEST_F (HalvorinDSPPushTest, APushWithNothingChangedSendsNoSequenceAndSetsNoProgress)
{
    makeDesign ({}, 0);
    holdDesignOnDevice();
    // No load begins in this push, so the state is sampled at the mask command, which is sent even
    // when nothing has changed.
    watchProgressAt (C::XSET_PRESET_ENABLE_MASK);
    const size_t before = frameCount();
    ASSERT_TRUE (push (false));
    fake.setBeforeCPURequest (nullptr);
    // 0 and not -1: the hook did run, and it found no total set.
    EXPECT_EQ (seenTotal.load(), 0);
    EXPECT_FALSE (seenPush.load());
    auto words = commandsFrom (before, true);
    // Cuts the list to its first six commands. The minimum keeps a shorter list as it is, where
    // resize would pad it with zeros.
    words.resize (juce::jmin<size_t> (words.size(), 6));
    EXPECT_EQ (words, (std::vector<juce::uint16> { C::XREAD_NETLIST_INFO, C::XREAD_SCHEMATIC_INFO, C::XSET_PRESET_ENABLE_MASK,
                                                   C::XSET_DEVICE_NAME, C::XINITIALIZE_DEVICE, C::XPRESET_READ_BEGIN }))
        << "then the current values";
    // The single read is that of the current values, so no preset slot was read back.
    EXPECT_EQ (countOf (before, C::XPRESET_READ_END), 1);
}

TEST_F (HalvorinDSPPushTest, AFilledSlotOfLength0FailsWithItsNumber)
{
    makeDesign ({}, 0);
    // Replaces the set from makeDesign; the other parts of the design stay valid, so the empty
    // slot is the reason for the failure.
    presets = new EmptySlotPresets (5);
    presets->XresetPresets (id());
    // The slot has to be enabled to count as filled. Otherwise the push would have no cause to ask
    // for its length.
    presets->XenablePreset (5, "Five", false);
    EXPECT_FALSE (push (true));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: error loading preset data for Preset ID:5")));
    EXPECT_FALSE (dsp().XisPushInProgress());
}

TEST_F (HalvorinDSPPushTest, AMissingObjectIsRefusedWithoutTraffic)
{
    makeDesign ({}, 0);
    const size_t before = frameCount();
    EXPECT_FALSE (dsp().XperformRemoteCommand (R::XPUSH_DESIGN, juce::var (netlist.get()), juce::var (schematic.get()),
                                               juce::var(), juce::var (config.get()), juce::var ("x")));
    // Here nothing is null, but a schematic stands in the netlist's place, so the object's type
    // has to be checked as well.
    EXPECT_FALSE (dsp().XperformRemoteCommand (R::XPUSH_DESIGN, juce::var (schematic.get()), juce::var (schematic.get()),
                                               juce::var (presets.get()), juce::var (config.get()), juce::var ("x")));
    EXPECT_EQ (frameCount(), before);
}

namespace
{
    // One way for a push to fail: arrange plants the fault in the fake, and text is the end of the
    // error line that the push then has to log.
    struct FailureRow
    {
        const char* text;
        bool forced;
        std::function<void (FakeHalvorinDevice&, int device)> arrange;
        bool verification;   // no cache file may change
    };

    void corruptOnRead (FakeHalvorinDevice& fake, juce::uint16 readBegin, std::function<void (State&)> change)
    {
        // The change is made as the read begins, after the load was accepted with the right data,
        // so only the comparison with the read-back can notice it. The function is captured by
        // value because the hook outlives this call.
        fake.setBeforeCPURequest ([readBegin, change] (juce::uint16 command, State& st)
        {
            if (command == readBegin)
                change (st);
        });
    }
}

TEST_F (HalvorinDSPPushTest, EachFailureEndsThePushWithItsLine)
{
    // The info row is unforced because a forced push skips that request. The corrupting rows use
    // XOR with a nonzero value, which alters the byte whatever it held; a second read of the same
    // kind would turn it back.
    const FailureRow rows[] {
        { "error reading Netlist or Schematic info!", false, [] (FakeHalvorinDevice& f, int) { f.failNextCommand (C::XREAD_SCHEMATIC_INFO); }, false },
        { "error updating device Netlist/Schematic!", true, [] (FakeHalvorinDevice& f, int) { f.failNextCommand (C::XNETLIST_LOAD_DATA); }, false },
        { "error loading preset data for Preset ID:7", true, [] (FakeHalvorinDevice& f, int) { f.failNextCommand (C::XPRESET_LOAD_END); }, false },
        { "error updating device 3rd Party Config!", true, [] (FakeHalvorinDevice& f, int) { f.failNextCommand (C::X3RD_PARTY_LOAD_BEGIN); }, false },
        { "Netlist verification error", true,
          [] (FakeHalvorinDevice& f, int) { corruptOnRead (f, C::XNETLIST_READ_BEGIN, [] (State& st) { st.netlist[30] ^= 0x5A; }); }, true },
        { "Preset:7 verification error!", true,
          [] (FakeHalvorinDevice& f, int) { corruptOnRead (f, C::XPRESET_READ_BEGIN, [] (State& st) { st.presets[7][0x1300] ^= 0x5A; }); }, true },
        { "3rd party config verification error!", true,
          [] (FakeHalvorinDevice& f, int) { corruptOnRead (f, C::X3RD_PARTY_READ_BEGIN, [] (State& st) { st.thirdParty[3] ^= 0x5A; }); }, true },
        { "error loading preset mask", true, [] (FakeHalvorinDevice& f, int) { f.failNextCommand (C::XSET_PRESET_ENABLE_MASK); }, false },
        { "error setting device name!", true, [] (FakeHalvorinDevice& f, int) { f.failNextCommand (C::XSET_DEVICE_NAME); }, false },
        { "error initializing device!", true, [] (FakeHalvorinDevice& f, int) { f.failNextCommand (C::XINITIALIZE_DEVICE); }, false },
        { "error issuing netlist run command to device!", true, [] (FakeHalvorinDevice& f, int) { f.failNextCommand (C::XRUN_NETLIST); }, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        // A fresh proxy and device design for each row.
        relay.attach (nullptr);
        // The relay was detached first because this destroys the proxy it pointed to. The new one
        // is attached once it is initialised.
        proxy.reset (new XHalvorinDSPDeviceProxy (newRecord()));
        proxy->XobjectInitialize();
        relay.attach (proxy.get());
        // Files left by an earlier row would otherwise break the check that a failed verification
        // writes none.
        for (const auto* suffix : { XDeviceCacheFile::kNetlistSuffix, XDeviceCacheFile::kSchematicSuffix, XDeviceCacheFile::kPresetSuffix,
                                    XDeviceCacheFile::kThirdPartySuffix })
            XDeviceCacheFile::XgetCacheFile (id(), suffix).deleteFile();
        // Clears the device before makeDesign, which puts the current values; in the other order
        // they would be wiped.
        fake.modifyState (device, [] (State& st) { st = State(); });
        makeDesign ({ { 7, 70 } }, 1);

        row.arrange (fake, device);
        EXPECT_FALSE (push (row.forced));
        fake.setBeforeCPURequest (nullptr);
        // The texts differ from row to row, so a line logged for an earlier row cannot pass for
        // this one.
        EXPECT_TRUE (hasLine (log, error (std::string ("XHalvorinDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ") + row.text)));
        EXPECT_FALSE (dsp().XisPushInProgress());
        EXPECT_NE (dsp().XgetStatusValue(), 1);
        if (row.verification)
        {
            for (const auto* suffix : { XDeviceCacheFile::kNetlistSuffix, XDeviceCacheFile::kSchematicSuffix,
                                        XDeviceCacheFile::kPresetSuffix, XDeviceCacheFile::kThirdPartySuffix })
                EXPECT_FALSE (XDeviceCacheFile::XgetCacheFile (id(), suffix).existsAsFile()) << suffix;
            // The record is new for each row, so an empty hash shows that the unverified design
            // was not entered in it.
            EXPECT_EQ (record().XgetNetlistHash(), "");
        }
    }
}

TEST_F (HalvorinDSPPushTest, AFailedCurrentValueReadBackEndsThePush)
{
    makeDesign ({}, 0);
    holdDesignOnDevice();
    // Set after the online check, so that a read there cannot use it up. With no filled slot to
    // verify, the next preset read of the push is the one for the current values, which uses the
    // same command.
    fake.failNextCommand (C::XPRESET_READ_BEGIN);
    EXPECT_FALSE (push (false));
    EXPECT_TRUE (hasLine (log, error ("XHalvorinDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: error reading back current value from device!")));
}
