/*
 * Lets the user lay out the controls of a control-panel page: it paints the page, switches its
 * views between editing and running, and turns drops into new components. Each kind of drop
 * creates or clones a component, positions it and passes it to XdropOrPasteComponentToContainer,
 * through which this code adds to the container. The result settles ownership: true means the
 * container has the component, false leaves it to the caller to delete. What a page accepts
 * depends on its owner, and this is tested both before a component is made and again when it is
 * added.
 */
#include "ui/editors/XControlPanelEditor.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XControlDefinition.h"
#include "model/XSizableComponent.h"
#include "panels/XControlBaseComponent.h"
#include "panels/XControlPanelContainer.h"
#include "panels/pages/XControlPanelLuaContainer.h"
#include "panels/controls/XControlPresetComponents.h"
#include "project/XProjectPreset.h"
#include "records/XDSPBernowParameterID.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/panelviews/XGUIControlComponent.h"
#include "ui/views/XGUIDragableComponent.h"
#include <limits>

namespace
{
    // Initialising this constant is what registers the class with the factory, taking the
    // container as creator argument. The mention in the constructor only avoids an unused-variable
    // warning.
    const bool registeredControlPanelEditor
        = XObjectFactory::XregisterClassWithCreator<XControlPanelEditor, XBaseContainer> (XClassKey::XControlPanelEditor);

    constexpr int kDragPanelControl = 6;
    constexpr int kDragViews = XGUIDragableComponent::XDRAG_KIND_VIEWS;
    constexpr int kDragThirdPartyControl = 11;
    constexpr int kDragGenericControl = 12;
    constexpr int kDragLuaControl = 13;
    constexpr int kDragPreset = 14;

    constexpr int kMessageUnsupportedObject = 226;
    constexpr int kMessageSomeNotAdded = 227;
    constexpr int kMessageNoDorvanControls = 340;
    constexpr int kMessageEmptyPage = 349;

    juce::String refusedLine (const juce::String& name)
    {
        return "\n\n    - " + name;
    }

    juce::String definitionName (const XComponent& component)
    {
        // A component without a definition gets an empty name, so it still has its line in the
        // list of refusals.
        auto* definition = component.XgetDefinition();
        return definition != nullptr ? definition->XgetName() : juce::String();
    }
}

XControlPanelEditor::XControlPanelEditor (XBaseContainer* container) : XBaseEditor (container)
{
    juce::ignoreUnused (registeredControlPanelEditor);
    // The library offers the panel controls, or the Lua UI controls beside a Lua page.
    xsetLibraryFlag (true);
    XsetLibraryMode (dynamic_cast<XControlPanelLuaContainer*> (container) != nullptr ? 6 : 4);
    xloadBackground();
    xpageShown = false;
}

XControlPanelEditor::~XControlPanelEditor() = default;

// --- background -------------------------------------------------------------------------------------

void XControlPanelEditor::xloadBackground()
{
    xbackground.XloadFrom (xcontainer);
    // These copies are what paint reads for the plain fill, so they have to be renewed with each
    // load, before the tile is decided.
    xplainBackground = xbackground.plain;
    xbackgroundColour = xbackground.colour;
    xupdateTile();
}

void XControlPanelEditor::xupdateTile()
{
    // Depends on both the edit state and the picture, so it has to run again whenever either
    // changes. A valid picture rules the tile out.
    XsetTiledBackground (XcanEdit() && ! xbackground.image.isValid(), false);
}

void XControlPanelEditor::XcontainerBackgroundChanged (const juce::String&, const juce::String&)
{
    xloadBackground();
    repaint();
}

