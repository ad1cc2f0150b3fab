#pragma once
#include "ui/kit/XPropertyInputBox.h"

// The combo property boxes. The combo's first entry is always the disabled
// placeholder "<-->" (id XPropertyInputBox::noValue); the entries of the list
// follow it, except those whose text is empty or whose id is 0, which are left
// out. "Position" is the place of the shown entry in the combo (0 the
// placeholder); each shown entry remembers its place in the list, so a pick
// reports the entry the user saw even when entries were left out.
//
// A user's pick reports (through the combo's asynchronous notification) when
// it shows another entry than before and the value differs or the box is
// mixed. The set-value operations move the position first, so the
// notification of their own selection reports nothing.
class XBaseComboBox : public XPropertyInputBox,
                      public juce::ComboBox::Listener
{
public:
    static constexpr juce::uint32 enabledColour = 0xffededed;
    static constexpr juce::uint32 disabledColour = 0xff9a9a9a;

    XBaseComboBox();
    ~XBaseComboBox() override;

    XPROPERTY_BOX_PLACING (combo)
    void XsetEnabled (bool shouldBeEnabled) override;
    juce::Component* XgetComponent() override { return &combo; }
    // Shows the placeholder (position 0).
    void XshowMixedValues() override;

    virtual void XcommitSelection (juce::ComboBox& source) = 0;

    // Replaces the list (an equal list keeps everything as it is) and shows
    // the placeholder. Ids shorter than names count as 0.
    void XsetItems (const juce::StringArray& names, const juce::Array<int>& ids);
    // Shows the entry at a combo position, none beyond the list.
    void XsetSelectedIndex (int comboPosition);
    // Remembers the name as the value and shows the first entry whose text
    // equals it ignoring case; the shown entry stays when there is none.
    void XselectMatchingItem (const juce::String& name);

    juce::ComboBox& XgetCombo() { return combo; }
    int XgetPosition() const { return position; }
    const juce::StringArray& XgetNames() const { return names; }
    const juce::Array<int>& XgetIds() const { return ids; }

    void comboBoxChanged (juce::ComboBox*) override;

protected:
    // The list index of the entry at a combo position; -1 for the placeholder
    // and positions beyond the list.
    int XgetListIndex (int comboPosition) const;
    // The combo position of a list index; 0 when that entry was left out.
    int XgetComboPosition (int listIndex) const;
    // The id of a list index, 0 when ids is shorter.
    int XgetIdOf (int listIndex) const { return listIndex < ids.size() ? ids[listIndex] : 0; }

    // Adds the disabled placeholder as the first entry.
    void XaddPlaceholder();
    // Notes that the next entry added to the combo is list index `listIndex`.
    void XnoteShownEntry (int listIndex) { shownEntries.add (listIndex); }
    // Shows the entry at a combo position (notification through the queue).
    void XshowPosition (int comboPosition);

    juce::ComboBox combo;
    int position = 0;
    juce::StringArray names;
    juce::Array<int> ids;
    // The value XselectMatchingItem compares and sets: a text of the base's
    // own here, the value of string and colour boxes.
    virtual juce::String XgetTextValue() const { return matchedName; }
    virtual void XsetTextValue (const juce::String& text) { matchedName = text; }

private:
    juce::Array<int> shownEntries; // list index per combo position - 1
    juce::String matchedName;
};

// Reports the picked text.
class XStringComboBox : public XBaseComboBox
{
public:
    void XcommitSelection (juce::ComboBox& source) override;
    // Shows the first entry with exactly this text, the placeholder when none.
    void XsetValue (const juce::String& text);
    const juce::String& XgetValue() const { return value; }

protected:
    juce::String XgetTextValue() const override { return value; }
    void XsetTextValue (const juce::String& text) override { value = text; }

    juce::String value;
};

// Reports the id of the picked entry as an int; the id noValue is never
// reported.
class XNumberComboBox : public XBaseComboBox
{
public:
    void XcommitSelection (juce::ComboBox& source) override;
    // Shows the first entry with this id; the shown entry stays when none has.
    void XsetValue (int v);
    int XgetValue() const { return value; }

private:
    int value = noValue;
};

// "True" (id 1) and "False" (id 2); reports a bool. Shows "False" at start.
class XBooleanComboBox : public XBaseComboBox
{
public:
    XBooleanComboBox();
    void XcommitSelection (juce::ComboBox& source) override;
    void XsetValue (bool b);
    bool XgetValue() const { return value; }

private:
    bool value = false;
};

// A 350 x 150 rectangle filled with one colour: the swatch of a colour entry.
// It draws as a framework rectangle drawable of that size and fill draws, but
// holds only its colour: a colour box makes one for each of its 140 entries.
// Its component bounds enclose the rectangle once it has a parent; a menu
// draws it without one.
class XColourThumb : public juce::Drawable
{
public:
    explicit XColourThumb (juce::Colour colour);

    juce::Parallelogram<float> getRectangle() const { return getDrawableBounds(); }
    juce::FillType getFill() const { return juce::FillType (xcolour); }

    // --- juce::Drawable -----------------------------------------------------
    std::unique_ptr<juce::Drawable> createCopy() const override;
    juce::Rectangle<float> getDrawableBounds() const override;
    juce::Path getOutlineAsPath() const override;
    // Replaces the fill when it is the colour given.
    bool replaceColour (juce::Colour originalColour, juce::Colour replacementColour) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Colour xcolour;
};

// The 140 colour names of the colour table (ids 1 to 140 in table order), each
// drawn with a swatch of its colour; reports the picked name.
class XColorComboBox : public XStringComboBox
{
public:
    XColorComboBox();

    // The swatch colour of a colour name: the framework's named colour (it
    // trims the name and ignores case), opaque black for a name it does not
    // know ("DEFAULT", "TransparentBlack"). Where the framework and the
    // colour table give one name different colours ("DarkGrey"), the table's,
    // which is what components are painted with.
    static juce::Colour XgetSwatchColour (const juce::String& name);
};
