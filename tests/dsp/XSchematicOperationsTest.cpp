// Schematic-wide operations: presets and values in order A, 3rd-party
// entries, point labels and the card modules of the card slots.
#include "SchematicTestSupport.h"
#include "dsp/XDSP3rdPartyEntry.h"
#include "dsp/XDSPIOModuleComponent.h"
#include "model/XModulePreset.h"
#include "project/XContainerListener.h"
#include "records/XUniqueName.h"
#include <gtest/gtest.h>

namespace schematicoperationstest
{

using namespace schematictest;

namespace
{
    // Members are constructed from top to bottom and destroyed in reverse, so the definitions
    // exist before makeSchematic runs and outlive the schematic. Keep this order when adding
    // members.
    struct OperationsFixture : ::testing::Test
    {
        Library definitions { schematicLibrary() };
        std::unique_ptr<XSchematicContainer> schematic = makeSchematic (1, 2);

        // The leading 3, 0, 0 are the same values the read-back test passes to XsetPresetValue
        // ahead of its parameter, so key (1) there addresses the value that call has just written.
        int key (int parameter) const { return compiletestKey (3, 0, 0, parameter); }

        // The result of the lookup is not checked. The var starts out void, so a key that yields
        // nothing shows up only through the comparison made by the caller.
        juce::var currentValue (XCompilableComponent& m) const
        {
            juce::var value;
            m.XgetCurrentValueByKey (key (1), value);
            return value;
        }
    };

    // Collects the slot of each card that leaves the container, in the order the removals are
    // reported. A slot with an input and an output half can therefore appear more than once, which
    // the clearing test evens out before comparing.
    struct RemovalRecorder : XContainerListener
    {
        void XcontainerChildAdded (XBaseObject*) override {}
        void XcontainerChildRemoved (XBaseObject* child) override
        {
            // The cast gives null for children that are not cards, so other removed components
            // leave no entry.
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
                slots.push_back (card->XgetCardSlot());
        }
        void XcontainerSizeChanged (int, int) override {}
        void XcontainerTextChanged (const juce::String&) override {}
        void XcontainerUndoStarted() override {}
        void XcontainerUndoFinished() override {}
        std::vector<int> slots;
    };

    // A slot can hold an input half and an output half, so the slot number alone does not identify
    // a card. The null result for no match is also used by the tests as proof that a slot is
    // empty.
    XDSPPhysicalIOCardComponent* cardIn (XSchematicContainer& schematic, int slot, bool input)
    {
        for (auto* card : schematic.XgetCardModules())
            if (card->XgetCardSlot() == slot && card->XisCardInput() == input)
                return card;
        return nullptr;
    }

