// The value writers and the entity writers of the drawing export.
#include "core/export/XDXFWriter.h"
#include <charconv>
#include <cmath>

namespace
{
    using S = juce::OutputStream;

    // The line break goes before the text, so the output ends without one and whatever follows has
    // to bring its own. The results of both writes are dropped here, so a refused write must be
    // noticed by the stream itself.
    void writeLine (S& s, const char* text, size_t length)
    {
        s.writeByte ('\n');
        s.write (text, length);
    }

    // Groups whose value is a literal text.
    void group (S& s, const char* code, const char* value)
    {
        // A DXF group is two lines, code and then value. One line too many or too few would shift
        // the meaning of all the pairs after it.
        XDXFWriter::XwriteDXFString (s, code);
        XDXFWriter::XwriteDXFString (s, value);
    }

    void groupInt (S& s, const char* code, int value)
    {
        XDXFWriter::XwriteDXFString (s, code);
        XDXFWriter::XwriteDXFInteger (s, value);
    }

    void groupReal (S& s, const char* code, float value)
    {
        XDXFWriter::XwriteDXFString (s, code);
        XDXFWriter::XwriteDXFReal (s, value);
    }

    // Centre, major-axis end (relative to the centre) and minor/major ratio of
    // the ellipse that fills a box.
    struct EllipseGeometry
    {
        float cx, cy, axisX, axisY, ratio;
        bool widthIsMajor;
    };

    // (x, y) is the top left corner and y grows upwards, so the centre lies below y. A box 40 wide
    // and 20 high at (10, 100) gives centre (30, 90), axisX 20 and ratio 0.5.
    EllipseGeometry ellipseIn (int width, int height, int x, int y)
    {
        // The empty braces zero both axis parts; each branch below then sets just one of them.
        EllipseGeometry g {};
        g.cx = (float) (x + width * 0.5);
        g.cy = (float) (y - height * 0.5);
        // The longer side becomes the divisor, which keeps the ratio at 1 or below for positive
        // sides. A square takes the else branch, with a vertical axis and ratio 1.
        g.widthIsMajor = width > height;
        if (g.widthIsMajor)
        {
            g.axisX = g.cx - (float) x;
            g.ratio = (float) height / (float) width;
        }
        else
        {
            g.axisY = (float) y - g.cy;
            g.ratio = (float) width / (float) height;
        }
        return g;
    }

    // A box without extent has no ellipse: the ratio would be 0/0 (or the
    // major axis 0). Such an entity is left out; its handle is still used up.
    bool hasNoEllipse (const EllipseGeometry& g)
    {
        // With sides of 0 or more, the divisor is 0 only when both sides are, and 0/0 gives NaN.
        return ! std::isfinite (g.ratio);
    }

    // Used for the ELLIPSE entity and for the elliptic hatch edge, which share these group codes,
    // so the outline and the fill of the same box coincide.
    void writeEllipseGeometry (S& s, const EllipseGeometry& g)
    {
        groupReal (s, "10", g.cx);
        groupReal (s, "20", g.cy);
        if (g.widthIsMajor)
        {
            groupReal (s, "11", g.axisX);
            group (s, "21", "0.0");
        }
        else
        {
            group (s, "11", "0.0");
            groupReal (s, "21", g.axisY);
        }
        groupReal (s, "40", g.ratio);
    }

    // Group 72 tells the kind of hatch edge: 1 for a line, 2 for a circular arc, 3 for an elliptic
    // arc.
    void lineEdge (S& s, float x1, float y1, float x2, float y2)
    {
        group (s, "72", "1");
        groupReal (s, "10", x1);
        groupReal (s, "20", y1);
        groupReal (s, "11", x2);
        groupReal (s, "21", y2);
    }

    void lineEdgeInt (S& s, int x1, int y1, int x2, int y2)
    {
        group (s, "72", "1");
        groupInt (s, "10", x1);
        groupInt (s, "20", y1);
        groupInt (s, "11", x2);
        groupInt (s, "21", y2);
    }

