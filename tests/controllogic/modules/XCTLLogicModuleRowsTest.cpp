// The embedded library's rows of the IO-bridge, UI, script, feedback,
// storage and logic kinds: every row, point group and parameter as the
// blocks' run time relies on them, and the script template.
#include "CTLLogicModulesFixture.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XParameterDefinition.h"
#include "support/TestEnvironment.h"
#include <algorithm>
#include <cstdlib>
#include <map>

using namespace ctlmodules;

namespace
{
    // One group of like pins in a module's definition. In the tables, type 17 is logic, 18 numeric
    // and 19 binary, and direction 0 is an input and 1 an output.
    struct Points
    {
        int group, type, direction, count;
        // Either empty or exactly count long, because the row test indexes it once for each pin.
        std::vector<const char*> labels;   // empty: unlabelled
    };

    // What the library must say about one module. Rows are plain aggregates, so the order of the
    // fields here is the order of the values in the table.
    struct Row
    {
        int id;
        const char* name;
        const char* description;
        int displayOrder;
        const char* category;
        bool signalSource, signalOutput;
        std::vector<Points> points;
        std::pair<int, int> inputCounts;    // legal NUM_IN from..to; (0, 0): none
        std::pair<int, int> outputCounts;   // legal NUM_OUT from..to; (0, 0): none
    };

    // Marks a limit that the test leaves unchecked. Zero can't serve for this, since it is a real
    // minimum for many parameters.
    constexpr int kNoValue = -999999;

    // The later fields carry defaults, so a table entry can stop after the last value it cares
    // about: without the rest it expects no choice texts, no unit, precision 0 and one parameter
    // per module.
    struct Parameter
    {
        int moduleId, id;
        const char* name;
        int valueType;
        // Null skips the check only for text parameters (type 3). For the other types it is
        // compared as empty text, so "Range High Value", a type 2 parameter, must default to 0.0.
        const char* defaultText;            // null: no default
        int min = kNoValue, max = kNoValue, step = kNoValue;
        int moduleType = 0;
        // Selects the expected duplicate policy: policyChannel when true, policyModule when false.
        bool perChannel = false;
        std::vector<const char*> texts = {};
        const char* unit = "";
        int precision = 0;
    };

    const std::pair<int, int> in1 { 1, 1 }, in1to64 { 1, 64 }, in2to64 { 2, 64 }, none { 0, 0 };

    // With no arguments this is one unlabelled logic input in group 1. The flip-flop passes a
    // count of 3 with three labels.
    Points logicIn (int group = 1, int count = 1, std::vector<const char*> labels = {}) { return { group, 17, 0, count, labels }; }
    // Always a single pin. Callers change the group, as for the AND gate, or the label, as for the
    // timer.
    Points logicOut (int group = 1, std::vector<const char*> labels = {}) { return { group, 17, 1, 1, labels }; }

