/*
 * Creates the dialog on demand and hands out the same one until it is deleted.
 */
#include "ui/setup/XDeviceCardConfigDialog.h"

namespace
{
    XDeviceCardConfigDialog* instance = nullptr;
}

XDeviceCardConfigDialog::XDeviceCardConfigDialog()
{
    setName ("DeviceCardConfigDialog");
}

XDeviceCardConfigDialog* XDeviceCardConfigDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XDeviceCardConfigDialog();
    return instance;
}

XDeviceCardConfigDialog* XDeviceCardConfigDialog::XgetInstanceIfExists()
{
    return instance;
}

void XDeviceCardConfigDialog::XdeleteInstance()
{
    // The pointer is null before the destructor runs.
    delete std::exchange (instance, nullptr);
}
