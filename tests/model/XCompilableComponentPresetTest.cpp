// Preset slots, current-value access, copy and paste of parameters, the
// module's XML form and its clone.
#include "model/CompileTestSupport.h"
#include "model/CompilableDefinitions.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XModuleParamCopyBuffer.h"
#include <gtest/gtest.h>

using namespace compiletest;
using morixtest::fakes::RecordingModuleListener;

namespace
{
    // Shared fixture: one module with a definition and four current values. The definitions are
    // declared before the schematic and so are destroyed after it, which matters because the
    // module is handed only a raw pointer to them.
    struct Module : ::testing::Test
    {
        std::unique_ptr<XDSPModuleDefinition> definition = gainDefinition();
        std::unique_ptr<XDSPModuleDefinition> noPreset = gainDefinition ("Fixed", "NO_PRESET=\"TRUE\"");
        Schematic schematic;
        // A reference to the module added to the schematic, so it has to be declared after that
        // member.
        FakeCompilableModule& m = schematic.add ("Gain 1", "a", "a");

        // The expected strings and counts in the tests below are built on these four values:
        // levels -600 and 100, and mute on for channel 0 but off for channel 1.
        void SetUp() override
        {
            m.setDefinition (definition.get());
            auto& values = m.makeCurrentValues();
            values.XsetValue (key (3, 0, 0, 1), -600);
            values.XsetValue (key (3, 1, 0, 1), 100);
            values.XsetValue (key (3, 0, 0, 2), true);
            values.XsetValue (key (3, 1, 0, 2), false);
        }

        // "slot:key=value,..." for every filled slot, keys ascending.
        std::string slots() const
        {
            std::string text;
            for (int i = 0; i < XCompilableComponent::XNUM_PRESETS; ++i)
                if (auto* p = m.XgetPreset (i))
                {
                    // Keys are sorted as unsigned numbers, so the text doesn't depend on map order
                    // and a key with its top bit set would still come last. Booleans print as 1
                    // and 0, which is why a mute that is on reads "3000002=1".
                    std::vector<std::pair<juce::uint32, juce::String>> values;
                    for (auto* v : p->XgetValuesInMapOrder())
                        values.push_back ({ (juce::uint32) v->XgetKey(), v->XgetValue().toString() });
                    std::sort (values.begin(), values.end());
                    // Prints both the slot index and the preset's own ID, so a copy that kept its
                    // source's ID would show up as "9:5" instead of "9:9". A preset without values
                    // still appears, as "2:2".
                    text += (text.empty() ? "" : " ") + std::to_string (i) + ":" + std::to_string (p->XgetPresetID());
                    for (auto& [k, v] : values)
                        text += "," + juce::String::toHexString ((int) k).toStdString() + "=" + v.toStdString();
                }
            return text;
        }
    };
}