    // Gates that combine many inputs into one result have their output in group 2, away from the
    // inputs in group 1, while blocks such as NOT and the delay keep both in group 1. The signal
    // source and output flags are set for the three data feedback kinds alone. The script row has
    // no points and no legal counts. The order of the rows doesn't matter, as each is looked up by
    // its id.
    const std::vector<Row> rows = {
        { 800000, "LIN____C", "Logic Input/Output", 100, "HIDDEN", false, false,
          { { 1, 17, 0, 1, { "Control" } }, { 1, 17, 1, 1, { "Read" } } }, in1, none },
        { 800001, "NIN____C", "Numeric Input/Output", 101, "HIDDEN", false, false,
          { { 1, 18, 0, 1, { "Control" } }, { 1, 18, 1, 1, { "Read" } } }, in1, none },
        { 800006, "BIN____C", "Binary Input/Output", 100, "HIDDEN", false, false,
          { { 1, 19, 0, 1, { "Control" } }, { 1, 19, 1, 1, { "Read" } } }, in1, none },
        { 800700, "UIBTN__C", "Toggle ON/OFF Button", 1702, "CTL_UI", false, false, { logicIn(), logicOut() }, in1, none },
        { 800701, "UISLID_C", "Slider", 1704, "CTL_UI", false, false, { { 1, 18, 0, 1, {} }, { 1, 18, 1, 1, {} } }, in1, none },
        { 800702, "UIMBTN_C", "Momentary ON/OFF Button", 1700, "CTL_UI", false, false, { logicOut() }, in1, none },
        { 800703, "UIRBTN_C", "Radio Button", 1703, "CTL_UI", false, false, { { 1, 18, 0, 1, {} }, { 1, 18, 1, 1, {} } }, in1, none },
        { 800800, "ULUA___C", "Lua Script", 1800, "CTL_SCRIPT", false, false, {}, none, none },
        { 800600, "LFB____C", "Logic Data Feedback", 1600, "CTL_FEEDBACK", true, true, { logicIn(), logicOut() }, in1to64, none },
        { 800601, "NFB____C", "Numeric Data Feedback", 1602, "CTL_FEEDBACK", true, true,
          { { 1, 18, 0, 1, {} }, { 1, 18, 1, 1, {} } }, in1to64, none },
        { 800602, "BFB____C", "Binary Data Feedback", 1604, "CTL_FEEDBACK", true, true,
          { { 1, 19, 0, 1, {} }, { 1, 19, 1, 1, {} } }, in1to64, none },
        { 800603, "LSTORE_C", "Logic Data Persistent Storage", 1601, "CTL_FEEDBACK", false, false, { logicIn(), logicOut() }, in1to64, none },
        { 800604, "NSTORE_C", "Numeric Data Persistent Storage", 1603, "CTL_FEEDBACK", false, false,
          { { 1, 18, 0, 1, {} }, { 1, 18, 1, 1, {} } }, in1to64, none },
        { 800605, "BSTORE_C", "Binary Data Persistent Storage", 1605, "CTL_FEEDBACK", false, false,
          { { 1, 19, 0, 1, {} }, { 1, 19, 1, 1, {} } }, in1to64, none },
        { 800100, "AND____C", "Logic AND", 1000, "CTL_LOGICS", false, false, { logicIn(), logicOut (2) }, in2to64, in1 },
        { 800101, "OR_____C", "Logic OR", 1001, "CTL_LOGICS", false, false, { logicIn(), logicOut (2) }, in2to64, in1 },
        { 800102, "NOT____C", "Logic NOT", 1002, "CTL_LOGICS", false, false, { logicIn(), logicOut() }, in1to64, in1 },
        { 800103, "XOR____C", "Logic Exclusive OR", 1003, "CTL_LOGICS", false, false, { logicIn(), logicOut (2) }, in2to64, in1 },
        { 800104, "LDELAY_C", "Logic Delay", 1004, "CTL_LOGICS", false, false, { logicIn(), logicOut() }, in1to64, none },
        { 800105, "LTIMER_C", "Logic Timer", 1005, "CTL_LOGICS", false, false, { logicOut (1, { "Timer Out" }) }, in1, none },
        { 800106, "LTRIG__C", "Logic Trigger Queue", 1006, "CTL_LOGICS", false, false, { logicIn(), logicOut (2) }, in1to64, in1 },
        { 800107, "LFLICK_C", "Logic Flickering Filter", 1007, "CTL_LOGICS", false, false, { logicIn(), logicOut() }, in1to64, none },
        { 800108, "LFLIPF_C", "Logic SR-FlipFlop (Persistent)", 1008, "CTL_LOGICS", false, false,
          { logicIn (1, 3, { "Set", "Reset", "Trigger" }), logicOut() }, in1, none },
    };

    // Booleans: D_MIN 0, D_MAX 1, DEFAULT "0", D_STEP 1.
    Parameter flag (int module, int id, const char* name, int moduleType, bool perChannel = false,
                     std::vector<const char*> texts = {})
    {
        return { module, id, name, 1, "0", 0, 1, 1, moduleType, perChannel, texts };
    }

    // A floating-point parameter (type 2). Its limits and step are left unchecked.
    Parameter number (int module, int id, const char* name, const char* defaultText, int moduleType, bool perChannel = false)
    {
        return { module, id, name, 2, defaultText, kNoValue, kNoValue, kNoValue, moduleType, perChannel };
    }

    // An integer parameter whose minimum, default and step are all 200, so only the maximum
    // differs from one block to another.
    Parameter time (int module, int id, const char* name, int max)
    {
        return { module, id, name, 0, "200", 200, max, 200, 0, false, {}, "s", 3 };
    }

    // Shared by the toggle button, the slider and the radio button, whose texts must be the same
    // word for word.
    const char* const passThrough[] = { "Input Pass to Output", "Input update UI only" };

