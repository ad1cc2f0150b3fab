// The Resource Usage tab against devices discovered from FakeDorvanFarm: the
// figures read with one "Get" at each binding, what offline, non-DSP and
// other devices show, a failed read, the layout and a screenshot.
#include "CardTabsFixture.h"
#include "ui/setup/XDeviceSetupResourceScreen.h"

using namespace cardtabstest;
using RS = XDeviceSetupResourceScreen;

namespace
{
    // Tests set the farm's figures with putFigures, discover and bind a device, then click tab 3
    // and pump the message loop until a label shows the answer. The helpers only read labels and
    // feed the farm; the click on the tab is what brings about a read, so figures must be in place
    // before it.
    class ResourceTab : public CardTabsFixture
    {
    protected:
        // The cast result is dereferenced unchecked, so the dialog must already hold this screen
        // under XRESOURCE.
        RS& screen() { return *dynamic_cast<RS*> (D::XgetInstance()->XgetScreenOf (D::XRESOURCE)); }
        juce::String text (RS::XLabel label) { return screen().XgetLabel (label).getText(); }

        // The order is that of the enum: temperature, error count, then cores 1 and 2 of data,
        // program and external memory. Every expected list in these tests relies on it.
        std::vector<juce::String> texts()
        {
            std::vector<juce::String> all;
            for (int i = 0; i < RS::XNUM_LABELS; ++i)
                all.push_back (text ((RS::XLabel) i));
            return all;
        }

        // The six memory values are fixed and all different, so two labels swapped would show.
        // Temperature and errors vary, which lets a test tell one reading from the next.
        void putFigures (int i, const std::string& temperature, const std::string& errors)
        {
            const std::pair<const char*, const char*> values[] {
                { "/CPU/PMDA/Used/1", "11" }, { "/CPU/PMDA/Used/2", "12" }, { "/CPU/DMDA/Used/1", "21" },
                { "/CPU/DMDA/Used/2", "22" }, { "/CPU/ExtMem/Used/1", "31" }, { "/CPU/ExtMem/Used/2", "32" } };
            for (const auto& [path, value] : values)
                farm.setValue (i, path, value);
            farm.setValue (i, "/CPU/Temperature", temperature);
            farm.setValue (i, "/CPU/DspErr/Write", errors);
        }
    };

    // Names just the first of the eight paths, so a request carrying all of them counts once.
    const std::string kResourceGet = "Get /CPU/PMDA/Used/1";
}

// Visits the tab three times with one device, the request count going from 0 to 1, 2 and 3; the
// third read is made to fail.
TEST_F (ResourceTab, binding_reads_the_eight_figures_and_each_binding_asks_again)
{
    putFigures (0, "-5", "7");
    auto& f = discover (0, "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"8\"");
    auto& d = bound (*f.device);
    EXPECT_EQ (tabNames (d)[3], XgetUIText (102));
    EXPECT_EQ (countRequests (0, kResourceGet), 0u);   // General is shown first

    clickTab (d, 3);
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return text (RS::XTEMPERATURE) == "-5C"; }));
    // One request naming the eight segments, in the order the device is asked.
    std::vector<std::string> asked;
    // The farm's list also holds whatever else the device was asked, so the resource requests are
    // picked out first.
    for (const auto& r : requests (0))
        if (r.find (kResourceGet) != std::string::npos)
            asked.push_back (r);
    ASSERT_EQ (asked.size(), 1u);
    for (const char* segment : { "/CPU/PMDA/Used/1", "/CPU/PMDA/Used/2", "/CPU/DMDA/Used/1", "/CPU/DMDA/Used/2",
                                 "/CPU/ExtMem/Used/1", "/CPU/ExtMem/Used/2", "/CPU/Temperature", "/CPU/DspErr/Write" })
        EXPECT_NE (asked[0].find (segment), std::string::npos) << segment;
    // Data memory from DMDA, program memory from PMDA; plain numbers but the temperature.
    EXPECT_EQ (texts(), (std::vector<juce::String> { "-5C", "7", "21", "22", "11", "12", "31", "32" }));

    // Another tab and back: asked again, the new figures shown.
    putFigures (0, "48", "0");
    clickTab (d, 0);
    clickTab (d, 3);
    // The label still held "-5C" from the first read, so "48C" can only come from the second.
    // Waiting for a text that had not changed would end at once.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return text (RS::XTEMPERATURE) == "48C"; }));
    EXPECT_EQ (countRequests (0, kResourceGet), 2u);
    EXPECT_EQ (text (RS::XERROR_COUNT), "0");

    // A failed read is logged by the proxy and keeps the figures.
    farm.failOn (0, "Get /CPU/PMDA");
    clickTab (d, 1);
    clickTab (d, 3);
    // A failed read changes no label, so the wait is on the request count. Draining the pool and
    // settling then let the failure run its course before the figures are compared.
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return countRequests (0, kResourceGet) == 3u; }));
    EXPECT_TRUE (morixtest::drainProxyPool());
    morixtest::settle();
    EXPECT_EQ (texts(), (std::vector<juce::String> { "48C", "0", "21", "22", "11", "12", "31", "32" }));
    // Exactly one such line also shows that the two good reads logged no error.
    const auto lines = log.levelAndTextLines (true);
    EXPECT_EQ (std::count_if (lines.begin(), lines.end(), [] (const std::string& line)
                              { return line.find ("XDorvanDSPDeviceProxy->XperformRemoteCommand: Error reading device usage info")
                                       != std::string::npos; }),
               1);
}

