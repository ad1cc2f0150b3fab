/*
 * Adds each entry to two parallel arrays, with an empty placeholder in the other one, so
 * "PanelImage_3" is index 2 in both.
 */
#include "records/XHalvorinPanelImageConfig.h"

juce::String XHalvorinPanelImageConfig::XmakePanelImageName (const juce::Image& image)
{
    ximages.add (image);
    xpictureBytes.add (juce::MemoryBlock());
    return "PanelImage_" + juce::String (ximages.size());
}

juce::String XHalvorinPanelImageConfig::XmakePanelImageName (const juce::MemoryBlock& pictureBytes)
{
    ximages.add (juce::Image());
    xpictureBytes.add (pictureBytes);
    return "PanelImage_" + juce::String (ximages.size());
}