// The rows work on the same module one after another, and each expected text includes what the
// earlier rows left behind. Moving, adding or removing a row therefore changes the expectations of
// those after it.
TEST_F (Module, PresetSlots)
{
    const int level0 = key (3, 0, 0, 1), level1 = key (3, 1, 0, 1), mute0 = key (3, 0, 0, 2);
    struct Row
    {
        const char* what;
        std::function<bool (FakeCompilableModule&)> action;
        bool answer;
        std::string slots;
        std::vector<std::string> log;
    };
    // Slot 200 is out of range. Creating an empty preset there or storing the current values there
    // logs this message, while setting a single value or copying into it just answers false
    // without logging.
    const std::string invalid200 = error ("XCompilableComponent::xcreateEmptyPreset: Invalid Preset ID:200");
    // Tracing slot 5: it gets 42 for level 0, then 100 by key from the current values, and is
    // copied to 9. Copying the empty slot 7 onto 9 clears 9 again. Removing the two values one by
    // one makes the preset itself disappear. The last row counts 1 because only channel 0 has its
    // mute on.
    const Row rows[] = {
        { "empty preset 200 logs", [] (auto& x) { x.xcreateEmptyPreset (200); return true; }, true, "", { invalid200 } },
        { "value into a new slot", [] (auto& x) { return x.XsetPresetValue (5, 3, 0, 0, 1, 42); }, true, "5:5,3000001=42", {} },
        { "value into slot 200", [] (auto& x) { return x.XsetPresetValue (200, 3, 0, 0, 1, 42); }, false, "5:5,3000001=42", {} },
        { "current value by key", [=] (auto& x) { return x.XsetPresetValueByKey (5, level1); }, true, "5:5,3000001=42,3010001=100", {} },
        { "key the current values lack", [] (auto& x) { return x.XsetPresetValueByKey (6, key (3, 7, 0, 1)); }, false,
          "5:5,3000001=42,3010001=100", {} },
        { "by key into slot 200", [=] (auto& x) { return x.XsetPresetValueByKey (200, level0); }, false, "5:5,3000001=42,3010001=100", {} },
        { "has value", [=] (auto& x) { return x.XpresetHasValue (5, level1) && ! x.XpresetHasValue (6, level1); }, true,
          "5:5,3000001=42,3010001=100", {} },
        { "copy a filled slot", [] (auto& x) { return x.XcopyPreset (5, 9); }, true,
          "5:5,3000001=42,3010001=100 9:9,3000001=42,3010001=100", {} },
        { "copy into 200", [] (auto& x) { return x.XcopyPreset (5, 200); }, false,
          "5:5,3000001=42,3010001=100 9:9,3000001=42,3010001=100", {} },
        { "copy from an empty slot deletes the target", [] (auto& x) { return x.XcopyPreset (7, 9); }, true,
          "5:5,3000001=42,3010001=100", {} },
        { "remove a value", [=] (auto& x) { return x.XremovePresetValue (5, level0); }, true, "5:5,3010001=100", {} },
        { "remove an absent value", [=] (auto& x) { return x.XremovePresetValue (5, level0); }, false, "5:5,3010001=100", {} },
        { "the emptied preset goes", [=] (auto& x) { return x.XremovePresetValue (5, level1); }, true, "", {} },
        { "current values into a slot", [] (auto& x) { return x.XsetCurrentValueToPreset (2); }, true,
          "2:2,3000001=-600,3000002=1,3010001=100,3010002=0", {} },
        { "current values into 200", [] (auto& x) { return x.XsetCurrentValueToPreset (200); }, false,
          "2:2,3000001=-600,3000002=1,3010001=100,3010002=0", { invalid200 } },
        { "delete at", [] (auto& x) { return x.XdeletePresetAt (2) && x.XdeletePresetAt (250); }, true, "", {} },
        { "mute is one of the limit parameters", [] (auto& x) { return x.XcountLimitParametersOn() == 1; }, true, "", {} },
    };
    LogCapture log (1);
    for (const auto& row : rows)
    {
        // Emptied for each row so that the logged errors compared below belong to this row's
        // action alone.
        log.clear();
        EXPECT_EQ (row.action (m), row.answer) << row.what;
        EXPECT_EQ (slots(), row.slots) << row.what;
        EXPECT_EQ (errorsOf (log), row.log) << row.what;
    }
    juce::ignoreUnused (mute0);
}

TEST_F (Module, CurrentValuesIntoPresetsNeedDefinitionAndValues)
{
    LogCapture log (1);
    // A definition with NO_PRESET, and later no definition at all, makes the call answer true
    // while storing nothing and logging nothing. A true result therefore doesn't prove that a
    // preset exists.
    m.setDefinition (noPreset.get());
    EXPECT_TRUE (m.XsetCurrentValueToPreset (4));
    EXPECT_EQ (slots(), "");
    m.setDefinition (nullptr);
    EXPECT_TRUE (m.XsetCurrentValueToPreset (4));
    EXPECT_EQ (slots(), "");
    EXPECT_TRUE (errorsOf (log).empty());
    // The definition has to come back before the values are dropped. Without it the call would
    // answer true as above, and the missing current values would not be reported.
    m.setDefinition (definition.get());
    m.dropCurrentValues();
    EXPECT_FALSE (m.XsetCurrentValueToPreset (4));
    EXPECT_EQ (slots(), "");
    EXPECT_EQ (errorsOf (log), std::vector<std::string> { error ("XCompilableComponent::XsetCurrentValueToPreset: Current value does not exists!") });
    EXPECT_FALSE (m.XsetPresetValueByKey (1, key (3, 0, 0, 1)));
    EXPECT_EQ (m.XcountLimitParametersOn(), 0);
}

