// The flash dialogues of the current-family proxy: the processor board
// (recovery program, erase, 2048 framed blocks of 16384 bytes, reboot) and
// the wall-panel I/O devices (4096 framed blocks of 8192 bytes). The boot
// loader checks every framed block's CRC-32 against python3's zlib.
#include "DorvanUSBFixture.h"

namespace dorvanusbflashtest
{

using namespace dorvanusbtest;

namespace
{
    // Both geometries describe the same 32 MiB: 16384 * 2048 and 8192 * 4096 are each 33,554,432
    // bytes. flashImage allocates kFlashSize for either block size, so a change to one pair has to
    // keep the two products equal.
    constexpr size_t kFlashBlock = 16384, kFlashBlocks = 2048, kPanelBlock = 8192, kPanelBlocks = 4096;
    constexpr size_t kFlashSize = kFlashBlock * kFlashBlocks;
    // The two refusal lines are compared whole with what the proxy logs, prefix included, so a
    // change of wording there has to be repeated here.
    const std::string dspInvalid = "XDorvanDeviceProxy::xprocessDorvanUSBDSPFirmwareUpgrade: Invalid firmware data or serial port";
    const std::string mainIOInvalid = "XDorvanDeviceProxy::xprocessDorvanUSBMainIOFirmwareUpgrade: Invalid firmware data or serial port";

    // 32 MiB of erased flash with a few written blocks (one of them a single byte).
    Bytes flashImage (size_t blockSize, std::initializer_list<size_t> written)
    {
        // The 0xFF fill is what makes a block count as erased. A block left at this value is
        // expected as an erased frame, while each block listed in written is expected with its
        // bytes and checksum.
        Bytes data (kFlashSize, 0xFF);
        for (size_t k : written)
        {
            // The block's own index goes into the pattern, and the copy lands at k * blockSize.
            // With 16384-byte blocks, index 150 starts at byte 2,457,600. Each index must lie
            // below the block count or the copy would run past the image.
            const auto block = pattern (blockSize, (int) k);
            std::copy (block.begin(), block.end(), data.begin() + (long) (k * blockSize));
        }
        return data;
    }

    // Nothing here checks the range, so the caller must keep at + count within b. The tests assert
    // the number of frames before they derive offsets from them.
    Bytes slice (const Bytes& b, size_t at, size_t count) { return Bytes (b.begin() + (long) at, b.begin() + (long) (at + count)); }

