#pragma once
#include "controllogic/modules/XCTLNumberFoldComponent.h"

// NMULT__C (800306): the product of the inputs, written and reported when
// every input is valid and at least one was updated; each input is reported
// on change.
class XCTLNMULT__CComponent : public XCTLNumberFoldComponent
{
public:
    XCTLNMULT__CComponent() : XCTLNumberFoldComponent (1.0, [] (double result, double input) { return result * input; }) {}
};
