/*
 * Reads whole files, keeps backup copies, checks a hash stored inside a file's text and turns a
 * text list of coefficients into binary floats. Backup copies are written through copyReplacing,
 * so a failed copy does not leave a partial file under the backup's name. Both public rotation
 * functions run rotateBackups and differ only in whether the newest backup may be a hard link.
 * Failures come back as false or an empty text, or pass silently in the backup functions; the
 * coefficient loader also sets a message.
 */
#include "core/util/XUtilityFiles.h"
#include "core/app/XApplicationFolders.h"
#include "core/constants/XCharacterConstants.h"
#include "core/util/XUtilityText.h"
#include "core/util/XUtilityZip.h"
#include "text/XLocalisedText.h"
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace
{
    constexpr int messageCannotOpenFile = 401;
    constexpr int messageNoCoefficients = 402;
    constexpr int messageCoefficientCount = 403;
    constexpr int messageCoefficientCountEnd = 404;

    constexpr int numBackupFiles = 3;
    const char* const backupInfix = "_Backup_";
    constexpr int hashFieldOffset = 11;   // "FILE_HASH" and the two characters =" before the value
    constexpr int hashLength = 32;

    bool isExistingFile (const juce::File& file)
    {
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }

    // Copies source over target through a temporary file next to the target, which
    // is checked before it replaces the target in one rename.
    bool copyReplacing (const juce::File& source, const juce::File& target)
    {
        if (! isExistingFile (source) || target.isDirectory())
            return false;

        juce::TemporaryFile temp (target);
        XApplicationFolders::XSaveOptions options;
        options.beforeReplace = [&source] (const juce::File& written) { return written.hasIdenticalContentTo (source); };
        return XApplicationFolders::XsaveThroughTemporaryFile (temp.getFile(), target, options, [&source] (juce::OutputStream& out)
        {
            juce::FileInputStream in (source);
            // A length of -1 copies up to the end of the source. Comparing the count with the
            // file's size catches a read or write that stopped early.
            return in.openedOk() && out.writeFromInputStream (in, -1) == source.getSize();
        }) == XApplicationFolders::XSaveResult::saved;
    }

    juce::File backupFile (const juce::File& file, int number)
    {
        // "plan.xml" gets "plan.xml_Backup_1" and so on; number 1 is the newest.
        return juce::File (file.getFullPathName() + backupInfix + juce::String (number));
    }

    // One file-name component made of the suffix: path separators, characters the
    // common file systems refuse and control characters are dropped.
    juce::String legalNameComponent (const juce::String& text)
    {
        juce::String result;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            // createLegalFileName takes out separators and reserved characters but not control
            // characters, so those are dropped here.
            if (c < 0x20 || c == 0x7f)
                continue;

            result << juce::String::charToString (c);
        }

        return juce::File::createLegalFileName (result);
    }

    // --- coefficient files ----------------------------------------------------------------
    bool isCoefficientSeparator (juce::uint8 b)
    {
        return b == '\n' || b == '\r' || b == ' ' || b == ',';
    }

    bool startsCoefficient (juce::uint8 b)
    {
        return (b >= '0' && b <= '9') || b == '+' || b == '-' || b == '.';
    }

    // The value of the leading decimal number of the text (0 when it has none).
    float leadingNumberValue (const char* text, size_t length)
    {
        // Reads by hand how far the number reaches, then has just that stretch converted.
        // "-1.5e3x" gives the sign, the stretch "1.5e3" and the result -1500; the "x" is ignored.
        size_t i = 0;
        bool negative = false;

        if (i < length && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';

        const size_t mantissaStart = i;
        // Digits on both sides of the point count together, so ".5" and "5." are numbers, while
        // "." or a lone sign gives 0.
        size_t digits = 0;

        while (i < length && text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;

        if (i < length && text[i] == '.')
        {
            ++i;

            while (i < length && text[i] >= '0' && text[i] <= '9')
                ++i, ++digits;
        }

        if (digits == 0)
            return 0.0f;

        size_t end = i;

        // The exponent belongs to the number only when a digit follows: "2e" and "2e+" both read
        // as 2.
        if (i < length && (text[i] == 'e' || text[i] == 'E'))
        {
            size_t j = i + 1;

            if (j < length && (text[j] == '+' || text[j] == '-'))
                ++j;

            if (j < length && text[j] >= '0' && text[j] <= '9')
            {
                while (j < length && text[j] >= '0' && text[j] <= '9')
                    ++j;

                end = j;
            }
        }

        double value = XUtilityText::XparseDecimalNumber (text + mantissaStart, text + end);

        if (negative)
            value = -value;

        // Converting a double beyond the float range is undefined in C++, so such values become
        // infinity explicitly: "1e39" gives plus infinity.
        if (std::isinf (value) || std::abs (value) > (double) FLT_MAX)
            return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();

        return (float) value;
    }

    void appendBigEndianFloat (juce::MemoryOutputStream& out, float value)
    {
        juce::uint32 bits = 0;
        // The bits are copied, not converted: 1.0 is 0x3F800000 and goes out as 3F 80 00 00 on any
        // byte order.
        std::memcpy (&bits, &value, sizeof (bits));
        const juce::uint8 bytes[4] = { (juce::uint8) (bits >> 24), (juce::uint8) (bits >> 16),
                                       (juce::uint8) (bits >> 8), (juce::uint8) bits };
        out.write (bytes, 4);
    }
}

juce::File XUtilityFiles::XgetFileOfPath (const juce::String& path)
{
    if (path.isEmpty())
        return {};

    // A juce::File must be built from an absolute path, so a relative one is resolved against the
    // working directory.
    if (juce::File::isAbsolutePath (path))
        return juce::File (path);

    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

//==============================================================================
bool XUtilityFiles::XreadFileToBuffer (const juce::String& path, std::unique_ptr<char[]>& buffer, juce::int64& size)
{
    // The outputs are cleared first, so any failure leaves size 0 and no buffer, whatever the
    // caller passed in.
    size = 0;
    buffer.reset();

    const auto file = XUtilityFiles::XgetFileOfPath (path);

    if (! isExistingFile (file))
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    size = in.getTotalLength();

    // An empty file counts as a failure.
    if (size <= 0)
    {
        size = 0;
        return false;
    }

    auto data = std::make_unique<char[]> ((size_t) size);
    juce::int64 done = 0;

    while (done < size)
    {
        // read takes its count as an int, so larger files are read in steps of at most 1 GiB. A
        // read may also return less than asked; the loop goes on from there.
        const auto chunk = (int) juce::jmin<juce::int64> (size - done, 1 << 30);
        const auto got = in.read (data.get() + done, chunk);

        if (got <= 0)
            break;

        done += got;
    }

    // A file that ended early is refused whole; the partly filled array is freed and never reaches
    // the caller.
    if (done != size)
    {
        size = 0;
        return false;
    }

    buffer = std::move (data);
    return true;
}

juce::String XUtilityFiles::XreadFileAsString (const juce::File& file)
{
    if (! isExistingFile (file))
        return {};

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes) || bytes.getSize() == 0)
        return {};

    // The result is the MD5 text of the file's bytes, not their contents.
    return XUtilityZip::XgetMD5String (bytes.getData(), bytes.getSize());
}

