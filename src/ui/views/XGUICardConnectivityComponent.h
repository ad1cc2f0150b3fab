#pragma once
#include "model/XCardConnectivityComponent.h"
#include "ui/views/XGUIConnectivityComponent.h"
#include <memory>
#include <vector>

// The view of a device built from IO cards: a connectable view with black
// point labels and one slot label per run of points of one card slot, "S"
// and the slot number in white on blue, 28 pixels wide and as high as the
// run (10 pixels a point, less one), with the slot's card name in its
// tooltip ("Option Card Slot 1: AIN4"). Input labels lie at x = w / 2 - 29
// (input layout 3), output labels at x = w / 2 + 1 (output layout 4); a blue
// line marks the top and bottom of each run across that half of the view.
// Points of no slot (the master card's, the audio-network and network IO
// cards', slot -1) get no label.
//
// Property ids 114 to 137 are the 24 option slots: a card choice is checked
// by the model first and its refusal shown to the user.
class XGUICardConnectivityComponent : public XGUIConnectivityComponent
{
public:
    static constexpr int XFIRST_SLOT_PROPERTY = 114;
    static constexpr int XSLOT_LABEL_WIDTH = 28;
    static constexpr juce::uint32 XSLOT_COLOUR = 0xff0000ff;

    explicit XGUICardConnectivityComponent (XComponent* model);
    ~XGUICardConnectivityComponent() override;

    // The connectable initialisation with black labels, then the slot labels.
    void XobjectInitialize() override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The connectable refresh, then the slot labels anew.
    void XrefreshFromModel() override;
    void XremoveFromCanvas() override;
    // Slot labels hidden while moving.
    void XbeginMove() override;
    void XendMove() override;
    bool xreConstructIOPoints (int behaviour, int count, XPointViews& points,
                               juce::Array<XGUIIO*>& changed, bool& anyChanged) override;

    const std::vector<std::unique_ptr<juce::Label>>& XgetInputSlotLabels() const { return xinputSlotLabels; }
    const std::vector<std::unique_ptr<juce::Label>>& XgetOutputSlotLabels() const { return xoutputSlotLabels; }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    XCardConnectivityComponent* xgetCardModel() const { return dynamic_cast<XCardConnectivityComponent*> (xmodel); }
    void xrebuildSlotLabels();
    void xdeleteSlotLabels();

    std::vector<std::unique_ptr<juce::Label>> xinputSlotLabels;
    std::vector<std::unique_ptr<juce::Label>> xoutputSlotLabels;
};
