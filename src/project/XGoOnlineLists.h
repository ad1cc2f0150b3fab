#pragma once
#include "core/Juce.h"

// What the project's online preparation hands to the go-online dialog, one
// entry per project device in row order. The caller owns the lists; the
// dialog reads them and writes the connect and load flags back.
//
// Row kinds: 0 design load; 1 design and parameters load that the user may
// skip; 2 design and parameters load; 3 connection only (no online state
// shown); 4 the device's sampling rate differs from the design.
struct XGoOnlineLists
{
    static constexpr int XKIND_DESIGN_LOAD = 0;
    static constexpr int XKIND_SKIPPABLE_LOAD = 1;
    static constexpr int XKIND_FULL_LOAD = 2;
    static constexpr int XKIND_CONNECT_ONLY = 3;
    static constexpr int XKIND_RATE_MISMATCH = 4;

    juce::StringArray deviceNames;
    juce::Array<bool> isMapped;
    juce::StringArray mappedDeviceNames;
    juce::Array<bool> isOnline;
    juce::Array<bool> connectFlags;     // starts equal to isMapped
    juce::Array<bool> loadFlags;        // starts true unless the kind is 1
    juce::Array<bool> backupTargets;    // the processor that receives the project backup
    juce::Array<int> rowKinds;
    juce::String backupStatusText;
    bool backupEnabled = false;

    // One row per device name; reads past the end of a shorter list give an
    // empty text, false or 0.
    int XgetNumRows() const { return deviceNames.size(); }
};
