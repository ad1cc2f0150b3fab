#pragma once
#include "core/Juce.h"
#include <condition_variable>
#include <mutex>
#include <vector>

// The bounded queue between a UDP server's reader thread, which only takes
// datagrams off the socket, and the server's receive loop, which frames them
// and hands them on. One thread pushes, one thread pops.
//
// The queue holds at most its capacity in datagrams and XMAX_QUEUED_BYTES in
// bytes; a push that finds it full is refused (the reader counts the drop). A
// failed socket read takes a place like a datagram and is popped as -1; a
// failed socket wait is noted and seen once by the next wait.
//
// The popping side is woken only when it sleeps in XwaitReadable, once per
// sleep, after the push has let go of the lock; while it drains the queue a
// push wakes nobody.
class XUDPReceiveQueue
{
public:
    static constexpr int XDEFAULT_CAPACITY = 8192;
    static constexpr size_t XMAX_QUEUED_BYTES = (size_t) 16 << 20;
    // A slot that held a longer datagram gives its memory back when popped.
    static constexpr size_t XKEPT_SLOT_BYTES = 4096;

    explicit XUDPReceiveQueue (int capacity = XDEFAULT_CAPACITY);

    // Changes the capacity (at least 1) and empties the queue.
    void XsetCapacity (int datagrams);
    int XgetCapacity() const;

    // Copies the datagram in; false when the queue is full.
    bool Xpush (const void* data, int length);
    // A failed read, in order with the datagrams; false when the queue is full.
    bool XpushReadError();
    // A failed wait: the next XwaitReadable gives -1 once.
    void XnoteWaitError();

    // 1 when something is queued, -1 once after a noted wait error, 0 when
    // nothing came within the time.
    int XwaitReadable (int timeoutMs);

    // Takes the oldest entry into the buffer and returns its length: 0 when the
    // queue is empty, -1 for a failed read or a datagram longer than maxBytes
    // (which is lost, as a socket read into that buffer would lose it).
    int Xpop (void* buffer, int maxBytes);

    int Xsize() const;
    void Xclear();

private:
    struct Slot
    {
        std::vector<juce::uint8> bytes;
        int length = 0;      // -1: a failed read
    };

    bool xpushLocked (const void* data, int length);

    mutable std::mutex lock;       // every field below
    std::condition_variable filled;
    bool sleeping = false;         // XwaitReadable waits on filled
    std::vector<Slot> slots;
    int head = 0;
    int count = 0;
    size_t queuedBytes = 0;
    bool waitError = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPReceiveQueue)
};