    // Reads only the position; width and height are fetched because XgetBounds fills all four. The
    // card is dereferenced unchecked, so it must not be null.
    juce::Point<int> placeOf (XDSPPhysicalIOCardComponent* card)
    {
        int x = 0, y = 0, w = 0, h = 0;
        card->XgetBounds (x, y, w, h);
        return { x, y };
    }
}

TEST_F (OperationsFixture, order_a_is_the_system_components_then_the_modules)
{
    addSystemComponents (*schematic);
    // The component made with 20 goes in before the one made with 4, so a list sorted by that
    // number would swap the last two entries and fail.
    auto* first = addModule (*schematic, 20, 1);
    auto* second = addModule (*schematic, 4, 1);
    const auto order = schematic->XgetComponentsInOrderA();
    ASSERT_EQ (order.size(), 6);
    EXPECT_EQ (order[0], schematic->XgetHardwareComponent());
    EXPECT_EQ (order[1], schematic->XgetSystemComponent());
    EXPECT_EQ (order[2], schematic->XgetSystemComponentCore2());
    EXPECT_EQ (order[3], schematic->XgetCPUComponent());
    EXPECT_EQ (order[4], first);
    EXPECT_EQ (order[5], second);

    // With false as the second argument only three system components are expected, where the first
    // half of the test has four. The size of 3 also shows that the list keeps no empty entry for
    // the one left out.
    auto single = makeSchematic (0, 1);
    addSystemComponents (*single, false);
    EXPECT_EQ (single->XgetComponentsInOrderA().size(), 3);
}

TEST_F (OperationsFixture, presets_are_stored_copied_applied_and_removed_everywhere)
{
    addSystemComponents (*schematic);
    auto* module = addModule<XCompilableComponent> (*schematic, 4, 1);
    ASSERT_NE (module, nullptr);
    // Taken once, after the last component is added, because the loop below and the later count of
    // collected values both rely on this same set. Adding a component after this line would make
    // them disagree with the schematic.
    const auto components = schematic->XgetComponentsInOrderA();

    EXPECT_FALSE (schematic->XhasPreset (5));
    ASSERT_TRUE (schematic->XsetCurrentValueToPreset (5));
    for (auto* c : components)
        EXPECT_TRUE (c->XhasPreset (5));
    EXPECT_TRUE (schematic->XhasPreset (5));
    EXPECT_FALSE (schematic->XhasPreset (200));

    // Preset 6 exists only through this copy, so the apply step further down tests the copied
    // values as well as the applying.
    ASSERT_TRUE (schematic->XcopyPreset (5, 6));
    EXPECT_TRUE (module->XhasPreset (6));

    // The current values take the preset's values again.
    const auto stored = currentValue (*module);
    // Moves the value away from the stored one. Without this step the comparison after
    // XapplyPreset would also hold if applying did nothing.
    module->XsetCurrentValueByKey (key (1), 77);
    EXPECT_EQ ((int) currentValue (*module), 77);
    EXPECT_TRUE (schematic->XapplyPreset (6));
    EXPECT_EQ (currentValue (*module), stored);

    juce::Array<XModulePresetValue*> values;
    schematic->XcollectPresetParameters (values, 6, "Dev");
    EXPECT_EQ (values.size(), (int) components.size());   // one channel parameter each (held by the presets)

    // Preset 6 has to survive the removal of its source, which shows that the copy does not depend
    // on preset 5.
    EXPECT_TRUE (schematic->XremovePreset (5));
    EXPECT_FALSE (schematic->XhasPreset (5));
    EXPECT_TRUE (schematic->XhasPreset (6));
}

TEST_F (OperationsFixture, a_preset_value_read_back_makes_its_preset)
{
    auto* module = addModule<XCompilableComponent> (*schematic, 4, 1);
    // The precondition matters: only if preset 9 is absent now can its presence afterwards be put
    // down to XsetPresetValue.
    ASSERT_FALSE (module->XhasPreset (9));
    EXPECT_TRUE (schematic->XsetPresetValue (9, module->XgetComponentID(), 3, 0, 0, 1, 42));
    ASSERT_TRUE (module->XhasPreset (9));
    EXPECT_TRUE (module->XpresetHasValue (9, key (1)));
    // No component has the id 999, so the value has nowhere to go and the call reports false.
    EXPECT_FALSE (schematic->XsetPresetValue (9, 999, 3, 0, 0, 1, 42));
}

TEST_F (OperationsFixture, third_party_entries_across_the_components)
{
    addSystemComponents (*schematic);
    auto* first = addModule (*schematic, 4, 1);
    auto* second = addModule (*schematic, 4, 1);
    // The registry and the count are handed by reference to each add and remove call, so they must
    // stay the same two objects throughout. The count goes from 0 to 3 with the adds, stays there
    // when component 999 is refused, and is back at 0 after the last removal.
    XUniqueName registry;
    int count = 0;

    EXPECT_FALSE (schematic->XhasThirdPartyControls());
    // Component id 0 with every entry: true even when there are none.
    EXPECT_TRUE (schematic->XremoveThirdPartyControl (-1, 0, registry, count));

    ASSERT_TRUE (schematic->XaddThirdPartyControl (key (1), first->XgetComponentID(), "Gain A", registry, count));
    ASSERT_TRUE (schematic->XaddThirdPartyControl (key (2), second->XgetComponentID(), "Gain B", registry, count));
    ASSERT_TRUE (schematic->XaddThirdPartyControl (key (1), 2, "Hw", registry, count));   // the hardware component
    EXPECT_FALSE (schematic->XaddThirdPartyControl (key (1), 999, "None", registry, count));
    EXPECT_EQ (count, 3);
    EXPECT_TRUE (schematic->XhasThirdPartyControls());

    int total = 0;
    schematic->XcountThirdPartyControls (total);
    EXPECT_EQ (total, 3);

    // The hardware entry was added last but is expected first, so the list follows the order of
    // the components and not the order in which entries were made.
    juce::Array<XProjectThirdPartyControlEntry> entries;
    schematic->XcollectThirdPartyControls (entries);
    ASSERT_EQ (entries.size(), 3);
    EXPECT_EQ (entries[0].moduleCompId, 2);   // order A: the hardware component first
    EXPECT_EQ (entries[0].name, "Hw");
    EXPECT_EQ (entries[1].name, "Gain A");
    EXPECT_EQ (entries[2].moduleCompId, second->XgetComponentID());

    juce::Array<XDSP3rdPartyEntry*> collected;
    // The counter is advanced by the call rather than returned, so starting from 0 it must end at
    // the number of entries collected.
    int counter = 0;
    schematic->XcollectThirdPartyControls (collected, counter, 7, "Device");
    EXPECT_EQ (collected.size(), 3);
    EXPECT_EQ (counter, 3);

    // A second, empty registry is needed here. The first one already took part in the add calls,
    // so finding the names there would not show that XregisterThirdPartyNames put them in.
    XUniqueName fresh;
    schematic->XregisterThirdPartyNames (fresh);
    EXPECT_TRUE (fresh.XhasName ("Gain B"));
    EXPECT_TRUE (fresh.XhasName ("Hw"));

    // One component: its own answer.
    EXPECT_TRUE (schematic->XremoveThirdPartyControl (key (2), second->XgetComponentID(), registry, count));
    // The same removal fails the second time because the entry is gone, and the next line fails
    // because the component does not exist. After that, two entries are left for the call with -1
    // and component 0 to remove.
    EXPECT_FALSE (schematic->XremoveThirdPartyControl (key (2), second->XgetComponentID(), registry, count));
    EXPECT_FALSE (schematic->XremoveThirdPartyControl (key (2), 999, registry, count));
    EXPECT_TRUE (schematic->XremoveThirdPartyControl (-1, 0, registry, count));
    EXPECT_FALSE (schematic->XhasThirdPartyControls());
    EXPECT_EQ (count, 0);
}

TEST_F (OperationsFixture, labels_are_refused_by_the_other_family)
{
    // Capturing starts before both refused calls. The setters are used without a return value
    // here, so the log is the only evidence of the refusal, and the expected errors are listed in
    // call order.
    LogCapture log;
    auto older = makeSchematic (0, 1);
    older->XsetPhysicalIOCardModulePointLabel (4, 0, 0, "X");
    schematic->XsetIOModulePointLabel (4, 0, 0, "X");
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XSchematicContainer::XsetPhysicalIOCardModulePointLabel: Invalid Schematic type"),
                                   error ("XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type") }));
}

