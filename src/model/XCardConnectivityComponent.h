#pragma once
#include "model/XConnectivityComponent.h"
#include "model/XDeviceIOCard.h"
#include <array>
#include <memory>

class XCardBasedDeviceDefinition;
class XIOBoardDefinition;

// The connectivity component of a device built from cards: a master card,
// up to 24 option slots, an optional Dante card and optional network logic
// and network control cards. It owns one XDeviceIOCard per fitted card and
// builds the device's points from them, card type by card type (audio,
// Dante, logic, ...), each type in the order master, Dante, network logic,
// network control, slots 1 to 24. A rebuild reuses the point at each place
// when it is of the same class and direction, so links survive a change of
// cards; the points left over are released with their links.
//
// The project devices derive from it: they answer the sample-rate mode
// (XgetSampleRateMode) and hear about card changes through the four
// ...Changed operations, which do nothing here.
//
// The file keeps the card names (CARD_NAME_i, DANTE_OPTION_NAME), the
// channel counts of the option cards and, for a configurable master card,
// its counts as a DEVICE_IO_CARD child. Loading rebuilds the cards from the
// names and then the points from the cards.
class XCardConnectivityComponent : public XConnectivityComponent
{
public:
    static constexpr int XNUM_SLOTS = 24;
    static constexpr int XCUSTOM_MASTER_CARD_ID = 600000;
    static constexpr int XMAX_DEVICE_POINTS = 256;

    ~XCardConnectivityComponent() override;

    // Fits the cards the device definition names (master, the mode's fixed
    // Dante card, network cards, each slot's default card), then builds the points.
    void XobjectInitialize() override;
    // Cards, card names, counts and limits, then the connectivity clone.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The connectivity load, the master card's counts, then the points from the cards.
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // The points, then a configurable master card's element.
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // The card configuration rows alone (master-card counts, card slots, the
    // network card and its channel counts), without the component's own rows:
    // the end of the property list above, and what the processor's schematic
    // shows below its own rows.
    bool XaddCardConfigurationRows (XPropertyListInterface& list, bool flagA, bool flagB);
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The connectivity drawing, then a marked box per run of a slot's points.
    bool XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter) override;
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    bool XreConstructIOPointsFromDefinition() override;

    // --- answered by the devices ------------------------------------------------------------
    // The device's sample-rate mode 0 to 2; 0 here.
    virtual int XgetSampleRateMode() { return 0; }
    // After a slot's card changed: slot 1 to 24, the card module id (9999999 none), the card's maximum.
    virtual void XslotCardChanged (int, int, int) {}
    virtual void XdanteCardChanged (int, int) {}
    virtual void XnetworkLogicCardChanged (int, int) {}
    virtual void XnetworkControlCardChanged (int, int) {}
    // Builds one card's points of one type and direction into the new list,
    // reusing the old point at the read position when it matches.
    virtual bool XbuildCardPoints (XDeviceIOCard* card, int maximum, int slotNumber, int typeIndex, int pointType,
                                   int direction, juce::Array<XIO*>& oldPoints, juce::Array<XIO*>& newPoints,
                                   int& readPosition, int& writePosition);

    // --- cards ----------------------------------------------------------------------------------
    void xreGenerateIOOptionCardObject();
    bool XsetCustomMasterCardConfig (const XDeviceIOCard::XCounts& inputs, const XDeviceIOCard::XCounts& inOuts,
                                     const XDeviceIOCard::XCounts& outputs);
    void XsetMasterCardAudioCounts (int audioInputs, int audioOutputs, int danteInputs, int danteOutputs);
    // Slot 0 to 23; a card definition's id fits that card, any other id removes it.
    bool XsetSlotCard (int slot, int cardId);
    bool XsetDanteCard (int cardId);
    // By a display name of the current mode's choices; false (nothing changed) for a name not offered.
    bool XselectSlotCard (int slot, const juce::String& displayName);
    bool XselectDanteCard (const juce::String& displayName);
    void XsetCardMode (int mode);
    // True when every card supports the mode; otherwise false and the warning text.
    bool XcheckCardsForSampleRate (int mode, juce::String& text);
    bool XrefreshDanteCard();
    bool XrefreshNetworkLogicCard();
    bool XrefreshNetworkControlCard();
    // Direction 0 input, 1 output, 2 in-out.
    bool XcheckPointLimit (int typeIndex, int direction, int newCount) const;
    bool XcheckSlotCardChoice (int slot, const juce::String& displayName, juce::String& text);
    bool XcheckAnalogLimits (juce::String& text);

    // --- queries --------------------------------------------------------------------------------
    int XgetDanteCardID() const;
    int XgetSlotCardID (int slot) const;
    const juce::String& XgetDanteCardDefinitionName() const { return xdanteName; }
    juce::String XgetSlotName (int slot) const;
    const juce::String& XgetNetworkLogicCardName() const { return xnetworkLogicName; }
    const juce::String& XgetNetworkControlCardName() const { return xnetworkControlName; }
    bool XhasSlotCards() const;
    bool XhasDanteOptionCard() const;
    juce::String XgetDanteCardName() const;
    juce::String XgetSlotCardName (int slot) const;
    juce::String XgetSlotCardDefinitionName (int slot) const;
    int XgetSlotAudioPointCount (int slot, bool inputs) const;
    // Direction 0 input, 1 output, 2 in-out.
    int XgetPointCount (int pointType, int direction) const;

    XDeviceIOCard* XgetMasterCard() const { return xmasterCard.get(); }
    XDeviceIOCard* XgetDanteCard() const { return xdanteCard.get(); }
    XDeviceIOCard* XgetNetworkLogicCard() const { return xnetworkLogicCard.get(); }
    XDeviceIOCard* XgetNetworkControlCard() const { return xnetworkControlCard.get(); }
    XDeviceIOCard* XgetSlotCard (int slot) const;
    int XgetDanteCount() const { return xdanteCount; }
    int XgetNetworkLogicCount() const { return xnetworkLogicCount; }
    int XgetNetworkControlCount() const { return xnetworkControlCount; }
    void XsetDanteCount (int count) { xdanteCount = count; }
    void XsetNetworkLogicCount (int count) { xnetworkLogicCount = count; }
    void XsetNetworkControlCount (int count) { xnetworkControlCount = count; }
    int XgetDanteMinimum() const { return xdanteMin; }
    int XgetDanteMaximum() const { return xdanteMax; }
    // Set by the devices whose master card's Dante counts are editable (rows 107, 108).
    void XsetMasterDanteEditable (bool editable) { xmasterDanteEditable = editable; }
    bool XisMasterDanteEditable() const { return xmasterDanteEditable; }

    XCardBasedDeviceDefinition* XgetCardBasedDefinition() const;