    // Group 73 set to 0 makes the arc clockwise, and its angles are then counted clockwise as
    // well: 180 to 270 runs from the leftmost point of the circle to its top, not to its bottom.
    void arcEdge (S& s, int cx, int cy, int radius, int startAngle, int endAngle)
    {
        group (s, "72", "2");
        groupInt (s, "10", cx);
        groupInt (s, "20", cy);
        groupInt (s, "40", radius);
        groupInt (s, "50", startAngle);
        groupInt (s, "51", endAngle);
        group (s, "73", "0");
    }
}

// --- value writers ----------------------------------------------------------

bool XDXFWriter::XwriteDXFString (juce::OutputStream& stream, const juce::String& text)
{
    // sizeInBytes counts the closing zero byte, which must not get into the drawing.
    const auto utf8 = text.toUTF8();
    writeLine (stream, utf8.getAddress(), utf8.sizeInBytes() - 1);
    return true;
}

// Takes string literals without building a juce::String. The text must not be null, since strlen
// reads it at once.
bool XDXFWriter::XwriteDXFString (juce::OutputStream& stream, const char* text)
{
    writeLine (stream, text, std::strlen (text));
    return true;
}

bool XDXFWriter::XwriteDXFInteger (juce::OutputStream& stream, int value)
{
    // The longest value, -2147483648, needs 11 characters. to_chars adds no closing zero, so the
    // length comes from r.ptr.
    char buffer[16];
    const auto r = std::to_chars (buffer, buffer + sizeof (buffer), value);
    writeLine (stream, buffer, (size_t) (r.ptr - buffer));
    return true;
}

bool XDXFWriter::XwriteDXFReal (juce::OutputStream& stream, float value)
{
    // to_chars is locale-independent; general format with precision 6 is "%g".
    char buffer[48];
    // Six significant digits, not six decimals: 30 is written as 30 and 1234.567 as 1234.57.
    const auto r = std::to_chars (buffer, buffer + sizeof (buffer), (double) value,
                                  std::chars_format::general, 6);
    writeLine (stream, buffer, (size_t) (r.ptr - buffer));
    return true;
}

bool XDXFWriter::XwriteDXFEscapedText (juce::OutputStream& stream, const juce::String& text)
{
    // Plain letters are escaped too, so "A" becomes \U+0041. That way a backslash, brace or line
    // break in the text can neither act as an MTEXT format code nor split the value over two
    // lines.
    static const char* hex = "0123456789ABCDEF";
    juce::MemoryOutputStream escaped;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = (juce::uint32) p.getAndAdvance() & 0xFFFFu;
        const char item[] = { '\\', 'U', '+', hex[(c >> 12) & 15], hex[(c >> 8) & 15],
                              hex[(c >> 4) & 15], hex[c & 15] };
        escaped.write (item, sizeof (item));
    }
    writeLine (stream, static_cast<const char*> (escaped.getData()), escaped.getDataSize());
    return true;
}

// --- entity writers ---------------------------------------------------------

void XDXFWriter::writeHead (juce::OutputStream& s, int& handle, const char* type,
                            int colour, const char* subclass)
{
    XwriteDXFString (s, "0");
    XwriteDXFString (s, type);
    // The counter moves on here, so a caller that wants to refer to this entity later has to note
    // the number before the call. It is written in decimal, as are the references in groups 330
    // and 340, so both sides match.
    groupInt (s, "5", handle++);
    group (s, "100", "AcDbEntity");
    // Without group 420 the entity has no true colour of its own; images are written that way.
    if (colour != kNoColour)
        groupInt (s, "420", colour);
    group (s, "100", subclass);
}