// Slot 3 is filled before slot 1, yet slot 1 is expected to have type order 0. The numbering
// follows the slots, and the physical index is resolved through that numbering.
TEST_F (OperationsFixture, card_points_are_labelled_by_kind_and_type_order)
{
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65526, 3, 4));   // analog output, type order 1
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65526, 1, 4));   // analog output, type order 0
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65527, 2, 4));   // analog input
    // Eight points put index 6 of the network check inside the card and index 60 well outside it.
    ASSERT_TRUE (schematic->XreplaceNetworkCardModuleToSchematic (65525, 31, 8));
    auto* slot3 = cardIn (*schematic, 3, false);
    auto* slot1 = cardIn (*schematic, 1, false);
    auto* input = cardIn (*schematic, 2, true);
    auto* dante = cardIn (*schematic, 31, true);
    ASSERT_TRUE (slot3 && slot1 && input && dante);

    // Physical output 5 of the audio kind: the second output card's input point 1.
    schematic->XsetPhysicalIOCardModulePointLabel (4, 1, 5, "Out 6");
    // Each output card has 4 points, so the first one covers indices 0 to 3 and the second 4 to 7.
    // Index 5 is thus point 5 - 4 = 1 on the card with type order 1, which sits in slot 3. The
    // same point on slot 1 must stay blank, or the index was resolved on the wrong card.
    EXPECT_EQ (slot3->XgetInputPoint (1)->XgetLabel(), "Out 6");
    EXPECT_EQ (slot1->XgetInputPoint (1)->XgetLabel(), "");
    // Physical input 2: the input card's output point 2.
    schematic->XsetPhysicalIOCardModulePointLabel (4, 0, 2, "In 3");
    EXPECT_EQ (input->XgetOutputPoint (2)->XgetLabel(), "In 3");
    // A network slot takes the index as it is.
    schematic->XsetPhysicalIOCardModulePointLabel (2, 0, 6, "Dante 7");
    EXPECT_EQ (dante->XgetOutputPoint (6)->XgetLabel(), "Dante 7");
    // Past the points: nothing.
    schematic->XsetPhysicalIOCardModulePointLabel (2, 0, 60, "None");
}

