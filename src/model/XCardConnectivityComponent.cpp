/*
 * Keeps the cards fitted in a card-based device and builds the device's input and output points
 * from them. The stored card names decide which cards exist: initialising and loading set the
 * names, the missing cards are then made from the definition library, and the point lists are
 * rebuilt from the card counts. The setters follow one order: change the name and card together,
 * rebuild the points, then announce the change, so a handler sees the finished lists. A rebuild
 * reuses old point objects where class and direction match, which lets an unaffected point outlive
 * a card change. The optional cards also carry a point count, which the rebuild holds within the
 * limits of the fitted card.
 */
#include "model/XCardConnectivityComponent.h"
#include "core/util/XUtility.h"
#include "definitions/XCardBasedDeviceDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "model/XIO.h"
#include "model/XModelXml.h"

namespace
{
    constexpr int noneCardConnectivityComponent = XBaseObject::XOBJECT_ID_NONE;
    constexpr int anyRate = XIOBoardDefinition::kEveryRateMode;
    // The object ID of a point class is this base plus the point type, so type 3 is made as object
    // 280003. The rebuild uses the same sum to recognise old points, so both uses must change
    // together.
    constexpr int pointClassBase = 280000;

    void logErrorCardConnectivityComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Slots are counted from 0 here and in the arrays, while points and change notifications carry
    // slot numbers from 1.
    bool isSlotCardConnectivityComponent (int slot)
    {
        return juce::isPositiveAndBelow (slot, XCardConnectivityComponent::XNUM_SLOTS);
    }

    bool supportsModeCardConnectivityComponent (const XDeviceIOCard& card, int mode)
    {
        return card.XgetSupportRate() == anyRate || card.XgetSupportRate() == mode;
    }

    // The maximum is applied last and wins if the limits ever cross. With limits 8 to 32, a count
    // of 40 becomes 32 and a count of 0 becomes 8; with both limits at 0 the result is 0.
    int clampCount (int count, int minimum, int maximum)
    {
        return std::min (std::max (count, minimum), maximum);
    }

    XDorvanDeviceDefinition* dorvanDefinitionOfCardConnectivityComponent (XObjectDefinition* definition)
    {
        return dynamic_cast<XDorvanDeviceDefinition*> (definition);
    }
}

XCardConnectivityComponent::~XCardConnectivityComponent()
{
    xdeleteAllCards();
}

// Null when the definition is absent or of another kind; callers take that as "no cards can be
// fitted".
XCardBasedDeviceDefinition* XCardConnectivityComponent::XgetCardBasedDefinition() const
{
    return dynamic_cast<XCardBasedDeviceDefinition*> (xdefinition);
}

// Modes 0 to 2 pass through, and anything else, such as -1 or 5, falls back to 0, so the card
// lists are asked only for a mode in that range.
int XCardConnectivityComponent::xgetMode()
{
    const int mode = XgetSampleRateMode();
    return juce::isPositiveAndBelow (mode, 3) ? mode : 0;
}

// An empty name returns null without a lookup, which lets callers pass the name of an unfitted
// card directly. A definition that is not an IO board also gives null.
XIOBoardDefinition* XCardConnectivityComponent::xfindCard (const juce::String& name)
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    return manager != nullptr && name.isNotEmpty() ? dynamic_cast<XIOBoardDefinition*> (manager->XgetDefinition (name)) : nullptr;
}

XIOBoardDefinition* XCardConnectivityComponent::xfindCard (int id)
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    return manager != nullptr ? dynamic_cast<XIOBoardDefinition*> (manager->XgetDefinition (id)) : nullptr;
}

// Accepts a null definition and answers with an empty pointer, so a lookup can be nested in the
// call. The new object goes to the caller, or is deleted here if it turns out not to be an IO
// card.
XCardConnectivityComponent::XCardPtr XCardConnectivityComponent::xcreateCard (XIOBoardDefinition* definition)
{
    if (definition == nullptr)
        return {};
    auto* object = XBaseObject::XcreateObject (definition->XgetID(), this, XObjectCreator ((XObjectDefinition*) definition));
    auto* card = dynamic_cast<XDeviceIOCard*> (object);
    if (card == nullptr)
        delete object;
    return XCardPtr (card);
}

void XCardConnectivityComponent::xdeleteAllCards()
{
    xmasterCard.reset();
    xdanteCard.reset();
    xnetworkLogicCard.reset();
    xnetworkControlCard.reset();
    for (auto& card : xslotCards)
        card.reset();
}

