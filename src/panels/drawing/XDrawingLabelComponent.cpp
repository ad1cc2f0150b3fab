/*
 * Implements the text label and the expansion of its dynamic text. Two texts are kept: the label
 * text, which is edited, exported and written to web pages, and the dynamic text, a pattern that
 * is loaded and saved with the item. XexpandDynamicLabelText works out the label text from the
 * pattern and the given indices and leaves the pattern alone, so the same item can be expanded
 * again for another channel or band.
 */
#include "panels/drawing/XDrawingLabelComponent.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"

namespace
{
    const bool registeredDrawingLabelComponent = XObjectFactory::XregisterClass<XDrawingLabelComponent> (XClassKey::XDrawingLabelComponent);

    enum PropertyDrawingLabelComponent { LABEL_TEXT = 33 };

    // Ordered by rising frequency, from "20" at index 0 to "20K" at index 30.
    // XexpandDynamicLabelText steps through the table by arithmetic, so inserting or moving an
    // entry would shift the labels of the coarser band layouts.
    const char* const bandLabels[XDrawingLabelComponent::XNUM_BAND_LABELS] = {
        "20",  "25",  "31.5", "40",   "50",  "63",   "80",  "100", "125", "160", "200",  "250", "315", "400",  "500", "630",
        "800", "1K",  "1.25K", "1.6K", "2K", "2.5K", "3.15K", "4K", "5K", "6.3K", "8K", "10K", "12.5K", "16K", "20K"
    };

    // "#i" or "#o": the listed name when there is a non-empty one, else the
    // dynamic text with the mark replaced by index + 1.
    juce::String nameOrNumbered (const juce::String& dynamic, const char* mark, int index, const juce::StringArray& names)
    {
        // A listed name replaces the whole text, not just the mark. "Input #i" with index 2
        // becomes "Mic" if that is the third name, and "Input 3" if that name is empty or the list
        // is shorter.
        if (index >= 0 && index < names.size() && names[index].isNotEmpty())
            return names[index];
        // Widened before adding 1, so the largest int does not overflow. Only the first mark is
        // replaced.
        return dynamic.replaceFirstOccurrenceOf (mark, juce::String ((juce::int64) index + 1));
    }
}

const char* XDrawingLabelComponent::XgetBandLabel (int index)
{
    // Returns null outside the table, so a caller has to test the result before making a string of
    // it.
    return index >= 0 && index < XNUM_BAND_LABELS ? bandLabels[index] : nullptr;
}

void XDrawingLabelComponent::XobjectInitialize()
{
    xlabelText.clear();
    xdynamicLabelText.clear();
    xinitializeDrawing (XSHAPE_KIND_BITS, 60, 20);
}

void XDrawingLabelComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XDrawingComponent::XobjectClone (target, deep);
    if (auto* other = xcloneTarget<XDrawingLabelComponent> (target, "XDrawingLabelComponent"))
    {
        other->xlabelText = xlabelText;
        other->xdynamicLabelText = xdynamicLabelText;
    }
}

bool XDrawingLabelComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;
    xlabelText = element.getStringAttribute ("LABEL_TEXT");
    // NAME serves as a fallback when LABEL_TEXT is absent or empty. The text read this way is
    // written as LABEL_TEXT on the next save.
    if (xlabelText.isEmpty())
        xlabelText = element.getStringAttribute ("NAME");
    xdynamicLabelText = element.getStringAttribute ("DYNAMIC_LABEL_TEXT");
    return true;
}

bool XDrawingLabelComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return XDrawingComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
           && (xlabelText.isEmpty() || XModelXml::XwriteEscapedAttribute (out, "LABEL_TEXT", xlabelText))
           && (xdynamicLabelText.isEmpty() || XModelXml::XwriteEscapedAttribute (out, "DYNAMIC_LABEL_TEXT", xdynamicLabelText));
}

bool XDrawingLabelComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDrawingComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    list.XaddProperty (LABEL_TEXT, xisReadOnly (flagA, flagB), xlabelText);
    return true;
}

bool XDrawingLabelComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XDrawingComponent::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId != LABEL_TEXT)
        return false;
    xlabelText = value.toString();
    XmarkModified (true);
    return true;
}

bool XDrawingLabelComponent::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>&,
                                                int& handleCounter, juce::uint32)
{
    int x = 0, y = 0;
    xgetDXFBox (origin, x, y);
    // Fill, outline and text are written in this order so that a reader drawing the entities in
    // file order does not cover the text with the fill.
    XDXFWriter::XwriteDXFRoundedHatch (out, handleCounter, x, y, xwidth, xheight, 4, XgetRGBOfColourName (xfillColour));
    XDXFWriter::XwriteDXFLWPolyline (out, handleCounter, x, y, xwidth, xheight, 4, XgetRGBOfColourName (xborderColour));
    XDXFWriter::XwriteDXFMText (out, handleCounter, xlabelText, xwidth, xheight, (float) (xfontSize / 2), 5,
                                XgetRGBOfColourName (xtextColour), x, y);
    return true;
}

bool XDrawingLabelComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                                XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    const auto text = xscriptText (xlabelText);
    const juce::String id (XgetComponentID());
    return xwriteWebEntry (pageStream, scriptStream, pageMap, pageIndex, entryCounter, "objType:\"Label\", ",
                           "objLabel:\"" + text + "\", labelText:\"" + text + "\"",
                           "   <!-- Label -->\n   <div class=\"XLabelObject\" id=\"X_" + id + "_Obj\" >\n"
                               + "   <div class=\"XLabelName\" id=\"X_" + id + "_Name\"></div>\n   </div>\n");
}

void XDrawingLabelComponent::XexpandDynamicLabelText (int bandCountKind, int inputIndex, int outputIndex,
                                                      const juce::StringArray& inputNames, const juce::StringArray& outputNames)
{
    const auto dynamic = xdynamicLabelText;
    // Without a pattern the label is a fixed text and stays exactly as the user typed it.
    if (dynamic.isEmpty())
        return;

    // Remembered so that listeners are told only if the marks led to a different text.
    const auto before = xlabelText;
    if (dynamic.contains ("#i"))
        xlabelText = nameOrNumbered (dynamic, "#i", inputIndex, inputNames);
    if (dynamic.contains ("#o"))
        xlabelText = nameOrNumbered (dynamic, "#o", outputIndex, outputNames);
    // The band number comes from outputIndex, which doubles as the band index here and in the
    // frequency case below.
    if (dynamic.contains ("#f"))
        xlabelText = dynamic.replaceFirstOccurrenceOf ("#f", juce::String ((juce::int64) outputIndex + 1));

    // Compared as a whole text. Its only "#" is followed by a capital G, so none of the marks
    // tested above has touched the label by this point.
    if (dynamic == "#GEQFrequency")
    {
        const juce::int64 band = outputIndex;
        // Maps a band of a 10, 15 or 31 band layout to the table of 31. With 10 bands, band 0
        // gives index 2, "31.5", band 5 gives 17, "1K", and band 9 gives 29, "16K". With 15 bands,
        // band 0 gives 1, "25", and band 14 gives 29 again. The 64-bit type keeps the
        // multiplication from overflowing before the range test, and an index outside the table
        // leaves the label text unchanged.
        const juce::int64 index = bandCountKind == 10 ? band * 3 + 2 : bandCountKind == 15 ? band * 2 + 1 : bandCountKind == 31 ? band : 0;
        if (index >= 0 && index < XNUM_BAND_LABELS)
            xlabelText = bandLabels[index];
        XsendChangeMessage();
        return;
    }
    if (xlabelText != before)
        XsendChangeMessage();
}
