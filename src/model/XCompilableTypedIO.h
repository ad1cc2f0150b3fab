#pragma once
#include "model/XCompilableIO.h"
#include "model/XCompilableLink.h"

// The typed compilable points and links, one pair per signal domain: local
// audio, logic and control of a DSP schematic, and logic, numeric and byte
// stream values of a control-logic schematic. Each fixes its point type, the
// element names of its points and links, the object id of the links it makes
// and the marker it draws in the DXF export.
//
// A point writes "\n<" and the element of its direction ("_IN", "_OUT",
// "_INOUT"), the point, its links nested inside, and the closing tag. Output
// and in-out points read back the link children named like the kind's link
// element; a child without DEF_ID, or with 9999999, is skipped.

// What one kind fixes.
struct XCompilableKind
{
    int pointType;
    int linkObjectId;
    const char* inputTag;
    const char* outputTag;
    const char* inOutTag;
    const char* linkTag;
    const char* className;
    enum Marker { XBAR, XTRIANGLE, XCONTROL } marker;
};

class XTypedCompilableIO : public XCompilableIO
{
public:
    void XobjectInitialize() override;
    bool XloadXML (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The base drawing, then the marker: 0xFFB8C4 when connected, 0x93777B when not.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    int XgetLinkObjectID() const override { return xkind.linkObjectId; }

    static constexpr int XCONNECTED_COLOUR = 0xFFB8C4;
    static constexpr int XUNCONNECTED_COLOUR = 0x93777B;

protected:
    explicit XTypedCompilableIO (const XCompilableKind& kind) : xkind (kind) {}
    const char* xelementName() const;

    const XCompilableKind& xkind;
};

class XTypedCompilableLink : public XCompilableLink
{
public:
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;

protected:
    explicit XTypedCompilableLink (const char* tag) : xtag (tag) {}
    const char* xtag;
};

struct XCompilableKinds
{
    static const XCompilableKind localAudio, localLogic, localControl, ctlLogic, ctlNumeric, ctlByteStream;
};

class XLocalAudioIO : public XTypedCompilableIO
{
public:
    XLocalAudioIO() : XTypedCompilableIO (XCompilableKinds::localAudio) {}
};

class XLocalLogicIO : public XTypedCompilableIO
{
public:
    XLocalLogicIO() : XTypedCompilableIO (XCompilableKinds::localLogic) {}
};

class XLocalControlIO : public XTypedCompilableIO
{
public:
    XLocalControlIO() : XTypedCompilableIO (XCompilableKinds::localControl) {}
};

class XCtlLogicIO : public XTypedCompilableIO
{
public:
    XCtlLogicIO() : XTypedCompilableIO (XCompilableKinds::ctlLogic) {}
};

class XCtlNumericIO : public XTypedCompilableIO
{
public:
    XCtlNumericIO() : XTypedCompilableIO (XCompilableKinds::ctlNumeric) {}
};

class XCtlByteStreamIO : public XTypedCompilableIO
{
public:
    XCtlByteStreamIO() : XTypedCompilableIO (XCompilableKinds::ctlByteStream) {}
};

class XLocalAudioLink : public XTypedCompilableLink
{
public:
    XLocalAudioLink() : XTypedCompilableLink ("LA_LNK") {}
};

class XLocalLogicLink : public XTypedCompilableLink
{
public:
    XLocalLogicLink() : XTypedCompilableLink ("LL_LNK") {}
};

class XLocalControlLink : public XTypedCompilableLink
{
public:
    XLocalControlLink() : XTypedCompilableLink ("LC_LNK") {}
};

class XCtlLogicLink : public XTypedCompilableLink
{
public:
    XCtlLogicLink() : XTypedCompilableLink ("CL_LNK") {}
};

class XCtlNumericLink : public XTypedCompilableLink
{
public:
    XCtlNumericLink() : XTypedCompilableLink ("CN_LNK") {}
};

class XCtlByteStreamLink : public XTypedCompilableLink
{
public:
    XCtlByteStreamLink() : XTypedCompilableLink ("CB_LNK") {}
};
