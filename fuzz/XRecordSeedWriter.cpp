// Writes the seed inputs of fuzz_netlist, fuzz_presets and fuzz_cache_files
// with the program's own writers: netlists of both families, preset slots of
// both families and every per-device cache file the cache target reads. Not a
// fuzz target; built on request and run by hand when a format changes:
//   cmake --build build-fuzz --target fuzz_record_seed_writer
//   build-fuzz/fuzz_record_seed_writer fuzz/seeds
#include "core/app/XSystemSettings.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDSPDorvanPreset.h"
#include "records/XDSPHalvorinNetlist.h"
#include "records/XDSPHalvorinPreset.h"
#include "records/XDeviceCacheFile.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include <cstdio>
#include <cstring>

namespace
{
    // The one device ID used for every record that takes one. cacheFile looks files up under the
    // same value, so a record written under another ID would not be found there.
    constexpr juce::uint64 kDevice = 0x1234;

    // Set by main before any writer runs, as write resolves each target folder against it.
    juce::File seeds;
    // Set on any failure and never cleared. The run carries on after a failure, so one run reports
    // every seed that could not be made, and main turns the flag into its exit code.
    bool failed = false;

    void write (const char* target, const char* name, const void* data, size_t size)
    {
        // The result of createDirectory is not looked at, because a folder that could not be made
        // shows up as a failed file write just below. A seed of the same name is replaced.
        const auto folder = seeds.getChildFile (target);
        folder.createDirectory();
        if (! folder.getChildFile (name).replaceWithData (data, size))
        {
            std::fprintf (stderr, "cannot write %s/%s\n", target, name);
            failed = true;
        }
    }

    void writeBlock (const char* target, const char* name, const juce::MemoryBlock& block)
    {
        write (target, name, block.getData(), block.getSize());
    }

    // The cache file a record wrote, read back.
    juce::MemoryBlock cacheFile (const char* suffix)
    {
        juce::MemoryBlock block;
        // An empty file counts as a failure just as a missing one does. The caller then still gets
        // a block, an empty one.
        if (! XDeviceCacheFile::XgetCacheFile (kDevice, suffix).loadFileAsData (block) || block.getSize() == 0)
        {
            std::fprintf (stderr, "no cache file %s\n", suffix);
            failed = true;
        }
        return block;
    }

    // Takes the base class so that both families get the same content. Core numbers run from 0 to
    // cores - 1, within the count given to the header first. With two cores each gets its own
    // three words, while the four IDs are added once for the whole netlist.
    void fill (XDSPBernowNetlist& netlist, juce::uint32 cores)
    {
        netlist.XinitializeNetlistHeader (kDevice, cores);
        for (juce::uint32 core = 0; core < cores; ++core)
        {
            netlist.XsetHeaderNumOfModule (core, 2);
            netlist.XsetHeaderNumOfAudioIOBuffer (core, 4);
            netlist.XsetHeaderSamplingRate (core, 48);
            for (juce::uint16 word : { 0x0102, 0x0304, 0x0506 })
                netlist.XwriteBinaryDataArray (core, word);
        }
        netlist.XaddPermID (5);
        netlist.XaddDynamicID (6);
        netlist.XaddPermID (7);
        netlist.XaddDynamicID (8);
    }

    // Copies only the used part of the buffer, not its spare room. The block owns its bytes, so it
    // may outlive the netlist.
    juce::MemoryBlock usedBytes (XDSPBernowNetlist& netlist)
    {
        return juce::MemoryBlock (netlist.XgetBuffer(), netlist.XgetUsedSize());
    }

    void netlists()
    {
        for (juce::uint32 cores : { 1u, 2u })
        {
            XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
            fill (*netlist, cores);
            // Parameters go in before the netlist is finalized and hashed; nothing is added to it
            // afterwards.
            netlist->XaddNextNumericSegment ("/DSP/Gain/1/0/0/0/0", -12);
            netlist->XaddNextNumericSegment ("/DSP/Mute/2/0/0/0/0", 1);
            netlist->XfinalizeNetlist();
            netlist->XgenerateHash();
            writeBlock ("fuzz_netlist", cores == 1 ? "dorvan_one_core" : "dorvan_two_cores", usedBytes (*netlist));
            // Both passes use the same device ID and suffix, so caching the second netlist too
            // would go to the same file.
            if (cores == 1)
            {
                if (! netlist->XwriteToCacheFile())
                    failed = true;
                writeBlock ("fuzz_cache_files", "netlist", cacheFile (XDeviceCacheFile::kNetlistSuffix));
                // The parameter section alone, which the netlist target also
                // reads as the section behind a tiled header.
                const auto* p = netlist->XgetBuffer() + XDSPDorvanNetlist::kParameterSectionOffset;
                // The section runs from its offset to the end of the used bytes, hence the
                // difference as length. The used size must be at least the offset, or the length
                // would turn into a huge unsigned number.
                write ("fuzz_netlist", "dorvan_parameter_section", p,
                       netlist->XgetUsedSize() - XDSPDorvanNetlist::kParameterSectionOffset);
            }
        }

        // This family gets no named parameters here, only what fill puts in.
        XDSPHalvorinNetlist::Ptr older = new XDSPHalvorinNetlist();
        fill (*older, 1);
        older->XfinalizeNetlist();
        older->XgenerateHash();
        writeBlock ("fuzz_netlist", "halvorin", usedBytes (*older));
    }

