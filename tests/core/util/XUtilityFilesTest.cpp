/*
 * Runs the file helpers of XUtility on real files below the test home folder: whole-file reading,
 * MD5 digests, backup copies, the digest stored inside a settings file, and coefficient text
 * turned into binary floats. Files are written first, the helper is called, and then both its
 * outputs and the folder's content are compared. Digests are checked against the md5sum program,
 * so the expected value doesn't come from the code under test. Failure cases start from stale
 * outputs, which shows whether a helper clears, replaces or keeps them.
 */
#include "core/util/XUtility.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

namespace
{
    // Gives the digest as md5sum prints it, which is the first word of its output line. An empty
    // string means the program did not start, so callers also check for a length of 32; otherwise
    // two empty texts would compare equal.
    juce::String md5sumOf (const juce::File& file)
    {
        juce::ChildProcess process;

        if (! process.start (juce::StringArray { "md5sum", file.getFullPathName() }))
            return {};

        // Read before waiting: a child whose output pipe is full would otherwise block and not
        // finish.
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (20000);
        return output.upToFirstOccurrenceOf (" ", false, false);
    }

    // The suffix follows the whole name, extension included: site.pjxml gives site.pjxml_Backup_1.
    juce::File backupOf (const juce::File& file, int n)
    {
        return juce::File (file.getFullPathName() + "_Backup_" + juce::String (n));
    }

    // The big-endian IEEE 754 single-precision bytes of each value, as hex text.
    juce::String hexOf (const juce::MemoryBlock& block)
    {
        return juce::String::toHexString (block.getData(), (int) block.getSize(), 0).toUpperCase();
    }

    // Writes the bytes as they are, with no text encoding or line-end conversion, and returns the
    // file for use in the same expression.
    juce::File writeBytes (const juce::String& name, const std::string& bytes)
    {
        auto f = morixtest::testHome().getChildFile (name);
        // JUCE's replaceWithData deletes the file when given zero bytes, so an empty file has to
        // be made by create() afterwards.
        EXPECT_TRUE (f.replaceWithData (bytes.data(), bytes.size()) || bytes.empty());
        if (bytes.empty())
            EXPECT_TRUE (f.create());
        return f;
    }
}

//==============================================================================
TEST (XUtilityFiles, whole_file_read_gives_an_owned_buffer_or_nothing)
{
    const auto folder = morixtest::testHome();
    // The length 11 is passed because the content starts with a zero byte, at which a plain C
    // string would end. It is 3 raw bytes, a blank and the 7 letters of "payload".
    const auto file = writeBytes ("data.bin", std::string ("\x00\x01\xff payload", 11));

    std::unique_ptr<char[]> buffer;
    juce::int64 size = -1;
    ASSERT_TRUE (XUtility::XreadFileToBuffer (file.getFullPathName(), buffer, size));
    ASSERT_EQ (size, 11);
    EXPECT_EQ (std::string (buffer.get(), (size_t) size), std::string ("\x00\x01\xff payload", 11));

    struct Case
    {
        const char* what;
        juce::String path;
    };

    const auto empty = writeBytes ("empty.bin", "");

    // An empty file is reported like a missing one: the call returns false and there is no buffer.
    for (const auto& c : { Case { "empty file", empty.getFullPathName() },
                           Case { "missing file", folder.getChildFile ("missing").getFullPathName() },
                           Case { "folder", folder.getFullPathName() },
                           Case { "empty path", {} } })
    {
        // Refilled for each row, so a failed read must itself drop the old buffer and set the size
        // to 0.
        buffer = std::make_unique<char[]> (4);
        size = 99;
        EXPECT_FALSE (XUtility::XreadFileToBuffer (c.path, buffer, size)) << c.what;
        EXPECT_EQ (size, 0) << c.what;
        EXPECT_EQ (buffer, nullptr) << c.what;
    }
}

