/*
 * Tests the checksum, hash, zip and random-number functions of XUtility against independent
 * judges: zlib, JUCE's own string hashes and the command-line tools md5sum, zip, unzip and
 * zipinfo. runTool starts such a tool and hands back its output and exit code, so the machine must
 * have them installed. Archives are checked in both directions: those XUtility writes are opened
 * by unzip, and one packed by zip is read by XUtility. Later tests feed in garbage, altered sizes
 * and a full disk, where false and unchanged files are the right answer. Test data comes from
 * fixed seeds, so a failure repeats.
 */
#include "core/util/XUtility.h"
#include "support/FileSizeLimit.h"
#include "support/FakeClock.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <zlib.h>

namespace
{
    // The defaults describe a tool that never ran: a failed start comes back as not finished with
    // exit code -1, which no check for 0 takes as success.
    struct ToolResult
    {
        bool finished = false;
        int exitCode = -1;
        juce::String output;
    };

    // Runs an outside tool (bounded) and collects its output.
    ToolResult runTool (const juce::StringArray& command)
    {
        ToolResult r;
        juce::ChildProcess process;

        if (! process.start (command))
            return r;

        // The output is drained before the wait. A tool that prints more than the pipe holds would
        // otherwise block on its write while this side waits for it to end.
        r.output = process.readAllProcessOutput();
        r.finished = process.waitForProcessToFinish (20000);
        r.exitCode = (int) process.getExitCode();
        return r;
    }

    juce::MemoryBlock randomBytes (juce::Random& random, size_t size)
    {
        juce::MemoryBlock block (size);
        random.fillBitsRandomly (block.getData(), block.getSize());
        return block;
    }

    // Text that compresses: a level-9 deflate of it differs from a fast one.
    juce::String compressibleText()
    {
        std::string text;

        // The IDs jump about (0, 919, 838, ...) and repeat after 1000 lines, while the channel
        // number repeats after 37. A thorough search for matches therefore finds more than a quick
        // one, which is what separates the deflate levels.
        for (int i = 0; i < 4000; ++i)
            text += "<ITEM ID=\"" + std::to_string ((i * 7919) % 1000) + "\" NAME=\"channel "
                    + std::to_string (i % 37) + "\"/>\n";

        return juce::String (text);
    }

