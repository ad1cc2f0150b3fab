/*
 * Connects while being constructed, then sets stop under the connection lock to the opposite of
 * active.
 */
#include "net/XTCPControllerClientConnection.h"

XTCPControllerClientConnection::XTCPControllerClientConnection (const juce::String& h, int p, std::atomic<int>* live)
    : XTCPFramedClientConnection ("TCP_Controller_", h, p, live)
{
    xconnect();

    const juce::ScopedLock sl (connectionLock);
    stop = ! active;
}