bool XDXFWriter::XwriteDXFLine (juce::OutputStream& s, int& handle,
                                int startX, int startY, int endX, int endY, int colour)
{
    writeHead (s, handle, "LINE", colour, "AcDbLine");
    groupInt (s, "10", startX);
    groupInt (s, "20", startY);
    groupInt (s, "11", endX);
    groupInt (s, "21", endY);
    return true;
}

bool XDXFWriter::XwriteDXFPolyline (juce::OutputStream& s, int& handle,
                                    juce::Array<juce::Point<int>> points, int colour)
{
    writeHead (s, handle, "LWPOLYLINE", colour, "AcDbPolyline");
    // The count has to come before the points and agree with them. No closed flag follows, so the
    // line stays open unless the caller repeats the first point.
    groupInt (s, "90", points.size());
    for (const auto& p : points)
    {
        groupInt (s, "10", p.x);
        groupInt (s, "20", p.y);
    }
    return true;
}

bool XDXFWriter::XwriteDXFLWPolyline (juce::OutputStream& s, int& handle,
                                      int x, int y, int width, int height,
                                      juce::uint16 radius, int colour)
{
    // The radius is expected to be at most half the shorter side; beyond that the straight parts
    // would run backwards.
    const int r = radius;
    writeHead (s, handle, "LWPOLYLINE", colour, "AcDbPolyline");
    // A rounded corner needs two vertices, where its arc starts and where it ends, so four corners
    // make eight.
    groupInt (s, "90", r > 0 ? 8 : 4);
    group (s, "70", "1");
    group (s, "43", "0.0");

    if (r == 0)
    {
        const juce::Point<int> corners[] = { { x, y }, { x + width, y },
                                             { x + width, y - height }, { x, y - height } };
        for (const auto& p : corners)
        {
            groupInt (s, "10", p.x);
            groupInt (s, "20", p.y);
        }
        return true;
    }

    // Clockwise from the left side, in pairs of arc start and arc end. For a box of 100 by 50 at
    // (0, 100) with radius 10 the first pair is (0, 90) and (10, 100).
    const juce::Point<int> vertices[] = {
        { x, y - r }, { x + r, y },
        { x + width - r, y }, { x + width, y - r },
        { x + width, y - height + r }, { x + width - r, y - height },
        { x + r, y - height }, { x, y - height + r } };
    for (int i = 0; i < 8; ++i)
    {
        groupInt (s, "10", vertices[i].x);
        groupInt (s, "20", vertices[i].y);
        // A bulge belongs to the vertex written just before it and bends the segment that leaves
        // it. Even vertices start a corner, odd ones a straight side. The value is the tangent of
        // a quarter of the 90 degree arc, negative for clockwise.
        if (i % 2 == 0)
            group (s, "42", "-0.4142135623730951");   // quarter circle, clockwise
    }
    return true;
}

bool XDXFWriter::XwriteDXFEllipse (juce::OutputStream& s, int& handle,
                                   int width, int height, int colour, int x, int y)
{
    const auto g = ellipseIn (width, height, x, y);
    if (hasNoEllipse (g))
    {
        ++handle;
        return true;
    }

    writeHead (s, handle, "ELLIPSE", colour, "AcDbEllipse");
    writeEllipseGeometry (s, g);
    group (s, "41", "0");
    // Written in full precision, because XwriteDXFReal would round the end parameter to 6.28319,
    // which is not exactly one turn.
    XwriteDXFString (s, "42");
    char buffer[32];
    const auto r = std::to_chars (buffer, buffer + sizeof (buffer), juce::MathConstants<double>::twoPi);
    writeLine (s, buffer, (size_t) (r.ptr - buffer));
    return true;
}

