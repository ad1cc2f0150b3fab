#pragma once
#include <memory>
#include "core/Juce.h"

// Which web pages show each bound parameter: under the 32-bit string hash of
// "deviceid:64bitid" (both in decimal), the set of page indices, each set a
// hash map of 101 slots from page index to page index, made at the first
// use of its hash. The web entries of the page items fill it while a site is
// written; the web DSP list reads and empties it.
class XParameterPageMap
{
public:
    XParameterPageMap() = default;
    XParameterPageMap (const XParameterPageMap&) = delete;
    XParameterPageMap& operator= (const XParameterPageMap&) = delete;

    void XaddPage (int parameterHash, int pageIndex)
    {
        auto* pages = pagesByHash[parameterHash];
        if (pages == nullptr)
        {
            pages = owned.add (new juce::HashMap<int, int> (101));
            pagesByHash.set (parameterHash, pages);
        }
        pages->set (pageIndex, pageIndex);
    }

    // The page set of a hash, or null.
    const juce::HashMap<int, int>* XgetPages (int parameterHash) const { return pagesByHash[parameterHash]; }
    int XgetNumParameters() const { return pagesByHash.size(); }
    // Takes the page set of a hash out of the map (null when it has none).
    std::unique_ptr<juce::HashMap<int, int>> XtakePages (int parameterHash)
    {
        auto* pages = pagesByHash[parameterHash];
        if (pages == nullptr)
            return nullptr;
        pagesByHash.remove (parameterHash);
        owned.removeObject (pages, false);
        return std::unique_ptr<juce::HashMap<int, int>> (pages);
    }
    const juce::HashMap<int, juce::HashMap<int, int>*>& XgetAll() const { return pagesByHash; }
    void Xclear()
    {
        pagesByHash.clear();
        owned.clear();
    }

private:
    juce::HashMap<int, juce::HashMap<int, int>*> pagesByHash;
    juce::OwnedArray<juce::HashMap<int, int>> owned;
};
