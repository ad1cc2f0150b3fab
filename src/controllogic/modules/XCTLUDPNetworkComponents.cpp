/*
 * Moves data between control logic steps and UDP sockets. On the receiving side a server thread
 * calls XudpMessageHandler, which only queues the datagram, and a later step takes it from the
 * queue to the Rx output. On the sending side the step reads an updated Tx value and hands it to
 * the client or server at once. Initialisation has to come first, because it reads the stored
 * parameters, builds the report keys and opens the transport that the steps rely on. Release
 * closes the transport before it empties the queue, so no late datagram is left behind for the
 * next initialisation.
 */
#include "controllogic/modules/XCTLUDPNetworkComponents.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "net/XThreadStop.h"
#include "net/XUDPClient.h"
#include "net/XUDPControllerServer.h"

namespace
{
    // Initialised for its side effect, the registration of the three classes. The && chain stops
    // at the first result that is false, and the classes after it are then not registered.
    const bool registeredCTLUDPNetworkComponents = XObjectFactory::XregisterClass<XCTLBUDPIN_CComponent> (XClassKey::XCTLBUDPIN_CComponent)
                            && XObjectFactory::XregisterClass<XCTLBUDPOUTCComponent> (XClassKey::XCTLBUDPOUTCComponent)
                            && XObjectFactory::XregisterClass<XCTLBUDPIO_CComponent> (XClassKey::XCTLBUDPIO_CComponent);
    using V = XCTLRuntimeValues;

    // A bound server with the block registered and its thread started, or
    // null after the level-1 line.
    std::unique_ptr<XUDPControllerServer> openServer (int port, const juce::String& bindAddress, XServerListener* owner,
                                                      const char* className)
    {
        // The constructor reports the outcome of the bind through this reference argument, so it
        // has to be tested before the server is used.
        bool bound = false;
        auto server = std::make_unique<XUDPControllerServer> (port, bound, bindAddress);
        if (! bound)
        {
            XUtility::XwriteLogString (1, juce::String (className)
                                              + "::XinitializeProcessControl: Error setting up UDP Server Port : "
                                              + juce::String (port));
            // The thread has not been started at this point, so the local server can simply be
            // destroyed without the stop sequence of closeServer.
            return nullptr;
        }
        // The block is registered before the thread starts, so the listener list is not changed
        // under a running thread and the first datagram already finds its receiver.
        server->XaddServerListener (owner);
        server->startThread();
        return server;
    }

    void closeServer (std::unique_ptr<XUDPControllerServer>& server)
    {
        // Null is normal here: initialisation releases first, the port may be 0, or the bind may
        // have failed. This makes a repeated release harmless.
        if (server == nullptr)
            return;
        // The order matters: the server is told to stop, its thread then gets up to 120000 ms (two
        // minutes) to end, and only then is the object deleted.
        server->XstopServer();
        XThreadStop::XstopBounded (*server, XCTLBUDPIN_CComponent::XSTOP_TIMEOUT_MS);
        server.reset();
    }
}

// --- BUDPIN ------------------------------------------------------------------------------------------

XCTLBUDPIN_CComponent::XCTLBUDPIN_CComponent() : XCTLNetworkModuleComponent ("XCTLBUDPIN_CComponent") {}

XCTLBUDPIN_CComponent::~XCTLBUDPIN_CComponent()
{
    // The server holds a plain pointer to this block as its listener, so it must be gone before
    // the members are destroyed.
    XreleaseProcessControl();
}

void XCTLBUDPIN_CComponent::XinitializeProcessControl()
{
    // Release puts the fields back to their initial values, so the stored parameters can only be
    // read after it.
    XreleaseProcessControl();
    xrxKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xserverPort = xstoredPort (1);
    // A failed bind leaves without asking for a step, but xserverPort keeps the configured number,
    // so XgetServerPort still tells which port was tried.
    if (xserverPort > 0)
    {
        xserver = openServer (xserverPort, xbindAddress, this, xclassName);
        if (xserver == nullptr)
            return;
    }
    xsetProcessRequired (true);
}

void XCTLBUDPIN_CComponent::XreleaseProcessControl()
{
    xrxKey = {};
    xlastRx.reset();
    xserverPort = XINITIAL_PORT;
    // Closed before the queue is emptied: a handler call still running could otherwise add a block
    // after the clearing.
    closeServer (xserver);
    xclearQueue();
}

bool XCTLBUDPIN_CComponent::XisProcessRequired (const FlagTable&)
{
    // The flags are ignored because this block has no Tx input; only received data gives it work.
    return ! xisQueueEmpty();
}

void XCTLBUDPIN_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    // Takes one queued block at most. Three waiting datagrams therefore need three steps, and
    // XisProcessRequired stays true until the last has been taken.
    xtakeReceived (step, 0, xrxKey, xlastRx);
    xendStep();
}

void XCTLBUDPIN_CComponent::XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled)
{
    // Called from the server's side and not from a step, so it only queues. The length is limited
    // to the block's real size: 2000 for a block of 1500 bytes becomes 1500, and -1 becomes 0.
    xreceive (data.getData(), juce::jlimit (0, (int) data.getSize(), length));
    handled = false;
}

// --- BUDPOUT -----------------------------------------------------------------------------------------

