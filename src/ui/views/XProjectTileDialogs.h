#pragma once
#include "core/Juce.h"

class XBaseDevice;
class XPhysicalDevice;
class XProjectPresetContainer;

// The dialogs the project-view tiles open that live above the views (the
// new-preset dialog among the application dialogs, the card conflict warning
// among the setup dialogs). Each registers, from its own source, how it is
// prepared; a tile asks here and shows the returned component in a modal
// dialog window:
//
//     const bool registered = XregisterNewPresetDialog (&prepareForTile);
//
// Without a registration a tile gets null and shows nothing. The selection
// dialog the tiles fill with their choices is reached through
// XNVSetupDialogs.h (XfillNVSelectionDialog), as the network-view tiles do.

// Prepares the new-preset dialog (made on first use) for the container, the
// preset-number limit and the caption; returns the component to show.
using XNewPresetDialogPreparer = juce::Component* (*) (XProjectPresetContainer* presets, int limit,
                                                       const juce::String& caption);
bool XregisterNewPresetDialog (XNewPresetDialogPreparer preparer);
juce::Component* XprepareNewPresetDialog (XProjectPresetContainer* presets, int limit, const juce::String& caption);

// Binds the card conflict warning (made on first use) to the design device
// and the physical device it was mapped to; returns the component to show.
using XCardWarningDialogBinder = juce::Component* (*) (XBaseDevice* designDevice, XPhysicalDevice* physicalDevice);
bool XregisterCardWarningDialog (XCardWarningDialogBinder binder);
juce::Component* XbindCardWarningDialog (XBaseDevice* designDevice, XPhysicalDevice* physicalDevice);
