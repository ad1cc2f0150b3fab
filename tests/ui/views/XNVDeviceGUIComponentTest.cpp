/*
 * Drives the network view's device tiles through a fake proxy and a device: a status word,
 * condition word, connection state or progress step goes in, and labels, icons, bounds, listener
 * calls or painted pixels are read back. Some tests call the tile's update methods directly,
 * others report through the proxy or device and let the tile hear of it. A second group measures
 * captions and button texts in each language and compares paintings pixel by pixel. The paint
 * cache tests need no device: they hold a cached component, mostly a button, against a plain one
 * or a known colour. Where a test rebuilds its device, the tile goes first, then the device, then
 * the proxy.
 */
#include "NVTileFixture.h"
#include "core/object/XObjectFactory.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinDSPPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "ui/editors/XNetworkViewDisplay.h"
#include "ui/views/XNVHalvorinDSPDeviceGUIComponent.h"
#include "ui/views/XNVHalvorinDeviceGUIComponent.h"
#include "ui/views/XUnscaledPaintCache.h"
#include <cmath>

using namespace nvtest;
using morixtest::fakes::FakeDeviceProxy;
using morixtest::fakes::FakeHalvorinDeviceProxy;

namespace
{
    class XNVDeviceTile : public NVTileFixture
    {
    protected:
        // A device of no family (tile 410000) at 10.0.1.5/255.255.0.0.
        XNVDeviceGUIComponent& plainTile()
        {
            // The device has to stand before the tile, since the tile is made over the fixture's
            // current device.
            plainDevice();
            return makeTile();
        }

        // Kept apart from plainTile so that a test can put the device into a state before a tile
        // exists, as the test of a tile made late does.
        void plainDevice()
        {
            auto* r = new XHalvorinDeviceID();
            r->XsetDeviceID (77);
            r->XsetName ("Amp");
            r->XsetModelName ("PA-4");
            r->XsetVersion ("1.2");
            const juce::uint8 ip[] = { 10, 0, 1, 5 }, mask[] = { 255, 255, 0, 0 };
            const juce::uint8 mac[] = { 0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e };
            r->XsetIPAddress (ip);
            r->XsetSubnetMask (mask);
            r->XsetMACAddress (mac);
            // With DHCP off the address row ends in "(FIXED IP)"; the tests of the rows switch
            // this flag to see the text and the painting change.
            r->XsetDHCP (false);
            makeDevice<XPhysicalDevice, FakeDeviceProxy> (r);
        }

        // Comparing two juce::Image objects asks whether they share the same pixel data, not
        // whether their pixels are alike. An icon with its own copy of the picture would therefore
        // fail. The isValid check keeps two empty images from passing as equal.
        static bool sameImage (juce::ImageComponent* icon, const char* name)
        {
            auto* shared = XgetSharedViewImage (name);
            return icon != nullptr && shared != nullptr && shared->image.isValid() && icon->getImage() == shared->image;
        }
    };
}

// --- status word --------------------------------------------------------------------------------

TEST_F (XNVDeviceTile, status_bits_show_and_take_off_their_indicators_row_by_row)
{
    auto& t = plainTile();
    // The condition word has indicators of its own, such as the load error text for 0x40, so it is
    // put to zero before the status bits are tried and the children counted.
    t.XupdateConditionFlags (0);
    const juce::Colour red (0xffff0000), white (juce::Colours::white), grey (0xff808080), lime (0xff00ff00);

    // One status bit with what the tile is expected to show for it. The indicator is a function
    // and not a pointer because the table is filled before any bit is set: the component is asked
    // for after its bit went on, and once more after it went off to see that it is still the same
    // object.
    struct Row
    {
        juce::uint32 bit;
        std::function<juce::Component*()> indicator;
        const char* image;        // the picture of an icon, or null for a label
        juce::String text;        // the label's text
        juce::String tooltip;
        juce::Colour background, textColour;
    };
    // The amplifier tooltips end in a newline because each set bit adds a whole line to the text;
    // the other indicators have one fixed text. Where no colour is given, the row is an icon and
    // the colours are not looked at.
    const std::vector<Row> rows {
        { 0x1, [&] { return t.XgetBusyIcon(); }, "PleaseWait_png", {}, XgetDeviceMessageText (27), {}, {} },
        { 0x4, [&] { return t.XgetMutedIcon(); }, "MuteIcon_png", {}, XgetDeviceMessageText (28), {}, {} },
        { 0x2, [&] { return t.XgetFlashingLabel(); }, nullptr, "Flashing", {}, juce::Colours::black.withAlpha (0.5f), lime },
        { 0x800, [&] { return t.XgetRecoveryLabel(); }, nullptr, "FW Recovery", {}, juce::Colours::black.withAlpha (0.5f), lime },
        { 0x1000, [&] { return t.XgetSampleRateLabel(); }, nullptr, "Sampling Rate Error", XgetDeviceMessageText (185), red, white },
        { 0x2000, [&] { return t.XgetUpgradeFailedIcon(); }, "WarningIcon_png", {}, XgetDeviceMessageText (217), {}, {} },
        { 0x10000, [&] { return t.XgetAmpWarningIcon(); }, "WarningIcon_png", {}, "Amp over voltage fault\n", {}, {} },
        { 0x100000, [&] { return t.XgetAmpErrorIcon(); }, "ErrorIcon_png", {}, "Amp fault shutdown\n", {}, {} },
        { 0x20, [&] { return t.XgetLoadingLabel(); }, nullptr, "Loading ...", XgetDeviceMessageText (219), white, grey },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) row.bit).toStdString());
        t.XupdateStatusFlags (row.bit);
        auto* indicator = row.indicator();
        ASSERT_TRUE (t.XisShown (indicator));
        if (row.image != nullptr)
        {
            auto* icon = dynamic_cast<juce::ImageComponent*> (indicator);
            EXPECT_TRUE (sameImage (icon, row.image));
            EXPECT_EQ (icon->getTooltip(), row.tooltip);
        }
        else
        {
            auto* label = dynamic_cast<juce::Label*> (indicator);
            EXPECT_EQ (label->getText(), row.text);
            EXPECT_EQ (label->getTooltip(), row.tooltip);
            EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), row.background);
            EXPECT_EQ (label->findColour (juce::Label::textColourId), row.textColour);
        }
        // Only this indicator is on the tile besides the Identify button.
        EXPECT_EQ (t.getNumChildComponents(), 2);
        // Zero takes the indicator off and also readies the next row: an indicator left from this
        // one would raise the next child count above two.
        t.XupdateStatusFlags (0);
        EXPECT_FALSE (t.XisShown (indicator));
        EXPECT_EQ (indicator, row.indicator()) << "kept while taken off";
    }

    // The flashing and recovery labels: font 25, centred, clicks pass through.
    t.XupdateStatusFlags (0x2);
    EXPECT_EQ (t.XgetFlashingLabel()->getFont().getHeight(), 25.0f);
    EXPECT_EQ (t.XgetFlashingLabel()->getJustificationType(), juce::Justification::centred);
    // Both start as true, so a false afterwards can only have come from the label. A label over
    // the whole tile that took the clicks would keep them from the tile and the Identify button
    // below it.
    bool self = true, children = true;
    t.XgetFlashingLabel()->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}

