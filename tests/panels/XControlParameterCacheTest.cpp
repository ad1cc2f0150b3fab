/*
 * Exercises a control's link to a DSP parameter through a fake control, from the id it holds to
 * the definition, range, value and texts derived from that id. Controls are built either by adding
 * an id in code or by loading a COMPONENT element, and the expected numbers come from the test
 * library's GAIN___A definition or from the id's own attributes. Later tests bind the control to a
 * fake module and follow values into its presets, then check what the control remembers once that
 * module is unbound or destroyed. Log lines gather over a test, so their order matters wherever
 * the whole list is compared.
 */
#include "ControlTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "support/fakes/FakeCompilableModules.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XDSPCorvindaleParameterID.h"

using namespace controltest;

namespace
{
    // Builds a filled id for one parameter; the defaults address parameter 1 on channel 0 of
    // GAIN___A with module type 3. Other arguments give the meter (3 with module type 1), the mode
    // parameter (2), an unknown parameter (99) or a channel the module has no value for (7).
    std::unique_ptr<XDSPParameterID> levelOf (int parameter = 1, int channel = 0, const juce::String& module = "GAIN___A",
                                              int moduleType = 3)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDSPType (1);
        id->XsetModuleName (module);
        id->XsetModuleType ((juce::uint8) moduleType);
        id->XsetChannelID ((juce::uint8) channel);
        id->XsetParameterNumber ((juce::uint8) parameter);
        id->XgetPackedID();
        return id;
    }

    // Packs 3 into the top byte, the channel into the next and the parameter into the low 16 bits,
    // so parameter 1 on channel 0 gives 0x03000001. The 3 equals the default module type of
    // levelOf, which lets a key made here match an id made there. Nothing is masked: a parameter
    // above 65535 would spill into the channel bits.
    int keyOf (int parameter, int channel = 0)
    {
        return (3 << 24) | (channel << 16) | parameter;
    }

    // A compilable module of the test library with current values for keys.
    struct BoundModule
    {
        BoundModule()
        {
            // The definition is set before the current values are made, so the keys written by the
            // tests exist by the time a test uses them.
            module.XobjectInitialize();
            module.setDefinition (XDefinitionLibraryManager::getInstance()->XgetDefinition ("GAIN___A"));
            module.makeCurrentValues();
        }
        // Held by value, so the module dies with this struct. Tests use that to choose whether the
        // control or the module goes first.
        morixtest::fakes::FakeCompilableModule module;
    };
}

