/*
 * Numbers incoming TCP connections, keeps them in a map by id, and passes their lines to the
 * registered listeners, sending back what those leave in a shared reply area. The created handler
 * must have accepted a connection before XgetConnection can find it, and the removed handler
 * undoes both the id and the map entry. One lock guards the id allocator, the map and the listener
 * list; message handling takes it just long enough to copy the list, so a slow command does not
 * hold up other connections.
 */
#include "protocols/dorvan/XDorvan3rdPartyControlService.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "net/XTCPProcessor.h"
#include "net/XThreadStop.h"
#include "protocols/dorvan/XDorvan3rdPartyControlCommandListener.h"
#include <cstring>

namespace
{
    const bool registeredDorvan3rdPartyControlService = XStartupObjects::XregisterMaker (XStartupObjects::Step::dorvan3rdPartyControlService, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XDorvan3rdPartyControlService>>();
    });

    constexpr int kThreadStopMs = 10000;
}

XDorvan3rdPartyControlService::XDorvan3rdPartyControlService()
    : juce::Thread ("Dorvan 3rd Party Control Service")
{
    juce::ignoreUnused (registeredDorvan3rdPartyControlService);
}

XDorvan3rdPartyControlService::~XDorvan3rdPartyControlService()
{
    // Stopped here because run() uses stopRequested, a member that is gone by the time the
    // juce::Thread base is destroyed.
    XThreadStop::XstopBounded (*this, kThreadStopMs);
}

XDorvan3rdPartyControlService* XDorvan3rdPartyControlService::getInstance()
{
    return XStartupObjects::XgetProcessObjects().XgetObject<XDorvan3rdPartyControlService> (
        XStartupObjects::Step::dorvan3rdPartyControlService);
}

void XDorvan3rdPartyControlService::XaddCommandListener (XDorvan3rdPartyControlCommandListener* listener)
{
    const juce::ScopedLock sl (lock);
    if (listener != nullptr)
        commandListeners.addIfNotAlreadyThere (listener);
}

void XDorvan3rdPartyControlService::XremoveCommandListener (XDorvan3rdPartyControlCommandListener* listener)
{
    const juce::ScopedLock sl (lock);
    // One removal is enough, since adding refuses duplicates. It does not wait for a command being
    // delivered from an earlier copy of the list, so a listener can still be called shortly after
    // this returns.
    commandListeners.removeFirstMatchingValue (listener);
}

juce::Array<XDorvan3rdPartyControlCommandListener*> XDorvan3rdPartyControlService::xlistenersCopy() const
{
    const juce::ScopedLock sl (lock);
    return commandListeners;
}

int XDorvan3rdPartyControlService::XgetNumConnections() const
{
    const juce::ScopedLock sl (lock);
    return connections.size();
}

XTCPProcessor* XDorvan3rdPartyControlService::XgetConnection (int connectionID) const
{
    const juce::ScopedLock sl (lock);
    return connections.contains (connectionID) ? connections[connectionID] : nullptr;
}

void XDorvan3rdPartyControlService::run()
{
    stopRequested = false;
    while (! threadShouldExit() && ! stopRequested.load())
        wait (XSLEEP_STEP_MS);
}

//==============================================================================
void XDorvan3rdPartyControlService::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int)
{
    const juce::ScopedLock sl (lock);

    // The map is keyed by id, so finding a processor that is already present means searching the
    // values.
    for (juce::HashMap<int, XTCPProcessor*>::Iterator it (connections); it.next();)
    {
        if (it.getValue() == processor)
        {
            XUtility::XwriteLog (1, "XDorvan3rdPartyControlService::XtcpConnectionCreatedHandler: duplicate TCP connection detected. ignore this new one!");
            return;
        }
    }

    // An id of 0 means that none was available; an id still in the map is refused too, as setting
    // it would replace a live connection.
    const int id = ids.XgetNextID (processor);
    if (id == 0 || connections.contains (id))
    {
        XUtility::XwriteLog (1, "XDorvan3rdPartyControlService::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
        return;
    }

    // The removed handler finds the map entry through this id, so it is set before the processor
    // is stored and announced.
    processor->XsetConnectionID (id);
    connections.set (id, processor);
    for (int i = commandListeners.size(); --i >= 0;)
        commandListeners.getUnchecked (i)->XcontrolConnectionOpened (id);
}

void XDorvan3rdPartyControlService::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int)
{
    // Held to the end, so the id released below cannot be given to a new connection while its old
    // entry is still in the map.
    const juce::ScopedLock sl (lock);

    const int id = processor != nullptr ? processor->XgetConnectionID() : -1;
    // A connection that never got an id has none to give back (-1 would
    // otherwise come back as id 65535).
    if (id > 0 && id <= 0xFFFF)
        ids.XreleaseID ((juce::uint16) id);

    if (! connections.contains (id))
    {
        XUtility::XwriteLog (1, "XDorvanService::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
        return;
    }

    // Told before the entry goes, so a listener can still look the connection up; the lock is
    // re-entrant, which lets it call XgetConnection from here.
    for (int i = commandListeners.size(); --i >= 0;)
        commandListeners.getUnchecked (i)->XcontrolConnectionClosed (id);
    connections.remove (id);
}

void XDorvan3rdPartyControlService::XtcpMessageHandler (int connectionID, juce::MemoryBlock& data, int length,
                                                        juce::MemoryBlock& reply, int& replyLength, bool&)
{
    // Local to the call, because several connections can be handled at once.
    juce::uint8 area[XREPLY_CAPACITY] {};
    juce::int32 areaLength = 0;

    const auto listeners = xlistenersCopy();
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XcontrolCommandReceived (connectionID, static_cast<const juce::uint8*> (data.getData()),
                                                             length, area, XREPLY_CAPACITY, areaLength);

    // Exactly 1024 bytes still pass; a claimed length of 1025 drops the whole reply rather than
    // cutting it.
    if (areaLength > XREPLY_CAPACITY)
    {
        XUtility::XwriteLog (1, "XDorvan3rdPartyControlService::XtcpMessageHandler: reply message larger than provided buffer");
        replyLength = 0;
        return;
    }

    areaLength = juce::jmax (0, areaLength);
    // The block only grows: a 12-byte reply in a 4096-byte block leaves its size alone, and
    // replyLength tells how many bytes count.
    if ((int) reply.getSize() < areaLength)
        reply.setSize ((size_t) areaLength, true);
    if (areaLength > 0)
        std::memcpy (reply.getData(), area, (size_t) areaLength);
    replyLength = areaLength;
}
