/*
 * Finds, takes and gives back ids in a bitmap that grows on demand. Taking an id sets its bit,
 * marks a word that became full in the summary and moves the hint on; removing one undoes all
 * three, so bitmap, summary and hint have to change together.
 */
#include "records/XIOBufferIDSet.h"
#include <bit>

namespace
{
    constexpr juce::uint64 allOnes = ~(juce::uint64) 0;
}

size_t XIOBufferIDSet::xnextWordNotFull (size_t word) const
{
    size_t summary = word >> 6;
    if (summary >= xfull.size())
        return word;
    // Masks out the words before the start: word 70 is bit 6 of summary word 1, so 64 to 69 are
    // ignored.
    juce::uint64 open = ~xfull[summary] & (allOnes << (word & 63));
    while (open == 0)
    {
        if (++summary >= xfull.size())
            return summary << 6;
        open = ~xfull[summary];
    }
    return (summary << 6) + (size_t) std::countr_zero (open);
}

int XIOBufferIDSet::XfindFree (int first, int last) const
{
    // The hint holds only for the span start it was made with; another start scans from its own
    // first id.
    const int id = (first == xhintFirst && xhint > first) ? xhint : first;
    if (id < 0)
        return id <= last ? id : -1;   // never in the set; the callers take it for none
    if (id > last)
        return -1;
    size_t word = (size_t) id >> 6;
    if (word >= xwords.size())
        return id;   // nothing stored this high
    juce::uint64 free = ~xwords[word] & (allOnes << (id & 63));
    if (free == 0)
    {
        // The full words after it are passed over through the summary.
        word = xnextWordNotFull (word + 1);
        if (word >= xwords.size())
        {
            // Every stored word from here is full, so the first id past them is the candidate.
            const auto next = (juce::int64) word << 6;
            return next <= last ? (int) next : -1;
        }
        free = ~xwords[word];
    }
    const int found = (int) (word << 6) + std::countr_zero (free);
    return found <= last ? found : -1;
}

void XIOBufferIDSet::xgrow (size_t word)
{
    xwords.resize (word + 1, 0);
    xfull.resize ((xwords.size() + 63) >> 6, 0);
}

int XIOBufferIDSet::XtakeFree (int first, int last)
{
    const int id = XfindFree (first, last);
    if (id < 0)
    {
        // Remembers the span as used up, so the next request with this start fails without a scan.
        if (last >= first)
        {
            xhintFirst = first;
            xhint = last + 1;
        }
        return -1;
    }

    const auto word = (size_t) id >> 6;
    if (word >= xwords.size())
        xgrow (word);
    auto& bits = xwords[word];
    bits |= (juce::uint64) 1 << (id & 63);
    if (bits == allOnes)
        xfull[word >> 6] |= (juce::uint64) 1 << (word & 63);
    ++xcount;
    xhintFirst = first;
    xhint = id + 1;
    return id;
}

void XIOBufferIDSet::Xremove (int id)
{
    if (! Xcontains (id))
        return;
    const auto word = (size_t) id >> 6;
    xwords[word] &= ~((juce::uint64) 1 << (id & 63));
    xfull[word >> 6] &= ~((juce::uint64) 1 << (word & 63));
    --xcount;
    // Pulls the hint back to keep everything below it used: with hint 110, removing 104 makes 104
    // the next id found.
    if (id >= xhintFirst && id < xhint)
        xhint = id;
}