// The warning and error icons each gather several bits. Their tooltip is put together anew from
// the whole word, so bits set later join the lines of those already on, in the order of the bits
// and not of their arrival.
TEST_F (XNVDeviceTile, amplifier_bits_make_one_icon_each_with_their_lines_in_bit_order)
{
    auto& t = plainTile();
    t.XupdateStatusFlags (0x4000 | 0x8000);
    ASSERT_TRUE (t.XisShown (t.XgetAmpWarningIcon()));
    EXPECT_EQ (t.XgetAmpWarningIcon()->getTooltip(), "Amp DC voltage fault\nAmp over current fault\n");
    EXPECT_FALSE (t.XisShown (t.XgetAmpErrorIcon()));

    // 0xbc000 is 0x4000, 0x8000, 0x10000, 0x20000 and 0x80000, giving the five warning lines;
    // 0x140000 is 0x40000 and 0x100000, giving the two error lines. Bit 0x40000 lies between two
    // warning bits but belongs to the error icon, so the split cannot be made by a single limit.
    t.XupdateStatusFlags (0xbc000 | 0x140000);
    EXPECT_EQ (t.XgetAmpWarningIcon()->getTooltip(),
               "Amp DC voltage fault\nAmp over current fault\nAmp over voltage fault\nAmp under voltage fault\nAmp over temp warning\n");
    EXPECT_EQ (t.XgetAmpErrorIcon()->getTooltip(), "Amp over temp fault. Shutdown!\nAmp fault shutdown\n");
}

// The loading label serves two words: status bit 0x20 gives it "Loading ..." and condition bit
// 0x40 the load error. Whichever word was reported last decides what it shows.
TEST_F (XNVDeviceTile, a_config_load_error_is_taken_off_by_a_later_status_change_that_keeps_bit_0x20)
{
    auto& t = plainTile();
    // Clears all 32 condition bits, so that the later report of 0x40 leaves the word at exactly
    // 0x40.
    reportConditionBits (0xffffffffu, false);
    reportStatusWord (0x20);
    ASSERT_TRUE (t.XisShown (t.XgetLoadingLabel()));
    EXPECT_EQ (t.XgetLoadingLabel()->getText(), "Loading ...");

    reportConditionBits (0x40, true);
    EXPECT_EQ (t.XgetConditionFlags(), 0x40u);
    ASSERT_TRUE (t.XisShown (t.XgetLoadingLabel()));
    EXPECT_EQ (t.XgetLoadingLabel()->getText(), "Config. Load Error");
    EXPECT_EQ (t.XgetLoadingLabel()->getTooltip(), XgetDeviceMessageText (220));
    EXPECT_EQ (t.XgetLoadingLabel()->findColour (juce::Label::backgroundColourId), juce::Colour (0xffff0000));
    EXPECT_EQ (t.XgetLoadingLabel()->findColour (juce::Label::textColourId), juce::Colours::white);

    // From 0x20 to 0x21 only bit 0x1 is new and 0x20 stays set. The label is expected to go all
    // the same: it does not return to "Loading ..." while the bit is merely kept.
    reportStatusWord (0x21);
    EXPECT_EQ (t.XgetStatusFlags(), 0x21u);
    EXPECT_FALSE (t.XisShown (t.XgetLoadingLabel()));
}

TEST_F (XNVDeviceTile, condition_bit_1_shows_the_progress_bar_with_the_progress_text)
{
    auto& t = plainTile();
    proxy->XupdateLocalProgress (false, "Uploading design", 0.25);
    // The step is reported at the proxy and not at the tile, so the message loop gets a short run
    // before the tile is read. The same goes for the other progress steps.
    morixtest::runMessageLoopFor (20);
    ASSERT_TRUE (t.XisShown (t.XgetProgressBar()));
    EXPECT_DOUBLE_EQ (t.XgetProgressValue(), 0.25);

    // A later step with the same word moves the bar.
    proxy->XupdateLocalProgress (false, "Verifying", 0.75);
    morixtest::runMessageLoopFor (20);
    EXPECT_DOUBLE_EQ (t.XgetProgressValue(), 0.75);
    // In a tile 250 wide the bar runs from 37 to 247 and so ends 3 before the right edge.
    EXPECT_EQ (t.XgetProgressBar()->getBounds(), juce::Rectangle<int> (37, 2, 210, 15));

    proxy->XupdateLocalProgress (true, {}, 0.0);   // the last step clears the message
    morixtest::runMessageLoopFor (20);
    EXPECT_FALSE (t.XisShown (t.XgetProgressBar()));
}

namespace nvtilerepaints
{
    // Keeps what the framework asks the component to paint again.
    struct RepaintRecorder : juce::CachedComponentImage
    {
        // Left empty because only the repaint requests are of interest. While the recorder is
        // installed, a parent painting the tile would get nothing from it.
        void paint (juce::Graphics&) override {}
        // JUCE calls this for a repaint of the whole component and invalidate for a part of it; a
        // child's repaint reaches its parent as a part. Returning true lets the request go on up
        // to the parent or the window, as it would without a recorder.
        bool invalidateAll() override
        {
            whole = true;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.add (area);
            return true;
        }
        void releaseResources() override {}
        void clear()
        {
            whole = false;
            areas.clear();
        }
        bool whole = false;
        juce::RectangleList<int> areas;
    };
}

// A progress step comes often, so it must not cost a painting of the whole tile. The recorder
// tells the two cases apart: a step within the same condition word arrives as an area, a changed
// word as a repaint of the whole.
TEST_F (XNVDeviceTile, a_progress_step_repaints_only_the_progress_bar_and_a_new_condition_word_the_whole_tile)
{
    auto& t = plainTile();
    proxy->XupdateLocalProgress (false, "Uploading design", 0.25);
    morixtest::runMessageLoopFor (20);
    ASSERT_TRUE (t.XisShown (t.XgetProgressBar()));
    auto* recorder = new nvtilerepaints::RepaintRecorder;
    t.setCachedComponentImage (recorder);   // the tile owns it

    // Installing a cached image makes JUCE repaint the whole component, so the flag is already set
    // here and would spoil the check after the next step.
    recorder->clear();
    proxy->XupdateLocalProgress (false, "Verifying", 0.75);
    morixtest::runMessageLoopFor (20);
    EXPECT_FALSE (recorder->whole);
    // Without this check the next one would prove little, since a step that repainted nothing
    // would also leave no area outside the bar.
    ASSERT_FALSE (recorder->areas.isEmpty());
    EXPECT_TRUE (t.XgetProgressBar()->getBounds().contains (recorder->areas.getBounds()));

    recorder->clear();
    proxy->XupdateLocalProgress (true, {}, 0.0);   // the last step clears the progress bit
    morixtest::runMessageLoopFor (20);
    EXPECT_TRUE (recorder->whole);
    // Deletes the recorder, since the tile owns it; the pointer must not be used after this.
    t.setCachedComponentImage (nullptr);
}

