// An outside reader opens an exported drawing: the Debian package of the
// ezdxf library (python3-ezdxf) loads it and audits it.
#include "core/export/XDXFWriter.h"
#include "core/app/XSystemSettings.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeDXFPage.h"
#include <gtest/gtest.h>

namespace dxfreaderchecktest
{

namespace
{
    using W = XDXFWriter;

    // The raw literal hands its backslashes to Python untouched. unescape turns \U+00E9 back into
    // é, so texts can be compared as they were before writing. json.dumps puts the whole result on
    // one line, and the test depends on that to find the object in the mixed output.
    const char* readerScript = R"PY(
import json, re, sys
import ezdxf

def unescape(text):
    # \U+XXXX is how a drawing of this version carries any character
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)

doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
auditor = doc.audit()
types = {}
for e in msp:
    types[e.dxftype()] = types.get(e.dxftype(), 0) + 1
result = {
    "version": doc.dxfversion,
    "insunits": doc.header.get("$INSUNITS"),
    "types": types,
    "texts": sorted(unescape(e.plain_text()) for e in msp.query("MTEXT")),
    "handles": sorted(e.dxf.handle for e in msp),
    "imagedefs": sorted(d.dxf.filename for d in doc.objects.query("IMAGEDEF")),
    "image_sizes": sorted([list(e.dxf.image_size)[:2] for e in msp.query("IMAGE")]),
    "image_defs_found": all(doc.entitydb.get(e.dxf.image_def_handle) is not None for e in msp.query("IMAGE")),
    "hatch_paths": sorted(len(h.paths) for h in msp.query("HATCH")),
    "ellipse_ratios": sorted(e.dxf.ratio for e in msp.query("ELLIPSE")),
    "errors": [[e.code, e.message] for e in auditor.errors],
    "fixes": [[e.code, e.message] for e in auditor.fixes],
}
print(json.dumps(result))
)PY";

    // The pixel size chosen here comes back in the image_sizes check, so both must change
    // together.
    juce::MemoryBlock pngOf (int w, int h)
    {
        juce::Image picture (juce::Image::RGB, w, h, true);
        picture.clear (picture.getBounds(), juce::Colours::orange);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (picture, out);
        return out.getMemoryBlock();
    }

    // A page drawn the way the system's pages draw: frame, title, boxes with
    // fills, an arrowhead, a link, an ellipse with its fill, and a picture.
    void drawPage (juce::OutputStream& s, int x, int y, int& handle, const juce::String& title,
                   const juce::MemoryBlock& picture, int width, int height)
    {
        W::XwriteDXFLWPolyline (s, handle, x, y, width, height, 0, W::kNoColour);
        W::XwriteDXFLine (s, handle, x, y - 40, x + width, y - 40, W::kNoColour);
        W::XwriteDXFMText (s, handle, title, width, 40, 12.0f, 5, W::kNoColour, x, y);
        W::XwriteDXFRoundedHatch (s, handle, x + 20, y - 60, 120, 60, 8, 0x00D3D3D3);
        W::XwriteDXFLWPolyline (s, handle, x + 20, y - 60, 120, 60, 8, 0x002F4F4F);
        W::XwriteDXFMText (s, handle, "DSP 1", 120, 60, 10.0f, 4, 0, x + 20, y - 60);
        W::XwriteDXFRoundedRectangle (s, handle, 30, 10, 0x00FF0000, x + 200, y - 60);
        W::XwriteDXFHatch (s, handle, 10, 10, true, (int) 0xFF6060FF, x + 240, y - 60);
        juce::Array<juce::Point<int>> link;
        // The elbow joins two shapes at mid-height, taking y as the top edge. It leaves the 120 by
        // 60 box at x + 20 + 120 = x + 140 and y - 60 - 30 = y - 90, and meets the 30 by 10 shape
        // at x + 200 and y - 60 - 5 = y - 65.
        link.add (juce::Point<int> (x + 140, y - 90), juce::Point<int> (x + 170, y - 90),
                  juce::Point<int> (x + 170, y - 65), juce::Point<int> (x + 200, y - 65));
        W::XwriteDXFPolyline (s, handle, link, W::kNoColour);

        const int outline = handle++;   // reserved for the outline, written after its fill
        // The fill names its outline by handle before that outline exists, which is why the number
        // is taken first. The outline is then written through a copy, so the running handle is not
        // set back and no later entity reuses a number.
        W::XwriteDXFEllipseHatch (s, handle, outline, 80, 40, 0x0000FF00, x + 20, y - 150);
        int reserved = outline;
        W::XwriteDXFEllipse (s, reserved, 80, 40, W::kNoColour, x + 20, y - 150);

        auto* image = XDXFExportState::getInstance().XaddImage ("logo", handle);
        // Only the address is stored, so the picture must outlive the save. Both pages register
        // the same name, "logo", and the test still expects a definition for each placement.
        image->data = &picture;
        W::XwriteDXFImage (s, handle, 100, *image, x + 150, y - 150);
    }
}

