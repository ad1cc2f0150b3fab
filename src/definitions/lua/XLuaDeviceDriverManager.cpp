/*
 * Starts, finds and ends Lua driver processors by device address, and passes their notifications
 * on. Registration enters a processor in the address map and the id map, makes the registry its
 * listener and starts its thread; removal takes it out of the maps, then stops and deletes it. The
 * maps hold plain pointers that the registry owns, so both must change together under the lock. A
 * notification comes in through the listener methods and goes out through xrelay.
 */
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "core/util/XUtility.h"

namespace
{
    // Returned by reference so that getInstance and XdeleteInstance write the same pointer.
    XLuaDeviceDriverManager*& instance()
    {
        static XLuaDeviceDriverManager* manager = nullptr;
        return manager;
    }
}

XLuaDeviceDriverManager* XLuaDeviceDriverManager::getInstance()
{
    auto& manager = instance();
    if (manager == nullptr)
        manager = new XLuaDeviceDriverManager();
    return manager;
}

XLuaDeviceDriverManager* XLuaDeviceDriverManager::XgetInstanceIfExists()
{
    return instance();
}

void XLuaDeviceDriverManager::XdeleteInstance()
{
    auto& manager = instance();
    if (manager == nullptr)
        return;
    // Processors go while the pointer is still set; the destructor then finds the maps empty.
    manager->XremoveAllDeviceDrivers();
    delete manager;
    manager = nullptr;
}

XLuaDeviceDriverManager::~XLuaDeviceDriverManager()
{
    const juce::ScopedLock sl (lock);
    XremoveAllDeviceDrivers();
}

juce::uint32 XLuaDeviceDriverManager::xaddressKey (const juce::String& address)
{
    juce::uint8 bytes[4] {};
    if (! XUtility::XparseIPAddress (address, bytes))
        return 0;
    return ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16) | ((juce::uint32) bytes[2] << 8) | bytes[3];
}

bool XLuaDeviceDriverManager::XregisterDeviceDriver (const juce::String& address, XLuaDeviceDriverDefinition* driver,
                                                     XDeviceGenericParameterID* deviceParamValues, juce::String& errorText)
{
    const juce::ScopedLock sl (lock);
    const auto key = xaddressKey (address);
    // Key 0 stands for an unreadable address and is refused here, so it never enters the map.
    if (key == 0 || addressIndex.count (key) != 0)
    {
        errorText = "Device Driver already registered for IP address : " + address;
        return false;
    }

    auto processor = std::make_unique<XLuaDeviceDriverProcessor> (address, driver, deviceParamValues);
    processor->XaddListener (this);
    const int id = processorIds.XgetNextID (processor.get());
    processor->XsetProcessorID (id);
    // From here the registry owns the processor, until xstopAndDelete. The thread starts last,
    // when the id is set and both maps know it.
    auto* raw = processor.release();
    addressIndex[key] = raw;
    idIndex[id] = raw;
    raw->startThread();
    return true;
}

XLuaDeviceDriverProcessor* XLuaDeviceDriverManager::XgetDeviceDriverProcessor (const juce::String& address) const
{
    const juce::ScopedLock sl (lock);
    const auto it = addressIndex.find (xaddressKey (address));
    return it != addressIndex.end() && it->first != 0 ? it->second : nullptr;
}

int XLuaDeviceDriverManager::XgetNumProcessors() const
{
    const juce::ScopedLock sl (lock);
    return (int) addressIndex.size();
}

void XLuaDeviceDriverManager::xstopAndDelete (XLuaDeviceDriverProcessor* processor)
{
    // The thread must have ended before the object goes, and the id is read from the processor, so
    // it is released before the delete.
    processor->XstopProcessor();
    processor->stopThread (kProcessorStopTimeoutMs);
    processor->XremoveListener (this);
    processorIds.XreleaseID ((juce::uint16) processor->XgetProcessorID());
    delete processor;
}

bool XLuaDeviceDriverManager::XremoveDeviceDriver (const juce::String& address, juce::String& errorText)
{
    const juce::ScopedLock sl (lock);
    const auto key = xaddressKey (address);
    const auto it = key != 0 ? addressIndex.find (key) : addressIndex.end();
    if (it == addressIndex.end())
    {
        errorText = "Cannot find Lua processor for IP address : " + address;
        return false;
    }
    auto* processor = it->second;
    addressIndex.erase (it);
    // The id comes from the processor, so this entry must go before the processor is deleted.
    idIndex.erase (processor->XgetProcessorID());
    xstopAndDelete (processor);
    return true;
}

bool XLuaDeviceDriverManager::XremoveAllDeviceDrivers()
{
    const juce::ScopedLock sl (lock);
    // The maps keep dangling pointers until they are cleared below; the lock hides them from
    // look-ups meanwhile.
    for (auto& [key, processor] : addressIndex)
        xstopAndDelete (processor);
    addressIndex.clear();
    idIndex.clear();
    return true;
}

void XLuaDeviceDriverManager::XaddListener (XLuaDeviceDriverListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XLuaDeviceDriverManager::XremoveListener (XLuaDeviceDriverListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

template <typename Call>
void XLuaDeviceDriverManager::xrelay (Call call)
{
    // Last registered first; a listener removed during the relay is skipped.
    for (int i = listeners.size(); --i >= 0;)
    {
        // A call may shrink the list: with three listeners, if the one at 2 removes two, the next
        // index 1 is cut to 0.
        i = juce::jmin (i, listeners.size() - 1);
        if (i < 0)
            break;
        call (*listeners.getUnchecked (i));
    }
}

void XLuaDeviceDriverManager::XLuaDeviceDriverDataUpdated (const XDSPGenericParameterID* parameterId, const juce::var& value,
                                                           bool createProxy)
{
    xrelay ([&] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverDataUpdated (parameterId, value, createProxy); });
}

void XLuaDeviceDriverManager::XLuaDeviceDriverDataGetState (const XDSPGenericParameterID* parameterId, juce::var& value)
{
    xrelay ([&] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverDataGetState (parameterId, value); });
}

void XLuaDeviceDriverManager::XLuaDeviceDriverLogText (const juce::String& text)
{
    xrelay ([&] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverLogText (text); });
}
