/*
 * Checks a card-based device: which cards it fits from its definition, how their points are
 * ordered, reused and released, and how cards and counts pass through properties, XML and clones.
 * A typical test makes a RecordingDevice, changes a card, a count or the mode, and compares the
 * points, the notifications in calls and the logged lines with expected ones. TypedPoint::alive
 * counts the existing points, which shows whether a rebuild left some over or lost some.
 */
#include "model/CardTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "records/XPropertyList.h"
#include <gtest/gtest.h>

using namespace cardtest;

namespace
{
    using CardDevice = CardFixture;

    // Points of DEV_A as fitted: per card type, master, Dante, network logic,
    // network control, then the slots. Audio: master 2 + slot 1 (AIN4) 4 in,
    // master 2 out; logic: master 1 in; network logic 4 of 16 (its minimum);
    // network control 8 in.
    const std::vector<std::string> deviceAInputs = concat ({ times (2, "4@-1"), times (4, "4@1"), { "5@-1" }, times (4, "3@-1"), times (8, "7@-1") });
    // Each entry reads type@slot, with slots counted from 1 and -1 for points of the master, Dante
    // and network cards. The network logic card brings four inputs and four outputs, while the
    // network control card adds inputs only.
    const std::vector<std::string> deviceAOutputs = concat ({ times (2, "4@-1"), times (4, "3@-1") });

    // Expected texts are looked up by id, so a new wording does not break the comparisons.
    std::string message (int id) { return XgetMessageText (id).toStdString(); }
}

TEST_F (CardDevice, InitialisationFitsTheDefinitionsCards)
{
    auto d = make();
    ASSERT_NE (d->XgetMasterCard(), nullptr);
    EXPECT_EQ (d->XgetMasterCard()->XgetObjectID(), masterA);
    EXPECT_EQ (d->XgetMasterCard()->XgetParent(), d.get());
    EXPECT_EQ (d->XgetDanteCard(), nullptr);   // an option: none until chosen
    EXPECT_EQ (d->XgetNetworkLogicCard()->XgetObjectID(), netLogic);
    EXPECT_EQ (d->XgetNetworkControlCard()->XgetObjectID(), netVolt);
    EXPECT_EQ (d->XgetSlotCardID (0), ain4);
    // 9999999 means no card. An empty slot gives it, and so does 24, an index past the last slot.
    EXPECT_EQ (d->XgetSlotCardID (1), 9999999);
    EXPECT_EQ (d->XgetSlotCardID (24), 9999999);
    EXPECT_EQ (d->XgetSlotName (0), "AIN4");
    EXPECT_EQ (d->XgetNetworkLogicCount(), 4);
    EXPECT_EQ (d->XgetNetworkControlCount(), 8);

    EXPECT_EQ (slots (*d, true), deviceAInputs);
    EXPECT_EQ (slots (*d, false), deviceAOutputs);
    // The second argument is the direction, 0 for inputs and 1 for outputs. Type 4 has two inputs
    // of the master and four of AIN4, which makes 6; type 2 has none as long as no Dante card is
    // fitted.
    EXPECT_EQ (d->XgetPointCount (4, 0), 6);
    EXPECT_EQ (d->XgetPointCount (4, 1), 2);
    EXPECT_EQ (d->XgetPointCount (3, 1), 4);
    EXPECT_EQ (d->XgetPointCount (7, 0), 8);
    EXPECT_EQ (d->XgetPointCount (2, 0), 0);
    // Port names, else the type's name and the point's place on its card.
    std::vector<juce::String> labels;
    std::vector<int> ordinals;
    // Three numberings meet here. XgetNumber is the place in the whole input array, the type
    // ordinal counts within one type across all cards, and the number in a default label counts
    // within one card. The first point of AIN4 is therefore number 2 with ordinal 2 but is
    // labelled "Audio 1", and the logic point at place 6 starts again with ordinal 0.
    for (int i = 0; i < 7; ++i)
    {
        labels.push_back (d->in (i)->XgetDefaultLabel());
        ordinals.push_back (d->in (i)->XgetTypeOrdinal());
        EXPECT_EQ (d->in (i)->XgetNumber(), i);
    }
    EXPECT_EQ (labels, (std::vector<juce::String> { "Mic L", "Audio 2", "Audio 1", "Audio 2", "Audio 3", "Audio 4", "Logic 1" }));
    EXPECT_EQ (ordinals, (std::vector<int> { 0, 1, 2, 3, 4, 5, 0 }));
    // Fitting the definition's own cards during initialisation notifies nobody; entries come from
    // later changes.
    EXPECT_TRUE (d->calls.empty());
    // Each point is of the class of its type.
    for (int i = 0; i < d->XgetNumberOfInputs(); ++i)
        EXPECT_EQ (d->in (i)->XgetObjectID(), 280000 + d->in (i)->XgetPointType()) << i;
    for (int i = 0; i < d->XgetNumberOfOutputs(); ++i)
        EXPECT_EQ (d->out (i)->XgetObjectID(), 280000 + d->out (i)->XgetPointType()) << i;
}