TEST_F (OperationsFixture, io_module_points_are_labelled_on_an_older_schematic)
{
    auto older = makeSchematic (0, 1);
    // The two modules differ in direction. A physical input is labelled on the output points of
    // the input module, a physical output on the input points of the output module, so the 0 or 1
    // given to the setter selects the opposite side of the points.
    auto* input = addModule<XDSPIOModuleComponent> (*older, 3, 4);
    auto* output = addModule<XDSPIOModuleComponent> (*older, 4, 4);
    older->XsetIOModulePointLabel (4, 0, 2, "Mic 3");
    older->XsetIOModulePointLabel (4, 1, 1, "Spk 2");
    EXPECT_EQ (input->XgetOutputPoint (2)->XgetLabel(), "Mic 3");
    EXPECT_EQ (output->XgetInputPoint (1)->XgetLabel(), "Spk 2");
    // Index 99 is past the 4 points of the module. Nothing is compared afterwards; the call only
    // has to return without touching a point that does not exist.
    older->XsetIOModulePointLabel (4, 1, 99, "None");
}

// --- card slots --------------------------------------------------------------------------------------

TEST_F (OperationsFixture, a_serial_card_and_its_companion_are_placed_on_both_sides)
{
    // The expected x values of 10 and 850 belong to a container 1000 wide, so the size is fixed
    // before any card is placed.
    schematic->XsetContainerSize (1000, 800);
    // The system components have to be there before the card is made, so that the check of the
    // linked CPU compares a real component and not two null pointers.
    addSystemComponents (*schematic);
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65507, 5, 4));
    auto* input = cardIn (*schematic, 5, true);
    auto* output = cardIn (*schematic, 5, false);
    ASSERT_TRUE (input && output);
    EXPECT_EQ (input->XgetObjectID(), 65507);
    EXPECT_EQ (output->XgetObjectID(), 65506);
    EXPECT_EQ (placeOf (input), juce::Point<int> (10, 40));
    EXPECT_EQ (placeOf (output), juce::Point<int> (850, 40));
    EXPECT_EQ (input->XgetLinkedCPU(), schematic->XgetCPUComponent());
    EXPECT_EQ (input->XgetName(), "Serial");

    // A card of the same slot and half gives its place to the new one.
    input->XsetPosition (30, 300);
    // The schematic replaces the card behind the input pointer here. From now on that pointer is
    // only compared and must not be dereferenced.
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65507, 5, 4));
    auto* replaced = cardIn (*schematic, 5, true);
    ASSERT_NE (replaced, nullptr);
    EXPECT_NE (replaced, input);
    EXPECT_EQ (placeOf (replaced), juce::Point<int> (30, 300));
    // Still two cards after the second placement: both halves were replaced and none was added
    // beside the old ones.
    EXPECT_EQ (schematic->XgetCardModules().size(), 2);

    // The next input half goes below the lowest one: bottom = y + max (height, ((4 * 10 + 54) / 10) * 10).
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65527, 7, 4));
    // Integer division turns 94 / 10 into 9, so the height term is 90. The lowest card ends at 300
    // + 90 = 390, and the gap of 10 gives y = 400. The x of 30 comes from the moved card, not from
    // the default 10.
    EXPECT_EQ (placeOf (cardIn (*schematic, 7, true)), juce::Point<int> (30, 300 + 90 + 10));
}

