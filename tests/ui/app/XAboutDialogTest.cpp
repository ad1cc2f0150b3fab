/*
 * Checks the layout and painting of the About screen and of the dialog around it with exact pixel
 * positions. A generated logo is served through the resource override, so the sizes do not depend
 * on a real picture. The screen lays itself out from the width it is given and the height of its
 * parent, so each test sizes the parent before it sets content and layout width.
 */
#include "core/app/XResources.h"
#include "support/TestEnvironment.h"
#include "ui/app/XAboutDialog.h"
#include "ui/app/XAboutScreen.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XScrollWindow.h"
#include <gtest/gtest.h>

namespace
{
    // A PNG of the size, served as the resource "logo_png"; "junk_png" holds no image.
    class LogoResources
    {
    public:
        LogoResources (int width, int height)
        {
            juce::Image image (juce::Image::ARGB, width, height, true);
            juce::Graphics (image).fillAll (juce::Colours::red);
            // The stream fits the block to the bytes written when it is destroyed at the end of
            // this constructor. The function below asks for the size only in later lookups, when
            // it is exact.
            juce::MemoryOutputStream out (png, false);
            juce::PNGImageFormat().writeImageToStream (image, out);
            // The function captures this object and hands out pointers into its block, so the
            // object must outlive each lookup; the destructor takes the override away before the
            // block is freed.
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char*
            {
                if (name == "logo_png")
                {
                    size = (int) png.getSize();
                    return static_cast<const char*> (png.getData());
                }
                if (name == "junk_png")
                {
                    size = 4;
                    return "junk";
                }
                return nullptr;
            });
        }
        ~LogoResources() { XResources::XresetOverride(); }

    private:
        juce::MemoryBlock png;
    };

    struct AboutTest : testing::Test
    {
        // The dialogs are shared instances, so they are destroyed after each test and the next one
        // starts with fresh ones.
        void TearDown() override { XdestroyAllDialogs(); }
    };
}

TEST_F (AboutTest, a_wide_logo_is_scaled_to_the_column_and_the_texts_follow_it)
{
    LogoResources resources (540, 180);
    juce::Component parent;
    parent.setSize (290, 400);
    XAboutScreen screen;
    parent.addAndMakeVisible (screen);

    screen.XsetAboutContent ("logo_png", "Morix Console 4.6.3 Beta2", "\n\nCopyright Morix 2026");
    screen.XsetLayoutWidth (290);

    // c = 270, s = 90; needed 175 in a parent 400 high: offset 112.
    const int offset = (400 - 175) / 2;
    // The width 290 less 10 on each side gives the 270 column, which halves the 540 by 180 logo to
    // 270 by 90. The heights add up as 10 + 90 + 10 + 25 + 10 + 20 + 10 = 175, and the remaining
    // 225 is halved in whole numbers to 112.
    EXPECT_EQ (screen.XgetVerticalOffset(), offset);
    EXPECT_EQ (screen.XgetLayoutHeight(), 400);
    EXPECT_EQ (screen.getBounds().getWidth(), 290);
    EXPECT_EQ (screen.getHeight(), 400);
    EXPECT_EQ (screen.XgetLogoBounds(), juce::Rectangle<int> (10, offset + 10, 270, 90));
    EXPECT_EQ (screen.XgetTitleLabel().getBounds(), juce::Rectangle<int> (10, offset + 110, 270, 25));
    EXPECT_EQ (screen.XgetSecondLabel().getBounds(), juce::Rectangle<int> (10, offset + 145, 270, 20));

    // The logo is painted, scaled, where it was placed.
    auto shot = screen.createComponentSnapshot (screen.getLocalBounds());
    // The first point is the middle of the logo, 135 across and 45 down from its corner. The
    // second lies in the 10 pixel margin above it.
    EXPECT_EQ (shot.getPixelAt (145, offset + 55), juce::Colours::red);
    EXPECT_NE (shot.getPixelAt (145, offset + 5), juce::Colours::red);

    // A name the lookup does not find keeps the logo; data that is no image drops it.
    screen.XsetAboutContent ("missing_png", "T", "S");
    EXPECT_TRUE (screen.XgetLogo().isValid());
    screen.XsetAboutContent ("junk_png", "T", "S");
    EXPECT_FALSE (screen.XgetLogo().isValid());
    EXPECT_TRUE (screen.XgetLogoBounds().isEmpty());
    parent.removeAllChildren();
}

