/*
 * Gives rectangles, ellipses and lines their own attributes, property rows, DXF entities and web
 * page entries on top of what XDrawingComponent does for them. Loading, saving, listing and
 * setting call the base class first and then handle the outline fields or the line type. Rectangle
 * and ellipse keep thickness and fill in XDrawingOutlinedComponent, while the line holds its own
 * thickness and type. The stored fields then steer the exports: the fill flag adds a hatch and
 * changes the web object type, and the line type picks the end points and arrow heads in the DXF
 * output.
 */
#include "panels/drawing/XDrawingShapeComponents.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "records/XPropertyList.h"

namespace
{
    // Initialising this constant is what registers the three classes; its value is not read here.
    // The && chain stops at the first registration that answers false, so the classes after it
    // would then stay unregistered.
    const bool registeredDrawingShapeComponents = XObjectFactory::XregisterClass<XDrawingRectangleComponent> (XClassKey::XDrawingRectangleComponent)
                            && XObjectFactory::XregisterClass<XDrawingEllipseComponent> (XClassKey::XDrawingEllipseComponent)
                            && XObjectFactory::XregisterClass<XDrawingLineComponent> (XClassKey::XDrawingLineComponent);

    // Row ids shared by XgetPropertyList and XsetPropertyValue. A row added to a list needs a
    // matching branch in the setter, or an edit of it is answered with false.
    enum PropertyDrawingShapeComponents { LINE_THICKNESS = 71, FILL_AREA = 72, LINE_TYPE = 89 };

    // The attributes of a rectangle or an ellipse.
    bool writeOutline (juce::OutputStream& out, int thickness, bool fill)
    {
        // An unset fill flag writes nothing and still counts as success, so false means a failed
        // write and not an unfilled shape.
        return XModelXml::XwriteAttribute (out, "LINE_THICKNESS", thickness)
               && (! fill || XModelXml::XwriteAttribute (out, "FILL_AREA", "TRUE"));
    }

    // Rows 71 and 72 of a rectangle or an ellipse; false for another id.
    bool setOutline (int propertyId, const juce::var& value, int& thickness, bool& fill)
    {
        // Only a matching id touches a field. The false for other ids lets the caller leave
        // without marking the object modified.
        if (propertyId == LINE_THICKNESS)
            thickness = (int) value;
        else if (propertyId == FILL_AREA)
            fill = (bool) value;
        else
            return false;
        return true;
    }
}

// --- rectangle and ellipse -------------------------------------------------------------------------------

void XDrawingOutlinedComponent::xresetOutline()
{
    xlineThickness = 1;
    xfill = false;
}

// Copies the outline fields alone; the clone methods of rectangle and ellipse call it after the
// base class has copied its own part. A field added to this class has to be added here too, or
// copies lose it.
void XDrawingOutlinedComponent::xcopyOutlineTo (XDrawingOutlinedComponent& other) const
{
    other.xlineThickness = xlineThickness;
    other.xfill = xfill;
}

bool XDrawingOutlinedComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;
    // The fallback of 1 is the same thickness that xresetOutline sets, so both ways of making a
    // shape agree on the default.
    xlineThickness = XModelXml::XreadInt (element, "LINE_THICKNESS", 1);
    xfill = XModelXml::XreadTrueFlag (element, "FILL_AREA");
    return true;
}

bool XDrawingOutlinedComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    // The base attributes go out first, and the outline is written only if that succeeded.
    return XDrawingComponent::XwriteXMLAttributes (out, optionValue, optionFlag) && writeOutline (out, xlineThickness, xfill);
}

bool XDrawingOutlinedComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDrawingComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    list.XaddProperty (LINE_THICKNESS, xisReadOnly (flagA, flagB), xlineThickness);
    list.XaddProperty (FILL_AREA, xisReadOnly (flagA, flagB), xfill);
    return true;
}

bool XDrawingOutlinedComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base class gets the first chance at every id, so a row it accepts returns here and never
    // reaches the outline fields.
    if (XDrawingComponent::XsetPropertyValue (propertyId, value))
        return true;
    if (! setOutline (propertyId, value, xlineThickness, xfill))
        return false;
    XmarkModified (true);
    return true;
}

// --- rectangle ------------------------------------------------------------------------------------------

void XDrawingRectangleComponent::XobjectInitialize()
{
    // Sets the outline explicitly instead of relying on the member initialisers, so initialising
    // an object already in use also brings it back to thickness 1 without fill.
    xresetOutline();
    xinitializeDrawing (XSHAPE_KIND_BITS, 60, 60);
}

void XDrawingRectangleComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XDrawingComponent::XobjectClone (target, deep);
    // The outline is copied only when xcloneTarget gives a rectangle; on null the target keeps
    // just what the base class copied.
    if (auto* other = xcloneTarget<XDrawingRectangleComponent> (target, "XDrawingRectangleComponent"))
        xcopyOutlineTo (*other);
}

bool XDrawingRectangleComponent::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>&,
                                                    int& handleCounter, juce::uint32)
{
    int x = 0, y = 0;
    xgetDXFBox (origin, x, y);
    // The fill uses the fill colour and the outline the border colour. The colour passed in by the
    // caller is ignored, as is the size.
    if (xfill)
        XDXFWriter::XwriteDXFRoundedHatch (out, handleCounter, x, y, xwidth, xheight, 0, XgetRGBOfColourName (xfillColour));
    XDXFWriter::XwriteDXFLWPolyline (out, handleCounter, x, y, xwidth, xheight, 0, XgetRGBOfColourName (xborderColour));
    return true;
}

bool XDrawingRectangleComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                                    XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    // Fill is told to the page script through the object type, not through a field of its own, so
    // a filled and an unfilled rectangle differ only in that name.
    return xwriteWebEntry (pageStream, scriptStream, pageMap, pageIndex, entryCounter,
                           xfill ? "objType:\"SolidRectangle\", " : "objType:\"Rectangle\", ",
                           "lineThickness:" + juce::String (xlineThickness) + "\n",
                           "   <!-- Rectangle -->\n" + xplainDiv ("XRectangleObject"));
}

// --- ellipse --------------------------------------------------------------------------------------------

void XDrawingEllipseComponent::XobjectInitialize()
{
    xresetOutline();
    xinitializeDrawing (XSHAPE_KIND_BITS, 60, 40);
}

void XDrawingEllipseComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XDrawingComponent::XobjectClone (target, deep);
    if (auto* other = xcloneTarget<XDrawingEllipseComponent> (target, "XDrawingEllipseComponent"))
        xcopyOutlineTo (*other);
}

bool XDrawingEllipseComponent::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>&,
                                                  int& handleCounter, juce::uint32)
{
    int x = 0, y = 0;
    xgetDXFBox (origin, x, y);
    // The handle is reserved before anything is written because the hatch has to name its boundary
    // ellipse, which comes later in the output. With the counter at 100, the ellipse gets 100 and
    // the hatch starts from a counter of 101.
    int ellipseHandle = handleCounter++;
    const int boundary = ellipseHandle;
    if (xfill)
        XDXFWriter::XwriteDXFEllipseHatch (out, handleCounter, boundary, xwidth, xheight, XgetRGBOfColourName (xfillColour), x, y);
    // Passes the reserved local handle and not the counter, so the counter does not move a second
    // time for the same ellipse.
    XDXFWriter::XwriteDXFEllipse (out, ellipseHandle, xwidth, xheight, XgetRGBOfColourName (xborderColour), x, y);
    return true;
}

bool XDrawingEllipseComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                                  XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    // The half axes are integer halves, so an odd size loses its last unit: a width of 61 gives
    // halfWidth 30.
    return xwriteWebEntry (pageStream, scriptStream, pageMap, pageIndex, entryCounter,
                           xfill ? "objType:\"SolidEllipse\", " : "objType:\"Ellipse\", ",
                           "lineThickness:" + juce::String (xlineThickness) + ", halfWidth:" + juce::String (xwidth / 2)
                               + ", halfHeight:" + juce::String (xheight / 2) + "\n",
                           "   <!-- Ellipse -->\n" + xplainDiv ("XEllipseObject"));
}

// --- line -------------------------------------------------------------------------------------------------

void XDrawingLineComponent::XobjectInitialize()
{
    xlineType = 1;
    xlineThickness = 1;
    xinitializeDrawing (XSHAPE_KIND_BITS, 60, 20);
}

void XDrawingLineComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XDrawingComponent::XobjectClone (target, deep);
    // Type and thickness are private to the line and not part of the outlined class, so they are
    // copied here one by one.
    if (auto* other = xcloneTarget<XDrawingLineComponent> (target, "XDrawingLineComponent"))
    {
        other->xlineType = xlineType;
        other->xlineThickness = xlineThickness;
    }
}

bool XDrawingLineComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;
    xlineThickness = XModelXml::XreadInt (element, "LINE_THICKNESS", 1);
    xlineType = XModelXml::XreadInt (element, "LINE_TYPE", 1);
    return true;
}

