/*
 * Reads a device's card slots from XML and works out which IO cards can be picked for each slot
 * and rate mode. XloadXML builds the lists through xmakeChoices and findCard, so the card
 * definitions must be available from the manager before a device is loaded. The lists are kept in
 * choiceSets, slotChoiceSet points a slot at its set, and noneOnly marks slots that need no set.
 * The getters look up these stored results, so a later change to a card shows only after a new
 * load.
 */
#include "definitions/XCardBasedDeviceDefinition.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDefinitionTokens.h"
#include "definitions/XDefinitionXml.h"
#include "definitions/XIOBoardDefinition.h"

namespace
{
    const juce::StringArray noTexts;
    const juce::Array<int> noIds;

    // The IO card of that name, null when the manager finds none (it logs the
    // miss) or the definition found is of another kind.
    XIOBoardDefinition* findCard (const juce::String& name)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        return manager != nullptr ? dynamic_cast<XIOBoardDefinition*> (manager->XgetDefinition (name)) : nullptr;
    }

    const char* const noneText = "None";
}

void XCardBasedDeviceDefinition::Choices::add (const juce::String& name, const juce::String& text, int itemId)
{
    // The three lists grow together: one position in names, texts and itemIds means the same
    // choice.
    names.add (name);
    texts.add (text);
    itemIds.add (itemId);
}

XCardBasedDeviceDefinition::Choices XCardBasedDeviceDefinition::xmakeChoices (const juce::StringArray& tokens, int rateMode)
{
    Choices choices;
    // The choice of no card comes first, with an empty name and item id 1.
    choices.add ({}, noneText, 1);
    for (int i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].isEmpty())
            continue;
        // The item id comes from the token's place, not from the length of the list: with tokens
        // A, B and C and B unavailable in this mode, A gets 2 and C gets 4. A card thus keeps its
        // id across the rate modes.
        if (auto* card = findCard (tokens[i]); card != nullptr && card->XisAvailableInRateMode (rateMode))
            choices.add (tokens[i], card->XgetDescription(), i + 2);
    }
    return choices;
}