    // The processor board's script up to the erase request.
    void scriptUntilErase (FakeSerialBootLoader& loader, Bytes hardware, size_t programBytesSent)
    {
        // Ready answer and hardware id are joined so that they go out in one send. The id travels
        // in the reverse order of the bytes given to recoveryImage: the device sends 20 50, while
        // the image is built with 0x50, 0x20, and the erase request carries 50 20 again.
        Bytes ready { 0x0C, 0x06, 0x09 };
        ready.insert (ready.end(), hardware.begin(), hardware.end());
        // Each expect must be met before the next answer goes out. expectCount only swallows the
        // program bytes without comparing them, so a test that cares about their content has to
        // look at received() itself. The script stops at the erase request, and the caller appends
        // the erase answer, or nothing to get silence.
        loader.expect ({ 0x07, 0x01, 0x06 }).after (200).send (ready)
              .expect ({ 0x40 }).after (100).send ({ 0xBF, 0x0D, 0x00, 0x00 })
              .expectCount (programBytesSent)
              .expect ({ 0x7E }).send ({ 0x03, 0x03 })
              .expect ({ 0x02, 0x50, 0x20, 0x03 });
    }
}

// --- processor board --------------------------------------------------------------------------------

TEST_F (DorvanUSBTest, TheProcessorBoardIsFlashedBlockByBlockAndRebootedIntoRecovery)
{
    const auto program = pattern (66, 3);   // 16 groups of four; the last two bytes stay
    const auto flash = flashImage (kFlashBlock, { 0, 1, 150, 2047 });
    // The map is keyed by block index, and its keys later decide which frames are expected as
    // written. Its size is therefore checked against the four indexes above before anything relies
    // on it.
    const auto crcs = pythonBlockCRCs (flash, kFlashBlock);
    ASSERT_EQ (crcs.size(), 4u);
    loader->setBlockCRCs (crcs);
    // The hardware id arrives in the same read as the ready answer.
    scriptUntilErase (*loader, { 0x20, 0x50 }, 64);
    // The 2500 ms before the erase answer are chosen for the countdown: they are long enough for
    // the one-second and two-second texts checked at the end, and too short for a third.
    loader->after (2500).send ({ 0x06, 0x02, 0x03 }).expectFrames (kFlashBlock, kFlashBlocks)
           .after (300).send (bytesOf ("Starting kernel ...\r\nHit 'ENTER' to stop autoboot: "))
           .expect ({ 0x0D, 0x0D, 0x0D, 0x0D, 0x0D }).expect (bytesOf ("run rcvboot\r"));
    auto image = recoveryImage (3, program, flash, 0x50, 0x20, loader->description());
    // The recorder has to exist before the call, since it collects the actions sent while the
    // upgrade runs and expectSucceeded reads them afterwards.
    ActionRecorder actions (*proxy);

    EXPECT_TRUE (proxy->xloadDeviceUSBFirmware (image.get()));
    // The script ends on the system's last write, which the loader may not
    // have taken yet when the call returns.
    loader->settle();
    EXPECT_TRUE (loader->scriptDone());

    // Every block framed: the written ones with their bytes and zlib's CRC-32.
    const auto frames = loader->frames();
    // This has to be an ASSERT, because the loop below indexes frames up to kFlashBlocks - 1.
    ASSERT_EQ (frames.size(), kFlashBlocks);
    const auto received = loader->received();
    for (size_t k = 0; k < kFlashBlocks; ++k)
    {
        const bool written = crcs.count (k) > 0;
        // Stopping at the first wrong frame matters twice: a shifted transfer would otherwise
        // report up to 2048 failures, and the payload offsets of the later frames would mean
        // nothing.
        ASSERT_EQ (frames[k].erased, ! written) << k;
        if (written)
        {
            EXPECT_TRUE (frames[k].crcMatched) << k;
            // frames[k].at is the offset of the frame's first byte in everything received. One
            // leading byte comes before the payload, hence the + 1.
            EXPECT_EQ (slice (received, frames[k].at + 1, kFlashBlock), slice (flash, k * kFlashBlock, kFlashBlock)) << k;
        }
    }
    // The recovery program four bytes at a time, a millisecond apart.
    EXPECT_EQ (slice (received, 0, 4), (Bytes { 0x07, 0x01, 0x06, 0x40 }));
    // The offsets add up from the script: 3 request bytes and the 0x40 fill 0 to 3, the 64 program
    // bytes fill 4 to 67, the marker is byte 68 and the erase request takes 69 to 72. The program
    // has 66 bytes, and its last two are not sent.
    EXPECT_EQ (slice (received, 4, 64), slice (program, 0, 64));
    EXPECT_EQ (received[68], 0x7E);
    EXPECT_EQ (slice (received, 69, 4), (Bytes { 0x02, 0x50, 0x20, 0x03 })) << "one marker, then the erase request";
    // 64 bytes in groups of four make 16 groups, with one pause of 1 ms for each.
    EXPECT_EQ (sleepsOf (1).size(), 16u);
    // Three seconds at the recovery port before its 40, and before the recovery command.
    const auto pauses = sleepsOf (3000);
    ASSERT_EQ (pauses.size(), 2u);
    EXPECT_EQ (pauses[0].receivedBefore, 3u);
    // "run rcvboot\r" is 12 bytes long, so a pause with all but 12 bytes received lies exactly
    // between the five returns and the command.
    EXPECT_EQ (pauses[1].receivedBefore, received.size() - 12);
    const auto writes = loader->writeSizes();
    // Looks for 16 writes of 4 bytes in a row. The byte comparison above would also pass if the
    // program went out in one piece, so the grouping needs its own check.
    EXPECT_NE (std::search_n (writes.begin(), writes.end(), 16, 4), writes.end());
    EXPECT_EQ (slice (received, received.size() - 17, 17), bytesOf ("\r\r\r\r\rrun rcvboot\r"));

    // The console, the recovery port, the transfer rate (again every 100 blocks), the console.
    std::vector<int> rates { 57600, 115200 };
    // One open starts the transfer and one follows after each full hundred blocks: 2048 / 100
    // gives 20 reopens, the last after block 2000.
    rates.insert (rates.end(), 1 + 20, 460800);
    rates.push_back (57600);
    EXPECT_EQ (loader->openRates(), rates);

    // Text 307 is the fixed start of a countdown whose end changes with the time. Its entries are
    // taken out of the ordered list of texts and compared on their own below.
    const auto erasing = text (307);
    EXPECT_EQ (shownWithout (erasing), (std::vector<juce::String> { text (249), text (299), text (300), text (302), text (304),
                                                                     text (305), text (306), text (252), text (308), text (253) }));
    std::vector<juce::String> erase;
    for (const auto& s : shown())
        if (s.startsWith (erasing))
            erase.push_back (s.substring (erasing.length()));
    EXPECT_EQ (erase, (std::vector<juce::String> { "0:01", "0:02" }));
    // The progress is the block's index over the count, so the last block reports 2047 / 2048 and
    // not 1. The divisor is a power of two, which makes the fraction exact in a double and lets
    // find compare with ==.
    EXPECT_NE (std::find (progress.begin(), progress.end(), 2047.0 / 2048.0), progress.end());
    EXPECT_TRUE (expectSucceeded (text (253), actions).startsWith ("jl"));
}

TEST_F (DorvanUSBTest, ProcessorBoardDataOtherThan32MiBIsRefusedBeforeThePortOpens)
{
    const auto program = pattern (64, 1);
    // One byte to either side of the limit, 33,554,431 and 33,554,433, shows that the size must
    // match exactly. The exact image serves the rows with another fault, so that only that fault
    // can cause the refusal.
    const Bytes shorter (kFlashSize - 1, 0xFF), longer (kFlashSize + 1, 0xFF), exact (kFlashSize, 0xFF);
    // The rows hold pointers because a missing program must be expressible as null, and because
    // the images of 32 MiB are then not copied into the table.
    const struct { const char* name; juce::String port; const Bytes* program; const Bytes* flash; } rows[] = {
        { "one byte short", loader->description(), &program, &shorter },
        { "one byte over", loader->description(), &program, &longer },
        { "no program", loader->description(), nullptr, &exact },
        { "no port", {}, &program, &exact },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        log.clear();
        EXPECT_FALSE (proxy->xprocessDorvanUSBDSPFirmwareUpgrade (row.port, row.program != nullptr ? row.program->data() : nullptr,
                                                                   row.program != nullptr ? (int) row.program->size() : 0,
                                                                   row.flash->data(), (int) row.flash->size()));
        EXPECT_EQ (log.levelAndTextLines (true), std::vector<std::string> { error (dspInvalid) });
    }
    // Checked after the loop, so it covers all four rows: the port was not opened once, and no
    // status text was left behind.
    EXPECT_TRUE (loader->openRates().empty());
    EXPECT_TRUE (proxy->XgetUSBUpgradeStatus().isEmpty());
}

TEST_F (DorvanUSBTest, ProcessorBoardAnswersAndSilencesEndTheUpgrade)
{
    const auto program = pattern (64, 2);
    const auto flash = flashImage (kFlashBlock, { 0 });
    using Script = std::function<void (FakeSerialBootLoader&)>;
    // The expected rates tell how far each dialogue got: 57600 alone is the console, 115200 adds
    // the recovery port and 460800 the transfer. In the CRC row the loader is given a checksum for
    // block 0 that does not fit the data, so its own comparison fails; the verification row
    // scripts the answer 09 04 07 instead.
    const struct Row
    {
        const char* name;
        Script script;
        int status;
        std::vector<int> rates;
        std::function<void (juce::int64)> onPoll;
    } rows[] = {
        { "another board's hardware id", [] (auto& l) { l.expectCount (3).send ({ 0x0C, 0x06, 0x09, 0x22, 0x50 }); }, 301, { 57600 } },
        { "the second hardware id, then a silent recovery port",
          [] (auto& l) { l.expectCount (3).send ({ 0x0C, 0x06, 0x09 }).after (100).send ({ 0x21, 0x50 }); }, 248, { 57600, 115200 } },
        { "the recovery port does not open", [] (auto& l) { l.expectCount (3).send ({ 0x0C, 0x06, 0x09, 0x20, 0x50 }); }, 303, { 57600 },
          [this] (juce::int64) { loader->unplug(); } },
        { "an erase error", [] (auto& l) { scriptUntilErase (l, { 0x20, 0x50 }, 64); l.after (300).send ({ 0x05, 0x08, 0x01 }); }, 301,
          { 57600, 115200, 460800 } },
        { "a verification error", [] (auto& l) { scriptUntilErase (l, { 0x20, 0x50 }, 64);
                                                 l.send ({ 0x06, 0x02, 0x03 }).expectFrame (kFlashBlock, { 0x09, 0x04, 0x07 }); },
          309, { 57600, 115200, 460800 } },
        { "a CRC error", [] (auto& l) { l.setBlockCRCs ({ { 0, 0x12345678u } }); scriptUntilErase (l, { 0x20, 0x50 }, 64);
                                        l.send ({ 0x06, 0x02, 0x03 }).expectFrame (kFlashBlock); },
          310, { 57600, 115200, 460800 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Each row needs a new loader, because openRates is compared as a whole and must not
        // contain the opens of the row before.
        freshLoader();
        row.script (*loader);
        // Rows without a hook assign an empty function here, which also removes whatever an
        // earlier row had set.
        onPoll = row.onPoll;
        auto image = recoveryImage (3, program, flash, 0x50, 0x20, loader->description());
        ActionRecorder actions (*proxy);
        EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (image.get()));
        // The hook goes first. If it stayed in place, a later poll could unplug the loader again
        // after plugIn.
        onPoll = nullptr;
        loader->plugIn();
        EXPECT_EQ (loader->openRates(), row.rates);
        expectFailed (text (row.status), actions);
    }
}

TEST_F (DorvanUSBTest, ProcessorBoardEraseTimesOutAfterTenMinutesCountingTheTime)
{
    // Nothing is scripted after the erase request, so the loader stays silent and only the time
    // limit can end the wait.
    scriptUntilErase (*loader, { 0x20, 0x50 }, 64);
    juce::int64 eraseFrom = -1;
    onPoll = [&] (juce::int64 at) {
        // Only the first poll that sees status 306 sets the start, as eraseFrom is no longer
        // negative afterwards. That poll is reckoned as 20 ms into the wait, so 20 is taken off to
        // make the total come out at exactly 600000.
        if (eraseFrom < 0 && proxy->XgetUSBUpgradeStatus() == text (306))
            eraseFrom = at - 20;
    };
    auto image = recoveryImage (3, pattern (64, 2), flashImage (kFlashBlock, {}), 0x50, 0x20, loader->description());
    ActionRecorder actions (*proxy);
    EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (image.get()));
    expectFailed (text (248), actions);
    EXPECT_EQ (elapsed() - eraseFrom, 600000);
    const auto all = shown();
    // The size is asserted because all.size() - 2 is unsigned and would wrap round for a list of
    // fewer than two texts.
    ASSERT_GE (all.size(), 2u);
    EXPECT_EQ (all[all.size() - 2], text (307) + "9:59");
}

TEST_F (DorvanUSBTest, AFailedReopenDuringTheTransferKeepsTheStatusShown)
{
    const auto flash = flashImage (kFlashBlock, { 5 });
    scriptUntilErase (*loader, { 0x20, 0x50 }, 64);
    // Only the first 100 of the 2048 blocks are scripted, since the reopen that is made to fail
    // comes right after them.
    loader->send ({ 0x06, 0x02, 0x03 }).expectFrames (kFlashBlock, 100);
    onPoll = [&] (juce::int64) {
        if (loader->frames().size() == 100)
            loader->unplug();
    };
    auto image = recoveryImage (3, pattern (64, 2), flash, 0x50, 0x20, loader->description());
    ActionRecorder actions (*proxy);
    EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (image.get()));
    onPoll = nullptr;
    loader->plugIn();
    // The full run lists 460800 once more for each reopen. Here it appears once, so the failed
    // attempt leaves no entry.
    EXPECT_EQ (loader->openRates(), (std::vector<int> { 57600, 115200, 460800 }));
    EXPECT_EQ (loader->frames().size(), 100u);
    // Text 252 is the one shown during the transfer in a successful run. The failure adds no text
    // of its own, and the last status stays.
    expectFailed (text (252), actions);
}