TEST_F (ControlTest, cache_per_binding_kind)
{
    // 1: the parameter definition by module name and parameter number; the value from its default
    FakeControl own;
    // A named variable is needed because the add takes the unique_ptr by reference, without a move
    // at the call; a temporary would not fit the pattern of checking the pointer afterwards.
    auto id = levelOf();
    ASSERT_TRUE (own.XaddDSPParameterID (id));
    ASSERT_NE (own.XgetDefinitionCache(), nullptr);
    // The default is the raw value -20. With one decimal place it scales to -20 / 10 = -2.0, which
    // the text shows with the definition's unit.
    EXPECT_EQ (own.XgetCurrentVariant(), juce::var (-20));
    EXPECT_EQ (own.XgetCurrentValue(), -20);
    EXPECT_DOUBLE_EQ (own.XgetScaledValue(), -2.0);
    EXPECT_EQ (own.XgetValueText(), "-2.0dB");
    EXPECT_FALSE (own.XisMeter());

    // 1 with a meter module type; an unknown parameter leaves the cache and says nothing
    FakeControl meter;
    auto peak = levelOf (3, 0, "GAIN___A", 1);
    ASSERT_TRUE (meter.XaddDSPParameterID (peak));
    EXPECT_TRUE (meter.XisMeter());
    auto* cached = meter.XgetDefinitionCache();
    // The temporary id lives until the end of this statement, long enough for the lookup. The
    // failed lookup returns null but must leave the earlier definition in place, hence the
    // comparison with the pointer taken before.
    EXPECT_EQ (meter.xobtainDSPParameterCache (levelOf (99).get()), nullptr);
    EXPECT_EQ (meter.XgetDefinitionCache(), cached);
    EXPECT_TRUE (log.lines().empty());

    // 2: the variant through the id's map, the texts from its decimals
    auto third = loaded ("<COMPONENT THIRD_PARTY=\"TRUE\" MAX=\"100\" MIN=\"0\"><THIRD_PARTY_CONTROL DSP_MAX=\"255\""
                         " DSP_DECIMAL=\"1\" DSP_UNIT=\"%\"/></COMPONENT>");
    EXPECT_EQ (third->XgetCurrentVariant(), juce::var ((juce::int64) 0));
    // 50 on a 0 to 100 control is half of 255, or 127.5, and the expected variant is 127, so the
    // fraction is dropped. The scaled value and text come from the control's own 50 with one
    // decimal, giving 5.0, not from the mapped 127.
    third->putCurrentValue (50);
    third->XupdateDSPParameterCache();
    EXPECT_EQ ((int) third->XgetCurrentVariant(), 127);
    EXPECT_DOUBLE_EQ (third->XgetScaledValue(), 5.0);
    EXPECT_EQ (third->XgetValueText(), "5.0%");

    // 3: through the generic id's map
    auto generic = loaded ("<COMPONENT GENERIC=\"TRUE\" MAX=\"10\" MIN=\"0\" SHOW_UNIT=\"FALSE\"><GENERIC_CONTROL DSP_MAX=\"100\""
                           " DSP_UNIT=\"dB\"/></COMPONENT>");
    // 4 out of 10 maps to 40 out of 100. The text stays a bare 4 because the control has SHOW_UNIT
    // off, although the id carries a unit.
    generic->putCurrentValue (4);
    generic->XupdateDSPParameterCache();
    EXPECT_EQ ((int) generic->XgetCurrentVariant(), 40);
    EXPECT_EQ (generic->XgetValueText(), "4");

    // 5: the Audio Weaver definition; a missing one logs
    auto corvindale = loaded ("<COMPONENT CORVINDALE=\"TRUE\"><CORVINDALE_CONTROL MN=\"AWMIXER1\" HANDLE=\"gain\"/></COMPONENT>");
    ASSERT_NE (corvindale->XgetDefinitionCache(), nullptr);
    EXPECT_EQ (corvindale->XgetValueText(), "12dB");
    auto lost = loaded ("<COMPONENT CORVINDALE=\"TRUE\"><CORVINDALE_CONTROL MN=\"AWMIXER1\" HANDLE=\"none\"/></COMPONENT>");
    EXPECT_EQ (lost->XgetDefinitionCache(), nullptr);

    // the three lines: no id, a wrong id for kinds 2 to 4, a missing Corvindale definition
    FakeControl nothing;
    // Each call adds one line behind the one already logged while loading the control with the
    // unknown handle. The generic control reports a wrong id with the same 3rd party wording, so
    // that line is expected twice.
    nothing.xobtainDSPParameterCache (nullptr);
    third->xobtainDSPParameterCache (levelOf().get());
    generic->xobtainDSPParameterCache (levelOf().get());
    nothing.XupdateDSPParameterCache();
    EXPECT_EQ (log.lines(), (std::vector<std::string> {
        error ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining Corvindale parameter cache"),
        error ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining parameter definition"),
        error ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache"),
        error ("XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache"),
        error ("XControlBaseComponent::XupdateDSPParameterCache: Parameter ID not found") }));
}

TEST_F (ControlTest, own_ids_are_refused_by_a_third_party_control)
{
    auto third = loaded ("<COMPONENT THIRD_PARTY=\"TRUE\"><THIRD_PARTY_CONTROL IP=\"1.2.3.4\"/></COMPONENT>");
    // The saved form is taken before the attempt, so the comparison covers the whole stored state.
    // A refusal must also leave the id with the caller and the modified flag unset.
    const auto before = saved (*third);
    auto id = levelOf();
    EXPECT_FALSE (third->XaddDSPParameterID (id));
    EXPECT_NE (id, nullptr);
    EXPECT_EQ (saved (*third), before);
    EXPECT_FALSE (third->XisModified());
}