int XCardBasedDeviceDefinition::XloadXML (const juce::XmlElement* element)
{
    // An id of 0 ends the load before this method sets a member. The reads below dereference
    // element, so they count on the base giving 0 for a null one.
    const int id = XDragableDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    ioCardConfigurable = XDefinitionXml::XreadFlag (*element, "IOCARD_CONFIGURABLE");
    ioCardMax = XDefinitionXml::XreadInteger (*element, "IOCARD_MAX");
    masterIOCard = XDefinitionXml::XreadText (*element, "MASTER_IO_CARD");
    slotType = XDefinitionXml::XreadText (*element, "SLOT_TYPE");
    const auto generalTokens = XDefinitionTokens::XsplitNames (slotType);

    // The slot attributes in one pass over the element (the first occurrence of a name counts).
    std::array<const juce::String*, kNumSlots> fixedTexts {}, slotTypeTexts {};
    for (int i = 0; i < element->getNumAttributes(); ++i)
    {
        const auto& attribute = element->getAttributeName (i);
        // IOCARD_CONFIGURABLE, IOCARD_MAX and IOCARD_HARDCODE share this prefix; the digit test
        // below drops them.
        const bool fixed = attribute.startsWith ("IOCARD_");
        if (! fixed && ! attribute.startsWith ("SLOT_TYPE_"))
            continue;
        const auto number = attribute.substring (fixed ? 7 : 10);
        if (number.isEmpty() || ! number.containsOnly ("0123456789") || number.length() > 2)
            continue;
        const int slot = number.getIntValue();
        // Only the plain spelling counts: IOCARD_7 names slot 7, while IOCARD_07 also gives 7 but
        // differs from its text and is passed over.
        if (number != juce::String (slot) || ! xisValidSlot (slot))
            continue;
        auto& texts = fixed ? fixedTexts : slotTypeTexts;
        if (texts[(size_t) slot] == nullptr)
            texts[(size_t) slot] = &element->getAttributeValue (i);
    }

    choiceSets.clear();
    slotChoiceSet.fill (-1);
    int generalSet = -1;
    // The lookups of a card name that is missing leave a line each when that
    // level is logged: then every slot looks its names up itself.
    const bool shareGeneralSet = ! XDefinitionXml::XisLogLevelWritten (2);
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        noneOnly[(size_t) slot] = false;

        fixedCards[(size_t) slot] = fixedTexts[(size_t) slot] != nullptr ? *fixedTexts[(size_t) slot] : juce::String();
        const auto& fixed = fixedCards[(size_t) slot];
        // A fixed card goes before the slot types and is the only choice, with item id 1 and no
        // test for the rate mode. If its definition isn't found, the name stays and the text reads
        // "None".
        if (fixed.isNotEmpty())
        {
            // Looked up once per mode, as each mode's list is made on its own.
            auto& modes = choiceSets.emplace_back();
            slotChoiceSet[(size_t) slot] = (juce::int8) (choiceSets.size() - 1);
            for (auto& c : modes)
            {
                auto* card = findCard (fixed);
                c.add (fixed, card != nullptr ? card->XgetDescription() : juce::String (noneText), 1);
            }
            continue;
        }

        slotTypes[(size_t) slot] = slotTypeTexts[(size_t) slot] != nullptr ? *slotTypeTexts[(size_t) slot] : juce::String();
        if (generalTokens.isEmpty() && slotTypes[(size_t) slot].isEmpty())
        {
            // Nothing listed: the shared list of the "None" choice alone.
            noneOnly[(size_t) slot] = true;
            continue;
        }
        // A slot listing only the general types takes the set made for the first such slot.
        const bool general = shareGeneralSet && slotTypes[(size_t) slot].isEmpty();
        // When slots 3 and 5 have no types of their own, 5 takes the index of the set built for 3
        // instead of looking up the same cards again.
        if (general && generalSet >= 0)
        {
            slotChoiceSet[(size_t) slot] = (juce::int8) generalSet;
            continue;
        }
        auto tokens = generalTokens;
        // The general types go first, so two of them hold item ids 2 and 3 and the slot's own
        // first type gets 4.
        tokens.addArray (XDefinitionTokens::XsplitNames (slotTypes[(size_t) slot]));
        auto& modes = choiceSets.emplace_back();
        // A slot adds at most one set, so the index stays below kNumSlots and that has to fit a
        // signed 8-bit number.
        slotChoiceSet[(size_t) slot] = (juce::int8) (choiceSets.size() - 1);
        if (general)
            generalSet = slotChoiceSet[(size_t) slot];
        for (int mode = 0; mode < kNumRateModes; ++mode)
            modes[(size_t) mode] = xmakeChoices (tokens, mode);
    }

    bootId = (juce::uint16) XDefinitionXml::XreadHexInteger (*element, "BOOT_ID");
    physicalModel = XDefinitionXml::XreadText (*element, "PHYSICAL_MODEL");
    baseName = XDefinitionXml::XreadText (*element, "BASE_NAME");
    confMap = XDefinitionXml::XreadFlag (*element, "CONF_MAP");
    ctlMap = XDefinitionXml::XreadFlag (*element, "CTL_MAP");
    ctlDriverType = XDefinitionXml::XreadInteger (*element, "CTL_DRIVER_TYPE");
    ctlProtocolId = element->hasAttribute ("CTL_PCOL") ? XDefinitionXml::XreadInteger (*element, "CTL_PCOL") : kNoProtocol;
    danteOptionAvailable = XDefinitionXml::XreadFlag (*element, "DANTE_OPTION_AVAILABLE");

    const auto defaultTokens = XDefinitionTokens::XsplitNames (XDefinitionXml::XreadText (*element, "DANTE_DEFAULT_TYPE"));
    for (int mode = 0; mode < kNumRateModes; ++mode)
    {
        auto& chosen = defaultDanteCards[(size_t) mode];
        chosen.clear();
        // The first listed card that is found and available in this mode wins, so the order in
        // DANTE_DEFAULT_TYPE is a ranking and two modes may get different cards. When none fits,
        // the name stays empty.
        for (const auto& token : defaultTokens)
        {
            if (token.isEmpty())
                continue;
            if (auto* card = findCard (token); card != nullptr && card->XisAvailableInRateMode (mode))
            {
                chosen = token;
                break;
            }
        }
    }

    // Without the option nothing fills these again, so the lists then lack even the "None" choice
    // that xmakeChoices puts in.
    for (auto& c : danteChoices)
        c.clear();
    dante = XDefinitionXml::XreadFlag (*element, "DANTE");
    if (danteOptionAvailable)
    {
        const auto tokens = XDefinitionTokens::XsplitNames (XDefinitionXml::XreadText (*element, "DANTE_TYPE"));
        for (int mode = 0; mode < kNumRateModes; ++mode)
            danteChoices[(size_t) mode] = xmakeChoices (tokens, mode);
    }

    // The hard-coded table takes the numbers as written; blanks around them are no entries.
    const auto hardCodeText = XDefinitionXml::XreadText (*element, "IOCARD_HARDCODE");
    // Set from the whole text, not from the numbers found: a text without a usable token sets the
    // flag and leaves hardCodedCards empty.
    hardCoded = hardCodeText.isNotEmpty();
    hardCodedCards.clear();
    for (const auto& token : XDefinitionTokens::XsplitNames (hardCodeText))
        if (token.isNotEmpty())
            hardCodedCards.add (XDefinitionXml::XparseInteger (token));
    return id;
}

