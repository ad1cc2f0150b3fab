#pragma once
#include "ui/views/XGUISizableComponent.h"

// The resizable view that the model's expandable components (control-panel
// items repeated per input, output, frequency or card) are shown with. It
// adds nothing to the resizable view; it is the base of the draggable views.
class XGUIExpandableComponent : public XGUISizableComponent
{
public:
    using XGUISizableComponent::XGUISizableComponent;
};
