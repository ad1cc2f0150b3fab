// The control value path: snapping, the device maps, delivery to the held
// proxies or the offline module, the text, double and byte sends, values
// taken back, and the conversions between values, display numbers and texts.
#include "ControlTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "support/fakes/FakeCompilableModules.h"
#include "support/fakes/FakeDSPProxies.h"
#include "ValuePathSupport.h"

using namespace controltest;
using namespace valuepath;

// A value inside the range drops to the step below it, counted from the min and not from 0. With
// min -100 and step 50, 70 is 170 above the min, 170 mod 50 is 20, and 50 is sent. A value outside
// the range is neither snapped nor clamped.
TEST_F (ValuePath, snapping_table_for_a_definition_of_step_25)
{
    struct Case { int step; int sent; int expected; };
    const Case cases[] = {
        { XControlBaseComponent::XUNSET_STEP, 37, 25 },    // 37 - (137 mod 25)
        { XControlBaseComponent::XUNSET_STEP, -100, -100 },
        { XControlBaseComponent::XUNSET_STEP, 100, 100 },
        { XControlBaseComponent::XUNSET_STEP, 150, 150 },  // outside: unchanged
        { 10, 37, 25 },                                     // the larger step counts
        { 50, 70, 50 },
        { 0, 37, 25 },                                      // a step below 1 is no step: the definition's
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        SCOPED_TRACE (c.sent);
        FakeControl control;
        auto* proxy = bindOwn (control, LEVEL);
        // Max and min stay unset so that the definition's range applies and the step is the one
        // thing that varies. The control is new in each pass, so no value of an earlier case can
        // hold a send back as equal.
        control.putRange (XControlBaseComponent::XUNSET_MAX, XControlBaseComponent::XUNSET_MIN, c.step);
        EXPECT_TRUE (control.XupdateNetworkDSPValue (c.sent));
        EXPECT_EQ (control.XgetCurrentValue(), c.expected);
        const auto handed = proxy->handedValues();
        ASSERT_EQ (handed.size(), 1u);
        EXPECT_EQ (handed[0].value, juce::var (c.expected));
        EXPECT_FALSE (handed[0].force);
    }

    // A definition step of 0 does not snap.
    FakeControl flat;
    bindOwn (flat, FLAT);
    flat.XupdateNetworkDSPValue (37);
    EXPECT_EQ (flat.XgetCurrentValue(), 37);
}

// One send updates the variant, the scaled number, the display number and the text together. 75
// lies 175 above the min of -100, a multiple of 25, so snapping leaves it alone.
TEST_F (ValuePath, value_forms_equal_values_and_always_send)
{
    FakeControl control;
    auto* proxy = bindOwn (control, LEVEL);
    RecordingControlView view;
    control.XaddControlComponentListener (&view);

    EXPECT_TRUE (control.XupdateNetworkDSPValue (75));
    EXPECT_EQ (control.XgetCurrentVariant(), juce::var (75));
    EXPECT_DOUBLE_EQ (control.XgetScaledValue(), 7.5);
    EXPECT_DOUBLE_EQ (control.XgetDisplayValue(), 8.0);   // a step of 2.5 shows no decimals
    EXPECT_EQ (control.XgetValueText(), "8dB");

    // The same value again: nothing sent.
    EXPECT_TRUE (control.XupdateNetworkDSPValue (75));
    // The call above returned true although nothing went out. The result means that the value was
    // accepted, not that a proxy received it.
    EXPECT_EQ (proxy->handedValues().size(), 1u);

    // A button sends it again, forced.
    control.XsetAlwaysSend (true);
    EXPECT_TRUE (control.XupdateNetworkDSPValue (75));
    const auto handed = proxy->handedValues();
    ASSERT_EQ (handed.size(), 2u);
    EXPECT_TRUE (handed[1].force);
    EXPECT_TRUE (view.calls.empty());   // sending tells no view
}

// Both limits are included. A delay outside them is handed over as -1, and the value itself is
// still sent.
TEST_F (ValuePath, network_delay_passes_only_from_100_to_2000)
{
    const std::pair<int, int> cases[] = { { 99, -1 }, { 100, 100 }, { 2000, 2000 }, { 2001, -1 }, { -1, -1 } };
    for (auto [delay, kept] : cases)
    {
        SCOPED_TRACE (delay);
        FakeControl control;
        auto* proxy = bindOwn (control, LEVEL);
        control.putNetworkDelay (delay);
        control.XupdateNetworkDSPValue (50);
        const auto handed = proxy->handedValues();
        ASSERT_EQ (handed.size(), 1u);
        EXPECT_EQ (handed[0].delay, kept);
    }
}

