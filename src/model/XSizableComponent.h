#pragma once
#include "model/XComponent.h"
#include <atomic>

class XContainerInterface;
class XParameterPageMap;

// A component with a position, a size, three colours (names of the named
// colour table) and a font size: their attributes, property rows and edits,
// its box in the drawing export and its geometry line in the web panels.
// When the object is also a container (XContainerInterface) it reads and
// writes the container's size and children inside its own element, and draws
// a sheet container's children in display order.
//
// The kind bit set says which kinds of container accept the object on a drop
// or paste; initialisation clears it, the concrete classes set their bits.
class XSizableComponent : public XComponent
{
public:
    static constexpr const char* XDEFAULT_FILL_COLOUR = "black";
    static constexpr const char* XDEFAULT_TEXT_COLOUR = "white";
    static constexpr const char* XDEFAULT_BORDER_COLOUR = "darkslategrey";
    static constexpr int XDEFAULT_FONT_SIZE = 15;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    // Attributes; then, for a container, its children. An undoable container
    // carries its loading flag for the whole read.
    bool XloadXML (const juce::XmlElement& element) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter) override;
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    void XrequestRefresh() override;
    XComponent* XgetParentComponent() override;

    // The geometry and colour lines of the item's entry in the page's
    // object-list script. Kinds that add fields of their own write them after
    // these, into the same streams; the page map collects which page shows
    // each bound parameter. False, with a log line, when a stream is missing.
    virtual bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                    XParameterPageMap* pageMap, int pageIndex, int& entryCounter);
    virtual bool XsizableCheck (int, int) { return true; }

    void XgetColours (juce::String& fill, juce::String& border, juce::String& text) const;
    // The same names without a copy, for readers that only look at them.
    const juce::String& XgetFillColourName() const { return xfillColour; }
    const juce::String& XgetBorderColourName() const { return xborderColour; }
    const juce::String& XgetTextColourName() const { return xtextColour; }
    void XgetBounds (int& x, int& y, int& width, int& height) const;
    int XgetX() const { return xx; }
    int XgetY() const { return xy; }
    int XgetComponentWidth() const { return xwidth; }
    int XgetComponentHeight() const { return xheight; }
    int XgetFontSize() const { return xfontSize; }
    void XsetPosition (int x, int y) { xx = x; xy = y; }
    void XsetSize (int width, int height) { xwidth = width; xheight = height; }
    void XsetBounds (int x, int y, int width, int height) { XsetPosition (x, y); XsetSize (width, height); }
    void XsetColours (const juce::String& fill, const juce::String& border, const juce::String& text)
    {
        xfillColour = fill; xborderColour = border; xtextColour = text;
    }
    void XsetFontSize (int size) { xfontSize = size; }

    int XgetObjectKindBits() const { return xkindBits; }

    // Text inside double quotes of generated script: backslash and quote escaped.
    static juce::String XescapeScriptText (const juce::String& text);
    // A 64-bit sum of geometry values brought back into the int range.
    static int XclampToInt (juce::int64 value);
    // The colour of a name without its alpha byte (an unknown name gives 0xFFFFFF).
    static int XgetRGBOfColourName (const juce::String& name);

protected:
    void xsetObjectKindBits (int bits) { xkindBits = bits; }
    // The container part of this object, or null.
    XContainerInterface* xgetOwnContainer();
    // True for a container whose sheet flag is set.
    static bool xisSheetContainer (XBaseObject* object);

    int xx = 0;
    int xy = 0;
    int xwidth = 10;
    int xheight = 10;
    // The default colour names as shared texts (0 fill, 1 text, 2 border):
    // a panel makes hundreds of these objects.
    static const juce::String& xdefaultColourName (int which);

    juce::String xfillColour { xdefaultColourName (0) };
    juce::String xtextColour { xdefaultColourName (1) };
    juce::String xborderColour { xdefaultColourName (2) };
    int xfontSize = XDEFAULT_FONT_SIZE;
    int xkindBits = 0;

private:
    // The container part as the cast found it at the first ask: an object's
    // class does not change once it is made, and the cast walks the class
    // tree by name (every module of a schematic asks twice at each save).
    std::atomic<XContainerInterface*> xownContainer { nullptr };
    std::atomic<bool> xownContainerKnown { false };
};
