#pragma once
#include "core/export/XDXFPage.h"
#include "project/XUndoableContainer.h"

// The undoable container of a printable page (the project and the schematics
// derive from it): a title, a number and a date (DOC_TITLE, DOC_NUMBER,
// DOC_DATE; property rows 156 to 158), a canvas kept large enough for its
// children (never below the minimum, 700 x 700 at first), and a page frame
// with a title block in the drawing export.
class XDocumentContainer : public XUndoableContainer, public XDXFPage
{
public:
    static constexpr int XINITIAL_MINIMUM_SIZE = 700;

    // The undoable operation, then the canvas fitted to the children.
    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;

    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The named rows without 0, 1, 3 to 9 and 22; then 156, 157 and 158.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The named component's drawing, then the page frame and the title block;
    // moves the origin's y up by the canvas height.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    using XSizableComponent::XsaveDXF;

    // --- XDXFPage ----------------------------------------------------------------------
    int XgetPageWidth() const override { return XgetContainerWidth(); }
    int XgetPageHeight() const override { return XgetContainerHeight(); }
    bool XsaveDXF (juce::OutputStream& stream, int& originX, int& originY, int& width, int& height, int& handle) override;

    // Canvas: the children's extent plus 300 x 200, at least the minimum.
    void XfitCanvasToChildren();
    // Raises the minimum where the values are larger, then fits the canvas.
    void XsetMinimumCanvasSize (int width, int height);

    const juce::String& XgetDocumentTitle() const { return xtitle; }
    const juce::String& XgetDocumentNumber() const { return xnumber; }
    const juce::String& XgetDocumentDate() const { return xdate; }
    void XsetDocumentTitle (const juce::String& text) { xtitle = text; }
    void XsetDocumentNumber (const juce::String& text) { xnumber = text; }
    void XsetDocumentDate (const juce::String& text) { xdate = text; }
    int XgetMinimumWidth() const { return xminimumWidth; }
    int XgetMinimumHeight() const { return xminimumHeight; }

private:
    juce::String xtitle;
    juce::String xnumber;
    juce::String xdate;
    int xminimumWidth = XINITIAL_MINIMUM_SIZE;
    int xminimumHeight = XINITIAL_MINIMUM_SIZE;
};