// The array has a fixed layout: the master, Dante, logic and control cards at 0 to 3, then slot 0
// at index 4, slot 1 at 5 and so on. Unfitted cards stay in as null, so users of the list must
// test each entry.
juce::Array<XDeviceIOCard*> XCardConnectivityComponent::xallCards() const
{
    juce::Array<XDeviceIOCard*> cards { xmasterCard.get(), xdanteCard.get(), xnetworkLogicCard.get(), xnetworkControlCard.get() };
    for (auto& card : xslotCards)
        cards.add (card.get());
    return cards;
}

// Leaves both names as they are when the device offers no network GPIO; XobjectInitialize has
// cleared them beforehand.
void XCardConnectivityComponent::xreadNetworkNames()
{
    auto* dorvan = dorvanDefinitionOfCardConnectivityComponent (xdefinition);
    if (dorvan == nullptr || ! dorvan->XisNetworkGPIOAvailable())
        return;
    xnetworkLogicName = dorvan->XgetNetworkLogicType();
    xnetworkControlName = dorvan->XgetNetworkVoltageType();
}

// --- XBaseObject ----------------------------------------------------------------------------

void XCardConnectivityComponent::XobjectInitialize()
{
    // Everything from an earlier initialisation goes first, because xreGenerateIOOptionCardObject
    // keeps a card that is already there.
    xdeleteAllCards();
    xmasterDanteEditable = false;
    for (auto& name : xslotNames)
        name.clear();
    xdanteName.clear();
    xnetworkLogicName.clear();
    xnetworkControlName.clear();
    xdanteCount = xnetworkLogicCount = xnetworkControlCount = 0;
    xdanteMin = xdanteMax = xnetworkLogicMin = xnetworkLogicMax = xnetworkControlMin = xnetworkControlMax = 0;
    // The table is cleared as one flat run of 63 cells, 21 point types by 3 directions.
    std::fill (&xpointCounts[0][0], &xpointCounts[0][0] + 21 * 3, 0);

    XConnectivityComponent::XobjectInitialize();

    if (auto* definition = XgetCardBasedDefinition())
    {
        if (const auto& master = definition->XgetMasterIOCard(); master.isNotEmpty())
        {
            if (auto* card = xfindCard (master))
                xmasterCard = xcreateCard (card);
            else
                logErrorCardConnectivityComponent ("XCardConnectivityComponent::XobjectInitialize: Unknown master card definition :" + master);
        }

        // Where the Dante card is a choice, the device starts without one; otherwise the default
        // card for the current mode is named. Only the name is set here, and the card is made by
        // xreGenerateIOOptionCardObject below.
        xdanteName = definition->XisDanteOptionAvailable() ? juce::String() : definition->XgetDefaultDanteCard (xgetMode());

        xreadNetworkNames();
        // An unknown name passes silently here, leaving the card empty. The regeneration below
        // tries the name again and logs it.
        xnetworkLogicCard = xcreateCard (xfindCard (xnetworkLogicName));
        xnetworkControlCard = xcreateCard (xfindCard (xnetworkControlName));

        // The slot arrays hold XNUM_SLOTS entries, so a definition that allows more cards is cut
        // to that number.
        if (definition->XisIOCardConfigurable())
            for (int i = 0; i < juce::jmin (definition->XgetIOCardMax(), XNUM_SLOTS); ++i)
            {
                xslotNames[(size_t) i] = definition->XgetFixedIOCard (i);
                const auto& name = xslotNames[(size_t) i];
                if (name.isEmpty())
                    continue;
                if (auto* card = xfindCard (name))
                    xslotCards[(size_t) i] = xcreateCard (card);
                else
                    logErrorCardConnectivityComponent ("XCardConnectivityComponent::XobjectInitialize: Unknown IO card definition :" + name + " for IO Slot #:"
                              + juce::String (i));
            }
    }
    else
    {
        logErrorCardConnectivityComponent ("XCardConnectivityComponent::XobjectInitialize: Cannot obtain Device Definition for ID :" + juce::String (xobjectID));
    }

    // Must run before the points are built: it makes the Dante card and reads the limits against
    // which the rebuild clamps the counts.
    xreGenerateIOOptionCardObject();
    // A new device shows the points of the cards it was fitted with.
    XreConstructIOPointsFromDefinition();
}

