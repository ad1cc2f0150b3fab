#pragma once
#include "core/object/XBaseObject.h"
#include "model/XComponent.h"
#include "ui/views/XGUIComponentListener.h"
#include <memory>
#include <vector>

// The root of every view: an object drawn on an editor canvas that shows one
// model component and stays paired with it for life. It follows the model's
// change messages (re-reading it and refreshing the display; a view may be
// made not to, see XModelChanges) and the model's
// destruction (after which it holds no model and the operations that need
// one take their "Null data model" path), forwards the property panel's
// operations to the model, refuses to be cloned, keeps the canvases to tell
// about events, and carries the popup-menu hook.
//
// The screen part is added by the subclasses (a framework component for the
// resizable views, a path for the links). Views are made only by the object
// factory from the view id their model carries (XBaseObject::XcreateViewObject):
// the model is handed to the constructor, the canvas's component object
// becomes the parent. Message thread only.
class XGUIComponent : public XBaseObject,
                      public XComponentDestroyedListener,
                      public juce::ChangeListener
{
public:
    // Binds the model when one is given: the view is its destroyed listener,
    // told of its changes too unless made not to follow them (XModelChanges).
    explicit XGUIComponent (XComponent* model);
    // Whether a view follows its model's change messages (see the protected
    // constructor).
    enum class XModelChanges { XFOLLOWED, XNOT_FOLLOWED };
    // Unbinds a model that is still there; the canvases are not told.
    ~XGUIComponent() override;

    // --- XBaseObject ---------------------------------------------------------------------------
    // Not selected, highlighted or marked, design mode, editable, the model's
    // component id (0 without a model), no view, no display order.
    void XobjectInitialize() override;
    // Refused with a level-1 line; the target stays as it is.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // The model's rows; true without a model.
    bool XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed) override;
    // The model's answer; false without a model.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;

    // --- what every concrete view supplies --------------------------------------------------------
    // Each container trigger tells every canvas one request about this view.
    virtual void XtriggerContainerAutoSelectNewComponent (bool selectNewViews) = 0;
    virtual void XtriggerContainerMultiObjectUndo (bool open) = 0;
    virtual void XtriggerContainerSelect() = 0;
    virtual void XtriggerContainerToggleSelect() = 0;
    virtual void XtriggerContainerNotify() = 0;
    virtual void XtriggerContainerMultipleSelect() = 0;
    virtual void XtriggerContainerPropertyRefresh() = 0;
    virtual void XtriggerContainerDeSelect() = 0;
    // Reads the model and sets the screen bounds.
    virtual void XrefreshFromModel() = 0;
    // Takes what the view placed on the canvas (thumbs, point views) off it.
    virtual void XremoveFromCanvas() = 0;
    // Applies the stored geometry to the screen and repaints.
    virtual void XrefreshDisplay() = 0;

    // --- operations with a default -------------------------------------------------------------
    // The view's parent object seen as a component; none here.
    virtual XComponent* XgetParentComponent();
    // 0 design, 1 operating (online panels); editable false for displays that
    // must not be edited.
    virtual void XsetDisplayMode (int mode, bool editable);
    virtual void XsetSelected (bool selected);
    virtual void XsetHighlighted (bool highlighted);
    virtual void XsetMarked (bool marked);
    // Widens the bounds of a group (see XGUISizableComponent); nothing here.
    virtual void XgetSelectionBounds (int& minX, int& minY, int& maxX, int& maxY,
                                      int& needWidth, int& needHeight, int& shrinkWidth, int& shrinkHeight);
    // The rectangle holds left, top, right and bottom; false here.
    virtual bool XselectIfInRectangle (const juce::Rectangle<int>& leftTopRightBottom, bool containedOnly);
    virtual void XbeginMove();
    virtual void XendMove();
    virtual void XmoveResizeBy (int dx, int dy, int dw, int dh, bool apply);
    // What a thumb reports: action 0 press, 1 release, 2 drag by (dx, dy).
    virtual void XperformThumbAction (int thumbType, int action, int dx, int dy, int thumbIndex);
    // Fills the view's popup menu; false (no menu) here.
    virtual bool XfillPopupMenu (juce::PopupMenu& menu);
    // Subclasses handle their own ids and pass the others up; an id that
    // reaches this one is logged at level 1.
    virtual void XperformPopupAction (int actionId);
    // Writes the view's geometry into the model; returns the model (none here).
    virtual XComponent* XstoreGeometryToModel();
    virtual void XobtainDataFromModel();
    // Views with IO points or links detach and delete their link views here.
    virtual void XdisconnectLinks();
    // The canvas holding the view closes and deletes every view it holds
    // next: a view may then let its link views go without detaching them
    // from their other ends, which go with the same canvas. Nothing by default.
    virtual void XbeginCanvasClose() {}

    // --- canvases ------------------------------------------------------------------------------
    // Appends a canvas unless present; null is ignored.
    void XaddComponentListener (XGUIComponentListener* listener);
    // Removes the first occurrence. The list's storage shrinks when it falls
    // to half its capacity, never below 16 entries.
    void XremoveComponentListener (XGUIComponentListener* listener);
    static constexpr size_t XMIN_LISTENER_STORAGE = 16;

    // The canvases of a view, in the order they came. Nearly every view has
    // one, and the views of a page come and go by the thousand: the first is
    // kept in the view itself, and a vector holds the list only from the
    // second one on (from then on it holds them all, its storage shrinking
    // as said above).
    class XListenerList
    {
    public:
        size_t size() const { return xall != nullptr ? xall->size() : (xfirst != nullptr ? 1u : 0u); }
        bool empty() const { return size() == 0; }
        // The canvas at an index below size().
        XGUIComponentListener* operator[] (size_t i) const { return xall != nullptr ? (*xall)[i] : xfirst; }
        // The entries the storage holds: one while the first is kept in the view.
        size_t capacity() const { return xall != nullptr ? xall->capacity() : 1u; }

    private:
        friend class XGUIComponent;
        bool xcontains (const XGUIComponentListener* listener) const;
        void xadd (XGUIComponentListener* listener);
        void xremove (const XGUIComponentListener* listener);
        void xclear();

        XGUIComponentListener* xfirst = nullptr;                    // the only canvas until a second one came
        std::unique_ptr<std::vector<XGUIComponentListener*>> xall;  // every canvas from then on
    };
    const XListenerList& XgetComponentListeners() const { return xlisteners; }
    size_t XgetComponentListenerCapacity() const { return xlisteners.capacity(); }

    // --- model ---------------------------------------------------------------------------------
    // The model shown; null once it is destroyed.
    XComponent* XgetDataModel() const { return xmodel; }
    // False for a view that its model does not tell of its changes.
    bool XfollowsModelChanges() const { return xfollowsModelChanges; }

    // A model change (on the message thread): XobtainDataFromModel, then XrefreshDisplay.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // Whether the model tells the view of its changes: XfollowsModelChanges.
    bool XfollowsComponentChanges() const override;
    // The model's change message: changeListenerCallback.
    void XcomponentChanged (XComponent* component) override;
    // The model going away: the view keeps no pointer to it.
    void XcomponentDestroyed (XComponent* component) override;

    // --- state ---------------------------------------------------------------------------------
    int XgetDisplayMode() const { return xdisplayMode; }
    bool XisEditable() const { return xeditable; }
    bool XisSelected() const { return xselected; }
    bool XisHighlighted() const { return xhighlighted; }
    bool XisMarked() const { return xmarked; }
    bool XisIconShown() const { return xshowIcon; }
    void XsetIconShown (bool show) { xshowIcon = show; }

