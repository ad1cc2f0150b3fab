// The edit, sub-container, close and open-query requests of the views,
// turned into requests to the hosting editor panels.
#include "controllogic/XCTLModuleComponent.h"
#include "devices/XDanteDevice.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XGenericDevice.h"
#include "dsp/XAWDSPModuleComponent.h"
#include "dsp/XDSPModuleComponent.h"
#include "project/XBaseContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/views/XGUIComponent.h"

namespace
{
    bool isDeviceWithControlPanel (XComponent* model)
    {
        return dynamic_cast<XDanteDevice*> (model) != nullptr || dynamic_cast<XGenericDevice*> (model) != nullptr;
    }

    // The module kinds that have a parameter panel.
    bool isParameterModule (XComponent* model)
    {
        return dynamic_cast<XDSPModuleComponent*> (model) != nullptr || dynamic_cast<XCTLModuleComponent*> (model) != nullptr;
    }
}

void XBaseEditor::XguiComponentOpenRequestHandler (XGUIComponent* view)
{
    auto* model = view != nullptr ? view->XgetDataModel() : nullptr;
    if (model == nullptr)
        return;
    const auto id = model->XgetComponentID();

    if (auto* container = dynamic_cast<XBaseContainer*> (model))
    {
        if (isDeviceWithControlPanel (model))
            xforEachEditorListener ([=] (XEditorListener& l) { l.XeditDeviceControlContainerRequest (id, model); });
        else
            xforEachEditorListener ([=] (XEditorListener& l) { l.XeditContainerRequest (id, 0, container, 0); });
        return;
    }
    if (dynamic_cast<XAWDSPModuleComponent*> (model) != nullptr)
        xforEachEditorListener ([=] (XEditorListener& l) { l.XeditAWDSPParameterRequest (id, model); });
    else if (dynamic_cast<XDSPModuleComponent*> (model) != nullptr)
        xforEachEditorListener ([=] (XEditorListener& l) { l.XeditDSPParameterRequest (id, model); });
    else if (dynamic_cast<XCTLModuleComponent*> (model) != nullptr)
        xforEachEditorListener ([=] (XEditorListener& l) { l.XeditCTLParameterRequest (id, model); });
}

void XBaseEditor::XguiComponentEditContainerRequestHandler (XBaseObject* subject, int requestKind)
{
    XComponent* model = nullptr;
    if (auto* view = dynamic_cast<XGUIComponent*> (subject))
        model = view->XgetDataModel();
    else
        model = dynamic_cast<XComponent*> (subject);
    if (model == nullptr)
        return;

    switch (requestKind)
    {
        case 3:
            if (auto* control = dynamic_cast<XDorvanControlDevice*> (model))
            {
                const auto id = control->XgetComponentID();
                xforEachEditorListener ([=] (XEditorListener& l) { l.XeditContainerRequest (id, 0, control, 0); });
            }
            return;
        case 4:
            if (auto* control = dynamic_cast<XDorvanControlDevice*> (model))
                if (auto* dsp = dynamic_cast<XDorvanDSPDevice*> (control->XgetOwner()))
                {
                    const auto id = dsp->XgetComponentID();
                    xforEachEditorListener ([=] (XEditorListener& l) { l.XeditContainerRequest (id, 1, control, 0); });
                }
            return;
        default:
            // Kinds 1, 2 and 5 open sub-containers the devices do not offer yet.
            return;
    }
}

void XBaseEditor::XguiComponentCloseEditorRequestHandler (XGUIComponent* view)
{
    auto* model = view != nullptr ? view->XgetDataModel() : nullptr;
    if (model == nullptr)
        return;
    const auto id = model->XgetComponentID();
    if (isDeviceWithControlPanel (model))
        xforEachEditorListener ([=] (XEditorListener& l) { l.XcloseDeviceControlPanelRequest (id, model); });
    else if (auto* container = dynamic_cast<XBaseContainer*> (model))
        xforEachEditorListener ([=] (XEditorListener& l) { l.XcloseContainerEditorRequest (id, container); });
    else if (isParameterModule (model))
        xforEachEditorListener ([=] (XEditorListener& l) { l.XcloseParameterPanelRequest (id); });
}

void XBaseEditor::XguiComponentEditorOpenQueryHandler (XGUIComponent* view, bool& answer)
{
    answer = false;
    auto* model = view != nullptr ? view->XgetDataModel() : nullptr;
    if (model == nullptr || ! isParameterModule (model))
        return;
    const auto id = model->XgetComponentID();
    xforEachEditorListener ([&] (XEditorListener& l) { l.XisParameterPanelShowing (id, answer); });
}