// Despite its name, XreadFileAsString returns the file's MD5 digest as 32 hex characters, not its
// content.
TEST (XUtilityFiles, file_md5_agrees_with_md5sum)
{
    const auto folder = morixtest::testHome();
    // A constant seed gives the same data in each run. 70001 is not a multiple of MD5's 64-byte
    // block, so a partly filled last block is hashed too.
    juce::Random random (3);
    juce::MemoryBlock data (70001);
    random.fillBitsRandomly (data.getData(), data.getSize());
    const auto file = folder.getChildFile ("netlist.bin");
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

    const auto text = XUtility::XreadFileAsString (file);
    EXPECT_EQ (text, md5sumOf (file));
    EXPECT_EQ (text.length(), 32);

    // No digest is given for an empty file, although MD5 defines one for zero bytes. Callers get
    // the same empty text as for a missing file or a folder.
    EXPECT_EQ (XUtility::XreadFileAsString (writeBytes ("empty.bin", "")), "");
    EXPECT_EQ (XUtility::XreadFileAsString (folder.getChildFile ("missing")), "");
    EXPECT_EQ (XUtility::XreadFileAsString (folder), "");
    EXPECT_EQ (XUtility::XreadFileAsString (juce::File()), "");
}

//==============================================================================
TEST (XUtilityFiles, backup_copy_sits_beside_the_file_and_replaces_an_older_copy)
{
    const auto folder = morixtest::testHome();
    const auto project = folder.getChildFile ("a.pjxml");
    ASSERT_TRUE (project.replaceWithText ("new content"));
    // The copy's name is the full file name, an underscore and the version text.
    const auto backup = folder.getChildFile ("a.pjxml_4.5");
    ASSERT_TRUE (backup.replaceWithText ("older copy"));

    XUtility::XbackupFile (project, "4.5");
    EXPECT_EQ (backup.loadFileAsString(), "new content");
    EXPECT_EQ (project.loadFileAsString(), "new content");
}

// The older copy must survive a write that can't be completed, so the new copy may take its place
// only once it is whole.
TEST (XUtilityFiles, backup_copy_on_a_full_disk_leaves_the_older_copy_whole)
{
    const auto folder = morixtest::testHome().getChildFile ("full");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto project = folder.getChildFile ("a.pjxml");
    // 12 characters repeated 200 times make 2400 bytes, more than either limit below. With a limit
    // of 0 no byte fits, with 1000 only a part does.
    ASSERT_TRUE (project.replaceWithText (juce::String::repeatedString ("new content ", 200)));
    const auto backup = folder.getChildFile ("a.pjxml_4.5");
    ASSERT_TRUE (backup.replaceWithText ("older copy"));

    for (rlim_t room : { (rlim_t) 0, (rlim_t) 1000 })
    {
        SCOPED_TRACE (room);
        // The lambda returns true after the call, so this comparison shows that XbackupFile came
        // back; what it did is read from the folder afterwards.
        EXPECT_EQ (morixtest::withFileSizeLimit (room, [&] { XUtility::XbackupFile (project, "4.5"); return true; }),
                   std::optional<bool> (true));
        EXPECT_EQ (backup.loadFileAsString(), "older copy");
        // Two entries are the project and its older copy; a third would be a partial or temporary
        // file left behind.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
    }
}

