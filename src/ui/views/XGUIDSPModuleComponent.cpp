/*
 * Shows a DSP module as a connectable view and turns its popup menu into requests on the module.
 * XfillPopupMenu builds the items from the model's state, and XperformPopupAction maps the chosen
 * id back to an action. Storing into or removing from a preset goes out to the listeners, while
 * XcopyValueToPreset and XremovePreset are the entry points that change the model. The DSP type
 * read in XobtainDataFromModel sets the preset limit and decides whether the third-party item
 * appears, so the menu depends on that refresh. Creating a preset spans two calls: the dialog is
 * opened in one and its result arrives in a callback.
 */
#include "ui/views/XGUIDSPModuleComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "dsp/XDSP3rdPartyControlList.h"
#include "dsp/XDSPModuleComponent.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/views/XGUICanvas.h"
#include "ui/views/XProjectTileDialogs.h"

namespace
{
    const bool registeredGUIDSPModuleComponent = XObjectFactory::XregisterClassWithCreator<XGUIDSPModuleComponent, XComponent> (
        XClassKey::XGUIDSPModuleComponent);

    // Keys for XgetUIText, not popup ids. The ranges overlap (241 is a text here but also lies
    // within the preset items 200-399), so the two must not be mixed.
    enum UIText
    {
        saveToPreset = 241,
        removeFromPreset = 242,
        copyParameters = 243,
        pasteParameters = 244,
        resetParameters = 245,
        createNewPreset = 299,
        newPresetTitle = 307,
        newPresetCaption = 309,
        removeThirdParty = 505,
        items = 506,
        exportFile = 737,
        importFile = 738,
        copyText = 87,
        deleteText = 89,
        moveToTop = 438,
        moveToBack = 439
    };
}

XGUIDSPModuleComponent::XGUIDSPModuleComponent (XComponent* model) : XGUIModuleConnectivityComponent (model)
{
    // The base values are the floor for a recomputed minimum; the current minimum starts out equal
    // to them.
    xbaseMinWidth = 100;
    xbaseMinHeight = 50;
    xminWidth = 100;
    xmaxWidth = 300;
    xminHeight = 50;
    xmaxHeight = 400;
}

XGUIDSPModuleComponent::~XGUIDSPModuleComponent()
{
    XremoveModalDialogResultListener (this);
}

// Gives null both without a model and for a model of another type, so callers have to test the
// result.
XDSPModuleComponent* XGUIDSPModuleComponent::xgetDSPModel() const
{
    return dynamic_cast<XDSPModuleComponent*> (xmodel);
}

XCompilableComponent* XGUIDSPModuleComponent::xgetCompilableModel() const
{
    return dynamic_cast<XCompilableComponent*> (xmodel);
}

// Any missing link on the way from model to project to presets gives null, and callers treat that
// as having no presets.
XProjectPresetContainer* XGUIDSPModuleComponent::xgetPresetContainer() const
{
    auto* project = xmodel != nullptr ? dynamic_cast<XProjectContainer*> (xmodel->XgetProjectContainer()) : nullptr;
    return project != nullptr ? project->XgetPresetContainer() : nullptr;
}

// Looks for the canvas from the parent in the object tree, as XBaseObject gives it. A view outside
// a canvas counts as not editing, which disables the parameter and file items in the popup.
bool XGUIDSPModuleComponent::xisEditing() const
{
    auto* canvas = XGUICanvas::XfindCanvas (static_cast<const XBaseObject*> (this)->XgetParent());
    return canvas != nullptr && canvas->XgetEditingState() == 1;
}

// Overwrites the bar colour too, so a caller that wants to keep an own colour must save it first,
// as XobtainDataFromModel does.
void XGUIDSPModuleComponent::xapplyColours()
{
    xlabelColour = juce::Colours::white;
    xtextColour = juce::Colour (XNAME_TEXT);
    xcomponentColour = juce::Colour (XVALID_BAR);
}

void XGUIDSPModuleComponent::XobjectInitialize()
{
    xownColour = false;
    XGUIModuleConnectivityComponent::XobjectInitialize();
    // Applied after the base initialisation so that these colours are the ones that remain.
    xapplyColours();
}

void XGUIDSPModuleComponent::XobtainDataFromModel()
{
    XGUIModuleConnectivityComponent::XobtainDataFromModel();
    // Taken after the base refresh, so an own colour that the refresh has just set is the one put
    // back below.
    const auto bar = xcomponentColour;
    xapplyColours();
    if (xownColour)
        xcomponentColour = bar;
    // Without a compilable model the DSP type keeps its last value, which is 0 at the start.
    if (auto* module = xgetCompilableModel())
        xdspType = module->XgetDSPType();
}

