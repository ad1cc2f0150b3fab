#pragma once
#include "ui/editors/XEditorPanel.h"

class XProcessorControlPanelEditor;

// The editor panel the network view opens over a physical processor with a
// fixed front panel: instead of a canvas it hosts the processor's fixed
// front-panel editor, built for the device, below its title bar (at (3, 18),
// 6 narrower and 21 lower than the panel). It starts online (mode 1) with the
// device's id, 860 x 900 or as much of that as its parent's area holds, at
// (x, y) or moved left and up just as far as it must to lie wholly inside.
//
//   auto panel = XEditorControlPanel::XcreateForDevice (networkPanel, "Rack 1", low, high, 40, 60, design);
//
// The design container is only required to exist; the caller keeps it and
// deletes it after the panel. The panel registers its parent as its panel
// listener when the parent is one. Message thread only.
class XEditorControlPanel : public XEditorPanel
{
public:
    static constexpr int XFIXED_EDITOR_X = 3;
    static constexpr int XFIXED_EDITOR_Y = 18;
    static constexpr int XPANEL_WIDTH = 860;
    static constexpr int XPANEL_HEIGHT = 900;

    // None without a design container.
    static std::unique_ptr<XEditorControlPanel> XcreateForDevice (XBaseTitleBarPanel* parent, const juce::String& title,
                                                                  int deviceIdLow, int deviceIdHigh, int x, int y,
                                                                  XBaseContainer* designContainer);
    // The fixed editor goes before the editor panel.
    ~XEditorControlPanel() override;

    XProcessorControlPanelEditor* XgetFixedEditor() const { return fixedEditor.get(); }

    // The fixed editor takes the zoom; the slider shows it; design mode stores it.
    void XsetZoom (double zoom) override;
    void resized() override;

private:
    XEditorControlPanel (XBaseTitleBarPanel* parent, std::unique_ptr<XProcessorControlPanelEditor> fixedEditor);

    std::unique_ptr<XProcessorControlPanelEditor> fixedEditor;

    JUCE_DECLARE_NON_COPYABLE (XEditorControlPanel)
};
