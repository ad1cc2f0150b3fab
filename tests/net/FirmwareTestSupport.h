#pragma once
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "net/XBernowFirmware.h"
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

// Fixtures of the firmware tests, all made here: current-family images with
// their CRC-32 and length header, zips made with the project's zip writer,
// files in the test's HOME, and the log of the run.
namespace firmwaretest
{
    inline void putBigEndian32 (juce::uint8* p, juce::uint32 v)
    {
        p[0] = (juce::uint8) (v >> 24);
        p[1] = (juce::uint8) (v >> 16);
        p[2] = (juce::uint8) (v >> 8);
        p[3] = (juce::uint8) v;
    }

    inline juce::uint32 bigEndian32 (const void* data, size_t offset)
    {
        const auto* p = static_cast<const juce::uint8*> (data) + offset;
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    // Equal bytes; two empty blocks are equal (the framework's comparison would
    // hand a null pointer to memcmp for them).
    inline bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
    }

    inline juce::MemoryBlock bytesOf (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (auto v : values)
        {
            const auto b = (juce::uint8) v;
            block.append (&b, 1);
        }

        return block;
    }

    inline juce::MemoryBlock bytesOf (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    // A current-family image: CRC-32 of bytes 4.., N = size - 8, hardware type, payload.
    inline juce::MemoryBlock makeImage (juce::uint16 hardwareType, size_t payloadSize, int seed = 1)
    {
        juce::MemoryBlock image (8 + 2 + payloadSize);
        auto* p = static_cast<juce::uint8*> (image.getData());
        p[8] = (juce::uint8) (hardwareType >> 8);
        p[9] = (juce::uint8) hardwareType;

        for (size_t i = 0; i < payloadSize; ++i)
            p[10 + i] = (juce::uint8) (i * 31 + (size_t) seed);

        putBigEndian32 (p + 4, (juce::uint32) (image.getSize() - 8));
        putBigEndian32 (p, ~XUtility::XcalculateCRC32 (p + 4, (int) image.getSize() - 4));
        return image;
    }

    inline juce::MemoryBlock zipOf (std::vector<std::pair<juce::String, juce::MemoryBlock>> entries)
    {
        std::vector<XUtility::XZipEntry> zipEntries;

        for (auto& [name, content] : entries)
            zipEntries.push_back ({ name, content, juce::Time (2024, 2, 3, 10, 20) });

        juce::MemoryBlock archive;
        EXPECT_TRUE (XUtility::XbuildZipArchive (zipEntries, archive));
        return archive;
    }

    inline juce::File writeTestFile (const juce::String& name, const juce::MemoryBlock& data)
    {
        auto file = morixtest::testHome().getChildFile (name);

        if (data.getSize() == 0)   // (replaceWithData deletes the file for no bytes)
            EXPECT_TRUE (file.create().wasOk());
        else
            EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

        return file;
    }

    // The run's log, written to the test's HOME from construction on.
    struct LogCapture
    {
        LogCapture()
        {
            auto& s = XSystemSettings::XgetSystemSettings();
            s.dataFolder = morixtest::testHome().getFullPathName();
            s.logToFile = true;
            XUtility::XsetLogThreshold (1);
            XUtility::XresetLogForNewRun();
        }

        ~LogCapture()
        {
            XSystemSettings::XgetSystemSettings().logToFile = false;
            XUtility::XresetLogForNewRun();
        }

        // The number of lines ending with the text (after the time and level).
        int count (const juce::String& line) const
        {
            juce::StringArray lines;
            lines.addLines (XUtility::XgetLogFile().loadFileAsString());
            int n = 0;

            for (auto& l : lines)
                n += l.endsWith (line) && l.contains ("*ERROR  *") ? 1 : 0;

            return n;
        }
    };

    // --- recovery files ---------------------------------------------------------------

    inline constexpr size_t block2Size = 33554432;

    // A command-line tool's run (an outside check of what was written).
    struct ToolResult
    {
        bool finished = false;
        int exitCode = -1;
        juce::String output;
    };

    inline ToolResult runTool (const juce::StringArray& command)
    {
        ToolResult r;
        juce::ChildProcess process;

        if (! process.start (command))
            return r;

        r.output = process.readAllProcessOutput();
        r.finished = process.waitForProcessToFinish (20000);
        r.exitCode = (int) process.getExitCode();
        return r;
    }

    inline juce::MemoryBlock filled (size_t size, int seed)
    {
        juce::MemoryBlock block (size);
        auto* p = static_cast<juce::uint8*> (block.getData());

        for (size_t i = 0; i < size; ++i)
            p[i] = (juce::uint8) (i * 13 + (size_t) seed);

        return block;
    }

    inline void appendLength (juce::MemoryBlock& file, juce::uint32 length)
    {
        juce::uint8 bytes[4];
        putBigEndian32 (bytes, length);
        file.append (bytes, 4);
    }

    // A recovery file's header: CRC-32 of the rest (filled in by `finish`) and the boot id.
    inline juce::MemoryBlock header (juce::uint8 bootHigh = 0x61, juce::uint8 bootLow = 0x23)
    {
        return bytesOf ({ 0, 0, 0, 0, bootHigh, bootLow });
    }

    inline juce::MemoryBlock finish (juce::MemoryBlock file)
    {
        auto* p = static_cast<juce::uint8*> (file.getData());
        putBigEndian32 (p, ~XUtility::XcalculateCRC32 (p + 4, (int) file.getSize() - 4));
        return file;
    }

    inline const juce::MemoryBlock& block2()
    {
        static const auto block = filled (block2Size, 2);
        return block;
    }

    // A recovery file of the combined layout (block 2 is always 32 MiB).
    struct CombinedFile
    {
        juce::MemoryBlock block1 = filled (50, 1), block3 = filled (100, 3), block4 = filled (20, 4);
        juce::uint8 bootHigh = 0x61, bootLow = 0x23;

        // The whole file, cut after `keep` bytes when given. The loader skips the
        // CRC (the physical device checks it), so only files on disk get one.
        // Written once into a block of its final size: with 32 MiB in it, each
        // append or cut of a growing block would copy the whole file again.
        juce::MemoryBlock bytes (juce::int64 keep = -1, bool withCRC = false) const
        {
            juce::MemoryBlock len1, len3, len4;
            appendLength (len1, (juce::uint32) block1.getSize());
            appendLength (len3, (juce::uint32) block3.getSize());
            appendLength (len4, (juce::uint32) block4.getSize());
            const juce::MemoryBlock* parts[] = { nullptr, &len1, &block1, &block2(), &len3, &block3, &len4, &block4 };
            const auto head = header (bootHigh, bootLow);
            parts[0] = &head;

            size_t whole = 0;
            for (const auto* part : parts)
                whole += part->getSize();
            const size_t size = keep >= 0 ? (size_t) keep : whole;

            juce::MemoryBlock file (size, false);
            auto* out = static_cast<char*> (file.getData());
            size_t at = 0;
            for (const auto* part : parts)
            {
                const auto n = juce::jmin (part->getSize(), size - juce::jmin (at, size));
                if (n > 0)
                    std::memcpy (out + at, part->getData(), n);
                at += part->getSize();
            }
            if (size > whole)
                std::memset (out + whole, 0, size - whole);

            return withCRC ? finish (std::move (file)) : file;
        }

        // Length 1 + 33,554,446: header, length 1, block 1, block 2 and length 3.
        juce::int64 throughLength3() const { return (juce::int64) block1.getSize() + 33554446; }
    };

    // A stream that claims more bytes than it delivers, as a file that shrinks
    // or a device that fails while being read.
    class ShortStream : public juce::InputStream
    {
    public:
        ShortStream (juce::MemoryBlock d, juce::int64 claimed) : data (std::move (d)), claimedLength (claimed) {}

        juce::int64 getTotalLength() override { return claimedLength; }
        bool isExhausted() override { return position >= (juce::int64) data.getSize(); }
        juce::int64 getPosition() override { return position; }
        bool setPosition (juce::int64 p) override { position = p; return true; }

        int read (void* dest, int count) override
        {
            const auto n = (int) juce::jmin<juce::int64> (count, (juce::int64) data.getSize() - position);

            if (n <= 0)
                return 0;

            std::memcpy (dest, static_cast<const char*> (data.getData()) + position, (size_t) n);
            position += n;
            return n;
        }

    private:
        juce::MemoryBlock data;
        juce::int64 claimedLength;
        juce::int64 position = 0;
    };

    // A firmware class whose files read short: it delivers only the first
    // `delivered` bytes of each file while reporting the file's full size.
    template <class Firmware>
    class ShortReadFirmware : public Firmware
    {
    public:
        template <class... Args>
        explicit ShortReadFirmware (juce::int64 deliveredBytes, Args... args)
            : Firmware (args...), delivered (deliveredBytes) {}

    protected:
        std::unique_ptr<juce::InputStream> XopenFirmwareFile (const juce::File& file) override
        {
            juce::MemoryBlock all;
            file.loadFileAsData (all);
            juce::MemoryBlock part (all.getData(), (size_t) juce::jmin<juce::int64> (delivered, (juce::int64) all.getSize()));
            return std::make_unique<ShortStream> (std::move (part), (juce::int64) all.getSize());
        }

    private:
        juce::int64 delivered;
    };
}
