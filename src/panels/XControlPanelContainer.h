#pragma once
#include "project/XControlPanelInterface.h"
#include "project/XUndoableContainer.h"

// A page of control-panel items: the undoable container from which every
// control-panel container derives (PC, touch, mini, web, CAN and Lua panels).
// The binding of its controls to a Lua driver belongs to the control items
// and is given by the concrete panel containers.
class XControlPanelContainer : public XUndoableContainer, public XControlPanelInterface
{
};