// Makes a card for each name that has none yet and leaves fitted cards alone. It does not remove a
// card whose name was cleared or changed, so callers must reset that card first, as
// XloadXMLAttribute does through keepIfNamed.
void XCardConnectivityComponent::xreGenerateIOOptionCardObject()
{
    // An option without a card ends with both limits at 0.
    xdanteMin = xdanteMax = xnetworkLogicMin = xnetworkLogicMax = xnetworkControlMin = xnetworkControlMax = 0;

    // The entries hold references, so assigning to a card or limit in the loop writes straight to
    // the member.
    struct Option { const juce::String& name; XCardPtr& card; int& minimum; int& maximum; const char* kind; };
    Option options[] = {
        { xdanteName, xdanteCard, xdanteMin, xdanteMax, "dante" },
        { xnetworkLogicName, xnetworkLogicCard, xnetworkLogicMin, xnetworkLogicMax, "network logic" },
        { xnetworkControlName, xnetworkControlCard, xnetworkControlMin, xnetworkControlMax, "network control" },
    };
    for (auto& option : options)
    {
        if (option.name.isNotEmpty() && option.card == nullptr)
        {
            if (auto* definition = xfindCard (option.name))
                option.card = xcreateCard (definition);
            else
                logErrorCardConnectivityComponent ("XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown " + juce::String (option.kind)
                          + " option card definition :" + option.name);
        }
        // The limits of the card fitted, whether made now or before: left
        // at 0 they would clamp every channel count to nothing.
        if (option.card != nullptr)
        {
            option.minimum = option.card->XgetMinNumOfPoints();
            option.maximum = option.card->XgetNumOfPoints();
        }
    }

    for (int slot = 0; slot < XNUM_SLOTS; ++slot)
    {
        const auto& name = xslotNames[(size_t) slot];
        if (name.isEmpty() || xslotCards[(size_t) slot] != nullptr)
            continue;
        if (auto* definition = xfindCard (name))
            xslotCards[(size_t) slot] = xcreateCard (definition);
        else
            logErrorCardConnectivityComponent ("XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown IO card definition :" + name
                      + " for IO Slot #:" + juce::String (slot));
    }
}

// Replaces the target's cards with new objects and copies names, counts and limits. A target of
// another type is logged, but the base class still gets to copy its own part.
void XCardConnectivityComponent::XobjectClone (XBaseObject* target, bool deep)
{
    if (auto* other = dynamic_cast<XCardConnectivityComponent*> (target))
    {
        other->xmasterDanteEditable = xmasterDanteEditable;
        // The copy is made from the same object ID and definition and then filled by the card's
        // own XobjectClone, so the two components never share a card object that either would
        // release.
        const auto cloneCard = [deep] (const XCardPtr& mine, XCardPtr& theirs)
        {
            // The target's card goes first, so a card missing here is missing there too.
            theirs.reset();
            if (mine == nullptr)
                return;
            auto* object = XBaseObject::XcreateObject (mine->XgetObjectID(), nullptr,
                                                       XObjectCreator ((XObjectDefinition*) mine->XgetCardDefinition()));
            auto* card = dynamic_cast<XDeviceIOCard*> (object);
            if (card == nullptr)
            {
                delete object;
                return;
            }
            mine->XobjectClone (card, deep);
            theirs.reset (card);
        };
        cloneCard (xmasterCard, other->xmasterCard);
        cloneCard (xdanteCard, other->xdanteCard);
        cloneCard (xnetworkLogicCard, other->xnetworkLogicCard);
        cloneCard (xnetworkControlCard, other->xnetworkControlCard);
        for (int slot = 0; slot < XNUM_SLOTS; ++slot)
            cloneCard (xslotCards[(size_t) slot], other->xslotCards[(size_t) slot]);
        // The names go with the cards: the copy saves what it holds.
        other->xslotNames = xslotNames;
        other->xdanteName = xdanteName;
        other->xnetworkLogicName = xnetworkLogicName;
        other->xnetworkControlName = xnetworkControlName;
        other->xdanteCount = xdanteCount;
        other->xnetworkLogicCount = xnetworkLogicCount;
        other->xnetworkControlCount = xnetworkControlCount;
        std::copy (&xpointCounts[0][0], &xpointCounts[0][0] + 21 * 3, &other->xpointCounts[0][0]);
        other->xdanteMin = xdanteMin;
        other->xdanteMax = xdanteMax;
        other->xnetworkLogicMin = xnetworkLogicMin;
        other->xnetworkLogicMax = xnetworkLogicMax;
        other->xnetworkControlMin = xnetworkControlMin;
        other->xnetworkControlMax = xnetworkControlMax;
    }
    else
    {
        logErrorCardConnectivityComponent ("XCardConnectivityComponent::XobjectClone: Invalid object type!");
    }
    XConnectivityComponent::XobjectClone (target, deep);
}

// --- XML ------------------------------------------------------------------------------------------