TEST_F (ControlTest, new_bindings_of_the_configuration_screens)
{
    FakeControl third;
    third.XbindNewThirdPartyParameter();
    EXPECT_EQ (third.XgetBindingKind(), 2);
    // The cache points at the very id the control holds, not at a copy, so an edit through either
    // is seen by both.
    EXPECT_EQ (third.XgetThirdPartyCache(), third.XgetParameterID (0));
    EXPECT_EQ (third.XgetNumParameterKeys(), 1);

    FakeControl generic;
    generic.XbindNewGenericParameter();
    EXPECT_EQ (generic.XgetBindingKind(), 3);
    EXPECT_EQ (generic.XgetGenericCache(), generic.XgetParameterID (0));

    // Here the range travels from the control to the new id: MAX 20 and MIN -20 become its DSP
    // range.
    auto lua = loaded ("<COMPONENT MAX=\"20\" MIN=\"-20\"/>");
    lua->XbindNewLuaDriverParameter();
    EXPECT_EQ (lua->XgetBindingKind(), 4);
    auto* id = lua->XgetGenericCache();
    ASSERT_NE (id, nullptr);
    EXPECT_EQ (id->XgetDescriptionName(), "Default");
    EXPECT_EQ (id->XgetDSPMax(), 20);
    EXPECT_EQ (id->XgetDSPMin(), -20);
}

TEST_F (ControlTest, effective_range)
{
    // For values that are set, the narrower limit and the coarser step win against the
    // definition's -100 to 100 by 5: MIN -200 is raised to -100, MAX 40 is kept, STEP 3 becomes 5
    // and STEP 10 stays.
    struct Row { const char* attributes; int min, max, step; };
    const Row rows[] = {
        { "MIN=\"-50\"", -50, 100, 5 },
        { "", -100, 100, 5 },
        { "MIN=\"-200\" MAX=\"40\"", -100, 40, 5 },
        { "STEP=\"3\"", -100, 100, 5 },
        { "STEP=\"10\"", -100, 100, 10 },
    };
    for (const auto& row : rows)
    {
        auto control = loaded (juce::String ("<COMPONENT ") + row.attributes + ">" + levelID + "</COMPONENT>");
        EXPECT_EQ (control->XgetEffectiveMin(), row.min) << row.attributes;
        EXPECT_EQ (control->XgetEffectiveMax(), row.max) << row.attributes;
        EXPECT_EQ (control->XgetEffectiveStep(), row.step) << row.attributes;
        EXPECT_EQ (control->XgetParameterMin(), -100);
        EXPECT_EQ (control->XgetParameterMax(), 100);
    }

    // without a definition the control's own values, unset ones included
    auto plain = loaded ("<COMPONENT MIN=\"-3\"/>");
    EXPECT_EQ (plain->XgetEffectiveMin(), -3);
    // An unset field reads as the largest 32-bit int. A plain larger-of-two rule would therefore
    // pick it as the step, yet the empty row above expects 5, so unset values have to be told
    // apart before comparing.
    EXPECT_EQ (plain->XgetEffectiveMax(), 2147483647);
    EXPECT_EQ (plain->XgetEffectiveStep(), 2147483647);
    EXPECT_EQ (plain->XgetParameterMin(), -3);

    // setters bounded by the definition
    auto level = loaded (juce::String ("<COMPONENT>") + levelID + "</COMPONENT>");
    // The setters store the bounded number itself: -300 becomes -100, 300 becomes 100 and a step
    // of 2 becomes 5, while 20 passes. The control without a definition further down keeps -300
    // and 2 as given.
    level->XsetMin (-300);
    level->XsetMax (300);
    level->XsetStep (2);
    EXPECT_EQ (level->XgetMin(), -100);
    EXPECT_EQ (level->XgetMax(), 100);
    EXPECT_EQ (level->XgetStep(), 5);
    level->XsetStep (20);
    EXPECT_EQ (level->XgetStep(), 20);
    plain->XsetMin (-300);
    plain->XsetStep (2);
    EXPECT_EQ (plain->XgetMin(), -300);
    EXPECT_EQ (plain->XgetStep(), 2);

    // parameter range of the other kinds: the id's DSP range
    auto third = loaded ("<COMPONENT THIRD_PARTY=\"TRUE\"><THIRD_PARTY_CONTROL DSP_MAX=\"9\" DSP_MIN=\"2\"/></COMPONENT>");
    EXPECT_EQ (third->XgetParameterMax(), 9);
    EXPECT_EQ (third->XgetParameterMin(), 2);
}

