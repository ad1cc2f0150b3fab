// The card-based device as the user meets it: the checks before a card or
// a sample-rate mode is changed, the queries, the property rows and their
// edits, and the slot marks in a drawing.
#include "model/XCardConnectivityComponent.h"
#include "core/export/XDXFWriter.h"
#include "definitions/XCardBasedDeviceDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "model/XComponentPrompts.h"
#include "model/XIO.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"

namespace
{
    // What the two card ID queries below answer for a place without a card.
    constexpr int noneCardConnectivityComponentRows = XBaseObject::XOBJECT_ID_NONE;
    // Slot s, counted from 0, is shown and edited under property id 114 + s, so the 24 slots take
    // ids 114 to 137. That range has to stay clear of the count rows (96 to 108) and of ids 162
    // and 184 to 186.
    constexpr int slotRowBase = 114;

    bool isSlotCardConnectivityComponentRows (int slot)
    {
        return juce::isPositiveAndBelow (slot, XCardConnectivityComponent::XNUM_SLOTS);
    }

    // Modes have no order here: a card fits when it is marked for every mode or for exactly this
    // one, so a card for mode 2 fails for mode 1.
    bool supportsModeCardConnectivityComponentRows (const XDeviceIOCard& card, int mode)
    {
        return card.XgetSupportRate() == XIOBoardDefinition::kEveryRateMode || card.XgetSupportRate() == mode;
    }

    // The master-card count rows: property id -> (card type index, direction).
    struct CountRow { int id, typeIndex, direction; };
    // Directions are 0 input, 1 output and 2 in-out. The row list and XsetPropertyValue both work
    // from this table, so a new entry takes effect in both. Type index 1 is the Dante type, which
    // the row list shows under a condition of its own.
    constexpr CountRow countRows[] = {
        { 96, 6, 2 }, { 97, 7, 2 }, { 98, 8, 2 }, { 99, 9, 2 }, { 100, 11, 2 },
        { 101, 0, 0 }, { 102, 0, 1 }, { 103, 2, 0 }, { 104, 2, 1 }, { 105, 4, 0 }, { 106, 4, 1 },
        { 107, 1, 0 }, { 108, 1, 1 },
    };

    // Null means that the id is no count row, which lets XsetPropertyValue go on to the slot and
    // option-card ids.
    const CountRow* findCountRow (int id)
    {
        for (const auto& row : countRows)
            if (row.id == id)
                return &row;
        return nullptr;
    }

    // Null for a missing definition as well as for one of another kind; the two analog checks take
    // either as having no limits.
    XDorvanDeviceDefinition* dorvanDefinitionOfCardConnectivityComponentRows (XObjectDefinition* definition)
    {
        return dynamic_cast<XDorvanDeviceDefinition*> (definition);
    }
}

// --- checks ------------------------------------------------------------------------------------------

bool XCardConnectivityComponent::XcheckCardsForSampleRate (int mode, juce::String& text)
{
    // Collects the names of all unsuitable cards, instead of stopping at the first, under one
    // heading that the first of them adds.
    bool found = false;
    juce::String result;
    const auto list = [&] (const XDeviceIOCard& card)
    {
        if (! found)
            result = XgetMessageText (383);
        found = true;
        result << "    " << card.XgetDefinitionName() << "\n";
    };
    for (auto& card : xslotCards)
        if (card != nullptr && ! supportsModeCardConnectivityComponentRows (*card, mode))
            list (*card);
    // A Dante card is listed by name when the user can choose it as an option. A fixed one gives
    // the general message 429 instead, and only when no slot card was listed, so the two forms of
    // text are not mixed.
    if (xdanteCard != nullptr && ! supportsModeCardConnectivityComponentRows (*xdanteCard, mode))
    {
        auto* definition = XgetCardBasedDefinition();
        if (definition != nullptr && definition->XisDanteOptionAvailable())
            list (*xdanteCard);
        else if (! found)
        {
            result = XgetMessageText (429);
            found = true;
        }
    }
    if (! found)
        return true;
    // The caller's text is written on failure alone; when the cards all fit, it keeps what it
    // held.
    text = result + XgetMessageText (384);
    return false;
}