TEST_F (XNVDeviceTile, layout_at_250_by_200)
{
    auto& t = plainTile();
    t.XupdateConditionFlags (0);
    // One word that fills the tile: busy, muted, sample rate error, upgrade failed, one amplifier
    // warning (0x4000) and one amplifier error (0x40000). The connection state then adds the label
    // on the left of the state line.
    t.XupdateStatusFlags (0x1 | 0x4 | 0x1000 | 0x2000 | 0x4000 | 0x40000);
    t.XphysicalDeviceStatusChanged (device.get(), 3);

    const int d = XgetSharedViewImage ("DanteIcon_png")->width;
    const int m = XgetSharedViewImage ("MuteIcon_png")->height;
    ASSERT_GT (d, 0);
    ASSERT_GT (m, 0);
    // The state line: the sample-rate label ends at 250 - d - 4, the
    // connection label starts at 6; each at least 96 and 61 wide, wider
    // for a longer text.
    const auto sampleRate = t.XgetSampleRateLabel()->getBounds();
    EXPECT_EQ (sampleRate.getRight(), 250 - d - 4);
    EXPECT_EQ (sampleRate.getY(), 19);
    EXPECT_EQ (sampleRate.getHeight(), 13);
    EXPECT_GE (sampleRate.getWidth(), 96);
    const auto connection = t.XgetConnectionLabel()->getBounds();
    EXPECT_EQ (connection.getPosition(), juce::Point<int> (6, 19));
    EXPECT_EQ (connection.getHeight(), 13);
    EXPECT_GE (connection.getWidth(), 61);
    EXPECT_FALSE (connection.intersects (sampleRate));
    // The middle of a tile of 250 by 200.
    EXPECT_EQ (t.XgetBusyIcon()->getBounds().getCentre(), juce::Point<int> (125, 100));
    // Identify ends 10 before the right edge, as wide as its text needs (at least 40).
    const auto identify = t.XgetIdentifyButton().getBounds();
    EXPECT_EQ (identify.getRight(), 240);
    EXPECT_EQ (identify.getY(), 170);
    EXPECT_EQ (identify.getHeight(), 20);
    EXPECT_GE (identify.getWidth(), 40);

    // The icon row: muted, upgrade failed, amplifier warning, amplifier error.
    int x = 8;
    // The icons stand edge to edge from x = 8, each starting where the one before it ends. They
    // share one top, worked out from the height of the muted icon: with an icon 24 high it would
    // be 200 - 24 - 7 = 169.
    for (juce::Component* icon : { (juce::Component*) t.XgetMutedIcon(), (juce::Component*) t.XgetUpgradeFailedIcon(),
                                   (juce::Component*) t.XgetAmpWarningIcon(), (juce::Component*) t.XgetAmpErrorIcon() })
    {
        EXPECT_EQ (icon->getPosition(), juce::Point<int> (x, 200 - m - 7));
        x += icon->getWidth();
    }

    // Both labels cover the whole tile, which is why they are see-through and let clicks pass.
    t.XupdateStatusFlags (0x2 | 0x800);
    EXPECT_EQ (t.XgetFlashingLabel()->getBounds(), t.getLocalBounds());
    EXPECT_EQ (t.XgetRecoveryLabel()->getBounds(), t.getLocalBounds());
}

// At the size the network view gives a new tile, with every state label,
// icon and button shown that can be at once, nothing lies over the four
// identity rows, and the rows end inside the tile.
namespace
{
    // Puts the tile at the network view's size, raises a crowded set of indicators and checks that
    // no visible child touches the rows. The caller hands in the painting because that belongs to
    // the fixture. An ASSERT here leaves only this function and not the calling test.
    void expectRowsUncovered (XNVDeviceGUIComponent& t, const std::function<void()>& paint)
    {
        struct Case
        {
            const char* name;
            juce::uint32 statusWord;
            int connectionState;   // 2 "TCP Error" or "IP Issue", 3 "No Data"
        };
        // Two cases because the sample rate label and the loading label both take the right end of
        // the state line. The first word also raises the four icons of the bottom row: 0x4,
        // 0x2000, 0x4000 and 0x40000.
        const std::vector<Case> cases {
            { "sample rate, four icons, no data", 0x4 | 0x1000 | 0x2000 | 0x4000 | 0x40000, 3 },
            { "loading, muted, tcp error", 0x20 | 0x4, 2 },
        };
        t.XsetComponentSizeAndPosition (20, 35, XNetworkViewDisplay::XTILE_WIDTH, XNetworkViewDisplay::XgetTileHeight());
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            t.XupdateConditionFlags (0);
            // The word goes through zero so that nothing of the case before is still shown when
            // the new word is set.
            t.XupdateStatusFlags (0);
            t.XupdateStatusFlags (c.statusWord);
            t.XphysicalDeviceStatusChanged (t.XgetPhysicalDevice(), c.connectionState);
            // Laid out once more after the last label came on, so that the bounds checked are
            // those of the complete set of children.
            t.resized();
            paint();

            const auto rows = t.XgetIdentityRowsArea();
            ASSERT_FALSE (rows.isEmpty());
            // The rows have to lie between the name bar and a margin of 2 at the bottom edge;
            // overlap with children is checked separately below.
            EXPECT_LE (rows.getBottom(), t.getHeight() - 2);
            EXPECT_GE (rows.getY(), XGUINamedComponent::XNAME_BAR_SIZE);
            int shown = 0;
            for (auto* child : t.getChildren())
            {
                if (! child->isVisible())
                    continue;
                ++shown;
                EXPECT_FALSE (child->getBounds().intersects (rows))
                    << child->getBounds().toString() << " over the rows " << rows.toString();
            }
            // Identify, the connection label and at least one icon or label more.
            EXPECT_GE (shown, 3);
        }
    }
}

TEST_F (XNVDeviceTile, at_the_network_views_size_nothing_shown_covers_the_identity_rows_of_a_plain_tile)
{
    auto& t = plainTile();
    expectRowsUncovered (t, [this] { paintTile(); });
}

TEST_F (XNVDeviceTile, at_the_network_views_size_nothing_shown_covers_the_identity_rows_of_a_processor_tile)
{
    // A processor tile has an open-panel button beside Identify, so its bottom strip holds more
    // than that of a plain tile.
    makeDevice<XDorvanDSPPhysicalDevice, morixtest::fakes::FakeDorvanDSPDeviceProxy> (dorvanRecord());
    auto& t = makeTile();
    expectRowsUncovered (t, [this] { paintTile(); });
}

// --- texts that fit --------------------------------------------------------------------------------

