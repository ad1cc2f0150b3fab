#pragma once
#include "project/XNamedContainer.h"

// The controller of a CAN bus (CAN_CONTROLLER, object type 130025), owned
// by a main-family DSP device whose model has CAN: its children include the
// CAN panels (CAN_PANEL, XControlPanelCANContainer), no two of which may
// share a bus id.
class XCANControllerContainer : public XNamedContainer
{
public:
    XCANControllerContainer();

    // "\n<CAN_CONTROLLER", the named container's element, "\n</CAN_CONTROLLER>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;

    // True when no CAN panel among the children has the bus id; children of
    // other classes do not count.
    bool XisBusIDFree (juce::uint8 busId) const;
};
