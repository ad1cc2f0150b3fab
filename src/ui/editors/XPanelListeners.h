#pragma once
#include "core/Juce.h"

// The notices of the workspace panels to their owner (the console). The
// panels' requests are added with the panels that send them.

// The network view panel's listener.
class XNetworkViewPanelListener
{
public:
    virtual ~XNetworkViewPanelListener() = default;
};

// A workspace panel's listener (the project view panel's requests).
class XPanelListener
{
public:
    virtual ~XPanelListener() = default;
};

// A side panel changed its width or collapsed state; the owner lays out again.
class XTopLevelPanelResizeListener
{
public:
    virtual ~XTopLevelPanelResizeListener() = default;
    virtual void XtopLevelPanelResized (juce::Component* panel) = 0;
};
