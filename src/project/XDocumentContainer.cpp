/*
 * Fits a printable page's canvas to its children, carries its title, number and date, and draws
 * its frame and title block. The overrides run the undoable container's operation first and then
 * add their own part. Adding or removing a child ends in XfitCanvasToChildren, which turns the
 * children's extent and the stored minimum into the container size; the drawing export takes its
 * frame from that same size. The three texts pass through the XML attributes, the property rows
 * and the title block.
 */
#include "project/XDocumentContainer.h"
#include "core/export/XDXFWriter.h"
#include "model/XModelXml.h"
#include "project/XProjectContainer.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"
#include <limits>

namespace
{
    // Opaque black as a signed value; the cast is needed because 0xFF000000 lies above the int
    // range.
    constexpr int black = (int) 0xFF000000;
}

void XDocumentContainer::XaddChild (XBaseObject* child)
{
    XUndoableContainer::XaddChild (child);
    // Has to follow the base call, or the extent would be measured without the new child.
    XfitCanvasToChildren();
}

void XDocumentContainer::XremoveChild (XBaseObject* child)
{
    XUndoableContainer::XremoveChild (child);
    XfitCanvasToChildren();
}

bool XDocumentContainer::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XUndoableContainer::XloadXMLAttribute (element))
        return false;
    xtitle = XModelXml::XreadText (element, "DOC_TITLE", {});
    xnumber = XModelXml::XreadText (element, "DOC_NUMBER", {});
    xdate = XModelXml::XreadText (element, "DOC_DATE", {});
    return true;
}

bool XDocumentContainer::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XUndoableContainer::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    const std::pair<const char*, const juce::String*> texts[] = { { "DOC_TITLE", &xtitle }, { "DOC_NUMBER", &xnumber },
                                                                  { "DOC_DATE", &xdate } };
    // An empty text is left out of the XML altogether, and the first failed write ends the saving.
    for (const auto& [name, text] : texts)
        if (text->isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, name, *text))
            return false;
    return true;
}

bool XDocumentContainer::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XUndoableContainer::XgetPropertyList (list, flagA, flagB))
        return false;
    // Runs after the base has filled the list, since rows reset earlier would be filled again.
    // Only a real XPropertyList is thinned out; another implementation of the interface keeps the
    // base rows.
    if (auto* table = dynamic_cast<XPropertyList*> (&list))
        for (int row : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 22 })
            table->XresetRow (row);
    list.XaddProperty (156, ! flagA, xtitle);
    list.XaddProperty (157, ! flagA, xnumber);
    list.XaddProperty (158, ! flagA, xdate);
    return true;
}

bool XDocumentContainer::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XUndoableContainer::XsetPropertyValue (propertyId, value))
        return true;
    // An id outside 156 to 158 gives a null field and the answer false, so the caller learns that
    // nobody took the value.
    juce::String* field = propertyId == 156 ? &xtitle : propertyId == 157 ? &xnumber : propertyId == 158 ? &xdate : nullptr;
    if (field == nullptr)
        return false;
    *field = value.toString();
    XmarkModified (true);
    return true;
}

bool XDocumentContainer::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                            int& handleCounter, juce::uint32)
{
    // The caller's colour is ignored: the parameter has no name, and the base always draws in
    // opaque black.
    if (! XUndoableContainer::XwriteDXFEntities (out, origin, size, handleCounter, 0xFF000000u))
        return false;

    const int w = XgetContainerWidth();
    const int h = XgetContainerHeight();
    const int x = origin.x;
    // The frame is drawn downwards from its top edge, so y moves up first. With origin (0, 0) and
    // a canvas of 1000 x 800, top is 800, bottom 0, and the 300 x 200 title block starts at (700,
    // 200) in the lower right corner.
    origin.y += h;
    const int top = origin.y;
    const int bottom = top - h;
    const int blockX = x + w - 300;
    const int blockTop = bottom + 200;

    if (! XDXFWriter::XwriteDXFLWPolyline (out, handleCounter, x, top, w, h, 0, black)
        || ! XDXFWriter::XwriteDXFLWPolyline (out, handleCounter, blockX, blockTop, 300, 200, 0, black))
        return false;
    // Measured from the block's top, these lines lie 80, 60, 40 and 20 above the page bottom, the
    // same heights the labels and values use below.
    for (int below : { 120, 140, 160, 180 })
        if (! XDXFWriter::XwriteDXFLine (out, handleCounter, blockX, blockTop - below, x + w, blockTop - below, black))
            return false;

    const std::pair<int, int> labels[] = { { 396, 80 }, { 397, 60 }, { 401, 40 }, { 398, 20 } };
    for (const auto& [textId, above] : labels)
        if (! XDXFWriter::XwriteDXFMText (out, handleCounter, XgetUIText (textId), 50, 20, 7.0f, 4, black, x + w - 295,
                                          bottom + above))
            return false;

    // The project's own texts in the title block.
    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    // Without a project the page still succeeds, with frame and labels but no values, not even its
    // own title.
    if (project == nullptr)
        return true;
    const auto& company = project->XgetCompanyName().isNotEmpty() ? project->XgetCompanyName() : project->XgetName();
    if (! XDXFWriter::XwriteDXFMText (out, handleCounter, company, 290, 30, 10.0f, 5, black, x + w - 295, bottom + 200)
        || ! XDXFWriter::XwriteDXFMText (out, handleCounter, project->XgetCompanyAddress(), 290, 90, 8.0f, 5, black,
                                         x + w - 295, bottom + 170))
        return false;
    // The order and heights must match the labels above. The author comes from the project, the
    // other three from this page.
    const std::pair<const juce::String*, int> values[] = {
        { &xtitle, 80 }, { &xnumber, 60 }, { &project->XgetAuthor(), 40 }, { &xdate, 20 }
    };
    for (const auto& [text, above] : values)
        if (! XDXFWriter::XwriteDXFMText (out, handleCounter, *text, 235, 20, 8.0f, 4, black, x + w - 240, bottom + above))
            return false;
    return true;
}

bool XDocumentContainer::XsaveDXF (juce::OutputStream& stream, int& originX, int& originY, int& width, int& height,
                                   int& handle)
{
    juce::Point<int> origin (originX, originY), size (width, height);
    const bool ok = XSizableComponent::XsaveDXF (stream, origin, size, handle);
    // Only the origin is handed back, also after a failure; width and height keep the caller's
    // values.
    originX = origin.x;
    originY = origin.y;
    return ok;
}

void XDocumentContainer::XfitCanvasToChildren()
{
    int right = 0, bottom = 0;
    XgetChildrenExtent (right, bottom);
    // The margins are added in 64 bits and then capped, because an extent near the int maximum
    // would overflow. An extent of 500 x 400 asks for 800 x 600 and, with the initial minimum,
    // gives 800 x 700.
    const auto limit = [] (juce::int64 v) { return (int) juce::jmin<juce::int64> (v, std::numeric_limits<int>::max()); };
    XsetContainerSize (juce::jmax (limit ((juce::int64) right + 300), xminimumWidth),
                       juce::jmax (limit ((juce::int64) bottom + 200), xminimumHeight));
}

void XDocumentContainer::XsetMinimumCanvasSize (int width, int height)
{
    // The minimum can only grow: asking for 600 after 700 leaves 700.
    xminimumWidth = juce::jmax (xminimumWidth, width);
    xminimumHeight = juce::jmax (xminimumHeight, height);
    XfitCanvasToChildren();
}