// --- wall-panel I/O ---------------------------------------------------------------------------------

TEST_F (DorvanUSBTest, TheWallPanelIsBootedWithMarkersErasedAndFlashedBlockByBlock)
{
    const auto data = flashImage (kPanelBlock, { 0, 1234, 4095 });
    const auto crcs = pythonBlockCRCs (data, kPanelBlock);
    ASSERT_EQ (crcs.size(), 3u);
    loader->setBlockCRCs (crcs);
    // The ready answer and the 0x03 after it come 100 ms apart, so the proxy must cope with an
    // answer that arrives in two reads. The 1500 ms before the erase answer give the two countdown
    // texts checked below.
    loader->after (100).expect ({ 0x7E }).send ({ 0x0C, 0x06, 0x09 }).after (100).send ({ 0x03 })
           .expect ({ 0x08, 0x61, 0x20, 0x05 }).after (1500).send ({ 0x06, 0x03 })
           .expectFrames (kPanelBlock, kPanelBlocks);
    ActionRecorder actions (*proxy);

    EXPECT_TRUE (proxy->xprocessDraskUSBFirmwareUpgrade (loader->description(), data.data(), (int) data.size()));
    EXPECT_TRUE (loader->scriptDone());
    const auto frames = loader->frames();
    ASSERT_EQ (frames.size(), kPanelBlocks);
    const auto received = loader->received();
    for (size_t k = 0; k < kPanelBlocks; ++k)
    {
        const bool written = crcs.count (k) > 0;
        ASSERT_EQ (frames[k].erased, ! written) << k;
        if (written)
        {
            EXPECT_TRUE (frames[k].crcMatched) << k;
            EXPECT_EQ (slice (received, frames[k].at + 1, kPanelBlock), slice (data, k * kPanelBlock, kPanelBlock)) << k;
        }
    }
    // One marker per poll until the boot loader answered (100 ms), then the erase request.
    const auto markers = (size_t) std::count (received.begin(), received.begin() + (long) frames[0].at, 0x7E);
    EXPECT_EQ (markers, 4u);
    // The four bytes directly before the first frame must be the erase request, which also shows
    // that no marker slips in between the two.
    EXPECT_EQ (slice (received, frames[0].at - 4, 4), (Bytes { 0x08, 0x61, 0x20, 0x05 }));
    // The panel keeps one transfer connection for all 4096 blocks, unlike the processor board with
    // its reopen every 100.
    EXPECT_EQ (loader->openRates(), (std::vector<int> { 57600, 460800 }));

    const auto erasing = text (482);
    EXPECT_EQ (shownWithout (erasing), (std::vector<juce::String> { text (485), text (315), text (480), text (252), text (253) }));
    std::vector<juce::String> erase;
    for (const auto& s : shown())
        if (s.startsWith (erasing))
            erase.push_back (s.substring (erasing.length()));
    EXPECT_EQ (erase, (std::vector<juce::String> { "0s", "1s" }));
    EXPECT_NE (std::find (progress.begin(), progress.end(), 4095.0 / 4096.0), progress.end());
    expectSucceeded (text (253), actions);
}