// A machine without this interpreter fails the test instead of skipping it, and a missing ezdxf
// module shows up as a non-zero exit code.
TEST (XDXFReaderCheck, outside_reader_opens_and_audits_an_exported_drawing)
{
    const juce::File python ("/usr/bin/python3");
    ASSERT_TRUE (python.existsAsFile());

    const auto home = morixtest::testHome();
    XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();
    const auto picture = pngOf (200, 50);

    FakeDXFPage first (800, 600), second (600, 400);
    // The lambda holds the picture by reference and the page keeps the lambda, so picture, first
    // and second must all stay alive until XsaveDXF has returned.
    first.draw = [&] (juce::OutputStream& s, int x, int y, int& handle) {
        drawPage (s, x, y, handle, "Project View", picture, 800, 600);
    };
    second.draw = [&] (juce::OutputStream& s, int x, int y, int& handle) {
        // The two escaped bytes are é in UTF-8, which sends one title through the character
        // escaping that the script undoes. The second escape ends at "m" because that is no hex
        // digit; a letter from a to f there would be read as part of it.
        drawPage (s, x, y, handle, juce::String (juce::CharPointer_UTF8 ("Sch\xc3\xa9ma 2")), picture, 600, 400);
    };
    juce::Array<XDXFPage*> pages { &first, &second };
    const auto drawing = home.getChildFile ("site/plan.dxf");
    ASSERT_TRUE (drawing.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (W::XsaveDXF (pages, drawing.getFullPathName()));

    const auto script = home.getChildFile ("read_drawing.py");
    ASSERT_TRUE (script.replaceWithText (readerScript));
    juce::ChildProcess reader;
    ASSERT_TRUE (reader.start (juce::StringArray { python.getFullPathName(), script.getFullPathName(),
                                                    drawing.getFullPathName() },
                               juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    // Reading to the end before waiting keeps the pipe drained, so the child cannot block on a
    // full one. Since stderr is captured too, a Python traceback appears in the failure message.
    const auto output = reader.readAllProcessOutput();
    ASSERT_TRUE (reader.waitForProcessToFinish (60000));
    ASSERT_EQ (reader.getExitCode(), 0u) << output;

    // Library messages may precede the JSON, so parsing starts at the last line that opens with a
    // brace. If nothing precedes it, the search finds no match and returns the whole text, which
    // parses as well.
    const auto result = juce::JSON::parse (output.fromLastOccurrenceOf ("\n{", true, false).trim());
    ASSERT_TRUE (result.isObject()) << output;
    EXPECT_EQ (result["version"].toString(), "AC1018");
    EXPECT_EQ ((int) result["insunits"], 4);

    const auto types = result["types"];
    // Each total is twice what one drawPage call gives: 3 polylines, 1 line, 2 texts, 4 hatches, 1
    // ellipse and 1 image. A type absent from the drawing reads as 0.
    EXPECT_EQ ((int) types["LWPOLYLINE"], 6);
    EXPECT_EQ ((int) types["LINE"], 2);
    EXPECT_EQ ((int) types["MTEXT"], 4);
    EXPECT_EQ ((int) types["HATCH"], 8);
    EXPECT_EQ ((int) types["ELLIPSE"], 2);
    EXPECT_EQ ((int) types["IMAGE"], 2);

    // the escaped texts read back as they were written
    juce::StringArray texts;
    for (const auto& t : *result["texts"].getArray())
        texts.add (t.toString());
    EXPECT_TRUE (texts.contains ("Project View")) << texts.joinIntoString ("|");
    EXPECT_TRUE (texts.contains (juce::String (juce::CharPointer_UTF8 ("Sch\xc3\xa9ma 2")))) << texts.joinIntoString ("|");
    EXPECT_TRUE (texts.contains ("DSP 1"));

    // two placements, two definitions, both referring to the picture file beside the drawing
    const auto defs = *result["imagedefs"].getArray();
    ASSERT_EQ (defs.size(), 2);
    // The folder takes its name from the drawing, so plan.dxf gives plan_images. The stored path
    // is relative and uses backslashes, while the file check below goes through the local file
    // system.
    EXPECT_EQ (defs[0].toString(), ".\\plan_images\\logo.png");
    // Python's all() is true for an empty list, so this result means something only together with
    // the IMAGE count above.
    EXPECT_TRUE ((bool) result["image_defs_found"]);
    EXPECT_TRUE (drawing.getSiblingFile ("plan_images").getChildFile ("logo.png").existsAsFile());
    // drawPage passes no pixel size, so 200 by 50 has to come from the PNG data itself.
    EXPECT_EQ ((double) result["image_sizes"][0][0], 200.0);
    EXPECT_EQ ((double) result["image_sizes"][0][1], 50.0);

    for (const auto& paths : *result["hatch_paths"].getArray())
        EXPECT_EQ ((int) paths, 1);
    // A height of 40 over a width of 80 gives 0.5, which a double holds exactly.
    for (const auto& ratio : *result["ellipse_ratios"].getArray())
        EXPECT_DOUBLE_EQ ((double) ratio, 0.5);

    // The auditor lists problems it could not repair as errors and those it repaired as fixes.
    // Both lists carry code and message, which are printed on failure.
    const auto errors = result["errors"];
    EXPECT_EQ (errors.getArray()->size(), 0) << juce::JSON::toString (errors);
    // nothing to repair either: entities without owner go to model space silently
    EXPECT_EQ (result["fixes"].getArray()->size(), 0) << juce::JSON::toString (result["fixes"]);
}

} // namespace dxfreaderchecktest