// One control bound to two parameters sends each value to both proxies, in the order in which the
// parameters were added.
TEST_F (ValuePath, every_held_proxy_gets_the_value_in_order_whatever_its_state)
{
    FakeControl control;
    auto* first = bindOwn (control, LEVEL, 0, false, false);
    auto* second = addOwn (control, LEVEL, 1);   // channel 1: a second proxy
    // The second parameter was added after the first binding, so the proxies are mapped again
    // here. The size is asserted before the list is indexed.
    ASSERT_TRUE (control.xremapAllDSPProxy());
    ASSERT_EQ (control.XgetHeldProxies().size(), 2);
    EXPECT_EQ (control.XgetHeldProxies()[0], first);
    EXPECT_EQ (control.XgetHeldProxies()[1], second);
    // Drops whatever the binding recorded, so that the counts below belong to the one send.
    first->clearRecords();
    second->clearRecords();
    control.XsetPropertyValue (161, true);   // not controllable: still sent

    EXPECT_TRUE (control.XupdateNetworkDSPValue (-50));
    EXPECT_EQ (first->handedValues().size(), 1u);
    EXPECT_EQ (second->handedValues().size(), 1u);
    EXPECT_EQ (second->handedValues()[0].value, juce::var (-50));
}

// The control keeps the user's value and the proxy gets the device's. Note the argument orders:
// thirdParty() takes min before max, putRange() takes max before min.
TEST_F (ValuePath, third_party_maps_in_the_devices_widths)
{
    auto control = thirdParty (0, 100, 0, 255);
    auto* proxy = bindFake (*control);

    EXPECT_TRUE (control->XupdateNetworkDSPValue (50));
    EXPECT_EQ (proxy->handedValues().back().value, juce::var (127));   // 50 x 255 / 100, truncated
    EXPECT_EQ (control->XgetCurrentValue(), 50);

    // STEP 10 snaps inside MIN..MAX only.
    control->putRange (100, 0, 10);
    control->XupdateNetworkDSPValue (37);
    EXPECT_EQ (proxy->handedValues().back().value, juce::var (76));    // 30 x 255 / 100
    control->XupdateNetworkDSPValue (100);
    EXPECT_EQ (proxy->handedValues().back().value, juce::var (255));

    // The reverse map.
    control->XsetCurrentValue (juce::var (127));
    EXPECT_EQ (control->XgetCurrentValue(), 49);
    EXPECT_EQ (control->XgetCurrentVariant(), juce::var (127));
}

TEST_F (ValuePath, maps_at_the_extremes_and_with_empty_spans)
{
    struct Case { int max, min, dspMin, dspMax, sent; juce::var expected; };
    // In the first case the distance from the min is 4294967294; times 255 and divided by -2 this
    // is -547608329985, whose low 32 bits read -2147483393. In the second the value is the min
    // itself, so the result is the DSP min. That number is written as -2147483647 - 1 because
    // 2147483648 does not fit an int.
    const Case cases[] = {
        // unset MAX and MIN: a span of 2^32 - 2 wraps to -2 in 32 bits; the
        // quotient's low 32 bits are kept
        { XControlBaseComponent::XUNSET_MAX, XControlBaseComponent::XUNSET_MIN, 0, 255, 2147483647, juce::var (-2147483393) },
        { XControlBaseComponent::XUNSET_MAX, XControlBaseComponent::XUNSET_MIN, -2147483647 - 1, 2147483647, -2147483647, juce::var (-2147483647 - 1) },
        { 100, 100, 0, 255, 100, juce::var (100) },   // MAX = MIN: left unmapped
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sent);
        auto control = thirdParty (c.min, c.max, c.dspMin, c.dspMax);
        auto* proxy = bindFake (*control);
        control->putRange (c.max, c.min, XControlBaseComponent::XUNSET_STEP);
        // Starts from a value that none of the cases sends, since an equal one would not reach the
        // proxy.
        control->putCurrentValue (0);
        control->XupdateNetworkDSPValue (c.sent);
        ASSERT_FALSE (proxy->handedValues().empty());
        EXPECT_EQ (proxy->handedValues().back().value, c.expected);
    }

    // Equal DSP bounds in the reverse map leave the device value as it is.
    auto control = thirdParty (0, 100, 5, 5);
    control->XsetCurrentValue (juce::var (42));
    EXPECT_EQ (control->XgetCurrentValue(), 42);
    control->XsetCurrentValue (juce::var (2147483647.0e3));   // a huge double is held at the int range
    EXPECT_EQ (control->XgetCurrentValue(), 2147483647);
}

