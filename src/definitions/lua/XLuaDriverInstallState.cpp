/*
 * Keeps the ids in one process-wide set; setting the same state twice changes nothing, and an id
 * not entered counts as not being installed.
 */
#include "definitions/lua/XLuaDriverInstallState.h"
#include <set>

namespace
{
    std::set<int>& installing()
    {
        static std::set<int> ids;
        return ids;
    }
}

bool XLuaDriverInstallState::XisDriverBeingInstalled (int driverId)
{
    return installing().count (driverId) != 0;
}

void XLuaDriverInstallState::XsetDriverBeingInstalled (int driverId, bool isInstalling)
{
    if (isInstalling)
        installing().insert (driverId);
    else
        installing().erase (driverId);
}