bool XDXFWriter::XwriteDXFMText (juce::OutputStream& s, int& handle, const juce::String& text,
                                 int boxWidth, int boxHeight, float charHeight,
                                 int attachment, int colour, int x, int y)
{
    // The insertion point has to sit where the attachment expects it: 5 is middle centre, 6 middle
    // right, and other values use the left edge. With x 10 and a width of 101, attachment 5 gives
    // 60, as the half is cut to 50.
    int px = x;
    if (attachment == 5)
        px = x + boxWidth / 2;
    else if (attachment == 6)
        px = x + boxWidth;

    writeHead (s, handle, "MTEXT", colour, "AcDbMText");
    groupInt (s, "10", px);
    // Half the height down from the top edge, which suits the middle row of attachments, 4 to 6.
    groupInt (s, "20", y - boxHeight / 2);
    groupReal (s, "40", charHeight);
    groupInt (s, "41", boxWidth);
    groupInt (s, "71", attachment);
    group (s, "72", "1");
    XwriteDXFString (s, "1");
    XwriteDXFEscapedText (s, text);
    group (s, "73", "1");
    group (s, "44", "1.0");
    return true;
}

bool XDXFWriter::XwriteDXFImage (juce::OutputStream& s, int& handle,
                                 int boxWidth, const XDXFImage& image, int x, int y)
{
    int pixelWidth = 0, pixelHeight = 0;
    image.XgetPixelSize (pixelWidth, pixelHeight);
    const float iw = (float) pixelWidth;
    const float ih = (float) pixelHeight;

    // Shrunk to the box width, never enlarged; an empty picture keeps scale 1.
    const float scale = iw > 0.0f ? juce::jmin (1.0f, (float) boxWidth / iw) : 1.0f;
    // Centres the picture across the box. At 200 by 100 pixels in a box 100 wide the scale is 0.5
    // and px equals x; at 40 pixels wide the scale is 1 and px is x + 30.
    const float px = (float) ((boxWidth - scale * iw) * 0.5 + x);
    // An IMAGE is placed by its lower left corner, so the scaled height is taken off the top edge.
    const float py = (float) y - scale * ih;

    writeHead (s, handle, "IMAGE", kNoColour, "AcDbRasterImage");
    groupReal (s, "10", px);
    groupReal (s, "20", py);
    groupReal (s, "11", scale);
    group (s, "21", "0.0");
    group (s, "31", "0.0");
    group (s, "12", "0.0");
    groupReal (s, "22", scale);
    group (s, "32", "0.0");
    groupInt (s, "13", (int) iw);
    groupInt (s, "23", (int) ih);
    // Ties the entity to its IMAGEDEF, which XwriteDXFImageDef writes later with the same number.
    groupInt (s, "340", image.handle);
    group (s, "71", "1");
    group (s, "14", "0");
    group (s, "24", "0");
    groupInt (s, "14", (int) iw);
    groupInt (s, "24", (int) ih);
    return true;
}

void XDXFWriter::writeHatchStart (juce::OutputStream& s, int& handle, int colour, int edges)
{
    writeHead (s, handle, "HATCH", colour, "AcDbHatch");
    group (s, "10", "0.0");
    group (s, "20", "0.0");
    group (s, "30", "0.0");
    group (s, "210", "0.0");
    group (s, "220", "0.0");
    group (s, "230", "1.0");
    group (s, "2", "SOLID");
    group (s, "70", "1");
    group (s, "71", "1");
    group (s, "91", "1");
    group (s, "92", "1");
    // The caller must write exactly this many edges next, and then the tail.
    groupInt (s, "93", edges);
}

void XDXFWriter::writeHatchTail (juce::OutputStream& s, bool elliptic, int boundaryHandle)
{
    // An elliptic hatch names the entity that bounds it; the others name none, and boundaryHandle
    // is ignored.
    if (elliptic)
    {
        group (s, "97", "1");
        groupInt (s, "330", boundaryHandle);
    }
    else
    {
        group (s, "97", "0");
    }
    group (s, "75", elliptic ? "1" : "0");
    group (s, "76", "1");
    group (s, "98", "1");
    group (s, "10", "0.0");
    group (s, "20", "0.0");
    group (s, "450", "0");
    group (s, "451", "0");
    group (s, "460", "0.0");
    group (s, "461", "0.0");
    group (s, "452", elliptic ? "0" : "1");
    group (s, "462", "1.0");
    group (s, "453", "2");
    group (s, "463", "0.0");
    group (s, "463", "1.0");
    group (s, "470", "LINEAR");
}