bool XCardConnectivityComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    // The base class reads first, and its failure ends the load before any card or name is
    // touched.
    if (! XConnectivityComponent::XloadXMLAttribute (element))
        return false;
    xoffsetsDone = true;

    // A fitted card that is not the one the file names gives way to it.
    const auto keepIfNamed = [] (XCardPtr& card, const juce::String& name)
    {
        // An empty name matches no named card, so a slot the file leaves out loses its card. A
        // matching card stays as the same object and is not made again.
        if (card != nullptr && card->XgetDefinitionName() != name)
            card.reset();
    };

    if (auto* definition = XgetCardBasedDefinition())
    {
        if (definition->XisIOCardConfigurable())
            for (int slot = 0; slot < XNUM_SLOTS; ++slot)
            {
                // The attributes count from 0, the first being CARD_NAME_0. An absent one gives an
                // empty name.
                xslotNames[(size_t) slot] = XModelXml::XreadText (element, ("CARD_NAME_" + juce::String (slot)).toRawUTF8(), {});
                keepIfNamed (xslotCards[(size_t) slot], xslotNames[(size_t) slot]);
            }
        // The file has a say only where the Dante card is a choice. For other devices the name
        // comes from the definition and the current mode, which is why XwriteXMLAttributes does
        // not save it for them.
        xdanteName = definition->XisDanteOptionAvailable() ? XModelXml::XreadText (element, "DANTE_OPTION_NAME", {})
                                                           : definition->XgetDefaultDanteCard (xgetMode());
        keepIfNamed (xdanteCard, xdanteName);
        xreadNetworkNames();
        keepIfNamed (xnetworkLogicCard, xnetworkLogicName);
        keepIfNamed (xnetworkControlCard, xnetworkControlName);
    }

    // Has to come before the counts are read, because their fallbacks are the limits of the cards
    // made here. With limits 8 to 32, a missing Dante count becomes 32, while a missing network
    // count takes its card's minimum. Values outside the limits are corrected later, when the
    // points are rebuilt.
    xreGenerateIOOptionCardObject();
    xdanteCount = XModelXml::XreadInt (element, "DANTE_NUM_PTS", xdanteMax);
    xnetworkLogicCount = XModelXml::XreadInt (element, "NET_LOGIC_NUM_PTS", xnetworkLogicMin);
    xnetworkControlCount = XModelXml::XreadInt (element, "NET_CONTROL_NUM_PTS", xnetworkControlMin);
    return true;
}

bool XCardConnectivityComponent::XloadXML (const juce::XmlElement& element)
{
    if (! XConnectivityComponent::XloadXML (element))
        return false;
    // A configurable master card takes its counts from its own sub-element, so it must be loaded
    // before the points are built from those counts. Without that element the card keeps the
    // counts it has.
    if (xmasterCard != nullptr && xmasterCard->XisConfigurable())
        if (auto* cardElement = element.getChildByName ("DEVICE_IO_CARD"))
            if (! xmasterCard->XloadXML (*cardElement))
                return false;
    XreConstructIOPointsFromDefinition();
    return true;
}

bool XCardConnectivityComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XConnectivityComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // Writes the names under the same conditions by which XloadXMLAttribute reads them; the two
    // must be kept in step.
    if (auto* definition = XgetCardBasedDefinition())
    {
        if (definition->XisIOCardConfigurable())
            for (int slot = 0; slot < XNUM_SLOTS; ++slot)
            {
                const auto& name = xslotNames[(size_t) slot];
                if (name.isNotEmpty()
                    && ! XModelXml::XwriteEscapedAttribute (out, ("CARD_NAME_" + juce::String (slot)).toRawUTF8(), name))
                    return false;
            }
        if (definition->XisDanteOptionAvailable() && xdanteName.isNotEmpty()
            && ! XModelXml::XwriteEscapedAttribute (out, "DANTE_OPTION_NAME", xdanteName))
            return false;
    }
    // With no Dante card both the count and its limit are 0, so leaving the attribute out reads
    // back as 0.
    if (xdanteCount != 0 && ! XModelXml::XwriteAttribute (out, "DANTE_NUM_PTS", xdanteCount))
        return false;
    if (xnetworkLogicCount != 0 && ! XModelXml::XwriteAttribute (out, "NET_LOGIC_NUM_PTS", xnetworkLogicCount))
        return false;
    return xnetworkControlCount == 0 || XModelXml::XwriteAttribute (out, "NET_CONTROL_NUM_PTS", xnetworkControlCount);
}

