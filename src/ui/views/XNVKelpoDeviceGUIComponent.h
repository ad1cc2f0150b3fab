#pragma once
#include "ui/views/XNVDorvanControlDeviceGUIComponent.h"

// The network-view tile of the Kelpo wall controller and the Temra wall
// panel (410011): the Dorvan control tile with the single-item recovery menu
// while the device is in recovery mode (item 18: the network recovery of
// kind 5) and the upgrade-in-progress cover. It acts only for a Kelpo device.
class XNVKelpoDeviceGUIComponent : public XNVDorvanControlDeviceGUIComponent
{
public:
    using XNVDorvanControlDeviceGUIComponent::XNVDorvanControlDeviceGUIComponent;

    // The proxy's upgrade-in-progress flag first, then the base reading.
    void XobtainDataFromModel() override;
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 18 the network recovery; other ids to the Dorvan control tile.
    void XperformPopupAction (int actionId) override;
    // The upgrade cover lies over the tile's buttons, icons and labels too.
    void paintOverChildren (juce::Graphics& g) override;

    bool XisUpgradeInProgress() const { return xupgradeInProgress; }

protected:
    bool xacceptsDevice() const override;

    bool xupgradeInProgress = false;
};
