// Feeds arbitrary bytes to the guarded XML reader (as bytes, and as a file
// through the header checker and the Lua driver header reader) and, as
// "Settings.xml", to the settings file reader. Whatever the bytes, no reader
// may crash, hang or touch memory it does not own; a text the pre-pass accepts
// is parsed by the framework here, under the sanitizers.
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
    juce::File workFolder()
    {
        static const juce::File folder = []
        {
            auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("morix-fuzz-xml-" + juce::String ((int) getpid()));
            f.createDirectory();
            return f;
        }();
        return folder;
    }
}

namespace
{
    // Levels of the tree, counted without recursion.
    int depthOf (const juce::XmlElement& root)
    {
        int deepest = 0;
        std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };
        while (! pending.empty())
        {
            const auto [e, level] = pending.back();
            pending.pop_back();
            deepest = std::max (deepest, level);
            for (auto* child : e->getChildIterator())
                pending.push_back ({ child, level + 1 });
        }
        return deepest;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = workFolder();
    auto& settings = XSystemSettings::XgetSystemSettings();
    settings.dataFolder = folder.getFullPathName();

    const auto cause = XUtility::XcheckXmlData (data, size);
    auto root = XUtility::XreadXmlData (data, size, "fuzz");
    if (cause.isNotEmpty() && root != nullptr)
        std::abort();   // a refused text must never be parsed
    if (root != nullptr && depthOf (*root) > XUtility::kMaxXmlDepth)
        std::abort();   // the pre-pass counted fewer levels than the parser made

    const auto file = folder.getChildFile ("input.xml");
    file.replaceWithData (data, size);
    juce::String app, version, lua;
    int edition = 0;
    XUtility::XcheckXMLFileHeader (file, app, version, edition);
    XUtility::XreadLuaDriverFileHeader (file, lua);

    folder.getChildFile ("Settings.xml").replaceWithData (data, size);
    XSystemSettings::XresetSystemSettings();
    XSystemSettings::XloadSystemSettings();
    settings.logToFile = false;
    return 0;
}
