/*
 * Keeps a side panel's collapsed flag and width and calls the registered listeners after either
 * one really changes. Both setters return early on an equal value, so a listener that sets the
 * same state again from its callback does not start another round.
 */
#include "ui/editors/XSidePanel.h"
#include "ui/editors/XPanelListeners.h"
#include "ui/kit/XPanelColours.h"

XSidePanel::XSidePanel (const juce::String& name)
{
    setName (name);
}

XSidePanel::~XSidePanel() = default;

void XSidePanel::XaddResizeListener (XTopLevelPanelResizeListener* listener)
{
    if (listener != nullptr)
        resizeListeners.addIfNotAlreadyThere (listener);
}

void XSidePanel::XremoveResizeListener (XTopLevelPanelResizeListener* listener)
{
    resizeListeners.removeFirstMatchingValue (listener);
}

void XSidePanel::XsetMinimised (bool shouldBeMinimised)
{
    if (minimised == shouldBeMinimised)
        return;
    minimised = shouldBeMinimised;
    xminimisedChanged();
    xtellListeners();
}

void XSidePanel::XsetPanelWidth (int width)
{
    // Clamping comes before the comparison: with the panel at 20, a request for 5 becomes 20 and
    // counts as no change.
    width = juce::jmax (XCOLLAPSED_WIDTH, width);
    if (panelWidth == width)
        return;
    panelWidth = width;
    xtellListeners();
}

void XSidePanel::xtellListeners()
{
    // Newest first; a listener may remove itself during its call.
    for (int i = resizeListeners.size(); --i >= 0;)
        if (i < resizeListeners.size())
            resizeListeners.getUnchecked (i)->XtopLevelPanelResized (this);
}

void XSidePanel::paint (juce::Graphics& g)
{
    g.fillAll (XgetPanelBackgroundColour());
}
