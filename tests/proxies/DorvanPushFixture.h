/*
 * Builds designs whose bytes follow from a small variant number, and hands them to the DSP proxy
 * as one remote command. The four records travel as object pointers inside variants, so the proxy
 * works on the same objects the test holds and the test can read their bytes afterwards. The
 * record ids and the cache file names both come from the proxy's own device id, which keeps a
 * design, its push and its cached copies on one device.
 */
#pragma once
// The current-family design push against FakeDorvanDevice: designs built by
// hand (netlist, schematic, presets, 3rd-party configuration, as the compile
// would hand them over) and the local sources in the data folder.
#include "DorvanDSPProxyFixture.h"
#include "core/app/XSystemSettings.h"
#include "records/XDSPBernowSchematic.h"
#include "records/XDSPDorvan3rdPartyControlConfig.h"
#include "records/XDSPDorvanNetlist.h"
#include "records/XDeviceCacheFile.h"

namespace dorvanpushtest
{
    using namespace dorvandsptest;

    inline const std::string kPush = "XDorvanDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ";

    // Copying a Design copies the pointers, so both copies share the same four records.
    struct Design
    {
        XDSPDorvanNetlist::Ptr netlist = new XDSPDorvanNetlist();
        XDSPBernowSchematic::Ptr schematic = new XDSPBernowSchematic();
        XDSPDorvanPreset::Ptr preset = new XDSPDorvanPreset();
        XDSPDorvan3rdPartyControlConfig::Ptr config = new XDSPDorvan3rdPartyControlConfig();

        std::string netlistBytes() const { return std::string ((const char*) netlist->XgetBuffer(), netlist->XgetUsedSize()); }
        std::string schematicBytes() const { return std::string ((const char*) schematic->XgetData(), schematic->XgetDataSize()); }
        std::string presetBytes (int slot) const
        {
            juce::uint32 size = 0;
            const auto* data = preset->XgetFilledPresetBuffer ((juce::uint16) slot, size);
            // A slot without a buffer gives an empty string, as a null pointer must not reach the
            // string constructor.
            return data != nullptr ? std::string ((const char*) data, size) : std::string();
        }
    };

    class DorvanPushTest : public DorvanDSPTest
    {
    protected:
        // A design whose netlist and schematic depend on the variant, with
        // presets (slot -> value) and the group id 0x0102030405060708.
        Design design (int variant, const std::map<int, int>& presets = { { 4, 5 } })
        {
            Design d;
            const auto id = (juce::uint64) deviceId();
            d.netlist->XinitializeNetlistHeader (id, 1);
            // Variant 2 writes 0x102 here and 2 in the numeric segment below, so two variants
            // differ in content.
            d.netlist->XwriteBinaryDataArray (0, (juce::uint16) (0x100 + variant));
            d.netlist->XaddNextNumericSegment ("/DSP/Gain/3/1/0/0/1", variant);
            d.netlist->XfinalizeNetlist();
            // The hash comes last, after both writes and the finalizing, so that it belongs to the
            // finished netlist.
            d.netlist->XgenerateHash();

            const auto text = "<SCHEMATIC VARIANT=\"" + std::to_string (variant) + "\"/>";
            d.schematic->XsetSchematicData (id, "PRJ-" + juce::String (variant), 3);
            // The buffer gets the text without a terminating zero: 24 bytes for a one-digit
            // variant.
            std::memcpy (d.schematic->XallocateData ((juce::uint32) text.size()), text.data(), text.size());
            d.schematic->XgenerateHash();
            d.schematic->XsetDeviceIDList ({ 0x0102030405060708ull });

            d.preset->XresetPresets (id);
            // The default map gives one preset, slot 4 named "P4" with value 5; an empty map
            // leaves the presets as the reset made them.
            for (const auto& [slot, value] : presets)
            {
                d.preset->XenablePreset ((juce::uint16) slot, "P" + juce::String (slot), false);
                d.preset->XwriteNextPresetValue ((juce::uint16) slot, "/DSP/Gain/3/1/0/0/1", value);
            }
            d.config->XsetDeviceID (id);
            return d;
        }

        bool push (const Design& d, int command = XRemoteCommands::XPUSH_DESIGN, bool touch = false,
                   const juce::String& name = "Pushed", const juce::String& backup = {})
        {
            return dsp->XperformRemoteCommand (command, juce::var (d.netlist.get()), juce::var (d.schematic.get()),
                                               juce::var (d.preset.get()), juce::var (d.config.get()), juce::var (touch),
                                               juce::var (name), juce::var (backup));
        }

        // A file in the data folder with the bytes.
        static juce::File putDataFile (const juce::String& name, const std::string& bytes)
        {
            // The name may contain subfolders, since the parent directory is created before the
            // bytes are written.
            const juce::File file (XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + name);
            file.getParentDirectory().createDirectory();
            file.replaceWithData (bytes.data(), bytes.size());
            return file;
        }

        juce::File cacheFile (const char* suffix) { return XDeviceCacheFile::XgetCacheFile ((juce::uint64) deviceId(), suffix); }
    };
}
