#pragma once
#include "model/XSystemLink.h"

// The typed cables of the network-view wiring. Each is a cable written as
// its own element ("\n<NA_LNK attributes>\n</NA_LNK>") and made by the
// object factory under its object id.

#define XSYSTEM_LINK_KIND(ClassName, objectId, element)                                              \
    class ClassName : public XSystemLink                                                             \
    {                                                                                                \
    public:                                                                                          \
        static constexpr int XOBJECT_ID = objectId;                                                  \
        static constexpr const char* XELEMENT = element;                                             \
        bool XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag) override     \
        {                                                                                            \
            return xsaveElement (out, XELEMENT, optionValue, optionFlag);                            \
        }                                                                                            \
    };

XSYSTEM_LINK_KIND (XSystemAudioLink, 290004, "SA_LNK")
XSYSTEM_LINK_KIND (XSystemLogicLink, 290005, "SL_LNK")
XSYSTEM_LINK_KIND (XSystemControlLink, 290008, "SC_LNK")
XSYSTEM_LINK_KIND (XSystemEthernetLink, 290009, "SE_LNK")
XSYSTEM_LINK_KIND (XSystemRS232Link, 290010, "S232_LNK")
XSYSTEM_LINK_KIND (XSystemRS485Link, 290011, "S485_LNK")
XSYSTEM_LINK_KIND (XSystemPotLink, 290012, "SPOT_LNK")
XSYSTEM_LINK_KIND (XSystemUSBLink, 290017, "SUSB_LNK")

#undef XSYSTEM_LINK_KIND

// A Dante audio cable; it names the transmitting device and channel.
class XSystemNetworkAudioLink : public XSystemLink
{
public:
    static constexpr int XOBJECT_ID = 290002;
    bool XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag) override
    {
        return xsaveElement (out, "NA_LNK", optionValue, optionFlag);
    }
    // The route texts of the source point when that is a network-audio
    // point; both empty otherwise.
    void XgetSourceRouteTexts (juce::String& deviceName, juce::String& channelLabel) const;
};

// A network logic cable; it names the device and point it comes from.
class XSystemNetworkLogicLink : public XSystemLink
{
public:
    static constexpr int XOBJECT_ID = 290003;
    bool XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag) override
    {
        return xsaveElement (out, "NL_LNK", optionValue, optionFlag);
    }
    // The route source of the source point when that is a network-logic point; zeros otherwise.
    void XgetRouteSource (juce::uint64& deviceId, int& ordinal) const;
};

// A network control cable; it names the device and point it comes from.
class XSystemNetworkControlLink : public XSystemLink
{
public:
    static constexpr int XOBJECT_ID = 290007;
    bool XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag) override
    {
        return xsaveElement (out, "NC_LNK", optionValue, optionFlag);
    }
    // The route source of the source point when that is a network-control point; zeros otherwise.
    void XgetRouteSource (juce::uint64& deviceId, int& ordinal) const;
};

// A cable of the Dante connection-detail view: never edited nor copied.
class XSystemDanteConnectionDetailLink : public XSystemLink
{
public:
    static constexpr int XOBJECT_ID = 290013;
    // The cable's initialisation, flag 0, then not editable.
    void XobjectInitialize() override;
    // Copies nothing: a log line.
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XsaveXML (juce::OutputStream& out, bool, int optionValue, bool optionFlag) override
    {
        return xsaveElement (out, "DD_LNK", optionValue, optionFlag);
    }
    // Sets the flag to 1 and posts a change message.
    void XsetDetailFlag();
    int XgetDetailFlag() const { return xdetailFlag; }

private:
    int xdetailFlag = 0;
};