bool XCardConnectivityComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    if (! XConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag))
        return false;
    // A fixed master card is not saved, since XobjectInitialize fits it again from the definition.
    if (xmasterCard != nullptr && xmasterCard->XisConfigurable())
        return xmasterCard->XsaveXML (out, withSubRecords, optionValue, optionFlag);
    return true;
}

// --- points ---------------------------------------------------------------------------------------

bool XCardConnectivityComponent::XbuildCardPoints (XDeviceIOCard* card, int maximum, int slotNumber, int typeIndex,
                                                   int pointType, int direction, juce::Array<XIO*>& oldPoints,
                                                   juce::Array<XIO*>& newPoints, int& readPosition, int& writePosition)
{
    // An absent card adds no points and is not a failure.
    if (card == nullptr)
        return true;
    // A maximum of 0 means no limit. The limit holds for one type and direction at a time, not for
    // the card as a whole: with 64 inputs, 64 outputs and a maximum of 32, the card gives 32 of
    // each.
    int n = card->XgetCount (typeIndex, direction);
    if (maximum != 0 && maximum < n)
        n = maximum;
    // Several cards can feed the same type and direction, so the counts add up. The caller clears
    // the cells before the first card of a type.
    if (juce::isPositiveAndBelow (pointType, 21) && juce::isPositiveAndBelow (direction, 3))
        xpointCounts[pointType][direction] += juce::jmax (0, n);

    for (int k = 0; k < n; ++k)
    {
        XIO* point = nullptr;
        auto* old = readPosition < oldPoints.size() ? oldPoints.getUnchecked (readPosition) : nullptr;
        // Old points are matched by their order, not by the card they came from. If slots 1 and 2
        // each gave 4 inputs of one type and slot 1 is emptied, the first 4 old points now serve
        // slot 2 and the last 4 are released. An old point that does not match stays at the read
        // position for a later call.
        if (old != nullptr && old->XgetObjectID() == pointClassBase + pointType && old->XgetDirection() == direction)
        {
            point = old;
            // Clearing the entry hands the point over to the new list, so the later release and
            // rescue loops pass over it and it is neither deleted nor listed twice.
            oldPoints.set (readPosition++, nullptr);
            // The write position equals the size of the new list, and setting a JUCE array one
            // past its end appends.
            newPoints.set (writePosition++, point);
        }
        else
        {
            auto* object = XBaseObject::XcreateObject (pointClassBase + pointType, this);
            point = dynamic_cast<XIO*> (object);
            if (point == nullptr)
            {
                delete object;   // a point class that cannot be made leaves the point out
                continue;
            }
            point->XsetPointType (pointType);
            point->XsetDirection (direction);
            point->XsetNumber (writePosition);
            newPoints.set (writePosition++, point);
        }
        // Reused points are labelled again as well, because they may now stand for a port on
        // another card. Without a port name the label is the type name and a number from 1, so k =
        // 2 ends in "3".
        auto label = card->XgetPortName (pointType, direction, k);
        if (card->XgetCardDefinition() == nullptr || label.isEmpty())
            label = XIO::XgetPointTypeName (pointType) + " " + juce::String (k + 1);
        point->XsetDefaultLabel (label);
        // The slot is -1 for the master and option cards and counts from 1 for the slot cards.
        point->XsetCardSlot (slotNumber);
    }
    return true;
}

