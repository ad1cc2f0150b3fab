#pragma once
#include "core/Juce.h"
#include "definitions/lua/XLuaDeviceDriverListener.h"
#include "net/XLuaNetworkListener.h"
#include "net/XURLConnectionListener.h"
#include "records/XUniqueID.h"
#include <map>
#include <memory>

class XLuaDeviceDriverDefinition;
class XDeviceGenericParameterID;
class XUDPClient;

// The host side of one device a Lua driver controls: its address, driver and
// device parameter values, and the registries of the network objects a
// driver opens. The script runs on the device, not here: the thread ends as
// soon as it starts, the timer is never started and the registries stay empty.
class XLuaDeviceDriverProcessor : public XLuaNetworkListener,
                                  public XURLConnectionListener,
                                  public juce::Thread,
                                  private juce::Timer
{
public:
    // A network object a driver opened, closed with a time limit for its thread.
    class NetworkObject
    {
    public:
        virtual ~NetworkObject() = default;
        virtual void XcloseForProcessor (XLuaDeviceDriverProcessor& processor, int timeoutMs) = 0;
    };

    static constexpr int kServerStopTimeoutMs = 120000;

    XLuaDeviceDriverProcessor (const juce::String& address, XLuaDeviceDriverDefinition* driver,
                               XDeviceGenericParameterID* deviceParamValues);
    ~XLuaDeviceDriverProcessor() override;

    void XaddListener (XLuaDeviceDriverListener* listener);
    void XremoveListener (XLuaDeviceDriverListener* listener);
    int XgetNumListeners() const { return listeners.size(); }

    // Sets the stop flag, stops the timer and closes the network objects.
    void XstopProcessor();
    void XcloseNetworkObjects();

    int XgetProcessorID() const { return processorId; }
    void XsetProcessorID (int id) { processorId = id; }
    const juce::String& XgetAddress() const { return address; }
    XLuaDeviceDriverDefinition* XgetDriver() const { return driver; }
    XDeviceGenericParameterID* XgetDeviceParamValues() const { return deviceParamValues; }
    bool XisStopped() const { return stopFlag.load(); }

    // The network callbacks: nothing runs a script here.
    void XluaConnectionCreated (int, const juce::String&, int) override {}
    void XluaConnectionRemoved (int, const juce::String&, int) override {}
    void XluaConnectionFailed (int, const juce::String&, int) override {}
    void XluaMessageReceived (int, const juce::uint8*, int) override {}
    void XluaSendFailed (int, const juce::String&, int) override {}
    void XURLCompleted (int, const juce::String&, bool, int, bool&, const juce::String&) override {}

    void run() override;

private:
    void timerCallback() override;
    void xcloseRegistry (std::map<int, std::unique_ptr<NetworkObject>>& registry, XUnique16BitID& ids, int timeoutMs);

    int processorId = 0;
    juce::String address;
    XDeviceGenericParameterID* deviceParamValues = nullptr;
    XLuaDeviceDriverDefinition* driver = nullptr;
    XUnique16BitID tcpServerIds, tcpClientIds, udpServerIds, urlConnectionIds;
    std::map<int, std::unique_ptr<NetworkObject>> tcpServers, tcpClients, udpServers, urlConnections;
    std::unique_ptr<XUDPClient> udpClient;
    int timerIntervalMs = 0;
    std::atomic<bool> stopFlag { false };
    juce::CriticalSection lock;
    juce::Array<XLuaDeviceDriverListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XLuaDeviceDriverProcessor)
};