TEST_F (ResourceTab, what_each_kind_of_device_is_asked_and_shows)
{
    // Offline, a non-DSP proxy: nothing asked, the record's figures (0 without a DSP record).
    struct Row
    {
        const char* name;
        bool online;
        Kind kind;
        std::vector<juce::String> shown;
        // Also decides whether the loop below waits for a label, since without a request no answer
        // will come.
        size_t requestsSent;
    };
    // The farm offers "-5" to every row, so a read that should not happen would show as "-5C" in
    // the first two. The offline row shows the record's -3, 4 and 9 instead.
    const Row rows[] {
        { "offline DSP", false, Kind::dsp, { "-3C", "4", "9", "0", "0", "0", "0", "0" }, 0 },
        { "online, no DSP proxy", true, Kind::plainProxy, { "0C", "0", "0", "0", "0", "0", "0", "0" }, 0 },
        { "online wall panel", true, Kind::wallPanel, { "-5C", "7", "21", "22", "11", "12", "31", "32" }, 1 },
    };
    // Each row takes a farm device of its own, so its request count starts at zero.
    int device = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        putFigures (device, "-5", "7");
        auto& f = discover (device, {}, row.online, row.kind);
        // Set before the binding and different from the farm's figures, so the texts tell which
        // source was used: the wall panel must end with the farm's 21 where the record has 9.
        f.record().XsetTemperature (-3);
        f.record().XsetDSPWriteErrorCount (4);
        f.record().XsetResourceReadings (9, 0, 0, 0, 0, 0);
        auto& d = bound (*f.device);
        clickTab (d, 3);
        if (row.requestsSent > 0)
            ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return text (RS::XTEMPERATURE) == row.shown[0]; }));
        // Gives a stray request time to be sent, without which a count of 0 would prove little.
        EXPECT_TRUE (morixtest::drainProxyPool());
        morixtest::settle();
        // Holds for all three rows, even offline or without a DSP proxy; only the other family
        // below gives false.
        EXPECT_TRUE (screen().XisDSPDevice());
        EXPECT_EQ (texts(), row.shown);
        EXPECT_EQ (countRequests (device, kResourceGet), row.requestsSent);
        EXPECT_TRUE (screen().XgetLabel (RS::XDATA_CORE_1).isVisible());
        ++device;
    }

    // Another family: labels hidden, the notice, still 310 high.
    auto other = halvorin ("HAL-1");
    auto& d = bound (*other->device);
    clickTab (d, 3);
    EXPECT_FALSE (screen().XisDSPDevice());
    for (int i = 0; i < RS::XNUM_LABELS; ++i)
        EXPECT_FALSE (screen().XgetLabel ((RS::XLabel) i).isVisible()) << i;
    EXPECT_EQ (screen().getHeight(), RS::XHEIGHT);
    const auto image = drawn (screen());
    EXPECT_TRUE (drawnOn (image, { 20, 10, 300, 20 }, RS::XBACKGROUND));       // UI 807
    EXPECT_FALSE (drawnOn (image, { 20, 40, 300, 250 }, RS::XBACKGROUND));     // no sections
    EXPECT_TRUE (other->commands().empty());
}

TEST_F (ResourceTab, layout_before_and_after_binding_and_a_screenshot)
{
    // Before its first binding: the three sections with every label at "0".
    RS fresh;
    fresh.setSize (576, 100);
    EXPECT_TRUE (fresh.XisDSPDevice());
    // No unit yet: once a device is bound, even a zero temperature reads "0C".
    EXPECT_EQ (fresh.XgetLabel (RS::XTEMPERATURE).getText(), "0");
    EXPECT_TRUE (fresh.XgetLabel (RS::XEXTERNAL_CORE_2).isVisible());

    putFigures (0, "-5", "7");
    auto& f = discover (0, {});
    auto& d = bound (*f.device);
    clickTab (d, 3);
    ASSERT_TRUE (morixtest::runMessageLoopUntil ([&] { return text (RS::XTEMPERATURE) == "-5C"; }));
    auto& s = screen();
    EXPECT_EQ (s.getHeight(), 310);
    const int w = s.getWidth();
    EXPECT_EQ (w, 576);   // in a dialog 600 wide
    // The second column starts halfway between 245 and the right edge: 245 + 331 / 2 = 410 at a
    // width of 576, the division rounding down.
    const int second = 245 + (w - 245) / 2;
    const struct { RS::XLabel label; juce::Rectangle<int> bounds; } placed[] {
        { RS::XTEMPERATURE, { 245, 30, 100, 18 } },   { RS::XERROR_COUNT, { 245, 95, 100, 18 } },
        { RS::XDATA_CORE_1, { 245, 185, 100, 18 } },  { RS::XDATA_CORE_2, { second, 185, 100, 18 } },
        { RS::XPROGRAM_CORE_1, { 245, 210, 100, 18 } }, { RS::XPROGRAM_CORE_2, { second, 210, 100, 18 } },
        { RS::XEXTERNAL_CORE_1, { 245, 235, 100, 18 } }, { RS::XEXTERNAL_CORE_2, { second, 235, 100, 18 } },
    };
    for (const auto& p : placed)
        EXPECT_EQ (s.XgetLabel (p.label).getBounds(), p.bounds) << (int) p.label;

    const auto image = drawn (s);
    EXPECT_EQ (image.getPixelAt (5, 300).getARGB(), RS::XBACKGROUND);
    // With second at 410 this is pixel (505, 186), inside the data memory label of core 2, which
    // covers x 410 to 509 and y 185 to 202.
    EXPECT_EQ (image.getPixelAt (second + 95, 186).getARGB(), RS::XFIELD);   // a label's field, right of its text
    EXPECT_TRUE (drawnOn (image, { 75, 30, 160, 18 }, RS::XBACKGROUND));      // "Device Temperature"
    EXPECT_TRUE (drawnOn (image, { second, 160, 100, 18 }, RS::XBACKGROUND)); // "Core 2"
    saveScreenshot (window->snapshot(), "resource_usage.png");
}