TEST_F (ValuePath, generic_value_table_first_else_linear)
{
    auto table = generic ("PROTOCOL=\"2000001\" WRITE_MSG_ID=\"1\"", 0, 100);
    // Asserted first, because without a table the send would take the linear path and the check
    // below would say nothing about the table.
    ASSERT_NE (table->XgetGenericCache()->XgetValueTable(), nullptr);
    auto* tableProxy = bindFake (*table);
    table->XupdateNetworkDSPValue (10);
    EXPECT_EQ (tableProxy->handedValues().back().value, juce::var (1));   // the table's DSP value of UI 10

    // The 0 to 100 of the control spreads over 0 to 1000 on the device, so 25 goes out as 250 and
    // 500 comes back as 50.
    auto linear = generic ("DSP_MAX=\"1000\"", 0, 100, "10.0.0.8");
    auto* linearProxy = bindFake (*linear);
    linear->XupdateNetworkDSPValue (25);
    EXPECT_EQ (linearProxy->handedValues().back().value, juce::var (250));
    linear->XsetCurrentValue (juce::var (500));
    EXPECT_EQ (linear->XgetCurrentValue(), 50);
}

// In offline mode a send writes into the bound module instead of the proxies, once for each of the
// control's parameters, and marks the module as modified.
TEST_F (ValuePath, offline_values_go_to_the_modules_current_values)
{
    FakeControl control;
    bindOwn (control, LEVEL);
    addOwn (control, LEVEL, 1);
    morixtest::fakes::FakeCompilableModule module;
    module.XobjectInitialize();
    // The current values must exist before the send, as they are where it stores the value. The
    // later step that drops them shows the send passing over such a module.
    module.makeCurrentValues();
    RecordingModuleListener listener;
    module.XaddModuleComponentListener (&listener);
    control.XswitchToOfflineModule (&module);
    ASSERT_EQ (control.XgetBoundModule(), &module);
    // Forgets what the switch itself may have reported and, with the next line, the modified mark,
    // so that both checks below see the send alone.
    listener.calls.clear();
    module.XsetModified (false);

    EXPECT_TRUE (control.XupdateNetworkDSPValue (-25));
    juce::var stored;
    ASSERT_TRUE (module.XgetCurrentValues()->XgetValueByKey (levelKey (0), stored));
    EXPECT_EQ (stored, juce::var (-25));
    ASSERT_TRUE (module.XgetCurrentValues()->XgetValueByKey (levelKey (1), stored));
    EXPECT_EQ (stored, juce::var (-25));
    EXPECT_EQ (listener.calls, (std::vector<std::pair<int, bool>> { { levelKey (0), false }, { levelKey (1), false } }));
    EXPECT_TRUE (module.XisModified());

    // A module without current values is skipped; without a module the line, and true.
    module.dropCurrentValues();
    EXPECT_TRUE (control.XupdateNetworkDSPValue (25));
    // Unbinding leaves the control in offline mode, which is how the send below reaches the
    // missing-module line. It also matters for lifetime: control is declared before module, so it
    // is destroyed after it.
    control.XunbindModuleObject();
    log.clear();
    EXPECT_TRUE (control.XupdateNetworkDSPValue (50));
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        error ("XControlBaseComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode") }));

    // Any other mode.
    log.clear();
    // Neither of the two modes. The send logs its line and still returns true, so a caller learns
    // of this from the log alone.
    control.XsetDataValueMode (7);
    EXPECT_TRUE (control.XupdateNetworkDSPValue (75));
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XControlBaseComponent->XupdateNetworkDSPValue: Invalid Data Value Mode") }));
    // The listener is declared after the module and is destroyed before it, so it has to be taken
    // off here.
    module.XremoveModuleComponentListener (&listener);
}

