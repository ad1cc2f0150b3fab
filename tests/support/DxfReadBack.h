#pragma once
#include "core/Juce.h"

namespace morixtest
{
    // Reads a drawing back with an outside reader (python3-ezdxf) and returns
    // { "entities": [...], "errors": audit error count }, void when the reader
    // could not run. Every entity has "type", "color" (its true colour,
    // null without one) and "handle" (hexadecimal text); besides:
    //   MTEXT       text (unescaped), x, y, attachment, height, width
    //   LINE        box [start x, start y, end x, end y]
    //   (LW)POLYLINE vertices, closed, points [[x, y], ...]
    //   HATCH       points (ends of its line edges, to 0.001), lines, arcs,
    //               ellipses (edge counts), sources (handles of the boundary
    //               objects), box [min x, min y, max x, max y]
    //   ELLIPSE     center [x, y], major [x, y] (axis vector), ratio
    //   IMAGE       x, y, scale, pixels [w, h], file
    juce::var readDxfBack (const juce::File& drawing);
}
