// The card modules of a current-family schematic: placed, replaced, cleared
// and numbered as the device's card slots change.
#include "core/util/XUtility.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"

namespace
{
    void logErrorSchematicContainerCards (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Slots 25 to 30 and negative numbers are refused. Only the clearing path asks this; the two
    // replace methods below have their own, narrower slot tests.
    bool isCardSlot (int slot)
    {
        return (slot >= 0 && slot <= 24) || (slot >= 31 && slot <= 34);
    }

    // The output companion of a network input half; 0 when none.
    int networkCompanionOf (int definitionId)
    {
        // In each pair the output half's id is one below the input half's, as with 65525 and
        // 65524. An output id passed in also falls to the default, so a companion never asks for a
        // further companion.
        switch (definitionId)
        {
            case 65525: return 65524;
            case 65511: return 65510;
            case 65509: return 65508;
            default: return 0;
        }
    }

    // Where new card modules go: the same slot and half's place, or below
    // the input side (left) or the output side (right).
    struct Placement
    {
        // x and y hold a usable place only when this is true; otherwise the caller has to ask
        // inputPlace or outputPlace.
        bool sameFound = false;
        int x = 0, y = 0;
        // The starting values mean "no card seen on this side". The huge inputX lets the first
        // jmin take any real x, and the -1 values do the same for jmax. The place methods test for
        // exactly these values.
        int inputX = 99999999, inputBottom = -1;
        int outputX = -1, outputBottom = -1;

        // The new card lines up with the leftmost input card, 10 under the lowest bottom edge: a
        // bottom of 240 gives y 250. With no input card the place is 10, 40.
        void inputPlace (int& px, int& py) const
        {
            px = inputX == 99999999 ? 10 : inputX;
            py = inputBottom < 0 ? 40 : inputBottom + 10;
        }

        // The right column follows its rightmost card. With no output card it starts 150 in from
        // the canvas edge, so a width of 1000 gives x 850 and y 40.
        void outputPlace (int canvasWidth, int& px, int& py) const
        {
            px = outputX < 0 ? canvasWidth - 150 : outputX;
            py = outputBottom < 0 ? 40 : outputBottom + 10;
        }
    };

    // Looks first for a card of the same slot and half, and on the way gathers the edges of both
    // columns. It reads positions from the cards themselves, so it has to run before the old cards
    // are removed.
    Placement placementFor (const juce::Array<XDSPPhysicalIOCardComponent*>& cards, int definitionId, int slot)
    {
        Placement p;
        const bool inputHalf = XDSPPhysicalIOCardComponent::XisInputHalfID (definitionId);
        for (auto* card : cards)
        {
            int x = 0, y = 0, width = 0, height = 0;
            card->XgetBounds (x, y, width, height);
            // The bottom uses the larger of the reported height and an estimate from the point
            // count, rounded down to a multiple of ten. For 8 points that is 80 + 54 = 134, so
            // 130; a card reporting a height of 100 still reserves 130.
            const int bottom = y + juce::jmax (height, ((card->XgetPointsPerCard() * 10 + 54) / 10) * 10);
            // Both slot and half have to match, since one slot can hold an input and an output
            // card, and the new half must not land on the other one's place.
            if (card->XgetCardSlot() == slot && card->XisCardInput() == inputHalf)
            {
                p.sameFound = true;
                p.x = x;
                p.y = y;
                break;
            }
            if (card->XisCardInput())
            {
                p.inputX = juce::jmin (p.inputX, x);
                p.inputBottom = juce::jmax (p.inputBottom, bottom);
            }
            else
            {
                p.outputX = juce::jmax (p.outputX, x);
                p.outputBottom = juce::jmax (p.outputBottom, bottom);
            }
        }
        return p;
    }
}

// Builds one card and adds it at the given place without checking slot, overlap or family; that is
// left to the callers. On false nothing has been added to the schematic.
bool XSchematicContainer::xcreateCardModule (int definitionId, int slot, int channelCount, int x, int y)
{
    auto* made = XBaseObject::XcreateObject (definitionId, this);
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (made);
    if (card == nullptr)
    {
        // The cast gives null both when nothing was created and when the object is of another
        // type. Deleting covers both cases, as delete on a null pointer does nothing.
        delete made;
        logErrorSchematicContainerCards ("XSchematicContainer::xcreateCardModule: Not a card module definition: " + juce::String (definitionId));
        return false;
    }
    // Slot, position and linked components are set before XaddChild, so the card is already
    // complete when it becomes a child.
    card->XsetCardSlot (slot, channelCount);
    card->XsetPosition (x, y);
    card->XsetLinkedComponents (XgetHardwareComponent(), XgetSystemComponent(), XgetCPUComponent());
    XaddChild (card);
    return true;
}

// Returns true only when at least one card was removed. An empty slot gives false without a log
// line, so false alone does not mean an error. The remaining cards are not renumbered here; the
// replace methods do that afterwards.
bool XSchematicContainer::xclearCardModuleFromSchematic (int slot)
{
    if (xdspType != 1)
    {
        logErrorSchematicContainerCards ("XSchematicContainer::xclearCardModuleFromSchematic: Not supported for NON Dorvan system. Abort!");
        return false;
    }
    if (! isCardSlot (slot))
    {
        logErrorSchematicContainerCards ("XSchematicContainer::xclearCardModuleFromSchematic: Slot number larger than system max slot "
                  + juce::String (slot));
        return false;
    }
    // The cards are collected first and removed in a second loop, so XremoveChild does not run
    // while the module list is being walked.
    juce::Array<XDSPPhysicalIOCardComponent*> inSlot;
    for (auto* card : XgetCardModules())
        if (card->XgetCardSlot() == slot)
            inSlot.add (card);
    for (auto* card : inSlot)
    {
        // Parameters and connections are dealt with while the card is still a child; keep both
        // calls ahead of XremoveChild.
        card->XrefreshChannelParameters();
        card->XdisconnectAll();
        XremoveChild (card);
    }
    return ! inSlot.isEmpty();
}

bool XSchematicContainer::XclearAllCardModulesFromSchematic()
{
    bool result = false;
    for (int slot = 1; slot <= 24; ++slot)
        result = xclearCardModuleFromSchematic (slot);
    for (int slot : { 31, 33, 34, 32 })
        result = xclearCardModuleFromSchematic (slot);
    return result;
}

// Clears the slot and puts a new card there, in the old card's place if one of the same half stood
// there. The empty definition only clears, and then a slot that was already empty returns false.
bool XSchematicContainer::XreplaceCardModuleToSchematic (int definitionId, int slot, int channelCount)
{
    if (definitionId == XEMPTY_DEFINITION_ID)
    {
        if (! xclearCardModuleFromSchematic (slot))
            return false;
        xreOrderCardModulesInSchematic();
        return true;
    }
    if (xdspType != 1)
    {
        logErrorSchematicContainerCards ("XSchematicContainer::XreplaceCardModuleToSchematic: Not supported for NON Dorvan system. Abort!");
        return false;
    }
    // Of the slots above 24 only 32 is taken here; 31, 33 and 34 go through
    // XreplaceNetworkCardModuleToSchematic.
    if (slot > 24 && slot != 32)
    {
        logErrorSchematicContainerCards ("XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot "
                  + juce::String (slot));
        return false;
    }

    // Measured before the clear, because afterwards the old card's position can no longer be read.
    // The result of the clear is ignored on purpose of the flow: an empty slot is the normal case
    // when a card is first placed.
    const auto placement = placementFor (XgetCardModules(), definitionId, slot);
    xclearCardModuleFromSchematic (slot);
    int x = placement.x, y = placement.y;
    if (! placement.sameFound)
    {
        if (XDSPPhysicalIOCardComponent::XisInputHalfID (definitionId))
            placement.inputPlace (x, y);
        else
            placement.outputPlace (XgetContainerWidth(), x, y);
    }
    if (! xcreateCardModule (definitionId, slot, channelCount, x, y))
        return false;
    // Definition 65507 brings a second card, 65506, into the same slot. It goes to the output
    // column, so x and y are overwritten after the first card has used them.
    if (definitionId == 65507)
    {
        placement.outputPlace (XgetContainerWidth(), x, y);
        xcreateCardModule (65506, slot, channelCount, x, y);
    }
    xreOrderCardModulesInSchematic();
    return true;
}

// Unlike XreplaceCardModuleToSchematic, this keeps cards already in the slot and only sets their
// point count. New cards are made just for an empty slot; the empty definition clears it.
bool XSchematicContainer::XreplaceNetworkCardModuleToSchematic (int definitionId, int slot, int channelCount)
{
    if (definitionId == XEMPTY_DEFINITION_ID)
    {
        if (! xclearCardModuleFromSchematic (slot))
            return false;
        xreOrderCardModulesInSchematic();
        return true;
    }
    if (xdspType != 1)
    {
        logErrorSchematicContainerCards ("XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Not supported for NON Dorvan system. Abort!");
        return false;
    }
    if (slot != 31 && slot != 33 && slot != 34)
    {
        logErrorSchematicContainerCards ("XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Invalid slot number for network IO slots"
                  + juce::String (slot));
        return false;
    }

    // The loop has no break, so when a slot holds both an input and an output half, both get the
    // same count.
    bool existing = false;
    for (auto* card : XgetCardModules())
        if (card->XgetCardSlot() == slot)
        {
            existing = true;
            card->XsetPointsPerCard (channelCount);
        }
    if (! existing)
    {
        // No card is in this slot here, so sameFound cannot be true and the column places are used
        // directly.
        const auto placement = placementFor (XgetCardModules(), definitionId, slot);
        int x = 0, y = 0;
        if (XDSPPhysicalIOCardComponent::XisInputHalfID (definitionId))
            placement.inputPlace (x, y);
        else
            placement.outputPlace (XgetContainerWidth(), x, y);
        if (! xcreateCardModule (definitionId, slot, channelCount, x, y))
            return false;
        // The companion shares slot and channel count with the first card: 65525 goes to the input
        // column and its 65524 to the output column.
        if (const int companion = networkCompanionOf (definitionId); companion != 0)
        {
            placement.outputPlace (XgetContainerWidth(), x, y);
            xcreateCardModule (companion, slot, channelCount, x, y);
        }
    }
    xreOrderCardModulesInSchematic();
    return true;
}

// Gives each audio, logic, relay and control card in slots 1 to 24 its index, from 0, among cards
// of the same kind and half. Audio inputs in slots 2 and 5 get 0 and 1, while an audio output in
// slot 3 gets 0. It must run again whenever cards are added or removed.
void XSchematicContainer::xreOrderCardModulesInSchematic()
{
    if (xdspType != 1)
    {
        logErrorSchematicContainerCards ("XSchematicContainer::xreOrderCardModulesInSchematic: Invalid Schematic type");
        return;
    }
    using Kind = XDSPModuleTraits::XModuleKind;
    // Per kind: the input halves' counter and the output halves' counter.
    int audio[2] = { 0, 0 }, logic[2] = { 0, 0 }, control[2] = { 0, 0 };
    const auto cards = XgetCardModules();
    // Slots form the outer loop because the card list need not be in slot order. Both halves of
    // one slot are met in the same pass. Cards in slots 31 to 34 are not visited and keep their
    // order value.
    for (int slot = 1; slot <= 24; ++slot)
        for (auto* card : cards)
        {
            if (card->XgetCardSlot() != slot)
                continue;
            const int half = card->XisCardInput() ? 0 : 1;
            switch (card->XgetModuleKind())
            {
                case Kind::XAUDIO_CARD: card->XsetTypeOrder (audio[half]++); break;
                case Kind::XLOGIC_CARD: card->XsetTypeOrder (logic[half]++); break;
                // Relay cards count together with the logic outputs, whichever half they report. A
                // logic output in slot 3, a relay card in slot 4 and a logic output in slot 6 get
                // 0, 1 and 2.
                case Kind::XRELAY_OUTPUT_CARD: card->XsetTypeOrder (logic[1]++); break;
                case Kind::XCONTROL_CARD: card->XsetTypeOrder (control[half]++); break;
                default: card->XsetTypeOrder (0); break;
            }
        }
}
