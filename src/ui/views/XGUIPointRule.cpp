/*
 * Picks a point's colour from its drop, selection and link state, then fills the shared path for
 * its direction with it. The state is read afresh at each call, so nothing is kept between paints.
 */
#include "ui/views/XGUIPointRule.h"
#include "ui/views/XSharedViewResources.h"

juce::Colour XgetPointRuleColour (const XGUIIO& point, juce::uint32 connected)
{
    // Tested first, so a selected point still turns red under a drop.
    if (point.XisDropHighlighted())
        return juce::Colour (0xffff0000u);
    if (point.XisSelected())
        return juce::Colour (0xffc6802fu);
    auto* model = point.XgetIOModel();
    const juce::Colour colour (connected);
    return model != nullptr && model->XisConnected() ? colour : colour.withAlpha ((juce::uint8) 0x66);
}

bool XfillPointRuleShape (juce::Graphics& g, const XGUIIO& point, juce::uint32 connected, int inputShape,
                          int outputShape, int bothShape)
{
    auto* model = point.XgetIOModel();
    if (model == nullptr)
        return false;
    const int direction = model->XgetDirection();
    const int shape = direction == XIO::XINPUT ? inputShape
                    : direction == XIO::XOUTPUT ? outputShape
                    : direction == XIO::XINOUT ? bothShape : 0;
    // A null path ends the call before the graphics colour is touched.
    const auto* path = XgetSharedViewPath (shape);
    if (path == nullptr)
        return false;
    g.setColour (XgetPointRuleColour (point, connected));
    g.fillPath (*path);
    return true;
}
