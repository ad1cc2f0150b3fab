#pragma once
#include "ui/views/XNVDeviceGUIComponent.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/views/XNVTileMenus.h"

class XHalvorinPhysicalDevice;

// The network-view tile of the current family's control devices and of the
// touch-panel controller (410009; also the base of the Kelpo tile). Its menu
// is the family menu without the login, mute, card, USB recovery and
// re-synchronisation rows, with "Clear All User Data" after the flash items.
// It acts only for a device of the maker's families. Its firmware update
// (item 4) asks message 207 and goes on in its own result callback with
// dialog id 3, which accepts firmware type 4 as well.
class XNVDorvanControlDeviceGUIComponent : public XNVDeviceGUIComponent,
                                           public XModalDialogResultListener
{
public:
    explicit XNVDorvanControlDeviceGUIComponent (XComponent* model);
    ~XNVDorvanControlDeviceGUIComponent() override;

    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 3 the device setup dialog, 4 firmware update, 10/11 flashing, 13 clear data, 14 reboot,
    // 22 WAN re-connect, other ids to the tile base; nothing at all for a
    // device of another kind.
    void XperformPopupAction (int actionId) override;
    // Leaves the result listeners; 3 with any result but 1 goes on with the
    // firmware update of a device of the maker's families.
    void XmodalDialogResultCallback (int dialogId, int result) override;

protected:
    // Whether the tile acts for its device (a device of the maker's families here).
    virtual bool xacceptsDevice() const;
    XHalvorinPhysicalDevice* xgetFamilyDevice() const;
};