// A card that cannot build its points ends the rebuild with a log line; no
// point is lost: those not placed yet follow the placed ones.
TEST_F (CardDevice, FailedRebuildLogsAndKeepsEveryPoint)
{
    // set fits the card that is to fail where DEV_A does not have it from the start; the master
    // and network cards need nothing. The IO card line names the slot by its index from 0, so
    // XsetSlotCard (2, ...) is logged as 2, whereas the notifications would call it slot 3.
    struct Case { int card; std::function<void (RecordingDevice&)> set; const char* line; };
    const Case cases[] = {
        { masterA, [] (auto&) {}, "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Master Card!" },
        { dante64, [] (auto& d) { d.XsetDanteCard (dante64); },
          "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Dante option card:" },
        { netLogic, [] (auto&) {}, "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Network Logic option card:" },
        { netVolt, [] (auto&) {}, "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing Network Control option card:" },
        { aout2, [] (auto& d) { d.XsetSlotCard (2, aout2); },
          "XCardConnectivityComponent::XreConstructIOPointsFromDefinition: Error constructing IO Card #:2" },
    };
    for (const auto& c : cases)
    {
        auto d = make();
        c.set (*d);
        const int inputs = d->XgetNumberOfInputs(), outputs = d->XgetNumberOfOutputs();
        const int before = TypedPoint::alive;
        LogCapture log (1);
        // Armed after set and after the counts are taken, so the rebuild inside set still succeeds
        // and the comparison starts from a complete device.
        d->failingCard = c.card;
        EXPECT_FALSE (d->XreConstructIOPointsFromDefinition());
        EXPECT_EQ (linesOf (log, "XCardConnectivityComponent"), std::vector<std::string> { error (c.line) });
        // An equal number of living points could still hide one that changed sides, so both array
        // sizes are compared as well, and the inputs must keep their numbers from 0 without a gap.
        EXPECT_EQ (TypedPoint::alive, before) << c.line;
        EXPECT_EQ (d->XgetNumberOfInputs(), inputs) << c.line;
        EXPECT_EQ (d->XgetNumberOfOutputs(), outputs) << c.line;
        for (int i = 0; i < inputs; ++i)
            EXPECT_EQ (d->in (i)->XgetNumber(), i);
        // Emptied while the device still exists: it goes at the end of this turn, and the
        // container must not carry pointers over into the next.
        document.children.clear();
    }

    // The custom master card's rebuild failing too.
    LogCapture log (1);
    auto d = make();
    d->failingCard = customMaster;
    // The same counts serve for inputs, in-outs and outputs, since the call is meant to fail in
    // the rebuild whatever they are.
    XDeviceIOCard::XCounts counts {};
    counts[0] = 1;
    EXPECT_FALSE (d->XsetCustomMasterCardConfig (counts, counts, counts));
    // Filtering by the method's name leaves out what the failed rebuild logs under its own name.
    EXPECT_EQ (linesOf (log, "XsetCustomMasterCardConfig"), std::vector<std::string> {
        error ("XCardConnectivityComponent::XsetCustomMasterCardConfig: Error re-constructing IO points") });
}

TEST_F (CardDevice, UnknownCardsAreLoggedAndLeftOut)
{
    struct Case { int mode; int dante; };
    for (const auto& c : { Case { 0, dante64 }, Case { 1, dante32 } })
    {
        LogCapture log (1);
        // The mode has to be in place before make, because the choice of the fixed Dante card
        // already happens while the device is initialised. That is why it is set on the class and
        // not on the finished device.
        RecordingDevice::initialMode = c.mode;
        auto d = make (deviceFixed);
        EXPECT_EQ (d->XgetMasterCard(), nullptr);
        EXPECT_EQ (d->XgetDanteCardID(), c.dante) << c.mode;   // the mode's fixed Dante card
        EXPECT_EQ (d->XgetNetworkLogicCard(), nullptr);
        EXPECT_EQ (d->XgetSlotCard (1), nullptr);
        // The unknown slot card is reported twice, first by XobjectInitialize and again by
        // xreGenerateIOOptionCardObject. The comparison covers the order of the lines too, so
        // moving a step of the initialisation shows up here.
        EXPECT_EQ (linesOf (log, "XCardConnectivityComponent"), (std::vector<std::string> {
            error ("XCardConnectivityComponent::XobjectInitialize: Unknown master card definition :NO_SUCH_MASTER"),
            error ("XCardConnectivityComponent::XobjectInitialize: Unknown IO card definition :NO_SUCH_CARD for IO Slot #:1"),
            error ("XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown network logic option card definition :NO_LOGIC"),
            error ("XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown network control option card definition :NO_VOLT"),
            error ("XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown IO card definition :NO_SUCH_CARD for IO Slot #:1"),
        }));
        // The Dante count starts at the card's minimum: its channels are the only points.
        const int channels = c.mode == 0 ? 16 : 8;
        EXPECT_EQ (slots (*d, true), times (channels, "2@-1"));
        document.children.clear();
    }

    LogCapture log (1);
    auto bare = make (deviceWithoutDefinition);
    EXPECT_EQ (bare->XgetNumberOfInputs(), 0);
    EXPECT_EQ (linesOf (log, "XCardConnectivityComponent"), std::vector<std::string> {
        error ("XCardConnectivityComponent::XobjectInitialize: Cannot obtain Device Definition for ID :702100") });
    // These ids are good cards on other devices; without a definition the setters must refuse them
    // all the same.
    EXPECT_FALSE (bare->XsetSlotCard (0, ain4));
    EXPECT_FALSE (bare->XsetDanteCard (dante64));

    // An unknown Dante option named by a file.
    auto d = make (deviceA, 2);
    // The same capture still holds the line about the missing definition, which would spoil the
    // comparison below.
    log.clear();
    ASSERT_TRUE (d->XloadXML (*element ("<DEVICE DANTE_OPTION_NAME=\"NO_DANTE\" CARD_NAME_0=\"AIN4\"/>")));
    EXPECT_EQ (linesOf (log, "XCardConnectivityComponent"), std::vector<std::string> {
        error ("XCardConnectivityComponent::xreGenerateIOOptionCardObject: Unknown dante option card definition :NO_DANTE") });
}

