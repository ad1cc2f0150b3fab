#include "records/XHalvorinPanelImageConfig.h"

juce::String XHalvorinPanelImageConfig::XmakePanelImageName (const juce::Image& image)
{
    ximages.add (image);
    return "PanelImage_" + juce::String (ximages.size());
}
