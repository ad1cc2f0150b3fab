/*
 * Keeps one function pointer per dialog and turns each bind request into a call through it, so the
 * views can show dialogs they do not link to directly. Registration fills a slot in a shared table
 * and binding reads the same slot later, passing its arguments on unchanged. An empty slot gives
 * null, which callers must accept as "no dialog". The table has no lock.
 */
#include "ui/panelviews/XControlViewDialogs.h"

namespace XControlViewDialogs
{
    namespace
    {
        // Filled by static registrations before main; read on the message thread.
        struct Binders
        {
            XNewPresetBinder newPreset = nullptr;
            XThirdPartyControlBinder thirdPartyControl = nullptr;
            XGenericControlBinder genericControl = nullptr;
            // This slot and the next share one signature, so the compiler cannot catch a mix-up:
            // register and bind must name the same slot.
            XControlBinder thirdPartyName = nullptr;
            XControlBinder nativeControlString = nullptr;
        };

        // The table is a local static, built on first use, so a registration from another source's
        // static initialiser finds it ready whatever order those initialisers run in.
        Binders& binders()
        {
            static Binders all;
            return all;
        }
    }

    // The constant result lets a registration initialise a namespace-scope constant. Registering
    // null empties the slot again.
    bool XregisterNewPresetDialog (XNewPresetBinder binder) { binders().newPreset = binder; return true; }
    bool XregisterThirdPartyControlDialog (XThirdPartyControlBinder binder) { binders().thirdPartyControl = binder; return true; }
    bool XregisterGenericControlDialog (XGenericControlBinder binder) { binders().genericControl = binder; return true; }
    bool XregisterThirdPartyNameDialog (XControlBinder binder) { binders().thirdPartyName = binder; return true; }
    bool XregisterNativeControlStringDialog (XControlBinder binder) { binders().nativeControlString = binder; return true; }

    juce::Component* XbindNewPresetDialog (XProjectPresetContainer* presets, int limit, const juce::String& caption)
    {
        auto binder = binders().newPreset;
        return binder != nullptr ? binder (presets, limit, caption) : nullptr;
    }

    juce::Component* XbindThirdPartyControlDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* id,
                                                   bool firstOption, bool secondOption)
    {
        auto binder = binders().thirdPartyControl;
        return binder != nullptr ? binder (control, id, firstOption, secondOption) : nullptr;
    }

    juce::Component* XbindGenericControlDialog (XControlBaseComponent* control, XDSPGenericParameterID* id)
    {
        auto binder = binders().genericControl;
        return binder != nullptr ? binder (control, id) : nullptr;
    }

    juce::Component* XbindThirdPartyNameDialog (XControlBaseComponent* control)
    {
        auto binder = binders().thirdPartyName;
        return binder != nullptr ? binder (control) : nullptr;
    }

    juce::Component* XbindNativeControlStringDialog (XControlBaseComponent* control)
    {
        auto binder = binders().nativeControlString;
        return binder != nullptr ? binder (control) : nullptr;
    }
}
