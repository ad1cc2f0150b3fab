#include "records/XIOBufferIDSet.h"

int XIOBufferIDSet::XfindFree (int first, int last) const
{
    int id = (first == xhintFirst && xhint > first) ? xhint : first;
    for (; id <= last; ++id)
        if (! xused.contains (id))
            return id;
    return -1;
}

int XIOBufferIDSet::XtakeFree (int first, int last)
{
    const int id = XfindFree (first, last);
    if (id < 0)
    {
        if (last >= first)
        {
            xhintFirst = first;
            xhint = last + 1;
        }
        return -1;
    }

    xused.set (id, id);
    xhintFirst = first;
    xhint = id + 1;
    return id;
}

void XIOBufferIDSet::Xremove (int id)
{
    xused.remove (id);
    if (id >= xhintFirst && id < xhint)
        xhint = id;
}
