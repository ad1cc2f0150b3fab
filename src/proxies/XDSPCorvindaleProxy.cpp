/*
 * Moves one parameter's value between the program and a Corvindale device. Initialisation copies
 * the id and looks up the device record; a write or read job then needs both and stops with an
 * error line when either is missing. The request goes through the service that XgetService
 * returns, under sendLock. A read stores the reply as a value from the network and then ends the
 * write state, whose result decides whether a change message goes out.
 */
#include "proxies/XDSPCorvindaleProxy.h"
#include "core/app/XClock.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "protocols/generic/XCorvindaleService.h"
#include "proxies/XCorvindaleDeviceProxyManager.h"
#include "records/XDSPCorvindaleParameterID.h"
#include <atomic>

namespace
{
    const bool registeredDSPCorvindaleProxy = XObjectFactory::XregisterClass<XDSPCorvindaleProxy> (XClassKey::XDSPCorvindaleProxy);

    // Not owned here. Atomic, because one thread may replace it while a job on another thread
    // loads it; null selects the process-wide service.
    std::atomic<XCorvindaleService*> serviceForTestsDSPCorvindaleProxy { nullptr };

    void logErrorDSPCorvindaleProxy (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }
}

XDSPCorvindaleProxy::XDSPCorvindaleProxy()
{
    juce::ignoreUnused (registeredDSPCorvindaleProxy, unused);
}

XDSPCorvindaleProxy::~XDSPCorvindaleProxy() = default;

XCorvindaleService* XDSPCorvindaleProxy::XgetService()
{
    if (auto* service = serviceForTestsDSPCorvindaleProxy.load())
        return service;
    return XCorvindaleService::getInstance();
}

void XDSPCorvindaleProxy::xuseServiceForTests (XCorvindaleService* service)
{
    serviceForTestsDSPCorvindaleProxy = service;
}

const XDSPCorvindaleParameterID* XDSPCorvindaleProxy::xownId() const
{
    // Null both when no id is held and when the id is of another class, so callers need a single
    // test.
    return dynamic_cast<const XDSPCorvindaleParameterID*> (parameterId.get());
}

void XDSPCorvindaleProxy::XinitializeDSPProxyObject (const XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);
    const auto* corvindale = dynamic_cast<const XDSPCorvindaleParameterID*> (id);
    if (corvindale == nullptr)
    {
        logErrorDSPCorvindaleProxy ("XDSPCorvindaleProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
        return;
    }
    auto copy = std::make_unique<XDSPCorvindaleParameterID>();
    copy->XcopyFrom (corvindale);
    copy->XgetPackedID();
    parameterId = std::move (copy);
    // The result is ignored: the call just fills the cache early, and a record not found now is
    // looked up again by the next call.
    XobtainDeviceID();
}

XDeviceID* XDSPCorvindaleProxy::XobtainDeviceID()
{
    // Loaded once into a local, so a clear between the test and the return cannot turn the result
    // into null.
    if (auto* cached = deviceRecord.load())
        return cached;
    const auto* own = xownId();
    auto* manager = XCorvindaleDeviceProxyManager::XgetInstanceIfExists();
    if (own == nullptr || manager == nullptr)
        return nullptr;
    auto* found = manager->XgetDeviceIDByID ((juce::uint64) own->XgetDevicePhysicalID());
    deviceRecord = found;
    return found;
}

void XDSPCorvindaleProxy::XobtainDSPWriteCommandString (const juce::var&, juce::String& text)
{
    if (xownId() == nullptr || XobtainDeviceID() == nullptr)
        logErrorDSPCorvindaleProxy ("XDSPCorvindaleProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.");
    text = {};
}

void XDSPCorvindaleProxy::XobtainDSPReadCommandString (juce::String& text)
{
    if (xownId() == nullptr || XobtainDeviceID() == nullptr)
        logErrorDSPCorvindaleProxy ("XDSPCorvindaleProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID.");
    text = {};
}

bool XDSPCorvindaleProxy::xDSPWrite()
{
    return xrunWriteJob ([this] (const juce::var& pending)
    {
        const auto* own = xownId();
        auto* record = XobtainDeviceID();
        if (own == nullptr || record == nullptr)
        {
            logErrorDSPCorvindaleProxy ("XDSPCorvindaleProxy->xDSPWrite: Null device ID object or Null parameter ID.");
            return false;
        }
        const juce::ScopedLock sl (sendLock);
        auto* service = XgetService();
        // The cast to int drops a fraction: a pending 2.7 goes out as 2.
        if (service == nullptr || ! service->XsendDSPWriteRequest (record, own->XgetControlPath(), (int) pending))
        {
            logErrorDSPCorvindaleProxy ("XDSPCorvindaleProxy->xDSPWrite: Error sending Corvindale DSP write command");
            return false;
        }
        return true;
    });
}

bool XDSPCorvindaleProxy::xDSPRead()
{
    const auto* own = xownId();
    auto* record = XobtainDeviceID();
    if (own == nullptr || record == nullptr)
    {
        logErrorDSPCorvindaleProxy ("XDSPCorvindaleProxy->xDSPRead: Null device ID object or Null parameter ID.");
        return false;
    }
    // Declared outside the locked block, so the reply can be stored after sendLock is released.
    juce::String reply;
    {
        const juce::ScopedLock sl (sendLock);
        auto* service = XgetService();
        if (service == nullptr || ! service->XsendDSPRequest (record, own->XgetControlPath(), reply))
        {
            logErrorDSPCorvindaleProxy ("XDSPCorvindaleProxy->xDSPRead: Error sending Corvindale DSP read command");
            return false;
        }
    }
    XsetValueFromNetwork (reply);
    XsetOnlineFlag (true);
    XsetValueReceived();
    // Comes after the reply is stored, so a listener that reacts to the change message finds the
    // new value.
    if (XfinishWrite())
        sendChangeMessage();
    return true;
}
