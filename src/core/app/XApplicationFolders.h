#pragma once
#include "core/Juce.h"
#include <functional>

// The application's per-user data folder and the atomic file replacement that
// the settings and system device saves share.
class XApplicationFolders
{
public:
    // The framework's default place of an application properties file for the
    // application name, without file suffix and not shared by all users, with
    // trailing full stops removed: on Linux "~/.<name>/<name>", on Windows the
    // roaming application data folder, "<name>", "<name>".
    static juce::String XgetDefaultDataFolder (const juce::String& applicationName);

    // Writes a file of the folder through "temp_" followed by its name: an
    // existing temporary file is deleted, the temporary file is created empty,
    // the body is written, flushed to disk and checked, and the temporary file
    // is then renamed over the target in one step, so the target is at every
    // moment either the old file or the new one. The first failure ends the
    // save with false and leaves the target as it was (a partly written
    // temporary file may stay behind). Writes no log line.
    static bool XsaveThroughTemporaryFile (const juce::String& folder,
                                           const juce::String& fileName,
                                           const std::function<bool (juce::OutputStream&)>& writeBody);

    // The same with a temporary file and a target of the caller's choice (the
    // target may lie in another folder). Only a file at the temporary path is
    // deleted: anything else standing there fails the save. When the target
    // lies on another file system, the bytes are copied next to it, flushed
    // and checked, and that copy is renamed over it; the temporary file is
    // then deleted.
    static bool XsaveThroughTemporaryFile (const juce::File& temp,
                                           const juce::File& target,
                                           const std::function<bool (juce::OutputStream&)>& writeBody);

    XApplicationFolders() = delete;
};

// The machine's local IPv4 addresses. Reached as XUtility::...
struct XUtilityLocalAddresses
{
    // Replaces the list's content with the dotted texts of the machine's IPv4
    // addresses in the order the system reports them, leaving out "127.0.0.1",
    // "0.0.0.0" and multicast addresses (first byte 224 to 239).
    static void XgetLocalIPAddresses (juce::StringArray& addresses);

    // --- seam for tests -----------------------------------------------------
    // Replaces the framework's address enumeration; an empty function restores it.
    using AddressSource = std::function<juce::Array<juce::IPAddress>()>;
    static void XsetLocalAddressSource (AddressSource source);
    static void XresetLocalAddressSource();
};
