#pragma once
#include "core/Juce.h"

class XDeviceGenericParameterID;
class XGenericParamDefinition;

// The device control IP dialog the project-view tiles open. The dialog lives
// in the application folder, above the views, so it registers here from its
// own source how it is bound to a device and how its address is read:
//
//     const bool registered = XregisterControlIPDialog ({ &bind, &controlIP });
//
// A tile binds the dialog (made on first use) to the device's address text,
// value store and parameter definitions (both may be null), shows the
// returned component in a modal dialog window and reads the address when the
// result arrives, only when the dialog's Ok button ended it (the window's
// close button ends it with the same result). Without a registration a tile
// gets null, an empty text and no Ok.
struct XControlIPDialog
{
    juce::Component* (*bind) (const juce::String& controlIP, XDeviceGenericParameterID* values,
                              juce::Array<XGenericParamDefinition*>* definitions) = nullptr;
    juce::String (*controlIP)() = nullptr;
    bool (*endedWithOk)() = nullptr;
};

bool XregisterControlIPDialog (XControlIPDialog dialog);
juce::Component* XbindControlIPDialog (const juce::String& controlIP, XDeviceGenericParameterID* values,
                                       juce::Array<XGenericParamDefinition*>* definitions);
juce::String XgetControlIPDialogText();
// Whether the last binding of the dialog ended with its Ok button.
bool XcontrolIPDialogEndedWithOk();
