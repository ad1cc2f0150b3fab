/*
 * Passes construction and initialisation straight to the connectable base, adding no state or
 * steps.
 */
#include "ui/views/XGUIModuleConnectivityComponent.h"

XGUIModuleConnectivityComponent::XGUIModuleConnectivityComponent (XComponent* model) : XGUIConnectivityComponent (model)
{
}

void XGUIModuleConnectivityComponent::XobjectInitialize()
{
    XGUIConnectivityComponent::XobjectInitialize();
}
