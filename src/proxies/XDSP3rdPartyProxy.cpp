/*
 * Builds and sends raw command bytes for one parameter and takes read values back. Initialization
 * stores a private copy of the id, which xownId later casts back to its own type; without it both
 * jobs log and fail. Each job holds sendLock around its service call and ends through
 * XfinishWrite, whose result decides whether a change message goes out.
 */
#include "proxies/XDSP3rdPartyProxy.h"
#include "core/app/XClock.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include <atomic>

namespace
{
    const bool registeredDSP3rdPartyProxy = XObjectFactory::XregisterClass<XDSP3rdPartyProxy> (XClassKey::XDSP3rdPartyProxy);

    std::atomic<X3rdPartyService*> serviceForTestsDSP3rdPartyProxy { nullptr };

    void logErrorDSP3rdPartyProxy (const char* text)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, text);
    }
}

XDSP3rdPartyProxy::XDSP3rdPartyProxy()
{
    // Mentions the registration constant so that it counts as used; its initializer is what
    // registers the class with the object factory.
    juce::ignoreUnused (registeredDSP3rdPartyProxy);
}

XDSP3rdPartyProxy::~XDSP3rdPartyProxy() = default;

X3rdPartyService* XDSP3rdPartyProxy::XgetService()
{
    // A test service set earlier wins, and the process-wide instance is then not asked for.
    if (auto* service = serviceForTestsDSP3rdPartyProxy.load())
        return service;
    return X3rdPartyService::getInstance();
}

void XDSP3rdPartyProxy::xuseServiceForTests (X3rdPartyService* service)
{
    serviceForTestsDSP3rdPartyProxy = service;
}

XDSP3rdPartyParameterID* XDSP3rdPartyProxy::xownId() const
{
    return dynamic_cast<XDSP3rdPartyParameterID*> (parameterId.get());
}

void XDSP3rdPartyProxy::XinitializeDSPProxyObject (const XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);
    const auto* thirdParty = dynamic_cast<const XDSP3rdPartyParameterID*> (id);
    if (thirdParty == nullptr)
    {
        logErrorDSP3rdPartyProxy ("XDSP3rdPartyProxy->XinitializeDSPProxyObject: Invalid DSP 3rd party Parameter.");
        return;
    }
    auto copy = std::make_unique<XDSP3rdPartyParameterID>();
    copy->XcopyFrom (thirdParty);
    parameterId = std::move (copy);
    if (! thirdParty->XisReadEnabled())
        XsetValueReceived();   // nothing will ever be read
}

bool XDSP3rdPartyProxy::XbuildWriteCommand (const XDSP3rdPartyParameterID& id, bool withValue, int value,
                                            juce::MemoryBlock& command)
{
    // Starts from the stored bytes; the value goes in before the checksum, so the checksum is
    // computed on a command that already holds it.
    command = id.XgetWriteRawData();
    // With place 5, length 2 and an end count of 2, the command needs 2 + 2 + 5 - 1 = 8 bytes, and
    // the value starts at index 4. The sum is made in 64 bits so that large settings cannot wrap.
    // Encoding is the last term of the condition, so false comes from a failed encoding and not
    // from a place that does not fit.
    const int format = id.XgetValueFormat(), pos = id.XgetWriteValueStart(), length = id.XgetWriteValueLength();
    // Places count from 1; one that does not fit the command leaves it without a value.
    if (withValue && format != 0 && pos >= 1 && length >= 0
        && (juce::int64) command.getSize() >= (juce::int64) id.XgetEndCount() + length + pos - 1
        && ! id.XencodeValue (format, static_cast<juce::uint8*> (command.getData()) + pos - 1, length, value))
        return false;
    // A checksum place that does not fit leaves the bytes as built so far.
    if (id.XgetCheckSumType() != 0)
        id.XcomputeChecksum (command);
    return true;
}

bool XDSP3rdPartyProxy::xDSPWrite()
{
    // Waiting first means the pending value is taken as late as possible, just before it is sent.
    xwaitWriteSpacing();
    auto* own = xownId();
    if (own == nullptr)
    {
        logErrorDSP3rdPartyProxy ("XDSP3rdPartyProxy->xDSPWrite: Null parameter ID.");
        return false;
    }
    juce::var pending;
    // Nothing pending counts as a finished job, not as a failure.
    if (! XtakePendingValue (pending))
        return true;

    juce::MemoryBlock command;
    if (! XbuildWriteCommand (*own, true, (int) pending, command))
    {
        // Sent without it, the device would take whatever the command holds at the value's place.
        logErrorDSP3rdPartyProxy ("XDSP3rdPartyProxy->xDSPWrite: Cannot encode the value into the write command. Send Aborted!");
        return false;   // state stays 3: the next user value queues a new job
    }
    {
        const juce::ScopedLock sl (sendLock);
        auto* service = XgetService();
        if (service == nullptr || ! service->XsendDSPWriteCommand (own, command))
        {
            logErrorDSP3rdPartyProxy ("XDSP3rdPartyProxy->xDSPWrite: Error sending DSP write command");
            return false;
        }
    }
    // The lock is already released, so a read of this proxy need not wait for this pause to end.
    XClock::XsleepMs (XAFTER_WRITE_WAIT_MS);
    if (XfinishWrite())
        sendChangeMessage();
    return true;
}

bool XDSP3rdPartyProxy::xDSPRead()
{
    auto* own = xownId();
    if (own == nullptr)
    {
        logErrorDSP3rdPartyProxy ("XDSP3rdPartyProxy->xDSPRead: Null parameter ID.");
        return false;
    }
    if (! own->XisReadEnabled())
    {
        XsetValueReceived();
        return true;
    }

    int read = 0;
    {
        // Held over request and reply, so a write of this proxy cannot slip in between them.
        const juce::ScopedLock sl (sendLock);
        auto* service = XgetService();
        juce::MemoryBlock command;
        own->XgetReadCommand (command);
        // The service writes the first line of a failure (a transport other
        // than TCP, no client, no reply, a reply off the pattern).
        const bool done = service != nullptr ? service->XsendDSPReadCommand (own, command, read)
                                             : (logErrorDSP3rdPartyProxy ("X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!"), false);
        if (! done)
        {
            logErrorDSP3rdPartyProxy ("XDSP3rdPartyProxy->xDSPRead: Error sending DSP read command");
            return false;
        }
    }
    // The value is stored before it is marked as received, so whoever looks for the mark finds the
    // new value. A failed read returned earlier and leaves both alone.
    XsetValueFromNetwork (read);
    XsetValueReceived();
    if (XfinishWrite())
        sendChangeMessage();
    return true;
}
