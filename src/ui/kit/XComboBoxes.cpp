/*
 * Drop-down inputs for text, numbers, booleans and colours on one shared base. Item 0 of the combo
 * is a disabled placeholder, shown for mixed values or when nothing is selected; items from 1 on
 * map through shownEntries to indexes in names and ids. Setters write position before the
 * framework's asynchronous notification arrives, so comboBoxChanged finds nothing new and stays
 * silent. A user's choice differs from position, updates it and goes to XcommitSelection, which
 * reports when the value changes or the box was mixed. Code that shows an entry must therefore set
 * position in the same call.
 */
#include "ui/kit/XComboBoxes.h"
#include "core/constants/XCharacterConstants.h"
#include "core/constants/XNamedColours.h"
#include <array>

XBaseComboBox::XBaseComboBox()
{
    combo.setName ({});
    combo.addListener (this);
    XaddPlaceholder();
    combo.setSelectedItemIndex (0, juce::dontSendNotification);
}

XBaseComboBox::~XBaseComboBox()
{
    combo.removeListener (this);
}

void XBaseComboBox::XaddPlaceholder()
{
    combo.addItem (mixedText, noValue);
    combo.setItemEnabled (noValue, false);
}

void XBaseComboBox::XsetEnabled (bool b)
{
    combo.setEnabled (b);
    combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (b ? enabledColour : disabledColour));
}

void XBaseComboBox::XshowMixedValues()
{
    position = 0;
    XshowPosition (0);
}

void XBaseComboBox::XshowPosition (int comboPosition)
{
    combo.setSelectedItemIndex (comboPosition, juce::sendNotificationAsync);
}

// Position 0 is the placeholder, so position k reads slot k - 1. A position outside the shown
// entries gives -1, which ends the search loops below and counts as no choice in XcommitSelection.
int XBaseComboBox::XgetListIndex (int comboPosition) const
{
    if (comboPosition < 1 || comboPosition > shownEntries.size())
        return -1;
    return shownEntries[comboPosition - 1];
}

int XBaseComboBox::XgetComboPosition (int listIndex) const
{
    // indexOf gives -1 for an entry that is not shown, which becomes 0, the placeholder.
    return shownEntries.indexOf (listIndex) + 1;
}

void XBaseComboBox::XsetItems (const juce::StringArray& newNames, const juce::Array<int>& newIds)
{
    if (newNames == names && newIds == ids)
        return;

    combo.clear (juce::sendNotificationAsync);
    shownEntries.clear();
    names = newNames;
    ids = newIds;

    XaddPlaceholder();
    for (int i = 0; i < names.size(); ++i)
    {
        const int id = XgetIdOf (i);
        // The framework takes neither an empty text nor id 0. Names "A", "", "C" with ids 1, 2, 3
        // show at positions 1 and 2, and position 2 leads back to list index 2.
        if (names[i].isEmpty() || id == 0)
            continue;
        combo.addItem (names[i], id);
        XnoteShownEntry (i);
    }
    combo.setItemEnabled (noValue, false);
    // The notification is handled after this call has returned, so position may be set after the
    // combo.
    XshowPosition (0);
    position = 0;
}

// Takes a combo position, where 0 is the placeholder, not a list index. While mixed the
// placeholder stays, whatever is asked.
void XBaseComboBox::XsetSelectedIndex (int p)
{
    if (XisMixed())
    {
        XshowMixedValues();
        return;
    }
    if (p != position)
    {
        position = p;
        XshowPosition (p);
    }
}

void XBaseComboBox::XselectMatchingItem (const juce::String& name)
{
    if (name == XgetTextValue() && position != 0)
        return;
    XsetTextValue (name);

    for (int k = 1; k <= shownEntries.size(); ++k)
    {
        // The match ignores case, unlike XStringComboBox::XsetValue, and the first of equal names
        // wins.
        if (names[XgetListIndex (k)].equalsIgnoreCase (name))
        {
            if (k != position)
            {
                position = k;
                XshowPosition (k);
            }
            return;
        }
    }
}

void XBaseComboBox::comboBoxChanged (juce::ComboBox*)
{
    const int k = combo.getSelectedItemIndex();
    // k equals position when a setter made the change; 0 is the placeholder, which is no value.
    if (k == position || k == 0)
        return;
    position = k;
    XcommitSelection (combo);
}

// --- string -------------------------------------------------------------------------

void XStringComboBox::XcommitSelection (juce::ComboBox& source)
{
    const int i = XgetListIndex (source.getSelectedItemIndex());
    if (i < 0)
        return;
    const auto t = names[i];
    // While mixed, even the value held already is reported, because the box was not showing it.
    if (t != mixedText && (t != value || XisMixed()))
    {
        value = t;
        XreportValue (t);
    }
}

void XStringComboBox::XsetValue (const juce::String& text)
{
    if (XisMixed())
    {
        XshowMixedValues();
        return;
    }
    // At position 0 the search runs even for the same text, since XsetItems resets the position
    // but keeps the value.
    if (text == value && position != 0)
        return;
    value = text;

    int shown = 0;
    for (int k = 1; XgetListIndex (k) >= 0; ++k)
        if (names[XgetListIndex (k)] == text)
        {
            shown = k;
            break;
        }
    XsetSelectedIndex (shown);
}

// --- number -------------------------------------------------------------------------

void XNumberComboBox::XcommitSelection (juce::ComboBox& source)
{
    const int i = XgetListIndex (source.getSelectedItemIndex());
    if (i < 0)
        return;
    // The id itself is the value here: choosing an entry with id 40 reports 40.
    const int v = XgetIdOf (i);
    if (v == noValue)
        return;
    if (v != value || XisMixed())
    {
        value = v;
        XreportValue (v);
    }
}

