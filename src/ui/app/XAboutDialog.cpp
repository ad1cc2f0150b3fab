/*
 * A single About dialog is created at the first request and kept until XdeleteInstance; a later
 * request builds a new one, so pointers obtained earlier must not be kept.
 */
#include "ui/app/XAboutDialog.h"

namespace
{
    XAboutDialog* instanceAboutDialog = nullptr;
}

XAboutDialog* XAboutDialog::XgetInstance()
{
    if (instanceAboutDialog == nullptr)
        instanceAboutDialog = new XAboutDialog();
    return instanceAboutDialog;
}

XAboutDialog* XAboutDialog::XgetInstanceIfExists()
{
    return instanceAboutDialog;
}

void XAboutDialog::XdeleteInstance()
{
    delete instanceAboutDialog;
    instanceAboutDialog = nullptr;
}

XAboutDialog::XAboutDialog()
    : XScreenOkDialog ("AboutDialog", XWIDTH, XHEIGHT)
{
}

XAboutDialog::~XAboutDialog() = default;
