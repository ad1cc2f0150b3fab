#pragma once
#include "ui/editors/XSidePanel.h"

// The property panel (the right column of the project view): its property
// screens come with the property panel.
//
// A process-wide singleton: made on first use, deleted by the console at
// shutdown. Message thread only.
class XObjectPropertyPanel : public XSidePanel
{
public:
    static XObjectPropertyPanel* XgetInstance();
    static XObjectPropertyPanel* XgetInstanceIfExists();
    static void XdeleteInstance();

private:
    XObjectPropertyPanel();
    ~XObjectPropertyPanel() override;

    JUCE_DECLARE_NON_COPYABLE (XObjectPropertyPanel)
};