// At the network view's tile size, in every language of the text table, each
// caption of the identity rows and the text of each button of the bottom
// strip fit, measured in the tile's own fonts, in the space the tile gives
// them: the rows' font in the caption column, the look's button font within
// the indents the look draws the text between. Only a value may be cut.
namespace
{
    // The width the look leaves a button's text (its drawButtonText indents).
    int buttonTextSpace (juce::TextButton& button)
    {
        // Follows the sums of JUCE's own button drawing, so it has to change if the look draws its
        // text in another way. For a button 60 by 20 with a font 12 high: the corner is 20 / 2 =
        // 10, the indent the smaller of 7 (12 * 0.6 rounded) and 2 + 10 / 2 = 7, and the text gets
        // 60 - 14 = 46.
        const auto font = button.getLookAndFeel().getTextButtonFont (button, button.getHeight());
        const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
        const int indent = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 2 + cornerSize / 2);
        return button.getWidth() - 2 * indent;
    }

    float buttonTextWidth (juce::TextButton& button)
    {
        return button.getLookAndFeel().getTextButtonFont (button, button.getHeight()).getStringWidthFloat (button.getButtonText());
    }

    // The chosen language holds for the whole program. Putting it back in a destructor also covers
    // the case that a failed ASSERT leaves the test early; otherwise later tests would compare
    // against texts in another language. Language 0 is English.
    struct LanguageRestorer
    {
        ~LanguageRestorer() { XsetUITextLanguage (0); }
    };

    // A label draws its text inside its border, so the border's left and right widths are taken
    // off before a text is measured against it.
    int labelTextSpace (const juce::Label& label) { return label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth(); }

    // Each text of the state line fits, in its label's font, in the label
    // shown alone; shown together, the connection label and a right one
    // stay apart within the line.
    void expectStateLabelsFit (XNVDeviceGUIComponent& t)
    {
        // The state line ends 4 before the space kept for the Dante icon, whether or not that icon
        // is shown.
        const int lineRight = t.getWidth() - XgetSharedViewImage ("DanteIcon_png")->width - 4;
        const auto fits = [&] (juce::Label& label) {
            SCOPED_TRACE (label.getText());
            EXPECT_LE (label.getFont().getStringWidthFloat (label.getText()), (float) labelTextSpace (label));
            EXPECT_GE (label.getX(), 6);
            EXPECT_LE (label.getRight(), lineRight);
        };
        t.XupdateConditionFlags (0);
        t.XupdateStatusFlags (0);
        t.XphysicalDeviceStatusChanged (t.XgetPhysicalDevice(), 3);
        // State 3 only serves to bring the label up. The texts are then put in by hand, which
        // reaches all three without arranging the computer's addresses for each; resized gives the
        // label the width its new text needs.
        for (int id : { 782, 784, 785 })
        {
            t.XgetConnectionLabel()->setText (XgetUIText (id), juce::dontSendNotification);
            t.resized();
            fits (*t.XgetConnectionLabel());
        }
        // State 1 takes the connection label off, so each right label is first measured with the
        // line to itself.
        t.XphysicalDeviceStatusChanged (t.XgetPhysicalDevice(), 1);
        // The sample rate error, "Loading ..." and the load error. The last two share the loading
        // label, one raised by the status word and the other by the condition word.
        const struct
        {
            juce::uint32 status, condition;
        } rightLabels[] = { { 0x1000, 0 }, { 0x20, 0 }, { 0, 0x40 } };
        for (const auto& r : rightLabels)
        {
            t.XupdateConditionFlags (r.condition);
            // For the last entry the status word is already 0, so this changes nothing and the
            // load error stays up. A real change of the status word would take it off, which is
            // why the condition word is not left to the end of the previous pass.
            t.XupdateStatusFlags (r.status);
            auto* label = r.status == 0x1000 ? t.XgetSampleRateLabel() : t.XgetLoadingLabel();
            ASSERT_TRUE (t.XisShown (label));
            fits (*label);
            t.XphysicalDeviceStatusChanged (t.XgetPhysicalDevice(), 3);
            ASSERT_TRUE (t.XisShown (t.XgetConnectionLabel()));
            // At least 2 must stay free between the two labels, even with both grown to fit their
            // texts.
            EXPECT_LE (t.XgetConnectionLabel()->getRight() + 2, label->getX()) << label->getText();
            EXPECT_LE (label->getRight(), lineRight);
            t.XphysicalDeviceStatusChanged (t.XgetPhysicalDevice(), 1);
            // Both words return to zero so that the next entry starts from a bare line; the third
            // depends on it.
            t.XupdateStatusFlags (0);
            t.XupdateConditionFlags (0);
        }
    }
}

TEST_F (XNVDeviceTile, every_caption_and_button_text_fits_in_every_language_at_the_network_views_size)
{
    LanguageRestorer restore;
    const int captionIds[] = { 21, 22, 23, 381 };
    for (int language = 0; language < XNUM_LANGUAGES; ++language)
    {
        SCOPED_TRACE (XgetLanguageNames()[language]);
        XsetUITextLanguage (language);
        for (const bool processor : { false, true })
        {
            SCOPED_TRACE (processor ? "processor tile" : "plain tile");
            // Taken down from the top: the tile is registered as a listener of the device, and the
            // device works over the proxy. Each pass makes all three anew, so no widths measured
            // in another language carry over.
            tile.reset();
            device.reset();
            proxy.reset();
            if (processor)
                makeDevice<XDorvanDSPPhysicalDevice, morixtest::fakes::FakeDorvanDSPDeviceProxy> (dorvanRecord());
            // plainTile makes its own device, so only the processor case has made one beforehand.
            auto& t = processor ? makeTile() : plainTile();
            // A muted processor shows an icon in the strip beside its buttons.
            t.XupdateStatusFlags (processor ? 0x4u : 0u);
            t.XsetComponentSizeAndPosition (20, 35, XNetworkViewDisplay::XTILE_WIDTH, XNetworkViewDisplay::XgetTileHeight());
            t.resized();
            paintTile();

            const auto font = XNVDeviceGUIComponent::XgetIdentityFont();
            for (int row = 0; row < XNVDeviceGUIComponent::XIDENTITY_ROWS; ++row)
            {
                const auto& caption = XgetUIText (captionIds[row]);
                const auto area = t.XgetCaptionArea (row);
                EXPECT_LE (font.getStringWidthFloat (caption), (float) area.getWidth()) << caption;
                EXPECT_GE (area.getX(), 3);
                // The caption column may not run into the values. Values get no such check on
                // their width because they may be cut.
                EXPECT_LE (area.getRight(), t.XgetValueArea (row).getX()) << caption;
                // A value is cut inside the body, not under the border.
                EXPECT_EQ (t.XgetValueArea (row).getRight(), t.getWidth() - 3);
            }

            if (! processor)
                expectStateLabelsFit (t);

            // Identify goes first in the list, so index 0 is Identify whatever the order of the
            // children. The others are found by type, since the open-panel button is not reachable
            // through the common tile class.
            std::vector<juce::TextButton*> buttons { &t.XgetIdentifyButton() };
            for (auto* child : t.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button != buttons[0])
                    buttons.push_back (button);
            EXPECT_EQ (buttons.size(), processor ? 2u : 1u);
            // Identify always fits.
            EXPECT_LE (buttonTextWidth (*buttons[0]), (float) buttonTextSpace (*buttons[0])) << buttons[0]->getButtonText();
            EXPECT_LE (buttons[0]->getRight(), t.getWidth());
            if (processor)
            {
                auto& open = *buttons[1];
                SCOPED_TRACE (open.getButtonText());
                // Side by side: neither button lies over the other nor over the icon row.
                EXPECT_FALSE (buttons[0]->getBounds().intersects (open.getBounds()));
                EXPECT_FALSE (open.getBounds().intersects (t.XgetMutedIcon()->getBounds()));
                // The open-panel text fits; where the strip is too short for
                // it (French, Spanish), the button takes the whole room
                // between the icon row and Identify.
                if (buttonTextWidth (open) > (float) buttonTextSpace (open))
                {
                    EXPECT_EQ (open.getX(), t.XgetMutedIcon()->getRight() + 4);
                    EXPECT_EQ (open.getRight(), buttons[0]->getX() - 4);
                }
            }
        }
    }
}

