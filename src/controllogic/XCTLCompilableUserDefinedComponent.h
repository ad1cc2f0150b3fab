#pragma once
#include "controllogic/XCTLCompilableComponent.h"

// A block whose point counts per value kind the user chooses (the script
// block): six extra property rows after the module-connectivity rows, each
// showing count + 1 (so 1 means none):
//
//     193 logic in, 194 logic out, 195 numeric in, 196 numeric out,
//     197 binary in, 198 binary out
//
// The counts are written and read as U_IN_t / U_OUT_t. The rows are
// read-only when the block is NON_EDITABLE or either editability flag is
// false. A changed count rebuilds the points from the definition and the
// counts and marks the block modified; entering the present value reports
// no change.
class XCTLCompilableUserDefinedComponent : public XCTLCompilableComponent
{
public:
    static constexpr int XFIRST_COUNT_ROW = 193;
    static constexpr int XLAST_COUNT_ROW = 198;

    // The compilable initialisation, then the user counts switched on.
    void XobjectInitialize() override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
};
