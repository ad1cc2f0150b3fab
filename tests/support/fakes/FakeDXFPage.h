#pragma once
// A stand-in for a document container as the drawing export sees it: a page
// of a given size that draws a frame, a title and, when asked, a picture, the
// way the real pages do (it moves the origin's y up to its top edge and draws
// its children downwards from there).
#include "core/export/XDXFWriter.h"
#include <functional>
#include <vector>

// The common base of the containers in a fake project's page list.
class FakeDXFContainer
{
public:
    virtual ~FakeDXFContainer() = default;
};

class FakeDXFPage : public FakeDXFContainer, public XDXFPage
{
public:
    FakeDXFPage (int w, int h) : pageWidth (w), pageHeight (h) {}

    int XgetPageWidth() const override { return pageWidth; }
    int XgetPageHeight() const override { return pageHeight; }

    bool XsaveDXF (juce::OutputStream& stream, int& originX, int& originY,
                   int& width, int& height, int& handle) override
    {
        calls.push_back ({ originX, originY, width, height, handle });
        originY += height;
        if (draw)
            draw (stream, originX, originY, handle);
        originX += shiftOriginX;
        return result;
    }

    struct Call { int originX, originY, width, height, handle; };

    int pageWidth, pageHeight;
    std::vector<Call> calls;
    // What the page draws, from its top-left corner (x, y).
    std::function<void (juce::OutputStream&, int x, int y, int& handle)> draw;
    // How far the page moves the origin's x (the export reads it back).
    int shiftOriginX = 0;
    bool result = true;
};

// Some other kind of container in a page list; the export skips it.
class FakeDXFOtherContainer : public FakeDXFContainer
{
};
