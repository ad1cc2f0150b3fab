/*
 * Stops a thread cooperatively: the exit flag goes up before the wake, so a woken loop sees it.
 */
#include "net/XThreadStop.h"

bool XThreadStop::XstopBounded (juce::Thread& thread, int timeoutMs)
{
    if (! thread.isThreadRunning())
        return true;

    thread.signalThreadShouldExit();
    thread.notify();
    return thread.waitForThreadToExit (timeoutMs);
}