// Whatever the suffix contains, the copy has to stay a direct child of the project's folder, with
// a name that begins with the project's.
TEST (XUtilityFiles, crafted_backup_suffix_cannot_reach_another_file)
{
    const auto home = morixtest::testHome();
    const auto folder = home.getChildFile ("projects/site");
    ASSERT_TRUE (folder.createDirectory());
    const auto project = folder.getChildFile ("a.pjxml");
    ASSERT_TRUE (project.replaceWithText ("project"));

    // Files a crafted version text could aim at.
    const auto victim = home.getChildFile ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("keep me"));
    const auto sibling = folder.getChildFile ("other.pjxml");
    ASSERT_TRUE (sibling.replaceWithText ("keep me too"));

    // Joined unchanged, the first suffix would climb from projects/site/a.pjxml_ three levels up
    // to victim.txt in the home folder. Backslash forms are tried as well, since the rule must not
    // depend on the platform's separator.
    for (const juce::String suffix : { "/../../../victim.txt", "../../victim.txt", "\\..\\..\\victim.txt",
                                       "x/../../other.pjxml", "\n/etc/passwd", "4.5\\..\\x" })
    {
        XUtility::XbackupFile (project, suffix);
        EXPECT_EQ (victim.loadFileAsString(), "keep me") << suffix;
        EXPECT_EQ (sibling.loadFileAsString(), "keep me too") << suffix;
    }

    // Every copy landed in the project's own folder, named after the project.
    for (const auto& f : home.findChildFiles (juce::File::findFiles, true))
    {
        // The search covers the whole home folder, so a copy that landed outside projects/site is
        // found and fails the checks below.
        if (f == victim || f == sibling || f == project)
            continue;

        EXPECT_EQ (f.getParentDirectory(), folder) << f.getFullPathName();
        EXPECT_TRUE (f.getFileName().startsWith ("a.pjxml_")) << f.getFullPathName();
        EXPECT_EQ (f.loadFileAsString(), "project") << f.getFullPathName();
    }

    // From "4.5\..\x" just the backslashes are dropped. The dots stay, being harmless to the path
    // once no separator is next to them.
    EXPECT_TRUE (folder.getChildFile ("a.pjxml_4.5..x").existsAsFile());
}

// Backup 1 is the newest and 3 the oldest. Each step starts from the files the previous one left,
// so the order of the blocks matters.
TEST (XUtilityFiles, backup_rotation_keeps_three_numbered_copies)
{
    const auto folder = morixtest::testHome();
    const auto file = folder.getChildFile ("site.pjxml");

    // No backups yet: only backup 1 appears.
    ASSERT_TRUE (file.replaceWithText ("v1"));
    // The file is copied, not moved: later rotations run without writing it again and still find
    // it.
    XUtility::XrotateBackupFiles (file);
    EXPECT_EQ (backupOf (file, 1).loadFileAsString(), "v1");
    EXPECT_FALSE (backupOf (file, 2).exists());
    EXPECT_FALSE (backupOf (file, 3).exists());

    // With three backups, the oldest is dropped and 1, 2 move to 2, 3.
    ASSERT_TRUE (backupOf (file, 1).replaceWithText ("b1"));
    ASSERT_TRUE (backupOf (file, 2).replaceWithText ("b2"));
    ASSERT_TRUE (backupOf (file, 3).replaceWithText ("b3"));
    ASSERT_TRUE (file.replaceWithText ("v2"));
    XUtility::XrotateBackupFiles (file);
    EXPECT_EQ (backupOf (file, 1).loadFileAsString(), "v2");
    EXPECT_EQ (backupOf (file, 2).loadFileAsString(), "b1");
    EXPECT_EQ (backupOf (file, 3).loadFileAsString(), "b2");
    EXPECT_FALSE (backupOf (file, 4).exists());

    // A gap (no backup 2) still shifts what is there.
    ASSERT_TRUE (backupOf (file, 2).deleteFile());
    // Before this call the file and backup 1 hold "v2" and backup 3 holds "b2". Old backup 3 is
    // dropped even though there is no backup 2 to take its place, so the gap moves up to 3.
    XUtility::XrotateBackupFiles (file);
    EXPECT_EQ (backupOf (file, 1).loadFileAsString(), "v2");
    EXPECT_EQ (backupOf (file, 2).loadFileAsString(), "v2");
    EXPECT_FALSE (backupOf (file, 3).exists());

    // When the file itself is missing the backups shift and no backup 1 is made.
    ASSERT_TRUE (file.deleteFile());
    // Backup 1 is moved to 2 and not copied, which is why no backup 1 remains when there is no
    // file to make a new one from.
    XUtility::XrotateBackupFiles (file);
    EXPECT_FALSE (backupOf (file, 1).exists());
    EXPECT_EQ (backupOf (file, 2).loadFileAsString(), "v2");
    EXPECT_EQ (backupOf (file, 3).loadFileAsString(), "v2");
}

