#include "records/XIOBufferIDSet.h"
#include <bit>

int XIOBufferIDSet::XfindFree (int first, int last) const
{
    int id = (first == xhintFirst && xhint > first) ? xhint : first;
    if (id < 0)
        return id <= last ? id : -1;   // never in the set; the callers take it for none
    while (id <= last)
    {
        const auto word = (size_t) id >> 6;
        if (word >= xwords.size())
            return id;   // nothing stored this high
        const juce::uint64 free = ~xwords[word] & (~(juce::uint64) 0 << (id & 63));
        if (free != 0)
        {
            const int found = (int) (word << 6) + std::countr_zero (free);
            return found <= last ? found : -1;
        }
        id = (int) (word + 1) << 6;
    }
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

    const auto word = (size_t) id >> 6;
    if (word >= xwords.size())
        xwords.resize (word + 1, 0);
    xwords[word] |= (juce::uint64) 1 << (id & 63);
    ++xcount;
    xhintFirst = first;
    xhint = id + 1;
    return id;
}

void XIOBufferIDSet::Xremove (int id)
{
    if (! Xcontains (id))
        return;
    xwords[(size_t) id >> 6] &= ~((juce::uint64) 1 << (id & 63));
    --xcount;
    if (id >= xhintFirst && id < xhint)
        xhint = id;
}
