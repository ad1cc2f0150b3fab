#pragma once
#include "core/Juce.h"

// The brand texts of the editions, kept with the edition table (XEdition.cpp):
// the component library matches a definition's OEM text against the running
// edition's brand, and folds edition 1's firm category away.
struct XEditionBrand
{
    // The brand of the running edition; empty for the shipped edition 8.
    static juce::String XgetEditionBrandText();
    // The firm name of edition 1 (one fixed text, whatever edition runs).
    static juce::String XgetEditionOneFirmName();
};
