#pragma once
#include "panels/XControlBaseComponent.h"

// The three controls that show a bound value as text and let the user type
// one. Binding, value path, caches, the base XML and property rows are the
// control base's; each kind adds only what is written here. The widgets
// (subsystem 21) read these fields and send through the base's
// XupdateNetworkDSPValue overloads.
//
// Made by the object factory: 116004 XControlTextBoxComponent, 116005
// XControlCTLTextBoxComponent, 116006 XControlCTLTextEditorComponent.
// Message thread only.

// A text box of a generic-protocol or Lua-driver parameter: 100 x 30, no
// field of its own; its web entry is the LED family's element set under a
// "TextBox" object of its own.
class XControlTextBoxComponent : public XControlBaseComponent
{
public:
    ~XControlTextBoxComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // "objType:\"TextBox\"" and its name, the base fields, then the LED
    // family's HTML elements; the input is "readonly" when the control is not
    // controllable. False only when the base writer fails.
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;
};

// A one-line text box whose typed text the widget converts by TEXT_VT
// (0 text, 1 integer, 2 double, 3 percentage, 4 bytes, 5 IPv4 address),
// optionally offering a hexadecimal form (HEX_CONV) and limiting the length
// (MAX_ASCII, applied only above 0; -1 means no limit). Each is written
// only when it differs from its default (0, 0, -1).
class XControlCTLTextBoxComponent : public XControlBaseComponent
{
public:
    static constexpr int XNO_LENGTH_LIMIT = -1;

    ~XControlCTLTextBoxComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;

    int XgetValueKind() const { return xvalueKind; }
    int XgetHexConversion() const { return xhexConversion; }
    int XgetMaxLength() const { return xmaxLength; }
    // Written directly by pages built in code (no change notice).
    void XsetValueKind (int kind) { xvalueKind = kind; }
    void XsetHexConversion (int conversion) { xhexConversion = conversion; }

private:
    int xvalueKind = 0;
    int xhexConversion = 0;
    int xmaxLength = XNO_LENGTH_LIMIT;
};

// A multi-line text editor (scripts) that may offer loading its text from a
// file. A new editor starts with LOAD_FILE on; one read from an element
// without the attribute is off. 60 x 40 by the base defaults.
class XControlCTLTextEditorComponent : public XControlBaseComponent
{
public:
    ~XControlCTLTextEditorComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool withDefinitionData) override;

    bool XisLoadFromFile() const { return xloadFromFile; }

private:
    bool xloadFromFile = true;
};
