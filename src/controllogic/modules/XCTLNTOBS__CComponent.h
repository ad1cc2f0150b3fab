#pragma once
#include "controllogic/modules/XCTLChannelConverterComponent.h"

// NTOBS__C (800505): number to decimal text as "%[-][width].[decimals]f"
// does: the decimals after the point (0 to 10), padded with blanks to the
// width (0 to 20; on the right when left-justified), never cut; the text's
// characters are the output bytes. Out-of-range settings are held at those
// limits. The last inputs start at 0.
class XCTLNTOBS__CComponent : public XCTLChannelConverterComponent<double>
{
public:
    ~XCTLNTOBS__CComponent() override;

    void XinitializeProcessControl() override;
    void XreleaseProcessControl() override;
    void XprocessControlModule (ValueTable& values, FlagTable& valid, FlagTable& updated, void* reserved,
                                KeyList& changedKeys, juce::StringArray& changedValues) override;
    void XsetControlParameterValue (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameterId,
                                    const juce::String& value) override;

private:
    int xdecimals = 0;
    int xwidth = 0;
    bool xleftJustify = false;
};
