#include "ui/app/XAboutDialog.h"

namespace
{
    XAboutDialog* instance = nullptr;
}

XAboutDialog* XAboutDialog::XgetInstance()
{
    if (instance == nullptr)
        instance = new XAboutDialog();
    return instance;
}

XAboutDialog* XAboutDialog::XgetInstanceIfExists()
{
    return instance;
}

void XAboutDialog::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
}

XAboutDialog::XAboutDialog()
    : XScreenOkDialog ("AboutDialog", XWIDTH, XHEIGHT)
{
}

XAboutDialog::~XAboutDialog() = default;
