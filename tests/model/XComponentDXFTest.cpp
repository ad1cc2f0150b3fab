// The boxes, card labels and name bars that components draw into a drawing,
// read back by an outside reader (python3-ezdxf).
#include "ModelTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFWriter.h"
#include "support/fakes/FakeDXFPage.h"
#include "support/DxfReadBack.h"
#include <gtest/gtest.h>

namespace componentdxftest
{

using namespace modeltest;
using morixtest::fakes::FakeDrawingItem;
using morixtest::fakes::FakeDSPModule;
using morixtest::fakes::FakeNamedComponent;
using Kind = XDSPModuleTraits::XModuleKind;

namespace
{
    // One component to draw and what the reader must find for it. The label is also the name given
    // to the component, the text expected on its name bar and the key for the special cases
    // "plain" and "drawing item", so renaming a row can change what is checked.
    struct Row
    {
        const char* label;
        // Makes a new component on each call and hands it to the caller to own. The table's
        // lambdas return different derived types, all converted to this base pointer.
        std::function<XSizableComponent*()> make;
        int fill;                 // expected fill of the box; 0 when nothing is drawn
        const char* cardLabel;    // expected card label, or null
        bool shifted = false;     // label moved right by 22.5
    };

    // The caller owns the result. The fields are set after XobjectInitialize, so the row's values
    // stand whatever that call puts there.
    FakeDSPModule* module (Kind kind, int slot = 1, bool input = false, int audioKind = 0, bool valid = true, int flag = 1)
    {
        auto* m = new FakeDSPModule();
        m->XobjectInitialize();
        m->kind = kind;
        m->slot = slot;
        m->input = input;
        m->audioKind = audioKind;
        m->valid = valid;
        m->definitionFlag = flag;
        return m;
    }
}

TEST (XComponentDXF, fill_table_labels_and_name_bars_read_back)
{
    const auto home = morixtest::testHome();
    XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();

    // Components are drawn in this order and read back in the same order. Fills are compared as
    // whole 32-bit numbers, so 0xC0C0FF (slot 32) and 0xFFC0C0FF (network) count as different.
    const Row rows[] = {
        { "sheet container", [] { auto* c = new TestContainer(); c->XobjectInitialize(); c->sheet = true; return c; }, 0, nullptr },
        { "container", [] { auto* c = new TestContainer(); c->XobjectInitialize(); return c; }, 0xC0C0C0, nullptr },
        { "slot 32", [] { return module (Kind::XAUDIO_CARD, 32); }, 0xC0C0FF, "Action Trigger" },
        { "audio 0 in", [] { return module (Kind::XAUDIO_CARD, 2, true, 0); }, (int) 0xFF60A060, "S2" },
        { "audio 0 out", [] { return module (Kind::XAUDIO_CARD, 31, false, 0); }, (int) 0xFF8273FF, "Dante" },
        { "audio 1", [] { return module (Kind::XAUDIO_CARD, 3, false, 1, true, 0); }, (int) 0xFF808080, "S3", true },
        { "audio 2", [] { return module (Kind::XAUDIO_CARD, 4, false, 2); }, (int) 0xFFC0C0C0, "S4" },
        { "audio 7", [] { return module (Kind::XAUDIO_CARD, 5, false, 7); }, (int) 0xFF60A060, "S5" },
        { "logic in", [] { return module (Kind::XLOGIC_CARD, 33, true); }, (int) 0xFFE0A050, "Netowrk Logic" },
        { "control out", [] { return module (Kind::XCONTROL_CARD, 34); }, (int) 0xFFD06A3E, "Netowrk Voltage" },
        { "relay", [] { return module (Kind::XRELAY_OUTPUT_CARD, 6); }, (int) 0xFFD06A3E, "S6" },
        { "serial", [] { return module (Kind::XSERIAL_CARD, 7); }, (int) 0xFFE4CD05, "S7" },
        { "network", [] { return module (Kind::XNETWORK_LOGIC_CARD, 8); }, (int) 0xFFC0C0FF, "S8" },
        { "compilable", [] { return module (Kind::XCOMPILABLE_MODULE); }, (int) 0xFFC0C0FF, nullptr },
        { "other card", [] { return module (Kind::XOTHER_CARD, 9); }, 0x6060FF, "S9" },
        { "module", [] { return module (Kind::XDSP_MODULE); }, 0x555555, nullptr },
        { "invalid module", [] { return module (Kind::XDSP_MODULE, 0, false, 0, false); }, 0x5A0A0A, nullptr },
        { "drawing item", [] { auto* d = new FakeDrawingItem(); d->XobjectInitialize(); return d; }, 0, nullptr },
        { "plain", [] { auto* c = new FakeNamedComponent(); c->XobjectInitialize(); return c; }, 0x808080, nullptr },
    };

    // Owns the components until the end of the test, because the page's draw callback reads them
    // by reference while the drawing is saved.
    std::vector<std::unique_ptr<XSizableComponent>> objects;
    for (const auto& row : rows)
    {
        objects.emplace_back (row.make());
        auto* o = objects.back().get();
        o->XsetBounds (100, 50, 120, 60);
        // The three colours come back as the name bar (red, 0xFF0000), the outline (blue,
        // 0x0000FF) and the name text (yellow, 0xFFFF00). The "plain" row gives an unknown outline
        // name, for which white, 0xFFFFFF, is expected.
        o->XsetColours ("red", (juce::String (row.label) == "plain") ? "noSuchColour" : "blue", "yellow");
        if (auto* named = dynamic_cast<XNamedComponent*> (o))
            named->XsetName (row.label);
    }

    FakeDXFPage page (3000, 2000);
    page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
    {
        for (auto& o : objects)
        {
            // Made anew for each component, so no call sees changes from the one before, while
            // handle is shared and runs on through them all.
            juce::Point<int> origin (x, y), size (3000, 2000);
            // A failure here leaves only the lambda, not the test, which goes on to the checks
            // after the save.
            ASSERT_TRUE (o->XsaveDXF (s, origin, size, handle));
        }
    };
    const auto drawing = home.getChildFile ("components.dxf");
    ASSERT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));
    const auto result = morixtest::readDxfBack (drawing);
    ASSERT_TRUE (result.isObject());
    EXPECT_EQ ((int) result["errors"], 0);

    const auto& entities = *result["entities"].getArray();
    int at = 0;
    // Negative until the first unshifted label is read. An unshifted labelled row must therefore
    // come before a shifted one; here "slot 32" sets it before "audio 1" uses it.
    double unshiftedX = -1.0;
    // Past the end this returns an empty var and leaves the cursor alone, so missing entities show
    // up as failed comparisons and not as a read outside the array.
    auto next = [&] () -> const juce::var& { static juce::var none; return at < entities.size() ? entities.getReference (at++) : none; };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        const juce::String label (row.label);
        // Such a row takes nothing from the cursor. If its component did draw something, the rows
        // after it would be read out of step.
        if (row.fill == 0)
        {
            if (label == "drawing item")
                continue;
            // a sheet draws no box and no name bar
            continue;
        }
        // A drawn row takes its entities in a fixed order: filled box, outline, card label if one
        // is expected, name bar, name. That is four entities, or five with a label.
        const auto& box = next();
        EXPECT_EQ (box["type"].toString(), "HATCH");
        EXPECT_EQ ((int) box["color"], row.fill);
        const auto& outline = next();
        EXPECT_EQ (outline["type"].toString(), "LWPOLYLINE");
        EXPECT_EQ ((int) outline["color"], label == "plain" ? 0xFFFFFF : 0x0000FF);
        if (row.cardLabel != nullptr)
        {
            const auto& text = next();
            EXPECT_EQ (text["text"].toString(), row.cardLabel);
            EXPECT_EQ ((int) text["color"], 0xFFFFFF);
            EXPECT_DOUBLE_EQ ((double) text["height"], 11.0);
            // every box is at the same place: a shifted label lies 22 units right of the others
            if (unshiftedX < 0 && ! row.shifted)
                unshiftedX = (double) text["x"];
            EXPECT_DOUBLE_EQ ((double) text["x"], row.shifted ? unshiftedX + 22.0 : unshiftedX);
        }
        const auto& bar = next();
        EXPECT_EQ (bar["type"].toString(), "HATCH");
        EXPECT_EQ ((int) bar["color"], 0xFF0000);
        const auto& name = next();
        EXPECT_EQ (name["text"].toString(), label);
        EXPECT_EQ ((int) name["color"], 0xFFFF00);
        EXPECT_DOUBLE_EQ ((double) name["height"], 7.0);
    }
    // Catches entities left over after the last row. The 17 drawn rows take four each and 12 of
    // them a card label too, so 80 in all.
    EXPECT_EQ (at, entities.size());
}

