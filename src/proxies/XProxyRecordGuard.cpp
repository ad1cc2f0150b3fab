#include "proxies/XProxyRecordGuard.h"
#include <array>
#include <cstdint>

namespace
{
    constexpr size_t kNumGuards = 64;
}

juce::CriticalSection& XgetRecordGuard (const XDeviceProxy& proxy)
{
    static std::array<juce::CriticalSection, kNumGuards> guards;
    // Objects are at least 8-byte aligned: the low bits carry nothing.
    const auto address = reinterpret_cast<std::uintptr_t> (&proxy);
    return guards[(address >> 4) % kNumGuards];
}