// Adds up the points of the fitted cards, swaps the master card's present count for the new one
// and tests both sides against 256. In-out points count on the input side. With 250 on the input
// side, 10 of them from the master card's count being edited, a new count of 16 gives 256 and
// passes, while 17 gives 257 and fails.
bool XCardConnectivityComponent::XcheckPointLimit (int typeIndex, int direction, int newCount) const
{
    // The sums are 64 bits wide so that a huge typed count cannot wrap round and pass as a small
    // one.
    juce::int64 inputSide = 0, outputSide = 0;
    for (auto* card : xallCards())
        if (card != nullptr)
            for (int b = 0; b < XDeviceIOCard::XNUM_CARD_TYPES; ++b)
            {
                inputSide += card->XgetInputCount (b) + card->XgetInputOutputCount (b);
                outputSide += card->XgetOutputCount (b);
            }
    // Without a master card nothing is taken off, and the new count is added on top of the other
    // cards.
    const int current = xmasterCard != nullptr ? xmasterCard->XgetCount (typeIndex, direction) : 0;
    (direction == 1 ? outputSide : inputSide) += (juce::int64) newCount - current;
    return inputSide <= XMAX_DEVICE_POINTS && outputSide <= XMAX_DEVICE_POINTS;
}

// Judges the slot cards as they are fitted now; XcheckSlotCardChoice puts the same question before
// a card is changed. A device without a Dorvan definition has no analog limits and passes.
bool XCardConnectivityComponent::XcheckAnalogLimits (juce::String& text)
{
    auto* definition = XgetCardBasedDefinition();
    auto* dorvan = dorvanDefinitionOfCardConnectivityComponentRows (xdefinition);
    if (definition == nullptr || dorvan == nullptr)
        return true;
    int inputs = 0, outputs = 0;
    // The smaller bound keeps the index inside the array even when the definition allows more
    // slots than there are places.
    for (int slot = 0; slot < juce::jmin (definition->XgetIOCardMax(), XNUM_SLOTS); ++slot)
        if (auto* card = xslotCards[(size_t) slot].get())
        {
            inputs += card->XgetInputCount (0);
            outputs += card->XgetOutputCount (0);
        }
    // A limit of 0 means no limit. Inputs are tested first, so when both sides are over, the text
    // speaks of the inputs alone.
    const int maxIn = dorvan->XgetMaxAnalogIn(), maxOut = dorvan->XgetMaxAnalogOut();
    if (maxIn != 0 && inputs > maxIn)
    {
        text = XgetMessageText (412) + juce::String (maxIn) + XgetMessageText (414);
        return false;
    }
    if (maxOut != 0 && outputs > maxOut)
    {
        text = XgetMessageText (413) + juce::String (maxOut) + XgetMessageText (414);
        return false;
    }
    return true;
}

// Works out whether the named card would keep within the analog limits, without changing a card. A
// choice it cannot judge (no Dorvan definition, a slot out of range, a name the mode does not
// offer, an unknown card) gives true, because this check refuses nothing but an exceeded limit.
bool XCardConnectivityComponent::XcheckSlotCardChoice (int slot, const juce::String& displayName, juce::String& text)
{
    auto* definition = XgetCardBasedDefinition();
    auto* dorvan = dorvanDefinitionOfCardConnectivityComponentRows (xdefinition);
    if (definition == nullptr || dorvan == nullptr || ! isSlotCardConnectivityComponentRows (slot))
        return true;
    const int mode = xgetMode();
    // The display texts and the definition names are parallel lists: the position found in one
    // picks the card in the other.
    const int position = definition->XgetSlotCardTexts (slot, mode).indexOf (displayName);
    if (position < 0)
        return true;
    auto* chosen = xfindCard (definition->XgetSlotCardNames (slot, mode)[position]);
    if (chosen == nullptr)
        return true;

    // The board definition is asked for audio as type 4, but a fitted card further down as type
    // index 0. The two numberings must not be mixed.
    constexpr int audio = 4;
    for (int direction : { 0, 1 })
    {
        const int limit = direction == 0 ? dorvan->XgetMaxAnalogIn() : dorvan->XgetMaxAnalogOut();
        if (limit == 0)
            continue;
        // Starts from the new card and adds the other slots, leaving out this one because its
        // present card would go. With a limit of 32, a new card of 16 beside cards of 8 and 8
        // gives 32 and passes; one more card of 4 gives 36, and the check fails.
        int sum = chosen->XgetIOCount (3, audio, direction);
        bool passed = sum > limit;
        for (int other = 0; other < XNUM_SLOTS && ! passed; ++other)
            if (auto* card = xslotCards[(size_t) other].get(); card != nullptr && other != slot)
            {
                sum += card->XgetCount (0, direction);
                passed = sum > limit;
            }
        if (passed)
        {
            text = XgetMessageText (direction == 0 ? 412 : 413) + juce::String (limit) + XgetMessageText (414);
            return false;
        }
    }
    return true;
}