// The caption column is measured again when the captions change: a tile
// painted in the language of the narrowest captions and then in English (the
// widest here) widens its column, and narrows it again after.
TEST_F (XNVDeviceTile, the_caption_column_follows_a_change_of_language_on_the_same_tile)
{
    // Declared before the languages are tried, so that English is back however the test ends.
    LanguageRestorer restore;
    const auto font = XNVDeviceGUIComponent::XgetIdentityFont();
    const auto widestCaption = [&] {
        float widest = 0.0f;
        for (int id : { 21, 22, 23, 381 })
            widest = juce::jmax (widest, font.getStringWidthFloat (XgetUIText (id)));
        return widest;
    };
    // The narrowest language is searched for instead of named, so a new or reworded translation
    // does not break the test.
    int narrowest = 0;
    float narrowestWidth = 1.0e9f, englishWidth = 0.0f;
    for (int language = 0; language < XNUM_LANGUAGES; ++language)
    {
        XsetUITextLanguage (language);
        const float width = widestCaption();
        if (language == 0)
            englishWidth = width;
        if (width < narrowestWidth)
        {
            narrowestWidth = width;
            narrowest = language;
        }
    }
    // The column has a least width. If the English captions fitted in it, the column would never
    // have to grow and the test would show nothing.
    ASSERT_GT (englishWidth, (float) XNVDeviceGUIComponent::XCAPTION_MIN_WIDTH) << "no caption needs a wider column";
    // Compared as whole pixels, as the column is: widths of 61.2 and 61.8 both need 62, so a
    // change between them could not be seen.
    ASSERT_LT (std::ceil (narrowestWidth), std::ceil (englishWidth));

    XsetUITextLanguage (narrowest);
    auto& t = plainTile();
    t.XsetComponentSizeAndPosition (20, 35, XNetworkViewDisplay::XTILE_WIDTH, XNetworkViewDisplay::XgetTileHeight());
    paintTile();
    const int narrowColumn = t.XgetCaptionArea (0).getWidth();
    EXPECT_GE ((float) narrowColumn, narrowestWidth);

    XsetUITextLanguage (0);
    // Nothing but a painting lies between the change of language and the reading of the column, so
    // the tile has to notice the new captions by itself.
    paintTile();
    EXPECT_GE ((float) t.XgetCaptionArea (0).getWidth(), englishWidth);
    EXPECT_EQ (t.XgetValueArea (0).getX(), t.XgetCaptionArea (0).getRight() + 5);

    XsetUITextLanguage (narrowest);
    paintTile();
    // Equal, not just narrower: the column is measured afresh and does not keep the widest width
    // it ever had.
    EXPECT_EQ (t.XgetCaptionArea (0).getWidth(), narrowColumn);
}

// --- connection state -------------------------------------------------------------------------------

TEST_F (XNVDeviceTile, connection_state_against_the_computers_addresses)
{
    auto& t = plainTile();
    struct Row
    {
        const char* local;
        int state;
        juce::String text, tooltip;
    };
    // The first two rows have the same state and differ only in the computer's address. The third
    // has an address that fits the device's network, so its text comes from the state alone.
    const std::vector<Row> rows {
        { "10.0.2.9", 2, "TCP Error", XgetDeviceMessageText (174) },
        { "192.168.1.2", 2, "IP Issue", XgetDeviceMessageText (176) },
        { "10.0.2.9", 3, "No Data", XgetDeviceMessageText (175) },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.local) + " " + std::to_string (row.state));
        const juce::String local = row.local;
        // The address is captured by value because the function stays installed after this pass of
        // the loop has ended; a reference would then point at a string that is gone.
        XUtility::XsetLocalAddressSource ([local] { return juce::Array<juce::IPAddress> { juce::IPAddress (local) }; });
        // State 1 in between makes each row a real change of state. Without it the second row
        // would report state 2 on top of state 2.
        setState (1);
        EXPECT_FALSE (t.XisShown (t.XgetConnectionLabel()));
        setState (row.state);
        ASSERT_TRUE (t.XisShown (t.XgetConnectionLabel()));
        EXPECT_EQ (t.XgetConnectionLabel()->getText(), row.text);
        EXPECT_EQ (t.XgetConnectionLabel()->getTooltip(), row.tooltip);
        EXPECT_EQ (t.XgetConnectionLabel()->getFont().getHeight(), 15.0f);
        if (row.state == 2)
        {
            EXPECT_EQ (t.XgetConnectionLabel()->findColour (juce::Label::backgroundColourId), juce::Colour (0xffff0000));
            EXPECT_EQ (t.XgetConnectionLabel()->findColour (juce::Label::textColourId), juce::Colours::white);
        }
    }
    setState (0);
    EXPECT_FALSE (t.XisShown (t.XgetConnectionLabel()));
}

TEST_F (XNVDeviceTile, a_tile_made_after_the_device_reported_its_state_shows_it)
{
    // The network view makes a device's tile when the device is added; the
    // device may have found no design, or lost its connection, before that.
    XUtility::XsetLocalAddressSource ([] { return juce::Array<juce::IPAddress> { juce::IPAddress ("10.0.2.9") }; });
    const struct
    {
        int state;
        juce::String text;   // empty: no label shown
    } rows[] = { { 3, "No Data" }, { 2, "TCP Error" }, { 1, {} }, { 0, {} } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.state);
        tile.reset();
        device.reset();
        proxy.reset();
        plainDevice();
        // Reported before makeTile, so no listener is there to hear it. The new tile has to ask
        // the device for its present state instead of waiting for the next change.
        setState (row.state);
        auto& t = makeTile();
        if (row.text.isEmpty())
        {
            EXPECT_FALSE (t.XisShown (t.XgetConnectionLabel()));
            continue;
        }
        ASSERT_TRUE (t.XisShown (t.XgetConnectionLabel()));
        EXPECT_EQ (t.XgetConnectionLabel()->getText(), row.text);
        // and it follows the device from there
        setState (1);
        EXPECT_FALSE (t.XisShown (t.XgetConnectionLabel()));
        setState (row.state);
        EXPECT_TRUE (t.XisShown (t.XgetConnectionLabel()));
    }
}

// --- identity and paint ---------------------------------------------------------------------------

