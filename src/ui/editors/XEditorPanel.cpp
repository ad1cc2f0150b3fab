/*
 * Hosts one editor on the zoomed content area and passes changes of mode, activity, zoom, size and
 * preset marks on to the editor and to the child panels kept in the maps. The editor talks back
 * through its listener lists, which attaching joins and detaching leaves, so each must undo the
 * other. The maps own the child panels, while the component tree and the container and device maps
 * hold plain pointers. Several calls depend on order: the stored mode decides whether controls
 * count as online, and the stored zoom decides the content size at the next resize.
 */
#include "ui/editors/XEditorPanel.h"
#include "controllogic/XControlSchematicContainer.h"
#include "core/util/XUtility.h"
#include "devices/XBaseDevice.h"
#include "dsp/XSchematicContainer.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XSizableComponent.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "model/XCompilableComponent.h"
#include "model/XNamedComponent.h"
#include "project/XProjectContainer.h"
#include "project/XProjectDorvanDSPRoles.h"
#include "project/XProjectPresetContainer.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/editors/XControlDisplay.h"
#include "ui/editors/XControlPanel.h"
#include "ui/editors/XControlPanelEditor.h"
#include "ui/editors/XSchematicEditor.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/kit/XTitleBar.h"

XEditorPanel::XEditorPanel (XBaseTitleBarPanel* parent, int kind) : XBaseTitleBarPanel (parent, kind)
{
}

XEditorPanel::XEditorPanel (XBaseTitleBarPanel* parent) : XEditorPanel (parent, XKIND_PLAIN)
{
}

XEditorPanel::~XEditorPanel()
{
    // The editor's listener lists hold this panel as a plain pointer, so it leaves them before
    // anything is torn down. The editor itself stays alive until every child panel is gone.
    if (editor != nullptr)
    {
        editor->XremoveEditorListener (this);
        editor->XremoveSelectableDisplayListener (this);
        editor->removeChangeListener (this);
    }
    for (auto& [key, panel] : childEditors)
        xdeleteChild (panel.get());
    childEditors.clear();
    childContainers.clear();
    // The panels go before the parameter containers: both maps own their objects, and this way no
    // panel outlives the container entered under the same id.
    for (auto& [id, panel] : parameterPanels)
        xdeleteChild (panel.get());
    parameterPanels.clear();
    parameterContainers.clear();
    parameterDevices.clear();
    for (auto& [id, panel] : devicePanels)
        xdeleteChild (panel.get());
    devicePanels.clear();
    deviceContainers.clear();
    if (editor != nullptr)
    {
        // Taken out of the content area whether owned or not. An editor that is not owned lives on
        // and must not stay a child of content that is about to go.
        XgetContent()->removeChildComponent (editor);
        if (ownsEditor)
            delete editor;
        editor = nullptr;
    }
}

// Only takes the panel out of the component tree. The object is freed when its map entry is erased
// or cleared, so a caller has to do that as well.
void XEditorPanel::xdeleteChild (juce::Component* panel)
{
    if (panel != nullptr)
        removeChildComponent (panel);
}

// The caller owns the returned panel; the parent only shows it as a child component, and the
// listener is passed on as a plain pointer.
std::unique_ptr<XEditorPanel> XEditorPanel::XcreateDevicePanel (XBaseTitleBarPanel* parent, XPanelListener* listener,
                                                                int editorObjectId, XBaseContainer* container,
                                                                const juce::String& title, const juce::String& modelName,
                                                                const juce::String& processorName, int deviceIdLow,
                                                                int deviceIdHigh, int x, int y)
{
    auto* object = XBaseObject::XcreateObject (editorObjectId, nullptr, XObjectCreator (dynamic_cast<XBaseObject*> (container)));
    auto* newEditor = dynamic_cast<XBaseEditor*> (object);
    // The factory may give null or an object that is no editor. The latter is deleted here because
    // nothing else holds it, and deleting null does nothing.
    if (newEditor == nullptr)
    {
        delete object;
        return nullptr;
    }
    auto panel = std::make_unique<XEditorPanel> (parent);
    // From here the panel owns the editor, because ownsEditor starts out true.
    panel->XsetEditor (newEditor);
    if (auto* schematicEditor = dynamic_cast<XSchematicEditor*> (newEditor))
    {
        schematicEditor->XsetDeviceInfo (modelName, processorName);
        schematicEditor->XsetEditable (false);
    }
    if (parent != nullptr)
        parent->addChildComponent (panel.get());
    panel->setVisible (true);
    panel->XaddPanelListener (listener);
    panel->XsetTitle (title);
    panel->XsetPanelBounds (x, y, 500, 400);
    panel->XsetZoom (0.7);
    // Comes after the editor is installed, so that the call also reaches the editor: mode 1 clears
    // its editing flag and sets its display mode.
    panel->XsetMode (1, deviceIdLow, deviceIdHigh, 0);
    panel->Xrefresh();
    return panel;
}

