#pragma once
#include "project/XNamedContainer.h"
#include "project/XProjectThirdPartyControlComponent.h"

// The 3rd-party control list of the older family's site master
// (THIRD_PARTY_CONTROL, types 78104 and 130016): one entry per named device
// parameter that outside controllers may set. The checks report through a
// message text of the current language and a false result; they write no log.
class XProjectThirdPartyControlContainer : public XNamedContainer
{
public:
    XProjectThirdPartyControlContainer();

    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // Makes the site manager's 3rd-party control editor (type 220014) for this
    // list: first = the parent view (XBaseObject*), second = the kind (int*,
    // set to 0), third = the editor list (juce::Array<XBaseObject*>*), to
    // which the editor is appended. False when the factory makes none.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;

    // Every entry inserted at its place: by name, or by device perm id; an
    // entry goes after those equal to it.
    void XgetSortedControls (juce::Array<XProjectThirdPartyControlComponent*>& list, bool byName) const;
    bool XcanAddControl (const XDSPParameterID* parameter, juce::String& message) const;
    bool XrenameControl (const XDSPParameterID* parameter, const juce::String& newName, juce::String& message);
    bool XremoveControl (const XDSPParameterID* parameter, juce::String& message);

private:
    XProjectThirdPartyControlComponent* xfindControl (const XDSPParameterID* parameter) const;
};
