// The child editor panels of an editor panel: opening, finding again,
// removing and tiling them.
#include "controllogic/XControlSchematicContainer.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "devices/XBaseDevice.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XNamedComponent.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "project/XContainerEditingAttributes.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "project/XProjectScheduleContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/editors/XControlPanel.h"
#include "ui/editors/XEditorPanel.h"
#include "ui/editors/XMultiPageEditorPanel.h"
#include "ui/editors/XSchematicEditor.h"
#include "ui/editors/XSiteManagerEditorPanel.h"
#include "ui/kit/XScrollWindow.h"
#include <algorithm>

// Opens child editors for the containers inside an editor panel and keeps them in childEditors and
// childContainers under a key made from component id and sub-index. A request looks the key up
// first, so an open child is shown again; otherwise XcreateChildEditorPanel asks the container for
// its editors, wraps them in the fitting panel kind and places it from the container's editing
// attributes. The close and remove requests take entries out of these tables and out of the
// parallel ones for parameter and device panels. Tiling works on the children visible at that
// moment.
juce::Point<int> XEditorPanel::xchildPosition (XComponent* component) const
{
    auto* sizable = dynamic_cast<XSizableComponent*> (component);
    if (sizable == nullptr)
        return { 10, 10 };
    const auto view = XgetViewArea() != nullptr ? XgetViewArea()->getViewPosition() : juce::Point<int>();
    return { sizable->XgetX() - view.x + 30, sizable->XgetY() - view.y + 30 };
}

// Hands a child the last preset of the present mode: the online one in mode 1, the offline one
// otherwise. Without an editor, project or preset container that step is skipped, but the module
// markers are still refreshed.
void XEditorPanel::xstartChildMarkers (XBaseTitleBarPanel& child)
{
    auto* project = editor != nullptr ? editor->XgetEditedProject() : nullptr;
    if (project != nullptr)
        if (auto* presets = project->XgetPresetContainer())
            child.XpresetSelectionChanged (XgetMode() == 1 ? presets->XgetLastOnlinePreset() : presets->XgetLastOfflinePreset());
    child.XrefreshModuleMarkers();
}

// --- edit requests -----------------------------------------------------------------------------

void XEditorPanel::XeditContainerRequest (juce::uint16 componentId, int subIndex, XBaseContainer* container, int)
{
    if (container == nullptr)
    {
        XUtility::XwriteLog (1, "XEditorPanel::XeditContainerRequest: Cannot edit child container component.");
        return;
    }
    // Sub-index 0 of component 7 gives plain 7, sub-index 1 gives XSUB_INDEX_FACTOR + 7. The close
    // and remove requests rebuild these two keys themselves, so the formulas have to change
    // together.
    const int key = subIndex * XSUB_INDEX_FACTOR + (componentId & 0xFFFF);
    const auto position = xchildPosition (dynamic_cast<XComponent*> (container));

    XBaseTitleBarPanel* panel = nullptr;
    if (auto found = childEditors.find (key); found != childEditors.end())
    {
        // An open child stays where it is apart from being fitted into its parent; the position
        // worked out above matters just for a new one.
        panel = found->second.get();
        panel->XfitIntoParent();
    }
    else
        panel = XcreateChildEditorPanel (key, position.x, position.y, container);
    if (panel == nullptr)
        return;

    // The two project containers are tested before XNamedComponent, so their fixed titles win even
    // over a name of their own. A container of none of these kinds leaves the title as it was.
    if (dynamic_cast<XProjectScheduleContainer*> (container) != nullptr)
        panel->XsetTitle ("Project Schedule Editor");
    else if (dynamic_cast<XControlSchematicContainer*> (container) != nullptr)
        panel->XsetTitle ("Project Controller Editor");
    else if (auto* named = dynamic_cast<XNamedComponent*> (container))
        panel->XsetTitle (named->XgetName());

    panel->XshowPanel();
    // Showing an open panel again counts too, not just making one.
    ++openChildCount;
    // A panel shown again brings its own properties and library along.
    if (auto* shown = dynamic_cast<XEditorPanel*> (panel))
        if (auto* shownEditor = shown->XgetEditor())
            shownEditor->XupdateObjectPropertyPanel (shownEditor->XisEditorEditable());
}

