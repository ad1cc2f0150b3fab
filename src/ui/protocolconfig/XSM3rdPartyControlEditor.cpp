/*
 * Edits a project's list of third-party controls, adding entries from control views dropped on it.
 * Each dropped control is checked, turned into an entry with a unique name and added to the list,
 * while refusals are collected into one message shown at the end. The table and its container are
 * resized as entries arrive or the table reports a new size. During a drop, two flags put off this
 * work until the last entry is in.
 */
#include "ui/protocolconfig/XSM3rdPartyControlEditor.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XObjectDefinition.h"
#include "model/XDragableComponent.h"
#include "panels/XControlBaseComponent.h"
#include "project/XProjectContainer.h"
#include "project/XProjectThirdPartyControlContainer.h"
#include "records/XDSPBernowParameterID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/protocolconfig/XThirdPartyNameRule.h"
#include "ui/views/XGUIDragableComponent.h"
#include <utility>

namespace
{
    const bool registeredSM3rdPartyControlEditor = XObjectFactory::XregisterClassWithCreator<XSM3rdPartyControlEditor, XBaseObject> (
        XClassKey::XSM3rdPartyControlEditor);

    constexpr int entryObjectID = 78105;
    constexpr int unsupportedType = 226, notAdded = 227, readOnly = 270, alreadyListed = 271;

    XProjectContainer* projectOf (XProjectThirdPartyControlContainer* list)
    {
        return list != nullptr ? dynamic_cast<XProjectContainer*> (list->XgetProjectContainer()) : nullptr;
    }

    // Blanks, '=' and '"' of a looked-up name become '_'.
    juce::String nameablePart (const juce::String& text)
    {
        return text.replaceCharacters (" =\"", "___");
    }
}

XSM3rdPartyControlEditor::XSM3rdPartyControlEditor (XBaseObject* edited)
    : XBaseEditor (dynamic_cast<XBaseContainer*> (edited))
{
    // Keeps the compiler from warning about a variable that exists for its initialiser's effect.
    juce::ignoreUnused (registeredSM3rdPartyControlEditor);
    addChildComponent (table);
    if (auto* list = XgetList())
    {
        table.setVisible (true);
        table.XaddListResizedListener (this);
        table.XsetContainer (list, projectOf (list));
    }
    XsetBackgroundColour (juce::Colour (XEDITOR_BACKGROUND));
    // Set before XresizeToContent, which uses it as the lower bound of the container's height.
    minimumHeight = XDEFAULT_MINIMUM_HEIGHT;
    XresizeToContent();
}

XSM3rdPartyControlEditor::~XSM3rdPartyControlEditor()
{
    table.XremoveListResizedListener (this);
}

// Returns null also for a list that has no project. xmakeEntry relies on this when it uses the
// project without a check of its own.
XProjectThirdPartyControlContainer* XSM3rdPartyControlEditor::XgetList() const
{
    auto* list = dynamic_cast<XProjectThirdPartyControlContainer*> (xcontainer);
    return projectOf (list) != nullptr ? list : nullptr;
}

void XSM3rdPartyControlEditor::XresizeToContent()
{
    auto* list = XgetList();
    if (list == nullptr)
        return;
    // The table takes exactly the height of its rows, label and extra space, while the container
    // is kept at minimumHeight or more. With few rows the container is therefore taller than the
    // table.
    const int height = list->XgetNumChildren() * XSM3rdPartyControlTable::XROW_HEIGHT
                       + XSM3rdPartyControlTable::XLABEL_HEIGHT + XSM3rdPartyControlTable::XLIST_EXTRA;
    xcontainer->XsetContainerSize (XSM3rdPartyControlTable::XWIDTH, juce::jmax (height, minimumHeight));
    table.setBounds (0, 0, XSM3rdPartyControlTable::XWIDTH, height);
}

// The same split as in XresizeToContent, but with the size the table reports.
void XSM3rdPartyControlEditor::XeditorListResized (int width, int height)
{
    if (XgetList() == nullptr)
        return;
    xcontainer->XsetContainerSize (width, juce::jmax (height, minimumHeight));
    table.setBounds (0, 0, width, height);
}

// --- adding entries ------------------------------------------------------------------------------------

