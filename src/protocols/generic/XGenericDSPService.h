#pragma once
#include "core/Juce.h"
#include <atomic>

// The process-wide service of the devices driven by a generic protocol
// description ("Generic Control Network Service").
//
// This is the part the console starts and stops (the registration of
// protocols, their servers and messages come with the generic service issue):
//
//     service->XprepareNetwork();
//     service->XsetStopFlag (true); service->XclearRegisteredProtocols(); service->XsetStopFlag (false);
//     service->startThread();
//     ...
//     service->XsetStopFlag (true); service->XclearRegisteredProtocols();
//     XThreadStop::XstopBounded (*service, 10000); service->XreleaseNetwork();
class XGenericDSPService : public juce::Thread
{
public:
    static constexpr int XIDLE_STEP_MS = 1000;

    static XGenericDSPService* getInstance();

    XGenericDSPService();
    ~XGenericDSPService() override;

    bool XprepareNetwork();
    bool XreleaseNetwork();
    bool XisNetworkPrepared() const { return prepared.load(); }

    // Forgets every registered protocol; none are registered so far.
    void XclearRegisteredProtocols();
    int XgetNumRegisteredProtocols() const { return 0; }

    // Setting the flag also wakes the idle wait.
    void XsetStopFlag (bool stop);
    bool XgetStopFlag() const { return stopFlag.load(); }

    // Idles in 1000 ms waits until asked to exit or the stop flag is set.
    void run() override;

private:
    std::atomic<bool> stopFlag { false };
    std::atomic<bool> prepared { false };

    JUCE_DECLARE_NON_COPYABLE (XGenericDSPService)
};
