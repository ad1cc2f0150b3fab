#include "protocols/generic/XKovraService.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "net/XUDPKovraServer.h"
#include "protocols/generic/XKovraDeviceServiceListener.h"

namespace
{
    const bool registered = XStartupObjects::XregisterMaker (XStartupObjects::Step::kovraService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XKovraService>>();
    });

    constexpr int kServerStopMs = 120000;
    constexpr int kThreadStopMs = 10000;
}

XKovraService* XKovraService::getInstance()
{
    juce::ignoreUnused (registered);
    return XStartupObjects::XgetProcessObjects().XgetObject<XKovraService> (XStartupObjects::Step::kovraService);
}

XKovraService::XKovraService() : XKovraService (XEndpoints {}) {}

XKovraService::XKovraService (XEndpoints e)
    : juce::Thread ("Kovra Network Service"), endpoints (std::move (e))
{
}

XKovraService::~XKovraService()
{
    stopFlag = true;
    XThreadStop::XstopBounded (*this, kThreadStopMs);
    if (server != nullptr)
    {
        server->XstopServer();
        if (XThreadStop::XstopBounded (*server, kServerStopMs))
            server.reset();
        else
            server.release();   // still running: never deleted under a live thread
    }
    XstopNetworkClients();
}

void XKovraService::XprepareNetwork()
{
    if (udpClient == nullptr)
    {
        udpClient = std::make_unique<XUDPClient> (endpoints.port);
        udpClient->XstartClient();
    }
}

void XKovraService::XstopNetworkClients()
{
    if (udpClient != nullptr)
    {
        udpClient->XstopClient();
        udpClient.reset();
    }
}

bool XKovraService::XcreateServer()
{
    if (server != nullptr)
    {
        server->XstopServer();
        if (XThreadStop::XstopBounded (*server, kServerStopMs))
            server.reset();
        else
            server.release();
    }

    bool bound = false;
    server = std::make_unique<XUDPKovraServer> (endpoints.port, bound, endpoints.bindAddress);
    if (! bound)
        return false;
    server->XaddServerListener (this);
    server->startThread();
    return true;
}

void XKovraService::XdeleteServer()
{
    server.reset();
}

void XKovraService::XsetStopFlag (bool stop)
{
    stopFlag = stop;
    if (stop)
        notify();
}

void XKovraService::XsetSystemDevice (std::shared_ptr<XHalvorinDeviceID> device)
{
    const juce::ScopedLock sl (lock);
    systemDevice = std::move (device);
}

std::shared_ptr<XHalvorinDeviceID> XKovraService::XgetSystemDevice() const
{
    const juce::ScopedLock sl (lock);
    return systemDevice;
}

void XKovraService::XaddListener (XKovraDeviceServiceListener* listener)
{
    const juce::ScopedLock sl (lock);
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XKovraService::XremoveListener (XKovraDeviceServiceListener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

bool XKovraService::XhasListener (XKovraDeviceServiceListener* listener) const
{
    const juce::ScopedLock sl (lock);
    return listeners.contains (listener);
}

void XKovraService::run()
{
    stopFlag = false;
    while (! threadShouldExit() && ! stopFlag.load())
    {
        if (discoveryTimer.load() >= XDISCOVERY_PERIOD_MS)
            discoveryTimer = 0;
        wait (XLOOP_STEP_MS);
        discoveryTimer += XLOOP_STEP_MS;
    }
}

void XKovraService::XtcpMessageHandler (int, juce::MemoryBlock&, int, juce::MemoryBlock&, int&, bool&)
{
    XUtility::XwriteLog (1, "XKovraService->XtcpMessageHandler: Do not expect TCP message received");
}

void XKovraService::XudpMessageHandler (juce::MemoryBlock&, int, bool&)
{
}
