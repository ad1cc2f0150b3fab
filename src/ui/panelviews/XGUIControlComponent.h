#pragma once
#include "panels/fixed/ui/XFixedPanelView.h"
#include "panels/XControlComponentListener.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/panelviews/XControlSelectThumb.h"
#include "ui/views/XGUIDragableComponent.h"
#include <memory>

class XControlBaseComponent;
class XProjectContainer;

// The base of every view of a control-panel control (dials, buttons, meters,
// LEDs, graphs, text boxes, preset buttons, the CAN, mini and wall-controller
// widgets). One view shows one control (XControlBaseComponent) and:
// - follows the control's value and availability (XControlComponentListener);
// - lays overlays over itself (XControlSelectThumb): the drop thumb in design
//   mode (0), which takes the clicks and the drops, the blocking thumb in the
//   operating mode (1) while the control is unavailable, which swallows them,
//   and the selection thumb while selected; overlays are made on first use,
//   kept, and only detached when they go;
// - fills and carries out the popup menu (edit items, presets, 3rd-party
//   control names, the native control string);
// - gangs: control views dropped on it in design mode give their parameter
//   ids to its control, at most 32 in all.
//
// The widgets derive from it, draw the control and take the mouse in the
// operating mode through the draggable view's operating hooks. Sizes run from
// 10 x 10 to 1030 x 1000. A view that opened a dialog is a receiver of dialog
// results until the result arrives or it is deleted. Message thread only.
class XGUIControlComponent : public XGUIDragableComponent,
                             public XControlComponentListener,
                             public XModalDialogResultListener,
                             public XFixedPanelView
{
public:
    static constexpr int XMAX_CONTROL_WIDTH = 1030;
    static constexpr int XMAX_CONTROL_HEIGHT = 1000;
    static constexpr double XNO_LAST_VALUE = 999999999.0;
    static constexpr int XMAX_PARAMETER_IDS = 32;
    static constexpr int XNO_CURRENT_PRESET = 1000;

    // Popup menu ids.
    enum XMenuId
    {
        XMENU_REMOVE_FROM_PRESET = 95,
        XMENU_CREATE_3RD_PARTY_NAME = 96,
        XMENU_CHANGE_3RD_PARTY_NAME = 97,
        XMENU_REMOVE_3RD_PARTY_NAME = 98,
        XMENU_NATIVE_CONTROL_STRING = 99,
        XMENU_TARGET_STRING = 100,
        XMENU_VALUE_PRECISION = 101,
        XMENU_PRESET_FIRST = 200,
        XMENU_PRESET_LAST = 399,
        XMENU_NEW_PRESET = 401
    };

    // Dialog ids of the results this view listens for.
    enum XDialogId
    {
        XDIALOG_NEW_PRESET = 1,
        XDIALOG_CREATE_3RD_PARTY_NAME = 2,
        XDIALOG_CHANGE_3RD_PARTY_NAME = 3,
        XDIALOG_3RD_PARTY_CONTROL = 4,
        XDIALOG_GENERIC_CONTROL = 5,
        XDIALOG_NATIVE_CONTROL_STRING = 6
    };

    // The property row of the outside-bound widgets that opens their dialog.
    static constexpr int XDETAIL_CONFIG_ROW = 146;

    // Joins the control's listeners (once).
    explicit XGUIControlComponent (XComponent* model);
    // Leaves the control's listeners and the dialog-result receivers, then
    // deletes the selection, drop and blocking thumbs in that order.
    ~XGUIControlComponent() override;

    // --- view operations ---------------------------------------------------------------------
    // Range, step, value and read-only from the control, the resizable
    // initialisation, then text height 0 and no last value.
    void XobjectInitialize() override;
    // The overlay of the mode (blocking while unavailable in the operating
    // mode, drop in design mode), the control's data, then the bounds.
    void XrefreshFromModel() override;
    // An unchanged mode does nothing; the operating mode takes the drop
    // thumb off, design mode puts it on top.
    void XsetDisplayMode (int mode, bool editable) override;
    // The fixed front panels: the view takes its model's geometry and
    // contents; view mode 1 is run mode, in which nothing is edited.
    void XinitializeFromModel() override { XrefreshFromModel(); }
    void XsetViewMode (int mode, int option) override { juce::ignoreUnused (option); XsetDisplayMode (mode, false); }
    // Refreshed into run mode from design mode, the view makes no drop thumb
    // (the refresh would put it on only for run mode to take it off).
    void XinitializeInViewMode (int mode, int option) override;
    juce::Component* XgetViewComponent() override { return this; }
    void XsetSelected (bool selected) override;
    // Only in the operating mode.
    void XsetHighlighted (bool highlighted) override;
    // True when it added any item.
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    // The control's effective maximum, minimum and step, its VALUE and
    // read-only state, then the resizable view's data.
    void XobtainDataFromModel() override;

    // The model's rows, then "Detail Config" (146) where it applies; false
    // when the model answers false.
    bool XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed) override;
    // The model first; row 146 opens the 3rd-party (4) or generic (5) dialog.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    // --- overlays and drops -------------------------------------------------------------------
    // Brings the overlays of the present state to the front (blocking in the
    // operating mode, drop in design mode, selection when selected). Widgets
    // with child components call it after placing them.
    virtual void XupdateControlChildren();
    // A drag of control views (kind 7) onto a controllable control, each
    // dragged control compatible: without parameters (or this one without),
    // or with a first parameter that is the same parameter of a module of the
    // same definition as this one's first (channel and instance may differ).
    virtual bool XcanAcceptControlDrop (const juce::var& description);
    // Merges the dragged controls' parameter ids one by one, skipping those
    // held already; at 32 it shows message 358 and stops (true). A refused
    // merge answers false. Then this view is selected and the canvases told
    // that the selection changed.
    virtual bool XacceptControlDrop (const juce::var& description);
    // Phase 0 asks; phase 1 drops and deselects the dragged views. False.
    bool XhandleControlDrop (int phase, const juce::var& description);
    // The dragged views of a drag of views (kind 7); null for any other drag.
    static const XDraggedViews* XdraggedViewsOf (const juce::var& description);
    // Whether two controls gang (see XcanAcceptControlDrop).
    static bool XareControlsCompatible (XControlBaseComponent& control, XControlBaseComponent& other);

    // --- presets (the canvas calls these for every selected control view) --------------------------
    bool XcopyValueToPreset (juce::uint16 presetIndex);
    bool XremovePreset (juce::uint16 presetIndex);

    // --- listeners ----------------------------------------------------------------------------------
    // Repaints while showing.
    void XcontrolValueChanged (XControlBaseComponent* control) override;
    // Available: the blocking thumb leaves; not: it goes on top.
    void XcontrolOnlineStateChanged (XControlBaseComponent* control, bool enabled) override;
    // Leaves the receivers, then acts on dialogs 1, 4 and 5.
    void XmodalDialogResultCallback (int dialogId, int result) override;

    // --- juce::Component ------------------------------------------------------------------------------
    void paint (juce::Graphics& g) override;
    void resized() override;

    // --- state ---------------------------------------------------------------------------------------------
    XControlBaseComponent* XgetControlModel() const;
    int XgetTextHeight() const { return xtextHeight; }
    double XgetLastValue() const { return xlastValue; }
    bool XisReadOnly() const { return xreadOnly; }
    int XgetMaximum() const { return xmaximum; }
    int XgetMinimum() const { return xminimum; }
    int XgetStep() const { return xstep; }
    int XgetValue() const { return xvalue; }
    XControlSelectThumb* XgetBlockingThumb() const { return xblockingThumb.get(); }
    XControlSelectThumb* XgetDropThumb() const { return xdropThumb.get(); }
    XControlSelectThumb* XgetSelectionThumb() const { return xselectionThumb.get(); }

    // The option flags a widget hands the 3rd-party dialog (dial true, true;
    // meter and LED true, false; the button its own).
    virtual bool XgetDetailConfigFirstOption() const { return true; }
    virtual bool XgetDetailConfigSecondOption() const { return false; }

    // The number of selected views on the owning canvases.
    int XcountSelectedViews();

