#pragma once
#include "core/Juce.h"

// The names of the child elements each container reads back from its XML.
// A child whose tag is in none of the container's names is skipped.
struct XElementNameTable
{
    juce::StringArray names;

    // Exact, case-sensitive comparison.
    bool XcontainsName (const juce::String& tag) const { return names.contains (tag, false); }
    int XgetCount() const { return names.size(); }
};

extern const XElementNameTable XELEMENTS_BASE_DEVICE;            // every project device unless set otherwise
extern const XElementNameTable XELEMENTS_DSP_DEVICE;             // both DSP device families
extern const XElementNameTable XELEMENTS_HALVORIN_MINI_DEVICE;
extern const XElementNameTable XELEMENTS_HALVORIN_PC_DEVICE;
extern const XElementNameTable XELEMENTS_HALVORIN_TOUCH_DEVICE;
extern const XElementNameTable XELEMENTS_HALVORIN_SM_DEVICE;
extern const XElementNameTable XELEMENTS_DORVAN_CONTROL_DEVICE;
extern const XElementNameTable XELEMENTS_KELPO_DEVICE;           // also the Drask Temra device
extern const XElementNameTable XELEMENTS_PROJECT;
extern const XElementNameTable XELEMENTS_PROJECT_PRESETS;
extern const XElementNameTable XELEMENTS_PROJECT_SCHEDULES;
extern const XElementNameTable XELEMENTS_PROJECT_THIRD_PARTY_CONTROLS;
extern const XElementNameTable XELEMENTS_PROJECT_WEB_SERVER;
extern const XElementNameTable XELEMENTS_LUA_DRIVER;
extern const XElementNameTable XELEMENTS_CAN_CONTROLLER;
extern const XElementNameTable XELEMENTS_COMPONENTS;             // panels, schematics, control schematics
