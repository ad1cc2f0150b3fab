// The settings file "Settings.xml": reading, writing and the operations that
// save it at once (recent projects, Lua driver ids).
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"

namespace
{
    const char* const settingsFileName = "Settings.xml";
    const char* const settingsElementName = "SYSTEM_SETTINGS";

    constexpr int numRegions = 8;
    constexpr int numFontSizeChoices = 6;

    // The leading blank lets pieces follow the element name or one another directly: REGION and 1
    // give ' REGION="1"'. The value is not escaped, so only numbers and TRUE may come here
    // directly.
    juce::String piece (const juce::String& key, const juce::String& value)
    {
        return " " + key + "=\"" + value + "\"";
    }

    // Escapes the value first, so a quote or ampersand in a path or font name cannot end the
    // attribute early or break the XML.
    juce::String textPiece (const juce::String& key, const juce::String& value)
    {
        return piece (key, XUtility::XescapeXMLText (value));
    }

    // Only the exact upper-case text counts as set. A missing attribute reads as an empty string
    // and so as false, which is what lets the writer leave out flags that are off.
    bool readFlag (const juce::XmlElement& e, const char* key)
    {
        return e.getStringAttribute (key) == "TRUE";
    }

    // An integer as the file rules read it (leading blanks, a sign, digits up to
    // the first other character; beyond the int range it saturates).
    int readInt (const juce::XmlElement& e, const juce::String& key, int absent)
    {
        if (! e.hasAttribute (key))
            return absent;
        return XUtility::XreadLeadingInteger (e.getStringAttribute (key));
    }

    // A value outside its table falls back to the reset default.
    int inRangeOr (int value, int count, int fallback)
    {
        // The count is exclusive: with 8 regions, 7 is kept while 8 and -1 give the fallback.
        return (value >= 0 && value < count) ? value : fallback;
    }
}

// Nothing is assigned until the element has been found, so each early return leaves the record
// untouched. The data folder must have been set beforehand; an empty one ends the load at once.
bool XSystemSettings::XloadSystemSettings()
{
    const auto folder = XgetSystemSettings().dataFolder.get();
    if (folder.isEmpty())
        return false;
    const juce::File file (folder + "/" + settingsFileName);
    if (! file.existsAsFile())
        return false;

    auto root = XUtility::XreadXmlFile (file);
    if (root == nullptr)
        return false;
    // Only direct children are searched, so the settings element has to sit inside an enclosing
    // root element.
    auto* element = root->getChildByName (settingsElementName);
    if (element == nullptr)
        return false;
    return XparseSystemSettings (*element);
}