//==============================================================================
TEST (XUtilityFiles, hashed_file_passes_only_with_its_own_digest)
{
    const auto folder = morixtest::testHome();
    // As wide as an MD5 digest in hex. Blanking the field therefore keeps the file's length and
    // the position of all other bytes.
    const juce::String blanks (juce::String::repeatedString (" ", 32));
    // UTF-8 content on purpose: the digest is over the file's UTF-8 bytes.
    const juce::String body = juce::String::fromUTF8 ("<?xml version=\"1.0\"?>\n<SETTING NAME=\"Gr\xc3\xbc\xc3\x9f\" FILE_HASH=\"");
    const juce::String tail = "\" GAIN=\"-3.5\"/>\n";

    // The digest of the file with the field blanked, taken by the outside tool.
    const auto blankedFile = folder.getChildFile ("blanked.sxml");
    // The "\n" argument matters: replaceWithText writes "\r\n" by default, which would change the
    // bytes and with them the digest. The two false arguments choose UTF-8 without a byte order
    // mark.
    ASSERT_TRUE (blankedFile.replaceWithText (body + blanks + tail, false, false, "\n"));
    const auto digest = md5sumOf (blankedFile);
    ASSERT_EQ (digest.length(), 32);

    // Writes with the same options as the blanked file, so the two differ in nothing but the text
    // passed in.
    auto hashed = [&] (const juce::String& name, const juce::String& text) {
        auto f = folder.getChildFile (name);
        EXPECT_TRUE (f.replaceWithText (text, false, false, "\n"));
        return f;
    };

    // The digest was taken with blanks in the field, so the check can succeed only if the verifier
    // blanks the field again before hashing.
    EXPECT_TRUE (XUtility::XverifyFileHash (hashed ("good.sxml", body + digest + tail)));

    // Any other byte changed, the stored value's letter case changed, no field at all.
    EXPECT_FALSE (XUtility::XverifyFileHash (hashed ("changed.sxml", body + digest + tail.replace ("-3.5", "-3.6"))));
    // A digit has no upper case, so a letter of the digest is needed to make a text that differs
    // in case alone.
    const int letter = digest.indexOfAnyOf ("abcdef");
    ASSERT_GE (letter, 0);
    const auto upper = digest.substring (0, letter) + digest.substring (letter, letter + 1).toUpperCase()
                       + digest.substring (letter + 1);
    EXPECT_FALSE (XUtility::XverifyFileHash (hashed ("case.sxml", body + upper + tail)));
    EXPECT_FALSE (XUtility::XverifyFileHash (hashed ("nofield.sxml", "<SETTING GAIN=\"1\"/>\n")));
    // The field is opened here but holds three characters and no closing quote, so no full digest
    // can be read from it.
    EXPECT_FALSE (XUtility::XverifyFileHash (hashed ("short.sxml", "FILE_HASH=\"abc")));
    EXPECT_FALSE (XUtility::XverifyFileHash (folder.getChildFile ("missing.sxml")));
    EXPECT_FALSE (XUtility::XverifyFileHash (folder));
    EXPECT_FALSE (XUtility::XverifyFileHash (juce::File()));
}

