/*
 * Writes the start and end of the program's XML files and reads the header back to tell what kind
 * of file it is. XwriteXMLFileHeader leaves the root element open, so the caller writes the body
 * next and XwriteXMLFileFooter last. Both readers go through parseHeader, which loads the file and
 * finds the header element, then take their values from its attributes. They return the file's
 * type number, or 0 when no header can be found.
 */
#include "core/util/XUtilityHeader.h"
#include "core/app/XEdition.h"
#include "core/util/XUtilityText.h"
#include "core/util/XUtilityXml.h"
#include <limits>
#include <memory>

namespace
{
    const char* const rootTag = "BERNOW";
    const char* const headerTag = "BERNOW_HEADER";
    const char* const keyType = "XML_TYPE";
    const char* const keyConsoleApp = "XML_CONSOLE_APP";
    const char* const keyAppVersion = "XML_APP_VERSION";
    const char* const keyEditionId = "XML_OEM_ID";
    // Only read here: the header writer stores the edition's number, not its name.
    const char* const keyEditionName = "XML_OEM";
    const char* const keyLuaVersion = "XML_LUA_VERSION";

    const char* const declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    const char* const thisConsoleApp = "DorvanConsole";
    const char* const olderConsoleApp = "KanduConsole";
    const char* const appVersion = "4.6.3 Beta2";

    // The value goes in as it stands, without XML escaping, so it must hold no quotes, ampersands
    // or angle brackets.
    juce::String attribute (const char* key, const juce::String& value)
    {
        return juce::String (" ") + key + "=\"" + value + "\"";
    }

    // Steps shared by the checker and the Lua driver reader: the file must
    // exist, parse, have a BERNOW root and a BERNOW_HEADER child (tags
    // compared without case). Returns the parsed root and the header, or null.
    std::unique_ptr<juce::XmlElement> parseHeader (const juce::File& file, juce::XmlElement*& header)
    {
        header = nullptr;
        if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
            return nullptr;

        auto root = XUtilityXml::XreadXmlFile (file);
        if (root == nullptr || ! root->getTagName().equalsIgnoreCase (rootTag))
            return nullptr;

        for (auto* child : root->getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase (headerTag))
            {
                // The header belongs to the parsed tree, so the pointer is valid only while the
                // caller holds the returned root.
                header = child;
                return root;
            }
        }
        return nullptr;
    }
}

bool XUtilityHeader::XwriteXMLFileHeader (juce::OutputStream& stream, int fileKind)
{
    const juce::String pieces[] = {
        juce::String (declaration),
        juce::String ("<") + rootTag + ">\n",
        juce::String ("  <") + headerTag,
        attribute (keyType, juce::String (fileKind)),
        attribute (keyConsoleApp, thisConsoleApp),
        attribute (keyAppVersion, appVersion),
        attribute (keyEditionId, juce::String (XUtilityEdition::XgetEditionIndex())),
        juce::String ("></") + headerTag + ">"
    };

    // Stops at the first failed write; pieces already written stay in the stream.
    for (const auto& piece : pieces)
        if (! XUtilityText::XwriteStringToStream (stream, piece))
            return false;
    return true;
}

bool XUtilityHeader::XwriteXMLFileFooter (juce::OutputStream& stream)
{
    return XUtilityText::XwriteStringToStream (stream, juce::String ("</") + rootTag + ">");
}

// Reads leading whitespace, one sign and digits up to the first other character: "12abc" gives 12,
// a text without digits 0. Values beyond the int range end at its nearest limit.
int XUtilityHeader::XparseHeaderInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    juce::int64 value = 0;
    // The negative limit is one larger, 2147483648, so that the lowest int can still be reached.
    const juce::int64 limit = negative ? -(juce::int64) std::numeric_limits<int>::min()
                                       : (juce::int64) std::numeric_limits<int>::max();
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        value = value * 10 + (*p - '0');
        if (value > limit)
            value = limit;
    }
    return (int) (negative ? -value : value);
}

int XUtilityHeader::XcheckXMLFileHeader (const juce::File& file,
                                         juce::String& consoleApp,
                                         juce::String& appVersionOut,
                                         int& editionId)
{
    juce::XmlElement* header = nullptr;
    auto root = parseHeader (file, header);
    // The output arguments are left untouched on this path.
    if (root == nullptr)
        return 0;

    const int type = XparseHeaderInteger (header->getStringAttribute (keyType));
    consoleApp = header->getStringAttribute (keyConsoleApp);
    appVersionOut = header->getStringAttribute (keyAppVersion);
    const juce::String editionName = header->getStringAttribute (keyEditionName);

    int edition = XUtilityEdition::kUnknownEdition;
    // A known edition name takes precedence. The number is used only when the name is absent or
    // not recognised, and a missing number reads as 0.
    if (editionName.isNotEmpty())
        edition = XUtilityEdition::XgetEditionIndexOfName (editionName);
    if (edition == XUtilityEdition::kUnknownEdition)
        edition = XparseHeaderInteger (header->getStringAttribute (keyEditionId));
    editionId = edition;

    // A file without an application name counts as the program's own. The names are compared with
    // case, unlike the tags. For a foreign application the outputs are already set, so the caller
    // can still show its name and version.
    if (consoleApp.isEmpty() || consoleApp == olderConsoleApp || consoleApp == thisConsoleApp)
        return type;
    return kForeignConsoleApp;
}

int XUtilityHeader::XreadLuaDriverFileHeader (const juce::File& file, juce::String& luaVersion)
{
    juce::XmlElement* header = nullptr;
    auto root = parseHeader (file, header);
    if (root == nullptr)
        return 0;

    luaVersion = header->getStringAttribute (keyLuaVersion);
    // A missing or non-numeric type also gives 0, but here luaVersion has already been set.
    return XparseHeaderInteger (header->getStringAttribute (keyType));
}
