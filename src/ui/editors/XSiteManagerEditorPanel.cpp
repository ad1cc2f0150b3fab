#include "ui/editors/XSiteManagerEditorPanel.h"
#include "core/util/XUtility.h"
#include "devices/XHalvorinSMDevice.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "ui/editors/XControlPanelEditor.h"
#include "ui/protocolconfig/XSM3rdPartyControlEditor.h"

XSiteManagerEditorPanel::XSiteManagerEditorPanel (XBaseTitleBarPanel* parent) : XMultiPageEditorPanel (parent)
{
}

XSiteManagerEditorPanel::~XSiteManagerEditorPanel()
{
    scheduleContainer = nullptr;
    thirdPartyContainer = nullptr;
    if (editor != nullptr && (editor == scheduleEditor.get() || editor == thirdPartyEditor.get()))
        XdetachEditor();
    scheduleEditor.reset();
    thirdPartyEditor.reset();
}

void XSiteManagerEditorPanel::XsetSiteManagerEditors (XBaseEditor* parent, const juce::Array<XBaseObject*>& editors,
                                                      XBaseContainer* container)
{
    auto* device = dynamic_cast<XHalvorinSMDevice*> (container);
    if (device == nullptr)
    {
        XUtility::XwriteLog (1, "XSiteManagerEditorPanel::XsetSiteManagerEditors. Invalid container object! Abort.");
        for (auto* object : editors)
            delete object;
        return;
    }
    juce::Array<XBaseObject*> pageEditors;
    for (auto* object : editors)
    {
        auto* candidate = dynamic_cast<XBaseEditor*> (object);
        if (dynamic_cast<XControlPanelEditor*> (object) != nullptr)
            pageEditors.add (object);
        else if (candidate != nullptr && scheduleEditor == nullptr
                 && dynamic_cast<XProjectScheduleContainer*> (candidate->XgetEditedContainer()) != nullptr)
            scheduleEditor.reset (candidate);
        else if (dynamic_cast<XSM3rdPartyControlEditor*> (object) != nullptr && thirdPartyEditor == nullptr)
            thirdPartyEditor.reset (candidate);
        else
            delete object;
    }
    XsetPages (parent, pageEditors, dynamic_cast<XBaseContainer*> (device->XgetWebServerContainer()));
    scheduleContainer = device->XgetScheduleContainer();
    thirdPartyContainer = device->XgetThirdPartyControlContainer();
    if (scheduleEditor == nullptr || thirdPartyEditor == nullptr)
        XUtility::XwriteLog (1, "XSiteManagerEditorPanel::XsetSiteManagerEditors. Not all editors are available! Abort.");
}
