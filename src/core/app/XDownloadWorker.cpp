/*
 * Downloads a zip archive into memory on a worker thread, unpacks it and reports the outcome to
 * listeners. XrequestDownload fills the single request slot and starts the thread if none serves;
 * run takes the request, calls xdownload, tells the listeners, frees the slot and pauses before
 * looking again. One lock guards the slot and listeners, another the stream that XstopLoader
 * cancels, and the two are never held together.
 */
#include "core/app/XDownloadWorker.h"
#include "core/app/XClock.h"
#include "core/util/XUtility.h"

namespace
{
    constexpr int readChunkBytes = 64 * 1024;
    constexpr int threadEndWaitMs = 10000;
}

XSoftwareLoader::XSoftwareLoader()
    : juce::Thread ("XSoftwareLoader")
{
}

XSoftwareLoader::~XSoftwareLoader()
{
    XstopLoader (threadEndWaitMs);
}

//==============================================================================
bool XSoftwareLoader::XrequestDownload (const juce::String& newAddress, const juce::File& newFolder)
{
    {
        const juce::ScopedLock sl (lock);

        // Only the caller that sets the flag while no thread serves goes on to start
        // one; every other caller is answered here.
        if (pending)
            return false;

        pending = true;
        address = newAddress;
        folder = newFolder;

        // A thread in its pause after a download takes the request itself.
        if (serving)
            return true;

        serving = true;
    }

    // A thread that has just decided to end may not have returned yet.
    waitForThreadToExit (threadEndWaitMs);

    // If the old thread is still there after the wait, or the new one fails to start, both flags
    // are taken back below so that a later request can try again.
    if (! isThreadRunning() && startThread())
        return true;

    const juce::ScopedLock sl (lock);
    pending = false;
    serving = false;
    return false;
}

void XSoftwareLoader::XaddListener (XSoftwareLoaderListener* listener)
{
    const juce::ScopedLock sl (lock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XSoftwareLoader::XremoveListener (XSoftwareLoaderListener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

bool XSoftwareLoader::XstopLoader (int timeoutMs)
{
    // The exit flag must be set before the stream is looked at: a download that registers its
    // stream after this check then sees the flag and does not connect.
    signalThreadShouldExit();

    {
        const juce::ScopedLock sl (streamLock);

        if (currentStream != nullptr)
            currentStream->cancel();
    }

    const bool ended = stopThread (timeoutMs);

    if (ended)
    {
        const juce::ScopedLock sl (lock);
        pending = false;
        serving = false;
    }

    return ended;
}

//==============================================================================
void XSoftwareLoader::run()
{
    for (;;)
    {
        juce::String url;
        juce::File target;

        {
            const juce::ScopedLock sl (lock);

            // Deciding to end and clearing serving happen under one lock. A request therefore
            // either comes first and is found here, or comes later, sees serving false and starts
            // a new thread.
            if (! pending || threadShouldExit())
            {
                pending = false;
                serving = false;
                return;
            }

            url = address;
            target = folder;
        }

        bool outcome = false;

        {
            // The inner scope frees the archive before the listeners run and the pause begins.
            juce::MemoryBlock data;

            if (xdownload (url, data) && XUtility::XisZipArchive (data.getData(), data.getSize()))
                outcome = XUtility::XunzipToFolder (data.getData(), data.getSize(), target);
        }

        // A stopped loader reports nothing: its owner is going away.
        if (threadShouldExit())
            continue;

        juce::Array<XSoftwareLoaderListener*> toTell;
        {
            const juce::ScopedLock sl (lock);
            // The callbacks run on a copy and without the lock, so they may add or remove
            // listeners without disturbing the loop.
            toTell = listeners;
        }

        for (int i = toTell.size(); --i >= 0;)
            toTell.getUnchecked (i)->XsoftwareLoadFinished (outcome);

        {
            const juce::ScopedLock sl (lock);
            // Cleared only after the callbacks, so a request placed from inside one is refused;
            // from here on a new one is accepted.
            pending = false;
        }

        XClock::XsleepMs (XLOADER_PAUSE_MS);
    }
}

bool XSoftwareLoader::xdownload (const juce::String& url, juce::MemoryBlock& data)
{
    juce::WebInputStream stream (juce::URL (url), false);
    stream.withConnectionTimeout (XLOADER_TIMEOUT_MS);

    {
        const juce::ScopedLock sl (streamLock);
        currentStream = &stream;
    }

    bool complete = false;

    if (! threadShouldExit() && stream.connect (nullptr))
    {
        const int status = stream.getStatusCode();

        if (status >= 200 && status < 300)
        {
            juce::MemoryOutputStream out (data, false);
            juce::HeapBlock<char> buffer (readChunkBytes);

            while (! threadShouldExit())
            {
                const int got = stream.read (buffer, readChunkBytes);

                // Zero or less means either the end or a failure; the check after the loop tells
                // them apart.
                if (got <= 0)
                    break;

                out.write (buffer, (size_t) got);
            }

            // Trims the block to the bytes written, as the stream reserves more than it needs.
            out.flush();
            complete = ! threadShouldExit() && ! stream.isError() && stream.isExhausted();
        }
    }

    {
        // The stream is a local, so the pointer must be cleared before it is destroyed; the lock
        // also makes this wait for a cancel in progress.
        const juce::ScopedLock sl (streamLock);
        currentStream = nullptr;
    }

    return complete && data.getSize() > 0;
}
