#include "net/XUDPProcessor.h"

XUDPProcessor::XUDPProcessor (Handler h, XHandlerGatePtr g, std::shared_ptr<juce::WaitableEvent> f)
    : juce::Thread ("UDP Processor Thread"),
      buffer ((size_t) XINITIAL_BUFFER_SIZE, true),
      handler (std::move (h)),
      gate (std::move (g)),
      freed (std::move (f))
{
}

XUDPProcessor::~XUDPProcessor()
{
    jassert (! isThreadRunning());
}

bool XUDPProcessor::xofferMessage (const void* data, int newLength)
{
    {
        const juce::ScopedLock sl (lock);

        if (! alive || busy || newLength < 0)
            return false;

        busy = true;
        length = newLength;
        if (buffer.getSize() < (size_t) newLength)
            buffer.setSize ((size_t) newLength);
        if (newLength > 0)
            buffer.copyFrom (data, 0, (size_t) newLength);
    }
    notify();
    return true;
}

void XUDPProcessor::XstopProcessor()
{
    stopRequested = true;
    notify();
}

bool XUDPProcessor::xcheckIdle()
{
    const juce::ScopedLock sl (lock);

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
    const juce::ScopedLock sl (lock);
    return busy;
}

bool XUDPProcessor::XisAlive() const
{
    const juce::ScopedLock sl (lock);
    return alive;
}

int XUDPProcessor::XgetIdleMs() const
{
    const juce::ScopedLock sl (lock);
    return idle;
}

size_t XUDPProcessor::XgetBufferSize() const
{
    const juce::ScopedLock sl (lock);
    return buffer.getSize();
}

void XUDPProcessor::run()
{
    stopRequested = false;

    while (! threadShouldExit() && ! stopRequested.load())
    {
        bool hasWork = false;
        int messageLength = 0;
        {
            const juce::ScopedLock sl (lock);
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
                const juce::ScopedLock sl (lock);
                length = 0;
                busy = false;
                idle = 0;
            }
            if (freed != nullptr)
                freed->signal();
        }

        if (! stopRequested.load())
            wait (XIDLE_WAIT_MS);
    }
}
