#include "records/XIOBufferIDSet.h"

bool XIOBufferIDSet::Xcontains (int id) const
{
    if (id < 0)
        return xnegative.count (id) != 0;
    const auto word = (size_t) id >> 6;
    return word < xbits.size() && (xbits[word] >> (id & 63) & 1u) != 0;
}

void XIOBufferIDSet::xadd (int id)
{
    if (Xcontains (id))
        return;
    if (id < 0)
        xnegative.insert (id);
    else
    {
        const auto word = (size_t) id >> 6;
        if (word >= xbits.size())
            xbits.resize (word + 1, 0);
        xbits[word] |= std::uint64_t { 1 } << (id & 63);
    }
    ++xcount;
}

int XIOBufferIDSet::XfindFree (int first, int last) const
{
    int id = (first == xhintFirst && xhint > first) ? xhint : first;
    for (; id <= last; ++id)
        if (! Xcontains (id))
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

    xadd (id);
    xhintFirst = first;
    xhint = id + 1;
    return id;
}

void XIOBufferIDSet::Xremove (int id)
{
    if (Xcontains (id))
    {
        if (id < 0)
            xnegative.erase (id);
        else
            xbits[(size_t) id >> 6] &= ~(std::uint64_t { 1 } << (id & 63));
        --xcount;
    }
    if (id >= xhintFirst && id < xhint)
        xhint = id;
}