bool XCardConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    // These are copies of the pointer lists. The members keep the old lists until install replaces
    // them, so between a release and install they may still name deleted points.
    auto oldInputs = xinputPoints;
    auto oldOutputs = xoutputPoints;
    juce::Array<XIO*> newInputs, newOutputs;
    int readIn = 0, readOut = 0, writeIn = 0, writeOut = 0;

    // The point is disconnected before it is deleted so that nothing stays wired to it, and its
    // entry is cleared so that a second pass cannot delete it again.
    const auto release = [] (juce::Array<XIO*>& points, int index)
    {
        if (auto* point = points.getUnchecked (index))
        {
            point->XdisconnectAll();
            delete point;
            points.set (index, nullptr);
        }
    };

    const auto install = [&]
    {
        xinputPoints = newInputs;
        xoutputPoints = newOutputs;
        xnumInputs = writeIn;
        xnumOutputs = writeOut;
        for (auto* points : { &xinputPoints, &xoutputPoints })
        {
            int ordinal = 0;
            for (int i = 0; i < points->size(); ++i)
            {
                auto* point = points->getUnchecked (i);
                point->XsetNumber (i);
                auto* previous = i > 0 ? points->getUnchecked (i - 1) : nullptr;
                // The ordinal is the position within a run of neighbours of the same type: types A
                // A B B B get 0 1 0 1 2.
                ordinal = previous != nullptr && previous->XgetPointType() == point->XgetPointType() ? ordinal + 1 : 0;
                point->XsetTypeOrdinal (ordinal);
            }
        }
        xnumberNetworkAudioPoints (false);
    };

    bool ok = true;
    juce::String failure;
    // The outer loop runs over card types and the cards are visited inside it, so the lists are
    // grouped by type first and by card second. Reuse depends on this order being the same from
    // one rebuild to the next; changing it would make matching points miss each other and be
    // replaced.
    for (int b = 0; b < XDeviceIOCard::XNUM_CARD_TYPES && ok; ++b)
    {
        const int t = XDeviceIOCard::XgetPointTypeOfCardType (b);
        for (int d = 0; d < 3; ++d)
            xpointCounts[t][d] = 0;

        // Directions 0 and 2 both go to the input list, 0 first, and direction 1 goes to the
        // output list. Each list has its own read and write positions, which carry on from card to
        // card.
        const auto build = [&] (XDeviceIOCard* card, int maximum, int slot)
        {
            return XbuildCardPoints (card, maximum, slot, b, t, 0, oldInputs, newInputs, readIn, writeIn)
                && XbuildCardPoints (card, maximum, slot, b, t, 2, oldInputs, newInputs, readIn, writeIn)
                && XbuildCardPoints (card, maximum, slot, b, t, 1, oldOutputs, newOutputs, readOut, writeOut);
        };

        if (xmasterCard != nullptr && ! build (xmasterCard.get(), 0, -1))
            failure = "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Master Card!";
        if (failure.isEmpty() && xdanteCard != nullptr)
        {
            // The count may come from a file or from an earlier card, so it is brought within the
            // limits before use. Repeating this for every card type changes nothing more.
            xdanteCount = clampCount (xdanteCount, xdanteMin, xdanteMax);
            if (! build (xdanteCard.get(), xdanteCount, -1))
                failure = "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Dante option card:";
        }
        if (failure.isEmpty() && xnetworkLogicCard != nullptr)
        {
            xnetworkLogicCount = clampCount (xnetworkLogicCount, xnetworkLogicMin, xnetworkLogicMax);
            if (! build (xnetworkLogicCard.get(), xnetworkLogicCount, -1))
                failure = "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Network Logic option card:";
        }
        if (failure.isEmpty() && xnetworkControlCard != nullptr)
        {
            xnetworkControlCount = clampCount (xnetworkControlCount, xnetworkControlMin, xnetworkControlMax);
            if (! build (xnetworkControlCard.get(), xnetworkControlCount, -1))
                failure = "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Network Control option card:";
        }
        // The loop counts from 1 because that number is stored in the points; the array index is
        // one less.
        for (int slot = 1; slot <= XNUM_SLOTS && failure.isEmpty(); ++slot)
            if (auto* card = xslotCards[(size_t) slot - 1].get(); card != nullptr && ! build (card, 0, slot))
                failure = "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing IO Card #:" + juce::String (slot - 1);

        if (failure.isNotEmpty())
        {
            logErrorCardConnectivityComponent (failure);
            ok = false;
            break;
        }

        // The old points of this type that no card took are released.
        for (auto side : { std::make_pair (&oldInputs, &readIn), std::make_pair (&oldOutputs, &readOut) })
        {
            auto& points = *side.first;
            int& read = *side.second;
            // Stops at the first old point of another class, which is left for a later card type.
            // If 8 old points of a type exist and the cards took 5, the last 3 are released and
            // the read position stands at the next type.
            while (read < points.size() && points.getUnchecked (read) != nullptr
                   && points.getUnchecked (read)->XgetObjectID() == pointClassBase + t)
                release (points, read++);
        }
    }

    if (ok)
    {
        // What remains was matched by no card type, so no fitted card stands behind it.
        for (int i = readIn; i < oldInputs.size(); ++i)
            release (oldInputs, i);
        for (int i = readOut; i < oldOutputs.size(); ++i)
            release (oldOutputs, i);
    }
    else
    {
        // A failed rebuild keeps every point it has not placed yet, after the placed ones.
        for (auto* point : oldInputs)
            if (point != nullptr)
                newInputs.set (writeIn++, point);
        for (auto* point : oldOutputs)
            if (point != nullptr)
                newOutputs.set (writeOut++, point);
    }
    // Needed after a failure too, because points of the types already finished may have been
    // deleted and the member lists would still point to them.
    install();
    return ok;
}

// --- cards ------------------------------------------------------------------------------------------

