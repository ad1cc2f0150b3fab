/*
 * Keeps one function pointer per dialog and passes each tile's request on to it; a request made
 * before any registration gets null. A later registration replaces the earlier one.
 */
#include "ui/views/XProjectTileDialogs.h"

namespace
{
    XNewPresetDialogPreparer& newPresetPreparer()
    {
        // A function-local static, so a registration run while another source's globals are being
        // initialised still finds the pointer set up.
        static XNewPresetDialogPreparer preparer = nullptr;
        return preparer;
    }

    XCardWarningDialogBinder& cardWarningBinder()
    {
        static XCardWarningDialogBinder binder = nullptr;
        return binder;
    }
}

bool XregisterNewPresetDialog (XNewPresetDialogPreparer preparer)
{
    newPresetPreparer() = preparer;
    return true;
}

juce::Component* XprepareNewPresetDialog (XProjectPresetContainer* presets, int limit, const juce::String& caption)
{
    auto prepare = newPresetPreparer();
    return prepare != nullptr ? prepare (presets, limit, caption) : nullptr;
}

bool XregisterCardWarningDialog (XCardWarningDialogBinder binder)
{
    cardWarningBinder() = binder;
    return true;
}

juce::Component* XbindCardWarningDialog (XBaseDevice* designDevice, XPhysicalDevice* physicalDevice)
{
    auto bind = cardWarningBinder();
    return bind != nullptr ? bind (designDevice, physicalDevice) : nullptr;
}
