#pragma once
#include "core/Juce.h"
#include <cstdint>
#include <vector>

class XDSPProxy;

// The DSP proxy manager's look-up of a filed proxy by (device id, parameter
// key): one flat table of open addressing with linear probing, so that a
// value a device pushes finds its proxy in one or two neighbouring cache
// lines instead of walking hash nodes spread over the heap between the
// proxies. The manager's per-device maps stay the owners and keep the order
// their walks go in; this table only mirrors them, entry for entry:
//
//     index.XsetProxy (deviceId, key, proxy);   // wherever a map files one
//     index.XremoveProxy (deviceId, key);       // wherever a map lets one go
//     auto* proxy = index.XfindProxy (deviceId, key);
//
// A null proxy is never stored (it marks a free slot). Not locked: the
// manager's lock guards it with the maps.
class XDSPProxyIndex
{
public:
    // The proxy filed under the pair, or null.
    XDSPProxy* XfindProxy (juce::int64 deviceId, juce::int64 key) const noexcept
    {
        if (slots.empty())
            return nullptr;
        for (size_t i = xhomeOf (deviceId, key);; i = (i + 1) & mask)
        {
            const auto& s = slots[i];
            if (s.proxy == nullptr)
                return nullptr;
            if (s.key == key && s.device == deviceId)
                return s.proxy;
        }
    }

    // Files the proxy under the pair, replacing what was there; null removes.
    void XsetProxy (juce::int64 deviceId, juce::int64 key, XDSPProxy* proxy)
    {
        if (proxy == nullptr)
        {
            XremoveProxy (deviceId, key);
            return;
        }
        if ((used + 1) * 2 > slots.size())
            xgrow();
        auto i = xhomeOf (deviceId, key);
        while (slots[i].proxy != nullptr && ! (slots[i].key == key && slots[i].device == deviceId))
            i = (i + 1) & mask;
        if (slots[i].proxy == nullptr)
            ++used;
        slots[i] = { deviceId, key, proxy };
    }

    // Lets the pair go; false when nothing was filed under it.
    bool XremoveProxy (juce::int64 deviceId, juce::int64 key) noexcept
    {
        if (slots.empty())
            return false;
        auto i = xhomeOf (deviceId, key);
        for (;; i = (i + 1) & mask)
        {
            if (slots[i].proxy == nullptr)
                return false;
            if (slots[i].key == key && slots[i].device == deviceId)
                break;
        }
        // Backward shift: every later entry of the run that may sit in the
        // freed slot moves up, so that no search stops short at a hole.
        for (auto j = (i + 1) & mask; slots[j].proxy != nullptr; j = (j + 1) & mask)
        {
            const auto home = xhomeOf (slots[j].device, slots[j].key);
            // The entry may move when its home does not lie in (i, j].
            const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
            if (movable)
            {
                slots[i] = slots[j];
                i = j;
            }
        }
        slots[i] = {};
        --used;
        return true;
    }

    void XclearAll() noexcept
    {
        slots.clear();
        used = 0;
        mask = 0;
    }

    int XgetNumProxies() const noexcept { return (int) used; }

private:
    struct Slot
    {
        juce::int64 device = 0;
        juce::int64 key = 0;
        XDSPProxy* proxy = nullptr;
    };

    size_t xhomeOf (juce::int64 deviceId, juce::int64 key) const noexcept
    {
        // The keys are hash codes or packed fields: mixed, so that packed
        // keys differing only in their high bits spread as well.
        auto h = (std::uint64_t) key ^ ((std::uint64_t) deviceId * 0x9e3779b97f4a7c15ull);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return (size_t) h & mask;
    }

    void xgrow()
    {
        std::vector<Slot> old;
        old.swap (slots);
        const size_t capacity = old.empty() ? 64 : old.size() * 2;
        slots.assign (capacity, Slot {});
        mask = capacity - 1;
        used = 0;
        for (const auto& s : old)
            if (s.proxy != nullptr)
                XsetProxy (s.device, s.key, s.proxy);
    }

    std::vector<Slot> slots;
    size_t mask = 0;
    size_t used = 0;
};