    void presets()
    {
        XDSPDorvanPreset::Ptr main = new XDSPDorvanPreset();
        main->XresetPresets (kDevice);
        main->XenablePreset (0, "Opening", false);
        main->XwriteNextPresetValue (0, "/DSP/Gain/1/0/0/0/0", -12);
        main->XwriteNextPresetValue (0, "/DSP/Mute/2/0/0/0/0", 1);
        main->XwriteNextPresetValue (0, "/DSP/Level/3/1/0/0/0", 400);
        // Slots 1 and 2 are left disabled, so the enabled slots have a gap between them. Each
        // enabled slot is hashed by its own call once its last value is in.
        main->XenablePreset (3, "Speech", true);
        main->XwriteNextPresetValue (3, "/DSP/Gain/1/0/0/0/0", 0);
        main->XgenerateHash (0);
        main->XgenerateHash (3);
        if (! main->XwriteToCacheFile())
            failed = true;
        writeBlock ("fuzz_cache_files", "dorvan_presets", cacheFile (XDeviceCacheFile::kPresetSuffix));

        // The value segments of a slot, and a slot header.
        juce::uint32 size = 0;
        // The call also fills size, which is not needed for this slot: the values start right
        // behind the header, and their length is asked for separately.
        const juce::uint8* slot = main->XgetEntirePresetBuffer (0, size);
        write ("fuzz_presets", "dorvan_values", slot + XDSPDorvanPreset::kHeaderSize, main->XgetDataLength (0));
        write ("fuzz_presets", "dorvan_header", slot, XDSPDorvanPreset::kHeaderSize);

        XDSPHalvorinPreset::Ptr older = new XDSPHalvorinPreset();
        older->XresetPresets (kDevice);
        older->XenablePreset (0, "Older", false);
        // Values are passed without a path here, so only their order tells them apart. The
        // disabled one follows as the fifth entry.
        for (int value : { 10, -3, 250, 0 })
            older->XwriteNextPresetValue (0, value);
        older->XwriteNextDisabledPresetValue (0);
        older->XgenerateHash (0);
        const juce::uint8* olderSlot = older->XgetEntirePresetBuffer (0, size);
        // One whole slot is the first record of the older family's cache file.
        write ("fuzz_cache_files", "halvorin_preset_slot", olderSlot, size);
        // Caps the seed at 1024 bytes: a slot of 1500 bytes would be cut to 1024, one of 600 kept
        // whole. The cast gives jmin two arguments of one type.
        write ("fuzz_presets", "halvorin_slot", olderSlot, juce::jmin (size, (juce::uint32) 1024));
    }

    void panels()
    {
        XHalvorinMiniPanelConfig::Ptr mini = new XHalvorinMiniPanelConfig();
        mini->XsetDeviceID (kDevice);
        mini->XsetText ("Stage left");
        for (juce::uint16 control : { 7, 8 })
        {
            // The setters take no record index, so they fill the current record until XnextRecord
            // moves on. The two passes make one record for control 7 and one for control 8.
            mini->XsetRecordValuePair (100, 200);
            mini->XsetRecordIdentity (control, 1, "Main");
            mini->XsetRecordBytes (1, 2, 3);
            mini->XsetRecordValues (10, 20, 30, 40);
            mini->XnextRecord();
        }
        if (! mini->XwriteToCacheFile())
            failed = true;
        writeBlock ("fuzz_cache_files", "mini_panel", cacheFile (XDeviceCacheFile::kMiniPanelSuffix));

        XDSPBernowSchematic::Ptr schematic = new XDSPBernowSchematic();
        schematic->XsetSchematicData (kDevice, "P1", 3);
        const juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SCHEMATIC PROJECT_ID=\"P1\"/>\r\n");
        // XallocateData must get the same byte count that is copied into the memory it returns.
        // The count leaves out the terminating null, so the record holds the bare XML text.
        std::memcpy (schematic->XallocateData ((juce::uint32) text.getNumBytesAsUTF8()), text.toRawUTF8(), text.getNumBytesAsUTF8());
        if (! schematic->XwriteToCacheFile())
            failed = true;
        writeBlock ("fuzz_cache_files", "schematic", cacheFile (XDeviceCacheFile::kSchematicSuffix));
    }
}

// Returns 2 for a wrong argument count, 1 if any seed failed and 0 otherwise.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <seeds folder>\n", argv[0]);
        return 2;
    }
    // A relative argument is taken from the working directory; an absolute one is used as it is.
    seeds = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // createTempFile only picks an unused name, so the folder still has to be made.
    const auto data = juce::File::createTempFile ("seed-writer");
    data.createDirectory();
    // Must come before the writers, so that their cache files go to the temporary folder and not
    // to the configured data folder.
    XSystemSettings::XgetSystemSettings().dataFolder = data.getFullPathName();

    netlists();
    presets();
    panels();
    // Only after the last writer, since the cache files are read back from there. By now their
    // contents have been copied to the seeds folder.
    data.deleteRecursively();
    return failed ? 1 : 0;
}
