#pragma once
#include "core/Juce.h"
#include <functional>

// Deletes every application dialog singleton that exists, in the fixed
// release order:
//   CAN panel configuration, user input, user selection, control page size,
//   the five device setup dialogs (general, force-Dante, with Dante, Dante,
//   adapter), start-up, About, USB recovery, device control IP, project
//   information, new preset, network interface selection, the 3rd-party
//   protocol builder, the 3rd-party test dialog, the 3rd-party dialog, generic
//   control, 3rd-party control configuration, 3rd-party control manager,
//   native control string, card configuration, card conflict warning,
//   go-online, remote device search, speaker parameters.
// The 3rd-party test dialog goes before the 3rd-party dialog because its test
// may still be showing that dialog's working copy. A dialog never created is
// skipped; every pointer is null afterwards. Called once, by the console's
// destructor.
void XdestroyAllDialogs();

// Called with the dialog's class name just before XdestroyAllDialogs deletes
// it (tests record the order); an empty function takes the hook out.
using XDialogReleaseHook = std::function<void (const juce::String& dialogClass)>;
void XsetDialogReleaseHook (XDialogReleaseHook hook);
