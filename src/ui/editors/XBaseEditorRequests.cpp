// The edit, sub-container, close and open-query requests of the views,
// turned into requests to the hosting editor panels.
#include "controllogic/XCTLModuleComponent.h"
#include "devices/XCorvindaleDSPDevice.h"
#include "devices/XDanteDevice.h"
#include "devices/XDorvanDraskIODevice.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "panels/XCANControllerContainer.h"
#include "devices/XGenericDevice.h"
#include "dsp/XAWDSPModuleComponent.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"
#include "project/XBaseContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/views/XGUIComponent.h"

namespace
{
    // A null model answers false, because dynamic_cast passes null through. Classes derived from
    // either device type match too.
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

// Sends one kind of request per component, chosen by the first cast that succeeds. A null view or
// a view without a model sends nothing. The id is read once up front and captured by value with
// the model pointer.
void XBaseEditor::XguiComponentOpenRequestHandler (XGUIComponent* view)
{
    auto* model = view != nullptr ? view->XgetDataModel() : nullptr;
    if (model == nullptr)
        return;
    const auto id = model->XgetComponentID();

    if (auto* container = dynamic_cast<XBaseContainer*> (model))
    {
        // Specific device kinds are tested before the plain container request in the last branch,
        // which would otherwise take them all, since everything reaching this chain is a
        // container.
        if (isDeviceWithControlPanel (model))
            xforEachEditorListener ([=] (XEditorListener& l) { l.XeditDeviceControlContainerRequest (id, model); });
        else if (auto* ioUnit = dynamic_cast<XDorvanDraskIODevice*> (model))
            xeditSimpleDevice (id, model, ioUnit->XgetParameterPanelTitle());
        else if (auto* corvindale = dynamic_cast<XCorvindaleDSPDevice*> (model))
        {
            // The device's panel title comes from its first schematic child, and the break keeps
            // further schematics from sending a second request. With no schematic child nothing is
            // sent.
            for (auto* child : corvindale->XgetChildren())
                if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                {
                    xeditSimpleDevice (id, model, schematic->XgetDeviceParameterTitle());
                    break;
                }
        }
        else
            xforEachEditorListener ([=] (XEditorListener& l) { l.XeditContainerRequest (id, 0, container, 0); });
        // Containers stop here even if no request went out, so the card and module tests below see
        // only models that are not containers.
        return;
    }
    // A card with pre-amplifier controls, once all three of its parameter blocks are there.
    if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (model))
    {
        auto* hardware = card->XgetLinkedHardware();
        auto* system = card->XgetLinkedSystem();
        auto* cpu = card->XgetLinkedCPU();
        // A card with any block missing is not rejected here but falls through to the module tests
        // below.
        if (hardware != nullptr && system != nullptr && cpu != nullptr)
        {
            const auto title = card->XgetName();
            xforEachEditorListener ([=] (XEditorListener& l) { l.XeditDSPMicPreParameterRequest (id, title, hardware, system, cpu); });
            return;
        }
    }
    // The first match wins, so a model that satisfies both this cast and the XDSPModuleComponent
    // one gets only the AWDSP request.
    if (dynamic_cast<XAWDSPModuleComponent*> (model) != nullptr)
        xforEachEditorListener ([=] (XEditorListener& l) { l.XeditAWDSPParameterRequest (id, model); });
    else if (dynamic_cast<XDSPModuleComponent*> (model) != nullptr)
        xforEachEditorListener ([=] (XEditorListener& l) { l.XeditDSPParameterRequest (id, model); });
    else if (dynamic_cast<XCTLModuleComponent*> (model) != nullptr)
        xforEachEditorListener ([=] (XEditorListener& l) { l.XeditCTLParameterRequest (id, model); });
}

// Accepts either a view or the component itself as the subject, then picks the container by
// requestKind. A kind whose cast or lookup fails sends nothing.
void XBaseEditor::XguiComponentEditContainerRequestHandler (XBaseObject* subject, int requestKind)
{
    XComponent* model = nullptr;
    // Once the subject is a view, only its data model counts. A view without one ends at the null
    // test and is not tried as a component.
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
            // The panel shows the control device, but the request carries the id of the DSP device
            // owning it, with 1 as second argument. Kind 3 sends the control device's own id and
            // 0. A control device with any other owner sends nothing.
            if (auto* control = dynamic_cast<XDorvanControlDevice*> (model))
                if (auto* dsp = dynamic_cast<XDorvanDSPDevice*> (control->XgetOwner()))
                {
                    const auto id = dsp->XgetComponentID();
                    xforEachEditorListener ([=] (XEditorListener& l) { l.XeditContainerRequest (id, 1, control, 0); });
                }
            return;
        case 1:
        case 2:
            if (auto* device = dynamic_cast<XBaseDevice*> (model))
            {
                const bool first = requestKind == 1;
                if (auto* container = first ? device->XgetFirstSubContainer() : device->XgetSecondSubContainer())
                {
                    // These ids are fixed per slot and not taken from the device: kind 1 gives
                    // 0xFFFF with flag 0, kind 2 gives 0xFFFE with flag 1. Two devices therefore
                    // send equal ids, and only the container pointer tells them apart.
                    const juce::uint16 id = first ? 0xFFFF : 0xFFFE;
                    const int flag = first ? 0 : 1;
                    xforEachEditorListener ([=] (XEditorListener& l) { l.XeditContainerRequest (id, 0, container, flag); });
                }
            }
            return;
        case 5:
            if (auto* dsp = dynamic_cast<XDorvanDSPDevice*> (model))
                if (auto* controller = dsp->XgetCANController())
                {
                    // As with kind 4, the id belongs to the DSP device while the container is the
                    // part to be edited.
                    const auto id = dsp->XgetComponentID();
                    auto* container = static_cast<XBaseContainer*> (controller);
                    xforEachEditorListener ([=] (XEditorListener& l) { l.XeditContainerRequest (id, 1, container, 0); });
                }
            return;
        default:
            return;
    }
}

void XBaseEditor::xeditSimpleDevice (juce::uint16 id, XComponent* device, const juce::String& title)
{
    // An empty title means no request, so callers can pass on whatever title the device gives
    // without testing it.
    if (title.isEmpty())
        return;
    xforEachEditorListener ([=] (XEditorListener& l) { l.XeditSimpleDSPDeviceParameterRequest (id, device, title); });
}

// Counterpart of the open handler with fewer cases: a container without a control panel of its own
// gets the container close request, whichever request opened it. For modules the id alone
// identifies the panel.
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
    // Set before any early return, so a missing model, an unsuitable one or an empty listener list
    // all read as not showing.
    answer = false;
    auto* model = view != nullptr ? view->XgetDataModel() : nullptr;
    if (model == nullptr || ! isParameterModule (model))
        return;
    const auto id = model->XgetComponentID();
    // Captures by reference, unlike the other requests, because the listeners write into the
    // caller's variable. They share it, so an earlier true survives only if later listeners leave
    // it alone.
    xforEachEditorListener ([&] (XEditorListener& l) { l.XisParameterPanelShowing (id, answer); });
}
