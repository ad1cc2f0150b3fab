#pragma once
#include "panels/drawing/XDrawingComponent.h"

// The rectangle (112102, network view 70011; 60 x 60), the ellipse (112104,
// 70017; 60 x 40) and the line (112103, 70016; 60 x 20) of a panel or the
// network view. Rectangle and ellipse have a line thickness (LINE_THICKNESS,
// row 71, always written) and a fill flag (FILL_AREA "TRUE", row 72, written
// only when set); the line has a thickness and a line type (LINE_TYPE, row 89):
//     1 horizontal through the middle of the box, 2 with an arrow head at the
//     left end, 3 at the right end, 4 at both; 5-8 vertical through the
//     middle; 9-12 bottom-left to top-right; 13-16 top-left to bottom-right.
// The drawing export draws the line thickness of none of them.
// What the rectangle and the ellipse share: the line thickness and the fill
// flag with their attributes and rows.
class XDrawingOutlinedComponent : public XDrawingComponent
{
public:
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    int XgetLineThickness() const { return xlineThickness; }
    bool XisFilled() const { return xfill; }

protected:
    // Thickness 1, no fill.
    void xresetOutline();
    void xcopyOutlineTo (XDrawingOutlinedComponent& other) const;

    int xlineThickness = 1;
    bool xfill = false;
};

class XDrawingRectangleComponent : public XDrawingOutlinedComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    // When filled a hatch over the box, then always its outline.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter,
                            juce::uint32 colour) override;
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;
};

class XDrawingEllipseComponent : public XDrawingOutlinedComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    // Takes one handle for the ellipse first; when filled a hatch whose
    // boundary is that ellipse, then the ellipse under the taken handle.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter,
                            juce::uint32 colour) override;
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;
};

class XDrawingLineComponent : public XDrawingComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The line of its type, with arrow heads (solid triangles thickness + 10
    // high and 15 long) for types 2 to 4; a type outside 1-16 gives a line
    // from (0, 0) to (0, 0).
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter,
                            juce::uint32 colour) override;
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;

    int XgetLineThickness() const { return xlineThickness; }
    int XgetLineType() const { return xlineType; }

private:
    int xlineType = 1;
    int xlineThickness = 1;
};
