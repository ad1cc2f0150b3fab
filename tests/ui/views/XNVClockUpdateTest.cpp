// The network view's clock update on each tile: only an online device of the
// families whose definition checks the clock and whose clock is off is
// asked about, and on Ok gets the set-clock command, then the reboot.
#include "NVTileFixture.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "support/FakeClock.h"
#include "support/TestMessageLoop.h"

using namespace nvtest;
namespace F = morixtest::fakes;

namespace
{
    // One device of the family with its proxy, definition and tile.
    struct ClockDevice
    {
        ClockDevice (const juce::String& name, const juce::String& attributes, viewtest::FakeViewCanvas& canvas)
        {
            auto* record = new XHalvorinDeviceID();
            record->XsetDeviceID (0x1000 + (juce::uint64) name.hashCode());
            record->XsetName (name);
            proxy = std::make_unique<F::FakeHalvorinDeviceProxy> (record);
            proxy->XobjectInitialize();
            definition = std::make_unique<XDorvanDeviceDefinition>();
            auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"DEF\" " + attributes + "/>");
            definition->XloadXML (element.get());
            proxy->XsetDeviceDefinitionCache (definition.get());
            device = std::make_unique<XHalvorinPhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            tile.reset (dynamic_cast<XNVDeviceGUIComponent*> (
                XBaseObject::XcreateObject (device->XgetNetworkViewGUIObjectID(), &canvas, static_cast<XBaseObject*> (device.get()))));
        }
        ~ClockDevice()
        {
            tile.reset();
            device.reset();
        }

        std::unique_ptr<F::FakeHalvorinDeviceProxy> proxy;
        std::unique_ptr<XDorvanDeviceDefinition> definition;
        std::unique_ptr<XHalvorinPhysicalDevice> device;
        std::unique_ptr<XNVDeviceGUIComponent> tile;
    };

    class XNVClockUpdate : public NVTileFixture
    {
    protected:
        // Online, the clock bit as given, the network view's walk over the tiles.
        static void prepare (ClockDevice& d, bool online, bool clockOff)
        {
            d.proxy->XsetOnlineFlag (online);
            d.proxy->XsetDeviceStatusBits (0x2, clockOff);
            morixtest::runMessageLoopFor (20);
        }

        static std::vector<int> commandsOf (ClockDevice& d)
        {
            std::vector<int> numbers;
            for (auto& c : d.proxy->commands)
                if (c.command == 25 || c.command == 0)
                    numbers.push_back (c.command);
            return numbers;
        }

        static juce::String question (const juce::String& name)
        {
            return XgetMessageText (397) + name + " -> 2025-06-19 14:03:07" + XgetMessageText (398);
        }

        FakeClock clock;   // 2025-06-19 14:03:07 local
    };
}

TEST_F (XNVClockUpdate, only_the_device_whose_clock_is_off_is_asked_and_gets_25_with_the_reboot_after_it)
{
    ClockDevice first ("Foyer", "CHECK_CLOCK=\"TRUE\"", canvas);
    ClockDevice second ("Hall", "CHECK_CLOCK=\"TRUE\"", canvas);
    ClockDevice third ("Bar", "CHECK_CLOCK=\"TRUE\"", canvas);
    prepare (first, true, false);
    prepare (second, true, true);
    prepare (third, true, false);
    for (auto* d : { &first, &second, &third })
        d->proxy->commands.clear();

    for (auto* d : { &first, &second, &third })
        d->tile->XupdateDeviceClock();

    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].kind, XDialogs::Kind::okCancel);
    EXPECT_EQ (boxes[0].message, question ("Hall"));
    // One job: the clock, then the reboot once it is set (two queued
    // commands would run on two workers, the reboot possibly first).
    EXPECT_EQ (commandsOf (second), (std::vector<int> { 25 }));
    EXPECT_TRUE (commandsOf (first).empty());
    EXPECT_TRUE (commandsOf (third).empty());
    for (auto& c : second.proxy->commands)
        if (c.command == 25)
        {
            ASSERT_EQ (c.arguments.size(), 1u);
            EXPECT_TRUE ((bool) c.arguments[0]);
        }
}

TEST_F (XNVClockUpdate, cancel_on_one_device_does_not_stop_the_next)
{
    ClockDevice first ("Foyer", "CHECK_CLOCK=\"TRUE\"", canvas);
    ClockDevice second ("Hall", "CHECK_CLOCK=\"TRUE\"", canvas);
    prepare (first, true, true);
    prepare (second, true, true);
    first.proxy->commands.clear();
    second.proxy->commands.clear();

    std::vector<int> answers { 0, 1 };
    XDialogs::XsetResponder ([&] (const XDialogs::Request& r) {
        boxes.push_back (r);
        const int answer = answers.front();
        answers.erase (answers.begin());
        return answer;
    });
    first.tile->XupdateDeviceClock();
    second.tile->XupdateDeviceClock();

    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0].message, question ("Foyer"));
    EXPECT_EQ (boxes[1].message, question ("Hall"));
    EXPECT_TRUE (commandsOf (first).empty());
    EXPECT_EQ (commandsOf (second), (std::vector<int> { 25 }));
}

// Without CHECK_CLOCK, offline or with the clock right: never asked.
TEST_F (XNVClockUpdate, devices_that_do_not_qualify_are_skipped_silently)
{
    ClockDevice noCheck ("Foyer", "", canvas);
    ClockDevice offline ("Hall", "CHECK_CLOCK=\"TRUE\"", canvas);
    ClockDevice inTime ("Bar", "CHECK_CLOCK=\"TRUE\"", canvas);
    prepare (noCheck, true, true);
    prepare (offline, false, true);
    prepare (inTime, true, false);
    for (auto* d : { &noCheck, &offline, &inTime })
    {
        d->proxy->commands.clear();
        d->tile->XupdateDeviceClock();
        EXPECT_TRUE (commandsOf (*d).empty());
    }
    EXPECT_TRUE (boxes.empty());

    // A tile over a device of no family.
    makeDevice<XPhysicalDevice, F::FakeDeviceProxy> (halvorinRecord());
    setOnline (true);
    makeTile (410001).XupdateDeviceClock();
    EXPECT_TRUE (boxes.empty());
    EXPECT_TRUE (commands().empty());
}
