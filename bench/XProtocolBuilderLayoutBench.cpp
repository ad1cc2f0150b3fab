// Laying out the generic-protocol builder's protocol page for a protocol of
// 100 messages of 20 fields each, against setting the bounds of as many plain
// components as the page holds (its children and theirs).
#include "BenchRatio.h"
#include "core/Juce.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"

namespace
{
    constexpr int messageCount = 100, fieldCount = 20;

    // Writes the definition as XML text and loads it the way a stored one is loaded, 2,000 fields
    // in all. In each message field 0 is the key, with the same number 0 as the "Zone" parameter,
    // and the other 19 are values.
    XGenericProtocolDefinition* bigProtocol()
    {
        juce::String xml ("<DEFINITION ID=\"2500001\" NAME=\"Big\" CUSTOM=\"TRUE\" REMOTE_PORT=\"23\" TRANSPORT=\"0\" FRAME_TYPE=\"2\" STOP_BYTES=\"0a\">"
                          "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Zone\" DEFAULT=\"1\"/>");
        for (int m = 1; m <= messageCount; ++m)
        {
            xml << "<MSG ID=\"" << m << "\" NAME=\"M" << m << "\" IN_OUT=\"0\">";
            for (int f = 0; f < fieldCount; ++f)
                xml << "<FIELD ID=\"" << f << "\" " << (f == 0 ? "IS_KEY=\"TRUE\" PARAM_NUM=\"0\"" : "IS_VALUE=\"TRUE\"")
                    << " FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>";
            xml << "</MSG>";
        }
        xml << "</DEFINITION>";
        auto element = juce::parseXML (xml);
        auto* d = new XGenericProtocolDefinition();
        d->XloadXML (element.get());
        return d;
    }

    // Counts everything below the component but not the component itself. With two children, one
    // of which has three of its own, the result is 1 + 1 + 3 = 5.
    int countComponents (juce::Component& c)
    {
        int n = 0;
        for (auto* child : c.getChildren())
            n += 1 + countComponents (*child);
        return n;
    }

    // Carries the count from the page benchmark to the plain one. Benchmarks run in the order they
    // are registered, so layoutProtocolPage has to stay registered first.
    int& componentCount()
    {
        static int count = 0;
        return count;
    }
}

static void layoutProtocolPage (benchmark::State& state)
{
    XConsole3rdPartyProtocolDetailScreen screen;
    screen.XsetProtocol (bigProtocol(), true, false, false);
    // Taken after the protocol is set, so that the components made for it are included.
    componentCount() = countComponents (screen);
    for (auto _ : state)
    {
        screen.setSize (1020, 100);   // every section placed anew
        screen.XlayoutScreen();
        benchmark::DoNotOptimize (screen.getHeight());
    }
}
BENCHMARK (layoutProtocolPage);

static void layoutPlainComponents (benchmark::State& state)
{
    juce::Component parent;
    juce::OwnedArray<juce::Component> children;
    // If the page benchmark was filtered out on the command line the count is still 0; the minimum
    // of one child keeps getLast below from returning null.
    for (int i = 0; i < juce::jmax (1, componentCount()); ++i)
        parent.addAndMakeVisible (children.add (new juce::Component()));
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        // The lowest bit of round shifts every child by one pixel from pass to pass, so the bounds
        // always change. Child 45 alternates between x 251 and x 250 at y 50.
        for (int i = 0; i < children.size(); ++i)
            children[i]->setBounds ((i % 20) * 50 + (round & 1), (i / 20) * 25, 48, 22);
        benchmark::DoNotOptimize (children.getLast()->getY());
    }
}
BENCHMARK (layoutPlainComponents);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    return XrunBenchmarksWithRatios (argc, argv, { { "layoutProtocolPage", "layoutPlainComponents", 5.0 } });
}
