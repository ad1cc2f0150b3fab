/*
 * Checks which CAN bus ids a controller reports as free while children are added and removed, and
 * which ids a panel accepts. The controller is probed with every 8-bit id, and the resulting list
 * is compared with a computed one, so a wrongly taken id shows as well as a missing one. The last
 * test needs no controller and works on a single panel.
 */
#include "panels/XCANControllerContainer.h"
#include "panels/XControlPanelCANContainer.h"
#include "panels/pages/XControlPanelLuaContainer.h"
#include "support/fakes/FakeControlPanels.h"
#include <gtest/gtest.h>

using morixtest::fakes::FakeNamedComponent;

// Bus ids of the CAN panels of one CAN controller.
namespace
{
    XControlPanelCANContainer* canPanel (juce::uint8 busId)
    {
        auto* panel = new XControlPanelCANContainer();
        EXPECT_TRUE (panel->XsetBusID (busId));
        return panel;
    }

    std::vector<int> freeIds (const XCANControllerContainer& controller)
    {
        std::vector<int> ids;
        // The counter is an int because a juce::uint8 would wrap from 255 to 0 and the loop would
        // never end.
        for (int id = 0; id <= 255; ++id)
            if (controller.XisBusIDFree ((juce::uint8) id))
                ids.push_back (id);
        return ids;
    }

    std::vector<int> range (int from, int to)
    {
        std::vector<int> ids;
        for (int id = from; id <= to; ++id)
            ids.push_back (id);
        return ids;
    }
}

TEST (XCANBusID, OnlyCANPanelsTakeIds)
{
    const struct
    {
        const char* name;
        std::function<void (XCANControllerContainer&)> fill;
        std::vector<int> free;
    } cases[] = {
        { "no children", [] (XCANControllerContainer&) {}, range (0, 255) },
        { "other children only", [] (XCANControllerContainer& c)
          {
              c.XaddChild (new FakeNamedComponent());
              c.XaddChild (new XControlPanelLuaContainer());
          },
          range (0, 255) },
        { "panels 0 and 1 among others", [] (XCANControllerContainer& c)
          {
              c.XaddChild (canPanel (0));
              c.XaddChild (new FakeNamedComponent());
              c.XaddChild (canPanel (1));
          },
          range (2, 255) },
        { "panels 15 and 7", [] (XCANControllerContainer& c)
          {
              // Both panels are added out of numeric order. The expected list erases index 15
              // before index 7, since erasing 7 first would move id 15 to index 14.
              c.XaddChild (canPanel (15));
              c.XaddChild (canPanel (7));
          },
          [] { auto ids = range (0, 255); ids.erase (ids.begin() + 15); ids.erase (ids.begin() + 7); return ids; }() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XCANControllerContainer controller;
        c.fill (controller);
        EXPECT_EQ (freeIds (controller), c.free);
    }
}

TEST (XCANBusID, ARemovedPanelFreesItsId)
{
    XCANControllerContainer controller;
    auto* first = canPanel (0);
    controller.XaddChild (first);
    controller.XaddChild (canPanel (1));
    // The pointer serves only to name the child to remove and is not used again afterwards.
    controller.XremoveChild (first);
    EXPECT_TRUE (controller.XisBusIDFree (0));
    EXPECT_FALSE (controller.XisBusIDFree (1));
}

TEST (XCANBusID, BusIdsAreZeroToFifteen)
{
    XControlPanelCANContainer panel;
    EXPECT_EQ (panel.XgetBusID(), 0);
    for (int id : { 0, 9, 15 })
    {
        EXPECT_TRUE (panel.XsetBusID ((juce::uint8) id)) << id;
        EXPECT_EQ (panel.XgetBusID(), id);
    }
    for (int id : { 16, 99, 255 })
    {
        EXPECT_FALSE (panel.XsetBusID ((juce::uint8) id)) << id;
        // A refused id leaves the last accepted one, 15 from the loop above, in place.
        EXPECT_EQ (panel.XgetBusID(), 15);
    }
}