    // Builds the whole expected parameter table: single entries first, then the sets that several
    // modules have in common. Every module in rows needs at least one entry here, since the test
    // compares the number of modules on both sides.
    std::vector<Parameter> parameters()
    {
        std::vector<Parameter> p = {
            flag (800000, 0, "State", 9),
            number (800001, 0, "Numeric Value", "0.0", 9),
            { 800006, 0, "Byte Stream", 4, "0", kNoValue, kNoValue, 1, 9 },
            flag (800700, 0, "In State", 9), flag (800700, 1, "Out State", 9),
            { 800700, 2, "Button Type", 0, "0", 0, 1, 1, 0, false, { "Toggle", "Action" } },
            flag (800700, 3, "Current State", 9), flag (800700, 4, "Pass through", 0, false, { passThrough[0], passThrough[1] }),
            flag (800702, 0, "Out State", 9), flag (800702, 1, "Current State", 9),
            { 800800, 0, "Script Body", 3, nullptr, kNoValue, kNoValue, kNoValue, 0 },
            flag (800800, 1, "Script Error", 9),
            { 800800, 2, "Debug Log", 3, "", kNoValue, kNoValue, kNoValue, 9 },
            flag (800600, 0, "In State", 9, true), flag (800600, 2, "Initial State", 0, true),
            number (800601, 0, "In Value", "0.0", 9, true), number (800601, 2, "Initial Value", "0.0", 0, true),
            { 800602, 0, "Input Byte Stream", 4, "", kNoValue, kNoValue, kNoValue, 9, true },
            { 800602, 2, "Byte Initial Value", 4, "", kNoValue, kNoValue, kNoValue, 0, true },
            flag (800603, 0, "In State", 9, true), flag (800603, 2, "Stored State", 5, true),
            number (800604, 0, "In Value", "0.0", 9, true), number (800604, 2, "Stored Value", "0.0", 5, true),
            { 800605, 0, "Input Byte Stream", 4, "", kNoValue, kNoValue, kNoValue, 9, true },
            { 800605, 2, "Stored Value", 4, "", kNoValue, kNoValue, kNoValue, 5, true },
            flag (800102, 0, "In State", 9, true), flag (800102, 1, "Out State", 9, true),
            flag (800104, 0, "In State", 9, true), flag (800104, 1, "Out State", 9, true),
            time (800104, 2, "On Time", 600000), time (800104, 3, "Off Time", 600000),
            flag (800105, 0, "Out State", 9), flag (800105, 1, "Start Timer", 0), time (800105, 2, "Trigger Time", 600000),
            time (800106, 2, "Pulse Width", 60000),
            flag (800107, 0, "In State", 9, true), flag (800107, 1, "Out State", 9, true),
            time (800107, 2, "Filter Delay Time (s)", 30000),
            flag (800108, 0, "Set State", 9), flag (800108, 1, "Reset State", 9), flag (800108, 2, "Trigger State", 9),
            flag (800108, 4, "State", 5),
        };
        // These four have one state per input but a single output state for the module. The
        // trigger queue, 800106, also has its "Pulse Width" in the list above, so its ids are
        // added in the order 2, 0, 1.
        for (int module : { 800100, 800101, 800103, 800106 })
        {
            p.push_back (flag (module, 0, "In State", 9, true));
            p.push_back (flag (module, 1, "Out State", 9));
        }
        // The slider and the radio button have identical parameters. The two range limits have no
        // default text, unlike the In and Out values.
        for (int module : { 800701, 800703 })
        {
            p.push_back (number (module, 0, "In Value", "0.0", 9));
            p.push_back (number (module, 1, "Out Value", "0.0", 9));
            p.push_back (number (module, 2, "Range High Value", nullptr, 0));
            p.push_back (number (module, 3, "Range Low Value", nullptr, 0));
            p.push_back ({ module, 4, "Current Value", 0, "0", 0, 1000, 1, 9, false, {}, "%", 1 });
            p.push_back (flag (module, 5, "Pass through", 0, false, { passThrough[0], passThrough[1] }));
        }
        return p;
    }

    // Expands a range into the ascending list that the definition returns: (2, 64) gives the 63
    // values 2 to 64. For (0, 0) the test n >= 1 fails at once and the list is empty.
    juce::Array<int> countsOf (std::pair<int, int> range)
    {
        juce::Array<int> counts;
        for (int n = range.first; n >= 1 && n <= range.second; ++n)
            counts.add (n);
        return counts;
    }

