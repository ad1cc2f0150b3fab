#pragma once
#include "ui/kit/XTitleBar.h"
#include <functional>

// Writes every notification of a title bar as a line "<name>:<event>".
// A hook runs inside each call, e.g. to remove the listener there.
struct TitleBarRecorder : XTitleBarListener
{
    TitleBarRecorder (juce::StringArray& log, juce::String name) : lines (log), tag (std::move (name)) {}

    void XtitleBarDragStarted() override { add ("dragStarted"); }
    void XtitleBarDragEnded() override { add ("dragEnded"); }
    void XtitleBarDragged (int dx, int dy) override { add ("dragged " + juce::String (dx) + "," + juce::String (dy)); }
    void XtitleBarSpareCallback() override { add ("spare"); }
    void XtitleBarPressed() override { add ("pressed"); }
    void XtitleButtonActionHandler (int index) override { add ("button " + juce::String (index)); }
    void XtitleBarPresetSelected (int itemId) override { add ("preset " + juce::String (itemId)); }
    void XtitleBarZoomChanged (double zoom) override { add ("zoom " + juce::String (zoom, 2)); }

    void add (const juce::String& event)
    {
        lines.add (tag + ":" + event);
        if (hook)
            hook (event);
    }

    juce::StringArray& lines;
    juce::String tag;
    std::function<void (const juce::String&)> hook;
};

// Compares recorded lines with the expected ones, printing both readably.
inline juce::String joinedLines (std::initializer_list<juce::String> lines)
{
    juce::StringArray all;
    for (auto& line : lines)
        all.add (line);
    return all.joinIntoString (" | ");
}
#define EXPECT_LINES(actual, ...) EXPECT_EQ ((actual).joinIntoString (" | "), joinedLines (__VA_ARGS__))
