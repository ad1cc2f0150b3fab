/*
 * Owns the process-wide settings record, its defaults and the operations on its fields. The font
 * operations work on the entry of the current language and keep it in step with the application
 * look-and-feel, doing nothing while that object is missing. Changes made here at most set the
 * modified flag; writing the file is left to a separate XsaveSystemSettings call.
 */
#include "core/app/XSystemSettings.h"
#include "core/app/XApplicationLookAndFeel.h"
#include "core/app/XResources.h"
#include "text/XLocalisedText.h"
#include <mutex>

namespace
{
    std::once_flag& firstResetFlag()
    {
        static std::once_flag f;
        return f;
    }

}

// The record lives for the whole process; the constructor leaves construction
// values, the first XgetSystemSettings resets it (exactly once, whichever
// thread comes first).
XSystemSettings& XSystemSettings::XgetSystemSettings()
{
    // The raw pointer gives the captureless lambda access to the record, and the owner deletes it
    // at process exit.
    static XSystemSettings* record = new XSystemSettings();
    static std::unique_ptr<XSystemSettings> owner (record);
    // Other threads wait here until the first reset is done. The reset must not call
    // XgetSystemSettings itself, since the nested call_once would wait for its own completion.
    std::call_once (firstResetFlag(), [] { record->reset(); });
    return *record;
}

void XSystemSettings::XresetSystemSettings()
{
    XgetSystemSettings().reset();
}

// Restores the fields listed here and leaves the others alone, among them the data folder, the
// last used addresses, the look-and-feel objects and the modified flag.
void XSystemSettings::reset()
{
    systemDeviceID = nullptr;

    superUser = false;
    factoryMode = false;
    supportMode = false;
    noNetwork = false;
    advancedMenus = false;
    skipDante = false;
    logToFile = false;
    logDSPDebug = false;
    advancedProperties = false;
    displayStartup = true;
    fullParamRead = true;

    language = 0;
    region = 1;
    termsVersion = 0;
    deviceTimeout = 3;
    dspPeriodicRead = 0;
    thirdPartyPeriodicRead = 5;
    versionText = "4.6.3 Beta2";

    fontFaces = std::array<juce::String, kNumLanguages> {};
    // An array of atomics cannot be assigned as a whole, so the sizes are set singly.
    for (auto& s : fontSizes)
        s = 1;

    // Assigning the language field does not reach the text modules, so they are put on index 0
    // separately.
    XsetUITextLanguage (0);
    XsetMessageTextLanguage (0);
    XsetDeviceMessageTextLanguage (0);

    recentProjects = std::array<juce::String, kNumRecentProjects> {};
    halvorinBrandTree = juce::String();
    halvorinTypeTree = juce::String();
    dspTree = juce::String();
    ctlTree = juce::String();
    controlTree = juce::String();

    browseFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
}

int XSystemSettings::XgetLanguageIndex() const
{
    // Loaded once, so the value checked is the value returned even if another thread changes the
    // language in between. A stored 7 gives 0, which lets callers index the font arrays without a
    // further check.
    const int l = language.load();
    return (l >= 0 && l < kNumLanguages) ? l : 0;
}

juce::String XSystemSettings::XgetRecentProject (int index) const
{
    if (index < 0 || index >= kNumRecentProjects)
        return {};
    return recentProjects.get()[(size_t) index];
}

// Overwrites one slot without moving the others, and neither sets the modified flag nor saves,
// unlike XaddRecentProjectFile.
void XSystemSettings::XsetRecentProject (int index, const juce::String& path)
{
    if (index < 0 || index >= kNumRecentProjects)
        return;
    recentProjects.modify ([&] (auto& a) { a[(size_t) index] = path; });
}

juce::String XSystemSettings::XgetFontFaceOf (int languageIndex) const
{
    if (languageIndex < 0 || languageIndex >= kNumLanguages)
        return {};
    return fontFaces.get()[(size_t) languageIndex];
}