    // Null when there is no library manager, when the id is unknown, or when the id belongs to
    // something other than a module. Callers must check before use.
    const XDSPModuleDefinition* moduleRow (int id)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        return manager == nullptr ? nullptr : dynamic_cast<const XDSPModuleDefinition*> (manager->XgetDefinition (id));
    }

    // The default a definition text gives for the value type.
    bool sameDefault (const juce::var& value, int valueType, const char* text)
    {
        const juce::String t (text != nullptr ? text : "");
        // The type held by the var is checked as well as its value, so an int 0 doesn't pass for a
        // boolean false.
        switch (valueType)
        {
            case 0: return value.isInt() && (int) value == t.getIntValue();
            case 1: return value.isBool() && (bool) value == (t == "1");
            case 2: return value.isDouble() && (double) value == t.getDoubleValue();
            case 3: return value.toString() == t;
            // A byte default must be an empty block, whatever the text says: the "Byte Stream"
            // entry gives "0" and still expects no bytes. The pointer is tested first because a
            // var that holds no binary data returns null.
            case 4: return value.getBinaryData() != nullptr && value.getBinaryData()->getSize() == 0;
            default: return false;
        }
    }
}

TEST_F (CTLModules, LibraryRowsOfTheKindsMatchTheirTables)
{
    for (const auto& row : rows)
    {
        // Adds the module id to each failure message, since all the rows run through the same
        // lines.
        SCOPED_TRACE (row.id);
        auto* m = moduleRow (row.id);
        // A missing row ends the whole test, because everything below dereferences it.
        ASSERT_NE (m, nullptr);
        EXPECT_EQ (m->XgetName(), row.name);
        EXPECT_EQ (m->XgetDescription(), row.description);
        EXPECT_EQ (m->XgetDisplayOrder(), row.displayOrder);
        EXPECT_EQ (m->XgetCategory1(), row.category);
        // Holds for the bridges as well: they are filed under the category "HIDDEN", but their
        // hidden flag is not set.
        EXPECT_FALSE (m->XisHidden());
        EXPECT_EQ (m->XisSignalSource(), row.signalSource);
        EXPECT_EQ (m->XisSignalOutput(), row.signalOutput);
        EXPECT_EQ (m->XgetImage(), "comp_bernow.png");
        // listed adds up the pins the table knows, present those the library has. Comparing them
        // finds extra pins that the checks for single groups would miss.
        int listed = 0, present = 0;
        for (const auto& p : row.points)
        {
            EXPECT_EQ (m->XgetIOCount (p.group, p.type, p.direction), p.count) << p.group << "/" << p.type << "/" << p.direction;
            // Pins without a label in the table must have an empty name in the library.
            for (int z = 0; z < p.count; ++z)
                EXPECT_EQ (m->XgetIOName (p.group, p.type, p.direction, z), p.labels.empty() ? "" : p.labels[(size_t) z]);
            listed += p.count;
        }
        // Covers more than the tables use, group 0 and direction 2 included, so a pin filed in the
        // wrong place still counts. The flip-flop, for example, must come to 3 + 1 = 4 in total.
        for (int g = 0; g < 3; ++g)
            for (int t = 17; t <= 19; ++t)
                present += m->XgetIOCount (g, t, 0) + m->XgetIOCount (g, t, 1) + m->XgetIOCount (g, t, 2);
        EXPECT_EQ (present, listed);
        EXPECT_EQ (m->XgetAllowedInputCounts(), countsOf (row.inputCounts));
        EXPECT_EQ (m->XgetAllowedOutputCounts(), countsOf (row.outputCounts));
    }
}

