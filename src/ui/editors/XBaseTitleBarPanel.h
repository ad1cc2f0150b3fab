#pragma once
#include "core/Juce.h"
#include "ui/editors/XSelectableDisplayListener.h"
#include "ui/kit/XTitleBarListener.h"
#include <array>
#include <memory>

class XComponentEditingAttributes;
class XPanelListener;
class XScrollWindow;
class XSelectableDisplay;
class XTitleBar;

// The base of every workspace panel: a title bar of a chosen kind along the
// top, a scrolled view area below it showing a content component the panel
// owns, and, for a panel that lives inside another panel, a resizable border
// (3 pixels, never smaller than 120 x 50, kept inside the parent).
//
//   kind  title bar                      title height
//   0     XTitleBar (close; maximise      15
//         when inside a parent)
//   1     XProjectTitleBar                30
//   2     XLuaEditorTitleBar              30
//   else  none                            0
//
// A panel inside a parent is dragged by its title bar on the 10-pixel grid
// and clamped into the parent's area below the parent's title; it can be
// maximised over that area, or tiled in 2 to 4 positions of it, and
// restored. Hidden panels stay alive (XisShowing answers for the panel and
// every parent). Close and save buttons, activation and preset notices go
// to the panel listeners, the last added first. Position, size and zoom are
// written to the layout record (the editing attributes of what the panel
// shows) in design mode (mode 0), so that the project file keeps them.
//
//   auto panel = std::make_unique<XSomePanel> (parentPanel, 0);
//   panel->XaddPanelListener (parentPanel);
//   panel->XsetPanelBounds (x, y, w, h);
//
// Listeners and the layout record are not owned. Message thread only.
class XBaseTitleBarPanel : public XTitleBarListener,
                           public XSelectableDisplayListener,
                           public juce::Component,
                           public juce::ChangeListener
{
public:
    static constexpr int XKIND_PLAIN = 0;
    static constexpr int XKIND_PROJECT = 1;
    static constexpr int XKIND_DRIVER = 2;
    static constexpr int XKIND_NONE = 3;
    static constexpr int XMINIMUM_WIDTH = 120;
    static constexpr int XMINIMUM_HEIGHT = 50;
    static constexpr int XBORDER_THICKNESS = 3;
    static constexpr int XINITIAL_SIZE = 400;
    static constexpr juce::uint32 XOUTLINE_COLOUR = 0xff555555;
    static constexpr juce::uint8 XDRAG_ALPHA = 178;
    // Title-bar button ids.
    static constexpr int XBUTTON_CLOSE = 0;
    static constexpr int XBUTTON_SAVE = 1;
    static constexpr int XBUTTON_TILE = 4;
    static constexpr int XBUTTON_RESUME_TILE = 5;
    static constexpr int XBUTTON_MUTE = 6;
    static constexpr int XBUTTON_UNMUTE = 7;
    static constexpr int XBUTTON_MAXIMISE = 8;
    static constexpr int XBUTTON_RESTORE = 10;
    static constexpr int XBUTTON_ONLINE = 12;
    static constexpr int XBUTTON_DEVICE_RESOURCE = 13;

    // A panel inside the parent panel (none: a top-level panel) with a title bar of the kind.
    XBaseTitleBarPanel (XBaseTitleBarPanel* parent, int kind);
    // The plain title bar (kind 0).
    explicit XBaseTitleBarPanel (XBaseTitleBarPanel* parent);
    ~XBaseTitleBarPanel() override;

    // --- XTitleBarListener (operations 1 to 8) -------------------------------------------------
    // A drag of the title bar moves a panel inside a parent, unless maximised or tiled.
    void XtitleBarDragStarted() override;
    void XtitleBarDragEnded() override;
    void XtitleBarDragged (int dx, int dy) override;
    void XtitleBarSpareCallback() override {}
    // A press on the title bar makes the panel active.
    void XtitleBarPressed() override;
    // 0 close and 1 save to the listeners, 8 maximise, 10 restore; others are logged.
    void XtitleButtonActionHandler (int buttonId) override;
    void XtitleBarPresetSelected (int) override {}
    // The slider moved: XsetZoom.
    void XtitleBarZoomChanged (double zoom) override;

    // --- the panel's own operations (9 to 18) -------------------------------------------------
    virtual void XshowPanel();
    virtual void XhidePanel();
    // Stores the flag; an active panel comes to the front; the title bar shows it.
    virtual void XsetActive (bool active);
    virtual void XactivePanelChanged (XBaseTitleBarPanel* panel);
    virtual void XpresetSelectionChanged (juce::uint16) {}
    virtual void XrefreshModuleMarkers() {}
    // Mode 0 is design mode; the three values name the device shown (id low and high halves, a third value).
    virtual void XsetMode (int mode, int valueA, int valueB, int valueC);
    virtual void Xrefresh() {}
    // The panel's geometry or zoom was written to its layout record.
    virtual void XlayoutChanged() {}
    // The slider shows the zoom (its own report follows later); in design
    // mode a change of at least 0.01 is written to the layout record.
    virtual void XsetZoom (double zoom);

    // --- XSelectableDisplayListener: the canvas of the panel --------------------------------
    void XselectionChanged (XSelectableDisplay* display) override;
    void XpresetDataChanged (juce::uint16 presetIndex) override;
    // The slider steps by the delta within 0.3..1.0, reported by the slider later.
    void XzoomStep (float step) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // --- geometry ------------------------------------------------------------------------
    // The area inside the parent again, and the normal bounds clamped into it.
    void XfitIntoParent();
    // New normal bounds, kept inside the parent's area (at least 120 x 50).
    void XsetPanelBounds (int x, int y, int width, int height);
    void XsetPanelBounds (juce::Rectangle<int> bounds) { XsetPanelBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight()); }
    // Count 2 to 4, position 1 to count; refused (a level-1 line) while
    // maximised, without a parent or title bar, or outside the table.
    void XtilePanel (int count, int position);
    void XuntilePanel();
    void XrestorePanel();

    // --- the rest ------------------------------------------------------------------------
    void XsetTitle (const juce::String& title);
    const juce::String& XgetTitle() const { return title; }
    // Adds a non-null listener once.
    void XaddPanelListener (XPanelListener* listener);
    void XremovePanelListener (XPanelListener* listener);
    bool XhasPanelListener (XPanelListener* listener) const { return panelListeners.contains (listener); }
    double XgetZoom() const;
    // Neither this panel nor any of its parent panels is hidden.
    bool XisShowing() const;
    int XgetTitleHeight() const { return XtitleHeightOfKind (kind); }
    static int XtitleHeightOfKind (int kind);
    void XhideSaveButton();
    // The record that keeps X, Y, WIDTH, HEIGHT and SCALE; may be none.
    void XsetLayoutRecord (XComponentEditingAttributes* record) { layoutRecord = record; }
    XComponentEditingAttributes* XgetLayoutRecord() const { return layoutRecord; }

    // --- state, for owners and checks -----------------------------------------------------
    int XgetKind() const { return kind; }
    XBaseTitleBarPanel* XgetParentPanel() const { return parentPanel; }
    bool XhasParent() const { return hasParent; }
    XTitleBar* XgetTitleBar() const { return titleBar.get(); }
    XScrollWindow* XgetViewArea() const { return viewArea.get(); }
    juce::Component* XgetContent() const { return content.get(); }
    juce::ResizableBorderComponent* XgetBorder() const { return border.get(); }
    int XgetMode() const { return mode; }
    std::array<int, 3> XgetModeValues() const { return modeValues; }
    juce::Rectangle<int> XgetNormalBounds() const { return normalBounds; }
    juce::Point<int> XgetAreaSize() const { return { areaWidth, areaHeight }; }
    juce::Point<int> XgetTileSize() const { return { tileWidth, tileHeight }; }
    int XgetTileCount() const { return tileCount; }
    int XgetTilePosition() const { return tilePosition; }
    int XgetLeftInset() const { return leftInset; }
    int XgetTopInset() const { return topInset; }
    bool XisMaximised() const { return maximised; }
    bool XisTiled() const { return tiled; }
    bool XisHidden() const { return hidden; }
    bool XisActive() const { return active; }
    bool XisDragging() const { return dragging; }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    void xsetLeftInset (int inset) { leftInset = inset; }
    void xsetTopInset (int inset) { topInset = inset; }
    // For a panel that is laid out by its owner as it stands (a top-level
    // panel filling its parent): the bounds it has are its normal bounds.
    void xtakeBoundsAsNormal() { normalBounds = getBounds(); }
    // Calls every panel listener, the last added first (one may leave meanwhile).
    template <class Call>
    void xforEachPanelListener (Call&& call)
    {
        for (int i = panelListeners.size(); --i >= 0;)
            if (i < panelListeners.size())
                call (*panelListeners.getUnchecked (i));
    }
    // The panel's bounds from the tile table.
    void xapplyTileLayout();
    // The title height of the parent's kind (the own kind without a parent panel).
    int xparentTitleHeight() const;
    // The size the panel shows in its present state.
    juce::Point<int> xcurrentSize() const;
    // The zoom of a canvas shown in the content area: the canvas scaled by
    // it and sized to its container (its own size without one), the content
    // sized to the scaled size (truncated), the view position kept.
    void xsizeCanvas (XSelectableDisplay& canvas, double zoom);

