#pragma once
#include "core/Juce.h"

// The files and folders the web export puts on an older-family device: file
// sources and destinations (parallel lists), folder sources and destinations
// (parallel lists). Entry i of both lists of a kind belong together. Shared by
// reference count.
class XHalvorinWebFileListConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XHalvorinWebFileListConfig>;

    void XaddWebFile (const juce::String& source, const juce::String& destination);
    void XaddWebFolder (const juce::String& source, const juce::String& destination);
    void XclearFileList();

    const juce::StringArray& XgetFileSources() const { return xfileSources; }
    const juce::StringArray& XgetFileDestinations() const { return xfileDestinations; }
    const juce::StringArray& XgetFolderSources() const { return xfolderSources; }
    const juce::StringArray& XgetFolderDestinations() const { return xfolderDestinations; }
    int XgetNumOfFiles() const { return xfileSources.size(); }
    int XgetNumOfFolders() const { return xfolderSources.size(); }

    juce::uint64 XgetDeviceID() const { return xdeviceId; }
    void XsetDeviceID (juce::uint64 deviceId) { xdeviceId = deviceId; }

private:
    juce::uint64 xdeviceId = 0;
    juce::StringArray xfileSources, xfileDestinations, xfolderSources, xfolderDestinations;
};
