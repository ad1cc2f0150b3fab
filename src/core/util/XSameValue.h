#pragma once
#include "core/Juce.h"
#include <cstring>

// Whether two values are equal as the framework's comparison says, with byte
// blocks compared by their bytes: the framework's own block comparison hands
// an empty block's null data to memcmp.
inline bool XsameValue (const juce::var& a, const juce::var& b)
{
    const auto* x = a.getBinaryData();
    const auto* y = b.getBinaryData();
    if (x == nullptr && y == nullptr)
        return a == b;
    if (x == nullptr || y == nullptr)
        return false;
    return x->getSize() == y->getSize() && (x->getSize() == 0 || std::memcmp (x->getData(), y->getData(), x->getSize()) == 0);
}
