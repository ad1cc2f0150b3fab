/*
 * Checks drawings with an independent reader: it writes a Python script beside the drawing, runs
 * it with the drawing's path and parses the JSON it prints.
 */
#include "DxfReadBack.h"

namespace
{
    // Turns each model space entity into one JSON row. Text escapes are decoded, so \U+00E9
    // becomes the single character with code E9 hex. A hatch's line edges give both of their ends,
    // so a rectangle of 4 edges yields 8 points with each corner twice; paths without edges add
    // none.
    const char* readerScript = R"PY(
import json, re, sys
import ezdxf
from ezdxf import bbox
def unescape(text):
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
doc = ezdxf.readfile(sys.argv[1])
out = []
for e in doc.modelspace():
    kind = e.dxftype()
    row = {"type": kind, "color": e.dxf.get("true_color", None), "handle": e.dxf.handle}
    if kind == "MTEXT":
        row["text"] = unescape(e.plain_text())
        row["x"] = e.dxf.insert[0]
        row["y"] = e.dxf.insert[1]
        row["attachment"] = e.dxf.attachment_point
        row["height"] = e.dxf.char_height
        row["width"] = e.dxf.width
    elif kind == "LINE":
        row["box"] = [e.dxf.start[0], e.dxf.start[1], e.dxf.end[0], e.dxf.end[1]]
    elif kind == "LWPOLYLINE":
        row["points"] = [[p[0], p[1]] for p in e.get_points("xy")]
        row["vertices"] = len(e)
        row["closed"] = bool(e.is_closed)
    elif kind == "POLYLINE":
        row["points"] = [[p[0], p[1]] for p in e.points()]
        row["vertices"] = len(row["points"])
        row["closed"] = bool(e.is_closed)
    elif kind == "HATCH":
        edges = [edge for path in e.paths for edge in getattr(path, "edges", [])]
        pts = []
        for edge in edges:
            if edge.EDGE_TYPE == "LineEdge":
                pts.append([round(edge.start[0], 3), round(edge.start[1], 3)])
                pts.append([round(edge.end[0], 3), round(edge.end[1], 3)])
        row["points"] = pts
        row["lines"] = sum(1 for edge in edges if edge.EDGE_TYPE == "LineEdge")
        row["arcs"] = sum(1 for edge in edges if edge.EDGE_TYPE == "ArcEdge")
        row["ellipses"] = sum(1 for edge in edges if edge.EDGE_TYPE == "EllipseEdge")
        row["sources"] = [h for path in e.paths for h in getattr(path, "source_boundary_objects", [])]
        b = bbox.extents([e])
        row["box"] = [b.extmin[0], b.extmin[1], b.extmax[0], b.extmax[1]] if b.has_data else []
    elif kind == "ELLIPSE":
        row["center"] = [e.dxf.center[0], e.dxf.center[1]]
        row["major"] = [e.dxf.major_axis[0], e.dxf.major_axis[1]]
        row["ratio"] = e.dxf.ratio
    elif kind == "IMAGE":
        row["x"] = e.dxf.insert[0]
        row["y"] = e.dxf.insert[1]
        row["scale"] = e.dxf.u_pixel[0]
        row["pixels"] = [e.dxf.image_size[0], e.dxf.image_size[1]]
        image_def = doc.entitydb.get(e.dxf.image_def_handle)
        row["file"] = image_def.dxf.filename if image_def is not None else ""
    out.append(row)
print(json.dumps({"entities": out, "errors": len(doc.audit().errors)}))
)PY";
}

namespace morixtest
{
    juce::var readDxfBack (const juce::File& drawing)
    {
        // The script replaces any earlier copy in the drawing's folder, which must be writable.
        const auto script = drawing.getSiblingFile ("read_drawing.py");
        if (! script.replaceWithText (readerScript))
            return {};
        juce::ChildProcess reader;
        if (! reader.start (juce::StringArray { "/usr/bin/python3", script.getFullPathName(), drawing.getFullPathName() }))
            return {};
        // Read before waiting: a child whose output fills the pipe would block and not finish.
        const auto output = reader.readAllProcessOutput();
        reader.waitForProcessToFinish (60000);
        // The reader may print warnings before the result. json.dumps puts the result on one line,
        // so the last line starting with a brace is taken. Without a preceding line the search
        // finds nothing and the whole output is parsed; output that is not JSON, such as an error
        // trace, gives void.
        return juce::JSON::parse (output.fromLastOccurrenceOf ("\n{", true, false).trim());
    }
}
