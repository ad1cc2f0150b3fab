#pragma once
#include "core/Juce.h"

// Told of the outcome of each download served by an XSoftwareLoader.
class XSoftwareLoaderListener
{
public:
    virtual ~XSoftwareLoaderListener() = default;

    // Called on the loader's own thread; a listener that touches the user interface
    // passes the outcome on to the message thread itself.
    virtual void XsoftwareLoadFinished (bool success) = 0;
};

// A worker thread that downloads one zip archive from a network address, unpacks
// every entry into a folder (overwriting files of the same names) and tells its
// listeners whether that worked. A request placed while a download runs is
// dropped; one placed during the short pause after a download is served by the
// same thread, which otherwise ends.
class XSoftwareLoader : public juce::Thread
{
public:
    XSoftwareLoader();
    ~XSoftwareLoader() override;

    // Places a request and starts the thread when it is not running. False (the
    // request dropped) while another request is waiting or being served.
    bool XrequestDownload (const juce::String& address, const juce::File& folder);

    // Listeners are not owned; the most recently added is told first.
    void XaddListener (XSoftwareLoaderListener* listener);
    void XremoveListener (XSoftwareLoaderListener* listener);

    // Ends the thread, cancelling a download that is blocking; the request being
    // served is then not reported. True when the thread ended within the time-out.
    bool XstopLoader (int timeoutMs);

    // Pause after each served request, in which a new request is still taken.
    static constexpr int XLOADER_PAUSE_MS = 500;
    // Connection time-out; a transfer that stalls (under 100 bytes a second) for as
    // long is abandoned as well.
    static constexpr int XLOADER_TIMEOUT_MS = 30000;

    void run() override;

private:
    bool xdownload (const juce::String& address, juce::MemoryBlock& data);

    juce::CriticalSection lock;          // pending flag, address, folder, running flag, listeners
    bool pending = false;
    bool serving = false;                // the thread is running or about to run
    juce::String address;
    juce::File folder;
    juce::Array<XSoftwareLoaderListener*> listeners;

    juce::CriticalSection streamLock;    // the download being read, for cancelling
    juce::WebInputStream* currentStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSoftwareLoader)
};