// The returned panel belongs to childEditors, so callers must not delete it. The editors belong to
// this method until a panel takes them, which is why the failing paths below delete them before
// returning null.
XBaseTitleBarPanel* XEditorPanel::XcreateChildEditorPanel (int key, int x, int y, XBaseContainer* container)
{
    if (editor == nullptr || container == nullptr)
        return nullptr;
    // No case matches -1, so a container that reports success without setting a type still ends in
    // null.
    int panelType = -1;
    juce::Array<XBaseObject*> editors;
    const bool made = container->XcreateObjectEditor (static_cast<XBaseObject*> (editor), &panelType, &editors);
    const auto deleteEditors = [&editors] (int from)
    {
        for (int i = from; i < editors.size(); ++i)
            delete editors[i];
    };
    // Type 1 may come with no editors at all; the other types need a first one. A container can
    // fail after making some editors, so whatever is in the list is deleted.
    if (! made || (panelType != 1 && (editors.isEmpty() || editors[0] == nullptr)))
    {
        deleteEditors (0);
        return nullptr;
    }

    const double zoom = XgetZoom();
    const int t = XgetTitleHeight();
    auto* attributes = container->XgetEditingAttributesIfAny();
    // Attributes that exist already hold the layout to restore; just missing ones are made and
    // filled with a first position, size and scale.
    if (attributes == nullptr)
    {
        attributes = container->XgetEditingAttributes();
        // The zoom scales the area below the title bar, not the bar itself. With x 50, y 130, a
        // title height of 30 and zoom 2, the child goes to 100, 230, since (130 - 30) * 2 + 30 is
        // 230.
        attributes->XsetPosition ((int) (x * zoom), (int) ((y - t) * zoom) + t);
        attributes->XsetSize (juce::jmin (container->XgetContainerWidth() + 20, XFIRST_OPENING_LIMIT),
                              juce::jmin (container->XgetContainerHeight(), XFIRST_OPENING_LIMIT));
        attributes->XsetScale (1.0);
    }

    std::unique_ptr<XBaseTitleBarPanel> panel;
    auto* first = dynamic_cast<XBaseEditor*> (editors.isEmpty() ? nullptr : editors[0]);
    switch (panelType)
    {
        case 0:
        case 3:
        case 4:
        {
            // The list had a first entry, but it may still be an object that is no XBaseEditor.
            if (first == nullptr)
            {
                deleteEditors (0);
                return nullptr;
            }
            // These panels hold a single editor, so the rest are deleted, starting at index 1 to
            // spare the one just put to use.
            deleteEditors (1);
            auto child = std::make_unique<XEditorPanel> (this);
            child->XsetEditor (first);
            // A type 0 panel over a device also shows the device's model and processor names, and
            // a locked schematic can be edited just with the super user setting on.
            if (auto* schematicEditor = dynamic_cast<XSchematicEditor*> (first); schematicEditor != nullptr && panelType == 0)
                if (auto* device = dynamic_cast<XBaseDevice*> (container))
                {
                    schematicEditor->XsetDeviceInfo (device->XgetDeviceModelName(), device->XgetProcessorName());
                    const bool superUser = XSystemSettings::XgetSystemSettings().superUser.load();
                    schematicEditor->XsetEditable (superUser || ! device->XisSchematicLocked());
                }
            panel = std::move (child);
            break;
        }
        case 1:
        {
            auto child = std::make_unique<XMultiPageEditorPanel> (this);
            child->XsetPages (editor, editors, container);
            panel = std::move (child);
            break;
        }
        case 2:
        {
            auto child = std::make_unique<XSiteManagerEditorPanel> (this);
            child->XsetSiteManagerEditors (editor, editors, container);
            panel = std::move (child);
            break;
        }
        default:
            deleteEditors (0);
            XUtility::XwriteLog (1, "XEditorPanel::XcreateChildEditorPanel: Invalid panelType");
            return nullptr;
    }

    // The raw pointer is taken before the move below, which leaves the unique_ptr empty.
    auto* child = panel.get();
    // Assigning to the entry destroys a panel already stored there, so xdeleteChild must get it
    // while it is still alive.
    if (auto old = childEditors.find (key); old != childEditors.end())
        xdeleteChild (old->second.get());
    childEditors[key] = std::move (panel);
    childContainers[key] = container;
    // In JUCE, addChildComponent leaves the visible flag alone, so it is set separately. Passing
    // false to toFront raises the child without taking the keyboard focus.
    child->setVisible (true);
    addChildComponent (child);
    child->toFront (false);

    child->XsetPanelBounds (attributes->XgetX(), attributes->XgetY(), attributes->XgetWidth(), attributes->XgetHeight());
    child->XsetZoom (attributes->XgetScale());
    child->XsetLayoutRecord (attributes);
    child->XaddPanelListener (this);

    // The child runs in the mode of this panel, but with the values that belong to its own
    // container.
    const auto values = xmodeValuesOf (container);
    child->XsetMode (XgetMode(), values[0], values[1], values[2]);
    child->Xrefresh();
    xstartChildMarkers (*child);
    return child;
}

// --- closing and removing ----------------------------------------------------------------------

bool XEditorPanel::xdeleteChildEditorPanel (int key)
{
    // Both entries must be present, otherwise neither table is touched and the result is false.
    auto panel = childEditors.find (key);
    auto container = childContainers.find (key);
    if (panel == childEditors.end() || container == childContainers.end())
        return false;
    xdeleteChild (panel->second.get());
    childEditors.erase (panel);
    childContainers.erase (container);
    return true;
}

