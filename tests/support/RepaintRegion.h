#pragma once
// What a window does with the repaints its components ask for, for the tests
// and benchmarks that look at it: each area asked for is added to one region
// (merging what overlaps, as the peer's list does) instead of being painted.
// Set on the component that stands for the window:
//     setCachedComponentImage (new XRepaintRegionRecorder (*this, region));
#include "core/Juce.h"

class XRepaintRegionRecorder : public juce::CachedComponentImage
{
public:
    XRepaintRegionRecorder (juce::Component& window, juce::RectangleList<int>& region) : window (window), region (region) {}

    void paint (juce::Graphics& g) override { window.paintEntireComponent (g, false); }
    bool invalidateAll() override { return invalidate (window.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        region.add (area.getIntersection (window.getLocalBounds()));
        return false;
    }
    void releaseResources() override {}

private:
    juce::Component& window;
    juce::RectangleList<int>& region;
};