TEST_F (Module, RecallAndValueChangesTellTheListenersLastAddedFirst)
{
    std::vector<std::string> told;
    RecordingModuleListener first ("first:"), second ("second:");
    // Both listeners write into one list, so the order between them can be checked as well as what
    // each was told.
    first.shared = second.shared = &told;
    m.XaddModuleComponentListener (&first);
    m.XaddModuleComponentListener (&second);
    m.XaddModuleComponentListener (&first);
    m.XaddModuleComponentListener (nullptr);
    // Four adds leave two listeners: the repeated one and the null pointer are not counted.
    EXPECT_EQ (m.XgetNumModuleComponentListeners(), 2);

    ASSERT_TRUE (m.XsetPresetValue (8, 3, 1, 0, 1, -300));
    ASSERT_TRUE (m.XsetPresetValue (8, 3, 9, 0, 1, 7));   // a key the current values lack: logged, not added
    // Cleared just before the recall so that the modified flag checked below can only come from
    // it.
    m.XsetModified (false);
    m.XrecallPreset (8);
    // A recall sends each listener one message for the whole set, with key 0 and "all", however
    // many values the preset holds. A change of a single value, further down, sends that value's
    // key with "one".
    EXPECT_EQ (told, (std::vector<std::string> { "second:00000000/all", "first:00000000/all" }));
    EXPECT_TRUE (m.XisModified());
    juce::var value;
    EXPECT_TRUE (m.XgetCurrentValueByKey (key (3, 1, 0, 1), value));
    EXPECT_EQ ((int) value, -300);
    EXPECT_FALSE (m.XgetCurrentValueByKey (key (3, 9, 0, 1), value));

    told.clear();
    m.XrecallPreset (9);   // empty slot: nothing
    EXPECT_TRUE (told.empty());
    EXPECT_TRUE (m.XsetCurrentValueByKey (key (3, 0, 0, 1), 250));
    EXPECT_EQ (told, (std::vector<std::string> { "second:03000001/one", "first:03000001/one" }));
    // Aux is read as 0 whatever is given.
    EXPECT_TRUE (m.XgetCurrentValue (3, 0, 5, 1, value));
    EXPECT_EQ ((int) value, 250);

    told.clear();
    m.XremoveModuleComponentListener (&second);
    // The key is placed among the current values first. Its parts are type 0, channel 0xFF, aux 0
    // and parameter 6, which is why the listener sees 00ff0006 and the read below uses those four
    // numbers.
    m.makeCurrentValues().XsetValue ((int) XCompilableComponent::XMODULE_PARAMETER6_KEY, 0);
    EXPECT_TRUE (m.XsetModuleParameter6 (3));
    EXPECT_EQ (told, (std::vector<std::string> { "first:00ff0006/one" }));
    EXPECT_TRUE (m.XgetCurrentValue (0, 0xFF, 0, 6, value));
    EXPECT_EQ ((int) value, 3);
    m.dropCurrentValues();
    // Once the current values are gone, both setting and reading the parameter answer false
    // instead of creating a new set.
    EXPECT_FALSE (m.XsetModuleParameter6 (4));
    EXPECT_FALSE (m.XgetCurrentValue (0, 0xFF, 0, 6, value));
}

TEST_F (Module, CopyAndPasteThroughTheCopyBuffer)
{
    auto* buffer = XModuleParamCopyBuffer::XgetCopyBuffer();
    ASSERT_NE (buffer, nullptr);
    m.setCounts (2, 1);
    ASSERT_TRUE (m.XcopyParameters());
    EXPECT_EQ (buffer->XgetDefinitionName(), "Gain");
    EXPECT_EQ (buffer->XgetInputCount(), 2);
    // The buffer took over the four values from SetUp, together with the definition name and input
    // count that a paste is checked against.
    EXPECT_EQ (buffer->XgetNumValues(), 4);

    auto other = gainDefinition ("Compressor");
    struct Row { const char* what; XDSPModuleDefinition* definition; int numIn; int aux; bool pasted; };
    // The first row agrees with the copied module in definition, input count and aux count. Each
    // of the others differs in just one of these, so every condition is shown to block the paste
    // by itself.
    const Row rows[] = {
        { "same kind and counts", definition.get(), 2, 0, true },
        { "another definition", other.get(), 2, 0, false },
        { "other channel count", definition.get(), 4, 0, false },
        { "other aux count", definition.get(), 2, 1, false },
    };
    for (const auto& row : rows)
    {
        auto& target = schematic.add ("T", "", "");
        target.setDefinition (row.definition);
        target.setCounts (row.numIn, 1);
        target.XsetAuxCount (row.aux);
        // The target gets a single key with value 0. A paste must turn it into -600, the copied
        // level of channel 0, while the buffer's other three keys find no place here.
        target.makeCurrentValues().XsetValue (key (3, 0, 0, 1), 0);
        // Reset after the setup so that the flag reflects the paste alone; a refused paste must
        // leave it clear and tell no listener.
        target.XsetModified (false);
        RecordingModuleListener listener;
        target.XaddModuleComponentListener (&listener);
        EXPECT_EQ (target.XisDefinitionCurrent(), row.pasted) << row.what;
        EXPECT_EQ (target.XpasteParameters(), row.pasted) << row.what;
        juce::var value;
        target.XgetCurrentValueByKey (key (3, 0, 0, 1), value);
        EXPECT_EQ ((int) value, row.pasted ? -600 : 0) << row.what;
        // Keys the target lacks are not added.
        EXPECT_EQ (target.XgetCurrentValues()->XgetNumValues(), 1) << row.what;
        EXPECT_EQ (target.XisModified(), row.pasted) << row.what;
        EXPECT_EQ (listener.calls, row.pasted ? std::vector<std::string> { "00000000/all" } : std::vector<std::string>()) << row.what;
        // The listener lives only for this pass of the loop, but the target stays in the
        // schematic, so it must be unregistered before it goes out of scope.
        target.XremoveModuleComponentListener (&listener);
    }
    // Without a definition or current values nothing is copied.
    m.dropCurrentValues();
    EXPECT_FALSE (m.XcopyParameters());
    // A failed copy leaves the buffer as it was, still holding the four values from the earlier
    // one.
    EXPECT_EQ (buffer->XgetNumValues(), 4);
}

