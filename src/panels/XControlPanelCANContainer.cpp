#include "panels/XControlPanelCANContainer.h"

bool XControlPanelCANContainer::XsetBusID (juce::uint8 busId)
{
    if (busId > kHighestBusID)
        return false;
    xbusID = busId;
    return true;
}
