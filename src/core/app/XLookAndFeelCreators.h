#pragma once
#include "core/app/XApplicationLookAndFeel.h"
#include <functional>
#include <memory>

// Makers of the five look-and-feel objects the settings record owns. The UI kit
// registers them (XLookAndFeel, XVistapLookAndFeel and its small, medium and
// large label variants); a maker that is not registered gives no object.
struct XLookAndFeelCreators
{
    std::function<std::shared_ptr<XApplicationLookAndFeel>()> application;
    std::function<std::shared_ptr<juce::LookAndFeel>()> touchPanel;
    std::function<std::shared_ptr<juce::LookAndFeel>()> smallLabel;
    std::function<std::shared_ptr<juce::LookAndFeel>()> mediumLabel;
    std::function<std::shared_ptr<juce::LookAndFeel>()> largeLabel;

    static void XregisterCreators (XLookAndFeelCreators creators);
    static void XclearCreators();
    static XLookAndFeelCreators XgetCreators();
};