void XGUIDSPModuleComponent::xpaintModule (juce::Graphics& g)
{
    // The bar colour has to be settled before the base paints with it. It is worked out on each
    // paint, so a change of validity shows at the next repaint. A missing DSP model gets the valid
    // colour.
    if (! xownColour)
    {
        auto* module = xgetDSPModel();
        xcomponentColour = juce::Colour (module != nullptr && ! module->XisValid() ? XINVALID_BAR : XVALID_BAR);
    }
    XGUIModuleConnectivityComponent::paint (g);
    // Drawn after the base so that it lies on top. Ring and dot share the centre 6, 6: 2 + 8 / 2
    // and 3 + 6 / 2.
    if (xdisplayMode == 0 && xmarked)
    {
        g.setColour (juce::Colours::white);
        g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
        g.setColour (juce::Colours::red);
        g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
    }
}

void XGUIDSPModuleComponent::paint (juce::Graphics& g)
{
    xpaintModule (g);
}

bool XGUIDSPModuleComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    const bool accepted = XGUIModuleConnectivityComponent::XsetPropertyValue (propertyId, value);
    if (accepted && (propertyId == 10 || propertyId == 11 || propertyId == 12))
    {
        // Every listener is asked before any request goes out. Each gets a fresh answer, so a
        // later "no" cannot cancel an earlier "yes".
        bool open = false;
        xforEachListener ([this, &open] (XGUIComponentListener& l) {
            bool answer = false;
            l.XguiComponentEditorOpenQueryHandler (this, answer);
            open = open || answer;
        });
        if (open)
            xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentOpenRequestHandler (this); });
    }
    else if (! accepted && propertyId == XPROPERTY_RELOAD_COEFFICIENTS)
    {
        ximportCoefficients();
    }
    // The base class's answer is returned unchanged, so property 181 still reports false after the
    // import has run.
    return accepted;
}

// --- preset requests ------------------------------------------------------------------------------

bool XGUIDSPModuleComponent::XcopyValueToPreset (int presetId)
{
    auto* module = xgetDSPModel();
    if (module == nullptr)
    {
        XUtility::XwriteLog (4, "XGUIDSPModuleComponent->XcopyValueToPreset: Invalid data model");
        return false;
    }
    return module->XsetCurrentValueToPreset (presetId);
}

bool XGUIDSPModuleComponent::XremovePreset (int presetId)
{
    auto* module = xgetDSPModel();
    if (module == nullptr)
    {
        XUtility::XwriteLog (4, "XGUIDSPModuleComponent->XremovePreset: Invalid data model");
        return false;
    }
    // An id at or beyond the preset count deletes nothing but still returns true; false is kept
    // for a missing model.
    if (presetId < XCompilableComponent::XNUM_PRESETS)
        module->XdeletePresetAt (presetId);
    return true;
}

// --- popup menu -------------------------------------------------------------------------------------

void XGUIDSPModuleComponent::xaddPresetItems (juce::PopupMenu& menu, XCompilableComponent& module)
{
    auto* presets = xgetPresetContainer();
    const int limit = XgetPresetLimit();
    juce::PopupMenu submenu;
    bool anyFree = false;
    for (int i = 0; i < limit; ++i)
    {
        // Without a preset container every name is empty, so all slots count as free and the
        // submenu offers just the new-preset item.
        auto* preset = presets != nullptr ? presets->XgetPresetByID (i) : nullptr;
        const auto name = preset != nullptr ? preset->XgetName() : juce::String();
        if (name.isEmpty())
        {
            anyFree = true;
            continue;
        }
        // The id carries the slot index, not the position in the menu, so skipped slots do not
        // shift it. Slot 4 becomes item 204 and reads "(5) - " plus its name, ticked when the
        // module already has values for that preset.
        submenu.addItem (XMENU_FIRST_PRESET + i, "(" + juce::String (i + 1) + ") - " + name, true, module.XhasPreset (i));
    }
    // Offered while at least one slot below the limit has no name; with DSP type 0 and 70 named
    // presets it is left out.
    if (anyFree)
    {
        submenu.addSeparator();
        submenu.addItem (XMENU_NEW_PRESET, XgetUIText (createNewPreset), true, false);
    }
    menu.addSubMenu (XgetUIText (saveToPreset), submenu, true);

    const int current = presets != nullptr ? (int) presets->XgetLastOfflinePreset() : XNO_PRESET;
    // The test against XNO_PRESET comes first, so the module is not asked about slot 1000, which
    // stands for no current preset.
    menu.addItem (XMENU_REMOVE_FROM_PRESET, XgetUIText (removeFromPreset),
                  current != XNO_PRESET && module.XhasPreset (current), false);
}

