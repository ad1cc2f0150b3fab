/*
 * Runs the service's file, preset and other block transfers against a fake device and compares
 * three views of each one: the frames the device received, the content it ended up with, and the
 * progress reports a listener was given. Failures are forced by queueing scripted replies or
 * switching the fake's mode, and the log lines they cause are counted. Within a test the list of
 * received frames keeps growing, while taking the progress reports empties them, so frame counts
 * are cumulative and report checks cover only what came since the last take.
 */
#include "DorvanProgressListener.h"
#include "DorvanServiceFixture.h"
#include "text/XLocalisedText.h"
#include <algorithm>

namespace dorvanservicefilestest
{

using namespace dorvanservice;
// Named here: the other files of the folder's batch see helpers of the same name.
using dorvanservice::CR;
using dorvanservice::ESC;
using dorvanservice::NUL;
using nettest::LogCapture;
using Report = ProgressListener::Report;

namespace
{
    // Frames of device 0 on the control connection since the test began. Keep-alives are dropped
    // because the connection sends them on its own schedule, and the checks on counts and on
    // back() would otherwise depend on timing.
    std::vector<std::string> requests (const FakeDorvanFarm& f)
    {
        auto frames = f.controlFrames (0);
        frames.erase (std::remove (frames.begin(), frames.end(), ESC + "KeepAlive " + CR), frames.end());
        return frames;
    }

    // "Command name" of a frame (the part before the value).
    std::string head (const std::string& frame)
    {
        // Starts at 1 to skip the ESC, so the length is the colon's index less one. Without a
        // colon the index of the closing CR takes its place: ESC, "Reset ", CR is 8 characters, 7
        // stands in for the colon, and the 6 characters of "Reset " come back.
        const auto colon = frame.find (':');
        return frame.substr (1, (colon == std::string::npos ? frame.size() - 1 : colon) - 1);
    }

    // Test data that shows a misplaced chunk. The i / 251 term keeps the bytes from repeating
    // every 256, so chunk starts differ: byte 0 is 0, while byte 1048576 is 81 (the product gives
    // 0 modulo 256, and 4177 leaves 81). Every byte value turns up within a chunk, NUL, CR and ESC
    // included, so the binary encoding is exercised too.
    std::string pattern (size_t n)
    {
        std::string s (n, '\0');
        for (size_t i = 0; i < n; ++i)
            s[i] = (char) ((i * 7919 + i / 251) & 0xFF);
        return s;
    }

    // Members are destroyed in reverse order, so the service in t goes while the fake device it
    // talks to still exists. Keep device declared first; record also reads its identity when it is
    // initialised.
    struct FilesTest : testing::Test
    {
        FilesTest() { t.service.XaddDeviceServiceListener (&progress); }
        // This body runs while all members are alive. Without the removal the service would still
        // hold the address of progress, which is destroyed before t.
        ~FilesTest() override { t.service.XremoveDeviceServiceListener (&progress); }

        FakeDorvanDevice device;
        // Megabyte chunks take the fake device a while under the sanitizers.
        TestService t { 9, 19150, 30000 };
        ProgressListener progress;
        std::unique_ptr<XDorvanDeviceID> record = recordOf (device.identity());
    };