//==============================================================================
TEST (XUtilityFiles, coefficient_files_become_big_endian_floats)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* hex;   // expected block
    };

    // Commas, blanks and line ends separate values, and empty places between them add none. Once a
    // number has begun it runs to the next separator: in "a=1;b=2" the text "a=" is skipped and
    // "1;b=2" is read as 1, giving a single value. A tab doesn't end a number either, so "1\t2" is
    // 1 as well. A value beyond the float range becomes infinity, 7F800000.
    const Case cases[] = {
        { "two values, commas", "0.5,,1e-3", "3F0000003A83126F" },
        { "lone minus is 0", "- 1", "000000003F800000" },
        { "last byte a lone digit", "1.0\r\n\r\n7", "3F80000040E00000" },
        { "number without final line feed", "-2.5", "C0200000" },
        { "all digits kept", "3.14159274", "40490FDB" },
        { "other bytes outside numbers are skipped", "a=1;b=2", "3F800000" },
        { "trailing unit text belongs to the number", "1.5dB 2", "3FC0000040000000" },
        { "plus sign, leading point, exponent sign", "+4 .25 1e+2", "408000003E80000042C80000" },
        { "byte above 0x7F drops its number only", "1\n2\xc2\xb5\n3", "3F80000040400000" },
        { "tabs are not separators", "1\t2", "3F800000" },
        { "too large for a float", "1e39", "7F800000" },
    };

    int i = 0;

    for (const auto& c : cases)
    {
        // A new name per row keeps one row's file from standing in for another's.
        const auto file = writeBytes ("coef" + juce::String (i++) + ".txt", c.text);
        juce::MemoryBlock block;
        juce::String message;
        ASSERT_TRUE (XUtility::XloadCoefficientFile (file, block, 512, message)) << c.what;
        EXPECT_EQ (hexOf (block), c.hex) << c.what;
        EXPECT_TRUE (message.isEmpty()) << c.what;
    }
}

TEST (XUtilityFiles, coefficient_count_limit_and_failure_messages)
{
    const auto folder = morixtest::testHome();
    std::string text;

    // Writes the values 0 to 511, one per line, which makes 512 coefficients.
    for (int i = 0; i < 512; ++i)
        text += std::to_string (i) + "\n";

    const auto file = writeBytes ("fir512.txt", text);
    juce::MemoryBlock block;
    juce::String message;

    // The limit is inclusive: 512 values pass with a maximum of 512, while 511 is refused further
    // down.
    ASSERT_TRUE (XUtility::XloadCoefficientFile (file, block, 512, message));
    EXPECT_EQ (block.getSize(), (size_t) 512 * 4);
    // The last value starts at byte 511 * 4 = 2044. Checking it shows that the order is kept to
    // the end of the block.
    EXPECT_EQ (hexOf (juce::MemoryBlock (static_cast<char*> (block.getData()) + 511 * 4, 4)), "43FF8000");   // 511

    const juce::MemoryBlock before ("unchanged", 9);

    // The reader's messages in English (the language of a fresh run).
    ASSERT_EQ (XgetMessageText (401), "Cannot open file : ");
    ASSERT_EQ (XgetMessageText (402), "No coefficient data available in file! Please select the correct file and retry.");
    ASSERT_EQ (XgetMessageText (403), "Number of coefficient data is : ");
    ASSERT_EQ (XgetMessageText (404), " which is larger than the max number of Tap defined in FIR filter. Either increase "
                                      "the number of Tap or decrease the number of coefficients in file.");

    struct Case
    {
        const char* what;
        juce::File file;
        int maximum;
        juce::String message;
    };

    const auto empty = writeBytes ("empty.txt", "");
    // Contains no digit, sign or point, so no number ever begins and the message is the one for an
    // empty file.
    const auto letters = writeBytes ("letters.txt", "abc def\nxyz");
    const auto missing = folder.getChildFile ("missing.txt");

    // The count in the first message is the number of values found, 512, not the maximum passed
    // in. With no file name, the message ends after its opening words.
    for (const auto& c : { Case { "too many", file, 511, XgetMessageText (403) + "512" + XgetMessageText (404) },
                           Case { "empty file", empty, 512, XgetMessageText (402) },
                           Case { "letters only", letters, 512, XgetMessageText (402) },
                           Case { "missing file", missing, 512, XgetMessageText (401) + missing.getFullPathName() },
                           Case { "folder", folder, 512, XgetMessageText (401) + folder.getFullPathName() },
                           Case { "no name", juce::File(), 512, XgetMessageText (401) } })
    {
        // Both outputs are reset per row: a failed load must replace the old message but leave the
        // caller's block as it was.
        block = before;
        message = "old";
        EXPECT_FALSE (XUtility::XloadCoefficientFile (c.file, block, c.maximum, message)) << c.what;
        EXPECT_EQ (message, c.message) << c.what;
        EXPECT_EQ (block, before) << c.what;
    }
}
