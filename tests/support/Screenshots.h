#pragma once
#include "core/Juce.h"
#include <gtest/gtest.h>

namespace morixtest
{
    // Saves a drawing beside the test binary, in "screenshots", for the eye
    // (the fixtures that kept a copy of their own can use this one).
    inline void saveScreenshot (const juce::Image& image, const juce::String& name)
    {
        auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getParentDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
        out.getParentDirectory().createDirectory();
        out.deleteFile();
        juce::FileOutputStream stream (out);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }
}
