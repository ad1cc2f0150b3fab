#include "ui/editors/XComponentSelectionPanel.h"

namespace
{
    XComponentSelectionPanel* instance = nullptr;
}

XComponentSelectionPanel* XComponentSelectionPanel::XgetInstance()
{
    if (instance == nullptr)
        instance = new XComponentSelectionPanel();
    return instance;
}

XComponentSelectionPanel* XComponentSelectionPanel::XgetInstanceIfExists()
{
    return instance;
}

void XComponentSelectionPanel::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
}

XComponentSelectionPanel::XComponentSelectionPanel() : XSidePanel ("XComponentSelectionPanel") {}

XComponentSelectionPanel::~XComponentSelectionPanel() = default;