// Three overloads take text, a double or a block of bytes. An own-DSP control accepts all three, a
// generic one accepts text and doubles, and a 3rd-party one accepts none.
TEST_F (ValuePath, text_double_and_byte_sends_by_kind)
{
    FakeControl own;
    auto* proxy = bindOwn (own, LEVEL);

    EXPECT_TRUE (own.XupdateNetworkDSPValue (juce::String ("hello")));
    EXPECT_EQ (own.XgetCurrentVariant(), juce::var ("hello"));
    // Text has no number, so the integer form falls to 0, while the unit is still appended to the
    // text.
    EXPECT_EQ (own.XgetCurrentValue(), 0);
    EXPECT_EQ (own.XgetValueText(), "hellodB");
    EXPECT_TRUE (own.XupdateNetworkDSPValue (juce::String ("hello")));   // equal: nothing
    EXPECT_EQ (proxy->handedValues().size(), 1u);

    // A double goes out as it is, without snapping or scaling by the definition: the display
    // number stays 12.75, and the integer form is cut to 12.
    EXPECT_TRUE (own.XupdateNetworkDSPValue (12.75));
    EXPECT_EQ (own.XgetCurrentVariant(), juce::var (12.75));
    EXPECT_EQ (own.XgetCurrentValue(), 12);
    EXPECT_DOUBLE_EQ (own.XgetDisplayValue(), 12.75);
    EXPECT_EQ (own.XgetValueText(), "12.75dB");

    const juce::uint8 bytes[] = { 0x01, 0xAB, 0x00 };
    const juce::MemoryBlock block (bytes, sizeof (bytes));
    EXPECT_TRUE (own.XupdateNetworkDSPValue (block));
    // Bytes are shown as hex without the unit, unlike the text and the double before them.
    EXPECT_EQ (own.XgetValueText(), XUtility::XmemoryBlockToHexString (block));
    EXPECT_TRUE (own.XupdateNetworkDSPValue (block));   // equal bytes: nothing
    const auto handed = proxy->handedValues();
    // One entry each for the text, the double and the bytes; the two equal repeats added none.
    ASSERT_EQ (handed.size(), 3u);
    ASSERT_NE (handed[2].value.getBinaryData(), nullptr);
    EXPECT_EQ (*handed[2].value.getBinaryData(), block);

    // Kind 2 refuses all three, each with its line, and sends nothing.
    auto third = thirdParty (0, 100, 0, 255);
    auto* thirdProxy = bindFake (*third);
    log.clear();
    EXPECT_FALSE (third->XupdateNetworkDSPValue (juce::String ("x")));
    EXPECT_FALSE (third->XupdateNetworkDSPValue (1.5));
    EXPECT_FALSE (third->XupdateNetworkDSPValue (block));
    EXPECT_TRUE (thirdProxy->handedValues().empty());
    // The refused block logs the same line as the refused text, so the log does not tell these two
    // apart.
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        error ("XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter"),
        error ("XControlBaseComponent->XupdateNetworkDSPValue: Double type not supported other than Generic parameter"),
        error ("XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter") }));

    // Generic: text and double, not bytes.
    auto gen = generic ("DSP_MAX=\"1000\" DSP_UNIT=\"%\"", 0, 100);
    bindFake (*gen);
    EXPECT_TRUE (gen->XupdateNetworkDSPValue (juce::String ("on")));
    EXPECT_EQ (gen->XgetValueText(), "on%");
    EXPECT_TRUE (gen->XupdateNetworkDSPValue (2.5));
    EXPECT_FALSE (gen->XupdateNetworkDSPValue (block));
}

TEST_F (ValuePath, set_current_value_per_kind_and_the_same_value_tells_nobody)
{
    FakeControl own;
    bindOwn (own, LEVEL);
    RecordingControlView view;
    own.XaddControlComponentListener (&view);
    // Values taken back are not snapped: -35 is no multiple of 25 above the min and is kept. The
    // second call with the same value leaves the count of view calls at 1.
    own.XsetCurrentValue (juce::var (-35));
    EXPECT_EQ (own.XgetCurrentValue(), -35);
    EXPECT_DOUBLE_EQ (own.XgetScaledValue(), -3.5);
    EXPECT_EQ (own.XgetValueText(), "-4dB");
    EXPECT_EQ (view.calls, (std::vector<std::string> { "value" }));
    own.XsetCurrentValue (juce::var (-35));
    EXPECT_EQ (view.calls.size(), 1u);

    // Without a cache nothing is stored, but the views hear of it.
    FakeControl bare;
    RecordingControlView bareView;
    bare.XaddControlComponentListener (&bareView);
    bare.XsetCurrentValue (juce::var (9));
    EXPECT_EQ (bare.XgetCurrentValue(), 0);
    EXPECT_EQ (bareView.calls.size(), 1u);
}

