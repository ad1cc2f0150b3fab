/*
 * Looks after the life of a processor: its listeners, its stop and the orderly closing of its
 * network objects. XstopProcessor raises the flag and closes what is open; the destructor repeats
 * the closing, which finds nothing left after a stop, and then waits for the thread.
 */
#include "definitions/lua/XLuaDeviceDriverProcessor.h"
#include "net/XUDPClient.h"

XLuaDeviceDriverProcessor::XLuaDeviceDriverProcessor (const juce::String& deviceAddress, XLuaDeviceDriverDefinition* driverDefinition,
                                                      XDeviceGenericParameterID* values)
    : juce::Thread ("LuaDriverProcessor"), address (deviceAddress), deviceParamValues (values), driver (driverDefinition)
{
}

XLuaDeviceDriverProcessor::~XLuaDeviceDriverProcessor()
{
    {
        const juce::ScopedLock sl (lock);
        XcloseNetworkObjects();
    }
    listeners.clear();
    stopTimer();
    // The thread must be over before the members it could use are destroyed.
    stopThread (10000);
}

void XLuaDeviceDriverProcessor::XaddListener (XLuaDeviceDriverListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XLuaDeviceDriverProcessor::XremoveListener (XLuaDeviceDriverListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void XLuaDeviceDriverProcessor::XstopProcessor()
{
    stopFlag = true;
    stopTimer();
    XcloseNetworkObjects();
}

void XLuaDeviceDriverProcessor::xcloseRegistry (std::map<int, std::unique_ptr<NetworkObject>>& registry, XUnique16BitID& ids,
                                                int timeoutMs)
{
    // Entries are emptied in the loop and erased together afterwards, so the iteration stays
    // valid. Closing comes before destruction, and the id is released once its object is gone.
    for (auto& [id, object] : registry)
    {
        object->XcloseForProcessor (*this, timeoutMs);
        object.reset();
        ids.XreleaseID ((juce::uint16) id);
    }
    registry.clear();
}

void XLuaDeviceDriverProcessor::XcloseNetworkObjects()
{
    // The server limit counts per object, so two open servers may take up to twice
    // kServerStopTimeoutMs.
    xcloseRegistry (tcpServers, tcpServerIds, kServerStopTimeoutMs);
    xcloseRegistry (tcpClients, tcpClientIds, 0);
    xcloseRegistry (udpServers, udpServerIds, kServerStopTimeoutMs);
    if (udpClient != nullptr)
    {
        udpClient->XstopClient();
        udpClient.reset();
    }
    xcloseRegistry (urlConnections, urlConnectionIds, 0);
}

void XLuaDeviceDriverProcessor::run()
{
    stopFlag = false;
}

void XLuaDeviceDriverProcessor::timerCallback()
{
    // Starting again takes up a changed interval; 0 ends the timer.
    if (timerIntervalMs > 0)
        startTimer (timerIntervalMs);
    else
        stopTimer();
}
