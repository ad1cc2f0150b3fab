#pragma once
#include "ui/views/XDeviceGUIComponent.h"

// The base of the project tiles that map their device to a physical device
// of any model of its series (the Dorvan control and Kelpo tiles). The
// models searched are the device's series list (SERIES_MODEL of a card-based
// device) in order, or its own model name when the list is empty; each
// found candidate reads "NAME (MODEL) <MAC>", MODEL as the device's proxy
// reports it (empty without one), then " [OFF]" when offline. A candidate
// is ticked when its id is the mapped id, even when that device is absent,
// and choosing the mapped id unmaps.
// Message thread only.
class XSeriesDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;

    // The model names the tile searches, in order.
    juce::StringArray XgetSeriesModelNames() const;

protected:
    // True when the tile offers mapping: not display mode 1, a project
    // device that can be mapped.
    bool xoffersMapping() const;
    // Rebuilds the mapping candidates and fills the list with one item per
    // candidate found; true when any candidate was listed by the manager.
    bool xfillSeriesList (juce::PopupMenu& list);
    // "Map Physical Device ..." with the list, or with the disabled item
    // 1000 when none was found; then a separator.
    void xaddSeriesMappingSubmenu (juce::PopupMenu& menu);
    // Mapping ids (1000 and from 1000001) with the family's log texts; false for other ids.
    bool xperformSeriesMappingAction (int actionId, XMappingFamily family);
};
