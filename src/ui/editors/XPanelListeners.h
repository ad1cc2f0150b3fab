#pragma once
#include "core/Juce.h"

// The notices of the workspace panels to their owner (the console).

// The network view panel's listener.
class XNetworkViewPanelListener
{
public:
    virtual ~XNetworkViewPanelListener() = default;
    // A new project from the devices chosen in the network view (64-bit device ids).
    virtual void XnetworkViewNewProjectHandler (const juce::Array<juce::uint64>& deviceIds) = 0;
    // An empty new project (open false) or a project file to open (open true),
    // asked for from the network view: the way to a project once the start-up
    // menu is switched off.
    virtual void XnetworkViewProjectRequest (bool open) { juce::ignoreUnused (open); }
};

// A title-bar panel's listener: its save and close buttons, its activation
// and the preset chosen in its title bar.
class XPanelListener
{
public:
    virtual ~XPanelListener() = default;
    virtual void XpanelSaveHandler (juce::Component* panel) = 0;
    virtual void XpanelCloseHandler (juce::Component* panel) = 0;
    virtual void XpanelActivatedHandler (juce::Component* component) = 0;
    virtual void XpresetSelectedHandler (juce::uint16 presetId) = 0;
};

// A side panel changed its width or collapsed state; the owner lays out again.
class XTopLevelPanelResizeListener
{
public:
    virtual ~XTopLevelPanelResizeListener() = default;
    virtual void XtopLevelPanelResized (juce::Component* panel) = 0;
};
