// Marks on the canvas's views: the preset highlight and the 3rd-party mark.
#include "devices/XDSPBaseDevice.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSPModuleComponent.h"
#include "project/XNamedContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/views/XGUIDSPModuleComponent.h"
#include "ui/views/XHalvorinDeviceGUIComponent.h"

namespace
{
    // For a device tile this is the one index ruled out before the device is asked; for a module
    // the kModulePresets bound already excludes it.
    constexpr int kNoPreset = 1000;
    // Bounds modules only: index 250 unlights every module view, yet a device is still asked
    // whether it has it.
    constexpr int kModulePresets = 200;

    // Every tile of a device of either family; the DSP tiles of both derive from it.
    XHalvorinDeviceGUIComponent* asDeviceTile (XBaseObject* child)
    {
        return dynamic_cast<XHalvorinDeviceGUIComponent*> (child);
    }
}

// Sets the highlight on or off for each module view and device tile, so an earlier preset's
// highlight goes without a separate clearing pass, and kNoPreset clears them all.
void XBaseEditor::XhighlightPresetObjects (juce::uint16 presetIndex)
{
    // Walks a copy of the child pointers, so a change to the child list meanwhile cannot
    // invalidate the loop; the views themselves must stay alive.
    for (auto* child : juce::Array<XBaseObject*> (XgetChildren()))
    {
        if (auto* moduleView = dynamic_cast<XGUIDSPModuleComponent*> (child))
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (moduleView->XgetDataModel());
            moduleView->XsetHighlighted (module != nullptr && presetIndex != kNoPreset && presetIndex < kModulePresets
                                         && module->XhasPreset (presetIndex));
        }
        else if (auto* tile = asDeviceTile (child))
        {
            auto* device = dynamic_cast<XDSPBaseDevice*> (tile->XgetDataModel());
            tile->XsetHighlighted (device != nullptr && presetIndex != kNoPreset && device->XhasPreset (presetIndex));
        }
    }
}

// Works out each mark from the model's state at the time of the call, clearing as well as setting.
void XBaseEditor::XhighlightThirdPartyObjects()
{
    for (auto* child : juce::Array<XBaseObject*> (XgetChildren()))
    {
        if (auto* moduleView = dynamic_cast<XGUIDSPModuleComponent*> (child))
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (moduleView->XgetDataModel());
            // A missing model, a missing list and an empty list all end as unmarked.
            auto* list = module != nullptr ? module->XgetThirdPartyList() : nullptr;
            moduleView->XsetMarked (list != nullptr && ! list->XisEmpty());
        }
        else if (auto* tile = asDeviceTile (child))
        {
            auto* device = dynamic_cast<XDSPBaseDevice*> (tile->XgetDataModel());
            tile->XsetMarked (device != nullptr && device->XhasThirdPartyControls());
        }
    }
}

void XBaseEditor::XmarkContainerModified()
{
    // The cast yields null for a null container or one of another kind, and then nothing is
    // marked.
    if (auto* named = dynamic_cast<XNamedContainer*> (xcontainer))
        named->XmarkModified (true);
}
