// Feeds arbitrary bytes to the zip readers: the in-memory readers, the entry
// listing of an archive file, and extraction into a temporary folder that is
// then listed and deleted (where a bad entry name used to corrupt the heap).
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
    juce::File workFolder()
    {
        static const juce::File folder = []
        {
            auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("morix-fuzz-zip-" + juce::String ((int) getpid()));
            f.createDirectory();
            return f;
        }();
        return folder;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = workFolder();
    XSystemSettings::XgetSystemSettings().dataFolder = folder.getFullPathName();

    XUtility::XisZipArchive (data, size);
    juce::MemoryBlock block;
    XUtility::XunzipFirstEntry (data, size, block);
    juce::MemoryBlock named;
    XUtility::XunzipEntry (data, size, "a.txt", named);

    const auto file = folder.getChildFile ("input.zip");
    file.replaceWithData (data, size);
    for (const auto& name : XUtility::XgetZipEntryNames (file))
        if (name.getNumBytesAsUTF8() > 0 && XUtility::XfindInvalidUTF8 (name.toRawUTF8(), name.getNumBytesAsUTF8()) != name.getNumBytesAsUTF8())
            std::abort();

    const auto target = folder.getChildFile ("target");
    target.deleteRecursively();
    XUtility::XunzipToFolder (data, size, target);
    for (const auto& f : target.findChildFiles (juce::File::findFilesAndDirectories, true))
        if (! f.isAChildOf (target))
            std::abort();   // nothing may land outside the folder
    target.deleteRecursively();
    return 0;
}
