#pragma once
#include "project/XControlPanelInterface.h"
#include "project/XUndoableContainer.h"

class XDSPGenericParameterID;
class XHalvorinPanelImageConfig;

// A page of control-panel items: the undoable container from which every
// control-panel container derives (PC, touch, mini, web, CAN and Lua panels).
// The binding of its controls to a Lua driver belongs to the control items
// and is given by the concrete panel containers.
//
// The devices that carry panels reach their pages through the two compile
// operations below: the device's four tables go to every control, and the
// pictures of the page go into the device's image list.
class XControlPanelContainer : public XUndoableContainer, public XControlPanelInterface
{
public:
    // The four device tables (component id -> device id, the device list,
    // the generic table the controls fill, component id -> DSP type) handed
    // unchanged to every control child in child order; true.
    virtual bool XmapDeviceIDs (juce::HashMap<int, juce::int64>* componentToDevice, juce::HashMap<int, juce::int64>* deviceList,
                                juce::HashMap<int, XDSPGenericParameterID*>* genericTable, juce::HashMap<int, int>* dspTypeTable);

    // Every picture item among the children, in child order, adds its
    // pictures to the device's image list; false at the first refusal (the
    // status and text then hold the item's report).
    bool XregisterPanelImages (XHalvorinPanelImageConfig& images, int& status, juce::String& errorText);

protected:
    // Every control child whose first binding is a generic parameter id
    // becomes a Lua-driver control of the driver.
    void xbindGenericControlsToLuaDriver (int driverId);
};