TEST_F (CTLModules, LibraryParametersOfTheKindsMatchTheirTables)
{
    // Collects the ids seen for each module, so that the second half can prove the table complete.
    std::map<int, std::vector<int>> idsByModule;
    for (const auto& p : parameters())
    {
        SCOPED_TRACE (std::to_string (p.moduleId) + "/" + std::to_string (p.id) + " " + p.name);
        idsByModule[p.moduleId].push_back (p.id);
        auto* m = moduleRow (p.moduleId);
        ASSERT_NE (m, nullptr);
        auto* d = m->XgetParameterDefinition (p.id);
        ASSERT_NE (d, nullptr);
        EXPECT_EQ (d->XgetName(), p.name);
        EXPECT_EQ (d->XgetValueType(), p.valueType);
        // Skips only the script body, a text parameter with a null default. Its content is checked
        // line by line in the script template test.
        if (p.defaultText != nullptr || p.valueType != 3)
            EXPECT_TRUE (sameDefault (d->XgetDefaultValue(), p.valueType, p.defaultText)) << d->XgetDefaultValue().toString();
        if (p.min != kNoValue)
            EXPECT_EQ (d->XgetMin(), p.min);
        if (p.max != kNoValue)
            EXPECT_EQ (d->XgetMax(), p.max);
        if (p.step != kNoValue)
            EXPECT_EQ (d->XgetStep(), p.step);
        EXPECT_EQ (d->XgetModuleType(), p.moduleType);
        EXPECT_EQ (d->XgetDuplicatePolicy(),
                   p.perChannel ? XParameterDefinition::policyChannel : XParameterDefinition::policyModule);
        // Holds for every parameter in the table, including the stored values.
        EXPECT_TRUE (d->XisNotInPreset());
        EXPECT_EQ (d->XgetUnit(), p.unit);
        EXPECT_EQ (d->XgetPrecision(), p.precision);
        juce::StringArray texts;
        for (auto* t : p.texts)
            texts.add (t);
        // Checked in both directions: a parameter without texts in the table must have none in the
        // library either.
        EXPECT_EQ (d->XhasValueTexts(), ! texts.isEmpty());
        if (! texts.isEmpty())
            EXPECT_EQ (d->XgetChoiceTexts().joinIntoString ("|"), texts.joinIntoString ("|"));
    }
    // Together with the loop below, this rules out a module that appears in only one of the two
    // tables.
    EXPECT_EQ (idsByModule.size(), rows.size());
    for (const auto& row : rows)
    {
        auto* m = moduleRow (row.id);
        ASSERT_NE (m, nullptr);
        const auto& list = m->XgetParameterIDList();
        auto expected = idsByModule[row.id];
        // The table adds ids out of order for some modules, while the library's list is expected
        // in ascending order. A library parameter that the table doesn't know makes the lists
        // differ in length and fails here.
        std::sort (expected.begin(), expected.end());
        EXPECT_EQ (std::vector<int> (list.begin(), list.end()), expected) << row.id;
    }
}

TEST_F (CTLModules, ScriptTemplateHoldsTheStatementsInOrderAndCompiles)
{
    auto* m = moduleRow (800800);
    ASSERT_NE (m, nullptr);
    const auto script = m->XgetParameterDefinition (0)->XgetDefaultValue().toString();
    juce::StringArray statements, comments;
    juce::StringArray lines;
    lines.addLines (script);
    for (const auto& line : lines)
    {
        // Only a line that begins with the two dashes counts as a comment. An indented one would
        // land among the statements and break the exact comparison below. Blank lines are dropped.
        if (line.startsWith ("--"))
            comments.add (line);
        else if (line.isNotEmpty())
            statements.add (line);
    }
    // An exact match, including the semicolons that only some of the lines have. The names used as
    // table keys join a pin number and a type, as in '1_Logic'.
    EXPECT_EQ (statements, juce::StringArray ({ "local InTable = ...", "local OutTable = {}", "local DebugMessage = ''",
                                                "LogicValue = InTable['1_Logic']", "NumericValue = InTable['2_Numeric']",
                                                "BinaryValue = InTable['3_Binary']", "OutTable['1_Logic'] = LogicValue;",
                                                "OutTable['2_Numeric'] = NumericValue;", "OutTable['3_Binary'] = BinaryValue;",
                                                "return OutTable, DebugMessage;" }));
    // The comments are checked loosely, for two phrases. Each has to stand within a single line,
    // because joining puts the next line's dashes in between.
    EXPECT_TRUE (comments.joinIntoString (" ").contains ("nil value"));
    EXPECT_TRUE (comments.joinIntoString (" ").contains ("any input pin"));

    // The Lua compiler is optional on the test machine. By this point the checks on the text have
    // already run, so skipping gives up only the syntax check.
    if (std::system ("command -v luac5.4 > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "luac5.4 is not installed";
    const auto file = morixtest::testHome().getChildFile ("template.lua");
    // Written without a Unicode header and with plain line feeds, so the file has the same line
    // endings on every platform.
    ASSERT_TRUE (file.replaceWithText (script, false, false, "\n"));
    // With -p the compiler only parses and writes no output file, so the script is never run. The
    // quotes keep a path with spaces in one piece, and exit code 0 means that the syntax is valid.
    EXPECT_EQ (std::system (("luac5.4 -p '" + file.getFullPathName().toStdString() + "'").c_str()), 0);
}