TEST_F (AboutTest, without_a_logo_the_title_and_second_line_sit_at_twenty_and_fifty_five)
{
    struct Case { int parentHeight; int width; int layoutHeight; int offset; int column; };
    // Without a logo the needed height is 20 + 25 + 10 + 20 + 10 = 85. The column is the width
    // less 20 but at most 270, so width 250 gives 230 and width 400 gives 270 instead of 380.
    const Case cases[] {
        { 300, 250, 300, (300 - 85) / 2, 230 },
        { 60, 250, 85, 0, 230 },           // too low: the needed height, no offset
        { 400, 400, 400, (400 - 85) / 2, 270 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parentHeight);
        juce::Component parent;
        parent.setSize (c.width, c.parentHeight);
        XAboutScreen screen;
        parent.addAndMakeVisible (screen);
        screen.XsetAboutContent ({}, "Title", "Second");
        screen.XsetLayoutWidth (c.width);
        const int x = (c.width - c.column) / 2;
        EXPECT_EQ (screen.XgetLayoutHeight(), c.layoutHeight);
        EXPECT_EQ (screen.XgetVerticalOffset(), c.offset);
        EXPECT_EQ (screen.XgetTitleLabel().getBounds(), juce::Rectangle<int> (x, c.offset + 20, c.column, 25));
        EXPECT_EQ (screen.XgetSecondLabel().getBounds(), juce::Rectangle<int> (x, c.offset + 55, c.column, 20));
        EXPECT_EQ (screen.XgetTitleLabel().getJustificationType(), juce::Justification::centred);
        for (auto* label : { &screen.XgetTitleLabel(), &screen.XgetSecondLabel() })
        {
            bool self = true, children = true;
            label->getInterceptsMouseClicks (self, children);
            // Both flags start as true, so false can only come from the label: clicks pass through
            // the texts to what lies behind them.
            EXPECT_FALSE (self || children);
        }
        parent.removeAllChildren();
    }
}

TEST_F (AboutTest, the_dialog_holds_the_screen_in_a_vertical_scroll_window_above_ok)
{
    auto* dialog = XAboutDialog::XgetInstance();
    EXPECT_EQ (dialog->getWidth(), 250);
    EXPECT_EQ (dialog->getHeight(), 300);
    auto* scroll = dialog->XgetScrollWindow();
    auto* screen = dialog->XgetScreen();
    ASSERT_NE (scroll, nullptr);
    ASSERT_NE (screen, nullptr);
    EXPECT_EQ (scroll->getViewedComponent(), screen);
    EXPECT_FALSE (scroll->isHorizontalScrollBarShown());
    EXPECT_EQ (scroll->getBounds(), juce::Rectangle<int> (0, 0, 250, 250));
    EXPECT_EQ (screen->getWidth(), 250);
    // The bottom 50 pixels belong to the button, centred at (250 - 70) / 2 = 90 and 40 above the
    // lower edge. At 400 by 500 the same rule gives 165 and 460.
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), juce::Rectangle<int> (90, 260, 70, 30));
    EXPECT_EQ (dialog->XgetOkButton().getButtonText(), "Ok");

    dialog->setSize (400, 500);
    EXPECT_EQ (scroll->getBounds(), juce::Rectangle<int> (0, 0, 400, 450));
    EXPECT_EQ (screen->XgetLayoutWidth(), 400);
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), juce::Rectangle<int> (165, 460, 70, 30));
}
