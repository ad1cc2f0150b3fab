#include "ui/app/XNetworkInterfaceSelectionDialog.h"

namespace
{
    XNetworkInterfaceSelectionDialog* instance = nullptr;
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XNetworkInterfaceSelectionDialog();
    return instance;
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::XgetInstanceIfExists()
{
    return instance;
}

void XNetworkInterfaceSelectionDialog::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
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
