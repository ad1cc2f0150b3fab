#include "ui/editors/XObjectPropertyPanel.h"
#include <memory>

namespace
{
    XObjectPropertyPanel* instance = nullptr;
}

XObjectPropertyPanel* XObjectPropertyPanel::XgetInstance()
{
    if (instance == nullptr)
        instance = new XObjectPropertyPanel();
    return instance;
}

XObjectPropertyPanel* XObjectPropertyPanel::XgetInstanceIfExists()
{
    return instance;
}

void XObjectPropertyPanel::XdeleteInstance()
{
    delete instance;
    instance = nullptr;
}

XObjectPropertyPanel::XObjectPropertyPanel() : XSidePanel ("XObjectPropertyPanel") {}

XObjectPropertyPanel::~XObjectPropertyPanel() = default;
