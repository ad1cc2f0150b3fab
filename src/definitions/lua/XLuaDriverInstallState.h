#pragma once

// The Lua drivers whose files are being fetched and installed at this moment,
// by driver id; the component library shows their devices as loading. The
// installed state itself is the driver definition's (its file is present in
// the driver cache). Message thread only.
struct XLuaDriverInstallState
{
    static bool XisDriverBeingInstalled (int driverId);
    static void XsetDriverBeingInstalled (int driverId, bool installing);
};