bool XDrawingLineComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    // Both attributes are written even at their default of 1, unlike the fill flag of the other
    // shapes. The chain ends at the first failed write.
    return XDrawingComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
           && XModelXml::XwriteAttribute (out, "LINE_THICKNESS", xlineThickness)
           && XModelXml::XwriteAttribute (out, "LINE_TYPE", xlineType);
}

bool XDrawingLineComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDrawingComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    list.XaddProperty (LINE_THICKNESS, xisReadOnly (flagA, flagB), xlineThickness);
    list.XaddProperty (LINE_TYPE, xisReadOnly (flagA, flagB), xlineType);
    return true;
}

bool XDrawingLineComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XDrawingComponent::XsetPropertyValue (propertyId, value))
        return true;
    // An id that is neither row leaves before XmarkModified, so only an accepted edit marks the
    // line as changed.
    if (propertyId == LINE_THICKNESS)
        xlineThickness = (int) value;
    else if (propertyId == LINE_TYPE)
        xlineType = (int) value;
    else
        return false;
    XmarkModified (true);
    return true;
}

bool XDrawingLineComponent::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>&,
                                               int& handleCounter, juce::uint32)
{
    int x = 0, y = 0;
    xgetDXFBox (origin, x, y);
    const int colour = XgetRGBOfColourName (xborderColour);
    // 64-bit sums brought back into range: geometry read from a file may be anywhere in the int range.
    const auto clamp = [] (juce::int64 v) { return XclampToInt (v); };
    // These zeros are what a type outside 1 to 16 keeps, since none of the branches below then
    // assigns them.
    int xs = 0, ys = 0, xe = 0, ye = 0;
    if (xlineType >= 1 && xlineType <= 4)
    {
        // The middle height is worked out from the origin and not from y. DXF heights grow upward,
        // so the panel position is subtracted: origin 500, position 100 and height 20 give 500 -
        // 10 - 100 = 390.
        ys = ye = clamp ((juce::int64) origin.y - xheight / 2 - xy);
        xs = x;
        xe = clamp ((juce::int64) x + xwidth);
        // The head grows with the line and is centred on it by starting half its height above.
        // Thickness 1 gives h = 11, and with ys at 390 the top is 390 + 5 = 395.
        const int h = clamp ((juce::int64) xlineThickness + 10);
        const int top = clamp ((juce::int64) ys + h / 2);
        if (xlineType == 2 || xlineType == 4)
            XDXFWriter::XwriteDXFHatch (out, handleCounter, 15, h, true, colour, xs, top);
        // The right head starts 15 before the line's end so that its length finishes there: with x
        // 10 and width 60, xe is 70 and the head starts at 55. The false flag is what sets it
        // apart from the left head.
        if (xlineType == 3 || xlineType == 4)
            XDXFWriter::XwriteDXFHatch (out, handleCounter, 15, h, false, colour, clamp ((juce::int64) xe - 15), top);
    }
    else if (xlineType >= 5 && xlineType <= 8)
    {
        // Types 5 to 8 all give this same vertical line, from the top edge y down to y - xheight.
        xs = xe = clamp ((juce::int64) x + xwidth / 2);
        ys = y;
        ye = clamp ((juce::int64) y - xheight);
    }
    else if (xlineType >= 9 && xlineType <= 12)
    {
        // Starts at the lower left corner and ends at the upper right one. A 60 x 20 box with its
        // top left at (10, 390) gives (10, 370) to (70, 390).
        xs = x;
        ys = clamp ((juce::int64) y - xheight);
        xe = clamp ((juce::int64) x + xwidth);
        ye = y;
    }
    else if (xlineType >= 13 && xlineType <= 16)
    {
        // The opposite diagonal: the same box gives (10, 390) to (70, 370).
        xs = x;
        ys = y;
        xe = clamp ((juce::int64) x + xwidth);
        ye = clamp ((juce::int64) y - xheight);
    }
    XDXFWriter::XwriteDXFLine (out, handleCounter, xs, ys, xe, ye, colour);
    return true;
}

bool XDrawingLineComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                               XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    // The object type is fixed because a line has no fill flag to choose between two names.
    return xwriteWebEntry (pageStream, scriptStream, pageMap, pageIndex, entryCounter, "objType:\"Line\", ",
                           "lineThickness:" + juce::String (xlineThickness) + "\n", "   <!-- Line -->\n" + xplainDiv ("XLineObject"));
}
