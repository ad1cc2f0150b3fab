// The option card and resource tabs read a proxy's record on the message
// thread while a thread replaces it, as device reports do, and proxy workers
// store resource figures in it: run under ThreadSanitizer (scripts/test-tsan.sh).
#include "ui/setup/CardTabsFixture.h"
#include "ui/setup/XDeviceSetupResourceScreen.h"
#include "ui/setup/cards/XDeviceSetupCardConfigScreen.h"
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace cardtabstest;
using CS = XDeviceSetupCardConfigScreen;

namespace
{
    const juce::String kEightSlotsWithDante = "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"8\" DANTE_OPTION_AVAILABLE=\"TRUE\"";

    class RecordGuard : public CardTabsFixture
    {
    };
}

TEST_F (RecordGuard, the_tabs_copy_the_record_while_workers_rewrite_it)
{
    // A thread replaces the record (model name, card ids and versions,
    // readings) as device reports do, and proxy workers store resource
    // figures, while the tabs read the record on the message thread.
    farm.setValue (0, "/CPU/Temperature", "41");
    auto& f = discover (0, kEightSlotsWithDante);
    XDorvanDeviceID a, b;
    a.XcopyFrom (f.record(), false);
    b.XcopyFrom (f.record(), false);
    a.XsetModelName ("MODEL-A");
    b.XsetModelName ("MODEL-B");
    a.XsetSlotCardID (0, cardIn);
    b.XsetSlotCardID (0, cardOut);
    a.XsetCardVersion (0, "1.0");
    b.XsetCardVersion (0, "2.0.7");
    a.XsetTemperature (-1);
    b.XsetTemperature (-2);

    CS cards;
    cards.setSize (576, 45);
    XDeviceSetupResourceScreen resources;
    resources.setSize (576, 310);
    cards.XsetPhysicalDevice (f.device.get());

    std::atomic<bool> stop { false };
    std::thread writer ([&] {
        for (int n = 0; ! stop.load(); ++n)
        {
            f.proxy->XupdateDeviceID (n % 2 == 0 ? a : b);
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });
    std::set<juce::String> models, slots;
    for (int round = 0; round < 60; ++round)
    {
        cards.XupdateCardConfig();
        resources.XsetPhysicalDevice (f.device.get());   // command 32 on a worker
        models.insert (f.device->XgetModelName());
        slots.insert (cards.XgetSlotField (0).getText());
        morixtest::runMessageLoopFor (2);
    }
    stop = true;
    writer.join();
    EXPECT_TRUE (morixtest::drainProxyPool());
    morixtest::settle();
    for (const auto& m : models)
        EXPECT_TRUE (m == "MODEL-A" || m == "MODEL-B" || m == "FakeModel") << m;
    for (const auto& t : slots)
        EXPECT_TRUE (t.contains ("Channel Analog Input Card") || t == XgetUIText (676)) << t;
    EXPECT_TRUE (resources.XgetLabel (XDeviceSetupResourceScreen::XTEMPERATURE).getText().endsWith ("C"));
}
