#pragma once
#include "core/Juce.h"
#include <atomic>

// The process-wide service of the raw 3rd-party commands ("3rd Party Network
// Service"). Its thread does no work of its own: it idles until it is asked
// to exit or its stop flag is set.
//
// This is the part the console starts and stops (the sends and their clients
// come with the 3rd-party command issue):
//
//     service->XprepareNetwork(); service->XsetStopFlag (false); service->startThread();
//     ...
//     service->XsetStopFlag (true); XThreadStop::XstopBounded (*service, 10000); service->XreleaseNetwork();
class X3rdPartyService : public juce::Thread
{
public:
    static constexpr int XIDLE_STEP_MS = 1000;

    static X3rdPartyService* getInstance();

    X3rdPartyService();
    ~X3rdPartyService() override;

    // Prepares the network side; true.
    bool XprepareNetwork();
    // Releases it; true.
    bool XreleaseNetwork();
    bool XisNetworkPrepared() const { return prepared.load(); }

    // Setting the flag also wakes the idle wait.
    void XsetStopFlag (bool stop);
    bool XgetStopFlag() const { return stopFlag.load(); }

    // Clears the stop flag, then idles in 1000 ms waits.
    void run() override;

private:
    std::atomic<bool> stopFlag { false };
    std::atomic<bool> prepared { false };

    JUCE_DECLARE_NON_COPYABLE (X3rdPartyService)
};
