#include "net/XUDPReceiveQueue.h"
#include <chrono>
#include <cstring>

XUDPReceiveQueue::XUDPReceiveQueue (int capacity)
{
    XsetCapacity (capacity);
}

void XUDPReceiveQueue::XsetCapacity (int datagrams)
{
    const juce::ScopedLock sl (lock);
    slots.clear();
    slots.resize ((size_t) juce::jmax (1, datagrams));
    head = 0;
    count = 0;
    queuedBytes = 0;
}

int XUDPReceiveQueue::XgetCapacity() const
{
    const juce::ScopedLock sl (lock);
    return (int) slots.size();
}

bool XUDPReceiveQueue::xpushLocked (const void* data, int length)
{
    const auto bytes = (size_t) juce::jmax (0, length);
    if (count >= (int) slots.size() || queuedBytes + bytes > XMAX_QUEUED_BYTES)
        return false;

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
    {
        const juce::ScopedLock sl (lock);
        if (! xpushLocked (data, juce::jmax (0, length)))
            return false;
    }
    filled.signal();
    return true;
}

bool XUDPReceiveQueue::XpushReadError()
{
    {
        const juce::ScopedLock sl (lock);
        if (! xpushLocked (nullptr, -1))
            return false;
    }
    filled.signal();
    return true;
}

void XUDPReceiveQueue::XnoteWaitError()
{
    {
        const juce::ScopedLock sl (lock);
        waitError = true;
    }
    filled.signal();
}

int XUDPReceiveQueue::XwaitReadable (int timeoutMs)
{
    const auto check = [this] {
        const juce::ScopedLock sl (lock);
        if (count > 0)
            return 1;
        if (waitError)
        {
            waitError = false;
            return -1;
        }
        return 0;
    };

    // The event may still be set by a push already popped: wait on until the
    // time is up, so that a wait never gives up early. A push between a check
    // and the wait leaves the event set, so no wake-up is lost.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    for (;;)
    {
        if (const int result = check(); result != 0)
            return result;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return 0;
        filled.wait ((int) left);
    }
}

int XUDPReceiveQueue::Xpop (void* buffer, int maxBytes)
{
    const juce::ScopedLock sl (lock);
    if (count == 0)
        return 0;

    auto& slot = slots[(size_t) head];
    head = (head + 1) % (int) slots.size();
    --count;

    const int length = slot.length;
    queuedBytes -= (size_t) juce::jmax (0, length);
    const bool fits = length >= 0 && length <= maxBytes;
    if (fits && length > 0)
        std::memcpy (buffer, slot.bytes.data(), (size_t) length);
    if (slot.bytes.capacity() > XKEPT_SLOT_BYTES)
        std::vector<juce::uint8>().swap (slot.bytes);
    return fits ? length : -1;
}

int XUDPReceiveQueue::Xsize() const
{
    const juce::ScopedLock sl (lock);
    return count;
}

void XUDPReceiveQueue::Xclear()
{
    const juce::ScopedLock sl (lock);
    head = 0;
    count = 0;
    queuedBytes = 0;
    waitError = false;
}
