#pragma once

class XComponent;

// Told by a component's destructor that the component is going away. Views
// and setup screens that keep a pointer to a model object implement it.
//
// A listener may follow the component's changes as well (the views over a
// model do): it is then told of each change message the component's
// broadcaster delivers (XcomponentChanged; see XComponent::XaddDestroyedListener).
// A view that opens and closes then touches only the model object itself,
// where the first of its listeners is kept, instead of the broadcaster's
// list and its separate storage as well.
class XComponentDestroyedListener
{
public:
    virtual ~XComponentDestroyedListener() = default;
    virtual void XcomponentDestroyed (XComponent* component) = 0;
    // Whether the listener is told of the component's changes; it answers
    // the same for as long as it listens.
    virtual bool XfollowsComponentChanges() const { return false; }
    // A change message of the component delivered (on the message thread),
    // to a listener that follows its changes.
    virtual void XcomponentChanged (XComponent* component) { (void) component; }
};