TEST_F (Module, DefinitionQueries)
{
    // Start values that no expected answer uses, so an output the call failed to write would be
    // noticed.
    double maximum = -1, minimum = -1;
    int rawMaximum = -1, rawMinimum = -1;
    juce::String unit = "x";
    m.XgetParameterRange (1, maximum, minimum, rawMaximum, rawMinimum, unit);
    EXPECT_DOUBLE_EQ (maximum, 12.0);
    EXPECT_DOUBLE_EQ (minimum, -80.0);
    // The raw range is the displayed one times 100: 12.0 dB is 1200 and -80.0 dB is -8000.
    EXPECT_EQ (rawMaximum, 1200);
    EXPECT_EQ (rawMinimum, -8000);
    EXPECT_EQ (unit, "dB");
    m.XgetParameterRange (9, maximum, minimum, rawMaximum, rawMinimum, unit);
    // For an unknown parameter the outputs are overwritten with zeros and an empty unit, so
    // nothing from the previous call survives.
    EXPECT_EQ (std::vector<double> ({ maximum, minimum, (double) rawMaximum, (double) rawMinimum }), std::vector<double> (4, 0.0));
    EXPECT_TRUE (unit.isEmpty());
    EXPECT_EQ (m.XgetParameterName (2), "Mute");
    EXPECT_EQ (m.XgetParameterName (9), "");
    EXPECT_EQ (m.XgetSignalSourceFlag(), 0);
    EXPECT_TRUE (m.XsupportsPresets());
    EXPECT_FALSE (m.XsupportsExportConfig());

    auto source = gainDefinition ("Source", "IS_SIGNAL_SOURCE=\"TRUE\" SUPPORT_EXPORT_CONFIG=\"TRUE\"");
    m.setDefinition (source.get());
    EXPECT_EQ (m.XgetSignalSourceFlag(), 1);
    EXPECT_TRUE (m.XsupportsExportConfig());
    m.setDefinition (noPreset.get());
    EXPECT_FALSE (m.XsupportsPresets());
    m.setDefinition (nullptr);
    // The flag has three answers: 1 for a signal source, 0 for a module that isn't one, and 99
    // when there is no definition to ask.
    EXPECT_EQ (m.XgetSignalSourceFlag(), 99);
    EXPECT_FALSE (m.XsupportsPresets());
    EXPECT_EQ (m.XgetParameterName (1), "");
    m.XgetParameterRange (1, maximum, minimum, rawMaximum, rawMinimum, unit);
    EXPECT_DOUBLE_EQ (maximum, 0.0);
}

TEST_F (Module, PruningDropsPresetValuesTheCurrentValuesLack)
{
    m.XsetPresetValue (1, 3, 0, 0, 1, 5);
    m.XsetPresetValue (1, 3, 9, 0, 1, 6);
    m.XsetPresetValue (2, 3, 9, 0, 2, 7);
    m.XpruneMissingPresetValues();
    // Channel 9 isn't among the current values, so its entries go from both presets. Slot 2 loses
    // its only value but stays as an empty preset, unlike XremovePresetValue, which deletes a
    // preset along with its last value.
    EXPECT_EQ (slots(), "1:1,3000001=5 2:2");
}

TEST_F (Module, PresetValueListNamesTheModule)
{
    // Channel 1 is stored before channel 0 on purpose: the list is expected to start with channel
    // 0 regardless of the order of setting.
    m.XsetPresetValue (4, 3, 1, 0, 1, 100);
    m.XsetPresetValue (4, 3, 0, 0, 1, -600);
    juce::Array<XModulePresetValue*> list;
    m.XgetPresetValueList (list, 4, "Device");
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (*list[0]->moduleText, "Gain 1");
    EXPECT_EQ (*list[0]->deviceText, "Device");
    EXPECT_EQ (list[0]->channel, 0);
    // The text is the scaled value with its unit, so raw 100 reads as 1.00dB.
    EXPECT_EQ (list[1]->valueText, "1.00dB");
    m.XgetPresetValueList (list, 5, "Device");
    // Slot 5 is empty, and asking for it neither adds to the list nor clears the two entries
    // already there.
    EXPECT_EQ (list.size(), 2);
}
