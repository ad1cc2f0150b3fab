#pragma once
#include "controllogic/XCTLCompilableComponent.h"

// The base of the IO-bridge blocks (logic, numeric and binary), which carry
// a value between the schematic and the device parameter they are bound to.
// At run time they are stepped at every cycle.
class XCTLIOModuleComponent : public XCTLCompilableComponent
{
public:
    bool XisProcessRequired (const FlagTable&) override { return true; }
};
