#pragma once
#include "core/Juce.h"

// Keeps what a component paints (with its children) as an image, painted
// again only after the component asked for a repaint of any part of itself
// (the framework tells the cache of every repaint, resize and visibility or
// look-and-feel change), and draws the image while its parent's context
// draws one pixel per unit. A scaled context (a zoomed canvas) or a vector
// device paints the component directly, as without a cache, so that nothing
// is resampled. The component's layers are blended into the image and the
// image over the parent, where painting directly blends each layer over the
// parent: at edges where two layers overlap the result may round a step or
// two apart. For the small children of views that repaint often while the
// children do not change (the buttons of the network tiles).
//
//     button.setCachedComponentImage (new XUnscaledPaintCache (button));   // the component owns it
//
// Message thread only.
class XUnscaledPaintCache : public juce::CachedComponentImage
{
public:
    explicit XUnscaledPaintCache (juce::Component& owner) : xowner (owner) {}

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    // The times the component was painted into the image.
    int XgetNumPaints() const { return xnumPaints; }

private:
    juce::Component& xowner;
    juce::Image ximage;
    bool xvalid = false;
    int xnumPaints = 0;
};