// Fields are stored one after another, so another thread can see new and old values side by side
// during a load. The modified flag and the Lua driver ids are not touched.
bool XSystemSettings::XparseSystemSettings (const juce::XmlElement& e)
{
    auto& s = XgetSystemSettings();

    s.language = inRangeOr (readInt (e, "LANGUAGE", 0), kNumLanguages, 0);
    // Missing and invalid differ here: without the attribute the region is 0, while REGION="8" is
    // outside the table and gives 1.
    s.region = inRangeOr (readInt (e, "REGION", 0), numRegions, 1);

    // A flag absent from the element is switched off, even where reset turns it on, as it does for
    // displayStartup and fullParamRead.
    s.superUser = readFlag (e, "SUPER_USER");
    s.factoryMode = readFlag (e, "FACTORY_MODE");
    s.supportMode = readFlag (e, "SUPPORT_MODE");
    s.displayStartup = readFlag (e, "DISPLAY_STARTUP");
    s.skipDante = readFlag (e, "SKIP_DANTE");
    s.logToFile = readFlag (e, "LOG_TO_FILE");
    s.logDSPDebug = readFlag (e, "LOG_DSP_DEBUG");

    s.lastUsedIP = e.getStringAttribute ("LAST_USED_IP");
    s.lastUsedMAC = e.getStringAttribute ("LAST_USED_MAC");
    s.lastControlWidth = readInt (e, "LAST_CONTROL_WIDTH", 0);
    s.lastControlHeight = readInt (e, "LAST_CONTROL_HEIGTH", 0);
    s.termsVersion = readInt (e, "EULA_VERSIOIN", 0);
    s.editingSimplifyCount = readInt (e, "CONSOLE_EDITING_SIMPLIFY_COUNT", 0);
    // The absent values 3 here and 5 for the third-party period repeat those in reset; change them
    // together, or an older file without the attribute loads a different default.
    s.deviceTimeout = readInt (e, "OFFLINE_TORANCE", 3);
    s.fullParamRead = readFlag (e, "FULL_PARAM_READ");
    s.dspPeriodicRead = readInt (e, "DSP_PERIODIC_READ", 0);
    s.thirdPartyPeriodicRead = readInt (e, "DSP_3RD_PARTY_PERIODIC_READ", 5);

    // The faces are collected locally and assigned once, so a reader gets the old list or the new
    // one, not a mixture. The sizes are separate atomics and change one by one.
    std::array<juce::String, kNumLanguages> faces;
    for (int i = 0; i < kNumLanguages; ++i)
    {
        s.fontSizes[(size_t) i] = inRangeOr (readInt (e, "FONT_SIZE_" + juce::String (i), 1), numFontSizeChoices, 1);
        faces[(size_t) i] = e.getStringAttribute ("SELECTED_FONT_" + juce::String (i));
    }
    s.fontFaces = faces;

    std::array<juce::String, kNumRecentProjects> recent;
    for (int i = 0; i < kNumRecentProjects; ++i)
        recent[(size_t) i] = e.getStringAttribute ("RECENT_" + juce::String (i));
    s.recentProjects = recent;

    s.advancedProperties = readFlag (e, "ADVANCE_PROPERTY");
    s.halvorinBrandTree = e.getStringAttribute ("SYSTEM_HALVORIN_BRAND_TREE");
    s.halvorinTypeTree = e.getStringAttribute ("SYSTEM_HALVORIN_TYPE_TREE");
    s.dspTree = e.getStringAttribute ("DSP_TREE");
    s.ctlTree = e.getStringAttribute ("CTL_TREE");
    s.controlTree = e.getStringAttribute ("CONTROL_TREE");
    return true;
}

// Builds the whole list of pieces before writing the first one. The keys must match those in
// XparseSystemSettings letter for letter, unusual spellings included, or a saved value is not
// found again.
bool XSystemSettings::XwriteSystemSettingsAttributes (juce::OutputStream& out)
{
    auto& s = XgetSystemSettings();
    juce::StringArray pieces;

    auto flag = [&] (const juce::String& key, bool set)
    {
        if (set)
            pieces.add (piece (key, "TRUE"));
    };
    auto number = [&] (const juce::String& key, int value) { pieces.add (piece (key, juce::String (value))); };
    // Suits only keys whose absent value in the parser is 0. Used for OFFLINE_TORANCE, a stored 0
    // would be left out and come back as 3.
    auto numberIfNotZero = [&] (const juce::String& key, int value)
    {
        if (value != 0)
            number (key, value);
    };
    // An absent text attribute reads back as an empty string, so leaving out an empty value loses
    // nothing.
    auto textIfNotEmpty = [&] (const juce::String& key, const juce::String& value)
    {
        if (value.isNotEmpty())
            pieces.add (textPiece (key, value));
    };

    number ("LANGUAGE", s.language);
    number ("REGION", s.region);
    flag ("SUPER_USER", s.superUser);
    flag ("FACTORY_MODE", s.factoryMode);
    flag ("SUPPORT_MODE", s.supportMode);
    flag ("DISPLAY_STARTUP", s.displayStartup);
    flag ("SKIP_DANTE", s.skipDante);
    flag ("LOG_TO_FILE", s.logToFile);
    flag ("LOG_DSP_DEBUG", s.logDSPDebug);
    pieces.add (textPiece ("LAST_USED_IP", s.lastUsedIP.get()));
    pieces.add (textPiece ("LAST_USED_MAC", s.lastUsedMAC.get()));
    numberIfNotZero ("LAST_CONTROL_WIDTH", s.lastControlWidth);
    numberIfNotZero ("LAST_CONTROL_HEIGTH", s.lastControlHeight);
    numberIfNotZero ("EULA_VERSIOIN", s.termsVersion);
    number ("CONSOLE_EDITING_SIMPLIFY_COUNT", s.editingSimplifyCount);
    number ("OFFLINE_TORANCE", s.deviceTimeout);
    flag ("FULL_PARAM_READ", s.fullParamRead);
    number ("DSP_PERIODIC_READ", s.dspPeriodicRead);
    number ("DSP_3RD_PARTY_PERIODIC_READ", s.thirdPartyPeriodicRead);

    const auto faces = s.fontFaces.get();
    for (int i = 0; i < kNumLanguages; ++i)
    {
        // A size is stored only beside a face. A language without a face gets neither key, and its
        // size reads back as 1.
        if (faces[(size_t) i].isEmpty())
            continue;
        pieces.add (textPiece ("SELECTED_FONT_" + juce::String (i), faces[(size_t) i]));
        pieces.add (piece ("FONT_SIZE_" + juce::String (i), juce::String (s.fontSizes[(size_t) i].load())));
    }

    const auto recent = s.recentProjects.get();
    for (int i = 0; i < kNumRecentProjects; ++i)
        textIfNotEmpty ("RECENT_" + juce::String (i), recent[(size_t) i]);

    flag ("ADVANCE_PROPERTY", s.advancedProperties);
    textIfNotEmpty ("SYSTEM_HALVORIN_BRAND_TREE", s.halvorinBrandTree.get());
    textIfNotEmpty ("SYSTEM_HALVORIN_TYPE_TREE", s.halvorinTypeTree.get());
    textIfNotEmpty ("DSP_TREE", s.dspTree.get());
    textIfNotEmpty ("CONTROL_TREE", s.controlTree.get());
    textIfNotEmpty ("CTL_TREE", s.ctlTree.get());

    // Stops at the first failed write, so a false result can leave part of the attributes in the
    // stream and the caller must discard the output.
    for (auto& p : pieces)
        if (! XUtility::XwriteStringToStream (out, p))
            return false;
    return true;
}