protected:
    using XCardPtr = std::unique_ptr<XDeviceIOCard>;

    // The current mode, 0 for one outside 0-2.
    int xgetMode();
    // A card of the definition, made by the factory with this device as parent; null when none.
    XCardPtr xcreateCard (XIOBoardDefinition* definition);
    static XIOBoardDefinition* xfindCard (const juce::String& name);
    static XIOBoardDefinition* xfindCard (int id);
    void xdeleteAllCards();
    void xnotifySlot (int slot);
    void xnotifyDante();
    bool xsetMasterCount (int typeIndex, int direction, int count);
    // The network GPIO names of the definition, when it offers them.
    void xreadNetworkNames();
    // Every card of the device: master, Dante, network logic, network control, slots.
    juce::Array<XDeviceIOCard*> xallCards() const;

    bool xmasterDanteEditable = false;
    int xdanteCount = 0;
    int xnetworkLogicCount = 0;
    int xnetworkControlCount = 0;
    XCardPtr xmasterCard;
    juce::String xdanteName;
    XCardPtr xdanteCard;
    juce::String xnetworkLogicName;
    XCardPtr xnetworkLogicCard;
    juce::String xnetworkControlName;
    XCardPtr xnetworkControlCard;
    std::array<juce::String, XNUM_SLOTS> xslotNames;
    std::array<XCardPtr, XNUM_SLOTS> xslotCards;
    int xpointCounts[21][3] {};
    int xdanteMin = 0, xdanteMax = 0;
    int xnetworkLogicMin = 0, xnetworkLogicMax = 0;
    int xnetworkControlMin = 0, xnetworkControlMax = 0;
};