bool XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer (XComponent* component)
{
    if (component == nullptr || xcontainer == nullptr)
    {
        XUtility::XwriteLog (1, "XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    // Both refusals return before XaddChild, so after false the component still belongs to the
    // caller; itemDropped deletes it then.
    if (XgetList() != nullptr && dynamic_cast<XDragableComponent*> (component) != nullptr
        && component->XgetControlDefinitionFlag())
        return false;
    xcontainer->XaddChild (component);
    // A drop sizes and refreshes once, after its last entry: refreshing after
    // each would update every row of the list box once per entry.
    if (dropInProgress)
    {
        refreshAfterDrop = true;
        return true;
    }
    XresizeToContent();
    table.XrefreshList();
    return true;
}

juce::String XSM3rdPartyControlEditor::XmakeEntryName (const juce::String& moduleName, const juce::String& parameterName,
                                                       int channel) const
{
    // Channels count from 0 and names from 1: module "Amp A", parameter "Gain" and channel 0 give
    // "Amp_A_Gain_1".
    auto name = nameablePart (moduleName) + "_" + nameablePart (parameterName) + "_" + juce::String (channel + 1);
    if (xcontainer == nullptr)
        return name;
    // The list's unique form ends in "_<number>"; shorten the part before
    // that number until the unique form fits.
    for (;;)
    {
        // A shortened name may clash with an existing one, so it goes through XgetUniqueName
        // again. If the limit were 10, "Amplifier_12" would keep its suffix "_12" and the first 7
        // characters, giving "Amplifi_12". Should its unique form be longer again, another round
        // shortens it further.
        const auto unique = xcontainer->XgetUniqueName (name);
        if (unique.length() <= XThirdPartyNameRule::XMAX_LENGTH)
            return unique;
        const auto suffix = unique.substring (unique.lastIndexOfChar ('_'));
        if (suffix.length() >= XThirdPartyNameRule::XMAX_LENGTH)
            return unique;   // nothing left to shorten
        name = unique.substring (0, XThirdPartyNameRule::XMAX_LENGTH - suffix.length()) + suffix;
    }
}

// Makes an entry for the control but does not add it; the caller owns the result. Null means no
// entry, with refusal extended or set if the user should be told why, and left alone if the
// control has no suitable parameter or the object could not be made.
XComponent* XSM3rdPartyControlEditor::xmakeEntry (XControlBaseComponent& control, juce::String& refusal)
{
    auto* list = XgetList();
    auto* id = dynamic_cast<XDSPBernowParameterID*> (control.XgetFirstParameterID());
    if (list == nullptr || id == nullptr)
        return nullptr;

    if (control.XgetControlDefinitionFlag())
    {
        // The introductory text is written once, when refusal is still empty; each further
        // unsupported control adds its description below.
        if (refusal.isEmpty())
            refusal = XgetMessageText (unsupportedType);
        refusal << "\n\n    - " << control.XgetDefinitionDescription() << "\n";
        return nullptr;
    }
    juce::String message;
    if (! list->XcanAddControl (id, message))
    {
        refusal = message;   // 270 for a read-only parameter, 271 for one already listed
        return nullptr;
    }

    // The smart pointer deletes the object if it turns out to be of another type. It is released
    // only after the cast has succeeded.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (entryObjectID, static_cast<XBaseObject*> (list)));
    auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (made.get());
    if (entry == nullptr)
        return nullptr;
    made.release();
    entry->XsetComponentID (0);
    entry->XsetDisplayOrder (-1);
    entry->XgetParameter().XcopyFrom (id);
    entry->XsetPrecision (control.XgetPrecision());
    auto* project = projectOf (list);
    const int device = id->XgetDevicePermID();
    const int module = id->XgetModuleID();
    entry->XsetName (XmakeEntryName (project->XgetDeviceModuleName (device, module),
                                     project->XgetDeviceParameterName (device, module, id->XgetParameterNumber()),
                                     id->XgetChannelID()));
    return entry;
}

// --- drag and drop -------------------------------------------------------------------------------------

bool XSM3rdPartyControlEditor::isInterestedInDragSource (const SourceDetails& details)
{
    auto* data = XDragAndDropData::XfromVar (details.description);
    return XcanEdit() && data != nullptr && data->XgetKind() == XGUIDragableComponent::XDRAG_KIND_VIEWS;
}

void XSM3rdPartyControlEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XDragAndDropData::XfromVar (details.description);
    // Checked again at the drop itself, together with the list and the dragged object, before the
    // cast below relies on the kind to know the object's type.
    if (! XcanEdit() || XgetList() == nullptr || data == nullptr
        || data->XgetKind() != XGUIDragableComponent::XDRAG_KIND_VIEWS || data->XgetObject() == nullptr)
        return;
    // A copy: adding entries must not disturb the list of the drag.
    const auto views = *static_cast<const XGUIDragableComponent::XDraggedViews*> (data->XgetObject());

    XdeselectAll();
    dropInProgress = true;
    juce::String refusal;
    for (auto* view : views)
    {
        auto* dragable = dynamic_cast<XGUIDragableComponent*> (view);
        auto* control = dragable != nullptr ? dynamic_cast<XControlBaseComponent*> (dragable->XgetDataModel()) : nullptr;
        // Views that are not controls, or whose first parameter is of another kind, are passed
        // over without a message.
        if (control == nullptr || dynamic_cast<XDSPBernowParameterID*> (control->XgetFirstParameterID()) == nullptr)
            continue;
        // Each entry joins the list before the next is made, so that the next one's name and its
        // check against listed parameters take it into account.
        if (auto* entry = xmakeEntry (*control, refusal))
            if (! XdropOrPasteComponentToContainer (entry))
                delete entry;
    }
    // Reads and clears the flag in one step, so the next drop starts without a pending refresh. If
    // nothing was added, the table is left as it is.
    if (std::exchange (refreshAfterDrop, false))
    {
        XresizeToContent();
        table.XrefreshList();
    }
    if (refusal.isNotEmpty())
        XshowWarningOkCancelBox (refusal + "\n" + XgetMessageText (notAdded));
    dropInProgress = false;
    XupdateObjectPropertyPanel (true);
    // JUCE expects a component to be showing when it asks for the keyboard focus.
    if (isShowing())
        grabKeyboardFocus();
}
