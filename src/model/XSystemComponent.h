#pragma once
#include "model/XModuleConnectivityComponent.h"

// A piece of equipment of the network view: a source, destination or
// processing element, a Dante transmitter or receiver, an Ethernet switch, or
// an amplifier, loudspeaker or other device model of another maker. Its
// points follow from its network-view definition; its manufacturer and model
// (O_MANUFACTURER, O_MODEL; rows 20 and 42) fill its bill-of-materials row,
// and the definition's IMAGE names the symbol drawn for it.
//
// It carries the kind bit of the project devices (0x1) and is written as a
// COMPONENT element whose children are its points.
class XSystemComponent : public XModuleConnectivityComponent
{
public:
    // The module connectivity initialisation, kind bit 0x1, the network-view
    // point elements.
    void XobjectInitialize() override;
    // The connectivity component's load; then every point must be one that
    // the component writes back under the element it was read from: a
    // network-view point of one of the eleven kinds. Otherwise the load
    // fails with a log line (the file would not read back).
    bool XloadXML (const juce::XmlElement& element) override;
    // "\n<COMPONENT", the attributes, ">", the points, then "\n</COMPONENT>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The module rows, then 20 (manufacturer) and 42 (model), read-only when
    // flag A is false.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // The named component's box and name bar, then the symbol picture,
    // width - 4 wide, below the name bar.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    // Points the record at the manufacturer and model, then the component's
    // row and the cables at its inputs.
    void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                       bool countPrimary, int& primaryCounter, int& secondaryCounter) override;

    // IMAGE of the network-view definition; empty for a definition of
    // another kind or none.
    juce::String XgetImageName() const;
};
