#pragma once
#include "model/XNamedComponent.h"
#include "records/XDSPBernowParameterID.h"

// One entry of the 3rd-party control list (THIRD_PARTY_CONTROL_OBJECT, type
// 78105): the control name outside controllers use (the component's name),
// the device parameter it controls and the decimals the controller uses.
class XProjectThirdPartyControlComponent : public XNamedComponent
{
public:
    static constexpr int kControlNameWidth = 32;

    // The named component fields and the parameter; the precision stays the target's own.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The named component's attributes, the parameter's, then PRECISION (default 0).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The named component's attributes, PRECISION, then the parameter's.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    XDSPBernowParameterID& XgetParameter() { return parameter; }
    const XDSPBernowParameterID& XgetParameter() const { return parameter; }
    int XgetPrecision() const { return precision; }
    void XsetPrecision (int value) { precision = value; }

    // Sets the parameter's device physical id from the map by its device perm
    // id; false (nothing changed) for perm id 0 or one the map lacks.
    bool XresolveDeviceID (const juce::HashMap<juce::uint16, juce::int64>& deviceIds);

    // One line of the device's translator table:
    // <DSP CONTROL_ID=".." DEV="0x.." NAME=".." MT=".." MOD=".." CH=".." AUX=".." PARAM=".." PRECISION=".."></DSP>
    // The control name is padded with blanks to 32 characters; both texts
    // are XML-escaped (ordinary names are unchanged by it).
    bool XwriteTranslatorEntry (juce::OutputStream& out) const;

private:
    XDSPBernowParameterID parameter;
    int precision = 0;
};
