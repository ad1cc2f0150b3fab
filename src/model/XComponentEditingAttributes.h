#pragma once
#include "core/object/XBaseObject.h"

// The view settings an editor keeps for a container: position, size and
// zoom, element EDIT_ATTR. Cloning copies only the root object's fields.
class XComponentEditingAttributes : public XBaseObject
{
public:
    static constexpr int XOBJECT_ID = 231000;

    // X, Y, WIDTH, HEIGHT (default 0) and SCALE (default 1.0).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<EDIT_ATTR", the attributes, ">", "\n</EDIT_ATTR>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // DEF_ID; X, Y, WIDTH, HEIGHT when above 0; SCALE when below 1.0.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    // Each answers whether anything changed.
    bool XsetPosition (int x, int y);
    bool XsetSize (int width, int height);
    // Ignores a change smaller than 0.01.
    bool XsetScale (double scale);

    int XgetX() const { return xx; }
    int XgetY() const { return xy; }
    int XgetWidth() const { return xwidth; }
    int XgetHeight() const { return xheight; }
    double XgetScale() const { return xscale; }

private:
    int xx = 0;
    int xy = 0;
    int xwidth = 0;
    int xheight = 0;
    double xscale = 1.0;
};
