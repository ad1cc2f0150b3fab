#pragma once
#include "core/Juce.h"
#include "core/app/XGuarded.h"
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

class XHalvorinDeviceID;          // the console's own device identity (device records)
class XApplicationLookAndFeel;    // the application look-and-feel (UI kit)

// The one process-wide settings record. Reached through XgetSystemSettings,
// whose first call in a run resets every field to its default.
//
// Written on the message thread, read from every thread: numbers and flags are
// atomic; texts, lists and owned objects are copied out under a lock.
class XSystemSettings
{
public:
    static constexpr int kNumRecentProjects = 10;
    static constexpr int kNumLanguages = 7;

    static XSystemSettings& XgetSystemSettings();
    static void XresetSystemSettings();

    // --- font operations, each on the entry of the current language ------------
    static juce::String XgetFontFace();
    static int XgetFontSize();
    static bool XsetFontFace (const juce::String& face);
    static bool XsetFontSize (int sizeChoice);
    static void XrepickPreferredFonts();
    static juce::StringArray XgetInstalledFontNames();

    // Deletes the system device identity and the five look-and-feel objects.
    static void XreleaseSystemObjects();

    // --- the settings file "Settings.xml" in the data folder --------------------
    // Reads the file; true when a "SYSTEM_SETTINGS" element was found and parsed.
    // A missing or malformed file leaves every setting as it was.
    static bool XloadSystemSettings();
    // Takes the values of a "SYSTEM_SETTINGS" element; absent attributes take
    // their reading defaults. Returns true.
    static bool XparseSystemSettings (const juce::XmlElement& element);
    // Writes the file through "temp_Settings.xml"; true on success, which also
    // clears the modified flag. A failed save leaves the old file in place.
    static bool XsaveSystemSettings();
    // The saved settings as attributes; true when every piece was written.
    static bool XwriteSystemSettingsAttributes (juce::OutputStream& out);
    // Puts the path at the head of the recent projects (an earlier entry of it
    // disappears; on a full list the last one falls off), sets the modified
    // flag and saves the settings.
    static void XaddRecentProjectFile (const juce::String& fullPath);
    // Appends to the list each id of the record's Lua driver ids it lacks, in order.
    static void XcopyLuaDriverIds (juce::Array<int>& ids);
    // Removes every occurrence of the id, sets the modified flag and saves.
    static void XremoveLuaDriverId (int id);

    // --- start-up set-up and the console's own device identity -----------------
    // Stores the identity texts and flags, sets up the data folder and its
    // sub-folders, loads the settings, creates the look-and-feel objects and
    // chooses the font of the current language. True when the data folder did
    // not exist and was created by this call.
    static bool XinitializeApplicationFolders (const juce::String& applicationName,
                                               const juce::String& applicationTitle,
                                               bool nativeControlText,
                                               bool webItemNavigation);
    // Makes the record the console's identity: reads "SystemDevice.xml" (or the
    // embedded default), corrects its model name, sets its address, MAC, id and
    // version, records the address and MAC texts and saves the settings.
    static void XsetSystemDevice (std::shared_ptr<XHalvorinDeviceID> device,
                                  const juce::String& macAddress,
                                  const juce::String& ipAddress,
                                  const juce::StringArray& localAddresses);
    // Writes "SystemDevice.xml" from the current identity; true on success.
    static bool XsaveSystemDevice();
    // Held while the identity is set or saved; the device services hold it while
    // they change the identity from their own threads.
    static std::recursive_mutex& XgetSystemDeviceLock();

    // "All", "Europe", ... indexed by the region field.
    static const juce::StringArray& XgetRegionNames();
    // The version's release notes, shown by the debug preferences.
    static const juce::String& XgetReleaseNotes();

    // --- the record's fields, in their order -----------------------------------
    XGuarded<std::shared_ptr<XHalvorinDeviceID>> systemDeviceID;
    std::atomic<bool> webItemNavigation { false };
    std::atomic<bool> modified { false };
    std::atomic<bool> superUser { false };
    std::atomic<bool> factoryMode { false };
    std::atomic<bool> supportMode { false };
    std::atomic<bool> noNetwork { false };
    std::atomic<bool> displayStartup { false };
    std::atomic<bool> advancedMenus { false };
    std::atomic<bool> skipDante { false };
    std::atomic<bool> logToFile { false };
    std::atomic<bool> logDSPDebug { false };
    std::atomic<bool> nativeControlText { false };
    std::atomic<int> language { 0 };
    std::atomic<int> region { 0 };
    XGuarded<juce::String> dataFolder;
    XGuarded<juce::String> userFolder;
    XGuarded<juce::String> applicationName;
    XGuarded<juce::String> applicationTitle;
    XGuarded<juce::String> versionText;
    XGuarded<juce::String> lastUsedIP;
    XGuarded<juce::String> lastUsedMAC;
    std::atomic<int> lastControlWidth { 0 };
    std::atomic<int> lastControlHeight { 0 };
    std::atomic<int> termsVersion { 0 };
    XGuarded<std::array<juce::String, kNumRecentProjects>> recentProjects;
    XGuarded<juce::String> halvorinBrandTree;
    XGuarded<juce::String> halvorinTypeTree;
    XGuarded<juce::String> dspTree;
    XGuarded<juce::String> ctlTree;
    XGuarded<juce::String> controlTree;
    XGuarded<juce::StringArray> localAddresses;
    std::atomic<bool> advancedProperties { false };
    std::atomic<int> editingSimplifyCount { 0 };
    std::atomic<int> deviceTimeout { 0 };
    std::atomic<bool> fullParamRead { false };
    std::atomic<int> dspPeriodicRead { 0 };
    std::atomic<int> thirdPartyPeriodicRead { 0 };
    XGuarded<std::array<juce::String, kNumLanguages>> fontFaces;
    std::array<std::atomic<int>, kNumLanguages> fontSizes {};
    XGuarded<std::shared_ptr<XApplicationLookAndFeel>> applicationLookAndFeel;
    XGuarded<std::shared_ptr<juce::LookAndFeel>> touchPanelLookAndFeel;
    XGuarded<std::shared_ptr<juce::LookAndFeel>> smallLabelLookAndFeel;
    XGuarded<std::shared_ptr<juce::LookAndFeel>> mediumLabelLookAndFeel;
    XGuarded<std::shared_ptr<juce::LookAndFeel>> largeLabelLookAndFeel;
    XGuarded<juce::String> luaDriverListVersion;
    XGuarded<juce::Array<int>> luaDriverIds;
    XGuarded<juce::String> browseFolder;

    // The current language clamped to a valid index (0 for anything else).
    int XgetLanguageIndex() const;

    // Convenience accessors for one slot of the arrays above.
    juce::String XgetRecentProject (int index) const;
    void XsetRecentProject (int index, const juce::String& path);
    juce::String XgetFontFaceOf (int languageIndex) const;
    void XsetFontFaceOf (int languageIndex, const juce::String& face);

private:
    XSystemSettings() = default;
    void reset();
};