bool XSystemSettings::XsaveSystemSettings()
{
    auto& s = XgetSystemSettings();
    const bool saved = XApplicationFolders::XsaveThroughTemporaryFile (
        s.dataFolder.get(), settingsFileName, [] (juce::OutputStream& out)
        {
            // The chain runs in order and stops at the first failure. No blank is needed after the
            // element name because each attribute piece brings its own, giving '<SYSTEM_SETTINGS
            // LANGUAGE="0" REGION="1"' and so on up to the closing bracket.
            return XUtility::XwriteXMLFileHeader (out, 4)
                && XUtility::XwriteStringToStream (out, juce::String ("\n<") + settingsElementName)
                && XwriteSystemSettingsAttributes (out)
                && XUtility::XwriteStringToStream (out, ">")
                && XUtility::XwriteStringToStream (out, juce::String ("\n</") + settingsElementName + ">\n")
                && XUtility::XwriteXMLFileFooter (out);
        });
    // After a failed save the flag stays as it was, so unsaved changes remain marked.
    if (saved)
        s.modified = false;
    return saved;
}

void XSystemSettings::XaddRecentProjectFile (const juce::String& fullPath)
{
    auto& s = XgetSystemSettings();
    s.recentProjects.modify ([&] (auto& slots)
    {
        // Each slot takes the carried path and hands its old one on. Adding C to A, B, C puts C in
        // the first slot, A in the second and B where C stood, giving C, A, B. If the path is new,
        // the walk reaches the end and the last carried path is dropped.
        juce::String carry = fullPath;
        for (auto& slot : slots)
        {
            if (slot == fullPath)
            {
                slot = carry;
                // Entries behind the old position are already in place; going on would shift them
                // and insert a second copy of the last carried path.
                break;
            }
            std::swap (slot, carry);
        }
    });
    // Set before the save, because a successful save clears it and a failed one has to leave it
    // set.
    s.modified = true;
    XsaveSystemSettings();
}

// The caller's own entries stay in front: 5, 2 combined with stored ids 2, 7, 7 becomes 5, 2, 7.
void XSystemSettings::XcopyLuaDriverIds (juce::Array<int>& ids)
{
    for (int id : XgetSystemSettings().luaDriverIds.get())
        ids.addIfNotAlreadyThere (id);
}

// Marks and saves the settings even when the id was not in the list.
void XSystemSettings::XremoveLuaDriverId (int id)
{
    auto& s = XgetSystemSettings();
    s.luaDriverIds.modify ([id] (auto& list) { list.removeAllInstancesOf (id); });
    s.modified = true;
    XsaveSystemSettings();
}
