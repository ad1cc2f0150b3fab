#pragma once
#include "ui/app/XAboutScreen.h"
#include "ui/app/XScreenOkDialog.h"

// The About dialog: the About screen in a scroll window above "Ok" (result 0),
// content 250 x 300. The console fills the screen once at start-up and shows
// the dialog from its About command. Message thread only.
class XAboutDialog : public XScreenOkDialog<XAboutScreen>
{
public:
    static constexpr int XWIDTH = 250;
    static constexpr int XHEIGHT = 300;

    static XAboutDialog* XgetInstance();
    static XAboutDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XAboutDialog();
    ~XAboutDialog() override;

    JUCE_DECLARE_NON_COPYABLE (XAboutDialog)
};