// --- the editor ----------------------------------------------------------------------------------

void XEditorPanel::XsetEditor (XBaseEditor* newEditor)
{
    // Installing the current editor again must stop here, since the steps below would empty the
    // content area and add this panel to the same listener lists a second time.
    if (newEditor == nullptr || newEditor == editor)
        return;
    XgetContent()->removeAllChildren();
    // The views are built before attaching, which already asks the editor for its property panel,
    // zoomability and size.
    newEditor->XinstantiateContainerGUIComponent();
    xattachEditor (newEditor);
}

void XEditorPanel::xattachEditor (XBaseEditor* newEditor)
{
    if (editor != nullptr && editor != newEditor)
    {
        // The pointer is kept aside because detaching sets the member to null, and the old editor
        // can only be deleted once it has left the content area and the listener lists.
        auto* old = editor;
        XdetachEditor();
        // An editor this panel owned is not left behind when another takes its place.
        if (ownsEditor)
            delete old;
    }
    editor = newEditor;
    // Null is accepted here: the old editor is gone by now and the panel is left empty.
    if (editor == nullptr)
        return;
    editor->XaddEditorListener (this);
    editor->XaddSelectableDisplayListener (this);
    editor->addChangeListener (this);
    editor->XupdateObjectPropertyPanel (editor->XisEditorEditable());
    if (auto* bar = XgetTitleBar())
    {
        if (editor->XisZoomable())
            bar->XshowZoomSlider();
        else
            bar->XhideZoomSlider();
        bar->XupdateLayout();
    }
    XgetContent()->addAndMakeVisible (editor);
    // The editor first gets the container's own, unscaled size; the zoom is applied to it by the
    // sizing step below.
    if (auto* container = editor->XgetEditedContainer())
        editor->setSize (container->XgetContainerWidth(), container->XgetContainerHeight());
    xsizeContent (XgetZoom());
    if (auto* panelEditor = dynamic_cast<XControlPanelEditor*> (editor))
        panelEditor->XsetPageShown (true, XgetMode() == 1);
}

void XEditorPanel::XdetachEditor()
{
    if (editor == nullptr)
        return;
    XgetContent()->removeChildComponent (editor);
    // A control panel editor is told that its page is hidden while the member still points to it,
    // with the online flag taken from the panel's stored mode.
    if (auto* panelEditor = dynamic_cast<XControlPanelEditor*> (editor))
        panelEditor->XsetPageShown (false, XgetMode() == 1);
    editor->XdeselectAll();
    editor->XremoveEditorListener (this);
    editor->XremoveSelectableDisplayListener (this);
    editor->removeChangeListener (this);
    editor = nullptr;
}

void XEditorPanel::xsizeContent (double zoom)
{
    if (editor != nullptr)
        xsizeCanvas (*editor, zoom);
}

// --- activity ----------------------------------------------------------------------------------

void XEditorPanel::xupdateEditorActivity()
{
    xupdateEditorActivity (XgetMode() == 1);
}

void XEditorPanel::xupdateEditorActivity (bool online)
{
    // Other kinds of editor, and no editor at all, fail the cast and are left alone. Activity
    // needs both parts: a hidden panel in online mode passes false and true.
    if (auto* panelEditor = dynamic_cast<XControlPanelEditor*> (editor))
        panelEditor->XsetPageShown (XisShowing(), online);
}

// Goes down the whole tree of child editor panels, because hiding this panel also hides what lies
// inside its children, whose own visible flags do not change.
void XEditorPanel::xrefreshChildActivity()
{
    for (auto& [key, panel] : childEditors)
        if (auto* child = dynamic_cast<XEditorPanel*> (panel.get()))
        {
            child->xupdateEditorActivity();
            child->xrefreshChildActivity();
        }
    for (auto& [id, panel] : parameterPanels)
        panel->XupdateActivity();
}

// Preset marks and module markers are passed on without the device control panels; activation,
// refresh and resizing include them. The pointers stay owned by the maps, so the array is for
// immediate use only.
juce::Array<XBaseTitleBarPanel*> XEditorPanel::xallChildPanels (bool withDevicePanels) const
{
    juce::Array<XBaseTitleBarPanel*> result;
    for (auto& [key, panel] : childEditors)
        result.add (panel.get());
    for (auto& [id, panel] : parameterPanels)
        result.add (panel.get());
    if (withDevicePanels)
        for (auto& [id, panel] : devicePanels)
            result.add (panel.get());
    return result;
}

