/*
 * Runs one table-driven case against a block and returns the mismatches as text, empty when
 * everything matched. The bench supplies the block in its own document, the harness compiles and
 * cycles it, and a fake clock supplies the time. Failing to build or compile ends the case at
 * once, while a wrong output or report is noted and the steps go on.
 */
#include "support/ctl/XCTLKindCase.h"
#include "support/FakeClock.h"
#include <sstream>

namespace morixtest::ctl
{
    std::string runKindCase (const XCTLKindCase& kindCase)
    {
        std::ostringstream failures;
        XCTLKindBench bench;
        if (! bench.build (kindCase.definitionId, kindCase.numIn, kindCase.numOut))
            return kindCase.name + ": the block could not be made\n";
        auto& module = *bench.module;
        for (const auto& s : kindCase.stored)
            module.XsetCurrentValueByKey ((s.moduleType << 24) | (s.channel << 16) | (s.aux << 8) | s.parameter, s.value);

        FakeClock clock;
        // Holds a reference to the bench's document and is destroyed before the bench and the
        // clock, as locals go in reverse order.
        XCTLEngineHarness engine (*bench.document);
        juce::String errors;
        if (! engine.compile (errors))
            return kindCase.name + ": compile failed: " + errors.toStdString() + "\n";
        engine.initialise();

        int stepNumber = 0;
        for (const auto& step : kindCase.steps)
        {
            const auto where = kindCase.name + " step " + std::to_string (stepNumber++) + ": ";
            // Time moves first, then writes, then inputs, so the single cycle below sees all three
            // together. An input the step does not list keeps its earlier value but is not flagged
            // as updated.
            clock.advance (step.advanceMs);
            for (const auto& w : step.writes)
                engine.write (module, (juce::uint8) w.channel, (juce::uint8) w.aux, (juce::uint8) w.parameter, w.text);
            for (const auto& [index, value] : step.inputs)
                engine.setInput (module, index, value);
            engine.cycle();
            for (const auto& [index, expected] : step.outputs)
            {
                if (! engine.isOutputValid (module, index))
                    failures << where << "output " << index << " not valid, expected " << describe (expected) << "\n";
                else if (! sameValue (engine.output (module, index), expected))
                    failures << where << "output " << index << " is " << describe (engine.output (module, index))
                             << ", expected " << describe (expected) << "\n";
            }
            for (int index : step.invalidOutputs)
                if (engine.isOutputValid (module, index))
                    failures << where << "output " << index << " valid (" << describe (engine.output (module, index))
                             << "), expected none\n";
            const auto reports = engine.takeReports();
            // The lists must agree in length, order, key and text. Without checkReports, whatever
            // the step lists in reports is ignored.
            if (step.checkReports && reports != step.reports)
            {
                failures << where << "reports";
                for (const auto& [key, text] : reports)
                    failures << " (" << key << ", " << text << ")";
                failures << ", expected";
                for (const auto& [key, text] : step.reports)
                    failures << " (" << key << ", " << text << ")";
                failures << "\n";
            }
        }
        return failures.str();
    }
}
