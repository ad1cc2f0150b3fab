#include "panels/XCANControllerContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "panels/XControlPanelCANContainer.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCANControllerContainer> (XClassKey::XCANControllerContainer);

    const char* const childTags[] = { "CAN_PANEL" };
}

XCANControllerContainer::XCANControllerContainer()
{
    juce::ignoreUnused (registered);
    XsetAcceptedChildTags (childTags, 1);
}

bool XCANControllerContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<CAN_CONTROLLER")
        && XNamedContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</CAN_CONTROLLER>");
}

bool XCANControllerContainer::XisBusIDFree (juce::uint8 busId) const
{
    for (auto* child : XgetChildren())
        if (auto* panel = dynamic_cast<const XControlPanelCANContainer*> (child))
            if (panel->XgetBusID() == busId)
                return false;
    return true;
}
