#pragma once
#include "ui/editors/XSidePanel.h"

class XProjectPresetContainer;

// The component library panel (the left column of the project view): its library
// display and trees come with the component library.
//
// A process-wide singleton: made on first use, deleted by the console at
// shutdown. Message thread only.
class XComponentSelectionPanel : public XSidePanel
{
public:
    static XComponentSelectionPanel* XgetInstance();
    static XComponentSelectionPanel* XgetInstanceIfExists();
    static void XdeleteInstance();

    // The open project's presets (not owned), which the library offers; null
    // when no project is open.
    void XsetProjectContainer (XProjectPresetContainer* presets) { presetContainer = presets; }
    XProjectPresetContainer* XgetProjectContainer() const { return presetContainer; }

private:
    XComponentSelectionPanel();
    ~XComponentSelectionPanel() override;

    XProjectPresetContainer* presetContainer = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XComponentSelectionPanel)
};
