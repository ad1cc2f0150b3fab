#pragma once
#include "ui/kit/XMouseMoveEventFilter.h"

// What a graph thumb tells the graph view that owns it.
class XControlGraphThumbOwner
{
public:
    virtual ~XControlGraphThumbOwner() = default;
    // Event 0 press (select the band, remember the thumb as drag start),
    // 1 release (forget it), 2 drag by (dx, dy) already divided by the
    // speed factor.
    virtual void XgraphThumbEvent (int event, int thumbClass, int kind, int band, int dx, int dy) = 0;
    // A side handle moved: the knob value 0..1 (bandwidth for classes 3
    // and 5, angle for class 4).
    virtual void XgraphThumbKnobChange (int thumbClass, int kind, int band, double value) = 0;
};

// The draggable handle of one filter band on the graph view.
//
//   handle type  band of                          cursor
//   0            graphic EQ (gain only)           up-down
//   1            crossovers, FIR (frequency)      left-right
//   2            gain and frequency               four-way
//   3            peak and shelves (+ bandwidth)   four-way
//   4            first-order all-pass (+ angle)   left-right
//   5            second-order all-pass (+ bw)     left-right
//
// An inactive handle is 40 x 40; an active one 42 x 42, or 200 x 40 for the
// types 3 to 5, which then show two side handles at the side offset from
// the centre: int (value x 55 + 30), the value 0..1 of the band's bandwidth
// (0.01..4) or angle (0..179.9). Presses and drags work as on the slider
// thumb (speed factor from the clicks, the first drag at once, later ones
// through the mouse-move filter, kind 3). A non-controllable handle shows
// the stop cursor and ignores the mouse. Message thread only.
class XControlGraphThumb : public XMouseFilterEventListener,
                           public juce::DrawableRectangle
{
public:
    static constexpr int XFILTER_KIND = 3;
    static constexpr int XINACTIVE_EXTENT = 40;
    static constexpr int XACTIVE_EXTENT = 42;
    static constexpr int XACTIVE_SIDE_EXTENT = 200;
    static constexpr int XHIT_RADIUS = 20;
    static constexpr double XMIN_BANDWIDTH = 0.01;
    static constexpr double XMAX_BANDWIDTH = 4.0;
    static constexpr double XMAX_ANGLE = 179.9;

    XControlGraphThumb (int handleType, XControlGraphThumbOwner* owner, int band, int filterKind, bool nonControllable);
    ~XControlGraphThumb() override;

    static bool XisValidType (int handleType) { return handleType >= 0 && handleType <= 5; }
    static bool XhasSideHandles (int handleType) { return handleType >= 3 && handleType <= 5; }
    // The side offset that shows a knob value 0..1.
    static int XsideOffsetFor (double value) { return (int) (value * 55.0 + 30.0); }
    // The knob value a side offset stands for, limited to 0..1.
    static double XsideValueFor (int offset);

    // Centres the handle on (x, y) in its parent.
    void XsetCentre (int x, int y);
    void XsetActive (bool active);
    void XsetSideValue (double value);
    void XsetNonControllable (bool nonControllable);

    int XgetHandleType() const { return xtype; }
    int XgetBand() const { return xband; }
    int XgetFilterKind() const { return xkind; }
    const juce::String& XgetLabel() const { return xlabel; }
    bool XisActive() const { return xactive; }
    bool XisDragging() const { return xdragging; }
    bool XisSideDragging() const { return xsideDragging; }
    int XgetSideOffset() const { return xsideOffset; }
    double XgetSideValue() const { return xsideValue; }
    int XgetSpeedFactor() const { return xspeedFactor; }
    juce::Point<int> XgetCentre() const { return { xcentreX, xcentreY }; }
    int XgetThumbWidth() const { return xwidth; }
    int XgetThumbHeight() const { return xheight; }

    void XmouseFilterEventCallback (int kind, int value1, int value2, int value3, int value4) override;

    bool hitTest (int x, int y) override;
    // As the drawable does, then, once the graph has centred it outside a
    // drawable group, back at that centre.
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void xsetCursor();
    void xplace();
    void xdeliverDrag (int dx, int dy);
    // Near (within the hit radius of) a point given relative to the centre.
    bool xnear (int x, int y, int offsetX) const;

    const int xtype;
    XControlGraphThumbOwner* const xowner;   // not owned; owns this thumb
    const int xband;
    const int xkind;
    const juce::String xlabel;
    bool xnonControllable = false;
    int xcentreX = 0;
    int xcentreY = 0;
    int xwidth = XINACTIVE_EXTENT;
    int xheight = XINACTIVE_EXTENT;
    bool xplaced = false;
    bool xresizePending = true;
    bool xactive = false;
    bool xdragging = false;
    bool xfirstDrag = false;
    int xsideOffset = 50;
    double xsideValue = 0.0;
    bool xsideDragging = false;
    bool xrightSide = false;
    int xsideStartOffset = 0;
    int xspeedFactor = 1;

    JUCE_DECLARE_NON_COPYABLE (XControlGraphThumb)
};
