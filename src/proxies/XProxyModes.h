#pragma once
#include <atomic>

// Process-wide mode values the device proxies of the two families read:
// the older family's online-check mode, and the current family's two values
// (its online-check mode, then its device-file check mode). 0 selects the
// full check; the console sets all three to 0 at start-up. The device-file
// check mode is 1 when the program starts.
struct XProxyModes
{
    static std::atomic<int>& XhalvorinOnlineCheckMode()
    {
        static std::atomic<int> mode { 0 };
        return mode;
    }

    static std::atomic<int>& XdorvanOnlineCheckMode()
    {
        static std::atomic<int> mode { 0 };
        return mode;
    }

    static std::atomic<int>& XdorvanDeviceFileCheckMode()
    {
        static std::atomic<int> mode { 1 };
        return mode;
    }
};
