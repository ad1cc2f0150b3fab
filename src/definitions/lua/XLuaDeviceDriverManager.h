#pragma once
#include "core/Juce.h"
#include "definitions/lua/XLuaDeviceDriverListener.h"
#include "definitions/lua/XLuaDeviceDriverProcessor.h"
#include "records/XUniqueID.h"
#include <map>

// The registry of Lua driver processors, one per IPv4 address of a device a
// Lua driver controls, and the relay of the drivers' notifications to its
// listeners (last added first). A singleton; every register, look-up and
// removal holds the registry's re-entrant lock.
//
//     juce::String error;
//     XLuaDeviceDriverManager::getInstance()->XregisterDeviceDriver ("192.168.1.20", driver, values, error);
class XLuaDeviceDriverManager : public XLuaDeviceDriverListener
{
public:
    static constexpr int kProcessorStopTimeoutMs = 10000;

    static XLuaDeviceDriverManager* getInstance();
    // The registry when one exists; never makes one.
    static XLuaDeviceDriverManager* XgetInstanceIfExists();
    // Removes every processor and deletes the registry; the next getInstance makes a new one.
    static void XdeleteInstance();

    ~XLuaDeviceDriverManager() override;

    bool XregisterDeviceDriver (const juce::String& address, XLuaDeviceDriverDefinition* driver,
                                XDeviceGenericParameterID* deviceParamValues, juce::String& errorText);
    XLuaDeviceDriverProcessor* XgetDeviceDriverProcessor (const juce::String& address) const;
    bool XremoveDeviceDriver (const juce::String& address, juce::String& errorText);
    bool XremoveAllDeviceDrivers();
    int XgetNumProcessors() const;

    void XaddListener (XLuaDeviceDriverListener* listener);
    void XremoveListener (XLuaDeviceDriverListener* listener);

    void XLuaDeviceDriverDataUpdated (const XDSPGenericParameterID* parameterId, const juce::var& value, bool createProxy) override;
    void XLuaDeviceDriverDataGetState (const XDSPGenericParameterID* parameterId, juce::var& value) override;
    void XLuaDeviceDriverLogText (const juce::String& text) override;

private:
    XLuaDeviceDriverManager() = default;
    // The address as a number, first octet on top; 0 when it is no IPv4 text.
    static juce::uint32 xaddressKey (const juce::String& address);
    void xstopAndDelete (XLuaDeviceDriverProcessor* processor);
    template <typename Call>
    void xrelay (Call call);

    juce::CriticalSection lock;
    XUnique16BitID processorIds;
    std::map<juce::uint32, XLuaDeviceDriverProcessor*> addressIndex;
    std::map<int, XLuaDeviceDriverProcessor*> idIndex;
    juce::Array<XLuaDeviceDriverListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XLuaDeviceDriverManager)
};
