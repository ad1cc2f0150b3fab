#pragma once
#include "core/Juce.h"

// The row components of the generic-protocol builder report to whoever holds
// them through this interface; the receiver reads what it needs from the
// model it holds.
class XGUIBuilderComponentListener
{
public:
    virtual ~XGUIBuilderComponentListener() = default;

    // A component changed its own width or height: lay the rows out again.
    virtual void XcomponentSizeChanged() = 0;
    // The name of a key or device parameter definition changed.
    virtual void XparameterNameChanged() = 0;
    // The default value of a key or device parameter definition changed.
    virtual void XparameterDefaultValueChanged() = 0;
    // A message field became, or stopped being, the message's checksum field.
    virtual void XchecksumFieldChanged() = 0;
};

// The listeners of a builder component: no null entry, no listener twice, not
// owned. Notifications go from the last added to the first; a callback that
// shortens the list makes the walk go on from the new last entry, never past
// the end. There is no removal of one listener: holders outlive the rows
// they hold.
class XGUIBuilderListenerList
{
public:
    // Null and a listener already held are ignored.
    void XaddComponentListener (XGUIBuilderComponentListener* listener);

    void XnotifyComponentSizeChanged() { call (&XGUIBuilderComponentListener::XcomponentSizeChanged); }
    void XnotifyParameterNameChanged() { call (&XGUIBuilderComponentListener::XparameterNameChanged); }
    void XnotifyParameterDefaultValueChanged() { call (&XGUIBuilderComponentListener::XparameterDefaultValueChanged); }
    void XnotifyChecksumFieldChanged() { call (&XGUIBuilderComponentListener::XchecksumFieldChanged); }

    // Forgets every listener without telling any.
    void XclearListeners() { listeners.clear(); }
    int XgetListenerCount() const { return listeners.size(); }
    // The held listeners, for a holder that must drop some during a call.
    juce::Array<XGUIBuilderComponentListener*>& XgetListeners() { return listeners; }

private:
    void call (void (XGUIBuilderComponentListener::*callback)());

    juce::Array<XGUIBuilderComponentListener*> listeners;
};

// The base of the builder's row components: a component on screen that is
// also a listener of other rows (the four callbacks do nothing here). Every
// row lays its visible children out left to right at y 0, 20 pixels high,
// hidden children taking no room; its width is where the last child ends and
// its height is fixed per class. A layout that changes the size keeps the
// position and tells the listeners `XcomponentSizeChanged`; an unchanged size
// tells nobody. Message thread only.
class XGUIBuilderBaseComponent : public XGUIBuilderComponentListener,
                                 public juce::Component
{
public:
    XGUIBuilderBaseComponent() = default;
    // Forgets the listeners without telling them.
    ~XGUIBuilderBaseComponent() override;

    void XcomponentSizeChanged() override {}
    void XparameterNameChanged() override {}
    void XparameterDefaultValueChanged() override {}
    void XchecksumFieldChanged() override {}

    // Lays the component out (runs XlayoutComponents).
    virtual void XupdateLayout() { XlayoutComponents(); }
    // Places the children and sets the component's own size through XsetLayoutSize.
    virtual void XlayoutComponents() = 0;

    void XaddComponentListener (XGUIBuilderComponentListener* listener) { listeners.XaddComponentListener (listener); }

protected:
    // Takes the size at the current position; tells the listeners only when
    // it differs from the current one.
    void XsetLayoutSize (int width, int height);

    XGUIBuilderListenerList listeners;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIBuilderBaseComponent)
};
