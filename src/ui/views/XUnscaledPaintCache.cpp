/*
 * Paints the owner once into an image of its own size and draws that image until an invalidation,
 * a release or a size change calls for a new painting.
 */
#include "ui/views/XUnscaledPaintCache.h"

void XUnscaledPaintCache::paint (juce::Graphics& g)
{
    auto& context = g.getInternalContext();
    if (context.isVectorDevice() || context.getPhysicalPixelScaleFactor() != 1.0f)
    {
        xowner.paintEntireComponent (g, false);
        return;
    }

    const int w = xowner.getWidth(), h = xowner.getHeight();
    if (w <= 0 || h <= 0)
        return;
    if (! ximage.isValid() || ximage.getWidth() != w || ximage.getHeight() != h)
    {
        ximage = juce::Image (xowner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, w, h, ! xowner.isOpaque());
        xvalid = false;
    }
    if (! xvalid)
    {
        // The image is reused between paintings, so without this the old pixels would show through
        // the owner's transparent parts.
        if (! xowner.isOpaque())
            ximage.clear (ximage.getBounds());
        juce::Graphics image (ximage);
        xowner.paintEntireComponent (image, true);   // its alpha is applied when the image is drawn
        xvalid = true;
        ++xnumPaints;
    }
    g.setColour (juce::Colours::black.withAlpha (xowner.getAlpha()));
    g.drawImageAt (ximage, 0, 0);
}

bool XUnscaledPaintCache::invalidateAll()
{
    xvalid = false;
    // True lets the framework pass the repaint on to the parent; false would stop it here and
    // leave the old picture on screen.
    return true;
}

bool XUnscaledPaintCache::invalidate (const juce::Rectangle<int>&)
{
    xvalid = false;
    return true;
}

void XUnscaledPaintCache::releaseResources()
{
    ximage = {};
    xvalid = false;
}
