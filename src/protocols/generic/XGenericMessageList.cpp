/*
 * Keeps the messages sent to one address and port, with their timing, and tells a caller which of
 * them are due. XaddMessage fills parallel arrays that share one index, so an entry must be added
 * to all of them or to none. XisDue then moves the countdown of one index forward by the elapsed
 * milliseconds at each call, so it has to be called once per step for each message.
 */
#include "protocols/generic/XGenericMessageList.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessage.h"

XGenericMessageList::XGenericMessageList (const XGenericProtocolDescription* p, const juce::String& a, int remotePort, int local)
    : protocol (p), address (a), port (remotePort), localPort (local)
{
}

XGenericMessageList::~XGenericMessageList() = default;

void XGenericMessageList::XsetParameterID (std::unique_ptr<XDSPGenericParameterID> id)
{
    parameterId = std::move (id);
}

bool XGenericMessageList::XaddMessage (std::unique_ptr<XGenericMessage> message, int periodicTime, int startOffset, int sendGap)
{
    if (message == nullptr)
        return false;
    for (auto* m : messages)
        if (m->XgetMessageDescription() == message->XgetMessageDescription())
            return false;

    int length = 0;
    const auto* bytes = message->XgetMessageBuffer (length);
    buffers.add (bytes != nullptr && length > 0 ? juce::MemoryBlock (bytes, (size_t) length) : juce::MemoryBlock());
    lengths.add (bytes != nullptr ? length : 0);
    periodicTimes.add (periodicTime);
    startOffsets.add (startOffset);
    sendGaps.add (sendGap);
    // With a period of 1000 and an offset of 200 the count starts at 800, so the first sending
    // comes after 200 ms. Without an offset it starts full and the first XisDue call reports it.
    if (periodicTime <= 0)
        countdowns.add (0);
    else if (startOffset > 0)
        countdowns.add (periodicTime - startOffset);
    else
        countdowns.add (periodicTime);
    messages.add (message.release());
    return true;
}

bool XGenericMessageList::XisDue (int index, int stepMs)
{
    if (! juce::isPositiveAndBelow (index, messages.size()))
        return false;
    auto& countdown = countdowns.getReference (index);
    if (periodicTimes[index] <= 0)
    {
        // Sent once, after its start offset.
        if (startOffsets[index] <= 0)
            return false;
        countdown += stepMs;
        // With an offset of 100 and steps of 50 this passes at 150; the -1 set below then keeps it
        // from firing again.
        if (countdown <= startOffsets[index])
            return false;
        countdown = 0;
        startOffsets.set (index, -1);
        return true;
    }
    countdown += stepMs;
    if (countdown < periodicTimes[index])
        return false;
    countdown = 0;
    return true;
}

bool XGenericMessageList::XtryMarkBusy()
{
    if (busy)
        return false;
    busy = true;
    return true;
}
