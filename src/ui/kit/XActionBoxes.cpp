/*
 * Two property inputs that report through XreportValue: a button that sends its own text, and a
 * list that sends the position of the row whose delete button was clicked. The list makes its 32
 * buttons once, and XsetItems only attaches or detaches them to match the entry count. resized and
 * paint then place buttons and rows from the same row constants, so a change of layout has to keep
 * both in step.
 */
#include "ui/kit/XActionBoxes.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XFontSizes.h"

namespace
{
    constexpr int deleteTextId = 89; // "Delete"
}

XBaseActionButton::XBaseActionButton()
{
    button.addListener (this);
}

XBaseActionButton::~XBaseActionButton()
{
    button.removeListener (this);
}

void XBaseActionButton::XsetEnabled (bool b)
{
    button.setEnabled (b);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (b ? enabledColour : disabledColour));
}

void XBaseActionButton::XsetValue (const juce::String& text)
{
    value = text;
    button.setButtonText (text);
}

void XBaseActionButton::buttonClicked (juce::Button*)
{
    XreportValue (value);
}

// --- action list ------------------------------------------------------------------

XBaseActionList::XBaseActionList()
{
    for (auto& b : deleteButtons)
    {
        b.setButtonText (XgetUIText (deleteTextId));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (buttonColour));
        b.addListener (this);
    }
}

XBaseActionList::~XBaseActionList()
{
    for (auto& b : deleteButtons)
        b.removeListener (this);
}

void XBaseActionList::XsetItems (const juce::Array<juce::var>* newEntries)
{
    entries = newEntries;
    count = entries != nullptr ? entries->size() : 0;

    for (int i = 0; i < maxButtons; ++i)
    {
        auto& b = deleteButtons[(size_t) i];
        // Attachment is read from the parent, not from the old count: XshowMixedValues sets the
        // count to 0 but leaves the buttons attached.
        const bool child = b.getParentComponent() == this;
        if (i < count && ! child)
        {
            // addChildComponent leaves the visibility alone, so the button is made visible first.
            b.setVisible (true);
            addChildComponent (b);
        }
        else if (i >= count && child)
        {
            removeChildComponent (&b);
        }
    }

    for (int i = 0; i < maxButtons; ++i)
    {
        auto& b = deleteButtons[(size_t) i];
        // A single entry under keep-last greys out button 0; with two entries onlyEntryKept is
        // false and both can be clicked.
        const bool disable = i == 0 && onlyEntryKept();
        b.setEnabled (! disable);
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (disable ? disabledColour : buttonColour));
    }

    // The new buttons take their places at once, not only at the next resize.
    resized();
    repaint();
}

// Each button ends 2 pixels from the right edge: at width 200 the second one is at x = 168, y =
// 53, and its row's fill ends at x = 166.
void XBaseActionList::resized()
{
    const int w = getWidth();
    for (int i = 0; i < count && i < maxButtons; ++i)
        deleteButtons[(size_t) i].setBounds (w - 32, firstRowY + rowPitch * i, 30, 18);
}

void XBaseActionList::paint (juce::Graphics& g)
{
    if (entries == nullptr)
        return;
    const int w = getWidth();
    g.setFont (juce::Font (XFontSizes::XgetFontSizes().height12));
    // The array's own size bounds the loop too: it belongs to the caller and may have shrunk since
    // count was taken.
    for (int i = 0; i < count && i < entries->size() && i < maxButtons; ++i)
    {
        const int y = firstRowY + rowPitch * i;
        g.setColour (juce::Colour (rowColour));
        g.fillRect (2, y, w - 36, 28);
        g.setColour (juce::Colour (0xff000000));
        g.drawFittedText ((*entries)[i].toString(), 2, y, w - 36, 18, juce::Justification::left, 2);
    }
}

void XBaseActionList::buttonClicked (juce::Button* clicked)
{
    for (int i = 0; i < count && i < maxButtons; ++i)
        if (clicked == &deleteButtons[(size_t) i])
        {
            XreportValue (i);
            return;
        }
}

void XBaseActionList::XsetEnabled (bool b)
{
    const bool e = b && ! onlyEntryKept();
    for (auto& button : deleteButtons)
    {
        button.setEnabled (e);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (e ? buttonColour : disabledColour));
    }
}

void XBaseActionList::XshowMixedValues()
{
    entries = nullptr;
    count = 0;
    repaint();
}
