#pragma once
#include "controllogic/modules/XCTLNumberFoldComponent.h"

// NADD___C (800304): the sum of the inputs, written and reported when every
// input is valid and at least one was updated; each input is reported on
// change.
class XCTLNADD___CComponent : public XCTLNumberFoldComponent
{
public:
    XCTLNADD___CComponent() : XCTLNumberFoldComponent (0.0, [] (double result, double input) { return result + input; }) {}
};
