/*
 * Saves a data block through the application's temporary-file save and cuts target paths and texts
 * into the forms the drawing export needs.
 */
#include "core/export/XDXFUtility.h"
#include "core/app/XApplicationFolders.h"

bool XUtilityDXF::XsaveDataToFile (const juce::String& folder, const juce::String& name,
                                   const void* data, size_t size)
{
    // An empty block succeeds without a write call.
    return XApplicationFolders::XsaveThroughTemporaryFile (folder, name, [data, size] (juce::OutputStream& out)
                                                           { return size == 0 || out.write (data, size); });
}

int XUtilityDXF::XlastPathSeparator (const juce::String& path)
{
    return juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
}

juce::String XUtilityDXF::XgetFileBaseName (const juce::String& path)
{
    // Without a separator the index is -1, so the name starts at 0; "out/plan.v2.dxf" gives
    // "plan.v2".
    auto name = path.substring (XlastPathSeparator (path) + 1);
    const int dot = name.lastIndexOfChar ('.');
    return dot >= 0 ? name.substring (0, dot) : name;
}

juce::String XUtilityDXF::XreplaceNewlinesWithSpaces (const juce::String& text)
{
    return text.replaceCharacter ('\n', ' ');
}
