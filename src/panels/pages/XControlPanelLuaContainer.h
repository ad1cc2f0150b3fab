#pragma once
#include "panels/XControlPanelContainer.h"

class XLuaDriverContainer;

// A panel page of a Lua driver (LUA_PANEL, object type 130027), a child of
// the driver's container (XLuaDriverContainer). It shows no password or
// time-out rows other than the time-out itself, and takes the background
// rows. Its controls bound to the driver name the driver's UI objects.
class XControlPanelLuaContainer : public XControlPanelContainer
{
public:
    static constexpr int XOBJECT_ID = 130027;

    XControlPanelLuaContainer();

    // Inserts, in order and once each (exact, case-sensitive), the Lua UI
    // object name of every Lua-driver control whose first binding names one.
    void XcollectLuaUINames (juce::StringArray& sortedNames) const;

    // The names of all the driver's Lua pages, sorted and each once, become
    // its panel summary (row 203 "Available UI Names"), one per line.
    static void XupdateAvailableUINames (XLuaDriverContainer& driver);
};
