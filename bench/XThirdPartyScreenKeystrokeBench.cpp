// One keystroke in the 3rd-party control screen's write command of 1,000
// characters: the command parsed again, the position lists rebuilt, the
// widgets refreshed and the screen with its byte cells painted; against one
// keystroke in a plain text editor holding the same text, painted.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "panels/XControlBaseComponent.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "support/fakes/FakeControlComponents.h"
#include "ui/protocolconfig/XConsole3rdPartyScreen.h"

namespace
{
    constexpr int commandLength = 1000;

    // Gives 999 times "A" plus the chosen last character, so two commands with different endings
    // differ in one character, as after a single keystroke.
    juce::String command (char last)
    {
        return juce::String::repeatedString ("A", commandLength - 1) + juce::String::charToString (last);
    }
}

static void keystrokeInTheCommandScreen (benchmark::State& state)
{
    morixtest::fakes::FakeControl control;
    control.XbindNewThirdPartyParameter();
    XDSP3rdPartyParameterID id;
    bool c = false;
    id.XsetIPAddress ("127.0.0.1");
    id.XsetPort (5000);
    id.XsetValueFormat (1, c);
    id.XsetStartRawByte (0x02, c);
    id.XsetStartType (1, c);
    id.XsetEndType (1, c);
    // Starts with 'a' because the first iteration sets 'b'; from there the endings alternate, and
    // each iteration brings a real change.
    id.XsetWriteRawString (command ('a'), c);
    id.XsetWriteValueStart (2, c);
    XConsole3rdPartyScreen screen;
    screen.XsetControlObject (&control, &id, true, true);
    // Made once, after the control object is set, with the screen's size at that point; its
    // allocation stays out of the timed loop.
    juce::Image image (juce::Image::ARGB, screen.getWidth(), screen.getHeight(), true);
    int round = 0;
    for (auto _ : state)
    {
        // The false keeps the editor from notifying its listeners, so the handler called on the
        // next line runs once per keystroke and inside the measured time.
        screen.writeEditor.setText (command ((++round & 1) != 0 ? 'b' : 'a'), false);
        screen.textEditorTextChanged (screen.writeEditor);
        juce::Graphics g (image);
        screen.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (screen.XgetWorkingCopy().XgetWriteRawData().getSize());
    }
}
BENCHMARK (keystrokeInTheCommandScreen);

static void keystrokeInAPlainEditor (benchmark::State& state)
{
    juce::TextEditor editor;
    editor.setSize (560, 20);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    int round = 0;
    for (auto _ : state)
    {
        // The same alternation as in the command screen: the framework's editor skips a setText
        // that leaves its text unchanged, which would leave only the painting to measure.
        editor.setText (command ((++round & 1) != 0 ? 'b' : 'a'), false);
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (editor.getTotalNumChars());
    }
}
BENCHMARK (keystrokeInAPlainEditor);

int main (int argc, char** argv)
{
    // Must exist before either benchmark builds its components, and outlives them because they are
    // local to the benchmark functions.
    juce::ScopedJuceInitialiser_GUI framework;
    return XrunBenchmarksWithRatios (argc, argv, { { "keystrokeInTheCommandScreen", "keystrokeInAPlainEditor", 100.0 } });
}