//==============================================================================
void XUtilityFiles::XbackupFile (const juce::File& file, const juce::String& suffix)
{
    if (! isExistingFile (file))
        return;

    // "plan.xml" with the suffix "a/b" goes to "plan.xml_ab" in the same folder. An earlier backup
    // with the same suffix is replaced.
    const auto target = file.getParentDirectory().getChildFile (file.getFileName() + "_" + legalNameComponent (suffix));

    // The name is built in the file's own folder; refuse anything else all the same.
    if (target.getParentDirectory() != file.getParentDirectory())
        return;

    copyReplacing (file, target);
}

static void rotateBackups (const juce::File& file, bool linkNewest)
{
    if (file.getFullPathName().isEmpty())
        return;

    // Runs from the oldest down, so each move finds its target name free: 3 is deleted, 2 becomes
    // 3, then 1 becomes 2. The other direction would overwrite backups before they had moved. This
    // happens even when the file itself is missing; number 1 then stays vacant.
    for (int n = numBackupFiles; n >= 2; --n)
    {
        const auto older = backupFile (file, n);
        const auto newer = backupFile (file, n - 1);

        if (older.existsAsFile())
            older.deleteFile();

        if (newer.existsAsFile())
            newer.moveFileTo (older);
    }

    const auto first = backupFile (file, 1);

    // Number 1 is still here only if its move failed. It has to go, because a hard link cannot be
    // made over an existing name.
    if (first.existsAsFile())
        first.deleteFile();

    if (! file.existsAsFile())
        return;
    // A hard link is a second name for the same data, so nothing is copied. It is a backup only if
    // the file is next replaced by a rename; writing into the file in place would change the
    // backup too.
    if (linkNewest)
    {
        std::error_code error;
        std::filesystem::create_hard_link (std::filesystem::path (file.getFullPathName().toStdString()),
                                           std::filesystem::path (first.getFullPathName().toStdString()), error);
        // Where the link cannot be made, for instance on a file system without hard links, the
        // plain copy below takes over.
        if (! error)
            return;
    }
    copyReplacing (file, first);
}

