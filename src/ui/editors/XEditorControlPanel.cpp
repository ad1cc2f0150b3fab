#include "ui/editors/XEditorControlPanel.h"
#include "panels/fixed/ui/XProcessorControlPanelEditorOstra.h"
#include "ui/kit/XTitleBar.h"

XEditorControlPanel::XEditorControlPanel (XBaseTitleBarPanel* parent, std::unique_ptr<XProcessorControlPanelEditor> editorOfDevice)
    : XEditorPanel (parent, XKIND_PLAIN), fixedEditor (std::move (editorOfDevice))
{
    if (auto* bar = XgetTitleBar())
    {
        bar->XshowZoomSlider();
        bar->XupdateLayout();
    }
    fixedEditor->setBounds (XFIXED_EDITOR_X, XFIXED_EDITOR_Y, XPANEL_WIDTH - 6, XPANEL_HEIGHT - 21);
    addAndMakeVisible (fixedEditor.get());
}

XEditorControlPanel::~XEditorControlPanel()
{
    removeChildComponent (fixedEditor.get());
    fixedEditor.reset();
}

std::unique_ptr<XEditorControlPanel> XEditorControlPanel::XcreateForDevice (XBaseTitleBarPanel* parent, const juce::String& title,
                                                                            int deviceIdLow, int deviceIdHigh, int x, int y,
                                                                            XBaseContainer* designContainer)
{
    if (designContainer == nullptr)
        return nullptr;
    // The fixed editor is always built: without control-config data it shows its page buttons only.
    auto made = std::make_unique<XProcessorControlPanelEditorOstra> (nullptr, (juce::uint32) deviceIdHigh,
                                                                      (juce::uint32) deviceIdLow);
    std::unique_ptr<XEditorControlPanel> panel (new XEditorControlPanel (parent, std::move (made)));
    if (parent != nullptr)
    {
        parent->addChildComponent (panel.get());
        panel->XaddPanelListener (dynamic_cast<XPanelListener*> (parent));
    }
    panel->setVisible (true);
    panel->XsetTitle (title);
    // Its whole size where the parent has room for it, else the parent's area; at (x, y)
    // when it fits there, else moved left and up just enough to lie wholly in the parent.
    // (Cut to what is left right of and below (x, y), a panel opened near the parent's
    // right or bottom edge would be a sliver of its front panel.)
    panel->XsetPanelBounds (x, y, XPANEL_WIDTH, XPANEL_HEIGHT);
    panel->XfitIntoParent();
    panel->XsetMode (1, deviceIdLow, deviceIdHigh, 0);
    panel->Xrefresh();
    return panel;
}

void XEditorControlPanel::resized()
{
    XBaseTitleBarPanel::resized();
    if (fixedEditor != nullptr)
        fixedEditor->setBounds (XFIXED_EDITOR_X, XFIXED_EDITOR_Y, getWidth() - 6, getHeight() - 21);
}

void XEditorControlPanel::XsetZoom (double zoom)
{
    if (fixedEditor != nullptr)
        fixedEditor->XsetZoomFactor ((float) zoom);
    XBaseTitleBarPanel::XsetZoom (zoom);
}
