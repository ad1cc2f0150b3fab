/*
 * Resolves, writes and opens the cache file of one device. The path is built from the data folder
 * setting on each call and nothing is kept between calls, so a changed setting applies from the
 * next one. A write checks the id, then the folder, then hands the caller's body to the save
 * through a temporary file; an open checks the id and answers a stream the caller owns. Both log
 * failures with the caller's texts, while XreadFully only answers false.
 */
#include "records/XDeviceCacheFile.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"

juce::File XDeviceCacheFile::XgetCacheFile (juce::uint64 deviceId, const char* suffix)
{
    const auto folder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    return juce::File (folder + "/" + juce::String (deviceId) + suffix);
}

juce::String XDeviceCacheFile::XwithFileName (const char* text, const juce::File& file)
{
    const juce::String line (text);
    return line + (line.endsWithChar (':') ? "" : " ") + file.getFileName();
}

bool XDeviceCacheFile::XwriteCacheFile (juce::uint64 deviceId, const char* suffix, const Messages& messages,
                                        const std::function<bool (juce::OutputStream&)>& writeBody)
{
    if (deviceId == 0)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, messages.writeDeviceIDZero);
        return false;
    }

    const auto folderPath = XSystemSettings::XgetSystemSettings().dataFolder.get();
    const auto target = XgetCacheFile (deviceId, suffix);
    // Checked before anything is created, since a relative path has no fixed place on disk.
    if (folderPath.isEmpty() || ! juce::File::isAbsolutePath (folderPath))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, XwithFileName (messages.writeError, target));
        return false;
    }

    const juce::File folder (folderPath);
    folder.createDirectory();
    const auto temp = folder.getChildFile ("temp_" + target.getFileName());
    // Clears what an earlier interrupted write may have left under the same name.
    temp.deleteFile();

    using Result = XApplicationFolders::XSaveResult;
    const auto result = XApplicationFolders::XsaveThroughTemporaryFile (temp, target, {}, writeBody);
    if (result == Result::saved)
        return true;

    temp.deleteFile();
    // These two results select the removal text; any other failure selects the write text.
    const bool replacing = result == Result::checkFailed || result == Result::replaceFailed;
    XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                               XwithFileName (replacing ? messages.removalError : messages.writeError, target));
    return false;
}

std::unique_ptr<juce::FileInputStream> XDeviceCacheFile::XopenCacheFile (juce::uint64 deviceId, const char* suffix,
                                                                         const Messages& messages)
{
    if (deviceId == 0)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, messages.loadDeviceIDZero);
        return nullptr;
    }

    const auto file = XgetCacheFile (deviceId, suffix);
    std::unique_ptr<juce::FileInputStream> in;
    // A folder of that name fails this test too, so the stream stays null and the not-found line
    // is logged.
    if (file.existsAsFile())
        in = std::make_unique<juce::FileInputStream> (file);
    if (in == nullptr || ! in->openedOk())
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, XwithFileName (messages.notFound, file));
        return nullptr;
    }
    return in;
}

bool XDeviceCacheFile::XreadFully (juce::InputStream& in, void* destination, size_t count)
{
    auto* out = static_cast<char*> (destination);
    size_t done = 0;
    while (done < count)
    {
        // The stream's read takes an int, so a piece is at most 1 GiB and the cast cannot
        // overflow.
        const size_t chunk = juce::jmin (count - done, (size_t) 1 << 30);
        const int got = in.read (out + done, (int) chunk);
        // End of data or a read error; the bytes read so far stay in the destination.
        if (got <= 0)
            return false;
        done += (size_t) got;
    }
    return true;
}
