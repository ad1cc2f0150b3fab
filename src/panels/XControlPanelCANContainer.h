#pragma once
#include "panels/XControlPanelContainer.h"

// A panel on the CAN bus of a CAN controller (XCANControllerContainer). Its
// bus id (BUS_ID, 0 to 15) is unique among the CAN panels of one controller.
class XControlPanelCANContainer : public XControlPanelContainer
{
public:
    static constexpr juce::uint8 kHighestBusID = 15;

    juce::uint8 XgetBusID() const { return xbusID; }
    // Stores an id of 0 to 15; any other id is refused (false, id kept).
    bool XsetBusID (juce::uint8 busId);

private:
    juce::uint8 xbusID = 0;
};
