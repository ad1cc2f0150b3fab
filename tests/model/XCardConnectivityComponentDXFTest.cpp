// The slot marks of a card-based device in a drawing, read back by an outside
// reader (python3-ezdxf).
#include "model/CardTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFWriter.h"
#include "support/fakes/FakeDXFPage.h"
#include "support/DxfReadBack.h"
#include <gtest/gtest.h>

using namespace cardtest;

namespace
{
    // A value that is no array gives an empty vector, which then fails the comparison with the
    // four expected numbers.
    std::vector<double> numbers (const juce::var& list)
    {
        std::vector<double> result;
        if (auto* a = list.getArray())
            for (auto& v : *a)
                result.push_back ((double) v);
        return result;
    }
}

TEST_F (CardFixture, SlotRunsAreMarkedInTheDrawing)
{
    const auto home = morixtest::testHome();
    XSystemSettings::XgetSystemSettings().dataFolder = home.getChildFile ("data").getFullPathName();

    auto d = make();
    d->XsetSlotCard (1, aout2);
    d->XsetSlotCard (2, logic4);
    d->XsetBounds (100, 50, 121, 400);   // half the width: 60
    d->XsetName ("Dev");

    // Without slot cards the device draws its box and points only.
    auto plain = make (deviceA, 2);
    plain->XsetSlotCard (0, 9999999);
    plain->XsetBounds (300, 50, 121, 400);

    // The page chooses the origin it passes to draw, so it is kept here and the expected positions
    // are computed from it.
    int ox = 0, oy = 0;
    FakeDXFPage page (3000, 2000);
    page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
    {
        ox = x;
        oy = y;
        for (auto* device : { d.get(), plain.get() })
        {
            // Made anew for each device, so nothing one call does to them reaches the next;
            // handle, in contrast, runs on through both devices.
            juce::Point<int> origin (x, y), size (3000, 2000);
            ASSERT_TRUE (device->XsaveDXF (s, origin, size, handle));
        }
    };
    const auto drawing = home.getChildFile ("cards.dxf");
    ASSERT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));
    const auto result = morixtest::readDxfBack (drawing);
    ASSERT_TRUE (result.isObject());
    EXPECT_EQ ((int) result["errors"], 0);

    // The slot marks: every box of the mark colour (written as given, alpha
    // included) and what follows it.
    struct Run { bool input; int slot, first, n; };
    // Slots count from 1 here, while XsetSlotCard counts from 0. first is the row of the run's
    // first point: the inputs are two master audio (0 and 1), four of AIN4 (2 to 5), one master
    // logic (6) and two of LOGIC4 (7 and 8).
    const Run runs[] = {
        { true, 1, 2, 4 },    // AIN4's audio inputs after the master's two
        { true, 3, 7, 2 },    // LOGIC4's logic inputs after the master's one
        { false, 2, 2, 2 },   // AOUT2's audio outputs
        { false, 3, 4, 2 },   // LOGIC4's logic outputs
    };
    const auto& entities = *result["entities"].getArray();
    std::vector<int> marks;
    // Places are kept instead of the entities, because the text and the two lines of a mark are
    // read from the three places after its box.
    for (int i = 0; i < entities.size(); ++i)
        if (entities[i]["type"].toString() == "HATCH" && (int) entities[i]["color"] == (int) 0xFF6060FF)
            marks.push_back (i);
    ASSERT_EQ (marks.size(), std::size (runs));
    for (size_t r = 0; r < std::size (runs); ++r)
    {
        const auto& run = runs[r];
        SCOPED_TRACE ("run " + std::to_string (r));
        const int at = marks[r];
        ASSERT_LT (at + 3, entities.size());
        // y grows upwards in the drawing, so offsets are subtracted: the first run starts at oy -
        // 50 - 37 - 20 = oy - 107 and is 10 * 4 - 1 = 39 high.
        const double y = oy - 50 - 37 - 10 * run.first;
        // Relative to ox, input boxes reach from 131 to 159 and output boxes from 161 to 189, on
        // either side of the middle at 160.
        const double boxX = ox + 100 + 60 + (run.input ? -29 : 1);
        const double height = 10 * run.n - 1;
        EXPECT_EQ (numbers (entities[at]["box"]), (std::vector<double> { boxX, y - height, boxX + 28, y }));

        const auto& text = entities[at + 1];
        EXPECT_EQ (text["type"].toString(), "MTEXT");
        EXPECT_EQ (text["text"].toString(), "S" + juce::String (run.slot));
        EXPECT_DOUBLE_EQ ((double) text["height"], 9.0);
        EXPECT_EQ ((int) text["attachment"], 5);
        EXPECT_EQ ((int) text["color"], 0xFFFFFF);

        const double start = run.input ? ox + 101 : boxX;
        const double end = run.input ? ox + 159 : boxX + 58;
        for (int k = 0; k < 2; ++k)
        {
            const auto& line = entities[at + 2 + k];
            EXPECT_EQ (line["type"].toString(), "LINE");
            EXPECT_EQ ((int) line["color"], (int) 0xFF6060FF);
            // The second line lies on the lower edge of the box: for four points y - 40 + 1 is y -
            // 39.
            const double lineY = k == 0 ? y : y - 10 * run.n + 1;
            EXPECT_EQ (numbers (line["box"]), (std::vector<double> { start, lineY, end, lineY }));
        }
    }
}
