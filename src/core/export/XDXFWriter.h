#pragma once
#include "core/Juce.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFPage.h"

// The drawing export (text DXF, AC1018) and the writers with which the model
// objects draw themselves into it. All operations are static and act on the
// process-wide export state and on the stream they are given; the project
// container offers them as its own.
//
// Line format: every line is written as a line feed followed by the text, so
// the file never ends with a line feed. Coordinates are drawing units, y up.
// A shape's box is given by its top-left corner (x, y); it extends right by
// its width and down by its height.
struct XDXFWriter
{
    // The colour value that means "no colour given": group 420 is left out.
    static constexpr int kNoColour = (int) 0xFF000000;
    // The first handle of every file.
    static constexpr int kFirstHandle = 1000;

    // --- value writers ------------------------------------------------------
    static bool XwriteDXFString (juce::OutputStream& stream, const juce::String& text);
    static bool XwriteDXFString (juce::OutputStream& stream, const char* text);
    static bool XwriteDXFInteger (juce::OutputStream& stream, int value);
    // "%g" with six significant digits, always with a dot.
    static bool XwriteDXFReal (juce::OutputStream& stream, float value);
    // Every character as "\U+" and four upper-case hex digits of its code point.
    static bool XwriteDXFEscapedText (juce::OutputStream& stream, const juce::String& text);

    // --- entity writers: each writes one entity and advances the handle ------
    static bool XwriteDXFLine (juce::OutputStream& stream, int& handle,
                               int startX, int startY, int endX, int endY, int colour);
    // Open polyline through the points; the list is taken over.
    static bool XwriteDXFPolyline (juce::OutputStream& stream, int& handle,
                                   juce::Array<juce::Point<int>> points, int colour);
    // Closed polyline along the box, corners rounded when radius > 0.
    static bool XwriteDXFLWPolyline (juce::OutputStream& stream, int& handle,
                                     int x, int y, int width, int height,
                                     juce::uint16 radius, int colour);
    static bool XwriteDXFEllipse (juce::OutputStream& stream, int& handle,
                                  int width, int height, int colour, int x, int y);
    // Attachment 4 middle left, 5 middle centre, 6 middle right.
    static bool XwriteDXFMText (juce::OutputStream& stream, int& handle, const juce::String& text,
                                int boxWidth, int boxHeight, float charHeight,
                                int attachment, int colour, int x, int y);
    // The picture fitted into the box width (shrunk, never enlarged), hanging
    // from the box's top edge. The image record comes from XaddImage.
    static bool XwriteDXFImage (juce::OutputStream& stream, int& handle,
                                int boxWidth, const XDXFImage& image, int x, int y);
    // Solid triangle: an arrowhead pointing left or right.
    static bool XwriteDXFHatch (juce::OutputStream& stream, int& handle,
                                int width, int height, bool pointsLeft, int colour, int x, int y);
    // Solid ellipse; boundaryHandle names the ELLIPSE that outlines it.
    static bool XwriteDXFEllipseHatch (juce::OutputStream& stream, int& handle, int boundaryHandle,
                                       int width, int height, int colour, int x, int y);
    static bool XwriteDXFRoundedHatch (juce::OutputStream& stream, int& handle,
                                       int x, int y, int width, int height,
                                       juce::uint16 radius, int colour);
    static bool XwriteDXFRoundedRectangle (juce::OutputStream& stream, int& handle,
                                           int width, int height, int colour, int x, int y);

    // --- sections and objects -----------------------------------------------
    static bool XwriteDXFImageDef (juce::OutputStream& stream, int width, int height,
                                   const XDXFImage& image, const juce::String& relativePath);
    static bool XwriteDXFEndSection (juce::OutputStream& stream);
    static bool XwriteDXFEndOfFile (juce::OutputStream& stream);
    static bool XwriteDXFEntitiesSectionStart (juce::OutputStream& stream);

    // --- the export ---------------------------------------------------------
    // Writes the pages side by side into one drawing and moves it onto the
    // target. Null entries are skipped. True when the drawing was written and
    // moved.
    static bool XsaveDXF (const juce::Array<XDXFPage*>& pages, const juce::String& target);
    // One drawing per page, at folders[i] + names[i]; null entries are skipped
    // and keep their index.
    static void XsaveDXFPerPage (const juce::Array<XDXFPage*>& pages,
                                 const juce::StringArray& folders, const juce::StringArray& names);

    // The temporary file every export writes first.
    static juce::File XgetTempFile();

private:
    static void writeHead (juce::OutputStream& stream, int& handle, const char* type,
                           int colour, const char* subclass);
    static void writeHatchStart (juce::OutputStream& stream, int& handle, int colour, int edges);
    static void writeHatchTail (juce::OutputStream& stream, bool elliptic, int boundaryHandle);
};