TEST_F (OperationsFixture, slots_are_checked_by_each_operation)
{
    LogCapture log;
    // Slot 25 is refused although the clearing test fills slot 24, while 32 is accepted despite
    // being larger. The network operation in turn refuses 32, so the valid slots cannot be
    // described by one upper limit.
    EXPECT_FALSE (schematic->XreplaceCardModuleToSchematic (65527, 25, 4));
    EXPECT_TRUE (schematic->XreplaceCardModuleToSchematic (65527, 32, 4));
    EXPECT_FALSE (schematic->XreplaceNetworkCardModuleToSchematic (65525, 32, 4));
    EXPECT_FALSE (schematic->xclearCardModuleFromSchematic (30));
    EXPECT_FALSE (schematic->xclearCardModuleFromSchematic (4));   // nothing to clear
    // Four calls fail but three errors are expected, because clearing the empty slot 4 returns
    // false without logging anything.
    EXPECT_EQ (errorsOf (log), (std::vector<std::string> {
                                   error ("XSchematicContainer::XreplaceCardModuleToSchematic: Slot number larger than system max slot 25"),
                                   error ("XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Invalid slot number for network IO slots32"),
                                   error ("XSchematicContainer::xclearCardModuleFromSchematic: Slot number larger than system max slot 30") }));

    // An empty slot: 9999999 clears it.
    EXPECT_TRUE (schematic->XreplaceCardModuleToSchematic (XSchematicContainer::XEMPTY_DEFINITION_ID, 32, 0));
    EXPECT_TRUE (schematic->XgetCardModules().isEmpty());
    // The same clear now fails because slot 32 is already empty, so the result tells whether a
    // card was removed.
    EXPECT_FALSE (schematic->XreplaceCardModuleToSchematic (XSchematicContainer::XEMPTY_DEFINITION_ID, 32, 0));
}

TEST_F (OperationsFixture, network_slots_make_their_companions_and_only_recount_later)
{
    // Each row holds the definition, its slot and the companion expected as output half. In all
    // three rows the companion id is the definition id minus 1, for example 65525 and 65524.
    const std::tuple<int, int, int> cases[] = { { 65525, 31, 65524 }, { 65511, 33, 65510 }, { 65509, 34, 65508 } };
    for (auto [definition, slot, companion] : cases)
    {
        ASSERT_TRUE (schematic->XreplaceNetworkCardModuleToSchematic (definition, slot, 4)) << slot;
        auto* input = cardIn (*schematic, slot, true);
        auto* output = cardIn (*schematic, slot, false);
        ASSERT_TRUE (input && output) << slot;
        EXPECT_EQ (input->XgetObjectID(), definition);
        EXPECT_EQ (output->XgetObjectID(), companion);
        EXPECT_EQ (output->XgetPointsPerCard(), 4);
    }
    // Holds the card pointers from before the second call. Comparing the lists afterwards shows
    // that the same card objects were kept and only their number of points went from 4 to 16.
    const auto before = schematic->XgetCardModules();
    ASSERT_TRUE (schematic->XreplaceNetworkCardModuleToSchematic (65525, 31, 16));
    EXPECT_EQ (schematic->XgetCardModules(), before);
    EXPECT_EQ (cardIn (*schematic, 31, true)->XgetNumberOfOutputs(), 16);
    EXPECT_EQ (cardIn (*schematic, 31, false)->XgetNumberOfInputs(), 16);
    // The card in slot 33 keeps its 4 points, so the recount stays within the slot it was asked
    // for.
    EXPECT_EQ (cardIn (*schematic, 33, true)->XgetPointsPerCard(), 4);

    // 9999999 clears the slot.
    EXPECT_TRUE (schematic->XreplaceNetworkCardModuleToSchematic (XSchematicContainer::XEMPTY_DEFINITION_ID, 31, 0));
    EXPECT_EQ (cardIn (*schematic, 31, true), nullptr);
}

