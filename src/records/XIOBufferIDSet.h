#pragma once
#include "core/Juce.h"
#include <vector>

// The ids one range or the general pool of an IO-buffer id allocator has given
// out, with the scan for the lowest free id in a span. Ids are 0 to 65535,
// kept as one bit each (a compile takes and gives back an id per connected
// output, so the set is asked thousands of times per compile). A hint (every
// id from the span's first up to it is used) lets a compile take thousands of
// ids one by one without rescanning the used ones; the answers are those of a
// scan from the first id. A summary with one bit per word of 64 ids (the
// word is full) lets the scan pass over the runs of full words below the
// ids given back last without reading them.
class XIOBufferIDSet
{
public:
    XIOBufferIDSet() = default;

    // The lowest id from first to last inclusive that is not in the set, or -1.
    int XfindFree (int first, int last) const;
    // XfindFree, and the id found is added.
    int XtakeFree (int first, int last);

    bool Xcontains (int id) const
    {
        const auto word = (size_t) id >> 6;
        return id >= 0 && word < xwords.size() && (xwords[word] >> (id & 63) & 1) != 0;
    }
    // Removes the id when it is there.
    void Xremove (int id);
    int Xsize() const { return xcount; }

private:
    // The first word from the given one on that is not full (past the stored
    // words when every stored one from there is).
    size_t xnextWordNotFull (size_t word) const;
    // Stores the words up to the given one (and their summary bits).
    void xgrow (size_t word);

    std::vector<juce::uint64> xwords;   // bit (id % 64) of word (id / 64): the id is used
    std::vector<juce::uint64> xfull;    // bit (w % 64) of word (w / 64): xwords[w] holds 64 used ids
    int xcount = 0;
    int xhintFirst = -1;                 // the span the hint belongs to
    int xhint = -1;                      // every id in [xhintFirst, xhint) is used
};
