/*
 * Paints a view in layers: the sizable base first, then the icon and a bar holding the model's
 * name. The base paint zeroes the content bottom, and this one adds the height that icon and bar
 * take. Name and font size are read from the model at each paint, so a changed name shows at the
 * next repaint.
 */
#include "ui/views/XGUINamedComponent.h"
#include "core/util/XUtility.h"

XGUINamedComponent::XGUINamedComponent (XComponent* model) : XGUISizableComponent (model)
{
}

juce::String XGUINamedComponent::XgetComponentName()
{
    if (auto* model = xgetNamedModel())
        return model->XgetName();
    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XGUINamedComponent::XgetComponentName : Null data model");
    return {};
}

void XGUINamedComponent::paint (juce::Graphics& g)
{
    XGUISizableComponent::paint (g);
    auto* model = xgetNamedModel();
    if (model == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    const bool hasIcon = xshowIcon && xicon.isValid() && xiconWidth > 0 && xiconHeight > 0;
    const bool smallIcon = hasIcon && xiconHeight <= XSMALL_ICON_HEIGHT;

    // A small icon sits above the bar, a tall one below it.
    int barY = 2;
    if (smallIcon)
    {
        int iconW = xiconWidth, iconH = xiconHeight;
        if (iconW > w - 2)
        {
            // The height is scaled before the width is overwritten: a 40 by 10 icon in a view 32
            // wide becomes 30 by 7. The lower limit keeps a very flat icon 1 pixel high.
            iconH = juce::jmax (1, iconH * (w - 2) / iconW);
            iconW = w - 2;
        }
        if (! xmoving)
            g.drawImage (xicon, (w - iconW) / 2, 3, iconW, iconH, 0, 0, xicon.getWidth(), xicon.getHeight());
        // Uses the unscaled height whether or not the view is moving, so the bar stays put when a
        // move hides the icon.
        barY = xiconHeight + 3;
    }
    else if (hasIcon)
    {
        barY = 3;
    }
    // With a 40-pixel icon and a top bar the sum is 43 + 15 = 58, the icon's bottom edge at 18 +
    // 40.
    xcontentBottom += hasIcon ? xiconHeight + 3 : 2;

    juce::Rectangle<int> bar;
    switch (xnamePosition)
    {
        case 1: bar = { 3, barY, w - 6, XNAME_BAR_SIZE }; xcontentBottom += XNAME_BAR_SIZE; break;
        case 2: bar = { 3, 3, XNAME_BAR_SIZE, h - 6 }; break;
        case 3: bar = { w - 18, 3, XNAME_BAR_SIZE, h - 6 }; break;
        default: break;
    }
    if (! bar.isEmpty())
    {
        g.setColour (xcomponentColour);
        g.fillRoundedRectangle (bar.toFloat(), 5.0f);
        g.setFont ((float) juce::jmax (1, model->XgetFontSize()));
        if (xkeepNameImage)
        {
            xnameLine.XdrawTextInColour (g, model->XgetName(), bar, juce::Justification::centred, false, xtextColour);
        }
        else
        {
            g.setColour (xtextColour);
            xnameLine.XdrawText (g, model->XgetName(), bar, juce::Justification::centred, false);
        }
    }

    if (hasIcon && ! smallIcon && ! xmoving)
    {
        int iconW = xiconWidth, iconH = xiconHeight;
        if (iconW > w - 2)
        {
            iconH = juce::jmax (1, iconH * (w - 2) / iconW);
            iconW = w - 2;
        }
        g.drawImage (xicon, (w - iconW) / 2, 3 + XNAME_BAR_SIZE, iconW, iconH, 0, 0, xicon.getWidth(), xicon.getHeight());
    }
}