TEST (XComponentDXF, a_sheet_draws_its_children_in_display_order_and_skips_sheets)
{
    TestContainer sheet, innerSheet;
    sheet.XobjectInitialize();
    sheet.sheet = true;
    innerSheet.XobjectInitialize();
    innerSheet.sheet = true;
    FakeNamedComponent a, b, c;
    for (auto* o : { &a, &b, &c })
        o->XobjectInitialize();
    // The display orders differ from the order in the child list (A, B, inner sheet, C), so
    // drawing by list position would put A before B. The inner sheet comes between A and C, which
    // shows that skipping it does not end the drawing.
    a.XsetDisplayOrder (1);
    b.XsetDisplayOrder (0);
    innerSheet.XsetDisplayOrder (2);
    c.XsetDisplayOrder (3);
    a.XsetName ("A");
    b.XsetName ("B");
    c.XsetName ("C");
    sheet.children = { &a, &b, &innerSheet, &c };

    juce::MemoryOutputStream out;
    juce::Point<int> origin (0, 0), size;
    int handle = 1000;
    ASSERT_TRUE (sheet.XsaveDXF (out, origin, size, handle));
    // Names are written as \U+ escapes of their character codes, so 0042 is B, 0041 is A and 0043
    // is C.
    const auto text = out.toString();
    // B, then A, then C: four entities each (box, outline, bar, name)
    EXPECT_LT (text.indexOf ("\\U+0042"), text.indexOf ("\\U+0041"));
    EXPECT_LT (text.indexOf ("\\U+0041"), text.indexOf ("\\U+0043"));
    // Each entity takes one handle, so three components of four entities move it from 1000 to
    // 1012. Anything drawn for either sheet would take it further.
    EXPECT_EQ (handle, 1000 + 12);
}

} // namespace componentdxftest