void XControlPanelEditor::paint (juce::Graphics& g)
{
    // Stretches the whole picture over the current size: one of 400 by 300 in an editor of 800 by
    // 600 is drawn at double size. The plain colour shows only in mode 0.
    if (xbackground.image.isValid())
        g.drawImage (xbackground.image, 0, 0, getWidth(), getHeight(), 0, 0, xbackground.width, xbackground.height);
    else if (xplainBackground && xdisplayMode == 0)
    {
        g.setColour (xbackgroundColour);
        g.fillRect (g.getClipBounds());
    }
    // The canvas's own paint adds the tile of edit mode; its plain fill is the one above.
    if (xtiledBackground && xdisplayMode == 0)
        XBaseEditor::paint (g);

    if (xcontainer != nullptr && xcontainer->XgetChildren().isEmpty())
    {
        g.setColour (juce::Colour (XHINT_COLOUR));
        g.setFont (juce::Font (XHINT_FONT_HEIGHT));
        g.drawFittedText (XgetMessageText (kMessageEmptyPage), 10, 10, getWidth(), getHeight(), juce::Justification::topLeft,
                          XHINT_MAX_LINES);
    }
}

// --- children and modes -----------------------------------------------------------------------------

void XControlPanelEditor::XaddChild (XBaseObject* view)
{
    XBaseEditor::XaddChild (view);
    if (auto* control = dynamic_cast<XGUIControlComponent*> (view))
        control->XsetDisplayMode (xdisplayMode, xeditingFlag);
    // A count of one means the page has just stopped being empty, so the hint that paint drew must
    // be cleared.
    if (xcontainer != nullptr && xcontainer->XgetChildren().size() == 1)
        repaint();
}

void XControlPanelEditor::XremoveChild (XBaseObject* view)
{
    XBaseEditor::XremoveChild (view);
    // The last child has gone, so the hint has to appear again.
    if (xcontainer != nullptr && xcontainer->XgetChildren().isEmpty())
        repaint();
}

void XControlPanelEditor::XsetDisplayMode (int mode)
{
    xdisplayMode = mode;
    for (auto* child : XgetChildren())
        if (auto* view = dynamic_cast<XGUIComponent*> (child))
            view->XsetDisplayMode (mode, xeditingFlag);

    // A second pass, so all views have the new mode before any control is rebound. Modes other
    // than 0 and 1 leave the bindings alone.
    for (auto* child : XgetChildren())
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (child);
        auto* control = view != nullptr ? view->XgetControlModel() : nullptr;
        if (control == nullptr)
            continue;
        if (mode == 1)
        {
            // The order matters: old bindings are dropped before the parameters are mapped afresh,
            // and the name and value forms are renewed before the view reads them from its
            // control.
            control->XunbindModuleObject();
            control->XreleaseAllDSPProxy();
            control->xremapAllDSPProxy();
            control->XupdateDisplayName();
            control->XrefreshValueForms();
            view->XobtainDataFromModel();
            view->repaint();
        }
        else if (mode == 0)
        {
            // Editing drops the bindings without mapping new ones, and the empty value replaces
            // whatever the control showed while running.
            control->XunbindModuleObject();
            control->XreleaseAllDSPProxy();
            control->XsetCurrentValue (juce::var());
        }
    }
    repaint();
}

void XControlPanelEditor::XsetEditable (bool editable)
{
    XBaseEditor::XsetEditable (editable);
    xupdateTile();
    // Runs the whole rebinding pass at each call, even when the editable state has not changed.
    XsetDisplayMode (editable ? 0 : 1);
}

void XControlPanelEditor::XsetEditingFlag (bool editing)
{
    XBaseEditor::XsetEditingFlag (editing);
    xupdateTile();
}

void XControlPanelEditor::XsetPageShown (bool shown, bool online)
{
    // Only the combination counts: going from shown but offline to online but hidden changes
    // nothing. The early return keeps repeated calls from subscribing or unsubscribing twice.
    const bool now = shown && online;
    if (now == xpageShown)
        return;
    xpageShown = now;
    XsetRunningControlSubscriptions (XgetChildren(), now);
}

// --- capability -------------------------------------------------------------------------------------

