#include "ui/editors/XProjectEditorPanel.h"
#include "ui/editors/XProjectEditor.h"

XProjectEditorPanel::XProjectEditorPanel() : XBaseTitleBarPanel ("ProjectEditorPanel") {}

XProjectEditorPanel::~XProjectEditorPanel()
{
    if (editor != nullptr)
        removeChildComponent (editor.get());
}

void XProjectEditorPanel::xgoOnline (bool goOnline)
{
    online = goOnline;
}

void XProjectEditorPanel::XsetEditor (std::unique_ptr<XProjectEditor> newEditor)
{
    if (editor != nullptr)
        removeChildComponent (editor.get());
    editor = std::move (newEditor);
    if (editor != nullptr)
    {
        // The editor builds the views of the project's devices, in the panel's mode.
        editor->XsetEditingFlag (! online);
        editor->XsetDisplayMode (online ? 1 : 0);
        editor->XinstantiateContainerGUIComponent();
        addAndMakeVisible (*editor);
        editor->setBounds (getLocalBounds());
    }
}

void XProjectEditorPanel::XrefreshEditor()
{
    if (editor != nullptr)
        editor->XrefreshEditor();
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

void XProjectEditorPanel::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}
