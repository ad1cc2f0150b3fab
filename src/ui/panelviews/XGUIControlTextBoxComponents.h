#pragma once
#include "ui/kit/XClickableLabel.h"
#include "panels/fixed/ui/XFixedPanelView.h"
#include "ui/panelviews/XGUIControlComponent.h"

class XControlTextBoxComponent;
class XControlCTLTextBoxComponent;

// The text boxes of a control panel. Both show the control's value in a
// label (transparent, centred, in the view's text colour and the control's
// font size) that a double click edits unless the control is read-only. A
// press or release with Ctrl held goes to the view's edit handling, so the
// box can be selected and moved in the operating mode; other clicks only
// edit. After every entry the label shows what the control holds, so a
// refused entry gives way to the stored value.

// The text box of a generic-protocol or Lua-driver parameter (501317): the
// label fills the view and shows the control's value text; what is typed is
// sent as text. Minimum size 40 x 20.
class XGUIControlTextBoxComponent : public XGUIControlComponent,
                                    public juce::Label::Listener,
                                    public XClickableLabelListener
{
public:
    static constexpr int XMIN_WIDTH = 40;
    static constexpr int XMIN_HEIGHT = 20;

    explicit XGUIControlTextBoxComponent (XComponent* model);
    ~XGUIControlTextBoxComponent() override;

    // Builds the label once, then the base's refresh.
    void XrefreshFromModel() override;
    void XobtainDataFromModel() override;
    void resized() override;
    // The label follows the control's value text.
    void XcontrolValueChanged (XControlBaseComponent* control) override;

    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void XlabelPressedCallback (const juce::MouseEvent& event) override;
    void XlabelClickedCallback (const juce::MouseEvent& event) override;

    XClickableLabel* XgetLabel() const { return xlabel.get(); }

private:
    void xshowValue();

    std::unique_ptr<XClickableLabel> xlabel;
};

// The text box of a control-logic value (501318): TEXT_VT names the value's
// kind and HEX_CONV the hex/ASCII switch (see XTextBoxConversions.h), whose
// button sits at the right: label (0, 0, w - 40, h), button (w - 40, 1, 39,
// h - 2); without the switch the label fills the view. Entries the kind
// refuses show their message and leave the control as it was. MAX_ASCII
// above 0 limits typed text. Minimum size 70 x 20.
class XGUIControlCTLTextBoxComponent : public XGUIControlComponent,
                                       public XFixedPanelTextView,
                                       public juce::Label::Listener,
                                       public juce::Button::Listener,
                                       public XClickableLabelListener
{
public:
    static constexpr int XMIN_WIDTH = 70;
    static constexpr int XMIN_HEIGHT = 20;
    static constexpr int XBUTTON_WIDTH = 40;

    explicit XGUIControlCTLTextBoxComponent (XComponent* model);
    ~XGUIControlCTLTextBoxComponent() override;

    // Hex display on, then the base's initialisation.
    void XobjectInitialize() override;
    // Builds label and button once, puts the hex display on unless
    // HEX_CONV is 2, then the base's refresh.
    void XrefreshFromModel() override;
    void XobtainDataFromModel() override;
    void resized() override;
    void XcontrolValueChanged (XControlBaseComponent* control) override;

    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    // The switch: from hex to ASCII only when the data are text (else message 392).
    void buttonClicked (juce::Button* button) override;
    void XlabelPressedCallback (const juce::MouseEvent& event) override;
    void XlabelClickedCallback (const juce::MouseEvent& event) override;

    bool XisHexDisplay() const { return xhexDisplay; }
    XClickableLabel* XgetLabel() const { return xlabel.get(); }
    juce::TextButton* XgetButton() const { return xbutton.get(); }

    // The justification of the shown text (framework flags; centred until
    // set); the label repaints only when it changes.
    void XsetTextJustification (int flags) override;
    int XgetTextJustification() const { return xjustification; }

private:
    XControlCTLTextBoxComponent* xgetTextBoxModel() const;
    // The shown text, the button's text and visibility from the control.
    void xshowValue();

    bool xhexDisplay = true;
    int xjustification = juce::Justification::centred;
    std::unique_ptr<XClickableLabel> xlabel;
    std::unique_ptr<juce::TextButton> xbutton;
};
