/*
 * Runs the project canvas: it turns library drops into devices or system components, keeps their
 * views in step with the project and hands the go-online compile to the project. A drop makes the
 * object, places it through the base editor's drop routine and, for a device with configurable
 * cards, opens the card dialog, whose result comes back through the modal callback. The followed
 * project must outlive the editor, because the destructor still unregisters from it.
 */
#include "ui/editors/XProjectEditor.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XSystemComponentDefinition.h"
#include "devices/XCorvindaleDSPDevice.h"
#include "devices/XDorvanBaseDevice.h"
#include "devices/XDorvanDevice.h"
#include "model/XSystemComponent.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/setup/cards/XDeviceCardConfigDialog.h"
#include "ui/views/XGUISizableComponent.h"

namespace
{
    constexpr int kCannotLocateProject = 14;
    constexpr int kDeviceOptionConfiguration = 674;
    constexpr int kCardDialogId = 2;

    // Initialising this constant registers the editor for XProjectContainer as a side effect; the
    // constructor mentions it so that it counts as used.
    const bool registeredProjectEditor
        = XregisterEditorClass<XProjectEditor, XProjectContainer> (XClassKey::XProjectEditor);
}

XProjectEditor::XProjectEditor (XProjectContainer* project) : XDocumentEditor (project)
{
    juce::ignoreUnused (registeredProjectEditor);
    setName ("ProjectEditor");
    xsetZoomable (true);
    if (project != nullptr)
    {
        // Held as a plain ChangeBroadcaster, so the callback can compare its source by pointer.
        xfollowedProject = project;
        project->addChangeListener (this);
    }
}

XProjectEditor::~XProjectEditor()
{
    if (xfollowedProject != nullptr)
        xfollowedProject->removeChangeListener (this);
    XremoveModalDialogResultListener (this);
}

XProjectPresetContainer* XProjectEditor::XgetPresetContainer() const
{
    auto* project = XgetProject();
    return project != nullptr ? project->XgetPresetContainer() : nullptr;
}

// --- refreshing ------------------------------------------------------------------------------------------

void XProjectEditor::XrefreshEditor()
{
    ++xrefreshes;
    xrefreshViews();
}

void XProjectEditor::xrefreshViews()
{
    // The loop walks an array of its own, so a view that adds or removes children while it
    // refreshes does not shift the iteration.
    for (auto* child : juce::Array<XBaseObject*> (XgetChildren()))
        if (auto* view = dynamic_cast<XGUIComponent*> (child))
        {
            view->XobtainDataFromModel();
            if (auto* sizable = dynamic_cast<XGUISizableComponent*> (view))
                sizable->XobtainSizePositionFromDataModel();
            view->XrefreshFromModel();
        }
    repaint();
}

void XProjectEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the followed project refreshes the views here; the base class gets the message whatever
    // its source.
    if (source != nullptr && source == xfollowedProject)
        xrefreshViews();
    XDocumentEditor::changeListenerCallback (source);
}

// --- go online -------------------------------------------------------------------------------------------

bool XProjectEditor::XbuildGoOnlineMapping (XProjectContainer::XCompileOutputs& outputs, juce::String& archiveMessage,
                                            bool& archiveFlag, juce::String& errorText, int& resultCode)
{
    auto* project = XgetProject();
    if (project == nullptr)
    {
        errorText << "\n" << XgetMessageText (kCannotLocateProject);
        resultCode = 2;
        return false;
    }
    return project->XcompileProject (outputs, archiveMessage, archiveFlag, errorText, resultCode);
}

// --- drops -----------------------------------------------------------------------------------------------

bool XProjectEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return xisDragOfKinds (details, { XDRAG_DEVICE, XDRAG_SYSTEM_COMPONENT, XDRAG_LINK });
}

void XProjectEditor::itemDropped (const SourceDetails& details)
{
    if (! XcanEdit())
        return;
    juce::String name;
    auto* object = xcreateDragged<XDorvanDeviceDefinition> (details, XDRAG_DEVICE, name);
    // The definition is looked up beside the created object, because the card question is put to
    // the definition. Both must be present before the dialog is considered.
    const auto* device = dynamic_cast<XDorvanDeviceDefinition*> (xdraggedDefinition (details, XDRAG_DEVICE));
    const bool cardConfiguration = object != nullptr && device != nullptr && device->XisIOCardConfigurable();
    if (object == nullptr)
        object = xcreateDragged<XSystemComponentDefinition> (details, XDRAG_SYSTEM_COMPONENT, name);
    if (object == nullptr)
    {
        // A library item of which no design object is made (the maker's amplifiers make a
        // front-panel editor): the drop is refused aloud.
        if (xdraggedDefinition (details, XDRAG_DEVICE) != nullptr
            || xdraggedDefinition (details, XDRAG_SYSTEM_COMPONENT) != nullptr)
            xsayNotPlaceable();
        return;
    }
    auto* cardDevice = dynamic_cast<XDorvanDevice*> (object);
    // A refused placement ends here, before the card dialog could be given a device that was not
    // placed.
    if (! xdropObject (object, name, details.localPosition))
        return;

    if (cardDevice != nullptr && cardConfiguration)
    {
        // Listening starts before the launch so that the result finds this editor; the callback
        // removes the registration again.
        XaddModalDialogResultListener (this);
        auto* dialog = XDeviceCardConfigDialog::XgetInstance();
        dialog->XgetScreen().XsetDevice (cardDevice);
        // Its end reports as id 2 (cards set), for which the property panel shows the new cards.
        XlaunchDialogWindow (dialog, XgetUIText (kDeviceOptionConfiguration), false, false, kCardDialogId);
    }
}

void XProjectEditor::XmodalDialogResultCallback (int dialogId, int result)
{
    // This dialog is left to the base editor, and the early return leaves the listener
    // registration to it as well.
    if (dialogId == XDOCUMENT_DATA_DIALOG_ID)
    {
        XDocumentEditor::XmodalDialogResultCallback (dialogId, result);
        return;
    }
    XremoveModalDialogResultListener (this);
    // The card dialog opened by a drop carries id 2, so it refreshes the property panel whatever
    // its result value. Id 1 only repaints, and other ids change nothing.
    if (dialogId == 2 || dialogId == 3)
        XupdateObjectPropertyPanel (xeditable);
    else if (dialogId == 1)
        repaint();
}

// --- placement -------------------------------------------------------------------------------------------

bool XProjectEditor::XdropOrPasteComponentToContainer (XComponent* component)
{
    if (auto* device = dynamic_cast<XDorvanBaseDevice*> (component))
    {
        device->XreConstructIOPointsFromDefinition();
        // A default child is made only when there are none, so a pasted device that brings its
        // children keeps them.
        if (device->XgetChildren().isEmpty())
            device->XcreateDefaultChild();
    }
    else if (auto* corvindale = dynamic_cast<XCorvindaleBasedDevice*> (component))
    {
        if (corvindale->XgetChildren().isEmpty())
            corvindale->XcreateDefaultChild();
    }
    else if (auto* system = dynamic_cast<XSystemComponent*> (component))
    {
        system->XreConstructIOPointsFromDefinition();
    }

    auto* sizable = dynamic_cast<XSizableComponent*> (component);
    // Without a sizable component or a container nothing can be placed; false tells the caller
    // that the component was not added.
    if (sizable == nullptr || xcontainer == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XProjectEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    xplaceInsideAndAdd (*sizable);
    return true;
}