void XCardConnectivityComponent::xnotifySlot (int slot)
{
    // An emptied slot is announced with the "none" ID and 0 points.
    auto* card = xslotCards[(size_t) slot].get();
    XslotCardChanged (slot + 1, card != nullptr ? card->XgetCardModuleID() : noneCardConnectivityComponent, card != nullptr ? card->XgetNumOfPoints() : 0);
}

void XCardConnectivityComponent::xnotifyDante()
{
    // Sends the count as it stands, so call this after the rebuild has clamped it.
    XdanteCardChanged (xdanteCard != nullptr ? xdanteCard->XgetCardModuleID() : noneCardConnectivityComponent, xdanteCount);
}

// Returns false only when the device takes no cards or the slot is out of range. An ID that is
// "none", not positive or unknown empties the slot and still returns true.
bool XCardConnectivityComponent::XsetSlotCard (int slot, int cardId)
{
    if (XgetCardBasedDefinition() == nullptr || ! isSlotCardConnectivityComponent (slot))
        return false;
    auto* definition = cardId > 0 && cardId != noneCardConnectivityComponent ? xfindCard (cardId) : nullptr;
    if (definition != nullptr)
    {
        // The name is stored with the card because saving and regenerating go by the name.
        xslotNames[(size_t) slot] = definition->XgetName();
        xslotCards[(size_t) slot] = xcreateCard (definition);
    }
    else
    {
        // A removed card leaves no name behind, or the next load would fit it again.
        xslotNames[(size_t) slot].clear();
        xslotCards[(size_t) slot].reset();
    }
    XreConstructIOPointsFromDefinition();
    xnotifySlot (slot);
    return true;
}

bool XCardConnectivityComponent::XsetDanteCard (int cardId)
{
    if (XgetCardBasedDefinition() == nullptr)
        return false;
    auto* definition = cardId > 0 && cardId != noneCardConnectivityComponent ? xfindCard (cardId) : nullptr;
    if (definition != nullptr)
    {
        xdanteName = definition->XgetName();
        xdanteCard = xcreateCard (definition);
    }
    // Also catches a definition from which no card could be made: the name set above is cleared
    // again, so nothing is saved for a card that is not there.
    if (definition != nullptr && xdanteCard != nullptr)
    {
        xdanteMin = xdanteCard->XgetMinNumOfPoints();
        xdanteMax = xdanteCard->XgetNumOfPoints();
        // The chosen count survives a change of card as far as the new card allows: 32 channels
        // moved to a card with limits 8 to 16 become 16.
        xdanteCount = clampCount (xdanteCount, xdanteMin, xdanteMax);
    }
    else
    {
        xdanteName.clear();
        xdanteCard.reset();
        xdanteCount = xdanteMin = xdanteMax = 0;
    }
    XreConstructIOPointsFromDefinition();
    xnotifyDante();
    return true;
}

bool XCardConnectivityComponent::XselectSlotCard (int slot, const juce::String& displayName)
{
    auto* definition = XgetCardBasedDefinition();
    if (definition == nullptr || ! isSlotCardConnectivityComponent (slot))
        return false;
    const int mode = xgetMode();
    // The texts and names are parallel lists, so the position found in one picks the entry in the
    // other. Both must be asked for with the same slot and mode.
    const int position = definition->XgetSlotCardTexts (slot, mode).indexOf (displayName);
    if (position < 0)
        return false;
    auto* card = xfindCard (definition->XgetSlotCardNames (slot, mode)[position]);
    // A listed entry without a card definition, such as one with an empty name, empties the slot.
    // A text that is not in the list returned false above and changed nothing.
    return XsetSlotCard (slot, card != nullptr ? card->XgetID() : noneCardConnectivityComponent);
}

bool XCardConnectivityComponent::XselectDanteCard (const juce::String& displayName)
{
    auto* definition = XgetCardBasedDefinition();
    if (definition == nullptr)
        return false;
    const int mode = xgetMode();
    const int position = definition->XgetDanteCardTexts (mode).indexOf (displayName);
    if (position < 0)
        return false;
    auto* card = xfindCard (definition->XgetDanteCardNames (mode)[position]);
    // As with the slots, an entry without a card definition removes the Dante card.
    return XsetDanteCard (card != nullptr ? card->XgetID() : noneCardConnectivityComponent);
}

