#pragma once
#include "ui/kit/XModalDialogResults.h"
#include "ui/views/XDeviceGUIComponent.h"

// The tile of a Dante device of the design (view id 400007). Its popup adds,
// before the base items and not in display mode 1, one "Map Physical Device
// ..." submenu holding
//   "Dante Device Mapping"          when the device can be mapped: the Dante
//                                   devices on the network with exactly the
//                                   device's Dante input and output counts,
//                                   items 1000001 + index "NAME <MAC>" and
//                                   " [OFF]", the mapped one ticked; or the
//                                   disabled item 1000 "No Device Available."
//   "Universal Control IP setting"  when the device has a control IP: item
//                                   999 "(<ip>) - Change IP setting ..." ticked,
//                                   or "Setup IP Address ..."
// and a separator.
//
// Choosing the mapped candidate unmaps the device (even when that device is
// gone), another candidate maps it. Item 999 opens the device control IP
// dialog (dialog id 100) bound to the device's address, value store and
// parameter definitions; on its Ok result the address is applied:
//   empty              the control IP is cleared, the device marked modified
//   unchanged          the device is marked modified
//   refused or in use  a warning box (message 53, or the text of the device
//                      that uses the address) and the dialog again, bound to
//                      the current address
//   otherwise          the device takes the address and is marked modified
// The tile is a dialog result listener from the launch until the result,
// and leaves the list when it is deleted. Message thread only.
class XDanteDeviceGUIComponent : public XDeviceGUIComponent,
                                 public XModalDialogResultListener
{
public:
    static constexpr int XMENU_CONTROL_IP = 999;
    static constexpr int XCONTROL_IP_DIALOG_ID = 100;
    static constexpr int XDIALOG_WIDTH = 640;

    explicit XDanteDeviceGUIComponent (XComponent* model);
    ~XDanteDeviceGUIComponent() override;

    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    void XmodalDialogResultCallback (int dialogId, int result) override;

    // The dialog height for a definition list of that many entries.
    static int XgetDialogHeight (int rows) { return rows > 0 ? rows * 25 + 180 : 130; }

private:
    void xopenControlIPDialog();
    void xapplyControlIP (const juce::String& text);
};