TEST_F (XNVDeviceTile, identity_rows_and_the_body_colour)
{
    auto& t = plainTile();
    // The ids are tied to their English captions here; the language tests use the same four ids
    // without looking at what they say.
    EXPECT_EQ (XgetUIText (21), "Mac Addr. :");
    EXPECT_EQ (XgetUIText (22), "IP Addr. :");
    EXPECT_EQ (XgetUIText (23), "Model :");
    EXPECT_EQ (XgetUIText (381), "Version :");
    EXPECT_EQ (t.XgetIdentityTexts(), juce::StringArray ("00-1A-2B-3C-4D-5E", "10.0.1.5 (FIXED IP)", "PA-4", "1.2"));
    // The record is changed behind the tile's back and the texts read at once, so they must be put
    // together from the record on each call.
    record()->XsetDHCP (true);
    EXPECT_EQ (t.XgetIdentityTexts()[1], "10.0.1.5 (DHCP)");

    // Offline grey, online green, in the body below the rows.
    auto image = paintTile();
    EXPECT_EQ (at (image, 5, 190), 0xff808080u);
    setOnline (true);
    image = paintTile();
    EXPECT_EQ (at (image, 5, 190), 0xff008000u);
}

TEST_F (XNVDeviceTile, a_repaint_draws_the_identity_rows_and_the_name_as_they_are_now)
{
    auto& t = plainTile();
    const auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return false;
        return true;
    };
    const auto fixedIP = paintTile();
    // The rows' area splits the picture for the checks below: a new address may change only what
    // is inside it, a new name only the bar above it.
    const auto rows = t.XgetIdentityRowsArea();
    record()->XsetDHCP (true);
    const auto dhcp = paintTile();
    EXPECT_FALSE (same (dhcp.getClippedImage (rows), fixedIP.getClippedImage (rows)));
    record()->XsetDHCP (false);
    // Putting the value back has to give the very same picture, so a painting depends on the
    // present values and not on those shown in between.
    EXPECT_TRUE (same (paintTile(), fixedIP));

    const auto nameBar = juce::Rectangle<int> (0, 0, t.getWidth(), rows.getY());
    device->XsetName ("Balcony left");
    const auto renamed = paintTile();
    EXPECT_FALSE (same (renamed.getClippedImage (nameBar), fixedIP.getClippedImage (nameBar)));
    EXPECT_TRUE (same (renamed.getClippedImage (rows), fixedIP.getClippedImage (rows)));
}

// The tile keeps its texts and its buttons painted: after a change of any
// value it shows it paints what a tile made anew for the device paints, and
// not what it painted before.
namespace nvtilepainting
{
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Checked first because the loops below take their limits from the first image and would
        // read outside a smaller second one.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return false;
        return true;
    }

    // The largest difference of one channel between two images of one size.
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        // Both images must have the same size; it is not checked here. For 0xff008000 against
        // 0xff018200 the red differs by 1 and the green by 2, so the result is 2. The channels are
        // widened to int before they are subtracted, so a negative difference does not wrap.
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
                largest = juce::jmax (largest, std::abs (p.getAlpha() - q.getAlpha()));
            }
        return largest;
    }

    // A green parent holding a text button, as a tile holds its Identify button.
    struct ButtonHolder : juce::Component
    {
        // JUCE uses a component's cached image only when its parent paints it as a child. The
        // button under test therefore needs a holder, and the holder is what gets painted.
        ButtonHolder()
        {
            button.setBounds (10, 8, 120, 24);
            addAndMakeVisible (button);
            setSize (150, 40);
        }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff008000)); }
        juce::TextButton button { "Identify" };
    };

    // Paints the component with its children into a clear image, with the scale applied as a
    // transform. Sizes are rounded up: 150 by 40 at 1.5 gives 225 by 60. Alpha set on the
    // component itself is ignored.
    juce::Image paintedWhole (juce::Component& c, float scale = 1.0f)
    {
        juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) c.getWidth() * scale),
                           (int) std::ceil ((float) c.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        c.paintEntireComponent (g, true);
        return image;
    }

    // The component owns the cache from here on. The returned reference is good only as long as
    // the component lives and keeps this cache.
    XUnscaledPaintCache& keptPainted (juce::Component& c)
    {
        auto* cache = new XUnscaledPaintCache (c);
        c.setCachedComponentImage (cache);
        return *cache;
    }

    // The button is painted into its image and the image blended over the
    // parent, where painting it directly blends each of its layers over the
    // parent in turn: at the edges where two layers overlap the two orders
    // round a step or two apart.
    constexpr int kRounding = 2;
}

TEST_F (XNVDeviceTile, a_change_of_any_value_shown_is_painted_as_a_new_tile_paints_it)
{
    using namespace nvtilepainting;
    plainTile();
    // The changes build on each other over the one device: "offline" shows a difference only
    // because "online" came before it, and the emptied model only because a name was there.
    const struct
    {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        { "MAC address", [this] {
             const juce::uint8 mac[] = { 0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5f };
             record()->XsetMACAddress (mac);
         } },
        { "IP address", [this] {
             const juce::uint8 ip[] = { 10, 0, 1, 6 };
             record()->XsetIPAddress (ip);
         } },
        { "addressing mode", [this] { record()->XsetDHCP (true); } },
        { "model", [this] { record()->XsetModelName ("PA-8"); } },
        { "version", [this] { record()->XsetVersion ("1.3"); } },
        { "model emptied", [this] { record()->XsetModelName ({}); } },
        { "name", [this] { device->XsetName ("Balcony left"); } },
        { "online", [this] { setOnline (true); } },
        { "offline", [this] { setOnline (false); } },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        const auto before = snapshot();
        c.change();
        const auto after = snapshot();
        EXPECT_FALSE (samePixels (after, before));
        // The new tile takes the place of the one that was changed and has nothing kept from
        // before. It is also the tile the next change is made on.
        makeTile();
        EXPECT_TRUE (samePixels (after, snapshot()));
    }
}

TEST_F (XNVDeviceTile, a_change_of_a_buttons_look_is_painted_as_a_new_tile_paints_it)
{
    using namespace nvtilepainting;
    makeDevice<XHalvorinDSPPhysicalDevice, morixtest::fakes::FakeHalvorinDSPDeviceProxy> (halvorinRecord());
    const struct
    {
        const char* what;
        std::function<void (XNVDeviceGUIComponent&)> change;
    } changes[] = {
        { "open panel enabled", [] (XNVDeviceGUIComponent& t) {
             dynamic_cast<XNVHalvorinDSPDeviceGUIComponent&> (t).XgetOpenPanelButton().setEnabled (true);
         } },
        { "open panel under the mouse", [] (XNVDeviceGUIComponent& t) {
             dynamic_cast<XNVHalvorinDSPDeviceGUIComponent&> (t).XgetOpenPanelButton().setState (juce::Button::buttonOver);
         } },
        { "identify under the mouse", [] (XNVDeviceGUIComponent& t) { t.XgetIdentifyButton().setState (juce::Button::buttonOver); } },
        { "identify pressed", [] (XNVDeviceGUIComponent& t) { t.XgetIdentifyButton().setState (juce::Button::buttonDown); } },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        // A new tile for each change, so that none is hidden by what an earlier one left on the
        // buttons.
        auto& t = makeTile();
        const auto before = snapshot();
        c.change (t);
        const auto after = snapshot();
        EXPECT_FALSE (samePixels (after, before));
        // The same change goes to a tile that has not been painted yet, so its first painting
        // already shows the new look and can serve as the measure.
        c.change (makeTile());
        EXPECT_TRUE (samePixels (after, snapshot()));
    }
}

