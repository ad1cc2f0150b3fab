#pragma once

// Marks the drawing items of the control panels: the component drawing export
// draws no box for them.
class XDrawingItemMarker
{
public:
    virtual ~XDrawingItemMarker() = default;
};
