#include "panels/XCANControllerContainer.h"
#include "panels/XControlPanelCANContainer.h"

bool XCANControllerContainer::XisBusIDFree (juce::uint8 busId) const
{
    for (auto* child : XgetChildren())
        if (auto* panel = dynamic_cast<const XControlPanelCANContainer*> (child))
            if (panel->XgetBusID() == busId)
                return false;
    return true;
}
