#pragma once

class XControlBaseComponent;

// What a control tells its views (subsystem 21): its value changed, or its
// online state changed with whether the view is to be enabled. A control
// holds its listeners (not owned) in the order they were added and calls
// them on the message thread.
class XControlComponentListener
{
public:
    virtual ~XControlComponentListener() = default;
    virtual void XcontrolValueChanged (XControlBaseComponent* control) = 0;
    virtual void XcontrolOnlineStateChanged (XControlBaseComponent* control, bool enabled) = 0;
};
