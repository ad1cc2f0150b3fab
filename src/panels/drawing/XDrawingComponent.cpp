/*
 * Supplies the steps that the kinds of drawing item have in common, with each kind passing in what
 * differs. Initialisation takes the kind's flag bits and size, and the web entry takes ready-made
 * strings, so a kind builds its text first and leaves the order of writing to the frame.
 */
#include "panels/drawing/XDrawingComponent.h"
#include "core/util/XUtility.h"

void XDrawingComponent::XobjectInitialize()
{
    XExpandableComponent::XobjectInitialize();
    xkindBits |= XITEM_KIND_BITS;
}

void XDrawingComponent::xinitializeDrawing (int kindBits, int width, int height)
{
    XExpandableComponent::XobjectInitialize();
    xkindBits |= kindBits;
    XsetSize (width, height);
}

bool XDrawingComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The opening tag is left without its ">", which XSizableComponent::XsaveXML adds after the
    // attributes, so nothing may be written between the two calls.
    return XUtility::XwriteStringToStream (out, "\n<COMPONENT")
           && XSizableComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
           && XUtility::XwriteStringToStream (out, "\n</COMPONENT>");
}

void XDrawingComponent::xgetDXFBox (const juce::Point<int>& origin, int& x, int& y) const
{
    // Summed in 64 bits so that large coordinates are clamped instead of overflowing. Origin (100,
    // 500) with xx 20 and xy 30 gives (120, 470).
    x = XclampToInt ((juce::int64) origin.x + xx);
    y = XclampToInt ((juce::int64) origin.y - xy);
}

bool XDrawingComponent::xwriteWebEntry (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                        XParameterPageMap* pageMap, int pageIndex, int& entryCounter,
                                        const juce::String& typeLiteral, const juce::String& ownFields, const juce::String& html)
{
    if (scriptStream != nullptr)
    {
        // The number is taken before the base call, which gets the same counter and may advance it
        // further.
        const int n = entryCounter++;
        XUtility::XwriteStringToStream (*scriptStream, "G_objectList[" + juce::String (n) + "] =\n{\n");
        XUtility::XwriteStringToStream (*scriptStream, typeLiteral + "objName:\"X_" + juce::String (XgetComponentID()) + "\", \n");
    }
    if (! XExpandableComponent::XgenerateWebFiles (pageStream, scriptStream, pageMap, pageIndex, entryCounter))
        return false;
    XUtility::XwriteStringToStream (*scriptStream, ownFields + "\n};\n");
    XUtility::XwriteStringToStream (*pageStream, html);
    return true;
}

juce::String XDrawingComponent::xscriptText (const juce::String& text)
{
    // "\r\n" goes first, otherwise one such break would become two blanks.
    return XescapeScriptText (text.replace ("\r\n", " ").replace ("\n", " ").replace ("\r", " "));
}

juce::String XDrawingComponent::xplainDiv (const char* cssClass) const
{
    return juce::String ("   <div class=\"") + cssClass + "\" id=\"X_" + juce::String (XgetComponentID()) + "_Obj\" ></div>\n";
}

void XDrawingComponent::xlogInvalidClone (const char* className)
{
    XUtility::XwriteLogString (XUtility::XLOG_ERROR, juce::String (className) + "::XobjectClone: Invalid object type!");
}
