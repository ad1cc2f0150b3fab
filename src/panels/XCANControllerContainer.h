#pragma once
#include "project/XNamedContainer.h"

// The controller of a CAN bus: its children include the CAN panels
// (XControlPanelCANContainer), no two of which may share a bus id.
class XCANControllerContainer : public XNamedContainer
{
public:
    // True when no CAN panel among the children has the bus id; children of
    // other classes do not count.
    bool XisBusIDFree (juce::uint8 busId) const;
};
