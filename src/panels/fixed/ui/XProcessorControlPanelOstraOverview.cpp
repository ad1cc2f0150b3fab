// The inputs and outputs overview pages (kinds 3 and 4): one strip per
// channel with the channel's level, peak meter, mute and delay, the buttons
// to its channel page (and, for inputs, to the compressors page) and four
// link buttons that put the channel into one of four link groups.
#include "panels/XControlBaseComponent.h"
#include "panels/fixed/data/XDeviceLinks.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"

namespace
{
    enum KindProcessorControlPanelOstraOverview { GAIN = 0, MUTE = 1, DELAY = 3, METER = 10 };

    // What tells the two pages apart.
    struct Variant
    {
        // The content width follows from this count: 100 pixels a strip plus 50, so 4 strips give
        // 450 and 8 give 850.
        int strips;
        int frameHeight;
        juce::uint8 muteIndex;
        bool compressorButtons;
        // Top of the "Link" caption; the four link buttons stand 20 pixels below it.
        int linkY;
        juce::uint32 linkOnColour;
        int contentHeight;
    };

    // The inputs page needs 40 pixels more than the outputs page because its "Compressor" button
    // fills 500 to 530, which pushes the link row down to 540. Frame, link row and content height
    // have to change together.
    const Variant inputsPage { 4, 540, 1, true, 540, 0xff32cd32, 610 };
    const Variant outputsPage { 8, 500, 0, false, 500, 0xffffa07a, 570 };

    constexpr int LINK_GROUPS = 4;

    // Inputs are lettered and outputs numbered from one: channel 2 reads "Ch C" on the inputs page
    // and "Ch 3" on the outputs page.
    juce::String caption (int direction, int channel)
    {
        return direction == 0 ? "Ch " + juce::String::charToString ((juce::juce_wchar) ('A' + channel))
                              : "Ch " + juce::String (channel + 1);
    }

    const juce::String transparent ("TransparentBlack");
}

// The direction both picks the layout and goes into each control's address, so 0 means inputs and
// the callers should pass 1 for outputs.
void XProcessorControlPanelOstra::xbuildOverviewPage (int direction)
{
    if (data == nullptr)
        return;

    const Variant& page = direction == 0 ? inputsPage : outputsPage;
    // The colours of the level and the meter.
    const XProperties colours { { XCOMP_COLOR, transparent }, { XBORDER_COLOR, transparent }, { XTEXT_COLOR, "White" } };

    for (int c = 0; c < page.strips; ++c)
    {
        const int x = 100 * c;
        const auto ch = (juce::uint8) c;

        xaddDrawing (XRECTANGLE, { x + 30, 50, 90, page.frameHeight },
                     { { XLINE_THICKNESS, 3 }, { XBORDER_COLOR, "OliveDrab" } });
        XaddLabel (caption (direction, c), { x + 30, 50, 90, 30 }, transparent, transparent, "White");

        xaddControl ({ direction, GAIN, 0, 0, ch, 0 }, { XVERTICAL_SLIDER, { x + 30, 80, 60, 230 }, 0, colours });

        // A copy, so that the meter's extra properties do not reach the gain slider of the next
        // strip, which uses the same colours.
        auto meterProperties = colours;
        meterProperties.insert (meterProperties.end(),
                                { { XF_SIZE, 12 }, { XNUM_LED, 24 }, { XSHOW_UNIT, false } });
        xaddControl ({ direction, METER, 1, 0, ch, 0 },
                     { XVERTICAL_PEAK_METER, { x + 80, 130, 40, 180 }, 0, meterProperties, false, true });

        xaddControl ({ direction, MUTE, page.muteIndex, 0, ch, 0 },
                     { XTOGGLE_BUTTON, { x + 40, 320, 70, 30 }, 10,
                       { { XBUTTON_OFF_COLOR, "Grey" }, { XCOMP_COLOR, "Red" }, { XBORDER_COLOR, "OliveDrab" },
                         { XBUTTON_ON_TEXT, "Mute" }, { XBUTTON_TEXT, "Mute" } } });

        xaddControl ({ direction, DELAY, 0, 0, ch, 0 },
                     { XDIAL, { x + 40, 360, 70, 90 }, 1,
                       { { XCOMP_COLOR, transparent }, { XBORDER_COLOR, "Grey" }, { XTEXT_COLOR, "White" } } });

        auto* detail = xaddButton (detailButtons, "Filter", { x + 40, 460, 70, 30 });
        detail->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1e90ff));
        detail->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
        if (page.compressorButtons)
        {
            auto* compressor = xaddButton (compressorButtons, "Compressor", { x + 40, 500, 70, 30 });
            compressor->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1e90ff));
            compressor->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
        }

        XaddLabel ("Link", { x + 40, page.linkY, 70, 20 }, transparent, transparent, "White");
        for (int j = 0; j < LINK_GROUPS; ++j)
        {
            auto* link = xaddButton (linkButtons, juce::String (j + 1), { x + 35 + 20 * j, page.linkY + 20, 20, 20 });
            // Each strip is its own radio group, so lighting one link button puts out the others
            // of that channel only. The id starts at 1 because JUCE takes 0 as no group.
            link->setRadioGroupId (c + 1);
            // A click must not change the state by itself: xtoggleLink flips it, which also lets a
            // lit button be turned off again, something JUCE's own radio click does not do.
            link->setClickingTogglesState (false);
            link->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff778899));
            link->setColour (juce::TextButton::buttonOnColourId, juce::Colour (page.linkOnColour));
            link->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));
        }

        // A result outside 0 to 3 leaves all four buttons of the strip unlit.
        const int group = XDeviceLinks::getInstance().XgetLink ((juce::int64) deviceId, direction, c);
        // The strip's buttons are the last four in the list at this point. For channel 2 and group
        // 1 the list holds 12, so button 12 - 4 + 1 = 9 is lit, without notifying listeners.
        if (group >= 0 && group < LINK_GROUPS)
            linkButtons[linkButtons.size() - LINK_GROUPS + (size_t) group]->setToggleState (true, juce::dontSendNotification);
    }

    getViewedComponent()->setSize (100 * page.strips + 50, page.contentHeight);
}

// Works out channel and group from the button's place in linkButtons, so it relies on
// xbuildOverviewPage adding four buttons per strip in channel order. Position 9 is channel 9 / 4 =
// 2 and group 9 % 4 = 1.
void XProcessorControlPanelOstra::xtoggleLink (size_t position)
{
    if (position >= linkButtons.size())
        return;
    auto& button = *linkButtons[position];
    const int linkChannel = (int) (position / LINK_GROUPS);
    const int group = (int) (position % LINK_GROUPS);
    const int direction = pageKind == 4 ? 1 : 0;

    // Flipped first, because the branch below acts on the new state: on stores the link, off
    // removes it. Removal needs no group, as a channel is in one group at most.
    button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
    auto& links = XDeviceLinks::getInstance();
    if (button.getToggleState())
        links.XsetLink ((juce::int64) deviceId, direction, group, linkChannel);
    else
        links.XremoveLink ((juce::int64) deviceId, direction, linkChannel);
}