bool XCardBasedDeviceDefinition::XwriteXMLAttributes (juce::OutputStream& stream) const
{
    using X = XDefinitionXml;
    // The first failed write ends the method, so after a false return some attributes may already
    // be in the stream. Empty texts and flags that are off are left out; the slots and card
    // choices aren't written here.
    if (! XManufacturerDefinition::XwriteXMLAttributes (stream))
        return false;
    if (masterIOCard.isNotEmpty() && ! X::XwriteAttribute (stream, "MASTER_IO_CARD", XUtility::XescapeXMLText (masterIOCard)))
        return false;
    if (! X::XwriteAttribute (stream, "BOOT_ID", juce::String::formatted ("0x%04x", (unsigned) bootId)))
        return false;
    if (physicalModel.isNotEmpty() && ! X::XwriteAttribute (stream, "PHYSICAL_MODEL", XUtility::XescapeXMLText (physicalModel)))
        return false;
    if (baseName.isNotEmpty() && ! X::XwriteAttribute (stream, "BASE_NAME", XUtility::XescapeXMLText (baseName)))
        return false;
    if (confMap && ! X::XwriteAttribute (stream, "CONF_MAP", "TRUE"))
        return false;
    if (ctlMap && ! X::XwriteAttribute (stream, "CTL_MAP", "TRUE"))
        return false;
    if (! X::XwriteAttribute (stream, "CTL_DRIVER_TYPE", juce::String (ctlDriverType))
        || ! X::XwriteAttribute (stream, "CTL_PCOL", juce::String (ctlProtocolId)))
        return false;
    return ! dante || X::XwriteAttribute (stream, "DANTE", "TRUE");
}

void XCardBasedDeviceDefinition::XcopyDefinition (XObjectDefinition* target) const
{
    XManufacturerDefinition::XcopyDefinition (target);
    // The base part is copied whatever the target is; a target of another kind, or this object
    // itself, stops here.
    auto* other = dynamic_cast<XCardBasedDeviceDefinition*> (target);
    if (other == nullptr || other == this)
        return;

    other->ioCardConfigurable = ioCardConfigurable;
    other->ioCardMax = ioCardMax;
    other->masterIOCard = masterIOCard;
    other->slotType = slotType;
    other->hardCoded = hardCoded;
    other->hardCodedCards = hardCodedCards;
    other->dante = dante;
    other->danteOptionAvailable = danteOptionAvailable;
    other->bootId = bootId;
    other->physicalModel = physicalModel;
    other->baseName = baseName;
    other->confMap = confMap;
    other->ctlMap = ctlMap;
    other->ctlDriverType = ctlDriverType;
    other->ctlProtocolId = ctlProtocolId;
    other->fixedCards = fixedCards;
    other->slotTypes = slotTypes;
    // choiceSets, slotChoiceSet and noneOnly belong together, as an index is only good with the
    // sets it was made for. The finished lists are copied, so no card is looked up again.
    other->choiceSets = choiceSets;
    other->slotChoiceSet = slotChoiceSet;
    other->noneOnly = noneOnly;
    other->defaultDanteCards = defaultDanteCards;
    other->danteChoices = danteChoices;
}

