#pragma once
#include "definitions/XDragableDefinition.h"
#include <array>
#include <vector>

// A device model built from a master IO board and up to 24 card slots: the
// master card, the card fixed in a slot, the cards a user may choose for the
// other slots and the Dante cards the device may carry, per sampling-rate
// mode (0, 1, 2), and how the device is mapped and controlled. The base of
// the current-family (and 3rd-party) device definitions and of the Lua driver
// definitions; never made on its own.
//
// While loading it resolves each card name through the manager's lookup by
// name (a miss writes the manager's line) and precomputes, per slot and mode,
// the choices: three lists of equal length (card name, text shown, item id).
// The first choice of a free slot is the empty name, id 1, "None"; a listed
// card at position i of the slot-type tokens gets id i + 2, so ids may have
// gaps where a token named no usable card.
class XCardBasedDeviceDefinition : public XDragableDefinition
{
public:
    static constexpr int kNumSlots = 24;
    static constexpr int kNumRateModes = 3;
    static constexpr int kNoProtocol = 9999999;
    static constexpr juce::uint16 kCustomBootID = 0x4001;

    // The dragable load; when it gives an id, the card, mapping and control
    // attributes. Every list is rebuilt from empty.
    int XloadXML (const juce::XmlElement* element) override;
    // The maker attributes, then MASTER_IO_CARD (if set), BOOT_ID "0x%04x",
    // PHYSICAL_MODEL and BASE_NAME (if set), CONF_MAP and CTL_MAP (if set),
    // CTL_DRIVER_TYPE, CTL_PCOL and DANTE (if set); slots are not written.
    bool XwriteXMLAttributes (juce::OutputStream& stream) const override;
    // The maker copy; into a card-based target also every card-based field
    // (fields of derived kinds are not copied).
    void XcopyDefinition (XObjectDefinition* target) const override;
    // A user-made device: "Custom Defined" / "Others", shown, "User Defined",
    // not configuration-mapped, control-mapped, boot id 0x4001, driven by a
    // Lua driver (type 1) whose id is the definition's own, master card
    // "CARD_CUSTOM_MASTER".
    void XinitCustomDefinition() override;
    // The configuration mapping follows the Dante flag.
    void XresetToDefault() override;

    juce::uint16 XgetBootID() const { return bootId; }
    bool XisIOCardConfigurable() const { return ioCardConfigurable; }
    int XgetIOCardMax() const { return ioCardMax; }
    const juce::String& XgetMasterIOCard() const { return masterIOCard; }
    // The card fixed in a slot; empty when none or outside 0-23.
    juce::String XgetFixedIOCard (int slot) const;
    const juce::String& XgetSlotType() const { return slotType; }
    juce::String XgetSlotTypeOfSlot (int slot) const;
    bool XisDanteOptionAvailable() const { return danteOptionAvailable; }
    // The default Dante card of a mode; empty when none or the mode is outside 0-2.
    juce::String XgetDefaultDanteCard (int rateMode) const;

    // The choices of a slot in a rate mode; empty lists for a slot outside
    // 0-23 or a mode outside 0-2 (both come from devices).
    const juce::StringArray& XgetSlotCardNames (int slot, int rateMode) const;
    const juce::StringArray& XgetSlotCardTexts (int slot, int rateMode) const;
    const juce::Array<int>& XgetSlotCardItemIDs (int slot, int rateMode) const;
    const juce::StringArray& XgetDanteCardNames (int rateMode) const;
    const juce::StringArray& XgetDanteCardTexts (int rateMode) const;
    const juce::Array<int>& XgetDanteCardItemIDs (int rateMode) const;

    bool XhasHardCodedIOCards() const { return hardCoded; }
    const juce::Array<int>& XgetHardCodedIOCards() const { return hardCodedCards; }
    const juce::String& XgetPhysicalModel() const { return physicalModel; }
    const juce::String& XgetBaseName() const { return baseName; }
    bool XisConfMap() const { return confMap; }
    void XsetConfMap (bool mapped) { confMap = mapped; }
    bool XisCtlMap() const { return ctlMap; }
    int XgetCtlDriverType() const { return ctlDriverType; }
    int XgetCtlProtocolID() const { return ctlProtocolId; }
    void XsetCtlProtocolID (int id) { ctlProtocolId = id; }
    bool XisDante() const { return dante; }
    void XsetDante (bool carriesDante) { dante = carriesDante; }

private:
    struct Choices
    {
        juce::StringArray names;
        juce::StringArray texts;
        juce::Array<int> itemIds;

        void clear() { names.clear(); texts.clear(); itemIds.clear(); }
        void add (const juce::String& name, const juce::String& text, int itemId);
    };

    // The listed cards usable in a mode, after the "None" choice.
    static Choices xmakeChoices (const juce::StringArray& tokens, int rateMode);
    // The choices of a slot and mode, null outside the table.
    const Choices* xgetSlotChoices (int slot, int rateMode) const;
    static bool xisValidMode (int rateMode) { return juce::isPositiveAndBelow (rateMode, kNumRateModes); }
    static bool xisValidSlot (int slot) { return juce::isPositiveAndBelow (slot, kNumSlots); }

    juce::uint16 bootId = 0;
    bool ioCardConfigurable = false;
    int ioCardMax = 0;
    juce::String masterIOCard;
    std::array<juce::String, kNumSlots> fixedCards;
    juce::String slotType;
    std::array<juce::String, kNumSlots> slotTypes;
    bool danteOptionAvailable = false;
    std::array<juce::String, kNumRateModes> defaultDanteCards;
    // The lists of each slot, one set per rate mode: slots listing the same
    // card types share one set (most list only the device's general types).
    using ChoiceSet = std::array<Choices, kNumRateModes>;
    std::vector<ChoiceSet> choiceSets;
    static constexpr std::array<juce::int8, kNumSlots> xnoSets()
    {
        std::array<juce::int8, kNumSlots> sets {};
        for (auto& s : sets)
            s = -1;
        return sets;
    }
    std::array<juce::int8, kNumSlots> slotChoiceSet = xnoSets();
    // Slots with nothing listed share one list of the "None" choice.
    std::array<bool, kNumSlots> noneOnly {};
    bool hardCoded = false;
    juce::Array<int> hardCodedCards;
    std::array<Choices, kNumRateModes> danteChoices;
    juce::String physicalModel;
    juce::String baseName;
    bool confMap = false;
    bool ctlMap = false;
    int ctlDriverType = 0;
    int ctlProtocolId = kNoProtocol;
    bool dante = false;
};
