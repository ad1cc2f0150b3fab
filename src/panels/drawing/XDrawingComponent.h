#pragma once
#include "model/XDragableComponent.h"
#include "model/XDrawingItemMarker.h"

// The base of the passive items of a control panel and of the network view:
// rectangles, ellipses, lines, labels, the web browser, images and page
// buttons. They bind no parameter and send no value. Each kind is made by
// the object factory, saved as a COMPONENT element, edited through the
// property panel, drawn into the drawing export and written into the
// generated web pages.
//
// The kinds share the frame of their entry in a page's object-list script
// (xwriteWebEntry): the entry header with the kind's type, the sizable
// component's geometry and colour lines, the kind's own fields, then its
// HTML. The component box of the drawing export is not drawn for them.
//
// Files: XDrawingComponent.cpp (base and frame), XDrawingShapeComponents
// (rectangle, ellipse, line), XDrawingLabelComponent, XDrawingWebBrowserComponent,
// XDrawingImageComponents (image, page button and the two logout buttons).
class XDrawingComponent : public XDragableComponent, public XDrawingItemMarker
{
public:
    // Flag word bits of the shapes and the label; of the others.
    static constexpr int XSHAPE_KIND_BITS = 0x1DB;
    static constexpr int XITEM_KIND_BITS = 0xD9;

    void XobjectInitialize() override;
    // "\n<COMPONENT", the attributes, ">", "\n</COMPONENT>"; false at the first failed write.
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;

protected:
    // The expandable initialisation, the kind's flag word bits and its default size.
    void xinitializeDrawing (int kindBits, int width, int height);
    // Whether a kind's rows are read-only.
    bool xisReadOnly (bool flagA, bool flagB) const { return ! flagA || ! flagB || xnonEditable; }
    // The item's box in the drawing: x = X + origin x, y = origin y - Y.
    void xgetDXFBox (const juce::Point<int>& origin, int& x, int& y) const;
    // The entry of the item in the page's object list: header and type
    // literal, the geometry and colour lines (false when they fail, with
    // nothing more written), the own fields and "\n};\n", then the HTML.
    bool xwriteWebEntry (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                         int pageIndex, int& entryCounter, const juce::String& typeLiteral, const juce::String& ownFields,
                         const juce::String& html);
    // A text inside a string of the page script: every line break ("\r\n",
    // "\n" or "\r") as one blank, then escaped as a script string.
    static juce::String xscriptText (const juce::String& text);
    // The HTML div of a plain item: "   <div class=\"<cls>\" id=\"X_<id>_Obj\" ></div>\n".
    juce::String xplainDiv (const char* cssClass) const;
    // Logs "<className>::XobjectClone: Invalid object type!" when the target is not a T.
    template <class T>
    static T* xcloneTarget (XBaseObject* target, const char* className)
    {
        auto* other = dynamic_cast<T*> (target);
        if (other == nullptr)
            xlogInvalidClone (className);
        return other;
    }
    static void xlogInvalidClone (const char* className);
};