// --- a child's painting kept as an image (the tile's buttons) -------------------------------------

TEST (XUnscaledPaintCache, a_component_that_does_not_change_is_painted_once_and_looks_as_painted_directly)
{
    using namespace nvtilepainting;
    ButtonHolder cached, plain;
    auto& cache = keptPainted (cached.button);
    const auto first = paintedWhole (cached);
    // No tolerance here, unlike against the plain button: the same kept image is blended over the
    // same background each time.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (largestDifference (paintedWhole (cached), first), 0);
    EXPECT_EQ (cache.XgetNumPaints(), 1);
    EXPECT_LE (largestDifference (first, paintedWhole (plain)), kRounding);

    // The parent repainting does not paint the child again.
    cached.repaint();
    paintedWhole (cached);
    EXPECT_EQ (cache.XgetNumPaints(), 1);
}

TEST (XUnscaledPaintCache, every_change_of_the_look_paints_it_again_as_painted_directly)
{
    using namespace nvtilepainting;
    // Made outside the loop because the buttons only point to it; it has to outlive them.
    juce::LookAndFeel_V2 otherLook;
    const struct
    {
        const char* what;
        std::function<void (juce::TextButton&)> change;
    } changes[] = {
        { "text", [] (juce::TextButton& b) { b.setButtonText ("Identify now"); } },
        { "disabled", [] (juce::TextButton& b) { b.setEnabled (false); } },
        { "toggled on", [] (juce::TextButton& b) { b.setToggleState (true, juce::dontSendNotification); } },
        { "colour", [] (juce::TextButton& b) { b.setColour (juce::TextButton::buttonColourId, juce::Colours::red); } },
        { "under the mouse", [] (juce::TextButton& b) { b.setState (juce::Button::buttonOver); } },
        { "pressed", [] (juce::TextButton& b) { b.setState (juce::Button::buttonDown); } },
        { "resized", [] (juce::TextButton& b) { b.setSize (80, 20); } },
        { "look and feel", [&otherLook] (juce::TextButton& b) { b.setLookAndFeel (&otherLook); } },
        { "text changed while hidden, then shown", [] (juce::TextButton& b) {
             // JUCE drops the repaint requests of a hidden component, so the new text alone cannot
             // tell the cache that its image is old. Hiding and showing the button has to do it.
             b.setVisible (false);
             b.setButtonText ("Wink");
             b.setVisible (true);
         } },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        ButtonHolder cached, plain;
        auto& cache = keptPainted (cached.button);
        const auto before = paintedWhole (cached);
        c.change (cached.button);
        c.change (plain.button);
        const auto after = paintedWhole (cached);
        // The change has to exceed the rounding tolerance. Otherwise the next check would also
        // pass with the old image still in use.
        EXPECT_GT (largestDifference (after, before), kRounding) << "the change shows";
        EXPECT_LE (largestDifference (after, paintedWhole (plain)), kRounding);
        // One painting before the change and one after it. A change that asks for several repaints
        // still costs a single one, since the image is made only when it is next needed.
        EXPECT_EQ (cache.XgetNumPaints(), 2);
        cached.button.setLookAndFeel (nullptr);
        plain.button.setLookAndFeel (nullptr);
    }
}

TEST (XUnscaledPaintCache, a_repaint_of_any_part_paints_the_whole_component_again)
{
    using namespace nvtilepainting;
    // Setting the colour tells nobody; only the call of repaint can make the cache drop its image.
    struct Swatch : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (colour); }
        juce::Colour colour { juce::Colours::red };
    };
    juce::Component parent;
    parent.setSize (40, 40);
    Swatch swatch;
    swatch.setBounds (10, 10, 20, 20);
    parent.addAndMakeVisible (swatch);
    auto& cache = keptPainted (swatch);
    EXPECT_EQ (paintedWhole (parent).getPixelAt (25, 25), juce::Colours::red);

    swatch.colour = juce::Colours::blue;
    // The area covers (10, 10) to (14, 14) in the parent. The point (25, 25) lies outside it and
    // would still be red if only the asked part of the image were painted again.
    swatch.repaint (0, 0, 4, 4);
    const auto after = paintedWhole (parent);
    EXPECT_EQ (after.getPixelAt (11, 11), juce::Colours::blue);
    EXPECT_EQ (after.getPixelAt (25, 25), juce::Colours::blue);
    EXPECT_EQ (cache.XgetNumPaints(), 2);
}

TEST (XUnscaledPaintCache, a_scaled_context_paints_the_component_directly)
{
    using namespace nvtilepainting;
    ButtonHolder cached, plain;
    auto& cache = keptPainted (cached.button);
    // Exactly equal, without the rounding tolerance, because at this scale both buttons are
    // painted straight onto the parent. The count of zero shows that no image was made.
    EXPECT_EQ (largestDifference (paintedWhole (cached, 1.5f), paintedWhole (plain, 1.5f)), 0);
    EXPECT_EQ (cache.XgetNumPaints(), 0);

    // Back at one pixel per unit the image is made.
    paintedWhole (cached);
    EXPECT_EQ (cache.XgetNumPaints(), 1);
}

TEST_F (XNVDeviceTile, a_remote_device_adds_remote_to_its_address_and_no_proxy_shows_a_new_records_address)
{
    makeDevice<XDorvanDSPPhysicalDevice, morixtest::fakes::FakeDorvanDSPDeviceProxy> (dorvanRecord());
    auto& t = makeTile();
    proxy->XsetRemoteDevice (true);
    EXPECT_TRUE (t.XgetIdentityTexts()[1].endsWith (" (DHCP) (Remote)"));

    // The tile has to go before the device is replaced, as it is still registered there as a
    // listener.
    tile.reset();
    // Without a proxy there is no record to read, so the rows show the values of an empty one: no
    // MAC address, model or version, an address of zeros marked as DHCP, and the id 0.
    device = std::make_unique<XPhysicalDevice> (nullptr);
    device->XobjectInitialize();
    auto& bare = makeTile (410000);
    EXPECT_EQ (bare.XgetIdentityTexts(), juce::StringArray ("", "0.0.0.0 (DHCP)", "", ""));
    EXPECT_EQ (bare.XgetDeviceID(), 0u);
}

TEST_F (XNVDeviceTile, screenshots_of_an_online_tile_and_of_a_tcp_error)
{
    auto& t = plainTile();
    // The computer is on the device's network, so state 2 below gives "TCP Error" and not "IP
    // Issue".
    XUtility::XsetLocalAddressSource ([] { return juce::Array<juce::IPAddress> { juce::IPAddress ("10.0.2.9") }; });
    setOnline (true);
    t.XupdateStatusFlags (0x4);
    auto online = snapshot();
    EXPECT_EQ (at (online, 5, 150), 0xff008000u);
    saveScreenshot (online, "nv_tile_online");

    setState (2);
    auto error = snapshot();
    // The red label at (6, 19, 61, 13): its left edge is red.
    EXPECT_EQ (at (error, 7, 21), 0xffff0000u);
    saveScreenshot (error, "nv_tile_tcp_error");
}