TEST_F (OperationsFixture, cards_are_numbered_per_kind_and_half)
{
    // A slot holds one card: the input halves in slots 3 and 1, the output halves in 8 and 5.
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65527, 3, 4));
    // Within each kind the higher slot is filled first: 3 before 1 and 8 before 5. The lower slot
    // must still end up with number 0, so adding a card can renumber the ones already present.
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65526, 8, 4));
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65527, 1, 4));
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65526, 5, 4));
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65522, 2, 4));   // logic output
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65505, 4, 4));   // relay: the logic outputs' counter
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65523, 6, 4));   // logic input: its own counter
    EXPECT_EQ (cardIn (*schematic, 1, true)->XgetTypeOrder(), 0);
    EXPECT_EQ (cardIn (*schematic, 3, true)->XgetTypeOrder(), 1);
    EXPECT_EQ (cardIn (*schematic, 5, false)->XgetTypeOrder(), 0);
    EXPECT_EQ (cardIn (*schematic, 8, false)->XgetTypeOrder(), 1);
    EXPECT_EQ (cardIn (*schematic, 2, false)->XgetTypeOrder(), 0);
    EXPECT_EQ (cardIn (*schematic, 4, false)->XgetTypeOrder(), 1);
    EXPECT_EQ (cardIn (*schematic, 6, true)->XgetTypeOrder(), 0);
}

TEST_F (OperationsFixture, clearing_all_goes_through_the_slots_in_order)
{
    // The slots are filled out of order here and in the network loop below, so the ascending order
    // expected at the end cannot come from the order of insertion.
    for (int slot : { 24, 7, 2 })
        ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65527, slot, 2));
    ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic (65527, 32, 2));
    for (auto [definition, slot] : { std::pair { 65509, 34 }, std::pair { 65525, 31 }, std::pair { 65511, 33 } })
        ASSERT_TRUE (schematic->XreplaceNetworkCardModuleToSchematic (definition, slot, 2));
    RemovalRecorder recorder;
    schematic->XaddContainerListener (&recorder);
    schematic->XaddContainerRemovalListener (&recorder);
    EXPECT_TRUE (schematic->XclearAllCardModulesFromSchematic());   // slot 32 was cleared last
    schematic->XremoveContainerListener (&recorder);
    // Merges neighbouring repeats, since a network slot reports both of its halves. Only
    // neighbours are merged, so a slot visited again later would still show up as an extra entry.
    std::vector<int> order;
    for (int slot : recorder.slots)
        if (order.empty() || order.back() != slot)
            order.push_back (slot);
    // Slot 32 comes after 31, 33 and 34, so the expected sequence is not purely numeric.
    EXPECT_EQ (order, (std::vector<int> { 2, 7, 24, 31, 33, 34, 32 }));
    EXPECT_TRUE (schematic->XgetCardModules().isEmpty());
}

TEST_F (OperationsFixture, the_older_family_refuses_every_card_operation)
{
    auto older = makeSchematic (0, 1);
    // Created after the schematic, so that errors.front() is the first refused call and not
    // something logged during construction.
    LogCapture log;
    EXPECT_FALSE (older->XreplaceCardModuleToSchematic (65527, 1, 4));
    EXPECT_FALSE (older->XreplaceNetworkCardModuleToSchematic (65525, 31, 4));
    EXPECT_FALSE (older->xclearCardModuleFromSchematic (1));
    EXPECT_FALSE (older->XclearAllCardModulesFromSchematic());
    older->xreOrderCardModulesInSchematic();
    const auto errors = errorsOf (log);
    EXPECT_EQ (errors.front(), error ("XSchematicContainer::XreplaceCardModuleToSchematic: Not supported for NON Dorvan system. Abort!"));
    EXPECT_EQ (errors[1], error ("XSchematicContainer::XreplaceNetworkCardModuleToSchematic: Not supported for NON Dorvan system. Abort!"));
    EXPECT_EQ (errors[2], error ("XSchematicContainer::xclearCardModuleFromSchematic: Not supported for NON Dorvan system. Abort!"));
    EXPECT_EQ (errors.back(), error ("XSchematicContainer::xreOrderCardModulesInSchematic: Invalid Schematic type"));
    // The 28 slots are 1 to 24 plus 31, 33, 34 and 32, each logging one error. With the three
    // single calls before and the reorder call after, 3 + 28 + 1 = 32 errors are expected.
    EXPECT_EQ (errors.size(), 3u + 28u + 1u);   // clear-all tries its 28 slots
    EXPECT_TRUE (older->XgetChildren().isEmpty());
}

} // namespace schematicoperationstest
