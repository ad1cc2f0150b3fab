#include "ui/protocolconfig/builder/XGUIBuilderBaseComponent.h"

void XGUIBuilderListenerList::XaddComponentListener (XGUIBuilderComponentListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XGUIBuilderListenerList::call (void (XGUIBuilderComponentListener::*callback)())
{
    // From the last added to the first; the length is read again before each
    // call, so a callback that shortened the list is followed from its new end.
    int i = listeners.size();
    while (--i >= 0)
    {
        if (i >= listeners.size())
        {
            i = listeners.size();
            continue;
        }
        (listeners.getUnchecked (i)->*callback)();
    }
}

XGUIBuilderBaseComponent::~XGUIBuilderBaseComponent()
{
    listeners.XclearListeners();
}

void XGUIBuilderBaseComponent::XsetLayoutSize (int width, int height)
{
    if (getWidth() == width && getHeight() == height)
        return;
    setBounds (getX(), getY(), width, height);
    listeners.XnotifyComponentSizeChanged();
}