// --- child panels' notices ---------------------------------------------------------------------

void XEditorPanel::XpanelCloseHandler (juce::Component* panel)
{
    if (auto* child = dynamic_cast<XBaseTitleBarPanel*> (panel))
        child->XhidePanel();
    // The count stops at 0, so a close notice without a counted opening cannot make it negative.
    // The child is hidden but stays in its map for the next request.
    if (openChildCount > 0)
        --openChildCount;
    // The property panel and the library no longer show what the hidden child edits.
    if (editor != nullptr)
        editor->XupdateObjectPropertyPanel (editor->XisEditorEditable());
}

void XEditorPanel::XpanelActivatedHandler (juce::Component* component)
{
    xforEachPanelListener ([component] (XPanelListener& l) { l.XpanelActivatedHandler (component); });
}

void XEditorPanel::XpresetSelectedHandler (juce::uint16 presetId)
{
    xforEachPanelListener ([presetId] (XPanelListener& l) { l.XpresetSelectedHandler (presetId); });
}

// --- overridden panel operations ---------------------------------------------------------------

void XEditorPanel::XshowPanel()
{
    // The base class changes the visibility first, because the activity update below asks
    // XisShowing for the new state.
    XBaseTitleBarPanel::XshowPanel();
    xupdateEditorActivity();
    xrefreshChildActivity();
}

void XEditorPanel::XhidePanel()
{
    XBaseTitleBarPanel::XhidePanel();
    xupdateEditorActivity();
    xrefreshChildActivity();
}

void XEditorPanel::XactivePanelChanged (XBaseTitleBarPanel* panel)
{
    XBaseTitleBarPanel::XactivePanelChanged (panel);
    for (auto* child : xallChildPanels (true))
        child->XactivePanelChanged (panel);
    // Activating another panel clears the selection here. As the call runs down the tree with the
    // same panel, every editor panel it reaches except the active one drops its selection.
    if (panel != this && editor != nullptr)
        editor->XdeselectAll();
}

void XEditorPanel::XpresetSelectionChanged (juce::uint16 presetIndex)
{
    if (editor != nullptr)
        editor->XhighlightPresetObjects (presetIndex);
    for (auto* child : xallChildPanels (false))
        child->XpresetSelectionChanged (presetIndex);
}

void XEditorPanel::XrefreshModuleMarkers()
{
    if (editor != nullptr)
        editor->XhighlightThirdPartyObjects();
    for (auto* child : xallChildPanels (false))
        child->XrefreshModuleMarkers();
}

// Picks whose device the child panel shows: the container itself when it is a device, the
// project's marked device for a control schematic (zeros when there is none), and otherwise, null
// included, this panel's own values.
std::array<int, 3> XEditorPanel::xmodeValuesOf (XBaseContainer* container) const
{
    const auto ofDevice = [] (XBaseDevice& device) -> std::array<int, 3>
    {
        const auto id = device.XgetMappedDeviceID();
        // Splits the 64-bit id into its low and high half: 0x0000000500000007 gives 7 and 5. A
        // half with its top bit set turns into a negative int with the same bits, so 0xffffffff is
        // passed as -1.
        return { (int) (juce::uint32) (id & 0xffffffffu), (int) (juce::uint32) (id >> 32), device.XgetPanelThirdValue() };
    };
    if (auto* device = dynamic_cast<XBaseDevice*> (container))
        return ofDevice (*device);
    if (dynamic_cast<XControlSchematicContainer*> (container) != nullptr)
    {
        auto* project = editor != nullptr ? editor->XgetEditedProject() : nullptr;
        if (project != nullptr)
            if (auto* marked = dynamic_cast<XBaseDevice*> (project->XgetMarkedDorvanDSPDevice()))
                return ofDevice (*marked);
        return { 0, 0, 0 };
    }
    return XgetModeValues();
}