XCTLBUDPOUTCComponent::XCTLBUDPOUTCComponent() : XCTLNetworkModuleComponent ("XCTLBUDPOUTCComponent") {}

XCTLBUDPOUTCComponent::~XCTLBUDPOUTCComponent()
{
    XreleaseProcessControl();
}

void XCTLBUDPOUTCComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    xtxKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xremoteAddress = xstoredText (1);
    xremotePort = xstoredPort (2);
    xlocalPort = xstoredPort (3);
    // Without a destination no client is created, and the step's null test then skips the send.
    // The local port is not tested, as 0 is a valid choice there.
    if (xremoteAddress.isEmpty() || xremotePort <= 0)
    {
        // One line serves both causes: if it shows a usable port such as 5000, the address was the
        // empty part.
        XUtility::XwriteLogString (1, "XCTLBUDPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. "
                                      "Port : " + juce::String (xremotePort));
        return;
    }
    xclient = std::make_unique<XUDPClient> (xlocalPort);
    xclient->XstartClient();
    xsetProcessRequired (true);
}

void XCTLBUDPOUTCComponent::XreleaseProcessControl()
{
    xtxKey = {};
    xlastTx.reset();
    xremoteAddress = {};
    xremotePort = 1024;
    xlocalPort = 0;
    // Null after an initialisation that returned early; otherwise the client is stopped before it
    // is deleted.
    if (xclient != nullptr)
    {
        xclient->XstopClient();
        xclient.reset();
    }
    xclearQueue();
}

void XCTLBUDPOUTCComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    // xreadTx stands first so that the Tx value is taken even without a client. A failed send is
    // only logged, and the step does not repeat it. Unlike BUDPIO_C, there is no test for an empty
    // value here.
    if (xreadTx (step, 0, xtxKey, xlastTx) && xclient != nullptr
        && ! xclient->XsendMessage (xremoteAddress, xremotePort, xlocalPort, xlastTx.getData(), (int) xlastTx.getSize()))
        XUtility::XwriteLogString (1, "XCTLBUDPOUTCComponent::XprocessControlModule: Error sending UDP message to remote "
                                          + xremoteAddress + ":" + juce::String (xremotePort));
    xendStep();
}

// --- BUDPIO ------------------------------------------------------------------------------------------

XCTLBUDPIO_CComponent::XCTLBUDPIO_CComponent() : XCTLNetworkModuleComponent ("XCTLBUDPIO_CComponent") {}

XCTLBUDPIO_CComponent::~XCTLBUDPIO_CComponent()
{
    XreleaseProcessControl();
}

void XCTLBUDPIO_CComponent::XinitializeProcessControl()
{
    XreleaseProcessControl();
    xtxKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 0);
    xrxKey = V::XkeyText (*this, V::XREPORTED, V::XMODULE_CHANNEL, 1);
    xremoteAddress = xstoredText (2);
    xremotePort = xstoredPort (3);
    xlocalPort = xstoredPort (4);
    // Sending uses the server's socket too, so with a local port of 0 or less the block neither
    // receives nor sends.
    if (xlocalPort > 0)
    {
        xserver = openServer (xlocalPort, xbindAddress, this, xclassName);
        if (xserver == nullptr)
            return;
    }
    xsetProcessRequired (true);
}

void XCTLBUDPIO_CComponent::XreleaseProcessControl()
{
    xtxKey = xrxKey = {};
    xlastTx.reset();
    xlastRx.reset();
    xremoteAddress = {};
    xremotePort = 1024;
    xlocalPort = 0;
    // As in BUDPIN_C, the server goes before the queue is cleared.
    closeServer (xserver);
    xclearQueue();
}

bool XCTLBUDPIO_CComponent::XisProcessRequired (const FlagTable& updated)
{
    // Queued datagrams must bring about a step even when no input has changed, so they are checked
    // before the base class looks at the flags.
    return ! xisQueueEmpty() || XCTLNetworkModuleComponent::XisProcessRequired (updated);
}

void XCTLBUDPIO_CComponent::XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void*,
                                                   KeyList& changedKeys, juce::StringArray& changedValues)
{
    V::XStep step (values, valid, updated, changedKeys, changedValues);
    // The send comes before the receive, so one step can do both. An empty Tx value is read but
    // not sent.
    if (xreadTx (step, 0, xtxKey, xlastTx) && xserver != nullptr && ! xlastTx.isEmpty()
        && ! xserver->XsendMessage (xremoteAddress, xremotePort, xlastTx.getData(), (int) xlastTx.getSize()))
        XUtility::XwriteLogString (1, "XCTLBUDPIO_CComponent::XprocessControlModule: Error sending UDP message to remote "
                                          + xremoteAddress + ":" + juce::String (xremotePort));
    // Rx is output 0 of the block although its report key was built with parameter 1; parameter 0
    // belongs to Tx.
    xtakeReceived (step, 0, xrxKey, xlastRx);
    xendStep();
}

void XCTLBUDPIO_CComponent::XudpMessageHandler (juce::MemoryBlock& data, int length, bool& handled)
{
    // The same limit as in BUDPIN_C: the reported length can never reach past the end of the data.
    xreceive (data.getData(), juce::jlimit (0, (int) data.getSize(), length));
    handled = false;
}
