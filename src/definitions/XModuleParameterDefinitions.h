#pragma once
#include "definitions/XParameterDefinition.h"

// The three parameter kinds of the module libraries: "DSP_PARAMETER" children
// of DSP modules, "CTL_PARAMETER" children of DSP and control-logic modules,
// "AW_DSP_PARAMETER" children of Audio Weaver modules. Each loads the common
// parameter attributes first and returns their result.

// A DSP parameter: which mini and CAN panel widgets may bind it, which
// channels' hardware has it, whether it counts against a device limit, and
// how 3rd-party control may drive it.
class XDSPParameterDefinition : public XParameterDefinition
{
public:
    // "MINI_CONTROL_TYPE" texts.
    enum MiniControlType { miniControlNone = 0, miniControlDial = 1, miniControlButton = 2, miniControlDialButton = 3 };

    int XloadXML (const juce::XmlElement* element) override;

    int XgetMiniControlType() const { return miniControlType; }
    bool XisMicPreParameter() const { return micPreParameter; }
    bool XisHWLogicOutParameter() const { return hwLogicOutParameter; }
    bool XisUSBControlParameter() const { return usbControlParameter; }
    bool XisLimitParameter() const { return limitParameter; }
    bool XisThirdPartyToggle() const { return thirdPartyToggle; }
    bool XisThirdPartyIncrement() const { return thirdPartyIncrement; }
    juce::uint8 XgetThirdPartyType() const { return thirdPartyType; }
    juce::uint8 XgetThirdPartyStringType() const { return thirdPartyStringType; }

private:
    int miniControlType = 0;
    bool micPreParameter = false;
    bool hwLogicOutParameter = false;
    bool usbControlParameter = false;
    bool limitParameter = false;
    bool thirdPartyToggle = false;
    bool thirdPartyIncrement = false;
    juce::uint8 thirdPartyType = 0;
    juce::uint8 thirdPartyStringType = 0;
};

// A control-logic parameter: the common parameter and nothing more.
class XCTLParameterDefinition : public XParameterDefinition
{
};

// An Audio Weaver parameter: the name of the module variable holding the
// value ("HANDLE"). The library's "OFFSET" is not read.
class XAWDSPParameterDefinition : public XParameterDefinition
{
public:
    int XloadXML (const juce::XmlElement* element) override;

    const juce::String& XgetHandle() const { return handle; }

private:
    juce::String handle;
};
