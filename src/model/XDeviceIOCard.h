#pragma once
#include "core/object/XBaseObject.h"
#include <array>

class XIOBoardDefinition;

// One IO card fitted in a card-based device: the master card, an option
// card (Dante, network logic, network control) or the card of an option
// slot. It holds, per card type index 0-11, the number of points it gives in
// each direction (input, in-out, output), starting from its definition's
// defaults, and the input total (inputs and in-out points) and output total
// over all types, which a configurable card keeps at most 256.
//
// Made by the object factory with its definition's id and the definition as
// creator argument:
//
//     auto* card = XBaseObject::XcreateObject (definition->XgetID(), device, XObjectCreator (definition));
//
// Its element, written by the device for its master card, is DEVICE_IO_CARD
// with the counts as TYPE_i_IN / TYPE_i_INOUT / TYPE_i_OUT (only those of at
// least 1). A file whose counts ask for more than XMAX_LOADED_POINTS on one
// side is refused.
class XDeviceIOCard : public XBaseObject
{
public:
    static constexpr int XNUM_CARD_TYPES = 12;
    static constexpr int XMAX_CARD_POINTS = 256;
    static constexpr int XMAX_LOADED_POINTS = 1024;
    using XCounts = std::array<int, XNUM_CARD_TYPES>;

    // The point type of each card type index: audio, Dante, logic, network
    // logic, control, network control, network, RS232, RS485, potentiometer,
    // Dante detail, USB.
    static int XgetPointTypeOfCardType (int typeIndex);
    // The card type index of a point type; -1 for a type no card carries.
    static int XgetCardTypeOfPointType (int pointType);

    explicit XDeviceIOCard (XIOBoardDefinition* definition);

    // The definition's default counts (group 3), the totals over them, no
    // view, no display order, not held.
    void XobjectInitialize() override;
    // Base fields, definition, totals and counts; another class is refused.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The attributes only.
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<DEVICE_IO_CARD", the attributes, ">", "\n</DEVICE_IO_CARD>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    // Refused (log line, false) for a card without definition or with fixed
    // counts, and when the side's total would pass 256.
    bool XsetCustomInputPointsForType (int typeIndex, int count);
    bool XsetCustomOutputPointsForType (int typeIndex, int count);
    bool XsetCustomInputOutputPointsForType (int typeIndex, int count);
    // Replaces the three count arrays (and the totals with them); refused for a fixed card.
    bool XsetCustomCardConfig (const XCounts& inputs, const XCounts& inOuts, const XCounts& outputs);

    // Direction 0 input, 1 output, 2 in-out; 0 outside the table.
    int XgetCount (int typeIndex, int direction) const;
    int XgetInputCount (int typeIndex) const { return XgetCount (typeIndex, 0); }
    int XgetOutputCount (int typeIndex) const { return XgetCount (typeIndex, 1); }
    int XgetInputOutputCount (int typeIndex) const { return XgetCount (typeIndex, 2); }
    int XgetInputTotal() const { return xinputTotal; }
    int XgetOutputTotal() const { return xoutputTotal; }

    XIOBoardDefinition* XgetCardDefinition() const { return xcardDefinition; }
    // SKU when set, else the definition's name; empty without definition.
    juce::String XgetDisplayName() const;
    juce::String XgetDefinitionName() const;
    int XgetMinNumOfPoints() const;
    int XgetNumOfPoints() const;
    bool XhasPointRange() const { return XgetMinNumOfPoints() != XgetNumOfPoints(); }
    // A card with a definition whose counts are not fixed.
    bool XisConfigurable() const;
    int XgetCardModuleID() const;
    // SUPPORT_RATE; 0 without definition.
    int XgetSupportRate() const;
    // The definition's name of point k of the point type and direction; empty when none.
    juce::String XgetPortName (int pointType, int direction, int index) const;

private:
    bool xsetCount (const char* operation, const char* exceedText, int direction, int typeIndex, int count);
    void xrecomputeTotals();

    XIOBoardDefinition* xcardDefinition = nullptr;   // owned by the definition library
    int xinputTotal = 0;
    int xoutputTotal = 0;
    XCounts xinputs {};
    XCounts xinOuts {};
    XCounts xoutputs {};
};