void XCardConnectivityComponent::XsetCardMode (int mode)
{
    auto* definition = XgetCardBasedDefinition();
    if (definition == nullptr)
        return;
    // Each removal goes through XsetSlotCard, so the points are rebuilt and the change is
    // announced slot by slot. Cards that support every rate stay fitted.
    for (int slot = 0; slot < XNUM_SLOTS; ++slot)
        if (auto* card = xslotCards[(size_t) slot].get(); card != nullptr && ! supportsModeCardConnectivityComponent (*card, mode))
            XsetSlotCard (slot, noneCardConnectivityComponent);
    if (xdanteCard != nullptr && ! supportsModeCardConnectivityComponent (*xdanteCard, mode))
    {
        // An optional Dante card is simply removed, leaving a new choice open. A device with a
        // prescribed card gets the default for the new mode, taken from the argument and not from
        // xgetMode, or none if that card is unknown.
        auto* replacement = definition->XisDanteOptionAvailable() ? nullptr : xfindCard (definition->XgetDefaultDanteCard (mode));
        XsetDanteCard (replacement != nullptr ? replacement->XgetID() : noneCardConnectivityComponent);
    }
    XmarkModified (true);
}

bool XCardConnectivityComponent::XsetCustomMasterCardConfig (const XDeviceIOCard::XCounts& inputs,
                                                             const XDeviceIOCard::XCounts& inOuts,
                                                             const XDeviceIOCard::XCounts& outputs)
{
    auto* definition = xfindCard (XCUSTOM_MASTER_CARD_ID);
    if (definition == nullptr)
    {
        logErrorCardConnectivityComponent ("XCardConnectivityComponent::XsetCustomMasterCardConfig: Cannot obtain custom master card definition");
        return false;
    }
    // The previous master card is given up at this point, even if a later step fails.
    xmasterCard = xcreateCard (definition);
    // The order of the tests matters: the counts must be in the card before the points are built
    // from them.
    if (xmasterCard == nullptr || ! xmasterCard->XsetCustomCardConfig (inputs, inOuts, outputs)
        || ! XreConstructIOPointsFromDefinition())
    {
        logErrorCardConnectivityComponent ("XCardConnectivityComponent::XsetCustomMasterCardConfig: Error re-constructing IO points");
        return false;
    }
    return true;
}

void XCardConnectivityComponent::XsetMasterCardAudioCounts (int audioInputs, int audioOutputs, int danteInputs, int danteOutputs)
{
    if (xmasterCard == nullptr || ! xmasterCard->XisConfigurable())
        return;
    XDeviceIOCard::XCounts inputs {}, inOuts {}, outputs {};
    // The card is configured with complete tables, so the present counts are read first; otherwise
    // the types not set below would drop to 0.
    for (int b = 0; b < XDeviceIOCard::XNUM_CARD_TYPES; ++b)
    {
        inputs[(size_t) b] = xmasterCard->XgetInputCount (b);
        inOuts[(size_t) b] = xmasterCard->XgetInputOutputCount (b);
        outputs[(size_t) b] = xmasterCard->XgetOutputCount (b);
    }
    // Only card types 0 and 1 change, and their in/out counts stay. The counts are held in 16
    // bits, so callers must pass values from 0 to 65535.
    inputs[0] = (juce::uint16) audioInputs;
    outputs[0] = (juce::uint16) audioOutputs;
    inputs[1] = (juce::uint16) danteInputs;
    outputs[1] = (juce::uint16) danteOutputs;
    // This changes the card alone. The device's points follow at the next
    // XreConstructIOPointsFromDefinition.
    xmasterCard->XsetCustomCardConfig (inputs, inOuts, outputs);
}

bool XCardConnectivityComponent::XrefreshDanteCard()
{
    // The rebuild comes first because it clamps the count, so the value announced is the one in
    // effect. Without a Dante card the points are still rebuilt, but nothing is announced.
    XreConstructIOPointsFromDefinition();
    if (xdanteCard != nullptr)
        XdanteCardChanged (xdanteCard->XgetCardModuleID(), xdanteCount);
    return true;
}

bool XCardConnectivityComponent::XrefreshNetworkLogicCard()
{
    // The logic count is likewise clamped by the rebuild before it is announced.
    XreConstructIOPointsFromDefinition();
    if (xnetworkLogicCard != nullptr)
        XnetworkLogicCardChanged (xnetworkLogicCard->XgetCardModuleID(), xnetworkLogicCount);
    return true;
}

bool XCardConnectivityComponent::XrefreshNetworkControlCard()
{
    // Rebuilding first means that a control count of 20 on a card limited to 16 is announced as
    // 16.
    XreConstructIOPointsFromDefinition();
    if (xnetworkControlCard != nullptr)
        XnetworkControlCardChanged (xnetworkControlCard->XgetCardModuleID(), xnetworkControlCount);
    return true;
}