    juce::MemoryBlock rawDeflate (const juce::MemoryBlock& in, int level)
    {
        z_stream zs {};
        // Negative window bits ask zlib for a bare deflate stream without its header and trailer,
        // which is the form a zip entry holds. Memory level and strategy matter too: other values
        // can give other bytes for the same level, and the comparison with an archive is byte for
        // byte.
        EXPECT_EQ (deflateInit2 (&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
        // deflateBound gives the worst case for this input, so one deflate call with Z_FINISH can
        // reach Z_STREAM_END without a loop that enlarges the output.
        juce::MemoryBlock out (deflateBound (&zs, (uLong) in.getSize()) + 16);
        zs.next_in = (Bytef*) in.getData();
        zs.avail_in = (uInt) in.getSize();
        zs.next_out = (Bytef*) out.getData();
        zs.avail_out = (uInt) out.getSize();
        EXPECT_EQ (deflate (&zs, Z_FINISH), Z_STREAM_END);
        // The block was sized for the worst case. It is cut to the bytes really produced, since
        // comparing two MemoryBlocks compares their sizes as well.
        out.setSize (zs.total_out);
        deflateEnd (&zs);
        return out;
    }

    juce::MemoryBlock readFile (const juce::File& f)
    {
        // A file that cannot be loaded gives an empty block rather than an error, so a missing
        // file shows up in the caller's comparison.
        juce::MemoryBlock b;
        f.loadFileAsData (b);
        return b;
    }

    // An archive made by the outside zip tool: "A.txt" deflated, "sub/B.bin" stored.
    juce::File makeToolArchive (const juce::File& folder, const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        // The subfolder has to exist before B.bin is written into it.
        folder.getChildFile ("sub").createDirectory();
        folder.getChildFile ("A.txt").replaceWithData (a.getData(), a.getSize());
        folder.getChildFile ("sub/B.bin").replaceWithData (b.getData(), b.getSize());
        auto archive = folder.getChildFile ("tool.zip");
        // The cd makes the entry names relative to the folder. The second command adds to the
        // archive of the first, which gives one archive with two compression methods and fixes the
        // entry order that the name test expects: A.txt, then sub/B.bin.
        auto r1 = runTool ({ "bash", "-c", "cd '" + folder.getFullPathName() + "' && zip -q -9 tool.zip A.txt" });
        auto r2 = runTool ({ "bash", "-c", "cd '" + folder.getFullPathName() + "' && zip -q -0 tool.zip sub/B.bin" });
        EXPECT_TRUE (r1.finished && r1.exitCode == 0 && r2.finished && r2.exitCode == 0) << r1.output << r2.output;
        return archive;
    }
}

//==============================================================================
TEST (XUtilityZip, crc32_complement_is_the_standard_check_value)
{
    XUtility::XinitializeCRC32Table();
    const char digits[] = "123456789";
    // XcalculateCRC32 returns the register without the final inversion of standard CRC-32, so the
    // caller has to complement it. 0xCBF43926 is the published check value for the nine digits.
    EXPECT_EQ (~XUtility::XcalculateCRC32 (digits, 9), 0xCBF43926u);
    // With no bytes to read, be it a zero or negative length or a null pointer, the result is the
    // starting register 0xFFFFFFFF. Its complement is 0, the standard CRC of empty data.
    EXPECT_EQ (XUtility::XcalculateCRC32 (digits, 0), 0xFFFFFFFFu);
    EXPECT_EQ (XUtility::XcalculateCRC32 (digits, -5), 0xFFFFFFFFu);
    EXPECT_EQ (XUtility::XcalculateCRC32 (nullptr, 9), 0xFFFFFFFFu);

    // A second build leaves the table as it was.
    XUtility::XinitializeCRC32Table();
    EXPECT_EQ (~XUtility::XcalculateCRC32 (digits, 9), 0xCBF43926u);
}

TEST (XUtilityZip, crc32_agrees_with_zlib_over_random_buffers)
{
    juce::Random random (20240917);

    // The sizes run from a single byte to about a million, with odd lengths and one just past 64
    // KiB (65537), so that code working in larger steps would also have leftovers to handle.
    for (size_t size : { (size_t) 1, (size_t) 3, (size_t) 255, (size_t) 4096, (size_t) 65537, (size_t) 1000003 })
    {
        const auto block = randomBytes (random, size);
        const auto expected = (juce::uint32) crc32 (0L, (const Bytef*) block.getData(), (uInt) block.getSize());
        EXPECT_EQ (~XUtility::XcalculateCRC32 (block.getData(), (int) block.getSize()), expected) << size;
    }
}

TEST (XUtilityZip, crc32_table_is_built_once_when_threads_race)
{
    const char digits[] = "123456789";
    std::vector<std::thread> threads;
    std::atomic<int> wrong { 0 };

    for (int t = 0; t < 8; ++t)
        threads.emplace_back ([&] {
            // Each thread builds the table and uses it at once, so a table seen half filled can
            // show as a wrong check value. The counter is atomic because the threads share it, and
            // it is read after the joins.
            XUtility::XinitializeCRC32Table();
            if (~XUtility::XcalculateCRC32 (digits, 9) != 0xCBF43926u)
                ++wrong;
        });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (wrong.load(), 0);
}

//==============================================================================
TEST (XUtilityZip, md5_text_agrees_with_md5sum)
{
    // This is the well-known MD5 of no bytes at all; a length of 0 is valid input and still gives
    // a full text.
    EXPECT_EQ (XUtility::XgetMD5String ("", 0), "d41d8cd98f00b204e9800998ecf8427e");

    juce::Random random (77);
    const auto folder = morixtest::testHome();

    // MD5 works in blocks of 64 bytes. 64 fills one block exactly and pushes the padding into
    // another, 1000 leaves 40 bytes over, and 123457 is 1929 blocks plus one byte.
    for (size_t size : { (size_t) 1, (size_t) 64, (size_t) 1000, (size_t) 123457 })
    {
        const auto block = randomBytes (random, size);
        const auto file = folder.getChildFile ("md5_" + juce::String ((int) size));
        ASSERT_TRUE (file.replaceWithData (block.getData(), block.getSize()));

        const auto tool = runTool ({ "md5sum", file.getFullPathName() });
        ASSERT_TRUE (tool.finished && tool.exitCode == 0) << tool.output;
        // md5sum prints the digest, then blanks and the file name, so the text before the first
        // space is the digest.
        const auto expected = tool.output.upToFirstOccurrenceOf (" ", false, false);

        const auto text = XUtility::XgetMD5String (block.getData(), block.getSize());
        EXPECT_EQ (text, expected) << size;
        EXPECT_EQ (text, text.toLowerCase());
        EXPECT_EQ (text.length(), 32);
    }
}

TEST (XUtilityZip, hash_keys_are_the_string_hashes_of_the_md5_text)
{
    // "abc" has the MD5 text 900150983cd24fb0d6963f7d28e17f72.
    const char abc[] = "abc";
    const juce::String md5 ("900150983cd24fb0d6963f7d28e17f72");
    ASSERT_EQ (XUtility::XgetMD5String (abc, 3), md5);

    // The keys are worked out in unsigned arithmetic, where overflow wraps by definition, and cast
    // to signed at the end. For the leading characters '9' (57) and '0' (48) the 32-bit key goes
    // 57, then 57 * 31 + 48 = 1815; the 64-bit one goes 57, then 57 * 101 + 48 = 5805.
    juce::uint64 h64 = 0;
    juce::uint32 h32 = 0;

    for (auto c : md5)
    {
        h64 = h64 * 101u + (juce::uint64) c;
        h32 = h32 * 31u + (juce::uint32) c;
    }

    EXPECT_EQ (XUtility::XgetInt64FromBuffer (abc, 3), (juce::int64) h64);
    EXPECT_EQ (XUtility::XgetIntFromBuffer (abc, 3), (int) h32);
    // The framework's own string hashes give the same keys.
    EXPECT_EQ (XUtility::XgetInt64FromBuffer (abc, 3), md5.hashCode64());
    EXPECT_EQ (XUtility::XgetIntFromBuffer (abc, 3), md5.hashCode());

    juce::Random random (5);

    for (int i = 0; i < 20; ++i)
    {
        const auto block = randomBytes (random, (size_t) (1 + random.nextInt (300)));
        const auto text = XUtility::XgetMD5String (block.getData(), block.getSize());
        // The MemoryBlock forms must agree with the buffer forms, here for blocks of 1 to 300
        // bytes.
        EXPECT_EQ (XUtility::XgetInt64FromMemoryBlock (block), text.hashCode64());
        EXPECT_EQ (XUtility::XgetIntFromMemoryBlock (block), text.hashCode());
    }
}

//==============================================================================
TEST (XUtilityZip, project_and_plain_archives_name_their_single_entry)
{
    const auto folder = morixtest::testHome();
    const auto project = folder.getChildFile ("Project.xml");
    ASSERT_TRUE (project.replaceWithText (compressibleText()));

    struct Case
    {
        bool projectArchive;
        // A project archive names its entry "zipFile.zip" whatever the source is called, while a
        // plain archive takes the source's file name.
        const char* entryName;
    };

    for (auto c : { Case { true, "zipFile.zip" }, Case { false, "Project.xml" } })
    {
        const auto archive = folder.getChildFile (c.projectArchive ? "project.zip" : "plain.zip");
        const bool ok = c.projectArchive ? XUtility::XzipProjectFile (archive.getFullPathName(), project)
                                         : XUtility::XzipFile (archive.getFullPathName(), project);
        ASSERT_TRUE (ok);
        EXPECT_EQ (XUtility::XgetZipEntryNames (archive), juce::StringArray (c.entryName));

        const auto bytes = readFile (archive);
        juce::MemoryBlock entry;
        ASSERT_TRUE (XUtility::XunzipFirstEntry (bytes.getData(), bytes.getSize(), entry));
        // The entry is compared with the bytes of the file, not with the generated text, because
        // replaceWithText can change the line ends it writes.
        EXPECT_EQ (entry, readFile (project));

        // The outside tool accepts the archive.
        const auto test = runTool ({ "unzip", "-t", archive.getFullPathName() });
        EXPECT_TRUE (test.finished);
        EXPECT_EQ (test.exitCode, 0) << test.output;
        EXPECT_TRUE (test.output.contains ("No errors detected")) << test.output;
    }
}

TEST (XUtilityZip, written_archive_is_deflated_at_level_nine_and_keeps_the_modification_time)
{
    const auto folder = morixtest::testHome();
    const auto source = folder.getChildFile ("Design.xml");
    ASSERT_TRUE (source.replaceWithText (compressibleText()));
    // Zip stores DOS times, which count in steps of two seconds. The even second 38 survives the
    // round trip; an odd one would not.
    const juce::Time modified (2023, 9, 14, 21, 47, 38, 0, true);   // 14 Oct, local time (TZ=UTC)
    ASSERT_TRUE (source.setLastModificationTime (modified));

    const auto archive = folder.getChildFile ("design.zip");
    ASSERT_TRUE (XUtility::XzipFile (archive.getFullPathName(), source));

    // The entry's data is exactly zlib's raw deflate at level 9 (not at a faster level).
    const auto content = readFile (source);
    const auto level9 = rawDeflate (content, 9);
    // If both levels gave the same bytes, the match with level 9 below would prove nothing, so the
    // test stops here in that case.
    ASSERT_NE (level9, rawDeflate (content, 1));
    const auto bytes = readFile (archive);
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    // The local header has 30 fixed bytes, with the compressed size at 18 and the name length at
    // 26. "Design.xml" has 10 characters, so the data starts at byte 40. This holds as long as the
    // header carries no extra field after the name.
    const int nameLength = b[26] | (b[27] << 8);
    const int compressedSize = (int) juce::ByteOrder::littleEndianInt (b + 18);
    ASSERT_EQ (compressedSize, (int) level9.getSize());
    EXPECT_EQ (juce::MemoryBlock (b + 30 + nameLength, (size_t) compressedSize), level9);

    // The outside tool reports maximum compression and the time.
    const auto info = runTool ({ "zipinfo", "-v", archive.getFullPathName() });
    ASSERT_TRUE (info.finished && info.exitCode == 0) << info.output;
    auto line = [&] (const char* key) {
        // Gives the rest of the line behind the key. A key that zipinfo does not print gives an
        // empty text, so the comparison fails and shows the whole output.
        return info.output.fromFirstOccurrenceOf (key, false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
    };
    // zipinfo takes this sub-type from flag bits in the entry's header, not from the data, so it
    // is a separate check from the byte comparison above.
    EXPECT_EQ (line ("compression sub-type (deflation):"), "maximum") << info.output;
    EXPECT_EQ (line ("file last modified on (DOS date/time):"), "2023 Oct 14 21:47:38") << info.output;

    // Unpacked by the outside tool, the file has its content and time back.
    const auto out = folder.getChildFile ("out");
    const auto unzip = runTool ({ "unzip", "-q", archive.getFullPathName(), "-d", out.getFullPathName() });
    ASSERT_TRUE (unzip.finished && unzip.exitCode == 0) << unzip.output;
    const auto back = out.getChildFile ("Design.xml");
    EXPECT_EQ (readFile (back), content);
    // Both times are cut to whole seconds, as the archive keeps no milliseconds.
    EXPECT_EQ (back.getLastModificationTime().toMilliseconds() / 1000, modified.toMilliseconds() / 1000);
}

TEST (XUtilityZip, writing_replaces_an_existing_archive_and_refuses_missing_input)
{
    const auto folder = morixtest::testHome();
    const auto source = folder.getChildFile ("a.txt");
    ASSERT_TRUE (source.replaceWithText ("alpha"));
    const auto archive = folder.getChildFile ("a.zip");
    ASSERT_TRUE (archive.replaceWithText ("not an archive, left from before"));

    ASSERT_TRUE (XUtility::XzipFile (archive.getFullPathName(), source));
    // A single name proves that the old content was replaced and not added to.
    EXPECT_EQ (XUtility::XgetZipEntryNames (archive), juce::StringArray ("a.txt"));
    EXPECT_EQ (runTool ({ "unzip", "-tq", archive.getFullPathName() }).exitCode, 0);

    // Missing input, a folder as input, an empty path: nothing is written.
    const auto other = folder.getChildFile ("b.zip");
    EXPECT_FALSE (XUtility::XzipFile (other.getFullPathName(), folder.getChildFile ("missing.txt")));
    EXPECT_FALSE (XUtility::XzipProjectFile (other.getFullPathName(), folder));
    EXPECT_FALSE (XUtility::XzipFile (other.getFullPathName(), juce::File()));
    // The three refused calls share one target path, so this one check covers them together.
    EXPECT_FALSE (other.exists());

    // An archive path that cannot be written gives false and leaves no file behind.
    EXPECT_FALSE (XUtility::XzipFile (folder.getChildFile ("no/such/folder/x.zip").getFullPathName(), source));
    EXPECT_FALSE (XUtility::XzipFile (folder.getFullPathName(), source));
    // A write that fails halfway must not leave its temporary file beside the target; the search
    // covers the top level of the folder.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*_temp*").size(), 0);
}

//==============================================================================
TEST (XUtilityZip, reads_entries_of_an_archive_made_by_the_zip_tool)
{
    juce::Random random (11);
    const auto folder = morixtest::testHome();
    // The text is built twice, but it is the same each time, so the length of one fits the bytes
    // of the other. MemoryBlock copies them before the temporaries end.
    const auto a = juce::MemoryBlock (compressibleText().toRawUTF8(), compressibleText().getNumBytesAsUTF8());
    const auto b = randomBytes (random, 5000);
    const auto bytes = readFile (makeToolArchive (folder, a, b));

    EXPECT_TRUE (XUtility::XisZipArchive (bytes.getData(), bytes.getSize()));
    EXPECT_EQ (XUtility::XgetZipEntryNames (folder.getChildFile ("tool.zip")), juce::StringArray ("A.txt", "sub/B.bin"));

    juce::MemoryBlock first;
    ASSERT_TRUE (XUtility::XunzipFirstEntry (bytes.getData(), bytes.getSize(), first));
    EXPECT_EQ (first, a);

    struct Case
    {
        const char* name;
        bool found;
    };

    // Names match exactly: upper and lower case count, and the folder is part of the name, so
    // "B.bin" does not find "sub/B.bin".
    for (auto c : { Case { "sub/B.bin", true }, Case { "A.txt", true }, Case { "a.txt", false },
                    Case { "SUB/B.bin", false }, Case { "B.bin", false }, Case { "", false } })
    {
        juce::MemoryBlock entry;
        EXPECT_EQ (XUtility::XunzipEntry (bytes.getData(), bytes.getSize(), c.name, entry), c.found) << c.name;

        if (c.found)
            EXPECT_EQ (entry, juce::String (c.name) == "A.txt" ? a : b) << c.name;
    }

    // A larger block is not shrunk; the entry fills its start.
    juce::MemoryBlock large (20000, true);
    ASSERT_TRUE (XUtility::XunzipEntry (bytes.getData(), bytes.getSize(), "sub/B.bin", large));
    // A caller that reuses a block therefore cannot take its size as the length of the entry: here
    // 5000 bytes of data sit in a block of 20000.
    EXPECT_EQ (large.getSize(), (size_t) 20000);
    EXPECT_EQ (juce::MemoryBlock (large.getData(), b.getSize()), b);
}

TEST (XUtilityZip, bytes_that_are_no_archive_or_hold_no_data_give_false)
{
    const auto folder = morixtest::testHome();
    // The text starts with "PK" like a real archive, so looking at the first two bytes alone would
    // accept it.
    const char garbage[] = "PK this is no zip archive at all";
    juce::MemoryBlock out;

    EXPECT_FALSE (XUtility::XisZipArchive (garbage, sizeof (garbage)));
    EXPECT_FALSE (XUtility::XunzipFirstEntry (garbage, sizeof (garbage), out));
    EXPECT_FALSE (XUtility::XunzipEntry (garbage, sizeof (garbage), "x", out));
    EXPECT_FALSE (XUtility::XisZipArchive (nullptr, 10));
    EXPECT_FALSE (XUtility::XisZipArchive (garbage, 0));

    // An archive without entries (end record only).
    const juce::uint8 emptyArchive[22] = { 0x50, 0x4b, 0x05, 0x06 };
    EXPECT_FALSE (XUtility::XisZipArchive (emptyArchive, sizeof (emptyArchive)));

    // An archive whose only entry is empty.
    const auto empty = folder.getChildFile ("empty.txt");
    ASSERT_TRUE (empty.create());
    const auto archive = folder.getChildFile ("empty.zip");
    ASSERT_TRUE (XUtility::XzipFile (archive.getFullPathName(), empty));
    const auto bytes = readFile (archive);
    EXPECT_TRUE (XUtility::XisZipArchive (bytes.getData(), bytes.getSize()));
    // False here means that there is no data, even though the archive is valid and has the entry.
    // The result alone does not tell an empty entry from a missing one.
    EXPECT_FALSE (XUtility::XunzipFirstEntry (bytes.getData(), bytes.getSize(), out));
    EXPECT_FALSE (XUtility::XunzipEntry (bytes.getData(), bytes.getSize(), "empty.txt", out));

    // Entry names of missing files, folders and non-archives are empty.
    EXPECT_TRUE (XUtility::XgetZipEntryNames (folder.getChildFile ("missing.zip")).isEmpty());
    EXPECT_TRUE (XUtility::XgetZipEntryNames (folder).isEmpty());
    EXPECT_TRUE (XUtility::XgetZipEntryNames (juce::File()).isEmpty());
    const auto notZip = folder.getChildFile ("not.zip");
    ASSERT_TRUE (notZip.replaceWithText (garbage));
    EXPECT_TRUE (XUtility::XgetZipEntryNames (notZip).isEmpty());
}

TEST (XUtilityZip, declared_entry_sizes_are_capped_and_checked)
{
    const auto folder = morixtest::testHome();
    const auto source = folder.getChildFile ("data.txt");
    ASSERT_TRUE (source.replaceWithText (compressibleText()));
    const auto archive = folder.getChildFile ("data.zip");
    ASSERT_TRUE (XUtility::XzipFile (archive.getFullPathName(), source));
    const auto original = readFile (archive);

    // Patch the declared uncompressed size in the central directory.
    auto withDeclaredSize = [&] (juce::uint32 size) {
        juce::MemoryBlock bytes (original);
        auto* p = static_cast<juce::uint8*> (bytes.getData());
        // The end record is the last 22 bytes, provided the archive has no comment. The offset of
        // the central directory is at 16 in it, and the uncompressed size is at 24 in the first
        // directory record.
        const auto* end = p + bytes.getSize() - 22;
        const auto directory = juce::ByteOrder::littleEndianInt (end + 16);
        // The size is stored lowest byte first: 0xFFFFFFF0 becomes F0 FF FF FF. The local header
        // keeps the true size, and each call starts from a fresh copy.
        for (int i = 0; i < 4; ++i)
            p[directory + 24 + (juce::uint32) i] = (juce::uint8) (size >> (8 * i));
        return bytes;
    };

    struct Case
    {
        juce::uint32 declared;
        bool ok;
    };

    const auto actual = (juce::uint32) source.getSize();

    // Besides the true size, the cases declare a little too much, the cap itself, one above it,
    // and a value that would turn into -16 if it were read as a signed 32-bit number.
    for (auto c : { Case { actual, true },
                    Case { actual + 100, false },                                      // short read
                    Case { (juce::uint32) XUtility::XZIP_MAX_ENTRY_SIZE, false },      // the cap, over a few kilobytes
                    Case { (juce::uint32) XUtility::XZIP_MAX_ENTRY_SIZE + 1, false },  // too large
                    Case { 0xFFFFFFF0u, false } })
    {
        const auto bytes = withDeclaredSize (c.declared);
        // The block starts empty in each case, so its size afterwards shows how much room the call
        // made. The source has 4000 lines of at least 32 characters, or 128000 bytes, so the bound
        // below is twice the true size and not 64 KiB.
        juce::MemoryBlock out;
        EXPECT_EQ (XUtility::XunzipFirstEntry (bytes.getData(), bytes.getSize(), out), c.ok) << c.declared;
        // Room only for what came out of the entry, never for what it declares.
        EXPECT_LE (out.getSize(), juce::jmax ((size_t) 64 * 1024, (size_t) actual * 2)) << c.declared;
        if (c.ok)
            EXPECT_EQ (out.getSize(), (size_t) actual);
    }
}

//==============================================================================
TEST (XUtilityZip, random_numbers_differ_within_one_millisecond)
{
    FakeClock clock;   // time stands still
    std::set<int> seen;

    // With the clock stopped, a generator seeded from the time alone would return the same number
    // 200 times.
    for (int i = 0; i < 200; ++i)
        seen.insert (XUtility::XgetRandomNumber());

    // At least 196 distinct values are asked for, which leaves room for up to four chance repeats.
    EXPECT_GT (seen.size(), (size_t) 195);

    std::vector<std::thread> threads;
    std::vector<int> values (8);

    // t is captured by value because the loop goes on changing it. Each thread writes its own
    // slot, so the vector needs no lock.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back ([&values, t] { values[(size_t) t] = XUtility::XgetRandomNumber(); });

    for (auto& t : threads)
        t.join();

    EXPECT_GT (std::set<int> (values.begin(), values.end()).size(), (size_t) 6);
}

TEST (XUtilityZip, writing_on_a_full_disk_leaves_the_old_archive_whole)
{
    const auto folder = morixtest::testHome().getChildFile ("full");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto source = folder.getChildFile ("a.txt");
    juce::Random random (7);
    juce::MemoryBlock noise (8000);
    random.fillBitsRandomly (noise.getData(), noise.getSize());   // stays about as long deflated
    ASSERT_TRUE (source.replaceWithData (noise.getData(), noise.getSize()));
    const auto archive = folder.getChildFile ("a.zip");
    ASSERT_TRUE (archive.replaceWithText ("an older archive"));

    // Room for 0 bytes fails at the first byte written to disk; 4000 fails partway, as 8000 bytes
    // of noise do not shrink below that.
    for (rlim_t room : { (rlim_t) 0, (rlim_t) 4000 })
    {
        SCOPED_TRACE (room);
        // The expected value is an optional that holds false, which is not equal to an empty
        // optional: the call has to deliver its own false.
        EXPECT_EQ (morixtest::withFileSizeLimit (room, [&] { return XUtility::XzipFile (archive.getFullPathName(), source); }),
                   std::optional<bool> (false));
        EXPECT_EQ (archive.loadFileAsString(), "an older archive");
        // The source and the old archive make two, so a leftover temporary file would be counted
        // as a third.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
    }
}
