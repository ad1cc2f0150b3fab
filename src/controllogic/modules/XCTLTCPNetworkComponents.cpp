/*
 * Connects control-logic blocks to TCP: one runs a server and talks to the controllers that
 * connect to it, the other is a client of one stored address. Incoming data reaches a handler,
 * which passes it to xreceive, and the processing step picks it up through xtakeReceived; outgoing
 * data is read from an input with xreadTx and sent within the step. Initializing starts with a
 * full release, so it can be repeated. The server's handlers and the step share the client table,
 * which is guarded by xqueueLock.
 */
#include "controllogic/modules/XCTLTCPNetworkComponents.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "net/XTCPControllerClient.h"
#include "net/XTCPProcessor.h"
#include "net/XTCPServer.h"
#include "net/XThreadStop.h"

namespace
{
    // Registration happens during static initialization. Because of the short circuit, the second
    // class is registered only if the first call returned true.
    const bool registeredCTLTCPNetworkComponents = XObjectFactory::XregisterClass<XCTLBTCPIN_CComponent> (XClassKey::XCTLBTCPIN_CComponent)
                            && XObjectFactory::XregisterClass<XCTLBTCPOUTCComponent> (XClassKey::XCTLBTCPOUTCComponent);
    using V = XCTLRuntimeValues;

    bool isController (XTCPProcessor* processor)
    {
        // The cast yields null for a null pointer as well as for another kind of processor, so
        // both count as not a controller.
        return dynamic_cast<XTCPControllerProcessor*> (processor) != nullptr;
    }
}

// --- BTCPIN ------------------------------------------------------------------------------------------

XCTLBTCPIN_CComponent::XCTLBTCPIN_CComponent() : XCTLNetworkModuleComponent ("XCTLBTCPIN_CComponent") {}

XCTLBTCPIN_CComponent::~XCTLBTCPIN_CComponent()
{
    // Has to happen here, while the members still exist; once the base destructor runs, a virtual
    // call would no longer reach this class.
    XreleaseProcessControl();
}

// 0 is a valid result (setting 3), so -1 marks an unknown setting. Callers test for 0 or more and
// otherwise keep the timeout they have.
int XCTLBTCPIN_CComponent::XtimeoutOf (int setting)
{
    switch (setting)
    {
        case 0: return 10000;
        case 1: return 60000;
        case 2: return 300000;
        case 3: return 0;
        default: return -1;
    }
}

void XCTLBTCPIN_CComponent::XinitializeProcessControl()
{
    // Must precede the reads below, since it resets the port and the send-to-all flag as well as
    // ending a server that is still running.
    XreleaseProcessControl();
    xtxKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xrxKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xserverPort = xstoredPort (2);
    xsendToAll = xstoredPort (3) == 0;
    if (const int timeout = XtimeoutOf (xstoredPort (4)); timeout >= 0)
        xtimeout = timeout;
    if (xserverPort > 0)
    {
        bool listening = false;
        auto server = std::make_unique<XTCPServer> (xserverPort, XTCPServer::XPROCESSOR_CONTROLLER, listening, xbindAddress);
        // The local pointer deletes the failed server on return, and xserver stays null, which the
        // other methods test for. The step is not requested in this case.
        if (! listening)
        {
            XUtility::XwriteLogString (1, "XCTLBTCPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                                              + juce::String (xserverPort));
            return;
        }
        // The idle limit and the listener are set before the thread starts, so the thread finds
        // both in place from its first connection on.
        server->XsetIdleLimit (xtimeout.load());
        server->XaddServerListener (this);
        xserver = std::move (server);
        xserver->startThread();
    }
    xsetProcessRequired (true);
}

void XCTLBTCPIN_CComponent::XreleaseProcessControl()
{
    xtxKey = xrxKey = {};
    xlastTx.reset();
    xlastRx.reset();
    xserverPort = XINITIAL_PORT;
    xsendToAll = false;
    xlastClient = -1;
    // The server is stopped without holding xqueueLock: the connection handlers take that lock,
    // and waiting for them while holding it could deadlock.
    if (xserver != nullptr)
    {
        // Deleting the stopped server waits for handler calls in progress, so
        // nothing reaches the block after this.
        if (xserver->XisListening())
            xserver->XstopServer();
        XThreadStop::XstopBounded (*xserver, XSTOP_TIMEOUT_MS);
        xserver.reset();
    }
    {
        // Emptied only once the server is gone, because its handlers could otherwise still add or
        // look up clients.
        const juce::ScopedLock lock (xqueueLock);
        xclients.clear();
        xclientIds.XclearAll();
    }
    // Comes after the server's end for the same reason: until then the message handler can still
    // call xreceive.
    xclearQueue();
}

bool XCTLBTCPIN_CComponent::XisProcessRequired (const FlagTable& updated)
{
    // A step is needed when received data is waiting or when the first input was updated. The
    // input count and the table size are checked before the flag is read.
    return ! xisQueueEmpty() || (XgetNumberOfInputs() > 0 && juce::isPositiveAndBelow (XgetInputBuffer (0), updated.size()) && updated[XgetInputBuffer (0)] != 0);
}

void XCTLBTCPIN_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    // xreadTx stands first in the condition, so it runs even when there is no server; only the
    // sending depends on the other two tests.
    if (xreadTx (step, 0, xtxKey, xlastTx) && ! xlastTx.isEmpty() && xserver != nullptr)
    {
        if (xsendToAll.load())
        {
            xserver->XsendMessageToAllConnections (xlastTx.getData(), (int) xlastTx.getSize());
        }
        else
        {
            // Copied once, so the lookup and the send use the same id even if a message from
            // another client arrives in between.
            const int client = xlastClient.load();
            bool known = false;
            {
                // The last client may have disconnected since its message, and -1 means none has
                // sent anything since the release. The lock covers only the lookup and is free
                // again before the send.
                const juce::ScopedLock lock (xqueueLock);
                known = client != -1 && xclients.contains (client);
            }
            // The server finds the connection by its id under its own lock.
            if (known)
                xserver->XsendMessageToConnection (client, xlastTx.getData(), (int) xlastTx.getSize());
        }
    }
    xtakeReceived (step, 0, xrxKey, xlastRx);
    xendStep();
}