void XEditorPanel::XsetMode (int mode, int valueA, int valueB, int valueC)
{
    // Leaving online mode, the controls let go before the editor leaves run
    // mode (told offline already: asked in the old mode they would stay
    // subscribed); going online, they subscribe once the mode is stored.
    if (mode != 1)
        xupdateEditorActivity (false);
    XBaseTitleBarPanel::XsetMode (mode, valueA, valueB, valueC);
    if (mode == 1)
        xupdateEditorActivity (true);

    if (editor != nullptr)
    {
        // The device resource button belongs to schematic editors and shows in every mode but
        // design mode (0).
        if (dynamic_cast<XSchematicEditor*> (editor) != nullptr)
            if (auto* bar = XgetTitleBar())
            {
                if (mode != 0)
                    bar->XshowButton (XBUTTON_DEVICE_RESOURCE);
                else
                    bar->XhideButton (XBUTTON_DEVICE_RESOURCE);
                bar->XupdateLayout();
            }
        // The flag first: the views take their editability from it as the mode reaches them.
        editor->XsetEditingFlag (mode == 0);
        editor->XsetDisplayMode (mode);
    }

    for (auto& [key, panel] : childEditors)
    {
        // A key without a container is passed as null, which yields this panel's own values; the
        // count check keeps at() from throwing.
        const auto values = xmodeValuesOf (childContainers.count (key) != 0 ? childContainers.at (key) : nullptr);
        panel->XsetMode (mode, values[0], values[1], values[2]);
    }
    for (auto& [id, panel] : parameterPanels)
    {
        // Starts from the values given to this panel and replaces only the two id halves when the
        // entry is a device. The third value is this panel's valueC in either case.
        std::array<int, 3> values { valueA, valueB, valueC };
        const auto found = parameterDevices.find (id);
        if (found != parameterDevices.end())
            if (auto* device = dynamic_cast<XBaseDevice*> (found->second))
            {
                const auto deviceId = device->XgetMappedDeviceID();
                values[0] = (int) (juce::uint32) (deviceId & 0xffffffffu);
                values[1] = (int) (juce::uint32) (deviceId >> 32);
            }
        panel->XsetMode (mode, values[0], values[1], valueC);
    }
    for (auto& [id, panel] : devicePanels)
    {
        const auto found = deviceContainers.find (id);
        auto* device = found != deviceContainers.end() ? dynamic_cast<XBaseDevice*> (found->second) : nullptr;
        // A device uses the special rule for control panels, which also covers unmapped devices;
        // anything else falls back to the general rule for containers.
        const auto values = device != nullptr ? XdeviceControlPanelValuesOf (*device)
                                              : xmodeValuesOf (found != deviceContainers.end() ? found->second : nullptr);
        panel->XsetMode (mode, values[0], values[1], values[2]);
    }
}

void XEditorPanel::Xrefresh()
{
    for (auto* child : xallChildPanels (true))
        child->Xrefresh();
}

void XEditorPanel::XlayoutChanged()
{
    if (editor != nullptr)
        editor->XmarkContainerModified();
}

void XEditorPanel::XsetZoom (double zoom)
{
    // The new zoom is passed explicitly because the base class stores it only in the next call, so
    // XgetZoom would still give the old one.
    xsizeContent (zoom);
    XBaseTitleBarPanel::XsetZoom (zoom);
}

void XEditorPanel::resized()
{
    XBaseTitleBarPanel::resized();
    xsizeContent (XgetZoom());
    for (auto* child : xallChildPanels (true))
    {
        // Fitting comes before tiling, so that a tiled child ends up with the bounds of its tile,
        // worked out again for the new size.
        child->XfitIntoParent();
        // The multi-page panels, which do not own their editor, keep their tiles as they are.
        if (ownsEditor && child->isVisible() && child->XisTiled())
            child->XtilePanel (child->XgetTileCount(), child->XgetTilePosition());
    }
}

// --- the editor's size and scrolling -----------------------------------------------------------

void XEditorPanel::XeditorSizeChanged (int width, int height)
{
    auto* content = XgetContent();
    auto* view = XgetViewArea();
    // An unchanged size ends here, which leaves the view alone and stops a resize from being
    // answered with another one.
    if (content->getWidth() == width && content->getHeight() == height)
        return;
    // The scroll position is read before the resize and set again afterwards, so that growing or
    // shrinking the canvas does not make the view jump.
    const auto position = view != nullptr ? view->getViewPosition() : juce::Point<int>();
    content->setSize (width, height);
    if (view != nullptr)
        view->setViewPosition (position);
}

