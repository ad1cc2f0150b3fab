#pragma once
#include "core/Juce.h"
#include <functional>
#include <memory>

// The per-device cache files in the data folder: one file per kind of data and
// device, named by the device id in decimal and the kind's suffix
// ("4660_Netlist.dat"). Shared by the netlist, preset, 3rd-party and the
// smaller cache records.
//
// A write goes to "temp_" plus the name in the data folder, which then
// replaces the old file in one step, so a failed write leaves the old file.
struct XDeviceCacheFile
{
    static constexpr const char* kNetlistSuffix = "_Netlist.dat";
    static constexpr const char* kPresetSuffix = "_Preset.dat";
    static constexpr const char* kThirdPartySuffix = "_3rdParty.dat";
    static constexpr const char* kSchematicSuffix = "_Schematic.xml";
    static constexpr const char* kPanelSuffix = "_Panel.xml";
    static constexpr const char* kMiniPanelSuffix = "_MiniPanel.dat";

    // The lines a record logs (at level 1); the file name follows the removal
    // and not-found texts.
    struct Messages
    {
        const char* writeDeviceIDZero;
        const char* removalError;
        const char* loadDeviceIDZero;
        const char* notFound;
        const char* writeError;   // the file could not be written
    };

    static juce::File XgetCacheFile (juce::uint64 deviceId, const char* suffix);

    // Device id 0: the write line and false. Otherwise writes the body through
    // the temporary file: a file that cannot be written logs the write error
    // with the file name; one that cannot replace the old file logs the
    // removal error with the file name; both answer false.
    static bool XwriteCacheFile (juce::uint64 deviceId, const char* suffix, const Messages& messages,
                                 const std::function<bool (juce::OutputStream&)>& writeBody);

    // Device id 0: the load line and null. A missing file, a folder or a file
    // that cannot be opened: the not-found line with the file name and null.
    static std::unique_ptr<juce::FileInputStream> XopenCacheFile (juce::uint64 deviceId, const char* suffix,
                                                                  const Messages& messages);

    // The text with the file's own name appended (after a blank unless the
    // text ends with ':').
    static juce::String XwithFileName (const char* text, const juce::File& file);

    // Reads exactly count bytes; false when fewer arrive.
    static bool XreadFully (juce::InputStream& in, void* destination, size_t count);
};