void XCTLBTCPIN_CComponent::XsetControlParameterValue (juce::uint8 channel, juce::uint8, juce::uint8 parameterId,
                                                       const juce::String& value)
{
    // Only module-wide writes are taken. Of the parameters, 3 and 4 take effect while running; the
    // port is read only during initialization.
    if (channel != V::XMODULE_CHANNEL)
        return;
    const juce::ScopedLock lock (xmoduleLock);
    if (parameterId == 3)
    {
        xsendToAll = value == "0";
    }
    else if (parameterId == 4)
    {
        // The text "1" gives 60000, while "7" gives -1 and changes nothing. A running server gets
        // the new limit at once.
        if (const int timeout = XtimeoutOf (V::XreadInt (value)); timeout >= 0)
        {
            xtimeout = timeout;
            if (xserver != nullptr)
                xserver->XsetIdleLimit (timeout);
        }
    }
    xsetProcessRequired (true);
}

void XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int)
{
    if (! isController (processor))
    {
        XUtility::XwriteLog (1, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: Invalid Protocol");
        return;
    }
    // Held from the duplicate search to the insertion, so two connections arriving together cannot
    // both pass the checks with the same id.
    const juce::ScopedLock lock (xqueueLock);
    for (juce::HashMap<int, XTCPProcessor*>::Iterator i (xclients); i.next();)
        if (i.getValue() == processor)
        {
            XUtility::XwriteLog (1, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: duplicate TCP connection detected. "
                                    "ignore this new one!");
            return;
        }
    const int id = xclientIds.XgetNextID (processor);
    // An id of 0 means none was obtained. The second test keeps an entry already in the table from
    // being overwritten.
    if (id == 0 || xclients.contains (id))
    {
        XUtility::XwriteLog (1, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. "
                                "ignore this connection");
        return;
    }
    // The processor carries its id from here on; the removal handler reads it back to find the
    // table entry.
    processor->XsetConnectionID (id);
    xclients.set (id, processor);
}

void XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int)
{
    if (! isController (processor))
    {
        XUtility::XwriteLog (1, "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Invalid Protocol");
        return;
    }
    const int id = processor->XgetConnectionID();
    const juce::ScopedLock lock (xqueueLock);
    // Only the connection that holds the id gives it back.
    if (id <= 0 || ! xclients.contains (id) || xclients[id] != processor)
    {
        XUtility::XwriteLog (1, "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Cannot location connection to remote. "
                                "Ignore!");
        return;
    }
    // The id returns to the pool and the entry goes under one lock, so a new connection cannot be
    // given the id while the old entry still exists.
    xclientIds.XreleaseID ((juce::uint16) id);
    xclients.remove (id);
}

void XCTLBTCPIN_CComponent::XtcpMessageHandler (int connectionId, juce::MemoryBlock& data, int length, juce::MemoryBlock&,
                                                int& replyLength, bool& handled)
{
    // The length is held within the block: 500 announced with 200 bytes present passes on 200, and
    // a negative length passes on none.
    xreceive (data.getData(), juce::jlimit (0, (int) data.getSize(), length));
    // Makes this connection the target of the next send when the block does not send to all.
    xlastClient = connectionId;
    // No reply is produced here; outgoing data leaves only through the processing step.
    replyLength = 0;
    handled = false;
}