// The three parameter tables are filled together and emptied together; if one entry is missing,
// nothing is removed.
bool XEditorPanel::xdeleteParameterPanel (juce::uint16 id)
{
    auto panel = parameterPanels.find (id);
    auto container = parameterContainers.find (id);
    auto device = parameterDevices.find (id);
    if (panel == parameterPanels.end() || container == parameterContainers.end() || device == parameterDevices.end())
        return false;
    xdeleteChild (panel->second.get());
    // The panel (and its display over the container) goes first.
    parameterPanels.erase (panel);
    parameterContainers.erase (container);
    parameterDevices.erase (device);
    return true;
}

bool XEditorPanel::xdeleteDeviceControlPanel (juce::uint16 id)
{
    auto panel = devicePanels.find (id);
    if (panel == devicePanels.end())
        return false;
    xdeleteChild (panel->second.get());
    devicePanels.erase (panel);
    // Erasing by id does nothing when there is no entry, so the panel table alone decides the
    // result.
    deviceContainers.erase (id);
    return true;
}

void XEditorPanel::XcloseContainerEditorRequest (juce::uint16 componentId, XBaseContainer*)
{
    // One component can have a child open under each of its two sub-indexes, so both keys are
    // tried.
    xdeleteChildEditorPanel (componentId);
    xdeleteChildEditorPanel (XSUB_INDEX_FACTOR + componentId);
}

void XEditorPanel::XcloseParameterPanelRequest (juce::uint16 componentId)
{
    xdeleteParameterPanel (componentId);
}

void XEditorPanel::XcloseDeviceControlPanelRequest (juce::uint16 componentId, XComponent*)
{
    xdeleteDeviceControlPanel (componentId);
}

void XEditorPanel::XeditComponentRemoveRequest (juce::uint16 componentId)
{
    // Both calls run before the test, because || would stop after the first success and leave the
    // second editor open. The parameter and device panels are tried just when no editor was
    // removed.
    const bool first = xdeleteChildEditorPanel (componentId);
    const bool second = xdeleteChildEditorPanel (XSUB_INDEX_FACTOR + componentId);
    if (first || second || xdeleteParameterPanel (componentId) || xdeleteDeviceControlPanel (componentId))
        return;
    XUtility::XwriteLogString (4, "XEditorPanel::XeditComponentRemoveRequest: component editing panel not found. ID:"
                                      + juce::String (componentId));
}

// Sets the flag to true or leaves it alone, so the caller has to start it at false.
void XEditorPanel::XisParameterPanelShowing (juce::uint16 componentId, bool& showing)
{
    const auto found = parameterPanels.find (componentId);
    if (found != parameterPanels.end() && found->second->XisShowing())
        showing = true;
}

// --- tiles -------------------------------------------------------------------------------------

void XEditorPanel::XtileChildPanels()
{
    juce::Array<XBaseTitleBarPanel*> panels;
    for (auto* child : xallChildPanels (true))
        if (child->isVisible() && ! child->XisTiled() && child->getParentComponent() == this)
            panels.add (child);
    // Tiles run top to bottom, then left to right: panels at (300, 40), (10, 40) and (5, 200)
    // become the second, first and third. Panels at the same spot keep their order.
    std::stable_sort (panels.begin(), panels.end(), [] (XBaseTitleBarPanel* a, XBaseTitleBarPanel* b)
    {
        return a->getY() != b->getY() ? a->getY() < b->getY() : a->getX() < b->getX();
    });
    for (int i = 0; i < panels.size(); ++i)
        panels[i]->XtilePanel (openChildCount, i + 1);
}

void XEditorPanel::XuntileChildPanels()
{
    for (auto* child : xallChildPanels (true))
        if (child->isVisible() && child->XisTiled() && child->getParentComponent() == this)
            child->XuntilePanel();
}

// --- the tables --------------------------------------------------------------------------------

XBaseTitleBarPanel* XEditorPanel::XgetChildEditorPanel (int key) const
{
    // Takes the combined key, not a bare component id. The pointer is good until the entry is
    // removed or replaced.
    const auto found = childEditors.find (key);
    return found != childEditors.end() ? found->second.get() : nullptr;
}

XBaseContainer* XEditorPanel::XgetChildContainer (int key) const
{
    // This table holds plain pointers and does not own the containers, unlike parameterContainers.
    const auto found = childContainers.find (key);
    return found != childContainers.end() ? found->second : nullptr;
}

XControlPanel* XEditorPanel::XgetParameterPanel (juce::uint16 id) const
{
    const auto found = parameterPanels.find (id);
    return found != parameterPanels.end() ? found->second.get() : nullptr;
}

XExpandableControlPanelContainer* XEditorPanel::XgetParameterContainer (juce::uint16 id) const
{
    const auto found = parameterContainers.find (id);
    return found != parameterContainers.end() ? found->second.get() : nullptr;
}

XMultiPageControlPanel* XEditorPanel::XgetDeviceControlPanel (juce::uint16 id) const
{
    const auto found = devicePanels.find (id);
    return found != devicePanels.end() ? found->second.get() : nullptr;
}
