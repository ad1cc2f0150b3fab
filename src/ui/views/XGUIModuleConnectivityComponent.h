#pragma once
#include "ui/views/XGUIConnectivityComponent.h"

// The base of the module views (DSP, control-logic and system modules): a
// connectable view whose subclasses add the module's own look.
class XGUIModuleConnectivityComponent : public XGUIConnectivityComponent
{
public:
    explicit XGUIModuleConnectivityComponent (XComponent* model);

    // The connectable initialisation.
    void XobjectInitialize() override;
};