void XNumberComboBox::XsetValue (int v)
{
    if (XisMixed())
    {
        XshowMixedValues();
        return;
    }
    if (v == value && position != 0)
        return;
    value = v;

    for (int k = 1; XgetListIndex (k) >= 0; ++k)
        if (XgetIdOf (XgetListIndex (k)) == v)
        {
            if (k != position)
            {
                position = k;
                XshowPosition (k);
            }
            return;
        }
}

// --- boolean ------------------------------------------------------------------------

XBooleanComboBox::XBooleanComboBox()
{
    auto& texts = XgetBooleanComboTexts();
    auto& textIds = XgetBooleanComboIds();
    // The lists are filled only when still empty. "True" must come first, as this class reads list
    // index 0 as true.
    if (texts.isEmpty())
    {
        texts = { "True", "False" };
        textIds = { 1, 2 };
    }
    XsetItems (texts, textIds);
    value = false;
    // Position 2 is list index 1, "False", in line with the value just set.
    XsetSelectedIndex (2);
}

void XBooleanComboBox::XcommitSelection (juce::ComboBox& source)
{
    const int k = source.getSelectedItemIndex();
    const int i = XgetListIndex (k);
    if (i < 0)
        return;
    const bool b = (i == 0);
    if (names[i] != mixedText && (b != value || XisMixed()))
    {
        value = b;
        XreportValue (b);
    }
}

void XBooleanComboBox::XsetValue (bool b)
{
    if (XisMixed())
    {
        XshowMixedValues();
        return;
    }
    if (b == value && position != 0)
        return;
    value = b;
    XsetSelectedIndex (XgetComboPosition (b ? 0 : 1));
}

// --- colour -------------------------------------------------------------------------

namespace
{
    // The outline every swatch fills.
    const juce::Path& swatchOutline()
    {
        static const juce::Path outline = [] {
            juce::Path p;
            p.addRectangle (0.0f, 0.0f, 350.0f, 150.0f);
            return p;
        }();
        return outline;
    }
}

// A menu draws its item images through drawWithin, which goes by the
// drawable bounds, never by the component's: the thumb takes the bounds that
// enclose its rectangle when it gets a parent (the drawable's own
// parentHierarchyChanged), not when it is made for each entry of each box.
XColourThumb::XColourThumb (juce::Colour colour) : xcolour (colour)
{
}

std::unique_ptr<juce::Drawable> XColourThumb::createCopy() const
{
    return std::make_unique<XColourThumb> (xcolour);
}

juce::Rectangle<float> XColourThumb::getDrawableBounds() const
{
    // Must stay the rectangle of swatchOutline, since menus fit the picture by these bounds.
    return { 0.0f, 0.0f, 350.0f, 150.0f };
}

juce::Path XColourThumb::getOutlineAsPath() const
{
    return swatchOutline();
}

bool XColourThumb::replaceColour (juce::Colour originalColour, juce::Colour replacementColour)
{
    if (xcolour != originalColour)
        return false;
    xcolour = replacementColour;
    repaint();
    return true;
}

void XColourThumb::paint (juce::Graphics& g)
{
    transformContextToCorrectOrigin (g);
    g.setColour (xcolour);
    g.fillPath (swatchOutline());
}

juce::Colour XColorComboBox::XgetSwatchColour (const juce::String& name)
{
    // A fully transparent colour is no colour the framework names.
    const auto unknown = juce::Colour (0x00000000u);
    // A name the framework does not know ends as opaque black before the table is asked; for a
    // known name the table's value wins over the framework's.
    const auto framework = juce::Colours::findColourForName (name, unknown);
    if (framework == unknown)
        return juce::Colour (0xff000000u);

    for (auto& entry : XNAMED_COLOURS)
        if (name.trim().equalsIgnoreCase (entry.name))
            return juce::Colour (entry.argb);
    return framework;
}

namespace
{
    // The swatch colours of the table's names, worked out once.
    const std::array<juce::Colour, XNUM_NAMED_COLOURS>& tableSwatches()
    {
        static const auto swatches = [] {
            std::array<juce::Colour, XNUM_NAMED_COLOURS> a;
            for (int i = 0; i < XNUM_NAMED_COLOURS; ++i)
                a[(size_t) i] = XColorComboBox::XgetSwatchColour (XNAMED_COLOURS[i].name);
            return a;
        }();
        return swatches;
    }

    juce::Colour swatchOf (const juce::String& name, int index)
    {
        // An index that lines up with the table reads the ready colour; a list with other names
        // takes the slower lookup by name.
        if (index < XNUM_NAMED_COLOURS && name == XNAMED_COLOURS[index].name)
            return tableSwatches()[(size_t) index];
        return XColorComboBox::XgetSwatchColour (name);
    }
}

XColorComboBox::XColorComboBox()
{
    auto& texts = XgetColourComboTexts();
    auto& textIds = XgetColourComboIds();
    if (texts.isEmpty())
    {
        texts = XNAMED_COLOUR_NAMES;
        textIds.clear();
        for (int i = 1; i <= texts.size(); ++i)
            textIds.add (i);
    }
    names = texts;
    ids = textIds;

    // The placeholder is in place from the base.
    auto* menu = combo.getRootMenu();
    // The entries go into the menu directly, as its addItem takes a picture. None is skipped, so
    // list index i is shown at position i + 1.
    for (int i = 0; i < names.size(); ++i)
    {
        menu->addItem (ids[i], names[i], true, false, std::make_unique<XColourThumb> (swatchOf (names[i], i)));
        XnoteShownEntry (i);
    }
    combo.setSelectedItemIndex (0, juce::dontSendNotification);
    combo.setItemEnabled (noValue, false);
    value = juce::String();
    position = 0;
}
