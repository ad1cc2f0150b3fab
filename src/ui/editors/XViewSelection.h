#pragma once
#include "core/Juce.h"
#include "core/util/XIdTable.h"
#include <cstdint>

// One selection list of a canvas (component, IO-point or link views): the
// views in the order they were selected, each at most once, with a set beside
// the list so that asking whether a view is selected, adding it again or
// removing a view that is not there costs one lookup instead of a walk over
// the list. A rubber band over a large canvas selects thousands of views and
// their points one by one; with a plain list every one of those requests
// walked everything selected before it. The set is one table of slots
// (XIdTable, keyed by the view's address): a set of nodes allocated and
// freed a block for each of the tens of thousands of views, points and links
// a band over a large page selects and the next click deselects.
//
//     XViewSelection<XGUIIO> points;
//     points.addIfNotAlreadyThere (point);             // once, however often asked
//     if (points.contains (point)) ...
//     panel.XshowIOsProperties (container, points, ...); // read as the ordered list
//
// It reads like the list it replaces (range for, size, isEmpty, contains,
// getFirst) and converts to it, so readers keep taking the ordered list.
// Message thread only, as the canvas.
template <class View>
class XViewSelection
{
public:
    const juce::Array<View*>& XgetViews() const { return xviews; }
    operator const juce::Array<View*>&() const { return xviews; }

    View* const* begin() const { return xviews.begin(); }
    View* const* end() const { return xviews.end(); }
    int size() const { return xviews.size(); }
    bool isEmpty() const { return xviews.isEmpty(); }
    View* getFirst() const { return xviews.getFirst(); }
    View* operator[] (int index) const { return xviews[index]; }
    bool contains (const View* view) const { return xmembers.contains (xkeyOf (view)); }
    // Counts every change of the list (a view added or removed, the list
    // emptied): what was worked out from the list is still right while it
    // reads the same.
    juce::uint32 XgetChangeCount() const { return xchanges; }

    // Appends the view unless it is selected already; false when it was (or is null).
    bool addIfNotAlreadyThere (View* view)
    {
        if (view == nullptr || xmembers.contains (xkeyOf (view)))
            return false;
        xmembers.set (xkeyOf (view), view);
        xviews.add (view);
        ++xchanges;
        return true;
    }
    // The list holds a view once: adding is adding when not already there.
    void add (View* view) { addIfNotAlreadyThere (view); }

    // Takes the view out; nothing when it is not selected.
    void removeAllInstancesOf (const View* view)
    {
        if (view == nullptr || ! xmembers.remove (xkeyOf (view)))
            return;
        // Most removals are of the view selected last (a toggle, a delete):
        // the list is searched from its end.
        for (int i = xviews.size(); --i >= 0;)
            if (xviews.getUnchecked (i) == view)
            {
                xviews.remove (i);
                break;
            }
        ++xchanges;
    }

    // An empty list leaves the table alone: emptying it writes every slot,
    // and a canvas empties its lists at every click.
    void clear()
    {
        if (xviews.isEmpty())
            return;
        xviews.clear();
        xmembers.clear();
        ++xchanges;
    }

private:
    static std::uintptr_t xkeyOf (const View* view) { return reinterpret_cast<std::uintptr_t> (view); }

    juce::Array<View*> xviews;
    // The views of the list by address (0, the null view's, is never filed).
    XIdTable<std::uintptr_t, const View*, 0> xmembers;
    juce::uint32 xchanges = 0;
};