protected:
    // A view that reads what it needs from the model whenever it is used, and
    // whose picture no model change alters, may leave the model's change
    // messages alone (XNOT_FOLLOWED): it is then the model's destroyed
    // listener only, never called back for a change (the model posts no
    // message for it).
    XGUIComponent (XComponent* model, XModelChanges changes);

    // The edit items of a project-view tile's menu: "Copy", "Delete", a
    // separator, "Move to Top" and "Move to Back".
    static constexpr int XEDIT_MENU_DELETE = 40;
    static constexpr int XEDIT_MENU_COPY = 41;
    static constexpr int XEDIT_MENU_MOVE_TO_TOP = 42;
    static constexpr int XEDIT_MENU_MOVE_TO_BACK = 43;
    static void xaddEditItems (juce::PopupMenu& menu);
    // Asks the canvases to do what one of those items stands for; false for
    // any other id.
    bool xrequestEditAction (int actionId);

    // Calls the operation on every canvas, the last added first. A canvas
    // may remove itself (or another) during its call: none is called twice,
    // none still in the list is skipped.
    template <class Call>
    void xforEachListener (Call&& call)
    {
        for (size_t i = xlisteners.size(); i-- > 0;)
            if (i < xlisteners.size())
                if (auto* listener = xlisteners[i])
                    call (*listener);
    }

    XComponent* xmodel = nullptr;                   // not owned; null once destroyed
    int xdisplayMode = 0;                           // 0 design, 1 operating
    bool xeditable = true;
    XComponent* xparentComponentCache = nullptr;    // filled by XgetParentComponent
    bool xselected = false;
    bool xhighlighted = false;
    bool xmarked = false;
    bool xshowIcon = true;
    const bool xfollowsModelChanges = true;

private:
    void xunbindModel();

    XListenerList xlisteners;
};
