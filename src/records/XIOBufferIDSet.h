#pragma once
#include "core/Juce.h"

// The ids one range or the general pool of an IO-buffer id allocator has given
// out, with the scan for the lowest free id in a span. A hint (every id from
// the span's first up to it is used) lets a compile take thousands of ids one
// by one without rescanning the used ones; the answers are those of a scan
// from the first id.
class XIOBufferIDSet
{
public:
    XIOBufferIDSet() = default;

    // The lowest id from first to last inclusive that is not in the set, or -1.
    int XfindFree (int first, int last) const;
    // XfindFree, and the id found is added.
    int XtakeFree (int first, int last);

    bool Xcontains (int id) const { return xused.contains (id); }
    // Removes the id when it is there.
    void Xremove (int id);
    int Xsize() const { return xused.size(); }

private:
    juce::HashMap<int, int> xused { 101 };   // id -> id
    int xhintFirst = -1;                       // the span the hint belongs to
    int xhint = -1;                            // every id in [xhintFirst, xhint) is used
};