private:
    XBaseTitleBarPanel* parentPanel = nullptr;
    const int kind;
    const bool hasParent;
    std::unique_ptr<juce::Component> content;
    std::unique_ptr<XScrollWindow> viewArea;
    std::unique_ptr<XTitleBar> titleBar;
    std::unique_ptr<juce::ComponentBoundsConstrainer> constrainer;
    std::unique_ptr<juce::ResizableBorderComponent> border;
    juce::String title;
    juce::Array<XPanelListener*> panelListeners;
    XComponentEditingAttributes* layoutRecord = nullptr;
    int mode = 0;
    std::array<int, 3> modeValues { 0, 0, 0 };
    int leftInset = 0;
    int topInset = 0;
    juce::Rectangle<int> normalBounds { 0, 0, XINITIAL_SIZE, XINITIAL_SIZE };
    int areaWidth = XINITIAL_SIZE;
    int areaHeight = XINITIAL_SIZE;
    int tileWidth = XINITIAL_SIZE;
    int tileHeight = XINITIAL_SIZE;
    int tileCount = 0;
    int tilePosition = 0;
    bool maximised = false;
    bool tiled = false;
    bool hidden = false;
    bool active = false;
    bool dragging = false;
    juce::Point<int> dragStart;

    JUCE_DECLARE_NON_COPYABLE (XBaseTitleBarPanel)
};
