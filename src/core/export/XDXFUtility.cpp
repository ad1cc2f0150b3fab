#include "core/export/XDXFUtility.h"

bool XUtilityDXF::XsaveDataToFile (const juce::String& folder, const juce::String& name,
                                   const void* data, size_t size)
{
    const juce::File file (folder + "/" + name);
    if (file.existsAsFile())
        file.deleteFile();
    if (file.create().failed())
        return false;

    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    const bool written = out.write (data, size);
    out.flush();
    return written && out.getStatus().wasOk();
}

int XUtilityDXF::XlastPathSeparator (const juce::String& path)
{
    return juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
}

juce::String XUtilityDXF::XgetFileBaseName (const juce::String& path)
{
    auto name = path.substring (XlastPathSeparator (path) + 1);
    const int dot = name.lastIndexOfChar ('.');
    return dot >= 0 ? name.substring (0, dot) : name;
}

juce::String XUtilityDXF::XreplaceNewlinesWithSpaces (const juce::String& text)
{
    return text.replaceCharacter ('\n', ' ');
}
