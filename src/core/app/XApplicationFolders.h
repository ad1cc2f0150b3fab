#pragma once
#include "core/Juce.h"
#include <functional>
#include <memory>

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

    // What a save may add to the steps above.
    struct XSaveOptions
    {
        // Opens the stream the body writes to the temporary file through; by
        // default the file itself. An empty result fails the save.
        std::function<std::unique_ptr<juce::OutputStream> (const juce::File& temp)> openStream;
        // Called with the whole, checked temporary file just before it replaces
        // the target; false ends the save with the target as it was.
        std::function<bool (const juce::File& temp)> beforeReplace;
        // What becomes of the temporary file once the target holds its bytes.
        enum class XTemporaryFile
        {
            moved,            // renamed over the target (a copy across file systems, then deleted)
            keptWhenCopied,   // the same, but kept when copied across file systems
            kept              // kept always: the target is replaced by a link to it or a checked copy
        };
        XTemporaryFile temporaryFile = XTemporaryFile::moved;
        // The body gives the default stream the whole file in one write: the
        // stream then keeps no buffer of its own (a large allocation at every
        // save, for bytes that go past it anyway).
        bool bodyIsOneWrite = false;
        // Made readable and writable by its owner alone before its first byte
        // is written: the temporary file, any copy put next to the target, and
        // so the target the rename makes of them. Permissions that cannot be
        // set fail the save before anything is written.
        bool ownerOnly = false;
    };

    // The step at which a save ended; saved when the target holds the new file.
    enum class XSaveResult
    {
        saved,
        temporaryFileFailed,   // the temporary file could not be made
        streamFailed,          // no stream could be opened on it
        bodyFailed,            // the body answered false
        diskFailed,            // flushing failed, or the file is not as long as written
        checkFailed,           // beforeReplace answered false
        replaceFailed          // the target could not be replaced
    };

    // The same steps with the options; answers where a failed save ended, so
    // that each caller keeps its own messages and log lines.
    static XSaveResult XsaveThroughTemporaryFile (const juce::File& temp,
                                                  const juce::File& target,
                                                  const XSaveOptions& options,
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
