#include "ui/editors/XProjectEditorPanel.h"
#include "ui/editors/XProjectEditor.h"
#include "ui/kit/XProjectTitleBar.h"

XProjectEditorPanel::XProjectEditorPanel() : XEditorPanel (nullptr, XKIND_PROJECT)
{
    setName ("ProjectEditorPanel");
    if (auto* bar = dynamic_cast<XProjectTitleBar*> (XgetTitleBar()))
        bar->XsetOnlineMode (false);
}

XProjectEditorPanel::~XProjectEditorPanel() = default;

void XProjectEditorPanel::xgoOnline (bool goOnline)
{
    online = goOnline;
}

XProjectEditor* XProjectEditorPanel::XgetEditor() const
{
    return dynamic_cast<XProjectEditor*> (editor);
}

void XProjectEditorPanel::XsetEditor (std::unique_ptr<XProjectEditor> newEditor)
{
    if (newEditor == nullptr)
        return;
    // The editor builds the views of the project's devices, in the panel's mode.
    newEditor->XsetEditingFlag (! online);
    newEditor->XsetDisplayMode (online ? 1 : 0);
    XEditorPanel::XsetEditor (newEditor.release());
}

void XProjectEditorPanel::XrefreshEditor()
{
    if (auto* projectEditor = XgetEditor())
        projectEditor->XrefreshEditor();
}

void XProjectEditorPanel::XactivateChildPanel (XBaseTitleBarPanel* child)
{
    activeChild = child;
    if (child != nullptr && child->getParentComponent() == this)
        child->toFront (false);
}

void XProjectEditorPanel::XselectPreset (juce::uint16 presetId)
{
    selectedPreset = presetId;
}
