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
}

KelpoControlPanelEditor::KelpoControlPanelEditor (XBaseContainer* container) : XBaseEditor (container)
{
    juce::ignoreUnused (registeredKelpo);
}