// One call moves the view by at most one step of 20 on each axis, so a longer scroll needs
// repeated calls while the drag goes on.
void XEditorPanel::XscrollIntoViewRequest (int x, int y)
{
    auto* view = XgetViewArea();
    if (view == nullptr)
        return;
    const double zoom = XgetZoom();
    // Converting a double outside the int range is undefined in C++, so the scaled point is
    // limited first.
    const auto saturate = [] (double v)
    {
        return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), v);
    };
    // The point comes in unscaled editor coordinates, while the view position and content size are
    // in zoomed pixels: x 1300 at zoom 0.5 gives 650.
    const int px = saturate (x * zoom);
    const int py = saturate (y * zoom);
    auto position = view->getViewPosition();
    const int viewWidth = view->getViewWidth();
    const int viewHeight = view->getViewHeight();
    const int contentWidth = XgetContent()->getWidth();
    const int contentHeight = XgetContent()->getHeight();

    // With position 40, view width 600 and content width 1000, a point at 650 lies past 620, so
    // the view moves to 60. The left edge is tested first and wins in a view so narrow that both
    // edges match.
    if (position.x >= 1 && px < position.x + 19)
        position.x -= XSCROLL_STEP;
    else if (position.x + viewWidth < contentWidth && px > position.x + viewWidth - 20)
        position.x += XSCROLL_STEP;
    if (position.y >= 1 && py < position.y + 20)
        position.y -= XSCROLL_STEP;
    else if (position.y + viewHeight < contentHeight && py > position.y + viewHeight - 20)
        position.y += XSCROLL_STEP;

    // A full step can overshoot: 390 + 20 gives 410, which is cut to 1000 - 600 = 400. The inner
    // maximum keeps the range at 0 to 0 when the content is smaller than the view.
    position.x = juce::jlimit (0, juce::jmax (0, contentWidth - viewWidth), position.x);
    position.y = juce::jlimit (0, juce::jmax (0, contentHeight - viewHeight), position.y);
    view->setViewPosition (position);
}

// --- buttons and pages -------------------------------------------------------------------------

void XEditorPanel::XtitleButtonActionHandler (int buttonId)
{
    switch (buttonId)
    {
        case XBUTTON_SAVE:
            XBaseTitleBarPanel::XtitleButtonActionHandler (buttonId);
            if (editor != nullptr)
                editor->XsetModified (false);
            return;
        // Neither button reaches the base class from here; without a parent the click is dropped
        // silently.
        case XBUTTON_MUTE:
        case XBUTTON_UNMUTE:
            if (XhasParent())
                XUtility::XwriteLogString (1, "XEditorPanel::XtitleButtonActionHandler: Unexpected title bar button ID:"
                                                  + juce::String (buttonId));
            return;
        case XBUTTON_DEVICE_RESOURCE:
        {
            // The cast also fails for a null editor, so the lines below may use the editor without
            // another check.
            if (dynamic_cast<XSchematicEditor*> (editor) == nullptr)
                return;
            auto* schematic = dynamic_cast<XSchematicContainer*> (editor->XgetEditedContainer());
            auto* first = schematic != nullptr ? schematic->XgetResourceComponent (0) : nullptr;
            if (first == nullptr)
                return;
            // The second component is passed on unchecked and may be null; the first one is
            // required, as its id keys the panel.
            auto* second = schematic->XgetResourceComponent (1);
            const auto id = first->XgetComponentID();
            // The request goes through the editor's listener list instead of a direct call. This
            // panel is in that list since attaching, so it receives the request along with any
            // other listener.
            for (int i = editor->XgetNumEditorListeners(); --i >= 0;)
                if (auto* l = editor->XgetEditorListener (i))
                    l->XeditDeviceResourceRequest (id, first, second);
            return;
        }
        default:
            XBaseTitleBarPanel::XtitleButtonActionHandler (buttonId);
            return;
    }
}

void XEditorPanel::XpageChangeRequested (const juce::String& pageName)
{
    if (pageName != XMIC_PRE_PAGE || dynamic_cast<XSchematicEditor*> (editor) == nullptr)
        return;
    auto* schematic = dynamic_cast<XSchematicContainer*> (editor->XgetEditedContainer());
    XComponent* card = nullptr;
    XComponent* hardware = nullptr;
    XComponent* system = nullptr;
    XComponent* cpu = nullptr;
    // The search fills the four pointers by reference; they are used only when it reports success.
    if (schematic == nullptr || ! schematic->XfindMicPreCard (pageName, card, hardware, system, cpu))
        return;
    const auto id = card->XgetComponentID();
    const auto name = card->XgetDefinitionName();
    auto* named = dynamic_cast<XNamedComponent*> (card);
    // The card's own name is the title when it has one to give; a card that is not a named
    // component shows its definition name.
    const auto title = named != nullptr ? named->XgetName() : name;
    for (int i = editor->XgetNumEditorListeners(); --i >= 0;)
        if (auto* l = editor->XgetEditorListener (i))
            l->XeditDSPMicPreParameterRequest (id, title, hardware, system, cpu);
}
