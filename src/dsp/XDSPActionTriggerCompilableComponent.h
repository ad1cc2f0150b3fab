#pragma once
#include "dsp/XDSPCompilableComponent.h"

// The current family's CPU component (definition 65517, "DVNCPU_0"): a
// compilable module of its own class, so that the compile and the schematic
// can find it among the system components. It adds nothing.
class XDSPActionTriggerCompilableComponent : public XDSPCompilableComponent
{
public:
    XDSPActionTriggerCompilableComponent();
};