// --- queries ---------------------------------------------------------------------------------------

XDeviceIOCard* XCardConnectivityComponent::XgetSlotCard (int slot) const
{
    // Slots count from 0. The bounds test here is what lets the slot queries below accept any
    // number and answer as for an empty slot.
    return isSlotCardConnectivityComponentRows (slot) ? xslotCards[(size_t) slot].get() : nullptr;
}

int XCardConnectivityComponent::XgetDanteCardID() const
{
    return xdanteCard != nullptr ? xdanteCard->XgetObjectID() : noneCardConnectivityComponentRows;
}

int XCardConnectivityComponent::XgetSlotCardID (int slot) const
{
    auto* card = XgetSlotCard (slot);
    return card != nullptr ? card->XgetObjectID() : noneCardConnectivityComponentRows;
}

juce::String XCardConnectivityComponent::XgetSlotName (int slot) const
{
    return isSlotCardConnectivityComponentRows (slot) ? xslotNames[(size_t) slot] : juce::String();
}

// Cards in a device whose slots are not configurable do not count, so XsaveDXF draws no slot marks
// for such a device.
bool XCardConnectivityComponent::XhasSlotCards() const
{
    auto* definition = XgetCardBasedDefinition();
    if (definition == nullptr || ! definition->XisIOCardConfigurable())
        return false;
    for (auto& card : xslotCards)
        if (card != nullptr)
            return true;
    return false;
}

// A Dante card that the user cannot choose is not an option card, even though XgetDanteCard
// returns it.
bool XCardConnectivityComponent::XhasDanteOptionCard() const
{
    auto* definition = XgetCardBasedDefinition();
    return definition != nullptr && definition->XisDanteOptionAvailable() && xdanteCard != nullptr;
}

juce::String XCardConnectivityComponent::XgetDanteCardName() const
{
    return xdanteCard != nullptr ? xdanteCard->XgetDisplayName() : juce::String();
}

juce::String XCardConnectivityComponent::XgetSlotCardName (int slot) const
{
    auto* card = XgetSlotCard (slot);
    return card != nullptr ? card->XgetDisplayName() : juce::String();
}

// A fitted card answers for itself; without one the stored slot name is returned, so a name with
// no card behind it still reaches the caller.
juce::String XCardConnectivityComponent::XgetSlotCardDefinitionName (int slot) const
{
    auto* card = XgetSlotCard (slot);
    return card != nullptr ? card->XgetDefinitionName() : XgetSlotName (slot);
}

int XCardConnectivityComponent::XgetSlotAudioPointCount (int slot, bool inputs) const
{
    auto* card = XgetSlotCard (slot);
    return card != nullptr ? card->XgetCount (0, inputs ? 0 : 1) : 0;
}

// The bounds 21 and 3 repeat the size of xpointCounts and have to change with it.
int XCardConnectivityComponent::XgetPointCount (int pointType, int direction) const
{
    return juce::isPositiveAndBelow (pointType, 21) && juce::isPositiveAndBelow (direction, 3) ? xpointCounts[pointType][direction] : 0;
}

// --- property rows -----------------------------------------------------------------------------------

bool XCardConnectivityComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    // The card rows follow the base rows, and are not added when the base reports a failure.
    return XConnectivityComponent::XgetPropertyList (list, flagA, flagB) && XaddCardConfigurationRows (list, flagA, flagB);
}

