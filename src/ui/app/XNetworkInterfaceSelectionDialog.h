#pragma once
#include "ui/app/XNetworkInterfaceSelectionScreen.h"
#include "ui/app/XScreenOkDialog.h"

// Picks one of several local network interfaces: the selection screen in a
// scroll window above a single "Ok", which ends the dialog with the chosen
// item id (0 when none). Content 460 x 250. Message thread only.
class XNetworkInterfaceSelectionDialog : public XScreenOkDialog<XNetworkInterfaceSelectionScreen>
{
public:
    static constexpr int XWIDTH = 460;
    static constexpr int XHEIGHT = 250;

    static XNetworkInterfaceSelectionDialog* XgetInstance();
    static XNetworkInterfaceSelectionDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XNetworkInterfaceSelectionDialog();
    ~XNetworkInterfaceSelectionDialog() override;

protected:
    int XgetOkResult() const override;

    JUCE_DECLARE_NON_COPYABLE (XNetworkInterfaceSelectionDialog)
};
