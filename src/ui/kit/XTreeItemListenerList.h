#pragma once
#include "ui/kit/XTreeItemListener.h"
#include "core/Juce.h"

// The listeners of one tree item: plain, not owned pointers, without nulls
// and without duplicates. A call goes from the most recently added listener
// to the first; a listener removing itself during its call moves only those
// above it, which were called already, so none is skipped or called twice.
// Listeners added during a call are not called by it. Message thread only.
class XTreeItemListenerList
{
public:
    void add (XTreeItemListener* listener)
    {
        if (listener != nullptr)
            listeners.addIfNotAlreadyThere (listener);
    }

    void remove (XTreeItemListener* listener) { listeners.removeFirstMatchingValue (listener); }

    int size() const { return listeners.size(); }

    template <typename Call>
    void call (Call&& callback)
    {
        for (int i = listeners.size(); --i >= 0;)
            if (i < listeners.size())
                callback (*listeners.getUnchecked (i));
    }

private:
    juce::Array<XTreeItemListener*> listeners;
};
