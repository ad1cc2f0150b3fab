/*
 * Keeps function pointers through which tiles reach dialogs they do not include; a lookup without
 * a registered pointer yields null, or -1 for the index.
 */
#include "ui/views/XNVSetupDialogs.h"
#include <array>

namespace
{
    // One slot for each enumerator: the last, XUSB_RECOVERY, has index 5. A new kind needs this
    // raised with it.
    constexpr size_t kNumKinds = 6;

    std::array<XNVSetupDialogBinder, kNumKinds>& binders()
    {
        // Built on the first call, so registrations made by static initialisers of other sources
        // find it ready in whatever order they run.
        static std::array<XNVSetupDialogBinder, kNumKinds> table {};
        return table;
    }
}

bool XregisterNVSetupDialog (XNVSetupDialog kind, XNVSetupDialogBinder binder)
{
    binders()[(size_t) kind] = binder;
    return true;
}

juce::Component* XbindNVSetupDialog (XNVSetupDialog kind, XPhysicalDevice& device)
{
    auto binder = binders()[(size_t) kind];
    return binder != nullptr ? binder (device) : nullptr;
}

namespace
{
    XNVSelectionDialog& selectionDialog()
    {
        static XNVSelectionDialog registeredDialog;
        return registeredDialog;
    }
}

bool XregisterNVSelectionDialog (XNVSelectionDialog dialog)
{
    selectionDialog() = dialog;
    return true;
}

juce::Component* XfillNVSelectionDialog (const juce::String& prompt, const juce::StringArray& choices)
{
    auto fill = selectionDialog().fill;
    return fill != nullptr ? fill (prompt, choices) : nullptr;
}

int XgetNVSelectionDialogIndex()
{
    auto read = selectionDialog().selectedIndex;
    return read != nullptr ? read() : -1;
}