TEST_F (CardDevice, DanteChannelsAreClampedAndIndexed)
{
    auto d = make();
    ASSERT_TRUE (d->XsetDanteCard (dante64));
    EXPECT_EQ (d->XgetDanteCount(), 16);   // clamped up to the minimum
    d->XsetDanteCount (100);
    d->XrefreshDanteCard();
    EXPECT_EQ (d->XgetDanteCount(), 64);
    EXPECT_EQ (d->XgetPointCount (2, 0), 64);
    std::vector<int> indices;
    // Only a type 2 point stores the index it is given; any other still holds -1, so the type
    // decides what is collected.
    for (int i = 0; i < d->XgetNumberOfInputs(); ++i)
        if (auto* p = dynamic_cast<TypedPoint*> (d->in (i)); p->XgetPointType() == 2)
            indices.push_back (p->danteIndex);
    ASSERT_EQ (indices.size(), 64u);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (indices[(size_t) i], i);
    // After the six audio inputs, the Dante channels.
    EXPECT_EQ (d->in (6)->XgetPointType(), 2);
    EXPECT_EQ (d->in (6)->XgetTypeOrdinal(), 0);
    // The last channel sits at 6 + 63 = 69.
    EXPECT_EQ (d->in (69)->XgetTypeOrdinal(), 63);
    // Just two notifications: 16 when the card goes in and 64 afterwards. The 100 asked for never
    // reaches the device, as it is cut to the card's maximum first.
    EXPECT_EQ (d->calls, (std::vector<std::string> { "dante 65526 16", "dante 65526 64" }));
}

TEST_F (CardDevice, RebuildReusesPointsSoLinksSurvive)
{
    // The second argument of make is the component id, and the links below name their ends by
    // these ids, 9 and 1, together with the point indices.
    auto source = make (deviceA, 9);
    auto d = make (deviceA, 1);
    // Links into the master's second audio input and the slot card's third.
    ASSERT_NE (source->out (0)->XcreateNewOutputLink (9, 0, 1, 1), nullptr);
    ASSERT_NE (source->out (1)->XcreateNewOutputLink (9, 1, 1, 4), nullptr);
    // The addresses are kept to prove that a rebuild puts back the same objects. A new point of
    // equal type would pass a comparison of shapes but would have lost its link.
    auto* masterPoint = d->in (1);
    auto* slotPoint = d->in (4);

    // Another slot's card (outputs only) leaves the inputs and their links alone.
    ASSERT_TRUE (d->XsetSlotCard (1, aout2));
    EXPECT_EQ (d->in (1), masterPoint);
    EXPECT_EQ (d->in (4), slotPoint);
    EXPECT_TRUE (slotPoint->XisConnected());
    // The new audio outputs go in behind the master's two and not at the end, so the network logic
    // outputs move from places 2 to 5 to places 4 to 7.
    EXPECT_EQ (slots (*d, false), concat ({ times (2, "4@-1"), times (2, "4@2"), times (4, "3@-1") }));
    EXPECT_EQ (d->out (2)->XgetDefaultLabel(), "Audio 1");

    // The first slot's card goes: its old audio points are released with their links.
    const int before = TypedPoint::alive;
    ASSERT_TRUE (d->XsetSlotCard (0, 9999999));
    EXPECT_EQ (d->in (1), masterPoint);
    EXPECT_TRUE (masterPoint->XisConnected());
    // Exactly the four AIN4 points are gone. The lost link is checked from the source's end,
    // because slotPoint was one of them and must not be used any more.
    EXPECT_EQ (TypedPoint::alive, before - 4);
    EXPECT_TRUE (source->out (1)->XgetOutputLinks().isEmpty());
    EXPECT_EQ (source->out (0)->XgetOutputLinks().size(), 1);
    EXPECT_EQ (d->XgetSlotName (0), "");
    EXPECT_EQ (d->XgetNumberOfInputs(), (int) deviceAInputs.size() - 4);
}

