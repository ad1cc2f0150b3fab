#pragma once
#include "model/XLink.h"

// A cable of the network-view wiring: a link with a cable id (shown as "ID:"
// in the drawing), a wire type, a length, a description and a colour name
// for the drawing (empty: the default colour). The typed cables
// (model/XSystemLinkKinds.h) add their element name.
class XSystemLink : public XLink
{
public:
    static constexpr int XOBJECT_ID = 90002;

    // Empties the five texts, then the link's initialisation.
    void XobjectInitialize() override;
    // The link's copy, then the five texts into a cable.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The link's attributes, then the five texts (empty when absent).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // The link's attributes, then CABLE, CABLE_TYPE, CABLE_LENGTH, CABLE_DESC
    // and CABLE_COLOR, escaped, each only when not empty.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The link's rows, then 34, 38, 39, 40 and 41 (read-only when flag A is false).
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // 34, 38-40 store the text; 41 stores it with "DEFAULT" and
    // "TransparentBlack" taken as the default (empty) colour.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The polyline in the cable's colour, then the label box beside its start.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    // Points the record at the four cable texts, counts and lists it.
    void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                       bool countPrimary, int& primaryCounter, int& secondaryCounter) override;

    const juce::String& XgetCableID() const { return xcableId; }
    const juce::String& XgetCableType() const { return xcableType; }
    const juce::String& XgetCableLength() const { return xcableLength; }
    const juce::String& XgetCableDescription() const { return xcableDescription; }
    const juce::String& XgetCableColour() const { return xcableColour; }

    // The drawing colour: 0xFF2020A0 without a colour name, the framework's
    // colour of that name, 0 for an unknown name.
    juce::uint32 XgetDrawingColour() const;
    // The label drawn beside the cable: the type, and "ID:" with the id.
    juce::String XgetDrawingLabel() const;

protected:
    // "\n<name", the attributes, ">", "\n</name>".
    bool xsaveElement (juce::OutputStream& out, const char* name, int optionValue, bool optionFlag);

    juce::String xcableId;
    juce::String xcableType;
    juce::String xcableLength;
    juce::String xcableDescription;
    juce::String xcableColour;
};
