// The channel pages as the display shows them: the own channel's button
// stands out from the others; snapshots go to "screenshots" beside the test
// binary.
#include "FrontPanelSupport.h"

using namespace frontpanel;

namespace
{
    // Opaque ARGB fills, one for the button of the channel being shown and one for the remaining
    // buttons.
    constexpr juce::uint32 own = 0xff708090;
    constexpr juce::uint32 other = 0xff6495ed;

    // Squared distance in RGB, with alpha ignored. The root can be left out because results are
    // just compared with each other. The components are promoted to int, so a negative difference
    // is fine, and the largest sum, 3 * 255 * 255 = 195075, fits easily.
    int distance (juce::Colour a, juce::Colour b)
    {
        const int dr = a.getRed() - b.getRed(), dg = a.getGreen() - b.getGreen(), db = a.getBlue() - b.getBlue();
        return dr * dr + dg * dg + db * db;
    }

    // The comparison is strict, so a pixel equally far from both colours fails whichever way round
    // it is asked. The two colours above are 12, 21 and 93 apart in red, green and blue, a squared
    // distance of 9234, which leaves room for shading.
    bool nearer (juce::Colour pixel, juce::uint32 to, juce::uint32 than)
    {
        return distance (pixel, juce::Colour (to)) < distance (pixel, juce::Colour (than));
    }

    // Returns void because the ASSERT macros need it. A failed write ends this function but not
    // the calling test, which goes on to check the pixels.
    void save (const juce::Image& image, const juce::String& name)
    {
        auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getParentDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
        out.getParentDirectory().createDirectory();
        // A juce::FileOutputStream appends to an existing file, so the picture of an earlier run
        // has to go first.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    class ChannelScreen : public Fixture
    {
    };
}

TEST_F (ChannelScreen, EachChannelPageShowsItsOwnChannelButtonApart)
{
    // Channels count from 0 while the file names count from 1 or A: channel 2 is saved as "C" and
    // channel 5 as "6".
    const struct { int kind; int channel; const char* name; } pages[] = {
        { 5, 2, "ostra_input_channel_page_C" },
        { 6, 0, "ostra_input_compressors_page" },
        { 7, 5, "ostra_output_channel_page_6" },
        { 8, 0, "ostra_output_strip_page_1" },
        { 9, 3, "ostra_output_strip_modules_page_4" },
        { 10, 2, "ostra_dynamic_equaliser_page_3" },
        { 11, 4, "ostra_output_compressors_page" },
        { 12, 1, "ostra_output_limiters_page" },
        { 13, 2, "ostra_fir_page_3" },
    };
    for (const auto& p : pages)
    {
        SCOPED_TRACE (p.name);
        morixtest::TestWindow window (854, 900);
        XProcessorControlPanelOstra page (&scope.data(), p.kind, kDevice, (juce::uint8) p.channel);
        page.setBounds (0, 0, 854, 900);
        window.add (page);
        page.XsetPageVisible (true);
        morixtest::settle();

        const auto shot = window.snapshot();
        save (shot, p.name);
        const auto& buttons = page.XgetChannelButtons();
        // The pages of all channels at once have no channel buttons.
        EXPECT_EQ (buttons.empty(), p.kind == 6 || p.kind == 11 || p.kind == 12);
        EXPECT_FALSE (page.XgetModelObjects().empty());
        // Button k belongs to channel k, so the index alone decides which colour is expected. On
        // pages without channel buttons the loop does not run.
        for (size_t k = 0; k < buttons.size(); ++k)
        {
            // Just inside the left end, clear of the text.
            const auto at = window.getLocalPoint (buttons[k].get(), juce::Point<int> (6, 6));
            const auto pixel = shot.getPixelAt (at.x, at.y);
            if ((int) k == p.channel)
                EXPECT_TRUE (nearer (pixel, own, other)) << k << " " << pixel.toDisplayString (true);
            else
                EXPECT_TRUE (nearer (pixel, other, own)) << k << " " << pixel.toDisplayString (true);
        }
        // The page is hidden and taken out of the window while both still exist; the next row
        // builds a new pair.
        page.XsetPageVisible (false);
        window.removeChildComponent (&page);
    }
}