void XUtilityFiles::XrotateBackupFiles (const juce::File& file)
{
    rotateBackups (file, false);
}

void XUtilityFiles::XrotateBackupFilesBeforeReplacing (const juce::File& file)
{
    rotateBackups (file, true);
}

//==============================================================================
bool XUtilityFiles::XverifyFileHash (const juce::File& file)
{
    if (! isExistingFile (file))
        return false;

    const auto text = file.loadFileAsString();
    const int i = text.indexOf (XSTR_FILE_HASH);

    if (i < 0)
        return false;

    // A marker found at 100 puts the value at 111 to 142.
    const int valueStart = i + hashFieldOffset;

    // A stored value shorter than a digest can never match one.
    if (text.length() < valueStart + hashLength)
        return false;

    const auto stored = text.substring (valueStart, valueStart + hashLength);
    // A hash cannot cover itself, so the digest is taken with the placeholder where the value
    // stands. Whatever writes such a file must hash it with the same placeholder.
    const auto blanked = text.replaceSection (valueStart, hashLength, XSTR_HASH_PLACEHOLDER);
    const auto utf8 = blanked.toUTF8();
    // sizeInBytes counts the terminating zero, which is not part of the hashed text. The digest
    // covers the decoded text as UTF-8, not the raw bytes of the file.
    const auto digest = XUtilityZip::XgetMD5String (utf8.getAddress(), utf8.sizeInBytes() - 1);

    // The comparison is case-sensitive, so the stored digits must be in the case that
    // XgetMD5String writes.
    return stored == digest;
}

//==============================================================================
bool XUtilityFiles::XloadCoefficientFile (const juce::File& file, juce::MemoryBlock& block, int maximumCount,
                                          juce::String& message)
{
    if (! isExistingFile (file))
    {
        message = XgetMessageText (messageCannotOpenFile) + file.getFullPathName();
        return false;
    }

    juce::FileInputStream in (file);

    if (! in.openedOk() || in.getTotalLength() <= 0)
    {
        message = XgetMessageText (messageNoCoefficients);
        return false;
    }

    juce::MemoryBlock bytes;

    if (in.readIntoMemoryBlock (bytes) != (size_t) in.getTotalLength() || bytes.getSize() == 0)
    {
        message = XgetMessageText (messageNoCoefficients);
        return false;
    }

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto length = bytes.getSize();
    juce::Array<float> values;
    size_t i = 0;

    // Bytes that cannot begin a number are skipped one at a time. From one that can, the piece
    // runs to the next separator and gives a single value: "0.5, -1 2e-3" gives three, and "1.5abc
    // 2" gives 1.5 and 2.
    while (i < length)
    {
        const auto b = (juce::uint8) data[i];

        if (! startsCoefficient (b))
        {
            ++i;
            continue;
        }

        const size_t start = i;
        bool foreign = false;

        while (i < length && ! isCoefficientSeparator ((juce::uint8) data[i]))
        {
            // A piece with a byte outside ASCII is dropped whole and does not count towards the
            // maximum.
            if ((juce::uint8) data[i] > 0x7f)
                foreign = true;

            ++i;
        }

        if (! foreign)
            values.add (leadingNumberValue (data + start, i - start));
    }

    if (values.isEmpty())
    {
        message = XgetMessageText (messageNoCoefficients);
        return false;
    }

    // Too many values are refused, not cut off; exactly maximumCount is accepted.
    if (values.size() > maximumCount)
    {
        message = XgetMessageText (messageCoefficientCount) + juce::String (values.size())
                  + XgetMessageText (messageCoefficientCountEnd);
        return false;
    }

    juce::MemoryBlock result;
    {
        // The stream sets the block to its final size when it is destroyed, so this scope must
        // close before the result is moved out.
        juce::MemoryOutputStream out (result, false);

        for (auto v : values)
            appendBigEndianFloat (out, v);
    }

    // The caller's block is replaced only here, with 4 bytes for each value; after a failure it
    // still holds what it held before.
    block = std::move (result);
    return true;
}
