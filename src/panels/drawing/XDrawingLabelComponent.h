#pragma once
#include "panels/drawing/XDrawingComponent.h"

// A text on a panel or the network view (112100, network view 70010; 60 x 20):
// the label text (LABEL_TEXT, row 33; a file without it gives the NAME text)
// and a dynamic label text (DYNAMIC_LABEL_TEXT) from which an expandable
// panel rebuilds the label for each copy it makes. Drawn as a rounded box
// (radius 4) with the text centred at half the font size.
class XDrawingLabelComponent : public XDrawingComponent
{
public:
    // The third-octave band labels "20" ... "20K" used by "#GEQFrequency".
    static constexpr int XNUM_BAND_LABELS = 31;
    static const char* XgetBandLabel (int index);

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter,
                            juce::uint32 colour) override;
    // The label text in the entry with every line break as a blank, escaped
    // as a script string.
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;

    // Rebuilds the label text from the dynamic text D (nothing when D is empty):
    //   "#i" in D: the input name at inputIndex when there is a non-empty one,
    //        else D with its first "#i" replaced by inputIndex + 1;
    //   "#o" in D: the same with the output index and names;
    //   "#f" in D: D with its first "#f" replaced by outputIndex + 1;
    //   each step starting again from D, a later one winning;
    //   D exactly "#GEQFrequency": the band label at outputIndex * 3 + 2 for
    //        band count kind 10, * 2 + 1 for 15, the index itself for 31,
    //        else 0; an index past the table leaves the text as it was.
    // A change message follows a GEQ label and any changed text.
    void XexpandDynamicLabelText (int bandCountKind, int inputIndex, int outputIndex, const juce::StringArray& inputNames,
                                  const juce::StringArray& outputNames);

    const juce::String& XgetLabelText() const { return xlabelText; }
    const juce::String& XgetDynamicLabelText() const { return xdynamicLabelText; }
    void XsetDynamicLabelText (const juce::String& text) { xdynamicLabelText = text; }

private:
    juce::String xlabelText;
    juce::String xdynamicLabelText;
};
