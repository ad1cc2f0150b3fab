/*
 * Turns what is dropped on a control-logic schematic into an object of the design. itemDropped
 * tries a control-module definition, a system-component definition and a single dragged control
 * view in turn, each giving null when it does not apply. The object made goes to the base class's
 * xdropObject, which names and positions it, then calls back into XdropOrPasteComponentToContainer
 * here to add it to the container.
 */
#include "ui/editors/XControlSchematicEditor.h"
#include "controllogic/XCTLIOModuleComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XParameterDefinition.h"
#include "definitions/XSystemComponentDefinition.h"
#include "panels/XControlBaseComponent.h"
#include "records/XDSPParameterID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/panelviews/XGUIControlComponent.h"

namespace
{
    constexpr int kDeviceElement = 132;
    // The parameter value type of raw data blocks.
    constexpr int kRawDataValueType = 4;

    const bool registeredControlSchematicEditor
        = XregisterEditorClass<XControlSchematicEditor, XBaseContainer> (XClassKey::XControlSchematicEditor);

    // The dragged views of a kind-7 drag, when there is exactly one.
    XBaseObject* singleDraggedView (const juce::DragAndDropTarget::SourceDetails& details)
    {
        // Nothing but the kind tells what the drag object points to, so it must be tested before
        // the cast to an array of views.
        auto* data = XDragAndDropData::XfromVar (details.description);
        if (data == nullptr || data->XgetKind() != XControlSchematicEditor::XDRAG_VIEWS || data->XgetObject() == nullptr)
            return nullptr;
        auto& views = *static_cast<juce::Array<XGUIComponent*>*> (data->XgetObject());
        return views.size() == 1 ? views.getFirst() : nullptr;
    }
}

XControlSchematicEditor::XControlSchematicEditor (XBaseContainer* schematic) : XDocumentEditor (schematic)
{
    juce::ignoreUnused (registeredControlSchematicEditor);
    xsetLibraryFlag (true);
    XsetLibraryMode (3);    // the library offers the control-logic modules
}

bool XControlSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    if (xisDragOfKinds (details, { XDRAG_SYSTEM_COMPONENT, XDRAG_CTL_MODULE, XDRAG_LINK }))
        return true;
    return xisDragOfKinds (details, { XDRAG_VIEWS }) && singleDraggedView (details) != nullptr;
}

void XControlSchematicEditor::itemDropped (const SourceDetails& details)
{
    if (! XcanEdit())
        return;
    juce::String name;
    // A drag of another kind gives null, so at most one of these two calls makes an object; a wire
    // (kind 8) falls through every step and places nothing.
    auto* object = xcreateDragged<XDSPModuleDefinition> (details, XDRAG_CTL_MODULE, name);
    if (object == nullptr)
        object = xcreateDragged<XSystemComponentDefinition> (details, XDRAG_SYSTEM_COMPONENT, name);
    if (object == nullptr)
        if (auto* view = singleDraggedView (details))
        {
            object = xcreateBoundModule (view);
            name = XgetUIText (kDeviceElement);
        }
    if (object != nullptr)
        xdropObject (object, name, details.localPosition);
}

XBaseObject* XControlSchematicEditor::xcreateBoundModule (XBaseObject* view)
{
    auto* controlView = dynamic_cast<XGUIControlComponent*> (view);
    auto* control = controlView != nullptr ? dynamic_cast<XControlBaseComponent*> (controlView->XgetDataModel()) : nullptr;
    // XgetParameterID (0) is read below, so a control without ids is turned away here, before a
    // module has been created.
    if (control == nullptr || control->XgetBindingKind() != XControlBaseComponent::XKIND_OWN_DSP || ! control->XhasParameterIDs())
        return nullptr;

    // Raw data is tested first, so it gets the binary module whatever its range. Otherwise a range
    // of one step, such as 0 to 1, gives the logic module, while 0 to 100 keeps the numeric one.
    int objectId = XNUMERIC_IO_MODULE;
    auto* definition = control->XgetDefinitionCache();
    if (definition != nullptr && definition->XgetValueType() == kRawDataValueType)
        objectId = XBINARY_IO_MODULE;
    else if (control->XgetParameterMax() == control->XgetParameterMin() + 1)
        objectId = XLOGIC_IO_MODULE;

    auto* object = XBaseObject::XcreateObject (objectId, dynamic_cast<XBaseObject*> (xcontainer));
    // The control's ranges are set before compatibility is asked. If either call fails, the module
    // is still returned, with no parameter bound.
    if (auto* module = dynamic_cast<XCTLIOModuleComponent*> (object))
        if (module->XsetRangesFromControl (control) && module->XisControlCompatible (control))
            module->XbindParameter (control->XgetParameterID (0));
    return object;
}

bool XControlSchematicEditor::XdropOrPasteComponentToContainer (XComponent* component)
{
    // On false the component stays the caller's; xdropObject then deletes it.
    auto* sizable = dynamic_cast<XSizableComponent*> (component);
    if (sizable == nullptr || xcontainer == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XControlSchematicEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    if (auto* module = dynamic_cast<XCTLModuleComponent*> (component))
        module->XreConstructIOPointsFromDefinition();

    xplaceInsideAndAdd (*sizable);
    return true;
}
