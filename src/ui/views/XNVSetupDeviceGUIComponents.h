#pragma once
#include "ui/views/XNVDeviceGUIComponent.h"
#include "ui/views/XNVSetupDialogs.h"

// The network-view tiles that add only their device's setup dialog to the
// tile base: item 3 "Device Setup..." and a separator before the base items,
// and action 3 (also a double click) opening the dialog for a device of the
// tile's kind. The serial-over-IP adapter's tile (410010) opens the adapter
// setup dialog titled UI text 216; the Dante tile (410007) the Dante setup
// dialog titled UI text 185.
class XNVSetupDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;

protected:
    XNVSetupDeviceGUIComponent (XComponent* model, XNVSetupDialog dialog, int titleTextId);
    // Whether the device is of the tile's kind.
    virtual bool xacceptsDevice (XPhysicalDevice& device) const = 0;

private:
    XNVSetupDialog xdialog;
    int xtitleTextId;
};

class XNVKovraDeviceGUIComponent : public XNVSetupDeviceGUIComponent
{
public:
    explicit XNVKovraDeviceGUIComponent (XComponent* model);

protected:
    bool xacceptsDevice (XPhysicalDevice& device) const override;
};

class XNVDanteDeviceGUIComponent : public XNVSetupDeviceGUIComponent
{
public:
    explicit XNVDanteDeviceGUIComponent (XComponent* model);

protected:
    bool xacceptsDevice (XPhysicalDevice& device) const override;
};
