/*
 * Buffers received network blocks between transport threads and process steps, and reads the bytes
 * to send. Transport threads append through xreceive; a step takes at most one block per
 * xtakeReceived call, reads its send input with xreadTx and finishes with xendStep, which asks for
 * another step while blocks remain. The queue, byte count and drop state change together under the
 * queue lock.
 */
#include "controllogic/modules/XCTLNetworkModuleComponent.h"
#include "controllogic/modules/XCTLValueKinds.h"
#include "core/util/XUtility.h"

namespace
{
    using V = XCTLRuntimeValues;
}

int XCTLNetworkModuleComponent::XgetNumQueued() const
{
    const juce::ScopedLock lock (xqueueLock);
    return (int) xqueue.size();
}

size_t XCTLNetworkModuleComponent::XgetNumQueuedBytes() const
{
    const juce::ScopedLock lock (xqueueLock);
    return xqueuedBytes;
}

juce::int64 XCTLNetworkModuleComponent::XgetNumDropped() const
{
    const juce::ScopedLock lock (xqueueLock);
    return xdropped;
}

void XCTLNetworkModuleComponent::xreceive (const void* data, int length)
{
    if (length > 0 && data != nullptr)
    {
        const juce::ScopedLock lock (xqueueLock);
        // The new block's size is counted before it is accepted: 1,048,000 queued bytes plus 1,000
        // exceed 1,048,576, so that block is dropped. A single block above the byte limit is
        // refused even when the queue is empty.
        if ((int) xqueue.size() >= XMAX_QUEUED_BLOCKS || xqueuedBytes + (size_t) length > XMAX_QUEUED_BYTES)
        {
            ++xdropped;
            if (! xdropping)
            {
                xdropping = true;
                XUtility::XwriteLogString (2, juce::String (xclassName) + "::xreceive: Receive queue full ("
                                                  + juce::String ((int) xqueue.size()) + " blocks, "
                                                  + juce::String ((juce::int64) xqueuedBytes)
                                                  + " bytes). Received data dropped until it drains.");
            }
        }
        else
        {
            // Whatever block fits ends the burst, so a small one accepted between two refused
            // large ones leads to a second log line.
            xdropping = false;
            xqueue.emplace_back (data, (size_t) length);
            xqueuedBytes += (size_t) length;
        }
    }
    // Called after the queue lock is released, and also when the block was dropped or empty.
    XnotifyCTLModuleListeners();
}

void XCTLNetworkModuleComponent::xtakeReceived (V::XStep& step, int outputIndex, const juce::String& rxKey,
                                                juce::MemoryBlock& lastRx)
{
    juce::MemoryBlock block;
    {
        const juce::ScopedLock lock (xqueueLock);
        if (xqueue.empty())
            return;
        // Swapping moves the bytes out without copying them, which keeps the lock short. The size
        // subtracted below is that of the removed block, so the byte count stays equal to the sum
        // of the queued sizes.
        block.swapWith (xqueue.front());
        xqueue.pop_front();
        xqueuedBytes -= block.getSize();
    }
    XCTLValueKinds::XcopyValue (lastRx, block);
    step.Xemit (V::XStep::XoutputBuffer (*this, outputIndex), juce::var (block), rxKey, V::XbytesText (block));
}

bool XCTLNetworkModuleComponent::xreadTx (V::XStep& step, int inputIndex, const juce::String& txKey,
                                          juce::MemoryBlock& lastTx)
{
    const int in = V::XStep::XinputBuffer (*this, inputIndex);
    // The input count is tested first, so a block without this input returns before its flags are
    // looked up.
    if (XgetNumberOfInputs() <= inputIndex || ! step.XisValid (in) || ! step.XisUpdated (in))
        return false;
    const auto* bytes = step.XbytesAt (in);
    // A value that is not a byte stream is ignored, and the last sent block stays as it was.
    if (bytes == nullptr)
        return false;
    XCTLValueKinds::XcopyValue (lastTx, *bytes);
    step.Xreport (txKey, V::XbytesText (*bytes));
    return true;
}

void XCTLNetworkModuleComponent::xendStep()
{
    // The flag is cleared before listeners are told; in the opposite order this could erase a
    // request raised in answer to the notification.
    xsetProcessRequired (false);
    const juce::ScopedLock lock (xqueueLock);
    if (! xqueue.empty())
        XnotifyCTLModuleListeners();
}

bool XCTLNetworkModuleComponent::xisQueueEmpty() const
{
    const juce::ScopedLock lock (xqueueLock);
    return xqueue.empty();
}

void XCTLNetworkModuleComponent::xclearQueue()
{
    const juce::ScopedLock lock (xqueueLock);
    xqueue.clear();
    // The byte count must be reset along with the queue, or later blocks would be refused too
    // early. The drop total is kept.
    xqueuedBytes = 0;
    xdropping = false;
}

int XCTLNetworkModuleComponent::xstoredPort (int parameter) const
{
    return V::XstoredInt (*this, V::XSETTING, V::XMODULE_CHANNEL, parameter);
}

juce::String XCTLNetworkModuleComponent::xstoredText (int parameter) const
{
    const auto value = V::XstoredValue (*this, V::XSETTING, V::XMODULE_CHANNEL, parameter);
    return value.isVoid() ? juce::String() : value.toString();
}
