#include "panels/XControlPanelContainer.h"
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "protocols/generic/XDSPGenericParameterID.h"

bool XControlPanelContainer::XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice,
                                            juce::HashMap<int, juce::int64>* deviceList,
                                            juce::HashMap<int, XDSPGenericParameterID*>* genericTable,
                                            juce::HashMap<int, int>* dspTypeTable)
{
    for (auto* child : XgetChildren())
        if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
            control->XmapDeviceIDs (componentToDevice, deviceList, genericTable, dspTypeTable);
    return true;
}

bool XControlPanelContainer::XregisterPanelImages (XHalvorinPanelImageConfig& images, int& status, juce::String& errorText)
{
    for (auto* child : XgetChildren())
        if (auto* button = dynamic_cast<XControlButtonComponent*> (child))
        {
            bool missingPicture = false;
            if (! button->XregisterPanelImages (images, missingPicture, errorText))
            {
                status = 2;
                return false;
            }
        }
        else
        {
            // Image items and page buttons report a name without bytes in the text and go on.
            int emptyPicture = 0;
            if (auto* image = dynamic_cast<XDrawingImageComponent*> (child))
                image->XregisterPanelImages (images, emptyPicture, errorText);
            else if (auto* pageButton = dynamic_cast<XDrawingPageButtonComponent*> (child))
                pageButton->XregisterPanelImages (images, emptyPicture, errorText);
        }
    return true;
}

void XControlPanelContainer::xbindGenericControlsToLuaDriver (int driverId)
{
    for (auto* child : XgetChildren())
        if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
            if (dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstParameterID()) != nullptr)
                control->XsetLuaDriverID (driverId);
}
