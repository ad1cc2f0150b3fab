#pragma once
#include "core/Juce.h"

// Receives the drag states that the mouse-move filter lets through. What the
// kind and the four values mean is agreed between each poster and its
// listeners (kind 1: an editor's dragged rectangle; kind 3: a thumb's drag
// distance); a listener ignores kinds that are not its own.
class XMouseFilterEventListener
{
public:
    virtual ~XMouseFilterEventListener() = default;
    virtual void XmouseFilterEventCallback (int kind, int value1, int value2, int value3, int value4) = 0;
};

// Thins out drag handling: mouse handlers post the latest drag state, the
// filter keeps only the newest and hands it to its listeners at most once per
// 40 ms, on the message thread. Everything posted between two deliveries but
// the last is dropped.
//
//     XMouseMoveEventFilter::XgetInstance()->XaddListener (this);       // on press
//     XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (3, dx, dy, 0, 0);
//     XMouseMoveEventFilter::XgetInstance()->XremoveListener (this);    // on release
//
// Posts and stops may come from any thread: one lock guards the pending state
// with its kind and four values, and a delivery hands on one post's whole set.
// The listener list and the instance itself belong to the message thread (add,
// remove, the tick, XgetInstance and XdeleteInstance); listeners are called
// from the most recently added to the first and a listener may remove itself
// during its call without another being skipped or called twice.
class XMouseMoveEventFilter : private juce::Timer
{
public:
    static constexpr int periodMs = 40;

    // The filter of the process, made on first use.
    static XMouseMoveEventFilter* XgetInstance();
    // Deletes the filter (the console does so at shutdown); the next
    // XgetInstance makes a new one.
    static void XdeleteInstance();

    // Adds unless null or present; removing an absent listener does nothing.
    void XaddListener (XMouseFilterEventListener* listener);
    void XremoveListener (XMouseFilterEventListener* listener);

    // Records the kind and the four values; when nothing was pending, marks
    // them pending and starts the 40 ms timer. A post while one is pending only
    // replaces kind and values.
    void XpostMouseEvent (int kind, int value1, int value2, int value3, int value4);

    // Drops what is pending: kind and values back to 0, the timer stopped, so
    // that no delivery follows (called when the mouse button is released).
    void XstopFilter();

    // Whether a post waits for delivery (the timer runs exactly then).
    bool XisPending() const;
    // The period of the running timer, 0 when it is stopped.
    int XgetTimerPeriod() const { return getTimerInterval(); }

    ~XMouseMoveEventFilter() override;

private:
    XMouseMoveEventFilter() = default;
    void timerCallback() override;

    struct State
    {
        int kind = 0;
        int values[4] = {};
    };

    // Guards pending and state: posts may come from other threads while the
    // tick takes them on the message thread.
    mutable juce::CriticalSection lock;
    bool pending = false;
    State state;

    juce::Array<XMouseFilterEventListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XMouseMoveEventFilter)
};