TEST_F (ControlTest, range_adoption)
{
    FakeControl third;
    third.XbindNewThirdPartyParameter();
    // A fresh control has no range of its own, so adoption fills all three fields, and the change
    // marks the control as modified.
    third.XadoptThirdPartyRange();
    EXPECT_EQ (third.XgetMax(), 1);
    EXPECT_EQ (third.XgetMin(), 0);
    EXPECT_EQ (third.XgetStep(), 1);
    EXPECT_TRUE (third.XisModified());

    // MAX and STEP are set and survive adoption; the missing MIN is the one field taken from the
    // id, as -50.
    auto generic = loaded ("<COMPONENT GENERIC=\"TRUE\" MAX=\"7\" STEP=\"2\"><GENERIC_CONTROL DSP_MAX=\"50\" DSP_MIN=\"-50\"/></COMPONENT>");
    generic->XadoptGenericRange();
    EXPECT_EQ (generic->XgetMax(), 7);
    EXPECT_EQ (generic->XgetMin(), -50);
    EXPECT_EQ (generic->XgetStep(), 2);
    generic->XadoptThirdPartyRange();   // not a 3rd-party control: nothing
    EXPECT_EQ (generic->XgetMin(), -50);
}

TEST_F (ControlTest, definition_queries)
{
    auto level = loaded (juce::String ("<COMPONENT>") + levelID + "</COMPONENT>");
    auto mode = loaded ("<COMPONENT><DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___A\" MT=\"3\" C=\"0\" A=\"0\" P=\"2\"/></COMPONENT>");
    auto peak = loaded ("<COMPONENT><DSP_CONTROL DSP_TYPE=\"0\" MN=\"GAIN___A\" MT=\"1\" C=\"0\" A=\"0\" P=\"3\"/></COMPONENT>");
    auto third = loaded ("<COMPONENT THIRD_PARTY=\"TRUE\"><THIRD_PARTY_CONTROL/></COMPONENT>");
    FakeControl none;

    EXPECT_EQ (level->XgetDefinitionUnit(), "dB");
    EXPECT_EQ (level->XgetPrecision(), 1);
    EXPECT_EQ (none.XgetDefinitionUnit(), "");
    EXPECT_EQ (none.XgetPrecision(), 0);
    EXPECT_TRUE (none.XgetValueTextList().isEmpty());
    EXPECT_TRUE (none.XgetDefinitionValueTexts().isEmpty());
    // The raw text is made from the argument, not the current value: -15 with one decimal reads
    // -1.5dB. The mode parameter turns its raw 2 into a named choice instead.
    EXPECT_EQ (level->XgetRawValueText (-15), "-1.5dB");
    EXPECT_EQ (mode->XgetRawValueText (2), "Mid");

    // Answers are held as juce::var so that booleans and numbers share one table, and they are all
    // collected before the first comparison. Note the fallbacks: without a definition the
    // increment and module type 1 queries answer true, and the DSP type is 2.
    struct Row { const char* query; juce::var got, expected; };
    const Row rows[] = {
        { "binary type", peak->XisBinaryValueType(), true },
        { "binary type, level", level->XisBinaryValueType(), false },
        { "mini dial", level->XisMiniControlType (1), true },
        { "mini button", level->XisMiniControlType (2), false },
        { "increment, level", level->XisThirdPartyIncrement(), false },
        { "increment, no definition", none.XisThirdPartyIncrement(), true },
        { "toggle, other kind", third->XisThirdPartyToggle(), true },
        { "3rd-party type", level->XgetThirdPartyType(), 4 },
        { "3rd-party type, other kind", third->XgetThirdPartyType(), 0 },
        { "module type 1, level", level->XisModuleType1(), false },
        { "module type 1, peak", peak->XisModuleType1(), true },
        { "module type 1, no definition", none.XisModuleType1(), true },
        { "preset allowed, level", level->XisPresetAllowed(), true },
        { "preset allowed, mode", mode->XisPresetAllowed(), false },
        { "preset allowed, other kind", third->XisPresetAllowed(), false },
        { "DSP type, level", level->XgetDSPType(), 1 },
        { "DSP type, peak", peak->XgetDSPType(), 0 },
        { "DSP type, no ids", none.XgetDSPType(), 2 },
        { "DSP type, other kind", third->XgetDSPType(), 2 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.got, row.expected) << row.query;
}

TEST_F (ControlTest, value_format_texts)
{
    const char* const texts[] = { "No decimal (value x 1)", "1 decimal place (value x 10)", "2 decimal places (value x 100)",
                                  "3 decimal places (value x 1000)", "4 decimal places (value x 10000)" };
    // Runs one step past the table: precision 5 has no text and must give an empty string, and the
    // conditional below keeps the index within the five entries.
    for (int precision = 0; precision <= 5; ++precision)
    {
        // The replacement definitions must be in place before the control is loaded, since its
        // lookup uses them. Being declared first, they also outlive the control in each round.
        morixtest::fakes::ScopedDefinitions scoped (std::map<std::string, std::string> {
            { "BernowDSPComponentConf_xml", "<DEFINITION ID=\"7101\" NAME=\"PREC____\"><DSP_PARAMETER ID=\"1\" VT=\"0\" PRECISION=\""
                                                + std::to_string (precision) + "\"/></DEFINITION>\n" } });
        auto control = loaded ("<COMPONENT><DSP_CONTROL DSP_TYPE=\"1\" MN=\"PREC____\" MT=\"3\" C=\"0\" A=\"0\" P=\"1\"/></COMPONENT>");
        EXPECT_EQ (control->XgetValueFormatText(), precision <= 4 ? juce::String (texts[precision]) : juce::String()) << precision;
    }
    FakeControl none;
    // Without a definition the precision counts as 0, so the first text appears; a 3rd-party
    // control gets an empty text instead.
    EXPECT_EQ (none.XgetValueFormatText(), texts[0]);
    auto third = loaded ("<COMPONENT THIRD_PARTY=\"TRUE\"/>");
    EXPECT_EQ (third->XgetValueFormatText(), "");
}

TEST_F (ControlTest, offline_module_queries_and_presets)
{
    BoundModule bound;
    auto& module = bound.module;
    auto control = std::make_unique<FakeControl>();
    auto id = levelOf (1, 0);
    ASSERT_TRUE (control->XaddDSPParameterID (id));
    const int key = keyOf (1);
    // Gives the module -35 where the parameter's default is -20, so the text and the stored preset
    // value below show that the module was read, not the default.
    ASSERT_TRUE (module.XsetCurrentValueByKey (key, -35));

    // online: the module answers nothing but the enabled query
    control->XbindModuleObject (&module);
    EXPECT_EQ (control->XgetBoundModule(), &module);
    EXPECT_FALSE (control->XisModuleParameter());
    EXPECT_TRUE (control->XisModuleParameterEnabled());
    EXPECT_FALSE (control->XstoreInModulePreset (3));

    // Mode 0 takes the control offline, and from here the same queries that were refused above are
    // answered from the bound module: -35 reads as -3.5dB.
    control->XsetDataValueMode (0);
    EXPECT_TRUE (control->XisModuleParameter());
    juce::String text;
    EXPECT_TRUE (control->XgetModuleValueText (text));
    EXPECT_EQ (text, "-3.5dB");

    // a missing preset is created; preset 200 is no slot of the module (its line), so the store fails
    EXPECT_FALSE (control->XisPresetParameter (3));
    EXPECT_TRUE (control->XstoreInModulePreset (3));
    ASSERT_TRUE (module.XhasPreset (3));
    juce::var stored;
    EXPECT_TRUE (module.XgetPreset (3)->XgetValueByKey (key, stored));
    EXPECT_EQ ((int) stored, -35);
    EXPECT_TRUE (control->XisPresetParameter (3));
    // Emptied so that the next comparison sees just the line caused by slot 200.
    log.clear();
    EXPECT_FALSE (control->XstoreInModulePreset (200));
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XCompilableComponent::xcreateEmptyPreset: Invalid Preset ID:200") });
    EXPECT_FALSE (control->XstoreInModulePreset (201));

    // an existing preset is added to: a second value stays beside the first
    ASSERT_TRUE (module.XsetPresetValue (4, 3, 9, 0, 1, 77));
    EXPECT_TRUE (control->XstoreInModulePreset (4));
    EXPECT_EQ (module.XgetPreset (4)->XgetNumValues(), 2);

    // removing: a preset left empty is deleted
    EXPECT_TRUE (control->XremoveFromModulePreset (3));
    EXPECT_FALSE (module.XhasPreset (3));
    EXPECT_FALSE (control->XremoveFromModulePreset (3));
    EXPECT_TRUE (control->XremoveFromModulePreset (4));
    EXPECT_TRUE (module.XhasPreset (4));
    EXPECT_FALSE (control->XremoveFromModulePreset (4));   // the key is gone
    EXPECT_FALSE (control->XremoveFromModulePreset (200));

    // a value the module lacks fails the store; a parameter kept out of presets passes at once
    FakeControl stray;
    auto other = levelOf (1, 7);
    // Channel 7 gives a key for which the module has no current value, so there is nothing to copy
    // into the preset.
    ASSERT_TRUE (stray.XaddDSPParameterID (other));
    stray.XsetDataValueMode (0);
    stray.XbindModuleObject (&module);
    EXPECT_FALSE (stray.XstoreInModulePreset (5));
    FakeControl noPreset;
    auto mode = levelOf (2);
    ASSERT_TRUE (noPreset.XaddDSPParameterID (mode));
    // This control has no module bound and was not set offline, yet the store reports success: the
    // check for parameters barred from presets comes before those conditions.
    EXPECT_TRUE (noPreset.XstoreInModulePreset (5));

    EXPECT_EQ (control->XgetModuleProjectContainer(), module.XgetProjectContainer());

    // the module goes first: the control forgets it
    control->XunbindModuleObject();
    EXPECT_EQ (control->XgetBoundModule(), nullptr);
    EXPECT_EQ (control->XgetRememberedModule(), &module);
    control->XbindModuleObject (nullptr);   // the remembered one
    EXPECT_EQ (control->XgetBoundModule(), &module);
    // The two listeners are this control and the stray one, which is still bound; the third
    // control was not bound to the module. Destroying this control must take its own registration
    // away, leaving 1.
    EXPECT_EQ (module.XgetNumModuleComponentListeners(), 2);
    control.reset();
    EXPECT_EQ (module.XgetNumModuleComponentListeners(), 1);
}

TEST_F (ControlTest, a_deleted_module_is_forgotten)
{
    FakeControl control;
    auto id = levelOf();
    ASSERT_TRUE (control.XaddDSPParameterID (id));
    {
        // The inner scope destroys the module while the control is still alive. Unlike an explicit
        // unbind, this must clear the remembered pointer too, or a later bind with null would
        // reach a dead object.
        BoundModule bound;
        control.XbindModuleObject (&bound.module);
    }
    EXPECT_EQ (control.XgetBoundModule(), nullptr);
    EXPECT_EQ (control.XgetRememberedModule(), nullptr);
}
