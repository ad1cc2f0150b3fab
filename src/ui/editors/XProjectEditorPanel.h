#pragma once
#include "ui/editors/XEditorPanel.h"
#include <memory>

class XProjectEditor;

// The project view panel: the top-level editor panel (with the project
// title bar) showing the project editor, and the child panels its edit
// requests open. Going online (the project's preparation and the go-online
// dialog) comes with the project view's own screens; the console asks it to
// go offline before the project is closed.
//
// Message thread only.
class XProjectEditorPanel : public XEditorPanel
{
public:
    XProjectEditorPanel();
    ~XProjectEditorPanel() override;

    bool XisOnline() const { return online; }
    // Online (true) or back to design mode (false).
    void xgoOnline (bool goOnline);

    // Takes the editor and shows it in the panel, in the panel's mode.
    void XsetEditor (std::unique_ptr<XProjectEditor> editor);
    using XEditorPanel::XsetEditor;
    XProjectEditor* XgetEditor() const;
    // Refreshes the editor, when there is one.
    void XrefreshEditor();

    // A child panel was activated: it becomes the panel in front.
    void XactivateChildPanel (XBaseTitleBarPanel* child);
    XBaseTitleBarPanel* XgetActiveChildPanel() const { return activeChild; }
    // The preset chosen in the title bar is applied.
    void XselectPreset (juce::uint16 presetId);
    int XgetSelectedPreset() const { return selectedPreset; }

private:
    XBaseTitleBarPanel* activeChild = nullptr;
    int selectedPreset = -1;
    bool online = false;

    JUCE_DECLARE_NON_COPYABLE (XProjectEditorPanel)
};