int XCTLBTCPIN_CComponent::XgetClientID (const XTCPProcessor* processor) const
{
    const juce::ScopedLock lock (xqueueLock);
    for (juce::HashMap<int, XTCPProcessor*>::Iterator i (xclients); i.next();)
        if (i.getValue() == processor)
            return i.getKey();
    // 0 can stand for "not found" because the created handler never stores a client under that id.
    return 0;
}

int XCTLBTCPIN_CComponent::XgetNumClients() const
{
    const juce::ScopedLock lock (xqueueLock);
    return xclients.size();
}

// --- BTCPOUT -----------------------------------------------------------------------------------------

XCTLBTCPOUTCComponent::XCTLBTCPOUTCComponent() : XCTLNetworkModuleComponent ("XCTLBTCPOUTCComponent") {}

XCTLBTCPOUTCComponent::~XCTLBTCPOUTCComponent()
{
    XreleaseProcessControl();
}

void XCTLBTCPOUTCComponent::XinitializeProcessControl()
{
    // The address and port are reset by this call, so the stored ones have to be read after it.
    XreleaseProcessControl();
    xtxKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xrxKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xconnectingKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 2);
    xconnectedKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 3);
    xremoteAddress = xstoredText (4);
    xremotePort = xstoredPort (5);
    xkeepConnected = xstoredPort (6) == 1;
    // Without a usable address and port no client is made. The keys are already set, so a step
    // that runs anyway still handles its state outputs.
    if (xremoteAddress.isEmpty() || xremotePort <= 0)
    {
        XUtility::XwriteLogString (1, "XCTLBTCPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. "
                                      "Port : " + juce::String (xremotePort));
        return;
    }
    xclient = std::make_unique<XTCPControllerClient>();
    xclient->XsetIdleTimeout (XIDLE_LIMIT_MS);
    // Added before the client starts, so that no message can arrive without a listener.
    xclient->XaddListener (this);
    xclient->XstartClient();
    xsetProcessRequired (true);
}

void XCTLBTCPOUTCComponent::XreleaseProcessControl()
{
    xtxKey = xrxKey = xconnectingKey = xconnectedKey = {};
    xlastTx.reset();
    xlastRx.reset();
    xconnecting = xconnected = false;
    xremoteAddress = {};
    xremotePort = 1024;
    if (xclient != nullptr)
    {
        // The stop ends every connection thread and waits for requests in progress.
        xclient->XstopClient();
        xclient->XremoveListener (this);
        xclient.reset();
    }
    // Last, because the listener can call xreceive until the client has stopped.
    xclearQueue();
}

void XCTLBTCPOUTCComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    xtakeReceived (step, 0, xrxKey, xlastRx);
    bool attempted = false;
    // xreadTx runs even without a client. If nothing is sent, attempted keeps its false and output
    // 1 returns to false.
    if (xreadTx (step, 0, xtxKey, xlastTx) && xclient != nullptr)
    {
        auto* connection = xclient->xgetConnection (xremoteAddress, xremotePort, ! xkeepConnected, true, &attempted);
        if (connection != nullptr)
        {
            connection->XsendMessage (xlastTx.getData(), (int) xlastTx.getSize());
            // A connection obtained above has to be given back after the send; a null one skips
            // this.
            xclient->xreleaseConnection (connection);
        }
        else
        {
            XUtility::XwriteLog (1, "XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!");
        }
    }
    // The key is empty after a release, so no state is written or reported before the block is
    // initialized again.
    if (! xconnectingKey.isEmpty())
    {
        xwriteState (step, 1, attempted, xconnecting, xconnectingKey);
        // Asked after the send, so a connection opened in this step already shows, and with the
        // same address, port and flag as used for sending.
        const bool connected = xclient != nullptr && xclient->XisConnected (xremoteAddress, xremotePort, ! xkeepConnected);
        xwriteState (step, 2, connected, xconnected, xconnectedKey);
    }
    xendStep();
    XUtility::XwriteLogString (1, "Processing TCP Output (DYNAMIC_ID " + juce::String (XgetDynamicID()) + ")");
}

void XCTLBTCPOUTCComponent::xwriteState (V::XStep& step, int outputIndex, bool state, bool& last, const juce::String& key)
{
    // Only changes go out: false to true writes true and reports "1", and a repeat does nothing.
    // Both kept states are false after a release, so an initial false is not written.
    if (state == last)
        return;
    last = state;
    step.Xemit (V::XStep::XoutputBuffer (*this, outputIndex), state, key, V::XlogicText (state));
}

void XCTLBTCPOUTCComponent::XgenericMessageHandler (int status, const juce::String&, int, const juce::uint8* data, int length)
{
    // Only status 0 brings data; anything else is dropped and leaves the received data as it was.
    if (status != 0)
        return;
    xreceive (data, length);
}
