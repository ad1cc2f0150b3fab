// The parts that the channel pages (input channel, input compressors, output
// channel) build alike: their labels, the colours of their dials, sliders,
// meters and LEDs, their toggles and the row of channel buttons.
#include "panels/XControlBaseComponent.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"

namespace
{
    // These strings must stay above the two property tables: objects in one file are constructed
    // in the order they are declared, and both tables copy from them.
    const juce::String darkGreyProcessorControlPanelOstraChannelParts ("DarkGrey");
    const juce::String whiteProcessorControlPanelOstraChannelParts ("White");

    // Written as alpha, red, green, blue; the leading ff makes each of the three opaque.
    constexpr juce::uint32 OWN_CHANNEL_COLOUR = 0xff708090;
    constexpr juce::uint32 OTHER_CHANNEL_COLOUR = 0xff6495ed;
    constexpr juce::uint32 CHANNEL_TEXT_COLOUR = 0xffffffff;
    constexpr int TOGGLE_TYPE = 10;

    using Properties = std::vector<std::pair<int, juce::var>>;
    using P = XProcessorControlPanelOstra;

    // Made once: the colours every styled control and every toggle starts with.
    const Properties styledColours { { P::XCOMP_COLOR, darkGreyProcessorControlPanelOstraChannelParts },
                                     { P::XBORDER_COLOR, whiteProcessorControlPanelOstraChannelParts },
                                     { P::XTEXT_COLOR, whiteProcessorControlPanelOstraChannelParts } };
    // Unlike styledColours this table sets no text colour; a toggle's texts go in as extra
    // properties.
    const Properties toggleColours { { P::XBUTTON_OFF_COLOR, juce::String ("Grey") }, { P::XCOMP_COLOR, juce::String ("Red") },
                                     { P::XBORDER_COLOR, whiteProcessorControlPanelOstraChannelParts } };
}

void XProcessorControlPanelOstra::xaddPlainLabel (const juce::String& text, juce::Rectangle<int> bounds)
{
    XaddLabel (text, bounds, darkGreyProcessorControlPanelOstraChannelParts, whiteProcessorControlPanelOstraChannelParts, whiteProcessorControlPanelOstraChannelParts);
}

// The shared colours go into the spec as its base properties and the caller's extras travel beside
// them in moreProperties, so styledColours itself is not changed. The result of xaddControl is
// handed on because xaddReading decides by it.
XControlBaseComponent* XProcessorControlPanelOstra::xaddStyledControl (const XAddress& address, int objectId,
                                                                       juce::Rectangle<int> bounds, int type,
                                                                       XPropertyList extra, bool withAddress,
                                                                       bool subscribed)
{
    XControlSpec spec { objectId, bounds, type, styledColours, withAddress, subscribed };
    spec.moreProperties = extra;
    return xaddControl (address, spec);
}

XControlBaseComponent* XProcessorControlPanelOstra::xaddToggle (const XAddress& address, juce::Rectangle<int> bounds,
                                                                const juce::String& text)
{
    // One text serves both states. An empty text sets neither text property, as for toggles that
    // have a label beside them.
    return xaddToggle (address, bounds, text, text, false);
}

XControlBaseComponent* XProcessorControlPanelOstra::xaddToggle (const XAddress& address, juce::Rectangle<int> bounds,
                                                                const juce::String& onText, const juce::String& offText,
                                                                bool reverse)
{
    // Three slots hold the largest case, two texts and the reverse flag; a further property needs
    // a larger array.
    XPropertyValue more[3];
    size_t n = 0;
    // One text is enough to set both properties, so a state whose text is empty gets an explicit
    // empty text.
    if (onText.isNotEmpty() || offText.isNotEmpty())
    {
        more[n++] = { XBUTTON_ON_TEXT, onText };
        more[n++] = { XBUTTON_TEXT, offText };
    }
    if (reverse)
        more[n++] = { XREVERSE, true };
    XControlSpec spec { XTOGGLE_BUTTON, bounds, TOGGLE_TYPE, toggleColours };
    // Just the first n entries are passed on: 3 with texts and reverse, 1 with reverse alone, 0
    // with neither.
    spec.moreProperties = { more, n };
    return xaddControl (address, spec);
}

void XProcessorControlPanelOstra::xaddChannelButtons (int count, int direction)
{
    // With k = 2 an input button reads "Ch C" and an output button "Ch 3". A count of 0 adds no
    // button.
    for (int k = 0; k < count; ++k)
    {
        // Inputs by letter, outputs by number from 1.
        const juce::String text = direction == 0 ? "Ch " + juce::String::charToString ((juce::juce_wchar) ('A' + k))
                                                 : "Ch " + juce::String (k + 1);
        // The step equals the width, so the buttons touch: the eighth runs from x = 480 to 540.
        auto* button = xaddButton (channelButtons, text, { 60 + 60 * k, 10, 60, 30 });
        button->setColour (juce::TextButton::buttonColourId,
                           juce::Colour (k == (int) channel ? OWN_CHANNEL_COLOUR : OTHER_CHANNEL_COLOUR));
        // Both text colours are set so that the caption stays white whichever toggle state the
        // button is in.
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (CHANNEL_TEXT_COLOUR));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (CHANNEL_TEXT_COLOUR));
    }
}

int XProcessorControlPanelOstra::xgetOutputCount() const
{
    // Without data the count is 0, which makes xaddChannelButtons add nothing.
    return data == nullptr ? 0 : (int) data->XgetOutputNumber();
}

void XProcessorControlPanelOstra::xaddReading (const XAddress& address, juce::Rectangle<int> meterBounds,
                                               juce::Rectangle<int> ledBounds)
{
    // The LED shows the same parameter as the meter and is tried only after the meter was made, so
    // a refused meter leaves both places empty.
    if (xaddStyledControl (address, XVERTICAL_METER, meterBounds, 0, {}, false, true) != nullptr)
        xaddStyledControl (address, XLED, ledBounds, 0, { { XREVERSE, true }, { XF_SIZE, 10 } }, false);
}
