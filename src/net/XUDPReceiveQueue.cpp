/*
 * Keeps datagrams in a ring of slots under one lock: head is the oldest entry, count the number in
 * use, and queuedBytes the sum of their lengths. Slots keep their memory for reuse, so a steady
 * flow of short datagrams needs few allocations. The sleeping flag changes only under the lock,
 * which lets a push decide there whether a wake-up is needed and send it afterwards.
 */
#include "net/XUDPReceiveQueue.h"
#include <chrono>
#include <cstring>

XUDPReceiveQueue::XUDPReceiveQueue (int capacity)
{
    XsetCapacity (capacity);
}

void XUDPReceiveQueue::XsetCapacity (int datagrams)
{
    const std::lock_guard<std::mutex> sl (lock);
    slots.clear();
    // At least one slot, because push and pop divide by the number of slots.
    slots.resize ((size_t) juce::jmax (1, datagrams));
    head = 0;
    count = 0;
    queuedBytes = 0;
}

int XUDPReceiveQueue::XgetCapacity() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return (int) slots.size();
}

bool XUDPReceiveQueue::xpushLocked (const void* data, int length)
{
    // A failed read comes with length -1: it takes a slot but adds no bytes.
    const auto bytes = (size_t) juce::jmax (0, length);
    // Either limit refuses the entry. Datagrams of 60000 bytes reach the 16 MiB limit first: 279
    // fit and the 280th is refused, with most of 8192 slots still free.
    if (count >= (int) slots.size() || queuedBytes + bytes > XMAX_QUEUED_BYTES)
        return false;

    // The next free slot, wrapped round the end: with 4 slots, head 3 and count 2 it is slot 1.
    auto& slot = slots[(size_t) ((head + count) % (int) slots.size())];
    const auto* first = static_cast<const juce::uint8*> (data);
    if (bytes > 0)
        slot.bytes.assign (first, first + bytes);
    else
        slot.bytes.clear();
    slot.length = length;
    queuedBytes += bytes;
    ++count;
    return true;
}

bool XUDPReceiveQueue::Xpush (const void* data, int length)
{
    bool wake = false;
    {
        const std::lock_guard<std::mutex> sl (lock);
        if (! xpushLocked (data, juce::jmax (0, length)))
            return false;
        // If this is false, the popping side will look at count under the lock before it sleeps,
        // so no wake-up is lost.
        wake = sleeping;
    }
    if (wake)
        filled.notify_one();
    return true;
}

bool XUDPReceiveQueue::XpushReadError()
{
    bool wake = false;
    {
        const std::lock_guard<std::mutex> sl (lock);
        if (! xpushLocked (nullptr, -1))
            return false;
        wake = sleeping;
    }
    if (wake)
        filled.notify_one();
    return true;
}

void XUDPReceiveQueue::XnoteWaitError()
{
    bool wake = false;
    {
        const std::lock_guard<std::mutex> sl (lock);
        // A flag and not an entry, so a full queue cannot refuse it; several errors before the
        // next look become one.
        waitError = true;
        wake = sleeping;
    }
    if (wake)
        filled.notify_one();
}

int XUDPReceiveQueue::XwaitReadable (int timeoutMs)
{
    std::unique_lock<std::mutex> sl (lock);
    const auto ready = [this] { return count > 0 || waitError; };

    // The whole time is waited unless something comes: a wake-up without an
    // entry (none is sent, but the system may give one) sleeps on.
    if (! ready())
    {
        sleeping = true;
        filled.wait_for (sl, std::chrono::milliseconds (juce::jmax (0, timeoutMs)), ready);
        sleeping = false;
    }

    // Queued entries come before the error, which stays noted until a wait finds the queue empty.
    if (count > 0)
        return 1;
    if (waitError)
    {
        waitError = false;
        return -1;
    }
    return 0;
}

int XUDPReceiveQueue::Xpop (void* buffer, int maxBytes)
{
    const std::lock_guard<std::mutex> sl (lock);
    if (count == 0)
        return 0;

    auto& slot = slots[(size_t) head];
    head = (head + 1) % (int) slots.size();
    --count;

    const int length = slot.length;
    queuedBytes -= (size_t) juce::jmax (0, length);
    // An entry that does not fit, or marks a failed read, has already left the ring by now and
    // cannot block those behind it.
    const bool fits = length >= 0 && length <= maxBytes;
    if (fits && length > 0)
        std::memcpy (buffer, slot.bytes.data(), (size_t) length);
    // clear() would keep the memory. Without the swap, 8192 slots that had each held 64 KiB once
    // would keep 512 MiB in an empty queue.
    if (slot.bytes.capacity() > XKEPT_SLOT_BYTES)
        std::vector<juce::uint8>().swap (slot.bytes);
    return fits ? length : -1;
}

int XUDPReceiveQueue::Xsize() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return count;
}

void XUDPReceiveQueue::Xclear()
{
    const std::lock_guard<std::mutex> sl (lock);
    // The slots keep their number and their memory; only the bookkeeping is reset.
    head = 0;
    count = 0;
    queuedBytes = 0;
    waitError = false;
}
