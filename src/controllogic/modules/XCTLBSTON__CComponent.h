#pragma once
#include "controllogic/modules/XCTLChannelConverterComponent.h"

// BSTON__C (800508): decimal text to number: the stream's bytes up to the
// first zero byte, one character each (128 to 255 as U+0080 to U+00FF), read
// as the leading integer (types 0 to 2, no narrowing), the leading number
// rounded to single precision (3) or the leading number (4); any other type
// gives 0.
class XCTLBSTON__CComponent : public XCTLChannelConverterComponent<juce::MemoryBlock>
{
public:
    ~XCTLBSTON__CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    int xdataType = 0;
};