TEST_F (DorvanUSBTest, TheWallPanelRefusesAShortImageAndEndsOnItsErrorAnswers)
{
    const Bytes shortImage (kFlashSize - 1, 0xFF);
    log.clear();
    EXPECT_FALSE (proxy->xprocessDraskUSBFirmwareUpgrade (loader->description(), shortImage.data(), (int) shortImage.size()));
    // An empty port is refused with the same line as a wrong size, which is why the log holds that
    // line twice.
    EXPECT_FALSE (proxy->xprocessDraskUSBFirmwareUpgrade ({}, shortImage.data(), (int) shortImage.size()));
    EXPECT_EQ (log.levelAndTextLines (true), (std::vector<std::string> { error (mainIOInvalid), error (mainIOInvalid) }));
    EXPECT_TRUE (loader->openRates().empty());

    const auto data = flashImage (kPanelBlock, { 0 });
    // An empty blockAnswer means that the dialogue ends at the erase answer and no frame is
    // scripted. The last two rows reach the first block through different erase answers, 06 02 03
    // and 02 03, so both must count as success.
    const struct { const char* name; Bytes eraseAnswer; Bytes blockAnswer; int status; } rows[] = {
        { "erase error", { 0x05, 0x08, 0x01 }, {}, 484 },
        { "write error", { 0x06, 0x02, 0x03 }, { 0x09, 0x04, 0x07 }, 313 },
        { "CRC error", { 0x02, 0x03 }, { 0x08, 0x02, 0x09 }, 310 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        freshLoader();
        // The device answers once the line is open again at the new rate.
        loader->expect ({ 0x7E }).send ({ 0x0C, 0x06, 0x09, 0x03 }).expect ({ 0x08, 0x61, 0x20, 0x05 }).after (100).send (row.eraseAnswer);
        if (! row.blockAnswer.empty())
            loader->expectFrame (kPanelBlock, row.blockAnswer);
        ActionRecorder actions (*proxy);
        EXPECT_FALSE (proxy->xprocessDraskUSBFirmwareUpgrade (loader->description(), data.data(), (int) data.size()));
        expectFailed (text (row.status), actions);
    }
}

} // namespace dorvanusbflashtest
