#pragma once
#include "model/XExpandableComponent.h"

// The expandable component that the component library offers for dragging;
// the base of the control-panel items and the drawing items.
class XDragableComponent : public XExpandableComponent
{
};