bool XGUIDSPModuleComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    // Display mode 1 and models that are not DSP modules add nothing here, yet the answer is still
    // true.
    auto* module = xgetDSPModel();
    if (xdisplayMode == 1 || module == nullptr)
        return true;

    menu.addSeparator();
    if (module->XgetProjectContainer() != nullptr && module->XsupportsPresets())
        xaddPresetItems (menu, *module);

    if (xdspType == 0)
    {
        menu.addSeparator();
        auto* list = module->XgetThirdPartyList();
        // A missing list counts as zero, which shows the item without a count and disabled.
        const int count = list != nullptr ? list->XgetCount() : 0;
        if (count > 0)
            menu.addItem (XMENU_REMOVE_THIRD_PARTY, XgetUIText (removeThirdParty) + " - (" + juce::String (count) + " "
                                                        + XgetUIText (items) + ")",
                          true, false);
        else
            menu.addItem (XMENU_REMOVE_THIRD_PARTY, XgetUIText (removeThirdParty), false, false);
    }

    const bool editing = xisEditing();
    menu.addSeparator();
    menu.addItem (XMENU_COPY_PARAMETERS, XgetUIText (copyParameters), editing, false);
    // Pasting needs more than editing mode: the module must also report that its definition is
    // current.
    menu.addItem (XMENU_PASTE_PARAMETERS, XgetUIText (pasteParameters), editing && module->XisDefinitionCurrent(), false);
    menu.addItem (XMENU_RESET_PARAMETERS, XgetUIText (resetParameters), editing, false);

    if (module->XsupportsExportConfig())
    {
        menu.addSeparator();
        menu.addItem (XMENU_EXPORT_FILE, XgetUIText (exportFile), editing, false);
        menu.addItem (XMENU_IMPORT_FILE, XgetUIText (importFile), editing, false);
    }

    if (xeditable)
    {
        menu.addSeparator();
        menu.addItem (XEDIT_MENU_COPY, XgetUIText (copyText), XisCopyable(), false);
        menu.addItem (XEDIT_MENU_DELETE, XgetUIText (deleteText), XisDeletable(), false);
        menu.addItem (XEDIT_MENU_MOVE_TO_TOP, XgetUIText (moveToTop), true, false);
        menu.addItem (XEDIT_MENU_MOVE_TO_BACK, XgetUIText (moveToBack), true, false);
    }
    return true;
}

// Ids are tried in order: the preset range, then the edit actions, then this view's own items.
// Whatever remains goes to the base class, so a new id must not fall inside an earlier group.
void XGUIDSPModuleComponent::XperformPopupAction (int actionId)
{
    if (actionId >= XMENU_FIRST_PRESET && actionId <= XMENU_LAST_PRESET)
    {
        // Undoes the offset added in xaddPresetItems: item 203 is preset 3. The request goes to
        // the listeners, not directly to this view's XcopyValueToPreset.
        const int preset = actionId - XMENU_FIRST_PRESET;
        xforEachListener ([preset] (XGUIComponentListener& l) { l.XcopyValueToPreset (preset); });
        return;
    }
    if (xrequestEditAction (actionId))
        return;
    switch (actionId)
    {
        case XMENU_REMOVE_FROM_PRESET:
            // The current preset is read again because it may have changed since the menu was
            // built.
            if (auto* presets = xgetPresetContainer(); presets != nullptr && presets->XgetLastOfflinePreset() != XNO_PRESET)
            {
                const int current = presets->XgetLastOfflinePreset();
                xforEachListener ([current] (XGUIComponentListener& l) { l.XremovePreset (current); });
            }
            return;
        case XMENU_REMOVE_THIRD_PARTY:
            if (xmodel != nullptr)
                xmodel->XforwardNotification (-1);
            return;
        case XMENU_COPY_PARAMETERS: xcopyParameters(); return;
        case XMENU_PASTE_PARAMETERS: xpasteParameters(); return;
        case XMENU_RESET_PARAMETERS:
            if (auto* module = xgetCompilableModel())
                module->XresetToDefinitionValues();
            return;
        case XMENU_EXPORT_FILE: xexportParameterFile(); return;
        case XMENU_IMPORT_FILE: ximportParameterFile(); return;
        case XMENU_NEW_PRESET: xopenNewPresetDialog(); return;
        default: break;
    }
    XGUIModuleConnectivityComponent::XperformPopupAction (actionId);
}

// --- the new preset -----------------------------------------------------------------------------------

void XGUIDSPModuleComponent::xopenNewPresetDialog()
{
    auto* content = XprepareNewPresetDialog (xgetPresetContainer(), XgetPresetLimit(), XgetUIText (newPresetCaption));
    // Null content means there is no dialog to show, and leaving here avoids joining the listener
    // list for a result that would not come.
    if (content == nullptr)
        return;
    // Joined before the launch, so the result cannot arrive before the view is listening.
    XaddModalDialogResultListener (this);
    XlaunchDialogWindow (content, XgetUIText (newPresetTitle), false, true, XNEW_PRESET_DIALOG);
}

void XGUIDSPModuleComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    // The list also reports other dialogs. Their results are ignored, and the view goes on waiting
    // for its own.
    if (dialogId != XNEW_PRESET_DIALOG)
        return;
    // One result ends the wait, whether or not a preset was made; the next dialog joins the list
    // again. The new preset is then looked up in the container, and the listeners are asked to
    // store the module's values only if it exists.
    XremoveModalDialogResultListener (this);
    // The dialog answers the number of the preset it made (0-199); closing
    // the window names none.
    if (auto* presets = xgetPresetContainer();
        result >= 0 && result <= 199 && presets != nullptr && presets->XgetPresetByID (result) != nullptr)
        xforEachListener ([result] (XGUIComponentListener& l) { l.XcopyValueToPreset (result); });
}
