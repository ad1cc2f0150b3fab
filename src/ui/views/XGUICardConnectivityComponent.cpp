/*
 * Adds card-slot labels to a connectable view by grouping neighbouring points that report the same
 * slot. Labels are built from the point views in one pass, then resized() gives them their final
 * position and paint() draws lines at their edges, so each step relies on the one before. They are
 * thrown away and built anew whenever the view is initialised or refreshed, or a point rebuild
 * reports a first change. The two vectors own the labels, while the view holds them as child
 * components.
 */
#include "ui/views/XGUICardConnectivityComponent.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XGUIIO.h"

namespace
{
    // The index of the first point of a label's run.
    const juce::Identifier firstPointKey ("firstPoint");
}

XGUICardConnectivityComponent::XGUICardConnectivityComponent (XComponent* model) : XGUIConnectivityComponent (model)
{
}

XGUICardConnectivityComponent::~XGUICardConnectivityComponent()
{
    xdeleteSlotLabels();
}

void XGUICardConnectivityComponent::XobjectInitialize()
{
    XGUIConnectivityComponent::XobjectInitialize();
    // Set after the base initialisation so that black is the value that remains.
    xlabelColour = juce::Colours::black;
    xrebuildSlotLabels();
}

bool XGUICardConnectivityComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The range is half open: with 24 slots it covers 114 to 137, and id 120 means slot index 6.
    // Other ids go straight to the base class.
    if (propertyId >= XFIRST_SLOT_PROPERTY && propertyId < XFIRST_SLOT_PROPERTY + XCardConnectivityComponent::XNUM_SLOTS)
    {
        auto* card = xgetCardModel();
        if (card == nullptr)
            return false;
        juce::String message;
        // A refused choice returns before the base call, so the value is not passed on.
        if (! card->XcheckSlotCardChoice (propertyId - XFIRST_SLOT_PROPERTY, value.toString(), message))
        {
            XshowWarningOkCancelBox (message);
            return false;
        }
    }
    return XGUIConnectivityComponent::XsetPropertyValue (propertyId, value);
}

void XGUICardConnectivityComponent::XrefreshFromModel()
{
    XGUIConnectivityComponent::XrefreshFromModel();
    xrebuildSlotLabels();
}

void XGUICardConnectivityComponent::XremoveFromCanvas()
{
    XGUIConnectivityComponent::XremoveFromCanvas();
    xdeleteSlotLabels();
}

void XGUICardConnectivityComponent::XbeginMove()
{
    XGUIConnectivityComponent::XbeginMove();
    // The labels are hidden, not deleted, so XendMove can show the same ones again. paint() leaves
    // out their lines for as long as xmoving is set.
    for (auto* labels : { &xinputSlotLabels, &xoutputSlotLabels })
        for (auto& label : *labels)
            label->setVisible (false);
}

void XGUICardConnectivityComponent::XendMove()
{
    XGUIConnectivityComponent::XendMove();
    for (auto* labels : { &xinputSlotLabels, &xoutputSlotLabels })
        for (auto& label : *labels)
            label->setVisible (true);
}

bool XGUICardConnectivityComponent::xreConstructIOPoints (int behaviour, int count, XPointViews& points,
                                                          juce::Array<XGUIIO*>& changed, bool& anyChanged)
{
    // anyChanged may already be true from an earlier call, so its old value is kept to tell
    // whether this call was the one that set it.
    const bool wasChanged = anyChanged;
    const bool result = XGUIConnectivityComponent::xreConstructIOPoints (behaviour, count, points, changed, anyChanged);
    if (anyChanged && ! wasChanged)
        xrebuildSlotLabels();
    return result;
}

void XGUICardConnectivityComponent::xdeleteSlotLabels()
{
    for (auto* labels : { &xinputSlotLabels, &xoutputSlotLabels })
    {
        // Each label leaves the child list while it still exists; clear() then destroys it. With
        // empty vectors this does nothing, so repeated calls are harmless.
        for (auto& label : *labels)
            removeChildComponent (label.get());
        labels->clear();
    }
}