void XSystemSettings::XsetFontFaceOf (int languageIndex, const juce::String& face)
{
    if (languageIndex < 0 || languageIndex >= kNumLanguages)
        return;
    fontFaces.modify ([&] (auto& a) { a[(size_t) languageIndex] = face; });
}

juce::String XSystemSettings::XgetFontFace()
{
    auto& s = XgetSystemSettings();
    return s.XgetFontFaceOf (s.XgetLanguageIndex());
}

int XSystemSettings::XgetFontSize()
{
    auto& s = XgetSystemSettings();
    return s.fontSizes[(size_t) s.XgetLanguageIndex()].load();
}

bool XSystemSettings::XsetFontFace (const juce::String& face)
{
    auto& s = XgetSystemSettings();
    const int l = s.XgetLanguageIndex();
    // This shared pointer keeps the object alive for the whole call, even if XreleaseSystemObjects
    // runs meanwhile.
    auto laf = s.applicationLookAndFeel.get();
    // False means nothing was changed: the face is empty, already current, or there is no
    // look-and-feel to apply it to.
    if (face.isEmpty() || face == s.XgetFontFaceOf (l) || laf == nullptr)
        return false;
    s.XsetFontFaceOf (l, face);
    laf->XsetDefaultFontTypeFaceName (face);
    s.modified = true;
    return true;
}

bool XSystemSettings::XsetFontSize (int sizeChoice)
{
    auto& s = XgetSystemSettings();
    const int l = s.XgetLanguageIndex();
    auto laf = s.applicationLookAndFeel.get();
    if (sizeChoice == s.fontSizes[(size_t) l].load() || laf == nullptr)
        return false;
    // Stored as given, without a range check. Only 0 to 5 survives a reload, as the parser turns
    // other values into 1.
    s.fontSizes[(size_t) l] = sizeChoice;
    laf->XsetFontSize (sizeChoice);
    s.modified = true;
    return true;
}

void XSystemSettings::XrepickPreferredFonts()
{
    auto& s = XgetSystemSettings();
    auto laf = s.applicationLookAndFeel.get();
    if (laf == nullptr || ! laf->xpickPerferredFonts())
        return;
    const int l = s.XgetLanguageIndex();
    // Runs opposite to the two setters: the look-and-feel has chosen, and its face and size are
    // copied back into the record.
    s.XsetFontFaceOf (l, laf->XgetCurrentFontFace());
    s.fontSizes[(size_t) l] = laf->XgetFontSizeChoice();
    s.modified = true;
}

juce::StringArray XSystemSettings::XgetInstalledFontNames()
{
    auto laf = XgetSystemSettings().applicationLookAndFeel.get();
    if (laf == nullptr)
        return {};
    return laf->XgetInstalledFontNames();
}

// Drops the record's references; an object someone else still shares lives until that holder lets
// go. Afterwards the font setters return false and the installed font list is empty.
void XSystemSettings::XreleaseSystemObjects()
{
    auto& s = XgetSystemSettings();
    s.systemDeviceID = nullptr;
    s.applicationLookAndFeel = nullptr;
    s.touchPanelLookAndFeel = nullptr;
    s.smallLabelLookAndFeel = nullptr;
    s.mediumLabelLookAndFeel = nullptr;
    s.largeLabelLookAndFeel = nullptr;
}

const juce::StringArray& XSystemSettings::XgetRegionNames()
{
    // The position is the region number, so 1 is "Europe". The number of names must stay equal to
    // numRegions in the settings file code, which limits what a load accepts.
    static const juce::StringArray names { "All", "Europe", "North_America", "South_America",
                                           "Africa", "Asia_Pacific", "China", "Others" };
    return names;
}

const juce::String& XSystemSettings::XgetReleaseNotes()
{
    // The text is fetched at the first call and kept, so a resource override installed later has
    // no effect on it.
    static const juce::String notes = []
    {
        int size = 0;
        auto* data = XResources::XgetNamedResource ("ReleaseNotes_txt", size);
        return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String ("Version 4.6.3 Beta2");
    }();
    return notes;
}
