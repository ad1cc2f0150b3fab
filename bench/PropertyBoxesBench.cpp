// Painting a grid of 600 property boxes (text boxes, number boxes and colour
// combos, 1200 x 800) under XLookAndFeel, against the same grid of plain
// framework editors and combos under the framework's version-3 look-and-feel;
// and making 100 colour boxes against 100 framework combos of 140 plain items.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "core/constants/XNamedColours.h"
#include "ui/kit/XComboBoxes.h"
#include "ui/kit/XInputTextBoxes.h"
#include "ui/kit/XLookAndFeel.h"
#include "ui/kit/XNumberInputTextBoxes.h"

namespace
{
    // Twenty columns of 60 fill the 1200 width, and thirty rows of 26 take 780 of the 800 height,
    // so all 600 cells lie inside the grid and get painted.
    constexpr int columns = 20, rows = 30, cellW = 60, cellH = 26;

    struct BoxGrid : juce::Component
    {
        // Owns the boxes, since addAndMakeVisible takes no ownership of the components it is
        // given.
        std::vector<std::unique_ptr<XPropertyInputBox>> boxes;
        BoxGrid()
        {
            setSize (1200, 800);
            for (int i = 0; i < columns * rows; ++i)
            {
                std::unique_ptr<XPropertyInputBox> box;
                // PlainGrid picks its kinds by the same i % 3, so equal cells hold comparable
                // controls. As 20 is no multiple of 3, the kinds shift from row to row: box 20,
                // the first of the second row, is a colour combo.
                switch (i % 3)
                {
                    case 0: { auto t = std::make_unique<XStringInputTextBox>(); t->XsetPropertyValue ("text"); box = std::move (t); break; }
                    case 1: { auto n = std::make_unique<XInt32InputTextBox>(); n->XsetValue (1234); box = std::move (n); break; }
                    default: { auto c = std::make_unique<XColorComboBox>(); c->XselectMatchingItem ("Red"); box = std::move (c); break; }
                }
                addAndMakeVisible (box->XgetComponent());
                box->XsetVisible (true);
                box->XsetBounds ((i % columns) * cellW, (i / columns) * cellH, cellW - 2, cellH - 2);
                // The move leaves box null, so it has to follow the calls made through it.
                boxes.push_back (std::move (box));
            }
        }
    };

    struct PlainGrid : juce::Component
    {
        juce::OwnedArray<juce::Component> children;
        PlainGrid()
        {
            setSize (1200, 800);
            for (int i = 0; i < columns * rows; ++i)
            {
                juce::Component* c = nullptr;
                if (i % 3 == 2)
                {
                    auto* combo = new juce::ComboBox();
                    // Item ids start at 1 because a juce::ComboBox reads id 0 as nothing selected.
                    combo->addItem ("Red", 1);
                    combo->setSelectedId (1, juce::dontSendNotification);
                    c = combo;
                }
                else
                {
                    auto* editor = new juce::TextEditor();
                    editor->setText (i % 3 == 0 ? "text" : "1234", false);
                    c = editor;
                }
                children.add (c);
                addAndMakeVisible (c);
                c->setBounds ((i % columns) * cellW, (i / columns) * cellH, cellW - 2, cellH - 2);
            }
        }
    };

    void paintGrid (benchmark::State& state, juce::Component& grid)
    {
        // Cleared once here and not between iterations, so each later pass paints over the pixels
        // of the one before.
        juce::Image image (juce::Image::ARGB, grid.getWidth(), grid.getHeight(), true);
        for (auto _ : state)
        {
            juce::Graphics g (image);
            grid.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (5, 5));
        }
    }
}

static void paintPlainGrid (benchmark::State& state)
{
    juce::LookAndFeel_V3 lf;
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    {
        // The grid is built outside the timed loop. The inner scope destroys it while lf still
        // exists and is the default; only then is the default reset, so nothing refers to lf when
        // it goes.
        PlainGrid grid;
        paintGrid (state, grid);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (paintPlainGrid);

static void paintBoxGrid (benchmark::State& state)
{
    XLookAndFeel lf;
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    {
        BoxGrid grid;
        paintGrid (state, grid);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (paintBoxGrid);

static void makePlainCombos (benchmark::State& state)
{
    for (auto _ : state)
    {
        // Declared inside the loop, so each iteration times destroying the 100 combos as well as
        // making them; makeColourBoxes does the same.
        juce::OwnedArray<juce::ComboBox> combos;
        for (int i = 0; i < 100; ++i)
        {
            auto* c = combos.add (new juce::ComboBox());
            for (int k = 0; k < XNUM_NAMED_COLOURS; ++k)
                c->addItem (XNAMED_COLOURS[k].name, k + 1);
        }
        benchmark::DoNotOptimize (combos.size());
    }
}
BENCHMARK (makePlainCombos);

static void makeColourBoxes (benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<XColorComboBox>> boxes;
        for (int i = 0; i < 100; ++i)
            boxes.push_back (std::make_unique<XColorComboBox>());
        benchmark::DoNotOptimize (boxes.size());
    }
}
BENCHMARK (makeColourBoxes);

int main (int argc, char** argv)
{
    // Has to outlive the runs, since the benchmarks create components, which need the framework
    // initialised.
    juce::ScopedJuceInitialiser_GUI framework;
    // The names must equal those of the registered functions; a pair without both times, for
    // instance when a command-line filter drops one, prints "not measured" and makes the exit code
    // 1. With a limit of 1.3, a plain grid painted in 10 ms allows the box grid 13 ms.
    return XrunBenchmarksWithRatios (argc, argv, { { "paintBoxGrid", "paintPlainGrid", 1.3 },
                                                   { "makeColourBoxes", "makePlainCombos", 3.0 } });
}
