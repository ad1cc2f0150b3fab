#pragma once
#include "ui/kit/XClickableLabel.h"
#include "ui/panelviews/XControlSliderThumb.h"
#include "ui/panelviews/XGUIControlComponent.h"

class XControlDialComponent;

// The view of a dial control. One class draws the twelve dial types:
//
//   type  look                              children (thumb types)
//   1     round knob                        knob 9, value label below
//   2     vertical slider                   knob 7 on a vertical track, label below
//   3     horizontal slider                 knob 8 on a horizontal track, label below
//   4     vertical level bar                bar 10 at the right edge, label beside it
//   5     step buttons                      up 12, label, down 13 in one row
//   6     step buttons with speeds          as 5, speed buttons 14, 15, 16 below
//   7     drop-down list                    XControlComboBox over the view
//   8     horizontal level bar              bar 11 with the label over it
//   9, 10, 11  coloured 2, 3 and 1          knobs 18, 19, 20
//   12    value button                      none: the view paints itself
//
// In the operating mode every new value goes to the control's value path
// (XupdateNetworkDSPValue); the view follows the control's value on paint.
//
// A front panel builds hundreds of dials on pages long before they are
// shown, so the value label (a framework label, editable, the first child
// under the thumbs) is made when it is first needed: when the dial first
// paints (the label then paints in the same pass), when the mouse enters the
// dial, when a screen reader asks for the dial, or when XgetValueLabel is
// called. Once made, a rebuild of the children makes it again at once.
// Ranges are worked in 64 bits: the unset range (-2147483647 .. 2147483647)
// does not overflow, a range of no width puts every knob at the minimum and
// maps no drag, and a step of 0 or less builds the list with step 1.
// Message thread only.
class XGUIControlDialComponent : public XGUIControlComponent,
                                 public juce::Label::Listener,
                                 public juce::ComboBox::Listener,
                                 public XClickableLabelListener
{
public:
    static constexpr int XTOO_MANY_ITEMS_ID = (int) 0xFA0A1F01;
    static constexpr int XMAX_LIST_STEPS = 500;
    static constexpr int XNO_LIST_VALUE = 2147483647;
    static constexpr juce::uint32 XDEFAULT_KNOB_COLOUR = 0xFF555555;
    static constexpr juce::uint32 XDEFAULT_TRACK_COLOUR = 0xFFFFFFFF;
    static constexpr int XMIN_WIDTH = 40;
    static constexpr int XMIN_HEIGHT = 30;

    explicit XGUIControlDialComponent (XComponent* model);
    ~XGUIControlDialComponent() override;

    // The list texts of a list source: tokens separated by ",", where a
    // part in "'" quotes keeps its commas (the quotes are not shown); an
    // unbalanced quote runs to the end. Empty tokens are kept.
    static juce::StringArray XsplitListTexts (const juce::String& source);

    void XobjectInitialize() override;
    // The data, then the bounds; children the data rebuilt are laid out once,
    // at the bounds the refresh ends with.
    void XrefreshFromModel() override;
    void XobtainDataFromModel() override;
    void XupdateControlChildren() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void XoperatingMouseDown (const juce::MouseEvent& e) override;
    void XoperatingMouseUp (const juce::MouseEvent& e) override;
    void XperformThumbAction (int thumbType, int action, int dx, int dy, int thumbIndex) override;

    // The dial hands the 3rd-party dialog both option flags set.
    bool XgetDetailConfigSecondOption() const override { return true; }

    void comboBoxChanged (juce::ComboBox* box) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;
    void XlabelPressedCallback (const juce::MouseEvent& event) override;
    void XlabelClickedCallback (const juce::MouseEvent& event) override;

    // --- state, for the canvas and the tests ---------------------------------------------------
    int XgetDialType() const { return xdialType; }
    int XgetSpeed() const { return xspeed; }
    bool XisPressed() const { return xpressed; }
    bool XisDragging() const { return xdragging; }
    const juce::StringArray& XgetListTexts() const { return xlistTexts; }
    juce::Rectangle<int> XgetLabelBounds() const { return xlabelBounds; }
    juce::Rectangle<int> XgetControlArea() const { return xarea; }
    juce::Rectangle<int> XgetKnobBounds() const { return xknobBounds; }
    juce::Colour XgetKnobColour() const { return xknobColour; }
    juce::Colour XgetTrackColour() const { return xtrackColour; }
    // The value label, made now if the dial type has one and it was not made yet.
    XClickableLabel* XgetValueLabel();
    // Whether the value label has been made.
    bool XhasMadeValueLabel() const { return xlabel != nullptr; }
    XControlSliderThumb* XgetKnob() const { return xknob.get(); }
    XControlComboBox* XgetList() const { return xlist.get(); }
    XControlSliderThumb* XgetUpButton() const { return xup.get(); }
    XControlSliderThumb* XgetDownButton() const { return xdown.get(); }
    XControlSliderThumb* XgetSpeedButton (int index) const { return xspeeds[(size_t) index].get(); }
    XControlSliderThumb* XgetBar() const { return xbar.get(); }
    // The frame of the value button: the view, inset by 1 with a border colour of its own.
    juce::Rectangle<float> XgetFrame() const;

protected:
    // Every value the view sends goes through here to the control's value path.
    virtual void xsendValue (juce::int64 value);

private:
    XControlDialComponent* xgetDialModel() const;
    void xdeleteChildren();
    void xbuildList();
    void xlayout();
    void xapplyReadOnly();
    void xsetLabelEditable();
    // Makes the value label, set up as the rebuild would have set it up.
    void xmakeValueLabel();
    juce::int64 xrange() const { return (juce::int64) xmaximum - xminimum; }
    // The control's current value within [minimum, maximum].
    juce::int64 xclampedValue() const;

    int xdialType = 0;
    juce::String xmaxText;
    juce::String xminText;
    juce::String xlistSource;
    bool xlabelLocked = false;
    int xspeed = 1;
    juce::StringArray xlistTexts;
    int xlastListValue = XNO_LIST_VALUE;
    bool xpressed = false;
    juce::Rectangle<int> xlabelBounds;
    juce::Rectangle<int> xarea;
    juce::Rectangle<int> xknobBounds;
    bool xdragging = false;
    // While a refresh runs, a rebuild leaves the layout to its end (or to the
    // resize its bounds bring).
    bool xlayoutDeferred = false;
    bool xlayoutPending = false;
    int xdragStartX = 0;
    int xdragStartY = 0;
    juce::Colour xknobColour { XDEFAULT_KNOB_COLOUR };
    juce::Colour xtrackColour { XDEFAULT_TRACK_COLOUR };
    std::unique_ptr<XClickableLabel> xlabel;
    // The dial type has a value label (made or not yet); until it is made,
    // what the rebuild and the data read since would have given it.
    bool xwithLabel = false;
    juce::String xlabelText;
    juce::Font xlabelFont;
    juce::Colour xlabelColour;
    bool xlabelEditable = false;
    // The label was made once: rebuilds make it at once.
    bool xlabelWanted = false;
    std::unique_ptr<XControlSliderThumb> xknob;
    std::unique_ptr<XControlComboBox> xlist;
    std::unique_ptr<XControlSliderThumb> xup;
    std::unique_ptr<XControlSliderThumb> xdown;
    std::array<std::unique_ptr<XControlSliderThumb>, 3> xspeeds;
    std::unique_ptr<XControlSliderThumb> xbar;
};
