/*
 * Registers the class with the object factory under its own key, so that it can be created by that
 * key; behaviour is inherited unchanged.
 */
#include "dsp/XDSPActionTriggerCompilableComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredDSPActionTriggerCompilableComponent = XObjectFactory::XregisterClass<XDSPActionTriggerCompilableComponent> (
        XClassKey::XDSPActionTriggerCompilableComponent);
}

XDSPActionTriggerCompilableComponent::XDSPActionTriggerCompilableComponent()
{
    juce::ignoreUnused (registeredDSPActionTriggerCompilableComponent);
}
