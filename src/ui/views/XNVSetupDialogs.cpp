#include "ui/views/XNVSetupDialogs.h"
#include <array>

namespace
{
    constexpr size_t kNumKinds = 5;

    std::array<XNVSetupDialogBinder, kNumKinds>& binders()
    {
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
