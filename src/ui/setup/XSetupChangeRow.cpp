#include "ui/setup/XSetupChangeRow.h"

void XSetupChangeRow::XlayOut (juce::Button& change, juce::Button& apply, juce::Button& cancel, int width, int y)
{
    // At width 600 the change button spans 225 to 375, overlapping "Apply" (170 to 250) and
    // "Cancel" (350 to 430), so Xshow must never leave all three visible.
    change.setBounds ((width - 150) / 2, y, 150, 25);
    apply.setBounds (width / 2 - 130, y, 80, 25);
    cancel.setBounds (width / 2 + 50, y, 80, 25);
}

void XSetupChangeRow::Xshow (juce::Component& parent, juce::Button& change, juce::Button& apply, juce::Button& cancel, bool editing)
{
    for (auto* b : { &change, &apply, &cancel })
    {
        // Acts as an exclusive or: with editing true, the change button gives true != true,
        // hidden, and the others false != true, shown.
        const bool shown = (b == &change) != editing;
        if (! shown)
            parent.removeChildComponent (b);
        else if (b->getParentComponent() != &parent)
            parent.addAndMakeVisible (b);
        else
            b->setVisible (true);
    }
}
