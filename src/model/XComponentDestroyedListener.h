#pragma once

class XComponent;

// Told by a component's destructor that the component is going away. Views
// and setup screens that keep a pointer to a model object implement it.
class XComponentDestroyedListener
{
public:
    virtual ~XComponentDestroyedListener() = default;
    virtual void XcomponentDestroyed (XComponent* component) = 0;
};