void XGUICardConnectivityComponent::xrebuildSlotLabels()
{
    xdeleteSlotLabels();
    auto* card = xgetCardModel();
    // Finds runs of equal slot numbers. Points with slots 1, 1, 1, 2 give "S1" for indices 0 to 2
    // and "S2" for index 3. A missing point or model ends a run and is skipped, and end starts at
    // i + 1, so the loop always advances.
    const auto build = [&] (XPointViews& points, std::vector<std::unique_ptr<juce::Label>>& labels) {
        const int count = juce::jmin (XMAX_POINTS, points.size());
        for (int i = 0; i < count;)
        {
            auto* point = points.getUnchecked (i);
            auto* model = point != nullptr ? point->XgetIOModel() : nullptr;
            if (model == nullptr)
            {
                ++i;
                continue;
            }
            const int slot = model->XgetCardSlot();
            int end = i + 1;
            while (end < count && points.getUnchecked (end) != nullptr && points.getUnchecked (end)->XgetIOModel() != nullptr
                   && points.getUnchecked (end)->XgetIOModel()->XgetCardSlot() == slot)
                ++end;
            // The master card's and the option cards' points (slot -1) are in
            // no slot: they get no label, as in the drawing export.
            if (slot == -1)
            {
                i = end;
                continue;
            }

            // Slot numbers count from 1 but the model's lookup from 0. Without a card model, or
            // with a number outside the range, the label is still made, with an empty name in its
            // tooltip.
            const juce::String name = card != nullptr && slot >= 1 && slot <= XCardConnectivityComponent::XNUM_SLOTS
                                          ? card->XgetSlotCardDefinitionName (slot - 1)
                                          : juce::String();
            auto label = std::make_unique<juce::Label> (juce::String(), "S" + juce::String (slot));
            label->setColour (juce::Label::backgroundColourId, juce::Colour (XSLOT_COLOUR));
            label->setColour (juce::Label::textColourId, juce::Colours::white);
            label->setTooltip ("Option Card Slot " + juce::String (slot) + ": " + name);
            // x is provisional until resized() runs. A run of three points gives a height of 3 *
            // 10 - 1 = 29.
            label->setBounds (0, point->XgetPointY(), XSLOT_LABEL_WIDTH, (end - i) * 10 - 1);
            // Keeps the index, not a pointer, so resized() can look up the run's first point and
            // follow its y.
            label->getProperties().set (firstPointKey, i);
            addAndMakeVisible (label.get());
            labels.push_back (std::move (label));
            i = end;
        }
    };
    build (xinputPoints, xinputSlotLabels);
    build (xoutputPoints, xoutputSlotLabels);
    // Adding a child does not trigger resized(), so it is called here to move the new labels away
    // from x 0.
    resized();
}

void XGUICardConnectivityComponent::resized()
{
    XGUIConnectivityComponent::resized();
    const int w = juce::jmax (getWidth(), xminWidth);
    // Each label keeps its y: that of the first point of its run.
    const auto place = [] (juce::Label& label, const XPointViews& points, int x) {
        int y = label.getY();
        // If the lookup yields no point, the label keeps its current y.
        if (auto* first = points[(int) label.getProperties()[firstPointKey]])
            y = first->XgetPointY();
        label.setBounds (x, y, XSLOT_LABEL_WIDTH, label.getHeight());
    };
    for (auto& label : xinputSlotLabels)
        if (xinputLayout == 3)
            place (*label, xinputPoints, w / 2 - 29);
    for (auto& label : xoutputSlotLabels)
        if (xoutputLayout == 4)
            place (*label, xoutputPoints, w / 2 + 1);
}

void XGUICardConnectivityComponent::paint (juce::Graphics& g)
{
    XGUIConnectivityComponent::paint (g);
    if (xmoving)
        return;
    const int w = juce::jmax (getWidth(), xminWidth);
    g.setColour (juce::Colour (XSLOT_COLOUR));
    for (auto& label : xinputSlotLabels)
    {
        // The lines follow the label's bounds. A label at y 40 and 29 high has its bottom at 69,
        // the pixel row left free by the "less one" in its height.
        g.drawHorizontalLine (label->getY(), 20.0f, (float) (w / 2));
        g.drawHorizontalLine (label->getBottom(), 20.0f, (float) (w / 2));
    }
    for (auto& label : xoutputSlotLabels)
    {
        g.drawHorizontalLine (label->getY(), (float) (w / 2), (float) (w - 20));
        g.drawHorizontalLine (label->getBottom(), (float) (w / 2), (float) (w - 20));
    }
}
