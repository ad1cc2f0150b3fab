/*
 * Carries a parameter's value to a device whose protocol is described by data: the protocol id
 * selects a message definition, a Lua driver or neither. Initialisation finds the messages for
 * write and read and prepares ids and slots for the write message's proxy fields, whose values
 * come from other proxies. A write job waits, takes the pending value, refreshes the slots and
 * hands everything to the generic service; a read job sends the slots as they stand. slotLock
 * guards the slot values and sendLock the exchange with the device; the methods here never hold
 * both at once.
 */
#include "proxies/XDSPGenericProxy.h"
#include "core/app/XClock.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/lua/XLuaDeviceDriverManager.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericMessageDescription.h"
#include "protocols/generic/XGenericMessageField.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include "proxies/XDSPProxyManager.h"

namespace
{
    const bool registeredDSPGenericProxy = XObjectFactory::XregisterClass<XDSPGenericProxy> (XClassKey::XDSPGenericProxy);

    void logErrorDSPGenericProxy (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }

    // Both ends of the range count as protocol ids.
    bool isProtocolId (int id)
    {
        return id >= XDSPGenericParameterID::XFIRST_PROTOCOL_ID && id <= XDSPGenericParameterID::XLAST_PROTOCOL_ID;
    }

    bool isLuaDriverId (int id)
    {
        return id >= XDSPGenericParameterID::XFIRST_LUA_DRIVER_ID && id <= XDSPGenericParameterID::XLAST_LUA_DRIVER_ID;
    }
}

XDSPGenericProxy::XDSPGenericProxy()
{
    juce::ignoreUnused (registeredDSPGenericProxy);
}

XDSPGenericProxy::~XDSPGenericProxy() = default;

const XDSPGenericParameterID* XDSPGenericProxy::xownId() const
{
    return dynamic_cast<const XDSPGenericParameterID*> (parameterId.get());
}

juce::var XDSPGenericProxy::XgetProxyValue (int index) const
{
    const juce::ScopedLock sl (slotLock);
    // OwnedArray's operator[] gives null for an index outside the array, negative ones included,
    // so a wrong index ends in a void var. The value is copied while the lock is held.
    const auto* slot = proxyValues[index];
    return slot != nullptr ? *slot : juce::var();
}

// --- initialisation ---------------------------------------------------------------------------------

void XDSPGenericProxy::XinitializeDSPProxyObject (const XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);
    const auto* generic = dynamic_cast<const XDSPGenericParameterID*> (id);
    if (generic == nullptr)
    {
        logErrorDSPGenericProxy ("XDSPGenericProxy->XinitializeDSPProxyObject: Invalid DSP Generic Parameter.");
        return;
    }

    auto copy = std::make_unique<XDSPGenericParameterID>();
    copy->XcopyFrom (generic);
    copy->XgetPackedID();
    parameterId = std::move (copy);
    const auto* own = xownId();
    protocolId = own->XgetProtocolID();

    auto clearProtocol = [this]
    {
        protocolDefinition = nullptr;
        protocolDescription = nullptr;
        const juce::ScopedLock sl (slotLock);
        proxyParameterIds.clear();
        proxyValues.clear();
    };

    auto* libraries = XDefinitionLibraryManager::getInstance();
    // Stays null when there is no library manager, when the id is outside the protocol range or
    // when the definition is of another class; the first branch below is then skipped.
    const auto* definition = libraries != nullptr && isProtocolId (protocolId)
                                 ? dynamic_cast<const XGenericProtocolDefinition*> (libraries->XgetDefinition (protocolId))
                                 : nullptr;
    if (definition != nullptr)
    {
        protocolDefinition = definition;
        // Points into the definition, so it is valid no longer than the definition itself.
        protocolDescription = &definition->XgetProtocolDescription();
        // An id of 0 or less keeps the message held before.
        auto take = [this] (int messageId, const XGenericMessageDescription*& message)
        {
            if (messageId > 0)
                message = protocolDescription->XgetMessage (messageId);
        };
        take (own->XgetWriteMessageID(), writeMessage);
        take (own->XgetWriteReplyMessageID(), writeReplyMessage);
        take (own->XgetReadMessageID(), readMessage);
        take (own->XgetReadReplyMessageID(), readReplyMessage);
        // xbuildProxyFields dereferences writeMessage without a test of its own, so this condition
        // must stay in front of it.
        if (writeMessage != nullptr && ! writeMessage->XgetProxyFields().isEmpty())
            xbuildProxyFields();
    }
    else if (isLuaDriverId (protocolId))
    {
        clearProtocol();
        luaDriverDefinition = libraries != nullptr ? libraries->XgetLuaDeviceDriverDefinition (protocolId) : nullptr;
    }
    else
    {
        clearProtocol();
        writeMessage = writeReplyMessage = readMessage = readReplyMessage = nullptr;
    }
    XsetValueReceived();
}