bool XDXFWriter::XwriteDXFHatch (juce::OutputStream& s, int& handle,
                                 int width, int height, bool pointsLeft, int colour, int x, int y)
{
    // Kept as a double so that an odd height puts the tip on the half: height 15 at y 100 gives
    // 92.5.
    const double half = height / 2.0;
    float p[3][2];
    if (pointsLeft)
    {
        p[0][0] = (float) x;           p[0][1] = (float) (y - half);
        p[1][0] = (float) (x + width); p[1][1] = (float) (y - height);
        p[2][0] = (float) (x + width); p[2][1] = (float) y;
    }
    else
    {
        p[0][0] = (float) x;           p[0][1] = (float) y;
        p[1][0] = (float) (x + width); p[1][1] = (float) (y - half);
        p[2][0] = (float) x;           p[2][1] = (float) (y - height);
    }

    writeHatchStart (s, handle, colour, 3);
    for (int i = 0; i < 3; ++i)
    {
        // The remainder leads the last edge from point 2 back to point 0, which closes the
        // triangle.
        const int j = (i + 1) % 3;
        lineEdge (s, p[i][0], p[i][1], p[j][0], p[j][1]);
    }
    writeHatchTail (s, false, 0);
    return true;
}

bool XDXFWriter::XwriteDXFEllipseHatch (juce::OutputStream& s, int& handle, int boundaryHandle,
                                        int width, int height, int colour, int x, int y)
{
    const auto g = ellipseIn (width, height, x, y);
    // The same test as in XwriteDXFEllipse, so for one and the same box the fill is left out
    // whenever its outline is.
    if (hasNoEllipse (g))
    {
        ++handle;
        return true;
    }

    writeHatchStart (s, handle, colour, 1);
    group (s, "72", "3");
    writeEllipseGeometry (s, g);
    // Degrees here, whereas the ELLIPSE entity takes its end parameter in radians.
    group (s, "50", "0.0");
    group (s, "51", "360");
    group (s, "73", "1");
    writeHatchTail (s, true, boundaryHandle);
    return true;
}

bool XDXFWriter::XwriteDXFRoundedHatch (juce::OutputStream& s, int& handle,
                                        int x, int y, int width, int height,
                                        juce::uint16 radius, int colour)
{
    const int r = radius;
    writeHatchStart (s, handle, colour, 8);
    // The eight edges form one closed clockwise loop, each starting where the one before it ends.
    // This arc runs from (x, y - r) to (x + r, y), where the top line begins, and the left line
    // returns to (x, y - r). Changing the order would break the chain.
    arcEdge (s, x + r, y - r, r, 180, 270);                                   // top left
    lineEdgeInt (s, x + r, y, x + width - r, y);                              // top
    arcEdge (s, x + width - r, y - r, r, 270, 360);                           // top right
    lineEdgeInt (s, x + width, y - r, x + width, y - height + r);             // right
    arcEdge (s, x + width - r, y - height + r, r, 360, 450);                  // bottom right
    lineEdgeInt (s, x + width - r, y - height, x + r, y - height);            // bottom
    arcEdge (s, x + r, y - height + r, r, 90, 180);                           // bottom left
    lineEdgeInt (s, x, y - height + r, x, y - r);                             // left
    writeHatchTail (s, false, 0);
    return true;
}

bool XDXFWriter::XwriteDXFRoundedRectangle (juce::OutputStream& s, int& handle,
                                            int width, int height, int colour, int x, int y)
{
    // Radius 0 shrinks the four arcs to points, so this fills a box with square corners.
    return XwriteDXFRoundedHatch (s, handle, x, y, width, height, 0, colour);
}
