#include "net/XUDPProcessor.h"

XUDPProcessor::XUDPProcessor (Handler h, XHandlerGatePtr g, std::shared_ptr<XUDPProcessorFreed> f)
    : juce::Thread ("UDP Processor Thread"),
      buffer ((size_t) XINITIAL_BUFFER_SIZE, true),
      handler (std::move (h)),
      gate (std::move (g)),
      freed (std::move (f))
{
    addListener (this);
}

XUDPProcessor::~XUDPProcessor()
{
    jassert (! isThreadRunning());
    removeListener (this);
}

bool XUDPProcessor::xofferMessage (const void* data, int newLength)
{
    bool wake = false;
    {
        const std::lock_guard<std::mutex> sl (lock);

        if (! alive || busy || newLength < 0)
            return false;

        busy = true;
        length = newLength;
        if (buffer.getSize() < (size_t) newLength)
            buffer.setSize ((size_t) newLength);
        if (newLength > 0)
            buffer.copyFrom (data, 0, (size_t) newLength);
        wake = sleeping;
    }
    // An awake thread looks at busy before it sleeps; only a sleeping one is
    // woken, after the lock is free, so that it does not wake into a held lock.
    if (wake)
        woken.notify_one();
    return true;
}

void XUDPProcessor::xwake()
{
    // Through the lock, so that a thread between its test and its sleep
    // cannot miss the wake-up.
    {
        const std::lock_guard<std::mutex> sl (lock);
    }
    woken.notify_all();
}

void XUDPProcessor::XstopProcessor()
{
    stopRequested = true;
    xwake();
}

void XUDPProcessor::exitSignalSent()
{
    xwake();
}

bool XUDPProcessor::xcheckIdle()
{
    const std::lock_guard<std::mutex> sl (lock);

    if (busy)
        return false;

    idle += XIDLE_STEP_MS;
    if (idle > XIDLE_LIMIT_MS)
    {
        alive = false;
        return true;
    }
    return false;
}

bool XUDPProcessor::XisBusy() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return busy;
}

bool XUDPProcessor::XisAlive() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return alive;
}

int XUDPProcessor::XgetIdleMs() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return idle;
}

size_t XUDPProcessor::XgetBufferSize() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return buffer.getSize();
}

void XUDPProcessor::xwaitForWork (int timeoutMs)
{
    std::unique_lock<std::mutex> sl (lock);
    const auto due = [this] { return (alive && busy) || stopRequested.load() || threadShouldExit(); };
    if (due())
        return;
    sleeping = true;
    woken.wait_for (sl, std::chrono::milliseconds (timeoutMs), due);
    sleeping = false;
}

void XUDPProcessor::run()
{
    stopRequested = false;

    while (! threadShouldExit() && ! stopRequested.load())
    {
        bool hasWork = false;
        int messageLength = 0;
        {
            const std::lock_guard<std::mutex> sl (lock);
            hasWork = alive && busy;
            messageLength = length;
        }

        if (hasWork)
        {
            // The buffer is not written while busy is set: no lock needed here.
            bool handled = false;
            if (gate->XenterCall())
            {
                handler (buffer, messageLength, handled);
                gate->XleaveCall();
            }

            {
                const std::lock_guard<std::mutex> sl (lock);
                length = 0;
                busy = false;
                idle = 0;
            }
            // Only a dispatch that waits for a free processor needs to hear of it.
            if (freed != nullptr && freed->waiting.load() > 0)
                freed->event.signal();
        }

        if (! stopRequested.load())
            xwaitForWork (XIDLE_WAIT_MS);
    }
}
