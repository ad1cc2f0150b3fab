#pragma once
#include "core/Juce.h"

// Told by a control display what the page buttons of its running page asked
// for. The workspace panels that host control pages implement it and switch
// the page or log the user out.
class XControlPanelPageChangeListener
{
public:
    virtual ~XControlPanelPageChangeListener() = default;
    virtual void XpageChangeRequested (const juce::String& pageName) = 0;
    virtual void XpageLogoutRequested() = 0;
    virtual void XpanelLogoutRequested() = 0;
};