TEST_F (CardDevice, LoadedPointsAreReusedMissingOnesAddedSurplusDeleted)
{
    // DEV_A needs six audio inputs: two loaded points leave four to be made, nine leave three to
    // be deleted.
    struct Case { int audioInputs; };
    for (const auto& c : { Case { 2 }, Case { 9 } })
    {
        juce::String points;
        for (int i = 0; i < c.audioInputs; ++i)
            points << "<P4_IN DEF_ID=\"280004\" PT=\"4\" LBL=\"Kept " << i << "\" NU=\"" << i << "\"></P4_IN>";
        const int before = TypedPoint::alive;
        auto d = make();
        // The number of points of a device fitted from its definition. After the load the total
        // has to be the same, whether the file held too few points or too many.
        const int built = TypedPoint::alive - before;
        // The file must name AIN4 for slot 0; a file without CARD_NAME_0 would empty the slot and
        // the expected list would lack four inputs.
        ASSERT_TRUE (d->XloadXML (*element ("<DEVICE CARD_NAME_0=\"AIN4\" CH_OFFSET_DONE=\"TRUE\">" + points + "</DEVICE>")));
        EXPECT_EQ (slots (*d, true), deviceAInputs) << c.audioInputs;
        // With two loaded points the labels are "Kept 0", "Kept 1" and four empty ones. With nine,
        // min gives 6 and the last three labels do not turn up.
        const int reused = std::min (c.audioInputs, 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (d->in (i)->XgetLabel(), i < reused ? "Kept " + juce::String (i) : juce::String()) << i;
        EXPECT_EQ (TypedPoint::alive - before, built) << c.audioInputs;   // nothing left over
        document.children.clear();
    }
}

TEST_F (CardDevice, PuttingAndChoosingCardsNotifiesTheDevice)
{
    struct Case
    {
        const char* what;
        std::function<bool (RecordingDevice&)> call;
        bool result;
        // An entry holds the kind, for a slot its number from 1, then the module id and the
        // channel count. "slot 2 9999999 0" is recorded both for a removed card and for a fitted
        // card without module, so slot1Card is needed to tell the two apart.
        std::vector<std::string> calls;
        int slot1Card, danteCard;
    };
    // Each row gets a fresh device. A refused call must record nothing and leave the cards as they
    // were. Where two calls are joined by &&, the first has to succeed for the second to run, and
    // both notifications appear in that order. deviceA is an existing id, but a device's and not a
    // card's, so it clears the slot.
    const Case cases[] = {
        { "slot card by id", [] (auto& d) { return d.XsetSlotCard (1, ain4); }, true, { "slot 2 65512 4" }, ain4, 9999999 },
        { "a card without module", [] (auto& d) { return d.XsetSlotCard (1, aout2); }, true, { "slot 2 9999999 0" }, aout2, 9999999 },
        { "an id of no card removes", [] (auto& d) { return d.XsetSlotCard (1, deviceA); }, true, { "slot 2 9999999 0" }, 9999999, 9999999 },
        { "slot outside", [] (auto& d) { return d.XsetSlotCard (24, ain4); }, false, {}, 9999999, 9999999 },
        { "Dante by id", [] (auto& d) { return d.XsetDanteCard (dante64); }, true, { "dante 65526 16" }, 9999999, dante64 },
        { "Dante removed", [] (auto& d) { return d.XsetDanteCard (dante64) && d.XsetDanteCard (9999999); }, true,
          { "dante 65526 16", "dante 9999999 0" }, 9999999, 9999999 },
        { "slot by display name", [] (auto& d) { return d.XselectSlotCard (1, "Analog In 8"); }, true, { "slot 2 9999999 0" }, ain8, 9999999 },
        { "None removes", [] (auto& d) { return d.XsetSlotCard (1, ain4) && d.XselectSlotCard (1, "None"); }, true,
          { "slot 2 65512 4", "slot 2 9999999 0" }, 9999999, 9999999 },
        { "a fixed slot offers its card alone", [] (auto& d) { return d.XselectSlotCard (0, "None"); }, false, {}, 9999999, 9999999 },
        { "name not offered in mode 0", [] (auto& d) { return d.XselectSlotCard (1, "Logic 4"); }, false, {}, 9999999, 9999999 },
        { "Dante by display name", [] (auto& d) { return d.XselectDanteCard ("Dante 64"); }, true, { "dante 65526 16" }, 9999999, dante64 },
        { "Dante not offered in mode 0", [] (auto& d) { return d.XselectDanteCard ("Dante 32"); }, false, {}, 9999999, 9999999 },
        { "in mode 1 the other choices", [] (auto& d) { d.mode = 1; return d.XselectSlotCard (1, "Logic 4") && d.XselectDanteCard ("Dante 32"); },
          true, { "slot 2 9999999 0", "dante 9999999 8" }, logic4, dante32 },
    };
    for (const auto& c : cases)
    {
        auto d = make();
        EXPECT_EQ (c.call (*d), c.result) << c.what;
        EXPECT_EQ (d->calls, c.calls) << c.what;
        EXPECT_EQ (d->XgetSlotCardID (1), c.slot1Card) << c.what;
        EXPECT_EQ (d->XgetDanteCardID(), c.danteCard) << c.what;
        // Both names must follow the card together, also when the slot has just been emptied.
        EXPECT_EQ (d->XgetSlotCardDefinitionName (1), d->XgetSlotName (1)) << c.what;
        document.children.clear();
    }
}

TEST_F (CardDevice, SampleRateModeRemovesUnsupportedCards)
{
    auto d = make();
    d->XsetSlotCard (1, aout2);    // mode 0 only
    d->XsetSlotCard (2, logic4);   // mode 1 only
    juce::String text = "untouched";
    // The check only reports and changes no card, so it can be asked for modes 2, 0 and 2 again
    // before XsetCardMode does the removing.
    EXPECT_FALSE (d->XcheckCardsForSampleRate (2, text));
    // Message 383 opens the text, 384 closes it, and between them stands one line for each card
    // that does not support the mode. Slots come first in their order and the Dante card last;
    // AIN4 works in any mode and is not listed.
    EXPECT_EQ (text.toStdString(), message (383) + "    AOUT2\n    LOGIC4\n" + message (384));
    d->XsetDanteCard (dante64);    // mode 0 only
    // Drops the notifications of the setup, so that the list compared below holds only what
    // XsetCardMode causes.
    d->calls.clear();

    EXPECT_TRUE (d->XcheckCardsForSampleRate (0, text) == false);   // LOGIC4
    EXPECT_EQ (text.toStdString(), message (383) + "    LOGIC4\n" + message (384));
    EXPECT_FALSE (d->XcheckCardsForSampleRate (2, text));
    EXPECT_EQ (text.toStdString(), message (383) + "    AOUT2\n    LOGIC4\n    DANTE_64\n" + message (384));

    d->XsetCardMode (2);
    EXPECT_EQ (d->XgetSlotCardID (0), ain4);   // any mode
    EXPECT_EQ (d->XgetSlotCardID (1), 9999999);
    EXPECT_EQ (d->XgetSlotCardID (2), 9999999);
    EXPECT_EQ (d->XgetDanteCardID(), 9999999);   // an option: removed
    EXPECT_EQ (d->calls, (std::vector<std::string> { "slot 2 9999999 0", "slot 3 9999999 0", "dante 9999999 0" }));
    EXPECT_TRUE (d->XisModified());
    // When every card supports the mode the text must not be written at all; the marker would
    // reveal even an empty string.
    text = "untouched";
    EXPECT_TRUE (d->XcheckCardsForSampleRate (2, text));
    EXPECT_EQ (text, "untouched");

    // A fixed Dante card alone: the channel warning; the mode's own card replaces it.
    auto f = make (deviceFixed, 2);
    EXPECT_FALSE (f->XcheckCardsForSampleRate (1, text));
    EXPECT_EQ (text.toStdString(), message (429) + message (384));
    f->XsetCardMode (1);
    EXPECT_EQ (f->XgetDanteCardID(), dante32);
    // There is one entry and not a removal followed by a fitting: a fixed card is replaced in a
    // single step.
    EXPECT_EQ (f->calls, std::vector<std::string> { "dante 9999999 16" });   // 16 clamped into 8..32
}

TEST_F (CardDevice, AnalogLimitsOfTheSlots)
{
    auto d = make();
    juce::String text;
    EXPECT_TRUE (d->XcheckAnalogLimits (text));

    // The choice check judges the device as it would be with the chosen card in chosenSlot, in
    // place of what is there, while XcheckAnalogLimits judges it as fitted. In the first row 4 + 8
    // = 12 is fitted and allowed, but the choice would make 20. In the third row 16 are fitted,
    // and "None" in place of AIN4 brings them back to 12. An unknown name is not refused here.
    struct Case { int slot1, slot2; const char* chosen; int chosenSlot; bool choiceOk; bool limitsOk; int textId, limit; };
    const Case cases[] = {
        // slot 0 holds AIN4 throughout
        { ain8, 9999999, "Analog In 8", 2, false, true, 412, 12 },   // 4 + 8 + 8 = 20 > 12
        { ain4, 9999999, "Analog In 4", 2, true, true, 0, 0 },       // 12
        { ain8, ain4, "None", 2, true, false, 412, 12 },             // 16 fitted
        { aout2, aout2, "Analog Out 2", 2, false, false, 413, 3 },   // 2 + 2 = 4 > 3, either way
        { aout2, aout2, "No such card", 2, true, false, 413, 3 },
    };
    for (const auto& c : cases)
    {
        // XsetSlotCard does not apply the analog limit, which is how the rows bring the device
        // over it. One device serves all rows, so both slots are set anew each time.
        d->XsetSlotCard (1, c.slot1);
        d->XsetSlotCard (2, c.slot2);
        juce::String choiceText, limitText;
        EXPECT_EQ (d->XcheckSlotCardChoice (c.chosenSlot, c.chosen, choiceText), c.choiceOk) << c.chosen;
        if (! c.choiceOk)
            EXPECT_EQ (choiceText.toStdString(), message (c.textId) + std::to_string (c.limit) + message (414)) << c.chosen;
        EXPECT_EQ (d->XcheckAnalogLimits (limitText), c.limitsOk) << c.chosen;
        if (! c.limitsOk)
            EXPECT_EQ (limitText.toStdString(), message (c.textId) + std::to_string (c.limit) + message (414)) << c.chosen;
    }
}

TEST_F (CardDevice, PropertyRowsOfCountsCardsAndChannels)
{
    auto d = make();
    d->XsetDanteCard (dante64);
    XPropertyList list;
    ASSERT_TRUE (d->XgetPropertyList (list, true, true));
    // Rows 101 to 104 show the master's counts plus one: two audio inputs appear as 3, and no
    // logic output as 1. The Dante and network logic counts in 184 and 185 are shown as they are.
    struct Row { int id; juce::var value; };
    const Row rows[] = {
        { 96, 1 }, { 97, 1 }, { 98, 1 }, { 99, 1 }, { 101, 3 }, { 102, 3 }, { 103, 2 }, { 104, 1 }, { 105, 1 }, { 106, 1 },
        { 114, "Analog In 4" }, { 115, "None" }, { 116, "None" }, { 162, "Dante 64" }, { 184, 16 }, { 185, 4 },
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE (list.XisPresent (row.id)) << row.id;
        EXPECT_EQ (list.XgetRow (row.id)->XgetValue(), row.value) << row.id;
        EXPECT_FALSE (list.XgetRow (row.id)->XisReadOnly()) << row.id;
    }
    // Row 107 is absent only until master Dante editing is switched on below.
    for (int absent : { 100, 107, 108, 117, 186 })
        EXPECT_FALSE (list.XisPresent (absent)) << absent;
    EXPECT_EQ (list.XgetRow (115)->XgetChoiceTexts(), juce::StringArray ({ "None", "Analog In 4", "Analog Out 2", "Analog In 8" }));
    // The values skip 4, where Logic 4 has its place in the slot's list: that card is offered in
    // mode 1 but not in mode 0. A value therefore names the same card in either mode, and is not
    // simply the position in the shortened list.
    EXPECT_EQ (list.XgetRow (115)->XgetChoiceValues(), juce::Array<int> ({ 1, 2, 3, 5 }));
    EXPECT_EQ (list.XgetRow (162)->XgetChoiceTexts(), juce::StringArray ({ "None", "Dante 64" }));

    // The master Dante rows on request; read-only under the common rule.
    d->XsetMasterDanteEditable (true);
    XPropertyList readOnly;
    // With false as the second argument, row 114, which was editable above, comes back read-only.
    d->XgetPropertyList (readOnly, false, true);
    EXPECT_EQ (readOnly.XgetRow (107)->XgetValue(), juce::var (1));
    EXPECT_TRUE (readOnly.XgetRow (107)->XisReadOnly());
    EXPECT_TRUE (readOnly.XgetRow (114)->XisReadOnly());

    // Mode 1: the slots' choices of that mode.
    d->mode = 1;
    // The mode was set directly and not through XsetCardMode, so Dante 64 is still fitted. This
    // gives the case of a fitted card that is missing from the choices, which the row shows as an
    // empty text.
    XPropertyList modeOne;
    d->XgetPropertyList (modeOne, true, true);
    EXPECT_EQ (modeOne.XgetRow (115)->XgetChoiceTexts(), juce::StringArray ({ "None", "Analog In 4", "Logic 4", "Analog In 8" }));
    EXPECT_EQ (modeOne.XgetRow (162)->XgetValue(), juce::var (juce::String()));   // Dante 64 is no choice of mode 1
}

TEST_F (CardDevice, PropertyEditsCheckTheLimitAndRebuild)
{
    // Must exist before the first edit, since a refusal over the point limit opens a message box;
    // the script answers it and keeps the request for the checks.
    DialogScript dialogs;
    auto d = make();
    struct Case { int id; juce::var value; bool result; int audioIn, audioOut; std::vector<std::string> calls; };
    // The rows build on one another on a single device, so their order matters: the 240 outputs of
    // the third row stay for all later ones. A count is the value less one, so 5 gives four master
    // inputs, and AIN4's four make 8. The network logic card weighs in with its whole 16 outputs
    // although only four are in use, hence 240 + 16 = 256 passes and one more output is refused.
    const Case cases[] = {
        { 101, 5, true, 8, 2, {} },                       // master audio inputs 4
        { 102, 300, false, 8, 2, {} },                    // 299 outputs refused
        { 102, 241, true, 8, 240, {} },                   // 240 + the network logic card's 16: 256
        { 104, 2, false, 8, 240, {} },                    // one logic output more: 257
        { 115, "Analog In 8", true, 16, 240, { "slot 2 9999999 0" } },
        { 115, "Not offered", false, 16, 240, {} },
        { 162, "Dante 64", true, 16, 240, { "dante 65526 16" } },
        { 184, 40, true, 16, 240, { "dante 65526 40" } },
        { 185, 99, true, 16, 240, { "logic 65510 16" } },   // clamped by the rebuild
        { 186, 3, true, 16, 240, { "control 9999999 8" } },
        { 150, 1, false, 16, 240, {} },
    };
    for (const auto& c : cases)
    {
        d->calls.clear();
        // Lowered before each edit, because the flag must rise for an accepted edit and stay down
        // for a refused one.
        d->XsetModified (false);
        dialogs.requests.clear();
        EXPECT_EQ (d->XsetPropertyValue (c.id, c.value), c.result) << c.id;
        EXPECT_EQ (d->XgetPointCount (4, 0), c.audioIn) << c.id;
        EXPECT_EQ (d->XgetPointCount (4, 1), c.audioOut) << c.id;
        EXPECT_EQ (d->calls, c.calls) << c.id;
        EXPECT_EQ (d->XisModified(), c.result) << c.id;
        // Only the point limit opens a message box. The choice that is not offered and the unknown
        // row 150 are refused silently.
        const bool warned = (c.id == 102 || c.id == 104) && ! c.result;
        ASSERT_EQ (dialogs.requests.size(), warned ? 1u : 0u) << c.id;
        if (warned)
            EXPECT_EQ (dialogs.requests[0].message.toStdString(), message (192) + "256");
    }
    // The 99 asked of row 185 and the 3 asked of row 186 ended up as 16 and 8.
    EXPECT_EQ (d->XgetNetworkLogicCount(), 16);
    EXPECT_EQ (d->XgetNetworkControlCount(), 8);
}

TEST_F (CardDevice, AttributesAndMasterCardByteForByte)
{
    auto d = make();
    d->XsetSlotCard (1, aout2);
    d->XsetDanteCard (dante64);
    // The first two numbers are the audio inputs and outputs, saved below as TYPE_0_IN 3 and
    // TYPE_0_OUT 1. Counts of zero are not written, so only the master's logic input, TYPE_2_IN,
    // joins them.
    d->XsetMasterCardAudioCounts (3, 1, 0, 0);
    d->XrefreshDanteCard();
    const auto text = written ([&] (auto& out) { return d->XsaveXML (out, true, 0, false); });
    // Slot 2 is empty and gets no CARD_NAME_2 attribute; the names are those of the definitions,
    // not the display names offered as choices.
    EXPECT_TRUE (text.contains (" CARD_NAME_0=\"AIN4\" CARD_NAME_1=\"AOUT2\" DANTE_OPTION_NAME=\"DANTE_64\" DANTE_NUM_PTS=\"16\""
                                " NET_LOGIC_NUM_PTS=\"4\" NET_CONTROL_NUM_PTS=\"8\">")) << text;
    EXPECT_TRUE (text.endsWith ("\n<DEVICE_IO_CARD DEF_ID=\"600001\" TYPE_0_IN=\"3\" TYPE_0_OUT=\"1\" TYPE_2_IN=\"1\">\n</DEVICE_IO_CARD></DEVICE>"))
        << text;

    // Read back into a new device: the cards of the names, the master's counts, the same file.
    auto loaded = make (deviceA, 2);
    // make has already fitted the definition's default cards, with slot 1 empty, no Dante card and
    // two master inputs, so the load must replace all of this with what the file says.
    ASSERT_TRUE (loaded->XloadXML (*element (text)));
    EXPECT_EQ (loaded->XgetSlotCardID (1), aout2);
    EXPECT_EQ (loaded->XgetDanteCardID(), dante64);
    EXPECT_EQ (loaded->XgetMasterCard()->XgetInputCount (0), 3);
    EXPECT_EQ (slots (*loaded, true), slots (*d, true));
    EXPECT_EQ (slots (*loaded, false), slots (*d, false));
    // A loaded device has its offsets done (its points come from its cards).
    EXPECT_EQ (written ([&] (auto& out) { return loaded->XsaveXML (out, true, 0, false); }),
               text.replace (" NUM_OUT_IO=\"23\"", " NUM_OUT_IO=\"23\" CH_OFFSET_DONE=\"TRUE\""));

    // A file that names no card for the default slot leaves it empty.
    auto emptied = make (deviceA, 3);
    ASSERT_TRUE (emptied->XloadXML (*element ("<DEVICE/>")));
    EXPECT_EQ (emptied->XgetSlotCard (0), nullptr);
    // AIN4 was fitted by make and takes its four inputs along when the load empties the slot; the
    // master's two remain.
    EXPECT_EQ (emptied->XgetPointCount (4, 0), 2);
}

// Names are free texts of the file: written escaped, ordinary names as they are.
TEST_F (CardDevice, CardNamesAreEscaped)
{
    LogCapture log (1);
    auto d = make();
    ASSERT_TRUE (d->XloadXML (*element ("<DEVICE CARD_NAME_0=\"AIN4\" CARD_NAME_2=\"A&amp;B &quot;x&quot; &lt;y&gt;\"/>")));
    // Parsing has turned the entities back into characters, so the stored name is the plain text.
    // No card of this name is known, yet the name is kept and written again.
    EXPECT_EQ (d->XgetSlotName (2), "A&B \"x\" <y>");
    const auto text = written ([&] (auto& out) { return d->XwriteXMLAttributes (out, 0, false); });
    EXPECT_TRUE (text.contains (" CARD_NAME_0=\"AIN4\" CARD_NAME_2=\"A&amp;B &quot;x&quot; &lt;y&gt;\"")) << text;
    // The attributes must still parse inside an element; an unescaped quote would end the value in
    // the middle of the name.
    EXPECT_NE (juce::parseXML ("<D" + text + "/>"), nullptr);
}

TEST_F (CardDevice, MasterCountsPastTheLimitFailTheLoad)
{
    LogCapture log (1);
    auto d = make();
    const int before = TypedPoint::alive;
    EXPECT_FALSE (d->XloadXML (*element ("<DEVICE CARD_NAME_0=\"AIN4\"><DEVICE_IO_CARD DEF_ID=\"600001\" TYPE_0_IN=\"4000000\"/></DEVICE>")));
    EXPECT_EQ (linesOf (log, "XDeviceIOCard"), std::vector<std::string> {
        error ("XDeviceIOCard::XreadXMLAttributes: TYPE_0_IN=4000000 asks for more than 1024 points, load refused") });
    // Compared with at most and not with equal: the failed load may have dropped points, but it
    // must not have made any for the refused count.
    EXPECT_LE (TypedPoint::alive, before);
    EXPECT_EQ (d->XgetMasterCard()->XgetInputCount (0), 2);
}

// The step without libraries comes last, because it empties the manager that every lookup goes
// through, and nothing fitted by definition could be tested after it.
TEST_F (CardDevice, CustomMasterCard)
{
    LogCapture log (1);
    auto d = make();
    // The index is the card's kind of point, not the point type used elsewhere: index 1 gives
    // points of type 2 and index 0 points of type 4. The empty braces set all other counts to 0.
    XDeviceIOCard::XCounts inputs {}, inOuts {}, outputs {};
    inputs[1] = 4;
    outputs[0] = 3;
    ASSERT_TRUE (d->XsetCustomMasterCardConfig (inputs, inOuts, outputs));
    EXPECT_EQ (d->XgetMasterCard()->XgetObjectID(), customMaster);
    EXPECT_EQ (d->XgetPointCount (2, 0), 4);
    EXPECT_EQ (d->XgetPointCount (4, 1), 3);
    EXPECT_EQ (d->XgetPointCount (4, 0), 4);   // the slot card's

    // Without the libraries the custom master card cannot be found.
    XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
    log.clear();
    EXPECT_FALSE (d->XsetCustomMasterCardConfig (inputs, inOuts, outputs));
    EXPECT_EQ (linesOf (log, "XCardConnectivityComponent"), std::vector<std::string> {
        error ("XCardConnectivityComponent::XsetCustomMasterCardConfig: Cannot obtain custom master card definition") });
}

TEST_F (CardDevice, PointLimitOverTheWholeDevice)
{
    auto d = make();
    // Inputs now: 2 + 1 master, 4 slot, 16 + 8 network (whole cards count): 31.
    struct Case { int typeIndex, direction, count; bool ok; };
    // The count replaces the master's present one and is not added to it: 31 - 2 + 227 = 256
    // passes, and 228 makes 257. Kind 6 has nothing to take off, so 31 + 225 = 256; its direction
    // 2, in-out, counts with the inputs. For outputs it is 18 - 2 + 240 = 256. Every row starts
    // from the same device, since the call only asks.
    const Case cases[] = {
        { 0, 0, 227, true }, { 0, 0, 228, false }, { 6, 2, 225, true }, { 6, 2, 226, false },
        { 0, 1, 240, true }, { 0, 1, 241, false },   // outputs: 2 master + 16 network logic
    };
    for (const auto& c : cases)
        EXPECT_EQ (d->XcheckPointLimit (c.typeIndex, c.direction, c.count), c.ok) << c.typeIndex << "/" << c.direction << "/" << c.count;
}

TEST_F (CardDevice, CloneCopiesCardsAndTheirNames)
{
    LogCapture log (1);
    auto d = make();
    d->XsetSlotCard (1, aout2);
    // The target starts with AIN4 in this slot, so the clone has to remove a card as well as add
    // some.
    d->XsetSlotCard (0, 9999999);
    d->XsetDanteCard (dante64);
    auto target = make (deviceA, 2);
    d->XobjectClone (target.get(), true);
    EXPECT_EQ (target->XgetSlotCard (0), nullptr);
    EXPECT_EQ (target->XgetSlotCardID (1), aout2);
    // The same card id but another object: the copy has a card of its own, so changing one
    // device's card leaves the other's alone.
    EXPECT_NE (target->XgetSlotCard (1), d->XgetSlotCard (1));
    EXPECT_EQ (target->XgetSlotName (0), "");
    EXPECT_EQ (target->XgetSlotName (1), "AOUT2");
    EXPECT_EQ (target->XgetDanteCardDefinitionName(), "DANTE_64");
    EXPECT_EQ (slots (*target, true), slots (*d, true));
    EXPECT_EQ (slots (*target, false), slots (*d, false));
    // Writes the attributes alone, without points or master card. Wrapped in an element below,
    // they make a file from which the cards can only come back by their names.
    const auto save = [] (RecordingDevice& x) { return written ([&] (auto& out) { return x.XwriteXMLAttributes (out, 0, false); }); };
    EXPECT_EQ (save (*target), save (*d));

    // What the copy saves it loads back as the same cards.
    auto reloaded = make (deviceA, 3);
    ASSERT_TRUE (reloaded->XloadXML (*element ("<DEVICE" + save (*target) + "/>")));
    EXPECT_EQ (reloaded->XgetSlotCard (0), nullptr);
    EXPECT_EQ (reloaded->XgetSlotCardID (1), aout2);

    OtherComponent other;
    log.clear();
    d->XobjectClone (&other, true);
    // The card class and its base class each check the target, in this order, so one wrong target
    // gives two lines.
    EXPECT_EQ (linesOf (log, "Invalid object type"), (std::vector<std::string> {
        error ("XCardConnectivityComponent::XobjectClone: Invalid object type!"),
        error ("XConnectivityComponent::XobjectClone: Invalid object type!") }));
}