bool XControlPanelEditor::XlacksMainFamilySupport() const
{
    auto* page = dynamic_cast<XControlPanelContainer*> (xcontainer);
    // A container that is not a control panel page is not treated as lacking support.
    return page != nullptr && ! page->XownerAcceptsDSPControls();
}

bool XControlPanelEditor::XisMainFamilyOnly (const XObjectDefinition* definition)
{
    auto* control = dynamic_cast<const XControlDefinition*> (definition);
    // A missing definition, or one that is not a control's, counts as main family only, so a page
    // without that support refuses it.
    return control == nullptr || control->XisDorvanOnly();
}

bool XControlPanelEditor::XisOwnDSPTypeOne (const XControlBaseComponent* control)
{
    if (control == nullptr || control->XgetBindingKind() != XControlBaseComponent::XKIND_OWN_DSP)
        return false;
    // Only the first parameter decides; a control with no first parameter, or one of another kind,
    // does not qualify.
    auto* first = dynamic_cast<XDSPBernowParameterID*> (control->XgetFirstParameterID());
    return first != nullptr && first->XgetDSPType() == 1;
}

// --- drops and pastes -------------------------------------------------------------------------------

bool XControlPanelEditor::XdropOrPasteComponentToContainer (XComponent* component)
{
    if (component == nullptr || xcontainer == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XControlPanelEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    // Two tests, because a control whose definition is allowed may still be bound to a parameter
    // of DSP type 1.
    if (XlacksMainFamilySupport()
        && (XisMainFamilyOnly (component->XgetDefinition()) || XisOwnDSPTypeOne (dynamic_cast<XControlBaseComponent*> (component))))
        return false;

    if (auto* sizable = dynamic_cast<XSizableComponent*> (component))
    {
        int x = sizable->XgetX(), y = sizable->XgetY();
        const int w = sizable->XgetComponentWidth(), h = sizable->XgetComponentHeight();
        const int width = xcontainer->XgetContainerWidth(), height = xcontainer->XgetContainerHeight();
        bool moved = false;
        // Pulls back a component that overhangs the right or bottom edge: on a page 400 wide, one
        // 50 wide at x 380 moves to 350 and is then snapped. One that fits keeps its exact
        // position, unsnapped.
        if (x + w > width)
        {
            x = width - w;
            moved = true;
        }
        if (y + h > height)
        {
            y = height - h;
            moved = true;
        }
        if (moved)
        {
            XUtility::XsnapPointToGrid (x, y);
            sizable->XsetPosition (x, y);
        }
    }
    xcontainer->XaddChild (component);
    return true;
}

bool XControlPanelEditor::isInterestedInDragSource (const SourceDetails& details)
{
    if (! XcanEdit())
        return false;
    auto* data = XDragAndDropData::XfromVar (details.description);
    if (data == nullptr)
        return false;
    // Keep these kinds in step with the switch in itemDropped: a kind accepted only here would be
    // dropped with no effect.
    switch (data->XgetKind())
    {
        case kDragPanelControl:
        case kDragViews:
        case kDragThirdPartyControl:
        case kDragGenericControl:
        case kDragLuaControl:
        case kDragPreset:
            return true;
        default:
            return false;
    }
}

void XControlPanelEditor::itemDropped (const SourceDetails& details)
{
    if (! XcanEdit())
        return;
    auto* data = XDragAndDropData::XfromVar (details.description);
    if (data == nullptr)
        return;

    XdeselectAll();
    // True only during the switch, so it covers just the views added by this drop. A return placed
    // between the two assignments would leave it set.
    xselectAddedViews = true;
    const auto at = details.localPosition;
    switch (data->XgetKind())
    {
        case kDragPanelControl:
        case kDragThirdPartyControl:
        case kDragGenericControl:
        case kDragLuaControl:
            // The kind alone decides what the dragged object is cast to, so a drag source must
            // pair the two correctly.
            xdropDefinition (data->XgetKind(), static_cast<XObjectDefinition*> (data->XgetObject()), at);
            break;
        case kDragPreset:
            xdropPreset (data->XgetObject(), at);
            break;
        case kDragViews:
            xdropViews (data->XgetObject(), at);
            break;
        default:
            break;
    }
    xselectAddedViews = false;
    XupdateObjectPropertyPanel (XcanEdit());
}

void XControlPanelEditor::xplace (XComponent* component, juce::Point<int> at)
{
    // Takes over the component: it ends up in the container or is deleted, so callers must not use
    // it after this call.
    auto* sizable = dynamic_cast<XSizableComponent*> (component);
    if (sizable == nullptr)
    {
        delete component;
        return;
    }
    int x = at.x, y = at.y;
    XUtility::XsnapPointToGrid (x, y);
    sizable->XsetPosition (x, y);
    if (! XdropOrPasteComponentToContainer (component))
        delete component;
}

void XControlPanelEditor::xdropDefinition (int kind, XObjectDefinition* definition, juce::Point<int> at)
{
    if (definition == nullptr)
        return;
    const bool lacksSupport = XlacksMainFamilySupport();
    // Panel controls are refused only when their definition is Dorvan only, while the third-party,
    // generic and Lua kinds are refused on any page that lacks the support.
    const bool refused = kind == kDragPanelControl ? lacksSupport && dynamic_cast<XControlDefinition*> (definition) != nullptr
                                                         && static_cast<XControlDefinition*> (definition)->XisDorvanOnly()
                                                   : lacksSupport;
    if (refused)
    {
        XshowWarningOkCancelBox (XgetMessageText (kMessageUnsupportedObject) + refusedLine (definition->XgetName()));
        return;
    }

    auto* object = XBaseObject::XcreateObject (definition->XgetID(), dynamic_cast<XBaseObject*> (xcontainer));
    auto* component = dynamic_cast<XComponent*> (object);
    if (component == nullptr)
    {
        delete object;
        return;
    }
    // Binding comes before xplace, because the check on adding looks at the binding and the
    // component may be deleted there. A plain panel control keeps the binding it was created with.
    if (auto* control = dynamic_cast<XControlBaseComponent*> (component))
    {
        if (kind == kDragThirdPartyControl)
            control->XbindNewThirdPartyParameter();
        else if (kind == kDragGenericControl)
            control->XbindNewGenericParameter();
        else if (kind == kDragLuaControl)
            control->XbindNewLuaDriverParameter();
    }
    xplace (component, at);
}

void XControlPanelEditor::xdropPreset (void* object, juce::Point<int> at)
{
    auto* preset = static_cast<XProjectPreset*> (object);
    if (preset == nullptr)
        return;
    auto* made = XBaseObject::XcreateObject (XPRESET_BUTTON_OBJECT_ID, dynamic_cast<XBaseObject*> (xcontainer));
    auto* button = dynamic_cast<XControlPresetButtonComponent*> (made);
    if (button == nullptr)
    {
        delete made;
        return;
    }
    // The button is set up completely first, since xplace may delete it.
    button->XsetPresetID (preset->XgetPresetID());
    button->XsetPresetName (preset->XgetName());

    auto id = XDSPBernowParameterID::XcreatePresetRecall();
    button->XaddDSPParameterID (id);
    button->XsetToAllDevices (true);
    xplace (button, at);
}

void XControlPanelEditor::xdropViews (void* object, juce::Point<int> at)
{
    auto* views = static_cast<XGUIDragableComponent::XDraggedViews*> (object);
    if (views == nullptr || xcontainer == nullptr)
        return;

    // The dragged views' components, in the order of the drag.
    juce::Array<XGUIComponent*> dragged;
    juce::Array<XSizableComponent*> components;
    // Views without a sizable component are left out of both lists, so these stay parallel.
    for (auto* view : *views)
        if (auto* component = view != nullptr ? dynamic_cast<XSizableComponent*> (view->XgetDataModel()) : nullptr)
        {
            dragged.add (view);
            components.add (component);
        }

    const bool lacksSupport = XlacksMainFamilySupport();
    if (lacksSupport)
        for (auto* component : components)
            if (XisOwnDSPTypeOne (dynamic_cast<XControlBaseComponent*> (component)))
            {
                XshowWarningOkCancelBox (XgetMessageText (kMessageNoDorvanControls));
                return;
            }
    if (components.isEmpty())
        return;

    // Starting from the opposite extremes lets the first component set all four edges. The list is
    // not empty here, so the differences below are real sizes. Controls spanning 100 to 150 and
    // 200 to 260 give left 100 and right 260, a group 160 wide.
    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::min();
    for (auto* c : components)
    {
        left = juce::jmin (left, c->XgetX());
        top = juce::jmin (top, c->XgetY());
        right = juce::jmax (right, c->XgetX() + c->XgetComponentWidth());
        bottom = juce::jmax (bottom, c->XgetY() + c->XgetComponentHeight());
    }
    const int width = xcontainer->XgetContainerWidth(), height = xcontainer->XgetContainerHeight();
    int x = at.x, y = at.y;
    XUtility::XsnapPointToGrid (x, y);
    // Moves the group as a whole, which keeps its arrangement: 160 wide, dropped at 300 on a page
    // 400 wide, it goes to 240. A group as large as the page or larger stays at the drop point and
    // is left to the limits for each component.
    if (x + (right - left) > width && width - (right - left) > 0)
        x = width - (right - left);
    if (y + (bottom - top) > height && height - (bottom - top) > 0)
        y = height - (bottom - top);

    juce::String errors;
    for (auto* component : components)
    {
        const int w = component->XgetComponentWidth(), h = component->XgetComponentHeight();
        // Keeps the offset within the group: a control at 200 in a group starting at 100 lands at
        // 340 when the group is placed at 240. The limits work on each component alone, so a group
        // that does not fit can lose its spacing.
        int newX = juce::jmax (0, x + component->XgetX() - left);
        int newY = juce::jmax (0, y + component->XgetY() - top);
        if (newX + w > width)
            newX = width - w;
        if (newY + h > height)
            newY = height - h;

        if (lacksSupport && XisMainFamilyOnly (component->XgetDefinition()))
        {
            // The heading goes in with the first refusal only; later ones add just their line.
            errors << (errors.isEmpty() ? XgetMessageText (kMessageUnsupportedObject) : juce::String())
                   << refusedLine (definitionName (*component)) << "\n";
            continue;
        }

        auto* made = XBaseObject::XcreateObject (component->XgetObjectID(), dynamic_cast<XBaseObject*> (xcontainer));
        auto* clone = dynamic_cast<XSizableComponent*> (made);
        if (clone == nullptr)
        {
            delete made;
            continue;
        }
        component->XobjectClone (clone, true);
        // Reset after the cloning, which could otherwise put the source's id and display order
        // back. The source component itself is not removed, so dropping views copies them.
        clone->XsetComponentID (0);
        clone->XsetDisplayOrder (-1);
        // Snapped again, because the offset or the limits can leave the position off the grid.
        XUtility::XsnapPointToGrid (newX, newY);
        clone->XsetPosition (newX, newY);
        if (! XdropOrPasteComponentToContainer (clone))
            delete clone;
    }

    // Covers the source views whose component was refused above as well.
    for (auto* view : dragged)
        view->XtriggerContainerDeSelect();

    // Shown once after the loop, so one box names all the components refused for their definition
    // while the others have been added.
    if (errors.isNotEmpty())
        XshowWarningOkCancelBox (XgetMessageText (kMessageSomeNotAdded) + "\n" + errors);
}