bool XCardConnectivityComponent::XaddCardConfigurationRows (XPropertyListInterface& list, bool flagA, bool flagB)
{
    // Both flags must be set and the component must be editable, or the rows are shown read-only.
    const bool readOnly = ! flagA || ! flagB || xnonEditable;
    // Choices can be attached to an XPropertyList alone; another kind of list still gets the rows
    // and their values.
    auto* table = dynamic_cast<XPropertyList*> (&list);

    // The count rows of a configurable master card; the Dante rows when the device offers them.
    if (xmasterCard != nullptr)
        for (const auto& row : countRows)
        {
            // The Dante rows depend on the device's flag and not on the card, while the other rows
            // need a configurable card. Id 100 is not listed.
            const bool shown = row.typeIndex == 1 ? xmasterDanteEditable : row.id != 100 && xmasterCard->XisConfigurable();
            // The Dante counts of a fixed master card (a Dante device not
            // mapped yet, whose counts come from the device it is mapped to)
            // are shown as they are: the card refuses every other count.
            const bool fixed = ! xmasterCard->XisConfigurable();
            // The row carries the count plus one: no points is 1 and 8 points is 9.
            // XsetPropertyValue takes the one off again, so both places must change together.
            if (shown)
                list.XaddProperty (row.id, readOnly || fixed, xmasterCard->XgetCount (row.typeIndex, row.direction) + 1);
        }

    // A device without a card-based definition simply ends with the master-card rows; that is no
    // failure.
    auto* definition = XgetCardBasedDefinition();
    if (definition == nullptr)
        return true;
    const int mode = xgetMode();
    if (definition->XisIOCardConfigurable() && definition->XgetIOCardMax() > 0)
        for (int slot = 0; slot < juce::jmin (definition->XgetIOCardMax(), XNUM_SLOTS); ++slot)
        {
            const auto& texts = definition->XgetSlotCardTexts (slot, mode);
            // The card is found by its stored definition name but shown by the display text at the
            // same position.
            const int position = definition->XgetSlotCardNames (slot, mode).indexOf (xslotNames[(size_t) slot]);
            if (table != nullptr)
                table->XsetChoices (slotRowBase + slot, texts, definition->XgetSlotCardItemIDs (slot, mode));
            // A stored name that the mode does not offer gives position -1, and the row then shows
            // the first choice. The stored name is left as it is.
            list.XaddProperty (slotRowBase + slot, readOnly, texts[juce::jmax (0, position)]);
        }
    if (definition->XisDanteOptionAvailable())
    {
        const auto& texts = definition->XgetDanteCardTexts (mode);
        const int position = definition->XgetDanteCardNames (mode).indexOf (xdanteName);
        if (table != nullptr)
            table->XsetChoices (162, texts, definition->XgetDanteCardItemIDs (mode));
        // Unlike a slot row, this one shows an empty text when the stored name is not on offer.
        list.XaddProperty (162, readOnly, position >= 0 ? texts[position] : juce::String());
    }
    // The channel counts of the option cards: every count from the card's
    // minimum to its maximum is offered.
    const auto addCountRow = [&] (int id, const XDeviceIOCard* card, int count)
    {
        // A card with a fixed number of points leaves nothing to choose, so it gets no row.
        if (card == nullptr || ! card->XhasPointRange())
            return;
        if (table != nullptr)
        {
            juce::StringArray texts;
            juce::Array<int> counts;
            // The item id of a choice is the count itself: a card with 2 to 4 points offers 2, 3
            // and 4 under the ids 2, 3 and 4. These rows therefore carry no added one, unlike the
            // master-card rows.
            for (int n = card->XgetMinNumOfPoints(); n <= card->XgetNumOfPoints(); ++n)
            {
                texts.add (juce::String (n));
                counts.add (n);
            }
            table->XsetChoices (id, texts, counts);
        }
        list.XaddProperty (id, readOnly, count);
    };
    addCountRow (184, xdanteCard.get(), xdanteCount);
    addCountRow (185, xnetworkLogicCard.get(), xnetworkLogicCount);
    addCountRow (186, xnetworkControlCard.get(), xnetworkControlCount);
    return true;
}

// False when there is no master card or when the card's own setter refuses the count. A direction
// other than 0 and 1 is taken as in-out.
bool XCardConnectivityComponent::xsetMasterCount (int typeIndex, int direction, int count)
{
    if (xmasterCard == nullptr)
        return false;
    switch (direction)
    {
        case 0: return xmasterCard->XsetCustomInputPointsForType (typeIndex, count);
        case 1: return xmasterCard->XsetCustomOutputPointsForType (typeIndex, count);
        default: return xmasterCard->XsetCustomInputOutputPointsForType (typeIndex, count);
    }
}