    // The reports of a transfer that succeeds: a begin at 0.0, one report for each finished chunk,
    // and an end at 1.0. Three chunks give 0, 1/3, 2/3, 1 and then the end, five reports in all.
    // The fraction counts chunks and not bytes, so a short last chunk weighs as much as a full
    // one.
    std::vector<Report> chunkReports (const std::string& text, int chunks)
    {
        std::vector<Report> r { { true, false, text, 0.0 } };
        // The cast applies to i + 1 before the division; in integers 1 / 3 would be 0.
        for (int i = 0; i < chunks; ++i)
            r.push_back ({ false, false, text, (double) (i + 1) / chunks });
        r.push_back ({ false, true, text, 1.0 });
        return r;
    }
}

TEST_F (FilesTest, progressTextsComeFromTheUITable)
{
    // Ids 489 and 832 share one text, so a failure prints the id, which the text alone would not
    // identify. The other tests compare progress reports with these same words as literals.
    for (auto [id, text] : std::vector<std::pair<int, std::string>> { { 256, "Reading Current Value" }, { 257, "Loading Netlist" },
             { 258, "Reading Netlist" }, { 259, "Loading Schematic" }, { 260, "Reading Schematic" }, { 261, "Loading Preset" },
             { 262, "Reading Preset" }, { 281, "Loading File" }, { 282, "Reading File" }, { 488, "Reading 3rd Party Config" },
             { 489, "Loading 3rd Party Config" }, { 697, "Loading Project Group List" }, { 832, "Loading 3rd Party Config" } })
        EXPECT_EQ (XgetUIText (id).toStdString(), text) << id;
}

TEST_F (FilesTest, aLargeFileGoesUpAndComesBackInChunks)
{
    // Two full chunks of 1048576 bytes and a rest of 902848.
    const auto data = pattern (3000000);
    ASSERT_TRUE (t.service.XloadDeviceFile (record.get(), "/root/tmp/Firmware.zip", data.data(), (juce::int32) data.size()));
    EXPECT_EQ (device.file (0, "/root/tmp/Firmware.zip"), data);
    auto frames = requests (device);
    ASSERT_EQ (frames.size(), 3u);
    // The brackets hold start, end and total size. The end is exclusive: each range starts at the
    // number where the one before it ended, and the last one ends at the total.
    EXPECT_EQ (head (frames[0]), "UploadFile /root/tmp/Firmware.zip[0 1048576 3000000]");
    EXPECT_EQ (head (frames[1]), "UploadFile /root/tmp/Firmware.zip[1048576 2097152 3000000]");
    EXPECT_EQ (head (frames[2]), "UploadFile /root/tmp/Firmware.zip[2097152 3000000 3000000]");
    // Taking the reports here also clears them, so the check after the download sees none of the
    // upload's.
    EXPECT_EQ (progress.take(), chunkReports ("Loading File", 3));

    // The read fills a buffer of the caller's, and the size passed in is the total the ranges are
    // cut from. The 'x' filling makes bytes that were not written stand out.
    std::string back (data.size(), 'x');
    ASSERT_TRUE (t.service.XreadDeviceFile (record.get(), "/root/tmp/Firmware.zip", back.data(), (juce::int32) back.size()));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings of three million
    // bytes on a mismatch.
    EXPECT_TRUE (back == data);
    frames = requests (device);
    ASSERT_EQ (frames.size(), 6u);
    // The uploads still occupy indices 0 to 2, so the first download is at 3. A download request
    // has the same range in its name but nothing between the colon and the CR.
    EXPECT_EQ (frames[3], ESC + "DownloadFile /root/tmp/Firmware.zip[0 1048576 3000000]:" + CR);
    EXPECT_EQ (head (frames[5]), "DownloadFile /root/tmp/Firmware.zip[2097152 3000000 3000000]");
    EXPECT_EQ (progress.take(), chunkReports ("Reading File", 3));
}

TEST_F (FilesTest, chunkBoundaries)
{
    // Exactly one chunk must give one frame, with no empty second one after it.
    const auto exact = pattern (1048576);
    ASSERT_TRUE (t.service.XloadDeviceFile (record.get(), "/f", exact.data(), (juce::int32) exact.size()));
    auto frames = requests (device);
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (head (frames[0]), "UploadFile /f[0 1048576 1048576]");

    // One byte over the limit: the second frame carries the range 1048576 to 1048577, a single
    // byte.
    const auto more = pattern (1048577);
    ASSERT_TRUE (t.service.XloadDeviceFile (record.get(), "/g", more.data(), (juce::int32) more.size()));
    frames = requests (device);
    ASSERT_EQ (frames.size(), 3u);
    EXPECT_EQ (head (frames[2]), "UploadFile /g[1048576 1048577 1048577]");
    // The path contains no colon, so the first one found separates name and value. The value still
    // ends with the frame's CR, which is cut off before decoding.
    const auto value = frames[2].substr (frames[2].find (':') + 1);
    EXPECT_EQ (FakeDorvanFarm::decodeBinary (value.substr (0, value.size() - 1)), more.substr (1048576));
    EXPECT_EQ (device.file (0, "/g"), more);
    // Drops the reports of both uploads, so that the check below covers only the empty transfers.
    progress.take();

    // Nothing to move: no frame, begin and end.
    EXPECT_TRUE (t.service.XloadDeviceFile (record.get(), "/h", nullptr, 0));
    EXPECT_TRUE (t.service.XreadDeviceFile (record.get(), "/h", nullptr, 0));
    // Still one frame for /f and two for /g.
    EXPECT_EQ (requests (device).size(), 3u);
    EXPECT_EQ (progress.take(), (std::vector<Report> { { true, false, "Loading File", 0.0 }, { false, true, "Loading File", 1.0 },
                                                       { true, false, "Reading File", 0.0 }, { false, true, "Reading File", 1.0 } }));
}

TEST_F (FilesTest, aBadChunkFailsTheDownloadAfterTheGoodOnes)
{
    LogCapture log;
    const auto data = pattern (2000000);
    const std::string readBack = "XDorvanService->XreadDeviceFile: Error reading back firmware data";
    // Only the second reply varies. It should bring 2000000 - 1048576 = 951424 bytes; the first
    // case sends 951423, the second has a header that cannot be parsed, and the third has a valid
    // header with no data.
    struct Case { const char* what; std::string secondReply; };
    const std::vector<Case> cases {
        { "one byte short", FakeDorvanFarm::binaryFrame ("Ok", "/p[1048576 2000000 2000000]", data.substr (1048576, 951423)) },
        // An "Ok" whose message id lacks its ">" cannot be read: the chunk never came.
        { "unreadable", ESC + "Ok <12 /p[1048576 2000000 2000000]:" + FakeDorvanFarm::encodeBinary (data.substr (1048576)) + CR },
        { "no value", ESC + "Ok /p[1048576 2000000 2000000]:" + CR },
    };
    for (auto& c : cases)
    {
        // Both replies are queued before the call, the good one first, so the failure falls on the
        // second chunk in each case.
        device.queueReplies (0, { FakeDorvanFarm::binaryFrame ("Ok", "/p[0 1048576 2000000]", data.substr (0, 1048576)), c.secondReply });
        std::string back (data.size(), 'x');
        EXPECT_FALSE (t.service.XreadDeviceFile (record.get(), "/p", back.data(), (juce::int32) back.size())) << c.what;
        // Chunks are stored in the caller's buffer as they arrive. After a failure the first
        // 1048576 bytes are valid and the other 951424 are as the caller left them, so a false
        // result does not mean an untouched buffer.
        EXPECT_TRUE (back.substr (0, 1048576) == data.substr (0, 1048576)) << c.what;
        EXPECT_EQ (back.substr (1048576), std::string (951424, 'x')) << c.what;
        // One chunk of two done gives 0.5. No end report follows a failure, so a listener that
        // waits for one has to learn of the failure from the return value.
        EXPECT_EQ (progress.take(), (std::vector<Report> { { true, false, "Reading File", 0.0 }, { false, false, "Reading File", 0.5 } })) << c.what;
        EXPECT_EQ (log.count (1, readBack), 1) << c.what;
        // Each case expects exactly one line, so the count must start again from zero.
        log.clear();
    }

    // A file the device does not have: the first exchange fails.
    std::string back (10, 'x');
    EXPECT_FALSE (t.service.XreadDeviceFile (record.get(), "/missing", back.data(), 10));
    EXPECT_EQ (log.count (1, "XDorvanService->XreadDeviceFile: Error writing TCP message to remote. Checking whether need to retry..."), 1);
    EXPECT_EQ (progress.take(), (std::vector<Report> { { true, false, "Reading File", 0.0 } }));

    // A record of another device kind is refused with the same "Null device" line.
    XHalvorinDeviceID other;
    EXPECT_FALSE (t.service.XreadDeviceFile (&other, "/p", back.data(), 10));
    EXPECT_EQ (log.count (1, "XDorvanService::XreadDeviceFile: Null device to send to! Operation aborted!"), 1);
}

TEST_F (FilesTest, fileInfoNeedsSizeAndHash)
{
    LogCapture log;
    device.setFile (0, "/root/data/scheduler.conf", "abcdef");
    // Start values that no reply produces, so a result that was never written would be noticed.
    juce::int32 size = -1;
    juce::String hash = "old";
    ASSERT_TRUE (t.service.XreadDeviceFileInfo (record.get(), "/root/data/scheduler.conf", size, hash));
    EXPECT_EQ (size, 6);
    EXPECT_EQ (hash.toStdString(), FakeDorvanFarm::fileHash ("abcdef"));
    EXPECT_EQ (requests (device).back(), ESC + "GetFileInfo /root/data/scheduler.conf:0" + NUL + CR);

    // The size and hash variables are reused from case to case, so an expected 0 or "" shows that
    // the method resets both before reading the reply: "hash only" follows a size of 42 and must
    // still give 0. The result is true only when both were found. An empty size counts as absent,
    // a later one is still taken, and " -7x" is read as -7, past the blank and up to the x.
    struct Case { const char* what; std::vector<std::pair<std::string, std::string>> segments; bool result; int size; std::string hash; };
    const std::vector<Case> cases {
        { "size only", { { "/CPU/File/Info/size", "42" } }, false, 42, "" },
        { "hash only", { { "/CPU/File/Info/hash", "h1" } }, false, 0, "h1" },
        { "empty size skipped", { { "/CPU/File/Info/size", "" }, { "/CPU/File/Info/hash", "h2" } }, false, 0, "h2" },
        { "empty size, then a size", { { "/CPU/File/Info/size", "" }, { "/CPU/File/Info/size", " -7x" }, { "/CPU/File/Info/hash", "h3" } }, true, -7, "h3" },
        { "other names ignored", { { "/CPU/File/Info/Size", "5" }, { "/CPU/File/Info/hash", "h4" } }, false, 0, "h4" },
    };
    for (auto& c : cases)
    {
        // The queued reply answers in place of the fake's file table, so /x does not have to
        // exist.
        device.queueReplies (0, { FakeDorvanFarm::stringFrameOf ("Ok", c.segments) });
        EXPECT_EQ (t.service.XreadDeviceFileInfo (record.get(), "/x", size, hash), c.result) << c.what;
        EXPECT_EQ (size, c.size) << c.what;
        EXPECT_EQ (hash.toStdString(), c.hash) << c.what;
    }
    // An incomplete answer is reported by the return value alone; a line is logged only when the
    // exchange itself fails, as below.
    EXPECT_TRUE (log.lines().empty());

    EXPECT_FALSE (t.service.XreadDeviceFileInfo (record.get(), "/missing", size, hash));
    EXPECT_EQ (log.count (1, "XDorvanService->XreadDeviceFileInfo: Error writing TCP message to remote. Checking whether need to retry..."), 1);
}

TEST_F (FilesTest, deleteFile)
{
    LogCapture log;
    device.setFile (0, "/root/data/generic.xml", "x");
    EXPECT_TRUE (t.service.XdeleteDeviceFile (record.get(), "/root/data/generic.xml"));
    EXPECT_FALSE (device.hasFile (0, "/root/data/generic.xml"));
    // The request carries the value 0 as text, hence the NUL before the CR.
    EXPECT_EQ (requests (device).back(), ESC + "DeleteFile /root/data/generic.xml:0" + NUL + CR);
    // A file the device does not have: nothing to delete, which a device answers "Ok".
    EXPECT_TRUE (t.service.XdeleteDeviceFile (record.get(), "/root/data/generic.xml"));
    EXPECT_TRUE (log.lines().empty());
    // A device that answers "Error": the delete fails with its line.
    device.failNext (0, "DeleteFile", 5);
    // The file is already gone and the call just before succeeded in that state, so this failure
    // comes from the device's answer alone.
    EXPECT_FALSE (t.service.XdeleteDeviceFile (record.get(), "/root/data/generic.xml"));
    EXPECT_EQ (log.count (1, "XDorvanService->XdeleteDeviceFile: Error sending file delete message"), 1);
    EXPECT_FALSE (t.service.XdeleteDeviceFile (nullptr, "/x"));
}

TEST_F (FilesTest, singleUploads)
{
    using Op = std::function<bool (XDorvanService&, const XDeviceID*, const void*, juce::int32)>;
    // Wraps each upload call in one signature so that both loops below can drive all of them. The
    // row adds the command word, the name the block is stored under, and the progress text.
    struct Row { Op op; std::string command, segment, text; };
    // Preset numbers count from 0 in the call and from 1 in the device's names: 0 becomes
    // /Dev/Preset/1 and 199 becomes /Dev/Preset/200. The group list is the one row sent with a
    // command other than Upload.
    const std::vector<Row> rows {
        { [] (auto& s, auto* d, auto* p, auto n) { return s.XloadDevicePreset (d, 0, p, n); }, "Upload", "/Dev/Preset/1", "Loading Preset" },
        { [] (auto& s, auto* d, auto* p, auto n) { return s.XloadDevicePreset (d, 199, p, n); }, "Upload", "/Dev/Preset/200", "Loading Preset" },
        { [] (auto& s, auto* d, auto* p, auto n) { return s.XloadDeviceCardConfig (d, p, n); }, "Upload", "/Dev/SlotInfo", "Loading 3rd Party Config" },
        { [] (auto& s, auto* d, auto* p, auto n) { return s.XloadDevice3rdPartyConfig (d, p, n); }, "Upload", "/Dev/3rdPartyConfig", "Loading 3rd Party Config" },
        { [] (auto& s, auto* d, auto* p, auto n) { return s.XloadDeviceGroupID (d, p, n); }, "ProjectGroup", "/Dev/GroupID", "Loading Project Group List" },
        { [] (auto& s, auto* d, auto* p, auto n) { return s.XloadDeviceSchematic (d, p, n); }, "Upload", "/Dev/Schematic", "Loading Schematic" },
        { [] (auto& s, auto* d, auto* p, auto n) { return s.XloadDeviceNetlist (d, p, n); }, "Upload", "/Dev/Netlist", "Loading Netlist" },
    };
    // Larger than a chunk: the block is never split.
    const auto data = pattern (1100000);
    for (auto& row : rows)
    {
        ASSERT_TRUE (row.op (t.service, record.get(), data.data(), (juce::int32) data.size())) << row.segment;
        // The name has no range in brackets, unlike that of a file chunk, although 1100000 bytes
        // exceed the chunk size by 51424.
        EXPECT_EQ (head (requests (device).back()), row.command + " " + row.segment);
        EXPECT_TRUE (device.block (0, row.segment) == data) << row.segment;
        // With a single exchange there is nothing to report between begin and end.
        EXPECT_EQ (progress.take(), (std::vector<Report> { { true, false, row.text, 0.0 }, { false, true, row.text, 1.0 } })) << row.segment;
    }

    // The "Ok" never comes whole (the device drops the connection mid-reply): begin, no end.
    LogCapture log;
    // The mode stays set for the whole loop, so each row fails in the same way.
    device.setMode (0, FakeDorvanFarm::Mode::closeMidReply);
    for (auto& row : rows)
    {
        EXPECT_FALSE (row.op (t.service, record.get(), "ab", 2)) << row.segment;
        EXPECT_EQ (progress.take(), (std::vector<Report> { { true, false, row.text, 0.0 } })) << row.segment;
    }
    // All these calls send through one shared method, so the line names that method and appears
    // once for each row.
    EXPECT_EQ (log.count (1, "XDorvanService->XsendTCPBinaryCommand: Error sending message"), (int) rows.size());
}

// Valid numbers are 0 to 199. The check comes before everything else: a refused number sends no
// frame and gives no begin report, only a log line with the number in it.
TEST_F (FilesTest, presetNumbersPastTheTableAreRefused)
{
    LogCapture log;
    char buffer[16] {};
    EXPECT_FALSE (t.service.XloadDevicePreset (record.get(), 200, "ab", 2));
    EXPECT_FALSE (t.service.XloadDevicePreset (record.get(), 65535, "ab", 2));
    EXPECT_FALSE (t.service.XreadDevicePresetData (record.get(), 200, buffer, sizeof (buffer)));
    EXPECT_TRUE (requests (device).empty());
    EXPECT_TRUE (progress.take().empty());
    EXPECT_EQ (log.count (1, "XDorvanService->XloadDevicePreset: Error invalid preset number 200"), 1);
    EXPECT_EQ (log.count (1, "XDorvanService->XloadDevicePreset: Error invalid preset number 65535"), 1);
    EXPECT_EQ (log.count (1, "XDorvanService->XreadDevicePresetData: Error invalid preset number 200"), 1);
}

} // namespace dorvanservicefilestest
