#pragma once
// Drives the test's X display as a user would: xdotool moves the pointer,
// presses the buttons and types, while the message loop keeps going. Points
// are given in a component's own pixels and handed over in screen pixels.
#include "core/Juce.h"
#include "ui/app/XDisplayEventDispatcher.h"
#include "support/KeyRepeat.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>
#include <functional>

namespace xdotool
{
    // Whether the display can be driven: the tool is there and a display is set.
    inline bool available()
    {
        return juce::File ("/usr/bin/xdotool").existsAsFile()
            && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    }

    // Runs xdotool with the arguments while the message loop keeps going.
    // The windows under test are not the console's, which hands the
    // framework the X events a reply read into Xlib's queue: while the
    // display is driven, a dispatcher of their own does (a release left in
    // that queue ended a drag only at the next input).
    inline void run (const juce::String& arguments)
    {
        XDisplayEventDispatcher dispatcher;
        morixtest::switchOffKeyRepeat();
        juce::ChildProcess process;
        ASSERT_TRUE (process.start ("xdotool " + arguments));
        ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return ! process.isRunning(); }, 10000)) << arguments;
        morixtest::runMessageLoopFor (200);
    }

    inline juce::String screen (juce::Point<int> p) { return juce::String (p.x) + " " + juce::String (p.y); }

    // A point of a component in screen pixels, as xdotool takes it.
    inline juce::String at (juce::Component& c, juce::Point<int> local) { return screen (c.localPointToGlobal (local)); }

    inline juce::String centre (juce::Component& c) { return at (c, c.getLocalBounds().getCentre()); }

    // A drag with the left button from one screen point to another: the press,
    // a first short move, then the way in steps and the release, each its own
    // run, so that the framework has seen every step before the next comes.
    // Each step is told to the watcher, for a diagnosis when the drag goes wrong.
    inline void drag (juce::Point<int> from, juce::Point<int> to, int steps,
                      const std::function<void (const juce::String& step)>& watcher = {})
    {
        const auto step = [&] (const juce::String& arguments) {
            run (arguments);
            if (watcher)
                watcher (arguments);
        };
        step ("mousemove " + screen (from));
        step ("mousedown 1");
        step ("mousemove " + screen (from + juce::Point<int> (10, 0)));
        for (int i = 1; i <= steps; ++i)
            step ("mousemove " + screen (from + (to - from) * i / steps));
        step ("mouseup 1");
    }

    // The display and the framework may lag behind under load.
    inline bool waitFor (std::function<bool()> condition)
    {
        XDisplayEventDispatcher dispatcher;
        return morixtest::runMessageLoopUntil (std::move (condition), 5000);
    }

    // Whether the X server shows the window of the component's top level:
    // a window the framework has just made visible may not be mapped yet on
    // a busy machine, and a click sent before then goes to what lies beneath.
    inline bool isMapped (juce::Component& c)
    {
        auto* peer = c.getPeer();
        if (peer == nullptr || ! c.isShowing())
            return false;
        juce::ChildProcess process;
        const auto window = juce::String ((juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle());
        if (! process.start ("xwininfo -id " + window))
            return false;
        juce::String info;
        if (! morixtest::runMessageLoopUntil ([&] { return ! process.isRunning(); }, 10000))
            return false;
        info = process.readAllProcessOutput();
        return info.contains ("Map State: IsViewable");
    }

    // Clicks the middle of a component once its window is shown on the display.
    inline void clickWhenMapped (juce::Component& c)
    {
        ASSERT_TRUE (waitFor ([&] { return isMapped (c); })) << "the window of " << c.getName() << " is not mapped";
        run ("mousemove " + centre (c) + " click 1");
    }

    // A picture of the component as drawn, into "screenshots" beside the test binary.
    inline void shoot (juce::Component& c, const juce::String& fileName)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getParentDirectory().getChildFile ("screenshots").getChildFile (fileName + ".png");
        out.getParentDirectory().createDirectory();
        out.deleteFile();
        juce::FileOutputStream stream (out);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }
}