// The base class is asked first, and the ids below are tried when it does not take the edit. A
// refused edit returns before the component is marked modified.
bool XCardConnectivityComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XConnectivityComponent::XsetPropertyValue (propertyId, value))
        return true;

    if (auto* row = findCountRow (propertyId))
    {
        const int count = (int) value - 1;
        // The limit has to be checked before the count is set, because XcheckPointLimit takes off
        // the old count still held by the card. When it fails, the set is skipped and the card
        // stays unchanged.
        if (! XcheckPointLimit (row->typeIndex, row->direction, count) || ! xsetMasterCount (row->typeIndex, row->direction, count))
        {
            XComponentPrompts::XshowWarningOkCancelBox (XgetMessageText (192) + juce::String (XMAX_DEVICE_POINTS));
            return false;
        }
        // The card has its new count but the points are still the old ones until this rebuild.
        XreConstructIOPointsFromDefinition();
    }
    else if (propertyId >= slotRowBase && propertyId < slotRowBase + XNUM_SLOTS)
    {
        if (! XselectSlotCard (propertyId - slotRowBase, value.toString()))
            return false;
    }
    else if (propertyId == 162)
    {
        if (! XselectDanteCard (value.toString()))
            return false;
    }
    else if (propertyId == 184)
    {
        // The refresh takes no argument, so the new count has to be in the member before the call.
        // The same holds for the two network cards below.
        xdanteCount = (int) value;
        XrefreshDanteCard();
    }
    else if (propertyId == 185)
    {
        xnetworkLogicCount = (int) value;
        XrefreshNetworkLogicCard();
    }
    else if (propertyId == 186)
    {
        xnetworkControlCount = (int) value;
        XrefreshNetworkControlCard();
    }
    else
    {
        return false;
    }
    XmarkModified (true);
    return true;
}

// --- DXF ---------------------------------------------------------------------------------------------

bool XCardConnectivityComponent::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                                    int& handleCounter, juce::uint32 colour)
{
    // Names the XNamedComponent version directly, so an override in a class between the two is not
    // run.
    return XNamedComponent::XwriteDXFEntities (out, origin, size, handleCounter, colour);
}

// Walks the inputs and then the outputs and gathers neighbouring points of the same slot into one
// run. Points of a slot that are not next to each other get separate boxes. A failed write ends
// the drawing at once, leaving in the stream what was written before.
bool XCardConnectivityComponent::XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                           int& handleCounter)
{
    if (! XConnectivityComponent::XsaveDXF (out, origin, size, handleCounter))
        return false;
    if (! XhasSlotCards())
        return true;

    constexpr int boxColour = (int) 0xFF6060FF;
    const int half = xwidth / 2;
    for (const bool inputs : { true, false })
    {
        const auto& points = inputs ? xinputPoints : xoutputPoints;
        const int count = juce::jmin (inputs ? xnumInputs : xnumOutputs, points.size());
        for (int first = 0; first < count;)
        {
            auto* point = points.getUnchecked (first);
            // A missing point is treated like one without a slot: with -1 it forms a run of one
            // and is passed over without a box.
            const int slot = point != nullptr ? point->XgetCardSlot() : -1;
            int end = first + 1;
            if (slot != -1)
                while (end < count && points.getUnchecked (end) != nullptr && points.getUnchecked (end)->XgetCardSlot() == slot)
                    ++end;
            if (slot != -1)
            {
                const int n = end - first;
                // A point takes 10 units downwards. A run of 3 starting at index 4 lies 77 below
                // the component's origin and is 29 high, ending at 106; the next run, at index 7,
                // starts at 107, which leaves a gap of one unit.
                const int y = origin.y - xy - 37 - 10 * first;
                // The boxes are 28 wide and stand on either side of the middle: inputs from 29 to
                // 1 left of it, outputs from 1 to 29 right of it.
                const int boxX = origin.x + xx + half + (inputs ? -29 : 1);
                const int lineStart = inputs ? origin.x + xx + 1 : boxX;
                const int lineEnd = inputs ? origin.x + xx + half - 1 : boxX + half - 2;
                if (! XDXFWriter::XwriteDXFRoundedRectangle (out, handleCounter, 28, 10 * n - 1, boxColour, boxX, y)
                    || ! XDXFWriter::XwriteDXFMText (out, handleCounter, "S" + juce::String (slot), 28, 10 * n - 1, 9.0f, 5,
                                                     0xFFFFFF, boxX, y)
                    || ! XDXFWriter::XwriteDXFLine (out, handleCounter, lineStart, y, lineEnd, y, boxColour)
                    || ! XDXFWriter::XwriteDXFLine (out, handleCounter, lineStart, y - 10 * n + 1, lineEnd, y - 10 * n + 1, boxColour))
                    return false;
            }
            // The end is at least one past the start, so the loop moves on even over points
            // without a slot.
            first = end;
        }
    }
    return true;
}
