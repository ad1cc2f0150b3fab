#pragma once
#include "core/Juce.h"

class XControlBaseComponent;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;
class XProjectPresetContainer;

// The dialogs the control views open live above them (the application's
// new-preset dialog, the 3rd-party and generic-protocol configuration
// screens), so the views reach them through here: each dialog registers,
// from its own source, how it binds itself and which component shows it.
//
//     const bool registered = XregisterNativeControlStringDialog (&bindNativeControlStringDialog);
//
// A view asks for the bound dialog and shows the component in a modal dialog
// window; a dialog nobody registered gives null and the view shows nothing.
// Message thread only.
namespace XControlViewDialogs
{
    // The new-preset dialog prepared with the project's presets, the preset limit and its caption.
    using XNewPresetBinder = juce::Component* (*) (XProjectPresetContainer* presets, int limit, const juce::String& caption);
    // The 3rd-party control dialog bound to a control, its 3rd-party id and two option flags.
    using XThirdPartyControlBinder = juce::Component* (*) (XControlBaseComponent* control, XDSP3rdPartyParameterID* id,
                                                           bool firstOption, bool secondOption);
    // The generic-protocol control dialog bound to a control and its generic id.
    using XGenericControlBinder = juce::Component* (*) (XControlBaseComponent* control, XDSPGenericParameterID* id);
    // A dialog bound to a control alone (the 3rd-party control name, the native control string).
    using XControlBinder = juce::Component* (*) (XControlBaseComponent* control);

    // Each replaces the binder of its dialog; true.
    bool XregisterNewPresetDialog (XNewPresetBinder binder);
    bool XregisterThirdPartyControlDialog (XThirdPartyControlBinder binder);
    bool XregisterGenericControlDialog (XGenericControlBinder binder);
    bool XregisterThirdPartyNameDialog (XControlBinder binder);
    bool XregisterNativeControlStringDialog (XControlBinder binder);

    // The bound dialog's component, or null when none is registered.
    juce::Component* XbindNewPresetDialog (XProjectPresetContainer* presets, int limit, const juce::String& caption);
    juce::Component* XbindThirdPartyControlDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* id,
                                                   bool firstOption, bool secondOption);
    juce::Component* XbindGenericControlDialog (XControlBaseComponent* control, XDSPGenericParameterID* id);
    juce::Component* XbindThirdPartyNameDialog (XControlBaseComponent* control);
    juce::Component* XbindNativeControlStringDialog (XControlBaseComponent* control);
}
