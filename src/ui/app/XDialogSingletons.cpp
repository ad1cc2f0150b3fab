#include "ui/app/XDialogSingletons.h"
#include "ui/app/XAboutDialog.h"
#include "ui/app/XAsyncUserInputDialog.h"
#include "ui/app/XAsyncUserSelectionDialog.h"
#include "ui/app/XConsoleGoOnlineDialog.h"
#include "ui/app/XConsoleStartUpDialog.h"
#include "ui/app/XNetworkInterfaceSelectionDialog.h"

void XdestroyAllDialogs()
{
    XAsyncUserInputDialog::XdeleteInstance();
    XAsyncUserSelectionDialog::XdeleteInstance();
    XConsoleStartUpDialog::XdeleteInstance();
    XAboutDialog::XdeleteInstance();
    XNetworkInterfaceSelectionDialog::XdeleteInstance();
    XConsoleGoOnlineDialog::XdeleteInstance();
}
