/*
 * Keeps at most one shared dialog behind a file-local pointer, built on the first XgetInstance
 * call, and passes the id chosen on its screen on as the dialog result.
 */
#include "ui/app/XNetworkInterfaceSelectionDialog.h"

namespace
{
    XNetworkInterfaceSelectionDialog* instanceNetworkInterfaceSelectionDialog = nullptr;
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::XgetInstance()
{
    if (instanceNetworkInterfaceSelectionDialog == nullptr)
        instanceNetworkInterfaceSelectionDialog = new XNetworkInterfaceSelectionDialog();
    return instanceNetworkInterfaceSelectionDialog;
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::XgetInstanceIfExists()
{
    // Null before the first XgetInstance and after XdeleteInstance; asking here builds nothing.
    return instanceNetworkInterfaceSelectionDialog;
}

void XNetworkInterfaceSelectionDialog::XdeleteInstance()
{
    delete instanceNetworkInterfaceSelectionDialog;
    // Cleared so that the next XgetInstance builds a new dialog instead of returning the deleted
    // one.
    instanceNetworkInterfaceSelectionDialog = nullptr;
}

XNetworkInterfaceSelectionDialog::XNetworkInterfaceSelectionDialog()
    : XScreenOkDialog ("NetworkInterfaceSelectionDialog", XWIDTH, XHEIGHT)
{
}

XNetworkInterfaceSelectionDialog::~XNetworkInterfaceSelectionDialog() = default;

int XNetworkInterfaceSelectionDialog::XgetOkResult() const
{
    return XgetScreen()->XgetSelectedInterfaceId();
}
