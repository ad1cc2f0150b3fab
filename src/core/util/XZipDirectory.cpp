/*
 * Collects the raw entry names of a zip archive from its central directory and judges whether each
 * is fit for use. read locates the directory through findDirectory, loads everything from there to
 * the end of the stream, then steps from header to header and stores the verdict of
 * isAcceptableName with each name. allAcceptable only sums up the stored verdicts.
 */
#include "core/util/XZipDirectory.h"
#include "core/util/XUtilityText.h"

namespace
{
    juce::uint16 shortAt (const char* p) { return juce::ByteOrder::littleEndianShort (p); }
    juce::uint32 intAt (const char* p) { return juce::ByteOrder::littleEndianInt (p); }

    constexpr juce::uint32 endRecordSignature = 0x06054b50;
    constexpr juce::uint32 directorySignature = 0x02014b50;

    // The framework's search: backwards over at most the last megabyte, in
    // windows of 22 bytes, for the end record; then its directory offset, moved
    // back by 4 when the offset points just behind the directory's signature.
    juce::int64 findDirectory (juce::InputStream& input, int& numEntries)
    {
        juce::BufferedInputStream in (input, 8192);

        in.setPosition (in.getTotalLength());
        auto pos = in.getPosition();
        const auto lowestPos = juce::jmax ((juce::int64) 0, pos - 1048576);
        char buffer[32] = {};

        while (pos > lowestPos)
        {
            in.setPosition (pos - 22);
            pos = in.getPosition();
            // The search goes from the end towards the start, so after a full step back the
            // previous window's first 4 bytes come right after this one. Kept behind the 22 new
            // bytes, they let a signature lying at bytes 20 to 23 still be found.
            std::memcpy (buffer + 22, buffer, 4);

            if (in.read (buffer, 22) != 22)
                return 0;

            for (int i = 0; i < 22; ++i)
            {
                if (intAt (buffer + i) == endRecordSignature)
                {
                    in.setPosition (pos + i);
                    // Read again from the signature on, since the record may run past the window;
                    // the entry count is then at 10 and the directory offset at 16.
                    in.read (buffer, 22);
                    numEntries = shortAt (buffer + 10);
                    auto offset = (juce::int64) intAt (buffer + 16);

                    if (offset >= 4)
                    {
                        in.setPosition (offset);

                        if ((juce::uint32) in.readInt() != directorySignature)
                        {
                            in.setPosition (offset - 4);

                            if ((juce::uint32) in.readInt() == directorySignature)
                                offset -= 4;
                        }
                    }

                    return offset;
                }
            }
        }

        return 0;
    }
}

bool XZipDirectory::isAcceptableName (const void* bytes, size_t size)
{
    // This has to come first: in valid UTF-8 the byte C2 only starts a character, so the pair test
    // below can't hit the middle of one. C2 85 is refused, C2 A0 passes.
    if (XUtilityText::XfindInvalidUTF8 (bytes, size) != size)
        return false;

    const auto* s = static_cast<const unsigned char*> (bytes);
    for (size_t i = 0; i < size; ++i)
    {
        if (s[i] < 0x20 || s[i] == 0x7F)
            return false;
        // C1 controls U+0080..U+009F: C2 80..C2 9F
        if (s[i] == 0xC2 && i + 1 < size && s[i + 1] >= 0x80 && s[i + 1] <= 0x9F)
            return false;
    }
    return true;
}

XZipDirectory XZipDirectory::read (juce::InputStream& in)
{
    XZipDirectory directory;
    int numEntries = 0;
    // Without an end record both position and count are 0, which ends in an empty list.
    const auto directoryPos = findDirectory (in, numEntries);
    const auto total = in.getTotalLength();

    if (directoryPos < 0 || directoryPos >= total)
        return directory;

    const auto size = (size_t) (total - directoryPos);
    in.setPosition (directoryPos);
    juce::MemoryBlock headerData;

    if (in.readIntoMemoryBlock (headerData, (ssize_t) size) != size)
        return directory;

    size_t pos = 0;
    for (int i = 0; i < numEntries; ++i)
    {
        if (pos + 46 > size)
            break;

        const auto* buffer = static_cast<const char*> (headerData.getData()) + pos;
        const auto nameLength = shortAt (buffer + 28);

        if (pos + 46 + nameLength > size)
            break;

        Entry entry;
        entry.nameOffset = directoryPos + (juce::int64) (pos + 46);
        entry.name.replaceAll (buffer + 46, nameLength);
        entry.acceptable = isAcceptableName (buffer + 46, nameLength);
        directory.entries.push_back (std::move (entry));

        // Name, extra field and comment lengths of 8, 4 and 0 put the next header 58 bytes on. A
        // step past the end is caught at the top of the loop, and the entries read so far are
        // kept.
        pos += 46u + nameLength + shortAt (buffer + 30) + shortAt (buffer + 32);
    }

    return directory;
}

bool XZipDirectory::allAcceptable() const
{
    for (const auto& e : entries)
        if (! e.acceptable)
            return false;
    return true;
}
