// The preset page: its three file buttons, the heading and the read-only
// speaker names of the outputs, with and without data and name group.
#include "ui/panelviews/XGUIControlTextBoxComponents.h"
#include "ChannelPageSupport.h"
#include "FrontPanelSupport.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "panels/fixed/data/XParameterCtlChName.h"

using namespace frontpanel;
using namespace channelpage;
using morixtest::fakes::FakePanelView;

namespace
{
    // Value passed to makePage and to the page constructor to build the preset page.
    constexpr int PRESET = 14;
    // Group kind under which the outputs' parameter set holds the speaker names; the group used
    // here has index 0.
    constexpr int SPEAKER_CH_NAME = 16;

    class PresetPage : public Fixture
    {
    };

    // Returns the drawing labels' texts in the order objectsOf yields them. The tests rely on that
    // order: the heading comes first, so "Ch 1:" is texts[1].
    std::vector<juce::String> labelTexts (const XProcessorControlPanelOstra& page)
    {
        std::vector<juce::String> texts;
        for (auto* label : objectsOf<XDrawingLabelComponent> (page))
            texts.push_back (label->XgetLabelText());
        return texts;
    }

    // Shared by the pages with and without data, since the three buttons must not depend on it. An
    // ASSERT here ends only this helper, so the calling test goes on after a missing button.
    void expectButtons (const XProcessorControlPanelOstra& page)
    {
        const struct { juce::TextButton* button; const char* text; juce::Rectangle<int> bounds; } rows[] = {
            { page.XgetImportSpeakerButton(), "Import Speaker Parameters", { 50, 50, 180, 30 } },
            { page.XgetImportPresetButton(), "Import Preset", { 50, 90, 180, 30 } },
            { page.XgetSavePresetButton(), "Save Preset", { 50, 130, 180, 30 } },
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.text);
            ASSERT_NE (row.button, nullptr);
            EXPECT_EQ (row.button->getButtonText(), row.text);
            EXPECT_EQ (row.button->getBounds(), row.bounds);
            EXPECT_EQ (row.button->getParentComponent(), &page.XgetContent());
            EXPECT_TRUE (row.button->isVisible());
            EXPECT_EQ (row.button->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff708090u);
            EXPECT_EQ (row.button->findColour (juce::TextButton::textColourOffId).getARGB(), 0xffffffffu);
            EXPECT_EQ (row.button->findColour (juce::TextButton::textColourOnId).getARGB(), 0xffffffffu);
        }
    }
}

TEST_F (PresetPage, EightOutputsGiveEightReadOnlyNameBoxesBoundToTheWritableNames)
{
    auto page = makePage (PRESET);
    expectButtons (*page);
    EXPECT_EQ (page->XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 600, 500));
    EXPECT_TRUE (page->XgetSubscribedControls().empty());

    auto* heading = objectAt<XDrawingLabelComponent> (*page, { 50, 190, 200, 20 });
    ASSERT_NE (heading, nullptr);
    EXPECT_EQ (heading->XgetLabelText(), "Speaker parameter information: ");

    // Set 1 is the outputs. The cast proves that the group has the class whose entries the boxes
    // are to bind; a missing group gives null as well.
    auto* names = dynamic_cast<XParameterCtlChName*> (
        scope.data().XgetParameterSet (1)->XfindParameterGroup (SPEAKER_CH_NAME, 0));
    ASSERT_NE (names, nullptr);
    const auto boxes = objectsOf<XControlCTLTextBoxComponent> (*page);
    ASSERT_EQ (boxes.size(), 8u);

    for (int c = 0; c < 8; ++c)
    {
        SCOPED_TRACE ("channel " + std::to_string (c));
        // Caption and box share a line, 30 apart: channel 0 stands at 230 and channel 7 at 440, so
        // the last one ends at 460, within the content height of 500.
        const int y = 230 + 30 * c;
        auto* caption = objectAt<XDrawingLabelComponent> (*page, { 70, y, 50, 20 });
        ASSERT_NE (caption, nullptr);
        EXPECT_EQ (caption->XgetLabelText(), "Ch " + juce::String (c + 1) + ":");
        juce::String fill, border, text;
        caption->XgetColours (fill, border, text);
        EXPECT_EQ (fill + "/" + border + "/" + text, "TransparentBlack/TransparentBlack/White");

        auto* box = objectAt<XControlCTLTextBoxComponent> (*page, { 130, y, 300, 20 });
        ASSERT_NE (box, nullptr);
        // The box found by its place must also be the one at index c in the object list, so order
        // and position cannot drift apart.
        EXPECT_EQ (box, boxes[(size_t) c]);
        EXPECT_TRUE (bindsEntry (*box, *names->XgetEntry ((juce::uint8) c), kDevice));
        EXPECT_FALSE (box->XisControllable());
        EXPECT_EQ (box->XgetValueKind(), 4);
        EXPECT_EQ (box->XgetHexConversion(), 3);
        box->XgetColours (fill, border, text);
        EXPECT_EQ (fill + "/" + border + "/" + text, "TransparentBlack/TransparentBlack/White");

        // No fixed-panel address: channel links leave the names alone.
        EXPECT_TRUE (box->XisLinkedChannelSkipped());

        auto* view = viewOf (*page, box);
        ASSERT_NE (view, nullptr);
        expectInitialisedInRunMode (*view);
        // The view may be the fake or the real class, so each branch checks the same justification
        // in its own way. The value 33 is JUCE's left (1) plus verticallyCentred (32).
        if (auto* fake = dynamic_cast<FakePanelView*> (view))
            EXPECT_EQ (fake->justifications, std::vector<int> { 33 });
        else if (auto* real = dynamic_cast<XGUIControlCTLTextBoxComponent*> (view))
        {
            EXPECT_EQ (real->XgetTextJustification(), 33);
            ASSERT_NE (real->XgetLabel(), nullptr);
            EXPECT_EQ (real->XgetLabel()->getJustificationType().getFlags(), 33);
        }
        else
            ADD_FAILURE() << "the name box has a view of another class";
        EXPECT_EQ (view->getParentComponent(), &page->XgetContent());
        EXPECT_TRUE (view->isVisible());
    }
}

