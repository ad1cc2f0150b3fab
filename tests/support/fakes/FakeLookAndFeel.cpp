/*
 * Simulates font choice against lists the test fills in and counts the look-and-feels handed out.
 * The static lists must be set before a fake is constructed, since the constructor copies the
 * installed faces and picks at once.
 */
#include "support/fakes/FakeLookAndFeel.h"

FakeLookAndFeel::FakeLookAndFeel() : installed (installedFaces)
{
    pick();
}

bool FakeLookAndFeel::pick()
{
    // List order decides: with A then B preferred and only B installed, B wins. Without a match,
    // face and size stay as they were.
    for (auto& p : preferred)
    {
        if (installed.contains (p.face))
        {
            currentFace = p.face;
            sizeChoice = p.sizeChoice;
            return true;
        }
    }
    return false;
}

bool FakeLookAndFeel::xpickPerferredFonts()
{
    return pick();
}

bool FakeLookAndFeel::XsetDefaultFontTypeFaceName (const juce::String& faceName)
{
    if (! installed.contains (faceName))
        return false;
    currentFace = faceName;
    return true;
}

void FakeLookAndFeel::XsetFontSize (int choice)
{
    sizeChoice = choice;
}

void FakeLookAndFeel::install()
{
    madeCount = 0;
    XLookAndFeelCreators c;
    c.application = []
    {
        auto laf = std::make_shared<FakeLookAndFeel>();
        // A weak reference, so it expires once the caller drops the object.
        made = laf;
        ++madeCount;
        return std::shared_ptr<XApplicationLookAndFeel> (laf);
    };
    auto plain = [] { ++madeCount; return std::shared_ptr<juce::LookAndFeel> (std::make_shared<juce::LookAndFeel_V4>()); };
    c.touchPanel = plain;
    c.smallLabel = plain;
    c.mediumLabel = plain;
    c.largeLabel = plain;
    XLookAndFeelCreators::XregisterCreators (std::move (c));
}

void FakeLookAndFeel::uninstall()
{
    XLookAndFeelCreators::XclearCreators();
    installedFaces.clear();
    preferred.clear();
    made.reset();
    madeCount = 0;
}
