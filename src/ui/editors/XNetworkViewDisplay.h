#pragma once
#include "core/Juce.h"

// The network view canvas: the tiles of the physical devices are placed on it
// (they come with the network-view tiles). Plain until then.
class XNetworkViewDisplay : public juce::Component
{
public:
    XNetworkViewDisplay();
    ~XNetworkViewDisplay() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkViewDisplay)
};
