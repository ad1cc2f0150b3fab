#pragma once
#include "ui/views/XSeriesDeviceGUIComponent.h"

// The project tile of a Dorvan control device, a touch-panel controller
// (view id 400009). Its popup menu, outside display mode 1:
//
//   physical devices found   Dorvan DSP devices   the menu gets
//   yes                      yes                  "Map Physical Device ..." holding "Physical Devices ..."
//                                                 and "Associate Vistap design with Dorvan DSP Devices ..."
//   yes                      no                   "Map Physical Device ..." holding the physical list
//   no                       yes                  "Associate Vistap design ..." holding the association list
//   no                       no                   "Map Physical Device ..." holding the disabled item 1000
//
// then a separator; with the SUPER_USER setting item 61 "Export Universal
// Control Panel" and a separator; then the base items. The association
// items (2000001 + index, "name (DESC)") name the project's Dorvan DSP
// devices in project order, ticked when this device is linked to one;
// choosing one toggles the link. Message thread only.
class XDorvanControlDeviceGUIComponent : public XSeriesDeviceGUIComponent
{
public:
    static constexpr int XMENU_EXPORT_UNIVERSAL = 61;
    static constexpr int XMENU_FIRST_ASSOCIATION = 2000001;

    using XSeriesDeviceGUIComponent::XSeriesDeviceGUIComponent;

    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;

private:
    void xfillAssociationList (juce::PopupMenu& list);
    void xtoggleAssociation (int actionId);
    void xexportUniversalControlPanel();
};