// Builds one parameter id and one void slot for each proxy field of the write message, at the same
// index in both arrays: three proxy fields give three ids and three slots. Needs a write message
// and a generic parameter id in place.
void XDSPGenericProxy::xbuildProxyFields()
{
    juce::OwnedArray<XDSPGenericParameterID> ids;
    juce::OwnedArray<juce::var> slots;
    for (const auto* field : writeMessage->XgetProxyFields())
    {
        auto* copy = ids.add (new XDSPGenericParameterID());
        // Starts from this proxy's own id; the hardcoded entries of the field then set their keys
        // on the copy, so keys without an entry keep the values of the own id.
        copy->XcopyFrom (xownId());
        if (const auto* fieldProxy = field->XgetFieldProxy())
            for (int entry = 0; entry < fieldProxy->XgetHardcodedCount(); ++entry)
                XGenericMessage::XsetKeyFromFieldBytes (copy, fieldProxy->XgetHardcodedKeyNumber (entry),
                                                        fieldProxy->XgetHardcodedDataType (entry),
                                                        fieldProxy->XgetHardcodedBytes (entry),
                                                        fieldProxy->XgetHardcodedWidth (entry));
        copy->XgetPackedID();
        slots.add (new juce::var());
    }
    // The new arrays are complete before the lock is taken, so it covers just the two swaps. It is
    // declared last and therefore released first; the old ids and slots, now in the locals, are
    // deleted after that.
    const juce::ScopedLock sl (slotLock);
    proxyParameterIds.swapWith (ids);
    proxyValues.swapWith (slots);
}

// Copies into each slot the present value of the proxy that the DSP proxy manager gives for the id
// at the same index. Where no proxy is obtained, the slot keeps its earlier value, void if it was
// never filled, and the loop goes on with the next one.
void XDSPGenericProxy::xfillProxyValues()
{
    for (int i = 0; i < proxyParameterIds.size(); ++i)
    {
        if (i >= proxyValues.size())
            break;
        auto* id = proxyParameterIds.getUnchecked (i);
        auto* other = XDSPProxyManager::getInstance().XobtainDSPProxy (id->XgetDevicePhysicalID(), id);
        if (other == nullptr)
        {
            logErrorDSPGenericProxy ("Cannot obtain dynamic DSP Proxy for the following proxy object");
            continue;
        }
        const auto current = other->XcopyValue();   // the other proxy's lock, alone
        const juce::ScopedLock sl (slotLock);
        *proxyValues.getUnchecked (i) = current;
    }
}

// Gives the caller a snapshot, so a message can be sent from it without holding slotLock during
// the network exchange.
std::vector<juce::var> XDSPGenericProxy::xcopySlots() const
{
    const juce::ScopedLock sl (slotLock);
    std::vector<juce::var> copy;
    for (auto* slot : proxyValues)
        copy.push_back (*slot);
    return copy;
}

// Takes the value and ends the write without sending anything. The result of XfinishWrite is
// ignored, so no change message goes out from here.
void XDSPGenericProxy::xdropPendingValue()
{
    juce::var dropped;
    XtakePendingValue (dropped);
    XfinishWrite();
}

// --- jobs ---------------------------------------------------------------------------------------------

