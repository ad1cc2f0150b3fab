// Painting a label list of 512 rows against its baseline, 512 of the
// framework's labels of the same size stacked in a parent, each with the same
// colours and text height: the list should stay within 1.5 times their cost.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "ui/kit/XRotatableLabelList.h"
#include <memory>
#include <vector>

namespace
{
    // Both cases share these sizes, so each paints the same area, 120 by 10,240 pixels (512 rows
    // of 20).
    constexpr int rows = 512;
    constexpr int rowHeight = 20;
    constexpr int width = 120;

    const juce::Colour background (0xff336699);
    const juce::Colour text (0xffffffff);

    // Built on the first call and then returned by reference, so the pointer labelList takes from
    // data() stays valid as long as nothing resizes the vector.
    std::vector<juce::String>& names()
    {
        static std::vector<juce::String> n = [] {
            std::vector<juce::String> made;
            for (int i = 0; i < rows; ++i)
                made.push_back ("Channel " + juce::String (i + 1));
            return made;
        }();
        return n;
    }
}

static void frameworkLabels (benchmark::State& state)
{
    // The parent does not own the labels: addAndMakeVisible takes a reference and the vector holds
    // them. Declared first, the parent outlives the labels, which detach themselves when
    // destroyed.
    juce::Component parent;
    parent.setSize (width, rows * rowHeight);
    std::vector<std::unique_ptr<juce::Label>> labels;
    for (int i = 0; i < rows; ++i)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), names()[(size_t) i]);
        label->setColour (juce::Label::backgroundColourId, background);
        label->setColour (juce::Label::textColourId, text);
        label->setFont (juce::Font ((float) rowHeight));
        label->setBounds (0, i * rowHeight, width, rowHeight);
        parent.addAndMakeVisible (*label);
        labels.push_back (std::move (label));
    }
    // Allocated before the loop, so only the painting is timed.
    juce::Image image (juce::Image::ARGB, width, rows * rowHeight, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        parent.paintEntireComponent (g, true);
        // Reading a pixel back gives the painting a result that the optimiser must keep.
        benchmark::DoNotOptimize (image.getPixelAt (5, 5));
    }
}
BENCHMARK (frameworkLabels);

static void labelList (benchmark::State& state)
{
    XRotatableLabelList list (background, text);
    list.XsetLabelNames (names().data(), rows);
    list.XsetRowHeight (rowHeight);
    list.setSize (width, rows * rowHeight);
    juce::Image image (juce::Image::ARGB, width, rows * rowHeight, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        list.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (5, 5));
    }
}
BENCHMARK (labelList);

int main (int argc, char** argv)
{
    // Must come before the benchmarks run, since they create components, and must last until they
    // finish.
    juce::ScopedJuceInitialiser_GUI framework;
    // The first two strings must match the function names given to BENCHMARK.
    return XrunBenchmarksWithRatios (argc, argv, { { "labelList", "frameworkLabels", 1.5 } });
}
