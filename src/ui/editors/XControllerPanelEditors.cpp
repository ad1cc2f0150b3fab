#include "ui/editors/XControllerPanelEditors.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredMini
        = XObjectFactory::XregisterClassWithCreator<XMiniControlPanelEditor, XBaseContainer> (XClassKey::XMiniControlPanelEditor);
    const bool registeredKelpo
        = XObjectFactory::XregisterClassWithCreator<KelpoControlPanelEditor, XBaseContainer> (XClassKey::KelpoControlPanelEditor);
}

XMiniControlPanelEditor::XMiniControlPanelEditor (XBaseContainer* container) : XBaseEditor (container)
{
    juce::ignoreUnused (registeredMini);
    XsetLibraryMode (4);    // a mini or CAN page is a control panel to the library
}

KelpoControlPanelEditor::KelpoControlPanelEditor (XBaseContainer* container) : XBaseEditor (container)
{
    juce::ignoreUnused (registeredKelpo);
    XsetLibraryMode (5);    // presets are dropped onto the wall controller's items
}
