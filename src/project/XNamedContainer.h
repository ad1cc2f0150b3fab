#pragma once
#include "model/XNamedComponent.h"
#include "project/XBaseContainer.h"

// A container that is at the same time a named, sizable component: it writes
// itself as one element whose children are its own children, and it is marked
// modified (with its ancestors) when a child is added or removed.
class XNamedContainer : public XBaseContainer, public XNamedComponent
{
public:
    // The base operation, then the component part marked modified.
    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    // This component and every child component.
    bool XsetModifiedRecursive (bool modified) override;
};