TEST_F (ValuePath, conversions_per_kind)
{
    FakeControl own;
    bindOwn (own, LEVEL);
    // Narrower than the definition's range of -100 to 100, so the checks below show that the
    // control's own limits decide what counts as outside.
    own.putRange (80, -80, XControlBaseComponent::XUNSET_STEP);
    // Halves round to the even number: 2.5 shows as 2 and -2.5 as -2, while -5.5 gives -6 and 1.5
    // gives 2.
    EXPECT_EQ (own.XgetRawValueText (25), "2dB");       // shown without decimals
    EXPECT_EQ (own.XgetMappedValueText (-25), "-2dB");
    EXPECT_EQ (own.XconvertDisplayToValueUnchecked (2.46), 25);    // floor (24.6 + 0.5)
    // -90 lies below the min of -80 and is returned all the same. The checked form below refuses
    // the same input.
    EXPECT_EQ (own.XconvertDisplayToValueUnchecked (-9.0), -90);
    own.XsetCurrentValue (juce::var (10));
    EXPECT_EQ (own.XconvertDisplayToValue (-9.0), 10);             // outside the effective range: the current value
    EXPECT_EQ (own.XconvertDisplayToValue (8.0), 80);
    EXPECT_DOUBLE_EQ (own.XconvertValueToDisplay (-55), -6.0);
    EXPECT_DOUBLE_EQ (own.XgetMappedDisplayValue (15), 2.0);
    // Changes the variant and returns it, but leaves the integer form at 10. For 9.0, which would
    // be 90 and above the max of 80, the variant of 50 comes back unchanged.
    EXPECT_EQ (own.XsetValueFromDisplay (5.0), juce::var (50));
    EXPECT_EQ (own.XgetCurrentValue(), 10);                        // the forms stay
    EXPECT_EQ (own.XsetValueFromDisplay (9.0), juce::var (50));    // outside: the variant stays

    // 3rd party with VALUE_FORMAT 1 and 1-3 decimals.
    struct Case { int decimals; const char* text; double display; };
    // The raw 254 maps to 127 each time; the decimals then move the point, so two of them give
    // "1.27". The display numbers are compared with a tolerance because values such as 12.7 have
    // no exact double.
    const Case cases[] = { { 0, "127", 127.0 }, { 1, "12.7", 12.7 }, { 2, "1.27", 1.27 }, { 3, "0.127", 0.127 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.decimals);
        auto third = thirdParty (0, 1000, 0, 2000, "DSP_DECIMAL=\"" + juce::String (c.decimals) + "\"");
        EXPECT_EQ (third->XgetMappedValueText (254), c.text);       // 254 x 1000 / 2000
        EXPECT_NEAR (third->XgetMappedDisplayValue (254), c.display, 1e-9);
    }
    auto third = thirdParty (0, 1000, 0, 2000, "DSP_DECIMAL=\"2\"");
    EXPECT_EQ (third->XconvertDisplayToValueUnchecked (1.2351), 124);   // x 100, half up
    EXPECT_EQ (third->XconvertDisplayToValue (20.0), third->XgetCurrentValue());   // 2000 > MAX
    EXPECT_DOUBLE_EQ (third->XconvertValueToDisplay (250), 2.5);
    EXPECT_EQ (third->XsetValueFromDisplay (5.0), juce::var (1000));   // 500 of 0..1000 -> 1000 of 0..2000
    EXPECT_EQ (third->XgetRawValueText (250), "2.50");

    auto other = thirdParty (0, 1000, 0, 2000, "DSP_DECIMAL=\"2\" VALUE_FORMAT=\"0\"");
    // With VALUE_FORMAT 0 the two decimals have no effect on the text.
    EXPECT_EQ (other->XgetMappedValueText (254), "127");

    // Without a cache: empty texts and plain numbers.
    FakeControl bare;
    bare.putCurrentValue (4);
    EXPECT_EQ (bare.XgetMappedValueText (3), "");
    // Without a cache the input is ignored and the current value of 4 is returned, not 2.
    EXPECT_EQ (bare.XconvertDisplayToValueUnchecked (2.0), 4);
    EXPECT_DOUBLE_EQ (bare.XconvertValueToDisplay (3), 0.0);
}

TEST_F (ValuePath, refresh_value_forms_keeps_the_variant)
{
    FakeControl own;
    bindOwn (own, LEVEL);
    own.XsetCurrentValue (juce::var (35));
    RecordingControlView view;
    // Added after the first value was set, so the one call expected at the end comes from the
    // refresh.
    own.XaddControlComponentListener (&view);
    // Puts the integer form out of step with the variant, which still holds 35. The refresh
    // recomputes from the variant, so the 0 has to give way to 35.
    own.putCurrentValue (0);
    own.XsetPropertyValue (95, false);   // show unit off recomputes the forms
    // 35 scales to 3.5 and rounds to 4, now without the dB.
    EXPECT_EQ (own.XgetValueText(), "4");
    EXPECT_EQ (own.XgetCurrentValue(), 35);
    EXPECT_EQ (own.XgetCurrentVariant(), juce::var (35));
    EXPECT_EQ (view.calls, (std::vector<std::string> { "value" }));
}
