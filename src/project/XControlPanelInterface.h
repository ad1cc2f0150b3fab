#pragma once

// What the project's containers ask of a control-panel container
// (implemented by the control-panel model, XControlPanelContainer): the Lua
// driver container binds the controls of its panel pages to the driver before
// it writes the driver file, and makes a panel editor for each page.
class XControlPanelInterface
{
public:
    virtual ~XControlPanelInterface() = default;

    // Marks every generic-bound control of the panel as a Lua-driver control
    // and sets the driver key of its parameter id to the driver id.
    virtual void XbindControlsToLuaDriver (int driverId) = 0;
};
