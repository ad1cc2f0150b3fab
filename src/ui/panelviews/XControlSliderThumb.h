#pragma once
#include "ui/kit/XMouseMoveEventFilter.h"

class XGUIControlComponent;

// A knob, slider cap, level bar, step button or speed button of a dial view.
//
//   type        role                              cursor
//   7, 18       vertical slider cap (18 coloured)  up-down
//   8, 19       horizontal slider cap (19 coloured) left-right
//   9, 20       round knob (20 coloured)           up-down
//   10          vertical level bar                 up-down
//   11          horizontal level bar               left-right
//   12, 13      step up / step down (triangles)    pointing hand
//   14, 15, 16  speed buttons "1x", "5x", "10x"    pointing hand
//
// A non-controllable thumb shows the stop cursor and ignores the mouse.
// In the operating mode a press calls the owner's XperformThumbAction with
// (type, 0), a release with (type, 1) and a drag with (type, 2, dx, dy):
// the offsets from the press divided by the speed factor. The factor is 1
// for a single click, 8 (clicks - 1) for more (type 10 times 8 again), so a
// double click before the drag slows it down. The first drag goes to the
// owner at once; later ones through the process's mouse-move filter (kind
// 3), which delivers the latest on its 40 ms tick. A press, drag or release
// with Ctrl held goes to the owner's edit handling (XhandleChildMouseEvent,
// codes 1, 3 and 0) instead. Message thread only.
class XControlSliderThumb : public XMouseFilterEventListener,
                            public juce::DrawableRectangle
{
public:
    static constexpr int XFILTER_KIND = 3;
    static constexpr juce::uint32 XDEFAULT_FILL = 0xFF555555;
    static constexpr juce::uint32 XDEFAULT_SECOND = 0xFFFFFFFF;

    XControlSliderThumb (int type, XGUIControlComponent* owner, bool nonControllable);
    ~XControlSliderThumb() override;

    static bool XisValidType (int type);

    void XsetNonControllable (bool nonControllable);
    // Types 12 and 13 also rebuild their triangle. Inside its owner the
    // thumb keeps the drawable's rectangle (0, 0, width, height) as pending:
    // the drawable would rebuild its path and place itself against its
    // parent, asking the owner's whole class tree whether it is a drawable
    // group, only for the owner's layout to place it again. The rectangle is
    // set when the thumb leaves its owner, and the drawable's bounds and
    // outline answer for it meanwhile.
    void XsetThumbSize (int width, int height);
    void XsetThumbPosition (int x, int y);
    void XsetSelected (bool selected);
    void XsetFraction (float fraction);
    void XsetColours (juce::Colour fill, juce::Colour second);

    int XgetType() const { return xtype; }
    bool XisNonControllable() const { return xnonControllable; }
    bool XisSelected() const { return xselected; }
    bool XisDragging() const { return xdragging; }
    int XgetSpeedFactor() const { return xspeedFactor; }
    float XgetFraction() const { return xfraction; }
    int XgetThumbWidth() const { return xwidth; }
    int XgetThumbHeight() const { return xheight; }
    // The triangle of types 12 and 13 (empty for the others).
    const juce::Path& XgetArrowPath() const { return xarrow; }
    // Where the pointer dot of the round knobs lies (its top-left corner).
    juce::Point<float> XgetPointerDot() const;
    // The colour of the drag overlay at a speed factor.
    static juce::Colour XspeedColour (int factor);

    void XmouseFilterEventCallback (int kind, int value1, int value2, int value3, int value4) override;

    bool hitTest (int x, int y) override;
    // As the drawable does: the thumb encloses its rectangle, seen from a
    // parent that is no drawable group. Inside its owner (which is none) that
    // is known without asking the parent's type at every change of the
    // hierarchy above it, and the thumb stays where the owner placed it.
    void parentHierarchyChanged() override;
    juce::Rectangle<float> getDrawableBounds() const override;
    juce::Path getOutlineAsPath() const override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void xsetCursor();
    void xpaintCap (juce::Graphics& g, bool vertical);
    void xpaintKnob (juce::Graphics& g, bool coloured);
    void xpaintOverlay (juce::Graphics& g);
    // Sets the pending rectangle on the drawable.
    void xapplyRectangle();
    juce::Parallelogram<float> xsizedRectangle() const;

    const int xtype;
    XGUIControlComponent* const xowner;   // not owned; owns this thumb
    bool xnonControllable = false;
    int xwidth = 0;
    int xheight = 0;
    bool xrectanglePending = false;
    bool xdragging = false;
    bool xfirstDrag = false;
    bool xselected = false;
    juce::Path xarrow;
    int xspeedFactor = 1;
    juce::Colour xfill { XDEFAULT_FILL };
    juce::Colour xsecond { XDEFAULT_SECOND };
    float xfraction = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (XControlSliderThumb)
};

// The drop-down list of a list dial. A press with Ctrl held goes to the
// owner's edit handling (code 1) instead of opening the list.
class XControlComboBox : public juce::ComboBox
{
public:
    explicit XControlComboBox (XGUIControlComponent* owner);
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // The framework's list makes its text label anew from the look-and-feel
    // at every change of the hierarchy above it, in case the look-and-feel
    // it inherits changed; this one does so only when it did.
    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;

    // The background and text colours of the list. The framework makes the
    // text label anew at every colour change, though only the text colour
    // reaches the label: the background alone only repaints.
    void XsetColours (juce::Colour background, juce::Colour text);
    void colourChanged() override;

private:
    XGUIControlComponent* const xowner;   // not owned
    bool xtoOwner = false;
    bool xsettingBackground = false;
    // The look-and-feel the text label was last made by.
    juce::WeakReference<juce::LookAndFeel> xlabelLookAndFeel;
};