// --- requests ----------------------------------------------------------------------------------

TEST_F (XNVDeviceTile, identify_reaches_the_listeners_last_to_first)
{
    auto& t = plainTile();
    std::vector<std::string> lines;
    RecordingTileListener first (lines, "first"), second (lines, "second");
    t.XaddDeviceListener (&first);
    t.XaddDeviceListener (&second);
    // Added twice on purpose: the listener is counted once and called once.
    t.XaddDeviceListener (&second);
    EXPECT_EQ (t.XgetNumDeviceListeners(), 2);

    EXPECT_EQ (t.XgetIdentifyButton().getButtonText(), "Identify");
    EXPECT_EQ (t.XgetIdentifyButton().getTooltip(), XgetDeviceMessageText (221));
    // triggerClick only posts the click, so the listeners hear of it when the message loop runs.
    t.XgetIdentifyButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    EXPECT_EQ (lines, (std::vector<std::string> { "second identify", "first identify" }));
    EXPECT_EQ (first.device, device.get());
}

TEST_F (XNVDeviceTile, item_15_only_offline_and_the_remove_request)
{
    auto& t = plainTile();
    std::vector<std::string> lines;
    RecordingTileListener first (lines, "first"), second (lines, "second");
    t.XaddDeviceListener (&first);
    t.XaddDeviceListener (&second);

    // Each menu line is the item's id followed by its text.
    EXPECT_EQ (menuLines (menuOf()), (std::vector<std::string> { "15 Remove Device From Reriveri" }));
    t.XperformPopupAction (15);
    EXPECT_EQ (lines, (std::vector<std::string> { "second remove", "first remove" }));

    setOnline (true);
    EXPECT_EQ (menuOf().getNumItems(), 0) << "an online base tile shows no menu";

    // Zero is what a JUCE menu gives when it is closed without a choice, so it must pass without
    // an error, unlike an unknown id.
    t.XperformPopupAction (0);
    EXPECT_TRUE (errors().empty());
}

TEST_F (XNVDeviceTile, a_double_click_on_the_base_tile_logs_action_3_as_invalid)
{
    auto& t = plainTile();
    // The event is built by hand with a click count of 2 and handed straight to the tile, so no
    // real mouse is involved. The double click asks for action 3, which the base tile does not
    // have.
    t.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 100.0f, 100.0f },
                                          juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &t, &t,
                                          juce::Time::getCurrentTime(), { 100.0f, 100.0f }, juce::Time::getCurrentTime(), 2, false));
    EXPECT_EQ (errors(), (std::vector<std::string> { "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=3" }));
    EXPECT_FALSE (canvas.callsOf (19).empty()) << "then the open request of the resizable view";
}

TEST_F (XNVDeviceTile, the_tile_keeps_its_geometry_out_of_the_device_and_leaves_it_when_deleted)
{
    auto& t = plainTile();
    // The device keeps a size of its own as a component. The tile's size must not be written into
    // it.
    const int w = device->XgetComponentWidth();
    t.XsetComponentSizeAndPosition (5, 6, 300, 220);
    EXPECT_EQ (device->XgetComponentWidth(), w);
    EXPECT_TRUE (device->XhasStatusListener (&t));
    // The tile takes itself off the device's list when it is deleted; otherwise the device would
    // go on to call a listener that no longer exists.
    tile.reset();
    EXPECT_EQ (device->XgetNumStatusListeners(), 0);
}

TEST_F (XNVDeviceTile, every_tile_row_is_made_by_the_factory)
{
    const std::vector<std::pair<int, XClassKey>> rows {
        { 410000, XClassKey::XNVDeviceGUIComponent },           { 410001, XClassKey::XNVHalvorinDeviceGUIComponent },
        { 410002, XClassKey::XNVHalvorinDSPDeviceGUIComponent }, { 410003, XClassKey::XNVHalvorinMiniDeviceGUIComponent },
        { 410004, XClassKey::XNVHalvorinTouchDeviceGUIComponent }, { 410005, XClassKey::XNVHalvorinPCDeviceGUIComponent },
        { 410006, XClassKey::XNVHalvorinSMDeviceGUIComponent },  { 410007, XClassKey::XNVDanteDeviceGUIComponent },
        { 410008, XClassKey::XNVDorvanDSPDeviceGUIComponent },  { 410009, XClassKey::XNVDorvanControlDeviceGUIComponent },
        { 410010, XClassKey::XNVKovraDeviceGUIComponent },      { 410011, XClassKey::XNVKelpoDeviceGUIComponent },
        { 410012, XClassKey::XNVDorvanDraskIODeviceGUIComponent }, { 410013, XClassKey::XNVCorvindaleDSPDeviceGUIComponent },
    };
    // One device serves for all the rows, also for tiles of other families, because the id alone
    // decides which class is made.
    makeDevice<XHalvorinPhysicalDevice, FakeHalvorinDeviceProxy> (halvorinRecord());
    for (const auto& [id, key] : rows)
    {
        SCOPED_TRACE (id);
        // Deleted at the end of each pass, so the count of listeners after the loop shows that no
        // tile class leaves itself registered.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, &canvas, static_cast<XBaseObject*> (device.get())));
        ASSERT_NE (made, nullptr);
        EXPECT_TRUE (XObjectFactory::XisOfClass (*made, key));
        EXPECT_TRUE (XObjectFactory::XisViewObject (*made));
        auto* view = dynamic_cast<XNVDeviceGUIComponent*> (made.get());
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->XgetDataModel(), device.get());
    }
    EXPECT_EQ (device->XgetNumStatusListeners(), 0);
}

TEST_F (XNVDeviceTile, a_tile_over_another_model_shows_nothing_and_registers_nowhere)
{
    // A plain view model in place of a device. The tile is still made, but it has no device to
    // listen to, to report or to paint.
    auto m = model (0, 0, 100, 80);
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (410000, &canvas, static_cast<XBaseObject*> (m.get())));
    auto* t = dynamic_cast<XNVDeviceGUIComponent*> (made.get());
    ASSERT_NE (t, nullptr);
    // Sized by hand before the button and the painting are tried.
    t->setSize (100, 80);
    std::vector<std::string> lines;
    RecordingTileListener l (lines, "l");
    t->XaddDeviceListener (&l);
    t->XgetIdentifyButton().triggerClick();
    morixtest::runMessageLoopFor (20);
    EXPECT_TRUE (lines.empty());
    // Cleared to transparent at the start, so a pixel that is still 0 shows that paint put nothing
    // there, not even the body colour.
    juce::Image image (juce::Image::ARGB, 100, 80, true);
    juce::Graphics g (image);
    t->paint (g);
    EXPECT_EQ (image.getPixelAt (50, 70).getARGB(), 0u);
}
