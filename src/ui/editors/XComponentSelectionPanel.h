#pragma once
#include "ui/editors/XSidePanelFrame.h"
#include <memory>

class XComponentSelectionDisplay;
class XProjectPresetContainer;
class XRotatableLabel;

// The workspace side panel titled "Component Library" (the left column):
// the library display (XComponentSelectionDisplay) under a title with a
// collapse button. Collapsed, it shows a vertical title and an expand button,
// and a click below the buttons expands it. Only its right edge resizes (at
// least 100 x 350, kept on screen). In the online mode a notice "Under ONLINE
// mode / Selection Not Available" covers the library and the tree is hidden.
//
// A process-wide singleton: made on first use, deleted by the console at
// shutdown. The console binds it to the open project's presets; the editors
// set its display mode. Message thread only.
class XComponentSelectionPanel : public XSidePanelFrame
{
public:
    static constexpr int XMIN_WIDTH = 100;
    static constexpr int XMIN_HEIGHT = 350;
    static constexpr int XTITLE_TEXT_ID = 238;
    static constexpr int XTITLE_TOOLTIP_ID = 171;

    static XComponentSelectionPanel* XgetInstance();
    static XComponentSelectionPanel* XgetInstanceIfExists();
    static void XdeleteInstance();

    // The open project's presets (not owned), whose presets the library
    // offers; null when no project is open.
    void XsetProjectContainer (XProjectPresetContainer* presets);
    XProjectPresetContainer* XgetProjectContainer() const;

    // The display's mode (the focused editor's library mode).
    void XsetDisplayMode (int displayMode);
    // The display's five open-state strings into the settings record.
    void XsaveTreeStates();

    void resized() override;

    // --- parts, for the console and for checks -------------------------------------------------
    XComponentSelectionDisplay& XgetDisplay() { return *display; }

private:
    XComponentSelectionPanel();
    ~XComponentSelectionPanel() override;

    // Online, the tree is hidden under the notice.
    void xoperationModeChanged() override;

    std::unique_ptr<XComponentSelectionDisplay> display;

    JUCE_DECLARE_NON_COPYABLE (XComponentSelectionPanel)
};