void XCardBasedDeviceDefinition::XinitCustomDefinition()
{
    // The base goes first, so that an id it sets is already in place when XgetID supplies the
    // protocol id below.
    XManufacturerDefinition::XinitCustomDefinition();
    confMap = false;
    ctlMap = true;
    bootId = kCustomBootID;
    ctlDriverType = 1;
    ctlProtocolId = XgetID();
    masterIOCard = "CARD_CUSTOM_MASTER";
}

void XCardBasedDeviceDefinition::XresetToDefault()
{
    // Follows the DANTE flag, not the CONF_MAP value that was loaded.
    confMap = dante;
}

juce::String XCardBasedDeviceDefinition::XgetFixedIOCard (int slot) const
{
    return xisValidSlot (slot) ? fixedCards[(size_t) slot] : juce::String();
}

juce::String XCardBasedDeviceDefinition::XgetSlotTypeOfSlot (int slot) const
{
    // Gives the slot's own types only; the general ones in slotType aren't mixed in.
    return xisValidSlot (slot) ? slotTypes[(size_t) slot] : juce::String();
}

juce::String XCardBasedDeviceDefinition::XgetDefaultDanteCard (int rateMode) const
{
    return xisValidMode (rateMode) ? defaultDanteCards[(size_t) rateMode] : juce::String();
}

const XCardBasedDeviceDefinition::Choices* XCardBasedDeviceDefinition::xgetSlotChoices (int slot, int rateMode) const
{
    if (! xisValidSlot (slot) || ! xisValidMode (rateMode))
        return nullptr;
    // Tested before the index, which is -1 for these slots too and would give the empty list
    // instead of "None".
    if (noneOnly[(size_t) slot])
    {
        static const Choices none = []
        {
            Choices c;
            c.add ({}, noneText, 1);
            return c;
        }();
        return &none;
    }
    const int set = slotChoiceSet[(size_t) slot];
    if (set < 0)
    {
        static const Choices empty;
        return &empty;
    }
    // Points into choiceSets, so loading again or copying onto this object can leave the pointer,
    // and references taken from it, dangling.
    return &choiceSets[(size_t) set][(size_t) rateMode];
}

const juce::StringArray& XCardBasedDeviceDefinition::XgetSlotCardNames (int slot, int rateMode) const
{
    auto* c = xgetSlotChoices (slot, rateMode);
    return c != nullptr ? c->names : noTexts;
}

const juce::StringArray& XCardBasedDeviceDefinition::XgetSlotCardTexts (int slot, int rateMode) const
{
    auto* c = xgetSlotChoices (slot, rateMode);
    return c != nullptr ? c->texts : noTexts;
}

const juce::Array<int>& XCardBasedDeviceDefinition::XgetSlotCardItemIDs (int slot, int rateMode) const
{
    auto* c = xgetSlotChoices (slot, rateMode);
    return c != nullptr ? c->itemIds : noIds;
}

const juce::StringArray& XCardBasedDeviceDefinition::XgetDanteCardNames (int rateMode) const
{
    // The list is empty for a device without the Dante option as well as for a mode out of range,
    // so it can't tell the two apart.
    return xisValidMode (rateMode) ? danteChoices[(size_t) rateMode].names : noTexts;
}

const juce::StringArray& XCardBasedDeviceDefinition::XgetDanteCardTexts (int rateMode) const
{
    return xisValidMode (rateMode) ? danteChoices[(size_t) rateMode].texts : noTexts;
}

const juce::Array<int>& XCardBasedDeviceDefinition::XgetDanteCardItemIDs (int rateMode) const
{
    return xisValidMode (rateMode) ? danteChoices[(size_t) rateMode].itemIds : noIds;
}
