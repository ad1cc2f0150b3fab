#pragma once
#include "model/XIO.h"

// A connection point of the network-view wiring: the ports of the equipment
// and project devices that cables join. XSystemIO itself behaves as a plain
// point whose links are cables (XSystemLink). The typed points derive from it
// (model/XSystemIOKinds.h) and each names a kind: the point type it sets on
// initialisation, its element ("NA_IN", "SA_OUT", ...), the cable kind it
// creates and reads back, and the marker it draws in the drawing export.
class XSystemIO : public XIO
{
public:
    static constexpr int XOBJECT_ID = 80002;

    // The element names by which a network-view component recognises its
    // points when it loads, one entry per kind: SA, SL, SC, NA, NL, NC, SE,
    // S232, S485, SPOT, SUSB.
    static constexpr int XNUM_TAG_KINDS = 11;
    static const char* const XinputTags[XNUM_TAG_KINDS];
    static const char* const XoutputTags[XNUM_TAG_KINDS];
    static const char* const XinOutTags[XNUM_TAG_KINDS];

    // The point's initialisation, then the point type of its kind.
    void XobjectInitialize() override;
    int XgetLinkObjectID() const override;
    // The point's own load; an output or in-out point of a kind then reads
    // its cable elements ("<prefix>_LNK") in document order. A cable element
    // without DEF_ID, or with DEF_ID 9999999, is skipped.
    bool XloadXML (const juce::XmlElement& element) override;
    // "\n<" and the tag of the point's direction, the point's own element
    // body, then the closing of its kind.
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The point's own drawing (its label), then the marker of its kind at the
    // point's drawing position: dark colours when connected, light otherwise.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;

    // The element name for the point's direction ("NA_IN", "NA_OUT",
    // "NA_INOUT"); empty for a point of no kind.
    juce::String XgetElementName() const override;

    // The markers drawn for the kinds.
    enum class XMarker { XNONE, XBOX, XTRIANGLE, XCONTROL, XPICTURE };

    // What a typed point is.
    struct XKind
    {
        int pointType;
        int linkObjectId;
        const char* prefix;          // element names: prefix + "_IN", "_OUT", "_INOUT"
        const char* linkTag;         // its cables' element name
        bool lineBreakBeforeClose;   // "\n</tag>" rather than "</tag>"
        const char* addLinkError;    // the log line when a loaded cable cannot be added
        XMarker marker;
        juce::uint32 darkColour;
        juce::uint32 lightColour;
        const char* picture;         // the picture resource of XPICTURE
    };
    // The kind of the point; null for a plain XSystemIO.
    virtual const XKind* XgetKind() const { return nullptr; }
    // A kind the network-view components read back (every kind but the
    // connection-detail points of the Dante connection view).
    bool XisNetworkViewKind() const;

protected:
    bool xdrawMarker (juce::OutputStream& out, const XKind& kind, int x, int y, int& handleCounter);
};
