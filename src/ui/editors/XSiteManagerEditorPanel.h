#pragma once
#include "ui/editors/XMultiPageEditorPanel.h"

// The editor panel of an older-family site master device (panel type 2):
// its web server pages as pages, and its schedule editor and 3rd-party
// control editor, owned here. The tabs that switch between the three come
// with the schedule editor's screen. Message thread only.
class XSiteManagerEditorPanel : public XMultiPageEditorPanel
{
public:
    explicit XSiteManagerEditorPanel (XBaseTitleBarPanel* parent);
    ~XSiteManagerEditorPanel() override;

    // Refused with a level-1 line unless the container is a site master
    // device: the control panel editors become the pages, the schedule and
    // 3rd-party control editors are kept; other entries are deleted. A
    // missing editor is logged; the panel stays usable with what it has.
    void XsetSiteManagerEditors (XBaseEditor* parentEditor, const juce::Array<XBaseObject*>& editors,
                                 XBaseContainer* container);

    XBaseEditor* XgetScheduleEditor() const { return scheduleEditor.get(); }
    XBaseEditor* XgetThirdPartyControlEditor() const { return thirdPartyEditor.get(); }

private:
    std::unique_ptr<XBaseEditor> scheduleEditor;
    std::unique_ptr<XBaseEditor> thirdPartyEditor;
    XBaseContainer* scheduleContainer = nullptr;
    XBaseContainer* thirdPartyContainer = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XSiteManagerEditorPanel)
};
