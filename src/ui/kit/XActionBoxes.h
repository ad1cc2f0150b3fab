#pragma once
#include "ui/kit/XPropertyInputBox.h"
#include <array>

// A button whose click reports its text, on every click. Mixed values disable
// it.
class XBaseActionButton : public XPropertyInputBox,
                          public juce::Button::Listener
{
public:
    static constexpr juce::uint32 enabledColour = 0xffededed;
    static constexpr juce::uint32 disabledColour = 0xff9a9a9a;

    XBaseActionButton();
    ~XBaseActionButton() override;

    XPROPERTY_BOX_PLACING (button)
    void XsetEnabled (bool shouldBeEnabled) override;
    juce::Component* XgetComponent() override { return &button; }
    void XshowMixedValues() override { button.setEnabled (false); }

    void XsetValue (const juce::String& text);
    const juce::String& XgetValue() const { return value; }
    juce::TextButton& XgetButton() { return button; }

    void buttonClicked (juce::Button*) override;

private:
    juce::TextButton button;
    juce::String value;
};

// A list of entries (the caller's vars, shown as text), each on a grey row
// with a pink "Delete" button that reports the entry's position. Rows start
// at y = 18 and are 35 pixels apart; at most 32 are shown. The owner gives the
// list 35 pixels per entry plus 18. With keep-last set, the only entry left
// cannot be deleted.
class XBaseActionList : public XPropertyInputBox,
                        public juce::Component,
                        public juce::Button::Listener
{
public:
    static constexpr int maxButtons = 32;
    static constexpr int firstRowY = 18;
    static constexpr int rowPitch = 35;
    static constexpr juce::uint32 buttonColour = 0xffffc0cb;
    static constexpr juce::uint32 disabledColour = 0xff9a9a9a;
    static constexpr juce::uint32 rowColour = 0xff9a9a9a;

    XBaseActionList();
    ~XBaseActionList() override;

    XPROPERTY_BOX_PLACING (*this)
    void XsetEnabled (bool shouldBeEnabled) override;
    juce::Component* XgetComponent() override { return this; }
    // Forgets the entries: nothing is drawn and clicks report nothing; the
    // buttons stay where they are.
    void XshowMixedValues() override;

    // The list keeps the pointer; the caller keeps the entries alive while
    // they are shown. Null shows no entries.
    void XsetItems (const juce::Array<juce::var>* entries);
    void XsetKeepLastEntry() { keepLastEntry = true; }

    int XgetCount() const { return count; }
    juce::TextButton& XgetDeleteButton (int i) { return deleteButtons[(size_t) i]; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button*) override;

private:
    bool onlyEntryKept() const { return count == 1 && keepLastEntry; }

    std::array<juce::TextButton, maxButtons> deleteButtons;
    const juce::Array<juce::var>* entries = nullptr;
    int count = 0;
    bool keepLastEntry = false;
};
