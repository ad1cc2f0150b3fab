#include "ui/kit/XMouseMoveEventFilter.h"

namespace
{
    XMouseMoveEventFilter*& instance()
    {
        static XMouseMoveEventFilter* filter = nullptr;
        return filter;
    }
}

XMouseMoveEventFilter* XMouseMoveEventFilter::XgetInstance()
{
    auto& filter = instance();
    if (filter == nullptr)
        filter = new XMouseMoveEventFilter();
    return filter;
}

void XMouseMoveEventFilter::XdeleteInstance()
{
    auto& filter = instance();
    delete filter;
    filter = nullptr;
}

XMouseMoveEventFilter::~XMouseMoveEventFilter()
{
    stopTimer();
}

void XMouseMoveEventFilter::XaddListener (XMouseFilterEventListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XMouseMoveEventFilter::XremoveListener (XMouseFilterEventListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void XMouseMoveEventFilter::XpostMouseEvent (int kind, int value1, int value2, int value3, int value4)
{
    const juce::ScopedLock sl (lock);
    state.kind = kind;
    state.values[0] = value1;
    state.values[1] = value2;
    state.values[2] = value3;
    state.values[3] = value4;
    if (! pending)
    {
        pending = true;
        startTimer (periodMs);
    }
}

void XMouseMoveEventFilter::XstopFilter()
{
    const juce::ScopedLock sl (lock);
    state = State {};
    pending = false;
    stopTimer();
}

bool XMouseMoveEventFilter::XisPending() const
{
    const juce::ScopedLock sl (lock);
    return pending;
}

void XMouseMoveEventFilter::timerCallback()
{
    stopTimer();

    State delivered;
    {
        const juce::ScopedLock sl (lock);
        if (! pending)
            return;
        // The kind travels with its values: a post from another thread between
        // here and the calls below must not pair a new kind with old values.
        delivered = state;
        pending = false;
    }

    // From the top down: a listener removing itself moves only those above
    // it, which were called already.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->XmouseFilterEventCallback (delivered.kind, delivered.values[0], delivered.values[1],
                                                                   delivered.values[2], delivered.values[3]);
}