TEST_F (PresetPage, WithoutDataOnlyButtonsAndHeadingWithoutNameGroupOnlyCaptions)
{
    {
        // Without data the content is only 220 high, enough for the heading that ends at 210. With
        // data it is 500, even when the name group cannot be found.
        XProcessorControlPanelOstra bare (nullptr, PRESET, kDevice, 0);
        expectButtons (bare);
        EXPECT_EQ (labelTexts (bare), std::vector<juce::String> { "Speaker parameter information: " });
        EXPECT_EQ (bare.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 600, 220));
    }

    // Moving the group from index 0 to 9 makes the page's lookup fail while the rest of the data
    // stays intact.
    RewrittenData rewritten ([] (juce::XmlElement& document)
                             { renumberGroup (document, "OUTPUTS", "SPEAKER_CH_NAME", 0, 9); });
    ASSERT_NE (rewritten.data(), nullptr);
    XProcessorControlPanelOstra page (rewritten.data(), PRESET, kDevice, 0);
    EXPECT_TRUE (objectsOf<XControlCTLTextBoxComponent> (page).empty());
    const auto texts = labelTexts (page);
    // One heading and eight captions: the captions follow the outputs and not the name group.
    ASSERT_EQ (texts.size(), 9u);
    EXPECT_EQ (texts[1], "Ch 1:");
    EXPECT_EQ (texts[8], "Ch 8:");
    EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 600, 500));
}

TEST_F (PresetPage, ButtonsAreDrawnSlateGrey)
{
    morixtest::TestWindow window (600, 500);
    auto page = makePage (PRESET);
    page->setBounds (0, 0, 600, 500);
    window.add (*page);
    page->XsetPageVisible (true);
    morixtest::settle();

    const auto shot = window.snapshot();
    // The left end of "Import Preset", clear of its centred text.
    const auto p = window.getLocalPoint (&page->XgetContent(), juce::Point<int> (56, 105));
    const auto pixel = shot.getPixelAt (p.x, p.y);
    // Squared distance over red, green and blue; alpha is left out.
    auto distance = [] (juce::Colour a, juce::Colour b)
    {
        const int dr = a.getRed() - b.getRed(), dg = a.getGreen() - b.getGreen(), db = a.getBlue() - b.getBlue();
        return dr * dr + dg * dg + db * db;
    };
    // Compares nearness instead of equality, so shading by the look and feel does not fail the
    // test. The two reference colours are 7424 apart (32, 48 and 64 squared and summed), and the
    // pixel must lie nearer to the slate grey.
    EXPECT_LT (distance (pixel, juce::Colour (0xff708090)), distance (pixel, juce::Colour (0xff505050)))
        << pixel.toDisplayString (true).toStdString();
}