bool XDSPGenericProxy::xDSPWrite()
{
    // The pending value is taken after this wait, so what is sent is the value pending when the
    // wait ends.
    xwaitWriteSpacing();
    const auto* own = xownId();
    if (own == nullptr)
    {
        logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPWrite: Null parameter ID.");
        return false;
    }
    if (isProtocolId (protocolId))
    {
        // Nothing can carry the value: it is dropped, so that the proxy takes device values again.
        if (protocolDescription == nullptr)
        {
            logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPWrite: Invalid protocol.");
            xdropPendingValue();
            return false;
        }
        // A protocol without a write message counts as a finished job and returns true, unlike the
        // missing protocol above, which returns false.
        if (writeMessage == nullptr)
        {
            logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPWrite: No write message. Value dropped.");
            xdropPendingValue();
            return true;
        }
    }

    juce::var pending;
    // With no value pending there is nothing to send, and the job counts as done.
    if (! XtakePendingValue (pending))
        return true;

    // Nothing is sent from here for an id outside the protocol range: the value has been taken and
    // the write is ended. The warning appears if a driver processor exists for the device's
    // address.
    if (! isProtocolId (protocolId))
    {
        if (isLuaDriverId (protocolId))
        {
            auto* drivers = XLuaDeviceDriverManager::XgetInstanceIfExists();
            if (drivers != nullptr && drivers->XgetDeviceDriverProcessor (own->XgetIPAddress()) != nullptr)
                XUtility::XwriteLogString (XUtility::XLOG_WARNING, "XDSPGenericProxy->xDSPWrite: No Lua driver took the value of " + own->XgetIPAddress());
        }
        XfinishWrite();
        return true;
    }

    xfillProxyValues();
    {
        // The values array holds pointers into this vector, so slots must outlive the send and
        // must not change size after the loop.
        const auto slots = xcopySlots();
        juce::Array<const juce::var*> values;
        for (auto& slot : slots)
            values.add (&slot);
        const juce::ScopedLock sl (sendLock);
        auto* service = XDSPProxyManager::XgetGenericService();
        // TCP passes the write reply message along as well; the UDP call has no place for one.
        // Another transport sends nothing, ends the write and skips the wait after it.
        switch (protocolDescription->XgetTransport())
        {
            case XGenericProtocolDescription::X_TRANSPORT_TCP:
                if (service == nullptr || ! service->XsendDSPTCPCommand (protocolDescription, writeMessage, writeReplyMessage, own, &values, pending))
                {
                    logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPWrite: Error sending Generic DSP TCP write command");
                    return false;
                }
                break;
            case XGenericProtocolDescription::X_TRANSPORT_UDP:
                if (service == nullptr || ! service->XsendDSPUDPCommand (protocolDescription, writeMessage, own, &values, pending))
                {
                    logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPWrite: Error sending Generic DSP UDP write command");
                    return false;
                }
                break;
            default:
                XfinishWrite();
                return true;
        }
    }

    // sendLock has been released by the end of the block above, so a read can use the device
    // during this wait.
    XClock::XsleepMs (XAFTER_WRITE_WAIT_MS);
    if (XfinishWrite())
        sendChangeMessage();
    return true;
}

bool XDSPGenericProxy::xDSPRead()
{
    if (isLuaDriverId (protocolId))
    {
        logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPRead: Does not support DSP read for Lua Driver parameters");
        return false;
    }
    // A parameter without a read message cannot be asked for; the job returns true before the id
    // and the protocol are checked.
    if (readMessage == nullptr)
        return true;
    const auto* own = xownId();
    if (own == nullptr)
    {
        logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPRead: Null parameter ID.");
        return false;
    }
    if (protocolDescription == nullptr)
    {
        logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPRead: Invalid protocol.");
        return false;
    }

    // The read message is given the value held now and the slots as last filled; unlike a write, a
    // read does not ask the other proxies again.
    const auto current = XcopyValue();
    const auto slots = xcopySlots();
    juce::Array<const juce::var*> values;
    for (auto& slot : slots)
        values.add (&slot);
    const juce::ScopedLock sl (sendLock);
    auto* service = XDSPProxyManager::XgetGenericService();
    switch (protocolDescription->XgetTransport())
    {
        case XGenericProtocolDescription::X_TRANSPORT_TCP:
            if (service == nullptr || ! service->XsendDSPTCPCommand (protocolDescription, readMessage, readReplyMessage, own, &values, current))
            {
                logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPRead: Error sending Generic DSP TCP read command");
                return false;
            }
            // True means that the service reported success; this method does not store a value
            // itself.
            return true;
        case XGenericProtocolDescription::X_TRANSPORT_UDP:
            if (service == nullptr || ! service->XsendDSPUDPCommand (protocolDescription, readMessage, own, &values, current))
            {
                logErrorDSPGenericProxy ("XDSPGenericProxy->xDSPRead: Error sending Generic DSP UDP read command");
                return false;
            }
            return true;
        default:
            return true;
    }
}
