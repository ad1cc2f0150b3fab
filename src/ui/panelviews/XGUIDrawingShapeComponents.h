#pragma once
#include "ui/panelviews/XGUIDrawingComponent.h"
#include <optional>

// The views of the rectangle (501311), the ellipse (501315) and the line
// (501314) of a control panel. Each answers the mouse only where it draws, so
// clicks elsewhere reach the elements below, and none answers in the
// operating mode; a selected element answers everywhere.
//
// Rectangle: filled, it hits everywhere; unfilled only within a band of
// thickness + 3 pixels along its edges. Ellipse: filled everywhere; else the
// point is scaled onto a circle of the smaller side and hits when its
// distance d from the centre lies in (r - thickness - 3, r). Line: near its
// axis only, within thickness + 3 (the diagonals by y0 = h - x * h / w and
// y0 = x * h / w); a type outside 1-16 draws nothing and hits everywhere.
// What the rectangle and the ellipse share: the line thickness and the fill
// flag of their model (read at construction and with the model's data).
class XGUIDrawingOutlinedComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingOutlinedComponent (XComponent* model);

    void XobtainDataFromModel() override;

    int XgetLineThickness() const { return xlineThickness; }
    bool XisFilled() const { return xfill; }

protected:
    // The answer for every point, where there is one: none hits in the
    // operating mode, all hit when selected or filled; else the shape decides.
    std::optional<bool> xhitEverywhere() const;

    int xlineThickness = 1;
    bool xfill = false;

private:
    void xreadOutline();
};

class XGUIDrawingRectangleComponent : public XGUIDrawingOutlinedComponent
{
public:
    explicit XGUIDrawingRectangleComponent (XComponent* model);

    bool hitTest (int x, int y) override;
    // Fill over the clip region when filled; the outline (inside the bounds)
    // unless the clip region lies wholly inside the band the outline leaves.
    void paint (juce::Graphics& g) override;
};

class XGUIDrawingEllipseComponent : public XGUIDrawingOutlinedComponent
{
public:
    explicit XGUIDrawingEllipseComponent (XComponent* model);

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
};

class XGUIDrawingLineComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingLineComponent (XComponent* model);

    void XobtainDataFromModel() override;
    bool hitTest (int x, int y) override;
    // Types 1-4 horizontal through h/2, 5-8 vertical through w/2, 9-12 from
    // (0, h) to (w, 0), 13-16 from (0, 0) to (w, h); within each group: a
    // plain line, a head at the left end (the top one of the vertical line),
    // a head at the other end, heads at both ends (two arrows from the
    // centre). The same sides as the type names of the property row and the
    // heads of the drawing export. Arrow heads are max(10, 2t) wide and
    // max(20, 4t) long.
    void paint (juce::Graphics& g) override;

    int XgetLineThickness() const { return xlineThickness; }
    int XgetLineType() const { return xlineType; }

private:
    int xlineType = 1;
    int xlineThickness = 1;
};
