#pragma once
#include "ui/editors/XSidePanel.h"

// The component library panel (the left column of the project view): its library
// display and trees come with the component library.
//
// A process-wide singleton: made on first use, deleted by the console at
// shutdown. Message thread only.
class XComponentSelectionPanel : public XSidePanel
{
public:
    static XComponentSelectionPanel* XgetInstance();
    static XComponentSelectionPanel* XgetInstanceIfExists();
    static void XdeleteInstance();

private:
    XComponentSelectionPanel();
    ~XComponentSelectionPanel() override;

    JUCE_DECLARE_NON_COPYABLE (XComponentSelectionPanel)
};
