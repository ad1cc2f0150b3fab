#pragma once
#include "model/XIO.h"

// The points of the physical IO card modules, and the card-side points of the
// current family's IO modules: one class per signal domain (audio 14, logic
// 15, control 16). Each fixes its point type, the element it writes for its
// direction ("PA_IN", "PA_OUT", "PA_INOUT"; "PL_" and "PC_" for logic and
// control), the local link class its links are made of, and its marker in
// the drawing export.
//
// Output and in-out points also read the link children of the older files'
// link element ("LA_LNK", "LL_LNK", "LC_LNK"); a child without DEF_ID, or
// with 9999999, is skipped, and only the domain's own link class is taken
// (any other would be written back under another element).
class XDSPPhysicalIO : public XIO
{
public:
    struct XKind
    {
        int pointType;
        int linkObjectId;
        const char* inputTag;
        const char* outputTag;
        const char* inOutTag;
        const char* linkTag;
        const char* className;
        enum Marker { XBOX, XDIRECTION, XCONTROL } marker;
    };
    static const XKind XaudioKind, XlogicKind, XcontrolKind;

    static constexpr int XLINKED_COLOUR = 0x2020A0;
    static constexpr int XUNLINKED_COLOUR = 0x0C0C40;

    void XobjectInitialize() override;
    bool XloadXML (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The base figure, then the domain's marker (13 x 6).
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    int XgetLinkObjectID() const override { return xkind.linkObjectId; }
    juce::String XgetElementName() const override;

    const XKind& XgetKind() const { return xkind; }
    // The colour of the marker for the point's present link state.
    int XgetMarkerColour() const { return xconnected ? XLINKED_COLOUR : XUNLINKED_COLOUR; }

protected:
    explicit XDSPPhysicalIO (const XKind& kind) : xkind (kind) {}
    const XKind& xkind;
};

class XDSPPhysicalAudioIO : public XDSPPhysicalIO
{
public:
    XDSPPhysicalAudioIO() : XDSPPhysicalIO (XaudioKind) {}
};

class XDSPPhysicalLogicIO : public XDSPPhysicalIO
{
public:
    XDSPPhysicalLogicIO() : XDSPPhysicalIO (XlogicKind) {}
};

class XDSPPhysicalControlIO : public XDSPPhysicalIO
{
public:
    XDSPPhysicalControlIO() : XDSPPhysicalIO (XcontrolKind) {}
};