protected:
    // Widgets that take the detail-config row (dial, button, meter, LED) set this.
    bool xoffersDetailConfig = false;

    double xlastValue = XNO_LAST_VALUE;
    int xtextHeight = 0;
    bool xreadOnly = false;
    int xmaximum = 0;
    int xminimum = 0;
    int xstep = 0;
    int xvalue = 0;

    // The project container of the control's module (offline own-DSP only).
    XProjectContainer* xgetModuleProject() const;

private:
    void xcopyFromModel();
    // Creates the thumb when missing, sizes it, adds it, shows it on top.
    void xshowThumb (std::unique_ptr<XControlSelectThumb>& thumb, int kind);
    void xdetachThumb (XControlSelectThumb* thumb);
    void xregisterForDialogResult();
    bool xdetailConfigApplies() const;
    void xopenDetailConfig();
    void xaddPresetItems (juce::PopupMenu& menu, XControlBaseComponent& control);
    void xaddThirdPartyItems (juce::PopupMenu& menu, XControlBaseComponent& control);
    void xopenNewPresetDialog();

    std::unique_ptr<XControlSelectThumb> xblockingThumb;
    std::unique_ptr<XControlSelectThumb> xdropThumb;
    bool xrefreshWithoutDropThumb = false;
    std::unique_ptr<XControlSelectThumb> xselectionThumb;
};
