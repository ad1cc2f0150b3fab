#include "dsp/XDSPActionTriggerCompilableComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XDSPActionTriggerCompilableComponent> (
        XClassKey::XDSPActionTriggerCompilableComponent);
}

XDSPActionTriggerCompilableComponent::XDSPActionTriggerCompilableComponent()
{
    juce::ignoreUnused (registered);
}
